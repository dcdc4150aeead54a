#include "parsers/cfamily/cpreprocess.h"

#include <gtest/gtest.h>

#include <string>

#include "main/options.h"
#include "support/scratch.h"

namespace {

// How a text is read: as C# (verbatim strings), with a statement open from
// the start, on the brace-format pass, as D (nesting comments, `strings`).
struct Mode {
  bool csharp = false;
  bool statementOpen = false;
  bool braceFormat = false;
  bool d = false;
};

// Everything cppGetc hands back for text; literals show as <S> and <C>.
std::string cleaned(const std::string& text, Mode mode = {}) {
  writeFile("input", text);
  EXPECT_TRUE(fileOpen("input", LANG_NONE));
  cppInit(mode.braceFormat, mode.csharp, mode.d);
  if (mode.statementOpen) cppBeginStatement();
  std::string out;
  int c;
  while ((c = cppGetc()) != EOF) {
    if (c == CPP_STRING_SYMBOL)
      out += "<S>";
    else if (c == CPP_CHAR_SYMBOL)
      out += "<C>";
    else
      out.push_back(static_cast<char>(c));
  }
  cppTerminate();
  fileClose();
  return out;
}

class Preprocessor : public ::testing::Test {
 protected:
  void SetUp() override { Option = optionValues(); }
  void TearDown() override { Option = optionValues(); }
  ScratchDirectory dir_;
};

}  // namespace

TEST_F(Preprocessor, CommentsLiteralsAndTrigraphs) {
  struct Case {
    const char* text;
    const char* expected;
  } cases[] = {
      {"a /* x */ b\n", "a   b\n"},
      {"a /* ** **/b", "a  b"},
      {"a // note\nb", "a \n\nb"},
      {"a // one \\\ntwo\nb", "a \n\nb"},
      {"\"a \\\" b\"x", "<S>x"},
      {"'a' '\\n' '\nz", "<C> <C> <C>\nz"},
      {"4'b1010;", "4<C>;"},
      {"?\?<?\?>?\?(?\?)?\?!?\?'?\?-", "{}[]|^~"},
      {"?\?x ?y", "?\?x ?y"},
      {"x\\\ny", "x\\y"},
      {"@\"c:\\dir\\\"z", "@<S>"},
      {"unterminated \"string", "unterminated <S>"},
      {"/* unterminated", ""},
      {"x = 1; #define Y\n", "x = 1; #define Y\n"},
      // A source byte of a literal symbol's value stays a byte.
      {"caf\xc3\xa9 \xd3", "caf\xc3\xa9 \xd3"},
  };
  for (const Case& c : cases) EXPECT_EQ(cleaned(c.text), c.expected) << c.text;
}

TEST_F(Preprocessor, VerbatimStringsOnlyInCsharp) {
  Mode csharp;
  csharp.csharp = true;
  EXPECT_EQ(cleaned("@\"c:\\dir\\\"z", csharp), "<S>z");
  EXPECT_EQ(cleaned("@x", csharp), "@x");
}

TEST_F(Preprocessor, NestingCommentsAndBackquoteStringsOnlyInD) {
  Mode d;
  d.d = true;
  struct Case {
    const char* text;
    Mode mode;
    const char* expected;
  } cases[] = {
      {"a /+ x /+ y +/ z +/ b", d, "a   b"},
      {"a /+ one +/ b /+ two +/", d, "a   b  "},
      // "*/" and "//" mean nothing inside; "+/" outside one is text.
      {"/+ */ // +/x", d, " x"},
      {"a +/ b", d, "a +/ b"},
      {"a /+ never /+ closed +/", d, "a "},
      {"`x { \" y`z", d, "<S>z"},
      {"`unterminated", d, "<S>"},
      // Other languages keep reading them as before.
      {"a /+ b +/ c", {}, "a /+ b +/ c"},
      {"`x`", {}, "`x`"},
  };
  for (const Case& c : cases) EXPECT_EQ(cleaned(c.text, c.mode), c.expected) << c.text;
}

TEST_F(Preprocessor, DeepNestingCommentsCostNoStack) {
  Mode d;
  d.d = true;
  std::string text;
  for (int i = 0; i < 200000; ++i) text += "/+";
  for (int i = 0; i < 200000; ++i) text += "+/";
  EXPECT_EQ(cleaned(text + "x", d), " x");
  EXPECT_EQ(cleaned(text.substr(0, text.size() - 2) + "x", d), "");
}

TEST_F(Preprocessor, ConditionalBranches) {
  Mode open;
  open.statementOpen = true;
  Mode secondPass;
  secondPass.braceFormat = true;
  Mode openSecondPass = secondPass;
  openSecondPass.statementOpen = true;
  struct Case {
    const char* text;
    Mode mode;
    const char* expected;
  } cases[] = {
      // Directive lines are consumed up to their newline.
      {"#  include <a.h> // c\nx", {}, "\nx"},
      {"/* c */ #pragma once\nx", {}, "  \nx"},
      {"#if 0\nhidden\n#else\nshown\n#endif\n", {}, "\nshown\n\n"},
      {"#if 0x1\nhidden\n#endif\nx", {}, "\nx"},
      {"#if (0)\nread\n#endif\n", {}, "\nread\n\n"},
      // Between statements every branch is read; inside one, only the first.
      {"#ifdef A\nx\n#else\ny\n#endif\n", {}, "\nx\n\ny\n\n"},
      {"#ifdef A\nx\n#elif B\ny\n#endif\n", open, "\nx\n\n"},
      {"#if 0\nx\n#else\ny\n#endif\n", open, "\ny\n\n"},
      // The second pass reads every branch.
      {"#if 0\nx\n#endif\n", secondPass, "\nx\n\n"},
      {"#if 0\nx\n#else\ny\n#endif\n", openSecondPass, "\nx\n\ny\n\n"},
      // Inside an ignored branch every directive keeps it ignored.
      {"#if 0\n#include \"old.h\"\nhidden\n#error\nhidden\n#line 5\nhidden\n#endif\nshown", {}, "\nshown"},
      {"#if 0\n#if 1\nhidden\n#else\nhidden\n#endif\nhidden\n#endif\nshown", {}, "\nshown"},
      {"#if 0\n#if\n#endif\nhidden\n#endif\nshown", {}, "\nshown"},
      {"#if 0\n#\nendif_var = 1;\n#endif\nshown", {}, "\nshown"},
      // Literals and comments in ignored text start nothing.
      {"#if 0\n\"\n#endif\"\n'#endif'\n/*\n#endif\n*/\n#endif\nshown", {}, "\nshown"},
      // A stray #else works on the base, which never ignores.
      {"#else\na\n#else\nb\n", open, "\na\n\nb\n"},
      {"#endif\n#endif\na", {}, "\n\na"},
      // A continued directive goes on on its next line.
      {"#if 0 \\\n  || 1\nhidden\n#endif\nx", {}, "\nx"},
  };
  for (const Case& c : cases) EXPECT_EQ(cleaned(c.text, c.mode), c.expected) << c.text;
}

TEST_F(Preprocessor, NestingBeyondTheLimitIsNotRecorded) {
  std::string text;
  for (int i = 0; i < 25; ++i) text += "#if 1\n";
  writeFile("input", text + "x");
  ASSERT_TRUE(fileOpen("input", LANG_NONE));
  cppInit(false, false);
  EXPECT_EQ(cppGetc(), '\n');
  unsigned deepest = 0;
  while (cppGetc() != EOF) deepest = std::max(deepest, getDirectiveNestLevel());
  EXPECT_EQ(deepest, static_cast<unsigned>(MaxCppNestingLevel) - 1);
  cppTerminate();
  fileClose();
}

TEST_F(Preprocessor, PushBackHoldsTwo) {
  writeFile("input", "z");
  ASSERT_TRUE(fileOpen("input", LANG_NONE));
  cppInit(false, false);
  cppUngetc('b');
  cppUngetc('a');
  EXPECT_EQ(cppGetc(), 'a');
  EXPECT_EQ(cppGetc(), 'b');
  EXPECT_EQ(cppGetc(), 'z');
  EXPECT_EQ(cppGetc(), EOF);
  cppTerminate();
  fileClose();
}
