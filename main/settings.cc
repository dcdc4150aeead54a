// The settings record and the progress printer.
#include <cstdarg>
#include <cstdio>

#include "main/options.h"

optionValues Option;

void verbose(const char* format, ...) {
  if (!Option.verbose) return;
  va_list ap;
  va_start(ap, format);
  vprintf(format, ap);
  va_end(ap);
}

void setDefaultTagFileName() {
  if (!Option.tagFileName) Option.tagFileName = std::make_unique<std::string>(Option.etags ? "TAGS" : "tags");
}
