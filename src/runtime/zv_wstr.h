/* Wide-string internals. A wide string is a zero-terminated buffer of
   32-bit characters; NULL is the empty string. Wide results are new
   allocations that the caller frees with zv_WstrDelete; the runtime never
   frees a wide argument. Between 8-bit and wide text each byte is one
   character (its code point) and a character above 255 becomes "?".

   Destination lengths count characters with the terminator (a WSTRING * 10
   holds 9); 0 or less is a buffer of unknown size, written whole. */
#ifndef ZV_WSTR_H
#define ZV_WSTR_H

#include <stdint.h>
#include <string.h>

#include "zv_str.h"

/* Character i of wide text, and its store. Text given to the runtime may lie
   at any address (a fixed-length WSTRING field of a packed record), so it is
   read and written through memcpy, which compiles to one move. */
static inline uint32_t zv__WGet(const uint32_t *w, int64_t i)
{
    uint32_t c;
    memcpy(&c, (const unsigned char *)w + (size_t)i * sizeof c, sizeof c);
    return c;
}

static inline void zv__WPut(uint32_t *w, int64_t i, uint32_t c)
{
    memcpy((unsigned char *)w + (size_t)i * sizeof c, &c, sizeof c);
}

/* Characters of a wide string. */
static inline int64_t zv__WLen(const uint32_t *w)
{
    int64_t n = 0;
    if (w)
        while (zv__WGet(w, n)) n++;
    return n;
}

/* The 8-bit character of a wide one. */
static inline char zv__WToByte(uint32_t c)
{
    return c <= 255 ? (char)c : '?';
}

/* A new wide string with room for n characters, empty; NULL (ERR 4) when
   memory runs out. */
uint32_t *zv__WNew(int64_t n) ZV_HIDDEN;
/* A new wide string holding n characters of p. */
uint32_t *zv__WCopy(const uint32_t *p, int64_t n) ZV_HIDDEN;
/* A new wide string of n bytes of 8-bit text. */
uint32_t *zv__WFromBytes(const char *p, int64_t n) ZV_HIDDEN;
/* A new wide string of n bytes of UTF-8 (a bad byte is U+FFFD). */
uint32_t *zv__WFromUtf8(const char *p, int64_t n) ZV_HIDDEN;
/* A new 8-bit temporary of n wide characters at p. */
ZVSTRING *zv__WToTemp(const uint32_t *p, int64_t n) ZV_HIDDEN;
/* Stores n characters at p (which may lie inside dst) into a wide destination. */
void zv__WStoreTo(uint32_t *dst, int64_t dstlen, const uint32_t *p, int64_t n) ZV_HIDDEN;
/* Stores n bytes of 8-bit text into a wide destination. */
void zv__WStoreBytes(uint32_t *dst, int64_t dstlen, const char *p, int64_t n) ZV_HIDDEN;
/* Writes the UTF-8 bytes of c (at most 4) and returns their count. */
int zv__Utf8Put(uint32_t c, char *out) ZV_HIDDEN;

#endif
