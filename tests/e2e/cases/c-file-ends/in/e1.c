/* A single global int, zero at start-up because it has no initializer. */
int e1;
#endif
