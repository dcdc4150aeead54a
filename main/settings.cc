// The settings record and the progress printer.
#include <cstdarg>
#include <cstdio>
#include <cstdlib>

#include "util/general.h"
#include "util/routines.h"

#include "main/options.h"

optionValues Option;

void verbose(const char* format, ...) {
  if (!Option.verbose) return;
  va_list ap;
  va_start(ap, format);
  // With Messages null the text prints at once; otherwise it waits in that buffer, so output from
  // parallel parses still comes out in walk order.
  if (Messages == nullptr) {
    vprintf(format, ap);
  } else {
    std::string text;
    appendFormatV(text, format, ap);
    Messages->add(false, text);
  }
  va_end(ap);
}

// Reads Option.etags when called, so changing it afterwards leaves the name as set.
void setDefaultTagFileName() {
  if (!Option.tagFileName) Option.tagFileName = std::make_unique<std::string>(Option.etags ? "TAGS" : "tags");
}
