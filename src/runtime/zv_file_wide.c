/* PRINT, LPRINT, WRITE and PRINT USING of wide strings, LINE INPUT and
   WINPUT$ into wide strings. A file opened with an ENCODING gets every
   character; other devices get 8-bit text. */
#include <stdlib.h>
#include <string.h>

#include "zv_con.h"
#include "zv_dev.h"
#include "zv_wstr.h"

void zv__PrintEnd(ZV_FILE *f, int32_t mask) ZV_HIDDEN;

#define ZV_MASK_ZONE 0x2
#define ZV_MASK_NEWLINE 0x1

static void zv_PrintW(ZV_FILE *f, const uint32_t *s, int32_t mask)
{
    if (!f) return;
    zv__DevWriteWide(f, s, zv__WLen(s));
    zv__PrintEnd(f, mask);
}

void zv_PrintWstr(int32_t fnum, uint32_t *s, int32_t mask)
{
    zv_PrintW(zv__FileGet(fnum), s, mask);
}

void zv_LPrintWstr(int32_t fnum, uint32_t *s, int32_t mask)
{
    zv_PrintW(zv__FileGet(fnum == 0 ? ZV_FNUM_PRINTER : fnum), s, mask);
}

void zv_WriteWstr(int32_t fnum, uint32_t *s, int32_t mask)
{
    ZV_FILE *f = zv__FileGet(fnum);
    if (!f) return;
    zv__DevWrite(f, "\"", 1);
    zv__DevWriteWide(f, s, zv__WLen(s));
    zv__DevWrite(f, "\"", 1);
    if (mask & ZV_MASK_ZONE) zv__DevWrite(f, ",", 1);
    if (mask & ZV_MASK_NEWLINE) zv__DevWrite(f, "\n", 1);
}

int32_t zv_PrintUsingWstr(int32_t fnum, uint32_t *s, int32_t mask)
{
    /* the fields of PRINT USING are 8-bit text */
    return zv_PrintUsingStr(fnum, zv__WToTemp(s, zv__WLen(s)), mask);
}

/* ---- input ---- */

/* The next character of a device, -1 at its end. */
static int32_t zv_GetChar(ZV_FILE *f)
{
    return f->ops->ReadChar ? f->ops->ReadChar(f) : f->ops->ReadByte(f);
}

/* A growing buffer of wide characters. */
typedef struct ZV_WBUF {
    uint32_t *p;
    int64_t n, cap;
    int failed;
} ZV_WBUF;

static void zv_WbufAdd(ZV_WBUF *b, uint32_t c)
{
    if (b->failed) return;
    if (b->n + 1 >= b->cap) {
        int64_t cap = b->cap ? b->cap * 2 : 128;
        uint32_t *p = (uint32_t *)realloc(b->p, (size_t)cap * sizeof *p);
        if (!p) {
            b->failed = 1;
            zv__ErrorSet(ZV_ERR_OUTOFMEM);
            return;
        }
        b->p = p;
        b->cap = cap;
    }
    b->p[b->n++] = c;
    b->p[b->n] = 0;
}

/* A line typed on the console is UTF-8 text, as the console writes it. */
static int32_t zv_StoreConsoleLine(uint32_t *dst, int64_t dstlen, ZVSTRING *t, int eof)
{
    uint32_t *w = zv__WFromUtf8(t->data ? t->data : "", t->len);
    zv__StrRelease(t);
    zv__WStoreTo(dst, dstlen, w, w ? zv__WLen(w) : 0);
    free(w);
    return zv__ErrorSet(!w ? ZV_ERR_OUTOFMEM : eof ? ZV_ERR_ENDOFFILE : 0);
}

int32_t zv_FileLineInputWstr(int32_t fnum, uint32_t *dst, ZVINT dstlen)
{
    if (fnum == ZV_FNUM_CONSOLE) {
        int eof = 0;
        ZVSTRING *t = zv__KbdReadLine(&eof);
        return zv_StoreConsoleLine(dst, dstlen, t, eof);
    }
    ZV_FILE *f = zv__FileGet(fnum);
    if (!f || !f->ops || !f->ops->ReadByte) return zv__ErrorSet(ZV_ERR_ILLEGALCALL);
    ZV_WBUF b = {NULL, 0, 0, 0};
    int32_t c;
    int got = 0;
    while ((c = zv_GetChar(f)) >= 0) {
        got = 1;
        if (c == '\n') break;
        zv_WbufAdd(&b, (uint32_t)c);
    }
    if (b.n > 0 && b.p[b.n - 1] == '\r') b.p[--b.n] = 0;
    zv__WStoreTo(dst, dstlen, b.p, b.n);
    free(b.p);
    return zv__ErrorSet(!got ? ZV_ERR_ENDOFFILE : b.failed ? ZV_ERR_OUTOFMEM : 0);
}

int32_t zv_LineInputWstr(uint32_t *prompt, uint32_t *dst, ZVINT dstlen, int32_t question, int32_t newline)
{
    int64_t pn = zv__WLen(prompt);
    zv__DevWriteWide(&zv__con_file, prompt, pn);
    /* as LINE INPUT of 8-bit text: "?" only behind a prompt */
    if (question && pn > 0) zv__DevWrite(&zv__con_file, "? ", 2);
    int eof = 0;
    ZVSTRING *t = zv__KbdReadLine(&eof);
    zv__ConInputDone(t->len, newline, eof);
    return zv_StoreConsoleLine(dst, dstlen, t, eof);
}

uint32_t *zv_FileWstrInput(ZVINT count, int32_t fnum)
{
    if (count <= 0) return zv__WNew(0);
    if (fnum == ZV_FNUM_CONSOLE) {
        ZVSTRING *t = zv__KbdReadChars(count);
        uint32_t *w = zv__WFromBytes(t->data ? t->data : "", t->len);
        zv__StrRelease(t);
        return w;
    }
    ZV_FILE *f = zv__FileGet(fnum);
    if (!f || !f->ops || !f->ops->ReadByte) {
        zv__ErrorSet(ZV_ERR_ILLEGALCALL);
        return zv__WNew(0);
    }
    ZV_WBUF b = {NULL, 0, 0, 0};
    int32_t c;
    while (b.n < count && !b.failed && (c = zv_GetChar(f)) >= 0) zv_WbufAdd(&b, (uint32_t)c);
    if (b.n < count) zv__ErrorSet(ZV_ERR_ENDOFFILE);
    if (!b.p) return zv__WNew(0);
    return b.p;
}
