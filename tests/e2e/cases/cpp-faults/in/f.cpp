/*
 * Declares a string through a using-declaration, and two types with bit-fields.
 */
using std::string;
string name;
union U { int bits : 3; char c; };
struct S { int a : 1, b; };
