/* The externally visible function returns 1 through LIMIT; the static one stays private to its
   source file. */
#define LIMIT 1
static int hidden(void) { return 0; }
int shown(void) { return LIMIT; }
