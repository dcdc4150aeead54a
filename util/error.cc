#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "util/general.h"
#include "util/routines.h"

namespace {
const char* ExecutableProgram = "quidex";
const char* ExecutableName = "quidex";
}  // namespace

void setExecutableName(const char* path) {
  ExecutableProgram = path;
  ExecutableName = baseFilename(path);
}

const char* getExecutableName() { return ExecutableName; }

const char* getExecutablePath() { return ExecutableProgram; }

void error(errorSelection selection, const char* format, ...) {
  int savedErrno = errno;
  fflush(stdout);
  fprintf(stderr, "%s: %s", getExecutableName(), (selection & WARNING) ? "Warning: " : "");
  va_list ap;
  va_start(ap, format);
  vfprintf(stderr, format, ap);
  va_end(ap);
  if (selection & PERROR) fprintf(stderr, " : %s", strerror(savedErrno));
  fputc('\n', stderr);
  if (selection & FATAL) exit(1);
}
