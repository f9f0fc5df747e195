/* Threads of the runtime: THREADCREATE and THREADCALL start them the same
   way, THREADWAIT ends both. */
#ifndef ZV_THREAD_H
#define ZV_THREAD_H

#include "zv_rt.h"

/* Runs run(arg) on a new thread with a stack of stacksize bytes (0: the
   default); the handle THREADWAIT takes, or NULL (ERR set) when the thread
   cannot start, run then not having been called. */
void *zv__ThreadStart(void (*run)(void *), void *arg, int64_t stacksize) ZV_HIDDEN;

#endif
