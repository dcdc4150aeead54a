; Space game - BlitzBasic
Graphics 640,480,16,2
SetBuffer BackBuffer()

Const SCREEN_W = 640
Const SCREEN_H = 480
Global score% = 0
Global lives% = 3
Dim stars(100, 2)

Type Bullet
    Field x#, y#
    Field speed#
End Type

Type Alien
    Field x#, y#, alive
End Type

Function SpawnAlien.Alien(x#, y#)
    a.Alien = New Alien
    a\x = x : a\y = y : a\alive = True
    Return a
End Function

Function UpdateBullets()
    For b.Bullet = Each Bullet
        b\y = b\y - b\speed
        If b\y < 0 Then Delete b
    Next
End Function

.mainloop
    Cls
    UpdateBullets()
    If KeyHit(1) Then Goto quit
    Flip
    Goto mainloop

.quit
End
