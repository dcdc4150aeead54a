// The Erlang parser: quoted atoms, directives, and what in column 1 is a
// clause head.
#include <gtest/gtest.h>

#include "support/taglines.h"

namespace {

const tagCase Cases[] = {
    {"names written as quoted atoms", "-module(m).\n'+'(A, B) -> A.\n-record('Ext', {a}).\n",
     {"m m 1", "+ f 2 module:m", "Ext r 3"}},
    {"indented and split directives, types and callbacks",
     "  -define(X, 1).\n-define(\n   Y, 2).\n-type t() :: x.\n-opaque o() :: y.\n"
     "-callback init(A) -> ok.\n-type(old() :: z).\n",
     {"X d 1", "Y d 2", "t t 4", "o t 5", "init c 6", "old t 7"}},
    {"only an atom with an argument list that leads to a body is a clause head",
     "f(X) ->\n  X.\nend,\nTlv1 = match_tags(x),\nenc_Value/2,\nbinary_to_list(V);\n"
     "exit({error, x})\nend\ng(X)\n  when X > 0 -> ok.\nh(A,\n  B) -> ok.\n",
     {"f f 1", "g f 9", "h f 11"}},
    {"a line inside a string literal begins nothing",
     "msg() -> \"first\nline() -> inside\nend\".\nafter() -> $\", ok.\nlast() -> ok.\n",
     {"msg f 1", "after f 4", "last f 5"}},
};

}  // namespace

TEST_F(ParserTest, ErlangDefinitions) {
  // A mismatch does not stop the loop, so one run reports each failing row by its c.what.
  for (const tagCase& c : Cases) EXPECT_EQ(tagLines("Erlang", "a.erl", c.text), c.expected) << c.what;
}

TEST_F(ParserTest, ErlangHostileInputTakesLinearTime) {
  const size_t n = 100000;
  // The first input makes isClauseHead count 100001 open parentheses; in the second only "b may
  // stay open, which hides x() on the next line.
  expectLinear("Erlang", "a.erl",
               {{"an argument list never closed", "f(" + repeatedText("(", n) + "\nlast() -> ok.\n"},
                {"strings over two lines each", repeatedText("  \"a\", $\", '\"', \"b\nx() -> \".\n", n) + "last() -> ok.\n"}});
}
