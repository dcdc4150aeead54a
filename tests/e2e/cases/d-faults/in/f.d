class A : Base { int x; }
class B { int y; }
template Box(T) { T item; }
