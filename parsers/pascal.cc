// Pascal: procedures and functions (constructors and destructors count as
// procedures). A character-level state machine over the lines of the file:
// a routine keyword is followed by the routine's name, the parameter list is
// skipped, and at the semicolon that ends the header the words after it tell
// a mere declaration (forward, extern, external) from a definition.
#include <array>
#include <cstring>
#include <iterator>
#include <memory>

#include "output/entry.h"
#include "parse/parse.h"
#include "parse/read.h"
#include "util/vstring.h"

namespace {

// The kinds of Pascal tags; the values index PascalKinds.
enum pascalKind { K_FUNCTION, K_PROCEDURE };

// The kind table, indexed by pascalKind.
kindOption PascalKinds[] = {
    {true, 'f', "function", "functions"},
    {true, 'p', "procedure", "procedures"},
};

// The read position in the current line.
thread_local const char* dbp = nullptr;

// c in lower case (ASCII letters only).
inline char lowerCase(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// Byte classes, looked up once per byte.
enum : unsigned char { CLASS_NAME = 1, CLASS_IDLE = 2, CLASS_KEYSTART = 4 };

// The class bits of every byte value.
constexpr auto ByteClass = [] {
  std::array<unsigned char, 256> t{};
  for (int c = 0; c < 256; ++c) {
    const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    if (letter || (c >= '0' && c <= '9') || c == '_' || c == '.') t[c] |= CLASS_NAME;
    if (c != '\0' && !letter && c != '_' && c != '\'' && c != '{' && c != '(' && c != '/')
      t[c] |= CLASS_IDLE;
    const int lower = c | 0x20;
    if (letter && (lower == 'c' || lower == 'd' || lower == 'f' || lower == 'p'))
      t[c] |= CLASS_KEYSTART;
  }
  return t;
}();

// A character that continues a name: a letter, a digit, '_' or '.'.
inline bool isNameChar(char c) {
  return (ByteClass[static_cast<unsigned char>(c)] & CLASS_NAME) != 0;
}

// A blank between words: space or tab.
inline bool isBlank(char c) { return c == ' ' || c == '\t'; }

// True (and dbp moved past it) when the text at dbp is the word cp, ignoring
// case, with no name character after it.
bool tail(const char* cp) {
  const size_t len = std::strlen(cp);
  for (size_t i = 0; i < len; ++i) {
    if (dbp[i] == '\0' || lowerCase(dbp[i]) != cp[i]) return false;
  }
  if (isNameChar(dbp[len])) return false;
  dbp += len;
  return true;
}

// The parser entry: one pass over the current file.
void findPascalTags() {
  tagEntryInfo tag;         // the routine whose header is being read
  bool tagNamed = false;    // tag has a name worth writing
  vString name;             // the routine's name
  pascalKind kind = K_FUNCTION;
  bool incomment = false;   // inside a comment
  char comment_char = '\0'; // '{' or '(' for the comment's opener
  bool inquote = false;     // inside a quoted string
  bool get_tagname = false; // the next name is a routine's name
  bool found_tag = false;   // a routine's header is being read
  bool inparms = false;     // inside the header's parameter list
  bool verify_tag = false;  // the header's semicolon has been seen

  const char* line = fileReadLine();
  if (line == nullptr) return;
  dbp = line;
  for (;;) {
    // Between headers only quotes, comment openers and the words that may
    // be routine keywords matter.
    if (!found_tag && !get_tagname && !incomment && !inquote) {
      for (;;) {
        const unsigned char k = ByteClass[static_cast<unsigned char>(*dbp)];
        if ((k & CLASS_IDLE) != 0 ||
            ((k & CLASS_NAME) != 0 &&
             ((k & CLASS_KEYSTART) == 0 || (dbp > line && isNameChar(dbp[-1])))))
          ++dbp;
        else
          break;
      }
    }
    char c = *dbp++;
    if (c == '\0') {
      // The end of a line; strings never run over one.
      inquote = false;
      do {
        line = fileReadLine();
      } while (line != nullptr && line[0] == '\0');
      if (line == nullptr) break;
      dbp = line;
      if (!((found_tag && verify_tag) || get_tagname)) c = *dbp++;
    }
    const bool wordStart = c != '\0' && (dbp - 1 == line || !isNameChar(dbp[-2]));

    // Comments and strings are skipped a line at a time: nothing inside
    // them matters but their end.
    const char* const from = c == '\0' ? dbp : dbp - 1;  // c's place, or the line start
    if (incomment) {
      const char* close = comment_char == '{' ? std::strchr(from, '}') : std::strstr(from, "*)");
      if (close != nullptr) {
        dbp = close + (comment_char == '{' ? 1 : 2);
        incomment = false;
      } else {
        dbp = from + std::strlen(from);
      }
      continue;
    }
    if (inquote) {
      const char* close = std::strchr(from, '\'');
      if (close != nullptr) {
        dbp = close + 1;
        inquote = false;
      } else {
        dbp = from + std::strlen(from);
      }
      continue;
    }
    // Only blanks, line ends and comments stand between a routine keyword
    // and the routine's name; anything else (`= procedure;`,
    // `: function: integer`) makes the keyword a routine type.
    if (get_tagname && c != '\0' && !isBlank(c) && c != '{' && !(c == '(' && *dbp == '*'))
      get_tagname = false;
    switch (c) {
      case '\'':
        inquote = true;
        continue;
      case '{':
        incomment = true;
        comment_char = '{';
        continue;
      case '(':
        if (*dbp == '*') {
          incomment = true;
          comment_char = '(';
          ++dbp;
        } else if (found_tag) {
          inparms = true;
        }
        continue;
      case ')':
        inparms = false;
        continue;
      case '/':
        if (*dbp == '/') {
          // A line comment: the rest of the line is not code.
          dbp += std::strlen(dbp);
          continue;
        }
        break;
      case ';':
        if (found_tag && !inparms) {
          verify_tag = true;
          break;
        }
        continue;
      default:
        break;
    }

    if (found_tag && verify_tag) {
      if (isBlank(*dbp) || *dbp == '\0') continue;  // decide at a later character
      const char l = lowerCase(*dbp);
      if ((l == 'e' && (tail("extern") || tail("external"))) ||
          (l == 'f' && tail("forward"))) {
        found_tag = false;
        verify_tag = false;
      } else {
        found_tag = false;
        verify_tag = false;
        if (tagNamed) makeTagEntry(&tag);
      }
      continue;
    }

    if (get_tagname) {
      if (*dbp == '\0') continue;
      while (isBlank(*dbp)) ++dbp;
      name.clear();
      while (isNameChar(*dbp)) name.addChar(*dbp++);
      get_tagname = false;
      if (name.length() == 2 && lowerCase(name[0]) == 'o' && lowerCase(name[1]) == 'f')
        continue;  // `procedure of object` is a method type
      tagNamed = PascalKinds[kind].enabled && !name.empty();
      if (tagNamed) {
        initTagEntry(&tag, name.buffer());
        tag.kindName = PascalKinds[kind].name;
        tag.kind = static_cast<char>(PascalKinds[kind].letter);
      }
      found_tag = true;
      continue;
    }

    if (!found_tag && isNameChar(c)) {
      if (wordStart) {
        switch (lowerCase(c)) {
          case 'c':
            if (tail("onstructor")) {
              kind = K_PROCEDURE;
              get_tagname = true;
            }
            break;
          case 'd':
            if (tail("estructor")) {
              kind = K_PROCEDURE;
              get_tagname = true;
            }
            break;
          case 'p':
            if (tail("rocedure")) {
              kind = K_PROCEDURE;
              get_tagname = true;
            }
            break;
          case 'f':
            if (tail("unction")) {
              kind = K_FUNCTION;
              get_tagname = true;
            }
            break;
          default:
            break;
        }
      }
      // The rest of a word that is no routine keyword holds none either.
      if (!get_tagname)
        while (isNameChar(*dbp)) ++dbp;
    }
  }
  // A header whose semicolon ends the file is a definition as well.
  if (found_tag && verify_tag && tagNamed) makeTagEntry(&tag);
}

}  // namespace

// The definition of the Pascal language.
std::unique_ptr<parserDefinition> PascalParser() {
  static const char* const extensions[] = {"p", "pas", nullptr};
  auto def = parserNew("Pascal");
  def->kinds = PascalKinds;
  def->kindCount = static_cast<unsigned int>(std::size(PascalKinds));
  def->extensions = extensions;
  def->parser = findPascalTags;
  return def;
}
