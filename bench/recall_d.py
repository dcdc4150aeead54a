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
that file and that stand at their line only inside a comment, a string or a
number, or are attribute words (pure, nothrow, @nogc). Declarations in
version branches that are not compiled on this machine are absent from
gdc's output; tags of those are counted apart, not as bogus.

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
    data = None
    # With unittest blocks compiled in where the file allows it.
    for flags in (["-funittest"], []):
        with tempfile.NamedTemporaryFile(suffix=".json") as out:
            subprocess.run(["gdc", "-fsyntax-only", "-X", "-Xf" + out.name] + flags + [path],
                           capture_output=True, text=True)
            try:
                with open(out.name) as f:
                    data = json.load(f)
                break
            except (OSError, ValueError):
                continue
    if data is None:
        return None
    found = []

    def walk(node, parent_kind, parent_line=None):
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
                        walk(mm, m.get("kind"), line)
                else:
                    walk(m, "template", line)
            return
        # A destructor at the line of its aggregate is one the compiler made.
        made = kind in ("constructor", "destructor") and line == parent_line
        if name and line and not made and not name.startswith("__") and kind not in (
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
                # Static constructors get made-up names; the source says this or ~this.
                if "Ctor_L" in name:
                    name = "this"
                elif "Dtor_L" in name:
                    name = "~this"
            elif kind == "mixin":
                name = name.split("!")[0]  # the instantiated template's name
            found.append((construct, name, line))
        for m in members:
            walk(m, kind, line)

    for module in data:
        walk(module, None)
    return found


ATTRIBUTE_WORDS = {"pure", "nothrow", "nogc", "safe", "trusted", "system", "property", "ref",
                   "return", "scope", "shared", "immutable", "const", "inout", "__gshared",
                   "static", "extern", "override", "final", "abstract", "private", "public",
                   "protected", "package", "export", "deprecated", "auto", "align", "lazy",
                   "synchronized", "disable", "live", "in", "out", "do", "body", "if", "else"}


def code_words(text):
    """{(line, word)} of the identifiers of D source text outside comments,
    strings, character literals and numbers."""
    words = set()
    i, n, line = 0, len(text), 1

    def skip_to(j, stop):
        nonlocal line
        k = text.find(stop, j)
        k = n if k < 0 else k + len(stop)
        line += text.count("\n", j, k)
        return k

    while i < n:
        c = text[i]
        two = text[i:i + 2]
        if c == "\n":
            line += 1
            i += 1
        elif two == "//":
            k = text.find("\n", i)
            i = n if k < 0 else k
        elif two == "/*":
            i = skip_to(i + 2, "*/")
        elif two == "/+":
            depth, i = 1, i + 2
            while i < n and depth:
                if text.startswith("/+", i):
                    depth, i = depth + 1, i + 2
                elif text.startswith("+/", i):
                    depth, i = depth - 1, i + 2
                else:
                    line += text[i] == "\n"
                    i += 1
        elif c == "`" or (two in ('r"', 'x"') and (i == 0 or not text[i - 1].isalnum())):
            start = i + (1 if c == "`" else 2)
            i = skip_to(start, "`" if c == "`" else '"')
        elif two == 'q"' and (i == 0 or not text[i - 1].isalnum()):
            j = i + 2
            while j < n and (text[j].isalnum() or text[j] == "_"):
                j += 1
            if j > i + 2:  # q"EOS ... EOS": a heredoc string
                i = skip_to(j, "\n" + text[i + 2:j] + '"')
            else:
                close = {"(": ")", "[": "]", "{": "}", "<": ">"}.get(text[j:j + 1], text[j:j + 1])
                i = skip_to(j + 1, close + '"')
        elif c in "\"'":
            i += 1
            while i < n and text[i] != c:
                if text[i] == "\\":
                    i += 1
                line += i < n and text[i] == "\n"
                i += 1
            i += 1
        elif c.isdigit():
            while i < n and (text[i].isalnum() or text[i] == "_" or
                             (text[i] == "." and i + 1 < n and text[i + 1].isdigit())):
                i += 1
        elif c.isalpha() or c == "_":
            j = i
            while j < n and (text[j].isalnum() or text[j] == "_"):
                j += 1
            words.add((line, text[i:j]))
            i = j
        else:
            i += 1
    return words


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
        return path, None, None, None
    with open(path, encoding="utf-8", errors="replace") as f:
        words = code_words(f.read())
    return path, truth, quidex_tags(binary, path), words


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
    bogus, unmatched, total_tags, failed, generated = [], 0, 0, 0, 0
    with multiprocessing.Pool(opts.jobs) as pool:
        for path, truth, tags, words in pool.imap_unordered(measure, [(binary, f) for f in files]):
            if truth is None:
                failed += 1
                continue
            at = {(name, line) for name, _, line in tags}
            names = {name for _, name, _ in truth}
            # A tag of a name qualified by -x output is never shown; match plain names.
            for construct, name, line in set(truth):
                if (line, name.lstrip("~")) not in words:
                    generated += 1  # made by a string mixin: not in the source text
                    continue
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
                word = name.lstrip("~")
                if name not in names and ((line, word) not in words or word in ATTRIBUTE_WORDS):
                    bogus.append("%s:%d %s (%s)" % (path, line, name, kind))
                else:
                    unmatched += 1
    print("files: %d measured, %d that gdc could not describe; %d definitions whose name is not "
          "written at their line (string mixins) left out" % (len(files) - failed, failed, generated))
    print("%-32s %8s %8s %7s" % ("construct", "found", "expected", "recall"))
    for construct in sorted(expected, key=lambda c: -expected[c]):
        e, f = expected[construct], found[construct]
        print("%-32s %8d %8d %6.1f%%" % (construct, f, e, 100.0 * f / e))
        for example in missed[construct][:opts.show]:
            print("    missed " + example)
    e, f = sum(expected.values()), sum(found.values())
    print("%-32s %8d %8d %6.1f%%" % ("all", f, e, 100.0 * f / max(e, 1)))
    print("tags compared: %d; bogus (no definition of the name, and at its line only in a "
          "comment, string or number, or an attribute word): %d (%.2f%%); other tags gdc does "
          "not report there (inactive version branches, declarations inside functions): %d"
          % (total_tags, len(bogus),
                                              100.0 * len(bogus) / max(total_tags, 1), unmatched))
    for example in bogus[:opts.show * 4]:
        print("    bogus " + example)


if __name__ == "__main__":
    main()
