// Make: the macros of makefiles, assigned with =, :=, ::=, :::=, ?= or !=
// or introduced by a define block, and the targets of rules (off by
// default). The command lines of a rule are not scanned.
#include <memory>
#include <vector>

#include "main/options.h"
#include "output/entry.h"
#include "parse/parse.h"
#include "parse/read.h"
#include "util/vstring.h"

namespace {

// Indexes into MakeKinds.
enum makeKind { K_MACRO, K_TARGET };

// The kinds of Make tags; rule targets are many and mostly files, so they
// are off unless asked for.
kindOption MakeKinds[] = {
    {true, 'm', "macro", "macros"},
    {false, 't', "target", "rule targets"},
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

// A rule target waiting for the ':' that makes it one, with the place
// where it was read.
struct pendingTarget {
  vString name;
  unsigned long line = 0;
  long position = 0;
};

// Words that begin a directive, never a rule target.
bool isDirective(const vString& word) {
  static const char* const Directives[] = {"export", "unexport", "override", "private",
                                           "include", "-include", "sinclude", "vpath"};
  for (const char* d : Directives)
    if (word == d) return true;
  return false;
}

// Writes a target tag at the place where its name was read. Special
// targets (.PHONY, .SUFFIXES) and suffix rules (.c.o) begin with a dot and
// are left out: nobody jumps to them.
void makeTargetTag(const pendingTarget& target) {
  if (!MakeKinds[K_TARGET].enabled || target.name.empty() || target.name[0] == '.') return;
  tagEntryInfo e;
  initTagEntry(&e, target.name.buffer());
  e.lineNumber = target.line;
  e.filePosition = target.position;
  e.kindName = MakeKinds[K_TARGET].name;
  e.kind = static_cast<char>(MakeKinds[K_TARGET].letter);
  makeTagEntry(&e);
}

// The assignment operator that follows a macro name, read from c on:
// =, :=, ::=, :::=, ?=, += and !=.
enum class operatorKind { NONE, ASSIGN, APPEND, RULE };

// Reads the operator starting at c. A ':' that begins no assignment is a
// rule's colon (one or two of them: target:: dep); the character after it
// is pushed back.
operatorKind readOperator(int c) {
  if (c == '=') return operatorKind::ASSIGN;
  if (c == '?' || c == '+' || c == '!') {
    const int next = nextChar();
    if (next == '=') return c == '+' ? operatorKind::APPEND : operatorKind::ASSIGN;
    pushBack(next);
    return operatorKind::NONE;
  }
  if (c != ':') {
    pushBack(c);
    return operatorKind::NONE;
  }
  int colons = 1;
  int next = nextChar();
  while (next == ':' && colons < 3) {
    ++colons;
    next = nextChar();
  }
  if (next == '=') return operatorKind::ASSIGN;
  pushBack(next);
  return operatorKind::RULE;
}

// Tags one makefile.
void findMakeTags() {
  vString name;
  std::vector<pendingTarget> targets;  // the words in front of a rule's ':'
  size_t targetCount = 0;              // how many of them this line holds
  bool newline = true;
  int define_depth = 0;      // nesting of define blocks around the line
  bool in_rule = false;
  bool variable_possible = true;
  bool targets_possible = true;  // no rule colon on this line yet
  int c;
  // Keeps the word in name as a possible target read at line and position.
  auto addTarget = [&](unsigned long line, long position) {
    if (targets.size() <= targetCount) targets.resize(targetCount + 1);
    targets[targetCount].name = name;
    targets[targetCount].line = line;
    targets[targetCount].position = position;
    ++targetCount;
  };
  // Tags the words in front of a rule's colon; later words are prerequisites.
  auto ruleColon = [&]() {
    for (size_t i = 0; i < targetCount; ++i) makeTargetTag(targets[i]);
    targetCount = 0;
    targets_possible = false;
    variable_possible = true;
    in_rule = true;
  };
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
      targets_possible = true;
      targetCount = 0;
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
      if (define_depth == 0) ruleColon();
    } else if (variable_possible && isIdentifier(c)) {
      readIdentifier(c, name);
      if (name == "endef") {
        if (define_depth > 0) --define_depth;
        skipLine();
      } else if (define_depth > 0) {
        // A body line; a define inside the body nests.
        if (name == "define") ++define_depth;
        skipLine();
      } else if (name == "define") {
        define_depth = 1;
        c = skipToNonWhite();
        if (isIdentifier(c)) {
          readIdentifier(c, name);
          makeSimpleTag(name, MakeKinds, K_MACRO);
        } else {
          pushBack(c);
        }
        skipLine();
      } else {
        const unsigned long line = File->source.lineNumber;
        const long position = File->filePosition;
        switch (readOperator(skipToNonWhite())) {
          case operatorKind::ASSIGN:
            makeSimpleTag(name, MakeKinds, K_MACRO);
            in_rule = false;
            skipLine();
            break;
          case operatorKind::APPEND:
            in_rule = false;
            skipLine();
            break;
          case operatorKind::RULE:
            if (targets_possible) addTarget(line, position);
            ruleColon();
            break;
          case operatorKind::NONE:
            if (targets_possible && !isDirective(name)) addTarget(line, position);
            break;
        }
      }
    } else {
      variable_possible = false;
      targetCount = 0;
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
