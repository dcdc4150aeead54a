#!/usr/bin/env python3
"""Recall of quidex's Perl tags against PPI, a static Perl parser.

Usage: bench/recall_perl.py [--binary build/quidex] [TREE ...]   (default
the Perl library, /usr/share/perl/5.36 and /usr/lib/x86_64-linux-gnu/perl/5.36).
Installs Debian's libppi-perl where missing; PPI only reads the files.
Constructs: subroutines (definitions, not forward declarations or BEGIN
and END blocks), packages, constants of `use constant` (single and list
forms) and labels.
"""
import argparse
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import recall_common  # noqa: E402

# Reads the list of files named by $ARGV[0] and prints
# "file TAB line TAB construct TAB name" for each definition.
REFERENCE = r'''
use strict;
use warnings;
use PPI;
open(my $list, "<", $ARGV[0]) or die;
binmode STDOUT;
while (my $path = <$list>) {
    chomp $path;
    next unless length $path;
    my $doc = PPI::Document->new($path, readonly => 1) or next;
    $doc->index_locations;
    print "file\t$path\n";
    my $out = sub { print join("\t", $path, @_), "\n" };
    for my $sub (@{ $doc->find('PPI::Statement::Sub') || [] }) {
        next if $sub->forward || $sub->isa('PPI::Statement::Scheduled');
        my $word = $sub->schild(1) or next;
        next unless $word->isa('PPI::Token::Word');
        (my $name = $word->content) =~ s/.*(::|')//;
        $out->($word->line_number, "subroutine", $name);
    }
    for my $pkg (@{ $doc->find('PPI::Statement::Package') || [] }) {
        my $ns = $pkg->namespace or next;
        my $word = $pkg->schild(1) or next;
        $out->($word->line_number, "package", $ns);
    }
    # PPI takes the "shift :" of "@_ ? shift : 0" for a label too: a label
    # counts only where it begins its line.
    my @lines = split /\n/, ${ \ $doc->serialize };
    for my $label (@{ $doc->find('PPI::Token::Label') || [] }) {
        (my $name = $label->content) =~ s/\s*:$//;
        my $text = $lines[$label->line_number - 1] // '';
        next unless $text =~ /^\s*\Q$name\E\s*:(?!:)/;
        $out->($label->line_number, "label", $name);
    }
    for my $inc (@{ $doc->find('PPI::Statement::Include') || [] }) {
        next unless $inc->type eq 'use' && ($inc->module || '') eq 'constant';
        my @args = $inc->schildren;
        shift @args for 1 .. 2;  # "use" "constant"
        my $first = $args[0] or next;
        if ($first->isa('PPI::Structure::Constructor') || $first->isa('PPI::Structure::Block')) {
            for my $expr ($first->schildren) {
                my @t = $expr->schildren;
                for my $i (0 .. $#t - 1) {
                    next unless $t[$i + 1]->isa('PPI::Token::Operator') && $t[$i + 1]->content eq '=>';
                    next if $i > 0 && !($t[$i - 1]->isa('PPI::Token::Operator') && $t[$i - 1]->content eq ',');
                    my $key = $t[$i];
                    my $name = $key->isa('PPI::Token::Quote') ? $key->string : $key->content;
                    $out->($key->line_number, "constant", $name) if $name =~ /^\w+$/;
                }
            }
        } elsif ($first->isa('PPI::Token::Word') || $first->isa('PPI::Token::Quote')) {
            my $name = $first->isa('PPI::Token::Quote') ? $first->string : $first->content;
            $out->($first->line_number, "constant", $name) if $name =~ /^\w+$/;
        }
    }
}
'''


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--binary", default="build/quidex")
    ap.add_argument("trees", nargs="*",
                    default=["/usr/share/perl/5.36", "/usr/lib/x86_64-linux-gnu/perl/5.36"])
    args = ap.parse_args()
    recall_common.apt_install(["libppi-perl"], lambda: subprocess.run(
        ["perl", "-MPPI", "-e", "1"], stderr=subprocess.DEVNULL).returncode == 0)
    files = []
    for tree in args.trees:
        files += recall_common.collect(tree, [".pm", ".pl"])
    with tempfile.TemporaryDirectory() as tmp:
        script = os.path.join(tmp, "reference.pl")
        listing = os.path.join(tmp, "files")
        with open(script, "w") as f:
            f.write(REFERENCE)
        with open(listing, "w") as f:
            f.write("\n".join(files) + "\n")
        out = subprocess.run(["perl", script, listing], capture_output=True, check=True)
    expected, parsed = [], []
    for line in out.stdout.decode("utf-8", "surrogateescape").splitlines():
        row = line.split("\t")
        if row[0] == "file":
            parsed.append(row[1])
            continue
        path, l, construct, name = row
        expected.append((path, int(l), name, construct))
    tags = recall_common.quidex_tags(args.binary, parsed, "Perl")
    recall_common.report("Perl %s (%d files)" % (" ".join(args.trees), len(parsed)), expected, tags,
                         {k: k for k in ("subroutine", "package", "constant", "label")})


if __name__ == "__main__":
    main()
