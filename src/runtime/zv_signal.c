/* Fatal signals. A program catches the ones it does not ignore: what it
   printed and what its open files hold in their buffers is written out, the
   terminal gets its modes back, and the program then ends by the signal as
   it would have. Under "-e" (zv_InitSignals) a signal is reported instead,
   in the form of an unhandled error, and the program ends with status 1; a
   stack overflow and an integer division by zero are named as such. The
   handler runs on a stack of its own, so that a stack overflow is caught
   too. */
#include <pthread.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <termios.h>
#include <unistd.h>

#include "zv_rt.h"

void zv__ConSignalReset(void) ZV_HIDDEN __attribute__((weak));
void zv__FileSignalFlush(void) ZV_HIDDEN __attribute__((weak));
void zv__KbdSignalRestore(void) ZV_HIDDEN __attribute__((weak));

static const struct {
    int sig;
    int32_t err;
} zv_signals[] = {
    {SIGINT, ZV_ERR_SIGINT},   {SIGILL, ZV_ERR_SIGILL},   {SIGFPE, ZV_ERR_SIGFPE},
    {SIGSEGV, ZV_ERR_SIGSEGV}, {SIGBUS, ZV_ERR_SIGSEGV},  {SIGTERM, ZV_ERR_SIGTERM},
    {SIGHUP, ZV_ERR_SIGTERM},  {SIGABRT, ZV_ERR_SIGABRT}, {SIGQUIT, ZV_ERR_SIGQUIT},
};
#define ZV_NSIGNALS (sizeof zv_signals / sizeof zv_signals[0])

#define ZV_SIGSTACK (64 * 1024)
static char zv_sigstack[ZV_SIGSTACK];
static volatile sig_atomic_t zv_in_signal;
static volatile sig_atomic_t zv_report;   /* "-e": report and end with status 1 */
static int zv_caught[ZV_NSIGNALS];
/* the lowest address of the main thread's stack (0: not known) */
static uintptr_t zv_stack_lo;

/* Appends text to the message (async-signal-safe). */
static size_t zv_Append(char *buf, size_t k, size_t size, const char *text)
{
    while (text && *text && k < size - 1) buf[k++] = *text++;
    return k;
}

static size_t zv_AppendNum(char *buf, size_t k, size_t size, int64_t v)
{
    char tmp[24];
    int n = 0;
    uint64_t u = v < 0 ? (uint64_t)0 - (uint64_t)v : (uint64_t)v;
    do tmp[n++] = (char)('0' + u % 10);
    while ((u /= 10) != 0);
    if (v < 0 && k < size - 1) buf[k++] = '-';
    while (n > 0 && k < size - 1) buf[k++] = tmp[--n];
    return k;
}

/* A fault at the far end of the main thread's stack (or in the gap below
   it) is that stack running out. */
static int zv_IsStackOverflow(const void *addr)
{
    uintptr_t a = (uintptr_t)addr;
    const uintptr_t below = 16u << 20, above = 256u << 10;
    if (!zv_stack_lo || a >= zv_stack_lo + above) return 0;
    return a >= zv_stack_lo || zv_stack_lo - a <= below;
}

/* Writes what the program printed and what its files still buffer; a
   stream that the interrupted code holds is left alone. */
static void zv_SaveOutput(void)
{
    if (ftrylockfile(stdout) == 0) {
        fflush_unlocked(stdout);
        funlockfile(stdout);
    }
    if (zv__FileSignalFlush) zv__FileSignalFlush();
    struct termios t;
    if (zv__KbdSignalRestore) {
        zv__KbdSignalRestore();
    } else if (isatty(0) && tcgetattr(0, &t) == 0) {
        t.c_lflag |= ICANON | ECHO;
        tcsetattr(0, TCSANOW, &t);
    }
    if (zv__ConSignalReset) zv__ConSignalReset();
}

static void zv_Report(int sig, const siginfo_t *si)
{
    int32_t err = ZV_ERR_SIGSEGV;
    for (size_t i = 0; i < ZV_NSIGNALS; i++)
        if (zv_signals[i].sig == sig) err = zv_signals[i].err;
    const char *text = zv__ErrorText(err);
    if ((sig == SIGSEGV || sig == SIGBUS) && si && zv_IsStackOverflow(si->si_addr)) text = "stack overflow";
    if (sig == SIGFPE && si && si->si_code == FPE_INTDIV) text = "division by zero";
    ZV_TLS *tls = zv__tls;
    const char *module = tls ? tls->err.curmodule : NULL;
    const char *func = tls ? tls->err.curfunc : NULL;
    char msg[512];
    size_t k = 0;
    if (isatty(2)) k = zv_Append(msg, k, sizeof msg, "\n");
    k = zv_Append(msg, k, sizeof msg, "Aborting due to runtime error ");
    k = zv_AppendNum(msg, k, sizeof msg, err);
    k = zv_Append(msg, k, sizeof msg, " (");
    k = zv_Append(msg, k, sizeof msg, text);
    k = zv_Append(msg, k, sizeof msg, ")");
    if (module && *module) {
        k = zv_Append(msg, k, sizeof msg, " in ");
        k = zv_Append(msg, k, sizeof msg, module);
    }
    if (func && *func) {
        k = zv_Append(msg, k, sizeof msg, " (");
        k = zv_Append(msg, k, sizeof msg, func);
        k = zv_Append(msg, k, sizeof msg, ")");
    }
    k = zv_Append(msg, k, sizeof msg, "\n");
    ssize_t w = write(2, msg, k);
    ZV_UNUSED(w);
}

/* Ends the program by sig with its default action: the signal is blocked
   while the handler runs and arrives when it returns (a fault, run again,
   arrives again). */
static void zv_EndBySignal(int sig)
{
    struct sigaction sa;
    memset(&sa, 0, sizeof sa);
    sa.sa_handler = SIG_DFL;
    sigemptyset(&sa.sa_mask);
    sigaction(sig, &sa, NULL);
    raise(sig);
}

static void zv_SignalHandler(int sig, siginfo_t *si, void *uc)
{
    ZV_UNUSED(uc);
    if (zv_in_signal) {
        /* a second signal while the first is handled */
        zv_EndBySignal(sig);
        return;
    }
    zv_in_signal = 1;
    zv_SaveOutput();
    if (!zv_report) {
        zv_EndBySignal(sig);
        return;
    }
    zv_Report(sig, si);
    _exit(1);
}

/* The main thread's alternate signal stack and the bounds of its stack. */
static void zv_MainStack(void)
{
    stack_t ss, old;
    if (sigaltstack(NULL, &old) == 0 && (old.ss_flags & SS_DISABLE)) {
        memset(&ss, 0, sizeof ss);
        ss.ss_sp = zv_sigstack;
        ss.ss_size = sizeof zv_sigstack;
        sigaltstack(&ss, NULL);
    }
    pthread_attr_t attr;
    if (pthread_getattr_np(pthread_self(), &attr) == 0) {
        void *addr = NULL;
        size_t size = 0;
        if (pthread_attr_getstack(&attr, &addr, &size) == 0) zv_stack_lo = (uintptr_t)addr;
        pthread_attr_destroy(&attr);
    }
}

/* Catches the fatal signals the program does not ignore (a program started
   with hang-ups ignored keeps running after one). */
static void zv_CatchSignals(void)
{
    struct sigaction sa;
    memset(&sa, 0, sizeof sa);
    sa.sa_sigaction = zv_SignalHandler;
    sa.sa_flags = SA_ONSTACK | SA_SIGINFO;
    sigemptyset(&sa.sa_mask);
    for (size_t i = 0; i < ZV_NSIGNALS; i++) {
        struct sigaction old;
        if (zv_caught[i]) continue;
        if (sigaction(zv_signals[i].sig, NULL, &old) == 0 && !(old.sa_flags & SA_SIGINFO) &&
            old.sa_handler == SIG_IGN)
            continue;
        if (sigaction(zv_signals[i].sig, &sa, NULL) == 0) zv_caught[i] = 1;
    }
}

void zv__SignalsInit(void) ZV_HIDDEN;
void zv__SignalsInit(void)
{
    zv_MainStack();
    zv_CatchSignals();
}

void zv_InitSignals(void)
{
    if (!zv_stack_lo) zv_MainStack();
    zv_report = 1;
    zv_CatchSignals();
}
