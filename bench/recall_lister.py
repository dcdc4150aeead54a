"""What bench/recall_go.py and bench/recall_rust.py share; their reference
is a lister program and their report is their own (bench/recall_common.py
serves the other recall checks). A lister prints each definition a parser
of quidex is meant to tag, one `kind<TAB>name<TAB>file<TAB>line` a line,
or `reject<TAB>-<TAB>file<TAB>0` for a file it cannot parse. Here: the
source files are collected, the lister run, the accepted files tagged with
quidex, and found / expected printed per construct with the bogus tags. A
definition is found when a tag of the same file, name and line exists; a
tag that matches no definition is bogus.
"""
import collections
import os
import subprocess
import tempfile

# The quidex checkout these scripts belong to.
ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def source_files(dirs, suffix):
    """Every regular file below the directories whose name ends in suffix, sorted."""
    files = []
    for top in dirs:
        for root, _, names in os.walk(top):
            files += [os.path.join(root, n) for n in names
                      if n.endswith(suffix) and os.path.isfile(os.path.join(root, n))]
    files.sort()
    return files


def list_definitions(lister, files):
    """Runs the lister over files: ({construct: {(file, name, line)}}, {rejected file})."""
    listed = subprocess.run([lister], input="\n".join(files) + "\n", capture_output=True,
                            text=True, check=True).stdout
    expected = collections.defaultdict(set)  # construct -> {(file, name, line)}
    rejected = set()
    for line in listed.splitlines():
        kind, name, path, number = line.split("\t")
        if kind == "reject":
            rejected.add(path)
        else:
            expected[kind].add((path, name, int(number)))
    return expected, rejected


def tag_files(binary, files, kind_names):
    """quidex's tags of files: {(file, name, line): {construct}}, kind letters named by kind_names."""
    with tempfile.NamedTemporaryFile("w", suffix=".list", delete=False) as lst:
        lst.write("\n".join(files) + "\n")
    try:
        tags = subprocess.run([binary, "--fields=+n", "-f", "-", "-L", lst.name],
                              capture_output=True, text=True, errors="replace", check=True).stdout
    finally:
        os.unlink(lst.name)
    got = collections.defaultdict(set)  # (file, name, line) -> kinds
    for line in tags.splitlines():
        if line.startswith("!_"):
            continue
        parts = line.split("\t")
        fields = dict(p.split(":", 1) for p in parts[3:] if ":" in p)
        kind = next((p for p in parts[3:] if len(p) == 1), "?")
        got[(parts[1], parts[0], int(fields.get("line", 0)))].add(kind_names.get(kind, kind))
    return got


def report(expected, got, show):
    """Prints found / expected per construct, the bogus count, and the first show misses and bogus tags."""
    everything = set().union(*expected.values())
    total_found = total_expected = 0
    print("%-12s %9s %9s %8s %10s" % ("construct", "found", "expected", "recall", "wrong kind"))
    for kind in sorted(expected):
        want = expected[kind]
        found = [d for d in want if d in got]
        wrong = [d for d in found if kind not in got[d]]
        total_found += len(found)
        total_expected += len(want)
        print("%-12s %9d %9d %7.3f%% %10d" % (kind, len(found), len(want),
                                              100.0 * len(found) / max(1, len(want)), len(wrong)))
        for d in sorted(set(want) - set(found))[:show]:
            print("    missed %s:%d %s" % (d[0], d[2], d[1]))
        for d in sorted(wrong)[:show]:
            print("    kind %s for %s at %s:%d" % ("/".join(sorted(got[d])), d[1], d[0], d[2]))
    bogus = sorted(k for k in got if k not in everything)
    ntags = len(got)
    print("%-12s %9d %9d %7.3f%%" % ("all", total_found, total_expected,
                                     100.0 * total_found / max(1, total_expected)))
    print("bogus: %d of %d tags (%.3f%%)" % (len(bogus), ntags, 100.0 * len(bogus) / max(1, ntags)))
    for d in bogus[:show]:
        print("    bogus %s:%d %s" % (d[0], d[2], d[1]))


def compare(binary, lister, files, kind_names, rejecter, show):
    """Lists the definitions in files, tags the files the lister accepts and prints the report."""
    expected, rejected = list_definitions(lister, files)
    accepted = [f for f in files if f not in rejected]
    got = tag_files(binary, accepted, kind_names)
    print("%d files (%d rejected by %s)" % (len(accepted), len(rejected), rejecter))
    report(expected, got, show)
