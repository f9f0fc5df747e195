/* The devices of OPEN: disk files, PIPE (a command run by the shell, as
   the statement asks: its output read, its input written, or both), CONS
   (standard input and the console), ERR (standard error), SCRN (the
   console), KYBD (standard input), LPT (the file ZV_PRINTER names, else
   the spooler "lp") and COM (the serial port /dev/ttyS<n-1>). */
#include <ctype.h>
#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include "zv_con.h"
#include "zv_fileio.h"

/* Turns the device kind and text of an OPEN into descriptors on the handle's stream, and takes
   them down again at close. zv__DevOpen dispatches on fh->kind: the disk, pipe, printer and serial
   openers each obtain a descriptor, note the usable directions and pass it to zv__StmInit, while
   the console, error and keyboard kinds set only the direction flags. Pipes and the spooler also
   leave a child process in fh->pid. zv__DevClose works from these values, closing the stream first
   and then waiting for the child. */
extern char **environ;

/* Reads and writes the open mode allows. */
static void zv_Directions(ZV_FH *fh, int *rd, int *wr)
{
    /* INPUT, OUTPUT and APPEND fix the direction whatever ACCESS says. In the other modes a
       missing ACCESS passes both tests and gives both directions. */
    switch (fh->mode) {
    case ZV_MODE_INPUT: *rd = 1, *wr = 0; break;
    case ZV_MODE_OUTPUT:
    case ZV_MODE_APPEND: *rd = 0, *wr = 1; break;
    default:
        *rd = fh->access != ZV_ACCESS_WRITE;
        *wr = fh->access != ZV_ACCESS_READ;
        break;
    }
}

/* ---- disk files ---- */

/* Sets the byte order of a UTF-16 or UTF-32 file appended to from the
   mark at its start. */
static void zv_AppendBom(ZV_FH *fh, const char *path)
{
    /* An append handle is write-only, so the mark is read through a second descriptor. If this
       open fails, the encoding stays little-endian as zv_EncodingOf set it. */
    int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return;
    unsigned char b[4] = {0, 0, 0, 0};
    ssize_t n = read(fd, b, 4);
    close(fd);
    /* A file that starts with FE FF holds its high bytes first, and appended text must follow or
       the file would mix two orders. Without that mark the little-endian setting stands. */
    if (n >= 2 && b[0] == 0xFE && b[1] == 0xFF && fh->enc == ZV_ENC_UTF16LE) fh->enc = ZV_ENC_UTF16BE;
    if (n == 4 && b[0] == 0 && b[1] == 0 && b[2] == 0xFE && b[3] == 0xFF && fh->enc == ZV_ENC_UTF32LE)
        fh->enc = ZV_ENC_UTF32BE;
}

static int32_t zv_OpenDisk(ZV_FH *fh, const char *path)
{
    int flags, fallback = 0;
    /* An ACCESS that contradicts a one-way mode, such as OUTPUT with READ, is refused before open
       runs, so no file is created or truncated. */
    switch (fh->mode) {
    case ZV_MODE_INPUT:
        if (fh->access == ZV_ACCESS_WRITE) return ZV_ERR_ILLEGALCALL;
        flags = O_RDONLY;
        break;
    case ZV_MODE_OUTPUT:
    case ZV_MODE_APPEND:
        if (fh->access == ZV_ACCESS_READ) return ZV_ERR_ILLEGALCALL;
        flags = O_WRONLY | O_CREAT | (fh->mode == ZV_MODE_OUTPUT ? O_TRUNC : O_APPEND);
        break;
    default:
        switch (fh->access) {
        case ZV_ACCESS_READ: flags = O_RDONLY; break;
        case ZV_ACCESS_WRITE: flags = O_WRONLY | O_CREAT; break;
        case ZV_ACCESS_READWRITE: flags = O_RDWR | O_CREAT; break;
        default:
            /* without ACCESS a file that cannot be written is still read */
            flags = O_RDWR | O_CREAT;
            fallback = 1;
            break;
        }
        break;
    }
    int fd = open(path, flags | O_CLOEXEC, 0666);
    /* Only a refusal over permissions or a read-only file system is retried for reading. An
       explicit ACCESS READ WRITE leaves fallback at 0 and fails instead. */
    if (fd < 0 && fallback && (errno == EACCES || errno == EROFS || errno == EPERM))
        fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return zv__FileErrno(errno);
    struct stat st;
    /* Opening a directory for reading succeeds, so it has to be caught here. Opening one for
       writing fails with EISDIR, which zv__FileErrno turns into the same error. */
    if (fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
        close(fd);
        return ZV_ERR_FILENOTFOUND;
    }
    /* Asks the descriptor, because after the fallback flags still says O_RDWR although only
       reading works. */
    int acc = fcntl(fd, F_GETFL) & O_ACCMODE;
    fh->canread = acc != O_WRONLY;
    fh->canwrite = acc != O_RDONLY;
    /* A FIFO or terminal can be opened by name too but has no byte positions; zv_GoTo refuses a
       position on it. */
    int seekable = S_ISREG(st.st_mode) || S_ISBLK(st.st_mode);
    int32_t r = zv__StmInit(&fh->stm, fh->canread ? fd : -1, fh->canwrite ? fd : -1, seekable);
    if (r) {
        close(fd);
        return r;
    }
    fh->stm.append = (flags & O_APPEND) != 0;
    if (fh->stm.append && seekable) {
        int64_t size = zv__StmSize(&fh->stm);
        /* Existing bytes count in the position: after opening a 100-byte file without an encoding,
           zv_FileTell gives 101 before the first write. */
        fh->stm.pos = size;
        if (fh->enc != ZV_ENC_NONE) {
            /* Only an empty file gets a mark, since one in the middle of existing text would be
               read as a character. */
            if (size == 0) r = zv__FhWriteBom(fh);
            else zv_AppendBom(fh, path);
        }
    } else if (fh->stm.append && fh->enc != ZV_ENC_NONE) {
        r = zv__FhWriteBom(fh);
    }
    return r;
}

/* ---- processes: PIPE and the spooler ---- */

/* Starts argv (looked up on PATH when search is set) with its standard
   input from *tochild and/or its standard output into *fromchild (each
   NULL when not wanted). 0 or an error number. */
static int32_t zv_Spawn(char *const argv[], int search, int *tochild, int *fromchild, pid_t *pid)
{
    /* The -1 tells the error path whether the first pipe exists when the second fails. O_CLOEXEC
       keeps the parent's ends out of the child, which would never see its input end if it held the
       write end itself. */
    int in[2] = {-1, -1}, out[2] = {-1, -1};
    if ((tochild && pipe2(in, O_CLOEXEC) != 0) || (fromchild && pipe2(out, O_CLOEXEC) != 0)) {
        int e = errno;
        if (in[0] >= 0) close(in[0]), close(in[1]);
        return zv__ErrorFromErrno(e);
    }
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    if (tochild) posix_spawn_file_actions_adddup2(&fa, in[0], 0);
    if (fromchild) posix_spawn_file_actions_adddup2(&fa, out[1], 1);
    /* what the program printed comes before what the command prints */
    zv__ConFlush();
    fflush(NULL);
    int rc = search ? posix_spawnp(pid, argv[0], &fa, NULL, argv, environ)
                    : posix_spawn(pid, argv[0], &fa, NULL, argv, environ);
    posix_spawn_file_actions_destroy(&fa);
    /* The child has its own copies by now. If out[1] stayed open here, reading the pipe would
       never reach an end, even after the command exits. */
    if (tochild) close(in[0]);
    if (fromchild) close(out[1]);
    if (rc != 0) {
        if (tochild) close(in[1]);
        if (fromchild) close(out[0]);
        *pid = 0;
        return zv__FileErrno(rc);
    }
    if (tochild) {
        *tochild = in[1];
        /* a command that ends early is an error of the write, not the end of the program */
        struct sigaction sa;
        /* Only the default action is replaced, so a handler the program installed stays. The
           change holds for the whole process and is not undone at close. */
        if (sigaction(SIGPIPE, NULL, &sa) == 0 && sa.sa_handler == SIG_DFL) signal(SIGPIPE, SIG_IGN);
    }
    if (fromchild) *fromchild = out[0];
    return 0;
}

static int32_t zv_OpenPipe(ZV_FH *fh, const char *cmd)
{
    if (!*cmd) return ZV_ERR_ILLEGALCALL;
    int rd, wr;
    zv_Directions(fh, &rd, &wr);
    int wfd = -1, rfd = -1;
    char *argv[] = {(char *)"/bin/sh", (char *)"-c", (char *)cmd, NULL};
    /* Success means only that the shell started. An unknown command makes the shell exit later and
       is no error of OPEN. */
    int32_t r = zv_Spawn(argv, 0, wr ? &wfd : NULL, rd ? &rfd : NULL, &fh->pid);
    if (r) return r;
    fh->canread = rd;
    fh->canwrite = wr;
    r = zv__StmInit(&fh->stm, rfd, wfd, 0);
    if (r) {
        if (rfd >= 0) close(rfd);
        if (wfd >= 0) close(wfd);
        /* zv_OpenName calls zv__DevClose after a failed open, which would close these descriptors
           a second time. The child is still waited for there through fh->pid. */
        fh->stm.rfd = fh->stm.wfd = -1;
    }
    return r;
}

static int32_t zv_OpenPrinter(ZV_FH *fh, const char *name)
{
    if (fh->mode == ZV_MODE_INPUT) return ZV_ERR_ILLEGALCALL;
    /* "LPTn:printer": the printer after the device word */
    const char *p = name;
    /* "LPT1:office" leaves p at "office", passed to lp as -d office; "LPT1:" leaves it empty and
       lp uses its default printer. */
    if (strncasecmp(p, "LPT", 3) == 0) {
        p += 3;
        while (isdigit((unsigned char)*p)) p++;
        if (*p == ':') p++;
    }
    while (*p == ' ') p++;
    fh->canwrite = 1;
    const char *path = getenv("ZV_PRINTER");
    int fd = -1;
    if (path && *path) {
        fd = open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
        if (fd < 0) return zv__FileErrno(errno);
    } else {
        char *argv[] = {(char *)"lp", NULL, NULL, NULL};
        if (*p) argv[1] = (char *)"-d", argv[2] = (char *)p;
        int32_t r = zv_Spawn(argv, 1, &fd, NULL, &fh->pid);
        /* A missing lp program becomes an I/O error, as file not found would seem to speak of the
           name in the statement. */
        if (r) return r == ZV_ERR_FILENOTFOUND ? ZV_ERR_FILEIO : r;
    }
    int32_t r = zv__StmInit(&fh->stm, -1, fd, 0);
    if (r) {
        close(fd);
        fh->stm.wfd = -1;
    }
    return r;
}

/* ---- serial ports ---- */

static speed_t zv_Baud(long baud)
{
    static const struct {
        long baud;
        speed_t code;
    } rates[] = {{50, B50},       {75, B75},         {110, B110},       {134, B134},       {150, B150},
                 {200, B200},     {300, B300},       {600, B600},       {1200, B1200},     {1800, B1800},
                 {2400, B2400},   {4800, B4800},     {9600, B9600},     {19200, B19200},   {38400, B38400},
                 {57600, B57600}, {115200, B115200}, {230400, B230400}, {460800, B460800}, {921600, B921600}};
    for (size_t i = 0; i < sizeof rates / sizeof rates[0]; i++)
        if (rates[i].baud == baud) return rates[i].code;
    return 0;
}

/* The port and its line settings from "COMn:baud,parity,data,stop,...";
   fields after the stop bits are accepted and ignored. 0 or error 1. */
int32_t zv__ComParse(const char *text, char *dev, size_t devsize, struct termios *t) ZV_HIDDEN;
int32_t zv__ComParse(const char *text, char *dev, size_t devsize, struct termios *t)
{
    if (strncasecmp(text, "COM", 3) != 0 || !isdigit((unsigned char)text[3])) return ZV_ERR_ILLEGALCALL;
    char *end;
    long n = strtol(text + 3, &end, 10);
    /* Device numbers start at 0, so COM1 is /dev/ttyS0 and COM256 is /dev/ttyS255. Digits too many
       for a long come back as LONG_MAX and fail this test too. */
    if (n < 1 || n > 256) return ZV_ERR_ILLEGALCALL;
    snprintf(dev, devsize, "/dev/ttyS%ld", n - 1);
    if (*end == ':') end++;
    else if (*end) return ZV_ERR_ILLEGALCALL;
    /* With t zeroed by the caller, cfmakeraw gives 8 data bits and no parity, so the defaults are
       9600,N,8,1. An empty field keeps its default: "COM2:,E,7" changes only parity and data bits. */
    cfmakeraw(t);
    t->c_cflag |= CLOCAL | CREAD;
    t->c_cc[VMIN] = 1;
    t->c_cc[VTIME] = 0;
    speed_t speed = B9600;
    const char *p = end;
    /* The test of field lets the first pass run on empty text. q is found before trimming moves p,
       so the next field still starts right after the comma. */
    for (int field = 0; *p || field == 0; field++) {
        const char *q = strchr(p, ',');
        size_t len = q ? (size_t)(q - p) : strlen(p);
        char f[16];
        while (len > 0 && *p == ' ') p++, len--;
        while (len > 0 && p[len - 1] == ' ') len--;
        /* Only the ignored fields may exceed 15 characters; they are cut so that the copy fits f. */
        if (len >= sizeof f) {
            if (field < 4) return ZV_ERR_ILLEGALCALL;
            len = sizeof f - 1;
        }
        memcpy(f, p, len);
        f[len] = '\0';
        for (size_t i = 0; i < len; i++) f[i] = (char)toupper((unsigned char)f[i]);
        if (len > 0) {
            if (field == 0) {
                speed = zv_Baud(strtol(f, &end, 10));
                if (*end || !speed) return ZV_ERR_ILLEGALCALL;
            } else if (field == 1) {
                t->c_cflag &= (tcflag_t) ~(PARENB | PARODD);
                if (strcmp(f, "E") == 0) t->c_cflag |= PARENB;
                else if (strcmp(f, "O") == 0) t->c_cflag |= PARENB | PARODD;
                else if (strcmp(f, "N") != 0) return ZV_ERR_ILLEGALCALL;
            } else if (field == 2) {
                static const tcflag_t sizes[] = {CS5, CS6, CS7, CS8};
                if (len != 1 || f[0] < '5' || f[0] > '8') return ZV_ERR_ILLEGALCALL;
                t->c_cflag = (t->c_cflag & (tcflag_t)~CSIZE) | sizes[f[0] - '5'];
            } else if (field == 3) {
                if (strcmp(f, "1") == 0) t->c_cflag &= (tcflag_t)~CSTOPB;
                else if (strcmp(f, "2") == 0) t->c_cflag |= CSTOPB;
                else return ZV_ERR_ILLEGALCALL;
            }
        }
        if (!q) break;
        p = q + 1;
    }
    cfsetispeed(t, speed);
    cfsetospeed(t, speed);
    return 0;
}

static int32_t zv_OpenCom(ZV_FH *fh, const char *text)
{
    char dev[32];
    struct termios t;
    memset(&t, 0, sizeof t);
    int32_t r = zv__ComParse(text, dev, sizeof dev, &t);
    if (r) return r;
    /* O_NONBLOCK keeps open from waiting for a carrier, and O_NOCTTY keeps the port from becoming
       the controlling terminal. */
    int fd = open(dev, O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return zv__FileErrno(errno);
    struct termios cur;
    if (tcgetattr(fd, &cur) != 0 || tcsetattr(fd, TCSANOW, &t) != 0) {
        close(fd);
        return ZV_ERR_FILEIO;
    }
    /* Reads must block again for VMIN to count; otherwise an idle line would fail them at once
       with EAGAIN. */
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    zv_Directions(fh, &fh->canread, &fh->canwrite);
    r = zv__StmInit(&fh->stm, fh->canread ? fd : -1, fh->canwrite ? fd : -1, 0);
    if (r) {
        close(fd);
        fh->stm.rfd = fh->stm.wfd = -1;
    }
    return r;
}

/* ---- open and close ---- */

int32_t zv__DevOpen(ZV_FH *fh, const char *name)
{
    int rd, wr;
    zv_Directions(fh, &rd, &wr);
    switch (fh->kind) {
    case ZV_DEV_DISK: return zv_OpenDisk(fh, name);
    case ZV_DEV_PIPE: return zv_OpenPipe(fh, name);
    case ZV_DEV_LPT: return zv_OpenPrinter(fh, name);
    case ZV_DEV_COM: return zv_OpenCom(fh, name);
    case ZV_DEV_CONS:
        fh->canread = rd;
        fh->canwrite = wr;
        return 0;
    case ZV_DEV_ERR:
    case ZV_DEV_SCRN:
        /* output only */
        if (fh->mode == ZV_MODE_INPUT) return ZV_ERR_ILLEGALCALL;
        fh->canwrite = wr;
        return 0;
    case ZV_DEV_KYBD:
        if (fh->mode == ZV_MODE_OUTPUT || fh->mode == ZV_MODE_APPEND) return ZV_ERR_ILLEGALCALL;
        fh->canread = rd;
        return 0;
    default: return ZV_ERR_ILLEGALCALL;
    }
}

int32_t zv__DevClose(ZV_FH *fh)
{
    int32_t r = 0;
    /* The stream must close before the wait, because closing the write end is what ends the
       child's input. In the other order a command such as sort, which reads to the end before it
       exits, would hang the program. */
    if (fh->stm.rfd >= 0 || fh->stm.wfd >= 0) r = zv__StmClose(&fh->stm);
    if (fh->pid > 0) {
        int status;
        /* CLOSE lasts until the command finishes. Its exit status is dropped, and r carries the
           result of the stream alone. */
        while (waitpid(fh->pid, &status, 0) < 0 && errno == EINTR) {}
        fh->pid = 0;
    }
    if (fh->kind == ZV_DEV_CONS || fh->kind == ZV_DEV_SCRN) zv__ConFlush();
    fh->canread = fh->canwrite = 0;
    return r;
}
