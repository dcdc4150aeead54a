#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "main/handlers.h"
#include "main/options.h"
#include "parse/parse.h"

// A listing that cannot reach standard output (a full device) ends with
// status 1 and a message, not with the status of success.
TEST(ListingDeath, AListingThatCannotBeWrittenFails) {
  initializeParsing();
  initOptions();
  struct Case {
    const char* name;
    void (*handler)(const char*, const char*);
    const char* parameter;
  } cases[] = {
      {"version", processVersionOption, ""},
      {"help", processHelpOption, ""},
      {"list-kinds", processListKindsOption, "all"},
      {"list-maps", processListMapsOption, "all"},
      {"list-languages", processListLanguagesOption, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EXIT(
        {
          if (freopen("/dev/full", "w", stdout) == nullptr) exit(3);
          c.handler(c.name, c.parameter);
        },
        ::testing::ExitedWithCode(1), "cannot write to standard output")
        << c.name;
  }
}
