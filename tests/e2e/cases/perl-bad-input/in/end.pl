sub last_word {}
sub