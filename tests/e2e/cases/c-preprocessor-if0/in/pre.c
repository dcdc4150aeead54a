/* lead */ #define AFTER_COMMENT 1
#  define  SPACED(a) a
#undef UNDONE
??=define TRIGRAPH 1
#define CONT \
    continued
#if 0
#define IN_IF0 1
#include "old.h"
int lost_include;
#error
int lost_error;
#pragma weak weak_in_if0
#endif
#if 0
int zero_first;
#else
int zero_else;
#endif
int v
#ifdef X
 = 1;
#else
 = 2; int never;
#endif
#ifdefined WHATEVER
int in_ifdefined;
#endif
int after;
int x = 1; #define NOT_A_MACRO
