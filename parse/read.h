// The shared source reader. A source file is read once into memory; a file
// position is a byte offset into it. Characters are handed out one at a time
// or a line at a time, CR LF is folded to a line feed, NUL bytes are dropped,
// lines are counted and line directives optionally followed.
#ifndef QUIDEX_PARSE_READ_H
#define QUIDEX_PARSE_READ_H

#include <cstdio>
#include <memory>
#include <string>

#include "parse/parse.h"
#include "util/vstring.h"

// Character codes shared by the reader and the parsers. STRING_SYMBOL and
// CHAR_SYMBOL stand for a whole skipped string or character literal.
enum eCharacters {
  TAB = 9,
  NEWLINE = 10,
  VTAB = 11,
  FORMFEED = 12,
  CRETURN = 13,
  SPACE = 32,
  DOUBLE_QUOTE = 34,
  SINGLE_QUOTE = 39,
  BACKSLASH = 92,
  STRING_SYMBOL = ('S' + 128),
  CHAR_SYMBOL = ('C' + 128)
};

// The logical source position, which line directives can change.
struct sSource {
  vString name;                // the logical source file name
  std::string tagPath;         // the file name written into tags for it
  unsigned long lineNumber = 0;  // logical line number of the current line
  bool isHeader = false;       // the logical source is a header file
  langType language = LANG_NONE;  // its language by its name
};

// A source file open for reading. Each thread that tags files reads through
// one of these; `File` points at the calling thread's.
struct inputFile {
  vString name;                  // the file name exactly as opened
  bool hasPath = false;          // name has a '/'
  vString path;                  // the text before its last '/'
  vString line;                  // the line most recently read by fileReadLine
  unsigned long lineNumber = 0;  // physical number of the line most recently begun
  long filePosition = 0;         // byte offset of the start of that line
  int ungetch = 0;               // one pushed-back character, 0 for none
  bool eof = false;              // end of file was reached
  bool newLine = true;           // the next character begins a new line
  bool isOpen = false;           // a file is open
  sSource source;                // the logical source position

  // Called when a line directive names a file from its first line (the
  // file's own tag is then due); null for none.
  void (*onFileEntry)(const char* fileName) = nullptr;
  // The directory relative tag paths are computed against.
  std::string tagDirectory;

  // The file's bytes, kept from file to file and grown as needed.
  std::unique_ptr<char[]> storage;
  size_t storageCapacity = 0;
  // The current file's bytes and the reading position.
  const char* data = nullptr;
  size_t size = 0;
  bool hasNul = false;  // the bytes hold a NUL somewhere
  const char* cursor = nullptr;
  const char* end = nullptr;
};

// The source file of the calling thread. It starts at a reader of the main
// thread's own; a worker thread points it at its own reader.
extern thread_local constinit inputFile* File;

// Opens a source file for one parse; false (with a warning) when it cannot be read.
bool fileOpen(const char* fileName, langType language);
// Ends the parse of the current source file (its bytes stay until the next open).
void fileClose();
// True when end of file was reached.
inline bool fileEOF() { return File->eof; }
// Pushes one character back; 0 has no effect; a second push replaces the first.
inline void fileUngetc(int c) {
  if (c != 0) File->ungetch = c;
}
// The next character (0 to 255), or EOF.
int fileGetcSlow();
inline int fileGetc() {
  if (File->ungetch == 0 && !File->newLine && File->cursor < File->end) {
    unsigned char c = static_cast<unsigned char>(*File->cursor);
    if (c > CRETURN) {  // NUL, line feed and carriage return need care
      ++File->cursor;
      return c;
    }
  }
  return fileGetcSlow();
}
// The next line without its line feed (valid until the next read), or null.
const char* fileReadLine();
// The line of the current source file that starts at location, with its
// line feed as readLine gives it; its offset goes to *pSeekValue.
const char* readSourceLine(vString* vLine, long location, long* pSeekValue);
// The same, but looks at no more than maxLength + 2 bytes of the line: a
// longer line comes back cut, without its line end.
const char* readSourceLinePrefix(vString* vLine, long location, long* pSeekValue,
                                 size_t maxLength);
// Releases the calling thread's reader buffer.
void freeSourceFileResources();

#endif
