// libFuzzer driver: runs one parser over arbitrary bytes, in one of the
// output formats, with every kind and field switched on or with defaults.
//
// The language is QUIDEX_FUZZ_LANGUAGE (a language name) when that is set,
// otherwise the first input byte picks one. The next byte picks the mode:
// bit 0 etags, bit 1 cross-reference, bit 2 every kind and field, bit 3
// line numbers for addresses, bit 4 file tags, bit 5 --if0.
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "main/options.h"
#include "main/pipeline.h"
#include "output/entry.h"
#include "parse/parse.h"
#include "parse/read.h"
#include "util/general.h"
#include "util/routines.h"

namespace {

struct Setup {
  langType fixedLanguage = LANG_NONE;
  std::string sourceName;      // the input, without an extension
  std::vector<std::string> names;  // the input under each language's first extension
  std::vector<std::vector<bool>> defaultKinds;
};

Setup* init() {
  auto* s = new Setup;
  setExecutableName("parser_fuzzer");
  setCurrentDirectory();
  initializeParsing();
  initOptions();
  if (const char* name = getenv("QUIDEX_FUZZ_LANGUAGE")) {
    s->fixedLanguage = getNamedLanguage(name);
    if (s->fixedLanguage == LANG_NONE) {
      fprintf(stderr, "parser_fuzzer: no installed language \"%s\"\n", name);
      exit(2);
    }
  }
  for (const auto& lang : LanguageTable) {
    std::vector<bool> enabled;
    for (unsigned k = 0; k < lang->kindCount; ++k) enabled.push_back(lang->kinds[k].enabled);
    s->defaultKinds.push_back(enabled);
  }
  int fd = tempFile(&s->sourceName);
  close(fd);
  // Some parsers read the file name (Basic picks its dialect by extension),
  // so the input is written under a name each language would claim.
  for (const auto& lang : LanguageTable) {
    const char* ext = lang->extensions != nullptr ? lang->extensions[0] : nullptr;
    s->names.push_back(ext != nullptr ? s->sourceName + "." + ext : s->sourceName);
  }
  Option.tagFileName = std::make_unique<std::string>("/dev/null");
  Option.sorted = SO_UNSORTED;
  return s;
}

void setKinds(const Setup& s, bool all) {
  for (size_t i = 0; i < LanguageTable.size(); ++i)
    for (unsigned k = 0; k < LanguageTable[i]->kindCount; ++k)
      LanguageTable[i]->kinds[k].enabled = all || s.defaultKinds[i][k];
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Setup* setup = init();
  if (languageCount() == 0) return 0;
  langType language = setup->fixedLanguage;
  if (language == LANG_NONE) {
    if (size < 1) return 0;
    language = static_cast<langType>(data[0] % languageCount());
    ++data;
    --size;
  }
  if (size < 1) return 0;
  const unsigned mode = data[0];
  ++data;
  --size;

  const std::string& name = setup->names[static_cast<size_t>(language)];
  FILE* fp = fopen(name.c_str(), "wb");
  if (fp == nullptr) abort();
  if (size > 0 && fwrite(data, 1, size, fp) != size) abort();
  fclose(fp);

  Option.etags = (mode & 1) != 0;
  Option.xref = !Option.etags && (mode & 2) != 0;
  const bool everything = (mode & 4) != 0;
  auto& f = Option.extensionFields;
  f.access = f.implementation = f.inheritance = f.language = f.lineNumber = f.signature = everything;
  f.kindLong = f.kindKey = everything;
  Option.include.qualifiedTags = everything;
  setKinds(*setup, everything);
  Option.locate = (mode & 8) != 0 ? EX_LINENUM : EX_MIX;
  Option.include.fileNames = (mode & 16) != 0;
  Option.if0 = (mode & 32) != 0;
  Option.language = language;

  openTagFile();
  parseFile(name.c_str());
  closeTagFile();
  return 0;
}
