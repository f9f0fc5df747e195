/*
 * Prints the 38th Fibonacci number by plain double recursion, storing no intermediate results.
 */
#include <stdio.h>
static long long fib(long long n) { return n < 2 ? n : fib(n - 1) + fib(n - 2); }
int main(void) {
    printf("%lld\n", fib(38));
    return 0;
}
