#!/usr/bin/env python3
"""Benchmark: quidex against `wc -l` over the same files.

Usage: bench/bench.py [--binary build/quidex] [--runs 5] [DIRECTORY ...]

Collects every regular file below the directories (default:
/usr/lib/python3.11) whose name maps to a language quidex knows (its own
--list-maps tells which), then runs, alternately and with a warm cache,
`quidex -L LIST -f OUT` and `wc -l` over the same files. Prints the number
of files, megabytes, the median seconds of each, MB/s, quidex's peak memory
and the ratio of the medians. Extra quidex options go after `--`.
"""
import argparse
import fnmatch
import os
import statistics
import subprocess
import sys
import tempfile
import time


def language_maps(binary):
    """(extensions, whole-name patterns) of every installed language."""
    out = subprocess.run([binary, "--list-maps"], capture_output=True, text=True)
    exts, names = set(), []
    if out.returncode != 0:
        sys.exit("bench: %s --list-maps failed" % binary)
    for line in out.stdout.splitlines():
        for word in line.split()[1:]:
            if word.startswith("*."):
                exts.add(word[2:].lower())
            else:
                names.append(word.lower())
    return exts, names


def collect(dirs, exts, names):
    files = []
    for top in dirs:
        for root, _, entries in os.walk(top):
            for e in entries:
                path = os.path.join(root, e)
                if not os.path.isfile(path) or os.path.islink(path):
                    continue
                base = e.lower()
                ext = base.rsplit(".", 1)[1] if "." in base else ""
                if ext in exts or any(fnmatch.fnmatchcase(base, n) for n in names):
                    files.append(path)
    return files


def timed(cmd, stdin=None):
    """(wall seconds, peak resident kB) of one run."""
    start = time.perf_counter()
    proc = subprocess.Popen(cmd, stdin=stdin, stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL)
    _, status, usage = os.wait4(proc.pid, 0)
    wall = time.perf_counter() - start
    if os.waitstatus_to_exitcode(status) != 0:
        sys.exit("bench: %s failed" % " ".join(cmd[:3]))
    return wall, usage.ru_maxrss


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--binary", default="build/quidex")
    ap.add_argument("--runs", type=int, default=5)
    ap.add_argument("dirs", nargs="*", default=["/usr/lib/python3.11"])
    argv = sys.argv[1:]
    extra = argv[argv.index("--") + 1:] if "--" in argv else []
    opts = ap.parse_args(argv[:argv.index("--")] if "--" in argv else argv)
    opts.extra = extra
    binary = os.path.abspath(opts.binary)
    exts, names = language_maps(binary)
    files = collect(opts.dirs, exts, names)
    if not files:
        sys.exit("bench: no files of a known language")
    size = sum(os.path.getsize(f) for f in files)
    with tempfile.TemporaryDirectory() as tmp:
        listing = os.path.join(tmp, "files")
        with open(listing, "w") as f:
            f.write("\n".join(files) + "\n")
        out = os.path.join(tmp, "tags")
        quidex = [binary, "-L", listing, "-f", out] + opts.extra
        wc = ["xargs", "-d", "\n", "wc", "-l"]
        for _ in range(2):  # warm the cache
            timed(quidex)
            with open(listing) as f:
                timed(wc, stdin=f)
        q_times, q_mem, w_times = [], [], []
        for _ in range(opts.runs):
            t, m = timed(quidex)
            q_times.append(t)
            q_mem.append(m)
            with open(listing) as f:
                w_times.append(timed(wc, stdin=f)[0])
        with open(out, "rb") as f:
            tags = sum(1 for line in f if not line.startswith(b"!_"))
        # The peak above is the largest of quidex and its sort; one run
        # without sorting shows quidex's own.
        own_mem = timed(quidex + ["-u"])[1]
    mb = size / 1e6
    q, w = statistics.median(q_times), statistics.median(w_times)
    print("directories:      %s" % " ".join(opts.dirs))
    print("files:            %d" % len(files))
    print("megabytes:        %.1f" % mb)
    print("tags:             %d" % tags)
    print("quidex median s:  %.3f  (min %.3f, max %.3f, %d runs)" % (q, min(q_times), max(q_times), opts.runs))
    print("quidex MB/s:      %.1f" % (mb / q))
    print("quidex peak MB:   %.1f  (with its sort; quidex alone: %.1f)" % (max(q_mem) / 1024, own_mem / 1024))
    print("wc -l median s:   %.3f" % w)
    print("ratio to wc -l:   %.2f" % (q / w))


if __name__ == "__main__":
    main()
