// Runs a table of hostile inputs (nesting far deeper than any real program,
// literals and groups that never end, huge lines) through one parser and
// checks that each parse ends quietly in linear time, keeping the tags found
// before the bad input and, where the parser can find its way back, after it.
#ifndef QUIDEX_TESTS_SUPPORT_HOSTILE_INPUT_H
#define QUIDEX_TESTS_SUPPORT_HOSTILE_INPUT_H

#include <chrono>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "support/taglines.h"
#include "support/tagnames.h"
#include "support/timing.h"

// One hostile input, and whether the parser finds its way back after it.
struct hostileInput {
  const char* what;  // what the input does, for failure messages
  std::string text;  // the file's bytes
  bool lastFound;    // the parser finds its way back to the definition named `last`
};

// Names of the definitions a hostile input is built around.
struct hostileNames {
  const char* before;  // defined ahead of the bad input: always tagged
  const char* last;    // defined after it: tagged only where lastFound
  const char* stray;   // only inside the bad input (a string or comment): never tagged
};

// Tags each case as fileName in language and checks the names and that the
// parse took under three seconds (in a plain build; see timing.h).
template <size_t N>
void expectHostileInputEndsQuietly(const char* language, const char* fileName, const hostileInput (&cases)[N],
                                   const hostileNames& names) {
  for (const auto& c : cases) {
    const auto start = std::chrono::steady_clock::now();
    const std::set<std::string> found = tagNames(language, fileName, c.text);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_EQ(found.count(names.before), 1u) << c.what;
    EXPECT_EQ(found.count(names.last), c.lastFound ? 1u : 0u) << c.what;
    EXPECT_EQ(found.count(names.stray), 0u) << c.what;
    EXPECT_LT(seconds, linearTimeBound(3.0)) << c.what;
  }
}

#endif
