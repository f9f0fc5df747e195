/* Strings: the temporary pool, release, temporary descriptors, assignment,
   concatenation, "&=", comparison, LEN and SWAP. */
#include <stdlib.h>
#include <string.h>

#include "zv_str.h"

/* Free descriptors kept per thread; more are given back to the allocator. */
#define ZV_POOL_KEEP 256

/* What functions return when memory runs out: an empty string that is no
   temporary, so nobody frees it. */
static ZVSTRING zv_str_oom;

static ZVSTRING *zv_PoolGet(void)
{
    ZV_TLS *t = zv__Tls();
    ZV_TEMPDESC *d = t->pool;
    if (d) {
        t->pool = d->next;
        t->poolcount--;
    } else {
        d = (ZV_TEMPDESC *)malloc(sizeof *d);
        if (!d) {
            zv__ErrorSet(ZV_ERR_OUTOFMEM);
            return NULL;
        }
    }
    d->next = NULL;
    d->s.data = NULL;
    d->s.len = 0;
    d->s.size = (int64_t)ZV_STR_POOL;
    return &d->s;
}

static void zv_PoolPut(ZVSTRING *s)
{
    ZV_TLS *t = zv__Tls();
    ZV_TEMPDESC *d = (ZV_TEMPDESC *)s;
    if (t->poolcount >= ZV_POOL_KEEP) {
        free(d);
        return;
    }
    d->next = t->pool;
    t->pool = d;
    t->poolcount++;
}

/* Frees every pooled descriptor of a thread (at its end). */
void zv__StrPoolFree(ZV_TLS *t) ZV_HIDDEN;
void zv__StrPoolFree(ZV_TLS *t)
{
    ZV_TEMPDESC *d = t->pool;
    while (d) {
        ZV_TEMPDESC *next = d->next;
        free(d);
        d = next;
    }
    t->pool = NULL;
    t->poolcount = 0;
}

void zv__StrReleaseTemp(ZVSTRING *s)
{
    uint64_t f = (uint64_t)s->size;
    if (f & ZV_STR_TEMP) free(s->data);
    s->data = NULL;
    s->len = 0;
    s->size = 0;
    if (f & ZV_STR_POOL) zv_PoolPut(s);
}

static int64_t zv_RoundCap(int64_t bytes)
{
    return (bytes + 15) & ~(int64_t)15;
}

ZVSTRING *zv__StrTempEmpty(void)
{
    ZVSTRING *s = zv_PoolGet();
    return s ? s : &zv_str_oom;
}

ZVSTRING *zv__StrTempAlloc(int64_t n)
{
    if (n <= 0) return zv__StrTempEmpty();
    if (n > ZV_STR_MAXLEN) {
        zv__ErrorSet(ZV_ERR_OUTOFMEM);
        return &zv_str_oom;
    }
    int64_t cap = zv_RoundCap(n + 1);
    char *p = (char *)malloc((size_t)cap);
    if (!p) {
        zv__ErrorSet(ZV_ERR_OUTOFMEM);
        return &zv_str_oom;
    }
    ZVSTRING *s = zv_PoolGet();
    if (!s) {
        free(p);
        return &zv_str_oom;
    }
    p[n] = '\0';
    s->data = p;
    s->len = n;
    s->size = (int64_t)((uint64_t)cap | ZV_STR_TEMP | ZV_STR_POOL);
    return s;
}

ZVSTRING *zv__StrTempCopy(const char *p, int64_t n)
{
    ZVSTRING *s = zv__StrTempAlloc(n);
    if (s->data) memcpy(s->data, p, (size_t)n);
    return s;
}

/* True when the descriptor's characters are its own (not wrapped). */
static int zv_StrOwnsData(const ZVSTRING *d)
{
    uint64_t f = zv__StrFlags(d);
    return !(f & (ZV_STR_POOL | ZV_STR_FIXBUF)) || (f & ZV_STR_TEMP);
}

int32_t zv__StrReserve(ZVSTRING *d, int64_t n, int64_t keep, int grow)
{
    if (n < 0 || n > ZV_STR_MAXLEN) return zv__ErrorSet(ZV_ERR_OUTOFMEM);
    uint64_t flags = zv__StrFlags(d);
    int owned = zv_StrOwnsData(d);
    int64_t cap = d->data && owned ? zv__StrCap(d) : 0;
    if (n + 1 <= cap) return 0;
    int64_t want = n + 1;
    if (grow && cap > 0 && cap <= ZV_STR_MAXLEN / 2 && cap * 2 > want) want = cap * 2;
    if (want < 32) want = 32;
    want = zv_RoundCap(want);
    if (keep > n) keep = n;
    char *p;
    if (owned && keep > 0) {
        p = (char *)realloc(d->data, (size_t)want);
        if (!p) return zv__ErrorSet(ZV_ERR_OUTOFMEM);
    } else {
        p = (char *)malloc((size_t)want);
        if (!p) return zv__ErrorSet(ZV_ERR_OUTOFMEM);
        if (keep > 0) memcpy(p, d->data, (size_t)keep);
        if (owned) free(d->data);
        flags &= ~(ZV_STR_FIXBUF | ZV_STR_LITERAL);
        if (flags & ZV_STR_POOL) flags |= ZV_STR_TEMP;
    }
    d->data = p;
    d->size = (int64_t)((uint64_t)want | flags);
    return 0;
}

/* Terminates the text of n bytes in a buffer of room bytes plus the
   terminator; the rest of a fixed-length STRING is cleared, or padded with
   blanks up to the terminator at room. */
static void zv_StrFixPad(char *b, int64_t n, int64_t room, int32_t fixflag)
{
    if (fixflag == ZV_STR_FIX_BLANKS) {
        if (room > n) memset(b + n, ' ', (size_t)(room - n));
        b[room] = '\0';
        return;
    }
    b[n] = '\0';
    if (fixflag && room > n) memset(b + n + 1, 0, (size_t)(room - n));
}

/* Copies n bytes at p (which may lie inside the destination) into the
   destination (dst, dstlen, fixed flag). */
static void zv_StrStore(void *dst, int64_t dstlen, int32_t fixflag, const char *p, int64_t n)
{
    if (!dst) return;
    if (dstlen == -1) {
        ZVSTRING *d = (ZVSTRING *)dst;
        uint64_t f = zv__StrFlags(d);
        if (f & ZV_STR_LITERAL) return;
        if (f & ZV_STR_FIXBUF) {
            /* a fixed-length buffer reached through a temporary descriptor */
            int64_t room = zv__StrCap(d) - 1;
            if (n > room) n = room;
            if (n < 0) n = 0;
            memmove(d->data, p, (size_t)n);
            memset(d->data + n, 0, (size_t)(room - n + 1));
            d->len = n;
            return;
        }
        if (n == 0) {
            if (d->data && zv_StrOwnsData(d)) d->data[0] = '\0';
            else d->data = NULL;
            d->len = 0;
            return;
        }
        if (d->data && zv_StrOwnsData(d) && zv__PtrInside(p, d->data, zv__StrCap(d))) {
            /* the source is part of the destination: it already fits */
            memmove(d->data, p, (size_t)n);
        } else {
            if (zv__StrReserve(d, n, 0, 0) != 0) return;
            memcpy(d->data, p, (size_t)n);
        }
        d->data[n] = '\0';
        d->len = n;
        return;
    }
    char *b = (char *)dst;
    if (dstlen > 0) {
        int64_t room = dstlen - 1;
        if (n > room) n = room;
        memmove(b, p, (size_t)n);
        zv_StrFixPad(b, n, room, fixflag);
    } else {
        /* a text of unknown size (a dereferenced ZSTRING PTR): copied whole */
        memmove(b, p, (size_t)n);
        b[n] = '\0';
    }
}

void zv__StrStoreTo(void *dst, int64_t dstlen, int32_t fixflag, const char *p, int64_t n)
{
    zv_StrStore(dst, dstlen, fixflag, p, n);
}

/* Takes the characters of a temporary that owns them into the variable d. */
static int zv_StrSteal(ZVSTRING *d, ZVSTRING *t)
{
    if (!(zv__StrFlags(t) & ZV_STR_TEMP) || !t->data || t == d) return 0;
    if (zv__StrFlags(d) & (ZV_STR_POOL | ZV_STR_FIXBUF)) return 0;
    free(d->data);
    d->data = t->data;
    d->len = t->len;
    d->size = zv__StrCap(t);
    t->data = NULL;
    t->len = 0;
    t->size &= (int64_t)~ZV_STR_TEMP;
    zv__StrReleaseTemp(t);
    return 1;
}

ZVSTRING *zv_StrAssign(void *dst, ZVINT dstlen, void *src, ZVINT srclen, int32_t fixflag)
{
    ZV_STRARG a = zv__StrArg(src, srclen);
    if (dstlen == -1 && dst && a.tmp && zv_StrSteal((ZVSTRING *)dst, a.tmp)) return (ZVSTRING *)dst;
    if (!(dstlen == -1 && dst == src)) zv_StrStore(dst, dstlen, fixflag, a.p, a.n);
    zv__StrArgDone(&a);
    return (ZVSTRING *)dst;
}

ZVSTRING *zv_StrInit(void *dst, ZVINT dstlen, void *src, ZVINT srclen, int32_t fixflag)
{
    if (dstlen == -1 && dst) {
        ZVSTRING *d = (ZVSTRING *)dst;
        d->data = NULL;
        d->len = 0;
        d->size = 0;
    }
    return zv_StrAssign(dst, dstlen, src, srclen, fixflag);
}

void zv_StrDelete(ZVSTRING *s)
{
    if (!s) return;
    if (zv__StrIsTemp(s)) {
        zv__StrReleaseTemp(s);
        return;
    }
    free(s->data);
    s->data = NULL;
    s->len = 0;
    s->size = 0;
}

int32_t zv_hStrDelTemp(ZVSTRING *s)
{
    zv__StrRelease(s);
    return 0;
}

ZVSTRING *zv_StrConcat(ZVSTRING *dst, void *a, ZVINT alen, void *b, ZVINT blen)
{
    ZV_STRARG x = zv__StrArg(a, alen), y = zv__StrArg(b, blen);
    if (!dst) {
        zv__StrArgDone(&x);
        zv__StrArgDone(&y);
        return &zv_str_oom;
    }
    int64_t n = x.n + y.n;
    dst->data = NULL;
    dst->len = 0;
    dst->size = (int64_t)ZV_STR_TEMP;
    if (n > ZV_STR_MAXLEN) {
        zv__ErrorSet(ZV_ERR_OUTOFMEM);
    } else if (n > 0) {
        ZVSTRING *t = x.tmp;
        if (t && (zv__StrFlags(t) & ZV_STR_TEMP) && t->data && t != dst) {
            /* reuse the left temporary's buffer: chains of + stay linear */
            ZVSTRING keep = {t->data, t->len, zv__StrCap(t)};
            if (zv__StrReserve(&keep, n, x.n, 1) == 0) {
                memcpy(keep.data + x.n, y.p, (size_t)y.n);
                keep.data[n] = '\0';
                dst->data = keep.data;
                dst->len = n;
                dst->size = (int64_t)((uint64_t)keep.size | ZV_STR_TEMP);
                t->data = NULL;
                t->size &= (int64_t)~ZV_STR_TEMP;
            }
        } else {
            int64_t cap = zv_RoundCap(n + 1);
            char *p = (char *)malloc((size_t)cap);
            if (!p) {
                zv__ErrorSet(ZV_ERR_OUTOFMEM);
            } else {
                memcpy(p, x.p, (size_t)x.n);
                memcpy(p + x.n, y.p, (size_t)y.n);
                p[n] = '\0';
                dst->data = p;
                dst->len = n;
                dst->size = (int64_t)((uint64_t)cap | ZV_STR_TEMP);
            }
        }
    }
    zv__StrArgDone(&x);
    zv__StrArgDone(&y);
    return dst;
}

ZVSTRING *zv_StrConcatAssign(void *dst, ZVINT dstlen, void *src, ZVINT srclen, int32_t fixflag)
{
    ZV_STRARG a = zv__StrArg(src, srclen);
    if (!dst || a.n == 0) {
        zv__StrArgDone(&a);
        return (ZVSTRING *)dst;
    }
    if (dstlen == -1) {
        ZVSTRING *d = (ZVSTRING *)dst;
        uint64_t f = zv__StrFlags(d);
        int64_t cur = d->data && d->len > 0 ? d->len : 0;
        if (f & ZV_STR_LITERAL) {
            /* a literal is no place to append to */
        } else if (f & ZV_STR_FIXBUF) {
            if (cur > zv__StrCap(d) - 1) cur = zv__StrCap(d) - 1;
            int64_t room = zv__StrCap(d) - 1 - cur;
            int64_t n = a.n < room ? a.n : (room > 0 ? room : 0);
            memmove(d->data + cur, a.p, (size_t)n);
            d->data[cur + n] = '\0';
            d->len = cur + n;
        } else if (cur == 0 && a.tmp && zv_StrSteal(d, a.tmp)) {
            return d;
        } else if (cur + a.n > ZV_STR_MAXLEN) {
            zv__ErrorSet(ZV_ERR_OUTOFMEM);
        } else {
            int64_t n = cur + a.n;
            int inside = d->data && zv__PtrInside(a.p, d->data, zv__StrCap(d));
            int64_t off = inside ? (int64_t)(a.p - d->data) : 0;
            if (zv__StrReserve(d, n, cur, 1) == 0) {
                if (inside) a.p = d->data + off;
                memmove(d->data + cur, a.p, (size_t)a.n);
                d->data[n] = '\0';
                d->len = n;
            }
        }
    } else {
        char *b = (char *)dst;
        int64_t cur = dstlen > 0 ? (int64_t)strnlen(b, (size_t)(dstlen - 1)) : (int64_t)strlen(b);
        int64_t n = a.n;
        if (dstlen > 0 && n > dstlen - 1 - cur) n = dstlen - 1 - cur;
        if (n > 0) memmove(b + cur, a.p, (size_t)n);
        if (n >= 0) {
            if (dstlen > 0) zv_StrFixPad(b, cur + n, dstlen - 1, fixflag);
            else b[cur + n] = '\0';
        }
    }
    zv__StrArgDone(&a);
    return (ZVSTRING *)dst;
}

ZVSTRING *zv_StrConcatByref(void *dst, ZVINT dstlen, void *src, ZVINT srclen, int32_t fixflag)
{
    return zv_StrConcatAssign(dst, dstlen, src, srclen, fixflag);
}

int32_t zv_StrCompare(void *a, ZVINT alen, void *b, ZVINT blen)
{
    ZV_STRARG x = zv__StrArg(a, alen), y = zv__StrArg(b, blen);
    int64_t m = x.n < y.n ? x.n : y.n;
    int r = memcmp(x.p, y.p, (size_t)m);
    int32_t res = r < 0 ? -1 : r > 0 ? 1 : (x.n > y.n) - (x.n < y.n);
    zv__StrArgDone(&x);
    zv__StrArgDone(&y);
    return res;
}

ZVSTRING *zv_StrAllocTempResult(ZVSTRING *result)
{
    if (!result) return zv__StrTempEmpty();
    if (zv__StrFlags(result) & ZV_STR_POOL) return result;
    ZVSTRING *t = zv_PoolGet();
    if (!t) return &zv_str_oom;
    if (result->data) {
        t->data = result->data;
        t->len = result->len;
        t->size = (int64_t)((uint64_t)zv__StrCap(result) | ZV_STR_TEMP | ZV_STR_POOL);
    }
    result->data = NULL;
    result->len = 0;
    result->size = 0;
    return t;
}

ZVSTRING *zv_StrAllocTempDescZ(char *z)
{
    ZVSTRING *t = zv_PoolGet();
    if (!t) return &zv_str_oom;
    if (z) {
        t->data = (char *)z;
        t->len = (int64_t)strlen(z);
    }
    return t;
}

ZVSTRING *zv_StrAllocTempDescZEx(char *z, ZVINT len)
{
    ZVSTRING *t = zv_PoolGet();
    if (!t) return &zv_str_oom;
    if (z) {
        t->data = (char *)z;
        t->len = len >= 0 ? len : (int64_t)strlen(z);
        t->size = (int64_t)(ZV_STR_POOL | ZV_STR_LITERAL);
    }
    return t;
}

ZVSTRING *zv_StrAllocTempDescF(void *buf, ZVINT size)
{
    ZVSTRING *t = zv_PoolGet();
    if (!t) return &zv_str_oom;
    if (buf) {
        t->data = (char *)buf;
        t->len = size > 0 ? (int64_t)strnlen(t->data, (size_t)(size - 1)) : (int64_t)strlen(t->data);
        int64_t cap = size > 0 ? size : t->len + 1;
        t->size = (int64_t)((uint64_t)cap | ZV_STR_POOL | ZV_STR_FIXBUF);
    }
    return t;
}

ZVINT zv_StrLen(void *s, ZVINT len)
{
    ZV_STRARG a = zv__StrArg(s, len);
    int64_t n = a.n;
    zv__StrArgDone(&a);
    return n;
}

void zv_StrSwap(void *a, ZVINT alen, int32_t afix, void *b, ZVINT blen, int32_t bfix)
{
    if (!a || !b || a == b) return;
    if (alen == -1 && blen == -1) {
        ZVSTRING *x = (ZVSTRING *)a, *y = (ZVSTRING *)b;
        if (!(zv__StrFlags(x) | zv__StrFlags(y))) {
            ZVSTRING t = *x;
            *x = *y;
            *y = t;
            return;
        }
    }
    /* at least one side is a buffer: exchange the texts through copies */
    ZV_STRARG x = zv__StrArg(a, alen), y = zv__StrArg(b, blen);
    char *cx = (char *)malloc((size_t)x.n + 1), *cy = (char *)malloc((size_t)y.n + 1);
    if (!cx || !cy) {
        zv__ErrorSet(ZV_ERR_OUTOFMEM);
    } else {
        memcpy(cx, x.p, (size_t)x.n);
        memcpy(cy, y.p, (size_t)y.n);
        int64_t nx = x.n, ny = y.n;
        zv_StrStore(a, alen, afix, cy, ny);
        zv_StrStore(b, blen, bfix, cx, nx);
    }
    free(cx);
    free(cy);
}

char *zv__StrArgCopy(ZV_STRARG *a)
{
    char *c = NULL;
    if (memchr(a->p, 0, (size_t)a->n)) {
        zv__ErrorSet(ZV_ERR_ILLEGALCALL);
    } else if ((c = (char *)malloc((size_t)a->n + 1)) != NULL) {
        memcpy(c, a->p, (size_t)a->n);
        c[a->n] = '\0';
    } else {
        zv__ErrorSet(ZV_ERR_OUTOFMEM);
    }
    zv__StrArgDone(a);
    return c;
}
