// Character-string routines and the file and path routines: file status,
// base names and extensions, absolute and relative paths, the recursive-link
// test and private temporary files. '/' is the only path separator.
#ifndef QUIDEX_UTIL_ROUTINES_H
#define QUIDEX_UTIL_ROUTINES_H

#include <cstdarg>
#include <cstdio>
#include <string>

#include "util/vstring.h"

// Compares ignoring ASCII case; returns the first non-zero difference of the
// upper-cased characters (negative when s1 sorts first), or 0.
int struppercmp(const char* s1, const char* s2);
// The same, but stops with 0 after n equal positions.
int strnuppercmp(const char* s1, const char* s2, size_t n);
// Converts a C string in place.
void toLowerString(char* str);
void toUpperString(char* str);
// Converted copies.
std::string newLowerString(const char* str);
std::string newUpperString(const char* str);

// The working directory at start-up, always ending with '/'.
extern std::string CurrentDirectory;
// Records the working directory (of any length) in CurrentDirectory.
void setCurrentDirectory();

// The facts about one name, as returned by eStat.
struct fileStatus {
  std::string name;             // the name these facts are about
  bool exists = false;          // its status could be read
  bool isSymbolicLink = false;  // the name itself is a link
  bool isDirectory = false;     // what it leads to is a directory
  bool isNormalFile = false;    // what it leads to is a regular file
  bool isExecutable = false;    // the owner-execute bit is set
  unsigned long size = 0;       // size in bytes
  bool cached = false;          // the record holds the facts of `name`
};

// The one shared status record for fileName; asking again for the most
// recently examined name does not read the file system again.
fileStatus* eStat(const char* fileName);
// Empties the cache so that the next eStat reads again.
void eStatFree(fileStatus* status);
// eStat(fileName)->exists.
bool doesFileExist(const char* fileName);

// The text after the last '/', or filePath itself (no copy).
const char* baseFilename(const char* filePath);
// The text after the last '.' of the base name, or "" (no copy).
const char* fileExtension(const char* fileName);
// True when the first character is '/'.
bool isAbsolutePath(const char* path);
// path + '/' (unless path ends with one) + file; an empty path gives "/file".
vString combinePathAndFile(const char* path, const char* file);
// The absolute form of file with "." and ".." elements removed textually.
std::string absoluteFilename(const char* file);
// The absolute directory part of file with its final '/', or CurrentDirectory.
std::string absoluteDirname(const char* file);
// file expressed relative to the absolute directory dir (ending with '/').
std::string relativeFilename(const char* file, const char* dir);
// True when both names lead to the same file (device and inode).
bool isSameFile(const char* name1, const char* name2);
// True when dirName is a symbolic link to one of its own ancestors.
bool isRecursiveLink(const char* dirName);
// Creates a new private (0600) temporary file "tags..." in $TMPDIR or /tmp,
// opened exclusively for reading and writing, and returns its descriptor;
// the name goes to *pName (the caller removes the file). Failures are fatal.
int tempFile(std::string* pName);

// Appends printf-style text to out.
[[gnu::format(printf, 2, 3)]] void appendFormat(std::string& out, const char* format, ...);
// The same for a list of arguments.
void appendFormatV(std::string& out, const char* format, va_list ap);

// The next line of any stream, with its line feed (CR and CR LF endings
// become a line feed; the text stops at a NUL byte), or null at end of file.
const char* readLine(vString* vLine, FILE* fp);

#endif
