// Lua: functions, found by the word "function". A name after the word
// (`function M.f(x)`, `local function g()`) is the function's name; an
// anonymous function assigned to a name (`M.f = function (x)`, a table
// field `cb = function`) is named by it; a function passed along or
// returned has no name. Comments and long strings are passed over, also
// when they run over several lines (`--[==[ ... ]==]`).
#include <cstring>
#include <memory>
#include <string_view>

#include "output/entry.h"
#include "parse/parse.h"
#include "parse/read.h"
#include "util/vstring.h"

namespace {

// Kinds of Lua tags, indexing LuaKinds.
enum luaKind { K_FUNCTION };

// The kinds with their letters and names; options switch `enabled`.
kindOption LuaKinds[] = {
    {true, 'f', "function", "functions"},
};

// Default file extensions.
const char* const LuaExtensions[] = {"lua", nullptr};

// True for space, tab, line feed, vertical tab, form feed and carriage return.
inline bool isWhite(char ch) {
  const unsigned char c = static_cast<unsigned char>(ch);
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// True for the first character of a name.
inline bool isNameStart(char ch) {
  const unsigned char c = static_cast<unsigned char>(ch);
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}

// True for letters, digits and '_'.
inline bool isNameChar(char ch) { return isNameStart(ch) || (ch >= '0' && ch <= '9'); }

// The working state of one file.
struct luaFile {
  vString name;         // the name being tagged
  int longLevel = -1;   // the level of an open long comment or string, or -1
};

// The level of the long bracket `[`, `=`..., `[` at cp, or -1 when there is none.
int longBracketAt(const char* cp) {
  if (*cp != '[') return -1;
  int level = 0;
  while (cp[1 + level] == '=') ++level;
  return cp[1 + level] == '[' ? level : -1;
}

// Past the `]`, `=` * level, `]` that closes a long bracket, or null when the
// line does not close it.
const char* closeLongBracket(const char* cp, int level) {
  for (;;) {
    cp = std::strchr(cp, ']');
    if (cp == nullptr) return nullptr;
    int n = 0;
    while (cp[1 + n] == '=') ++n;
    if (n == level && cp[1 + n] == ']') return cp + n + 2;
    ++cp;
  }
}

// Past the name chain (`a`, `a.b`, `a.b:c`) at cp, or cp itself when none is there.
const char* skipNameChain(const char* cp) {
  const char* p = cp;
  for (;;) {
    if (!isNameStart(*p)) return p == cp ? cp : nullptr;
    while (isNameChar(*p)) ++p;
    if (*p != '.' && *p != ':') return p;
    const char sep = *p;
    if (!isNameStart(p[1])) return p;
    ++p;
    if (sep == ':') {  // a method name ends the chain
      while (isNameChar(*p)) ++p;
      return p;
    }
  }
}

// Tags the text from begin to end, a name chain.
void tagName(luaFile& f, const char* begin, const char* end) {
  if (begin == end) return;
  f.name.clear();
  f.name.ncatS(begin, static_cast<size_t>(end - begin));
  makeSimpleTag(f.name, LuaKinds, K_FUNCTION);
}

// True when the word ending at end (and beginning at or after line) is one
// after which a statement may begin.
bool endsStatementWord(const char* line, const char* end) {
  const char* begin = end;
  while (begin > line && isNameChar(begin[-1])) --begin;
  const std::string_view word(begin, static_cast<size_t>(end - begin));
  return word == "local" || word == "then" || word == "do" || word == "else" || word == "end";
}

// The word "function" at cp, an anonymous function: tags the name it is
// assigned to, when it is assigned to a plain name chain. openBraces tells
// whether a table constructor is open before it on the line.
void tagAssigned(luaFile& f, const char* line, const char* cp, bool openBraces) {
  const char* p = cp;
  while (p > line && isWhite(p[-1])) --p;
  // A default (`cb = cb or function`) names the function too.
  if (p - line >= 3 && std::strncmp(p - 2, "or", 2) == 0 && isWhite(p[-3])) {
    p -= 3;
    while (p > line && isWhite(p[-1])) --p;
    while (p > line && (isNameChar(p[-1]) || p[-1] == '.' || p[-1] == ':')) --p;
    while (p > line && isWhite(p[-1])) --p;
  }
  if (p == line || p[-1] != '=') return;
  --p;
  if (p > line && (p[-1] == '=' || p[-1] == '~' || p[-1] == '<' || p[-1] == '>')) return;
  while (p > line && isWhite(p[-1])) --p;
  const char* end = p;
  // The chain before the '=': name characters, '.' and ':'.
  while (p > line && (isNameChar(p[-1]) || p[-1] == '.' || p[-1] == ':')) --p;
  if (p == end || skipNameChain(p) != end) return;
  const char* before = p;
  while (before > line && isWhite(before[-1])) --before;
  const bool statementStart =
      before == line || before[-1] == ';' || before[-1] == '{' ||
      (isNameChar(before[-1]) && endsStatementWord(line, before)) ||
      (before[-1] == ',' && openBraces);
  if (statementStart) tagName(f, p, end);
}

// The word "function" at cp: tags the function it begins, if it has a name.
void tagFunction(luaFile& f, const char* line, const char* cp, bool openBraces) {
  const char* nameStart = cp + 8;
  while (isWhite(*nameStart)) ++nameStart;
  if (*nameStart == '(') {
    tagAssigned(f, line, cp, openBraces);
    return;
  }
  const char* nameEnd = skipNameChain(nameStart);
  if (nameEnd == nullptr || nameEnd == nameStart) return;
  const char* paren = nameEnd;
  while (isWhite(*paren)) ++paren;
  if (*paren == '(') tagName(f, nameStart, nameEnd);
}

// One line of the file.
void parseLine(luaFile& f, const char* line) {
  const char* cp = line;
  int braces = 0;
  if (f.longLevel >= 0) {
    cp = closeLongBracket(cp, f.longLevel);
    if (cp == nullptr) return;
    f.longLevel = -1;
  }
  while (*cp != '\0') {
    const char c = *cp;
    if (c == '"' || c == '\'') {
      for (++cp; *cp != '\0' && *cp != c; ++cp)
        if (*cp == '\\' && cp[1] != '\0') ++cp;
      if (*cp == '\0') return;
      ++cp;
    } else if (c == '-' && cp[1] == '-') {
      const int level = longBracketAt(cp + 2);
      if (level < 0) return;  // the rest of the line is a comment
      const char* after = closeLongBracket(cp + level + 4, level);
      if (after == nullptr) {
        f.longLevel = level;
        return;
      }
      cp = after;
    } else if (c == '[' && longBracketAt(cp) >= 0) {
      const int level = longBracketAt(cp);
      const char* after = closeLongBracket(cp + level + 2, level);
      if (after == nullptr) {
        f.longLevel = level;
        return;
      }
      cp = after;
    } else if (isNameStart(c)) {
      const char* word = cp;
      while (isNameChar(*cp)) ++cp;
      if (cp - word == 8 && std::strncmp(word, "function", 8) == 0 &&
          (word == line || (word[-1] != '.' && word[-1] != ':')))
        tagFunction(f, line, word, braces > 0);
    } else {
      if (c == '{') ++braces;
      if (c == '}' && braces > 0) --braces;
      ++cp;
    }
  }
}

// The parser entry: one file.
void findLuaTags() {
  luaFile f;
  const char* line;
  while ((line = fileReadLine()) != nullptr) parseLine(f, line);
}

}  // namespace

// The Lua language definition for the registry.
std::unique_ptr<parserDefinition> LuaParser() {
  auto def = parserNew("Lua");
  def->kinds = LuaKinds;
  def->kindCount = sizeof(LuaKinds) / sizeof(LuaKinds[0]);
  def->extensions = LuaExtensions;
  def->parser = findLuaTags;
  return def;
}
