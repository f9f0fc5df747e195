/* The device table that OPEN fills, through a memory device: PRINT #,
   WRITE # and zones on a file with a line width, INPUT # items across
   lines, LINE INPUT #, INPUT$ of a file, and numbers that are not open. */
#include <stdio.h>
#include <stdlib.h>

#include "zv_dev.h"
#include "zv_str.h"
#include "zvt.h"

/* Runs the numbered file calls against a buffer in memory, so that the exact output can be
   compared and the input is fixed. A ZV_FILE joins mem_ops to a MEMDEV through its handle, and
   zv__FileSetSlot makes it reachable under a number. Both are locals of the test function, so the
   slot has to be set back to NULL before that function returns. testInput reads a single text from
   front to back, and its checks depend on the position the earlier reads left. */
typedef struct MEMDEV {
    char out[512];
    size_t outlen;
    const char *in;
    size_t inpos, inlen;
    int closed;
} MEMDEV;

/* Takes the whole block or nothing. The >= keeps one byte for the terminator, so out stays a C
   string of at most 511 characters. */
static int32_t memWrite(ZV_FILE *f, const char *buf, int64_t len)
{
    MEMDEV *m = (MEMDEV *)f->handle;
    if (m->outlen + (size_t)len >= sizeof m->out) return ZV_ERR_FILEIO;
    memcpy(m->out + m->outlen, buf, (size_t)len);
    m->outlen += (size_t)len;
    m->out[m->outlen] = '\0';
    return 0;
}
static int memRead(ZV_FILE *f)
{
    MEMDEV *m = (MEMDEV *)f->handle;
    /* The cast keeps a byte of 0xFF apart from the -1 that means end of input. */
    return m->inpos < m->inlen ? (unsigned char)m->in[m->inpos++] : -1;
}
static void memUnread(ZV_FILE *f, int c)
{
    MEMDEV *m = (MEMDEV *)f->handle;
    /* Reading at the end does not advance inpos, so pushing back that -1 must not move it either. */
    if (c >= 0 && m->inpos > 0) m->inpos--;
}
static int32_t memClose(ZV_FILE *f)
{
    ((MEMDEV *)f->handle)->closed = 1;
    return 0;
}
static const ZV_DEVOPS mem_ops = {memWrite, memRead, memUnread, NULL, memClose, NULL, NULL};

static ZVSTRING *lit(const char *s) { return zv_StrAllocTempDescZEx((char *)s, (int64_t)strlen(s)); }

static void testOutput(void)
{
    MEMDEV m;
    memset(&m, 0, sizeof m);
    /* The 20 is the line width and the 3 repeats the slot number. */
    ZV_FILE f = {&mem_ops, &m, 0, 20, 3, 0, 0};
    ZVT_CHECK(zv__FileSetSlot(3, &f) == 0, "slot 3");
    /* The zone is 14 columns wide: "a" gets 13 spaces, and the number adds a leading blank for its
       sign, which makes 14 blanks in the expected text. */
    zv_PrintString(3, lit("a"), 2);
    zv_PrintInt(3, 12, 2);  /* the next zone would start at 28, past the width 20 */
    zv_PrintString(3, lit("b"), 1);
    zv_PrintTab(3, 25);     /* TAB beyond the width wraps to column 5 */
    zv_PrintString(3, lit("c"), 1);
    zv_WriteString(3, lit("q"), 2);
    zv_WriteDouble(3, 0.5, 1);
    zv_PrintUsingInit(lit("[##]"));
    zv_PrintUsingLongint(3, 7, (int32_t)0x80000001u);
    zv_PrintUsingEnd(3);
    /* The order counts: the query with -1 has to see the 20 before the second call sets the width
       to 0. */
    ZVT_CHECK(zv_WidthFile(3, -1) == 20 && zv_WidthFile(3, 0) == 0 && f.width == 0, "WIDTH #3");
    zv_PrintString(3, lit("x"), 2);
    zv_PrintString(3, lit("y"), 1);
    ZVT_CHECK(strcmp(m.out, "a              12\nb\n    c\n\"q\",0.5\n[ 7]\nx             y\n") == 0, "PRINT #3: \"%s\"",
              m.out);
    zv__FileSetSlot(3, NULL);
}

static void testInput(void)
{
    MEMDEV m;
    memset(&m, 0, sizeof m);
    m.in = "  12, \"two, items\"\r\n3.5\n\nlast line\nrest of it\nxyz";
    m.inlen = strlen(m.in);
    ZV_FILE f = {&mem_ops, &m, 0, 0, 4, 0, 0};
    zv__FileSetSlot(4, &f);
    int32_t i = 0;
    ZVSTRING s = {NULL, 0, 0}, l = {NULL, 0, 0};
    double d = 0;
    /* Chooses the file that the zv_Input calls below read from; they take no file number
       themselves. */
    ZVT_CHECK(zv_FileInput(4) == 0, "INPUT #4");
    zv_InputInt(&i);
    zv_InputString(&s, -1, 0);
    zv_InputDouble(&d);
    ZVT_CHECK(i == 12 && d == 3.5, "INPUT #4 numbers across lines: %d %g", i, d);
    ZVT_CHECK_STR(&s, "two, items", "INPUT #4 quoted item");
    /* Reading 3.5 used up its line end, so the next line is the empty one. */
    ZVT_CHECK(zv_FileLineInput(4, &l, -1, 0) == 0, "LINE INPUT #4");
    ZVT_CHECK_STR(&l, "", "LINE INPUT #4 of the empty line");
    zv_FileLineInput(4, &l, -1, 0);
    ZVT_CHECK_STR(&l, "last line", "LINE INPUT #4");
    /* The count comes first here and the file number second, unlike in zv_FileLineInput. */
    ZVSTRING *r = zv_FileStrInput(4, 4);
    ZVT_CHECK_STR(r, "rest", "INPUT$(4, #4)");
    zv_hStrDelTemp(r);
    zv_FileLineInput(4, &l, -1, 0);
    ZVT_CHECK_STR(&l, " of it", "LINE INPUT #4 after INPUT$");
    r = zv_FileStrInput(10, 4);
    ZVT_CHECK_STR(r, "xyz", "INPUT$ past the end");
    ZVT_CHECK(zv_ErrorGetNum() == 17, "ERR 17 at the end");
    zv_hStrDelTemp(r);
    ZVT_CHECK(zv_FileLineInput(4, &l, -1, 0) == 17, "LINE INPUT #4 at the end: error 17");
    /* i still holds 12 from above, so a 0 afterwards was stored by the failed read. */
    zv_FileInput(4);
    zv_InputInt(&i);
    ZVT_CHECK(i == 0 && zv_ErrorGetNum() == 17, "INPUT #4 at the end");
    zv_StrDelete(&s);
    zv_StrDelete(&l);
    zv__FileSetSlot(4, NULL);
    zv_ErrorSetNum(0);
}

static void testNotOpen(void)
{
    int32_t i = 5;
    ZVT_CHECK(zv_FileInput(9) == 1, "INPUT # of a number that is not open");
    zv_InputInt(&i);
    ZVT_CHECK(i == 0, "no item");
    /* i merely serves as a 4-byte destination; only the error code is checked. */
    ZVT_CHECK(zv_FileLineInput(9, &i, 4, 0) == 1, "LINE INPUT #9");
    ZVSTRING *r = zv_FileStrInput(3, 9);
    ZVT_CHECK(r->len == 0, "INPUT$ of #9");
    zv_hStrDelTemp(r);
    ZVT_CHECK(zv__FileSetSlot(0, NULL) == 1 && zv__FileSetSlot(256, NULL) == 1, "slots 1 to 255 only");
    ZVT_CHECK(zv__FileGet(-7) == NULL, "file number -7");
    zv_ErrorSetNum(0);
}

int main(void)
{
    testOutput();
    testInput();
    testNotOpen();
    return zvt_Done();
}
