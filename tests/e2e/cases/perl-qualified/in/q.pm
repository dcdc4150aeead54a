sub top {}
package Foo::Bar;
sub baz {
}
use constant PI => 3;
format REPORT =
.
LOOP: 1;
sub Other::method {}
sub ::rooted {}
packages_init();
sub still_foo {}
package Foo {
sub in_block {}
}
package Next 1.0;
sub nxt;
