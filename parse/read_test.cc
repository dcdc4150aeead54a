/*
 * Checks the shared reader by writing small files with chosen bytes and comparing what comes back.
 * Two helpers drain a file, one by characters and one by lines, so that both ways of reading can
 * be held against the same input. The other tests cover rereading a line from its recorded offset,
 * push-back, line directives, the reader that works on a FILE pointer, and length-limited line
 * reads. Reads go through the thread's File, so each open is paired with a close before the next
 * file.
 */
#include "parse/read.h"
#include "util/routines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "main/options.h"
#include "output/entry.h"
#include "support/scratch.h"

namespace {

// Every character fileGetc delivers, with the physical line each one
// belongs to.
struct Delivered {
  std::string text;
  std::vector<unsigned long> lines;
};

Delivered readAll(const char* name) {
  Delivered d;
  EXPECT_TRUE(fileOpen(name, LANG_NONE));
  int c;
  while ((c = fileGetc()) != EOF) {
    d.text.push_back(static_cast<char>(c));
    // Taken after the read, so it is the line of the character just delivered; a line feed counts
    // with the line it ends.
    d.lines.push_back(File->lineNumber);
  }
  fileClose();
  return d;
}

// Each line is copied into a string at once, because the returned pointer is valid only until the
// next read.
std::vector<std::string> readLines(const char* name) {
  std::vector<std::string> lines;
  EXPECT_TRUE(fileOpen(name, LANG_NONE));
  while (const char* line = fileReadLine()) lines.push_back(line);
  fileClose();
  return lines;
}

}  // namespace

TEST(Reader, LineEndsNulBytesAndTheLastLine) {
  ScratchDirectory dir;
  // The explicit length of 15 is needed: without it the string would end at the embedded NUL.
  writeFile("f", std::string("a\r\nb\rc\nd\0e\nlast", 15));
  Delivered d = readAll("f");
  EXPECT_EQ(d.text, "a\nb\rc\nde\nlast");
  EXPECT_EQ(d.lines, (std::vector<unsigned long>{1, 1, 2, 2, 2, 2, 3, 3, 3, 4, 4, 4, 4}));
  EXPECT_EQ(readLines("f"), (std::vector<std::string>{"a", "b\rc", "de", "last"}));
  writeFile("empty", "");
  EXPECT_EQ(readAll("empty").text, "");
  // The count can still be read after the close; an empty file never begins a line, so it stays 0.
  EXPECT_EQ(File->lineNumber, 0u);
}

TEST(Reader, RecordedPositionsReadTheSameLineAgain) {
  ScratchDirectory dir;
  writeFile("f", "one\r\ntwo\nthree");
  ASSERT_TRUE(fileOpen("f", LANG_NONE));
  std::vector<long> starts;
  while (fileReadLine() != nullptr) starts.push_back(File->filePosition);
  // Offsets count raw bytes: "one\r\n" takes 5, so "two" starts at 5, and its 4 bytes put "three"
  // at 9.
  ASSERT_EQ(starts, (std::vector<long>{0, 5, 9}));
  vString line;
  long offset = -1;
  EXPECT_STREQ(readSourceLine(&line, starts[0], &offset), "one\n");
  EXPECT_EQ(offset, 0);
  EXPECT_STREQ(readSourceLine(&line, starts[1], &offset), "two\n");
  EXPECT_STREQ(readSourceLine(&line, starts[2], &offset), "three");
  EXPECT_EQ(offset, 9);
  fileClose();
}

TEST(Reader, PushBack) {
  ScratchDirectory dir;
  writeFile("f", "xy");
  ASSERT_TRUE(fileOpen("f", LANG_NONE));
  EXPECT_EQ(fileGetc(), 'x');
  fileUngetc('q');
  fileUngetc(0);
  EXPECT_EQ(fileGetc(), 'q');
  EXPECT_EQ(fileGetc(), 'y');
  EXPECT_EQ(fileGetc(), EOF);
  EXPECT_TRUE(fileEOF());
  fileUngetc('z');  // left behind at the end of a file
  fileClose();
  ASSERT_TRUE(fileOpen("f", LANG_NONE));
  EXPECT_EQ(fileGetc(), 'x');  // the next file does not see it
  fileClose();
}

TEST(Reader, LineDirectives) {
  ScratchDirectory dir;
  initializeParsing();
  initOptions();
  Option.lineDirectives = true;
  ASSERT_EQ(system("mkdir src"), 0);
  struct Case {
    // A bare number counts as a directive only with a blank after it: "# 5 " renumbers, "# 5" does
    // not.
    const char* directive;
    unsigned long nextLine;  // logical number of the line after it
    const char* tagPath;     // logical tag path after it
  } cases[] = {
      {"#line 10 \"gen.py\"\n", 10, "src/gen.py"},
      {"# 5 \n", 5, "src/f.py"},
      {"# 5\n", 2, "src/f.py"},
      {"#line 0 \"gen.py\"\n", 2, "src/f.py"},
      {"#linex 7 \"gen.py\"\n", 2, "src/f.py"},
      {"#line 7 \"gen.unknown\"\n", 2, "src/f.py"},
  };
  for (const Case& c : cases) {
    writeFile("src/f.py", std::string(c.directive) + "x\n");
    ASSERT_TRUE(fileOpen("src/f.py", LANG_NONE));
    // The first read consumes the directive, the second the "x" line whose logical number is
    // checked.
    fileReadLine();
    fileReadLine();
    EXPECT_EQ(File->source.lineNumber, c.nextLine) << c.directive;
    EXPECT_EQ(File->source.tagPath, c.tagPath) << c.directive;
    EXPECT_EQ(File->lineNumber, 2u);
    fileClose();
  }
  // Option is global, so the changed setting would otherwise carry over into later tests.
  Option = optionValues();
}

TEST(Reader, GeneralLineReader) {
  ScratchDirectory dir;
  writeFile("f", std::string("a\r\nb\r\nc\0d\n\ne", 12));
  FILE* fp = fopen("f", "r");
  vString line;
  std::vector<std::string> got;
  while (readLine(&line, fp) != nullptr) got.push_back(line.buffer());
  fclose(fp);
  // The NUL ends the text of the third line, yet its remaining bytes are consumed: the next item
  // is the empty line, not "d".
  EXPECT_EQ(got, (std::vector<std::string>{"a\n", "b\n", "c", "\n", "e"}));
}

TEST(Reader, LinePrefixesStopAtTheLengthAskedFor) {
  ScratchDirectory dir;
  struct Case {
    std::string text;
    // At most max + 2 bytes are looked at: with 3, "abcdefgh" is cut after five, giving "abcde".
    size_t max;
    std::string got;
  } cases[] = {
      {"abcdefgh\n", 3, "abcde"},           // cut: no line end
      {"abcd\r\nx", 4, "abcd\n"},           // the whole line fits in max + 2
      {"abcd\r\nx", 3, "abcd\r"},           // it does not: the CR is text
      {"abcd\r", 3, "abcd\n"},              // last line, ending in CR
      {"abc\r\r\r\r\n", 2, "abc\r"},        // a CR at the cut is text
      {std::string("ab\r\0cd\n", 7), 9, "ab\r"},  // cut at a NUL: no line end
      {"abc", 100, "abc"},
  };
  for (const Case& c : cases) {
    writeFile("f", c.text);
    ASSERT_TRUE(fileOpen("f", LANG_NONE));
    vString line;
    EXPECT_EQ(std::string(readSourceLinePrefix(&line, 0, nullptr, c.max)), c.got) << c.text;
    fileClose();
  }
}
