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

enum pythonKind { K_CLASS, K_FUNCTION, K_MEMBER };

kindOption PythonKinds[] = {
    {true, 'c', "class", "classes"},
    {true, 'f', "function", "functions"},
    {true, 'm', "member", "class members"},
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
  while (*cp != '\0' && isSpaceChar(static_cast<unsigned char>(*cp))) ++cp;
  return cp;
}

const char* parseIdentifier(const char* cp, vString* identifier) {
  identifier->clear();
  while (isIdentifierCharacter(static_cast<unsigned char>(*cp))) identifier->addChar(*cp++);
  return cp;
}

// Past the closing quote of the string whose opening quote is at p, or null
// when the string is not closed before end.
const char* skipString(const char* p, const char* end) {
  const char quote = *p++;
  while (p < end) {
    if (*p == '\\') {
      p += 2;
      continue;
    }
    if (*p == quote) return p + 1;
    ++p;
  }
  return nullptr;
}

bool isTripleQuote(const char* p, const char* end) {
  return (*p == '"' || *p == '\'') && end - p >= 3 && p[1] == p[0] && p[2] == p[0];
}

// Walks a logical line for strings and comments. Updates *longQuote (the
// quote character of an open triple-quoted string, or 0) and returns where
// the text to search for definitions ends: at a comment, at the first
// triple quote, or at the end.
const char* scanLine(const char* p, const char* end, char* longQuote) {
  const char* scanEnd = nullptr;
  if (*longQuote != '\0') scanEnd = p;  // a line inside a long string holds no definition
  while (p < end) {
    if (*longQuote != '\0') {
      const char delimiter[4] = {*longQuote, *longQuote, *longQuote, '\0'};
      const char* close = static_cast<const char*>(
          memmem(p, static_cast<size_t>(end - p), delimiter, 3));
      if (close == nullptr) break;
      p = close + 3;
      *longQuote = '\0';
      continue;
    }
    if (*p == '#') break;  // a comment ends the line
    if (isTripleQuote(p, end)) {
      if (scanEnd == nullptr) scanEnd = p;
      *longQuote = *p;
      p += 3;
      continue;
    }
    if (*p == '"' || *p == '\'') {
      const char* next = skipString(p, end);
      if (next == nullptr) break;
      p = next;
      continue;
    }
    ++p;
  }
  if (scanEnd == nullptr) scanEnd = p < end ? p : end;
  return scanEnd;
}

// The position of the first word "def" or "class" outside strings in
// [cp, end), or null.
const char* findDefinition(const char* cp, const char* end, bool* isClass) {
  const char* p = cp;
  while (p < end) {
    const unsigned char c = static_cast<unsigned char>(*p);
    if (isIdentifierStart(c)) {
      const char* word = p;
      while (p < end && isIdentifierCharacter(static_cast<unsigned char>(*p))) ++p;
      const std::string_view w(word, static_cast<size_t>(p - word));
      if (w == "def" || w == "class") {
        *isClass = (w == "class");
        return word;
      }
    } else if (c == '"' || c == '\'') {
      p = skipString(p, end);
      if (p == nullptr) return nullptr;
    } else {
      ++p;
    }
  }
  return nullptr;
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

void makeClassTag(const char* cp, const vString& parent, bool parentIsClass, vString* name) {
  cp = skipSpace(parseIdentifier(cp, name));
  vString inheritance;
  // The tag is addressed at the line of its header, even when the base list
  // runs over the lines that follow.
  const unsigned long lineNumber = File.source.lineNumber;
  const long filePosition = File.filePosition;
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

void makeFunctionTag(const char* cp, const vString& parent, bool parentIsClass, vString* name) {
  parseIdentifier(cp, name);
  const bool isMember = !parent.empty() && parentIsClass;
  if (!PythonKinds[isMember ? K_MEMBER : K_FUNCTION].enabled) return;
  tagEntryInfo tag;
  initTagEntry(&tag, name->buffer());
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

void findPythonTags() {
  vString continuation;
  vString name;
  vString parent;
  NestingLevels nls;
  bool lineSkip = false;
  char longQuote = '\0';
  const char* line;
  while ((line = fileReadLine()) != nullptr) {
    const char* first = skipSpace(line);
    if (*first == '#' || *first == '\0') continue;
    if (!lineSkip) continuation.clear();
    continuation.catS(line);
    continuation.stripTrailing();
    if (continuation.last() == '\\') {
      continuation.chop();
      continuation.addChar(' ');
      lineSkip = true;
      continue;
    }
    lineSkip = false;
    const char* text = continuation.buffer();
    const char* end = text + continuation.length();
    const char* cp = skipSpace(text);
    const int indent = static_cast<int>(cp - text);
    const char* scanEnd = scanLine(cp, end, &longQuote);
    bool isClass = false;
    const char* found = findDefinition(cp, scanEnd, &isClass);
    if (found == nullptr) continue;
    bool parentIsClass = false;
    buildParent(nls, indent, &parent, &parentIsClass);
    if (isClass)
      makeClassTag(skipSpace(found + 5), parent, parentIsClass, &name);
    else
      makeFunctionTag(skipSpace(found + 3), parent, parentIsClass, &name);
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
