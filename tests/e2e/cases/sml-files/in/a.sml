val early = 1
(* this comment never ends
val lost = 2
