/* Defines a global int that is zero at program start. */
int fresh;
