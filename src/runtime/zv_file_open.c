/* OPEN in all its forms, CLOSE, RESET and KILL, and the table of handles
   behind the file numbers 1 to ZV_MAXFILES. */
#include <ctype.h>
#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include "zv_con.h"
#include "zv_fileio.h"
#include "zv_str.h"

/* Keeps one handle per file number and takes it from closed to open and back under the handle's
   own mutex. The open variants differ in how they find the device, mode and encoding, then meet in
   zv_OpenName, which resets the handle, lets zv__DevOpen attach the device, deals with the byte
   order mark and the lock, and only then marks the handle open and enters it with zv__FileSetSlot.
   Other routines reach a handle through zv__FhAcquire. CLOSE goes the other way: zv__FileTake
   fetches the file for a number, and its Close operation does the rest. */
static ZV_FH zv_fh[ZV_MAXFILES + 1];
static pthread_once_t zv_fh_once = PTHREAD_ONCE_INIT;

static void zv_FhInitAll(void)
{
    for (int i = 0; i <= ZV_MAXFILES; i++) pthread_mutex_init(&zv_fh[i].lock, NULL);
}

ZV_FH *zv__FhAcquire(int32_t fnum)
{
    if (fnum < 1 || fnum > ZV_MAXFILES) {
        zv__ErrorSet(ZV_ERR_ILLEGALCALL);
        return NULL;
    }
    pthread_once(&zv_fh_once, zv_FhInitAll);
    ZV_FH *fh = &zv_fh[fnum];
    /* The open flag is tested after the lock is taken, so a thread that waited out a CLOSE finds
       the number closed. On success the lock stays held, and the caller must end with
       zv__FhRelease. */
    pthread_mutex_lock(&fh->lock);
    if (fh->open) return fh;
    pthread_mutex_unlock(&fh->lock);
    zv__ErrorSet(ZV_ERR_ILLEGALCALL);
    return NULL;
}

/* From the handler of a fatal signal: writes what the open files still
   buffer. A handle that the interrupted code holds is left alone, its
   buffer may be half changed. */
void zv__FileSignalFlush(void) ZV_HIDDEN;
void zv__FileSignalFlush(void)
{
    for (int i = 1; i <= ZV_MAXFILES; i++) {
        ZV_FH *fh = &zv_fh[i];
        /* The first test also skips mutexes not yet initialised, since a handle opens only after
           pthread_once has run. Waiting instead of trying could hang forever on a lock the
           interrupted thread itself holds. */
        if (!fh->open || pthread_mutex_trylock(&fh->lock) != 0) continue;
        if (fh->open && fh->stm.wfd >= 0 && fh->stm.wlen > 0) zv__StmFlush(&fh->stm);
        pthread_mutex_unlock(&fh->lock);
    }
}

int32_t zv__FileErrno(int e)
{
    return e == EISDIR ? ZV_ERR_FILENOTFOUND : zv__ErrorFromErrno(e);
}

/* The encoding an ENCODING text names, or -1. */
static int32_t zv_EncodingOf(const char *name)
{
    if (!name || !*name) return ZV_ENC_NONE;
    char t[16];
    size_t n = strlen(name);
    /* At most 15 characters pass, so the loop below can copy the terminator as well. */
    if (n >= sizeof t) return -1;
    for (size_t i = 0; i <= n; i++) t[i] = (char)tolower((unsigned char)name[i]);
    if (strcmp(t, "ascii") == 0) return ZV_ENC_NONE;
    if (strcmp(t, "utf-8") == 0 || strcmp(t, "utf8") == 0) return ZV_ENC_UTF8;
    if (strcmp(t, "utf-16") == 0 || strcmp(t, "utf16") == 0) return ZV_ENC_UTF16LE;
    if (strcmp(t, "utf-32") == 0 || strcmp(t, "utf32") == 0) return ZV_ENC_UTF32LE;
    /* zv_OpenName refuses the negative value, so an unknown encoding fails before the handle is
       touched. */
    return -1;
}

/* Opens fnum on a device; name is the file name or the device's text. */
static int32_t zv_OpenName(int32_t kind, const char *name, uint32_t mode, uint32_t access, uint32_t lock,
                           int32_t fnum, int32_t reclen, int32_t enc)
{
    if (fnum < 1 || fnum > ZV_MAXFILES || mode > ZV_MODE_APPEND || access > ZV_ACCESS_READWRITE ||
        lock > ZV_LOCKMODE_READWRITE || reclen < 0 || enc < 0)
        return ZV_ERR_ILLEGALCALL;
    /* text encodings have no place among records and byte positions */
    if (enc != ZV_ENC_NONE && (mode == ZV_MODE_BINARY || mode == ZV_MODE_RANDOM)) return ZV_ERR_ILLEGALCALL;
    pthread_once(&zv_fh_once, zv_FhInitAll);
    ZV_FH *fh = &zv_fh[fnum];
    pthread_mutex_lock(&fh->lock);
    if (fh->open) {
        pthread_mutex_unlock(&fh->lock);
        return ZV_ERR_ILLEGALCALL;
    }
    ZV_FILE file = {&zv__fh_ops, fh, 0, 0, fnum, (int32_t)mode, kind == ZV_DEV_CONS || kind == ZV_DEV_SCRN};
    fh->file = file;
    fh->kind = kind;
    fh->mode = (int32_t)mode;
    fh->access = (int32_t)access;
    fh->enc = enc;
    /* Non-zero only for RANDOM. PUT, GET, SEEK and LOC test reclen > 0 to choose records over
       bytes, so a length given with BINARY is dropped here. */
    fh->reclen = mode == ZV_MODE_RANDOM ? (reclen > 0 ? reclen : ZV_RECLEN_DEFAULT) : 0;
    fh->canread = fh->canwrite = 0;
    memset(&fh->stm, 0, sizeof fh->stm);
    /* The memset left 0, which is standard input. -1 stands for no stream, and zv__DevClose would
       otherwise close a descriptor this handle does not own. */
    fh->stm.rfd = fh->stm.wfd = -1;
    fh->pid = 0;
    fh->lastbytes = 0;
    fh->nkbdback = 0;
    int32_t r = zv__DevOpen(fh, name);
    if (r == 0 && enc != ZV_ENC_NONE) {
        /* APPEND to a disk file is left out because zv_OpenDisk has already dealt with its mark;
           writing here too would add a second one. */
        if (mode == ZV_MODE_INPUT) zv__FhReadBom(fh);
        else if (mode == ZV_MODE_OUTPUT || (mode == ZV_MODE_APPEND && kind != ZV_DEV_DISK)) r = zv__FhWriteBom(fh);
    }
    if (r == 0 && lock != ZV_LOCKMODE_SHARED) {
        /* Start 0 and length 0 cover the whole file, including bytes added later. The three lock
           modes take the same lock: exclusive if the handle can write, else shared. Other devices
           accept the clause without effect. */
        r = kind == ZV_DEV_DISK ? zv__FhLockRange(fh, 0, 0, 1) : 0;
    }
    if (r != 0) {
        /* Gives back what the failed open obtained, such as a child process. The open flag is
           still 0, so the number can be used again. */
        zv__DevClose(fh);
    } else {
        fh->open = 1;
        zv__FileSetSlot(fnum, &fh->file);
    }
    pthread_mutex_unlock(&fh->lock);
    return r;
}

/* OPEN with the file name as a string operand (released here). */
static int32_t zv_Open(int32_t kind, ZVSTRING *filename, uint32_t mode, uint32_t access, uint32_t lock,
                       int32_t fnum, int32_t reclen, const char *encoding)
{
    ZV_STRARG a = zv__StrArgDesc(filename);
    char *name = zv__StrArgCopy(&a);
    if (!name) return zv_ErrorGetNum();
    int32_t r = zv_OpenName(kind, name, mode, access, lock, fnum, reclen, zv_EncodingOf(encoding));
    free(name);
    return zv__ErrorSet(r);
}

int32_t zv_FileOpen(ZVSTRING *filename, uint32_t mode, uint32_t access, uint32_t lock, int32_t fnum, int32_t reclen)
{
    return zv_Open(ZV_DEV_DISK, filename, mode, access, lock, fnum, reclen, NULL);
}

int32_t zv_FileOpenEncod(ZVSTRING *filename, uint32_t mode, uint32_t access, uint32_t lock, int32_t fnum,
                         int32_t reclen, char *encoding)
{
    return zv_Open(ZV_DEV_DISK, filename, mode, access, lock, fnum, reclen, encoding);
}

int32_t zv_FileOpenCons(ZVSTRING *filename, uint32_t mode, uint32_t access, uint32_t lock, int32_t fnum,
                        int32_t reclen, char *encoding)
{
    return zv_Open(ZV_DEV_CONS, filename, mode, access, lock, fnum, reclen, encoding);
}

int32_t zv_FileOpenErr(ZVSTRING *filename, uint32_t mode, uint32_t access, uint32_t lock, int32_t fnum,
                       int32_t reclen, char *encoding)
{
    return zv_Open(ZV_DEV_ERR, filename, mode, access, lock, fnum, reclen, encoding);
}

int32_t zv_FileOpenPipe(ZVSTRING *filename, uint32_t mode, uint32_t access, uint32_t lock, int32_t fnum,
                        int32_t reclen, char *encoding)
{
    return zv_Open(ZV_DEV_PIPE, filename, mode, access, lock, fnum, reclen, encoding);
}

int32_t zv_FileOpenScrn(ZVSTRING *filename, uint32_t mode, uint32_t access, uint32_t lock, int32_t fnum,
                        int32_t reclen, char *encoding)
{
    return zv_Open(ZV_DEV_SCRN, filename, mode, access, lock, fnum, reclen, encoding);
}

int32_t zv_FileOpenLpt(ZVSTRING *filename, uint32_t mode, uint32_t access, uint32_t lock, int32_t fnum,
                       int32_t reclen, char *encoding)
{
    return zv_Open(ZV_DEV_LPT, filename, mode, access, lock, fnum, reclen, encoding);
}

int32_t zv_FileOpenCom(ZVSTRING *filename, uint32_t mode, uint32_t access, uint32_t lock, int32_t fnum,
                       int32_t reclen, char *encoding)
{
    return zv_Open(ZV_DEV_COM, filename, mode, access, lock, fnum, reclen, encoding);
}

/* True when name starts with word (upper case) in any case. */
static int zv_HasPrefix(const char *name, const char *word)
{
    /* A name shorter than word stops the loop at its terminator, which equals no character of
       word. */
    for (; *word; word++, name++)
        if (toupper((unsigned char)*name) != *word) return 0;
    return 1;
}

/* The device a name of the qb form stands for: "CONS:", "SCRN:", "KYBD:",
   "ERR:", "LPTn:..." and "COMn:..."; anything else is a file. */
static int32_t zv_DeviceOfName(const char *name)
{
    /* The length test makes the match exact, so "CONS:x" is a disk file. */
    if (strlen(name) == 5 && zv_HasPrefix(name, "CONS:")) return ZV_DEV_CONS;
    if (strlen(name) == 5 && zv_HasPrefix(name, "SCRN:")) return ZV_DEV_SCRN;
    if (strlen(name) == 5 && zv_HasPrefix(name, "KYBD:")) return ZV_DEV_KYBD;
    if (strlen(name) == 4 && zv_HasPrefix(name, "ERR:")) return ZV_DEV_ERR;
    if (zv_HasPrefix(name, "LPT") || zv_HasPrefix(name, "COM")) {
        const char *p = name + 3;
        while (isdigit((unsigned char)*p)) p++;
        /* The colon decides: "LPT1" and "COMMAND.TXT" are files, "COM1:9600" is a port. Digits are
           optional for LPT only, so "LPT:" is the printer but "COM:" is a file. */
        if (*p == ':' && (p > name + 3 || name[0] == 'L' || name[0] == 'l'))
            return name[0] == 'L' || name[0] == 'l' ? ZV_DEV_LPT : ZV_DEV_COM;
    }
    return ZV_DEV_DISK;
}

int32_t zv_FileOpenQB(ZVSTRING *filename, uint32_t mode, uint32_t access, uint32_t lock, int32_t fnum, int32_t reclen)
{
    ZV_STRARG a = zv__StrArgDesc(filename);
    char *name = zv__StrArgCopy(&a);
    if (!name) return zv_ErrorGetNum();
    int32_t r = zv_OpenName(zv_DeviceOfName(name), name, mode, access, lock, fnum, reclen, ZV_ENC_NONE);
    free(name);
    return zv__ErrorSet(r);
}

/* The words of an optional text of the short OPEN, blanks ignored and
   upper-cased, into t; 0 when it does not fit. */
static int zv_Words(ZVSTRING *s, char *t, size_t size)
{
    ZV_STRARG a = zv__StrArgDesc(s);
    size_t k = 0;
    int ok = 1;
    for (int64_t i = 0; i < a.n && ok; i++) {
        unsigned char c = (unsigned char)a.p[i];
        if (c == ' ' || c == '\t') {
            /* Leading blanks vanish and a run becomes one space, so "  read   write " ends as
               "READ WRITE", the form the caller compares with. */
            if (k > 0 && t[k - 1] != ' ') t[k++] = ' ';
        } else {
            t[k++] = (char)toupper(c);
        }
        /* Keeps a byte for the terminator: with a 32-byte buffer, reaching 31 characters already
           counts as not fitting. */
        if (k >= size - 1) ok = 0;
    }
    while (k > 0 && t[k - 1] == ' ') k--;
    t[k] = '\0';
    zv__StrArgDone(&a);
    return ok;
}

int32_t zv_FileOpenShort(ZVSTRING *mode_text, int32_t fnum, ZVSTRING *filename, int32_t reclen, ZVSTRING *access_text,
                         ZVSTRING *lock_text)
{
    char m[32], acc[32], lk[32];
    /* All three texts are processed before any is judged, so that each string operand reaches its
       zv__StrArgDone even when another is wrong. */
    int okm = zv_Words(mode_text, m, sizeof m);
    int oka = zv_Words(access_text, acc, sizeof acc);
    int okl = zv_Words(lock_text, lk, sizeof lk);
    /* 99 stands for not recognised, and a text that is unknown or too long leaves it in place. */
    uint32_t mode = 99, access = 99, lock = 99;
    /* The letter must stand alone or before a space, so "O" passes and "OUTPUT" does not. An empty
       text is kept out because strchr would match the terminator of letters. */
    if (okm && m[0] && (!m[1] || m[1] == ' ')) {
        /* The place of the letter is the mode value: B 0, R 1, I 2, O 3, A 4. The order has to
           agree with the ZV_MODE_ constants. */
        const char *letters = "BRIOA";
        const char *hit = strchr(letters, m[0]);
        if (hit) mode = (uint32_t)(hit - letters);
    }
    if (oka) {
        if (!acc[0]) access = ZV_ACCESS_ANY;
        else if (strcmp(acc, "READ") == 0) access = ZV_ACCESS_READ;
        else if (strcmp(acc, "WRITE") == 0) access = ZV_ACCESS_WRITE;
        else if (strcmp(acc, "READ WRITE") == 0) access = ZV_ACCESS_READWRITE;
    }
    if (okl) {
        /* The word LOCK is optional, so "LOCK READ" and "READ" mean the same, while SHARED is
           compared with the whole text. */
        const char *l = strncmp(lk, "LOCK ", 5) == 0 ? lk + 5 : lk;
        if (!lk[0] || strcmp(lk, "SHARED") == 0) lock = ZV_LOCKMODE_SHARED;
        else if (strcmp(l, "READ") == 0) lock = ZV_LOCKMODE_READ;
        else if (strcmp(l, "WRITE") == 0) lock = ZV_LOCKMODE_WRITE;
        else if (strcmp(l, "READ WRITE") == 0) lock = ZV_LOCKMODE_READWRITE;
    }
    if (mode == 99 || access == 99 || lock == 99) {
        /* The open functions below release filename themselves; this early return does not reach
           them. */
        zv__StrRelease(filename);
        return zv__ErrorSet(ZV_ERR_ILLEGALCALL);
    }
    /* Device names are recognised only in the qb language; in the others "CONS:" is an ordinary
       file name. */
    if (zv__Lang() == ZV_LANG_QB) return zv_FileOpenQB(filename, mode, access, lock, fnum, reclen);
    return zv_FileOpen(filename, mode, access, lock, fnum, reclen);
}

/* ---- CLOSE, RESET ---- */

int32_t zv__FhCloseFile(ZV_FILE *f) ZV_HIDDEN;
int32_t zv__FhCloseFile(ZV_FILE *f)
{
    ZV_FH *fh = (ZV_FH *)f->handle;
    pthread_mutex_lock(&fh->lock);
    int32_t r = ZV_ERR_ILLEGALCALL;
    if (fh->open) {
        r = zv__DevClose(fh);
        /* Cleared even when zv__DevClose reports an error, so a failed CLOSE still frees the
           number. */
        fh->open = 0;
    }
    pthread_mutex_unlock(&fh->lock);
    return r;
}

int32_t zv_FileClose(int32_t fnum)
{
    ZV_FILE *f = zv__FileTake(fnum);
    if (!f) return zv__ErrorSet(ZV_ERR_ILLEGALCALL);
    return zv__ErrorSet(f->ops->Close ? f->ops->Close(f) : 0);
}

int32_t zv_FileCloseAll(void)
{
    int32_t first = 0;
    for (int32_t i = 1; i <= ZV_MAXFILES; i++) {
        ZV_FILE *f = zv__FileTake(i);
        int32_t r = f && f->ops->Close ? f->ops->Close(f) : 0;
        /* A failure does not keep the remaining files from being closed, and the first error is
           the one reported. An empty slot is no error here, unlike in zv_FileClose. */
        if (r && !first) first = r;
    }
    return zv__ErrorSet(first);
}

void zv_FileReset(void)
{
    zv_FileCloseAll();
}

void zv__KbdReset(void) ZV_HIDDEN;

void zv_FileResetEx(int32_t streamno)
{
    /* gives a program whose standard input or output was redirected the
       terminal again */
    if (streamno != 0 && streamno != 1) {
        zv__ErrorSet(ZV_ERR_ILLEGALCALL);
        return;
    }
    if (streamno == 1) {
        /* Pending output belongs to the old destination and must leave before dup2 points
           descriptor 1 elsewhere. */
        zv__ConFlush();
        fflush(stdout);
    }
    /* /dev/tty names the controlling terminal wherever descriptors 0 and 1 lead. Without one the
       open fails and the stream stays redirected. */
    int fd = open("/dev/tty", (streamno == 0 ? O_RDONLY : O_WRONLY) | O_CLOEXEC);
    if (fd < 0) {
        zv__ErrorSet(zv__FileErrno(errno));
        return;
    }
    /* dup2 keeps the number, so users of descriptor 0 or 1 need no change. The copy drops
       close-on-exec, so commands started later inherit it. */
    int ok = dup2(fd, streamno) >= 0;
    close(fd);
    if (ok && streamno == 0) zv__KbdReset();
    zv__ErrorSet(ok ? 0 : ZV_ERR_FILEIO);
}

/* NAME old AS new: the C library's rename, its failure also in ERR. */
int32_t zv_rename(char *oldname, char *newname)
{
    /* A null name is passed as an empty one, for which rename fails with ENOENT. */
    int32_t r = rename(oldname ? oldname : "", newname ? newname : "") == 0 ? 0 : zv__FileErrno(errno);
    return zv__ErrorSet(r);
}

int32_t zv_FileKill(ZVSTRING *filename)
{
    ZV_STRARG a = zv__StrArgDesc(filename);
    char *name = zv__StrArgCopy(&a);
    if (!name) return zv_ErrorGetNum();
    /* errno is converted before free can change it. On Linux unlinking a directory gives EISDIR,
       which zv__FileErrno reports as file not found. */
    int32_t r = unlink(name) == 0 ? 0 : zv__FileErrno(errno);
    free(name);
    return zv__ErrorSet(r);
}
