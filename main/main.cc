// The program: start-up, the run (main/pipeline) and the clean-up.
#include "main/main.h"

#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <new>

#include "main/args.h"
#include "main/options.h"
#include "main/pipeline.h"
#include "output/entry.h"
#include "parse/parse.h"
#include "parse/read.h"
#include "parse/regex.h"
#include "util/general.h"
#include "util/keyword.h"
#include "util/routines.h"

namespace {

[[noreturn]] void outOfMemory() { error(FATAL, "out of memory"); abort(); }

}  // namespace

int main(int argc, char** argv) {
  (void)argc;
  std::set_new_handler(outOfMemory);
  setCurrentDirectory();
  setExecutableName(argv[0]);
  checkRegex();
  cookedArgs* args = cArgNewFromArgv(argv + 1);
  previewFirstOption(args);
  testEtagsInvocation();
  initializeParsing();
  initOptions();
  readOptionConfiguration();
  verbose("Reading initial options from command line\n");
  parseOptions(args);
  checkOptions();
  // Threads hand large buffers (a file's tags) to each other; with the
  // allocator's adaptive threshold their freed memory stays mapped in every
  // thread's arena. A fixed threshold gives it back: on the kernel's sources
  // the peak falls from 1.2 GB to 0.94 GB at the cost of a few percent of
  // time. One thread has one arena and keeps the adaptive threshold, which
  // spares it the page faults of mapping every large buffer anew.
  if (Option.jobs > 1 && !Option.filter) mallopt(M_MMAP_THRESHOLD, 256 * 1024);

  const bool files = !cArgOff(args) || Option.fileList || Option.filter;
  bool nothingToDo = false;
  if (!files) {
    if (filesRequired())
      error(FATAL, "No files specified. Try \"%s --help\".", getExecutableName());
    else if (!Option.recurse && !(Option.etags && Option.etagsInclude))
      nothingToDo = true;
  }
  if (!nothingToDo) createTags(args, files);

  cArgDelete(args);
  freeKeywordTable();
  freeRoutineResources();
  freeSourceFileResources();
  freeTagFileResources();
  freeOptionResources();
  freeParserResources();
  freeRegexResources();
  if (fflush(stdout) != 0 || ferror(stdout)) error(FATAL | PERROR, "cannot write to standard output");
  exit(0);
}
