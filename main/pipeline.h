// The run's pipeline: the walk over every input, the pool of threads that
// parse files, each file's tags handed on in the order of the walk, and the
// tag file they go to.
#ifndef QUIDEX_MAIN_PIPELINE_H
#define QUIDEX_MAIN_PIPELINE_H

class cookedArgs;

// Tags every input of the run between opening and closing the tag file:
// the command-line names (the options between them applied as they come),
// the list file, the names of filter input, or with recursion and no names
// the current directory; then prints the totals when asked. Output, -V lines
// and warnings are the same for any number of jobs.
void createTags(cookedArgs* args, bool haveFiles);

// Tags one source file on the calling thread, its tags going straight to
// the open tag file (or, in filter mode, to a tag file of its own).
void parseFile(const char* fileName);

#endif
