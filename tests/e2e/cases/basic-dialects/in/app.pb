NewList items.s()
Global counter
Dim buffer(100)
Procedure.l Compute(a, b)
Procedure Simple()
Interface IShape
Structure Vec
done:
Const X = 1
Global NewList queue.i()
ProcedureDLL Exported()
