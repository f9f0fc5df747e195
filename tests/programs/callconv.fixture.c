/* The C side of the calling-convention program: procedures of every
   convention that describe what they received, procedures that call the
   program's procedures through pointers with known arguments, and records
   passed and returned by value. */
#include <stdint.h>
#include <stdio.h>

#if defined(__i386__)
#define CC_STDCALL __attribute__((stdcall))
#define CC_FASTCALL __attribute__((fastcall))
#else
#define CC_STDCALL
#define CC_FASTCALL
#endif

typedef struct R1 { int8_t a; } R1;
typedef struct R3 { uint8_t a, b, c; } R3;
typedef struct R8 { int32_t a, b; } R8;
typedef struct R12 { int32_t a; float b; int16_t c; } R12;
typedef struct RD { double d; int8_t b; } RD;

static char text[256];

const char *c_text(void) { return text; }

int32_t c_cdecl(int8_t a, int16_t b, int32_t c, int64_t d, float e, double f, const char *s)
{
    snprintf(text, sizeof text, "cdecl %d %d %d %lld %g %g %s", a, b, c, (long long)d, e, f, s);
    return a + b + c;
}

int32_t CC_STDCALL c_stdcall(int8_t a, int16_t b, int32_t c, int64_t d, float e, double f, const char *s)
{
    snprintf(text, sizeof text, "stdcall %d %d %d %lld %g %g %s", a, b, c, (long long)d, e, f, s);
    return a + b + c;
}

/* a and b travel in registers, the rest on the stack */
int32_t CC_FASTCALL c_fastcall(int32_t a, int16_t b, int64_t c, int8_t d, double e)
{
    snprintf(text, sizeof text, "fastcall %d %d %lld %d %g", a, b, (long long)c, d, e);
    return a - b;
}

/* a 64-bit first parameter does not travel in registers */
int64_t CC_FASTCALL c_fastcall64(int64_t a, const char *s, int32_t n)
{
    snprintf(text, sizeof text, "fastcall64 %lld %s %d", (long long)a, s, n);
    return a * 2 + n;
}

double c_doubles(float a, double b) { return a * b; }
float CC_STDCALL c_floats(float a, float b) { return a / b; }

int32_t c_records(R1 r1, R3 r3, R8 r8, R12 r12, RD rd)
{
    snprintf(text, sizeof text, "records %d %u %u %u %d %d %d %g %d %g %d", r1.a, r3.a, r3.b, r3.c, r8.a, r8.b,
             r12.a, r12.b, r12.c, rd.d, rd.b);
    return r1.a + r3.a + r3.b + r3.c + r8.a + r8.b + r12.a + r12.c + rd.b;
}

int32_t CC_STDCALL c_records_std(int32_t n, R3 r3, R12 r12)
{
    snprintf(text, sizeof text, "records stdcall %d %u %u %u %d %g %d", n, r3.a, r3.b, r3.c, r12.a, r12.b, r12.c);
    return n + r3.a;
}

R8 c_make_r8(int32_t a, int32_t b) { R8 r = {a, b}; return r; }
R3 CC_STDCALL c_make_r3(uint8_t a) { R3 r = {a, (uint8_t)(a + 1), (uint8_t)(a + 2)}; return r; }
RD c_make_rd(double d) { RD r = {d, 9}; return r; }
R12 CC_FASTCALL c_make_r12(int32_t a, int16_t c) { R12 r = {a, 0.25f, c}; return r; }

/* calls through the program's pointers */
int32_t c_call_cdecl(int32_t (*f)(int8_t, int64_t, double, R12)) { R12 r = {7, 1.5f, -3}; return f(-5, 5000000000LL, 2.5, r); }
int32_t c_call_stdcall(int32_t (CC_STDCALL *f)(int16_t, R3, int32_t)) { R3 r = {1, 2, 3}; return f(-300, r, 70000); }
int32_t c_call_fastcall(int32_t (CC_FASTCALL *f)(int32_t, int32_t, int32_t)) { return f(100, 20, 3); }
int64_t c_call_fastcall64(int64_t (CC_FASTCALL *f)(int8_t, int64_t, int16_t)) { return f(-1, -4000000000LL, 2); }
R8 c_call_make(R8 (*f)(int32_t)) { return f(21); }
R12 c_call_make_std(R12 (CC_STDCALL *f)(int32_t, int32_t)) { return f(4, 5); }
double c_call_double(double (CC_STDCALL *f)(double, float)) { return f(1.25, 2.0f); }
