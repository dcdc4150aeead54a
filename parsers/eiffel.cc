// Eiffel: classes, their features (routines and attributes, also those
// introduced by renaming a parent's feature) and the local entities of
// routines, for the form of the language whose routine bodies follow "is".
#include <cassert>
#include <cstring>
#include <memory>

#include "main/options.h"
#include "output/entry.h"
#include "parse/parse.h"
#include "parse/read.h"
#include "util/keyword.h"
#include "util/routines.h"
#include "util/vstring.h"

namespace {

// What a token is.
enum tokenType {
  TOKEN_UNDEFINED,
  TOKEN_BANG,
  TOKEN_CHARACTER,
  TOKEN_CLOSE_BRACE,
  TOKEN_CLOSE_BRACKET,
  TOKEN_CLOSE_PAREN,
  TOKEN_COLON,
  TOKEN_COMMA,
  TOKEN_CONSTRAINT,
  TOKEN_DOT,
  TOKEN_DOLLAR,
  TOKEN_IDENTIFIER,
  TOKEN_KEYWORD,
  TOKEN_NUMERIC,
  TOKEN_OPEN_BRACE,
  TOKEN_OPEN_BRACKET,
  TOKEN_OPEN_PAREN,
  TOKEN_OPERATOR,
  TOKEN_OTHER,
  TOKEN_SEPARATOR,
  TOKEN_STRING,
  TOKEN_TILDE
};

// Keyword identifiers, in the order of EiffelKeywordTable.
enum eKeywordId {
  KEYWORD_alias,
  KEYWORD_all,
  KEYWORD_and,
  KEYWORD_as,
  KEYWORD_check,
  KEYWORD_class,
  KEYWORD_convert,
  KEYWORD_create,
  KEYWORD_creation,
  KEYWORD_Current,
  KEYWORD_debug,
  KEYWORD_deferred,
  KEYWORD_do,
  KEYWORD_else,
  KEYWORD_elseif,
  KEYWORD_end,
  KEYWORD_ensure,
  KEYWORD_expanded,
  KEYWORD_export,
  KEYWORD_external,
  KEYWORD_false,
  KEYWORD_feature,
  KEYWORD_from,
  KEYWORD_frozen,
  KEYWORD_if,
  KEYWORD_implies,
  KEYWORD_indexing,
  KEYWORD_infix,
  KEYWORD_inherit,
  KEYWORD_inspect,
  KEYWORD_invariant,
  KEYWORD_is,
  KEYWORD_like,
  KEYWORD_local,
  KEYWORD_loop,
  KEYWORD_not,
  KEYWORD_obsolete,
  KEYWORD_old,
  KEYWORD_once,
  KEYWORD_or,
  KEYWORD_prefix,
  KEYWORD_redefine,
  KEYWORD_rename,
  KEYWORD_require,
  KEYWORD_rescue,
  KEYWORD_Result,
  KEYWORD_retry,
  KEYWORD_select,
  KEYWORD_separate,
  KEYWORD_strip,
  KEYWORD_then,
  KEYWORD_true,
  KEYWORD_undefine,
  KEYWORD_unique,
  KEYWORD_until,
  KEYWORD_variant,
  KEYWORD_when,
  KEYWORD_xor
};

// One row of the keyword table.
struct keywordDesc {
  const char* name;  // the keyword in lower case
  keywordId id;      // its identifier
};

// Every Eiffel keyword; words are looked up in lower case.
const keywordDesc EiffelKeywordTable[] = {
    {"alias", KEYWORD_alias},       {"all", KEYWORD_all},
    {"and", KEYWORD_and},           {"as", KEYWORD_as},
    {"check", KEYWORD_check},       {"class", KEYWORD_class},
    {"convert", KEYWORD_convert},   {"create", KEYWORD_create},
    {"creation", KEYWORD_creation}, {"current", KEYWORD_Current},
    {"debug", KEYWORD_debug},       {"deferred", KEYWORD_deferred},
    {"do", KEYWORD_do},             {"else", KEYWORD_else},
    {"elseif", KEYWORD_elseif},     {"end", KEYWORD_end},
    {"ensure", KEYWORD_ensure},     {"expanded", KEYWORD_expanded},
    {"export", KEYWORD_export},     {"external", KEYWORD_external},
    {"false", KEYWORD_false},       {"feature", KEYWORD_feature},
    {"from", KEYWORD_from},         {"frozen", KEYWORD_frozen},
    {"if", KEYWORD_if},             {"implies", KEYWORD_implies},
    {"indexing", KEYWORD_indexing}, {"infix", KEYWORD_infix},
    {"inherit", KEYWORD_inherit},   {"inspect", KEYWORD_inspect},
    {"invariant", KEYWORD_invariant}, {"is", KEYWORD_is},
    {"like", KEYWORD_like},         {"local", KEYWORD_local},
    {"loop", KEYWORD_loop},         {"not", KEYWORD_not},
    {"obsolete", KEYWORD_obsolete}, {"old", KEYWORD_old},
    {"once", KEYWORD_once},         {"or", KEYWORD_or},
    {"prefix", KEYWORD_prefix},     {"redefine", KEYWORD_redefine},
    {"rename", KEYWORD_rename},     {"require", KEYWORD_require},
    {"rescue", KEYWORD_rescue},     {"result", KEYWORD_Result},
    {"retry", KEYWORD_retry},       {"select", KEYWORD_select},
    {"separate", KEYWORD_separate}, {"strip", KEYWORD_strip},
    {"then", KEYWORD_then},         {"true", KEYWORD_true},
    {"undefine", KEYWORD_undefine}, {"unique", KEYWORD_unique},
    {"until", KEYWORD_until},       {"variant", KEYWORD_variant},
    {"when", KEYWORD_when},         {"xor", KEYWORD_xor},
};

// Kinds of tag, indexing EiffelKinds.
enum eiffelKind { EKIND_CLASS, EKIND_FEATURE, EKIND_LOCAL, EKIND_QUALIFIED_TAGS };

// The language's kinds, switched by --eiffel-kinds.
kindOption EiffelKinds[EKIND_QUALIFIED_TAGS] = {
    {true, 'c', "class", "classes"},
    {true, 'f', "feature", "features"},
    {false, 'l', "local", "local entities"},
};

// Why the parse of a file stopped early.
enum exception_t { ExceptionNone, ExceptionEOF };

// Thrown by the lexer at the end of input.
struct EiffelException {
  exception_t value;  // the reason
};

// The one token of a file, with what it carries from construct to construct.
struct tokenInfo {
  tokenType type = TOKEN_UNDEFINED;  // kind of token
  keywordId keyword = KEYWORD_NONE;  // the keyword, or KEYWORD_NONE
  bool isExported = true;            // features now declared are exported
  vString string;                    // the token's text
  vString className;                 // the class being parsed
  vString featureName;               // the feature last named
};

// The language's registry index, for keyword lookups.
langType Lang_eiffel = LANG_NONE;
// Longer words are never keywords.
constexpr size_t kMaxKeywordLength = 9;
// Reused buffers: a qualified name, a local's scope.
thread_local vString QualifiedName;
thread_local vString LocalScope;
// Reused by the manifest-string reader.
thread_local vString VerbatimCloser;
thread_local vString LastLine;
thread_local vString NumberText;

// Character classes of the C locale, whatever the process locale.
inline bool isAsciiAlpha(int c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
inline bool isAsciiDigit(int c) { return c >= '0' && c <= '9'; }
inline bool isSpaceChar(int c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// Pushes c back to the reader unless it is white space or the end of input.
void ungetUnlessSpace(int c) {
  if (c != EOF && !isSpaceChar(c)) fileUngetc(c);
}

// Pushes c back to the reader unless it is the end of input.
void ungetChar(int c) {
  if (c != EOF) fileUngetc(c);
}

// Reads through the next c (or to the end of input); returns the last
// character read.
int skipToCharacter(int c) {
  int d;
  do d = fileGetc();
  while (d != EOF && d != c);
  return d;
}

// --- Lexer -----------------------------------------------------------------

// Appends to string an optional sign and a run of digits and underscores.
// With c 0 the first character is read first; a leading non-digit other
// than "-" is dropped.
void parseInteger(vString* string, int c) {
  if (c == 0) c = fileGetc();
  if (c == '-') {
    string->addChar(c);
    c = fileGetc();
  } else if (!isAsciiDigit(c)) {
    c = fileGetc();
  }
  while (isAsciiDigit(c) || c == '_') {
    string->addChar(c);
    c = fileGetc();
  }
  ungetChar(c);
}

// The value of the decimal code of a %/code/ escape, or 0.
int parseCharacterCode() {
  NumberText.clear();
  parseInteger(&NumberText, 0);
  int c = fileGetc();
  if (c != '/') {
    ungetChar(c);
    return 0;
  }
  int value = 0;
  for (size_t i = 0; i < NumberText.length(); ++i) {
    char d = NumberText[i];
    if (d == '-') return 0;
    if (d == '_') continue;
    value = value * 10 + (d - '0');
    if (value > 255) return 0;
  }
  return value;
}

// The character an escape after "%" stands for; 0 adds nothing.
int parseEscapedCharacter() {
  int c = fileGetc();
  switch (c) {
    case 'A': return '@';
    case 'B': return '\b';
    case 'C': return '^';
    case 'D': return '$';
    case 'F': return '\f';
    case 'H': return '\\';
    case 'L': return '~';
    case 'N': return '\n';
    case 'Q': return '`';
    case 'R': return '\r';
    case 'S': return '#';
    case 'T': return '\t';
    case 'U': return '\0';
    case 'V': return '|';
    case '%': return '%';
    case '\'': return '\'';
    case '"': return '"';
    case '(': return '[';
    case ')': return ']';
    case '<': return '{';
    case '>': return '}';
    case '/': return parseCharacterCode();
    case '\n':
      skipToCharacter('%');  // the string goes on after the next "%"
      return 0;
    default:
      return 0;
  }
}

// Reads a manifest string after its opening quote, verbatim strings
// ("[ ... ]") included.
void parseString(vString* string) {
  bool verbatim = false;
  int prev = 0;
  VerbatimCloser.clear();
  LastLine.clear();
  for (;;) {
    int c = fileGetc();
    if (c == EOF) break;
    if (c == '"') {
      if (!verbatim) break;
      if (LastLine.view() == VerbatimCloser.view()) break;
    } else if (c == '\n') {
      if (verbatim) LastLine.clear();
      if (prev == '[') {
        verbatim = true;
        VerbatimCloser.copyS("]");
        VerbatimCloser.ncatS(string->buffer(), string->length() - 1);
        LastLine.clear();
        string->clear();
      }
      if (verbatim) {
        // The line end and the indentation after it are dropped.
        do c = fileGetc();
        while (isSpaceChar(c));
        if (c == EOF) break;
      }
    } else if (c == '%') {
      c = parseEscapedCharacter();
    }
    string->addChar(c);
    if (verbatim) LastLine.addChar(c);
    prev = c;
  }
}

// Reads a character constant after its opening quote.
void parseCharacter() {
  int c = fileGetc();
  if (c == '%') parseEscapedCharacter();
  if (c == EOF || c == '\n') return;  // nothing left on the line to skip
  int closing = fileGetc();
  if (closing != '\'' && closing != '\n') skipToCharacter('\n');
}

// Reads a number whose first digit is c.
void parseNumber(vString* string, int c) {
  parseInteger(string, c);
  c = fileGetc();
  if (c == '.') {
    string->addChar(c);
    parseInteger(string, 0);
    c = fileGetc();
  }
  if (c == 'e' || c == 'E') {
    string->addChar(c);
    parseInteger(string, 0);
  } else {
    ungetUnlessSpace(c);
  }
}

// The keyword for the lower-cased text of word, or KEYWORD_NONE.
keywordId lookupLower(const vString& word) {
  if (word.length() > kMaxKeywordLength) return KEYWORD_NONE;
  char lower[kMaxKeywordLength + 1];
  size_t n = 0;
  for (char ch : word.view()) lower[n++] = (ch >= 'A' && ch <= 'Z') ? static_cast<char>(ch - 'A' + 'a') : ch;
  lower[n] = '\0';
  return lookupKeyword(lower, Lang_eiffel);
}

// Reads a word and classifies it as a keyword or an identifier.
void parseIdentifier(tokenInfo* token, int c) {
  do {
    token->string.addChar(c);
    c = fileGetc();
  } while (isAsciiAlpha(c) || isAsciiDigit(c) || c == '_');
  ungetUnlessSpace(c);
  token->keyword = lookupLower(token->string);
  token->type = token->keyword == KEYWORD_NONE ? TOKEN_IDENTIFIER : TOKEN_KEYWORD;
}

// Reads the next token; the end of input leaves the file's parse.
void readToken(tokenInfo* token) {
  token->type = TOKEN_UNDEFINED;
  token->keyword = KEYWORD_NONE;
  token->string.clear();

  for (;;) {
    int c;
    do c = fileGetc();
    while (c == ' ' || c == '\t' || c == '\n' || c == ';');

    switch (c) {
      case EOF:
        throw EiffelException{ExceptionEOF};
      case '!': token->type = TOKEN_BANG; break;
      case '$': token->type = TOKEN_DOLLAR; break;
      case '(': token->type = TOKEN_OPEN_PAREN; break;
      case ')': token->type = TOKEN_CLOSE_PAREN; break;
      case ',': token->type = TOKEN_COMMA; break;
      case '.': token->type = TOKEN_DOT; break;
      case '[': token->type = TOKEN_OPEN_BRACKET; break;
      case ']': token->type = TOKEN_CLOSE_BRACKET; break;
      case '{': token->type = TOKEN_OPEN_BRACE; break;
      case '}': token->type = TOKEN_CLOSE_BRACE; break;
      case '~': token->type = TOKEN_TILDE; break;
      case '+':
      case '*':
      case '^':
      case '=':
        token->type = TOKEN_OPERATOR;
        break;
      case '-': {
        int next = fileGetc();
        if (next == '>') {
          token->type = TOKEN_CONSTRAINT;
        } else if (next == '-') {
          skipToCharacter('\n');  // a comment
          continue;
        } else {
          ungetUnlessSpace(next);
          token->type = TOKEN_OPERATOR;
        }
        break;
      }
      case ':':
      case '?': {
        int next = fileGetc();
        if (next == '=') {
          token->type = TOKEN_OPERATOR;
        } else {
          ungetUnlessSpace(next);
          token->type = TOKEN_COLON;
        }
        break;
      }
      case '<':
      case '>': {
        int next = fileGetc();
        if (next != '=' && next != '>') ungetUnlessSpace(next);
        token->type = TOKEN_OPERATOR;
        break;
      }
      case '/': {
        int next = fileGetc();
        if (next != '/' && next != '=') ungetUnlessSpace(next);
        token->type = TOKEN_OPERATOR;
        break;
      }
      case '\\': {
        int next = fileGetc();
        if (next != '\\') ungetUnlessSpace(next);
        token->type = TOKEN_OPERATOR;
        break;
      }
      case '"':
        token->type = TOKEN_STRING;
        parseString(&token->string);
        break;
      case '\'':
        token->type = TOKEN_CHARACTER;
        parseCharacter();
        break;
      case '@':
      case '#':
      case '|':
      case '&':
        // A free operator: every following printable character.
        do {
          token->string.addChar(c);
          c = fileGetc();
        } while (c > ' ');
        ungetUnlessSpace(c);
        token->type = TOKEN_OPERATOR;
        break;
      default:
        if (isAsciiAlpha(c)) {
          parseIdentifier(token, c);
        } else if (isAsciiDigit(c)) {
          parseNumber(&token->string, c);
          token->type = TOKEN_NUMERIC;
        }
        break;
    }
    return;
  }
}

// --- Tags --------------------------------------------------------------------

// Token tests.
bool isType(const tokenInfo* token, tokenType type) { return token->type == type; }
bool isKeyword(const tokenInfo* token, keywordId keyword) { return token->keyword == keyword; }

// Reads until the token is keyword (nothing is read when it already is).
void findKeyword(tokenInfo* token, keywordId keyword) {
  while (!isKeyword(token, keyword)) readToken(token);
}

// Tags the class named by token.
void makeEiffelClassTag(const tokenInfo* token) {
  if (!EiffelKinds[EKIND_CLASS].enabled) return;
  tagEntryInfo e;
  initTagEntry(&e, token->string.buffer());
  e.kindName = EiffelKinds[EKIND_CLASS].name;
  e.kind = static_cast<char>(EiffelKinds[EKIND_CLASS].letter);
  makeTagEntry(&e);
}

// Tags the feature named by token, and remembers its name.
void makeEiffelFeatureTag(tokenInfo* token) {
  // An empty operator string (infix "") names nothing.
  if (EiffelKinds[EKIND_FEATURE].enabled && !token->string.empty() &&
      (token->isExported || Option.include.fileScope)) {
    tagEntryInfo e;
    initTagEntry(&e, token->string.buffer());
    e.isFileScope = !token->isExported;
    e.kindName = EiffelKinds[EKIND_FEATURE].name;
    e.kind = static_cast<char>(EiffelKinds[EKIND_FEATURE].letter);
    e.extensionFields.scope[0] = EiffelKinds[EKIND_CLASS].name;
    e.extensionFields.scope[1] = token->className.buffer();
    makeTagEntry(&e);
    if (Option.include.qualifiedTags) {
      QualifiedName.copyS(token->className.view());
      QualifiedName.addChar('.');
      QualifiedName.catS(token->string.view());
      e.name = QualifiedName.buffer();
      makeTagEntry(&e);
    }
  }
  token->featureName.copyS(token->string.view());
}

// Tags a local entity of the current feature.
void makeEiffelLocalTag(const tokenInfo* token) {
  if (!EiffelKinds[EKIND_LOCAL].enabled || !Option.include.fileScope) return;
  LocalScope.copyS(token->className.view());
  LocalScope.addChar('.');
  LocalScope.catS(token->featureName.view());
  tagEntryInfo e;
  initTagEntry(&e, token->string.buffer());
  e.isFileScope = true;
  e.kindName = EiffelKinds[EKIND_LOCAL].name;
  e.kind = static_cast<char>(EiffelKinds[EKIND_LOCAL].letter);
  e.extensionFields.scope[0] = EiffelKinds[EKIND_FEATURE].name;
  e.extensionFields.scope[1] = LocalScope.buffer();
  makeTagEntry(&e);
}

// --- Grammar -------------------------------------------------------------------

// Skips a bracketed generic parameter list, nested lists included.
void parseGeneric(tokenInfo* token) {
  unsigned int depth = 0;
  do {
    if (isType(token, TOKEN_OPEN_BRACKET))
      ++depth;
    else if (isType(token, TOKEN_CLOSE_BRACKET))
      --depth;
    readToken(token);
  } while (depth > 0);
}

// Skips a type whose name is the current token.
void parseType(tokenInfo* token) {
  bool bitType = token->string == "BIT";
  readToken(token);
  if (bitType && isType(token, TOKEN_NUMERIC))
    readToken(token);
  else if (isType(token, TOKEN_OPEN_BRACKET))
    parseGeneric(token);
}

// Skips an anchored type ("like anchor") whose "like" is the current token.
void parseAnchoredType(tokenInfo* token) {
  readToken(token);
  if (isType(token, TOKEN_IDENTIFIER) || isKeyword(token, KEYWORD_Current)) readToken(token);
}

// True when the token names a feature (an identifier, or the operator
// string of infix or prefix); a leading "frozen" is passed over.
bool readFeatureName(tokenInfo* token) {
  if (isKeyword(token, KEYWORD_frozen)) readToken(token);
  if (isType(token, TOKEN_IDENTIFIER)) return true;
  if (isKeyword(token, KEYWORD_infix) || isKeyword(token, KEYWORD_prefix)) {
    readToken(token);
    return isType(token, TOKEN_STRING);
  }
  return false;
}

// The local declarations of a routine, up to its "do" or "once".
void parseLocal(tokenInfo* token) {
  readToken(token);
  while (!isKeyword(token, KEYWORD_do) && !isKeyword(token, KEYWORD_once)) {
    if (isType(token, TOKEN_IDENTIFIER)) makeEiffelLocalTag(token);
    readToken(token);
    if (isType(token, TOKEN_COLON)) {
      readToken(token);
      if (isKeyword(token, KEYWORD_expanded)) readToken(token);
      if (isType(token, TOKEN_IDENTIFIER))
        parseType(token);
      else if (isKeyword(token, KEYWORD_like))
        parseAnchoredType(token);  // the anchor is no local
    }
  }
}

// After "is": a routine body through its "end", or a constant value.
void parseFeatureEnd(tokenInfo* token) {
  readToken(token);
  switch (token->keyword) {
    case KEYWORD_deferred:
    case KEYWORD_do:
    case KEYWORD_external:
    case KEYWORD_local:
    case KEYWORD_obsolete:
    case KEYWORD_once:
    case KEYWORD_require: {
      unsigned long depth = 1;
      do {
        switch (token->keyword) {
          case KEYWORD_check:
          case KEYWORD_debug:
          case KEYWORD_from:
          case KEYWORD_if:
          case KEYWORD_inspect:
            ++depth;
            break;
          case KEYWORD_end:
            --depth;
            break;
          case KEYWORD_local:
            parseLocal(token);
            break;
          default:
            break;
        }
        readToken(token);
      } while (depth > 0);
      break;
    }
    default:
      // A constant, perhaps with a sign.
      if (isType(token, TOKEN_OPERATOR)) readToken(token);
      readToken(token);
      break;
  }
}

// One feature declaration; false when no feature name was found.
bool parseFeature(tokenInfo* token) {
  bool found = false;
  while (readFeatureName(token)) {
    found = true;
    makeEiffelFeatureTag(token);
    readToken(token);
    if (isType(token, TOKEN_COMMA)) readToken(token);
  }
  if (found) {
    if (isType(token, TOKEN_OPEN_PAREN)) {
      // The formal arguments.
      while (!isType(token, TOKEN_CLOSE_PAREN)) readToken(token);
      readToken(token);
    }
    if (isType(token, TOKEN_COLON)) {
      readToken(token);
      if (isKeyword(token, KEYWORD_expanded)) readToken(token);
      if (isType(token, TOKEN_IDENTIFIER))
        parseType(token);
      else if (isKeyword(token, KEYWORD_like))
        parseAnchoredType(token);
    }
    if (isKeyword(token, KEYWORD_obsolete)) {
      readToken(token);
      if (isType(token, TOKEN_STRING)) readToken(token);
    }
    if (isKeyword(token, KEYWORD_is)) parseFeatureEnd(token);
  }
  return found;
}

// "feature" with its optional export list ({NONE} hides what follows).
void parseExport(tokenInfo* token) {
  token->isExported = true;
  readToken(token);
  if (isType(token, TOKEN_OPEN_BRACE)) {
    token->isExported = false;
    while (!isType(token, TOKEN_CLOSE_BRACE)) {
      if (isType(token, TOKEN_IDENTIFIER) && struppercmp(token->string.buffer(), "NONE") != 0)
        token->isExported = true;
      readToken(token);
    }
    readToken(token);
  }
}

// The feature clauses of a class, up to its "end", "invariant" or "indexing".
void parseFeatureClauses(tokenInfo* token) {
  do {
    if (isKeyword(token, KEYWORD_feature)) parseExport(token);
    if (!isKeyword(token, KEYWORD_feature) && !isKeyword(token, KEYWORD_invariant) &&
        !isKeyword(token, KEYWORD_indexing)) {
      if (!parseFeature(token)) readToken(token);
    }
  } while (!isKeyword(token, KEYWORD_end) && !isKeyword(token, KEYWORD_invariant) &&
           !isKeyword(token, KEYWORD_indexing));
}

// A rename clause: each "old as new" tags the new name. The clause reads
// past the "end" of its feature adaptation.
void parseRename(tokenInfo* token) {
  do {
    readToken(token);
    if (readFeatureName(token)) {
      readToken(token);
      if (isKeyword(token, KEYWORD_as)) {
        readToken(token);
        if (readFeatureName(token)) {
          makeEiffelFeatureTag(token);
          readToken(token);
        }
      }
    }
  } while (isType(token, TOKEN_COMMA));
  findKeyword(token, KEYWORD_end);
  readToken(token);
}

// An inheritance clause: each parent with its feature adaptation.
void parseInherit(tokenInfo* token) {
  readToken(token);
  while (isType(token, TOKEN_IDENTIFIER)) {
    parseType(token);
    switch (token->keyword) {
      case KEYWORD_rename:
        parseRename(token);
        break;
      case KEYWORD_export:
      case KEYWORD_undefine:
      case KEYWORD_redefine:
      case KEYWORD_select:
        findKeyword(token, KEYWORD_end);
        readToken(token);
        break;
      case KEYWORD_end:
        readToken(token);
        break;
      default:
        break;
    }
  }
}

// A class from its "class" keyword through its "end".
void parseClass(tokenInfo* token) {
  readToken(token);
  if (isType(token, TOKEN_IDENTIFIER)) {
    makeEiffelClassTag(token);
    token->className.copyS(token->string.view());
    readToken(token);
  }
  while (!isKeyword(token, KEYWORD_end)) {
    if (isType(token, TOKEN_OPEN_BRACKET))
      parseGeneric(token);
    else if (!isType(token, TOKEN_KEYWORD))
      readToken(token);
    else if (isKeyword(token, KEYWORD_inherit))
      parseInherit(token);
    else if (isKeyword(token, KEYWORD_feature))
      parseFeatureClauses(token);
    else
      readToken(token);
  }
}

// The parser's entry: every class of the file.
void findEiffelTags() {
  tokenInfo token;
  try {
    for (;;) {
      findKeyword(&token, KEYWORD_class);
      parseClass(&token);
    }
  } catch (const EiffelException&) {
    // The end of input ends the file; the tags made stay.
  }
}

// Registers the keywords.
void initialize(langType language) {
  Lang_eiffel = language;
  for (const keywordDesc& k : EiffelKeywordTable) {
    assert(strlen(k.name) <= kMaxKeywordLength);
    addKeyword(k.name, language, k.id);
  }
}

}  // namespace

// The registry's definition of the Eiffel language.
std::unique_ptr<parserDefinition> EiffelParser() {
  static const char* const extensions[] = {"e", nullptr};
  auto def = parserNew("Eiffel");
  def->kinds = EiffelKinds;
  def->kindCount = EKIND_QUALIFIED_TAGS;
  def->extensions = extensions;
  def->parser = findEiffelTags;
  def->initialize = initialize;
  return def;
}
