/* A single macro, M, which stands for the constant 1. */
#define M 1
