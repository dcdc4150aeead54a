#!/usr/bin/env python3
"""Recall of quidex's Ruby tags against Ruby's own parser (Ripper).

Usage: bench/recall_ruby.py [--binary build/quidex] [TREE]   (default
/usr/lib/ruby, the standard library). Installs Debian's ruby where missing.
Besides found/expected and bogus tags it prints how many found tags carry
the scope Ripper's nesting gives them (enclosing modules, classes and
methods joined by '.').
"""
import argparse
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import recall_common  # noqa: E402

# Reads the list of files named by ARGV[0] and prints
# "file TAB line TAB construct TAB name TAB scope" for each definition.
REFERENCE = r'''
require "ripper"
def const_name(node)
  node = node.last while node.is_a?(Array) && node[0] != :@const && node.last.is_a?(Array)
  node.is_a?(Array) && node[0] == :@const ? node : nil
end
def qualifier(node)
  return [] unless node.is_a?(Array) && node[0] == :const_path_ref
  inner = node[1]
  inner = inner[1] if inner.is_a?(Array) && inner[0] == :var_ref
  (inner.is_a?(Array) && inner[0] == :const_path_ref ? qualifier(inner) : []) +
    [const_name(inner)&.at(1)].compact
end
def walk(path, node, scope, out)
  return unless node.is_a?(Array)
  case node[0]
  when :class, :module
    c = const_name(node[1])
    if c
      out << [path, c[2][0], node[0] == :class ? "class" : "module", c[1], (scope + qualifier(node[1])).join(".")]
      inner = scope + qualifier(node[1]) + [c[1]]
      node[2..].each { |n| walk(path, n, inner, out) }
      return
    end
  when :def
    name = node[1]
    out << [path, name[2][0], "method", name[1], scope.join(".")]
    node[2..].each { |n| walk(path, n, scope + [name[1]], out) }
    return
  when :defs
    name = node[3]
    out << [path, name[2][0], "singleton method", name[1], scope.join(".")]
    node[4..].each { |n| walk(path, n, scope + [name[1]], out) }
    return
  end
  node.each { |n| walk(path, n, scope, out) }
end
File.read(ARGV[0]).split("\n").each do |path|
  begin
    tree = Ripper.sexp(File.read(path, mode: "rb").force_encoding("UTF-8"))
  rescue StandardError
    tree = nil
  end
  next if tree.nil?
  out = []
  walk(path, tree, [], out)
  puts "file\t#{path}"
  out.each { |row| puts row.join("\t") }
end
'''


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--binary", default="build/quidex")
    ap.add_argument("tree", nargs="?", default="/usr/lib/ruby")
    args = ap.parse_args()
    recall_common.apt_install(["ruby"], recall_common.have("ruby"))
    files = recall_common.collect(args.tree, [".rb"])
    with tempfile.TemporaryDirectory() as tmp:
        script = os.path.join(tmp, "reference.rb")
        listing = os.path.join(tmp, "files")
        with open(script, "w") as f:
            f.write(REFERENCE)
        with open(listing, "w") as f:
            f.write("\n".join(files) + "\n")
        out = subprocess.run(["ruby", script, listing], capture_output=True, check=True)
    expected, scopes, parsed = [], {}, []
    for line in out.stdout.decode("utf-8", "surrogateescape").splitlines():
        row = line.split("\t")
        if row[0] == "file":
            parsed.append(row[1])
            continue
        path, l, construct, name, scope = row
        expected.append((path, int(l), name, construct))
        scopes[(path, int(l), name)] = scope
    tags = recall_common.quidex_tags(args.binary, parsed, "Ruby")
    recall_common.report("Ruby %s (%d files)" % (args.tree, len(parsed)), expected, tags,
                         {k: k for k in ("class", "module", "method", "singleton method")})
    recall_common.report_scopes(scopes, tags)


if __name__ == "__main__":
    main()
