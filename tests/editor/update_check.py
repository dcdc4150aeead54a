#!/usr/bin/env python3
"""An update of a tag file equals a full re-run, byte for byte.

For every fixture tree of the end-to-end cases (tests/e2e/cases/*/in) and
each output (format 2, format 1, sorted ignoring case, etags): tag the tree,
then change a file, add one and remove one, and update the tag file with
--update naming those three; then change and remove files of a
subdirectory and update with -R --update naming the directory. After each
update the tag file must equal the one a full run over the changed tree
writes: byte for byte for vi-style files, section for section for etags
files (whose sections follow the walk, which an update cannot know). The
one allowance: C-family anonymous blocks are numbered (__anon1, __anon2,
...) across all the files of a run, so the numbers in the kept lines of
other files follow the run that wrote them; the numbers are left out of the
comparison.

Two updates at once: while two runs update the same tag file (each
changing another file), a reader reading it over and over sees only the old
file or a whole result, and in the end one run's result is there whole:
that of one run alone, or, when one run read the file after the other had
replaced it, that of both.

Usage: tests/editor/update_check.py --binary build/quidex [--cases tests/e2e/cases] [NAME ...]
"""
import argparse
import concurrent.futures
import os
import re
import shutil
import subprocess
import sys
import tempfile

OUTPUTS = [
    ("format2", []),
    ("format1", ["--format=1"]),
    ("foldcase", ["--sort=foldcase"]),
    ("etags", ["-e"]),
]


def sources(tree):
    out = []
    for root, dirs, files in os.walk(tree):
        dirs.sort()
        for f in sorted(files):
            p = os.path.join(root, f)
            # A .quidex file holds options, not source: changing it changes
            # how every file is tagged, which no update of some files follows.
            if f == ".quidex":
                continue
            if os.path.isfile(p) and not os.path.islink(p):
                out.append(os.path.relpath(p, tree))
    return out


def run(binary, tree, words, env):
    return subprocess.run([binary] + words, cwd=tree, env=env, stdout=subprocess.DEVNULL,
                          stderr=subprocess.PIPE, timeout=60)


def sections(data):
    return sorted(data.split(b"\f\n"))


def same(a, b, etags):
    if etags:
        return sections(a) == sections(b)
    if a == b:
        return True
    anon = re.compile(rb"__anon[0-9]+")
    return anon.sub(b"__anon", a) == anon.sub(b"__anon", b)


def reversed_lines(path):
    with open(path, "rb") as f:
        lines = f.read().split(b"\n")
    with open(path, "wb") as f:
        f.write(b"\n".join(reversed(lines)))


def check_tree(binary, case, tree_src, label, options):
    tmp = tempfile.mkdtemp(prefix="quidex-update-")
    try:
        tree = os.path.join(tmp, "tree")
        shutil.copytree(tree_src, tree, symlinks=True)
        home = os.path.join(tmp, "home")
        os.mkdir(home)
        env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "HOME": home, "TMPDIR": tmp}
        tags = os.path.join(tmp, "TAGS" if label == "etags" else "tags")
        full = os.path.join(tmp, "full")
        base = options + ["-f", tags]
        files = sources(tree)
        if not files:
            return []
        run(binary, tree, base + ["-R"], env)
        if not os.path.exists(tags):
            return []
        faults = []

        def compare(step):
            if os.path.exists(full):
                os.unlink(full)
            run(binary, tree, options + ["-f", full, "-R"], env)
            with open(tags, "rb") as a, open(full, "rb") as b:
                got, want = a.read(), b.read()
            if not same(got, want, label == "etags"):
                faults.append("%s/%s after %s: the update differs from a full run" % (case, label, step))

        # A file changed, one added, one removed, named one by one.
        changed, named = files[0], [files[0]]
        reversed_lines(os.path.join(tree, changed))
        added = os.path.join(os.path.dirname(files[-1]), "added_" + os.path.basename(files[-1]))
        shutil.copyfile(os.path.join(tree, files[-1]), os.path.join(tree, added))
        named.append(added)
        if len(files) >= 3:
            os.unlink(os.path.join(tree, files[1]))
            named.append(files[1])
        proc = run(binary, tree, base + ["--update"] + named, env)
        if b"damaged" in proc.stderr:
            faults.append("%s/%s: %s" % (case, label, proc.stderr.decode(errors="replace").strip()))
        compare("changing, adding and removing files")
        # A directory walked again after changes below it.
        subdirs = sorted({os.path.dirname(f) for f in sources(tree) if os.path.dirname(f)})
        if subdirs:
            below = [f for f in sources(tree) if f.startswith(subdirs[0] + "/")]
            with open(os.path.join(tree, below[0]), "ab") as f:
                f.write(b"\n")
            reversed_lines(os.path.join(tree, below[0]))
            if len(below) >= 2:
                os.unlink(os.path.join(tree, below[-1]))
            run(binary, tree, base + ["-R", "--update", subdirs[0]], env)
            compare("walking %s again" % subdirs[0])
        return faults
    finally:
        shutil.rmtree(tmp, ignore_errors=True)


def check_racing_updates(binary, rounds=10):
    faults = []
    tmp = tempfile.mkdtemp(prefix="quidex-race-")
    try:
        env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "HOME": tmp, "TMPDIR": tmp}
        tree = os.path.join(tmp, "tree")
        os.mkdir(tree)
        # Large enough that writing the result takes a while.
        for n in range(40):
            with open(os.path.join(tree, "m%02d.py" % n), "w") as f:
                f.write("".join("def f%02d_%04d(): pass\n" % (n, i) for i in range(500)))
        tags = os.path.join(tree, "tags")
        run(binary, tree, ["-R"], env)
        with open(tags, "rb") as f:
            old = f.read()
        results = []
        for name in ("m00.py", "m01.py"):
            shutil.copyfile(tags, tags + ".start")
            with open(os.path.join(tree, name), "a") as f:
                f.write("def added_to_%s(): pass\n" % name[:3])
            run(binary, tree, ["--update", name], env)
            with open(tags, "rb") as f:
                results.append(f.read())
            shutil.copyfile(tags + ".start", tags)
        # A run that finishes after the other one merges into its result, so
        # both changes are in; that is whole too.
        run(binary, tree, ["--update", "m00.py"], env)
        run(binary, tree, ["--update", "m01.py"], env)
        with open(tags, "rb") as f:
            both = f.read()
        allowed = {old, results[0], results[1], both}
        for r in range(rounds):
            with open(tags, "wb") as f:
                f.write(old)
            procs = [subprocess.Popen([binary, "--update", name], cwd=tree, env=env,
                                      stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
                     for name in ("m00.py", "m01.py")]
            while any(p.poll() is None for p in procs):
                with open(tags, "rb") as f:
                    seen = f.read()
                if seen not in allowed:
                    faults.append("round %d: a reader saw a tag file that is none of the results" % r)
                    break
            for p in procs:
                p.wait()
            with open(tags, "rb") as f:
                final = f.read()
            if final not in (results[0], results[1], both):
                faults.append("round %d: after two updates the tag file is no whole result" % r)
        left = [n for n in os.listdir(tree) if n.startswith(".tags")] + \
            [n for n in os.listdir(tmp) if n.startswith("tags")]
        if left:
            faults.append("files left behind: %s" % " ".join(sorted(left)))
        return faults
    finally:
        shutil.rmtree(tmp, ignore_errors=True)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--binary", required=True)
    ap.add_argument("--cases", default=os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                                    "..", "e2e", "cases"))
    ap.add_argument("--jobs", type=int, default=4)
    ap.add_argument("filter", nargs="*")
    opts = ap.parse_args()
    binary = os.path.abspath(opts.binary)
    trees = []
    for case in sorted(os.listdir(opts.cases)):
        tree = os.path.join(opts.cases, case, "in")
        if os.path.isdir(tree) and (not opts.filter or any(f in case for f in opts.filter)):
            trees.append((case, tree))
    faults = []
    with concurrent.futures.ThreadPoolExecutor(max_workers=opts.jobs) as pool:
        jobs = [pool.submit(check_tree, binary, case, tree, label, options)
                for case, tree in trees for label, options in OUTPUTS]
        for job in jobs:
            faults += job.result()
    if not opts.filter:
        faults += check_racing_updates(binary)
    for f in faults:
        print("update_check:", f)
    print("update_check: %d trees, %d outputs each, %d faults" % (len(trees), len(OUTPUTS), len(faults)))
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
