// The token reading the Go and Rust parsers share: byte classes of names
// and brackets, a token of a bracket language, and a reader base that
// hands out characters with one of look-ahead, passes over line comments
// and names, gives tokens back, and passes over bracketed groups token by
// token or character by character.
//
// What the languages do differently stays with each parser: its tokens'
// types, its block comments (flat or nested), its strings, raw strings and
// character literals, and Go's semicolon rule. The reader calls those
// through a parser class that derives from it (no virtual calls: the
// parser is a template argument), so one parse keeps all its state in its
// own parser object.
#ifndef QUIDEX_PARSERS_TOKEN_READER_H
#define QUIDEX_PARSERS_TOKEN_READER_H

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "output/entry.h"
#include "parse/parse.h"
#include "parse/read.h"
#include "util/vstring.h"

namespace tokenReading {

// Thrown at end of input where a parse cannot go on; caught by the parser.
struct endOfInput {};

// True for a byte that starts a name: an ASCII letter, '_', or any byte of
// a UTF-8 sequence.
inline bool isWordStart(int c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c >= 0x80;
}
// True for a byte that may continue a name.
inline bool isWordChar(int c) { return isWordStart(c) || (c >= '0' && c <= '9'); }
// True for an ASCII digit.
inline bool isDigit(int c) { return c >= '0' && c <= '9'; }
// True for an opening bracket of any shape.
inline bool isOpen(int c) { return c == '(' || c == '[' || c == '{'; }
// True for a closing bracket of any shape.
inline bool isClose(int c) { return c == ')' || c == ']' || c == '}'; }
// True for white space other than the line feed.
inline bool isBlank(int c) { return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v'; }

// One token; Type is the parser's enum of token types, of which Punct
// marks punctuation (the character in `ch`) and Word a name (in `text`).
template <typename Type, Type Punct, Type Word>
struct token {
  Type type = Punct;             // what the token is
  int ch = 0;                    // the character of a punctuation token
  vString text;                  // the name of a word token
  unsigned long lineNumber = 0;  // source line of its first character
  long filePosition = 0;         // start of that line

  // True for the punctuation c.
  bool is(int c) const { return type == Punct && ch == c; }
  // True for the word w.
  bool isWord(std::string_view w) const { return type == Word && text == w; }
  // True for an opening bracket of any shape.
  bool isOpener() const { return type == Punct && isOpen(ch); }
  // True for a closing bracket of any shape.
  bool isCloser() const { return type == Punct && isClose(ch); }
  // Takes the reader's current line as the token's position.
  void markPosition() {
    lineNumber = File->source.lineNumber;
    filePosition = File->filePosition;
  }
  // Makes this token a copy of t, reusing this token's buffer.
  void copyFrom(const token& t) {
    type = t.type;
    ch = t.ch;
    text.copyS(t.text.view());
    lineNumber = t.lineNumber;
    filePosition = t.filePosition;
  }
};

// Fills in the common fields of a tag for the name token: its name,
// position and kind, and the scope when there is one.
template <typename Token>
void initTokenTag(tagEntryInfo& e, const Token& name, const kindOption& kind, const char* scopeKind,
                  const std::string& scope) {
  initTagEntry(&e, name.text.buffer());
  e.lineNumber = name.lineNumber;
  e.filePosition = name.filePosition;
  e.kindName = kind.name;
  e.kind = static_cast<char>(kind.letter);
  if (scopeKind != nullptr && !scope.empty()) {
    e.extensionFields.scope[0] = scopeKind;
    e.extensionFields.scope[1] = scope.c_str();
  }
}

// The source characters of one parse, with one character of look-ahead.
class charReader {
 protected:
  // The next character: the one given back, or the next of the file.
  int nextChar() {
    if (pendingChar_ != EOF) {
      int c = pendingChar_;
      pendingChar_ = EOF;
      return c;
    }
    return fileGetc();
  }
  // Gives c back to be read again next (EOF gives nothing back).
  void unread(int c) { pendingChar_ = c; }
  // Passes over a line comment whose opening was just read; returns the
  // line end (or EOF) that ended it, read, for a parser to which it matters.
  int skipLineComment() {
    int c;
    do c = nextChar();
    while (c != '\n' && c != EOF);
    return c;
  }
  // After a '/': the character after it when it opens a comment ('/' for
  // a line comment, '*' for a block comment), read; otherwise 0, with the
  // character given back.
  int commentStart() {
    const int c = nextChar();
    if (c == '/' || c == '*') return c;
    unread(c);
    return 0;
  }
  // Reads a name starting with c into text; returns the character after it.
  int readWordText(vString& text, int c) {
    text.clear();
    do {
      text.addChar(c);
      c = nextChar();
    } while (isWordChar(c));
    return c;
  }

 private:
  int pendingChar_ = EOF;  // a character read ahead, or EOF for none
};

// The token side of a reader. Parser derives from it and provides
// readToken(Token&), the reader of a fresh token; skipBlockComment(), for
// a block comment whose opening was read; and, for groups passed over
// character by character, skipQuoteInGroup(int c), which passes over what
// the quote c ('"', '\'' or '`') begins, and skipOtherInGroup(int c), for
// any other character that is no bracket and no '/'.
template <typename Parser, typename Token>
class tokenReader : public charReader {
 protected:
  // The next token: the one given back, or a fresh one.
  void next(Token& t) {
    if (hasPushed_) {
      hasPushed_ = false;
      std::swap(t, pushed_);
      return;
    }
    parser().readToken(t);
  }
  // Gives t back to be read again next.
  void unget(const Token& t) {
    pushed_.copyFrom(t);
    hasPushed_ = true;
  }
  // True while a token given back waits.
  bool hasPushed() const { return hasPushed_; }

  // Passes over a bracketed group whose opening bracket was just read,
  // token by token, counting brackets of every shape; onToken sees every
  // other token.
  template <typename OnToken>
  void skipGroupTokens(OnToken&& onToken) {
    Token t;
    unsigned long depth = 1;
    while (depth > 0) {
      next(t);
      if (t.isOpener()) ++depth;
      else if (t.isCloser()) --depth;
      else onToken(t);
    }
  }

  // The same character by character without making tokens, for when no
  // token is given back: function bodies are most of a file. Throws
  // endOfInput when the group never ends.
  void skipGroupText() {
    unsigned long depth = 1;
    for (;;) {
      int c = nextChar();
      switch (c) {
        case EOF:
          throw endOfInput();
        case '(':
        case '[':
        case '{':
          ++depth;
          break;
        case ')':
        case ']':
        case '}':
          if (--depth == 0) return;
          break;
        case '/':
          switch (commentStart()) {
            case '/':
              skipLineComment();
              break;
            case '*':
              parser().skipBlockComment();
              break;
          }
          break;
        case '"':
        case '\'':
        case '`':
          parser().skipQuoteInGroup(c);
          break;
        default:
          parser().skipOtherInGroup(c);
          break;
      }
    }
  }

 private:
  // This reader as the parser it is part of.
  Parser& parser() { return static_cast<Parser&>(*this); }

  Token pushed_;            // a token given back by unget
  bool hasPushed_ = false;  // pushed_ is pending
};

// The definition of a language named name whose files Parser tags: one
// Parser object a file, its run() ended early by endOfInput.
template <typename Parser>
std::unique_ptr<parserDefinition> definition(const char* name, kindOption* kinds, unsigned int kindCount,
                                             const char* const* extensions) {
  auto def = parserNew(name);
  def->kinds = kinds;
  def->kindCount = kindCount;
  def->extensions = extensions;
  def->parser = [] {
    Parser parser;
    try {
      parser.run();
    } catch (const endOfInput&) {
    }
  };
  return def;
}

}  // namespace tokenReading

#endif
