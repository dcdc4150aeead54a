// Bourne-style shell scripts: function definitions, written either as a
// name followed by an empty pair of parentheses or after the keyword
// "function".
#include <cstring>
#include <memory>

#include "output/entry.h"
#include "parse/parse.h"
#include "parse/read.h"
#include "util/routines.h"
#include "util/vstring.h"

namespace {

// Indexes into ShKinds.
enum shKind { K_FUNCTION };

// The one kind of shell tags.
kindOption ShKinds[] = {
    {true, 'f', "function", "functions"},
};

// Default file-name extensions of shell scripts.
const char* const ShExtensions[] = {"sh", "SH", "bsh", "bash", "ksh", "zsh", nullptr};

// Character classes.
inline bool isSpace(int c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}
// A character of a function name (c is an unsigned byte). Shells accept
// more than letters, digits and underscores: names such as foo-bar,
// lib::init and UTF-8 names are common; quotes, expansions, operators and
// glob characters are never part of one. A dot belongs to the name too
// (deploy.all), but see findShTags for the lines it must not turn into
// definitions.
inline bool isNameChar(int c) {
  if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c >= 0x80)
    return true;
  return c != '\0' && std::strchr("_-:+@,%^~.", c) != nullptr;
}

// The first character at or after cp that is not white space.
const char* skipSpace(const char* cp) {
  while (isSpace(static_cast<unsigned char>(*cp))) ++cp;
  return cp;
}

// Tags one shell script.
void findShTags() {
  vString name;
  // configure scripts carry C test programs whose main() is no shell function
  const bool isConfigure = std::strcmp(baseFilename(File->name.buffer()), "configure") == 0;
  const char* line;
  while ((line = fileReadLine()) != nullptr) {
    if (line[0] == '#') continue;
    const char* cp = skipSpace(line);
    bool functionFound = false;
    if (std::strncmp(cp, "function", 8) == 0 && isSpace(static_cast<unsigned char>(cp[8]))) {
      cp = skipSpace(cp + 8);
      functionFound = true;
    }
    if (!isNameChar(static_cast<unsigned char>(*cp))) continue;
    name.clear();
    while (isNameChar(static_cast<unsigned char>(*cp))) name.addChar(*cp++);

    bool definition = false;
    cp = skipSpace(cp);
    if (*cp == '(') {
      cp = skipSpace(cp + 1);
      if (*cp == ')') definition = !(isConfigure && name == "main" && !functionFound);
      // Without the keyword, a dotted name is a definition only when its
      // body opens on the same line: self.close() in embedded Python or a
      // here-document is a call, deploy.all() { is a function.
      if (definition && !functionFound && std::strchr(name.buffer(), '.') != nullptr) {
        cp = skipSpace(cp + 1);
        definition = *cp == '{' || *cp == '(';
      }
    }
    if (definition || functionFound) makeSimpleTag(name, ShKinds, K_FUNCTION);
  }
}

}  // namespace

std::unique_ptr<parserDefinition> ShParser() {
  auto def = parserNew("Sh");
  def->kinds = ShKinds;
  def->kindCount = sizeof(ShKinds) / sizeof(ShKinds[0]);
  def->extensions = ShExtensions;
  def->parser = findShTags;
  return def;
}
