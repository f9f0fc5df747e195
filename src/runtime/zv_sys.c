/* System procedures: COMMAND, CURDIR, EXEPATH, TIMER, TIME, DATE, ENVIRON,
   SHELL, RUN, CHAIN, EXEC, SLEEP, BEEP, MKDIR, RMDIR, CHDIR, SETTIME,
   SETDATE. Programs are started as argument vectors: SHELL's command line
   goes to /bin/sh (that is what SHELL means), RUN, CHAIN and EXEC start the
   program itself with its arguments split at blanks (double quotes group). */
#include <errno.h>
#include <signal.h>
#include <spawn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include "zv_con.h"
#include "zv_conhooks.h"
#include "zv_dev.h"
#include "zv_str.h"

/* Reaches the process, its environment, the directories and the clock through POSIX calls, copying
   string arguments to C strings first. Programs are started and awaited by zv_RunAndWait, except
   for zv_Run, which replaces the current process. The sleep entry points check their ranges and
   share zv_SleepFor, the directory calls share zv_PathCall, and both clock setters share
   zv_SetClock. System failures are mostly translated by zv__ErrorFromErrno into the runtime's
   error numbers, though some paths return just -1 or an empty string. */
extern char **environ;

/* Index 0 is the program name as started, 1 and up are its arguments, and -1 joins the arguments
   without the name. An index out of range gives an empty string, not an error. */
ZVSTRING *zv_Command(int32_t index)
{
    int32_t argc = zv_rtctx.argc;
    char **argv = zv_rtctx.argv;
    if (!argv) return zv__StrTempEmpty();
    if (index >= 0) {
        const char *a = index < argc ? argv[index] : NULL;
        return a ? zv__StrTempCopy(a, (int64_t)strlen(a)) : zv__StrTempEmpty();
    }
    if (index != -1) return zv__StrTempEmpty();
    /* all arguments, one blank between them */
    ZVSTRING all = {NULL, 0, 0};
    for (int32_t i = 1; i < argc && argv[i]; i++) {
        if (i > 1) zv_StrConcatAssign(&all, -1, (void *)" ", 0, 0);
        zv_StrConcatAssign(&all, -1, argv[i], 0, 0);
    }
    return zv_StrAllocTempResult(&all);
}

ZVSTRING *zv_CurDir(void)
{
    /* With a NULL buffer the C library allocates one of the needed size, which must be freed after
       the copy. */
    char *d = getcwd(NULL, 0);
    if (!d) {
        zv__ErrorSet(zv__ErrorFromErrno(errno));
        return zv__StrTempEmpty();
    }
    ZVSTRING *r = zv__StrTempCopy(d, (int64_t)strlen(d));
    free(d);
    return r;
}

ZVSTRING *zv_ExePath(void)
{
    char buf[4096];
    /* readlink writes no NUL, so the text is handled by its length n from here on. For
       "/usr/bin/app" the loop cuts n from 12 to 9, and the next step drops the slash to leave
       "/usr/bin". */
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return zv__StrTempEmpty();
    while (n > 1 && buf[n - 1] != '/') n--;
    if (n > 1) n--; /* no separator at the end, but "/" stays */
    return zv__StrTempCopy(buf, n);
}

/* Seconds on the monotonic clock, which setting the time or date does not move. Its starting point
   is arbitrary, so only differences between two readings mean anything. */
double zv_Timer(void)
{
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return (double)ts.tv_sec + (double)ts.tv_nsec * 1e-9;
}

static ZVSTRING *zv_TimeText(const char *fmt)
{
    time_t now = time(NULL);
    struct tm tm;
    char buf[32];
    if (!localtime_r(&now, &tm)) return zv__StrTempEmpty();
    size_t n = strftime(buf, sizeof buf, fmt, &tm);
    return zv__StrTempCopy(buf, (int64_t)n);
}

ZVSTRING *zv_Time(void)
{
    return zv_TimeText("%H:%M:%S");
}

ZVSTRING *zv_Date(void)
{
    return zv_TimeText("%m-%d-%Y");
}

/* An unset variable and one set to empty text both give an empty string. The value is copied
   before the name is freed. */
ZVSTRING *zv_GetEnviron(ZVSTRING *name)
{
    ZV_STRARG a = zv__StrArgDesc(name);
    char *n = zv__StrArgCopy(&a);
    const char *v = n && *n ? getenv(n) : NULL;
    ZVSTRING *r = v ? zv__StrTempCopy(v, (int64_t)strlen(v)) : zv__StrTempEmpty();
    free(n);
    return r;
}

/* Takes "NAME=value" and splits at the first '=', so "A=b=c" sets A to "b=c". "A=" removes A, and
   text without a name or without '=' returns -1. */
int32_t zv_SetEnviron(ZVSTRING *text)
{
    ZV_STRARG a = zv__StrArgDesc(text);
    char *t = zv__StrArgCopy(&a);
    if (!t) return -1;
    char *eq = strchr(t, '=');
    int rc;
    if (!eq || eq == t) {
        rc = -1;
    } else {
        *eq = '\0';
        rc = eq[1] ? setenv(t, eq + 1, 1) : unsetenv(t);
    }
    free(t);
    return rc == 0 ? 0 : -1;
}

/* ---- starting programs ---- */

/* Splits an argument text at blanks; double quotes group and are dropped.
   The vector and its strings are one allocation. */
static char **zv_SplitArgs(const char *program, const char *args)
{
    /* count bounds the vector: the program, plus at most one more argument than there are blanks.
       The extra slot allocated below holds the closing NULL. */
    size_t n = strlen(args), count = 2;
    for (size_t i = 0; i < n; i++)
        if (args[i] == ' ' || args[i] == '\t') count++;
    char **v = (char **)malloc((count + 1) * sizeof(char *) + strlen(program) + n + 2);
    if (!v) return NULL;
    /* The strings start right behind the pointer slots, so the caller releases everything with one
       free of the vector. */
    char *p = (char *)(v + count + 1);
    size_t k = 0;
    strcpy(p, program);
    v[k++] = p;
    p += strlen(program) + 1;
    const char *s = args;
    while (*s) {
        while (*s == ' ' || *s == '\t') s++;
        if (!*s) break;
        v[k++] = p;
        int quoted = 0;
        /* A blank ends the argument only outside quotes: a "b c" gives the two arguments a and b
           c. An empty pair of quotes yields an empty argument. */
        while (*s && (quoted || (*s != ' ' && *s != '\t'))) {
            if (*s == '"') quoted = !quoted;
            else *p++ = *s;
            s++;
        }
        *p++ = '\0';
    }
    v[k] = NULL;
    return v;
}

/* Runs argv[0] (found on PATH unless path is given) and waits for it:
   its exit status, 128 + the signal that ended it, or -1 when it could not
   be started. */
static int32_t zv_RunAndWait(const char *path, char **argv)
{
    /* Pending output is written before the child starts, so that it comes ahead of the child's own
       output. */
    zv__ConFlush();
    fflush(NULL);
    zv__KbdRestore();
    struct sigaction ign, oldint, oldquit;
    memset(&ign, 0, sizeof ign);
    ign.sa_handler = SIG_IGN;
    sigemptyset(&ign.sa_mask);
    sigaction(SIGINT, &ign, &oldint);
    sigaction(SIGQUIT, &ign, &oldquit);
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t def;
    sigemptyset(&def);
    sigaddset(&def, SIGINT);
    sigaddset(&def, SIGQUIT);
    /* Ignored signals stay ignored across exec, so without this the child would inherit SIG_IGN
       for both. */
    posix_spawnattr_setsigdefault(&attr, &def);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF);
    pid_t pid;
    int rc = path ? posix_spawn(&pid, path, NULL, &attr, argv, environ)
                  : posix_spawnp(&pid, argv[0], NULL, &attr, argv, environ);
    posix_spawnattr_destroy(&attr);
    int32_t result = -1;
    if (rc == 0) {
        int status;
        pid_t w;
        /* A signal handled during the wait interrupts waitpid; retrying keeps the child's status
           from being lost. */
        while ((w = waitpid(pid, &status, 0)) < 0 && errno == EINTR) {}
        if (w == pid) result = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    } else {
        /* The spawn functions return the error number instead of setting errno, hence rc here. */
        zv__ErrorSet(zv__ErrorFromErrno(rc));
    }
    sigaction(SIGINT, &oldint, NULL);
    sigaction(SIGQUIT, &oldquit, NULL);
    return result;
}

/* Empty text starts the shell without -c, so it reads its commands from standard input. */
int32_t zv_Shell(ZVSTRING *cmd)
{
    ZV_STRARG a = zv__StrArgDesc(cmd);
    char *c = zv__StrArgCopy(&a);
    if (!c) return -1;
    char *argv[4] = {(char *)"sh", NULL, NULL, NULL};
    if (*c) {
        argv[1] = (char *)"-c";
        argv[2] = c;
    }
    int32_t r = zv_RunAndWait("/bin/sh", argv);
    free(c);
    return r;
}

static int32_t zv_StartProgram(ZVSTRING *program, ZVSTRING *args, int replace)
{
    ZV_STRARG a = zv__StrArgDesc(program), b = zv__StrArgDesc(args);
    char *p = zv__StrArgCopy(&a), *q = zv__StrArgCopy(&b);
    int32_t r = -1;
    /* argv stays NULL for an empty program name as well as for a failed allocation in
       zv_SplitArgs; with both copies made, either is reported as an illegal call. */
    char **argv = p && q && *p ? zv_SplitArgs(p, q) : NULL;
    if (argv) {
        if (replace) {
            /* RUN: the program takes this process's place */
            zv__Shutdown();
            execvp(argv[0], argv);
            /* execvp returns only when it fails, so reaching this line means the program was not
               started. */
            r = zv__ErrorSet(zv__ErrorFromErrno(errno));
        } else {
            r = zv_RunAndWait(NULL, argv);
        }
    } else if (p && q) {
        zv__ErrorSet(ZV_ERR_ILLEGALCALL);
    }
    free(argv);
    free(p);
    free(q);
    return r;
}

int32_t zv_Run(ZVSTRING *program, ZVSTRING *args)
{
    return zv_StartProgram(program, args, 1);
}

int32_t zv_Chain(ZVSTRING *program)
{
    return zv_StartProgram(program, NULL, 0);
}

int32_t zv_Exec(ZVSTRING *program, ZVSTRING *args)
{
    return zv_StartProgram(program, args, 0);
}

/* ---- SLEEP ---- */

static void zv_Nap(int64_t ms)
{
    struct timespec ts = {(time_t)(ms / 1000), (long)(ms % 1000) * 1000000L};
    /* nanosleep stores the time left in ts when a signal interrupts it, so the loop sleeps just
       the remainder. */
    while (nanosleep(&ts, &ts) != 0 && errno == EINTR) {}
}

/* Sleeps ms milliseconds (-1: until a key), a key press ending it early
   unless keys is clear. The key stays for INKEY. */
static void zv_SleepFor(int64_t ms, int keys)
{
    zv__ConFlush();
    const ZV_CONSOLE_HOOKS *h = zv_GetConsoleHooks();
    if (h && h->KeyHit) {
        /* With console hooks, keys are polled in steps of 10 ms. A wait of 25 ms naps 10, 10 and
           5, checking for a key before each nap; a negative ms repeats until a key is there. */
        for (int64_t t = 0; ms < 0 || t < ms; t += 10) {
            if (keys && h->KeyHit()) return;
            zv_Nap(ms < 0 || ms - t > 10 ? 10 : ms - t);
        }
        return;
    }
    if (!keys) {
        if (ms > 0) zv_Nap(ms);
        return;
    }
    zv__KbdWaitKey(ms);
}

void zv_Sleep(int32_t ms)
{
    if (ms < -1) return;
    zv_SleepFor(ms, 1);
}

void zv_SleepQB(int32_t secs)
{
    if (secs < -1) return;
    /* Widened before multiplying: 3000000 seconds are 3000000000 ms, more than an int32_t holds. */
    zv_SleepFor(secs < 0 ? -1 : (int64_t)secs * 1000, 1);
}

/* A nonzero flag makes the sleep ignore keys. Unlike zv_Sleep, which silently returns for a value
   below -1, this reports it as an error. */
int32_t zv_SleepEx(int32_t ms, int32_t flag)
{
    if (ms < -1) return zv__ErrorSet(ZV_ERR_ILLEGALCALL);
    if (ms == -1 && flag) return zv__ErrorSet(ZV_ERR_ILLEGALCALL); /* would never wake */
    zv_SleepFor(ms, !flag);
    return zv__ErrorSet(0);
}

void zv_Beep(void)
{
    /* only a terminal can sound; a file would keep a stray control code */
    if (zv__ConIsTerm()) zv__DevWrite(&zv__con_file, "\a", 1);
}

/* ---- directories ---- */

static int32_t zv_PathCall(ZVSTRING *path, int (*fn)(const char *))
{
    ZV_STRARG a = zv__StrArgDesc(path);
    char *p = zv__StrArgCopy(&a);
    if (!p) return zv__Tls()->err.num ? zv__Tls()->err.num : ZV_ERR_ILLEGALCALL;
    /* errno is translated before free can change it. An empty path never reaches fn. */
    int32_t r = *p == '\0' ? ZV_ERR_FILENOTFOUND : fn(p) == 0 ? 0 : zv__ErrorFromErrno(errno);
    free(p);
    return zv__ErrorSet(r);
}

/* Gives mkdir the one-argument shape zv_PathCall expects; the process umask still reduces the
   mode. */
static int zv_MkDirOne(const char *p) { return mkdir(p, 0777); }

int32_t zv_MkDir(ZVSTRING *path) { return zv_PathCall(path, zv_MkDirOne); }
int32_t zv_RmDir(ZVSTRING *path) { return zv_PathCall(path, rmdir); }
int32_t zv_ChDir(ZVSTRING *path) { return zv_PathCall(path, chdir); }

/* ---- setting the clock ---- */

static int32_t zv_SetClock(ZVSTRING *text, int date)
{
    ZV_STRARG a = zv__StrArgDesc(text);
    char *t = zv__StrArgCopy(&a);
    if (!t) return ZV_ERR_ILLEGALCALL;
    time_t now = time(NULL);
    struct tm tm;
    /* Starting from the current local time keeps the half that is not being set: a new date keeps
       the time of day, and a new time keeps the date. */
    localtime_r(&now, &tm);
    int x = 0, y = 0, z = 0, ok;
    if (date) {
        char s1, s2;
        /* Month, day and year must be split by the same separator, '-' or '/', and the year must
           be written in full: "12-31-2024" passes, "12-31/2024" does not. */
        ok = sscanf(t, "%d%c%d%c%d", &x, &s1, &y, &s2, &z) == 5 && (s1 == '-' || s1 == '/') && s1 == s2 &&
             x >= 1 && x <= 12 && y >= 1 && y <= 31 && z >= 1970;
        tm.tm_mon = x - 1;
        tm.tm_mday = y;
        tm.tm_year = z - 1900;
    } else {
        int n = sscanf(t, "%d:%d:%d", &x, &y, &z);
        /* Minutes and seconds may be left out and then count as 0, so "14:30" sets 14:30:00. */
        ok = n >= 1 && x >= 0 && x <= 23 && y >= 0 && y <= 59 && z >= 0 && z <= 59;
        tm.tm_hour = x;
        tm.tm_min = n >= 2 ? y : 0;
        tm.tm_sec = n >= 3 ? z : 0;
    }
    free(t);
    if (!ok) return zv__ErrorSet(ZV_ERR_ILLEGALCALL);
    /* Lets mktime work out whether daylight saving applies at the new time, since the flag copied
       from now may not hold for it. */
    tm.tm_isdst = -1;
    struct timespec ts = {mktime(&tm), 0};
    if (clock_settime(CLOCK_REALTIME, &ts) != 0) return zv__ErrorSet(zv__ErrorFromErrno(errno));
    return zv__ErrorSet(0);
}

int32_t zv_SetTime(ZVSTRING *text) { return zv_SetClock(text, 0); }
int32_t zv_SetDate(ZVSTRING *text) { return zv_SetClock(text, 1); }
