/* A small check library for the runtime's C tests: checks that report and
   go on, capture of what the runtime writes to standard output, and a
   child process for behaviour that ends the program. */
#ifndef ZVT_H
#define ZVT_H

#include <stdint.h>
#include <string.h>

#include "zv_rt.h"

void zvt_Fail(const char *file, int line, const char *fmt, ...) __attribute__((format(printf, 3, 4)));
/* Prints the number of failed checks; the exit status of the test. */
int zvt_Done(void);

#define ZVT_CHECK(cond, ...)                                                                     \
    do {                                                                                         \
        if (!(cond)) zvt_Fail(__FILE__, __LINE__, __VA_ARGS__);                                  \
    } while (0)

/* Checks that a descriptor holds exactly the text want, NUL-terminated. */
#define ZVT_CHECK_STR(s, want, ...) zvt_CheckStr(__FILE__, __LINE__, (s), (want), -1, __VA_ARGS__)
#define ZVT_CHECK_BYTES(s, want, n, ...) zvt_CheckStr(__FILE__, __LINE__, (s), (want), (n), __VA_ARGS__)
void zvt_CheckStr(const char *file, int line, const ZVSTRING *s, const char *want, int64_t n,
                  const char *fmt, ...) __attribute__((format(printf, 6, 7)));

/* Standard output goes to a file until zvt_CaptureEnd, which returns what
   was written (malloc'd, NUL-terminated). */
void zvt_CaptureBegin(void);
char *zvt_CaptureEnd(void);

/* Runs fn in a child process with standard input from in (may be NULL);
   returns its exit status (or 128 + signal) and what it wrote to standard
   output and standard error (malloc'd). */
int zvt_RunChild(void (*fn)(void *), void *arg, const char *in, char **out, char **err);

/* A descriptor variable holding a copy of text (free with zv_StrDelete). */
ZVSTRING zvt_Var(const char *text);

#endif
