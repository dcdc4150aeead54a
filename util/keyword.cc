/*
 * Stores words in a fixed array of hash buckets, each a linked chain. The hash covers the text
 * alone, so one word registered for two languages lands in the same bucket and the lookup tells
 * them apart by language. The first add or lookup creates the table; after freeKeywordTable() the
 * next use starts an empty one.
 */
#include "util/keyword.h"

#include <cstring>
#include <memory>

namespace {

// Must match the range of hashValue(), which yields seven bits, 0 to 127.
constexpr unsigned kTableSize = 128;

// One registered keyword; entries of a bucket are chained in insertion order.
struct hashEntry {
  std::unique_ptr<hashEntry> next;
  const char* string;
  int language;
  int value;
};

std::unique_ptr<std::unique_ptr<hashEntry>[]> HashTable;

std::unique_ptr<hashEntry>* getHashTable() {
  if (!HashTable) HashTable = std::make_unique<std::unique_ptr<hashEntry>[]>(kTableSize);
  return HashTable.get();
}

unsigned hashValue(const char* string) {
  uint32_t value = 0;
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(string); *p != '\0'; ++p) {
    value <<= 1;
    // Carries the bit shifted out at the top back in at the bottom, so the value stays within
    // eight bits.
    if (value & 0x100) value = (value & 0xff) + 1;
    value ^= *p;
  }
  // Spreads the eight bits over sixteen and keeps the top seven. For "a", 97 * 40503 leaves 62167
  // in the low sixteen bits, which gives bucket 121. An empty string goes to bucket 0.
  value *= 40503u;
  value &= 0xffffu;
  return value >> 9;
}

}  // namespace

// Appends at the end of the chain without looking for duplicates, so an earlier entry for the same
// word and language keeps winning in lookupKeyword().
void addKeyword(const char* string, int language, int value) {
  std::unique_ptr<hashEntry>* slot = &getHashTable()[hashValue(string)];
  while (*slot) slot = &(*slot)->next;
  *slot = std::make_unique<hashEntry>(hashEntry{nullptr, string, language, value});
}

int lookupKeyword(const char* string, int language) {
  for (const hashEntry* e = getHashTable()[hashValue(string)].get(); e != nullptr; e = e->next.get())
    if (e->language == language && strcmp(e->string, string) == 0) return e->value;
  return -1;
}

void freeKeywordTable() {
  if (!HashTable) return;
  for (unsigned i = 0; i < kTableSize; ++i) {
    // Unlink iteratively so that a long chain cannot recurse deeply.
    std::unique_ptr<hashEntry> e = std::move(HashTable[i]);
    while (e) e = std::move(e->next);
  }
  HashTable.reset();
}
