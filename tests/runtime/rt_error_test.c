/* Runtime errors: ERR and ERL, dispatch to the ON ERROR handler, RESUME and
   RESUME NEXT, the report of an unhandled error, ASSERT, fatal signals, and
   the error state being per thread. */
#include <pthread.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>

#include "zv_str.h"
#include "zvt.h"

/* Checks the runtime's error state in three passes: calls in this process whose returned addresses
   and numbers are compared, a table of cases run in child processes, and a second thread. For the
   table, the parent compares exit status and stderr with what each entry expects. The first and
   last pass use the main thread's own error state, so testDispatch has to leave no handler behind,
   or the last check of testPerThread would fail. */
static char handler_code, resume_label, next_label;
/* Only the addresses of these three bytes count: they are compared and never jumped to, so they
   can stand in for code labels. */
#define HANDLER ((void *)&handler_code)
#define RES ((void *)&resume_label)
#define NEXT ((void *)&next_label)

static void testDispatch(void)
{
    ZVT_CHECK(zv_ErrorSetHandler(HANDLER) == NULL, "no handler at first");
    ZVT_CHECK(zv_ErrorThrowEx(5, 12, "a.bas", RES, NEXT) == HANDLER, "ERROR 5 goes to the handler");
    ZVT_CHECK(zv_ErrorGetNum() == 5 && zv_ErrorGetLineNum() == 12, "ERR 5, ERL 12");
    ZVT_CHECK(strcmp(zv_ErrorGetModName(), "a.bas") == 0, "ERMN");
    ZVT_CHECK(zv_ErrorResume() == RES, "RESUME goes back to the statement");
    ZVT_CHECK(zv_ErrorGetNum() == 0, "RESUME clears ERR");
    /* RESUME has cleared the error, so the RESUME NEXT check needs a throw of its own. */
    ZVT_CHECK(zv_ErrorThrowEx(7, 13, "a.bas", RES, NEXT) == HANDLER, "ERROR 7");
    ZVT_CHECK(zv_ErrorResumeNext() == NEXT, "RESUME NEXT goes on after it");

    /* a failing ERRCHECK call leaves its number for zv_ErrorThrowAt */
    ZVARRAY arr;
    memset(&arr, 0, sizeof arr);
    arr.flags = ZV_ARRAY_FIXEDSTORAGE | ZV_ARRAY_FIXEDDIMS | 0;
    /* The 1 returned here is what zv_ErrorThrowAt picks up below; that call is given a line, a
       module and two addresses, but no number. */
    ZVT_CHECK(zv_ArrayRedimEx(&arr, 4, -1, 0, 0) == 1, "a REDIM that fails");
    ZVT_CHECK(zv_ErrorThrowAt(20, "b.bas", NULL, NULL) == HANDLER, "ThrowAt goes to the handler");
    ZVT_CHECK(zv_ErrorGetNum() == 1 && zv_ErrorGetLineNum() == 20, "ERR of the failing call");
    ZVT_CHECK(zv_ErrorSetNum(3) == 1 && zv_ErrorGetNum() == 3, "ERR = 3 returns the old number");
    zv_ErrorSetNum(0);

    /* This also removes the handler, which testPerThread relies on. */
    ZVT_CHECK(zv_ErrorSetHandler(NULL) == HANDLER, "the previous handler comes back (ON LOCAL ERROR)");

    ZVT_CHECK(zv_ErrorSetModName("m.bas") == NULL, "no module name yet");
    ZVT_CHECK(zv_ErrorSetFuncName("FOO") == NULL, "no procedure name yet");
    ZVT_CHECK(strcmp(zv_ErrorSetFuncName("BAR"), "FOO") == 0, "procedure name saved");
    ZVT_CHECK(strcmp(zv_ErrorGetFuncName(), "BAR") == 0, "ERFN");
    zv_ErrorSetFuncName(NULL);
    zv_ErrorSetModName(NULL);
}

/* The name serves the failure messages and the lookup in abortCase, so it has to be unique. */
typedef struct ABORTCASE {
    const char *name;
    void (*run)(void);
    int status;
    const char *err;
} ABORTCASE;

static void unhandled(void) { zv_ErrorThrowEx(6, 3, "prog.bas", NULL, NULL); }
static void unhandledProc(void)
{
    zv_ErrorSetModName("prog.bas");
    zv_ErrorSetFuncName("COUNTDOWN");
    zv_ErrorThrowEx(16, 9, "prog.bas", NULL, NULL);
}
static void unknownNumber(void) { zv_ErrorThrowEx(100, 5, "x.bas", NULL, NULL); }
static void noLine(void) { zv_NullPtrChk(NULL, 0, "y.bas"); }
/* A handler is set, yet the illegal resume ends the program instead of going to it. */
static void resumeWithoutError(void)
{
    zv_ErrorSetHandler(HANDLER);
    zv_ErrorResume();
}
static void errorInHandler(void)
{
    /* -e without -ex: nothing to resume to */
    zv_ErrorSetHandler(HANDLER);
    zv_ErrorThrowEx(5, 4, "z.bas", NULL, NULL);
    zv_ErrorResumeNext();
}
static void assertFails(void) { zv_Assert("t.bas", 3, "MAIN", "x > 1"); }
/* The one case whose body returns, hence status 0. */
static void assertWarns(void)
{
    zv_AssertWarn("t.bas", 4, "FN", "y");
    printf("goes on\n");
}
static void segv(void)
{
    zv_InitSignals();
    zv_ErrorSetModName("crash.bas");
    /* Without a newline the text may still sit in the stdio buffer when the signal comes;
       testAborts checks that it gets out. */
    printf("before");
    raise(SIGSEGV);
}
static void fpe(void)
{
    zv_InitSignals();
    raise(SIGFPE);
}
/* A sanitizer would otherwise catch the zero divisor first; here the division itself has to raise
   the signal. */
__attribute__((no_sanitize("integer-divide-by-zero"))) static int divide(int a, int b) { return a / b; }
static void intDivision(void)
{
    zv_InitSignals();
    /* volatile keeps the compiler from working out the division in advance. */
    volatile int zero = 0;
    printf("%d", divide(7, zero));
}
#pragma GCC diagnostic ignored "-Winfinite-recursion"
/* Each level holds 4096 bytes, so a stack of 8 MiB is used up after at most 2048 calls. */
static void overflow(int depth)
{
    volatile char pad[4096];
    pad[0] = (char)depth;
    overflow(depth + 1 + pad[0]);
}
/* The report can only appear if the signal handler runs on a stack of its own, since this one is
   full. The number is 12 as for segv, but the text differs. */
static void stackOverflow(void)
{
    zv_InitSignals();
    overflow(0);
}
static void endCode(void)
{
    printf("bye");
    zv_End(3);
}

static const ABORTCASE aborts[] = {
    {"unhandled", unhandled, 1, "Aborting due to runtime error 6 (out of bounds array access) in line 3 of prog.bas\n"},
    {"with procedure", unhandledProc, 1,
     "Aborting due to runtime error 16 (return without gosub) in line 9 of prog.bas (COUNTDOWN)\n"},
    {"number without text", unknownNumber, 1, "Aborting due to runtime error 100 in line 5 of x.bas\n"},
    {"no line", noLine, 1, "Aborting due to runtime error 7 (null pointer access) in y.bas\n"},
    {"resume without error", resumeWithoutError, 1, "Aborting due to runtime error 5 (illegal resume)\n"},
    {"resume without address", errorInHandler, 1, "Aborting due to runtime error 5 (illegal resume) in line 4 of z.bas\n"},
    {"assert", assertFails, 1, "t.bas(3): assertion failed at MAIN: x > 1\n"},
    {"assertwarn", assertWarns, 0, "t.bas(4): assertion failed at FN: y\n"},
    {"segmentation fault", segv, 1, "Aborting due to runtime error 12 (segmentation violation signal) in crash.bas\n"},
    {"division by zero", fpe, 1, "Aborting due to runtime error 11 (floating point error signal)\n"},
    {"integer division by zero", intDivision, 1, "Aborting due to runtime error 11 (division by zero)\n"},
    {"stack overflow", stackOverflow, 1, "Aborting due to runtime error 12 (stack overflow)\n"},
    {"END 3", endCode, 3, ""},
};

static void runAbort(void *arg)
{
    /* Whatever handler, number or names are set at this point must not leak into the case. */
    memset(&zv__Tls()->err, 0, sizeof zv__Tls()->err);
    ((const ABORTCASE *)arg)->run();
}

/* An unknown name gives the first entry, not NULL, so the caller can use the result unchecked. */
static const ABORTCASE *abortCase(const char *name)
{
    for (size_t i = 0; i < sizeof aborts / sizeof aborts[0]; i++)
        if (strcmp(aborts[i].name, name) == 0) return &aborts[i];
    return &aborts[0];
}

static void testAborts(void)
{
    for (size_t i = 0; i < sizeof aborts / sizeof aborts[0]; i++) {
        char *out = NULL, *err = NULL;
        int rc = zvt_RunChild(runAbort, (void *)&aborts[i], NULL, &out, &err);
        ZVT_CHECK(rc == aborts[i].status, "%s: exit status %d, want %d", aborts[i].name, rc, aborts[i].status);
        ZVT_CHECK(strcmp(err, aborts[i].err) == 0, "%s: stderr \"%s\"", aborts[i].name, err);
        free(out);
        free(err);
    }
    char *out = NULL;
    zvt_RunChild(runAbort, (void *)abortCase("segmentation fault"), NULL, &out, NULL);
    ZVT_CHECK(strcmp(out, "before") == 0, "output before a crash is not lost: \"%s\"", out);
    free(out);
    zvt_RunChild(runAbort, (void *)abortCase("END 3"), NULL, &out, NULL);
    ZVT_CHECK(strcmp(out, "bye") == 0, "END flushes: \"%s\"", out);
    free(out);
}

static void *threadBody(void *arg)
{
    ZV_UNUSED(arg);
    zv_ErrorSetNum(42);
    zv_ErrorSetHandler(NEXT);
    ZVSTRING *t = zv_StrAllocTempDescZ("thread temporary");
    zv_hStrDelTemp(t);
    return (void *)(intptr_t)zv_ErrorGetNum();
}

static void testPerThread(void)
{
    zv_ErrorSetNum(7);
    pthread_t th;
    pthread_create(&th, NULL, threadBody, NULL);
    void *r;
    pthread_join(th, &r);
    ZVT_CHECK((intptr_t)r == 42, "the thread saw its own ERR");
    ZVT_CHECK(zv_ErrorGetNum() == 7, "ERR of this thread unchanged");
    /* If the state were shared, this would return the NEXT that the thread has set. */
    ZVT_CHECK(zv_ErrorSetHandler(NULL) == NULL, "handler of this thread unchanged");
    zv_ErrorSetNum(0);
}

int main(void)
{
    testDispatch();
    testAborts();
    testPerThread();
    return zvt_Done();
}
