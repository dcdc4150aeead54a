// The totals report and where output goes.
#include <cstdio>
#include <ctime>

#include "main/main.h"
#include "main/options.h"
#include "output/entry.h"

namespace {

// Counters of the totals report.
struct {
  long files = 0;
  long lines = 0;
  long bytes = 0;
} Totals;

const char* plural(long n) { return n == 1 ? "" : "s"; }

}  // namespace

// Adds without a lock, since handOn calls it on the thread that hands jobs on, never from a
// worker. Two passes over a 100-line file add 1 file but 200 lines.
void addTotals(unsigned files, unsigned long lines, unsigned long bytes) {
  Totals.files += files;
  Totals.lines += static_cast<long>(lines);
  Totals.bytes += static_cast<long>(bytes);
}

void printTotals(const long* timeStamps) {
  // clock() counts processor time, on POSIX summed over all threads, so with several workers this
  // can exceed the elapsed time.
  const double totalTime = static_cast<double>(timeStamps[1] - timeStamps[0]) / CLOCKS_PER_SEC;
  const double sortTime = static_cast<double>(timeStamps[2] - timeStamps[1]) / CLOCKS_PER_SEC;
  fprintf(stderr, "%ld file%s, %ld line%s (%ld kB) scanned", Totals.files, plural(Totals.files),
          Totals.lines, plural(Totals.lines), Totals.bytes / 1024L);
  fprintf(stderr, " in %.01f seconds", totalTime);
  // Too short a run measures 0 and shows no rate. 2097152 bytes in 2 seconds give 1048576 >> 10,
  // or 1024 kB/s.
  if (totalTime != 0)
    fprintf(stderr, " (%lu kB/s)",
            static_cast<unsigned long>(static_cast<double>(Totals.bytes) / totalTime) >> 10);
  fputc('\n', stderr);
  fprintf(stderr, "%lu tag%s added to tag file", TagFile.numTags.added,
          plural(static_cast<long>(TagFile.numTags.added)));
  // With 5 tags added and prev at 10, the sort line reports 15.
  const unsigned long total = TagFile.numTags.added + TagFile.numTags.prev;
  if (Option.append) fprintf(stderr, " (now %lu tags)", total);
  fputc('\n', stderr);
  if (total > 0 && Option.sorted != SO_UNSORTED) {
    fprintf(stderr, "%lu tag%s sorted", total, plural(static_cast<long>(total)));
    fprintf(stderr, " in %.02f seconds\n", sortTime);
  }
}
