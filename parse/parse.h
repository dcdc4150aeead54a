// The registry of language definitions, their tag kinds and file-name maps,
// language detection and the per-file parse loop.
#ifndef QUIDEX_PARSE_PARSE_H
#define QUIDEX_PARSE_PARSE_H

#include <memory>
#include <string>
#include <vector>

#include "util/strlist.h"
#include "util/vstring.h"

// A language's identity: an index into LanguageTable, or a reserved value.
using langType = int;
constexpr langType LANG_DETECT = -1;  // detect each file's language from its name
constexpr langType LANG_NONE = -2;    // no language; such files are ignored

// One tag kind of a language. Each parser owns a static array of these,
// indexed by its own kind enumeration; options switch `enabled`.
struct kindOption {
  bool enabled;             // tags of this kind are written
  int letter;               // the one-letter kind
  const char* name;         // the long kind name
  const char* description;  // text for the kind listing
};

using parserInitialize = void (*)(langType language);
using simpleParser = void (*)();
// A multi-pass parser: returns true to ask for another pass (passCount from 1).
using rescanParser = bool (*)(unsigned int passCount);

// Everything the registry knows about one language.
struct parserDefinition {
  std::string name;                          // compared ignoring case
  kindOption* kinds = nullptr;               // the language's kinds
  unsigned int kindCount = 0;                // entries in kinds
  const char* const* extensions = nullptr;   // default extensions, null-terminated
  const char* const* patterns = nullptr;     // default whole names, null-terminated
  parserInitialize initialize = nullptr;     // one-time set-up
  simpleParser parser = nullptr;             // single-pass entry
  rescanParser parser2 = nullptr;            // multi-pass entry
  bool regex = false;                        // defined by patterns, not by a parser
  unsigned int id = 0;                       // the langType given at installation
  bool enabled = false;                      // files of this language are parsed
  std::unique_ptr<stringList> currentPatterns;    // active whole-name map
  std::unique_ptr<stringList> currentExtensions;  // active extension map
};

// A built-in definition function: returns a new definition made by parserNew.
using parserDefinitionFunc = std::unique_ptr<parserDefinition> (*)();

// A new definition with every field empty except a copy of name.
std::unique_ptr<parserDefinition> parserNew(const char* name);

// The installed languages in identity order.
extern std::vector<std::unique_ptr<parserDefinition>> LanguageTable;
// Number of installed languages.
inline unsigned int languageCount() { return static_cast<unsigned int>(LanguageTable.size()); }

// Builds the registry: calls every built-in definition function in the fixed
// order, installs them and runs their initialisers.
void initializeParsing();
// The language's name, or "unknown" for LANG_NONE.
const char* getLanguageName(langType language);
// The first installed language whose name equals name ignoring case, or LANG_NONE.
langType getNamedLanguage(const char* name);
// Enables or disables one / every installed language.
void enableLanguage(langType language, bool state);
void enableLanguages(bool state);
// Releases the registry.
void freeParserResources();
// --langdef=NAME: appends a language that has patterns only.
void processLanguageDefineOption(const char* option, const char* parameter);

// Language maps.
// Replaces both maps of the language with its definition's defaults.
void installLanguageMapDefault(langType language);
// The same for every installed language.
void installLanguageMapDefaults();
// Empties both maps of the language.
void clearLanguageMap(langType language);
// Appends a whole-name entry to the language's map.
void addLanguagePatternMap(langType language, const char* ptrn);
// Removes extension from the first language that holds it; true if one did.
bool removeLanguageExtensionMap(const char* extension);
// Moves extension to the language's extension map.
void addLanguageExtensionMap(langType language, const char* extension);
// The language of a file: forced, by extension, by whole name, or by the
// interpreter line of an executable file; LANG_NONE when none.
langType getFileLanguage(const char* fileName);

// Listings (standard output). language is a registry index, or LANG_DETECT
// for every language.
void printLanguageKinds(langType language);
void printLanguageMaps(langType language);
void printLanguageList();
// The current map of one language on one line, without a line end.
void printLanguageMap(langType language);

#endif
