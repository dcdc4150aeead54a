// Scoped enumerators need their enum's name, as in Color::Red, while One is also visible
// unqualified and converts to int. The two bits of S::c are enough for both colours.
enum class Color { Red, Green };
enum struct Size : unsigned char { Small };
enum Plain : int { One = 1 };
struct S { enum Color c : 2, d : 3; };
