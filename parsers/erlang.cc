// Erlang: functions, modules, records and macros. Only the start of each line
// is looked at: a letter in column 1 begins a function clause, a '-' in
// column 1 begins a directive.
#include <memory>
#include <string_view>

#include "output/entry.h"
#include "parse/parse.h"
#include "parse/read.h"
#include "util/vstring.h"

namespace {

// Kinds of Erlang tags, indexing ErlangKinds.
enum erlangKind { K_MACRO, K_FUNCTION, K_MODULE, K_RECORD };

// The kinds with their letters and names; options switch `enabled`.
kindOption ErlangKinds[] = {
    {true, 'd', "macro", "macro definitions"},
    {true, 'f', "function", "functions"},
    {true, 'm', "module", "modules"},
    {true, 'r', "record", "record definitions"},
};

// Default file extensions.
const char* const ErlangExtensions[] = {"erl", "ERL", "hrl", "HRL", nullptr};

// Name of the module declared last in the current file; functions belong to it.
thread_local vString Module;
// Scratch strings for the directive word and the identifier being read.
thread_local vString Directive;
thread_local vString Identifier;

// True for characters of a name: letters, digits, '_' and ':'.
inline bool isIdentifierChar(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
         c == '_' || c == ':';
}

// True for the blanks that may stand between a directive and its '(' and
// between the '(' and the name.
inline bool isBlank(unsigned char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Reads the run of name characters at cp into identifier; returns its end.
const char* parseIdentifier(const char* cp, vString& identifier) {
  const char* end = cp;
  while (isIdentifierChar(static_cast<unsigned char>(*end))) ++end;
  identifier.copyS(std::string_view(cp, static_cast<size_t>(end - cp)));
  return end;
}

// Skips blanks.
const char* skipBlanks(const char* cp) {
  while (isBlank(static_cast<unsigned char>(*cp))) ++cp;
  return cp;
}

// Tags the name at cp with kind.
void parseSimpleTag(const char* cp, erlangKind kind) {
  parseIdentifier(cp, Identifier);
  makeSimpleTag(Identifier, ErlangKinds, kind);
}

// A directive: cp stands just after the '-' in column 1.
void parseDirective(const char* cp) {
  cp = parseIdentifier(cp, Directive);
  cp = skipBlanks(cp);
  if (*cp == '(') ++cp;
  // "-module( shop)." names shop too: blanks inside the parenthesis are
  // passed over.
  cp = skipBlanks(cp);
  if (Directive == "record") {
    parseSimpleTag(cp, K_RECORD);
  } else if (Directive == "define") {
    parseSimpleTag(cp, K_MACRO);
  } else if (Directive == "module") {
    parseIdentifier(cp, Identifier);
    makeSimpleTag(Identifier, ErlangKinds, K_MODULE);
    Module.copyS(Identifier.view());
  }
}

// A function clause: the name at the start of the line.
void parseFunction(const char* cp) {
  parseIdentifier(cp, Identifier);
  if (!ErlangKinds[K_FUNCTION].enabled || Identifier.empty()) return;
  tagEntryInfo tag;
  initTagEntry(&tag, Identifier.buffer());
  tag.kindName = ErlangKinds[K_FUNCTION].name;
  tag.kind = static_cast<char>(ErlangKinds[K_FUNCTION].letter);
  if (!Module.empty()) {
    tag.extensionFields.scope[0] = ErlangKinds[K_MODULE].name;
    tag.extensionFields.scope[1] = Module.buffer();
  }
  makeTagEntry(&tag);
}

// The parser entry: one file.
void findErlangTags() {
  Module.clear();
  const char* line;
  while ((line = fileReadLine()) != nullptr) {
    const unsigned char c = static_cast<unsigned char>(line[0]);
    if (c == '-')
      parseDirective(line + 1);
    else if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))
      parseFunction(line);
    // '%' comments, '"' continued strings and indented lines say nothing.
  }
  Module.clear();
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
