#!/usr/bin/env python3
"""Recall of the Go parser against Go's own go/parser.

Usage: bench/recall_go.py [--binary build/quidex] [--work /tmp/quidex-recall-go]
                          [--show 10] [DIRECTORY ...]   (default: the Go standard
                          library, /usr/share/go-*/src)

Needs the Debian packages golang-go and golang-src (apt-get install golang-go
golang-src). A small Go program, written to and built in --work (outside the
repository), parses every .go file below the directories with go/parser and
prints each definition the Go parser of quidex is meant to tag: the package
clause, functions, methods, types (struct, interface, alias, other), struct
fields (an embedded field is named by its type; fields of an anonymous
struct that is a field's own type count too), interface methods, and
package-level constants and variables. Files go/parser rejects are left out
on both sides. quidex then tags the same files; a definition is found when a
tag of the same file, name and line exists, and a tag that matches no
definition is bogus. Prints found / expected per construct and the bogus
count, with the first misses and bogus tags.
"""
import argparse
import glob
import os
import subprocess
import sys

import recall_lister

LISTER = r'''
package main

import (
	"bufio"
	"fmt"
	"go/ast"
	"go/parser"
	"go/token"
	"os"
)

var out = bufio.NewWriter(os.Stdout)
var fset = token.NewFileSet()

func emit(kind string, id *ast.Ident) {
	if id == nil || id.Name == "_" {
		return
	}
	p := fset.PositionFor(id.Pos(), false) // //line comments left aside
	fmt.Fprintf(out, "%s\t%s\t%s\t%d\n", kind, id.Name, p.Filename, p.Line)
}

// The name an embedded field takes: T, *T, pkg.T, T[A].
func embeddedName(e ast.Expr) *ast.Ident {
	for {
		switch x := e.(type) {
		case *ast.Ident:
			return x
		case *ast.StarExpr:
			e = x.X
		case *ast.SelectorExpr:
			return x.Sel
		case *ast.IndexExpr:
			e = x.X
		case *ast.IndexListExpr:
			e = x.X
		case *ast.ParenExpr:
			e = x.X
		default:
			return nil
		}
	}
}

func fields(st *ast.StructType) {
	for _, f := range st.Fields.List {
		if len(f.Names) == 0 {
			emit("field", embeddedName(f.Type))
		}
		for _, n := range f.Names {
			emit("field", n)
		}
		if inner, ok := f.Type.(*ast.StructType); ok && len(f.Names) > 0 {
			fields(inner)
		}
	}
}

func main() {
	sc := bufio.NewScanner(os.Stdin)
	sc.Buffer(make([]byte, 1<<20), 1<<20)
	for sc.Scan() {
		name := sc.Text()
		f, err := parser.ParseFile(fset, name, nil, parser.SkipObjectResolution)
		if err != nil {
			fmt.Fprintf(out, "reject\t-\t%s\t0\n", name)
			continue
		}
		emit("package", f.Name)
		for _, d := range f.Decls {
			switch d := d.(type) {
			case *ast.FuncDecl:
				if d.Recv != nil {
					emit("method", d.Name)
				} else {
					emit("func", d.Name)
				}
			case *ast.GenDecl:
				for _, s := range d.Specs {
					switch s := s.(type) {
					case *ast.TypeSpec:
						switch t := s.Type.(type) {
						case *ast.StructType:
							if s.Assign.IsValid() {
								emit("alias", s.Name)
							} else {
								emit("struct", s.Name)
								fields(t)
							}
						case *ast.InterfaceType:
							if s.Assign.IsValid() {
								emit("alias", s.Name)
							} else {
								emit("interface", s.Name)
								for _, m := range t.Methods.List {
									if _, ok := m.Type.(*ast.FuncType); ok {
										for _, n := range m.Names {
											emit("methodspec", n)
										}
									}
								}
							}
						default:
							if s.Assign.IsValid() {
								emit("alias", s.Name)
							} else {
								emit("type", s.Name)
							}
						}
					case *ast.ValueSpec:
						kind := "var"
						if d.Tok == token.CONST {
							kind = "const"
						}
						for _, n := range s.Names {
							emit(kind, n)
						}
					}
				}
			}
		}
	}
	out.Flush()
}
'''

KIND_NAMES = {"p": "package", "f": "func", "m": "method", "t": "type", "s": "struct",
              "i": "interface", "a": "alias", "w": "field", "n": "methodspec",
              "c": "const", "v": "var"}


def build_lister(work):
    os.makedirs(work, exist_ok=True)
    src = os.path.join(work, "lister.go")
    with open(src, "w") as f:
        f.write(LISTER)
    exe = os.path.join(work, "lister")
    env = dict(os.environ, GO111MODULE="off", GOCACHE=os.path.join(work, "cache"), GOFLAGS="")
    subprocess.run(["go", "build", "-o", exe, src], check=True, env=env, cwd=work)
    return exe


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--binary", default=os.path.join(recall_lister.ROOT, "build", "quidex"))
    ap.add_argument("--work", default="/tmp/quidex-recall-go")
    ap.add_argument("--show", type=int, default=10)
    ap.add_argument("dirs", nargs="*")
    opts = ap.parse_args()
    dirs = opts.dirs or sorted(glob.glob("/usr/share/go-*/src"))[-1:]
    if not dirs:
        sys.exit("recall_go: no Go sources; apt-get install golang-go golang-src")
    files = recall_lister.source_files(dirs, ".go")
    lister = build_lister(opts.work)
    recall_lister.compare(opts.binary, lister, files, KIND_NAMES, "go/parser", opts.show)


if __name__ == "__main__":
    main()
