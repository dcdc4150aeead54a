// Sorting the finished tag file with the system's sort program.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "main/options.h"
#include "output/entry.h"
#include "util/general.h"

extern char** environ;

namespace {

// Runs argv[0], found on the command search path, with argv; true when it
// ran and exited with status 0. No shell is involved, so no character of a
// file name is interpreted.
bool runProgram(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  fflush(stdout);
  pid_t pid;
  int rc = posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ);
  if (rc != 0) {
    errno = rc;
    return false;
  }
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return false;
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    errno = 0;
    return false;
  }
  return true;
}

// Removes adjacent byte-identical lines of a sorted file, in place.
bool removeDuplicateLines(const char* name) {
  FILE* in = fopen(name, "rb");
  if (in == nullptr) return false;
  FILE* out = fopen(name, "r+b");
  if (out == nullptr) {
    fclose(in);
    return false;
  }
  char* line = nullptr;
  size_t capacity = 0;
  std::string previous;
  bool havePrevious = false;
  long written = 0;
  ssize_t n;
  bool ok = true;
  // The write offset never passes the read offset, so one file serves both.
  while ((n = getline(&line, &capacity, in)) >= 0) {
    std::string_view current(line, static_cast<size_t>(n));
    if (havePrevious && current == previous) continue;
    if (fwrite(line, 1, static_cast<size_t>(n), out) != static_cast<size_t>(n)) ok = false;
    written += n;
    previous.assign(current);
    havePrevious = true;
  }
  free(line);
  fclose(in);
  if (fclose(out) != 0) ok = false;
  if (ok && truncate(name, written) != 0) ok = false;
  return ok;
}

}  // namespace

void externalSortTags(bool toStdout) {
  setenv("LC_COLLATE", "C", 1);
  setenv("LC_ALL", "C", 1);
  const bool fold = Option.sorted == SO_FOLDSORTED;
  // Folding changes only the order: "sort -u -f" would merge lines that
  // differ in letter case, so in that mode duplicates are removed here,
  // byte for byte.
  std::vector<std::string> args = {"sort"};
  if (fold)
    args.push_back("-f");
  else
    args.push_back("-u");
  args.push_back("-o");
  args.push_back(tagFileName());
  args.push_back(tagFileName());
  if (Option.verbose) {
    std::string shown;
    for (const std::string& a : args) shown += (shown.empty() ? "" : " ") + a;
    verbose("system (\"%s\")\n", shown.c_str());
  }
  if (!runProgram(args) || (fold && !removeDuplicateLines(tagFileName())))
    error(FATAL | PERROR, "cannot sort tag file");
  if (toStdout) catFile(tagFileName());
}

void catFile(const char* name) {
  FILE* fp = fopen(name, "r");
  if (fp == nullptr) return;
  char buffer[1 << 16];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, fp)) > 0) {
    if (fwrite(buffer, 1, n, stdout) != n) error(FATAL | PERROR, "cannot write to standard output");
  }
  fclose(fp);
  if (fflush(stdout) != 0) error(FATAL | PERROR, "cannot write to standard output");
}
