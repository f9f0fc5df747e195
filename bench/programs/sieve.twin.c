/*
 * Sieves the primes up to 20000000 five times and prints the last count.
 */
#include <stdio.h>
#include <stdlib.h>
#define N 20000000
static unsigned char flags[N + 1];
int main(void) {
    int n = atoi("20000000"), count = 0;
    for (int round = 1; round <= 5; ++round) {
        for (int i = 2; i <= n; ++i) flags[i] = 1;
        for (int i = 2; i <= n; ++i) {
            /* Stopping at 4473, whose square is 20007729, also keeps i * i within int. */
            if (i * i > n) break;
            if (flags[i])
                for (int j = i * i; j <= n; j += i) flags[j] = 0;
        }
        count = 0;
        for (int i = 2; i <= n; ++i) count += flags[i];
    }
    printf("%d\n", count);
    return 0;
}
