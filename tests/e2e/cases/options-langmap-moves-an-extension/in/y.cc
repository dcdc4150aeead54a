// Defines one externally visible function, which returns 2.
int other(void) { return 2; }
