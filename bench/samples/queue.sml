(* Functional queues with amortised constant-time operations. *)
signature QUEUE =
sig
  type 'a queue
  exception Empty
  val empty : 'a queue
  val push : 'a * 'a queue -> 'a queue
  val pop : 'a queue -> 'a * 'a queue
end

structure Queue :> QUEUE =
struct
  type 'a queue = 'a list * 'a list
  exception Empty
  val empty = ([], [])

  fun push (x, (front, back)) = (front, x :: back)

  fun pop ([], []) = raise Empty
    | pop ([], back) = pop (rev back, [])
    | pop (x :: front, back) = (x, (front, back))
end

functor Counted (Q : QUEUE) =
struct
  datatype 'a counted = C of int * 'a Q.queue
  fun size (C (n, _)) = n
  and wrap q = C (0, q)
end

val answer = 42
fun fact 0 = 1
  | fact n = n * fact (n - 1)
