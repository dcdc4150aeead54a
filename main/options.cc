// The option sources and their fixed order (a previewed first option, the
// invocation name, the configuration files, the environment variable, the
// command line, --options files, option lines of list files and filter
// input), the dispatch of one option to its handler, and the checks made once
// the leading options are read.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <utility>

#include <strings.h>
#include <sched.h>
#include <sys/stat.h>
#include <unistd.h>

#include "main/args.h"
#include "main/handlers.h"
#include "main/main.h"
#include "output/entry.h"
#include "main/options.h"
#include "output/update.h"
#include "parse/regex.h"
#include "util/general.h"
#include "util/routines.h"
#include "util/strlist.h"

namespace {

// The last option run stopped at a non-option.
bool NonOptionEncountered = false;
// Option files read so far, in order; a file is entered before it is read.
std::unique_ptr<stringList> OptionFiles;
// The identities (device, inode) of the files in OptionFiles, so that a file
// is recognised under any of its names with one look-up.
std::set<std::pair<dev_t, ino_t>> OptionFileIds;
// How many option files are being read inside one another, and the most
// allowed: a chain of files naming the next one must not exhaust the stack.
int OptionFileDepth = 0;
constexpr int MaxOptionFileDepth = 64;
// Cleared by --etags-include: a run may then name no source file.
bool FilesRequired = true;
// A leading --options=NONE: no configuration file or variable is read.
bool SkipConfiguration = false;
// A run over the command line, a list file or filter input stopped at a
// file name; init-only options are refused from then on.
bool FileNameMet = false;
// Where the options being read come from, for messages about them.
std::string OptionSource = "command line";

// The default header extensions.
const char* const HeaderExtensions[] = {"h", "H", "hh", "hpp", "hxx", "h++", "inc", "def", nullptr};

// The names the walk skips unless told otherwise.
const char* const DefaultExcluded[] = {
    "{arch}", ".arch-ids", ".arch-inventory", "autom4te.cache", "BitKeeper", ".bzr", ".bzrignore",
    "CVS",    ".cvsignore", "_darcs",         ".deps",          "EIFGEN",    ".git", ".hg",
    "PENDING", "RCS",       "RESYNC",         "SCCS",           ".svn",      nullptr};

// A yes/no long option.
struct booleanOption {
  const char* name;  // the option's name
  bool* pValue;      // the setting it changes
  bool initOnly;     // may not follow a file name
};

// A long option with a value.
struct parametricOption {
  const char* name;                 // the option's name
  parametricOptionHandler handler;  // what it does
  bool initOnly;                    // may not follow a file name
};

// The --options handler.
void processOptionFile(const char* option, const char* parameter);

// The yes/no long options, searched in order.
const booleanOption BooleanOptions[] = {
    {"append", &Option.append, true},
    {"file-scope", &Option.include.fileScope, false},
    {"file-tags", &Option.include.fileNames, false},
    {"filter", &Option.filter, true},
    {"if0", &Option.if0, false},
    {"kind-long", &Option.kindLong, true},
    {"line-directives", &Option.lineDirectives, false},
    {"links", &Option.followLinks, false},
    {"recurse", &Option.recurse, false},
    {"tag-relative", &Option.tagRelative, true},
    {"totals", &Option.printTotals, true},
    {"update", &Option.update, true},
    {"progress", &Option.progress, true},
    {"verbose", &Option.verbose, false},
};

// The long options with a value, searched in order.
const parametricOption ParametricOptions[] = {
    {"etags-include", processEtagsInclude, false},
    {"exclude", processExcludeOption, false},
    {"excmd", processExcmdOption, false},
    {"extra", processExtraTagsOption, false},
    {"fields", processFieldsOption, false},
    {"filter-terminator", processFilterTerminatorOption, true},
    {"format", processFormatOption, true},
    {"help", processHelpOption, true},
    {"jobs", processJobsOption, true},
    {"lang", processLanguageForceOption, false},
    {"language", processLanguageForceOption, false},
    {"language-force", processLanguageForceOption, false},
    {"languages", processLanguagesOption, false},
    {"langdef", processLanguageDefineOption, false},
    {"langmap", processLanguageMapOption, false},
    {"license", processLicenseOption, true},
    {"list-kinds", processListKindsOption, true},
    {"list-maps", processListMapsOption, true},
    {"list-languages", processListLanguagesOption, true},
    {"options", processOptionFile, false},
    {"sort", processSortOption, true},
    {"sort-memory", processSortMemoryOption, true},
    {"version", processVersionOption, true},
};

// Ends the run when an init-only option comes after a file name.
void checkOptionOrder(const char* option) {
  if (FileNameMet) error(FATAL, "-%s option may not follow a file name", option);
}

// One run of options from any source; the iterator is left on the first
// non-option. True when it stopped at one.
bool runOptions(cookedArgs* args);

// What became of an option file.
enum optionFileResult { OPTION_FILE_READ, OPTION_FILE_ALREADY_READ, OPTION_FILE_NOT_FOUND };

// Reads the options of one file, one per line, unless it was read before.
optionFileResult parseFileOptions(const char* fileName) {
  struct stat status;
  if (stat(fileName, &status) == 0 && OptionFileIds.count({status.st_dev, status.st_ino}) > 0) {
    verbose("Considering option file %s: %s\n", fileName, "already considered");
    return OPTION_FILE_ALREADY_READ;
  }
  if (OptionFileDepth >= MaxOptionFileDepth)
    error(FATAL, "option files nested more than %d deep at \"%s\"", MaxOptionFileDepth, fileName);
  FILE* fp = fopen(fileName, "r");
  if (fp == nullptr) {
    int savedErrno = errno;
    verbose("Considering option file %s: %s\n", fileName, "not found");
    errno = savedErrno;
    return OPTION_FILE_NOT_FOUND;
  }
  if (!OptionFiles) OptionFiles = std::make_unique<stringList>();
  OptionFiles->add(fileName);
  if (fstat(fileno(fp), &status) == 0) OptionFileIds.insert({status.st_dev, status.st_ino});
  verbose("Considering option file %s: %s\n", fileName, "reading...");
  {
    const std::unique_ptr<cookedArgs> args(cArgNewFromLineFile(fp));
    const optionSourceScope source(std::string("option file \"") + fileName + "\"");
    ++OptionFileDepth;
    if (runOptions(args.get())) error(WARNING, "Ignoring non-option in %s", fileName);
    --OptionFileDepth;
  }
  fclose(fp);
  return OPTION_FILE_READ;
}

// --options=FILE. A file already read (a configuration file named again, or
// a file that names itself through others) is skipped, not refused.
void processOptionFile(const char* option, const char* parameter) {
  if (parameter[0] == '\0') {
    error(WARNING, "no option file supplied for \"%s\"", option);
    return;
  }
  if (parseFileOptions(parameter) == OPTION_FILE_NOT_FOUND)
    error(FATAL | PERROR, "cannot open option file \"%s\"", parameter);
}

// Dispatches one long option: yes/no table, value table, kinds, patterns.
void parseLongOption(const char* option, const char* parameter) {
  if (parameter[0] == '\0')
    verbose("  Option: --%s\n", option);
  else
    verbose("  Option: --%s=%s\n", option, parameter);
  for (const booleanOption& row : BooleanOptions) {
    if (strcmp(row.name, option) != 0) continue;
    if (row.initOnly) checkOptionOrder(option);
    if (parameter[0] == '\0' || isTrue(parameter))
      *row.pValue = true;
    else if (isFalse(parameter))
      *row.pValue = false;
    else
      error(FATAL, "Invalid value for \"%s\" option", option);
    return;
  }
  for (const parametricOption& row : ParametricOptions) {
    if (strcmp(row.name, option) != 0) continue;
    if (row.initOnly) checkOptionOrder(option);
    row.handler(option, parameter);
    return;
  }
  if (!processKindOption(option, parameter) && !processRegexOption(option, parameter))
    error(FATAL, "Unknown option: --%s", option);
}

// Dispatches one short letter with its parameter (null when none followed).
void parseShortOption(const char* option, const char* parameter) {
  if (parameter == nullptr) parameter = "";
  while (*parameter == ' ') ++parameter;
  if (parameter[0] == '\0')
    verbose("  Option: -%s\n", option);
  else
    verbose("  Option: -%s %s\n", option, parameter);
  if (option[0] != '\0' && strchr("fohiILpDb", option[0]) != nullptr && parameter[0] == '\0')
    error(FATAL, "Missing parameter for \"%s\" option", option);
  if (isInitOnlyShortOption(option[0])) checkOptionOrder(option);
  if (!processShortOption(option, parameter)) error(FATAL, "Unknown option: -%s", option);
}

// Processes the current option, if it is one, and moves on.
void parseOption(cookedArgs* args) {
  if (!cArgIsOption(args)) return;
  if (args->isLongOption())
    parseLongOption(cArgItem(args), args->parameter());
  else
    parseShortOption(cArgItem(args), args->parameter());
  cArgForth(args);
}

bool runOptions(cookedArgs* args) {
  NonOptionEncountered = false;
  while (!cArgOff(args) && cArgIsOption(args)) parseOption(args);
  // An option file read on the way has its own run; this one's result counts.
  NonOptionEncountered = !cArgOff(args);
  return NonOptionEncountered;
}

// The configuration file named name in directory.
void parseConfigurationFileOptionsInDirectory(const char* directory, const char* name) {
  vString path = combinePathAndFile(directory, name);
  parseFileOptions(path.buffer());
}

// The options of the QUIDEX variable, or of ETAGS in etags mode.
void parseEnvironmentOptions() {
  const char* name = "QUIDEX";
  const char* value = nullptr;
  if (Option.etags && getenv("ETAGS") != nullptr) {
    name = "ETAGS";
    value = getenv("ETAGS");
  } else {
    value = getenv("QUIDEX");
  }
  if (value == nullptr || value[0] == '\0') return;
  const std::string words(value);  // the environment may change under the options
  const std::unique_ptr<cookedArgs> args(cArgNewFromString(words.c_str()));
  verbose("Reading options from $QUIDEX\n");
  const optionSourceScope source(std::string(name) + " variable");
  if (runOptions(args.get())) error(WARNING, "Ignoring non-option in %s variable", name);
}

}  // namespace

bool isTrue(const char* value) {
  return strcasecmp(value, "1") == 0 || strcasecmp(value, "y") == 0 || strcasecmp(value, "yes") == 0 ||
         strcasecmp(value, "on") == 0;
}

bool isFalse(const char* value) {
  return strcasecmp(value, "0") == 0 || strcasecmp(value, "n") == 0 || strcasecmp(value, "no") == 0 ||
         strcasecmp(value, "off") == 0;
}

void setEtagsMode() {
  Option.etags = true;
  Option.sorted = SO_UNSORTED;
  Option.lineDirectives = false;
  Option.tagRelative = true;
}

void clearFilesRequired() { FilesRequired = false; }

void installHeaderListDefaults() {
  Option.headerExt = stringList::newFromArgv(HeaderExtensions);
  if (Option.verbose) {
    printf("    Setting default header extensions: ");
    Option.headerExt->print();
    putchar('\n');
  }
}

void previewFirstOption(cookedArgs* args) {
  while (!cArgOff(args) && cArgIsOption(args)) {
    const char* item = cArgItem(args);
    if (strcmp(item, "V") == 0 || strcmp(item, "verbose") == 0) {
      parseOption(args);
    } else if (strcmp(item, "options") == 0 && args->isLongOption() && strcmp(args->parameter(), "NONE") == 0) {
      fprintf(stderr, "No options will be read from files or environment\n");
      SkipConfiguration = true;
      cArgForth(args);
    } else {
      break;
    }
  }
}

void testEtagsInvocation() {
  std::string name = newLowerString(getExecutableName());
  if (name.find("etags") != std::string::npos) {
    verbose("Running in etags mode\n");
    setEtagsMode();
  }
}

void initOptions() {
  OptionFiles = std::make_unique<stringList>();
  verbose("Setting option defaults\n");
  installHeaderListDefaults();
  verbose("  Installing default language mappings:\n");
  installLanguageMapDefaults();
  verbose("  Installing default exclude patterns:\n");
  for (const char* const* name = DefaultExcluded; *name != nullptr; ++name) processExcludeOption("exclude", *name);
}

void readOptionConfiguration() {
  if (SkipConfiguration) return;
  const char* home = getenv("HOME");
  const std::string homeDirectory = home != nullptr ? home : "";
  parseFileOptions("/etc/quidex.conf");
  parseFileOptions("/usr/local/etc/quidex.conf");
  if (home != nullptr) parseConfigurationFileOptionsInDirectory(homeDirectory.c_str(), ".quidex");
  parseConfigurationFileOptionsInDirectory(".", ".quidex");
  parseEnvironmentOptions();
}

void parseOptions(cookedArgs* args) {
  if (runOptions(args)) FileNameMet = true;
}

void checkOptions() {
  if (Option.xref && Option.include.fileNames) {
    error(WARNING, "%s disables file name tags", "xref output");
    Option.include.fileNames = false;
  }
  checkUpdateOptions();
  if (Option.append && isDestinationStdout()) error(FATAL, "%s tags to stdout", "append mode is not compatible with");
  if (Option.filter) {
    if (Option.printTotals) {
      error(WARNING, "%s disables totals", "filter mode");
      Option.printTotals = false;
    }
    if (Option.tagFileName) error(WARNING, "%s ignores output tag file name", "filter mode");
  }
  if (Option.jobs == 0) {
    // One thread for each core the process may run on.
    cpu_set_t cpus;
    CPU_ZERO(&cpus);
    int count = sched_getaffinity(0, sizeof cpus, &cpus) == 0 ? CPU_COUNT(&cpus) : 0;
    if (count <= 0) count = static_cast<int>(sysconf(_SC_NPROCESSORS_ONLN));
    Option.jobs = count > 0 ? static_cast<unsigned int>(count) : 1;
  }
}

const char* currentOptionSource() { return OptionSource.c_str(); }

optionSourceScope::optionSourceScope(std::string source) : saved_(std::move(OptionSource)) {
  OptionSource = std::move(source);
}

optionSourceScope::~optionSourceScope() { OptionSource = std::move(saved_); }

bool filesRequired() { return FilesRequired && !Option.recurse; }

void freeOptionResources() {
  Option.tagFileName.reset();
  Option.fileList.reset();
  Option.filterTerminator.reset();
  freeExcludeList();
  Option.ignore.reset();
  Option.headerExt.reset();
  Option.etagsInclude.reset();
  OptionFiles.reset();
  OptionFileIds.clear();
}
