/* Sets variables and function definitions beside annotation macros for placement, alignment and
   locking. The functions do no work: each body is empty or returns a fixed value or its argument. */
static bool cgroup_debug __read_mostly;
/* Only two of the four elements are given, so table[2] and table[3] are 0. */
static int table[4] __initdata = { 1, 2 };
u32 stamp __aligned(8);
unsigned long pos __aligned(PAGE_SIZE);
static struct { int t; } tk_core ____cacheline_aligned = { 0 };
static void g(int) __releases(RCU) { }
void h(void) __acquires(a) __releases(b) { }
static u64 notrace __enter_recur(struct prog *p) { return 0; }
void __sched __mutex_unlock(struct mutex *lock) { }
int old __P((int a)) { return a; }
int sep = 1'000;
struct s { int x GUARDED_BY(mu); };
int after;
