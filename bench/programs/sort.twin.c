/*
 * Fills an array with two million generated values, quicksorts it in place and prints a checksum
 * of every thousandth element.
 */
#include <stdio.h>
#define N 2000000
static int a[N];
static void qs(int lo, int hi) {
    while (lo < hi) {
        int p = a[(lo + hi) / 2], i = lo, j = hi;
        while (i <= j) {
            while (a[i] < p) ++i;
            while (a[j] > p) --j;
            if (i <= j) { int t = a[i]; a[i] = a[j]; a[j] = t; ++i; --j; }
        }
        /* Recursing into the smaller part and looping on the larger keeps the stack depth
           logarithmic. */
        if (j - lo < hi - i) { qs(lo, j); lo = i; } else { qs(i, hi); hi = j; }
    }
}
int main(void) {
    unsigned int seed = 12345;
    for (int i = 0; i < N; ++i) { seed = seed * 1103515245u + 12345u; a[i] = (int)(seed >> 8); }
    qs(0, N - 1);
    long long check = 0;
    for (int i = 0; i < N; i += 1000) check += a[i] % 1000;
    printf("%lld\n", check);
    return 0;
}
