#include <unistd.h>

#include <atomic>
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

thread_local constinit messageBuffer* Messages = nullptr;
std::atomic<void (*)()> BeforeStderrMessage{nullptr};

namespace {
// Lets a status line on standard error make room for a message.
void makeRoomOnStderr() {
  if (void (*hook)() = BeforeStderrMessage.load()) hook();
}
}  // namespace

void messageBuffer::add(bool toStderr, std::string_view text) {
  if (!pieces.empty() && pieces.back().first == toStderr)
    pieces.back().second.append(text);
  else
    pieces.emplace_back(toStderr, std::string(text));
}

void messageBuffer::print() {
  for (const auto& [toStderr, text] : pieces) {
    FILE* stream = toStderr ? stderr : stdout;
    if (toStderr) {
      fflush(stdout);
      makeRoomOnStderr();
    }
    fwrite(text.data(), 1, text.size(), stream);
  }
  pieces.clear();
}

void error(errorSelection selection, const char* format, ...) {
  int savedErrno = errno;
  std::string text = getExecutableName();
  text += ": ";
  if (selection & WARNING) text += "Warning: ";
  va_list ap;
  va_start(ap, format);
  appendFormatV(text, format, ap);
  va_end(ap);
  if (selection & PERROR) {
    text += " : ";
    text += strerror(savedErrno);
  }
  text += '\n';
  if (Messages != nullptr && !(selection & FATAL)) {
    Messages->add(true, text);
    return;
  }
  // What this thread held back comes first.
  if (Messages != nullptr) Messages->print();
  fflush(stdout);
  makeRoomOnStderr();
  fwrite(text.data(), 1, text.size(), stderr);
  // Other threads may still be parsing or sorting: the process ends without
  // destroying what they use. What must be undone at any end (a temporary
  // tag file) is registered with at_quick_exit.
  if (selection & FATAL) {
    // A second thread to fail meanwhile waits for the first to end the run.
    static std::atomic_flag ending = ATOMIC_FLAG_INIT;
    if (ending.test_and_set()) for (;;) pause();
    quick_exit(1);
  }
}
