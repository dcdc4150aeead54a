// A test fixture for tests that parse: default options and a fresh parser
// registry for each test, run inside a scratch directory.
#ifndef QUIDEX_TESTS_SUPPORT_FRESH_OPTIONS_H
#define QUIDEX_TESTS_SUPPORT_FRESH_OPTIONS_H

#include <gtest/gtest.h>

#include "main/options.h"
#include "parse/parse.h"
#include "support/scratch.h"

// A fixture with fresh settings and a scratch directory: resets the options
// and the parsers before each test and the options after it.
class ParserTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Option = optionValues();
    initializeParsing();
    initOptions();
  }
  void TearDown() override { Option = optionValues(); }
  ScratchDirectory dir_;  // the working directory while the test runs
};

#endif
