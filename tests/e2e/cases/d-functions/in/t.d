T[] toRange(T)(T* beg, T* end) { return beg[0 .. end - beg]; }
void* pin() nothrow @nogc;
int g(int x) pure @safe { return x; }
@property size_t length() const { return 0; }
int h(int x) in { assert(x); } out (r) { } body { return x; }
int after;
enum isSmall(T) = T.sizeof < 4;
