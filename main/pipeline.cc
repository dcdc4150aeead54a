// The walk over the inputs, the pool that parses files, and the hand-over
// of every file's tags to the tag file in walk order.
//
// The walk runs on the main thread. Each source file becomes a job; workers
// parse jobs in the order they were made, each through a reader and a tag
// record of its own, with its messages held in the job. The main thread
// hands finished jobs on strictly in order: the walk's own messages, the
// job's messages, then its tags. With one job there is no thread at all.
#include "main/pipeline.h"

#include <dirent.h>

#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "main/args.h"
#include "main/main.h"
#include "main/options.h"
#include "main/progress.h"
#include "output/entry.h"
#include "output/update.h"
#include "parse/parse.h"
#include "parse/read.h"
#include "parse/regex.h"
#include "util/general.h"
#include "util/routines.h"

namespace {

// One source file to tag and what its parse produced.
struct fileJob {
  std::string fileName;            // the name as the walk found it
  langType language = LANG_NONE;   // its language
  unsigned long ordinal = 0;       // its place in the walk
  size_t size = 0;                 // its size when the walk saw it
  messageBuffer before;            // the walk's messages that came before it
  messageBuffer messages;          // the messages of its parse
  fileTags tags;                   // its tags
  unsigned long lines = 0;         // lines read, every pass counted (for the totals)
  unsigned long bytes = 0;         // bytes read, every pass counted
  bool finished = false;           // the parse is over
};

// Runs the file through its language's parser, once or as many passes as
// the parser asks for, into the calling thread's Tags.
void runPasses(fileJob& job) {
  const parserDefinition& lang = *LanguageTable[static_cast<size_t>(job.language)];
  const char* fileName = job.fileName.c_str();
  File->tagDirectory = TagFile.directory;
  File->onFileEntry = makeFileEntry;
  for (unsigned int passCount = 1;; ++passCount) {
    Tags->clear();
    if (!fileOpen(fileName, job.language)) break;
    if (Option.etags) beginEtagsFile();
    if (Option.include.fileNames) makeFileEntry(fileName);
    findRegexTags(job.language);
    bool retry = false;
    if (lang.parser != nullptr)
      lang.parser();
    else if (lang.parser2 != nullptr)
      retry = lang.parser2(passCount);
    if (Option.etags) endEtagsFile(File->source.tagPath.c_str());
    job.lines += File->lineNumber;
    job.bytes += File->size;
    fileClose();
    if (!retry) break;
  }
}

// Each thread writes the tag lines of its files into a text of its own,
// lent to the file it parses and taken back once the lines are handed on,
// so that its room is reused rather than grown anew for every file. The
// threads keep at most 64 MB of room between them.
thread_local std::string ThreadText;
constexpr size_t kKeptTextRoom = size_t{64} << 20;

void lendText(fileJob& job) { job.tags.text.swap(ThreadText); }

// Takes the text back when its lines have been handed on.
void takeTextBack(fileJob& job) {
  if (!job.tags.text.empty()) return;
  job.tags.text.swap(ThreadText);
  if (ThreadText.capacity() > kKeptTextRoom / std::max(1u, Option.jobs)) ThreadText = std::string();
}

// Parses job on the calling thread, its tags and messages kept in the job.
// A job parsed ahead of its turn (held) names its anonymous blocks with
// placeholders, numbered at the hand-on, where vi-style lines allow it;
// else it waits for the number of anonymous blocks before it.
void parseJob(fileJob& job, unsigned long (*anonymousBase)(void*), bool held) {
  fileTags* savedTags = Tags;
  messageBuffer* savedMessages = Messages;
  Tags = &job.tags;
  Messages = held ? &job.messages : nullptr;
  job.tags.anonymousBase = anonymousBase;
  job.tags.anonymousContext = &job;
  job.tags.deferAnonymous = held && !Option.etags && !Option.xref;
  lendText(job);
  runPasses(job);
  // Sorted lines go to the sort at once, unless their names wait for their
  // numbers; the count always waits for its turn.
  if (job.tags.anonymousMarks.empty() && addFileTagsAnyOrder(job.tags)) takeTextBack(job);
  Tags = savedTags;
  Messages = savedMessages;
}

// Hands a finished job on: its messages, its tags, its totals. anonymous
// counts the anonymous blocks of the jobs handed on before it.
void handOn(fileJob& job, unsigned long& anonymous) {
  job.before.print();
  job.messages.print();
  numberAnonymousNames(job.tags, anonymous);
  anonymous += job.tags.anonymousCount;
  addFileTags(job.tags);
  if (Option.printTotals) addTotals(1, job.lines, job.bytes);
  progressFileDone(job.bytes);
}

// The jobs of the run, the workers and the order they are handed on in.
class filePipeline {
 public:
  ~filePipeline() { stopWorkers(); }

  // Parses a job on the calling thread and hands it on at once. Every job
  // before it must have been handed on.
  void runNow(std::unique_ptr<fileJob> job) {
    job->ordinal = nextOrdinal_++;
    parseJob(*job, anonymousBase, false);
    {
      std::lock_guard<std::mutex> lock(mutex_);
      anonymousAt_ += job->tags.anonymousCount;
      firstUnfinished_ = nextOrdinal_;
    }
    handOn(*job, handedAnonymous_);
    takeTextBack(*job);
  }

  // Takes a job from the walk: parses it at once with one job or in filter
  // mode, else queues it for the pool.
  void submit(std::unique_ptr<fileJob> job) {
    if (isSerial()) {
      runNow(std::move(job));
      return;
    }
    // From the first job on, the walk's messages wait their turn.
    Messages = &walkMessages_;
    job->before = std::move(walkMessages_);
    walkMessages_ = messageBuffer();
    // Jobs reach the pool a few at a time: every wake of a sleeping worker
    // costs, and a worker that takes a job wakes the next one.
    constexpr size_t kBatch = 16;
    pending_.push_back(std::move(job));
    if (pending_.size() >= kBatch) queuePending();
  }

  // Waits for every job and hands all of them on; the walk's later
  // messages follow.
  void drain() {
    if (isSerial()) return;
    queuePending();
    if (workers_.empty()) runQueuedHere();
    while (!window_.empty()) handOnFinished(true);
    Messages = nullptr;
    walkMessages_.print();
  }

  // Ends the workers.
  void stopWorkers() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stopping_ = true;
    }
    workReady_.notify_all();
    for (std::thread& t : workers_) t.join();
    workers_.clear();
    stopping_ = false;
  }

 private:
  // Queues the jobs the walk made since the last call, starts the pool when
  // there are two jobs or more, and hands on what is parsed.
  void queuePending() {
    if (pending_.empty()) return;
    bool idle, wait;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      for (std::unique_ptr<fileJob>& job : pending_) {
        job->ordinal = nextOrdinal_++;
        queue_.push_back(job.get());
        window_.push_back(std::move(job));
      }
      idle = idleWorkers_ > 0;
      wait = mustWait();
    }
    pending_.clear();
    // A single file starts no thread; workers just started look at the
    // queue themselves.
    if (workers_.empty() && window_.size() > 1) startWorkers();
    if (idle) workReady_.notify_one();
    handOnFinished(wait);
  }

  // Files are parsed one after another on the calling thread.
  static bool isSerial() { return Option.jobs <= 1 || Option.filter; }

  // Whether the walk waits for the oldest job before it goes on: when too
  // many jobs wait, or the tags of parsed jobs that wait behind it hold too
  // much memory. Names waiting for a worker cost little; tags do. The
  // caller holds mutex_.
  bool mustWait() const {
    constexpr size_t kMaxJobs = size_t{1} << 16;
    constexpr size_t kMaxHeldBytes = size_t{64} << 20;
    return window_.size() > kMaxJobs || heldBytes_ > kMaxHeldBytes;
  }

  void startWorkers() {
    for (unsigned int i = 0; i < Option.jobs; ++i) workers_.emplace_back([this] { workerLoop(); });
  }

  void workerLoop() {
    inputFile reader;
    File = &reader;
    for (;;) {
      fileJob* job = nullptr;
      bool more;
      {
        std::unique_lock<std::mutex> lock(mutex_);
        ++idleWorkers_;
        workReady_.wait(lock, [&] { return stopping_ || (!queue_.empty() && admits(*queue_.front())); });
        --idleWorkers_;
        if (queue_.empty()) break;
        job = queue_.front();
        queue_.pop_front();
        parsingBytes_ += job->size;
        // Workers wake one another while there is work they may start: a
        // finished job's worker takes the next one itself.
        more = idleWorkers_ > 0 && !queue_.empty() && admits(*queue_.front());
      }
      if (more) workReady_.notify_one();
      parseJob(*job, anonymousBase, true);
      finish(job);
    }
  }

  // Whether job may start now. A parse holds its file's bytes and its tags
  // (often more than the file for generated headers): the files being
  // parsed at once are kept to a total, though one file alone always runs.
  bool admits(const fileJob& job) const {
    constexpr size_t kMaxParsingBytes = size_t{64} << 20;
    return parsingBytes_ == 0 || parsingBytes_ + job.size <= kMaxParsingBytes;
  }

  // Parses the queued jobs on the calling thread (no worker was started).
  void runQueuedHere() {
    for (;;) {
      fileJob* job = nullptr;
      {
        std::lock_guard<std::mutex> lock(mutex_);
        if (queue_.empty()) return;
        job = queue_.front();
        queue_.pop_front();
        parsingBytes_ += job->size;
      }
      messageBuffer* walk = Messages;
      parseJob(*job, anonymousBase, true);
      Messages = walk;
      finish(job);
    }
  }

  // Marks job finished and moves the line of fully parsed jobs forward.
  void finish(fileJob* job) {
    bool wake;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      job->finished = true;
      heldBytes_ += job->tags.text.size();
      parsingBytes_ -= job->size;
      const unsigned long before = firstUnfinished_;
      while (!window_.empty()) {
        const unsigned long first = window_.front()->ordinal;
        if (firstUnfinished_ - first >= window_.size()) break;
        fileJob& next = *window_[firstUnfinished_ - first];
        if (!next.finished) break;
        anonymousAt_ += next.tags.anonymousCount;
        ++firstUnfinished_;
      }
      wake = firstUnfinished_ != before && doneWaiters_ > 0;
    }
    if (wake) jobDone_.notify_all();
  }

  // The number before a job's first anonymous block: known once every
  // earlier job is parsed. Earlier jobs are always running or done, since
  // workers take jobs in order, so the wait ends.
  static unsigned long anonymousBase(void* context);

  // Hands on the jobs at the front that are parsed; with wait, waits for
  // the front job first.
  void handOnFinished(bool wait) {
    std::vector<std::unique_ptr<fileJob>> ready;
    for (;;) {
      {
        // Every parsed job at the front at once: one lock for many jobs.
        std::unique_lock<std::mutex> lock(mutex_);
        if (window_.empty()) return;
        if (window_.front()->ordinal >= firstUnfinished_) {
          if (!wait) return;
          ++doneWaiters_;
          jobDone_.wait(lock, [&] { return window_.front()->ordinal < firstUnfinished_; });
          --doneWaiters_;
        }
        while (!window_.empty() && window_.front()->ordinal < firstUnfinished_) {
          heldBytes_ -= window_.front()->tags.text.size();
          ready.push_back(std::move(window_.front()));
          window_.pop_front();
        }
      }
      wait = false;
      for (std::unique_ptr<fileJob>& job : ready) handOn(*job, handedAnonymous_);
      ready.clear();
    }
  }

  std::mutex mutex_;                             // guards everything below but workers_
  std::condition_variable workReady_;            // a job was queued, or the workers stop
  std::condition_variable jobDone_;              // a job finished
  std::deque<fileJob*> queue_;                   // jobs waiting for a worker, in walk order
  std::deque<std::unique_ptr<fileJob>> window_;  // jobs not yet handed on, in walk order
  std::vector<std::unique_ptr<fileJob>> pending_;  // jobs made by the walk, not yet queued
  unsigned long nextOrdinal_ = 0;                // the next job's place in the walk
  unsigned long firstUnfinished_ = 0;            // every job before it is parsed
  unsigned long anonymousAt_ = 0;                // anonymous blocks of those jobs
  bool stopping_ = false;                        // the workers are to end
  size_t heldBytes_ = 0;                         // tag bytes of parsed jobs not handed on
  size_t parsingBytes_ = 0;                      // file bytes of the jobs being parsed
  unsigned int idleWorkers_ = 0;                 // workers waiting for a job
  unsigned int doneWaiters_ = 0;                 // threads waiting for a job to finish
  std::vector<std::thread> workers_;             // the pool
  messageBuffer walkMessages_;                   // the walk's messages since the last job
  unsigned long handedAnonymous_ = 0;            // anonymous blocks of the jobs handed on
};

filePipeline* Pipeline = nullptr;

unsigned long filePipeline::anonymousBase(void* context) {
  const fileJob& job = *static_cast<const fileJob*>(context);
  std::unique_lock<std::mutex> lock(Pipeline->mutex_);
  ++Pipeline->doneWaiters_;
  Pipeline->jobDone_.wait(lock, [&] { return Pipeline->firstUnfinished_ >= job.ordinal; });
  --Pipeline->doneWaiters_;
  return Pipeline->anonymousAt_;
}

// Language, enablement and name checks before a file is tagged; the job,
// or null when the file is skipped.
std::unique_ptr<fileJob> makeJob(const char* fileName) {
  langType language = Option.language;
  if (language == LANG_DETECT) language = getFileLanguage(fileName);
  if (language == LANG_NONE) {
    verbose("ignoring %s (unknown language)\n", fileName);
    return nullptr;
  }
  if (!LanguageTable[static_cast<size_t>(language)]->enabled) {
    verbose("ignoring %s (language disabled)\n", fileName);
    return nullptr;
  }
  // Every output format is made of lines: a line feed in the file name would
  // split its tag lines and section headers, and the pieces would read as
  // other tags.
  if (strchr(fileName, '\n') != nullptr) {
    error(WARNING, "ignoring \"%s\": a line feed in the name cannot be written to a tag file",
          fileName);
    return nullptr;
  }
  auto job = std::make_unique<fileJob>();
  job->fileName = fileName;
  job->language = language;
  return job;
}

// A regular file found by the walk.
void tagFileOfWalk(const char* fileName) {
  std::unique_ptr<fileJob> job = makeJob(fileName);
  if (!job) return;
  progressFileFound(fileName);
  if (Option.filter) {
    // Each name read is answered with its tags before the next is read.
    openTagFile();
    Pipeline->runNow(std::move(job));
    closeTagFile();
    return;
  }
  job->size = eStat(fileName)->size;
  Pipeline->submit(std::move(job));
}

void createTagsForEntry(const char* entryName);

void recurseIntoDirectory(const char* dirName) {
  if (isRecursiveLink(dirName)) {
    verbose("ignoring \"%s\" (recursive link)\n", dirName);
    return;
  }
  if (!Option.recurse) {
    verbose("ignoring \"%s\" (directory)\n", dirName);
    return;
  }
  verbose("RECURSING into directory \"%s\"\n", dirName);
  DIR* dir = opendir(dirName);
  if (dir == nullptr) {
    error(WARNING | PERROR, "cannot recurse into directory \"%s\"", dirName);
    return;
  }
  const bool atTop = strcmp(dirName, ".") == 0;
  while (struct dirent* entry = readdir(dir)) {
    if (strcmp(entry->d_name, ".") == 0 || strcmp(entry->d_name, "..") == 0) continue;
    if (atTop) {
      createTagsForEntry(entry->d_name);
    } else {
      vString path = combinePathAndFile(dirName, entry->d_name);
      createTagsForEntry(path.buffer());
    }
  }
  closedir(dir);
}

void createTagsForEntry(const char* entryName) {
  fileStatus* status = eStat(entryName);
  if (isExcludedFile(entryName)) {
    verbose("excluding \"%s\"\n", entryName);
  } else if (status->isSymbolicLink && !Option.followLinks) {
    verbose("ignoring \"%s\" (symbolic link)\n", entryName);
  } else if (!status->exists) {
    error(WARNING | PERROR, "cannot open source file \"%s\"", entryName);
  } else if (status->isDirectory) {
    recurseIntoDirectory(entryName);
  } else if (!status->isNormalFile) {
    verbose("ignoring \"%s\" (special file)\n", entryName);
  } else {
    tagFileOfWalk(entryName);
  }
  eStatFree(eStat(entryName));
}

// Applies the options that stand at the iterator. Files already handed to
// the pool are finished first: options change what a parse reads.
void applyOptionsBetweenNames(cookedArgs* args) {
  if (!cArgOff(args) && cArgIsOption(args)) Pipeline->drain();
  parseOptions(args);
}

void createTagsFromFileInput(FILE* fp, bool filter) {
  if (fp == nullptr) return;
  const optionSourceScope source(filter ? std::string("filter input") : "list file \"" + *Option.fileList + "\"");
  cookedArgs* args = cArgNewFromLineFile(fp);
  applyOptionsBetweenNames(args);
  while (!cArgOff(args)) {
    noteUpdatedEntry(cArgItem(args));
    createTagsForEntry(cArgItem(args));
    if (filter) {
      if (Option.filterTerminator) fputs(Option.filterTerminator->c_str(), stdout);
      if (fflush(stdout) != 0) error(FATAL | PERROR, "cannot write to standard output");
    }
    cArgForth(args);
    applyOptionsBetweenNames(args);
  }
  cArgDelete(args);
}

}  // namespace

void parseFile(const char* fileName) {
  std::unique_ptr<fileJob> job = makeJob(fileName);
  if (!job) return;
  filePipeline local;
  filePipeline* saved = Pipeline;
  if (Pipeline == nullptr) Pipeline = &local;
  if (Option.filter) openTagFile();
  Pipeline->runNow(std::move(job));
  if (Option.filter) closeTagFile();
  Pipeline = saved;
}

void createTags(cookedArgs* args, bool haveFiles) {
  filePipeline pipeline;
  Pipeline = &pipeline;
  long timeStamps[3] = {0, 0, 0};
  if (!Option.filter) openTagFile();
  startProgress();
  if (Option.printTotals) timeStamps[0] = clock();
  if (!cArgOff(args)) {
    verbose("Reading command line arguments\n");
    while (!cArgOff(args)) {
      noteUpdatedEntry(cArgItem(args));
      createTagsForEntry(cArgItem(args));
      cArgForth(args);
      applyOptionsBetweenNames(args);
    }
  }
  if (Option.fileList) {
    verbose("Reading list file\n");
    if (*Option.fileList == "-") {
      createTagsFromFileInput(stdin, false);
    } else {
      FILE* fp = fopen(Option.fileList->c_str(), "r");
      if (fp == nullptr) {
        pipeline.drain();
        error(FATAL | PERROR, "cannot open list file \"%s\"", Option.fileList->c_str());
      }
      createTagsFromFileInput(fp, false);
      fclose(fp);
    }
  }
  if (Option.filter) {
    verbose("Reading filter input\n");
    createTagsFromFileInput(stdin, true);
  }
  if (!haveFiles && Option.recurse) {
    noteUpdatedEntry(".");
    recurseIntoDirectory(".");
  }
  pipeline.drain();
  pipeline.stopWorkers();
  endProgress();
  if (Option.printTotals) timeStamps[1] = clock();
  if (!Option.filter) closeTagFile();
  if (Option.printTotals) timeStamps[2] = clock();
  if (Option.printTotals) printTotals(timeStamps);
  Pipeline = nullptr;
}
