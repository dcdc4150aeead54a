#include "parse/regex.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "main/args.h"
#include "main/options.h"
#include "output/entry.h"
#include "parse/parsers.h"
#include "parse/read.h"
#include "support/fresh_options.h"
#include "support/tagnames.h"

namespace {

class PatternLanguages : public ParserTest {
 protected:
  void SetUp() override {
    ParserTest::SetUp();
    Option.sorted = SO_UNSORTED;
    Option.tagFileName = std::make_unique<std::string>("tags");
  }
  void TearDown() override {
    freeRegexResources();
    ParserTest::TearDown();
  }
  // Defines the language Notes for files ending in .notes.
  static void defineNotes() {
    processLanguageDefineOption("langdef", "Notes");
    addLanguageExtensionMap(getNamedLanguage("notes"), "notes");
  }
  // The tag lines of one file as "name kind", in file order.
  static std::vector<std::string> tagsOf(const std::string& fileName, const std::string& text) {
    std::vector<std::string> tags;
    for (const std::string& line : parsedTagLines(fileName, text))
      tags.push_back(line.substr(0, line.find('\t')) + " " + line.substr(line.rfind('\t') + 1));
    return tags;
  }
};

// Runs option words through the option machinery.
void runOptions(const char* words) {
  cookedArgs* args = cArgNewFromString(words);
  parseOptions(args);
  cArgDelete(args);
}

// Captures what processing one --regex-notes value writes to standard error.
std::string regexWarnings(const char* value) {
  testing::internal::CaptureStderr();
  EXPECT_TRUE(processRegexOption("regex-notes", value));
  return testing::internal::GetCapturedStderr();
}

const char* const NotesText = "# Title\n## Sub/Part\nplain\n";

TEST_F(PatternLanguages, OptionValueForms) {
  const struct {
    const char* value;
    std::vector<std::string> want;  // tags of NotesText
    const char* warning;            // part of what is written to standard error, or ""
  } cases[] = {
      {"/^#+[ \\t]+(.*)/\\1/", {"Title r", "Sub/Part r"}, ""},
      {"/^#+ (.*)/\\1", {"Title r", "Sub/Part r"}, ""},  // the separator after the name left out
      {"|^#+ (.*)|\\1|h,heading|", {"Title h", "Sub/Part h"}, ""},
      {"/^## (.*)\\/(.*)/\\2/", {"Part r"}, ""},  // "\/" stands for the separator
      {"/^# (TITLE)/\\1/i", {"Title r"}, ""},
      {"/^# \\(T.*\\)/\\1/b", {"Title r"}, ""},
      {"/^# \\(T.*\\)/\\1/ib", {"Title r"}, ""},
      {"/^(p)la(in)/\\0-\\2/x/", {"plain-in x"}, ""},
      {"/^#+ (.*)/x\\1/", {"xTitle r", "xSub/Part r"}, ""},
      {"/^(pl)ain/\\\\\\1\\\\2/", {"\\pl\\2 r"}, ""},  // "\\" is one backslash, before a digit too
      {"/(la)(in)$/\\1\t\\2/", {"la r"}, ""},  // a tab ends the name
      {"/^# (.*)/\\1/q", {"Title r"}, "unknown flag 'q' in \"--regex-notes=/^# (.*)/\\1/q\" (command line) ignored"},
      {"/^(x?)plain/\\1/", {}, "ignoring null tag"},
      // Faults: reported with the option's text and source, nothing registered.
      {"", {}, "ignoring \"--regex-notes=\" (command line): no pattern given"},
      {"abc", {}, "the separator, must not be a letter"},
      {"/abc", {}, "(command line): no separator '/' after the pattern"},
      {"/a(/x/", {}, "\"--regex-notes=/a(/x/\" (command line): the pattern does not compile: missing ): a("},
      {"/a/\\1/", {}, "the name refers to group \\1, but the pattern has 0 groups"},
      {"/a/x/ab/", {}, "bad kind \"ab\": the kind letter must be a single character"},
      {"/a/x/1,x/", {}, "bad kind \"1,x\": the kind letter must be a letter"},
      {"/a/x/k,/", {}, "bad kind \"k,\": the kind name is empty"},
      {"/a/x/k,a b/", {}, "bad kind \"k,a b\": the kind name may hold only"},
      {"/a/x//", {}, "bad kind \"\": the kind is empty"},
      {"//x/", {}, "the pattern is empty"},
      {"/a//", {}, "the name is empty"},
      {"/a/b/c/d/e", {}, "too many fields"},
      {"/(a)\\1/x/", {}, "back-references such as \\1 are not supported"},
  };
  for (const auto& c : cases) {
    initializeParsing();
    defineNotes();
    const std::string err = regexWarnings(c.value);
    testing::internal::CaptureStderr();
    EXPECT_EQ(tagsOf("a.notes", NotesText), c.want) << c.value;
    const std::string parseErr = testing::internal::GetCapturedStderr();
    if (c.warning[0] == '\0')
      EXPECT_EQ(err + parseErr, "") << c.value;
    else
      EXPECT_NE((err + parseErr).find(c.warning), std::string::npos) << c.value << ": " << err << parseErr;
  }
}

TEST_F(PatternLanguages, KindsOfPatterns) {
  defineNotes();
  // One letter is one kind: the first pattern names it.
  EXPECT_EQ(regexWarnings("/^# (.*)/\\1/h,heading,headings/"), "");
  EXPECT_EQ(regexWarnings("/^## (.*)/\\1/h,other,others/"), "");
  EXPECT_EQ(regexWarnings("/^(plain)/\\1/p,para/"), "");
  EXPECT_EQ(tagsOf("a.notes", NotesText), (std::vector<std::string>{"Title h", "Sub/Part h", "plain p"}));
  testing::internal::CaptureStdout();
  printLanguageKinds(getNamedLanguage("notes"));
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "h  headings\np  para\n");

  runOptions("--notes-kinds=-h");
  EXPECT_EQ(tagsOf("a.notes", NotesText), (std::vector<std::string>{"plain p"}));
  runOptions("--notes-kinds=h");  // a value without + or - replaces the set
  EXPECT_EQ(tagsOf("a.notes", NotesText), (std::vector<std::string>{"Title h", "Sub/Part h"}));
  testing::internal::CaptureStdout();
  printLanguageKinds(getNamedLanguage("notes"));
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "h  headings\np  para [off]\n");
}

TEST_F(PatternLanguages, PatternsOfALanguageWithAParser) {
  // The parser's tags and the pattern's are both written.
  testing::internal::CaptureStderr();
  EXPECT_TRUE(processRegexOption("regex-python", "/^# (TODO[^ ]*)/\\1/T,todo/"));
  // A letter of the parser's own kinds is refused.
  EXPECT_TRUE(processRegexOption("regex-python", "/^#(.*)/\\1/f,fixme/"));
  // A pattern of C belongs to C, not to the languages that share C's kinds.
  EXPECT_TRUE(processRegexOption("regex-c", "/^\\/\\/ (NOTE.*)/\\1/w,note/"));
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("ignoring \"--regex-python=/^#(.*)/\\1/f,fixme/\" (command line): the kind letter 'f' "
                     "belongs to a kind of the Python parser"),
            std::string::npos)
      << err;
  EXPECT_EQ(tagsOf("a.py", "# TODO-later\ndef run():\n    pass\n"), (std::vector<std::string>{"TODO-later T", "run f"}));
  EXPECT_EQ(tagsOf("a.c", "// NOTE one\nint main(void) { return 0; }\n"),
            (std::vector<std::string>{"NOTE one w", "main f"}));
  // Pattern tags stand on the file's own lines, whatever line directives
  // tell the parser.
  Option.lineDirectives = true;
  writeFile("b.c", "#line 100 \"gen.y\"\nint x;\n// NOTE two\n");
  openTagFile();
  parseFile("b.c");
  closeTagFile();
  EXPECT_NE(readFile("tags").find("NOTE two\tb.c\t/^\\/\\/ NOTE two$/;\"\tw\n"), std::string::npos) << readFile("tags");
  EXPECT_NE(readFile("tags").find("x\tgen.y\t"), std::string::npos) << readFile("tags");
  Option.lineDirectives = false;
  EXPECT_EQ(tagsOf("a.cpp", "// NOTE one\nint main() { return 0; }\n"), (std::vector<std::string>{"main f"}));
  testing::internal::CaptureStdout();
  printLanguageKinds(getNamedLanguage("c++"));
  EXPECT_EQ(testing::internal::GetCapturedStdout().find("note"), std::string::npos);
}

TEST_F(PatternLanguages, MessagesNameTheOptionsSource) {
  // Option files are recognised by their identity: a file of an earlier
  // test may have had the same one.
  freeOptionResources();
  initOptions();
  writeFile("opts", "--regex-python=/x(/y/\n");
  setenv("QUIDEX", "--regex-python=/[/y/", 1);
  testing::internal::CaptureStderr();
  runOptions("--options=opts");
  readOptionConfiguration();
  runOptions("--regex-python=/a{2,1}/y/");
  const std::string err = testing::internal::GetCapturedStderr();
  unsetenv("QUIDEX");
  EXPECT_NE(err.find("ignoring \"--regex-python=/x(/y/\" (option file \"opts\"): the pattern does not compile"),
            std::string::npos)
      << err;
  EXPECT_NE(err.find("ignoring \"--regex-python=/[/y/\" (QUIDEX variable): the pattern does not compile"),
            std::string::npos)
      << err;
  EXPECT_NE(err.find("ignoring \"--regex-python=/a{2,1}/y/\" (command line): the pattern does not compile"),
            std::string::npos)
      << err;
}

// Bad input gets a quiet pass in linear time: CR-only line ends make one
// long line, NUL bytes stay inside their line, a huge line is one line.
TEST_F(PatternLanguages, BadInput) {
  defineNotes();
  EXPECT_EQ(regexWarnings("/(^|[ \\t])def[ \\t]+([a-z]+)/\\2/"), "");
  EXPECT_EQ(tagsOf("a.notes", "def one\rdef two\r"), (std::vector<std::string>{"one r"}));
  EXPECT_EQ(tagsOf("b.notes", std::string("x\0y def nul\n def two\r\n", 22)),
            (std::vector<std::string>{"nul r", "two r"}));
  const std::string huge = std::string(20'000'000, 'a') + " def last\n";
  EXPECT_EQ(tagsOf("c.notes", huge), (std::vector<std::string>{"last r"}));
}

// A language without a parser has its lines counted by the pattern walk,
// for the totals, whether or not it has patterns to look for.
TEST_F(PatternLanguages, LinesAreCountedWithoutAParser) {
  defineNotes();
  const langType notes = getNamedLanguage("notes");
  const struct {
    const char* text;
    const char* options;  // run before the file is read
    unsigned long lines;
  } cases[] = {
      {"a\nb\nc\n", "", 3},
      {"a\nb", "--regex-notes=/^(a)/\\1/", 2},
      {"a\n\n", "--notes-kinds=-r", 2},
      {"", "", 0},
  };
  for (const auto& c : cases) {
    runOptions(c.options);
    writeFile("x.notes", c.text);
    ASSERT_TRUE(fileOpen("x.notes", notes));
    findRegexTags(notes);
    EXPECT_EQ(File->lineNumber, c.lines) << c.text;
    fileClose();
  }
}

TEST_F(PatternLanguages, DefineLanguage) {
  defineNotes();
  const langType notes = getNamedLanguage("NOTES");
  ASSERT_NE(notes, LANG_NONE);
  EXPECT_EQ(notes, static_cast<langType>(languageCount()) - 1);  // after the built-in ones
  EXPECT_EQ(getFileLanguage("x.notes"), notes);
  EXPECT_EQ(tagsOf("a.notes", NotesText), std::vector<std::string>{});  // no pattern yet
  EXPECT_EXIT(processLanguageDefineOption("langdef", "notes"), testing::ExitedWithCode(1),
              "cannot define language \"notes\": a language of that name exists");
  EXPECT_EXIT(processLanguageDefineOption("langdef", "PHP"), testing::ExitedWithCode(1), "exists");
}

TEST_F(PatternLanguages, OnlyRegexOptionsAreTaken) {
  const struct {
    const char* option;
    bool taken;
  } cases[] = {
      {"regex-notes", true}, {"rege-notes", true}, {"r-notes", true},     {"-notes", true},   {"regex-", true},
      {"regexp-c", false},   {"regex", false},     {"Regex-c", false},    {"x-regex", false}, {"", false},
  };
  defineNotes();
  for (const auto& c : cases) {
    testing::internal::CaptureStderr();
    EXPECT_EQ(processRegexOption(c.option, "/x/y/"), c.taken) << c.option;
    testing::internal::GetCapturedStderr();
  }
}

}  // namespace
