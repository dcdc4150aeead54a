// JavaScript: functions, classes, methods and global variables.
//
// A recursive descent over a token stream that recognises a handful of
// statement shapes: function declarations, assignments of function
// expressions, prototype assignments, object literals of methods, var
// definitions and `new Function` / `new Object`. A function whose body uses
// `this` is a class. Tag names carry their enclosing names joined by '.'.
#include <array>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "output/entry.h"
#include "parse/parse.h"
#include "parse/read.h"
#include "util/keyword.h"
#include "util/vstring.h"

namespace {

// The tag kinds, indexing JsKinds.
enum jsKind { JSTAG_FUNCTION, JSTAG_CLASS, JSTAG_METHOD, JSTAG_VARIABLE, JSTAG_COUNT };

// Kinds as they appear in tag files; options switch `enabled`.
kindOption JsKinds[] = {
    {true, 'f', "function", "functions"},
    {true, 'c', "class", "classes"},
    {true, 'm', "method", "methods"},
    {true, 'v', "variable", "global variables"},
};

// Keyword identifiers of the language.
enum {
  KEYWORD_function,
  KEYWORD_object,
  KEYWORD_prototype,
  KEYWORD_var,
  KEYWORD_new,
  KEYWORD_this,
  KEYWORD_for,
  KEYWORD_while,
  KEYWORD_do,
  KEYWORD_if,
  KEYWORD_else,
  KEYWORD_switch,
  KEYWORD_try,
  KEYWORD_catch,
  KEYWORD_finally
};

// One keyword text and its identifier.
struct keywordDesc {
  const char* name;
  keywordId id;
};

// Every keyword, registered by initialize.
const keywordDesc JsKeywordTable[] = {
    {"function", KEYWORD_function}, {"object", KEYWORD_object},
    {"prototype", KEYWORD_prototype}, {"var", KEYWORD_var},
    {"new", KEYWORD_new},           {"this", KEYWORD_this},
    {"for", KEYWORD_for},           {"while", KEYWORD_while},
    {"do", KEYWORD_do},             {"if", KEYWORD_if},
    {"else", KEYWORD_else},         {"switch", KEYWORD_switch},
    {"try", KEYWORD_try},           {"catch", KEYWORD_catch},
    {"finally", KEYWORD_finally},
};

// Shortest and longest keyword texts; other words are never looked up.
constexpr size_t kMinKeywordLength = 2;
constexpr size_t kMaxKeywordLength = 9;

// What a token is.
enum tokenType {
  TOKEN_UNDEFINED,
  TOKEN_CLOSE_PAREN,
  TOKEN_SEMICOLON,
  TOKEN_COLON,
  TOKEN_COMMA,
  TOKEN_KEYWORD,
  TOKEN_OPEN_PAREN,
  TOKEN_IDENTIFIER,
  TOKEN_STRING,
  TOKEN_PERIOD,
  TOKEN_OPEN_CURLY,
  TOKEN_CLOSE_CURLY,
  TOKEN_EQUAL_SIGN,
  TOKEN_FORWARD_SLASH,
  TOKEN_OPEN_SQUARE,
  TOKEN_CLOSE_SQUARE
};

// One token; the parser's main token also carries the current scope and
// block depth from routine to routine.
struct tokenInfo {
  tokenType type = TOKEN_UNDEFINED;  // what the token is
  keywordId keyword = KEYWORD_NONE;  // which keyword, or KEYWORD_NONE
  vString string;                    // the word or the string's contents
  vString scope;                     // dotted names of the enclosing definitions
  unsigned long lineNumber = 0;      // source line of a word or string
  long filePosition = 0;             // start of that line
  int nestLevel = 0;                 // depth of blocks entered by parseBlock
  bool ignoreTag = false;            // tags made from this token are suppressed
  bool qualified = false;            // string already carries the scope (it was tagged)
};

// Thrown at end of input; caught by findJsTags.
struct eofException {};

// Thrown when nesting runs deeper than the parser is willing to recurse.
struct nestingException {};

// Deepest recursion through the statement routines before a file's parse ends.
constexpr int kMaxDepth = 1000;

langType Lang_js = LANG_NONE;          // the language, stored by initialize
thread_local std::unordered_set<std::string> ClassNames;     // qualified names already tagged as classes
thread_local std::unordered_set<std::string> FunctionNames;  // qualified names already tagged as functions
thread_local vString QualifiedName;                 // scratch for the name comparisons
thread_local int Depth = 0;                         // current recursion depth
thread_local bool RegexAllowed = true;              // a '/' here would begin a regular expression
thread_local int LastUndefined = 0;                 // the character of the last undefined token
unsigned KeywordShapes[26] = {};       // [letter] bit n: a keyword of length n begins so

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

// Tokens released by finished routines, kept so that their strings keep
// their capacity for the next statement.
thread_local std::vector<std::unique_ptr<tokenInfo>> TokenPool;

// A blank token borrowed from TokenPool for the lifetime of a routine.
class scratchToken {
 public:
  scratchToken() {
    if (TokenPool.empty()) {
      token_ = std::make_unique<tokenInfo>();
    } else {
      token_ = std::move(TokenPool.back());
      TokenPool.pop_back();
      token_->type = TOKEN_UNDEFINED;
      token_->keyword = KEYWORD_NONE;
      token_->string.clear();
      token_->scope.clear();
      token_->lineNumber = 0;
      token_->filePosition = 0;
      token_->nestLevel = 0;
      token_->ignoreTag = false;
      token_->qualified = false;
    }
  }
  ~scratchToken() { TokenPool.push_back(std::move(token_)); }
  scratchToken(const scratchToken&) = delete;
  scratchToken& operator=(const scratchToken&) = delete;
  tokenInfo& operator*() { return *token_; }
  tokenInfo* operator->() { return token_.get(); }

 private:
  std::unique_ptr<tokenInfo> token_;
};

// Tests of a token's type and keyword.
bool isType(const tokenInfo& t, tokenType type) { return t.type == type; }
bool isKeyword(const tokenInfo& t, keywordId k) { return t.keyword == k; }

// The next character, ending the parse at end of input.
int nextChar() {
  int c = fileGetc();
  if (c == EOF) throw eofException();
  return c;
}

// Byte classes of the tokenizer: a word starts with a letter, '@' or '_'
// and goes on with those, digits, '$' and '#'.
enum { CC_WORD_START = 1, CC_WORD = 2 };

// Builds the byte class table at compile time.
constexpr std::array<unsigned char, 256> makeCharClasses() {
  std::array<unsigned char, 256> t{};
  for (int c = 0; c < 256; ++c) {
    const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    if (letter || c == '@' || c == '_') t[c] |= CC_WORD_START | CC_WORD;
    if ((c >= '0' && c <= '9') || c == '$' || c == '#') t[c] |= CC_WORD;
  }
  return t;
}

// The class bits of every byte value.
constexpr std::array<unsigned char, 256> CharClasses = makeCharClasses();

// Whether c continues / begins a word.
bool isIdentChar(int c) { return c >= 0 && c < 256 && (CharClasses[c] & CC_WORD) != 0; }
bool isIdentStart(int c) { return c >= 0 && c < 256 && (CharClasses[c] & CC_WORD_START) != 0; }

// c with an ASCII capital lowered.
int lowerAscii(int c) { return (c >= 'A' && c <= 'Z') ? c - 'A' + 'a' : c; }

// Whether c is white space of any kind.
bool isWhite(int c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Collects a quoted string after its opening quote. A backslash takes the
// next character into the string, so an escaped quote does not end it.
void parseString(vString& string, int delimiter) {
  for (;;) {
    int c = fileGetc();
    if (c == EOF || c == delimiter) break;
    if (c == '\\') {
      c = fileGetc();
      if (c == EOF) break;
    }
    string.addChar(c);
  }
}

// Collects a word starting with c and returns its keyword (letter case
// ignored); the character after it is pushed back unless it is white space.
// Only a word whose first letter and length match some keyword's is looked up.
keywordId parseIdentifier(vString& string, int c) {
  do {
    string.addChar(c);
    c = fileGetc();
  } while (isIdentChar(c));
  if (c != EOF && !isWhite(c)) fileUngetc(c);
  const size_t n = string.length();
  if (n < kMinKeywordLength || n > kMaxKeywordLength) return KEYWORD_NONE;
  const int first = lowerAscii(string[0]);
  if (first < 'a' || first > 'z' || (KeywordShapes[first - 'a'] & (1u << n)) == 0)
    return KEYWORD_NONE;
  char lower[kMaxKeywordLength + 1];
  for (size_t i = 0; i < n; ++i) lower[i] = static_cast<char>(lowerAscii(string[i]));
  lower[n] = '\0';
  return lookupKeyword(lower, Lang_js);
}

// After the opening '/' of a regular expression: passes over its body, a
// backslash escaping the next character and '/' standing for itself inside
// a bracketed class, then over its flags. The body ends at the line's end
// at the latest.
void skipRegularExpression() {
  bool inClass = false;
  int c;
  for (;;) {
    c = fileGetc();
    if (c == EOF || c == '\n') break;
    if (c == '\\') {
      c = fileGetc();
      if (c == EOF || c == '\n') break;
    } else if (c == '[') {
      inClass = true;
    } else if (c == ']') {
      inClass = false;
    } else if (c == '/' && !inClass) {
      do {
        c = fileGetc();
      } while (isIdentChar(c));
      break;
    }
  }
  if (c != EOF && !isWhite(c)) fileUngetc(c);
}

// Operator and statement words after which an operand (so possibly a
// regular expression) follows.
constexpr std::string_view OperandWords[] = {"return", "typeof", "instanceof", "in",    "of",   "delete",
                                             "void",   "throw",  "case",       "yield", "await"};

// [letter] bit n: some operand word of length n begins with that letter.
constexpr std::array<unsigned, 26> makeOperandWordShapes() {
  std::array<unsigned, 26> t{};
  for (std::string_view w : OperandWords) t[w[0] - 'a'] |= 1u << w.size();
  return t;
}

// The shapes of OperandWords, for a quick rejection.
constexpr std::array<unsigned, 26> OperandWordShapes = makeOperandWordShapes();

// True when word is one of OperandWords.
bool expectsOperand(const vString& word) {
  const size_t n = word.length();
  if (n > 10 || word[0] < 'a' || word[0] > 'z' || (OperandWordShapes[word[0] - 'a'] & (1u << n)) == 0)
    return false;
  for (std::string_view w : OperandWords)
    if (word.view() == w) return true;
  return false;
}

// Whether a '/' after token begins a regular expression rather than a
// division: not after a name, a literal or a closing parenthesis or bracket.
bool regexMayFollow(const tokenInfo& token) {
  switch (token.type) {
    case TOKEN_IDENTIFIER: return expectsOperand(token.string);
    case TOKEN_KEYWORD: return token.keyword != KEYWORD_this;
    case TOKEN_STRING:
    case TOKEN_CLOSE_PAREN:
    case TOKEN_CLOSE_SQUARE: return false;
    case TOKEN_UNDEFINED:
      // Digits, '$' and the backquote end operands; operators do not.
      return !((LastUndefined >= '0' && LastUndefined <= '9') || LastUndefined == '$' ||
               LastUndefined == '`');
    default: return true;
  }
}

// The tokenizer proper, below.
void scanToken(tokenInfo& token);

// Reads the next token into token; its scope and nesting level survive.
void readToken(tokenInfo& token) {
  scanToken(token);
  RegexAllowed = regexMayFollow(token);
}

// The tokenizer proper.
void scanToken(tokenInfo& token) {
  token.type = TOKEN_UNDEFINED;
  token.keyword = KEYWORD_NONE;
  token.string.clear();
  token.qualified = false;
  for (;;) {
    int c;
    do {
      c = nextChar();
    } while (c == ' ' || c == '\t' || c == '\n');
    switch (c) {
      case '(': token.type = TOKEN_OPEN_PAREN; return;
      case ')': token.type = TOKEN_CLOSE_PAREN; return;
      case ';': token.type = TOKEN_SEMICOLON; return;
      case ',': token.type = TOKEN_COMMA; return;
      case '.': token.type = TOKEN_PERIOD; return;
      case ':': token.type = TOKEN_COLON; return;
      case '{': token.type = TOKEN_OPEN_CURLY; return;
      case '}': token.type = TOKEN_CLOSE_CURLY; return;
      case '=': token.type = TOKEN_EQUAL_SIGN; return;
      case '[': token.type = TOKEN_OPEN_SQUARE; return;
      case ']': token.type = TOKEN_CLOSE_SQUARE; return;
      case '"':
      case '\'':
        token.type = TOKEN_STRING;
        parseString(token.string, c);
        token.lineNumber = File->source.lineNumber;
        token.filePosition = File->filePosition;
        return;
      case '/': {
        int d = fileGetc();
        if (d == '*') {
          // A block comment: find each '*' and look at what follows it.
          for (;;) {
            do {
              d = fileGetc();
            } while (d != '*' && d != EOF);
            if (d == EOF) break;
            d = fileGetc();
            if (d == '/' || d == EOF) break;
            fileUngetc(d);
          }
          continue;
        }
        if (d == '/') {
          do {
            d = fileGetc();
          } while (d != '\n' && d != EOF);
          continue;
        }
        if (d != EOF) fileUngetc(d);
        // Where an operand is expected the slash opens a regular expression,
        // which is passed over whole so that quotes inside it open no string.
        if (RegexAllowed) skipRegularExpression();
        token.type = TOKEN_FORWARD_SLASH;
        return;
      }
      default:
        LastUndefined = c;
        if (isIdentStart(c)) {
          token.keyword = parseIdentifier(token.string, c);
          token.lineNumber = File->source.lineNumber;
          token.filePosition = File->filePosition;
          token.type = token.keyword == KEYWORD_NONE ? TOKEN_IDENTIFIER : TOKEN_KEYWORD;
        }
        // Anything else (digits, operators) is a token of its own, undefined.
        return;
    }
  }
}

// Copies everything but ignoreTag.
void copyToken(tokenInfo& dest, const tokenInfo& src) {
  dest.nestLevel = src.nestLevel;
  dest.lineNumber = src.lineNumber;
  dest.filePosition = src.filePosition;
  dest.type = src.type;
  dest.keyword = src.keyword;
  dest.string.copyS(src.string.view());
  dest.scope.copyS(src.scope.view());
  dest.qualified = src.qualified;
}

// parent.string becomes parent.string '.' child.string.
void addContext(tokenInfo& parent, const tokenInfo& child) {
  if (!parent.string.empty()) parent.string.addChar('.');
  parent.string.catS(child.string.view());
}

// token.scope becomes token.scope '.' extra.
void addToScope(tokenInfo& token, const vString& extra) {
  if (!token.scope.empty()) token.scope.addChar('.');
  token.scope.catS(extra.view());
}

// The name a tag made from token carries (or carried).
const vString& qualifiedName(const tokenInfo& token) {
  if (token.qualified || token.scope.empty()) return token.string;
  QualifiedName.copyS(token.scope.view());
  QualifiedName.addChar('.');
  QualifiedName.catS(token.string.view());
  return QualifiedName;
}

// Writes a tag for token. The token keeps its qualified name afterwards,
// whether or not the kind is enabled, so that names built on it do not
// depend on which kinds are shown.
void makeJsTag(tokenInfo& token, jsKind kind) {
  if (token.ignoreTag) return;
  if (!token.qualified && !token.scope.empty()) {
    const vString& full = qualifiedName(token);
    token.string.copyS(full.view());
  }
  token.qualified = true;
  if (!JsKinds[kind].enabled) return;
  tagEntryInfo e;
  initTagEntry(&e, token.string.buffer());
  e.lineNumber = token.lineNumber;
  e.filePosition = token.filePosition;
  e.kindName = JsKinds[kind].name;
  e.kind = static_cast<char>(JsKinds[kind].letter);
  makeTagEntry(&e);
}

// Tags token with kind unless its qualified name is already in names.
void makeOnceTag(tokenInfo& token, std::unordered_set<std::string>& names, jsKind kind) {
  if (token.ignoreTag) return;
  if (!names.insert(qualifiedName(token).str()).second) return;
  makeJsTag(token, kind);
}

void makeClassTag(tokenInfo& token) { makeOnceTag(token, ClassNames, JSTAG_CLASS); }
void makeFunctionTag(tokenInfo& token) { makeOnceTag(token, FunctionNames, JSTAG_FUNCTION); }

// The statement routines call each other.
bool parseBlock(tokenInfo& token, const tokenInfo* parent);
bool parseLine(tokenInfo& token, bool isInsideClass);
void parseFunction(tokenInfo& token);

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

// At '[': the same for a bracketed list.
void skipBracketList(tokenInfo& token) {
  if (!isType(token, TOKEN_OPEN_SQUARE)) return;
  int level = 1;
  while (level > 0) {
    readToken(token);
    if (isType(token, TOKEN_OPEN_SQUARE))
      ++level;
    else if (isType(token, TOKEN_CLOSE_SQUARE))
      --level;
  }
  readToken(token);
}

// Advances to the ';' or '}' that ends the current statement, passing over
// blocks and argument lists on the way.
void findCmdTerm(tokenInfo& token) {
  depthGuard guard;
  while (!isType(token, TOKEN_SEMICOLON) && !isType(token, TOKEN_CLOSE_CURLY)) {
    if (isType(token, TOKEN_OPEN_CURLY))
      parseBlock(token, nullptr);
    else if (isType(token, TOKEN_OPEN_PAREN))
      skipArgumentList(token);
    else
      readToken(token);
  }
}

// for (...) body, while (...) body.
void parseLoopStatement(tokenInfo& token) {
  readToken(token);
  skipArgumentList(token);
  if (isType(token, TOKEN_OPEN_CURLY))
    parseBlock(token, nullptr);
  else
    parseLine(token, false);
}

// do body while (...).
void parseDoStatement(tokenInfo& token) {
  readToken(token);
  if (isType(token, TOKEN_OPEN_CURLY))
    parseBlock(token, nullptr);
  else
    parseLine(token, false);
  readToken(token);
  if (isKeyword(token, KEYWORD_while)) {
    readToken(token);
    skipArgumentList(token);
  }
}

// if / else / try / catch / finally and their bodies.
void parseConditional(tokenInfo& token) {
  readToken(token);
  skipArgumentList(token);
  if (isType(token, TOKEN_OPEN_CURLY))
    parseBlock(token, nullptr);
  else
    findCmdTerm(token);
}

// switch (...) { ... }.
void parseSwitchStatement(tokenInfo& token) {
  readToken(token);
  skipArgumentList(token);
  if (isType(token, TOKEN_OPEN_CURLY)) parseBlock(token, nullptr);
}

// Passes over the rest of one property of an object literal, up to the ','
// or '}' that ends it at this level.
void skipPropertyValue(tokenInfo& token) {
  while (!isType(token, TOKEN_COMMA) && !isType(token, TOKEN_CLOSE_CURLY)) {
    if (isType(token, TOKEN_OPEN_CURLY)) {
      parseBlock(token, nullptr);
      readToken(token);
    } else if (isType(token, TOKEN_OPEN_PAREN)) {
      skipArgumentList(token);
    } else if (isType(token, TOKEN_OPEN_SQUARE)) {
      skipBracketList(token);
    } else {
      readToken(token);
    }
  }
}

// After the '{' of an object literal: each quoted key whose value is a
// function becomes a method of cls. Returns with the literal's '}' current.
void parseMethods(tokenInfo& token, const tokenInfo& cls) {
  depthGuard guard;
  scratchToken nameHolder;
  tokenInfo& name = *nameHolder;
  do {
    readToken(token);
    if (isType(token, TOKEN_CLOSE_CURLY)) break;
    if (isType(token, TOKEN_STRING)) {
      copyToken(name, token);
      readToken(token);
      if (isType(token, TOKEN_COLON)) {
        readToken(token);
        if (isKeyword(token, KEYWORD_function)) {
          readToken(token);
          skipArgumentList(token);
          if (isType(token, TOKEN_OPEN_CURLY)) {
            addToScope(name, cls.string);
            makeJsTag(name, JSTAG_METHOD);
            parseBlock(token, &name);
            readToken(token);
          }
        }
      }
    }
    skipPropertyValue(token);
  } while (isType(token, TOKEN_COMMA));
}

// One statement that is not a control statement. Returns whether it ended
// at its own terminator (false when it ran into the '}' of the enclosing
// block). The token's scope is as it was on entry when it returns.
bool parseStatement(tokenInfo& token, bool isInsideClass) {
  depthGuard guard;
  scratchToken nameHolder;
  scratchToken secondaryHolder;
  scratchToken saveHolder;
  tokenInfo& name = *nameHolder;
  tokenInfo& secondaryName = *secondaryHolder;
  vString& saveScope = saveHolder->scope;
  saveScope.copyS(token.scope.view());
  bool isClass = isInsideClass;
  bool isTerminated = true;
  bool isGlobal = false;

  if (isKeyword(token, KEYWORD_var)) {
    isGlobal = token.nestLevel == 0;
    readToken(token);
  }
  if (isKeyword(token, KEYWORD_this)) {
    readToken(token);
    if (isType(token, TOKEN_PERIOD)) readToken(token);
  }
  copyToken(name, token);

  while (!isType(token, TOKEN_CLOSE_CURLY) && !isType(token, TOKEN_SEMICOLON) &&
         !isType(token, TOKEN_EQUAL_SIGN)) {
    readToken(token);
    if (isType(token, TOKEN_PERIOD)) {
      isGlobal = false;
      while (isType(token, TOKEN_PERIOD)) {
        readToken(token);
        if (!isType(token, TOKEN_KEYWORD)) {
          if (isClass)
            addToScope(token, name.string);
          else
            addContext(name, token);
        } else if (isKeyword(token, KEYWORD_prototype)) {
          makeClassTag(name);
          isClass = true;
          readToken(token);
          if (isType(token, TOKEN_PERIOD)) {
            readToken(token);
            if (!isType(token, TOKEN_KEYWORD)) {
              // A.prototype.m = ...
              addToScope(token, name.string);
              makeJsTag(token, JSTAG_METHOD);
              token.ignoreTag = true;
              findCmdTerm(token);
              token.ignoreTag = false;
              goto cleanUp;
            }
          } else if (isType(token, TOKEN_EQUAL_SIGN)) {
            readToken(token);
            if (isType(token, TOKEN_OPEN_CURLY)) {
              // A.prototype = { ... }
              parseMethods(token, name);
              token.ignoreTag = false;
              goto cleanUp;
            }
          }
        }
        readToken(token);
      }
    }
    if (isType(token, TOKEN_OPEN_PAREN))
      skipArgumentList(token);
    else if (isType(token, TOKEN_OPEN_SQUARE))
      skipBracketList(token);
  }

  if (isType(token, TOKEN_CLOSE_CURLY)) {
    isTerminated = false;
    goto cleanUp;
  }
  if (isType(token, TOKEN_SEMICOLON)) {
    if (token.nestLevel == 0 && isGlobal) makeJsTag(name, JSTAG_VARIABLE);
    goto cleanUp;
  }

  // An assignment.
  readToken(token);
  if (isKeyword(token, KEYWORD_function)) {
    readToken(token);
    if (!isType(token, TOKEN_KEYWORD) && !isType(token, TOKEN_OPEN_PAREN)) {
      // A named function expression: var D2A = function theAdd(a, b) {...}
      copyToken(secondaryName, token);
      readToken(token);
    }
    skipArgumentList(token);
    if (isType(token, TOKEN_OPEN_CURLY)) {
      if (isInsideClass) {
        makeJsTag(name, JSTAG_METHOD);
        if (!secondaryName.string.empty()) makeFunctionTag(secondaryName);
        parseBlock(token, &name);
      } else {
        isClass = parseBlock(token, &name);
        if (isClass)
          makeClassTag(name);
        else
          makeFunctionTag(name);
        if (!secondaryName.string.empty()) makeFunctionTag(secondaryName);
        goto cleanUp;
      }
    }
  } else if (isType(token, TOKEN_OPEN_PAREN)) {
    skipArgumentList(token);
    if (isType(token, TOKEN_OPEN_CURLY)) {
      makeJsTag(name, JSTAG_METHOD);
      parseBlock(token, &name);
    }
  } else if (isType(token, TOKEN_OPEN_CURLY)) {
    // An object literal ends the statement at its closing brace.
    parseMethods(token, name);
    goto cleanUp;
  } else if (isKeyword(token, KEYWORD_new)) {
    readToken(token);
    if (isKeyword(token, KEYWORD_function) || isKeyword(token, KEYWORD_object)) {
      if (isKeyword(token, KEYWORD_object)) isClass = true;
      readToken(token);
      skipArgumentList(token);
      if (isType(token, TOKEN_SEMICOLON)) {
        if (isClass)
          makeClassTag(name);
        else
          makeFunctionTag(name);
      }
    }
  } else if (!isType(token, TOKEN_KEYWORD)) {
    if (token.nestLevel == 0 && isGlobal && !FunctionNames.contains(token.string.str()) &&
        !ClassNames.contains(token.string.str())) {
      findCmdTerm(token);
      if (isType(token, TOKEN_SEMICOLON)) makeJsTag(name, JSTAG_VARIABLE);
    }
  }
  findCmdTerm(token);
  if (isType(token, TOKEN_CLOSE_CURLY)) isTerminated = false;

cleanUp:
  token.scope.copyS(saveScope.view());
  return isTerminated;
}

// Dispatches one statement on its first token; returns whether it ended
// at its own terminator.
bool parseLine(tokenInfo& token, bool isInsideClass) {
  depthGuard guard;
  if (!isType(token, TOKEN_KEYWORD)) return parseStatement(token, isInsideClass);
  switch (token.keyword) {
    case KEYWORD_for:
    case KEYWORD_while: parseLoopStatement(token); break;
    case KEYWORD_do: parseDoStatement(token); break;
    case KEYWORD_if:
    case KEYWORD_else:
    case KEYWORD_try:
    case KEYWORD_catch:
    case KEYWORD_finally: parseConditional(token); break;
    case KEYWORD_switch: parseSwitchStatement(token); break;
    default: parseStatement(token, isInsideClass); break;
  }
  return true;
}

// Runs one keyword statement of a block with the qualified name of the
// block's definition (nothing for the block of a control statement) as the
// token's scope for its duration.
template <typename Parse>
void parseScoped(tokenInfo& token, const tokenInfo* parent, Parse parse) {
  if (parent == nullptr) {
    parse();
    return;
  }
  scratchToken saveHolder;
  vString& saveScope = saveHolder->scope;
  saveScope.copyS(token.scope.view());
  token.scope.copyS(qualifiedName(*parent).view());
  parse();
  token.scope.copyS(saveScope.view());
}

// A '{' block; returns whether its statements used `this`. Ends with the
// block's '}' current. parent is the definition the block belongs to, or
// null for the block of a control statement or of a passed-over value.
bool parseBlock(tokenInfo& token, const tokenInfo* parent) {
  depthGuard guard;
  bool isClass = false;
  ++token.nestLevel;
  if (isType(token, TOKEN_OPEN_CURLY)) readToken(token);
  if (!isType(token, TOKEN_CLOSE_CURLY)) {
    bool readNextToken;
    do {
      readNextToken = true;
      if (isKeyword(token, KEYWORD_this)) {
        isClass = true;
        parseScoped(token, parent, [&] { parseLine(token, true); });
      } else if (isKeyword(token, KEYWORD_var)) {
        parseScoped(token, parent, [&] { parseLine(token, isClass); });
      } else if (isKeyword(token, KEYWORD_function)) {
        parseScoped(token, parent, [&] { parseFunction(token); });
      } else if (isType(token, TOKEN_OPEN_CURLY)) {
        parseBlock(token, parent);
      } else {
        readNextToken = parseLine(token, isClass);
      }
      if (readNextToken) readToken(token);
    } while (!isType(token, TOKEN_CLOSE_CURLY) && readNextToken);
  }
  --token.nestLevel;
  return isClass;
}

// After the keyword `function`: a function declaration, or a class when
// its body uses `this`.
void parseFunction(tokenInfo& token) {
  depthGuard guard;
  scratchToken nameHolder;
  tokenInfo& name = *nameHolder;
  readToken(name);
  addToScope(name, token.scope);
  readToken(token);
  while (isType(token, TOKEN_PERIOD)) {
    readToken(token);
    if (!isType(token, TOKEN_KEYWORD)) {
      addContext(name, token);
      readToken(token);
    }
  }
  skipArgumentList(token);
  if (isType(token, TOKEN_OPEN_CURLY)) {
    bool isClass = parseBlock(token, &name);
    if (isClass)
      makeClassTag(name);
    else
      makeFunctionTag(name);
  }
  findCmdTerm(token);
}

// The entry for one file.
void findJsTags() {
  RegexAllowed = true;
  LastUndefined = 0;
  ClassNames.clear();
  FunctionNames.clear();
  Depth = 0;
  tokenInfo token;
  try {
    for (;;) {
      readToken(token);
      if (isKeyword(token, KEYWORD_function))
        parseFunction(token);
      else
        parseLine(token, false);
    }
  } catch (const eofException&) {
  } catch (const nestingException&) {
  }
  ClassNames.clear();
  FunctionNames.clear();
  Depth = 0;
  TokenPool.clear();
}

// Registers the keywords for the language.
void initialize(langType language) {
  Lang_js = language;
  for (const keywordDesc& k : JsKeywordTable) {
    addKeyword(k.name, language, k.id);
    KeywordShapes[k.name[0] - 'a'] |= 1u << strlen(k.name);
  }
}

}  // namespace

// The JavaScript language definition.
std::unique_ptr<parserDefinition> JavaScriptParser() {
  static const char* const extensions[] = {"js", nullptr};
  auto def = parserNew("JavaScript");
  def->kinds = JsKinds;
  def->kindCount = JSTAG_COUNT;
  def->extensions = extensions;
  def->parser = findJsTags;
  def->initialize = initialize;
  return def;
}
