<?php
namespace Shop;

define('TAX_RATE', 0.2);
define ("MAX_ITEMS", 50);

interface Priced
{
    public function price();
}

abstract class Item implements Priced
{
    public $name = '';
    protected static $count = 0;

    public function __construct($name)
    {
        $this->name = $name;
    }

    public static function &registry()
    {
        $items = array();
        return $items;
    }
}

final class Book extends Item
{
    function price() { return 12; }
}

$cart = new Book('Dune');
echo '<script>var total = function(a, b) { return a + b; };</script>';
?>
<script>
Shop.ui.refresh = function (cart) {
};
</script>
