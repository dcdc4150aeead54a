/*
 * Checks the keyword table through its public functions: separation by language, exact case, the
 * empty word, duplicates and a set much larger than the bucket count. The table outlives a single
 * test, so each test empties it before and after its work.
 */
#include "util/keyword.h"

#include <gtest/gtest.h>

TEST(Keyword, LookUpIsPerLanguageAndCaseSensitive) {
  freeKeywordTable();
  // A lookup on a freed table must miss cleanly, not fail.
  EXPECT_EQ(lookupKeyword("while", 0), -1);
  addKeyword("while", 0, 7);
  addKeyword("while", 1, 9);
  addKeyword("", 0, 3);
  EXPECT_EQ(lookupKeyword("while", 0), 7);
  EXPECT_EQ(lookupKeyword("while", 1), 9);
  EXPECT_EQ(lookupKeyword("while", 2), -1);
  EXPECT_EQ(lookupKeyword("While", 0), -1);
  EXPECT_EQ(lookupKeyword("", 0), 3);
  addKeyword("while", 0, 8);  // a duplicate: the first one is found
  EXPECT_EQ(lookupKeyword("while", 0), 7);
  freeKeywordTable();
}

TEST(Keyword, EveryKeywordOfALargeSetIsFound) {
  freeKeywordTable();
  // Static storage keeps the texts alive, since the table holds only pointers to them. With 600
  // words in 128 buckets, some chains must hold several entries.
  static char words[600][8];
  for (int i = 0; i < 600; ++i) {
    snprintf(words[i], sizeof words[i], "k%d", i);
    addKeyword(words[i], 5, i);
  }
  for (int i = 0; i < 600; ++i) EXPECT_EQ(lookupKeyword(words[i], 5), i);
  freeKeywordTable();
}
