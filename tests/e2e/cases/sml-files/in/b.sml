and orphan = 1
val late = 2
