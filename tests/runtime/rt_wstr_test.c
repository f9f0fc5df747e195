/* Wide strings: every wide built-in against its 8-bit twin over a table of
   texts (the two must agree on 8-bit text), then what only wide text has:
   characters above 255, the case mapping of mode 0, destination sizes,
   overlapping operands, the conversions and the wide DATA reader. The
   built-ins run again on texts at every byte offset, as fixed-length WSTRING
   fields of packed records lie, and write into such destinations. */
#include <stdio.h>
#include <stdlib.h>

#include "zv_str.h"
#include "zv_wstr.h"
#include "zvt.h"

/* Calls each wide built-in under test on copies made by W and, where an 8-bit twin exists, the
   twin on temporaries made by lit; same compares the two results and frees them. Text that has no
   8-bit form is compared with literal arrays through wideIs. All copies from W depend on the
   shared w_shift: main steps it from 0 to 3 for the twin comparisons, sets it to 0 for testWide
   and testData, and to 3 for testUnaligned. Checks report and go on, and zvt_Done gives the exit
   status. */
static ZVSTRING *lit(const char *s) { return zv_StrAllocTempDescZEx((char *)s, (int64_t)strlen(s)); }

/* The byte offset of W's copies from a 4-byte boundary. */
static int w_shift;

/* A buffer of wide text at byte offset shift (0 to 3) of buf. */
static uint32_t *shifted(unsigned char *buf, int shift)
{
    /* The shift counts bytes because buf is an unsigned char pointer. For shifts 1 to 3 the result
       is not aligned for uint32_t, which is why W stores through zv__WPut and not with w[i]. */
    return (uint32_t *)(void *)(buf + shift);
}

/* A wide copy of 8-bit text (a static buffer of one of four), w_shift bytes
   from alignment. */
static uint32_t *W(const char *s)
{
    /* At most 127 characters and a terminator take 512 bytes; the 129th element leaves room for a
       shift of up to 3 bytes. */
    static uint32_t buf[4][129];
    static int k;
    /* The fifth call reuses the buffer of the first, so at most four copies can be in use at once
       and none may be kept for later. */
    k = (k + 1) % 4;
    uint32_t *w = shifted((unsigned char *)buf[k], w_shift);
    int64_t i = 0;
    /* Without the cast a byte such as 0xE9 could turn negative and be stored as 0xFFFFFFE9 where
       char is signed. */
    for (; s[i] && i < 127; i++) zv__WPut(w, i, (unsigned char)s[i]);
    zv__WPut(w, i, 0);
    return w;
}

/* True when a wide result holds the 8-bit text of a narrow one; frees both. */
static int same(uint32_t *w, ZVSTRING *n)
{
    /* n must not be NULL, since its length is read here; a NULL w makes the result false. */
    int64_t wn = zv__WLen(w);
    int ok = w != NULL && wn == n->len;
    for (int64_t i = 0; ok && i < wn; i++) ok = w[i] == (unsigned char)n->data[i];
    /* Both are released on a mismatch too, so pass only results that the caller owns and does not
       need again. */
    zv_WstrDelete(w);
    zv_StrDelete(n);
    return ok;
}

/* Frees neither text, unlike same, and accepts unaligned ones. It leans on zv_WstrCompare, which
   testAgainstNarrow checks against the 8-bit compare before the other tests run. */
static int wideIs(const uint32_t *w, const uint32_t *want)
{
    return zv_WstrCompare((uint32_t *)w, (uint32_t *)want) == 0;
}

/* No expected results are written down: whatever the 8-bit built-in answers, odd arguments
   included, is what the wide one must answer. The texts are ASCII, so both modes of the case
   mapping can be compared as well. */
static void testAgainstNarrow(void)
{
    static const char *texts[] = {"", "a", "  hello world  ", "abcabcabc", "xxabcxx", "  ", "a,b;c", "Mixed Case 9"};
    static const char *pats[] = {"", "a", "abc", " ", "x", "bc", "zz", ",;"};
    /* Positions count from 1, so -1 and 0 lie before the text and 100 lies past the end of every
       entry. LEFT and RIGHT take the same numbers as counts. */
    static const int64_t starts[] = {-1, 0, 1, 2, 5, 100};
    for (size_t i = 0; i < sizeof texts / sizeof texts[0]; i++) {
        const char *s = texts[i];
        for (size_t k = 0; k < sizeof starts / sizeof starts[0]; k++) {
            int64_t st = starts[k];
            for (int64_t len = -1; len <= 4; len++)
                ZVT_CHECK(same(zv_WstrMid(W(s), st, len), zv_StrMid(lit(s), st, len)), "MID(\"%s\", %lld, %lld)", s,
                          (long long)st, (long long)len);
            ZVT_CHECK(same(zv_WstrLeft(W(s), st), zv_LEFT(lit(s), st)), "LEFT(\"%s\", %lld)", s, (long long)st);
            ZVT_CHECK(same(zv_WstrRight(W(s), st), zv_RIGHT(lit(s), st)), "RIGHT(\"%s\", %lld)", s, (long long)st);
            ZVT_CHECK(zv_WstrAsc(W(s), st) == zv_ASC(lit(s), st), "ASC(\"%s\", %lld)", s, (long long)st);
            for (size_t j = 0; j < sizeof pats / sizeof pats[0]; j++) {
                const char *p = pats[j];
                ZVT_CHECK(zv_WstrInstr(st, W(s), W(p)) == zv_StrInstr(st, lit(s), lit(p)), "INSTR(%lld, \"%s\", \"%s\")",
                          (long long)st, s, p);
                ZVT_CHECK(zv_WstrInstrAny(st, W(s), W(p)) == zv_StrInstrAny(st, lit(s), lit(p)),
                          "INSTR(%lld, \"%s\", ANY \"%s\")", (long long)st, s, p);
                /* The start position comes last here, while the forward search above takes it
                   first. */
                ZVT_CHECK(zv_WstrInstrRev(W(s), W(p), st) == zv_StrInstrRev(lit(s), lit(p), st),
                          "INSTRREV(\"%s\", \"%s\", %lld)", s, p, (long long)st);
                ZVT_CHECK(zv_WstrInstrRevAny(W(s), W(p), st) == zv_StrInstrRevAny(lit(s), lit(p), st),
                          "INSTRREV(\"%s\", ANY \"%s\", %lld)", s, p, (long long)st);
            }
        }
        for (size_t j = 0; j < sizeof pats / sizeof pats[0]; j++) {
            const char *p = pats[j];
            ZVT_CHECK(same(zv_WstrTrimAny(W(s), W(p)), zv_TrimAny(lit(s), lit(p))), "TRIM(\"%s\", ANY \"%s\")", s, p);
            ZVT_CHECK(same(zv_WstrTrimEx(W(s), W(p)), zv_TrimEx(lit(s), lit(p))), "TRIM(\"%s\", \"%s\")", s, p);
            ZVT_CHECK(same(zv_WstrLTrimAny(W(s), W(p)), zv_LTrimAny(lit(s), lit(p))), "LTRIM ANY \"%s\" \"%s\"", s, p);
            ZVT_CHECK(same(zv_WstrLTrimEx(W(s), W(p)), zv_LTrimEx(lit(s), lit(p))), "LTRIM \"%s\" \"%s\"", s, p);
            ZVT_CHECK(same(zv_WstrRTrimAny(W(s), W(p)), zv_RTrimAny(lit(s), lit(p))), "RTRIM ANY \"%s\" \"%s\"", s, p);
            ZVT_CHECK(same(zv_WstrRTrimEx(W(s), W(p)), zv_RTrimEx(lit(s), lit(p))), "RTRIM \"%s\" \"%s\"", s, p);
            /* Only the signs are compared, because the two functions need not return the same
               magnitude. The -1 after each 8-bit operand goes with a ZVSTRING descriptor. */
            int wc = zv_WstrCompare(W(s), W(p)), nc = zv_StrCompare(lit(s), -1, lit(p), -1);
            ZVT_CHECK((wc > 0) == (nc > 0) && (wc < 0) == (nc < 0), "compare \"%s\" \"%s\"", s, p);
            /* The compound literal is a zeroed destination descriptor for the 8-bit result. It
               lives until the enclosing block ends, so it still exists when same reads and deletes
               that result. */
            ZVT_CHECK(same(zv_WstrConcat(W(s), W(p)), zv_StrConcat(&(ZVSTRING){0}, lit(s), -1, lit(p), -1)),
                      "\"%s\" + \"%s\"", s, p);
            ZVT_CHECK(same(zv_WstrFill2(3, W(p)), zv_StrFill2(3, lit(p))), "WSTRING(3, \"%s\")", p);
        }
        ZVT_CHECK(same(zv_WstrTrim(W(s)), zv_TRIM(lit(s))), "TRIM(\"%s\")", s);
        ZVT_CHECK(same(zv_WstrLTrim(W(s)), zv_LTRIM(lit(s))), "LTRIM(\"%s\")", s);
        ZVT_CHECK(same(zv_WstrRTrim(W(s)), zv_RTRIM(lit(s))), "RTRIM(\"%s\")", s);
        for (int32_t mode = 0; mode <= 1; mode++) {
            ZVT_CHECK(same(zv_WstrUcase2(W(s), mode), zv_StrUcase2(lit(s), mode)), "UCASE(\"%s\", %d)", s, mode);
            ZVT_CHECK(same(zv_WstrLcase2(W(s), mode), zv_StrLcase2(lit(s), mode)), "LCASE(\"%s\", %d)", s, mode);
        }
        ZVT_CHECK(zv_WstrLen(W(s)) == zv_StrLen(lit(s), -1), "LEN(\"%s\")", s);
    }
}

static void testNumbers(void)
{
    /* Covers empty text, leading blanks, trailing letters, base prefixes, a lone sign and
       overflow. 9999999999999999999 is too large for a signed 64-bit integer but fits an unsigned
       one, and 1e400 is beyond the range of double. */
    static const char *texts[] = {"", "12", "  -7.5e2x", "&HFF", "&o17", "&b101", "1e400", "true", "FALSE", "3.99",
                                  "+42abc", "-", "9999999999999999999"};
    for (size_t i = 0; i < sizeof texts / sizeof texts[0]; i++) {
        const char *s = texts[i];
        double a = zv_WstrVal(W(s)), b = zv_VAL(lit(s));
        /* A value that differs from itself is NaN, so two NaNs count as agreement. */
        ZVT_CHECK(a == b || (a != a && b != b), "VAL(\"%s\")", s);
        ZVT_CHECK(zv_WstrValInt(W(s)) == zv_VALINT(lit(s)), "VALINT(\"%s\")", s);
        ZVT_CHECK(zv_WstrValUInt(W(s)) == zv_VALUINT(lit(s)), "VALUINT(\"%s\")", s);
        ZVT_CHECK(zv_WstrValLng(W(s)) == zv_VALLNG(lit(s)), "VALLNG(\"%s\")", s);
        ZVT_CHECK(zv_WstrValULng(W(s)) == zv_VALULNG(lit(s)), "VALULNG(\"%s\")", s);
        ZVT_CHECK(zv_WstrValBool(W(s)) == zv_VALBOOL(lit(s)), "VALBOOL(\"%s\")", s);
    }
    static const uint32_t stop[] = {'1', '2', 0x663, '4', 0};
    /* Skipping the wide character instead of stopping at it would give 124. */
    ZVT_CHECK(zv_WstrValInt((uint32_t *)stop) == 12, "a character above 255 ends the number");

    static const double dv[] = {0, -1.5, 1e300, 1.0 / 3, 123456789012345678.0};
    for (size_t i = 0; i < sizeof dv / sizeof dv[0]; i++) {
        ZVT_CHECK(same(zv_DoubleToWstr(dv[i]), zv_DoubleToStr(dv[i])), "WSTR of DOUBLE %g", dv[i]);
        ZVT_CHECK(same(zv_FloatToWstr((float)dv[i]), zv_FloatToStr((float)dv[i])), "WSTR of SINGLE %g", dv[i]);
    }
    static const int64_t iv[] = {0, -1, 7, INT64_MIN, INT64_MAX, 0x7FFFFFFF};
    for (size_t i = 0; i < sizeof iv / sizeof iv[0]; i++) {
        /* One table serves all widths, the casts keeping the low bits: as a LONG, INT64_MIN
           becomes 0 and INT64_MAX becomes -1, while 0x7FFFFFFF stays the largest LONG. */
        ZVT_CHECK(same(zv_IntToWstr((int32_t)iv[i]), zv_IntToStr((int32_t)iv[i])), "WSTR of LONG");
        ZVT_CHECK(same(zv_UIntToWstr((uint32_t)iv[i]), zv_UIntToStr((uint32_t)iv[i])), "WSTR of ULONG");
        ZVT_CHECK(same(zv_LongintToWstr(iv[i]), zv_LongintToStr(iv[i])), "WSTR of LONGINT");
        ZVT_CHECK(same(zv_ULongintToWstr((uint64_t)iv[i]), zv_ULongintToStr((uint64_t)iv[i])), "WSTR of ULONGINT");
        uint64_t u = (uint64_t)iv[i];
        /* The digit counts are 0, 5, 10, 15 and 20; the last is more than the 16 hex digits a
           64-bit value can fill. */
        for (int32_t d = 0; d <= 20; d += 5) {
            ZVT_CHECK(same(zv_WstrHexEx_l(u, d), zv_HEXEx_l(u, d)), "WHEX(%llx, %d)", (unsigned long long)u, d);
            ZVT_CHECK(same(zv_WstrOctEx_i((uint32_t)u, d), zv_OCTEx_i((uint32_t)u, d)), "WOCT");
            ZVT_CHECK(same(zv_WstrBinEx_s((uint16_t)u, d), zv_BINEx_s((uint16_t)u, d)), "WBIN");
        }
        ZVT_CHECK(same(zv_WstrHex_b((uint8_t)u), zv_HEX_b((uint8_t)u)), "WHEX of UBYTE");
        ZVT_CHECK(same(zv_WstrOct_l(u), zv_OCT_l(u)), "WOCT of ULONGINT");
        ZVT_CHECK(same(zv_WstrBin_p((void *)(uintptr_t)u), zv_BIN_p((void *)(uintptr_t)u)), "WBIN of a pointer");
    }
    ZVT_CHECK(same(zv_BoolToWstr(1), zv_BoolToStr(1)) && same(zv_BoolToWstr(0), zv_BoolToStr(0)), "WSTR of BOOLEAN");
}

/* The string e is used by most blocks below and is deleted only at the end, so no block may change
   or free it. */
static void testWide(void)
{
    /* characters above 255 */
    uint32_t *e = zv_WstrChr(4, (int64_t)'A', (int64_t)0x20AC, (int64_t)0x1F600, (int64_t)0x263A);
    static const uint32_t ew[] = {'A', 0x20AC, 0x1F600, 0x263A, 0};
    ZVT_CHECK(wideIs(e, ew) && zv_WstrLen(e) == 4, "WCHR keeps codes above 255");
    /* Each character takes one 32-bit element, so 0x1F600 counts as one position and the length is
       4, where UTF-16 would need a pair for it. */
    ZVT_CHECK(zv_WstrAsc(e, 3) == 0x1F600, "ASC of a character outside the 16-bit plane");
    /* The pattern starts at the third element of ew, so it is 0x1F600 followed by 0x263A. */
    ZVT_CHECK(zv_WstrInstr(1, e, (uint32_t *)ew + 2) == 3, "INSTR of wide characters");
    ZVSTRING *n = zv_WstrToStr(e);
    ZVT_CHECK_STR(n, "A???", "8-bit text of it: \"?\" above 255");
    zv_StrDelete(n);
    uint32_t *f = zv_WstrFill1(3, 0x20AC);
    static const uint32_t fff[] = {0x20AC, 0x20AC, 0x20AC, 0};
    ZVT_CHECK(wideIs(f, fff), "WSTRING(3, &h20AC)");
    zv_WstrDelete(f);
    /* The assignment inside the condition runs once, because the macro evaluates its condition
       once; f is then deleted like any other result. */
    ZVT_CHECK(zv_WstrLen(f = zv_WstrFill1(-2, 'x')) == 0, "a negative count");
    zv_WstrDelete(f);

    /* case: mode 1 changes ASCII letters only, mode 0 every letter */
    static const uint32_t mixed[] = {'a', 0xE9, 0x3B1, 'Z', 0x20AC, 0};
    /* Mode 0 turns 0xE9 into 0xC9 and 0x3B1 into 0x391; 0x20AC has no case and stays. Mode 1
       touches only the "a". */
    static const uint32_t up0[] = {'A', 0xC9, 0x391, 'Z', 0x20AC, 0};
    static const uint32_t up1[] = {'A', 0xE9, 0x3B1, 'Z', 0x20AC, 0};
    static const uint32_t lo0[] = {'a', 0xE9, 0x3B1, 'z', 0x20AC, 0};
    uint32_t *u0 = zv_WstrUcase2((uint32_t *)mixed, 0), *u1 = zv_WstrUcase2((uint32_t *)mixed, 1);
    uint32_t *l0 = zv_WstrLcase2((uint32_t *)up0, 0);
    ZVT_CHECK(wideIs(u0, up0), "UCASE mode 0 maps every letter");
    ZVT_CHECK(wideIs(u1, up1), "UCASE mode 1 maps ASCII letters only");
    /* This passes without looking at l0 when the mode 0 UCASE result was already wrong, so that
       failure is reported once. */
    ZVT_CHECK(wideIs(l0, lo0) || !wideIs(u0, up0), "LCASE mode 0");
    zv_WstrDelete(u0);
    zv_WstrDelete(u1);
    zv_WstrDelete(l0);

    /* destinations: a WSTRING * 4 holds 3 characters */
    uint32_t small[4] = {9, 9, 9, 9};
    zv_WstrAssign(small, 4, e);
    static const uint32_t cut[] = {'A', 0x20AC, 0x1F600, 0};
    ZVT_CHECK(wideIs(small, cut) && small[3] == 0, "assignment cut to the destination");
    zv_WstrConcatAssign(small, 4, e);
    ZVT_CHECK(wideIs(small, cut), "&= into a full destination");
    uint32_t buf[16] = {'a', 'b', 0};
    /* Source and destination are the same buffer, so the copy must not rely on finding the old
       terminator, which the first appended character overwrites. */
    zv_WstrConcatAssign(buf, 16, buf);
    ZVT_CHECK(wideIs(buf, W("abab")), "&= of itself");
    /* The source starts one element into the destination, so the ranges overlap and the copy order
       matters. */
    zv_WstrAssign(buf, 16, buf + 1);
    ZVT_CHECK(wideIs(buf, W("bab")), "assignment from inside itself");
    /* The hex escape ends before "y", which is no hex digit, so the text is three bytes: x, 0xE9,
       y. */
    zv_WstrAssignFromA(buf, 16, lit("x\xE9y"), -1);
    static const uint32_t xey[] = {'x', 0xE9, 'y', 0};
    ZVT_CHECK(wideIs(buf, xey), "8-bit to wide: one character per byte");
    /* Room for 3 elements means two characters and the terminator, hence "lo". */
    zv_WstrAssignFromA(buf, 3, (char *)"long text", 0);
    ZVT_CHECK(wideIs(buf, W("lo")), "8-bit to a small wide destination");

    /* wide to 8-bit destinations of every kind */
    ZVSTRING d = {NULL, 0, 0};
    /* The size tells the kind of 8-bit operand: -1 goes with a descriptor, 0 with a plain char
       pointer, and a positive number is the room of a fixed buffer, terminator included. */
    zv_WstrAssignToA(&d, -1, e, 0);
    ZVT_CHECK_STR(&d, "A???", "wide to STRING");
    char fix[4];
    memset(fix, 'z', sizeof fix);
    zv_WstrAssignToA(fix, 4, W("abcdef"), -1);
    ZVT_CHECK(strcmp(fix, "abc") == 0, "wide to STRING * 3");
    ZVSTRING init;
    /* The fill leaves a meaningless data pointer and length, so the _Init form must overwrite the
       descriptor without reading or freeing what it held. The plain form above starts from a
       zeroed descriptor. */
    memset(&init, 0x5A, sizeof init);
    zv_WstrAssignToA_Init(&init, -1, W("new"), 0);
    ZVT_CHECK_STR(&init, "new", "wide to an uninitialised STRING");
    zv_StrDelete(&d);
    zv_StrDelete(&init);

    /* concatenation with 8-bit operands, temporaries released */
    uint32_t *c1 = zv_WstrConcatWA(e, lit("+x"), -1);
    /* c1 is an operand here and still belongs to the test afterwards, so both results are deleted
       below. */
    uint32_t *c2 = zv_WstrConcatAW((char *)"y+", 0, c1);
    static const uint32_t cw[] = {'y', '+', 'A', 0x20AC, 0x1F600, 0x263A, '+', 'x', 0};
    ZVT_CHECK(wideIs(c2, cw), "8-bit + wide + 8-bit");
    zv_WstrDelete(c1);
    zv_WstrDelete(c2);

    /* MID statement, LSET, RSET and SWAP in place */
    uint32_t m[16];
    zv_WstrAssign(m, 16, W("abcdef"));
    /* Positions 2 to 4, "bcd", are replaced by the first three characters of e; the fourth is not
       used. */
    zv_WstrAssignMid(m, 16, 2, 3, e);
    static const uint32_t mm[] = {'a', 'A', 0x20AC, 0x1F600, 'e', 'f', 0};
    ZVT_CHECK(wideIs(m, mm), "MID statement");
    /* A count of -1 sets no limit, but only position 6 is left in the text, so "X" is stored and
       "YZ" dropped. */
    zv_WstrAssignMid(m, 16, 6, -1, W("XYZ"));
    ZVT_CHECK(zv_WstrLen(m) == 6 && m[5] == 'X', "MID statement keeps the length");
    zv_WstrAssignMid(m, 16, 9, -1, W("XYZ"));
    ZVT_CHECK(zv_WstrLen(m) == 6, "MID statement past the end changes nothing");
    /* LSET and RSET get no size: the current length of the text, here 6, is the width they fill. */
    zv_WstrAssign(m, 16, W("123456"));
    zv_WstrLset(m, W("ab"));
    ZVT_CHECK(wideIs(m, W("ab    ")), "LSET");
    /* RSET also keeps the left part of a text that is too long, "abcdef" and not "cdefgh". */
    zv_WstrRset(m, W("abcdefgh"));
    ZVT_CHECK(wideIs(m, W("abcdef")), "RSET of a longer text");
    zv_WstrRset(m, W("z"));
    ZVT_CHECK(wideIs(m, W("     z")), "RSET");
    uint32_t s1[8], s2[4];
    zv_WstrAssign(s1, 8, W("long"));
    zv_WstrAssign(s2, 4, W("ab"));
    /* s2 has room for three characters and the terminator, so "long" arrives there as "lon". */
    zv_WstrSwap(s1, 8, s2, 4);
    ZVT_CHECK(wideIs(s1, W("ab")) && wideIs(s2, W("lon")), "SWAP cuts to each side's room");

    /* NULL is the empty string everywhere */
    ZVT_CHECK(zv_WstrLen(NULL) == 0 && zv_WstrCompare(NULL, W("")) == 0 && zv_WstrAsc(NULL, 1) == 0, "NULL");
    uint32_t *z = zv_WstrConcat(NULL, NULL);
    ZVT_CHECK(z && z[0] == 0, "NULL + NULL is an empty result");
    zv_WstrDelete(z);
    zv_WstrDelete(NULL);
    uint32_t *a = zv_WstrAlloc(5);
    ZVT_CHECK(a && a[0] == 0, "WstrAlloc gives an empty string");
    /* Size 0 means no limit is known, so all five characters and the terminator are written. The
       buffer from zv_WstrAlloc(5) must therefore have room for six elements. */
    zv_WstrAssign(a, 0, W("12345"));
    ZVT_CHECK(wideIs(a, W("12345")), "a buffer of unknown size is written whole");
    zv_WstrDelete(a);
    uint32_t *sw = zv_StrToWstr((char *)"k\xFF");
    static const uint32_t kff[] = {'k', 0xFF, 0};
    ZVT_CHECK(wideIs(sw, kff), "StrToWstr");
    zv_WstrDelete(sw);
    zv_WstrDelete(e);
}

static void testData(void)
{
    /* DATA "abc", wide "x\u20AC", 12 */
    static const uint32_t wide[] = {'x', 0x20AC, 0};
#pragma pack(push, 1)
    /* Packing puts the pointer directly after the 16-bit number. In each text item that number
       equals the length of the text, with 0x8000 added for the wide one; 0xFFFF with NULL closes
       the list. */
    struct {
        int16_t type;
        const void *node;
    } items[] = {{3, "abc"}, {(int16_t)(0x8000 + 2), wide}, {2, "12"}, {(int16_t)0xFFFF, NULL}};
#pragma pack(pop)
    zv_DataRestore(items);
    uint32_t b[8];
    zv_DataReadWstr(b, 8);
    ZVT_CHECK(wideIs(b, W("abc")), "READ of a text item into a WSTRING");
    zv_DataReadWstr(b, 8);
    ZVT_CHECK(wideIs(b, wide), "READ of a wide item");
    /* Room for 2 elements keeps only "1" of "12". The rest of the item is not kept for the next
       read, which already finds the end. */
    zv_DataReadWstr(b, 2);
    ZVT_CHECK(wideIs(b, W("1")), "READ of a number's text into a WSTRING * 2");
    zv_DataReadWstr(b, 8);
    ZVT_CHECK(b[0] == 0 && zv_ErrorGetNum() == ZV_ERR_OUTOFDATA, "READ past the end");
}

/* Destinations at odd offsets: assignment, "&=", MID statement, LSET, RSET,
   SWAP, 8-bit text in and out, printing to a device. */
static void testUnaligned(void)
{
    /* Each buffer has 48 bytes; the largest use is a shift of 3 plus 8 elements, 35 bytes. */
    static uint32_t raw1[12], raw2[12];
    for (int shift = 1; shift < 4; shift++) {
        uint32_t *d = shifted((unsigned char *)raw1, shift);
        /* The second offset runs 3, 2, 1 while the first runs 1, 2, 3, so SWAP meets both
           different and equal offsets. */
        uint32_t *d2 = shifted((unsigned char *)raw2, 4 - shift);
        zv_WstrAssign(d, 8, W("abc"));
        ZVT_CHECK(wideIs(d, W("abc")) && zv_WstrLen(d) == 3, "assignment at offset %d", shift);
        /* The joined text would have 8 characters, but 8 elements hold 7 and the terminator, so
           the "h" is lost. */
        zv_WstrConcatAssign(d, 8, W("defgh"));
        ZVT_CHECK(wideIs(d, W("abcdefg")), "&= at offset %d", shift);
        zv_WstrAssignMid(d, 8, 2, 2, W("XY"));
        ZVT_CHECK(wideIs(d, W("aXYdefg")), "MID statement at offset %d", shift);
        zv_WstrLset(d, W("L"));
        ZVT_CHECK(wideIs(d, W("L      ")), "LSET at offset %d", shift);
        zv_WstrRset(d, W("R"));
        ZVT_CHECK(wideIs(d, W("      R")), "RSET at offset %d", shift);
        zv_WstrAssignFromA(d2, 5, (char *)"8-bit", 0);
        ZVT_CHECK(wideIs(d2, W("8-bi")), "8-bit text into a WSTRING * 5 at offset %d", 4 - shift);
        zv_WstrSwap(d, 8, d2, 5);
        /* Before the swap d holds six blanks and "R"; d2 has room for four characters, so it
           receives blanks only. In the next check "8" therefore sorts above a blank. */
        ZVT_CHECK(wideIs(d, W("8-bi")) && wideIs(d2, W("    ")), "SWAP at offsets %d and %d", shift, 4 - shift);
        ZVT_CHECK(zv_WstrCompare(d, d2) > 0 && zv_WstrAsc(d, 2) == '-', "compare and ASC at offset %d", shift);
        char fix[6];
        zv_WstrAssignToA(fix, 6, d, -1);
        ZVT_CHECK(strcmp(fix, "8-bi") == 0, "wide at offset %d to STRING * 5", shift);
        ZVSTRING *n = zv_WstrToStr(d);
        ZVT_CHECK_STR(n, "8-bi", "wide at offset %d to a temporary", shift);
        zv_StrDelete(n);
    }
}

int main(void)
{
    for (w_shift = 0; w_shift < 4; w_shift++) {
        testAgainstNarrow();
        testNumbers();
    }
    /* The loop leaves w_shift at 4, so it has to be set again before W is used. */
    w_shift = 0;
    testWide();
    testData();
    /* With this shift the source texts from W are unaligned too, not just the destinations. */
    w_shift = 3;
    testUnaligned();
    return zvt_Done();
}
