// Tcl: procedures, namespaces, the classes and methods of [incr Tcl], of
// TclOO and of snit. A definition is recognised by the first words of a line; braces
// are counted so that procedures inside `namespace eval` and methods inside
// `oo::class create` or `oo::define` bodies carry their scope.
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "output/entry.h"
#include "parse/parse.h"
#include "parse/read.h"
#include "util/vstring.h"

namespace {

// Kinds of Tcl tags, indexing TclKinds.
enum tclKind { K_CLASS, K_METHOD, K_PROCEDURE, K_NAMESPACE };

// The kinds with their letters and names; options switch `enabled`.
kindOption TclKinds[] = {
    {true, 'c', "class", "classes"},
    {true, 'm', "method", "methods"},
    {true, 'p', "procedure", "procedures"},
    {true, 'n', "namespace", "namespaces"},
};

// Default file extensions.
const char* const TclExtensions[] = {"tcl", "tk", "wish", "itcl", nullptr};

// A namespace or TclOO class body the parse is inside of.
struct tclScope {
  tclKind kind;       // K_NAMESPACE or K_CLASS
  std::string name;   // its qualified name, without a leading "::"
  long depth;         // the brace depth outside its body
};

// Deepest nesting of scopes kept, and the longest qualified name: deeper
// bodies are not scoped, longer names are cut, so that hostile nesting
// costs neither quadratic time nor memory.
constexpr size_t kMaxScopes = 256;
constexpr size_t kMaxScopeName = 1024;

// The working state of one file.
struct tclState {
  vString name;                  // the name being tagged
  std::vector<tclScope> scopes;  // innermost last
  long depth = 0;                // braces open before the current line
};

// True for space, tab, line feed, vertical tab, form feed and carriage return.
inline bool isWhite(char ch) {
  const unsigned char c = static_cast<unsigned char>(ch);
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Skips white space.
const char* skipWhite(const char* cp) {
  while (isWhite(*cp)) ++cp;
  return cp;
}

// Skips to the end of the word at cp.
const char* skipWord(const char* cp) {
  while (*cp != '\0' && !isWhite(*cp)) ++cp;
  return cp;
}

// The end of the name at cp: a braced name ({is valid}) runs to its
// closing brace, spaces and all; any other to the end of its word.
const char* nameEnd(const char* cp) {
  if (*cp == '{') {
    int depth = 0;
    for (const char* p = cp; *p != '\0'; ++p) {
      if (*p == '\\' && p[1] != '\0') {
        ++p;
      } else if (*p == '{') {
        ++depth;
      } else if (*p == '}' && --depth == 0) {
        return p + 1;
      }
    }
  }
  return skipWord(cp);
}

// True when the word from begin to end is exactly word.
bool isWord(const char* begin, const char* end, const char* word) {
  const size_t n = std::strlen(word);
  return static_cast<size_t>(end - begin) == n && std::strncmp(begin, word, n) == 0;
}

// The end of the word from begin to end without the braces or quotes of a
// name written as {name} or "name".
std::string unquoted(const char* begin, const char* end) {
  if (end - begin >= 2 && ((*begin == '{' && end[-1] == '}') || (*begin == '"' && end[-1] == '"')))
    return std::string(begin + 1, end - 1);
  return std::string(begin, end);
}

// Tags the word at cp with kind, in the innermost scope when inScope is set;
// returns the name.
const vString& makeTclTag(tclState& st, const char* cp, tclKind kind, bool inScope) {
  st.name.clear();
  const std::string word = unquoted(cp, nameEnd(cp));
  for (char c : word) st.name.addChar(c);
  if (st.name.empty() || !TclKinds[kind].enabled) return st.name;
  tagEntryInfo e;
  initTagEntry(&e, st.name.buffer());
  e.kindName = TclKinds[kind].name;
  e.kind = static_cast<char>(TclKinds[kind].letter);
  if (inScope && !st.scopes.empty()) {
    e.extensionFields.scope[0] = TclKinds[st.scopes.back().kind].name;
    e.extensionFields.scope[1] = st.scopes.back().name.c_str();
  }
  makeTagEntry(&e);
  return st.name;
}

// The qualified name of a scope called name opened inside the current one.
std::string qualify(const tclState& st, const char* cp) {
  std::string name = unquoted(cp, nameEnd(cp));
  if (name.compare(0, 2, "::") == 0)
    name.erase(0, 2);
  else if (!st.scopes.empty())
    name = st.scopes.back().name + "::" + name;
  if (name.size() > kMaxScopeName) name.resize(kMaxScopeName);
  return name;
}

// The brace depth after line, from before: braces escaped with a backslash
// do not count.
long depthAfter(const char* line, long before) {
  for (const char* cp = line; *cp != '\0'; ++cp) {
    if (*cp == '\\' && cp[1] != '\0')
      ++cp;
    else if (*cp == '{')
      ++before;
    else if (*cp == '}' && before > 0)
      --before;
  }
  return before;
}

// True when the word at cp is a name written out: not a substitution
// ($var, [cmd]) and not the global namespace "::" alone.
bool isLiteralName(const char* cp) {
  if (*cp == '\0' || *cp == '$' || *cp == '[') return false;
  const char* end = skipWord(cp);
  return !(end - cp == 2 && cp[0] == ':' && cp[1] == ':');
}

// True when the word from begin to end defines a class of the snit
// object system: snit::type, snit::widget, snit::widgetadaptor.
bool isSnitType(const char* begin, const char* end) {
  if (end - begin > 2 && begin[0] == ':' && begin[1] == ':') begin += 2;
  return isWord(begin, end, "snit::type") || isWord(begin, end, "snit::widget") ||
         isWord(begin, end, "snit::widgetadaptor");
}

// True when the innermost scope is the body of a TclOO class.
bool inClassBody(const tclState& st) {
  return !st.scopes.empty() && st.scopes.back().kind == K_CLASS;
}

// The definitions that may stand in a TclOO or snit class body, or after
// `oo::define Class`: methods (type methods of snit), the constructor and
// the destructor.
void parseClassMember(tclState& st, const char* cp, const char* wordEnd) {
  const char* argument = skipWhite(wordEnd);
  if (isWord(cp, wordEnd, "method") || isWord(cp, wordEnd, "classmethod") ||
      isWord(cp, wordEnd, "typemethod")) {
    if (*argument != '\0') makeTclTag(st, argument, K_METHOD, true);
  } else if (isWord(cp, wordEnd, "constructor") || isWord(cp, wordEnd, "destructor")) {
    makeTclTag(st, cp, K_METHOD, true);
  } else if (isWord(cp, wordEnd, "private") || isWord(cp, wordEnd, "public") ||
             isWord(cp, wordEnd, "protected")) {
    const char* argumentEnd = skipWord(argument);
    if (isWord(argument, argumentEnd, "method"))
      parseClassMember(st, argument, argumentEnd);
  }
}

// One line of the file; returns the scope the line opens, if any, in *opens.
void parseLine(tclState& st, const char* line, tclScope* opens, bool* opened) {
  *opened = false;
  const char* cp = skipWhite(line);
  if (*cp == '\0' || *cp == '#') return;
  const char* wordEnd = skipWord(cp);
  if (*wordEnd == '\0') {
    if (inClassBody(st)) parseClassMember(st, cp, wordEnd);  // a bare `destructor`
    return;  // no argument
  }
  const char* argument = skipWhite(wordEnd);
  const char* argumentEnd = skipWord(argument);
  if (isWord(cp, wordEnd, "proc")) {
    // proc ::other::f names its own namespace.
    makeTclTag(st, argument, K_PROCEDURE, std::strncmp(argument, "::", 2) != 0);
  } else if (isWord(cp, wordEnd, "class") || isWord(cp, wordEnd, "itcl::class")) {
    makeTclTag(st, argument, K_CLASS, false);
  } else if (isWord(cp, wordEnd, "namespace") && isWord(argument, argumentEnd, "eval")) {
    const char* name = skipWhite(argumentEnd);
    if (!isLiteralName(name)) return;
    *opens = {K_NAMESPACE, qualify(st, name), st.depth};
    *opened = true;
    makeTclTag(st, name, K_NAMESPACE, true);
  } else if ((isWord(cp, wordEnd, "oo::class") || isWord(cp, wordEnd, "::oo::class")) &&
             isWord(argument, argumentEnd, "create")) {
    const char* name = skipWhite(argumentEnd);
    if (!isLiteralName(name)) return;
    *opens = {K_CLASS, qualify(st, name), st.depth};
    *opened = true;
    makeTclTag(st, name, K_CLASS, true);
  } else if (isSnitType(cp, wordEnd)) {
    // snit::type name { method ... }: a class of tcllib's object system.
    if (!isLiteralName(argument)) return;
    *opens = {K_CLASS, qualify(st, argument), st.depth};
    *opened = true;
    makeTclTag(st, argument, K_CLASS, true);
  } else if (isWord(cp, wordEnd, "oo::define") || isWord(cp, wordEnd, "::oo::define") ||
             isWord(cp, wordEnd, "clay::define") || isWord(cp, wordEnd, "::clay::define") ||
             isWord(cp, wordEnd, "tool::define") || isWord(cp, wordEnd, "::tool::define")) {
    if (!isLiteralName(argument)) return;
    // oo::define Class { body } or oo::define Class method name args body;
    // tcllib's clay and tool frameworks define classes the same way.
    *opens = {K_CLASS, qualify(st, argument), st.depth};
    *opened = true;
    const char* member = skipWhite(argumentEnd);
    if (*member != '\0' && *member != '{') {
      st.scopes.push_back(*opens);
      parseClassMember(st, member, skipWord(member));
      st.scopes.pop_back();
    }
  } else if (isWord(cp, wordEnd, "public") || isWord(cp, wordEnd, "protected") ||
             isWord(cp, wordEnd, "private")) {
    if (isWord(argument, argumentEnd, "method"))
      makeTclTag(st, skipWhite(argumentEnd), K_METHOD, inClassBody(st));
  } else if (inClassBody(st)) {
    parseClassMember(st, cp, wordEnd);
  }
}

// The parser entry: one file.
void findTclTags() {
  tclState st;
  const char* line;
  while ((line = fileReadLine()) != nullptr) {
    tclScope opens{K_NAMESPACE, std::string(), 0};
    bool opened = false;
    parseLine(st, line, &opens, &opened);
    // Inside a braced body, the braces of a comment count as Tcl counts
    // them; at the top level a comment is only a comment.
    if (*skipWhite(line) != '#' || st.depth > 0) st.depth = depthAfter(line, st.depth);
    // A body stays open while the depth is above the one it began at.
    if (opened && st.depth > opens.depth && st.scopes.size() < kMaxScopes)
      st.scopes.push_back(std::move(opens));
    while (!st.scopes.empty() && st.depth <= st.scopes.back().depth) st.scopes.pop_back();
  }
}

}  // namespace

// The Tcl language definition for the registry.
std::unique_ptr<parserDefinition> TclParser() {
  auto def = parserNew("Tcl");
  def->kinds = TclKinds;
  def->kindCount = sizeof(TclKinds) / sizeof(TclKinds[0]);
  def->extensions = TclExtensions;
  def->parser = findTclTags;
  return def;
}
