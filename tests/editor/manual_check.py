#!/usr/bin/env python3
"""The manual page renders without warnings and documents the options of --help.

Renders quidex.1 with `man --warnings -l` (any warning is a fault), then
compares the option names of the page's OPTIONS section with those that
`quidex --help` lists: an option on one side only is a fault. Exits 77,
which the test suite counts as skipped, when man is not installed.

With --install-from BUILD, also installs that build with `cmake --install`
under a temporary prefix and checks that the program and the page land in
bin/ and share/man/man1/, the program runs, and the page is this one.

Usage: tests/editor/manual_check.py --binary build/quidex --page quidex.1 [--install-from build]
"""
import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile


def option_name(word):
    """The bare option name of a heading or help word: -f, --append, --LANG-kinds."""
    word = word.replace("<LANG>", "LANG")
    return re.match(r"-[-A-Za-z0-9?]*", word).group(0)


def help_options(binary):
    out = subprocess.run([binary, "--help"], stdout=subprocess.PIPE, check=True,
                         env={"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "HOME": "/nonexistent"})
    names = set()
    for line in out.stdout.decode("utf-8", "replace").splitlines():
        m = re.match(r"  (-\S+)", line)
        if m:
            names.add(option_name(m.group(1)))
    return names


def render(page):
    env = dict(os.environ, MANWIDTH="150", LC_ALL="C", MAN_KEEP_FORMATTING="")
    proc = subprocess.run(["man", "-E", "ascii", "--warnings", "-l", page], stdout=subprocess.PIPE,
                          stderr=subprocess.PIPE, env=env)
    return proc.returncode, proc.stdout.decode("ascii", "replace"), proc.stderr.decode("utf-8", "replace")


def page_options(text):
    names = set()
    in_options = False
    for line in text.splitlines():
        if re.match(r"^[A-Z]", line):
            in_options = line.strip() == "OPTIONS"
            continue
        # Headings of the option list stand at the first indentation.
        m = re.match(r"^ {7}(-\S+)", line)
        if in_options and m:
            names.add(option_name(m.group(1)))
    return names


def check_install(build, page):
    """Faults of `cmake --install` of build under a fresh prefix."""
    faults = []
    with tempfile.TemporaryDirectory(prefix="quidex-install-") as prefix:
        proc = subprocess.run(["cmake", "--install", build, "--prefix", prefix],
                              stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
        if proc.returncode != 0:
            return ["cmake --install failed: " + proc.stdout.decode("utf-8", "replace")[-400:]]
        program = os.path.join(prefix, "bin", "quidex")
        manual = os.path.join(prefix, "share", "man", "man1", "quidex.1")
        if not os.access(program, os.X_OK):
            faults.append("no executable bin/quidex under the prefix")
        elif subprocess.run([program, "--version"], stdout=subprocess.DEVNULL).returncode != 0:
            faults.append("the installed program does not run")
        if not os.path.isfile(manual):
            faults.append("no share/man/man1/quidex.1 under the prefix")
        else:
            with open(manual, "rb") as a, open(page, "rb") as b:
                if a.read() != b.read():
                    faults.append("the installed page differs from %s" % page)
    return faults


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--binary", required=True)
    ap.add_argument("--page", required=True)
    ap.add_argument("--install-from")
    opts = ap.parse_args()
    if shutil.which("man") is None:
        print("manual_check: man is not installed; skipped")
        return 77
    faults = []
    rc, text, warnings = render(opts.page)
    if rc != 0:
        faults.append("man exited with status %d" % rc)
    for line in warnings.splitlines():
        faults.append("man: " + line)
    documented = page_options(text)
    listed = help_options(os.path.abspath(opts.binary))
    for name in sorted(listed - documented):
        faults.append("%s is in --help but not in the manual page" % name)
    for name in sorted(documented - listed):
        faults.append("%s is in the manual page but not in --help" % name)
    if opts.install_from:
        faults += check_install(opts.install_from, opts.page)
    for f in faults:
        print("manual_check:", f)
    print("manual_check: %d options in --help, %d in the page, %d faults"
          % (len(listed), len(documented), len(faults)))
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
