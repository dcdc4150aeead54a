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
  bool hasAtLiteralStrings = false;  // @"..." strings are recognised
  bool hasDLiterals = false;         // D: /+ +/ comments nest, `...` strings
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
void cppInit(bool state, bool hasAtLiteralStrings, bool hasDLiterals) {
  BraceFormat = state;
  CppFast.ungetch = 0;
  Cpp.ungetch2 = 0;
  Cpp.resolveRequired = false;
  Cpp.hasAtLiteralStrings = hasAtLiteralStrings;
  Cpp.hasDLiterals = hasDLiterals;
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
        c = skipToEndOfString(false);
        break;

      case SINGLE_QUOTE:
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
        } else if (next == '+' && Cpp.hasDLiterals) {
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
        if (c == '@' && Cpp.hasAtLiteralStrings) {
          const int next = fileGetc();
          if (next == DOUBLE_QUOTE) {
            accept = false;
            c = skipToEndOfString(true);
            break;
          }
          ungetSource(next);
        }
        if (c == '`' && Cpp.hasDLiterals) {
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
