sub first { }
sub last_one { return 1 } # costs $