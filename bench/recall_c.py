#!/usr/bin/python3
"""Recall of the C and C++ tags against clang's own view of the code.

Usage: bench/recall_c.py [--binary build/quidex] [--set NAME ...]
                         [--kernel /tmp/quidex-recall/linux] [--limit N]
                         [--show N]

Sets: libstdc++ (the headers of libstdc++ 12, read by clang as one
translation unit that includes <bits/stdc++.h>), googletest (its headers
through gtest.h and gmock.h, and its sources), kernel (--limit .c files
spread over the kernel's lib/, kernel/ and mm/, each its own translation
unit, as C).

Clang is reached through libclang's Python binding (Debian python3-clang-14),
installed with apt-get when missing; the kernel sample comes from Debian's
linux-source-6.1 and is unpacked outside the repository. Neither is a
dependency of quidex.

For every definition clang sees in the files of a set (by construct:
function, class, struct, union, enum, enumerator, member, variable,
typedef, alias, namespace, macro), the definition counts as found when
quidex wrote a tag of the same name at the same line. Counted apart:
definitions made by a macro (their name is not written on their line),
and misses that lie in an #else or #elif branch (quidex reads the first
branch of a conditional inside a statement, the compiler the one that
holds). A bogus tag is a tag of quidex whose name and line match nothing
clang declares there (definitions, declarations, parameters and locals
alike); tags on lines where clang expands a macro (TEST(...)-style
functions, FOO(x); variables), macro tags of #undef lines, tags in branches
clang's preprocessor skipped, and the other tags of files where clang
stopped on a fatal error (a header it could not find) are counted apart. Spaces in names are ignored ("operator +" is "operator+").
"""
import argparse
import collections
import ctypes
import glob
import os
import re
import subprocess
import sys
import tempfile

WORK = "/tmp/quidex-recall"


def ensure_clang():
    try:
        import clang.cindex  # noqa: F401
    except ImportError:
        subprocess.run(["apt-get", "install", "-y", "-q", "python3-clang-14"], check=True,
                       stdout=subprocess.DEVNULL)
    import clang.cindex as ci
    for lib in ("/usr/lib/llvm-14/lib/libclang-14.so.1", "/usr/lib/llvm-14/lib/libclang.so.1"):
        if os.path.exists(lib):
            ci.Config.set_library_file(lib)
            break
    return ci


def ensure_kernel(root):
    """The kernel's lib/, kernel/, mm/ and include/ trees, unpacked once."""
    if os.path.isdir(os.path.join(root, "lib")):
        return root
    tarball = "/usr/src/linux-source-6.1.tar.xz"
    if not os.path.exists(tarball):
        subprocess.run(["apt-get", "install", "-y", "-q", "linux-source-6.1"], check=True,
                       stdout=subprocess.DEVNULL)
    os.makedirs(root, exist_ok=True)
    members = ["linux-source-6.1/" + d for d in ("lib", "kernel", "mm", "include", "arch/x86/include")]
    subprocess.run(["tar", "-xJf", tarball, "-C", root, "--strip-components=1"] + members, check=True)
    return root


# Cursor kinds by construct; definitions only where the kind has both.
FUNCTION_KINDS = {"FUNCTION_DECL", "CXX_METHOD", "CONSTRUCTOR", "DESTRUCTOR", "CONVERSION_FUNCTION",
                  "FUNCTION_TEMPLATE"}
RECORD_KINDS = {"CLASS_DECL": "class", "STRUCT_DECL": "struct", "UNION_DECL": "union",
                "CLASS_TEMPLATE": "class", "CLASS_TEMPLATE_PARTIAL_SPECIALIZATION": "class"}
CLASS_SCOPES = {"CLASS_DECL", "STRUCT_DECL", "UNION_DECL", "CLASS_TEMPLATE",
                "CLASS_TEMPLATE_PARTIAL_SPECIALIZATION"}


def norm(name):
    """A name without spaces and without template arguments ("Mock<T>" is
    "Mock"), but for operators that are spelled with angle brackets."""
    name = name.replace(" ", "")
    if name.startswith("operator") and len(name) > 8 and not (name[8].isalpha() or name[8] == "_"):
        return name
    if name.startswith("operator"):
        # Conversions are named by their type, which clang writes as it
        # resolved it ("operator type-parameter-0-0"): they match as one.
        return "operator(conversion)"
    return name.split("<")[0]


class FileView:
    """What clang sees in one file."""

    def __init__(self):
        self.defs = set()        # (construct, name, line)
        self.known = set()       # (name, line) of anything declared
        self.macro_lines = set()  # lines where a macro is expanded
        self.skipped = set()     # lines of conditional branches the compiler skipped
        self.fatal = False       # clang stopped on a fatal error (a header it could not find)


class _RangeList(ctypes.Structure):
    pass


def skipped_lines(ci, tu, wanted, views):
    """Marks the lines of the branches that clang's preprocessor skipped."""
    lib = ci.conf.lib
    if not hasattr(_RangeList, "_fields_"):
        _RangeList._fields_ = [("count", ctypes.c_uint), ("ranges", ctypes.POINTER(ci.SourceRange))]
        lib.clang_getAllSkippedRanges.restype = ctypes.POINTER(_RangeList)
        lib.clang_getAllSkippedRanges.argtypes = [ci.TranslationUnit]
        lib.clang_disposeSourceRangeList.argtypes = [ctypes.POINTER(_RangeList)]
    ranges = lib.clang_getAllSkippedRanges(tu)
    try:
        for i in range(ranges.contents.count):
            r = ranges.contents.ranges[i]
            if r.start.file is None:
                continue
            path = os.path.realpath(r.start.file.name)
            if path in wanted:
                views[path].skipped.update(range(r.start.line, r.end.line + 1))
    finally:
        lib.clang_disposeSourceRangeList(ranges)


def construct_of(cursor, kind):
    """The construct a definition cursor stands for, or None."""
    if kind in FUNCTION_KINDS:
        return "function" if cursor.is_definition() else None
    if kind in RECORD_KINDS:
        return RECORD_KINDS[kind] if cursor.is_definition() else None
    if kind == "ENUM_DECL":
        return "enum" if cursor.is_definition() else None
    if kind == "ENUM_CONSTANT_DECL":
        return "enumerator"
    if kind == "FIELD_DECL":
        return "member"
    if kind == "VAR_DECL":
        parent = cursor.semantic_parent
        pkind = parent.kind.name if parent is not None else ""
        if pkind in CLASS_SCOPES:
            return "member"
        if pkind in ("TRANSLATION_UNIT", "NAMESPACE", "LINKAGE_SPEC", "UNEXPOSED_DECL"):
            return "variable" if cursor.is_definition() else None
        return None
    if kind == "TYPEDEF_DECL":
        return "typedef"
    if kind in ("TYPE_ALIAS_DECL", "TYPE_ALIAS_TEMPLATE_DECL"):
        return "alias"
    if kind == "NAMESPACE":
        return "namespace"
    if kind == "MACRO_DEFINITION":
        return "macro"
    return None


def walk(ci, tu, wanted, views, lines_of):
    """Fills views (file -> FileView) from the cursors located in wanted files."""
    stack = list(tu.cursor.get_children())
    while stack:
        cursor = stack.pop()
        loc = cursor.location
        if loc.file is None:
            continue
        path = os.path.realpath(loc.file.name)
        if path not in wanted:
            continue
        try:
            kind = cursor.kind.name
        except ValueError:
            continue  # a kind the binding does not know
        view = views[path]
        line = loc.line
        if kind == "MACRO_INSTANTIATION":
            view.macro_lines.add(line)
            continue
        name = cursor.spelling or ""
        if name and not name.startswith("(") and "(unnamed" not in name and "(anonymous" not in name:
            view.known.add((norm(name), line))
            construct = construct_of(cursor, kind)
            if construct is not None:
                text = lines_of(path)
                source = text[line - 1] if 0 < line <= len(text) else ""
                word = name.split("<")[0]
                if kind in FUNCTION_KINDS and name.startswith("operator"):
                    word = "operator"
                if not re.search(r"(?<![\w$])" + re.escape(word.lstrip("~")) + r"(?![\w$])", source):
                    construct = "made by a macro|" + construct
                elif construct == "function" and re.search(r"=\s*(default|delete)\b", source):
                    construct = None  # "f() = default;" is written as a declaration
                elif kind in RECORD_KINDS and re.match(r"\s*(extern\s+)?template\s+(class|struct)\b",
                                                       (text[line - 2] if line > 1 else "") + " " + source):
                    construct = None  # an explicit instantiation defines nothing new
                if construct is not None:
                    view.defs.add((construct, norm(name), line))
        if kind in FUNCTION_KINDS:
            # parameters are declarations; the body's locals are not wanted
            for child in cursor.get_children():
                if child.kind.name == "PARM_DECL" and child.spelling:
                    view.known.add((norm(child.spelling), child.location.line))
            continue
        stack.extend(cursor.get_children())


def else_lines(text):
    """Lines inside an #else or #elif branch of some conditional."""
    inside = set()
    stack = []  # per open conditional: True once past its first branch
    for number, line in enumerate(text, 1):
        m = re.match(r"\s*#\s*(\w+)", line)
        if m:
            word = m.group(1)
            if word.startswith("if"):
                stack.append(False)
            elif word in ("else", "elif") and stack:
                stack[-1] = True
            elif word == "endif" and stack:
                stack.pop()
        if any(stack):
            inside.add(number)
    return inside


def quidex_tags(binary, files, language, options=(), names=norm):
    """(name as names gives it, line, kind, file) of every tag quidex writes."""
    with tempfile.TemporaryDirectory() as tmp:
        listing = os.path.join(tmp, "files")
        out = os.path.join(tmp, "tags")
        with open(listing, "w") as f:
            f.write("\n".join(sorted(files)) + "\n")
        subprocess.run([binary, "--language-force=" + language, "--fields=+nK", "-u"] + list(options) +
                       ["-L", listing, "-f", out], check=True)
        tags = []
        with open(out, encoding="utf-8", errors="replace") as f:
            for entry in f:
                if entry.startswith("!_"):
                    continue
                parts = entry.rstrip("\n").split("\t")
                if len(parts) < 4:
                    continue
                fields = parts[3:]
                tail = entry.split(';"\t', 1)[1].rstrip("\n").split("\t") if ';"\t' in entry else fields
                kind = tail[0]
                line = next((int(x[5:]) for x in tail if x.startswith("line:")), 0)
                tags.append((names(parts[0]), line, kind, os.path.realpath(parts[1])))
        return tags


def run_set(ci, name, binary, kernel_root, limit):
    args_cpp = ["-x", "c++", "-std=c++2b", "-w"]
    units = []  # (source text or file, args, is_text)
    if name == "libstdc++":
        roots = ["/usr/include/c++/12", "/usr/include/x86_64-linux-gnu/c++/12"]
        units.append(("#include <bits/stdc++.h>\n", args_cpp))
        language = "C++"
    elif name == "googletest":
        roots = ["/usr/include/gtest", "/usr/include/gmock", "/usr/src/googletest/googletest/src",
                 "/usr/src/googletest/googlemock/src"]
        inc = ["-I/usr/src/googletest/googletest", "-I/usr/src/googletest/googlemock"]
        units.append(("#include <gtest/gtest.h>\n#include <gmock/gmock.h>\n", args_cpp + inc))
        for src in sorted(glob.glob("/usr/src/googletest/google*/src/*.cc")):
            if not src.endswith("-all.cc"):
                units.append((src, args_cpp + inc))
        language = "C++"
    elif name == "kernel":
        root = ensure_kernel(kernel_root)
        roots = [os.path.join(root, d) for d in ("lib", "kernel", "mm")]
        files = sorted(p for r in roots for p in glob.glob(r + "/**/*.c", recursive=True))
        if limit and len(files) > limit:
            # an even spread over the three trees
            files = [files[i * len(files) // limit] for i in range(limit)]
        kargs = ["-x", "c", "-std=gnu11", "-w", "-D__KERNEL__", "-nostdinc",
                 "-I" + root + "/include", "-I" + root + "/arch/x86/include",
                 "-I" + root + "/arch/x86/include/uapi", "-I" + root + "/include/uapi",
                 "-include", root + "/include/linux/kconfig.h"]
        units = [(f, kargs) for f in files]
        language = "C"
    else:
        sys.exit("recall_c: unknown set " + name)

    cache = {}

    def lines_of(path):
        if path not in cache:
            with open(path, encoding="utf-8", errors="replace") as f:
                cache[path] = f.read().split("\n")
        return cache[path]

    index = ci.Index.create()
    views = collections.defaultdict(FileView)
    options = ci.TranslationUnit.PARSE_DETAILED_PROCESSING_RECORD | ci.TranslationUnit.PARSE_INCOMPLETE
    for source, args in units:
        if source.endswith(".cc") or source.endswith(".c"):
            tu = index.parse(source, args=args, options=options)
            wanted_here = None
        else:
            tu = index.parse("recall_unit.cc", args=args, unsaved_files=[("recall_unit.cc", source)],
                             options=options)
            wanted_here = None
        files = set()
        for inc in tu.get_includes():
            files.add(os.path.realpath(inc.include.name))
        if source.endswith(".c") or source.endswith(".cc"):
            files.add(os.path.realpath(source))
        wanted = {f for f in files if any(f.startswith(os.path.realpath(r) + "/") for r in roots)}
        if name == "kernel":
            wanted = {os.path.realpath(source)}  # each kernel unit for its own file
        del wanted_here
        walk(ci, tu, wanted, views, lines_of)
        skipped_lines(ci, tu, wanted, views)
        if any(d.severity >= ci.Diagnostic.Fatal for d in tu.diagnostics):
            for f in wanted:
                views[f].fatal = True
        for f in wanted:
            views[f]
    return language, views, lines_of


def report(name, language, views, lines_of, binary, show, options=(), names=norm):
    """Prints found / expected per construct and the bogus tags."""
    tags = quidex_tags(binary, list(views), language, options, names)
    by_file = collections.defaultdict(set)
    tag_list = collections.defaultdict(list)
    for tname, line, kind, path in tags:
        by_file[path].add((tname, line))
        tag_list[path].append((tname, line, kind))
    found = collections.Counter()
    expected = collections.Counter()
    apart = collections.Counter()
    missed = collections.defaultdict(list)
    for path, view in views.items():
        elses = else_lines(lines_of(path))
        text = lines_of(path)
        for construct, dname, line in view.defs:
            hit = (dname, line) in by_file[path]
            source = text[line - 1] if 0 < line <= len(text) else ""
            if not hit and line in view.macro_lines and re.search(r"\w\s*\([^()]*(?<![\w$])" + re.escape(dname) +
                                                                  r"(?![\w$])", source):
                # GTEST_REPEATER_METHOD_(OnTestStart, UnitTest) defines a
                # method, DEFINE_SPINLOCK(lock) a variable
                construct = "made by a macro|" + construct
            if "|" in construct:
                apart[construct.split("|")[0]] += 1  # "made by a macro|function"
                continue
            if not hit and line in elses:
                apart["missed in an #else branch"] += 1
                continue
            expected[construct] += 1
            if hit:
                found[construct] += 1
            else:
                missed[construct].append("%s:%d: %s" % (path, line, dname))
    bogus = 0
    bogus_list = []
    total_tags = 0
    for path, entries in tag_list.items():
        view = views[path]
        text = lines_of(path)
        for tname, line, kind in entries:
            total_tags += 1
            if (tname, line) in view.known:
                continue
            source = text[line - 1] if 0 < line <= len(text) else ""
            if kind == "macro" and re.match(r"\s*#\s*undef\b", source):
                apart["#undef macro tags"] += 1
            elif line in view.skipped:
                apart["tags in branches the compiler skips"] += 1
            elif line in view.macro_lines:
                apart["tags on macro-expansion lines"] += 1
            elif view.fatal:
                apart["other tags in files clang could not read whole"] += 1
            else:
                bogus += 1
                bogus_list.append("%s:%d: %s (%s)" % (path, line, tname, kind))
    all_found = sum(found.values())
    all_expected = sum(expected.values())
    print("== %s (%s%s): %d files" % (name, language, " " + " ".join(options) if options else "", len(views)))
    for construct in sorted(expected):
        print("  %-12s %6d / %-6d %6.2f %%" % (construct, found[construct], expected[construct],
                                               100.0 * found[construct] / expected[construct]))
    print("  %-12s %6d / %-6d %6.2f %%" % ("all", all_found, all_expected,
                                           100.0 * all_found / max(1, all_expected)))
    print("  bogus tags   %6d of %-6d %6.2f %%" % (bogus, total_tags, 100.0 * bogus / max(1, total_tags)))
    for what in sorted(apart):
        print("  apart: %-32s %d" % (what, apart[what]))
    if show:
        for construct in sorted(missed):
            for m in missed[construct][:show]:
                print("  missed %s %s" % (construct, m))
        for b in bogus_list[:show]:
            print("  bogus %s" % b)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--binary", default="build/quidex")
    parser.add_argument("--set", action="append", dest="sets")
    parser.add_argument("--kernel", default=WORK + "/linux")
    parser.add_argument("--limit", type=int, default=300, help="kernel files at most, spread evenly (0: all)")
    parser.add_argument("--show", type=int, default=0, help="list this many misses and bogus tags")
    args = parser.parse_args()
    ci = ensure_clang()
    binary = os.path.abspath(args.binary)
    for name in args.sets or ["libstdc++", "googletest", "kernel"]:
        language, views, lines_of = run_set(ci, name, binary, args.kernel, args.limit)
        report(name, language, views, lines_of, binary, args.show)


if __name__ == "__main__":
    main()
