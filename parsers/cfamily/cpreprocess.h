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
// hasAtLiteralStrings enables @"..." verbatim strings (C#).
void cppInit(bool state, bool hasAtLiteralStrings);
// Ends a pass.
void cppTerminate();
// The statement parser reports whether a statement is open.
void cppBeginStatement();
void cppEndStatement();
// Pushes a character back (at most two are kept).
void cppUngetc(int c);
// The next character of the cleaned stream, a literal symbol, or EOF.
int cppGetc();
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
