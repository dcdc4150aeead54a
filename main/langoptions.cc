// The options that steer which languages are scanned and how files are
// assigned to them: --languages, --language-force, --langmap and
// --<LANG>-kinds.
#include <cstring>
#include <string>

#include <strings.h>

#include "main/handlers.h"
#include "main/options.h"
#include "parse/parse.h"
#include "parse/regex.h"
#include "util/general.h"

namespace {
// How --languages treats the items that follow.
enum languagesMode { LANGUAGES_ADD = 0, LANGUAGES_REMOVE = 1, LANGUAGES_REPLACE = 2 };

// Reads one --langmap list of extensions and patterns for language, up to
// the next comma or the end of the value; returns where the list ended.
const char* addLanguageMapList(langType language, const char* p) {
  const char* const name = getLanguageName(language);
  while (*p != '\0' && *p != ',') {
    if (*p == '.') {
      ++p;
      // An extension ends at the next dot, parenthesis or comma and is stored without its dot:
      // ".c.h" adds "c", then "h".
      const size_t length = strcspn(p, ".(,");
      const std::string extension(p, length);
      verbose(" .%s", extension.c_str());
      addLanguageExtensionMap(language, extension.c_str());
      p += length;
    } else if (*p == '(') {
      // Dots and commas inside the parentheses belong to the pattern. A ")" after a backslash does
      // not end it, and the backslash stays in the stored text.
      const char* const start = ++p;
      while (*p != '\0' && !(*p == ')' && p[-1] != '\\')) ++p;
      // Must come before the step over ")", which would otherwise move past the end of the string.
      if (*p == '\0') error(FATAL, "Unterminated file name pattern for %s language", name);
      const std::string pattern(start, p);
      verbose(" (%s)", pattern.c_str());
      addLanguagePatternMap(language, pattern.c_str());
      ++p;
    } else {
      // Nothing advances p here; the loop ends because the error is fatal.
      error(FATAL, "Badly formed language map for %s language", name);
    }
  }
  // Points into the caller's string, at a comma or at the terminator.
  return p;
}
}  // namespace

void processLanguagesOption(const char* option, const char* parameter) {
  verbose("    Enabled languages: ");
  // The mode carries over from item to item until another sign changes it: "-C,Java" removes both,
  // while "C,Java" leaves exactly these two enabled.
  languagesMode mode = LANGUAGES_REPLACE;
  const char* prefix = "";
  bool first = true;
  const char* p = parameter;
  for (;;) {
    const size_t length = strcspn(p, ",");
    std::string item(p, length);
    if (!item.empty() && item[0] == '+') {
      item.erase(0, 1);
      mode = LANGUAGES_ADD;
      prefix = "+ ";
    } else if (!item.empty() && item[0] == '-') {
      item.erase(0, 1);
      mode = LANGUAGES_REMOVE;
      prefix = "- ";
    } else if (mode == LANGUAGES_REPLACE) {
      // Reached for an empty item as well, so an empty value disables every language.
      enableLanguages(false);
    }
    if (!item.empty()) {
      const bool state = (mode != LANGUAGES_REMOVE);
      if (item == "all") {
        enableLanguages(state);
      } else {
        const langType language = getNamedLanguage(item.c_str());
        // Only a warning, so the remaining items still count.
        if (language == LANG_NONE)
          error(WARNING, "Unknown language \"%s\" in \"%s\" option", item.c_str(), option);
        else
          enableLanguage(language, state);
      }
      verbose("%s%s%s", first ? "" : ", ", prefix, item.c_str());
      prefix = "";
      first = false;
      // Later unsigned items must add; otherwise each would wipe out the ones before it.
      if (mode == LANGUAGES_REPLACE) mode = LANGUAGES_ADD;
    }
    if (p[length] == '\0') break;
    p += length + 1;
  }
  verbose("\n");
}

void processLanguageForceOption(const char* option, const char* parameter) {
  const langType language = strcasecmp(parameter, "auto") == 0 ? LANG_DETECT : getNamedLanguage(parameter);
  if (strcmp(option, "lang") == 0 || strcmp(option, "language") == 0)
    error(WARNING, "\"--%s\" option is obsolete; use \"--language-force\" instead", option);
  // Checked before the assignment, so LANG_NONE never reaches Option.language.
  if (language == LANG_NONE) error(FATAL, "Unknown language \"%s\" in \"%s\" option", parameter, option);
  Option.language = language;
}

void processLanguageMapOption(const char* option, const char* parameter) {
  if (strcmp(parameter, "default") == 0) {
    verbose("    Restoring default language maps:\n");
    installLanguageMapDefaults();
    return;
  }
  const std::string maps(parameter);  // worked on in a private copy
  const char* p = maps.c_str();
  while (*p != '\0') {
    const char* const colon = strchr(p, ':');
    // The name is everything up to the colon. Without a colon there is no range to copy, hence the
    // test first.
    const langType language = colon == nullptr ? LANG_NONE : getNamedLanguage(std::string(p, colon).c_str());
    if (language == LANG_NONE) {
      error(WARNING, "Unknown language \"%s\" in \"%s\" option", parameter, option);
      // Entries before the unknown one have already taken effect; the rest are dropped.
      return;
    }
    const char* const name = getLanguageName(language);
    p = colon + 1;
    const bool adding = (*p == '+');
    if (adding) ++p;
    // The length test makes "default" fill the whole entry, so "defaults" is not taken for it. A
    // leading + makes no difference here.
    if (strcspn(p, ",") == 7 && strncasecmp(p, "default", 7) == 0) {
      verbose("    Restoring default %s language map: ", name);
      installLanguageMapDefault(language);
      p += 7;
    } else {
      if (adding) {
        verbose("    Adding to %s language map:", name);
      } else {
        verbose("    Setting %s language map:", name);
        // Cleared before the list is read, so "C:" with nothing after it leaves C without a map.
        clearLanguageMap(language);
      }
      p = addLanguageMapList(language, p);
      verbose("\n");
    }
    if (*p == ',') ++p;
  }
}

bool processKindOption(const char* option, const char* parameter) {
  const char* const dash = strchr(option, '-');
  // False lets parseLongOption go on to processRegexOption. An unknown language below returns true
  // instead, since false could end the run as an unknown option.
  if (dash == nullptr || (strcmp(dash + 1, "kinds") != 0 && strcmp(dash + 1, "types") != 0)) return false;
  const std::string name(option, dash);
  const langType language = getNamedLanguage(name.c_str());
  if (language == LANG_NONE) {
    error(WARNING, "Unknown language \"%s\" in \"%s\" option", name.c_str(), option);
    return true;
  }
  parserDefinition& lang = *LanguageTable[static_cast<size_t>(language)];
  // "fs" leaves only f and s enabled, and "+f-s" touches just those two. An empty value counts as
  // replacing and disables all kinds.
  if (isReplacingSwitches(parameter)) {
    for (unsigned int i = 0; i < lang.kindCount; ++i) lang.kinds[i].enabled = false;
    disableRegexKinds(language);
  }
  // A letter is looked for among the parser's kinds, then among the kinds
  // of the language's patterns.
  forEachSwitchedLetter(parameter, [&](char letter, bool on) {
    unsigned int i = 0;
    while (i < lang.kindCount && lang.kinds[i].letter != static_cast<unsigned char>(letter)) ++i;
    // An index equal to kindCount means that no parser kind has this letter.
    if (i < lang.kindCount)
      lang.kinds[i].enabled = on;
    else if (!enableRegexKind(language, static_cast<unsigned char>(letter), on))
      error(WARNING, "Unsupported parameter '%c' for --%s option", letter, option);
  });
  return true;
}
