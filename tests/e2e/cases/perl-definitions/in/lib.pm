#!/usr/bin/perl
package Foo::Bar;
use strict;
use constant PI => 3;
use constant {
    A => 1,
};
use constant
    E => 2.718;

sub baz {
    return PI;
}

sub qux : lvalue {
}
sub attrs :lvalue :method {
}
sub proto($;$) {
}
sub forward;
sub forward2($;$);
sub
  split_name
{
}
sub # a comment
  after_comment {
}
my $anon = sub {
};
format STDOUT_TOP =
.
format =
.
my %h = (
    format => 1,
);
my @w = qw(
    format
    date
);
LOOP: while (1) {
  NEXT : 1;
  Foo::bar();
  last LOOP;
}
subst: 1;
s:foo:bar:g;
tr:a-z:A-Z:;
users: 2;
formatter: 3;
packages_init();
subx {
formatx
use constantly;
sub Other::method {
}
package Plain
sub in_plain {}
sub tail
