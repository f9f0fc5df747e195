/* Runtime errors: ERR, ERL and the names, ON ERROR dispatch, RESUME,
   the report of an unhandled error, ASSERT. */
#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include "zv_rt.h"
#include "zv_wstr.h"

/* Errors are kept as state in the calling thread's err record, and control moves by returning
   addresses to the caller. Raising stores the number, line, module, function and two resume
   addresses, then returns the handler's address. With no handler set, it prints a report and exits
   with status 1. RESUME later returns one of the stored addresses and clears both, so each raised
   error can be resumed once. Failed assertions skip this state and only share the output path. */
static const char *const zv_errtexts[ZV_ERR_COUNT] = {
    "no error",
    "illegal function call",
    "file not found",
    "file I/O error",
    "out of memory",
    "illegal resume",
    "out of bounds array access",
    "null pointer access",
    "no privileges",
    "interrupted signal",
    "illegal instruction signal",
    "floating point error signal",
    "segmentation violation signal",
    "termination request signal",
    "abnormal termination signal",
    "quit request signal",
    "return without gosub",
    "end of file",
    "out of data",
};

/* Column tracking of the console, when the console module is linked. */
int32_t zv__ConColumn(void) ZV_HIDDEN __attribute__((weak));
void zv__ConFlush(void) ZV_HIDDEN __attribute__((weak));

const char *zv__ErrorText(int32_t n)
{
    /* The number is the index, so the table order must follow the error codes. Any number outside
       it gives NULL, which callers have to handle. */
    return n >= 0 && n < ZV_ERR_COUNT ? zv_errtexts[n] : NULL;
}

/* Handing n back lets a caller store and return a code in one step; 0 clears ERR. */
int32_t zv__ErrorSet(int32_t n)
{
    zv__Tls()->err.num = n;
    return n;
}

/* Several errno values share one code, and any value not listed counts as a file I/O error. */
int32_t zv__ErrorFromErrno(int e)
{
    switch (e) {
    case 0: return ZV_ERR_OK;
    case ENOENT:
    case ENOTDIR: return ZV_ERR_FILENOTFOUND;
    case EACCES:
    case EPERM:
    case EROFS: return ZV_ERR_NOPRIVILEGES;
    case ENOMEM: return ZV_ERR_OUTOFMEM;
    case EINVAL:
    case EEXIST:
    case ENOTEMPTY:
    case EBUSY: return ZV_ERR_ILLEGALCALL;
    default: return ZV_ERR_FILEIO;
    }
}

void zv__ErrorWrite(const char *text)
{
    /* A weak function has a null address when its module is not linked, hence the test before the
       call. Flushing the console and stdout first keeps earlier program output ahead of the
       message. */
    if (zv__ConFlush) zv__ConFlush();
    fflush(stdout);
    /* start on a line of its own when the console cursor is inside a line */
    if (zv__ConColumn && zv__ConColumn() > 1 && isatty(2)) fputc('\n', stderr);
    fputs(text, stderr);
    fflush(stderr);
}

static void zv_ErrorAbortAs(int32_t n, const char *text, int32_t line, const char *module)
    __attribute__((noreturn));
static void zv_ErrorAbortAs(int32_t n, const char *text, int32_t line, const char *module)
{
    ZV_ERRSTATE *e = &zv__Tls()->err;
    char msg[1024];
    size_t k = 0;
    /* snprintf returns the length it wanted, so k can pass the buffer size. Each later part tests
       k first, because sizeof msg - k would wrap to a huge size. */
    k += (size_t)snprintf(msg + k, sizeof msg - k, "Aborting due to runtime error %d", (int)n);
    if (text && k < sizeof msg) k += (size_t)snprintf(msg + k, sizeof msg - k, " (%s)", text);
    if (line > 0 && k < sizeof msg) k += (size_t)snprintf(msg + k, sizeof msg - k, " in line %d", (int)line);
    if (module && *module && k < sizeof msg)
        k += (size_t)snprintf(msg + k, sizeof msg - k, line > 0 ? " of %s" : " in %s", module);
    const char *func = e->errfunc ? e->errfunc : e->curfunc;
    if (func && *func && k < sizeof msg) k += (size_t)snprintf(msg + k, sizeof msg - k, " (%s)", func);
    /* Leaves room for the newline and the terminator: with 1024 bytes, k of 1023 or more becomes
       1022, and the two go to 1022 and 1023. */
    if (k >= sizeof msg - 1) k = sizeof msg - 2;
    msg[k] = '\n';
    msg[k + 1] = '\0';
    zv__ErrorWrite(msg);
    exit(1);
}

void zv__ErrorAbort(int32_t n, int32_t line, const char *module)
{
    zv_ErrorAbortAs(n, zv__ErrorText(n), line, module);
}

void *zv__ErrorRaiseAs(int32_t n, const char *text, int32_t line, const char *module, void *res, void *resnext)
{
    ZV_ERRSTATE *e = &zv__Tls()->err;
    e->num = n;
    e->line = line;
    e->errmodule = module ? module : e->curmodule;
    /* A copy taken now, so changes to the current function while the handler runs do not alter
       what is reported. */
    e->errfunc = e->curfunc;
    e->resume = res;
    e->resumenext = resnext;
    /* The state above must be complete by here, since the handler may read it or resume. */
    if (e->handler) return e->handler;
    zv_ErrorAbortAs(n, text, line, e->errmodule);
}

void *zv__ErrorRaise(int32_t n, int32_t line, const char *module, void *res, void *resnext)
{
    return zv__ErrorRaiseAs(n, zv__ErrorText(n), line, module, res, resnext);
}

/* Raises the number already in ERR; a 0 there becomes an illegal function call. */
void *zv_ErrorThrowAt(int32_t line, char *module, void *res_label, void *resnext_label)
{
    ZV_ERRSTATE *e = &zv__Tls()->err;
    /* the failing call left its number as ERR */
    int32_t n = e->num != 0 ? e->num : ZV_ERR_ILLEGALCALL;
    return zv__ErrorRaise(n, line, module, res_label, resnext_label);
}

/* errnum is not checked: one outside the table has no text, so a report shows only the number. */
void *zv_ErrorThrowEx(int32_t errnum, int32_t line, char *module, void *res_label, void *resnext_label)
{
    return zv__ErrorRaise(errnum, line, module, res_label, resnext_label);
}

/* NULL makes later errors fatal; the old handler is returned so that it can be put back. */
void *zv_ErrorSetHandler(void *handler)
{
    ZV_ERRSTATE *e = &zv__Tls()->err;
    void *old = e->handler;
    e->handler = handler;
    return old;
}

int32_t zv_ErrorGetNum(void)
{
    return zv__Tls()->err.num;
}

int32_t zv_ErrorSetNum(int32_t errnum)
{
    ZV_ERRSTATE *e = &zv__Tls()->err;
    int32_t old = e->num;
    e->num = errnum;
    return old;
}

/* The target of RESUME or RESUME NEXT; without one RESUME is itself an error. */
static void *zv_ErrorResumeTo(int next)
{
    ZV_ERRSTATE *e = &zv__Tls()->err;
    void *target = next ? e->resumenext : e->resume;
    if (!target) {
        /* RESUME without an error to resume from is fatal */
        e->handler = NULL;
        /* With the handler cleared, this raise aborts instead of returning, and reports the line
           and module of the last error. */
        return zv__ErrorRaise(ZV_ERR_ILLEGALRESUME, e->line, e->errmodule, NULL, NULL);
    }
    /* Clearing both targets makes a second RESUME fatal until another error is raised. The line
       stays, so ERL still answers. */
    e->num = 0;
    e->resume = NULL;
    e->resumenext = NULL;
    return target;
}

void *zv_ErrorResume(void)
{
    return zv_ErrorResumeTo(0);
}

void *zv_ErrorResumeNext(void)
{
    return zv_ErrorResumeTo(1);
}

int32_t zv_ErrorGetLineNum(void)
{
    return zv__Tls()->err.line;
}

char *zv_ErrorGetFuncName(void)
{
    ZV_ERRSTATE *e = &zv__Tls()->err;
    return (char *)(e->errfunc ? e->errfunc : e->curfunc);
}

char *zv_ErrorGetModName(void)
{
    ZV_ERRSTATE *e = &zv__Tls()->err;
    return (char *)(e->errmodule ? e->errmodule : e->curmodule);
}

/* Only the pointer is kept, so the name must outlive its use here. */
char *zv_ErrorSetModName(char *name)
{
    ZV_ERRSTATE *e = &zv__Tls()->err;
    const char *old = e->curmodule;
    e->curmodule = name;
    return (char *)old;
}

char *zv_ErrorSetFuncName(char *name)
{
    ZV_ERRSTATE *e = &zv__Tls()->err;
    const char *old = e->curfunc;
    e->curfunc = name;
    return (char *)old;
}

static void zv_AssertReport(const char *file, int64_t line, const char *func, const char *expr)
{
    char msg[1024];
    /* Null arguments print as empty text, which also covers a failed conversion of a wide
       expression. */
    snprintf(msg, sizeof msg, "%s(%lld): assertion failed at %s: %s\n", file ? file : "",
             (long long)line, func ? func : "", expr ? expr : "");
    zv__ErrorWrite(msg);
}

void zv_Assert(char *file, ZVINT line, char *func, char *expr)
{
    zv_AssertReport(file, line, func, expr);
    exit(1);
}

void zv_AssertWarn(char *file, int32_t line, char *func, char *expr)
{
    zv_AssertReport(file, line, func, expr);
}

/* The expression text of the wide forms, one byte per character ("?" above 255). */
static char *zv_WideText(const uint32_t *w)
{
    /* The caller frees the result, which is NULL when memory runs out. */
    size_t n = (size_t)zv__WLen(w);
    char *t = (char *)malloc(n + 1);
    if (!t) return NULL;
    for (size_t i = 0; i < n; i++) t[i] = zv__WToByte(zv__WGet(w, (int64_t)i));
    t[n] = '\0';
    return t;
}

void zv_AssertW(char *file, int32_t line, char *func, uint32_t *expr)
{
    char *t = zv_WideText(expr);
    zv_AssertReport(file, line, func, t);
    exit(1);
}

void zv_AssertWarnW(char *file, int32_t line, char *func, uint32_t *expr)
{
    char *t = zv_WideText(expr);
    zv_AssertReport(file, line, func, t);
    /* Needed here because the program goes on after a warning. */
    free(t);
}
