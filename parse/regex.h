// Languages defined by line patterns: the six built-in ones, patterns added
// with --regex-<LANG>, languages defined with --langdef, and the pass that
// tags each line of a file with the patterns of its language.
#ifndef QUIDEX_PARSE_REGEX_H
#define QUIDEX_PARSE_REGEX_H

#include "parse/parse.h"

// Registers a tag pattern (POSIX extended syntax; flags "b" basic syntax,
// "i" ignore case) whose tags are named by the name template (\0 the whole
// match, \1 to \9 its groups) and get the kind "letter[,name[,description]]".
// A pattern that cannot be used is warned about and left out.
void addTagRegex(langType language, const char* regex, const char* name, const char* kinds, const char* flags);
// --regex-<LANG>=/pattern/name/[kind/][flags] (and the shortened spellings
// of "regex"); false for any other option.
bool processRegexOption(const char* option, const char* parameter);
// Switches every pattern kind of the language off.
void disableRegexKinds(langType language);
// Switches the pattern kind with letter kind; false when there is none.
bool enableRegexKind(langType language, int kind, bool mode);
// Lists the pattern kinds of the language, as the kind listing does.
void printRegexKinds(langType language, bool indent);
// Tags every line of the open source file with the language's patterns,
// before the language's parser (if any) reads it.
void findRegexTags(langType language);
// Start-up check of the matcher: nothing to do.
void checkRegex();
// Releases the patterns.
void freeRegexResources();

#endif
