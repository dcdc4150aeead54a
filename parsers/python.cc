// Python: classes, functions and class members, found line by line. Scopes
// come from indentation alone, through a stack of open definitions.
#include <cstring>
#include <string_view>
#include <vector>

#include "main/options.h"
#include "output/entry.h"
#include "parse/parse.h"
#include "parse/read.h"

namespace {

enum pythonKind { K_CLASS, K_FUNCTION, K_MEMBER, K_TYPE };

kindOption PythonKinds[] = {
    {true, 'c', "class", "classes"},
    {true, 'f', "function", "functions"},
    {true, 'm', "member", "class members"},
    {true, 't', "type", "type aliases"},
};

// Where a physical line of a logical line begins: its offset in the logical
// line, and its line number and file position for the tag's address.
struct physicalLine {
  size_t offset = 0;
  unsigned long lineNumber = 0;
  long filePosition = 0;
};

// One open definition.
struct NestingLevel {
  int indentation = 0;
  vString name;
  bool isClass = false;
};

// The open definitions, outermost first; indentations strictly increase.
// Levels beyond `n` are kept for reuse of their strings.
struct NestingLevels {
  std::vector<NestingLevel> levels;
  size_t n = 0;
};

bool isSpaceChar(unsigned char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

bool isIdentifierStart(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c >= 0x80;
}

// Letters, digits and '_'; bytes of UTF-8 sequences continue a name too.
bool isIdentifierCharacter(unsigned char c) { return isIdentifierStart(c) || (c >= '0' && c <= '9'); }

const char* skipSpace(const char* cp) {
  cp += strspn(cp, " ");  // indentation is mostly blanks
  while (*cp != '\0' && isSpaceChar(static_cast<unsigned char>(*cp))) ++cp;
  return cp;
}

const char* parseIdentifier(const char* cp, vString* identifier) {
  identifier->clear();
  while (isIdentifierCharacter(static_cast<unsigned char>(*cp))) identifier->addChar(*cp++);
  return cp;
}

// Character classes of the line scanner.
enum : unsigned char { C_OTHER, C_IDENT, C_DIGIT, C_QUOTE, C_HASH };

struct CharTable {
  unsigned char cls[256];
  constexpr CharTable() : cls() {
    for (int c = 0; c < 256; ++c) {
      unsigned char k = C_OTHER;
      if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c >= 0x80) k = C_IDENT;
      if (c >= '0' && c <= '9') k = C_DIGIT;
      if (c == '"' || c == '\'') k = C_QUOTE;
      if (c == '#') k = C_HASH;
      cls[c] = k;
    }
  }
};
constexpr CharTable Classes;

inline unsigned char classOf(char c) { return Classes.cls[static_cast<unsigned char>(c)]; }

// Past the closing quote of the string whose opening quote is at p, or null
// when the string is not closed before end.
const char* skipString(const char* p, const char* end) {
  const char quote = *p++;
  for (;;) {
    const char* q = static_cast<const char*>(memchr(p, quote, static_cast<size_t>(end - p)));
    if (q == nullptr) return nullptr;
    // The quote is escaped when an odd run of backslashes precedes it.
    const char* b = q;
    while (b > p && b[-1] == '\\') --b;
    if (((q - b) & 1) == 0) return q + 1;
    p = q + 1;
  }
}

// Past the triple quote that closes a long string opened with `quote`, or
// null when the line does not close it.
const char* skipLongString(const char* p, const char* end, char quote) {
  for (;;) {
    const char* q = static_cast<const char*>(memchr(p, quote, static_cast<size_t>(end - p)));
    if (q == nullptr || end - q < 3) return nullptr;
    if (q[1] == quote && q[2] == quote) return q + 3;
    p = q + 1;
  }
}

// Scans one logical line (NUL-terminated at or after end) in a single
// pass. Finds the first word "def" or "class" outside strings and comments
// and before any triple quote, and keeps *longQuote (the quote character of
// an open triple-quoted string, or 0) up to date. A line that begins inside
// a long string holds no definition.
const char* scanLine(const char* p, const char* end, char* longQuote, bool* isClass) {
  const char* const start = p;
  const char* found = nullptr;
  bool searching = (*longQuote == '\0');
  while (p < end) {
    if (*longQuote != '\0') {
      p = skipLongString(p, end, *longQuote);
      if (p == nullptr) break;
      *longQuote = '\0';
      continue;
    }
    // Only quotes, comments and the first letters of the two keywords matter.
    p += strcspn(p, searching ? "\"'#dc" : "\"'#");
    if (p >= end) break;
    const unsigned char k = classOf(*p);
    if (k == C_IDENT) {
      const bool wordStart = p == start || (classOf(p[-1]) != C_IDENT && classOf(p[-1]) != C_DIGIT);
      const char* word = p;
      while (p < end && (classOf(*p) == C_IDENT || classOf(*p) == C_DIGIT)) ++p;
      if (wordStart) {
        const size_t n = static_cast<size_t>(p - word);
        if ((n == 3 && memcmp(word, "def", 3) == 0) || (n == 5 && memcmp(word, "class", 5) == 0)) {
          found = word;
          *isClass = (n == 5);
          searching = false;
        }
      }
      continue;
    }
    if (k == C_HASH) break;  // a comment ends the line
    if (end - p >= 3 && p[1] == *p && p[2] == *p) {
      *longQuote = *p;
      searching = false;  // nothing after a triple quote is searched
      p += 3;
      continue;
    }
    p = skipString(p, end);
    if (p == nullptr) break;  // an unterminated string ends the scan
  }
  return found;
}

// The dotted and slashed path of the definitions enclosing indentation
// `indent`; *parentIsClass tells whether the innermost one is a class.
void buildParent(const NestingLevels& nls, int indent, vString* parent, bool* parentIsClass) {
  parent->clear();
  *parentIsClass = false;
  bool first = true;
  bool previousIsClass = false;
  for (size_t i = 0; i < nls.n && nls.levels[i].indentation < indent; ++i) {
    if (!first) parent->addChar(previousIsClass ? '.' : '/');
    parent->catS(nls.levels[i].name.view());
    previousIsClass = nls.levels[i].isClass;
    *parentIsClass = previousIsClass;
    first = false;
  }
}

void addNestingLevel(NestingLevels* nls, int indentation, const vString& name, bool isClass) {
  size_t i = 0;
  while (i < nls->n && nls->levels[i].indentation < indentation) ++i;
  if (i >= nls->levels.size()) nls->levels.emplace_back();
  nls->n = i + 1;
  nls->levels[i].name.copyS(name.view());
  nls->levels[i].indentation = indentation;
  nls->levels[i].isClass = isClass;
}

// Collects the base list that follows '(' at cp, up to the matching ')',
// reading further lines when it runs past the end of this one.
void parseBaseList(const char* cp, vString* inheritance) {
  int depth = 1;
  for (;;) {
    for (; *cp != '\0'; ++cp) {
      if (*cp == '(') {
        ++depth;
      } else if (*cp == ')' && --depth == 0) {
        return;
      }
      inheritance->addChar(*cp);
    }
    cp = fileReadLine();
    if (cp == nullptr) return;
    inheritance->addChar(' ');
  }
}

void makeClassTag(const char* cp, const physicalLine& at, const vString& parent,
                  bool parentIsClass, vString* name) {
  cp = skipSpace(parseIdentifier(cp, name));
  vString inheritance;
  // The tag is addressed at the line of its keyword, even when the header
  // or the base list runs over the lines that follow.
  const unsigned long lineNumber = at.lineNumber;
  const long filePosition = at.filePosition;
  if (*cp == '(') parseBaseList(cp + 1, &inheritance);
  if (!PythonKinds[K_CLASS].enabled) return;
  tagEntryInfo tag;
  initTagEntry(&tag, name->buffer());
  tag.lineNumber = lineNumber;
  tag.filePosition = filePosition;
  tag.kindName = "class";
  tag.kind = 'c';
  if (!parent.empty()) {
    tag.extensionFields.scope[0] = parentIsClass ? "class" : "function";
    tag.extensionFields.scope[1] = parent.buffer();
  }
  tag.extensionFields.inheritance = inheritance.buffer();
  makeTagEntry(&tag);
}

void makeFunctionTag(const char* cp, const physicalLine& at, const vString& parent,
                     bool parentIsClass, vString* name) {
  parseIdentifier(cp, name);
  const bool isMember = !parent.empty() && parentIsClass;
  if (!PythonKinds[isMember ? K_MEMBER : K_FUNCTION].enabled) return;
  tagEntryInfo tag;
  initTagEntry(&tag, name->buffer());
  tag.lineNumber = at.lineNumber;
  tag.filePosition = at.filePosition;
  if (isMember) {
    tag.kindName = "member";
    tag.kind = 'm';
    tag.extensionFields.scope[0] = "class";
    tag.extensionFields.scope[1] = parent.buffer();
  } else {
    tag.kindName = "function";
    tag.kind = 'f';
    if (!parent.empty()) {
      tag.extensionFields.scope[0] = "function";
      tag.extensionFields.scope[1] = parent.buffer();
    }
  }
  // A name with leading "__" is private unless it also ends with "__".
  const std::string_view n = name->view();
  const bool isPrivate = n.size() >= 2 && n.substr(0, 2) == "__" &&
                         !(n.size() >= 4 && n.substr(n.size() - 2) == "__");
  tag.extensionFields.access = isPrivate ? "private" : "public";
  tag.isFileScope = isPrivate;
  makeTagEntry(&tag);
}

// The name of a type alias statement (`type Point = tuple[float, float]`,
// `type Pair[T] = tuple[T, T]`) whose text starts at cp, or an empty view
// when the line is no such statement (`type(x)`, `type = 3`).
std::string_view typeAliasName(const char* cp, const char* end) {
  if (end - cp < 6 || memcmp(cp, "type", 4) != 0 || !isSpaceChar(static_cast<unsigned char>(cp[4])))
    return {};
  const char* name = skipSpace(cp + 4);
  if (!isIdentifierStart(static_cast<unsigned char>(*name)) || (*name >= '0' && *name <= '9')) return {};
  const char* p = name;
  while (p < end && isIdentifierCharacter(static_cast<unsigned char>(*p))) ++p;
  const std::string_view result(name, static_cast<size_t>(p - name));
  p = skipSpace(p);
  if (p < end && *p == '[') {
    int depth = 0;
    for (; p < end; ++p) {
      if (*p == '[') ++depth;
      if (*p == ']' && --depth == 0) break;
    }
    if (p >= end) return {};
    p = skipSpace(p + 1);
  }
  if (p >= end || *p != '=' || (p + 1 < end && p[1] == '=')) return {};
  return result;
}

void makeTypeTag(std::string_view typeName, const physicalLine& at, const vString& parent,
                 bool parentIsClass, vString* name) {
  name->copyS(typeName);
  if (!PythonKinds[K_TYPE].enabled) return;
  tagEntryInfo tag;
  initTagEntry(&tag, name->buffer());
  tag.lineNumber = at.lineNumber;
  tag.filePosition = at.filePosition;
  tag.kindName = "type";
  tag.kind = 't';
  if (!parent.empty()) {
    tag.extensionFields.scope[0] = parentIsClass ? "class" : "function";
    tag.extensionFields.scope[1] = parent.buffer();
  }
  makeTagEntry(&tag);
}

// The physical line of lines that holds the offset pos of the logical line.
const physicalLine& lineAt(const std::vector<physicalLine>& lines, size_t pos) {
  size_t i = 0;
  while (i + 1 < lines.size() && lines[i + 1].offset <= pos) ++i;
  return lines[i];
}

bool endsWithSpace(std::string_view v) { return !v.empty() && isSpaceChar(static_cast<unsigned char>(v.back())); }

void findPythonTags() {
  vString continuation;  // a logical line continued with backslashes
  vString name;
  vString parent;
  NestingLevels nls;
  std::vector<physicalLine> lines;  // the physical lines of the logical line
  bool lineSkip = false;
  char longQuote = '\0';
  const char* line;
  while ((line = fileReadLine()) != nullptr) {
    const char* first = skipSpace(line);
    if (*first == '#' || *first == '\0') continue;
    std::string_view logical(line, File->line.length());
    while (endsWithSpace(logical)) logical.remove_suffix(1);
    if (!lineSkip) lines.clear();
    lines.push_back(physicalLine{lineSkip ? continuation.length() : 0, File->source.lineNumber,
                                 File->filePosition});
    if (lineSkip || logical.back() == '\\') {
      // Lines joined by backslashes are scanned as one.
      if (!lineSkip) continuation.clear();
      continuation.catS(logical);
      if (logical.back() == '\\') {
        continuation.chop();
        continuation.addChar(' ');
        lineSkip = true;
        continue;
      }
      lineSkip = false;
      logical = continuation.view();
    }
    const char* text = logical.data();
    const char* end = text + logical.size();
    const char* cp = text == line ? first : skipSpace(text);
    const int indent = static_cast<int>(cp - text);
    bool isClass = false;
    const bool inLongString = longQuote != '\0';
    const char* found = scanLine(cp, end, &longQuote, &isClass);
    const std::string_view alias = inLongString ? std::string_view() : typeAliasName(cp, end);
    if (found == nullptr && alias.empty()) continue;
    bool parentIsClass = false;
    buildParent(nls, indent, &parent, &parentIsClass);
    if (!alias.empty()) {
      makeTypeTag(alias, lineAt(lines, static_cast<size_t>(cp - text)), parent, parentIsClass, &name);
      continue;
    }
    const physicalLine& at = lineAt(lines, static_cast<size_t>(found - text));
    if (isClass)
      makeClassTag(skipSpace(found + 5), at, parent, parentIsClass, &name);
    else
      makeFunctionTag(skipSpace(found + 3), at, parent, parentIsClass, &name);
    addNestingLevel(&nls, indent, name, isClass);
  }
}

}  // namespace

std::unique_ptr<parserDefinition> PythonParser() {
  static const char* const extensions[] = {"py", "pyx", "pxd", "scons", nullptr};
  auto def = parserNew("Python");
  def->kinds = PythonKinds;
  def->kindCount = std::size(PythonKinds);
  def->extensions = extensions;
  def->parser = findPythonTags;
  return def;
}
