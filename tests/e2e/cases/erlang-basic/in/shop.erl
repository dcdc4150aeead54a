%% A small shop.
helper() -> ok.
-module(shop).
-export([add/1]).
-record(state, {items = []}).
-define(TIMEOUT, 5000).
-define(MAX(A, B), if A > B -> A; true -> B end).
add(Item) -> ok.
fac(0) -> 1;
fac(N) -> N * fac(N - 1).
  indented(X) -> X.
'quoted'(X) -> X.
"continued string
_ignored() -> x.
