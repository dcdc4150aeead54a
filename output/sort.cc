// Sorting tag lines in memory, with runs in temporary files beyond a budget.
#include "output/sort.h"

#include <fcntl.h>
#include <malloc.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <mutex>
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
  std::lock_guard<std::mutex> lock(mutex_);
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

namespace {

// A sorted piece of the lines held: [first, last) of the index.
using slice = std::pair<size_t, size_t>;

// Merges sorted slices, handing each line on to emit unless it is
// byte-identical to the line handed on before it.
template <typename Less, typename Emit>
void mergeSlices(const std::vector<lineRef>& lines, std::vector<slice> slices, Less less,
                 Emit&& emit) {
  auto after = [&](size_t x, size_t y) { return less(lines[slices[y].first], lines[slices[x].first]); };
  std::vector<size_t> heap;
  for (size_t i = 0; i < slices.size(); ++i)
    if (slices[i].first < slices[i].second) heap.push_back(i);
  std::make_heap(heap.begin(), heap.end(), after);
  const lineRef* previous = nullptr;
  while (!heap.empty()) {
    std::pop_heap(heap.begin(), heap.end(), after);
    slice& s = slices[heap.back()];
    const lineRef& line = lines[s.first];
    if (previous == nullptr || previous->length != line.length ||
        memcmp(previous->text, line.text, line.length) != 0) {
      emit(line);
      previous = &line;
    }
    if (++s.first < s.second)
      std::push_heap(heap.begin(), heap.end(), after);
    else
      heap.pop_back();
  }
}

// Writes n bytes at offset; a failure is fatal.
void writeAt(int fd, const char* p, size_t n, off_t offset) {
  while (n > 0) {
    ssize_t done = pwrite(fd, p, n, offset);
    if (done < 0 && errno == EINTR) continue;
    if (done < 0) error(FATAL | PERROR, "cannot write tag file");
    p += done;
    n -= static_cast<size_t>(done);
    offset += done;
  }
}

// Runs work(i) for i in [0, n) on up to n threads, the caller's among them.
template <typename Work>
void inParallel(size_t n, Work work) {
  std::vector<std::thread> threads;
  for (size_t i = 1; i < n; ++i) threads.emplace_back(work, i);
  if (n > 0) work(0);
  for (std::thread& t : threads) t.join();
}

}  // namespace

void lineSorter::writeHeld(bufferedWriter& out) {
  const bool fold = fold_;
  auto less = [fold](const lineRef& a, const lineRef& b) {
    if (a.key != b.key) return a.key < b.key;
    return compareLines(a.text, a.length, b.text, b.length, fold) < 0;
  };
  const size_t n = lines_.size();
  const size_t parts = std::min<size_t>(threads_, std::max<size_t>(1, n / kParallelThreshold));
  std::vector<slice> pieces;
  for (size_t i = 0; i < parts; ++i) pieces.emplace_back(n * i / parts, n * (i + 1) / parts);
  inParallel(parts, [&](size_t i) {
    std::sort(lines_.begin() + static_cast<long>(pieces[i].first),
              lines_.begin() + static_cast<long>(pieces[i].second), less);
  });

  // Into a regular file the merge runs in parallel too: the key space is
  // cut at lines sampled from the pieces, each thread merges one range,
  // counting its bytes first and then writing them at their offset.
  off_t start = -1;
  const int fd = out.descriptor();
  struct stat st;
  if (parts > 1 && fd >= 0 && fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
    out.flush();
    start = lseek(fd, 0, SEEK_CUR);
  }
  if (start < 0) {
    mergeSlices(lines_, pieces, less,
                [&](const lineRef& line) { writeLine(out, line.text, line.length); });
    return;
  }
  constexpr size_t kSamplesPerPiece = 64;
  std::vector<lineRef> samples;
  for (const slice& p : pieces)
    for (size_t k = 1; k <= kSamplesPerPiece; ++k)
      samples.push_back(lines_[p.first + (p.second - p.first) * k / (kSamplesPerPiece + 1)]);
  std::sort(samples.begin(), samples.end(), less);
  std::vector<lineRef> splitters;
  for (size_t t = 1; t < parts; ++t) splitters.push_back(samples[samples.size() * t / parts]);
  // ranges[t][p]: the lines of piece p in key range t. Lines equal to a
  // splitter all go to the range after it, so no duplicate spans two ranges.
  std::vector<std::vector<slice>> ranges(parts, std::vector<slice>(parts));
  for (size_t p = 0; p < parts; ++p) {
    size_t from = pieces[p].first;
    for (size_t t = 0; t < parts; ++t) {
      size_t to = pieces[p].second;
      if (t + 1 < parts)
        to = static_cast<size_t>(std::lower_bound(lines_.begin() + static_cast<long>(from),
                                                  lines_.begin() + static_cast<long>(pieces[p].second),
                                                  splitters[t], less) -
                                 lines_.begin());
      ranges[t][p] = {from, to};
      from = to;
    }
  }
  std::vector<off_t> sizes(parts, 0);
  inParallel(parts, [&](size_t t) {
    mergeSlices(lines_, ranges[t], less,
                [&](const lineRef& line) { sizes[t] += static_cast<off_t>(line.length) + 1; });
  });
  std::vector<off_t> offsets(parts, start);
  for (size_t t = 1; t < parts; ++t) offsets[t] = offsets[t - 1] + sizes[t - 1];
  inParallel(parts, [&](size_t t) {
    std::string buffer;
    off_t at = offsets[t];
    auto flushBuffer = [&] {
      writeAt(fd, buffer.data(), buffer.size(), at);
      at += static_cast<off_t>(buffer.size());
      buffer.clear();
    };
    mergeSlices(lines_, ranges[t], less, [&](const lineRef& line) {
      buffer.append(line.text, line.length);
      buffer.push_back('\n');
      if (buffer.size() >= kRunReadSize) flushBuffer();
    });
    flushBuffer();
  });
  if (lseek(fd, offsets[parts - 1] + sizes[parts - 1], SEEK_SET) < 0)
    error(FATAL | PERROR, "cannot write tag file");
}

void lineSorter::spill() {
  if (lines_.empty()) return;
  int fd = makeRunFile();
  int writeFd = dup(fd);
  if (writeFd < 0) error(FATAL | PERROR, "cannot create temporary file for sorting");
  {
    bufferedWriter run;
    run.open(writeFd);
    writeHeld(run);
    run.close();
  }
  runs_.push_back(fd);
  lines_.clear();
  lines_.shrink_to_fit();
  chunks_.clear();
  held_ = 0;
  // The texts were made on many threads, so their memory went back to as
  // many arenas; give it back to the system, or the budget would not hold.
  malloc_trim(0);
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
    writeHeld(out);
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
