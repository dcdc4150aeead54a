// Hostile input for the Go parser: nesting far deeper than any real
// program, literals and groups that never end, and huge lines must end the
// parse quietly in linear time, keeping the tags found before them (and
// after them, where the input lets the parser find its way back).
#include <gtest/gtest.h>

#include "support/fresh_options.h"
#include "support/hostile_input.h"

namespace {

// A fresh setting for each test.
class GoFile : public FreshOptionsTest {};

}  // namespace

TEST_F(GoFile, HostileInputEndsQuietlyInLinearTime) {
  const size_t n = 200000;
  const std::string head = "package p\nfunc Before() {}\n";
  const hostileCase cases[] = {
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
  expectHostileInputEndsQuietly("Go", "hostile.go", cases, {"Before", "Last", "X"});
}
