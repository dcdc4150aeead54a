#!/usr/bin/env python3
"""Reads an Emacs-style tag file strictly and checks it against the sources.

A section is a form feed and a line feed, a header line "file,byte-count"
(or "file,include", which has no records), then records that take exactly
byte-count bytes. A record is the text of the definition's line (possibly
cut short), DEL, the tag name, SOH, "line,offset" and a line feed; a file's
own record has no text and the address "1,0". The text must be the bytes of
the source at the recorded offset, and the offset must be where the recorded
line starts.

Usage:
  tests/editor/etags_check.py --binary build/quidex
      builds TAGS for tests/editor/tree and checks it (a test of the suite);
  tests/editor/etags_check.py --tags TAGS [--base DIR]
      checks a tag file made elsewhere, file names relative to DIR.
"""
import argparse
import collections
import os
import shutil
import subprocess
import sys
import tempfile


class Source:
    """The bytes of one source file and where each of its lines starts."""

    def __init__(self, path):
        with open(path, "rb") as f:
            self.data = f.read()
        self.starts = [0]
        pos = self.data.find(b"\n")
        while pos != -1:
            self.starts.append(pos + 1)
            pos = self.data.find(b"\n", pos + 1)


def check(tags_path, base):
    """(list of faults, Counter of (file, name), count of records)."""
    with open(tags_path, "rb") as f:
        data = f.read()
    faults = []
    names = collections.Counter()
    records = 0
    if data and not data.startswith(b"\f\n"):
        return ["the file does not start with a section"], names, 0
    for section in data.split(b"\f\n")[1:]:
        header, nl, body = section.partition(b"\n")
        if not nl:
            faults.append("section header without line feed: %r" % header[:80])
            continue
        file_name, comma, count = header.rpartition(b",")
        if not comma:
            faults.append("section header without comma: %r" % header[:80])
            continue
        if count == b"include":
            if body:
                faults.append("%s: an include section with records" % file_name.decode(errors="replace"))
            continue
        if not count.isdigit() or int(count) != len(body):
            faults.append("%s: header counts %s bytes, the records take %d"
                          % (file_name.decode(errors="replace"), count.decode(errors="replace"), len(body)))
            continue
        path = os.path.join(base, file_name.decode("latin-1"))
        try:
            source = Source(path)
        except OSError as e:
            faults.append("%s: %s" % (path, e))
            continue
        for record in body.split(b"\n")[:-1] if body.endswith(b"\n") else [body]:
            records += 1
            text, dl, rest = record.rpartition(b"\x7f")
            name, soh, address = rest.partition(b"\x01")
            line_s, c2, offset_s = address.partition(b",")
            if not dl or not soh or not c2 or not line_s.isdigit() or not offset_s.isdigit():
                faults.append("%s: malformed record %r" % (path, record[:120]))
                continue
            line, offset = int(line_s), int(offset_s)
            names[(file_name.decode("latin-1"), name.decode("latin-1"))] += 1
            if text == b"" and offset == 0 and line == 1:
                continue  # a file's own record, or a definition at the very start
            if line < 1 or line > len(source.starts) or source.starts[line - 1] != offset:
                faults.append("%s: %s: line %d does not start at offset %d"
                              % (path, name.decode(errors="replace"), line, offset))
            elif source.data[offset:offset + len(text)] != text:
                faults.append("%s:%d: %s: text %r is not the source's %r"
                              % (path, line, name.decode(errors="replace"), text[:60],
                                 source.data[offset:offset + min(len(text), 60)]))
    if not data.endswith(b"\n") and data:
        faults.append("the file does not end with a line feed")
    return faults, names, records


def self_test(binary, here):
    """Checks the fixture tree's TAGS and that corruptions are caught."""
    tmp = tempfile.mkdtemp(prefix="quidex-etags-")
    try:
        tree = os.path.join(tmp, "tree")
        shutil.copytree(os.path.join(here, "tree"), tree)
        subprocess.run([binary, "-e", "-R", "--extra=+f"], cwd=tree, check=True,
                       env={"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "HOME": tmp})
        tags = os.path.join(tree, "TAGS")
        faults, names, records = check(tags, tree)
        sys.path.insert(0, here)
        from vim_check import EXPECTED
        want = collections.Counter((f, n) for n, f, _ in EXPECTED)
        for root, _, files in os.walk(tree):
            for n in files:
                if n != "TAGS":
                    rel = os.path.relpath(os.path.join(root, n), tree)
                    want[(rel, n)] += 1  # the file's own record
        if names != want:
            faults.append("records differ from the fixture: missing %s, extra %s"
                          % (sorted(want - names), sorted(names - want)))
        with open(tags, "rb") as f:
            good = f.read()
        corruptions = [
            ("a byte count one too high", good.replace(b"paths.c,", b"paths.c,1", 1)),
            ("a shifted offset", good.replace(b"\x013,", b"\x014,", 1)),
            ("text not in the source", good.replace(b"#define SEP", b"#define SEX", 1)),
        ]
        for what, bad in corruptions:
            if bad == good:
                faults.append("could not make %s" % what)
                continue
            with open(tags, "wb") as f:
                f.write(bad)
            if not check(tags, tree)[0]:
                faults.append("%s was not caught" % what)
        for f in faults:
            print("etags_check: " + f)
        print("etags_check: %d records, %d faults" % (records, len(faults)))
        return 1 if faults else 0
    finally:
        shutil.rmtree(tmp, ignore_errors=True)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--binary")
    ap.add_argument("--tags")
    ap.add_argument("--base", default=".")
    ap.add_argument("--show", type=int, default=30, help="faults to print")
    opts = ap.parse_args()
    here = os.path.dirname(os.path.abspath(__file__))
    if opts.tags is None:
        if opts.binary is None:
            ap.error("give --binary or --tags")
        return self_test(os.path.abspath(opts.binary), here)
    faults, names, records = check(opts.tags, opts.base)
    for f in faults[:opts.show]:
        print("etags_check: " + f)
    print("etags_check: %d sections' records read, %d records, %d faults"
          % (len({f for f, _ in names}), records, len(faults)))
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
