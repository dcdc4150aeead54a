#!/usr/bin/env python3
"""Recall of quidex's JavaScript and TypeScript tags against real parsers.

Usage: bench/recall_js.py [--binary build/quidex] [--ts] [--show N] DIRECTORY ...

Collects the .js/.mjs/.cjs files (with --ts: .ts/.tsx/.mts/.cts, .d.ts
included) below the directories, lets a reference parser list the
definitions in them -- acorn (ecmaVersion latest) for JavaScript, the
TypeScript compiler's ts.createSourceFile for TypeScript -- and runs quidex
over the same files. For each construct it prints found / expected, a
definition counting as found when quidex has a tag at its line whose last
dotted component is its name. A tag is bogus when no name defined at its
line (by the reference parser's view: declarations, keys, assignment
targets) equals its last component.

The reference parsers are installed with npm into /tmp/quidex-recall-js
(never into the repository); quidex does not depend on them.
"""
import argparse
import collections
import json
import os
import subprocess
import sys
import tempfile

REF_DIR = "/tmp/quidex-recall-js"

# Lists the definitions of each file given on stdin (one name a line) as
# JSON lines {file, defs: [[construct, name, line]], names: [[name, line]]}.
REFERENCE_JS = r"""
const fs = require('fs');
const path = require('path');
const mode = process.argv[2];
const files = fs.readFileSync(0, 'utf8').split('\n').filter(Boolean);
let acorn, ts;
if (mode === 'js') acorn = require('acorn'); else ts = require('typescript');

function jsFile(text) {
  const opts = {ecmaVersion: 'latest', locations: true, allowHashBang: true,
                allowReturnOutsideFunction: true, allowAwaitOutsideFunction: true,
                allowImportExportEverywhere: true};
  let ast;
  try { ast = acorn.parse(text, Object.assign({sourceType: 'module'}, opts)); }
  catch (e) { ast = acorn.parse(text, Object.assign({sourceType: 'script'}, opts)); }
  const defs = [], names = [];
  const isFn = n => n && (n.type === 'FunctionExpression' || n.type === 'ArrowFunctionExpression');
  const isClass = n => n && n.type === 'ClassExpression';
  const keyName = k => k && (k.type === 'Identifier' ? k.name : k.type === 'PrivateIdentifier' ? k.name :
                             (k.type === 'Literal' && typeof k.value === 'string') ? k.value : null);
  const patternNames = (p, out) => {
    if (!p) return;
    if (p.type === 'Identifier') out.push(p);
    else if (p.type === 'ObjectPattern') p.properties.forEach(q => patternNames(q.type === 'RestElement' ? q.argument : q.value, out));
    else if (p.type === 'ArrayPattern') p.elements.forEach(q => patternNames(q, out));
    else if (p.type === 'RestElement') patternNames(p.argument, out);
    else if (p.type === 'AssignmentPattern') patternNames(p.left, out);
  };
  const name = (n, l) => names.push([n, l]);
  function walk(node, parent, depth) {
    if (!node || typeof node.type !== 'string') return;
    const line = node.loc.start.line;
    switch (node.type) {
      case 'FunctionDeclaration':
        if (node.id) { defs.push(['function declarations', node.id.name, node.id.loc.start.line]); name(node.id.name, node.id.loc.start.line); }
        break;
      case 'FunctionExpression':
        if (node.id) name(node.id.name, node.id.loc.start.line);
        break;
      case 'ClassDeclaration':
        if (node.id) { defs.push(['class declarations', node.id.name, node.id.loc.start.line]); name(node.id.name, node.id.loc.start.line); }
        break;
      case 'ClassExpression':
        if (node.id) { defs.push(['named class expressions', node.id.name, node.id.loc.start.line]); name(node.id.name, node.id.loc.start.line); }
        break;
      case 'MethodDefinition': {
        const k = node.computed ? null : keyName(node.key);
        if (k !== null) {
          defs.push([node.kind === 'constructor' ? 'constructors' : 'class methods', k, node.key.loc.start.line]);
          name(k, node.key.loc.start.line);
        }
        break;
      }
      case 'PropertyDefinition': {
        const k = node.computed ? null : keyName(node.key);
        if (k !== null) {
          if (isFn(node.value)) defs.push(['function-valued class fields', k, node.key.loc.start.line]);
          name(k, node.key.loc.start.line);
        }
        break;
      }
      case 'VariableDeclarator': {
        const ids = []; patternNames(node.id, ids);
        ids.forEach(i => name(i.name, i.loc.start.line));
        if (node.id.type === 'Identifier') {
          if (isFn(node.init) || isClass(node.init))
            defs.push(['functions and classes bound to variables', node.id.name, node.id.loc.start.line]);
          else if (depth === 0)
            defs.push(['module-level variables', node.id.name, node.id.loc.start.line]);
        }
        break;
      }
      case 'AssignmentExpression':
        if (node.operator === '=' && node.left.type === 'MemberExpression' && !node.left.computed) {
          const p = node.left.property;
          name(p.name, p.loc.start.line);
          if (isFn(node.right) || isClass(node.right))
            defs.push(['function-valued member assignments', p.name, p.loc.start.line]);
        } else if (node.left.type === 'Identifier') {
          name(node.left.name, node.left.loc.start.line);
        }
        break;
      case 'Property': {
        const k = node.computed ? null : keyName(node.key);
        if (k !== null) {
          name(k, node.key.loc.start.line);
          if (parent && parent.type === 'ObjectExpression' && (node.method || isFn(node.value)))
            defs.push(['object-literal methods', k, node.key.loc.start.line]);
        }
        break;
      }
    }
    const fnDepth = depth + (/Function|Block|Class|Static|Switch|For|While|If|Try|Catch/.test(node.type) && node.type !== 'Program' ? 1 : 0);
    for (const key of Object.keys(node)) {
      if (key === 'loc' || key === 'type') continue;
      const v = node[key];
      if (Array.isArray(v)) v.forEach(c => c && typeof c.type === 'string' && walk(c, node, fnDepth));
      else if (v && typeof v.type === 'string') walk(v, node, fnDepth);
    }
  }
  walk(ast, null, 0);
  return {defs, names};
}

function tsFile(file, text) {
  const sf = ts.createSourceFile(file, text, ts.ScriptTarget.Latest, true);
  const defs = [], names = [];
  const lineOf = n => sf.getLineAndCharacterOfPosition(n.getStart(sf)).line + 1;
  const nm = n => n && (ts.isIdentifier(n) || ts.isStringLiteral(n) || ts.isPrivateIdentifier(n) ||
                         ts.isNumericLiteral(n)) ? n.text : null;
  const isFn = n => n && (ts.isFunctionExpression(n) || ts.isArrowFunction(n) || ts.isClassExpression(n));
  const def = (construct, n) => { const s = nm(n); if (s !== null) { defs.push([construct, s, lineOf(n)]); names.push([s, lineOf(n)]); } };
  const bind = n => {
    if (!n) return;
    if (ts.isIdentifier(n)) names.push([n.text, lineOf(n)]);
    else if (ts.isObjectBindingPattern(n) || ts.isArrayBindingPattern(n)) n.elements.forEach(e => e.name && bind(e.name));
  };
  function walk(node, depth) {
    const k = node.kind;
    if (ts.isFunctionDeclaration(node) && node.name) def('function declarations', node.name);
    else if (ts.isClassDeclaration(node) && node.name) def('class declarations', node.name);
    else if (ts.isClassExpression(node) && node.name) def('named class expressions', node.name);
    else if ((ts.isMethodDeclaration(node) || ts.isGetAccessorDeclaration(node) || ts.isSetAccessorDeclaration(node)) && node.name) {
      if (ts.isClassLike(node.parent)) def('class methods', node.name);
      else if (ts.isObjectLiteralExpression(node.parent)) def('object-literal methods', node.name);
      else names.push([nm(node.name), lineOf(node.name)]);
    } else if (ts.isConstructorDeclaration(node)) {
      const kw = node.getChildren(sf).find(c => c.kind === ts.SyntaxKind.ConstructorKeyword);
      if (kw) { defs.push(['constructors', 'constructor', lineOf(kw)]); names.push(['constructor', lineOf(kw)]); }
    } else if (ts.isPropertyDeclaration(node) && node.name) {
      if (isFn(node.initializer)) def('function-valued class fields', node.name);
      else def('class properties', node.name);
    } else if (ts.isInterfaceDeclaration(node)) def('interfaces', node.name);
    else if (ts.isTypeAliasDeclaration(node)) def('type aliases', node.name);
    else if (ts.isEnumDeclaration(node)) def('enums', node.name);
    else if (ts.isEnumMember(node)) def('enum members', node.name);
    else if (ts.isModuleDeclaration(node)) def('namespaces', node.name);
    else if ((ts.isPropertySignature(node) || ts.isMethodSignature(node)) && node.name) {
      if (ts.isInterfaceDeclaration(node.parent)) def('interface members', node.name);
      else names.push([nm(node.name), lineOf(node.name)]);
    } else if (ts.isVariableDeclaration(node)) {
      bind(node.name);
      if (ts.isIdentifier(node.name)) {
        if (isFn(node.initializer)) defs.push(['functions and classes bound to variables', node.name.text, lineOf(node.name)]);
        else if (depth === 0) defs.push(['module-level variables', node.name.text, lineOf(node.name)]);
      }
    } else if (ts.isBinaryExpression(node) && node.operatorToken.kind === ts.SyntaxKind.EqualsToken) {
      if (ts.isPropertyAccessExpression(node.left)) {
        names.push([node.left.name.text, lineOf(node.left.name)]);
        if (isFn(node.right)) defs.push(['function-valued member assignments', node.left.name.text, lineOf(node.left.name)]);
      } else if (ts.isIdentifier(node.left)) names.push([node.left.text, lineOf(node.left)]);
    } else if ((ts.isPropertyAssignment(node) || ts.isShorthandPropertyAssignment(node)) && node.name) {
      const s = nm(node.name);
      if (s !== null) {
        names.push([s, lineOf(node.name)]);
        if (ts.isPropertyAssignment(node) && isFn(node.initializer)) defs.push(['object-literal methods', s, lineOf(node.name)]);
      }
    } else if (ts.isFunctionExpression(node) && node.name) names.push([node.name.text, lineOf(node.name)]);
    const inner = ts.isModuleBlock(node) || ts.isSourceFile(node) ? 0 :
      (ts.isBlock(node) || ts.isFunctionLike(node) || ts.isClassLike(node) || ts.isCaseBlock(node)) ? depth + 1 : depth;
    ts.forEachChild(node, c => walk(c, inner));
  }
  walk(sf, 0);
  return {defs, names};
}

for (const file of files) {
  let text;
  try { text = fs.readFileSync(file, 'utf8'); } catch (e) { continue; }
  try {
    const r = mode === 'js' ? jsFile(text) : tsFile(file, text);
    process.stdout.write(JSON.stringify({file, defs: r.defs, names: r.names}) + '\n');
  } catch (e) {
    process.stdout.write(JSON.stringify({file, error: String(e.message || e)}) + '\n');
  }
}
"""

# The constructs held to the recall target, per language.
TARGETS_JS = ["function declarations", "class declarations", "class methods", "constructors",
              "functions and classes bound to variables", "function-valued member assignments"]
TARGETS_TS = TARGETS_JS + ["interfaces", "type aliases", "enums", "namespaces"]


def ensure_reference():
    """Installs acorn and typescript under REF_DIR unless they are there."""
    mods = os.path.join(REF_DIR, "node_modules")
    try:
        with open(os.path.join(mods, "typescript", "package.json")) as f:
            ts_major = json.load(f)["version"].split(".")[0]
    except (OSError, ValueError, KeyError):
        ts_major = ""
    if os.path.isdir(os.path.join(mods, "acorn")) and ts_major == "5":
        return
    os.makedirs(REF_DIR, exist_ok=True)
    subprocess.run(["npm", "install", "--prefix", REF_DIR, "--no-audit", "--no-fund", "acorn", "typescript@5"],
                   check=True, stdout=subprocess.DEVNULL)


def collect(dirs, exts):
    files = []
    for top in dirs:
        for root, subdirs, names in os.walk(top):
            subdirs.sort()
            for n in sorted(names):
                if os.path.splitext(n)[1] in exts:
                    p = os.path.join(root, n)
                    if os.path.isfile(p) and not os.path.islink(p):
                        files.append(p)
    return files


def reference(files, mode):
    script = os.path.join(REF_DIR, "defs.js")
    with open(script, "w") as f:
        f.write(REFERENCE_JS)
    out = subprocess.run(["node", "--stack-size=8000", script, mode], input="\n".join(files), text=True,
                         capture_output=True, cwd=REF_DIR, env=dict(os.environ, NODE_PATH=os.path.join(REF_DIR, "node_modules")))
    if out.returncode != 0:
        sys.exit("recall_js: reference parser failed: " + out.stderr[-2000:])
    return [json.loads(line) for line in out.stdout.splitlines()]


def quidex_tags(binary, files, extra):
    """{file: [(name, kind, line)]} from quidex's cross-reference listing."""
    with tempfile.NamedTemporaryFile("w", suffix=".list", delete=False) as lf:
        lf.write("\n".join(files) + "\n")
        list_file = lf.name
    out = subprocess.run([binary, "-x", "-L", list_file] + extra, capture_output=True, text=True, errors="replace")
    os.unlink(list_file)
    tags = collections.defaultdict(list)
    known = set(files)
    for line in out.stdout.splitlines():
        parts = line.split(None, 4)
        if len(parts) < 4 or not parts[2].isdigit():
            continue
        name, kind, lineno, path = parts[0], parts[1], int(parts[2]), parts[3]
        if path in known:
            tags[path].append((name, kind, lineno))
    return tags


def last_component(name):
    # The last dotted component; a private name's '#' is not part of it.
    return name.rsplit(".", 1)[-1].lstrip("#")


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--binary", default="build/quidex")
    ap.add_argument("--ts", action="store_true", help="TypeScript instead of JavaScript")
    ap.add_argument("--show", type=int, default=0, help="print up to N misses and bogus tags per construct")
    ap.add_argument("dirs", nargs="+")
    args = ap.parse_args()
    ensure_reference()
    exts = {".ts", ".tsx", ".mts", ".cts"} if args.ts else {".js", ".mjs", ".cjs"}
    files = collect(args.dirs, exts)
    ref = reference(files, "ts" if args.ts else "js")
    failed = [r["file"] for r in ref if "error" in r]
    parsed = {r["file"]: r for r in ref if "error" not in r}
    tags = quidex_tags(os.path.abspath(args.binary), sorted(parsed), [])
    found = collections.Counter()
    expected = collections.Counter()
    misses = collections.defaultdict(list)
    bogus, total_tags, bogus_list = 0, 0, []
    for path, r in parsed.items():
        at = collections.defaultdict(set)
        for name, kind, lineno in tags.get(path, []):
            at[lineno].add(last_component(name))
        for construct, name, lineno in r["defs"]:
            expected[construct] += 1
            if name.lstrip("#") in at.get(lineno, ()):
                found[construct] += 1
            else:
                misses[construct].append("%s:%d %s" % (path, lineno, name))
        defined = collections.defaultdict(set)
        for name, lineno in r["names"]:
            if name is not None:
                defined[lineno].add(name.lstrip("#"))
        for name, kind, lineno in tags.get(path, []):
            total_tags += 1
            if last_component(name) not in defined.get(lineno, ()):
                bogus += 1
                bogus_list.append("%s:%d %s (%s)" % (path, lineno, name, kind))
    targets = TARGETS_TS if args.ts else TARGETS_JS
    print("files: %d parsed by the reference, %d it could not parse" % (len(parsed), len(failed)))
    t_found = t_expected = 0
    for construct in sorted(expected, key=lambda c: (c not in targets, c)):
        f, e = found[construct], expected[construct]
        mark = "*" if construct in targets else " "
        print("%s %-42s %7d / %7d  %6.2f %%" % (mark, construct, f, e, 100.0 * f / e if e else 100.0))
        if construct in targets:
            t_found += f
            t_expected += e
        for m in misses[construct][:args.show]:
            print("      missed " + m)
    print("* all target constructs %24d / %7d  %6.2f %%" % (t_found, t_expected, 100.0 * t_found / max(t_expected, 1)))
    print("bogus tags: %d of %d (%.2f %%)" % (bogus, total_tags, 100.0 * bogus / max(total_tags, 1)))
    for b in bogus_list[:args.show]:
        print("      bogus " + b)


if __name__ == "__main__":
    main()
