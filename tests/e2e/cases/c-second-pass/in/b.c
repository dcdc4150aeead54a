/* One global of an unnamed struct type, with its member zero at start-up. */
struct { int c; } z;
