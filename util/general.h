// The one error reporter and the record of the program's own name.
#ifndef QUIDEX_UTIL_GENERAL_H
#define QUIDEX_UTIL_GENERAL_H

#include <atomic>
#include <string>
#include <string_view>
#include <vector>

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

// Messages held back while a file is tagged on a worker thread, so that
// they can be printed in the order of the walk. Each piece is for standard
// output (verbose text) or standard error (warnings).
struct messageBuffer {
  std::vector<std::pair<bool, std::string>> pieces;  // (to standard error, text)
  // Adds text for one stream, joining it to the last piece of that stream.
  void add(bool toStderr, std::string_view text);
  // Prints every piece to its stream and empties the buffer.
  void print();
  bool empty() const { return pieces.empty(); }
};
// Called before a message is written to standard error, so that a status
// line drawn there can make room; null for none. Set and cleared only while
// no file is being parsed.
extern std::atomic<void (*)()> BeforeStderrMessage;

// Where this thread's messages go; null prints them at once. A fatal error
// is always printed at once.
extern thread_local constinit messageBuffer* Messages;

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
