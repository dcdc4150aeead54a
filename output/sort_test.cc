#include "output/sort.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <random>
#include <thread>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/scratch.h"

namespace {

// Lines made to catch ordering faults: every byte but NUL and line feed,
// letters in both cases, exact duplicates, prefixes of other lines, and
// long shared beginnings.
std::string trickyLines(unsigned seed, size_t count) {
  std::mt19937 random(seed);
  const std::string alphabet = "aAbBzZ_!~\t \x7f\x80\xc3\xa9\xff";
  std::vector<std::string> made;
  std::string text;
  for (size_t i = 0; i < count; ++i) {
    std::string line;
    switch (random() % 5) {
      case 0:  // any byte
        for (size_t n = random() % 12; n > 0; --n) {
          char c = static_cast<char>(1 + random() % 255);
          line.push_back(c == '\n' ? 'n' : c);
        }
        break;
      case 1:  // a copy or a prefix of an earlier line
        if (!made.empty()) {
          line = made[random() % made.size()];
          if (random() % 2) line.resize(random() % (line.size() + 1));
        }
        break;
      case 2:  // an earlier line with the case of its letters changed
        if (!made.empty()) {
          line = made[random() % made.size()];
          for (char& c : line)
            if (isalpha(static_cast<unsigned char>(c))) c ^= 0x20;
        }
        break;
      default:  // tag-like lines with a long common beginning
        line = "mmREG_";
        for (size_t n = random() % 6; n > 0; --n) line.push_back(alphabet[random() % alphabet.size()]);
        line += "\tfile.h\t/^#define x$/;\"\td";
        break;
    }
    made.push_back(line);
    text += line;
    text += '\n';
  }
  return text;
}

// What the system's sort makes of the file: "sort -u", or folding case,
// "sort -f" with byte-identical neighbours merged, in the C locale.
std::string systemSort(const std::string& input, bool fold) {
  writeFile("in", input);
  const char* command = fold ? "LC_ALL=C sort -f in | LC_ALL=C uniq > out" : "LC_ALL=C sort -u in > out";
  EXPECT_EQ(std::system(command), 0);
  return readFile("out");
}

// What the sorter makes of the same lines, added in pieces of `piece` bytes
// cut at line ends, with the given memory budget.
std::string lineSorterOutput(const std::string& input, bool fold, size_t budget, size_t piece) {
  lineSorter sorter(fold, budget, 4);
  size_t at = 0;
  while (at < input.size()) {
    size_t end = input.find('\n', std::min(input.size() - 1, at + piece));
    end = end == std::string::npos ? input.size() : end + 1;
    sorter.add(std::string_view(input).substr(at, end - at));
    at = end;
  }
  int fd = open("sorted", O_RDWR | O_CREAT | O_TRUNC, 0600);
  bufferedWriter out;
  out.open(fd);
  sorter.finish(out);
  out.close();
  return readFile("sorted");
}

TEST(LineSorter, OrdersAndMergesAsTheSystemSortDoes) {
  ScratchDirectory dir;
  struct Case {
    size_t lines;
    size_t budget;  // a small one forces runs in temporary files
    size_t piece;
  } cases[] = {
      {50, size_t{1} << 30, 1 << 20},
      {3000, size_t{1} << 30, 100},
      {3000, 512, 300},                 // a run every few pieces, merged in rounds
      {300000, size_t{1} << 30, 1 << 16},  // enough lines to sort and merge in parallel
      {20000, 4096, 1 << 12},
  };
  for (const Case& c : cases) {
    const std::string input = trickyLines(static_cast<unsigned>(c.lines), c.lines);
    for (bool fold : {false, true}) {
      EXPECT_EQ(lineSorterOutput(input, fold, c.budget, c.piece), systemSort(input, fold))
          << c.lines << " lines, budget " << c.budget << (fold ? ", folding" : "");
    }
  }
}

// Several threads add at once, with budgets that make some of them spill
// the lines held while others copy theirs in.
TEST(LineSorter, TakesLinesFromManyThreadsAtOnce) {
  ScratchDirectory dir;
  const std::string input = trickyLines(11, 60000);
  // The input cut at line ends into pieces of about 2 kB.
  std::vector<std::string_view> pieces;
  for (size_t at = 0; at < input.size();) {
    size_t end = input.find('\n', std::min(input.size() - 1, at + 2048)) + 1;
    pieces.push_back(std::string_view(input).substr(at, end - at));
    at = end;
  }
  for (size_t budget : {size_t{1} << 30, size_t{64} << 10}) {
    for (bool fold : {false, true}) {
      lineSorter sorter(fold, budget, 4);
      std::vector<std::thread> adders;
      for (size_t t = 0; t < 4; ++t)
        adders.emplace_back([&, t] {
          for (size_t i = t; i < pieces.size(); i += 4) sorter.add(pieces[i]);
        });
      for (std::thread& a : adders) a.join();
      int fd = open("sorted", O_RDWR | O_CREAT | O_TRUNC, 0600);
      bufferedWriter out;
      out.open(fd);
      sorter.finish(out);
      out.close();
      EXPECT_EQ(readFile("sorted"), systemSort(input, fold)) << "budget " << budget << (fold ? ", folding" : "");
    }
  }
}

// A large string is kept as it came (its last line given a line feed)
// and sorted with the lines copied in.
TEST(LineSorter, KeepsALargeStringWithTheLinesCopied) {
  ScratchDirectory dir;
  const std::string large = trickyLines(5, 120000);
  ASSERT_GT(large.size(), size_t{1} << 20);
  const std::string small = trickyLines(6, 500);
  lineSorter sorter(false, size_t{1} << 30, 4);
  sorter.add(std::string_view(small));
  sorter.add(std::string(large, 0, large.size() - 1));
  int fd = open("sorted", O_RDWR | O_CREAT | O_TRUNC, 0600);
  bufferedWriter out;
  out.open(fd);
  sorter.finish(out);
  out.close();
  EXPECT_EQ(readFile("sorted"), systemSort(small + large, false));
}

TEST(LineSorter, ALastLineWithoutLineFeedGetsOne) {
  ScratchDirectory dir;
  EXPECT_EQ(lineSorterOutput("b\na", false, 1 << 20, 1 << 20), "a\nb\n");
  EXPECT_EQ(lineSorterOutput("", false, 1 << 20, 1 << 20), "");
}

TEST(LineSorter, WritesInOrderToAPipe) {
  ScratchDirectory dir;
  const std::string input = trickyLines(7, 200000);
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  std::string got;
  std::thread reader([&] {
    char buffer[65536];
    ssize_t n;
    while ((n = read(fds[0], buffer, sizeof buffer)) > 0) got.append(buffer, static_cast<size_t>(n));
    close(fds[0]);
  });
  {
    lineSorter sorter(false, size_t{1} << 30, 4);
    sorter.add(std::string_view(input));
    bufferedWriter out;
    out.open(fds[1]);
    sorter.finish(out);
    out.close();
  }
  reader.join();
  EXPECT_EQ(got, systemSort(input, false));
}

}  // namespace
