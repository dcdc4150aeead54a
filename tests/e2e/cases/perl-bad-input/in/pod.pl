sub before {}
=pod
sub hidden {}
