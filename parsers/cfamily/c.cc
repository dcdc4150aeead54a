// The C-family parser: C, C++, C#, D, Java and Vera. Tokens are formed from
// the cleaned stream of the preprocessor-aware reader; a statement record per
// block of braces accumulates what the current statement declares, and after
// every token the tag rules decide whether a name has just been defined.
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "main/options.h"
#include "output/entry.h"
#include "parse/parse.h"
#include "parse/read.h"
#include "parsers/cfamily/cpreprocess.h"
#include "util/keyword.h"
#include "util/vstring.h"

namespace {

// ---------------------------------------------------------------------------
// Languages, kinds and keywords

// The six languages, set when the registry initialises them.
langType Lang_c = LANG_NONE;
langType Lang_cpp = LANG_NONE;
langType Lang_csharp = LANG_NONE;
langType Lang_d = LANG_NONE;
langType Lang_java = LANG_NONE;
langType Lang_vera = LANG_NONE;

// The language of the file being parsed, fixed for the whole pass.
thread_local langType CurrentLanguage = LANG_NONE;

// True when the file being parsed is of the given language.
inline bool isLanguage(langType language) { return CurrentLanguage == language; }

// Kinds of C, C++ and D (one shared table).
enum cKind {
  CK_UNDEFINED = -1,
  CK_CLASS, CK_DEFINE, CK_ENUMERATOR, CK_FUNCTION, CK_ENUMERATION, CK_LOCAL,
  CK_MEMBER, CK_MODULE, CK_NAMESPACE, CK_PROTOTYPE, CK_STRUCT, CK_TYPEDEF,
  CK_TEMPLATE, CK_UNION, CK_VARIABLE, CK_EXTERN_VARIABLE, CK_MIXIN, CK_VERSION
};

kindOption CKinds[] = {
    {true, 'c', "class", "classes"},
    {true, 'd', "macro", "macro definitions"},
    {true, 'e', "enumerator", "enumerators (values inside an enumeration)"},
    {true, 'f', "function", "function definitions"},
    {true, 'g', "enum", "enumeration names"},
    {false, 'l', "local", "local variables"},
    {true, 'm', "member", "class, struct, and union members"},
    {true, 'M', "module", "module"},
    {true, 'n', "namespace", "namespaces"},
    {false, 'p', "prototype", "function prototypes"},
    {true, 's', "struct", "structure names"},
    {true, 't', "typedef", "typedefs"},
    {true, 'T', "template", "templates"},
    {true, 'u', "union", "union names"},
    {true, 'v', "variable", "variable definitions"},
    {false, 'x', "externvar", "external and forward variable declarations"},
    {true, 'X', "mixin", "mixin"},
    {true, 'V', "version", "conditional compilation"},
};

// Kinds of C#.
enum csharpKind {
  CSK_UNDEFINED = -1,
  CSK_CLASS, CSK_DEFINE, CSK_ENUMERATOR, CSK_EVENT, CSK_FIELD, CSK_ENUMERATION,
  CSK_INTERFACE, CSK_LOCAL, CSK_METHOD, CSK_NAMESPACE, CSK_PROPERTY, CSK_STRUCT,
  CSK_TYPEDEF
};

kindOption CsharpKinds[] = {
    {true, 'c', "class", "classes"},
    {true, 'd', "macro", "macro definitions"},
    {true, 'e', "enumerator", "enumerators (values inside an enumeration)"},
    {true, 'E', "event", "events"},
    {true, 'f', "field", "fields"},
    {true, 'g', "enum", "enumeration names"},
    {true, 'i', "interface", "interfaces"},
    {false, 'l', "local", "local variables"},
    {true, 'm', "method", "methods"},
    {true, 'n', "namespace", "namespaces"},
    {true, 'p', "property", "properties"},
    {true, 's', "struct", "structure names"},
    {true, 't', "typedef", "typedefs"},
};

// Kinds of Java.
enum javaKind {
  JK_UNDEFINED = -1,
  JK_CLASS, JK_ENUM_CONSTANT, JK_FIELD, JK_ENUM, JK_INTERFACE, JK_LOCAL,
  JK_METHOD, JK_PACKAGE
};

kindOption JavaKinds[] = {
    {true, 'c', "class", "classes"},
    {true, 'e', "enum constant", "enum constants"},
    {true, 'f', "field", "fields"},
    {true, 'g', "enum", "enum types"},
    {true, 'i', "interface", "interfaces"},
    {false, 'l', "local", "local variables"},
    {true, 'm', "method", "methods"},
    {true, 'p', "package", "packages"},
};

// Kinds of Vera.
enum veraKind {
  VK_UNDEFINED = -1,
  VK_CLASS, VK_DEFINE, VK_ENUMERATOR, VK_FUNCTION, VK_ENUMERATION, VK_LOCAL,
  VK_MEMBER, VK_PROGRAM, VK_PROTOTYPE, VK_TASK, VK_TYPEDEF, VK_VARIABLE,
  VK_EXTERN_VARIABLE
};

kindOption VeraKinds[] = {
    {true, 'c', "class", "classes"},
    {true, 'd', "macro", "macro definitions"},
    {true, 'e', "enumerator", "enumerators (values inside an enumeration)"},
    {true, 'f', "function", "function definitions"},
    {true, 'g', "enum", "enumeration names"},
    {false, 'l', "local", "local variables"},
    {true, 'm', "member", "class, struct, and union members"},
    {true, 'p', "program", "programs"},
    {false, 'P', "prototype", "function prototypes"},
    {true, 't', "task", "tasks"},
    {true, 'T', "typedef", "typedefs"},
    {true, 'v', "variable", "variable definitions"},
    {false, 'x', "externvar", "external variable declarations"},
};

// What the parser decided a name is, before it becomes a kind.
enum tagType {
  TAG_UNDEFINED, TAG_CLASS, TAG_ENUM, TAG_ENUMERATOR, TAG_EVENT, TAG_FIELD,
  TAG_FUNCTION, TAG_UNUSED_7, TAG_INTERFACE, TAG_LOCAL, TAG_MEMBER, TAG_METHOD,
  TAG_MIXIN, TAG_NAMESPACE, TAG_PACKAGE, TAG_PROGRAM, TAG_PROPERTY,
  TAG_PROTOTYPE, TAG_STRUCT, TAG_TASK, TAG_TYPEDEF, TAG_TEMPLATE, TAG_UNION,
  TAG_VARIABLE, TAG_EXTERN_VAR, TAG_VERSION, TAG_COUNT
};

// Tag type to kind row, one column per kind table.
const int CTagKinds[TAG_COUNT] = {
    CK_UNDEFINED, CK_CLASS, CK_ENUMERATION, CK_ENUMERATOR, CK_UNDEFINED,
    CK_UNDEFINED, CK_FUNCTION, CK_UNDEFINED, CK_UNDEFINED, CK_LOCAL, CK_MEMBER,
    CK_UNDEFINED, CK_MIXIN, CK_NAMESPACE, CK_MODULE, CK_UNDEFINED, CK_UNDEFINED,
    CK_PROTOTYPE, CK_STRUCT, CK_UNDEFINED, CK_TYPEDEF, CK_TEMPLATE, CK_UNION,
    CK_VARIABLE, CK_EXTERN_VARIABLE, CK_VERSION};
const int CsharpTagKinds[TAG_COUNT] = {
    CSK_UNDEFINED, CSK_CLASS, CSK_ENUMERATION, CSK_ENUMERATOR, CSK_EVENT,
    CSK_FIELD, CSK_UNDEFINED, CSK_UNDEFINED, CSK_INTERFACE, CSK_LOCAL,
    CSK_UNDEFINED, CSK_METHOD, CSK_UNDEFINED, CSK_NAMESPACE, CSK_UNDEFINED,
    CSK_UNDEFINED, CSK_PROPERTY, CSK_UNDEFINED, CSK_STRUCT, CSK_UNDEFINED,
    CSK_TYPEDEF, CSK_UNDEFINED, CSK_UNDEFINED, CSK_UNDEFINED, CSK_UNDEFINED,
    CSK_UNDEFINED};
const int JavaTagKinds[TAG_COUNT] = {
    JK_UNDEFINED, JK_CLASS, JK_ENUM, JK_ENUM_CONSTANT, JK_UNDEFINED, JK_FIELD,
    JK_UNDEFINED, JK_UNDEFINED, JK_INTERFACE, JK_LOCAL, JK_UNDEFINED, JK_METHOD,
    JK_UNDEFINED, JK_UNDEFINED, JK_PACKAGE, JK_UNDEFINED, JK_UNDEFINED,
    JK_UNDEFINED, JK_UNDEFINED, JK_UNDEFINED, JK_UNDEFINED, JK_UNDEFINED,
    JK_UNDEFINED, JK_UNDEFINED, JK_UNDEFINED, JK_UNDEFINED};
const int VeraTagKinds[TAG_COUNT] = {
    VK_UNDEFINED, VK_CLASS, VK_ENUMERATION, VK_ENUMERATOR, VK_UNDEFINED,
    VK_UNDEFINED, VK_FUNCTION, VK_UNDEFINED, VK_UNDEFINED, VK_LOCAL, VK_MEMBER,
    VK_UNDEFINED, VK_UNDEFINED, VK_UNDEFINED, VK_UNDEFINED, VK_PROGRAM,
    VK_UNDEFINED, VK_PROTOTYPE, VK_UNDEFINED, VK_TASK, VK_TYPEDEF, VK_UNDEFINED,
    VK_UNDEFINED, VK_VARIABLE, VK_EXTERN_VARIABLE, VK_UNDEFINED};

// The kind table of the current language and its tag-type column.
inline const kindOption* currentKinds() {
  if (isLanguage(Lang_csharp)) return CsharpKinds;
  if (isLanguage(Lang_java)) return JavaKinds;
  if (isLanguage(Lang_vera)) return VeraKinds;
  return CKinds;
}
// The kind row of a tag type in the current language, or -1.
inline int kindIndex(tagType type) {
  if (isLanguage(Lang_csharp)) return CsharpTagKinds[type];
  if (isLanguage(Lang_java)) return JavaTagKinds[type];
  if (isLanguage(Lang_vera)) return VeraTagKinds[type];
  // D shares the C table, which has no row of its own for interfaces.
  if (isLanguage(Lang_d) && type == TAG_INTERFACE) return CK_CLASS;
  return CTagKinds[type];
}

// The kind name of a tag type in the current language, or null.
const char* tagName(tagType type) {
  const int k = kindIndex(type);
  return k < 0 ? nullptr : currentKinds()[k].name;
}
// The kind letter of a tag type in the current language, or NUL.
char tagLetter(tagType type) {
  const int k = kindIndex(type);
  return k < 0 ? '\0' : static_cast<char>(currentKinds()[k].letter);
}
// Whether a tag of this type (and file scope) is to be written.
bool includeTag(tagType type, bool isFileScope) {
  if (isFileScope && !Option.include.fileScope) return false;
  const int k = kindIndex(type);
  return k >= 0 && currentKinds()[k].enabled;
}

// Identifiers of the keywords of all six languages.
enum eKeywordId {
  KEYWORD_ATTRIBUTE, KEYWORD_ABSTRACT, KEYWORD_ALIAS, KEYWORD_ALIGN,
  KEYWORD_ASM, KEYWORD_ASSERT, KEYWORD_AUTO, KEYWORD_BAD_STATE,
  KEYWORD_BAD_TRANS, KEYWORD_BIND, KEYWORD_BIND_VAR, KEYWORD_BIT, KEYWORD_BODY,
  KEYWORD_BOOL, KEYWORD_BOOLEAN, KEYWORD_BREAK, KEYWORD_BYTE, KEYWORD_CASE,
  KEYWORD_CAST, KEYWORD_CATCH, KEYWORD_CDOUBLE, KEYWORD_CENT, KEYWORD_CFLOAT,
  KEYWORD_CHAR, KEYWORD_CLASS, KEYWORD_CONST, KEYWORD_CONSTRAINT,
  KEYWORD_CONTINUE, KEYWORD_COVERAGE_BLOCK, KEYWORD_COVERAGE_DEF,
  KEYWORD_CREAL, KEYWORD_DCHAR, KEYWORD_DEBUG, KEYWORD_DEFAULT,
  KEYWORD_DELEGATE, KEYWORD_DELETE, KEYWORD_DEPRECATED, KEYWORD_DO,
  KEYWORD_DOUBLE, KEYWORD_ELSE, KEYWORD_ENUM, KEYWORD_EVENT, KEYWORD_EXPLICIT,
  KEYWORD_EXPORT, KEYWORD_EXTENDS, KEYWORD_EXTERN, KEYWORD_FALSE,
  KEYWORD_FINAL, KEYWORD_FINALLY, KEYWORD_FLOAT, KEYWORD_FOR, KEYWORD_FOREACH,
  KEYWORD_FOREACH_REVERSE, KEYWORD_FRIEND, KEYWORD_FUNCTION, KEYWORD_GOTO,
  KEYWORD_IDOUBLE, KEYWORD_IF, KEYWORD_IFLOAT, KEYWORD_IMPLEMENTS,
  KEYWORD_IMPORT, KEYWORD_IN, KEYWORD_INLINE, KEYWORD_INOUT, KEYWORD_INPUT,
  KEYWORD_INT, KEYWORD_INTEGER, KEYWORD_INTERFACE, KEYWORD_INTERNAL,
  KEYWORD_INVARIANT, KEYWORD_IREAL, KEYWORD_IS, KEYWORD_LAZY, KEYWORD_LOCAL,
  KEYWORD_LONG, KEYWORD_M_BAD_STATE, KEYWORD_M_BAD_TRANS, KEYWORD_M_STATE,
  KEYWORD_M_TRANS, KEYWORD_MIXIN, KEYWORD_MODULE, KEYWORD_MUTABLE,
  KEYWORD_NAMESPACE, KEYWORD_NATIVE, KEYWORD_NEW, KEYWORD_NEWCOV, KEYWORD_NULL,
  KEYWORD_OPERATOR, KEYWORD_OUT, KEYWORD_OUTPUT, KEYWORD_OVERLOAD,
  KEYWORD_OVERRIDE, KEYWORD_PACKAGE, KEYWORD_PACKED, KEYWORD_PORT,
  KEYWORD_PRAGMA, KEYWORD_PRIVATE, KEYWORD_PROGRAM, KEYWORD_PROTECTED,
  KEYWORD_PUBLIC, KEYWORD_REAL, KEYWORD_REGISTER, KEYWORD_RETURN,
  KEYWORD_SCOPE, KEYWORD_SHADOW, KEYWORD_SHORT, KEYWORD_SIGNED, KEYWORD_STATE,
  KEYWORD_STATIC, KEYWORD_STRING, KEYWORD_STRUCT, KEYWORD_SUPER,
  KEYWORD_SWITCH, KEYWORD_SYNCHRONIZED, KEYWORD_TASK, KEYWORD_TEMPLATE,
  KEYWORD_THIS, KEYWORD_THROW, KEYWORD_THROWS, KEYWORD_TRANS,
  KEYWORD_TRANSIENT, KEYWORD_TRANSITION, KEYWORD_TRUE, KEYWORD_TRY,
  KEYWORD_TYPEDEF, KEYWORD_TYPEID, KEYWORD_TYPENAME, KEYWORD_TYPEOF,
  KEYWORD_UBYTE, KEYWORD_UCENT, KEYWORD_UINT, KEYWORD_ULONG, KEYWORD_UNION,
  KEYWORD_UNITTEST, KEYWORD_UNSIGNED, KEYWORD_USHORT, KEYWORD_USING,
  KEYWORD_VERSION, KEYWORD_VIRTUAL, KEYWORD_VOID, KEYWORD_VOLATILE,
  KEYWORD_WCHAR, KEYWORD_WCHAR_T, KEYWORD_WHILE, KEYWORD_WITH,
};

// One row of the keyword table: the languages in which the word is a keyword,
// in the columns C, C++, C#, D, Java, Vera.
struct keywordDesc {
  const char* name;
  eKeywordId id;
  short isValid[6];
};

constexpr keywordDesc KeywordTable[] = {
    {"__attribute__", KEYWORD_ATTRIBUTE, {1, 1, 1, 1, 0, 0}},
    {"abstract", KEYWORD_ABSTRACT, {0, 0, 1, 1, 1, 0}},
    {"alias", KEYWORD_ALIAS, {0, 0, 0, 1, 0, 0}},
    {"align", KEYWORD_ALIGN, {0, 0, 0, 1, 0, 0}},
    {"asm", KEYWORD_ASM, {0, 0, 0, 1, 0, 0}},
    {"assert", KEYWORD_ASSERT, {0, 0, 0, 1, 0, 0}},
    {"auto", KEYWORD_AUTO, {0, 0, 0, 1, 0, 0}},
    {"bad_state", KEYWORD_BAD_STATE, {0, 0, 0, 0, 0, 1}},
    {"bad_trans", KEYWORD_BAD_TRANS, {0, 0, 0, 0, 0, 1}},
    {"bind", KEYWORD_BIND, {0, 0, 0, 0, 0, 1}},
    {"bind_var", KEYWORD_BIND_VAR, {0, 0, 0, 0, 0, 1}},
    {"bit", KEYWORD_BIT, {0, 0, 0, 0, 0, 1}},
    {"body", KEYWORD_BODY, {0, 0, 0, 1, 0, 0}},
    {"bool", KEYWORD_BOOL, {0, 0, 0, 1, 0, 0}},
    {"boolean", KEYWORD_BOOLEAN, {0, 0, 0, 0, 1, 0}},
    {"break", KEYWORD_BREAK, {0, 0, 0, 1, 0, 0}},
    {"byte", KEYWORD_BYTE, {0, 0, 0, 1, 1, 0}},
    {"case", KEYWORD_CASE, {1, 1, 1, 1, 1, 0}},
    {"cast", KEYWORD_CAST, {0, 0, 0, 1, 0, 0}},
    {"catch", KEYWORD_CATCH, {0, 1, 1, 1, 0, 0}},
    {"cdouble", KEYWORD_CDOUBLE, {0, 0, 0, 1, 0, 0}},
    {"cent", KEYWORD_CENT, {0, 0, 0, 1, 0, 0}},
    {"cfloat", KEYWORD_CFLOAT, {0, 0, 0, 1, 0, 0}},
    {"char", KEYWORD_CHAR, {1, 1, 1, 1, 1, 0}},
    {"class", KEYWORD_CLASS, {0, 1, 1, 1, 1, 1}},
    {"const", KEYWORD_CONST, {1, 1, 1, 1, 1, 0}},
    {"constraint", KEYWORD_CONSTRAINT, {0, 0, 0, 0, 0, 1}},
    {"continue", KEYWORD_CONTINUE, {0, 0, 0, 1, 0, 0}},
    {"coverage_block", KEYWORD_COVERAGE_BLOCK, {0, 0, 0, 0, 0, 1}},
    {"coverage_def", KEYWORD_COVERAGE_DEF, {0, 0, 0, 0, 0, 1}},
    {"creal", KEYWORD_CREAL, {0, 0, 0, 1, 0, 0}},
    {"dchar", KEYWORD_DCHAR, {0, 0, 0, 1, 0, 0}},
    {"debug", KEYWORD_DEBUG, {0, 0, 0, 1, 0, 0}},
    {"default", KEYWORD_DEFAULT, {1, 1, 1, 1, 1, 0}},
    {"delegate", KEYWORD_DELEGATE, {0, 0, 1, 1, 0, 0}},
    {"delete", KEYWORD_DELETE, {0, 0, 0, 1, 0, 0}},
    {"deprecated", KEYWORD_DEPRECATED, {0, 0, 0, 1, 0, 0}},
    {"do", KEYWORD_DO, {1, 1, 1, 1, 1, 0}},
    {"double", KEYWORD_DOUBLE, {1, 1, 1, 1, 1, 0}},
    {"else", KEYWORD_ELSE, {1, 1, 0, 1, 1, 0}},
    {"enum", KEYWORD_ENUM, {1, 1, 1, 1, 1, 1}},
    {"event", KEYWORD_EVENT, {0, 0, 1, 0, 0, 1}},
    {"explicit", KEYWORD_EXPLICIT, {0, 1, 1, 1, 0, 0}},
    {"export", KEYWORD_EXPORT, {0, 0, 0, 1, 0, 0}},
    {"extends", KEYWORD_EXTENDS, {0, 0, 0, 0, 1, 1}},
    {"extern", KEYWORD_EXTERN, {1, 1, 1, 1, 0, 1}},
    {"false", KEYWORD_FALSE, {0, 0, 0, 1, 0, 0}},
    {"final", KEYWORD_FINAL, {0, 0, 0, 1, 1, 0}},
    {"finally", KEYWORD_FINALLY, {0, 0, 0, 1, 0, 0}},
    {"float", KEYWORD_FLOAT, {1, 1, 1, 1, 1, 0}},
    {"for", KEYWORD_FOR, {1, 1, 1, 1, 1, 0}},
    {"foreach", KEYWORD_FOREACH, {0, 0, 0, 1, 0, 0}},
    {"foreach_reverse", KEYWORD_FOREACH_REVERSE, {0, 0, 0, 1, 0, 0}},
    {"friend", KEYWORD_FRIEND, {0, 1, 0, 1, 0, 0}},
    {"function", KEYWORD_FUNCTION, {0, 0, 0, 1, 0, 1}},
    {"goto", KEYWORD_GOTO, {1, 1, 1, 1, 1, 0}},
    {"idouble", KEYWORD_IDOUBLE, {0, 0, 0, 1, 0, 0}},
    {"if", KEYWORD_IF, {1, 1, 1, 1, 1, 0}},
    {"ifloat", KEYWORD_IFLOAT, {0, 0, 0, 1, 0, 0}},
    {"implements", KEYWORD_IMPLEMENTS, {0, 0, 0, 0, 1, 0}},
    {"import", KEYWORD_IMPORT, {0, 0, 0, 1, 1, 0}},
    {"in", KEYWORD_IN, {0, 0, 0, 1, 0, 0}},
    {"inline", KEYWORD_INLINE, {0, 1, 0, 1, 0, 0}},
    {"inout", KEYWORD_INOUT, {0, 0, 0, 1, 0, 1}},
    {"input", KEYWORD_INPUT, {0, 0, 0, 0, 0, 1}},
    {"int", KEYWORD_INT, {1, 1, 1, 1, 1, 0}},
    {"integer", KEYWORD_INTEGER, {0, 0, 0, 0, 0, 1}},
    {"interface", KEYWORD_INTERFACE, {0, 0, 1, 1, 1, 1}},
    {"internal", KEYWORD_INTERNAL, {0, 0, 1, 0, 0, 0}},
    {"invariant", KEYWORD_INVARIANT, {0, 0, 0, 1, 0, 0}},
    {"ireal", KEYWORD_IREAL, {0, 0, 0, 1, 0, 0}},
    {"is", KEYWORD_IS, {0, 0, 0, 1, 0, 0}},
    {"lazy", KEYWORD_LAZY, {0, 0, 0, 1, 0, 0}},
    {"local", KEYWORD_LOCAL, {0, 0, 0, 0, 0, 1}},
    {"long", KEYWORD_LONG, {1, 1, 1, 1, 1, 0}},
    {"m_bad_state", KEYWORD_M_BAD_STATE, {0, 0, 0, 0, 0, 1}},
    {"m_bad_trans", KEYWORD_M_BAD_TRANS, {0, 0, 0, 0, 0, 1}},
    {"m_state", KEYWORD_M_STATE, {0, 0, 0, 0, 0, 1}},
    {"m_trans", KEYWORD_M_TRANS, {0, 0, 0, 0, 0, 1}},
    {"mixin", KEYWORD_MIXIN, {0, 0, 0, 1, 0, 0}},
    {"module", KEYWORD_MODULE, {0, 0, 0, 1, 0, 0}},
    {"mutable", KEYWORD_MUTABLE, {0, 1, 0, 1, 0, 0}},
    {"namespace", KEYWORD_NAMESPACE, {0, 1, 1, 1, 0, 0}},
    {"native", KEYWORD_NATIVE, {0, 0, 0, 0, 1, 0}},
    {"new", KEYWORD_NEW, {0, 1, 1, 1, 1, 0}},
    {"newcov", KEYWORD_NEWCOV, {0, 0, 0, 0, 0, 1}},
    {"null", KEYWORD_NULL, {0, 0, 0, 1, 0, 0}},
    {"operator", KEYWORD_OPERATOR, {0, 1, 1, 1, 0, 0}},
    {"out", KEYWORD_OUT, {0, 0, 0, 1, 0, 0}},
    {"output", KEYWORD_OUTPUT, {0, 0, 0, 0, 0, 1}},
    {"overload", KEYWORD_OVERLOAD, {0, 1, 0, 1, 0, 0}},
    {"override", KEYWORD_OVERRIDE, {0, 0, 1, 1, 0, 0}},
    {"package", KEYWORD_PACKAGE, {0, 0, 0, 1, 1, 0}},
    {"packed", KEYWORD_PACKED, {0, 0, 0, 0, 0, 1}},
    {"port", KEYWORD_PORT, {0, 0, 0, 0, 0, 1}},
    {"pragma", KEYWORD_PRAGMA, {0, 0, 0, 1, 0, 0}},
    {"private", KEYWORD_PRIVATE, {0, 1, 1, 1, 1, 0}},
    {"program", KEYWORD_PROGRAM, {0, 0, 0, 0, 0, 1}},
    {"protected", KEYWORD_PROTECTED, {0, 1, 1, 1, 1, 1}},
    {"public", KEYWORD_PUBLIC, {0, 1, 1, 1, 1, 1}},
    {"real", KEYWORD_REAL, {0, 0, 0, 1, 0, 0}},
    {"register", KEYWORD_REGISTER, {1, 1, 0, 1, 0, 0}},
    {"return", KEYWORD_RETURN, {1, 1, 1, 1, 1, 0}},
    {"scope", KEYWORD_SCOPE, {0, 0, 0, 1, 0, 0}},
    {"shadow", KEYWORD_SHADOW, {0, 0, 0, 0, 0, 1}},
    {"short", KEYWORD_SHORT, {1, 1, 1, 1, 1, 0}},
    {"signed", KEYWORD_SIGNED, {1, 1, 0, 1, 0, 0}},
    {"state", KEYWORD_STATE, {0, 0, 0, 0, 0, 1}},
    {"static", KEYWORD_STATIC, {1, 1, 1, 1, 1, 1}},
    {"string", KEYWORD_STRING, {0, 0, 1, 0, 0, 1}},
    {"struct", KEYWORD_STRUCT, {1, 1, 1, 1, 0, 0}},
    {"super", KEYWORD_SUPER, {0, 0, 0, 1, 0, 0}},
    {"switch", KEYWORD_SWITCH, {1, 1, 1, 1, 1, 0}},
    {"synchronized", KEYWORD_SYNCHRONIZED, {0, 0, 0, 1, 1, 0}},
    {"task", KEYWORD_TASK, {0, 0, 0, 0, 0, 1}},
    {"template", KEYWORD_TEMPLATE, {0, 1, 0, 1, 0, 0}},
    {"this", KEYWORD_THIS, {0, 1, 1, 1, 1, 0}},
    {"throw", KEYWORD_THROW, {0, 1, 1, 1, 1, 0}},
    {"throws", KEYWORD_THROWS, {0, 0, 0, 0, 1, 0}},
    {"trans", KEYWORD_TRANS, {0, 0, 0, 0, 0, 1}},
    {"transient", KEYWORD_TRANSIENT, {0, 0, 0, 0, 1, 0}},
    {"transition", KEYWORD_TRANSITION, {0, 0, 0, 0, 0, 1}},
    {"true", KEYWORD_TRUE, {0, 0, 0, 1, 0, 0}},
    {"try", KEYWORD_TRY, {0, 1, 1, 1, 0, 0}},
    {"typedef", KEYWORD_TYPEDEF, {1, 1, 1, 1, 0, 1}},
    {"typeid", KEYWORD_TYPEID, {0, 0, 0, 1, 0, 0}},
    {"typename", KEYWORD_TYPENAME, {0, 1, 0, 1, 0, 0}},
    {"typeof", KEYWORD_TYPEOF, {0, 0, 0, 1, 0, 0}},
    {"ubyte", KEYWORD_UBYTE, {0, 0, 0, 1, 0, 0}},
    {"ucent", KEYWORD_UCENT, {0, 0, 0, 1, 0, 0}},
    {"uint", KEYWORD_UINT, {0, 0, 1, 1, 0, 0}},
    {"ulong", KEYWORD_ULONG, {0, 0, 1, 1, 0, 0}},
    {"union", KEYWORD_UNION, {1, 1, 0, 1, 0, 0}},
    {"unittest", KEYWORD_UNITTEST, {0, 0, 0, 1, 0, 0}},
    {"unsigned", KEYWORD_UNSIGNED, {1, 1, 1, 1, 0, 0}},
    {"ushort", KEYWORD_USHORT, {0, 0, 1, 1, 0, 0}},
    {"using", KEYWORD_USING, {0, 1, 1, 1, 0, 0}},
    {"version", KEYWORD_VERSION, {0, 0, 0, 1, 0, 0}},
    {"virtual", KEYWORD_VIRTUAL, {0, 1, 1, 1, 0, 1}},
    {"void", KEYWORD_VOID, {1, 1, 1, 1, 1, 1}},
    {"volatile", KEYWORD_VOLATILE, {1, 1, 1, 1, 1, 0}},
    {"wchar", KEYWORD_WCHAR, {0, 0, 0, 1, 0, 0}},
    {"wchar_t", KEYWORD_WCHAR_T, {1, 1, 1, 1, 0, 0}},
    {"while", KEYWORD_WHILE, {1, 1, 1, 1, 1, 0}},
    {"with", KEYWORD_WITH, {0, 0, 0, 1, 0, 0}},
};

// Registers the keywords of one language column.
void buildKeywordHash(langType language, int index) {
  for (const keywordDesc& k : KeywordTable)
    if (k.isValid[index] != 0) addKeyword(k.name, language, k.id);
}

// ---------------------------------------------------------------------------
// Tokens and statements

// Ways a parse can be abandoned.
enum exception_t {
  ExceptionNone,
  ExceptionEOF,                  // the normal end of a pass
  ExceptionFormattingError,      // input the parser cannot follow
  ExceptionBraceFormattingError  // unbalanced braces: worth a second pass
};

// Carries an exception_t from any depth back to the pass entry.
struct CFamilyException {
  exception_t value;
};

[[noreturn]] void raise(exception_t value) { throw CFamilyException{value}; }

// Storage class seen in a statement.
enum tagScope { SCOPE_GLOBAL, SCOPE_STATIC, SCOPE_EXTERN, SCOPE_FRIEND, SCOPE_TYPEDEF };

// What a statement declares.
enum declType {
  DECL_NONE, DECL_BASE, DECL_CLASS, DECL_ENUM, DECL_EVENT, DECL_FUNCTION,
  DECL_UNUSED_6, DECL_IGNORE, DECL_INTERFACE, DECL_MIXIN, DECL_NAMESPACE,
  DECL_NOMANGLE, DECL_PACKAGE, DECL_PROGRAM, DECL_STRUCT, DECL_TASK,
  DECL_TEMPLATE, DECL_UNION, DECL_VERSION
};

// Visibility of a member.
enum accessType {
  ACCESS_UNDEFINED, ACCESS_LOCAL, ACCESS_PRIVATE, ACCESS_PROTECTED,
  ACCESS_PUBLIC, ACCESS_DEFAULT
};
const char* const AccessNames[] = {nullptr, "local", "private", "protected", "public", "default"};

// Implementation attribute of a member.
enum impType { IMP_DEFAULT, IMP_ABSTRACT, IMP_VIRTUAL, IMP_PURE_VIRTUAL };
const char* const ImplementationNames[] = {nullptr, "abstract", "virtual", "pure virtual"};

// Token types.
enum tokenType {
  TOKEN_NONE = 0, TOKEN_ARGS = 1, TOKEN_BRACE_CLOSE = 2, TOKEN_BRACE_OPEN = 3,
  TOKEN_COMMA = 5, TOKEN_DOUBLE_COLON = 6, TOKEN_KEYWORD = 7, TOKEN_NAME = 8,
  TOKEN_PAREN_NAME = 10, TOKEN_SEMICOLON = 11
};

// One token with where it was read.
struct tokenInfo {
  tokenType type = TOKEN_NONE;
  keywordId keyword = KEYWORD_NONE;
  vString name;
  unsigned long lineNumber = 0;
  long filePosition = 0;
};

// Access information of a statement.
struct memberInfo {
  accessType access = ACCESS_UNDEFINED;         // of what the statement declares
  accessType accessDefault = ACCESS_UNDEFINED;  // with which each statement starts
};

// Number of tokens kept per statement.
constexpr unsigned NumTokens = 3;

// Blocks nested deeper than this are skipped by brace matching, so that no
// input can exhaust the stack.
constexpr unsigned MaxBlockNesting = 512;

// One statement being parsed; the statements of nested blocks are chained
// through parent.
struct statementInfo {
  tagScope scope = SCOPE_GLOBAL;
  declType declaration = DECL_NONE;
  bool gotName = false;             // a name has been seen
  bool haveQualifyingName = false;  // a name since the start or the last '*' or '::'
  bool gotParenName = false;        // a parenthesised name was taken as the name
  bool gotArgs = false;             // an argument list has been seen
  bool isPointer = false;           // the parenthesised name was a pointer
  bool inFunction = false;          // inside a function or task body
  bool assignment = false;          // an initializer has been seen
  bool notVariable = false;         // cannot declare a variable
  bool isRecord = false;            // a Java or C# record, whose components follow its name
  bool recordTagged = false;        // the record's own tag is written
  impType implementation = IMP_DEFAULT;
  unsigned tokenIndex = 0;          // current slot of token
  tokenInfo token[NumTokens];       // the last three tokens
  tokenInfo context;                // qualifier built from "A::" prefixes
  tokenInfo blockName;              // name of the block this statement opens
  memberInfo member;
  vString parentClasses;            // base classes, comma-separated
  statementInfo* parent = nullptr;  // statement of the enclosing block
  unsigned dOpenAttributeBlocks = 0;  // D: open "attr {" blocks at this level
};

// Reused statement records, one per nesting level, so that entering a block
// allocates nothing once the level has been reached before.
thread_local std::vector<std::unique_ptr<statementInfo>> StatementPool;

// Signature text of the argument list scanned last.
thread_local vString Signature;
// Characters read are being appended to Signature.
thread_local bool CollectingSignature = false;

// Scratch strings reused for every tag.
thread_local vString ScopeName;
thread_local vString ScopeTemp;
thread_local vString TypeRefName;
thread_local vString QualifiedName;

inline bool isType(const tokenInfo* token, tokenType type) { return token->type == type; }
inline bool isKeyword(const tokenInfo* token, keywordId keyword) { return token->keyword == keyword; }

// Character classes of the C locale, ASCII only.
inline bool isAsciiAlpha(int c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
inline bool isAsciiDigit(int c) { return c >= '0' && c <= '9'; }
inline bool isIdentChar(int c) { return isAsciiAlpha(c) || isAsciiDigit(c) || c == '_' || c == '$'; }
// White space between tokens.
inline bool isSpaceChar(int c) {
  return c == SPACE || c == TAB || c == NEWLINE || c == VTAB || c == FORMFEED || c == CRETURN;
}
// True when c may begin a word: in Java also the lead byte of a UTF-8 letter.
inline bool isWordStart(int c) {
  if (isAsciiAlpha(c) || c == '_' || c == '~' || c == '$') return true;
  return isLanguage(Lang_java) && c >= 0xC0 && c <= 0xFF;
}
// True when c is a byte of the C string chars.
inline bool isOneOf(int c, const char* chars) {
  return c > 0 && c < 0x80 && strchr(chars, c) != nullptr;
}

// The scope separator of the current language.
inline const char* scopeSeparator() {
  return (isLanguage(Lang_java) || isLanguage(Lang_csharp)) ? "." : "::";
}

// Appends one character of the stream to s; literals are written as an empty
// literal of their kind, EOF adds nothing.
void appendStreamChar(vString& s, int c) {
  if (c == CPP_STRING_SYMBOL)
    s.catS("\"\"");
  else if (c == CPP_CHAR_SYMBOL)
    s.catS("''");
  else if (c > 0 && c < 0x100)
    s.addChar(c);
}
inline void addSignatureChar(int c) { appendStreamChar(Signature, c); }

// Empties a token and stamps it with the current source position.
void initToken(tokenInfo* token) {
  token->type = TOKEN_NONE;
  token->keyword = KEYWORD_NONE;
  token->lineNumber = File->source.lineNumber;
  token->filePosition = File->filePosition;
  token->name.clear();
}

// Copies a token's type, keyword, position and name.
void copyToken(tokenInfo* dest, const tokenInfo* src) {
  dest->type = src->type;
  dest->keyword = src->keyword;
  dest->filePosition = src->filePosition;
  dest->lineNumber = src->lineNumber;
  dest->name.copyS(src->name.view());
}

inline tokenInfo* currentToken(statementInfo* st) { return &st->token[st->tokenIndex]; }
// The token n places before the current one (n is 1 or 2).
inline tokenInfo* prevToken(statementInfo* st, unsigned n) {
  return &st->token[(st->tokenIndex + NumTokens - n) % NumTokens];
}
// Re-initialises the current token with the given type.
inline void setToken(statementInfo* st, tokenType type) {
  tokenInfo* token = currentToken(st);
  initToken(token);
  token->type = type;
}
// Moves to the next slot of the ring and empties it.
inline void advanceToken(statementInfo* st) {
  st->tokenIndex = (st->tokenIndex + 1) % NumTokens;
  initToken(currentToken(st));
}
// Moves back one slot of the ring and empties it.
inline void stepTokenBack(statementInfo* st) {
  st->tokenIndex = (st->tokenIndex + NumTokens - 1) % NumTokens;
  setToken(st, TOKEN_NONE);
}

// True for the declarations whose block contents are members.
bool isContextualStatement(const statementInfo* st) {
  if (st == nullptr) return false;
  switch (st->declaration) {
    case DECL_CLASS:
    case DECL_ENUM:
    case DECL_INTERFACE:
    case DECL_STRUCT:
    case DECL_TEMPLATE:
    case DECL_UNION:
      return true;
    default:
      return false;
  }
}

// True when the statement declares a member: it has its own qualifier or its
// block is a class-like body.
bool isMember(const statementInfo* st) {
  return isType(&st->context, TOKEN_NAME) || (st->parent != nullptr && isContextualStatement(st->parent));
}

// True when the statement's block is the body of an enum.
inline bool insideEnumBody(const statementInfo* st) {
  return st->parent != nullptr && st->parent->declaration == DECL_ENUM;
}

// The access with which the statements of parent's block start.
accessType initDefaultAccess(const statementInfo* parent) {
  if (parent == nullptr) return ACCESS_UNDEFINED;
  switch (parent->declaration) {
    case DECL_CLASS:
      if (isLanguage(Lang_java)) return ACCESS_DEFAULT;
      if (isLanguage(Lang_d)) return ACCESS_PUBLIC;
      return ACCESS_PRIVATE;
    case DECL_INTERFACE:
    case DECL_STRUCT:
    case DECL_UNION:
      return ACCESS_PUBLIC;
    case DECL_ENUM:
      return isLanguage(Lang_java) ? ACCESS_PUBLIC : ACCESS_UNDEFINED;
    default:
      return ACCESS_UNDEFINED;
  }
}

// Prepares st for a new statement, or (partial) for the next declarator.
void reinitStatement(statementInfo* st, bool partial) {
  if (!partial) {
    st->scope = SCOPE_GLOBAL;
    st->declaration = isContextualStatement(st->parent) ? DECL_BASE : DECL_NONE;
    st->isRecord = false;
    st->recordTagged = false;
  }
  st->gotParenName = false;
  st->isPointer = false;
  st->inFunction = false;
  st->assignment = false;
  st->notVariable = false;
  st->implementation = IMP_DEFAULT;
  st->gotArgs = false;
  st->gotName = false;
  st->haveQualifyingName = false;
  st->tokenIndex = 0;
  if (st->parent != nullptr) st->inFunction = st->parent->inFunction;
  for (tokenInfo& token : st->token) initToken(&token);
  initToken(&st->context);
  if (!partial) initToken(&st->blockName);
  st->parentClasses.clear();
  if (!partial) st->member.access = st->member.accessDefault;
}

// The statement of a new block at nestLevel; CurrentStatement follows it.
thread_local statementInfo* CurrentStatement = nullptr;

// The statement record of a block at nestLevel, made current.
statementInfo* createStatement(statementInfo* parent, unsigned nestLevel) {
  if (StatementPool.size() <= nestLevel) StatementPool.resize(nestLevel + 1);
  std::unique_ptr<statementInfo>& slot = StatementPool[nestLevel];
  if (!slot) slot = std::make_unique<statementInfo>();
  statementInfo* st = slot.get();
  st->parent = parent;
  st->dOpenAttributeBlocks = 0;
  st->member.access = st->member.accessDefault = initDefaultAccess(parent);
  st->declaration = DECL_NONE;
  reinitStatement(st, false);
  CurrentStatement = st;
  return st;
}

// Leaves a block: its parent becomes the current statement, also when the
// block is abandoned by an exception.
struct StatementScope {
  statementInfo* parent;
  ~StatementScope() { CurrentStatement = parent; }
};

// Notes a name: two names in a row make a declaration.
void processName(statementInfo* st) {
  if (st->gotName && st->declaration == DECL_NONE) st->declaration = DECL_BASE;
  st->gotName = true;
  st->haveQualifyingName = true;
}

// ---------------------------------------------------------------------------
// Reading

// The next character that is not white space; the signature gets one blank for a run.
int skipToNonWhite() {
  bool found = false;
  int c;
  for (;;) {
    c = cppGetc();
    if (!isSpaceChar(c)) break;
    found = true;
  }
  if (CollectingSignature && found) Signature.addChar(' ');
  return c;
}

// Pushes back a character unless it is the end of input, which is met again
// anyway.
inline void ungetChar(int c) {
  if (c != EOF) cppUngetc(c);
}

void skipToMatch(const char* pair);

// True for a keyword's letters: every keyword of the table is spelled with
// them alone.
constexpr bool isKeywordChar(char c) { return (c >= 'a' && c <= 'z') || c == '_'; }

// The length of the longest keyword.
constexpr size_t MaxKeywordLength = [] {
  size_t longest = 0;
  for (const keywordDesc& k : KeywordTable) {
    size_t length = 0;
    for (const char* p = k.name; *p != '\0'; ++p, ++length)
      if (!isKeywordChar(*p)) throw "a keyword with other characters";
    if (length > longest) longest = length;
  }
  return longest;
}();

// Most names need no look-up at all: they are too long or hold a capital,
// a digit or a '$'.
bool mayBeKeyword(const char* text) {
  size_t length = 0;
  for (const char* p = text; *p != '\0'; ++p, ++length)
    if (length >= MaxKeywordLength || !isKeywordChar(*p)) return false;
  return true;
}

// The words of C and C++ that the keyword table also lists for D, where
// they are ordinary names (std.conv defines functions signed and unsigned).
bool isCppOnlyWordInD(keywordId keyword) {
  switch (keyword) {
    case KEYWORD_EXPLICIT:
    case KEYWORD_FRIEND:
    case KEYWORD_INLINE:
    case KEYWORD_MUTABLE:
    case KEYWORD_NAMESPACE:
    case KEYWORD_OPERATOR:
    case KEYWORD_OVERLOAD:
    case KEYWORD_REGISTER:
    case KEYWORD_SIGNED:
    case KEYWORD_TYPENAME:
    case KEYWORD_UNSIGNED:
    case KEYWORD_USING:
    case KEYWORD_VIRTUAL:
    case KEYWORD_VOLATILE:
    case KEYWORD_WCHAR_T:
      return true;
    default:
      return false;
  }
}

// Reads a word starting with firstChar into token, applying the ignore list.
void readIdentifier(tokenInfo* token, int firstChar) {
  const bool java = isLanguage(Lang_java);
  int c = firstChar;
  bool first = true;
  initToken(token);
  if (isLanguage(Lang_cpp) && firstChar == '~') {
    // A destructor name may have blanks after its tilde.
    token->name.addChar(c);
    c = skipToNonWhite();
    first = false;
    if (!isIdentChar(c)) {
      ungetChar(c);
      c = EOF;
    }
  }
  if (c != EOF) {
    // The word is gathered in a local buffer and appended in pieces; the
    // caller has already put its first character into the signature.
    char buffer[128];
    size_t length = 0;
    size_t inSignature = first ? 1 : 0;
    const auto flush = [&]() {
      token->name.catS(std::string_view(buffer, length));
      if (CollectingSignature && length > inSignature)
        Signature.catS(std::string_view(buffer + inSignature, length - inSignature));
      inSignature = 0;
      length = 0;
    };
    do {
      if (length == sizeof buffer) flush();
      buffer[length++] = static_cast<char>(c);
      c = cppGetc();
    } while (isIdentChar(c) || (java && (c == '.' || (c >= 0x80 && c <= 0xFF))));
    flush();
    ungetChar(c);
  }
  const char* text = token->name.buffer();
  if (!java) {
    bool parensToo = false;
    const char* replacement = nullptr;
    if (isIgnoreToken(text, &parensToo, &replacement)) {
      initToken(token);
      if (parensToo) {
        const int next = skipToNonWhite();
        if (next == '(')
          skipToMatch("()");
        else
          ungetChar(next);
      }
      return;
    }
    if (replacement != nullptr) text = replacement;
  }
  token->keyword = mayBeKeyword(text) ? lookupKeyword(text, CurrentLanguage) : KEYWORD_NONE;
  if (isLanguage(Lang_d) && isCppOnlyWordInD(token->keyword)) token->keyword = KEYWORD_NONE;
  token->type = token->keyword == KEYWORD_NONE ? TOKEN_NAME : TOKEN_KEYWORD;
}

// ---------------------------------------------------------------------------
// Skipping

// Reads up to a '}' in column 1, which is consumed.
void skipToFormattedBraceMatch() {
  int c = cppGetc();
  int next = cppGetc();
  while (next != EOF && !(c == NEWLINE && next == '}')) {
    c = next;
    next = cppGetc();
  }
}

// Skips to the character closing pair[0] (already read), counting nesting.
void skipToMatch(const char* pair) {
  const bool braceMatching = pair[0] == '{';
  const bool braceFormatting = braceMatching && isBraceFormat();
  // No argument list of a template or generic holds a ';' or a brace, nor
  // a ')' it did not open: at one, the '<' was a comparison, and the skip
  // ends before it instead of running away with the rest of the file.
  const bool angleMatching = pair[0] == '<';
  int parenLevel = 0;
  const unsigned initialLevel = getDirectiveNestLevel();
  const int begin = pair[0];
  const int end = pair[1];
  const unsigned long inputLineNumber = File->lineNumber;
  int matchLevel = 1;
  int c = '\0';
  while (matchLevel > 0) {
    if (!CollectingSignature) cppSkipOrdinary(begin, end, angleMatching);
    c = skipToNonWhite();
    if (c == EOF) break;
    if (angleMatching && (c == ';' || c == '{' || c == '}' || (c == ')' && parenLevel == 0))) {
      cppUngetc(c);
      return;
    }
    if (angleMatching && c == '(') ++parenLevel;
    if (angleMatching && c == ')') --parenLevel;
    if (CollectingSignature) addSignatureChar(c);
    // Inside parentheses of a template argument, '<' and '>' compare:
    // "enable_if<(k < sizeof...(Args))>".
    if ((c == begin || c == end) && !(angleMatching && parenLevel > 0)) {
      if (c == begin)
        ++matchLevel;
      else
        --matchLevel;
      if (braceFormatting && getDirectiveNestLevel() != initialLevel) {
        skipToFormattedBraceMatch();
        break;
      }
    }
  }
  if (c == EOF) {
    verbose("%s: failed to find match for '%c' at line %lu\n", File->name.buffer(), begin, inputLineNumber);
    raise(braceMatching ? ExceptionBraceFormattingError : ExceptionFormattingError);
  }
}

// Reads up to and including a character of chars (or a NUL, or EOF).
int skipToOneOf(const char* chars) {
  int c;
  do {
    c = cppGetc();
  } while (c != EOF && c != '\0' && !isOneOf(c, chars));
  return c;
}

// Skips a parenthesised group if one follows.
void skipParens() {
  const int c = skipToNonWhite();
  if (c == '(')
    skipToMatch("()");
  else
    ungetChar(c);
}

// D, after the '!' of a template instance: its arguments, "(...)" or one
// word, number or literal ("!=" is left alone).
void skipDTemplateArguments() {
  int c = cppGetc();
  if (c == '=') return;
  while (isSpaceChar(c)) c = cppGetc();
  if (c == '(') {
    skipToMatch("()");
  } else if (isIdentChar(c)) {
    do c = cppGetc();
    while (isIdentChar(c));
    ungetChar(c);
  } else if (c != CPP_STRING_SYMBOL && c != CPP_CHAR_SYMBOL) {
    ungetChar(c);
  }
}

// Skips a braced block if one follows.
void skipBracedBlock() {
  const int c = skipToNonWhite();
  if (c == '{')
    skipToMatch("{}");
  else
    ungetChar(c);
}

// Reads up to the ';' or unmatched '}' that ends a statement, passing over
// bracketed groups; the ending character is left to be read.
void skipToStatementEnd() {
  for (;;) {
    const int c = skipToNonWhite();
    if (c == EOF) raise(ExceptionEOF);
    if (c == ';' || c == '}') {
      cppUngetc(c);
      return;
    }
    if (c == '(')
      skipToMatch("()");
    else if (c == '[')
      skipToMatch("[]");
    else if (c == '{')
      skipToMatch("{}");
  }
}

// A statement that declares nothing, skipped through its ';', which ends it;
// braces in it are passed over whole ("return switch (k) { ... };").
void skipStatement(statementInfo* st) {
  st->declaration = DECL_IGNORE;
  skipToStatementEnd();
  const int c = cppGetc();
  if (c != ';') ungetChar(c);
  reinitStatement(st, false);
  setToken(st, TOKEN_SEMICOLON);
}

// After a '<': skips a template argument list in C++, Java and C#. True
// when the '<' was the operator "<<=".
bool processAngleBracket() {
  int c = cppGetc();
  if (c == '>') {
    // empty brackets or a "<>" operator
  } else if ((isLanguage(Lang_cpp) || isLanguage(Lang_java) || isLanguage(Lang_csharp)) && c != '<' &&
             c != '=') {
    ungetChar(c);
    skipToMatch("<>");
  } else if (c == '<') {
    c = cppGetc();
    if (c == '=') return true;
    ungetChar(c);
  } else {
    ungetChar(c);
  }
  return false;
}

// ---------------------------------------------------------------------------
// Keyword handling

// Appends a base-class name to the statement's list.
void addParentClass(statementInfo* st, tokenInfo* token) {
  if (token->name.empty()) return;
  if (!st->parentClasses.empty()) st->parentClasses.addChar(',');
  st->parentClasses.catS(token->name.view());
}

// Scratch tokens of readParents.
thread_local tokenInfo ParentsToken;
thread_local tokenInfo ParentsParent;

// Reads a base-class list up to the '{' of the body.
void readParents(statementInfo* st, int qualifier) {
  tokenInfo* token = &ParentsToken;
  tokenInfo* parent = &ParentsParent;
  initToken(token);
  initToken(parent);
  int c;
  do {
    c = skipToNonWhite();
    if (isWordStart(c)) {
      readIdentifier(token, c);
      if ((isLanguage(Lang_csharp) && isType(token, TOKEN_NAME) && token->name == "where") ||
          (isLanguage(Lang_java) && isType(token, TOKEN_NAME) && token->name == "permits")) {
        // The type constraints, or the permitted subclasses, end the list
        // of bases.
        addParentClass(st, parent);
        initToken(parent);
        initToken(token);
        c = skipToOneOf("{;");
      } else if (isType(token, TOKEN_NAME)) {
        parent->name.catS(token->name.view());
      } else if (isType(token, TOKEN_KEYWORD)) {
        addParentClass(st, parent);
        initToken(parent);
      }
    } else if (c == qualifier) {
      parent->name.addChar(c);
    } else if (c == '!' && isLanguage(Lang_d)) {
      skipDTemplateArguments();  // InputRange!E: the base is InputRange
    } else if (c == '<') {
      skipToMatch("<>");
    } else if (c == '(') {
      // C#: a primary constructor's arguments to its base, "R(int X) : B(X)"
      skipToMatch("()");
    } else if (isType(token, TOKEN_NAME)) {
      addParentClass(st, parent);
      initToken(parent);
    }
  } while (c != '{' && c != ';' && c != EOF);
  if (c == ';') {
    // "record R(int X) : B(X);" has no body
    addParentClass(st, parent);
    initToken(parent);
  }
  ungetChar(c);
}

// After namespace, package or module: the dotted name where one is written.
void readPackageOrNamespace(statementInfo* st, declType declaration) {
  st->declaration = declaration;
  if (declaration == DECL_NAMESPACE && !isLanguage(Lang_csharp)) return;
  // A dotted name: C# namespaces, Java packages, D modules.
  tokenInfo* token = currentToken(st);
  int c = skipToNonWhite();
  initToken(token);
  while (isIdentChar(c) || c == '.') {
    token->name.addChar(c);
    c = cppGetc();
  }
  ungetChar(c);
  token->type = TOKEN_NAME;
  st->gotName = true;
  st->haveQualifyingName = true;
}

// D: "version (Name)" takes Name as the statement's name.
void readVersionCondition(statementInfo* st) {
  tokenInfo* token = currentToken(st);
  skipToNonWhite();
  initToken(token);
  int c = cppGetc();
  while (isIdentChar(c)) {
    token->name.addChar(c);
    c = cppGetc();
  }
  token->type = TOKEN_NAME;
  st->declaration = DECL_VERSION;
  st->gotName = true;
  st->haveQualifyingName = true;
  // "version (X) int x;": the declaration after the condition stands by
  // itself; "version (X):" applies to the rest of the block.
  ungetChar(c);
  c = skipToNonWhite();
  if (c == ')') {
    c = skipToNonWhite();
    if (c != '{' && c != '=' && c != ';') {
      if (c == ':') c = skipToNonWhite();
      reinitStatement(st, false);
    }
  }
  ungetChar(c);
}

void processToken(tokenInfo* token, statementInfo* st);

// C++ operator functions: the operator becomes part of the name.
void collectOperatorName(statementInfo* st) {
  tokenInfo* token = currentToken(st);
  tokenInfo* prev = prevToken(st, 1);
  int c = skipToNonWhite();
  if (isKeyword(prev, KEYWORD_ENUM) || isKeyword(prev, KEYWORD_STRUCT) || isKeyword(prev, KEYWORD_UNION)) {
    // "struct operator" names nothing special
  } else if (c == '(') {
    c = cppGetc();
    if (c == ')') {
      token->name.addChar(' ');
      c = skipToNonWhite();
      if (c == '(') token->name.catS("()");
    } else {
      skipToMatch("()");
      c = cppGetc();
    }
  } else if (c == CPP_STRING_SYMBOL) {
    // A literal operator: operator""_km, or operator "" _km.
    token->name.catS(" \"\"");
    c = skipToNonWhite();
    while (isIdentChar(c)) {
      token->name.addChar(c);
      c = cppGetc();
    }
  } else if (isWordStart(c) || c == ':') {
    // A conversion: "operator bool", "operator ::ns::T<U(A...)>".
    bool whiteSpace = true;
    int angleLevel = 0;
    do {
      if (isSpaceChar(c)) {
        whiteSpace = true;
      } else {
        if (whiteSpace) {
          token->name.addChar(' ');
          whiteSpace = false;
        }
        appendStreamChar(token->name, c);
        if (c == '<') ++angleLevel;
        if (c == '>' && angleLevel > 0) --angleLevel;
      }
      c = cppGetc();
    } while ((c != '(' || angleLevel > 0) && c != ';' && c != '{' && c != '}' && c != EOF &&
             token->name.length() < 1024);
  } else if (isOneOf(c, "+-*/%^&|~!=<>,[]")) {
    token->name.addChar(' ');
    while (isOneOf(c, "+-*/%^&|~!=<>,[]")) {
      token->name.addChar(c);
      c = cppGetc();
    }
  }
  ungetChar(c);
  token->type = TOKEN_NAME;
  token->keyword = KEYWORD_NONE;
  processName(st);
}

// Applies an access keyword; in C++ a label changes the access of what follows.
void setAccess(statementInfo* st, accessType access) {
  if (!isMember(st)) return;
  if (isLanguage(Lang_cpp)) {
    const int c = skipToNonWhite();
    if (c == ':')
      reinitStatement(st, false);
    else
      ungetChar(c);
    st->member.accessDefault = access;
  }
  st->member.access = access;
}

// Skips the names after "throws".
void skipThrowsList(statementInfo* st) {
  tokenInfo* token = currentToken(st);
  int c = skipToNonWhite();
  while (isWordStart(c)) {
    readIdentifier(token, c);
    c = skipToNonWhite();
    if (c == '.' || c == ',') c = skipToNonWhite();
  }
  ungetChar(c);
}

// Java, after '@': an annotation, or "@interface".
void skipAnnotation(statementInfo* st) {
  tokenInfo* token = currentToken(st);
  const int c = skipToNonWhite();
  if (isWordStart(c))
    readIdentifier(token, c);
  else
    ungetChar(c);
  if (isKeyword(token, KEYWORD_INTERFACE)) {
    st->declaration = DECL_INTERFACE;
  } else {
    skipParens();
    // The annotation names nothing: inside an enum body it would otherwise
    // pass for a constant.
    initToken(token);
  }
}

// Skips a declaration's text through its ';' (which ends the statement),
// passing over bracketed groups; an unmatched '}' is left to close its block.
void skipDeclarationRest(statementInfo* st) {
  skipToStatementEnd();
  const int c = cppGetc();
  if (c != ';') ungetChar(c);
  reinitStatement(st, false);
  setToken(st, TOKEN_SEMICOLON);
}

void makeTag(const tokenInfo* token, statementInfo* st, bool isFileScope, tagType type);

// After "using": "using X = type;" declares X as a type; other using
// declarations and directives declare nothing. A C# using statement
// "using (r) {" goes on as a block.
void readUsing(statementInfo* st) {
  tokenInfo* token = currentToken(st);
  int c = skipToNonWhite();
  if (c == '(' && isLanguage(Lang_csharp)) {
    skipToMatch("()");
    initToken(token);
    return;
  }
  if (isWordStart(c)) {
    readIdentifier(token, c);
    c = skipToNonWhite();
    if (c == '=' && isType(token, TOKEN_NAME)) {
      const int next = cppGetc();
      ungetChar(next);
      if (next != '=') {
        makeTag(token, st, true, TAG_TYPEDEF);
        skipDeclarationRest(st);
        return;
      }
    }
  }
  ungetChar(c);
  skipStatement(st);
}

thread_local tokenInfo ConstraintToken;

// Skips the constraint after "requires": primaries such as (expr),
// Name<args>::value or a requires expression, joined by && and ||.
void skipRequiresClause() {
  tokenInfo* token = &ConstraintToken;
  for (;;) {
    int c = skipToNonWhite();
    while (c == '!') c = skipToNonWhite();
    if (c == '(') {
      skipToMatch("()");
    } else if (isWordStart(c)) {
      readIdentifier(token, c);
      if (token->name == "requires") {
        // requires (T a) { a + 1; }
        skipParens();
        skipBracedBlock();
      } else {
        for (;;) {
          c = skipToNonWhite();
          if (c == '<') {
            skipToMatch("<>");
          } else if (c == '(') {
            skipToMatch("()");
          } else if (c == ':') {
            const int next = cppGetc();
            if (next != ':') {
              ungetChar(next);
              break;
            }
            c = skipToNonWhite();
            if (isWordStart(c))
              readIdentifier(token, c);
            else
              ungetChar(c);
          } else {
            break;
          }
        }
        ungetChar(c);
      }
    } else {
      ungetChar(c);
      return;
    }
    c = skipToNonWhite();
    if (c == '&' || c == '|') {
      const int next = cppGetc();
      if (next == c) continue;
      ungetChar(next);
    }
    ungetChar(c);
    return;
  }
}

// C++ words that are keywords only where they stand: a namespace's
// annotation macro, "concept", "requires", and the module declarations.
// True when the word was dealt with.
bool processCppContextualWord(tokenInfo* token, statementInfo* st) {
  if (st->declaration == DECL_NAMESPACE && isType(prevToken(st, 1), TOKEN_NAME)) {
    // namespace std _GLIBCXX_VISIBILITY(default) {
    skipParens();
    initToken(token);
    return true;
  }
  if (token->name == "requires") {
    skipRequiresClause();
    initToken(token);
    return true;
  }
  if (token->name == "decltype" || token->name == "alignas") {
    // "decltype(auto) f()" and "alignas(8) char b[8]": the group is part of
    // the type, no argument list
    skipParens();
    if (token->name == "decltype") {
      processName(st);
    } else {
      initToken(token);
    }
    return true;
  }
  if (st->gotName) return false;
  if (token->name == "concept") {
    // template <class T> concept Small = sizeof(T) < 4;
    const int c = skipToNonWhite();
    if (!isWordStart(c)) {
      ungetChar(c);
      return false;
    }
    readIdentifier(token, c);
    Signature.clear();
    makeTag(token, st, true, TAG_TEMPLATE);
    skipDeclarationRest(st);
    return true;
  }
  if (token->name == "export" && st->declaration == DECL_NONE) {
    // export int f(); export { ... } export module m;
    const int c = skipToNonWhite();
    ungetChar(c);
    if (c == '{') st->declaration = DECL_NOMANGLE;
    initToken(token);
    return true;
  }
  if ((token->name == "module" || token->name == "import") && st->declaration == DECL_NONE) {
    // module m; module :private; import <vector>; import "a.h"; import m;
    const int c = skipToNonWhite();
    ungetChar(c);
    if (c == ';' || c == ':' || c == '<' || c == CPP_STRING_SYMBOL || isWordStart(c)) {
      skipStatement(st);
      return true;
    }
  }
  return false;
}

// Java and C# words that are keywords only where they stand: "record",
// "permits", and Java's statements that begin with a word that is no
// keyword of the table. True when the word was dealt with.
bool processJavaCsharpContextualWord(tokenInfo* token, statementInfo* st) {
  if (token->name == "record" && !st->gotName) {
    // record Point(int x, int y) { }; C#: record struct P(int X);
    const int c = skipToNonWhite();
    ungetChar(c);
    if (!isWordStart(c)) return false;
    st->declaration = DECL_CLASS;
    st->isRecord = true;
    initToken(token);
    return true;
  }
  if (isLanguage(Lang_java) && token->name == "permits" && st->gotName &&
      (st->declaration == DECL_CLASS || st->declaration == DECL_INTERFACE)) {
    // sealed interface Expr permits Num, Add {
    ungetChar(skipToOneOf("{;"));
    initToken(token);
    return true;
  }
  if (isLanguage(Lang_java) && !st->gotName && st->inFunction && !isMember(st) &&
      (token->name == "yield" || token->name == "assert" || token->name == "break" || token->name == "continue")) {
    // statements whose words name nothing: "yield false;", "break outer;"
    skipStatement(st);
    return true;
  }
  return false;
}

// True for the C# word "where" that begins the type constraints of a
// class, struct or interface head.
bool isCsharpConstraint(const tokenInfo* token, const statementInfo* st) {
  if (!isLanguage(Lang_csharp) || !st->gotName || !(token->name == "where")) return false;
  return st->declaration == DECL_CLASS || st->declaration == DECL_STRUCT || st->declaration == DECL_INTERFACE;
}

// True for the C++ word "final" after the name in a class head.
bool isCppFinalClass(const tokenInfo* token, const statementInfo* st) {
  if (!isLanguage(Lang_cpp) || !st->gotName || !(token->name == "final")) return false;
  return st->declaration == DECL_CLASS || st->declaration == DECL_STRUCT || st->declaration == DECL_UNION;
}

// Applies a word (name or keyword) to the statement.
// ---------------------------------------------------------------------------
// D attributes, conditional compilation and special members

// The D words that qualify a declaration without naming anything: its
// attributes, storage classes, linkage and protection.
enum dAttributeKind { DATTR_NONE, DATTR_PLAIN, DATTR_STORAGE, DATTR_ACCESS };

// How a D word qualifies a declaration, if it does.
dAttributeKind dAttributeOf(const tokenInfo* token) {
  switch (token->keyword) {
    case KEYWORD_ABSTRACT:
    case KEYWORD_ALIGN:
    case KEYWORD_DEPRECATED:
    case KEYWORD_EXPORT:
    case KEYWORD_FINAL:
    case KEYWORD_LAZY:
    case KEYWORD_OVERRIDE:
    case KEYWORD_SYNCHRONIZED:
    case KEYWORD_EXTERN:
    case KEYWORD_PACKAGE:
    case KEYWORD_PRAGMA:
      return DATTR_PLAIN;
    case KEYWORD_AUTO:
    case KEYWORD_CONST:
    case KEYWORD_INOUT:
    case KEYWORD_SCOPE:
    case KEYWORD_STATIC:
      return DATTR_STORAGE;
    case KEYWORD_PRIVATE:
    case KEYWORD_PROTECTED:
    case KEYWORD_PUBLIC:
      return DATTR_ACCESS;
    case KEYWORD_NONE:
      break;
    default:
      return DATTR_NONE;
  }
  if (!isType(token, TOKEN_NAME)) return DATTR_NONE;
  const vString& w = token->name;
  if (w == "pure" || w == "nothrow" || w == "ref") return DATTR_PLAIN;
  if (w == "immutable" || w == "shared" || w == "__gshared") return DATTR_STORAGE;
  return DATTR_NONE;
}

// D, after '@': passes over the attribute (@safe, @property, @name(args),
// @Templ!(args), @(expressions)).
void skipDAtAttribute() {
  int c = skipToNonWhite();
  if (isWordStart(c)) {
    do {
      do c = cppGetc();
      while (isIdentChar(c));
      if (c == '.') c = cppGetc();
    } while (isWordStart(c));
    if (c == '!') {
      c = skipToNonWhite();
      if (c == '(') {
        skipToMatch("()");
      } else {
        while (isIdentChar(c)) c = cppGetc();
        ungetChar(c);
      }
    } else {
      ungetChar(c);
    }
    skipParens();
  } else if (c == '(') {
    skipToMatch("()");
  } else {
    ungetChar(c);
  }
}

// D: what follows a run of attributes. "attr:" applies them to the rest of
// the block, "attr {" to the declarations of the braces, which belong to
// the enclosing scope as if the braces were not there. True when one of
// these two ended the run and the statement starts afresh.
bool endDAttributeRun(statementInfo* st, accessType access) {
  const int c = skipToNonWhite();
  if (c == ':') {
    const int next = cppGetc();
    if (next != ':') {
      ungetChar(next);
      if (access != ACCESS_UNDEFINED && isMember(st)) st->member.accessDefault = access;
      reinitStatement(st, false);
      return true;
    }
    cppUngetc(next);
    cppUngetc(c);
    return false;
  }
  if (c == '{' && !st->inFunction) {
    ++st->dOpenAttributeBlocks;
    reinitStatement(st, false);
    return true;
  }
  ungetChar(c);
  return false;
}

// D: true at the '}' that closes an "attr {" block of this level.
bool closeDAttributeBlock(statementInfo* st) {
  if (!isLanguage(Lang_d) || st->dOpenAttributeBlocks == 0) return false;
  --st->dOpenAttributeBlocks;
  reinitStatement(st, false);
  return true;
}

// D, a character at the start of a declaration: '@' begins an attribute,
// a digit a number whose letters are no name (0x98badcfe, 1_000uL).
bool handleDChar(statementInfo* st, int c) {
  if (c == '@') {
    skipDAtAttribute();
    endDAttributeRun(st, ACCESS_UNDEFINED);
    return true;
  }
  if (isAsciiDigit(c)) {
    int next;
    do next = cppGetc();
    while (isIdentChar(next));
    ungetChar(next);
    return true;
  }
  return false;
}

// D, a word just read: attributes, "static if", "else", "debug" and the
// constructor "this". True when the word was dealt with here.
bool handleDWord(statementInfo* st, tokenInfo* token) {
  if (st->inFunction) return false;
  const dAttributeKind attribute = dAttributeOf(token);
  if (attribute != DATTR_NONE) {
    const keywordId keyword = token->keyword;
    int c = skipToNonWhite();
    const bool parens = c == '(';
    ungetChar(c);
    if (parens) {
      if (attribute == DATTR_STORAGE && keyword != KEYWORD_STATIC && keyword != KEYWORD_AUTO &&
          keyword != KEYWORD_SCOPE) {
        // const(char)*, immutable(T)[]: a type constructor, the type itself.
        skipParens();
        initToken(token);
        st->declaration = DECL_BASE;
        return true;
      }
      // extern(C), align(4), deprecated("..."), package(std).
      if (keyword == KEYWORD_EXTERN || keyword == KEYWORD_ALIGN || keyword == KEYWORD_DEPRECATED ||
          keyword == KEYWORD_PACKAGE || keyword == KEYWORD_PRAGMA)
        skipParens();
    } else if (keyword == KEYWORD_EXTERN || keyword == KEYWORD_STATIC) {
      // Plain "extern" and "static" keep their meaning unless a label or a
      // block follows.
      if (!endDAttributeRun(st, ACCESS_UNDEFINED)) return false;
      initToken(token);
      return true;
    }
    accessType access = ACCESS_UNDEFINED;
    if (keyword == KEYWORD_PRIVATE) access = ACCESS_PRIVATE;
    else if (keyword == KEYWORD_PROTECTED) access = ACCESS_PROTECTED;
    else if (keyword == KEYWORD_PUBLIC) access = ACCESS_PUBLIC;
    initToken(token);
    if (endDAttributeRun(st, access)) return true;
    if (access != ACCESS_UNDEFINED && isMember(st)) st->member.access = access;
    // "auto x = 1;", "immutable y = 2;": the storage class stands for the type.
    if (attribute == DATTR_STORAGE && st->declaration == DECL_NONE) st->declaration = DECL_BASE;
    return true;
  }
  switch (token->keyword) {
    case KEYWORD_BOOL:
    case KEYWORD_BYTE:
    case KEYWORD_CDOUBLE:
    case KEYWORD_CENT:
    case KEYWORD_CFLOAT:
    case KEYWORD_CREAL:
    case KEYWORD_DCHAR:
    case KEYWORD_IDOUBLE:
    case KEYWORD_IFLOAT:
    case KEYWORD_IREAL:
    case KEYWORD_REAL:
    case KEYWORD_UBYTE:
    case KEYWORD_UCENT:
    case KEYWORD_UINT:
    case KEYWORD_ULONG:
    case KEYWORD_USHORT:
    case KEYWORD_WCHAR:
      // D's basic types beside those of C.
      st->declaration = DECL_BASE;
      return true;
    case KEYWORD_TYPEOF:
    case KEYWORD_FUNCTION:
    case KEYWORD_DELEGATE: {
      // "void function(int) fp;", "int delegate() dg;", "typeof(x) y;": a type.
      const int c = skipToNonWhite();
      if (c != '(') {
        ungetChar(c);
        return false;
      }
      skipToMatch("()");
      initToken(token);
      st->declaration = DECL_BASE;
      return true;
    }
    case KEYWORD_IF:
    case KEYWORD_FOREACH:
    case KEYWORD_FOREACH_REVERSE:
      // "static if (...)", "static foreach (...)" among declarations: the
      // declarations of its branch belong to the enclosing scope.
      skipParens();
      initToken(token);
      if (!endDAttributeRun(st, ACCESS_UNDEFINED)) reinitStatement(st, false);
      return true;
    case KEYWORD_ELSE:
      initToken(token);
      if (!endDAttributeRun(st, ACCESS_UNDEFINED)) reinitStatement(st, false);
      return true;
    case KEYWORD_DEBUG: {
      skipParens();
      initToken(token);
      const int c = skipToNonWhite();
      ungetChar(c);
      if (c == '=')
        skipStatement(st);  // "debug = flag;"
      else if (!endDAttributeRun(st, ACCESS_UNDEFINED))
        reinitStatement(st, false);
      return true;
    }
    case KEYWORD_THIS: {
      // A constructor, "this(...)", or a postblit, "this(this)".
      const int c = skipToNonWhite();
      ungetChar(c);
      if (c != '(' || st->gotName) return false;
      token->type = TOKEN_NAME;
      token->keyword = KEYWORD_NONE;
      processName(st);
      return true;
    }
    default:
      return false;
  }
}

void processToken(tokenInfo* token, statementInfo* st) {
  switch (token->keyword) {
    case KEYWORD_NONE:
      if (isCsharpConstraint(token, st)) {
        // "class A<T> where T : new() {": the constraints name no class.
        ungetChar(skipToOneOf("{;"));
        initToken(token);
      } else if (isCppFinalClass(token, st)) {
        // "class A final {" names the class A.
        initToken(token);
      } else if (isLanguage(Lang_cpp) && processCppContextualWord(token, st)) {
        // a word that is a keyword only where it stands
      } else if ((isLanguage(Lang_java) || isLanguage(Lang_csharp)) && processJavaCsharpContextualWord(token, st)) {
        // likewise
      } else {
        processName(st);
      }
      break;
    case KEYWORD_ABSTRACT: st->implementation = IMP_ABSTRACT; break;
    case KEYWORD_VIRTUAL: st->implementation = IMP_VIRTUAL; break;
    case KEYWORD_ATTRIBUTE:
      skipParens();
      initToken(token);
      break;
    case KEYWORD_BIND:
    case KEYWORD_BIT:
    case KEYWORD_CHAR:
    case KEYWORD_CONST:
    case KEYWORD_DOUBLE:
    case KEYWORD_FLOAT:
    case KEYWORD_FUNCTION:
    case KEYWORD_INT:
    case KEYWORD_INTEGER:
    case KEYWORD_LONG:
    case KEYWORD_SHORT:
    case KEYWORD_SIGNED:
    case KEYWORD_STRING:
    case KEYWORD_UNSIGNED:
    case KEYWORD_VOID:
    case KEYWORD_VOLATILE:
    case KEYWORD_WCHAR_T:
      st->declaration = DECL_BASE;
      break;
    case KEYWORD_BOOLEAN:
      st->declaration = DECL_BASE;
      break;
    case KEYWORD_BYTE:
      if (isLanguage(Lang_java)) st->declaration = DECL_BASE;
      break;
    case KEYWORD_CLASS:
    case KEYWORD_STRUCT:
      // "enum class" and "enum struct" declare an enum.
      if (st->declaration != DECL_ENUM || !isKeyword(prevToken(st, 1), KEYWORD_ENUM))
        st->declaration = token->keyword == KEYWORD_CLASS ? DECL_CLASS : DECL_STRUCT;
      break;
    case KEYWORD_ENUM: st->declaration = DECL_ENUM; break;
    case KEYWORD_UNION: st->declaration = DECL_UNION; break;
    case KEYWORD_INTERFACE: st->declaration = DECL_INTERFACE; break;
    case KEYWORD_MIXIN: st->declaration = DECL_MIXIN; break;
    case KEYWORD_PROGRAM: st->declaration = DECL_PROGRAM; break;
    case KEYWORD_TASK: st->declaration = DECL_TASK; break;
    case KEYWORD_TEMPLATE:
      if (isLanguage(Lang_d)) st->declaration = DECL_TEMPLATE;
      break;
    case KEYWORD_EVENT:
      if (isLanguage(Lang_csharp)) st->declaration = DECL_EVENT;
      break;
    case KEYWORD_NAMESPACE: readPackageOrNamespace(st, DECL_NAMESPACE); break;
    case KEYWORD_PACKAGE:
    case KEYWORD_MODULE:
      readPackageOrNamespace(st, DECL_PACKAGE);
      break;
    case KEYWORD_VERSION: readVersionCondition(st); break;
    case KEYWORD_OPERATOR: collectOperatorName(st); break;
    case KEYWORD_TYPEDEF:
    case KEYWORD_ALIAS:
      reinitStatement(st, false);
      st->scope = SCOPE_TYPEDEF;
      break;
    case KEYWORD_EXTERN:
      if (!isLanguage(Lang_csharp) || !st->gotName) {
        reinitStatement(st, false);
        st->scope = SCOPE_EXTERN;
        st->declaration = DECL_BASE;
      }
      break;
    case KEYWORD_STATIC:
      if (!isLanguage(Lang_java) && !isLanguage(Lang_csharp)) {
        reinitStatement(st, false);
        st->scope = SCOPE_STATIC;
        st->declaration = DECL_BASE;
      }
      break;
    case KEYWORD_FRIEND: st->scope = SCOPE_FRIEND; break;
    case KEYWORD_PRIVATE: setAccess(st, ACCESS_PRIVATE); break;
    case KEYWORD_PROTECTED: setAccess(st, ACCESS_PROTECTED); break;
    case KEYWORD_PUBLIC: setAccess(st, ACCESS_PUBLIC); break;
    case KEYWORD_LOCAL: setAccess(st, ACCESS_LOCAL); break;
    case KEYWORD_EXTENDS:
    case KEYWORD_IMPLEMENTS:
      readParents(st, '.');
      setToken(st, TOKEN_NONE);
      break;
    case KEYWORD_THROWS: skipThrowsList(st); break;
    case KEYWORD_CATCH:
      skipParens();
      skipBracedBlock();
      break;
    case KEYWORD_USING:
      if (isLanguage(Lang_cpp) || isLanguage(Lang_csharp))
        readUsing(st);
      else
        skipStatement(st);
      break;
    case KEYWORD_GOTO:
    case KEYWORD_IMPORT:
    case KEYWORD_RETURN:
      skipStatement(st);
      break;
    case KEYWORD_FOR:
    case KEYWORD_IF:
    case KEYWORD_SWITCH:
    case KEYWORD_WHILE: {
      const int c = skipToNonWhite();
      if (c == '(')
        skipToMatch("()");
      else
        ungetChar(c);
      break;
    }
    default:
      break;
  }
}

// ---------------------------------------------------------------------------
// Tag generation

// The tag type of what a declaration opens.
tagType declToTagType(declType declaration) {
  switch (declaration) {
    case DECL_CLASS: return TAG_CLASS;
    case DECL_ENUM: return TAG_ENUM;
    case DECL_EVENT: return TAG_EVENT;
    case DECL_FUNCTION: return TAG_FUNCTION;
    case DECL_INTERFACE: return TAG_INTERFACE;
    case DECL_NAMESPACE: return TAG_NAMESPACE;
    case DECL_PROGRAM: return TAG_PROGRAM;
    case DECL_STRUCT: return TAG_STRUCT;
    case DECL_TASK: return TAG_TASK;
    case DECL_TEMPLATE: return TAG_TEMPLATE;
    case DECL_UNION: return TAG_UNION;
    case DECL_VERSION: return TAG_VERSION;
    default: return TAG_UNDEFINED;
  }
}

// The declarations that can introduce variables.
bool isValidTypeSpecifier(declType declaration) {
  switch (declaration) {
    case DECL_BASE:
    case DECL_CLASS:
    case DECL_ENUM:
    case DECL_EVENT:
    case DECL_STRUCT:
    case DECL_UNION:
      return true;
    default:
      return false;
  }
}

// The keywords after which a name is a forward declaration.
bool isBlockKeyword(const tokenInfo* token) {
  if (!isType(token, TOKEN_KEYWORD)) return false;
  switch (token->keyword) {
    case KEYWORD_CLASS:
    case KEYWORD_ENUM:
    case KEYWORD_INTERFACE:
    case KEYWORD_NAMESPACE:
    case KEYWORD_STRUCT:
    case KEYWORD_TEMPLATE:
    case KEYWORD_UNION:
    case KEYWORD_VERSION:
      return true;
    default:
      return false;
  }
}

// The enclosing named blocks, outermost first, into ScopeName.
void buildScopeName(const statementInfo* st) {
  const char* sep = scopeSeparator();
  vString& scope = ScopeName;
  scope.clear();
  if (isType(&st->context, TOKEN_NAME)) scope.catS(st->context.name.view());
  for (const statementInfo* s = st->parent; s != nullptr; s = s->parent) {
    if (isContextualStatement(s) || s->declaration == DECL_NAMESPACE || s->declaration == DECL_PROGRAM) {
      ScopeTemp.clear();
      if (isType(&s->context, TOKEN_NAME) && !s->context.name.empty()) {
        ScopeTemp.catS(s->context.name.view());
        ScopeTemp.catS(sep);
      }
      ScopeTemp.catS(s->blockName.name.view());
      if (!scope.empty()) {
        ScopeTemp.catS(sep);
        ScopeTemp.catS(scope.view());
      }
      scope.copyS(ScopeTemp.view());
    }
  }
}

// Scope, inheritance, implementation, access, signature and typeref of a tag.
void fillExtensionFields(tagEntryInfo* e, tagType type, statementInfo* st, const vString& scope) {
  const bool functionLike =
      type == TAG_FUNCTION || type == TAG_METHOD || type == TAG_PROTOTYPE || type == TAG_TEMPLATE;
  if (functionLike && !Signature.empty()) e->extensionFields.signature = Signature.buffer();
  bool described = functionLike;
  switch (type) {
    case TAG_CLASS:
    case TAG_ENUM:
    case TAG_ENUMERATOR:
    case TAG_EVENT:
    case TAG_FIELD:
    case TAG_INTERFACE:
    case TAG_MEMBER:
    case TAG_NAMESPACE:
    case TAG_PROPERTY:
    case TAG_STRUCT:
    case TAG_TASK:
    case TAG_TYPEDEF:
    case TAG_UNION:
      described = true;
      break;
    default:
      break;
  }
  if (described) {
    if (!scope.empty() &&
        (isMember(st) || (st->parent != nullptr && st->parent->declaration == DECL_NAMESPACE))) {
      e->extensionFields.scope[1] = scope.buffer();
      if (isType(&st->context, TOKEN_NAME) && st->declaration == DECL_NAMESPACE && type == TAG_NAMESPACE)
        e->extensionFields.scope[0] = tagName(TAG_NAMESPACE);  // namespace a::b::c
      else if (isType(&st->context, TOKEN_NAME))
        e->extensionFields.scope[0] = tagName(TAG_CLASS);
      else
        e->extensionFields.scope[0] = tagName(declToTagType(st->parent->declaration));
    }
    if ((type == TAG_CLASS || type == TAG_INTERFACE || type == TAG_STRUCT) && !st->parentClasses.empty())
      e->extensionFields.inheritance = st->parentClasses.buffer();
    if (st->implementation != IMP_DEFAULT &&
        (isLanguage(Lang_cpp) || isLanguage(Lang_csharp) || isLanguage(Lang_java)))
      e->extensionFields.implementation = ImplementationNames[st->implementation];
    if (isMember(st)) {
      if (isLanguage(Lang_cpp) && st->scope == SCOPE_FRIEND)
        e->extensionFields.access = "friend";
      else
        e->extensionFields.access = AccessNames[st->member.access];
    }
  }
  if ((type == TAG_TYPEDEF || type == TAG_VARIABLE || type == TAG_MEMBER) && isContextualStatement(st)) {
    // The block declared here lives in the current scope; a type that is
    // only referred to ("struct node *next;") is written as it was named.
    const vString* typeName = nullptr;
    bool declaredHere = false;
    if (!st->blockName.name.empty()) {
      typeName = &st->blockName.name;
      declaredHere = true;
    } else if (isType(prevToken(st, 2), TOKEN_NAME)) {
      typeName = &prevToken(st, 2)->name;
    }
    const char* kind = tagName(declToTagType(st->declaration));
    if (typeName != nullptr && !typeName->empty() && kind != nullptr) {
      TypeRefName.clear();
      if (declaredHere && !scope.empty()) {
        TypeRefName.catS(scope.view());
        TypeRefName.catS(scopeSeparator());
      }
      TypeRefName.catS(typeName->view());
      e->extensionFields.typeRef[0] = kind;
      e->extensionFields.typeRef[1] = TypeRefName.buffer();
    }
  }
}

// With --extra=+q: a second entry whose name is qualified by its scope.
void makeQualifiedTag(tagEntryInfo* e, tagType type, const vString& scope) {
  if (!Option.include.qualifiedTags || scope.empty()) return;
  size_t qualifierLength = scope.length();
  if (type == TAG_ENUMERATOR) {
    // An enumerator belongs to the scope around its enum.
    const size_t colon = scope.view().rfind(':');
    if (colon == std::string_view::npos) {
      qualifierLength = 0;
    } else {
      size_t start = colon;
      while (start > 0 && scope[start - 1] == ':') --start;
      qualifierLength = start;
    }
  }
  if (qualifierLength == 0) return;
  QualifiedName.clear();
  QualifiedName.catS(scope.view().substr(0, qualifierLength));
  QualifiedName.catS(scopeSeparator());
  QualifiedName.catS(e->name);
  e->name = QualifiedName.buffer();
  makeTagEntry(e);
}

// Writes the tag for token when its kind is wanted.
void makeTag(const tokenInfo* token, statementInfo* st, bool isFileScope, tagType type) {
  isFileScope = isFileScope && !File->source.isHeader;
  if (!isType(token, TOKEN_NAME) || token->name.empty() || !includeTag(type, isFileScope)) return;
  buildScopeName(st);
  tagEntryInfo e;
  initTagEntry(&e, token->name.buffer());
  e.lineNumber = token->lineNumber;
  e.filePosition = token->filePosition;
  e.isFileScope = isFileScope;
  e.kindName = tagName(type);
  e.kind = tagLetter(type);
  fillExtensionFields(&e, type, st, ScopeName);
  makeTagEntry(&e);
  makeQualifiedTag(&e, type, ScopeName);
}

// A function, method or task definition.
void qualifyFunctionTag(statementInfo* st, const tokenInfo* nameToken) {
  if (!isType(nameToken, TOKEN_NAME)) return;
  // In a Java or C# body a name with arguments is a call, "catch (E e) {"
  // or "new X() {": methods live in classes only.
  if ((isLanguage(Lang_java) || isLanguage(Lang_csharp)) && st->inFunction && !isMember(st)) return;
  const bool isFileScope =
      st->member.access == ACCESS_PRIVATE || (!isMember(st) && st->scope == SCOPE_STATIC);
  tagType type = TAG_FUNCTION;
  if (isLanguage(Lang_java) || isLanguage(Lang_csharp))
    type = TAG_METHOD;
  else if (isLanguage(Lang_vera) && st->declaration == DECL_TASK)
    type = TAG_TASK;
  makeTag(nameToken, st, isFileScope, type);
}

thread_local tokenInfo LevelToken;
thread_local vString LevelContext;

// "namespace a::b::c {" opens a and a::b too: each level is tagged on the
// line, in the scope of the levels before it.
void tagEnclosingNamespaces(statementInfo* st, const tokenInfo* nameToken) {
  LevelContext.copyS(st->context.name.view());
  const std::string_view qualifier = LevelContext.view();
  const char* sep = scopeSeparator();
  const size_t sepLength = strlen(sep);
  tokenInfo* level = &LevelToken;
  copyToken(level, nameToken);
  size_t start = 0;
  while (start <= qualifier.size()) {
    size_t end = qualifier.find(sep, start);
    if (end == std::string_view::npos) end = qualifier.size();
    level->name.copyS(qualifier.substr(start, end - start));
    initToken(&st->context);
    if (start > 0) {
      st->context.name.copyS(qualifier.substr(0, start - sepLength));
      st->context.type = TOKEN_NAME;
    }
    level->lineNumber = nameToken->lineNumber;
    level->filePosition = nameToken->filePosition;
    makeTag(level, st, true, TAG_NAMESPACE);
    start = end + sepLength;
  }
  initToken(&st->context);
  st->context.name.copyS(qualifier);
  st->context.type = TOKEN_NAME;
}

// The name of a class-like, namespace, template or version block.
void qualifyBlockTag(statementInfo* st, const tokenInfo* nameToken) {
  switch (st->declaration) {
    case DECL_CLASS:
    case DECL_ENUM:
    case DECL_INTERFACE:
    case DECL_NAMESPACE:
    case DECL_PROGRAM:
    case DECL_STRUCT:
    case DECL_TEMPLATE:
    case DECL_UNION:
    case DECL_VERSION:
      if (isType(nameToken, TOKEN_NAME)) {
        const bool fileScoped = isLanguage(Lang_c) || isLanguage(Lang_cpp) || isLanguage(Lang_d);
        if (st->declaration == DECL_NAMESPACE && isType(&st->context, TOKEN_NAME)) tagEnclosingNamespaces(st, nameToken);
        makeTag(nameToken, st, fileScoped, declToTagType(st->declaration));
      }
      break;
    default:
      break;
  }
}

// A declarator that is not followed by an argument list.
void qualifyVariableTag(statementInfo* st, const tokenInfo* nameToken) {
  if (!isType(nameToken, TOKEN_NAME)) return;
  if (st->scope == SCOPE_TYPEDEF) {
    makeTag(nameToken, st, true, TAG_TYPEDEF);
  } else if (st->declaration == DECL_EVENT) {
    makeTag(nameToken, st, st->member.access == ACCESS_PRIVATE, TAG_EVENT);
  } else if (st->declaration == DECL_PACKAGE) {
    makeTag(nameToken, st, false, TAG_PACKAGE);
  } else if (!isValidTypeSpecifier(st->declaration) || st->notVariable) {
    // declares no variable
  } else if (isMember(st)) {
    if (isLanguage(Lang_java) || isLanguage(Lang_csharp))
      makeTag(nameToken, st, st->member.access == ACCESS_PRIVATE, TAG_FIELD);
    else if (st->scope == SCOPE_GLOBAL || st->scope == SCOPE_STATIC)
      makeTag(nameToken, st, true, TAG_MEMBER);
  } else if (st->scope == SCOPE_EXTERN || !st->haveQualifyingName) {
    makeTag(nameToken, st, false, TAG_EXTERN_VAR);
  } else if (st->inFunction) {
    makeTag(nameToken, st, st->scope == SCOPE_STATIC, TAG_LOCAL);
  } else {
    makeTag(nameToken, st, st->scope == SCOPE_STATIC, TAG_VARIABLE);
  }
}

// A name with an argument list and no body.
void tagFunctionDeclaration(statementInfo* st, const tokenInfo* nameToken) {
  if (!isType(nameToken, TOKEN_NAME)) return;
  if (isLanguage(Lang_java) || isLanguage(Lang_csharp))
    qualifyFunctionTag(st, nameToken);
  else if (st->scope == SCOPE_TYPEDEF)
    makeTag(nameToken, st, true, TAG_TYPEDEF);
  else if (isValidTypeSpecifier(st->declaration))
    makeTag(nameToken, st, true, TAG_PROTOTYPE);
}

// Java: "Point {" in the body of record Point is its compact constructor.
bool isCompactConstructor(const statementInfo* st, const tokenInfo* prev) {
  return st->parent != nullptr && st->parent->isRecord && isType(prev, TOKEN_NAME) && !st->gotArgs &&
         prev->name == st->parent->blockName.name.view();
}

// C#: "namespace App;" scopes the rest of the file.
bool isFileScopedNamespace(statementInfo* st) {
  return isLanguage(Lang_csharp) && st->declaration == DECL_NAMESPACE && isType(currentToken(st), TOKEN_SEMICOLON) &&
         isType(prevToken(st, 1), TOKEN_NAME);
}

// Decides, after each token, whether a name has just been defined.
void emitTagsForToken(statementInfo* st) {
  tokenInfo* token = currentToken(st);
  tokenInfo* prev = prevToken(st, 1);
  tokenInfo* prev2 = prevToken(st, 2);
  switch (token->type) {
    case TOKEN_NAME:
      if (insideEnumBody(st)) {
        // Java and C# have no file scope for enum constants.
        const bool fileScoped = !isLanguage(Lang_java) && !isLanguage(Lang_csharp);
        makeTag(token, st, fileScoped, TAG_ENUMERATOR);
      } else if (st->declaration == DECL_MIXIN) {
        makeTag(token, st, false, TAG_MIXIN);
      }
      break;

    case TOKEN_BRACE_OPEN:
      if (isType(prev, TOKEN_ARGS)) {
        if (st->declaration == DECL_TEMPLATE) {
          if (isType(prev2, TOKEN_NAME)) copyToken(&st->blockName, prev2);
          qualifyBlockTag(st, prev2);
        } else if (st->haveQualifyingName) {
          // D's "struct S(T) {", "interface I(T) {" are types like "class C(T) {".
          const bool typeBlock = st->declaration == DECL_CLASS ||
                                 (isLanguage(Lang_d) && (st->declaration == DECL_STRUCT ||
                                                         st->declaration == DECL_UNION ||
                                                         st->declaration == DECL_INTERFACE));
          if (!isLanguage(Lang_vera) && !typeBlock) st->declaration = DECL_FUNCTION;
          if (isType(prev2, TOKEN_NAME)) copyToken(&st->blockName, prev2);
          if (typeBlock)
            qualifyBlockTag(st, prev2);
          else
            qualifyFunctionTag(st, prev2);
        }
      } else if (st->recordTagged) {
        // the record was tagged at its components
      } else if (isLanguage(Lang_java) && isCompactConstructor(st, prev)) {
        // public Point { ... }
        st->declaration = DECL_FUNCTION;
        copyToken(&st->blockName, prev);
        Signature.clear();
        qualifyFunctionTag(st, prev);
      } else if (isLanguage(Lang_java) && st->declaration == DECL_BASE && isContextualStatement(st->parent) &&
                 !isType(prev, TOKEN_NAME)) {
        // An initializer block, "static {" or "{", holds code.
        st->declaration = DECL_FUNCTION;
      } else if (isContextualStatement(st) || st->declaration == DECL_NAMESPACE ||
                 st->declaration == DECL_VERSION || st->declaration == DECL_PROGRAM) {
        if (isType(prev, TOKEN_NAME)) {
          copyToken(&st->blockName, prev);
        } else {
          initToken(&st->blockName);
          st->blockName.name.copyS(nextAnonymousName().c_str());
          st->blockName.type = TOKEN_NAME;
          st->blockName.keyword = KEYWORD_NONE;
        }
        qualifyBlockTag(st, prev);
      } else if (isLanguage(Lang_csharp)) {
        makeTag(prev, st, false, TAG_PROPERTY);
      }
      break;

    case TOKEN_SEMICOLON:
    case TOKEN_COMMA:
      if (insideEnumBody(st)) {
        // enumerators were tagged at their names
      } else if (isFileScopedNamespace(st)) {
        copyToken(&st->blockName, prev);
        qualifyBlockTag(st, prev);
      } else if (isType(prev, TOKEN_NAME)) {
        if (isBlockKeyword(prev2) && isLanguage(Lang_d) && isKeyword(prev2, KEYWORD_ENUM) && st->assignment)
          qualifyVariableTag(st, prev);  // "enum size = 4;" a manifest constant
        else if (isBlockKeyword(prev2) && isLanguage(Lang_d) && !isKeyword(prev2, KEYWORD_VERSION) &&
                 declToTagType(st->declaration) != TAG_UNDEFINED)
          qualifyBlockTag(st, prev);  // "struct Opaque;" defines the type, opaque
        else if (isBlockKeyword(prev2))
          makeTag(prev, st, true, TAG_EXTERN_VAR);
        else
          qualifyVariableTag(st, prev);
      } else if (isType(prev, TOKEN_ARGS) && isType(prev2, TOKEN_NAME)) {
        if (st->isPointer)
          qualifyVariableTag(st, prev2);
        else
          tagFunctionDeclaration(st, prev2);
      }
      // The constants of a Java enum end at the first ';': members follow.
      if (isLanguage(Lang_java) && isType(token, TOKEN_SEMICOLON) && insideEnumBody(st))
        st->parent->declaration = DECL_CLASS;
      break;

    default:
      break;
  }
}

// ---------------------------------------------------------------------------
// Parenthesis analysis

// What the scan of one parenthesised group found.
struct parenInfo {
  bool isPointer = false;         // a '*' or '&' was seen
  bool isParamList = true;        // can be an argument list
  bool isKnrParamList = false;    // can be a K&R identifier list
  bool isNameCandidate = true;    // can be a parenthesised name
  bool invalidContents = false;   // holds what no declaration holds
  bool nestedArgs = false;        // "(name(": the inner list follows
  unsigned parameterCount = 0;    // K&R parameters counted

  // The group holds what no declaration holds: it is neither a parameter
  // list nor a parenthesised name.
  void markInvalid() {
    isParamList = false;
    isKnrParamList = false;
    isNameCandidate = false;
    invalidContents = true;
  }
};

// Skips the rest of a macro's argument group; the macro's name vanishes.
void skipMacro(statementInfo* st) {
  tokenInfo* prev2 = prevToken(st, 2);
  if (isType(prev2, TOKEN_NAME)) stepTokenBack(st);
  skipToMatch("()");
}

thread_local tokenInfo AnnotationToken;

// Java, after the '@' of an annotation in a list: its name and arguments,
// copied into the signature.
void skipParameterAnnotation() {
  tokenInfo* token = &AnnotationToken;
  int c = skipToNonWhite();
  if (CollectingSignature) addSignatureChar(c);
  if (!isWordStart(c)) {
    // not an annotation after all; the character was all there was
    return;
  }
  readIdentifier(token, c);
  c = skipToNonWhite();
  if (c == '(') {
    if (CollectingSignature) addSignatureChar(c);
    skipToMatch("()");
  } else {
    ungetChar(c);
  }
}

// Reads a parenthesised group and records what it can be.
void scanParenthesized(statementInfo* st, parenInfo* info) {
  tokenInfo* token = currentToken(st);
  unsigned identifierCount = 0;
  int depth = 1;
  bool firstChar = true;
  CollectingSignature = true;
  Signature.clear();
  Signature.addChar('(');
  info->parameterCount = 1;
  do {
    int c = skipToNonWhite();
    addSignatureChar(c);
    switch (c) {
      case '&':
      case '*':
        info->isPointer = true;
        info->isKnrParamList = false;
        if (identifierCount == 0) info->isParamList = false;
        initToken(token);
        break;
      case ':':
        info->isKnrParamList = false;
        break;
      case '.':
        info->isNameCandidate = false;
        c = cppGetc();
        if (c != '.') {
          ungetChar(c);
          info->isKnrParamList = false;
        } else {
          c = cppGetc();
          if (c != '.') {
            ungetChar(c);
            info->isKnrParamList = false;
          } else {
            Signature.catS("..");
          }
        }
        break;
      case ',':
        info->isNameCandidate = false;
        if (info->isKnrParamList) {
          ++info->parameterCount;
          identifierCount = 0;
        }
        break;
      case '=':
        info->isKnrParamList = false;
        info->isNameCandidate = false;
        if (firstChar) {
          info->isParamList = false;
          skipMacro(st);
          depth = 0;
        }
        break;
      case '[':
        info->isKnrParamList = false;
        skipToMatch("[]");
        break;
      case '<':
        info->isKnrParamList = false;
        processAngleBracket();
        break;
      case '@':
        if (isLanguage(Lang_java)) {
          // an annotated parameter: "void b(@Deprecated X sm)"
          info->isNameCandidate = false;
          skipParameterAnnotation();
        } else {
          info->markInvalid();
        }
        break;
      case ')':
        if (firstChar) info->parameterCount = 0;
        --depth;
        break;
      case '(':
        info->isKnrParamList = false;
        if (firstChar) {
          // "((": a macro such as __P((int a)) around the real list
          info->isNameCandidate = false;
          cppUngetc(c);
          Signature.clear();
          skipMacro(st);
          depth = 0;
          Signature.chop();
        } else if (isType(token, TOKEN_PAREN_NAME) && !isLanguage(Lang_d)) {
          // (D writes no parenthesised declarators: "(immutable(char)* s"
          // is a parameter list.)
          c = skipToNonWhite();
          if (c == '*' || c == '&') {
            // a pointer or reference declarator: "int (*cb)(int)", "T (&a)[N]"
            addSignatureChar(c);
            skipToMatch("()");
            c = skipToNonWhite();
            if (c == '(')
              skipToMatch("()");
            else
              ungetChar(c);
          } else {
            ungetChar(c);
            cppUngetc('(');
            info->nestedArgs = true;
          }
        } else {
          ++depth;
        }
        break;
      default:
        if (isWordStart(c)) {
          if (++identifierCount > 1) info->isKnrParamList = false;
          readIdentifier(token, c);
          if (isType(token, TOKEN_NAME) && info->isNameCandidate) {
            token->type = TOKEN_PAREN_NAME;
          } else if (isType(token, TOKEN_KEYWORD)) {
            if (token->keyword != KEYWORD_CONST && token->keyword != KEYWORD_VOLATILE) {
              info->isKnrParamList = false;
              info->isNameCandidate = false;
            }
          }
        } else if (isLanguage(Lang_d)) {
          // D parameter lists hold template arguments (Take!Range r),
          // literals (string op : "~") and numbers, but no declarator names.
          info->isNameCandidate = false;
        } else {
          info->markInvalid();
        }
        break;
    }
    firstChar = false;
  } while (!info->nestedArgs && depth > 0 && (info->isKnrParamList || info->isNameCandidate));

  if (!info->nestedArgs) {
    while (depth > 0) {
      skipToMatch("()");
      --depth;
    }
  }
  if (!info->isNameCandidate) initToken(token);
  if (info->isKnrParamList) Signature.clear();
  CollectingSignature = false;
}

// Scratch token of restartWithToken.
thread_local tokenInfo RestartToken;

// The current word begins the next statement (or, with declaresMore, goes
// on declaring with the type that came before).
void restartWithToken(statementInfo* st, bool declaresMore) {
  tokenInfo* save = &RestartToken;
  copyToken(save, currentToken(st));
  reinitStatement(st, false);
  // After "MACRO(type) *" the word is the declarator of the same
  // declaration: the macro stood for its type. Otherwise a name is a vendor
  // macro after a prototype, which declares nothing by itself, also inside
  // a class body.
  if (declaresMore)
    st->declaration = DECL_BASE;
  else if (isType(save, TOKEN_NAME))
    st->declaration = DECL_NONE;
  tokenInfo* token = currentToken(st);
  copyToken(token, save);
  processToken(token, st);
}

// Skips a constructor's initializer list.
void skipCtorInitializers(tokenInfo* token) {
  int c;
  do {
    c = skipToNonWhite();
    while (isWordStart(c) || c == ':') {
      if (c != ':') readIdentifier(token, c);
      c = skipToNonWhite();
    }
    if (c == '<') {
      skipToMatch("<>");
      c = skipToNonWhite();
    }
    if (c == '(') {
      skipToMatch("()");
      c = skipToNonWhite();
    }
  } while (c == ',');
  ungetChar(c);
}

// True for the C++ words that may follow an argument list as part of the
// declaration although they are no keywords.
bool isCppFunctionSpecifier(const tokenInfo* token) {
  return isLanguage(Lang_cpp) && isType(token, TOKEN_NAME) &&
         (token->name == "override" || token->name == "final" || token->name == "noexcept");
}

// True for the D words that may follow an argument list as attributes of
// the function, or begin its contracts.
bool isDFunctionAttribute(const tokenInfo* token) {
  if (!isLanguage(Lang_d) || isType(token, TOKEN_NONE)) return false;
  static const char* const words[] = {"nothrow", "pure", "shared", "immutable", "ref", "return", "scope",
                                      "inout", "in", "out", "body", "do"};
  for (const char* w : words)
    if (token->name == w) return true;
  return false;
}

// True for a word spelled as annotation macros are: "__" first, or capitals,
// digits and '_' alone.
bool looksLikeAnnotation(const vString& name) {
  const std::string_view text = name.view();
  if (text.size() >= 2 && text[0] == '_' && text[1] == '_') return true;
  if (text.size() < 2) return false;
  for (const char ch : text)
    if (!((ch >= 'A' && ch <= 'Z') || isAsciiDigit(ch) || ch == '_')) return false;
  return true;
}

// After an argument list, the word just read with its own argument list, if
// any, is an annotation when what follows ends the declarator ('{', ';',
// '=', ':', ',') or, for a word spelled as annotations are, is another word.
// Otherwise the word stays the current token and *next holds what followed.
bool skipAnnotationAfterParams(tokenInfo* token, int* next) {
  int c = skipToNonWhite();
  if (c == '(') {
    skipToMatch("()");
    c = skipToNonWhite();
  }
  const bool ends = isOneOf(c, "{;=:,");
  if (ends || (isWordStart(c) && looksLikeAnnotation(token->name))) {
    *next = c;
    return true;
  }
  // The word begins the next declaration, as in "FOO(x) Type name;".
  ungetChar(c);
  return false;
}

// After an argument list: K&R declarations, qualifiers, exception lists and
// initializer lists. False when the end of input was reached.
bool skipAfterParamList(statementInfo* st, const parenInfo* info) {
  tokenInfo* token = currentToken(st);
  unsigned parameters = info->parameterCount;
  unsigned elementCount = 0;
  bool restart = false;
  bool end = false;
  bool sawPointer = false;   // a '*' or '&' followed the list
  bool byName = false;       // the restart is at a name, not a keyword
  int c = skipToNonWhite();
  do {
    switch (c) {
      case ')':
        break;
      case '*':
      case '&':
        sawPointer = true;
        break;
      case ':':
        if (isLanguage(Lang_d) && (st->declaration == DECL_CLASS || st->declaration == DECL_INTERFACE))
          readParents(st, '.');  // "class C(T) : Base!T"
        else
          skipCtorInitializers(token);
        break;
      case '[':
        skipToMatch("[]");
        break;
      case '=':
      case '{':
      case '}':
        ungetChar(c);
        end = true;
        break;
      case '(':
        if (elementCount > 0) ++elementCount;
        skipToMatch("()");
        break;
      case '-':
        // A C++ trailing return type: "auto f() -> int {".
        if (isLanguage(Lang_cpp)) {
          const int next = cppGetc();
          if (next == '>') {
            ungetChar(skipToOneOf("{;="));
            end = true;
          } else {
            ungetChar(next);
          }
        }
        break;
      case '@':
        // A D attribute such as "@nogc" or "@property".
        if (isLanguage(Lang_d)) {
          const int next = skipToNonWhite();
          if (isWordStart(next)) {
            readIdentifier(token, next);
            skipParens();
          } else {
            ungetChar(next);
          }
        }
        break;
      case ';':
        if (parameters == 0 || elementCount < 2) {
          ungetChar(c);
          end = true;
        } else if (--parameters == 0) {
          end = true;
        }
        break;
      default:
        if (isWordStart(c)) {
          readIdentifier(token, c);
          switch (token->keyword) {
            case KEYWORD_ATTRIBUTE:
            case KEYWORD_THROW:
              skipParens();
              break;
            case KEYWORD_TRY:
              break;
            case KEYWORD_CONST:
            case KEYWORD_VOLATILE:
              if (!Signature.empty()) {
                Signature.addChar(' ');
                Signature.catS(token->name.view());
              }
              break;
            case KEYWORD_ALIAS:
            case KEYWORD_CATCH:
            case KEYWORD_CLASS:
            case KEYWORD_EXPLICIT:
            case KEYWORD_EXTERN:
            case KEYWORD_FRIEND:
            case KEYWORD_INLINE:
            case KEYWORD_MUTABLE:
            case KEYWORD_NAMESPACE:
            case KEYWORD_NEW:
            case KEYWORD_NEWCOV:
            case KEYWORD_OPERATOR:
            case KEYWORD_OVERLOAD:
            case KEYWORD_PRIVATE:
            case KEYWORD_PROTECTED:
            case KEYWORD_PUBLIC:
            case KEYWORD_STATIC:
            case KEYWORD_TEMPLATE:
            case KEYWORD_TYPEDEF:
            case KEYWORD_TYPENAME:
            case KEYWORD_USING:
            case KEYWORD_VIRTUAL:
              restart = true;
              end = true;
              break;
            default:
              if (isType(token, TOKEN_NONE)) {
                // an ignored word
              } else if (isLanguage(Lang_csharp) && token->name == "where") {
                // "void M<T>(T x) where T : struct {"
                ungetChar(skipToOneOf("{;="));
                end = true;
              } else if (isLanguage(Lang_d) && isKeyword(token, KEYWORD_IF)) {
                // a template constraint: "if (isSomeString!S)"
                skipParens();
              } else if (isCppFunctionSpecifier(token) || isDFunctionAttribute(token)) {
                // "override", "final", "noexcept(...)", D's "nothrow", "pure",
                // contracts: they belong to the declaration
                if (token->name == "noexcept" || token->name == "out") skipParens();
              } else if (isLanguage(Lang_cpp) && token->name == "requires") {
                skipRequiresClause();
              } else if (info->isKnrParamList && info->parameterCount > 0) {
                ++elementCount;
              } else if (!sawPointer && isType(token, TOKEN_NAME) && (isLanguage(Lang_c) || isLanguage(Lang_cpp)) &&
                         skipAnnotationAfterParams(token, &c)) {
                // "int f(int) _GLIBCXX_NOEXCEPT {", "void g(int) __releases(RCU) {"
                continue;
              } else {
                restart = true;
                end = true;
                byName = isType(token, TOKEN_NAME);
              }
              break;
          }
        }
        break;
    }
    if (!end) {
      c = skipToNonWhite();
      if (c == EOF) end = true;
    }
  } while (!end);
  if (restart)
    restartWithToken(st, byName && sawPointer && !st->gotParenName);
  else
    setToken(st, TOKEN_NONE);
  return c != EOF;
}

// Java: a throws clause after an argument list.
void skipThrowsClause(statementInfo* st) {
  tokenInfo* token = currentToken(st);
  int c = skipToNonWhite();
  if (isWordStart(c)) {
    readIdentifier(token, c);
    if (isKeyword(token, KEYWORD_DEFAULT)) {
      // An annotation element's default value: "String value() default "";"
      skipToStatementEnd();
      setToken(st, TOKEN_NONE);
      return;
    }
    if (!isKeyword(token, KEYWORD_THROWS)) {
      // Not a throws clause: the word stands as the next token.
      if (!isType(token, TOKEN_NONE)) processToken(token, st);
      return;
    }
    do {
      c = skipToNonWhite();
      if (isWordStart(c)) {
        readIdentifier(token, c);
        c = skipToNonWhite();
      }
    } while (c == '.' || c == ',');
  }
  ungetChar(c);
  setToken(st, TOKEN_NONE);
}

// Looks at what follows an argument list.
void examineAfterParams(statementInfo* st, const parenInfo* info) {
  const unsigned long inputLineNumber = File->lineNumber;
  const int c = skipToNonWhite();
  ungetChar(c);
  if (isOneOf(c, "{;,=")) {
    // nothing follows the list
  } else if (isLanguage(Lang_java)) {
    skipThrowsClause(st);
  } else if (!skipAfterParamList(st, info)) {
    verbose("%s: confusing argument declarations beginning at line %lu\n", File->name.buffer(),
            inputLineNumber);
    raise(ExceptionFormattingError);
  }
}

// In D a group after a name, as in "name(T)(" or "enum name(T) =", holds a
// template's parameters, never a parenthesised name: D writes no
// parenthesised declarators.
inline bool isDTemplateParameters(const tokenInfo* prev) {
  return isLanguage(Lang_d) && isType(prev, TOKEN_NAME);
}

thread_local tokenInfo ComponentToken;

// A Java or C# record's component list after its name: the record is tagged
// at once, and each component as a field (Java) or property (C#) of it.
void readRecordComponents(statementInfo* st, const tokenInfo* nameToken) {
  copyToken(&st->blockName, nameToken);
  qualifyBlockTag(st, nameToken);
  st->recordTagged = true;
  // "record R(int X);" declares no variable R at its ';'.
  st->notVariable = true;
  statementInfo body;
  body.parent = st;
  reinitStatement(&body, false);
  const bool java = isLanguage(Lang_java);
  body.member.access = java ? ACCESS_PRIVATE : ACCESS_PUBLIC;
  const tagType type = java ? TAG_FIELD : TAG_PROPERTY;
  tokenInfo* last = &ComponentToken;
  tokenInfo* token = currentToken(&body);
  initToken(last);
  bool inDefault = false;  // C#: after a parameter's '='
  int c;
  do {
    c = skipToNonWhite();
    if (c == ',' || c == ')') {
      if (isType(last, TOKEN_NAME)) makeTag(last, &body, java, type);
      initToken(last);
      inDefault = false;
    } else if (c == '(') {
      skipToMatch("()");
    } else if (c == '[') {
      skipToMatch("[]");
    } else if (c == '{') {
      skipToMatch("{}");
    } else if (c == '<') {
      if (!inDefault) skipToMatch("<>");
    } else if (c == '=') {
      inDefault = true;
    } else if (c == '@' && java) {
      skipParameterAnnotation();
    } else if (isWordStart(c) && !inDefault) {
      readIdentifier(token, c);
      if (isType(token, TOKEN_NAME)) copyToken(last, token);
    } else if (c == ';' || c == '}') {
      // the list was never closed
      ungetChar(c);
      break;
    }
  } while (c != ')' && c != EOF);
  setToken(st, TOKEN_NONE);
}

// After '(': an argument list, a parenthesised name, or nothing.
void classifyParens(statementInfo* st) {
  tokenInfo* prev = prevToken(st, 1);
  if (st->isRecord && !st->recordTagged && isType(prev, TOKEN_NAME)) {
    readRecordComponents(st, prev);
    return;
  }
  if (st->inFunction && !st->assignment) st->notVariable = true;
  if (isType(prev, TOKEN_NONE)) return;
  if (isLanguage(Lang_java) && insideEnumBody(st) && isType(prev, TOKEN_NAME)) {
    // An enum constant's arguments: "NONE(Collections.<String>emptySet())"
    skipToMatch("()");
    setToken(st, TOKEN_NONE);
    return;
  }

  tokenInfo* token = currentToken(st);
  parenInfo info;
  info.isKnrParamList = isLanguage(Lang_c);
  // Java and C# write no parenthesised declarators: "f(a.b(), c)" is a call.
  if (isLanguage(Lang_java) || isLanguage(Lang_csharp)) info.isNameCandidate = false;
  scanParenthesized(st, &info);
  const int c = skipToNonWhite();
  ungetChar(c);

  if (info.invalidContents) {
    reinitStatement(st, false);
  } else if (info.isNameCandidate && isType(token, TOKEN_PAREN_NAME) && !st->gotParenName &&
             !isDTemplateParameters(prev) &&
             (!info.isParamList || !st->haveQualifyingName || c == '(' ||
              (c == '=' && st->implementation != IMP_VIRTUAL) ||
              (st->declaration == DECL_NONE && isOneOf(c, ",;")))) {
    token->type = TOKEN_NAME;
    processName(st);
    st->gotParenName = true;
    if (!(c == '(' && info.nestedArgs)) st->isPointer = info.isPointer;
  } else if (!st->gotArgs && info.isParamList) {
    st->gotArgs = true;
    setToken(st, TOKEN_ARGS);
    advanceToken(st);
    if (st->scope != SCOPE_TYPEDEF) examineAfterParams(st, &info);
  } else {
    setToken(st, TOKEN_NONE);
  }
}

// ---------------------------------------------------------------------------
// Statements

// Adds the name before "::" to the statement's qualifier.
void appendQualifier(statementInfo* st, const tokenInfo* token) {
  if (!isType(token, TOKEN_NAME)) return;
  if (!st->context.name.empty()) st->context.name.catS(scopeSeparator());
  st->context.name.catS(token->name.view());
  st->context.type = TOKEN_NAME;
}

// True when the last tokens are "enum", "enum NAME" or "enum class NAME".
bool isEnumHead(statementInfo* st) {
  const tokenInfo* prev = prevToken(st, 1);
  const tokenInfo* prev2 = prevToken(st, 2);
  if (isKeyword(prev, KEYWORD_ENUM)) return true;
  return isType(prev, TOKEN_NAME) &&
         (isKeyword(prev2, KEYWORD_ENUM) || isKeyword(prev2, KEYWORD_CLASS) || isKeyword(prev2, KEYWORD_STRUCT));
}

// A ':' : scope operator, base list, bit-field width, underlying type or label.
void handleColon(statementInfo* st) {
  const int c = skipToNonWhite();
  if (c == ':') {
    setToken(st, TOKEN_DOUBLE_COLON);
    st->haveQualifyingName = false;
    return;
  }
  ungetChar(c);
  const declType decl = st->declaration;
  const bool canInherit = decl == DECL_CLASS || decl == DECL_STRUCT || decl == DECL_INTERFACE;
  const bool colonTyped = isLanguage(Lang_cpp) || isLanguage(Lang_csharp) || isLanguage(Lang_d);
  if (colonTyped && canInherit) {
    readParents(st, ':');
  } else if (colonTyped && decl == DECL_ENUM && isEnumHead(st)) {
    // "enum E : int {": the underlying type is no name of the enum's.
    ungetChar(skipToOneOf("{;"));
  } else if (isLanguage(Lang_d)) {
    // D has no bit-fields: a label ("case 1:", "default:", "again:").
    reinitStatement(st, false);
  } else if (st->parent != nullptr &&
             (st->parent->declaration == DECL_STRUCT || st->parent->declaration == DECL_UNION)) {
    // a bit-field width
    const int next = skipToOneOf(",;");
    if (next == ',')
      setToken(st, TOKEN_COMMA);
    else if (next == ';')
      setToken(st, TOKEN_SEMICOLON);
  } else if (isKeyword(prevToken(st, 1), KEYWORD_DEFAULT) || isKeyword(prevToken(st, 2), KEYWORD_CASE) ||
             st->parent != nullptr) {
    reinitStatement(st, false);
  }
}

// Skips an initializer; returns the character that ended it.
int skipInitializerText(statementInfo* st, bool inEnumBody) {
  for (;;) {
    const int c = skipToNonWhite();
    switch (c) {
      case EOF:
        raise(ExceptionFormattingError);
      case ',':
      case ';':
        return c;
      case '0':
        if (st->implementation == IMP_VIRTUAL) st->implementation = IMP_PURE_VIRTUAL;
        break;
      case '[':
        skipToMatch("[]");
        break;
      case '(':
        skipToMatch("()");
        break;
      case '{':
        skipToMatch("{}");
        break;
      case '<':
        processAngleBracket();
        break;
      case '}':
        if (inEnumBody) return c;
        if (!isBraceFormat()) {
          verbose("%s: unexpected closing brace at line %lu\n", File->name.buffer(), File->lineNumber);
          raise(ExceptionBraceFormattingError);
        }
        break;
      default:
        break;
    }
  }
}

// True after "enum NAME" in Vera, whose enums are written
// "enum NAME = A, B, C;".
bool isVeraEnumList(statementInfo* st) {
  return isLanguage(Lang_vera) && st->declaration == DECL_ENUM && isType(prevToken(st, 1), TOKEN_NAME) &&
         isKeyword(prevToken(st, 2), KEYWORD_ENUM);
}

// Tags a Vera enum and its enumerators, read up to the ';' that ends the
// statement, as if they had been written in braces.
void readVeraEnumList(statementInfo* st) {
  copyToken(&st->blockName, prevToken(st, 1));
  qualifyBlockTag(st, prevToken(st, 1));
  statementInfo body;
  body.parent = st;
  reinitStatement(&body, false);
  int c;
  do {
    c = skipToNonWhite();
    if (isWordStart(c)) {
      tokenInfo* token = currentToken(&body);
      readIdentifier(token, c);
      makeTag(token, &body, true, TAG_ENUMERATOR);
    }
  } while (c != ';' && c != EOF && c != '{' && c != '}');
  if (c == '{' || c == '}') ungetChar(c);
  reinitStatement(st, false);
  setToken(st, TOKEN_SEMICOLON);
}

// An '=' : the initializer is skipped.
void handleAssignment(statementInfo* st) {
  const bool inEnumBody = insideEnumBody(st);
  int c = cppGetc();
  if (c == '=') return;  // "=="
  ungetChar(c);
  if (c == '>' && isLanguage(Lang_csharp) && !st->gotArgs && isType(prevToken(st, 1), TOKEN_NAME)) {
    // An expression-bodied property or indexer: "public int Count => n;"
    if (isMember(st)) makeTag(prevToken(st, 1), st, false, TAG_PROPERTY);
    st->notVariable = true;
  }
  if (isVeraEnumList(st)) {
    readVeraEnumList(st);
    return;
  }
  c = skipInitializerText(st, inEnumBody);
  st->assignment = true;
  if (c == ';') {
    setToken(st, TOKEN_SEMICOLON);
  } else if (c == ',') {
    setToken(st, TOKEN_COMMA);
  } else if (c == '}' && inEnumBody) {
    cppUngetc(c);
    setToken(st, TOKEN_COMMA);
  }
  if (st->scope == SCOPE_EXTERN) st->scope = SCOPE_GLOBAL;
}

// True for the type keywords after which the next name is a declarator.
bool isBaseTypeKeyword(const tokenInfo* token) {
  if (!isType(token, TOKEN_KEYWORD)) return false;
  switch (token->keyword) {
    case KEYWORD_CHAR:
    case KEYWORD_DOUBLE:
    case KEYWORD_FLOAT:
    case KEYWORD_INT:
    case KEYWORD_LONG:
    case KEYWORD_SHORT:
    case KEYWORD_SIGNED:
    case KEYWORD_UNSIGNED:
    case KEYWORD_VOID:
    case KEYWORD_WCHAR_T:
      return true;
    default:
      return false;
  }
}

// In C and C++, a word spelled as annotation macros are that follows a
// declarator's name, itself after a type: it annotates the declarator and
// names nothing.
bool isTrailingAnnotation(const tokenInfo* token, statementInfo* st) {
  if (!(isLanguage(Lang_c) || isLanguage(Lang_cpp)) || !isType(token, TOKEN_NAME) || st->gotArgs) return false;
  const tokenInfo* prev = prevToken(st, 1);
  const tokenInfo* prev2 = prevToken(st, 2);
  // "} tk_core ____cacheline_aligned = {" follows a struct's body.
  if (!isType(prev, TOKEN_NAME) ||
      !(isType(prev2, TOKEN_NAME) || isBaseTypeKeyword(prev2) || isType(prev2, TOKEN_BRACE_CLOSE)))
    return false;
  // In "static constexpr bool __value" the words before are a specifier and
  // a type, and "__value" is the declarator.
  static const char* const typeWords[] = {"bool", "_Bool", "auto", "char8_t", "char16_t", "char32_t"};
  static const char* const specifiers[] = {"constexpr", "constinit", "consteval", "thread_local",
                                           "_Thread_local", "__thread", "typename"};
  for (const char* w : typeWords)
    if (prev->name == w) return false;
  for (const char* w : specifiers)
    if (prev2->name == w) return false;
  // After "_GLIBCXX20_CONSTEXPR _Tp" the next word is the declarator.
  if (isType(prev2, TOKEN_NAME) && looksLikeAnnotation(prev2->name)) return false;
  return looksLikeAnnotation(token->name);
}

// The word in token may annotate the declarator before it: it is dropped
// with its arguments when what follows fits: "static bool debug
// __read_mostly;", "int n GUARDED_BY(mu);", "u32 x __aligned(8);". Before a
// '(' a word with "__" first is a function ("u64 notrace __enter(...)",
// "_Tp __find(...)") unless a value begins its arguments, and "void f
// __P((int a))" keeps its list.
void skipTrailingAnnotation(tokenInfo* token) {
  const int next = skipToNonWhite();
  if (next == '(') {
    const int second = skipToNonWhite();
    const std::string_view name = token->name.view();
    const bool capitals = name.size() < 2 || name[1] != '_' || name[0] != '_';
    // In C a capital begins a constant, as in "__aligned(PAGE_SIZE)".
    const bool valueFirst = isAsciiDigit(second) || second == CPP_STRING_SYMBOL || second == CPP_CHAR_SYMBOL ||
                            (isLanguage(Lang_c) && second >= 'A' && second <= 'Z');
    if (second == '(' || (!capitals && !valueFirst)) {
      ungetChar(second);
      cppUngetc(next);
      return;
    }
    ungetChar(second);
    skipToMatch("()");
  } else {
    ungetChar(next);
    if (!(isOneOf(next, ";=,[:{") || isWordStart(next))) return;
  }
  initToken(token);
}

// C++: "auto [a, b] = ...;" declares each name in the brackets.
void readStructuredBindings(statementInfo* st) {
  tokenInfo* token = currentToken(st);
  st->declaration = DECL_BASE;
  st->haveQualifyingName = true;
  int c;
  do {
    c = skipToNonWhite();
    if (isWordStart(c)) {
      readIdentifier(token, c);
      qualifyVariableTag(st, token);
    }
  } while (c != ']' && c != EOF && c != ';' && c != '{' && c != '}');
  if (c != ']') ungetChar(c);
  initToken(token);
  // The type word before the brackets declares nothing itself.
  st->notVariable = true;
}

// A word, or a character that only changes the statement's state.
void handleOtherChar(statementInfo* st, int c) {
  const tokenInfo* prev = prevToken(st, 1);
  if (isLanguage(Lang_d) && !st->inFunction && handleDChar(st, c)) {
    // an attribute or a number
  } else if (isWordStart(c)) {
    tokenInfo* token = currentToken(st);
    readIdentifier(token, c);
    if (isLanguage(Lang_d) && !isType(token, TOKEN_NONE) && handleDWord(st, token)) return;
    if (isTrailingAnnotation(token, st)) skipTrailingAnnotation(token);
    if (!isType(token, TOKEN_NONE)) processToken(token, st);
    // In "A::B x;" the qualifier belongs to the type, not to x.
    if (isType(&st->context, TOKEN_NAME) && isType(currentToken(st), TOKEN_NAME) && isType(prev, TOKEN_NAME))
      initToken(&st->context);
  } else if (c == '.' || c == '-') {
    // In D a '.' among declarations qualifies a type name (Object.Monitor m;).
    if (!st->assignment && !(c == '.' && isLanguage(Lang_d) && !st->inFunction)) st->notVariable = true;
    if (c == '-') {
      const int next = cppGetc();
      if (next != '>') ungetChar(next);
    }
  } else if (c == '!' && isLanguage(Lang_d)) {
    skipDTemplateArguments();
  } else if (c == '!' || c == '>') {
    const int next = cppGetc();
    if (next != '=')
      ungetChar(next);
    else if (st->inFunction)
      st->notVariable = true;  // "x >>= n;" and comparisons declare nothing
  } else if (c == '@' && isLanguage(Lang_java)) {
    skipAnnotation(st);
  } else if (c == CPP_STRING_SYMBOL && !st->haveQualifyingName && st->scope == SCOPE_EXTERN) {
    // extern "C"
    st->declaration = DECL_NOMANGLE;
    st->scope = SCOPE_GLOBAL;
  }
}

// True at a '{' that initializes the C++ declarator just before it.
inline bool isBraceInitializer(statementInfo* st) {
  return isLanguage(Lang_cpp) && st->declaration == DECL_BASE && isType(prevToken(st, 1), TOKEN_NAME);
}

// Reads characters until the statement has a new token.
void readNextToken(statementInfo* st) {
  do {
    const int c = skipToNonWhite();
    switch (c) {
      case EOF: raise(ExceptionEOF);
      case '(': classifyParens(st); break;
      case '<':
        if (processAngleBracket() && st->inFunction) st->notVariable = true;  // "x <<= n;"
        break;
      case '*': st->haveQualifyingName = false; break;
      case ',': setToken(st, TOKEN_COMMA); break;
      case ':': handleColon(st); break;
      case ';': setToken(st, TOKEN_SEMICOLON); break;
      case '=': handleAssignment(st); break;
      case '[':
        if (isLanguage(Lang_cpp) && isType(prevToken(st, 1), TOKEN_NAME) && prevToken(st, 1)->name == "auto" &&
            !st->gotArgs) {
          readStructuredBindings(st);
        } else {
          if (isLanguage(Lang_csharp) && isKeyword(prevToken(st, 1), KEYWORD_THIS) && isMember(st)) {
            // An indexer, "public int this[int i] { get ... }", is the property "this".
            prevToken(st, 1)->type = TOKEN_NAME;
            prevToken(st, 1)->keyword = KEYWORD_NONE;
            processName(st);
          }
          skipToMatch("[]");
        }
        break;
      case '{':
        if (isBraceInitializer(st)) {
          // "int y{1};": the braces initialize the name before them.
          skipToMatch("{}");
          st->assignment = true;
        } else {
          setToken(st, TOKEN_BRACE_OPEN);
        }
        break;
      case '}':
        if (!closeDAttributeBlock(st)) setToken(st, TOKEN_BRACE_CLOSE);
        break;
      default: handleOtherChar(st, c); break;
    }
  } while (isType(currentToken(st), TOKEN_NONE));
}

// True when the current token ends the statement.
bool endsStatement(statementInfo* st) {
  const tokenInfo* token = currentToken(st);
  if (isType(token, TOKEN_SEMICOLON)) return true;
  if (!isType(token, TOKEN_BRACE_CLOSE)) return false;
  // D and Vera, like Java and C#, write no ';' after a class body.
  if (isLanguage(Lang_java) || isLanguage(Lang_csharp) || isLanguage(Lang_d) || isLanguage(Lang_vera))
    return true;
  return !isContextualStatement(st);
}

// After a token: the next declarator, the end of the statement, or the next token.
void finishToken(statementInfo* st) {
  if (isType(currentToken(st), TOKEN_COMMA)) {
    reinitStatement(st, true);
  } else if (endsStatement(st)) {
    reinitStatement(st, false);
    cppEndStatement();
  } else {
    cppBeginStatement();
    advanceToken(st);
  }
}

void createTags(unsigned nestLevel, statementInfo* parent);

// A '{': parses the block's statements or skips it.
void enterBlock(statementInfo* st, unsigned nestLevel) {
  if (isLanguage(Lang_d) && st->declaration == DECL_VERSION && !st->inFunction) {
    // The declarations of a D version branch belong to the enclosing scope.
    ++st->dOpenAttributeBlocks;
    reinitStatement(st, false);
    return;
  }
  if (nestLevel > MaxBlockNesting) {
    skipToMatch("{}");
  } else {
    switch (st->declaration) {
      case DECL_CLASS:
      case DECL_ENUM:
      case DECL_INTERFACE:
      case DECL_NAMESPACE:
      case DECL_NOMANGLE:
      case DECL_STRUCT:
      case DECL_UNION:
        createTags(nestLevel, st);
        break;
      case DECL_TEMPLATE:
      case DECL_VERSION:
        st->inFunction = false;
        createTags(nestLevel, st);
        break;
      case DECL_FUNCTION:
      case DECL_TASK:
        st->inFunction = true;
        [[fallthrough]];
      default:
        if (includeTag(TAG_LOCAL, false))
          createTags(nestLevel, st);
        else
          skipToMatch("{}");
        break;
    }
  }
  advanceToken(st);
  setToken(st, TOKEN_BRACE_CLOSE);
}

// Parses one block level until its closing brace.
void createTags(unsigned nestLevel, statementInfo* parent) {
  StatementScope scope{parent};
  statementInfo* st = createStatement(parent, nestLevel);
  for (;;) {
    readNextToken(st);
    tokenInfo* token = currentToken(st);
    if (isType(token, TOKEN_BRACE_CLOSE)) {
      if (nestLevel > 0) return;
      verbose("%s: unexpected closing brace at line %lu\n", File->name.buffer(), File->lineNumber);
      // The second pass trusts braces in column 1: a stray one is dropped
      // so that the declarations after it are still found.
      if (!isBraceFormat()) raise(ExceptionBraceFormattingError);
      setToken(st, TOKEN_NONE);
    } else if (isType(token, TOKEN_DOUBLE_COLON)) {
      appendQualifier(st, prevToken(st, 1));
      advanceToken(st);
    } else {
      emitTagsForToken(st);
      if (isType(token, TOKEN_BRACE_OPEN)) {
        enterBlock(st, nestLevel + 1);
      } else if (isFileScopedNamespace(st) && nestLevel == 0) {
        // The rest of the file is the namespace's block (there is one, at
        // the top of the file).
        createTags(nestLevel + 1, st);
        advanceToken(st);
        setToken(st, TOKEN_BRACE_CLOSE);
      }
      finishToken(st);
    }
  }
}

// The literal forms of the current language beyond plain strings and characters.
unsigned literalForms() {
  if (isLanguage(Lang_cpp)) return CPP_LIT_RAW | CPP_LIT_DIGIT_SEPARATOR;
  if (isLanguage(Lang_c)) return CPP_LIT_DIGIT_SEPARATOR;
  if (isLanguage(Lang_java)) return CPP_LIT_TRIPLE_QUOTE;
  if (isLanguage(Lang_csharp)) return CPP_LIT_VERBATIM | CPP_LIT_TRIPLE_QUOTE | CPP_LIT_INTERPOLATED;
  if (isLanguage(Lang_d)) return CPP_LIT_D;
  return 0;
}

// The pass entry shared by the six languages.
bool findCFamilyTags(unsigned passCount, langType language) {
  CurrentLanguage = language;
  cppInit(passCount > 1, literalForms());
  Signature.clear();
  CollectingSignature = false;
  exception_t exception = ExceptionNone;
  try {
    createTags(0, nullptr);
  } catch (const CFamilyException& e) {
    exception = e.value;
  }
  CurrentStatement = nullptr;
  CollectingSignature = false;
  // Nothing pushed back may outlive the pass: the next open would read it.
  if (File->ungetch != 0) fileGetc();
  bool retry = false;
  if (exception == ExceptionBraceFormattingError && passCount == 1) {
    verbose("%s: retrying file with fallback brace matching algorithm\n", File->name.buffer());
    retry = true;
  }
  cppTerminate();
  return retry;
}

bool findCTags(unsigned passCount) { return findCFamilyTags(passCount, Lang_c); }
bool findCppTags(unsigned passCount) { return findCFamilyTags(passCount, Lang_cpp); }
bool findCsharpTags(unsigned passCount) { return findCFamilyTags(passCount, Lang_csharp); }
bool findDTags(unsigned passCount) { return findCFamilyTags(passCount, Lang_d); }
bool findJavaTags(unsigned passCount) { return findCFamilyTags(passCount, Lang_java); }
bool findVeraTags(unsigned passCount) { return findCFamilyTags(passCount, Lang_vera); }

// Initialisers: record each language and register its keywords.
void initializeCParser(langType language) {
  Lang_c = language;
  buildKeywordHash(language, 0);
}
void initializeCppParser(langType language) {
  Lang_cpp = language;
  buildKeywordHash(language, 1);
}
void initializeCsharpParser(langType language) {
  Lang_csharp = language;
  buildKeywordHash(language, 2);
}
void initializeDParser(langType language) {
  Lang_d = language;
  buildKeywordHash(language, 3);
}
void initializeJavaParser(langType language) {
  Lang_java = language;
  buildKeywordHash(language, 4);
}
void initializeVeraParser(langType language) {
  Lang_vera = language;
  buildKeywordHash(language, 5);
}

// Default extensions.
const char* const CExtensions[] = {"c", nullptr};
const char* const CppExtensions[] = {"c++", "cc", "cp", "cpp", "cxx", "h", "h++", "hh", "hp", "hpp", "hxx", nullptr};
const char* const CsharpExtensions[] = {"cs", nullptr};
const char* const DExtensions[] = {"d", nullptr};
const char* const JavaExtensions[] = {"java", nullptr};
const char* const VeraExtensions[] = {"vr", "vri", "vrh", nullptr};

std::unique_ptr<parserDefinition> newDefinition(const char* name, kindOption* kinds, unsigned kindCount,
                                                const char* const* extensions, rescanParser parser,
                                                parserInitialize initialize) {
  std::unique_ptr<parserDefinition> def = parserNew(name);
  def->kinds = kinds;
  def->kindCount = kindCount;
  def->extensions = extensions;
  def->parser2 = parser;
  def->initialize = initialize;
  return def;
}

template <size_t N>
constexpr unsigned countOf(const kindOption (&)[N]) {
  return static_cast<unsigned>(N);
}

}  // namespace

// The macro kind of the current language (C's for Java, which has none).
bool includingDefineTags() {
  if (isLanguage(Lang_csharp)) return CsharpKinds[CSK_DEFINE].enabled;
  if (isLanguage(Lang_vera)) return VeraKinds[VK_DEFINE].enabled;
  // Java has no macro kind of its own.
  return CKinds[CK_DEFINE].enabled;
}

// The six language definitions.
std::unique_ptr<parserDefinition> CParser() {
  return newDefinition("C", CKinds, countOf(CKinds), CExtensions, findCTags, initializeCParser);
}
std::unique_ptr<parserDefinition> CppParser() {
  return newDefinition("C++", CKinds, countOf(CKinds), CppExtensions, findCppTags, initializeCppParser);
}
std::unique_ptr<parserDefinition> CsharpParser() {
  return newDefinition("C#", CsharpKinds, countOf(CsharpKinds), CsharpExtensions, findCsharpTags,
                       initializeCsharpParser);
}
std::unique_ptr<parserDefinition> DParser() {
  return newDefinition("D", CKinds, countOf(CKinds), DExtensions, findDTags, initializeDParser);
}
std::unique_ptr<parserDefinition> JavaParser() {
  return newDefinition("Java", JavaKinds, countOf(JavaKinds), JavaExtensions, findJavaTags,
                       initializeJavaParser);
}
std::unique_ptr<parserDefinition> VeraParser() {
  return newDefinition("Vera", VeraKinds, countOf(VeraKinds), VeraExtensions, findVeraTags,
                       initializeVeraParser);
}
