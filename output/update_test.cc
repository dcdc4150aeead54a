#include "output/update.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "support/scratch.h"

namespace {

// Runs merge into a file and returns what it wrote.
template <typename Merge>
std::string merged(Merge merge, mergeCounts* counts = nullptr) {
  ScratchDirectory dir;
  const int fd = open("out", O_WRONLY | O_CREAT | O_TRUNC, 0600);
  EXPECT_GE(fd, 0);
  bufferedWriter sink;
  sink.open(fd);
  mergeOutput out(sink);
  const mergeCounts c = merge(out);
  sink.close();
  if (counts != nullptr) *counts = c;
  return readFile("out");
}

replacedFiles filesOf(std::initializer_list<const char*> files, std::initializer_list<const char*> prefixes = {}) {
  replacedFiles r;
  for (const char* f : files) r.files.insert(f);
  for (const char* p : prefixes) r.prefixes.push_back(p);
  return r;
}

const char* const kPseudo =
    "!_TAG_FILE_FORMAT\t2\t/x/\n"
    "!_TAG_FILE_SORTED\t1\t/0=unsorted, 1=sorted, 2=foldcase/\n";

}  // namespace

TEST(Update, LinesOfReplacedFilesGiveWayToTheNewOnesInOrder) {
  struct Case {
    const char* what;
    std::string old;
    std::string fresh;
    replacedFiles replaced;
    sortType order;
    std::string want;
    unsigned long damaged;
    unsigned long misordered = 0;
  } cases[] = {
      {"a changed file", std::string(kPseudo) + "a\tx.c\t1\nb\ty.c\t2\nc\tx.c\t3\n",
       std::string(kPseudo) + "b2\tx.c\t4\nd\tx.c\t5\n", filesOf({"x.c"}), SO_SORTED,
       std::string(kPseudo) + "b\ty.c\t2\nb2\tx.c\t4\nd\tx.c\t5\n", 0},
      // The old pseudo-tags go; the run's own take their place.
      {"pseudo-tags renewed", "!_OTHER\tk\t/kept/\n!_TAG_FILE_FORMAT\t2\t/old/\nm\ty.c\t1\n",
       "!_TAG_FILE_FORMAT\t2\t/new/\n", filesOf({}), SO_SORTED,
       "!_OTHER\tk\t/kept/\n!_TAG_FILE_FORMAT\t2\t/new/\nm\ty.c\t1\n", 0},
      // Everything below a walked directory goes, also files now gone.
      {"a walked directory", "a\tsrc/gone.c\t1\na\ttop.c\t1\nb\tsrc/sub/b.c\t2\n", "c\tsrc/c.c\t3\n",
       filesOf({}, {"src/"}), SO_SORTED, "a\ttop.c\t1\nc\tsrc/c.c\t3\n", 0},
      {"a walk from the top", "a\tx.c\t1\nz\t/abs/z.c\t1\n", "b\tx.c\t2\n", filesOf({}, {""}), SO_SORTED,
       "b\tx.c\t2\n", 0},
      // A line of a file not re-tagged that the run wrote again is written once.
      {"identical lines once", "a\tx.c\t1\nb\ty.c\t1\n", "a\tx.c\t1\nb\ty.c\t1\n", filesOf({"x.c"}),
       SO_SORTED, "a\tx.c\t1\nb\ty.c\t1\n", 0},
      // Lower case folded to upper case, byte order between equals.
      {"folded order", "a\ty.c\t1\nB\ty.c\t1\nb\ty.c\t1\n", "A\tx.c\t1\nab\tx.c\t1\n", filesOf({"x.c"}),
       SO_FOLDSORTED, "A\tx.c\t1\na\ty.c\t1\nab\tx.c\t1\nB\ty.c\t1\nb\ty.c\t1\n", 0},
      // A shorter line sorts before its extensions, whatever follows them.
      {"prefix first", "ab\ty.c\t1\nab\ty.c\t1;\"\tf\n", "ab\tx.c\t1\n", filesOf({"x.c"}), SO_SORTED,
       "ab\tx.c\t1\nab\ty.c\t1\nab\ty.c\t1;\"\tf\n", 0},
      {"unsorted appends", "z\ty.c\t1\na\tx.c\t1\nm\ty.c\t2\n", "b\tx.c\t2\n", filesOf({"x.c"}), SO_UNSORTED,
       "z\ty.c\t1\nm\ty.c\t2\nb\tx.c\t2\n", 0},
      // Damaged lines go: no tabs, a single tab, cut short. Lines out of
      // order stay (and are counted, for a sort).
      {"damaged lines", "a\ty.c\t1\ngarbage\nb\tonly one tab\nz\ty.c\t1\nc\ty.c\t1\nd\ty.c\t1\ne\ty.c",
       "", filesOf({"x.c"}), SO_SORTED, "a\ty.c\t1\nz\ty.c\t1\nc\ty.c\t1\nd\ty.c\t1\n", 3, 1},
  };
  for (Case& c : cases) {
    mergeCounts counts;
    EXPECT_EQ(merged([&](mergeOutput& out) { return mergeTagLines(c.old, c.fresh, c.replaced, c.order, out); },
                     &counts),
              c.want)
        << c.what;
    EXPECT_EQ(counts.damaged, c.damaged) << c.what;
    EXPECT_EQ(counts.misordered, c.misordered) << c.what;
  }
}

// A file field may hold blanks, tabs and any byte; only the lines of
// exactly that file go.
TEST(Update, FileNamesWithBlanksTabsAndOtherBytes) {
  const replacedFiles replaced = filesOf({"my file.py", "tab\there.py", "caf\xc3\xa9.py"});
  struct Case {
    const char* rest;  // the line after the tag name and its tab
    bool replaced;
  } cases[] = {
      {"my file.py\t/^def f():$/;\"\tf", true},
      {"my file.py.bak\t/^x$/", false},
      {"my\t/^file.py$/", false},
      {"tab\there.py\t/^def g():$/", true},
      {"tab\t/^here.py$/", false},
      {"caf\xc3\xa9.py\t12", true},
      {"cafe.py\t12", false},
      {"tab\there.py.old\t3", false},
  };
  for (const Case& c : cases) EXPECT_EQ(replaced.holdsLine(c.rest), c.replaced) << c.rest;
}

TEST(Update, EtagsSectionsAreReplacedWhereTheyStood) {
  auto section = [](const std::string& file, const std::string& records) {
    return "\f\n" + file + "," + std::to_string(records.size()) + "\n" + records;
  };
  const std::string a = section("a.c", "int a;\177a\0011,0\n");
  const std::string b = section("b.c", "int b;\177b\0011,0\n");
  const std::string b2 = section("b.c", "int b2;\177b2\0011,0\n");
  const std::string c = section("c.c", "int c;\177c\0011,0\n");
  const std::string gone = section("gone.c", "int g;\177g\0011,0\n");
  const std::string include = "\f\ninc.tags,include\n";
  struct Case {
    const char* what;
    std::string old;
    std::string fresh;
    replacedFiles replaced;
    std::string want;
    unsigned long damaged;
  } cases[] = {
      {"in place", a + b + c, b2, filesOf({"b.c"}), a + b2 + c, 0},
      {"removed and added", a + gone + b, c, filesOf({"gone.c", "c.c"}), a + b + c, 0},
      {"include sections renewed", a + include, b + "\f\nnew.tags,include\n", filesOf({"b.c"}),
       a + b + "\f\nnew.tags,include\n", 0},
      {"include sections kept", include + a, b, filesOf({"b.c"}), a + b + include, 0},
      // A section whose count does not hold is dropped; the next one is found.
      {"damaged count", "\f\na.c,99\nint a;\177a\0011,0\n" + b, c, filesOf({"c.c"}), b + c, 1},
      {"garbage before a section", "junk\n" + a, "", filesOf({}), a, 1},
      {"cut short", a + b.substr(0, b.size() - 3), "", filesOf({}), a, 1},
  };
  for (Case& cs : cases) {
    mergeCounts counts;
    EXPECT_EQ(merged([&](mergeOutput& out) { return mergeEtagsSections(cs.old, cs.fresh, cs.replaced, out); },
                     &counts),
              cs.want)
        << cs.what;
    EXPECT_EQ(counts.damaged, cs.damaged) << cs.what;
  }
}
