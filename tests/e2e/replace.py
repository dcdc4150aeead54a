#!/usr/bin/env python3
"""How a run replaces the tag file: in one step, keeping a link and the
file's permission bits, leaving the old file whole (and no temporary file)
when the run fails or is interrupted; and the options of the pool and the
sort refused before any file is touched.

Usage: replace.py --binary build/quidex
"""
import argparse
import os
import resource
import signal
import stat
import subprocess
import sys
import tempfile
import time

OLD = b"!_TAG_FILE_FORMAT\t2\t/x/\nold\told.py\t/^def old():$/;\"\tf\n"
failures = []
passed = 0


def check(ok, what):
    global passed
    if ok:
        passed += 1
    else:
        failures.append(what)


def read(path):
    with open(path, "rb") as f:
        return f.read()


def write(path, data):
    with open(path, "wb") as f:
        f.write(data)


def temporaries(directory):
    return [n for n in os.listdir(directory) if n.startswith(".") and len(n) > 7]


def run(binary, args, cwd, **kw):
    env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "HOME": cwd, "TMPDIR": cwd}
    return subprocess.run([binary] + args, cwd=cwd, env=env, capture_output=True, timeout=60, **kw)


def case_link_and_mode(binary, tmp):
    """A link stays a link, the target is rewritten; the bits are kept."""
    for append in (False, True):
        work = tempfile.mkdtemp(dir=tmp)
        os.mkdir(os.path.join(work, "store"))
        target = os.path.join(work, "store", "real-tags")
        write(target, OLD)
        os.chmod(target, 0o640)
        os.symlink("store/real-tags", os.path.join(work, "tags"))
        write(os.path.join(work, "a.py"), b"def new():\n    pass\n")
        proc = run(binary, (["-a"] if append else []) + ["a.py"], work)
        label = "append" if append else "rewrite"
        check(proc.returncode == 0, f"{label} through a link: status {proc.returncode} {proc.stderr}")
        check(os.path.islink(os.path.join(work, "tags")), f"{label}: the link was replaced")
        text = read(target)
        check(b"new\ta.py\t/^def new():$/;\"\tf" in text, f"{label}: new tag missing: {text}")
        check((b"old\told.py" in text) == append, f"{label}: old lines wrong: {text}")
        check(stat.S_IMODE(os.stat(target).st_mode) == 0o640,
              f"{label}: mode {oct(os.stat(target).st_mode)}")
        check(temporaries(os.path.join(work, "store")) == [], f"{label}: temporary left")


def case_new_file_mode(binary, tmp):
    """A new tag file gets 0666 less the umask."""
    for mask, want in ((0o022, 0o644), (0o077, 0o600)):
        work = tempfile.mkdtemp(dir=tmp)
        write(os.path.join(work, "a.py"), b"def f(): pass\n")
        old = os.umask(mask)
        try:
            proc = run(binary, ["a.py"], work)
        finally:
            os.umask(old)
        mode = stat.S_IMODE(os.stat(os.path.join(work, "tags")).st_mode)
        check(proc.returncode == 0 and mode == want, f"umask {oct(mask)}: mode {oct(mode)}")


def case_write_failure(binary, tmp):
    """A write that fails (here: over the file size limit) is fatal, and the
    old file stays as it was."""
    for extra in ([], ["-u"], ["-e", "-f", "tags"], ["-a"]):
        work = tempfile.mkdtemp(dir=tmp)
        write(os.path.join(work, "tags"), OLD)
        write(os.path.join(work, "big.py"),
              b"".join(b"def function_number_%d():\n    pass\n" % i for i in range(5000)))

        def limit():
            signal.signal(signal.SIGXFSZ, signal.SIG_IGN)
            resource.setrlimit(resource.RLIMIT_FSIZE, (8192, 8192))

        proc = run(binary, extra + ["big.py"], work, preexec_fn=limit)
        label = " ".join(extra) or "default"
        check(proc.returncode == 1, f"write failure {label}: status {proc.returncode}")
        check(b"cannot write tag file : File too large" in proc.stderr,
              f"write failure {label}: stderr {proc.stderr}")
        check(read(os.path.join(work, "tags")) == OLD, f"write failure {label}: old file changed")
        check(temporaries(work) == [], f"write failure {label}: temporary left {temporaries(work)}")


def case_write_failure_while_sorting(binary, tmp):
    """A write that fails while several threads sort and write a large
    output in turn ends the run with status 1, not a crash, however often it
    is tried; the old file stays and no temporary file is left."""
    work = tempfile.mkdtemp(dir=tmp)
    write(os.path.join(work, "tags"), OLD)
    names = ["m%d.py" % n for n in range(16)]
    for n, name in enumerate(names):
        write(os.path.join(work, name),
              b"".join(b"def function_%d_number_%d():\n    pass\n" % (n, i) for i in range(40000)))

    def limit():
        signal.signal(signal.SIGXFSZ, signal.SIG_IGN)
        resource.setrlimit(resource.RLIMIT_FSIZE, (16 << 20, 16 << 20))

    for attempt in range(8):
        proc = run(binary, ["--jobs=8"] + names, work, preexec_fn=limit)
        check(proc.returncode == 1, f"write failure while sorting: status {proc.returncode}")
        check(b"cannot write tag file : File too large" in proc.stderr,
              f"write failure while sorting: stderr {proc.stderr}")
    check(read(os.path.join(work, "tags")) == OLD, "write failure while sorting: old file changed")
    check(temporaries(work) == [], f"write failure while sorting: temporary left {temporaries(work)}")


def case_interrupted(binary, tmp):
    """SIGINT, SIGTERM or SIGHUP while the run waits for its list of names:
    the old file stays, the temporary file goes."""
    for sig in (signal.SIGINT, signal.SIGTERM, signal.SIGHUP):
        for append in (False, True):
            work = tempfile.mkdtemp(dir=tmp)
            write(os.path.join(work, "tags"), OLD)
            os.mkfifo(os.path.join(work, "list"))
            env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "HOME": work, "TMPDIR": work}
            proc = subprocess.Popen([binary] + (["-a"] if append else []) + ["-L", "list"], cwd=work,
                                    env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            deadline = time.time() + 60
            while not temporaries(work) and time.time() < deadline:
                time.sleep(0.01)
            label = f"{signal.Signals(sig).name}{' -a' if append else ''}"
            check(temporaries(work) != [], f"{label}: no temporary file seen")
            proc.send_signal(sig)
            status = proc.wait(timeout=60)
            check(status == -sig, f"{label}: status {status}")
            check(read(os.path.join(work, "tags")) == OLD, f"{label}: old file changed")
            check(temporaries(work) == [], f"{label}: temporary left {temporaries(work)}")


def case_closed_directory(binary, tmp):
    """Where the directory cannot take a new file but the file can be written,
    the file is written in place. Root passes every permission check, so an
    immutable directory stands in; skipped where that cannot be made."""
    work = tempfile.mkdtemp(dir=tmp)
    closed = os.path.join(work, "closed")
    os.mkdir(closed)
    write(os.path.join(closed, "tags"), OLD)
    write(os.path.join(work, "a.py"), b"def f(): pass\n")
    if subprocess.run(["chattr", "+i", closed], capture_output=True).returncode != 0:
        print("replace: immutable directories not available here; in-place case skipped")
        return
    try:
        proc = run(binary, ["-f", "closed/tags", "a.py"], work)
        check(proc.returncode == 0, f"closed directory: status {proc.returncode} {proc.stderr}")
        check(b"f\ta.py\t/^def f(): pass$/;\"\tf" in read(os.path.join(closed, "tags")),
              "closed directory: not written in place")
    finally:
        subprocess.run(["chattr", "-i", closed])


def case_devices(binary, tmp):
    """A device named as the tag file is written to, never replaced."""
    work = tempfile.mkdtemp(dir=tmp)
    write(os.path.join(work, "a.py"), b"def f(): pass\n")
    for device, status in (("/dev/null", 0), ("/dev/full", 1), ("/dev/zero", 0)):
        for extra in ([], ["-u"], ["-e"], ["-a"]):
            proc = run(binary, extra + ["-f", device, "a.py"], work)
            check(proc.returncode == status, f"{device} {extra}: status {proc.returncode} {proc.stderr}")
            check(stat.S_ISCHR(os.stat(device).st_mode), f"{device} {extra}: no longer a device")


def case_bad_values(binary, tmp):
    """Bad values of --jobs and --sort-memory end the run before any file is
    touched."""
    for option in ("--jobs=0", "--jobs=-1", "--jobs=x", "--jobs=", "--jobs=2x",
                   "--jobs=99999999999999999999", "--jobs=1025", "--sort-memory=0",
                   "--sort-memory=abc", "--sort-memory=10Q", "--sort-memory=",
                   "--sort-memory=99999999999999999999G", "--sort-memory=-5M"):
        work = tempfile.mkdtemp(dir=tmp)
        write(os.path.join(work, "tags"), OLD)
        write(os.path.join(work, "a.py"), b"def f(): pass\n")
        proc = run(binary, [option, "a.py"], work)
        name = option.split("=")[0][2:]
        check(proc.returncode == 1 and f'Invalid value for "{name}" option'.encode() in proc.stderr,
              f"{option}: status {proc.returncode}, stderr {proc.stderr}")
        check(read(os.path.join(work, "tags")) == OLD and temporaries(work) == [],
              f"{option}: tag file touched")
    for option, ok in (("--jobs=1", True), ("--jobs=16", True), ("--sort-memory=1", True),
                       ("--sort-memory=64k", True), ("--sort-memory=2G", True)):
        work = tempfile.mkdtemp(dir=tmp)
        write(os.path.join(work, "a.py"), b"def f(): pass\n")
        proc = run(binary, [option, "a.py"], work)
        check(proc.returncode == 0, f"{option}: status {proc.returncode} {proc.stderr}")


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--binary", required=True)
    binary = os.path.abspath(ap.parse_args().binary)
    with tempfile.TemporaryDirectory() as tmp:
        for case in (case_link_and_mode, case_new_file_mode, case_write_failure,
                     case_write_failure_while_sorting, case_interrupted,
                     case_closed_directory, case_devices, case_bad_values):
            case(binary, tmp)
    for f in failures:
        print("FAIL", f)
    print(f"replace: {passed} passed, {len(failures)} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
