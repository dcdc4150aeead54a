// Hostile input for the Rust parser: nesting far deeper than any real
// program, literals, comments and generic lists that never end, and huge
// lines must end the parse quietly in linear time, keeping the tags found
// before them (and after them, where the parser can find its way back).
#include <gtest/gtest.h>

#include "support/fresh_options.h"
#include "support/hostile_input.h"

namespace {

// A fresh setting for each test.
class RustFile : public FreshOptionsTest {};

}  // namespace

TEST_F(RustFile, HostileInputEndsQuietlyInLinearTime) {
  const size_t n = 200000;
  const std::string head = "fn before() {}\n";
  const hostileCase cases[] = {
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
  expectHostileInputEndsQuietly("Rust", "hostile.rs", cases, {"before", "last", "x"});
}
