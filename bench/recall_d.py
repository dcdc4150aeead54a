#!/usr/bin/env python3
"""Recall of quidex's D tags against gdc's own front end.

Usage: bench/recall_d.py [--binary build/quidex] [--jobs 6] [--show N] [TREE ...]

For every .d/.di file below the trees (default: the D runtime and Phobos
as libgphobos-dev installs them) gdc writes its JSON description
(`gdc -fsyntax-only -X`): every module, aggregate, enum member, function,
constructor, template, variable and alias with its line. quidex runs over
the same file with every kind it has for D switched on. Per construct the
script prints definitions found (same name at the same line) out of those
gdc reports, then the bogus tags: tags whose name gdc defines nowhere in
that file (a word of a comment, a number, an attribute taken for a name).
Declarations in version branches that are not compiled on this machine are
absent from gdc's output; tags for them count as "unmatched" only when the
name is defined elsewhere in the file.

The reference parser is Debian's gdc (apt-get install gdc libgphobos-dev);
it is never a dependency of quidex and this script is not part of the
test run.
"""
import argparse
import collections
import json
import multiprocessing
import os
import subprocess
import sys
import tempfile

DEFAULT_TREE = "/usr/lib/gcc/x86_64-linux-gnu/12/include/d"
AGGREGATES = {"struct", "class", "interface", "union"}


def gdc_definitions(path):
    """[(construct, name, line)] gdc reports for path, or None on failure."""
    with tempfile.NamedTemporaryFile(suffix=".json") as out:
        run = subprocess.run(["gdc", "-fsyntax-only", "-X", "-Xf" + out.name, path],
                             capture_output=True, text=True)
        try:
            with open(out.name) as f:
                data = json.load(f)
        except (OSError, ValueError):
            return None
    found = []

    def walk(node, parent_kind):
        kind = node.get("kind")
        name = node.get("name")
        line = node.get("line")
        members = node.get("members", [])
        if kind == "template":
            same = [m for m in members if m.get("name") == name and m.get("line") == line]
            construct = (same[0]["kind"] + " template") if same else "template"
            if same and same[0]["kind"] == "function" and node.get("constraint"):
                construct = "constrained function template"
            if name and line:
                found.append((construct, name, line))
            for m in members:
                if m in same:
                    for mm in m.get("members", []):
                        walk(mm, m.get("kind"))
                else:
                    walk(m, "template")
            return
        if name and line and not name.startswith("__") and kind not in (
                "generated function", "import", "static import", "alias this"):
            construct = kind
            if kind == "variable":
                construct = {"module": "module variable", "template": "template variable"}.get(
                    parent_kind, "member variable")
            elif kind == "function" and parent_kind in AGGREGATES:
                construct = "method"
            elif kind in ("constructor", "destructor", "postblit", "shared static constructor",
                          "static constructor", "shared static destructor", "static destructor"):
                construct = "constructor/destructor"
            found.append((construct, name, line))
        for m in members:
            walk(m, kind)

    for module in data:
        walk(module, None)
    return found


def quidex_tags(binary, path):
    """[(name, kind, line)] of quidex's cross reference for path."""
    run = subprocess.run([binary, "-x", "--language-force=D", "--c-kinds=+px", path],
                         capture_output=True, text=True, errors="replace")
    tags = []
    for line in run.stdout.splitlines():
        parts = line.split(None, 3)
        if len(parts) >= 3 and parts[2].isdigit():
            tags.append((parts[0], parts[1], int(parts[2])))
    return tags


def measure(args):
    binary, path = args
    truth = gdc_definitions(path)
    if truth is None:
        return path, None, None
    return path, truth, quidex_tags(binary, path)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--binary", default="build/quidex")
    ap.add_argument("--jobs", type=int, default=6)
    ap.add_argument("--show", type=int, default=5, help="examples printed per construct")
    ap.add_argument("trees", nargs="*", default=[DEFAULT_TREE])
    opts = ap.parse_args()
    files = []
    for tree in opts.trees:
        if os.path.isfile(tree):
            files.append(tree)
        for root, _, names in os.walk(tree):
            files.extend(os.path.join(root, n) for n in names if n.endswith((".d", ".di")))
    files.sort()
    binary = os.path.abspath(opts.binary)
    expected = collections.Counter()
    found = collections.Counter()
    missed = collections.defaultdict(list)
    bogus, unmatched, total_tags, failed = [], 0, 0, 0
    with multiprocessing.Pool(opts.jobs) as pool:
        for path, truth, tags in pool.imap_unordered(measure, [(binary, f) for f in files]):
            if truth is None:
                failed += 1
                continue
            at = {(name, line) for name, _, line in tags}
            names = {name for _, name, _ in truth}
            # A tag of a name qualified by -x output is never shown; match plain names.
            for construct, name, line in set(truth):
                expected[construct] += 1
                if (name, line) in at:
                    found[construct] += 1
                else:
                    missed[construct].append("%s:%d %s" % (path, line, name))
            truth_at = {(name, line) for _, name, line in truth}
            for name, kind, line in tags:
                if kind in ("module", "version", "mixin", "macro", "label", "local"):
                    continue
                total_tags += 1
                if (name, line) in truth_at:
                    continue
                if name in names:
                    unmatched += 1
                else:
                    bogus.append("%s:%d %s (%s)" % (path, line, name, kind))
    print("files: %d measured, %d that gdc could not describe" % (len(files) - failed, failed))
    print("%-32s %8s %8s %7s" % ("construct", "found", "expected", "recall"))
    for construct in sorted(expected, key=lambda c: -expected[c]):
        e, f = expected[construct], found[construct]
        print("%-32s %8d %8d %6.1f%%" % (construct, f, e, 100.0 * f / e))
        for example in missed[construct][:opts.show]:
            print("    missed " + example)
    e, f = sum(expected.values()), sum(found.values())
    print("%-32s %8d %8d %6.1f%%" % ("all", f, e, 100.0 * f / max(e, 1)))
    print("tags compared: %d; bogus (name defined nowhere in the file): %d (%.2f%%); "
          "at another line than gdc's: %d" % (total_tags, len(bogus),
                                              100.0 * len(bogus) / max(total_tags, 1), unmatched))
    for example in bogus[:opts.show * 4]:
        print("    bogus " + example)


if __name__ == "__main__":
    main()
