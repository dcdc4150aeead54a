(* A small module. *)
structure S = struct
  fun f x = x
  fun fact 0 = 1 | fact n = n * fact (n - 1)
  val (a, b) = (1, 2)
  val x=1
  type t = int
  datatype 'a tree = Leaf | Node of 'a tree * 'a * 'a tree
  datatype ('k, 'v) map = Empty | Bind of 'k * 'v
  exception Empty
  fun g y = y and h z = z
  datatype colour = Red and shape = Circle
  val s = "fun x" val t2 = 2
  val p = 1 (* note *) val q = 2
  val r = 1 val r2 = 2 (* trailing *)
  (* an old version: (* nested *) val hidden = 1 *)
  (* open
     val alsohidden = 0
  *) val visible = 3
  FUN notkw
  Val notkw2
  val x' = 0
  abstype queue = Q with val empty = Q end
end
signature SIG = sig val size : int end
functor F (X : SIG) = struct end
val op+++ = fn (a, b) => a @ b
val rec loop = fn 0 => 0 | n => loop (n - 1)
fun op @@ (a, b) = a
val recv = 1
val u = "a \" (* b" (* opens here
val hidden2 = 1
*) val shown = 2
val c = #"(" val d = 4
