/*
 * Carries bytes to one descriptor, in order, through a buffer that flush empties. From open on the
 * writer owns the descriptor until close or the destructor gives it up. The destructor does not
 * flush, so close has to run for the last buffered bytes to arrive.
 */
#include "output/writer.h"

#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>

#include "util/general.h"
#include "util/routines.h"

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
  std::string text;
  va_list ap;
  va_start(ap, format);
  appendFormatV(text, format, ap);
  va_end(ap);
  write(text);
}

void bufferedWriter::writeOut(const char* p, size_t left) {
  while (left > 0) {
    // A write may take only part of the bytes, so the loop goes on from where it stopped.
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
    // Cleared before the error, so that a later destructor does not close the number again.
    fd_ = -1;
    error(FATAL | PERROR, "cannot write tag file");
  }
  fd_ = -1;
}
