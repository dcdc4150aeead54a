#!/usr/bin/env python3
"""Sweeps quidex over trees of real code, as a sanitizer build would meet them.

Usage: bench/sweep.py [--binary build-asan/quidex] [--formats vi,etags,xref]
                      [--bound 1.0] [--hang 120] [--options "..."] [DIRECTORY ...]

For each output format, runs one `quidex -R` over the directories (default
/tmp/quidex-corpus, made by bench/corpus.sh) with every kind of every
language and every field and extra switched on, and -V so that each file's
"OPENING" line marks when its parse began. Standard output is a terminal
(a pseudo-terminal), so those lines arrive as they are written and the time
between two of them is the time the first file took. Any file slower than
--bound seconds is listed, with the time it takes when run again alone
(the gap between two files also holds the walk between them and any stall
of the machine); when nothing arrives for --hang seconds the run
is killed and counted as a hang.

A run passes when it exits with status 0, nothing on standard error looks
like a sanitizer report, and no file hung. Warnings quidex itself prints
(for example "ignoring null tag") are counted and shown, not failures.
Prints the files, megabytes, seconds and tags of each run; exits 1 when a
run failed.
"""
import argparse
import os
import pty
import re
import select
import subprocess
import sys
import tempfile
import time
import tty

SANITIZER = re.compile(rb"(ERROR: AddressSanitizer|ERROR: LeakSanitizer|runtime error:|"
                       rb"UndefinedBehaviorSanitizer|SUMMARY: )")
VERBOSE_PREFIXES = (b"OPENING ", b"RECURSING ", b"ignoring ", b"sorting tag file",
                    b"system (")


def all_kinds(binary):
    """One --<language>-kinds=+... option per installed language."""
    out = subprocess.run([binary, "--list-kinds=all"], capture_output=True, check=True).stdout
    options, lang, letters = [], None, ""
    for line in out.decode().splitlines():
        if not line.startswith(" "):
            if lang and letters:
                options.append("--%s-kinds=+%s" % (lang.lower(), letters))
            lang, letters = line.strip(), ""
        elif line.strip():
            letters += line.split()[0]
    if lang and letters:
        options.append("--%s-kinds=+%s" % (lang.lower(), letters))
    return options


def run(binary, fmt, dirs, bound, hang, work, extra):
    out_name = os.path.join(work, "TAGS" if fmt == "etags" else "tags")
    cmd = [binary, "-V", "-R", "--fields=+afmikKlnsStz", "--extra=+fq"] + all_kinds(binary)
    if fmt == "vi":
        cmd += ["-f", out_name]
    elif fmt == "etags":
        cmd += ["-e", "-f", out_name]
    else:
        cmd += ["-x"]
    cmd += extra + dirs
    master, slave = pty.openpty()
    tty.setraw(slave)
    err_path = os.path.join(work, "stderr-" + fmt)
    err = open(err_path, "wb")
    start = time.monotonic()
    proc = subprocess.Popen(cmd, stdout=slave, stderr=err, stdin=subprocess.DEVNULL, cwd=work)
    os.close(slave)

    files, slow, hung = 0, [], None
    current, began = None, start
    parse_end = None
    xref_tags = 0
    pending = b""
    last_output = time.monotonic()
    seen_opening = False

    def finish_current(now):
        nonlocal current
        if current is not None and now - began > bound:
            slow.append((now - began, current))
        current = None

    while True:
        ready, _, _ = select.select([master], [], [], 1.0)
        now = time.monotonic()
        if ready:
            try:
                chunk = os.read(master, 1 << 16)
            except OSError:
                chunk = b""
            if not chunk:
                break
            last_output = now
            pending += chunk
            *lines, pending = pending.split(b"\n")
            for line in lines:
                if line.startswith(b"OPENING "):
                    seen_opening = True
                    name = line[len(b"OPENING "):].rsplit(b" as ", 1)[0]
                    if name != current:
                        # A second pass over the same file opens it again.
                        finish_current(now)
                        current, began = name, now
                        files += 1
                elif line.startswith(b"sorting tag file"):
                    finish_current(now)
                    parse_end = now
                elif seen_opening and fmt == "xref" and not line.startswith(VERBOSE_PREFIXES):
                    if parse_end is None:
                        finish_current(now)
                        parse_end = now
                    xref_tags += 1
        elif proc.poll() is not None:
            break
        elif now - last_output > hang:
            hung = current
            proc.kill()
            break
    status = proc.wait()
    end = time.monotonic()
    finish_current(end if parse_end is None else parse_end)
    os.close(master)
    err.close()

    stderr = open(err_path, "rb").read()
    reports = [l for l in stderr.splitlines() if SANITIZER.search(l)]
    warnings = [l for l in stderr.splitlines() if l and not SANITIZER.search(l)]
    if fmt == "vi":
        with open(out_name, "rb") as f:
            tags = sum(1 for l in f if not l.startswith(b"!_"))
    elif fmt == "etags":
        with open(out_name, "rb") as f:
            tags = sum(1 for l in f if b"\x7f" in l)
    else:
        tags = xref_tags
    for path in (out_name,):
        if os.path.exists(path):
            os.unlink(path)
    return {"format": fmt, "status": status, "seconds": end - start, "files": files,
            "tags": tags, "slow": sorted(slow, reverse=True), "hung": hung,
            "reports": reports, "warnings": warnings, "stderr": err_path}


def retime(binary, fmt, name, work, extra):
    """Seconds one file takes on its own, with the sweep's options."""
    cmd = [binary, "--fields=+afmikKlnsStz", "--extra=+fq"] + all_kinds(binary) + extra
    cmd += {"vi": ["-f", os.devnull], "etags": ["-e", "-f", os.devnull], "xref": ["-x"]}[fmt]
    start = time.monotonic()
    subprocess.run(cmd + [name], cwd=work, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return time.monotonic() - start


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--binary", default="build-asan/quidex")
    ap.add_argument("--formats", default="vi,etags,xref")
    ap.add_argument("--bound", type=float, default=1.0, help="seconds one file may take")
    ap.add_argument("--hang", type=float, default=120.0, help="seconds of silence that mean a hang")
    ap.add_argument("--options", default="",
                    help="further quidex options, separated by blanks (e.g. \"-B --if0=yes\")")
    ap.add_argument("dirs", nargs="*", default=["/tmp/quidex-corpus"])
    opts = ap.parse_args()
    binary = os.path.abspath(opts.binary)
    dirs = [os.path.abspath(d) for d in opts.dirs]
    size = 0
    for top in dirs:
        for root, _, names in os.walk(top):
            for n in names:
                p = os.path.join(root, n)
                if os.path.isfile(p) and not os.path.islink(p):
                    size += os.path.getsize(p)
    failed = False
    work = tempfile.mkdtemp(prefix="quidex-sweep-")
    for fmt in opts.formats.split(","):
        r = run(binary, fmt, dirs, opts.bound, opts.hang, work, opts.options.split())
        ok = r["status"] == 0 and not r["reports"] and r["hung"] is None
        failed |= not ok
        print("%-5s %s: status %d, %d files of %.0f MB walked, %.1f s, %d tags, "
              "%d sanitizer lines, %d warnings, %d files over %.1f s"
              % (fmt, "ok" if ok else "FAILED", r["status"], r["files"], size / 1e6,
                 r["seconds"], r["tags"], len(r["reports"]), len(r["warnings"]),
                 len(r["slow"]), opts.bound), flush=True)
        for secs, name in r["slow"][:20]:
            # The gap between two files also holds the walk between them and
            # whatever else the machine did; the file alone tells which.
            again = retime(binary, fmt, name, work, opts.options.split())
            print("      %.2f s in the sweep, %.2f s alone: %s"
                  % (secs, again, name.decode(errors="replace")))
        for line in r["reports"][:20]:
            print("      " + line.decode(errors="replace"))
        for line in sorted(set(r["warnings"]))[:10]:
            print("      warning: " + line.decode(errors="replace"))
        if r["hung"] is not None:
            print("      HUNG in %s" % r["hung"].decode(errors="replace"))
        print("      standard error kept in %s" % r["stderr"])
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
