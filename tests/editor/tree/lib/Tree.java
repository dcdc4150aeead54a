package lib;

public class Tree<T> {
    private T value;

    public Tree(T value) { this.value = value; }

    public T get() { return value; }
}
