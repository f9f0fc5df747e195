/* Program start and end. */
#include <stdio.h>
#include <stdlib.h>

#include "zv_rt.h"

ZV_RTCTX zv_rtctx;

void zv_Init(int32_t argc, char **argv, int32_t lang)
{
    /* A library's module constructors may run before the main module; the
       start-up object saw the real command line in that case. */
    if (argv == NULL && &zv_rt0_argv != NULL && zv_rt0_argv != NULL) {
        argc = zv_rt0_argc;
        argv = zv_rt0_argv;
    }
    zv_rtctx.argc = argc;
    zv_rtctx.argv = argv;
    zv_rtctx.lang = lang;
    zv_rtctx.initialized = 1;
}

void zv_End(int32_t code)
{
    fflush(NULL);
    exit(code);
}
