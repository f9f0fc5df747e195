/* Files: round trips per OPEN mode and per kind of data, positions (SEEK,
   LOC, LOF, EOF), RANDOM records, the error numbers of failing OPENs and
   of reads and writes a file was not opened for, data that cannot reach
   the disk, LOCK, KILL, FREEFILE, and what the end of the program does to
   files still open. */
#include <errno.h>
#include <stdio.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "zv_fileio.h"
#include "zv_str.h"
#include "zvt.h"

/* Drives the runtime's file functions on real files in a temporary directory and compares results,
   ERR, positions and the bytes on disk. main creates the directory before any test, because pathOf
   builds names from it, and removes it at the end. Input files are made and results read back
   through plain stdio (spit, slurp, fileIs), so the runtime is not checked against itself alone.
   Cases that end or limit a process run in a child, and the parent then looks at what was left on
   disk. File numbers are shared by the whole process, so each group closes its files before the
   next one reuses the numbers. */
static char dir[] = "/tmp/zvt_filesXXXXXX";

/* The length comes from strlen, so a name with a NUL byte inside cannot be made here;
   testOpenErrors builds that one itself. The tests hand the temporary straight to a runtime call
   and do not delete it. */
static ZVSTRING *lit(const char *s) { return zv_StrAllocTempDescZEx((char *)s, (int64_t)strlen(s)); }

/* The full name of a file of the test directory (one of four buffers). */
static const char *pathOf(const char *name)
{
    /* The buffers are used in the order 1, 2, 3, 0, so a result is overwritten by the fourth call
       after it. A caller that needs a name for longer has to copy it. */
    static char buf[4][256];
    static int k;
    k = (k + 1) % 4;
    snprintf(buf[k], sizeof buf[k], "%s/%s", dir, name);
    return buf[k];
}

static int32_t openFile(const char *name, uint32_t mode, uint32_t access, uint32_t lock, int32_t fnum, int32_t reclen)
{
    return zv_FileOpen(lit(pathOf(name)), mode, access, lock, fnum, reclen);
}

/* The bytes of a file (malloc'd); *n their count, -1 when it cannot be read. */
static char *slurp(const char *name, long *n)
{
    FILE *fp = fopen(pathOf(name), "rb");
    *n = -1;
    if (!fp) return NULL;
    /* At most 65536 bytes are read. The longest file read this way is signal.txt with 4893 bytes. */
    char *b = malloc(1 << 16);
    *n = (long)fread(b, 1, 1 << 16, fp);
    fclose(fp);
    return b;
}

static void spit(const char *name, const void *p, size_t n)
{
    FILE *fp = fopen(pathOf(name), "wb");
    fwrite(p, 1, n, fp);
    fclose(fp);
}

/* For a file that cannot be read, slurp gives NULL and -1. The length comparison then fails first,
   so memcmp never sees the NULL, and free accepts it. */
static int fileIs(const char *name, const void *want, long n)
{
    long got;
    char *b = slurp(name, &got);
    int ok = got == n && memcmp(b, want, (size_t)n) == 0;
    free(b);
    return ok;
}

/* ---- text files: PRINT #, WRITE #, INPUT #, LINE INPUT # ---- */

static void testTextRoundTrip(void)
{
    ZVT_CHECK(openFile("t.txt", ZV_MODE_OUTPUT, 0, 0, 1, 0) == 0, "OPEN FOR OUTPUT");
    /* The last argument says what follows the item: 1 ends the line, 2 moves to the next print
       zone, or puts a comma in the case of WRITE #. */
    zv_PrintString(1, lit("first line"), 1);
    zv_PrintInt(1, -12, 2);
    zv_PrintInt(1, 3, 1);
    zv_PrintDouble(1, 2.5, 1);
    zv_WriteString(1, lit("a, \"b\""), 2);
    zv_WriteInt(1, 7, 2);
    zv_WriteDouble(1, -0.5, 1);
    ZVT_CHECK(zv_FileClose(1) == 0, "CLOSE after writing");
    /* The -12 takes three columns and is padded with 11 blanks to column 14, where the next zone
       starts; the 3 then brings a blank in place of a sign, which makes 12 blanks. WRITE # does
       not double the quotes inside a string, which decides how INPUT # reads the item back below. */
    const char *text = "first line\n-12            3\n 2.5\n\"a, \"b\"\",7,-0.5\n";
    ZVT_CHECK(fileIs("t.txt", text, (long)strlen(text)), "text file bytes");

    ZVT_CHECK(openFile("t.txt", ZV_MODE_APPEND, 0, 0, 2, 0) == 0, "OPEN FOR APPEND");
    zv_PrintString(2, lit("added"), 1);
    ZVT_CHECK(zv_FileClose(2) == 0, "CLOSE after APPEND");

    ZVT_CHECK(openFile("t.txt", ZV_MODE_INPUT, 0, 0, 1, 0) == 0, "OPEN FOR INPUT");
    ZVSTRING s = {NULL, 0, 0};
    int32_t n = 0;
    double d = 0;
    /* A length of -1 says that the target is a string descriptor; a fixed buffer is passed with
       its size in bytes instead, as further down. */
    ZVT_CHECK(zv_FileLineInput(1, &s, -1, 0) == 0, "LINE INPUT #");
    ZVT_CHECK_STR(&s, "first line", "LINE INPUT # of the first line");
    /* Selects the file for the zv_Input calls that follow, as these take no file number. */
    zv_FileInput(1);
    zv_InputInt(&n);
    zv_InputDouble(&d);
    ZVT_CHECK(n == -12 && d == 3, "INPUT # of numbers: %d %g (a blank ends a number)", n, d);
    zv_InputDouble(&d);
    ZVT_CHECK(d == 2.5, "INPUT # of the number on the next line: %g", d);
    zv_FileInput(1);
    zv_InputString(&s, -1, 0);
    ZVT_CHECK_STR(&s, "a, ", "INPUT # of a quoted item stops at its closing quote");
    ZVT_CHECK(zv_FileEof(1) == 0, "not at the end yet");
    /* Eight bytes hold seven characters and the closing NUL. The rest of the line is b"",7,-0.5
       with ten characters, so the last three do not fit. They are skipped and not left for the
       next read, which gets "added". */
    char fixed[8];
    ZVT_CHECK(zv_FileLineInput(1, fixed, sizeof fixed, -1) == 0, "LINE INPUT # into a fixed string");
    ZVT_CHECK(strcmp(fixed, "b\"\",7,-") == 0, "the rest of the line, cut to the room: \"%s\"", fixed);
    ZVT_CHECK(zv_FileLineInput(1, &s, -1, 0) == 0, "LINE INPUT # of the appended line");
    ZVT_CHECK_STR(&s, "added", "APPEND wrote after the old end");
    ZVT_CHECK(zv_FileEof(1) == -1, "EOF is -1 at the end");
    ZVT_CHECK(zv_FileLineInput(1, &s, -1, 0) == ZV_ERR_ENDOFFILE, "LINE INPUT # past the end is error 17");
    /* The variable still held "added" from the read before, so a failing read has to empty it. */
    ZVT_CHECK(s.len == 0, "and stores the empty string");
    ZVT_CHECK(zv_FileClose(1) == 0, "CLOSE");
    zv_StrDelete(&s);

    /* line ends of other systems and a last line without one */
    spit("crlf.txt", "one\r\ntwo\r\nthree", 15);
    ZVT_CHECK(openFile("crlf.txt", ZV_MODE_INPUT, 0, 0, 3, 0) == 0, "OPEN crlf.txt");
    const char *want[] = {"one", "two", "three"};
    for (int i = 0; i < 3; i++) {
        ZVSTRING l = {NULL, 0, 0};
        zv_FileLineInput(3, &l, -1, 0);
        ZVT_CHECK_STR(&l, want[i], "line %d without its CR LF", i + 1);
        zv_StrDelete(&l);
    }
    ZVT_CHECK(zv_FileEof(3) == -1, "EOF after a last line without a line end");
    zv_FileClose(3);

    /* INPUT$ from a file */
    ZVT_CHECK(openFile("t.txt", ZV_MODE_INPUT, 0, 0, 4, 0) == 0, "OPEN for INPUT$");
    ZVSTRING *r = zv_FileStrInput(5, 4);
    ZVT_CHECK_STR(r, "first", "INPUT$(5, #4)");
    zv_StrDelete(r);
    /* LOC counts the bytes already read, while SEEK gives the next position counted from 1, so for
       byte files SEEK is LOC plus 1. */
    ZVT_CHECK(zv_FileLocation(4) == 5 && zv_FileTell(4) == 6, "LOC 5 and SEEK 6 after 5 bytes");
    zv_FileClose(4);
}

/* ---- binary files: PUT and GET of every kind of data ---- */

typedef struct REC {
    /* Records are written with sizeof, so padding goes to the file too. On common 64-bit platforms
       that is 4 + 4 padding + 8 + 12 + 4 padding = 32 bytes. */
    int32_t id;
    double value;
    char name[12];
} REC;

/* Builds a descriptor with one dimension, with its dimension entry in the same allocation. The
   elements stay the caller's: free on the result releases the descriptor only. For 5 elements of 4
   bytes the size is 20 and the bounds are 0 and 4. */
static ZVARRAY *makeArray(void *data, int64_t count, int64_t elen)
{
    ZVARRAY *a = calloc(1, sizeof(ZVARRAY) + sizeof(ZVARRAYDIM));
    a->data = a->ptr = data;
    a->size = count * elen;
    a->element_len = elen;
    a->dimensions = 1;
    a->flags = 0x20 | 0x10 | 1;
    a->dimTB[0].elements = count;
    a->dimTB[0].lbound = 0;
    a->dimTB[0].ubound = count - 1;
    return a;
}

static void testBinaryKinds(void)
{
    ZVT_CHECK(openFile("b.bin", ZV_MODE_BINARY, 0, 0, 5, 0) == 0, "OPEN FOR BINARY");
    int8_t b = -3;
    int16_t sh = -1234;
    int32_t l = 0x12345678;
    int64_t q = -0x123456789ALL;
    float f = 1.25f;
    double d = -2.75;
    /* Position 0 means the current position, so these items land one after another with nothing
       between them. The reads further down depend on the same order and sizes. */
    ZVT_CHECK(zv_FilePutLarge(5, 0, &b, 1) == 0, "PUT BYTE");
    ZVT_CHECK(zv_FilePutLarge(5, 0, &sh, 2) == 0, "PUT SHORT");
    ZVT_CHECK(zv_FilePutLarge(5, 0, &l, 4) == 0, "PUT LONG");
    ZVT_CHECK(zv_FilePut(5, 0, &q, 8) == 0, "PUT LONGINT");
    ZVT_CHECK(zv_FilePutLarge(5, 0, &f, 4) == 0, "PUT SINGLE");
    ZVT_CHECK(zv_FilePutLarge(5, 0, &d, 8) == 0, "PUT DOUBLE");
    ZVSTRING vs = zvt_Var("variable");
    ZVT_CHECK(zv_FilePutStrLarge(5, 0, &vs, -1) == 0, "PUT of a STRING");
    char fix[11] = "fixed";
    ZVT_CHECK(zv_FilePutStrLarge(5, 0, fix, sizeof fix) == 0, "PUT of a STRING * 10");
    REC rec = {42, 3.5, "record"};
    ZVT_CHECK(zv_FilePutLarge(5, 0, &rec, sizeof rec) == 0, "PUT of a record");
    int32_t arr[5] = {1, 2, 3, 4, 5};
    ZVARRAY *a = makeArray(arr, 5, 4);
    ZVT_CHECK(zv_FilePutArrayLarge(5, 0, a) == 0, "PUT of an array");
    uint32_t w[6] = {'w', 0x20AC, 0x1F600, 'x', 0, 0};
    ZVT_CHECK(zv_FilePutLarge(5, 0, w, 4 * sizeof *w) == 0, "PUT of wide characters");
    /* The 8 is the text "variable", written without a length in front, and the 10 is the fixed
       string without its NUL. With a 32-byte record the sum is 113. */
    int64_t size = 1 + 2 + 4 + 8 + 4 + 8 + 8 + 10 + (int64_t)sizeof rec + 20 + 16;
    ZVT_CHECK(zv_FileSize(5) == size, "LOF %lld, want %lld", (long long)zv_FileSize(5), (long long)size);
    ZVT_CHECK(zv_FileTell(5) == size + 1, "SEEK() after the writes is the next byte");
    ZVT_CHECK(zv_FileEof(5) == -1, "EOF at the end of the writes");

    ZVT_CHECK(zv_FileSeekLarge(5, 1) == 0, "SEEK #5, 1");
    int8_t b2;
    int16_t sh2;
    int32_t l2;
    int64_t q2;
    float f2;
    double d2;
    zv_FileGetLarge(5, 0, &b2, 1);
    zv_FileGetLarge(5, 0, &sh2, 2);
    zv_FileGetLarge(5, 0, &l2, 4);
    zv_FileGet(5, 0, &q2, 8);
    zv_FileGetLarge(5, 0, &f2, 4);
    zv_FileGetLarge(5, 0, &d2, 8);
    ZVT_CHECK(b2 == b && sh2 == sh && l2 == l && q2 == q && f2 == f && d2 == d, "values read back");
    /* The old content does not matter, but its length does: eight characters make GET read eight
       bytes. */
    ZVSTRING vs2 = zvt_Var("12345678");
    ZVT_CHECK(zv_FileGetStrLarge(5, 0, &vs2, -1) == 0, "GET of a STRING");
    ZVT_CHECK_STR(&vs2, "variable", "GET reads as many bytes as the string holds");
    char fix2[11];
    /* Filling with 'z' shows that GET sets the closing NUL itself: the file holds only ten bytes
       for this string, and fix2[10] is the eleventh. */
    memset(fix2, 'z', sizeof fix2);
    zv_FileGetStrLarge(5, 0, fix2, sizeof fix2);
    ZVT_CHECK(strcmp(fix2, "fixed") == 0 && fix2[10] == 0, "GET of a STRING * 10");
    REC rec2;
    memset(&rec2, 0, sizeof rec2);
    zv_FileGetLarge(5, 0, &rec2, sizeof rec2);
    ZVT_CHECK(rec2.id == 42 && rec2.value == 3.5 && strcmp(rec2.name, "record") == 0, "record read back");
    int32_t arr2[5] = {0};
    ZVARRAY *a2 = makeArray(arr2, 5, 4);
    uint64_t got = 0;
    ZVT_CHECK(zv_FileGetArrayLargeIOB(5, 0, a2, &got) == 0 && got == 20, "GET of an array: %llu bytes",
              (unsigned long long)got);
    ZVT_CHECK(memcmp(arr, arr2, sizeof arr) == 0, "array read back");
    uint32_t w2[5];
    /* Room for five characters means four are read, 4 * 4 = 16 bytes, and the fifth is set to
       zero. The comparison after it covers that zero too, as w[4] is 0. */
    ZVT_CHECK(zv_FileGetWstrLargeIOB(5, 0, w2, 5, &got) == 0 && got == 16, "GET of a WSTRING * 5");
    ZVT_CHECK(memcmp(w, w2, 5 * sizeof *w) == 0, "wide characters read back");

    /* positions */
    int32_t l3 = 0;
    /* The byte takes position 1 and the short positions 2 and 3, so the long starts at 4. Its last
       byte is at 4 + 4 - 1 = 7, which is what LOC gives next. */
    ZVT_CHECK(zv_FileGet(5, 4, &l3, 4) == 0 && l3 == l, "GET at byte position 4");
    ZVT_CHECK(zv_FileLocation(5) == 7, "LOC is the last byte read: %lld", (long long)zv_FileLocation(5));
    int16_t patch = 7;
    ZVT_CHECK(zv_FilePutLarge(5, 2, &patch, 2) == 0, "PUT in the middle overwrites");
    zv_FileGetLarge(5, 2, &sh2, 2);
    ZVT_CHECK(sh2 == 7 && zv_FileSize(5) == size, "the overwrite changed no length");
    /* past the end: what is there, the rest zero */
    int64_t big = -1;
    /* Positions size - 3 to size are the last four bytes, so half of the eight are there. big
       starts as all ones; on a little-endian machine the missing bytes are its upper half, which
       the next check expects to be zero. */
    ZVT_CHECK(zv_FileGetLargeIOB(5, size - 3, &big, 8, &got) == 0 && got == 4, "GET over the end: %llu bytes",
              (unsigned long long)got);
    ZVT_CHECK((big >> 32) == 0, "the bytes past the end are zero");
    ZVT_CHECK(zv_FileGetLarge(5, -1, &big, 8) == ZV_ERR_ILLEGALCALL, "a negative position is error 1");
    ZVT_CHECK(zv_FileSeekLarge(5, 0) == ZV_ERR_ILLEGALCALL, "SEEK to 0 is error 1");
    /* a 64-bit position: a sparse byte past 4 GiB */
    int64_t far = ((int64_t)5 << 30) + 1;
    /* A file system or a limit may refuse a file this long; the checks are then skipped and not
       counted as failures. */
    if (zv_FilePutLarge(5, far, &b, 1) == 0) {
        ZVT_CHECK(zv_FileSize(5) == far, "LOF past 4 GiB: %lld", (long long)zv_FileSize(5));
        int8_t b3 = 0;
        ZVT_CHECK(zv_FileGetLarge(5, far, &b3, 1) == 0 && b3 == b, "GET past 4 GiB");
        ZVT_CHECK(zv_FileTell(5) == far + 1, "SEEK() past 4 GiB");
    }
    ZVT_CHECK(zv_FileClose(5) == 0, "CLOSE #5");
    zv_StrDelete(&vs);
    zv_StrDelete(&vs2);
    free(a);
    free(a2);
}

static void testRandomRecords(void)
{
    ZVT_CHECK(openFile("r.dat", ZV_MODE_RANDOM, 0, 0, 6, (int32_t)sizeof(REC)) == 0, "OPEN FOR RANDOM LEN");
    for (int i = 1; i <= 3; i++) {
        /* Records 1 and 3 go to the current position and record 2 is named outright, so the loop
           also shows that both ways move on to the next record. */
        REC r = {i, i * 1.5, "r"};
        ZVT_CHECK(zv_FilePut(6, i == 2 ? 2 : 0, &r, sizeof r) == 0, "PUT record %d", i);
    }
    ZVT_CHECK(zv_FileSize(6) == 3 * (int64_t)sizeof(REC), "three records");
    int32_t small = 99;
    /* Four bytes at record 5 still extend the file to five whole records, 160 bytes when a record
       has 32. Record 4 becomes a gap, which is read back as zeros below. */
    ZVT_CHECK(zv_FilePut(6, 5, &small, 4) == 0, "PUT of a short value fills its record");
    ZVT_CHECK(zv_FileSize(6) == 5 * (int64_t)sizeof(REC), "record 5 ends the file: %lld",
              (long long)zv_FileSize(6));
    ZVT_CHECK(zv_FileLocation(6) == 5 && zv_FileTell(6) == 6, "LOC 5 and SEEK 6 after record 5");
    REC r;
    ZVT_CHECK(zv_FileGet(6, 2, &r, sizeof r) == 0 && r.id == 2 && r.value == 3.0, "GET record 2");
    ZVT_CHECK(zv_FileTell(6) == 3, "the next record is 3");
    int32_t id = 0;
    /* id is the first field of REC, so four bytes from the start of record 3 give its number. */
    ZVT_CHECK(zv_FileGet(6, 0, &id, 4) == 0 && id == 3, "GET of a short value reads record 3's start");
    ZVT_CHECK(zv_FileTell(6) == 4, "and moves on by a whole record");
    ZVT_CHECK(zv_FileGet(6, 4, &r, sizeof r) == 0 && r.id == 0, "record 4 was never written: zeros");
    zv_FileSeek(6, 5);
    zv_FileGet(6, 0, &id, 4);
    ZVT_CHECK(id == 99, "SEEK to a record");
    zv_FileClose(6);

    /* without LEN a record is 128 bytes */
    ZVT_CHECK(openFile("r128.dat", ZV_MODE_RANDOM, 0, 0, 6, 0) == 0, "OPEN FOR RANDOM");
    zv_FilePut(6, 2, &small, 4);
    ZVT_CHECK(zv_FileSize(6) == 256, "record 2 of 128 bytes ends at 256: %lld", (long long)zv_FileSize(6));
    ZVSTRING s = zvt_Var("text");
    zv_FilePutStr(6, 1, &s, -1);
    zv_StrDelete(&s);
    /* Four characters are needed here, because GET reads as many as the variable holds, not the
       whole 128-byte record. */
    ZVSTRING back = zvt_Var("....");
    zv_FileGetStr(6, 1, &back, -1);
    ZVT_CHECK_STR(&back, "text", "string record read back");
    zv_StrDelete(&back);
    zv_FileClose(6);
}

/* ---- errors ---- */

static void testOpenErrors(void)
{
    /* Each row must fail with the number in want. The illegal calls are file numbers 0, 256 and
       -1, undefined values for mode, access and lock, a negative record length, and an access that
       contradicts the mode. */
    static const struct {
        const char *name;
        uint32_t mode, access, lock;
        int32_t fnum, reclen;
        int32_t want;
    } cases[] = {
        {"missing.txt", ZV_MODE_INPUT, 0, 0, 1, 0, ZV_ERR_FILENOTFOUND},
        {"nodir/x.txt", ZV_MODE_OUTPUT, 0, 0, 1, 0, ZV_ERR_FILENOTFOUND},
        {"sub", ZV_MODE_INPUT, 0, 0, 1, 0, ZV_ERR_FILENOTFOUND},
        {"sub", ZV_MODE_OUTPUT, 0, 0, 1, 0, ZV_ERR_FILENOTFOUND},
        {"missing.txt", ZV_MODE_BINARY, ZV_ACCESS_READ, 0, 1, 0, ZV_ERR_FILENOTFOUND},
        {"x.txt", ZV_MODE_OUTPUT, 0, 0, 0, 0, ZV_ERR_ILLEGALCALL},
        {"x.txt", ZV_MODE_OUTPUT, 0, 0, 256, 0, ZV_ERR_ILLEGALCALL},
        {"x.txt", ZV_MODE_OUTPUT, 0, 0, -1, 0, ZV_ERR_ILLEGALCALL},
        {"x.txt", 5, 0, 0, 1, 0, ZV_ERR_ILLEGALCALL},
        {"x.txt", ZV_MODE_OUTPUT, 4, 0, 1, 0, ZV_ERR_ILLEGALCALL},
        {"x.txt", ZV_MODE_OUTPUT, 0, 4, 1, 0, ZV_ERR_ILLEGALCALL},
        {"x.txt", ZV_MODE_RANDOM, 0, 0, 1, -5, ZV_ERR_ILLEGALCALL},
        {"x.txt", ZV_MODE_INPUT, ZV_ACCESS_WRITE, 0, 1, 0, ZV_ERR_ILLEGALCALL},
        {"x.txt", ZV_MODE_OUTPUT, ZV_ACCESS_READ, 0, 1, 0, ZV_ERR_ILLEGALCALL},
    };
    /* The rows named "sub" need this directory: opening a directory is expected to give the same
       error as a missing file. */
    mkdir(pathOf("sub"), 0777);
    for (size_t i = 0; i < sizeof cases / sizeof cases[0]; i++) {
        int32_t r = openFile(cases[i].name, cases[i].mode, cases[i].access, cases[i].lock, cases[i].fnum,
                             cases[i].reclen);
        ZVT_CHECK(r == cases[i].want, "OPEN case %zu (%s): %d, want %d", i, cases[i].name, r, cases[i].want);
        ZVT_CHECK(zv_ErrorGetNum() == r, "OPEN case %zu stores its error as ERR", i);
        /* Reached only when an OPEN succeeds against expectation; closing it keeps the number free
           for the rows that follow. */
        if (r == 0) zv_FileClose(cases[i].fnum);
    }
    ZVT_CHECK(zv_FileOpen(lit(""), ZV_MODE_INPUT, 0, 0, 1, 0) == ZV_ERR_FILENOTFOUND, "OPEN of the empty name");
    /* The length 3 is passed outright, so the NUL counts as part of the name. Taken as a C string,
       the name would end after "a". */
    char nul[] = "a\0b";
    ZVT_CHECK(zv_FileOpen(zv_StrAllocTempDescZEx(nul, 3), ZV_MODE_OUTPUT, 0, 0, 1, 0) == ZV_ERR_ILLEGALCALL,
              "a file name holding a NUL byte is refused");
    ZVT_CHECK(zv_FileOpenEncod(lit(pathOf("e.txt")), ZV_MODE_OUTPUT, 0, 0, 1, 0, (char *)"ebcdic") ==
                  ZV_ERR_ILLEGALCALL,
              "an unknown encoding is error 1");
    ZVT_CHECK(zv_FileOpenEncod(lit(pathOf("e.txt")), ZV_MODE_BINARY, 0, 0, 1, 0, (char *)"utf-8") ==
                  ZV_ERR_ILLEGALCALL,
              "an encoding of a BINARY file is error 1");

    /* a number that is open already */
    ZVT_CHECK(openFile("x.txt", ZV_MODE_OUTPUT, 0, 0, 7, 0) == 0, "OPEN #7");
    ZVT_CHECK(openFile("y.txt", ZV_MODE_OUTPUT, 0, 0, 7, 0) == ZV_ERR_ILLEGALCALL, "OPEN #7 again is error 1");
    /* The refused second OPEN must have left the first file in place, or this CLOSE would fail. */
    ZVT_CHECK(zv_FileClose(7) == 0, "CLOSE #7");
    ZVT_CHECK(zv_FileClose(7) == ZV_ERR_ILLEGALCALL, "CLOSE of a closed number is error 1");
    ZVT_CHECK(zv_FileClose(0) == ZV_ERR_ILLEGALCALL && zv_FileClose(300) == ZV_ERR_ILLEGALCALL,
              "CLOSE of numbers that are no files");

    /* reads and writes the open mode does not allow */
    int32_t v = 1;
    openFile("x.txt", ZV_MODE_INPUT, 0, 0, 7, 0);
    ZVT_CHECK(zv_FilePut(7, 0, &v, 4) == ZV_ERR_FILEIO, "PUT to a file opened FOR INPUT is error 3");
    zv_PrintString(7, lit("no"), 1);
    ZVT_CHECK(zv_ErrorGetNum() == ZV_ERR_FILEIO, "PRINT # to a file opened FOR INPUT sets ERR 3");
    zv_FileClose(7);
    openFile("x.txt", ZV_MODE_OUTPUT, 0, 0, 7, 0);
    ZVT_CHECK(zv_FileGet(7, 0, &v, 4) == ZV_ERR_FILEIO, "GET from a file opened FOR OUTPUT is error 3");
    ZVSTRING s = {NULL, 0, 0};
    ZVT_CHECK(zv_FileLineInput(7, &s, -1, 0) != 0, "LINE INPUT # from a file opened FOR OUTPUT fails");
    zv_FileClose(7);
    ZVT_CHECK(zv_FilePut(7, 0, &v, 4) == ZV_ERR_ILLEGALCALL, "PUT to a closed number is error 1");
    zv_PrintString(7, lit("no"), 1);
    ZVT_CHECK(zv_ErrorGetNum() == ZV_ERR_ILLEGALCALL, "PRINT # to a closed number sets ERR 1");
    ZVT_CHECK(zv_FileEof(7) == -1 && zv_FileSize(7) == 0, "EOF and LOF of a closed number");

    /* a read-only file */
    spit("ro.bin", "abcd", 4);
    chmod(pathOf("ro.bin"), 0444);
    /* Root is not held back by permission bits, so the refusals expected here would not happen. */
    if (geteuid() != 0) {
        ZVT_CHECK(openFile("ro.bin", ZV_MODE_OUTPUT, 0, 0, 8, 0) == ZV_ERR_NOPRIVILEGES,
                  "OPEN FOR OUTPUT of a read-only file is error 8");
        ZVT_CHECK(openFile("ro.bin", ZV_MODE_BINARY, ZV_ACCESS_READWRITE, 0, 8, 0) == ZV_ERR_NOPRIVILEGES,
                  "OPEN ACCESS READ WRITE of a read-only file is error 8");
        /* With no ACCESS clause a refused write permission makes OPEN fall back to reading, and
           the error comes with the first PUT. When READ WRITE is asked for, as just before, OPEN
           itself fails. */
        ZVT_CHECK(openFile("ro.bin", ZV_MODE_BINARY, 0, 0, 8, 0) == 0, "OPEN FOR BINARY reads a read-only file");
        char c = 0;
        ZVT_CHECK(zv_FileGet(8, 2, &c, 1) == 0 && c == 'b', "GET from it");
        ZVT_CHECK(zv_FilePut(8, 1, &c, 1) == ZV_ERR_FILEIO, "PUT to it is error 3");
        zv_PrintString(8, lit("x"), 0);
        ZVT_CHECK(zv_ErrorGetNum() == ZV_ERR_FILEIO, "PRINT # to it sets ERR 3");
        ZVT_CHECK(zv_FileClose(8) == 0, "CLOSE");
        ZVT_CHECK(fileIs("ro.bin", "abcd", 4), "the read-only file is unchanged");
    }

    /* a full disk: the error comes with the write that fails, at the latest with CLOSE */
    if (access("/dev/full", W_OK) == 0) {
        ZVT_CHECK(zv_FileOpen(lit("/dev/full"), ZV_MODE_OUTPUT, 0, 0, 9, 0) == 0, "OPEN /dev/full");
        /* A short text stays in the buffer, so nothing has failed yet and the loss can only show
           up in CLOSE. */
        zv_PrintString(9, lit("lost"), 1);
        ZVT_CHECK(zv_FileClose(9) == ZV_ERR_FILEIO, "CLOSE of a file whose data could not be written");
        ZVT_CHECK(zv_FileOpen(lit("/dev/full"), ZV_MODE_BINARY, 0, 0, 9, 0) == 0, "OPEN /dev/full FOR BINARY");
        static char block[1 << 16];
        ZVT_CHECK(zv_FilePut(9, 0, block, sizeof block) == ZV_ERR_FILEIO, "a large PUT fails at once");
        ZVT_CHECK(zv_FileClose(9) == 0, "the failed data is not reported twice");
    }
}

/* A disk that fills up in the middle of a file (a file size limit): a
   buffered PUT far out returns, and its loss is reported by CLOSE, not
   blamed on the next PUT, which is written. */
static void putsOnFullDisk(void *arg)
{
    ZV_UNUSED(arg);
    struct rlimit lim = {40000, 40000};
    /* Going over the size limit raises SIGXFSZ, which ends the process by default. Once it is
       ignored, the write fails with an error that the runtime can report. */
    signal(SIGXFSZ, SIG_IGN);
    /* Status 77 tells testLostWrites that the limit could not be set, and it then skips its
       checks. */
    if (setrlimit(RLIMIT_FSIZE, &lim) != 0) exit(77);
    const char a[8] = "far out", b[3] = {'x', 'y', 'z'};
    if (openFile("full.bin", ZV_MODE_BINARY, 0, 0, 1, 0) != 0) exit(2);
    /* Position 40001 is offset 40000, the first byte the limit forbids, so none of these eight
       bytes can be stored, while the three at position 1 can. The expected results are therefore
       0, 0 and, from CLOSE, 3. */
    int32_t r1 = zv_FilePut(1, 40001, (void *)a, sizeof a);
    int32_t r2 = zv_FilePut(1, 1, (void *)b, sizeof b);
    int32_t r3 = zv_FileClose(1);
    printf("%d %d %d", r1, r2, r3);
    exit(0);
}

static void testLostWrites(void)
{
    char *out = NULL;
    int rc = zvt_RunChild(putsOnFullDisk, NULL, NULL, &out, NULL);
    if (rc != 77) {
        ZVT_CHECK(rc == 0 && strcmp(out, "0 0 3") == 0, "PUT far out, PUT at 1, CLOSE on a full disk: exit %d, \"%s\"",
                  rc, out);
        /* A length of 3 also shows that the lost PUT did not lengthen the file. */
        ZVT_CHECK(fileIs("full.bin", "xyz", 3), "the PUT at 1 reached the file");
    }
    free(out);

    /* a position whose end does not fit is refused by the write itself */
    ZVT_CHECK(openFile("big.bin", ZV_MODE_BINARY, 0, 0, 1, 0) == 0, "OPEN big.bin");
    int64_t v = 42;
    /* After a write the position moves on by its length, and INT64_MAX + 8 does not fit in 64
       bits. */
    ZVT_CHECK(zv_FilePutLarge(1, INT64_MAX, &v, sizeof v) == ZV_ERR_ILLEGALCALL, "PUT at the last position");
    ZVT_CHECK(zv_FileSeekLarge(1, INT64_MAX) == 0, "SEEK to the last position");
    zv_PrintString(1, lit("text"), 1);
    ZVT_CHECK(zv_ErrorGetNum() == ZV_ERR_ILLEGALCALL, "PRINT # there sets ERR 1");
    /* The refused PRINT # must not move the position, so LOC is still one less than SEEK. */
    ZVT_CHECK(zv_FileTell(1) == INT64_MAX && zv_FileLocation(1) == INT64_MAX - 1, "SEEK %lld and LOC %lld stay",
              (long long)zv_FileTell(1), (long long)zv_FileLocation(1));
    /* INT64_MAX - 8 + 8 is exactly INT64_MAX, the highest position that can follow a write.
       Whether a file system stores bytes that far out is another matter, so only the position is
       checked. */
    ZVT_CHECK(zv_FilePutLarge(1, INT64_MAX - 8, &v, sizeof v) == 0, "the last eight bytes that fit are taken");
    ZVT_CHECK(zv_FileTell(1) == INT64_MAX, "SEEK after them: %lld", (long long)zv_FileTell(1));
    zv_FileClose(1);
    ZVT_CHECK(openFile("big.bin", ZV_MODE_RANDOM, 0, 0, 1, 7) == 0, "OPEN big.bin FOR RANDOM LEN = 7");
    char rec[7];
    /* INT64_MAX is a multiple of 7, so this record ends exactly at the last byte position. The
       record after it would start at INT64_MAX + 1, which overflows. */
    ZVT_CHECK(zv_FileGetLarge(1, INT64_MAX / 7, rec, sizeof rec) == ZV_ERR_ILLEGALCALL,
              "GET of the last record cannot move past it");
    ZVT_CHECK(zv_FileTell(1) > 0, "SEEK stays positive");
    zv_FileClose(1);
}

/* A signal that ends the program: what the open files buffer is written
   first, under -e (a report and status 1) and without it (the end by the
   signal). */
typedef struct SIGCASE {
    /* report selects whether zv_InitSignals is called as well, and with it which exit status is
       expected. */
    int sig, report;
} SIGCASE;

void zv__SignalsInit(void);

static void linesThenSignal(void *arg)
{
    const SIGCASE *c = (const SIGCASE *)arg;
    /* Ignored signals are inherited, for example SIGHUP under nohup. The default has to be back
       before the runtime's calls set up their handling. */
    signal(c->sig, SIG_DFL);
    zv__SignalsInit();
    if (c->report) zv_InitSignals();
    if (openFile("signal.txt", ZV_MODE_OUTPUT, 0, 0, 1, 0) != 0) exit(2);
    for (int i = 1; i <= 1000; i++) zv_PrintInt(1, i, 1);
    raise(c->sig);
    /* Reached only if the signal did not end the process; 3 matches none of the expected statuses. */
    exit(3);
}

static void testSignalsKeepFiles(void)
{
    static const SIGCASE cases[] = {{SIGTERM, 1}, {SIGINT, 1}, {SIGHUP, 1}, {SIGTERM, 0}, {SIGHUP, 0}};
    for (size_t i = 0; i < sizeof cases / sizeof cases[0]; i++) {
        char *err = NULL;
        /* Without this, a child that writes nothing could pass on the lines left by the case
           before it. */
        remove(pathOf("signal.txt"));
        int rc = zvt_RunChild(linesThenSignal, (void *)&cases[i], NULL, NULL, &err);
        /* A child ended by a signal is counted in the manner of the shell, so SIGTERM, which is
           15, gives 143. */
        int want = cases[i].report ? 1 : 128 + cases[i].sig;
        ZVT_CHECK(rc == want, "signal %d (report %d): exit %d, want %d", cases[i].sig, cases[i].report, rc, want);
        long n;
        char *b = slurp("signal.txt", &n);
        int lines = 0;
        for (long k = 0; k < n; k++) lines += b[k] == '\n';
        /* The last line is a blank, four digits and a newline, hence 6 bytes. Since 1000 counted
           lines need at least 1000 bytes, stepping back by 6 stays inside the buffer; an
           unreadable file gives n = -1 and no lines. */
        ZVT_CHECK(lines == 1000 && n > 4 && memcmp(b + n - 6, " 1000\n", 6) == 0,
                  "signal %d (report %d): %d lines kept of 1000", cases[i].sig, cases[i].report, lines);
        ZVT_CHECK(!cases[i].report || strstr(err, "Aborting due to runtime error"), "and a report: \"%s\"", err);
        free(b);
        free(err);
    }
}

/* ---- end of the program ---- */

static void writeAndExit(void *arg)
{
    /* Takes a full name and does not go through pathOf, so that /dev/full can be passed as well. */
    const char *name = (const char *)arg;
    zv_FileOpen(lit(name), ZV_MODE_OUTPUT, 0, 0, 1, 0);
    zv_PrintString(1, lit("written before the end"), 1);
    /* There is no CLOSE on purpose of the case: the text can reach the disk only through what the
       runtime does at exit. */
    exit(0);
}

static void testShutdown(void)
{
    char *err = NULL;
    int rc = zvt_RunChild(writeAndExit, (void *)pathOf("end.txt"), NULL, NULL, &err);
    ZVT_CHECK(rc == 0 && err[0] == 0, "a program ending with a file open: exit %d, \"%s\"", rc, err);
    ZVT_CHECK(fileIs("end.txt", "written before the end\n", 23), "its data reached the file");
    free(err);
    if (access("/dev/full", W_OK) == 0) {
        rc = zvt_RunChild(writeAndExit, (void *)"/dev/full", NULL, NULL, &err);
        /* The child asks for status 0, so the 1 has to come from the runtime when its last write
           fails. */
        ZVT_CHECK(rc == 1, "data that cannot be written at the end: exit %d", rc);
        ZVT_CHECK(strstr(err, "runtime error 3") && strstr(err, "file #1"), "and a report: \"%s\"", err);
        free(err);
    }
}

/* ---- LOCK, KILL, FREEFILE, RESET ---- */

static void testLocks(void)
{
    spit("lock.dat", "0123456789abcdef", 16);
    ZVT_CHECK(openFile("lock.dat", ZV_MODE_BINARY, 0, 0, 10, 0) == 0, "OPEN #10");
    /* Both numbers belong to one process, where classic POSIX record locks never conflict. The
       refusals below therefore need locks that belong to the open file and not to the process. */
    ZVT_CHECK(openFile("lock.dat", ZV_MODE_BINARY, 0, 0, 11, 0) == 0, "OPEN #11 on the same file");
    ZVT_CHECK(zv_FileLockLarge(10, 1, 4) == 0, "LOCK #10, 1 TO 4");
    /* Ranges include both ends, so 1 TO 4 and 4 TO 8 share byte 4, while 5 TO 8 is free of it. */
    ZVT_CHECK(zv_FileLockLarge(11, 4, 8) == ZV_ERR_NOPRIVILEGES, "an overlapping LOCK of #11 is error 8");
    ZVT_CHECK(zv_FileLock(11, 5, 8) == 0, "LOCK #11, 5 TO 8 does not overlap");
    /* An end of 0 means a single byte, or a single record in a RANDOM file. Byte 6 lies within 5
       TO 8, which #11 holds. */
    ZVT_CHECK(zv_FileLock(10, 6, 0) == ZV_ERR_NOPRIVILEGES, "LOCK #10, 6 (one byte) overlaps");
    ZVT_CHECK(zv_FileUnlockLarge(10, 1, 4) == 0, "UNLOCK #10");
    ZVT_CHECK(zv_FileLockLarge(11, 1, 4) == 0, "now #11 may lock it");
    ZVT_CHECK(zv_FileLock(10, 5, 2) == ZV_ERR_ILLEGALCALL, "a range ending before it starts is error 1");
    zv_FileClose(10);
    zv_FileClose(11);

    ZVT_CHECK(openFile("lock.dat", ZV_MODE_RANDOM, 0, 0, 10, 4) == 0, "OPEN FOR RANDOM LEN = 4");
    ZVT_CHECK(openFile("lock.dat", ZV_MODE_BINARY, 0, 0, 11, 0) == 0, "and FOR BINARY");
    ZVT_CHECK(zv_FileLockLarge(10, 2, 0) == 0, "LOCK record 2");
    /* With LEN 4, record 2 covers bytes (2 - 1) * 4 + 1 = 5 to 8, so byte 9 is the first one
       outside the lock. */
    ZVT_CHECK(zv_FileLock(11, 5, 8) == ZV_ERR_NOPRIVILEGES, "bytes 5 to 8 are record 2");
    ZVT_CHECK(zv_FileLock(11, 9, 9) == 0, "byte 9 is record 3");
    zv_FileClose(10);
    zv_FileClose(11);

    ZVT_CHECK(openFile("lock.dat", ZV_MODE_BINARY, 0, ZV_LOCKMODE_READWRITE, 10, 0) == 0, "OPEN ... LOCK READ WRITE");
    ZVT_CHECK(openFile("lock.dat", ZV_MODE_BINARY, 0, ZV_LOCKMODE_WRITE, 11, 0) == ZV_ERR_NOPRIVILEGES,
              "a second locking OPEN is error 8");
    /* Locks taken by OPEN are only tested against other locking OPENs; one with lock 0 goes
       through even while #10 holds the file. */
    ZVT_CHECK(openFile("lock.dat", ZV_MODE_BINARY, 0, 0, 11, 0) == 0, "a SHARED OPEN is not kept out");
    zv_FileClose(11);
    zv_FileClose(10);
    ZVT_CHECK(openFile("lock.dat", ZV_MODE_BINARY, 0, ZV_LOCKMODE_WRITE, 11, 0) == 0, "after CLOSE the lock is gone");
    zv_FileClose(11);
}

static void testMisc(void)
{
    /* Holds only if the groups run before this one have closed all their files. */
    ZVT_CHECK(zv_FileFree() == 1, "FREEFILE with no file open: %d", zv_FileFree());
    openFile("m1.txt", ZV_MODE_OUTPUT, 0, 0, 1, 0);
    openFile("m2.txt", ZV_MODE_OUTPUT, 0, 0, 2, 0);
    /* Number 4 is taken and 3 left out, so FREEFILE has to find the gap and not just count the
       open files. */
    openFile("m3.txt", ZV_MODE_OUTPUT, 0, 0, 4, 0);
    ZVT_CHECK(zv_FileFree() == 3, "FREEFILE is the lowest free number");
    zv_PrintString(4, lit("four"), 1);
    ZVT_CHECK(zv_FileCloseAll() == 0, "CLOSE without numbers");
    ZVT_CHECK(zv_FileFree() == 1 && fileIs("m3.txt", "four\n", 5), "every file closed and written");
    openFile("m1.txt", ZV_MODE_APPEND, 0, 0, 1, 0);
    zv_FileReset();
    ZVT_CHECK(zv_FileFree() == 1, "RESET closes every file");
    /* One existing file opened for reading on all numbers at once is enough to use them up. */
    for (int32_t i = 1; i <= ZV_MAXFILES; i++) openFile("m1.txt", ZV_MODE_INPUT, 0, 0, i, 0);
    ZVT_CHECK(zv_FileFree() == 0, "FREEFILE is 0 when every number is open");
    zv_FileCloseAll();

    ZVT_CHECK(zv_FileKill(lit(pathOf("m1.txt"))) == 0, "KILL");
    ZVT_CHECK(access(pathOf("m1.txt"), F_OK) != 0, "the file is gone");
    ZVT_CHECK(zv_FileKill(lit(pathOf("m1.txt"))) == ZV_ERR_FILENOTFOUND, "KILL of a missing file is error 2");

    /* WIDTH # of a file: print zones wrap at the width */
    openFile("w.txt", ZV_MODE_OUTPUT, 0, 0, 1, 0);
    ZVT_CHECK(zv_WidthFile(1, 20) == 0, "WIDTH #1, 20");
    zv_PrintString(1, lit("a"), 2);
    zv_PrintString(1, lit("b"), 2);
    zv_PrintString(1, lit("c"), 1);
    zv_FileClose(1);
    /* Zones start every 14 columns: "b" goes to column 14, and the next zone at 28 is past the
       width of 20, so "c" starts a new line. That makes 1 + 13 + 1 + 1 + 1 + 1 = 18 bytes. */
    ZVT_CHECK(fileIs("w.txt", "a             b\nc\n", 18), "zones of a 20-column file");
}

int main(void)
{
    /* mkdtemp writes the final name over the X characters, so dir has to be a writable array and
       holds a usable path only after this call. */
    if (!mkdtemp(dir)) {
        perror("mkdtemp");
        return 1;
    }
    testTextRoundTrip();
    testBinaryKinds();
    testRandomRecords();
    testOpenErrors();
    testShutdown();
    testLostWrites();
    testSignalsKeepFiles();
    testLocks();
    testMisc();
    char cmd[128];
    snprintf(cmd, sizeof cmd, "chmod -R u+w %s && rm -rf %s", dir, dir);
    /* A failed cleanup is only printed and does not change the test result. */
    if (system(cmd) != 0) fprintf(stderr, "could not remove %s\n", dir);
    return zvt_Done();
}
