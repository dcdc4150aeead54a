#!/usr/bin/env python3
"""Vim's :tag over a sample of the tags of real trees.

Usage: bench/vim_sample.py [--binary build/quidex] [--count 3000] [--seed 1]
                           [--per-tree] [--options "..."] [DIRECTORY ...]
                           (default /tmp/quidex-corpus)

Builds one tag file with line numbers (--fields=+n) over the directories,
draws --count tags at random (the same ones for the same seed), has Vim jump
to each (tests/editor/vimjump.py) and compares the line it lands on with the
tag's line field. A jump that lands on another line whose text is the same
as the defining line's is counted apart: a search pattern cannot tell two
identical lines apart, and Vim takes the first (the line fields are left
out of the lines Vim sees, as in a default tag file). Prints the counts and the
first faults; exits 1 when any tag was not found or landed on a line of
different text.
"""
import argparse
import os
import random
import re
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, "tests", "editor"))
import vimjump  # noqa: E402

LINE_FIELD = re.compile(rb"\tline:(\d+)")


def source_line(path, number, cache={}):
    if path not in cache:
        cache.clear()
        with open(path, "rb") as f:
            cache[path] = f.read().split(b"\n")
    lines = cache[path]
    return lines[number - 1].rstrip(b"\r") if 0 < number <= len(lines) else None


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--binary", default=os.path.join(ROOT, "build", "quidex"))
    ap.add_argument("--count", type=int, default=3000)
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--per-tree", action="store_true",
                    help="draw --count tags from each directory below the first given")
    ap.add_argument("--options", default="",
                    help="further quidex options, separated by blanks")
    ap.add_argument("dirs", nargs="*", default=["/tmp/quidex-corpus"])
    opts = ap.parse_args()
    if not vimjump.vim_available():
        sys.exit("vim_sample: vim is not installed")
    base = os.path.commonpath([os.path.abspath(d) for d in opts.dirs])
    if not os.path.isdir(base):
        base = os.path.dirname(base)
    with tempfile.TemporaryDirectory() as tmp:
        tags = os.path.join(tmp, "tags")
        subprocess.run([os.path.abspath(opts.binary), "-R", "--fields=+n", "-f", tags]
                       + opts.options.split() + [os.path.relpath(os.path.abspath(d), base) for d in opts.dirs],
                       cwd=base, check=True, stderr=subprocess.DEVNULL)
        with open(tags, "rb") as f:
            lines = [l for l in f.read().split(b"\n")
                     if l and not l.startswith(b"!_") and LINE_FIELD.search(l)]
    rng = random.Random(opts.seed)
    if opts.per_tree:
        trees = {}
        for l in lines:
            trees.setdefault(l.split(b"\t")[1].split(b"/")[0], []).append(l)
        sample = []
        for name in sorted(trees):
            sample += rng.sample(trees[name], min(opts.count, len(trees[name])))
    else:
        sample = rng.sample(lines, min(opts.count, len(lines)))
    sample.sort(key=lambda l: l.split(b"\t")[1])  # one file after another
    # Vim starts the search at a tag's line field when it has one, which
    # would hide patterns that match an earlier line; the default tag file
    # has no such field, so the jumps are made without it.
    landed = vimjump.jump([LINE_FIELD.sub(b"", l) for l in sample], base)
    ok = same_text = 0
    faults = []
    numbered = 0
    for line, (where, what) in zip(sample, landed):
        want = int(LINE_FIELD.search(line).group(1))
        address = line.split(b"\t")[2]
        if address[:1].isdigit():
            numbered += 1
        if where == "ERROR":
            faults.append(("not reached", line, what))
            continue
        path = os.path.join(base, line.split(b"\t")[1].decode("latin-1"))
        if os.path.abspath(where) != os.path.abspath(path):
            faults.append(("other file", line, where))
        elif what == want:
            ok += 1
        elif source_line(path, what) == source_line(path, want):
            same_text += 1
        else:
            faults.append(("line %d, not %d" % (what, want), line, ""))
    print("vim_sample: %d tags of %d sampled (seed %d), %d addressed by line number; "
          "%d reached their line, %d landed on an identical earlier line, %d faults"
          % (len(sample), len(lines), opts.seed, numbered, ok, same_text, len(faults)))
    for what, line, detail in faults[:40]:
        print("  %s: %s %s" % (what, line[:200].decode("latin-1"), detail))
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
