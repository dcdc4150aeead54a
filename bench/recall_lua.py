#!/usr/bin/env python3
"""Recall of quidex's Lua tags against the compiler's listing (luac5.4 -p -l -l).

Usage: bench/recall_lua.py [--binary build/quidex] [TREE]   (default
/usr/share/nvim/runtime, neovim's runtime). Installs Debian's lua5.4 and
neovim-runtime where missing.

The listing shows every function with its first line, and in the function
around it the CLOSURE instruction that makes it. A function counts as a
named definition when the instruction after its CLOSURE stores it under a
name (a field `M.f`, `t = { cb = ... }`, a method `M:m`, a global), or when
it lands in a local that comes alive right there (`local function g`,
`local h = function`). Functions passed along, returned or stored under a
computed key have no name and are not expected. Names are compared by their
last part: quidex's `M.f` stands for the field `f`.
"""
import argparse
import os
import re
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import recall_common  # noqa: E402

HEADER = re.compile(r"^(main|function) <(.*):(\d+),(\d+)> ")
COUNTS = re.compile(r"(\d+) functions?$")
INSTRUCTION = re.compile(r"^\t(\d+)\t\[(\d+)\]\t(\w+)\s*\t?([^;]*)(?:;\s*(.*))?$")
LOCAL = re.compile(r"^\t(\d+)\t(.+?)\t(\d+)\t(\d+)$")


def parse_listing(text):
    """The functions of a listing in the order luac prints them (each one
    before the functions it contains): dicts of line, children count,
    instructions (pc, opcode, operands, comment) and locals (name, start, end)."""
    functions, current, section = [], None, None
    for line in text.splitlines():
        m = HEADER.match(line)
        if m:
            current = {"line": int(m.group(3)), "code": [], "locals": [], "children": 0}
            functions.append(current)
            section = "header"
            continue
        if current is None:
            continue
        if section == "header":
            c = COUNTS.search(line)
            if c:
                current["children"] = int(c.group(1))
                section = "code"
            continue
        if line.startswith("constants "):
            section = "constants"
        elif line.startswith("locals "):
            section = "locals"
        elif line.startswith("upvalues "):
            section = "upvalues"
        elif section == "code":
            m = INSTRUCTION.match(line)
            if m:
                current["code"].append((int(m.group(1)), m.group(3), m.group(4).split(),
                                        m.group(5) or ""))
        elif section == "locals":
            m = LOCAL.match(line)
            if m:
                current["locals"].append((m.group(2), int(m.group(3)), int(m.group(4))))
    return functions


def quoted(comment):
    """The first quoted string of an instruction's comment, or None."""
    q = re.search(r'"((?:[^"\\]|\\.)*)"', comment)
    return q.group(1) if q else None


def register_of(local_index, locals_):
    """The register of a local: the locals before it still alive at its start."""
    _, start, _ = locals_[local_index]
    return sum(1 for s, e in ((l[1], l[2]) for l in locals_[:local_index]) if s <= start < e)


def named_functions(functions):
    """(line, name) of every function the listing shows a name for."""
    found = []
    index = [0]

    def walk():
        f = functions[index[0]]
        index[0] += 1
        kids = [walk_child() for _ in range(f["children"])]
        code = f["code"]
        for i, (pc, op, args, comment) in enumerate(code):
            if op != "CLOSURE" or len(args) < 2:
                continue
            reg, proto = args[0], int(args[1])
            if proto >= len(kids):
                continue
            line = kids[proto]
            name = None
            nop, nargs, ncomment = (code[i + 1][1:] if i + 1 < len(code) else ("", [], ""))
            # A local that comes alive here (`local function g`) or is
            # assigned here, also through a temporary register; a temporary
            # register is no local's.
            moved = nargs[0] if nop == "MOVE" and len(nargs) >= 2 and nargs[1] == reg else None
            for r in [reg] + ([moved] if moved else []):
                for li, (lname, start, end) in enumerate(f["locals"]):
                    if start <= pc + 1 < end and register_of(li, f["locals"]) == int(r):
                        name = lname
                        break
                if name is not None:
                    break
            if name is None and nop in ("SETFIELD", "SETTABUP") and len(nargs) >= 3 and nargs[2] == reg:
                name = quoted(ncomment)
            elif name is None and nop == "SETTABLE" and len(nargs) >= 3 and nargs[2] == reg:
                # A key beyond the constants an instruction can name is
                # loaded into a register first.
                for _, bop, bargs, bcomment in reversed(code[max(0, i - 4):i]):
                    if bop == "LOADK" and bargs and bargs[0] == nargs[1]:
                        name = quoted(bcomment)
                        break
            if name is not None and re.match(r"^[A-Za-z_]\w*$", name):
                found.append((line, name))
        return f["line"]

    def walk_child():
        return walk()

    while index[0] < len(functions):
        walk()
    return found


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--binary", default="build/quidex")
    ap.add_argument("tree", nargs="?", default="/usr/share/nvim/runtime")
    args = ap.parse_args()
    recall_common.apt_install(["lua5.4"], recall_common.have("luac5.4"))
    if args.tree == "/usr/share/nvim/runtime":
        recall_common.apt_install(["neovim-runtime"], lambda: os.path.isdir(args.tree))
    files = recall_common.collect(args.tree, [".lua"])
    expected, parsed = [], []
    for path in files:
        out = subprocess.run(["luac5.4", "-p", "-l", "-l", path], capture_output=True)
        if out.returncode != 0:
            continue
        parsed.append(path)
        for line, name in named_functions(parse_listing(out.stdout.decode("utf-8", "replace"))):
            expected.append((path, line, name, "function"))
    tags = [(f, l, re.split(r"[.:]", n)[-1], k, s)
            for f, l, n, k, s in recall_common.quidex_tags(args.binary, parsed, "Lua")]
    recall_common.report("Lua %s (%d files)" % (args.tree, len(parsed)), expected, tags,
                         {"function": "function"})


if __name__ == "__main__":
    main()
