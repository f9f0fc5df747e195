/* Fatal signals under "-e": reported as runtime errors, in the form of an
   unhandled error, and the program ends with status 1. The handler runs on
   a stack of its own, so that a stack overflow is reported too. */
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <termios.h>
#include <unistd.h>

#include "zv_rt.h"

void zv__ConSignalReset(void) ZV_HIDDEN __attribute__((weak));

static const struct {
    int sig;
    int32_t err;
} zv_signals[] = {
    {SIGINT, ZV_ERR_SIGINT},   {SIGILL, ZV_ERR_SIGILL},   {SIGFPE, ZV_ERR_SIGFPE},   {SIGSEGV, ZV_ERR_SIGSEGV},
    {SIGBUS, ZV_ERR_SIGSEGV},  {SIGTERM, ZV_ERR_SIGTERM}, {SIGABRT, ZV_ERR_SIGABRT}, {SIGQUIT, ZV_ERR_SIGQUIT},
};

#define ZV_SIGSTACK (64 * 1024)
static char zv_sigstack[ZV_SIGSTACK];
static volatile sig_atomic_t zv_in_signal;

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

static void zv_SignalHandler(int sig)
{
    if (zv_in_signal) _exit(1);
    zv_in_signal = 1;
    int32_t err = ZV_ERR_SIGSEGV;
    for (size_t i = 0; i < sizeof zv_signals / sizeof zv_signals[0]; i++)
        if (zv_signals[i].sig == sig) err = zv_signals[i].err;
    /* output written so far is not lost, unless stdio itself was interrupted */
    if (ftrylockfile(stdout) == 0) {
        fflush_unlocked(stdout);
        funlockfile(stdout);
    }
    struct termios t;
    if (isatty(0) && tcgetattr(0, &t) == 0) {
        t.c_lflag |= ICANON | ECHO;
        tcsetattr(0, TCSANOW, &t);
    }
    if (zv__ConSignalReset) zv__ConSignalReset();
    ZV_TLS *tls = zv__tls;
    const char *module = tls ? tls->err.curmodule : NULL;
    const char *func = tls ? tls->err.curfunc : NULL;
    char msg[512];
    size_t k = 0;
    if (isatty(2)) k = zv_Append(msg, k, sizeof msg, "\n");
    k = zv_Append(msg, k, sizeof msg, "Aborting due to runtime error ");
    k = zv_AppendNum(msg, k, sizeof msg, err);
    k = zv_Append(msg, k, sizeof msg, " (");
    k = zv_Append(msg, k, sizeof msg, zv__ErrorText(err));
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
    _exit(1);
}

void zv_InitSignals(void)
{
    stack_t ss;
    memset(&ss, 0, sizeof ss);
    ss.ss_sp = zv_sigstack;
    ss.ss_size = sizeof zv_sigstack;
    sigaltstack(&ss, NULL);
    struct sigaction sa;
    memset(&sa, 0, sizeof sa);
    sa.sa_handler = zv_SignalHandler;
    sa.sa_flags = SA_ONSTACK;
    sigemptyset(&sa.sa_mask);
    for (size_t i = 0; i < sizeof zv_signals / sizeof zv_signals[0]; i++) sigaction(zv_signals[i].sig, &sa, NULL);
}
