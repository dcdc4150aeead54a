// Vim script: autocommand groups, user-defined commands, functions, key
// mappings and variables assigned at script level. Each line is classified
// by the (possibly abbreviated) command it begins with; function bodies are
// passed over whole.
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
enum vimKind { K_AUGROUP, K_COMMAND, K_FUNCTION, K_MAP, K_VARIABLE };

// The kinds of Vim script tags.
kindOption VimKinds[] = {
    {true, 'a', "augroup", "autocommand groups"},
    {true, 'c', "command", "user-defined commands"},
    {true, 'f', "function", "function definitions"},
    {true, 'm', "map", "maps"},
    {true, 'v', "variable", "variable definitions"},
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

// Writes a tag at the current line; names that only their own script can
// see are marked as file-scoped.
void makeVimTag(const vString& name, vimKind kind, bool fileScope) {
  if (!VimKinds[kind].enabled || name.empty()) return;
  tagEntryInfo e;
  initTagEntry(&e, name.buffer());
  e.kind = static_cast<char>(VimKinds[kind].letter);
  e.kindName = VimKinds[kind].name;
  e.isFileScope = fileScope;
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

// Tags one Vim script.
void findVimTags() {
  const char* line = readVimLine();
  while (line != nullptr) {
    const char* pending = nullptr;
    if (isCommandLine(line)) {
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
