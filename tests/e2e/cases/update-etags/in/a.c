/* One global int, zero until something assigns to it. */
int new_a;
