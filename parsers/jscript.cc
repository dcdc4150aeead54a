// JavaScript and TypeScript: classes and their members, functions, arrow
// functions and classes bound to names, member assignments of functions,
// object-literal methods, module-level variables, and in TypeScript also
// interfaces, type aliases, enums and namespaces.
//
// A recursive descent over the tokens of jslex.h. Statements are read by
// their shape; expressions are passed over token by token, stepping into the
// functions, classes and object literals they hold so that nothing defined
// inside them is lost. Tag names carry their enclosing names joined by '.'
// (`Shape.area`, `ns.Inner.f`). A function whose body has a statement that
// begins with `this` is a class (a constructor function).
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "output/entry.h"
#include "parse/parse.h"
#include "parse/read.h"
#include "parsers/jslex.h"

namespace {

// Tag kinds of both languages; JavaScript has the first five.
enum jsKind {
  JSTAG_FUNCTION,
  JSTAG_CLASS,
  JSTAG_METHOD,
  JSTAG_VARIABLE,
  JSTAG_PROPERTY,
  JSTAG_INTERFACE,
  JSTAG_TYPE,
  JSTAG_ENUM,
  JSTAG_ENUMERATOR,
  JSTAG_NAMESPACE,
  JSTAG_COUNT
};

// Number of kinds JavaScript has.
constexpr unsigned kJsKindCount = JSTAG_PROPERTY + 1;

// JavaScript kinds as they appear in tag files; options switch `enabled`.
kindOption JsKinds[] = {
    {true, 'f', "function", "functions"},
    {true, 'c', "class", "classes"},
    {true, 'm', "method", "methods"},
    {true, 'v', "variable", "global variables"},
    {false, 'p', "property", "class fields"},
};

// TypeScript kinds.
kindOption TsKinds[] = {
    {true, 'f', "function", "functions"},
    {true, 'c', "class", "classes"},
    {true, 'm', "method", "methods"},
    {true, 'v', "variable", "global variables and constants"},
    {true, 'p', "property", "properties of classes and interfaces"},
    {true, 'i', "interface", "interfaces"},
    {true, 't', "type", "type aliases"},
    {true, 'g', "enum", "enums"},
    {true, 'e', "enumerator", "enum members"},
    {true, 'n', "namespace", "namespaces and modules"},
};

// Thrown at end of input; ends the file's parse.
struct eofException {};

// Thrown when nesting runs deeper than the parser recurses; ends the file's parse.
struct nestingException {};

// Deepest recursion through the parsing routines before a file's parse ends.
constexpr int kMaxDepth = 2000;

// Words that end a statement's expression only when they do not continue it.
bool continuesExpression(std::string_view w) {
  return w == "in" || w == "instanceof" || w == "of" || w == "as" || w == "satisfies";
}

// The parse of one file.
class jsParser {
 public:
  jsParser(const char* data, size_t size, bool typescript, bool jsx)
      : lex_(data, size, jsx, typescript), ts_(typescript), kinds_(typescript ? TsKinds : JsKinds) {
    buf_.push_back(lex_.next());
  }

  // Reads the whole file; throws at its end.
  void parseFile() {
    for (;;) {
      if (isType(JT_EOF)) return;
      if (isOp('}')) {  // a brace without its opener
        advance();
        continue;
      }
      parseStatementChecked();
    }
  }

 private:
  // ---- tokens ----

  // The current token and the ones after it, as copies: the window they
  // come from moves with every step and look-ahead.
  jsToken tok() const { return buf_[pos_]; }
  jsToken peek(size_t k) {
    while (buf_.size() <= pos_ + k) {
      if (buf_.back().type == JT_EOF) return buf_.back();
      buf_.push_back(lex_.next());
    }
    return buf_[pos_ + k];
  }
  // Steps to the next token; at end of input the parse ends.
  void advance() {
    if (buf_[pos_].type == JT_EOF) throw eofException();
    prev_ = buf_[pos_];
    ++consumed_;
    ++pos_;
    if (pos_ >= buf_.size()) {
      // Keep the window small: the consumed tokens go.
      buf_.clear();
      pos_ = 0;
      buf_.push_back(lex_.next());
    } else if (pos_ > 64) {
      buf_.erase(buf_.begin(), buf_.begin() + static_cast<long>(pos_));
      pos_ = 0;
    }
  }
  std::string_view text(const jsToken& t) const { return lex_.text(t); }
  bool isType(jsTokenType type) const { return buf_[pos_].type == type; }
  bool isOp(int op) const { return buf_[pos_].type == JT_PUNCT && buf_[pos_].op == op; }
  static bool isOp(const jsToken& t, int op) { return t.type == JT_PUNCT && t.op == op; }
  bool isWord(std::string_view w) const { return buf_[pos_].type == JT_NAME && text(buf_[pos_]) == w; }
  bool isWord(const jsToken& t, std::string_view w) const { return t.type == JT_NAME && text(t) == w; }
  // The text of a name, string (without quotes) or private name token.
  std::string_view nameOf(const jsToken& t) const {
    std::string_view s = text(t);
    if (t.type == JT_STRING && s.size() >= 2) return s.substr(1, s.size() - 2);
    return s;
  }
  // Whether a key token gives a tag name: not a number, not blank.
  bool isTagName(const jsToken& t) const {
    if (t.type == JT_NUMBER) return false;
    for (char c : nameOf(t))
      if (c != ' ' && c != '\t' && c != '\n' && c != '\r') return true;
    return false;
  }
  // Whether a token can name a member or a binding.
  static bool isKey(const jsToken& t) {
    return t.type == JT_NAME || t.type == JT_STRING || t.type == JT_PRIVATE || t.type == JT_NUMBER;
  }
  // Whether the previous token ends an operand, so that a line break
  // before a new word ends the statement.
  bool prevEndsOperand() const {
    switch (prev_.type) {
      case JT_NAME:
      case JT_PRIVATE:
      case JT_STRING:
      case JT_NUMBER:
      case JT_REGEX:
      case JT_TEMPLATE:
      case JT_TEMPLATE_TAIL:
      case JT_JSX: return true;
      case JT_PUNCT:
        return prev_.op == ')' || prev_.op == ']' || prev_.op == '}' || prev_.op == OP_INCDEC ||
               (ts_ && prev_.op == '>');
      default: return false;
    }
  }
  // Whether the current token begins a new statement after a line break.
  bool atImplicitEnd() const {
    const jsToken& t = tok();
    if (!t.newlineBefore || !prevEndsOperand()) return false;
    switch (t.type) {
      case JT_NAME: return !continuesExpression(text(t));
      case JT_PRIVATE:
      case JT_STRING:
      case JT_NUMBER:
      case JT_REGEX:
      case JT_JSX: return true;
      case JT_PUNCT: return t.op == '{' || t.op == OP_INCDEC || t.op == '@';
      default: return false;
    }
  }
  // Passes over an optional ';'.
  void endStatement() {
    if (isOp(';')) advance();
  }

  // ---- recursion bound ----
  class depthGuard {
   public:
    explicit depthGuard(int& depth) : depth_(depth) {
      if (++depth_ > kMaxDepth) {
        --depth_;
        throw nestingException();
      }
    }
    ~depthGuard() { --depth_; }
    depthGuard(const depthGuard&) = delete;
    depthGuard& operator=(const depthGuard&) = delete;

   private:
    int& depth_;
  };

  // ---- names and tags ----

  // name qualified by the current scope.
  std::string qualify(std::string_view name) const {
    std::string q;
    if (!scope_.empty()) {
      q.reserve(scope_.size() + 1 + name.size());
      q = scope_;
      q += '.';
    }
    q += name;
    return q;
  }
  static std::string join(std::string_view a, std::string_view b) {
    std::string q(a);
    if (!q.empty() && !b.empty()) q += '.';
    q += b;
    return q;
  }
  // Writes a tag named name (already qualified) at token at.
  void makeTag(const std::string& name, const jsToken& at, jsKind kind) {
    if (name.empty() || static_cast<unsigned>(kind) >= kindCount() || !kinds_[kind].enabled) return;
    // A quoted key may hold a tab or a line break, which no tag name may.
    for (char c : name)
      if (static_cast<unsigned char>(c) < 0x20) return;
    tagEntryInfo e;
    initTagEntry(&e, name.c_str());
    e.lineNumber = at.line;
    e.filePosition = static_cast<long>(at.lineStart);
    e.kindName = kinds_[kind].name;
    e.kind = static_cast<char>(kinds_[kind].letter);
    makeTagEntry(&e);
  }
  unsigned kindCount() const { return ts_ ? static_cast<unsigned>(JSTAG_COUNT) : kJsKindCount; }
  // Functions and classes are tagged once per file and qualified name in
  // JavaScript; TypeScript tags every overload and merged declaration.
  // Declarations are tagged once per function body they stand in (the
  // key is the body's number and the name), so that a bundle of modules,
  // each in a function of its own, keeps every module's definitions.
  void makeOnceTag(const std::string& name, const jsToken& at, jsKind kind) {
    if (!ts_) {
      auto& seen = kind == JSTAG_CLASS ? classNames_ : functionNames_;
      if (!seen.insert(onceKey(name)).second) return;
    }
    makeTag(name, at, kind);
  }
  // Whether name was tagged as a function or class in the current body.
  bool taggedHere(std::string_view name) const {
    const std::string key = onceKey(name);
    return functionNames_.contains(key) || classNames_.contains(key);
  }
  // The key of name in the sets of tagged names: the body's number and the name.
  std::string onceKey(std::string_view name) const {
    std::string key = std::to_string(bodyId_);
    key += '\0';
    key += name;
    return key;
  }

  // ---- skipping ----

  // At an opener: passes over the balanced group with nothing inside it
  // read (types, decorators' arguments); the token after it is current.
  void skipBalancedPlain() {
    int level = 0;
    do {
      const jsToken& t = tok();
      if (t.type == JT_EOF) throw eofException();
      if (t.type == JT_PUNCT) {
        if (t.op == '(' || t.op == '[' || t.op == '{') ++level;
        else if (t.op == ')' || t.op == ']' || t.op == '}') --level;
      } else if (t.type == JT_TEMPLATE_HEAD) {
        ++level;
      } else if (t.type == JT_TEMPLATE_TAIL) {
        --level;
      }
      advance();
    } while (level > 0);
  }
  // At '<': passes over type parameters or arguments.
  void skipAngle() {
    int level = 0;
    do {
      const jsToken& t = tok();
      if (t.type == JT_EOF) throw eofException();
      if (isOp(t, '(') || isOp(t, '[') || isOp(t, '{') || t.type == JT_TEMPLATE_HEAD) {
        skipBalancedPlain();
        continue;
      }
      if (isOp(t, ';') || isOp(t, ')') || isOp(t, ']') || isOp(t, '}')) return;  // not a type list after all
      if (isOp(t, '<')) ++level;
      else if (isOp(t, '>')) --level;
      advance();
    } while (level > 0);
  }
  // Passes over a type: atoms joined by | & . [] <> extends ?: and =>.
  void skipType() {
    depthGuard guard(depth_);
    bool expectAtom = true;
    int conditionals = 0;
    for (;;) {
      const jsToken& t = tok();
      if (t.type == JT_EOF) throw eofException();
      if (expectAtom) {
        if (t.type == JT_NAME) {
          const std::string_view w = text(t);
          advance();
          if (w == "keyof" || w == "typeof" || w == "readonly" || w == "unique" || w == "infer" ||
              w == "asserts" || w == "new" || w == "abstract") {
            if (!(tok().type == JT_PUNCT && (tok().op == '|' || tok().op == '&' || tok().op == ';' ||
                                             tok().op == ',' || tok().op == ')' || tok().op == '>' ||
                                             tok().op == '=' || tok().op == '}' || tok().op == ']')))
              continue;  // a prefix: the type follows
          }
          expectAtom = false;
        } else if (t.type == JT_STRING || t.type == JT_NUMBER || t.type == JT_TEMPLATE) {
          advance();
          expectAtom = false;
        } else if (t.type == JT_TEMPLATE_HEAD) {
          skipBalancedPlain();
          expectAtom = false;
        } else if (isOp(t, '(')) {
          skipBalancedPlain();
          if (isOp(OP_ARROW)) {
            advance();
            continue;
          }
          expectAtom = false;
        } else if (isOp(t, '[') || isOp(t, '{')) {
          skipBalancedPlain();
          expectAtom = false;
        } else if (isOp(t, '<')) {
          skipAngle();
        } else if (isOp(t, '|') || isOp(t, '&') || isOp(t, '-') || isOp(t, '+')) {
          advance();
        } else {
          return;
        }
      } else {
        if (t.type == JT_PUNCT) {
          if (t.op == '|' || t.op == '&' || t.op == '.') {
            advance();
            expectAtom = true;
          } else if (t.op == '[') {
            skipBalancedPlain();
          } else if (t.op == '<') {
            skipAngle();
          } else if (t.op == '?') {
            ++conditionals;
            advance();
            expectAtom = true;
          } else if (t.op == ':' && conditionals > 0) {
            --conditionals;
            advance();
            expectAtom = true;
          } else if (t.op == '!') {
            advance();
          } else {
            return;
          }
        } else if (t.type == JT_NAME && (text(t) == "extends" || text(t) == "is")) {
          advance();
          expectAtom = true;
        } else {
          return;
        }
      }
    }
  }
  // At '@': passes over one decorator.
  void skipDecorator() {
    advance();
    while (isType(JT_NAME) || isType(JT_PRIVATE)) {
      advance();
      if (!isOp('.')) break;
      advance();
    }
    if (isOp('(')) skipGroup();
  }
  // Passes over decorators, if any.
  void skipDecorators() {
    while (isOp('@')) skipDecorator();
  }

  // At an opener ( [ or a template head: passes over the group, reading
  // the functions, classes and objects inside it.
  void skipGroup() {
    depthGuard guard(depth_);
    const bool template_ = isType(JT_TEMPLATE_HEAD);
    const int closer = isOp('(') ? ')' : ']';
    advance();
    for (;;) {
      const jsToken& t = tok();
      if (t.type == JT_EOF) throw eofException();
      if (template_) {
        if (t.type == JT_TEMPLATE_TAIL) {
          advance();
          return;
        }
        if (t.type == JT_TEMPLATE_MIDDLE) {
          advance();
          continue;
        }
      }
      if (t.type == JT_PUNCT) {
        if (!template_ && t.op == closer) {
          advance();
          return;
        }
        if (t.op == ')' || t.op == ']' || t.op == '}') {
          if (template_ && t.op != '}') {
            advance();
            continue;
          }
          return;  // a mismatched closer ends the group unread
        }
      }
      skipExpressionPart();
    }
  }
  // At '<' after a name: whether it opens type arguments closed by a '>'
  // that a '(' follows, rather than a comparison.
  bool atTypeArguments() {
    int level = 0;
    for (size_t k = 0; k < 256; ++k) {
      const jsToken t = peek(k);
      if (t.type == JT_EOF) return false;
      if (t.type != JT_PUNCT) continue;
      switch (t.op) {
        case '<': ++level; break;
        case '>':
          if (--level == 0) return isOp(peek(k + 1), '(');
          break;
        case '.': case ',': case '[': case ']': case '|': case '&': case '?': case ':': case '(': case ')':
        case '{': case '}': case ';': case '-': case OP_ARROW: case OP_ELLIPSIS: break;
        default: return false;
      }
    }
    return false;
  }
  // One step of passing over an expression: the current token, or the
  // whole function, class, object or group that begins at it.
  void skipExpressionPart() {
    const jsToken& t = tok();
    switch (t.type) {
      case JT_EOF: throw eofException();
      case JT_TEMPLATE_HEAD: skipGroup(); return;
      case JT_PUNCT:
        if (t.op == '(' || t.op == '[') {
          skipGroup();
        } else if (t.op == '<' && ts_ && prev_.type == JT_NAME && atTypeArguments()) {
          skipAngle();  // f<A, B>(...), new Map<K, V>()
        } else if (t.op == '{') {
          parseObjectLiteral(nullptr);
        } else if (t.op == OP_ARROW) {
          advance();
          if (isOp('{')) parseFunctionBody(scope_, thisScope_, true);
        } else if (t.op == '.' && (isOp(prev_, ')') || isOp(prev_, ']')) && peek(1).type == JT_NAME &&
                   isOp(peek(2), '=')) {
          // (x as T).m = function, a[i].m = ...: the member is named alone.
          advance();
          const jsToken nameTok = tok();
          advance();
          advance();
          if (startsFunctionValue())
            parseBoundValue(std::string(text(nameTok)), nameTok, JSTAG_FUNCTION, false, true, thisScope_);
        } else {
          advance();
        }
        return;
      case JT_NAME: {
        const std::string_view w = text(t);
        if (ts_ && (w == "as" || w == "satisfies") && !isOp(prev_, '.') && !t.newlineBefore) {
          advance();  // the type after it may hold commas
          skipType();
        } else if (w == "function") {
          parseFunctionExpression(nullptr, JSTAG_FUNCTION);
        } else if (w == "class") {
          parseClass(nullptr, false);
        } else if ((isOp(peek(1), '.') || (isOp(peek(1), '=') && isOp(prev_, ',') && !inParameters_)) &&
                   !isOp(prev_, '.') && !isOp(prev_, OP_OPTCHAIN) && isAssignmentTarget()) {
          // a.b = function inside an expression: `exports.a = f, exports.b = function`
          parseAssignment();
        } else {
          advance();
        }
        return;
      }
      default: advance(); return;
    }
  }
  // Passes over an expression up to ';', a closer, ',' when stopAtComma,
  // or a line break where a new statement begins.
  void skipExpression(bool stopAtComma) {
    depthGuard guard(depth_);
    for (;;) {
      const jsToken& t = tok();
      if (t.type == JT_EOF) return;
      if (t.type == JT_PUNCT) {
        if (t.op == ';' || t.op == ')' || t.op == ']' || t.op == '}') return;
        if (t.op == ',' && stopAtComma) return;
      }
      if (t.type == JT_TEMPLATE_MIDDLE || t.type == JT_TEMPLATE_TAIL) return;
      if (atImplicitEnd()) return;
      skipExpressionPart();
    }
  }

  // ---- values bound to names ----

  // Whether the tokens at the current one begin an arrow function whose
  // parameter is a bare name (`x =>`, `async x =>`).
  bool atBareArrow() {
    if (!isType(JT_NAME)) return false;
    if (isOp(peek(1), OP_ARROW)) return true;
    return isWord("async") && peek(1).type == JT_NAME && !peek(1).newlineBefore && isOp(peek(2), OP_ARROW);
  }

  // The value given to name (qualified; empty for none) at token at:
  // functions, arrows and classes are tagged with their own kind (methods
  // with fnKind JSTAG_METHOD), objects give their members; anything else
  // gives a variable when isVariable. Reads up to the end of the value.
  void parseBoundValue(const std::string& name, const jsToken& at, jsKind fnKind, bool isVariable,
                       bool stopAtComma, const std::string& methodThis) {
    depthGuard guard(depth_);
    if (isWord("async") && !peek(1).newlineBefore && isWord(peek(1), "function")) advance();
    if (isWord("function")) {
      parseFunctionExpression(&name, fnKind, &at, &methodThis);
    } else if (isWord("class")) {
      parseClass(&name, false, &at);
    } else if (atBareArrow()) {
      if (isWord("async")) advance();
      advance();
      advance();  // =>
      makeTag(name, at, fnKind);
      if (isOp('{')) parseFunctionBody(name, fnKind == JSTAG_METHOD ? methodThis : thisScope_, true);
    } else if (isOp('(') && (isWord(peek(1), "function") ||
                             (isWord(peek(1), "async") && isWord(peek(2), "function")))) {
      // (function () {...}): a function when the parenthesis closes right
      // after it; its body is read before that is known, in the current scope.
      advance();
      if (isWord("async")) advance();
      const bool usesThis = parseFunctionExpression(nullptr, fnKind);
      if (isOp(')') && !name.empty()) {
        advance();
        if (isOp(';') || isOp(',') || isOp(')') || isOp('}') || isType(JT_EOF) || atImplicitEnd())
          makeTag(name, at, fnKind == JSTAG_METHOD ? JSTAG_METHOD : usesThis ? JSTAG_CLASS : JSTAG_FUNCTION);
        else if (isVariable)
          makeTag(name, at, JSTAG_VARIABLE);
      } else if (isVariable) {
        makeTag(name, at, JSTAG_VARIABLE);
      }
    } else if (isOp('(') || (isWord("async") && isOp(peek(1), '(')) || (ts_ && isOp('<'))) {
      if (isWord("async")) advance();
      if (isOp('<')) skipAngle();
      if (isOp('(')) skipGroup();
      if (ts_ && isOp(':')) {
        advance();
        skipType();
      }
      if (isOp(OP_ARROW)) {
        advance();
        makeTag(name, at, fnKind);
        if (isOp('{')) parseFunctionBody(name, fnKind == JSTAG_METHOD ? methodThis : thisScope_, true);
      } else if (isVariable) {
        makeTag(name, at, JSTAG_VARIABLE);
      }
    } else if (isOp('{')) {
      if (isVariable) makeTag(name, at, JSTAG_VARIABLE);
      parseObjectLiteral(&name);
    } else if (isWord("new") && peek(1).type == JT_NAME && isOp(peek(2), '(') &&
               (equalsIgnoringCase(text(peek(1)), "function") || equalsIgnoringCase(text(peek(1)), "object"))) {
      // new Function(...) makes a function, new Object() an object to add members to.
      const bool isObject = equalsIgnoringCase(text(peek(1)), "object");
      advance();
      advance();
      skipGroup();
      if (isOp(';') || atImplicitEnd() || isType(JT_EOF)) {
        makeOnceTag(name, at, isObject ? JSTAG_CLASS : JSTAG_FUNCTION);
      } else if (isVariable) {
        makeTag(name, at, JSTAG_VARIABLE);
      }
    } else if (isVariable) {
      // A variable given the name of a function or class already tagged is an alias.
      const jsToken& after = peek(1);
      const bool alone = after.type == JT_EOF || isOp(after, ';') || isOp(after, ',') || isOp(after, '}') ||
                         (after.newlineBefore && after.type == JT_NAME);
      const bool alias = tok().type == JT_NAME && alone && taggedHere(text(tok()));
      if (!alias) makeTag(name, at, JSTAG_VARIABLE);
    }
    skipExpression(stopAtComma);
  }
  static bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
      char c = a[i];
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
      if (c != b[i]) return false;
    }
    return true;
  }

  // ---- functions ----

  // At '{': the body of a function; name and self are the scope of what
  // it defines and of `this.x = ...` in it. Returns whether a statement of
  // the body itself begins with `this`.
  bool parseFunctionBody(const std::string& name, const std::string& self, bool arrow) {
    depthGuard guard(depth_);
    std::string saveScope = std::move(scope_);
    std::string saveThis = std::move(thisScope_);
    const bool saveLocal = local_;
    const int saveBody = bodyId_;
    const bool saveParameters = inParameters_;
    inParameters_ = false;
    scope_ = name;
    thisScope_ = arrow ? saveThis : self;
    local_ = true;
    bodyId_ = ++bodyCount_;
    bool usesThis = false;
    advance();
    while (!isOp('}')) {
      if (isType(JT_EOF)) throw eofException();
      if (isWord("this")) usesThis = true;
      parseStatementChecked();
    }
    advance();
    scope_ = std::move(saveScope);
    thisScope_ = std::move(saveThis);
    local_ = saveLocal;
    bodyId_ = saveBody;
    inParameters_ = saveParameters;
    return usesThis;
  }
  // After a function's name: type parameters, parameters and return type.
  void skipSignature() {
    if (isOp('<')) skipAngle();
    if (isOp('(')) {
      const bool save = inParameters_;
      inParameters_ = true;
      skipGroup();
      inParameters_ = save;
    }
    if (isOp(':')) {
      advance();
      skipType();
    }
  }
  // At `function`: a declaration at statement level.
  void parseFunctionDeclaration() {
    depthGuard guard(depth_);
    advance();
    if (isOp('*')) advance();
    jsToken nameTok;
    bool named = false;
    if (isType(JT_NAME) && !isOp(peek(1), '.')) {
      nameTok = tok();
      named = true;
      advance();
    } else if (isType(JT_NAME)) {
      // function a.b.c() {}
      nameTok = tok();
      named = true;
      std::string dotted(text(tok()));
      advance();
      while (isOp('.') && peek(1).type == JT_NAME) {
        advance();
        dotted += '.';
        dotted += text(tok());
        advance();
      }
      finishFunctionDeclaration(qualify(dotted), nameTok);
      return;
    }
    finishFunctionDeclaration(named ? qualify(text(nameTok)) : std::string(), nameTok);
  }
  void finishFunctionDeclaration(const std::string& name, const jsToken& nameTok) {
    skipSignature();
    if (isOp('{')) {
      const bool usesThis = parseFunctionBody(name, name, false);
      if (!name.empty()) makeOnceTag(name, nameTok, usesThis ? JSTAG_CLASS : JSTAG_FUNCTION);
    } else if (!name.empty() && ts_) {
      makeTag(name, nameTok, JSTAG_FUNCTION);  // an overload signature or declaration
      endStatement();
    }
  }
  // At `function` in an expression. bound: the name it is given (or
  // null); its own name, if any, is tagged too.
  // Returns whether its body uses `this`.
  bool parseFunctionExpression(const std::string* bound, jsKind kind, const jsToken* at = nullptr,
                               const std::string* methodThis = nullptr) {
    depthGuard guard(depth_);
    advance();
    if (isOp('*')) advance();
    jsToken ownTok;
    bool ownName = false;
    if (isType(JT_NAME)) {
      ownTok = tok();
      ownName = true;
      advance();
    }
    skipSignature();
    if (!isOp('{')) return false;
    std::string scope = bound ? *bound : (ownName ? qualify(text(ownTok)) : scope_);
    std::string self = kind == JSTAG_METHOD && methodThis ? *methodThis : (bound || ownName ? scope : std::string());
    const bool usesThis = parseFunctionBody(scope, self, false);
    if (bound && !bound->empty() && at) {
      const jsKind k = kind == JSTAG_METHOD ? JSTAG_METHOD : usesThis ? JSTAG_CLASS : JSTAG_FUNCTION;
      makeTag(*bound, *at, k);
      // Remembered, so that X.prototype.m = ... does not tag X once more.
      if (k != JSTAG_METHOD) (k == JSTAG_CLASS ? classNames_ : functionNames_).insert(onceKey(*bound));
    }
    if (ownName && bound) makeTag(qualify(text(ownTok)), ownTok, JSTAG_FUNCTION);
    return usesThis;
  }

  // ---- classes ----

  // At `class` (or after `abstract`): a declaration, or an expression given
  // the name bound.
  void parseClass(const std::string* bound, bool declaration, const jsToken* at = nullptr) {
    depthGuard guard(depth_);
    advance();
    jsToken nameTok;
    bool named = false;
    if (isType(JT_NAME) && !isWord("extends") && !isWord("implements")) {
      nameTok = tok();
      named = true;
      advance();
    }
    if (ts_ && isOp('<')) skipAngle();
    while (!isOp('{')) {
      if (isType(JT_EOF)) throw eofException();
      if (isOp(';') || isOp('}') || isOp(')')) return;
      if (isOp('(') || isOp('[') || isType(JT_TEMPLATE_HEAD)) {
        skipGroup();
      } else if (ts_ && isOp('<')) {
        skipAngle();
      } else {
        advance();
      }
    }
    std::string name;
    if (bound && !bound->empty() && at) {
      name = *bound;
      makeTag(name, *at, JSTAG_CLASS);
      if (named) makeTag(qualify(text(nameTok)), nameTok, JSTAG_CLASS);
    } else if (named) {
      name = qualify(text(nameTok));
      makeOnceTag(name, nameTok, JSTAG_CLASS);
    } else if (declaration || !bound) {
      name = scope_;
    }
    parseClassBody(name);
  }
  // Modifiers of class members, passed over when a member name follows.
  static bool isMemberModifier(std::string_view w) {
    return w == "static" || w == "async" || w == "get" || w == "set" || w == "public" || w == "private" ||
           w == "protected" || w == "readonly" || w == "abstract" || w == "override" || w == "declare" ||
           w == "accessor";
  }
  // Whether token t can follow a modifier as the start of a member's name.
  static bool startsMemberName(const jsToken& t) {
    return isKey(t) || isOp(t, '[') || isOp(t, '*') || isOp(t, '#');
  }
  // At '{': the members of class cls.
  void parseClassBody(const std::string& cls) {
    depthGuard guard(depth_);
    std::string saveScope = std::move(scope_);
    std::string saveThis = std::move(thisScope_);
    const bool saveLocal = local_;
    scope_ = cls;
    thisScope_ = cls;
    advance();
    for (;;) {
      const size_t before = consumed_;
      if (isType(JT_EOF)) throw eofException();
      if (isOp('}')) {
        advance();
        break;
      }
      if (isOp(';')) {
        advance();
        continue;
      }
      skipDecorators();
      if (isWord("static") && isOp(peek(1), '{')) {  // a static initialisation block
        advance();
        parseFunctionBody(cls, cls, false);
        continue;
      }
      while (isType(JT_NAME) && isMemberModifier(text(tok())) && startsMemberName(peek(1)) &&
             !peek(1).newlineBefore)
        advance();
      parseMember(cls, true);
      if (consumed_ == before) advance();
    }
    scope_ = std::move(saveScope);
    thisScope_ = std::move(saveThis);
    local_ = saveLocal;
  }
  // One member of a class (inClass) or object literal owner, modifiers
  // passed over: a method, an accessor, or a field / property.
  void parseMember(const std::string& owner, bool inClass) {
    if (isOp('*')) advance();
    jsToken keyTok = tok();
    bool named = false;
    if (isKey(keyTok)) {
      named = isTagName(keyTok);
      advance();
    } else if (isOp('[')) {
      skipGroup();
    } else {
      if (inClass) skipExpression(false);
      return;
    }
    if (ts_ && (isOp('?') || isOp('!'))) advance();
    const std::string name = named ? join(owner, nameOf(keyTok)) : std::string();
    if (isOp('(') || (ts_ && isOp('<'))) {
      skipSignature();
      if (isOp('{')) {
        makeTag(name, keyTok, JSTAG_METHOD);
        parseFunctionBody(name, owner, false);
      } else if (ts_) {
        makeTag(name, keyTok, JSTAG_METHOD);  // an overload or abstract method
      }
      return;
    }
    if (!inClass) return;
    if (ts_ && isOp(':')) {
      advance();
      skipType();
    }
    if (isOp('=')) {
      advance();
      if (startsFunctionValue()) {
        parseBoundValue(name, keyTok, JSTAG_METHOD, false, false, owner);
        return;
      }
      makeTag(name, keyTok, JSTAG_PROPERTY);
      skipExpression(false);
      return;
    }
    makeTag(name, keyTok, JSTAG_PROPERTY);
  }
  // Whether the value at the current token is a function, arrow or class.
  bool startsFunctionValue() {
    if (isWord("function") || isWord("class") || atBareArrow()) return true;
    if (isWord("async") && (isWord(peek(1), "function") || isOp(peek(1), '('))) return true;
    if (isOp('(') && isWord(peek(1), "function")) return true;
    if (isOp('(') || (ts_ && isOp('<'))) {
      // An arrow when the balanced group is followed by => (or a return type).
      int level = 0;
      for (size_t k = 0; k < 4096; ++k) {
        const jsToken& t = peek(k);
        if (t.type == JT_EOF) return false;
        if (t.type == JT_PUNCT) {
          if (t.op == '(' || t.op == '[' || t.op == '{' || t.op == '<') ++level;
          else if (t.op == ')' || t.op == ']' || t.op == '}' || t.op == '>') --level;
          if (level == 0) {
            const jsToken& n = peek(k + 1);
            if (t.op == '>' && isOp(n, '(')) continue;
            return isOp(n, OP_ARROW) || (ts_ && isOp(n, ':'));
          }
        }
      }
    }
    return false;
  }

  // ---- object literals ----

  // At '{': an object literal; its methods and function-valued properties
  // are tagged as members of owner (null: an object without a name, whose
  // members are read but not tagged).
  void parseObjectLiteral(const std::string* owner) {
    depthGuard guard(depth_);
    const std::string ownerName = owner ? *owner : std::string();
    advance();
    for (;;) {
      if (isType(JT_EOF)) throw eofException();
      if (isOp('}')) {
        advance();
        return;
      }
      if (isOp(',')) {
        advance();
        continue;
      }
      if (isOp(')') || isOp(']')) return;  // mismatched
      const size_t before = consumed_;
      if (isOp(OP_ELLIPSIS)) {
        advance();
        skipExpression(true);
        continue;
      }
      while (isType(JT_NAME) && (isWord("async") || isWord("get") || isWord("set")) &&
             startsMemberName(peek(1)) && !peek(1).newlineBefore)
        advance();
      if (isOp('*')) advance();
      const jsToken keyTok = tok();
      bool named = false;
      if (isKey(keyTok)) {
        named = isTagName(keyTok);
        advance();
      } else if (isOp('[')) {
        skipGroup();
      }
      const std::string name = named && owner ? join(ownerName, nameOf(keyTok)) : std::string();
      if (isOp('(') || (ts_ && isOp('<'))) {
        skipSignature();
        if (isOp('{')) {
          makeTag(name, keyTok, JSTAG_METHOD);
          parseFunctionBody(name.empty() ? scope_ : name, ownerName, false);
        }
      } else if (isOp(':')) {
        advance();
        if (owner && named && (startsFunctionValue() || isOp('{'))) {
          parseBoundValue(name, keyTok, JSTAG_METHOD, false, true, ownerName);
        } else {
          skipExpression(true);
        }
      } else if (isOp('=')) {  // a default in a pattern
        advance();
        skipExpression(true);
      }
      if (!isOp(',') && !isOp('}')) skipExpression(true);
      if (consumed_ == before) advance();
    }
  }

  // ---- statements ----

  // One statement; the parse always moves on by at least one token.
  void parseStatementChecked() {
    const size_t before = consumed_;
    parseStatement();
    if (consumed_ == before) advance();
  }

  void parseStatement() {
    depthGuard guard(depth_);
    const jsToken& t = tok();
    if (t.type == JT_PUNCT) {
      switch (t.op) {
        case ';': advance(); return;
        case '}': return;
        case '{': parseBlock(); return;
        case '@':
          skipDecorators();
          return;
        default: parseExpressionStatement(); return;
      }
    }
    if (t.type != JT_NAME) {
      parseExpressionStatement();
      return;
    }
    const std::string_view w = text(t);
    const jsToken& n = peek(1);
    if (w == "function" || (equalsIgnoringCase(w, "function") && n.type == JT_NAME && isOp(peek(2), '('))) {
      parseFunctionDeclaration();
    } else if (w == "async" && isWord(n, "function") && !n.newlineBefore) {
      advance();
      parseFunctionDeclaration();
    } else if (w == "class" && (n.type == JT_NAME || isOp(n, '{'))) {
      parseClass(nullptr, true);
    } else if (w == "var" || w == "const" ||
               (w == "let" && (n.type == JT_NAME || isOp(n, '[') || isOp(n, '{')))) {
      if (ts_ && w == "const" && isWord(n, "enum")) {
        advance();
        parseEnum();
      } else {
        parseVariables();
      }
    } else if (w == "using" && n.type == JT_NAME && !n.newlineBefore) {
      parseVariables();
    } else if (w == "if" || w == "for" || w == "while" || w == "with") {
      advance();
      if (isWord("await")) advance();
      if (isOp('(')) skipGroup();
      parseBody();
    } else if (w == "else" || w == "try" || w == "finally") {
      advance();
      parseBody();
    } else if (w == "catch") {
      advance();
      if (isOp('(')) skipGroup();
      parseBody();
    } else if (w == "do") {
      advance();
      parseBody();
      if (isWord("while")) {
        advance();
        if (isOp('(')) skipGroup();
      }
      endStatement();
    } else if (w == "switch") {
      advance();
      if (isOp('(')) skipGroup();
      if (isOp('{')) parseBlock();
    } else if (w == "case") {
      advance();
      skipUntilColon();
    } else if (w == "default" && isOp(n, ':')) {
      advance();
      advance();
    } else if (w == "return" || w == "throw") {
      advance();
      if (!tok().newlineBefore) skipExpression(false);
      endStatement();
    } else if (w == "break" || w == "continue") {
      advance();
      if (isType(JT_NAME) && !tok().newlineBefore) advance();
      endStatement();
    } else if (w == "import" && !isOp(n, '(') && !isOp(n, '.')) {
      skipImport();
    } else if (w == "export") {
      parseExport();
    } else if (n.type == JT_PUNCT && n.op == ':' && !isTypeScriptWordStatement(w, n)) {
      advance();  // a label
      advance();
    } else if (ts_ && isTypeScriptWordStatement(w, n)) {
      parseTypeScriptStatement();
    } else {
      parseExpressionStatement();
    }
  }
  // The body of a control statement: a block or one statement.
  void parseBody() {
    if (isOp('{'))
      parseBlock();
    else if (!isOp('}'))
      parseStatementChecked();
  }
  // At '{': a block of statements in the current scope.
  void parseBlock() {
    depthGuard guard(depth_);
    const bool saveLocal = local_;
    local_ = true;
    advance();
    while (!isOp('}')) {
      if (isType(JT_EOF)) throw eofException();
      parseStatementChecked();
    }
    advance();
    local_ = saveLocal;
  }
  // After `case`: up to and past the ':' that ends the label.
  void skipUntilColon() {
    int conditionals = 0;
    for (;;) {
      if (isType(JT_EOF)) throw eofException();
      if (isOp(':')) {
        if (conditionals == 0) {
          advance();
          return;
        }
        --conditionals;
      } else if (isOp('?')) {
        ++conditionals;
      } else if (isOp(';') || isOp('}')) {
        return;
      }
      skipExpressionPart();
    }
  }
  // At `import`: passes over the declaration up to its module name.
  void skipImport() {
    advance();
    for (;;) {
      if (isType(JT_EOF)) return;
      if (isOp(';')) {
        advance();
        return;
      }
      if (isType(JT_STRING)) {
        advance();
        if ((isWord("with") || isWord("assert")) && isOp(peek(1), '{')) {
          advance();
          skipBalancedPlain();
        }
        endStatement();
        return;
      }
      if (isOp('=')) {  // import A = B.C / require("x")
        advance();
        skipExpression(false);
        endStatement();
        return;
      }
      if (isOp('{')) {
        skipBalancedPlain();
        continue;
      }
      if (atImplicitEnd() || isOp('}')) return;
      advance();
    }
  }
  // At `export`.
  void parseExport() {
    advance();
    if (isWord("default")) {
      advance();
      if (isWord("function") || (isWord("async") && isWord(peek(1), "function"))) {
        if (isWord("async")) advance();
        parseFunctionDeclaration();
      } else if (isWord("class") || (isWord("abstract") && isWord(peek(1), "class"))) {
        if (isWord("abstract")) advance();
        parseClass(nullptr, true);
      } else if (ts_ && isWord("interface")) {
        parseTypeScriptStatement();
      } else {
        skipExpression(false);
        endStatement();
      }
      return;
    }
    if (isOp('*') || isOp('{') || (isWord("type") && isOp(peek(1), '{'))) {
      skipImport();
      return;
    }
    if (isOp('=')) {
      advance();
      skipExpression(false);
      endStatement();
      return;
    }
    if (isWord("as") && isWord(peek(1), "namespace")) {
      advance();
      advance();
      if (isType(JT_NAME)) advance();
      endStatement();
      return;
    }
    parseStatement();
  }
  // At var, let, const or using: each declarator; at module level
  // (outside functions and blocks) plain values are variables.
  void parseVariables() {
    depthGuard guard(depth_);
    advance();
    if (isWord("await") && peek(1).type == JT_NAME) advance();  // await using
    for (;;) {
      if (isType(JT_NAME)) {
        const jsToken nameTok = tok();
        advance();
        if (ts_ && isOp('!')) advance();
        if (ts_ && isOp(':')) {
          advance();
          skipType();
        }
        const std::string name = qualify(text(nameTok));
        if (isOp('=')) {
          advance();
          parseBoundValue(name, nameTok, JSTAG_FUNCTION, !local_, true, thisScope_);
        } else if (!local_) {
          makeTag(name, nameTok, JSTAG_VARIABLE);
        }
      } else if (isOp('{') || isOp('[')) {
        // A destructuring pattern binds names taken from its value.
        skipBalancedPlain();
        if (ts_ && isOp(':')) {
          advance();
          skipType();
        }
        if (isOp('=')) {
          advance();
          skipExpression(true);
        }
      } else {
        skipExpression(true);
      }
      if (!isOp(',')) break;
      advance();
    }
    endStatement();
  }
  // An expression statement; an assignment to a name or a chain of names
  // tags what it assigns.
  void parseExpressionStatement() {
    depthGuard guard(depth_);
    if (isType(JT_NAME) && isAssignmentTarget()) {
      parseAssignment();
    }
    skipExpression(false);
    endStatement();
  }
  // Whether a name chain a.b.c followed by '=' begins here.
  bool isAssignmentTarget() {
    for (size_t k = 0;; k += 2) {
      const jsToken& t = peek(k);
      if (t.type != JT_NAME && !(k > 0 && t.type == JT_PRIVATE)) return false;
      if (k > 0 && t.newlineBefore && !isOp(peek(k - 1), '.')) return false;
      const jsToken& n = peek(k + 1);
      if (isOp(n, '=')) return true;
      if (!isOp(n, '.') || k > 64) return false;
    }
  }
  // At a chain a.b.c = value.
  void parseAssignment() {
    std::vector<jsToken> parts;
    parts.push_back(tok());
    advance();
    while (isOp('.')) {
      advance();
      parts.push_back(tok());
      advance();
    }
    advance();  // =
    const jsToken& last = parts.back();
    size_t proto = parts.size();
    for (size_t i = 1; i < parts.size(); ++i)
      if (text(parts[i]) == "prototype") {
        proto = i;
        break;
      }
    auto joined = [&](size_t from, size_t to) {
      std::string s;
      for (size_t i = from; i < to; ++i) {
        if (i > from) s += '.';
        s += text(parts[i]);
      }
      return s;
    };
    if (proto < parts.size()) {
      // X.prototype = {...} and X.prototype.m = ... make X a class.
      // X.prototype = {...} and X.prototype.m = ... make X a class, unless
      // X was tagged as a function already.
      const std::string cls = joined(0, proto);
      if (!functionNames_.contains(onceKey(cls))) makeOnceTag(cls, parts[0], JSTAG_CLASS);
      if (proto + 1 == parts.size()) {
        if (isOp('{')) {
          parseObjectLiteral(&cls);
          return;
        }
        parseBoundValue(std::string(), last, JSTAG_METHOD, false, true, cls);
        return;
      }
      std::string member = cls;
      for (size_t i = proto + 1; i < parts.size(); ++i) {
        member += '.';
        member += text(parts[i]);
      }
      // A member of the prototype is a method whatever its value.
      if (!startsFunctionValue()) makeTag(member, last, JSTAG_METHOD);
      parseBoundValue(member, last, JSTAG_METHOD, false, true, cls);
      return;
    }
    // The value is read up to a ',' so that the assignments of a long
    // comma list are read one after the other, not one inside the other.
    if (text(parts[0]) == "this") {
      if (parts.size() < 2) return;
      const std::string member = join(thisScope_, joined(1, parts.size()));
      if (startsFunctionValue() || isOp('{'))
        parseBoundValue(member, last, JSTAG_METHOD, false, true, thisScope_);
      return;
    }
    // A single name takes the current scope; a chain names its own object.
    const std::string name = parts.size() == 1 ? qualify(text(parts[0])) : joined(0, parts.size());
    if (startsFunctionValue() || isOp('{') || isWord("new"))
      parseBoundValue(name, parts[0], JSTAG_FUNCTION, false, true, thisScope_);
  }

  // ---- TypeScript declarations ----

  // Whether word w (followed by n) begins a TypeScript declaration.
  bool isTypeScriptWordStatement(std::string_view w, const jsToken& n) const {
    if (!ts_ || n.newlineBefore) return false;
    if (w == "interface" || w == "enum") return n.type == JT_NAME;
    if (w == "type") return n.type == JT_NAME;
    if (w == "namespace") return n.type == JT_NAME;
    if (w == "module") return n.type == JT_NAME || n.type == JT_STRING;
    if (w == "declare") return n.type == JT_NAME;
    if (w == "abstract") return isWord(n, "class");
    if (w == "global") return isOp(n, '{');
    return false;
  }
  void parseTypeScriptStatement() {
    depthGuard guard(depth_);
    const std::string_view w = text(tok());
    if (w == "declare") {
      advance();
      if (isWord("global")) {
        parseNamespace();
        return;
      }
      parseStatement();
      return;
    }
    if (w == "abstract") {
      advance();
      parseClass(nullptr, true);
      return;
    }
    if (w == "interface") {
      parseInterface();
      return;
    }
    if (w == "enum") {
      parseEnum();
      return;
    }
    if (w == "type") {
      advance();
      const jsToken nameTok = tok();
      advance();
      if (isOp('<')) skipAngle();
      makeTag(qualify(text(nameTok)), nameTok, JSTAG_TYPE);
      if (isOp('=')) {
        advance();
        skipType();
      }
      endStatement();
      return;
    }
    parseNamespace();
  }
  // At namespace, module or global: A.B.C { ... } or "name" { ... }.
  void parseNamespace() {
    depthGuard guard(depth_);
    if (!isWord("global")) advance();
    std::string name = scope_;
    for (;;) {
      const jsToken part = tok();
      if (!isKey(part)) return;
      advance();
      name = join(name, nameOf(part));
      makeTag(name, part, JSTAG_NAMESPACE);
      if (!isOp('.')) break;
      advance();
    }
    if (!isOp('{')) {
      endStatement();
      return;
    }
    std::string saveScope = std::move(scope_);
    const bool saveLocal = local_;
    scope_ = name;
    local_ = false;
    advance();
    while (!isOp('}')) {
      if (isType(JT_EOF)) throw eofException();
      parseStatementChecked();
    }
    advance();
    scope_ = std::move(saveScope);
    local_ = saveLocal;
  }
  // At `interface`.
  void parseInterface() {
    depthGuard guard(depth_);
    advance();
    const jsToken nameTok = tok();
    if (!isType(JT_NAME)) return;
    advance();
    const std::string name = qualify(text(nameTok));
    makeTag(name, nameTok, JSTAG_INTERFACE);
    while (!isOp('{')) {
      if (isType(JT_EOF)) throw eofException();
      if (isOp(';') || isOp('}')) return;
      if (isOp('<')) {
        skipAngle();
      } else if (isOp('(') || isOp('[')) {
        skipBalancedPlain();
      } else {
        advance();
      }
    }
    parseTypeMembers(name);
  }
  // At '{': members of an interface: property and method signatures.
  void parseTypeMembers(const std::string& owner) {
    depthGuard guard(depth_);
    advance();
    for (;;) {
      if (isType(JT_EOF)) throw eofException();
      if (isOp('}')) {
        advance();
        return;
      }
      if (isOp(';') || isOp(',')) {
        advance();
        continue;
      }
      const size_t before = consumed_;
      while (isType(JT_NAME) && (isWord("readonly") || isWord("get") || isWord("set")) &&
             startsMemberName(peek(1)) && !peek(1).newlineBefore)
        advance();
      if (isWord("new") && (isOp(peek(1), '(') || isOp(peek(1), '<'))) advance();
      jsToken keyTok = tok();
      bool named = false;
      if (isKey(keyTok)) {
        named = isTagName(keyTok);
        advance();
      } else if (isOp('[')) {
        skipBalancedPlain();
      }
      if (isOp('?')) advance();
      const std::string name = named ? join(owner, nameOf(keyTok)) : std::string();
      if (isOp('(') || isOp('<')) {
        skipSignature();
        makeTag(name, keyTok, JSTAG_METHOD);
      } else {
        if (isOp(':')) {
          advance();
          skipType();
        }
        makeTag(name, keyTok, JSTAG_PROPERTY);
      }
      if (consumed_ == before) advance();
    }
  }
  // At `enum`: the enum and its members.
  void parseEnum() {
    depthGuard guard(depth_);
    advance();
    const jsToken nameTok = tok();
    if (!isType(JT_NAME)) return;
    advance();
    const std::string name = qualify(text(nameTok));
    makeTag(name, nameTok, JSTAG_ENUM);
    if (!isOp('{')) return;
    advance();
    for (;;) {
      if (isType(JT_EOF)) throw eofException();
      if (isOp('}')) {
        advance();
        return;
      }
      const size_t before = consumed_;
      if (isType(JT_NAME) || isType(JT_STRING)) {
        makeTag(join(name, nameOf(tok())), tok(), JSTAG_ENUMERATOR);
        advance();
      }
      if (isOp('=')) {
        advance();
        skipExpression(true);
      }
      if (isOp(',')) advance();
      if (consumed_ == before) advance();
    }
  }

  jsLexer lex_;
  bool ts_;
  kindOption* kinds_;
  std::vector<jsToken> buf_;  // the current token and those peeked after it
  size_t pos_ = 0;            // index of the current token in buf_
  size_t consumed_ = 0;       // tokens stepped over so far
  jsToken prev_;              // the token stepped over last
  int depth_ = 0;             // recursion depth
  std::string scope_;         // qualified name of the enclosing definition
  std::string thisScope_;     // what `this.x = ...` defines members of
  bool local_ = false;        // inside a function or block: variables are not tagged
  int bodyId_ = 0;            // number of the function body being read (0: the file)
  int bodyCount_ = 0;         // function bodies begun so far
  bool inParameters_ = false; // in a parameter list: `a = ...` after a comma is a default
  std::unordered_set<std::string> classNames_;     // classes tagged in this file
  std::unordered_set<std::string> functionNames_;  // functions tagged in this file
};

// Whether the current file's name ends with suffix.
bool fileNameEndsWith(std::string_view suffix) {
  const std::string_view name = File->name.view();
  return name.size() >= suffix.size() && name.substr(name.size() - suffix.size()) == suffix;
}

// Runs the parser over the current file; typescript picks the language's rules.
void parseCurrentFile(bool typescript) {
  const bool jsx = typescript ? fileNameEndsWith(".tsx") : true;
  jsParser parser(File->data, File->size, typescript, jsx);
  try {
    parser.parseFile();
  } catch (const eofException&) {
  } catch (const nestingException&) {
  }
  // The reader has been passed over; let it count the file's lines.
  while (fileReadLine() != nullptr) {
  }
}

void findJsTags() { parseCurrentFile(false); }
void findTsTags() { parseCurrentFile(true); }

}  // namespace

// The JavaScript language definition.
std::unique_ptr<parserDefinition> JavaScriptParser() {
  static const char* const extensions[] = {"js", "mjs", "cjs", "jsx", nullptr};
  auto def = parserNew("JavaScript");
  def->kinds = JsKinds;
  def->kindCount = kJsKindCount;
  def->extensions = extensions;
  def->parser = findJsTags;
  return def;
}

// The TypeScript language definition.
std::unique_ptr<parserDefinition> TypeScriptParser() {
  static const char* const extensions[] = {"ts", "tsx", "mts", "cts", nullptr};
  auto def = parserNew("TypeScript");
  def->kinds = TsKinds;
  def->kindCount = JSTAG_COUNT;
  def->extensions = extensions;
  def->parser = findTsTags;
  return def;
}
