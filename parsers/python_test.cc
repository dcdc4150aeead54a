// The Python parser: where continued headers are addressed, and type
// alias statements.
#include <gtest/gtest.h>

#include "support/taglines.h"

namespace {

const tagCase Cases[] = {
    {"a header continued with a backslash is addressed at its keyword's line",
     "def f(a, \\\n      b):\n    pass\n", {"f f 1"}},
    {"so is a continued class header, and its members follow it",
     "class A(B, \\\n        C):\n    def g(self): pass\n", {"A c 1", "g m 3 class:A"}},
    {"a name on the continuation line still has the keyword's line",
     "def \\\n  h():\n    pass\n", {"h f 1"}},
    {"type aliases, plain and generic", "type Point = tuple[float, float]\ntype Pair[T] = tuple[T, T]\n",
     {"Point t 1", "Pair t 2"}},
    {"a type alias in a class has the class as scope and closes nothing",
     "class C:\n    type T = int\n    def m(self): pass\n", {"C c 1", "T t 2 class:C", "m m 3 class:C"}},
    {"the word type used otherwise defines nothing",
     "type(x)\ntype = 3\ntype == 3\nprint(type)\ntype X\n", {}},
    {"a type statement inside a long string defines nothing", "x = \"\"\"\ntype Y = 1\n\"\"\"\n", {}},
};

}  // namespace

TEST_F(ParserTest, PythonDefinitions) {
  for (const tagCase& c : Cases) EXPECT_EQ(tagLines("Python", "a.py", c.text), c.expected) << c.what;
}

TEST_F(ParserTest, PythonHostileInputTakesLinearTime) {
  const size_t n = 100000;
  // The first input is one line whose 100000 brackets never close; the second joins its backslash
  // lines into a single header before scanning it.
  expectLinear("Python", "a.py",
               {{"type parameters never closed", repeatedText("type X[", n) + "\ndef last(): pass\n"},
                {"a header continued over many lines", "def \\\n" + repeatedText("  \\\n", n) + "  f(): pass\ndef last(): pass\n"}});
}
