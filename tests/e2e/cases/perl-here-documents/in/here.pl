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
print <<POD_TEXT;
=head1 NOT POD
POD_TEXT
AFTER_POD_TEXT: 1;
print <<DATA_TEXT;
__END__
DATA_TEXT
AFTER_END_TEXT: 1;
LAST: 1;
