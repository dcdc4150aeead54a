<%@ Language=VBScript %>
<%
Option Explicit
Const MAX_ITEMS = 20
Dim cartCount, totalPrice

Function FormatPrice(value)
    FormatPrice = "$" & FormatNumber(value, 2)
End Function

Sub AddItem(name, price)
    cartCount = cartCount + 1
    totalPrice = totalPrice + price
End Sub

Public Function ItemCount()
    ItemCount = cartCount
End Function

Private Sub ResetCart()
    cartCount = 0
    totalPrice = 0
End Sub
%>
<html>
<body>
<% Call AddItem("book", 12.5) %>
<p>Items: <%= ItemCount() %>, total <%= FormatPrice(totalPrice) %></p>
</body>
</html>
