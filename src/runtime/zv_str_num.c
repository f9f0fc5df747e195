/* Number to text: STR in both dialect forms, HEX, OCT and BIN, and the
   byte images of MK and CV. The texts are those the compiler gives when it
   folds the same value as a constant: DOUBLE "%.16g", SINGLE "%.7g", a
   trailing "." removed; booleans "true"/"false"; integers in decimal. */
#include <stdio.h>
#include <string.h>

#include "zv_num.h"
#include "zv_str.h"

/* Writes v in decimal plus a terminating NUL and returns the digit count without the NUL. The
   largest value has 20 digits, so buf must have room for 21 bytes. */
int zv__FmtUInt64(char *buf, uint64_t v)
{
    /* the digits counted first, then written from the last, two at a time */
    static const char pairs[201] = "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
                                   "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
                                   "8081828384858687888990919293949596979899";
    static const uint64_t tens[20] = {1ull, 10ull, 100ull, 1000ull, 10000ull, 100000ull, 1000000ull,
                                      10000000ull, 100000000ull, 1000000000ull, 10000000000ull,
                                      100000000000ull, 1000000000000ull, 10000000000000ull,
                                      100000000000000ull, 1000000000000000ull, 10000000000000000ull,
                                      100000000000000000ull, 1000000000000000000ull, 10000000000000000000ull};
    /* Starting at 1 makes zero one digit long. For 12345 the loop stops at n = 5, since tens[4] is
       10000 and tens[5] is 100000; the n < 20 test comes first so that tens is never read past its
       end. */
    int n = 1;
    while (n < 20 && v >= tens[n]) n++;
    char *p = buf + n;
    *p = '\0';
    /* Each round takes the two lowest digits as an index into pairs: 12345 gives 45, so offset 90
       holds "45", then 23, leaving 1 for the single-digit branch below. Working backwards from the
       counted end lands the first digit exactly on buf[0]. */
    while (v >= 100) {
        unsigned k = (unsigned)(v % 100) * 2;
        v /= 100;
        *--p = pairs[k + 1];
        *--p = pairs[k];
    }
    if (v >= 10) {
        unsigned k = (unsigned)v * 2;
        *--p = pairs[k + 1];
        *--p = pairs[k];
    } else {
        *--p = (char)('0' + v);
    }
    return n;
}

int zv__FmtInt64(char *buf, int64_t v)
{
    if (v < 0) {
        buf[0] = '-';
        /* Negating in unsigned arithmetic keeps the lowest int64_t value defined, whose magnitude
           9223372036854775808 does not fit in int64_t. The added 1 counts the sign. */
        return 1 + zv__FmtUInt64(buf + 1, (uint64_t)0 - (uint64_t)v);
    }
    return zv__FmtUInt64(buf, (uint64_t)v);
}

/* Guards the creation of zv_clocale, so threads formatting their first number at the same time
   still build a single locale object. */
static pthread_once_t zv_clocale_once = PTHREAD_ONCE_INIT;
static locale_t zv_clocale;

static void zv_CLocaleMake(void)
{
    zv_clocale = newlocale(LC_ALL_MASK, "C", (locale_t)0);
}

/* The result is shared by all callers and must not be freed by them. It is 0 when newlocale
   failed, which callers have to test for. */
locale_t zv__CLocale(void)
{
    pthread_once(&zv_clocale_once, zv_CLocaleMake);
    return zv_clocale;
}

/* Formats with the given number of significant digits and returns the text's length. A whole value
   gets no point, so 3.0 becomes "3", while 1e16 at 16 digits switches to the exponent form
   "1e+16". */
static int zv_FmtFloat(char *buf, double v, int digits)
{
    /* snprintf takes its decimal point from the current locale, so a program that has set one with
       a comma would otherwise get "0,5". uselocale changes just the calling thread; without a C
       locale the current one stays in force. */
    locale_t c = zv__CLocale(), old = c ? uselocale(c) : (locale_t)0;
    int n = snprintf(buf, ZV_NUMBUF, "%.*g", digits, v);
    /* The caller's locale must come back before any return, or the rest of the thread would keep
       running under the C locale. */
    if (c) uselocale(old);
    if (n < 0) n = 0;
    /* snprintf returns the length the full text would have had, so a cut text needs its length
       brought back to what buf really holds. */
    if (n >= ZV_NUMBUF) n = ZV_NUMBUF - 1;
    if (n > 1 && buf[n - 1] == '.') buf[--n] = '\0';
    return n;
}

int zv__FmtDouble(char *buf, double v)
{
    return zv_FmtFloat(buf, v, 16);
}

int zv__FmtSingle(char *buf, float v)
{
    /* Widening to double is exact, and the 7 digits hide the binary tail: 0.1f is about
       0.100000001490116 as a double but prints as "0.1". */
    return zv_FmtFloat(buf, (double)v, 7);
}

int zv__FmtBool(char *buf, int v)
{
    const char *t = v ? "true" : "false";
    size_t n = strlen(t);
    /* The extra byte copies the terminating NUL, which the returned length leaves out. */
    memcpy(buf, t, n + 1);
    return (int)n;
}

/* The qb form: one leading blank when the value is not negative. */
static ZVSTRING *zv_QbText(const char *text, int n, int blank)
{
    /* The text is passed with its length, and the blank adds one character: 5 becomes " 5", while
       -5 stays "-5" because its sign takes that place. */
    ZVSTRING *s = zv__StrTempAlloc(n + (blank ? 1 : 0));
    if (s->data) {
        if (blank) s->data[0] = ' ';
        memcpy(s->data + (blank ? 1 : 0), text, (size_t)n);
    }
    return s;
}

ZVSTRING *zv_BoolToStr(int8_t v)
{
    return v ? zv__StrTempCopy("true", 4) : zv__StrTempCopy("false", 5);
}

ZVSTRING *zv_IntToStr(int32_t v)
{
    char b[ZV_NUMBUF];
    /* The formatter fills b and returns its length before the copy is entered, and the copy is
       made while b is still in scope. The other conversions here rely on the same nesting. */
    return zv__StrTempCopy(b, zv__FmtInt64(b, v));
}

ZVSTRING *zv_UIntToStr(uint32_t v)
{
    char b[ZV_NUMBUF];
    return zv__StrTempCopy(b, zv__FmtUInt64(b, v));
}

ZVSTRING *zv_LongintToStr(int64_t v)
{
    char b[ZV_NUMBUF];
    return zv__StrTempCopy(b, zv__FmtInt64(b, v));
}

ZVSTRING *zv_ULongintToStr(uint64_t v)
{
    char b[ZV_NUMBUF];
    return zv__StrTempCopy(b, zv__FmtUInt64(b, v));
}

ZVSTRING *zv_FloatToStr(float v)
{
    char b[ZV_NUMBUF];
    return zv__StrTempCopy(b, zv__FmtSingle(b, v));
}

ZVSTRING *zv_DoubleToStr(double v)
{
    char b[ZV_NUMBUF];
    return zv__StrTempCopy(b, zv__FmtDouble(b, v));
}

ZVSTRING *zv_IntToStrQB(int32_t v)
{
    char b[ZV_NUMBUF];
    return zv_QbText(b, zv__FmtInt64(b, v), v >= 0);
}

ZVSTRING *zv_UIntToStrQB(uint32_t v)
{
    char b[ZV_NUMBUF];
    /* An unsigned value is never negative, so the blank is unconditional. */
    return zv_QbText(b, zv__FmtUInt64(b, v), 1);
}

ZVSTRING *zv_LongintToStrQB(int64_t v)
{
    char b[ZV_NUMBUF];
    return zv_QbText(b, zv__FmtInt64(b, v), v >= 0);
}

ZVSTRING *zv_ULongintToStrQB(uint64_t v)
{
    char b[ZV_NUMBUF];
    return zv_QbText(b, zv__FmtUInt64(b, v), 1);
}

ZVSTRING *zv_FloatToStrQB(float v)
{
    char b[ZV_NUMBUF];
    return zv_QbText(b, zv__FmtSingle(b, v), !(v < 0));
}

ZVSTRING *zv_DoubleToStrQB(double v)
{
    char b[ZV_NUMBUF];
    return zv_QbText(b, zv__FmtDouble(b, v), !(v < 0));
}

/* ---- HEX, OCT, BIN ---- */

/* Digits of v in base 2^shift, upper case; with digits > 0 exactly that
   many: zero-padded, or the lowest ones of a wider value. */
static ZVSTRING *zv_Digits(uint64_t v, int shift, int32_t digits)
{
    static const char xd[] = "0123456789ABCDEF";
    char tmp[70];
    int n = 0;
    /* The mask selects one digit's bits: shift 4 gives 15, shift 1 gives 1. */
    uint64_t mask = ((uint64_t)1 << shift) - 1;
    /* Digits are collected lowest first, and testing v after the first one makes zero come out as
       "0". */
    do {
        tmp[n++] = xd[v & mask];
        v >>= shift;
    } while (v);
    int want = n;
    /* Zero or a negative count keeps the natural length. The cap of 64 is the length of a full
       64-bit value in binary and keeps the padding inside tmp. */
    if (digits > 0) want = digits > 64 ? 64 : digits;
    while (n < want) tmp[n++] = '0';
    ZVSTRING *s = zv__StrTempAlloc(want);
    /* Reverses the digits and drops the high ones when want is below n: 0x1234 with 2 digits is
       held as "4321" and yields "34". */
    for (int i = 0; i < want && s->data; i++) s->data[i] = tmp[want - 1 - i];
    return s;
}

/* The parameter type sets the width before v is widened to 64 bits without sign extension, so a
   byte of -1 gives "FF" in HEX rather than sixteen F digits. */
#define ZV_DIGIT_ROWS(N, SHIFT)                                                                  \
    ZVSTRING *zv_##N##_b(uint8_t v) { return zv_Digits(v, SHIFT, 0); }                          \
    ZVSTRING *zv_##N##_s(uint16_t v) { return zv_Digits(v, SHIFT, 0); }                         \
    ZVSTRING *zv_##N##_i(uint32_t v) { return zv_Digits(v, SHIFT, 0); }                         \
    ZVSTRING *zv_##N##_l(uint64_t v) { return zv_Digits(v, SHIFT, 0); }                         \
    ZVSTRING *zv_##N##_p(void *v) { return zv_Digits((uint64_t)(uintptr_t)v, SHIFT, 0); }       \
    ZVSTRING *zv_##N##Ex_b(uint8_t v, int32_t d) { return zv_Digits(v, SHIFT, d); }             \
    ZVSTRING *zv_##N##Ex_s(uint16_t v, int32_t d) { return zv_Digits(v, SHIFT, d); }            \
    ZVSTRING *zv_##N##Ex_i(uint32_t v, int32_t d) { return zv_Digits(v, SHIFT, d); }            \
    ZVSTRING *zv_##N##Ex_l(uint64_t v, int32_t d) { return zv_Digits(v, SHIFT, d); }            \
    ZVSTRING *zv_##N##Ex_p(void *v, int32_t d) { return zv_Digits((uint64_t)(uintptr_t)v, SHIFT, d); }

ZV_DIGIT_ROWS(HEX, 4)
ZV_DIGIT_ROWS(BIN, 1)

/* Octal digits are three bits each, which the shift form above cannot do
   for the top digit of a 64-bit value. */
static ZVSTRING *zv_OctDigits(uint64_t v, int32_t digits)
{
    char tmp[70];
    int n = 0;
    do {
        tmp[n++] = (char)('0' + (v & 7));
        v >>= 3;
    } while (v);
    int want = n;
    if (digits > 0) want = digits > 64 ? 64 : digits;
    while (n < want) tmp[n++] = '0';
    ZVSTRING *s = zv__StrTempAlloc(want);
    for (int i = 0; i < want && s->data; i++) s->data[i] = tmp[want - 1 - i];
    return s;
}

ZVSTRING *zv_OCT_b(uint8_t v) { return zv_OctDigits(v, 0); }
ZVSTRING *zv_OCT_s(uint16_t v) { return zv_OctDigits(v, 0); }
ZVSTRING *zv_OCT_i(uint32_t v) { return zv_OctDigits(v, 0); }
ZVSTRING *zv_OCT_l(uint64_t v) { return zv_OctDigits(v, 0); }
ZVSTRING *zv_OCT_p(void *v) { return zv_OctDigits((uint64_t)(uintptr_t)v, 0); }
ZVSTRING *zv_OCTEx_b(uint8_t v, int32_t d) { return zv_OctDigits(v, d); }
ZVSTRING *zv_OCTEx_s(uint16_t v, int32_t d) { return zv_OctDigits(v, d); }
ZVSTRING *zv_OCTEx_i(uint32_t v, int32_t d) { return zv_OctDigits(v, d); }
ZVSTRING *zv_OCTEx_l(uint64_t v, int32_t d) { return zv_OctDigits(v, d); }
ZVSTRING *zv_OCTEx_p(void *v, int32_t d) { return zv_OctDigits((uint64_t)(uintptr_t)v, d); }

/* ---- MK and CV: byte images, little-endian ---- */

ZVSTRING *zv_MKD(double v) { return zv__StrTempCopy((const char *)&v, sizeof v); }
ZVSTRING *zv_MKS(float v) { return zv__StrTempCopy((const char *)&v, sizeof v); }
ZVSTRING *zv_MKSHORT(int16_t v) { return zv__StrTempCopy((const char *)&v, sizeof v); }
/* The image is as wide as ZVINT, whereas the MKL image is always 4 bytes. The length is passed
   explicitly because an image may contain zero bytes. */
ZVSTRING *zv_MKI(ZVINT v) { return zv__StrTempCopy((const char *)&v, sizeof v); }
ZVSTRING *zv_MKL(int32_t v) { return zv__StrTempCopy((const char *)&v, sizeof v); }
ZVSTRING *zv_MKLONGINT(int64_t v) { return zv__StrTempCopy((const char *)&v, sizeof v); }

/* The first size bytes of s into out; missing bytes are 0. */
static void zv_CvBytes(ZVSTRING *s, void *out, size_t size)
{
    ZV_STRARG a = zv__StrArgDesc(s);
    /* Clearing first gives short input defined high bytes: "A" read as a 16-bit value is 65, and
       an empty string gives 0. Bytes beyond size are ignored. */
    memset(out, 0, size);
    memcpy(out, a.p, a.n < (int64_t)size ? (size_t)a.n : size);
    /* Released after the copy, since a.p may point into the temporary being released. */
    zv__StrArgDone(&a);
}

double zv_CVD(ZVSTRING *s)
{
    double v;
    zv_CvBytes(s, &v, sizeof v);
    return v;
}

float zv_CVS(ZVSTRING *s)
{
    float v;
    zv_CvBytes(s, &v, sizeof v);
    return v;
}

int16_t zv_CVSHORT(ZVSTRING *s)
{
    int16_t v;
    zv_CvBytes(s, &v, sizeof v);
    return v;
}

int32_t zv_CVL(ZVSTRING *s)
{
    int32_t v;
    zv_CvBytes(s, &v, sizeof v);
    return v;
}

int64_t zv_CVLONGINT(ZVSTRING *s)
{
    int64_t v;
    zv_CvBytes(s, &v, sizeof v);
    return v;
}

/* Reinterprets the bits without converting the value; memcpy does this without breaking the
   aliasing rules. The three functions below work alike, so zv_CVLFROMS(1.0f) gives 0x3F800000, or
   1065353216. */
double zv_CVDFROMLONGINT(int64_t v)
{
    double d;
    memcpy(&d, &v, sizeof d);
    return d;
}

float zv_CVSFROML(int32_t v)
{
    float f;
    memcpy(&f, &v, sizeof f);
    return f;
}

int32_t zv_CVLFROMS(float v)
{
    int32_t l;
    memcpy(&l, &v, sizeof l);
    return l;
}

int64_t zv_CVLONGINTFROMD(double v)
{
    int64_t l;
    memcpy(&l, &v, sizeof l);
    return l;
}
