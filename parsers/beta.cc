// BETA: fragment definitions ("-- name: category --" lines), slots
// ("<<SLOT name: category>>") and pattern declarations ("name: ...", with the
// virtual forms "name:<", "name::<" and "name::"). Each physical line is
// scanned by a small state machine for program text, comments and quoted
// text; only an open comment carries over to the next line.
#include <memory>

#include "output/entry.h"
#include "parse/parse.h"
#include "parse/read.h"
#include "util/vstring.h"

namespace {

// Kinds of BETA tags, indexing BetaKinds.
enum betaKind { K_FRAGMENT, K_PATTERN, K_SLOT, K_VIRTUAL };

// The kinds with their letters and names; options switch `enabled`.
kindOption BetaKinds[] = {
    {true, 'f', "fragment", "fragment definitions"},
    {false, 'p', "pattern", "all patterns"},
    {true, 's', "slot", "slots (fragment uses)"},
    {true, 'v', "virtual", "patterns (virtual or rebound)"},
};

// Default file extensions.
const char* const BetaExtensions[] = {"bet", nullptr};

// The characters of a pattern name: digits, letters and '_'.
struct identTable {
  bool flags[256] = {};
  constexpr identTable() {
    for (int c = '0'; c <= '9'; ++c) flags[c] = true;
    for (int c = 'A'; c <= 'Z'; ++c) flags[c] = true;
    for (int c = 'a'; c <= 'z'; ++c) flags[c] = true;
    flags[static_cast<int>('_')] = true;
  }
};
// The table itself.
constexpr identTable identarray;

// The state of the scan of one file.
struct betaState {
  vString line;             // the current physical line
  vString name;             // the name being tagged
  bool incomment = false;   // inside { ... } or (* ... *), across lines
  bool dopatterns = false;  // plain declarations are tagged
  bool dovirtuals = false;  // virtual declarations are tagged
};
// The one scan in progress.
thread_local betaState State;

// True for the characters of a pattern name.
inline bool isIdent(char c) { return identarray.flags[static_cast<unsigned char>(c)]; }

// True for space, tab, line feed, vertical tab, form feed and carriage return.
inline bool isWhite(char ch) {
  const unsigned char c = static_cast<unsigned char>(ch);
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// The ASCII upper case of c.
inline char upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// True when the n characters at s equal the upper-case word in any case.
bool equalsIgnoringCase(const char* s, size_t n, const char* word) {
  size_t i = 0;
  for (; i < n && word[i] != '\0'; ++i)
    if (upper(s[i]) != word[i]) return false;
  return i == n && word[i] == '\0';
}

// True for the names that the fragment system reserves.
bool isReserved(const char* s, size_t n, bool slotToo) {
  return equalsIgnoringCase(s, n, "LIB") || equalsIgnoringCase(s, n, "PROGRAM") ||
         (slotToo && equalsIgnoringCase(s, n, "SLOT"));
}

// Writes a tag for the n characters at s when the kind is switched on.
void makeBetaTag(const char* s, size_t n, betaKind kind) {
  if (!BetaKinds[kind].enabled || n == 0) return;
  State.name.clear();
  State.name.ncatS(s, n);
  tagEntryInfo tag;
  initTagEntry(&tag, State.name.buffer());
  tag.kindName = BetaKinds[kind].name;
  tag.kind = static_cast<char>(BetaKinds[kind].letter);
  makeTagEntry(&tag);
}

// A fragment line "-- name: category --": first and end delimit the text
// between the dashes.
void parseFragment(const char* s, size_t first, size_t end) {
  size_t colon = end;
  while (colon > first && s[colon - 1] != ':') --colon;
  if (colon == first) return;  // no colon: no fragment name
  end = colon - 1;
  while (end > first && isWhite(s[end - 1])) --end;
  while (first < end && (isWhite(s[first]) || s[first] == '-')) ++first;
  if (end - first < 2) return;  // names have two characters at least
  for (size_t i = first; i < end; ++i)
    if (s[i] == '\t') return;  // a tab cannot stand in a tag name
  if (!isReserved(s + first, end - first, false)) makeBetaTag(s + first, end - first, K_FRAGMENT);
}

// A ':' at pos: tags the declared name before it, and the names of a
// comma-separated list before that (a, b, c: ^text).
void parseDeclaration(const char* s, size_t len, size_t pos) {
  const bool isVirtual = pos + 1 < len && (s[pos + 1] == ':' || s[pos + 1] == '<');
  betaKind kind;
  if (isVirtual && State.dovirtuals)
    kind = K_VIRTUAL;
  else if (State.dopatterns)
    kind = K_PATTERN;
  else
    return;
  size_t end = pos;
  for (;;) {
    while (end > 0 && isWhite(s[end - 1])) --end;
    size_t start = end;
    while (start > 0 && isIdent(s[start - 1])) --start;
    if (start == end) return;
    makeBetaTag(s + start, end - start, kind);
    end = start;
    while (end > 0 && isWhite(s[end - 1])) --end;
    if (end == 0 || s[end - 1] != ',') return;
    --end;
  }
}

// Scans a line that is no fragment line.
void scanLine(const char* s, size_t len) {
  enum { PROGRAM, COMMENT, QUOTE } mode = State.incomment ? COMMENT : PROGRAM;
  // Start of the last ">>" on the line: a slot needs one after its "<<".
  size_t lastClose = len;
  for (size_t i = len; i >= 2; --i)
    if (s[i - 2] == '>' && s[i - 1] == '>') {
      lastClose = i - 2;
      break;
    }
  size_t pos = 0;
  while (pos < len) {
    const char c = s[pos];
    if (mode == COMMENT) {
      if (c == '*' && pos + 1 < len && s[pos + 1] == ')') {
        State.incomment = false;
        mode = PROGRAM;
        pos += 2;
      } else if (c == '}') {
        State.incomment = false;
        mode = PROGRAM;
        ++pos;
      } else {
        ++pos;
      }
    } else if (mode == QUOTE) {
      if (c == '\\') {
        pos += 2;
      } else if (c == '\'') {
        if (pos + 1 < len && s[pos + 1] == '\'') {
          pos += 2;  // a doubled quote stands for one
        } else {
          mode = PROGRAM;
          ++pos;
        }
      } else {
        ++pos;
      }
    } else if (c == '\'') {
      mode = QUOTE;
      ++pos;
    } else if (c == '{') {
      State.incomment = true;
      mode = COMMENT;
      ++pos;
    } else if (c == '(' && pos + 1 < len && s[pos + 1] == '*') {
      State.incomment = true;
      mode = COMMENT;
      pos += 2;
    } else if (c == '<' && pos + 1 < len && s[pos + 1] == '<' && lastClose != len &&
               lastClose >= pos + 2) {
      size_t p = pos + 2;
      while (p < len && isWhite(s[p])) ++p;
      // The word SLOT, not the start of a longer name.
      if (len - p >= 4 && equalsIgnoringCase(s + p, 4, "SLOT") && (p + 4 == len || !isIdent(s[p + 4])))
        p += 4;
      while (p < len && isWhite(s[p])) ++p;
      const size_t start = p;
      while (p < len && s[p] != '>' && s[p] != ':' && !isWhite(s[p])) ++p;
      if (p >= len) return;
      if (!isReserved(s + start, p - start, true)) makeBetaTag(s + start, p - start, K_SLOT);
      // The character after the name may still open a declaration.
      if (s[p] == ':') parseDeclaration(s, len, p);
      pos = p + 1;
    } else {
      if (c == ':') parseDeclaration(s, len, pos);
      ++pos;
    }
  }
}

// One physical line: a fragment line or program text.
void parseLine(const vString& line) {
  const char* s = line.buffer();
  const size_t len = line.length();
  if (len == 0) return;
  size_t first = 0;
  size_t last = len - 1;
  while (last > 0 && isWhite(s[last])) --last;
  while (first < last && isWhite(s[first])) ++first;
  if (last - first > 4 && s[first] == '-' && s[first + 1] == '-' && s[last - 1] == '-' &&
      s[last] == '-') {
    // Within a comment a fragment line is ignored and the comment stays open.
    if (!State.incomment) parseFragment(s, first + 2, last - 1);
    return;
  }
  scanLine(s, len);
}

// The parser entry: one file.
void findBetaTags() {
  State.incomment = false;
  State.dopatterns = BetaKinds[K_PATTERN].enabled;
  State.dovirtuals = BetaKinds[K_VIRTUAL].enabled;
  int c;
  do {
    State.line.clear();
    while ((c = fileGetc()) != EOF && c != '\n' && c != '\r') State.line.addChar(c);
    parseLine(State.line);
  } while (c != EOF);
}

}  // namespace

// The BETA language definition for the registry.
std::unique_ptr<parserDefinition> BetaParser() {
  auto def = parserNew("BETA");
  def->kinds = BetaKinds;
  def->kindCount = sizeof(BetaKinds) / sizeof(BetaKinds[0]);
  def->extensions = BetaExtensions;
  def->parser = findBetaTags;
  return def;
}
