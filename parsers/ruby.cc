// Ruby: modules, classes, methods and singleton methods, with the enclosing
// definitions as their scope. The parser reads line by line: a definition is
// seen only when `module`, `class` or `def` is the first word of a line, and
// nesting is followed by counting the words that open blocks against `end`.
#include <cstring>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "output/entry.h"
#include "parse/parse.h"
#include "parse/read.h"
#include "util/vstring.h"

namespace {

// The kinds of Ruby tags; the values index RubyKinds.
enum rubyKind { K_UNDEFINED = -1, K_CLASS, K_METHOD, K_MODULE, K_SINGLETON };

// The kind table, indexed by rubyKind.
kindOption RubyKinds[] = {
    {true, 'c', "class", "classes"},
    {true, 'f', "method", "methods"},
    {true, 'm', "module", "modules"},
    {true, 'F', "singleton method", "singleton methods"},
};

// Operator method names, tried in this order (a longer operator that starts
// with a shorter one still matches, since a match needs a word end after it).
constexpr std::string_view RUBY_OPERATORS[] = {
    "[]", "[]=", "**", "!",  "~",  "+@", "-@", "*",  "/",   "%",
    "+",  "-",   ">>", "<<", "&",  "^",  "|",  "<=", "<",   ">",
    ">=", "<=>", "==", "===", "!=", "=~", "!~", "`",
};

// One open scope on the nesting stack.
struct scopeEntry {
  size_t scopeLength = 0;       // length of ScopeText before this entry
  bool named = false;           // a definition, not a block
  bool singletonClass = false;  // opened by `class << obj`
};

// The open scopes of the file being parsed, outermost first.
thread_local std::vector<scopeEntry> Nesting;
// The names of the open named scopes joined by '.': the scope of a new tag.
thread_local std::string ScopeText;
// Scopes opened beyond the limits below; their `end`s close nothing else.
thread_local size_t Overflow = 0;
// Limits that keep absurd input (thousands of unclosed definitions, or
// huge names) from making every later tag line enormous.
constexpr size_t MaxNesting = 256;
constexpr size_t MaxScopeText = 1024;

// Opens a scope: a block when name is empty, else a named definition.
void pushScope(std::string_view name, bool singletonClass = false) {
  if (Nesting.size() >= MaxNesting || ScopeText.size() + name.size() + 1 > MaxScopeText) {
    ++Overflow;
    return;
  }
  Nesting.push_back(scopeEntry{ScopeText.size(), !name.empty(), singletonClass});
  if (!name.empty()) {
    if (!ScopeText.empty()) ScopeText += '.';
    ScopeText += name;
  }
}

// Closes the innermost scope, if any.
void popScope() {
  if (Overflow > 0) {
    --Overflow;
  } else if (!Nesting.empty()) {
    ScopeText.resize(Nesting.back().scopeLength);
    Nesting.pop_back();
  }
}

// Forgets every scope (at the start and end of a file).
void resetScopes() {
  Nesting.clear();
  ScopeText.clear();
  Overflow = 0;
}

// Ruby's white space: space, tab, newline, vertical tab, form feed, return.
inline bool isRubySpace(unsigned char c) {
  return c == ' ' || (c >= '\t' && c <= '\r');
}

// A character of an identifier. Bytes above ASCII belong to multibyte
// characters, which Ruby accepts in names, so a name is never cut inside one.
inline bool isIdentChar(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
         (c >= '0' && c <= '9') || c == '_' || c >= 0x80;
}

// True (and cp moved past it) when the text at cp is literal followed by the
// end of the line, white space or '('.
bool canMatch(const char*& cp, std::string_view literal) {
  // Compared by hand: the first character rules out almost every position.
  for (size_t i = 0; i < literal.size(); ++i)
    if (cp[i] != literal[i]) return false;  // also stops at the line's end
  const unsigned char next = static_cast<unsigned char>(cp[literal.size()]);
  if (next != '\0' && !isRubySpace(next) && next != '(') return false;
  cp += literal.size();
  return true;
}

// True (and cp moved past it) when the text at cp is the block word literal
// directly followed by one of the characters in followers, as in `end.map`,
// `end)` or `do|x|`: the block is still opened or closed there.
bool canMatchBlockWord(const char*& cp, std::string_view literal, const char* followers) {
  for (size_t i = 0; i < literal.size(); ++i)
    if (cp[i] != literal[i]) return false;
  const char next = cp[literal.size()];
  if (next == '\0' || std::strchr(followers, next) == nullptr) return false;
  cp += literal.size();
  return true;
}

// Moves cp past white space.
void skipWhitespace(const char*& cp) {
  while (isRubySpace(static_cast<unsigned char>(*cp))) ++cp;
}

// True when c ends a method name after it is appended.
inline bool isMethodSuffix(char c) { return c == '?' || c == '!' || c == '='; }

// Reads a method name at cp into name. A receiver (`self.`, `Foo.` or
// `Foo::`) is dropped and makes the method a singleton method. Returns the
// kind, or K_UNDEFINED.
rubyKind parseMethodName(const char*& cp, vString& name, rubyKind kind) {
  skipWhitespace(cp);
  // A variable as the receiver: `def @conf.inspect`, `def $stdout.write`.
  if (*cp == '@' || *cp == '$') {
    const char* p = cp + 1;
    if (*p == '@') ++p;
    const char* word = p;
    while (isIdentChar(static_cast<unsigned char>(*p))) ++p;
    if (p == word || *p != '.') return K_UNDEFINED;
    cp = p + 1;
    kind = K_SINGLETON;
  }
  for (;;) {
    skipWhitespace(cp);
    for (std::string_view op : RUBY_OPERATORS) {
      if (canMatch(cp, op)) {
        name.copyS(op);
        return kind;
      }
    }
    name.clear();
    bool restart = false;
    while (*cp != '\0') {
      const unsigned char c = static_cast<unsigned char>(*cp);
      if (kind == K_METHOD && (c == '.' || (c == ':' && cp[1] == ':'))) {
        cp += (c == '.') ? 1 : 2;
        kind = K_SINGLETON;
        restart = true;
        break;
      }
      if (!isIdentChar(c) && !isMethodSuffix(static_cast<char>(c))) break;
      name.addChar(c);
      ++cp;
      if (isMethodSuffix(static_cast<char>(c))) break;
    }
    if (!restart) return kind;
  }
}

// Reads a class or module name at cp into name. `Outer::Inner` gives the name
// Inner and, in qualifier, "Outer"; a leading `::` is passed over.
void parseConstantPath(const char*& cp, vString& name, std::string& qualifier) {
  skipWhitespace(cp);
  qualifier.clear();
  name.clear();
  if (cp[0] == ':' && cp[1] == ':') cp += 2;
  for (;;) {
    while (isIdentChar(static_cast<unsigned char>(*cp))) name.addChar(*cp++);
    if (name.empty() || cp[0] != ':' || cp[1] != ':' ||
        !isIdentChar(static_cast<unsigned char>(cp[2])))
      return;
    if (!qualifier.empty()) qualifier += '.';
    qualifier += name.view();
    name.clear();
    cp += 2;
  }
}

// True when the text before cp in line ends with an assignment operator
// (`=`, `||=`, `+=`, ...) or another operator after which an operand is
// expected, so that a block word at cp opens a block rather
// than being a modifier.
bool afterAssignment(const char* line, const char* cp) {
  while (cp > line && isRubySpace(static_cast<unsigned char>(cp[-1]))) --cp;
  if (cp == line) return false;
  // `list << if x`, `f(if x`, `a || case y`: an operand is expected too.
  if (std::strchr("(,[|&", cp[-1]) != nullptr) return true;
  if (cp[-1] == '<' && cp - 1 > line && cp[-2] == '<') return true;
  if (cp[-1] != '=') return false;
  if (cp - 1 == line) return true;
  const char before = cp[-2];
  return before != '=' && before != '!' && before != '<' && before != '>';
}

// True when the innermost named scope is a `class << obj` block, whose
// methods are singleton methods of the class around it.
bool inSingletonClass() {
  for (auto it = Nesting.rbegin(); it != Nesting.rend(); ++it) {
    if (it->singletonClass) return true;
    if (it->named) return false;
  }
  return false;
}

// Writes the tag for name of kind with the open named scopes (and the
// qualifier of a `class A::B`) as its scope.
void emitTag(const vString& name, rubyKind kind, const std::string& qualifier) {
  if (!RubyKinds[kind].enabled) return;
  thread_local std::string scope;
  scope = ScopeText;
  if (!qualifier.empty()) {
    if (!scope.empty()) scope += '.';
    scope += qualifier;
  }
  tagEntryInfo e;
  initTagEntry(&e, name.buffer());
  if (!scope.empty()) {
    e.extensionFields.scope[0] = "class";
    e.extensionFields.scope[1] = scope.c_str();
  }
  e.kindName = RubyKinds[kind].name;
  e.kind = static_cast<char>(RubyKinds[kind].letter);
  makeTagEntry(&e);
}

// True when the text after a method's name, at cp, is an optional
// parameter list and a lone '=': the header of an endless method.
bool isEndlessMethod(const char* cp) {
  skipWhitespace(cp);
  if (*cp == '(') {
    int depth = 0;
    for (; *cp != '\0'; ++cp) {
      if (*cp == '(') ++depth;
      if (*cp == ')' && --depth == 0) break;
    }
    if (*cp == '\0') return false;
    ++cp;
    skipWhitespace(cp);
  }
  return cp[0] == '=' && cp[1] != '=' && cp[1] != '~' && cp[1] != '>';
}

// Passes over the words before a `def` on the same line that take the new
// method as their argument (`private def x`, `private_class_method def
// self.y`, `memoize def z`); true (cp at the `def`) when there are any.
bool skipDefModifiers(const char*& cp) {
  const char* p = cp;
  for (int words = 0; words < 4; ++words) {
    const unsigned char c = static_cast<unsigned char>(*p);
    if (!((c >= 'a' && c <= 'z') || c == '_')) return false;
    while (isIdentChar(static_cast<unsigned char>(*p))) ++p;
    if (!isRubySpace(static_cast<unsigned char>(*p))) return false;
    skipWhitespace(p);
    if (p[0] == 'd' && p[1] == 'e' && p[2] == 'f' && isRubySpace(static_cast<unsigned char>(p[3]))) {
      cp = p;
      return true;
    }
  }
  return false;
}

// An open %-literal (`%w[`, `%i(`, `%q{`, `%(`) that may run over lines.
struct percentLiteral {
  char open = '\0';   // the opening bracket when it nests, else '\0'
  char close = '\0';  // the closing delimiter; '\0' when none is open
  int depth = 0;      // brackets open inside it
};

// The %-literal being read, carried from line to line.
thread_local percentLiteral OpenPercent;

// Reads on in the open %-literal from cp; returns the position after its
// closing delimiter, or null when the line ends inside it.
const char* skipPercentBody(const char* cp) {
  percentLiteral& lit = OpenPercent;
  for (; *cp != '\0'; ++cp) {
    if (*cp == '\\' && cp[1] != '\0') {
      ++cp;
    } else if (lit.open != '\0' && *cp == lit.open) {
      ++lit.depth;
    } else if (*cp == lit.close) {
      if (lit.depth == 0) {
        lit.close = '\0';
        return cp + 1;
      }
      --lit.depth;
    }
  }
  return nullptr;
}

// True (and the literal opened) when the '%' at cp in line begins a
// %-literal rather than a modulo: a type letter and a delimiter, or a
// bracket where an operand is expected.
bool openPercentLiteral(const char* line, const char*& cp) {
  const char* p = cp + 1;
  const bool typed = std::strchr("wWiIqQrsx", *p) != nullptr && *p != '\0';
  if (typed) ++p;
  const unsigned char d = static_cast<unsigned char>(*p);
  if (d == '\0' || isRubySpace(d) || isIdentChar(d) || d == '=') return false;
  const char* before = cp;
  if (before > line && isIdentChar(static_cast<unsigned char>(before[-1]))) return false;
  if (!typed) {
    if (std::strchr("([{<|!/^", static_cast<char>(d)) == nullptr) return false;
    while (before > line && isRubySpace(static_cast<unsigned char>(before[-1]))) --before;
    if (before > line && (isIdentChar(static_cast<unsigned char>(before[-1])) ||
                          before[-1] == ')' || before[-1] == ']' || before[-1] == '}'))
      return false;
  }
  percentLiteral& lit = OpenPercent;
  lit.depth = 0;
  lit.open = '\0';
  switch (d) {
    case '(': lit.open = '('; lit.close = ')'; break;
    case '[': lit.open = '['; lit.close = ']'; break;
    case '{': lit.open = '{'; lit.close = '}'; break;
    case '<': lit.open = '<'; lit.close = '>'; break;
    default: lit.close = static_cast<char>(d); break;
  }
  // Only a bracketed literal is carried over lines: a lone delimiter
  // that is not closed on its line is more likely a stray '%'.
  if (lit.open == '\0' && std::strchr(p + 1, lit.close) == nullptr) {
    lit.close = '\0';
    return false;
  }
  cp = p + 1;
  return true;
}

// True when a '/' at cp in line begins a regular expression: it stands
// where an operand is expected, not after a value (`a / b`).
bool opensRegexp(const char* line, const char* cp) {
  const char* b = cp;
  while (b > line && isRubySpace(static_cast<unsigned char>(b[-1]))) --b;
  if (b == line) return true;
  const char prev = b[-1];
  if (std::strchr("(,=~!|&{[;", prev) != nullptr) return true;
  if (!isIdentChar(static_cast<unsigned char>(prev))) return false;
  const char* w = b;
  while (w > line && isIdentChar(static_cast<unsigned char>(w[-1]))) --w;
  const std::string_view word(w, static_cast<size_t>(b - w));
  return word == "if" || word == "unless" || word == "when" || word == "and" ||
         word == "or" || word == "not" || word == "elsif" || word == "while" ||
         word == "until" || word == "return";
}

// Past the regular expression whose '/' is at cp, or null when the line
// does not close it.
const char* skipRegexp(const char* cp) {
  for (++cp; *cp != '\0'; ++cp) {
    if (*cp == '\\' && cp[1] != '\0') ++cp;
    else if (*cp == '/') return cp + 1;
  }
  return nullptr;
}

// True when the line from cp ends with a '.' before any comment: a call
// goes on on the next line.
bool endsWithDot(const char* cp) {
  const char* end = cp + std::strlen(cp);
  const char* hash = std::strchr(cp, '#');
  if (hash != nullptr && std::strchr(cp, '"') == nullptr && std::strchr(cp, '\'') == nullptr)
    end = hash;
  while (end > cp && isRubySpace(static_cast<unsigned char>(end[-1]))) --end;
  return end > cp && end[-1] == '.' && !(end - cp >= 2 && end[-2] == '.');
}

// Handles a definition keyword just read: tags the name after it and opens
// its scope. Nothing happens unless white space follows the keyword.
void readAndEmitTag(const char*& cp, rubyKind expectedKind) {
  if (!isRubySpace(static_cast<unsigned char>(*cp))) return;
  thread_local vString name;
  thread_local std::string qualifier;
  qualifier.clear();
  rubyKind kind = expectedKind;
  if (expectedKind == K_METHOD) {
    kind = parseMethodName(cp, name, K_METHOD);
    if (kind == K_METHOD && inSingletonClass()) kind = K_SINGLETON;
  } else {
    skipWhitespace(cp);
    if (expectedKind == K_CLASS && cp[0] == '<' && cp[1] == '<') {
      // `class << self`: an unnamed scope closed by its own `end`.
      pushScope({}, true);
      cp += 2;
      return;
    }
    parseConstantPath(cp, name, qualifier);
  }
  if (name.empty() || kind == K_UNDEFINED) return;
  emitTag(name, kind, qualifier);
  // An endless method (`def area = w * h`, `def at(i) = list[i]`) has no
  // body to close with `end`.
  if (expectedKind == K_METHOD && isEndlessMethod(cp)) return;
  thread_local std::string pushed;
  pushed = qualifier;
  if (!pushed.empty()) pushed += '.';
  pushed += name.view();
  pushScope(pushed);
}

// A here-document whose body follows the current line.
struct heredoc {
  std::string terminator;  // the line that ends the body
  bool indented;           // `<<~` or `<<-`: the terminator may be indented
};

// Here-documents begun and not yet ended, in the order of their bodies.
thread_local std::vector<heredoc> PendingHeredocs;

// Reads a here-document opener at cp (`<<~EOS`, `<<-'SQL'`, `<<EOF`) and
// queues its terminator; true (and cp moved past the opener) when it is one.
// `<<` followed by a blank or a lower-case word is a shift or an append.
bool readHeredoc(const char*& cp) {
  const char* p = cp + 2;
  const bool indented = *p == '~' || *p == '-';
  if (indented) ++p;
  const char quote = (*p == '"' || *p == '\'' || *p == '`') ? *p : '\0';
  const unsigned char first = static_cast<unsigned char>(quote != '\0' ? p[1] : *p);
  const bool upper = first == '_' || (first >= 'A' && first <= 'Z');
  const bool letter = upper || (first >= 'a' && first <= 'z') || first >= 0x80;
  if (quote == '\0' && !(upper || (indented && letter))) return false;
  std::string terminator;
  if (quote != '\0') {
    const char* close = std::strchr(p + 1, quote);
    if (close == nullptr || close == p + 1) return false;
    terminator.assign(p + 1, close);
    p = close + 1;
  } else {
    while (isIdentChar(static_cast<unsigned char>(*p))) terminator += *p++;
  }
  if (PendingHeredocs.size() < MaxNesting)
    PendingHeredocs.push_back(heredoc{std::move(terminator), indented});
  cp = p;
  return true;
}

// True when line is the terminator of the first pending here-document.
bool endsHeredoc(const char* line) {
  const heredoc& h = PendingHeredocs.front();
  if (h.indented) skipWhitespace(line);
  const size_t n = h.terminator.size();
  if (std::strncmp(line, h.terminator.c_str(), n) != 0) return false;
  line += n;
  skipWhitespace(line);
  return *line == '\0';
}

// The parser entry: one pass over the current file.
void findRubyTags() {
  resetScopes();
  PendingHeredocs.clear();
  OpenPercent = percentLiteral();
  bool inMultiLineComment = false;
  bool afterDot = false;  // the last line of code ended with a '.'
  const char* line;
  while ((line = fileReadLine()) != nullptr) {
    const char* cp = line;
    // The body of a here-document is text, not code.
    if (!PendingHeredocs.empty()) {
      if (endsHeredoc(line)) PendingHeredocs.erase(PendingHeredocs.begin());
      continue;
    }
    // Words inside a %-literal that runs over lines are text; code may
    // follow its closing delimiter, but no definition starts that line.
    const bool inPercent = OpenPercent.close != '\0';
    if (inPercent) {
      cp = skipPercentBody(cp);
      if (cp == nullptr) continue;
    }
    // What follows `__END__` is data.
    if (!inMultiLineComment && !inPercent && std::strcmp(line, "__END__") == 0) break;
    if (canMatch(cp, "=begin")) {
      inMultiLineComment = true;
      continue;
    }
    if (canMatch(cp, "=end")) {
      inMultiLineComment = false;
      continue;
    }
    // Embedded documentation is text, not code.
    if (inMultiLineComment) continue;

    skipWhitespace(cp);
    // A line that goes on with a method call from the line before
    // (`specs.` then `for(deps).`) begins no block.
    const bool continuesCall = afterDot || *cp == '.' || (cp[0] == '&' && cp[1] == '.');
    afterDot = endsWithDot(cp);
    // The `do` of `while x do` belongs to the loop: it opens no second block.
    bool loopDoPending = false;
    if (inPercent || continuesCall) {
      // The line began inside a literal or a call: only the scan below applies.
    } else if (canMatch(cp, "for") || canMatch(cp, "while") || canMatch(cp, "until")) {
      pushScope({});
      loopDoPending = true;
    } else if (canMatch(cp, "case") || canMatch(cp, "if") || canMatch(cp, "unless")) {
      pushScope({});
    }
    if (inPercent) {
    } else if (canMatch(cp, "module")) {
      readAndEmitTag(cp, K_MODULE);
    } else if (canMatch(cp, "class")) {
      readAndEmitTag(cp, K_CLASS);
    } else if (canMatch(cp, "def") || (skipDefModifiers(cp) && canMatch(cp, "def"))) {
      readAndEmitTag(cp, K_METHOD);
    }

    while (*cp != '\0') {
      const unsigned char c = static_cast<unsigned char>(*cp);
      if (isRubySpace(c)) {
        ++cp;
      } else if (c == '#') {
        break;
      } else if (canMatch(cp, "class")) {
        // A class body inside an expression (`mc = (class << self; self; end)`)
        // is closed by its own `end`.
        skipWhitespace(cp);
        pushScope({}, cp[0] == '<' && cp[1] == '<');
      } else if (canMatch(cp, "begin") || canMatchBlockWord(cp, "begin", ";")) {
        pushScope({});
      } else if (afterAssignment(line, cp) &&
                 (canMatch(cp, "if") || canMatch(cp, "unless") || canMatch(cp, "case") ||
                  canMatch(cp, "while") || canMatch(cp, "until"))) {
        // `x = if y`: the value of an assignment is a whole block.
        pushScope({});
      } else if (canMatch(cp, "do") || canMatchBlockWord(cp, "do", "|")) {
        if (!loopDoPending) pushScope({});
        loopDoPending = false;
      } else if (canMatch(cp, "end") || canMatchBlockWord(cp, "end", ".);,]}")) {
        popScope();
      } else if (c == '%' && openPercentLiteral(line, cp)) {
        cp = skipPercentBody(cp);
        if (cp == nullptr) break;  // the literal goes on on the next line
      } else if (c == '/' && opensRegexp(line, cp) && skipRegexp(cp) != nullptr) {
        cp = skipRegexp(cp);
      } else if (c == '<' && cp[1] == '<' && readHeredoc(cp)) {
        // The body starts on the next line; the rest of this one is code.
      } else if (c == '"' || c == '\'') {
        // A string: its words are text (no escapes are recognised).
        const char* close = std::strchr(cp + 1, c);
        cp = close != nullptr ? close + 1 : cp + std::strlen(cp);
      } else if (isIdentChar(c) || c == '.' || c == ':' || c == '@' || c == '$') {
        // A word, or a name after a method call's dot, a symbol's colon or
        // a variable's sigil (`x.end`, `:do`, `@if`), is skipped whole.
        ++cp;
        while (isIdentChar(static_cast<unsigned char>(*cp))) ++cp;
      } else {
        ++cp;  // punctuation: a block word may follow at once, as in `(if x`
      }
    }
  }
  resetScopes();
  Nesting.shrink_to_fit();
  PendingHeredocs.clear();
  OpenPercent = percentLiteral();
}

}  // namespace

// The definition of the Ruby language.
std::unique_ptr<parserDefinition> RubyParser() {
  static const char* const extensions[] = {"rb", "ruby", nullptr};
  auto def = parserNew("Ruby");
  def->kinds = RubyKinds;
  def->kindCount = static_cast<unsigned int>(std::size(RubyKinds));
  def->extensions = extensions;
  def->parser = findRubyTags;
  return def;
}
