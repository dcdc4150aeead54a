Global score
Sub Main
.skip
top:
