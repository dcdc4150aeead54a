#!/usr/bin/env python3
"""Recall of the PHP patterns against PHP's own tokenizer.

Usage: bench/recall_php.py [--binary build/quidex] [DIRECTORY ...]

Runs quidex's PHP table over every .php file below the directories and
compares, per construct, with the definitions PHP's tokenizer (php-cli,
installed with apt-get when missing; never a dependency of quidex) finds:
classes, interfaces, functions and methods, define() constants and
assigned variables. Prints found/expected by name and line, and the tags
that match no definition of their construct (bogus).
"""
import argparse
import collections
import os
import shutil
import subprocess
import sys
import tempfile

# Prints "kind<TAB>name<TAB>line" for each definition in the files named on
# the command line, read with PHP's own tokenizer.
REFERENCE = r"""<?php
foreach (array_slice($argv, 1) as $file) {
  $code = @file_get_contents($file);
  if ($code === false) continue;
  try { $tokens = token_get_all($code); } catch (Throwable $e) { continue; }
  $sig = [];  // the tokens that are not white space or comments
  foreach ($tokens as $t) {
    if (is_array($t) && in_array($t[0], [T_WHITESPACE, T_COMMENT, T_DOC_COMMENT])) continue;
    $sig[] = $t;
  }
  $n = count($sig);
  for ($i = 0; $i < $n; $i++) {
    $t = $sig[$i];
    if (!is_array($t)) continue;
    $next = $i + 1 < $n ? $sig[$i + 1] : null;
    $prev = $i > 0 ? $sig[$i - 1] : null;
    $kind = null; $name = null; $line = $t[2];
    if (($t[0] == T_CLASS || $t[0] == T_INTERFACE) && is_array($next) && $next[0] == T_STRING
        && !(is_array($prev) && in_array($prev[0], [T_DOUBLE_COLON, T_NEW]))) {
      $kind = $t[0] == T_CLASS ? 'class' : 'interface'; $name = $next[1];
    } elseif ($t[0] == T_FUNCTION) {
      $j = $i + 1;
      if ($j < $n && $sig[$j] === '&') $j++;
      if ($j < $n && is_array($sig[$j]) && $sig[$j][0] == T_STRING) { $kind = 'function'; $name = $sig[$j][1]; }
    } elseif ($t[0] == T_STRING && strcasecmp($t[1], 'define') == 0 && $next === '('
              && $i + 2 < $n && is_array($sig[$i + 2]) && $sig[$i + 2][0] == T_CONSTANT_ENCAPSED_STRING) {
      $kind = 'define'; $name = substr($sig[$i + 2][1], 1, -1);
    } elseif ($t[0] == T_VARIABLE && $next === '=') {
      $kind = 'variable'; $name = substr($t[1], 1);
    }
    if ($kind !== null) echo "$file\t$kind\t$name\t$line\n";
  }
}
"""


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--binary", default="build/quidex")
    ap.add_argument("dirs", nargs="*", default=["/usr/share/php", "/usr/lib/google-cloud-sdk"])
    opts = ap.parse_args()
    if shutil.which("php") is None:
        subprocess.run(["apt-get", "install", "-y", "-q", "php-cli"], check=True)
    files = []
    for top in opts.dirs:
        for root, _, names in os.walk(top):
            files += [os.path.join(root, n) for n in names if n.endswith(".php")]
    if not files:
        sys.exit("recall_php: no .php files")
    expected = collections.defaultdict(set)  # kind -> {(file, name, line)}
    with tempfile.TemporaryDirectory() as tmp:
        script = os.path.join(tmp, "ref.php")
        with open(script, "w") as f:
            f.write(REFERENCE)
        for start in range(0, len(files), 200):
            out = subprocess.run(["php", script] + files[start:start + 200], capture_output=True, text=True,
                                 errors="replace").stdout
            for line in out.splitlines():
                path, kind, name, number = line.split("\t")
                expected[kind].add((path, name, int(number)))
        listing = os.path.join(tmp, "files")
        with open(listing, "w") as f:
            f.write("\n".join(files) + "\n")
        out = subprocess.run([opts.binary, "-x", "--sort=no", "--language-force=php", "-L", listing],
                             capture_output=True, text=True, errors="replace").stdout
    found = collections.defaultdict(set)
    for line in out.splitlines():
        words = line.split(None, 4)
        if len(words) >= 4:
            name, kind, number, path = words[:4]
            found[kind].add((path, name, int(number)))
    print("%d files" % len(files))
    print("%-10s %9s %9s %8s %7s" % ("construct", "found", "expected", "recall", "bogus"))
    for kind in ("class", "interface", "function", "define", "variable"):
        hit = len(found[kind] & expected[kind])
        total = len(expected[kind])
        bogus = len(found[kind] - expected[kind])
        print("%-10s %9d %9d %7.1f%% %7d" % (kind, hit, total, 100.0 * hit / total if total else 100.0, bogus))


if __name__ == "__main__":
    main()
