/* A linked list. */
#include <stdlib.h>
#define LIST_MAX 64
/* The list itself must not be null, because the macro reads its head. */
#define LIST_EMPTY(l) ((l)->head == NULL)

struct node {
    int value;
    struct node *next;
};

typedef struct {
    struct node *head;
    /* Four bits hold 0 to 15; a larger value is reduced modulo 16 when stored. */
    unsigned flags : 4;
} list_t;

static int created;
extern int verbose_level;
int (*compare)(const void *, const void *);

int list_push(list_t *l, int value);
static void log_it(const char *fmt, char sep);

int list_push(list_t *l, int value)
{
    struct node *n = malloc(sizeof *n);
    int count = 0;
    if (n == NULL) { return -1; }
    return count;
}

static void log_it(const char *fmt, char sep) { }

void set_label(char *s = "none", char c = 'x');

/* Defined in the old K&R form, with the parameter types after the list, so it gives callers no
   prototype to check their arguments against. */
int old_style(a, b)
int a;
char *b;
{
    return a;
}
