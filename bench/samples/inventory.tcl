# Inventory service: a namespace of procedures and TclOO classes.
package require Tcl 8.6

namespace eval ::inventory {
    variable items [dict create]
    namespace export add remove

    proc add {sku qty} {
        variable items
        dict incr items $sku $qty
    }

    proc remove {sku qty} {
        variable items
        if {[dict get $items $sku] < $qty} {
            error "not enough $sku"
        }
        dict incr items $sku -$qty
    }

    namespace eval report {
        proc summary {} {
            return [dict size $::inventory::items]
        }
    }
}

oo::class create Warehouse {
    variable stock name

    constructor {warehouseName} {
        set name $warehouseName
        set stock {}
    }

    destructor {
        puts "closing $name"
    }

    method receive {sku qty} {
        dict incr stock $sku $qty
    }

    method ship {sku qty} {
        my Check $sku $qty
        dict incr stock $sku -$qty
    }

    private method Check {sku qty} {
        expr {[dict get $stock $sku] >= $qty}
    }
}

oo::class create ColdStore {
    superclass Warehouse
    method temperature {} { return -18 }
}

oo::define ColdStore method defrost {} {
    puts defrosting
}

oo::define Warehouse {
    method audit {} { return [dict keys $stock] }
}

proc main {argv} {
    set w [Warehouse new central]
    $w receive apple 10
    ::inventory::add apple 3
}

main $argv
