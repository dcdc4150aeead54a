// One process-wide table mapping keyword texts to small identifiers,
// separately for each language.
#ifndef QUIDEX_UTIL_KEYWORD_H
#define QUIDEX_UTIL_KEYWORD_H

// A keyword's identifier; KEYWORD_NONE (-1) for a word that is none.
using keywordId = int;
constexpr keywordId KEYWORD_NONE = -1;

// Registers string (borrowed: it must outlive the table; pass constants) as
// a keyword of language (a langType) with identifier value.
void addKeyword(const char* string, int language, int value);
// The identifier of string in language (case-sensitive), or -1.
int lookupKeyword(const char* string, int language);
// Releases every entry.
void freeKeywordTable();

#endif
