// Hostile input for the Rust parser: nesting far deeper than any real
// program, literals, comments and generic lists that never end, and huge
// lines must end the parse quietly in linear time, keeping the tags found
// before them (and after them, where the parser can find its way back).
#include <gtest/gtest.h>

#include <chrono>
#include <set>
#include <string>

#include "main/options.h"
#include "parse/parse.h"
#include "support/scratch.h"
#include "support/tagnames.h"

namespace {

class RustFile : public ::testing::Test {
 protected:
  void SetUp() override {
    Option = optionValues();
    initializeParsing();
    initOptions();
  }
  void TearDown() override { Option = optionValues(); }
  ScratchDirectory dir_;
};

// times copies of unit.
std::string repeated(const std::string& unit, size_t times) {
  std::string s;
  s.reserve(unit.size() * times);
  for (size_t i = 0; i < times; ++i) s += unit;
  return s;
}

}  // namespace

TEST_F(RustFile, HostileInputEndsQuietlyInLinearTime) {
  const size_t n = 200000;
  const std::string head = "fn before() {}\n";
  const struct {
    const char* what;
    std::string text;
    bool lastFound;  // the parser finds its way back to `fn last`
  } cases[] = {
      {"inline modules nested", head + repeated("mod m {\n", n) + repeated("}\n", n) + "fn last() {}\n", true},
      {"impl blocks nested", head + repeated("impl T {\n", n) + repeated("}\n", n) + "fn last() {}\n", true},
      {"blocks nested in a body", head + "fn f() {" + repeated("{", n) + repeated("}", n) + "}\nfn last() {}\n",
       true},
      {"nested block comments left open", head + repeated("/* fn x() {} ", n) + repeated("*/", n - 1) +
                                              "\nfn x() {}\n",
       false},
      {"a raw string left open", head + "const S: &str = r###\"" + repeated("\"## fn x() {}\n", n), false},
      {"a generic list left open", head + "struct S<" + repeated("T: Into<", n) + "\nfn last() {}\n", false},
      {"a where clause that never ends", head + "fn g() where " + repeated("T: A<B>, ", n), false},
      {"one huge line", head + "const S: &str = \"" + std::string(8 * n, 'x') + "\";\nfn last() {}\n", true},
      {"stray closing brackets", head + repeated(")]}", n) + "\nfn last() {}\n", true},
      {"lifetimes and quotes", head + repeated("'a '\\' ", n) + "\nfn last() {}\n", true},
  };
  for (const auto& c : cases) {
    const auto start = std::chrono::steady_clock::now();
    const std::set<std::string> names = tagNames("Rust", "hostile.rs", c.text);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_EQ(names.count("before"), 1u) << c.what;
    EXPECT_EQ(names.count("last"), c.lastFound ? 1u : 0u) << c.what;
    EXPECT_EQ(names.count("x"), 0u) << c.what;
    EXPECT_LT(seconds, 3.0) << c.what;
  }
}
