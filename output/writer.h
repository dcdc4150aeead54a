// bufferedWriter: output through one large buffer over a descriptor,
// written in order.
#ifndef QUIDEX_OUTPUT_WRITER_H
#define QUIDEX_OUTPUT_WRITER_H

#include <string>
#include <string_view>

class bufferedWriter {
 public:
  bufferedWriter() = default;
  bufferedWriter(const bufferedWriter&) = delete;
  bufferedWriter& operator=(const bufferedWriter&) = delete;
  ~bufferedWriter();

  // Starts writing to fd at its current offset (the writer owns fd from now on).
  void open(int fd);
  bool isOpen() const { return fd_ >= 0; }
  // The descriptor written to, for writers that write at offsets of their
  // own (after a flush), or -1.
  int descriptor() const { return fd_; }
  // Appends bytes.
  void write(std::string_view s) {
    if (s.size() >= kFlushSize) {
      writeThrough(s);
      return;
    }
    buffer_.append(s);
    if (buffer_.size() >= kFlushSize) flush();
  }
  // Appends bytes without copying them into the buffer: for large pieces.
  void writeThrough(std::string_view s) {
    flush();
    writeOut(s.data(), s.size());
  }
  void put(char c) {
    buffer_.push_back(c);
    if (buffer_.size() >= kFlushSize) flush();
  }
  // printf-style append.
  [[gnu::format(printf, 2, 3)]] void printf(const char* format, ...);
  // Writes the buffer out; a write error is fatal.
  void flush();
  // Flushes and closes the descriptor; a failure is fatal.
  void close();

 private:
  static constexpr size_t kFlushSize = 1 << 20;
  // Writes n bytes at p to the descriptor.
  void writeOut(const char* p, size_t n);

  int fd_ = -1;
  std::string buffer_;
};

#endif
