#!/usr/bin/env python3
"""Recall of quidex's Erlang tags against Erlang's own epp_dodger.

Usage: bench/recall_erlang.py [--binary build/quidex] [TREE]   (default
/usr/lib/erlang/lib, OTP's sources from Debian's erlang-src). Installs
erlang-base, erlang-syntax-tools and erlang-src where missing. A function
counts once, at its first clause; quidex's tags for later clauses are
neither found nor bogus.
"""
import argparse
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import recall_common  # noqa: E402

# Reads the file named by its first argument, a list of source files, and
# prints "file TAB line TAB construct TAB name" for each definition.
REFERENCE = r'''#!/usr/bin/env escript
%%! -noshell
-mode(compile).
main([List]) ->
    {ok, Bin} = file:read_file(List),
    Files = [binary_to_list(F) || F <- binary:split(Bin, <<"\n">>, [global]), F =/= <<>>],
    lists:foreach(fun scan/1, Files).

scan(Path) ->
    case catch epp_dodger:parse_file(Path, [{no_fail, true}]) of
        {ok, Forms} -> lists:foreach(fun(F) -> catch form(Path, F) end, Forms);
        _ -> ok
    end.

line(Node) -> erl_anno:line(erl_syntax:get_pos(Node)).

out(Path, Line, Construct, Name) ->
    io:format("~ts\t~w\t~s\t~ts~n", [Path, Line, Construct, Name]).

name(Node) ->
    case erl_syntax:type(Node) of
        atom -> atom_to_list(erl_syntax:atom_value(Node));
        variable -> atom_to_list(erl_syntax:variable_name(Node));
        application -> name(erl_syntax:application_operator(Node));
        _ -> throw(no_name)
    end.

form(Path, F) ->
    out(Path, line(F), "form", ""),
    case erl_syntax:type(F) of
        text -> out(Path, line(F), "text", "");
        function ->
            [First | Rest] = erl_syntax:function_clauses(F),
            Name = atom_to_list(erl_syntax:atom_value(erl_syntax:function_name(F))),
            out(Path, line(First), "function", Name),
            [out(Path, line(C), "clause", Name) || C <- Rest];
        attribute ->
            attribute(Path, F, erl_syntax:atom_value(erl_syntax:attribute_name(F)));
        _ -> ok
    end.

attribute(Path, F, define) ->
    [Macro | _] = erl_syntax:attribute_arguments(F),
    out(Path, line(F), "macro", name(Macro));
attribute(Path, F, T) when T =:= type; T =:= opaque ->
    %% A type written with macros does not revert to a plain form.
    [Arg] = erl_syntax:attribute_arguments(F),
    [Name | _] = erl_syntax:tuple_elements(Arg),
    out(Path, line(F), "type", name(Name));
attribute(Path, F, _) ->
    case erl_syntax:revert(F) of
        {attribute, A, module, M} when is_atom(M) -> out(Path, erl_anno:line(A), "module", atom_to_list(M));
        {attribute, A, record, {R, _}} -> out(Path, erl_anno:line(A), "record", atom_to_list(R));
        {attribute, A, callback, {{N, _}, _}} -> out(Path, erl_anno:line(A), "callback", atom_to_list(N));
        _ -> ok
    end.
'''


def have_otp():
    """True when escript, syntax_tools and OTP's sources are installed."""
    lib = "/usr/lib/erlang/lib"
    if not recall_common.have("escript")() or not os.path.isdir(lib):
        return False
    names = os.listdir(lib)
    stdlib = [n for n in names if n.startswith("stdlib-")]
    return (any(n.startswith("syntax_tools-") for n in names) and bool(stdlib) and
            os.path.isfile(os.path.join(lib, stdlib[0], "src", "lists.erl")))


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--binary", default="build/quidex")
    ap.add_argument("tree", nargs="?", default="/usr/lib/erlang/lib")
    args = ap.parse_args()
    recall_common.apt_install(["erlang-base", "erlang-syntax-tools", "erlang-src"], have_otp)
    files = recall_common.collect(args.tree, [".erl", ".hrl"])
    with tempfile.TemporaryDirectory() as tmp:
        script = os.path.join(tmp, "reference.escript")
        listing = os.path.join(tmp, "files")
        with open(script, "w") as f:
            f.write(REFERENCE)
        with open(listing, "w") as f:
            f.write("\n".join(files) + "\n")
        out = subprocess.run(["escript", script, listing], capture_output=True, check=True)
    expected, allowed, forms, texts = [], [], {}, []
    for line in out.stdout.decode("utf-8", "surrogateescape").splitlines():
        path, l, construct, name = line.split("\t", 3)
        if construct == "form":
            forms.setdefault(path, []).append(int(l))
        elif construct == "text":
            texts.append((path, int(l)))
        elif construct == "clause":
            allowed.append((path, int(l), name))
        else:
            expected.append((path, int(l), name, construct))
    tags = recall_common.quidex_tags(args.binary, files, "Erlang")
    # Forms epp_dodger could not parse come back as text: it says nothing
    # about the tags from the start of one to the start of the next form.
    unparsed = set()
    for path, start in texts:
        later = [l for l in forms[path] if l > start]
        unparsed |= {(path, l) for l in range(start, min(later) if later else 1 << 30)
                     if l < start + 100000}
    allowed += [t[:3] for t in tags if t[:2] in unparsed]
    recall_common.report("Erlang %s (%d files)" % (args.tree, len(files)), expected, tags,
                         {k: k for k in ("function", "macro", "module", "record", "type", "callback")},
                         allowed)


if __name__ == "__main__":
    main()
