/* A global int that starts at zero, with an empty macro after it. */
int e4;
#define E4
