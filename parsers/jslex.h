// The JavaScript and TypeScript tokenizer: turns a file held in memory into
// tokens the way the language reads it. Comments and a leading hashbang
// line are dropped; strings, numbers, regular expressions and template
// pieces come out whole; a '/' is a regular expression or a division by the
// token before it; JSX elements (where enabled) come out as opaque pieces
// with the code of their {...} holes tokenized normally in between.
#ifndef QUIDEX_PARSERS_JSLEX_H
#define QUIDEX_PARSERS_JSLEX_H

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

// What a token is.
enum jsTokenType : uint8_t {
  JT_EOF,              // end of input
  JT_NAME,             // identifier or reserved word
  JT_PRIVATE,          // #name
  JT_STRING,           // '...' or "..."
  JT_NUMBER,           // numeric literal
  JT_REGEX,            // /.../flags
  JT_TEMPLATE,         // `...` without substitutions
  JT_TEMPLATE_HEAD,    // `...${
  JT_TEMPLATE_MIDDLE,  // }...${
  JT_TEMPLATE_TAIL,    // }...`
  JT_JSX,              // a stretch of JSX markup
  JT_PUNCT             // an operator or punctuator; see jsToken::op
};

// Operator codes of JT_PUNCT beyond single characters (which are their own code).
enum : uint16_t {
  OP_ARROW = 256,  // =>
  OP_ELLIPSIS,     // ...
  OP_OPTCHAIN,     // ?.
  OP_INCDEC,       // ++ or --
  OP_OTHER         // any other operator of more than one character
};

// One token: a stretch of the file's bytes and where it begins.
struct jsToken {
  jsTokenType type = JT_EOF;  // what the token is
  bool newlineBefore = false; // a line break stands between it and the token before
  uint16_t op = 0;            // JT_PUNCT: the character or OP_ code
  size_t start = 0;           // byte offset of its first byte
  size_t length = 0;          // its length in bytes
  unsigned long line = 0;     // line number of its first byte
  size_t lineStart = 0;       // byte offset of that line
};

// Reads tokens from one buffer, front to back, in linear time.
class jsLexer {
 public:
  // data/size: the file; jsx: markup may stand where an operand is expected;
  // typeParameters: `<T,>` and `<T extends U>` there are type parameters.
  jsLexer(const char* data, size_t size, bool jsx, bool typeParameters = false);
  // The next token.
  jsToken next();
  // The text of a token.
  std::string_view text(const jsToken& t) const { return {data_ + t.start, t.length}; }

 private:
  // Brace kinds on the brace stack: what a '}' closes.
  enum braceKind : uint8_t { BRACE_CODE, BRACE_TEMPLATE, BRACE_JSX };
  // The state of one JSX element being read.
  struct jsxFrame {
    int depth = 0;            // open elements
    bool inTag = false;       // inside <name ...>
    bool inClosing = false;   // inside </name>
  };

  int at(size_t i) const { return i < size_ ? static_cast<unsigned char>(data_[i]) : -1; }
  void newline(size_t offsetOfFeed);
  void skipSpaceAndComments();
  bool regexAllowed() const;
  // Steps over the character c at pos_ inside a string or template, an
  // escape with what it escapes, counting the lines it ends.
  void stepInLiteral(int c);
  void scanString(int quote);
  void scanTemplate();  // after ` or the } that resumes a template
  void scanRegex();
  void scanNumber();
  void scanIdentifierRest();
  void scanJsx();       // from pos_ inside the top JSX frame
  bool jsxMayStart() const;
  void scanPunct(jsToken& t);

  const char* data_;
  size_t size_;
  bool jsx_;
  bool typeParameters_;
  size_t pos_ = 0;
  unsigned long line_ = 1;
  size_t lineStart_ = 0;
  bool sawNewline_ = false;
  jsToken prev_;             // the token returned last
  jsToken prevPrev_;         // the one before it
  std::string_view prevText_;  // text of prev_ when it is a name
  std::vector<uint8_t> braces_;
  std::vector<jsxFrame> jsx_frames_;
  jsTokenType pendingType_ = JT_EOF;  // type of the token being scanned
};

#endif
