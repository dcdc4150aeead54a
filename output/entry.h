// Tag entries, the three output formats (vi-style lines, etags records,
// cross-reference lines) and the tag file from creation to close.
#ifndef QUIDEX_OUTPUT_ENTRY_H
#define QUIDEX_OUTPUT_ENTRY_H

#include <string>

#include "output/writer.h"
#include "util/vstring.h"

// One definition as a parser reports it. Strings are borrowed for the call
// to makeTagEntry.
struct tagEntryInfo {
  bool lineNumberEntry = false;     // address by line number, not by pattern
  unsigned long lineNumber = 0;     // line number of the definition
  long filePosition = 0;            // byte offset of the definition's line
  const char* language = nullptr;   // written in the language: field
  bool isFileScope = false;         // visible only inside its file
  bool isFileEntry = false;         // the tag names a source file itself
  bool truncateLine = false;        // cut the pattern just after the name
  const char* sourceFileName = nullptr;  // the file name written into the tag
  const char* name = nullptr;       // the tag name; never null
  const char* kindName = nullptr;   // long kind name, or null
  char kind = '\0';                 // one-letter kind, or NUL
  struct {
    const char* access = nullptr;
    const char* fileScope = nullptr;
    const char* implementation = nullptr;
    const char* inheritance = nullptr;
    const char* scope[2] = {nullptr, nullptr};    // kind name, scope name
    const char* signature = nullptr;
    const char* typeRef[2] = {nullptr, nullptr};  // kind, type name
  } extensionFields;
};

// Clears e and fills the defaults from the current source position.
void initTagEntry(tagEntryInfo* e, const char* name);
// Writes the entry in the current output format and counts it.
void makeTagEntry(const tagEntryInfo* tag);
// Writes the tag that names a source file itself (kind F, line 1), named
// by the base name of fileName.
void makeFileEntry(const char* fileName);
// Begin and end one etags section (the parse loop calls them per file).
void beginEtagsFile();
void endEtagsFile(const char* name);
// Cuts line just after the first whole-word occurrence of token (or the
// first occurrence when none stands alone) plus one more character.
void truncateTagLine(vString* line, const char* token, bool discardNewline);

// The tag file.
struct tagFile {
  std::string name;       // the tag file, or the temporary file for stdout output
  std::string directory;  // relative source paths are computed against it
  bufferedWriter out;     // the open output
  bool isOpen = false;
  struct {
    unsigned long added = 0;  // entries (pseudo-tags included) written in this run
    unsigned long prev = 0;   // lines already in the file when appending
  } numTags;
  struct {
    std::string section;  // records of the current source file
    bool active = false;  // between beginEtagsFile and endEtagsFile
  } etags;
  vString vLine;  // buffer for lines read back
};

extern tagFile TagFile;

// Prepares TagFile for writing; failures are fatal.
void openTagFile();
// Finishes the output: include sections, shortening, sorting or copying.
void closeTagFile(bool resize);
// TagFile.name.
const char* tagFileName();
// Releases what the tag file module holds.
void freeTagFileResources();

// Sorts the tag file in place with the system's sort program, then copies it
// to standard output when toStdout.
void externalSortTags(bool toStdout);
// Copies a file to standard output.
void catFile(const char* name);

#endif
