#!/usr/bin/env python3
"""Recall of the YACC label pattern against bison's own reading of grammars.

Usage: bench/recall_yacc.py [--binary build/quidex] [DIRECTORY ...]

For every .y file below the directories, bison (installed with apt-get when
missing; never a dependency of quidex) writes its grammar as XML, whose
nonterminals are the rules the grammar defines. quidex's YACC table is run
over the same files. bison gives no line numbers, so the comparison is by
name per file: found/expected, and labels that name no nonterminal (bogus).
"""
import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile


def nonterminals(path, tmp):
    """The nonterminals bison reads in the grammar, or None when it cannot."""
    xml = os.path.join(tmp, "g.xml")
    if os.path.exists(xml):
        os.remove(xml)
    subprocess.run(["bison", "-o", os.path.join(tmp, "g.c"), "--xml=" + xml, path],
                   capture_output=True)
    if not os.path.exists(xml):
        return None
    with open(xml, errors="replace") as f:
        names = re.findall(r'<nonterminal [^>]*name="([^"]+)"', f.read())
    # $accept and the symbols of mid-rule actions are bison's own.
    return {n for n in names if not n.startswith("$") and not n.startswith("@")}


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--binary", default="build/quidex")
    ap.add_argument("dirs", nargs="*", default=["/usr/share/doc"])
    opts = ap.parse_args()
    if shutil.which("bison") is None:
        subprocess.run(["apt-get", "install", "-y", "-q", "bison"], check=True)
    files = []
    for top in opts.dirs:
        for root, _, names in os.walk(top):
            files += [os.path.join(root, n) for n in sorted(names) if n.endswith(".y")]
    expected, found, skipped = set(), set(), 0
    with tempfile.TemporaryDirectory() as tmp:
        for path in files:
            names = nonterminals(path, tmp)
            if names is None:
                skipped += 1
                continue
            expected |= {(path, n) for n in names}
            out = subprocess.run([opts.binary, "-x", "--language-force=yacc", path],
                                 capture_output=True, text=True, errors="replace").stdout
            found |= {(path, line.split()[0]) for line in out.splitlines() if line.split()}
    if not expected:
        sys.exit("recall_yacc: no grammar bison could read")
    hit = len(found & expected)
    print("%d grammars (%d that bison could not read left out)" % (len(files) - skipped, skipped))
    print("rules: found %d of %d (%.1f%%), bogus %d" %
          (hit, len(expected), 100.0 * hit / len(expected), len(found - expected)))
    for path, name in sorted(expected - found)[:10]:
        print("  missed %s in %s" % (name, path))
    for path, name in sorted(found - expected)[:10]:
        print("  bogus %s in %s" % (name, path))


if __name__ == "__main__":
    main()
