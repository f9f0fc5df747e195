/* Wide text and numbers: the VAL family read by the 8-bit rules (a
   character above 255 ends a number like any other that cannot continue
   it), and WHEX, WOCT and WBIN with the digits of their 8-bit forms. */
#include <stdlib.h>

#include "zv_num.h"
#include "zv_wstr.h"

/* The 8-bit text of a wide string for the number readers (malloc'd). */
static char *zv_NumText(const uint32_t *w, int64_t *n)
{
    *n = zv__WLen(w);
    char *t = (char *)malloc((size_t)*n + 1);
    if (!t) {
        zv__ErrorSet(ZV_ERR_OUTOFMEM);
        *n = 0;
        return NULL;
    }
    for (int64_t i = 0; i < *n; i++) t[i] = zv__WToByte(zv__WGet(w, i));
    t[*n] = '\0';
    return t;
}

double zv_WstrVal(uint32_t *s)
{
    int64_t n;
    char *t = zv_NumText(s, &n);
    double v = t ? zv__TextToDouble(t, n) : 0;
    free(t);
    return v;
}

int8_t zv_WstrValBool(uint32_t *s)
{
    int64_t n;
    char *t = zv_NumText(s, &n);
    int v = t ? zv__TextToBool(t, n) : 0;
    free(t);
    return (int8_t)(v ? 1 : 0);
}

static uint64_t zv_ValInt(const uint32_t *s)
{
    int64_t n;
    char *t = zv_NumText(s, &n);
    uint64_t v = t ? zv__TextToInt(t, n) : 0;
    free(t);
    return v;
}

int32_t zv_WstrValInt(uint32_t *s) { return (int32_t)(uint32_t)zv_ValInt(s); }
uint32_t zv_WstrValUInt(uint32_t *s) { return (uint32_t)zv_ValInt(s); }
int64_t zv_WstrValLng(uint32_t *s) { return (int64_t)zv_ValInt(s); }
uint64_t zv_WstrValULng(uint32_t *s) { return zv_ValInt(s); }

/* A new wide string of an 8-bit temporary, which is released. */
static uint32_t *zv_Widen(ZVSTRING *t)
{
    uint32_t *w = zv__WFromBytes(t->data ? t->data : "", t->len);
    zv__StrRelease(t);
    return w;
}

#define ZV_WIDE_DIGIT_ROWS(W, N)                                                                 \
    uint32_t *zv_Wstr##W##_b(uint8_t v) { return zv_Widen(zv_##N##_b(v)); }                      \
    uint32_t *zv_Wstr##W##_s(uint16_t v) { return zv_Widen(zv_##N##_s(v)); }                     \
    uint32_t *zv_Wstr##W##_i(uint32_t v) { return zv_Widen(zv_##N##_i(v)); }                     \
    uint32_t *zv_Wstr##W##_l(uint64_t v) { return zv_Widen(zv_##N##_l(v)); }                     \
    uint32_t *zv_Wstr##W##_p(void *v) { return zv_Widen(zv_##N##_p(v)); }                        \
    uint32_t *zv_Wstr##W##Ex_b(uint8_t v, int32_t d) { return zv_Widen(zv_##N##Ex_b(v, d)); }    \
    uint32_t *zv_Wstr##W##Ex_s(uint16_t v, int32_t d) { return zv_Widen(zv_##N##Ex_s(v, d)); }   \
    uint32_t *zv_Wstr##W##Ex_i(uint32_t v, int32_t d) { return zv_Widen(zv_##N##Ex_i(v, d)); }   \
    uint32_t *zv_Wstr##W##Ex_l(uint64_t v, int32_t d) { return zv_Widen(zv_##N##Ex_l(v, d)); }   \
    uint32_t *zv_Wstr##W##Ex_p(void *v, int32_t d) { return zv_Widen(zv_##N##Ex_p(v, d)); }

ZV_WIDE_DIGIT_ROWS(Hex, HEX)
ZV_WIDE_DIGIT_ROWS(Oct, OCT)
ZV_WIDE_DIGIT_ROWS(Bin, BIN)
