/*
 * Feeds strings of option words through the argument iterator and parseOptions, then checks what
 * they left in the global Option record and in LanguageTable, or what they printed. Both outlive a
 * single test, so the closing lines of a test put settings back for the tests after it, and many
 * tables of cases build on the state left by the row before. Options that end the program run
 * inside EXPECT_EXIT, in a child process whose changes do not reach the parent. Warnings and
 * progress messages are read by capturing the standard streams.
 */
#include "main/options.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

#include "main/args.h"
#include "main/handlers.h"
#include "parse/parse.h"

namespace {

// Builds the registry and the defaults once for the whole test binary.
class OptionsEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    // The language registry has to exist before initOptions, because the defaults that it installs
    // include the language maps.
    initializeParsing();
    initOptions();
  }
};
// Registered while static objects are initialized, so the environment is known before the tests
// start. The variable serves to make the call happen; googletest owns the object from then on, so
// it must not be deleted here.
const auto* const Environment = ::testing::AddGlobalTestEnvironment(new OptionsEnvironment);

// Runs whitespace-separated option words as the environment variable would.
// The words must all be options: a non-option would count as a file name.
void run(const char* words) {
  // Words are split at whitespace, so an option and its separate parameter, as in "-I a,b", become
  // two words, and a path holding a blank cannot be passed this way. A fatal option exits inside
  // parseOptions and never comes back to the delete, which is why such words must run within
  // EXPECT_EXIT.
  cookedArgs* args = cArgNewFromString(words);
  parseOptions(args);
  cArgDelete(args);
}

// The extension fields as a string of their letters, in a fixed order.
std::string fieldLetters() {
  // Taken by reference, so each call sees the fields as they are now. 'K' reads
  // extensionFields.kindLong, which is separate from the kindLong directly in Option.
  const auto& f = Option.extensionFields;
  std::string s;
  // The order of this array is the order of the result: the defaults have fileScope, kind, scope
  // and typeRef on and so give "fkst". A new field needs an entry here, or its changes go unseen
  // by these tests.
  const std::pair<char, bool> fields[] = {{'a', f.access},      {'f', f.fileScope},      {'i', f.inheritance},
                                          {'k', f.kind},        {'K', f.kindLong},       {'l', f.language},
                                          {'m', f.implementation}, {'n', f.lineNumber},  {'s', f.scope},
                                          {'S', f.signature},   {'t', f.typeRef},        {'z', f.kindKey}};
  for (auto [letter, on] : fields)
    if (on) s.push_back(letter);
  return s;
}

TEST(FieldsOption, FlagsSwitchFieldsInOrder) {
  // A value that starts without a sign clears the fields first, while a sign edits the current
  // ones and holds until the next sign. From "fkst", "+S-t+z" adds S, drops t and adds z, leaving
  // f, k, S, s and z. An empty value clears and adds nothing.
  const struct {
    const char* words;  // options run from the defaults
    const char* want;   // fields on afterwards
  } cases[] = {
      {"", "fkst"},
      {"--fields=+n", "fknst"},
      {"--fields=+n --fields=k", "kn"},  // n and S survive a reset
      {"--fields=-k", "fst"},
      {"--fields=", ""},
      {"--fields=+S-t+z", "fkSsz"},
      {"--fields=afmikKlnsStz", "afikKlmnsStz"},
  };
  for (const auto& c : cases) {
    // Assigning {} applies the member initializers of the struct, so this brings back the defaults
    // "fkst" rather than turning the fields off. Each row therefore starts afresh.
    Option.extensionFields = {};
    run(c.words);
    std::string want = c.want;
    std::string got = fieldLetters();
    // Both strings are sorted so that a row may list its letters in any order: "kn" would
    // otherwise have to follow the order of fieldLetters().
    std::sort(want.begin(), want.end());
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, want) << c.words;
  }
  Option.extensionFields = {};
}

TEST(FieldsOption, UnknownLetterWarnsAndTheOthersStillApply) {
  Option.extensionFields = {};
  testing::internal::CaptureStderr();
  // The unsigned value first clears the defaults, then k is switched on and x is reported. The
  // result "k" shows both that the reset took place and that the bad letter did not undo the good
  // one.
  run("--fields=kx");
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(fieldLetters(), "k");
  EXPECT_NE(err.find("Warning: Unsupported parameter 'x' for \"fields\" option"), std::string::npos) << err;
  Option.extensionFields = {};
}

TEST(ExtraOption, ResetUnlessSigned) {
  // Rows with two options show the difference a sign makes: "f" then "q" leaves only q, as the
  // second value clears the first, but "f" then "+q" leaves both. "fq" then "-f" takes f away and
  // keeps q. --file-tags sets the same flag as the letter f.
  const struct {
    const char* words;
    bool fileNames, qualified;
  } cases[] = {
      {"--extra=q", false, true},
      {"--extra=f --extra=q", false, true},
      {"--extra=f --extra=+q", true, true},
      {"--extra=fq --extra=-f", false, true},
      {"--file-tags", true, false},
      {"--file-tags=no", false, false},
  };
  for (const auto& c : cases) {
    Option.include.fileNames = Option.include.qualifiedTags = false;
    run(c.words);
    EXPECT_EQ(Option.include.fileNames, c.fileNames) << c.words;
    EXPECT_EQ(Option.include.qualifiedTags, c.qualified) << c.words;
  }
  Option.include.fileNames = Option.include.qualifiedTags = false;
}

TEST(BooleanOptions, ValuesIgnoreCase) {
  const struct {
    const char* words;
    bool want;
  } cases[] = {
      {"--recurse", true},    {"--recurse=yes", true}, {"--recurse=on", true}, {"--recurse=1", true},
      {"--recurse=Y", true},  {"--recurse=off", false}, {"--recurse=0", false}, {"--recurse=No", false},
      {"--recurse=N", false},
  };
  for (const auto& c : cases) {
    // Starts from the opposite of the expected value, so a row passes only if the option really
    // wrote the setting.
    Option.recurse = !c.want;
    run(c.words);
    EXPECT_EQ(Option.recurse, c.want) << c.words;
  }
  Option.recurse = false;
}

TEST(ValueOptions, ExcmdFormatAndSort) {
  run("--excmd=number");
  EXPECT_EQ(Option.locate, EX_LINENUM);
  run("--excmd=pattern");
  EXPECT_EQ(Option.locate, EX_PATTERN);
  // The initial is compared with its case: "nothing" counts as number, yet "--excmd=Number" is a
  // fatal error in the FatalValues table. The values of --sort differ here, since "FoldCase" is
  // accepted below.
  run("--excmd=nothing");  // only the initial counts
  EXPECT_EQ(Option.locate, EX_LINENUM);
  run("--excmd=mix");
  EXPECT_EQ(Option.locate, EX_MIX);
  run("-n");
  EXPECT_EQ(Option.locate, EX_LINENUM);
  run("-N");
  EXPECT_EQ(Option.locate, EX_PATTERN);
  Option.locate = EX_MIX;

  run("--format=1");
  EXPECT_EQ(Option.tagFileFormat, 1u);
  run("--format=0");
  EXPECT_EQ(Option.tagFileFormat, 0u);
  // Digits are read up to the first other character, so "2x" gives 2, while "x" alone holds no
  // digit and is fatal. This also leaves the format at its default of 2, so nothing needs
  // restoring.
  run("--format=2x");  // text after the digits is ignored
  EXPECT_EQ(Option.tagFileFormat, 2u);

  run("--sort=FoldCase");
  EXPECT_EQ(Option.sorted, SO_FOLDSORTED);
  run("--sort=no");
  EXPECT_EQ(Option.sorted, SO_UNSORTED);
  run("--sort=yes");
  EXPECT_EQ(Option.sorted, SO_SORTED);
  run("-u");
  EXPECT_EQ(Option.sorted, SO_UNSORTED);
  Option.sorted = SO_SORTED;
}

TEST(ShortOptions, ClustersAndParameters) {
  run("-BR");
  EXPECT_TRUE(Option.backward);
  EXPECT_TRUE(Option.recurse);
  run("-F");
  EXPECT_FALSE(Option.backward);
  // Letters in a cluster are taken one by one until one needs a parameter, which then gets the
  // rest of the word: R is a flag, and f receives "out.tags".
  run("-Rfout.tags");
  EXPECT_EQ(*Option.tagFileName, "out.tags");
  testing::internal::CaptureStderr();
  // -f and -o fill the same setting. The name already given through -f is what makes this -o a
  // repeat and triggers the warning.
  run("-o other");
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(*Option.tagFileName, "other");
  EXPECT_NE(err.find("Warning: -o option specified more than once, last value used"), std::string::npos) << err;
  testing::internal::CaptureStderr();
  // A lone "-" is accepted as a name, although a longer name that starts with '-' is fatal. The
  // capture just keeps the repeat warning out of the test output.
  run("-f -");
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(*Option.tagFileName, "-");
  // The child processes of the FatalValues test inherit Option. A name left here would make "-f
  // -tags" print the repeat warning first, and the anchored pattern of that row allows nothing but
  // the error.
  Option.tagFileName.reset();
  Option.recurse = false;
}

// A short option inside an option file: the line -I FOO gives the
// parameter FOO, the blanks after the letter skipped.
TEST(ShortOptions, BlanksBeforeAParameterOnOneLineAreSkipped) {
  FILE* fp = tmpfile();
  fputs("-I   FOO\n", fp);
  // C requires a repositioning call between writing and reading one stream; this one also puts the
  // reader back at the first line.
  rewind(fp);
  cookedArgs* args = cArgNewFromLineFile(fp);
  parseOptions(args);
  cArgDelete(args);
  fclose(fp);
  ASSERT_TRUE(Option.ignore);
  ASSERT_EQ(Option.ignore->count(), 1u);
  EXPECT_STREQ(Option.ignore->item(0).buffer(), "FOO");
  Option.ignore.reset();
}

TEST(IgnoreList, EntriesOfTheThreeForms) {
  // The second -I adds to the list of the first. "FOO+" ignores the name together with its
  // parentheses, "BAR=const" does not ignore the name but supplies a replacement, and "EMPTY="
  // supplies an empty replacement, which is distinct from none. Names match whole and with their
  // case, so neither BAZ nor foo is found.
  run("-I FOO+,BAR=const,BAZBAR,QUX -I EMPTY=");
  const struct {
    const char* name;
    bool want, parens;
    const char* replacement;  // null: left unchanged
  } cases[] = {
      {"FOO", true, true, nullptr},    {"BAR", false, false, "const"}, {"BAZ", false, false, nullptr},
      {"QUX", true, false, nullptr},   {"QU", false, false, nullptr},  {"EMPTY", false, false, ""},
      {"BAZBAR", true, false, nullptr}, {"foo", false, false, nullptr},
  };
  for (const auto& c : cases) {
    // Starts true so that the rows expecting false prove that the lookup writes the flag, even for
    // a name that is not in the list.
    bool parens = true;
    const char* replacement = nullptr;
    EXPECT_EQ(isIgnoreToken(c.name, &parens, &replacement), c.want) << c.name;
    EXPECT_EQ(parens, c.parens) << c.name;
    if (c.replacement == nullptr)
      EXPECT_EQ(replacement, nullptr) << c.name;
    else
      EXPECT_STREQ(replacement, c.replacement) << c.name;
  }
  // Both output pointers may be null when the caller wants just the answer.
  EXPECT_TRUE(isIgnoreToken("FOO", nullptr, nullptr));
  // A single "-" as the parameter empties the list. The next test relies on this, as it counts
  // entries from zero.
  run("-I -");
  EXPECT_FALSE(isIgnoreToken("QUX", nullptr, nullptr));
}

TEST(IgnoreList, ReadFromAFile) {
  char name[] = "/tmp/quidex-ignore-XXXXXX";
  const int fd = mkstemp(name);
  ASSERT_GE(fd, 0);
  // Read as two entries: the blank line is skipped, the blanks at the end of the last line are
  // dropped, and the one inside "TWO THREE" stays. With a and b from the first -I that makes four.
  // The size less one leaves out the terminating null character.
  const char text[] = "ONE\n\nTWO THREE  \n";
  ASSERT_EQ(write(fd, text, sizeof text - 1), static_cast<ssize_t>(sizeof text - 1));
  close(fd);
  run((std::string("-I a,b -I @") + name).c_str());
  ASSERT_TRUE(Option.ignore);
  ASSERT_EQ(Option.ignore->count(), 4u);
  EXPECT_STREQ(Option.ignore->item(0).buffer(), "a");
  EXPECT_STREQ(Option.ignore->item(1).buffer(), "b");
  EXPECT_STREQ(Option.ignore->item(2).buffer(), "ONE");
  EXPECT_STREQ(Option.ignore->item(3).buffer(), "TWO THREE");
  Option.ignore.reset();
  run((std::string("-I ") + name).c_str());  // a path starting with / is a file
  ASSERT_TRUE(Option.ignore);
  EXPECT_EQ(Option.ignore->count(), 2u);
  Option.ignore.reset();
  unlink(name);

  // A letter and a colon in front is a drive prefix: the text names a file.
  const char* const drive = "Q:quidex-ignore-test";
  // The name holds no slash, so on a POSIX system this creates an ordinary file in the current
  // directory, which must be writable for the test to pass.
  FILE* fp = fopen(drive, "w");
  ASSERT_NE(fp, nullptr);
  fputs("DRIVE\n", fp);
  fclose(fp);
  run((std::string("-I ") + drive).c_str());
  unlink(drive);
  ASSERT_TRUE(Option.ignore);
  ASSERT_EQ(Option.ignore->count(), 1u);
  EXPECT_STREQ(Option.ignore->item(0).buffer(), "DRIVE");
  Option.ignore.reset();
}

TEST(HeaderList, PiecesAndDefaults) {
  // Dots separate the extensions, and a dot with nothing after it stands for the empty extension:
  // ".h." gives h and "", shown as "h,". A leading + adds to the list and anything else replaces
  // it, so rows need no reset between them.
  const struct {
    const char* words;
    const char* want;  // the list, comma-separated
  } cases[] = {
      {"-h .h.hpp", "h,hpp"},
      {"-h h.hpp", "h,hpp"},
      {"-h h -h +.inl", "h,inl"},
      {"-h .h.", "h,"},
      {"-h h -h +.", "h,"},
      {"-h default", "h,H,hh,hpp,hxx,h++,inc,def"},
  };
  for (const auto& c : cases) {
    run(c.words);
    std::string got;
    for (unsigned i = 0; i < Option.headerExt->count(); ++i)
      got += (i > 0 ? "," : "") + Option.headerExt->item(i).str();
    EXPECT_EQ(got, c.want) << c.words;
  }
  // Matching ignores case, so "x.C" is found through c. Makefile has no extension and becomes a
  // header only after "+." adds the empty one.
  run("-h .c.h");
  EXPECT_TRUE(isIncludeFile("src/x.C"));
  EXPECT_TRUE(isIncludeFile("x.h"));
  EXPECT_FALSE(isIncludeFile("x.hpp"));
  EXPECT_FALSE(isIncludeFile("Makefile"));
  run("-h +.");
  EXPECT_TRUE(isIncludeFile("Makefile"));
  run("-h default");
}

TEST(ExcludeList, DefaultsNamesAndWildcards) {
  // A pattern without a slash is tried against the last part of the path and case is ignored, so
  // "src/cvs" matches CVS. The whole part must match: .git does not exclude .gitignore.
  const struct {
    const char* name;
    bool want;
  } defaults[] = {
      {"CVS", true}, {"src/cvs", true}, {"a/.git", true}, {".gitignore", false}, {"src/main.c", false},
  };
  for (const auto& c : defaults) EXPECT_EQ(isExcludedFile(c.name), c.want) << c.name;

  run("--exclude=*.o --exclude=src/gen.c --exclude=TMP?");
  const struct {
    const char* name;
    bool want;
  } cases[] = {
      {"main.o", true},     {"lib/MAIN.O", true},   {"main.c", false},   {"src/gen.c", true},
      {"gen.c", false},     {"other/gen.c", false}, {"tmp1", true},      {"tmp12", false},
  };
  for (const auto& c : cases) EXPECT_EQ(isExcludedFile(c.name), c.want) << c.name;

  // An empty value clears the list, default exclusions included, which is why CVS is no longer
  // excluded.
  run("--exclude=");
  EXPECT_FALSE(isExcludedFile("CVS"));
  EXPECT_FALSE(isExcludedFile("main.o"));
  initOptions();  // the defaults again, for the other tests
}

TEST(LanguageOptions, ForceAndKinds) {
  const langType python = getNamedLanguage("python");
  // The value indexes LanguageTable below, so the test must stop here if the name is unknown.
  ASSERT_NE(python, LANG_NONE);
  run("--language-force=PYTHON");
  EXPECT_EQ(Option.language, python);
  run("--language-force=auto");
  EXPECT_EQ(Option.language, LANG_DETECT);

  parserDefinition& lang = *LanguageTable[static_cast<size_t>(python)];
  // Lists the enabled letters in the order of the kind table, not of the option, hence "cf" after
  // "f" and then "+c". The table is read anew at each call.
  auto enabled = [&lang] {
    std::string s;
    for (unsigned i = 0; i < lang.kindCount; ++i)
      if (lang.kinds[i].enabled) s.push_back(static_cast<char>(lang.kinds[i].letter));
    return s;
  };
  run("--python-kinds=f");
  EXPECT_EQ(enabled(), "f");
  run("--python-types=+c");
  EXPECT_EQ(enabled(), "cf");
  run("--python-kinds=-f");
  EXPECT_EQ(enabled(), "c");
  run("--python-kinds=");
  EXPECT_EQ(enabled(), "");
  // Every kind on again, as later tests expect.
  run("--python-kinds=cfmt");
  EXPECT_EQ(enabled(), "cfmt");
}

TEST(LanguageOptions, LanguagesList) {
  const langType python = getNamedLanguage("python");
  auto isOn = [python] { return LanguageTable[static_cast<size_t>(python)]->enabled; };
  // A sign carries over to the names after it: in "-sh,python" the minus also applies to python,
  // which stays off. Had the sign covered only sh, python would have been switched on.
  const struct {
    const char* words;
    bool want;
  } cases[] = {
      {"--languages=", false},           {"--languages=python", true},  {"--languages=-python", false},
      {"--languages=+PYTHON", true},     {"--languages=-all", false},   {"--languages=all", true},
      {"--languages=all,-python", false}, {"--languages=-sh,python", false},
  };
  for (const auto& c : cases) {
    testing::internal::CaptureStderr();  // unknown names in some cases warn
    run(c.words);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(isOn(), c.want) << c.words;
  }
  run("--languages=all");
}

TEST(LanguageOptions, MapsMoveExtensionsAndPatterns) {
  const langType python = getNamedLanguage("python");
  parserDefinition& lang = *LanguageTable[static_cast<size_t>(python)];
  auto maps = [&lang] {
    std::string s;
    if (!lang.currentExtensions || !lang.currentPatterns) return std::string("(no map)");
    for (unsigned i = 0; i < lang.currentExtensions->count(); ++i) s += "." + lang.currentExtensions->item(i).str();
    for (unsigned i = 0; i < lang.currentPatterns->count(); ++i) s += "(" + lang.currentPatterns->item(i).str() + ")";
    return s;
  };
  // Each row works on the map left by the one before: "+(SConstruct).z" extends .x.y, and the
  // printed form puts extensions ahead of patterns. A comma starts the map of another language or,
  // as in ".q,python:+.r", the same one again. The escaped parenthesis keeps its backslash in the
  // stored pattern.
  const struct {
    const char* words;
    const char* want;
  } cases[] = {
      {"--langmap=python:.x.y", ".x.y"},
      {"--langmap=python:+(SConstruct).z", ".x.y.z(SConstruct)"},
      {"--langmap=python:", ""},
      {"--langmap=python:(a\\)b)..w", "..w(a\\)b)"},  // an escaped ) and the empty extension
      {"--langmap=python:DEFAULT", ".py.pyx.pxd.scons"},
      {"--langmap=python:.q,python:+.r", ".q.r"},
      {"--langmap=default", ".py.pyx.pxd.scons"},
  };
  for (const auto& c : cases) {
    run(c.words);
    EXPECT_EQ(maps(), c.want) << c.words;
  }
  testing::internal::CaptureStderr();
  // Processing stops at the unknown language: .q has been applied, and .r after it has not. The
  // warning quotes the whole parameter, not just the part that failed.
  run("--langmap=python:.q,nosuch:.x,python:+.r");  // maps before the bad one stay
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(maps(), ".q");
  EXPECT_NE(err.find("Warning: Unknown language \"python:.q,nosuch:.x,python:+.r\" in \"langmap\" option"),
            std::string::npos)
      << err;
  run("--langmap=default");
}

// Fatal errors: message and exit status 1.
TEST(OptionErrors, FatalValues) {
  // Messages are searched for anywhere in standard error unless anchored. The rows with ^ and $
  // also prove that nothing else is printed, and the "-f tags -o -x" row fixes the order, warning
  // before error.
  const struct {
    const char* words;
    const char* message;  // a regular expression for standard error
  } cases[] = {
      {"--excmd=Number", "Invalid value for \"excmd\" option"},
      {"--excmd=", "Invalid value for \"excmd\" option"},
      {"--format=3", "Unsupported value for \"format\" option"},
      {"--format=x", "Invalid value for \"format\" option"},
      {"--sort", "Invalid value for \"sort\" option"},
      {"--recurse=maybe", "Invalid value for \"recurse\" option"},
      {"--Recurse", "Unknown option: --Recurse"},
      {"--recurs", "Unknown option: --recurs"},
      {"--regexp-c=x", "Unknown option: --regexp-c"},
      {"-i x", "Unknown option: -i"},
      {"-D x", "Unknown option: -D"},
      {"-q", "Unknown option: -q"},
      {"-", "Unknown option: -\n"},
      {"-f", "Missing parameter for \"f\" option"},
      {"-f -tags", "^quidex: output file name may not begin with a '-'\n$"},
      {"-f tags -o -x", "^quidex: Warning: -o option specified more than once, last value used\n"
                        "quidex: output file name may not begin with a '-'\n$"},
      {"--etags-include=x", "Etags must be enabled to use \"etags-include\" option"},
      {"--language-force=nosuch", "Unknown language \"nosuch\" in \"language-force\" option"},
      {"--langdef=python", "cannot define language \"python\": a language of that name exists"},
      {"--langdef=", "no language name given to \"--langdef\" option"},
      {"--langdef=a-b", "cannot define language \"a-b\": a name may hold only"},
      {"--langdef=All", "cannot define language \"All\": --languages and --language-force read the name"},
      {"--langmap=python:.x(y", "Unterminated file name pattern for Python language"},
      {"--langmap=python:x", "Badly formed language map for Python language"},
      {"--list-kinds=nosuch", "Unknown language \"nosuch\" in \"list-kinds\" option"},
      {"--options=/nonexistent/opts", "cannot open option file \"/nonexistent/opts\" : No such file"},
      {"-I @/nonexistent/ign", "cannot open \"/nonexistent/ign\" : No such file"},
      {"--exclude=@/nonexistent/ex", "cannot open \"/nonexistent/ex\" : No such file"},
  };
  for (const auto& c : cases) EXPECT_EXIT(run(c.words), testing::ExitedWithCode(1), c.message) << c.words;
}

// The output-and-exit options end the run with status 0, whatever follows.
TEST(OptionErrors, OutputOptionsExitWithSuccess) {
  // "--list-maps=all --nosuch" shows that the listing exits at once: had parsing gone on, the
  // unknown option would have ended the run with status 1.
  const char* const cases[] = {"--list-kinds=ALL", "--list-kinds",  "--list-maps=all --nosuch", "--list-maps=Python",
                               "--list-languages=x", "--version", "--help", "-?", "--license"};
  for (const char* words : cases) {
    // Only standard error is compared by EXPECT_EXIT, and "^$" demands that it be empty, so the
    // listing itself goes to /dev/null. If run() returned, abort() would end the child by a signal
    // and fail the check for status 0.
    EXPECT_EXIT(
        {
          if (freopen("/dev/null", "w", stdout) == nullptr) abort();
          run(words);
          abort();  // not reached
        },
        testing::ExitedWithCode(0), "^$")
        << words;
  }
}

// Writes text into a new file dir/name.
void writeFile(const std::string& dir, const std::string& name, const std::string& text) {
  // An ASSERT in a helper returns from the helper alone, so the calling test records the failure
  // but carries on.
  FILE* fp = fopen((dir + "/" + name).c_str(), "w");
  ASSERT_NE(fp, nullptr);
  fputs(text.c_str(), fp);
  fclose(fp);
}

// Option files that name each other: each is read once under any of its
// names, and a chain deeper than 64 files ends the run instead of the stack.
TEST(OptionFiles, ReadOnceAndNestedToALimit) {
  char dirTemplate[] = "/tmp/quidex-optfiles-XXXXXX";
  const std::string dir = mkdtemp(dirTemplate);
  // While self is being read, its first line names it through the link and its last line by its
  // own name. Both are skipped without a message, as is the second option of the run below, so
  // --extra=+q is reached and standard error stays empty.
  writeFile(dir, "self", "--options=" + dir + "/link\n--extra=+q\n--options=" + dir + "/self\n");
  ASSERT_EQ(symlink((dir + "/self").c_str(), (dir + "/link").c_str()), 0);
  Option.include.qualifiedTags = false;
  testing::internal::CaptureStderr();
  run(("--options=" + dir + "/self --options=" + dir + "/link").c_str());
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_TRUE(Option.include.qualifiedTags);
  Option.include.qualifiedTags = false;

  // c0 names c1, which names c2, ... c63 names c64, which holds an option.
  for (int i = 0; i < 64; ++i)
    writeFile(dir, "c" + std::to_string(i), "--options=" + dir + "/c" + std::to_string(i + 1) + "\n");
  writeFile(dir, "c64", "--extra=+q\n");
  // Starting at c1, the files c1 to c64 make a chain of exactly 64, the deepest allowed. The
  // settings change in the child only, so the exit status carries the result: 3 if the option in
  // c64 was applied, 4 if not.
  EXPECT_EXIT(
      {
        run(("--options=" + dir + "/c1").c_str());
        exit(Option.include.qualifiedTags ? 3 : 4);
      },
      testing::ExitedWithCode(3), "^$")
      << "64 files inside one another are read";
  // One file more: from c0 the chain has 65 files, and c64 is the one refused. This child starts
  // from the parent's state, so files read by the previous child do not count as read here.
  EXPECT_EXIT(run(("--options=" + dir + "/c0").c_str()), testing::ExitedWithCode(1),
              "option files nested more than 64 deep at \"" + dir + "/c64\"");
  // The bound is inclusive because 65 files were written, c0 to c64. The directory has to be empty
  // before rmdir can remove it.
  for (int i = 0; i <= 64; ++i) unlink((dir + "/c" + std::to_string(i)).c_str());
  unlink((dir + "/self").c_str());
  unlink((dir + "/link").c_str());
  rmdir(dir.c_str());
}

TEST(OptionErrors, HeaderListNamingAnExistingFile) {
  // The 2 passed to mkstemps is the length of the suffix ".c" that follows the X characters. The
  // file must still exist while the child runs, since its presence is what makes the list invalid.
  char name[] = "/tmp/quidex-h-XXXXXX.c";
  const int fd = mkstemps(name, 2);
  ASSERT_GE(fd, 0);
  close(fd);
  EXPECT_EXIT(run((std::string("-h ") + name).c_str()), testing::ExitedWithCode(1), "-h: Invalid list");
  unlink(name);
}

TEST(OptionErrors, Warnings) {
  const struct {
    const char* words;
    const char* message;
  } cases[] = {
      {"--regex-c=/x(/y/", "Warning: ignoring \"--regex-c=/x(/y/\" (command line): the pattern does not compile: "
                           "missing ): x(\n"},
      {"--re-x=/a/b/", "Warning: Unknown language \"x\" in \"re-x\" option\n"},
      {"---x", "Warning: Unknown language \"x\" in \"-x\" option\n"},
      {"--nosuch-kinds=x", "Warning: Unknown language \"nosuch\" in \"nosuch-kinds\" option\n"},
      {"--cobol-kinds=z", "Warning: Unsupported parameter 'z' for --cobol-kinds option\n"},
      {"--python-kinds=+q", "Warning: Unsupported parameter 'q' for --python-kinds option\n"},
      {"--lang=python", "Warning: \"--lang\" option is obsolete; use \"--language-force\" instead\n"},
      {"--languages=ALL", "Warning: Unknown language \"ALL\" in \"languages\" option\n"},
      {"--options=", "Warning: no option file supplied for \"options\"\n"},
  };
  for (const auto& c : cases) {
    testing::internal::CaptureStderr();
    run(c.words);
    // Just the end of the captured text is compared, so the message must be the last thing
    // printed. The size test comes first because the unsigned subtraction would wrap around for
    // shorter text.
    const std::string err = testing::internal::GetCapturedStderr();
    // The message follows the program's name and ": ".
    EXPECT_TRUE(err.size() >= strlen(c.message) && err.compare(err.size() - strlen(c.message), std::string::npos,
                                                               c.message) == 0)
        << c.words << ": " << err;
  }
  run("--language-force=auto --languages=all");
}

// A leading -V and --options=NONE act before anything else is read; the
// first other option stops the preview.
TEST(Preview, LeadingVerboseAndNoneOnly) {
  // The preview obeys -V, --options=NONE and --verbose=no, and leaves the iterator on --fields
  // without consuming it. The child reports through its status: 3 needs the iterator at "fields"
  // and verbose off again. Progress messages from -V go to /dev/null, while the notice expected
  // twice is on standard error.
  EXPECT_EXIT(
      {
        cookedArgs* args = cArgNewFromString("-V --options=NONE --verbose=no --options=NONE --fields=+n");
        if (freopen("/dev/null", "w", stdout) == nullptr) abort();
        previewFirstOption(args);
        // --options=NONE again is previewed too; --fields is where it stops.
        const bool stoppedRight = cArgIsOption(args) && strcmp(cArgItem(args), "fields") == 0 && !Option.verbose;
        exit(stoppedRight ? 3 : 4);
      },
      testing::ExitedWithCode(3),
      "^No options will be read from files or environment\nNo options will be read from files or environment\n$");
}

// Runs words with progress messages on and returns what they printed.
std::string verboseRun(const char* words) {
  testing::internal::CaptureStdout();
  // Set directly rather than through -V, so that the first option in words is echoed too and no
  // extra echo appears. The flag is cleared before the captured text is returned, keeping later
  // tests quiet.
  Option.verbose = true;
  run(words);
  Option.verbose = false;
  fflush(stdout);
  return testing::internal::GetCapturedStdout();
}

TEST(VerboseEcho, HandlersDescribeWhatTheyDo) {
  // The two -h rows belong together, as "+.y" extends the list h, x and empty left by ".h.x.". The
  // empty extension is shown as (NONE) when added but as nothing in the "now" line, hence the two
  // commas in "h, x, , y".
  const struct {
    const char* words;
    const char* want;
  } cases[] = {
      {"--recurse=no -V", "  Option: --recurse=no\n  Option: -V\n"},
      {"-I a,b", "  Option: -I a,b\n    ignore token: a\n    ignore token: b\n"},
      {"--exclude=x", "  Option: --exclude=x\n    adding exclude pattern: x\n"},
      {"--languages=python,-python", "  Option: --languages=python,-python\n    Enabled languages: python, - python\n"},
      {"-h .h.x.",
       "  Option: -h .h.x.\n    Header Extensions:\n      clearing\n      adding: h, x, (NONE)\n      now: h, x, \n"},
      {"-h +.y", "  Option: -h +.y\n    Header Extensions:\n      adding: y\n      now: h, x, , y\n"},
      {"--langmap=python:.q(W)", "  Option: --langmap=python:.q(W)\n    Setting Python language map: .q (W)\n"},
      {"--langmap=python:+.r", "  Option: --langmap=python:+.r\n    Adding to Python language map: .r\n"},
  };
  for (const auto& c : cases) EXPECT_EQ(verboseRun(c.words), c.want) << c.words;
  // "-I -" and "--exclude=" drop the tokens and the pattern x added by the rows; initOptions then
  // brings back the default exclusions.
  run("--languages=all --langmap=default -h default -I - --exclude=");
  initOptions();
}

// Captures what a listing prints.
template <typename F>
std::string listing(F print) {
  testing::internal::CaptureStdout();
  print();
  fflush(stdout);
  return testing::internal::GetCapturedStdout();
}

TEST(Listings, EveryLanguageInRegistryOrder) {
  // LANG_DETECT asks for the whole registry rather than one language. This text and the maps below
  // are taken while Python is fully enabled, and are searched again after it has been switched off
  // and on.
  const std::string kinds = listing([] { printLanguageKinds(LANG_DETECT); });
  EXPECT_NE(kinds.find("Python\n    c  classes\n    f  functions\n    m  class members\n"), std::string::npos)
      << kinds;
  const std::string maps = listing([] { printLanguageMaps(LANG_DETECT); });
  EXPECT_NE(maps.find("Python   *.py *.pyx *.pxd *.scons\n"), std::string::npos) << maps;

  // Two separate states appear in the listing: [disabled] marks the language, and [off] marks a
  // single kind. The kinds are still listed for a disabled language.
  run("--languages=-python --python-kinds=-f");
  const std::string disabled = listing([] { printLanguageKinds(LANG_DETECT); });
  EXPECT_NE(disabled.find("Python [disabled]\n    c  classes\n    f  functions [off]\n"), std::string::npos)
      << disabled;
  const std::string languages = listing([] { printLanguageList(); });
  EXPECT_NE(languages.find("Python [disabled]\n"), std::string::npos) << languages;
  run("--languages=all --python-kinds=+f");

  // The pattern-defined languages stand at their places, with the kinds
  // their patterns define.
  EXPECT_NE(kinds.find("PHP\n    c  classes\n    i  interfaces\n    d  constant definitions\n    f  functions\n"
                       "    v  variables\n    j  javascript functions\nPython\n"),
            std::string::npos)
      << kinds;
  // The searched text runs across line ends, so it also proves that no language stands between
  // Perl, PHP and Python. Names are padded to a common width: "PHP" and six blanks, like "Perl"
  // and five, put the first pattern in column ten.
  EXPECT_NE(maps.find("Perl     *.pl *.pm *.plx *.perl\nPHP      *.php *.php3 *.phtml\nPython"), std::string::npos)
      << maps;
  // This listing was taken while Python was off, so its mark is expected here although the
  // language is enabled again by now.
  EXPECT_NE(languages.find("Perl\nPHP\nPython [disabled]\nREXX\n"), std::string::npos) << languages;
  EXPECT_EQ(getFileLanguage("page.php"), getNamedLanguage("php"));
  EXPECT_EQ(getFileLanguage("prog.CBL"), getNamedLanguage("COBOL"));
}

}  // namespace
