/* The console statements on a console that is not a terminal: results of
   COLOR, LOCATE, WIDTH, VIEW PRINT, the page calls, SCREEN() from the
   shadow of the screen, and graphics hooks taking the console over. */
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include "zv_conhooks.h"
#include "zv_str.h"
#include "zvt.h"

#define ZV_KEY_EXT_TEST ((72 << 8) | 0xFF)

static ZVSTRING *lit(const char *s) { return zv_StrAllocTempDescZEx((char *)s, (int64_t)strlen(s)); }

static void statements(void *arg)
{
    ZV_UNUSED(arg);
    zv_Init(0, NULL, 0);
    uint32_t c0 = zv_Color(4, 2, 0);
    uint32_t c1 = zv_Color(0, 5, 1); /* COLOR , 5 */
    uint32_t c2 = zv_Color(6, 0, 2); /* COLOR 6 */
    uint32_t c3 = zv_Color(0, 0, 3); /* (each in its own statement: calls in one
                                        argument list run in no fixed order) */
    printf("color %X %X %X %X\n", c0, c1, c2, c3);
    zv_Cls((int32_t)0xFFFF0000u);
    zv_PrintString(0, lit("AB"), 1);
    zv_PrintString(0, lit("cd"), 0);
    uint32_t a = zv_ReadXY(1, 1, 0), b = zv_ReadXY(2, 1, 0), c = zv_ReadXY(1, 2, 0), at = zv_ReadXY(1, 1, 1);
    uint32_t out = zv_ReadXY(99, 1, 0);
    int32_t loc = zv_Locate(0, 0, -1, 0, 0);
    zv_PrintVoid(0, 1);
    printf("screen %u %u %u attr %X outside %u locate %X\n", a, b, c, at, out, loc);
    int32_t w0 = zv_Width(-1, -1);
    int32_t w1 = zv_Width(40, -1);
    int32_t w2 = zv_Width(-1, -1);
    printf("width %X\n", w0);
    printf("set width %d now %X\n", w1, w2);
    int32_t v0 = zv_ConsoleView(3, 10);
    int32_t v1 = zv_ConsoleView(-1, -1);
    printf("view %d query %X\n", v0, v1);
    int32_t v2 = zv_ConsoleView(20, 10);
    int32_t e2 = zv_ErrorGetNum();
    printf("bad view %d err %d\n", v2, e2);
    int32_t v3 = zv_ConsoleView(0, 0);
    int32_t v4 = zv_ConsoleView(-1, -1);
    printf("reset %d query %X\n", v3, v4);
    int32_t p0 = zv_PageSet(-1, -1), p1 = zv_PageSet(0, 0), p2 = zv_PageCopy(0, 0), p3 = zv_PageCopy(1, 0);
    printf("pages %d %d %d %d\n", p0, p1, p2, p3);
    int32_t d0 = zv_WidthDev(lit("scrn:"), -1), d1 = zv_WidthDev(lit("nonsense"), 10);
    printf("widthdev %d %d\n", d0, d1);
    zv_End(0);
}

static void testStatements(void)
{
    char *out = NULL;
    zvt_RunChild(statements, NULL, NULL, &out, NULL);
    const char *want = "color 7 20004 50004 50006\n"
                       "AB\n"
                       "cd\n"
                       "screen 65 66 99 attr 56 outside 0 locate 10203\n"
                       "width 190050\n"
                       "set width 0 now 190028\n"
                       "view 0 query A0003\n"
                       "bad view 1 err 1\n"
                       "reset 0 query 190001\n"
                       "pages 0 0 0 1\n"
                       "widthdev 40 1\n";
    ZVT_CHECK(strcmp(out, want) == 0, "console statements: \"%s\"", out);
    free(out);
}

/* A graphics screen's hooks take the console over. */
static char hooked[256];
static size_t nhooked;
static void hookPrint(const char *text, size_t len)
{
    if (nhooked + len < sizeof hooked) memcpy(hooked + nhooked, text, len), nhooked += len;
}
static void hookGetXY(int32_t *col, int32_t *row)
{
    *col = 7;
    *row = 3;
}
static int32_t hookGetKey(int32_t wait)
{
    ZV_UNUSED(wait);
    return ZV_KEY_EXT_TEST;
}

static void testHooks(void)
{
    ZV_CONSOLE_HOOKS h;
    memset(&h, 0, sizeof h);
    h.PrintText = hookPrint;
    h.GetXY = hookGetXY;
    h.GetKey = hookGetKey;
    zv_SetConsoleHooks(&h);
    zv_PrintString(0, lit("to the screen"), 2);
    ZVT_CHECK(zv_GetX() == 7 && zv_GetY() == 3 && zv_Pos(0) == 7, "POS and CSRLIN from the hooks");
    ZVSTRING *k = zv_Inkey();
    ZVT_CHECK_BYTES(k, "\xffH", 2, "INKEY of an extended key");
    zv_hStrDelTemp(k);
    k = zv_InkeyQB();
    ZVT_CHECK_BYTES(k, "\0H", 2, "qb INKEY of an extended key");
    zv_hStrDelTemp(k);
    ZVT_CHECK(zv_Getkey() == ZV_KEY_EXT_TEST, "GETKEY through the hooks");
    zv_SetConsoleHooks(NULL);
    hooked[nhooked] = '\0';
    /* the zone after column 7 + 13 characters: up to column 29 */
    ZVT_CHECK(strcmp(hooked, "to the screen        ") == 0, "PRINT through the hooks: \"%s\"", hooked);
}

/* OUT and WAIT are error-checked: the code they return is ERR as well. */
static void testPortErr(void)
{
    zv_ErrorSetNum(0);
    ZVT_CHECK(zv_Out(0x123, 1) == 1 && zv_ErrorGetNum() == 1, "OUT to a port there is not: error 1, ERR 1");
    ZVT_CHECK(zv_Out(0x3C8, 1) == 0 && zv_ErrorGetNum() == 0, "OUT to the palette port");
    ZVT_CHECK(zv_Wait(0x60, 1, 0) == 1 && zv_ErrorGetNum() == 1, "WAIT on a port that never changes");
    zv_ErrorSetNum(0);
}

/* Console output that cannot be written (a full disk) is reported at the
   end and the exit status says so; output that was written ends with 0. */
static void printToFull(void *arg)
{
    int fd = open((const char *)arg, O_WRONLY);
    if (fd >= 0) dup2(fd, 1);
    zv_Init(0, NULL, 0);
    for (int i = 0; i < 2000; i++) zv_PrintString(0, lit("a line of console output"), 1);
    zv_End(0);
}

static void testLostOutput(void)
{
    char *err = NULL;
    int rc = zvt_RunChild(printToFull, (void *)"/dev/full", NULL, NULL, &err);
    ZVT_CHECK(rc == 1, "console output lost on a full disk: exit status %d", rc);
    ZVT_CHECK(strstr(err, "runtime error 3") != NULL, "console output lost: report \"%s\"", err);
    free(err);
    rc = zvt_RunChild(printToFull, (void *)"/dev/null", NULL, NULL, &err);
    ZVT_CHECK(rc == 0 && err[0] == '\0', "console output written: exit status %d, \"%s\"", rc, err);
    free(err);
}

int main(void)
{
    testPortErr();
    testStatements();
    testHooks();
    testLostOutput();
    return zvt_Done();
}
