// Sorting tag lines in memory, with runs in temporary files beyond a budget.
//
// The lines held are indexed only when they are sorted. One pass over
// slices of the text counts the lines of each bucket (a bucket holds the
// lines that begin with the same two bytes, folded when folding); a second
// puts each line's reference in its place among its bucket's; then the
// buckets are sorted a few at a time, on every thread but one, which
// writes them out in order. No merge is needed: the buckets are in order.
#include "output/sort.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <condition_variable>
#include <string>
#include <thread>

#include "util/general.h"
#include "util/routines.h"

namespace {

// At most this many runs are merged at once; more are merged in rounds.
constexpr size_t kMaxFanIn = 64;
// Less text than this is sorted as one bucket on one thread.
constexpr size_t kParallelThreshold = size_t{1} << 20;
// Bytes read from a run file, or written at an offset, at a time.
constexpr size_t kBlockSize = size_t{1} << 20;
// A string this large is kept as it came rather than copied.
constexpr size_t kKeepSize = size_t{1} << 20;
// The least reservation for the lines held, whatever the budget.
constexpr size_t kMinReservation = size_t{16} << 20;

// A letter folded to upper case, as the C locale's toupper does.
inline unsigned char foldByte(unsigned char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<unsigned char>(c - 'a' + 'A') : c;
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

// n rounded up to whole pages.
size_t wholePages(size_t n) {
  const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
  return (n + page - 1) / page * page;
}

}  // namespace

reservedBytes::reservedBytes(size_t wanted) {
  const size_t page = wholePages(1);
  size_t size = wholePages(std::max<size_t>(wanted, 1));
  for (;;) {
    void* p = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (p != MAP_FAILED) {
      base_ = static_cast<char*>(p);
      capacity_ = size;
      break;
    }
    // A system that counts every reserved byte may refuse a large range.
    if (size <= page) error(FATAL, "out of memory");
    size = wholePages(size / 2);
  }
}

reservedBytes::~reservedBytes() {
  if (base_ != nullptr) munmap(base_, capacity_);
}

void reservedBytes::discard(size_t used) {
  if (used == 0) return;
  madvise(base_, std::min(capacity_, wholePages(used)), MADV_DONTNEED);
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
      buffer_.resize(have + kBlockSize);
      ssize_t n;
      do {
        n = pread(fd_, buffer_.data() + have, kBlockSize, offset_);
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

// One line to sort: where its bytes are, and four of them as a big-endian
// number that decides most comparisons: the four after the two its bucket
// stands for (folded when folding). A null text marks a line that is
// byte-identical to one before it.
struct lineRef {
  const char* text;
  uint32_t length;
  uint32_t key;
};

// Up to four bytes of a line from `from` on, folded when folding, as a
// big-endian number; missing bytes count as zeros, which sort first.
uint32_t keyAt(const char* text, size_t length, size_t from, bool fold) {
  uint32_t key = 0;
  for (size_t i = from; i < from + 4; ++i) {
    unsigned char c = i < length ? static_cast<unsigned char>(text[i]) : 0;
    key = (key << 8) | (fold ? foldByte(c) : c);
  }
  return key;
}

// Calls visit(text, length) for each line of [p, end), which ends with a
// line feed.
template <typename Visit>
void forEachLine(const char* p, const char* end, Visit&& visit) {
  while (p < end) {
    const char* nl = static_cast<const char*>(memchr(p, '\n', static_cast<size_t>(end - p)));
    visit(p, static_cast<size_t>(nl - p));
    p = nl + 1;
  }
}

// The line feeds in text.
size_t countLineFeeds(std::string_view text) {
  size_t n = 0;
  const char* p = text.data();
  const char* end = p + text.size();
  while ((p = static_cast<const char*>(memchr(p, '\n', static_cast<size_t>(end - p)))) != nullptr) {
    ++n;
    ++p;
  }
  return n;
}

// Runs work(i) for i in [0, n) on up to n threads, the caller's among them.
template <typename Work>
void inParallel(size_t n, Work work) {
  std::vector<std::thread> threads;
  for (size_t i = 1; i < n; ++i) threads.emplace_back(work, i);
  if (n > 0) work(0);
  for (std::thread& t : threads) t.join();
}

// Runs work(k) for every k in [0, count), each once, on up to threads
// threads taking the next k as they come free.
template <typename Work>
void forEachTask(unsigned threads, size_t count, Work work) {
  std::atomic<size_t> next{0};
  inParallel(std::min<size_t>(threads, count), [&](size_t) {
    for (size_t k; (k = next.fetch_add(1, std::memory_order_relaxed)) < count;) work(k);
  });
}

// Reorders the n lines at first into at most parts groups, each of the
// lines between two lines sampled from them, and returns where the groups
// start (offsets from first). Every line of a group sorts before every line
// of the next; byte-identical lines share a group.
template <typename Less>
std::vector<size_t> cutAtSamples(lineRef* first, size_t n, size_t parts, Less less) {
  constexpr size_t kSamplesPerPart = 8;
  std::vector<lineRef> splitters;
  for (size_t i = 0; i < parts * kSamplesPerPart; ++i) splitters.push_back(first[n * i / (parts * kSamplesPerPart)]);
  std::sort(splitters.begin(), splitters.end(), less);
  std::vector<lineRef> chosen;
  for (size_t i = kSamplesPerPart; i < splitters.size(); i += kSamplesPerPart)
    if (chosen.empty() || less(chosen.back(), splitters[i])) chosen.push_back(splitters[i]);
  // A line goes to the group after the last splitter not above it.
  std::vector<uint16_t> group(n);
  std::vector<size_t> start(chosen.size() + 2, 0);
  for (size_t i = 0; i < n; ++i) {
    group[i] = static_cast<uint16_t>(std::upper_bound(chosen.begin(), chosen.end(), first[i], less) - chosen.begin());
    ++start[group[i] + 1];
  }
  for (size_t g = 1; g < start.size(); ++g) start[g] += start[g - 1];
  std::vector<lineRef> moved(n);
  std::vector<size_t> at(start.begin(), start.end() - 1);
  for (size_t i = 0; i < n; ++i) moved[at[group[i]]++] = first[i];
  std::copy(moved.begin(), moved.end(), first);
  start.pop_back();
  return start;
}

// Sorts the lines of texts (each ending with a line feed) and writes each
// distinct line once to out, on up to threads threads.
void sortAndWrite(const std::vector<std::string_view>& texts, bool fold, unsigned threads,
                  bufferedWriter& out) {
  size_t total = 0;
  for (std::string_view t : texts) total += t.size();
  if (total == 0) return;
  if (total < kParallelThreshold) threads = 1;
  // Few lines go in one bucket; else a bucket for each first two bytes.
  const size_t prefix = total < kParallelThreshold ? 0 : 2;
  const size_t buckets = size_t{1} << (8 * prefix);
  auto bucketOf = [&](const char* text, size_t length) -> size_t {
    return prefix == 0 ? 0 : keyAt(text, length, 0, fold) >> 16;
  };

  // Slices of about equal size, cut after line feeds.
  struct slice {
    const char* begin;
    const char* end;
  };
  std::vector<slice> slices;
  const size_t target = total / threads + 1;
  for (std::string_view t : texts) {
    const char* p = t.data();
    const char* end = t.data() + t.size();
    while (p < end) {
      const char* cut = end - p > static_cast<ptrdiff_t>(target) ? p + target : end;
      if (cut < end) cut = static_cast<const char*>(memchr(cut - 1, '\n', static_cast<size_t>(end - cut + 1))) + 1;
      slices.push_back({p, cut});
      p = cut;
    }
  }

  // places[s * buckets + b]: the lines of bucket b in slice s; then where
  // the first of them goes in the index.
  std::vector<size_t> places(slices.size() * buckets, 0);
  forEachTask(threads, slices.size(), [&](size_t s) {
    size_t* count = &places[s * buckets];
    forEachLine(slices[s].begin, slices[s].end, [&](const char* text, size_t length) {
      if (length > UINT32_MAX) error(FATAL, "a tag line of %zu bytes is too long to sort", length);
      ++count[bucketOf(text, length)];
    });
  });
  std::vector<size_t> bucketStart(buckets + 1, 0);
  size_t lines = 0;
  for (size_t b = 0; b < buckets; ++b) {
    bucketStart[b] = lines;
    for (size_t s = 0; s < slices.size(); ++s) {
      const size_t n = places[s * buckets + b];
      places[s * buckets + b] = lines;
      lines += n;
    }
  }
  bucketStart[buckets] = lines;
  reservedBytes indexBytes(lines * sizeof(lineRef));
  if (indexBytes.capacity() < lines * sizeof(lineRef)) error(FATAL, "out of memory");
  lineRef* index = reinterpret_cast<lineRef*>(indexBytes.data());
  forEachTask(threads, slices.size(), [&](size_t s) {
    size_t* place = &places[s * buckets];
    forEachLine(slices[s].begin, slices[s].end, [&](const char* text, size_t length) {
      index[place[bucketOf(text, length)]++] = {text, static_cast<uint32_t>(length), keyAt(text, length, prefix, fold)};
    });
  });

  auto less = [fold](const lineRef& a, const lineRef& b) {
    if (a.key != b.key) return a.key < b.key;
    return compareLines(a.text, a.length, b.text, b.length, fold) < 0;
  };
  // Pieces: ranges of the index sorted on their own, in order. A bucket
  // is a piece, but with threads to share them a large one (names often
  // share long beginnings) is cut at lines sampled from it, so that no
  // piece holds up the rest and the text of none grows large.
  const size_t perTask = std::max<size_t>(1, lines / (total / kBlockSize + 1));
  std::vector<size_t> bigBuckets;
  for (size_t b = 0; b < buckets && threads > 1; ++b)
    if (bucketStart[b + 1] - bucketStart[b] > 4 * perTask) bigBuckets.push_back(b);
  std::vector<std::vector<size_t>> cuts(bigBuckets.size());  // where each big bucket is cut
  forEachTask(threads, bigBuckets.size(), [&](size_t i) {
    lineRef* first = index + bucketStart[bigBuckets[i]];
    const size_t n = bucketStart[bigBuckets[i] + 1] - bucketStart[bigBuckets[i]];
    cuts[i] = cutAtSamples(first, n, std::min<size_t>(256, n / perTask), less);
    for (size_t& c : cuts[i]) c += bucketStart[bigBuckets[i]];
  });
  std::vector<size_t> pieceStart;  // the first line of each piece, then the end
  for (size_t b = 0, big = 0; b < buckets; ++b) {
    if (big < bigBuckets.size() && bigBuckets[big] == b) {
      pieceStart.insert(pieceStart.end(), cuts[big].begin(), cuts[big].end());
      ++big;
    } else if (bucketStart[b + 1] > bucketStart[b]) {
      pieceStart.push_back(bucketStart[b]);
    }
  }
  pieceStart.push_back(lines);
  // Tasks: runs of whole pieces of about equal numbers of lines.
  std::vector<size_t> taskStart{0};  // the first piece of each task
  for (size_t p = 0; p + 1 < pieceStart.size(); ++p)
    if (pieceStart[p + 1] - pieceStart[taskStart.back()] >= perTask && p + 2 < pieceStart.size())
      taskStart.push_back(p + 1);
  taskStart.push_back(pieceStart.size() - 1);
  const size_t tasks = taskStart.size() - 1;
  // Sorts the pieces of task k and puts its distinct lines, in order, in
  // text; writing, a block at a time to out.
  auto sortTask = [&](size_t k, std::string& text, bool writing) {
    size_t bytes = 0;
    for (size_t p = taskStart[k]; p < taskStart[k + 1]; ++p) {
      lineRef* first = index + pieceStart[p];
      lineRef* last = index + pieceStart[p + 1];
      if (first == last) continue;
      std::sort(first, last, less);
      // Byte-identical lines are neighbours now: keep the first of each.
      const lineRef* kept = first;
      bytes += first->length + 1;
      for (lineRef* r = first + 1; r < last; ++r) {
        if (r->length == kept->length && memcmp(r->text, kept->text, r->length) == 0) {
          r->text = nullptr;
        } else {
          kept = r;
          bytes += r->length + 1;
        }
      }
    }
    text.clear();
    text.reserve(writing ? std::min(bytes, 2 * kBlockSize) : bytes);
    for (const lineRef* r = index + pieceStart[taskStart[k]]; r < index + pieceStart[taskStart[k + 1]]; ++r) {
      if (r->text == nullptr) continue;
      text.append(r->text, r->length);
      text.push_back('\n');
      if (writing && text.size() >= kBlockSize) {
        out.writeThrough(text);
        text.clear();
      }
    }
    if (writing) out.writeThrough(text);
  };

  // One thread sorts and writes the tasks in turn.
  if (threads == 1) {
    std::string text;
    for (size_t k = 0; k < tasks; ++k) sortTask(k, text, true);
    return;
  }
  // Each thread takes the next task, sorts it, waits for its turn and
  // writes it out; the others sort meanwhile. The writer of a task wakes
  // only the thread whose turn is next.
  const size_t helpers = std::min<size_t>(threads, tasks);
  struct turnWait {
    std::condition_variable turn;  // the awaited task's turn came
    size_t task = SIZE_MAX;        // the task waiting for its turn, or none
  };
  std::vector<turnWait> waits(helpers);
  std::atomic<size_t> nextTask{0};
  std::mutex mutex;
  size_t written = 0;  // tasks written out
  inParallel(helpers, [&](size_t h) {
    std::string text;
    for (size_t k; (k = nextTask.fetch_add(1, std::memory_order_relaxed)) < tasks;) {
      sortTask(k, text, false);
      std::unique_lock<std::mutex> lock(mutex);
      waits[h].task = k;
      waits[h].turn.wait(lock, [&] { return written == k; });
      waits[h].task = SIZE_MAX;
      lock.unlock();
      out.writeThrough(text);
      lock.lock();
      written = k + 1;
      for (turnWait& w : waits) {
        if (w.task == written) {
          w.turn.notify_one();
          break;
        }
      }
      lock.unlock();
      // Room grown for a large bucket is not kept.
      if (text.capacity() > 4 * kBlockSize) text = std::string();
    }
  });
}

}  // namespace

lineSorter::lineSorter(bool foldCase, size_t memoryBudget, unsigned threads)
    : fold_(foldCase),
      budget_(memoryBudget),
      threads_(std::max(1u, threads)),
      text_(std::max(memoryBudget, kMinReservation)) {}

lineSorter::~lineSorter() {
  for (int fd : runs_) close(fd);
}

void lineSorter::makeRoom(std::unique_lock<std::mutex>& lock, size_t bytes, size_t lines) {
  copied_.wait(lock, [&] { return !spilling_; });
  const size_t need = bytes + lines * sizeof(lineRef);
  const bool overBudget = held_ > 0 && held_ + need > budget_;
  const bool textFull = textUsed_ > 0 && bytes > text_.capacity() - textUsed_;
  if (overBudget || textFull) {
    spilling_ = true;
    copied_.wait(lock, [&] { return copying_ == 0; });
    spill();
    spilling_ = false;
    copied_.notify_all();
  }
  held_ += need;
}

void lineSorter::add(std::string_view text) {
  if (text.empty()) return;
  const bool feed = text.back() != '\n';
  const size_t bytes = text.size() + (feed ? 1 : 0);
  const size_t lines = countLineFeeds(text) + (feed ? 1 : 0);
  std::unique_lock<std::mutex> lock(mutex_);
  makeRoom(lock, bytes, lines);
  if (bytes > text_.capacity() - textUsed_) {
    // More than the whole reservation holds.
    std::string& kept = kept_.emplace_back(text);
    if (feed) kept.push_back('\n');
    return;
  }
  char* at = text_.data() + textUsed_;
  textUsed_ += bytes;
  ++copying_;
  lock.unlock();
  memcpy(at, text.data(), text.size());
  if (feed) at[text.size()] = '\n';
  lock.lock();
  if (--copying_ == 0) copied_.notify_all();
}

void lineSorter::add(std::string&& text) {
  if (text.size() < kKeepSize) {
    add(std::string_view(text));
    return;
  }
  if (text.back() != '\n') text.push_back('\n');
  const size_t lines = countLineFeeds(text);
  std::unique_lock<std::mutex> lock(mutex_);
  makeRoom(lock, text.size(), lines);
  kept_.push_back(std::move(text));
}

void lineSorter::writeHeld(bufferedWriter& out) {
  std::vector<std::string_view> texts;
  if (textUsed_ > 0) texts.emplace_back(text_.data(), textUsed_);
  for (const std::string& t : kept_) texts.emplace_back(t);
  sortAndWrite(texts, fold_, threads_, out);
}

void lineSorter::dropHeld() {
  text_.discard(textUsed_);
  textUsed_ = 0;
  kept_.clear();
  kept_.shrink_to_fit();
  held_ = 0;
}

void lineSorter::spill() {
  if (textUsed_ == 0 && kept_.empty()) return;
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
  dropHeld();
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
  dropHeld();
}
