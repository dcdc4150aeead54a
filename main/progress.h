// The progress line of --progress: files done, files found so far, MB/s and
// the current file, on standard error, redrawn at most ten times a second
// and only when standard error is a terminal.
#ifndef QUIDEX_MAIN_PROGRESS_H
#define QUIDEX_MAIN_PROGRESS_H

// Starts the line when --progress is on, standard error is a terminal and
// no verbose text goes to the same screen. Called once, before the walk.
void startProgress();
// The walk found a file to tag (its name as found).
void progressFileFound(const char* fileName);
// A file's tags were handed on; bytes is what its parse read.
void progressFileDone(unsigned long bytes);
// Erases the line; nothing is drawn after it.
void endProgress();

#endif
