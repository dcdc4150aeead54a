// Tcl: procedures, and the classes and methods of [incr Tcl]. A definition
// is recognised by the first word of a line.
#include <cstring>
#include <memory>

#include "output/entry.h"
#include "parse/parse.h"
#include "parse/read.h"
#include "util/vstring.h"

namespace {

// Kinds of Tcl tags, indexing TclKinds.
enum tclKind { K_CLASS, K_METHOD, K_PROCEDURE };

// The kinds with their letters and names; options switch `enabled`.
kindOption TclKinds[] = {
    {true, 'c', "class", "classes"},
    {true, 'm', "method", "methods"},
    {true, 'p', "procedure", "procedures"},
};

// Default file extensions.
const char* const TclExtensions[] = {"tcl", "tk", "wish", "itcl", nullptr};

// The name being tagged.
thread_local vString Name;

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

// True when the word from begin to end is exactly word.
bool isWord(const char* begin, const char* end, const char* word) {
  const size_t n = std::strlen(word);
  return static_cast<size_t>(end - begin) == n && std::strncmp(begin, word, n) == 0;
}

// Tags the word at cp with kind.
void makeTclTag(const char* cp, tclKind kind) {
  Name.clear();
  while (*cp != '\0' && !isWhite(*cp)) Name.addChar(*cp++);
  makeSimpleTag(Name, TclKinds, kind);
}

// One line of the file.
void parseLine(const char* line) {
  const char* cp = skipWhite(line);
  if (*cp == '\0' || *cp == '#') return;
  const char* wordEnd = skipWord(cp);
  if (*wordEnd == '\0') return;  // no argument
  const char* argument = skipWhite(wordEnd);
  if (isWord(cp, wordEnd, "proc")) {
    makeTclTag(argument, K_PROCEDURE);
  } else if (isWord(cp, wordEnd, "class") || isWord(cp, wordEnd, "itcl::class")) {
    makeTclTag(argument, K_CLASS);
  } else if (isWord(cp, wordEnd, "public") || isWord(cp, wordEnd, "protected") ||
             isWord(cp, wordEnd, "private")) {
    const char* argumentEnd = skipWord(argument);
    if (isWord(argument, argumentEnd, "method")) makeTclTag(skipWhite(argumentEnd), K_METHOD);
  }
}

// The parser entry: one file.
void findTclTags() {
  const char* line;
  while ((line = fileReadLine()) != nullptr) parseLine(line);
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
