/* LOCK and UNLOCK, and the whole-file lock of OPEN ... LOCK: advisory
   locks of the open file (not of the process), so two file numbers open
   on one file exclude each other too. LOCK takes records of a RANDOM file
   and bytes of a BINARY file, 1-based, "to" 0 meaning "from" alone; a
   file opened for text is locked whole. */
#include <errno.h>
#include <fcntl.h>
#include <stdint.h>

#include "zv_fileio.h"

int32_t zv__FhLockRange(ZV_FH *fh, int64_t start, int64_t len, int on)
{
    if (fh->kind != ZV_DEV_DISK) return ZV_ERR_ILLEGALCALL;
    int fd = fh->stm.wfd >= 0 ? fh->stm.wfd : fh->stm.rfd;
    struct flock fl;
    fl.l_type = !on ? F_UNLCK : fh->stm.wfd >= 0 ? F_WRLCK : F_RDLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = (off_t)start;
    fl.l_len = (off_t)len;
    fl.l_pid = 0;
    while (fcntl(fd, F_OFD_SETLK, &fl) != 0) {
        if (errno == EINTR) continue;
        return errno == EAGAIN || errno == EACCES ? ZV_ERR_NOPRIVILEGES : zv__ErrorFromErrno(errno);
    }
    return 0;
}

static int32_t zv_Lock(int32_t fnum, int64_t from, int64_t to, int on)
{
    ZV_FH *fh = zv__FhAcquire(fnum);
    if (!fh) return ZV_ERR_ILLEGALCALL;
    int64_t start = 0, len = 0;
    int32_t r = 0;
    if (fh->mode == ZV_MODE_BINARY || fh->mode == ZV_MODE_RANDOM) {
        int64_t rec = fh->reclen > 0 ? fh->reclen : 1;
        if (to == 0) to = from;
        if (from < 1 || to < from || to > INT64_MAX / rec) r = ZV_ERR_ILLEGALCALL;
        start = (from - 1) * rec;
        len = (to - from + 1) * rec;
    }
    if (r == 0) r = zv__FhLockRange(fh, start, len, on);
    zv__FhRelease(fh);
    return zv__ErrorSet(r);
}

int32_t zv_FileLock(int32_t fnum, uint32_t from, uint32_t to) { return zv_Lock(fnum, from, to, 1); }
int32_t zv_FileLockLarge(int32_t fnum, int64_t from, int64_t to) { return zv_Lock(fnum, from, to, 1); }
int32_t zv_FileUnlock(int32_t fnum, uint32_t from, uint32_t to) { return zv_Lock(fnum, from, to, 0); }
int32_t zv_FileUnlockLarge(int32_t fnum, int64_t from, int64_t to) { return zv_Lock(fnum, from, to, 0); }
