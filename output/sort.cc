// Sorting tag lines in memory, with runs in temporary files beyond a budget.
#include "output/sort.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "util/general.h"
#include "util/routines.h"

namespace {

// At most this many runs are merged at once; more are merged in rounds.
constexpr size_t kMaxFanIn = 64;
// Fewer lines than this are sorted on one thread.
constexpr size_t kParallelThreshold = 1 << 16;
// Bytes read from a run file at a time.
constexpr size_t kRunReadSize = 1 << 20;

using lineRef = lineSorter::lineRef;

// A letter folded to upper case, as the C locale's toupper does.
inline unsigned char foldByte(unsigned char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<unsigned char>(c - 'a' + 'A') : c;
}

// The first four bytes of a line (folded when folding) as a big-endian
// number, zero-padded: comparing two keys compares those bytes.
uint32_t makeKey(const char* text, size_t length, bool fold) {
  uint32_t key = 0;
  for (size_t i = 0; i < 4; ++i) {
    unsigned char c = i < length ? static_cast<unsigned char>(text[i]) : 0;
    key = (key << 8) | (fold ? foldByte(c) : c);
  }
  return key;
}

}  // namespace

int compareLines(const char* a, size_t na, const char* b, size_t nb, bool fold) {
  const size_t n = std::min(na, nb);
  if (fold) {
    for (size_t i = 0; i < n; ++i) {
      unsigned char fa = foldByte(static_cast<unsigned char>(a[i]));
      unsigned char fb = foldByte(static_cast<unsigned char>(b[i]));
      if (fa != fb) return fa < fb ? -1 : 1;
    }
    if (na != nb) return na < nb ? -1 : 1;
  }
  int c = memcmp(a, b, n);
  if (c != 0) return c;
  return na < nb ? -1 : na > nb ? 1 : 0;
}

namespace {

// A temporary file for a run, unlinked at once so that nothing is left
// behind however the run ends.
int makeRunFile() {
  std::string name;
  int fd = tempFile(&name);
  unlink(name.c_str());
  return fd;
}

// Reads the lines of one run file in order.
class runReader {
 public:
  explicit runReader(int fd) : fd_(fd) {}
  // Moves to the next line; false at the end of the run.
  bool next() {
    pos_ = lineEnd_ + (lineEnd_ < buffer_.size() ? 1 : 0);
    for (;;) {
      const char* start = buffer_.data() + pos_;
      const char* nl =
          static_cast<const char*>(memchr(start, '\n', buffer_.size() - pos_));
      if (nl != nullptr) {
        lineEnd_ = static_cast<size_t>(nl - buffer_.data());
        return true;
      }
      if (eof_) {
        if (pos_ >= buffer_.size()) return false;
        lineEnd_ = buffer_.size();
        return true;
      }
      buffer_.erase(0, pos_);
      pos_ = 0;
      const size_t have = buffer_.size();
      buffer_.resize(have + kRunReadSize);
      ssize_t n;
      do {
        n = pread(fd_, buffer_.data() + have, kRunReadSize, offset_);
      } while (n < 0 && errno == EINTR);
      if (n < 0) error(FATAL | PERROR, "cannot read temporary file for sorting");
      buffer_.resize(have + static_cast<size_t>(n));
      offset_ += n;
      if (n == 0) eof_ = true;
    }
  }
  const char* text() const { return buffer_.data() + pos_; }
  size_t length() const { return lineEnd_ - pos_; }

 private:
  int fd_;
  off_t offset_ = 0;
  std::string buffer_;
  size_t pos_ = 0;
  size_t lineEnd_ = 0;
  bool eof_ = false;
};

// Writes one line and its line feed.
inline void writeLine(bufferedWriter& out, const char* text, size_t length) {
  out.write(std::string_view(text, length));
  out.put('\n');
}

// Merges sorted runs into out, writing each byte-identical line once.
void mergeInto(const std::vector<int>& fds, bufferedWriter& out, bool fold) {
  std::vector<runReader> readers;
  readers.reserve(fds.size());
  std::vector<size_t> heap;
  for (int fd : fds) {
    readers.emplace_back(fd);
    if (readers.back().next()) heap.push_back(readers.size() - 1);
  }
  auto after = [&](size_t x, size_t y) {
    return compareLines(readers[x].text(), readers[x].length(), readers[y].text(),
                        readers[y].length(), fold) > 0;
  };
  std::make_heap(heap.begin(), heap.end(), after);
  std::string previous;
  bool havePrevious = false;
  while (!heap.empty()) {
    std::pop_heap(heap.begin(), heap.end(), after);
    runReader& r = readers[heap.back()];
    std::string_view line(r.text(), r.length());
    if (!havePrevious || line != previous) {
      writeLine(out, line.data(), line.size());
      previous.assign(line);
      havePrevious = true;
    }
    if (r.next())
      std::push_heap(heap.begin(), heap.end(), after);
    else
      heap.pop_back();
  }
}

}  // namespace

lineSorter::lineSorter(bool foldCase, size_t memoryBudget, unsigned threads)
    : fold_(foldCase), budget_(memoryBudget), threads_(std::max(1u, threads)) {}

lineSorter::~lineSorter() {
  for (int fd : runs_) close(fd);
}

void lineSorter::add(std::string&& text) {
  if (text.empty()) return;
  chunks_.push_back(std::move(text));
  const std::string& chunk = chunks_.back();
  const char* p = chunk.data();
  const char* end = p + chunk.size();
  const size_t before = lines_.size();
  while (p < end) {
    const char* nl = static_cast<const char*>(memchr(p, '\n', static_cast<size_t>(end - p)));
    const char* stop = nl != nullptr ? nl : end;
    const size_t length = static_cast<size_t>(stop - p);
    if (length > UINT32_MAX) error(FATAL, "a tag line of %zu bytes is too long to sort", length);
    lines_.push_back({p, static_cast<uint32_t>(length), makeKey(p, length, fold_)});
    p = stop + 1;
  }
  held_ += chunk.size() + (lines_.size() - before) * sizeof(lineRef);
  if (held_ > budget_) spill();
}

template <typename Emit>
void lineSorter::sortHeld(Emit&& emit) {
  const bool fold = fold_;
  auto less = [fold](const lineRef& a, const lineRef& b) {
    if (a.key != b.key) return a.key < b.key;
    return compareLines(a.text, a.length, b.text, b.length, fold) < 0;
  };
  const size_t n = lines_.size();
  size_t parts = std::min<size_t>(threads_, std::max<size_t>(1, n / kParallelThreshold));
  std::vector<std::pair<size_t, size_t>> ranges;
  for (size_t i = 0; i < parts; ++i) ranges.emplace_back(n * i / parts, n * (i + 1) / parts);
  {
    std::vector<std::thread> workers;
    for (size_t i = 1; i < parts; ++i)
      workers.emplace_back([&, i] {
        std::sort(lines_.begin() + static_cast<long>(ranges[i].first),
                  lines_.begin() + static_cast<long>(ranges[i].second), less);
      });
    if (parts > 0)
      std::sort(lines_.begin() + static_cast<long>(ranges[0].first),
                lines_.begin() + static_cast<long>(ranges[0].second), less);
    for (std::thread& t : workers) t.join();
  }
  // Merge the sorted pieces; a line is skipped when it is byte-identical to
  // the line handed on before it.
  auto after = [&](size_t x, size_t y) {
    return less(lines_[ranges[y].first], lines_[ranges[x].first]);
  };
  std::vector<size_t> heap;
  for (size_t i = 0; i < ranges.size(); ++i)
    if (ranges[i].first < ranges[i].second) heap.push_back(i);
  std::make_heap(heap.begin(), heap.end(), after);
  const lineRef* previous = nullptr;
  while (!heap.empty()) {
    std::pop_heap(heap.begin(), heap.end(), after);
    auto& range = ranges[heap.back()];
    const lineRef& line = lines_[range.first];
    if (previous == nullptr || previous->length != line.length ||
        memcmp(previous->text, line.text, line.length) != 0) {
      emit(line);
      previous = &line;
    }
    if (++range.first < range.second)
      std::push_heap(heap.begin(), heap.end(), after);
    else
      heap.pop_back();
  }
}

void lineSorter::spill() {
  if (lines_.empty()) return;
  int fd = makeRunFile();
  int writeFd = dup(fd);
  if (writeFd < 0) error(FATAL | PERROR, "cannot create temporary file for sorting");
  {
    bufferedWriter run;
    run.open(writeFd);
    sortHeld([&](const lineRef& line) { writeLine(run, line.text, line.length); });
    run.close();
  }
  runs_.push_back(fd);
  lines_.clear();
  lines_.shrink_to_fit();
  chunks_.clear();
  held_ = 0;
}

void lineSorter::mergeRuns(bufferedWriter& out) {
  while (runs_.size() > kMaxFanIn) {
    std::vector<int> group(runs_.begin(), runs_.begin() + kMaxFanIn);
    runs_.erase(runs_.begin(), runs_.begin() + kMaxFanIn);
    int fd = makeRunFile();
    int writeFd = dup(fd);
    if (writeFd < 0) error(FATAL | PERROR, "cannot create temporary file for sorting");
    {
      bufferedWriter run;
      run.open(writeFd);
      mergeInto(group, run, fold_);
      run.close();
    }
    for (int g : group) close(g);
    runs_.push_back(fd);
  }
  mergeInto(runs_, out, fold_);
}

void lineSorter::finish(bufferedWriter& out) {
  if (runs_.empty()) {
    sortHeld([&](const lineRef& line) { writeLine(out, line.text, line.length); });
  } else {
    spill();
    mergeRuns(out);
  }
  for (int fd : runs_) close(fd);
  runs_.clear();
  lines_.clear();
  chunks_.clear();
  held_ = 0;
}
