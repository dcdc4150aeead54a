class Body {
    void run() {
        f(a < b);
        int local = 3;
        a.b(c);
        new X();
        super.init();
        try { g(); } catch (Exception e) { h(); }
        boolean flag = switch (k) { case 1 -> { yield false; } default -> true; };
        var v = 1;
    }
    int after;
}
