package geo;
public record Point(int x, @Deprecated List<String> y) implements Shape {
    public Point {
        if (x < 0) throw new IllegalArgumentException();
    }
    static int count;
}
record Pair<A, B>(A first, B second) {}
sealed interface Expr permits Num, Add {
    int eval();
}
@interface Config {
    String value() default "";
    String[] names() default {"a", "b"};
    Class<?> kind() default Object.class;
}
enum Mode {
    @SuppressWarnings("x")
    ON(Collections.<String>emptySet()),
    OFF(null);
}
class Uses {
    void annotated(@Deprecated X sm) {}
    String block = """
        a "quoted" { brace
        """;
    String chooser(int k) {
        return switch (k) { case 1 -> "a"; default -> "b"; };
    }
    int after;
}
