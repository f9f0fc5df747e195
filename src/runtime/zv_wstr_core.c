/* Wide strings: allocation, release, assignment in all directions,
   concatenation, "&=", comparison, LEN, SWAP and the conversions between
   8-bit and wide text. */
#include <stdlib.h>
#include <string.h>

#include "zv_num.h"
#include "zv_wstr.h"

/* Builds the wide-string results the rest of the runtime hands out and stores wide or 8-bit text
   into destinations the caller owns. New strings get their memory from zv__WNew, which sets a
   terminator at both ends but leaves the characters between them unset, so its callers fill them
   and those that may stop short write their own terminator. Lengths are measured with zv__WLen
   before anything is written, which is what lets a source overlap its destination. Storing
   functions clip to the destination's length, while building functions return NULL once an
   allocation has failed and the error is set. */
uint32_t *zv__WNew(int64_t n)
{
    if (n < 0) n = 0;
    /* The first bound keeps (n + 1) * 4 from overflowing size_t; the second holds wide strings to
       the same limit as ZV_STR_MAXLEN. */
    if (n >= (int64_t)(SIZE_MAX / sizeof(uint32_t)) - 1 || n > ZV_STR_MAXLEN) {
        zv__ErrorSet(ZV_ERR_OUTOFMEM);
        return NULL;
    }
    uint32_t *w = (uint32_t *)malloc((size_t)(n + 1) * sizeof *w);
    if (!w) {
        zv__ErrorSet(ZV_ERR_OUTOFMEM);
        return NULL;
    }
    w[0] = 0;
    w[n] = 0;
    return w;
}

/* With n of 0 or less p is not read, so NULL is accepted. The copy goes through memcpy because p
   may lie at an unaligned address, while w comes from malloc and can be indexed directly. */
uint32_t *zv__WCopy(const uint32_t *p, int64_t n)
{
    uint32_t *w = zv__WNew(n);
    if (w && n > 0) {
        memcpy(w, p, (size_t)n * sizeof *w);
        w[n] = 0;
    }
    return w;
}

uint32_t *zv__WFromBytes(const char *p, int64_t n)
{
    uint32_t *w = zv__WNew(n);
    if (!w) return NULL;
    /* The cast stops a char above 127 from being sign-extended: byte 0xE9 becomes 0xE9, not
       0xFFFFFFE9. */
    for (int64_t i = 0; i < n; i++) w[i] = (unsigned char)p[i];
    w[n > 0 ? n : 0] = 0;
    return w;
}

int zv__Utf8Put(uint32_t c, char *o)
{
    if (c < 0x80) {
        o[0] = (char)c;
        return 1;
    }
    /* Surrogates and values past the last code point have no UTF-8 form, so they are replaced
       before the length is chosen and come out as the three bytes EF BF BD. */
    if ((c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) c = 0xFFFD;
    if (c < 0x800) {
        o[0] = (char)(0xC0 | (c >> 6));
        o[1] = (char)(0x80 | (c & 0x3F));
        return 2;
    }
    /* For example 0x20AC gives E2 (top 4 bits), 82 (middle 6) and AC (low 6). */
    if (c < 0x10000) {
        o[0] = (char)(0xE0 | (c >> 12));
        o[1] = (char)(0x80 | ((c >> 6) & 0x3F));
        o[2] = (char)(0x80 | (c & 0x3F));
        return 3;
    }
    o[0] = (char)(0xF0 | (c >> 18));
    o[1] = (char)(0x80 | ((c >> 12) & 0x3F));
    o[2] = (char)(0x80 | ((c >> 6) & 0x3F));
    o[3] = (char)(0x80 | (c & 0x3F));
    return 4;
}

uint32_t *zv__WFromUtf8(const char *p, int64_t n)
{
    /* Each character takes at least one byte of input, so n characters are room enough; k may end
       up smaller, hence the terminator at k. */
    uint32_t *w = zv__WNew(n);
    if (!w) return NULL;
    const unsigned char *s = (const unsigned char *)p;
    int64_t i = 0, k = 0;
    while (i < n) {
        uint32_t c = s[i++];
        /* Number of continuation bytes the lead byte asks for. C0, C1, F5 and above, and a stray
           continuation byte get 0 and become U+FFFD below. */
        int more = c >= 0xF0 && c <= 0xF4 ? 3 : c >= 0xE0 && c <= 0xEF ? 2 : c >= 0xC2 && c <= 0xDF ? 1 : 0;
        if (c >= 0x80 && !more) {
            c = 0xFFFD;
        } else if (more) {
            /* The mask keeps the payload bits of the lead byte: 0x1F, 0x0F or 0x07 for 1, 2 or 3
               more bytes. E2 82 AC runs 0x2, 0x82, 0x20AC. */
            uint32_t v = c & (0x3F >> more);
            int j = 0;
            /* Stops at the first byte that is not a continuation without consuming it, so a broken
               sequence yields one U+FFFD and that byte is decoded afresh. */
            for (; j < more && i < n && (s[i] & 0xC0) == 0x80; j++) v = (v << 6) | (s[i++] & 0x3F);
            c = j < more ? 0xFFFD : v;
        }
        w[k++] = c;
    }
    w[k] = 0;
    return w;
}

ZVSTRING *zv__WToTemp(const uint32_t *p, int64_t n)
{
    ZVSTRING *s = zv__StrTempAlloc(n);
    for (int64_t i = 0; i < n && s->data; i++) s->data[i] = zv__WToByte(zv__WGet(p, i));
    return s;
}

void zv__WStoreTo(uint32_t *dst, int64_t dstlen, const uint32_t *p, int64_t n)
{
    if (!dst) return;
    /* One place is kept for the terminator: with dstlen 10 and 12 characters, 9 are stored and the
       zero goes to index 9. */
    if (dstlen > 0 && n > dstlen - 1) n = dstlen - 1;
    /* memmove, since p may point into dst; the terminator follows the move so that it cannot
       overwrite source text still to be read. */
    if (n > 0) memmove(dst, p, (size_t)n * sizeof *dst);
    zv__WPut(dst, n > 0 ? n : 0, 0);
}

void zv__WStoreBytes(uint32_t *dst, int64_t dstlen, const char *p, int64_t n)
{
    if (!dst) return;
    if (dstlen > 0 && n > dstlen - 1) n = dstlen - 1;
    for (int64_t i = 0; i < n; i++) zv__WPut(dst, i, (unsigned char)p[i]);
    zv__WPut(dst, n > 0 ? n : 0, 0);
}

/* ---- allocation and assignment ---- */

uint32_t *zv_WstrAlloc(ZVINT chars)
{
    return zv__WNew(chars);
}

void zv_WstrDelete(uint32_t *w)
{
    free(w);
}

uint32_t *zv_WstrAssign(uint32_t *dst, ZVINT dstlen, uint32_t *src)
{
    /* Assigning a buffer to itself changes nothing, not even to clip it to dstlen. */
    if (dst != src) zv__WStoreTo(dst, dstlen, src, zv__WLen(src));
    return dst;
}

uint32_t *zv_WstrAssignFromA(uint32_t *dst, ZVINT dstlen, void *src, ZVINT srclen)
{
    ZV_STRARG a = zv__StrArg(src, srclen);
    zv__WStoreBytes(dst, dstlen, a.p, a.n);
    /* The argument is released only after its bytes are stored, because a.p is read until then. */
    zv__StrArgDone(&a);
    return dst;
}

/* Wide text into an 8-bit destination (pointer, length kind, fixed flag). */
static ZVSTRING *zv_ToNarrow(void *dst, int64_t dstlen, const uint32_t *src, int32_t fixflag)
{
    int64_t n = zv__WLen(src);
    char buf[256];
    /* Text under 256 characters uses the stack, which leaves room for the terminator. The whole
       text is narrowed before dst is touched, so a failed allocation leaves dst as it was. */
    char *t = n < (int64_t)sizeof buf ? buf : (char *)malloc((size_t)n + 1);
    if (!t) {
        zv__ErrorSet(ZV_ERR_OUTOFMEM);
        return (ZVSTRING *)dst;
    }
    for (int64_t i = 0; i < n; i++) t[i] = zv__WToByte(zv__WGet(src, i));
    t[n] = '\0';
    zv__StrStoreTo(dst, dstlen, fixflag, t, n);
    if (t != buf) free(t);
    return (ZVSTRING *)dst;
}

ZVSTRING *zv_WstrAssignToA(void *dst, ZVINT dstlen, uint32_t *src, int32_t fixflag)
{
    return zv_ToNarrow(dst, dstlen, src, fixflag);
}

ZVSTRING *zv_WstrAssignToA_Init(void *dst, ZVINT dstlen, uint32_t *src, ZVINT fixflag)
{
    /* Length -1 marks a ZVSTRING descriptor. It is emptied first because this form takes a
       destination that holds no string yet, and its old contents must not reach the store. */
    if (dstlen == -1 && dst) {
        ZVSTRING *d = (ZVSTRING *)dst;
        d->data = NULL;
        d->len = 0;
        d->size = 0;
    }
    return zv_ToNarrow(dst, dstlen, src, (int32_t)fixflag);
}

/* ---- concatenation and comparison ---- */

static uint32_t *zv_Join(const uint32_t *a, int64_t na, const uint32_t *b, int64_t nb)
{
    uint32_t *w = zv__WNew(na + nb);
    if (!w) return NULL;
    /* Lengths are tested first so that a NULL operand, which counts as empty, is never passed to
       memcpy. */
    if (na > 0) memcpy(w, a, (size_t)na * sizeof *w);
    if (nb > 0) memcpy(w + na, b, (size_t)nb * sizeof *w);
    w[na + nb] = 0;
    return w;
}

uint32_t *zv_WstrConcat(uint32_t *a, uint32_t *b)
{
    return zv_Join(a, zv__WLen(a), b, zv__WLen(b));
}

uint32_t *zv_WstrConcatWA(uint32_t *a, void *b, ZVINT blen)
{
    ZV_STRARG y = zv__StrArg(b, blen);
    int64_t na = zv__WLen(a);
    uint32_t *w = zv__WNew(na + y.n);
    if (w) {
        if (na > 0) memcpy(w, a, (size_t)na * sizeof *w);
        for (int64_t i = 0; i < y.n; i++) w[na + i] = (unsigned char)y.p[i];
        w[na + y.n] = 0;
    }
    /* Reached on the failure path too, so the 8-bit argument is released whether or not w was
       allocated. */
    zv__StrArgDone(&y);
    return w;
}

uint32_t *zv_WstrConcatAW(void *a, ZVINT alen, uint32_t *b)
{
    ZV_STRARG x = zv__StrArg(a, alen);
    int64_t nb = zv__WLen(b);
    uint32_t *w = zv__WNew(x.n + nb);
    if (w) {
        for (int64_t i = 0; i < x.n; i++) w[i] = (unsigned char)x.p[i];
        if (nb > 0) memcpy(w + x.n, b, (size_t)nb * sizeof *w);
        w[x.n + nb] = 0;
    }
    zv__StrArgDone(&x);
    return w;
}

uint32_t *zv_WstrConcatAssign(uint32_t *dst, ZVINT dstlen, uint32_t *src)
{
    if (!dst) return dst;
    int64_t cur = zv__WLen(dst);
    /* Clamping the present length first keeps the room left from going negative. With dstlen 10, 7
       characters present and 5 to add, 2 are appended and the terminator lands at index 9. */
    if (dstlen > 0 && cur > dstlen - 1) cur = dstlen - 1;
    int64_t n = zv__WLen(src);
    if (dstlen > 0 && n > dstlen - 1 - cur) n = dstlen - 1 - cur;
    /* Both lengths were taken beforehand, so appending a string to itself works although its
       terminator is overwritten here. */
    if (n > 0) memmove(dst + cur, src, (size_t)n * sizeof *dst);
    zv__WPut(dst, cur + (n > 0 ? n : 0), 0);
    return dst;
}

/* Orders by unsigned character value, without any locale. When one text is the start of the other
   the shorter comes first, and NULL equals an empty string. */
int32_t zv_WstrCompare(uint32_t *a, uint32_t *b)
{
    int64_t na = zv__WLen(a), nb = zv__WLen(b);
    int64_t m = na < nb ? na : nb;
    for (int64_t i = 0; i < m; i++) {
        uint32_t x = zv__WGet(a, i), y = zv__WGet(b, i);
        if (x != y) return x < y ? -1 : 1;
    }
    return (na > nb) - (na < nb);
}

ZVINT zv_WstrLen(uint32_t *w)
{
    return zv__WLen(w);
}

void zv_WstrSwap(uint32_t *a, ZVINT alen, uint32_t *b, ZVINT blen)
{
    if (!a || !b || a == b) return;
    int64_t na = zv__WLen(a), nb = zv__WLen(b);
    /* Both texts are copied before either is overwritten. If one copy fails neither side changes,
       and each store clips to its own destination's length. */
    uint32_t *ca = zv__WCopy(a, na);
    uint32_t *cb = zv__WCopy(b, nb);
    if (ca && cb) {
        zv__WStoreTo(a, alen, cb, nb);
        zv__WStoreTo(b, blen, ca, na);
    }
    free(ca);
    free(cb);
}

/* ---- 8-bit and wide text ---- */

ZVSTRING *zv_WstrToStr(uint32_t *w)
{
    return zv__WToTemp(w, zv__WLen(w));
}

uint32_t *zv_StrToWstr(char *s)
{
    /* A NULL pointer gives a new empty string, which the caller frees like any other. */
    return zv__WFromBytes(s ? s : "", s ? (int64_t)strlen(s) : 0);
}

/* ---- numbers to wide text: the same text as the 8-bit forms ---- */

static uint32_t *zv_NumWide(const char *b, int n)
{
    /* The formatters return the length of the text they wrote, which serves here as the byte
       count. */
    return zv__WFromBytes(b, n);
}

uint32_t *zv_BoolToWstr(int8_t v)
{
    char b[ZV_NUMBUF];
    return zv_NumWide(b, zv__FmtBool(b, v));
}

uint32_t *zv_IntToWstr(int32_t v)
{
    char b[ZV_NUMBUF];
    return zv_NumWide(b, zv__FmtInt64(b, v));
}

uint32_t *zv_UIntToWstr(uint32_t v)
{
    char b[ZV_NUMBUF];
    return zv_NumWide(b, zv__FmtUInt64(b, v));
}

uint32_t *zv_LongintToWstr(int64_t v)
{
    char b[ZV_NUMBUF];
    return zv_NumWide(b, zv__FmtInt64(b, v));
}

uint32_t *zv_ULongintToWstr(uint64_t v)
{
    char b[ZV_NUMBUF];
    return zv_NumWide(b, zv__FmtUInt64(b, v));
}

uint32_t *zv_FloatToWstr(float v)
{
    char b[ZV_NUMBUF];
    return zv_NumWide(b, zv__FmtSingle(b, v));
}

uint32_t *zv_DoubleToWstr(double v)
{
    char b[ZV_NUMBUF];
    return zv_NumWide(b, zv__FmtDouble(b, v));
}
