val v = 1
fun f x = x and g y = y
exception E
val w = 2 and u = 3
