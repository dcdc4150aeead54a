<%@ Language=VBScript %>
<%
Const MAX_ROWS = 50
Dim counter
Dim a, b, c
ReDim arr(10)
ReDim Preserve arr(20)
Function Total(a, b)
  Total = a + b
End Function
Private Sub Page_Load()
  x = 1 ' Dim notme
  Response.Write "Dim notx" : Dim y
  Exit Sub
End  Sub
Public Function F
  If x Then
  End If : Dim afterIf
  For i = 1 To 3 : Exit For : Dim afterFor : Next
Function
Function(
Subtotal = 1
LogSub message
Call DoDim(5)
Dimension = 4
Response.Write "never closed : Dim hidden
%>
<script>
function init() {
</script>
<p>Please dim light</p>
