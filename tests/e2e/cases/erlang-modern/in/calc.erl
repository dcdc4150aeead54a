-module(calc).
-export(['+'/2,
enc_Value/2]).
-record('Point', {x, y}).
-type number_list() :: [number()].
-opaque handle() :: reference().
-callback start(Args :: term()) -> ok.
-ifdef(TEST).
  -define(LIMIT, 10).
-endif.
-define(
   SCALE, 2).
'+'(A, B) -> A + B.
encode(Tlv) ->
    Val = f(Tlv),
binary_to_list(Val);
encode(_) ->
    "a text
end_of_text(X) -> not code".
