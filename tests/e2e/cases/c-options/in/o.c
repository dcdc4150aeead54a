/* Global ints, two behind macros; hidden cannot be linked to from other source files, while shown
   can. */
FOO int x;
BAR(1, 2) int y;
static int hidden;
int shown;
