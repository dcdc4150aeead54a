// Fortran: program units, derived types and their components, common
// blocks, namelists, entry points, interfaces, variables and statement
// labels, in fixed or free source form. Every file is first read as fixed
// form; a file that breaks a fixed-form rule is read again as free form.
#include <cassert>
#include <cstring>
#include <memory>
#include <vector>

#include "main/options.h"
#include "output/entry.h"
#include "parse/parse.h"
#include "parse/read.h"
#include "util/keyword.h"
#include "util/routines.h"
#include "util/vstring.h"

namespace {

// Kinds of tag, indexing FortranKinds.
enum tagType {
  TAG_UNDEFINED = -1,
  TAG_BLOCK_DATA,
  TAG_COMMON_BLOCK,
  TAG_ENTRY_POINT,
  TAG_FUNCTION,
  TAG_INTERFACE,
  TAG_COMPONENT,
  TAG_LABEL,
  TAG_LOCAL,
  TAG_MODULE,
  TAG_NAMELIST,
  TAG_PROGRAM,
  TAG_SUBROUTINE,
  TAG_DERIVED_TYPE,
  TAG_VARIABLE,
  TAG_COUNT
};

// The language's kinds, switched by --fortran-kinds.
kindOption FortranKinds[TAG_COUNT] = {
    {true, 'b', "block data", "block data"},
    {true, 'c', "common", "common blocks"},
    {true, 'e', "entry", "entry points"},
    {true, 'f', "function", "functions"},
    {false, 'i', "interface", "interface contents, generic names, and operators"},
    {true, 'k', "component", "type and structure components"},
    {true, 'l', "label", "labels"},
    {false, 'L', "local", "local, common block, and namelist variables"},
    {true, 'm', "module", "modules"},
    {true, 'n', "namelist", "namelists"},
    {true, 'p', "program", "programs"},
    {true, 's', "subroutine", "subroutines"},
    {true, 't', "type", "derived types and structures"},
    {true, 'v', "variable", "program (global) and module variables"},
};

// What a token is.
enum tokenType {
  TOKEN_UNDEFINED,
  TOKEN_COMMA,
  TOKEN_DOUBLE_COLON,
  TOKEN_IDENTIFIER,
  TOKEN_KEYWORD,
  TOKEN_LABEL,
  TOKEN_NUMERIC,
  TOKEN_OPERATOR,
  TOKEN_PAREN_CLOSE,
  TOKEN_PAREN_OPEN,
  TOKEN_PERCENT,
  TOKEN_STATEMENT_END,
  TOKEN_STRING
};

// Keyword identifiers, in the order of FortranKeywordTable.
enum eKeywordId {
  KEYWORD_allocatable,
  KEYWORD_assignment,
  KEYWORD_automatic,
  KEYWORD_block,
  KEYWORD_byte,
  KEYWORD_cexternal,
  KEYWORD_cglobal,
  KEYWORD_character,
  KEYWORD_common,
  KEYWORD_complex,
  KEYWORD_contains,
  KEYWORD_data,
  KEYWORD_dimension,
  KEYWORD_dllexport,
  KEYWORD_dllimport,
  KEYWORD_do,
  KEYWORD_double,
  KEYWORD_elemental,
  KEYWORD_end,
  KEYWORD_entry,
  KEYWORD_equivalence,
  KEYWORD_external,
  KEYWORD_format,
  KEYWORD_function,
  KEYWORD_if,
  KEYWORD_implicit,
  KEYWORD_include,
  KEYWORD_inline,
  KEYWORD_integer,
  KEYWORD_intent,
  KEYWORD_interface,
  KEYWORD_intrinsic,
  KEYWORD_logical,
  KEYWORD_map,
  KEYWORD_module,
  KEYWORD_namelist,
  KEYWORD_operator,
  KEYWORD_optional,
  KEYWORD_parameter,
  KEYWORD_pascal,
  KEYWORD_pexternal,
  KEYWORD_pglobal,
  KEYWORD_pointer,
  KEYWORD_precision,
  KEYWORD_private,
  KEYWORD_program,
  KEYWORD_public,
  KEYWORD_pure,
  KEYWORD_real,
  KEYWORD_record,
  KEYWORD_recursive,
  KEYWORD_save,
  KEYWORD_select,
  KEYWORD_sequence,
  KEYWORD_static,
  KEYWORD_stdcall,
  KEYWORD_structure,
  KEYWORD_subroutine,
  KEYWORD_target,
  KEYWORD_then,
  KEYWORD_type,
  KEYWORD_union,
  KEYWORD_use,
  KEYWORD_value,
  KEYWORD_virtual,
  KEYWORD_volatile,
  KEYWORD_where,
  KEYWORD_while
};

// One row of the keyword table.
struct keywordDesc {
  const char* name;  // the keyword in lower case
  keywordId id;      // its identifier
};

// Every Fortran keyword the parser distinguishes.
const keywordDesc FortranKeywordTable[] = {
    {"allocatable", KEYWORD_allocatable}, {"assignment", KEYWORD_assignment},
    {"automatic", KEYWORD_automatic},     {"block", KEYWORD_block},
    {"byte", KEYWORD_byte},               {"cexternal", KEYWORD_cexternal},
    {"cglobal", KEYWORD_cglobal},         {"character", KEYWORD_character},
    {"common", KEYWORD_common},           {"complex", KEYWORD_complex},
    {"contains", KEYWORD_contains},       {"data", KEYWORD_data},
    {"dimension", KEYWORD_dimension},     {"dll_export", KEYWORD_dllexport},
    {"dll_import", KEYWORD_dllimport},    {"do", KEYWORD_do},
    {"double", KEYWORD_double},           {"elemental", KEYWORD_elemental},
    {"end", KEYWORD_end},                 {"entry", KEYWORD_entry},
    {"equivalence", KEYWORD_equivalence}, {"external", KEYWORD_external},
    {"format", KEYWORD_format},           {"function", KEYWORD_function},
    {"if", KEYWORD_if},                   {"implicit", KEYWORD_implicit},
    {"include", KEYWORD_include},         {"inline", KEYWORD_inline},
    {"integer", KEYWORD_integer},         {"intent", KEYWORD_intent},
    {"interface", KEYWORD_interface},     {"intrinsic", KEYWORD_intrinsic},
    {"logical", KEYWORD_logical},         {"map", KEYWORD_map},
    {"module", KEYWORD_module},           {"namelist", KEYWORD_namelist},
    {"operator", KEYWORD_operator},       {"optional", KEYWORD_optional},
    {"parameter", KEYWORD_parameter},     {"pascal", KEYWORD_pascal},
    {"pexternal", KEYWORD_pexternal},     {"pglobal", KEYWORD_pglobal},
    {"pointer", KEYWORD_pointer},         {"precision", KEYWORD_precision},
    {"private", KEYWORD_private},         {"program", KEYWORD_program},
    {"public", KEYWORD_public},           {"pure", KEYWORD_pure},
    {"real", KEYWORD_real},               {"record", KEYWORD_record},
    {"recursive", KEYWORD_recursive},     {"save", KEYWORD_save},
    {"select", KEYWORD_select},           {"sequence", KEYWORD_sequence},
    {"static", KEYWORD_static},           {"stdcall", KEYWORD_stdcall},
    {"structure", KEYWORD_structure},     {"subroutine", KEYWORD_subroutine},
    {"target", KEYWORD_target},           {"then", KEYWORD_then},
    {"type", KEYWORD_type},               {"union", KEYWORD_union},
    {"use", KEYWORD_use},                 {"value", KEYWORD_value},
    {"virtual", KEYWORD_virtual},         {"volatile", KEYWORD_volatile},
    {"where", KEYWORD_where},             {"while", KEYWORD_while},
};

// Why a pass stopped early.
enum exception_t { ExceptionNone, ExceptionEOF, ExceptionFixedFormat };

// Thrown to leave a pass from deep inside the reader or the grammar.
struct FortranException {
  exception_t value;  // the reason
};

// One token, with the word after END hanging off it when that was read.
struct tokenInfo {
  tokenType type = TOKEN_UNDEFINED;     // kind of token
  keywordId keyword = KEYWORD_NONE;     // the keyword, or KEYWORD_NONE
  tagType tag = TAG_UNDEFINED;          // the kind last used to tag it
  vString string;                       // its text
  std::unique_ptr<tokenInfo> secondary; // the token after END, owned
  unsigned long lineNumber = 0;         // source line where it was read
  long filePosition = 0;                // start of that line
};

// Deepest nesting of program units, types, interfaces and structures that
// is followed; anything deeper ends the file's parse.
constexpr int kMaxNesting = 400;

// The language's registry index, for keyword lookups.
langType Lang_fortran = LANG_NONE;
// One character pushed back by the token layer (0 when none).
thread_local int Ungetc = 0;
// Position within the current fixed-form line; 0 at the start of a line.
thread_local int Column = 0;
// This pass reads free source form.
thread_local bool FreeSourceForm = false;
// A quoted string is being read.
thread_local bool ParsingString = false;
// Free form: the last character handed out was a line end (or none yet).
thread_local bool FreeNewline = true;
// The open scopes: program units, types, structures, interfaces.
thread_local std::vector<tokenInfo> Ancestors;
// Current recursion depth of the grammar.
thread_local int Nesting = 0;
// Reused buffer for a label being read.
thread_local vString LabelText;
// Fixed form: the label of a line already classified, tagged when the
// token layer reaches the end of the statement before it (the reader looks
// ahead into the next line while the previous statement is still open).
thread_local tokenInfo PendingLabel;
thread_local bool HavePendingLabel = false;
// Longer words are never keywords.
constexpr size_t kMaxKeywordLength = 11;

// Counts one level of grammar recursion for as long as it lives.
class nestingGuard {
 public:
  nestingGuard() {
    if (++Nesting > kMaxNesting) throw FortranException{ExceptionEOF};
  }
  ~nestingGuard() { --Nesting; }
  nestingGuard(const nestingGuard&) = delete;
  nestingGuard& operator=(const nestingGuard&) = delete;
};

// Character classes of the C locale, whatever the process locale.
inline bool isAsciiAlpha(int c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
inline bool isAsciiDigit(int c) { return c >= '0' && c <= '9'; }
inline bool isIdentChar(int c) { return isAsciiAlpha(c) || isAsciiDigit(c) || c == '_'; }
// White space other than the line end.
inline bool isBlankSpace(int c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v';
}

// --- Ancestors ---------------------------------------------------------

// Gives token the current source line and its position.
void resetTokenPosition(tokenInfo* token) {
  token->lineNumber = File->source.lineNumber;
  token->filePosition = File->filePosition;
}

// A copy of token without its secondary.
void copyToken(tokenInfo* dest, const tokenInfo& src) {
  dest->type = src.type;
  dest->keyword = src.keyword;
  dest->tag = src.tag;
  dest->string.copyS(src.string.view());
  dest->secondary.reset();
  dest->lineNumber = src.lineNumber;
  dest->filePosition = src.filePosition;
}

// Opens a scope named by token.
void ancestorPush(const tokenInfo& token) {
  Ancestors.emplace_back();
  copyToken(&Ancestors.back(), token);
}

// Closes the innermost scope.
void ancestorPop() {
  if (!Ancestors.empty()) Ancestors.pop_back();
}

// The innermost scope that can name a tag's scope, or null.
const tokenInfo* ancestorScope() {
  for (auto it = Ancestors.rbegin(); it != Ancestors.rend(); ++it) {
    if (it->type == TOKEN_IDENTIFIER && it->tag != TAG_UNDEFINED && it->tag != TAG_INTERFACE)
      return &*it;
  }
  return nullptr;
}

// True when some open scope is an interface block.
bool insideInterface() {
  for (const tokenInfo& a : Ancestors)
    if (a.tag == TAG_INTERFACE) return true;
  return false;
}

// --- Tags ----------------------------------------------------------------

// Labels and locals are visible only inside their file.
bool isFileScope(tagType type) { return type == TAG_LABEL || type == TAG_LOCAL; }

// True when tags of this kind are to be written.
bool includeTag(tagType type) {
  bool include = FortranKinds[type].enabled;
  if (include && isFileScope(type)) include = Option.include.fileScope;
  return include;
}

// Records tag in token and writes its tag when the kind is wanted.
void makeFortranTag(tokenInfo* token, tagType tag) {
  token->tag = tag;
  if (!includeTag(tag)) return;
  if (token->string.empty()) return;
  if (insideInterface() && !includeTag(TAG_INTERFACE)) return;

  tagEntryInfo e;
  initTagEntry(&e, token->string.buffer());
  if (tag == TAG_COMMON_BLOCK) e.lineNumberEntry = (Option.locate != EX_PATTERN);
  e.lineNumber = token->lineNumber;
  e.filePosition = token->filePosition;
  e.isFileScope = isFileScope(tag);
  e.kindName = FortranKinds[tag].name;
  e.kind = static_cast<char>(FortranKinds[tag].letter);
  e.truncateLine = (tag != TAG_LABEL);
  if (const tokenInfo* scope = ancestorScope()) {
    e.extensionFields.scope[0] = FortranKinds[scope->tag].name;
    e.extensionFields.scope[1] = scope->string.buffer();
  }
  makeTagEntry(&e);
}

// Writes a label tag for the digits collected in text.
void makeLabelTag(const vString& text) {
  tokenInfo label;
  label.type = TOKEN_LABEL;
  label.string.copyS(text.view());
  resetTokenPosition(&label);
  makeFortranTag(&label, TAG_LABEL);
}

// Tags the pending fixed-form label, if any.
void flushPendingLabel() {
  if (HavePendingLabel) {
    HavePendingLabel = false;
    makeFortranTag(&PendingLabel, TAG_LABEL);
  }
}

// Holds the label of a fixed-form line until its statement begins.
void holdLabel(const vString& text) {
  flushPendingLabel();
  PendingLabel.type = TOKEN_LABEL;
  PendingLabel.string.copyS(text.view());
  resetTokenPosition(&PendingLabel);
  HavePendingLabel = true;
}

// --- Characters ------------------------------------------------------------

// Reads through the next line end (or to the end of input); returns the
// last character read.
int skipLine() {
  int c;
  do c = fileGetc();
  while (c != EOF && c != '\n');
  return c;
}

// Pushes c back to the source reader (the end of input is never pushed).
void readerUngetc(int c) {
  if (c != EOF) fileUngetc(c);
}

// How a fixed-form line begins.
enum lineType { LINE_UNKNOWN, LINE_COMMENT, LINE_SHORT, LINE_INVALID, LINE_CONTINUATION,
                LINE_INITIAL, LINE_EOF };

// The next statement character of a fixed-form file: continuation lines
// are joined, comment and blank lines vanish, and each statement ends in
// exactly one line feed.
int getFixedFormChar() {
  bool lineEndSeen = false;
  if (Column > 0) {
    int c = fileGetc();
    ++Column;
    if (c == '\n') {
      lineEndSeen = true;
    } else if (c == '!' && !ParsingString) {
      skipLine();  // a trailing comment
      lineEndSeen = true;
    } else if (c == '&') {
      int next = fileGetc();
      if (next == '\n') throw FortranException{ExceptionFixedFormat};
      readerUngetc(next);
      return c;
    } else {
      return c;
    }
    Column = 0;
  }
  for (;;) {
    // Columns 1 to 6 decide what the line is.
    LabelText.clear();
    lineType type = LINE_UNKNOWN;
    for (int col = 1; col <= 6 && type == LINE_UNKNOWN; ++col) {
      int c = fileGetc();
      if (col == 1 && (c == '*' || c == 'C' || c == 'c' || c == '!' || c == '#' || c == '$' ||
                       c == 'D' || c == 'd'))
        type = LINE_COMMENT;
      else if (c == '\t')
        type = LINE_INITIAL;
      else if (c == EOF)
        type = LINE_EOF;
      else if (c == '\n')
        type = LINE_SHORT;  // the line ends within the label field
      else if (col == 6) {
        if (c == ' ' || c == '0')
          type = LINE_INITIAL;
        else
          type = LabelText.empty() ? LINE_CONTINUATION : LINE_INVALID;
      } else if (c == ' ') {
        // blanks in the label field mean nothing
      } else if (isAsciiDigit(c)) {
        LabelText.addChar(c);
      } else {
        type = LINE_INVALID;
      }
    }
    if (!LabelText.empty()) holdLabel(LabelText);

    switch (type) {
      case LINE_COMMENT:
        skipLine();
        continue;
      case LINE_SHORT:
      case LINE_UNKNOWN:
        continue;
      case LINE_INVALID:
        throw FortranException{ExceptionFixedFormat};
      case LINE_EOF:
        Column = 6;
        return lineEndSeen ? '\n' : EOF;
      case LINE_INITIAL:
      case LINE_CONTINUATION: {
        bool skipped = false;
        int c = fileGetc();
        while (c == ' ' || c == '\t') {
          skipped = true;
          c = fileGetc();
        }
        // A line holding nothing, or only a comment, adds nothing.
        if (c == '\n') continue;
        if (c == '!' && !ParsingString) {
          skipLine();
          continue;
        }
        if (c == EOF) {
          Column = 6;
          return lineEndSeen ? '\n' : EOF;
        }
        Column = 7;
        if (type == LINE_INITIAL && lineEndSeen) {
          // The previous statement ends; this line's text follows.
          fileUngetc(c);
          return '\n';
        }
        if (skipped) {
          fileUngetc(c);
          return ' ';
        }
        return c;
      }
    }
  }
}

// Skips a free-form comment through its line end.
void skipFreeComment() {
  skipLine();
  FreeNewline = true;
}

// The next statement character of a free-form file: "&" continues a
// statement across line ends, comment lines and blank lines.
int getFreeFormChar() {
  int c = fileGetc();
  bool advance = false;
  if (c == '&') {
    do c = fileGetc();
    while (isBlankSpace(c));
    if (c == '\n') {
      FreeNewline = true;
      advance = true;
    } else if (c == '!') {
      skipFreeComment();
      advance = true;
    } else {
      readerUngetc(c);
      c = '&';
    }
  } else if (FreeNewline && (c == '!' || c == '#')) {
    skipFreeComment();  // a comment or preprocessor line
    advance = true;
  }
  while (advance) {
    c = fileGetc();
    if (isBlankSpace(c) || c == '\n') continue;
    if (c == '!' || (c == '#' && FreeNewline)) {
      skipFreeComment();
      continue;
    }
    if (c == '&') continue;
    advance = false;
  }
  FreeNewline = (c == '\n');
  return c;
}

// The next character for the token layer.
int getChar() {
  if (Ungetc != 0) {
    int c = Ungetc;
    Ungetc = 0;
    return c;
  }
  return FreeSourceForm ? getFreeFormChar() : getFixedFormChar();
}

// Gives c back to the token layer.
void ungetChar(int c) { Ungetc = c; }

// --- Tokens -----------------------------------------------------------------

// Clears token for reading into it.
void resetToken(tokenInfo* token) {
  token->type = TOKEN_UNDEFINED;
  token->keyword = KEYWORD_NONE;
  token->tag = TAG_UNDEFINED;
  token->string.clear();
  token->secondary.reset();
}

// The keyword for the lower-cased text of word, or KEYWORD_NONE. No
// keyword is longer than kMaxKeywordLength characters.
keywordId lookupLower(std::string_view word) {
  if (word.size() > kMaxKeywordLength) return KEYWORD_NONE;
  char lower[kMaxKeywordLength + 1];
  size_t n = 0;
  for (char ch : word) lower[n++] = (ch >= 'A' && ch <= 'Z') ? static_cast<char>(ch - 'A' + 'a') : ch;
  lower[n] = '\0';
  return lookupKeyword(lower, Lang_fortran);
}

// Classifies an identifier's text as a keyword, or as ENDxxx.
void analyzeToken(tokenInfo* token) {
  token->keyword = lookupLower(token->string.view());
  if (token->keyword != KEYWORD_NONE) {
    token->type = TOKEN_KEYWORD;
    return;
  }
  token->type = TOKEN_IDENTIFIER;
  std::string_view text = token->string.view();
  if (text.size() > 3 && lookupLower(text.substr(0, 3)) == KEYWORD_end) {
    keywordId rest = lookupLower(text.substr(3));
    if (rest != KEYWORD_NONE) {
      token->keyword = KEYWORD_end;
      auto sub = std::make_unique<tokenInfo>();
      sub->type = TOKEN_KEYWORD;
      sub->keyword = rest;
      sub->string.copyS(text.substr(3));
      sub->lineNumber = token->lineNumber;
      sub->filePosition = token->filePosition;
      token->secondary = std::move(sub);
    }
  }
}

// Appends letters, digits and underscores to string; returns the stopper.
int readIdentifierChars(vString* string, int c) {
  while (isIdentChar(c)) {
    string->addChar(c);
    c = getChar();
  }
  return c;
}

// Reads a run of digits into string, dropping a kind suffix; returns the stopper.
int readDigits(vString* string, int c) {
  while (isAsciiDigit(c)) {
    string->addChar(c);
    c = getChar();
  }
  if (c == '_') {
    do c = getChar();
    while (isIdentChar(c));
  }
  return c;
}

// Reads a quoted string whose opening quote was delimiter.
void parseString(vString* string, int delimiter) {
  // The line of the opening quote: a fixed-form line end is seen only once
  // the reader has looked into the next line.
  const unsigned long line = File->lineNumber;
  ParsingString = true;
  int c = getChar();
  while (c != delimiter) {
    if (c == '\n' || c == EOF) {
      verbose("%s: unterminated character string at line %lu\n", File->source.name.buffer(),
              line);
      ParsingString = false;
      if (c == EOF) throw FortranException{ExceptionEOF};
      if (!FreeSourceForm) throw FortranException{ExceptionFixedFormat};
      ungetChar(c);  // the line end still ends the statement
      return;
    }
    string->addChar(c);
    c = getChar();
  }
  ParsingString = false;
}

// Free form: tags the statement label that may begin a new line.
void readFreeLabel() {
  int c;
  do c = getChar();
  while (c == ' ' || c == '\t');
  LabelText.clear();
  for (int i = 0; i < 5 && isAsciiDigit(c); ++i) {
    LabelText.addChar(c);
    c = getChar();
  }
  if (!LabelText.empty()) makeLabelTag(LabelText);
  ungetChar(c);
}

// Reads the next token into token.
void readToken(tokenInfo* token) {
  resetToken(token);
  int c;
  do {
    c = getChar();
    resetTokenPosition(token);
  } while (c == ' ' || c == '\t');

  switch (c) {
    case EOF:
      flushPendingLabel();
      throw FortranException{ExceptionEOF};
    case ';':
      token->type = TOKEN_STATEMENT_END;
      break;
    case '!':
      if (FreeSourceForm) {
        skipFreeComment();
      } else {
        skipLine();
        Column = 0;
      }
      [[fallthrough]];
    case '\n':
      token->type = TOKEN_STATEMENT_END;
      if (FreeSourceForm)
        readFreeLabel();
      else
        flushPendingLabel();
      break;
    case '"':
    case '\'':
      parseString(&token->string, c);
      token->type = TOKEN_STRING;
      break;
    case '(':
      token->type = TOKEN_PAREN_OPEN;
      break;
    case ')':
      token->type = TOKEN_PAREN_CLOSE;
      break;
    case '%':
      token->type = TOKEN_PERCENT;
      break;
    case '[':
    case ']':
      token->string.addChar(c);  // coarray brackets, kept for skipping
      break;
    case ',':
      token->type = TOKEN_COMMA;
      break;
    case ':':
      c = getChar();
      if (c == ':')
        token->type = TOKEN_DOUBLE_COLON;
      else
        ungetChar(c);
      break;
    case '*':
    case '+':
    case '-':
    case '/':
    case '<':
    case '=':
    case '>':
      do {
        token->string.addChar(c);
        c = getChar();
      } while (c == '*' || c == '/' || c == '+' || c == '=' || c == '<' || c == '>');
      ungetChar(c);
      token->type = TOKEN_OPERATOR;
      break;
    case '.':
      token->string.addChar(c);
      c = readIdentifierChars(&token->string, getChar());
      if (c == '.') {
        token->string.addChar(c);
        token->type = TOKEN_OPERATOR;
      } else {
        ungetChar(c);
      }
      break;
    default:
      if (isAsciiAlpha(c)) {
        ungetChar(readIdentifierChars(&token->string, c));
        analyzeToken(token);
      } else if (isAsciiDigit(c)) {
        c = readDigits(&token->string, c);
        if (c == '.') {
          token->string.addChar(c);
          c = readDigits(&token->string, getChar());
        }
        if (c == 'e' || c == 'E') {
          token->string.addChar(c);
          c = readDigits(&token->string, getChar());
        }
        ungetChar(c);
        token->type = TOKEN_NUMERIC;
      }
      break;
  }
}

// Reads the token after token (the word after END) into its secondary.
void readSubToken(tokenInfo* token) {
  if (!token->secondary) {
    token->secondary = std::make_unique<tokenInfo>();
    readToken(token->secondary.get());
  }
}

// --- Token tests and skipping ---------------------------------------------

// Token tests.
bool isType(const tokenInfo* token, tokenType type) { return token->type == type; }
bool isKeyword(const tokenInfo* token, keywordId keyword) { return token->keyword == keyword; }
bool isSecondaryKeyword(const tokenInfo* token, keywordId keyword) {
  return token->secondary && token->secondary->keyword == keyword;
}
// An identifier that is no keyword and no ENDxxx.
bool isPlainIdentifier(const tokenInfo* token) {
  return token->type == TOKEN_IDENTIFIER && token->keyword == KEYWORD_NONE;
}
// A plain identifier spelled word (in lower case) in any case.
bool isWord(const tokenInfo* token, const char* word) {
  return isPlainIdentifier(token) && struppercmp(token->string.buffer(), word) == 0;
}
bool isOperator(const tokenInfo* token, const char* text) {
  return token->type == TOKEN_OPERATOR && token->string == text;
}

// Reads until the token has type, or the statement ends.
void skipToToken(tokenInfo* token, tokenType type) {
  while (!isType(token, type) && !isType(token, TOKEN_STATEMENT_END) &&
         !(token->secondary && isType(token->secondary.get(), TOKEN_STATEMENT_END)))
    readToken(token);
}

// skipToToken, then one token more unless the statement ended.
void skipPast(tokenInfo* token, tokenType type) {
  skipToToken(token, type);
  if (!isType(token, TOKEN_STATEMENT_END)) readToken(token);
}

// Leaves token on the first token of the next statement.
void skipToNextStatement(tokenInfo* token) {
  do {
    skipToToken(token, TOKEN_STATEMENT_END);
    readToken(token);
  } while (isType(token, TOKEN_STATEMENT_END));
}

// Starting on "(", reads to the matching ")" and one token past it; on any
// other token reads one token.
void skipOverParens(tokenInfo* token) {
  int level = 0;
  do {
    if (isType(token, TOKEN_STATEMENT_END)) break;
    if (isType(token, TOKEN_PAREN_OPEN))
      ++level;
    else if (isType(token, TOKEN_PAREN_CLOSE))
      --level;
    readToken(token);
  } while (level > 0);
}

// True on the "[" that opens a coarray's codimensions.
bool isBracketOpen(const tokenInfo* token) {
  return token->type == TOKEN_UNDEFINED && token->string == "[";
}

// Starting on "[", reads past the matching "]" (codimensions hold no
// brackets of their own); stops early at a statement end.
void skipOverBrackets(tokenInfo* token) {
  if (!isBracketOpen(token)) return;
  do readToken(token);
  while (!isType(token, TOKEN_STATEMENT_END) &&
         !(token->type == TOKEN_UNDEFINED && token->string == "]"));
  if (!isType(token, TOKEN_STATEMENT_END)) readToken(token);
}

// ELEMENTAL, IMPURE, NON_RECURSIVE, PURE, RECURSIVE or STDCALL before
// FUNCTION or SUBROUTINE.
bool isSubprogramPrefix(const tokenInfo* token) {
  switch (token->keyword) {
    case KEYWORD_elemental:
    case KEYWORD_pure:
    case KEYWORD_recursive:
    case KEYWORD_stdcall:
      return true;
    default:
      return isWord(token, "impure") || isWord(token, "non_recursive");
  }
}

// Takes a keyword where only a name can stand (type :: block, common
// /data/, subroutine value): true when token is now an identifier.
bool takeAsName(tokenInfo* token) {
  if (isType(token, TOKEN_KEYWORD)) {
    token->type = TOKEN_IDENTIFIER;
    token->keyword = KEYWORD_NONE;
  }
  return isPlainIdentifier(token);
}

// CLASS(t) and CLASS(*) declare polymorphic entities: a declared type
// when a parenthesis follows the word, which the caller has looked at.
bool isClassWord(const tokenInfo* token) { return isWord(token, "class"); }

// The keywords that begin a type declaration.
bool isTypeSpec(const tokenInfo* token) {
  switch (token->keyword) {
    case KEYWORD_byte:
    case KEYWORD_character:
    case KEYWORD_complex:
    case KEYWORD_double:
    case KEYWORD_integer:
    case KEYWORD_logical:
    case KEYWORD_real:
    case KEYWORD_record:
    case KEYWORD_type:
      return true;
    default:
      return false;
  }
}

// --- Grammar ------------------------------------------------------------------

void parseTypeSpec(tokenInfo* token);
void parseSubprogram(tokenInfo* token, tagType tag);
void parseStructureStmt(tokenInfo* token);

// After a comma in a declaration: the attribute list, up to "::" or the
// end of the statement.
void parseQualifierSpecList(tokenInfo* token) {
  do {
    readToken(token);
    switch (token->keyword) {
      case KEYWORD_allocatable:
      case KEYWORD_external:
      case KEYWORD_intrinsic:
      case KEYWORD_optional:
      case KEYWORD_parameter:
      case KEYWORD_pointer:
      case KEYWORD_private:
      case KEYWORD_public:
      case KEYWORD_save:
      case KEYWORD_target:
        readToken(token);
        break;
      case KEYWORD_dimension:
      case KEYWORD_intent:
        readToken(token);
        skipOverParens(token);
        break;
      default:
        if (isType(token, TOKEN_IDENTIFIER) || isType(token, TOKEN_KEYWORD)) {
          // Any other attribute (bind(c), value, extends(base),
          // codimension[*], ...) is passed over with its argument list.
          readToken(token);
          if (isType(token, TOKEN_PAREN_OPEN)) skipOverParens(token);
          skipOverBrackets(token);
        } else {
          skipToToken(token, TOKEN_STATEMENT_END);
        }
        break;
    }
  } while (isType(token, TOKEN_COMMA));
  if (!isType(token, TOKEN_DOUBLE_COLON)) skipToToken(token, TOKEN_STATEMENT_END);
}

// The kind of a declared entity, by the scope it is declared in.
tagType variableTagType() {
  if (Ancestors.empty()) return TAG_VARIABLE;
  switch (Ancestors.back().tag) {
    case TAG_MODULE:
      return TAG_VARIABLE;
    case TAG_FUNCTION:
    case TAG_SUBROUTINE:
      return TAG_LOCAL;
    case TAG_DERIVED_TYPE:
      return TAG_COMPONENT;
    default:
      return TAG_VARIABLE;
  }
}

// The names declared by a type declaration or a component declaration.
void parseEntityDeclList(tokenInfo* token) {
  if (isType(token, TOKEN_PERCENT)) {
    skipToNextStatement(token);
    return;
  }
  // "integer pure function f(x)": a prefix or FUNCTION after the type
  // begins a subprogram, which the caller reads.
  while ((isType(token, TOKEN_IDENTIFIER) ||
          (isType(token, TOKEN_KEYWORD) && !isKeyword(token, KEYWORD_function) &&
           !isKeyword(token, KEYWORD_subroutine))) &&
         !isSubprogramPrefix(token)) {
    if (isType(token, TOKEN_KEYWORD)) {
      // Keywords may name variables.
      token->type = TOKEN_IDENTIFIER;
      token->keyword = KEYWORD_NONE;
    }
    makeFortranTag(token, variableTagType());
    readToken(token);
    if (isType(token, TOKEN_PAREN_OPEN)) skipOverParens(token);
    skipOverBrackets(token);  // a coarray: x(10)[*]
    if (isOperator(token, "*")) {
      readToken(token);
      if (isType(token, TOKEN_PAREN_OPEN))
        skipOverParens(token);
      else
        readToken(token);
    }
    if (isOperator(token, "/")) {
      // An old-style initial value /.../.
      readToken(token);
      skipPast(token, TOKEN_OPERATOR);
    } else if (isOperator(token, "=") || isOperator(token, "=>")) {
      readToken(token);
      while (!isType(token, TOKEN_COMMA) && !isType(token, TOKEN_STATEMENT_END)) {
        if (isType(token, TOKEN_PAREN_OPEN))
          skipOverParens(token);
        else
          readToken(token);
      }
    } else if (isType(token, TOKEN_OPERATOR)) {
      break;
    }
    if (isType(token, TOKEN_COMMA)) {
      readToken(token);
    } else {
      if (isType(token, TOKEN_STATEMENT_END)) skipToNextStatement(token);
      break;
    }
  }
}

// After a type's CONTAINS: "procedure [(iface)] [, attrs] [::] name [=> target], ..."
// or "generic [, attrs] :: name => targets". Each binding name is a
// component of the type; a generic operator or assignment names nothing.
void parseBindingStmt(tokenInfo* token) {
  const bool generic = isWord(token, "generic");
  readToken(token);
  if (isType(token, TOKEN_PAREN_OPEN)) skipOverParens(token);  // procedure(iface)
  if (isType(token, TOKEN_COMMA)) {
    // The attribute list: pass(this), nopass, deferred, non_overridable, ...
    do {
      readToken(token);
      if (isType(token, TOKEN_IDENTIFIER) || isType(token, TOKEN_KEYWORD)) readToken(token);
      if (isType(token, TOKEN_PAREN_OPEN)) skipOverParens(token);
    } while (isType(token, TOKEN_COMMA));
  }
  if (isType(token, TOKEN_DOUBLE_COLON)) readToken(token);
  while (!isType(token, TOKEN_STATEMENT_END)) {
    if (isKeyword(token, KEYWORD_operator) || isKeyword(token, KEYWORD_assignment) ||
        isWord(token, "read") || isWord(token, "write")) {
      readToken(token);
      if (isType(token, TOKEN_PAREN_OPEN)) skipOverParens(token);
    } else if (takeAsName(token)) {
      makeFortranTag(token, TAG_COMPONENT);
      readToken(token);
    } else {
      readToken(token);
    }
    if (isOperator(token, "=>")) {
      if (generic) break;  // the targets of a generic name are no bindings
      readToken(token);    // the procedure bound
      if (!isType(token, TOKEN_STATEMENT_END)) readToken(token);
    }
    if (isType(token, TOKEN_COMMA)) readToken(token);
    else if (!isType(token, TOKEN_STATEMENT_END)) break;
  }
  skipToNextStatement(token);
}

// A declaration beginning PROCEDURE(iface) or CLASS(t): the parenthesis
// is looked at without being consumed, so the token stays on the word.
bool isProcedureOrClassDecl(const tokenInfo* token) {
  return isClassWord(token) || isWord(token, "procedure");
}

// A derived type definition, from the token after TYPE.
void parseDerivedTypeDef(tokenInfo* token) {
  nestingGuard guard;
  if (isType(token, TOKEN_COMMA)) parseQualifierSpecList(token);
  if (isType(token, TOKEN_DOUBLE_COLON)) {
    readToken(token);
    takeAsName(token);  // type :: block
  }
  if (isType(token, TOKEN_IDENTIFIER)) makeFortranTag(token, TAG_DERIVED_TYPE);
  ancestorPush(*token);
  skipToNextStatement(token);
  if (isKeyword(token, KEYWORD_private) || isKeyword(token, KEYWORD_sequence))
    skipToNextStatement(token);
  bool bindings = false;  // after CONTAINS: the type-bound procedures
  while (!isKeyword(token, KEYWORD_end)) {
    if (isKeyword(token, KEYWORD_contains)) {
      bindings = true;
      skipToNextStatement(token);
    } else if (bindings && (isWord(token, "procedure") || isWord(token, "generic"))) {
      parseBindingStmt(token);
    } else if (isTypeSpec(token) || isProcedureOrClassDecl(token)) {
      // A component declaration.
      parseTypeSpec(token);
      if (isType(token, TOKEN_COMMA)) parseQualifierSpecList(token);
      if (isType(token, TOKEN_DOUBLE_COLON)) readToken(token);
      parseEntityDeclList(token);
    } else {
      skipToNextStatement(token);
    }
  }
  readSubToken(token);
  skipToToken(token, TOKEN_STATEMENT_END);
  ancestorPop();
}

// The type part of a declaration, leaving token after it.
void parseTypeSpec(tokenInfo* token) {
  switch (token->keyword) {
    case KEYWORD_byte:
    case KEYWORD_complex:
    case KEYWORD_integer:
    case KEYWORD_logical:
    case KEYWORD_real:
      readToken(token);
      if (isType(token, TOKEN_PAREN_OPEN)) skipOverParens(token);
      if (isOperator(token, "*")) {
        readToken(token);
        readToken(token);
      }
      break;
    case KEYWORD_character:
      readToken(token);
      if (isOperator(token, "*")) readToken(token);
      if (isType(token, TOKEN_PAREN_OPEN))
        skipOverParens(token);
      else if (isType(token, TOKEN_NUMERIC))
        readToken(token);
      break;
    case KEYWORD_double:
      readToken(token);
      if (isKeyword(token, KEYWORD_complex) || isKeyword(token, KEYWORD_precision))
        readToken(token);
      else
        skipToToken(token, TOKEN_STATEMENT_END);
      break;
    case KEYWORD_record:
      readToken(token);
      if (isOperator(token, "/")) {
        readToken(token);
        readToken(token);
        readToken(token);
      }
      break;
    case KEYWORD_type:
      readToken(token);
      if (isType(token, TOKEN_PAREN_OPEN))
        skipOverParens(token);  // variables of a derived type
      else
        parseDerivedTypeDef(token);
      break;
    default:
      if (isProcedureOrClassDecl(token)) {
        // class(t), class(*), procedure(iface), procedure()
        readToken(token);
        if (isType(token, TOKEN_PAREN_OPEN)) skipOverParens(token);
      } else {
        skipToToken(token, TOKEN_STATEMENT_END);
      }
      break;
  }
}

// A type declaration statement.
void parseTypeDeclarationStmt(tokenInfo* token) {
  parseTypeSpec(token);
  if (isType(token, TOKEN_STATEMENT_END)) {
    // Nothing more belongs to this declaration (a derived type definition
    // also ends here).
    skipToNextStatement(token);
    return;
  }
  if (isType(token, TOKEN_COMMA)) parseQualifierSpecList(token);
  if (isType(token, TOKEN_DOUBLE_COLON)) readToken(token);
  parseEntityDeclList(token);
  if (isType(token, TOKEN_STATEMENT_END)) skipToNextStatement(token);
}

// COMMON or NAMELIST: "/NAME/" groups get tag, the members are locals.
void parseCommonNamelistStmt(tokenInfo* token, tagType tag) {
  readToken(token);
  while (!isType(token, TOKEN_STATEMENT_END)) {
    if (isOperator(token, "/")) {
      readToken(token);
      if (takeAsName(token)) {  // common /block/ x
        makeFortranTag(token, tag);
        readToken(token);
      }
      if (isOperator(token, "/")) readToken(token);
    } else if (isType(token, TOKEN_IDENTIFIER)) {
      makeFortranTag(token, TAG_LOCAL);
      readToken(token);
    } else if (isType(token, TOKEN_PAREN_OPEN)) {
      skipOverParens(token);
    } else {
      readToken(token);
    }
  }
  skipToNextStatement(token);
}

// An ENTRY statement.
void parseEntryStmt(tokenInfo* token) {
  readToken(token);
  if (isType(token, TOKEN_IDENTIFIER)) makeFortranTag(token, TAG_ENTRY_POINT);
  skipToNextStatement(token);
}

// One field definition of a structure.
void parseFieldDefinition(tokenInfo* token) {
  if (isTypeSpec(token)) {
    parseTypeDeclarationStmt(token);
  } else if (isKeyword(token, KEYWORD_structure)) {
    parseStructureStmt(token);
  } else if (isKeyword(token, KEYWORD_union)) {
    nestingGuard guard;
    skipToNextStatement(token);
    while (isKeyword(token, KEYWORD_map)) {
      skipToNextStatement(token);
      while (!isKeyword(token, KEYWORD_end)) parseFieldDefinition(token);
      readSubToken(token);
      skipToNextStatement(token);
    }
    readSubToken(token);  // the union's END
    skipToNextStatement(token);
  } else {
    skipToNextStatement(token);
  }
}

// STRUCTURE [/name/] [record, ...] ... END STRUCTURE.
void parseStructureStmt(tokenInfo* token) {
  nestingGuard guard;
  tokenInfo name;
  readToken(token);
  if (isOperator(token, "/")) {
    readToken(token);
    if (isType(token, TOKEN_IDENTIFIER)) makeFortranTag(token, TAG_DERIVED_TYPE);
    copyToken(&name, *token);
    skipPast(token, TOKEN_OPERATOR);
  } else {
    resetTokenPosition(&name);
    name.type = TOKEN_IDENTIFIER;
    name.tag = TAG_DERIVED_TYPE;
    name.string.copyS("anonymous");
  }
  while (isType(token, TOKEN_IDENTIFIER)) {
    makeFortranTag(token, TAG_COMPONENT);
    readToken(token);
    if (isType(token, TOKEN_COMMA)) readToken(token);
  }
  skipToNextStatement(token);
  ancestorPush(name);
  while (!isKeyword(token, KEYWORD_end)) parseFieldDefinition(token);
  readSubToken(token);
  skipToNextStatement(token);
  ancestorPop();
}

// INTERFACE [name | OPERATOR(op) | ASSIGNMENT(=)] ... END INTERFACE.
void parseInterfaceBlock(tokenInfo* token) {
  nestingGuard guard;
  tokenInfo name;
  bool named = false;
  readToken(token);
  if (isPlainIdentifier(token)) {
    makeFortranTag(token, TAG_INTERFACE);
    named = true;
  } else if (isKeyword(token, KEYWORD_assignment) || isKeyword(token, KEYWORD_operator)) {
    readToken(token);
    if (isType(token, TOKEN_PAREN_OPEN)) readToken(token);
    if (isType(token, TOKEN_OPERATOR)) {
      makeFortranTag(token, TAG_INTERFACE);
      named = true;
    }
  }
  if (named) {
    copyToken(&name, *token);
  } else {
    resetTokenPosition(&name);
    name.type = TOKEN_IDENTIFIER;
    name.tag = TAG_INTERFACE;
  }
  ancestorPush(name);
  skipToNextStatement(token);
  while (!isKeyword(token, KEYWORD_end)) {
    if (isKeyword(token, KEYWORD_function))
      parseSubprogram(token, TAG_FUNCTION);
    else if (isKeyword(token, KEYWORD_subroutine))
      parseSubprogram(token, TAG_SUBROUTINE);
    else if (isSubprogramPrefix(token) || isKeyword(token, KEYWORD_module))
      readToken(token);  // MODULE FUNCTION f: an interface of a separate procedure
    else if (isTypeSpec(token) || isProcedureOrClassDecl(token))
      parseTypeSpec(token);
    else
      skipToNextStatement(token);
  }
  readSubToken(token);
  skipToNextStatement(token);
  ancestorPop();
}

// ENUM, BIND(C) ... END ENUM: each enumerator is a named constant of the
// enclosing scope.
void parseEnumDef(tokenInfo* token) {
  skipToNextStatement(token);
  while (!isKeyword(token, KEYWORD_end)) {
    if (isWord(token, "enumerator")) {
      readToken(token);
      if (isType(token, TOKEN_DOUBLE_COLON)) readToken(token);
      parseEntityDeclList(token);
    } else {
      skipToNextStatement(token);
    }
  }
  readSubToken(token);
  skipToNextStatement(token);
}

// Declarations and the other statements of the declaration part; true when anything
// was consumed.
bool parseSpecificationPart(tokenInfo* token) {
  bool result = false;
  while (isKeyword(token, KEYWORD_use)) {
    skipToNextStatement(token);
    result = true;
  }
  for (;;) {
    if (isKeyword(token, KEYWORD_format) || isKeyword(token, KEYWORD_implicit) ||
        isKeyword(token, KEYWORD_include) || isKeyword(token, KEYWORD_parameter))
      skipToNextStatement(token);
    else if (isKeyword(token, KEYWORD_entry))
      parseEntryStmt(token);
    else
      break;
    result = true;
  }
  for (;;) {
    bool more = true;
    if (isTypeSpec(token) || isProcedureOrClassDecl(token)) {
      parseTypeDeclarationStmt(token);
    } else if (isWord(token, "enum")) {
      parseEnumDef(token);
    } else if (isPlainIdentifier(token) && !isSubprogramPrefix(token)) {
      const bool abstract = isWord(token, "abstract");
      readToken(token);
      if (abstract && isKeyword(token, KEYWORD_interface)) {
        parseInterfaceBlock(token);  // an abstract interface block
      } else {
        // A statement function: name(args) = expression. Any other
        // statement beginning with a name (an assignment, a call) ends the
        // part.
        if (isType(token, TOKEN_PAREN_OPEN)) {
          skipOverParens(token);
          more = isOperator(token, "=");
        } else {
          more = false;
        }
        skipToNextStatement(token);
      }
    } else {
      switch (token->keyword) {
        case KEYWORD_entry:
          parseEntryStmt(token);
          break;
        case KEYWORD_interface:
          parseInterfaceBlock(token);
          break;
        case KEYWORD_stdcall:
          readToken(token);
          break;
        case KEYWORD_automatic:
          readToken(token);
          if (isTypeSpec(token))
            parseTypeDeclarationStmt(token);
          else
            skipToNextStatement(token);
          break;
        case KEYWORD_cexternal:
        case KEYWORD_cglobal:
        case KEYWORD_dllexport:
        case KEYWORD_dllimport:
        case KEYWORD_external:
        case KEYWORD_format:
        case KEYWORD_include:
        case KEYWORD_inline:
        case KEYWORD_parameter:
        case KEYWORD_pascal:
        case KEYWORD_pexternal:
        case KEYWORD_pglobal:
        case KEYWORD_static:
        case KEYWORD_value:
        case KEYWORD_virtual:
        case KEYWORD_volatile:
        case KEYWORD_allocatable:
        case KEYWORD_data:
        case KEYWORD_dimension:
        case KEYWORD_equivalence:
        case KEYWORD_intent:
        case KEYWORD_intrinsic:
        case KEYWORD_optional:
        case KEYWORD_pointer:
        case KEYWORD_private:
        case KEYWORD_public:
        case KEYWORD_save:
        case KEYWORD_target:
          skipToNextStatement(token);
          break;
        case KEYWORD_common:
          parseCommonNamelistStmt(token, TAG_COMMON_BLOCK);
          break;
        case KEYWORD_namelist:
          parseCommonNamelistStmt(token, TAG_NAMELIST);
          break;
        case KEYWORD_structure:
          parseStructureStmt(token);
          break;
        default:
          return result;
      }
    }
    result = true;
    if (!more) return result;
  }
}

// The words after END that close a construct rather than the unit, beside
// the keywords DO, IF, SELECT, WHERE and BLOCK (END TEAM closes CHANGE TEAM).
bool endsConstruct(const tokenInfo* word) {
  return word != nullptr && (isWord(word, "forall") || isWord(word, "associate") ||
                             isWord(word, "critical") || isWord(word, "team"));
}

// Executable statements up to the END of the unit, CONTAINS, or the next
// FUNCTION, SUBROUTINE, MODULE or PROGRAM (none of which an execution part
// holds); true when anything was consumed.
bool parseExecutionPart(tokenInfo* token) {
  bool result = false;
  for (;;) {
    if (isKeyword(token, KEYWORD_contains) || isKeyword(token, KEYWORD_function) ||
        isKeyword(token, KEYWORD_subroutine) || isKeyword(token, KEYWORD_module) ||
        isKeyword(token, KEYWORD_program))
      return result;
    if (isKeyword(token, KEYWORD_end)) {
      readSubToken(token);
      if (!(isSecondaryKeyword(token, KEYWORD_do) || isSecondaryKeyword(token, KEYWORD_if) ||
            isSecondaryKeyword(token, KEYWORD_select) || isSecondaryKeyword(token, KEYWORD_where) ||
            isSecondaryKeyword(token, KEYWORD_block) || endsConstruct(token->secondary.get())))
        return result;
      skipToNextStatement(token);  // the end of a construct, not of the unit
    } else if (isKeyword(token, KEYWORD_entry)) {
      parseEntryStmt(token);
    } else if (isSubprogramPrefix(token)) {
      readToken(token);
    } else if (isKeyword(token, KEYWORD_block)) {
      // A BLOCK construct opens with declarations of its own, which are
      // tagged as the unit's; "block = 1" assigns a variable.
      readToken(token);
      if (isType(token, TOKEN_STATEMENT_END)) {
        skipToNextStatement(token);
        parseSpecificationPart(token);
      } else {
        skipToNextStatement(token);
      }
    } else {
      skipToNextStatement(token);
    }
    result = true;
  }
}

void parseSeparateProcedure(tokenInfo* token);

// After CONTAINS: the internal or module subprograms up to END.
void parseInternalSubprogramPart(tokenInfo* token) {
  skipToNextStatement(token);  // CONTAINS
  while (!isKeyword(token, KEYWORD_end)) {
    if (isKeyword(token, KEYWORD_function))
      parseSubprogram(token, TAG_FUNCTION);
    else if (isKeyword(token, KEYWORD_subroutine))
      parseSubprogram(token, TAG_SUBROUTINE);
    else if (isKeyword(token, KEYWORD_module)) {
      readToken(token);
      if (isWord(token, "procedure")) parseSeparateProcedure(token);
    }
    else if (isTypeSpec(token) || isProcedureOrClassDecl(token))
      parseTypeSpec(token);
    else
      readToken(token);
  }
}

// A procedure's body from its header's end through its END, with the
// procedure named by token as the scope of what it declares.
void parseProcedureBody(tokenInfo* token) {
  ancestorPush(*token);
  skipToNextStatement(token);
  parseSpecificationPart(token);
  parseExecutionPart(token);
  if (isKeyword(token, KEYWORD_contains)) parseInternalSubprogramPart(token);
  readSubToken(token);
  skipToNextStatement(token);
  ancestorPop();
}

// PROGRAM, FUNCTION or SUBROUTINE through its END.
void parseSubprogram(tokenInfo* token, tagType tag) {
  nestingGuard guard;
  readToken(token);
  if (takeAsName(token)) makeFortranTag(token, tag);  // function value(x) too
  parseProcedureBody(token);
}

// MODULE PROCEDURE name ... END PROCEDURE in a submodule: the body of a
// procedure whose interface, in the parent module, says whether it is a
// function or a subroutine. It is no tag of its own here; what it declares
// is local to it.
void parseSeparateProcedure(tokenInfo* token) {
  nestingGuard guard;
  readToken(token);
  takeAsName(token);
  token->tag = TAG_SUBROUTINE;
  parseProcedureBody(token);
}

// After the unit's declaration part: skip to its END and close it.
void finishUnit(tokenInfo* token) {
  while (!isKeyword(token, KEYWORD_end)) skipToNextStatement(token);
  readSubToken(token);
  skipToNextStatement(token);
  ancestorPop();
}

// BLOCK DATA [name] ... END.
void parseBlockData(tokenInfo* token) {
  nestingGuard guard;
  readToken(token);
  if (isKeyword(token, KEYWORD_data)) {
    readToken(token);
    if (takeAsName(token)) makeFortranTag(token, TAG_BLOCK_DATA);
  }
  ancestorPush(*token);
  skipToNextStatement(token);
  parseSpecificationPart(token);
  finishUnit(token);
}

// The declarations of a module, up to its CONTAINS or END. A statement the
// grammar does not know (class(...), procedure(...), an enumeration) is
// passed over instead of ending the declarations, so that what follows it
// keeps the module as its scope.
void parseModuleSpecification(tokenInfo* token) {
  for (;;) {
    const bool consumed = parseSpecificationPart(token);
    if (isKeyword(token, KEYWORD_contains)) return;
    if (isKeyword(token, KEYWORD_end)) {
      readSubToken(token);
      if (!(token->secondary && isWord(token->secondary.get(), "enum"))) return;
      skipToNextStatement(token);
    } else if (!consumed) {
      skipToNextStatement(token);
    }
  }
}

// SUBMODULE (ancestor[:parent]) name ... [CONTAINS ...] END: a module
// that extends its ancestor.
void parseSubmodule(tokenInfo* token) {
  nestingGuard guard;
  readToken(token);
  if (isType(token, TOKEN_PAREN_OPEN)) skipOverParens(token);
  if (takeAsName(token)) makeFortranTag(token, TAG_MODULE);
  ancestorPush(*token);
  skipToNextStatement(token);
  parseModuleSpecification(token);
  if (isKeyword(token, KEYWORD_contains)) parseInternalSubprogramPart(token);
  finishUnit(token);
}

// MODULE name ... [CONTAINS ...] END.
void parseModule(tokenInfo* token) {
  nestingGuard guard;
  readToken(token);
  // In a submodule, MODULE also begins the separate module procedures:
  // MODULE FUNCTION f, MODULE SUBROUTINE s (MODULE is then a prefix, and
  // the caller looks at the current token again) and MODULE PROCEDURE p.
  if (isKeyword(token, KEYWORD_function) || isKeyword(token, KEYWORD_subroutine) ||
      isSubprogramPrefix(token) || isTypeSpec(token))
    return;
  if (isWord(token, "procedure")) {
    skipToNextStatement(token);
    return;
  }
  if (takeAsName(token)) makeFortranTag(token, TAG_MODULE);  // module precision
  ancestorPush(*token);
  skipToNextStatement(token);
  parseModuleSpecification(token);
  if (isKeyword(token, KEYWORD_contains)) parseInternalSubprogramPart(token);
  finishUnit(token);
}

// The statements of the whole file.
void parseProgramUnits(tokenInfo* token) {
  readToken(token);
  for (;;) {
    if (isType(token, TOKEN_STATEMENT_END)) {
      readToken(token);
      continue;
    }
    switch (token->keyword) {
      case KEYWORD_block:
        parseBlockData(token);
        break;
      case KEYWORD_module:
        parseModule(token);
        break;
      case KEYWORD_program:
        parseSubprogram(token, TAG_PROGRAM);
        break;
      case KEYWORD_function:
        parseSubprogram(token, TAG_FUNCTION);
        break;
      case KEYWORD_subroutine:
        parseSubprogram(token, TAG_SUBROUTINE);
        break;
      case KEYWORD_end:
        skipToNextStatement(token);
        break;
      default:
        if (isSubprogramPrefix(token)) {
          readToken(token);
        } else if (isWord(token, "submodule")) {
          parseSubmodule(token);
        } else {
          bool declared = parseSpecificationPart(token);
          bool execution = parseExecutionPart(token);
          if (!declared && !execution) readToken(token);
        }
        break;
    }
  }
}

// One pass over the current file; true asks for a free-form pass.
bool findFortranTags(unsigned int passCount) {
  FreeSourceForm = (passCount > 1);
  Ungetc = 0;
  Column = 0;
  ParsingString = false;
  FreeNewline = true;
  Nesting = 0;
  Ancestors.clear();
  HavePendingLabel = false;

  bool retry = false;
  tokenInfo token;
  try {
    parseProgramUnits(&token);
  } catch (const FortranException& exception) {
    if (exception.value == ExceptionFixedFormat && !FreeSourceForm) {
      verbose("%s: not fixed source form; retry as free source form\n",
              File->source.name.buffer());
      retry = true;
    }
  }
  Ancestors.clear();
  Nesting = 0;
  ParsingString = false;
  // Leave nothing pushed back for the next file.
  Ungetc = 0;
  if (File->ungetch != 0) fileGetc();
  return retry;
}

// Registers the keywords.
void initialize(langType language) {
  Lang_fortran = language;
  for (const keywordDesc& k : FortranKeywordTable) {
    assert(strlen(k.name) <= kMaxKeywordLength);
    addKeyword(k.name, language, k.id);
  }
}

}  // namespace

// The registry's definition of the Fortran language.
std::unique_ptr<parserDefinition> FortranParser() {
  static const char* const extensions[] = {"f", "for", "ftn", "f77", "f90", "f95", nullptr};
  auto def = parserNew("Fortran");
  def->kinds = FortranKinds;
  def->kindCount = TAG_COUNT;
  def->extensions = extensions;
  def->parser2 = findFortranTags;
  def->initialize = initialize;
  return def;
}
