struct { int b; } y;
#line 1 "1.c"
union { int c; } z;
