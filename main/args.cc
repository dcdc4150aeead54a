/*
 * Turns option text, word arrays and streams into a sequence of options and plain words. The raw
 * iterator holds one item at a time, read ahead, with off_ telling that none was found; the option
 * layer on top interprets that item and may pull the next one as a parameter. What the option
 * layer hands out often points into the raw item or into its own buffers, so callers must use or
 * copy it before they call forth().
 */
#include "main/args.h"

#include <cctype>
#include <cstring>

namespace {
// Letters that take a parameter.
constexpr const char* kCompoundOptions = "fohiILpDb";

// The cast is needed because isspace is undefined for negative values, which a plain char above
// 0x7f can be. Callers test for EOF first, as the cast would turn it into a character.
bool isSpace(int c) { return isspace(static_cast<unsigned char>(c)) != 0; }
}  // namespace

Arguments Arguments::fromString(const char* string) {
  Arguments a;
  a.type_ = ARG_STRING;
  a.next_ = string;
  a.read();
  return a;
}

// Needs no read(): item() takes the word straight from the array, so only an empty array has to be
// noticed here.
Arguments Arguments::fromArgv(char* const* argv) {
  Arguments a;
  a.type_ = ARG_ARGV;
  a.argv_ = argv;
  a.off_ = (*argv == nullptr);
  return a;
}

Arguments Arguments::fromFile(FILE* fp) {
  Arguments a;
  a.type_ = ARG_FILE;
  a.fp_ = fp;
  a.read();
  return a;
}

Arguments Arguments::fromLineFile(FILE* fp) {
  Arguments a;
  a.type_ = ARG_FILE;
  a.lineMode_ = true;
  a.fp_ = fp;
  a.read();
  return a;
}

void Arguments::forth() {
  // Keeps argv_ from stepping beyond the array's closing null.
  if (off_) return;
  switch (type_) {
    case ARG_ARGV:
      ++argv_;
      off_ = (*argv_ == nullptr);
      break;
    case ARG_STRING:
    case ARG_FILE:
      read();
      break;
    case ARG_NONE:
      break;
  }
}

void Arguments::read() {
  if (type_ == ARG_STRING)
    readString();
  else if (type_ == ARG_FILE)
    readFile();
}

void Arguments::setOwned() { off_ = false; }

void Arguments::readString() {
  // Assumes the end of the text; only finding a word turns this back through setOwned().
  off_ = true;
  owned_.clear();
  if (!lineMode_) {
    while (*next_ != '\0' && isSpace(*next_)) ++next_;
    if (*next_ == '\0') return;
    const char* start = next_;
    while (*next_ != '\0' && !isSpace(*next_)) ++next_;
    owned_.assign(start, next_);
    setOwned();
  } else {
    const char* start = next_;
    while (*next_ != '\0' && *next_ != '\n' && *next_ != '\r') ++next_;
    owned_.assign(start, next_);
    if (*next_ == '\r' && next_[1] == '\n')
      next_ += 2;
    else if (*next_ != '\0')
      ++next_;
    if (!owned_.empty()) setOwned();
  }
}

void Arguments::readFile() {
  off_ = true;
  owned_.clear();
  if (feof(fp_)) return;
  if (!lineMode_) {
    int c;
    do c = getc(fp_);
    while (c != EOF && isSpace(c));
    if (c == EOF) return;
    do {
      // NUL bytes are dropped because the item is handed out as a C string, which would end at the
      // first one.
      if (c != '\0') owned_.push_back(static_cast<char>(c));
      c = getc(fp_);
    } while (c != EOF && !isSpace(c));
    setOwned();
    return;
  }
  // Line mode: blank lines, and lines of only blanks and tabs, yield nothing.
  for (;;) {
    int c = getc(fp_);
    if (c == EOF) break;
    if (c == '\n' || c == '\r') {
      // No look past a carriage return for a line feed: the line feed of a
      // CR LF pair is skipped as an empty line by the next read, and a
      // reader on a pipe must not wait for a byte after a line's end.
      size_t end = owned_.size();
      while (end > 0 && isSpace(owned_[end - 1])) --end;
      owned_.resize(end);
      if (owned_.empty()) continue;
      setOwned();
      return;
    }
    if (c != '\0') owned_.push_back(static_cast<char>(c));
  }
  // Reached at the end of the stream, so a last line without a line end still counts as an item.
  size_t end = owned_.size();
  while (end > 0 && isSpace(owned_[end - 1])) --end;
  owned_.resize(end);
  if (!owned_.empty()) setOwned();
}

cookedArgs* cookedArgs::newFromString(const char* string) {
  auto* c = new cookedArgs(Arguments::fromString(string));
  // Runs once the object is in its final place, because item_ may point at simple_ or longName_
  // inside it. The caller owns the result and deletes it.
  c->read();
  return c;
}

cookedArgs* cookedArgs::newFromArgv(char* const* argv) {
  auto* c = new cookedArgs(Arguments::fromArgv(argv));
  c->read();
  return c;
}

cookedArgs* cookedArgs::newFromFile(FILE* fp) {
  auto* c = new cookedArgs(Arguments::fromFile(fp));
  c->read();
  return c;
}

cookedArgs* cookedArgs::newFromLineFile(FILE* fp) {
  auto* c = new cookedArgs(Arguments::fromLineFile(fp));
  c->read();
  return c;
}

// In "-af" the raw item is still current while f is pending. A final "-f" has already used up the
// raw items, and dangling_ keeps it visible for one more round.
bool cookedArgs::off() const { return args_.off() && !optionPending() && !dangling_; }

void cookedArgs::read() {
  if (args_.off()) return;
  const char* raw = args_.item();
  shortOptions_ = nullptr;
  if (strncmp(raw, "--", 2) == 0) {
    isOption_ = true;
    longOption_ = true;
    // Splits at the first equals sign, so "--name=a=b" has the parameter "a=b".
    const char* equal = strchr(raw + 2, '=');
    if (equal != nullptr) {
      longName_.assign(raw + 2, equal);
      parameter_ = equal + 1;
    } else {
      longName_.assign(raw + 2);
      parameter_ = "";
    }
    item_ = longName_.c_str();
  } else if (raw[0] == '-') {
    isOption_ = true;
    longOption_ = false;
    shortOptions_ = raw + 1;
    parseShortOption();
  } else {
    isOption_ = false;
    longOption_ = false;
    item_ = raw;
    parameter_ = nullptr;
  }
}

void cookedArgs::parseShortOption() {
  simple_[0] = *shortOptions_;
  simple_[1] = '\0';
  // Not moved for a lone "-", whose letter is the empty string.
  if (*shortOptions_ != '\0') ++shortOptions_;
  item_ = simple_;
  // strchr also finds the closing NUL, so the empty letter is ruled out first.
  if (simple_[0] != '\0' && strchr(kCompoundOptions, simple_[0]) != nullptr) {
    // The rest of the cluster is the parameter, as "out" in "-fout"; otherwise the next word is,
    // even one that starts with a dash.
    if (*shortOptions_ != '\0') {
      parameter_ = shortOptions_;
    } else {
      args_.forth();
      parameter_ = args_.off() ? nullptr : args_.item();
      dangling_ = args_.off();
    }
    // Ends the cluster, or the letters of "out" would be read as options next.
    shortOptions_ = nullptr;
  } else {
    parameter_ = "";
  }
}

void cookedArgs::forth() {
  dangling_ = false;
  if (optionPending()) {
    parseShortOption();
    return;
  }
  args_.forth();
  if (args_.off()) {
    isOption_ = false;
    longOption_ = false;
    shortOptions_ = nullptr;
    parameter_ = nullptr;
    item_ = nullptr;
  } else {
    read();
  }
}
