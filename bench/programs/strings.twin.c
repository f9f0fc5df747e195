/*
 * Builds a comma-separated list of 200000 numbers twenty times in one growing buffer and prints
 * the summed lengths.
 */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
int main(void) {
    size_t cap = 16, len = 0;
    char* s = malloc(cap);
    long long check = 0;
    for (int round = 0; round < 20; ++round) {
        /* Only the length is reset; the capacity reached in the first round serves the later ones. */
        len = 0;
        for (int i = 0; i < 200000; ++i) {
            char part[24];
            int n = snprintf(part, sizeof part, "%d,", i % 1000);
            if (len + n + 1 > cap) {
                while (len + n + 1 > cap) cap *= 2;
                s = realloc(s, cap);
            }
            memcpy(s + len, part, n);
            len += n;
        }
        check += len;
    }
    printf("%lld\n", check);
    free(s);
    return 0;
}
