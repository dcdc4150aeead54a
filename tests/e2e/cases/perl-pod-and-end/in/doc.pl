=head1 NAME

sub hidden {}

=cut
sub visible {}
=encoding utf8
sub after_encoding {}
=begin html

sub in_begin {}
=cutting
sub after_cutting {}
=head5 odd
sub after_head5 {}
# sub commented {}
=pod
=head2 inner
sub in_pod {}
=cut
__END__ 
sub after_spaced_end {}
__END__
sub after_end {}
