/*
 * Tests the language registry and the per-file parse loop against real files. The registry tests
 * look languages up by name, extension and interpreter line, and change the extension maps in
 * between. The parsing tests set options, write input files, run parseFile between openTagFile and
 * closeTagFile, and then compare the tag file's text. Option, LanguageTable and TagFile are shared
 * globals, so the order of these steps matters.
 */
#include "parse/parse.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "main/options.h"
#include "main/pipeline.h"
#include "output/entry.h"
#include "parse/read.h"
#include "support/fresh_options.h"
#include "support/scratch.h"
#include "util/routines.h"

namespace {

kindOption TestKinds[] = {{true, 't', "thing", "things"}};

// A parser that makes one tag per line on its first pass and asks for a
// second, which tags only the first line.
bool twoPassParser(unsigned int pass) {
  vString name;
  while (const char* line = fileReadLine()) {
    name.copyS(line);
    makeSimpleTag(name, TestKinds, 0);
    // The test comes after the tag is made, so pass 2 yields one tag where pass 1 yields one for
    // each line.
    if (pass == 2) break;
  }
  // True only for pass 1, which ends the parsing after the second pass.
  return pass == 1;
}

// A fresh setting for each test.
class Registry : public ParserTest {};

}  // namespace

TEST_F(Registry, LanguagesByNameIgnoringCase) {
  const langType python = getNamedLanguage("PYTHON");
  ASSERT_NE(python, LANG_NONE);
  EXPECT_STREQ(getLanguageName(python), "Python");
  // The pattern-defined languages stand at their places in the registry.
  EXPECT_EQ(languageCount(), 39u);
  EXPECT_STREQ(getLanguageName(getNamedLanguage("cobol")), "Cobol");
  EXPECT_EQ(getNamedLanguage("cobol"), getNamedLanguage("C#") + 1);
  // Ids start at 0, so the last of 39 languages has id 38.
  EXPECT_EQ(getNamedLanguage("yacc"), 38);
  EXPECT_EQ(getNamedLanguage("nosuch"), LANG_NONE);
  EXPECT_STREQ(getLanguageName(LANG_NONE), "unknown");
}

TEST_F(Registry, DetectionByExtensionAndInterpreterLine) {
  const langType python = getNamedLanguage("python");
  // The cases pair up: "tool" and "plain" hold the same interpreter line, and only the execute
  // permission makes the first one Python. A version suffix as in python3.11 still selects Python,
  // but a name of digits and a dot alone selects nothing. The dot in "src.d" must not be taken for
  // the start of an extension.
  struct Case {
    const char* name;
    const char* firstLine;
    bool executable;
    langType expected;
  } cases[] = {
      {"a.b.py", "", false, python},
      {"src.d/x.PY", "", false, python},
      {"tool", "#!/usr/bin/env python\n", true, python},
      {"tool3", "#!/usr/bin/env python3\n", true, python},
      {"tool311", "#! /usr/bin/python3.11 -u\n", true, python},
      {"plain", "#!/usr/bin/env python\n", false, LANG_NONE},
      {"other", "#!/usr/local/bin/tclsh\n", true, LANG_NONE},
      {"digits", "#!/usr/bin/3.11\n", true, LANG_NONE},
      {"nothing", "", true, LANG_NONE},
  };
  ASSERT_EQ(system("mkdir src.d"), 0);
  for (const Case& c : cases) {
    writeFile(c.name, c.firstLine);
    chmod(c.name, c.executable ? 0755 : 0644);
    EXPECT_EQ(getFileLanguage(c.name), c.expected) << c.name;
    eStatFree(eStat(c.name));
  }
  // A forced language wins over detection, even for a name with an unknown extension that this
  // test never creates.
  Option.language = python;
  EXPECT_EQ(getFileLanguage("x.unknown"), python);
}

TEST_F(Registry, ExtensionMapsMoveBetweenLanguages) {
  const langType python = getNamedLanguage("python");
  addLanguageExtensionMap(python, "zz");
  EXPECT_EQ(getFileLanguage("f.zz"), python);
  // Removal ignores case, so "ZZ" takes out "zz" and the second call finds nothing left.
  EXPECT_TRUE(removeLanguageExtensionMap("ZZ"));
  EXPECT_FALSE(removeLanguageExtensionMap("zz"));
  EXPECT_EQ(getFileLanguage("f.zz"), LANG_NONE);
  clearLanguageMap(python);
  EXPECT_EQ(getFileLanguage("f.py"), LANG_NONE);
  // Restores the definition's own extensions after the clear, so "py" is known again.
  installLanguageMapDefault(python);
  EXPECT_EQ(getFileLanguage("f.py"), python);
}

TEST_F(Registry, ARewoundPassLeavesNoTraceOfTheFirst) {
  auto def = parserNew("TwoPass");
  def->kinds = TestKinds;
  def->kindCount = 1;
  def->parser2 = twoPassParser;
  // Must be read before the push_back, so that the id matches the new index.
  def->id = languageCount();
  def->enabled = true;
  LanguageTable.push_back(std::move(def));
  // "input" has no extension to detect a language by, so the test parser is forced.
  Option.language = static_cast<langType>(languageCount() - 1);
  Option.sorted = SO_UNSORTED;
  Option.include.fileNames = true;
  Option.tagFileName = std::make_unique<std::string>("tags");
  writeFile("input", "first\nsecond\nthird\n");
  openTagFile();
  // A baseline taken after opening, so that the difference counts only what parseFile adds.
  const unsigned long before = TagFile.numTags.added;
  parseFile("input");
  // Pass 1 tags three lines and pass 2 one; the three must be taken back for the total to grow by
  // just 2.
  EXPECT_EQ(TagFile.numTags.added, before + 2);  // the file tag and one tag
  closeTagFile();
  std::string tags = readFile("tags");
  // Skips the lines before the file tag and compares all the rest, so a leftover "second" or
  // "third" tag would fail.
  EXPECT_EQ(tags.substr(tags.find("\ninput") + 1),
            "input\tinput\t1;\"\tF\n"
            "first\tinput\t/^first$/;\"\tt\n");
  // The table is global, so the added language is taken off again.
  LanguageTable.pop_back();
}

// The walk saw the file, but it was gone when its turn came: a warning, no
// tags, no etags section, and the files after it are still parsed.
TEST_F(Registry, AFileThatVanishesBeforeItsOpenIsSkipped) {
  for (bool etags : {false, true}) {
    Option.etags = etags;
    Option.sorted = SO_UNSORTED;
    Option.tagFileName = std::make_unique<std::string>(etags ? "TAGS" : "tags");
    writeFile("gone.py", "def gone(): pass\n");
    writeFile("kept.py", "def kept(): pass\n");
    openTagFile();
    // Deleted only after the tag file is open, so parseFile is the first to notice.
    ASSERT_EQ(remove("gone.py"), 0);
    testing::internal::CaptureStderr();
    parseFile("gone.py");
    const std::string warning = testing::internal::GetCapturedStderr();
    EXPECT_NE(warning.find("Warning: cannot open \"gone.py\" : "), std::string::npos)
        << warning;
    parseFile("kept.py");
    closeTagFile();
    const std::string tags = readFile(*Option.tagFileName);
    EXPECT_EQ(tags.find("gone"), std::string::npos) << tags;
    EXPECT_NE(tags.find("kept"), std::string::npos) << tags;
    if (etags) {
      // The 26 counts the bytes after the header line: 16 of source text, the \177, 4 for the
      // name, the \001, 3 for "1,0" and the line feed. Comparing the whole file also shows that
      // gone.py left no empty section.
      EXPECT_EQ(tags, "\f\nkept.py,26\ndef kept(): pass\177kept\0011,0\n");
    }
  }
}
