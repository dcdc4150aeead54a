#!/usr/bin/env python3
"""Runs the parser fuzzer once per language, a few languages at a time.

Usage: fuzz/run_all.py [--fuzzer build-fuzz/parser_fuzzer] [--seconds 150]
                       [--jobs 3] [--work /tmp/quidex-fuzz] [SEED-DIR ...]

Each language gets its own corpus directory under --work, seeded with up to
--seeds small files from the seed directories (default: the end-to-end
fixtures) whose names map to that language; the fuzzer keeps what it finds
there, so a second run goes on from the first. Findings land in
<work>/<language>/findings/. Prints one line per language: executions,
corpus size and findings; exits 1 when any language had a finding.
"""
import argparse
import fnmatch
import os
import re
import shutil
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)


def language_maps(binary):
    """{language: ([extensions], [whole-name patterns])} from --list-maps."""
    out = subprocess.run([binary, "--list-maps"], capture_output=True, text=True, check=True)
    maps = {}
    for line in out.stdout.splitlines():
        words = line.split()
        if not words:
            continue
        maps[words[0]] = [w for w in words[1:]]
    return maps


def matches(name, patterns):
    return any(fnmatch.fnmatchcase(name, p) for p in patterns)


def seed(lang_dir, patterns, seed_dirs, limit, max_bytes):
    os.makedirs(lang_dir, exist_ok=True)
    have = len(os.listdir(lang_dir))
    for top in seed_dirs:
        for root, _, names in os.walk(top):
            for n in sorted(names):
                if have >= limit:
                    return
                path = os.path.join(root, n)
                if not matches(n, patterns) or os.path.islink(path) or not os.path.isfile(path):
                    continue
                if os.path.getsize(path) > max_bytes:
                    continue
                # The first byte of an input picks the output mode.
                with open(path, "rb") as f:
                    data = f.read()
                with open(os.path.join(lang_dir, "seed-%d" % have), "wb") as f:
                    f.write(bytes([have % 64]) + data)
                have += 1


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--fuzzer", default=os.path.join(ROOT, "build-fuzz", "parser_fuzzer"))
    ap.add_argument("--binary", default=os.path.join(ROOT, "build", "quidex"),
                    help="a quidex build, asked for the language maps")
    ap.add_argument("--seconds", type=int, default=150)
    ap.add_argument("--jobs", type=int, default=3)
    ap.add_argument("--seeds", type=int, default=100)
    ap.add_argument("--work", default="/tmp/quidex-fuzz")
    ap.add_argument("--only", nargs="*", help="languages to run (default: all)")
    ap.add_argument("seed_dirs", nargs="*", default=[os.path.join(ROOT, "tests", "e2e", "cases")])
    opts = ap.parse_args()

    maps = language_maps(opts.binary)
    langs = opts.only or list(maps)
    pending = list(langs)
    running = {}
    results = {}
    while pending or running:
        while pending and len(running) < opts.jobs:
            lang = pending.pop(0)
            d = os.path.join(opts.work, re.sub(r"[^A-Za-z0-9]", "_", lang))
            corpus = os.path.join(d, "corpus")
            findings = os.path.join(d, "findings")
            os.makedirs(findings, exist_ok=True)
            seed(corpus, maps.get(lang, []), opts.seed_dirs, opts.seeds, 64 * 1024)
            log = open(os.path.join(d, "log"), "w")
            env = dict(os.environ, QUIDEX_FUZZ_LANGUAGE=lang)
            proc = subprocess.Popen(
                [opts.fuzzer, "-max_total_time=%d" % opts.seconds, "-timeout=2",
                 "-rss_limit_mb=2048", "-max_len=65536", "-print_final_stats=1",
                 "-artifact_prefix=" + findings + "/", corpus],
                stdout=subprocess.DEVNULL, stderr=log, env=env)
            running[lang] = (proc, d, time.time())
        time.sleep(2)
        for lang, (proc, d, start) in list(running.items()):
            if proc.poll() is None:
                continue
            del running[lang]
            text = open(os.path.join(d, "log"), errors="replace").read()
            runs = re.findall(r"stat::number_of_executed_units:\s*(\d+)", text)
            found = os.listdir(os.path.join(d, "findings"))
            results[lang] = (int(runs[-1]) if runs else 0, time.time() - start,
                             len(os.listdir(os.path.join(d, "corpus"))), found, proc.returncode)
            r = results[lang]
            print("%-10s %10d runs %5.0f s corpus %5d findings %s status %d"
                  % (lang, r[0], r[1], r[2], " ".join(found) or "none", r[4]), flush=True)
    bad = [l for l, r in results.items() if r[3] or r[4] != 0]
    total = sum(r[0] for r in results.values())
    print("total %d executions over %d languages; findings in: %s"
          % (total, len(results), " ".join(bad) or "none"))
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
