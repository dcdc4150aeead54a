#!/usr/bin/env python3
"""--progress draws its line only on a terminal, at most ten times a second.

Runs quidex --progress over a generated tree of a few thousand Python files,
once with standard error on a pseudo-terminal and once on a pipe. On the
terminal: each drawing is a carriage return, "D of F files, R MB/s: NAME"
and the erase-to-end-of-line sequence, with D and F never going down and D
never above F; there are no more drawings than ten a second of the run; a warning is written on a line of its own,
the progress line erased first; the line is erased at the end. On the pipe,
standard error holds the warning alone. Both tag files equal that of a run
without --progress.

Usage: tests/editor/progress_check.py --binary build/quidex
"""
import argparse
import os
import pty
import re
import select
import shutil
import subprocess
import sys
import tempfile
import time

DRAW = re.compile(rb"^(\d+) of (\d+) files, (\d+\.\d) MB/s: ([^\r\n\x1b]*)\x1b\[K$")
WARNING = b'quidex: Warning: cannot open source file "missing.py" : No such file or directory'


def run_on_terminal(cmd, cwd, env):
    """[(arrival time, bytes)] of what the program wrote to its terminal."""
    master, slave = pty.openpty()
    proc = subprocess.Popen(cmd, cwd=cwd, env=env, stdin=subprocess.DEVNULL,
                            stdout=subprocess.DEVNULL, stderr=slave)
    os.close(slave)
    chunks = []
    while True:
        ready, _, _ = select.select([master], [], [], 30)
        if not ready:
            proc.kill()
            break
        try:
            data = os.read(master, 65536)
        except OSError:
            break
        if not data:
            break
        chunks.append((time.monotonic(), data))
    proc.wait()
    os.close(master)
    return proc.returncode, chunks


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--binary", required=True)
    opts = ap.parse_args()
    binary = os.path.abspath(opts.binary)
    tmp = tempfile.mkdtemp(prefix="quidex-progress-")
    faults = []
    try:
        tree = os.path.join(tmp, "tree")
        os.mkdir(tree)
        body = "".join("def f%05d(a, b):\n    return a + b\n\n" % i for i in range(1500))
        for n in range(1200):
            with open(os.path.join(tree, "m%04d.py" % n), "w") as f:
                f.write(body)
        env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "HOME": tmp, "TMPDIR": tmp,
               "TERM": "xterm"}
        base = [binary, "--jobs=1", "-R"]
        subprocess.run(base + ["-f", "../plain", "."], cwd=tree, env=env, check=True)
        with open(os.path.join(tmp, "plain"), "rb") as f:
            plain = f.read()

        start = time.monotonic()
        status, chunks = run_on_terminal(base + ["--progress", "-f", "../shown", ".", "missing.py"],
                                         tree, env)
        elapsed = time.monotonic() - start
        if status != 0:
            faults.append("the run on a terminal ended with status %d" % status)
        text = b"".join(data for _, data in chunks)
        # The terminal turns each line feed into CR LF.
        text = text.replace(b"\r\n", b"\n")
        # Every drawing begins with a carriage return; the erasing is a
        # carriage return and the erase sequence alone.
        draws, previous = [], (0, 0)
        for piece in text.split(b"\r")[1:]:
            if piece in (b"\x1b[K", b""):
                continue
            if piece.startswith(b"\x1b[K" + WARNING):
                continue
            m = DRAW.match(piece)
            if not m:
                faults.append("not a progress line: %r" % piece[:100])
                continue
            done, found = int(m.group(1)), int(m.group(2))
            if done > found or done < previous[0] or found < previous[1]:
                faults.append("counts out of order: %d of %d after %d of %d" % (done, found) + previous)
            previous = (done, found)
            draws.append(m)
        if len(draws) < 2:
            faults.append("%d drawings in a run of %.2f s" % (len(draws), elapsed))
        # At most ten a second, and one more for the start.
        if len(draws) > elapsed * 10 + 2:
            faults.append("%d drawings in %.2f s" % (len(draws), elapsed))
        if (b"\r\x1b[K" + WARNING + b"\n") not in text:
            faults.append("the warning does not stand on a line of its own: %r" % text[-300:])
        if not text.endswith(b"\r\x1b[K") and not text.endswith(WARNING + b"\n"):
            faults.append("the line is not erased at the end: %r" % text[-100:])
        with open(os.path.join(tmp, "shown"), "rb") as f:
            if f.read() != plain:
                faults.append("the tag file of the run with --progress differs")

        proc = subprocess.run(base + ["--progress", "-f", "../piped", ".", "missing.py"], cwd=tree,
                              env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        if proc.stderr != WARNING + b"\n":
            faults.append("standard error on a pipe holds more than the warning: %r" % proc.stderr[:200])
        with open(os.path.join(tmp, "piped"), "rb") as f:
            if f.read() != plain:
                faults.append("the tag file of the run on a pipe differs")
    finally:
        shutil.rmtree(tmp, ignore_errors=True)
    for f in faults:
        print("progress_check:", f)
    print("progress_check: %d faults" % len(faults))
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
