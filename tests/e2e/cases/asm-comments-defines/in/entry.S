; start: a comment
* star: comment
@ at: comment
/* begin: inside
inner equ 1

/*
still: inside */ after: nop
/* one line */ shown equ 2
#define BUF 512
#define FN(x) x
#include "foo.h"
#ifdef BUF
  #define INDENTED 1
#definex NOTDEF 1
plain: /* not a comment opener here */
  /* indented
visible equ 3
*/
