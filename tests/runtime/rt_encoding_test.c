/* Text files in every ENCODING: the bytes PRINT # writes, byte-order
   marks, wide strings read back unchanged, 8-bit reads of wide text, bad
   byte sequences, and INPUT #, WINPUT$ and APPEND on encoded files. */
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include "zv_fileio.h"
#include "zv_str.h"
#include "zv_wstr.h"
#include "zvt.h"

/* Writes and reads small files under the different encoding names and compares either raw bytes or
   decoded 32-bit strings. spit and fileIs go through plain stdio, so the runtime's encoder and
   decoder are held against fixed bytes and not just against each other. File numbers 1 and 2 are
   used again and again, so a file must be closed before its number is opened anew, and an output
   file must be closed before fileIs looks at it. The files live in a temporary directory that main
   creates first and removes last. */
static char dir[] = "/tmp/zvt_encXXXXXX";

static ZVSTRING *lit(const char *s) { return zv_StrAllocTempDescZEx((char *)s, (int64_t)strlen(s)); }

/* Hands out four static buffers in turn, so a result stays valid during the next three calls and
   is overwritten by the fourth. Nothing has to be freed. */
static const char *pathOf(const char *name)
{
    static char buf[4][256];
    static int k;
    k = (k + 1) % 4;
    snprintf(buf[k], sizeof buf[k], "%s/%s", dir, name);
    return buf[k];
}

static int32_t openEnc(const char *name, uint32_t mode, int32_t fnum, const char *enc)
{
    return zv_FileOpenEncod(lit(pathOf(name)), mode, 0, 0, fnum, 0, (char *)enc);
}

/* The length is passed because the expected bytes contain zeros. Up to 512 bytes are read, so
   extra bytes at the end of the file make the comparison fail too; a missing file counts as
   different. */
static int fileIs(const char *name, const void *want, long n)
{
    FILE *fp = fopen(pathOf(name), "rb");
    if (!fp) return 0;
    char b[512];
    long got = (long)fread(b, 1, sizeof b, fp);
    fclose(fp);
    return got == n && memcmp(b, want, (size_t)n) == 0;
}

/* n is counted by hand in the calls: strlen would stop at the first zero byte, and the literal's
   own terminator must not be written. */
static void spit(const char *name, const void *p, size_t n)
{
    FILE *fp = fopen(pathOf(name), "wb");
    fwrite(p, 1, n, fp);
    fclose(fp);
}

static int wideIs(const uint32_t *a, const uint32_t *b)
{
    return zv_WstrCompare((uint32_t *)a, (uint32_t *)b) == 0;
}

/* A, e acute, the euro sign and a character outside the 16-bit plane. */
static const uint32_t text[] = {'A', 0xE9, 0x20AC, 0x1F600, 0};

static void testWrite(void)
{
    /* U+1F600 takes four bytes in UTF-8. In UTF-16, 0xF600 remains after subtracting 0x10000,
       which gives the halves D83D and DE00, stored low byte first as 3D D8 00 DE. The UTF-16 and
       UTF-32 files start with a mark, the UTF-8 ones do not. Literals are split after \xFE because
       a hex escape would otherwise swallow the following "A" as another digit. */
    static const struct {
        const char *enc;
        const char *bytes;
        long n;
    } cases[] = {
        {"utf-8", "A\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\n", 11},
        {"UTF8", "A\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\n", 11},
        {"utf-16", "\xFF\xFE" "A\0\xE9\0\xAC\x20\x3D\xD8\x00\xDE\n\0", 14},
        {"utf-32", "\xFF\xFE\0\0" "A\0\0\0\xE9\0\0\0\xAC\x20\0\0\x00\xF6\x01\0\n\0\0\0", 24},
        {"ascii", "A\xE9??\n", 5},
    };
    for (size_t i = 0; i < sizeof cases / sizeof cases[0]; i++) {
        ZVT_CHECK(openEnc("w.txt", ZV_MODE_OUTPUT, 1, cases[i].enc) == 0, "OPEN ENCODING %s", cases[i].enc);
        zv_PrintWstr(1, (uint32_t *)text, 1);
        ZVT_CHECK(zv_FileClose(1) == 0, "CLOSE");
        ZVT_CHECK(fileIs("w.txt", cases[i].bytes, cases[i].n), "the bytes of PRINT # in %s", cases[i].enc);

        /* read back: the same wide string; as 8-bit text "?" above 255 */
        uint32_t back[16];
        ZVT_CHECK(openEnc("w.txt", ZV_MODE_INPUT, 2, cases[i].enc) == 0, "OPEN FOR INPUT ENCODING %s", cases[i].enc);
        ZVT_CHECK(zv_FileLineInputWstr(2, back, 16) == 0, "LINE INPUT # into a WSTRING");
        /* The last row is left out: in ASCII two of the characters were already written as "?" and
           cannot come back. */
        if (i < 4) ZVT_CHECK(wideIs(back, text), "%s: the same wide string read back", cases[i].enc);
        ZVT_CHECK(zv_FileEof(2) == -1, "%s: EOF after the line", cases[i].enc);
        zv_FileClose(2);
        ZVSTRING s = {NULL, 0, 0};
        /* Opened again because the wide read above has consumed the only line. */
        openEnc("w.txt", ZV_MODE_INPUT, 2, cases[i].enc);
        zv_FileLineInput(2, &s, -1, 0);
        /* 0xE9 fits in a byte and is kept; the other two become one "?" each, even the one that
           UTF-16 stores as two halves. */
        ZVT_CHECK_STR(&s, "A\xE9??", "%s: LINE INPUT # into 8-bit text", cases[i].enc);
        zv_FileClose(2);
        zv_StrDelete(&s);
    }

    /* 8-bit text into an encoded file: each byte is one character */
    openEnc("n.txt", ZV_MODE_OUTPUT, 1, "utf-8");
    /* The 0 means no line end, so the quoted item follows directly: 3 bytes here, then 10 for the
       text, two quotes and the newline make 16. */
    zv_PrintString(1, lit("x\xE9"), 0);
    zv_WriteWstr(1, (uint32_t *)text, 1);
    zv_FileClose(1);
    ZVT_CHECK(fileIs("n.txt", "x\xC3\xA9\"A\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\"\n", 16), "8-bit and WRITE # in UTF-8");
}

static void testRead(void)
{
    uint32_t back[16];
    /* marks decide the byte order; a UTF-8 mark is skipped */
    spit("be.txt", "\xFE\xFF\0A\x20\xAC\xD8\x3D\xDE\x00\0\n", 12);
    openEnc("be.txt", ZV_MODE_INPUT, 1, "utf-16");
    zv_FileLineInputWstr(1, back, 16);
    static const uint32_t be[] = {'A', 0x20AC, 0x1F600, 0};
    ZVT_CHECK(wideIs(back, be), "UTF-16 with a big-endian mark");
    zv_FileClose(1);
    /* This text has no newline, so the line has to end at the end of the file. */
    spit("be32.txt", "\0\0\xFE\xFF\0\0\0A\0\0\x20\xAC", 12);
    openEnc("be32.txt", ZV_MODE_INPUT, 1, "utf-32");
    zv_FileLineInputWstr(1, back, 16);
    static const uint32_t be32[] = {'A', 0x20AC, 0};
    ZVT_CHECK(wideIs(back, be32), "UTF-32 with a big-endian mark");
    zv_FileClose(1);
    spit("bom8.txt", "\xEF\xBB\xBFok\n", 6);
    openEnc("bom8.txt", ZV_MODE_INPUT, 1, "utf-8");
    zv_FileLineInputWstr(1, back, 16);
    static const uint32_t ok[] = {'o', 'k', 0};
    ZVT_CHECK(wideIs(back, ok), "a UTF-8 mark is skipped");
    zv_FileClose(1);
    spit("nobom.txt", "A\0B\0", 4);
    openEnc("nobom.txt", ZV_MODE_INPUT, 1, "utf-16");
    zv_FileLineInputWstr(1, back, 16);
    static const uint32_t ab[] = {'A', 'B', 0};
    ZVT_CHECK(wideIs(back, ab), "UTF-16 without a mark is little-endian");
    zv_FileClose(1);

    /* bad sequences become U+FFFD and the next character survives */
    spit("bad8.txt", "a\xFF" "b\xC3" "c\xE2\x82" "d\xED\xA0\x80" "e\xC3", 13);
    /* One U+FFFD stands for one bad sequence, not for one byte: FF alone, C3 cut off by "b", E2 82
       cut off by "d", the three bytes ED A0 80 that would encode a surrogate, and C3 at the end of
       the file. */
    openEnc("bad8.txt", ZV_MODE_INPUT, 1, "utf-8");
    zv_FileLineInputWstr(1, back, 16);
    static const uint32_t bad8[] = {'a', 0xFFFD, 'b', 0xFFFD, 'c', 0xFFFD, 'd', 0xFFFD, 'e', 0xFFFD, 0};
    ZVT_CHECK(wideIs(back, bad8), "bad UTF-8");
    zv_FileClose(1);
    /* After the mark come a low half DC00 with nothing before it, a high half D800 followed by "b"
       instead of a low half, and another D800 at the end of the file. */
    spit("bad16.txt", "\xFF\xFE\x00\xDC" "a\0\x00\xD8" "b\0\x00\xD8", 12);
    openEnc("bad16.txt", ZV_MODE_INPUT, 1, "utf-16");
    zv_FileLineInputWstr(1, back, 16);
    static const uint32_t bad16[] = {0xFFFD, 'a', 0xFFFD, 'b', 0xFFFD, 0};
    ZVT_CHECK(wideIs(back, bad16), "unpaired UTF-16 halves");
    zv_FileClose(1);
    spit("odd16.txt", "a\0b", 3);
    openEnc("odd16.txt", ZV_MODE_INPUT, 1, "utf-16");
    zv_FileLineInputWstr(1, back, 16);
    static const uint32_t odd[] = {'a', 0xFFFD, 0};
    ZVT_CHECK(wideIs(back, odd), "an odd last byte of UTF-16");
    zv_FileClose(1);

    /* a destination shorter than the line keeps what fits */
    spit("long.txt", "abcdefgh\n", 9);
    openEnc("long.txt", ZV_MODE_INPUT, 1, "utf-8");
    uint32_t small[4];
    /* The size includes the terminator, so 4 leaves room for three characters. */
    zv_FileLineInputWstr(1, small, 4);
    static const uint32_t abc[] = {'a', 'b', 'c', 0};
    ZVT_CHECK(wideIs(small, abc), "LINE INPUT # into a WSTRING * 4");
    zv_FileClose(1);
}

static void testInputItems(void)
{
    openEnc("items.txt", ZV_MODE_OUTPUT, 1, "utf-16");
    static const uint32_t q[] = {0x20AC, ',', ' ', 'x', 0};
    /* The item holds a comma and a blank, so it can only be read back whole because WRITE # puts
       quotes around it. The 2 ends an item with a comma instead of a newline. */
    zv_WriteWstr(1, (uint32_t *)q, 2);
    zv_WriteInt(1, 12, 2);
    zv_PrintWstr(1, (uint32_t *)text, 1);
    zv_FileClose(1);

    openEnc("items.txt", ZV_MODE_INPUT, 1, "utf-16");
    uint32_t a[16], c[16];
    int32_t n = 0;
    zv_FileInput(1);
    zv_InputWstr(a, 16);
    zv_InputInt(&n);
    zv_InputWstr(c, 16);
    ZVT_CHECK(wideIs(a, q), "INPUT # of a quoted wide item");
    ZVT_CHECK(n == 12, "INPUT # of a number between wide items: %d", n);
    ZVT_CHECK(wideIs(c, text), "INPUT # of a wide item outside the 16-bit plane");
    zv_FileClose(1);

    openEnc("items.txt", ZV_MODE_INPUT, 1, "utf-16");
    /* Three characters are the opening quote, the euro sign and the comma, since the quotes are
       plain text to WINPUT$. The 8-bit read below goes on at the character after them. */
    uint32_t *w = zv_FileWstrInput(3, 1);
    static const uint32_t first3[] = {'"', 0x20AC, ',', 0};
    ZVT_CHECK(wideIs(w, first3), "WINPUT$(3, #1) counts characters");
    zv_WstrDelete(w);
    ZVSTRING *s = zv_FileStrInput(3, 1);
    ZVT_CHECK_STR(s, " x\"", "INPUT$ after WINPUT$");
    zv_StrDelete(s);
    /* The mark takes 2 bytes and the six characters read so far 2 bytes each, 14 in all. */
    ZVT_CHECK(zv_FileLocation(1) == 2 + 6 * 2, "LOC counts the bytes of the encoding: %lld",
              (long long)zv_FileLocation(1));
    zv_FileClose(1);
}

static void testAppend(void)
{
    spit("app16.txt", "\xFE\xFF\0a\0\n", 6);
    /* The encoding name alone would give little-endian output, as the new file below shows; here
       the mark already in the file decides, so "b" is added as 00 62 and no second mark is
       written. */
    openEnc("app16.txt", ZV_MODE_APPEND, 1, "utf-16");
    zv_PrintString(1, lit("b"), 1);
    zv_FileClose(1);
    ZVT_CHECK(fileIs("app16.txt", "\xFE\xFF\0a\0\n\0b\0\n", 10), "APPEND keeps the file's byte order and mark");
    /* The file must not exist, or no mark would be due; the result is ignored because normally
       there is nothing to remove. */
    unlink(pathOf("new16.txt"));
    openEnc("new16.txt", ZV_MODE_APPEND, 1, "utf-16");
    zv_PrintString(1, lit("c"), 0);
    zv_FileClose(1);
    ZVT_CHECK(fileIs("new16.txt", "\xFF\xFE" "c\0", 4), "APPEND to a new file starts with the mark");
}

int main(void)
{
    if (!mkdtemp(dir)) {
        perror("mkdtemp");
        return 1;
    }
    testWrite();
    testRead();
    testInputItems();
    testAppend();
    char cmd[128];
    snprintf(cmd, sizeof cmd, "rm -rf %s", dir);
    /* A failed removal is only reported and does not change the test result. */
    if (system(cmd) != 0) fprintf(stderr, "could not remove %s\n", dir);
    return zvt_Done();
}
