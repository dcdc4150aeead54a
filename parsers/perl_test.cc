// The Perl parser: constant lists, subroutines without `sub`, phase blocks,
// quoted text over several lines, and classes with methods and fields.
#include <gtest/gtest.h>

#include "support/taglines.h"

namespace {

const tagCase Cases[] = {
    {"each name of a constant list, at its own line",
     "package P;\nuse constant {\n    A => 1,\n    'B' => [1, 2],\n    C => { x => 1 },\n"
     "    D => \"a, E => 1\",\n};\nuse constant { F => 1, G => 2 };\nsub after {}\n",
     {"P p 1", "A c 3", "B c 4", "C c 5", "D c 6", "F c 8", "G c 8", "after s 9"}},
    {"AUTOLOAD and DESTROY without sub are subroutines; phase blocks are not",
     "AUTOLOAD {\n}\nDESTROY { }\nsub BEGIN { }\nsub END { }\nBEGIN { }\nsub AUTOLOAD { }\nsub real { }\n",
     {"AUTOLOAD s 1", "DESTROY s 3", "AUTOLOAD s 7", "real s 8"}},
    {"lines inside qw() and qq{} define nothing",
     "my @w = qw(\npackage Fake;\nsub fake {}\n);\nmy $t = qq{\n{ nested }\npackage Fake2;\n};\n"
     "sub after {}\n",
     {"after s 9"}},
    {"q( inside a pattern opens no quote", "if ($n =~ /^q\\[(.*?)\\]$/) {\n}\nsub after {}\n",
     {"after s 3"}},
    {"a quote with a lone delimiter left open is not carried over",
     "my $x = q/abc\nsub kept {}\n", {"kept s 2"}},
    {"a class with fields and methods",
     "use v5.38;\nclass Point 1.0 {\n    field $x :param = 0;\n    field @list;\n"
     "    method norm { }\n    method add($o) { }\n}\nclass => 1;\nmethod => 2;\n",
     {"Point k 2", "x a 3 class:Point", "list a 4 class:Point", "norm m 5 class:Point",
      "add m 6 class:Point"}},
};

}  // namespace

TEST_F(ParserTest, PerlDefinitions) {
  // The description is printed on a mismatch, and the loop still runs the remaining cases.
  for (const tagCase& c : Cases) EXPECT_EQ(tagLines("Perl", "a.pm", c.text), c.expected) << c.what;
}

TEST_F(ParserTest, PerlHostileInputTakesLinearTime) {
  const size_t n = 100000;
  // The first input nests 100000 brackets before closing them; in the second, each line closes the
  // `q{` of the line before and opens another.
  expectLinear("Perl", "a.pl",
               {{"a constant list with deep values", "use constant {\n" + repeatedText("A => [\n", n) +
                                                         repeatedText("],\n", n) + "};\nsub last {}\n"},
                {"quotes opened on every line", repeatedText("my @a = qw( x ); my $b = q{\n}; ", n) + "\nsub last {}\n"}});
}
