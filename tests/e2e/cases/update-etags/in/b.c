/* A lone global int without an initializer, so it starts at zero. */
int b;
