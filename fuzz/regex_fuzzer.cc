// libFuzzer driver for the line patterns: the first input line is the value
// of a --regex option (separator, pattern, name template, kind, flags) for a
// language defined with --langdef; the rest of the input is the file its
// pattern runs over. Warnings about the option go to standard error, as
// the fuzzer's own reports do.
//
//   build-fuzz/regex_fuzzer -max_total_time=300 -timeout=2 corpus-regex/
//
// The six built-in pattern languages are fuzzed on file contents by
// parser_fuzzer with QUIDEX_FUZZ_LANGUAGE=PHP (Cobol, HTML, REXX, SLang, YACC).
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "main/options.h"
#include "main/pipeline.h"
#include "output/entry.h"
#include "parse/parse.h"
#include "parse/regex.h"
#include "util/general.h"
#include "util/routines.h"

namespace {

struct Setup {
  langType language = LANG_NONE;
  std::string fileName;  // the input text
};

Setup* init() {
  auto* s = new Setup;
  setExecutableName("regex_fuzzer");
  setCurrentDirectory();
  initializeParsing();
  initOptions();
  processLanguageDefineOption("langdef", "Fuzz");
  s->language = getNamedLanguage("Fuzz");
  int fd = tempFile(&s->fileName);
  close(fd);
  Option.tagFileName = std::make_unique<std::string>("/dev/null");
  Option.sorted = SO_UNSORTED;
  Option.language = s->language;
  return s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Setup* setup = init();
  const std::string input(reinterpret_cast<const char*>(data), size);
  const size_t nl = input.find('\n');
  const std::string value = input.substr(0, nl);
  const std::string text = nl == std::string::npos ? std::string() : input.substr(nl + 1);
  if (value.find('\0') != std::string::npos) return 0;  // an option value holds no NUL

  freeRegexResources();
  processRegexOption("regex-fuzz", value.c_str());
  FILE* fp = fopen(setup->fileName.c_str(), "wb");
  if (fp == nullptr) abort();
  if (!text.empty() && fwrite(text.data(), 1, text.size(), fp) != text.size()) abort();
  fclose(fp);
  Option.etags = !text.empty() && (text[0] & 1) != 0;
  openTagFile();
  parseFile(setup->fileName.c_str());
  closeTagFile();
  return 0;
}
