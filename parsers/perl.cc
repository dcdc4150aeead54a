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
  K_SUBROUTINE_DECLARATION,
  K_CLASS,
  K_METHOD,
  K_FIELD
};

// The kinds of Perl tags; forward declarations are off unless asked for.
kindOption PerlKinds[] = {
    {true, 'c', "constant", "constants"},
    {true, 'f', "format", "formats"},
    {true, 'l', "label", "labels"},
    {true, 'p', "package", "packages"},
    {true, 's', "subroutine", "subroutines"},
    {false, 'd', "subroutine declaration", "subroutine declarations"},
    {true, 'k', "class", "classes"},
    {true, 'm', "method", "methods"},
    {true, 'a', "field", "class fields"},
};

// Blocks that run at a phase of the program; `sub BEGIN {` is one of them
// and defines no subroutine.
constexpr std::string_view PhaseBlocks[] = {"BEGIN", "END", "INIT", "CHECK", "UNITCHECK"};

// Subroutines that may be defined without the word `sub` (`AUTOLOAD {`).
constexpr std::string_view ImplicitSubs[] = {"AUTOLOAD", "DESTROY"};

// The quote-like operators whose text may run over lines.
constexpr std::string_view MultiLineQuotes[] = {"qq", "qw", "qx", "qr", "q"};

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

// True when cp stands at `AUTOLOAD {` or `DESTROY {`.
bool isImplicitSub(const char* cp) {
  for (std::string_view word : ImplicitSubs) {
    if (keywordAt(cp, word) != 0 && *skipSpace(cp + word.size()) == '{') return true;
  }
  return false;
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
  // subroutine (or method) in name and writes its tags; cp is just behind
  // the name.
  void finishSubroutine(const char* cp, bool method = false);
  // Tags the names of a `use constant { A => 1, ... }` list whose '{' is
  // just before cp. False when the file ended within it.
  bool readConstantList(const char* cp);
  // Tags a constant, with its package-qualified copy when asked for.
  void tagConstant(const vString& name);
  // Notes the quote-like operators (qw, qq, ...) of a line of code that
  // are still open at its end.
  void collectQuotes(const char* line);
  // Reads on in the open quote-like text; the position after its closing
  // delimiter, or null when the line ends inside it.
  const char* skipQuoteBody(const char* cp);
  // Replaces the current package by the name just read.
  void setPackage();

  vString name_;       // the name being collected on this line
  vString package_;    // the current package followed by "::", or empty
  vString qualified_;  // buffer for package-qualified names
  vString short_;      // a subroutine's name without its package
  vString owner_;      // the package a subroutine name spells out
  vString class_;      // the class declared last, the scope of methods and fields
  char quoteOpen_ = '\0';   // the opening bracket of an open quote-like text that nests
  char quoteClose_ = '\0';  // its closing delimiter; '\0' when none is open
  int quoteDepth_ = 0;      // brackets open inside it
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

void PerlScanner::finishSubroutine(const char* cp, bool method) {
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

  if (method && !class_.empty()) {
    e.extensionFields.scope[0] = "class";
    e.extensionFields.scope[1] = class_.buffer();
  }
  int nparens = 0;
  bool attr = false;
  perlKind kind = method ? K_METHOD : K_SUBROUTINE;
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
      if (!method) kind = K_SUBROUTINE_DECLARATION;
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
    const char* list = skipSpace(cp + n);
    if (*list == '{') return readConstantList(list + 1);
  } else if ((n = keywordAt(cp, "package")) != 0) {
    kind = K_PACKAGE;
  } else if ((n = keywordAt(cp, "format")) != 0) {
    kind = K_FORMAT;
  } else if ((n = keywordAt(cp, "class")) != 0) {
    kind = K_CLASS;
  } else if ((n = keywordAt(cp, "method")) != 0) {
    kind = K_METHOD;
  } else if ((n = keywordAt(cp, "field")) != 0) {
    kind = K_FIELD;
  } else if (isImplicitSub(cp)) {
    // `AUTOLOAD {`: a subroutine without the word `sub`.
    name_.clear();
    cp = readSubroutineName(cp);
    finishSubroutine(cp);
    return true;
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

  if (kind == K_SUBROUTINE || kind == K_METHOD) {
    cp = readSubroutineName(cp);
  } else if (kind == K_FIELD) {
    // `field $count = 0;`: the name without its sigil.
    if (*cp != '$' && *cp != '@' && *cp != '%') return true;
    ++cp;
    while (isIdentifier(static_cast<unsigned char>(*cp))) name_.addChar(*cp++);
  } else if (kind == K_CLASS) {
    while (isIdentifier(static_cast<unsigned char>(*cp)) || *cp == ':') name_.addChar(*cp++);
    // `class Point;`, `class Point 1.0 {`, `class Point :isa(Base)`; a
    // word `class` in other code (`class => 1`) declares nothing.
    const char* after = skipSpace(cp);
    const unsigned char a = static_cast<unsigned char>(*after);
    if (!(a == '\0' || a == ';' || a == '{' || a == ':' || isDigit(a) ||
          (a == 'v' && isDigit(static_cast<unsigned char>(after[1])))) ||
        (a == ':' && after[1] == ':'))
      return true;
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
  if (kind == K_PACKAGE || (kind == K_CLASS && !name_.empty())) setPackage();
  if (kind == K_CLASS) class_.copyS(name_.view());
  if (name_.empty()) return true;

  if (kind == K_SUBROUTINE) {
    // `sub BEGIN {` is a phase block.
    for (std::string_view phase : PhaseBlocks)
      if (name_.view() == phase) return true;
    finishSubroutine(cp);
    return true;
  }
  if (kind == K_METHOD) {
    // A method is followed by its signature, attributes or body.
    const char* after = skipSpace(cp);
    if (*after != '\0' && *after != '{' && *after != '(' && *after != ':' && *after != ';')
      return true;
    finishSubroutine(cp, true);
    return true;
  }
  if (kind == K_FIELD) {
    if (!PerlKinds[K_FIELD].enabled) return true;
    tagEntryInfo e;
    initTagEntry(&e, name_.buffer());
    e.kind = static_cast<char>(PerlKinds[K_FIELD].letter);
    e.kindName = PerlKinds[K_FIELD].name;
    if (!class_.empty()) {
      e.extensionFields.scope[0] = "class";
      e.extensionFields.scope[1] = class_.buffer();
    }
    makeTagEntry(&e);
    return true;
  }
  if (kind == K_CONSTANT) {
    tagConstant(name_);
    return true;
  }
  makeSimpleTag(name_, PerlKinds, kind);
  // Formats get a package-qualified copy.
  if (Option.include.qualifiedTags && kind == K_FORMAT && !package_.empty()) {
    qualified_.copyS(package_.view());
    qualified_.catS(name_.view());
    makeSimpleTag(qualified_, PerlKinds, kind);
  }
  return true;
}

void PerlScanner::tagConstant(const vString& name) {
  makeSimpleTag(name, PerlKinds, K_CONSTANT);
  if (Option.include.qualifiedTags && !package_.empty()) {
    qualified_.copyS(package_.view());
    qualified_.catS(name.view());
    makeSimpleTag(qualified_, PerlKinds, K_CONSTANT);
  }
}

// Past the string whose opening quote is at cp, or the end of the line
// when it is not closed there.
const char* skipQuoted(const char* cp) {
  const char quote = *cp++;
  for (; *cp != '\0' && *cp != quote; ++cp)
    if (*cp == '\\' && cp[1] != '\0') ++cp;
  return *cp == quote ? cp + 1 : cp;
}

bool PerlScanner::readConstantList(const char* cp) {
  int depth = 0;
  bool expectName = true;
  for (;;) {
    const unsigned char c = static_cast<unsigned char>(*cp);
    if (c == '\0' || c == '#') {
      cp = nextLine();
      if (cp == nullptr) return false;
      continue;
    }
    if (isSpace(c)) {
      ++cp;
      continue;
    }
    if (depth == 0 && c == '}') return true;
    if (depth == 0 && expectName) {
      expectName = false;
      // A name, bare or quoted, followed by "=>" or ",".
      const char* start = cp;
      const char quote = (c == '\'' || c == '"') ? static_cast<char>(c) : '\0';
      if (quote != '\0') ++cp;
      const char* nameStart = cp;
      if (isIdentifier1(static_cast<unsigned char>(*cp))) {
        while (isIdentifier(static_cast<unsigned char>(*cp))) ++cp;
        const char* nameEnd = cp;
        if (quote != '\0' && *cp == quote) ++cp;
        const char* after = skipSpace(cp);
        if ((quote == '\0' || nameEnd != cp) && ((after[0] == '=' && after[1] == '>') || after[0] == ',')) {
          name_.clear();
          name_.ncatS(nameStart, static_cast<size_t>(nameEnd - nameStart));
          tagConstant(name_);
          cp = after;
          continue;
        }
      }
      cp = start;
      continue;
    }
    if (c == '\'' || c == '"') {
      cp = skipQuoted(cp);
      continue;
    }
    if (c == '(' || c == '[' || c == '{') ++depth;
    if ((c == ')' || c == ']' || c == '}') && depth > 0) --depth;
    if (c == ',' && depth == 0) expectName = true;
    ++cp;
  }
}

const char* PerlScanner::skipQuoteBody(const char* cp) {
  for (; *cp != '\0'; ++cp) {
    if (*cp == '\\' && cp[1] != '\0') {
      ++cp;
    } else if (quoteOpen_ != '\0' && *cp == quoteOpen_) {
      ++quoteDepth_;
    } else if (*cp == quoteClose_) {
      if (quoteDepth_ == 0) {
        quoteClose_ = '\0';
        return cp + 1;
      }
      --quoteDepth_;
    }
  }
  return nullptr;
}

void PerlScanner::collectQuotes(const char* line) {
  const char* cp = line;
  if (quoteClose_ != '\0') {
    cp = skipQuoteBody(cp);
    if (cp == nullptr) return;
  }
  while (*cp != '\0') {
    const unsigned char c = static_cast<unsigned char>(*cp);
    if (c == '#') return;
    // A pattern match: what follows is a regular expression, where `q(`
    // is no quote; a pattern over several lines is rare.
    if ((c == '=' || c == '!') && cp[1] == '~') return;
    if (c == '\'' || c == '"') {
      cp = skipQuoted(cp);
      continue;
    }
    if (c == 'q' && (cp == line || !(isIdentifier(static_cast<unsigned char>(cp[-1])) ||
                                     cp[-1] == '$' || cp[-1] == '@' || cp[-1] == '%' ||
                                     cp[-1] == '&' || cp[-1] == '*' || cp[-1] == '>' ||
                                     cp[-1] == '{'))) {
      size_t n = 0;
      for (std::string_view word : MultiLineQuotes) {
        if (std::strncmp(cp, word.data(), word.size()) == 0 &&
            !isIdentifier(static_cast<unsigned char>(cp[word.size()]))) {
          n = word.size();
          break;
        }
      }
      if (n != 0) {
        const char* d = cp + n;
        const bool spaced = isSpace(static_cast<unsigned char>(*d));
        d = skipSpace(d);
        const unsigned char delim = static_cast<unsigned char>(*d);
        const bool isDelimiter = delim != '\0' && !isIdentifier(delim) && delim != '=' &&
                                 delim != ',' && delim != ';' && delim != ')' &&
                                 delim != ']' && delim != '}' && delim != '>' &&
                                 delim != '\\' && !(spaced && delim == '#');
        if (isDelimiter) {
          quoteDepth_ = 0;
          quoteOpen_ = '\0';
          switch (delim) {
            case '(': quoteOpen_ = '('; quoteClose_ = ')'; break;
            case '[': quoteOpen_ = '['; quoteClose_ = ']'; break;
            case '{': quoteOpen_ = '{'; quoteClose_ = '}'; break;
            case '<': quoteOpen_ = '<'; quoteClose_ = '>'; break;
            default: quoteClose_ = static_cast<char>(delim); break;
          }
          cp = skipQuoteBody(d + 1);
          if (cp == nullptr) {
            // Only a bracketed text is carried over lines: a lone
            // delimiter left open is more likely no quote at all.
            if (quoteOpen_ == '\0') quoteClose_ = '\0';
            return;
          }
          continue;
        }
      }
    }
    if (isIdentifier(c)) {
      while (isIdentifier(static_cast<unsigned char>(*cp))) ++cp;
    } else {
      ++cp;
    }
  }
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
    // The text of a quote-like operator (`qw(`, `qq{`) that runs over
    // lines defines nothing; a line that closes it starts no definition.
    if (quoteClose_ != '\0' && currentDoc_ >= hereDocs_.size()) {
      collectQuotes(line);
      continue;
    }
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
    collectQuotes(File->line.buffer());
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
