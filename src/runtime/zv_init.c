/* Program start and end, per-thread runtime state and the runtime's own
   shutdown. Every entry point of the runtime works before zv_Init: module
   constructors and global initialisers run before the main module starts. */
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include "zv_str.h"

ZV_RTCTX zv_rtctx;
__thread ZV_TLS *zv__tls __attribute__((tls_model("initial-exec")));
/* The bytes the frames of the thread's active procedures take, counted by
   code the 64-bit assembler generator writes with the run-time stack check
   (-exx): one count per thread for the whole program. */
__thread int64_t zv_StackBytes __attribute__((tls_model("initial-exec")));

/* Used by a thread whose state cannot be allocated. */
static ZV_TLS zv_tls_fallback;
static pthread_key_t zv_tls_key;
static pthread_once_t zv_tls_once = PTHREAD_ONCE_INIT;
static pthread_once_t zv_init_once = PTHREAD_ONCE_INIT;

/* Optional modules: present only when the program uses them. */
void zv__StrPoolFree(ZV_TLS *t) ZV_HIDDEN;
void zv__InputStateFree(ZV_TLS *t) ZV_HIDDEN __attribute__((weak));
void zv__UsingStateFree(ZV_TLS *t) ZV_HIDDEN __attribute__((weak));
void zv__DirStateFree(ZV_TLS *t) ZV_HIDDEN __attribute__((weak));
void zv__ConInit(void) ZV_HIDDEN __attribute__((weak));
void zv__ConShutdown(void) ZV_HIDDEN __attribute__((weak));
void zv__FileShutdown(void) ZV_HIDDEN __attribute__((weak));
void zv__SignalsInit(void) ZV_HIDDEN;

static void zv_TlsFree(ZV_TLS *t)
{
    if (zv__InputStateFree) zv__InputStateFree(t);
    if (zv__UsingStateFree) zv__UsingStateFree(t);
    if (zv__DirStateFree) zv__DirStateFree(t);
    zv__StrPoolFree(t);
}

static void zv_TlsDestroy(void *p)
{
    ZV_TLS *t = (ZV_TLS *)p;
    if (!t || t == &zv_tls_fallback) return;
    zv_TlsFree(t);
    free(t);
    zv__tls = NULL;
}

static void zv_TlsKeyInit(void)
{
    pthread_key_create(&zv_tls_key, zv_TlsDestroy);
}

ZV_TLS *zv__TlsSlow(void)
{
    pthread_once(&zv_tls_once, zv_TlsKeyInit);
    ZV_TLS *t = (ZV_TLS *)calloc(1, sizeof *t);
    if (!t) t = &zv_tls_fallback;
    else pthread_setspecific(zv_tls_key, t);
    zv__tls = t;
    return t;
}

static void zv_InitOnce(void)
{
    if (zv__ConInit) zv__ConInit();
}

void zv__EnsureInit(void)
{
    pthread_once(&zv_init_once, zv_InitOnce);
}

void zv_Init(int32_t argc, char **argv, int32_t lang)
{
    /* a program's own signals; a library leaves its host's alone */
    if (argv != NULL) zv__SignalsInit();
    /* A library's main procedure passes no command line; the start-up
       object saw the real one. */
    if (argv == NULL && &zv_rt0_argv != NULL && zv_rt0_argv != NULL) {
        argc = zv_rt0_argc;
        argv = zv_rt0_argv;
    }
    if (argv != NULL || zv_rtctx.argv == NULL) {
        zv_rtctx.argc = argv ? argc : 0;
        zv_rtctx.argv = argv;
    }
    if (lang >= ZV_LANG_ZV && lang <= ZV_LANG_QB) zv_rtctx.lang = lang;
    zv_rtctx.initialized = 1;
    zv__EnsureInit();
}

void zv_End(int32_t code)
{
    fflush(NULL);
    /* the exit status keeps the low eight bits: a failure whose code has
       none of them set must not read as success */
    if (code != 0 && (code & 0xFF) == 0) code = 1;
    /* exit runs the atexit handlers and the destructors, the runtime's own
       shutdown last of all */
    exit(code);
}

void zv__Shutdown(void)
{
    if (zv_rtctx.shutdown) return;
    zv_rtctx.shutdown = 1;
    if (zv__FileShutdown) zv__FileShutdown();
    if (zv__ConShutdown) zv__ConShutdown();
    fflush(NULL);
    ZV_TLS *t = zv__tls;
    if (t && t != &zv_tls_fallback) {
        pthread_setspecific(zv_tls_key, NULL);
        zv_TlsFree(t);
        free(t);
        zv__tls = NULL;
    }
}

/* The runtime is the implementation the reserved priorities are for. */
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wprio-ctor-dtor"
#endif

/* Priority 100 runs after every user destructor, so those may still print. */
__attribute__((destructor(100))) static void zv_RtDestructor(void)
{
    zv__Shutdown();
    if (zv_rtctx.lostdata) _exit(1);
}

/* Without the start-up object the C library still hands the command line
   to the initialisers. */
__attribute__((constructor(100))) static void zv_RtConstructor(int argc, char **argv)
{
    if (zv_rtctx.argv == NULL && argv != NULL) {
        zv_rtctx.argc = argc;
        zv_rtctx.argv = argv;
    }
}
