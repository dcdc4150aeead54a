/* Every source file that includes this header gets its own copy of in_header. */
static int in_header;
MYSTRUCT point { int px; };
