/* Number to text and back: STR in both dialect forms (the texts the
   compiler folds constants to), VAL and its relatives, HEX/OCT/BIN, MK/CV. */
#include <locale.h>
#include <math.h>
#include <stdio.h>
#include <stdlib.h>

#include "zv_str.h"
#include "zvt.h"

/* Checks and releases a runtime result. */
static void checkTemp(ZVSTRING *s, const char *want, const char *what)
{
    /* Looked at first, because the release below ends the life of s; a caller must not use the
       result afterwards. */
    ZVT_CHECK(zv__StrIsTemp(s), "%s: result is a temporary", what);
    ZVT_CHECK_STR(s, want, "%s", what);
    zv_hStrDelTemp(s);
}

/* DOUBLE text has up to 16 significant digits with trailing zeros dropped, so 0.1 + 0.2 shows as
   0.3. The exponent form starts at 1e16 and below 0.0001: 1e15 is written out, 1e-5 becomes 1e-05. */
static void testDoubleText(void)
{
    static const struct {
        double v;
        const char *text;
    } cases[] = {
        {0.0, "0"},
        {1.0, "1"},
        {-1.0, "-1"},
        {0.1, "0.1"},
        {0.1 + 0.2, "0.3"},
        {1.0 / 3.0, "0.3333333333333333"},
        {2.0 / 3.0, "0.6666666666666666"},
        {1e15, "1000000000000000"},
        {123456789012345.0, "123456789012345"},
        {1234567890123456.0, "1234567890123456"},
        {12345678901234567.0, "1.234567890123457e+16"},
        {1e16, "1e+16"},
        {1e-5, "1e-05"},
        {0.0001, "0.0001"},
        {-2.5, "-2.5"},
        {5e-324, "4.940656458412465e-324"},
    };
    for (size_t i = 0; i < sizeof cases / sizeof cases[0]; i++) {
        char what[64];
        /* 17 digits name a DOUBLE unambiguously, so a failing row can be told from its neighbours. */
        snprintf(what, sizeof what, "STR(%.17g#)", cases[i].v);
        checkTemp(zv_DoubleToStr(cases[i].v), cases[i].text, what);
        /* the text reads back as the value (16 digits reproduce these) */
        ZVSTRING *t = zv_StrAllocTempDescZ((char *)cases[i].text);
        /* VAL consumes the temporary, so t is neither used nor released after this. */
        double back = zv_VAL(t);
        /* The text of 1/3 is off by about 1e-16 of the value, which the tolerance of 1e-15 lets
           through. */
        ZVT_CHECK(back == cases[i].v || fabs(back - cases[i].v) <= fabs(cases[i].v) * 1e-15,
                  "VAL(\"%s\") = %.17g", cases[i].text, back);
    }
    /* 16 digits do not always read back exactly */
    checkTemp(zv_DoubleToStr(1.7976931348623157e308), "1.797693134862316e+308", "STR(DOUBLE max)");
    checkTemp(zv_DoubleToStr(INFINITY), "inf", "STR(inf)");
    checkTemp(zv_DoubleToStr(-INFINITY), "-inf", "STR(-inf)");
    ZVT_CHECK(zv_VAL(zv_StrAllocTempDescZ("-inf")) == -INFINITY, "VAL(\"-inf\")");
    /* No comparison with NaN is true, hence isnan. */
    ZVT_CHECK(isnan(zv_VAL(zv_StrAllocTempDescZ("nan"))), "VAL(\"nan\")");
}

/* SINGLE text has up to 7 significant digits. 16777216 becomes 1.677722e+07, which is 16777220 and
   another SINGLE, so such rows are marked as not exact. */
static void testSingleText(void)
{
    static const struct {
        float v;
        const char *text;
        int exact; /* the 7 digits read back as the same SINGLE */
    } cases[] = {
        {0.0f, "0", 1},
        {1.0f, "1", 1},
        {0.1f, "0.1", 1},
        {1.0f / 3.0f, "0.3333333", 0},
        {-1.5f, "-1.5", 1},
        {1234567.0f, "1234567", 1},
        {16777216.0f, "1.677722e+07", 0},
        {1e10f, "1e+10", 1},
        {123.456f, "123.456", 1},
        {3.4028235e38f, "3.402823e+38", 0},
    };
    for (size_t i = 0; i < sizeof cases / sizeof cases[0]; i++) {
        char what[64];
        snprintf(what, sizeof what, "STR(%.9g!)", (double)cases[i].v);
        checkTemp(zv_FloatToStr(cases[i].v), cases[i].text, what);
        ZVSTRING *t = zv_StrAllocTempDescZ((char *)cases[i].text);
        /* VAL gives a DOUBLE; only after rounding to SINGLE can it equal the value the text came
           from. */
        float back = (float)zv_VAL(t);
        /* Rows that are not exact have only their text checked. */
        ZVT_CHECK(!cases[i].exact || back == cases[i].v, "single round trip of \"%s\"", cases[i].text);
    }
}

static void testIntegerText(void)
{
    checkTemp(zv_IntToStr(0), "0", "STR(0)");
    /* Written as a difference because 2147483648 does not fit in an int. */
    checkTemp(zv_IntToStr(-2147483647 - 1), "-2147483648", "STR(LONG min)");
    checkTemp(zv_UIntToStr(4294967295u), "4294967295", "STR(ULONG max)");
    checkTemp(zv_LongintToStr(INT64_MIN), "-9223372036854775808", "STR(LONGINT min)");
    checkTemp(zv_LongintToStr(INT64_MAX), "9223372036854775807", "STR(LONGINT max)");
    checkTemp(zv_ULongintToStr(UINT64_MAX), "18446744073709551615", "STR(ULONGINT max)");
    checkTemp(zv_BoolToStr(1), "true", "STR(true)");
    /* Any value other than 0 counts as true, not only 1. */
    checkTemp(zv_BoolToStr(-1), "true", "STR(-1 as boolean)");
    checkTemp(zv_BoolToStr(0), "false", "STR(false)");

    /* qb: a blank in front of values that are not negative, never for unsigned... always */
    checkTemp(zv_IntToStrQB(5), " 5", "qb STR(5)");
    checkTemp(zv_IntToStrQB(0), " 0", "qb STR(0)");
    checkTemp(zv_IntToStrQB(-5), "-5", "qb STR(-5)");
    checkTemp(zv_UIntToStrQB(7), " 7", "qb STR(7u)");
    checkTemp(zv_LongintToStrQB(-1), "-1", "qb STR(-1&&)");
    checkTemp(zv_ULongintToStrQB(UINT64_MAX), " 18446744073709551615", "qb STR(ULONGINT max)");
    checkTemp(zv_DoubleToStrQB(2.5), " 2.5", "qb STR(2.5)");
    checkTemp(zv_DoubleToStrQB(-2.5), "-2.5", "qb STR(-2.5)");
    checkTemp(zv_FloatToStrQB(0.5f), " 0.5", "qb STR(0.5!)");
    /* the compiler's rule: a blank unless the value is below 0 */
    checkTemp(zv_DoubleToStrQB(-0.0), " -0", "qb STR(-0)");
}

static void testVal(void)
{
    /* Reading stops at the first character that does not fit and keeps what came before: "12abc"
       gives 12 and "1e+" gives 1. D works as an exponent letter like E. &17 without a letter is
       octal, 1 * 8 + 7 = 15, and &b2 is 0 because 2 is no binary digit. "0x10" gives 0, where the
       C library's strtod would read 16. */
    static const struct {
        const char *text;
        double v;
    } cases[] = {
        {"", 0},          {"   ", 0},        {"12", 12},       {"  12abc", 12},  {"-12", -12},
        {"+3", 3},        {"1.5", 1.5},     {".5", 0.5},      {"-.5", -0.5},    {"5.", 5},
        {"1.5e3", 1500},  {"1.5E+3", 1500}, {"25e-2", 0.25},  {"1.5d3", 1500},  {"2D-1", 0.2},
        {"1e", 1},        {"1e+", 1},       {"0x10", 0},      {"abc", 0},       {"1,5", 1},
        {"- 3", 0},       {"\t7", 7},       {"&HFF", 255},    {"&hff", 255},    {"&O17", 15},
        {"&o17", 15},     {"&B101", 5},     {"&b2", 0},       {"&17", 15},      {"&H", 0},
        {"-&H10", -16},   {"&HFFFFFFFF", 4294967295.0},       {"1e400", INFINITY},
        {"123456789012345678901234567890", 1.2345678901234568e29},
    };
    for (size_t i = 0; i < sizeof cases / sizeof cases[0]; i++) {
        /* A variable and not a temporary, so VAL must leave it unchanged and the test releases it
           itself. */
        ZVSTRING v = zvt_Var(cases[i].text);
        double got = zv_VAL(&v);
        ZVT_CHECK(got == cases[i].v, "VAL(\"%s\") = %.17g, want %.17g", cases[i].text, got, cases[i].v);
        ZVT_CHECK_STR(&v, cases[i].text, "VAL leaves its variable");
        zv_StrDelete(&v);
    }
    /* leading zeros take no room from the digits that count */
    char zeros[700];
    memset(zeros, '0', 600);
    /* strcpy also writes the NUL that memset left out. With 606 characters the text fits the 700
       bytes. */
    strcpy(zeros + 600, "42.5e1");
    ZVT_CHECK(zv_VAL(zv_StrAllocTempDescZ(zeros)) == 425, "VAL of 600 zeros and 42.5e1 = %g",
              zv_VAL(zv_StrAllocTempDescZ(zeros)));
    /* The integer forms stop at a point or an exponent, so "12.9" gives 12 and "1e3" gives 1.
       Sixteen F digits fill all 64 bits and read as -1. */
    static const struct {
        const char *text;
        int64_t v;
    } ints[] = {
        {"42", 42},          {"-7", -7},           {"12.9", 12},       {"1e3", 1},
        {"2147483648", 2147483648LL},               {"&HFFFFFFFF", 4294967295LL},
        {"9223372036854775807", INT64_MAX},         {"-9223372036854775808", INT64_MIN},
        {"&HFFFFFFFFFFFFFFFF", -1},                 {"x", 0},
    };
    for (size_t i = 0; i < sizeof ints / sizeof ints[0]; i++) {
        int64_t got = zv_VALLNG(zv_StrAllocTempDescZ((char *)ints[i].text));
        ZVT_CHECK(got == ints[i].v, "VALLNG(\"%s\") = %lld", ints[i].text, (long long)got);
        /* Needs a temporary of its own, as the one passed to VALLNG is used up. */
        int32_t g32 = zv_VALINT(zv_StrAllocTempDescZ((char *)ints[i].text));
        /* VALINT keeps the low 32 bits of the 64-bit value: 2147483648 turns into the smallest
           LONG, INT64_MAX into -1 and INT64_MIN into 0. */
        ZVT_CHECK(g32 == (int32_t)(uint32_t)(uint64_t)ints[i].v, "VALINT(\"%s\") = %d", ints[i].text, g32);
    }
    ZVT_CHECK(zv_VALINT(zv_StrAllocTempDescZ("2147483648")) == INT32_MIN, "VALINT wraps");
    ZVT_CHECK(zv_VALUINT(zv_StrAllocTempDescZ("4294967295")) == 4294967295u, "VALUINT max");
    ZVT_CHECK(zv_VALULNG(zv_StrAllocTempDescZ("18446744073709551615")) == UINT64_MAX, "VALULNG max");
    /* The words count in either case and after leading blanks. Other texts are read as numbers,
       where anything but 0 is true; an empty text is false. */
    static const struct {
        const char *text;
        int v;
    } bools[] = {{"true", 1}, {"TRUE", 1}, {" False", 0}, {"0", 0}, {"2", 1}, {"-1", 1}, {"", 0}, {"0.0", 0}};
    for (size_t i = 0; i < sizeof bools / sizeof bools[0]; i++)
        ZVT_CHECK(zv_VALBOOL(zv_StrAllocTempDescZ((char *)bools[i].text)) == bools[i].v, "VALBOOL(\"%s\")", bools[i].text);
    /* a temporary operand is consumed */
    ZVSTRING r = zvt_Var("77");
    /* zv_StrAllocTempResult hands the text of r to a temporary, as a function does with its
       result, and VAL releases it. That is why r is not deleted here. */
    ZVT_CHECK(zv_VAL(zv_StrAllocTempResult(&r)) == 77, "VAL of a function result");
}

static void testDigits(void)
{
    checkTemp(zv_HEX_i(255), "FF", "HEX(255)");
    checkTemp(zv_HEX_i(0), "0", "HEX(0)");
    checkTemp(zv_HEX_l(UINT64_MAX), "FFFFFFFFFFFFFFFF", "HEX(-1&&)");
    checkTemp(zv_HEX_b(0xAB), "AB", "HEX ubyte");
    /* A width above the number of digits fills up with zeros on the left. */
    checkTemp(zv_HEXEx_i(255, 4), "00FF", "HEX(255, 4)");
    /* A width below the number of digits cuts on the left, so the result always has the width
       asked for. */
    checkTemp(zv_HEXEx_i(0x12345, 2), "45", "HEX(&h12345, 2) keeps the low digits");
    checkTemp(zv_HEXEx_i(1, 0), "1", "HEX(1, 0)");
    checkTemp(zv_HEXEx_i(1, -3), "1", "HEX(1, -3)");
    checkTemp(zv_OCT_i(8), "10", "OCT(8)");
    /* 64 bits make 21 groups of three and one bit left over, hence a 1 followed by 21 sevens. */
    checkTemp(zv_OCT_l(UINT64_MAX), "1777777777777777777777", "OCT(-1&&)");
    checkTemp(zv_OCTEx_s(7, 3), "007", "OCT(7, 3)");
    checkTemp(zv_BIN_i(5), "101", "BIN(5)");
    checkTemp(zv_BINEx_b(5, 8), "00000101", "BIN(5, 8)");
    /* The value has a single digit, so the length of the result is the width after capping. */
    ZVSTRING *t = zv_BINEx_l(1, 1000);
    ZVT_CHECK(t->len == 64, "BIN width is capped at 64");
    zv_hStrDelTemp(t);
    checkTemp(zv_HEX_p((void *)(uintptr_t)0xBEEF), "BEEF", "HEX(pointer)");
}

static void testMkCv(void)
{
    /* The string MK returns is a temporary that CV consumes, so the nested calls leave nothing to
       release. */
    ZVT_CHECK(zv_CVD(zv_MKD(-2.75)) == -2.75, "CVD(MKD)");
    ZVT_CHECK(zv_CVS(zv_MKS(1.25f)) == 1.25f, "CVS(MKS)");
    ZVT_CHECK(zv_CVL(zv_MKL(-123456)) == -123456, "CVL(MKL)");
    ZVT_CHECK(zv_CVSHORT(zv_MKSHORT(-2)) == -2, "CVSHORT(MKSHORT)");
    ZVT_CHECK(zv_CVLONGINT(zv_MKLONGINT(INT64_MIN)) == INT64_MIN, "CVLONGINT(MKLONGINT)");
    ZVT_CHECK(zv_CVLONGINT(zv_MKI(42)) == 42, "MKI is 8 bytes");
    ZVSTRING *m = zv_MKL(0x41424344);
    /* The lowest byte, 0x44 or "D", comes first in memory. The length is given because such a
       string is bytes and may hold NULs. */
    ZVT_CHECK_BYTES(m, "DCBA", 4, "MKL is little-endian");
    zv_hStrDelTemp(m);
    /* shorter strings: the missing bytes are 0 */
    ZVT_CHECK(zv_CVL(zv_StrAllocTempDescZ("A")) == 0x41, "CVL of one byte");
    ZVT_CHECK(zv_CVD(zv_StrAllocTempDescZ("")) == 0.0, "CVD of nothing");
    /* These functions keep the bits and change only the type. 1.0 as a SINGLE has sign 0, exponent
       127 and an empty fraction, which is 0x3F800000; converting the value would give 1. */
    ZVT_CHECK(zv_CVLFROMS(1.0f) == 0x3F800000, "CVLFROMS");
    ZVT_CHECK(zv_CVSFROML(0x3F800000) == 1.0f, "CVSFROML");
    ZVT_CHECK(zv_CVDFROMLONGINT(zv_CVLONGINTFROMD(3.5)) == 3.5, "CVDFROMLONGINT");
}

/* A locale the program set does not change number text. */
static void testLocale(void)
{
    /* Both locales write a decimal comma, so number text that followed the locale would come out
       as "1,5". setlocale returns NULL for a locale that is not installed and changes nothing. */
    if (!setlocale(LC_ALL, "de_DE.UTF-8") && !setlocale(LC_ALL, "fr_FR.UTF-8")) return; /* none installed */
    checkTemp(zv_DoubleToStr(1.5), "1.5", "STR(1.5) in another locale");
    ZVT_CHECK(zv_VAL(zv_StrAllocTempDescZ((char *)"2.25")) == 2.25, "VAL in another locale");
    /* Back to the locale a C program starts with, so the tests that follow run under the usual
       one. */
    setlocale(LC_ALL, "C");
}

int main(void)
{
    testLocale();
    testDoubleText();
    testSingleText();
    testIntegerText();
    testVal();
    testDigits();
    testMkCv();
    return zvt_Done();
}
