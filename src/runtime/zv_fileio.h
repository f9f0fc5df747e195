/* Files and devices behind OPEN: the buffered byte stream over a
   descriptor, the text encodings, and the handle an open file number
   points at. Every handle lives in a static table and is never freed, so a
   file number used by one thread while another closes it gives an error,
   not a stale pointer. */
#ifndef ZV_FILEIO_H
#define ZV_FILEIO_H

#include <sys/types.h>

#include "zv_dev.h"

/* OPEN codes as the compiler passes them. */
enum { ZV_MODE_BINARY = 0, ZV_MODE_RANDOM = 1, ZV_MODE_INPUT = 2, ZV_MODE_OUTPUT = 3, ZV_MODE_APPEND = 4 };
enum { ZV_ACCESS_ANY = 0, ZV_ACCESS_READ = 1, ZV_ACCESS_WRITE = 2, ZV_ACCESS_READWRITE = 3 };
enum { ZV_LOCKMODE_SHARED = 0, ZV_LOCKMODE_READ = 1, ZV_LOCKMODE_WRITE = 2, ZV_LOCKMODE_READWRITE = 3 };

/* Record length of a RANDOM file opened without LEN. */
#define ZV_RECLEN_DEFAULT 128

/* Text encodings of PRINT #, WRITE #, INPUT #, LINE INPUT # and INPUT$. */
enum { ZV_ENC_NONE, ZV_ENC_UTF8, ZV_ENC_UTF16LE, ZV_ENC_UTF16BE, ZV_ENC_UTF32LE, ZV_ENC_UTF32BE };

/* Device kinds. */
enum { ZV_DEV_DISK, ZV_DEV_PIPE, ZV_DEV_CONS, ZV_DEV_ERR, ZV_DEV_SCRN, ZV_DEV_KYBD, ZV_DEV_LPT, ZV_DEV_COM };

/* Bytes a decoded character may take; a read buffer keeps that many of
   its old bytes on refill, so the last character can always be unread. */
#define ZV_STM_KEEP 4

/* A buffered byte stream. Seekable streams (regular files) read and write
   at a logical position with pread/pwrite, so one buffer direction is
   active at a time; other streams read rfd and write wfd independently. */
typedef struct ZV_STREAM {
    int rfd, wfd;          /* -1 when the direction is not open */
    int seekable;
    int append;            /* writes go to the end (O_APPEND) */
    int64_t pos;           /* logical position (non-seekable: bytes read) */
    unsigned char *rbuf;
    int64_t rbase;         /* seekable: file offset of rbuf[0] */
    int64_t rlen, ridx;    /* valid bytes, next byte */
    unsigned char *wbuf;
    int64_t wbase;         /* seekable: file offset of wbuf[0] */
    int64_t wlen;
    int64_t written;       /* non-seekable: bytes written */
    int eof;               /* non-seekable: rfd has ended */
    int32_t lost;          /* error of buffered data lost after its write had
                              succeeded; reported by the next flush */
} ZV_STREAM;

/* Opens a stream over descriptors (either may be -1). 0 or error 4. */
int32_t zv__StmInit(ZV_STREAM *s, int rfd, int wfd, int seekable) ZV_HIDDEN;
/* Writes n bytes at the logical position. 0 or an error number; a
   write whose end would pass the largest position is refused (error 1). */
int32_t zv__StmWrite(ZV_STREAM *s, const void *p, int64_t n) ZV_HIDDEN;
/* Reads up to n bytes; returns the count (0 at the end) or -error. */
int64_t zv__StmRead(ZV_STREAM *s, void *p, int64_t n) ZV_HIDDEN;
/* The next byte, -1 at the end, -2 on a read error (*err set). */
int zv__StmGetc(ZV_STREAM *s, int32_t *err) ZV_HIDDEN;
/* Gives back the last n bytes read (n <= ZV_STM_KEEP). */
void zv__StmUnread(ZV_STREAM *s, int64_t n) ZV_HIDDEN;
/* True when no byte can be read (non-seekable streams wait for one). */
int zv__StmAtEnd(ZV_STREAM *s) ZV_HIDDEN;
/* Moves the logical position (seekable streams only). 0 or an error number. */
int32_t zv__StmSeek(ZV_STREAM *s, int64_t pos) ZV_HIDDEN;
/* Bytes in the file, pending writes included; 0 for other streams. */
int64_t zv__StmSize(ZV_STREAM *s) ZV_HIDDEN;
/* Writes the pending bytes. 0 or an error number, also for buffered data
   of earlier writes that could not be written when another operation
   needed the buffer. */
int32_t zv__StmFlush(ZV_STREAM *s) ZV_HIDDEN;
/* Flushes and closes both descriptors. 0 or the first error. */
int32_t zv__StmClose(ZV_STREAM *s) ZV_HIDDEN;

/* An open file number. */
typedef struct ZV_FH {
    ZV_FILE file;            /* what the file-number table points at */
    pthread_mutex_t lock;
    int open;
    int32_t kind;            /* ZV_DEV_ */
    int32_t mode, access;    /* OPEN codes */
    int32_t enc;             /* ZV_ENC_ */
    int canread, canwrite;
    int64_t reclen;          /* RANDOM record length; 0 for other modes */
    ZV_STREAM stm;           /* disk, pipe, printer and serial devices */
    pid_t pid;               /* a pipe's or printer spooler's process, or 0 */
    unsigned char lastraw[ZV_STM_KEEP]; /* the bytes of the last character read */
    int32_t lastbytes;
    unsigned char kbdback[2 * ZV_STM_KEEP]; /* bytes given back to a console source */
    int32_t nkbdback;
} ZV_FH;

/* The handle of an open file number 1..ZV_MAXFILES, locked, or NULL (ERR 1). */
ZV_FH *zv__FhAcquire(int32_t fnum) ZV_HIDDEN;
/* Unlocks a handle from zv__FhAcquire. */
static inline void zv__FhRelease(ZV_FH *fh) { pthread_mutex_unlock(&fh->lock); }
/* The handle behind a device of the file table, or NULL when it is not a file OPEN made. */
ZV_FH *zv__FhOf(ZV_FILE *f) ZV_HIDDEN;

/* Raw bytes to and from the handle's device (no encoding), fh locked. */
int32_t zv__FhWriteRaw(ZV_FH *fh, const void *p, int64_t n) ZV_HIDDEN;
int64_t zv__FhReadRaw(ZV_FH *fh, void *p, int64_t n) ZV_HIDDEN;
/* One character of text in the handle's encoding, fh locked. */
int32_t zv__FhPutChar(ZV_FH *fh, uint32_t c) ZV_HIDDEN;
/* The next character of text, -1 at the end, fh locked. */
int32_t zv__FhGetChar(ZV_FH *fh) ZV_HIDDEN;
/* Gives back the character zv__FhGetChar just returned. */
void zv__FhUngetChar(ZV_FH *fh, int32_t c) ZV_HIDDEN;
/* Writes an encoding's byte-order mark, or reads one at the start of a file. */
int32_t zv__FhWriteBom(ZV_FH *fh) ZV_HIDDEN;
void zv__FhReadBom(ZV_FH *fh) ZV_HIDDEN;
/* The operations of the file-number table for a handle. */
extern const ZV_DEVOPS zv__fh_ops ZV_HIDDEN;

/* Locks (on) or unlocks len bytes from start (len 0: to the end of the
   file and beyond), fh locked. 0 or an error number. */
int32_t zv__FhLockRange(ZV_FH *fh, int64_t start, int64_t len, int on) ZV_HIDDEN;

/* Opens the device of a handle (zv_file_dev.c), fh locked and zeroed but
   for mode, access, kind, enc and reclen. name is the file name or device
   text. 0 or an error number. */
int32_t zv__DevOpen(ZV_FH *fh, const char *name) ZV_HIDDEN;
/* Closes what zv__DevOpen opened. 0 or the first error. */
int32_t zv__DevClose(ZV_FH *fh) ZV_HIDDEN;

/* An error number for errno after a failed open or unlink. */
int32_t zv__FileErrno(int e) ZV_HIDDEN;

/* The console source of CONS and KYBD (zv_kbd.c): the next byte of
   standard input, -1 at its end; true when it has ended (waits for a byte). */
int zv__KbdReadByte(void) ZV_HIDDEN;
int zv__KbdAtEnd(void) ZV_HIDDEN;

#endif
