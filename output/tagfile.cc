// The tag file from creation to close.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "main/main.h"
#include "main/options.h"
#include "main/version.h"
#include "output/entry.h"
#include "output/update.h"
#include "parse/read.h"
#include "util/general.h"
#include "util/routines.h"

tagFile TagFile;

namespace {

constexpr const char* PSEUDO_TAG_PREFIX = "!_";
// The longest first line examined when deciding whether a file is a tag file.
constexpr size_t kMaxProbeLine = 65536;
bool TagsToStdout = false;

// The first line of a file, read with a bound (a device such as /dev/zero
// never ends its first line). False when the file cannot be read.
bool readFirstLine(const char* name, std::string* line, int* err) {
  int fd = open(name, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    *err = errno;
    return false;
  }
  line->clear();
  char chunk[4096];
  while (line->size() < kMaxProbeLine) {
    ssize_t n = read(fd, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    line->append(chunk, static_cast<size_t>(n));
    if (memchr(chunk, '\n', static_cast<size_t>(n)) != nullptr) break;
  }
  close(fd);
  size_t nl = line->find('\n');
  if (nl != std::string::npos) line->resize(nl + 1);
  line->resize(strnlen(line->data(), line->size()));
  return true;
}

// True when the first line looks like a vi-style tag line.
bool isCtagsLine(const std::string& line) {
  // name TAB file TAB address, each part non-empty, separators single tabs.
  size_t t1 = line.find('\t');
  if (t1 == std::string::npos || t1 == 0) return false;
  if (line[t1 + 1] == '\t') return false;
  size_t t2 = line.find('\t', t1 + 1);
  if (t2 == std::string::npos || t2 == t1 + 1) return false;
  if (t2 + 1 < line.size() && line[t2 + 1] == '\t') return false;
  std::string name = line.substr(0, t1);
  std::string file = line.substr(t1 + 1, t2 - t1 - 1);
  std::string address = line.substr(t2 + 1);
  size_t stop = address.find_first_of("\r\n");
  if (stop != std::string::npos) address.resize(stop);
  if (address.empty()) return false;
  if (name[0] == '#') return false;
  if (file.back() == ';') return false;
  if (address[0] == '/' || address[0] == '?') return true;
  size_t digitsEnd = address.find_first_of(";\n");
  std::string number = address.substr(0, digitsEnd);
  if (number.empty()) return false;
  for (char c : number)
    if (!isdigit(static_cast<unsigned char>(c))) return false;
  return true;
}

bool isEtagsLine(const std::string& line) {
  return line.size() >= 2 && line[0] == '\f' && (line[1] == '\n' || line[1] == '\r');
}

// An existing file may be overwritten only when it is empty, absent, or
// begins like a tag file.
bool isTagFile(const char* filename) {
  std::string line;
  int err = 0;
  if (!readFirstLine(filename, &line, &err)) return err == ENOENT;
  if (line.empty()) return true;
  return isCtagsLine(line) || isEtagsLine(line);
}

void writePseudoTag(const char* tagName, const char* fileName, const char* pattern) {
  TagFile.out.printf("%s%s\t%s\t/%s/\n", PSEUDO_TAG_PREFIX, tagName, fileName, pattern);
  ++TagFile.numTags.added;
}

void addPseudoTags() {
  char format[32];
  snprintf(format, sizeof format, "%u", Option.tagFileFormat);
  const char* formatComment = Option.tagFileFormat == 1 ? "original quidex format"
                              : Option.tagFileFormat == 2
                                  ? "extended format; --format=1 will not append ;\" to lines"
                                  : "unknown format";
  writePseudoTag("TAG_FILE_FORMAT", format, formatComment);
  const char* sorted = Option.sorted == SO_FOLDSORTED ? "2" : Option.sorted == SO_SORTED ? "1" : "0";
  writePseudoTag("TAG_FILE_SORTED", sorted, "0=unsorted, 1=sorted, 2=foldcase");
  writePseudoTag("TAG_PROGRAM_AUTHOR", PROGRAM_AUTHOR, AUTHOR_EMAIL);
  writePseudoTag("TAG_PROGRAM_NAME", PROGRAM_NAME, "");
  writePseudoTag("TAG_PROGRAM_URL", PROGRAM_URL, "official site");
  writePseudoTag("TAG_PROGRAM_VERSION", PROGRAM_VERSION, "");
}

char sortedDigit() {
  return Option.sorted == SO_FOLDSORTED ? '2' : Option.sorted == SO_SORTED ? '1' : '0';
}

// Counts the lines of an existing vi-style tag file and sets its "sorted"
// pseudo-tag to the current setting, in place.
void updatePseudoTags(FILE* fp) {
  vString line;
  unsigned long count = 0;
  long startOfLine = ftell(fp);
  const size_t prefixLength = strlen(PSEUDO_TAG_PREFIX) + strlen("TAG_FILE");
  while (readLine(&line, fp) != nullptr && line.buffer()[0] == '!') {
    ++count;
    const char* text = line.buffer();
    if (strncmp(text, "!_TAG_FILE", prefixLength) == 0) {
      char word[16];
      char tab = '\0';
      if (sscanf(text + prefixLength, "%15s%c", word, &tab) == 2 && tab == '\t' &&
          strcmp(word, "_SORTED") == 0) {
        long next = ftell(fp);
        const char* firstTab = strchr(text, '\t');
        char flag = firstTab != nullptr ? firstTab[1] : '\0';
        if (flag == '0' || flag == '1' || flag == '2') {
          long flagAt = startOfLine + (firstTab - text) + 1;
          if (next < 0 || fseek(fp, flagAt, SEEK_SET) != 0) {
            error(WARNING, "Failed to update 'sorted' pseudo-tag");
          } else {
            fputc(sortedDigit(), fp);
            fflush(fp);
          }
          if (next >= 0) fseek(fp, next, SEEK_SET);
        }
      }
    }
    startOfLine = ftell(fp);
  }
  if (line.length() > 0 && line.buffer()[0] != '!') ++count;
  while (readLine(&line, fp) != nullptr) ++count;
  TagFile.numTags.prev = count;
}

int openOrDie(const char* name, int flags) {
  int fd = open(name, flags | O_CLOEXEC, 0666);
  if (fd < 0) error(FATAL | PERROR, "cannot open tag file");
  return fd;
}

}  // namespace

void openTagFile() {
  setDefaultTagFileName();
  TagsToStdout = isDestinationStdout();
  if (TagsToStdout) {
    int fd = tempFile(&TagFile.name);
    TagFile.out.open(fd, 0);
    TagFile.directory = CurrentDirectory;
    TagFile.isOpen = true;
    return;
  }
  TagFile.name = *Option.tagFileName;
  const char* name = TagFile.name.c_str();
  const bool fileExists = doesFileExist(name);
  eStatFree(eStat(name));
  if (fileExists && !isTagFile(name))
    error(FATAL, "\"%s\" doesn't look like a tag file; I refuse to overwrite it.", name);
  if (fileExists && beginTagFileUpdate(TagFile.name)) {
    // The run's tags go to a file of their own; the close merges them into
    // the tag file.
    const std::string tagFile = TagFile.name;
    TagFile.out.open(tempFile(&TagFile.name), 0);
    if (!Option.etags) addPseudoTags();
    TagFile.isOpen = true;
    TagFile.directory = absoluteDirname(tagFile.c_str());
    return;
  }
  if (Option.etags) {
    if (Option.append && fileExists) {
      int fd = openOrDie(name, O_RDWR);
      long end = lseek(fd, 0, SEEK_END);
      TagFile.out.open(fd, end < 0 ? 0 : end);
    } else {
      TagFile.out.open(openOrDie(name, O_RDWR | O_CREAT | O_TRUNC), 0);
    }
  } else if (Option.append && fileExists) {
    FILE* fp = fopen(name, "r+");
    if (fp == nullptr) error(FATAL | PERROR, "cannot open tag file");
    updatePseudoTags(fp);
    if (fclose(fp) != 0) error(FATAL | PERROR, "cannot open tag file");
    // Positioned writes at the end rather than O_APPEND, so that a rewound
    // pass overwrites its own lines.
    int fd = openOrDie(name, O_RDWR);
    long end = lseek(fd, 0, SEEK_END);
    TagFile.out.open(fd, end < 0 ? 0 : end);
  } else {
    TagFile.out.open(openOrDie(name, O_WRONLY | O_CREAT | O_TRUNC), 0);
    if (!Option.xref) addPseudoTags();
  }
  TagFile.isOpen = true;
  TagFile.directory = absoluteDirname(name);
}

void closeTagFile(bool resize) {
  if (Option.etags && Option.etagsInclude) {
    for (unsigned i = 0; i < Option.etagsInclude->count(); ++i)
      TagFile.out.printf("\f\n%s,include\n", Option.etagsInclude->item(i).buffer());
  }
  const long desiredSize = TagFile.out.position();
  long size = 0;
  TagFile.out.close(&size);
  TagFile.isOpen = false;
  if (desiredSize < size) {
    // A rewound pass wrote less than the pass before it.
    (void)resize;
    if (truncate(TagFile.name.c_str(), desiredSize) != 0)
      fprintf(stderr, "Cannot shorten tag file: errno = %d\n", errno);
  }
  if (TagFile.numTags.added > 0) {
    // An etags file is a sequence of sections: sorting its lines would
    // destroy it, whatever the sort setting says.
    if (Option.sorted != SO_UNSORTED && !Option.etags) {
      verbose("sorting tag file\n");
      externalSortTags(TagsToStdout);
    } else if (TagsToStdout) {
      catFile(tagFileName());
    }
  }
  if (isUpdatingTagFile()) finishTagFileUpdate(TagFile.name.c_str());
  if (TagsToStdout) unlink(TagFile.name.c_str());
  TagFile.name.clear();
}

const char* tagFileName() { return TagFile.name.c_str(); }

void freeTagFileResources() {
  TagFile.directory.clear();
  TagFile.vLine = vString();
}
