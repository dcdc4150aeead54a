#include "output/writer.h"

#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>

#include "util/general.h"

bufferedWriter::~bufferedWriter() {
  if (fd_ >= 0) ::close(fd_);
}

void bufferedWriter::open(int fd) {
  if (fd_ >= 0) ::close(fd_);
  fd_ = fd;
  buffer_.clear();
  buffer_.reserve(kFlushSize + 4096);
}

void bufferedWriter::printf(const char* format, ...) {
  char small[512];
  va_list ap;
  va_start(ap, format);
  int n = vsnprintf(small, sizeof small, format, ap);
  va_end(ap);
  if (n < 0) return;
  if (static_cast<size_t>(n) < sizeof small) {
    write(std::string_view(small, static_cast<size_t>(n)));
    return;
  }
  std::string big(static_cast<size_t>(n) + 1, '\0');
  va_start(ap, format);
  vsnprintf(big.data(), big.size(), format, ap);
  va_end(ap);
  big.resize(static_cast<size_t>(n));
  write(big);
}

void bufferedWriter::writeOut(const char* p, size_t left) {
  while (left > 0) {
    ssize_t n = ::write(fd_, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      error(FATAL | PERROR, "cannot write tag file");
    }
    p += n;
    left -= static_cast<size_t>(n);
  }
}

void bufferedWriter::flush() {
  if (fd_ < 0 || buffer_.empty()) return;
  writeOut(buffer_.data(), buffer_.size());
  buffer_.clear();
}

void bufferedWriter::close() {
  flush();
  if (fd_ >= 0 && ::close(fd_) != 0) {
    fd_ = -1;
    error(FATAL | PERROR, "cannot write tag file");
  }
  fd_ = -1;
}
