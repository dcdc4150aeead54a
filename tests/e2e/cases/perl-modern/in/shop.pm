package Shop;
use constant {
    MAX_ITEMS => 10,
    'CURRENCY' => 'EUR',
};
my @words = qw(
package NotAPackage;
);
sub BEGIN { }
AUTOLOAD {
}
use v5.38;
class Shop::Cart {
    field $count = 0;
    method add($item) {
    }
}
