#include <gtest/gtest.h>

#include <algorithm>

#include <sstream>
#include <string>
#include <vector>

#include "main/options.h"
#include "output/entry.h"
#include "parse/parse.h"
#include "support/fresh_options.h"
#include "support/scratch.h"
#include "support/tagnames.h"
#include "util/keyword.h"

namespace {

class CFamily : public ParserTest {
 protected:
  void SetUp() override {
    ParserTest::SetUp();
    Option.sorted = SO_UNSORTED;
    Option.tagFileName = std::make_unique<std::string>("tags");
  }

  // The names of the tags written for one file, in the order written.
  std::vector<std::string> tagNames(const std::string& name, const std::string& text) {
    return parsedTagNames(name, text);
  }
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

  // Templates, lambdas, requires expressions and interpolated strings
  // nested as deep as the input goes.
  const struct {
    const char* file;
    std::string text;
  } nests[] = {
      {"t.cpp", "int before;\nstd::vector" + repeat("<std::vector", depth) + "<int" + repeat(">", depth) + " v;\n"},
      {"l.cpp", "int before;\nauto f = " + repeat("[&]() { return ", depth) + "1" + repeat("; }()", depth) + ";\n"},
      {"r.cpp", "int before;\ntemplate <class T> " + repeat("requires requires (T a) { ", depth) + "\n"},
      {"r2.cpp", "int before;\ntemplate <class T> void f() requires " + repeat("(", depth) + "\n"},
      {"s.cs", "class before {}\nclass C { string s = " + repeat("$\"{", depth) + "; }\n"},
      {"n.cs", "class before {}\n" + repeat("namespace N;\n", depth)},
  };
  for (const auto& nest : nests) {
    names = tagNames(nest.file, nest.text);
    ASSERT_FALSE(names.empty()) << nest.file;
    EXPECT_EQ(names.front(), "before") << nest.file;
  }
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

// Constructs that once made the parser lose its place: each is followed by
// a declaration that must still be tagged, and names what it declares
// without tagging the words around it.
TEST_F(CFamily, ModernConstructsKeepLaterTags) {
  const struct {
    const char* file;
    const char* text;      // followed by the language's "after" declaration
    const char* expected;  // names that must be tagged, space-separated
    const char* absent;    // names that must not be tagged
  } cases[] = {
      {"a.cpp", "void f() { g(a < b, 3); }\n", "f", "b"},
      {"a.cpp", "template <class T> void f(T) requires (sizeof(T) > 1) { }\n", "f", "sizeof"},
      {"a.cpp", "template <class T> requires requires (T x) { x + 1; } void f(T) { }\n", "f", "requires x"},
      {"a.cpp", "const char* r = R\"x(a)\" } { ( b)x\";\n", "r", "b"},
      {"a.cpp", "int n = 0x1'0'0;\nint m = 1'0;\n", "n m", ""},
      {"a.cpp", "template <class T, int N> int size(T (&a)[N]) { return N; }\n", "size", "a"},
      {"a.cpp", "template <class T, class = enable_if_t<(N < 3)>> void f() { }\n", "f", ""},
      {"a.cpp", "namespace std _GLIBCXX_VISIBILITY(default) { int v; }\n", "std v", "_GLIBCXX_VISIBILITY"},
      {"a.cpp", "int f(int) _GLIBCXX_NOEXCEPT { return 0; }\n", "f", "_GLIBCXX_NOEXCEPT"},
      {"a.cpp", "auto f() -> int { return 0; }\n", "f", "int"},
      {"a.cpp", "using F = void (*)(int);\n", "F", ""},
      {"a.cpp", "static constexpr bool __value = true;\n", "__value", "bool"},
      {"a.cpp", "_GLIBCXX20_CONSTEXPR _Iter __find(_Iter a) { return a; }\n", "__find", "_Iter"},
      {"a.cpp", "decltype(auto) get() { return 0; }\n", "get", "decltype"},
      {"a.cpp", "export module m;\nimport std;\nexport { int e; }\n", "e", "m std"},
      {"a.c", "static bool debug __read_mostly;\n", "debug", "__read_mostly"},
      {"a.c", "static u64 notrace __enter(struct p *p) { return 0; }\n", "__enter", "notrace"},
      {"a.c", "u32 stamp __aligned(8);\n", "stamp", "__aligned"},
      {"a.java", "class A { String t = \"\"\"\n \" } {\n\"\"\"; }\n", "A t", ""},
      {"a.java", "class A { void m() { return switch (k) { case 1 -> 2; default -> 3; }; } }\n", "A m", ""},
      {"a.java", "record R(int x, int y) { R { } }\n", "R x y", ""},
      {"a.java", "sealed interface E permits N, M { }\n", "E", "N M"},
      {"a.java", "@interface C { int v() default 1; Class<?> k() default O.class; }\n", "C v k", "O.class"},
      {"a.java", "class A { void b(@Deprecated X sm) {} }\n", "A b", ""},
      {"a.cs", "class A { string s = $\"{(b ? \"}\" : \"{\")} {{\"; }\n", "A s", ""},
      {"a.cs", "class A { string s = \"\"\"\n \" } {\n\"\"\"; }\n", "A s", ""},
      {"a.cs", "record P(int X, int Y);\n", "P X Y", ""},
      {"a.cs", "class A { int this[int i] => i; int C => 0; }\n", "A this C", ""},
  };
  for (const auto& c : cases) {
    const std::string file = c.file;
    const bool csharp = file.size() > 3 && file.compare(file.size() - 3, 3, ".cs") == 0;
    const bool java = file.size() > 5 && file.compare(file.size() - 5, 5, ".java") == 0;
    const std::string after = java || csharp ? "class After {}\n" : "int after;\n";
    const std::vector<std::string> names = tagNames(c.file, std::string(c.text) + after);
    const auto has = [&](const std::string& n) { return std::find(names.begin(), names.end(), n) != names.end(); };
    EXPECT_TRUE(has(java || csharp ? "After" : "after")) << c.text;
    std::istringstream expected(c.expected);
    for (std::string n; expected >> n;) EXPECT_TRUE(has(n)) << n << " in " << c.text;
    std::istringstream absent(c.absent);
    for (std::string n; absent >> n;) EXPECT_FALSE(has(n)) << n << " in " << c.text;
  }
}

// Java and C# with the local kind on: calls in bodies are no methods, and
// a local after them is still found.
TEST_F(CFamily, CallsInBodiesAreNoMethods) {
  const struct {
    const char* file;
    const char* language;
    const char* text;
  } cases[] = {
      {"a.java", "Java",
       "class A { void m() { f(); a.b(c); new X(); super.x(); f(a < b);\n"
       "try { g(); } catch (E e) { h(); } int local = 1; } }\n"},
      {"a.cs", "C#", "class A { void m() { f(); Console.Write(x); int local = 1; } }\n"},
  };
  for (const auto& c : cases) {
    parserDefinition& def = *LanguageTable[getNamedLanguage(c.language)];
    kindOption* local = nullptr;
    for (unsigned i = 0; i < def.kindCount; ++i)
      if (def.kinds[i].letter == 'l') local = &def.kinds[i];
    ASSERT_NE(local, nullptr);
    local->enabled = true;
    const std::vector<std::string> names = tagNames(c.file, c.text);
    local->enabled = false;
    EXPECT_EQ(names, (std::vector<std::string>{"A", "m", "local"})) << c.text;
  }
}
