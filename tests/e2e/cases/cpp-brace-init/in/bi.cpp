// Shows default member initializers beside z, which has none and stays indeterminate in a
// default-initialized local A.
struct A {
    int x = 0;
    int y{1};
    // Braces choose the initializer-list constructor: two elements, 1 and 2, not one element of
    // value 2.
    std::vector<int> v{1, 2};
    int z;
};
int g{2}, h{3};
int after;
