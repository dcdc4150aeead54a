// The preprocessor-aware character reader of the C-family parser. It sits on
// fileGetc and hands back a cleaned stream: comments become blanks, whole
// literals become one symbol, trigraphs are translated, directive lines are
// consumed (making macro tags), and the branches of conditionals that are
// not to be read never reach the caller.
#ifndef QUIDEX_PARSERS_CFAMILY_CPREPROCESS_H
#define QUIDEX_PARSERS_CFAMILY_CPREPROCESS_H

#include "parse/read.h"

// Codes that stand for one whole string or character literal. They lie above
// every byte value, so a source byte of 195 or 211 (common in UTF-8 text)
// is never mistaken for a literal.
constexpr int CPP_STRING_SYMBOL = 0x100 + STRING_SYMBOL;
constexpr int CPP_CHAR_SYMBOL = 0x100 + CHAR_SYMBOL;

// Limits of the reader.
enum eCppLimits {
  MaxCppNestingLevel = 20,  // conditional stack entries, the base included
  MaxDirectiveName = 10     // buffer for a directive word (9 characters)
};

// Starts a file's pass: state is true on the brace-format (second) pass;
// hasAtLiteralStrings enables @"..." verbatim strings (C#); hasDLiterals
// enables D's nesting /+ +/ comments and `...` strings.
void cppInit(bool state, bool hasAtLiteralStrings, bool hasDLiterals = false);
// Ends a pass.
void cppTerminate();
// The statement parser reports whether a statement is open.
void cppBeginStatement();
void cppEndStatement();
// Pushes a character back (at most two are kept).
void cppUngetc(int c);

// The part of the reader's state that the inline fast path reads.
struct sCppFast {
  int ungetch = 0;     // the character pushed back most recently, 0 for none
  bool accept = true;  // a '#' read now would start a directive
};
extern thread_local constinit sCppFast CppFast;

// Bytes that need no processing by the reader: everything except the
// control characters up to CR, quotes, '#', '/', '\\', '?', '@' and '`'.
struct sCppOrdinary {
  bool table[256];
  constexpr sCppOrdinary() : table() {
    for (int c = CRETURN + 1; c < 256; ++c) table[c] = true;
    for (int c : {'"', '\'', '#', '/', '\\', '?', '@', '`'}) table[c] = false;
  }
};
inline constexpr sCppOrdinary CppOrdinary{};

// The next character of the cleaned stream, a literal symbol, or EOF: the
// general case.
int cppGetcSlow();
// The same; an ordinary character in the middle of a line is handed out
// without further work.
inline int cppGetc() {
  if (CppFast.ungetch == 0 && File->ungetch == 0 && !File->newLine && File->cursor < File->end) {
    const unsigned char c = static_cast<unsigned char>(*File->cursor);
    if (CppOrdinary.table[c]) {
      ++File->cursor;
      if (c != SPACE) CppFast.accept = false;
      return c;
    }
  }
  return cppGetcSlow();
}
// Passes over the ordinary characters that follow on the current line up to
// one of the stop characters, as cppGetc would hand them out one by one to
// a caller that only looks for the stops: what skips bodies by counting
// brackets.
inline void cppSkipOrdinary(int stop1, int stop2, bool stopAtBraces) {
  if (CppFast.ungetch != 0 || File->ungetch != 0 || File->newLine) return;
  const char* p = File->cursor;
  const char* const end = File->end;
  bool blank = true;
  for (; p < end; ++p) {
    const unsigned char c = static_cast<unsigned char>(*p);
    if (!CppOrdinary.table[c] || c == stop1 || c == stop2) break;
    if (stopAtBraces && (c == ';' || c == '{' || c == '}')) break;
    blank = blank && c == SPACE;
  }
  if (!blank) CppFast.accept = false;
  File->cursor = p;
}
// True on the brace-format pass.
bool isBraceFormat();
// Number of conditionals open at this point.
unsigned int getDirectiveNestLevel();
// Called after "/*": reads through the closing "*/"; a space, or EOF.
int skipOverCComment();

// Provided by the statement parser: whether macro tags are wanted for the
// file being parsed.
bool includingDefineTags();

#endif
