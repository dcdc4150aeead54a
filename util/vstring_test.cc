/*
 * Pins down the growth policy of vString and the edge cases of its appending, trimming and
 * copying. Sizes are compared exactly, so a change to the starting size or to the growth test
 * shows up here.
 */
#include "util/vstring.h"

#include <gtest/gtest.h>

TEST(VString, GrowthDoublesWhenNoRoomIsLeftForTheTerminator) {
  vString byCat;
  byCat.catS(std::string(31, 'x').c_str());
  EXPECT_EQ(byCat.length(), 31u);
  EXPECT_EQ(byCat.size(), 64u);  // 0 + 31 + 1 >= 32

  vString byChar;
  // The 31st character tests 30 + 1 >= 32 and fits, while catS doubles for the same text; the 32nd
  // tests 31 + 1 >= 32 and doubles.
  for (int i = 0; i < 31; ++i) byChar.addChar('x');
  EXPECT_EQ(byChar.size(), 32u);
  byChar.addChar('x');
  EXPECT_EQ(byChar.size(), 64u);
  EXPECT_EQ(byChar.length(), 32u);

  byChar.clear();
  EXPECT_EQ(byChar.size(), 64u);  // clearing keeps the capacity
  EXPECT_STREQ(byChar.buffer(), "");
}

TEST(VString, AddingNulTerminatesWithoutChangingTheLength) {
  vString s("ab");
  s.addChar('\0');
  EXPECT_EQ(s.length(), 2u);
  EXPECT_STREQ(s.buffer(), "ab");
}

TEST(VString, CountedAppendStopsAtTheCountOrTheTextEnd) {
  vString s;
  s.ncatS("abc", 5);
  EXPECT_STREQ(s.buffer(), "abc");
  s.ncopyS("abcdef", 2);
  EXPECT_STREQ(s.buffer(), "ab");
  // A count of 0 still clears the old text.
  s.ncopyS("abc", 0);
  EXPECT_STREQ(s.buffer(), "");
}

TEST(VString, Stripping) {
  struct Case {
    const char* in;
    const char* leading;
    const char* trailing;
    const char* newline;
  } cases[] = {
      {"  a b \t", "a b \t", "  a b", "  a b \t"},
      {" \t ", "", "", " \t "},
      {"", "", "", ""},
      {"x\n\n", "x\n\n", "x", "x\n"},
      {"x\r", "x\r", "x", "x\r"},
  };
  for (const Case& c : cases) {
    // Three separate copies, because stripping works in place.
    vString a(c.in), b(c.in), n(c.in);
    a.stripLeading();
    b.stripTrailing();
    n.stripNewline();
    EXPECT_STREQ(a.buffer(), c.leading) << c.in;
    EXPECT_STREQ(b.buffer(), c.trailing) << c.in;
    EXPECT_STREQ(n.buffer(), c.newline) << c.in;
  }
}

TEST(VString, ChopAndLowerCaseCopy) {
  vString s;
  // Chopping an empty string must do nothing.
  s.chop();
  EXPECT_EQ(s.length(), 0u);
  s.copyS("MiXeD_9");
  vString lower;
  lower.copyToLower(s);
  EXPECT_STREQ(lower.buffer(), "mixed_9");
  s.chop();
  EXPECT_STREQ(s.buffer(), "MiXeD_");
}
