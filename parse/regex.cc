// The pattern-defined languages (Cobol, HTML, PHP, REXX, S-Lang, YACC), the
// patterns users add with --regex-<LANG> and the languages they define with
// --langdef: registration, kinds, and the pass that tags every line of a
// file with the patterns of its language.
#include "parse/regex.h"

#include <strings.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "main/options.h"
#include "output/entry.h"
#include "parse/match.h"
#include "parse/parsers.h"
#include "parse/read.h"
#include "util/general.h"

namespace {

// One tag pattern of a pattern-defined language.
struct tagRegex {
  const char* regex;  // POSIX extended line pattern
  const char* name;   // the tag name from the pattern's groups
  const char* kinds;  // "letter,name,description"
  const char* flags;  // null, or "i" to ignore case
};

// Registers every pattern of a table for language.
template <size_t N>
void installRegexTable(langType language, const tagRegex (&table)[N]) {
  for (const tagRegex& r : table) addTagRegex(language, r.regex, r.name, r.kinds, r.flags);
}

// The tag patterns of Cobol.
const tagRegex CobolRegex[] = {
    {"^[ \t]*[0-9]+[ \t]+([A-Z0-9][A-Z0-9-]*)[ \t]+"
     "(BLANK|OCCURS|IS|JUST|PIC|REDEFINES|RENAMES|SIGN|SYNC|USAGE|VALUE)",
     "\\1", "d,data,data items", "i"},
    {"^[ \t]*[FSR]D[ \t]+([A-Z0-9][A-Z0-9-]*)\\.", "\\1", "f,file,file descriptions (FD, SD, RD)", "i"},
    {"^[ \t]*[0-9]+[ \t]+([A-Z0-9][A-Z0-9-]*)\\.", "\\1", "g,group,group items", "i"},
    {"^[ \t]*([A-Z0-9][A-Z0-9-]*)\\.", "\\1", "p,paragraph,paragraphs", "i"},
    {"^[ \t]*PROGRAM-ID\\.[ \t]+([A-Z0-9][A-Z0-9-]*)\\.", "\\1", "P,program,program ids", "i"},
    {"^[ \t]*([A-Z0-9][A-Z0-9-]*)[ \t]+SECTION\\.", "\\1", "s,section,sections", "i"},
};

// The tag patterns of Html.
const tagRegex HtmlRegex[] = {
    {"<a([ \t]+[a-z]+=\"?[^>\"]*\"?)*[ \t]+name=\"?([^>\"]+)\"?([ \t]+[a-z]+=\"?[^>\"]*\"?)*[ \t]*>", "\\2",
     "a,anchor,named anchors", "i"},
    {"^[ \t]*function[ \t]*([A-Za-z0-9_]+)[ \t]*\\(", "\\1", "f,function,JavaScript functions", nullptr},
};

// The tag patterns of Php.
const tagRegex PhpRegex[] = {
    {"(^|[ \t])class[ \t]+([A-Za-z\x7f-\xff_][0-9A-Za-z\x7f-\xff_]*)", "\\2", "c,class,classes", nullptr},
    {"(^|[ \t])interface[ \t]+([A-Za-z\x7f-\xff_][0-9A-Za-z\x7f-\xff_]*)", "\\2", "i,interface,interfaces", nullptr},
    {"(^|[ \t])define[ \t]*\\([ \t]*['\"]?([A-Za-z\x7f-\xff_][0-9A-Za-z\x7f-\xff_]*)", "\\2",
     "d,define,constant definitions", nullptr},
    {"(^|[ \t])function[ \t]+&?[ \t]*([A-Za-z\x7f-\xff_][0-9A-Za-z\x7f-\xff_]*)", "\\2", "f,function,functions",
     nullptr},
    {"(^|[ \t])\\$([A-Za-z\x7f-\xff_][0-9A-Za-z\x7f-\xff_]*)[ \t]*=", "\\2", "v,variable,variables", nullptr},
    {"(^|[ \t])([A-Za-z0-9_]+)[ \t]*[=:][ \t]*function[ \t]*\\(", "\\2", "j,jsfunction,javascript functions",
     nullptr},
    {"(^|[ \t])([A-Za-z0-9_.]+)\\.([A-Za-z0-9_]+)[ \t]*=[ \t]*function[ \t]*\\(", "\\2.\\3",
     "j,jsfunction,javascript functions", nullptr},
    {"(^|[ \t])([A-Za-z0-9_.]+)\\.([A-Za-z0-9_]+)[ \t]*=[ \t]*function[ \t]*\\(", "\\3",
     "j,jsfunction,javascript functions", nullptr},
};

// The tag patterns of Rexx.
const tagRegex RexxRegex[] = {
    {"^([A-Za-z0-9@#$\\.!?_]+)[ \t]*:", "\\1", "s,subroutine,subroutines", nullptr},
};

// The tag patterns of Slang.
const tagRegex SlangRegex[] = {
    {"^.*define[ \t]+([A-Z_][A-Z0-9_]*)[^;]*$", "\\1", "f,function,functions", "i"},
    {"^[ \t]*implements[ \t]+\\([ \t]*\"([^\"]*)\"[ \t]*\\)[ \t]*;", "\\1", "n,namespace,namespaces", nullptr},
};

// The tag patterns of Yacc.
const tagRegex YaccRegex[] = {
    {"^([A-Za-z][A-Za-z_0-9]+)[ \t]*:", "\\1", "l,label,labels", nullptr},
};

// Each language's initialiser: registers its patterns.
void installCobolRegex(langType language) { installRegexTable(language, CobolRegex); }
void installHtmlRegex(langType language) { installRegexTable(language, HtmlRegex); }
void installPHPRegex(langType language) { installRegexTable(language, PhpRegex); }
void installRexxRegex(langType language) { installRegexTable(language, RexxRegex); }
void installSlangRegex(langType language) { installRegexTable(language, SlangRegex); }
void installYaccRegex(langType language) { installRegexTable(language, YaccRegex); }

// A pattern-defined definition: no parser kinds and no parser entry.
std::unique_ptr<parserDefinition> regexParser(const char* name, const char* const* extensions,
                                              parserInitialize initialize) {
  auto def = parserNew(name);
  def->extensions = extensions;
  def->initialize = initialize;
  def->regex = true;
  return def;
}

// A kind that patterns define; the kindOption points into its own texts.
struct regexKind {
  std::string name;
  std::string description;
  kindOption option{};
};

// One registered tag pattern.
struct tagPattern {
  std::unique_ptr<linePattern> pattern;  // compiled once, read-only afterwards
  std::string nameTemplate;              // \0 to \9 stand for the match and its groups
  const kindOption* kind = nullptr;      // the kind its tags get
};

// The patterns of one language and the kinds they define.
struct languagePatterns {
  std::vector<tagPattern> patterns;
  std::deque<regexKind> kinds;  // a deque, so that kinds never move
};

// Indexed by language. Changed at start-up and by options only; read-only
// while files are parsed.
std::vector<std::unique_ptr<languagePatterns>> Patterns;
// Counts registrations, so that a thread sees when its screens are stale.
unsigned long PatternGeneration = 0;

// One thread's screen over the patterns of one language.
struct screenCache {
  unsigned long generation = 0;
  std::unique_ptr<patternScreen> screen;
};
// Each thread keeps screens of its own: the matching cache of a shared
// screen would be locked on every line.
thread_local std::vector<screenCache> Screens;

// The patterns of language, or null when it has none.
languagePatterns* patternsOf(langType language) {
  if (language < 0 || static_cast<size_t>(language) >= Patterns.size()) return nullptr;
  return Patterns[static_cast<size_t>(language)].get();
}

// This thread's screen for language, built anew after a registration.
const patternScreen& screenFor(langType language, const languagePatterns& lp) {
  if (Screens.size() <= static_cast<size_t>(language)) Screens.resize(static_cast<size_t>(language) + 1);
  screenCache& cache = Screens[static_cast<size_t>(language)];
  if (!cache.screen || cache.generation != PatternGeneration) {
    std::vector<const linePattern*> list;
    list.reserve(lp.patterns.size());
    for (const tagPattern& p : lp.patterns) list.push_back(p.pattern.get());
    cache.screen = std::make_unique<patternScreen>(list);
    cache.generation = PatternGeneration;
  }
  return *cache.screen;
}

// A kind as a pattern asks for it.
struct kindSpec {
  char letter = 'r';
  std::string name = "regex";
  std::string description = "regular expression matches";
  bool hasDescription = true;
};

// Reads "letter", "letter,name" or "letter,name,description"; false with
// *problem set when the text is none of them.
bool parseKindSpec(std::string_view text, kindSpec* kind, std::string* problem) {
  if (text.empty()) {
    *problem = "the kind is empty";
    return false;
  }
  if (text.size() > 1 && text[1] != ',') {
    *problem = "the kind letter must be a single character followed by a comma";
    return false;
  }
  if (!isalpha(static_cast<unsigned char>(text[0]))) {
    *problem = "the kind letter must be a letter";
    return false;
  }
  kind->letter = text[0];
  if (text.size() == 1) return true;
  const std::string_view rest = text.substr(2);
  const size_t comma = rest.find(',');
  const std::string_view name = rest.substr(0, comma);
  if (name.empty()) {
    *problem = "the kind name is empty";
    return false;
  }
  for (char c : name)
    if (!isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-') {
      *problem = "the kind name may hold only letters, digits, '_' and '-'";
      return false;
    }
  kind->name = std::string(name);
  kind->hasDescription = comma != std::string_view::npos;
  kind->description = kind->hasDescription ? std::string(rest.substr(comma + 1)) : std::string();
  for (char c : kind->description)
    if (iscntrl(static_cast<unsigned char>(c))) {
      *problem = "the kind description holds a control character";
      return false;
    }
  return true;
}

// How a pattern is read, from its flag letters.
struct patternFlags {
  bool basic = false;
  bool ignoreCase = false;
};

// Reads flag letters; unknown letters go to reportUnknown.
template <typename Report>
patternFlags parseFlags(const char* flags, Report reportUnknown) {
  patternFlags result;
  for (const char* f = flags; f != nullptr && *f != '\0'; ++f) {
    switch (*f) {
      case 'b': result.basic = true; break;
      case 'e': result.basic = false; break;
      case 'i': result.ignoreCase = true; break;
      default: reportUnknown(*f); break;
    }
  }
  return result;
}

// The kind of language with letter among the pattern kinds, or null.
regexKind* findRegexKind(languagePatterns& lp, int letter) {
  for (regexKind& k : lp.kinds)
    if (k.option.letter == letter) return &k;
  return nullptr;
}

// Compiles and registers one pattern; false with *problem set when it
// cannot be used.
bool registerPattern(langType language, std::string_view regex, std::string_view name, const kindSpec& wanted,
                     patternFlags flags, std::string* problem) {
  const parserDefinition& lang = *LanguageTable[static_cast<size_t>(language)];
  for (unsigned int i = 0; i < lang.kindCount; ++i)
    if (lang.kinds[i].letter == wanted.letter) {
      *problem = std::string("the kind letter '") + wanted.letter + "' belongs to a kind of the " + lang.name +
                 " parser";
      return false;
    }
  auto pattern = std::make_unique<linePattern>(regex, flags.basic, flags.ignoreCase);
  if (!pattern->ok()) {
    *problem = "the pattern does not compile: " + pattern->problem();
    return false;
  }
  for (size_t i = 0; i + 1 < name.size(); ++i) {
    if (name[i] != '\\') continue;
    const char d = name[++i];
    if (d >= '0' && d <= '9' && static_cast<unsigned int>(d - '0') > pattern->groupCount()) {
      *problem = std::string("the name refers to group \\") + d + ", but the pattern has " +
                 std::to_string(pattern->groupCount()) + (pattern->groupCount() == 1 ? " group" : " groups");
      return false;
    }
  }
  if (Patterns.size() <= static_cast<size_t>(language)) Patterns.resize(static_cast<size_t>(language) + 1);
  auto& slot = Patterns[static_cast<size_t>(language)];
  if (!slot) slot = std::make_unique<languagePatterns>();
  regexKind* kind = findRegexKind(*slot, wanted.letter);
  if (kind == nullptr) {  // the first pattern of a letter names its kind
    kind = &slot->kinds.emplace_back();
    kind->name = wanted.name;
    kind->description = wanted.description;
    kind->option = {true, wanted.letter, kind->name.c_str(),
                    wanted.hasDescription ? kind->description.c_str() : nullptr};
  }
  slot->patterns.push_back({std::move(pattern), std::string(name), &kind->option});
  ++PatternGeneration;
  return true;
}

// Builds the tag name from a template and the groups of a match; a tab, a
// line end or a NUL ends the name, since none can be written in a tag line.
void expandName(const std::string& nameTemplate, const std::string_view* groups, std::string* name) {
  name->clear();
  for (size_t i = 0; i < nameTemplate.size(); ++i) {
    const char c = nameTemplate[i];
    const char next = i + 1 < nameTemplate.size() ? nameTemplate[i + 1] : '\0';
    if (c == '\\' && next >= '0' && next <= '9') {
      name->append(groups[next - '0']);
      ++i;
    } else if (c == '\\' && next == '\\') {  // "\\" is one backslash
      name->push_back(c);
      ++i;
    } else {
      name->push_back(c);
    }
  }
  const size_t cut = name->find_first_of(std::string_view("\t\n\r\0", 4));
  if (cut != std::string::npos) name->resize(cut);
}

// Splits the value of a --regex option at its separator (its first
// character; a backslash before the separator stands for it) into the
// fields it terminates and the text after the last one.
void splitRegexValue(const char* value, std::vector<std::string>* fields, std::string* rest) {
  const char separator = value[0];
  std::string field;
  for (const char* p = value + 1; *p != '\0'; ++p) {
    if (*p == '\\' && p[1] == separator) {
      field.push_back(separator);
      ++p;
    } else if (*p == separator) {
      fields->push_back(field);
      field.clear();
    } else {
      field.push_back(*p);
    }
  }
  *rest = field;
}

// Reads the value of one --regex option for language and registers its
// pattern; every fault is reported with the option's text and source.
void addRegexOption(const char* option, const char* parameter, langType language) {
  const auto report = [&](const std::string& problem) {
    error(WARNING, "ignoring \"--%s=%s\" (%s): %s", option, parameter, currentOptionSource(), problem.c_str());
  };
  if (parameter[0] == '\0') {
    report("no pattern given");
    return;
  }
  if (parameter[0] == '\\' || isalnum(static_cast<unsigned char>(parameter[0]))) {
    report("the first character, the separator, must not be a letter, a digit or a backslash");
    return;
  }
  std::vector<std::string> fields;
  std::string rest;
  splitRegexValue(parameter, &fields, &rest);
  if (fields.empty()) {
    report(std::string("no separator '") + parameter[0] + "' after the pattern");
    return;
  }
  if (fields.size() > 3) {
    report("too many fields: expected /pattern/name/[kind/][flags]");
    return;
  }
  const std::string& regex = fields[0];
  const std::string& name = fields.size() == 1 ? rest : fields[1];
  const std::string& flags = fields.size() == 1 ? std::string() : rest;
  if (regex.empty()) {
    report("the pattern is empty");
    return;
  }
  if (name.empty()) {
    report("the name is empty");
    return;
  }
  kindSpec kind;
  std::string problem;
  if (fields.size() == 3 && !parseKindSpec(fields[2], &kind, &problem)) {
    report("bad kind \"" + fields[2] + "\": " + problem);
    return;
  }
  const patternFlags parsed = parseFlags(flags.c_str(), [&](char f) {
    error(WARNING, "unknown flag '%c' in \"--%s=%s\" (%s) ignored", f, option, parameter, currentOptionSource());
  });
  if (!registerPattern(language, regex, name, kind, parsed, &problem)) report(problem);
}

// The lines of a file, counted as the reader counts them: a line begins
// at the start and after each line feed that is not the last byte.
unsigned long countLines(const char* data, size_t size) {
  if (size == 0) return 0;
  return static_cast<unsigned long>(std::count(data, data + size, '\n')) + (data[size - 1] != '\n' ? 1 : 0);
}

}  // namespace

void addTagRegex(langType language, const char* regex, const char* name, const char* kinds, const char* flags) {
  kindSpec kind;
  std::string problem;
  const char* const languageName = getLanguageName(language);
  const patternFlags parsed = parseFlags(flags, [&](char f) {
    error(WARNING, "unknown flag '%c' of a %s pattern ignored", f, languageName);
  });
  if ((kinds != nullptr && !parseKindSpec(kinds, &kind, &problem)) ||
      !registerPattern(language, regex, name, kind, parsed, &problem))
    error(WARNING, "ignoring %s pattern \"%s\": %s", languageName, regex, problem.c_str());
}

bool processRegexOption(const char* option, const char* parameter) {
  const char* const dash = strchr(option, '-');
  if (dash == nullptr) return false;
  const std::string head(option, dash);
  if (std::string_view("regex").substr(0, head.size()) != head) return false;
  const langType language = getNamedLanguage(dash + 1);
  if (language == LANG_NONE)
    error(WARNING, "Unknown language \"%s\" in \"%s\" option", dash + 1, option);
  else
    addRegexOption(option, parameter, language);
  return true;
}

void processLanguageDefineOption(const char* option, const char* parameter) {
  if (parameter[0] == '\0') error(FATAL, "no language name given to \"--%s\" option", option);
  for (const char* p = parameter; *p != '\0'; ++p)
    if (!isalnum(static_cast<unsigned char>(*p)) && strchr("+#_", *p) == nullptr)
      error(FATAL, "cannot define language \"%s\": a name may hold only letters, digits, '+', '#' and '_'",
            parameter);
  if (strcasecmp(parameter, "all") == 0 || strcasecmp(parameter, "auto") == 0)
    error(FATAL, "cannot define language \"%s\": --languages and --language-force read the name as a keyword",
          parameter);
  if (getNamedLanguage(parameter) != LANG_NONE)
    error(FATAL, "cannot define language \"%s\": a language of that name exists", parameter);
  auto def = parserNew(parameter);
  def->regex = true;
  def->id = languageCount();
  def->enabled = true;
  def->currentExtensions = std::make_unique<stringList>();
  def->currentPatterns = std::make_unique<stringList>();
  verbose("    Defining language %s\n", parameter);
  LanguageTable.push_back(std::move(def));
}

void disableRegexKinds(langType language) {
  if (languagePatterns* lp = patternsOf(language))
    for (regexKind& k : lp->kinds) k.option.enabled = false;
}

bool enableRegexKind(langType language, int kind, bool mode) {
  languagePatterns* lp = patternsOf(language);
  regexKind* k = lp != nullptr ? findRegexKind(*lp, kind) : nullptr;
  if (k == nullptr) return false;
  k->option.enabled = mode;
  return true;
}

void printRegexKinds(langType language, bool indent) {
  const languagePatterns* lp = patternsOf(language);
  if (lp == nullptr) return;
  for (const regexKind& k : lp->kinds)
    printf("%s%c  %s%s\n", indent ? "    " : "", k.option.letter,
           k.option.description != nullptr ? k.option.description : k.option.name,
           k.option.enabled ? "" : " [off]");
}

void findRegexTags(langType language) {
  if (!File->isOpen) return;
  const parserDefinition& lang = *LanguageTable[static_cast<size_t>(language)];
  const bool parsed = lang.parser != nullptr || lang.parser2 != nullptr;
  const languagePatterns* lp = patternsOf(language);
  bool anyKindOn = false;
  if (lp != nullptr)
    for (const regexKind& k : lp->kinds) anyKindOn = anyKindOn || k.option.enabled;
  if (!anyKindOn) {  // no pattern, or every pattern kind switched off
    if (!parsed) File->lineNumber = countLines(File->data, File->size);
    return;
  }
  const patternScreen& screen = screenFor(language, *lp);
  std::vector<int> hits;
  std::string_view groups[MaxPatternGroups];
  std::string name;
  const char* const data = File->data;
  const char* const end = data + File->size;
  // The walk runs before the language's parser, on the physical lines and
  // under the file's own name (a parser may follow line directives), and
  // leaves the reader's line count as it found it for the parser.
  const unsigned long savedLineNumber = File->lineNumber;
  const unsigned long savedSourceLineNumber = File->source.lineNumber;
  const long savedFilePosition = File->filePosition;
  unsigned long lineNumber = 0;
  for (const char* p = data; p < end;) {
    const char* const nl = static_cast<const char*>(memchr(p, '\n', static_cast<size_t>(end - p)));
    size_t length = static_cast<size_t>((nl != nullptr ? nl : end) - p);
    if (nl != nullptr && length > 0 && p[length - 1] == '\r') --length;
    const std::string_view line(p, length);
    ++lineNumber;
    screen.candidates(line, &hits);
    for (int i : hits) {
      const tagPattern& tp = lp->patterns[static_cast<size_t>(i)];
      if (!tp.kind->enabled || !tp.pattern->match(line, groups, MaxPatternGroups)) continue;
      // Tags are placed on this line like any parser's.
      File->lineNumber = lineNumber;
      File->source.lineNumber = lineNumber;
      File->filePosition = p - data;
      expandName(tp.nameTemplate, groups, &name);
      tagEntryInfo e;
      initTagEntry(&e, name.c_str());
      e.kindName = tp.kind->name;
      e.kind = static_cast<char>(tp.kind->letter);
      makeTagEntry(&e);
    }
    p = nl != nullptr ? nl + 1 : end;
  }
  if (!parsed) {
    File->lineNumber = lineNumber;  // no parser reads the file: the walk counted its lines
  } else {
    File->lineNumber = savedLineNumber;
    File->source.lineNumber = savedSourceLineNumber;
    File->filePosition = savedFilePosition;
  }
}

void checkRegex() {}

void freeRegexResources() {
  Patterns.clear();
  Screens.clear();
  ++PatternGeneration;  // other threads' screens are stale now
}

std::unique_ptr<parserDefinition> CobolParser() {
  static const char* const extensions[] = {"cbl", "cob", "CBL", "COB", nullptr};
  return regexParser("Cobol", extensions, installCobolRegex);
}

std::unique_ptr<parserDefinition> HtmlParser() {
  static const char* const extensions[] = {"htm", "html", nullptr};
  return regexParser("HTML", extensions, installHtmlRegex);
}

std::unique_ptr<parserDefinition> PhpParser() {
  static const char* const extensions[] = {"php", "php3", "phtml", nullptr};
  return regexParser("PHP", extensions, installPHPRegex);
}

std::unique_ptr<parserDefinition> RexxParser() {
  static const char* const extensions[] = {"cmd", "rexx", "rx", nullptr};
  return regexParser("REXX", extensions, installRexxRegex);
}

std::unique_ptr<parserDefinition> SlangParser() {
  static const char* const extensions[] = {"sl", nullptr};
  return regexParser("SLang", extensions, installSlangRegex);
}

std::unique_ptr<parserDefinition> YaccParser() {
  static const char* const extensions[] = {"y", nullptr};
  return regexParser("YACC", extensions, installYaccRegex);
}
