/*
 * Collects helpers for case folding, file status, path arithmetic, temporary files, formatted text
 * and line reading. Relative names are resolved against CurrentDirectory, so setCurrentDirectory()
 * must run before absoluteFilename() and the functions built on it. File status comes from a
 * record that each thread reuses from call to call. Failures to create a temporary file or to read
 * a line end the program through error() and are not reported to the caller.
 */
#include "util/routines.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "util/general.h"

std::string CurrentDirectory;

namespace {
thread_local fileStatus Status;  // the status record eStat hands out to this thread
}  // namespace

// Compares without regard to case and returns the difference of the first unequal pair, or 0. The
// casts matter because toupper() is undefined for negative char values.
int struppercmp(const char* s1, const char* s2) {
  int result;
  do {
    result = toupper(static_cast<unsigned char>(*s1)) - toupper(static_cast<unsigned char>(*s2));
  } while (result == 0 && *s1++ != '\0' && *s2++ != '\0');
  return result;
}

// Compares at most n characters. n must be at least 1, because the first pair is compared before n
// is counted down.
int strnuppercmp(const char* s1, const char* s2, size_t n) {
  int result;
  do {
    result = toupper(static_cast<unsigned char>(*s1)) - toupper(static_cast<unsigned char>(*s2));
  } while (result == 0 && --n > 0 && *s1++ != '\0' && *s2++ != '\0');
  return result;
}

void toLowerString(char* str) {
  for (; *str != '\0'; ++str) *str = static_cast<char>(tolower(static_cast<unsigned char>(*str)));
}

void toUpperString(char* str) {
  for (; *str != '\0'; ++str) *str = static_cast<char>(toupper(static_cast<unsigned char>(*str)));
}

std::string newLowerString(const char* str) {
  std::string s(str);
  toLowerString(s.data());
  return s;
}

std::string newUpperString(const char* str) {
  std::string s(str);
  toUpperString(s.data());
  return s;
}

void setCurrentDirectory() {
  // The working directory may be of any length.
  char* cwd = getcwd(nullptr, 0);
  if (cwd == nullptr) {
    perror("");
    // Even after a failure the directory ends in '/', as absoluteFilename() needs when it joins a
    // name directly to it.
    CurrentDirectory = "/";
    return;
  }
  CurrentDirectory = cwd;
  free(cwd);
  if (CurrentDirectory.empty() || CurrentDirectory.back() != '/') CurrentDirectory.push_back('/');
}

void freeRoutineResources() {
  CurrentDirectory.clear();
  CurrentDirectory.shrink_to_fit();
}

// Remembers the last name asked for, including a missing file, so repeated questions cost no
// system call but do not see later changes on disk. A call with another name overwrites the
// record, so copy what you need before asking again.
fileStatus* eStat(const char* fileName) {
  if (Status.cached && Status.name == fileName) return &Status;
  Status = fileStatus();
  Status.name = fileName;
  Status.cached = true;
  struct stat st;
  if (lstat(fileName, &st) != 0) return &Status;
  Status.isSymbolicLink = S_ISLNK(st.st_mode);
  // For a link, the second call replaces st with the target's data; the type, size and permission
  // fields below then describe the target, while isSymbolicLink still describes the name itself.
  if (Status.isSymbolicLink && stat(fileName, &st) != 0) {
    // A dangling link: its status can be read, but it leads nowhere.
    Status.exists = false;
    return &Status;
  }
  Status.exists = true;
  Status.isDirectory = S_ISDIR(st.st_mode);
  Status.isNormalFile = S_ISREG(st.st_mode);
  Status.isExecutable = (st.st_mode & S_IXUSR) != 0;
  Status.size = static_cast<unsigned long>(st.st_size);
  return &Status;
}

// Makes the next eStat() for this name read the disk again; the record itself is not freed.
void eStatFree(fileStatus* status) {
  status->name.clear();
  status->cached = false;
}

bool doesFileExist(const char* fileName) { return eStat(fileName)->exists; }

const char* baseFilename(const char* filePath) {
  const char* slash = strrchr(filePath, '/');
  return slash == nullptr ? filePath : slash + 1;
}

// Searches the base name only, so "dir.d/file" has no extension. "a.tar.gz" gives "gz" and ".rc"
// gives "rc". The result points into fileName unless it is empty for want of a dot.
const char* fileExtension(const char* fileName) {
  const char* base = baseFilename(fileName);
  const char* dot = strrchr(base, '.');
  return dot == nullptr ? "" : dot + 1;
}

bool isAbsolutePath(const char* path) { return path[0] == '/'; }

vString combinePathAndFile(const char* path, const char* file) {
  vString result(path);
  // An empty path also gets a slash, so "" and "a" give "/a".
  if (result.empty() || result.last() != '/') result.addChar('/');
  result.catS(file);
  return result;
}

// Removes "." and ".." by editing the text alone, without asking the file system, so "link/.."
// drops the link's name wherever it leads. In "/a/b/../c" the slash before ".." is at 4 and the
// previous one at 2; erasing five characters from 2 leaves "/a/c".
std::string absoluteFilename(const char* file) {
  std::string res = isAbsolutePath(file) ? std::string(file) : CurrentDirectory + file;
  size_t slash = res.find('/');
  while (slash != std::string::npos) {
    auto followedBy = [&](const char* part) {
      size_t n = strlen(part);
      // The part must be a whole component, ended by a slash or the end of the text, so names such
      // as "..." or ".b" are left alone.
      return res.compare(slash + 1, n, part) == 0 &&
             (slash + 1 + n == res.size() || res[slash + 1 + n] == '/');
    };
    if (followedBy("..")) {
      // At position 0 there is no earlier slash, and slash - 1 would wrap. The ".." is then simply
      // dropped, so "/../a" becomes "/a".
      size_t prev = slash == 0 ? std::string::npos : res.rfind('/', slash - 1);
      if (prev == std::string::npos)
        res.erase(slash, 3);
      else {
        res.erase(prev, slash + 3 - prev);
        slash = prev;
      }
    } else if (followedBy(".")) {
      res.erase(slash, 2);
    } else {
      slash = res.find('/', slash + 1);
      continue;
    }
    // After a removal the next component has moved up to this position, so it is examined before
    // the search goes on.
    if (slash >= res.size() || res[slash] != '/') slash = res.find('/', slash);
  }
  // A name such as "/.." has been erased completely by now and stands for the root.
  if (res.empty()) res = "/";
  return res;
}

// The result ends in '/', as relativeFilename() needs for its dir. With "/w/" as the current
// directory, "src/a.c" gives "/w/src/".
std::string absoluteDirname(const char* file) {
  const char* slash = strrchr(file, '/');
  if (slash == nullptr) return CurrentDirectory;
  std::string dir(file, static_cast<size_t>(slash - file + 1));
  std::string abs = absoluteFilename(dir.c_str());
  if (abs.empty() || abs.back() != '/') abs.push_back('/');
  return abs;
}

// Expects dir to be absolute and to end in '/', since each slash left after the common part counts
// as one level up. From "/a/d/", the file "/a/b/c.h" shares "/a/"; the rest, "d/", has one slash,
// so the result is "../b/c.h".
std::string relativeFilename(const char* file, const char* dir) {
  std::string abs = absoluteFilename(file);
  size_t i = 0;
  while (abs[i] != '\0' && dir[i] != '\0' && abs[i] == dir[i]) ++i;
  if (i == 0) return abs;
  // Step back to the last '/' inside the common part.
  size_t common = abs.rfind('/', i - 1);
  if (common == std::string::npos) return abs;
  std::string result;
  for (const char* p = dir + common + 1; *p != '\0'; ++p)
    if (*p == '/') result += "../";
  result += abs.substr(common + 1);
  return result;
}

// Device and inode together identify a file, so different paths, links included, can match.
// Returns false when either name cannot be read.
bool isSameFile(const char* name1, const char* name2) {
  struct stat s1, s2;
  if (stat(name1, &s1) != 0 || stat(name2, &s2) != 0) return false;
  return s1.st_dev == s2.st_dev && s1.st_ino == s2.st_ino;
}

// Tells whether a symbolic link leads to one of the directories above it, which would make a
// recursive walk go round. For "/a/b/link" it compares the link's target with "/a/b", "/a" and "/"
// in turn.
bool isRecursiveLink(const char* dirName) {
  if (!eStat(dirName)->isSymbolicLink) return false;
  std::string path = absoluteFilename(dirName);
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  for (;;) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return false;
    if (path == "/") return false;
    // Keeps the single slash when cutting "/a", so that the root is compared too before the loop
    // ends.
    path.resize(slash == 0 ? 1 : slash);
    if (isSameFile(path.c_str(), dirName)) return true;
    if (path == "/") return false;
  }
}

// Returns an open descriptor and stores the file's name in pName. The caller must close the one
// and remove the other.
int tempFile(std::string* pName) {
  const char* tmpdir = getenv("TMPDIR");
  // An empty TMPDIR counts as unset, which also ensures that back() below has a character to read.
  std::string name = (tmpdir != nullptr && *tmpdir != '\0') ? tmpdir : "/tmp";
  if (name.back() != '/') name.push_back('/');
  name += "tagsXXXXXX";
  // mkstemp creates the file exclusively with permissions 0600.
  int fd = mkstemp(name.data());
  if (fd < 0) error(FATAL | PERROR, "cannot open temporary file");
  // Keeps the descriptor from being inherited by programs the process executes.
  fcntl(fd, F_SETFD, FD_CLOEXEC);
  *pName = name;
  return fd;
}

void appendFormatV(std::string& out, const char* format, va_list ap) {
  char small[256];
  va_list again;
  // The first vsnprintf() uses up ap, so a second pass needs its own copy.
  va_copy(again, ap);
  int n = vsnprintf(small, sizeof small, format, ap);
  // n is the full length without the closing NUL, so up to 255 characters fit here. On a negative
  // n, out is left unchanged.
  if (n >= 0 && static_cast<size_t>(n) < sizeof small) {
    out.append(small, static_cast<size_t>(n));
  } else if (n >= 0) {
    const size_t at = out.size();
    // Makes room for the NUL that vsnprintf() writes, which the last resize cuts off again: for
    // 300 characters, out grows by 301 and ends 300 longer.
    out.resize(at + static_cast<size_t>(n) + 1);
    vsnprintf(out.data() + at, static_cast<size_t>(n) + 1, format, again);
    out.resize(at + static_cast<size_t>(n));
  }
  va_end(again);
}

void appendFormat(std::string& out, const char* format, ...) {
  va_list ap;
  va_start(ap, format);
  appendFormatV(out, format, ap);
  va_end(ap);
}

// Reads one line of any length into vLine, which the next call with it clears, and returns nullptr
// at the end of the file. The line keeps its newline.
const char* readLine(vString* vLine, FILE* fp) {
  vLine->clear();
  if (fp == nullptr) error(FATAL, "NULL file pointer");
  char* raw = nullptr;
  size_t capacity = 0;
  errno = 0;
  ssize_t got = getline(&raw, &capacity, fp);
  if (got < 0) {
    free(raw);
    // getline() returns a negative value both at the end of the file and on failure; ferror()
    // tells them apart.
    if (ferror(fp)) error(FATAL | PERROR, "Failure on attempt to read file");
    return nullptr;
  }
  // As a C string the line stops at a NUL byte.
  size_t n = strnlen(raw, static_cast<size_t>(got));
  // Turns a CR LF ending into a single newline: "ab\r\n" has four characters and becomes "ab\n"
  // with three.
  if (n >= 2 && raw[n - 2] == '\r' && raw[n - 1] == '\n') {
    raw[n - 2] = '\n';
    --n;
  } else if (n >= 1 && raw[n - 1] == '\r') {
    // A lone carriage return at the end, as on a last line without a newline, becomes a newline as
    // well.
    raw[n - 1] = '\n';
  }
  vLine->catS(std::string_view(raw, n));
  free(raw);
  return vLine->buffer();
}
