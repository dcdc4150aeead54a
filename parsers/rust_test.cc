// Hostile input for the Rust parser: nesting far deeper than any real
// program, literals, comments and generic lists that never end, and huge
// lines must end the parse quietly in linear time, keeping the tags found
// before them (and after them, where the parser can find its way back).
#include <gtest/gtest.h>

#include "support/fresh_options.h"
#include "support/hostile_input.h"

namespace {

// A fresh setting for each test.
class RustFile : public ParserTest {};

}  // namespace

TEST_F(RustFile, HostileInputEndsQuietlyInLinearTime) {
  const size_t n = 200000;
  const std::string head = "fn before() {}\n";
  const hostileInput cases[] = {
      {"inline modules nested", head + repeatedText("mod m {\n", n) + repeatedText("}\n", n) + "fn last() {}\n", true},
      {"impl blocks nested", head + repeatedText("impl T {\n", n) + repeatedText("}\n", n) + "fn last() {}\n", true},
      {"blocks nested in a body", head + "fn f() {" + repeatedText("{", n) + repeatedText("}", n) + "}\nfn last() {}\n",
       true},
      {"nested block comments left open", head + repeatedText("/* fn x() {} ", n) + repeatedText("*/", n - 1) +
                                              "\nfn x() {}\n",
       false},
      {"a raw string left open", head + "const S: &str = r###\"" + repeatedText("\"## fn x() {}\n", n), false},
      {"a generic list left open", head + "struct S<" + repeatedText("T: Into<", n) + "\nfn last() {}\n", false},
      {"a where clause that never ends", head + "fn g() where " + repeatedText("T: A<B>, ", n), false},
      {"one huge line", head + "const S: &str = \"" + std::string(8 * n, 'x') + "\";\nfn last() {}\n", true},
      {"stray closing brackets", head + repeatedText(")]}", n) + "\nfn last() {}\n", true},
      {"lifetimes and quotes", head + repeatedText("'a '\\' ", n) + "\nfn last() {}\n", true},
  };
  expectHostileInputEndsQuietly("Rust", "hostile.rs", cases, {"before", "last", "x"});
}
