// The pattern-defined languages (Cobol, HTML, PHP, REXX, S-Lang, YACC) and
// the inert entry points of the pattern facility. Their definitions are
// built with the others but never installed, since there is no matcher.
#include "parse/regex.h"

#include <cstring>
#include <string>
#include <string_view>

#include "parse/parsers.h"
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

// A pattern-defined definition: no kinds, no parser, never installed.
std::unique_ptr<parserDefinition> regexParser(const char* name, const char* const* extensions,
                                              parserInitialize initialize) {
  auto def = parserNew(name);
  def->extensions = extensions;
  def->initialize = initialize;
  def->regex = true;
  return def;
}

}  // namespace

void addTagRegex(langType, const char*, const char*, const char*, const char*) {}
void addCallbackRegex(langType, const char*, const char*, regexCallback) {}
void addLanguageRegex(langType, const char*) {}

bool processRegexOption(const char* option, const char* /*parameter*/) {
  const char* const dash = strchr(option, '-');
  if (dash == nullptr) return false;
  const std::string head(option, dash);
  if (std::string_view("regex").substr(0, head.size()) != head) return false;
  error(WARNING, "regex support not available; required for --%s option", option);
  return true;
}

void disableRegexKinds(langType) {}
bool enableRegexKind(langType, int, bool) { return false; }
void printRegexKinds(langType, bool) {}
void checkRegex() {}
void freeRegexResources() {}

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
