// Lisp: a function tag for each form in column 1 whose operator begins with
// "def" (defun, defvar, defmacro, ...), package-qualified or not.
#include <memory>

#include "output/entry.h"
#include "parse/parse.h"
#include "parse/read.h"
#include "util/vstring.h"

namespace {

// Kinds of Lisp tags, indexing LispKinds.
enum lispKind { K_FUNCTION };

// The kinds with their letters and names; options switch `enabled`.
kindOption LispKinds[] = {
    {true, 'f', "function", "functions"},
};

// Default file extensions.
const char* const LispExtensions[] = {"cl", "clisp", "el", "l", "lisp", "lsp", "ml", nullptr};

// The name being extracted.
thread_local vString Name;

// True for space, tab, line feed, vertical tab, form feed and carriage return.
inline bool isWhite(unsigned char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

inline bool isWhite(char c) { return isWhite(static_cast<unsigned char>(c)); }

// The ASCII lower case of c.
inline char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// True when the three characters after p[0] spell "def" in any case.
bool L_isdef(const char* p) {
  return lower(p[1]) == 'd' && lower(p[2]) == 'e' && lower(p[3]) == 'f';
}

// True when the text at p begins with "(quote" in any case and a blank.
bool isQuoteForm(const char* p) {
  static const char word[] = "(quote";
  for (int i = 0; word[i] != '\0'; ++i)
    if (lower(p[i]) != word[i]) return false;
  return isWhite(p[6]);
}

// Skips to the first blank or the end of the line.
const char* skipWord(const char* p) {
  while (*p != '\0' && !isWhite(*p)) ++p;
  return p;
}

// Skips blanks.
const char* skipWhite(const char* p) {
  while (isWhite(*p)) ++p;
  return p;
}

// Tags the name at p, reading past a quote ('name or (quote name)).
void L_getit(vString& name, const char* p) {
  if (*p == '\'') {
    ++p;
  } else if (isQuoteForm(p)) {
    p = skipWhite(p + 7);
  }
  while (*p != '\0' && *p != '(' && *p != ')' && !isWhite(*p)) name.addChar(*p++);
  makeSimpleTag(name, LispKinds, K_FUNCTION);
  name.clear();
}

// One line that begins with '('.
void parseForm(const char* line) {
  if (L_isdef(line)) {
    L_getit(Name, skipWhite(skipWord(line)));
    return;
  }
  // A package-qualified operator: (cl:defun name ...), (pkg::defmacro name ...).
  const char* p = line + 1;
  while (*p != '\0' && !isWhite(*p) && *p != ':' && *p != '(' && *p != ')') ++p;
  if (*p != ':') return;
  while (*p == ':') ++p;
  // p[-1] is a ':', so L_isdef(p - 1) tests the word at p.
  if (L_isdef(p - 1)) L_getit(Name, skipWhite(skipWord(p)));
}

// The parser entry: one file.
void findLispTags() {
  Name.clear();
  const char* line;
  while ((line = fileReadLine()) != nullptr)
    if (line[0] == '(') parseForm(line);
}

}  // namespace

// The Lisp language definition for the registry.
std::unique_ptr<parserDefinition> LispParser() {
  auto def = parserNew("Lisp");
  def->kinds = LispKinds;
  def->kindCount = sizeof(LispKinds) / sizeof(LispKinds[0]);
  def->extensions = LispExtensions;
  def->parser = findLispTags;
  return def;
}
