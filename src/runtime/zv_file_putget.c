/* PUT and GET of values, strings and arrays, SEEK, EOF, LOF and LOC.

   Positions are 1-based: bytes, or records in a RANDOM file; 0 is the
   current position. In a RANDOM file a PUT fills whole records (the rest
   of the last one with zeros) and a GET moves on by whole records, at
   least one. A GET past the end of the file reads what there is and
   zero-fills the rest of a value; a dynamic string is cut to what was
   read. The IOB forms store the bytes actually read. */
#include <stdint.h>
#include <string.h>

#include "zv_fileio.h"
#include "zv_str.h"
#include "zv_wstr.h"

static int zv_HasStream(const ZV_FH *fh)
{
    return fh->stm.rfd >= 0 || fh->stm.wfd >= 0;
}

/* Moves to a position argument (0 stays). 0 or an error number. */
static int32_t zv_GoTo(ZV_FH *fh, int64_t pos)
{
    if (pos == 0) return 0;
    if (pos < 0 || !zv_HasStream(fh) || !fh->stm.seekable) return ZV_ERR_ILLEGALCALL;
    int64_t rec = fh->reclen > 0 ? fh->reclen : 1;
    if (pos - 1 > INT64_MAX / rec) return ZV_ERR_ILLEGALCALL;
    return zv__StmSeek(&fh->stm, (pos - 1) * rec);
}

/* The bytes n bytes of data take in whole records (at least one). */
static int64_t zv_RecordBytes(const ZV_FH *fh, int64_t n)
{
    int64_t rec = fh->reclen;
    int64_t k = n > 0 ? (n - 1) / rec + 1 : 1;
    return k > INT64_MAX / rec ? INT64_MAX : k * rec;
}

static int32_t zv_WriteZeros(ZV_FH *fh, int64_t n)
{
    static const unsigned char zeros[4096];
    int32_t r = 0;
    while (n > 0 && r == 0) {
        int64_t k = n < (int64_t)sizeof zeros ? n : (int64_t)sizeof zeros;
        r = zv__FhWriteRaw(fh, zeros, k);
        n -= k;
    }
    return r;
}

/* Writes n bytes of data, then fix more zero bytes (a fixed-length text's
   room), at a position. */
static int32_t zv_Put(int32_t fnum, int64_t pos, const void *data, int64_t n, int64_t fill, int whole)
{
    ZV_FH *fh = zv__FhAcquire(fnum);
    if (!fh) return ZV_ERR_ILLEGALCALL;
    int32_t r = zv_GoTo(fh, pos);
    if (r == 0 && n > 0) r = zv__FhWriteRaw(fh, data, n);
    if (r == 0 && fill > 0) r = zv_WriteZeros(fh, fill);
    if (r == 0 && fh->reclen > 0 && (whole || n + fill > 0))
        r = zv_WriteZeros(fh, zv_RecordBytes(fh, n + fill) - (n + fill));
    zv__FhRelease(fh);
    return zv__ErrorSet(r);
}

/* Reads up to n bytes into dst at a position; *got the bytes read. */
static int32_t zv_Get(int32_t fnum, int64_t pos, void *dst, int64_t n, int64_t *got, int whole)
{
    *got = 0;
    ZV_FH *fh = zv__FhAcquire(fnum);
    if (!fh) return ZV_ERR_ILLEGALCALL;
    int32_t r = zv_GoTo(fh, pos);
    int64_t start = fh->stm.pos;
    if (r == 0 && n > 0) {
        int64_t k = zv__FhReadRaw(fh, dst, n);
        if (k < 0) r = (int32_t)-k;
        else *got = k;
    }
    if (r == 0 && fh->reclen > 0 && (whole || n > 0)) {
        int64_t rec = zv_RecordBytes(fh, n);
        if (fh->stm.seekable) {
            r = rec > INT64_MAX - 1 - start ? ZV_ERR_ILLEGALCALL : zv__StmSeek(&fh->stm, start + rec);
        } else {
            unsigned char skip[256];
            for (int64_t left = rec - *got; left > 0;) {
                int64_t k = zv__FhReadRaw(fh, skip, left < 256 ? left : 256);
                if (k <= 0) break;
                left -= k;
            }
        }
    }
    zv__FhRelease(fh);
    return zv__ErrorSet(r);
}

static void zv_StoreGot(ZVUINT *bytes_read, int64_t got)
{
    if (bytes_read) *bytes_read = (ZVUINT)got;
}

/* ---- values ---- */

int32_t zv_FilePutLarge(int32_t fnum, int64_t pos, void *data, ZVUINT size)
{
    if (size > (ZVUINT)INTPTR_MAX) return zv__ErrorSet(ZV_ERR_ILLEGALCALL);
    return zv_Put(fnum, pos, data, (int64_t)size, 0, 1);
}

int32_t zv_FilePut(int32_t fnum, int32_t pos, void *data, ZVUINT size)
{
    return zv_FilePutLarge(fnum, pos, data, size);
}

int32_t zv_FileGetLargeIOB(int32_t fnum, int64_t pos, void *dst, ZVUINT size, ZVUINT *bytes_read)
{
    if (size > (ZVUINT)INTPTR_MAX) return zv__ErrorSet(ZV_ERR_ILLEGALCALL);
    int64_t got;
    int32_t r = zv_Get(fnum, pos, dst, (int64_t)size, &got, 1);
    if (dst && got < (int64_t)size) memset((char *)dst + got, 0, (size_t)((int64_t)size - got));
    zv_StoreGot(bytes_read, got);
    return r;
}

int32_t zv_FileGetLarge(int32_t fnum, int64_t pos, void *dst, ZVUINT size)
{
    return zv_FileGetLargeIOB(fnum, pos, dst, size, NULL);
}

int32_t zv_FileGet(int32_t fnum, int32_t pos, void *dst, ZVUINT size)
{
    return zv_FileGetLargeIOB(fnum, pos, dst, size, NULL);
}

int32_t zv_FileGetIOB(int32_t fnum, int32_t pos, void *dst, ZVUINT size, ZVUINT *bytes_read)
{
    return zv_FileGetLargeIOB(fnum, pos, dst, size, bytes_read);
}

/* ---- strings ---- */

int32_t zv_FilePutStrLarge(int32_t fnum, int64_t pos, void *s, ZVINT len)
{
    if (len > 0) {
        /* a fixed-length text takes its whole room: the text, then zeros */
        const char *p = s ? (const char *)s : "";
        int64_t n = s ? (int64_t)strnlen(p, (size_t)(len - 1)) : 0;
        return zv_Put(fnum, pos, p, n, len - 1 - n, 1);
    }
    ZV_STRARG a = zv__StrArg(s, len);
    int32_t r = zv_Put(fnum, pos, a.p, a.n, 0, 1);
    zv__StrArgDone(&a);
    return r;
}

int32_t zv_FilePutStr(int32_t fnum, int32_t pos, void *s, ZVINT len)
{
    return zv_FilePutStrLarge(fnum, pos, s, len);
}

/* A wide text as its characters: a fixed-length one takes its whole room
   (len - 1 characters, zeros after the text), else up to its terminator. */
int32_t zv_FilePutWstrLarge(int32_t fnum, int64_t pos, uint32_t *s, ZVINT len)
{
    int64_t room = len > 0 ? len - 1 : -1;
    int64_t n = 0;
    if (s)
        while ((room < 0 || n < room) && zv__WGet(s, n)) n++;
    int64_t fill = room > n ? room - n : 0;
    return zv_Put(fnum, pos, s, n * (int64_t)sizeof *s, fill * (int64_t)sizeof *s, 1);
}

int32_t zv_FilePutWstr(int32_t fnum, int32_t pos, uint32_t *s, ZVINT len)
{
    return zv_FilePutWstrLarge(fnum, pos, s, len);
}

int32_t zv_FileGetStrLargeIOB(int32_t fnum, int64_t pos, void *dst, ZVINT len, ZVUINT *bytes_read)
{
    int64_t got = 0;
    int32_t r;
    if (len == -1) {
        /* as many bytes as the string holds */
        ZVSTRING *d = (ZVSTRING *)dst;
        int64_t n = zv__StrWritable(d) && d->len > 0 ? d->len : 0;
        r = zv_Get(fnum, pos, n > 0 ? d->data : NULL, n, &got, 1);
        if (n > 0 && got < n) {
            d->len = got;
            d->data[got] = '\0';
        }
        zv__StrRelease(d);
    } else {
        char *b = (char *)dst;
        int64_t n = !b ? 0 : len > 0 ? len - 1 : (int64_t)strlen(b);
        r = zv_Get(fnum, pos, b, n, &got, 1);
        if (b) {
            memset(b + got, 0, (size_t)(n - got));
            b[n] = '\0';
        }
    }
    zv_StoreGot(bytes_read, got);
    return r;
}

int32_t zv_FileGetStrLarge(int32_t fnum, int64_t pos, void *dst, ZVINT len)
{
    return zv_FileGetStrLargeIOB(fnum, pos, dst, len, NULL);
}

int32_t zv_FileGetStr(int32_t fnum, int32_t pos, void *dst, ZVINT len)
{
    return zv_FileGetStrLargeIOB(fnum, pos, dst, len, NULL);
}

int32_t zv_FileGetStrIOB(int32_t fnum, int32_t pos, void *dst, ZVINT len, ZVUINT *bytes_read)
{
    return zv_FileGetStrLargeIOB(fnum, pos, dst, len, bytes_read);
}

int32_t zv_FileGetWstrLargeIOB(int32_t fnum, int64_t pos, uint32_t *dst, ZVINT len, ZVUINT *bytes_read)
{
    int64_t chars = 0;
    if (dst) {
        if (len > 0) chars = len - 1;
        else
            chars = zv__WLen(dst);
    }
    int64_t got = 0;
    int32_t r = zv_Get(fnum, pos, dst, chars * (int64_t)sizeof *dst, &got, 1);
    if (dst) {
        memset((char *)dst + got, 0, (size_t)(chars * (int64_t)sizeof *dst - got));
        zv__WPut(dst, chars, 0);
    }
    zv_StoreGot(bytes_read, got);
    return r;
}

int32_t zv_FileGetWstrLarge(int32_t fnum, int64_t pos, uint32_t *dst, ZVINT len)
{
    return zv_FileGetWstrLargeIOB(fnum, pos, dst, len, NULL);
}

int32_t zv_FileGetWstr(int32_t fnum, int32_t pos, uint32_t *dst, ZVINT len)
{
    return zv_FileGetWstrLargeIOB(fnum, pos, dst, len, NULL);
}

int32_t zv_FileGetWstrIOB(int32_t fnum, int32_t pos, uint32_t *dst, ZVINT len, ZVUINT *bytes_read)
{
    return zv_FileGetWstrLargeIOB(fnum, pos, dst, len, bytes_read);
}

/* ---- arrays: every element, in storage order ---- */

int32_t zv_FilePutArrayLarge(int32_t fnum, int64_t pos, ZVARRAY *arr)
{
    if (!arr) return zv__ErrorSet(ZV_ERR_ILLEGALCALL);
    int64_t n = arr->ptr && arr->size > 0 ? arr->size : 0;
    return zv_Put(fnum, pos, arr->ptr, n, 0, 0);
}

int32_t zv_FilePutArray(int32_t fnum, int32_t pos, ZVARRAY *arr)
{
    return zv_FilePutArrayLarge(fnum, pos, arr);
}

int32_t zv_FileGetArrayLargeIOB(int32_t fnum, int64_t pos, ZVARRAY *arr, ZVUINT *bytes_read)
{
    if (!arr) return zv__ErrorSet(ZV_ERR_ILLEGALCALL);
    int64_t n = arr->ptr && arr->size > 0 ? arr->size : 0;
    int64_t got = 0;
    int32_t r = zv_Get(fnum, pos, arr->ptr, n, &got, 0);
    if (got < n) memset((char *)arr->ptr + got, 0, (size_t)(n - got));
    zv_StoreGot(bytes_read, got);
    return r;
}

int32_t zv_FileGetArrayLarge(int32_t fnum, int64_t pos, ZVARRAY *arr)
{
    return zv_FileGetArrayLargeIOB(fnum, pos, arr, NULL);
}

int32_t zv_FileGetArray(int32_t fnum, int32_t pos, ZVARRAY *arr)
{
    return zv_FileGetArrayLargeIOB(fnum, pos, arr, NULL);
}

int32_t zv_FileGetArrayIOB(int32_t fnum, int32_t pos, ZVARRAY *arr, ZVUINT *bytes_read)
{
    return zv_FileGetArrayLargeIOB(fnum, pos, arr, bytes_read);
}

/* ---- positions ---- */

int32_t zv_FileSeekLarge(int32_t fnum, int64_t pos)
{
    if (pos < 1) return zv__ErrorSet(ZV_ERR_ILLEGALCALL);
    ZV_FH *fh = zv__FhAcquire(fnum);
    if (!fh) return ZV_ERR_ILLEGALCALL;
    int32_t r = zv_GoTo(fh, pos);
    zv__FhRelease(fh);
    return zv__ErrorSet(r);
}

int32_t zv_FileSeek(int32_t fnum, int32_t pos)
{
    return zv_FileSeekLarge(fnum, pos);
}

/* The byte position of a handle: read position, or bytes written to a
   write-only stream; 0 for the console devices. */
static int64_t zv_BytePos(ZV_FH *fh)
{
    if (!zv_HasStream(fh)) return 0;
    if (!fh->stm.seekable && fh->stm.rfd < 0) return fh->stm.written + fh->stm.wlen;
    return fh->stm.pos;
}

int64_t zv_FileTell(int32_t fnum)
{
    ZV_FH *fh = zv__FhAcquire(fnum);
    if (!fh) return 0;
    int64_t p = zv_BytePos(fh);
    int64_t r = fh->reclen > 0 ? p / fh->reclen + 1 : p + 1;
    zv__FhRelease(fh);
    return r;
}

int64_t zv_FileLocation(int32_t fnum)
{
    ZV_FH *fh = zv__FhAcquire(fnum);
    if (!fh) return 0;
    int64_t p = zv_BytePos(fh);
    int64_t r = fh->reclen > 0 ? p / fh->reclen : p;
    zv__FhRelease(fh);
    return r;
}

int64_t zv_FileSize(int32_t fnum)
{
    ZV_FH *fh = zv__FhAcquire(fnum);
    if (!fh) return 0;
    int64_t r = zv_HasStream(fh) ? zv__StmSize(&fh->stm) : 0;
    zv__FhRelease(fh);
    return r;
}

int32_t zv_FileEof(int32_t fnum)
{
    if (fnum == ZV_FNUM_CONSOLE) return zv__KbdAtEnd() ? -1 : 0;
    ZV_FH *fh = zv__FhAcquire(fnum);
    if (!fh) return -1;
    int end;
    if (!fh->canread) end = 1;
    else if (zv_HasStream(fh)) end = zv__StmAtEnd(&fh->stm);
    else end = fh->nkbdback == 0 && zv__KbdAtEnd();
    zv__FhRelease(fh);
    return end ? -1 : 0;
}
