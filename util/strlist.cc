/*
 * Builds string lists from argument arrays or text files and answers membership questions by
 * scanning from the first item. Appending always goes through add, which keeps max_ in step with
 * the item count. The scans stop at the first match, so order decides which of several equal items
 * is found.
 */
#include "util/strlist.h"

#include <fnmatch.h>
#include <strings.h>

#include <cstdio>
#include <cstring>

#include "util/routines.h"

std::unique_ptr<stringList> stringList::newFromArgv(const char* const* argv) {
  auto list = std::make_unique<stringList>();
  for (const char* const* p = argv; *p != nullptr; ++p) list->add(*p);
  return list;
}

std::unique_ptr<stringList> stringList::newFromFile(const char* fileName) {
  FILE* fp = fopen(fileName, "r");
  if (fp == nullptr) return nullptr;
  auto list = std::make_unique<stringList>();
  vString line;
  while (readLine(&line, fp) != nullptr) {
    // Stripping comes before the length test, so a line of blanks alone counts as empty; leading
    // blanks are kept.
    line.stripTrailing();
    if (line.length() > 0) list->add(line);
  }
  fclose(fp);
  return list;
}

// max_ changes only when the list is full: the 11th item raises it from 10 to 20. Removing items
// never lowers it.
void stringList::add(vString string) {
  if (items_.size() == max_) {
    max_ += 10;
    items_.reserve(max_);
  }
  items_.push_back(std::move(string));
}

void stringList::removeLast() {
  if (!items_.empty()) items_.pop_back();
}

// A null list adds nothing; otherwise from is used up and destroyed on return.
void stringList::combine(std::unique_ptr<stringList> from) {
  if (!from) return;
  for (vString& s : from->items_) add(std::move(s));
}

bool stringList::has(const char* string) const {
  for (const vString& s : items_)
    if (strcmp(s.buffer(), string) == 0) return true;
  return false;
}

bool stringList::hasInsensitive(const char* string) const {
  for (const vString& s : items_)
    if (strcasecmp(s.buffer(), string) == 0) return true;
  return false;
}

bool stringList::removeExtension(const char* extension) {
  for (size_t i = 0; i < items_.size(); ++i) {
    if (strcasecmp(items_[i].buffer(), extension) == 0) {
      items_.erase(items_.begin() + static_cast<long>(i));
      return true;
    }
  }
  return false;
}

bool stringList::extensionMatched(const char* extension) const {
  return hasInsensitive(extension);
}

bool stringList::fileMatched(const char* fileName) const {
  for (const vString& s : items_) {
    const char* item = s.buffer();
    // Without FNM_PATHNAME a "*" also matches '/'. A pattern that fails does not end the search;
    // later items are still tried.
    if (strpbrk(item, "*?[") != nullptr) {
      if (fnmatch(item, fileName, FNM_CASEFOLD) == 0) return true;
    } else if (strcasecmp(item, fileName) == 0) {
      return true;
    }
  }
  return false;
}

void stringList::print() const {
  for (size_t i = 0; i < items_.size(); ++i)
    printf("%s%s", i > 0 ? ", " : "", items_[i].buffer());
}
