// Updating an existing tag file: the lines of the files a run re-tags are
// replaced by their new tags, every other line stays byte for byte, and the
// result takes the old file's place in one step.
#ifndef QUIDEX_OUTPUT_UPDATE_H
#define QUIDEX_OUTPUT_UPDATE_H

#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "main/options.h"
#include "output/writer.h"

// Hashes strings and the views of them alike, so that a look-up needs no copy.
struct stringViewHash {
  using is_transparent = void;
  size_t operator()(std::string_view s) const { return std::hash<std::string_view>()(s); }
};

// The source files whose lines an update replaces, by their file field.
struct replacedFiles {
  std::unordered_set<std::string, stringViewHash, std::equal_to<>> files;  // whole file fields
  std::vector<std::string> prefixes;      // file fields of walked directories, each ending in '/' (or "" for all)

  // True when the text after a tag name and its tab begins with the file
  // field of a replaced file. A file field may itself hold tabs, so every
  // tab is tried as its end where an address follows it.
  bool holdsLine(std::string_view rest) const;
  // True when fileName is replaced (an etags section header's name).
  bool holdsFile(std::string_view fileName) const;
};

// What a merge did.
struct mergeCounts {
  unsigned long damaged = 0;       // lines or sections of the old file dropped as damaged
  unsigned long firstDamaged = 0;  // line number of the first damaged line (vi-style), or 0
  unsigned long misordered = 0;    // old lines out of their file's order, kept; the result needs a sort
};

// Where the bytes of a merge go: a writer, and, for long stretches of the
// old file, the old file's descriptor, from which the kernel copies them
// without passing them through this process.
class mergeOutput {
 public:
  // source: the old file's bytes as mapped; sourceFd and outFd (which
  // shares its offset with out's descriptor): -1 for none.
  explicit mergeOutput(bufferedWriter& out, std::string_view source = {}, int sourceFd = -1, int outFd = -1)
      : out_(out), source_(source), sourceFd_(sourceFd), outFd_(outFd) {}
  // Appends bytes.
  void write(std::string_view bytes);

 private:
  bufferedWriter& out_;
  std::string_view source_;
  int sourceFd_;
  int outFd_;
};

// Merges the sorted vi-style lines of oldText, less the lines of replaced
// files and the pseudo-tags this program writes, with the sorted lines of
// newText, in the order `order` (SO_UNSORTED appends the new lines), writing
// each distinct line once. Damaged old lines are dropped and counted; lines
// out of order are kept and counted, and the result then needs sorting.
mergeCounts mergeTagLines(std::string_view oldText, std::string_view newText, const replacedFiles& replaced,
                          sortType order, mergeOutput& out);
// Merges etags files: each old section of a replaced file gives way to the
// new section of that file where it stood (or goes, when the run made none),
// new sections of other files follow the kept ones, and the include
// sections end the file: the run's own when it names any, else the old ones.
mergeCounts mergeEtagsSections(std::string_view oldText, std::string_view newText,
                               const replacedFiles& replaced, mergeOutput& out);

// With --update and an existing tag file: checks that the file is of the
// kind this run writes, takes its format and sort order into Option, and
// makes the run an update. False for a normal run (no such file). Called
// before anything is written.
bool beginTagFileUpdate(const std::string& tagFileName);
// True while a run updates a tag file.
bool isUpdatingTagFile();
// Notes a name handed to the walk from the command line, a list file or
// filter input (or "." for a recursive run without names): a file whose
// lines are replaced, or, when recursing, a directory every line below
// which is replaced.
void noteUpdatedEntry(const char* name);
// Writes to the descriptor out the tag file being updated with the run's
// finished (sorted) output, read from the descriptor fresh, merged in; a
// warning tells of damaged lines dropped. Failures are fatal.
void mergeUpdatedTagFile(int fresh, int out);
// Fatal when --update is combined with an output it cannot update.
void checkUpdateOptions();

#endif
