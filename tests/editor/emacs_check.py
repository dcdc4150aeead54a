#!/usr/bin/env python3
"""Emacs reaches every tag of an etags file.

With --binary, builds TAGS for tests/editor/emacs-tree (one tag per kind of
line: plain, long, minified, tabs, non-ASCII) and has Emacs in batch mode
jump to every tag with find-tag-noselect (case-sensitive), checking file and
line of each jump against a table worked out by hand from the fixture files,
and that the tag set is exactly the table. Exits 77, which the test suite
counts as skipped, when Emacs is not installed.

With --tags DIR/TAGS, has Emacs jump to a sample of the tags (names defined
once) of a tag file made elsewhere and checks that each jump lands on the
file and line the record names.

Usage:
  tests/editor/emacs_check.py --binary build/quidex
  tests/editor/emacs_check.py --tags DIR/TAGS [--count 200] [--seed 1]
"""
import argparse
import collections
import os
import random
import shutil
import subprocess
import sys
import tempfile

# (tag name, file, line of its definition)
EXPECTED = [
    ("plain_function", "plain.py", 4), ("PlainClass", "plain.py", 8),
    ("long_table", "long.c", 2), ("after_long", "long.c", 3),
    ("mini_first", "minified.js", 1), ("mini_far", "minified.js", 1),
    ("mini_last", "minified.js", 1),
    ("tabbed_function", "tabs.sh", 2), ("tabbed_second", "tabs.sh", 5),
    ("greeting", "accents.js", 2), ("accent_plain", "accents.js", 3),
    ("s", "accents.js", 4), ("accent_far", "accents.js", 4),
]

# Reads tag names (one per line) from the file named by the first argument,
# jumps to each through the TAGS of the current directory, and prints "name
# TAB absolute file TAB line" or "name TAB ERROR TAB message". With a second argument "all", every match of a name is visited
# in Emacs's order (the first jump, then the next ones).
EMACS_DRIVER = r"""
(require 'etags)
(setq tags-case-fold-search nil
      tags-add-tables nil
      enable-local-variables nil
      large-file-warning-threshold nil
      coding-system-for-write 'utf-8-unix)
(let* ((args command-line-args-left)
       (names (with-temp-buffer
                (insert-file-contents (car args))
                (split-string (buffer-string) "\n" t)))
       (all (equal (cadr args) "all")))
  (setq command-line-args-left nil)
  (visit-tags-table (expand-file-name "TAGS") t)
  (dolist (name names)
    (let ((next nil) (more t))
      (while more
        (condition-case err
            (let ((buf (find-tag-noselect name next)))
              (with-current-buffer buf
                (princ (format "%s\t%s\t%d\n" name (file-truename buffer-file-name)
                               (line-number-at-pos)))))
          (error
           (setq more nil)
           (unless (and next (string-match-p "^No \\(more \\)?tags" (error-message-string err)))
             (princ (format "%s\tERROR\t%s\n" name (error-message-string err))))))
        (setq next t)
        (unless all (setq more nil))))))
"""


def emacs_available():
    return shutil.which("emacs") is not None


def parse_tags(path):
    """[(name, file, line)] of the records of an etags file."""
    with open(path, "rb") as f:
        data = f.read()
    out = []
    for section in data.split(b"\f\n")[1:]:
        header, _, body = section.partition(b"\n")
        file_name, _, count = header.rpartition(b",")
        if count == b"include":
            continue
        for record in body.split(b"\n"):
            if b"\x7f" not in record:
                continue
            rest = record.rpartition(b"\x7f")[2]
            name, _, address = rest.partition(b"\x01")
            line = int(address.partition(b",")[0])
            out.append((name.decode("utf-8", "replace"), file_name.decode("utf-8", "replace"), line))
    return out


def jump(base, names, every_match):
    """Runs Emacs in base (which holds TAGS) over names; [(name, real path of
    the file or "ERROR", line or message)]."""
    with tempfile.NamedTemporaryFile("w", suffix=".names", delete=False, encoding="utf-8") as f:
        f.write("\n".join(names) + "\n")
        names_file = f.name
    try:
        with tempfile.NamedTemporaryFile("w", suffix=".el", delete=False) as f:
            f.write(EMACS_DRIVER)
            driver = f.name
        proc = subprocess.run(
            ["emacs", "--batch", "-Q", "-l", driver, names_file, "all" if every_match else "one"],
            cwd=base, stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=600)
    finally:
        os.unlink(names_file)
        os.unlink(driver)
    results = []
    for line in proc.stdout.decode("utf-8", "replace").splitlines():
        parts = line.split("\t")
        if len(parts) == 3:
            results.append((parts[0], parts[1], parts[2]))
    if proc.returncode != 0:
        results.append(("(emacs)", "ERROR", proc.stderr.decode("utf-8", "replace")[-500:]))
    return results


def check_fixture(binary):
    here = os.path.dirname(os.path.abspath(__file__))
    tmp = tempfile.mkdtemp(prefix="quidex-emacscheck-")
    try:
        tree = os.path.join(tmp, "tree")
        shutil.copytree(os.path.join(here, "emacs-tree"), tree)
        files = sorted(os.listdir(tree))
        subprocess.run([os.path.abspath(binary), "-e", "-f", "TAGS"] + files, cwd=tree, check=True,
                       env={"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "HOME": tmp})
        faults = []
        written = collections.Counter(parse_tags(os.path.join(tree, "TAGS")))
        expected = collections.Counter(EXPECTED)
        for t in sorted(expected - written):
            faults.append("missing from TAGS: %s %s:%d" % t)
        for t in sorted(written - expected):
            faults.append("unexpected in TAGS: %s %s:%d" % t)
        got = jump(tree, [name for name, _, _ in EXPECTED], every_match=False)
        landed = collections.Counter()
        for name, where, line in got:
            if where == "ERROR":
                faults.append("%s: %s" % (name, line.strip()))
            else:
                landed[(name, os.path.relpath(where, os.path.realpath(tree)), int(line))] += 1
        for t in sorted(expected - landed):
            faults.append("Emacs did not reach %s %s:%d" % t)
        for t in sorted(landed - expected):
            faults.append("Emacs jumped for %s to %s:%d" % t)
        for f in faults:
            print("emacs_check:", f)
        print("emacs_check: %d tags, %d faults" % (len(EXPECTED), len(faults)))
        return 1 if faults else 0
    finally:
        shutil.rmtree(tmp)


def check_sample(tags, count, seed):
    """Emacs jumps to a sample of the tags of a tag file made elsewhere; file
    names are read relative to the tag file's directory."""
    base = os.path.dirname(os.path.abspath(tags))
    if os.path.basename(tags) != "TAGS":
        sys.exit("emacs_check: the tag file must be named TAGS")
    records = parse_tags(tags)
    # Names defined once, so that the first jump must land on that record.
    by_name = collections.defaultdict(list)
    for name, file_name, line in records:
        by_name[name].append((os.path.realpath(os.path.join(base, file_name)), line))
    unique = sorted(n for n, places in by_name.items() if len(places) == 1 and "\n" not in n)
    sample = random.Random(seed).sample(unique, min(count, len(unique)))
    faults = 0
    for name, where, line in jump(base, sample, every_match=False):
        want = by_name.get(name, [(None, None)])[0]
        if where == "ERROR" or (where, int(line)) != want:
            faults += 1
            print("emacs_check: %s: wanted %s:%s, got %s %s" % (name, want[0], want[1], where, line.strip()))
    print("emacs_check: %d sampled tags, %d faults" % (len(sample), faults))
    return 1 if faults else 0


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--binary")
    ap.add_argument("--tags")
    ap.add_argument("--count", type=int, default=200)
    ap.add_argument("--seed", type=int, default=1)
    opts = ap.parse_args()
    if not emacs_available():
        print("emacs_check: emacs is not installed; skipped")
        return 77
    if opts.tags:
        return check_sample(opts.tags, opts.count, opts.seed)
    if not opts.binary:
        ap.error("--binary or --tags is required")
    return check_fixture(opts.binary)


if __name__ == "__main__":
    sys.exit(main())
