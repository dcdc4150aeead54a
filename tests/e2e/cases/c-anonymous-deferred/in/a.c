/* One global of an unnamed struct type, which no later declaration can name. */
struct { int a; } x;
