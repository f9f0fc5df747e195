/* Devices behind file numbers: 0 the console, -1 the printer, 1 to
   ZV_MAXFILES the files a program opened. PRINT, WRITE, INPUT and LINE
   INPUT reach every device through this table; OPEN fills it. */
#ifndef ZV_DEV_H
#define ZV_DEV_H

#include <stdint.h>

#include "zv_rt.h"

#define ZV_MAXFILES 255
#define ZV_FNUM_CONSOLE 0
#define ZV_FNUM_PRINTER (-1)

typedef struct ZV_FILE ZV_FILE;

/* Operations of one device kind; a missing operation means the device
   cannot do it (error 1). */
typedef struct ZV_DEVOPS {
    /* Writes len bytes: 0 or an error number. */
    int32_t (*Write)(ZV_FILE *f, const char *buf, int64_t len);
    /* The next byte, or -1 at the end. */
    int (*ReadByte)(ZV_FILE *f);
    /* Puts back the byte ReadByte just returned. */
    void (*UnreadByte)(ZV_FILE *f, int c);
    int32_t (*Flush)(ZV_FILE *f);
    int32_t (*Close)(ZV_FILE *f);
    /* Writes len wide characters: 0 or an error number (without it a
       device gets 8-bit text, "?" above 255). */
    int32_t (*WriteWide)(ZV_FILE *f, const uint32_t *buf, int64_t len);
    /* The next character as a code point, -1 at the end (without it: ReadByte). */
    int32_t (*ReadChar)(ZV_FILE *f);
} ZV_DEVOPS;

struct ZV_FILE {
    const ZV_DEVOPS *ops;
    void *handle;     /* device data */
    int64_t col;      /* 0-based column after the last byte written (not the console) */
    int32_t width;    /* line width of zones and TAB; 0 none */
    int32_t fnum;
    int32_t mode;     /* OPEN mode */
    int32_t console;  /* writes to the console: its cursor gives the column */
};

/* The device of a file number, or NULL (ERR set) when none is open there. */
ZV_FILE *zv__FileGet(int32_t fnum) ZV_HIDDEN;
/* The printer for a setting or a query (WIDTH, LPOS): NULL (ERR 3) when it
   cannot be opened, which then counts as no lost output. */
ZV_FILE *zv__PrinterForSetting(void) ZV_HIDDEN;
/* Puts f at fnum (1 to ZV_MAXFILES); NULL frees the number. 0 or an error number. */
int32_t zv__FileSetSlot(int32_t fnum, ZV_FILE *f) ZV_HIDDEN;
/* Writes bytes to a device, keeping its column. 0 or an error number (also stored as ERR). */
int32_t zv__DevWrite(ZV_FILE *f, const char *p, int64_t n) ZV_HIDDEN;
/* The 0-based column of the device's output. */
int64_t zv__DevColumn(ZV_FILE *f) ZV_HIDDEN;
/* The line width of zones and TAB on the device, 0 when lines have no limit. */
int32_t zv__DevWidth(ZV_FILE *f) ZV_HIDDEN;
/* Writes wide characters to a device, keeping its column. 0 or an error number (also ERR). */
int32_t zv__DevWriteWide(ZV_FILE *f, const uint32_t *p, int64_t n) ZV_HIDDEN;
/* Takes the device out of the table at fnum (1 to ZV_MAXFILES), or NULL. */
ZV_FILE *zv__FileTake(int32_t fnum) ZV_HIDDEN;

/* The console device (zv_con.c). */
extern ZV_FILE zv__con_file ZV_HIDDEN;

#endif
