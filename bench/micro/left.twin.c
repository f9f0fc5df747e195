/*
 * Copies prefixes of 1 to 32 characters into one reused buffer and prints the summed lengths.
 */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
/* The same copy into a string variable whose buffer grows when needed. */
typedef struct { char* p; size_t n, cap; } str;
static void set(str* s, const char* p, size_t n) {
    if (n + 1 > s->cap) {
        /* Counts the terminator, then doubles: n = 2 gives 6, so lengths up to 5 fit without
           another realloc. */
        s->cap = (n + 1) * 2;
        s->p = realloc(s->p, s->cap);
    }
    memcpy(s->p, p, n);
    s->p[n] = 0;
    s->n = n;
}
int main(void) {
    const char* s = "the quick brown fox jumps over the lazy dog, again and again!";
    size_t len = strlen(s);
    str t = {0};
    long long total = 0;
    for (long long i = 1; i <= 20000000; ++i) {
        size_t off = 0, n = (size_t)(i & 31) + 1;
        if (off + n > len) n = len - off;
        set(&t, s + off, n);
        total += (long long)t.n;
    }
    printf("%lld\n", total);
    free(t.p);
    return 0;
}
