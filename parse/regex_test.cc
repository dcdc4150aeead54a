#include "parse/regex.h"

#include <gtest/gtest.h>

#include <string>

#include "parse/parsers.h"

namespace {

// The pattern-defined languages are built with their names and extensions
// but carry no kinds and no parser, so the registry never installs them.
TEST(PatternLanguages, DefinitionsAreInert) {
  const struct {
    parserDefinitionFunc definition;
    const char* name;
    const char* extensions;  // blank-separated
  } cases[] = {
      {CobolParser, "Cobol", "cbl cob CBL COB"}, {HtmlParser, "HTML", "htm html"},
      {PhpParser, "PHP", "php php3 phtml"},      {RexxParser, "REXX", "cmd rexx rx"},
      {SlangParser, "SLang", "sl"},              {YaccParser, "YACC", "y"},
  };
  for (const auto& c : cases) {
    const auto def = c.definition();
    ASSERT_TRUE(def) << c.name;
    EXPECT_EQ(def->name, c.name);
    EXPECT_TRUE(def->regex) << c.name;
    EXPECT_EQ(def->kinds, nullptr) << c.name;
    EXPECT_EQ(def->parser, nullptr) << c.name;
    EXPECT_EQ(def->parser2, nullptr) << c.name;
    EXPECT_NE(def->initialize, nullptr) << c.name;
    std::string extensions;
    for (const char* const* e = def->extensions; e != nullptr && *e != nullptr; ++e)
      extensions += (extensions.empty() ? "" : " ") + std::string(*e);
    EXPECT_EQ(extensions, c.extensions) << c.name;
    def->initialize(0);  // registers patterns with a matcher that ignores them
  }
}

TEST(PatternLanguages, OnlyRegexOptionsAreTaken) {
  const struct {
    const char* option;
    bool taken;
  } cases[] = {
      {"regex-c", true}, {"rege-c", true}, {"r-x", true},     {"-x", true},       {"regex-", true},
      {"regexp-c", false}, {"regex", false}, {"Regex-c", false}, {"x-regex", false}, {"", false},
  };
  for (const auto& c : cases) {
    testing::internal::CaptureStderr();
    EXPECT_EQ(processRegexOption(c.option, "/x/y/"), c.taken) << c.option;
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err.empty(), !c.taken) << c.option << ": " << err;
  }
  EXPECT_FALSE(enableRegexKind(0, 'x', true));
}

}  // namespace
