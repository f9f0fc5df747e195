/* Internal declarations of the runtime library shared by its modules. */
#ifndef ZV_RT_H
#define ZV_RT_H

#include <pthread.h>
#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include "zv_types.h"
/* generated from the compiler's runtime tables: a definition whose types
   disagree with its row does not compile */
#include "zv_contract.h"

void zv_End(int32_t code) __attribute__((noreturn));

#define ZV_UNUSED(x) ((void)(x))
#define ZV_LIKELY(x) __builtin_expect(!!(x), 1)
#define ZV_UNLIKELY(x) __builtin_expect(!!(x), 0)
#define ZV_HIDDEN __attribute__((visibility("hidden")))
/* Stores V as a T at DST, a variable of the program that may sit at any byte
   offset (a field of a packed record). */
#define ZV_STORE_UNALIGNED(DST, T, V)            \
    do {                                         \
        const T zv__value = (T)(V);              \
        memcpy((DST), &zv__value, sizeof(T));    \
    } while (0)

/* Dialects as zv_Init receives them. */
enum { ZV_LANG_ZV = 0, ZV_LANG_DEPRECATED = 1, ZV_LANG_LITE = 2, ZV_LANG_QB = 3 };

/* Runtime error numbers (ERR). */
enum {
    ZV_ERR_OK = 0,
    ZV_ERR_ILLEGALCALL = 1,
    ZV_ERR_FILENOTFOUND = 2,
    ZV_ERR_FILEIO = 3,
    ZV_ERR_OUTOFMEM = 4,
    ZV_ERR_ILLEGALRESUME = 5,
    ZV_ERR_OUTOFBOUNDS = 6,
    ZV_ERR_NULLPTR = 7,
    ZV_ERR_NOPRIVILEGES = 8,
    ZV_ERR_SIGINT = 9,
    ZV_ERR_SIGILL = 10,
    ZV_ERR_SIGFPE = 11,
    ZV_ERR_SIGSEGV = 12,
    ZV_ERR_SIGTERM = 13,
    ZV_ERR_SIGABRT = 14,
    ZV_ERR_SIGQUIT = 15,
    ZV_ERR_RETURNWITHOUTGOSUB = 16,
    ZV_ERR_ENDOFFILE = 17,
    ZV_ERR_OUTOFDATA = 18,
    ZV_ERR_COUNT
};

/* Process-wide state recorded by zv_Init. */
typedef struct ZV_RTCTX {
    int32_t argc;
    char **argv;
    int32_t lang;          /* dialect the main module was compiled in */
    int32_t initialized;   /* zv_Init has run */
    int32_t shutdown;      /* the runtime's own shutdown has run */
    int32_t lostdata;      /* a file could not be written at the end: exit status 1 */
} ZV_RTCTX;

extern ZV_RTCTX zv_rtctx ZV_HIDDEN;

/* Filled by the start-up object zvrt0.o when it is linked (weak: may be absent). */
extern int zv_rt0_argc __attribute__((weak));
extern char **zv_rt0_argv __attribute__((weak));

/* Error state of one thread. */
typedef struct ZV_ERRSTATE {
    int32_t num;            /* ERR */
    int32_t line;           /* ERL */
    const char *errmodule;  /* module and procedure of the last error */
    const char *errfunc;
    const char *curmodule;  /* set by zv_ErrorSetModName / zv_ErrorSetFuncName */
    const char *curfunc;
    void *handler;          /* ON ERROR target, or NULL */
    void *resume;           /* RESUME and RESUME NEXT targets of the last error */
    void *resumenext;
} ZV_ERRSTATE;

typedef struct ZV_TEMPDESC ZV_TEMPDESC;
typedef struct ZV_INPUTSTATE ZV_INPUTSTATE;
typedef struct ZV_USINGSTATE ZV_USINGSTATE;
typedef struct ZV_DIRSTATE ZV_DIRSTATE;

/* Size classes of the string buffers a thread keeps for reuse: 16, 32, 64,
   128 and 256 bytes. */
#define ZV_STRBUF_CLASSES 5

/* Runtime state of one thread, made on first use and freed when the thread ends. */
typedef struct ZV_TLS {
    ZV_TEMPDESC *pool;      /* free temporary descriptors */
    int32_t poolcount;
    void *bufs[ZV_STRBUF_CLASSES];       /* freed string buffers of each class, chained through their first word */
    int32_t bufcount[ZV_STRBUF_CLASSES];
    ZV_ERRSTATE err;
    ZV_INPUTSTATE *input;   /* the INPUT statement being read */
    ZV_USINGSTATE *pusing;  /* the PRINT USING statement being printed */
    ZV_DIRSTATE *dir;       /* the matches of the last DIR */
} ZV_TLS;

ZV_TLS *zv__TlsSlow(void) ZV_HIDDEN;
extern __thread ZV_TLS *zv__tls ZV_HIDDEN __attribute__((tls_model("initial-exec")));

/* This thread's runtime state. */
static inline ZV_TLS *zv__Tls(void)
{
    ZV_TLS *t = zv__tls;
    return ZV_LIKELY(t != NULL) ? t : zv__TlsSlow();
}

/* Runs the process-wide initialisation once (safe before zv_Init). */
void zv__EnsureInit(void) ZV_HIDDEN;
/* The dialect of the main module (zv until zv_Init says otherwise). */
static inline int32_t zv__Lang(void) { return zv_rtctx.lang; }

/* ---- errors (zv_error.c) ---- */
/* Stores n as ERR of this thread and returns it. */
int32_t zv__ErrorSet(int32_t n) ZV_HIDDEN;
/* Raises error n at a place: the handler's address, or reports and ends the program. */
void *zv__ErrorRaise(int32_t n, int32_t line, const char *module, void *res, void *resnext) ZV_HIDDEN;
/* The same, with the report naming the cause as text instead of n's own text. */
void *zv__ErrorRaiseAs(int32_t n, const char *text, int32_t line, const char *module, void *res,
                       void *resnext) ZV_HIDDEN;
/* Reports error n on standard error and ends the program. */
void zv__ErrorAbort(int32_t n, int32_t line, const char *module) ZV_HIDDEN __attribute__((noreturn));
/* Text of an error number, or NULL for numbers without one. */
const char *zv__ErrorText(int32_t n) ZV_HIDDEN;
/* Writes a whole message to standard error, after flushing the console. */
void zv__ErrorWrite(const char *text) ZV_HIDDEN;
/* Error number for an errno value of a failed system call. */
int32_t zv__ErrorFromErrno(int e) ZV_HIDDEN;

/* ---- shutdown (zv_init.c) ---- */
/* The runtime's own end: flushes output, closes files, restores the terminal. Idempotent. */
void zv__Shutdown(void) ZV_HIDDEN;

/* Clamped helpers. */
static inline int64_t zv__Min64(int64_t a, int64_t b) { return a < b ? a : b; }
static inline int64_t zv__Max64(int64_t a, int64_t b) { return a > b ? a : b; }

#endif
