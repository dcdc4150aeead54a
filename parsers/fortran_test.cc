// Fortran inputs too large for a fixture: nesting far deeper than any real
// program must end the parse quietly, keeping the tags found before it.
#include <gtest/gtest.h>

#include <string>

#include "main/options.h"
#include "output/entry.h"
#include "parse/parse.h"
#include "support/scratch.h"

namespace {

class FortranNesting : public ::testing::Test {
 protected:
  void SetUp() override {
    Option = optionValues();
    initializeParsing();
    initOptions();
    Option.language = getNamedLanguage("Fortran");
    Option.sorted = SO_UNSORTED;
    Option.tagFileName = std::make_unique<std::string>("tags");
  }
  void TearDown() override { Option = optionValues(); }

  // Parses source as the only file and returns the tag file.
  std::string tagsOf(const std::string& source) {
    writeFile("deep.f90", source);
    openTagFile();
    const bool resized = parseFile("deep.f90");
    closeTagFile(resized);
    return readFile("tags");
  }

  ScratchDirectory dir_;
};

// repeat copies of unit.
std::string repeated(const std::string& unit, int times) {
  std::string s;
  s.reserve(unit.size() * times);
  for (int i = 0; i < times; ++i) s += unit;
  return s;
}

}  // namespace

TEST_F(FortranNesting, RunawayNestingKeepsEarlierTags) {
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
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string tags = tagsOf("subroutine first\nend\n" + c.body);
    EXPECT_NE(tags.find("\nfirst\tdeep.f90\t/^subroutine first$/;\"\ts\n"), std::string::npos);
  }
}
