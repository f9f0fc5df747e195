#include <stdio.h>
#include <stdlib.h>
#include <string.h>
/* The same walk in C: each field and its tail copied into a string variable
   of its own, a buffer that grows when a copy does not fit. */
typedef struct { char* p; size_t n, cap; } str;
static void set(str* s, const char* p, size_t n) {
    if (n + 1 > s->cap) {
        s->cap = (n + 1) * 2;
        s->p = realloc(s->p, s->cap);
    }
    memcpy(s->p, p, n);
    s->p[n] = 0;
    s->n = n;
}
int main(void) {
    char line[1024];
    size_t len = 0;
    for (int i = 1; i <= 40; ++i) len += (size_t)sprintf(line + len, "field%d;", i * 37);
    str field = {0}, tail = {0};
    long long check = 0;
    for (int round = 1; round <= 200000; ++round) {
        size_t p = 0;
        for (;;) {
            const char* hit = memchr(line + p, ';', len - p);
            if (!hit) break;
            size_t q = (size_t)(hit - line);
            set(&field, line + p, q - p);
            size_t t = field.n < 2 ? field.n : 2;
            set(&tail, field.p + field.n - t, t);
            check += (long long)field.n + (tail.n ? (unsigned char)tail.p[0] : 0);
            p = q + 1;
        }
    }
    printf("%lld\n", check);
    free(field.p);
    free(tail.p);
    return 0;
}
