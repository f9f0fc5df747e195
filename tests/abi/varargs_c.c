/* The C side of the variadic tests: C calls procedures with "..." written in
   the language, past every argument register, and formats through a va_list
   that such a procedure started. */
#include <stdarg.h>
#include <stdio.h>

typedef struct { long long a, b, c; } R24;

typedef double (*FSUM)(int, ...);
typedef long long (*FMANY)(long long, long long, long long, long long, long long, long long, long long, ...);
typedef long long (*FREC)(R24, int, ...);

/* ints and doubles alternate, fourteen of each: the last ones are on the stack */
void c_call_sum(FSUM f, char* out, int size) {
    double t = f(28, 1LL, 0.5, 2LL, 0.25, 3LL, 0.125, 4LL, 1.5, 5LL, 2.5, 6LL, 3.5, 7LL, 4.5, 8LL, 5.5, 9LL, 6.5,
                 10LL, 7.5, 11LL, 8.5, 12LL, 9.5, 13LL, 10.5, 14LL, 11.5);
    snprintf(out, (size_t)size, "%g", t);
}

/* seven named integers: the variable ones start behind the named one on the stack */
void c_call_many(FMANY f, char* out, int size) {
    long long t = f(1, 2, 3, 4, 5, 6, 7, 100LL, 200LL, 0.75);
    snprintf(out, (size_t)size, "%lld", t);
}

/* a named record on the stack before the variable arguments */
void c_call_rec(FREC f, char* out, int size) {
    R24 r = {10, 20, 30};
    long long t = f(r, 3, 1000LL, 2000LL, 3000LL);
    snprintf(out, (size_t)size, "%lld", t);
}

int c_format(char* out, int size, const char* fmt, va_list ap) { return vsnprintf(out, (size_t)size, fmt, ap); }
