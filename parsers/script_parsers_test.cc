// Hostile input for the Perl, Make, shell, Vim script, Tcl, SystemVerilog and
// SQL parsers: inputs on
// which a careless scan would search the rest of the file again and again,
// or recurse once per line, must be read in linear time and keep the tags
// after them.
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

// count copies of line, each with its number appended where it holds '#'.
std::string repeated(const std::string& line, size_t count) {
  std::string text;
  const size_t mark = line.find('#');
  for (size_t i = 0; i < count; ++i) {
    if (mark == std::string::npos) {
      text += line;
    } else {
      text += line.substr(0, mark) + std::to_string(i) + line.substr(mark + 1);
    }
  }
  return text;
}

// A fresh setting for each test.
class ScriptParsers : public ParserTest {};

}  // namespace

TEST_F(ScriptParsers, PathologicalInputTakesLinearTime) {
  const size_t n = 100000;
  const struct {
    const char* language;
    const char* fileName;
    std::string text;
  } table[] = {
      // Here-documents whose terminators never come: each would search the
      // rest of the file.
      {"Perl", "a.pl", repeated("print <<END#;\n", n) + "sub last {}\n"},
      {"Perl", "b.pl", repeated("print <<\"END\", <<'END', <<~END;\n", n) + "sub last {}\n"},
      // One here-document whose body is nearly the whole file.
      {"Perl", "c.pl", "print <<END;\n" + repeated("Usage: text\n", n) + "END\nsub last {}\n"},
      // A prototype left open runs to the end of the file, line by line.
      {"Perl", "d.pl", "sub last (\n" + repeated("((((\n", n)},
      // Groups opened and never closed, and continuation lines.
      {"Make", "a.mk", std::string(4 * n, '(') + "\n" + std::string(4 * n, '{') + "\nlast = 1\n"},
      {"Make", "b.mk", "x = 1 \\\n" + repeated("\\\n", n) + "\nlast = 1\n"},
      {"Make", "c.mk", "t:\n" + repeated("\tcommand\n", n) + "last = 1\n"},
      {"Sh", "a.sh", repeated("function \n", n) + "last() {\n"},
      // Command definitions without a name, each looking at the next line.
      {"Vim", "a.vim", repeated("command -bar\n", n) + "let last = 1\n"},
      {"Vim", "b.vim", "command -bar\n" + repeated("\\ -nargs=1\n", n) + "\\ last\n"},
      {"Vim", "c.vim", "function F()\n" + repeated("for x in y\nendfor\n", n) + "endf\nlet last = 1\n"},
      // Vim9 functions nested deeply inside one another, closed again.
      {"Vim", "d.vim", "vim9script\n" + repeated("def F()\n", n) + repeated("enddef\n", n) +
                           "var last = 1\n"},
      // Bodies nested far deeper than scopes are kept, each named after the
      // one around it (a quarter as many: each line is a tag).
      {"Tcl", "a.tcl", repeated("namespace eval ns# {\n", n / 4) + repeated("}\n", n / 4) +
                           "proc last {} {}\n"},
      {"Tcl", "b.tcl", repeated("oo::class create C# {\n", n / 4) + "method last {} {}\n"},
      {"SystemVerilog", "a.sv", repeated("class c#;\n", n / 4) + "task last; endtask\n"},
      {"SystemVerilog", "b.sv", repeated("interface i# (input a#);\n", n / 4) + "wire last;\n"},
      // Enumerations and typedefs that are never closed.
      {"SystemVerilog", "c.sv", "wire last;\ntypedef enum {" + repeated("A#, ", n / 4)},
      {"SystemVerilog", "d.sv", "wire last;\ntypedef struct {" + repeated("int a#;\n", n)},
      // CREATE statements that qualify nothing, one after another.
      {"SQL", "a.sql", repeated("create or replace or replace\n", n) + "create table last (x int);\n"},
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
