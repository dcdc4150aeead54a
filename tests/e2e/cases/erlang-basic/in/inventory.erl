count() -> 0.
-module( inventory).
-record (pos, {x, y}).
-define( SPACED, 1).
more() -> 1.
-module().
total() -> 2.
