/* The buffered byte stream under every file and device of OPEN. Errors of
   the system calls come back as runtime error numbers; a write that fails
   drops what it could not write, so the error is reported once, where it
   happened, and not again at every later write. Buffered data whose write
   had already succeeded, lost when another operation empties the buffer,
   does not fail that operation: it is kept as the stream's loss and
   reported by the next flush (at the latest CLOSE). */
#include <errno.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include "zv_fileio.h"

#define ZV_STM_BUF 32768

int32_t zv__StmInit(ZV_STREAM *s, int rfd, int wfd, int seekable)
{
    memset(s, 0, sizeof *s);
    s->rfd = rfd;
    s->wfd = wfd;
    s->seekable = seekable;
    if (rfd >= 0 && !(s->rbuf = (unsigned char *)malloc(ZV_STM_BUF))) return ZV_ERR_OUTOFMEM;
    if (wfd >= 0 && !(s->wbuf = (unsigned char *)malloc(ZV_STM_BUF))) {
        free(s->rbuf);
        s->rbuf = NULL;
        return ZV_ERR_OUTOFMEM;
    }
    return 0;
}

static int32_t zv_IoError(void)
{
    return errno == EBADF ? ZV_ERR_FILEIO : zv__ErrorFromErrno(errno);
}

/* Writes all n bytes, at off (seekable) or where the descriptor is. */
static int32_t zv_WriteAll(int fd, const unsigned char *p, int64_t n, int64_t off)
{
    while (n > 0) {
        ssize_t k = off >= 0 ? pwrite(fd, p, (size_t)n, (off_t)off) : write(fd, p, (size_t)n);
        if (k < 0) {
            if (errno == EINTR) continue;
            return zv_IoError();
        }
        if (k == 0) return ZV_ERR_FILEIO;
        p += k;
        n -= k;
        if (off >= 0) off += k;
    }
    return 0;
}

/* Writes the pending bytes. 0 or an error number. */
static int32_t zv_WritePending(ZV_STREAM *s)
{
    if (s->wlen == 0) return 0;
    int64_t n = s->wlen;
    s->wlen = 0;
    int32_t r = zv_WriteAll(s->wfd, s->wbuf, n, s->seekable ? s->wbase : -1);
    if (s->seekable && s->append && r == 0) {
        off_t end = lseek(s->wfd, 0, SEEK_END);
        if (end >= 0) s->pos = end;
    }
    if (!s->seekable && r == 0) s->written += n;
    return r;
}

/* Empties the buffer for another operation: a failure is the loss of
   data whose writes had returned, kept for the next flush. */
static void zv_MakeRoom(ZV_STREAM *s)
{
    int32_t r = zv_WritePending(s);
    if (r && !s->lost) s->lost = r;
}

int32_t zv__StmFlush(ZV_STREAM *s)
{
    int32_t r = zv_WritePending(s);
    if (!r) r = s->lost;
    s->lost = 0;
    return r;
}

int32_t zv__StmWrite(ZV_STREAM *s, const void *p, int64_t n)
{
    const unsigned char *b = (const unsigned char *)p;
    if (s->wfd < 0) return ZV_ERR_FILEIO;
    if (n <= 0) return 0;
    if (s->seekable) {
        /* the position after it, and SEEK's 1-based one, must fit */
        if (n > INT64_MAX - 1 - s->pos) return ZV_ERR_ILLEGALCALL;
        /* what was read ahead may change under the write */
        s->rlen = 0;
        if (s->wlen > 0 && s->wbase + s->wlen != s->pos) zv_MakeRoom(s);
        if (s->wlen == 0) s->wbase = s->pos;
    }
    /* the buffer's bytes of earlier writes, lost with a failed flush below */
    int earlier = s->wlen > 0;
    if (s->wlen == 0 && n >= ZV_STM_BUF) {
        int32_t r = zv_WriteAll(s->wfd, b, n, s->seekable ? s->pos : -1);
        if (r) return r;
        if (s->seekable) {
            s->pos += n;
            if (s->append) {
                off_t end = lseek(s->wfd, 0, SEEK_END);
                if (end >= 0) s->pos = end;
            }
        } else {
            s->written += n;
        }
        return 0;
    }
    while (n > 0) {
        int64_t k = ZV_STM_BUF - s->wlen;
        if (k > n) k = n;
        memcpy(s->wbuf + s->wlen, b, (size_t)k);
        s->wlen += k;
        if (s->seekable) s->pos += k;
        b += k;
        n -= k;
        if (s->wlen == ZV_STM_BUF) {
            int32_t r = zv_WritePending(s);
            if (r && earlier && !s->lost) s->lost = r;
            earlier = 0;
            if (r) return r;
        }
    }
    return 0;
}

/* Reads more of a non-seekable stream, keeping the last bytes for unread.
   1 bytes came, 0 the end, -error. */
static int zv_FillPipe(ZV_STREAM *s)
{
    if (s->eof) return 0;
    /* the other end may wait for what we wrote before it answers */
    zv_MakeRoom(s);
    int64_t keep = s->rlen < ZV_STM_KEEP ? s->rlen : ZV_STM_KEEP;
    memmove(s->rbuf, s->rbuf + s->rlen - keep, (size_t)keep);
    s->rlen = s->ridx = keep;
    for (;;) {
        ssize_t k = read(s->rfd, s->rbuf + keep, (size_t)(ZV_STM_BUF - keep));
        if (k < 0) {
            if (errno == EINTR) continue;
            return -zv_IoError();
        }
        if (k == 0) {
            s->eof = 1;
            return 0;
        }
        s->rlen += k;
        return 1;
    }
}

/* Reads the block at the position of a seekable stream. 1, 0 at the end, -error. */
static int zv_FillFile(ZV_STREAM *s)
{
    zv_MakeRoom(s);
    s->rbase = s->pos;
    s->rlen = 0;
    for (;;) {
        ssize_t k = pread(s->rfd, s->rbuf, ZV_STM_BUF, (off_t)s->pos);
        if (k < 0) {
            if (errno == EINTR) continue;
            return -zv_IoError();
        }
        s->rlen = k;
        return k > 0;
    }
}

int zv__StmGetc(ZV_STREAM *s, int32_t *err)
{
    if (s->rfd < 0) {
        *err = ZV_ERR_FILEIO;
        return -2;
    }
    if (s->seekable) {
        if (s->wlen > 0 || s->pos < s->rbase || s->pos >= s->rbase + s->rlen) {
            int r = zv_FillFile(s);
            if (r <= 0) {
                if (r < 0) *err = -r;
                return r < 0 ? -2 : -1;
            }
        }
        return s->rbuf[s->pos++ - s->rbase];
    }
    if (s->ridx >= s->rlen) {
        int r = zv_FillPipe(s);
        if (r <= 0) {
            if (r < 0) *err = -r;
            return r < 0 ? -2 : -1;
        }
    }
    s->pos++;
    return s->rbuf[s->ridx++];
}

int64_t zv__StmRead(ZV_STREAM *s, void *p, int64_t n)
{
    unsigned char *b = (unsigned char *)p;
    if (s->rfd < 0) return -ZV_ERR_FILEIO;
    int64_t got = 0;
    while (n > 0) {
        if (s->seekable) {
            if (s->wlen == 0 && s->pos >= s->rbase && s->pos < s->rbase + s->rlen) {
                int64_t k = s->rbase + s->rlen - s->pos;
                if (k > n) k = n;
                memcpy(b, s->rbuf + (s->pos - s->rbase), (size_t)k);
                s->pos += k;
                b += k;
                n -= k;
                got += k;
                continue;
            }
            if (n >= ZV_STM_BUF) {
                zv_MakeRoom(s);
                ssize_t k = pread(s->rfd, b, (size_t)n, (off_t)s->pos);
                if (k < 0) {
                    if (errno == EINTR) continue;
                    return got > 0 ? got : -zv_IoError();
                }
                if (k == 0) break;
                s->pos += k;
                b += k;
                n -= k;
                got += k;
                continue;
            }
            int r = zv_FillFile(s);
            if (r < 0) return got > 0 ? got : r;
            if (r == 0) break;
        } else {
            if (s->ridx < s->rlen) {
                int64_t k = s->rlen - s->ridx;
                if (k > n) k = n;
                memcpy(b, s->rbuf + s->ridx, (size_t)k);
                s->ridx += k;
                s->pos += k;
                b += k;
                n -= k;
                got += k;
                continue;
            }
            int r = zv_FillPipe(s);
            if (r < 0) return got > 0 ? got : r;
            if (r == 0) break;
        }
    }
    return got;
}

void zv__StmUnread(ZV_STREAM *s, int64_t n)
{
    if (n <= 0) return;
    if (s->seekable) {
        s->pos = s->pos >= n ? s->pos - n : 0;
    } else {
        if (n > s->ridx) n = s->ridx;
        s->ridx -= n;
        s->pos -= n;
    }
}

int zv__StmAtEnd(ZV_STREAM *s)
{
    if (s->rfd < 0) return 1;
    if (s->seekable) return s->pos >= zv__StmSize(s);
    if (s->ridx < s->rlen) return 0;
    return zv_FillPipe(s) <= 0;
}

int32_t zv__StmSeek(ZV_STREAM *s, int64_t pos)
{
    if (!s->seekable || pos < 0) return ZV_ERR_ILLEGALCALL;
    s->pos = pos;
    return 0;
}

int64_t zv__StmSize(ZV_STREAM *s)
{
    if (!s->seekable) return 0;
    struct stat st;
    int fd = s->rfd >= 0 ? s->rfd : s->wfd;
    int64_t n = fstat(fd, &st) == 0 ? (int64_t)st.st_size : 0;
    if (s->wlen > 0 && s->wbase + s->wlen > n) n = s->wbase + s->wlen;
    return n;
}

int32_t zv__StmClose(ZV_STREAM *s)
{
    int32_t r = s->wfd >= 0 ? zv__StmFlush(s) : s->lost;
    if (s->wfd >= 0 && s->wfd != s->rfd && close(s->wfd) != 0 && r == 0 && errno != EINTR) r = zv_IoError();
    if (s->rfd >= 0 && close(s->rfd) != 0 && r == 0 && errno != EINTR) r = zv_IoError();
    free(s->rbuf);
    free(s->wbuf);
    s->rbuf = s->wbuf = NULL;
    s->rfd = s->wfd = -1;
    s->rlen = s->ridx = s->wlen = 0;
    return r;
}
