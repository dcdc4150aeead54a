// The registry's listings: tag kinds, language maps and languages, in
// registry order, on standard output.
#include <cstdio>

#include "parse/parse.h"
#include "parse/regex.h"

namespace {

// One line per kind of the language, the parser's kinds first and then the
// kinds of its patterns, indented under a language header.
void printKinds(langType language, bool indent) {
  const parserDefinition& lang = *LanguageTable[static_cast<size_t>(language)];
  for (unsigned int i = 0; lang.kinds != nullptr && i < lang.kindCount; ++i) {
    const kindOption& kind = lang.kinds[i];
    const char* text = kind.description != nullptr ? kind.description : kind.name != nullptr ? kind.name : "";
    printf("%s%c  %s%s\n", indent ? "    " : "", kind.letter, text, kind.enabled ? "" : " [off]");
  }
  printRegexKinds(language, indent);
}

// The language's name, its extensions and its whole-name patterns.
void printMaps(langType language) {
  const parserDefinition& lang = *LanguageTable[static_cast<size_t>(language)];
  printf("%-8s", lang.name.c_str());
  if (lang.currentExtensions)
    for (unsigned int i = 0; i < lang.currentExtensions->count(); ++i)
      printf(" *.%s", lang.currentExtensions->item(i).buffer());
  if (lang.currentPatterns)
    for (unsigned int i = 0; i < lang.currentPatterns->count(); ++i)
      printf(" %s", lang.currentPatterns->item(i).buffer());
  putchar('\n');
}

}  // namespace

void printLanguageKinds(langType language) {
  if (language != LANG_DETECT) {
    printKinds(language, false);
    return;
  }
  for (langType i = 0; i < static_cast<langType>(languageCount()); ++i) {
    const parserDefinition& lang = *LanguageTable[static_cast<size_t>(i)];
    printf("%s%s\n", lang.name.c_str(), lang.enabled ? "" : " [disabled]");
    printKinds(i, true);
  }
}

void printLanguageMaps(langType language) {
  if (language != LANG_DETECT) {
    printMaps(language);
    return;
  }
  for (langType i = 0; i < static_cast<langType>(languageCount()); ++i) printMaps(i);
}

void printLanguageList() {
  for (const auto& lang : LanguageTable) printf("%s%s\n", lang->name.c_str(), lang->enabled ? "" : " [disabled]");
}
