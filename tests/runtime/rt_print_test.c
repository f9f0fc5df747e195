/* PRINT, LPRINT and WRITE: the masks, 14-column zones, SPC and TAB, the
   number forms, and the printer's file; console output that does not go to
   a terminal carries no escape codes. */
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include "zv_con.h"
#include "zv_str.h"
#include "zvt.h"

/* Mask bits that can be combined, as in QB | NL (0x11). A mask of 0 leaves the cursor right behind
   the item, so the next one follows without a gap. */
enum { NL = 1, ZONE = 2, QB = 0x10 };

/* The temporary points at s instead of copying it, so the characters must live until the print
   call has consumed the descriptor. */
static ZVSTRING *lit(const char *s) { return zv_StrAllocTempDescZEx((char *)s, (int64_t)strlen(s)); }

typedef struct CASE {
    const char *name;
    void (*run)(void);
    const char *want;
} CASE;

/* "a" fills column 1 and ZONE moves on to column 15, hence 13 blanks before "b". */
static void zones(void)
{
    zv_PrintString(0, lit("a"), ZONE);
    zv_PrintString(0, lit("b"), NL);
}
static void zoneFull(void)
{
    zv_PrintString(0, lit("12345678901234"), ZONE); /* ends at a zone start: one more zone */
    zv_PrintString(0, lit("x"), NL);
}
static void zoneThirteen(void)
{
    zv_PrintString(0, lit("1234567890123"), ZONE); /* one blank left before the zone */
    zv_PrintString(0, lit("x"), NL);
}
static void zoneEmpty(void)
{
    zv_PrintVoid(0, ZONE); /* PRINT , "x" */
    zv_PrintString(0, lit("x"), NL);
}
/* With mask 0 the sign position is the only separator: numbers that are not negative start with a
   blank, negative ones with their minus, and booleans print as bare words. The extreme values
   check that no sign or digit is lost at the limits of a type. */
static void numbers(void)
{
    zv_PrintInt(0, 5, 0);
    zv_PrintInt(0, -5, 0);
    zv_PrintDouble(0, 0.5, 0);
    zv_PrintSingle(0, 1.0f / 3.0f, 0);
    zv_PrintLongint(0, INT64_MIN, 0);
    zv_PrintULongint(0, UINT64_MAX, 0);
    zv_PrintByte(0, -128, 0);
    zv_PrintUByte(0, 255, 0);
    zv_PrintShort(0, -32768, 0);
    zv_PrintUShort(0, 65535, 0);
    zv_PrintUInt(0, 4294967295u, 0);
    zv_PrintBool(0, 1, 0);
    zv_PrintBool(0, 0, NL);
}
/* QB adds a blank behind a number but none behind a string: " 5 ", "-5 ", "s" and " 2.5 " join to
   the wanted line. */
static void numbersQb(void)
{
    zv_PrintInt(0, 5, QB);
    zv_PrintInt(0, -5, QB);
    zv_PrintString(0, lit("s"), QB);
    zv_PrintDouble(0, 2.5, QB | NL);
}
/* The sign position counts towards the zone: " 1" and "-2" are two characters each, so 12 blanks
   follow either of them. */
static void numberZones(void)
{
    zv_PrintInt(0, 1, ZONE);
    zv_PrintInt(0, -2, ZONE);
    zv_PrintDouble(0, 3.5, NL);
}
static void bare(void)
{
    zv_PrintVoid(0, NL);
    zv_PrintVoid(0, 0); /* PRINT ; */
    zv_PrintVoid(0, QB | NL);
}
static void spcTab(void)
{
    zv_PrintString(0, lit("ab"), 0);
    zv_PrintSPC(0, 3);
    zv_PrintString(0, lit("c"), 0);
    zv_PrintSPC(0, -4); /* nothing */
    /* "ab", three blanks and "c" end in column 6, so the cursor is in column 7 and three blanks
       lead to column 10. */
    zv_PrintTab(0, 10);
    zv_PrintString(0, lit("d"), 0);
    zv_PrintTab(0, 3); /* behind column 3: next line first */
    zv_PrintString(0, lit("e"), 0);
    zv_PrintTab(0, 4); /* already there */
    zv_PrintString(0, lit("f"), 0);
    zv_PrintTab(0, 0); /* column 1 */
    /* Also taken as column 1, where the cursor already is, so no second newline appears. */
    zv_PrintTab(0, -7);
    zv_PrintString(0, lit("g"), NL);
}
/* WRITE puts strings in quotes, turns ZONE into a comma and gives numbers no leading blank. */
static void writes(void)
{
    zv_WriteString(0, lit("a b"), ZONE);
    zv_WriteInt(0, 1, ZONE);
    zv_WriteDouble(0, -2.5, ZONE);
    zv_WriteBool(0, 1, ZONE);
    zv_WriteSingle(0, 0.5f, NL);
    zv_WriteVoid(0, NL);
}
static void tempsConsumed(void)
{
    ZVSTRING r = zvt_Var("result");
    /* The characters move from r into the temporary, so r is left empty and needs no delete here. */
    zv_PrintString(0, zv_StrAllocTempResult(&r), 0);
    ZVSTRING c = {NULL, 0, 0};
    zv_PrintString(0, zv_StrConcat(&c, "x", 0, "y", 0), 0);
    ZVT_CHECK(c.data == NULL, "concatenation result consumed by PRINT");
    ZVSTRING v = zvt_Var("var");
    zv_PrintString(0, &v, NL);
    ZVT_CHECK_STR(&v, "var", "PRINT leaves a variable alone");
    zv_StrDelete(&v);
    /* A NULL string prints as an empty one; only the newline of the mask comes out. */
    zv_PrintString(0, NULL, NL);
}

/* The cases run in one process, and each ends its output with a newline, so the next one starts in
   column 1. */
static const CASE cases[] = {
    {"zones", zones, "a             b\n"},
    {"zone after 14 columns", zoneFull, "12345678901234              x\n"},
    {"zone after 13 columns", zoneThirteen, "1234567890123 x\n"},
    {"zone from column 1", zoneEmpty, "              x\n"},
    {"numbers", numbers,
     " 5-5 0.5 0.3333333-9223372036854775808 18446744073709551615-128 255-32768 65535 4294967295truefalse\n"},
    {"qb numbers", numbersQb, " 5 -5 s 2.5 \n"},
    {"number zones", numberZones, " 1            -2             3.5\n"},
    {"bare print", bare, "\n\n"},
    {"spc and tab", spcTab, "ab   c   d\n  ef\ng\n"},
    {"write", writes, "\"a b\",1,-2.5,true,0.5\n\n"},
    {"temporaries", tempsConsumed, "resultxyvar\n\n"},
};

static void testCases(void)
{
    for (size_t i = 0; i < sizeof cases / sizeof cases[0]; i++) {
        int32_t pool = zv__Tls()->poolcount;
        zvt_CaptureBegin();
        cases[i].run();
        char *got = zvt_CaptureEnd();
        ZVT_CHECK(strcmp(got, cases[i].want) == 0, "%s: got \"%s\", want \"%s\"", cases[i].name, got, cases[i].want);
        /* The pool is not filled beforehand, so new descriptors may raise the count when they are
           returned; only a drop means that a temporary was kept. */
        ZVT_CHECK(zv__Tls()->poolcount >= pool, "%s: temporaries returned", cases[i].name);
        free(got);
    }
}

static void testBadFile(void)
{
    /* Cleared first so that the ERR value checked below can only come from this PRINT. */
    zv_ErrorSetNum(0);
    ZVSTRING v = zvt_Var("x");
    zv_PrintString(17, &v, NL);
    ZVT_CHECK(zv_ErrorGetNum() == 1, "PRINT to a file number that is not open: ERR %d", zv_ErrorGetNum());
    zv_PrintString(17, zv_StrAllocTempDescZ("temp"), NL); /* still consumed (the sanitizer watches) */
    zv_StrDelete(&v);
    zv_ErrorSetNum(0);
}

static void printerChild(void *arg)
{
    /* Set before the first printer call, so that the runtime finds the file name when it opens the
       printer. */
    setenv("ZV_PRINTER", (const char *)arg, 1);
    zv_LPrintString(-1, lit("first"), ZONE);
    zv_LPrintInt(-1, 42, NL);
    zv_PrintSPC(-1, 2);
    /* LPRINT with number 0 reaches the same printer as -1, and continues behind the two blanks of
       SPC. */
    zv_LPrintString(0, lit("default number"), NL);
    zv_End(0);
}

static void testPrinter(void)
{
    /* An array and not a pointer to a literal, because mkstemp writes the final name over the X
       characters. */
    char path[] = "/tmp/zvt_lptXXXXXX";
    int fd = mkstemp(path);
    close(fd);
    int rc = zvt_RunChild(printerChild, path, NULL, NULL, NULL);
    ZVT_CHECK(rc == 0, "printer child exit %d", rc);
    FILE *f = fopen(path, "r");
    char buf[256] = {0};
    /* If the file cannot be opened, n is 0 and the comparison below fails on an empty text. */
    size_t n = f ? fread(buf, 1, sizeof buf - 1, f) : 0;
    buf[n] = '\0';
    if (f) fclose(f);
    unlink(path);
    ZVT_CHECK(strcmp(buf, "first          42\n  default number\n") == 0, "printer file: \"%s\"", buf);
}

/* Settings and queries of a printer that cannot be opened lose no output. */
static void printerSettingsChild(void *arg)
{
    setenv("ZV_PRINTER", (const char *)arg, 1);
    /* Two widths, by device name and by file number, and a position query: none of them sends a
       character to the printer. */
    zv_WidthDev(lit("lpt1:"), 60);
    zv_WidthFile(-1, 60);
    zv_LPos(0);
    zv_End(0);
}

/* Printer output that cannot be written is reported at the end and the
   exit status says so. */
static void testPrinterLost(void)
{
    char *err = NULL;
    /* /dev/full can be opened but refuses writes, so this covers the failing write; the missing
       directory below covers the failing open. The child asks for status 0 in both, and the lost
       output turns it into 1. */
    int rc = zvt_RunChild(printerChild, (void *)"/dev/full", NULL, NULL, &err);
    ZVT_CHECK(rc == 1, "printer output lost: exit %d", rc);
    ZVT_CHECK(strstr(err, "runtime error 3") != NULL, "printer output lost: report \"%s\"", err);
    free(err);
    rc = zvt_RunChild(printerChild, (void *)"/nonexistent/dir/printer", NULL, NULL, &err);
    ZVT_CHECK(rc == 1, "no printer to write to: exit %d", rc);
    ZVT_CHECK(strstr(err, "runtime error 3") != NULL, "no printer to write to: report \"%s\"", err);
    free(err);
    rc = zvt_RunChild(printerSettingsChild, (void *)"/nonexistent/dir/printer", NULL, NULL, &err);
    ZVT_CHECK(rc == 0 && err[0] == '\0', "only settings of a missing printer: exit %d, \"%s\"", rc, err);
    free(err);
}

/* What a program puts on a console that is not a terminal: text only. */
static void plainChild(void *arg)
{
    ZV_UNUSED(arg);
    zv_Init(0, NULL, 0);
    zv_Color(14, 1, 0);
    zv_Cls((int32_t)0xFFFF0000u);
    zv_PrintString(0, lit("title"), NL);
    /* The cursor is in row 2 after "title", so plain text gets there with one newline and four
       blanks. */
    zv_Locate(3, 5, 0, 0, 0);
    zv_PrintString(0, lit("at 3,5"), 0);
    zv_Locate(1, 1, 1, 0, 0); /* behind: plain text cannot go back */
    zv_PrintString(0, lit("!"), NL);
    zv_Color(7, 0, 0);
    zv_Cls(0);
    /* CLS has set the position back to row 1, column 1 without any output. Printing " 1" takes two
       columns, so the column read next is 3. */
    zv_PrintInt(0, zv_GetY(), 0);
    zv_PrintInt(0, zv_GetX(), NL);
    zv_End(0);
}

static void testPlainConsole(void)
{
    char *out = NULL;
    int rc = zvt_RunChild(plainChild, NULL, NULL, &out, NULL);
    ZVT_CHECK(rc == 0, "plain console child exit %d", rc);
    ZVT_CHECK(strchr(out, '\x1b') == NULL, "no escape code in redirected output");
    ZVT_CHECK(strcmp(out, "title\n\n    at 3,5!\n 1 3\n") == 0, "plain console: \"%s\"", out);
    free(out);
}

int main(void)
{
    testCases();
    testBadFile();
    testPrinter();
    testPrinterLost();
    testPlainConsole();
    return zvt_Done();
}
