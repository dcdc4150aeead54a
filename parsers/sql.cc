// SQL: schema objects and PL/SQL-style program units.
//
// A tokenizer feeds small routines, one per statement keyword, that read
// just enough tokens to find a name and then skip to the end of the
// statement. Names of nested objects carry a dotted scope (`table.column`,
// `procedure.variable`).
#include <memory>
#include <string_view>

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
  TOKEN_BLOCK_LABEL_BEGIN,
  TOKEN_BLOCK_LABEL_END,
  TOKEN_CHARACTER,
  TOKEN_CLOSE_PAREN,
  TOKEN_SEMICOLON,
  TOKEN_COMMA,
  TOKEN_IDENTIFIER,
  TOKEN_KEYWORD,
  TOKEN_OPEN_PAREN,
  TOKEN_OPERATOR,
  TOKEN_OTHER,
  TOKEN_STRING,
  TOKEN_PERIOD,
  TOKEN_OPEN_CURLY,
  TOKEN_CLOSE_CURLY,
  TOKEN_TILDE,
  TOKEN_FORWARD_SLASH
};

// Keyword identifiers of the language.
enum {
  KEYWORD_is,
  KEYWORD_begin,
  KEYWORD_body,
  KEYWORD_cursor,
  KEYWORD_declare,
  KEYWORD_end,
  KEYWORD_function,
  KEYWORD_if,
  KEYWORD_loop,
  KEYWORD_case,
  KEYWORD_for,
  KEYWORD_call,
  KEYWORD_package,
  KEYWORD_pragma,
  KEYWORD_procedure,
  KEYWORD_record,
  KEYWORD_object,
  KEYWORD_ref,
  KEYWORD_rem,
  KEYWORD_return,
  KEYWORD_returns,
  KEYWORD_subtype,
  KEYWORD_table,
  KEYWORD_trigger,
  KEYWORD_type,
  KEYWORD_index,
  KEYWORD_event,
  KEYWORD_publication,
  KEYWORD_service,
  KEYWORD_domain,
  KEYWORD_datatype,
  KEYWORD_result,
  KEYWORD_when,
  KEYWORD_then,
  KEYWORD_variable,
  KEYWORD_exception,
  KEYWORD_at,
  KEYWORD_on,
  KEYWORD_primary,
  KEYWORD_references,
  KEYWORD_unique,
  KEYWORD_check,
  KEYWORD_constraint,
  KEYWORD_foreign,
  KEYWORD_ml_table,
  KEYWORD_ml_table_lang,
  KEYWORD_ml_table_dnet,
  KEYWORD_ml_table_java,
  KEYWORD_ml_table_chk,
  KEYWORD_ml_conn,
  KEYWORD_ml_conn_lang,
  KEYWORD_ml_conn_dnet,
  KEYWORD_ml_conn_java,
  KEYWORD_ml_conn_chk,
  KEYWORD_local,
  KEYWORD_temporary,
  KEYWORD_drop,
  KEYWORD_view,
  KEYWORD_synonym,
  KEYWORD_handler,
  KEYWORD_comment,
  KEYWORD_go
};

// One keyword text and its identifier.
struct keywordDesc {
  const char* name;
  keywordId id;
};

// Every keyword, registered in this order by initialize. `domain` and
// `datatype` have identifiers but no text: as words they are ordinary names.
const keywordDesc SqlKeywordTable[] = {
    {"as", KEYWORD_is},
    {"begin", KEYWORD_begin},
    {"body", KEYWORD_body},
    {"cursor", KEYWORD_cursor},
    {"declare", KEYWORD_declare},
    {"end", KEYWORD_end},
    {"function", KEYWORD_function},
    {"if", KEYWORD_if},
    {"is", KEYWORD_is},
    {"loop", KEYWORD_loop},
    {"case", KEYWORD_case},
    {"for", KEYWORD_for},
    {"call", KEYWORD_call},
    {"package", KEYWORD_package},
    {"pragma", KEYWORD_pragma},
    {"procedure", KEYWORD_procedure},
    {"record", KEYWORD_record},
    {"object", KEYWORD_object},
    {"ref", KEYWORD_ref},
    {"rem", KEYWORD_rem},
    {"return", KEYWORD_return},
    {"returns", KEYWORD_returns},
    {"subtype", KEYWORD_subtype},
    {"table", KEYWORD_table},
    {"trigger", KEYWORD_trigger},
    {"type", KEYWORD_type},
    {"index", KEYWORD_index},
    {"event", KEYWORD_event},
    {"publication", KEYWORD_publication},
    {"service", KEYWORD_service},
    {"result", KEYWORD_result},
    {"when", KEYWORD_when},
    {"then", KEYWORD_then},
    {"variable", KEYWORD_variable},
    {"exception", KEYWORD_exception},
    {"at", KEYWORD_at},
    {"on", KEYWORD_on},
    {"primary", KEYWORD_primary},
    {"references", KEYWORD_references},
    {"unique", KEYWORD_unique},
    {"check", KEYWORD_check},
    {"constraint", KEYWORD_constraint},
    {"foreign", KEYWORD_foreign},
    {"ml_add_table_script", KEYWORD_ml_table},
    {"ml_add_lang_table_script", KEYWORD_ml_table_lang},
    {"ml_add_dnet_table_script", KEYWORD_ml_table_dnet},
    {"ml_add_java_table_script", KEYWORD_ml_table_java},
    {"ml_add_lang_table_script_chk", KEYWORD_ml_table_chk},
    {"ml_add_connection_script", KEYWORD_ml_conn},
    {"ml_add_lang_connection_script", KEYWORD_ml_conn_lang},
    {"ml_add_dnet_connection_script", KEYWORD_ml_conn_dnet},
    {"ml_add_java_connection_script", KEYWORD_ml_conn_java},
    {"ml_add_lang_conn_script_chk", KEYWORD_ml_conn_chk},
    {"local", KEYWORD_local},
    {"temporary", KEYWORD_temporary},
    {"drop", KEYWORD_drop},
    {"view", KEYWORD_view},
    {"synonym", KEYWORD_synonym},
    {"handler", KEYWORD_handler},
    {"comment", KEYWORD_comment},
    {"go", KEYWORD_go},
};

// Shortest and longest keyword texts; other words are never looked up.
constexpr size_t kMinKeywordLength = 2;
constexpr size_t kMaxKeywordLength = 29;

// The tag kinds, indexing SqlKinds.
enum sqlKind {
  SQLTAG_CURSOR,
  SQLTAG_PROTOTYPE,
  SQLTAG_FUNCTION,
  SQLTAG_FIELD,
  SQLTAG_LOCAL_VARIABLE,
  SQLTAG_BLOCK_LABEL,
  SQLTAG_PACKAGE,
  SQLTAG_PROCEDURE,
  SQLTAG_RECORD,
  SQLTAG_SUBTYPE,
  SQLTAG_TABLE,
  SQLTAG_TRIGGER,
  SQLTAG_VARIABLE,
  SQLTAG_INDEX,
  SQLTAG_EVENT,
  SQLTAG_PUBLICATION,
  SQLTAG_SERVICE,
  SQLTAG_DOMAIN,
  SQLTAG_VIEW,
  SQLTAG_SYNONYM,
  SQLTAG_MLTABLE,
  SQLTAG_MLCONN,
  SQLTAG_TYPE,
  SQLTAG_SCHEMA,
  SQLTAG_EXTENSION,
  SQLTAG_SEQUENCE,
  SQLTAG_COUNT
};

// Kinds as they appear in tag files; options switch `enabled`.
kindOption SqlKinds[] = {
    {true, 'c', "cursor", "cursors"},
    {false, 'd', "prototype", "prototypes"},
    {true, 'f', "function", "functions"},
    {true, 'F', "field", "record fields"},
    {false, 'l', "local", "local variables"},
    {true, 'L', "label", "block label"},
    {true, 'P', "package", "packages"},
    {true, 'p', "procedure", "procedures"},
    {false, 'r', "record", "records"},
    {true, 's', "subtype", "subtypes"},
    {true, 't', "table", "tables"},
    {true, 'T', "trigger", "triggers"},
    {true, 'v', "variable", "variables"},
    {true, 'i', "index", "indexes"},
    {true, 'e', "event", "events"},
    {true, 'U', "publication", "publications"},
    {true, 'R', "service", "services"},
    {true, 'D', "domain", "domains"},
    {true, 'V', "view", "views"},
    {true, 'n', "synonym", "synonyms"},
    {true, 'x', "mltable", "MobiLink Table Scripts"},
    {true, 'y', "mlconn", "MobiLink Conn Scripts"},
    {true, 'Y', "type", "types"},
    {true, 'S', "schema", "schemas"},
    {true, 'E', "extension", "extensions"},
    {true, 'Q', "sequence", "sequences"},
};

// One token.
struct tokenInfo {
  tokenType type = TOKEN_UNDEFINED;  // what the token is
  keywordId keyword = KEYWORD_NONE;  // which keyword, or KEYWORD_NONE
  vString string;                    // the word as written, or the string's contents
  vString scope;                     // dotted prefix attached by the parser
  unsigned long lineNumber = 0;      // source line of a word or string
  long filePosition = 0;             // start of that line
};

// Thrown at end of input; caught by findSqlTags.
struct eofException {};

// Thrown when nesting runs deeper than the parser is willing to recurse.
struct nestingException {};

// Deepest recursion through blocks and statement lists before a file's
// parse ends.
constexpr int kMaxDepth = 1000;

langType Lang_sql = LANG_NONE;         // the language, stored by initialize
thread_local int Depth = 0;            // current recursion depth
thread_local bool LineHasText = false; // something other than blanks was read on this line
thread_local bool InCreate = false;    // the statement being read began with CREATE

// Counts one level of recursion for the lifetime of a routine's frame.
class depthGuard {
 public:
  depthGuard() {
    if (++Depth > kMaxDepth) {
      --Depth;
      throw nestingException();
    }
  }
  ~depthGuard() { --Depth; }
  depthGuard(const depthGuard&) = delete;
  depthGuard& operator=(const depthGuard&) = delete;
};

// Tests of a token's type and keyword.
bool isType(const tokenInfo& t, tokenType type) { return t.type == type; }
bool isKeyword(const tokenInfo& t, keywordId k) { return t.keyword == k; }

// The next character, keeping track of whether the current line has text
// before the character returned.
int sqlGetc() {
  int c = fileGetc();
  if (c == '\n')
    LineHasText = false;
  else if (c != ' ' && c != '\t')
    LineHasText = true;
  return c;
}

// Reads up to and including c (or end of input); returns the last read.
int skipToCharacter(int c) {
  int d;
  do {
    d = sqlGetc();
  } while (d != EOF && d != c);
  return d;
}

// Whether c continues a word.
bool isIdentChar(int c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
         c == '$' || c == '@' || c == '_' || c == '#';
}

// Whether c begins a word.
bool isIdentStart(int c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '@' || c == '_';
}

// Whether c is white space of any kind.
bool isWhite(int c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Collects a quoted string after its opening quote.
void parseString(vString& string, int delimiter) {
  for (;;) {
    int c = sqlGetc();
    if (c == EOF || c == delimiter) break;
    string.addChar(c);
  }
}

// After a '$' that begins a token: a dollar-quoted string ($$...$$ or
// $tag$...$tag$) is collected whole; true when it was one. Anything else
// is an undefined token.
bool parseDollarQuote(vString& string) {
  vString tag("$");
  int c = sqlGetc();
  while (isIdentStart(c) || (c >= '0' && c <= '9' && tag.length() > 1)) {
    tag.addChar(c);
    c = sqlGetc();
  }
  if (c != '$') {
    if (c != EOF && !isWhite(c)) fileUngetc(c);
    return false;
  }
  tag.addChar('$');
  // Collect up to the closing tag; a candidate match that fails is kept.
  size_t matched = 0;
  for (;;) {
    c = sqlGetc();
    if (c == EOF) break;
    if (c == tag[matched]) {
      if (++matched == tag.length()) break;
      continue;
    }
    if (matched > 0) {
      for (size_t i = 0; i < matched; ++i) string.addChar(tag[i]);
      matched = (c == '$') ? 1 : 0;
      if (matched == 1) continue;
    }
    string.addChar(c);
  }
  return true;
}

// Collects a word starting with c; the character after it is pushed back
// unless it is white space. Returns that character.
int parseIdentifier(vString& string, int c) {
  do {
    string.addChar(c);
    c = sqlGetc();
  } while (isIdentChar(c));
  if (c != EOF && !isWhite(c)) fileUngetc(c);
  return c;
}

// Looks the word up, ignoring letter case; a word of a length no keyword
// has is not looked up.
keywordId analyzeToken(const vString& name) {
  const size_t n = name.length();
  if (n < kMinKeywordLength || n > kMaxKeywordLength) return KEYWORD_NONE;
  char lower[kMaxKeywordLength + 1];
  for (size_t i = 0; i < n; ++i) {
    const char c = name[i];
    lower[i] = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  }
  lower[n] = '\0';
  return lookupKeyword(lower, Lang_sql);
}

// After a '/' that began its line: passes over the blanks after it and
// tells whether the line ends there, making the '/' a line of its own.
bool slashEndsLine() {
  int c;
  do {
    c = fileGetc();
  } while (c == ' ' || c == '\t');
  if (c == EOF || c == '\n') {
    if (c == '\n') LineHasText = false;
    return true;
  }
  fileUngetc(c);
  return false;
}

// Reads the next token into token; its scope is left as it is.
void readToken(tokenInfo& token) {
  token.type = TOKEN_UNDEFINED;
  token.keyword = KEYWORD_NONE;
  token.string.clear();
  for (;;) {
    bool textBefore;
    int c;
    do {
      textBefore = LineHasText;
      c = sqlGetc();
    } while (c == ' ' || c == '\t' || c == '\n');
    switch (c) {
      case EOF: throw eofException();
      case '(': token.type = TOKEN_OPEN_PAREN; return;
      case ')': token.type = TOKEN_CLOSE_PAREN; return;
      case ';': token.type = TOKEN_SEMICOLON; return;
      case '.': token.type = TOKEN_PERIOD; return;
      case ',': token.type = TOKEN_COMMA; return;
      case '{': token.type = TOKEN_OPEN_CURLY; return;
      case '}': token.type = TOKEN_CLOSE_CURLY; return;
      case '~': token.type = TOKEN_TILDE; return;
      case '\'':
      case '"':
        token.type = TOKEN_STRING;
        parseString(token.string, c);
        token.lineNumber = File->source.lineNumber;
        token.filePosition = File->filePosition;
        return;
      case '$':
        if (parseDollarQuote(token.string)) {
          token.type = TOKEN_STRING;
          token.lineNumber = File->source.lineNumber;
          token.filePosition = File->filePosition;
        }
        return;
      case '-': {
        int d = sqlGetc();
        if (d == '-') {
          skipToCharacter('\n');
          continue;
        }
        if (d != EOF && !isWhite(d)) fileUngetc(d);
        token.type = TOKEN_OPERATOR;
        return;
      }
      case '<':
      case '>': {
        int d = sqlGetc();
        if (c == '<' && d == '<') {
          token.type = TOKEN_BLOCK_LABEL_BEGIN;
        } else if (c == '>' && d == '>') {
          token.type = TOKEN_BLOCK_LABEL_END;
        } else {
          if (d != EOF) fileUngetc(d);
          token.type = TOKEN_UNDEFINED;
        }
        return;
      }
      case '/': {
        int d = sqlGetc();
        if (d == '*') {
          for (;;) {
            if (skipToCharacter('*') == EOF) break;
            d = sqlGetc();
            if (d == '/' || d == EOF) break;
            fileUngetc(d);
          }
          continue;
        }
        if (d == '/') {
          skipToCharacter('\n');
          continue;
        }
        if (d != EOF) fileUngetc(d);
        // Only a '/' standing alone on its line ends a statement; one among
        // other text is a division.
        if (!textBefore && slashEndsLine())
          token.type = TOKEN_FORWARD_SLASH;
        else
          token.type = TOKEN_OPERATOR;
        return;
      }
      default:
        if (isIdentStart(c)) {
          int after = parseIdentifier(token.string, c);
          token.lineNumber = File->source.lineNumber;
          token.filePosition = File->filePosition;
          token.keyword = analyzeToken(token.string);
          if (isKeyword(token, KEYWORD_rem)) {
            // REM comments out the rest of its line; when the word itself
            // ended the line there is nothing left to skip.
            token.keyword = KEYWORD_NONE;
            token.string.clear();
            if (after != '\n' && after != EOF) skipToCharacter('\n');
            continue;
          }
          token.type = token.keyword == KEYWORD_NONE ? TOKEN_IDENTIFIER : TOKEN_KEYWORD;
        }
        // Anything else (digits, operators, high bytes) is undefined.
        return;
    }
  }
}

// A statement terminator: ';', '~', a '/' on a line of its own, or GO.
bool isCmdTerm(const tokenInfo& token) {
  return isType(token, TOKEN_SEMICOLON) || isType(token, TOKEN_TILDE) ||
         isType(token, TOKEN_FORWARD_SLASH) || isKeyword(token, KEYWORD_go);
}

// Names that can be tagged: identifiers and quoted names.
bool qualifies(const tokenInfo& token) {
  return isType(token, TOKEN_IDENTIFIER) || isType(token, TOKEN_STRING);
}

// Advances to a token of the given type.
void findToken(tokenInfo& token, tokenType type) {
  while (!isType(token, type)) readToken(token);
}

// Advances to a token with the given keyword.
void findKeyword(tokenInfo& token, keywordId keyword) {
  while (!isKeyword(token, keyword)) readToken(token);
}

// With checkFirst, advances to a terminator; otherwise reads until one.
void findCmdTerm(tokenInfo& token, bool checkFirst) {
  if (checkFirst && isCmdTerm(token)) return;
  do {
    readToken(token);
  } while (!isCmdTerm(token));
}

// At '(': passes over the parenthesised list; the token after it is current.
void skipArgumentList(tokenInfo& token) {
  if (!isType(token, TOKEN_OPEN_PAREN)) return;
  int level = 1;
  while (level > 0) {
    readToken(token);
    if (isType(token, TOKEN_OPEN_PAREN))
      ++level;
    else if (isType(token, TOKEN_CLOSE_PAREN))
      --level;
  }
  readToken(token);
}

// token.scope becomes token.scope '.' extra.
void addToScope(tokenInfo& token, const vString& extra) {
  if (!token.scope.empty()) token.scope.addChar('.');
  token.scope.catS(extra.view());
}

// Writes a tag for token; its string keeps the qualified name afterwards.
void makeSqlTag(tokenInfo& token, sqlKind kind) {
  if (!SqlKinds[kind].enabled) return;
  if (!token.scope.empty()) {
    vString full(token.scope.view());
    full.addChar('.');
    full.catS(token.string.view());
    token.string.copyS(full.view());
  }
  tagEntryInfo e;
  initTagEntry(&e, token.string.buffer());
  e.lineNumber = token.lineNumber;
  e.filePosition = token.filePosition;
  e.kindName = SqlKinds[kind].name;
  e.kind = static_cast<char>(SqlKinds[kind].letter);
  makeTagEntry(&e);
}

// True when token is the word text, in any letter case.
bool isWord(const tokenInfo& token, const char* text) {
  return isType(token, TOKEN_IDENTIFIER) && struppercmp(token.string.buffer(), text) == 0;
}

// Reads name, then the next main token; a period makes the part after it
// the name. A leading CONCURRENTLY or ONLY (of an index and its table) and
// IF [NOT] EXISTS are passed over.
void readQualifiedName(tokenInfo& token, tokenInfo& name) {
  readToken(name);
  if (isWord(name, "concurrently") || isWord(name, "only")) readToken(name);
  if (isKeyword(name, KEYWORD_if)) {
    readToken(name);
    if (isWord(name, "not")) readToken(name);
    if (isWord(name, "exists")) readToken(name);
  }
  readToken(token);
  if (isType(token, TOKEN_PERIOD)) {
    readToken(name);
    readToken(token);
  }
}

// The block routines call each other.
void parseBlock(tokenInfo& token, bool local);
void parseBlockBody(tokenInfo& token, bool local);
void parseDeclare(tokenInfo& token, bool local);

// `cursor c`, `subtype s`, ...: the next word is the name.
void parseSimple(tokenInfo& token, sqlKind kind) {
  readToken(token);
  if (qualifies(token)) makeSqlTag(token, kind);
}

// At '<<': a block label.
void parseLabel(tokenInfo& token) {
  readToken(token);
  if (isType(token, TOKEN_IDENTIFIER)) {
    makeSqlTag(token, SQLTAG_BLOCK_LABEL);
    readToken(token);
  }
}

// A list of columns or record fields, each tagged in the token's scope.
void parseRecord(tokenInfo& token) {
  depthGuard guard;
  if (!isType(token, TOKEN_OPEN_PAREN)) readToken(token);
  do {
    if (isType(token, TOKEN_COMMA) || isType(token, TOKEN_OPEN_PAREN)) readToken(token);
    if (!isKeyword(token, KEYWORD_primary) && !isKeyword(token, KEYWORD_references) &&
        !isKeyword(token, KEYWORD_unique) && !isKeyword(token, KEYWORD_check) &&
        !isKeyword(token, KEYWORD_constraint) && !isKeyword(token, KEYWORD_foreign)) {
      if (qualifies(token)) makeSqlTag(token, SQLTAG_FIELD);
    }
    while (!isType(token, TOKEN_COMMA) && !isType(token, TOKEN_CLOSE_PAREN) &&
           !isType(token, TOKEN_OPEN_PAREN)) {
      readToken(token);
      // A parenthesised type argument such as numeric(10,2) is passed over.
      while (isType(token, TOKEN_OPEN_PAREN)) skipArgumentList(token);
    }
  } while (!isType(token, TOKEN_CLOSE_PAREN));
}

// `type t is ...`: records, tables and ref cursors.
void parseType(tokenInfo& token) {
  vString saveScope(token.scope.view());
  tokenInfo name;
  name.scope.copyS(token.scope.view());
  if (InCreate) {
    readQualifiedName(token, name);
  } else {
    readToken(name);
    if (isType(name, TOKEN_IDENTIFIER)) readToken(token);
  }
  if (isType(name, TOKEN_IDENTIFIER)) {
    if (InCreate && (isCmdTerm(token) || isType(token, TOKEN_OPEN_PAREN))) {
      // CREATE TYPE t; (a shell type) or CREATE TYPE t (INPUT = ...).
      makeSqlTag(name, SQLTAG_TYPE);
    } else if (isKeyword(token, KEYWORD_is)) {
      readToken(token);
      addToScope(token, name.string);
      if (InCreate && isType(token, TOKEN_OPEN_PAREN)) {
        // CREATE TYPE t AS (a int, b text): a composite type and its fields.
        makeSqlTag(name, SQLTAG_TYPE);
        parseRecord(token);
      } else if (InCreate && (isWord(token, "enum") || isWord(token, "range"))) {
        makeSqlTag(name, SQLTAG_TYPE);
      }
      switch (token.keyword) {
        case KEYWORD_record:
        case KEYWORD_object:
          makeSqlTag(name, SQLTAG_RECORD);
          parseRecord(token);
          break;
        case KEYWORD_table: makeSqlTag(name, SQLTAG_TABLE); break;
        case KEYWORD_ref:
          readToken(token);
          if (isKeyword(token, KEYWORD_cursor)) makeSqlTag(name, SQLTAG_CURSOR);
          break;
        default: break;
      }
    }
  }
  token.scope.copyS(saveScope.view());
}

// `function f` / `procedure p`, with or without a body.
void parseSubProgram(tokenInfo& token) {
  depthGuard guard;
  tokenInfo name;
  sqlKind kind = isKeyword(token, KEYWORD_function) ? SQLTAG_FUNCTION : SQLTAG_PROCEDURE;
  readQualifiedName(token, name);
  skipArgumentList(token);
  if (kind == SQLTAG_FUNCTION && isKeyword(token, KEYWORD_return)) {
    readToken(token);
    readToken(token);
  }
  if (isCmdTerm(token)) {
    makeSqlTag(name, SQLTAG_PROTOTYPE);
    return;
  }
  while (!isKeyword(token, KEYWORD_is) && !isKeyword(token, KEYWORD_begin) && !isCmdTerm(token))
    readToken(token);
  if (isCmdTerm(token)) return;
  addToScope(token, name.string);
  makeSqlTag(name, kind);
  if (isKeyword(token, KEYWORD_is)) {
    readToken(token);
    if (isType(token, TOKEN_STRING)) {
      // The body is given as text or names a library routine
      // (AS 'module', 'symbol'): there are no declarations to read.
      findCmdTerm(token, true);
    } else {
      parseDeclare(token, true);
      parseBlockBody(token, true);
    }
  } else {
    parseBlock(token, true);
  }
  token.scope.clear();
}

// Declarations up to the next `begin` or `end`.
void parseDeclare(tokenInfo& token, bool local) {
  depthGuard guard;
  InCreate = false;  // the declarations of a body are no CREATE forms
  if (isKeyword(token, KEYWORD_declare)) readToken(token);
  while (!isKeyword(token, KEYWORD_begin) && !isKeyword(token, KEYWORD_end)) {
    switch (token.keyword) {
      case KEYWORD_cursor: parseSimple(token, SQLTAG_CURSOR); break;
      case KEYWORD_function:
      case KEYWORD_procedure: parseSubProgram(token); break;
      case KEYWORD_subtype: parseSimple(token, SQLTAG_SUBTYPE); break;
      case KEYWORD_trigger: parseSimple(token, SQLTAG_TRIGGER); break;
      case KEYWORD_type: parseType(token); break;
      default:
        if (isType(token, TOKEN_IDENTIFIER))
          makeSqlTag(token, local ? SQLTAG_LOCAL_VARIABLE : SQLTAG_VARIABLE);
        break;
    }
    findToken(token, TOKEN_SEMICOLON);
    readToken(token);
  }
}

// A list of statements up to (and with the token at) an `end`.
void parseStatements(tokenInfo& token) {
  depthGuard guard;
  do {
    if (isType(token, TOKEN_BLOCK_LABEL_BEGIN)) {
      parseLabel(token);
    } else {
      switch (token.keyword) {
        case KEYWORD_exception:
          readToken(token);
          continue;
        case KEYWORD_when:
          findKeyword(token, KEYWORD_then);
          readToken(token);
          continue;
        case KEYWORD_if:
          findKeyword(token, KEYWORD_then);
          parseStatements(token);
          readToken(token);
          break;
        case KEYWORD_loop:
        case KEYWORD_case:
        case KEYWORD_for:
          // The `end` of `end loop` closes only the nested list: the word
          // after it is read so that the enclosing list goes on.
          readToken(token);
          parseStatements(token);
          readToken(token);
          break;
        case KEYWORD_begin:
        case KEYWORD_declare: parseBlock(token, true); break;
        default: readToken(token); break;
      }
      while (!isKeyword(token, KEYWORD_end) && !isType(token, TOKEN_SEMICOLON)) readToken(token);
    }
    if (isType(token, TOKEN_SEMICOLON)) readToken(token);
  } while (!isKeyword(token, KEYWORD_end));
}

// The part of a block from `begin` to its terminator.
void parseBlockBody(tokenInfo& token, bool local) {
  if (!isKeyword(token, KEYWORD_begin)) return;
  readToken(token);
  // Declarations may also follow `begin`.
  while (isKeyword(token, KEYWORD_declare)) {
    tokenInfo type;
    readToken(token);
    readToken(type);
    if (isKeyword(type, KEYWORD_cursor)) {
      makeSqlTag(token, SQLTAG_CURSOR);
    } else if (isKeyword(token, KEYWORD_local) && isKeyword(type, KEYWORD_temporary)) {
      readToken(token);
      if (isKeyword(token, KEYWORD_table)) {
        readToken(token);
        if (qualifies(token)) makeSqlTag(token, SQLTAG_TABLE);
      }
    } else if (qualifies(token)) {
      makeSqlTag(token, local ? SQLTAG_LOCAL_VARIABLE : SQLTAG_VARIABLE);
    }
    findToken(token, TOKEN_SEMICOLON);
    readToken(token);
  }
  while (!isKeyword(token, KEYWORD_end)) parseStatements(token);
  findCmdTerm(token, false);
}

// A block: declarations, then `begin` ... `end`.
void parseBlock(tokenInfo& token, bool local) {
  depthGuard guard;
  InCreate = false;
  if (isType(token, TOKEN_BLOCK_LABEL_BEGIN)) {
    parseLabel(token);
    readToken(token);
  }
  if (!isKeyword(token, KEYWORD_begin)) {
    readToken(token);
    parseDeclare(token, local);
  }
  parseBlockBody(token, local);
}

// `package [body] p is ...`.
void parsePackage(tokenInfo& token) {
  tokenInfo name;
  readToken(name);
  if (isKeyword(name, KEYWORD_body)) readToken(name);
  readToken(token);
  while (!isKeyword(token, KEYWORD_is)) {
    if (isType(token, TOKEN_PERIOD)) readToken(name);
    readToken(token);
  }
  if (qualifies(name)) makeSqlTag(name, SQLTAG_PACKAGE);
  parseBlock(token, false);
  findCmdTerm(token, false);
}

// `create table t (columns)` and proxy tables `create existing table t at ...`.
void parseTable(tokenInfo& token) {
  tokenInfo name;
  readQualifiedName(token, name);
  if (isType(token, TOKEN_OPEN_PAREN)) {
    if (qualifies(name)) {
      makeSqlTag(name, SQLTAG_TABLE);
      token.scope.copyS(name.string.view());
      parseRecord(token);
      token.scope.clear();
    }
  } else if (isKeyword(token, KEYWORD_at)) {
    if (isType(name, TOKEN_IDENTIFIER)) makeSqlTag(name, SQLTAG_TABLE);
  } else if (InCreate && qualifies(name) && !isCmdTerm(token)) {
    // CREATE TABLE t AS SELECT ..., CREATE TABLE t PARTITION OF p ...
    makeSqlTag(name, SQLTAG_TABLE);
  }
  findCmdTerm(token, true);
}

// `create index i on t (...)`: tagged as `t.i`.
void parseIndex(tokenInfo& token) {
  tokenInfo name;
  tokenInfo owner;
  readQualifiedName(token, name);
  if (isKeyword(token, KEYWORD_on) && qualifies(name)) {
    readQualifiedName(token, owner);
    addToScope(name, owner.string);
    makeSqlTag(name, SQLTAG_INDEX);
  }
  findCmdTerm(token, false);
}

// `create event e ... [handler begin ... end]`.
void parseEvent(tokenInfo& token) {
  tokenInfo name;
  readToken(name);
  readToken(token);
  if (isType(token, TOKEN_PERIOD)) readToken(name);
  while (!isKeyword(token, KEYWORD_handler) && !isType(token, TOKEN_SEMICOLON)) readToken(token);
  makeSqlTag(name, SQLTAG_EVENT);
  if (isKeyword(token, KEYWORD_handler)) {
    readToken(token);
    if (isKeyword(token, KEYWORD_begin)) parseBlock(token, true);
    // The handler's block has reached its terminator already.
    findCmdTerm(token, true);
  }
}

// `create trigger tr ... on t ... begin ... end`: tagged as `t.tr`.
void parseTrigger(tokenInfo& token) {
  tokenInfo name;
  tokenInfo table;
  readQualifiedName(token, name);
  while (!isKeyword(token, KEYWORD_on) && !isCmdTerm(token)) readToken(token);
  if (!isCmdTerm(token)) {
    readQualifiedName(token, table);
    while (!isKeyword(token, KEYWORD_begin) && !isKeyword(token, KEYWORD_call) &&
           !isCmdTerm(token)) {
      readToken(token);
      if (isKeyword(token, KEYWORD_declare)) {
        addToScope(token, name.string);
        parseDeclare(token, true);
        token.scope.clear();
      }
    }
    if (isKeyword(token, KEYWORD_begin) || isKeyword(token, KEYWORD_call)) {
      addToScope(name, table.string);
      makeSqlTag(name, SQLTAG_TRIGGER);
      addToScope(token, table.string);
      if (isKeyword(token, KEYWORD_begin)) parseBlock(token, true);
      token.scope.clear();
    } else if (InCreate && qualifies(name)) {
      // A body of one statement: EXECUTE FUNCTION f(), SET NEW.x = 1.
      addToScope(name, table.string);
      makeSqlTag(name, SQLTAG_TRIGGER);
    }
  }
  findCmdTerm(token, true);
}

// `create publication p (...)`.
void parsePublication(tokenInfo& token) {
  tokenInfo name;
  readQualifiedName(token, name);
  if (isType(token, TOKEN_OPEN_PAREN) && qualifies(name)) makeSqlTag(name, SQLTAG_PUBLICATION);
  findCmdTerm(token, false);
}

// `create service s type ...`.
void parseService(tokenInfo& token) {
  tokenInfo name;
  readToken(name);
  readToken(token);
  if (isKeyword(token, KEYWORD_type) && qualifies(name)) makeSqlTag(name, SQLTAG_SERVICE);
  findCmdTerm(token, false);
}

// `create variable v type`.
void parseVariable(tokenInfo& token) {
  tokenInfo name;
  readToken(name);
  readToken(token);
  if (qualifies(name) && !isType(token, TOKEN_SEMICOLON)) makeSqlTag(name, SQLTAG_VARIABLE);
  findCmdTerm(token, true);
}

// `create synonym s for t`.
void parseSynonym(tokenInfo& token) {
  tokenInfo name;
  readToken(name);
  readToken(token);
  if (qualifies(name) && isKeyword(token, KEYWORD_for)) makeSqlTag(name, SQLTAG_SYNONYM);
  findCmdTerm(token, true);
}

// `create view v [(columns)] as select ...`.
void parseView(tokenInfo& token) {
  tokenInfo name;
  readQualifiedName(token, name);
  if (isType(token, TOKEN_OPEN_PAREN)) skipArgumentList(token);
  while (!isKeyword(token, KEYWORD_is) && !isType(token, TOKEN_SEMICOLON)) readToken(token);
  if (qualifies(name) && isKeyword(token, KEYWORD_is)) makeSqlTag(name, SQLTAG_VIEW);
  findCmdTerm(token, true);
}

// `comment on ... is '...'`: nothing is tagged.
void parseComment(tokenInfo& token) {
  findKeyword(token, KEYWORD_is);
  readToken(token);
  if (isType(token, TOKEN_OPEN_CURLY)) findToken(token, TOKEN_CLOSE_CURLY);
  findCmdTerm(token, true);
}

// Reads the main token until a ',' or ')'.
void readUntilCommaOrClose(tokenInfo& token) {
  do {
    readToken(token);
  } while (!isType(token, TOKEN_COMMA) && !isType(token, TOKEN_CLOSE_PAREN));
}

// `call ml_add_table_script('version', 'table', 'event', ...)`.
void parseMLTable(tokenInfo& token) {
  tokenInfo version;
  tokenInfo table;
  tokenInfo event;
  readToken(token);
  if (isType(token, TOKEN_OPEN_PAREN)) {
    readToken(version);
    readUntilCommaOrClose(token);
    if (isType(token, TOKEN_COMMA)) {
      readToken(table);
      readUntilCommaOrClose(token);
      if (isType(token, TOKEN_COMMA)) {
        readToken(event);
        if (isType(version, TOKEN_STRING) && isType(table, TOKEN_STRING) &&
            isType(event, TOKEN_STRING)) {
          addToScope(version, table.string);
          addToScope(version, event.string);
          makeSqlTag(version, SQLTAG_MLTABLE);
        }
      }
    }
    if (!isType(token, TOKEN_CLOSE_PAREN)) findToken(token, TOKEN_CLOSE_PAREN);
  }
  findCmdTerm(token, true);
}

// `call ml_add_connection_script('version', 'event', ...)`.
void parseMLConn(tokenInfo& token) {
  tokenInfo version;
  tokenInfo event;
  readToken(token);
  if (isType(token, TOKEN_OPEN_PAREN)) {
    readToken(version);
    readUntilCommaOrClose(token);
    if (isType(token, TOKEN_COMMA)) {
      readToken(event);
      if (isType(version, TOKEN_STRING) && isType(event, TOKEN_STRING)) {
        addToScope(version, event.string);
        makeSqlTag(version, SQLTAG_MLCONN);
      }
    }
    if (!isType(token, TOKEN_CLOSE_PAREN)) findToken(token, TOKEN_CLOSE_PAREN);
  }
  findCmdTerm(token, true);
}

void parseTopLevel(tokenInfo& token);

// `create schema s`, `create extension e`, `create sequence s`, `create
// domain d`, `create aggregate a`: the name after the word, IF NOT EXISTS passed over. The
// statement is read to its end, except after a schema, whose elements
// (CREATE TABLE ... inside CREATE SCHEMA) follow without a terminator.
void parseCreatedName(tokenInfo& token, sqlKind kind) {
  tokenInfo name;
  readQualifiedName(token, name);
  // CREATE SCHEMA AUTHORIZATION role names no schema of its own.
  if (qualifies(name) && !(kind == SQLTAG_SCHEMA && isWord(name, "authorization")))
    makeSqlTag(name, kind);
  if (kind != SQLTAG_SCHEMA) findCmdTerm(token, true);
}

// After CREATE: passes over the words that qualify the object (OR REPLACE,
// TEMPORARY, UNLOGGED, MATERIALIZED, UNIQUE, ...) and reads the statement
// by the word that names what is created.
void parseCreate(tokenInfo& token) {
  static constexpr struct {
    const char* word;
    sqlKind kind;
  } CreatedWords[] = {{"schema", SQLTAG_SCHEMA},
                      {"extension", SQLTAG_EXTENSION},
                      {"sequence", SQLTAG_SEQUENCE},
                      {"domain", SQLTAG_DOMAIN},
                      {"aggregate", SQLTAG_FUNCTION}};
  InCreate = true;
  // A handful of qualifying words at most; past them CREATE was no statement.
  for (int words = 0; words < 8; ++words) {
    readToken(token);
    if (isCmdTerm(token) || isType(token, TOKEN_OPEN_PAREN)) break;
    if (isType(token, TOKEN_KEYWORD)) {
      if (isKeyword(token, KEYWORD_local) || isKeyword(token, KEYWORD_temporary) ||
          isKeyword(token, KEYWORD_unique) || isKeyword(token, KEYWORD_constraint))
        continue;
      parseTopLevel(token);
      break;
    }
    bool created = false;
    for (const auto& w : CreatedWords) {
      if (isWord(token, w.word)) {
        parseCreatedName(token, w.kind);
        created = true;
        break;
      }
    }
    if (created) break;
  }
  InCreate = false;
}

// True for the words that put an existing routine after them:
// WITH FUNCTION, WITHOUT FUNCTION, EXECUTE PROCEDURE (any letter case).
bool isRoutineReferenceWord(const tokenInfo& token) {
  if (!isType(token, TOKEN_IDENTIFIER)) return false;
  const size_t n = token.string.length();
  if (n != 4 && n != 7) return false;
  const char* w = token.string.buffer();
  return struppercmp(w, "with") == 0 || struppercmp(w, "without") == 0 ||
         struppercmp(w, "execute") == 0;
}

// One statement at file level, chosen by its keyword.
void parseTopLevel(tokenInfo& token) {
  if (isType(token, TOKEN_BLOCK_LABEL_BEGIN)) {
    parseLabel(token);
    return;
  }
  switch (token.keyword) {
    case KEYWORD_begin:
    case KEYWORD_declare: parseBlock(token, false); break;
    case KEYWORD_cursor: parseSimple(token, SQLTAG_CURSOR); break;
    case KEYWORD_subtype: parseSimple(token, SQLTAG_SUBTYPE); break;
    case KEYWORD_function:
    case KEYWORD_procedure: parseSubProgram(token); break;
    case KEYWORD_type: parseType(token); break;
    case KEYWORD_package: parsePackage(token); break;
    case KEYWORD_table: parseTable(token); break;
    case KEYWORD_index: parseIndex(token); break;
    case KEYWORD_event: parseEvent(token); break;
    case KEYWORD_trigger: parseTrigger(token); break;
    case KEYWORD_publication: parsePublication(token); break;
    case KEYWORD_service: parseService(token); break;
    case KEYWORD_variable: parseVariable(token); break;
    case KEYWORD_synonym: parseSynonym(token); break;
    case KEYWORD_view: parseView(token); break;
    case KEYWORD_comment: parseComment(token); break;
    case KEYWORD_drop: findCmdTerm(token, false); break;
    case KEYWORD_ml_table:
    case KEYWORD_ml_table_lang:
    case KEYWORD_ml_table_dnet:
    case KEYWORD_ml_table_java:
    case KEYWORD_ml_table_chk: parseMLTable(token); break;
    case KEYWORD_ml_conn:
    case KEYWORD_ml_conn_lang:
    case KEYWORD_ml_conn_dnet:
    case KEYWORD_ml_conn_java:
    case KEYWORD_ml_conn_chk: parseMLConn(token); break;
    default: break;
  }
}

// The entry for one file: statements until end of input.
void findSqlTags() {
  Depth = 0;
  LineHasText = false;
  InCreate = false;
  tokenInfo token;
  try {
    bool namesRoutine = false;  // the word before the current one was WITH, WITHOUT or EXECUTE
    for (;;) {
      readToken(token);
      if (namesRoutine && (isKeyword(token, KEYWORD_function) || isKeyword(token, KEYWORD_procedure))) {
        // `WITH FUNCTION f(t) AS ASSIGNMENT`, `EXECUTE PROCEDURE f()`: an
        // existing routine is named, none is defined.
        namesRoutine = false;
        findCmdTerm(token, false);
        continue;
      }
      namesRoutine = isRoutineReferenceWord(token);
      if (isWord(token, "create"))
        parseCreate(token);
      else
        parseTopLevel(token);
    }
  } catch (const eofException&) {
  } catch (const nestingException&) {
  }
  Depth = 0;
  InCreate = false;
}

// Registers the keywords for the language.
void initialize(langType language) {
  Lang_sql = language;
  for (const keywordDesc& k : SqlKeywordTable) addKeyword(k.name, language, k.id);
}

}  // namespace

// The SQL language definition.
std::unique_ptr<parserDefinition> SqlParser() {
  static const char* const extensions[] = {"sql", nullptr};
  auto def = parserNew("SQL");
  def->kinds = SqlKinds;
  def->kindCount = SQLTAG_COUNT;
  def->extensions = extensions;
  def->parser = findSqlTags;
  def->initialize = initialize;
  return def;
}
