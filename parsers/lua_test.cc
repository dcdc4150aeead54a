// The Lua parser: which name an anonymous function takes, and text in
// long comments and strings.
#include <gtest/gtest.h>

#include "support/taglines.h"

namespace {

// An expected entry holds the tag's name, kind letter and line number: "last f 7" sits on the
// seventh line because lines inside long brackets still count. An empty list demands that no tag
// at all is made.
const tagCase Cases[] = {
    {"a table field", "M = { __index = function(t) end }\n", {"__index f 1"}},
    {"a field after another one", "local t = { a = 1, cb = function() end }\n", {"cb f 1"}},
    {"an assignment after a declaration", "local k; k = function() end\n", {"k f 1"}},
    {"a default value", "cb = cb or function() end\n", {"cb f 1"}},
    {"computed keys, calls and multiple assignment name nothing",
     "log[level:lower()] = function() end\nparts = vim.tbl_filter(function(x) end)\n"
     "M['a/b'] = function() end\nlocal a, b = function() end\nreturn function(a) g(b) end\n",
     {}},
    {"long comments and long strings over several lines are text",
     "--[=[\nfunction hidden()\n]=] function after() end\nx = [[\nfunction hidden2()\n]]\n"
     "function last() end\n",
     {"after f 3", "last f 7"}},
};

}  // namespace

TEST_F(ParserTest, LuaDefinitions) {
  for (const tagCase& c : Cases) EXPECT_EQ(tagLines("Lua", "a.lua", c.text), c.expected) << c.what;
}

TEST_F(ParserTest, LuaHostileInputTakesLinearTime) {
  const size_t n = 100000;
  // The '(' before each "function" ends the backward search for an assigned name at once. In the
  // second text the comment has level 2, while its lines offer only closers of levels 1, 0 and 3,
  // so it stays open until "]==]".
  expectLinear("Lua", "a.lua",
               {{"many functions passed along on one line", repeatedText("f(function() end) ", n) + "\nfunction last() end\n"},
                {"long brackets that do not match", "--[==[\n" + repeatedText("]=]]===]\n", n) + "]==]\nfunction last() end\n"}});
}
