// Defines one externally visible function, which returns 1.
int shown(void) { return 1; }
