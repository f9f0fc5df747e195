/* Data layouts shared with generated code: the string descriptor, the array
   descriptor, the DATA record and the run-time type information record. */
#ifndef ZV_TYPES_H
#define ZV_TYPES_H

#include <stdint.h>

/* The language's INTEGER and UINTEGER: as wide as a pointer (64 bits on
   x86-64, 32 bits on 32-bit x86). LONGINT and ULONGINT are int64_t and
   uint64_t on every target. */
typedef intptr_t ZVINT;
typedef uintptr_t ZVUINT;
#if UINTPTR_MAX > 0xFFFFFFFFu
#define ZV_INT_BITS 64
#else
#define ZV_INT_BITS 32
#endif

/* Dynamic string: data is NUL-terminated at data[len] when not NULL;
   {NULL, 0, 0} is the empty string. size is the allocated byte count; its
   three top bits belong to the runtime (see zv_str.h) and are clear in
   every descriptor the compiler makes. A record packed below the pointer
   size (every record of the qb dialect) holds its descriptor at any byte
   offset, so the runtime reads descriptors with unaligned access; the
   fields are pointer-sized, so the layout is that of the unpacked form. */
typedef struct __attribute__((packed)) ZVSTRING {
    char *data;
    ZVINT len;
    ZVINT size;
} ZVSTRING;

/* One dimension of an array descriptor. */
typedef struct ZVARRAYDIM {
    ZVINT elements;
    ZVINT lbound;
    ZVINT ubound;
} ZVARRAYDIM;

/* Array descriptor: data addresses the element whose indexes are all 0
   (ptr minus the byte offset of the lower bounds), ptr the allocation. */
typedef struct ZVARRAY {
    void *data;
    void *ptr;
    ZVINT size;
    ZVINT element_len;
    ZVINT dimensions;
    ZVINT flags;
    ZVARRAYDIM dimTB[];
} ZVARRAY;

#define ZV_ARRAY_FIXEDSTORAGE 0x20 /* storage belongs to the program, not the runtime */
#define ZV_ARRAY_FIXEDDIMS 0x10    /* the dimension count cannot change */
#define ZV_ARRAY_DIMSMASK 0x0F     /* dimension entries the descriptor holds */
#define ZV_ARRAY_MAXDIMS 8

/* Run-time type information record of a type with a virtual table. */
typedef struct ZV_RTTI {
    void *stdlibvtable;
    const char *id;
    const struct ZV_RTTI *rttibase;
} ZV_RTTI;

#endif
