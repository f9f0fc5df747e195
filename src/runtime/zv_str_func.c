/* String built-ins: MID (function and statement), LEFT, RIGHT, SPACE,
   STRING, LSET and RSET, ASC, CHR, INSTR and INSTRREV (with ANY), the TRIM
   family, UCASE and LCASE. Positions are 1-based; a start or count out of
   range gives an empty result or 0, never an access outside the text. */
#include <stdarg.h>
#include <stdlib.h>
#include <string.h>

#include "zv_str.h"

/* A new temporary holding n bytes of a's text from offset off, releasing a. */
static ZVSTRING *zv_SubStr(ZV_STRARG *a, int64_t off, int64_t n)
{
    ZVSTRING *r;
    if (n <= 0) {
        r = zv__StrTempEmpty();
    } else if (off == 0 && n == a->n && a->tmp) {
        /* the whole of a temporary: it is the result */
        r = a->tmp;
        a->tmp = NULL;
        return r;
    } else {
        r = zv__StrTempCopy(a->p + off, n);
    }
    zv__StrArgDone(a);
    return r;
}

ZVSTRING *zv_StrMid(ZVSTRING *s, ZVINT start, ZVINT len)
{
    ZV_STRARG a = zv__StrArgDesc(s);
    if (start < 1 || start > a.n || len == 0) return zv_SubStr(&a, 0, 0);
    int64_t rest = a.n - (start - 1);
    int64_t n = len < 0 || len > rest ? rest : len;
    return zv_SubStr(&a, start - 1, n);
}

ZVSTRING *zv_LEFT(ZVSTRING *s, ZVINT n)
{
    ZV_STRARG a = zv__StrArgDesc(s);
    return zv_SubStr(&a, 0, n > a.n ? a.n : n);
}

ZVSTRING *zv_RIGHT(ZVSTRING *s, ZVINT n)
{
    ZV_STRARG a = zv__StrArgDesc(s);
    if (n > a.n) n = a.n;
    return zv_SubStr(&a, a.n - (n > 0 ? n : 0), n);
}

/* dst = n bytes of a's text from offset off, releasing a: a variable whose
   own buffer holds the text takes it in place (the source may be dst
   itself); anything else is assigned a temporary as the functions make. */
static __attribute__((noinline)) void zv_SubStrToSlow(ZVSTRING *dst, ZV_STRARG *a, int64_t off, int64_t n)
{
    if (n > 0 && dst && dst->data && !((ZVUINT)dst->size & ZV_STR_FLAGS) && (ZVUINT)n < (ZVUINT)dst->size) {
        zv__StrCopy(dst->data, a->p + off, n);
        dst->data[n] = '\0';
        dst->len = n;
        zv__StrArgDone(a);
        return;
    }
    zv_StrAssign(dst, -1, zv_SubStr(a, off, n), -1, 0);
}
/* The same, inline for a short text from a source that is no temporary. */
static inline void zv_SubStrTo(ZVSTRING *dst, ZV_STRARG *a, int64_t off, int64_t n)
{
    if (ZV_LIKELY(!a->tmp && n > 0 && n <= 16 && dst && dst->data && !((ZVUINT)dst->size & ZV_STR_FLAGS) &&
                  (ZVUINT)n < (ZVUINT)dst->size)) {
        zv__StrCopy(dst->data, a->p + off, n);
        dst->data[n] = '\0';
        dst->len = n;
        return;
    }
    zv_SubStrToSlow(dst, a, off, n);
}

void zv_StrMidTo(ZVSTRING *s, ZVINT start, ZVINT len, ZVSTRING *dst)
{
    ZV_STRARG a = zv__StrArgDesc(s);
    if (start < 1 || start > a.n || len == 0) {
        zv_SubStrTo(dst, &a, 0, 0);
        return;
    }
    int64_t rest = a.n - (start - 1);
    zv_SubStrTo(dst, &a, start - 1, len < 0 || len > rest ? rest : len);
}

void zv_LeftTo(ZVSTRING *s, ZVINT n, ZVSTRING *dst)
{
    ZV_STRARG a = zv__StrArgDesc(s);
    zv_SubStrTo(dst, &a, 0, n > a.n ? a.n : n);
}

void zv_RightTo(ZVSTRING *s, ZVINT n, ZVSTRING *dst)
{
    ZV_STRARG a = zv__StrArgDesc(s);
    if (n > a.n) n = a.n;
    zv_SubStrTo(dst, &a, a.n - (n > 0 ? n : 0), n);
}

void zv_LEFTSELF(ZVSTRING *s, ZVINT n)
{
    if (!zv__StrWritable(s)) {
        zv__StrRelease(s);
        return;
    }
    if (n < 0) n = 0;
    if (n < s->len) {
        s->len = n;
        s->data[n] = '\0';
    }
    zv__StrRelease(s);
}

static ZVSTRING *zv_Fill(int64_t count, unsigned char c)
{
    ZVSTRING *r = zv__StrTempAlloc(count);
    if (r->data) memset(r->data, c, (size_t)count);
    return r;
}

ZVSTRING *zv_SPACE(ZVINT n)
{
    return zv_Fill(n, ' ');
}

/* A character code as CHR takes it: unsigned, above 255 it is 255. */
static unsigned char zv_CharCode(int64_t code)
{
    return (uint64_t)code > 255 ? 255 : (unsigned char)code;
}

ZVSTRING *zv_StrFill1(ZVINT count, int32_t code)
{
    return zv_Fill(count, zv_CharCode((int64_t)(uint32_t)code));
}

ZVSTRING *zv_StrFill2(ZVINT count, ZVSTRING *s)
{
    ZV_STRARG a = zv__StrArgDesc(s);
    unsigned char c = a.n > 0 ? (unsigned char)a.p[0] : 0;
    int64_t n = a.n > 0 ? count : 0;
    zv__StrArgDone(&a);
    return zv_Fill(n, c);
}

ZVSTRING *zv_CHR(int32_t count, ...)
{
    if (count <= 0) return zv__StrTempEmpty();
    ZVSTRING *r = zv__StrTempAlloc(count);
    va_list ap;
    va_start(ap, count);
    for (int32_t i = 0; i < count; i++) {
        int64_t code = va_arg(ap, ZVINT);
        if (r->data) r->data[i] = (char)zv_CharCode(code);
    }
    va_end(ap);
    return r;
}

uint32_t zv_ASC(ZVSTRING *s, ZVINT pos)
{
    if (ZV_LIKELY(s && !zv__StrIsTemp(s)))
        return s->data && pos >= 1 && pos <= s->len ? (unsigned char)s->data[pos - 1] : 0;
    ZV_STRARG a = zv__StrArgDesc(s);
    uint32_t c = pos >= 1 && pos <= a.n ? (unsigned char)a.p[pos - 1] : 0;
    zv__StrArgDone(&a);
    return c;
}

/* ---- LSET, RSET, MID statement: written into the destination's characters ---- */

/* Room of a destination: its length, or the whole fixed-length string it wraps. */
static int64_t zv_DestRoom(const ZVSTRING *d)
{
    if (!zv__StrWritable(d)) return 0;
    if (zv__StrFlags(d) & ZV_STR_FIXBUF) return zv__StrCap(d) - 1;
    return d->len > 0 ? d->len : 0;
}

static void zv_LRset(ZVSTRING *dst, ZVSTRING *src, int right)
{
    ZV_STRARG a = zv__StrArgDesc(src);
    int64_t room = zv_DestRoom(dst);
    if (room > 0) {
        int64_t n = a.n < room ? a.n : room;
        char *p = dst->data;
        if (right) {
            memset(p, ' ', (size_t)(room - n));
            memmove(p + room - n, a.p, (size_t)n);
        } else {
            memmove(p, a.p, (size_t)n);
            memset(p + n, ' ', (size_t)(room - n));
        }
        p[room] = '\0';
        dst->len = room;
    }
    zv__StrArgDone(&a);
    zv__StrRelease(dst);
}

void zv_StrLset(ZVSTRING *dst, ZVSTRING *src)
{
    zv_LRset(dst, src, 0);
}

void zv_StrRset(ZVSTRING *dst, ZVSTRING *src)
{
    zv_LRset(dst, src, 1);
}

void zv_StrAssignMid(ZVSTRING *dst, ZVINT start, ZVINT len, ZVSTRING *src)
{
    ZV_STRARG a = zv__StrArgDesc(src);
    int64_t have = zv__StrWritable(dst) && dst->len > 0 ? dst->len : 0;
    if (start >= 1 && start <= have) {
        int64_t n = a.n;
        if (len >= 0 && len < n) n = len;
        if (n > have - (start - 1)) n = have - (start - 1);
        memmove(dst->data + start - 1, a.p, (size_t)n);
    }
    zv__StrArgDone(&a);
    zv__StrRelease(dst);
}

/* ---- INSTR, INSTRREV ---- */

/* Patterns up to this length are found by their first byte and a compare
   of the rest; longer ones by memmem, whose set-up only pays off for them. */
#define ZV_FIND_SHORT 16

/* The first place of the n-byte pattern b (n >= 1) in the m bytes at a. */
static inline const char *zv_Find(const char *a, int64_t m, const char *b, int64_t n)
{
    if (n > m) return NULL;
    if (n == 1) return (const char *)memchr(a, b[0], (size_t)m);
    if (n > ZV_FIND_SHORT) return (const char *)memmem(a, (size_t)m, b, (size_t)n);
    const char *last = a + (m - n);
    const unsigned char first = (unsigned char)b[0];
    for (const char *p = a; p <= last; p++) {
        p = (const char *)memchr(p, first, (size_t)(last - p + 1));
        if (!p) return NULL;
        int64_t k = 1;
        while (k < n && p[k] == b[k]) k++;
        if (k == n) return p;
    }
    return NULL;
}

/* The first place of the n-byte pattern p in a at or after start, 0 when none. */
static inline int64_t zv_InstrAt(int64_t start, const ZV_STRARG *a, const char *p, int64_t n)
{
    if (start < 1 || n <= 0 || start - 1 > a->n - n) return 0;
    const char *hit = zv_Find(a->p + start - 1, a->n - (start - 1), p, n);
    return hit ? hit - a->p + 1 : 0;
}

ZVINT zv_StrInstr(ZVINT start, ZVSTRING *s, ZVSTRING *pattern)
{
    ZV_STRARG a = zv__StrArgDesc(s), b = zv__StrArgDesc(pattern);
    int64_t r = zv_InstrAt(start, &a, b.p, b.n);
    zv__StrArgDone(&a);
    zv__StrArgDone(&b);
    return r;
}

static __attribute__((noinline)) int64_t zv_StrInstrLitSlow(int64_t start, ZVSTRING *s, const char *pattern,
                                                             int64_t n)
{
    ZV_STRARG a = zv__StrArgDesc(s);
    int64_t r = pattern ? zv_InstrAt(start, &a, pattern, n) : 0;
    zv__StrArgDone(&a);
    return r;
}

ZVINT zv_StrInstrLit(ZVINT start, ZVSTRING *s, char *pattern, ZVINT n)
{
    /* one character in a variable's text */
    if (n == 1 && pattern && s && s->data && !zv__StrIsTemp(s) && start >= 1 && start <= s->len) {
        const char *hit = (const char *)memchr(s->data + start - 1, pattern[0], (size_t)(s->len - (start - 1)));
        return hit ? hit - s->data + 1 : 0;
    }
    return zv_StrInstrLitSlow(start, s, pattern, n);
}

static void zv_CharSet(const ZV_STRARG *b, unsigned char set[256])
{
    memset(set, 0, 256);
    for (int64_t i = 0; i < b->n; i++) set[(unsigned char)b->p[i]] = 1;
}

ZVINT zv_StrInstrAny(ZVINT start, ZVSTRING *s, ZVSTRING *pattern)
{
    ZV_STRARG a = zv__StrArgDesc(s), b = zv__StrArgDesc(pattern);
    int64_t r = 0;
    if (start >= 1 && b.n > 0 && start <= a.n) {
        if (b.n == 1) {
            const char *hit = (const char *)memchr(a.p + start - 1, b.p[0], (size_t)(a.n - (start - 1)));
            if (hit) r = hit - a.p + 1;
        } else {
            unsigned char set[256];
            zv_CharSet(&b, set);
            for (int64_t i = start - 1; i < a.n; i++)
                if (set[(unsigned char)a.p[i]]) {
                    r = i + 1;
                    break;
                }
        }
    }
    zv__StrArgDone(&a);
    zv__StrArgDone(&b);
    return r;
}

/* The last position a match may start at for INSTRREV's start (-1: the end). */
static int64_t zv_RevLimit(int64_t start, int64_t n, int64_t plen)
{
    if (start == -1 || start > n) start = n;
    if (start > n - plen + 1) start = n - plen + 1;
    return start;
}

ZVINT zv_StrInstrRev(ZVSTRING *s, ZVSTRING *pattern, ZVINT start)
{
    ZV_STRARG a = zv__StrArgDesc(s), b = zv__StrArgDesc(pattern);
    int64_t r = 0;
    if ((start >= 1 || start == -1) && b.n > 0 && b.n <= a.n) {
        for (int64_t i = zv_RevLimit(start, a.n, b.n); i >= 1; i--)
            if (a.p[i - 1] == b.p[0] && memcmp(a.p + i - 1, b.p, (size_t)b.n) == 0) {
                r = i;
                break;
            }
    }
    zv__StrArgDone(&a);
    zv__StrArgDone(&b);
    return r;
}

ZVINT zv_StrInstrRevAny(ZVSTRING *s, ZVSTRING *pattern, ZVINT start)
{
    ZV_STRARG a = zv__StrArgDesc(s), b = zv__StrArgDesc(pattern);
    int64_t r = 0;
    if ((start >= 1 || start == -1) && b.n > 0 && a.n > 0) {
        unsigned char set[256];
        zv_CharSet(&b, set);
        for (int64_t i = zv_RevLimit(start, a.n, 1); i >= 1; i--)
            if (set[(unsigned char)a.p[i - 1]]) {
                r = i;
                break;
            }
    }
    zv__StrArgDone(&a);
    zv__StrArgDone(&b);
    return r;
}

/* ---- the TRIM family ---- */

enum { ZV_TRIM_LEFT = 1, ZV_TRIM_RIGHT = 2, ZV_TRIM_BOTH = 3 };

/* Strips characters of a set (any) or whole repeats of a text (ex). */
static ZVSTRING *zv_Trim(ZVSTRING *s, ZVSTRING *chars, int sides, int any)
{
    ZV_STRARG a = zv__StrArgDesc(s), b;
    if (chars) b = zv__StrArgDesc(chars);
    else {
        b.p = " ";
        b.n = 1;
        b.tmp = NULL;
    }
    int64_t lo = 0, hi = a.n;
    if (b.n > 0) {
        if (any || b.n == 1) {
            unsigned char set[256];
            zv_CharSet(&b, set);
            if (sides & ZV_TRIM_LEFT)
                while (lo < hi && set[(unsigned char)a.p[lo]]) lo++;
            if (sides & ZV_TRIM_RIGHT)
                while (hi > lo && set[(unsigned char)a.p[hi - 1]]) hi--;
        } else {
            if (sides & ZV_TRIM_LEFT)
                while (hi - lo >= b.n && memcmp(a.p + lo, b.p, (size_t)b.n) == 0) lo += b.n;
            if (sides & ZV_TRIM_RIGHT)
                while (hi - lo >= b.n && memcmp(a.p + hi - b.n, b.p, (size_t)b.n) == 0) hi -= b.n;
        }
    }
    zv__StrArgDone(&b);
    return zv_SubStr(&a, lo, hi - lo);
}

ZVSTRING *zv_TRIM(ZVSTRING *s) { return zv_Trim(s, NULL, ZV_TRIM_BOTH, 1); }
ZVSTRING *zv_TrimAny(ZVSTRING *s, ZVSTRING *chars) { return zv_Trim(s, chars, ZV_TRIM_BOTH, 1); }
ZVSTRING *zv_TrimEx(ZVSTRING *s, ZVSTRING *pattern) { return zv_Trim(s, pattern, ZV_TRIM_BOTH, 0); }
ZVSTRING *zv_RTRIM(ZVSTRING *s) { return zv_Trim(s, NULL, ZV_TRIM_RIGHT, 1); }
ZVSTRING *zv_RTrimAny(ZVSTRING *s, ZVSTRING *chars) { return zv_Trim(s, chars, ZV_TRIM_RIGHT, 1); }
ZVSTRING *zv_RTrimEx(ZVSTRING *s, ZVSTRING *pattern) { return zv_Trim(s, pattern, ZV_TRIM_RIGHT, 0); }
ZVSTRING *zv_LTRIM(ZVSTRING *s) { return zv_Trim(s, NULL, ZV_TRIM_LEFT, 1); }
ZVSTRING *zv_LTrimAny(ZVSTRING *s, ZVSTRING *chars) { return zv_Trim(s, chars, ZV_TRIM_LEFT, 1); }
ZVSTRING *zv_LTrimEx(ZVSTRING *s, ZVSTRING *pattern) { return zv_Trim(s, pattern, ZV_TRIM_LEFT, 0); }

/* ---- UCASE, LCASE: ASCII letters only, in both modes ---- */

static ZVSTRING *zv_Case(ZVSTRING *s, int lower)
{
    ZV_STRARG a = zv__StrArgDesc(s);
    ZVSTRING *r;
    if (a.tmp && (zv__StrFlags(a.tmp) & ZV_STR_TEMP) && a.tmp->data) {
        /* a temporary's own characters change in place */
        r = a.tmp;
    } else {
        r = zv__StrTempCopy(a.p, a.n);
        zv__StrArgDone(&a);
    }
    char lo = lower ? 'A' : 'a', hi = lower ? 'Z' : 'z';
    for (int64_t i = 0; i < r->len && r->data; i++)
        if (r->data[i] >= lo && r->data[i] <= hi) r->data[i] ^= 0x20;
    return r;
}

ZVSTRING *zv_StrLcase2(ZVSTRING *s, int32_t mode)
{
    ZV_UNUSED(mode);
    return zv_Case(s, 1);
}

ZVSTRING *zv_StrUcase2(ZVSTRING *s, int32_t mode)
{
    ZV_UNUSED(mode);
    return zv_Case(s, 0);
}
