// Updating an existing tag file in one step.
#include "output/update.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <unordered_map>

#include "output/entry.h"
#include "output/sort.h"
#include "util/general.h"
#include "util/routines.h"

namespace {

// The update of this run. Set while options are read and the inputs are
// walked, on the thread that walks them; parsers never touch it.
struct updateState {
  bool active = false;    // this run updates a tag file
  std::string tagFile;    // the tag file as named
  replacedFiles replaced; // whose lines go
};
updateState Update;

// The pseudo-tags every vi-style file of this program starts with; an
// update writes them anew.
constexpr std::string_view kOwnPseudoTags[] = {
    "!_TAG_FILE_FORMAT\t", "!_TAG_FILE_SORTED\t",  "!_TAG_PROGRAM_AUTHOR\t",
    "!_TAG_PROGRAM_NAME\t", "!_TAG_PROGRAM_URL\t", "!_TAG_PROGRAM_VERSION\t",
};

bool isOwnPseudoTag(std::string_view line) {
  if (line.size() < 2 || line[0] != '!' || line[1] != '_') return false;
  for (std::string_view p : kOwnPseudoTags)
    if (line.substr(0, p.size()) == p) return true;
  return false;
}

// Negative, zero or positive as line a (line feed left out) sorts before,
// with or after line b in the order `order`.
int compareInOrder(std::string_view a, std::string_view b, sortType order) {
  return compareLines(a.data(), a.size(), b.data(), b.size(), order == SO_FOLDSORTED);
}

// One line of a text, with and without its line feed.
struct lineCursor {
  std::string_view text;
  size_t at = 0;
  // The next line into *line (line feed included when there is one);
  // false at the end.
  bool next(std::string_view* line) {
    if (at >= text.size()) return false;
    const void* nl = memchr(text.data() + at, '\n', text.size() - at);
    const size_t end = nl != nullptr ? static_cast<size_t>(static_cast<const char*>(nl) - text.data()) + 1
                                     : text.size();
    *line = text.substr(at, end - at);
    at = end;
    return true;
  }
};

std::string_view withoutNewline(std::string_view line) {
  return !line.empty() && line.back() == '\n' ? line.substr(0, line.size() - 1) : line;
}

// Where the name of a line shaped like a tag line ends: a line feed at its
// end, a name, a tab, and a further tab after the file field; npos for a
// line of another shape.
size_t tagLineNameEnd(std::string_view line) {
  if (line.empty() || line.back() != '\n') return std::string_view::npos;
  const size_t tab = line.find('\t');
  if (tab == 0 || tab == std::string_view::npos || line.find('\t', tab + 1) == std::string_view::npos)
    return std::string_view::npos;
  return tab;
}

// One section of an etags file.
struct etagsSection {
  std::string_view name;   // the file it is about
  std::string_view bytes;  // the whole section, header included
  bool include = false;    // an include section
};

// The sections of an etags text; stretches that do not hold together are
// skipped and counted in *damaged.
std::vector<etagsSection> readSections(std::string_view text, unsigned long* damaged) {
  std::vector<etagsSection> sections;
  size_t pos = 0;
  auto skipDamaged = [&](size_t from) {
    ++*damaged;
    const size_t next = text.find("\f\n", from);
    pos = next == std::string_view::npos ? text.size() : next;
  };
  while (pos < text.size()) {
    if (text.substr(pos, 2) != "\f\n") {
      skipDamaged(pos);
      continue;
    }
    const size_t nl = text.find('\n', pos + 2);
    if (nl == std::string_view::npos) {
      skipDamaged(text.size());
      continue;
    }
    const std::string_view header = text.substr(pos + 2, nl - pos - 2);
    const size_t comma = header.rfind(',');
    if (comma == std::string_view::npos || comma == 0) {
      skipDamaged(nl);
      continue;
    }
    const std::string_view count = header.substr(comma + 1);
    etagsSection s;
    s.name = header.substr(0, comma);
    size_t end = nl + 1;
    if (count == "include") {
      s.include = true;
    } else {
      unsigned long long bytes = 0;
      bool digits = !count.empty() && count.size() < 19;
      for (char c : count) {
        if (!isdigit(static_cast<unsigned char>(c))) digits = false;
        bytes = bytes * 10 + static_cast<unsigned>(c - '0');
      }
      // The records must take exactly the bytes the header counts, end in
      // a line feed, and be followed by the next section or the end.
      if (!digits || bytes > text.size() - end || (bytes > 0 && text[end + bytes - 1] != '\n') ||
          (end + bytes < text.size() && text[end + bytes] != '\f')) {
        skipDamaged(nl);
        continue;
      }
      end += static_cast<size_t>(bytes);
    }
    s.bytes = text.substr(pos, end - pos);
    sections.push_back(s);
    pos = end;
  }
  return sections;
}

// A whole file mapped for reading; empty when absent or empty.
class mappedFile {
 public:
  mappedFile() = default;
  mappedFile(const mappedFile&) = delete;
  mappedFile& operator=(const mappedFile&) = delete;
  ~mappedFile() {
    if (data_ != nullptr) munmap(data_, size_);
    if (fd_ >= 0) close(fd_);
  }
  // False when the file exists but cannot be read. The descriptor stays
  // open with the mapping.
  bool open(const char* name) {
    fd_ = ::open(name, O_RDONLY | O_CLOEXEC);
    if (fd_ < 0) return errno == ENOENT;
    return map(fd_);
  }
  // The descriptor open() opened, or -1.
  int fd() const { return fd_; }
  // Maps what the descriptor holds; false when it cannot be read.
  bool map(int fd) {
    struct stat st;
    bool ok = fstat(fd, &st) == 0;
    if (ok && st.st_size > 0) {
      size_ = static_cast<size_t>(st.st_size);
      void* p = mmap(nullptr, size_, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, 0);
      if (p == MAP_FAILED) {
        ok = false;
        size_ = 0;
      } else {
        data_ = p;
        madvise(p, size_, MADV_SEQUENTIAL);
      }
    }
    return ok;
  }
  std::string_view text() const { return {static_cast<const char*>(data_), size_}; }

 private:
  void* data_ = nullptr;
  size_t size_ = 0;
  int fd_ = -1;
};

// The file field a source name gets in this run's tags.
std::string tagPathOf(const char* name) {
  if (!Option.tagRelative || isAbsolutePath(name)) return name;
  return relativeFilename(name, TagFile.directory.c_str());
}

// The kind of tag file text holds: 'e' etags, 'v' vi-style, '\0' empty.
char kindOfTagFile(std::string_view text) {
  if (text.empty()) return '\0';
  return text.substr(0, 2) == "\f\n" || text.substr(0, 2) == "\f\r" ? 'e' : 'v';
}

}  // namespace

bool replacedFiles::holdsLine(std::string_view rest) const {
  for (const std::string& p : prefixes)
    if (rest.substr(0, p.size()) == p) return true;
  auto isAddress = [](char c) { return c == '/' || c == '?' || isdigit(static_cast<unsigned char>(c)); };
  // A few files are compared directly, which costs less than hashing
  // every line's file field.
  if (files.size() <= 8) {
    for (const std::string& f : files) {
      const size_t n = f.size();
      if (rest.size() > n + 1 && rest[n] == '\t' && isAddress(rest[n + 1]) && rest.compare(0, n, f) == 0)
        return true;
    }
    return false;
  }
  size_t from = 0;
  for (;;) {
    const size_t tab = rest.find('\t', from);
    if (tab == std::string_view::npos) return false;
    if (tab + 1 < rest.size() && isAddress(rest[tab + 1]) && files.find(rest.substr(0, tab)) != files.end())
      return true;
    from = tab + 1;
  }
}

bool replacedFiles::holdsFile(std::string_view fileName) const {
  for (const std::string& p : prefixes)
    if (fileName.substr(0, p.size()) == p) return true;
  return files.find(fileName) != files.end();
}

void mergeOutput::write(std::string_view bytes) {
  const char* base = source_.data();
  if (sourceFd_ >= 0 && outFd_ >= 0 && bytes.size() >= (size_t{1} << 20) && bytes.data() >= base &&
      bytes.data() + bytes.size() <= base + source_.size()) {
    out_.flush();
    off_t from = bytes.data() - base;
    size_t left = bytes.size();
    while (left > 0) {
      const ssize_t n = copy_file_range(sourceFd_, &from, outFd_, nullptr, left, 0);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;  // not across these files: written below
      left -= static_cast<size_t>(n);
    }
    bytes.remove_prefix(bytes.size() - left);
  }
  out_.write(bytes);
}

mergeCounts mergeTagLines(std::string_view oldText, std::string_view newText, const replacedFiles& replaced,
                          sortType order, mergeOutput& out) {
  mergeCounts counts;
  lineCursor olds{oldText};
  lineCursor news{newText};
  std::string_view newLine;
  bool haveNew = news.next(&newLine);
  // The kept old lines that lie one after the other go out as one run.
  size_t runStart = 0, runEnd = 0;
  auto flushRun = [&]() {
    if (runEnd > runStart) out.write(oldText.substr(runStart, runEnd - runStart));
    runStart = runEnd = 0;
  };
  const bool sorted = order != SO_UNSORTED;
  // The last line written when it was a new one (without its line feed):
  // only a new line can repeat the line before it.
  std::string_view last;
  bool lastWasNew = false;
  auto emitNew = [&](std::string_view line) {
    const std::string_view bare = withoutNewline(line);
    if (sorted && lastWasNew && bare == last) return;
    flushRun();
    out.write(line);
    if (line.back() != '\n') out.write("\n");
    last = bare;
    lastWasNew = true;
  };
  std::string_view line, previous;
  bool havePrevious = false;
  unsigned long lineNumber = 0;
  while (olds.next(&line)) {
    ++lineNumber;
    const std::string_view bare = withoutNewline(line);
    const size_t nameEnd = tagLineNameEnd(line);
    if (nameEnd == std::string_view::npos) {
      flushRun();
      if (counts.damaged++ == 0) counts.firstDamaged = lineNumber;
      continue;
    }
    if (sorted && havePrevious && compareInOrder(bare, previous, order) < 0) ++counts.misordered;
    previous = bare;
    havePrevious = true;
    if (isOwnPseudoTag(line) || replaced.holdsLine(line.substr(nameEnd + 1))) {
      flushRun();
      continue;
    }
    if (sorted) {
      while (haveNew && compareInOrder(withoutNewline(newLine), bare, order) <= 0) {
        emitNew(newLine);
        haveNew = news.next(&newLine);
      }
      if (lastWasNew && bare == last) {
        flushRun();
        continue;
      }
    }
    const size_t at = static_cast<size_t>(line.data() - oldText.data());
    if (runEnd != at) {
      flushRun();
      runStart = at;
    }
    runEnd = at + line.size();
    lastWasNew = false;
  }
  flushRun();
  while (haveNew) {
    emitNew(newLine);
    haveNew = news.next(&newLine);
  }
  return counts;
}

mergeCounts mergeEtagsSections(std::string_view oldText, std::string_view newText,
                               const replacedFiles& replaced, mergeOutput& out) {
  mergeCounts counts;
  unsigned long ignored = 0;
  const std::vector<etagsSection> olds = readSections(oldText, &counts.damaged);
  const std::vector<etagsSection> news = readSections(newText, &ignored);
  std::unordered_map<std::string_view, size_t> newByName;
  for (size_t i = news.size(); i-- > 0;)
    if (!news[i].include) newByName[news[i].name] = i;
  std::vector<bool> used(news.size(), false);
  for (const etagsSection& s : olds) {
    if (s.include) continue;
    if (!replaced.holdsFile(s.name)) {
      out.write(s.bytes);
      continue;
    }
    auto it = newByName.find(s.name);
    if (it != newByName.end() && !used[it->second]) {
      out.write(news[it->second].bytes);
      used[it->second] = true;
    }
  }
  for (size_t i = 0; i < news.size(); ++i)
    if (!news[i].include && !used[i]) out.write(news[i].bytes);
  // The include sections end the file: the run's own when it names any,
  // else the old ones.
  bool runIncludes = false;
  for (const etagsSection& s : news) runIncludes = runIncludes || s.include;
  for (const etagsSection& s : runIncludes ? news : olds)
    if (s.include) out.write(s.bytes);
  return counts;
}

bool beginTagFileUpdate(const std::string& tagFileName) {
  Update = updateState();
  if (!Option.update || !doesFileExist(tagFileName.c_str())) return false;
  // The kind of file and its pseudo-tags are in its first lines.
  std::string head;
  {
    const int fd = open(tagFileName.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) error(FATAL | PERROR, "cannot read tag file \"%s\"", tagFileName.c_str());
    head.resize(1 << 16);
    ssize_t n;
    while ((n = read(fd, head.data(), head.size())) < 0 && errno == EINTR) {
    }
    close(fd);
    if (n < 0) error(FATAL | PERROR, "cannot read tag file \"%s\"", tagFileName.c_str());
    head.resize(static_cast<size_t>(n));
  }
  const std::string_view text = head;
  const char kind = kindOfTagFile(text);
  if (kind == 'e' && !Option.etags)
    error(FATAL, "\"%s\" is an Emacs-style tag file; give -e to update it", tagFileName.c_str());
  if (kind == 'v' && Option.etags)
    error(FATAL, "\"%s\" is a vi-style tag file; leave out -e to update it", tagFileName.c_str());
  if (kind == 'v') {
    // The new tags are written in the file's own format and order.
    lineCursor lines{text};
    std::string_view line;
    while (lines.next(&line) && line.substr(0, 2) == "!_") {
      const std::string_view format = "!_TAG_FILE_FORMAT\t", sorted = "!_TAG_FILE_SORTED\t";
      if (line.substr(0, format.size()) == format && line.size() > format.size()) {
        const char d = line[format.size()];
        if (d == '1' || d == '2') Option.tagFileFormat = static_cast<unsigned>(d - '0');
      } else if (line.substr(0, sorted.size()) == sorted && line.size() > sorted.size()) {
        const char d = line[sorted.size()];
        if (d == '0') Option.sorted = SO_UNSORTED;
        if (d == '1') Option.sorted = SO_SORTED;
        if (d == '2') Option.sorted = SO_FOLDSORTED;
      }
    }
  }
  Update.active = true;
  Update.tagFile = tagFileName;
  return true;
}

bool isUpdatingTagFile() { return Update.active; }

void noteUpdatedEntry(const char* name) {
  if (!Update.active) return;
  struct stat st;
  if (Option.recurse && stat(name, &st) == 0 && S_ISDIR(st.st_mode)) {
    // The walk names a directory's files "dir/file", or bare at the top.
    const bool atTop = strcmp(name, ".") == 0;
    const std::string probe = atTop ? std::string("x") : std::string(combinePathAndFile(name, "x").buffer());
    std::string prefix = tagPathOf(probe.c_str());
    prefix.pop_back();
    Update.replaced.prefixes.push_back(prefix);
  } else {
    Update.replaced.files.insert(tagPathOf(name));
  }
}

void mergeUpdatedTagFile(int fresh, int outFd) {
  if (!Update.active) return;
  Update.active = false;
  mappedFile old, run;
  // The file is read as it is now, so that an update another run finished
  // meanwhile is kept.
  if (!old.open(Update.tagFile.c_str()))
    error(FATAL | PERROR, "cannot read tag file \"%s\"", Update.tagFile.c_str());
  if (!run.map(fresh)) error(FATAL | PERROR, "cannot read the new tags");
  mergeCounts counts;
  {
    bufferedWriter writer;
    const int fd = dup(outFd);
    writer.open(fd);
    mergeOutput out(writer, old.text(), old.fd(), fd);
    counts = Option.etags ? mergeEtagsSections(old.text(), run.text(), Update.replaced, out)
                          : mergeTagLines(old.text(), run.text(), Update.replaced, Option.sorted, out);
    writer.close();
  }
  if (counts.misordered > 0) {
    // The old file was not in the order its header gives; the merge kept
    // every line, and a sort puts them in order.
    error(WARNING, "\"%s\" was not sorted as it says; sorting it", Update.tagFile.c_str());
    mappedFile merged;
    if (!merged.map(outFd)) error(FATAL | PERROR, "cannot read tag file");
    lineSorter sorter(Option.sorted == SO_FOLDSORTED, Option.sortMemory != 0 ? Option.sortMemory : size_t{1} << 30, 1);
    sorter.add(merged.text());
    if (ftruncate(outFd, 0) != 0 || lseek(outFd, 0, SEEK_SET) != 0) error(FATAL | PERROR, "cannot write tag file");
    bufferedWriter out;
    out.open(dup(outFd));
    sorter.finish(out);
    out.close();
  }
  if (counts.damaged > 0) {
    if (Option.etags)
      error(WARNING, "%lu damaged section%s of \"%s\" dropped", counts.damaged, counts.damaged == 1 ? "" : "s",
            Update.tagFile.c_str());
    else
      error(WARNING, "%lu damaged line%s of \"%s\" dropped, the first at line %lu", counts.damaged,
            counts.damaged == 1 ? "" : "s", Update.tagFile.c_str(), counts.firstDamaged);
  }
}

void checkUpdateOptions() {
  if (!Option.update) return;
  if (Option.filter || isDestinationStdout()) error(FATAL, "--update needs a tag file to update");
  if (Option.append) error(FATAL, "--update and --append cannot be combined");
}
