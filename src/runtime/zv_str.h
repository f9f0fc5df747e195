/* String internals: the temporary-string protocol and the operand views.

   A runtime procedure that receives a string descriptor consumes it when it
   is a temporary. Three bits at the top of ZVSTRING.size say what a
   descriptor is; the compiler's own descriptors never carry them:
     ZV_STR_TEMP   the characters belong to the temporary: free them after use
     ZV_STR_POOL   the descriptor comes from this thread's pool: return it
     ZV_STR_FIXBUF the descriptor wraps a fixed-length buffer whose size
                   (terminator included) is in the low bits of size
     ZV_STR_LITERAL the wrapped characters are a literal: never written
   Runtime function results carry TEMP|POOL, or POOL alone when their text
   is short enough to stand in the pooled descriptor's own bytes (it lives
   as long as the temporary does); zv_StrAllocTempDescZ/ZEx wrap
   characters they do not own (POOL, ZEx also LITERAL); zv_StrAllocTempDescF adds FIXBUF;
   zv_StrConcat marks the compiler's temporary it fills with TEMP. */
#ifndef ZV_STR_H
#define ZV_STR_H

#include <stdint.h>
#include <string.h>

#include "zv_rt.h"

#define ZV_STR_TEMP ((ZVUINT)1 << (ZV_INT_BITS - 1))
#define ZV_STR_POOL ((ZVUINT)1 << (ZV_INT_BITS - 2))
#define ZV_STR_FIXBUF ((ZVUINT)1 << (ZV_INT_BITS - 3))
#define ZV_STR_LITERAL ((ZVUINT)1 << (ZV_INT_BITS - 4))
#define ZV_STR_FLAGS (ZV_STR_TEMP | ZV_STR_POOL | ZV_STR_FIXBUF | ZV_STR_LITERAL)
/* Longest string the runtime makes; longer results are error 4. */
#define ZV_STR_MAXLEN ((int64_t)1 << (ZV_INT_BITS - 4))

/* Bytes of text (the terminator included) a pooled temporary holds itself. */
#define ZV_STR_INLINE 32

/* A pooled temporary descriptor. */
struct ZV_TEMPDESC {
    ZVSTRING s;
    ZV_TEMPDESC *next;
    char text[ZV_STR_INLINE];
};

/* The pooled temporary whose descriptor (its first field) s is; a pooled
   descriptor is aligned, as its record is. */
static inline ZV_TEMPDESC *zv__TempDesc(ZVSTRING *s)
{
    const uintptr_t a = (uintptr_t)s;
    return (ZV_TEMPDESC *)a;
}

static inline uint64_t zv__StrFlags(const ZVSTRING *s) { return (ZVUINT)s->size & ZV_STR_FLAGS; }
/* Allocated bytes of an owned buffer (or the wrapped size of a FIXBUF). */
static inline int64_t zv__StrCap(const ZVSTRING *s) { return (int64_t)((ZVUINT)s->size & ~ZV_STR_FLAGS); }
static inline int zv__StrIsTemp(const ZVSTRING *s)
{
    return ((ZVUINT)s->size & (ZV_STR_TEMP | ZV_STR_POOL)) != 0;
}

/* True when a destination's characters may be written in place. */
static inline int zv__StrWritable(const ZVSTRING *s)
{
    return s && s->data && !(zv__StrFlags(s) & ZV_STR_LITERAL);
}

/* Free descriptors kept per thread; more are given back to the allocator. */
#define ZV_POOL_KEEP 256

/* A descriptor from this thread's pool, empty and marked POOL, or NULL when
   the pool is empty or the thread has no state yet. */
static inline ZVSTRING *zv__PoolTake(void)
{
    ZV_TLS *t = zv__tls;
    ZV_TEMPDESC *d;
    if (ZV_UNLIKELY(!t) || ZV_UNLIKELY(!(d = t->pool))) return NULL;
    t->pool = d->next;
    t->poolcount--;
    d->s.data = NULL;
    d->s.len = 0;
    d->s.size = (int64_t)ZV_STR_POOL;
    return &d->s;
}

/* Frees a temporary's characters and returns a pooled descriptor to the pool. */
void zv__StrReleaseTempSlow(ZVSTRING *s) ZV_HIDDEN;
static inline void zv__StrReleaseTemp(ZVSTRING *s)
{
    /* a pooled descriptor whose characters are not its own goes straight back */
    if (((ZVUINT)s->size & (ZV_STR_TEMP | ZV_STR_POOL)) == ZV_STR_POOL) {
        ZV_TLS *t = zv__tls;
        if (ZV_LIKELY(t != NULL) && t->poolcount < ZV_POOL_KEEP) {
            ZV_TEMPDESC *d = zv__TempDesc(s);
            s->data = NULL;
            s->len = 0;
            s->size = 0;
            d->next = t->pool;
            t->pool = d;
            t->poolcount++;
            return;
        }
    }
    zv__StrReleaseTempSlow(s);
}
/* Releases s when it is a temporary; does nothing otherwise. */
static inline void zv__StrRelease(ZVSTRING *s)
{
    if (s && zv__StrIsTemp(s)) zv__StrReleaseTemp(s);
}

/* Copies n bytes; the source may overlap the destination. Short texts are
   moved without a call of the C library. */
static inline void zv__StrCopy(char *d, const char *p, int64_t n)
{
    if (n > 16) {
        memmove(d, p, (size_t)n);
    } else if (n >= 8) {
        uint64_t a, b;
        memcpy(&a, p, 8);
        memcpy(&b, p + n - 8, 8);
        memcpy(d, &a, 8);
        memcpy(d + n - 8, &b, 8);
    } else if (n >= 4) {
        uint32_t a, b;
        memcpy(&a, p, 4);
        memcpy(&b, p + n - 4, 4);
        memcpy(d, &a, 4);
        memcpy(d + n - 4, &b, 4);
    } else if (n > 0) {
        char a = p[0], b = p[n / 2], c = p[n - 1];
        d[0] = a;
        d[n / 2] = b;
        d[n - 1] = c;
    }
}

/* A new pooled temporary holding a copy of n bytes of p (p may be NULL when n is 0). */
ZVSTRING *zv__StrTempCopySlow(const char *p, int64_t n) ZV_HIDDEN;
static inline ZVSTRING *zv__StrTempCopy(const char *p, int64_t n)
{
    if (n > 0 && n < ZV_STR_INLINE) {
        /* short texts stand in the descriptor's own bytes */
        ZVSTRING *s = zv__PoolTake();
        if (ZV_LIKELY(s != NULL)) {
            char *b = ((ZV_TEMPDESC *)s)->text;
            zv__StrCopy(b, p, n);
            b[n] = '\0';
            s->data = b;
            s->len = n;
            return s;
        }
    }
    return zv__StrTempCopySlow(p, n);
}
/* A new pooled temporary with room for n bytes, its length set to n and
   data[n] = 0; the caller writes the characters. NULL data when n is 0.
   Returns NULL (ERR 4) when memory runs out. */
ZVSTRING *zv__StrTempAlloc(int64_t n) ZV_HIDDEN;
/* The empty pooled temporary. */
ZVSTRING *zv__StrTempEmpty(void) ZV_HIDDEN;
/* Gives d (a variable's descriptor) room for n bytes plus the terminator,
   keeping the first keep bytes; grows geometrically when grow is set.
   Returns 0 on success or error 4 (d unchanged). */
int32_t zv__StrReserve(ZVSTRING *d, int64_t n, int64_t keep, int grow) ZV_HIDDEN;

/* The fixed flag of a destination: 0 none, ZV_STR_FIX_BLANKS a fixed-length
   STRING padded with blanks (the qb dialect), any other value a fixed-length
   STRING whose rest is cleared. */
#define ZV_STR_FIX_BLANKS 2

/* Stores n bytes at p (which may lie inside the destination) into a string
   destination given as (pointer, length kind, fixed flag). */
void zv__StrStoreTo(void *dst, int64_t dstlen, int32_t fixflag, const char *p, int64_t n) ZV_HIDDEN;

/* A read-only view of a string operand passed as (pointer, length kind):
   len -1 a descriptor (possibly a temporary), 0 a NUL-terminated text of
   unknown size, n > 0 a buffer of n bytes holding a NUL-terminated text. */
typedef struct ZV_STRARG {
    const char *p;   /* never NULL */
    int64_t n;
    ZVSTRING *tmp;   /* the temporary to release when done, or NULL */
} ZV_STRARG;

static inline ZV_STRARG zv__StrArgDesc(const ZVSTRING *s)
{
    ZV_STRARG a;
    if (!s) {
        a.p = "";
        a.n = 0;
        a.tmp = NULL;
        return a;
    }
    a.p = s->data ? s->data : "";
    a.n = s->data && s->len > 0 ? s->len : 0;
    a.tmp = zv__StrIsTemp(s) ? (ZVSTRING *)s : NULL;
    return a;
}

static inline ZV_STRARG zv__StrArg(const void *s, int64_t len)
{
    if (len == -1) return zv__StrArgDesc((const ZVSTRING *)s);
    ZV_STRARG a;
    a.tmp = NULL;
    if (!s) {
        a.p = "";
        a.n = 0;
    } else {
        a.p = (const char *)s;
        a.n = len > 0 ? (int64_t)strnlen(a.p, (size_t)len) : (int64_t)strlen(a.p);
    }
    return a;
}

static inline void zv__StrArgDone(ZV_STRARG *a)
{
    if (a->tmp) {
        zv__StrReleaseTemp(a->tmp);
        a->tmp = NULL;
    }
}

/* A NUL-terminated copy of a string operand for the C library (free it),
   releasing the operand; NULL (ERR 1) when the text holds a NUL byte, which
   a file name or command must not: the C library would see only part of it. */
char *zv__StrArgCopy(ZV_STRARG *a) ZV_HIDDEN;

/* True when p lies inside the n bytes at base. */
static inline int zv__PtrInside(const void *p, const void *base, int64_t n)
{
    uintptr_t u = (uintptr_t)p, b = (uintptr_t)base;
    return base != NULL && u >= b && u <= b + (uintptr_t)n;
}

#endif
