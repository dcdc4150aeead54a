#!/usr/bin/env python3
"""Recall of quidex's Verilog and SystemVerilog tags against Verilator.

Usage: bench/recall_verilog.py [--binary build/quidex] [--show 10] [PATH ...]
       (default: Verilator's examples and include files, Icarus Verilog's
       examples and Yosys's cell libraries, as Debian installs them)

Each source file is read by `verilator --xml-only` (Debian's verilator,
installed with apt-get when missing; quidex never depends on it), with the
file's own directory as the library path so that the modules it uses are
found. Every module, interface, package, class, port, net, variable,
parameter, function, task, typedef and enumerator that Verilator reports
with a place in the file is a definition expected at that line. quidex runs
over the same files; a definition is found when a tag of the same name
stands at its line. Printed per construct: found / expected; then the tags
that match no definition of their file by name (bogus), and apart from them
those whose name is defined at another line (a `reg q;` after `output q;`,
a declaration in a generate branch Verilator did not elaborate). Macro
constants are left out: Verilator reports none. Files Verilator refuses
are counted and skipped.
"""
import argparse
import collections
import os
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

DEFAULT_TREES = [
    "/usr/share/verilator/examples",
    "/usr/share/verilator/include",
    "/usr/share/doc/iverilog/examples",
    "/usr/share/yosys",
]
EXTENSIONS = (".v", ".sv", ".svh")


def ensure_verilator():
    if shutil.which("verilator"):
        return
    print("recall: installing verilator with apt-get", file=sys.stderr)
    subprocess.run(["apt-get", "install", "-y", "verilator"], check=False,
                   stdout=subprocess.DEVNULL)
    if not shutil.which("verilator"):
        sys.exit("recall: verilator is not available")


def collect(paths):
    files = []
    for top in paths:
        if os.path.isfile(top):
            files.append(os.path.abspath(top))
            continue
        for root, _, names in os.walk(top):
            for n in sorted(names):
                if n.endswith(EXTENSIONS):
                    files.append(os.path.abspath(os.path.join(root, n)))
    return sorted(set(files))


def construct(element):
    """The construct an XML element reports, or None."""
    tag = element.tag
    if tag in ("module", "iface", "package", "class", "func", "task", "typedef",
               "modport"):
        return {"module": "module", "iface": "interface", "func": "function",
                "task": "task", "package": "package", "class": "class",
                "typedef": "typedef", "modport": "modport"}[tag]
    if tag == "enumitem":
        return "enumerator"
    if tag == "var":
        if element.get("param") == "true" or element.get("localparam") == "true":
            return "parameter"
        if element.get("dir"):
            return "port"
        if element.get("vartype") == "event":
            return "event"
        return "variable"
    return None


def unescape(name):
    """A name as written: Verilator spells the characters of an escaped
    identifier (\\$lut) as __0 and two hexadecimal digits."""
    out = []
    i = 0
    while i < len(name):
        if name.startswith("__0", i) and len(name) >= i + 5:
            try:
                out.append(chr(int(name[i + 3:i + 5], 16)))
                i += 5
                continue
            except ValueError:
                pass
        out.append(name[i])
        i += 1
    return "".join(out)


def reference(path, work):
    """{(name, line): construct} that Verilator sees in path, or None."""
    out = os.path.join(work, "out.xml")
    if os.path.exists(out):
        os.remove(out)
    cmd = ["verilator", "--xml-only", "--no-timing", "-Wno-fatal", "-Wno-lint", "-Wno-style",
           "--bbox-unsup", "-y", os.path.dirname(path), "--xml-output", out,
           "--Mdir", os.path.join(work, "obj"), path]
    if path.endswith((".sv", ".svh")):
        cmd.insert(1, "-sv")
    try:
        subprocess.run(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                       timeout=60)
    except subprocess.TimeoutExpired:
        return None
    if not os.path.exists(out):
        return None
    root = ET.parse(out).getroot()
    ids = {f.get("id") for f in root.iter("file")
           if os.path.abspath(f.get("filename", "")) == path}
    seen = {}
    class_lines = {(e.get("loc") or ",0").split(",")[1] for e in root.iter("class")}
    for element in root.iter():
        kind = construct(element)
        loc = element.get("loc")
        if kind is None or not loc:
            continue
        fid, line = loc.split(",")[:2]
        if fid not in ids:
            continue
        if kind == "function" and element.get("name") == "new" and line in class_lines:
            continue  # the constructor a class has without writing one
        name = unescape(element.get("origName") or element.get("name") or "")
        if not name or "__V" in name or "[" in name:
            continue
        key = (name, int(line))
        # A function's result variable shares its name and place.
        if key not in seen or seen[key] == "variable":
            seen[key] = kind
    return seen


def quidex_tags(binary, files):
    """{path: [(name, line, kind letter)]} from one run of quidex."""
    with tempfile.NamedTemporaryFile("w", delete=False) as lst:
        lst.write("\n".join(files) + "\n")
    try:
        out = subprocess.run([binary, "--fields=+nK", "-L", lst.name, "-f", "-"],
                             capture_output=True, text=True, errors="replace").stdout
    finally:
        os.remove(lst.name)
    tags = collections.defaultdict(list)
    for line in out.splitlines():
        parts = line.split("\t")
        if len(parts) < 4 or line.startswith("!_"):
            continue
        fields = {p.split(":", 1)[0]: p.split(":", 1)[1] for p in parts[3:] if ":" in p}
        kind = parts[3] if ":" not in parts[3] else ""
        for p in parts[3:]:
            if ":" not in p and p != ';"':
                kind = p
        if "line" in fields:
            tags[os.path.abspath(parts[1])].append((parts[0], int(fields["line"]), kind))
    return tags


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--binary", default="build/quidex")
    ap.add_argument("--show", type=int, default=10)
    ap.add_argument("paths", nargs="*")
    args = ap.parse_args()
    ensure_verilator()
    files = collect(args.paths or [p for p in DEFAULT_TREES if os.path.exists(p)])
    work = tempfile.mkdtemp(prefix="recall-verilog-")
    expected = {}
    refused = []
    for path in files:
        seen = reference(path, work)
        if seen is None:
            refused.append(path)
        else:
            expected[path] = seen
    shutil.rmtree(work, ignore_errors=True)
    tags = quidex_tags(os.path.abspath(args.binary), sorted(expected))
    found = collections.Counter()
    total = collections.Counter()
    missing = collections.defaultdict(list)
    bogus = []
    elsewhere = 0
    tag_count = 0
    for path, seen in expected.items():
        here = {(n, l) for n, l, _ in tags.get(path, [])}
        names = {n for n, _ in seen}
        for (name, line), kind in seen.items():
            total[kind] += 1
            if (name, line) in here:
                found[kind] += 1
            else:
                missing[kind].append("%s:%d %s" % (path, line, name))
        for name, line, kind in tags.get(path, []):
            if kind in ("constant", "c") and (name, line) not in seen:
                continue  # a macro: Verilator reports none
            tag_count += 1
            if (name, line) in seen:
                continue
            if name in names:
                elsewhere += 1  # a second declaration (reg q after output q)
            else:
                bogus.append("%s:%d %s (%s)" % (path, line, name, kind))
    print("files: %d read, %d refused by verilator" % (len(expected), len(refused)))
    all_found = sum(found.values())
    all_total = sum(total.values())
    for kind in sorted(total):
        print("%-12s %6d / %6d  %6.2f %%" % (kind, found[kind], total[kind],
                                            100.0 * found[kind] / total[kind]))
    if all_total:
        print("%-12s %6d / %6d  %6.2f %%" % ("all", all_found, all_total,
                                            100.0 * all_found / all_total))
    if tag_count:
        print("bogus tags: %d of %d (%.2f %%); %d more name a definition made"
              " at another line" % (len(bogus), tag_count,
                                    100.0 * len(bogus) / tag_count, elsewhere))
    for kind in sorted(missing):
        for m in missing[kind][:args.show]:
            print("missing %s: %s" % (kind, m))
    for b in bogus[:args.show]:
        print("bogus: %s" % b)
    for r in refused[:args.show]:
        print("refused: %s" % r)


if __name__ == "__main__":
    main()
