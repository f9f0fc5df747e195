/* The file-number table, device output with column keeping, and the
   printer device that LPRINT writes to. */
#include <errno.h>
#include <signal.h>
#include <spawn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <unistd.h>

#include "zv_con.h"
#include "zv_dev.h"
#include "zv_wstr.h"

extern char **environ;

static ZV_FILE *zv_files[ZV_MAXFILES + 1];
static pthread_mutex_t zv_files_lock = PTHREAD_MUTEX_INITIALIZER;

/* ---- printer ---- */

/* The printer writes to the file named by ZV_PRINTER, or to the standard
   input of the spooler "lp". */
typedef struct ZV_PRINTER {
    FILE *fp;
    pid_t pid;   /* the spooler, or 0 */
} ZV_PRINTER;

static ZV_PRINTER zv_printer_dev;
static ZV_FILE zv_printer_file;
static int zv_printer_state; /* 0 not opened yet, 1 open, -1 could not be opened */
static int zv_printer_lost;  /* text was sent to a printer that could not be opened */

static int32_t zv_PrinterWrite(ZV_FILE *f, const char *buf, int64_t len)
{
    ZV_PRINTER *p = (ZV_PRINTER *)f->handle;
    if (!p->fp) return ZV_ERR_FILEIO;
    if (len > 0 && fwrite(buf, 1, (size_t)len, p->fp) != (size_t)len) return ZV_ERR_FILEIO;
    return 0;
}

static int32_t zv_PrinterFlush(ZV_FILE *f)
{
    ZV_PRINTER *p = (ZV_PRINTER *)f->handle;
    return p->fp && fflush(p->fp) != 0 ? ZV_ERR_FILEIO : 0;
}

static int32_t zv_PrinterClose(ZV_FILE *f)
{
    ZV_PRINTER *p = (ZV_PRINTER *)f->handle;
    int32_t r = 0;
    if (p->fp) {
        /* a write that failed before (a flush of PRINT) counts too */
        int failed = ferror(p->fp);
        if (fclose(p->fp) != 0 || failed) r = ZV_ERR_FILEIO;
    }
    p->fp = NULL;
    if (p->pid > 0) {
        int status = 0;
        while (waitpid(p->pid, &status, 0) < 0 && errno == EINTR) {}
        /* a spooler that failed took the text with it */
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) r = ZV_ERR_FILEIO;
        p->pid = 0;
    }
    return r;
}

static const ZV_DEVOPS zv_printer_ops = {
    zv_PrinterWrite, NULL, NULL, zv_PrinterFlush, zv_PrinterClose, NULL, NULL,
};

static FILE *zv_SpawnSpooler(pid_t *pid)
{
    int fds[2];
    if (pipe(fds) != 0) return NULL;
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_adddup2(&fa, fds[0], 0);
    posix_spawn_file_actions_addclose(&fa, fds[0]);
    posix_spawn_file_actions_addclose(&fa, fds[1]);
    char *argv[] = {(char *)"lp", NULL};
    int rc = posix_spawnp(pid, "lp", &fa, NULL, argv, environ);
    posix_spawn_file_actions_destroy(&fa);
    close(fds[0]);
    if (rc != 0) {
        close(fds[1]);
        *pid = 0;
        return NULL;
    }
    /* a spooler that ended early must not kill the program */
    signal(SIGPIPE, SIG_IGN);
    return fdopen(fds[1], "w");
}

static ZV_FILE *zv_PrinterGet(void)
{
    pthread_mutex_lock(&zv_files_lock);
    if (zv_printer_state == 0) {
        const char *path = getenv("ZV_PRINTER");
        zv_printer_dev.pid = 0;
        zv_printer_dev.fp = path && *path ? fopen(path, "a") : zv_SpawnSpooler(&zv_printer_dev.pid);
        zv_printer_file.ops = &zv_printer_ops;
        zv_printer_file.handle = &zv_printer_dev;
        zv_printer_file.fnum = ZV_FNUM_PRINTER;
        zv_printer_file.width = 80;
        zv_printer_state = zv_printer_dev.fp ? 1 : -1;
    }
    int ok = zv_printer_state == 1;
    pthread_mutex_unlock(&zv_files_lock);
    if (!ok) {
        zv__ErrorSet(ZV_ERR_FILEIO);
        return NULL;
    }
    return &zv_printer_file;
}

ZV_FILE *zv__PrinterForSetting(void)
{
    return zv_PrinterGet();
}

/* ---- the table ---- */

ZV_FILE *zv__FileGet(int32_t fnum)
{
    if (fnum == ZV_FNUM_CONSOLE) return &zv__con_file;
    if (fnum == ZV_FNUM_PRINTER) {
        ZV_FILE *p = zv_PrinterGet();
        if (!p) zv_printer_lost = 1;
        return p;
    }
    ZV_FILE *f = NULL;
    if (fnum >= 1 && fnum <= ZV_MAXFILES) {
        pthread_mutex_lock(&zv_files_lock);
        f = zv_files[fnum];
        pthread_mutex_unlock(&zv_files_lock);
    }
    if (!f) zv__ErrorSet(ZV_ERR_ILLEGALCALL);
    return f;
}

int32_t zv__FileSetSlot(int32_t fnum, ZV_FILE *f)
{
    if (fnum < 1 || fnum > ZV_MAXFILES) return ZV_ERR_ILLEGALCALL;
    pthread_mutex_lock(&zv_files_lock);
    zv_files[fnum] = f;
    pthread_mutex_unlock(&zv_files_lock);
    return 0;
}

ZV_FILE *zv__FileTake(int32_t fnum)
{
    if (fnum < 1 || fnum > ZV_MAXFILES) return NULL;
    pthread_mutex_lock(&zv_files_lock);
    ZV_FILE *f = zv_files[fnum];
    zv_files[fnum] = NULL;
    pthread_mutex_unlock(&zv_files_lock);
    return f;
}

int32_t zv_FileFree(void)
{
    int32_t r = 0;
    pthread_mutex_lock(&zv_files_lock);
    for (int32_t i = 1; i <= ZV_MAXFILES && !r; i++)
        if (!zv_files[i]) r = i;
    pthread_mutex_unlock(&zv_files_lock);
    return r;
}

/* True when the device's column is the console cursor's. */
static int zv_OnConsole(const ZV_FILE *f)
{
    return f == &zv__con_file || f->console;
}

int32_t zv__DevWrite(ZV_FILE *f, const char *p, int64_t n)
{
    if (n <= 0) return 0;
    if (!f->ops || !f->ops->Write) return zv__ErrorSet(ZV_ERR_ILLEGALCALL);
    int32_t r = f->ops->Write(f, p, n);
    if (!zv_OnConsole(f)) {
        int64_t i = n;
        while (i > 0 && p[i - 1] != '\n' && p[i - 1] != '\r') i--;
        f->col = i > 0 ? n - i : f->col + n;
    }
    if (r) zv__ErrorSet(r);
    return r;
}

int64_t zv__DevColumn(ZV_FILE *f)
{
    return zv_OnConsole(f) ? zv__ConColumn() - 1 : f->col;
}

int32_t zv__DevWidth(ZV_FILE *f)
{
    return zv_OnConsole(f) ? zv__ConLineWidth() : f->width;
}

int32_t zv__DevWriteWide(ZV_FILE *f, const uint32_t *p, int64_t n)
{
    if (n <= 0) return 0;
    if (!f->ops || !f->ops->WriteWide) {
        /* 8-bit text: one byte per character, "?" above 255 */
        char buf[512];
        int32_t r = 0;
        for (int64_t i = 0; i < n && r == 0;) {
            int64_t k = 0;
            for (; i < n && k < (int64_t)sizeof buf; i++) buf[k++] = zv__WToByte(zv__WGet(p, i));
            r = zv__DevWrite(f, buf, k);
        }
        return r;
    }
    int32_t r = f->ops->WriteWide(f, p, n);
    if (!zv_OnConsole(f)) {
        int64_t i = n;
        while (i > 0 && zv__WGet(p, i - 1) != '\n' && zv__WGet(p, i - 1) != '\r') i--;
        f->col = i > 0 ? n - i : f->col + n;
    }
    if (r) zv__ErrorSet(r);
    return r;
}

int32_t zv_LPos(int32_t printer)
{
    ZV_UNUSED(printer);
    ZV_FILE *f = zv_PrinterGet();
    return f ? (int32_t)f->col + 1 : 0;
}

int32_t zv_WidthFile(int32_t fnum, int32_t width)
{
    if (fnum == ZV_FNUM_CONSOLE) return width < 0 ? zv_Width(-1, -1) & 0xFFFF : zv_Width(width, -1);
    ZV_FILE *f = fnum == ZV_FNUM_PRINTER ? zv__PrinterForSetting() : zv__FileGet(fnum);
    if (!f) return ZV_ERR_ILLEGALCALL;
    if (width < 0) return f->width;
    f->width = width;
    return zv__ErrorSet(0);
}

/* Closes every open file and the printer (at the end of the program). A
   file whose data cannot be written is reported, and the program's exit
   status says so. */
void zv__FileShutdown(void) ZV_HIDDEN;
void zv__FileShutdown(void)
{
    for (int32_t i = 1; i <= ZV_MAXFILES; i++) {
        ZV_FILE *f = zv__FileTake(i);
        int32_t r = f && f->ops && f->ops->Close ? f->ops->Close(f) : 0;
        if (r) {
            char msg[160];
            const char *text = zv__ErrorText(r);
            snprintf(msg, sizeof msg, "Aborting due to runtime error %d (%s) while closing file #%d\n", (int)r,
                     text ? text : "", (int)i);
            zv__ErrorWrite(msg);
            zv_rtctx.lostdata = 1;
        }
    }
    if (zv_printer_state == 1 || zv_printer_lost) {
        /* a printer that could not be opened lost everything sent to it */
        int32_t r = zv_printer_state == 1 ? zv_PrinterClose(&zv_printer_file) : ZV_ERR_FILEIO;
        if (r) {
            char msg[160];
            const char *text = zv__ErrorText(r);
            snprintf(msg, sizeof msg, "Aborting due to runtime error %d (%s) while %s the printer\n", (int)r,
                     text ? text : "", zv_printer_state == 1 ? "closing" : "opening");
            zv__ErrorWrite(msg);
            zv_rtctx.lostdata = 1;
        }
    }
    zv_printer_state = 0;
    zv_printer_lost = 0;
}
