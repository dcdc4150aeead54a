// Line patterns in POSIX extended (or basic) syntax, matched leftmost-longest
// in time linear in the line. A compiled pattern is read-only and may be
// used by any number of threads at once.
#ifndef QUIDEX_PARSE_MATCH_H
#define QUIDEX_PARSE_MATCH_H

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace re2 {
class RE2;
}

// Most groups a name template can refer to (\0 to \9).
constexpr unsigned int MaxPatternGroups = 10;

// Rewrites a POSIX pattern into the engine's syntax: basic syntax becomes
// extended, "\t" becomes a tab, a backslash inside a bracket expression
// stands for itself. False, with the reason in *problem, for what cannot be
// matched in linear time (back-references).
bool translatePattern(std::string_view text, bool basic, std::string* out, std::string* problem);

// One compiled line pattern.
class linePattern {
 public:
  // Compiles text; ok() tells whether that worked and problem() why not.
  linePattern(std::string_view text, bool basic, bool ignoreCase);
  ~linePattern();
  linePattern(const linePattern&) = delete;
  linePattern& operator=(const linePattern&) = delete;

  // True when the pattern compiled.
  bool ok() const { return problem_.empty(); }
  // Why the pattern did not compile.
  const std::string& problem() const { return problem_; }
  // Number of parenthesised groups.
  unsigned int groupCount() const { return groupCount_; }
  // The pattern in the engine's syntax, for building screens.
  const std::string& expression() const { return expression_; }
  // Letters match regardless of case.
  bool ignoreCase() const { return ignoreCase_; }
  // Finds the leftmost-longest match in line. groups[0] gets the whole match
  // and groups[i] group i, an empty view with a null data() for a group that
  // took no part; count (at most MaxPatternGroups) views are filled.
  bool match(std::string_view line, std::string_view* groups, unsigned int count) const;

 private:
  std::unique_ptr<re2::RE2> re_;  // null when the pattern did not compile
  std::string expression_;
  std::string problem_;
  unsigned int groupCount_ = 0;
  bool ignoreCase_ = false;
};

// Tells in one pass over a line which of several patterns may match it, so
// that a line no pattern matches costs one scan. A screen may be used by
// several threads, but its matching cache is locked on every call: each
// thread builds a screen of its own, which it then uses without contention.
class patternScreen {
 public:
  // A screen over patterns (each must be ok()); indexes refer to this list.
  explicit patternScreen(const std::vector<const linePattern*>& patterns);
  ~patternScreen();
  patternScreen(const patternScreen&) = delete;
  patternScreen& operator=(const patternScreen&) = delete;

  // Fills hits with the indexes, ascending, of the patterns that match line
  // (every index when the screen could not decide).
  void candidates(std::string_view line, std::vector<int>* hits) const;

 private:
  struct group;  // the patterns that share one case rule
  std::vector<std::unique_ptr<group>> groups_;
  size_t patternCount_ = 0;
};

#endif
