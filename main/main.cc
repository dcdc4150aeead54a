// The program: start-up, the walk over every input, the totals report.
#include "main/main.h"

#include <dirent.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <new>

#include "main/args.h"
#include "main/options.h"
#include "output/entry.h"
#include "output/update.h"
#include "parse/parse.h"
#include "parse/read.h"
#include "parse/regex.h"
#include "util/general.h"
#include "util/keyword.h"
#include "util/routines.h"

namespace {

bool createTagsForEntry(const char* entryName);

bool recurseIntoDirectory(const char* dirName) {
  if (isRecursiveLink(dirName)) {
    verbose("ignoring \"%s\" (recursive link)\n", dirName);
    return false;
  }
  if (!Option.recurse) {
    verbose("ignoring \"%s\" (directory)\n", dirName);
    return false;
  }
  verbose("RECURSING into directory \"%s\"\n", dirName);
  DIR* dir = opendir(dirName);
  if (dir == nullptr) {
    error(WARNING | PERROR, "cannot recurse into directory \"%s\"", dirName);
    return false;
  }
  bool resize = false;
  const bool atTop = strcmp(dirName, ".") == 0;
  while (struct dirent* entry = readdir(dir)) {
    if (strcmp(entry->d_name, ".") == 0 || strcmp(entry->d_name, "..") == 0) continue;
    if (atTop) {
      resize |= createTagsForEntry(entry->d_name);
    } else {
      vString path = combinePathAndFile(dirName, entry->d_name);
      resize |= createTagsForEntry(path.buffer());
    }
  }
  closedir(dir);
  return resize;
}

bool createTagsForEntry(const char* entryName) {
  bool resize = false;
  fileStatus* status = eStat(entryName);
  if (isExcludedFile(entryName)) {
    verbose("excluding \"%s\"\n", entryName);
  } else if (status->isSymbolicLink && !Option.followLinks) {
    verbose("ignoring \"%s\" (symbolic link)\n", entryName);
  } else if (!status->exists) {
    error(WARNING | PERROR, "cannot open source file \"%s\"", entryName);
  } else if (status->isDirectory) {
    resize = recurseIntoDirectory(entryName);
  } else if (!status->isNormalFile) {
    verbose("ignoring \"%s\" (special file)\n", entryName);
  } else {
    resize = parseFile(entryName);
  }
  eStatFree(eStat(entryName));
  return resize;
}

bool createTagsFromFileInput(FILE* fp, bool filter) {
  if (fp == nullptr) return false;
  bool resize = false;
  cookedArgs* args = cArgNewFromLineFile(fp);
  parseOptions(args);
  while (!cArgOff(args)) {
    noteUpdatedEntry(cArgItem(args));
    resize |= createTagsForEntry(cArgItem(args));
    if (filter) {
      if (Option.filterTerminator) fputs(Option.filterTerminator->c_str(), stdout);
      if (fflush(stdout) != 0) error(FATAL | PERROR, "cannot write to standard output");
    }
    cArgForth(args);
    parseOptions(args);
  }
  cArgDelete(args);
  return resize;
}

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

  bool resize = false;
  long timeStamps[3] = {0, 0, 0};
  const bool files = !cArgOff(args) || Option.fileList || Option.filter;
  bool nothingToDo = false;
  if (!files) {
    if (filesRequired())
      error(FATAL, "No files specified. Try \"%s --help\".", getExecutableName());
    else if (!Option.recurse && !(Option.etags && Option.etagsInclude))
      nothingToDo = true;
  }
  if (!nothingToDo) {
    if (!Option.filter) openTagFile();
    if (Option.printTotals) timeStamps[0] = clock();
    if (!cArgOff(args)) {
      verbose("Reading command line arguments\n");
      while (!cArgOff(args)) {
        noteUpdatedEntry(cArgItem(args));
        resize |= createTagsForEntry(cArgItem(args));
        cArgForth(args);
        parseOptions(args);
      }
    }
    if (Option.fileList) {
      verbose("Reading list file\n");
      if (*Option.fileList == "-") {
        resize |= createTagsFromFileInput(stdin, false);
      } else {
        FILE* fp = fopen(Option.fileList->c_str(), "r");
        if (fp == nullptr) error(FATAL | PERROR, "cannot open list file \"%s\"", Option.fileList->c_str());
        resize |= createTagsFromFileInput(fp, false);
        fclose(fp);
      }
    }
    if (Option.filter) {
      verbose("Reading filter input\n");
      resize |= createTagsFromFileInput(stdin, true);
    }
    if (!files && Option.recurse) {
      noteUpdatedEntry(".");
      resize = recurseIntoDirectory(".");
    }
    if (Option.printTotals) timeStamps[1] = clock();
    if (!Option.filter) closeTagFile(resize);
    if (Option.printTotals) timeStamps[2] = clock();
    if (Option.printTotals) printTotals(timeStamps);
  }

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
