// Rust: modules (inline and declared), functions, the methods and
// associated functions, types and constants of impl and trait blocks,
// structs and unions with their fields, enums with their variants, traits,
// type aliases, constants, statics and macro_rules! macros.
//
// A token reader that knows Rust's literals (raw strings r#"..."#, byte
// strings, character literals against lifetimes, nested block comments)
// feeds a reader of items. Function bodies, initialisers, generic lists and
// where clauses are passed over by bracket counting; items inside function
// bodies are not tagged.
//
// File scope: an item without `pub` is private to its module; methods of a
// trait implementation, trait items and enum variants are as visible as the
// trait or enum they belong to.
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

// Indexes into RustKinds.
enum rustKind {
  RK_MODULE,
  RK_FUNCTION,
  RK_METHOD,
  RK_STRUCT,
  RK_FIELD,
  RK_ENUM,
  RK_VARIANT,
  RK_UNION,
  RK_TRAIT,
  RK_TYPE,
  RK_CONSTANT,
  RK_STATIC,
  RK_MACRO,
  RK_COUNT
};

// The kinds of Rust tags; options switch `enabled`.
kindOption RustKinds[] = {
    {true, 'n', "module", "modules"},
    {true, 'f', "function", "functions"},
    {true, 'm', "method", "methods and associated functions of impl and trait blocks"},
    {true, 's', "struct", "structs"},
    {true, 'w', "field", "struct, union and variant fields"},
    {true, 'g', "enum", "enums"},
    {true, 'e', "variant", "enum variants"},
    {true, 'u', "union", "unions"},
    {true, 'i', "trait", "traits"},
    {true, 't', "type", "type aliases and associated types"},
    {true, 'c', "constant", "constants"},
    {true, 'v', "static", "statics"},
    {true, 'd', "macro", "macro_rules! macros"},
};

// Default file-name extensions of Rust sources.
const char* const RustExtensions[] = {"rs", nullptr};

// What a token is.
enum rustTokenType {
  RT_IDENT,     // a name or a keyword (raw names come without their r#)
  RT_LIFETIME,  // 'a, 'static
  RT_LITERAL,   // a string, character or number literal
  RT_PUNCT,     // punctuation; `ch` says which
};

// Punctuation of two characters, in `ch`.
enum { PATH_SEP = 256, ARROW = 257, FAT_ARROW = 258 };

// One token.
using rustToken = tokenReading::token<rustTokenType, RT_PUNCT, RT_IDENT>;

// Nested modules, impl and trait blocks read item by item; deeper ones are
// passed over.
constexpr int kMaxItemDepth = 100;

// What holds a list of items.
enum containerKind { IN_MODULE, IN_IMPL, IN_TRAIT, IN_EXTERN };

// The items' container: where they are, the scope written into their tags
// and the prefix of their qualified names.
struct container {
  containerKind kind = IN_MODULE;
  const char* scopeKind = nullptr;  // "module", "impl", "trait", or null at the top
  std::string path;                 // the container's qualified name, "" at the top
  std::string trait;                // the trait an impl block implements
  bool fileScope = false;           // its items are file scope whatever they say
  bool forceVisible = false;        // its items are visible whatever they say
};

// The qualified name of name in the container whose qualified name is path
// ("" at the top).
std::string childPath(const std::string& path, std::string_view name) {
  if (path.empty()) return std::string(name);
  std::string child = path;
  child += "::";
  child += name;
  return child;
}

// What an item's prefix (attributes, visibility, qualifiers) said.
struct itemPrefix {
  bool isPub = false;        // pub, pub(crate), pub(super), pub(in path)
  bool macroExport = false;  // #[macro_export]
};

// The working state of one parse.
class rustParser : tokenReading::tokenReader<rustParser, rustToken> {
 public:
  // Reads the whole file, writing tags as they are found, up to endOfInput.
  void run();

 private:
  friend tokenReading::tokenReader<rustParser, rustToken>;

  // Token reading.
  void readToken(rustToken& t);
  void skipBlockComment();
  void skipString();
  void skipRawString(int hashes);
  rustTokenType readQuote();
  // What readPrefixed found after a word.
  enum prefixResult { PREFIX_NONE, PREFIX_LITERAL, PREFIX_RAW_NAME };
  prefixResult readPrefixed(std::string_view w, int& c);
  void readWord(rustToken& t, int c);
  void skipQuoteInGroup(int c);
  void skipOtherInGroup(int c);

  // Passing over.
  void skipGroup(bool* macroExport = nullptr);
  void skipAngles();
  void skipTo(rustToken& t, bool angles, bool atBrace, bool atComma);
  void skipHeader(rustToken& t) { skipTo(t, true, true, false); }
  void skipStatement(rustToken& t);

  // Items.
  void parseItems(const container& in, int depth, bool nested);
  void parseBody(const container& body, int depth);
  bool parsePrefix(rustToken& t, itemPrefix& prefix);
  void parseVisibility(rustToken& t, itemPrefix& prefix);
  void parseItem(rustToken& t, const container& in, const itemPrefix& prefix, int depth);
  void parseFunction(rustToken& t, const container& in, bool fileScope);
  bool tagItemName(rustToken& t, const container& in, rustKind kind, bool fileScope);
  void tagValueItem(rustToken& t, const container& in, rustKind kind, bool fileScope, const char* implementation);
  void parseStruct(rustToken& t, const container& in, rustKind kind, bool fileScope);
  bool nextMember(rustToken& t, itemPrefix& prefix);
  void parseFields(rustToken& t, const char* scopeKind, const std::string& scope, bool inherited,
                   bool inheritedFileScope);
  void parseEnum(rustToken& t, const container& in, bool fileScope);
  void parseTrait(rustToken& t, const container& in, bool fileScope, int depth);
  void parseImpl(rustToken& t, const container& in, int depth);
  void parseModule(rustToken& t, const container& in, bool fileScope, int depth);

  // Tag writing.
  void makeTag(const rustToken& name, rustKind kind, const char* scopeKind, const std::string& scope,
               bool fileScope, const char* implementation = nullptr);
  bool itemFileScope(const container& in, const itemPrefix& prefix) const;

  std::string scratch_;       // qualified names
};

// Block comments nest: /* a /* b */ c */ is one comment.
void rustParser::skipBlockComment() {
  unsigned long depth = 1;
  int c = nextChar();
  while (c != EOF) {
    if (c == '*') {
      c = nextChar();
      if (c == '/') {
        if (--depth == 0) return;
        c = nextChar();
      }
    } else if (c == '/') {
      c = nextChar();
      if (c == '*') {
        ++depth;
        c = nextChar();
      }
    } else {
      c = nextChar();
    }
  }
}

// A string whose '"' was just read; it may run over lines.
void rustParser::skipString() {
  for (;;) {
    int c = nextChar();
    if (c == '"' || c == EOF) return;
    if (c == '\\' && nextChar() == EOF) return;
  }
}

// A raw string whose '"' was just read, closed by '"' and hashes '#'.
void rustParser::skipRawString(int hashes) {
  int c = nextChar();
  for (;;) {
    if (c == EOF) return;
    if (c != '"') {
      c = nextChar();
      continue;
    }
    int seen = 0;
    c = nextChar();
    while (seen < hashes && c == '#') {
      ++seen;
      c = nextChar();
    }
    if (seen == hashes) {
      unread(c);
      return;
    }
  }
}

// After a '\'': a character literal ('x', '\n', '\u{1F600}', 'é') or a
// lifetime ('a, 'static); says which.
rustTokenType rustParser::readQuote() {
  int c = nextChar();
  if (c == '\\') {  // an escape: up to the closing quote, on this line
    c = nextChar();
    for (int i = 0; i < 12 && c != EOF && c != '\n'; ++i) {
      c = nextChar();
      if (c == '\'') return RT_LITERAL;
    }
    unread(c);
    return RT_LITERAL;
  }
  if (c >= 0xC0) {  // one UTF-8 character
    do c = nextChar();
    while (c >= 0x80 && c < 0xC0);
    if (c != '\'') unread(c);
    return RT_LITERAL;
  }
  if (c == EOF) return RT_LITERAL;
  const int first = c;
  c = nextChar();
  if (c == '\'') return RT_LITERAL;  // 'x'
  rustTokenType type = RT_LITERAL;
  if (isWordStart(first)) {
    type = RT_LIFETIME;
    while (isWordChar(c)) c = nextChar();
  }
  unread(c);
  return type;
}

// After a word w (b, c, r, br, cr) with c the character after it: reads
// the literal it begins, b'x', b"..", c"..", r"..", r#".."#, br#".."#,
// or finds the raw name r#name, whose first character is then c.
rustParser::prefixResult rustParser::readPrefixed(std::string_view w, int& c) {
  if (c == '"' && (w == "b" || w == "c" || w == "r" || w == "br" || w == "cr")) {
    if (w.back() == 'r') skipRawString(0);
    else skipString();
    return PREFIX_LITERAL;
  }
  if (c == '\'' && w == "b") {
    readQuote();
    return PREFIX_LITERAL;
  }
  if (c == '#' && (w == "r" || w == "br" || w == "cr")) {
    int hashes = 0;
    while (c == '#') {
      ++hashes;
      c = nextChar();
    }
    if (c == '"') {
      skipRawString(hashes);
      return PREFIX_LITERAL;
    }
    if (w == "r" && hashes == 1 && isWordStart(c)) return PREFIX_RAW_NAME;
  }
  return PREFIX_NONE;
}

// A word starting with c, or a literal whose prefix looks like a word.
void rustParser::readWord(rustToken& t, int c) {
  t.type = RT_IDENT;
  c = readWordText(t.text, c);
  if (t.text.length() <= 2) {
    switch (readPrefixed(t.text.view(), c)) {
      case PREFIX_LITERAL:
        t.type = RT_LITERAL;
        return;
      case PREFIX_RAW_NAME:  // r#type is the name type
        c = readWordText(t.text, c);
        break;
      case PREFIX_NONE:
        break;
    }
  }
  unread(c);
}

void rustParser::readToken(rustToken& t) {
  for (;;) {
    int c = nextChar();
    if (c == EOF) throw endOfInput();
    if (c == '\n' || tokenReading::isBlank(c)) continue;
    if (c == '/') {
      const int comment = commentStart();
      if (comment == '/') {
        skipLineComment();
        continue;
      }
      if (comment == '*') {
        skipBlockComment();
        continue;
      }
    }
    t.markPosition();
    if (isWordStart(c)) {
      readWord(t, c);
      return;
    }
    if (isDigit(c)) {
      t.type = RT_LITERAL;
      do c = nextChar();
      while (isWordChar(c));
      unread(c);
      return;
    }
    if (c == '"') {
      t.type = RT_LITERAL;
      skipString();
      return;
    }
    if (c == '\'') {
      t.type = readQuote();
      return;
    }
    t.type = RT_PUNCT;
    t.ch = c;
    if (c == ':' || c == '-' || c == '=') {
      int d = nextChar();
      if (c == ':' && d == ':') t.ch = PATH_SEP;
      else if (c == '-' && d == '>') t.ch = ARROW;
      else if (c == '=' && d == '>') t.ch = FAT_ARROW;
      else unread(d);
    }
    return;
  }
}

// Passes over a bracketed group whose opening bracket was just read. With
// macroExport, notes whether the word macro_export stands in it.
void rustParser::skipGroup(bool* macroExport) {
  if (macroExport == nullptr && !hasPushed()) {
    skipGroupText();
    return;
  }
  skipGroupTokens([macroExport](const rustToken& t) {
    if (macroExport != nullptr && t.isWord("macro_export")) *macroExport = true;
  });
}

// Inside a group passed over character by character: a string, or a
// character literal or lifetime; a backquote means nothing.
void rustParser::skipQuoteInGroup(int c) {
  if (c == '"') skipString();
  else if (c == '\'') readQuote();
}

// Inside a group passed over character by character: words, of which b,
// c, r, br and cr may begin a literal.
void rustParser::skipOtherInGroup(int c) {
  if (isWordChar(c)) {  // a word or a number, kept only when it may prefix a literal
    char w[2];
    size_t length = 0;
    do {
      if (length < 2) w[length] = static_cast<char>(c);
      ++length;
      c = nextChar();
    } while (isWordChar(c));
    if (length > 2 || readPrefixed(std::string_view(w, length), c) != PREFIX_LITERAL) unread(c);
  }
}

// Passes over a generic list whose '<' was just read: <T: Into<U>, 'a>.
void rustParser::skipAngles() {
  rustToken t;
  unsigned long depth = 1;
  while (depth > 0) {
    next(t);
    if (t.type != RT_PUNCT) continue;
    if (t.ch == '<') ++depth;
    else if (t.ch == '>') --depth;
    else if (t.ch == '(' || t.ch == '[') skipGroup();
    else if (t.ch == ';' || t.ch == '{' || isClose(t.ch)) {  // no generic list holds these: give up on it
      unget(t);
      return;
    }
  }
}

// Reads on from t to the end of a declaration part: a ';' (or with
// atComma a ',') at the outer level, a closing bracket (given back), or
// with atBrace a '{' (left in t). With angles, generic lists are counted,
// so that the comma in HashMap<K, V> does not end a field.
void rustParser::skipTo(rustToken& t, bool angles, bool atBrace, bool atComma) {
  unsigned long angle = 0;
  for (;;) {
    if (t.type == RT_PUNCT) {
      if (t.ch == ';' || (atComma && t.ch == ',' && angle == 0)) return;
      if (isClose(t.ch)) {
        unget(t);
        return;
      }
      if (t.ch == '{' && atBrace && angle == 0) return;
      if (isOpen(t.ch)) skipGroup();
      else if (angles && t.ch == '<') ++angle;
      else if (angles && t.ch == '>' && angle > 0) --angle;
    }
    next(t);
  }
}

// Passes over an item that is not tagged, starting at t: up to a ';' or
// the end of a brace group (a macro call, an extern crate, a use list).
void rustParser::skipStatement(rustToken& t) {
  for (;;) {
    if (t.type == RT_PUNCT) {
      if (t.ch == ';') return;
      if (isClose(t.ch)) {
        unget(t);
        return;
      }
      if (t.ch == '{') {
        skipGroup();
        return;
      }
      if (isOpen(t.ch)) skipGroup();
    }
    next(t);
  }
}

bool rustParser::itemFileScope(const container& in, const itemPrefix& prefix) const {
  if (in.forceVisible) return false;
  if (in.fileScope) return true;
  return !prefix.isPub;
}

void rustParser::makeTag(const rustToken& name, rustKind kind, const char* scopeKind, const std::string& scope,
                         bool fileScope, const char* implementation) {
  if (!RustKinds[kind].enabled || name.type != RT_IDENT || name.text == "_") return;
  tagEntryInfo e;
  tokenReading::initTokenTag(e, name, RustKinds[kind], scopeKind, scope);
  e.isFileScope = fileScope;
  if (implementation != nullptr && *implementation != '\0') e.extensionFields.implementation = implementation;
  makeTagEntry(&e);
  if (Option.include.qualifiedTags && !scope.empty()) {
    scratch_.assign(scope);
    scratch_ += "::";
    scratch_ += name.text.view();
    e.name = scratch_.c_str();
    makeTagEntry(&e);
  }
}

// pub, pub(crate), pub(super), pub(in path); pub(self) is private. t is
// the token after `pub` and becomes the token after the visibility.
void rustParser::parseVisibility(rustToken& t, itemPrefix& prefix) {
  prefix.isPub = true;
  if (!t.is('(')) return;
  next(t);
  if (t.isWord("self")) prefix.isPub = false;
  if (!t.is(')')) {
    if (t.isOpener()) skipGroup();
    skipGroup();
  }
  next(t);
}

// Reads attributes, the visibility and qualifiers in front of an item.
// Leaves t at the item's keyword; false when the container ends there.
bool rustParser::parsePrefix(rustToken& t, itemPrefix& prefix) {
  for (;;) {
    if (t.is('#')) {  // #[attr] or #![attr]
      next(t);
      if (t.is('!')) next(t);
      if (t.is('[')) {
        skipGroup(&prefix.macroExport);
        next(t);
      }
      continue;
    }
    if (t.type != RT_IDENT) return true;
    if (t.text == "pub") {
      next(t);
      parseVisibility(t, prefix);
      continue;
    }
    if (t.text == "unsafe" || t.text == "async" || t.text == "safe" || t.text == "default" ||
        t.text == "auto") {
      // qualifiers only when an item keyword follows; otherwise a name
      rustToken after;
      next(after);
      if (after.type == RT_IDENT &&
          (after.text == "fn" || after.text == "impl" || after.text == "trait" || after.text == "extern" ||
           after.text == "unsafe" || after.text == "async" || after.text == "const" ||
           after.text == "type" || after.text == "static" || after.text == "mod" || after.text == "safe")) {
        std::swap(t, after);
        continue;
      }
      unget(after);
      return true;
    }
    return true;
  }
}

// Items up to the container's closing brace (or the end of the file).
void rustParser::parseItems(const container& in, int depth, bool nested) {
  rustToken t;
  for (;;) {
    next(t);
    if (t.is('}')) {
      if (nested) return;
      continue;
    }
    if (t.type == RT_PUNCT && (isClose(t.ch) || t.ch == ';' || t.ch == ',')) continue;
    itemPrefix prefix;
    parsePrefix(t, prefix);
    if (t.is('}')) {
      if (nested) return;
      continue;
    }
    if (t.isCloser()) continue;
    parseItem(t, in, prefix, depth);
  }
}

// The items of a block whose '{' was just read, up to its '}'; passed over
// below kMaxItemDepth.
void rustParser::parseBody(const container& body, int depth) {
  if (depth < kMaxItemDepth) parseItems(body, depth + 1, true);
  else skipGroup();
}

void rustParser::parseItem(rustToken& t, const container& in, const itemPrefix& prefix, int depth) {
  const bool fileScope = itemFileScope(in, prefix);
  if (t.type != RT_IDENT) {
    if (t.isOpener()) skipGroup();
    return;
  }
  const std::string_view w = t.text.view();
  if (w == "extern") {  // extern crate, extern "C" { ... }, extern "C" fn
    next(t);
    if (t.type == RT_LITERAL) next(t);
    if (t.is('{')) {
      container block = in;
      block.kind = IN_EXTERN;
      parseBody(block, depth);
      return;
    }
    if (t.isWord("fn")) {
      parseFunction(t, in, fileScope);
      return;
    }
    itemPrefix rest = prefix;
    parsePrefix(t, rest);
    if (t.isWord("fn")) parseFunction(t, in, itemFileScope(in, rest));
    else skipStatement(t);
    return;
  }
  if (w == "fn") return parseFunction(t, in, fileScope);
  if (w == "const") {
    next(t);
    if (t.type == RT_IDENT && (t.text == "fn" || t.text == "unsafe" || t.text == "async" || t.text == "extern")) {
      itemPrefix rest = prefix;  // const fn, const unsafe fn, ...
      parsePrefix(t, rest);
      parseItem(t, in, rest, depth);
      return;
    }
    tagValueItem(t, in, RK_CONSTANT, fileScope, in.trait.c_str());
    return;
  }
  if (w == "static") {
    next(t);
    if (t.isWord("mut")) next(t);
    tagValueItem(t, in, RK_STATIC, fileScope, nullptr);
    return;
  }
  if (w == "struct") return parseStruct(t, in, RK_STRUCT, fileScope);
  if (w == "union") {  // union is a keyword only before a name
    rustToken after;
    next(after);
    const bool isUnion = after.type == RT_IDENT;
    unget(after);
    if (isUnion) return parseStruct(t, in, RK_UNION, fileScope);
  }
  if (w == "enum") return parseEnum(t, in, fileScope);
  if (w == "trait") return parseTrait(t, in, fileScope, depth);
  if (w == "impl") return parseImpl(t, in, depth);
  if (w == "mod") return parseModule(t, in, fileScope, depth);
  if (w == "type") {
    next(t);
    tagValueItem(t, in, RK_TYPE, fileScope, in.trait.c_str());
    return;
  }
  if (w == "macro_rules") {
    next(t);
    if (t.is('!')) {
      next(t);
      if (t.type == RT_IDENT) {
        makeTag(t, RK_MACRO, in.scopeKind, in.path, !prefix.macroExport);
        next(t);
      }
    }
    skipStatement(t);
    return;
  }
  if (w == "use") {
    skipStatement(t);
    return;
  }
  // Anything else (a macro call, a stray word) is dropped a token or a
  // bracketed group at a time, so that an item after it is still seen.
}

// Reads the name after an item's keyword into t and tags it; without a
// name, passes over the item and returns false.
bool rustParser::tagItemName(rustToken& t, const container& in, rustKind kind, bool fileScope) {
  next(t);
  if (t.type != RT_IDENT) {
    skipStatement(t);
    return false;
  }
  makeTag(t, kind, in.scopeKind, in.path, fileScope);
  return true;
}

// A const, static or type item from t, its name: tags the name and passes
// over the rest, up to its ';'.
void rustParser::tagValueItem(rustToken& t, const container& in, rustKind kind, bool fileScope,
                              const char* implementation) {
  if (t.type == RT_IDENT) {
    makeTag(t, kind, in.scopeKind, in.path, fileScope, implementation);
    next(t);
  }
  skipTo(t, false, false, false);
}

// fn name<generics>(params) -> type where ... { body } or ;
void rustParser::parseFunction(rustToken& t, const container& in, bool fileScope) {
  next(t);
  if (t.type == RT_IDENT) {
    const bool member = in.kind == IN_IMPL || in.kind == IN_TRAIT;
    makeTag(t, member ? RK_METHOD : RK_FUNCTION, in.scopeKind, in.path, fileScope, in.trait.c_str());
    next(t);
  }
  skipHeader(t);
  if (t.is('{')) skipGroup();
}

// struct Name<generics> { fields }, struct Name(fields) where ...;, or
// struct Name; (and the same for unions).
void rustParser::parseStruct(rustToken& t, const container& in, rustKind kind, bool fileScope) {
  if (!tagItemName(t, in, kind, fileScope)) return;
  std::string scope = childPath(in.path, t.text.view());
  for (;;) {
    next(t);
    if (t.is('<')) {
      skipAngles();
    } else if (t.is('(')) {  // tuple fields have no names
      skipGroup();
    } else if (t.isWord("where")) {
      next(t);
      skipHeader(t);
      if (!t.is('{')) return;
      parseFields(t, RustKinds[kind].name, scope, false, false);
      return;
    } else if (t.is('{')) {
      parseFields(t, RustKinds[kind].name, scope, false, false);
      return;
    } else {
      if (!t.is(';')) unget(t);
      return;
    }
  }
}

// Reads on to the next field or variant of a brace list, its attributes
// and visibility into prefix, leaving t at its first token; false at the
// list's '}'. Commas and stray brackets of other shapes are passed over.
bool rustParser::nextMember(rustToken& t, itemPrefix& prefix) {
  for (;;) {
    next(t);
    if (t.is('}')) return false;
    if (t.isCloser() || t.is(',')) continue;
    prefix = itemPrefix();
    parsePrefix(t, prefix);
    if (t.is('}')) return false;
    if (t.isCloser()) continue;
    return true;
  }
}

// Named fields of a struct, union or struct variant whose '{' was just
// read, up to its '}'. Fields of a variant (inherited) take their enum's
// file scope.
void rustParser::parseFields(rustToken& t, const char* scopeKind, const std::string& scope, bool inherited,
                             bool inheritedFileScope) {
  itemPrefix prefix;
  while (nextMember(t, prefix)) {
    if (t.type == RT_IDENT) {
      rustToken name;
      std::swap(name, t);
      next(t);
      if (t.is(':')) {
        makeTag(name, RK_FIELD, scopeKind, scope, inherited ? inheritedFileScope : !prefix.isPub);
        next(t);
      }
    }
    skipTo(t, true, false, true);
  }
}

// enum Name<generics> where ... { Variant, Variant(..), Variant { .. }, V = 1 }
void rustParser::parseEnum(rustToken& t, const container& in, bool fileScope) {
  if (!tagItemName(t, in, RK_ENUM, fileScope)) return;
  const std::string scope = childPath(in.path, t.text.view());
  next(t);
  if (t.is('<')) {
    skipAngles();
    next(t);
  }
  if (t.isWord("where")) {
    next(t);
    skipHeader(t);
  }
  if (!t.is('{')) {
    if (!t.is(';')) unget(t);
    return;
  }
  itemPrefix prefix;
  while (nextMember(t, prefix)) {
    if (t.type != RT_IDENT) {
      skipTo(t, false, false, true);
      continue;
    }
    makeTag(t, RK_VARIANT, "enum", scope, fileScope);
    const std::string variant = scope + "::" + std::string(t.text.view());
    next(t);
    if (t.is('{')) {
      parseFields(t, "variant", variant, true, fileScope);
      next(t);
    } else if (t.is('(')) {
      skipGroup();
      next(t);
    }
    skipTo(t, false, false, true);  // a discriminant, up to the comma
  }
}

// trait Name<generics>: Bounds where ... { items } (or trait A = B;)
void rustParser::parseTrait(rustToken& t, const container& in, bool fileScope, int depth) {
  if (!tagItemName(t, in, RK_TRAIT, fileScope)) return;
  container body;
  body.kind = IN_TRAIT;
  body.scopeKind = "trait";
  body.path = childPath(in.path, t.text.view());
  body.fileScope = fileScope;
  body.forceVisible = !fileScope;
  next(t);
  skipHeader(t);
  if (!t.is('{')) return;
  parseBody(body, depth);
}

// impl<generics> Type { items } and impl<generics> Trait for Type { items }:
// the items take the type as their scope and name the trait.
void rustParser::parseImpl(rustToken& t, const container& in, int depth) {
  next(t);
  if (t.is('<')) {
    skipAngles();
    next(t);
  }
  // The path read so far (fmt::Display) and its last name; at `for` the
  // path is the trait's, and the last name read is the type's.
  std::string trait, path, type;
  bool sawFor = false;
  unsigned long angle = 0;
  for (;;) {
    if (t.type == RT_PUNCT) {
      if (t.ch == '{' && angle == 0) break;
      if (t.ch == ';' || isClose(t.ch)) {
        if (!t.is(';')) unget(t);
        return;
      }
      if (isOpen(t.ch)) skipGroup();
      else if (t.ch == '<') ++angle;
      else if (t.ch == '>' && angle > 0) --angle;
      else if (t.ch == PATH_SEP && angle == 0) path += "::";
    } else if (t.type == RT_IDENT && angle == 0) {
      if (t.text == "where") {
        next(t);
        skipHeader(t);
        if (!t.is('{')) return;
        break;
      }
      if (t.text == "for" && !sawFor) {
        sawFor = true;
        trait = path;
        path.clear();
        type.clear();
      } else if (t.text != "dyn" && t.text != "mut" && t.text != "const" && t.text != "unsafe") {
        if (path.size() < 2 || path.compare(path.size() - 2, 2, "::") != 0) path.clear();
        path += t.text.view();
        type.assign(t.text.view());
      }
    }
    next(t);
  }
  container body;
  body.kind = IN_IMPL;
  body.scopeKind = "impl";
  body.path = type.empty() ? in.path : childPath(in.path, type);
  body.trait = trait;
  body.forceVisible = sawFor;
  parseBody(body, depth);
}

// mod name; or mod name { items }
void rustParser::parseModule(rustToken& t, const container& in, bool fileScope, int depth) {
  if (!tagItemName(t, in, RK_MODULE, fileScope)) return;
  container body;
  body.kind = IN_MODULE;
  body.scopeKind = "module";
  body.path = childPath(in.path, t.text.view());
  next(t);
  if (!t.is('{')) {
    if (!t.is(';')) unget(t);
    return;
  }
  parseBody(body, depth);
}

void rustParser::run() { parseItems(container(), 0, false); }

}  // namespace

std::unique_ptr<parserDefinition> RustParser() {
  return tokenReading::definition<rustParser>("Rust", RustKinds, RK_COUNT, RustExtensions);
}
