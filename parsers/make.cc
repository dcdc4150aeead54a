// Make: the macros of makefiles, assigned with =, := or ?= or introduced by
// a define block. Targets are not tagged, and the command lines of a rule
// are not scanned.
#include <memory>

#include "main/options.h"
#include "output/entry.h"
#include "parse/parse.h"
#include "parse/read.h"
#include "util/vstring.h"

namespace {

// Indexes into MakeKinds.
enum makeKind { K_MACRO };

// The one kind of Make tags.
kindOption MakeKinds[] = {
    {true, 'm', "macro", "macros"},
};

// Default file-name extensions and whole names of makefiles.
const char* const MakeExtensions[] = {"mak", "mk", nullptr};
const char* const MakePatterns[] = {"[Mm]akefile", nullptr};

// Character classes: ASCII only.
inline bool isLetter(int c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
inline bool isDigit(int c) { return c >= '0' && c <= '9'; }
inline bool isSpace(int c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}
// A character of a macro name.
inline bool isIdentifier(int c) {
  return isLetter(c) || isDigit(c) || c == '.' || c == '-' || c == '_';
}

// Pushes c back unless it is the end of the input.
inline void pushBack(int c) {
  if (c != EOF) fileUngetc(c);
}

// The next character with escaped line ends removed: a backslash and the
// line end after it join two lines; a backslash before any other character
// yields that character.
int nextChar() {
  int c = fileGetc();
  while (c == '\\') {
    c = fileGetc();
    if (c != '\n') break;
    c = fileGetc();
  }
  return c;
}

// Passes over the rest of the line; its line end is left for the caller.
void skipLine() {
  int c;
  do c = nextChar();
  while (c != EOF && c != '\n');
  pushBack(c);
}

// The first character that is not white space within the line (a line end
// is returned, not passed over).
int skipToNonWhite() {
  int c;
  do c = nextChar();
  while (c != '\n' && isSpace(c));
  return c;
}

// Reads a macro name that begins with first into name.
void readIdentifier(int first, vString& name) {
  name.clear();
  name.addChar(first);
  int c;
  while (isIdentifier(c = nextChar())) name.addChar(c);
  pushBack(c);
}

// Passes over a parenthesised or braced group, nested groups included, up
// to its close or the end of the line; the line end stays for the caller.
void skipToMatch(char open, char close) {
  int depth = 1;
  int c;
  while (depth > 0) {
    c = nextChar();
    if (c == EOF) {
      verbose("%s: failed to find match for '%c' at line %lu\n", File->source.name.buffer(), open,
              File->source.lineNumber);
      return;
    }
    if (c == '\n') {
      fileUngetc(c);
      return;
    }
    if (c == open)
      ++depth;
    else if (c == close)
      --depth;
  }
}

// Tags one makefile.
void findMakeTags() {
  vString name;
  bool newline = true;
  bool in_define = false;
  bool in_rule = false;
  bool variable_possible = true;
  int c;
  while ((c = nextChar()) != EOF) {
    if (newline) {
      if (in_rule && c == '\t') {
        // A command of the rule: it and its line end are passed over, so
        // the next line is still looked at as a possible command.
        skipLine();
        nextChar();
        continue;
      }
      in_rule = false;
      newline = false;
      variable_possible = true;
    }
    if (c == '\n') {
      newline = true;
    } else if (isSpace(c)) {
      // white space between words
    } else if (c == '#') {
      skipLine();
    } else if (c == '(') {
      skipToMatch('(', ')');
    } else if (c == '{') {
      skipToMatch('{', '}');
    } else if (c == ':') {
      variable_possible = true;
      in_rule = true;
    } else if (variable_possible && isIdentifier(c)) {
      readIdentifier(c, name);
      if (name == "endef") {
        in_define = false;
      } else if (in_define) {
        skipLine();
      } else if (name == "define") {
        in_define = true;
        c = skipToNonWhite();
        if (isIdentifier(c)) {
          readIdentifier(c, name);
          makeSimpleTag(name, MakeKinds, K_MACRO);
        } else {
          pushBack(c);
        }
        skipLine();
      } else {
        c = skipToNonWhite();
        bool assignment = false;
        bool append = false;
        if (c == ':' || c == '?' || c == '+') {
          if (c == ':') in_rule = true;
          append = (c == '+');
          c = nextChar();
          if (c == '=')
            assignment = true;
          else
            pushBack(c);
        } else if (c == '=') {
          assignment = true;
        } else {
          pushBack(c);
        }
        if (assignment && append) {
          in_rule = false;
          skipLine();
        } else if (assignment) {
          makeSimpleTag(name, MakeKinds, K_MACRO);
          in_rule = false;
          skipLine();
        }
      }
    } else {
      variable_possible = false;
    }
  }
}

}  // namespace

std::unique_ptr<parserDefinition> MakefileParser() {
  auto def = parserNew("Make");
  def->kinds = MakeKinds;
  def->kindCount = sizeof(MakeKinds) / sizeof(MakeKinds[0]);
  def->extensions = MakeExtensions;
  def->patterns = MakePatterns;
  def->parser = findMakeTags;
  return def;
}
