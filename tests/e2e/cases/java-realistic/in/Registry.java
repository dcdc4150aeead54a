package org.example.shapes;

import java.util.List;

@FunctionalInterface
public interface Visitor<T> {
    T visit(Shape s) throws java.io.IOException;
}

public class Registry extends Base implements Visitor<String>, Cloneable {
    private final List<Shape> shapes;
    protected static int count = 0;
    String label = "none";

    @Override
    public String visit(Shape s) throws IOException, IllegalStateException {
        return s.name();
    }

    enum Mode { FAST, SAFE("safe"); int level; Mode() {} }

    @Deprecated
    void reset() { shapes.clear(); }
}
