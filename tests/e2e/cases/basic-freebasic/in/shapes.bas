Const MAX = 10
Dim x As Integer
Dim As Integer y
Dim Shared z As Double
Dim Shared As Long w
Common Shared total
Sub Main()
Public Function Area(r)
Private Sub Helper
Public Sub Show(a, b)
Private Function Calc()
Function Plain(a As Integer) As Integer
Type Point
Enum Colors
Dimension = 5
Subtotal = 3
Constant = 1
start:
again :
  indented:
Print "done":
' note:
Dim Assets As Integer
common blocks
END SUB
Const LIMIT=5
Dim flag: flag = 1
