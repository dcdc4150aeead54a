// Verilog: modules, functions, tasks, events, nets, registers, ports and
// constants.
//
// A character scanner that looks only at the first word of each statement
// (a statement begins after a ';' or a newline). When that word is one of
// the declaration keywords, the names declared after it are tagged with the
// keyword's kind.
#include <memory>

#include "output/entry.h"
#include "parse/parse.h"
#include "parse/read.h"
#include "util/keyword.h"
#include "util/vstring.h"

namespace {

// The tag kinds, indexing VerilogKinds; K_UNDEFINED is no keyword at all.
enum verilogKind {
  K_UNDEFINED = -1,
  K_CONSTANT,
  K_EVENT,
  K_FUNCTION,
  K_MODULE,
  K_NET,
  K_PORT,
  K_REGISTER,
  K_TASK,
  K_COUNT
};

// Kinds as they appear in tag files; options switch `enabled`.
kindOption VerilogKinds[] = {
    {true, 'c', "constant", "constants (define, parameter, specparam)"},
    {true, 'e', "event", "events"},
    {true, 'f', "function", "functions"},
    {true, 'm', "module", "modules"},
    {true, 'n', "net", "net data types"},
    {true, 'p', "port", "ports"},
    {true, 'r', "register", "register data types"},
    {true, 't', "task", "tasks"},
};

// One declaration keyword and the kind of the names it declares.
struct keywordAssoc {
  const char* keyword;
  verilogKind kind;
};

// The declaration keywords, registered by initialize.
const keywordAssoc VerilogKeywordTable[] = {
    {"`define", K_CONSTANT},  {"event", K_EVENT},       {"function", K_FUNCTION},
    {"inout", K_PORT},        {"input", K_PORT},        {"integer", K_REGISTER},
    {"module", K_MODULE},     {"output", K_PORT},       {"parameter", K_CONSTANT},
    {"real", K_REGISTER},     {"realtime", K_REGISTER}, {"reg", K_REGISTER},
    {"specparam", K_CONSTANT}, {"supply0", K_NET},      {"supply1", K_NET},
    {"task", K_TASK},         {"time", K_REGISTER},     {"tri0", K_NET},
    {"tri1", K_NET},          {"triand", K_NET},        {"tri", K_NET},
    {"trior", K_NET},         {"trireg", K_NET},        {"wand", K_NET},
    {"wire", K_NET},          {"wor", K_NET},
};

// Words that may stand between a declaration keyword and the first name:
// data types, signing and lifetime (`output reg q`, `input wire signed
// [3:0] a`, `function automatic integer f`).
const char* const Modifiers[] = {
    "supply0", "supply1", "tri",     "tri0",     "tri1",      "triand",    "trior",
    "trireg",  "wand",    "wire",    "wor",      "uwire",     "integer",   "real",
    "realtime", "reg",    "time",    "signed",   "unsigned",  "automatic", "static",
    "vectored", "scalared", "var",
    // The built-in data types of SystemVerilog, found in many .v files.
    "logic", "bit", "byte", "shortint", "int", "longint", "shortreal",
};

// Thrown at end of input; caught by findVerilogTags.
struct eofException {};

langType Lang_verilog = LANG_NONE;  // the language, stored by initialize
thread_local int Ungetc = 0;                     // one pushed-back character, 0 for none
thread_local vString Word;                       // the word being examined
thread_local vString Scratch;                    // a declared name
thread_local unsigned long NameLine = 0;         // the line of the name in Scratch
thread_local long NamePosition = 0;              // the position of that line

// Whether c belongs to a name (letters, digits, '_' and the backquote).
bool isIdentifierCharacter(int c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
         c == '_' || c == '`';
}

// Whether c is white space of any kind.
bool isWhite(int c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Whether word is one of Modifiers.
bool isModifier(const vString& word) {
  for (const char* m : Modifiers)
    if (word == m) return true;
  return false;
}

// Skips a block comment after its "/*"; a space, or EOF when the file ends.
int skipOverCComment() {
  int c = fileGetc();
  while (c != EOF) {
    if (c != '*') {
      c = fileGetc();
    } else {
      c = fileGetc();
      if (c == '/') return ' ';
    }
  }
  return EOF;
}

// The next character: a comment reads as a newline or a space, a string as
// one '@'. The parse ends at end of input.
int vGetc() {
  int c;
  if (Ungetc == 0) {
    c = fileGetc();
  } else {
    c = Ungetc;
    Ungetc = 0;
  }
  if (c == '/') {
    int c2 = fileGetc();
    if (c2 == EOF) throw eofException();
    if (c2 == '/') {
      do {
        c = fileGetc();
      } while (c != '\n' && c != EOF);
    } else if (c2 == '*') {
      c = skipOverCComment();
    } else {
      fileUngetc(c2);
    }
  } else if (c == '"') {
    // A backslash escapes the next character, so "a\"b" is one string.
    int c2;
    do {
      c2 = fileGetc();
      if (c2 == '\\') c2 = fileGetc();
    } while (c2 != '"' && c2 != EOF);
    c = '@';
  }
  if (c == EOF) throw eofException();
  return c;
}

// Pushes one character back for vGetc; a second push replaces the first.
void vUngetc(int c) { Ungetc = c; }

// The first character from c on that is not white space.
int skipWhite(int c) {
  while (isWhite(c)) c = vGetc();
  return c;
}

// Skips to the character that closes a group opened just before; returns
// the character after it.
int skipPastMatch(const char* pair) {
  const int begin = pair[0];
  const int end = pair[1];
  int matchLevel = 1;
  int c;
  do {
    c = vGetc();
    if (c == begin)
      ++matchLevel;
    else if (c == end)
      --matchLevel;
  } while (matchLevel > 0);
  return vGetc();
}

// Reads a word starting with c into name, pushing back the character after
// it; false when c begins no word.
bool readIdentifier(vString& name, int c) {
  name.clear();
  if (isIdentifierCharacter(c)) {
    while (isIdentifierCharacter(c)) {
      name.addChar(c);
      c = vGetc();
    }
    vUngetc(c);
  }
  return !name.empty();
}

// Passes over an initial value after '=': up to the ',' or ';' that ends
// it, or the ')' that closes an enclosing list. Commas inside parentheses,
// brackets and braces belong to the value.
int skipInitialValue() {
  int depth = 0;
  for (;;) {
    int c = vGetc();
    if (c == '(' || c == '[' || c == '{') {
      ++depth;
    } else if (c == ')' || c == ']' || c == '}') {
      if (depth == 0) return c;
      --depth;
    } else if (depth == 0 && (c == ',' || c == ';')) {
      return c;
    }
  }
}

// Passes over the delay after a '#' that is not followed by '(': a number
// or a name, possibly with a fraction or a base (`#5`, `#1.5`, `#d`).
int skipDelayValue(int c) {
  c = skipWhite(c);
  while (isIdentifierCharacter(c) || c == '.' || c == '\'') c = vGetc();
  return c;
}

// Passes over a range and a delay (`[7:0]`, `#3`, `#(1,2)`) starting at c;
// returns the next character that is not white space.
int skipRangeAndDelay(int c) {
  c = skipWhite(c);
  if (c == '[') c = skipPastMatch("[]");
  c = skipWhite(c);
  if (c == '#') {
    c = skipWhite(vGetc());
    if (c == '(')
      c = skipPastMatch("()");
    else
      c = skipDelayValue(c);
  }
  return skipWhite(c);
}

// Passes over the parameter list, range and delay that may follow a
// declaration keyword; returns the next character that is not white space.
int skipDeclarationPrefix(int c) {
  c = skipWhite(c);
  if (c == '(') c = skipPastMatch("()");
  return skipRangeAndDelay(c);
}

// Writes a tag for the declared name in Scratch at the place where it was read.
void makeNameTag(verilogKind kind) {
  if (!VerilogKinds[kind].enabled || Scratch.empty()) return;
  tagEntryInfo e;
  initTagEntry(&e, Scratch.buffer());
  e.lineNumber = NameLine;
  e.filePosition = NamePosition;
  e.kindName = VerilogKinds[kind].name;
  e.kind = static_cast<char>(VerilogKinds[kind].letter);
  makeTagEntry(&e);
}

// With a word just read into Scratch: passes over data type, signing and
// lifetime words and the ranges after them until Scratch holds the declared
// name. In a port declaration a word followed by another word names a type
// (`input TYPE_t in`), and the name is the word after it. On success *after
// is the first character after the name and its array range that is not
// white space; false, with the character that stopped it pushed back, when
// no name follows.
bool finishDeclaredName(verilogKind kind, int* after) {
  for (;;) {
    NameLine = File->source.lineNumber;
    NamePosition = File->filePosition;
    int c = skipWhite(vGetc());
    if (isModifier(Scratch)) {
      c = skipRangeAndDelay(c);
    } else {
      if (c == '[') c = skipWhite(skipPastMatch("[]"));
      if (kind != K_PORT || !isIdentifierCharacter(c)) {
        *after = c;
        return true;
      }
    }
    if (!readIdentifier(Scratch, c)) {
      vUngetc(c);
      return false;
    }
  }
}

// Reads the first name of a declaration starting at c (see finishDeclaredName).
bool readDeclaredName(int c, verilogKind kind, int* after) {
  if (!readIdentifier(Scratch, c)) {
    vUngetc(c);
    return false;
  }
  return finishDeclaredName(kind, after);
}

// Tags the names of a declaration list, starting with the name in Scratch
// and c, the character after it. A declaration keyword after a comma begins
// a new declaration of its own kind (the ports of an ANSI module header, a
// parameter list).
void tagNameList(verilogKind kind, int c) {
  for (;;) {
    makeNameTag(kind);
    if (c == '=') c = skipInitialValue();
    if (c != ',') break;
    c = skipWhite(vGetc());
    if (!readIdentifier(Scratch, c)) break;
    verilogKind next = static_cast<verilogKind>(lookupKeyword(Scratch.buffer(), Lang_verilog));
    if (next != K_UNDEFINED && Scratch[0] != '`') {
      kind = next;
      if (!readDeclaredName(skipDeclarationPrefix(vGetc()), kind, &c)) return;
    } else if (!finishDeclaredName(kind, &c)) {
      return;
    }
  }
  vUngetc(c);
}

// The define directive: the macro name is tagged and the rest of the
// directive, with its continuation lines, is passed over.
void tagDefine() {
  int c = vGetc();
  while (c == ' ' || c == '\t') c = vGetc();
  if (c == '\n') {
    // The directive ends at once: it defines nothing.
    vUngetc(c);
    return;
  }
  if (readIdentifier(Scratch, c)) makeSimpleTag(Scratch, VerilogKinds, K_CONSTANT);
  int previous = 0;
  c = vGetc();
  while (c != '\n' || previous == '\\') {
    if (c != '\r') previous = c;
    c = vGetc();
  }
  vUngetc(c);
}

// The first word of a statement.
void tagNameListIfDeclaration(const vString& word) {
  verilogKind kind = static_cast<verilogKind>(lookupKeyword(word.buffer(), Lang_verilog));
  if (kind == K_UNDEFINED) return;
  if (kind == K_CONSTANT && word[0] == '`') {
    tagDefine();
    return;
  }
  int c = skipDeclarationPrefix(vGetc());
  int after;
  if (readDeclaredName(c, kind, &after)) tagNameList(kind, after);
}

// The entry for one file.
void findVerilogTags() {
  Ungetc = 0;
  bool newStatement = true;
  try {
    for (;;) {
      int c = vGetc();
      if (c == ';' || c == '\n') {
        newStatement = true;
      } else if (c == ' ' || c == '\t') {
        // Blanks before the first word.
      } else {
        if (newStatement && readIdentifier(Word, c)) tagNameListIfDeclaration(Word);
        newStatement = false;
      }
    }
  } catch (const eofException&) {
  }
  Ungetc = 0;
}

// Registers the declaration keywords for the language.
void initialize(langType language) {
  Lang_verilog = language;
  for (const keywordAssoc& k : VerilogKeywordTable) addKeyword(k.keyword, language, k.kind);
}

}  // namespace

// The Verilog language definition.
std::unique_ptr<parserDefinition> VerilogParser() {
  static const char* const extensions[] = {"v", nullptr};
  auto def = parserNew("Verilog");
  def->kinds = VerilogKinds;
  def->kindCount = K_COUNT;
  def->extensions = extensions;
  def->parser = findVerilogTags;
  def->initialize = initialize;
  return def;
}
