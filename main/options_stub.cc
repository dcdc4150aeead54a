// Placeholder option machinery: the command line holds only file names until
// the option sources and handlers are written. Replaced by main/options.cc.
#include <cstring>

#include "main/args.h"
#include "main/options.h"
#include "util/routines.h"

namespace {
// Default header extensions.
const char* const kHeaderExtensions[] = {"h", "H", "hh", "hpp", "hxx", "h++", "inc", "def", nullptr};
}  // namespace

void previewFirstOption(cookedArgs*) {}
void testEtagsInvocation() {}
void initOptions() {
  Option.headerExt = stringList::newFromArgv(kHeaderExtensions);
  installLanguageMapDefaults();
}
void readOptionConfiguration() {}
void parseOptions(cookedArgs*) {}
void checkOptions() {}
bool filesRequired() { return true; }
bool isExcludedFile(const char*) { return false; }
bool isIgnoreToken(const char*, bool* pIgnoreParens, const char**) {
  if (pIgnoreParens != nullptr) *pIgnoreParens = false;
  return false;
}
bool isIncludeFile(const char* fileName) {
  return Option.headerExt && Option.headerExt->extensionMatched(fileExtension(fileName));
}
void freeOptionResources() {}
