/*
 * Checks the option iterator by running it to its end and comparing the items, written out as
 * strings, with a list. The sources are texts, word arrays and in-memory streams, and the cases
 * cover clusters, parameters, blank lines and NUL bytes.
 */
#include "main/args.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Every item of an iterator, options shown as "-x=param" / "--name=param".
std::vector<std::string> items(cookedArgs* args) {
  std::vector<std::string> out;
  while (!args->off()) {
    std::string s;
    if (args->isOption()) {
      s = std::string(args->isLongOption() ? "--" : "-") + args->item();
      s += "=";
      // Written differently from an empty parameter, so the tests can tell a missing required
      // value from none.
      s += args->parameter() == nullptr ? "(null)" : args->parameter();
    } else {
      s = args->item();
    }
    out.push_back(s);
    args->forth();
  }
  // Takes ownership, so a test can pass a new iterator straight in.
  delete args;
  return out;
}

std::vector<std::string> fromLines(const std::string& text) {
  // The stream reads the string's own bytes, so text must live until fclose; its length is passed
  // because it may hold NULs.
  FILE* fp = fmemopen(const_cast<char*>(text.data()), text.size(), "r");
  auto result = items(cookedArgs::newFromLineFile(fp));
  fclose(fp);
  return result;
}

}  // namespace

TEST(Args, WordsOfAText) {
  EXPECT_TRUE(items(cookedArgs::newFromString(" \t\n ")).empty());
  EXPECT_EQ(items(cookedArgs::newFromString("  -a   b ")),
            (std::vector<std::string>{"-a=", "b"}));
}

TEST(Args, ShortOptionClustersAndParameters) {
  char* argv1[] = {const_cast<char*>("-aVx"), nullptr};
  EXPECT_EQ(items(cookedArgs::newFromArgv(argv1)), (std::vector<std::string>{"-a=", "-V=", "-x="}));
  // f ends the cluster and takes "out", which leaves "file" as a plain item.
  char* argv2[] = {const_cast<char*>("-af"), const_cast<char*>("out"), const_cast<char*>("file"), nullptr};
  EXPECT_EQ(items(cookedArgs::newFromArgv(argv2)), (std::vector<std::string>{"-a=", "-f=out", "file"}));
  char* argv3[] = {const_cast<char*>("-afout"), nullptr};
  EXPECT_EQ(items(cookedArgs::newFromArgv(argv3)), (std::vector<std::string>{"-a=", "-f=out"}));
  // A word taken as a parameter is not examined for a dash, so "-x" is the value of I.
  char* argv4[] = {const_cast<char*>("-I"), const_cast<char*>("-x"), const_cast<char*>("-"), nullptr};
  EXPECT_EQ(items(cookedArgs::newFromArgv(argv4)), (std::vector<std::string>{"-I=-x", "-="}));
  // A parameter letter at the very end is still an option, without parameter.
  char* argv5[] = {const_cast<char*>("-f"), nullptr};
  EXPECT_EQ(items(cookedArgs::newFromArgv(argv5)), (std::vector<std::string>{"-f=(null)"}));
  char* argv6[] = {nullptr};
  EXPECT_TRUE(items(cookedArgs::newFromArgv(argv6)).empty());
}

TEST(Args, LongOptions) {
  // Only the first equals sign splits, and a bare "--" is a long option with an empty name.
  char* argv[] = {const_cast<char*>("--name=a=b"), const_cast<char*>("--name="),
                  const_cast<char*>("--"), const_cast<char*>("--flag"), nullptr};
  EXPECT_EQ(items(cookedArgs::newFromArgv(argv)),
            (std::vector<std::string>{"--name=a=b", "--name=", "--=", "--flag="}));
}

TEST(Args, LinesOfAStream) {
  // x ends at the carriage return; the line feed after it and the blank lines that follow yield
  // nothing, and the blanks after y are trimmed.
  EXPECT_EQ(fromLines("x\r\n\r\n\ny \t\n"), (std::vector<std::string>{"x", "y"}));
  EXPECT_EQ(fromLines("a b\nlast"), (std::vector<std::string>{"a b", "last"}));
  // Lines of only blanks and tabs are skipped like empty lines.
  EXPECT_EQ(fromLines("--a\n   \n\t\n--b\n"), (std::vector<std::string>{"--a=", "--b="}));
  // The length is given because the string would otherwise stop at its NUL.
  EXPECT_EQ(fromLines(std::string("n\0ame\n", 6)), (std::vector<std::string>{"name"}));
}
