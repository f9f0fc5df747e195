/* Text on the devices of OPEN: bytes to and from each device kind, the
   encodings UTF-8, UTF-16 and UTF-32 (a character of 8-bit text is the
   code point of its byte; a code point above 255 read into 8-bit text
   becomes "?"), byte-order marks, and the operations PRINT #, WRITE #,
   INPUT #, LINE INPUT # and INPUT$ reach a file number through. */
#include <errno.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>

#include "zv_con.h"
#include "zv_fileio.h"
#include "zv_wstr.h"

/* Stands for input that cannot be decoded and code points that cannot be encoded. It is an
   ordinary non-negative character, so a reader looping until a negative value carries on past
   damaged text. */
#define ZV_REPLACEMENT 0xFFFDu

/* ---- raw bytes ---- */

static int zv_IsStreamKind(int32_t kind)
{
    /* The kinds whose bytes go through fh->stm. The rest have no stream here and need their own
       branch in each function below. */
    return kind == ZV_DEV_DISK || kind == ZV_DEV_PIPE || kind == ZV_DEV_LPT || kind == ZV_DEV_COM;
}

static int32_t zv_ErrWrite(const void *p, int64_t n)
{
    /* what went to the console before comes first */
    zv__ConFlush();
    /* The write below goes straight to descriptor 2, past stdio's buffer, so text still held in
       stdout would otherwise show up after it. */
    fflush(stdout);
    const char *b = (const char *)p;
    while (n > 0) {
        ssize_t k = write(2, b, (size_t)n);
        if (k < 0) {
            if (errno == EINTR) continue;
            return ZV_ERR_FILEIO;
        }
        /* write may take only part of the bytes; the loop goes on with the rest. */
        b += k;
        n -= k;
    }
    return 0;
}

int32_t zv__FhWriteRaw(ZV_FH *fh, const void *p, int64_t n)
{
    /* Tested before the length, so even an empty write to a handle not open for output is an
       error. */
    if (!fh->canwrite) return ZV_ERR_FILEIO;
    if (n <= 0) return 0;
    if (zv_IsStreamKind(fh->kind)) return zv__StmWrite(&fh->stm, p, n);
    switch (fh->kind) {
    case ZV_DEV_CONS:
    case ZV_DEV_SCRN:
        zv__ConWrite((const char *)p, n);
        return 0;
    case ZV_DEV_ERR: return zv_ErrWrite(p, n);
    default: return ZV_ERR_FILEIO;
    }
}

/* The next raw byte: -1 at the end, -2 on an error (*err set). */
static int zv_FhGetByte(ZV_FH *fh, int32_t *err)
{
    if (!fh->canread) {
        *err = ZV_ERR_FILEIO;
        return -2;
    }
    if (zv_IsStreamKind(fh->kind)) return zv__StmGetc(&fh->stm, err);
    /* kbdback is a stack: bytes given back are taken from its top before new input is read. */
    if (fh->nkbdback > 0) return fh->kbdback[--fh->nkbdback];
    return zv__KbdReadByte();
}

/* Gives back n raw bytes that were just read, the last one last in b. */
static void zv_FhUngetBytes(ZV_FH *fh, const unsigned char *b, int32_t n)
{
    if (n <= 0) return;
    if (zv_IsStreamKind(fh->kind)) {
        /* Only the count matters to a stream, which steps back over bytes it still holds or can
           read again. So b must be exactly what was read last. */
        zv__StmUnread(&fh->stm, n);
        return;
    }
    /* Pushed last byte first, so that they pop in reading order: E2 82 AC goes in as AC, 82, E2
       and comes out as E2, 82, AC. */
    for (int32_t i = n - 1; i >= 0; i--)
        if (fh->nkbdback < (int32_t)sizeof fh->kbdback) fh->kbdback[fh->nkbdback++] = b[i];
}

int64_t zv__FhReadRaw(ZV_FH *fh, void *p, int64_t n)
{
    if (!fh->canread) return -ZV_ERR_FILEIO;
    if (zv_IsStreamKind(fh->kind)) return zv__StmRead(&fh->stm, p, n);
    unsigned char *b = (unsigned char *)p;
    int64_t got = 0;
    int32_t err = 0;
    while (got < n) {
        /* Going through zv_FhGetByte delivers bytes given back earlier before fresh console input. */
        int c = zv_FhGetByte(fh, &err);
        if (c < 0) break;
        b[got++] = (unsigned char)c;
    }
    return got;
}

/* ---- characters ---- */

/* The bytes of code point c in the handle's encoding; returns their count. */
static int zv_Encode(int32_t enc, uint32_t c, unsigned char *o)
{
    /* Done before the switch, so every encoding below sees a valid code point and never needs more
       than the 4 bytes that o must have room for. In 8-bit text the replacement itself ends up as
       "?". */
    if ((c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) c = ZV_REPLACEMENT;
    switch (enc) {
    case ZV_ENC_UTF8:
        if (c < 0x80) {
            o[0] = (unsigned char)c;
            return 1;
        }
        if (c < 0x800) {
            o[0] = (unsigned char)(0xC0 | (c >> 6));
            o[1] = (unsigned char)(0x80 | (c & 0x3F));
            return 2;
        }
        if (c < 0x10000) {
            /* U+20AC, for example, gives E2 82 AC: the top 4 bits, then two groups of 6. */
            o[0] = (unsigned char)(0xE0 | (c >> 12));
            o[1] = (unsigned char)(0x80 | ((c >> 6) & 0x3F));
            o[2] = (unsigned char)(0x80 | (c & 0x3F));
            return 3;
        }
        o[0] = (unsigned char)(0xF0 | (c >> 18));
        o[1] = (unsigned char)(0x80 | ((c >> 12) & 0x3F));
        o[2] = (unsigned char)(0x80 | ((c >> 6) & 0x3F));
        o[3] = (unsigned char)(0x80 | (c & 0x3F));
        return 4;
    case ZV_ENC_UTF16LE:
    case ZV_ENC_UTF16BE: {
        uint16_t u[2];
        int k = 1;
        if (c >= 0x10000) {
            /* The offset leaves 20 bits, 10 for each half. U+1F600 becomes 0xF600, whose halves
               are D83D and DE00, stored little-endian as 3D D8 00 DE. */
            c -= 0x10000;
            u[0] = (uint16_t)(0xD800 | (c >> 10));
            u[1] = (uint16_t)(0xDC00 | (c & 0x3FF));
            k = 2;
        } else {
            u[0] = (uint16_t)c;
        }
        for (int i = 0; i < k; i++) {
            unsigned char hi = (unsigned char)(u[i] >> 8), lo = (unsigned char)u[i];
            o[2 * i] = enc == ZV_ENC_UTF16LE ? lo : hi;
            o[2 * i + 1] = enc == ZV_ENC_UTF16LE ? hi : lo;
        }
        return 2 * k;
    }
    case ZV_ENC_UTF32LE:
    case ZV_ENC_UTF32BE:
        for (int i = 0; i < 4; i++) {
            unsigned char b = (unsigned char)(c >> (8 * i));
            o[enc == ZV_ENC_UTF32LE ? i : 3 - i] = b;
        }
        return 4;
    default:
        o[0] = c <= 255 ? (unsigned char)c : '?';
        return 1;
    }
}

int32_t zv__FhPutChar(ZV_FH *fh, uint32_t c)
{
    unsigned char b[4];
    /* The count is an argument, so zv_Encode has filled b before zv__FhWriteRaw starts. */
    return zv__FhWriteRaw(fh, b, zv_Encode(fh->enc, c, b));
}

/* Reads one more raw byte of the character being decoded into lastraw. */
static int zv_NextRaw(ZV_FH *fh, int32_t *err)
{
    int c = zv_FhGetByte(fh, err);
    /* Keeping the raw bytes lets zv__FhUngetChar give back exactly what was read, even when it
       decoded to a replacement. Four are enough for the longest character of any encoding here. */
    if (c >= 0 && fh->lastbytes < ZV_STM_KEEP) fh->lastraw[fh->lastbytes++] = (unsigned char)c;
    return c;
}

/* Gives back the last byte of the character being decoded. */
static void zv_DropRaw(ZV_FH *fh)
{
    if (fh->lastbytes <= 0) return;
    /* The byte also leaves lastraw; otherwise a later zv__FhUngetChar would give it back a second
       time. */
    fh->lastbytes--;
    zv_FhUngetBytes(fh, &fh->lastraw[fh->lastbytes], 1);
}

static int32_t zv_GetUnit16(ZV_FH *fh, int32_t *err)
{
    int a = zv_NextRaw(fh, err);
    if (a < 0) return -1;
    int b = zv_NextRaw(fh, err);
    if (b < 0) return ZV_REPLACEMENT; /* an odd byte at the end */
    return fh->enc == ZV_ENC_UTF16LE ? (b << 8) | a : (a << 8) | b;
}

int32_t zv__FhGetChar(ZV_FH *fh)
{
    int32_t err = 0;
    fh->lastbytes = 0;
    int c = zv_NextRaw(fh, &err);
    /* Only a missing first byte gives -1, with the error set if reading failed. A character cut
       short by the end of input comes back as U+FFFD, and the end is reported by the next call. */
    if (c < 0) {
        if (c == -2) zv__ErrorSet(err);
        return -1;
    }
    switch (fh->enc) {
    case ZV_ENC_UTF8: {
        if (c < 0x80) return c;
        int more;
        uint32_t v, min;
        /* more counts the continuation bytes and min is the smallest value that needs this length.
           C0 and C1 could only start overlong forms, F5 and up would pass 0x10FFFF, and 80 to BF
           cannot start a character; each is replaced alone. */
        if (c >= 0xC2 && c <= 0xDF) more = 1, v = (uint32_t)c & 0x1F, min = 0x80;
        else if (c >= 0xE0 && c <= 0xEF) more = 2, v = (uint32_t)c & 0x0F, min = 0x800;
        else if (c >= 0xF0 && c <= 0xF4) more = 3, v = (uint32_t)c & 0x07, min = 0x10000;
        else return ZV_REPLACEMENT;
        for (int i = 0; i < more; i++) {
            int d = zv_NextRaw(fh, &err);
            if (d < 0) return ZV_REPLACEMENT;
            if ((d & 0xC0) != 0x80) {
                /* the byte starts the next character */
                zv_DropRaw(fh);
                return ZV_REPLACEMENT;
            }
            v = (v << 6) | ((uint32_t)d & 0x3F);
        }
        /* E0 80 AF decodes to 0x2F, below min 0x800, and is refused as overlong; ED A0 80 gives
           the surrogate 0xD800. */
        if (v < min || v > 0x10FFFF || (v >= 0xD800 && v <= 0xDFFF)) return ZV_REPLACEMENT;
        return (int32_t)v;
    }
    case ZV_ENC_UTF16LE:
    case ZV_ENC_UTF16BE: {
        int b = zv_NextRaw(fh, &err);
        if (b < 0) return ZV_REPLACEMENT; /* an odd byte at the end */
        int32_t u = fh->enc == ZV_ENC_UTF16LE ? (b << 8) | c : (c << 8) | b;
        /* A second half with no first half before it; just its own two bytes are used up. */
        if (u >= 0xDC00 && u <= 0xDFFF) return ZV_REPLACEMENT;
        if (u < 0xD800 || u > 0xDBFF) return u;
        int32_t w = zv_GetUnit16(fh, &err);
        if (w < 0) return ZV_REPLACEMENT;
        if (w < 0xDC00 || w > 0xDFFF) {
            /* not the second half: it is the next character */
            zv_DropRaw(fh);
            /* One call per byte, the last first, so they are read again in order. D83D followed by
               0041 thus gives U+FFFD and then "A". */
            zv_DropRaw(fh);
            return ZV_REPLACEMENT;
        }
        /* The reverse of zv_Encode: D83D DE00 gives 0xF600 + 0x10000 = U+1F600. */
        return 0x10000 + (((u - 0xD800) << 10) | (w - 0xDC00));
    }
    case ZV_ENC_UTF32LE:
    case ZV_ENC_UTF32BE: {
        uint32_t v = (uint32_t)c;
        for (int i = 1; i < 4; i++) {
            int d = zv_NextRaw(fh, &err);
            if (d < 0) return ZV_REPLACEMENT;
            v = fh->enc == ZV_ENC_UTF32LE ? v | ((uint32_t)d << (8 * i)) : (v << 8) | (uint32_t)d;
        }
        if (v > 0x10FFFF || (v >= 0xD800 && v <= 0xDFFF)) return ZV_REPLACEMENT;
        return (int32_t)v;
    }
    default: return c;
    }
}

void zv__FhUngetChar(ZV_FH *fh, int32_t c)
{
    /* Only the sign of c is looked at; the bytes come from lastraw. A caller may therefore pass
       the "?" that zv_OpReadByte made of a wider character. Just one character can be given back,
       as lastbytes is then cleared. */
    if (c < 0 || fh->lastbytes <= 0) return;
    zv_FhUngetBytes(fh, fh->lastraw, fh->lastbytes);
    fh->lastbytes = 0;
}

int32_t zv__FhWriteBom(ZV_FH *fh)
{
    static const unsigned char b16le[] = {0xFF, 0xFE}, b16be[] = {0xFE, 0xFF};
    static const unsigned char b32le[] = {0xFF, 0xFE, 0, 0}, b32be[] = {0, 0, 0xFE, 0xFF};
    switch (fh->enc) {
    case ZV_ENC_UTF16LE: return zv__FhWriteRaw(fh, b16le, 2);
    case ZV_ENC_UTF16BE: return zv__FhWriteRaw(fh, b16be, 2);
    case ZV_ENC_UTF32LE: return zv__FhWriteRaw(fh, b32le, 4);
    case ZV_ENC_UTF32BE: return zv__FhWriteRaw(fh, b32be, 4);
    default: return 0;
    }
}

void zv__FhReadBom(ZV_FH *fh)
{
    if (fh->enc == ZV_ENC_NONE) return;
    unsigned char b[4];
    int32_t n = 0, err = 0;
    /* Relies on the order of the ZV_ENC_ values: UTF-8, then both UTF-16 forms, then both UTF-32
       forms. */
    int want = fh->enc == ZV_ENC_UTF8 ? 3 : fh->enc <= ZV_ENC_UTF16BE ? 2 : 4;
    while (n < want) {
        int c = zv_FhGetByte(fh, &err);
        if (c < 0) break;
        b[n++] = (unsigned char)c;
    }
    int32_t bom = 0;
    if (fh->enc == ZV_ENC_UTF8) {
        if (n == 3 && b[0] == 0xEF && b[1] == 0xBB && b[2] == 0xBF) bom = 3;
    } else if (want == 2 && n == 2) {
        /* The mark decides the byte order over the one asked for: a handle set to UTF-16LE whose
           file starts FE FF goes on as UTF-16BE. The width never changes. */
        if (b[0] == 0xFF && b[1] == 0xFE) bom = 2, fh->enc = ZV_ENC_UTF16LE;
        else if (b[0] == 0xFE && b[1] == 0xFF) bom = 2, fh->enc = ZV_ENC_UTF16BE;
    } else if (want == 4 && n == 4) {
        if (b[0] == 0xFF && b[1] == 0xFE && b[2] == 0 && b[3] == 0) bom = 4, fh->enc = ZV_ENC_UTF32LE;
        else if (b[0] == 0 && b[1] == 0 && b[2] == 0xFE && b[3] == 0xFF) bom = 4, fh->enc = ZV_ENC_UTF32BE;
    }
    /* Either the whole mark is consumed or all n bytes go back, also when the file is shorter than
       a mark. */
    zv_FhUngetBytes(fh, b + bom, n - bom);
}

/* ---- the operations of the file-number table ---- */

/* The handle of a table entry, locked, or NULL when it was closed. */
static ZV_FH *zv_OpLock(ZV_FILE *f)
{
    ZV_FH *fh = (ZV_FH *)f->handle;
    /* Another thread may close the handle before the lock is obtained, so open counts only once it
       is held. On NULL the lock is already released, and the caller must not release it again. */
    pthread_mutex_lock(&fh->lock);
    if (fh->open) return fh;
    pthread_mutex_unlock(&fh->lock);
    return NULL;
}

/* Writes 8-bit text: each byte is one character. */
static int32_t zv_OpWrite(ZV_FILE *f, const char *buf, int64_t len)
{
    ZV_FH *fh = zv_OpLock(f);
    if (!fh) return ZV_ERR_ILLEGALCALL;
    int32_t r = 0;
    if (fh->enc == ZV_ENC_NONE) {
        r = zv__FhWriteRaw(fh, buf, len);
    } else {
        unsigned char out[1024];
        int64_t k = 0;
        for (int64_t i = 0; i < len && r == 0; i++) {
            /* The cast keeps bytes above 127 from turning negative where char is signed. Byte E9
               is U+00E9 and goes out in UTF-8 as C3 A9. */
            k += zv_Encode(fh->enc, (unsigned char)buf[i], out + k);
            /* Sends the block once fewer than 4 bytes are free, so the next character always fits:
               at k = 1020 one of 4 bytes still does. */
            if (k > (int64_t)sizeof out - 4) {
                r = zv__FhWriteRaw(fh, out, k);
                k = 0;
            }
        }
        if (r == 0 && k > 0) r = zv__FhWriteRaw(fh, out, k);
    }
    zv__FhRelease(fh);
    return r;
}

static int32_t zv_OpWriteWide(ZV_FILE *f, const uint32_t *buf, int64_t len)
{
    ZV_FH *fh = zv_OpLock(f);
    if (!fh) return ZV_ERR_ILLEGALCALL;
    int32_t r = 0;
    unsigned char out[1024];
    int64_t k = 0;
    /* The lock is held for the whole text, so output of another thread cannot land inside it. The
       first failed write ends the loop and is returned. */
    for (int64_t i = 0; i < len && r == 0; i++) {
        k += zv_Encode(fh->enc, zv__WGet(buf, i), out + k);
        if (k > (int64_t)sizeof out - 4) {
            r = zv__FhWriteRaw(fh, out, k);
            k = 0;
        }
    }
    if (r == 0 && k > 0) r = zv__FhWriteRaw(fh, out, k);
    zv__FhRelease(fh);
    return r;
}

static int32_t zv_OpReadChar(ZV_FILE *f)
{
    ZV_FH *fh = zv_OpLock(f);
    if (!fh) {
        /* -1 alone would look like the end of the file; the error set here tells a closed handle
           apart. */
        zv__ErrorSet(ZV_ERR_ILLEGALCALL);
        return -1;
    }
    int32_t c = zv__FhGetChar(fh);
    zv__FhRelease(fh);
    return c;
}

static int zv_OpReadByte(ZV_FILE *f)
{
    int32_t c = zv_OpReadChar(f);
    /* The -1 of the end or an error passes through unchanged. */
    return c > 255 ? '?' : c;
}

static void zv_OpUnread(ZV_FILE *f, int c)
{
    ZV_FH *fh = zv_OpLock(f);
    if (!fh) return;
    zv__FhUngetChar(fh, c);
    zv__FhRelease(fh);
}

static int32_t zv_OpFlush(ZV_FILE *f)
{
    ZV_FH *fh = zv_OpLock(f);
    if (!fh) return ZV_ERR_ILLEGALCALL;
    int32_t r = 0;
    /* A stream open only for reading and the error device have nothing pending and return 0. */
    if (zv_IsStreamKind(fh->kind) && fh->canwrite) r = zv__StmFlush(&fh->stm);
    else if (fh->kind == ZV_DEV_CONS || fh->kind == ZV_DEV_SCRN) zv__ConFlush();
    zv__FhRelease(fh);
    return r;
}

int32_t zv__FhCloseFile(ZV_FILE *f) ZV_HIDDEN;

/* The initializers are positional and must follow the field order of ZV_DEVOPS. The table's
   address also marks a device as made by OPEN, which zv__FhOf tests. */
const ZV_DEVOPS zv__fh_ops = {
    zv_OpWrite, zv_OpReadByte, zv_OpUnread, zv_OpFlush, zv__FhCloseFile, zv_OpWriteWide, zv_OpReadChar,
};

ZV_FH *zv__FhOf(ZV_FILE *f)
{
    /* The handle is cast only when the operations match, since other devices may keep something
       else there. No lock is taken and open is not checked. */
    return f && f->ops == &zv__fh_ops ? (ZV_FH *)f->handle : NULL;
}
