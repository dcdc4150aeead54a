// Hostile input for the Erlang, ASP, Lisp, Scheme, SML, BETA, Tcl,
// SystemVerilog, Lua and Awk parsers: binary bytes, huge lines and deep comment nesting must be
// passed over quickly, keeping the tags before and after them.
#include <gtest/gtest.h>

#include <chrono>
#include <set>
#include <sstream>
#include <string>

#include "main/options.h"
#include "output/entry.h"
#include "parse/parse.h"
#include "support/fresh_options.h"
#include "support/scratch.h"
#include "support/tagnames.h"
#include "support/timing.h"

namespace {

// Bytes that no parser reads as text: control characters and bytes of 128
// and above, in a fixed pseudo-random order, with a line feed now and then.
std::string binaryBytes(size_t count) {
  std::string bytes;
  unsigned state = 12345;
  for (size_t i = 0; i < count; ++i) {
    state = state * 1103515245u + 12345u;
    const unsigned r = (state >> 16) & 0xff;
    if (r % 97 == 0)
      bytes += '\n';
    else if (r < 0x80)
      bytes += static_cast<char>(r % 9 == 0 ? 0 : 0x80 + r);  // NUL or high bytes
    else
      bytes += static_cast<char>(r);
  }
  return bytes;
}

// A fresh setting for each test.
class LineScanners : public ParserTest {};

// One language with a definition to put before and one to put after the
// bad input.
struct languageCase {
  const char* language;
  const char* fileName;
  const char* before;      // a definition of the name "first"
  const char* after;       // a definition of the name "last"
};

const languageCase Cases[] = {
    {"Erlang", "a.erl", "first() -> ok.\n", "last() -> ok.\n"},
    {"Asp", "a.asp", "Dim first\n", "Dim last\n"},
    {"Lisp", "a.lisp", "(defun first ())\n", "(defun last ())\n"},
    {"Scheme", "a.scm", "(define first 1)\n", "(define last 1)\n"},
    {"SML", "a.sml", "val first = 1\n", "val last = 1\n"},
    {"BETA", "a.bet", "-- first: descriptor --\n", "-- last: descriptor --\n"},
    {"Tcl", "a.tcl", "proc first {} {}\n", "proc last {} {}\n"},
    {"SystemVerilog", "a.sv", "module first; endmodule\n", "module last; endmodule\n"},
    {"Lua", "a.lua", "function first()\n", "function last()\n"},
    {"Awk", "a.awk", "function first() {\n", "function last() {\n"},
};

}  // namespace

TEST_F(LineScanners, BinaryBytesAndHugeLinesArePassedOver) {
  const std::string noise = binaryBytes(200000) + "\n" + std::string(1 << 20, 'x') + "\n";
  for (const languageCase& c : Cases) {
    const auto names = tagNames(c.language, c.fileName, c.before + noise + c.after);
    EXPECT_EQ(names.count("first"), 1u) << c.language;
    EXPECT_EQ(names.count("last"), 1u) << c.language;
  }
}

TEST_F(LineScanners, AnUnterminatedLastLineKeepsEarlierTags) {
  const struct {
    const char* language;
    const char* fileName;
    const char* text;
  } table[] = {
      {"Erlang", "b.erl", "first() -> ok.\n-define(\n-module("},
      {"Asp", "b.asp", "Dim first\nResponse.Write \"never closed"},
      {"Lisp", "b.lisp", "(defun first ())\n(defun (((("},
      {"Scheme", "b.scm", "(define first 1)\n(define (((("},
      {"SML", "b.sml", "val first = 1\n(* (* never closed\nval hidden = 2\n\"open string"},
      {"BETA", "b.bet", "-- first: descriptor --\n{ open comment\nx:< y\n'open quote"},
      {"Tcl", "b.tcl", "proc first {} {\n    puts \"unclosed {"},
      {"SystemVerilog", "b.sv", "wire first;\nclass \\escaped"},
      {"SystemVerilog", "c.sv", "wire first;\ntypedef struct { int a = \"open"},
      {"Lua", "b.lua", "function first()\nx = \"open string function y("},
      {"Awk", "b.awk", "function first() {\nfunction "},
  };
  for (const auto& c : table)
    EXPECT_EQ(tagNames(c.language, c.fileName, c.text), std::set<std::string>{"first"})
        << c.language;
}

// Inputs that a scan going back and forth over a line would take quadratic
// time on; each must finish well within a second of work.
TEST_F(LineScanners, PathologicalLinesTakeLinearTime) {
  const size_t n = 400000;
  const struct {
    const char* language;
    const char* fileName;
    std::string text;
  } table[] = {
      // Many slot openers and no closer on the line.
      {"BETA", "c.bet", std::string(n, '<') + "\n-- last: descriptor --\n"},
      // Slot openers before one closer at the very end.
      {"BETA", "d.bet", std::string(n, '<') + ">>\n-- last: descriptor --\n"},
      // Deeply nested comments, closed again.
      {"SML", "c.sml", [n] {
         std::string s;
         for (size_t i = 0; i < n / 2; ++i) s += "(*";
         for (size_t i = 0; i < n / 2; ++i) s += "*)";
         return s + "\nval last = 1\n";
       }()},
      // Type variable lists that never close.
      {"SML", "d.sml", [n] {
         std::string s;
         for (size_t i = 0; i < n / 16; ++i) s += "datatype ('a, ";
         return s + "\nval last = 1\n";
       }()},
      {"Asp", "c.asp", std::string(n, '"') + "\nDim last\n"},
      {"Lua", "c.lua", std::string(n, '=') + " function last()\n"},
  };
  for (const auto& c : table) {
    const auto start = std::chrono::steady_clock::now();
    const auto names = tagNames(c.language, c.fileName, c.text);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_EQ(names.count("last"), 1u) << c.language << " " << c.fileName;
    EXPECT_LT(seconds, linearTimeBound(2.0)) << c.language << " " << c.fileName;
  }
}
