// Erlang: functions, modules, records, macros, types and callbacks. Only the
// start of each line is looked at: an atom in column 1 followed by '('
// begins a function clause, a '-' (after optional blanks) begins a
// directive. Atoms may be written bare (`add`) or quoted (`'+'`).
#include <cstring>
#include <memory>
#include <string_view>

#include "output/entry.h"
#include "parse/parse.h"
#include "parse/read.h"
#include "util/vstring.h"

namespace {

// Kinds of Erlang tags, indexing ErlangKinds.
enum erlangKind { K_MACRO, K_FUNCTION, K_MODULE, K_RECORD, K_TYPE, K_CALLBACK };

// The kinds with their letters and names; options switch `enabled`.
kindOption ErlangKinds[] = {
    {true, 'd', "macro", "macro definitions"},
    {true, 'f', "function", "functions"},
    {true, 'm', "module", "modules"},
    {true, 'r', "record", "record definitions"},
    {true, 't', "type", "type definitions"},
    {true, 'c', "callback", "callback declarations"},
};

// Default file extensions.
const char* const ErlangExtensions[] = {"erl", "ERL", "hrl", "HRL", nullptr};

// The working state of one file.
struct erlangFile {
  vString module;      // the module declared last; functions belong to it
  vString directive;   // the word after '-'
  vString identifier;  // the name being read
  bool inString = false;  // a string literal runs on from an earlier line
};

// Reads a line of code from cp to its end and tells whether a string
// literal is still open there. Comments, character literals ($") and quoted
// atoms are passed over, so their quotes open nothing.
bool endsInString(const char* cp, bool inString) {
  for (;;) {
    // Only quotes, escapes, comments and character literals matter.
    cp += std::strcspn(cp, inString ? "\"\\" : "\"%$'");
    const char c = *cp;
    if (c == '\0') return inString;
    if (inString) {
      if (c == '\\' && cp[1] != '\0') ++cp;
      else if (c == '"') inString = false;
    } else if (c == '%') {
      return false;
    } else if (c == '$') {
      if (cp[1] == '\\' && cp[2] != '\0') ++cp;
      if (cp[1] != '\0') ++cp;
    } else if (c == '"') {
      inString = true;
    } else {
      cp += 1 + std::strcspn(cp + 1, "'\\");
      while (*cp == '\\') {
        if (cp[1] != '\0') ++cp;
        cp += 1 + std::strcspn(cp + 1, "'\\");
      }
      if (*cp == '\0') return false;
    }
    ++cp;
  }
}

// True for characters of a bare atom or a variable after its first one.
inline bool isAtomChar(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
         c == '_' || c == '@';
}

// True for the first character of a bare atom.
inline bool isLower(unsigned char c) { return c >= 'a' && c <= 'z'; }

// True for the blanks of a line.
inline bool isBlank(unsigned char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Skips blanks.
const char* skipBlanks(const char* cp) {
  while (isBlank(static_cast<unsigned char>(*cp))) ++cp;
  return cp;
}

// Reads the name at cp into identifier: a run of atom characters (which
// also covers macro names such as TIMEOUT), or a quoted atom whose quotes
// are dropped. Returns the position after it; an empty identifier means
// there was none. A quoted atom that is not closed on the line, or that
// holds a control character, is no name.
const char* parseName(const char* cp, vString& identifier) {
  identifier.clear();
  if (*cp == '\'') {
    const char* p = cp + 1;
    for (; *p != '\'' && *p != '\0'; ++p) {
      if (*p == '\\' && p[1] != '\0') ++p;  // an escaped quote or backslash
      if (static_cast<unsigned char>(*p) < ' ') return cp;
    }
    if (*p != '\'' || p == cp + 1) return cp;
    identifier.copyS(std::string_view(cp + 1, static_cast<size_t>(p - cp - 1)));
    return p + 1;
  }
  const char* end = cp;
  while (isAtomChar(static_cast<unsigned char>(*end))) ++end;
  identifier.copyS(std::string_view(cp, static_cast<size_t>(end - cp)));
  return end;
}

// A directive: cp stands just after its '-'. The name may follow the '('
// on the next line (`-define(` alone on its line).
void parseDirective(erlangFile& f, const char* cp) {
  cp = parseName(cp, f.directive);
  erlangKind kind;
  const std::string_view word = f.directive.view();
  if (word == "record") {
    kind = K_RECORD;
  } else if (word == "define") {
    kind = K_MACRO;
  } else if (word == "module") {
    kind = K_MODULE;
  } else if (word == "type" || word == "opaque") {
    kind = K_TYPE;
  } else if (word == "callback") {
    kind = K_CALLBACK;
  } else {
    return;  // -export, -import, -include, function type annotations, ...: nothing
  }
  cp = skipBlanks(cp);
  const bool parenthesised = *cp == '(';
  if (parenthesised) ++cp;
  cp = skipBlanks(cp);
  // The tag is addressed at the directive's line, also when its name is
  // written on the next one.
  const unsigned long lineNumber = File->source.lineNumber;
  const long filePosition = File->filePosition;
  if (*cp == '\0' && parenthesised) {
    const char* next = fileReadLine();
    if (next == nullptr) return;
    cp = skipBlanks(next);
  }
  parseName(cp, f.identifier);
  // A type or callback name is an atom; a variable or a macro there is no
  // definition of one.
  if ((kind == K_TYPE || kind == K_CALLBACK) && !f.identifier.empty() && *cp != '\'' &&
      !isLower(static_cast<unsigned char>(*cp)))
    return;
  if (kind == K_MODULE) f.module.copyS(f.identifier.view());
  if (!ErlangKinds[kind].enabled || f.identifier.empty()) return;
  tagEntryInfo tag;
  initTagEntry(&tag, f.identifier.buffer());
  tag.lineNumber = lineNumber;
  tag.filePosition = filePosition;
  tag.kindName = ErlangKinds[kind].name;
  tag.kind = static_cast<char>(ErlangKinds[kind].letter);
  makeTagEntry(&tag);
}
// True when cp stands at `->` or at the word `when`.
bool beginsBodyOrGuard(const char* cp) {
  return (cp[0] == '-' && cp[1] == '>') ||
         (std::strncmp(cp, "when", 4) == 0 && !isAtomChar(static_cast<unsigned char>(cp[4])));
}

// True when the text of the next line, not yet read, begins (after blanks)
// with `->` or `when`: the rest of a clause head.
bool nextLineContinuesHead() {
  const char* p = File->cursor;
  while (p < File->end && (*p == ' ' || *p == '\t' || *p == '\r' || *p == '\n')) ++p;
  if (File->end - p < 5) return File->end - p >= 2 && p[0] == '-' && p[1] == '>';
  char word[6] = {p[0], p[1], p[2], p[3], p[4], '\0'};
  return beginsBodyOrGuard(word);
}

// True when the argument list that opens at cp is that of a clause head:
// a `->` or a guard follows it, or it runs on past the line. A call written
// in column 1 (`exit(Reason)`, `f(X);` in generated code) is followed by
// anything else.
bool isClauseHead(const char* cp) {
  int depth = 0;
  for (; *cp != '\0'; ++cp) {
    const char c = *cp;
    if (c == '(' || c == '[' || c == '{') {
      ++depth;
    } else if (c == ')' || c == ']' || c == '}') {
      if (--depth == 0) break;
    } else if (c == '"' || c == '\'') {
      for (++cp; *cp != '\0' && *cp != c; ++cp)
        if (*cp == '\\' && cp[1] != '\0') ++cp;
      if (*cp == '\0') return true;
    } else if (c == '$' && cp[1] != '\0') {
      if (cp[1] == '\\' && cp[2] != '\0') ++cp;
      ++cp;
    } else if (c == '%') {
      return true;  // the arguments go on after a comment
    }
  }
  if (*cp == '\0') return true;
  cp = skipBlanks(cp + 1);
  if (*cp == '\0' || *cp == '%') return nextLineContinuesHead();
  return beginsBodyOrGuard(cp);
}

// A line that begins with an atom: a function clause when '(' follows it.
void parseFunction(erlangFile& f, const char* cp) {
  cp = skipBlanks(parseName(cp, f.identifier));
  if (*cp != '(' || !ErlangKinds[K_FUNCTION].enabled || f.identifier.empty()) return;
  if (!isClauseHead(cp)) return;
  tagEntryInfo tag;
  initTagEntry(&tag, f.identifier.buffer());
  tag.kindName = ErlangKinds[K_FUNCTION].name;
  tag.kind = static_cast<char>(ErlangKinds[K_FUNCTION].letter);
  if (!f.module.empty()) {
    tag.extensionFields.scope[0] = ErlangKinds[K_MODULE].name;
    tag.extensionFields.scope[1] = f.module.buffer();
  }
  makeTagEntry(&tag);
}

// The parser entry: one file.
void findErlangTags() {
  erlangFile f;
  const char* line;
  while ((line = fileReadLine()) != nullptr) {
    // A line that begins inside a string literal begins nothing.
    const bool continued = f.inString;
    // A line without a double quote opens and closes no string.
    if (f.inString || std::memchr(line, '"', File->line.length()) != nullptr)
      f.inString = endsInString(line, f.inString);
    if (continued) continue;
    const unsigned char c = static_cast<unsigned char>(line[0]);
    if (isLower(c) || c == '\'') {
      parseFunction(f, line);
    } else if (c == '-' || isBlank(c)) {
      // Directives may be indented, as inside an -ifdef section.
      const char* cp = skipBlanks(line);
      if (*cp == '-') parseDirective(f, cp + 1);
    }
    // '%' comments, '"' continued strings, variables and other text in
    // column 1 (`end,`, `Acc = f(X)`) say nothing.
  }
}

}  // namespace

// The Erlang language definition for the registry.
std::unique_ptr<parserDefinition> ErlangParser() {
  auto def = parserNew("Erlang");
  def->kinds = ErlangKinds;
  def->kindCount = sizeof(ErlangKinds) / sizeof(ErlangKinds[0]);
  def->extensions = ErlangExtensions;
  def->parser = findErlangTags;
  return def;
}
