' Inventory manager - FreeBASIC
#include "vbcompat.bi"

Const MAX_ITEMS = 100
Const TITLE = "Inventory"

Enum ItemKind
    KIND_TOOL
    KIND_PART
End Enum

Type Item
    name As String * 32
    qty As Integer
    price As Double
End Type

Dim Shared items(MAX_ITEMS) As Item
Dim Shared As Integer itemCount
Dim total As Double
Common Shared lastError As String

Declare Sub AddItem(n As String, q As Integer, p As Double)
Declare Function FindItem(n As String) As Integer

Sub AddItem(n As String, q As Integer, p As Double)
    If itemCount >= MAX_ITEMS Then
        lastError = "full: cannot add"
        Exit Sub
    End If
    itemCount += 1
    items(itemCount).name = n
    items(itemCount).qty = q
    items(itemCount).price = p
End Sub

Function FindItem(n As String) As Integer
    Dim i As Integer
    For i = 1 To itemCount
        If RTrim(items(i).name) = n Then Return i
    Next
    Return 0
End Function

Private Function TotalValue() As Double
    Dim As Double sum = 0
    For i As Integer = 1 To itemCount
        sum += items(i).qty * items(i).price
    Next
    Return sum
End Function

Public Sub Report()
    Print TITLE; ":"
    For i As Integer = 1 To itemCount
        Print items(i).name, items(i).qty
    Next
End Sub

start:
    AddItem "hammer", 3, 9.5
    AddItem "nail", 500, 0.02
    If FindItem("saw") = 0 Then GoTo finish
    Report
finish :
    Print "Total: "; TotalValue()
    End
