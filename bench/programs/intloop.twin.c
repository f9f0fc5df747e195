/*
 * Sums a remainder and an exclusive-or over 300 million index pairs.
 */
#include <stdio.h>
int main(void) {
    long long sum = 0;
    for (long long i = 1; i <= 100000; ++i)
        for (long long j = 1; j <= 3000; ++j) sum += (i * j) % 7 + (i ^ j);
    printf("%lld\n", sum);
    return 0;
}
