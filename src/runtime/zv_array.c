/* Arrays: REDIM [PRESERVE] of plain, string and record elements, ERASE,
   destruction, LBOUND/UBOUND and the index checks.

   A descriptor's data pointer addresses the element whose indexes are all
   0, so generated code indexes without subtracting lower bounds. An
   allocated array always has a non-null ptr (an empty one owns one byte);
   ptr NULL means "not allocated": LBOUND 0 and UBOUND -1 for every
   dimension. PRESERVE keeps every element whose indexes exist in both the
   old and the new shape. */
#include <stdarg.h>
#include <stdlib.h>
#include <string.h>

#include "zv_str.h"

typedef void (*ZV_ELEMPROC)(void *self);

typedef struct ZV_SHAPE {
    int64_t ndims;
    int64_t lb[ZV_ARRAY_MAXDIMS], ub[ZV_ARRAY_MAXDIMS], ext[ZV_ARRAY_MAXDIMS];
    int64_t count;  /* elements */
    int64_t bytes;
} ZV_SHAPE;

/* Element handling of one REDIM or ERASE. */
typedef struct ZV_ELEMKIND {
    int isstr;
    ZV_ELEMPROC ctor, dtor;
} ZV_ELEMKIND;

static int64_t zv_DimCapacity(const ZVARRAY *a)
{
    int64_t c = a->flags & ZV_ARRAY_DIMSMASK;
    if (c == 0) c = a->dimensions > 0 ? a->dimensions : 1;
    return c > ZV_ARRAY_MAXDIMS ? ZV_ARRAY_MAXDIMS : c;
}

static void zv_ShapeOf(const ZVARRAY *a, ZV_SHAPE *s)
{
    s->ndims = a->dimensions > ZV_ARRAY_MAXDIMS ? ZV_ARRAY_MAXDIMS : a->dimensions;
    s->count = a->ptr ? 1 : 0;
    for (int64_t k = 0; k < s->ndims; k++) {
        s->lb[k] = a->dimTB[k].lbound;
        s->ub[k] = a->dimTB[k].ubound;
        s->ext[k] = a->dimTB[k].elements;
        s->count *= s->ext[k];
    }
    if (s->ndims <= 0) s->count = 0;
    s->bytes = a->size;
}

/* Reads ndims (lbound, ubound) pairs and checks them: 0 or an error number. */
static int32_t zv_ShapeRead(ZV_SHAPE *s, uint64_t ndims, uint64_t elemlen, va_list ap)
{
    if (ndims < 1 || ndims > ZV_ARRAY_MAXDIMS || elemlen == 0 || elemlen > (uint64_t)INT64_MAX)
        return ZV_ERR_ILLEGALCALL;
    s->ndims = (int64_t)ndims;
    int64_t count = 1;
    int32_t err = 0;
    for (int64_t k = 0; k < s->ndims; k++) {
        s->lb[k] = va_arg(ap, ZVINT);
        s->ub[k] = va_arg(ap, ZVINT);
        int64_t e;
        if (__builtin_sub_overflow(s->ub[k], s->lb[k], &e) || e < -1 || __builtin_add_overflow(e, 1, &e)) {
            err = ZV_ERR_OUTOFBOUNDS;
            continue;
        }
        s->ext[k] = e;
        if (!err && __builtin_mul_overflow(count, e, &count)) err = ZV_ERR_OUTOFMEM;
    }
    if (err) return err;
    s->count = count;
    if (__builtin_mul_overflow(count, (int64_t)elemlen, &s->bytes)) return ZV_ERR_OUTOFMEM;
    return 0;
}

/* Byte offset from the first element to the element whose indexes are all 0. */
static int64_t zv_ShapeDiff(const ZV_SHAPE *s, int64_t elemlen)
{
    uint64_t a = 0;
    for (int64_t k = 0; k < s->ndims - 1; k++) a = (uint64_t)s->ext[k + 1] * ((uint64_t)s->lb[k] + a);
    return (int64_t)(0 - (uint64_t)elemlen * ((uint64_t)s->lb[s->ndims - 1] + a));
}

static void zv_DescSet(ZVARRAY *a, void *ptr, const ZV_SHAPE *s, int64_t elemlen)
{
    a->ptr = ptr;
    a->data = (void *)((uintptr_t)ptr + (uintptr_t)zv_ShapeDiff(s, elemlen));
    a->size = s->bytes;
    a->element_len = elemlen;
    a->dimensions = s->ndims;
    for (int64_t k = 0; k < s->ndims; k++) {
        a->dimTB[k].elements = s->ext[k];
        a->dimTB[k].lbound = s->lb[k];
        a->dimTB[k].ubound = s->ub[k];
    }
}

/* An unallocated descriptor: storage gone, the dimension count kept only when fixed. */
static void zv_DescReset(ZVARRAY *a)
{
    int64_t cap = zv_DimCapacity(a);
    a->data = NULL;
    a->ptr = NULL;
    a->size = 0;
    a->dimensions = (a->flags & ZV_ARRAY_FIXEDDIMS) ? (a->flags & ZV_ARRAY_DIMSMASK) : 0;
    memset(a->dimTB, 0, (size_t)cap * sizeof a->dimTB[0]);
}

static void zv_ElemDestroy(const ZV_ELEMKIND *k, char *p)
{
    if (k->isstr) zv_StrDelete((ZVSTRING *)p);
    else if (k->dtor) k->dtor(p);
}

/* Destroys count elements from the last to the first. */
static void zv_ElemsDestroy(const ZV_ELEMKIND *k, char *base, int64_t count, int64_t elemlen)
{
    if (!k->isstr && !k->dtor) return;
    for (int64_t i = count - 1; i >= 0; i--) zv_ElemDestroy(k, base + i * elemlen);
}

/* Constructs count zeroed elements from the first to the last. */
static void zv_ElemsConstruct(const ZV_ELEMKIND *k, char *base, int64_t count, int64_t elemlen)
{
    if (!k->ctor) return;
    for (int64_t i = 0; i < count; i++) k->ctor(base + i * elemlen);
}

/* Index tuples of a shape in row-major order. */
static int zv_NextIndex(const ZV_SHAPE *s, int64_t *idx)
{
    for (int64_t k = s->ndims - 1; k >= 0; k--) {
        if (idx[k] < s->ub[k]) {
            idx[k]++;
            return 1;
        }
        idx[k] = s->lb[k];
    }
    return 0;
}

static int64_t zv_Linear(const ZV_SHAPE *s, const int64_t *idx)
{
    int64_t off = 0;
    for (int64_t k = 0; k < s->ndims; k++) off = off * s->ext[k] + (idx[k] - s->lb[k]);
    return off;
}

static int zv_Inside(const ZV_SHAPE *s, const int64_t *idx)
{
    for (int64_t k = 0; k < s->ndims; k++)
        if (idx[k] < s->lb[k] || idx[k] > s->ub[k]) return 0;
    return 1;
}

/* Moves the elements of old that exist in the new shape into nptr (zeroed),
   destroys the others, and constructs the new ones. */
static void zv_Preserve(const ZV_ELEMKIND *k, const ZV_SHAPE *os, char *optr, const ZV_SHAPE *ns, char *nptr,
                        int64_t elemlen)
{
    int64_t idx[ZV_ARRAY_MAXDIMS];
    if (os->count > 0) {
        /* dropped elements, last to first */
        if (k->isstr || k->dtor) {
            for (int64_t d = 0; d < os->ndims; d++) idx[d] = os->ub[d];
            for (int64_t i = os->count - 1; i >= 0; i--) {
                if (!zv_Inside(ns, idx)) zv_ElemDestroy(k, optr + i * elemlen);
                for (int64_t d = os->ndims - 1; d >= 0; d--) {
                    if (idx[d] > os->lb[d]) {
                        idx[d]--;
                        break;
                    }
                    idx[d] = os->ub[d];
                }
            }
        }
        for (int64_t d = 0; d < os->ndims; d++) idx[d] = os->lb[d];
        do {
            if (zv_Inside(ns, idx))
                memcpy(nptr + zv_Linear(ns, idx) * elemlen, optr + zv_Linear(os, idx) * elemlen, (size_t)elemlen);
        } while (zv_NextIndex(os, idx));
    }
    if (k->ctor && ns->count > 0) {
        for (int64_t d = 0; d < ns->ndims; d++) idx[d] = ns->lb[d];
        do {
            if (!(os->count > 0 && zv_Inside(os, idx))) k->ctor(nptr + zv_Linear(ns, idx) * elemlen);
        } while (zv_NextIndex(ns, idx));
    }
}

static int32_t zv_Redim(ZVARRAY *arr, uint64_t elemlen, const ZV_ELEMKIND *k, int clear, int preserve,
                        uint64_t ndims, va_list ap)
{
    if (!arr || (arr->flags & ZV_ARRAY_FIXEDSTORAGE)) return zv__ErrorSet(ZV_ERR_ILLEGALCALL);
    ZV_SHAPE ns;
    int32_t err = zv_ShapeRead(&ns, ndims, elemlen, ap);
    if (err) return zv__ErrorSet(err);
    if (ns.ndims > zv_DimCapacity(arr) ||
        ((arr->flags & ZV_ARRAY_FIXEDDIMS) && ns.ndims != (arr->flags & ZV_ARRAY_DIMSMASK)))
        return zv__ErrorSet(ZV_ERR_ILLEGALCALL);
    int64_t len = (int64_t)elemlen;
    ZV_SHAPE os;
    zv_ShapeOf(arr, &os);
    int keep = preserve && arr->ptr != NULL;
    if (keep && (os.ndims != ns.ndims || arr->element_len != len)) return zv__ErrorSet(ZV_ERR_ILLEGALCALL);
    size_t bytes = ns.bytes > 0 ? (size_t)ns.bytes : 1;
    int zero = clear || keep || k->isstr || k->ctor || ns.bytes == 0;
    char *nptr = (char *)(zero ? calloc(1, bytes) : malloc(bytes));
    if (!nptr) return zv__ErrorSet(ZV_ERR_OUTOFMEM);
    if (keep) {
        zv_Preserve(k, &os, (char *)arr->ptr, &ns, nptr, len);
    } else {
        if (arr->ptr) zv_ElemsDestroy(k, (char *)arr->ptr, os.count, arr->element_len);
        zv_ElemsConstruct(k, nptr, ns.count, len);
    }
    free(arr->ptr);
    zv_DescSet(arr, nptr, &ns, len);
    return zv__ErrorSet(0);
}

int32_t zv_ArrayRedimEx(ZVARRAY *arr, ZVUINT elemlen, int32_t doclear, int32_t isstr, ZVUINT ndims, ...)
{
    ZV_ELEMKIND k = {isstr != 0, NULL, NULL};
    va_list ap;
    va_start(ap, ndims);
    int32_t r = zv_Redim(arr, elemlen, &k, doclear != 0, 0, ndims, ap);
    va_end(ap);
    return r;
}

int32_t zv_ArrayRedimPresvEx(ZVARRAY *arr, ZVUINT elemlen, int32_t doclear, int32_t isstr, ZVUINT ndims,
                             ...)
{
    ZV_ELEMKIND k = {isstr != 0, NULL, NULL};
    va_list ap;
    va_start(ap, ndims);
    int32_t r = zv_Redim(arr, elemlen, &k, doclear != 0, 1, ndims, ap);
    va_end(ap);
    return r;
}

int32_t zv_ArrayRedimObj(ZVARRAY *arr, ZVUINT elemlen, void *ctor, void *dtor, ZVUINT ndims, ...)
{
    ZV_ELEMKIND k = {0, (ZV_ELEMPROC)ctor, (ZV_ELEMPROC)dtor};
    va_list ap;
    va_start(ap, ndims);
    int32_t r = zv_Redim(arr, elemlen, &k, 1, 0, ndims, ap);
    va_end(ap);
    return r;
}

int32_t zv_ArrayRedimPresvObj(ZVARRAY *arr, ZVUINT elemlen, void *ctor, void *dtor, ZVUINT ndims, ...)
{
    ZV_ELEMKIND k = {0, (ZV_ELEMPROC)ctor, (ZV_ELEMPROC)dtor};
    va_list ap;
    va_start(ap, ndims);
    int32_t r = zv_Redim(arr, elemlen, &k, 1, 1, ndims, ap);
    va_end(ap);
    return r;
}

/* Destroys the elements; frees dynamic storage (and resets the descriptor),
   or with fixed storage zeroes it and constructs the elements again when
   rebuild is set. */
static void zv_Release(ZVARRAY *arr, const ZV_ELEMKIND *k, int rebuild)
{
    if (!arr || !arr->ptr) return;
    ZV_SHAPE s;
    zv_ShapeOf(arr, &s);
    zv_ElemsDestroy(k, (char *)arr->ptr, s.count, arr->element_len);
    if (arr->flags & ZV_ARRAY_FIXEDSTORAGE) {
        if (arr->size > 0) memset(arr->ptr, 0, (size_t)arr->size);
        if (rebuild) zv_ElemsConstruct(k, (char *)arr->ptr, s.count, arr->element_len);
    } else {
        free(arr->ptr);
        zv_DescReset(arr);
    }
}

int32_t zv_ArrayRedimTo(ZVARRAY *dst, ZVARRAY *src, int32_t isstr, void *ctor, void *dtor)
{
    if (!dst || !src || (dst->flags & ZV_ARRAY_FIXEDSTORAGE)) return zv__ErrorSet(ZV_ERR_ILLEGALCALL);
    /* a record assigned to itself: releasing dst would lose the source */
    if (dst == src) return zv__ErrorSet(0);
    ZV_ELEMKIND k = {isstr != 0, (ZV_ELEMPROC)ctor, (ZV_ELEMPROC)dtor};
    ZV_SHAPE s;
    zv_ShapeOf(src, &s);
    if (s.ndims > zv_DimCapacity(dst)) return zv__ErrorSet(ZV_ERR_ILLEGALCALL);
    zv_Release(dst, &k, 0);
    if (!src->ptr || s.ndims <= 0) return zv__ErrorSet(0);
    int64_t len = src->element_len;
    char *p = (char *)calloc(1, s.bytes > 0 ? (size_t)s.bytes : 1);
    if (!p) return zv__ErrorSet(ZV_ERR_OUTOFMEM);
    zv_ElemsConstruct(&k, p, s.count, len);
    zv_DescSet(dst, p, &s, len);
    return zv__ErrorSet(0);
}

void zv_ArrayDestructObj(ZVARRAY *arr, void *dtor)
{
    ZV_ELEMKIND k = {0, NULL, (ZV_ELEMPROC)dtor};
    zv_Release(arr, &k, 0);
}

void zv_ArrayDestructStr(ZVARRAY *arr)
{
    ZV_ELEMKIND k = {1, NULL, NULL};
    zv_Release(arr, &k, 0);
}

int32_t zv_ArrayClear(ZVARRAY *arr)
{
    if (arr && arr->ptr && arr->size > 0) memset(arr->ptr, 0, (size_t)arr->size);
    return 0;
}

int32_t zv_ArrayClearObj(ZVARRAY *arr, void *ctor, void *dtor)
{
    if (!arr || !arr->ptr) return 0;
    ZV_ELEMKIND k = {0, (ZV_ELEMPROC)ctor, (ZV_ELEMPROC)dtor};
    ZV_SHAPE s;
    zv_ShapeOf(arr, &s);
    zv_ElemsDestroy(&k, (char *)arr->ptr, s.count, arr->element_len);
    if (arr->size > 0) memset(arr->ptr, 0, (size_t)arr->size);
    zv_ElemsConstruct(&k, (char *)arr->ptr, s.count, arr->element_len);
    return 0;
}

int32_t zv_ArrayErase(ZVARRAY *arr)
{
    ZV_ELEMKIND k = {0, NULL, NULL};
    zv_Release(arr, &k, 0);
    return 0;
}

int32_t zv_ArrayEraseObj(ZVARRAY *arr, void *ctor, void *dtor)
{
    ZV_ELEMKIND k = {0, (ZV_ELEMPROC)ctor, (ZV_ELEMPROC)dtor};
    zv_Release(arr, &k, 1);
    return 0;
}

void zv_ArrayStrErase(ZVARRAY *arr)
{
    ZV_ELEMKIND k = {1, NULL, NULL};
    zv_Release(arr, &k, 0);
}

/* Bounds agree with what the compiler folds for fixed arrays: dimension 0
   gives 1 / the dimension count, one out of range 0 / -1. */
ZVINT zv_ArrayLBound(ZVARRAY *arr, ZVINT dim)
{
    if (!arr) return 0;
    if (dim == 0) return 1;
    if (!arr->ptr || dim < 1 || dim > arr->dimensions || dim > ZV_ARRAY_MAXDIMS) return 0;
    return arr->dimTB[dim - 1].lbound;
}

ZVINT zv_ArrayUBound(ZVARRAY *arr, ZVINT dim)
{
    if (!arr) return -1;
    if (dim == 0) return arr->dimensions;
    if (!arr->ptr || dim < 1 || dim > arr->dimensions || dim > ZV_ARRAY_MAXDIMS) return -1;
    return arr->dimTB[dim - 1].ubound;
}

void *zv_ArraySngBoundChk(ZVUINT idx, ZVUINT ubound, int32_t line, char *module)
{
    if (idx <= ubound) return NULL;
    return zv__ErrorRaise(ZV_ERR_OUTOFBOUNDS, line, module, NULL, NULL);
}

void *zv_ArrayBoundChk(ZVINT idx, ZVINT lbound, ZVINT ubound, int32_t line, char *module)
{
    if (idx >= lbound && idx <= ubound) return NULL;
    return zv__ErrorRaise(ZV_ERR_OUTOFBOUNDS, line, module, NULL, NULL);
}
