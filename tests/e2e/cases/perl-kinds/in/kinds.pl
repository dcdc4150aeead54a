package K;
use constant C1 => 1;
sub defined_sub {}
sub declared;
sub declared_proto($);
LABEL: 1;
format F =
.
