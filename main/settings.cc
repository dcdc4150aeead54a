// The settings record and the progress printer.
#include <cstdarg>
#include <cstdio>
#include <cstdlib>

#include "util/general.h"

#include "main/options.h"

optionValues Option;

void verbose(const char* format, ...) {
  if (!Option.verbose) return;
  va_list ap;
  va_start(ap, format);
  if (Messages == nullptr) {
    vprintf(format, ap);
  } else {
    char* text = nullptr;
    int n = vasprintf(&text, format, ap);
    if (n >= 0) Messages->add(false, std::string_view(text, static_cast<size_t>(n)));
    free(text);
  }
  va_end(ap);
}

void setDefaultTagFileName() {
  if (!Option.tagFileName) Option.tagFileName = std::make_unique<std::string>(Option.etags ? "TAGS" : "tags");
}
