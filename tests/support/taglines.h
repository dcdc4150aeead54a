// Runs one source file through the parse loop and reads back each tag as
// "name kind line" followed by " scope" when the tag has one, for tests
// that check what a parser says about each definition.
#ifndef QUIDEX_TESTS_SUPPORT_TAGLINES_H
#define QUIDEX_TESTS_SUPPORT_TAGLINES_H

#include <chrono>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "main/options.h"
#include "main/pipeline.h"
#include "output/entry.h"
#include "parse/parse.h"
#include "support/fresh_options.h"
#include "support/scratch.h"
#include "support/tagnames.h"
#include "support/timing.h"

// Parses text, written to fileName, as language; the tags in file order
// (sorting off), addressed by line number.
inline std::vector<std::string> tagLines(const char* language, const std::string& fileName,
                                         const std::string& text) {
  Option.language = getNamedLanguage(language);
  EXPECT_NE(Option.language, LANG_NONE) << language;
  Option.sorted = SO_UNSORTED;
  Option.locate = EX_LINENUM;
  Option.tagFileName = std::make_unique<std::string>("tags");
  std::vector<std::string> tags;
  for (const std::string& line : parsedTagLines(fileName, text)) {
    std::vector<std::string> fields;
    std::istringstream parts(line);
    for (std::string field; std::getline(parts, field, '\t');) fields.push_back(field);
    if (fields.size() < 4) continue;
    std::string tag = fields[0] + " " + fields[3] + " " + fields[2].substr(0, fields[2].find(';'));
    for (size_t i = 4; i < fields.size(); ++i) tag += " " + fields[i];
    tags.push_back(tag);
  }
  return tags;
}

// One input and the tags expected from it, for tables of cases.
struct tagCase {
  const char* what;                   // the behaviour checked
  const char* text;                   // the source
  std::vector<std::string> expected;  // tagLines' result
};

// count copies of text.
inline std::string repeatedText(const std::string& text, size_t count) {
  std::string out;
  out.reserve(text.size() * count);
  for (size_t i = 0; i < count; ++i) out += text;
  return out;
}

// A hostile input that must be read in linear time, keeping a definition
// named "last" at its end.
struct hostileCase {
  const char* what;
  std::string text;
};

// Parses each case as language and checks that "last" is found in well
// under the time a quadratic scan would take.
inline void expectLinear(const char* language, const char* fileName,
                         const std::vector<hostileCase>& cases) {
  for (const hostileCase& c : cases) {
    const auto start = std::chrono::steady_clock::now();
    const std::vector<std::string> tags = tagLines(language, fileName, c.text);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    bool found = false;
    for (const std::string& t : tags) found = found || t.rfind("last ", 0) == 0;
    EXPECT_TRUE(found) << c.what;
    EXPECT_LT(seconds, linearTimeBound(2.0)) << c.what;
  }
}

#endif
