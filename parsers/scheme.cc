// Scheme: a function tag for each form in column 1 whose operator begins with
// "def", and a set tag for each (set! name ...) in column 1.
#include <memory>

#include "output/entry.h"
#include "parse/parse.h"
#include "parse/read.h"
#include "util/vstring.h"

namespace {

// Kinds of Scheme tags, indexing SchemeKinds.
enum schemeKind { K_FUNCTION, K_SET };

// The kinds with their letters and names; options switch `enabled`.
kindOption SchemeKinds[] = {
    {true, 'f', "function", "functions"},
    {true, 's', "set", "sets"},
};

// Default file extensions.
const char* const SchemeExtensions[] = {"SCM", "SM", "sch", "scheme", "scm", "sm", nullptr};

// The name being read.
thread_local vString Name;

// True for space, tab, line feed, vertical tab, form feed and carriage return.
inline bool isWhite(char ch) {
  const unsigned char c = static_cast<unsigned char>(ch);
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// The ASCII lower case of c.
inline char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Copies into name the characters from p up to the end, '(', ')' or a blank.
void readIdentifier(vString& name, const char* p) {
  name.clear();
  while (*p != '\0' && *p != '(' && *p != ')' && !isWhite(*p)) name.addChar(*p++);
}

// Skips to the first blank or the end of the line.
const char* skipWord(const char* p) {
  while (*p != '\0' && !isWhite(*p)) ++p;
  return p;
}

// One line of the file.
void parseLine(const char* line) {
  if (line[0] != '(') return;
  const char* p = line + 1;
  if (lower(p[0]) == 'd' && lower(p[1]) == 'e' && lower(p[2]) == 'f') {
    // (define (square x) ...) and (define ((curried a) b) ...) name the
    // first word inside the parentheses.
    p = skipWord(p);
    while (isWhite(*p) || *p == '(') ++p;
    readIdentifier(Name, p);
    makeSimpleTag(Name, SchemeKinds, K_FUNCTION);
  } else if (lower(p[0]) == 's' && lower(p[1]) == 'e' && lower(p[2]) == 't' && p[3] == '!' &&
             isWhite(p[4])) {
    p = skipWord(p);
    while (isWhite(*p)) ++p;
    readIdentifier(Name, p);
    makeSimpleTag(Name, SchemeKinds, K_SET);
  }
}

// The parser entry: one file.
void findSchemeTags() {
  Name.clear();
  const char* line;
  while ((line = fileReadLine()) != nullptr) parseLine(line);
}

}  // namespace

// The Scheme language definition for the registry.
std::unique_ptr<parserDefinition> SchemeParser() {
  auto def = parserNew("Scheme");
  def->kinds = SchemeKinds;
  def->kindCount = sizeof(SchemeKinds) / sizeof(SchemeKinds[0]);
  def->extensions = SchemeExtensions;
  def->parser = findSchemeTags;
  return def;
}
