#include "parsers/cfamily/cpreprocess.h"

#include <cstring>

#include "main/options.h"
#include "output/entry.h"

namespace {

// What the next non-blank character of a directive line means.
enum eState {
  DRCTV_NONE,    // directive text that is ignored
  DRCTV_DEFINE,  // the name after #define
  DRCTV_HASH,    // the directive word after '#'
  DRCTV_IF,      // the first character of an #if condition
  DRCTV_PRAGMA,  // the word after #pragma
  DRCTV_UNDEF    // the name after #undef
};

// One open conditional.
struct conditionalInfo {
  bool ignoreAllBranches;  // begun inside ignored text: no branch is read
  bool singleBranch;       // only one branch may be read
  bool branchChosen;       // a branch has been (or is being) read
  bool ignoring;           // the current branch is skipped
};

// Directive and conditional state.
struct sDirective {
  eState state = DRCTV_NONE;  // meaning of the next directive character
  vString name;               // the macro or pragma word being read
  unsigned int nestLevel = 0;  // innermost open conditional (0: none)
  conditionalInfo ifdef[MaxCppNestingLevel] = {};  // entry 0 is the base
};

// The whole reader state.
struct cppState {
  int ungetch2 = 0;  // the push-back before CppFast.ungetch, 0 for none
  bool resolveRequired = false;      // a statement is open
  unsigned literals = 0;             // the eCppLiterals of the language
  sDirective directive;
};

// The reader of the current pass.
thread_local cppState Cpp;

// True during the brace-format pass.
thread_local bool BraceFormat = false;

// Character classes of the C locale, ASCII only.
inline bool isAsciiAlpha(int c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
inline bool isAsciiDigit(int c) { return c >= '0' && c <= '9'; }
inline bool isIdentStart(int c) { return isAsciiAlpha(c) || c == '_' || c == '~' || c == '$'; }
inline bool isIdentChar(int c) { return isAsciiAlpha(c) || isAsciiDigit(c) || c == '_' || c == '$'; }

// Pushes a character back to the source reader. The end of input is never
// pushed: it is met again anyway, and a pending EOF would be the first
// character of the next file opened.
inline void ungetSource(int c) {
  if (c != EOF) fileUngetc(c);
}

// The innermost open conditional (the base entry when none is open).
inline conditionalInfo* currentConditional() { return &Cpp.directive.ifdef[Cpp.directive.nestLevel]; }
// True when the current branch is being skipped.
inline bool isIgnore() { return currentConditional()->ignoring; }

// Writes a macro tag for name at the current line.
void makeDefineTag(const char* name) {
  const bool isFileScope = !File->source.isHeader;
  if (!includingDefineTags()) return;
  if (isFileScope && !Option.include.fileScope) return;
  tagEntryInfo e;
  initTagEntry(&e, name);
  e.lineNumberEntry = (Option.locate != EX_PATTERN);
  e.isFileScope = isFileScope;
  e.truncateLine = true;
  e.kindName = "macro";
  e.kind = 'd';
  makeTagEntry(&e);
}

// Reads c and the identifier characters after it into the directive name.
void readDirectiveIdentifier(int c) {
  vString& name = Cpp.directive.name;
  name.clear();
  char buffer[64];
  size_t length = 0;
  do {
    if (length == sizeof buffer) {
      name.catS(std::string_view(buffer, length));
      length = 0;
    }
    buffer[length++] = static_cast<char>(c);
    c = fileGetc();
  } while (isIdentChar(c));
  name.catS(std::string_view(buffer, length));
  ungetSource(c);
}

// The directive word: c and up to 8 more letters.
void collectDirectiveWord(int c, char* word) {
  unsigned int i = 0;
  word[i++] = static_cast<char>(c);
  c = fileGetc();
  while (i < MaxDirectiveName - 1 && isAsciiAlpha(c)) {
    word[i++] = static_cast<char>(c);
    c = fileGetc();
  }
  ungetSource(c);
  word[i] = '\0';
}

// Pushes a conditional; the result is whether its first branch is skipped.
bool openConditional(bool firstBranchChosen) {
  sDirective& d = Cpp.directive;
  const bool ignoreAllBranches = isIgnore();
  // Past the limit nothing is recorded; text that was ignored stays ignored.
  if (d.nestLevel >= static_cast<unsigned>(MaxCppNestingLevel) - 1) return ignoreAllBranches;
  ++d.nestLevel;
  conditionalInfo* ifdef = currentConditional();
  ifdef->ignoreAllBranches = ignoreAllBranches;
  ifdef->singleBranch = Cpp.resolveRequired;
  ifdef->branchChosen = firstBranchChosen;
  ifdef->ignoring = ignoreAllBranches ||
                    (!firstBranchChosen && !BraceFormat && (ifdef->singleBranch || !Option.if0));
  return ifdef->ignoring;
}

// Pops the innermost conditional; the result is the ignoring flag of the
// one that is now innermost.
bool closeConditional() {
  if (Cpp.directive.nestLevel > 0) --Cpp.directive.nestLevel;
  return isIgnore();
}

// At #elif and #else: whether this branch is skipped.
bool mustIgnoreBranch() {
  conditionalInfo* ifdef = currentConditional();
  if (Cpp.resolveRequired && !BraceFormat) ifdef->singleBranch = true;
  return ifdef->ignoreAllBranches || (ifdef->branchChosen && ifdef->singleBranch);
}

// At an #else that is read.
void markBranchTaken() {
  conditionalInfo* ifdef = currentConditional();
  if (!BraceFormat) ifdef->branchChosen = ifdef->singleBranch || Cpp.resolveRequired;
}

// Reads the directive word that starts with c and sets the state; the
// result is the new value of the caller's ignore flag.
bool classifyDirective(int c) {
  char word[MaxDirectiveName];
  collectDirectiveWord(c, word);
  sDirective& d = Cpp.directive;
  // A directive line inside an ignored branch keeps the branch ignored,
  // however little follows its word.
  bool ignore = isIgnore();
  if (strcmp(word, "define") == 0) {
    d.state = DRCTV_DEFINE;
  } else if (strcmp(word, "undef") == 0) {
    d.state = DRCTV_UNDEF;
  } else if (word[0] == 'i' && word[1] == 'f') {
    d.state = DRCTV_IF;
  } else if (strcmp(word, "elif") == 0 || strcmp(word, "else") == 0) {
    // The base entry never ignores: a stray #else or #elif changes nothing.
    if (d.nestLevel > 0) {
      ignore = mustIgnoreBranch();
      currentConditional()->ignoring = ignore;
      if (!ignore && strcmp(word, "else") == 0) markBranchTaken();
    }
    d.state = DRCTV_NONE;
  } else if (strcmp(word, "endif") == 0) {
    ignore = closeConditional();
    d.state = DRCTV_NONE;
  } else if (strcmp(word, "pragma") == 0) {
    d.state = DRCTV_PRAGMA;
  } else {
    d.state = DRCTV_NONE;
  }
  return ignore;
}

// After #pragma: "weak NAME" makes a macro tag for NAME.
void readPragmaWeak(int c) {
  if (isIdentStart(c)) {
    readDirectiveIdentifier(c);
    if (Cpp.directive.name == "weak") {
      do {
        c = fileGetc();
      } while (c == SPACE);
      if (isIdentStart(c)) {
        readDirectiveIdentifier(c);
        makeDefineTag(Cpp.directive.name.buffer());
      } else {
        ungetSource(c);
      }
    }
  }
  Cpp.directive.state = DRCTV_NONE;
}

// Handles one character of a directive line; returns the new ignore flag.
bool dispatchDirectiveChar(int c) {
  bool ignore = isIgnore();
  sDirective& d = Cpp.directive;
  switch (d.state) {
    case DRCTV_NONE:
      break;
    case DRCTV_HASH:
      ignore = classifyDirective(c);
      break;
    case DRCTV_DEFINE:
    case DRCTV_UNDEF:
      if (isIdentStart(c)) {
        readDirectiveIdentifier(c);
        if (!ignore) makeDefineTag(d.name.buffer());
      }
      d.state = DRCTV_NONE;
      break;
    case DRCTV_IF:
      ignore = openConditional(c != '0');
      d.state = DRCTV_NONE;
      break;
    case DRCTV_PRAGMA:
      readPragmaWeak(c);
      break;
  }
  return ignore;
}

// An #if whose condition holds nothing the dispatcher sees (a bare #if, or
// one that starts with a literal) still opens its conditional, so that its
// #endif does not close an enclosing one.
inline void resolvePendingConditional(bool directive, bool* ignore) {
  if (directive && Cpp.directive.state == DRCTV_IF) {
    *ignore = openConditional(true);
    Cpp.directive.state = DRCTV_NONE;
  }
}

// Passes over the ordinary characters that follow on the current line, as
// fileGetc would hand them out: in directive text and in ignored text they
// are all dropped alike.
inline void skipOrdinaryText() {
  if (File->ungetch != 0 || File->newLine) return;
  const char* p = File->cursor;
  const char* const end = File->end;
  while (p < end && CppOrdinary.table[static_cast<unsigned char>(*p)]) ++p;
  File->cursor = p;
}

// Skips a string literal after its opening quote.
int skipToEndOfString(bool ignoreBackslash) {
  for (;;) {
    int c = fileGetc();
    if (c == EOF || c == DOUBLE_QUOTE) break;
    if (c == BACKSLASH && !ignoreBackslash) fileGetc();
  }
  return CPP_STRING_SYMBOL;
}

// Deepest nesting of interpolated strings inside each other's holes that is
// followed; deeper ones are skipped as plain strings.
constexpr unsigned MaxStringNesting = 32;

// The character just read from the buffer when it is c, else null (it came
// from a push-back).
inline const char* lastReadByte(int c) {
  if (File->cursor == nullptr || File->cursor <= File->data) return nullptr;
  const char* q = File->cursor - 1;
  return static_cast<unsigned char>(*q) == c ? q : nullptr;
}

// True when the quote at q follows a raw-string prefix standing alone: R,
// LR, uR, UR or u8R.
bool isRawStringPrefix(const char* q) {
  const char* const begin = File->data;
  if (q <= begin || q[-1] != 'R') return false;
  const char* p = q - 1;
  if (p > begin && (p[-1] == 'L' || p[-1] == 'u' || p[-1] == 'U'))
    --p;
  else if (p - begin >= 2 && p[-1] == '8' && p[-2] == 'u')
    p -= 2;
  return p == begin || !isIdentChar(static_cast<unsigned char>(p[-1]));
}

// Skips a raw string after R" : the delimiter up to '(', then everything up
// to ')', the delimiter and '"'. Without a valid delimiter it is a plain
// string.
int skipRawString() {
  char delimiter[16];
  size_t length = 0;
  int c;
  for (;;) {
    c = fileGetc();
    if (c == '(') break;
    if (c == EOF || length == sizeof delimiter || c == ')' || c == BACKSLASH || c == SPACE || c == TAB ||
        c == NEWLINE || c == DOUBLE_QUOTE) {
      ungetSource(c);
      return skipToEndOfString(false);
    }
    delimiter[length++] = static_cast<char>(c);
  }
  c = fileGetc();
  while (c != EOF) {
    if (c != ')') {
      c = fileGetc();
      continue;
    }
    // A mismatch may itself be the ')' of the real end: it is looked at again.
    size_t matched = 0;
    c = fileGetc();
    while (matched < length && c == delimiter[matched]) {
      ++matched;
      c = fileGetc();
    }
    if (matched == length && c == DOUBLE_QUOTE) break;
  }
  return CPP_STRING_SYMBOL;
}

// Skips a text block or raw string whose opening run was count quotes: it
// ends at the next run of as many; backslashes escape only with escapes.
int skipTripleQuoted(unsigned count, bool escapes) {
  unsigned run = 0;
  for (;;) {
    const int c = fileGetc();
    if (c == EOF) break;
    if (c == DOUBLE_QUOTE) {
      if (++run == count) break;
      continue;
    }
    run = 0;
    if (c == BACKSLASH && escapes) fileGetc();
  }
  return CPP_STRING_SYMBOL;
}

int skipCharLiteral();
int skipInterpolatedString(bool verbatim, unsigned depth);

// Skips the code of an interpolation hole after its '{', through the '}'
// that closes it; literals inside are skipped whole.
void skipInterpolationHole(unsigned depth) {
  int level = 1;
  int prev = 0;
  int prev2 = 0;
  while (level > 0) {
    const int c = fileGetc();
    if (c == EOF) return;
    if (c == '{' || c == '(' || c == '[') {
      ++level;
    } else if (c == '}' || c == ')' || c == ']') {
      --level;
    } else if (c == SINGLE_QUOTE) {
      skipCharLiteral();
    } else if (c == DOUBLE_QUOTE) {
      const bool verbatim = prev == '@' || (prev == '$' && prev2 == '@');
      const bool interpolated = prev == '$' || (prev == '@' && prev2 == '$');
      if (interpolated && depth < MaxStringNesting)
        skipInterpolatedString(verbatim, depth + 1);
      else
        skipToEndOfString(verbatim);
    }
    prev2 = prev;
    prev = c;
  }
}

// Skips an interpolated string after its quote: text in which "{{" is a
// brace, and holes in braces that hold code.
int skipInterpolatedString(bool verbatim, unsigned depth) {
  for (;;) {
    const int c = fileGetc();
    if (c == EOF) break;
    if (c == DOUBLE_QUOTE) {
      if (!verbatim) break;
      const int next = fileGetc();
      if (next == DOUBLE_QUOTE) continue;  // "" is a quote in a verbatim string
      ungetSource(next);
      break;
    }
    if (c == BACKSLASH && !verbatim) {
      fileGetc();
    } else if (c == '{') {
      const int next = fileGetc();
      if (next != '{') {
        ungetSource(next);
        skipInterpolationHole(depth);
      }
    }
  }
  return CPP_STRING_SYMBOL;
}

// The '$' and '@' that stand right before the quote at q: whether the
// string is interpolated, and whether it is verbatim.
void csharpStringPrefix(const char* q, bool* interpolated, bool* verbatim) {
  *interpolated = false;
  *verbatim = false;
  for (const char* p = q; p > File->data && q - p < 8 && (p[-1] == '$' || p[-1] == '@'); --p) {
    if (p[-1] == '$') *interpolated = true;
    if (p[-1] == '@') *verbatim = true;
  }
}

// Skips a string literal after its opening quote, in the forms the
// language writes.
int skipStringLiteral() {
  const unsigned literals = Cpp.literals;
  const char* q = lastReadByte(DOUBLE_QUOTE);
  if ((literals & CPP_LIT_RAW) != 0 && q != nullptr && isRawStringPrefix(q)) return skipRawString();
  bool interpolated = false;
  bool verbatim = false;
  if ((literals & CPP_LIT_INTERPOLATED) != 0 && q != nullptr) csharpStringPrefix(q, &interpolated, &verbatim);
  if ((literals & CPP_LIT_TRIPLE_QUOTE) != 0) {
    const int second = fileGetc();
    if (second == DOUBLE_QUOTE) {
      const int third = fileGetc();
      if (third != DOUBLE_QUOTE) {
        ungetSource(third);
        return CPP_STRING_SYMBOL;  // ""
      }
      unsigned count = 3;
      int c = fileGetc();
      while (c == DOUBLE_QUOTE) {
        ++count;
        c = fileGetc();
      }
      ungetSource(c);
      // Java's text blocks know escapes; C#'s raw strings do not.
      return skipTripleQuoted(count, (literals & CPP_LIT_VERBATIM) == 0);
    }
    ungetSource(second);
  }
  if (interpolated) return skipInterpolatedString(verbatim, 0);
  return skipToEndOfString(verbatim);
}

// True when the quote at q stands inside a number, as in 1'000 or 0x1'0.
bool isDigitSeparator(const char* q) {
  const char* const begin = File->data;
  if (q == nullptr || q <= begin) return false;
  const auto inNumber = [](char c) { return isIdentChar(static_cast<unsigned char>(c)) || c == '\'' || c == '.'; };
  if (!isIdentChar(static_cast<unsigned char>(q[-1]))) return false;
  // A prefix such as u8'x' is short; a longer run is taken for a number.
  const char* p = q;
  while (p > begin && q - p < 64 && inNumber(p[-1])) --p;
  return isAsciiDigit(static_cast<unsigned char>(*p)) || q - p >= 64;
}

// Skips a character literal (or a Vera based number) after its quote.
int skipCharLiteral() {
  int count = 0;
  int base = 0;
  for (;;) {
    int c = fileGetc();
    if (c == EOF) break;
    ++count;
    if (c == BACKSLASH) {
      fileGetc();
      continue;
    }
    if (c == SINGLE_QUOTE) break;
    if (c == NEWLINE) {
      ungetSource(c);
      break;
    }
    if (count == 1 && base == 0) {
      const int u = (c >= 'a' && c <= 'z') ? c - 'a' + 'A' : c;
      if (u == 'D' || u == 'H' || u == 'O' || u == 'B') {
        base = u;
        continue;
      }
    }
    if (base != 0 && !isAsciiAlpha(c) && !isAsciiDigit(c)) {
      ungetSource(c);
      break;
    }
  }
  return CPP_CHAR_SYMBOL;
}

// Skips a // comment; returns the newline or EOF that ended it.
int skipLineComment() {
  for (;;) {
    int c = fileGetc();
    if (c == EOF || c == NEWLINE) return c;
    if (c == BACKSLASH) {
      c = fileGetc();
      if (c == EOF) return c;
    }
  }
}

}  // namespace

thread_local constinit sCppFast CppFast;

// Skips a block comment after its "/*".
int skipOverCComment() {
  int c = fileGetc();
  while (c != EOF) {
    if (c == '*') {
      c = fileGetc();
      if (c == '/') return SPACE;
    } else {
      // The rest of the line up to a '*' is passed over in one step, as
      // fileGetc would hand it out; line ends still go through fileGetc.
      if (File->ungetch == 0 && !File->newLine) {
        const char* p = File->cursor;
        const char* const end = File->end;
        while (p < end && *p != '*' && static_cast<unsigned char>(*p) > CRETURN) ++p;
        File->cursor = p;
      }
      c = fileGetc();
    }
  }
  return EOF;
}

// Skips a D nesting comment after its "/+": each "/+" inside opens one
// more level, each "+/" closes one. Counting, not recursion, so any depth
// costs nothing; an unterminated comment ends at the end of input.
int skipOverNestingComment() {
  unsigned long depth = 1;
  int c = fileGetc();
  while (c != EOF) {
    if (c == '+') {
      c = fileGetc();
      if (c == '/') {
        if (--depth == 0) return SPACE;
        c = fileGetc();
      }
    } else if (c == '/') {
      c = fileGetc();
      if (c == '+') {
        ++depth;
        c = fileGetc();
      }
    } else {
      c = fileGetc();
    }
  }
  return EOF;
}

// Skips a D WYSIWYG string after its opening backquote: no escapes.
int skipBackquoteString() {
  int c;
  do c = fileGetc();
  while (c != EOF && c != '`');
  return CPP_STRING_SYMBOL;
}

// Starts a pass.
void cppInit(bool state, unsigned literals) {
  BraceFormat = state;
  CppFast.ungetch = 0;
  Cpp.ungetch2 = 0;
  Cpp.resolveRequired = false;
  Cpp.literals = literals;
  Cpp.directive.state = DRCTV_NONE;
  CppFast.accept = true;
  Cpp.directive.nestLevel = 0;
  Cpp.directive.ifdef[0] = conditionalInfo{false, false, false, false};
  Cpp.directive.name.clear();
}

void cppTerminate() { Cpp.directive.name.clear(); }

void cppBeginStatement() { Cpp.resolveRequired = true; }

void cppEndStatement() { Cpp.resolveRequired = false; }

// Pushes back a character; an older pending one moves to the second place.
void cppUngetc(int c) {
  Cpp.ungetch2 = CppFast.ungetch;
  CppFast.ungetch = c;
}

bool isBraceFormat() { return BraceFormat; }

unsigned int getDirectiveNestLevel() { return Cpp.directive.nestLevel; }

// The general case of cppGetc.
int cppGetcSlow() {
  if (CppFast.ungetch != 0) {
    const int c = CppFast.ungetch;
    CppFast.ungetch = Cpp.ungetch2;
    Cpp.ungetch2 = 0;
    return c;
  }
  bool directive = false;
  bool ignore = false;
  bool& accept = CppFast.accept;
  int c;
  do {
    c = fileGetc();
  process:
    switch (c) {
      case EOF:
        ignore = false;
        directive = false;
        break;

      case TAB:
      case SPACE:
        break;

      case NEWLINE:
        resolvePendingConditional(directive, &ignore);
        // The directive line is over: in ignored text a word left waiting
        // on it must not be taken from the next line.
        if (directive) Cpp.directive.state = DRCTV_NONE;
        if (directive && !ignore) directive = false;
        accept = true;
        break;

      case DOUBLE_QUOTE:
        resolvePendingConditional(directive, &ignore);
        accept = false;
        c = skipStringLiteral();
        break;

      case SINGLE_QUOTE:
        if ((Cpp.literals & CPP_LIT_DIGIT_SEPARATOR) != 0 && isDigitSeparator(lastReadByte(SINGLE_QUOTE))) {
          // A digit separator vanishes: the number reads on.
          c = fileGetc();
          goto process;
        }
        resolvePendingConditional(directive, &ignore);
        accept = false;
        c = skipCharLiteral();
        break;

      case '#':
        if (accept) {
          directive = true;
          Cpp.directive.state = DRCTV_HASH;
          accept = false;
        }
        break;

      case '/': {
        const int next = fileGetc();
        if (next == '*') {
          c = skipOverCComment();
        } else if (next == '+' && (Cpp.literals & CPP_LIT_D) != 0) {
          c = skipOverNestingComment();
        } else if (next == '/') {
          c = skipLineComment();
          if (c == NEWLINE) ungetSource(c);
        } else {
          ungetSource(next);
          accept = false;
        }
        break;
      }

      case BACKSLASH: {
        const int next = fileGetc();
        if (next == NEWLINE) {
          // line continuation: the newline is dropped
        } else if (next == '?') {
          cppUngetc(next);
        } else {
          ungetSource(next);
        }
        break;
      }

      case '?': {
        int next = fileGetc();
        if (next != '?') {
          ungetSource(next);
          break;
        }
        next = fileGetc();
        switch (next) {
          case '(': c = '['; break;
          case ')': c = ']'; break;
          case '<': c = '{'; break;
          case '>': c = '}'; break;
          case '!': c = '|'; break;
          case '\'': c = '^'; break;
          case '-': c = '~'; break;
          case '=': c = '#'; goto process;
          case '/': c = BACKSLASH; goto process;
          default:
            ungetSource(next);
            cppUngetc('?');
            break;
        }
        break;
      }

      default:
        if (c == '@' && (Cpp.literals & CPP_LIT_VERBATIM) != 0) {
          const int next = fileGetc();
          if (next == DOUBLE_QUOTE) {
            accept = false;
            const char* q = lastReadByte(DOUBLE_QUOTE);
            // $@"..." is interpolated as well as verbatim.
            const bool interpolated =
                (Cpp.literals & CPP_LIT_INTERPOLATED) != 0 && q != nullptr && q - File->data >= 2 && q[-2] == '$';
            c = interpolated ? skipInterpolatedString(true, 0) : skipToEndOfString(true);
            break;
          }
          ungetSource(next);
        }
        if (c == '`' && (Cpp.literals & CPP_LIT_D) != 0) {
          accept = false;
          c = skipBackquoteString();
          break;
        }
        accept = false;
        if (directive) {
          // Most directive text, and all ignored text, is only dropped.
          if (Cpp.directive.state == DRCTV_NONE) {
            ignore = isIgnore();
            skipOrdinaryText();
          } else {
            ignore = dispatchDirectiveChar(c);
          }
        }
        break;
    }
  } while (directive || ignore);
  return c;
}
