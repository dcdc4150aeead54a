// Assembler: labels, symbol definitions, macros and structure types in the
// sources of many assemblers. Each line is split into an optional name, an
// operator word and the rest; a small table of operators decides what the
// name is, with fallbacks for data definitions and for labels. Block comments
// opened in column 1 and #define lines are understood too.
#include <iterator>
#include <memory>
#include <string>

#include "output/entry.h"
#include "parse/parse.h"
#include "parse/read.h"
#include "util/keyword.h"
#include "util/vstring.h"

namespace {

// The kinds of assembler tags; the values index AsmKinds.
enum AsmKind { K_NONE = -1, K_DEFINE, K_LABEL, K_MACRO, K_TYPE };

// The kind table, indexed by AsmKind.
kindOption AsmKinds[] = {
    {true, 'd', "define", "defines"},
    {true, 'l', "label", "labels"},
    {true, 'm', "macro", "macros"},
    {true, 't', "type", "types (structs and records)"},
};

// The operators the parser knows; the values index OpKinds.
enum opKeyword {
  OP_UNDEFINED = -1,
  OP_ALIGN,
  OP_COLON_EQUAL,
  OP_END,
  OP_ENDM,
  OP_ENDMACRO,
  OP_ENDP,
  OP_ENDS,
  OP_EQU,
  OP_EQUAL,
  OP_LABEL,
  OP_MACRO,
  OP_PROC,
  OP_RECORD,
  OP_SECTIONS,
  OP_SET,
  OP_STRUCT,
  OP_LAST
};

// An operator's text and its identifier in the keyword table.
struct asmKeyword {
  const char* operatorText;  // lower-case text
  opKeyword keyword;         // its identifier
};

// The operators, in the order they are registered.
const asmKeyword AsmKeywords[] = {
    {"align", OP_ALIGN},   {"endmacro", OP_ENDMACRO}, {"endm", OP_ENDM},
    {"end", OP_END},       {"endp", OP_ENDP},         {"ends", OP_ENDS},
    {"equ", OP_EQU},       {"label", OP_LABEL},       {"macro", OP_MACRO},
    {":=", OP_COLON_EQUAL}, {"=", OP_EQUAL},          {"proc", OP_PROC},
    {"record", OP_RECORD}, {"sections", OP_SECTIONS}, {"set", OP_SET},
    {"struct", OP_STRUCT},
};

// The kind a name receives from the operator after it.
struct opKind {
  opKeyword keyword;  // the operator
  AsmKind kind;       // the kind of the name before it, K_NONE for no tag
};

// Indexed by opKeyword.
const opKind OpKinds[] = {
    {OP_ALIGN, K_NONE},     {OP_COLON_EQUAL, K_DEFINE}, {OP_END, K_NONE},
    {OP_ENDM, K_NONE},      {OP_ENDMACRO, K_NONE},      {OP_ENDP, K_NONE},
    {OP_ENDS, K_NONE},      {OP_EQU, K_DEFINE},         {OP_EQUAL, K_DEFINE},
    {OP_LABEL, K_LABEL},    {OP_MACRO, K_MACRO},        {OP_PROC, K_LABEL},
    {OP_RECORD, K_TYPE},    {OP_SECTIONS, K_NONE},      {OP_SET, K_DEFINE},
    {OP_STRUCT, K_TYPE},
};
static_assert(std::size(OpKinds) == OP_LAST, "one row per operator");
static_assert(std::size(AsmKeywords) == OP_LAST, "one keyword per operator");

// The registry index of the language, for the keyword table.
langType Lang_asm = LANG_NONE;

// White space as the C library classifies it.
inline bool isAsmSpace(unsigned char c) {
  return c == ' ' || (c >= '\t' && c <= '\r');
}

// An ASCII letter.
inline bool isLetter(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// A character of a symbol: a letter, a digit, or one of "_$?".
inline bool isSymbolCharacter(unsigned char c) {
  return isLetter(c) || (c >= '0' && c <= '9') || c == '_' || c == '$' ||
         c == '?';
}

// Reads a symbol that starts with a letter, '_' or '$' into name (empty when
// there is none); returns the position after it.
const char* readSymbol(const char* cp, vString& name) {
  name.clear();
  const unsigned char first = static_cast<unsigned char>(*cp);
  if (isLetter(first) || first == '_' || first == '$') {
    while (isSymbolCharacter(static_cast<unsigned char>(*cp))) name.addChar(*cp++);
  }
  return cp;
}

// The first position at or after cp that is not white space.
const char* skipSpace(const char* cp) {
  while (isAsmSpace(static_cast<unsigned char>(*cp))) ++cp;
  return cp;
}

// The kind given by the operator text (looked up in lower case); found tells
// whether it is a known operator at all.
AsmKind operatorKind(const vString& operatorText, bool* found) {
  thread_local vString lower;
  lower.copyToLower(operatorText);
  const int id = lookupKeyword(lower.buffer(), Lang_asm);
  *found = id != KEYWORD_NONE;
  if (id < 0 || id >= OP_LAST) return K_NONE;
  return OpKinds[id].kind;
}

// True for data-definition directives: DB, DW, DC.B, DCB.W and the like.
bool isDefineOperator(const vString& op) {
  const size_t n = op.length();
  if (n == 0 || (op[0] != 'd' && op[0] != 'D')) return false;
  return n == 2 || (n == 4 && op[2] == '.') || (n == 5 && op[3] == '.');
}

// Registers the operators for the language.
void initialize(langType language) {
  Lang_asm = language;
  for (const asmKeyword& k : AsmKeywords) addKeyword(k.operatorText, language, k.keyword);
}

// The parser entry: one pass over the current file.
void findAsmTags() {
  vString name;
  vString op;
  bool inCComment = false;
  const char* line;
  while ((line = fileReadLine()) != nullptr) {
    const char* cp = line;
    const unsigned char first = static_cast<unsigned char>(line[0]);
    bool labelCandidate = first != '\0' && !isAsmSpace(first);
    const bool commentLine = first == ';' || first == '*' || first == '@';

    if (line[0] == '/' && line[1] == '*') {
      inCComment = true;
      cp += 2;
    }
    if (inCComment) {
      for (; *cp != '\0'; ++cp) {
        if (cp[0] == '*' && cp[1] == '/') {
          inCComment = false;
          cp += 2;
          break;
        }
      }
    }
    if (commentLine || inCComment) continue;

    if (*cp == '#') {
      cp = readSymbol(cp + 1, name);
      if (name == "define") {
        cp = skipSpace(cp);
        name.clear();
        while (isSymbolCharacter(static_cast<unsigned char>(*cp))) name.addChar(*cp++);
        makeSimpleTag(name, AsmKinds, K_DEFINE);
      }
      continue;
    }

    cp = readSymbol(skipSpace(cp), name);
    if (!name.empty() && *cp == ':') {
      labelCandidate = true;
      ++cp;
    }
    if (*cp != '\0' && !isAsmSpace(static_cast<unsigned char>(*cp))) continue;

    cp = skipSpace(cp);
    op.clear();
    while (*cp != '\0' && !isAsmSpace(static_cast<unsigned char>(*cp))) op.addChar(*cp++);
    if (name.empty()) continue;

    bool found = false;
    const AsmKind kind = operatorKind(op, &found);
    if (found) {
      if (kind != K_NONE) makeSimpleTag(name, AsmKinds, kind);
    } else if (isDefineOperator(op)) {
      makeSimpleTag(name, AsmKinds, K_DEFINE);
    } else if (labelCandidate) {
      bool nameIsOperator = false;
      operatorKind(name, &nameIsOperator);
      if (!nameIsOperator) makeSimpleTag(name, AsmKinds, K_LABEL);
    }
  }
}

}  // namespace

// The definition of the assembler language.
std::unique_ptr<parserDefinition> AsmParser() {
  static const char* const extensions[] = {"asm", "ASM", "s", "S", nullptr};
  static const char* const patterns[] = {"*.A51", "*.29[kK]", "*.[68][68][kKsSxX]",
                                         "*.[xX][68][68]", nullptr};
  auto def = parserNew("Asm");
  def->kinds = AsmKinds;
  def->kindCount = static_cast<unsigned int>(std::size(AsmKinds));
  def->extensions = extensions;
  def->patterns = patterns;
  def->initialize = initialize;
  def->parser = findAsmTags;
  return def;
}
