#include "parse/parse.h"

#include <strings.h>

#include <cstring>

#include "main/main.h"
#include "main/options.h"
#include "output/entry.h"
#include "parse/parsers.h"
#include "parse/read.h"
#include "parse/regex.h"
#include "util/general.h"
#include "util/routines.h"

std::vector<std::unique_ptr<parserDefinition>> LanguageTable;

namespace {

// The built-in definition functions in their fixed order.
constexpr parserDefinitionFunc BuiltInParsers[] = {
#define PARSER(f) f,
#include "parse/parsers.def"
#undef PARSER
};

// Runs the file through the language's parser, once or as many passes as
// the parser asks for; true when the tag file was rewound.
bool createTagsWithFallback(const char* fileName, langType language) {
  const parserDefinition& lang = *LanguageTable[static_cast<size_t>(language)];
  const unsigned long numTags = TagFile.numTags.added;
  const long tagFilePosition = TagFile.out.position();
  bool resized = false;
  unsigned int passCount = 0;
  for (;;) {
    ++passCount;
    if (!fileOpen(fileName, language)) break;
    if (Option.etags) beginEtagsFile();
    if (Option.include.fileNames) {
      makeFileEntry(fileName);
    }
    findRegexTags(language);
    bool retry = false;
    if (lang.parser != nullptr)
      lang.parser();
    else if (lang.parser2 != nullptr)
      retry = lang.parser2(passCount);
    if (Option.etags) endEtagsFile(File.source.tagPath.c_str());
    fileClose();
    if (!retry) break;
    TagFile.out.seek(tagFilePosition);
    TagFile.numTags.added = numTags;
    resized = true;
  }
  return resized;
}

}  // namespace

std::unique_ptr<parserDefinition> parserNew(const char* name) {
  auto def = std::make_unique<parserDefinition>();
  def->name = name;
  return def;
}

void initializeParsing() {
  LanguageTable.clear();
  freeRegexResources();
  LanguageTable.reserve(std::size(BuiltInParsers));
  verbose("Installing parsers: ");
  for (size_t i = 0; i < std::size(BuiltInParsers); ++i) {
    std::unique_ptr<parserDefinition> def = BuiltInParsers[i]();
    if (!def) continue;
    if (def->name.empty()) {
      error(FATAL, "parser definition must contain name");
    } else if (!def->regex && (def->parser == nullptr) == (def->parser2 == nullptr)) {
      error(FATAL, "%s parser definition must define one and only one parsing routine",
            def->name.c_str());
    }
    verbose("%s%s", i > 0 ? ", " : "", def->name.c_str());
    def->id = languageCount();
    LanguageTable.push_back(std::move(def));
  }
  verbose("\n");
  enableLanguages(true);
  for (const auto& lang : LanguageTable)
    if (lang->initialize != nullptr) lang->initialize(static_cast<langType>(lang->id));
}

const char* getLanguageName(langType language) {
  if (language < 0 || static_cast<unsigned>(language) >= languageCount()) return "unknown";
  return LanguageTable[static_cast<size_t>(language)]->name.c_str();
}

langType getNamedLanguage(const char* name) {
  for (const auto& lang : LanguageTable)
    if (strcasecmp(lang->name.c_str(), name) == 0) return static_cast<langType>(lang->id);
  return LANG_NONE;
}

void enableLanguage(langType language, bool state) {
  LanguageTable[static_cast<size_t>(language)]->enabled = state;
}

void enableLanguages(bool state) {
  for (const auto& lang : LanguageTable) lang->enabled = state;
}

void makeSimpleTag(const vString& name, const kindOption* kinds, int kind) {
  if (!kinds[kind].enabled || name.empty()) return;
  tagEntryInfo e;
  initTagEntry(&e, name.buffer());
  e.kindName = kinds[kind].name;
  e.kind = static_cast<char>(kinds[kind].letter);
  makeTagEntry(&e);
}

bool parseFile(const char* fileName) {
  langType language = Option.language;
  if (language == LANG_DETECT) language = getFileLanguage(fileName);
  if (language == LANG_NONE) {
    verbose("ignoring %s (unknown language)\n", fileName);
    return false;
  }
  if (!LanguageTable[static_cast<size_t>(language)]->enabled) {
    verbose("ignoring %s (language disabled)\n", fileName);
    return false;
  }
  // Every output format is made of lines: a line feed in the file name would
  // split its tag lines and section headers, and the pieces would read as
  // other tags.
  if (strchr(fileName, '\n') != nullptr) {
    error(WARNING, "ignoring \"%s\": a line feed in the name cannot be written to a tag file",
          fileName);
    return false;
  }
  if (Option.filter) openTagFile();
  bool tagFileResized = createTagsWithFallback(fileName, language);
  if (Option.filter) closeTagFile(tagFileResized);
  addTotals(1, 0, 0);
  return tagFileResized;
}

void freeParserResources() { LanguageTable.clear(); }
