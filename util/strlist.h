// stringList: a growable list of owned vString items, with the exact,
// case-ignoring and whole-file-name membership tests that language maps,
// header extensions and exclusions rely on.
#ifndef QUIDEX_UTIL_STRLIST_H
#define QUIDEX_UTIL_STRLIST_H

#include <memory>
#include <vector>

#include "util/vstring.h"

class stringList {
 public:
  stringList() = default;

  // A list with one item per string of the null-terminated array argv.
  static std::unique_ptr<stringList> newFromArgv(const char* const* argv);
  // The non-blank lines of a text file, each without trailing white space;
  // null when the file cannot be opened.
  static std::unique_ptr<stringList> newFromFile(const char* fileName);

  // Appends an item; slots grow ten at a time.
  void add(vString string);
  void add(const char* string) { add(vString(string)); }
  // Forgets the last item.
  void removeLast();
  unsigned count() const { return static_cast<unsigned>(items_.size()); }
  // Slots allocated (grows by 10 at a time).
  unsigned max() const { return max_; }
  const vString& item(unsigned indx) const { return items_[indx]; }
  vString& item(unsigned indx) { return items_[indx]; }
  const vString& last() const { return items_.back(); }
  // Deletes every item; the slots stay.
  void clear() { items_.clear(); }
  // Moves every item of from to the end of this list.
  void combine(std::unique_ptr<stringList> from);
  // True when some item equals string exactly / ignoring ASCII case.
  bool has(const char* string) const;
  bool hasInsensitive(const char* string) const;
  // True when test(item text) holds for some item, tried in order.
  template <typename Test>
  bool hasTest(Test test) const {
    for (const vString& s : items_)
      if (test(s.buffer())) return true;
    return false;
  }
  // Removes the first item equal to extension ignoring case; true if found.
  bool removeExtension(const char* extension);
  // True when some item equals extension ignoring case.
  bool extensionMatched(const char* extension) const;
  // True when some item matches fileName as a whole ignoring case. An item
  // holding wildcard characters (* ? [) is matched as a shell pattern.
  bool fileMatched(const char* fileName) const;
  // Writes the items to standard output separated by ", " (no newline).
  void print() const;

 private:
  std::vector<vString> items_;
  unsigned max_ = 0;
};

#endif
