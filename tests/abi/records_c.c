/* The C side of the record tests: records of 1 to 24 bytes passed by value
   and returned, in both directions, beside integer and floating-point
   arguments that take the registers before them. */
#include <stdarg.h>
#include <stdio.h>
#include <string.h>

typedef struct { signed char a; } R1;
typedef struct { signed char a, b, c; } R3;
typedef struct { unsigned char x[7]; } R7;
typedef struct { double d; } RD;
typedef struct { float a, b; } RFF;
typedef struct { long long a; double d; } RLD;
typedef struct { double d; long long a; } RDL;
typedef struct { double a, b; } RDD;
typedef struct { int a, b, c; } R12;
typedef struct { float a, b, c; } RF3;
typedef struct { int x; float f[3]; } RLF3;
typedef struct { float g; signed char b; } RFB;
typedef struct { float f; RFB n; } RNEST;
typedef struct { char s[8]; } RS8;
typedef struct { double d; char s[8]; } RDS8;
typedef struct { int a[5]; } R20;
typedef struct { long long a, b, c; } R24;

/* records as arguments: a number made of every field */
long long c_r1(R1 r) { return r.a; }
long long c_r3(R3 r) { return r.a * 10000 + r.b * 100 + r.c; }
long long c_r7(R7 r) {
    long long t = 0;
    for (int i = 0; i < 7; ++i) t = t * 10 + r.x[i];
    return t;
}
double c_rd(RD r) { return r.d; }
double c_rff(RFF r) { return r.a * 1000 + r.b; }
double c_rld(RLD r) { return r.a * 1000 + r.d; }
double c_rdl(RDL r) { return r.d * 1000 + r.a; }
double c_rdd(RDD r) { return r.a * 1000 + r.b; }
long long c_r12(R12 r) { return r.a * 1000000LL + r.b * 1000 + r.c; }
double c_rf3(RF3 r) { return r.a * 1000000 + r.b * 1000 + r.c; }
double c_rlf3(RLF3 r) { return r.x * 1000000.0 + r.f[0] * 10000 + r.f[1] * 100 + r.f[2]; }
double c_rnest(RNEST r) { return r.f * 10000 + r.n.g * 100 + r.n.b; }
long long c_rs8(RS8 r) { return (long long)strlen(r.s) * 1000 + r.s[0]; }
double c_rds8(RDS8 r) { return r.d * 1000 + r.s[1]; }
long long c_r20(R20 r) { return r.a[0] + r.a[1] * 10 + r.a[2] * 100 + r.a[3] * 1000 + r.a[4] * 10000; }
long long c_r24(R24 r) { return r.a * 1000000 + r.b * 1000 + r.c; }

/* after five integers the two-register record goes to the stack, and the
   sixth integer still takes the last register */
long long c_after5(long long a, long long b, long long c, long long d, long long e, R12 r, long long f) {
    return (a + b + c + d + e) * 1000000000LL + c_r12(r) * 10 + f;
}
/* after seven doubles a two-double record goes to the stack, the eighth
   double takes xmm7 */
double c_after7(double a, double b, double c, double d, double e, double f, double g, RDD r, double h) {
    return (a + b + c + d + e + f + g) * 1e6 + c_rdd(r) * 10 + h;
}
/* records mixed with scalars in every register kind */
double c_mixed(int i, RLD x, float s, RDL y, R3 z, double d, RF3 w) {
    return i + c_rld(x) + s + c_rdl(y) + c_r3(z) + d + c_rf3(w);
}

/* records as results */
R1 c_make_r1(int n) { R1 r = {(signed char)-n}; return r; }
R3 c_make_r3(int n) { R3 r = {(signed char)n, (signed char)(n + 1), (signed char)(n + 2)}; return r; }
R7 c_make_r7(int n) {
    R7 r;
    for (int i = 0; i < 7; ++i) r.x[i] = (unsigned char)(n + i);
    return r;
}
RD c_make_rd(double d) { RD r = {d * 2}; return r; }
RFF c_make_rff(float a) { RFF r = {a, a / 2}; return r; }
RLD c_make_rld(long long a) { RLD r = {a, a + 0.5}; return r; }
RDL c_make_rdl(long long a) { RDL r = {a + 0.25, -a}; return r; }
RDD c_make_rdd(double a) { RDD r = {a, -a}; return r; }
R12 c_make_r12(int a) { R12 r = {a, a * 2, a * 3}; return r; }
RF3 c_make_rf3(float a) { RF3 r = {a, a + 1, a + 2}; return r; }
RLF3 c_make_rlf3(int a) { RLF3 r = {a, {a + 0.5f, a + 1.5f, a + 2.5f}}; return r; }
RNEST c_make_rnest(float a) { RNEST r = {a, {a * 2, (signed char)-7}}; return r; }
RS8 c_make_rs8(void) { RS8 r = {"seven.."}; return r; }
RDS8 c_make_rds8(double d) { RDS8 r = {d, "abc"}; return r; }
R20 c_make_r20(int a) { R20 r = {{a, a + 1, a + 2, a + 3, a + 4}}; return r; }
R24 c_make_r24(long long a) { R24 r = {a, a * 2, a * 3}; return r; }

/* zvc procedures called from C: records in, records out */
typedef R12 (*F12)(R12, RDL, long long);
typedef RDL (*FDL)(double, RLD, R3);
typedef R24 (*F24)(R24, RF3);
long long c_call_back(F12 f, FDL g, F24 h, char* out, int size) {
    R12 a = {1, 2, 3};
    RDL b = {4.5, 6};
    R12 r = f(a, b, 7);
    RLD c = {8, 9.25};
    R3 d = {10, 11, 12};
    RDL s = g(0.5, c, d);
    R24 e = {13, 14, 15};
    RF3 w = {1.5f, 2.5f, 3.5f};
    R24 t = h(e, w);
    snprintf(out, (size_t)size, "C got %d %d %d / %g %lld / %lld %lld %lld", r.a, r.b, r.c, s.d, s.a, t.a, t.b, t.c);
    return r.a + r.b + r.c + s.a + t.c;
}

/* a zvc comparator for qsort */
void c_sort(int* v, int n, int (*cmp)(const void*, const void*)) {
    extern void qsort(void*, size_t, size_t, int (*)(const void*, const void*));
    qsort(v, (size_t)n, sizeof *v, cmp);
}

/* a variadic C procedure reading what zvc passes */
double c_vsum(int n, ...) {
    va_list ap;
    va_start(ap, n);
    double t = 0;
    for (int i = 0; i < n; ++i) t += (i & 1) ? va_arg(ap, double) : (double)va_arg(ap, long long);
    va_end(ap);
    return t;
}
