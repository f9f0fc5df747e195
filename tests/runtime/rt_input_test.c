/* INPUT, LINE INPUT, INPUT$, INKEY and GETKEY fed from standard input that
   is not a terminal: the parsing table of INPUT items, and what is echoed
   (nothing typed, but the line end the statement asks for). */
#include <stdio.h>
#include <stdlib.h>

#include "zv_con.h"
#include "zv_str.h"
#include "zvt.h"

static ZVSTRING *lit(const char *s) { return zv_StrAllocTempDescZEx((char *)s, (int64_t)strlen(s)); }

/* INPUT s$, n%, d#, t$ of one line, printing what was read. */
static void inputLine(void *arg)
{
    ZV_UNUSED(arg);
    ZVSTRING s = {NULL, 0, 0}, t = {NULL, 0, 0};
    int32_t n = -1;
    double d = -1;
    zv_ConsoleInput(lit("Values"), -1, -1);
    zv_InputString(&s, -1, 0);
    zv_InputInt(&n);
    zv_InputDouble(&d);
    zv_InputString(&t, -1, 0);
    printf("[%s][%d][%g][%s]", s.data ? s.data : "", n, d, t.data ? t.data : "");
    zv_StrDelete(&s);
    zv_StrDelete(&t);
}

static void testItems(void)
{
    static const struct {
        const char *in, *out;
    } cases[] = {
        {"abc,12,1.5,xyz\n", "Values? \n[abc][12][1.5][xyz]"},
        {"  abc  ,  12  ,  1.5  ,  x y  \n", "Values? \n[abc][12][1.5][x y]"},
        {"\"a, b\",3,4,\"  quoted  \"\n", "Values? \n[a, b][3][4][  quoted  ]"},
        {"\"a\" junk,3\n", "Values? \n[a][0][3][]"},
        {"only\n", "Values? \n[only][0][0][]"},
        {"x,2.5,1e3,\n", "Values? \n[x][2][1000][]"},
        {"x,3.5,&HFF\n", "Values? \n[x][4][255][]"},
        {"x,-7,-.25,last\r\n", "Values? \n[x][-7][-0.25][last]"},
        {",,,\n", "Values? \n[][0][0][]"},
        {"", "Values? \n[][0][0][]"},
        {"no line end", "Values? \n[no line end][0][0][]"},
        {"a,b,c,d,e,f\n", "Values? \n[a][0][0][d]"},
    };
    for (size_t i = 0; i < sizeof cases / sizeof cases[0]; i++) {
        char *out = NULL;
        int rc = zvt_RunChild(inputLine, NULL, cases[i].in, &out, NULL);
        ZVT_CHECK(rc == 0, "INPUT \"%s\": exit %d", cases[i].in, rc);
        ZVT_CHECK(strcmp(out, cases[i].out) == 0, "INPUT from \"%s\": \"%s\", want \"%s\"", cases[i].in, out,
                  cases[i].out);
        free(out);
    }
}

static void lines(void *arg)
{
    ZV_UNUSED(arg);
    ZVSTRING s = {NULL, 0, 0};
    char fix[6];
    int32_t b;
    /* no prompt: no question mark; a prompt with ";" gets one */
    zv_LineInput(lit(""), &s, -1, 0, -1, -1);
    printf("<%s>", s.data ? s.data : "");
    zv_LineInput(lit("Name"), &s, -1, 0, -1, -1);
    printf("<%s>", s.data ? s.data : "");
    zv_LineInput(lit("Plain: "), fix, sizeof fix, -1, 0, -1);
    printf("<%s>", fix);
    /* INPUT with no prompt asks "? " */
    zv_ConsoleInput(lit(""), -1, -1);
    zv_InputInt(&b);
    printf("<%d>", b);
    ZVSTRING *k = zv_FileStrInput(3, 0);
    printf("<%s>", k->data);
    zv_hStrDelTemp(k);
    zv_FileLineInput(0, &s, -1, 0);
    printf("<%s>", s.data ? s.data : "");
    /* INPUT ; keeps the line open: the cursor stays behind the prompt */
    zv_ConsoleInput(lit("Open"), -1, 0);
    zv_InputInt(&b);
    printf("<%d:%d>", b, zv_Pos(0));
    zv_PrintVoid(0, 1);
    b = zv_LineInput(lit(""), &s, -1, 0, 0, -1);
    printf("<%s:%d>", s.data ? s.data : "", b);
    zv_StrDelete(&s);
}

static void testLines(void)
{
    char *out = NULL;
    zvt_RunChild(lines, NULL, "first line\n  second, with comma\nlong fixed text\n42\nabcrest\n5\n", &out, NULL);
    ZVT_CHECK(strcmp(out, "<first line>Name? \n<  second, with comma>Plain: \n<long >? \n<42><abc><rest>Open? <5:7>\n<:17>") == 0,
              "LINE INPUT and INPUT$: \"%s\"", out);
    free(out);
}

static void keys(void *arg)
{
    ZV_UNUSED(arg);
    for (int i = 0; i < 5; i++) {
        ZVSTRING *k = zv_Inkey();
        printf("[%lld:%d]", (long long)k->len, k->len ? (unsigned char)k->data[0] : -1);
        zv_hStrDelTemp(k);
    }
    printf("(%d)", zv_Getkey());
    printf("(%d)", zv_Getkey());
}

static void testKeys(void)
{
    char *out = NULL;
    zvt_RunChild(keys, NULL, "a\x1b[A", &out, NULL);
    /* not a terminal: every byte is a key, and the end of input gives none */
    ZVT_CHECK(strcmp(out, "[1:97][1:27][1:91][1:65][0:-1](0)(0)") == 0, "INKEY from a pipe: \"%s\"", out);
    free(out);
}

int main(void)
{
    testItems();
    testLines();
    testKeys();
    return zvt_Done();
}
