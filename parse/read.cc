#include "parse/read.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "main/options.h"
#include "util/general.h"
#include "util/routines.h"

namespace {
// The main thread's reader.
inputFile MainReader;
}  // namespace

thread_local constinit inputFile* File = &MainReader;

namespace {

// Buffers up to this size grow by doubling and are kept; a larger file gets
// a buffer of its own size, given back when a much smaller file follows.
constexpr size_t kKeptStorage = size_t{4} << 20;

// Makes room for n bytes in the reader's storage, which is not cleared first.
void reserveStorage(size_t n) {
  const size_t held = File->storageCapacity;
  if (n <= held && (held <= kKeptStorage || n > held / 4)) return;
  const size_t capacity = n > kKeptStorage ? n : std::max(n, std::min(held * 2, kKeptStorage));
  File->storage.reset();
  File->storage = std::unique_ptr<char[]>(new char[capacity]);
  File->storageCapacity = capacity;
}

// Reads the whole file into the reader's storage; false (errno set) when it cannot.
bool readWholeFile(const char* fileName, size_t* size) {
  int fd = open(fileName, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st;
  size_t expected = 0;
  if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0)
    expected = static_cast<size_t>(st.st_size);
  reserveStorage(expected + 1);
  size_t used = 0;
  for (;;) {
    if (used == File->storageCapacity) {
      // The file grew while it was read: keep what is there.
      const size_t capacity = File->storageCapacity * 2 + 65536;
      auto bigger = std::unique_ptr<char[]>(new char[capacity]);
      memcpy(bigger.get(), File->storage.get(), used);
      File->storage = std::move(bigger);
      File->storageCapacity = capacity;
    }
    ssize_t n = read(fd, File->storage.get() + used, File->storageCapacity - used);
    if (n < 0) {
      if (errno == EINTR) continue;
      int saved = errno;
      close(fd);
      errno = saved;
      return false;
    }
    if (n == 0) break;
    used += static_cast<size_t>(n);
  }
  close(fd);
  *size = used;
  return true;
}

// Takes ownership of fileName as the logical source and derives the rest.
// The language is detected from the name unless the caller already knows it.
void setSourceFileParameters(vString fileName, langType language = LANG_DETECT) {
  File->source.name = std::move(fileName);
  const char* name = File->source.name.buffer();
  if (!Option.tagRelative || isAbsolutePath(name))
    File->source.tagPath = name;
  else
    File->source.tagPath = relativeFilename(name, File->tagDirectory.c_str());
  File->source.isHeader = isIncludeFile(name);
  File->source.language = language >= 0 ? language : getFileLanguage(name);
}

long offsetOf(const char* p) { return static_cast<long>(p - File->data); }

// At the start of a line beginning with '#': follows a line directive when
// the line holds one, leaving the cursor after the consumed part. Returns
// false (cursor unchanged) when the line is ordinary text.
bool processLineDirective() {
  const char* p = File->cursor + 1;  // past '#'
  const char* end = File->end;
  auto blank = [&](const char* q) { return q < end && (*q == ' ' || *q == '\t'); };
  while (blank(p)) ++p;
  if (p < end && isdigit(static_cast<unsigned char>(*p))) {
    // a bare number
  } else if (end - p >= 5 && strncmp(p, "line", 4) == 0 && (p[4] == ' ' || p[4] == '\t')) {
    p += 4;
    while (blank(p)) ++p;
  } else {
    return false;
  }
  unsigned long n = 0;
  bool digits = false;
  while (p < end && isdigit(static_cast<unsigned char>(*p))) {
    n = n * 10 + static_cast<unsigned long>(*p - '0');
    digits = true;
    ++p;
  }
  if (!digits || !blank(p) || n == 0) return false;
  while (blank(p)) ++p;
  std::string name;
  if (p < end && *p == '"') {
    ++p;
    while (p < end && *p != '"' && *p != '\n') {
      if (*p != '\0') name.push_back(*p);
      ++p;
    }
    if (p < end && *p == '"') ++p;
  } else {
    while (p < end && *p != ' ' && *p != '\t' && *p != '\n') {
      if (*p != '\0' && !(*p == '\r' && p + 1 < end && p[1] == '\n')) name.push_back(*p);
      ++p;
    }
    if (p < end && (*p == ' ' || *p == '\t')) ++p;
  }
  if (name.empty()) {
    File->source.lineNumber = n - 1;
  } else if (getFileLanguage(name.c_str()) != LANG_NONE) {
    if (isAbsolutePath(name.c_str()) || !File->hasPath)
      setSourceFileParameters(vString(name));
    else
      setSourceFileParameters(combinePathAndFile(File->path.buffer(), name.c_str()));
    File->source.lineNumber = n - 1;
  }
  if (Option.include.fileNames && !name.empty() && n == 1 && File->onFileEntry != nullptr) {
    File->onFileEntry(name.c_str());
  }
  File->cursor = p;
  return true;
}

// Begins the line at the cursor: counts it and records where it starts.
void beginLine() {
  ++File->lineNumber;
  ++File->source.lineNumber;
  File->filePosition = offsetOf(File->cursor);
  File->newLine = false;
  if (*File->cursor == '#' && Option.lineDirectives) processLineDirective();
}

}  // namespace

bool fileOpen(const char* fileName, langType language) {
  File->isOpen = false;
  size_t size = 0;
  if (!readWholeFile(fileName, &size)) {
    error(WARNING | PERROR, "cannot open \"%s\"", fileName);
    return false;
  }
  File->name.copyS(fileName);
  const char* slash = strrchr(fileName, '/');
  File->hasPath = slash != nullptr;
  File->path.clear();
  if (slash != nullptr) File->path.ncatS(fileName, static_cast<size_t>(slash - fileName));
  File->data = File->storage.get();
  File->size = size;
  File->cursor = File->data;
  File->end = File->data + size;
  File->hasNul = memchr(File->data, '\0', size) != nullptr;
  File->filePosition = 0;
  File->lineNumber = 0;
  File->eof = false;
  File->newLine = true;
  // A character a parser left pushed back belongs to the file it read.
  File->ungetch = 0;
  File->line.clear();
  File->isOpen = true;
  // The parse loop has detected (or forced) the file's language already.
  setSourceFileParameters(vString(fileName), language);
  File->source.lineNumber = 0;
  verbose("OPENING %s as %s language %sfile\n", fileName, getLanguageName(language),
          File->source.isHeader ? "include " : "");
  return true;
}

void fileClose() {
  if (!File->isOpen) return;
  File->isOpen = false;
  // The bytes stay until the next open: tag lines of this file may still be
  // re-read while an etags section is finished.
}

int fileGetcSlow() {
  if (File->ungetch != 0) {
    int c = File->ungetch;
    File->ungetch = 0;
    return c;
  }
  for (;;) {
    if (File->cursor >= File->end) {
      File->eof = true;
      return EOF;
    }
    if (File->newLine) beginLine();
    if (File->cursor >= File->end) continue;
    int c = static_cast<unsigned char>(*File->cursor++);
    if (c == '\n') {
      File->newLine = true;
    } else if (c == '\r') {
      if (File->cursor < File->end && *File->cursor == '\n') {
        ++File->cursor;
        c = '\n';
        File->newLine = true;
      }
    } else if (c == '\0') {
      continue;  // NUL bytes are never delivered
    }
    return c;
  }
}

const char* fileReadLine() {
  File->line.clear();
  if (File->cursor >= File->end) {
    File->eof = true;
    return nullptr;
  }
  if (File->newLine) beginLine();
  const char* start = File->cursor;
  const size_t available = static_cast<size_t>(File->end - start);
  const char* nl = static_cast<const char*>(memchr(start, '\n', available));
  // The line without its line feed; a CR right before the line feed goes
  // with it, a lone CR stays, NUL bytes are dropped.
  size_t textLength = nl != nullptr ? static_cast<size_t>(nl - start) : available;
  if (nl != nullptr && textLength > 0 && start[textLength - 1] == '\r') --textLength;
  if (!File->hasNul || memchr(start, '\0', textLength) == nullptr) {
    File->line.catS(std::string_view(start, textLength));
  } else {
    for (size_t i = 0; i < textLength; ++i) File->line.addChar(static_cast<unsigned char>(start[i]));
  }
  if (nl != nullptr) {
    File->cursor = nl + 1;
    File->newLine = true;
  } else {
    File->cursor = File->end;
  }
  return File->line.buffer();
}

const char* readSourceLinePrefix(vString* vLine, long location, long* pSeekValue,
                                 size_t maxLength) {
  const char* data = File->data;
  size_t size = File->size;
  if (location < 0 || static_cast<size_t>(location) >= size)
    error(FATAL, "Unexpected end of file: %s", File->name.buffer());
  if (pSeekValue != nullptr) *pSeekValue = location;
  const char* start = data + location;
  // Only as much of the line is looked at as the caller can use, so that a
  // tag on a line of megabytes costs no more than one on a short line.
  const size_t available = std::min(size - static_cast<size_t>(location),
                                    maxLength > SIZE_MAX - 2 ? SIZE_MAX : maxLength + 2);
  const char* nl = static_cast<const char*>(memchr(start, '\n', available));
  size_t len = (nl != nullptr ? static_cast<size_t>(nl - start) + 1 : available);
  // As a C string the line stops at a NUL byte.
  size_t n = strnlen(start, len);
  vLine->clear();
  vLine->catS(std::string_view(start, n));
  // Line ends are made a single line feed; a text cut short (at a NUL, or
  // by the length asked for) has no line end.
  const bool wholeLine = (n == len) && (nl != nullptr || len == size - static_cast<size_t>(location));
  if (wholeLine && n >= 2 && start[n - 2] == '\r' && start[n - 1] == '\n') {
    vLine->truncate(n - 2);
    vLine->addChar('\n');
  } else if (wholeLine && n >= 1 && start[n - 1] == '\r') {
    vLine->truncate(n - 1);
    vLine->addChar('\n');
  }
  return vLine->buffer();
}

const char* readSourceLine(vString* vLine, long location, long* pSeekValue) {
  return readSourceLinePrefix(vLine, location, pSeekValue, SIZE_MAX);
}

void freeSourceFileResources() {
  File->storage.reset();
  File->storageCapacity = 0;
  File->data = File->cursor = File->end = nullptr;
  File->size = 0;
}
