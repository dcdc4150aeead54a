/* Defines one object-like macro that expands to 1. */
#define M 1
