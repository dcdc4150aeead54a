#include "output/entry.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "main/options.h"
#include "parse/parse.h"
#include "parse/read.h"
#include "support/scratch.h"

namespace {

const char* const kPseudoTags =
    "!_TAG_FILE_FORMAT\t2\t/extended format; --format=1 will not append ;\" to lines/\n"
    "!_TAG_FILE_SORTED\t1\t/0=unsorted, 1=sorted, 2=foldcase/\n"
    "!_TAG_PROGRAM_AUTHOR\tThe Velmora Quidex developers\t/quidex@velmora.example/\n"
    "!_TAG_PROGRAM_NAME\tVelmora Quidex\t//\n"
    "!_TAG_PROGRAM_URL\thttps://quidex.velmora.example/\t/official site/\n"
    "!_TAG_PROGRAM_VERSION\t1.0.0\t//\n";

class Output : public ::testing::Test {
 protected:
  void SetUp() override {
    Option = optionValues();
    initializeParsing();
    initOptions();
    Option.tagFileName = std::make_unique<std::string>("tags");
    TagFile.numTags.added = 0;
    TagFile.numTags.prev = 0;
    Tags->clear();
  }
  void TearDown() override { Option = optionValues(); }

  // Opens the tag file, opens `source` (holding `text`), runs `emit` with the
  // source's lines read, closes the tag file and returns its bytes.
  std::string run(const std::string& text, const std::function<void()>& emit,
                  const char* source = "src.py") {
    writeFile(source, text);
    openTagFile();
    EXPECT_TRUE(fileOpen(source, LANG_NONE));
    if (Option.etags) beginEtagsFile();
    emit();
    if (Option.etags) endEtagsFile(File->source.tagPath.c_str());
    fileClose();
    addFileTags(*Tags);
    closeTagFile();
    return readFile(*Option.tagFileName);
  }

  ScratchDirectory dir_;
};

// Makes a tag for the next line of the open source.
void tagNextLine(const char* name, char kind = 'f', const char* kindName = "function",
                 const std::function<void(tagEntryInfo*)>& adjust = nullptr) {
  ASSERT_NE(fileReadLine(), nullptr);
  tagEntryInfo e;
  initTagEntry(&e, name);
  e.kind = kind;
  e.kindName = kindName;
  if (adjust) adjust(&e);
  makeTagEntry(&e);
}

}  // namespace

TEST_F(Output, SearchPatternsEscapeAndAnchor) {
  struct Case {
    const char* line;
    const char* address;
  } cases[] = {
      {"int main(void)\n", "/^int main(void)$/"},
      {"a/b = c\\d;\n", "/^a\\/b = c\\\\d;$/"},
      {"x = $y$\n", "/^x = $y\\$$/"},
      {"last line", "/^last line/"},
      {"last cost$", "/^last cost\\$/"},
      {"cut\rhere\n", "/^cut/"},
      {"cr lf\r\n", "/^cr lf$/"},
  };
  for (const Case& c : cases) {
    std::string tags = run(c.line, [] { tagNextLine("t"); });
    EXPECT_EQ(tags, std::string(kPseudoTags) + "t\tsrc.py\t" + c.address + ";\"\tf\n") << c.line;
  }
  Option.backward = true;
  EXPECT_EQ(run("a?b/c\n", [] { tagNextLine("t"); }),
            std::string(kPseudoTags) + "t\tsrc.py\t?^a\\?b/c$?;\"\tf\n");
}

// The pattern stops at a NUL byte; when nothing but blanks come before it,
// the pattern would match every line, so the line number is written instead.
TEST_F(Output, LinesStartingWithNulBytesGetLineNumbers) {
  const std::string text = std::string("ok\n\0lead\n \tin\nmid\0dle\n \0sp\n", 27);
  std::string tags = run(text, [] {
    tagNextLine("ok");
    tagNextLine("lead");
    tagNextLine("in");
    tagNextLine("mid");
    tagNextLine("sp");
  });
  EXPECT_EQ(tags, std::string(kPseudoTags) +
                      "in\tsrc.py\t/^ \tin$/;\"\tf\n"
                      "lead\tsrc.py\t2;\"\tf\n"
                      "mid\tsrc.py\t/^mid/;\"\tf\n"
                      "ok\tsrc.py\t/^ok$/;\"\tf\n"
                      "sp\tsrc.py\t5;\"\tf\n");
}

// Where every line ends in CR LF an editor drops the CRs, and the anchor
// stays; where LF lines are mixed in, the CR shows, so no anchor.
TEST_F(Output, CrLfLinesAmongLfLinesAreNotAnchored) {
  EXPECT_EQ(run("all\r\ncrlf\r\n", [] {
              tagNextLine("all");
              tagNextLine("crlf");
            }),
            std::string(kPseudoTags) + "all\tsrc.py\t/^all$/;\"\tf\n"
                                       "crlf\tsrc.py\t/^crlf$/;\"\tf\n");
  EXPECT_EQ(run("crlf\r\nlf\ncash$\r\n", [] {
              tagNextLine("crlf");
              tagNextLine("lf");
              tagNextLine("cash");
            }),
            std::string(kPseudoTags) + "cash\tsrc.py\t/^cash\\$/;\"\tf\n"
                                       "crlf\tsrc.py\t/^crlf/;\"\tf\n"
                                       "lf\tsrc.py\t/^lf$/;\"\tf\n");
}

TEST_F(Output, LineNumbersAndFormatOne) {
  Option.locate = EX_LINENUM;
  Option.tagFileFormat = 1;
  std::string tags = run("one\ntwo\n", [] {
    fileReadLine();
    tagNextLine("two");
  });
  EXPECT_NE(tags.find("!_TAG_FILE_FORMAT\t1\t/original quidex format/\n"), std::string::npos);
  EXPECT_NE(tags.find("\ntwo\tsrc.py\t2\n"), std::string::npos);
}

TEST_F(Output, ExtensionFieldsInTheirFixedOrder) {
  auto& f = Option.extensionFields;
  f.access = f.implementation = f.inheritance = f.language = f.lineNumber = f.signature = true;
  f.kindKey = true;
  std::string tags = run("def m(self, x):\n", [] {
    tagNextLine("m", 'm', "member", [](tagEntryInfo* e) {
      e->isFileScope = true;
      e->extensionFields.scope[0] = "class";
      e->extensionFields.scope[1] = "C";
      e->extensionFields.typeRef[0] = "struct";
      e->extensionFields.typeRef[1] = "S";
      e->extensionFields.inheritance = "B";
      e->extensionFields.access = "private";
      e->extensionFields.implementation = "virtual";
      e->extensionFields.signature = "(self, x)";
    });
  });
  EXPECT_EQ(tags, std::string(kPseudoTags) +
                      "m\tsrc.py\t/^def m(self, x):$/;\"\tkind:m\tline:1\tlanguage:Python"
                      "\tclass:C\ttyperef:struct:S\tfile:\tinherits:B\taccess:private"
                      "\timplementation:virtual\tsignature:(self, x)\n");
}

TEST_F(Output, KindLetterOrName) {
  struct Case {
    bool kind, kindLong;
    char letter;
    const char* name;
    const char* field;  // what follows the address
  } cases[] = {
      {true, false, 'f', "function", ";\"\tf"},
      {false, true, 'f', "function", ";\"\tfunction"},
      {false, true, 'f', nullptr, ";\"\tf"},
      {true, false, '\0', "function", ";\"\tfunction"},
      {false, false, 'f', "function", ""},
  };
  for (const Case& c : cases) {
    Option.extensionFields.kind = c.kind;
    Option.extensionFields.kindLong = c.kindLong;
    std::string tags = run("x\n", [&] { tagNextLine("x", c.letter, c.name); });
    EXPECT_EQ(tags, std::string(kPseudoTags) + "x\tsrc.py\t/^x$/" + c.field + "\n");
  }
}

TEST_F(Output, TruncatedLinesEndAfterTheNameAsAWord) {
  struct Case {
    const char* line;
    const char* name;
    const char* address;
  } cases[] = {
      {"#define MAX 10\n", "MAX", "/^#define MAX /"},
      {"#define MAX\n", "MAX", "/^#define MAX$/"},
      {"#define F(x) x\n", "F", "/^#define F(/"},
      // The name inside "#define" is passed over for the whole word.
      {"#define def 1\n", "def", "/^#define def /"},
      {"      subroutine sub(a)\n", "sub", "/^      subroutine sub(/"},
      // No whole-word occurrence: the first occurrence serves.
      {"xfinex\n", "fine", "/^xfinex/"},
  };
  for (const Case& c : cases) {
    std::string tags = run(c.line, [&] {
      tagNextLine(c.name, 'd', "macro", [](tagEntryInfo* e) { e->truncateLine = true; });
    });
    EXPECT_EQ(tags, std::string(kPseudoTags) + c.name + "\tsrc.py\t" + c.address + ";\"\td\n")
        << c.line;
  }
  // On a line longer than a pattern holds, the name is looked for in its
  // beginning; the cut must be the one the whole line gives.
  const std::string pad(1200, '.');
  const std::string first1000 = "x" + std::string(999, '.');
  struct LongCase {
    std::string line;
    std::string address;
  } longCases[] = {
      // A whole word early: cut after it.
      {"a sub(" + pad + "\n", "/^a sub(/"},
      // The name first inside a word, as a word only past the limit: the
      // pattern is the first 1000 bytes, as a cut past the limit gives.
      {"xsub" + pad + " sub(\n", "/^xsub" + std::string(996, '.') + "/"},
      // Inside a word only: the cut follows that occurrence.
      {"xsubx" + pad + "\n", "/^xsubx/"},
      // Not in the line at all, or only past the limit.
      {first1000 + pad + "\n", "/^" + first1000 + "/"},
      {first1000 + " sub(\n", "/^" + first1000 + "/"},
  };
  for (const LongCase& c : longCases) {
    std::string tags = run(c.line, [&] {
      tagNextLine("sub", 'd', "macro", [](tagEntryInfo* e) { e->truncateLine = true; });
    });
    EXPECT_EQ(tags, std::string(kPseudoTags) + "sub\tsrc.py\t" + c.address + ";\"\td\n")
        << c.line.substr(0, 12);
  }
}

TEST_F(Output, EtagsSectionsCountTheirBytes) {
  Option.etags = true;
  Option.tagFileName = std::make_unique<std::string>("TAGS");
  Option.include.fileNames = true;
  std::string tags = run("line one\n\tdef two():\n", [] {
    tagEntryInfo file;
    initTagEntry(&file, "src.py");
    file.isFileEntry = true;
    file.lineNumberEntry = true;
    file.lineNumber = 1;
    makeTagEntry(&file);
    tagNextLine("one");
    tagNextLine("two");
  });
  const std::string body = "\177src.py\0011,0\nline one\177one\0011,0\n\tdef two():\177two\0012,9\n";
  EXPECT_EQ(tags, "\f\nsrc.py," + std::to_string(body.size()) + "\n" + body);
}

// A record carries its whole line when that fits the pattern limit; from a
// longer line the part up to and including the name, or, when the name lies
// beyond the limit, the limit cut at a character boundary.
TEST_F(Output, EtagsRecordsOfLongLinesAreCut) {
  Option.etags = true;
  Option.tagFileName = std::make_unique<std::string>("TAGS");
  const std::string x999(999, 'x');
  struct Case {
    std::string line;
    const char* name;
    bool truncate;
    std::string text;  // the record's text before DEL
  } cases[] = {
      {"def f(a):\n", "f", false, "def f(a):"},
      {std::string(1000, 'a') + "\n", "a", false, std::string(1000, 'a')},
      {"var early=1;" + std::string(2000, ';') + "\n", "early", false, "var early"},
      {std::string(1200, ';') + "function late(){}\n", "late", false, std::string(1000, ';')},
      // The name runs over the limit: the limit holds.
      {std::string(995, ';') + "straddle=1;" + std::string(100, ';'), "straddle", false,
       std::string(995, ';') + "strad"},
      // The cut backs off to the start of a two-byte character.
      {x999 + "\xc3\xa9" + std::string(50, 'y') + " far\n", "far", false, x999},
      {"#define M " + std::string(2000, '1') + "\n", "M", true, "#define M "},
      // A truncated line whose name is not in it keeps no line feed.
      {"#define other 1\n", "absent", true, "#define other 1"},
  };
  for (const Case& c : cases) {
    std::string tags = run(c.line, [&] {
      tagNextLine(c.name, 'f', "function",
                  [&](tagEntryInfo* e) { e->truncateLine = c.truncate; });
    });
    const std::string body = c.text + "\177" + c.name + "\0011,0\n";
    EXPECT_EQ(tags, "\f\nsrc.py," + std::to_string(body.size()) + "\n" + body) << c.line.substr(0, 40);
  }
}

TEST_F(Output, CrossReferenceLines) {
  Option.xref = true;
  testing::internal::CaptureStdout();
  run("  int   x =\t1;\n", [] { tagNextLine("x", 'v', "variable"); });
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "x                variable      1 src.py           int x = 1;\n");
  Option.tagFileFormat = 1;
  testing::internal::CaptureStdout();
  run("a_rather_long_name_here(void)\n", [] { tagNextLine("a_rather_long_name_here"); });
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "a_rather_long_name_here    1 src.py           a_rather_long_name_here(void)\n");
}

TEST_F(Output, SortingMergesOnlyIdenticalLines) {
  auto emit = [] {
    tagNextLine("foo");
    tagNextLine("Foo");
    tagNextLine("bar");
    tagNextLine("Bar");
  };
  const std::string source = "x\nx\nx\nx\n";
  std::string sorted = run(source, emit);
  EXPECT_EQ(sorted.substr(sorted.find("\nBar") + 1),
            "Bar\tsrc.py\t/^x$/;\"\tf\nFoo\tsrc.py\t/^x$/;\"\tf\n"
            "bar\tsrc.py\t/^x$/;\"\tf\nfoo\tsrc.py\t/^x$/;\"\tf\n");
  // Folding case changes only the order: tags differing in case stay.
  Option.sorted = SO_FOLDSORTED;
  std::string folded = run(source, [&] {
    emit();
    fileClose();
    fileOpen("src.py", LANG_NONE);
    tagNextLine("foo");  // a byte-identical line appears once
  });
  EXPECT_NE(folded.find("!_TAG_FILE_SORTED\t2\t"), std::string::npos);
  EXPECT_EQ(folded.substr(folded.find("\nBar") + 1),
            "Bar\tsrc.py\t/^x$/;\"\tf\nbar\tsrc.py\t/^x$/;\"\tf\n"
            "Foo\tsrc.py\t/^x$/;\"\tf\nfoo\tsrc.py\t/^x$/;\"\tf\n");
  Option.sorted = SO_UNSORTED;
  std::string unsorted = run(source, emit);
  EXPECT_EQ(unsorted.substr(unsorted.find("\nfoo") + 1),
            "foo\tsrc.py\t/^x$/;\"\tf\nFoo\tsrc.py\t/^x$/;\"\tf\n"
            "bar\tsrc.py\t/^x$/;\"\tf\nBar\tsrc.py\t/^x$/;\"\tf\n");
}

TEST_F(Output, StandardOutputGetsSortedTagsWithoutPseudoTags) {
  Option.tagFileName = std::make_unique<std::string>("-");
  testing::internal::CaptureStdout();
  writeFile("src.py", "b\na\n");
  openTagFile();
  ASSERT_TRUE(fileOpen("src.py", LANG_NONE));
  tagNextLine("b");
  tagNextLine("a");
  fileClose();
  addFileTags(*Tags);
  closeTagFile();
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "a\tsrc.py\t/^a$/;\"\tf\nb\tsrc.py\t/^b$/;\"\tf\n");
}

TEST_F(Output, ExistingFilesThatAreNotTagFilesAreRefused) {
  struct Case {
    const char* content;
    bool accepted;
  } cases[] = {
      {"", true},
      {"!_TAG_FILE_FORMAT\t2\t/x/\n", true},
      {"main\tmain.c\t12;\"\tf\n", true},
      {"\f\nsrc.c,10\n", true},
      {"int x;\t/* comment */\tmore\n", false},
      {"#define X\tY\tZ\n", false},
      {"a\t\tb\t/x/\n", false},
      {"name\tfile;\t/x/\n", false},
      {"plain text\n", false},
  };
  for (const Case& c : cases) {
    writeFile("tags", c.content);
    if (c.accepted) {
      openTagFile();
      closeTagFile();
      EXPECT_EQ(readFile("tags"), kPseudoTags) << c.content;
    } else {
      EXPECT_EXIT(openTagFile(), testing::ExitedWithCode(1), "doesn't look like a tag file")
          << c.content;
      EXPECT_EQ(readFile("tags"), c.content);
    }
  }
}

TEST_F(Output, AppendingUpdatesTheSortedFlagInPlace) {
  const std::string old =
      "!_TAG_FILE_FORMAT\t2\t/x/\n!_TAG_FILE_SORTED\t0\t/0=unsorted, 1=sorted, 2=foldcase/\n"
      "zed\told.py\t/^zed$/;\"\tf\n";
  writeFile("tags", old);
  Option.append = true;
  std::string tags = run("abc\n", [] { tagNextLine("abc"); });
  EXPECT_EQ(TagFile.numTags.prev, 3u);
  EXPECT_EQ(tags,
            "!_TAG_FILE_FORMAT\t2\t/x/\n!_TAG_FILE_SORTED\t1\t/0=unsorted, 1=sorted, 2=foldcase/\n"
            "abc\tsrc.py\t/^abc$/;\"\tf\nzed\told.py\t/^zed$/;\"\tf\n");
}

TEST_F(Output, EmptyNamesAreDropped) {
  testing::internal::CaptureStderr();
  std::string tags = run("x\n", [] { tagNextLine(""); });
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "quidex: Warning: ignoring null tag in src.py\n");
  EXPECT_EQ(tags, kPseudoTags);
  EXPECT_EQ(TagFile.numTags.added, 6u);
}

TEST_F(Output, AWriteErrorIsFatal) {
  Option.tagFileName = std::make_unique<std::string>("/dev/full");
  EXPECT_EXIT(
      {
        openTagFile();
        closeTagFile();
        exit(0);
      },
      testing::ExitedWithCode(1), "cannot write tag file : No space left on device");
}

TEST_F(Output, LongLinesGiveShortenedPatterns) {
  const std::string exact(1000, 'x');
  EXPECT_EQ(run(exact + "\n", [] { tagNextLine("t"); }),
            std::string(kPseudoTags) + "t\tsrc.py\t/^" + exact + "$/;\"\tf\n");
  EXPECT_EQ(run(exact + "yz\n", [] { tagNextLine("t"); }),
            std::string(kPseudoTags) + "t\tsrc.py\t/^" + exact + "/;\"\tf\n");
  // A '$' just before the cut is no anchor.
  EXPECT_EQ(run(std::string(999, 'x') + "$yz\n", [] { tagNextLine("t"); }),
            std::string(kPseudoTags) + "t\tsrc.py\t/^" + std::string(999, 'x') + "\\$/;\"\tf\n");
  // A cut never splits a UTF-8 sequence.
  const std::string accented = std::string(999, 'x') + "\xc3\xa9z\n";
  EXPECT_EQ(run(accented, [] { tagNextLine("t"); }),
            std::string(kPseudoTags) + "t\tsrc.py\t/^" + std::string(999, 'x') + "/;\"\tf\n");
}
