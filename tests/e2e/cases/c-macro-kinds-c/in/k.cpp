// A function that returns 0 and a global int that starts at zero.
int fn(void) { return 0; }
int var;
