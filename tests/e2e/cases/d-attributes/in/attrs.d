module app.attrs;

/++ Nesting comments: /+ inner +/ operating system / filesystem
 + int commentVar;
 +/
@nogc nothrow pure:

struct Range
{
    private
    {
        size_t cur;
    }
    @safe:
    this(size_t start) @system
    {
        cur = start;
    }
    ~this() { }
    bool empty() const return scope { return cur == 0; }
}

interface Monitor
{
    void lock();
}

template IntForFloat(F)
    if (__traits(isFloating, F))
{
    static if (F.sizeof == 4)
        alias IntForFloat = uint;
    else
        alias IntForFloat = ulong;
}

bool opEquals(LHS, RHS)(LHS lhs, RHS rhs) if (is(LHS == RHS))
{
    return true;
}

class Base { }
class Node(T) : Base!T
{
    private void* addrOf(int flag) return nothrow pure @nogc { return null; }
}

immutable uint[3] seeds = [0x67452301, 0xefcdab89, 0x98badcfe];
enum pageSize = 4096;
__gshared int counter;
string raw = `a { b`;

version (Posix)
{
    int posixOnly;
}
else
{
    int otherOnly;
}

extern (C) int cFunction(const(char)* name);

auto signed(T)(T x) { return x; }
typeof(counter) copy;
void function(int) callback;
Object.Monitor monitor;
