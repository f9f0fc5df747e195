/* The C side of the win64 module test: it calls the module's procedures and
   provides the procedures the module calls. Built by the MinGW C compiler
   for win64 and by the host's C compiler for linux-x86_64; both runs print
   the same lines (win64.out). */
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* The record sizes cover both passing rules of win64: 1, 4 and 8 bytes (R1, RF, RD, RFF) travel by
   value in one register or slot, while 3, 12 and 24 bytes (R3, R12, R24) travel as a pointer to a
   copy. On linux-x86_64 the same records go by their fields, so a change of a field's type or
   count can move a record to another rule. */
typedef struct { signed char a; } R1;
typedef struct { signed char a, b, c; } R3;
typedef struct { double d; } RD;
typedef struct { float f; } RF;
typedef struct { float a, b; } RFF;
typedef struct { int a, b, c; } R12;
typedef struct { long long a, b, c; } R24;

/* the module */
double z_scalars(int a, double b, long long c, float d, int e, double f, unsigned char g);
double z_records(R1 a, RD b, R12 c, RFF d, R3 e, R24 f, RF g);
RD z_make_rd(double x);
RF z_make_rf(float x);
R3 z_make_r3(int n);
R12 z_make_r12(int n);
double z_vsum(int n, ...);
double z_vnamed(int a, double x, int b, ...);
double z_vpass(int n, ...);
double z_calls_c(void);
long long z_shadow(void);
long long z_many(void);
long long z_big(int n);
long long z_sorted(void);
double z_callback(void);
int z_gosub(int n);

/* what the module calls */
double c_rd(int n, RD r) { return n * 1000 + r.d; }
double c_rf(RF r, double x) { return r.f * 100 + x; }
/* Each field read here has its own power of ten, so with one-digit values a misplaced argument
   shows as a wrong digit: a.a = 1, b.f = 2 and c.a = 3 give 321 in the last three places. e.b and
   f.b are not part of the sum. */
double c_mix(R1 a, RF b, R12 c, RFF d, R3 e, R24 f, RD g, double h) {
    return a.a + b.f * 10 + c.a * 100 + c.b * 1000 + c.c * 10000 + d.a * 1e5 + d.b * 1e6 + e.a * 1e7 + e.c * 1e8 +
           f.a * 1e9 + f.c * 1e10 + g.d * 1e11 + h * 1e12;
}
RD c_make_rd(double d) { RD r = {d * 4}; return r; }
RFF c_make_rff(float a) { RFF r = {a, a * 3}; return r; }
R3 c_make_r3(int n) { R3 r = {(signed char)n, (signed char)(n + 1), (signed char)(n + 2)}; return r; }
R12 c_make_r12(int n) { R12 r = {n, n * 2, n * 3}; return r; }
R24 c_make_r24(long long n) { R24 r = {n, n * 2, n * 3}; return r; }
/* n counts pairs, not arguments: each round takes a 64-bit integer and then a double, and callers
   must pass them in that order. For n = 2 with 1, 0.5, 2, 0.25 the result is 10 + 0.5 + 20 + 0.25
   = 30.75. */
double c_vsum(int n, ...) {
    va_list ap;
    va_start(ap, n);
    double t = 0;
    for (int i = 0; i < n; ++i) {
        t += (double)va_arg(ap, long long) * 10;
        t += va_arg(ap, double);
    }
    va_end(ap);
    return t;
}
/* Reads pairs from a list that the caller started and must end itself; after the return the caller
   may not read on from it. The weight of 1000 keeps these sums apart from those of c_vsum. */
double c_vlist(int n, va_list ap) {
    double t = 0;
    for (int i = 0; i < n; ++i) {
        t += (double)va_arg(ap, long long) * 1000;
        t += va_arg(ap, double);
    }
    return t;
}
/* Twelve arguments run past the registers of both targets: win64 passes four in registers,
   linux-x86_64 six. The weight of each position makes a swap of two different values change the
   sum. */
long long c_many(long long a, long long b, long long c, long long d, long long e, long long f, long long g,
                 long long h, long long i, long long j, long long k, long long l) {
    return a + b * 2 + c * 3 + d * 4 + e * 5 + f * 6 + g * 7 + h * 8 + i * 9 + j * 10 + k * 11 + l * 12;
}
int c_many32(int a, int b, int c, int d, int e, int f, int g, int h, int i, int j, int k, int l) {
    return a + b * 2 + c * 3 + d * 4 + e * 5 + f * 6 + g * 7 + h * 8 + i * 9 + j * 10 + k * 11 + l * 1000;
}
/* a stand-in for the runtime's error hook, which a RETURN without GOSUB calls */
void* zv_ErrorSetNum(int n) {
    printf("runtime error %d\n", n);
    return 0;
}
void c_sort(int* v, int n, int (*cmp)(const void*, const void*)) { qsort(v, (size_t)n, sizeof *v, cmp); }
double c_apply(double (*f)(R12, double), R12 r, double y) { return f(r, y) * 2; }

/* c_zero: a callee that uses the home area its caller must provide */
#ifdef _WIN64
__asm__(".globl c_zero\n"
        "c_zero:\n"
        "    movq $-1, 8(%rsp)\n"
        "    movq $-1, 16(%rsp)\n"
        "    movq $-1, 24(%rsp)\n"
        "    movq $-1, 32(%rsp)\n"
        "    movl $5, %eax\n"
        "    ret\n");
#else
/* Linux has no home area, so this form only returns the same 5. The win64 form overwrites the four
   8-byte slots above its return address, which destroys whatever a caller keeps there by mistake. */
long long c_zero(void) { return 5; }
#endif

/* stand-ins for the runtime's ASC and INSTR of a literal, with its results */
typedef struct __attribute__((packed)) {
    char* data;
    long long len, size;
} ZVSTRING;
unsigned zv_ASC(ZVSTRING* s, long long pos) {
    if (!s || !s->data || pos < 1 || pos > s->len) return 0;
    return (unsigned char)s->data[pos - 1];
}
long long zv_StrInstrLit(long long start, ZVSTRING* s, char* pattern, long long n) {
    /* The order of the tests keeps the arithmetic in range: start - 1 is computed only once start
       is known to be at least 1, so the smallest 64-bit value does not wrap. A pattern longer than
       the text makes s->len - n negative and gives 0 as well. */
    if (!s || !s->data || !pattern || n < 1 || start < 1 || start - 1 > s->len - n) return 0;
    for (long long i = start - 1; i + n <= s->len; ++i)
        if (memcmp(s->data + i, pattern, (size_t)n) == 0) return i + 1;
    return 0;
}
/* a destination's text: into its buffer when that holds it, else a new one */
static void put(ZVSTRING* d, const char* p, long long n) {
    if (n <= 0) {
        n = 0;
        p = "";
    }
    /* The buffer must hold the text and its final zero byte. A destination whose size is too small
       must own memory from malloc or none, since realloc takes it over; the static buffer in
       copies() has 32 bytes and needs at most 25. */
    if (!d->data || d->size < n + 1) {
        d->data = realloc(d->data, (size_t)n + 1);
        d->size = n + 1;
    }
    memmove(d->data, p, (size_t)n);
    d->data[n] = 0;
    d->len = n;
}
void zv_StrMidTo(ZVSTRING* s, long long start, long long len, ZVSTRING* d) {
    if (!s || !s->data || start < 1 || start > s->len || len == 0) {
        put(d, "", 0);
        return;
    }
    /* What is left from start on, the limit for a length that is negative or too large. In a text
       of 24 characters, start 20 leaves 24 - 19 = 5, so a request for 10 yields 5. */
    long long rest = s->len - (start - 1);
    put(d, s->data + start - 1, len < 0 || len > rest ? rest : len);
}
void zv_LeftTo(ZVSTRING* s, long long n, ZVSTRING* d) {
    long long k = !s || !s->data ? 0 : n > s->len ? s->len : n;
    put(d, k > 0 ? s->data : "", k);
}
void zv_RightTo(ZVSTRING* s, long long n, ZVSTRING* d) {
    long long k = !s || !s->data ? 0 : n > s->len ? s->len : n;
    put(d, k > 0 ? s->data + s->len - k : "", k);
}
long long z_asc(ZVSTRING* s, long long p);
long long z_instr(long long start, ZVSTRING* s);
void z_mid(ZVSTRING* s, long long start, long long n, ZVSTRING* d);
void z_left(ZVSTRING* s, long long n, ZVSTRING* d);
void z_right(ZVSTRING* s, long long n, ZVSTRING* d);
static void strings(void) {
    char text[] = "ab;c;";
    /* a variable's text, no text, and a temporary (its top size bit) */
    ZVSTRING v = {text, 5, 16}, none = {0, 0, 0}, temp = {text, 5, (long long)(1ull << 62) | 16};
    ZVSTRING* all[] = {&v, &none, &temp};
    for (int k = 0; k < 3; ++k) {
        printf("strings %d:", k);
        for (long long p = -1; p <= 7; ++p) printf(" %lld/%lld", z_asc(all[k], p), z_instr(p, all[k]));
        printf(" %lld/%lld\n", z_asc(all[k], 0x7FFFFFFFFFFFFFFFll), z_instr(-0x7FFFFFFFFFFFFFFFll - 1, all[k]));
    }
}
/* MID, LEFT and RIGHT into a destination with a buffer of 32 bytes, one
   without a buffer, and from a temporary */
static void copies(void) {
    char text[] = "0123456789abcdefghijklmn";
    ZVSTRING s = {text, 24, 32}, temp = {text, 24, (long long)(1ull << 62) | 32}, none = {0, 0, 0};
    static char buf[32];
    ZVSTRING d = {buf, 0, 32};
    /* Pairs of start and length: lengths from 1 to 17, a length cut off by the end (20, 10), a
       start just past the end (25), a start of 0, a negative length for the whole rest, and a
       length of 0. */
    static const long long mids[][2] = {{1, 1},  {2, 3},  {5, 4},  {3, 7}, {9, 8}, {1, 16}, {7, 17},
                                        {20, 10}, {24, 1}, {25, 1}, {0, 2}, {4, -1}, {4, 0}};
    printf("mid:");
    for (size_t k = 0; k < sizeof mids / sizeof mids[0]; ++k) {
        z_mid(&s, mids[k][0], mids[k][1], &d);
        printf(" %s/%lld", d.data, d.len);
    }
    printf("\nleft/right:");
    static const long long counts[] = {-1, 0, 1, 2, 3, 4, 7, 8, 9, 16, 17, 30};
    for (size_t k = 0; k < sizeof counts / sizeof counts[0]; ++k) {
        z_left(&s, counts[k], &d);
        printf(" %s/%lld", d.data, d.len);
        z_right(&s, counts[k], &d);
        printf(" %s/%lld", d.data, d.len);
    }
    z_mid(&s, 3, 4, &none);
    z_left(&temp, 5, &d);
    printf("\nno buffer, temporary: %s/%lld %s/%lld\n", none.data, none.len, d.data, d.len);
}

int main(void) {
    printf("scalars: %.3f\n", z_scalars(1, 2.5, 3, 4.5f, 5, 6.25, 7));
    R1 a = {1};
    RD b = {2.5};
    R12 c = {3, 4, 5};
    RFF d = {6, 7};
    R3 e = {8, 9, 1};
    R24 f = {2, 3, 4};
    RF g = {5};
    printf("records: %.3f\n", z_records(a, b, c, d, e, f, g));
    RD rd = z_make_rd(1.25);
    RF rf = z_make_rf(2.5f);
    R3 r3 = z_make_r3(10);
    R12 r12 = z_make_r12(11);
    printf("results: %.3f %.3f %d %d %d %d %d %d\n", rd.d, rf.f, r3.a, r3.b, r3.c, r12.a, r12.b, r12.c);
    printf("variadic: %.3f\n", z_vsum(4, 1LL, 0.5, 2LL, 0.25, 3LL, 0.125, 4LL, 8.0));
    /* The three named arguments fill the first three positions, so on win64 the 0.5 takes the last
       register position and the values after it lie on the stack. */
    printf("variadic named: %.3f\n", z_vnamed(1, 2.0, 3, 0.5, 4LL, 5.0));
    printf("va_list to C: %.3f\n", z_vpass(3, 1LL, 0.5, 2LL, 0.25, 3LL, 0.125));
    printf("calls C: %.3f\n", z_calls_c());
    printf("home area: %lld\n", z_shadow());
    printf("twelve: %lld\n", z_many());
    printf("big frame: %lld\n", z_big(3));
    printf("sorted: %lld\n", z_sorted());
    printf("callback: %.3f\n", z_callback());
    printf("gosub: %d\n", z_gosub(3));
    strings();
    copies();
    return 0;
}
