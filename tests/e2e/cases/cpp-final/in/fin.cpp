// Two classes closed to inheritance; Cleanup's members are private by default.
class Cleanup final {
    void run() VL_MT_SAFE;
    int done;
};
class Env final : public Base { };
