// Tag entries and the three line formats.
#include "output/entry.h"

#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "main/options.h"
#include "parse/parse.h"
#include "parse/read.h"
#include "util/general.h"
#include "util/routines.h"

namespace {

// At most this many characters of a source line go into a search pattern
// or a cross-reference line. A line of minified code can carry thousands of
// tags; copying all of it into every one of them would make the output grow
// with the square of the line's length. A pattern cut short still finds its
// line (it only loses its '$' anchor).
constexpr size_t kMaxPatternLength = 1000;

// A deferred anonymous name is "__anon", this byte, the file's own count and
// the closing byte. Neither byte can be part of an identifier.
constexpr char kAnonymousOpen = '\x01';
constexpr char kAnonymousClose = '\x02';

// Where to cut text of length n so that at most max bytes stay and no UTF-8
// sequence is split.
size_t cutLength(const char* text, size_t n, size_t max) {
  if (n <= max) return n;
  size_t cut = max;
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
  return cut;
}

bool isIdentifierCharacter(char c) {
  return isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$';
}

// Where token first stands in text as a whole word, or else where it first
// occurs at all, so that the name of "#define def 1" is not found inside the
// keyword; npos when it does not occur.
size_t findName(std::string_view text, std::string_view token) {
  const size_t firstAny = text.find(token);
  for (size_t at = firstAny; at != std::string_view::npos; at = text.find(token, at + 1)) {
    const bool before = at > 0 && isIdentifierCharacter(text[at - 1]);
    const bool after = at + token.size() < text.size() && isIdentifierCharacter(text[at + token.size()]);
    if (!before && !after) return at;
  }
  return firstAny;
}

// Whether the first bytes of a line, read up to window, cut a pattern after
// token just as the whole line would. Past kMaxPatternLength the pattern is
// cut anyway, so only one case needs the rest: the name first occurs within
// that length but not as a whole word, and no whole-word occurrence is
// there; a whole-word one further on would be preferred to it.
bool prefixDecidesCut(std::string_view prefix, size_t window, std::string_view token) {
  if (prefix.size() < window || token.empty()) return true;  // the whole line was read
  const size_t at = findName(prefix, token);
  if (at == std::string_view::npos || at >= kMaxPatternLength) return true;
  const bool before = at > 0 && isIdentifierCharacter(prefix[at - 1]);
  const bool after = isIdentifierCharacter(prefix[at + token.size()]);
  return !before && !after;
}

// How much of a definition's line an etags record carries. A line that fits
// the limit goes whole. From a longer one the record keeps the part up to
// and including the name when the name lies within the limit, else the limit
// cut at a character boundary: Emacs turns the text into a regular
// expression, and one built from a line of minified code is too big for it.
size_t etagsTextLength(std::string_view text, const char* name) {
  if (text.size() <= kMaxPatternLength) return text.size();
  const std::string_view token(name);
  const size_t at = token.empty() ? std::string_view::npos : findName(text, token);
  if (at != std::string_view::npos && at + token.size() <= kMaxPatternLength) return at + token.size();
  return cutLength(text.data(), text.size(), kMaxPatternLength);
}

// True when the source line starting at position holds a NUL byte with
// nothing but blanks before it: the pattern, which stops at the NUL, would
// then match every line (or every indented one).
bool lineStartsWithNul(long position) {
  if (!File->hasNul || position < 0 || static_cast<size_t>(position) >= File->size) return false;
  for (const char* p = File->data + position; p < File->data + File->size; ++p) {
    if (*p == '\0') return true;
    if (*p != ' ' && *p != '\t') return false;
  }
  return false;
}

// True when the source line starting at position ends in CR LF while some
// line of the same file ends in a bare LF. An editor reads such a file with
// LF line ends and shows the CR as the line's last character, so a pattern
// anchored with '$' after the text would never match it.
bool endsInCrOfMixedFile(long position) {
  if (position < 0 || static_cast<size_t>(position) >= File->size) return false;
  const char* start = File->data + position;
  const char* end = File->data + File->size;
  const char* nl = static_cast<const char*>(memchr(start, '\n', static_cast<size_t>(end - start)));
  if (nl == nullptr || nl == start || nl[-1] != '\r') return false;
  // One scan per file, remembered for the file's other lines.
  thread_local const char* cachedData = nullptr;
  thread_local size_t cachedSize = 0;
  thread_local std::string cachedName;
  thread_local bool cachedMixed = false;
  if (cachedData != File->data || cachedSize != File->size || cachedName != File->name.buffer()) {
    cachedData = File->data;
    cachedSize = File->size;
    cachedName = File->name.buffer();
    cachedMixed = false;
    for (const char* p = File->data; p < end; ++p) {
      p = static_cast<const char*>(memchr(p, '\n', static_cast<size_t>(end - p)));
      if (p == nullptr) break;
      if (p == File->data || p[-1] != '\r') {
        cachedMixed = true;
        break;
      }
    }
  }
  return cachedMixed;
}

// Writes n in decimal, as "%lu" would, without the cost of a format.
void writeNumber(std::string& out, unsigned long n) {
  char digits[24];
  size_t at = sizeof digits;
  do {
    digits[--at] = static_cast<char>('0' + n % 10);
    n /= 10;
  } while (n != 0);
  out.append(digits + at, sizeof digits - at);
}

// The bytes a pattern run stops at, for the delimiter searchChar: line
// ends, the backslash, the delimiter and '$'. One table look-up per byte.
const bool* patternStops(char searchChar) {
  struct Table {
    bool stop[256] = {};
    explicit Table(char delimiter) {
      for (unsigned char c : {'\n', '\r', '\\', '$'}) stop[c] = true;
      stop[static_cast<unsigned char>(delimiter)] = true;
    }
  };
  static const Table forward('/');
  static const Table backward('?');
  return searchChar == '?' ? backward.stop : forward.stop;
}

// Re-reads the definition's source line into Tags->line.
const char* rereadLine(const tagEntryInfo* tag, long* offset) {
  return readSourceLine(&Tags->line, tag->filePosition, offset);
}

// Writes the search pattern of tag: delimiter, '^', the escaped line, and
// '$' when the whole line up to its line feed was written.
void writePattern(std::string& out, const tagEntryInfo* tag) {
  // A truncated line needs the name found in it; any other needs only as
  // much of its line as a pattern may hold.
  if (tag->truncateLine) {
    // The name is looked for in as much of the line as the pattern can hold
    // (and the name past it), so that a line of many tags is not read whole
    // for each of them.
    const size_t window = kMaxPatternLength + strlen(tag->name) + 2;
    readSourceLinePrefix(&Tags->line, tag->filePosition, nullptr, window);
    if (!prefixDecidesCut(Tags->line.view(), window, tag->name)) rereadLine(tag, nullptr);
  } else {
    readSourceLinePrefix(&Tags->line, tag->filePosition, nullptr, kMaxPatternLength);
  }
  vString& line = Tags->line;
  const char searchChar = Option.backward ? '?' : '/';
  if (tag->truncateLine) truncateTagLine(&line, tag->name, false);
  const char* text = line.buffer();
  const size_t length = line.length();
  const size_t limit = cutLength(text, length, kMaxPatternLength);
  out.push_back(searchChar);
  out.push_back('^');
  size_t i = 0;
  while (i < limit) {
    // Runs of characters that need no escape go out in one piece.
    const bool* stops = patternStops(searchChar);
    size_t run = i;
    while (run < limit && !stops[static_cast<unsigned char>(text[run])]) ++run;
    out.append(std::string_view(text + i, run - i));
    i = run;
    if (i == limit) break;
    const char c = text[i];
    if (c == '\n' || c == '\r') break;
    // A '$' written last (before the line feed, at the end of a file without
    // one, or where a long line is cut) would read as the end-of-line anchor.
    if (c != '$' || i + 1 == limit || text[i + 1] == '\n' || text[i + 1] == '\r') out.push_back('\\');
    out.push_back(c);
    ++i;
  }
  // The anchor only when the line was written to its line feed: a line cut
  // at a lone carriage return would no longer match with it, nor would a
  // CR LF line among LF lines.
  if (i < length && text[i] == '\n' && !endsInCrOfMixedFile(tag->filePosition)) out.push_back('$');
  out.push_back(searchChar);
}

// Appends a name of tag to the tag lines; in a file that defers the numbers
// of its anonymous blocks, notes where their placeholders went. Only names
// made by the parser can hold one: source text (patterns, signatures, the
// file names of line directives) is never scanned.
void appendName(std::string& out, const char* name, const tagEntryInfo* tag) {
  const size_t at = out.size();
  out.append(name);
  fileTags& tags = *Tags;
  if (tags.anonymousCount == 0 || !tags.deferAnonymous || tag->isFileEntry) return;
  for (size_t p = out.find(kAnonymousOpen, at); p != std::string::npos; p = out.find(kAnonymousOpen, p + 1))
    tags.anonymousMarks.push_back(p);
}

void writeExtensionFields(std::string& out, const tagEntryInfo* tag) {
  const auto& want = Option.extensionFields;
  const auto& fields = tag->extensionFields;
  bool first = true;
  auto begin = [&]() {
    if (first) {
      out.append(";\"");
      first = false;
    }
    out.push_back('\t');
  };
  const char* kindKey = want.kindKey ? "kind:" : "";
  if (tag->kindName != nullptr && (want.kindLong || (want.kind && tag->kind == '\0'))) {
    begin();
    out.append(kindKey);
    out.append(tag->kindName);
  } else if (tag->kind != '\0' && (want.kind || (want.kindLong && tag->kindName == nullptr))) {
    begin();
    out.append(kindKey);
    out.push_back(tag->kind);
  }
  if (want.lineNumber) {
    begin();
    out.append("line:");
    writeNumber(out, tag->lineNumber);
  }
  if (want.language && tag->language != nullptr) {
    begin();
    out.append("language:");
    out.append(tag->language);
  }
  if (want.scope && fields.scope[0] != nullptr && fields.scope[1] != nullptr) {
    begin();
    out.append(fields.scope[0]);
    out.push_back(':');
    appendName(out, fields.scope[1], tag);
  }
  if (want.typeRef && fields.typeRef[0] != nullptr && fields.typeRef[1] != nullptr) {
    begin();
    out.append("typeref:");
    out.append(fields.typeRef[0]);
    out.push_back(':');
    appendName(out, fields.typeRef[1], tag);
  }
  if (want.fileScope && tag->isFileScope) {
    begin();
    out.append("file:");
  }
  if (want.inheritance && fields.inheritance != nullptr) {
    begin();
    out.append("inherits:");
    out.append(fields.inheritance);
  }
  if (want.access && fields.access != nullptr) {
    begin();
    out.append("access:");
    out.append(fields.access);
  }
  if (want.implementation && fields.implementation != nullptr) {
    begin();
    out.append("implementation:");
    out.append(fields.implementation);
  }
  if (want.signature && fields.signature != nullptr) {
    begin();
    out.append("signature:");
    out.append(fields.signature);
  }
}

// Writes one vi-style tag line (formats 1 and 2).
void writeViEntry(const tagEntryInfo* tag) {
  std::string& out = Tags->text;
  appendName(out, tag->name, tag);
  out.push_back('\t');
  out.append(tag->sourceFileName);
  out.push_back('\t');
  if (tag->lineNumberEntry || lineStartsWithNul(tag->filePosition))
    writeNumber(out, tag->lineNumber);
  else
    writePattern(out, tag);
  if (Option.tagFileFormat > 1) writeExtensionFields(out, tag);
  out.push_back('\n');
}

// Adds one record to the etags section being built.
void writeEtagsEntry(const tagEntryInfo* tag) {
  std::string& section = Tags->etagsSection;
  char number[64];
  if (tag->isFileEntry) {
    section.push_back('\177');
    section.append(tag->name);
    snprintf(number, sizeof number, "\001%lu,0\n", tag->lineNumber);
    section.append(number);
    return;
  }
  long seekValue = 0;
  // The limit and the line feed are as much as the text can use.
  readSourceLinePrefix(&Tags->line, tag->filePosition, &seekValue, kMaxPatternLength + 1);
  vString& line = Tags->line;
  if (tag->truncateLine) truncateTagLine(&line, tag->name, true);
  // A line feed in the text would end the record early; a truncated line
  // keeps one when its name is not in it.
  line.stripNewline();
  section.append(line.view().substr(0, etagsTextLength(line.view(), tag->name)));
  section.push_back('\177');
  section.append(tag->name);
  snprintf(number, sizeof number, "\001%lu,%ld\n", tag->lineNumber, seekValue);
  section.append(number);
}

// Writes one cross-reference line.
void writeXrefEntry(const tagEntryInfo* tag) {
  std::string& out = Tags->text;
  readSourceLinePrefix(&Tags->line, tag->filePosition, nullptr, kMaxPatternLength);
  if (Option.tagFileFormat == 1)
    appendFormat(out, "%-16s %4lu %-16s ", tag->name, tag->lineNumber, tag->sourceFileName);
  else
    appendFormat(out, "%-16s %-10s %4lu %-16s ", tag->name,
                 tag->kindName != nullptr ? tag->kindName : "", tag->lineNumber,
                 tag->sourceFileName);
  const char* p = Tags->line.buffer();
  while (isspace(static_cast<unsigned char>(*p))) ++p;
  bool inSpace = false;
  const char* stop = p + cutLength(p, strlen(p), kMaxPatternLength);
  for (; p < stop && *p != '\n'; ++p) {
    if (isspace(static_cast<unsigned char>(*p))) {
      inSpace = true;
      continue;
    }
    if (inSpace) out.push_back(' ');
    inSpace = false;
    out.push_back(*p);
  }
  out.push_back('\n');
}

// The main thread's tags.
fileTags MainTags;

}  // namespace

thread_local constinit fileTags* Tags = &MainTags;

void fileTags::clear() {
  text.clear();
  count = 0;
  etagsSection.clear();
  anonymousCount = 0;
  anonymousMarks.clear();
}

std::string nextAnonymousName() {
  fileTags& tags = *Tags;
  std::string name = "__anon";
  if (tags.deferAnonymous) {
    // The placeholder: the file's own count between the marks.
    name.push_back(kAnonymousOpen);
    name += std::to_string(++tags.anonymousCount);
    name.push_back(kAnonymousClose);
    return name;
  }
  if (!tags.haveAnonymousBase) {
    tags.anonymousFirst = tags.anonymousBase != nullptr ? tags.anonymousBase(tags.anonymousContext) : 0;
    tags.haveAnonymousBase = true;
  }
  return name + std::to_string(tags.anonymousFirst + ++tags.anonymousCount);
}

void numberAnonymousNames(fileTags& tags, unsigned long before) {
  if (tags.anonymousMarks.empty()) return;
  std::string numbered;
  numbered.reserve(tags.text.size() + tags.anonymousMarks.size() * 4);
  size_t from = 0;
  for (size_t mark : tags.anonymousMarks) {
    // The mark opens the file's own count, which ends at the closing byte.
    unsigned long own = 0;
    size_t end = mark + 1;
    while (end < tags.text.size() && tags.text[end] >= '0' && tags.text[end] <= '9')
      own = own * 10 + static_cast<unsigned long>(tags.text[end++] - '0');
    if (end >= tags.text.size() || tags.text[end] != kAnonymousClose) continue;
    numbered.append(tags.text, from, mark - from);
    numbered += std::to_string(before + own);
    from = end + 1;
  }
  numbered.append(tags.text, from);
  tags.text.swap(numbered);
  tags.anonymousMarks.clear();
}

void makeSimpleTag(const vString& name, const kindOption* kinds, int kind) {
  if (!kinds[kind].enabled || name.empty()) return;
  tagEntryInfo e;
  initTagEntry(&e, name.buffer());
  e.kindName = kinds[kind].name;
  e.kind = static_cast<char>(kinds[kind].letter);
  makeTagEntry(&e);
}

void truncateTagLine(vString* line, const char* token, bool discardNewline) {
  const std::string& text = line->str();
  const size_t tokenLength = strlen(token);
  if (tokenLength == 0) return;
  const size_t found = findName(text, token);
  if (found == std::string::npos) return;
  size_t cut = found + tokenLength;
  if (cut < text.size() && !(discardNewline && text[cut] == '\n')) ++cut;
  line->truncate(cut);
}

void initTagEntry(tagEntryInfo* e, const char* name) {
  *e = tagEntryInfo();
  e->lineNumberEntry = (Option.locate == EX_LINENUM);
  e->lineNumber = File->source.lineNumber;
  e->language = getLanguageName(File->source.language);
  e->filePosition = File->filePosition;
  e->sourceFileName = File->source.tagPath.c_str();
  e->name = name;
}

void makeTagEntry(const tagEntryInfo* tag) {
  if (tag->name[0] == '\0') {
    error(WARNING, "ignoring null tag in %s", File->name.buffer());
    return;
  }
  // With --file-scope=no, names visible only inside their file are left out.
  if (tag->isFileScope && !Option.include.fileScope) return;
  if (Option.xref) {
    if (!tag->isFileEntry) writeXrefEntry(tag);
  } else if (Option.etags) {
    writeEtagsEntry(tag);
  } else {
    writeViEntry(tag);
  }
  ++Tags->count;
}

void makeFileEntry(const char* fileName) {
  tagEntryInfo tag;
  initTagEntry(&tag, baseFilename(fileName));
  tag.isFileEntry = true;
  tag.lineNumberEntry = true;
  tag.lineNumber = 1;
  tag.kindName = "file";
  tag.kind = 'F';
  makeTagEntry(&tag);
}

void beginEtagsFile() { Tags->etagsSection.clear(); }

void endEtagsFile(const char* name) {
  std::string& out = Tags->text;
  appendFormat(out, "\f\n%s,%ld\n", name, static_cast<long>(Tags->etagsSection.size()));
  out.append(Tags->etagsSection);
  Tags->etagsSection.clear();
}
