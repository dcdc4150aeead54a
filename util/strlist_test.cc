/*
 * Exercises slot growth, membership, removal, file input and merging through the public methods of
 * stringList. Most lists are built with add or newFromArgv, whose arrays must end with nullptr
 * because that is where reading stops. Expected values depend on item order, since searches run
 * from the front.
 */
#include "util/strlist.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <string>

TEST(StringList, SlotsGrowTenAtATime) {
  stringList list;
  EXPECT_EQ(list.max(), 0u);
  for (int i = 0; i < 10; ++i) list.add("x");
  EXPECT_EQ(list.max(), 10u);
  list.add("y");
  EXPECT_EQ(list.max(), 20u);
  // Starting from 11 items, the tenth of these is the 21st and finds 20 slots full, so max goes to
  // 30.
  for (int i = 0; i < 10; ++i) list.add("z");
  EXPECT_EQ(list.count(), 21u);
  EXPECT_EQ(list.max(), 30u);
  EXPECT_STREQ(list.last().buffer(), "z");
}

TEST(StringList, MembershipTests) {
  const char* const items[] = {"c", "Makefile", "[Mm]akefile", "*.A51", "", nullptr};
  auto list = stringList::newFromArgv(items);
  EXPECT_TRUE(list->has("c"));
  EXPECT_FALSE(list->has("C"));
  EXPECT_TRUE(list->hasInsensitive("C"));
  EXPECT_TRUE(list->extensionMatched("C"));
  EXPECT_FALSE(list->extensionMatched("cc"));
  EXPECT_TRUE(list->extensionMatched(""));  // the empty item: no extension
  // Whole names ignore case; entries with wildcards are shell patterns.
  EXPECT_TRUE(list->fileMatched("MAKEFILE"));
  // "Makefile" already matches without regard to case, before the pattern "[Mm]akefile" is
  // reached.
  EXPECT_TRUE(list->fileMatched("makefile"));
  EXPECT_TRUE(list->fileMatched("boot.a51"));
  EXPECT_FALSE(list->fileMatched("boot.a52"));
  EXPECT_FALSE(list->fileMatched("Makefile.am"));
  EXPECT_TRUE(list->hasTest([](const char* s) { return s[0] == '*'; }));
}

TEST(StringList, RemoveExtensionTakesOnlyTheFirstEqualItem) {
  // Both "asm" and "ASM" equal the argument when case is ignored; the survivor shows which one was
  // removed.
  const char* const items[] = {"asm", "ASM", "s", nullptr};
  auto list = stringList::newFromArgv(items);
  EXPECT_TRUE(list->removeExtension("asm"));
  EXPECT_EQ(list->count(), 2u);
  EXPECT_STREQ(list->item(0).buffer(), "ASM");
  EXPECT_TRUE(list->extensionMatched("asm"));
  EXPECT_FALSE(stringList().removeExtension("asm"));
}

TEST(StringList, FromFileDropsBlankLinesAndTrailingBlanks) {
  char name[] = "/tmp/strlistXXXXXX";
  int fd = mkstemp(name);
  ASSERT_GE(fd, 0);
  // Five lines, of which the second and third are blank; the last has no line feed and must still
  // be read.
  const std::string text = "one  \n\n   \n  two\t\r\nthree";
  ASSERT_EQ(write(fd, text.data(), text.size()), static_cast<ssize_t>(text.size()));
  close(fd);
  auto list = stringList::newFromFile(name);
  // Removed before the assertions, so that a failing one leaves no file behind.
  unlink(name);
  ASSERT_TRUE(list);
  ASSERT_EQ(list->count(), 3u);
  EXPECT_STREQ(list->item(0).buffer(), "one");
  EXPECT_STREQ(list->item(1).buffer(), "  two");
  EXPECT_STREQ(list->item(2).buffer(), "three");
  EXPECT_FALSE(stringList::newFromFile("/nonexistent/list"));
}

TEST(StringList, CombineMovesItemsInOrder) {
  stringList a;
  a.add("1");
  auto b = std::make_unique<stringList>();
  b->add("2");
  b->add("3");
  a.combine(std::move(b));
  ASSERT_EQ(a.count(), 3u);
  EXPECT_STREQ(a.item(2).buffer(), "3");
}
