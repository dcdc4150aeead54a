// Runs one source file through the parse loop into ./tags and reads back the
// names of the tags written, for tests of a parser's handling of its input.
#ifndef QUIDEX_TESTS_SUPPORT_TAGNAMES_H
#define QUIDEX_TESTS_SUPPORT_TAGNAMES_H

#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "main/options.h"
#include "main/pipeline.h"
#include "output/entry.h"
#include "parse/parse.h"
#include "support/scratch.h"

// Writes text to fileName, parses it with the current settings (the tag
// file is Option.tagFileName) and returns the tag lines written, pseudo-tags
// left out, in the order of the tag file.
inline std::vector<std::string> parsedTagLines(const std::string& fileName, const std::string& text) {
  writeFile(fileName, text);
  openTagFile();
  parseFile(fileName.c_str());
  closeTagFile();
  std::vector<std::string> tags;
  std::istringstream lines(readFile(*Option.tagFileName));
  for (std::string line; std::getline(lines, line);)
    if (line.rfind("!_", 0) != 0) tags.push_back(line);
  return tags;
}

// The same, the names only.
inline std::vector<std::string> parsedTagNames(const std::string& fileName, const std::string& text) {
  std::vector<std::string> names;
  for (const std::string& line : parsedTagLines(fileName, text)) names.push_back(line.substr(0, line.find('\t')));
  return names;
}

// The same with the language forced and sorting off, as a set of names.
inline std::set<std::string> tagNames(const char* language, const std::string& fileName,
                                      const std::string& text) {
  Option.language = getNamedLanguage(language);
  EXPECT_NE(Option.language, LANG_NONE) << language;
  Option.sorted = SO_UNSORTED;
  Option.tagFileName = std::make_unique<std::string>("tags");
  const std::vector<std::string> names = parsedTagNames(fileName, text);
  return std::set<std::string>(names.begin(), names.end());
}

#endif
