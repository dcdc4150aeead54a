// A class in which g() cannot be overridden further and data() returns an empty vector.
class A {
    void f() override;
    void g() const final { }
    void h() noexcept(true) override;
    auto size() const -> int;
    auto data() -> std::vector<int> { return {}; }
    int n;
};
