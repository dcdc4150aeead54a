class A {
  int x = a < b ? 1 : 2;
  int y;
  void m() {}
}
class B { int z; }
