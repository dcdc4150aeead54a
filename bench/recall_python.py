#!/usr/bin/env python3
"""Recall of quidex's Python tags against Python's own `ast`.

Usage: bench/recall_python.py [--binary build/quidex] [TREE]   (default
/usr/lib/python3.11). The ast of Python 3.12 or later is used (it knows
`type X = ...`); files it cannot parse are left out of both sides.
"""
import argparse
import glob
import json
import os
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import recall_common  # noqa: E402

# Walks the files named on standard input and prints one JSON list per
# file: [path, [[line, name, construct], ...]], or null for a file the ast
# cannot parse.
REFERENCE = r'''
import ast, json, sys, warnings
warnings.simplefilter("ignore")
for path in sys.stdin.read().split("\n"):
    if not path:
        continue
    try:
        tree = ast.parse(open(path, "rb").read(), path)
    except (SyntaxError, ValueError):
        print(json.dumps([path, None]))
        continue
    found = []
    for node in ast.walk(tree):
        if isinstance(node, ast.ClassDef):
            found.append([node.lineno, node.name, "class"])
        elif isinstance(node, (ast.FunctionDef, ast.AsyncFunctionDef)):
            found.append([node.lineno, node.name, "function"])
        elif type(node).__name__ == "TypeAlias":
            found.append([node.lineno, node.name.id, "type"])
    print(json.dumps([path, found]))
'''


def reference_python():
    """A Python whose ast knows type aliases."""
    candidates = [sys.executable, shutil.which("python3.13"), shutil.which("python3.12")]
    candidates += sorted(glob.glob(os.path.expanduser("~/.pyenv/versions/3.1[2-9]*/bin/python3")))
    for c in candidates:
        if not c:
            continue
        out = subprocess.run([c, "-c", "import sys; print(sys.version_info >= (3, 12))"],
                             capture_output=True, text=True)
        if out.stdout.strip() == "True":
            return c
    sys.exit("recall: no Python 3.12 or later for the reference ast")


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--binary", default="build/quidex")
    ap.add_argument("tree", nargs="?", default="/usr/lib/python3.11")
    args = ap.parse_args()
    files = recall_common.collect(args.tree, [".py"])
    out = subprocess.run([reference_python(), "-c", REFERENCE], input="\n".join(files),
                         capture_output=True, text=True, check=True)
    expected, parsed = [], []
    for line in out.stdout.splitlines():
        path, found = json.loads(line)
        if found is None:
            continue
        parsed.append(path)
        expected += [(path, l, n, c) for l, n, c in found]
    tags = recall_common.quidex_tags(args.binary, parsed, "Python")
    recall_common.report("Python %s (%d files)" % (args.tree, len(parsed)), expected, tags,
                         {"class": "class", "function": "function", "member": "function",
                          "type": "type"})


if __name__ == "__main__":
    main()
