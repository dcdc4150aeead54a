Dim a
Const B = 1
lbl:
