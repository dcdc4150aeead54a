// Perl: subroutines, packages, constants made by "use constant", formats
// and statement labels. Definitions are recognised only at the start of a
// line; POD blocks are skipped and the data section ends the file.
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "main/options.h"
#include "output/entry.h"
#include "parse/parse.h"
#include "parse/read.h"
#include "util/vstring.h"

namespace {

// Indexes into PerlKinds.
enum perlKind {
  K_NONE = -1,
  K_CONSTANT,
  K_FORMAT,
  K_LABEL,
  K_PACKAGE,
  K_SUBROUTINE,
  K_SUBROUTINE_DECLARATION
};

// The kinds of Perl tags; forward declarations are off unless asked for.
kindOption PerlKinds[] = {
    {true, 'c', "constant", "constants"},
    {true, 'f', "format", "formats"},
    {true, 'l', "label", "labels"},
    {true, 'p', "package", "packages"},
    {true, 's', "subroutine", "subroutines"},
    {false, 'd', "subroutine declaration", "subroutine declarations"},
};

// Default file-name extensions of Perl sources.
const char* const PerlExtensions[] = {"pl", "pm", "plx", "perl", nullptr};

// The words that open a POD block after a "=" in column 1.
constexpr std::string_view PodWords[] = {"head1", "head2", "head3", "head4",
                                         "over",  "item",  "back",  "pod",
                                         "begin", "end",   "for"};

// The quote-like operators, which can never be labels.
constexpr std::string_view QuoteOperators[] = {"s", "m", "y", "q", "tr", "qq", "qw", "qr", "qx"};

// Character classes (c is an unsigned byte). Bytes of 128 and above are
// parts of names, so that the UTF-8 name "caf\xc3\xa9" is tagged whole and
// never as the fragment "caf"; they are no letters.
inline bool isLetter(int c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
inline bool isDigit(int c) { return c >= '0' && c <= '9'; }
inline bool isIdentifier1(int c) { return isLetter(c) || c == '_' || c >= 0x80; }
inline bool isIdentifier(int c) { return isIdentifier1(c) || isDigit(c); }
inline bool isSpace(int c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// The first character at or after cp that is not white space.
const char* skipSpace(const char* cp) {
  while (isSpace(static_cast<unsigned char>(*cp))) ++cp;
  return cp;
}

// The length of word when text begins with it as a whole word, else 0; a
// word such as "subst" or "packages_init" is no keyword.
size_t keywordAt(const char* text, std::string_view word) {
  if (text[0] != word[0] || std::strncmp(text, word.data(), word.size()) != 0) return 0;
  return isIdentifier(static_cast<unsigned char>(text[word.size()])) ? 0 : word.size();
}

// True when the text after a "=" in column 1 is a POD command word.
bool isPodWord(const char* text) {
  if (!isLetter(static_cast<unsigned char>(*text))) return false;
  size_t n = std::strcspn(text, " \t");
  std::string_view word(text, n);
  for (std::string_view pod : PodWords)
    if (word == pod) return true;
  return false;
}

// True when cp stands at a statement label: a name, optional white space,
// and one colon that is not the start of "::".
bool isLabel(const char* cp) {
  if (!isIdentifier1(static_cast<unsigned char>(*cp))) return false;
  const char* start = cp;
  while (isIdentifier(static_cast<unsigned char>(*cp))) ++cp;
  const char* end = cp;
  cp = skipSpace(cp);
  if (cp[0] != ':' || cp[1] == ':') return false;
  // "s:a:b:" and "tr:a:b:" are quote-like operators with ':' delimiters.
  std::string_view word(start, static_cast<size_t>(end - start));
  for (std::string_view quote : QuoteOperators)
    if (word == quote) return false;
  return true;
}

// Writes one subroutine entry under each requested name.
void writeSubroutine(tagEntryInfo* e, perlKind kind, const vString& qualified) {
  if (!PerlKinds[kind].enabled) return;
  e->kind = static_cast<char>(PerlKinds[kind].letter);
  e->kindName = PerlKinds[kind].name;
  makeTagEntry(e);
  if (Option.include.qualifiedTags && !qualified.empty()) {
    e->name = qualified.buffer();
    makeTagEntry(e);
  }
}

// The per-file state of the parser.
class PerlScanner {
 public:
  // One here-document begun on a line: its terminating word, and whether
  // that word may be indented (<<~END).
  struct hereDoc {
    std::string terminator;  // the line that ends the body
    bool indented;           // blanks may precede the terminator
  };

  // Tags the open source file.
  void run();

 private:
  // The next line, noting the end of the current here-document body.
  const char* nextLine();
  // Handles one line; labels are looked for only in code, not in the body
  // of a here-document. False when the file ended within the line.
  bool scanLine(const char* line, bool labels);
  // Queues the here-documents that line begins, in order. One is queued
  // only when its terminating line exists, so a "<<" in a comment or a
  // string cannot turn the rest of the file into text.
  void collectHereDocuments(const char* line);
  // True when a line terminating doc follows the reading position.
  bool terminatorFollows(const hereDoc& doc);

  // Reads the name of a subroutine from cp, with its package qualifiers.
  const char* readSubroutineName(const char* cp);
  // Decides between a definition and a forward declaration of the
  // subroutine in name and writes its tags; cp is just behind the name.
  void finishSubroutine(const char* cp);
  // Replaces the current package by the name just read.
  void setPackage();

  vString name_;       // the name being collected on this line
  vString package_;    // the current package followed by "::", or empty
  vString qualified_;  // buffer for package-qualified names
  vString short_;      // a subroutine's name without its package
  vString owner_;      // the package a subroutine name spells out
  std::vector<hereDoc> hereDocs_;  // here-documents whose bodies come next
  size_t currentDoc_ = 0;          // the one whose body is being read
  bool terminatorRead_ = false;    // the last line read ended a body
  int failedSearches_ = 0;         // terminators looked for in vain
};

// Here-documents looked at on one line.
constexpr size_t MaxHereDocs = 16;
// Terminator searches allowed to fail in one file.
constexpr int MaxFailedSearches = 4;

const char* PerlScanner::readSubroutineName(const char* cp) {
  for (;;) {
    while (isIdentifier(static_cast<unsigned char>(*cp))) name_.addChar(*cp++);
    if (cp[0] == ':' && cp[1] == ':' && isIdentifier(static_cast<unsigned char>(cp[2]))) {
      name_.catS("::");
      cp += 2;
    } else {
      return cp;
    }
  }
}

void PerlScanner::setPackage() {
  package_.clear();
  if (!name_.empty()) {
    package_.catS(name_.view());
    package_.catS("::");
  }
}

void PerlScanner::finishSubroutine(const char* cp) {
  // "sub Foo::bar" defines bar in package Foo.
  std::string_view full = name_.view();
  size_t split = full.rfind("::");
  owner_.clear();
  if (split == std::string_view::npos) {
    short_.copyS(full);
    if (!package_.empty()) owner_.catS(package_.view());
  } else {
    short_.copyS(full.substr(split + 2));
    owner_.catS(split == 0 ? std::string_view("main") : full.substr(0, split));
    owner_.catS("::");
  }
  qualified_.clear();
  if (!owner_.empty()) {
    qualified_.catS(owner_.view());
    qualified_.catS(short_.view());
  }

  // The entry belongs to the line the name stands on, whatever is read next.
  tagEntryInfo e;
  initTagEntry(&e, short_.buffer());

  int nparens = 0;
  bool attr = false;
  perlKind kind = K_SUBROUTINE;
  for (;;) {
    int c = static_cast<unsigned char>(*cp);
    if (c == '\0') {
      cp = nextLine();
      if (cp == nullptr) break;  // "sub foo" at the end of the file defines foo
      continue;
    }
    ++cp;
    if (c == ' ' || c == '\t') continue;
    if (c == '(') {
      ++nparens;
    } else if (c == ')') {
      --nparens;
    } else if (c == ':' && nparens == 0) {
      if (attr) break;
      attr = true;
    } else if (c == ':') {
      // a colon inside a prototype or signature
    } else if (c == ';' && nparens == 0) {
      kind = K_SUBROUTINE_DECLARATION;
      break;
    } else if (c == '{' && nparens == 0) {
      break;
    } else if (attr) {
      if (!isIdentifier1(c)) break;
      while (isIdentifier(static_cast<unsigned char>(*cp))) ++cp;
      attr = false;
    } else if (nparens == 0) {
      break;
    }
  }
  writeSubroutine(&e, kind, qualified_);
}

bool PerlScanner::scanLine(const char* line, bool labels) {
  const char* cp = skipSpace(line);
  perlKind kind = K_NONE;
  size_t n;
  if ((n = keywordAt(cp, "sub")) != 0) {
    kind = K_SUBROUTINE;
  } else if ((n = keywordAt(cp, "use")) != 0) {
    cp += n;
    n = 0;
    if (!isSpace(static_cast<unsigned char>(*cp))) return true;
    cp = skipSpace(cp);
    if (std::strncmp(cp, "constant", 8) != 0) return true;
    n = 8;
    kind = K_CONSTANT;
  } else if ((n = keywordAt(cp, "package")) != 0) {
    kind = K_PACKAGE;
  } else if ((n = keywordAt(cp, "format")) != 0) {
    kind = K_FORMAT;
  } else if (labels && isLabel(cp)) {
    kind = K_LABEL;
  } else {
    return true;
  }
  cp += n;
  name_.clear();

  // After a keyword the name must be separated from it.
  if (kind != K_LABEL && *cp != '\0' && !isSpace(static_cast<unsigned char>(*cp))) {
    if (kind == K_PACKAGE) setPackage();
    return true;
  }
  // The name may stand on a later line, after comments.
  cp = skipSpace(cp);
  while (*cp == '\0' || *cp == '#') {
    cp = nextLine();
    if (cp == nullptr) return false;
    cp = skipSpace(cp);
  }

  if (kind == K_SUBROUTINE) {
    cp = readSubroutineName(cp);
  } else {
    while (isIdentifier(static_cast<unsigned char>(*cp)) || (kind == K_PACKAGE && *cp == ':'))
      name_.addChar(*cp++);
  }
  if (kind == K_FORMAT) {
    // A format is "format NAME =" or "format =" with nothing after the
    // "="; "format => 1" is a hash key and a bare "format" a word in a list.
    const char* eq = skipSpace(cp);
    if (*eq != '=' || *skipSpace(eq + 1) != '\0') return true;
    if (name_.empty()) name_.catS("STDOUT");
  }
  if (kind == K_PACKAGE) setPackage();
  if (name_.empty()) return true;

  if (kind == K_SUBROUTINE) {
    finishSubroutine(cp);
    return true;
  }
  makeSimpleTag(name_, PerlKinds, kind);
  // Constants and formats get a package-qualified copy.
  if (Option.include.qualifiedTags && (kind == K_CONSTANT || kind == K_FORMAT) &&
      !package_.empty()) {
    qualified_.copyS(package_.view());
    qualified_.catS(name_.view());
    makeSimpleTag(qualified_, PerlKinds, kind);
  }
  return true;
}

// The next "<<" in [p, end), or null. memchr looks only at the bytes it
// passes, so the whole search over a line stays linear.
const char* findShift(const char* p, const char* end) {
  while (p < end) {
    const char* q = static_cast<const char*>(memchr(p, '<', static_cast<size_t>(end - p)));
    if (q == nullptr) return nullptr;
    if (q + 1 < end && q[1] == '<') return q;
    p = q + 1;
  }
  return nullptr;
}

void PerlScanner::collectHereDocuments(const char* line) {
  hereDocs_.clear();
  currentDoc_ = 0;
  if (failedSearches_ >= MaxFailedSearches) return;
  const char* const end = line + strlen(line);
  for (const char* p = findShift(line, end); p != nullptr && hereDocs_.size() < MaxHereDocs;
       p = findShift(p, end)) {
    const char* q = p + 2;
    bool indented = false;
    if (*q == '~') {
      indented = true;
      ++q;
    }
    const char* r = q;
    while (*r == ' ' || *r == '\t') ++r;
    if (*r == '"' || *r == '\'' || *r == '`') {
      // <<"END", <<'END', <<`END`, also with blanks after the <<
      const char* close = std::strchr(r + 1, *r);
      if (close == nullptr) break;
      hereDocs_.push_back({std::string(r + 1, close), indented});
      p = close + 1;
    } else if (r == q && (isIdentifier1(static_cast<unsigned char>(*q)) ||
                          (*q == '\\' && isIdentifier1(static_cast<unsigned char>(q[1]))))) {
      // <<END and <<\END
      if (*q == '\\') ++q;
      const char* e = q;
      while (isIdentifier(static_cast<unsigned char>(*e))) ++e;
      hereDocs_.push_back({std::string(q, e), indented});
      p = e;
    } else {
      p = q;  // a shift such as 1 << 2 or $x <<= 1
    }
  }
  // The bodies follow one another; the first without a terminator ends
  // the queue.
  if (!hereDocs_.empty() && !terminatorFollows(hereDocs_.front())) hereDocs_.clear();
}

// True when text (of length n) is the terminating line of doc.
bool endsHereDocument(const char* text, size_t n, const PerlScanner::hereDoc& doc) {
  if (doc.indented) {
    while (n > 0 && (*text == ' ' || *text == '\t')) {
      ++text;
      --n;
    }
  }
  return n == doc.terminator.size() && std::memcmp(text, doc.terminator.data(), n) == 0;
}

bool PerlScanner::terminatorFollows(const hereDoc& doc) {
  const char* p = File->cursor;
  const char* const end = File->end;
  while (p < end) {
    const char* nl = static_cast<const char*>(std::memchr(p, '\n', static_cast<size_t>(end - p)));
    const char* e = nl != nullptr ? nl : end;
    if (nl != nullptr && e > p && e[-1] == '\r') --e;
    if (endsHereDocument(p, static_cast<size_t>(e - p), doc)) return true;
    if (nl == nullptr) break;
    p = nl + 1;
  }
  // Every failed search reads the rest of the file; a few of them are
  // allowed, then here-documents are no longer looked for in this file.
  ++failedSearches_;
  return false;
}

const char* PerlScanner::nextLine() {
  const char* line = fileReadLine();
  terminatorRead_ = false;
  if (line != nullptr && currentDoc_ < hereDocs_.size() &&
      endsHereDocument(line, File->line.length(), hereDocs_[currentDoc_])) {
    terminatorRead_ = true;
    if (++currentDoc_ < hereDocs_.size() && !terminatorFollows(hereDocs_[currentDoc_]))
      currentDoc_ = hereDocs_.size();
  }
  return line;
}

void PerlScanner::run() {
  bool skipPodDoc = false;
  const char* line;
  while ((line = nextLine()) != nullptr) {
    if (terminatorRead_) continue;
    if (currentDoc_ < hereDocs_.size()) {
      // The body of a here-document: text such as "Usage: ..." is no
      // label, but code kept there for an eval still defines subroutines.
      if (line[0] != '#' && !scanLine(line, false)) break;
      continue;
    }
    if (skipPodDoc) {
      if (std::strncmp(line, "=cut", 4) == 0) skipPodDoc = false;
      continue;
    }
    if (line[0] == '=') {
      skipPodDoc = isPodWord(line + 1);
      continue;
    }
    if (line[0] == '_' && (std::strcmp(line, "__DATA__") == 0 || std::strcmp(line, "__END__") == 0))
      break;
    if (line[0] == '#') continue;
    if (!scanLine(line, true)) break;
    // Here-documents begun on the last line read start with the next line.
    collectHereDocuments(File->line.buffer());
  }
}

// Tags one Perl source file.
void findPerlTags() {
  PerlScanner scanner;
  scanner.run();
}

}  // namespace

std::unique_ptr<parserDefinition> PerlParser() {
  auto def = parserNew("Perl");
  def->kinds = PerlKinds;
  def->kindCount = sizeof(PerlKinds) / sizeof(PerlKinds[0]);
  def->extensions = PerlExtensions;
  def->parser = findPerlTags;
  return def;
}
