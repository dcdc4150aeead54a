// The one error reporter and the record of the program's own name.
#ifndef QUIDEX_UTIL_GENERAL_H
#define QUIDEX_UTIL_GENERAL_H

// Selection bits for error(); they combine freely.
enum eErrorTypes {
  FATAL = 1,    // end the program with exit status 1 after the message
  WARNING = 2,  // put "Warning: " in front of the message text
  PERROR = 4    // append " : " and the system's text for errno
};
using errorSelection = int;

// Writes "<program>: [Warning: ]<message>[ : <strerror>]\n" to standard
// error; with FATAL it then ends the program with exit status 1. Callers
// never end the format with a newline.
[[gnu::format(printf, 2, 3)]] void error(errorSelection selection,
                                         const char* format, ...);

// Stores the program path as received and its base name. The pointer is
// kept, not copied: pass argv[0].
void setExecutableName(const char* path);
// The base name of the program path ("quidex").
const char* getExecutableName();
// The program path exactly as the process received it.
const char* getExecutablePath();

// Releases what the routines module keeps (the current directory).
void freeRoutineResources();

#endif
