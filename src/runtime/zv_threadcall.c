/* THREADCALL: zv_ThreadCall(proc, abi, stacksize, argc, ...) calls proc on
   a new thread with arguments described by type codes. Per argument the
   variable part holds a code (2 BYTE, 3 UBYTE, 4 SHORT, 5 USHORT, 6 LONG,
   7 ULONG, 8 LONGINT, 9 ULONGINT, 10 SINGLE, 11 DOUBLE, 12 a record by
   value: its field count and the code of each field, 13 a pointer), then
   the address of the argument's value. The addresses are the caller's
   statement temporaries, so every value is copied here, before this
   returns; the thread reads only its own copies. The call is made with
   libffi. Kept in a file of its own: only programs that use THREADCALL
   link libffi. */
#include <ffi.h>
#include <stdarg.h>
#include <stdlib.h>
#include <string.h>

#include "zv_thread.h"

enum { ZV_TC_RECORD = 12, ZV_TC_POINTER = 13 };
/* Guards against a description no compiler makes. */
#define ZV_TC_MAXFIELDS 4096
#define ZV_TC_MAXDEPTH 32
#define ZV_TC_MAXARGS 1024

/* A prepared call; every piece of it is one of its blocks. */
typedef struct ZV_TCALL {
    ffi_cif cif;
    void (*proc)(void);
    ffi_type **atypes;
    void **avalues;
    void **blocks;
    int32_t nblocks, capblocks;
} ZV_TCALL;

static void zv_TcFree(ZV_TCALL *c)
{
    for (int32_t i = 0; i < c->nblocks; i++) free(c->blocks[i]);
    free(c->blocks);
    free(c);
}

static void *zv_TcAlloc(ZV_TCALL *c, size_t n)
{
    if (c->nblocks == c->capblocks) {
        int32_t cap = c->capblocks ? c->capblocks * 2 : 16;
        void **b = (void **)realloc(c->blocks, (size_t)cap * sizeof *b);
        if (!b) return NULL;
        c->blocks = b;
        c->capblocks = cap;
    }
    void *p = calloc(1, n ? n : 1);
    if (p) c->blocks[c->nblocks++] = p;
    return p;
}

/* The libffi type of a code (reading a record's layout); NULL when the
   description is not one the compiler makes. */
static ffi_type *zv_TcType(ZV_TCALL *c, int64_t code, va_list *ap, int depth)
{
    switch (code) {
    case 2: return &ffi_type_sint8;
    case 3: return &ffi_type_uint8;
    case 4: return &ffi_type_sint16;
    case 5: return &ffi_type_uint16;
    case 6: return &ffi_type_sint32;
    case 7: return &ffi_type_uint32;
    case 8: return &ffi_type_sint64;
    case 9: return &ffi_type_uint64;
    case 10: return &ffi_type_float;
    case 11: return &ffi_type_double;
    case ZV_TC_POINTER: return &ffi_type_pointer;
    case ZV_TC_RECORD: {
        int64_t n = va_arg(*ap, ZVINT);
        if (n < 1 || n > ZV_TC_MAXFIELDS || depth >= ZV_TC_MAXDEPTH) return NULL;
        ffi_type *t = (ffi_type *)zv_TcAlloc(c, sizeof *t);
        ffi_type **fields = (ffi_type **)zv_TcAlloc(c, (size_t)(n + 1) * sizeof *fields);
        if (!t || !fields) return NULL;
        for (int64_t i = 0; i < n; i++)
            if (!(fields[i] = zv_TcType(c, va_arg(*ap, ZVINT), ap, depth + 1))) return NULL;
        fields[n] = NULL;
        t->size = 0;
        t->alignment = 0;
        t->type = FFI_TYPE_STRUCT;
        t->elements = fields;
        return t;
    }
    default: return NULL;
    }
}

static void zv_TcRun(void *p)
{
    ZV_TCALL *c = (ZV_TCALL *)p;
    union {
        ffi_arg a;
        double d;
        char pad[32];
    } result;
    ffi_call(&c->cif, c->proc, &result, c->avalues);
    zv_TcFree(c);
}

void *zv_ThreadCall(void *proc, int32_t abi, int64_t stacksize, int32_t argc, ...)
{
    /* 1 is the C convention, the only one of this system */
    if (!proc || abi != 1 || argc < 0 || argc > ZV_TC_MAXARGS) {
        zv__ErrorSet(ZV_ERR_ILLEGALCALL);
        return NULL;
    }
    ZV_TCALL *c = (ZV_TCALL *)calloc(1, sizeof *c);
    if (!c) {
        zv__ErrorSet(ZV_ERR_OUTOFMEM);
        return NULL;
    }
    c->proc = (void (*)(void))proc;
    c->atypes = (ffi_type **)zv_TcAlloc(c, (size_t)argc * sizeof *c->atypes);
    c->avalues = (void **)zv_TcAlloc(c, (size_t)argc * sizeof *c->avalues);
    void **addrs = (void **)zv_TcAlloc(c, (size_t)argc * sizeof *addrs);
    int ok = c->atypes && c->avalues && addrs;
    va_list ap;
    va_start(ap, argc);
    for (int32_t i = 0; i < argc && ok; i++) {
        ok = (c->atypes[i] = zv_TcType(c, va_arg(ap, ZVINT), &ap, 0)) != NULL;
        if (ok) ok = (addrs[i] = va_arg(ap, void *)) != NULL;
    }
    va_end(ap);
    /* the layout of records is known once the call is prepared */
    ok = ok && ffi_prep_cif(&c->cif, FFI_DEFAULT_ABI, (unsigned)argc, &ffi_type_void, c->atypes) == FFI_OK;
    for (int32_t i = 0; i < argc && ok; i++) {
        size_t size = c->atypes[i]->size;
        ok = (c->avalues[i] = zv_TcAlloc(c, size < sizeof(ffi_arg) ? sizeof(ffi_arg) : size)) != NULL;
        if (ok) memcpy(c->avalues[i], addrs[i], size);
    }
    if (!ok) {
        zv_TcFree(c);
        zv__ErrorSet(ZV_ERR_ILLEGALCALL);
        return NULL;
    }
    void *h = zv__ThreadStart(zv_TcRun, c, stacksize);
    if (!h) zv_TcFree(c);
    return h;
}
