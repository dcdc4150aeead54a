#!/usr/bin/env python3
"""Runs quidex on fixture trees and compares whole outputs.

Each case is a directory under --cases:
  args           the command-line words after the program name, one per line
  in/            the fixture tree; it is copied to a fresh directory, which
                 becomes the working directory of the run (optional)
  inputs         the name of another case whose in/ this case runs on, in
                 place of an in/ of its own (one fixture, several runs)
  generate.py    run with python3 in the working directory before the
                 program, to make inputs too large to keep as fixtures
  stdin          bytes fed to standard input (optional; otherwise empty)
  env            KEY=VALUE lines added to the environment (optional)
  argv0          the name the program is started under (optional)
  expect/stdout  expected standard output (absent: must be empty)
  expect/stderr  expected standard error (absent: must be empty)
  expect/status  expected exit status (absent: 0)
  expect/files/  every file here must exist in the working directory after
                 the run with exactly these bytes
  expect/absent  paths, one per line, that must not exist after the run

Placeholders in args, env and expectations: {cwd} is the working directory
of the run. The environment holds only PATH, HOME (an empty directory) and
the env file's variables, so no user configuration leaks in.
"""
import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile


def read(path, default=None):
    if not os.path.exists(path):
        return default
    with open(path, "rb") as f:
        return f.read()


def with_jobs(words, jobs):
    """The words with --jobs=N put in front, after a leading word that must
    come first to be seen (-V, --options=NONE)."""
    if jobs is None:
        return words
    at = 1 if words and words[0] in ("-V", "--verbose", "--options=NONE") else 0
    return words[:at] + [f"--jobs={jobs}"] + words[at:]


def leftovers(tmp, work, ours):
    """Temporary files a run left behind: in TMPDIR, and beside a tag file."""
    found = [n for n in os.listdir(tmp) if n not in ("work", "home") + ours]
    for root, _, names in os.walk(work):
        for n in names:
            if re.fullmatch(r"\..+\.[A-Za-z0-9]{6}", n):
                found.append(os.path.relpath(os.path.join(root, n), work))
    return found


def run_case(binary, case_dir, keep, jobs=None):
    name = os.path.basename(case_dir)
    failures = []
    tmp = tempfile.mkdtemp(prefix="quidex-e2e-")
    try:
        work = os.path.join(tmp, "work")
        home = os.path.join(tmp, "home")
        os.mkdir(home)
        shared = read(os.path.join(case_dir, "inputs"))
        if shared:
            src = os.path.join(os.path.dirname(case_dir), shared.decode().strip(), "in")
            if not os.path.isdir(src):
                return [f"{name}: inputs names no case with an in/ directory"]
        else:
            src = os.path.join(case_dir, "in")
        if os.path.isdir(src):
            shutil.copytree(src, work, symlinks=True)
        else:
            os.mkdir(work)
        subst = lambda b: b.replace(b"{cwd}", work.encode())

        args = read(os.path.join(case_dir, "args"), b"")
        words = with_jobs([w for w in subst(args).decode().split("\n") if w != ""], jobs)
        env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "HOME": home,
               "TMPDIR": tmp}
        env_text = read(os.path.join(case_dir, "env"))
        if env_text:
            for line in subst(env_text).decode().splitlines():
                if "=" in line:
                    k, v = line.split("=", 1)
                    env[k] = v
        argv0 = read(os.path.join(case_dir, "argv0"))
        program = binary
        if argv0:
            program = os.path.join(tmp, argv0.decode().strip())
            os.symlink(binary, program)
        gen = os.path.join(case_dir, "generate.py")
        if os.path.exists(gen):
            subprocess.run([sys.executable, os.path.abspath(gen)], cwd=work, check=True)
        stdin = read(os.path.join(case_dir, "stdin"), b"")
        try:
            proc = subprocess.run([program] + words, cwd=work, env=env,
                                  input=stdin, capture_output=True, timeout=60)
        except subprocess.TimeoutExpired:
            return [f"{name}: timed out"]

        exp = os.path.join(case_dir, "expect")
        want_status = int(read(os.path.join(exp, "status"), b"0").strip() or b"0")
        if proc.returncode != want_status:
            failures.append(f"status {proc.returncode}, expected {want_status}")
        stdout = proc.stdout
        if jobs is not None:
            # A -V transcript echoes the option put in front.
            stdout = stdout.replace(f"  Option: --jobs={jobs}\n".encode(), b"", 1)
        for stream, got in (("stdout", stdout), ("stderr", proc.stderr)):
            want = subst(read(os.path.join(exp, stream), b""))
            if got != want:
                failures.append(f"{stream} differs:\n--- expected\n{want.decode(errors='replace')}"
                                f"--- got\n{got.decode(errors='replace')}")
        files = os.path.join(exp, "files")
        if os.path.isdir(files):
            for root, _, names in os.walk(files):
                for n in names:
                    rel = os.path.relpath(os.path.join(root, n), files)
                    want = subst(read(os.path.join(root, n)))
                    got = read(os.path.join(work, rel))
                    if got is None:
                        failures.append(f"missing file {rel}")
                    elif got != want:
                        failures.append(f"file {rel} differs:\n--- expected\n"
                                        f"{want.decode(errors='replace')}--- got\n"
                                        f"{got.decode(errors='replace')}")
        left = leftovers(tmp, work, (argv0.decode().strip(),) if argv0 else ())
        if left:
            failures.append(f"temporary files left behind: {left}")
        absent = read(os.path.join(exp, "absent"))
        if absent:
            for rel in absent.decode().split("\n"):
                if rel and os.path.lexists(os.path.join(work, rel)):
                    failures.append(f"file {rel} should not exist")
        return [f"{name}: {f}" for f in failures]
    finally:
        if keep:
            print(f"{name}: kept {tmp}")
        else:
            shutil.rmtree(tmp, ignore_errors=True)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--binary", required=True)
    ap.add_argument("--cases", required=True)
    ap.add_argument("--keep", action="store_true", help="keep the work directories")
    ap.add_argument("--jobs", type=int, help="run every case with --jobs=N")
    ap.add_argument("filter", nargs="*", help="run only cases whose name contains one of these")
    opts = ap.parse_args()
    binary = os.path.abspath(opts.binary)
    cases = sorted(d for d in os.listdir(opts.cases)
                   if os.path.isdir(os.path.join(opts.cases, d)))
    if opts.filter:
        cases = [c for c in cases if any(f in c for f in opts.filter)]
    failed = 0
    for c in cases:
        problems = run_case(binary, os.path.join(opts.cases, c), opts.keep, opts.jobs)
        if problems:
            failed += 1
            for p in problems:
                print("FAIL", p)
    label = "e2e" if opts.jobs is None else f"e2e --jobs={opts.jobs}"
    print(f"{label}: {len(cases) - failed} passed, {failed} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
