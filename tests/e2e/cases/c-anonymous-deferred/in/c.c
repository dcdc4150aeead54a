/* One global of an unnamed enum type whose single enumerator, E1, is 0. */
enum { E1 } e;
