#!/bin/sh
# Collects trees of real code, one directory per source, for the sweep and
# the benchmarks: from Debian's packages where Debian carries code in the
# language, from bench/samples/ (hand-written) where it does not.
#
# Usage: bench/corpus.sh [DIRECTORY]     (default /tmp/quidex-corpus)
#
# Packages that are missing are installed with apt-get when the script runs
# as root; otherwise their trees are skipped with a note. Trees already
# collected are kept, so the script can be run again cheaply.
set -eu

here=$(cd "$(dirname "$0")" && pwd)
corpus=${1:-/tmp/quidex-corpus}
mkdir -p "$corpus"

# have PACKAGE: true when the package is installed, installing it if we can.
have() {
    if dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'; then
        return 0
    fi
    if [ "$(id -u)" = 0 ]; then
        DEBIAN_FRONTEND=noninteractive apt-get install -y -q "$1" >/dev/null && return 0
    fi
    echo "corpus: package $1 is not installed, skipping it" >&2
    return 1
}

# copy NAME SOURCE-DIRECTORY [find-arguments...]: copies the regular files
# below the source directory (all, or those the find arguments select) into
# $corpus/NAME, keeping their relative paths.
copy() {
    name=$1 src=$2
    shift 2
    if [ -d "$corpus/$name" ]; then return 0; fi
    if [ ! -d "$src" ]; then
        echo "corpus: $src does not exist, skipping $name" >&2
        return 0
    fi
    mkdir -p "$corpus/$name.part"
    (cd "$src" && find . -type f "$@" -print0 | cpio -0 -pdm --quiet "$corpus/$name.part")
    mv "$corpus/$name.part" "$corpus/$name"
    echo "corpus: $name from $src"
}

# The kernel: C, assembler, Make, shell, Awk, Perl and Python scripts.
if have linux-source-6.1 && [ ! -d "$corpus/linux" ]; then
    rm -rf "$corpus/linux.part" && mkdir -p "$corpus/linux.part"
    tar -xJf /usr/src/linux-source-6.1.tar.xz -C "$corpus/linux.part" --strip-components=1
    mv "$corpus/linux.part" "$corpus/linux"
    echo "corpus: linux from linux-source-6.1"
fi

# Java: the class library's sources, shipped as a zip.
if have openjdk-17-source && [ ! -d "$corpus/java" ]; then
    rm -rf "$corpus/java.part" && mkdir -p "$corpus/java.part"
    (cd "$corpus/java.part" && python3 -m zipfile -e /usr/lib/jvm/openjdk-17/lib/src.zip .)
    mv "$corpus/java.part" "$corpus/java"
    echo "corpus: java from openjdk-17-source"
fi

have python3.11 && copy python /usr/lib/python3.11 -name '*.py'
have perl-modules-5.36 && copy perl /usr/share/perl/5.36.0
have libruby3.1 && copy ruby /usr/lib/ruby/3.1.0 -name '*.rb'
have erlang-src && copy erlang /usr/lib/erlang/lib \( -name '*.erl' -o -name '*.hrl' \)
have fpc-source-3.2.2 && copy pascal /usr/share/fpcsrc/3.2.2 \( -name '*.pas' -o -name '*.pp' -o -name '*.inc' -o -name '*.p' \)
have libgphobos-12-dev && copy d /usr/lib/gcc/x86_64-linux-gnu/12/include/d -name '*.d'
have guile-3.0-libs && copy scheme /usr/share/guile/3.0 -name '*.scm'
have sbcl-source && copy lisp /usr/share/sbcl-source -name '*.lisp'
have tcl8.6 && copy tcl /usr/share/tcltk -name '*.tcl'
have tcllib && copy tcllib /usr/share/tcltk/tcllib1.21 -name '*.tcl'
have vim-runtime && copy vim /usr/share/vim/vim90 -name '*.vim'
have neovim-runtime && copy lua /usr/share/nvim/runtime/lua -name '*.lua'
have postgresql-15 && copy sql /usr/share/postgresql/15/extension -name '*.sql'
have verilator && copy verilog /usr/share/verilator/examples
have yosys && copy verilog-yosys /usr/share/yosys -name '*.v'
have iverilog && copy verilog-icarus /usr/share/doc/iverilog/examples -name '*.v'
have nodejs && copy javascript /usr/lib/node_modules/npm -name '*.js'
have googletest && copy cplusplus /usr/src/googletest \( -name '*.cc' -o -name '*.h' \)
have gfortran-12 && copy fortran /usr/lib/gcc/x86_64-linux-gnu/12/finclude -name '*.f90'
have cmake-data && copy fortran-cmake /usr/share/cmake-3.25/Modules \( -name '*.f' -o -name '*.f90' \)
have mawk && copy awk /usr/share/doc/mawk/examples -name '*.awk'

# Languages Debian carries no real code for: hand-written samples.
copy samples "$here/samples"

du -sh "$corpus"
