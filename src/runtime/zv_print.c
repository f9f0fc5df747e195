/* PRINT, LPRINT and WRITE of every value kind, SPC and TAB.

   The mask after a value: bit 0 a line end, bit 1 the next print zone
   (PRINT) or a comma (WRITE), bit 4 qb-style printing. Zones are 14
   columns wide and always start after at least one blank. A number prints
   its STR text behind a blank when it is not negative; qb-style printing
   adds a blank after it. File number 0 is the console, -1 the printer. */
#include <string.h>

#include "zv_dev.h"
#include "zv_num.h"
#include "zv_str.h"

#define ZV_PRINT_NEWLINE 0x1
#define ZV_PRINT_ZONE 0x2
#define ZV_PRINT_QB 0x10
#define ZV_ZONE_WIDTH 14

static const char zv_blanks[] = "                                                                ";
/* The terminating zero byte of the array is left out of the count, so it can never be written as
   part of a run of blanks. */
#define ZV_BLANKS_CHUNK ((int64_t)sizeof zv_blanks - 1)

/* Writes n blanks in pieces taken from the constant above. A zero or negative n writes nothing, so
   callers pass the result of a subtraction or a user's count without testing it first. */
static void zv_Blanks(ZV_FILE *f, int64_t n)
{
    while (n > 0) {
        int64_t k = n < ZV_BLANKS_CHUNK ? n : ZV_BLANKS_CHUNK;
        /* A nonzero result from the device ends the run at once, so a failing device is not tried
           again for each remaining piece. */
        if (zv__DevWrite(f, zv_blanks, k)) return;
        n -= k;
    }
}

static void zv_NewLine(ZV_FILE *f)
{
    zv__DevWrite(f, "\n", 1);
}

/* Moves to the next print zone, or to the next line when the zone would
   start beyond the line width. */
static void zv_NextZone(ZV_FILE *f)
{
    int64_t col = zv__DevColumn(f);
    /* Columns count from 0 here. Column 0 leads to 14, column 13 also to 14 with a single blank,
       and column 14 to 28: the division rounds down before the 1 is added, so next is always
       greater than col. */
    int64_t next = (col / ZV_ZONE_WIDTH + 1) * ZV_ZONE_WIDTH;
    int32_t width = zv__DevWidth(f);
    /* With a width of 80, column 60 moves on to 70, but column 70 would need 84 and starts a new
       line instead. A width of zero or less means there is no limit. */
    if (width > 0 && next >= width) zv_NewLine(f);
    else zv_Blanks(f, next - col);
}

static void zv_PrintEnd(ZV_FILE *f, int32_t mask)
{
    /* With both bits set the zone move comes first and the line end second; the other order would
       leave blanks at the start of the new line. */
    if (mask & ZV_PRINT_ZONE) zv_NextZone(f);
    if (mask & ZV_PRINT_NEWLINE) zv_NewLine(f);
}

/* True when what follows a value is a line end alone, which then goes out
   in the same write as the value. */
static int zv_EndsLine(int32_t mask)
{
    /* The qb bit plays no part: mask 0x11 counts as a line end alone, while 0x3 does not, because
       the move to the next zone has to happen between the value and the line end. */
    return (mask & (ZV_PRINT_NEWLINE | ZV_PRINT_ZONE)) == ZV_PRINT_NEWLINE;
}

/* What follows a value by its mask (shared with the wide printers). */
void zv__PrintEnd(ZV_FILE *f, int32_t mask) ZV_HIDDEN;
/* Gives the static zv_PrintEnd a name that other sources of the runtime can link to; the hidden
   visibility keeps that name out of the library's exported symbols. */
void zv__PrintEnd(ZV_FILE *f, int32_t mask)
{
    zv_PrintEnd(f, mask);
}

/* The device of a PRINT; LPRINT always writes to the printer. */
static ZV_FILE *zv_PrintDev(int32_t fnum, int lprint)
{
    /* Only file number 0 is turned into the printer's number. Any other number reaches zv__FileGet
       unchanged, with lprint set or not. */
    return zv__FileGet(lprint && fnum == 0 ? ZV_FNUM_PRINTER : fnum);
}

/* A number's text as PRINT shows it. */
static void zv_PrintNumText(int32_t fnum, int lprint, const char *text, int n, int32_t mask)
{
    ZV_FILE *f = zv_PrintDev(fnum, lprint);
    if (!f) return;
    /* The three extra bytes are for the blank in front, the qb blank behind and the line end.
       Lengths are passed explicitly, so the buffer needs no terminator. */
    char buf[ZV_NUMBUF + 3];
    int k = 0;
    /* The blank stands where a minus sign would be: 5 becomes " 5" and -5 stays "-5". With the qb
       bit they become " 5 " and "-5 ". */
    if (text[0] != '-') buf[k++] = ' ';
    memcpy(buf + k, text, (size_t)n);
    k += n;
    if (mask & ZV_PRINT_QB) buf[k++] = ' ';
    if (zv_EndsLine(mask)) {
        buf[k++] = '\n';
        zv__DevWrite(f, buf, k);
        return;
    }
    /* The text goes out before zv_PrintEnd runs, because the next zone is worked out from the
       column the device reports at that moment. */
    zv__DevWrite(f, buf, k);
    zv_PrintEnd(f, mask);
}

/* Texts up to this length go out with their line end in one write. */
#define ZV_PRINT_JOIN 256

static void zv_PrintText(int32_t fnum, int lprint, const char *p, int64_t n, int32_t mask)
{
    ZV_FILE *f = zv_PrintDev(fnum, lprint);
    if (!f) return;
    /* The strict comparison keeps room for the line end: 255 bytes of text and the line end fill
       the buffer exactly. A text of 256 bytes or more is written directly from p, and its line end
       follows in a second write. */
    if (zv_EndsLine(mask) && n < ZV_PRINT_JOIN) {
        char buf[ZV_PRINT_JOIN];
        memcpy(buf, p, (size_t)n);
        buf[n] = '\n';
        zv__DevWrite(f, buf, n + 1);
        return;
    }
    zv__DevWrite(f, p, n);
    zv_PrintEnd(f, mask);
}

static void zv_PrintStr(int32_t fnum, int lprint, ZVSTRING *s, int32_t mask)
{
    ZV_STRARG a = zv__StrArgDesc(s);
    zv_PrintText(fnum, lprint, a.p, a.n, mask);
    /* Ends the use of the string argument, so it has to come after the last read through a.p. */
    zv__StrArgDone(&a);
}

/* Generates the whole family of printers for the name prefix P; LP is the lprint flag passed down.
   In the numeric rows the formatter runs while the arguments are evaluated, so b is filled before
   zv_PrintNumText reads it. Signed types widen through zv__FmtInt64 and unsigned ones through
   zv__FmtUInt64, so a UBYTE of 255 prints as 255 and not as -1. Booleans go through zv_PrintText
   and so get no blank in front. */
#define ZV_PRINT_ROWS(P, LP)                                                                     \
    void zv_##P##Void(int32_t fnum, int32_t mask) { zv_PrintText(fnum, LP, "", 0, mask); }       \
    void zv_##P##Bool(int32_t fnum, int8_t val, int32_t mask)                                    \
    {                                                                                            \
        zv_PrintText(fnum, LP, val ? "true" : "false", val ? 4 : 5, mask);                       \
    }                                                                                            \
    void zv_##P##Byte(int32_t fnum, int8_t val, int32_t mask)                                    \
    {                                                                                            \
        char b[ZV_NUMBUF];                                                                       \
        zv_PrintNumText(fnum, LP, b, zv__FmtInt64(b, val), mask);                                \
    }                                                                                            \
    void zv_##P##UByte(int32_t fnum, uint8_t val, int32_t mask)                                  \
    {                                                                                            \
        char b[ZV_NUMBUF];                                                                       \
        zv_PrintNumText(fnum, LP, b, zv__FmtUInt64(b, val), mask);                               \
    }                                                                                            \
    void zv_##P##Short(int32_t fnum, int16_t val, int32_t mask)                                  \
    {                                                                                            \
        char b[ZV_NUMBUF];                                                                       \
        zv_PrintNumText(fnum, LP, b, zv__FmtInt64(b, val), mask);                                \
    }                                                                                            \
    void zv_##P##UShort(int32_t fnum, uint16_t val, int32_t mask)                                \
    {                                                                                            \
        char b[ZV_NUMBUF];                                                                       \
        zv_PrintNumText(fnum, LP, b, zv__FmtUInt64(b, val), mask);                               \
    }                                                                                            \
    void zv_##P##Int(int32_t fnum, int32_t val, int32_t mask)                                    \
    {                                                                                            \
        char b[ZV_NUMBUF];                                                                       \
        zv_PrintNumText(fnum, LP, b, zv__FmtInt64(b, val), mask);                                \
    }                                                                                            \
    void zv_##P##UInt(int32_t fnum, uint32_t val, int32_t mask)                                  \
    {                                                                                            \
        char b[ZV_NUMBUF];                                                                       \
        zv_PrintNumText(fnum, LP, b, zv__FmtUInt64(b, val), mask);                               \
    }                                                                                            \
    void zv_##P##Longint(int32_t fnum, int64_t val, int32_t mask)                                \
    {                                                                                            \
        char b[ZV_NUMBUF];                                                                       \
        zv_PrintNumText(fnum, LP, b, zv__FmtInt64(b, val), mask);                                \
    }                                                                                            \
    void zv_##P##ULongint(int32_t fnum, uint64_t val, int32_t mask)                              \
    {                                                                                            \
        char b[ZV_NUMBUF];                                                                       \
        zv_PrintNumText(fnum, LP, b, zv__FmtUInt64(b, val), mask);                               \
    }                                                                                            \
    void zv_##P##Single(int32_t fnum, float val, int32_t mask)                                   \
    {                                                                                            \
        char b[ZV_NUMBUF];                                                                       \
        zv_PrintNumText(fnum, LP, b, zv__FmtSingle(b, val), mask);                               \
    }                                                                                            \
    void zv_##P##Double(int32_t fnum, double val, int32_t mask)                                  \
    {                                                                                            \
        char b[ZV_NUMBUF];                                                                       \
        zv_PrintNumText(fnum, LP, b, zv__FmtDouble(b, val), mask);                               \
    }                                                                                            \
    void zv_##P##String(int32_t fnum, ZVSTRING *s, int32_t mask) { zv_PrintStr(fnum, LP, s, mask); }

/* The two families differ only in the flag, which matters for file number 0 alone. Their names and
   types must agree with ZV_PRINT_PROTOS in zv_protos.h. */
ZV_PRINT_ROWS(Print, 0)
ZV_PRINT_ROWS(LPrint, 1)

void zv_PrintSPC(int32_t fnum, ZVINT n)
{
    ZV_FILE *f = zv__FileGet(fnum);
    if (f) zv_Blanks(f, n);
}

void zv_PrintTab(int32_t fnum, int32_t col)
{
    ZV_FILE *f = zv__FileGet(fnum);
    if (!f) return;
    /* TAB columns count from 1 and device columns from 0, so TAB(11) aims at 10. Column 1, 0 and
       negative columns all aim at the start of the line. */
    int64_t target = col > 1 ? (int64_t)col - 1 : 0;
    int32_t width = zv__DevWidth(f);
    /* A target beyond the line wraps around: with a width of 80, TAB(85) gives 84 and then 4. The
       test on width also prevents a division by zero. */
    if (width > 0) target %= width;
    int64_t cur = zv__DevColumn(f);
    /* A cursor already past the target cannot move back, so the target is reached on the next
       line: from column 20, TAB(11) ends the line and writes 10 blanks. A cursor exactly on the
       target writes nothing. */
    if (cur > target) {
        zv_NewLine(f);
        cur = 0;
    }
    zv_Blanks(f, target - cur);
}

/* ---- WRITE: numbers without blanks, strings quoted, commas between ---- */

static void zv_WriteText(int32_t fnum, const char *p, int64_t n, int quoted, int32_t mask)
{
    ZV_FILE *f = zv__FileGet(fnum);
    if (!f) return;
    if (quoted) zv__DevWrite(f, "\"", 1);
    zv__DevWrite(f, p, n);
    if (quoted) zv__DevWrite(f, "\"", 1);
    /* The comma is written before the line end when both bits are set. Unlike in PRINT, the zone
       bit never looks at the column here, and the qb bit has no effect. */
    if (mask & ZV_PRINT_ZONE) zv__DevWrite(f, ",", 1);
    if (mask & ZV_PRINT_NEWLINE) zv_NewLine(f);
}

/* An empty unquoted text, so only the comma or line end asked for by the mask appears. */
void zv_WriteVoid(int32_t fnum, int32_t mask) { zv_WriteText(fnum, "", 0, 0, mask); }

void zv_WriteBool(int32_t fnum, int8_t val, int32_t mask)
{
    zv_WriteText(fnum, val ? "true" : "false", val ? 4 : 5, 0, mask);
}

/* Generates one WRITE procedure for the type name T and C type CT. The formatter's text goes to
   zv_WriteText as it is, without the sign blank that zv_PrintNumText adds. */
#define ZV_WRITE_NUM(T, CT, FMT)                                                                 \
    void zv_Write##T(int32_t fnum, CT val, int32_t mask)                                         \
    {                                                                                            \
        char b[ZV_NUMBUF];                                                                       \
        zv_WriteText(fnum, b, FMT(b, val), 0, mask);                                             \
    }

/* Each formatter must match the signedness of its type, since the value is widened to the
   formatter's parameter type before it becomes text. */
ZV_WRITE_NUM(Byte, int8_t, zv__FmtInt64)
ZV_WRITE_NUM(UByte, uint8_t, zv__FmtUInt64)
ZV_WRITE_NUM(Short, int16_t, zv__FmtInt64)
ZV_WRITE_NUM(UShort, uint16_t, zv__FmtUInt64)
ZV_WRITE_NUM(Int, int32_t, zv__FmtInt64)
ZV_WRITE_NUM(UInt, uint32_t, zv__FmtUInt64)
ZV_WRITE_NUM(Longint, int64_t, zv__FmtInt64)
ZV_WRITE_NUM(ULongint, uint64_t, zv__FmtUInt64)
ZV_WRITE_NUM(Single, float, zv__FmtSingle)
ZV_WRITE_NUM(Double, double, zv__FmtDouble)

void zv_WriteString(int32_t fnum, ZVSTRING *s, int32_t mask)
{
    ZV_STRARG a = zv__StrArgDesc(s);
    /* The quotes are written even for an empty string, which appears as two quotes and so differs
       from the empty field of zv_WriteVoid. */
    zv_WriteText(fnum, a.p, a.n, 1, mask);
    zv__StrArgDone(&a);
}
