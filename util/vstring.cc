/*
 * Implements growth, appending, copying and trimming on top of a std::string. size_ is the
 * string's own byte count including the NUL, and appends compare against it before they write.
 * Copies clear first and then append, so capacity already gained is kept.
 */
#include "util/vstring.h"

#include <cctype>
#include <cstring>

#include "util/general.h"

namespace {
constexpr size_t kInitialSize = 32;
// Sizes are powers of two from 32 up, so 2^29 is the last that doubles; at 2^30 growth is refused.
constexpr size_t kMaxDoublingSize = 1073741823;  // 2^30 - 1
}  // namespace

vString::vString() : size_(kInitialSize) { value_.reserve(kInitialSize - 1); }

vString::vString(const char* s) : vString() { catS(s); }

vString::vString(std::string_view s) : vString() { catS(s); }

bool vString::autoResize() {
  if (size_ > kMaxDoublingSize) return false;
  size_ *= 2;
  value_.reserve(size_ - 1);
  return true;
}

// needed includes the NUL, and equality also grows: for 100 characters needed is 101, and size
// goes 32, 64, 128.
void vString::reserveFor(size_t needed) {
  while (needed >= size_) {
    if (!autoResize()) error(FATAL, "out of memory");
  }
}

void vString::catS(const char* s) { catS(std::string_view(s)); }

// Reads at most n characters, so s needs no NUL when it holds at least n.
void vString::ncatS(const char* s, size_t n) {
  size_t len = 0;
  while (len < n && s[len] != '\0') ++len;
  for (size_t i = 0; i < len; ++i) addChar(static_cast<unsigned char>(s[i]));
}

void vString::copyS(const char* s) {
  clear();
  catS(s);
}

void vString::copyS(std::string_view s) {
  clear();
  catS(s);
}

void vString::ncopyS(const char* s, size_t n) {
  clear();
  ncatS(s, n);
}

// Takes over the larger size of src directly instead of doubling. The cast matters because tolower
// is undefined for negative char values.
void vString::copyToLower(const vString& src) {
  if (size_ < src.size_) {
    size_ = src.size_;
    value_.reserve(size_ - 1);
  }
  value_.resize(src.length());
  for (size_t i = 0; i < src.length(); ++i)
    value_[i] = static_cast<char>(tolower(static_cast<unsigned char>(src.value_[i])));
}

void vString::stripNewline() {
  if (!value_.empty() && value_.back() == '\n') value_.pop_back();
}

void vString::stripLeading() {
  size_t n = 0;
  while (n < value_.size() && isspace(static_cast<unsigned char>(value_[n]))) ++n;
  value_.erase(0, n);
}

void vString::stripTrailing() {
  while (!value_.empty() && isspace(static_cast<unsigned char>(value_.back())))
    value_.pop_back();
}

void vString::chop() {
  if (!value_.empty()) value_.pop_back();
}
