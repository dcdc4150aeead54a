// Tag entries, the three output formats (vi-style lines, etags records,
// cross-reference lines) and the tag file from creation to close.
#ifndef QUIDEX_OUTPUT_ENTRY_H
#define QUIDEX_OUTPUT_ENTRY_H

#include <string>
#include <vector>

#include "parse/parse.h"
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

// The tags of one source file, formed in memory by the thread that parses
// it, before they reach the tag file in the order of the walk.
struct fileTags {
  std::string text;          // lines in the output format; in etags mode whole sections
  unsigned long count = 0;   // entries made
  std::string etagsSection;  // records of the etags section being built
  vString line;              // scratch: a source line read back
  // Anonymous blocks are numbered across the whole run: the number before
  // this file's first one is asked for only when the file has one.
  unsigned long (*anonymousBase)(void* context) = nullptr;  // null: numbering starts at 0
  void* anonymousContext = nullptr;                           // handed to anonymousBase
  bool haveAnonymousBase = false;                            // anonymousFirst is set
  unsigned long anonymousFirst = 0;                          // the number before this file's first
  unsigned long anonymousCount = 0;                          // anonymous blocks of this file so far
  // A file parsed ahead of its turn names its anonymous blocks with
  // placeholders, numbered when it is handed on (vi-style lines only).
  bool deferAnonymous = false;
  std::vector<size_t> anonymousMarks;  // where placeholders start in text

  // Empties the tags for a new file or a rewound pass.
  void clear();
};

// The tags of the file the calling thread parses. It starts at a record of
// the main thread's own; a worker thread points it at its own.
extern thread_local constinit fileTags* Tags;

// The name of the next anonymous block, "__anon<n>", n counted across the
// run (a placeholder for n in a file that defers them).
std::string nextAnonymousName();
// Numbers the placeholders of a deferring file's tag lines, given the
// anonymous blocks of every file before it.
void numberAnonymousNames(fileTags& tags, unsigned long before);
// Writes a tag for name at the current source position when kinds[kind] is
// enabled and name is not empty.
void makeSimpleTag(const vString& name, const kindOption* kinds, int kind);

// Clears e and fills the defaults from the current source position.
void initTagEntry(tagEntryInfo* e, const char* name);
// Writes the entry in the current output format into Tags and counts it.
void makeTagEntry(const tagEntryInfo* tag);
// Writes the tag that names a source file itself (kind F, line 1), named
// by the base name of fileName.
void makeFileEntry(const char* fileName);
// Begin and end one etags section in Tags (the parse loop calls them per file).
void beginEtagsFile();
void endEtagsFile(const char* name);
// Cuts line just after the first whole-word occurrence of token (or the
// first occurrence when none stands alone) plus one more character.
void truncateTagLine(vString* line, const char* token, bool discardNewline);

// The tag file.
struct tagFile {
  std::string name;       // the tag file as named, "-" for standard output
  std::string directory;  // relative source paths are computed against it
  bool isOpen = false;
  struct {
    unsigned long added = 0;  // entries (pseudo-tags included) written in this run
    unsigned long prev = 0;   // lines already in the file when appending
  } numTags;
};

extern tagFile TagFile;

// Prepares the tag file for writing; failures are fatal. A tag file is
// written to a temporary file beside it and replaces it in one step at the
// close (in place only where its directory cannot be written).
void openTagFile();
// Adds the tags of one source file (their text is taken), in walk order.
void addFileTags(fileTags& tags);
// When the output is sorted, takes the tag lines of one source file at once,
// whatever the walk order (the sort decides theirs), and returns true; any
// thread may call it. addFileTags must still follow, in walk order, for the
// count. Otherwise returns false and takes nothing.
bool addFileTagsAnyOrder(fileTags& tags);
// Finishes the output: include sections, sorting, the replacement of the
// old file or the copy to standard output.
void closeTagFile();
// TagFile.name.
const char* tagFileName();
// True when tags go to standard output (-x, --filter, -f - or -f /dev/stdout).
bool isDestinationStdout();
// Releases what the tag file module holds.
void freeTagFileResources();

#endif
