/* GOSUB through setjmp: each GOSUB pushes a jump buffer on the procedure's
   own stack (a list headed by the procedure's context variable), generated
   code calls setjmp on it, and RETURN jumps back through it. */
#include <setjmp.h>
#include <stdlib.h>
#include <string.h>

#include "zv_rt.h"

typedef struct ZV_GOSUBNODE {
    jmp_buf buf;
    struct ZV_GOSUBNODE *next;
} ZV_GOSUBNODE;

void *zv_GosubPush(void **ctx)
{
    ZV_GOSUBNODE *n = (ZV_GOSUBNODE *)malloc(sizeof *n);
    if (!n) zv__ErrorAbort(ZV_ERR_OUTOFMEM, 0, NULL);
    n->next = (ZV_GOSUBNODE *)*ctx;
    *ctx = n;
    return n->buf;
}

int32_t zv_GosubPop(void **ctx)
{
    ZV_GOSUBNODE *n = ctx ? (ZV_GOSUBNODE *)*ctx : NULL;
    if (!n) return zv__ErrorSet(ZV_ERR_RETURNWITHOUTGOSUB);
    *ctx = n->next;
    free(n);
    return 0;
}

int32_t zv_GosubReturn(void **ctx)
{
    ZV_GOSUBNODE *n = ctx ? (ZV_GOSUBNODE *)*ctx : NULL;
    if (!n) return zv__ErrorSet(ZV_ERR_RETURNWITHOUTGOSUB);
    jmp_buf target;
    memcpy(target, n->buf, sizeof target);
    *ctx = n->next;
    free(n);
    longjmp(target, 1);
}

void zv_GosubExit(void **ctx)
{
    if (!ctx) return;
    ZV_GOSUBNODE *n = (ZV_GOSUBNODE *)*ctx;
    while (n) {
        ZV_GOSUBNODE *next = n->next;
        free(n);
        n = next;
    }
    *ctx = NULL;
}
