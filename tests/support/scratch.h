// A scratch directory for tests that touch files: made fresh, entered, and
// removed again with everything in it.
#ifndef QUIDEX_TESTS_SUPPORT_SCRATCH_H
#define QUIDEX_TESTS_SUPPORT_SCRATCH_H

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

class ScratchDirectory {
 public:
  ScratchDirectory() {
    char tmpl[] = "/tmp/quidex-testXXXXXX";
    if (mkdtemp(tmpl) == nullptr) abort();
    path_ = tmpl;
    char* cwd = getcwd(nullptr, 0);
    previous_ = cwd;
    free(cwd);
    if (chdir(path_.c_str()) != 0) abort();
  }
  ~ScratchDirectory() {
    if (chdir(previous_.c_str()) != 0) abort();
    std::string command = "rm -rf '" + path_ + "'";
    if (system(command.c_str()) != 0) perror("rm");
  }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
  std::string previous_;
};

// Writes bytes to a file.
inline void writeFile(const std::string& name, const std::string& bytes) {
  std::ofstream out(name, std::ios::binary);
  out << bytes;
}

// The bytes of a file ("" when it is missing).
inline std::string readFile(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

#endif
