# Shapes: a namespace with helpers and TclOO classes
namespace eval ::geometry {
    variable count 0
    proc area {shape} {
        # a comment with a brace \{ that is escaped
        return [$shape area]
    }
    proc ::util::log {msg} { puts $msg }
    namespace eval units {
        proc toCm {inches} { expr {$inches * 2.54} }
    }
    oo::class create Shape {
        constructor {args} {
            incr ::geometry::count
        }
        destructor {
            incr ::geometry::count -1
        }
        method area {} { return 0 }
        private method secret {} {}
        variable name
    }
}
proc after {} {}
oo::class create Circle {
    superclass ::geometry::Shape
    method area {} {
        return [expr {3.14159 * $r * $r}]
    }
}
oo::define Circle method radius {} { return $r }
oo::define Circle {
    method diameter {} { return [expr {2 * $r}] }
}
method notInClass {} {}
puts "method inString {} {}"
namespace eval $from {
    proc x {} {}
}
namespace eval :: {
    proc y {} {}
}
oo::define $cls method m {} {}
snit::type counter {
    typemethod reset {} {}
    method {value get} {} {}
}
clay::define ::app::widget {
    method draw {} {}
}
proc {my op +} {a} {}
