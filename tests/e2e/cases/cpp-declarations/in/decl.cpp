extern "C" { void f(); }
FOO(x);
FOO(x, y);
// Takes an int and a handler, and returns a pointer to a function from int to int.
int (*signal(int sig, void (*func)(int)))(int);
void foo __P((int a)) { }
int bad(a + 1);
std::vector<int> v;
class A { public: int pub; };
