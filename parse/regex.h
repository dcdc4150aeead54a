// Entry points of the pattern-defined languages. This build carries no
// pattern matcher: registrations are accepted and ignored, and the options
// that would define patterns only warn.
#ifndef QUIDEX_PARSE_REGEX_H
#define QUIDEX_PARSE_REGEX_H

#include "parse/parse.h"

// Called when a language's patterns would be installed in the matcher.
using regexCallback = void (*)(const char* line, const char* const* matches, unsigned int count);

// Registers a tag pattern: ignored.
void addTagRegex(langType language, const char* regex, const char* name, const char* kinds, const char* flags);
// Registers a pattern with a callback: ignored.
void addCallbackRegex(langType language, const char* regex, const char* flags, regexCallback callback);
// Registers a pattern given on the command line: ignored.
void addLanguageRegex(langType language, const char* regex);
// --regex-<LANG> (and its shortened spellings): warns and returns true;
// false for any other option.
bool processRegexOption(const char* option, const char* parameter);
// Kind switches of pattern-defined kinds: there are none.
void disableRegexKinds(langType language);
bool enableRegexKind(langType language, int kind, bool mode);
// Lists pattern-defined kinds: there are none.
void printRegexKinds(langType language, bool indent);
// Start-up check and clean-up of the matcher: nothing to do.
void checkRegex();
void freeRegexResources();

#endif
