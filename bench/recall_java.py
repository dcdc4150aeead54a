#!/usr/bin/python3
"""Recall of the Java tags against javac's own view of the code.

Usage: bench/recall_java.py [--binary build/quidex] [--modules a,b,...]
                            [--show N] [DIRECTORY ...]

Without directories, the sources of eight modules of the JDK (Debian's
openjdk-17-source, installed with apt-get when missing, its src.zip unpacked
outside the repository) are read. javac's tree API, through the single-file
program bench/recall_java_tree.java run with `java`, lists every definition
by construct (class, interface, enum, record, annotation, method,
constructor, field, record component, enum constant, package, local); a
definition counts as found when quidex wrote a tag of the same name at the
same line. The run is made twice: with the default kinds (locals not
expected) and with every kind on (--java-kinds=+l). Definitions inside
anonymous classes and local classes are counted apart. A bogus tag is one
whose name and line match nothing javac declares there (parameters and
loop variables included).
"""
import argparse
import os
import subprocess
import sys
import tempfile
import zipfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import recall_c  # noqa: E402

WORK = "/tmp/quidex-recall"
MODULES = ["java.base", "java.sql", "java.xml", "java.logging", "java.net.http", "java.management",
           "java.desktop", "jdk.compiler"]
SRC_ZIP = "/usr/lib/jvm/java-17-openjdk-amd64/lib/src.zip"


def ensure_jdk(modules):
    """The unpacked sources of the modules."""
    root = os.path.join(WORK, "jdk")
    if not os.path.exists(SRC_ZIP):
        subprocess.run(["apt-get", "install", "-y", "-q", "openjdk-17-source"], check=True,
                       stdout=subprocess.DEVNULL)
    dirs = []
    with zipfile.ZipFile(SRC_ZIP) as z:
        for m in modules:
            target = os.path.join(root, m)
            if not os.path.isdir(target):
                members = [n for n in z.namelist() if n.startswith(m + "/") and n.endswith(".java")]
                z.extractall(root, members)
            dirs.append(target)
    return dirs


def javac_view(files):
    """(construct, file, line, name) of every declaration javac sees."""
    here = os.path.dirname(os.path.abspath(__file__))
    with tempfile.NamedTemporaryFile("w", suffix=".list", delete=False) as listing:
        listing.write("\n".join(files) + "\n")
    try:
        out = subprocess.run(["java", "-Xmx4g",
                              "--add-exports", "jdk.compiler/com.sun.tools.javac.tree=ALL-UNNAMED",
                              "--add-exports", "jdk.compiler/com.sun.tools.javac.code=ALL-UNNAMED",
                              os.path.join(here, "recall_java_tree.java"), listing.name],
                             capture_output=True, text=True, check=True)
    finally:
        os.unlink(listing.name)
    for line in out.stdout.splitlines():
        parts = line.split("\t")
        if len(parts) == 4:
            yield parts[0], os.path.realpath(parts[1]), int(parts[2]), parts[3]


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--binary", default="build/quidex")
    parser.add_argument("--modules", default=",".join(MODULES))
    parser.add_argument("--show", type=int, default=0)
    parser.add_argument("dirs", nargs="*")
    args = parser.parse_args()
    dirs = args.dirs or ensure_jdk(args.modules.split(","))
    files = sorted(os.path.realpath(os.path.join(d, f)) for top in dirs for d, _, fs in os.walk(top)
                   for f in fs if f.endswith(".java"))
    binary = os.path.abspath(args.binary)
    decls = list(javac_view(files))
    cache = {}

    def lines_of(path):
        if path not in cache:
            with open(path, encoding="utf-8", errors="replace") as f:
                cache[path] = f.read().split("\n")
        return cache[path]

    for options, with_locals in (((), False), (("--java-kinds=+l",), True)):
        views = {f: recall_c.FileView() for f in files}
        for construct, path, line, name in decls:
            view = views.get(path)
            if view is None:
                continue
            view.known.add((name, line))
            if construct == "known" or (construct == "local" and not with_locals):
                continue
            if construct.startswith("anonymous:"):
                construct = "in anonymous classes|" + construct
            elif construct.startswith("inlocal:"):
                construct = "in local classes|" + construct
            elif construct == "local class":
                construct = "local classes|" + construct
            view.defs.add((construct, name, line))
        recall_c.report("JDK" if not args.dirs else "Java", "Java", views, lines_of, binary, args.show, options,
                        names=lambda n: n)


if __name__ == "__main__":
    main()
