void f() {
#if A
  {
#endif
}
int g;
