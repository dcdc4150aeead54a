Const WIDTH = 640
Global score
Dim grid(10, 10)
Function Update%(dt#)
Type Enemy
.loop
again:
Sub Nope()
Globalx = 1
Global lives=3
