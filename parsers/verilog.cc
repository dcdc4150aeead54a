// Verilog and SystemVerilog: modules, functions, tasks, events, nets,
// registers, ports and constants; in SystemVerilog also packages,
// interfaces, programs, classes and their methods, modports, typedefs,
// enumerators, covergroups and variables of user-defined types, each in the
// scope of the unit that holds it.
//
// A character scanner that looks only at the first word of each statement
// (a statement begins after a ';' or a newline, and in SystemVerilog also
// after begin, end, else and the like). When that word is one of the
// declaration keywords, the names declared after it are tagged with the
// keyword's kind.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "output/entry.h"
#include "parse/parse.h"
#include "parse/read.h"
#include "util/keyword.h"
#include "util/vstring.h"

namespace {

// The tag kinds, indexing VerilogKinds and SystemVerilogKinds; K_UNDEFINED
// is no keyword at all. Verilog has the first eight.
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
  K_VERILOG_COUNT,
  K_CLASS = K_VERILOG_COUNT,
  K_COVERGROUP,
  K_ENUMERATOR,
  K_INTERFACE,
  K_MODPORT,
  K_PACKAGE,
  K_PROGRAM,
  K_TYPEDEF,
  K_COUNT
};

// Verilog's kinds as they appear in tag files; options switch `enabled`.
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

// SystemVerilog's kinds: Verilog's and the units and types it adds.
kindOption SystemVerilogKinds[] = {
    {true, 'c', "constant", "constants (define, parameter, localparam, specparam)"},
    {true, 'e', "event", "events"},
    {true, 'f', "function", "functions"},
    {true, 'm', "module", "modules"},
    {true, 'n', "net", "net data types"},
    {true, 'p', "port", "ports"},
    {true, 'r', "register", "variables"},
    {true, 't', "task", "tasks"},
    {true, 'C', "class", "classes"},
    {true, 'V', "covergroup", "covergroups"},
    {true, 'E', "enumerator", "enumerators"},
    {true, 'I', "interface", "interfaces"},
    {true, 'M', "modport", "modports"},
    {true, 'K', "package", "packages"},
    {true, 'P', "program", "programs"},
    {true, 'T', "typedef", "type definitions"},
};

// Keyword values beyond the kinds: words that steer the scan.
enum verilogWord : int {
  W_TYPEDEF = 32,  // typedef
  W_ENUM,          // enum
  W_QUALIFIER,     // virtual, static, local, rand, ...: another word follows
  W_PROTOTYPE,     // extern, pure: a routine without a body follows
  W_IMPORT,        // import: a package or a foreign routine
  W_BLOCK,         // begin, end, else, fork, ...: a statement may follow
  W_STATEMENT,     // a word that never names a type (assign, if, return, ...)
  W_END = 64,      // W_END + kind: the word that closes a unit of that kind
};

// One keyword and its value (a kind or a verilogWord).
struct keywordAssoc {
  const char* keyword;
  int value;
};

// The declaration keywords of both languages.
const keywordAssoc VerilogKeywordTable[] = {
    {"`define", K_CONSTANT},  {"event", K_EVENT},       {"function", K_FUNCTION},
    {"inout", K_PORT},        {"input", K_PORT},        {"integer", K_REGISTER},
    {"module", K_MODULE},     {"output", K_PORT},       {"parameter", K_CONSTANT},
    {"localparam", K_CONSTANT}, {"real", K_REGISTER},   {"realtime", K_REGISTER},
    {"reg", K_REGISTER},      {"specparam", K_CONSTANT}, {"supply0", K_NET},
    {"supply1", K_NET},       {"task", K_TASK},         {"time", K_REGISTER},
    {"tri0", K_NET},          {"tri1", K_NET},          {"triand", K_NET},
    {"tri", K_NET},           {"trior", K_NET},         {"trireg", K_NET},
    {"wand", K_NET},          {"wire", K_NET},          {"wor", K_NET},
    {"uwire", K_NET},         {"genvar", K_REGISTER},
    // SystemVerilog's built-in types, found in many .v files too.
    {"logic", K_REGISTER},    {"bit", K_REGISTER},      {"byte", K_REGISTER},
    {"shortint", K_REGISTER}, {"int", K_REGISTER},      {"longint", K_REGISTER},
    {"shortreal", K_REGISTER},
};

// The words only SystemVerilog knows.
const keywordAssoc SystemVerilogKeywordTable[] = {
    {"string", K_REGISTER},
    {"chandle", K_REGISTER},
    {"var", K_REGISTER},
    {"ref", K_PORT},
    {"class", K_CLASS},
    {"covergroup", K_COVERGROUP},
    {"interface", K_INTERFACE},
    {"modport", K_MODPORT},
    {"package", K_PACKAGE},
    {"program", K_PROGRAM},
    {"macromodule", K_MODULE},
    {"typedef", W_TYPEDEF},
    {"enum", W_ENUM},
    {"virtual", W_QUALIFIER},
    {"static", W_QUALIFIER},
    {"automatic", W_QUALIFIER},
    {"protected", W_QUALIFIER},
    {"local", W_QUALIFIER},
    {"rand", W_QUALIFIER},
    {"randc", W_QUALIFIER},
    {"const", W_QUALIFIER},
    {"extern", W_PROTOTYPE},
    {"pure", W_PROTOTYPE},
    {"import", W_IMPORT},
    {"export", W_STATEMENT},
    {"endmodule", W_END + int{K_MODULE}},
    {"endinterface", W_END + int{K_INTERFACE}},
    {"endpackage", W_END + int{K_PACKAGE}},
    {"endprogram", W_END + int{K_PROGRAM}},
    {"endclass", W_END + int{K_CLASS}},
    {"endfunction", W_END + int{K_FUNCTION}},
    {"endtask", W_END + int{K_TASK}},
    {"endgroup", W_END + int{K_COVERGROUP}},
};

// Words after which a statement begins, and words that never name a type.
constexpr std::string_view BlockWords[] = {"begin", "end", "else", "fork", "join", "join_any",
                                  "join_none", "do", "generate", "endgenerate", "endcase",
                                  "initial", "final", "always", "always_comb",
                                  "always_latch", "forever", "default"};
constexpr std::string_view StatementWords[] = {
    "assign", "always_ff", "if", "case", "casex", "casez", "unique", "unique0",
    "priority", "for", "foreach", "while", "repeat", "return", "break", "continue",
    "wait", "disable", "force", "release", "deassign", "defparam", "assert", "assume",
    "cover", "restrict", "expect", "bind", "alias", "constraint", "solve", "specify",
    "endspecify", "primitive", "endprimitive", "table", "endtable", "clocking",
    "endclocking", "property", "endproperty", "sequence", "endsequence", "checker",
    "endchecker", "config", "endconfig", "coverpoint", "cross", "bins", "illegal_bins",
    "ignore_bins", "wildcard", "option", "type_option", "super", "this", "null", "void",
    "new", "struct", "union", "tagged", "with", "inside", "dist", "randomize", "std",
    "timeunit", "timeprecision", "let", "nettype", "interconnect", "global",
    "randcase", "randsequence", "matches", "within", "iff", "implies", "not", "or",
    "and", "posedge", "negedge", "edge", "pullup", "pulldown", "buf", "not", "and",
    "nand", "or", "nor", "xor", "xnor", "bufif0", "bufif1", "notif0", "notif1",
    "cmos", "nmos", "pmos", "rcmos", "rnmos", "rpmos", "tran", "tranif0", "tranif1",
    "rtran", "rtranif0", "rtranif1"};

// Words that may stand between a declaration keyword and the first name:
// data types, signing and lifetime (`output reg q`, `input wire signed
// [3:0] a`, `function automatic integer f`, `parameter type T`).
constexpr std::string_view Modifiers[] = {
    "supply0", "supply1", "tri",     "tri0",     "tri1",      "triand",    "trior",
    "trireg",  "wand",    "wire",    "wor",      "uwire",     "integer",   "real",
    "realtime", "reg",    "time",    "signed",   "unsigned",  "automatic", "static",
    "vectored", "scalared", "var",
    // The built-in data types of SystemVerilog, found in many .v files.
    "logic", "bit", "byte", "shortint", "int", "longint", "shortreal", "string",
    "chandle", "type", "const",
};

// Thrown at end of input; caught by the entry.
struct eofException {};

// A unit the scan is inside of (SystemVerilog only): its kind and name.
struct verilogScope {
  verilogKind kind;
  std::string name;  // qualified with the names of the units around it
};

// Deepest nesting of units kept, and the longest qualified name: deeper
// units are not entered, longer names are cut, so that hostile nesting
// costs neither quadratic time nor memory.
constexpr size_t kMaxScopes = 256;
constexpr size_t kMaxScopeName = 1024;

langType Lang_verilog = LANG_NONE;        // Verilog, stored by initialize
langType Lang_systemverilog = LANG_NONE;  // SystemVerilog, stored by its initialize

// The working state of the file being parsed, one per thread.
thread_local langType Language = LANG_NONE;        // the language of the file
thread_local bool Sv = false;                      // the file is SystemVerilog
thread_local int Ungetc = 0;                       // one pushed-back character, 0 for none
thread_local vString Word;                         // the word being examined
thread_local vString Scratch;                      // a declared name
thread_local unsigned long NameLine = 0;           // the line of the name in Scratch
thread_local long NamePosition = 0;                // the position of that line
thread_local std::vector<verilogScope>* Scopes = nullptr;  // the units around the scan
thread_local const char* ClassQualifier = nullptr;  // Cls of `function Cls::name`

// Whether c begins or continues a name (letters, digits, '_' and the
// backquote); '$' may continue one.
bool isIdentifierCharacter(int c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
         c == '_' || c == '`';
}

// Whether c is white space of any kind.
bool isWhite(int c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Whether word is one of the words of list.
template <size_t N>
bool isOneOf(const vString& word, const std::string_view (&list)[N]) {
  const std::string_view text = word.view();
  for (std::string_view w : list)
    if (text == w) return true;
  return false;
}

// Whether word is one of Modifiers.
bool isModifier(const vString& word) { return isOneOf(word, Modifiers); }

// The keyword value of word in the file's language, or K_UNDEFINED.
int lookupWord(const vString& word) {
  const int value = lookupKeyword(word.buffer(), Language);
  if (value != KEYWORD_NONE) return value;
  if (Sv && Language != Lang_verilog) {
    // SystemVerilog shares Verilog's declaration keywords.
    const int shared = lookupKeyword(word.buffer(), Lang_verilog);
    if (shared != KEYWORD_NONE) return shared;
  }
  return K_UNDEFINED;
}

// Whether value is a kind of the names a declaration list holds:
// constants, events, nets, ports and registers.
bool isListKind(int value) {
  return value == K_CONSTANT || value == K_EVENT || value == K_NET || value == K_PORT ||
         value == K_REGISTER;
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
    for (;;) {
      int c2 = fileGetc();
      if (c2 == '\\') c2 = fileGetc() == EOF ? EOF : 0;
      if (c2 == '"' || c2 == EOF) break;
    }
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

// The first character from c on that is no blank (a line end stops it).
int skipBlanks(int c) {
  while (c == ' ' || c == '\t') c = vGetc();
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
// it; false when c begins no word. An escaped name (\$lut, \bus[0] ) runs
// to the next white space and is kept without its backslash.
bool readIdentifier(vString& name, int c) {
  name.clear();
  if (c == '\\') {
    // Read as it stands: quotes and slashes are part of such a name.
    if (Ungetc != 0) {
      c = Ungetc;
      Ungetc = 0;
    } else {
      c = fileGetc();
    }
    while (c != EOF && !isWhite(c)) {
      name.addChar(c);
      c = fileGetc();
    }
    if (c == EOF) throw eofException();
    vUngetc(c);
  } else if (isIdentifierCharacter(c)) {
    while (isIdentifierCharacter(c) || c == '$') {
      name.addChar(c);
      c = vGetc();
    }
    vUngetc(c);
  }
  return !name.empty();
}

// At c == '(': passes over attribute instances such as (* keep *) and
// returns the first character after them that is not white space; a '('
// that opens no attribute is returned as it is.
int skipAttributes(int c) {
  while (c == '(') {
    const int next = vGetc();
    if (next != '*') {
      vUngetc(next);
      return c;
    }
    int previous = 0;
    c = vGetc();
    while (!(previous == '*' && c == ')')) {
      previous = c;
      c = vGetc();
    }
    c = skipWhite(vGetc());
  }
  return c;
}

// Whether c may begin a name.
bool beginsName(int c) { return isIdentifierCharacter(c) || c == '\\'; }

// Passes over an initial value after '=': up to the ',' or ';' that ends
// it, or the ')' or '}' that closes an enclosing list. Commas inside
// parentheses, brackets and braces belong to the value.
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
  while (c == '[') c = skipWhite(skipPastMatch("[]"));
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

// The kind table of the file's language.
const kindOption* kindTable() { return Sv ? SystemVerilogKinds : VerilogKinds; }

// Writes a tag for name at line and position, in the innermost unit (or in
// the class ClassQualifier names).
void makeTagAt(const vString& name, verilogKind kind, unsigned long line, long position) {
  if (!Sv && kind >= K_VERILOG_COUNT) return;
  const kindOption& k = kindTable()[kind];
  if (!k.enabled || name.empty()) return;
  tagEntryInfo e;
  initTagEntry(&e, name.buffer());
  e.lineNumber = line;
  e.filePosition = position;
  e.kindName = k.name;
  e.kind = static_cast<char>(k.letter);
  if (Sv && ClassQualifier != nullptr) {
    e.extensionFields.scope[0] = SystemVerilogKinds[K_CLASS].name;
    e.extensionFields.scope[1] = ClassQualifier;
  } else if (Sv && Scopes != nullptr && !Scopes->empty()) {
    e.extensionFields.scope[0] = SystemVerilogKinds[Scopes->back().kind].name;
    e.extensionFields.scope[1] = Scopes->back().name.c_str();
  }
  makeTagEntry(&e);
}

// Writes a tag for the declared name in Scratch at the place where it was read.
void makeNameTag(verilogKind kind) { makeTagAt(Scratch, kind, NameLine, NamePosition); }

// Notes the place of a name just read.
void markName() {
  NameLine = File->source.lineNumber;
  NamePosition = File->filePosition;
}

// Enters a unit of kind called name (SystemVerilog only).
void pushScope(verilogKind kind, const vString& name) {
  if (!Sv || Scopes == nullptr || Scopes->size() >= kMaxScopes) return;
  std::string full;
  if (ClassQualifier != nullptr) {
    full = ClassQualifier;
    full += "::";
  } else if (!Scopes->empty()) {
    full = Scopes->back().name + "::";
  }
  full += name.buffer();
  if (full.size() > kMaxScopeName) full.resize(kMaxScopeName);
  Scopes->push_back({kind, std::move(full)});
}

// Leaves the innermost unit of kind and the units inside it; an end word
// without its unit changes nothing.
void popScope(verilogKind kind) {
  if (Scopes == nullptr) return;
  for (size_t i = Scopes->size(); i > 0; --i) {
    if ((*Scopes)[i - 1].kind == kind) {
      Scopes->resize(i - 1);
      return;
    }
  }
}

// With a word just read into Scratch: passes over data type, signing and
// lifetime words and the ranges after them until Scratch holds the declared
// name. In a port declaration a word followed by another word names a type
// (`input TYPE_t in`, `bus_if.host bus`), and the name is the word after
// it. On success *after is the first character after the name and its
// array range that is not white space; false, with the character that
// stopped it pushed back, when no name follows.
bool finishDeclaredName(verilogKind kind, int* after) {
  for (;;) {
    markName();
    int c = skipWhite(vGetc());
    if (isModifier(Scratch)) {
      c = skipRangeAndDelay(c);
    } else {
      while (c == '[') c = skipWhite(skipPastMatch("[]"));
      if (Sv && c == ':') {
        // pkg::type_t name
        c = vGetc();
        if (c != ':') {
          vUngetc(c);
          *after = ':';
          return true;
        }
        c = skipWhite(vGetc());
      } else if (Sv && kind == K_PORT && c == '.') {
        // interface.modport name: the modport is part of the type
        c = skipWhite(vGetc());
        if (readIdentifier(Scratch, c)) c = skipWhite(vGetc());
      } else if (Sv && c == '#') {
        // type #(parameters) name
        c = skipWhite(vGetc());
        if (c == '(') c = skipWhite(skipPastMatch("()"));
      } else if ((!Sv && kind != K_PORT) || !beginsName(c)) {
        // In SystemVerilog any declaration may name a type first
        // (localparam state_t S = IDLE).
        *after = c;
        return true;
      }
      while (c == '[') c = skipWhite(skipPastMatch("[]"));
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
// parameter list); in a list of ports or parameters (listKind) every
// declaration but a parameter is of the list's kind.
void tagNameList(verilogKind kind, int c, verilogKind listKind = K_UNDEFINED) {
  for (;;) {
    makeNameTag(kind);
    if (c == '=') c = skipInitialValue();
    if (c != ',') break;
    c = skipAttributes(skipWhite(vGetc()));
    if (!readIdentifier(Scratch, c)) break;
    const int next = lookupWord(Scratch);
    if (isListKind(next) && Scratch[0] != '`' && !isModifier(Scratch)) {
      kind = static_cast<verilogKind>(next);
      if (listKind != K_UNDEFINED && kind != K_CONSTANT) kind = listKind;
      if (!readDeclaredName(skipDeclarationPrefix(vGetc()), kind, &c)) return;
    } else if (!finishDeclaredName(kind, &c)) {
      return;
    }
  }
  vUngetc(c);
}

// At a port list or parameter list, after its '(': tags its declarations,
// if it holds any (`(input clk, output q)`, `#(parameter W = 8)`, in
// SystemVerilog also `(byte_t data, bus_if.host bus)`, `#(int W = 8, type
// T = int)`); a list of bare names or values (`(a, b)`, `#(8)`) declares
// nothing here. Returns the character after the closing ')'.
int parseHeaderList(bool parameters) {
  const verilogKind listKind = parameters ? K_CONSTANT : K_PORT;
  int c = skipAttributes(skipWhite(vGetc()));
  if (c == ')') return vGetc();
  if (!readIdentifier(Scratch, c)) {
    vUngetc(c);
    return skipPastMatch("()");
  }
  const int value = lookupWord(Scratch);
  int after;
  bool named = false;
  if (Scratch[0] == '`') {
    // a macro: nothing known is declared
  } else if (isListKind(value) && !isModifier(Scratch)) {
    // input, output, parameter, ...
    named = readDeclaredName(skipDeclarationPrefix(vGetc()), listKind, &after);
  } else if (isModifier(Scratch)) {
    // int W, type T, logic clk: the modifier stands for the keyword
    named = finishDeclaredName(listKind, &after);
  } else if (Sv) {
    // A user-defined type before the name: byte_t data, bus_if.host bus.
    const int d = skipWhite(vGetc());
    vUngetc(d);
    if (beginsName(d) || d == '.' || d == ':' || d == '#' || d == '[')
      named = finishDeclaredName(listKind, &after);
  }
  if (!named) return skipPastMatch("()");
  tagNameList(listKind, after, listKind);
  c = vGetc();
  return c == ')' ? vGetc() : skipPastMatch("()");
}

// After the name of a module, interface or program: its imports,
// parameter list and port list, when they stand in the header.
void parseUnitHeader(int c) {
  c = skipWhite(c);
  for (;;) {
    if (c == '#') {
      c = skipWhite(vGetc());
      if (c != '(') break;
      c = skipWhite(parseHeaderList(true));
    } else if (c == '(') {
      c = skipWhite(parseHeaderList(false));
      break;
    } else if (Sv && readIdentifier(Word, c) && Word == "import") {
      // module m import pkg::*; #(...) (...)
      while (c != ';') c = vGetc();
      c = skipWhite(vGetc());
    } else {
      break;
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
  if (readIdentifier(Scratch, c)) {
    const vString name = Scratch;
    const unsigned long line = File->source.lineNumber;
    const long position = File->filePosition;
    makeTagAt(name, K_CONSTANT, line, position);
  }
  int previous = 0;
  c = vGetc();
  while (c != '\n' || previous == '\\') {
    if (c != '\r') previous = c;
    c = vGetc();
  }
  vUngetc(c);
}

// A function or task header after its keyword: the name is the last word
// before the argument list or the ';' (`function automatic logic [2:0] f(`,
// `function void Cls::print();`, `task run;`). Tags it and, for a routine
// with a body, enters it. Ports declared in the argument list are tagged.
void parseRoutine(verilogKind kind, bool prototype) {
  vString qualifier;
  vString name;
  unsigned long line = 0;
  long position = 0;
  int c = skipWhite(vGetc());
  for (;;) {
    if (c == '[') {
      c = skipWhite(skipPastMatch("[]"));
    } else if (c == '#') {
      c = skipWhite(vGetc());
      if (c == '(') c = skipWhite(skipPastMatch("()"));
    } else if (c == ':') {
      c = vGetc();
      if (c != ':') break;
      qualifier = name;  // Cls::name or pkg::type
      c = skipWhite(vGetc());
    } else if (readIdentifier(Word, c)) {
      name = Word;
      line = File->source.lineNumber;
      position = File->filePosition;
      c = skipWhite(vGetc());
    } else {
      break;
    }
  }
  if (name.empty()) {
    vUngetc(c);
    return;
  }
  const std::string cls = qualifier.buffer();
  if (!qualifier.empty()) ClassQualifier = cls.c_str();
  makeTagAt(name, kind, line, position);
  if (!prototype) pushScope(kind, name);
  ClassQualifier = nullptr;
  if (c == '(')
    c = parseHeaderList(false);
  vUngetc(c);
}

// The members of an enumeration after its '{': each name is an
// enumerator (`IDLE, RUN = 2, S[4]`). Returns the character after '}'.
int parseEnumerators() {
  for (;;) {
    int c = skipWhite(vGetc());
    if (c == '}') return vGetc();
    if (!readIdentifier(Scratch, c)) return skipPastMatch("{}");
    markName();
    makeNameTag(K_ENUMERATOR);
    c = skipWhite(vGetc());
    while (c == '[') c = skipWhite(skipPastMatch("[]"));
    if (c == '=') c = skipInitialValue();
    if (c == '}') return vGetc();
    if (c != ',') return skipPastMatch("{}");
  }
}

// After `enum`: the base type, the enumerators in braces; returns the
// character after the closing brace, or the one that stopped the scan.
int parseEnumBody() {
  int c = skipWhite(vGetc());
  while (c != '{' && c != ';') {
    if (c == '[')
      c = skipPastMatch("[]");
    else
      c = vGetc();
  }
  if (c != '{') return c;
  return skipWhite(parseEnumerators());
}

// After `typedef`: the type being named and its name, the last word before
// the ';' (`typedef enum logic [1:0] {A, B} state_t;`, `typedef struct
// packed {...} pkt_t;`, `typedef logic [7:0] byte_t;`). A forward
// declaration (`typedef class C;`) names no new type.
void parseTypedef() {
  int c = skipWhite(vGetc());
  if (readIdentifier(Word, c)) {
    if (Word == "class" || Word == "interface") {
      while (vGetc() != ';') {
      }
      return;
    }
    c = Word == "enum" ? parseEnumBody() : skipWhite(vGetc());
  }
  vString name;
  unsigned long line = 0;
  long position = 0;
  while (c != ';') {
    if (c == '{') {
      c = skipPastMatch("{}");
    } else if (c == '[') {
      c = skipPastMatch("[]");
    } else if (c == '(') {
      c = skipPastMatch("()");
    } else if (readIdentifier(Word, c)) {
      name = Word;
      line = File->source.lineNumber;
      position = File->filePosition;
      c = vGetc();
    } else {
      c = vGetc();
    }
  }
  makeTagAt(name, K_TYPEDEF, line, position);
}

// A unit that has a name and a body up to its end word: module,
// interface, program, package, class, covergroup.
void parseUnit(verilogKind kind) {
  int c = skipWhite(vGetc());
  if (!readIdentifier(Word, c)) {
    vUngetc(c);
    return;
  }
  // Lifetime words (module automatic m) and `interface class`.
  while (Word == "automatic" || Word == "static" || (Sv && Word == "class")) {
    if (Word == "class") kind = K_CLASS;
    c = skipWhite(vGetc());
    if (!readIdentifier(Word, c)) {
      vUngetc(c);
      return;
    }
  }
  const vString name = Word;
  markName();
  makeTagAt(name, kind, NameLine, NamePosition);
  pushScope(kind, name);
  if (kind == K_MODULE || kind == K_INTERFACE || kind == K_PROGRAM) parseUnitHeader(vGetc());
}

// `modport a (...), b (...);`: the modport names.
void parseModports() {
  for (;;) {
    int c = skipWhite(vGetc());
    if (!readIdentifier(Scratch, c)) {
      vUngetc(c);
      return;
    }
    markName();
    makeNameTag(K_MODPORT);
    c = skipWhite(vGetc());
    if (c == '(') c = skipWhite(skipPastMatch("()"));
    if (c != ',') {
      vUngetc(c);
      return;
    }
  }
}

// A statement that begins with a word that is no keyword: in SystemVerilog
// a declaration of variables of a user-defined type (`state_t s, t;`,
// `pkg::item_t x;`, `mailbox #(T) mb;`); an instance (`sub u (...)`) or
// anything else declares nothing.
void parseUserTypeDeclaration() {
  int c = skipBlanks(vGetc());
  if (c == ':') {
    c = vGetc();
    if (c != ':') {
      vUngetc(c);
      return;
    }
    c = skipBlanks(vGetc());
    if (!readIdentifier(Word, c)) {
      vUngetc(c);
      return;
    }
    c = skipBlanks(vGetc());
  }
  if (c == '#') {
    c = skipBlanks(vGetc());
    if (c != '(') {
      vUngetc(c);
      return;
    }
    c = skipBlanks(skipPastMatch("()"));
  }
  while (c == '[') c = skipBlanks(skipPastMatch("[]"));
  if (!readIdentifier(Scratch, c)) {
    vUngetc(c);
    return;
  }
  if (lookupWord(Scratch) != K_UNDEFINED) return;
  markName();
  c = skipBlanks(vGetc());
  while (c == '[') c = skipBlanks(skipPastMatch("[]"));
  if (c == ';' || c == ',' || c == '=') {
    tagNameList(K_REGISTER, c);
  } else {
    vUngetc(c);
  }
}

// The first word of a statement; true when a new statement follows it at
// once (begin, end, else, ...).
bool examineStatement(vString& word) {
  bool prototype = false;
  int value = lookupWord(word);
  // Qualifiers stand before the word that matters.
  while (value == W_QUALIFIER || value == W_PROTOTYPE) {
    if (value == W_PROTOTYPE) prototype = true;
    int c = skipWhite(vGetc());
    if (!readIdentifier(word, c)) {
      vUngetc(c);
      return false;
    }
    value = lookupWord(word);
    if (value == K_UNDEFINED) {
      if (Sv) parseUserTypeDeclaration();
      return false;
    }
  }
  if (value >= W_END) {
    popScope(static_cast<verilogKind>(value - W_END));
    return true;
  }
  switch (value) {
    case K_UNDEFINED:
      if (!Sv) return false;
      if (isOneOf(word, BlockWords)) return true;
      if (!isOneOf(word, StatementWords)) parseUserTypeDeclaration();
      return false;
    case W_TYPEDEF: parseTypedef(); return false;
    case W_ENUM: {
      int c = parseEnumBody();
      int after;
      if (readDeclaredName(c, K_REGISTER, &after)) tagNameList(K_REGISTER, after);
      return false;
    }
    case W_IMPORT: {
      // import "DPI-C" function void f(); declares a routine; import pkg::*
      // declares nothing.
      int c = skipWhite(vGetc());
      if (c != '@') {
        vUngetc(c);
        return false;
      }
      c = skipWhite(vGetc());
      while (readIdentifier(word, c)) {
        const int v = lookupWord(word);
        if (v == K_FUNCTION || v == K_TASK) {
          parseRoutine(static_cast<verilogKind>(v), true);
          return false;
        }
        c = skipWhite(vGetc());
      }
      vUngetc(c);
      return false;
    }
    case W_STATEMENT: return false;
    default: break;
  }
  const verilogKind kind = static_cast<verilogKind>(value);
  if (kind == K_CONSTANT && word[0] == '`') {
    tagDefine();
    return false;
  }
  switch (kind) {
    case K_FUNCTION:
    case K_TASK: parseRoutine(kind, prototype); return false;
    case K_MODULE:
    case K_INTERFACE:
    case K_PROGRAM:
    case K_PACKAGE:
    case K_CLASS:
    case K_COVERGROUP: parseUnit(kind); return false;
    case K_MODPORT: parseModports(); return false;
    default: break;
  }
  int c = skipDeclarationPrefix(vGetc());
  int after;
  if (readDeclaredName(c, kind, &after)) tagNameList(kind, after);
  return false;
}

// The entry for one file of language sv.
void findTags(bool sv) {
  std::vector<verilogScope> scopes;
  Sv = sv;
  Language = sv ? Lang_systemverilog : Lang_verilog;
  Scopes = &scopes;
  ClassQualifier = nullptr;
  Ungetc = 0;
  bool newStatement = true;
  try {
    for (;;) {
      int c = vGetc();
      if (c == ';' || c == '\n') {
        newStatement = true;
      } else if (c == ' ' || c == '\t') {
        // Blanks before the first word.
      } else if (newStatement && c == '(') {
        // Attributes before the first word: (* keep *) wire w;
        c = skipAttributes(c);
        if (c == '(' || !readIdentifier(Word, c))
          newStatement = c == ';' || c == '\n';
        else
          newStatement = examineStatement(Word);
      } else if (newStatement && readIdentifier(Word, c)) {
        newStatement = examineStatement(Word);
      } else {
        newStatement = false;
      }
    }
  } catch (const eofException&) {
  }
  Ungetc = 0;
  Scopes = nullptr;
  ClassQualifier = nullptr;
}

// Parser entries.
void findVerilogTags() { findTags(false); }
void findSystemVerilogTags() { findTags(true); }

// Registers the declaration keywords of Verilog.
void initialize(langType language) {
  Lang_verilog = language;
  for (const keywordAssoc& k : VerilogKeywordTable) addKeyword(k.keyword, language, k.value);
}

// Registers the words SystemVerilog adds.
void initializeSystemVerilog(langType language) {
  Lang_systemverilog = language;
  for (const keywordAssoc& k : SystemVerilogKeywordTable) addKeyword(k.keyword, language, k.value);
}

}  // namespace

// The Verilog language definition.
std::unique_ptr<parserDefinition> VerilogParser() {
  static const char* const extensions[] = {"v", nullptr};
  auto def = parserNew("Verilog");
  def->kinds = VerilogKinds;
  def->kindCount = K_VERILOG_COUNT;
  def->extensions = extensions;
  def->parser = findVerilogTags;
  def->initialize = initialize;
  return def;
}

// The SystemVerilog language definition.
std::unique_ptr<parserDefinition> SystemVerilogParser() {
  static const char* const extensions[] = {"sv", "svh", nullptr};
  auto def = parserNew("SystemVerilog");
  def->kinds = SystemVerilogKinds;
  def->kindCount = K_COUNT;
  def->extensions = extensions;
  def->parser = findSystemVerilogTags;
  def->initialize = initializeSystemVerilog;
  return def;
}
