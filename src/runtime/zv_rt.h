/* Internal declarations of the runtime library shared by its modules. */
#ifndef ZV_RT_H
#define ZV_RT_H

#include <stdint.h>

/* Program state recorded by zv_Init. */
typedef struct ZV_RTCTX {
    int32_t argc;
    char **argv;
    int32_t lang;        /* dialect the main module was compiled in */
    int32_t initialized;
} ZV_RTCTX;

extern ZV_RTCTX zv_rtctx;

/* Filled by the start-up object zvrt0.o when it is linked (weak: may be absent). */
extern int zv_rt0_argc __attribute__((weak));
extern char **zv_rt0_argv __attribute__((weak));

void zv_Init(int32_t argc, char **argv, int32_t lang);
void zv_End(int32_t code) __attribute__((noreturn));

#endif
