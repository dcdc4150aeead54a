/*
 * Builds and searches the table of installed languages. initializeParsing fills it from the
 * built-in functions in list order, and a language's position becomes its id, which the other
 * functions use as a plain index. The table owns the definitions, so a name pointer from
 * getLanguageName is good only until the table is cleared.
 */
#include "parse/parse.h"

#include <strings.h>

#include <cstring>

#include "main/options.h"
#include "parse/parsers.h"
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
      // Equal null tests mean that both routines are set or neither is; a regex definition is
      // exempt.
      error(FATAL, "%s parser definition must define one and only one parsing routine",
            def->name.c_str());
    }
    verbose("%s%s", i > 0 ? ", " : "", def->name.c_str());
    // Taken before the push, so the id equals the index the definition gets; skipped null
    // definitions leave no gap.
    def->id = languageCount();
    LanguageTable.push_back(std::move(def));
  }
  verbose("\n");
  enableLanguages(true);
  // Runs after the table is filled, so an initialiser can look up any language, but it must not
  // append to the table during this loop.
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
  // Unchecked index: language must be an installed id, not a reserved negative value.
  LanguageTable[static_cast<size_t>(language)]->enabled = state;
}

void enableLanguages(bool state) {
  for (const auto& lang : LanguageTable) lang->enabled = state;
}

void freeParserResources() { LanguageTable.clear(); }
