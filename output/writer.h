// bufferedWriter: the tag file's output, one large buffer over a descriptor.
// Its position can be saved and restored so that a rewound pass overwrites
// what the earlier pass wrote.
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

  // Starts writing to fd at offset start (the writer owns fd from now on).
  void open(int fd, long start);
  bool isOpen() const { return fd_ >= 0; }
  // Appends bytes.
  void write(std::string_view s) {
    buffer_.append(s);
    if (buffer_.size() >= kFlushSize) flush();
  }
  void put(char c) {
    buffer_.push_back(c);
    if (buffer_.size() >= kFlushSize) flush();
  }
  // printf-style append.
  [[gnu::format(printf, 2, 3)]] void printf(const char* format, ...);
  // The offset the next byte goes to.
  long position() const { return flushed_ + static_cast<long>(buffer_.size()); }
  // Moves the write offset back (or forth) to pos.
  void seek(long pos);
  // Writes the buffer out; a write error is fatal.
  void flush();
  // Flushes and closes the descriptor; returns the largest offset ever
  // written (the file's size) through *pEnd.
  void close(long* pEnd);

 private:
  static constexpr size_t kFlushSize = 1 << 20;

  int fd_ = -1;
  bool seekable_ = true;  // false once the descriptor refused pwrite
  std::string buffer_;
  long flushed_ = 0;  // offset at which buffer_ starts
  long end_ = 0;      // largest offset written to the file so far
};

#endif
