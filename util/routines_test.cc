/*
 * Checks the text-only routines against fixed strings, and the status, link and temporary-file
 * routines against real files. The FileSystem tests work in a fresh directory that is removed
 * after the test body. CurrentDirectory and the record behind eStat outlive a single test, so
 * tests that set the first read it anew at their end, and the status and link tests empty the
 * second.
 */
#include "util/routines.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

TEST(Routines, CaseIgnoringComparison) {
  EXPECT_EQ(struppercmp("abc", "ABC"), 0);
  EXPECT_LT(struppercmp("abc", "abd"), 0);
  EXPECT_LT(struppercmp("ab", "abc"), 0);
  EXPECT_GT(struppercmp("b", "A"), 0);
  EXPECT_EQ(strnuppercmp("abcX", "ABCY", 3), 0);
  EXPECT_NE(strnuppercmp("abcX", "ABCY", 4), 0);
  EXPECT_EQ(newLowerString("MiX"), "mix");
  EXPECT_EQ(newUpperString("MiX"), "MIX");
}

TEST(Routines, BaseNamesAndExtensions) {
  EXPECT_STREQ(baseFilename("dir/sub/x.c"), "x.c");
  const char* plain = "x.c";
  EXPECT_EQ(baseFilename(plain), plain);
  EXPECT_STREQ(fileExtension("a.tar.gz"), "gz");
  EXPECT_STREQ(fileExtension("Makefile"), "");
  EXPECT_STREQ(fileExtension("dir.d/file"), "");
  EXPECT_STREQ(fileExtension(".profile"), "profile");
  EXPECT_STREQ(combinePathAndFile("dir", "x.c").buffer(), "dir/x.c");
  EXPECT_STREQ(combinePathAndFile("dir/", "x.c").buffer(), "dir/x.c");
  EXPECT_STREQ(combinePathAndFile("", "x.c").buffer(), "/x.c");
}

TEST(Routines, AbsoluteAndRelativeNames) {
  CurrentDirectory = "/home/u/p/";
  // Only an element that is exactly ".." removes its parent, so "..b" stays, and "/.." cannot
  // climb above the root.
  struct {
    const char* in;
    const char* out;
  } absolute[] = {
      {"/a/b/../c", "/a/c"}, {"/a/./b", "/a/b"}, {"/a/b/..", "/a"}, {"/..", "/"},
      {"src/a.c", "/home/u/p/src/a.c"}, {"../q/x", "/home/u/q/x"}, {"/a/..b/c", "/a/..b/c"},
  };
  for (const auto& c : absolute) EXPECT_EQ(absoluteFilename(c.in), c.out) << c.in;
  EXPECT_EQ(relativeFilename("src/a.c", "/home/u/p/"), "src/a.c");
  // One "../" stands for each directory of dir beyond the shared part: here "tags/" is left over
  // after "/home/u/p/".
  EXPECT_EQ(relativeFilename("src/a.c", "/home/u/p/tags/"), "../src/a.c");
  EXPECT_EQ(relativeFilename("src/a.c", "/home/u/q/"), "../p/src/a.c");
  EXPECT_EQ(absoluteDirname("x.c"), "/home/u/p/");
  EXPECT_EQ(absoluteDirname("sub/x.c"), "/home/u/p/sub/");
  setCurrentDirectory();
}

class FileSystem : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the final name over the X characters, so this must be a writable array.
    char tmpl[] = "/tmp/routinesXXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
  }
  void TearDown() override { system(("rm -rf '" + dir_ + "'").c_str()); }
  std::string dir_;
};

TEST_F(FileSystem, StatusIsCachedUntilFreed) {
  std::string f = dir_ + "/f";
  fileStatus* s = eStat(f.c_str());
  EXPECT_FALSE(s->exists);
  FILE* fp = fopen(f.c_str(), "w");
  fputs("12345", fp);
  fclose(fp);
  // A missing file is remembered too, although it now exists on disk.
  EXPECT_FALSE(eStat(f.c_str())->exists);  // the same name is not read again
  eStatFree(s);
  s = eStat(f.c_str());
  EXPECT_TRUE(s->exists);
  EXPECT_TRUE(s->isNormalFile);
  EXPECT_EQ(s->size, 5u);
  EXPECT_FALSE(s->isExecutable);
  eStatFree(s);
}

TEST_F(FileSystem, RecursiveLinksAndSameFile) {
  std::string sub = dir_ + "/sub";
  mkdir(sub.c_str(), 0755);
  // The target is resolved from the link's own directory, so "up" leads to dir_, an ancestor of
  // the link.
  ASSERT_EQ(symlink("..", (sub + "/up").c_str()), 0);
  std::string other = dir_ + "/other";
  mkdir(other.c_str(), 0755);
  ASSERT_EQ(symlink(other.c_str(), (sub + "/side").c_str()), 0);
  EXPECT_TRUE(isRecursiveLink((sub + "/up").c_str()));
  EXPECT_FALSE(isRecursiveLink((sub + "/side").c_str()));
  EXPECT_FALSE(isRecursiveLink(sub.c_str()));
  EXPECT_TRUE(isSameFile((sub + "/up").c_str(), dir_.c_str()));
  EXPECT_FALSE(isSameFile(sub.c_str(), other.c_str()));
  // eStat serves here to get the shared record, which is then emptied.
  eStatFree(eStat(""));
}

TEST_F(FileSystem, TemporaryFilesArePrivate) {
  setenv("TMPDIR", dir_.c_str(), 1);
  std::string name;
  int fd = tempFile(&name);
  // Unset before the assertions, because a failed ASSERT returns at once and would leave TMPDIR
  // naming a removed directory.
  unsetenv("TMPDIR");
  ASSERT_GE(fd, 0);
  struct stat st;
  ASSERT_EQ(fstat(fd, &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_EQ(name.rfind(dir_ + "/tags", 0), 0u);
  close(fd);
}

TEST_F(FileSystem, TheWorkingDirectoryMayBeLongerThan256Characters) {
  std::string deep = dir_;
  // Ten names of 12 characters and thirty of 13, slashes included, add 510 characters to the path.
  for (int i = 0; i < 40; ++i) {
    deep += "/directory_" + std::to_string(i);
    ASSERT_EQ(mkdir(deep.c_str(), 0755), 0);
  }
  char* previous = getcwd(nullptr, 0);
  ASSERT_EQ(chdir(deep.c_str()), 0);
  setCurrentDirectory();
  EXPECT_EQ(CurrentDirectory, deep + "/");
  // Leave the deep directory before CurrentDirectory is read again and the fixture deletes the
  // tree.
  ASSERT_EQ(chdir(previous), 0);
  free(previous);
  setCurrentDirectory();
}
