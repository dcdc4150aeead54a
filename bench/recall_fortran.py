#!/usr/bin/env python3
"""Recall of quidex's Fortran tags against gfortran's own front end.

Usage: bench/recall_fortran.py [--binary build/quidex] [--show N] [TREE ...]

gfortran parses each file (`gfortran -fsyntax-only -fdump-fortran-original`)
and dumps its namespaces: program units, subprograms, entry points, derived
types with their components and type-bound procedures, variables and named
constants, common blocks and namelists. The dump carries no line numbers,
so a definition counts as found when quidex has a tag of the same name
(case ignored) and of the matching kind in the same file, at a line that
holds the name. quidex runs with locals switched on (interface contents stay off: gfortran's dump
does not describe the dummies of interface bodies). Variables
count only where the file declares them (implicitly typed ones are not
definitions anyone looks for). Bogus tags are tags whose name gfortran
knows nowhere in the file. Files gfortran rejects (a missing module, an
extension it does not take) are left out and counted.

Default trees: the Fortran Debian ships (numpy's f2py tests, CMake's
modules, gfortran's own modules, FFTW's interface) and bench/samples/fortran.
The reference parser is Debian's gfortran (apt-get install gfortran); it is
never a dependency of quidex and this script is not part of the test run.
"""
import argparse
import collections
import os
import re
import subprocess
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
DEFAULT_TREES = [
    "/usr/lib/python3/dist-packages/numpy/f2py/tests/src",
    "/usr/share/cmake-3.25/Modules",
    "/usr/lib/gcc/x86_64-linux-gnu/12/finclude",
    "/usr/include/fftw3.f03",
    "/usr/share/go-1.19/misc/cgo/fortran",
    os.path.join(HERE, "samples", "fortran"),
]
EXTENSIONS = (".f", ".for", ".ftn", ".f77", ".f90", ".f95", ".f03", ".f08", ".F", ".F90")
# The quidex kinds that may stand for each construct.
KINDS = {
    "module": {"module"}, "submodule": {"module"}, "program": {"program"},
    "block data": {"block data"}, "function": {"function"}, "subroutine": {"subroutine"},
    "entry point": {"entry"}, "derived type": {"type"}, "component": {"component"},
    "type-bound procedure": {"component"}, "module variable": {"variable"},
    "program variable": {"variable", "local"}, "local variable": {"local", "variable"},
    "common block": {"common"}, "namelist": {"namelist"},
}
TYPE_WORDS = re.compile(r"^\s*(\d+\s+)?(integer|real|double|complex|character|logical|type\s*\(|"
                        r"class\s*\(|procedure|byte|enumerator|dimension|parameter|common|"
                        r"namelist|data|save|allocatable|pointer|target|external|record|"
                        r"static|automatic|structure)\b", re.I)


def statements(text, fixed):
    """The source statements, continuation lines joined, comments dropped."""
    out = []
    for raw in text.split("\n"):
        if fixed:
            if raw[:1] in ("c", "C", "*", "!", "d", "D"):
                continue
            body = raw.split("!")[0]
            if len(raw) > 5 and raw[5] not in (" ", "0", "\t") and raw[:5].strip() == "" and out:
                out[-1] += " " + body[6:]
                continue
            out.append(body[6:] if len(body) > 6 and not body.startswith("\t") else body)
        else:
            body = raw.split("!")[0].rstrip()
            if out and out[-1].endswith("&"):
                out[-1] = out[-1][:-1] + " " + body.lstrip().lstrip("&")
            else:
                out.append(body)
    return out


def declared_words(text, fixed):
    """Lower-cased words of the statements that declare something."""
    words = set()
    for st in statements(text, fixed):
        for part in st.split(";"):
            if "::" in part or TYPE_WORDS.match(part):
                words.update(w.lower() for w in re.findall(r"[A-Za-z_]\w*", part))
    return words


def dump_definitions(dump):
    """[(construct, name)] and the set of every name of the dump."""
    defs, names = [], set()
    ns_stack = []  # (indent, namespace name)
    symbol = None
    section = None
    current_type = None
    attributes_of = {}  # a symbol's attributes where it is declared
    lines = dump.split("\n")
    # First the attributes of every namespace's own symbol, to know its kind.
    for i, line in enumerate(lines):
        indent = len(line) - len(line.lstrip())
        text = line.strip()
        m = re.match(r"procedure name = (\S+)", text)
        if m:
            while ns_stack and ns_stack[-1][0] >= indent:
                ns_stack.pop()
            ns_stack.append((indent, m.group(1), {}))
            names.update(p.lower() for p in m.group(1).split("."))
            symbol = section = None
            continue
        if not ns_stack:
            continue
        m = re.match(r"common: /(\w*)/(.*)", text)
        if m:
            if m.group(1):
                defs.append(("common block", m.group(1).lower()))
            names.add(m.group(1).lower())
            names.update(w.lower() for w in m.group(2).split())
            continue
        m = re.match(r"symtree: '([^']*)'\s*\|\| symbol: '([^']*)'\s*(from namespace)?", text)
        if m:
            while ns_stack and ns_stack[-1][0] >= indent:
                ns_stack.pop()
            if not ns_stack:
                symbol = None
                continue
            names.add(m.group(1).lower())
            names.update(p.lower() for p in m.group(2).split("."))
            symbol = None if m.group(3) or m.group(1).startswith(("@", "_")) else m.group(2)
            section = None
            if symbol is not None:
                ns_stack[-1][2][symbol] = ""
            continue
        if symbol is None:
            continue
        if text.startswith("attributes:"):
            ns_stack[-1][2][symbol] = text
            attrs = text
            if "USE-ASSOC" not in attrs:
                attributes_of.setdefault(symbol, attrs)
            ns = ns_stack[-1][1]
            if "USE-ASSOC" in attrs or "ARTIFICIAL" in attrs or "INTRINSIC" in attrs:
                continue
            kind = ns_kind(ns, ns_stack[-1][2])
            if "(MODULE" in attrs:
                if symbol == ns:
                    defs.append(("submodule" if "." in symbol else "module",
                                 symbol.split(".")[-1].lower()))
            elif "(PROGRAM" in attrs and symbol == ns:
                defs.append(("program", symbol.lower()))
            elif "(BLOCK-DATA" in attrs and symbol == ns:
                defs.append(("block data", symbol.lower()))
            elif "(DERIVED" in attrs:
                defs.append(("derived type", symbol.lower()))
                section = "type"
                current_type = symbol.lower()
            elif "(NAMELIST" in attrs:
                defs.append(("namelist", symbol.lower()))
            elif "ENTRY" in attrs and "ENTRY-MASTER" not in attrs and ns.startswith("master.") \
                    and symbol != ns.split(".")[-1]:
                defs.append(("entry point", symbol.lower()))
            elif ("(VARIABLE" in attrs or "(PARAMETER" in attrs) and "DUMMY" not in attrs:
                construct = {"module": "module variable", "program": "program variable",
                             "procedure": "local variable"}.get(kind)
                if construct:
                    defs.append((construct, symbol.lower()))
            continue
        if text.startswith("components:") and section == "type":
            section = "components"
            continue
        if text.startswith("Procedure bindings:") and section in ("type", "components"):
            section = "bindings"
            continue
        if text.startswith("Operator bindings:"):
            section = None
            continue
        if section == "components":
            m = re.match(r"\((\w+) ", text)
            if m and not m.group(1).startswith("_"):
                defs.append(("component", m.group(1).lower(), current_type))
                names.add(m.group(1).lower())
        elif section == "bindings":
            m = re.match(r".*:: (\w+) =>(.*)", text)
            if m:
                defs.append(("type-bound procedure", m.group(1).lower(), current_type))
                names.add(m.group(1).lower())
                names.update(w.lower() for w in re.findall(r"\w+", m.group(2)))
    # Subprograms: every namespace that is a function or a subroutine.
    for m in re.finditer(r"procedure name = (\S+)", dump):
        name = m.group(1)
        if name.startswith(("_", "master.")) or "." in name:
            continue
        body = dump[m.end():]
        following = body.find("procedure name =")
        if following >= 0:
            body = body[:following]
        attrs = re.search(r"symtree: '%s'\s*\|\| symbol: '%s'\s*\n\s*type s[p]ec[^\n]*\n\s*(attributes:[^\n]*)"
                          % (re.escape(name), re.escape(name)), body)
        # A contained procedure's own symbol is its host's: its attributes
        # stand in the host's namespace.
        text = attrs.group(1) if attrs else attributes_of.get(name, "")
        if any(word in text for word in ("ARTIFICIAL", "(PROGRAM", "(MODULE", "(BLOCK-DATA")):
            continue
        if "FUNCTION" in text:
            defs.append(("function", name.lower()))
        elif "SUBROUTINE" in text:
            defs.append(("subroutine", name.lower()))
    for m in re.finditer(r"procedure name = master\.\d+\.(\w+)", dump):
        defs.append(("subroutine", m.group(1).lower()))
    return defs, names


def ns_kind(ns, symbols):
    attrs = symbols.get(ns, "")
    if ns.startswith("master."):
        return "procedure"
    if "(MODULE" in attrs:
        return "module"
    if "(PROGRAM" in attrs:
        return "program"
    if "(BLOCK-DATA" in attrs:
        return None
    return "procedure" if "PROCEDURE" in attrs else None


def gfortran_dump(path, moddir):
    fixed = path.endswith((".f", ".for", ".ftn", ".f77", ".F"))
    run = subprocess.run(["gfortran", "-fsyntax-only", "-fdump-fortran-original", "-fcoarray=single",
                          "-fdec-structure", "-J", moddir, "-I", moddir,
                          "-ffixed-form" if fixed else "-ffree-form", path],
                         capture_output=True, text=True, errors="replace")
    return run.stdout if run.returncode == 0 else None


def quidex_tags(binary, path):
    run = subprocess.run([binary, "-x", "--language-force=Fortran", "--fortran-kinds=+L", path],
                         capture_output=True, text=True, errors="replace")
    tags = []
    for line in run.stdout.splitlines():
        m = re.match(r"(\S+)\s+(.+?)\s+(\d+) (\S+)\s?(.*)", line)
        if m:
            tags.append((m.group(1), m.group(2), int(m.group(3)), m.group(5)))
    return tags


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--binary", default="build/quidex")
    ap.add_argument("--show", type=int, default=5)
    ap.add_argument("trees", nargs="*", default=DEFAULT_TREES)
    opts = ap.parse_args()
    files = []
    for tree in opts.trees:
        if os.path.isfile(tree):
            files.append(tree)
        for root, _, names in os.walk(tree):
            files.extend(os.path.join(root, n) for n in sorted(names) if n.endswith(EXTENSIONS))
    binary = os.path.abspath(opts.binary)
    expected, found = collections.Counter(), collections.Counter()
    missed = collections.defaultdict(list)
    bogus, total, rejected = [], 0, []
    with tempfile.TemporaryDirectory() as moddir:
        dumps = {}
        # Two rounds, so that a file using a module of another file finds it.
        for _ in range(2):
            for f in files:
                if f not in dumps:
                    d = gfortran_dump(f, moddir)
                    if d is not None:
                        dumps[f] = d
        rejected = [f for f in files if f not in dumps]
        for f in files:
            if f not in dumps:
                continue
            defs, names = dump_definitions(dumps[f])
            with open(f, encoding="utf-8", errors="replace") as src:
                text = src.read()
            fixed = f.endswith((".f", ".for", ".ftn", ".f77", ".F"))
            declared = declared_words(text, fixed)
            # Types this file defines (not those it uses from a host or a module).
            own_types = set()
            for st in statements(text, fixed):
                m = re.match(r"\s*type\b\s*(,[^:]*)?(::)?\s*([a-z_]\w*)\s*(\(.*\))?\s*$", st, re.I)
                if m and m.group(3).lower() not in ("is",):
                    own_types.add(m.group(3).lower())
            tags = quidex_tags(binary, f)
            have = collections.defaultdict(set)
            for name, kind, line, source in tags:
                if name.lower() in source.lower():
                    have[name.lower()].add(kind)
            for construct, name, *owner in sorted(set(defs)):
                if construct.endswith("variable") and name not in declared:
                    continue
                if construct == "derived type" and name not in own_types:
                    continue
                if owner and owner[0] not in own_types:
                    continue
                if construct == "component" and name in own_types:
                    continue  # the parent component of an extended type
                expected[construct] += 1
                if have[name] & KINDS[construct]:
                    found[construct] += 1
                else:
                    missed[construct].append("%s %s" % (f, name))
            for name, kind, line, _ in tags:
                if kind in ("label", "interface"):
                    continue
                total += 1
                if name.lower() not in names:
                    bogus.append("%s:%d %s (%s)" % (f, line, name, kind))
    print("files: %d measured, %d rejected by gfortran" % (len(dumps), len(rejected)))
    for f in rejected[:opts.show]:
        print("    rejected " + f)
    print("%-24s %8s %8s %7s" % ("construct", "found", "expected", "recall"))
    for construct in sorted(expected, key=lambda c: -expected[c]):
        e, n = expected[construct], found[construct]
        print("%-24s %8d %8d %6.1f%%" % (construct, n, e, 100.0 * n / e))
        for example in missed[construct][:opts.show]:
            print("    missed " + example)
    e, n = sum(expected.values()), sum(found.values())
    print("%-24s %8d %8d %6.1f%%" % ("all", n, e, 100.0 * n / max(e, 1)))
    print("tags compared: %d; bogus (a name gfortran knows nowhere in the file): %d (%.2f%%)"
          % (total, len(bogus), 100.0 * len(bogus) / max(total, 1)))
    for example in bogus[:opts.show * 4]:
        print("    bogus " + example)


if __name__ == "__main__":
    main()
