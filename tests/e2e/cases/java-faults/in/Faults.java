@interface Config {
    String value() default "none";
    int size() default 'x';
}
enum Level { LOW, HIGH; int weight; }
class Café {
    int größe;
    void naïve() {}
}
