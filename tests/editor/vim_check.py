#!/usr/bin/env python3
"""Vim reaches every tag of a small tree in several languages.

Builds a tag file for tests/editor/tree with quidex, has Vim jump with :tag
to each tag and checks that it lands on the line that defines the name (a
table below, worked out by hand from the fixture files), and that the tag
set is exactly the table. Exits 77, which the test suite counts as skipped,
when Vim is not installed.

Usage: tests/editor/vim_check.py --binary build/quidex
"""
import argparse
import collections
import os
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import vimjump  # noqa: E402

# (tag name, file, line of its definition)
EXPECTED = [
    ("SEP", "paths.c", 2), ("HOME_DIR", "paths.c", 3), ("root", "paths.c", 4),
    ("join_path", "paths.c", 6), ("price$", "paths.c", 10), ("dollar_end", "paths.c", 11),
    ("back_slash", "paths.c", 13), ("point", "paths.c", 14), ("x", "paths.c", 14),
    ("y", "paths.c", 14),
    ("Shape", "shapes.py", 4), ("area", "shapes.py", 7), ("Circle", "shapes.py", 11),
    ("__init__", "shapes.py", 12), ("area", "shapes.py", 15), ("largest", "shapes.py", 19),
    ("Dos", "dos.rb", 1), ("crlf_method", "dos.rb", 2),
    ("crlf_func", "mixed.sh", 1), ("lf_func", "mixed.sh", 2),
    ("first", "noeol.pl", 1), ("last_one", "noeol.pl", 2),
    ("CFLAGS", "build.mk", 1), ("SOURCES", "build.mk", 2),
    ("usage", "lib/util.sh", 3), ("cleanup", "lib/util.sh", 4),
    ("lib", "lib/Tree.java", 1), ("Tree", "lib/Tree.java", 3), ("value", "lib/Tree.java", 4),
    ("Tree", "lib/Tree.java", 6), ("get", "lib/Tree.java", 8),
    ("g:plugin_enabled", "lib/plugin.vim", 2), ("Toggle", "lib/plugin.vim", 4),
    ("PluginToggle", "lib/plugin.vim", 8),
    ("Calc", "lib/calc.pl", 1), ("add", "lib/calc.pl", 4), ("ratio", "lib/calc.pl", 6),
    ("accounts", "lib/schema.sql", 1), ("accounts.id", "lib/schema.sql", 1),
    ("accounts.owner", "lib/schema.sql", 1), ("rich", "lib/schema.sql", 2),
    ("View", "lib/view.js", 1), ("View.#render", "lib/view.js", 2), ("View.of", "lib/view.js", 3),
    ("make", "lib/view.js", 5),
    ("Props", "lib/widget.ts", 1), ("Props.size", "lib/widget.ts", 1), ("Mode", "lib/widget.ts", 2),
    ("Mode.On", "lib/widget.ts", 2), ("Mode.Off", "lib/widget.ts", 2), ("Widgets", "lib/widget.ts", 3),
    ("Widgets.create", "lib/widget.ts", 4),
]


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--binary", required=True)
    opts = ap.parse_args()
    if not vimjump.vim_available():
        print("vim_check: vim is not installed; skipped")
        return 77
    here = os.path.dirname(os.path.abspath(__file__))
    tmp = tempfile.mkdtemp(prefix="quidex-vimcheck-")
    try:
        tree = os.path.join(tmp, "tree")
        shutil.copytree(os.path.join(here, "tree"), tree)
        subprocess.run([os.path.abspath(opts.binary), "-R", "-f", "tags"], cwd=tree, check=True,
                       env={"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "HOME": tmp})
        with open(os.path.join(tree, "tags"), "rb") as f:
            lines = [l for l in f.read().split(b"\n") if l and not l.startswith(b"!_")]
        landed = vimjump.jump(lines, tree)

        # A line that points nowhere must be caught, or the check proves nothing.
        broken = vimjump.jump([b"nowhere\tpaths.c\t/^no such line$/"], tree)
        failures = [] if broken[0][0] == "ERROR" else ["a broken pattern was not reported"]

        got = []
        for line, (where, what) in zip(lines, landed):
            name, file_name = line.split(b"\t")[:2]
            if where == "ERROR":
                failures.append("%s: %s" % (line.decode(errors="replace"), what))
                continue
            got.append((name.decode(), os.path.relpath(where, tree), what))
        missing = collections.Counter(EXPECTED) - collections.Counter(got)
        extra = collections.Counter(got) - collections.Counter(EXPECTED)
        failures += ["expected, not reached: %s %s:%d" % t for t in sorted(missing)]
        failures += ["reached, not expected: %s %s:%d" % t for t in sorted(extra)]
        for f in failures:
            print("vim_check: " + f)
        print("vim_check: %d tags, %d jumps checked, %d failures"
              % (len(lines), len(landed), len(failures)))
        return 1 if failures else 0
    finally:
        shutil.rmtree(tmp, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
