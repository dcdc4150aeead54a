#!/usr/bin/env python3
"""The kernel benchmark: quidex -R over the .c and .h files of a kernel tree.

Usage: bench/kernel.py [--binary build/quidex] [--runs 5]
                       [--source /tmp/quidex-corpus/linux]
                       [--mirror /tmp/quidex-kernel-ch]
                       [--scaling] [--sort-memory SIZE] [--baseline OTHER-BINARY]
                       [--tags-dir DIR]

The .c and .h files of the source tree are hard-linked into a mirror tree
(made once), so that -R sees exactly the files that `wc -l` counts. Then,
with a warm cache and alternating, it times: quidex -R with the default
sorted output; quidex -R with sorting off; and `wc -l` over the same files.
Prints medians, MB/s, ratios to wc -l and peak memory. --scaling adds the
sorted run with --jobs 1, 2, 4, 8 and every core; --sort-memory adds a
sorted run with that budget; --baseline adds another build's sorted and
unsorted runs (say, of an earlier commit) for comparison. Before each
timed run the file systems are synced, untimed, so that the writing of one
run (800 MB of tags) does not go on in the background of the next. The
tag file goes to a temporary directory in TMPDIR, or in DIR with
--tags-dir (say, /dev/shm, to leave the disk's file system out).
"""
import argparse
import os
import statistics
import subprocess
import sys
import tempfile
import time


def timed(cmd, cwd=None, stdin=None):
    """(wall seconds, peak resident kB of the process and its children)."""
    start = time.perf_counter()
    proc = subprocess.Popen(cmd, cwd=cwd, stdin=stdin, stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL)
    _, status, usage = os.wait4(proc.pid, 0)
    wall = time.perf_counter() - start
    if os.waitstatus_to_exitcode(status) != 0:
        sys.exit("kernel: %s failed" % " ".join(cmd[:3]))
    return wall, usage.ru_maxrss


def mirror(source, target):
    if os.path.isdir(target):
        return
    part = target + ".part"
    subprocess.run("rm -rf '%s' && mkdir -p '%s' && cd '%s' && find . -type f \\( -name '*.c' -o "
                   "-name '*.h' \\) -print0 | cpio -0 -pdl --quiet '%s'" % (part, part, source, part),
                   shell=True, check=True)
    os.rename(part, target)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--binary", default="build/quidex")
    ap.add_argument("--runs", type=int, default=5)
    ap.add_argument("--source", default="/tmp/quidex-corpus/linux")
    ap.add_argument("--mirror", default="/tmp/quidex-kernel-ch")
    ap.add_argument("--scaling", action="store_true")
    ap.add_argument("--sort-memory")
    ap.add_argument("--baseline")
    ap.add_argument("--tags-dir")
    opts = ap.parse_args()
    binary = os.path.abspath(opts.binary)
    mirror(opts.source, opts.mirror)
    files = []
    for root, _, names in os.walk(opts.mirror):
        files += [os.path.join(root, n) for n in names]
    size = sum(os.path.getsize(f) for f in files)
    with tempfile.TemporaryDirectory(dir=opts.tags_dir) as tmp:
        listing = os.path.join(tmp, "files")
        with open(listing, "w") as f:
            f.write("\n".join(files) + "\n")
        out = os.path.join(tmp, "tags")
        sorted_run = [binary, "-R", "-f", out, "."]
        unsorted_run = [binary, "-R", "-u", "-f", out, "."]
        wc = ["xargs", "-d", "\n", "wc", "-l"]
        commands = [("sorted", sorted_run), ("unsorted", unsorted_run)]
        if opts.scaling:
            cores = len(os.sched_getaffinity(0))
            for j in sorted({1, 2, 4, 8, cores}):
                commands.append(("jobs %d" % j, [binary, "--jobs=%d" % j, "-R", "-f", out, "."]))
        if opts.sort_memory:
            commands.append(("sort-memory %s" % opts.sort_memory,
                             [binary, "--sort-memory=" + opts.sort_memory, "-R", "-f", out, "."]))
        if opts.baseline:
            base = os.path.abspath(opts.baseline)
            commands.append(("base sorted", [base, "-R", "-f", out, "."]))
            commands.append(("base unsorted", [base, "-R", "-u", "-f", out, "."]))
        runs = {name: [] for name, _ in commands}
        runs["wc"] = []
        peaks = {name: [] for name, _ in commands}
        for i in range(opts.runs + 1):
            for name, cmd in commands:
                os.sync()
                t, m = timed(cmd, cwd=opts.mirror)
                if i > 0:  # the first round warms the cache
                    runs[name].append(t)
                    peaks[name].append(m)
            os.sync()
            with open(listing) as f:
                t, _ = timed(wc, stdin=f)
            if i > 0:
                runs["wc"].append(t)
        timed(sorted_run, cwd=opts.mirror)
        with open(out, "rb") as f:
            tags = sum(1 for line in f if not line.startswith(b"!_"))
    mb = size / 1e6
    med = {k: statistics.median(v) for k, v in runs.items()}
    print("files:               %d (.c and .h of %s)" % (len(files), opts.source))
    print("megabytes:           %.1f" % mb)
    print("tags:                %d" % tags)
    for name, _ in commands:
        print("%-18s s: %.2f median (min %.2f, max %.2f, %d runs), %.1f MB/s, %.2f x wc -l, "
              "peak %.0f MB" % (name, med[name], min(runs[name]), max(runs[name]), opts.runs,
                                mb / med[name], med[name] / med["wc"], max(peaks[name]) / 1024))
    print("%-18s s: %.2f median (min %.2f, max %.2f), %.1f MB/s"
          % ("wc -l", med["wc"], min(runs["wc"]), max(runs["wc"]), mb / med["wc"]))
    if opts.scaling:
        one = med["jobs 1"]
        for name, _ in commands:
            if name.startswith("jobs "):
                j = int(name.split()[1])
                print("speed-up %-9s %.2f (%.2f x jobs)" % (name, one / med[name], one / med[name] / j))


if __name__ == "__main__":
    main()
