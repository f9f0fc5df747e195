/*
 * Adds up the one-based positions of "dog" over twenty million searches.
 */
#define _GNU_SOURCE
#include <stdio.h>
#include <string.h>
int main(void) {
    const char* s = "the quick brown fox jumps over the lazy dog, again and again!";
    size_t len = strlen(s);
    long long total = 0;
    for (long long i = 1; i <= 20000000; ++i) {
        size_t start = (size_t)(i & 15);
        const char* hit = memmem(s + start, len - start, "dog", 3);
        /* Measured from s, not from start, so each pass adds 41. */
        total += hit ? hit - s + 1 : 0;
    }
    printf("%lld\n", total);
    return 0;
}
