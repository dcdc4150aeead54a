// Fortran behaviour that end-to-end cases cannot show well: nesting far
// deeper than any real program must end the parse quietly, keeping the tags
// found before it; and the progress messages about a file's source form.
#include <gtest/gtest.h>

#include <string>

#include "main/options.h"
#include "main/pipeline.h"
#include "output/entry.h"
#include "parse/parse.h"
#include "support/fresh_options.h"

namespace {

class FortranFile : public ParserTest {
 protected:
  void SetUp() override {
    ParserTest::SetUp();
    Option.language = getNamedLanguage("Fortran");
    Option.sorted = SO_UNSORTED;
    Option.tagFileName = std::make_unique<std::string>("tags");
  }

  // Parses source as the only file, named name, and returns the tag file.
  std::string tagsOf(const std::string& source, const char* name = "deep.f90") {
    writeFile(name, source);
    openTagFile();
    parseFile(name);
    closeTagFile();
    return readFile("tags");
  }
};

// repeat copies of unit.
std::string repeated(const std::string& unit, int times) {
  std::string s;
  s.reserve(unit.size() * times);
  for (int i = 0; i < times; ++i) s += unit;
  return s;
}

}  // namespace

TEST_F(FortranFile, RunawayNestingKeepsEarlierTags) {
  const int depth = 200000;
  const struct {
    const char* what;
    std::string body;
  } cases[] = {
      {"interfaces", repeated("interface\nsubroutine x\n", depth)},
      {"internal subprograms", repeated("subroutine s\ncontains\n", depth)},
      {"derived types", "module m\n" + repeated("type t\n", depth)},
      {"unions", "structure /s/\n" + repeated("union\nmap\n", depth)},
      {"structures", repeated("structure /s/\n", depth)},
      {"separate module procedures",
       "submodule (m) s\ncontains\n" + repeated("module procedure p\ncontains\n", depth)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string tags = tagsOf("subroutine first\nend\n" + c.body);
    EXPECT_NE(tags.find("\nfirst\tdeep.f90\t/^subroutine first$/;\"\ts\n"), std::string::npos);
  }
}

// Statements without nesting may still be long: one binding statement or
// one enumeration with many names, and an unclosed coarray bracket.
TEST_F(FortranFile, LongStatementsEndQuietly) {
  const struct {
    const char* what;
    std::string body;
    const char* lastTag;
  } cases[] = {
      {"enumerators without END ENUM", "module m\nenum, bind(c)\n" + repeated("enumerator :: e\n", 50000),
       "\ne\tdeep.f90\t/^enumerator :: e$/;\"\tv\tmodule:m\n"},
      {"an unclosed coarray bracket", "module m\ninteger :: a[" + repeated("*,", 50000) + "\nreal :: b\nend module\n",
       "\nb\tdeep.f90\t/^real :: b$/;\"\tv\tmodule:m\n"},
      {"bindings without END TYPE", "module m\ntype t\ncontains\n" + repeated("procedure :: q\n", 50000),
       "\nq\tdeep.f90\t/^procedure :: q$/;\"\tk\ttype:t\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string tags = tagsOf("subroutine first\nend\n" + c.body);
    EXPECT_NE(tags.find("\nfirst\tdeep.f90\t/^subroutine first$/;\"\ts\n"), std::string::npos);
    EXPECT_NE(tags.find(c.lastTag), std::string::npos);
  }
}

TEST_F(FortranFile, VerboseModeNamesTheRetryAndTheUnterminatedString) {
  Option.verbose = true;
  testing::internal::CaptureStdout();
  const std::string tags = tagsOf("      PROGRAM P\n      S = 'ABC\n      END\n", "quote.f");
  const std::string out = testing::internal::GetCapturedStdout();
  // Once in the fixed-form pass, which it ends, and once in the free-form
  // pass, which accepts the string up to the line end.
  const std::string unterminated = "quote.f: unterminated character string at line 2\n";
  const std::string retry = "quote.f: not fixed source form; retry as free source form\n";
  const size_t first = out.find(unterminated);
  ASSERT_NE(first, std::string::npos) << out;
  const size_t second = out.find(retry, first);
  ASSERT_NE(second, std::string::npos) << out;
  EXPECT_NE(out.find(unterminated, second), std::string::npos) << out;
  EXPECT_NE(tags.find("\nP\tquote.f\t/^      PROGRAM P$/;\"\tp\n"), std::string::npos);
}
