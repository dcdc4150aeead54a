// Basic: constants, variables, functions, types, enumerations and labels in
// three dialects chosen by the file's extension: BlitzBasic (bb), PureBasic
// (pb) and FreeBASIC (everything else). A line that starts with one of the
// dialect's keywords names what follows the keyword; label lines name labels.
#include <cstring>
#include <iterator>
#include <memory>

#include "output/entry.h"
#include "parse/parse.h"
#include "parse/read.h"
#include "util/routines.h"
#include "util/vstring.h"

namespace {

// The kinds of Basic tags; the values index BasicKinds.
enum BasicKind { K_CONST, K_FUNCTION, K_LABEL, K_TYPE, K_VARIABLE, K_ENUM };

// The kind table, indexed by BasicKind.
kindOption BasicKinds[] = {
    {true, 'c', "constant", "constants"},
    {true, 'f', "function", "functions"},
    {true, 'l', "label", "labels"},
    {true, 't', "type", "types"},
    {true, 'v', "variable", "variables"},
    {true, 'g', "enum", "enumerations"},
};

// One keyword of a dialect: the lower-case words that start a line, the kind
// of the name after them and how many words to pass over before the name.
struct KeyWord {
  const char* token;  // null ends a table
  BasicKind kind;
  int skip;
};

const KeyWord blitzbasic_keywords[] = {
    {"const", K_CONST, 0},        {"global", K_VARIABLE, 0},
    {"dim", K_VARIABLE, 0},       {"function", K_FUNCTION, 0},
    {"type", K_TYPE, 0},          {nullptr, K_CONST, 0},
};

const KeyWord purebasic_keywords[] = {
    {"newlist", K_VARIABLE, 0},   {"global", K_VARIABLE, 0},
    {"dim", K_VARIABLE, 0},       {"procedure", K_FUNCTION, 0},
    {"interface", K_TYPE, 0},     {"structure", K_TYPE, 0},
    // The exported and C-convention forms of Procedure.
    {"proceduredll", K_FUNCTION, 0}, {"procedurec", K_FUNCTION, 0},
    {"procedurecdll", K_FUNCTION, 0},
    {nullptr, K_CONST, 0},
};

const KeyWord freebasic_keywords[] = {
    {"const", K_CONST, 0},
    {"dim as", K_VARIABLE, 1},
    {"dim", K_VARIABLE, 0},
    {"common", K_VARIABLE, 0},
    {"function", K_FUNCTION, 0},
    {"sub", K_FUNCTION, 0},
    {"private sub", K_FUNCTION, 0},
    {"public sub", K_FUNCTION, 0},
    {"private function", K_FUNCTION, 0},
    {"public function", K_FUNCTION, 0},
    {"type", K_TYPE, 0},
    {"enum", K_ENUM, 0},
    {nullptr, K_CONST, 0},
};

// White space as the C library classifies it.
inline bool isBasicSpace(unsigned char c) {
  return c == ' ' || (c >= '\t' && c <= '\r');
}

// A character of a word: a letter, a digit or '_'.
inline bool isWordChar(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
         (c >= '0' && c <= '9') || c == '_';
}

// c in lower case (ASCII letters only).
inline char lowerCase(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// The first position at or after cp that is not white space.
const char* skipSpace(const char* cp) {
  while (isBasicSpace(static_cast<unsigned char>(*cp))) ++cp;
  return cp;
}

// Copies into name the text after any white space up to the end of the
// line, white space, '(', ',', '=' or ':' (so Const MAX=10 names MAX, and
// Dim x: x = 1 names x); returns the position after it.
const char* extract_name(const char* pos, vString& name) {
  name.clear();
  pos = skipSpace(pos);
  while (*pos != '\0' && !isBasicSpace(static_cast<unsigned char>(*pos)) &&
         *pos != '(' && *pos != ',' && *pos != '=' && *pos != ':') {
    name.addChar(*pos++);
  }
  return pos;
}

// The position after the whole word word (ignoring case) at cp, or null.
const char* matchWord(const char* cp, const char* word) {
  for (; *word != '\0'; ++word, ++cp) {
    if (lowerCase(*cp) != *word) return nullptr;
  }
  return isWordChar(static_cast<unsigned char>(*cp)) ? nullptr : cp;
}

// Passes over the storage words that may stand between Dim or Common and
// the name (Dim Shared x, Dim Shared As Integer x).
const char* skipStorageWords(const char* cp) {
  const char* p = skipSpace(cp);
  const char* after;
  while ((after = matchWord(p, "shared")) != nullptr ||
         (after = matchWord(p, "static")) != nullptr) {
    cp = after;
    p = skipSpace(cp);
  }
  if ((after = matchWord(p, "as")) != nullptr) {
    // The data type comes before the names.
    vString type;
    cp = extract_name(after, type);
  }
  return cp;
}

// Passes over the words that may stand between Global and the name in
// PureBasic (Global NewList items(), Global Dim grid(10)).
const char* skipGlobalWords(const char* cp) {
  const char* p = skipSpace(cp);
  const char* after;
  while ((after = matchWord(p, "newlist")) != nullptr ||
         (after = matchWord(p, "newmap")) != nullptr ||
         (after = matchWord(p, "dim")) != nullptr) {
    cp = after;
    p = skipSpace(cp);
  }
  return cp;
}

// Tags the name after the dialect keyword that starts text, if one does.
void matchKeyword(const char* text, const KeyWord* table, vString& name) {
  for (const KeyWord* kw = table; kw->token != nullptr; ++kw) {
    const char* cp = matchWord(text, kw->token);
    if (cp == nullptr) continue;
    if (*cp == '.') {
      // A type suffix on the keyword itself (Procedure.l Name()).
      ++cp;
      while (isWordChar(static_cast<unsigned char>(*cp))) ++cp;
    }
    if (std::strcmp(kw->token, "dim") == 0 || std::strcmp(kw->token, "common") == 0)
      cp = skipStorageWords(cp);
    else if (table == purebasic_keywords && std::strcmp(kw->token, "global") == 0)
      cp = skipGlobalWords(cp);
    for (int i = 0; i <= kw->skip; ++i) cp = extract_name(cp, name);
    makeSimpleTag(name, BasicKinds, kw->kind);
    return;
  }
}

// Tags the label of a line whose last non-blank character is a colon when
// what comes before it is one word.
void matchColonLabel(const char* text, vString& name) {
  const char* end = text + std::strlen(text);
  while (end > text && isBasicSpace(static_cast<unsigned char>(end[-1]))) --end;
  if (end == text || end[-1] != ':') return;
  --end;
  while (end > text && isBasicSpace(static_cast<unsigned char>(end[-1]))) --end;
  for (const char* p = text; p < end; ++p) {
    if (!isWordChar(static_cast<unsigned char>(*p))) return;
  }
  name.clear();
  name.ncatS(text, static_cast<size_t>(end - text));
  makeSimpleTag(name, BasicKinds, K_LABEL);
}

// The parser entry: one pass over the current file.
void findBasicTags() {
  const char* extension = fileExtension(File->name.buffer());
  const bool blitz = std::strcmp(extension, "bb") == 0;
  const KeyWord* table = blitz                                   ? blitzbasic_keywords
                         : std::strcmp(extension, "pb") == 0 ? purebasic_keywords
                                                               : freebasic_keywords;
  vString name;
  const char* line;
  while ((line = fileReadLine()) != nullptr) {
    const char* text = skipSpace(line);
    if (*text == '\0') continue;
    matchKeyword(text, table, name);
    if (blitz) {
      if (*text == '.') {
        extract_name(text + 1, name);
        makeSimpleTag(name, BasicKinds, K_LABEL);
      }
    } else {
      matchColonLabel(text, name);
    }
  }
}

}  // namespace

// The definition of the Basic language.
std::unique_ptr<parserDefinition> BasicParser() {
  static const char* const extensions[] = {"bas", "bi", "bb", "pb", nullptr};
  auto def = parserNew("Basic");
  def->kinds = BasicKinds;
  def->kindCount = static_cast<unsigned int>(std::size(BasicKinds));
  def->extensions = extensions;
  def->parser = findBasicTags;
  return def;
}
