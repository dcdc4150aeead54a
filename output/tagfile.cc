// The tag file from creation to close.
#include <fcntl.h>
#include <pthread.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "main/options.h"
#include "main/version.h"
#include "output/entry.h"
#include "output/sort.h"
#include "output/update.h"
#include "util/general.h"
#include "util/routines.h"

tagFile TagFile;

namespace {

constexpr const char* PSEUDO_TAG_PREFIX = "!_";
// The longest first line examined when deciding whether a file is a tag file.
constexpr size_t kMaxProbeLine = 65536;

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
bool isViTagLine(const std::string& line) {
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
  return isViTagLine(line) || isEtagsLine(line);
}

// Where this run's output goes and how it gets there.
struct outputState {
  bool toStdout = false;          // tags go to standard output at the close
  std::string target;             // the file finally written (a link's target)
  std::string temporary;          // the file being written, renamed over target at the close
  bool inPlace = false;           // writing into target itself: its directory is not writable
  int fd = -1;                    // the descriptor of the file being written
  std::string oldContent;         // the existing tag file's bytes, when appending
  bool haveOld = false;           // oldContent holds an existing file
  std::unique_ptr<lineSorter> sorter;  // the lines, when the output is sorted
  bufferedWriter out;             // the unsorted output, or where the sorted lines go
  bool updating = false;          // --update: the run's output is merged into the old file
  int scratch = -1;               // when updating, the run's own output until the merge

  // Forgets the last run's state (the writer is closed by then).
  void reset() {
    toStdout = false;
    target.clear();
    temporary.clear();
    inPlace = false;
    fd = -1;
    oldContent = std::string();
    haveOld = false;
    sorter.reset();
    updating = false;
    scratch = -1;
  }
};
outputState Output;

// The temporary file to remove should the run end before it is complete;
// a fixed buffer so that a signal handler can read it.
char PendingTemporary[PATH_MAX] = "";

void removePendingTemporary() {
  if (PendingTemporary[0] != '\0') unlink(PendingTemporary);
  PendingTemporary[0] = '\0';
}

extern "C" void removeTemporaryAndDie(int sig) {
  if (PendingTemporary[0] != '\0') unlink(PendingTemporary);
  signal(sig, SIG_DFL);
  raise(sig);
}

// The signals that end a run early.
constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

// Creates the temporary file from pattern (its X's replaced) so that an
// interrupted or failed run removes it: the handlers are in place and the
// ending signals held back until its name is recorded.
int makeGuardedTemporary(std::string& pattern) {
  static bool installed = false;
  if (!installed) {
    installed = true;
    atexit(removePendingTemporary);
    at_quick_exit(removePendingTemporary);  // a fatal error ends the run this way
    for (int sig : kEndingSignals) {
      struct sigaction action = {};
      sigaction(sig, nullptr, &action);
      if (action.sa_handler == SIG_IGN) continue;  // a background job keeps ignoring them
      action.sa_handler = removeTemporaryAndDie;
      sigemptyset(&action.sa_mask);
      action.sa_flags = 0;
      sigaction(sig, &action, nullptr);
    }
  }
  sigset_t ending, saved;
  sigemptyset(&ending);
  for (int sig : kEndingSignals) sigaddset(&ending, sig);
  pthread_sigmask(SIG_BLOCK, &ending, &saved);
  int fd = pattern.size() < sizeof PendingTemporary ? mkostemp(pattern.data(), O_CLOEXEC) : -1;
  if (fd >= 0) memcpy(PendingTemporary, pattern.c_str(), pattern.size() + 1);
  const int saveErrno = errno;
  pthread_sigmask(SIG_SETMASK, &saved, nullptr);
  errno = saveErrno;
  return fd;
}

void writeText(std::string_view text) {
  if (Output.sorter)
    Output.sorter->add(text);
  else
    Output.out.write(text);
}

void writePseudoTag(const char* tagName, const char* fileName, const char* pattern) {
  std::string line = PSEUDO_TAG_PREFIX;
  line += tagName;
  line += '\t';
  line += fileName;
  line += "\t/";
  line += pattern;
  line += "/\n";
  writeText(line);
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

// In an existing vi-style tag file's bytes: sets the "sorted" pseudo-tag to
// the current setting and counts the lines.
void updatePseudoTags(std::string& text) {
  static const char kSorted[] = "!_TAG_FILE_SORTED\t";
  size_t at = 0;
  while (at < text.size() && text[at] == '!') {
    size_t nl = text.find('\n', at);
    size_t end = nl == std::string::npos ? text.size() : nl;
    if (text.compare(at, sizeof kSorted - 1, kSorted) == 0) {
      size_t flag = at + sizeof kSorted - 1;
      if (flag < end && (text[flag] == '0' || text[flag] == '1' || text[flag] == '2'))
        text[flag] = sortedDigit();
    }
    if (nl == std::string::npos) break;
    at = nl + 1;
  }
  unsigned long count = 0;
  for (const char* p = text.data(); (p = static_cast<const char*>(memchr(
                                         p, '\n', static_cast<size_t>(text.data() + text.size() - p)))) != nullptr;
       ++p)
    ++count;
  if (!text.empty() && text.back() != '\n') ++count;
  TagFile.numTags.prev = count;
}

// The whole of an existing file; fatal when it cannot be read.
std::string readWholeTagFile(const char* name) {
  int fd = open(name, O_RDONLY | O_CLOEXEC);
  if (fd < 0) error(FATAL | PERROR, "cannot open tag file");
  std::string text;
  char chunk[1 << 16];
  for (;;) {
    ssize_t n = read(fd, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) error(FATAL | PERROR, "cannot read tag file");
    if (n == 0) break;
    text.append(chunk, static_cast<size_t>(n));
  }
  close(fd);
  return text;
}

// The file a tag file name finally stands for: a symbolic link is replaced
// at its target, so that the link stays.
std::string resolveTarget(const std::string& name) {
  struct stat st;
  if (lstat(name.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return name;
  char* real = realpath(name.c_str(), nullptr);
  if (real != nullptr) {
    std::string resolved = real;
    free(real);
    return resolved;
  }
  // A dangling link: create the file it names.
  std::string link = name;
  for (int depth = 0; depth < 40; ++depth) {
    char buffer[PATH_MAX];
    ssize_t n = readlink(link.c_str(), buffer, sizeof buffer - 1);
    if (n < 0) break;
    std::string next(buffer, static_cast<size_t>(n));
    if (next[0] != '/') {
      size_t slash = link.rfind('/');
      if (slash != std::string::npos) next = link.substr(0, slash + 1) + next;
    }
    link = next;
    if (lstat(link.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) break;
  }
  return link;
}

// Opens where the tag file is written: a new temporary file beside the
// target, or, when that directory cannot be written, the target itself.
void openDestination() {
  const std::string& target = Output.target;
  const size_t slash = target.rfind('/');
  const std::string dir = slash == std::string::npos ? "" : target.substr(0, slash + 1);
  const std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
  std::string temporary = dir + "." + base + ".XXXXXX";
  struct stat st;
  const bool exists = stat(target.c_str(), &st) == 0;
  // A device or a pipe is written, never replaced.
  int fd = exists && !S_ISREG(st.st_mode) ? -1 : makeGuardedTemporary(temporary);
  if (fd < 0 && (errno == EACCES || errno == EPERM || errno == EROFS ||
                 (exists && !S_ISREG(st.st_mode)))) {
    // Written in place, the old file would be gone before it is read.
    if (Output.updating)
      error(FATAL | PERROR, "cannot update \"%s\" in one step", target.c_str());
    // The directory is closed to new files; the file itself may be writable.
    fd = open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) error(FATAL | PERROR, "cannot open tag file");
    Output.inPlace = true;
    Output.fd = fd;
    return;
  }
  if (fd < 0) error(FATAL | PERROR, "cannot open tag file");
  Output.temporary = temporary;
  // The new file keeps the old one's permission bits (and owner, where it
  // may); a new one gets what creating it would have given.
  if (exists) {
    if (fchown(fd, st.st_uid, st.st_gid) != 0) { /* keep our own */ }
    fchmod(fd, st.st_mode & 07777);
  } else {
    mode_t mask = umask(0);
    umask(mask);
    fchmod(fd, 0666 & ~mask);
  }
  Output.fd = fd;
}

// Copies what the descriptor holds, from its start, to standard output.
void copyToStdout(int fd) {
  fflush(stdout);
  char buffer[1 << 16];
  off_t at = 0;
  for (;;) {
    ssize_t n = pread(fd, buffer, sizeof buffer, at);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    if (fwrite(buffer, 1, static_cast<size_t>(n), stdout) != static_cast<size_t>(n))
      error(FATAL | PERROR, "cannot write to standard output");
    at += n;
  }
  if (fflush(stdout) != 0) error(FATAL | PERROR, "cannot write to standard output");
}

// The memory the sort may hold: the option's, or a quarter of the machine's.
size_t sortMemoryBudget() {
  if (Option.sortMemory != 0) return Option.sortMemory;
  long pages = sysconf(_SC_PHYS_PAGES);
  long pageSize = sysconf(_SC_PAGESIZE);
  if (pages <= 0 || pageSize <= 0) return size_t{1} << 30;
  return static_cast<size_t>(pages) / 4 * static_cast<size_t>(pageSize);
}

bool isSortedOutput() { return Option.sorted != SO_UNSORTED && !Option.etags; }

}  // namespace

void openTagFile() {
  setDefaultTagFileName();
  Output.reset();
  Output.toStdout = isDestinationStdout();
  if (!Output.toStdout) {
    const char* name = Option.tagFileName->c_str();
    if (doesFileExist(name) && !isTagFile(name))
      error(FATAL, "\"%s\" doesn't look like a tag file; I refuse to overwrite it.", name);
    // An update takes the old file's format and order before anything is written.
    Output.updating = beginTagFileUpdate(*Option.tagFileName);
  }
  const bool sorting = isSortedOutput();
  if (sorting) {
    Output.sorter = std::make_unique<lineSorter>(Option.sorted == SO_FOLDSORTED,
                                                 sortMemoryBudget(), Option.jobs);
  }
  if (Output.toStdout) {
    TagFile.name.assign(1, '-');
    TagFile.directory = CurrentDirectory;
    TagFile.isOpen = true;
    if (!sorting) {
      // Held in an unlinked temporary file until the close.
      std::string name;
      Output.fd = tempFile(&name);
      unlink(name.c_str());
      Output.out.open(dup(Output.fd));
    }
    return;
  }
  TagFile.name = *Option.tagFileName;
  const char* name = TagFile.name.c_str();
  const bool fileExists = doesFileExist(name);
  // Only a regular file has old tags to keep (a device such as /dev/zero
  // would never end).
  const bool regularFile = fileExists && eStat(name)->isNormalFile;
  eStatFree(eStat(name));
  if (Option.append && regularFile) {
    Output.oldContent = readWholeTagFile(name);
    Output.haveOld = true;
    if (!Option.etags) updatePseudoTags(Output.oldContent);
  }
  Output.target = resolveTarget(TagFile.name);
  openDestination();
  if (Output.updating) {
    // The run's own tags are held apart until the close merges them in.
    std::string scratch;
    Output.scratch = tempFile(&scratch);
    unlink(scratch.c_str());
  }
  if (!sorting && Output.updating) {
    Output.out.open(dup(Output.scratch));
  } else if (!sorting) {
    Output.out.open(Output.fd);
    Output.fd = -1;
    if (Output.haveOld) {
      Output.out.write(Output.oldContent);
      Output.oldContent = std::string();
    }
  }
  if (!Output.haveOld && !Option.etags && !Option.xref) addPseudoTags();
  TagFile.isOpen = true;
  TagFile.directory = absoluteDirname(name);
}

bool addFileTagsAnyOrder(fileTags& tags) {
  if (!Output.sorter) return false;
  // Copied: the caller's text keeps its room for the next file.
  Output.sorter->add(std::string_view(tags.text));
  tags.text.clear();
  return true;
}

void addFileTags(fileTags& tags) {
  TagFile.numTags.added += tags.count;
  tags.count = 0;
  if (addFileTagsAnyOrder(tags)) return;
  Output.out.write(tags.text);
  tags.text.clear();
}

void closeTagFile() {
  if (Option.etags && Option.etagsInclude) {
    for (unsigned i = 0; i < Option.etagsInclude->count(); ++i)
      Output.out.printf("\f\n%s,include\n", Option.etagsInclude->item(i).buffer());
  }
  if (Output.sorter) {
    // A file appended to with nothing new keeps its order.
    const bool sortNow = TagFile.numTags.added > 0;
    if (Output.toStdout) {
      fflush(stdout);
      Output.out.open(dup(STDOUT_FILENO));
    } else if (Output.updating) {
      Output.out.open(dup(Output.scratch));
    } else {
      Output.out.open(Output.fd);
      Output.fd = -1;
    }
    if (Output.haveOld && !sortNow) {
      Output.out.write(Output.oldContent);
    } else {
      if (Output.haveOld) Output.sorter->add(std::move(Output.oldContent));
      if (sortNow) verbose("sorting tag file\n");
      Output.sorter->finish(Output.out);
    }
    Output.sorter.reset();
  }
  Output.out.close();
  if (Output.updating) {
    mergeUpdatedTagFile(Output.scratch, Output.fd);
    close(Output.scratch);
    close(Output.fd);
    Output.scratch = Output.fd = -1;
  }
  if (Output.toStdout && Output.fd >= 0) {
    if (TagFile.numTags.added > 0) copyToStdout(Output.fd);
    close(Output.fd);
    Output.fd = -1;
  }
  if (!Output.temporary.empty()) {
    // Only a regular file (or none) is ever replaced; should a device have
    // taken the name meanwhile, the run fails rather than remove it.
    struct stat st;
    if (lstat(Output.target.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
      error(FATAL, "cannot replace \"%s\": it is no longer a regular file", Output.target.c_str());
    if (rename(Output.temporary.c_str(), Output.target.c_str()) != 0)
      error(FATAL | PERROR, "cannot replace tag file \"%s\"", Output.target.c_str());
    PendingTemporary[0] = '\0';
    Output.temporary.clear();
  }
  TagFile.isOpen = false;
  TagFile.name.clear();
  Output.reset();
}

const char* tagFileName() { return TagFile.name.c_str(); }

bool isDestinationStdout() {
  if (Option.xref || Option.filter) return true;
  return Option.tagFileName && (*Option.tagFileName == "-" || *Option.tagFileName == "/dev/stdout");
}

void freeTagFileResources() { TagFile.directory.clear(); }
