// Lua: functions, found by the word "function" on a line. With an
// assignment before the word the name is what is assigned to
// ("M.f = function (x)"); otherwise it is the name after the word
// ("function M.f(x)"), and an anonymous function has none.
#include <cstring>
#include <memory>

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

// The name being tagged.
vString Name;

// True for space, tab, line feed, vertical tab, form feed and carriage return.
inline bool isWhite(char ch) {
  const unsigned char c = static_cast<unsigned char>(ch);
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// True for letters, digits and '_'.
inline bool isNameChar(char ch) {
  const unsigned char c = static_cast<unsigned char>(ch);
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// The first "--" from cp on, or end: a comment runs from there.
const char* commentStart(const char* cp, const char* end) {
  for (; cp + 1 < end; ++cp)
    if (cp[0] == '-' && cp[1] == '-') return cp;
  return end;
}

// The first whole word "function" in [begin, end), or null.
const char* findFunction(const char* begin, const char* end) {
  for (const char* cp = begin; end - cp >= 8; ++cp) {
    if (std::memcmp(cp, "function", 8) == 0 && (cp == begin || !isNameChar(cp[-1])) &&
        (cp + 8 == end || !isNameChar(cp[8])))
      return cp;
  }
  return nullptr;
}

// The first assignment '=' in [begin, end), or null; the '=' of "==",
// "~=", "<=" and ">=" compares.
const char* findAssignment(const char* begin, const char* end) {
  for (const char* cp = begin; cp < end; ++cp) {
    if (*cp != '=') continue;
    if (cp + 1 < end && cp[1] == '=') {
      ++cp;  // "==": both characters compare
      continue;
    }
    if (cp > begin && (cp[-1] == '~' || cp[-1] == '<' || cp[-1] == '>')) continue;
    return cp;
  }
  return nullptr;
}

// Tags the text from begin to end, without white space at either end.
void tagTrimmed(const char* begin, const char* end) {
  while (begin < end && isWhite(*begin)) ++begin;
  while (end > begin && isWhite(end[-1])) --end;
  if (begin == end) return;
  Name.clear();
  Name.ncatS(begin, static_cast<size_t>(end - begin));
  makeSimpleTag(Name, LuaKinds, K_FUNCTION);
}

// One line of the file.
void parseLine(const char* line) {
  const char* cp = line;
  while (isWhite(*cp)) ++cp;
  const char* end = commentStart(cp, cp + std::strlen(cp));
  if (end == cp) return;  // empty, or a comment line
  const char* function = findFunction(cp, end);
  if (function == nullptr) return;
  const char* assignment = findAssignment(cp, function);
  if (assignment != nullptr) {
    // "local baz = function (y)" defines baz.
    if (std::strncmp(cp, "local", 5) == 0 && isWhite(cp[5])) cp += 5;
    tagTrimmed(cp, assignment);
  } else {
    const char* nameStart = function + 8;
    const char* paren = static_cast<const char*>(
        std::memchr(nameStart, '(', static_cast<size_t>(end - nameStart)));
    if (paren != nullptr) tagTrimmed(nameStart, paren);
  }
}

// The parser entry: one file.
void findLuaTags() {
  const char* line;
  while ((line = fileReadLine()) != nullptr) parseLine(line);
}

}  // namespace

std::unique_ptr<parserDefinition> LuaParser() {
  auto def = parserNew("Lua");
  def->kinds = LuaKinds;
  def->kindCount = sizeof(LuaKinds) / sizeof(LuaKinds[0]);
  def->extensions = LuaExtensions;
  def->parser = findLuaTags;
  return def;
}
