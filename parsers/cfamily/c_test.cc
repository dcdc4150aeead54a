#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "main/options.h"
#include "output/entry.h"
#include "parse/parse.h"
#include "support/scratch.h"
#include "support/tagnames.h"
#include "util/keyword.h"

namespace {

class CFamily : public ::testing::Test {
 protected:
  void SetUp() override {
    Option = optionValues();
    initializeParsing();
    initOptions();
    Option.sorted = SO_UNSORTED;
    Option.tagFileName = std::make_unique<std::string>("tags");
  }
  void TearDown() override { Option = optionValues(); }

  // The names of the tags written for one file, in the order written.
  std::vector<std::string> tagNames(const std::string& name, const std::string& text) {
    return parsedTagNames(name, text);
  }


  ScratchDirectory dir_;
};

std::string repeat(const std::string& s, int n) {
  std::string out;
  out.reserve(s.size() * n);
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

}  // namespace

// Deeply nested blocks are skipped by brace matching instead of recursing,
// so the stack never runs out; tags on both sides of the nest survive.
TEST_F(CFamily, DeepNestingEndsWithoutRecursion) {
  const int depth = 100000;
  std::vector<std::string> names =
      tagNames("deep.c", "int before;\n" + repeat("struct s {\n", depth) + repeat("};\n", depth) + "int after;\n");
  ASSERT_GE(names.size(), 3u);
  EXPECT_EQ(names.front(), "before");
  EXPECT_EQ(names.back(), "after");
  EXPECT_LT(names.size(), 1000u);

  names = tagNames("open.cpp", "int before;\n" + repeat("namespace n { class c {\n", depth));
  ASSERT_FALSE(names.empty());
  EXPECT_EQ(names.front(), "before");

  names = tagNames("parens.c", "int before;\nint f" + repeat("(", depth) + "\nint after;\n");
  ASSERT_FALSE(names.empty());
  EXPECT_EQ(names.front(), "before");
}

// Inputs that end inside something, or hold bytes of any value, end the
// parse quietly and keep the tags found before.
TEST_F(CFamily, BadInputKeepsEarlierTags) {
  const char* endings[] = {
      "\"unterminated", "'", "/* unterminated", "{", "(", "[", "<", "= {", "#if 0\n", "struct {",
      "int f(a, b) int a;", "class A : B", "operator", "extern \"C\" {", "template <",
  };
  // A file of each language and a declaration that is tagged in it.
  const struct {
    const char* file;
    const char* first;
  } languages[] = {
      {"x.c", "int first;\n"},        {"x.cpp", "int first;\n"},
      {"x.cs", "class first {}\n"},   {"x.d", "int first;\n"},
      {"x.java", "class first {}\n"}, {"x.vr", "integer first;\n"},
  };
  for (const auto& language : languages) {
    for (const char* ending : endings) {
      std::vector<std::string> names = tagNames(language.file, std::string(language.first) + ending);
      ASSERT_FALSE(names.empty()) << language.file << ": " << ending;
      EXPECT_EQ(names.front(), "first") << language.file << ": " << ending;
    }
  }
  std::string binary;
  for (int i = 0; i < 4096; ++i) binary.push_back(static_cast<char>((i * 131 + 7) % 256));
  for (const auto& language : languages) {
    std::vector<std::string> names = tagNames(language.file, language.first + binary);
    ASSERT_FALSE(names.empty()) << language.file;
    EXPECT_EQ(names.front(), "first") << language.file;
  }
  tagNames("long.c", "int " + std::string(1 << 20, 'a') + ";\n");
}

// Which words are keywords in which of the six languages.
TEST_F(CFamily, KeywordsPerLanguage) {
  const struct {
    const char* word;
    const char* languages;  // the languages in which it is a keyword
  } cases[] = {
      {"enum", "C C++ C# D Java Vera"},  {"else", "C C++ D Java"},     {"class", "C++ C# D Java Vera"},
      {"internal", "C#"},                {"template", "C++ D"},       {"task", "Vera"},
      {"__attribute__", "C C++ C# D"},   {"foreach_reverse", "D"},    {"implements", "Java"},
      {"Class", ""},
  };
  const char* names[] = {"C", "C++", "C#", "D", "Java", "Vera"};
  for (const auto& c : cases) {
    for (const char* name : names) {
      const std::string listed = std::string(" ") + c.languages + " ";
      const bool expected = listed.find(std::string(" ") + name + " ") != std::string::npos;
      EXPECT_EQ(lookupKeyword(c.word, getNamedLanguage(name)) != -1, expected) << c.word << " in " << name;
    }
  }
}
