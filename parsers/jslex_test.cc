// The JavaScript tokenizer: where a '/' is a regular expression, how
// templates nest, what a comment hides, how markup is passed over.
#include "parsers/jslex.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The tokens of text, each written as a letter for its type and its text in
// brackets (punctuators as their text alone), separated by spaces.
std::string tokens(const std::string& text, bool jsx = false, bool typeParameters = false) {
  jsLexer lex(text.data(), text.size(), jsx, typeParameters);
  std::string out;
  for (int guard = 0; guard < 1000; ++guard) {
    const jsToken t = lex.next();
    if (t.type == JT_EOF) break;
    if (!out.empty()) out += ' ';
    static const char letters[] = "ENPSDRTHMLXo";
    if (t.type != JT_PUNCT) out += letters[t.type];
    out += '[';
    out += lex.text(t);
    out += ']';
  }
  return out;
}

TEST(JsLexer, TokensAsTheLanguageReadsThem) {
  const struct {
    const char* text;
    const char* expected;
    bool jsx;
  } table[] = {
      // A '/' after an operand divides; where an operand is expected it
      // opens a regular expression, whose '/' inside [...] is its own.
      {"a / b / c", "N[a] [/] N[b] [/] N[c]", false},
      {"x = /[/]'\"/g.test(y)", "N[x] [=] R[/[/]'\"/g] [.] N[test] [(] N[y] [)]", false},
      {"return /re/i", "N[return] R[/re/i]", false},
      {"a.return / 2", "N[a] [.] N[return] [/] D[2]", false},
      {"f(x) / 2; [1] / 2", "N[f] [(] N[x] [)] [/] D[2] [;] [[] D[1] []] [/] D[2]", false},
      {"i++ / 2", "N[i] [++] [/] D[2]", false},
      // Templates: substitutions nest, a '/' after one is template text,
      // and a '/' after the template's end divides.
      {"`a/${b}/${`c${d}`}` / 2",
       "H[`a/${] N[b] M[}/${] H[`c${] N[d] L[}`] L[}`] [/] D[2]", false},
      {"`${ {a: 1} }`", "H[`${] [{] N[a] [:] D[1] [}] L[}`]", false},
      // Comments and a hashbang line hide what they hold.
      {"#!/usr/bin/env node\nx // y\n/* z */ w", "N[x] N[w]", false},
      {"a <!-- b\nc", "N[a] N[c]", false},
      // Numbers with separators, exponents and the BigInt suffix are one token;
      // '?.' before a digit is a conditional.
      {"1_000n + 1e-5 + .5 + 0x1F", "D[1_000n] [+] D[1e-5] [+] D[.5] [+] D[0x1F]", false},
      {"a?.b ?? c ? .5 : d", "N[a] [?.] N[b] [??] N[c] [?] D[.5] [:] N[d]", false},
      {"f(...xs) => #p", "N[f] [(] [...] N[xs] [)] [=>] P[#p]", false},
      // An escaped quote stays in its string.
      {"'it\\'s' \"a\\\"b\"", "S['it\\'s'] S[\"a\\\"b\"]", false},
      // Markup is one piece up to a {hole}, whose code is read as code.
      {"x = <a href='/'>it's {y ? <b/> : z}</a>; w",
       "N[x] [=] X[<a href='/'>it's {] N[y] [?] X[<b/>] [:] N[z] X[}</a>] [;] N[w]", true},
      {"x = <a>{<b/>}</a>", "N[x] [=] X[<a>{] X[<b/>] X[}</a>]", true},
      {"a < b > c", "N[a] [<] N[b] [>] N[c]", true},
      {"x = <T>(y)", "N[x] [=] [<] N[T] [>] [(] N[y] [)]", false},
  };
  for (const auto& c : table) EXPECT_EQ(tokens(c.text, c.jsx), c.expected) << c.text;
}

TEST(JsLexer, TypeParametersAreNotMarkupInTsx) {
  EXPECT_EQ(tokens("f = <T,>(x) => x", true, true), "N[f] [=] [<] N[T] [,] [>] [(] N[x] [)] [=>] N[x]");
  EXPECT_EQ(tokens("f = <T extends U>(x) => x", true, true),
            "N[f] [=] [<] N[T] N[extends] N[U] [>] [(] N[x] [)] [=>] N[x]");
  EXPECT_EQ(tokens("f = <T>x</T>", true, true), "N[f] [=] X[<T>x</T>]");
}

TEST(JsLexer, TokensKnowTheirLines) {
  const std::string text = "a\n`x\ny` b\n/* c\n */ d";
  jsLexer lex(text.data(), text.size(), false);
  const unsigned long lines[] = {1, 2, 3, 5};
  for (unsigned long line : lines) {
    const jsToken t = lex.next();
    EXPECT_EQ(t.line, line) << lex.text(t);
    if (line > 1) {
      EXPECT_EQ(text[t.lineStart - 1], '\n') << lex.text(t);
    }
  }
  EXPECT_EQ(lex.next().type, JT_EOF);
}

TEST(JsLexer, UnterminatedPiecesRunToTheEnd) {
  const char* table[] = {"`abc ${", "'abc", "/* abc", "/abc", "`a${`b${`c", "<a b='", "x = <a>{"};
  for (const char* text : table) {
    const std::string s(text);
    jsLexer lex(s.data(), s.size(), true);
    int count = 0;
    while (lex.next().type != JT_EOF) ASSERT_LT(++count, 100) << text;
  }
}

}  // namespace
