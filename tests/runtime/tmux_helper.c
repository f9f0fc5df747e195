/* Run by rt_tmux_test inside a tmux pane, as a compiled program would call
   the runtime: COLOR, CLS, LOCATE, PRINT, SCREEN(), CSRLIN, POS, and keys
   read with GETKEY and INKEY from a real terminal. */
#include <stdint.h>
#include <string.h>

#include "zv_rt.h"

static ZVSTRING *lit(const char *s) { return zv_StrAllocTempDescZEx((char *)s, (int64_t)strlen(s)); }

int main(int argc, char **argv)
{
    zv_Init(argc, argv, 0);
    zv_Color(14, 1, 0);
    zv_Cls((int32_t)0xFFFF0000u);
    zv_Locate(5, 10, -1, 0, 0);
    zv_PrintString(0, lit("yellow on blue"), 1);
    zv_Color(7, 0, 0);
    zv_Locate(8, 3, -1, 0, 0);
    zv_PrintString(0, lit("row 8"), 0);
    zv_PrintString(0, lit(" csrlin"), 0);
    zv_PrintInt(0, zv_GetY(), 0);
    zv_PrintString(0, lit(" pos"), 0);
    zv_PrintInt(0, zv_GetX(), 1);
    zv_PrintString(0, lit("screen(5,10)="), 0);
    zv_PrintInt(0, (int32_t)zv_ReadXY(10, 5, 0), 0);
    zv_PrintString(0, lit(" attr="), 0);
    zv_PrintInt(0, (int32_t)zv_ReadXY(10, 5, 1), 1);
    zv_Locate(20, 1, -1, 0, 0);
    zv_PrintString(0, lit("READY"), 1);
    /* the test sends the Up arrow, then "x" */
    int32_t k1 = zv_Getkey(), k2 = zv_Getkey();
    zv_PrintString(0, lit("KEYS"), 0);
    zv_PrintInt(0, k1, 0);
    zv_PrintInt(0, k2, 1);
    /* typed lines: LINE INPUT, then INPUT ; that keeps the cursor on its line */
    ZVSTRING name = {NULL, 0, 0};
    int32_t age = 0;
    zv_LineInput(lit("Name"), &name, -1, 0, -1, -1);
    zv_ConsoleInput(lit("Age"), -1, 0);
    zv_InputInt(&age);
    zv_PrintString(0, lit(" ok"), 1);
    zv_PrintString(0, lit("Hi "), 0);
    zv_PrintString(0, &name, 0);
    zv_PrintInt(0, age, 0);
    zv_PrintInt(0, zv_GetY(), 1);
    zv_StrDelete(&name);
    /* "q" ends the program */
    while (zv_Getkey() != 'q') {
    }
    zv_End(0);
}
