// The settings record of a run, the progress printer, and the option
// machinery that fills the record from every option source.
#ifndef QUIDEX_MAIN_OPTIONS_H
#define QUIDEX_MAIN_OPTIONS_H

#include <memory>
#include <string>

#include "parse/parse.h"
#include "util/strlist.h"

class cookedArgs;

// How tags are addressed.
enum eLocate { EX_MIX = 0, EX_LINENUM = 1, EX_PATTERN = 2 };
using exCmd = eLocate;

// How the tag file is sorted.
enum sortType { SO_UNSORTED = 0, SO_SORTED = 1, SO_FOLDSORTED = 2 };

enum eOptionLimits { MaxSupportedTagFormat = 2 };

// Every setting of a run.
struct optionValues {
  struct {
    bool fileNames = false;      // a tag for each source file (--extra=+f)
    bool qualifiedTags = false;  // class-qualified tags (--extra=+q)
    bool fileScope = true;       // tags for names visible only in their file
  } include;
  struct {
    bool access = false;
    bool fileScope = true;
    bool implementation = false;
    bool inheritance = false;
    bool kind = true;
    bool kindKey = false;
    bool kindLong = false;
    bool language = false;
    bool lineNumber = false;
    bool scope = true;
    bool signature = false;
    bool typeRef = true;
  } extensionFields;
  std::unique_ptr<stringList> ignore;  // -I entries: NAME, NAME+, NAME=REPLACEMENT
  bool append = false;                 // add to an existing tag file
  bool backward = false;               // search patterns with '?'
  bool etags = false;                  // Emacs-style output
  exCmd locate = EX_MIX;               // how tags are addressed
  bool recurse = false;                // descend into directories
  sortType sorted = SO_SORTED;         // how the tag file is sorted
  bool verbose = false;                // progress messages on standard output
  bool xref = false;                   // cross-reference listing
  std::unique_ptr<std::string> fileList;       // -L: file of source names
  std::unique_ptr<std::string> tagFileName;    // -f/-o: the tag file
  std::unique_ptr<stringList> headerExt;       // extensions of header files
  std::unique_ptr<stringList> etagsInclude;    // etags include sections
  unsigned int tagFileFormat = 2;              // 1 or 2
  bool if0 = false;                            // read "#if 0" branches
  bool kindLong = false;                       // stored only
  langType language = LANG_DETECT;             // forced language
  bool followLinks = true;                     // follow symbolic links
  bool filter = false;                         // filter mode
  std::unique_ptr<std::string> filterTerminator;  // written after each file in filter mode
  bool tagRelative = false;                    // paths relative to the tag file
  bool printTotals = false;                    // the totals report
  bool lineDirectives = false;                 // follow #line directives
  unsigned int jobs = 0;                       // threads that parse files; 0: one per core
  size_t sortMemory = 0;                       // bytes the sort may hold; 0: a quarter of memory
  bool update = false;                         // replace the named files' tags in an existing tag file
  bool progress = false;                       // a progress line on a terminal's standard error
};

// The settings of this run.
extern optionValues Option;

// Prints to standard output when Option.verbose is set.
[[gnu::format(printf, 1, 2)]] void verbose(const char* format, ...);
// Sets the tag file name to "tags" ("TAGS" in etags mode) unless one was given.
void setDefaultTagFileName();

// Option sources and their effects.
// Lets a leading -V or --options=NONE act before option files are read.
void previewFirstOption(cookedArgs* args);
// Switches to etags mode when the program's name contains "etags".
void testEtagsInvocation();
// Installs the defaults: header extensions, language maps, exclusions.
void initOptions();
// Reads the configuration files and the environment variable.
void readOptionConfiguration();
// Processes the options at the iterator's position, stopping at a non-option.
void parseOptions(cookedArgs* args);
// Checks the settings for consistency once the leading options are read.
void checkOptions();
// Where the option being processed comes from: "command line", an option
// file, the environment variable, a list file or filter input, for messages
// about the option.
const char* currentOptionSource();
// Names the source of the options read while it lives.
class optionSourceScope {
 public:
  explicit optionSourceScope(std::string source);
  ~optionSourceScope();
  optionSourceScope(const optionSourceScope&) = delete;
  optionSourceScope& operator=(const optionSourceScope&) = delete;

 private:
  std::string saved_;  // the source before this one
};
// True when the run needs source names (no -R and nothing else to do).
bool filesRequired();
// True when the walk is to skip name.
bool isExcludedFile(const char* name);
// True when the C-family reader is to ignore the identifier name.
bool isIgnoreToken(const char* name, bool* pIgnoreParens, const char** replacement);
// True when fileName's extension is a header extension.
bool isIncludeFile(const char* fileName);
// Releases what the settings hold.
void freeOptionResources();

#endif
