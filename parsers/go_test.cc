// Hostile input for the Go parser: nesting far deeper than any real
// program, literals and groups that never end, and huge lines must end the
// parse quietly in linear time, keeping the tags found before them (and
// after them, where the input lets the parser find its way back).
#include <gtest/gtest.h>

#include "support/fresh_options.h"
#include "support/hostile_input.h"

namespace {

// A fresh setting for each test.
class GoFile : public ParserTest {};

}  // namespace

TEST_F(GoFile, HostileInputEndsQuietlyInLinearTime) {
  const size_t n = 200000;
  const std::string head = "package p\nfunc Before() {}\n";
  const hostileInput cases[] = {
      {"blocks nested in a body", head + "func f() {" + repeatedText("{", n) + repeatedText("}", n) + "}\nfunc Last() {}\n",
       true},
      {"anonymous structs nested in fields", head + "type T struct {" + repeatedText("a struct {", n) +
                                                 repeatedText("}\n", n) + "}\nfunc Last() {}\n",
       true},
      {"a type parameter list left open", head + "type T[" + repeatedText("K any, ", n) + "\nfunc Last() {}\n", false},
      {"receivers left open", head + repeatedText("func (r *T[", n) + "\nfunc Last() {}\n", false},
      {"a raw string left open", head + "var s = `" + repeatedText("func X() {}\n", n), false},
      {"a block comment left open", head + "/*" + repeatedText("func X() {}\n", n), false},
      {"one huge line", head + "var s = \"" + std::string(8 * n, 'x') + "\"\nfunc Last() {}\n", true},
      {"stray closing brackets", head + repeatedText(")]}", n) + "\nfunc Last() {}\n", true},
      {"declaration groups left open", head + repeatedText("const (\nvar (\ntype (\n", n) + "func Last() {}\n", false},
  };
  expectHostileInputEndsQuietly("Go", "hostile.go", cases, {"Before", "Last", "X"});
}
