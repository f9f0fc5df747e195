/* READ and RESTORE. Each DATA statement is an array of packed records
   {int16 type; pointer node}: type n (0..0x7FFF) a text of n characters,
   0x8000 + n a wide text of n characters, 0xFFFE an address, 0xFFFF the end
   of the statement (node: the next statement's array, or NULL). Numbers
   are stored as their text. Reading past the last item sets ERR 18 and
   stores 0 or the empty string. */
#include <stdlib.h>
#include <string.h>

#include "zv_num.h"
#include "zv_str.h"
#include "zv_wstr.h"

#define ZV_DATA_WIDE 0x8000u
#define ZV_DATA_ADDRESS 0xFFFEu
#define ZV_DATA_END 0xFFFFu
#define ZV_DATA_RECSIZE (sizeof(int16_t) + sizeof(void *))

static const unsigned char *zv_data_pos;
static pthread_mutex_t zv_data_lock = PTHREAD_MUTEX_INITIALIZER;

typedef struct ZV_DATAITEM {
    unsigned kind;     /* 0 text, ZV_DATA_WIDE, ZV_DATA_ADDRESS */
    const void *node;
    int64_t n;         /* characters of a text */
} ZV_DATAITEM;

void zv_DataRestore(void *labeladdr)
{
    pthread_mutex_lock(&zv_data_lock);
    zv_data_pos = (const unsigned char *)labeladdr;
    pthread_mutex_unlock(&zv_data_lock);
}

/* Takes the next item; 0 (ERR 18) when there is none. */
static int zv_DataNext(ZV_DATAITEM *it)
{
    int ok = 0;
    pthread_mutex_lock(&zv_data_lock);
    while (zv_data_pos) {
        int16_t type;
        const void *node;
        memcpy(&type, zv_data_pos, sizeof type);
        memcpy(&node, zv_data_pos + sizeof type, sizeof node);
        unsigned t = (uint16_t)type;
        if (t == ZV_DATA_END) {
            if (!node) break; /* stays at the end */
            zv_data_pos = (const unsigned char *)node;
            continue;
        }
        zv_data_pos += ZV_DATA_RECSIZE;
        it->node = node;
        if (t == ZV_DATA_ADDRESS) {
            it->kind = ZV_DATA_ADDRESS;
            it->n = 0;
        } else if (t & ZV_DATA_WIDE) {
            it->kind = ZV_DATA_WIDE;
            it->n = t - ZV_DATA_WIDE;
        } else {
            it->kind = 0;
            it->n = t;
        }
        ok = 1;
        break;
    }
    pthread_mutex_unlock(&zv_data_lock);
    if (!ok) zv__ErrorSet(ZV_ERR_OUTOFDATA);
    return ok;
}

/* The item as 8-bit text in buf (a wide character above 255 becomes "?");
   returns the text, which may also be the item's own characters. */
static const char *zv_DataText(const ZV_DATAITEM *it, char *buf, size_t size, int64_t *n)
{
    if (it->kind == ZV_DATA_ADDRESS) {
        *n = zv__FmtUInt64(buf, (uint64_t)(uintptr_t)it->node);
        return buf;
    }
    if (it->kind == ZV_DATA_WIDE) {
        const uint32_t *w = (const uint32_t *)it->node;
        int64_t k = it->n < (int64_t)size - 1 ? it->n : (int64_t)size - 1;
        for (int64_t i = 0; i < k; i++) buf[i] = w && w[i] <= 255 ? (char)w[i] : '?';
        buf[k] = '\0';
        *n = k;
        return buf;
    }
    *n = it->node ? it->n : 0;
    return it->node ? (const char *)it->node : "";
}

void zv_DataReadStr(void *dst, ZVINT dstlen, int32_t fixflag)
{
    ZV_DATAITEM it;
    if (!zv_DataNext(&it)) {
        zv__StrStoreTo(dst, dstlen, fixflag, "", 0);
        return;
    }
    if (it.kind == ZV_DATA_WIDE && it.n > ZV_NUMBUF) {
        char *tmp = (char *)malloc((size_t)it.n + 1);
        if (!tmp) {
            zv__ErrorSet(ZV_ERR_OUTOFMEM);
            return;
        }
        int64_t n;
        const char *p = zv_DataText(&it, tmp, (size_t)it.n + 1, &n);
        zv__StrStoreTo(dst, dstlen, fixflag, p, n);
        free(tmp);
        return;
    }
    char buf[ZV_NUMBUF + 1];
    int64_t n;
    const char *p = zv_DataText(&it, buf, sizeof buf, &n);
    zv__StrStoreTo(dst, dstlen, fixflag, p, n);
}

void zv_DataReadWstr(uint32_t *dst, ZVINT dstlen)
{
    ZV_DATAITEM it;
    if (!zv_DataNext(&it)) {
        zv__WStoreTo(dst, dstlen, NULL, 0);
        return;
    }
    if (it.kind == ZV_DATA_WIDE) {
        zv__WStoreTo(dst, dstlen, (const uint32_t *)it.node, it.node ? it.n : 0);
        return;
    }
    char buf[ZV_NUMBUF + 1];
    int64_t n;
    const char *p = zv_DataText(&it, buf, sizeof buf, &n);
    zv__WStoreBytes(dst, dstlen, p, n);
}

/* Short texts of a numeric item: enough for any number's text. */
#define ZV_DATA_NUMTEXT 512

static int zv_DataNumber(ZV_DATAITEM *it, char *buf, const char **p, int64_t *n)
{
    if (!zv_DataNext(it)) return 0;
    *p = zv_DataText(it, buf, ZV_DATA_NUMTEXT, n);
    return 1;
}

/* The boolean constants are stored as "true" and "false". */
static int zv_DataBoolText(const char *p, int64_t n, int64_t *v)
{
    if (n == 4 && strncmp(p, "true", 4) == 0) *v = -1;
    else if (n == 5 && strncmp(p, "false", 5) == 0) *v = 0;
    else return 0;
    return 1;
}

static int64_t zv_DataInt(void)
{
    ZV_DATAITEM it;
    char buf[ZV_DATA_NUMTEXT];
    const char *p;
    int64_t n, v;
    if (!zv_DataNumber(&it, buf, &p, &n)) return 0;
    if (it.kind == ZV_DATA_ADDRESS) return (int64_t)(uintptr_t)it.node;
    if (zv_DataBoolText(p, n, &v)) return v;
    return zv__TextToIntRounded(p, n);
}

static double zv_DataFloat(void)
{
    ZV_DATAITEM it;
    char buf[ZV_DATA_NUMTEXT];
    const char *p;
    int64_t n, v;
    if (!zv_DataNumber(&it, buf, &p, &n)) return 0;
    if (it.kind == ZV_DATA_ADDRESS) return (double)(uintptr_t)it.node;
    if (zv_DataBoolText(p, n, &v)) return (double)v;
    return zv__TextToDouble(p, n);
}

void zv_DataReadBool(int8_t *dst)
{
    ZV_DATAITEM it;
    char buf[ZV_DATA_NUMTEXT];
    const char *p;
    int64_t n;
    int v = 0;
    if (zv_DataNumber(&it, buf, &p, &n)) v = it.kind == ZV_DATA_ADDRESS ? it.node != NULL : zv__TextToBool(p, n);
    if (dst) ZV_STORE_UNALIGNED(dst, int8_t, v ? 1 : 0);
}

#define ZV_DATA_READ_INT(NAME, T)                                                                \
    void zv_DataRead##NAME(T *dst)                                                               \
    {                                                                                            \
        int64_t v = zv_DataInt();                                                                \
        if (dst) ZV_STORE_UNALIGNED(dst, T, v);                                                  \
    }

ZV_DATA_READ_INT(Byte, int8_t)
ZV_DATA_READ_INT(Short, int16_t)
ZV_DATA_READ_INT(Int, int32_t)
ZV_DATA_READ_INT(Longint, int64_t)
ZV_DATA_READ_INT(UByte, uint8_t)
ZV_DATA_READ_INT(UShort, uint16_t)
ZV_DATA_READ_INT(UInt, uint32_t)
ZV_DATA_READ_INT(ULongint, uint64_t)

void zv_DataReadSingle(float *dst)
{
    double v = zv_DataFloat();
    if (dst) ZV_STORE_UNALIGNED(dst, float, v);
}

void zv_DataReadDouble(double *dst)
{
    double v = zv_DataFloat();
    if (dst) ZV_STORE_UNALIGNED(dst, double, v);
}
