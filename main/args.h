// Iterators over argument words: the raw layer yields items from a text, a
// word array or a stream (as words or as lines); the option layer classifies
// each item as a long option, a cluster of short letters or a plain item.
// There is no quoting or escaping at any level.
#ifndef QUIDEX_MAIN_ARGS_H
#define QUIDEX_MAIN_ARGS_H

#include <cstdio>
#include <string>

// Kinds of raw source.
enum argType { ARG_NONE, ARG_STRING, ARG_ARGV, ARG_FILE };

// The raw iterator. The source (text, array, stream) is borrowed and must
// outlive the iterator; a stream is never closed here.
class Arguments {
 public:
  // Word-mode iterator over a text.
  static Arguments fromString(const char* string);
  // Iterator over a null-terminated word array.
  static Arguments fromArgv(char* const* argv);
  // Word-mode / line-mode iterator over a stream.
  static Arguments fromFile(FILE* fp);
  static Arguments fromLineFile(FILE* fp);

  // The current item; null when the source is exhausted. Valid until the
  // iterator moves on.
  const char* item() const {
    if (off_) return nullptr;
    return type_ == ARG_ARGV ? *argv_ : owned_.c_str();
  }
  // True when the current item is null.
  bool off() const { return off_; }
  // Moves to the next item; nothing happens on an exhausted iterator.
  void forth();

 private:
  Arguments() = default;
  void read();
  void readString();
  void readFile();
  void setOwned();

  argType type_ = ARG_NONE;
  bool lineMode_ = false;
  bool off_ = true;
  std::string owned_;  // the current item of a text or a stream
  // ARG_STRING
  const char* next_ = nullptr;
  // ARG_ARGV
  char* const* argv_ = nullptr;
  // ARG_FILE
  FILE* fp_ = nullptr;
};

// The option-aware iterator.
class cookedArgs {
 public:
  static cookedArgs* newFromString(const char* string);
  static cookedArgs* newFromArgv(char* const* argv);
  static cookedArgs* newFromFile(FILE* fp);
  static cookedArgs* newFromLineFile(FILE* fp);

  // True when there is no current item and no short letter is pending.
  bool off() const;
  // The current item is an option / a long option.
  bool isOption() const { return isOption_; }
  bool isLongOption() const { return longOption_; }
  // A long option's name, a short option's letter (as a string) or the plain item.
  const char* item() const { return item_; }
  // The current option's parameter: "" when none, null when one was
  // required but nothing followed.
  const char* parameter() const { return parameter_; }
  // Moves to the next option or item.
  void forth();

 private:
  explicit cookedArgs(Arguments args) : args_(std::move(args)) {}
  void read();
  void parseShortOption();
  bool optionPending() const { return shortOptions_ != nullptr && *shortOptions_ != '\0'; }

  Arguments args_;
  const char* shortOptions_ = nullptr;
  char simple_[2] = {0, 0};
  bool isOption_ = false;
  bool longOption_ = false;
  bool dangling_ = false;  // a letter that wanted a parameter ended the input
  const char* parameter_ = nullptr;
  const char* item_ = nullptr;
  std::string longName_;
};

// The names the driver and the option parser use.
inline cookedArgs* cArgNewFromArgv(char* const* argv) { return cookedArgs::newFromArgv(argv); }
inline cookedArgs* cArgNewFromString(const char* s) { return cookedArgs::newFromString(s); }
inline cookedArgs* cArgNewFromLineFile(FILE* fp) { return cookedArgs::newFromLineFile(fp); }
inline bool cArgOff(const cookedArgs* args) { return args->off(); }
inline bool cArgIsOption(const cookedArgs* args) { return args->isOption(); }
inline const char* cArgItem(const cookedArgs* args) { return args->item(); }
inline void cArgForth(cookedArgs* args) { args->forth(); }
inline void cArgDelete(cookedArgs* args) { delete args; }

#endif
