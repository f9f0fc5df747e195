/*
 * Prints the integers 1 to 1000000, each on its own line.
 */
#include <stdio.h>
int main(void) {
    for (int i = 1; i <= 1000000; ++i) printf(" %d\n", i);
    return 0;
}
