// Go: the package clause, functions, methods (scoped by their receiver's
// type), types (structs, interfaces, other definitions and aliases), struct
// fields and interface methods (scoped by their type), and package-level
// constants and variables, grouped or not.
//
// A token reader applies Go's own semicolon rule (a line that ends after a
// name, a literal or a closing bracket ends a statement), so declarations
// are split where the compiler splits them. Function bodies and the values
// of declarations are passed over by bracket counting.
//
// File scope: an unexported name (one not starting with an upper-case
// letter) is private to its package, and a package is spread over many
// files, so no Go tag is confined to its file; the access field tells
// exported from unexported names instead.
#include <memory>
#include <string>

#include "main/options.h"
#include "output/entry.h"
#include "parse/parse.h"
#include "parse/read.h"
#include "parsers/token_reader.h"
#include "util/vstring.h"

namespace {

using tokenReading::endOfInput;
using tokenReading::isClose;
using tokenReading::isDigit;
using tokenReading::isOpen;
using tokenReading::isWordChar;
using tokenReading::isWordStart;

// Indexes into GoKinds.
enum goKind {
  GK_PACKAGE,
  GK_FUNCTION,
  GK_METHOD,
  GK_TYPE,
  GK_STRUCT,
  GK_INTERFACE,
  GK_ALIAS,
  GK_FIELD,
  GK_METHODSPEC,
  GK_CONST,
  GK_VAR,
  GK_COUNT
};

// The kinds of Go tags; options switch `enabled`.
kindOption GoKinds[] = {
    {true, 'p', "package", "packages"},
    {true, 'f', "func", "functions"},
    {true, 'm', "method", "methods"},
    {true, 't', "type", "other type definitions"},
    {true, 's', "struct", "struct types"},
    {true, 'i', "interface", "interface types"},
    {true, 'a', "alias", "type aliases"},
    {true, 'w', "field", "struct fields"},
    {true, 'n', "methodspec", "interface methods"},
    {true, 'c', "const", "constants"},
    {true, 'v', "var", "package-level variables"},
};

// Default file-name extensions of Go sources.
const char* const GoExtensions[] = {"go", nullptr};

// What a token is.
enum goTokenType {
  GT_IDENT,   // a name or a keyword
  GT_STRING,  // a string, raw string or rune literal
  GT_NUMBER,  // a number literal
  GT_SEMI,    // ';' or a line end that ends a statement
  GT_PUNCT,   // any other character; `ch` says which
};

// One token.
using goToken = tokenReading::token<goTokenType, GT_PUNCT, GT_IDENT>;

// Nested struct types read field by field before the rest is passed over.
constexpr int kMaxStructDepth = 64;

// An exported name starts with an upper-case letter. Names that start
// outside ASCII count as unexported (the common non-ASCII names are not
// capitalised Latin).
inline bool isExported(const vString& name) { return !name.empty() && name[0] >= 'A' && name[0] <= 'Z'; }

// The keywords that begin a type; none of them names a method.
inline bool isTypeKeyword(const vString& w) {
  return w == "func" || w == "struct" || w == "interface" || w == "map" || w == "chan";
}

// The working state of one parse.
class goParser : tokenReading::tokenReader<goParser, goToken> {
 public:
  // Reads the whole file, writing tags as they are found, up to endOfInput.
  void run();

 private:
  friend tokenReading::tokenReader<goParser, goToken>;

  // Token reading.
  void readToken(goToken& t);
  bool skipBlockComment();
  void skipQuoted(int quote);
  void skipRawString();
  void skipQuoteInGroup(int c);
  // Nothing else inside a group passed over character by character matters.
  void skipOtherInGroup(int) {}

  // Passing over.
  void skipGroup();
  void skipSpec(goToken& t);

  // Declarations.
  void parseTopLevel(goToken& t);
  void parseFunc(goToken& t);
  template <typename ParseOne>
  void parseDecl(goToken& t, ParseOne parseOne);
  bool takeName(goToken& t, goToken& name);
  void parseTypeSpec(goToken& t);
  void parseValueSpec(goToken& t, goKind kind);
  void parseStructBody(goToken& t, const std::string& scope, int depth);
  void parseFieldDecl(goToken& t, const std::string& scope, int depth);
  void parseInterfaceBody(goToken& t, const std::string& scope);

  // Tag writing.
  void makeTag(const goToken& name, goKind kind, const char* scopeKind, const std::string& scope);

  bool semiAllowed_ = false;   // a line end here ends a statement
  vString package_;            // the package clause's name
  std::string scratch_;        // qualified names
};

// Passes over a block comment; true when it held a line end.
bool goParser::skipBlockComment() {
  bool newline = false;
  int c = nextChar();
  for (;;) {
    if (c == EOF) return newline;
    if (c == '\n') newline = true;
    if (c == '*') {
      c = nextChar();
      if (c == '/') return newline;
      continue;
    }
    c = nextChar();
  }
}

// Passes over an interpreted string or a rune up to its closing quote; a
// line end or end of input ends an unterminated one.
void goParser::skipQuoted(int quote) {
  for (;;) {
    int c = nextChar();
    if (c == quote || c == EOF) return;
    if (c == '\n') {
      unread(c);
      return;
    }
    if (c == '\\') {
      c = nextChar();
      if (c == EOF) return;
      if (c == '\n') {
        unread(c);
        return;
      }
    }
  }
}

// A raw string runs to the next backquote, over any number of lines.
void goParser::skipRawString() {
  int c;
  do c = nextChar();
  while (c != '`' && c != EOF);
}

void goParser::readToken(goToken& t) {
  for (;;) {
    int c = nextChar();
    if (c == EOF) {
      if (semiAllowed_) {  // the last statement ends with the file
        semiAllowed_ = false;
        t.type = GT_SEMI;
        return;
      }
      throw endOfInput();
    }
    if (c == '\n') {
      if (semiAllowed_) {
        semiAllowed_ = false;
        t.type = GT_SEMI;
        t.markPosition();
        return;
      }
      continue;
    }
    if (tokenReading::isBlank(c)) continue;
    if (c == '/') {
      const int comment = commentStart();
      if (comment == '/') {
        unread(skipLineComment());  // the line end still counts for the semicolon rule
        continue;
      }
      if (comment == '*') {
        if (skipBlockComment() && semiAllowed_) {
          semiAllowed_ = false;
          t.type = GT_SEMI;
          return;
        }
        continue;
      }
    }
    t.markPosition();
    if (isWordStart(c)) {
      t.type = GT_IDENT;
      unread(readWordText(t.text, c));
      // Of the keywords only these may end a statement; the others never
      // stand at the end of a line.
      semiAllowed_ = true;
      return;
    }
    if (isDigit(c)) {
      t.type = GT_NUMBER;
      for (;;) {
        const int prev = c;
        c = nextChar();
        if (isWordChar(c) || c == '.') continue;
        // an exponent's sign belongs to the number (1e-9, 0x1p+3)
        if ((c == '+' || c == '-') && (prev == 'e' || prev == 'E' || prev == 'p' || prev == 'P')) continue;
        break;
      }
      unread(c);
      semiAllowed_ = true;
      return;
    }
    if (c == '"' || c == '\'') {
      skipQuoted(c);
      t.type = GT_STRING;
      semiAllowed_ = true;
      return;
    }
    if (c == '`') {
      skipRawString();
      t.type = GT_STRING;
      semiAllowed_ = true;
      return;
    }
    t.type = c == ';' ? GT_SEMI : GT_PUNCT;
    t.ch = c;
    semiAllowed_ = c == ')' || c == ']' || c == '}';
    if (c == '+' || c == '-') {  // x++ and x-- end a statement too
      int d = nextChar();
      if (d == c) semiAllowed_ = true;
      else unread(d);
    }
    return;
  }
}

// Inside a group passed over character by character: a string, rune or
// raw string, whose brackets do not count.
void goParser::skipQuoteInGroup(int c) {
  if (c == '`') skipRawString();
  else skipQuoted(c);
}

// Passes over a bracketed group whose opening bracket was just read,
// counting brackets of every shape.
void goParser::skipGroup() {
  if (!hasPushed()) {
    skipGroupText();
    semiAllowed_ = true;  // as after any closing bracket
    return;
  }
  skipGroupTokens([](const goToken&) {});
}

// Passes over the rest of one declaration or field, starting with t: up
// to a semicolon (consumed) or a closing bracket of the enclosing group
// (given back).
void goParser::skipSpec(goToken& t) {
  for (;;) {
    if (t.type == GT_SEMI) return;
    if (t.type == GT_PUNCT) {
      if (isClose(t.ch)) {
        unget(t);
        return;
      }
      if (isOpen(t.ch)) skipGroup();
    }
    next(t);
  }
}

void goParser::makeTag(const goToken& name, goKind kind, const char* scopeKind, const std::string& scope) {
  if (!GoKinds[kind].enabled || name.text.empty() || name.text == "_") return;
  tagEntryInfo e;
  tokenReading::initTokenTag(e, name, GoKinds[kind], scopeKind, scope);
  if (kind != GK_PACKAGE) e.extensionFields.access = isExported(name.text) ? "public" : "private";
  makeTagEntry(&e);
  if (Option.include.qualifiedTags && !package_.empty() && kind != GK_PACKAGE) {
    scratch_.assign(package_.view());
    scratch_ += '.';
    if (!scope.empty()) {
      scratch_ += scope;
      scratch_ += '.';
    }
    scratch_ += name.text.view();
    e.name = scratch_.c_str();
    makeTagEntry(&e);
  }
}

// func Name[...](...) ... { ... }, or with a receiver: func (r *T[K]) Name.
void goParser::parseFunc(goToken& t) {
  std::string receiver;
  bool method = false;
  next(t);
  if (t.is('(')) {
    // The receiver's type is the last name outside its type arguments:
    // r *T, T, *T, (*T) and r T[K, V] all give T.
    method = true;
    unsigned long depth = 1, square = 0;
    while (depth > 0) {
      next(t);
      if (t.type == GT_IDENT && square == 0) receiver.assign(t.text.view());
      if (t.type != GT_PUNCT) continue;
      if (t.ch == '[') ++square;
      else if (t.ch == ']' && square > 0) --square;
      if (isOpen(t.ch)) ++depth;
      else if (isClose(t.ch)) --depth;
    }
    next(t);
  }
  if (t.type != GT_IDENT) {  // a function literal at the top level: nothing to tag
    skipSpec(t);
    return;
  }
  if (!method) makeTag(t, GK_FUNCTION, nullptr, receiver);
  else makeTag(t, GK_METHOD, "type", receiver);
  // The signature, then the body, if any. Braces of struct and interface
  // types in the signature belong to it.
  bool typeKeyword = false;
  for (;;) {
    next(t);
    if (t.type == GT_SEMI) return;
    if (t.type == GT_IDENT) {
      typeKeyword = t.text == "struct" || t.text == "interface";
      continue;
    }
    if (t.type != GT_PUNCT) {
      typeKeyword = false;
      continue;
    }
    if (t.ch == '{') {
      skipGroup();
      if (!typeKeyword) return;  // that was the body
    } else if (t.ch == '(' || t.ch == '[') {
      skipGroup();
    } else if (isClose(t.ch)) {
      unget(t);  // a stray close: leave it to the top level
      return;
    }
    typeKeyword = false;
  }
}

// A type, const or var declaration after its keyword: one declaration, or
// a parenthesised group of them, type ( A int; B string ). parseOne reads
// one declaration.
template <typename ParseOne>
void goParser::parseDecl(goToken& t, ParseOne parseOne) {
  next(t);
  if (!t.is('(')) {
    parseOne(t);
    return;
  }
  for (;;) {
    next(t);
    if (t.is(')')) return;
    if (t.isCloser()) continue;  // a stray bracket of another shape
    if (t.type == GT_SEMI) continue;
    parseOne(t);
  }
}

// A declaration or field that starts with a name: moves t, the name, into name
// and reads the next token into t. Anything else is passed over (false).
bool goParser::takeName(goToken& t, goToken& name) {
  if (t.type != GT_IDENT) {
    skipSpec(t);
    return false;
  }
  std::swap(name, t);
  next(t);
  return true;
}

// Name [TypeParams] [=] Type. t is the token after the keyword or the
// group's semicolon; the declaration is consumed up to its end.
void goParser::parseTypeSpec(goToken& t) {
  goToken name;
  if (!takeName(t, name)) return;
  bool array = false;
  if (t.is('[')) {
    // Type parameters ([T any], [K comparable, V any], [S ~[]E, E any])
    // against an array or slice type ([]int, [N]int, [pkg.N]T).
    goToken first, second;
    next(first);
    bool typeParams = false;
    unsigned long depth = 1;
    auto account = [&depth](const goToken& k) {
      if (k.isOpener()) ++depth;
      else if (k.isCloser()) --depth;
    };
    account(first);
    if (first.type == GT_IDENT && depth > 0) {
      next(second);
      account(second);
      // P *C reads as an array length, as the compiler reads it
      typeParams = second.type == GT_IDENT || second.is(',') || second.is('~') || second.is('[');
    }
    while (depth > 0) {
      next(t);
      account(t);
    }
    array = !typeParams;
    next(t);
  }
  if (array) {
    makeTag(name, GK_TYPE, nullptr, std::string());
    skipSpec(t);
    return;
  }
  if (t.is('=')) {
    makeTag(name, GK_ALIAS, nullptr, std::string());
    next(t);
    skipSpec(t);
    return;
  }
  std::string scope(name.text.view());
  if (t.isWord("struct")) {
    makeTag(name, GK_STRUCT, nullptr, std::string());
    next(t);
    if (t.is('{')) {
      parseStructBody(t, scope, 0);
      next(t);
    }
  } else if (t.isWord("interface")) {
    makeTag(name, GK_INTERFACE, nullptr, std::string());
    next(t);
    if (t.is('{')) {
      parseInterfaceBody(t, scope);
      next(t);
    }
  } else {
    makeTag(name, GK_TYPE, nullptr, std::string());
  }
  skipSpec(t);
}

// The fields of a struct whose '{' was just read, up to its '}'.
void goParser::parseStructBody(goToken& t, const std::string& scope, int depth) {
  for (;;) {
    next(t);
    if (t.is('}')) return;
    if (t.isCloser()) continue;  // a stray bracket of another shape
    if (t.type == GT_SEMI) continue;
    parseFieldDecl(t, scope, depth);
  }
}

// One field declaration: a, b T, or an embedded T, *T, pkg.T or T[A],
// each with an optional tag string.
void goParser::parseFieldDecl(goToken& t, const std::string& scope, int depth) {
  if (t.is('*')) {  // an embedded pointer: the field is named by the type
    goToken last;
    for (;;) {
      next(t);
      if (t.type == GT_IDENT) {
        std::swap(last, t);
        continue;
      }
      if (!t.is('.')) break;
    }
    makeTag(last, GK_FIELD, "struct", scope);
    skipSpec(t);
    return;
  }
  goToken name;
  if (!takeName(t, name)) return;
  if (t.is(',')) {  // a list of names sharing one type
    makeTag(name, GK_FIELD, "struct", scope);
    for (;;) {
      next(t);
      if (t.type == GT_IDENT) makeTag(t, GK_FIELD, "struct", scope);
      else break;
      next(t);
      if (!t.is(',')) break;
    }
    skipSpec(t);
    return;
  }
  if (t.is('.')) {  // an embedded pkg.T
    next(t);
    if (t.type == GT_IDENT) {
      makeTag(t, GK_FIELD, "struct", scope);
      next(t);
    }
    skipSpec(t);
    return;
  }
  if (t.type == GT_SEMI || t.type == GT_STRING || t.is('}')) {  // an embedded T
    makeTag(name, GK_FIELD, "struct", scope);
    skipSpec(t);
    return;
  }
  if (t.is('[')) {  // an array field a [N]T, or an embedded generic T[A]
    skipGroup();
    next(t);
    makeTag(name, GK_FIELD, "struct", scope);
    skipSpec(t);
    return;
  }
  makeTag(name, GK_FIELD, "struct", scope);
  if (t.isWord("struct") && depth < kMaxStructDepth) {  // an anonymous struct: its fields too
    next(t);
    if (t.is('{')) {
      parseStructBody(t, scope + "." + std::string(name.text.view()), depth + 1);
      next(t);
    }
  }
  skipSpec(t);
}

// The elements of an interface whose '{' was just read: methods are
// tagged; embedded interfaces and type unions are passed over.
void goParser::parseInterfaceBody(goToken& t, const std::string& scope) {
  for (;;) {
    next(t);
    if (t.is('}')) return;
    if (t.isCloser()) continue;  // a stray bracket of another shape
    if (t.type == GT_SEMI) continue;
    if (t.type == GT_IDENT) {
      goToken name;
      std::swap(name, t);
      next(t);
      // func() and the like are type elements, not methods
      if (t.is('(') && !isTypeKeyword(name.text)) makeTag(name, GK_METHODSPEC, "interface", scope);
    }
    skipSpec(t);
  }
}

// a, b, c [Type] [= values]: every name of the list is tagged.
void goParser::parseValueSpec(goToken& t, goKind kind) {
  while (t.type == GT_IDENT) {
    makeTag(t, kind, nullptr, std::string());
    next(t);
    if (!t.is(',')) break;
    next(t);
  }
  skipSpec(t);
}

void goParser::parseTopLevel(goToken& t) {
  if (t.type == GT_IDENT) {
    if (t.text == "package") {
      next(t);
      if (t.type == GT_IDENT) {
        package_.copyS(t.text.view());
        makeTag(t, GK_PACKAGE, nullptr, std::string());
        next(t);
      }
      skipSpec(t);
      return;
    }
    if (t.text == "func") return parseFunc(t);
    if (t.text == "type") return parseDecl(t, [this](goToken& k) { parseTypeSpec(k); });
    if (t.text == "const") return parseDecl(t, [this](goToken& k) { parseValueSpec(k, GK_CONST); });
    if (t.text == "var") return parseDecl(t, [this](goToken& k) { parseValueSpec(k, GK_VAR); });
  }
  if (t.isWord("import")) {
    skipSpec(t);
    return;
  }
  // Anything else is no declaration: it is dropped a token (or a bracketed
  // group) at a time, so that a declaration after it is still seen.
  if (t.isOpener()) skipGroup();
}

void goParser::run() {
  goToken t;
  for (;;) {
    next(t);
    parseTopLevel(t);
  }
}

}  // namespace

std::unique_ptr<parserDefinition> GoParser() {
  return tokenReading::definition<goParser>("Go", GoKinds, GK_COUNT, GoExtensions);
}
