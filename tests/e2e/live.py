#!/usr/bin/env python3
"""Checks that need a live process or text that changes with each build.

Filter mode: an editor starts quidex --filter once and talks to it through
a pipe, writing one file name and reading that file's tags and the
terminator before it writes the next name. Each reply must arrive while the
program still waits for more input.

Help, version and licence: the identification carries the build date, so
these texts are checked line by line with the date left open.

File scope and kinds: over the fixture tree of every end-to-end case,
whatever its language, --file-scope=no must give exactly the default tags
less those marked file-scoped, and switching off one kind of one language
exactly the default tags less those of that kind. C, C++ and D share one
set of kind switches; C# and Vera macros follow their own switch of kind d,
Java macros (Java has no such kind) the C switch.
"""
import argparse
import os
import re
import select
import shutil
import subprocess
import sys
import tempfile
import time

A_PY = "def foo():\n  pass\nclass Bar:\n  def baz(self): pass\n"
B_PY = "class Zed(object):\n  pass\n"
A_TAGS = ('Bar\ta.py\t/^class Bar:$/;"\tc\n'
          'baz\ta.py\t/^  def baz(self): pass$/;"\tm\tclass:Bar\n'
          'foo\ta.py\t/^def foo():$/;"\tf\n')
A_TAGS_LINES = ('Bar\ta.py\t/^class Bar:$/;"\tc\tline:3\n'
                'baz\ta.py\t/^  def baz(self): pass$/;"\tm\tline:4\tclass:Bar\n'
                'foo\ta.py\t/^def foo():$/;"\tf\tline:1\n')
B_TAGS = 'Zed\tb.py\t/^class Zed(object):$/;"\tc\n'
TERMINATOR = "--\n"

# The option summary, in order; the rows marked False are left out in
# etags mode.
HELP_ROWS = [
    "  -a   Append the tags to an existing tag file.",
    "  -B   Use backward searching patterns (?...?).",
    "  -e   Output tag file for use with Emacs.",
    "  -f <name>",
    "       Write tags to specified file. Value of \"-\" writes tags to stdout",
    "       [\"tags\"; or \"TAGS\" when -e supplied].",
    "  -F   Use forward searching patterns (/.../) (default).",
    "  -h <list>",
    "       Specify list of file extensions to be treated as include files.",
    "       [\".h.H.hh.hpp.hxx.h++\"].",
    "  -I <list|@file>",
    "       A list of tokens to be specially handled is read from either the",
    "       command line or the specified file.",
    "  -L <file>",
    "       A list of source file names are read from the specified file.",
    "       If specified as \"-\", then standard input is read.",
    "  -n   Equivalent to --excmd=number.",
    "  -N   Equivalent to --excmd=pattern.",
    "  -o   Alternative for -f.",
    "  -R   Equivalent to --recurse.",
    "  -u   Equivalent to --sort=no.",
    "  -V   Equivalent to --verbose.",
    "  -x   Print a tabular cross reference file to standard output.",
    "  --append=[yes|no]",
    "       Should tags should be appended to existing tag file [no]?",
    "  --etags-include=file",
    "      Include reference to 'file' in Emacs-style tag file (requires -e).",
    "  --exclude=pattern",
    "      Exclude files and directories matching 'pattern'.",
    "  --excmd=number|pattern|mix",
    "       Uses the specified type of EX command to locate tags [mix].",
    "  --extra=[+|-]flags",
    "      Include extra tag entries for selected information (flags: \"fq\").",
    "  --fields=[+|-]flags",
    "      Include selected extension fields (flags: \"afmikKlnsStz\") [fks].",
    "  --file-scope=[yes|no]",
    "       Should tags scoped only for a single file (e.g. \"static\" tags",
    "       be included in the output [yes]?",
    "  --filter=[yes|no]",
    "       Behave as a filter, reading file names from standard input and",
    "       writing tags to standard output [no].",
    "  --filter-terminator=string",
    "       Specify string to print to stdout following the tags for each file",
    "       parsed when --filter is enabled.",
    "  --format=level",
    "       Force output of specified tag file format [2].",
    "  --help",
    "       Print this option summary.",
    "  --jobs=number",
    "       Parse files on this many threads [one per core].",
    "  --if0=[yes|no]",
    "       Should C code within #if 0 conditional branches be parsed [no]?",
    "  --<LANG>-kinds=[+|-]kinds",
    "       Enable/disable tag kinds for language <LANG>.",
    "  --langdef=name",
    "       Define a new language to be parsed with regular expressions.",
    "  --langmap=map(s)",
    "       Override default mapping of language to source file extension.",
    "  --language-force=language",
    "       Force all files to be interpreted using specified language.",
    "  --languages=[+|-]list",
    "       Restrict files scanned for tags to those mapped to langauges",
    "       specified in the comma-separated 'list'. The list can contain any",
    "       built-in or user-defined language [all].",
    "  --license",
    "       Print details of software license.",
    "  --line-directives=[yes|no]",
    "       Should #line directives be processed [no]?",
    "  --links=[yes|no]",
    "       Indicate whether symbolic links should be followed [yes].",
    "  --list-kinds=[language|all]",
    "       Output a list of all tag kinds for specified language or all.",
    "  --list-languages",
    "       Output list of supported languages.",
    "  --list-maps=[language|all]",
    "       Output list of language mappings.",
    "  --options=file",
    "       Specify file from which command line options should be read.",
    "  --progress=[yes|no]",
    "       Show files done and found, MB/s and the current file on a terminal [no].",
    "  --recurse=[yes|no]",
    "       Recurse into directories supplied on command line [no].",
    "  --sort=[yes|no|foldcase]",
    "       Should tags be sorted (optionally ignoring case) [yes]?.",
    "  --sort-memory=size",
    "       Memory the sort may hold before it uses temporary files (K, M, G)",
    "       [a quarter of physical memory].",
    "  --tag-relative=[yes|no]",
    "       Should paths be relative to location of tag file [no; yes when -e]?",
    "  --totals=[yes|no]",
    "       Print statistics about source and tag files [no].",
    "  --update=[yes|no]",
    "       Replace the tags of the named files in an existing tag file [no].",
    "  --verbose=[yes|no]",
    "       Enable verbose messages describing actions on each source file.",
    "  --version",
    "       Print version identifier to standard output.",
]
ETAGS_HIDDEN = {2, 3, 7, 17, 18, 21, 30, 31, 45, 46, 67, 68, 83, 84, 85, 86, 87, 88, 89}

IDENTIFICATION = re.compile(
    r"Velmora Quidex [^ ,]+, .+\n"
    r"  Compiled: (Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec) [ 1-3][0-9] [0-9]{4}, "
    r"[0-2][0-9]:[0-5][0-9]:[0-6][0-9]\n"
    r"  Addresses: <[^>]+@[^>]+>, \S+\n")

failures = []


def check(condition, what):
    if not condition:
        failures.append(what)


def read_reply(proc, deadline):
    """Reads standard output until it ends with the terminator."""
    got = b""
    while not got.endswith(TERMINATOR.encode()):
        left = deadline - time.monotonic()
        if left <= 0:
            return got, False
        ready, _, _ = select.select([proc.stdout], [], [], left)
        if not ready:
            return got, False
        chunk = os.read(proc.stdout.fileno(), 65536)
        if not chunk:
            return got, False
        got += chunk
    return got, True


def filter_session(binary, work):
    proc = subprocess.Popen([binary, "--filter", "--filter-terminator=" + TERMINATOR],
                            cwd=work, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                            stderr=subprocess.PIPE, env=clean_env(work))
    # Each request is written, then its whole reply read, before the next.
    exchanges = [
        ("a.py\n", A_TAGS),
        ("b.py\n", B_TAGS),
        # a line ended by a carriage return alone is answered at once
        ("b.py\r", B_TAGS),
        # the line feed of a CR LF pair makes no empty name
        ("a.py\r\n", A_TAGS),
        # an option line applies to the names after it
        ("--fields=+n\na.py\n", A_TAGS_LINES),
        # a name that does not exist: a warning, and the terminator alone
        ("missing.py\n", ""),
        # a file of no language: no tags
        ("notes.txt\n", ""),
    ]
    for request, want in exchanges:
        proc.stdin.write(request.encode())
        proc.stdin.flush()
        got, complete = read_reply(proc, time.monotonic() + 20)
        check(complete, f"filter: no complete reply to {request!r} (got {got!r})")
        check(got == (want + TERMINATOR).encode(), f"filter: reply to {request!r} was {got!r}")
        if not complete:
            break
    proc.stdin.close()
    try:
        rest = proc.stdout.read()
        err = proc.stderr.read()
        status = proc.wait(timeout=20)
    except subprocess.TimeoutExpired:
        proc.kill()
        check(False, "filter: did not end after its input closed")
        return
    check(rest == b"", f"filter: output after the input closed: {rest!r}")
    check(status == 0, f"filter: exit status {status}")
    want_err = b'quidex: Warning: cannot open source file "missing.py" : No such file or directory\n'
    check(err == want_err, f"filter: standard error was {err!r}")


def clean_env(work):
    home = os.path.join(work, "home")
    os.makedirs(home, exist_ok=True)
    return {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "HOME": home, "TMPDIR": work}


def run(binary, work, args, argv0=None):
    program = binary
    if argv0:
        program = os.path.join(work, argv0)
        if not os.path.exists(program):
            os.symlink(binary, program)
    proc = subprocess.run([program] + args, cwd=work, env=clean_env(work),
                          capture_output=True, timeout=20)
    return proc.returncode, proc.stdout.decode(), proc.stderr.decode()


def check_identification(text, what):
    m = IDENTIFICATION.match(text)
    check(m is not None, f"{what}: identification not found in {text[:300]!r}")
    return text[m.end():] if m else ""


def texts(binary, work):
    status, out, err = run(binary, work, ["--version"])
    check(status == 0 and err == "", f"--version: status {status}, stderr {err!r}")
    check(check_identification(out, "--version") == "", f"--version: more than the identification: {out!r}")
    check("Optional compiled features" not in out and "win32" not in out,
          "--version: claims optional features the build lacks")

    full = "".join(row + "\n" for row in HELP_ROWS)
    short = "".join(row + "\n" for i, row in enumerate(HELP_ROWS, 1) if i not in ETAGS_HIDDEN)
    cases = [
        (["--help"], None, "quidex", full),
        (["-?"], None, "quidex", full),
        (["--help=ignored", "--nosuch"], None, "quidex", full),
        (["-e", "--help"], None, "quidex", short),
        (["--help"], "my-etags", "my-etags", short),
    ]
    for args, argv0, name, rows in cases:
        status, out, err = run(binary, work, args, argv0)
        what = " ".join(args) + (f" as {argv0}" if argv0 else "")
        check(status == 0 and err == "", f"{what}: status {status}, stderr {err!r}")
        rest = check_identification(out, what)
        want = f"\nUsage: {name} [options] [file(s)]\n\n" + rows
        check(rest == want, f"{what}: help text differs:\n{rest}")

    status, out, err = run(binary, work, ["--license"])
    check(status == 0 and err == "", f"--license: status {status}, stderr {err!r}")
    rest = check_identification(out, "--license")
    paragraphs = rest[1:].split("\n\n")
    check(rest.startswith("\n") and len(paragraphs) == 2 and all(p.strip() for p in paragraphs)
          and rest.endswith("\n") and not rest.endswith("\n\n"),
          f"--license: expected an empty line and two paragraphs, got {rest!r}")


C_SHARED = {"C", "C++", "D"}


def kind_and_language(line):
    """The kind letter and the language: field of a tag line made with --fields=+l."""
    fields = line.split(';"', 1)[-1].split("\t")[1:]
    language = next((f[len("language:"):] for f in fields if f.startswith("language:")), None)
    return (fields[0] if fields else ""), language


def switched_off(option_language, kind, line):
    """True when --<option_language>-kinds=-<kind> is to remove the tag line."""
    line_kind, language = kind_and_language(line)
    if line_kind != kind:
        return False
    if kind == "d" and language == "Java":
        return option_language in C_SHARED
    if option_language in C_SHARED:
        return language in C_SHARED
    return language == option_language


def fixture_run(binary, tree, work, extra):
    # no configuration file of the fixture is read
    proc = subprocess.run([binary, "--options=NONE"] + extra + ["-R", "-f", "-"], cwd=tree,
                          env=clean_env(work), stdin=subprocess.DEVNULL, capture_output=True, timeout=120)
    return proc.stdout.decode(errors="replace").splitlines()


def kinds(binary, cases, work):
    runs = 0
    for case in sorted(os.listdir(cases)):
        tree = os.path.join(cases, case, "in")
        if not os.path.isdir(tree):
            continue
        base = fixture_run(binary, tree, work, ["--fields=+l"])
        pairs = sorted({kind_and_language(line) for line in base})
        for kind, language in pairs:
            if language is None or len(kind) != 1:
                continue
            got = fixture_run(binary, tree, work, ["--fields=+l", f"--{language}-kinds=-{kind}"])
            want = [line for line in base if not switched_off(language, kind, line)]
            runs += 1
            check(got == want, f"kinds: {case}: --{language}-kinds=-{kind} removed "
                               f"{sorted(set(base) - set(got))[:3]}, kept {sorted(set(got) - set(want))[:3]}")
    check(runs > 0, "kinds: no fixture tags found")


def file_scope(binary, cases, work):
    trees = scoped = 0
    for case in sorted(os.listdir(cases)):
        tree = os.path.join(cases, case, "in")
        if not os.path.isdir(tree):
            continue
        trees += 1
        outputs = [fixture_run(binary, tree, work, extra) for extra in ([], ["--file-scope=no"])]
        # the fields of a line follow its ;" and the file-scope field is bare
        want = [line for line in outputs[0] if not re.search(r"\tfile:(\t|$)", line.split(';"', 1)[-1])]
        check(outputs[1] == want, f"file scope: {case}: --file-scope=no kept or lost other tags")
        scoped += len(want) < len(outputs[0])
    check(trees > 0 and scoped > 0, f"file scope: {trees} fixture trees, {scoped} with file-scoped tags")


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--binary", required=True)
    ap.add_argument("--cases", help="the end-to-end cases, for the file-scope check")
    opts = ap.parse_args()
    binary = os.path.abspath(opts.binary)
    work = tempfile.mkdtemp(prefix="quidex-live-")
    try:
        with open(os.path.join(work, "a.py"), "w") as f:
            f.write(A_PY)
        with open(os.path.join(work, "b.py"), "w") as f:
            f.write(B_PY)
        with open(os.path.join(work, "notes.txt"), "w") as f:
            f.write("class Nothing:\n")
        filter_session(binary, work)
        texts(binary, work)
        if opts.cases:
            file_scope(binary, opts.cases, work)
            kinds(binary, opts.cases, work)
    finally:
        shutil.rmtree(work, ignore_errors=True)
    for f in failures:
        print("FAIL", f)
    print(f"live: {'ok' if not failures else str(len(failures)) + ' failed'}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
