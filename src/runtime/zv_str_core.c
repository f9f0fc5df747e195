/* Strings: the temporary pool, release, temporary descriptors, assignment,
   concatenation, "&=", comparison, LEN and SWAP. */
#include <stdlib.h>
#include <string.h>

#include "zv_str.h"

/* What functions return when memory runs out: an empty string that is no
   temporary, so nobody frees it. */
static ZVSTRING zv_str_oom;

static ZVSTRING *zv_PoolGet(void)
{
    ZVSTRING *s = zv__PoolTake();
    if (ZV_LIKELY(s != NULL)) return s;
    zv__Tls();
    if ((s = zv__PoolTake()) != NULL) return s;
    ZV_TEMPDESC *d = (ZV_TEMPDESC *)malloc(sizeof *d);
    if (!d) {
        zv__ErrorSet(ZV_ERR_OUTOFMEM);
        return NULL;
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
    ZV_TEMPDESC *d = zv__TempDesc(s);
    if (t->poolcount >= ZV_POOL_KEEP) {
        free(d);
        return;
    }
    d->next = t->pool;
    t->pool = d;
    t->poolcount++;
}

/* ---- buffers ----
   A string's characters live in a block from malloc whose size is the
   capacity in its descriptor. Blocks of a size class (16 to 256 bytes) that
   the string procedures free go to a list of the thread and are taken again
   before malloc is asked: the temporaries of MID, LEFT, STR and the like
   then cost no call of the allocator. Every block is still an ordinary one,
   so realloc and free take any of them. */
#define ZV_STRBUF_MIN 16
#define ZV_STRBUF_MAX 256
#define ZV_STRBUF_KEEP 32

/* The class of a block of bytes (bytes <= ZV_STRBUF_MAX). */
static inline int zv_BufClass(int64_t bytes)
{
    return bytes <= ZV_STRBUF_MIN ? 0 : 64 - __builtin_clzll((unsigned long long)(bytes - 1)) - 4;
}

/* The capacity a string of n bytes gets: its class size, or for longer ones
   the next multiple of 16 above n. */
static inline int64_t zv_BufCap(int64_t n)
{
    int64_t bytes = n + 1;
    if (bytes <= ZV_STRBUF_MAX) return (int64_t)ZV_STRBUF_MIN << zv_BufClass(bytes);
    return (bytes + 15) & ~(int64_t)15;
}

/* A block of cap bytes (a capacity from zv_BufCap), or NULL. */
static char *zv_BufGet(int64_t cap)
{
    if (cap <= ZV_STRBUF_MAX) {
        ZV_TLS *t = zv__Tls();
        int c = zv_BufClass(cap);
        void *p = t->bufs[c];
        if (p) {
            t->bufs[c] = *(void **)p;
            t->bufcount[c]--;
            return (char *)p;
        }
    }
    return (char *)malloc((size_t)cap);
}

/* Gives back the block of a descriptor whose capacity is cap. */
static void zv_BufPut(char *p, int64_t cap)
{
    if (!p) return;
    if (cap >= ZV_STRBUF_MIN && cap <= ZV_STRBUF_MAX && (cap & (cap - 1)) == 0) {
        ZV_TLS *t = zv__Tls();
        int c = zv_BufClass(cap);
        if (t->bufcount[c] < ZV_STRBUF_KEEP) {
            *(void **)p = t->bufs[c];
            t->bufs[c] = p;
            t->bufcount[c]++;
            return;
        }
    }
    free(p);
}

/* Frees every pooled descriptor and kept buffer of a thread (at its end). */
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
    for (int c = 0; c < ZV_STRBUF_CLASSES; c++) {
        void *p = t->bufs[c];
        while (p) {
            void *next = *(void **)p;
            free(p);
            p = next;
        }
        t->bufs[c] = NULL;
        t->bufcount[c] = 0;
    }
}

void zv__StrReleaseTempSlow(ZVSTRING *s)
{
    uint64_t f = (uint64_t)s->size;
    if (f & ZV_STR_TEMP) zv_BufPut(s->data, zv__StrCap(s));
    s->data = NULL;
    s->len = 0;
    s->size = 0;
    if (f & ZV_STR_POOL) zv_PoolPut(s);
}

ZVSTRING *zv__StrTempEmpty(void)
{
    ZVSTRING *s = zv_PoolGet();
    return s ? s : &zv_str_oom;
}

/* A new temporary of n bytes (n > 0), its characters left to the caller. */
static inline ZVSTRING *zv_TempAlloc(int64_t n)
{
    if (n < ZV_STR_INLINE) {
        ZVSTRING *s = zv_PoolGet();
        if (!s) return &zv_str_oom;
        char *p = zv__TempDesc(s)->text;
        p[n] = '\0';
        s->data = p;
        s->len = n;
        return s;
    }
    if (n > ZV_STR_MAXLEN) {
        zv__ErrorSet(ZV_ERR_OUTOFMEM);
        return &zv_str_oom;
    }
    int64_t cap = zv_BufCap(n);
    char *p = zv_BufGet(cap);
    if (!p) {
        zv__ErrorSet(ZV_ERR_OUTOFMEM);
        return &zv_str_oom;
    }
    ZVSTRING *s = zv_PoolGet();
    if (!s) {
        zv_BufPut(p, cap);
        return &zv_str_oom;
    }
    p[n] = '\0';
    s->data = p;
    s->len = n;
    s->size = (int64_t)((uint64_t)cap | ZV_STR_TEMP | ZV_STR_POOL);
    return s;
}

ZVSTRING *zv__StrTempAlloc(int64_t n)
{
    return n <= 0 ? zv__StrTempEmpty() : zv_TempAlloc(n);
}

ZVSTRING *zv__StrTempCopySlow(const char *p, int64_t n)
{
    if (n <= 0) return zv__StrTempEmpty();
    ZVSTRING *s = zv_TempAlloc(n);
    if (s->data) zv__StrCopy(s->data, p, n);
    return s;
}

/* True when the descriptor's characters are its own (not wrapped). */
static int zv_StrOwnsData(const ZVSTRING *d)
{
    uint64_t f = zv__StrFlags(d);
    return !(f & (ZV_STR_POOL | ZV_STR_FIXBUF | ZV_STR_LITERAL)) || (f & ZV_STR_TEMP);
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
    want = zv_BufCap(want - 1);
    if (keep > n) keep = n;
    char *p;
    if (owned && keep > 0) {
        p = (char *)realloc(d->data, (size_t)want);
        if (!p) return zv__ErrorSet(ZV_ERR_OUTOFMEM);
    } else {
        p = zv_BufGet(want);
        if (!p) return zv__ErrorSet(ZV_ERR_OUTOFMEM);
        if (keep > 0) memcpy(p, d->data, (size_t)keep);
        if (owned) zv_BufPut(d->data, cap);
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
    if (zv__StrFlags(d) & (ZV_STR_POOL | ZV_STR_FIXBUF | ZV_STR_LITERAL)) return 0;
    zv_BufPut(d->data, zv__StrCap(d));
    d->data = t->data;
    d->len = t->len;
    d->size = zv__StrCap(t);
    t->data = NULL;
    t->len = 0;
    t->size &= (int64_t)~ZV_STR_TEMP;
    zv__StrReleaseTemp(t);
    return 1;
}

/* Everything but the in-place copy of zv_StrAssign. */
static __attribute__((noinline)) ZVSTRING *zv_StrAssignSlow(void *dst, ZVINT dstlen, void *src, ZVINT srclen,
                                                           int32_t fixflag)
{
    ZV_STRARG a = zv__StrArg(src, srclen);
    if (dstlen == -1 && dst) {
        ZVSTRING *d = (ZVSTRING *)dst;
        if (a.tmp && (zv__StrFlags(a.tmp) & ZV_STR_TEMP) && zv_StrSteal(d, a.tmp)) return d;
        if (d != src) {
            ZVUINT size = (ZVUINT)d->size;
            if (d->data && !(size & ZV_STR_FLAGS) && a.n > 0 && (ZVUINT)a.n < size) {
                /* a variable whose buffer holds the text takes it in place */
                zv__StrCopy(d->data, a.p, a.n);
                d->data[a.n] = '\0';
                d->len = a.n;
            } else {
                zv_StrStore(dst, dstlen, fixflag, a.p, a.n);
            }
        }
    } else {
        zv_StrStore(dst, dstlen, fixflag, a.p, a.n);
    }
    zv__StrArgDone(&a);
    return (ZVSTRING *)dst;
}

ZVSTRING *zv_StrAssign(void *dst, ZVINT dstlen, void *src, ZVINT srclen, int32_t fixflag)
{
    if (dstlen == -1 && srclen == -1 && dst && src && dst != src) {
        /* a variable whose buffer holds the text of a descriptor whose
           characters are not its own to give: copied in place */
        ZVSTRING *d = (ZVSTRING *)dst, *s = (ZVSTRING *)src;
        ZVUINT size = (ZVUINT)d->size, sflags = (ZVUINT)s->size & ZV_STR_FLAGS;
        int64_t n = s->len;
        if (d->data && !(size & ZV_STR_FLAGS) && !(sflags & ZV_STR_TEMP) && s->data && n > 0 && (ZVUINT)n < size) {
            zv__StrCopy(d->data, s->data, n);
            d->data[n] = '\0';
            d->len = n;
            if (sflags & ZV_STR_POOL) zv__StrReleaseTemp(s);
            return d;
        }
    }
    return zv_StrAssignSlow(dst, dstlen, src, srclen, fixflag);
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
    if (!(zv__StrFlags(s) & ZV_STR_LITERAL)) zv_BufPut(s->data, zv__StrCap(s));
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
            int64_t cap = zv_BufCap(n);
            char *p = zv_BufGet(cap);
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
