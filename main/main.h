// The driver's services to other modules: the totals.
#ifndef QUIDEX_MAIN_MAIN_H
#define QUIDEX_MAIN_MAIN_H

// Adds to the counters of the totals report.
void addTotals(unsigned files, unsigned long lines, unsigned long bytes);
// Writes the totals report to standard error from the three clock readings
// (before the first input, after the last, after the tag file was closed).
void printTotals(const long* timeStamps);

#endif
