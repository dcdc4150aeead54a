#!/usr/bin/env python3
"""Recall of the HTML anchor pattern against Python's HTML parser.

Usage: bench/recall_html.py [--binary build/quidex] [--limit N] [DIRECTORY ...]

Runs quidex's HTML table over the .htm and .html files below the
directories and compares its named anchors (kind a) with the <a name=...>
tags that html.parser of Python's standard library reports, by name and
line: found/expected, and anchor tags that match no <a name> (bogus).
"""
import argparse
import html.parser
import os
import subprocess
import sys
import tempfile


class Anchors(html.parser.HTMLParser):
    """Collects (name, line) of every <a> start tag with a name attribute."""

    def __init__(self):
        super().__init__(convert_charrefs=False)
        self.found = set()

    def handle_starttag(self, tag, attrs):
        if tag == "a":
            for key, value in attrs:
                if key == "name" and value:
                    self.found.add((value, self.getpos()[0]))


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--binary", default="build/quidex")
    ap.add_argument("--limit", type=int, default=20000)
    ap.add_argument("dirs", nargs="*", default=["/usr/share/doc"])
    opts = ap.parse_args()
    files = []
    for top in opts.dirs:
        for root, _, names in os.walk(top):
            files += [os.path.join(root, n) for n in sorted(names) if n.endswith((".htm", ".html"))]
    files = [f for f in files if os.path.isfile(f)][: opts.limit]
    if not files:
        sys.exit("recall_html: no HTML files")
    expected = set()
    for path in files:
        parser = Anchors()
        with open(path, encoding="latin-1") as f:
            try:
                parser.feed(f.read())
            except Exception:
                continue
        expected |= {(path, name, line) for name, line in parser.found}
    with tempfile.TemporaryDirectory() as tmp:
        listing = os.path.join(tmp, "files")
        with open(listing, "w") as f:
            f.write("\n".join(files) + "\n")
        out = subprocess.run([opts.binary, "-x", "--sort=no", "--html-kinds=a", "-L", listing],
                             capture_output=True, text=True, errors="replace").stdout
    found = set()
    for line in out.splitlines():
        words = line.split(None, 4)
        if len(words) >= 4 and words[1] == "anchor":
            found.add((words[3], words[0], int(words[2])))
    hit = len(found & expected)
    print("%d files" % len(files))
    print("anchors: found %d of %d (%.1f%%), bogus %d" %
          (hit, len(expected), 100.0 * hit / max(1, len(expected)), len(found - expected)))


if __name__ == "__main__":
    main()
