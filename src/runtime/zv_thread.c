/* THREADCREATE, THREADWAIT, mutexes and condition variables on pthreads.
   A new thread gets its own runtime state on first use (freed when it
   ends) and a signal stack of its own, so that a fatal signal in it is
   reported like one in the main thread. */
#include <limits.h>
#include <signal.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include "zv_thread.h"

/* Starts threads through a heap record that doubles as the handle, and wraps pthread mutexes and
   condition variables as plain pointers. zv_ThreadCreate packs the procedure and its parameter
   into a block, and zv__ThreadStart runs zv_ThreadMain, which surrounds the call with the set-up
   and removal of the signal stack. The record outlives the thread until zv_ThreadWait joins and
   frees it, so each started thread needs one wait. Failures to create set the runtime error and
   return NULL. */
#define ZV_THREAD_MAGIC 0x54485244u
#define ZV_THREAD_SIGSTACK (64 * 1024)

typedef struct ZV_THREAD {
    uint32_t magic;
    pthread_t id;
    void (*run)(void *);
    void *arg;
} ZV_THREAD;

static void *zv_ThreadMain(void *p)
{
    ZV_THREAD *t = (ZV_THREAD *)p;
    stack_t ss, old;
    memset(&ss, 0, sizeof ss);
    ss.ss_sp = malloc(ZV_THREAD_SIGSTACK);
    ss.ss_size = ZV_THREAD_SIGSTACK;
    /* If the allocation or sigaltstack fails, the thread still runs, just without a signal stack
       of its own. */
    int alt = ss.ss_sp && sigaltstack(&ss, &old) == 0;
    t->run(t->arg);
    if (alt) {
        /* The stack must be switched off before it is freed, or a later signal could be delivered
           onto released memory. */
        ss.ss_flags = SS_DISABLE;
        sigaltstack(&ss, NULL);
    }
    free(ss.ss_sp);
    return NULL;
}

void *zv__ThreadStart(void (*run)(void *), void *arg, int64_t stacksize)
{
    ZV_THREAD *t = (ZV_THREAD *)calloc(1, sizeof *t);
    if (!t) {
        zv__ErrorSet(ZV_ERR_OUTOFMEM);
        return NULL;
    }
    /* The record is filled before pthread_create, because the new thread may read run and arg at
       once. */
    t->magic = ZV_THREAD_MAGIC;
    t->run = run;
    t->arg = arg;
    pthread_attr_t attr;
    pthread_attr_init(&attr);
    if (stacksize > 0) {
        long page = sysconf(_SC_PAGESIZE);
        if (page <= 0) page = 4096;
        int64_t size = stacksize < PTHREAD_STACK_MIN ? PTHREAD_STACK_MIN : stacksize;
        /* Rounds up to whole pages, as some systems refuse other sizes: with 4096-byte pages,
           20000 becomes 20480. */
        size = (size + page - 1) / page * page;
        pthread_attr_setstacksize(&attr, (size_t)size);
    }
    int rc = pthread_create(&t->id, &attr, zv_ThreadMain, t);
    pthread_attr_destroy(&attr);
    if (rc != 0) {
        free(t);
        zv__ErrorSet(zv__ErrorFromErrno(rc));
        return NULL;
    }
    return t;
}

typedef struct ZV_THREADPROC {
    void (*proc)(void *);
    void *param;
} ZV_THREADPROC;

static void zv_RunProc(void *p)
{
    /* Copied out so that the block is freed before proc runs, and is not leaked however proc ends. */
    ZV_THREADPROC tp = *(ZV_THREADPROC *)p;
    free(p);
    tp.proc(tp.param);
}

void *zv_ThreadCreate(void (*proc)(void *), void *param, ZVINT stacksize)
{
    if (!proc) {
        zv__ErrorSet(ZV_ERR_ILLEGALCALL);
        return NULL;
    }
    ZV_THREADPROC *tp = (ZV_THREADPROC *)malloc(sizeof *tp);
    if (!tp) {
        zv__ErrorSet(ZV_ERR_OUTOFMEM);
        return NULL;
    }
    tp->proc = proc;
    tp->param = param;
    void *h = zv__ThreadStart(zv_RunProc, tp, stacksize);
    /* zv_RunProc frees tp once the thread runs; if none started, it still belongs to this
       function. */
    if (!h) free(tp);
    return h;
}

void zv_ThreadWait(void *handle)
{
    ZV_THREAD *t = (ZV_THREAD *)handle;
    /* a handle that is no thread's (or was waited for) is refused, not joined */
    if (!t || t->magic != ZV_THREAD_MAGIC) {
        zv__ErrorSet(ZV_ERR_ILLEGALCALL);
        return;
    }
    t->magic = 0;
    /* Joining comes before the free because the thread reads its procedure and argument from t. */
    pthread_join(t->id, NULL);
    free(t);
}

/* ---- mutexes and condition variables ---- */

void *zv_MutexCreate(void)
{
    pthread_mutex_t *m = (pthread_mutex_t *)malloc(sizeof *m);
    /* Default attributes give a mutex that is not recursive: a thread must not lock it again while
       it holds it. Any failure to initialise is reported as out of memory. */
    if (!m || pthread_mutex_init(m, NULL) != 0) {
        free(m);
        zv__ErrorSet(ZV_ERR_OUTOFMEM);
        return NULL;
    }
    return m;
}

/* No thread may hold the mutex or be waiting for it at this point. NULL is ignored, as in the
   other calls on these handles. */
void zv_MutexDestroy(void *m)
{
    if (!m) return;
    pthread_mutex_destroy((pthread_mutex_t *)m);
    free(m);
}

void zv_MutexLock(void *m)
{
    if (m) pthread_mutex_lock((pthread_mutex_t *)m);
}

void zv_MutexUnlock(void *m)
{
    if (m) pthread_mutex_unlock((pthread_mutex_t *)m);
}

void *zv_CondCreate(void)
{
    pthread_cond_t *c = (pthread_cond_t *)malloc(sizeof *c);
    if (!c || pthread_cond_init(c, NULL) != 0) {
        free(c);
        zv__ErrorSet(ZV_ERR_OUTOFMEM);
        return NULL;
    }
    return c;
}

void zv_CondDestroy(void *c)
{
    if (!c) return;
    pthread_cond_destroy((pthread_cond_t *)c);
    free(c);
}

void zv_CondSignal(void *c)
{
    if (c) pthread_cond_signal((pthread_cond_t *)c);
}

void zv_CondBroadcast(void *c)
{
    if (c) pthread_cond_broadcast((pthread_cond_t *)c);
}

/* The caller must hold m, which is released while waiting and held again on return. Wakeups can
   come without a signal, so the caller should test its condition in a loop. If either handle is
   NULL, this returns at once without waiting. */
void zv_CondWait(void *c, void *m)
{
    if (c && m) pthread_cond_wait((pthread_cond_t *)c, (pthread_mutex_t *)m);
}
