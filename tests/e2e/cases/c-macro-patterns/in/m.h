/* Provides a constant of 10, an empty macro and a squaring macro. */
#define MAX 10
#define LONE
/* The parentheses make SQ(1+2) give 9. The argument is expanded twice, so it must have no side
   effects. */
#define SQ(x) ((x)*(x))
#pragma weak alias_name
