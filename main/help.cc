// The output-and-exit options: help, version, licence and the listings of
// the language registry. Each prints to standard output and ends the run.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <strings.h>

#include "main/handlers.h"
#include "main/options.h"
#include "main/version.h"
#include "parse/parse.h"
#include "util/general.h"

namespace {

// One line of the option summary.
struct optionDescription {
  // Every row is filtered by its own flag, not by the option it belongs to, so all lines of one
  // option need the same value. If the flags of the --sort lines differed, etags mode would print
  // half an entry.
  int usedByEtags;          // 1 when the line is also shown in etags mode
  // Null only in the last row of the table, where it marks the end.
  const char* description;  // the line, without its line end
};

// Rows are printed in this order, and the closing row with a null description is what stops the
// loop in processHelpOption, so new rows go before it. The table is text only and nothing ties it
// to the dispatch tables in options.cc: an option added there appears in the help only when rows
// are added here too.
const optionDescription LongOptionDescription[] = {
    {1, "  -a   Append the tags to an existing tag file."},
    {0, "  -B   Use backward searching patterns (?...?)."},
    {0, "  -e   Output tag file for use with Emacs."},
    {1, "  -f <name>"},
    {1, "       Write tags to specified file. Value of \"-\" writes tags to stdout"},
    {1, "       [\"tags\"; or \"TAGS\" when -e supplied]."},
    {0, "  -F   Use forward searching patterns (/.../) (default)."},
    {1, "  -h <list>"},
    {1, "       Specify list of file extensions to be treated as include files."},
    {1, "       [\".h.H.hh.hpp.hxx.h++\"]."},
    {1, "  -I <list|@file>"},
    {1, "       A list of tokens to be specially handled is read from either the"},
    {1, "       command line or the specified file."},
    {1, "  -L <file>"},
    {1, "       A list of source file names are read from the specified file."},
    {1, "       If specified as \"-\", then standard input is read."},
    {0, "  -n   Equivalent to --excmd=number."},
    {0, "  -N   Equivalent to --excmd=pattern."},
    {1, "  -o   Alternative for -f."},
    {1, "  -R   Equivalent to --recurse."},
    {0, "  -u   Equivalent to --sort=no."},
    {1, "  -V   Equivalent to --verbose."},
    {1, "  -x   Print a tabular cross reference file to standard output."},
    {1, "  --append=[yes|no]"},
    {1, "       Should tags should be appended to existing tag file [no]?"},
    {1, "  --etags-include=file"},
    {1, "      Include reference to 'file' in Emacs-style tag file (requires -e)."},
    {1, "  --exclude=pattern"},
    {1, "      Exclude files and directories matching 'pattern'."},
    {0, "  --excmd=number|pattern|mix"},
    {0, "       Uses the specified type of EX command to locate tags [mix]."},
    {1, "  --extra=[+|-]flags"},
    {1, "      Include extra tag entries for selected information (flags: \"fq\")."},
    {1, "  --fields=[+|-]flags"},
    {1, "      Include selected extension fields (flags: \"afmikKlnsStz\") [fks]."},
    {1, "  --file-scope=[yes|no]"},
    {1, "       Should tags scoped only for a single file (e.g. \"static\" tags"},
    {1, "       be included in the output [yes]?"},
    {1, "  --filter=[yes|no]"},
    {1, "       Behave as a filter, reading file names from standard input and"},
    {1, "       writing tags to standard output [no]."},
    {1, "  --filter-terminator=string"},
    {1, "       Specify string to print to stdout following the tags for each file"},
    {1, "       parsed when --filter is enabled."},
    {0, "  --format=level"},
    {0, "       Force output of specified tag file format [2]."},
    {1, "  --help"},
    {1, "       Print this option summary."},
    {1, "  --jobs=number"},
    {1, "       Parse files on this many threads [one per core]."},
    {1, "  --if0=[yes|no]"},
    {1, "       Should C code within #if 0 conditional branches be parsed [no]?"},
    {1, "  --<LANG>-kinds=[+|-]kinds"},
    {1, "       Enable/disable tag kinds for language <LANG>."},
    {1, "  --langdef=name"},
    {1, "       Define a new language to be parsed with regular expressions."},
    {1, "  --langmap=map(s)"},
    {1, "       Override default mapping of language to source file extension."},
    {1, "  --language-force=language"},
    {1, "       Force all files to be interpreted using specified language."},
    {1, "  --languages=[+|-]list"},
    {1, "       Restrict files scanned for tags to those mapped to langauges"},
    {1, "       specified in the comma-separated 'list'. The list can contain any"},
    {1, "       built-in or user-defined language [all]."},
    {1, "  --license"},
    {1, "       Print details of software license."},
    {0, "  --line-directives=[yes|no]"},
    {0, "       Should #line directives be processed [no]?"},
    {1, "  --links=[yes|no]"},
    {1, "       Indicate whether symbolic links should be followed [yes]."},
    {1, "  --list-kinds=[language|all]"},
    {1, "       Output a list of all tag kinds for specified language or all."},
    {1, "  --list-languages"},
    {1, "       Output list of supported languages."},
    {1, "  --list-maps=[language|all]"},
    {1, "       Output list of language mappings."},
    {1, "  --options=file"},
    {1, "       Specify file from which command line options should be read."},
    {1, "  --progress=[yes|no]"},
    {1, "       Show files done and found, MB/s and the current file on a terminal [no]."},
    {1, "  --recurse=[yes|no]"},
    {1, "       Recurse into directories supplied on command line [no]."},
    {0, "  --sort=[yes|no|foldcase]"},
    {0, "       Should tags be sorted (optionally ignoring case) [yes]?."},
    {0, "  --sort-memory=size"},
    {0, "       Memory the sort may hold before it uses temporary files (K, M, G)"},
    {0, "       [a quarter of physical memory]."},
    {0, "  --tag-relative=[yes|no]"},
    {0, "       Should paths be relative to location of tag file [no; yes when -e]?"},
    {1, "  --totals=[yes|no]"},
    {1, "       Print statistics about source and tag files [no]."},
    {1, "  --update=[yes|no]"},
    {1, "       Replace the tags of the named files in an existing tag file [no]."},
    {1, "  --verbose=[yes|no]"},
    {1, "       Enable verbose messages describing actions on each source file."},
    {1, "  --version"},
    {1, "       Print version identifier to standard output."},
    {1, nullptr}};

// The optional features this build has, for the identification. This build
// has none, so the identification leaves the line out.
const char* const Features[] = {nullptr};

// The registry index named by a --list-kinds or --list-maps value, or
// LANG_DETECT for every language.
langType listedLanguage(const char* option, const char* parameter) {
  // Both spellings of "every language" are settled before the registry is asked, so "all", in any
  // case, is never looked up as a language name. The handlers receive "" rather than null when no
  // value was given, which makes reading the first character valid.
  if (parameter[0] == '\0' || strcasecmp(parameter, "all") == 0) return LANG_DETECT;
  const langType language = getNamedLanguage(parameter);
  // A fatal error ends the run, so callers only ever get LANG_DETECT or a real index and need no
  // check of their own.
  if (language == LANG_NONE) error(FATAL, "Unknown language \"%s\" in \"%s\" option", parameter, option);
  return language;
}

}  // namespace

// Shared by the help, version and license handlers as their heading. It only writes to the
// buffered standard output and neither flushes nor exits; each of those handlers leaves that to
// finishListing.
void printProgramIdentification() {
  printf("%s %s, %s %s\n", PROGRAM_NAME, PROGRAM_VERSION, PROGRAM_COPYRIGHT, PROGRAM_AUTHOR);
  // The preprocessor fills in both values when this source file is compiled, so they do not move
  // on when only other files of the program are rebuilt.
  printf("  Compiled: %s, %s\n", __DATE__, __TIME__);
  printf("  Addresses: <%s>, %s\n", AUTHOR_EMAIL, PROGRAM_URL);
  // A null first entry means an empty list, and then the heading is left out as well.
  if (Features[0] != nullptr) {
    printf("  Optional compiled features: ");
    // The separator goes before every entry but the first: entries "a" and "b" would print as "+a,
    // +b".
    for (int i = 0; Features[i] != nullptr; ++i) printf("%s+%s", i == 0 ? "" : ", ", Features[i]);
    putchar('\n');
  }
}

// Ends a run that only printed a text: status 0 once the text has reached
// standard output, status 1 with a message when it could not be written.
[[noreturn]] static void finishListing() {
  // Output is buffered, so a full device may show up only at the flush. The ferror test also
  // catches a write that failed earlier, while the text was being printed, even if the last flush
  // succeeds. Without this check a truncated listing would end with status 0.
  if (fflush(stdout) != 0 || ferror(stdout)) error(FATAL | PERROR, "cannot write to standard output");
  // The handlers run in the middle of option parsing, so leaving here means that later options are
  // not read and no tags are made. The clean-up calls at the end of main are skipped too.
  exit(0);
}

// The choice of rows depends on Option.etags at the moment the option is met. A program name
// containing "etags" has already set it, because main calls testEtagsInvocation before
// parseOptions; an option that switches the mode after --help comes too late.
void processHelpOption(const char* /*option*/, const char* /*parameter*/) {
  printProgramIdentification();
  putchar('\n');
  printf("Usage: %s [options] [file(s)]\n", getExecutableName());
  putchar('\n');
  // The end test looks at the description alone, so the flag of the closing row has no effect.
  // Descriptions carry no line end because puts adds one.
  for (const optionDescription* row = LongOptionDescription; row->description != nullptr; ++row)
    if (!Option.etags || row->usedByEtags) puts(row->description);
  finishListing();
}

// The parameters are there only to fit parametricOptionHandler, the type the dispatch table
// stores. A value is ignored: --version=3 prints the same as --version.
void processVersionOption(const char* /*option*/, const char* /*parameter*/) {
  printProgramIdentification();
  finishListing();
}

// The texts go through puts, not printf, so a percent sign in them would be printed as it stands.
void processLicenseOption(const char* /*option*/, const char* /*parameter*/) {
  printProgramIdentification();
  putchar('\n');
  puts(PROGRAM_LICENSE_PERMISSION);
  puts(PROGRAM_LICENSE_WARRANTY);
  finishListing();
}

// The value is resolved before anything is printed, so an unknown language gives just the error
// message and no partial listing. finishListing can vouch only for what was written through the C
// stream stdout.
void processListKindsOption(const char* option, const char* parameter) {
  printLanguageKinds(listedLanguage(option, parameter));
  finishListing();
}

// Takes the same values as --list-kinds. The language table and the default maps must be in place
// first: main calls initializeParsing and initOptions before the options are parsed, and
// previewFirstOption, which runs earlier still, stops at an option like this one without handling
// it.
void processListMapsOption(const char* option, const char* parameter) {
  printLanguageMaps(listedLanguage(option, parameter));
  finishListing();
}

// Unlike the other two listings this one takes no language: a value is ignored, and the whole list
// is printed.
void processListLanguagesOption(const char* /*option*/, const char* /*parameter*/) {
  printLanguageList();
  finishListing();
}
