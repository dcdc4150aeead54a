// Hostile input for the Go parser: nesting far deeper than any real
// program, literals and groups that never end, and huge lines must end the
// parse quietly in linear time, keeping the tags found before them (and
// after them, where the input lets the parser find its way back).
#include <gtest/gtest.h>

#include <chrono>
#include <set>
#include <string>

#include "main/options.h"
#include "parse/parse.h"
#include "support/scratch.h"
#include "support/tagnames.h"

namespace {

class GoFile : public ::testing::Test {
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

TEST_F(GoFile, HostileInputEndsQuietlyInLinearTime) {
  const size_t n = 200000;
  const std::string head = "package p\nfunc Before() {}\n";
  const struct {
    const char* what;
    std::string text;
    bool lastFound;  // the parser finds its way back to `func Last`
  } cases[] = {
      {"blocks nested in a body", head + "func f() {" + repeated("{", n) + repeated("}", n) + "}\nfunc Last() {}\n",
       true},
      {"anonymous structs nested in fields", head + "type T struct {" + repeated("a struct {", n) +
                                                 repeated("}\n", n) + "}\nfunc Last() {}\n",
       true},
      {"a type parameter list left open", head + "type T[" + repeated("K any, ", n) + "\nfunc Last() {}\n", false},
      {"receivers left open", head + repeated("func (r *T[", n) + "\nfunc Last() {}\n", false},
      {"a raw string left open", head + "var s = `" + repeated("func X() {}\n", n), false},
      {"a block comment left open", head + "/*" + repeated("func X() {}\n", n), false},
      {"one huge line", head + "var s = \"" + std::string(8 * n, 'x') + "\"\nfunc Last() {}\n", true},
      {"stray closing brackets", head + repeated(")]}", n) + "\nfunc Last() {}\n", true},
      {"declaration groups left open", head + repeated("const (\nvar (\ntype (\n", n) + "func Last() {}\n", false},
  };
  for (const auto& c : cases) {
    const auto start = std::chrono::steady_clock::now();
    const std::set<std::string> names = tagNames("Go", "hostile.go", c.text);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_EQ(names.count("Before"), 1u) << c.what;
    EXPECT_EQ(names.count("Last"), c.lastFound ? 1u : 0u) << c.what;
    EXPECT_EQ(names.count("X"), 0u) << c.what;
    EXPECT_LT(seconds, 3.0) << c.what;
  }
}
