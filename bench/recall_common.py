"""Shared part of the recall checks (bench/recall_<language>.py).

Each check asks the language's own parser which definitions a tree holds
(file, line, name, construct), runs quidex over the same files, and prints
per construct how many of those definitions quidex found at their line
under their name, and how many quidex tags match no definition at all
(bogus tags). Reference parsers are installed outside the repository by the
checks themselves; quidex never depends on them.
"""
import collections
import os
import shutil
import subprocess
import sys
import tempfile


def apt_install(packages, probe):
    """Installs Debian packages unless probe() already succeeds."""
    if probe():
        return
    print("recall: installing %s" % " ".join(packages), file=sys.stderr)
    env = dict(os.environ, DEBIAN_FRONTEND="noninteractive")
    subprocess.run(["apt-get", "update"], stdout=subprocess.DEVNULL, env=env)
    subprocess.run(["apt-get", "install", "-y", "--no-install-recommends"] + packages,
                   stdout=subprocess.DEVNULL, env=env, check=True)
    if not probe():
        sys.exit("recall: %s did not install" % " ".join(packages))


def have(program):
    """A probe that tells whether program is on the search path."""
    return lambda: shutil.which(program) is not None


def collect(tree, extensions):
    """The regular files below tree whose names end in one of extensions."""
    files = []
    for top, dirs, names in os.walk(tree):
        dirs.sort()
        for name in sorted(names):
            path = os.path.join(top, name)
            if name.endswith(tuple(extensions)) and os.path.isfile(path) and not os.path.islink(path):
                files.append(path)
    return files


def quidex_tags(binary, files, language, options=()):
    """(file, line, name, kind name, scope) of every tag quidex writes for
    files; scope is the text after the scope kind ("A.B" of "class:A.B"),
    or ""."""
    with tempfile.TemporaryDirectory() as tmp:
        listing = os.path.join(tmp, "files")
        with open(listing, "w") as f:
            f.write("\n".join(files) + "\n")
        out = os.path.join(tmp, "tags")
        subprocess.run([binary, "--language-force=" + language, "--excmd=number", "--fields=+K",
                        "-u", "-L", listing, "-f", out] + list(options), check=True)
        tags = []
        with open(out, encoding="utf-8", errors="surrogateescape") as f:
            for line in f:
                if line.startswith("!_"):
                    continue
                parts = line.rstrip("\n").split("\t")
                if len(parts) < 4 or not parts[2].endswith(';"'):
                    continue
                scope = ""
                for field in parts[4:]:
                    key, _, value = field.partition(":")
                    if key in ("class", "module", "function", "namespace") and value:
                        scope = value
                tags.append((parts[1], int(parts[2][:-2]), parts[0], parts[3], scope))
        return tags


def report(title, expected, tags, kinds, allowed=()):
    """Prints found/expected per construct and the bogus tags.

    expected: (file, line, name, construct) of the reference's definitions.
    tags: quidex's (file, line, name, kind name, scope).
    kinds: quidex kind name -> construct it stands for; tags of kinds not
    listed are not checked (the reference has nothing to say about them).
    allowed: (file, line, name) that are definitions the reference counts
    elsewhere (a later clause), neither found nor bogus.
    Returns (recall, bogus share) over all constructs.
    """
    have = {t[:3] for t in tags}
    by_construct = collections.defaultdict(lambda: [0, 0])
    missed = collections.defaultdict(list)
    for f, l, n, c in set(expected):
        by_construct[c][1] += 1
        if (f, l, n) in have:
            by_construct[c][0] += 1
        else:
            missed[c].append((f, l, n))
    known = {(f, l, n) for f, l, n, _ in expected} | set(allowed)
    checked = [t for t in tags if t[3] in kinds]
    bogus = [t for t in checked if (t[0], t[1], t[2]) not in known]
    print("== %s" % title)
    found_all = expected_all = 0
    for c in sorted(by_construct):
        found, total = by_construct[c]
        found_all += found
        expected_all += total
        print("  %-14s %7d / %7d  %7.3f %%" % (c, found, total, 100.0 * found / max(total, 1)))
    recall = 100.0 * found_all / max(expected_all, 1)
    share = 100.0 * len(bogus) / max(len(checked), 1)
    print("  %-14s %7d / %7d  %7.3f %%" % ("all", found_all, expected_all, recall))
    print("  bogus tags     %7d / %7d  %7.3f %%" % (len(bogus), len(checked), share))
    per_kind = collections.Counter(t[3] for t in bogus)
    if per_kind:
        print("  bogus by kind: " + ", ".join("%s %d" % kv for kv in sorted(per_kind.items())))
    show = int(os.environ.get("RECALL_SHOW", "5"))
    for c in sorted(missed):
        for f, l, n in sorted(missed[c])[:show]:
            print("    missed %s %s:%d %s" % (c, f, l, n))
    shown = collections.Counter()
    for f, l, n, k, _ in sorted(bogus):
        shown[k] += 1
        if shown[k] <= show:
            print("    bogus %s %s:%d %s" % (k, f, l, n))
    return recall, share


def report_scopes(expected_scopes, tags):
    """Prints how many found tags carry the scope the reference gives them.

    expected_scopes: (file, line, name) -> scope text ("" for none)."""
    right = wrong = 0
    examples = []
    for t in tags:
        want = expected_scopes.get(t[:3])
        if want is None:
            continue
        if t[4] == want:
            right += 1
        else:
            wrong += 1
            examples.append((t[0], t[1], t[2], t[4], want))
    print("  scope right    %7d / %7d  %7.3f %%" % (right, right + wrong,
                                                   100.0 * right / max(right + wrong, 1)))
    for f, l, n, got, want in sorted(examples)[:int(os.environ.get("RECALL_SHOW", "5"))]:
        print("    scope %s:%d %s: %r, expected %r" % (f, l, n, got, want))
