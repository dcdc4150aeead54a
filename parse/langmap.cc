// Language maps and language detection.
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

#include "main/options.h"
#include "parse/parse.h"
#include "parse/read.h"
#include "util/routines.h"

namespace {

// The index is not checked, so language must be the id of a table entry. The look-ups below return
// lang->id, which therefore has to equal the entry's position in LanguageTable.
parserDefinition& definition(langType language) {
  return *LanguageTable[static_cast<size_t>(language)];
}

// A null array gives an empty list, not a null pointer.
std::unique_ptr<stringList> listFrom(const char* const* items) {
  if (items == nullptr) return std::make_unique<stringList>();
  return stringList::newFromArgv(items);
}

// Languages are asked in table order, so when two hold the same extension the earlier one wins.
langType getExtensionLanguage(const char* extension) {
  for (const auto& lang : LanguageTable)
    if (lang->currentExtensions && lang->currentExtensions->extensionMatched(extension))
      return static_cast<langType>(lang->id);
  return LANG_NONE;
}

langType getPatternLanguage(const char* baseName) {
  for (const auto& lang : LanguageTable)
    if (lang->currentPatterns && lang->currentPatterns->fileMatched(baseName))
      return static_cast<langType>(lang->id);
  return LANG_NONE;
}

// The language an interpreter word names, by extension map or by name.
langType getInterpreterLanguage(const std::string& word) {
  langType result = getExtensionLanguage(word.c_str());
  if (result == LANG_NONE) result = getNamedLanguage(word.c_str());
  return result;
}

// The language named by the interpreter line of an executable file.
langType getInterpreterLanguageOfFile(const char* fileName) {
  FILE* fp = fopen(fileName, "r");
  if (fp == nullptr) return LANG_NONE;
  vString line;
  const char* text = readLine(&line, fp);
  fclose(fp);
  // text[1] is read only once text[0] is known to be '#', so an empty line ends the test there.
  if (text == nullptr || text[0] != '#' || text[1] != '!') return LANG_NONE;
  const char* lastSlash = strrchr(text, '/');
  const char* cp = lastSlash != nullptr ? lastSlash + 1 : text + 2;
  // Each call moves cp past one word; at the end of the line it returns an empty string.
  auto nextWord = [&cp]() {
    while (*cp != '\0' && isspace(static_cast<unsigned char>(*cp))) ++cp;
    const char* start = cp;
    while (*cp != '\0' && !isspace(static_cast<unsigned char>(*cp))) ++cp;
    return std::string(start, cp);
  };
  // For "#!/usr/bin/env python3" the last slash leaves "env python3"; env is skipped and python3
  // is the word looked up. A line ending after env leaves the word empty.
  std::string word = nextWord();
  while (word == "env") word = nextWord();
  if (word.empty()) return LANG_NONE;
  langType result = getInterpreterLanguage(word);
  if (result == LANG_NONE) {
    // Versioned interpreters: python3, python3.11, perl5.36, ruby3.1.
    size_t keep = word.size();
    // Strips digits and dots from the end: "python3.11" goes from 10 characters to 6, leaving
    // "python".
    while (keep > 0 && (isdigit(static_cast<unsigned char>(word[keep - 1])) || word[keep - 1] == '.'))
      --keep;
    // Nothing is left of a word made only of digits and dots, and a word that lost nothing has
    // already been looked up.
    if (keep > 0 && keep < word.size()) result = getInterpreterLanguage(word.substr(0, keep));
  }
  return result;
}

}  // namespace

// Writes patterns in parentheses, then extensions with a dot, parted by blanks, as in "(Makefile)
// .mk .mak". The line is left open for the caller to end.
void printLanguageMap(langType language) {
  const parserDefinition& lang = definition(language);
  bool first = true;
  if (lang.currentPatterns)
    for (unsigned i = 0; i < lang.currentPatterns->count(); ++i) {
      printf("%s(%s)", first ? "" : " ", lang.currentPatterns->item(i).buffer());
      first = false;
    }
  if (lang.currentExtensions)
    for (unsigned i = 0; i < lang.currentExtensions->count(); ++i) {
      printf("%s.%s", first ? "" : " ", lang.currentExtensions->item(i).buffer());
      first = false;
    }
}

void installLanguageMapDefault(langType language) {
  parserDefinition& lang = definition(language);
  // Both lists are replaced whole, so earlier additions and removals for this language are
  // dropped.
  lang.currentPatterns = listFrom(lang.patterns);
  lang.currentExtensions = listFrom(lang.extensions);
  if (Option.verbose) printLanguageMap(language);
  verbose("\n");
}

void installLanguageMapDefaults() {
  for (const auto& lang : LanguageTable) {
    verbose("    %s: ", lang->name.c_str());
    installLanguageMapDefault(static_cast<langType>(lang->id));
  }
}

void clearLanguageMap(langType language) {
  parserDefinition& lang = definition(language);
  if (lang.currentPatterns) lang.currentPatterns->clear();
  if (lang.currentExtensions) lang.currentExtensions->clear();
}

// An equal pattern of another language stays in place, and getPatternLanguage then picks whichever
// language comes first in the table.
void addLanguagePatternMap(langType language, const char* ptrn) {
  parserDefinition& lang = definition(language);
  if (!lang.currentPatterns) lang.currentPatterns = std::make_unique<stringList>();
  lang.currentPatterns->add(ptrn);
}

// Stops at the first language that gives the extension up; false means that none held it.
bool removeLanguageExtensionMap(const char* extension) {
  for (const auto& lang : LanguageTable) {
    if (lang->currentExtensions && lang->currentExtensions->removeExtension(extension)) {
      verbose(" (removed from %s)", lang->name.c_str());
      return true;
    }
  }
  return false;
}

void addLanguageExtensionMap(langType language, const char* extension) {
  // Taken from its present holder first: otherwise a holder earlier in the table would keep
  // winning in getExtensionLanguage, and the new mapping would have no effect.
  removeLanguageExtensionMap(extension);
  parserDefinition& lang = definition(language);
  if (!lang.currentExtensions) lang.currentExtensions = std::make_unique<stringList>();
  lang.currentExtensions->add(extension);
}

langType getFileLanguage(const char* fileName) {
  // A language set in the options overrides all detection.
  if (Option.language != LANG_DETECT) return Option.language;
  langType language = getExtensionLanguage(fileExtension(fileName));
  if (language == LANG_NONE) language = getPatternLanguage(baseFilename(fileName));
  if (language == LANG_NONE) {
    // The file itself is consulted only when neither its extension nor its base name decides, and
    // it is opened only if executable, which spares most look-ups any disk access.
    fileStatus* status = eStat(fileName);
    if (status->isExecutable) language = getInterpreterLanguageOfFile(fileName);
  }
  return language;
}
