namespace App.Models;
public record Person(string First, [property: Json("l")] string Last = "x");
public record struct Pt(int X, int Y) { public int Sum => X + Y; }
public class Foo(int seed) : Bar(seed)
{
    public int Count => 0;
    public int this[int i] { get => i; }
    public int Value { get; init; }
    string s = $"a {(b ? "}" : "c")} {{";
    string raw = """
        { " ""
        """;
    int Twice(int x) => x * 2;
    void M() {
        using (var r = Open()) { r.Go(); }
    }
    public int After;
}
