// Standard ML: exceptions, functions, functors, signatures, structures, types
// and value bindings. Each line is scanned for declaring keywords, each
// followed by the name it declares; nested (* ... *) comments and string
// literals are passed over.
#include <cstring>
#include <memory>

#include "output/entry.h"
#include "parse/parse.h"
#include "parse/read.h"
#include "util/vstring.h"

namespace {

// Kinds of SML tags. K_AND and K_NONE are pseudo-kinds of the keyword scan.
enum smlKind {
  K_AND = -2,
  K_NONE = -1,
  K_EXCEPTION,
  K_FUNCTION,
  K_FUNCTOR,
  K_SIGNATURE,
  K_STRUCTURE,
  K_TYPE,
  K_VAL
};

// The kinds with their letters and names, indexed from K_EXCEPTION.
kindOption SmlKinds[] = {
    {true, 'e', "exception", "exception declarations"},
    {true, 'f', "function", "function definitions"},
    {true, 'c', "functor", "functor definitions"},
    {true, 's', "signature", "signature declarations"},
    {true, 'r', "structure", "structure declarations"},
    {true, 't', "type", "type definitions"},
    {true, 'v', "value", "value bindings"},
};

// Default file extensions.
const char* const SmlExtensions[] = {"sml", "sig", nullptr};

// One declaring keyword and the kind of the name after it.
struct smlKeyword {
  const char* keyword;  // the exact, case-sensitive text
  smlKind kind;         // kind of the declared name
};

// The declaring keywords.
const smlKeyword SmlKeywordTypes[] = {
    {"abstype", K_TYPE},        {"and", K_AND},           {"datatype", K_TYPE},
    {"exception", K_EXCEPTION}, {"functor", K_FUNCTOR},   {"fun", K_FUNCTION},
    {"signature", K_SIGNATURE}, {"structure", K_STRUCTURE}, {"type", K_TYPE},
    {"val", K_VAL},
};

// Depth of the (* comments open at the current position of the file.
thread_local unsigned long CommentLevel = 0;
// Kind of the last declaring keyword of the file; "and" names another one.
thread_local smlKind LastTag = K_NONE;
// The word just scanned and the name after a keyword.
thread_local vString Word;
thread_local vString Name;

// True for space, tab, line feed, vertical tab, form feed and carriage return.
inline bool isWhite(unsigned char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// True for the characters of alphanumeric identifiers and type variables.
inline bool isAlphanumeric(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
         c == '_' || c == '\'';
}

// True for the characters of symbolic identifiers (+, <=, :=, ...).
inline bool isSymbolic(unsigned char c) {
  return c != '\0' && std::strchr("!%&$#+-<>=/?@\\~^|*", c) != nullptr;
}

// True for any identifier character.
inline bool isIdentifier(unsigned char c) { return isAlphanumeric(c) || isSymbolic(c); }

// Skips white space.
const char* skipSpace(const char* cp) {
  while (isWhite(static_cast<unsigned char>(*cp))) ++cp;
  return cp;
}

// Passes over the string literal that opens at cp: returns the position
// after its closing quote, or the end of the line when it does not close.
const char* skipString(const char* cp) {
  for (++cp; *cp != '\0'; ++cp) {
    if (*cp == '\\' && cp[1] != '\0')
      ++cp;
    else if (*cp == '"')
      return cp + 1;
  }
  return cp;
}

// Moves to the next identifier and reads it into identifier; returns the
// position after it. An identifier is a run of alphanumeric or a run of
// symbolic characters, so "x=1" holds the identifiers x, = and 1. A comment
// opener on the way raises CommentLevel and ends the scan after the "(*"
// with identifier empty; string literals are passed over.
const char* parseIdentifier(const char* cp, vString& identifier) {
  identifier.clear();
  while (*cp != '\0' && !isIdentifier(static_cast<unsigned char>(*cp))) {
    if (cp[0] == '(' && cp[1] == '*') {
      ++CommentLevel;
      return cp + 2;
    }
    if (*cp == '"') {
      cp = skipString(cp);
      continue;
    }
    ++cp;
  }
  if (*cp == '\0') return cp;
  const bool symbolic = isSymbolic(static_cast<unsigned char>(*cp));
  while (*cp != '\0' &&
         (symbolic ? isSymbolic(static_cast<unsigned char>(*cp))
                   : isAlphanumeric(static_cast<unsigned char>(*cp))))
    identifier.addChar(*cp++);
  return cp;
}

// Passes over the type variables that may stand before a declared name:
// 'a, ''eq, or a parenthesised list ('a, 'b).
const char* skipTypeVariables(const char* cp) {
  cp = skipSpace(cp);
  if (*cp == '\'') {
    while (isAlphanumeric(static_cast<unsigned char>(*cp))) ++cp;
    return skipSpace(cp);
  }
  if (*cp == '(' && *skipSpace(cp + 1) == '\'') {
    const char* close = std::strchr(cp, ')');
    if (close == nullptr) return cp + std::strlen(cp);
    return skipSpace(close + 1);
  }
  return cp;
}

// Within a comment: passes over comment text, following nested openers and
// closers. Returns the position after the closer of the outermost comment,
// or the end of the line when the comment goes on.
const char* skipComment(const char* cp) {
  while (CommentLevel > 0) {
    while (*cp != '\0' && !(cp[0] == '(' && cp[1] == '*') && !(cp[0] == '*' && cp[1] == ')'))
      ++cp;
    if (*cp == '\0') return cp;
    if (cp[0] == '(')
      ++CommentLevel;
    else
      --CommentLevel;
    cp += 2;
  }
  return cp;
}

// Tags name with the kind unless the kind is switched off.
void makeSmlTag(smlKind type, const vString& name) {
  if (!SmlKinds[type].enabled) return;
  tagEntryInfo tag;
  initTagEntry(&tag, name.buffer());
  tag.kindName = SmlKinds[type].name;
  tag.kind = static_cast<char>(SmlKinds[type].letter);
  makeTagEntry(&tag);
}

// The kind of a declaring keyword, or K_NONE.
smlKind keywordKind(const vString& word) {
  for (const smlKeyword& k : SmlKeywordTypes)
    if (word == k.keyword) return k.kind;
  return K_NONE;
}

// Scans one line.
void scanLine(const char* line) {
  const char* cp = skipSpace(line);
  while (*cp != '\0') {
    if (CommentLevel > 0) {
      cp = skipComment(cp);
      continue;
    }
    cp = parseIdentifier(cp, Word);
    if (Word.empty()) continue;
    const smlKind kind = keywordKind(Word);
    if (kind == K_NONE) continue;
    cp = parseIdentifier(skipTypeVariables(cp), Name);
    // "val rec loop = ..." and "fun op + ..." name what follows the
    // reserved word.
    while (Name == "rec" || Name == "op") cp = parseIdentifier(cp, Name);
    if (kind == K_AND) {
      if (LastTag != K_NONE) makeSmlTag(LastTag, Name);
    } else {
      makeSmlTag(kind, Name);
      LastTag = kind;
    }
  }
}

// The parser entry: one file.
void findSmlTags() {
  // Each file starts outside any comment: an unclosed comment of one file
  // must not hide the next.
  CommentLevel = 0;
  LastTag = K_NONE;
  const char* line;
  while ((line = fileReadLine()) != nullptr) scanLine(line);
}

}  // namespace

// The SML language definition for the registry.
std::unique_ptr<parserDefinition> SmlParser() {
  auto def = parserNew("SML");
  def->kinds = SmlKinds;
  def->kindCount = sizeof(SmlKinds) / sizeof(SmlKinds[0]);
  def->extensions = SmlExtensions;
  def->parser = findSmlTags;
  return def;
}
