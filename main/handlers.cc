// What each setting option does: the short letters, the long options with
// values, and the three lookups the walk and the readers make while tagging
// (excluded names, ignored identifiers, header files).
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include <strings.h>

#include "main/handlers.h"
#include "main/options.h"
#include "util/general.h"
#include "util/routines.h"
#include "util/strlist.h"

namespace {

// Names of files and directories the walk skips.
std::unique_ptr<stringList> Excluded;

// -L: the list file's name; a second one replaces the first.
void processListFileName(const char* letter, const char* name) {
  if (Option.fileList) error(WARNING, "-%s option specified more than once, last value used", letter);
  Option.fileList = std::make_unique<std::string>(name);
}

// -f and -o: the tag file's name; a second one replaces the first.
void processTagFileName(const char* letter, const char* name) {
  // -f and -o share one setting, so "-f a -o b" warns too, and b is used.
  if (Option.tagFileName) {
    error(WARNING, "-%s option specified more than once, last value used", letter);
    Option.tagFileName.reset();
  }
  // A lone "-" is let through. Since the option reader takes the next word as the value whatever
  // it looks like, "-f -n" arrives here with the name "-n" and is refused.
  if (name[0] == '-' && name[1] != '\0') error(FATAL, "output file name may not begin with a '-'");
  Option.tagFileName = std::make_unique<std::string>(name);
}

// Reads ignore entries from a file, one per line, after the existing ones.
void addIgnoreListFromFile(const char* fileName) {
  std::unique_ptr<stringList> tokens = stringList::newFromFile(fileName);
  // The lines after this use tokens without another test, so they rely on a FATAL error not
  // returning.
  if (!tokens) error(FATAL | PERROR, "cannot open \"%s\"", fileName);
  if (!Option.ignore)
    Option.ignore = std::move(tokens);
  else
    Option.ignore->combine(std::move(tokens));
}

// -I: a list of tokens, or a file of them.
void processIgnoreOption(const char* list) {
  if (strchr("@./\\", list[0]) != nullptr) {
    // Only the @ is a mark to be removed; a leading dot, slash or backslash belongs to the path,
    // so "./names" is opened as it stands.
    addIgnoreListFromFile(list[0] == '@' ? list + 1 : list);
  } else if (isalpha(static_cast<unsigned char>(list[0])) && list[1] == ':') {
    // One letter and a colon is taken as a path with a drive letter, such as "c:names".
    addIgnoreListFromFile(list);
  } else if (strcmp(list, "-") == 0) {
    Option.ignore.reset();
    verbose("    clearing list\n");
  } else {
    const char* const separators = ", \t\n";
    const char* p = list;
    while (*p != '\0') {
      // Runs of separators count as one, so "A, B" gives A and B. Separators at the end leave a
      // length of 0, which ends the loop.
      p += strspn(p, separators);
      size_t length = strcspn(p, separators);
      if (length == 0) break;
      std::string token(p, length);
      p += length;
      // Made only when there is a token to add, so a value of nothing but separators leaves the
      // setting null.
      if (!Option.ignore) Option.ignore = std::make_unique<stringList>();
      Option.ignore->add(token.c_str());
      verbose("    ignore token: %s\n", token.c_str());
    }
  }
}

// -h: the header extension list.
void processHeaderListOption(int letter, const char* list) {
  // A value that names an existing file is refused, as when the list was left out and the next
  // word, a file to read, was taken for it.
  if (doesFileExist(list)) error(FATAL, "-%c: Invalid list", letter);
  if (strcmp(list, "default") == 0) {
    installHeaderListDefaults();
    return;
  }
  bool adding = (list[0] == '+');
  if (adding) ++list;
  if (!Option.headerExt) Option.headerExt = std::make_unique<stringList>();
  verbose("    Header Extensions:\n");
  // Without a leading + the new list replaces the old one, so an empty value leaves a list with no
  // extensions.
  if (!adding) {
    verbose("      clearing\n");
    Option.headerExt->clear();
  }
  verbose("      adding: ");
  if (*list != '\0') {
    // The first dot is optional: ".h.hpp" and "h.hpp" both give h and hpp. A value of "." leaves
    // an empty piece, which is added as the empty extension.
    if (*list == '.') ++list;
    const char* separator = "";
    for (;;) {
      const char* dot = strchr(list, '.');
      std::string piece = dot == nullptr ? std::string(list) : std::string(list, dot);
      Option.headerExt->add(piece.c_str());
      verbose("%s%s", separator, piece.empty() ? "(NONE)" : piece.c_str());
      separator = ", ";
      if (dot == nullptr) break;
      list = dot + 1;
    }
  }
  if (Option.verbose) {
    printf("\n      now: ");
    Option.headerExt->print();
    putchar('\n');
  }
}

// Shared scheme of --extra and --fields: letters switch fields on or off.
struct flagField {
  char letter;  // the flag letter
  bool* field;  // the setting it switches
  bool reset;   // switched off first when the value has no leading + or -
};

// Applies the letters of an --extra or --fields value to the table's fields.
void processFlags(const char* option, const char* parameter, const flagField* flags, size_t count) {
  // A value without a leading sign states the whole set, so the fields are cleared before its
  // letters are applied. Those with reset false keep their setting unless a letter names them.
  if (isReplacingSwitches(parameter)) {
    for (size_t i = 0; i < count; ++i)
      if (flags[i].reset) *flags[i].field = false;
  }
  forEachSwitchedLetter(parameter, [&](char letter, bool on) {
    size_t i = 0;
    while (i < count && flags[i].letter != letter) ++i;
    // The search stops at count when no entry has the letter; that is only a warning, and no field
    // changes.
    if (i < count)
      *flags[i].field = on;
    else
      error(WARNING, "Unsupported parameter '%c' for \"%s\" option", letter, option);
  });
}

}  // namespace

void clearExcludeList() { Excluded.reset(); }
void freeExcludeList() { Excluded.reset(); }

// strchr would also find the closing NUL of the letters, so '\0' has to be excluded first.
bool isInitOnlyShortOption(char letter) { return letter != '\0' && strchr("aefoux", letter) != nullptr; }

bool processShortOption(const char* option, const char* parameter) {
  switch (option[0]) {
    case '?': processHelpOption("?", ""); break;
    case 'a': Option.append = true; break;
    case 'B': Option.backward = true; break;
    case 'e': setEtagsMode(); break;
    case 'f':
    case 'o': processTagFileName(option, parameter); break;
    case 'F': Option.backward = false; break;
    case 'h': processHeaderListOption(option[0], parameter); break;
    case 'I': processIgnoreOption(parameter); break;
    case 'L': processListFileName(option, parameter); break;
    case 'n': Option.locate = EX_LINENUM; break;
    case 'N': Option.locate = EX_PATTERN; break;
    case 'R': Option.recurse = true; break;
    case 'u': Option.sorted = SO_UNSORTED; break;
    case 'V': Option.verbose = true; break;
    case 'w': break;  // accepted for compatibility; does nothing
    case 'x': Option.xref = true; break;
    default: return false;
  }
  return true;
}

void processEtagsInclude(const char* option, const char* parameter) {
  // The mode is tested when the option is handled, so etags output has to be switched on earlier
  // than this option.
  if (!Option.etags) error(FATAL, "Etags must be enabled to use \"%s\" option", option);
  if (!Option.etagsInclude) Option.etagsInclude = std::make_unique<stringList>();
  Option.etagsInclude->add(parameter);
  clearFilesRequired();
}

// The value has three forms: empty drops the names gathered so far, "@file" adds the entries of a
// file, and anything else is one entry. Repeated options add up.
void processExcludeOption(const char* /*option*/, const char* parameter) {
  if (parameter[0] == '\0') {
    Excluded.reset();
  } else if (parameter[0] == '@') {
    const char* fileName = parameter + 1;
    std::unique_ptr<stringList> names = stringList::newFromFile(fileName);
    if (!names) error(FATAL | PERROR, "cannot open \"%s\"", fileName);
    if (!Excluded)
      Excluded = std::move(names);
    else
      Excluded->combine(std::move(names));
    verbose("    adding exclude patterns from %s\n", fileName);
  } else {
    if (!Excluded) Excluded = std::make_unique<stringList>();
    Excluded->add(parameter);
    verbose("    adding exclude pattern: %s\n", parameter);
  }
}

// Entries holding *, ? or [ are shell wildcard patterns; the others are
// whole names. Both are compared ignoring case, with the base name first.
bool isExcludedFile(const char* name) {
  if (!Excluded) return false;
  const char* base = baseFilename(name);
  if (Excluded->fileMatched(base)) return true;
  // The pointers are equal when the name has no directory part, and a second comparison would
  // repeat the first. For "src/a.c", "a.c" is tried first and then the whole path.
  return base != name && Excluded->fileMatched(name);
}

// An entry has one of three forms. "NAME" and "NAME+" return true, the second also setting
// *pIgnoreParens; "NAME=text" returns false but points *replacement at the text. The caller must
// set both outputs beforehand, as a call with no list touches neither and *replacement is written
// only for the third form.
bool isIgnoreToken(const char* name, bool* pIgnoreParens, const char** replacement) {
  if (!Option.ignore) return false;
  if (pIgnoreParens != nullptr) *pIgnoreParens = false;
  const size_t nameLength = strlen(name);
  for (unsigned i = 0; i < Option.ignore->count(); ++i) {
    const vString& entry = Option.ignore->item(i);
    // Compares only the start, so for the name FOO the entry FOOBAR passes here too; its rest,
    // "BAR", fits none of the forms below and the loop goes on. The first entry that fits decides.
    if (strncmp(entry.buffer(), name, nameLength) != 0) continue;
    const char* rest = entry.buffer() + nameLength;
    if (*rest == '\0') return true;
    if (rest[0] == '+' && rest[1] == '\0') {
      if (pIgnoreParens != nullptr) *pIgnoreParens = true;
      return true;
    }
    if (*rest == '=') {
      // Points into the entry itself, so it is valid only while Option.ignore keeps that entry.
      if (replacement != nullptr) *replacement = rest + 1;
      return false;
    }
  }
  return false;
}

bool isIncludeFile(const char* fileName) {
  return Option.headerExt && Option.headerExt->extensionMatched(fileExtension(fileName));
}

void processExcmdOption(const char* option, const char* parameter) {
  // Only the first letter counts, so "n" and "number" mean the same.
  switch (parameter[0]) {
    case 'm': Option.locate = EX_MIX; break;
    case 'n': Option.locate = EX_LINENUM; break;
    case 'p': Option.locate = EX_PATTERN; break;
    default: error(FATAL, "Invalid value for \"%s\" option", option);
  }
}

void processExtraTagsOption(const char* option, const char* parameter) {
  const flagField flags[] = {
      {'f', &Option.include.fileNames, true},
      {'q', &Option.include.qualifiedTags, true},
  };
  processFlags(option, parameter, flags, sizeof flags / sizeof flags[0]);
}

void processFieldsOption(const char* option, const char* parameter) {
  auto& f = Option.extensionFields;
  // n and S are not reset: "--fields=k" switches the other fields off, then k on, and leaves line
  // numbers and signatures as they were.
  const flagField flags[] = {
      {'a', &f.access, true},         {'f', &f.fileScope, true},   {'i', &f.inheritance, true},
      {'k', &f.kind, true},           {'K', &f.kindLong, true},    {'l', &f.language, true},
      {'m', &f.implementation, true}, {'n', &f.lineNumber, false}, {'s', &f.scope, true},
      {'S', &f.signature, false},     {'t', &f.typeRef, true},     {'z', &f.kindKey, true},
  };
  processFlags(option, parameter, flags, sizeof flags / sizeof flags[0]);
}

void processFilterTerminatorOption(const char* /*option*/, const char* parameter) {
  Option.filterTerminator = std::make_unique<std::string>(parameter);
}

void processFormatOption(const char* option, const char* parameter) {
  unsigned int format;
  if (sscanf(parameter, "%u", &format) < 1) error(FATAL, "Invalid value for \"%s\" option", option);
  // %u accepts a minus sign and wraps the value, so "-1" becomes a very large number and is
  // refused here.
  if (format > static_cast<unsigned int>(MaxSupportedTagFormat))
    error(FATAL, "Unsupported value for \"%s\" option", option);
  Option.tagFileFormat = format;
}

void processJobsOption(const char* option, const char* parameter) {
  constexpr unsigned long kMaxJobs = 1024;
  char* end = nullptr;
  errno = 0;
  // strtoul would skip blanks and accept a sign, so the first character must be a digit. When it
  // is not, end stays null and the test below refuses the value.
  unsigned long jobs = isdigit(static_cast<unsigned char>(parameter[0])) ? strtoul(parameter, &end, 10) : 0;
  // Catches trailing text ("4x"), overflow through errno, zero and values over the limit; what is
  // left fits an unsigned int.
  if (end == nullptr || *end != '\0' || errno != 0 || jobs == 0 || jobs > kMaxJobs)
    error(FATAL, "Invalid value for \"%s\" option: \"%s\" (a whole number from 1 to %lu)", option,
          parameter, kMaxJobs);
  Option.jobs = static_cast<unsigned int>(jobs);
}

// Reads a number and an optional unit as a shift: "512M" gives 512 and 20, so 536870912 bytes.
void processSortMemoryOption(const char* option, const char* parameter) {
  char* end = nullptr;
  errno = 0;
  unsigned long long size =
      isdigit(static_cast<unsigned char>(parameter[0])) ? strtoull(parameter, &end, 10) : 0;
  unsigned shift = 0;
  // A unit is looked at only when it is the last character. In "10MB" end stays at the M, and the
  // test below refuses the value.
  if (end != nullptr && *end != '\0' && end[1] == '\0') {
    switch (*end) {
      // Stepping past the unit makes *end the closing NUL, which the test below requires.
      case 'k': case 'K': shift = 10; ++end; break;
      case 'm': case 'M': shift = 20; ++end; break;
      case 'g': case 'G': shift = 30; ++end; break;
      case 't': case 'T': shift = 40; ++end; break;
      default: break;
    }
  }
  // Comparing with the shifted limit keeps the later shift from overflowing. With a 64-bit size_t
  // the limit for T is 16777215, so "16777216T", which is 2 to the 64th, is refused.
  if (end == nullptr || *end != '\0' || errno != 0 || size == 0 || size > (SIZE_MAX >> shift))
    error(FATAL,
          "Invalid value for \"%s\" option: \"%s\" (a size in bytes, with an optional K, M, G or T)",
          option, parameter);
  Option.sortMemory = static_cast<size_t>(size << shift);
}

void processSortOption(const char* option, const char* parameter) {
  // The order matters: a word that isFalse or isTrue accepts never reaches the fold names, so "f"
  // means foldcase only while both turn it down.
  if (isFalse(parameter))
    Option.sorted = SO_UNSORTED;
  else if (isTrue(parameter))
    Option.sorted = SO_SORTED;
  else if (strcasecmp(parameter, "f") == 0 || strcasecmp(parameter, "fold") == 0 ||
           strcasecmp(parameter, "foldcase") == 0)
    Option.sorted = SO_FOLDSORTED;
  else
    error(FATAL, "Invalid value for \"%s\" option", option);
}
