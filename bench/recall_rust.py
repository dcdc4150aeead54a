#!/usr/bin/env python3
"""Recall of the Rust parser against the syn crate.

Usage: bench/recall_rust.py [--binary build/quidex] [--work /tmp/quidex-recall-rust]
                            [--show 10] [DIRECTORY ...]   (default: Debian's
                            packaged crate sources, /usr/share/cargo/registry)

Needs cargo and the Debian crate packages librust-syn-dev and
librust-proc-macro2-dev (apt-get install cargo librust-syn-dev; further
librust-*-dev packages widen the corpus). A small cargo project, made in
--work (outside the repository) and built offline against
/usr/share/cargo/registry as its only source, parses every .rs file below
the directories with syn (features full and extra-traits, line numbers from
proc-macro2's span-locations) and prints each item the Rust parser of
quidex is meant to tag: modules, functions, the functions, types and
constants of impl and trait blocks, structs, unions and their named
fields, enums, their variants and the named fields of variants, traits,
type aliases, constants, statics, foreign functions and statics, and
macro_rules! macros. Items inside function bodies are not counted (quidex
does not tag them). Files syn rejects are left out on both sides. quidex
then tags the same files; a definition is found when a tag of the same
file, name and line exists, and a tag that matches no definition is bogus.
"""
import argparse
import os
import subprocess
import sys

import recall_lister

CARGO_TOML = '''[package]
name = "quidex-recall-lister"
version = "0.1.0"
edition = "2018"

[dependencies]
syn = { version = "1", features = ["full", "extra-traits", "parsing"] }
proc-macro2 = { version = "1", features = ["span-locations"] }
'''

CARGO_CONFIG = '''[source.crates-io]
replace-with = "debian"

[source.debian]
directory = "/usr/share/cargo/registry"

[net]
offline = true
'''

LISTER = r'''
use std::io::{BufRead, Write};
use syn::{Fields, ForeignItem, ImplItem, Item, TraitItem};

struct Out<'a> { w: std::io::BufWriter<std::io::StdoutLock<'a>>, file: String }

impl<'a> Out<'a> {
    fn emit(&mut self, kind: &str, id: &syn::Ident) {
        let name = id.to_string();
        let name = name.strip_prefix("r#").unwrap_or(&name);
        if name == "_" { return; }
        let line = id.span().start().line;
        writeln!(self.w, "{}\t{}\t{}\t{}", kind, name, self.file, line).unwrap();
    }
    fn fields(&mut self, fields: &Fields) {
        if let Fields::Named(named) = fields {
            for f in &named.named {
                if let Some(id) = &f.ident { self.emit("field", id); }
            }
        }
    }
    fn items(&mut self, items: &[Item]) {
        for item in items {
            match item {
                Item::Const(c) => self.emit("constant", &c.ident),
                Item::Enum(e) => {
                    self.emit("enum", &e.ident);
                    for v in &e.variants { self.emit("variant", &v.ident); self.fields(&v.fields); }
                }
                Item::Fn(f) => self.emit("function", &f.sig.ident),
                Item::ForeignMod(m) => for fi in &m.items {
                    match fi {
                        ForeignItem::Fn(f) => self.emit("function", &f.sig.ident),
                        ForeignItem::Static(s) => self.emit("static", &s.ident),
                        ForeignItem::Type(t) => self.emit("type", &t.ident),
                        _ => {}
                    }
                },
                Item::Impl(i) => for ii in &i.items {
                    match ii {
                        ImplItem::Const(c) => self.emit("constant", &c.ident),
                        ImplItem::Method(m) => self.emit("method", &m.sig.ident),
                        ImplItem::Type(t) => self.emit("type", &t.ident),
                        _ => {}
                    }
                },
                Item::Macro(m) => if let Some(id) = &m.ident {
                    if m.mac.path.is_ident("macro_rules") { self.emit("macro", id); }
                },
                Item::Mod(m) => {
                    self.emit("module", &m.ident);
                    if let Some((_, inner)) = &m.content { self.items(inner); }
                }
                Item::Static(s) => self.emit("static", &s.ident),
                Item::Struct(s) => { self.emit("struct", &s.ident); self.fields(&s.fields); }
                Item::Trait(t) => {
                    self.emit("trait", &t.ident);
                    for ti in &t.items {
                        match ti {
                            TraitItem::Const(c) => self.emit("constant", &c.ident),
                            TraitItem::Method(m) => self.emit("method", &m.sig.ident),
                            TraitItem::Type(t) => self.emit("type", &t.ident),
                            _ => {}
                        }
                    }
                }
                Item::TraitAlias(t) => self.emit("trait", &t.ident),
                Item::Type(t) => self.emit("type", &t.ident),
                Item::Union(u) => { self.emit("union", &u.ident); self.fields(&Fields::Named(u.fields.clone())); }
                _ => {}
            }
        }
    }
}

fn main() {
    let stdout = std::io::stdout();
    let mut out = Out { w: std::io::BufWriter::new(stdout.lock()), file: String::new() };
    let stdin = std::io::stdin();
    for name in stdin.lock().lines() {
        let name = name.unwrap();
        out.file = name.clone();
        let parsed = std::fs::read_to_string(&name).ok().and_then(|text| syn::parse_file(&text).ok());
        match parsed {
            Some(file) => out.items(&file.items),
            None => writeln!(out.w, "reject\t-\t{}\t0", name).unwrap(),
        }
    }
}
'''

KIND_NAMES = {"n": "module", "f": "function", "m": "method", "s": "struct", "w": "field",
              "g": "enum", "e": "variant", "u": "union", "i": "trait", "t": "type",
              "c": "constant", "v": "static", "d": "macro"}


def build_lister(work):
    os.makedirs(os.path.join(work, "src"), exist_ok=True)
    os.makedirs(os.path.join(work, ".cargo"), exist_ok=True)
    for path, text in (("Cargo.toml", CARGO_TOML), (".cargo/config.toml", CARGO_CONFIG),
                       ("src/main.rs", LISTER)):
        with open(os.path.join(work, path), "w") as f:
            f.write(text)
    subprocess.run(["cargo", "build", "--release", "--offline", "-q"], check=True, cwd=work,
                   env=dict(os.environ, CARGO_HOME=os.path.join(work, "cargo-home")))
    return os.path.join(work, "target", "release", "quidex-recall-lister")


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--binary", default=os.path.join(recall_lister.ROOT, "build", "quidex"))
    ap.add_argument("--work", default="/tmp/quidex-recall-rust")
    ap.add_argument("--show", type=int, default=10)
    ap.add_argument("dirs", nargs="*", default=["/usr/share/cargo/registry"])
    opts = ap.parse_args()
    files = recall_lister.source_files(opts.dirs, ".rs")
    if not files:
        sys.exit("recall_rust: no Rust sources; apt-get install cargo librust-syn-dev")
    lister = build_lister(opts.work)
    recall_lister.compare(opts.binary, lister, files, KIND_NAMES, "syn", opts.show)


if __name__ == "__main__":
    main()
