// Awk: functions defined with "function name(" in column 1.
#include <cstring>
#include <memory>

#include "output/entry.h"
#include "parse/parse.h"
#include "parse/read.h"
#include "util/vstring.h"

namespace {

// Kinds of Awk tags, indexing AwkKinds.
enum awkKind { K_FUNCTION };

// The kinds with their letters and names; options switch `enabled`.
kindOption AwkKinds[] = {
    {true, 'f', "function", "functions"},
};

// Default file extensions.
const char* const AwkExtensions[] = {"awk", "gawk", "mawk", nullptr};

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

// One line of the file.
void parseLine(const char* line) {
  if (std::strncmp(line, "function", 8) != 0 || !isWhite(line[8])) return;
  const char* cp = line + 8;
  while (isWhite(*cp)) ++cp;
  Name.clear();
  while (isNameChar(*cp)) Name.addChar(*cp++);
  while (isWhite(*cp)) ++cp;
  if (*cp == '(') makeSimpleTag(Name, AwkKinds, K_FUNCTION);
}

// The parser entry: one file.
void findAwkTags() {
  const char* line;
  while ((line = fileReadLine()) != nullptr) parseLine(line);
}

}  // namespace

// The Awk language definition for the registry.
std::unique_ptr<parserDefinition> AwkParser() {
  auto def = parserNew("Awk");
  def->kinds = AwkKinds;
  def->kindCount = sizeof(AwkKinds) / sizeof(AwkKinds[0]);
  def->extensions = AwkExtensions;
  def->parser = findAwkTags;
  return def;
}
