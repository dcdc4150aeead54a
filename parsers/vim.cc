// Vim script: autocommand groups, user-defined commands, functions, key
// mappings and variables assigned at script level, and in Vim9 script the
// functions of :def, script variables (var, const, final) and classes,
// interfaces and enums with their methods and members. Each line is
// classified by the (possibly abbreviated) command it begins with; function
// bodies are passed over whole.
#include <cstring>
#include <memory>
#include <string_view>

#include "output/entry.h"
#include "parse/parse.h"
#include "parse/read.h"
#include "util/routines.h"
#include "util/vstring.h"

namespace {

// Indexes into VimKinds.
enum vimKind { K_AUGROUP, K_COMMAND, K_FUNCTION, K_MAP, K_VARIABLE, K_CLASS, K_INTERFACE, K_ENUM };

// The kinds of Vim script tags.
kindOption VimKinds[] = {
    {true, 'a', "augroup", "autocommand groups"},
    {true, 'c', "command", "user-defined commands"},
    {true, 'f', "function", "function definitions"},
    {true, 'm', "map", "maps"},
    {true, 'v', "variable", "variable definitions"},
    {true, 'C', "class", "classes"},
    {true, 'I', "interface", "interfaces"},
    {true, 'E', "enum", "enumerations"},
};

// Default file-name extensions of Vim scripts.
const char* const VimExtensions[] = {"vim", nullptr};

// A map command: its shortest accepted abbreviation and its full name.
struct mapCommand {
  std::string_view minimal;
  std::string_view full;
};

// The map commands; any abbreviation between the two forms names them.
constexpr mapCommand MapCommands[] = {
    {"map", "map"},     {"nm", "nmap"},      {"vm", "vmap"},      {"om", "omap"},
    {"im", "imap"},     {"lm", "lmap"},      {"cm", "cmap"},      {"no", "noremap"},
    {"nno", "nnoremap"}, {"vno", "vnoremap"}, {"ono", "onoremap"}, {"ino", "inoremap"},
    {"lno", "lnoremap"}, {"cno", "cnoremap"},
};

// Map arguments that stand in front of the left-hand side.
constexpr std::string_view MapArguments[] = {"<buffer>", "<silent>", "<script>", "<unique>",
                                             "<expr>",   "<special>", "<nowait>"};

// Character classes: bytes of 128 and above belong to none of them.
inline bool isLetter(int c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
inline bool isDigit(int c) { return c >= '0' && c <= '9'; }
inline bool isUpper(int c) { return c >= 'A' && c <= 'Z'; }
inline bool isAlnum(int c) { return isLetter(c) || isDigit(c); }
inline bool isSpace(int c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}
// Reads the byte at p as an unsigned value.
inline int at(const char* p) { return static_cast<unsigned char>(*p); }

// The first character at or after cp that is not white space.
const char* skipSpace(const char* cp) {
  while (isSpace(at(cp))) ++cp;
  return cp;
}

// True when text begins with prefix.
inline bool startsWith(const char* text, std::string_view prefix) {
  return std::strncmp(text, prefix.data(), prefix.size()) == 0;
}

// The length of the run of letters at the start of text.
size_t letterRun(const char* text) {
  size_t n = 0;
  while (isLetter(at(text + n))) ++n;
  return n;
}

// True when word is an abbreviation of command at least minimal long.
bool abbreviates(std::string_view word, size_t minimal, std::string_view command) {
  return word.size() >= minimal && word.size() <= command.size() &&
         command.substr(0, word.size()) == word;
}

// The next line that is not a comment, without its indentation, or null
// at the end of the file.
const char* readVimLine() {
  const char* line;
  while ((line = fileReadLine()) != nullptr) {
    line = skipSpace(line);
    if (*line != '"') return line;
  }
  return nullptr;
}

// The type a member belongs to: its kind and name, or no kind outside one.
struct vimScope {
  vimKind kind = K_CLASS;
  const char* name = nullptr;
};

// Writes a tag at the current line; names that only their own script can
// see are marked as file-scoped.
void makeVimTag(const vString& name, vimKind kind, bool fileScope, vimScope scope = {}) {
  if (!VimKinds[kind].enabled || name.empty()) return;
  tagEntryInfo e;
  initTagEntry(&e, name.buffer());
  e.kind = static_cast<char>(VimKinds[kind].letter);
  e.kindName = VimKinds[kind].name;
  e.isFileScope = fileScope;
  if (scope.name != nullptr) {
    e.extensionFields.scope[0] = VimKinds[scope.kind].name;
    e.extensionFields.scope[1] = scope.name;
  }
  makeTagEntry(&e);
}

// True when line begins with the command word "command" or one of its
// abbreviations down to "com".
bool isCommandLine(const char* line) {
  return abbreviates(std::string_view(line, letterRun(line)), 3, "command");
}

// Tags the name defined by a :command line. The name may stand on
// continuation lines that follow; a following line that continues nothing
// is handed back in *pending for the main loop.
void parseCommand(const char* line, const char** pending) {
  *pending = nullptr;
  const char* cp = line;
  for (;;) {
    if (*cp == '\\') {
      cp = skipSpace(cp + 1);
    } else {
      cp += letterRun(cp);
      if (*cp == '!') ++cp;
    }
    // Attributes such as -nargs=1, -complete=file or -bar.
    for (;;) {
      cp = skipSpace(cp);
      if (*cp != '-') break;
      while (*cp != '\0' && !isSpace(at(cp))) ++cp;
    }
    if (isAlnum(at(cp))) {
      vString name;
      while (isAlnum(at(cp)) || *cp == '_') name.addChar(*cp++);
      makeVimTag(name, K_COMMAND, false);
      return;
    }
    if (*cp != '\0') return;  // no command name can follow this
    const char* next = readVimLine();
    if (next == nullptr) return;
    if (*next != '\\' && !isCommandLine(next)) {
      *pending = next;
      return;
    }
    cp = next;
  }
}

// Tags the left-hand side of a map command line.
void parseMap(const char* cp) {
  while (isAlnum(at(cp))) ++cp;
  if (*cp == '!') ++cp;
  for (;;) {
    cp = skipSpace(cp);
    bool skipped = false;
    for (std::string_view argument : MapArguments) {
      if (startsWith(cp, argument)) {
        cp += argument.size();
        skipped = true;
        break;
      }
    }
    if (!skipped) break;
  }
  vString name;
  while (*cp != '\0' && !isSpace(at(cp))) name.addChar(*cp++);
  makeVimTag(name, K_MAP, false);
}

// True when line begins with a map command, abbreviated or not, and with
// no other command that happens to share its first letters (normal,
// noautocmd, nohlsearch, mapclear, ...).
bool isMapLine(const char* line) {
  size_t n = 0;
  while (isAlnum(at(line + n))) ++n;
  std::string_view word(line, n);
  for (const mapCommand& command : MapCommands)
    if (abbreviates(word, command.minimal.size(), command.full)) return true;
  return false;
}

// A character of a function name.
inline bool isFunctionNameChar(int c) {
  return isAlnum(c) || c == '_' || c == '.' || c == '#';
}

// Tags the function a :function line defines, then passes over its body.
void parseFunction(const char* cp) {
  cp += letterRun(cp);
  if (*cp == '!') ++cp;
  if (isSpace(at(cp))) {
    cp = skipSpace(cp);
    size_t length = std::strlen(cp);
    if (length > 0) {
      int scope = 0;
      if (length > 3 && cp[1] == ':') {
        scope = at(cp);
        cp += 2;
      } else if (length > 5 && strnuppercmp(cp, "<SID>", 5) == 0) {
        scope = '<';
        cp += 5;
      } else {
        for (const char* p = cp; *p != '\0' && (p == cp || isFunctionNameChar(at(p))); ++p) {
          if (*p == '.') scope = 'd';
          if (*p == '#') scope = 'a';
        }
      }
      const bool global = isUpper(at(cp));
      const bool local = scope == 's' || scope == '<';
      // A name begins with a letter or an underscore, never with a
      // character the name could not continue with.
      const bool named = isLetter(at(cp)) || *cp == '_';
      if (named && (global || local || scope == 'd' || scope == 'a')) {
        vString name;
        while (isFunctionNameChar(at(cp))) name.addChar(*cp++);
        makeVimTag(name, K_FUNCTION, local);
      }
    }
  }
  // The body ends at "endfunction" (abbreviated down to "endf"); an
  // "endfor" inside it does not end it.
  const char* line;
  while ((line = readVimLine()) != nullptr) {
    if (startsWith(line, "endf") && !startsWith(line, "endfo")) break;
  }
}

// Tags the group an :augroup line opens; only the word END, in any case,
// closes the current group instead.
void parseAugroup(const char* cp) {
  cp += letterRun(cp);
  if (!isSpace(at(cp))) return;
  cp = skipSpace(cp);
  if (*cp == '\0') return;
  if (strnuppercmp(cp, "end", 3) == 0 && !(isAlnum(at(cp + 3)) || cp[3] == '_')) return;
  vString name;
  while (isAlnum(at(cp)) || *cp == '_') name.addChar(*cp++);
  makeVimTag(name, K_AUGROUP, false);
}

// Tags the variable a :let line assigns; options, registers, list
// assignments and the editor's own v: variables are not tagged.
void parseLet(const char* cp) {
  cp += 3;
  if (!isSpace(at(cp))) return;
  cp = skipSpace(cp);
  if (*cp == '\0' || *cp == '&' || *cp == '@' || *cp == '[' || startsWith(cp, "v:")) return;
  while (*cp != '\0' && !(*cp == '$' || *cp == '_' || isAlnum(at(cp)))) ++cp;
  if (*cp == '\0') return;
  vString name;
  while (isAlnum(at(cp)) || *cp == '_' || *cp == '#' || *cp == ':' || *cp == '$')
    name.addChar(*cp++);
  makeVimTag(name, K_VARIABLE, startsWith(name.buffer(), "s:"));
}

// True when line begins with the whole word word, followed by white
// space, a '!', or the end of the line.
bool isWordLine(const char* line, std::string_view word) {
  if (!startsWith(line, word)) return false;
  const int next = at(line + word.size());
  return next == '\0' || next == '!' || isSpace(next);
}

// The text after the word at the start of line and the blanks after it.
const char* afterWord(const char* line, std::string_view word) {
  return skipSpace(line + word.size());
}

// The working state of one Vim9 file.
struct vim9State {
  bool vim9 = false;  // the script began with vim9script
};

// Passes over the body of a :def function up to its enddef; nested :def
// functions end at their own enddef.
void skipDefBody() {
  int depth = 1;
  const char* line;
  while (depth > 0 && (line = readVimLine()) != nullptr) {
    if (isWordLine(line, "enddef")) {
      --depth;
    } else {
      const char* cp = line;
      if (isWordLine(cp, "export")) cp = afterWord(cp, "export");
      if (isWordLine(cp, "static")) cp = afterWord(cp, "static");
      if (isWordLine(cp, "def")) ++depth;
    }
  }
}

// Reads the name of a :def function or a variable at cp into name: an
// s:, g: or <SID> prefix is dropped; *local is set for s: and <SID>.
void readVim9Name(const char* cp, vString& name, bool* local, bool function) {
  name.clear();
  if (isLetter(at(cp)) && cp[1] == ':' && (isLetter(at(cp + 2)) || cp[2] == '_')) {
    *local = *cp == 's';
    cp += 2;
  } else if (function && strnuppercmp(cp, "<SID>", 5) == 0) {
    *local = true;
    cp += 5;
  }
  if (!(isLetter(at(cp)) || *cp == '_')) return;
  while (isAlnum(at(cp)) || *cp == '_' || (function && (*cp == '#' || *cp == '.')))
    name.addChar(*cp++);
}

// A :def line at cp (after the word def): tags the function; with a body,
// passes over it. Script-level functions of a Vim9 script are local to it
// unless exported.
void parseDef(const vim9State& st, const char* cp, bool exported, vimScope scope, bool hasBody) {
  if (*cp == '!') ++cp;
  cp = skipSpace(cp);
  vString name;
  bool local = st.vim9 && !exported && scope.name == nullptr;
  readVim9Name(cp, name, &local, true);
  makeVimTag(name, K_FUNCTION, local, scope);
  if (hasBody) skipDefBody();
}

// A var, const or final line at cp (after the word): tags the variable;
// list unpacking (var [a, b] = ...) declares no single name.
void parseVar(const vim9State& st, const char* cp, bool exported, vimScope scope) {
  vString name;
  bool local = st.vim9 && !exported && scope.name == nullptr;
  if (startsWith(cp, "this.")) cp += 5;  // a member written this.name
  readVim9Name(cp, name, &local, false);
  makeVimTag(name, K_VARIABLE, local, scope);
}

// The body of a class, interface or enum called name, up to its end word:
// methods and members are tagged in its scope. Interface methods and
// abstract methods have no body.
void parseTypeBody(const vim9State& st, vimKind kind, const vString& name,
                   std::string_view endWord) {
  const vimScope scope{kind, name.buffer()};
  const char* line;
  while ((line = readVimLine()) != nullptr) {
    if (isWordLine(line, endWord)) return;
    const char* cp = line;
    bool hasBody = kind != K_INTERFACE;
    bool member = false;  // a word marked it as a member declaration
    for (;;) {
      if (isWordLine(cp, "public")) {
        cp = afterWord(cp, "public");
      } else if (isWordLine(cp, "static")) {
        cp = afterWord(cp, "static");
      } else if (isWordLine(cp, "abstract")) {
        cp = afterWord(cp, "abstract");
        hasBody = false;
      } else {
        break;
      }
      member = true;
    }
    if (isWordLine(cp, "def")) {
      parseDef(st, afterWord(cp, "def"), false, scope, hasBody);
    } else if (isWordLine(cp, "var") || isWordLine(cp, "const") || isWordLine(cp, "final")) {
      parseVar(st, afterWord(cp, std::string_view(cp, letterRun(cp))), false, scope);
    } else if (startsWith(cp, "this.") || (member && isLetter(at(cp)))) {
      parseVar(st, cp, false, scope);  // Vim 9.0 members: this.name: type
    }
  }
}

// A class, interface or enum line at cp (after its word): tags the type
// and reads its body.
void parseType(const vim9State& st, const char* cp, vimKind kind, bool exported,
               std::string_view endWord) {
  vString name;
  while (isAlnum(at(cp)) || *cp == '_') name.addChar(*cp++);
  makeVimTag(name, kind, st.vim9 && !exported);
  parseTypeBody(st, kind, name, endWord);
}

// The Vim9 definitions a line may begin with; false when it begins with
// none of them.
bool parseVim9Line(vim9State& st, const char* line) {
  const char* cp = line;
  if (isWordLine(cp, "vim9script")) {
    st.vim9 = true;
    return true;
  }
  const bool exported = isWordLine(cp, "export");
  if (exported) cp = afterWord(cp, "export");
  if (isWordLine(cp, "def")) {
    parseDef(st, afterWord(cp, "def"), exported, {}, true);
  } else if (isWordLine(cp, "var") || isWordLine(cp, "const") || isWordLine(cp, "final")) {
    parseVar(st, afterWord(cp, std::string_view(cp, letterRun(cp))), exported, {});
  } else if (isWordLine(cp, "class")) {
    parseType(st, afterWord(cp, "class"), K_CLASS, exported, "endclass");
  } else if (isWordLine(cp, "abstract") && isWordLine(afterWord(cp, "abstract"), "class")) {
    parseType(st, afterWord(afterWord(cp, "abstract"), "class"), K_CLASS, exported, "endclass");
  } else if (isWordLine(cp, "interface")) {
    parseType(st, afterWord(cp, "interface"), K_INTERFACE, exported, "endinterface");
  } else if (isWordLine(cp, "enum")) {
    parseType(st, afterWord(cp, "enum"), K_ENUM, exported, "endenum");
  } else {
    return false;
  }
  return true;
}

// Tags one Vim script.
void findVimTags() {
  vim9State st;
  const char* line = readVimLine();
  while (line != nullptr) {
    const char* pending = nullptr;
    if (parseVim9Line(st, line)) {
      // a Vim9 definition, read whole
    } else if (isCommandLine(line)) {
      parseCommand(line, &pending);
    } else if (isMapLine(line)) {
      parseMap(line);
    } else if (abbreviates(std::string_view(line, letterRun(line)), 2, "function")) {
      parseFunction(line);
    } else if (abbreviates(std::string_view(line, letterRun(line)), 3, "augroup")) {
      parseAugroup(line);
    } else if (startsWith(line, "let")) {
      parseLet(line);
    }
    line = pending != nullptr ? pending : readVimLine();
  }
}

}  // namespace

std::unique_ptr<parserDefinition> VimParser() {
  auto def = parserNew("Vim");
  def->kinds = VimKinds;
  def->kindCount = sizeof(VimKinds) / sizeof(VimKinds[0]);
  def->extensions = VimExtensions;
  def->parser = findVimTags;
  return def;
}
