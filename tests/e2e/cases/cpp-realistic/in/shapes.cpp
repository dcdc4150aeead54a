// Shapes and a registry of them.
#include <string>

namespace geo {

// BLUE follows GREEN and is 3; no enumerator has the value 1.
enum Color { RED, GREEN = 2, BLUE };

typedef int (*Visitor)(const Shape *s, void *data);

// Abstract, because area() is pure virtual. The virtual destructor allows a derived object to be
// deleted through a Shape pointer.
class Shape {
public:
    Shape();
    virtual ~Shape();
    virtual double area() const = 0;
    Shape &operator=(const Shape &other);
    bool operator==(const Shape &o) const;
protected:
    std::string name;
private:
    int id_;
    static int count;
};

class Circle : public Shape, private Counted<Circle> {
public:
    explicit Circle(double r) : r_(r), id(0) {}
    // Overrides Shape::area(); the const must stay, or Circle would become abstract too.
    double area() const { return 3.14 * r_ * r_; }
    friend class Registry;
private:
    double r_;
};

}

double geo::Circle::perimeter(int n) { return 2 * n; }

// Needs only operator> on T. When neither is greater, b is returned.
template <typename T> T maxOf(T a, T b) { return a > b ? a : b; }
