// The JavaScript and TypeScript tokenizer.
#include "parsers/jslex.h"

#include <array>
#include <cstring>

namespace {

// Byte classes: CC_IDENT continues an identifier (ASCII letters, digits,
// '_', '$', a backslash escape and every byte of a multi-byte character);
// CC_SPACE is white space within a line.
enum : uint8_t { CC_IDENT = 1, CC_SPACE = 2 };

constexpr std::array<uint8_t, 256> makeByteClasses() {
  std::array<uint8_t, 256> t{};
  for (int c = 0; c < 256; ++c) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '$' ||
        c == '\\' || c >= 0x80)
      t[c] |= CC_IDENT;
    if (c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f' || c == 0) t[c] |= CC_SPACE;
  }
  return t;
}

// The class bits of every byte value.
constexpr std::array<uint8_t, 256> ByteClasses = makeByteClasses();

// Whether c (a byte or -1) may continue an identifier.
inline bool isIdentByte(int c) { return c >= 0 && (ByteClasses[c] & CC_IDENT) != 0; }

// Whether c may begin an identifier.
bool isIdentStartByte(int c) { return isIdentByte(c) && !(c >= '0' && c <= '9'); }

// Words after which an operand follows, so that a '/' opens a regular
// expression and a '<' opens markup.
bool isOperandWord(std::string_view w) {
  static constexpr std::string_view words[] = {"return", "typeof", "instanceof", "in",   "of",
                                               "new",    "delete", "void",       "throw", "case",
                                               "do",     "else",   "yield",      "await", "extends"};
  for (std::string_view k : words)
    if (w == k) return true;
  return false;
}

}  // namespace

jsLexer::jsLexer(const char* data, size_t size, bool jsx, bool typeParameters)
    : data_(data), size_(size), jsx_(jsx), typeParameters_(typeParameters) {
  // A hashbang line is a comment.
  if (size_ >= 2 && data_[0] == '#' && data_[1] == '!') {
    while (pos_ < size_ && data_[pos_] != '\n') ++pos_;
  }
}

void jsLexer::newline(size_t offsetOfFeed) {
  ++line_;
  lineStart_ = offsetOfFeed + 1;
  sawNewline_ = true;
}

void jsLexer::skipSpaceAndComments() {
  for (;;) {
    while (pos_ < size_ && (ByteClasses[static_cast<unsigned char>(data_[pos_])] & CC_SPACE) != 0) ++pos_;
    const int c = at(pos_);
    if (c == '\n') {
      newline(pos_);
      ++pos_;
    } else if (c == 0xC2 && at(pos_ + 1) == 0xA0) {  // no-break space
      pos_ += 2;
    } else if (c == 0xEF && at(pos_ + 1) == 0xBB && at(pos_ + 2) == 0xBF) {  // byte order mark
      pos_ += 3;
    } else if (c == '/' && at(pos_ + 1) == '/') {
      const void* nl = memchr(data_ + pos_, '\n', size_ - pos_);
      pos_ = nl ? static_cast<size_t>(static_cast<const char*>(nl) - data_) : size_;
    } else if (c == '/' && at(pos_ + 1) == '*') {
      pos_ += 2;
      for (;;) {
        if (pos_ >= size_) return;
        const int d = at(pos_);
        if (d == '*' && at(pos_ + 1) == '/') {
          pos_ += 2;
          break;
        }
        if (d == '\n') newline(pos_);
        ++pos_;
      }
    } else if (c == '<' && at(pos_ + 1) == '!' && at(pos_ + 2) == '-' && at(pos_ + 3) == '-') {
      // An HTML comment opener hides the rest of its line.
      const void* nl = memchr(data_ + pos_, '\n', size_ - pos_);
      pos_ = nl ? static_cast<size_t>(static_cast<const char*>(nl) - data_) : size_;
    } else {
      return;
    }
  }
}

// Whether a '/' (or markup) here begins an operand, by the token before it.
bool jsLexer::regexAllowed() const {
  switch (prev_.type) {
    case JT_EOF: return true;
    case JT_NAME:
      if (prevPrev_.type == JT_PUNCT && (prevPrev_.op == '.' || prevPrev_.op == OP_OPTCHAIN)) return false;
      return isOperandWord(prevText_);
    case JT_PUNCT: return !(prev_.op == ')' || prev_.op == ']' || prev_.op == OP_INCDEC);
    case JT_TEMPLATE_HEAD:
    case JT_TEMPLATE_MIDDLE: return true;
    case JT_JSX: return prev_.length > 0 && data_[prev_.start + prev_.length - 1] == '{';  // a hole opens
    default: return false;
  }
}

void jsLexer::stepInLiteral(int c) {
  if (c == '\\') {
    if (at(pos_ + 1) == '\n') newline(pos_ + 1);
    pos_ += 2;
    return;
  }
  if (c == '\n') newline(pos_);
  ++pos_;
}

void jsLexer::scanString(int quote) {
  ++pos_;
  while (pos_ < size_) {
    const int c = at(pos_);
    if (c == quote) {
      ++pos_;
      return;
    }
    stepInLiteral(c);
  }
  if (pos_ > size_) pos_ = size_;
}

// Reads template characters up to the closing backquote or the next "${".
void jsLexer::scanTemplate() {
  while (pos_ < size_) {
    const int c = at(pos_);
    if (c == '`') {
      ++pos_;
      pendingType_ = pendingType_ == JT_TEMPLATE_MIDDLE ? JT_TEMPLATE_TAIL : JT_TEMPLATE;
      return;
    }
    if (c == '$' && at(pos_ + 1) == '{') {
      pos_ += 2;
      braces_.push_back(BRACE_TEMPLATE);
      pendingType_ = pendingType_ == JT_TEMPLATE_MIDDLE ? JT_TEMPLATE_MIDDLE : JT_TEMPLATE_HEAD;
      return;
    }
    stepInLiteral(c);
  }
  if (pos_ > size_) pos_ = size_;
  // Unterminated: the rest of the file is the template.
  pendingType_ = pendingType_ == JT_TEMPLATE_MIDDLE ? JT_TEMPLATE_TAIL : JT_TEMPLATE;
}

// After the opening '/': the body (a '/' inside [...] stands for itself)
// and the flags. A line break ends a body that never closes.
void jsLexer::scanRegex() {
  ++pos_;
  bool inClass = false;
  while (pos_ < size_) {
    const int c = at(pos_);
    if (c == '\n') return;
    if (c == '\\') {
      if (at(pos_ + 1) == '\n') {
        ++pos_;
        return;
      }
      pos_ += 2;
      continue;
    }
    ++pos_;
    if (c == '[') {
      inClass = true;
    } else if (c == ']') {
      inClass = false;
    } else if (c == '/' && !inClass) {
      while (pos_ < size_ && isIdentByte(at(pos_))) ++pos_;
      return;
    }
  }
  if (pos_ > size_) pos_ = size_;
}

// Digits, letters (hex digits, exponents, the BigInt n), '_' separators
// and '.', with a sign right after an exponent letter.
void jsLexer::scanNumber() {
  const bool hex = at(pos_) == '0' && (at(pos_ + 1) == 'x' || at(pos_ + 1) == 'X');
  while (pos_ < size_) {
    const int c = at(pos_);
    if ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' ||
        c == '.') {
      ++pos_;
      if (!hex && (c == 'e' || c == 'E') && (at(pos_) == '+' || at(pos_) == '-')) ++pos_;
    } else {
      return;
    }
  }
}

void jsLexer::scanIdentifierRest() {
  while (pos_ < size_) {
    const unsigned char c = static_cast<unsigned char>(data_[pos_]);
    if ((ByteClasses[c] & CC_IDENT) == 0) break;
    if (c == '\\') ++pos_;  // \uXXXX: the 'u' and digits follow as word bytes
    ++pos_;
  }
  if (pos_ > size_) pos_ = size_;
}

// Markup begins at '<' where an operand is expected and a name, '>' (a
// fragment) follows.
bool jsLexer::jsxMayStart() const {
  if (!jsx_ || !regexAllowed()) return false;
  const int c = at(pos_ + 1);
  if (c == '>') return true;
  if (!isIdentStartByte(c)) return false;
  if (typeParameters_) {
    // <T,> and <T extends U> begin a generic arrow function, not markup.
    size_t p = pos_ + 1;
    while (p < size_ && isIdentByte(at(p))) ++p;
    while (at(p) == ' ' || at(p) == '\t') ++p;
    if (at(p) == ',') return false;
    if (size_ - p >= 7 && memcmp(data_ + p, "extends", 7) == 0 && !isIdentByte(at(p + 7))) return false;
  }
  return true;
}

// Reads markup of the top frame up to the end of its outermost element or
// up to a '{' hole, whose code is then tokenized normally.
void jsLexer::scanJsx() {
  jsxFrame& f = jsx_frames_.back();
  while (pos_ < size_) {
    const int c = at(pos_);
    if (c == '\n') newline(pos_);
    if (f.inTag) {
      if (c == '"' || c == '\'') {
        scanString(c);
        continue;
      }
      if (c == '{') {
        ++pos_;
        braces_.push_back(BRACE_JSX);
        return;
      }
      if (c == '/' && at(pos_ + 1) == '>') {
        pos_ += 2;
        f.inTag = false;
        if (f.depth == 0) {
          jsx_frames_.pop_back();
          return;
        }
        continue;
      }
      if (c == '>') {
        ++pos_;
        f.inTag = false;
        ++f.depth;
        continue;
      }
      ++pos_;
    } else if (f.inClosing) {
      ++pos_;
      if (c == '>') {
        f.inClosing = false;
        if (--f.depth <= 0) {
          jsx_frames_.pop_back();
          return;
        }
      }
    } else {
      if (c == '{') {
        ++pos_;
        braces_.push_back(BRACE_JSX);
        return;
      }
      if (c == '<') {
        if (at(pos_ + 1) == '/') {
          f.inClosing = true;
          pos_ += 2;
        } else {
          f.inTag = true;
          ++pos_;
        }
        continue;
      }
      ++pos_;
    }
  }
  if (pos_ > size_) pos_ = size_;
  jsx_frames_.clear();
}

void jsLexer::scanPunct(jsToken& t) {
  const int c = at(pos_);
  const int d = at(pos_ + 1);
  t.op = static_cast<uint16_t>(c);
  size_t n = 1;
  switch (c) {
    case '=':
      if (d == '>') {
        t.op = OP_ARROW;
        n = 2;
      } else if (d == '=') {
        t.op = OP_OTHER;
        n = at(pos_ + 2) == '=' ? 3 : 2;
      }
      break;
    case '.':
      if (d == '.' && at(pos_ + 2) == '.') {
        t.op = OP_ELLIPSIS;
        n = 3;
      }
      break;
    case '?':
      if (d == '.' && !(at(pos_ + 2) >= '0' && at(pos_ + 2) <= '9')) {
        t.op = OP_OPTCHAIN;
        n = 2;
      } else if (d == '?') {
        t.op = OP_OTHER;
        n = at(pos_ + 2) == '=' ? 3 : 2;
      }
      break;
    case '+':
    case '-':
      if (d == c) {
        t.op = OP_INCDEC;
        n = 2;
      } else if (d == '=') {
        t.op = OP_OTHER;
        n = 2;
      }
      break;
    case '!':
      if (d == '=') {
        t.op = OP_OTHER;
        n = at(pos_ + 2) == '=' ? 3 : 2;
      }
      break;
    case '*':
    case '&':
    case '|':
    case '<':
      // '<' and '>' stay single so that type arguments balance; '>' always does.
      if (d == c) {
        t.op = OP_OTHER;
        n = at(pos_ + 2) == '=' ? 3 : 2;
      } else if (d == '=') {
        t.op = OP_OTHER;
        n = 2;
      }
      break;
    case '/':
    case '%':
    case '^':
      if (d == '=') {
        t.op = OP_OTHER;
        n = 2;
      }
      break;
    default: break;
  }
  pos_ += n;
}

jsToken jsLexer::next() {
  jsToken t;
  sawNewline_ = false;
  skipSpaceAndComments();
  t.newlineBefore = sawNewline_ || prev_.type == JT_EOF;
  t.start = pos_;
  t.line = line_;
  t.lineStart = lineStart_;
  if (pos_ >= size_) {
    t.type = JT_EOF;
    return t;
  }
  const int c = at(pos_);
  if (isIdentStartByte(c)) {
    t.type = JT_NAME;
    scanIdentifierRest();
  } else if ((c >= '0' && c <= '9') || (c == '.' && at(pos_ + 1) >= '0' && at(pos_ + 1) <= '9')) {
    t.type = JT_NUMBER;
    scanNumber();
  } else if (c == '"' || c == '\'') {
    t.type = JT_STRING;
    scanString(c);
  } else if (c == '`') {
    ++pos_;
    pendingType_ = JT_TEMPLATE;
    scanTemplate();
    t.type = pendingType_;
  } else if (c == '#' && isIdentStartByte(at(pos_ + 1))) {
    t.type = JT_PRIVATE;
    ++pos_;
    scanIdentifierRest();
  } else if (c == '/' && regexAllowed()) {
    t.type = JT_REGEX;
    scanRegex();
  } else if (c == '<' && jsxMayStart()) {
    t.type = JT_JSX;
    jsx_frames_.push_back(jsxFrame{0, true, false});
    ++pos_;
    scanJsx();
  } else if (c == '{') {
    t.type = JT_PUNCT;
    t.op = '{';
    ++pos_;
    braces_.push_back(BRACE_CODE);
  } else if (c == '}') {
    const uint8_t kind = braces_.empty() ? static_cast<uint8_t>(BRACE_CODE) : braces_.back();
    if (!braces_.empty()) braces_.pop_back();
    ++pos_;
    if (kind == BRACE_TEMPLATE) {
      pendingType_ = JT_TEMPLATE_MIDDLE;
      scanTemplate();
      t.type = pendingType_;
    } else if (kind == BRACE_JSX && !jsx_frames_.empty()) {
      t.type = JT_JSX;
      scanJsx();
    } else {
      t.type = JT_PUNCT;
      t.op = '}';
    }
  } else {
    t.type = JT_PUNCT;
    scanPunct(t);
  }
  if (pos_ > size_) pos_ = size_;
  t.length = pos_ - t.start;
  prevPrev_ = prev_;
  prev_ = t;
  if (t.type == JT_NAME) prevText_ = text(t);
  return t;
}
