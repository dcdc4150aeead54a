// The option handlers shared between the dispatch (options.cc), the setting
// handlers (handlers.cc), the language options (langoptions.cc) and the
// output-and-exit options (help.cc). Not for use outside main/.
#ifndef QUIDEX_MAIN_HANDLERS_H
#define QUIDEX_MAIN_HANDLERS_H

// A long option's handler: the option's name without dashes and its value
// ("" when none was given; never null).
using parametricOptionHandler = void (*)(const char* option, const char* parameter);

// Setting handlers.
void processEtagsInclude(const char* option, const char* parameter);
void processExcludeOption(const char* option, const char* parameter);
void processExcmdOption(const char* option, const char* parameter);
void processExtraTagsOption(const char* option, const char* parameter);
void processFieldsOption(const char* option, const char* parameter);
void processFilterTerminatorOption(const char* option, const char* parameter);
void processFormatOption(const char* option, const char* parameter);
void processSortOption(const char* option, const char* parameter);
void processJobsOption(const char* option, const char* parameter);
void processSortMemoryOption(const char* option, const char* parameter);

// Short letters other than the init-only ones' order check: applies one
// letter with its (non-null) parameter; false when the letter has no handler.
bool processShortOption(const char* option, const char* parameter);
// True for the short letters that may not follow a file name.
bool isInitOnlyShortOption(char letter);

// Language options.
void processLanguagesOption(const char* option, const char* parameter);
void processLanguageForceOption(const char* option, const char* parameter);
void processLanguageMapOption(const char* option, const char* parameter);
// --<LANG>-kinds and --<LANG>-types; false when option is neither.
bool processKindOption(const char* option, const char* parameter);

// Output-and-exit options.
void printProgramIdentification();
void processHelpOption(const char* option, const char* parameter);
void processVersionOption(const char* option, const char* parameter);
void processLicenseOption(const char* option, const char* parameter);
void processListKindsOption(const char* option, const char* parameter);
void processListMapsOption(const char* option, const char* parameter);
void processListLanguagesOption(const char* option, const char* parameter);

// Walks a value of letters and the signs + and -: calls apply(letter, on)
// for each letter, with on true at the start and after a +, false after a -.
template <typename Apply>
void forEachSwitchedLetter(const char* value, Apply apply) {
  bool on = true;
  for (const char* p = value; *p != '\0'; ++p) {
    if (*p == '+')
      on = true;
    else if (*p == '-')
      on = false;
    else
      apply(*p, on);
  }
}
// True when such a value starts with neither sign, so that it replaces the
// current set instead of changing it.
inline bool isReplacingSwitches(const char* value) { return value[0] != '+' && value[0] != '-'; }

// Shared state and services of the dispatch.
// TRUE for the values 1, y, yes, on / 0, n, no, off, ignoring case.
bool isTrue(const char* value);
bool isFalse(const char* value);
// Switches to Emacs-style output and its companion settings.
void setEtagsMode();
// Lets a run without source names be valid (etags include files only).
void clearFilesRequired();
// Replaces the header extension list with the built-in defaults.
void installHeaderListDefaults();
// Empties the exclusion list, defaults included.
void clearExcludeList();
// Releases the exclusion list.
void freeExcludeList();

#endif
