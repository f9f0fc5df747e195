/* The C side of records_c_abi.bas: records of 1 to 24 bytes passed by value
   among many integer and floating-point arguments, returned, and passed to
   and returned from the program's own procedures through pointers. */
#include <stddef.h>

typedef struct { signed char a; } R1;
typedef struct { short a; } R2;
typedef struct { signed char a, b, c; } R3;
typedef struct { float f; } R4;
typedef struct { int a; signed char b; } R5;
typedef struct { short a, b, c; } R6;
typedef struct { char s[7]; } R7;
typedef struct { double d; } R8;
typedef struct { float a, b; } R8F;
typedef struct { signed char b[9]; } R9;
typedef struct { int a, b, c; } R12;
typedef struct { float x, y, z; } R12F;
typedef struct { long long a; double d; } R16ID;
typedef struct { double d; int a; } R16DI;
typedef struct { double x, y; } R16DD;
typedef struct { int a[5]; } R20;
typedef struct { double a, b, c; } R24;
#pragma pack(push, 1)
typedef struct { signed char b; double d; } P9;
#pragma pack(pop)

/* Folds the text into one number in which position counts: with ASCII, "abc5" gives 97, 389, 1266
   and finally 3851. The loop ends at the first zero byte or after seven characters, because s can
   be full with no terminator. */
static double text7(R7 g) {
    double t = 0;
    for (int i = 0; i < 7 && g.s[i]; ++i) t = t * 3 + g.s[i];
    return t;
}

/* Apart from i1 and the text, each field has its own prime as weight, so a value that arrives in
   the wrong place changes the sum. Factors such as 2.0 make the integer products double, which
   keeps them from overflowing int. */
double sum1(int i1, R1 a, double d1, R2 b, int i2, R3 c, float f1, R4 d, long long i3, R5 e, R6 f, R7 g,
            double d2, R8 h, R8F k, int i4) {
    return i1 + 2.0 * a.a + 3 * d1 + 5.0 * b.a + 7.0 * i2 + 11.0 * c.a + 13.0 * c.b + 17.0 * c.c + 19 * f1 +
           23 * d.f + 29.0 * i3 + 31.0 * e.a + 37.0 * e.b + 41.0 * f.a + 43.0 * f.b + 47.0 * f.c + text7(g) +
           53 * d2 + 59 * h.d + 61 * k.a + 67 * k.b + 71.0 * i4;
}

/* Doubling t at each step gives the nine bytes the weights 256 down to 1, so two unequal bytes
   that change places show in the result. */
double sum2(R9 a, R12 b, R12F c, R16ID d, R16DI e, R16DD f, int i1, double d1) {
    double t = 0;
    for (int i = 0; i < 9; ++i) t = t * 2 + a.b[i];
    return t + 3.0 * b.a + 5.0 * b.b + 7.0 * b.c + 11 * c.x + 13 * c.y + 17 * c.z + 19.0 * d.a + 23 * d.d +
           29 * e.d + 31.0 * e.a + 37 * f.x + 41 * f.y + 43.0 * i1 + 47 * d1;
}

/* the registers run out: records that no longer fit go on the stack whole */
double sum3(int i1, int i2, int i3, int i4, int i5, R16ID a, int i6, R16DD b, double d1, double d2, double d3,
            double d4, double d5, double d6, double d7, R16DD c, R12F d, long long i7) {
    /* Under the x86-64 System V convention i1 to i5 and a.a use up the six integer registers; a.d,
       b and d1 to d5 use up the eight floating-point ones. The order of the parameters decides
       this, so keep it. */
    return i1 + 2.0 * i2 + 3.0 * i3 + 5.0 * i4 + 7.0 * i5 + 11.0 * a.a + 13 * a.d + 17.0 * i6 + 19 * b.x + 23 * b.y +
           29 * d1 + 31 * d2 + 37 * d3 + 41 * d4 + 43 * d5 + 47 * d6 + 53 * d7 + 59 * c.x + 61 * c.y + 67 * d.x +
           71 * d.y + 73 * d.z + 79.0 * i7;
}

/* R20 and R24 are larger than 16 bytes and the packed P9 has d at offset 1, so x86-64 System V
   passes all three in memory. */
double sum4(R20 a, R24 b, P9 c, int i) {
    return a.a[0] + 2.0 * a.a[1] + 3.0 * a.a[2] + 5.0 * a.a[3] + 7.0 * a.a[4] + 11 * b.a + 13 * b.b + 17 * b.c +
           19.0 * c.b + 23 * c.d + 29.0 * i;
}

/* The value survives the cast for k from -28 to 227; k = 1 gives -99. */
R1 mk1(int k) { R1 r = {(signed char)(k - 100)}; return r; }
R2 mk2(int k) { R2 r = {(short)(k * 1000)}; return r; }
R3 mk3(int k) { R3 r = {(signed char)k, (signed char)(k + 1), (signed char)(-k)}; return r; }
R4 mk4(int k) { R4 r = {k * 0.25f}; return r; }
R5 mk5(int k) { R5 r = {k * 100000, (signed char)(k + 7)}; return r; }
R6 mk6(int k) { R6 r = {(short)k, (short)(2 * k), (short)(-3 * k)}; return r; }
/* k = 13 gives "abc3" and three zero bytes, so text7 stops after four characters. */
R7 mk7(int k) { R7 r = {{'a', 'b', 'c', (char)('0' + k % 10), 0, 0, 0}}; return r; }
R8 mk8(int k) { R8 r = {k / 8.0}; return r; }
R8F mk8f(int k) { R8F r = {k * 1.5f, k * -2.5f}; return r; }
R9 mk9(int k) { R9 r; for (int i = 0; i < 9; ++i) r.b[i] = (signed char)(k + i); return r; }
R12 mk12(int k) { R12 r = {k, k * k, -k}; return r; }
R12F mk12f(int k) { R12F r = {k * 0.5f, k * 0.75f, k * -1.25f}; return r; }
/* LL makes the product 64 bits wide: k = 3 gives 3000000000, too large for a 32-bit int. */
R16ID mk16id(int k) { R16ID r = {k * 1000000000LL, k * 0.125}; return r; }
R16DI mk16di(int k) { R16DI r = {k * 3.5, k * 9}; return r; }
R16DD mk16dd(int k) { R16DD r = {k * 1.0625, k * -0.5}; return r; }
R20 mk20(int k) { R20 r; for (int i = 0; i < 5; ++i) r.a[i] = k * (i + 1); return r; }
R24 mk24(int k) { R24 r = {k * 0.1, k * 0.2, k * 0.3}; return r; }
P9 mkp9(int k) { P9 r = {(signed char)k, k * 2.25}; return r; }

/* the program's procedures called from C with records, and their results */
typedef R16DI (*CB1)(R16DI, R12F, int, double);
typedef R24 (*CB2)(R24, R9, P9);
typedef R8F (*CB3)(R3, R8F, float);

/* Multiplying t by 7 before each addition makes the order of the nine results count: the first
   ends up multiplied by 7 eight times, the last not at all. */
double call_back(CB1 f1, CB2 f2, CB3 f3) {
    double t = 0;
    for (int i = 1; i <= 3; ++i) {
        R16DI r = f1(mk16di(i), mk12f(i), i, i * 0.5);
        t = t * 7 + r.d + r.a;
        R24 s = f2(mk24(i), mk9(i), mkp9(i));
        t = t * 7 + s.a + 2 * s.b + 3 * s.c;
        R8F u = f3(mk3(i), mk8f(i), i * 0.25f);
        t = t * 7 + u.a + 2 * u.b;
    }
    return t;
}
