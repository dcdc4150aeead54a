#include "parse/match.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(TranslatePattern, PosixSyntaxBecomesTheEngines) {
  const struct {
    const char* text;
    bool basic;
    const char* want;  // the engine's pattern, or the start of the problem
    bool ok;
  } cases[] = {
      // In a bracket expression a backslash is a member; "\t" is a tab, as users mean it.
      {"a[\\.]b", false, "a[\\\\.]b", true},
      {"[ \\t]x\\ty", false, "[ \t]x\ty", true},
      {"[]a]", false, "[\\]a]", true},
      {"[^]a-]", false, "[^\\]a-]", true},
      {"[[:alpha:]_]+", false, "[[:alpha:]_]+", true},
      {"[[.-.][=a=]]", false, "[\\-a]", true},
      {"[a[b]", false, "[a\\[b]", true},
      {"(^|[ \t])\\$x", false, "(^|[ \t])\\$x", true},
      {"\\<if\\>", false, "\\bif\\b", true},
      {"\\<if\\>", true, "\\bif\\b", true},
      // Basic syntax: escaped operators operate, bare ones are characters.
      {"\\(ab\\)*c", true, "(ab)*c", true},
      {"a\\{2,3\\}", true, "a{2,3}", true},
      {"(a|b)+?{", true, "\\(a\\|b\\)\\+\\?\\{", true},
      {"a\\|b\\+", true, "a|b+", true},
      {"*a", true, "\\*a", true},
      {"^*a", true, "^\\*a", true},
      {"\\(*a\\)", true, "(\\*a)", true},
      {"a^b$c$", true, "a\\^b\\$c$", true},
      {"\\(^a$\\)", true, "(^a$)", true},
      // What cannot be matched in linear time, or is no pattern at all.
      {"(a)\\1", false, "back-references", false},
      {"\\(a\\)\\1", true, "back-references", false},
      {"a\\", false, "trailing backslash", false},
      {"[abc", false, "unterminated bracket", false},
      {"[[:alpha", false, "unterminated character class", false},
      {"[[.ch.]]", false, "multi-character collating", false},
  };
  for (const auto& c : cases) {
    std::string out, problem;
    EXPECT_EQ(translatePattern(c.text, c.basic, &out, &problem), c.ok) << c.text;
    if (c.ok)
      EXPECT_EQ(out, c.want) << c.text;
    else
      EXPECT_EQ(problem.rfind(c.want, 0), 0u) << c.text << ": " << problem;
  }
}

// The groups of the first match as "whole|1|2|...", "-" for a group that
// took no part, or "no match".
std::string groupsOf(const linePattern& p, const std::string& line) {
  std::string_view groups[MaxPatternGroups];
  if (!p.match(line, groups, MaxPatternGroups)) return "no match";
  std::string out;
  for (unsigned int i = 0; i <= p.groupCount() && i < MaxPatternGroups; ++i) {
    if (i > 0) out += '|';
    out += groups[i].data() == nullptr ? std::string("-") : std::string(groups[i]);
  }
  return out;
}

TEST(LinePattern, LeftmostLongestMatches) {
  const std::string as(100000, 'a');
  const struct {
    const char* pattern;
    bool basic;
    bool ignoreCase;
    std::string line;
    std::string want;
  } cases[] = {
      {"(^|[ \t])class[ \t]+([A-Za-z_]+)", false, false, "  class Foo extends", " class Foo| |Foo"},
      {"(a|ab)(c|bcd)", false, false, "xabcd", "abcd|a|bcd"},  // the longest, not the first alternative
      {"x*", false, false, "abc", ""},                         // the leftmost match, though empty
      {"(a)|(b)", false, false, "b", "b|-|b"},
      {"^[ \t]*PROGRAM-ID\\.[ \t]+([A-Z0-9]+)", false, true, "  program-id. hello.", "  program-id. hello|hello"},
      {"^[ \t]*PROGRAM-ID", false, false, "  program-id.", "no match"},
      {"([A-Za-z\x7f-\xff_]+)", false, false, "caf\xe9 x", "caf\xe9|caf\xe9"},  // bytes, not UTF-8
      {"a.b", false, false, std::string("a\0b", 3), std::string("a\0b", 3)},
      {"\\(x\\)\\{2\\}", true, false, "axxxb", "xx|x"},
      {"[[:digit:]]{2,}", false, false, "a1b234", "234"},
      {"\\<(if)\\>", false, false, "elif if", "if|if"},  // not the "if" inside "elif"
      // Patterns that take exponential time in a backtracking matcher.
      {"(a|aa)*b", false, false, as, "no match"},
      {"(a*)*$", false, false, as, as + "|" + as},
      {"^(a|a?)+$", false, false, as + "b", "no match"},
  };
  for (const auto& c : cases) {
    const linePattern p(c.pattern, c.basic, c.ignoreCase);
    ASSERT_TRUE(p.ok()) << c.pattern << ": " << p.problem();
    EXPECT_EQ(groupsOf(p, c.line), c.want) << c.pattern;
  }
}

TEST(LinePattern, FaultsAreReportedNotMatched) {
  const struct {
    const char* pattern;
    const char* problem;  // part of the problem text
  } cases[] = {
      {"a(", "missing )"},
      {"a{1001}", "repetition"},
      {"(a)\\2", "back-references"},
      {"*a", "repetition"},
  };
  for (const auto& c : cases) {
    const linePattern p(c.pattern, false, false);
    EXPECT_FALSE(p.ok()) << c.pattern;
    EXPECT_NE(p.problem().find(c.problem), std::string::npos) << c.pattern << ": " << p.problem();
    std::string_view groups[1];
    EXPECT_FALSE(p.match("a(", groups, 1));
  }
}

TEST(PatternScreen, TellsWhichPatternsMatch) {
  const linePattern foo("foo", false, false), bar("BAR", false, true), ba("ba", false, false),
      anchored("^x", false, false);
  const patternScreen screen({&foo, &bar, &ba, &anchored});
  const struct {
    const char* line;
    std::vector<int> want;
  } cases[] = {
      {"foo bar", {0, 1, 2}}, {"BA", {}}, {"Bar foo", {0, 1}}, {"x baR", {1, 2, 3}}, {"", {}}, {"a x", {}},
  };
  std::vector<int> hits;
  for (const auto& c : cases) {
    screen.candidates(c.line, &hits);
    EXPECT_EQ(hits, c.want) << c.line;
  }
}

}  // namespace
