// One process-wide table mapping keyword texts to small identifiers,
// separately for each language.
#ifndef QUIDEX_UTIL_KEYWORD_H
#define QUIDEX_UTIL_KEYWORD_H

#include "parse/parse.h"

// A keyword's identifier; KEYWORD_NONE (-1) for a word that is none.
using keywordId = int;
constexpr keywordId KEYWORD_NONE = -1;

// Registers string (borrowed: it must outlive the table; pass constants) as
// a keyword of language with identifier value.
void addKeyword(const char* string, langType language, int value);
// The identifier of string in language (case-sensitive), or -1.
int lookupKeyword(const char* string, langType language);
// Releases every entry.
void freeKeywordTable();

#endif
