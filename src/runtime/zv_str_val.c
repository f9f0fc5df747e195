/* Text to number: the VAL family and the readers READ and INPUT share. */
#include <ctype.h>
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "zv_num.h"
#include "zv_str.h"

/* Converts text to doubles, 64-bit integers and truth values by moving a cursor that stops at an
   explicit end, so no terminating NUL is needed. The numeric converters skip blanks, read a sign,
   try a radix form and otherwise take decimal digits, ignoring whatever follows the number. Text
   that holds no number gives 0 rather than an error. The zv_VAL functions open a string argument,
   pass its pointer and length to a converter and close the argument once the result is in hand. */
typedef struct ZV_SCAN {
    const char *p;
    const char *end;
} ZV_SCAN;

static void zv_SkipBlanks(ZV_SCAN *s)
{
    while (s->p < s->end && (*s->p == ' ' || *s->p == '\t')) s->p++;
}

/* Reads a sign; returns 1 for minus. */
static int zv_ReadSign(ZV_SCAN *s)
{
    if (s->p < s->end && (*s->p == '-' || *s->p == '+')) return *s->p++ == '-';
    return 0;
}

static int zv_DigitValue(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    /* 99 is above every base in use, so the caller's d >= base test ends the number at any other
       character. */
    return 99;
}

/* A radix form "&H..", "&O..", "&B.." or "&" followed by octal digits:
   reads it into *v and returns 1; returns 0 when the text has no such prefix. */
static int zv_ReadRadix(ZV_SCAN *s, uint64_t *v)
{
    if (s->end - s->p < 2 || s->p[0] != '&') return 0;
    int base;
    const char *q = s->p + 1;
    switch (*q) {
    case 'h': case 'H': base = 16; q++; break;
    case 'o': case 'O': base = 8; q++; break;
    case 'b': case 'B': base = 2; q++; break;
    /* q still points just past the '&' here, so the first octal digit is not lost: "&17" gives 15. */
    default: base = 8; break;
    }
    uint64_t r = 0;
    while (q < s->end) {
        int d = zv_DigitValue(*q);
        if (d >= base) break;
        /* Overflow wraps modulo 2^64, which leaves the low 64 bits of an overlong number. */
        r = r * (uint64_t)base + (uint64_t)d;
        q++;
    }
    s->p = q;
    *v = r;
    return 1;
}

/* Matches a prefix, not a whole word. Only the text is lowered, so word must be given in lower
   case. */
static int zv_MatchWord(const char *p, const char *end, const char *word)
{
    size_t n = strlen(word);
    if ((size_t)(end - p) < n) return 0;
    for (size_t i = 0; i < n; i++)
        if (tolower((unsigned char)p[i]) != word[i]) return 0;
    return 1;
}

double zv__TextToDouble(const char *p, int64_t n)
{
    ZV_SCAN s = {p, p + (n > 0 ? n : 0)};
    zv_SkipBlanks(&s);
    int neg = zv_ReadSign(&s);
    uint64_t iv;
    if (zv_ReadRadix(&s, &iv)) return neg ? -(double)iv : (double)iv;
    /* the texts the number formatting makes of infinities and NaNs */
    if (zv_MatchWord(s.p, s.end, "inf")) return neg ? -INFINITY : INFINITY;
    if (zv_MatchWord(s.p, s.end, "nan")) return neg ? -NAN : NAN;
    char buf[400];
    size_t k = 0;
    int digits = 0;
    long extra = 0; /* integer digits that did not fit in buf */
    /* leading zeros take no room from the digits that count */
    while (s.end - s.p > 1 && s.p[0] == '0' && isdigit((unsigned char)s.p[1])) {
        s.p++;
        digits++;
    }
    while (s.p < s.end && isdigit((unsigned char)*s.p)) {
        /* Up to 384 characters are kept; the last 16 bytes are reserved for the exponent and the
           NUL. An integer of 400 digits keeps 384 and leaves extra at 16, so "e16" restores its
           magnitude. */
        if (k < sizeof buf - 16) buf[k++] = *s.p;
        else extra++;
        s.p++;
        digits++;
    }
    if (s.p < s.end && *s.p == '.') {
        if (k < sizeof buf - 16) buf[k++] = '.';
        s.p++;
        while (s.p < s.end && isdigit((unsigned char)*s.p)) {
            if (k < sizeof buf - 16) buf[k++] = *s.p;
            s.p++;
            digits++;
        }
    }
    if (!digits) return 0.0;
    long e = 0;
    /* 'D' marks an exponent too, but strtod does not know it, so the exponent is parsed here and
       written back with 'e': "1.5D3" becomes "1.5e3". */
    if (s.p < s.end && strchr("eEdD", *s.p)) {
        const char *q = s.p + 1;
        int eneg = 0;
        if (q < s.end && (*q == '+' || *q == '-')) eneg = *q++ == '-';
        while (q < s.end && isdigit((unsigned char)*q)) {
            /* The cap keeps e below 1000000, so a long exponent cannot overflow the long, yet it
               is still far outside a double's range. */
            if (e < 100000) e = e * 10 + (*q - '0');
            q++;
        }
        if (eneg) e = -e;
    }
    e += extra;
    if (e != 0) k += (size_t)snprintf(buf + k, sizeof buf - k, "e%ld", e);
    buf[k] = '\0';
    /* The C locale fixes '.' as the decimal point whatever locale the program has set. */
    locale_t c = zv__CLocale();
    double v = c ? strtod_l(buf, NULL, c) : strtod(buf, NULL);
    return neg ? -v : v;
}

/* Reads digits only, so "12.9" gives 12 and "1e3" gives 1. Overflow wraps, and a minus sign is
   applied by unsigned negation, which is defined for every value. */
uint64_t zv__TextToInt(const char *p, int64_t n)
{
    ZV_SCAN s = {p, p + (n > 0 ? n : 0)};
    zv_SkipBlanks(&s);
    int neg = zv_ReadSign(&s);
    uint64_t v = 0;
    if (!zv_ReadRadix(&s, &v)) {
        while (s.p < s.end && isdigit((unsigned char)*s.p)) v = v * 10 + (uint64_t)(*s.p++ - '0');
    }
    return neg ? (uint64_t)0 - v : v;
}

/* True when the text's number has a fraction or an exponent. */
static int zv_IsFloatText(const char *p, int64_t n)
{
    ZV_SCAN s = {p, p + (n > 0 ? n : 0)};
    zv_SkipBlanks(&s);
    zv_ReadSign(&s);
    if (s.p < s.end && *s.p == '&') return 0;
    if (zv_MatchWord(s.p, s.end, "inf") || zv_MatchWord(s.p, s.end, "nan")) return 1;
    while (s.p < s.end && isdigit((unsigned char)*s.p)) s.p++;
    return s.p < s.end && strchr(".eEdD", *s.p) != NULL;
}

int64_t zv__TextToIntRounded(const char *p, int64_t n)
{
    /* Plain integers skip the double, which would lose digits above 2^53. */
    if (!zv_IsFloatText(p, n)) return (int64_t)zv__TextToInt(p, n);
    /* nearbyint follows the current rounding mode; under the default one, ties go to even, so
       "2.5" gives 2 and "3.5" gives 4. */
    double d = nearbyint(zv__TextToDouble(p, n));
    if (d != d) return 0;
    /* The constant rounds to 2^63 as a double, one more than INT64_MAX, so >= is needed:
       converting that value to int64_t would be undefined. */
    if (d >= 9223372036854775807.0) return INT64_MAX;
    if (d <= -9223372036854775808.0) return INT64_MIN;
    return (int64_t)d;
}

int zv__TextToBool(const char *p, int64_t n)
{
    ZV_SCAN s = {p, p + (n > 0 ? n : 0)};
    zv_SkipBlanks(&s);
    if (zv_MatchWord(s.p, s.end, "true")) return 1;
    if (zv_MatchWord(s.p, s.end, "false")) return 0;
    return zv__TextToDouble(p, n) != 0.0;
}

double zv_VAL(ZVSTRING *s)
{
    ZV_STRARG a = zv__StrArgDesc(s);
    double v = zv__TextToDouble(a.p, a.n);
    zv__StrArgDone(&a);
    return v;
}

int8_t zv_VALBOOL(ZVSTRING *s)
{
    ZV_STRARG a = zv__StrArgDesc(s);
    int v = zv__TextToBool(a.p, a.n);
    zv__StrArgDone(&a);
    return (int8_t)(v ? 1 : 0);
}

static uint64_t zv_ValInt(ZVSTRING *s)
{
    ZV_STRARG a = zv__StrArgDesc(s);
    uint64_t v = zv__TextToInt(a.p, a.n);
    zv__StrArgDone(&a);
    return v;
}

/* Keeps the low 32 bits: "4294967297" gives 1 and "&HFFFFFFFF" gives -1. */
int32_t zv_VALINT(ZVSTRING *s) { return (int32_t)(uint32_t)zv_ValInt(s); }
uint32_t zv_VALUINT(ZVSTRING *s) { return (uint32_t)zv_ValInt(s); }
int64_t zv_VALLNG(ZVSTRING *s) { return (int64_t)zv_ValInt(s); }
uint64_t zv_VALULNG(ZVSTRING *s) { return zv_ValInt(s); }
