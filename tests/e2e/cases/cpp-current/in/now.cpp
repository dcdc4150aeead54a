// Forms the interface of the module shapes and exports a single function from it; importers cannot
// name the other declarations. Those range over aliases, literals, constraints and templates.
module;
export module shapes;
import std;
namespace a::b::c {
int inner;
}
namespace std _GLIBCXX_VISIBILITY(default) {
int visible;
}
using Alias = std::vector<int>;
template <class T> using Vec = std::vector<T>;
double operator""_km(long double x) { return x; }
auto [first, second] = pair();
template <class T> concept Small = sizeof(T) < 4;
template <class T> void constrained(T t) requires (sizeof(T) > 1) { }
// Accepts types of one to three bytes: char fits, while a four-byte int is rejected by Small.
template <class T> requires Small<T> && (sizeof(T) > 0) struct Box { T value; };
// The delimiter x lets the text hold a parenthesis followed by a quote; the literal ends only
// where x stands between them.
const char* raw = R"x(a)" { ( b)x";
// The quote only separates digits, so this is 0x10, or 16.
int separated = 0x1'0;
// Taking the array by reference keeps its length in the type, so N is deduced: an int[3] gives 3.
template <class T, int N> int size(T (&a)[N]) { return N; }
decltype(auto) forward_it() { return 0; }
void caller() { Expect(last_ < kWith, 3); }
int f(int) _GLIBCXX_NOEXCEPT { return 0; }
class K {
    using value_type = int;
    int guarded GUARDED_BY(mu);
};
export int exported() { return 1; }
int after;
