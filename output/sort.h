// The in-process sort of tag lines: the order and de-duplication of the C
// locale's "sort -u" (or, folding case, the order of "sort -f" with only
// byte-identical lines merged), within a memory budget.
#ifndef QUIDEX_OUTPUT_SORT_H
#define QUIDEX_OUTPUT_SORT_H

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "output/writer.h"

// <0, 0 or >0 as line a sorts before, with or after line b (line feeds
// left out). Without folding: bytes as unsigned values, a prefix first.
// Folding: letters ignoring case, then bytes as the last resort.
int compareLines(const char* a, size_t na, const char* b, size_t nb, bool fold);

// An address range reserved at once and filled from its start: its pages
// take memory only once written, and nothing moves as it fills.
class reservedBytes {
 public:
  // Reserves up to wanted bytes (less where the system refuses so many;
  // capacity() tells). Huge pages are not asked for: where memory is
  // fragmented, their faults stall on compaction (measured: more than a
  // second of system time over the kernel tree).
  explicit reservedBytes(size_t wanted);
  reservedBytes(const reservedBytes&) = delete;
  reservedBytes& operator=(const reservedBytes&) = delete;
  ~reservedBytes();
  char* data() const { return base_; }
  size_t capacity() const { return capacity_; }
  // Gives the memory of the first used bytes back; they read as zeros after.
  void discard(size_t used);

 private:
  char* base_ = nullptr;
  size_t capacity_ = 0;
};

// Collects lines, then writes them sorted. Lines end with a line feed; the
// last line of a text may lack one and is written with one. Lines are
// copied into one reserved range as they come, from any thread. While the
// lines held exceed the budget they are sorted into runs in unlinked
// temporary files (in TMPDIR), which the end merges.
class lineSorter {
 public:
  // foldCase: compare letters ignoring case, ties by bytes. threads: how
  // many threads may sort at once (at least 1).
  lineSorter(bool foldCase, size_t memoryBudget, unsigned threads);
  lineSorter(const lineSorter&) = delete;
  lineSorter& operator=(const lineSorter&) = delete;
  ~lineSorter();

  // Adds the lines of text (copied). Any thread may call it, also while
  // others do.
  void add(std::string_view text);
  // Adds the lines of text; a large string is kept rather than copied.
  void add(std::string&& text);
  // Writes every line in order, each byte-identical line once, to out.
  // No add may run meanwhile.
  void finish(bufferedWriter& out);

 private:
  // Makes room for bytes more in lines more, spilling the lines held when
  // the budget would be passed. Called with lock held on mutex_.
  void makeRoom(std::unique_lock<std::mutex>& lock, size_t bytes, size_t lines);
  // Sorts the lines held and writes them to a new run file.
  void spill();
  // Sorts the lines held and writes them to out.
  void writeHeld(bufferedWriter& out);
  // Forgets the lines held, giving their memory back.
  void dropHeld();
  // Merges the run files into out.
  void mergeRuns(bufferedWriter& out);

  bool fold_;
  size_t budget_;
  unsigned threads_;
  std::mutex mutex_;                   // guards what follows
  std::condition_variable copied_;     // copying_ fell to 0, or a spill ended
  reservedBytes text_;                 // the lines held, one after another
  size_t textUsed_ = 0;                // bytes of text_ handed out
  unsigned copying_ = 0;               // adds copying into text_ outside the lock
  bool spilling_ = false;              // a spill is under way
  std::vector<std::string> kept_;      // large texts held as they came
  size_t held_ = 0;                    // bytes held, with the index the sort will build
  std::vector<int> runs_;              // descriptors of the run files
};

#endif
