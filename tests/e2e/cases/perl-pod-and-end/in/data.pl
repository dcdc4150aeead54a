sub before_data {}
__DATA__
sub after_data {}
