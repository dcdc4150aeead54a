package Calc;
use strict;

sub add { return $_[0] + $_[1]; }

sub ratio {
    my ($a, $b) = @_;
    return $b ? $a / $b : undef;
}

1;
