// The Ruby parser: methods behind modifiers, endless methods, variable
// receivers, the data section, and text in literals that looks like code.
#include <gtest/gtest.h>

#include "support/taglines.h"

namespace {

const tagCase Cases[] = {
    {"an endless method opens no scope",
     "class Geometry\n  def area = w * h\n  def at(i) = list[i]\n  def distance(a)\n  end\nend\n"
     "class Shape\n  def x\n  end\nend\n",
     {"Geometry c 1", "area f 2 class:Geometry", "at f 3 class:Geometry",
      "distance f 4 class:Geometry", "Shape c 7", "x f 8 class:Shape"}},
    {"a setter and an operator are no endless methods",
     "class K\n  def name=(v)\n  end\n  def ==(o)\n  end\n  def after\n  end\nend\n",
     {"K c 1", "name= f 2 class:K", "== f 4 class:K", "after f 6 class:K"}},
    {"methods written after a modifier",
     "class K\n  private def a\n  end\n  protected def b; end\n  private_class_method def self.c\n  end\n"
     "  ruby2_keywords def d(*x)\n  end\n  def e\n  end\nend\n",
     {"K c 1", "a f 2 class:K", "b f 4 class:K", "c F 5 class:K", "d f 7 class:K", "e f 9 class:K"}},
    {"a variable as receiver makes a singleton method",
     "class K\n  def @conf.inspect\n  end\n  def $out.write(x)\n  end\n  def after\n  end\nend\n",
     {"K c 1", "inspect F 2 class:K", "write F 4 class:K", "after f 6 class:K"}},
    {"nothing after __END__ is code", "def a\nend\n__END__\ndef b\nend\n", {"a f 1"}},
    {"words in a %-literal over several lines are text",
     "class K\n  WORDS = %w[\n    def fake\n    class Fake\n    if\n  ]\n  def real\n  end\nend\n",
     {"K c 1", "real f 7 class:K"}},
    {"a '%' in a regular expression opens no literal",
     "class K\n  def a\n    x if /(%*)%I/ =~ f\n  end\n  def b\n  end\nend\n",
     {"K c 1", "a f 2 class:K", "b f 5 class:K"}},
    {"a modulo is no literal", "class K\n  def a\n    x = y %(z)\n  end\n  def b\n  end\nend\n",
     {"K c 1", "a f 2 class:K", "b f 5 class:K"}},
    {"a call continued from the line before opens no loop",
     "class K\n  def a\n    specs.\n      for(x).\n      none?\n  end\n  def b\n  end\nend\n",
     {"K c 1", "a f 2 class:K", "b f 7 class:K"}},
    {"an if after an operator is a block closed by its end",
     "class K\n  def a\n    m << if x\n      1\n    else\n      2\n    end\n  end\n  def b\n  end\nend\n",
     {"K c 1", "a f 2 class:K", "b f 9 class:K"}},
    {"an if right after a parenthesis is a block",
     "class K\n  def a\n    (if x\n       1\n     end) or y\n  end\n  def b\n  end\nend\n",
     {"K c 1", "a f 2 class:K", "b f 7 class:K"}},
    {"begin followed by a semicolon opens a block",
     "class K\n  def a\n    r = begin; f; end\n  end\n  def b\n  end\nend\n",
     {"K c 1", "a f 2 class:K", "b f 5 class:K"}},
    {"a singleton class inside an expression is closed by its own end",
     "module M\n  mc = (class << self; self; end)\n  def self.a\n  end\nend\n",
     {"M m 1", "a F 3 class:M"}},
    {"a method named after a keyword closes nothing",
     "class K\n  def a\n    x.end\n    y.class\n  end\n  def b\n  end\nend\n",
     {"K c 1", "a f 2 class:K", "b f 6 class:K"}},
};

}  // namespace

TEST_F(ParserTest, RubyDefinitions) {
  // EXPECT_EQ lets the loop go on after a failing row, and c.what names that row. The whole result
  // is compared, so a surplus tag such as fake fails just as a lost one does.
  for (const tagCase& c : Cases) EXPECT_EQ(tagLines("Ruby", "a.rb", c.text), c.expected) << c.what;
}

TEST_F(ParserTest, RubyHostileInputTakesLinearTime) {
  // Large enough to expose rescanning: going back over the rest of the input at each of 100000
  // brackets would cost about 5 billion steps.
  const size_t n = 100000;
  // The %w literal needs n + 1 closing brackets, one for its own opening bracket and n for the
  // nested ones, so `def last` stands outside it. The parameter list, by contrast, stays open to
  // the end of the input.
  expectLinear("Ruby", "a.rb",
               {{"a parameter list never closed", "def f" + repeatedText("(", n) + "\nend\ndef last\nend\n"},
                {"nested brackets in a %-literal", "x = %w[" + repeatedText("[", n) + "\n" +
                                                       repeatedText("]", n + 1) + "\ndef last\nend\n"},
                {"many modifiers", repeatedText("private ", n) + "\ndef last\nend\n"}});
}
