print <<EOF;
Usage: prog [options]
EOF
OUTER: for (;;) { last OUTER }
print <<"QUOTED", <<'SINGLE';
Warning: first
QUOTED
Error: second
SINGLE
AFTER_TWO: 1;
my $text = <<~INDENTED;
    Note: indented
    INDENTED
AFTER_INDENTED: 1;
my $y = 1 << 2;
AFTER_SHIFT: 1;
# print <<NOWHERE;
  print "<<MISSING";
AFTER_MISSING: 1;
eval <<'CODE';
sub from_eval { 1 }
CODE
print <<\BACKSLASH;
Tip: backslash
BACKSLASH
sub a_sub { return <<END; }
Hint: in sub
END
LAST: 1;
