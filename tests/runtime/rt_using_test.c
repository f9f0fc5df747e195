/* PRINT USING: numeric and string fields, literal text, signs, fills,
   exponents, values that do not fit, formats that start over. */
#include <stdio.h>
#include <stdlib.h>

#include "zv_str.h"
#include "zvt.h"

/* Drives PRINT USING through the runtime calls a program would make: zv_PrintUsingInit with the
   format, one typed call per value, then zv_PrintUsingEnd. The calls run between zvt_CaptureBegin
   and zvt_CaptureEnd, and the checks look at the captured text. LAST goes with the final value of
   a statement, whose expected text then ends in a newline; a final value with mask 0 leaves the
   line open. Failed checks are counted in the check library, and main returns zvt_Done as the exit
   status. */
#define LAST ((int32_t)0x80000001u)

static ZVSTRING *lit(const char *s) { return zv_StrAllocTempDescZEx((char *)s, (int64_t)strlen(s)); }

/* PRINT USING fmt; v (one number, the last item) */
static char *usingNum(const char *fmt, double v)
{
    zvt_CaptureBegin();
    zv_PrintUsingInit(lit(fmt));
    zv_PrintUsingDouble(0, v, LAST);
    zv_PrintUsingEnd(0);
    return zvt_CaptureEnd();
}

static void testNumbers(void)
{
    /* 1.25 is exact in binary, so "+1.3" and "-1.3" pin halves to rounding away from zero. A "%"
       marks a number wider than its field: -12 needs three places in "##". In "##.##^^^^" one
       place before the point is kept for the sign, so 234.56 becomes " 2.35E+02". */
    static const struct {
        const char *fmt;
        double v;
        const char *want;
    } cases[] = {
        {"###", 5, "  5"},
        {"###", -5, " -5"},
        {"###", 12.6, " 13"},
        {"#.##", 0.5, "0.50"},
        {"##.##", 0.5, " 0.50"},
        {".##", 0.5, ".50"},
        {"###.##", -12.345, "-12.35"},
        {"##", 123, "%123"},
        {"##", -12, "%-12"},
        {"+##.#", 1.25, " +1.3"},
        {"+##.#", -1.25, " -1.3"},
        {"##.#-", -1.5, " 1.5-"},
        {"##.#-", 1.5, " 1.5 "},
        {"##.#+", 1.5, " 1.5+"},
        {"$$###.##", 12.5, "  $12.50"},
        {"**###.##", 12.5, "***12.50"},
        {"**$##.##", 2.5, "***$2.50"},
        {"#,###,###", 1234567, "1,234,567"},
        {"##,###.##", 1234.5, " 1,234.50"},
        {"##.##^^^^", 234.56, " 2.35E+02"},
        {"##.##^^^^", -0.001234, "-1.23E-03"},
        {"+#.##^^^^^", 12345, "+1.23E+004"},
        {"#.#", -0.01, "0.0"},
        {"Total: ### units", 42, "Total:  42 units\n"},
        {"##_#", 7, " 7#"},
    };
    for (size_t i = 0; i < sizeof cases / sizeof cases[0]; i++) {
        char *got = usingNum(cases[i].fmt, cases[i].v);
        char want[128];
        /* The table leaves off the newline that LAST brings; the entry that already has one is
           compared as it stands. */
        snprintf(want, sizeof want, "%s%s", cases[i].want, strchr(cases[i].want, '\n') ? "" : "\n");
        ZVT_CHECK(strcmp(got, want) == 0, "USING \"%s\"; %g: \"%s\", want \"%s\"", cases[i].fmt, cases[i].v, got,
                  want);
        free(got);
    }
}

static void testMixed(void)
{
    /* One capture spans all the statements below, so their order must match the lines of want. */
    zvt_CaptureBegin();
    /* PRINT USING "! \  \ & ###"; "alpha"; "bravo"; "charlie"; 7 */
    zv_PrintUsingInit(lit("[!] [\\  \\] [&] ###"));
    zv_PrintUsingStr(0, lit("alpha"), 0);
    /* Two backslashes with two spaces between them make a field of four characters, so "bravo" is
       cut to "brav". */
    zv_PrintUsingStr(0, lit("bravo"), 0);
    zv_PrintUsingStr(0, lit("charlie"), 0);
    zv_PrintUsingLongint(0, 7, LAST);
    zv_PrintUsingEnd(0);
    /* more values than fields: the format starts over */
    zv_PrintUsingInit(lit("<##>"));
    zv_PrintUsingLongint(0, 1, 0);
    zv_PrintUsingLongint(0, 2, 0);
    zv_PrintUsingLongint(0, 3, LAST);
    zv_PrintUsingEnd(0);
    /* a trailing ";" keeps the line open, the text after the field still comes */
    zv_PrintUsingInit(lit("(##) apples"));
    zv_PrintUsingLongint(0, 5, 0);
    zv_PrintUsingEnd(0);
    /* The bar is printed by a separate statement and must land right after "apples", which shows
       that no newline came before it. */
    zv_PrintString(0, lit("|"), 1);
    /* short strings are padded, empty ones too */
    zv_PrintUsingInit(lit("[\\   \\][!]"));
    zv_PrintUsingStr(0, lit("ab"), 0);
    zv_PrintUsingStr(0, lit(""), LAST);
    zv_PrintUsingEnd(0);
    /* every digit of a large integer */
    zv_PrintUsingInit(lit("####################"));
    /* The sign and 19 digits fill the 20 places exactly, so neither padding nor "%" may appear. */
    zv_PrintUsingLongint(0, INT64_MIN, LAST);
    zv_PrintUsingEnd(0);
    zv_PrintUsingInit(lit("####################"));
    /* A detour through double would show here: UINT64_MAX would round up to 18446744073709551616. */
    zv_PrintUsingULongint(0, UINT64_MAX, LAST);
    zv_PrintUsingEnd(0);
    zv_PrintUsingInit(lit("## &"));
    /* The same BOOLEAN prints as -1 in a numeric field and as "true" in an "&" field. */
    zv_PrintUsingBoolean(0, 1, 0);
    zv_PrintUsingBoolean(0, 1, LAST);
    zv_PrintUsingEnd(0);
    char *got = zvt_CaptureEnd();
    const char *want = "[a] [brav] [charlie]   7\n< 1>< 2>< 3>\n( 5) apples|\n[ab   ][ ]\n"
                       "-9223372036854775808\n18446744073709551615\n-1 true\n";
    ZVT_CHECK(strcmp(got, want) == 0, "mixed: \"%s\"", got);
    free(got);
}

static void testErrors(void)
{
    zvt_CaptureBegin();
    zv_PrintUsingInit(lit("no fields"));
    int32_t r1 = zv_PrintUsingDouble(0, 1, LAST);
    zv_PrintUsingEnd(0);
    zv_PrintUsingInit(lit("###"));
    int32_t r2 = zv_PrintUsingStr(0, zv_StrAllocTempDescZ("text"), LAST);
    zv_PrintUsingEnd(0);
    zv_PrintUsingInit(lit("&"));
    /* A DOUBLE does not fit an "&" field, although testMixed puts a BOOLEAN in one. */
    int32_t r3 = zv_PrintUsingDouble(0, 1, LAST);
    zv_PrintUsingEnd(0);
    int32_t r4 = zv_PrintUsingDouble(0, 1, LAST); /* no PRINT USING begun */
    char *got = zvt_CaptureEnd();
    ZVT_CHECK(r1 == 1 && r2 == 1 && r3 == 1 && r4 == 1, "errors %d %d %d %d", r1, r2, r3, r4);
    ZVT_CHECK(strcmp(got, "") == 0, "nothing printed: \"%s\"", got);
    free(got);
    zv_ErrorSetNum(0);
}

/* Wide fields and extreme values stay inside the buffers (the sanitizer watches). */
static void testExtremes(void)
{
    char fmt[1200];
    memset(fmt, '#', 500);
    fmt[500] = '.';
    memset(fmt + 501, '#', 500);
    /* The format takes 500 + 1 + 500 + 4 characters and the terminator, 1006 of the 1200 bytes. */
    strcpy(fmt + 1001, "^^^^");
    char narrow[600] = "#.";
    memset(narrow + 2, '#', 500);
    strcpy(narrow + 502, "^^^^");
    /* fmt + 600 starts among the digits after the point, which leaves a field of 401 "#" with an
       exponent and no point. */
    const char *forms[] = {fmt, fmt + 600, narrow, "##", "#.##^^^^^"};
    const double values[] = {1e300, -1e-300, 1.0 / 0.0, -1.0 / 0.0, 0.0 / 0.0, 123.456, 0};
    for (size_t f = 0; f < sizeof forms / sizeof forms[0]; f++)
        for (size_t v = 0; v < sizeof values / sizeof values[0]; v++) {
            char *got = usingNum(forms[f], values[v]);
            /* Only the length is checked, not the text: the longest format has 1005 characters, so
               2000 is a loose upper bound. */
            ZVT_CHECK(strlen(got) < 2000, "form %zu value %g: %zu characters", f, values[v], strlen(got));
            free(got);
        }
}

int main(void)
{
    testExtremes();
    testNumbers();
    testMixed();
    testErrors();
    return zvt_Done();
}
