module util.tree;

import std.stdio;

version (Posix) {
    int posixOnly;
}

template Pair(T) {
    T first;
    T second;
}

class Node(T) : Base {
    T value;
    Node left;
    void insert(T v) { }
}
class Leaf : Node {
    int depth;
}

mixin Pair;

struct Point { int x; }

enum Kind { Red, Black }

int height(Node n) { return 0; }
