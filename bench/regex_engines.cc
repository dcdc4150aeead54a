// Compares the engines a line-pattern matcher could run on, with the PHP
// patterns over the lines of a file, on 1, 4 and 8 threads at once, and on
// hostile patterns over a line of 100,000 a's:
//   glibc      regcomp/regexec, one regex_t per pattern shared by the threads
//   shared     quidex's matcher with one screen shared by the threads
//   quidex     quidex's matcher as it runs: patterns shared, a screen per thread
//
// Build and run (not part of the build; needs libre2-dev):
//   g++ -O2 -std=c++20 -I. bench/regex_engines.cc parse/match.cc -lre2 -pthread -o /tmp/regex_engines
//   /tmp/regex_engines FILE [--skip-glibc-hostile]
#include <regex.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "parse/match.h"

namespace {

// The name's classes take the bytes 0x7f to 0xff so that a name with UTF-8 letters matches whole.
// Group 1 holds the line start or the blank before the keyword, which puts the name in group 2.
const char* const Php[] = {
    "(^|[ \t])class[ \t]+([A-Za-z\x7f-\xff_][0-9A-Za-z\x7f-\xff_]*)",
    "(^|[ \t])interface[ \t]+([A-Za-z\x7f-\xff_][0-9A-Za-z\x7f-\xff_]*)",
    "(^|[ \t])define[ \t]*\\([ \t]*['\"]?([A-Za-z\x7f-\xff_][0-9A-Za-z\x7f-\xff_]*)",
    "(^|[ \t])function[ \t]+&?[ \t]*([A-Za-z\x7f-\xff_][0-9A-Za-z\x7f-\xff_]*)",
    "(^|[ \t])\\$([A-Za-z\x7f-\xff_][0-9A-Za-z\x7f-\xff_]*)[ \t]*=",
    "(^|[ \t])([A-Za-z0-9_]+)[ \t]*[=:][ \t]*function[ \t]*\\(",
    "(^|[ \t])([A-Za-z0-9_.]+)\\.([A-Za-z0-9_]+)[ \t]*=[ \t]*function[ \t]*\\(",
    "(^|[ \t])([A-Za-z0-9_.]+)\\.([A-Za-z0-9_]+)[ \t]*=[ \t]*function[ \t]*\\(",
};

// Reads the steady clock, which a change of the system time does not move, so only the difference
// of two calls means something.
double now() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// main fills these four before it starts a thread and changes nothing in them until the threads
// are joined, so the runs can use them without a lock of their own.
std::vector<std::string> Lines;
std::vector<regex_t> Posix;
// Held by pointer so that a linePattern stays at its address while the vector grows; the screens
// are built from these addresses.
std::vector<std::unique_ptr<linePattern>> Patterns;
std::unique_ptr<patternScreen> SharedScreen;

// The position in this list is the position in Patterns, and runScreen relies on that when it
// turns a hit back into a pattern.
std::vector<const linePattern*> patternList() {
  std::vector<const linePattern*> list;
  for (const auto& p : Patterns) list.push_back(p.get());
  return list;
}

// Counts pairs of line and pattern, not lines: a line that three patterns match adds 3.
long runGlibc(size_t begin, size_t end) {
  long matches = 0;
  regmatch_t groups[MaxPatternGroups];
  for (size_t i = begin; i < end; ++i)
    for (regex_t& r : Posix)
      if (regexec(&r, Lines[i].c_str(), MaxPatternGroups, groups, 0) == 0) ++matches;
  return matches;
}

// The screen names the patterns worth trying on a line, and only those run the full match. The
// count is by pairs as in runGlibc, so the matches columns of the engines can be compared.
long runScreen(const patternScreen& screen, size_t begin, size_t end) {
  long matches = 0;
  std::vector<int> hits;
  std::string_view groups[MaxPatternGroups];
  for (size_t i = begin; i < end; ++i) {
    screen.candidates(Lines[i], &hits);
    for (int k : hits)
      if (Patterns[static_cast<size_t>(k)]->match(Lines[i], groups, MaxPatternGroups)) ++matches;
  }
  return matches;
}

long runShared(size_t begin, size_t end) { return runScreen(*SharedScreen, begin, end); }

long runQuidex(size_t begin, size_t end) {
  // Built inside the timed run, so the cost of one screen per thread is part of the quidex
  // figures, while SharedScreen is built before the clock starts.
  const patternScreen own(patternList());
  return runScreen(own, begin, end);
}

void onThreads(const char* name, long (*run)(size_t, size_t), int threads) {
  const double start = now();
  std::vector<std::thread> pool;
  // Sized before the threads start, so each one writes its own slot and the vector never moves
  // under them.
  std::vector<long> results(static_cast<size_t>(threads));
  // Rounds down: 10 lines on 4 threads give 2 each, and the last 2 lines are not run. The rate
  // below is therefore worked out from per * threads, here 8, and not from Lines.size().
  const size_t per = Lines.size() / static_cast<size_t>(threads);
  for (int k = 0; k < threads; ++k)
    pool.emplace_back([&, k] { results[static_cast<size_t>(k)] = run(k * per, (k + 1) * per); });
  // The sums below may be read only after the joins. The time covers starting the threads as well
  // as their work.
  for (auto& t : pool) t.join();
  const double seconds = now() - start;
  long matches = 0;
  for (long r : results) matches += r;
  printf("%-7s threads=%d  %6.2f s  %11.0f lines/s  matches=%ld\n", name, threads, seconds,
         static_cast<double>(per * static_cast<size_t>(threads)) / seconds, matches);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    fprintf(stderr, "usage: regex_engines FILE [--skip-glibc-hostile]\n");
    return 2;
  }
  const bool skipGlibcHostile = argc > 2 && strcmp(argv[2], "--skip-glibc-hostile") == 0;
  const std::string as(100000, 'a');
  // The first pattern can't match, as the line has no b, but a backtracking matcher would try
  // every way to split the run: 5 a's already split into ones and twos in 8 ways. The other two
  // match the whole line.
  for (const char* p : {"(a|aa)*b", "(a*)*$", "^(a|a?)+$"}) {
    if (!skipGlibcHostile) {
      regex_t r;
      regcomp(&r, p, REG_EXTENDED);
      regmatch_t groups[MaxPatternGroups];
      // Taken after regcomp, so only the matching is timed; the quidex half likewise builds its
      // pattern before its clock starts.
      const double start = now();
      const int rc = regexec(&r, as.c_str(), MaxPatternGroups, groups, 0);
      printf("glibc   %-12s %s  %.3f s\n", p, rc == 0 ? "match   " : "no match", now() - start);
      regfree(&r);
    }
    const linePattern pattern(p, false, false);
    std::string_view groups[MaxPatternGroups];
    const double start = now();
    const bool found = pattern.match(as, groups, MaxPatternGroups);
    printf("quidex  %-12s %s  %.3f s\n", p, found ? "match   " : "no match", now() - start);
  }
  std::ifstream in(argv[1]);
  for (std::string line; std::getline(in, line);) Lines.push_back(line);
  for (const char* p : Php) {
    regex_t r;
    regcomp(&r, p, REG_EXTENDED);
    // Copies the struct but not what regcomp allocated for it. The copy in Posix is the one freed
    // at the end, so r must not be freed here.
    Posix.push_back(r);
    Patterns.push_back(std::make_unique<linePattern>(p, false, false));
  }
  // Has to follow the loop, since patternList() takes the patterns present at the time of the
  // call.
  SharedScreen = std::make_unique<patternScreen>(patternList());
  for (int n : {1, 4, 8}) onThreads("quidex", runQuidex, n);
  for (int n : {1, 4, 8}) onThreads("shared", runShared, n);
  for (int n : {1, 4, 8}) onThreads("glibc", runGlibc, n);
  for (regex_t& r : Posix) regfree(&r);
}
