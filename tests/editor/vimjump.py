"""Has Vim jump with :tag to tags, one at a time, and says where it landed.

Each tag line is written alone into a tag file of its own (in a temporary
directory next to nothing else), so that :tag has exactly one candidate and
the jump depends only on that line's file name and address. Vim runs once
for a whole batch, headless (`vim -u NONE -es`) in the C locale, so bytes
are compared as bytes.
"""
import os
import re
import shutil
import subprocess
import tempfile

# Names :tag takes literally; any other name is reached through the pattern
# form of :tag, which with a one-line tag file has only this tag to find.
PLAIN_NAME = re.compile(r'[^\s|"\\/][^\s|"\\]*\Z')

SCRIPT = r'''
set nocompatible
set fileformats=unix,dos
set nomore
set hidden
set shortmess+=A
set noswapfile
let s:out = []
for s:item in readfile(s:list)
  let [s:tagfile, s:name] = split(s:item, "\t", 1)
  let &tags = s:tagfile
  let s:said = ''
  try
    redir => s:said
    execute 'silent tag ' . s:name
    redir END
    if s:said =~ 'E435'
      " The pattern matched nowhere and Vim guessed a line from the name.
      call add(s:out, "ERROR\tE435: the pattern matched no line; Vim guessed one")
    else
      call add(s:out, expand('%:p') . "\t" . line('.'))
    endif
  catch
    redir END
    call add(s:out, "ERROR\t" . v:exception)
  endtry
  silent! %bwipeout!
endfor
call writefile(s:out, s:result)
qall!
'''


def vim_available():
    return shutil.which("vim") is not None


def jump(tag_lines, base_dir, batch=2000):
    """For each raw tag line (bytes, without its line feed), the pair
    (absolute file name, line number) where :tag landed, or ("ERROR", text).
    File names in the tag lines are relative to base_dir; in the one-line
    tag files they are made absolute."""
    results = []
    work = tempfile.mkdtemp(prefix="quidex-vim-")
    try:
        for start in range(0, len(tag_lines), batch):
            chunk = tag_lines[start:start + batch]
            items = []
            for i, line in enumerate(chunk):
                tagfile = os.path.join(work, "t%d" % i)
                # Relative names would be taken relative to this tag file.
                name_field, file_field, rest = line.split(b"\t", 2)
                full = os.path.join(base_dir.encode(), file_field)
                with open(tagfile, "wb") as f:
                    f.write(b"\t".join((name_field, full, rest)) + b"\n")
                name = line.split(b"\t", 1)[0].decode("latin-1")
                if not PLAIN_NAME.match(name):
                    name = "/^"
                items.append((tagfile + "\t" + name).encode("latin-1"))
            listing = os.path.join(work, "list")
            result = os.path.join(work, "result")
            with open(listing, "wb") as f:
                f.write(b"\n".join(items) + b"\n")
            script = os.path.join(work, "script.vim")
            with open(script, "w") as f:
                f.write("let s:list = '%s'\nlet s:result = '%s'\n" % (listing, result))
                f.write(SCRIPT)
            env = dict(os.environ, LC_ALL="C", LANG="C", HOME=work)
            subprocess.run(["vim", "-u", "NONE", "-i", "NONE", "-N", "-es", "-S", script],
                           cwd=base_dir, env=env, stdin=subprocess.DEVNULL,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=600)
            with open(result, "rb") as f:
                lines = f.read().decode("latin-1").split("\n")
            for line in lines[:len(chunk)]:
                where, _, what = line.partition("\t")
                results.append(("ERROR", what) if where == "ERROR" else (where, int(what)))
            if os.path.exists(result):
                os.unlink(result)
    finally:
        shutil.rmtree(work, ignore_errors=True)
    return results
