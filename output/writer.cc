#include "output/writer.h"

#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>

#include "util/general.h"

bufferedWriter::~bufferedWriter() {
  if (fd_ >= 0) ::close(fd_);
}

void bufferedWriter::open(int fd, long start) {
  fd_ = fd;
  seekable_ = true;
  buffer_.clear();
  buffer_.reserve(kFlushSize + 4096);
  flushed_ = start;
  end_ = start;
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

void bufferedWriter::seek(long pos) {
  if (pos >= flushed_ && pos <= position()) {
    buffer_.resize(static_cast<size_t>(pos - flushed_));
    return;
  }
  flush();
  flushed_ = pos;
}

void bufferedWriter::flush() {
  if (fd_ < 0 || buffer_.empty()) return;
  const char* p = buffer_.data();
  size_t left = buffer_.size();
  off_t at = flushed_;
  while (left > 0) {
    ssize_t n = seekable_ ? pwrite(fd_, p, left, at) : ::write(fd_, p, left);
    if (n < 0 && errno == ESPIPE && seekable_) {
      seekable_ = false;  // a pipe or a terminal: write in order
      continue;
    }
    if (n < 0) {
      if (errno == EINTR) continue;
      error(FATAL | PERROR, "cannot write tag file");
    }
    p += n;
    at += n;
    left -= static_cast<size_t>(n);
  }
  flushed_ = static_cast<long>(at);
  if (flushed_ > end_) end_ = flushed_;
  buffer_.clear();
}

void bufferedWriter::close(long* pEnd) {
  flush();
  if (pEnd != nullptr) *pEnd = end_;
  if (fd_ >= 0 && ::close(fd_) != 0) {
    fd_ = -1;
    error(FATAL | PERROR, "cannot write tag file");
  }
  fd_ = -1;
}
