// Lua: functions, found by the word "function" on a line. With an
// assignment before the word the name is what is assigned to
// ("M.f = function (x)"); otherwise it is the name after the word
// ("function M.f(x)"), and an anonymous function has none.
#include <cstring>
#include <memory>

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

// The name being tagged.
thread_local vString Name;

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

// What one scan of a line finds outside string literals.
struct lineFacts {
  const char* end = nullptr;         // where a "--" comment starts, or the line's end
  const char* function = nullptr;    // the first whole word "function"
  const char* assignment = nullptr;  // the first assignment '=' before that word
};

// Scans the line from begin, passing over "..." and '...' literals, for the
// comment, the word "function" and an assignment before it. The '=' of
// "==", "~=", "<=" and ">=" compares and assigns nothing.
lineFacts scanLine(const char* begin) {
  lineFacts facts;
  char quote = '\0';
  const char* cp = begin;
  for (; *cp != '\0'; ++cp) {
    const char c = *cp;
    if (quote != '\0') {
      if (c == '\\' && cp[1] != '\0')
        ++cp;
      else if (c == quote)
        quote = '\0';
    } else if (c == '"' || c == '\'') {
      quote = c;
    } else if (c == '-' && cp[1] == '-') {
      break;
    } else if (facts.function != nullptr) {
      // Only the comment is still of interest.
    } else if (c == '=') {
      if (cp[1] == '=') {
        ++cp;  // "==": both characters compare
      } else if (facts.assignment == nullptr && !(cp > begin && (cp[-1] == '~' || cp[-1] == '<' || cp[-1] == '>'))) {
        facts.assignment = cp;
      }
    } else if (c == 'f' && std::strncmp(cp, "function", 8) == 0 &&
               (cp == begin || !isNameChar(cp[-1])) && !isNameChar(cp[8])) {
      facts.function = cp;
    }
  }
  facts.end = cp;
  return facts;
}

// Tags the text from begin to end, without white space at either end.
void tagTrimmed(const char* begin, const char* end) {
  while (begin < end && isWhite(*begin)) ++begin;
  while (end > begin && isWhite(end[-1])) --end;
  if (begin == end) return;
  // A tab would split the tag line into the wrong fields.
  if (std::memchr(begin, '\t', static_cast<size_t>(end - begin)) != nullptr) return;
  Name.clear();
  Name.ncatS(begin, static_cast<size_t>(end - begin));
  makeSimpleTag(Name, LuaKinds, K_FUNCTION);
}

// One line of the file.
void parseLine(const char* line) {
  const char* cp = line;
  while (isWhite(*cp)) ++cp;
  const lineFacts facts = scanLine(cp);
  if (facts.end == cp || facts.function == nullptr) return;  // empty, a comment, no function
  if (facts.assignment != nullptr) {
    // "local baz = function (y)" defines baz.
    if (std::strncmp(cp, "local", 5) == 0 && isWhite(cp[5])) cp += 5;
    tagTrimmed(cp, facts.assignment);
  } else {
    // After the word comes the name, or at once the '(' of an anonymous function.
    const char* nameStart = facts.function + 8;
    const char* paren = static_cast<const char*>(
        std::memchr(nameStart, '(', static_cast<size_t>(facts.end - nameStart)));
    if (paren != nullptr) tagTrimmed(nameStart, paren);
  }
}

// The parser entry: one file.
void findLuaTags() {
  const char* line;
  while ((line = fileReadLine()) != nullptr) parseLine(line);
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
