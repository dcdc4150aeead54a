// Line patterns on the RE2 engine in its POSIX mode: leftmost-longest
// matching by automata, so that no pattern a user writes takes more than
// linear time in the line, and no lock is held across a whole match.
#include "parse/match.h"

#include <re2/re2.h>
#include <re2/set.h>

#include <algorithm>
#include <cctype>

namespace {

// Appends c so that the engine reads it as the character itself.
void addLiteral(std::string* out, char c) {
  if (!isalnum(static_cast<unsigned char>(c)) && static_cast<unsigned char>(c) < 0x80) out->push_back('\\');
  out->push_back(c);
}

// Copies the bracket expression that starts at text[i] (the '['); returns
// the index after it, or npos with *problem set.
size_t translateBracket(std::string_view text, size_t i, std::string* out, std::string* problem) {
  out->push_back('[');
  ++i;
  if (i < text.size() && text[i] == '^') {
    out->push_back('^');
    ++i;
  }
  if (i < text.size() && text[i] == ']') {  // a leading ']' is a member
    out->append("\\]");
    ++i;
  }
  while (i < text.size()) {
    const char c = text[i];
    if (c == ']') {
      out->push_back(']');
      return i + 1;
    }
    if (c == '[' && i + 1 < text.size() && (text[i + 1] == ':' || text[i + 1] == '.' || text[i + 1] == '=')) {
      const char kind = text[i + 1];
      const size_t close = text.find(std::string{kind, ']'}, i + 2);
      if (close == std::string_view::npos) {
        *problem = "unterminated character class in a bracket expression";
        return std::string_view::npos;
      }
      const std::string_view inner = text.substr(i + 2, close - (i + 2));
      if (kind == ':') {
        out->append(text.substr(i, close + 2 - i));
      } else if (inner.size() == 1) {
        addLiteral(out, inner[0]);
      } else {
        *problem = "multi-character collating elements are not supported";
        return std::string_view::npos;
      }
      i = close + 2;
      continue;
    }
    if (c == '\\' && i + 1 < text.size() && text[i + 1] == 't') {  // users mean a tab
      out->push_back('\t');
      i += 2;
      continue;
    }
    if (c == '\\' || c == '[')
      out->push_back('\\');  // a backslash or '[' in brackets stands for itself
    out->push_back(c);
    ++i;
  }
  *problem = "unterminated bracket expression";
  return std::string_view::npos;
}

}  // namespace

bool translatePattern(std::string_view text, bool basic, std::string* out, std::string* problem) {
  out->clear();
  out->reserve(text.size() + 8);
  bool atStart = true;  // basic syntax: '*' is literal and '^' an anchor here
  for (size_t i = 0; i < text.size();) {
    const char c = text[i];
    if (c == '[') {
      i = translateBracket(text, i, out, problem);
      if (i == std::string_view::npos) return false;
      atStart = false;
      continue;
    }
    if (c == '\\') {
      if (i + 1 >= text.size()) {
        *problem = "trailing backslash";
        return false;
      }
      const char next = text[i + 1];
      i += 2;
      if (next >= '1' && next <= '9') {
        *problem = std::string("back-references such as \\") + next + " are not supported";
        return false;
      }
      if (next == 't') {
        out->push_back('\t');
      } else if (next == '<' || next == '>') {
        // The start and end of a word: a word boundary, which is the same
        // wherever a word character stands on the inner side.
        out->append("\\b");
      } else if (basic && std::string_view("(){}|+?").find(next) != std::string_view::npos) {
        out->push_back(next);  // the operators of basic syntax are escaped
        atStart = (next == '(' || next == '|');
        continue;
      } else {
        out->push_back('\\');
        out->push_back(next);
      }
      atStart = false;
      continue;
    }
    ++i;
    if (basic) {
      if (std::string_view("(){}|+?").find(c) != std::string_view::npos) {
        addLiteral(out, c);
      } else if (c == '*' && atStart) {
        out->append("\\*");
      } else if (c == '^' && !atStart) {
        out->append("\\^");
      } else if (c == '$' && !(i == text.size() || text.substr(i, 2) == "\\)" || text.substr(i, 2) == "\\|")) {
        out->append("\\$");
      } else {
        out->push_back(c);
        if (c == '^') continue;  // a '*' right after a leading anchor is literal too
      }
      atStart = false;
      continue;
    }
    out->push_back(c);
  }
  return true;
}

namespace {

// The engine's settings for line patterns: POSIX syntax, leftmost-longest,
// bytes as Latin-1 characters, ^ and $ at the ends of the line.
RE2::Options engineOptions(bool ignoreCase) {
  RE2::Options options;
  options.set_posix_syntax(true);
  options.set_longest_match(true);
  options.set_encoding(RE2::Options::EncodingLatin1);
  options.set_one_line(true);
  options.set_perl_classes(true);
  options.set_word_boundary(true);
  options.set_case_sensitive(!ignoreCase);
  options.set_log_errors(false);
  return options;
}

}  // namespace

linePattern::linePattern(std::string_view text, bool basic, bool ignoreCase) : ignoreCase_(ignoreCase) {
  if (!translatePattern(text, basic, &expression_, &problem_)) return;
  auto re = std::make_unique<RE2>(expression_, engineOptions(ignoreCase));
  if (!re->ok()) {
    problem_ = re->error();
    if (problem_.empty()) problem_ = "the pattern does not compile";
    return;
  }
  groupCount_ = static_cast<unsigned int>(re->NumberOfCapturingGroups());
  re_ = std::move(re);
}

linePattern::~linePattern() = default;

bool linePattern::match(std::string_view line, std::string_view* groups, unsigned int count) const {
  if (!re_) return false;
  count = std::min(count, MaxPatternGroups);
  re2::StringPiece found[MaxPatternGroups];
  const unsigned int wanted = std::min(count, groupCount_ + 1);
  if (!re_->Match(re2::StringPiece(line.data(), line.size()), 0, line.size(), RE2::UNANCHORED, found,
                  static_cast<int>(wanted)))
    return false;
  for (unsigned int i = 0; i < count; ++i)
    groups[i] = i < wanted && found[i].data() != nullptr ? std::string_view(found[i].data(), found[i].size())
                                                          : std::string_view();
  return true;
}

// The patterns of a screen that share one case rule, in one set.
struct patternScreen::group {
  explicit group(bool ignoreCase) : set(engineOptions(ignoreCase), RE2::UNANCHORED) {}
  RE2::Set set;
  std::vector<int> indexes;  // pattern index of each set member
  bool usable = true;        // false when the set could not be built
};

patternScreen::patternScreen(const std::vector<const linePattern*>& patterns) : patternCount_(patterns.size()) {
  std::unique_ptr<group> byCase[2];
  for (size_t i = 0; i < patterns.size(); ++i) {
    std::unique_ptr<group>& g = byCase[patterns[i]->ignoreCase() ? 1 : 0];
    if (!g) g = std::make_unique<group>(patterns[i]->ignoreCase());
    if (g->set.Add(patterns[i]->expression(), nullptr) < 0) g->usable = false;
    g->indexes.push_back(static_cast<int>(i));
  }
  for (auto& g : byCase) {
    if (!g) continue;
    if (g->usable && !g->set.Compile()) g->usable = false;  // too large: every member is tried instead
    groups_.push_back(std::move(g));
  }
}

patternScreen::~patternScreen() = default;

void patternScreen::candidates(std::string_view line, std::vector<int>* hits) const {
  hits->clear();
  thread_local std::vector<int> found;  // members of one set that matched
  const re2::StringPiece text(line.data(), line.size());
  for (const auto& g : groups_) {
    RE2::Set::ErrorInfo info{};
    found.clear();
    // Most lines match nothing: the first scan asks only whether any
    // member matches, which needs no list of members.
    bool decided = g->usable;
    if (decided && !g->set.Match(text, nullptr, &info)) {
      if (info.kind == RE2::Set::kNoError) continue;
      decided = false;
    }
    if (!decided || (!g->set.Match(text, &found, &info) && info.kind != RE2::Set::kNoError)) {
      // The screen cannot decide: every pattern is tried on its own.
      hits->resize(patternCount_);
      for (size_t i = 0; i < patternCount_; ++i) (*hits)[i] = static_cast<int>(i);
      return;
    }
    for (int k : found) hits->push_back(g->indexes[static_cast<size_t>(k)]);
  }
  if (groups_.size() > 1) std::sort(hits->begin(), hits->end());
}
