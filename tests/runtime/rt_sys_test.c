/* System procedures: the command line, environment, SHELL and EXEC as
   argument vectors, directories, EXEPATH, TIME and DATE, TIMER, SLEEP. */
#include <ctype.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include "zv_str.h"
#include "zvt.h"

/* The length comes from strlen, so text holding a NUL byte can't be built here; testShell passes
   its own count for that. */
static ZVSTRING *lit(const char *s) { return zv_StrAllocTempDescZEx((char *)s, (int64_t)strlen(s)); }

/* Takes over the descriptor: s is deleted after the comparison and must not be used by the caller
   again. */
static void checkTemp(ZVSTRING *s, const char *want, const char *what)
{
    ZVT_CHECK_STR(s, want, "%s", what);
    zv_hStrDelTemp(s);
}

static void testCommand(void)
{
    char *argv[] = {(char *)"./prog", (char *)"one", (char *)"two words", (char *)"3", NULL};
    zv_Init(4, argv, 0);
    /* Index -1 joins the arguments after the program name with single blanks, so the grouping of
       "two words" is lost. */
    checkTemp(zv_Command(-1), "one two words 3", "COMMAND()");
    checkTemp(zv_Command(0), "./prog", "COMMAND(0)");
    checkTemp(zv_Command(2), "two words", "COMMAND(2)");
    /* With argc 4 the last valid index is 3, so 4 is the first one past the end and gives an empty
       string. */
    checkTemp(zv_Command(4), "", "COMMAND(4)");
    checkTemp(zv_Command(-2), "", "COMMAND(-2)");
    /* a library's entry passes no command line: the program's stays */
    zv_Init(0, NULL, 0);
    checkTemp(zv_Command(1), "one", "COMMAND after zv_Init(0, NULL)");
}

static void testEnviron(void)
{
    ZVT_CHECK(zv_SetEnviron(lit("ZVT_VAR=some value")) == 0, "SETENVIRON");
    checkTemp(zv_GetEnviron(lit("ZVT_VAR")), "some value", "ENVIRON");
    ZVT_CHECK(zv_SetEnviron(lit("ZVT_VAR=")) == 0, "SETENVIRON to nothing");
    /* An empty result fits both a variable that was removed and one set to nothing. */
    checkTemp(zv_GetEnviron(lit("ZVT_VAR")), "", "ENVIRON of an unset variable");
    ZVT_CHECK(zv_SetEnviron(lit("no equals sign")) == -1, "SETENVIRON without =");
    checkTemp(zv_GetEnviron(lit("")), "", "ENVIRON(\"\")");
}

static void testShell(void)
{
    ZVT_CHECK(zv_Shell(lit("exit 3")) == 3, "SHELL gives the exit status");
    ZVT_CHECK(zv_Shell(lit("true; exit 0")) == 0, "SHELL runs a command line through /bin/sh");
    ZVSTRING nul = {NULL, 0, 0};
    /* The count of 17 covers the six characters of "exit 4", the NUL and the ten characters after
       it; strlen would stop at 6. */
    zv_StrAssign(&nul, -1, zv_StrAllocTempDescZEx("exit 4\0; rm -rf x", 17), -1, 0);
    /* The error number is read after the call because && evaluates left to right. */
    ZVT_CHECK(zv_Shell(&nul) == -1 && zv_ErrorGetNum() == 1, "a command holding a NUL byte is refused");
    zv_StrDelete(&nul);
    /* sh must receive two arguments, -c and exit 5. Split at the inner blank too, it would run a
       bare exit and give 0 instead of 5. */
    ZVT_CHECK(zv_Exec(lit("sh"), lit("-c \"exit 5\"")) == 5, "EXEC splits its arguments at blanks, quotes group");
    ZVT_CHECK(zv_Exec(lit("zvt-no-such-program"), lit("")) == -1, "EXEC of a program that is not there");
    ZVT_CHECK(zv_Chain(lit("true")) == 0, "CHAIN waits for the program");
    zv_ErrorSetNum(0);
}

static void testDirectories(void)
{
    char tmpl[] = "/tmp/zvt_dirXXXXXX";
    /* mkdtemp fills in the X characters of tmpl itself, so base points into that array and is not
       freed. */
    char *base = mkdtemp(tmpl);
    ZVT_CHECK(base != NULL, "temporary directory");
    ZVSTRING *old = zv_CurDir();
    ZVT_CHECK(zv_ChDir(lit(base)) == 0, "CHDIR");
    ZVSTRING *cur = zv_CurDir();
    ZVT_CHECK(cur->data && strcmp(cur->data, base) == 0, "CURDIR after CHDIR: %s", cur->data);
    zv_hStrDelTemp(cur);
    /* "sub" is relative, so this depends on the CHDIR to base having worked. */
    ZVT_CHECK(zv_MkDir(lit("sub")) == 0, "MKDIR");
    ZVT_CHECK(zv_MkDir(lit("sub")) == 1, "MKDIR of an existing directory: error 1");
    ZVT_CHECK(zv_ChDir(lit("missing")) == 2, "CHDIR to a missing directory: error 2");
    ZVT_CHECK(zv_RmDir(lit("sub")) == 0, "RMDIR");
    ZVT_CHECK(zv_RmDir(lit("sub")) == 2, "RMDIR again: error 2");
    ZVT_CHECK(zv_MkDir(lit("")) == 2, "MKDIR of nothing");
    ZVT_CHECK(zv_ChDir(old) == 0, "CHDIR back");
    /* rmdir needs an empty directory, so "sub" has to be gone by now. */
    ZVT_CHECK(rmdir(base) == 0, "clean up");
    zv_ErrorSetNum(0);
}

static void testClock(void)
{
    ZVSTRING *t = zv_Time(), *d = zv_Date();
    /* Eight characters as in 12:34:56, with colons at indexes 2 and 5 and the last digit at 7. */
    ZVT_CHECK(t->len == 8 && t->data[2] == ':' && t->data[5] == ':' && isdigit((unsigned char)t->data[7]),
              "TIME: %s", t->data);
    ZVT_CHECK(d->len == 10 && d->data[2] == '-' && d->data[5] == '-' && isdigit((unsigned char)d->data[9]),
              "DATE: %s", d->data);
    zv_hStrDelTemp(t);
    zv_hStrDelTemp(d);
    double t0 = zv_Timer();
    zv_SleepEx(30, 1);
    double t1 = zv_Timer();
    /* The timer counts in seconds and the sleep in milliseconds; the bound is 5 ms below the 30
       asked for, to leave slack for clock granularity. */
    ZVT_CHECK(t1 - t0 >= 0.025, "SLEEP 30, 1 sleeps: %g", t1 - t0);
    zv_Sleep(20); /* standard input is not a terminal: no key ends it */
    ZVT_CHECK(zv_Timer() - t1 >= 0.015, "SLEEP 20");
    ZVT_CHECK(zv_SetTime(lit("25:00:00")) == 1, "SETTIME of a time that is none");
    /* The month comes first: read as day 13 of month 01 this would be a valid date. */
    ZVT_CHECK(zv_SetDate(lit("13-01-2020")) == 1, "SETDATE of a date that is none");
    zv_ErrorSetNum(0);
}

static void testExePath(void)
{
    char self[4096];
    /* readlink adds no terminator, so one byte is kept free for it; a failure returns -1 and
       leaves self empty. */
    ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    self[n > 0 ? n : 0] = '\0';
    char *slash = strrchr(self, '/');
    /* Cuts the program name off: /a/b/prog becomes /a/b. */
    if (slash) *slash = '\0';
    ZVSTRING *p = zv_ExePath();
    ZVT_CHECK(p->data && strcmp(p->data, self) == 0, "EXEPATH: %s", p->data);
    zv_hStrDelTemp(p);
}

/* END and SYSTEM: the exit status is the code's low eight bits, but a
   non-zero code never ends with status 0. */
static void endWith(void *arg)
{
    /* The code travels inside the pointer argument, and the casts bring back negative values such
       as -1 unchanged. */
    zv_End((int32_t)(intptr_t)arg);
}

static void testEndCodes(void)
{
    /* 256 has zero low bits and therefore becomes 1, while 257 gives 1 from its low bits directly.
       -1 has the low byte 255, and -256 again has none set. */
    static const struct {
        int32_t code;
        int status;
    } cases[] = {{0, 0}, {3, 3}, {255, 255}, {256, 1}, {257, 1}, {512, 1}, {-1, 255}, {-256, 1}, {65536, 1}};
    for (size_t i = 0; i < sizeof cases / sizeof cases[0]; i++) {
        int rc = zvt_RunChild(endWith, (void *)(intptr_t)cases[i].code, NULL, NULL, NULL);
        ZVT_CHECK(rc == cases[i].status, "END %d: status %d, want %d", cases[i].code, rc, cases[i].status);
    }
}

int main(void)
{
    testEndCodes();
    testCommand();
    testEnviron();
    testShell();
    testDirectories();
    testClock();
    testExePath();
    return zvt_Done();
}
