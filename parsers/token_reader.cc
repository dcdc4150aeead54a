// The out-of-line parts of the shared token reader of the Go and Rust parsers.
#include "parsers/token_reader.h"

namespace tokenReading {

void charReader::skipLineComment() {
  int c;
  do c = nextChar();
  while (c != '\n' && c != EOF);
  unread(c);
}

int charReader::commentAfterSlash() {
  const int c = nextChar();
  if (c == '/') {
    skipLineComment();
    return '/';
  }
  if (c == '*') return '*';
  unread(c);
  return 0;
}

int charReader::readWordText(vString& text, int c) {
  text.clear();
  do {
    text.addChar(c);
    c = nextChar();
  } while (isWordChar(c));
  return c;
}

}  // namespace tokenReading
