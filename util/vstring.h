// vString: the growable NUL-terminated string in which parsers collect names,
// lines and patterns. Its capacity starts at 32 bytes and doubles whenever an
// append would leave no room for the terminating NUL; it never shrinks.
#ifndef QUIDEX_UTIL_VSTRING_H
#define QUIDEX_UTIL_VSTRING_H

#include <cstddef>
#include <string>
#include <string_view>

class vString {
 public:
  // An empty string with size 32.
  vString();
  // A string holding a copy of s (vStringNewInit).
  explicit vString(const char* s);
  explicit vString(std::string_view s);

  // Number of characters, not counting the terminating NUL.
  size_t length() const { return value_.size(); }
  // Bytes allocated by the growth policy; always greater than length().
  size_t size() const { return size_; }
  // The text, NUL-terminated.
  const char* buffer() const { return value_.c_str(); }
  // The text as a view and as a standard string.
  std::string_view view() const { return value_; }
  const std::string& str() const { return value_; }
  // Character i (i < length()).
  char operator[](size_t i) const { return value_[i]; }
  // The last character; the string must not be empty.
  char last() const { return value_.back(); }
  bool empty() const { return value_.empty(); }

  // Appends c; adding NUL terminates the string without changing its length.
  // Parsers call this for nearly every character they keep, and the compiler
  // otherwise splits it into a call (seen in profiles), so it is forced inline.
  [[gnu::always_inline]] void addChar(int c) {
    if (c == '\0') return;
    if (value_.size() + 1 >= size_) autoResize();
    value_.push_back(static_cast<char>(c));
  }
  // Length 0; the capacity stays.
  void clear() { value_.clear(); }
  // Doubles the capacity while it is at most 2^30 - 1; false when it cannot.
  [[gnu::noinline]] bool autoResize();
  // Appends the C string s (or the view s).
  void catS(const char* s);
  void catS(std::string_view s) {
    if (value_.size() + s.size() + 1 >= size_) reserveFor(value_.size() + s.size() + 1);
    value_.append(s.data(), s.size());
  }
  // Appends at most n characters of s, stopping at its NUL.
  void ncatS(const char* s, size_t n);
  // Replaces the text by s / by at most n characters of s.
  void copyS(const char* s);
  void copyS(std::string_view s);
  void ncopyS(const char* s, size_t n);
  // Replaces the text by the lower-cased text of src (ASCII letters only).
  void copyToLower(const vString& src);
  // Removes one final line feed.
  void stripNewline();
  // Removes leading / trailing white space.
  void stripLeading();
  void stripTrailing();
  // Removes the last character, if any.
  void chop();
  // Cuts the string to n characters (n <= length()).
  void truncate(size_t n) { value_.resize(n); }

  bool operator==(std::string_view other) const { return value_ == other; }

 private:
  void reserveFor(size_t needed);

  std::string value_;
  size_t size_;
};

#endif
