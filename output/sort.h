// The in-process sort of tag lines: the order and de-duplication of the C
// locale's "sort -u" (or, folding case, the order of "sort -f" with only
// byte-identical lines merged), within a memory budget.
#ifndef QUIDEX_OUTPUT_SORT_H
#define QUIDEX_OUTPUT_SORT_H

#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "output/writer.h"

// <0, 0 or >0 as line a sorts before, with or after line b (line feeds
// left out). Without folding: bytes as unsigned values, a prefix first.
// Folding: letters ignoring case, then bytes as the last resort.
int compareLines(const char* a, size_t na, const char* b, size_t nb, bool fold);

// Collects lines, then writes them sorted. Lines end with a line feed; the
// last line of a text may lack one and is written with one. While the lines
// held exceed the budget they are sorted into runs in unlinked temporary
// files (in TMPDIR), which the end merges.
class lineSorter {
 public:
  // foldCase: compare letters ignoring case, ties by bytes. threads: how
  // many threads may sort at once (at least 1).
  lineSorter(bool foldCase, size_t memoryBudget, unsigned threads);
  lineSorter(const lineSorter&) = delete;
  lineSorter& operator=(const lineSorter&) = delete;
  ~lineSorter();

  // Adds the lines of text (the sorter keeps the string).
  void add(std::string&& text);
  // Adds the lines of text (copied).
  void add(std::string_view text) { add(std::string(text)); }
  // Writes every line in order, each byte-identical line once, to out.
  void finish(bufferedWriter& out);

  // One line held in memory: its bytes and the first four of them, folded
  // when folding, as a big-endian number that decides most comparisons.
  struct lineRef {
    const char* text;
    uint32_t length;
    uint32_t key;
  };

 private:
  // Sorts the lines held and writes them to a new run file.
  void spill();
  // Sorts the lines held, in parallel pieces, and writes them to out.
  void writeHeld(bufferedWriter& out);
  // Merges the run files into out.
  void mergeRuns(bufferedWriter& out);

  std::mutex mutex_;
  bool fold_;
  size_t budget_;
  unsigned threads_;
  std::deque<std::string> chunks_;  // the texts whose lines are held
  std::vector<lineRef> lines_;      // the lines held
  size_t held_ = 0;                 // bytes of chunks_ plus the index
  std::vector<int> runs_;           // descriptors of the run files
};

#endif
