/* Deliberate faults for the test of the sanitizer build itself: each mode
   makes one fault that the build's sanitizers must report. */
#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static volatile int sink;

int main(int argc, char** argv) {
    const char* mode = argc > 1 ? argv[1] : "";
    if (strcmp(mode, "heap") == 0) {
        char* volatile p = malloc(8);
        volatile size_t n = 9;
        memset(p, 0, n); /* one past the end */
        sink = p[0];
        free(p);
    } else if (strcmp(mode, "leak") == 0) {
        void* volatile p = malloc(64);
        p = NULL;
        (void)p;
    } else if (strcmp(mode, "ub") == 0) {
        volatile int big = INT_MAX;
        sink = big + 1; /* signed overflow */
    } else {
        fprintf(stderr, "usage: sanitize_faulty heap|leak|ub\n");
        return 2;
    }
    puts("ran");
    return 0;
}
