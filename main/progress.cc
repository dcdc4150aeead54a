// The progress line. Every call comes from the thread that walks the
// inputs; only the erasing before a message may come from another thread,
// so whether the line is on the screen is an atomic flag.
#include "main/progress.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <string>

#include "main/options.h"
#include "util/general.h"

namespace {

using progressClock = std::chrono::steady_clock;

// The state of the line of this run.
struct progressState {
  bool active = false;                 // the line is being drawn
  unsigned long found = 0;             // files the walk found so far
  unsigned long done = 0;              // files whose tags were handed on
  unsigned long long bytes = 0;        // bytes read by the parses done
  std::string current;                 // the file found last
  progressClock::time_point start;     // when the walk began
  progressClock::time_point lastDraw;  // when the line was drawn last
  bool drawnOnce = false;              // lastDraw is set
};
progressState Progress;
// The line is on the screen (messages erase it first).
std::atomic<bool> LineShown{false};

// At most ten redraws a second.
constexpr auto kRedrawInterval = std::chrono::milliseconds(100);

// Writes all of text to standard error's descriptor, bypassing the stream
// so that the line and the stream's messages never share a buffer.
void writeStderr(const std::string& text) {
  const char* p = text.data();
  size_t left = text.size();
  while (left > 0) {
    const ssize_t n = write(STDERR_FILENO, p, left);
    if (n <= 0) return;
    p += n;
    left -= static_cast<size_t>(n);
  }
}

// Removes the line from the screen before a message is printed.
void eraseLine() {
  if (LineShown.exchange(false)) writeStderr("\r\033[K");
}

// The terminal's width, or 80.
size_t terminalWidth() {
  struct winsize size = {};
  if (ioctl(STDERR_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) return size.ws_col;
  return 80;
}

void draw() {
  const auto now = progressClock::now();
  const double seconds = std::chrono::duration<double>(now - Progress.start).count();
  const double rate = seconds > 0 ? static_cast<double>(Progress.bytes) / 1e6 / seconds : 0.0;
  char head[128];
  snprintf(head, sizeof head, "%lu of %lu files, %.1f MB/s: ", Progress.done, Progress.found, rate);
  std::string line = head;
  // One screen line, so that the carriage return reaches its start; a long
  // name keeps its end.
  const size_t width = terminalWidth() - 1;
  if (line.size() < width) {
    const size_t room = width - line.size();
    const std::string& name = Progress.current;
    if (name.size() <= room) {
      line += name;
    } else if (room > 3) {
      size_t from = name.size() - (room - 3);
      while (from < name.size() && (static_cast<unsigned char>(name[from]) & 0xC0) == 0x80) ++from;
      line += "...";
      line += name.substr(from);
    }
  }
  writeStderr("\r" + line + "\033[K");
  LineShown = true;
  Progress.lastDraw = now;
  Progress.drawnOnce = true;
}

// Draws when the last drawing is old enough.
void maybeDraw() {
  if (!Progress.active) return;
  if (Progress.drawnOnce && progressClock::now() - Progress.lastDraw < kRedrawInterval) return;
  draw();
}

}  // namespace

void startProgress() {
  Progress = progressState();
  if (!Option.progress || !isatty(STDERR_FILENO)) return;
  // Verbose text on the same screen would run through the line.
  if (Option.verbose && isatty(STDOUT_FILENO)) return;
  Progress.active = true;
  Progress.start = progressClock::now();
  BeforeStderrMessage = eraseLine;
}

void progressFileFound(const char* fileName) {
  if (!Progress.active) return;
  ++Progress.found;
  Progress.current = fileName;
  maybeDraw();
}

void progressFileDone(unsigned long bytes) {
  if (!Progress.active) return;
  ++Progress.done;
  Progress.bytes += bytes;
  maybeDraw();
}

void endProgress() {
  if (!Progress.active) return;
  eraseLine();
  Progress.active = false;
  BeforeStderrMessage = nullptr;
}
