// ASP: the functions, subroutines, variables and constants of server pages
// scripted in a Basic dialect. Every line of the page is scanned alike, one
// character at a time, for the declaring words in any case.
#include <cstring>
#include <memory>

#include "output/entry.h"
#include "parse/parse.h"
#include "parse/read.h"
#include "util/vstring.h"

namespace {

// Kinds of ASP tags, indexing AspKinds.
enum aspKind { K_CONST, K_FUNCTION, K_SUB, K_DIM };

// The kinds with their letters and names; options switch `enabled`.
kindOption AspKinds[] = {
    {true, 'c', "constant", "constants"},
    {true, 'f', "function", "functions"},
    {true, 's', "subroutine", "subroutines"},
    {true, 'v', "variable", "variables"},
};

// Default file extensions.
const char* const AspExtensions[] = {"asp", "asa", nullptr};

// The name being collected; emptied after each tag.
thread_local vString Name;

// True for space, tab, line feed, vertical tab, form feed and carriage return.
inline bool isWhite(unsigned char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// True for the characters of a name: letters, digits and '_'.
inline bool isNameChar(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
         c == '_';
}

// True when the text at cp begins with the lower-case word, in any case.
bool beginsWith(const char* cp, const char* word) {
  for (; *word != '\0'; ++cp, ++word) {
    unsigned char c = static_cast<unsigned char>(*cp);
    if (c >= 'A' && c <= 'Z') c = static_cast<unsigned char>(c - 'A' + 'a');
    if (c != static_cast<unsigned char>(*word)) return false;
  }
  return true;
}

// True when a word starts at cp: it begins the line or follows a character
// that cannot be part of a name. "DoSub x" calls DoSub, it declares nothing.
inline bool atWordStart(const char* line, const char* cp) {
  return cp == line || !isNameChar(static_cast<unsigned char>(cp[-1]));
}

// Skips white space.
const char* skipWhite(const char* cp) {
  while (isWhite(static_cast<unsigned char>(*cp))) ++cp;
  return cp;
}

// After a declaring word of length length at cp: when white space follows,
// tags the name after it with kind. Returns where the scan goes on.
const char* declare(const char* cp, size_t length, aspKind kind) {
  cp += length;
  if (!isWhite(static_cast<unsigned char>(*cp))) return cp;
  cp = skipWhite(cp);
  // "ReDim Preserve arr(20)" resizes arr; Preserve is no name.
  if (kind == K_DIM && beginsWith(cp, "preserve") &&
      isWhite(static_cast<unsigned char>(cp[8])))
    cp = skipWhite(cp + 8);
  while (isNameChar(static_cast<unsigned char>(*cp))) Name.addChar(*cp++);
  makeSimpleTag(Name, AspKinds, kind);
  Name.clear();
  return cp;
}

// After "end" or "exit" of length length at cp: null when a function or
// subroutine ends there (the rest of the line is not looked at), otherwise
// where the scan goes on.
const char* closing(const char* cp, size_t length) {
  cp += length;
  if (!isWhite(static_cast<unsigned char>(*cp))) return cp;
  cp = skipWhite(cp);
  if (beginsWith(cp, "function") || beginsWith(cp, "sub")) return nullptr;
  return cp;
}

// Scans one line.
void scanLine(const char* line) {
  const char* cp = line;
  while (cp != nullptr && *cp != '\0') {
    const unsigned char c = static_cast<unsigned char>(*cp);
    if (isWhite(c)) {
      ++cp;
    } else if (c == '"') {
      const char* close = std::strchr(cp + 1, '"');
      cp = close != nullptr ? close + 1 : cp + std::strlen(cp);
    } else if (c == '\'') {
      break;  // a comment to the end of the line
    } else if (!atWordStart(line, cp)) {
      ++cp;
    } else if (beginsWith(cp, "end")) {
      cp = closing(cp, 3);
    } else if (beginsWith(cp, "exit")) {
      cp = closing(cp, 4);
    } else if (beginsWith(cp, "function")) {
      cp = declare(cp, 8, K_FUNCTION);
    } else if (beginsWith(cp, "sub")) {
      cp = declare(cp, 3, K_SUB);
    } else if (beginsWith(cp, "dim")) {
      cp = declare(cp, 3, K_DIM);
    } else if (beginsWith(cp, "redim")) {
      cp = declare(cp, 5, K_DIM);
    } else if (beginsWith(cp, "const")) {
      cp = declare(cp, 5, K_CONST);
    } else {
      ++cp;
    }
  }
}

// The parser entry: one file.
void findAspTags() {
  Name.clear();
  const char* line;
  while ((line = fileReadLine()) != nullptr) scanLine(line);
}

}  // namespace

// The ASP language definition for the registry.
std::unique_ptr<parserDefinition> AspParser() {
  auto def = parserNew("Asp");
  def->kinds = AspKinds;
  def->kindCount = sizeof(AspKinds) / sizeof(AspKinds[0]);
  def->extensions = AspExtensions;
  def->parser = findAspTags;
  return def;
}
