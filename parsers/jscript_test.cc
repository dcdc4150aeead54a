// The JavaScript and TypeScript parser: statement shapes whose tags depend
// on how statements end and nest, and hostile input, which must end the
// file's parse quietly, in linear time, keeping the tags found before it.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <set>
#include <string>

#include "main/options.h"
#include "output/entry.h"
#include "parse/parse.h"
#include "support/fresh_options.h"
#include "support/scratch.h"
#include "support/tagnames.h"

namespace {

// A fresh setting for each test.
class JsParser : public ParserTest {};

// count copies of s.
std::string times(const std::string& s, size_t count) {
  std::string out;
  out.reserve(s.size() * count);
  for (size_t i = 0; i < count; ++i) out += s;
  return out;
}

}  // namespace

TEST_F(JsParser, StatementShapes) {
  using names = std::set<std::string>;
  const struct {
    const char* language;
    const char* fileName;
    std::string text;
    names expected;
  } table[] = {
      // A line break ends a statement where the next line cannot continue it.
      {"JavaScript", "a.js", "module.exports = View\nfunction parseArgs (args) {}\n", {"parseArgs"}},
      {"JavaScript", "b.js", "x = a\n(function () { function inner() {} })()\n", {"inner"}},
      {"JavaScript", "c.js", "let f = () => {}\nconst g = 1\n", {"f", "g"}},
      // A line break does not end a statement that goes on.
      {"JavaScript", "d.js", "var v = a\n  + function named() {}\nfunction after() {}\n", {"v", "after"}},
      // Functions nested in functions take them as scope; a member
      // assignment names its own object.
      {"JavaScript", "e.js", "function outer() { function inner() { a.b = function () {} } }\n",
       {"outer", "outer.inner", "a.b"}},
      // `this.x = function` belongs to the constructor function, also from
      // inside a block; a method's `this` is its class.
      {"JavaScript", "f.js", "function F() { if (x) { this.m = function () {} } }\n", {"F", "F.m"}},
      {"JavaScript", "g.js", "class C { constructor() { this.h = () => {} } }\n",
       {"C", "C.constructor", "C.h"}},
      // Bundled modules each in a function of their own keep their names.
      {"JavaScript", "i.js", "var a = (function () { var X = class {}; return X })()\n", {"a", "X"}},
      // Locals are not variables; a function bound to a local is a function.
      {"JavaScript", "j.js", "function f() { var n = 1; const g = () => n }\n", {"f", "f.g"}},
      // Destructuring binds no tag; its value is still read.
      {"JavaScript", "k.js", "const { a, b = () => 1 } = require('x'), c = 2\n", {"c"}},
      // Assignments inside expressions, as minifiers write them.
      {"JavaScript", "l.js", "exports.a = f, exports.b = function () {}, x = class {};\n",
       {"exports.b", "x"}},
      // A parenthesised function is a function; one called in the parentheses is not.
      {"JavaScript", "t.js", "var f = (function () {});\nvar g = (function () {})();\nexports.h = (function (x) { return x });\n",
       {"f", "g", "exports.h"}},
      // A parameter's default is no assignment; type arguments hold commas.
      {"TypeScript", "v.ts", "function f(a, mapper = (x) => x) {}\nconst m = new Map<K, V[]>(), n = g<A, B>(1)\nlet b = c < d, e = 1\n",
       {"f", "m", "n", "b", "e"}},
      // A member of a computed object is named alone.
      {"TypeScript", "u.ts", "(ctx as Ctx).addIssue = (issue) => {}\nlist[0].run = function () {}\n", {"addIssue", "run"}},
      // A quoted name with a tab or a line break in it gives no tag.
      {"TypeScript", "w.ts", "var o = { 'a\tb': () => 1, 'c\\\nd': () => 2, 'e f': () => 3 }\nenum E { 'x\ty' }\n",
       {"o", "o.e f", "E"}},
      // A long look-ahead for the arrow after a parameter list.
      {"JavaScript", "s.js", "x.y = (" + times("a, ", 300) + "z) => 1\n", {"x.y"}},
      // Object literal keys: methods, accessors, function values, nested objects.
      {"JavaScript", "m.js", "var o = { a() {}, get b() {}, 'c-d': () => 1, e: { f: function () {} }, g: 1, [h]() {} }\n",
       {"o", "o.a", "o.b", "o.c-d", "o.e.f"}},
      // TypeScript: generic arrows, overloads, type members across lines.
      {"TypeScript", "n.ts", "const id = <T>(x: T): T => x\nlet n: Map<string, number> = new Map(), m = 1\n",
       {"id", "n", "m"}},
      {"TypeScript", "o.ts", "interface I {\n  a: string\n  b(): void\n}\ntype T = A extends B ? C : D\nenum E { X }\n",
       {"I", "I.a", "I.b", "T", "E", "E.X"}},
      {"TypeScript", "p.ts", "function f(): { a: number } { return { a: 1 } }\nfunction g(): void {}\n", {"f", "g"}},
      {"TypeScript", "q.ts", "declare module \"m\" { export class K { p: number } }\nnamespace A.B { }\n",
       {"m", "m.K", "m.K.p", "A", "A.B"}},
      {"TypeScript", "r.tsx", "export const View = () => <div>{x as any}</div>\nfunction after() {}\n",
       {"View", "after"}},
  };
  for (const auto& c : table) EXPECT_EQ(tagNames(c.language, c.fileName, c.text), c.expected) << c.text;
}

TEST_F(JsParser, HostileInputEndsQuietly) {
  const size_t n = 100000;
  const std::string first = "function first() {}\n";
  const struct {
    const char* language;
    const char* fileName;
    std::string text;
    bool lastFound;  // the tag after the hostile part is found too
  } table[] = {
      // Nesting far deeper than the parser recurses ends the file's parse.
      {"JavaScript", "a.js", first + "x = `" + times("${`", n) + "\nfunction last() {}\n", false},
      {"JavaScript", "b.js", first + times("(", n) + "\nfunction last() {}\n", false},
      {"JavaScript", "c.js", first + times("{", n) + "\nfunction last() {}\n", false},
      {"JavaScript", "d.js", first + times("function f() {", n) + "\n", false},
      {"JavaScript", "e.js", first + times("x = [", n) + "\n", false},
      {"JavaScript", "f.jsx", first + times("<a>{", n) + "\n", false},
      {"TypeScript", "g.ts", first + "let x: " + times("Array<", n) + "\n", false},
      {"TypeScript", "h.ts", first + "type T = " + times("{ a: ", n) + "\n", false},
      // A minified line of 2 MB, read once (the sanitizer build reads it too).
      {"JavaScript", "i.js", first + times("a.b=function(){return x/2},c=`${d}`,", 60000) + "0\nfunction last() {}\n",
       true},
      // Many statements that each look ahead.
      {"JavaScript", "j.js", first + times("x.y.z\n", n) + "function last() {}\n", true},
      {"JavaScript", "k.js", first + times("class A { m() {} }\n", n / 4) + "function last() {}\n", true},
      {"TypeScript", "l.ts", first + times("a < b; c > d;\n", n) + "function last() {}\n", true},
  };
  for (const auto& c : table) {
    const auto start = std::chrono::steady_clock::now();
    const auto names = tagNames(c.language, c.fileName, c.text);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_EQ(names.count("first"), 1u) << c.fileName;
    EXPECT_EQ(names.count("last"), c.lastFound ? 1u : 0u) << c.fileName;
    EXPECT_LT(seconds, 20.0) << c.fileName;  // a bound for hangs, well above the time a sanitizer build takes
  }
}

TEST_F(JsParser, DeclarationRepeatedInOneBodyIsTaggedOnce) {
  // Once for the file's two, once more for the one in a body of its own.
  tagNames("JavaScript", "a.js", "");
  const auto names = parsedTagNames("a.js", "function d() {}\nfunction d() {}\n(function () { function d() {} })()\n");
  EXPECT_EQ(std::count(names.begin(), names.end(), "d"), 2);
}
