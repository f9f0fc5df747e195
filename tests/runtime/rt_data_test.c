/* READ and RESTORE over DATA records as the compiler lays them out, and the
   GOSUB stack. */
#include <setjmp.h>
#include <stdio.h>
#include <stdlib.h>

#include "zv_str.h"
#include "zvt.h"

#pragma pack(push, 1)
/* Builds linked DATA records by hand and reads them through the runtime's cursor, then drives the
   GOSUB stack with setjmp. A record array holds its items and closes with an END entry whose node
   is the next array, or NULL at the end of the chain. The cursor is state kept in the runtime, so
   the order of reads in testRead matters: a check depends on how many items were taken before it. */
typedef struct DESC {
    int16_t type;
    const void *node;
} DESC;
#pragma pack(pop)

/* For plain text the type field is the length, as in {4, "-2.5"}; these macros give the values
   that mean something else. */
#define END ((int16_t)0xFFFF)
#define ADDR ((int16_t)0xFFFE)
/* The top bit marks wide text and the rest is its character count without the terminator: WIDE(3)
   is 0x8003. */
#define WIDE(n) ((int16_t)(0x8000 + (n)))

static const uint32_t wide_text[] = {'w', 'i', 0x263A, 0};
static int target;
/* DATA 1, "ab", -2.5, true / DATA "wi☺", @target, 1e3 / DATA 9223372036854775807, false */
static DESC data3[3];
/* Declared before its initialiser because data1 takes its address; the size must agree with the
   definition below. */
static DESC data2[4];
static DESC data1[] = {{1, "1"}, {2, "ab"}, {4, "-2.5"}, {4, "true"}, {END, data2}};
static DESC data2[4] = {{WIDE(3), wide_text}, {ADDR, &target}, {3, "1e3"}, {END, data3}};
static DESC data3[3] = {{19, "9223372036854775807"}, {5, "false"}, {END, NULL}};

static void testRead(void)
{
    zv_DataRestore(data1);
    int32_t i = 0;
    ZVSTRING s = {NULL, 0, 0};
    zv_DataReadInt(&i);
    ZVT_CHECK(i == 1, "READ 1: %d", i);
    zv_DataReadStr(&s, -1, 0);
    ZVT_CHECK_STR(&s, "ab", "READ \"ab\"");
    zv_DataReadInt(&i);
    ZVT_CHECK(i == -2, "READ -2.5 into LONG rounds to even: %d", i);
    int8_t b = 0;
    zv_DataReadBool(&b);
    ZVT_CHECK(b == 1, "READ true into BOOLEAN");
    /* across to the next statement */
    zv_DataReadStr(&s, -1, 0);
    /* 'w' and 'i' fit in a byte, 0x263A does not and becomes "?". */
    ZVT_CHECK_STR(&s, "wi?", "READ a wide text into a STRING");
    uint64_t addr = 0;
    zv_DataReadULongint(&addr);
    ZVT_CHECK(addr == (uint64_t)(uintptr_t)&target, "READ an address item");
    double d = 0;
    zv_DataReadDouble(&d);
    ZVT_CHECK(d == 1000.0, "READ 1e3 into DOUBLE");
    int64_t big = 0;
    zv_DataReadLongint(&big);
    ZVT_CHECK(big == INT64_MAX, "READ a LONGINT exactly");
    zv_DataReadInt(&i);
    ZVT_CHECK(i == 0, "READ false into LONG");
    /* past the last item */
    zv_ErrorSetNum(0);
    /* Preset to a value other than 0, so the check proves that the failed read stores a 0. */
    i = 99;
    zv_DataReadInt(&i);
    ZVT_CHECK(i == 0 && zv_ErrorGetNum() == 18, "READ past the end: 0 and ERR 18");
    zv_DataReadStr(&s, -1, 0);
    ZVT_CHECK_STR(&s, "", "READ past the end into a STRING");
    zv_ErrorSetNum(0);

    /* RESTORE to a label's statement; numbers read as text keep their text */
    zv_DataRestore(data3);
    zv_DataReadStr(&s, -1, 0);
    ZVT_CHECK_STR(&s, "9223372036854775807", "READ a number into a STRING");
    zv_DataRestore(data1);
    char fix[3];
    memset(fix, 'x', sizeof fix);
    /* The first read takes "1" only to step past it; the second overwrites it with "ab" and the
       terminator. */
    zv_DataReadStr(fix, sizeof fix, -1);
    zv_DataReadStr(fix, sizeof fix, -1);
    ZVT_CHECK(memcmp(fix, "ab\0", 3) == 0, "READ into STRING * 2");
    float f = 0;
    zv_DataReadSingle(&f);
    ZVT_CHECK(f == -2.5f, "READ -2.5 into SINGLE");
    int16_t sh = 0;
    zv_DataReadShort(&sh);
    ZVT_CHECK(sh == -1, "READ true into SHORT: %d", sh);
    zv_StrDelete(&s);
    zv_DataRestore(NULL);
    zv_DataReadInt(&i);
    ZVT_CHECK(zv_ErrorGetNum() == 18, "READ with no DATA at all");
    zv_ErrorSetNum(0);
}

static void testGosub(void)
{
    void *ctx = NULL;
    /* Without volatile, a local changed between setjmp and the jump back would have an
       indeterminate value. */
    volatile int steps = 0;
    /* A return lands in the matching setjmp with a nonzero result and so skips that block: 1, then
       11, the inner return, 111, the outer return. */
    if (setjmp(zv_GosubPush(&ctx)) == 0) {
        steps += 1;
        if (setjmp(zv_GosubPush(&ctx)) == 0) {
            steps += 10;
            zv_GosubReturn(&ctx);
            steps += 1000; /* not reached */
        }
        steps += 100;
        zv_GosubReturn(&ctx);
        steps += 1000;
    }
    ZVT_CHECK(steps == 111, "nested GOSUB and RETURN: %d", steps);
    ZVT_CHECK(ctx == NULL, "stack empty again");
    ZVT_CHECK(zv_GosubReturn(&ctx) == 16 && zv_ErrorGetNum() == 16, "RETURN without GOSUB: error 16");
    ZVT_CHECK(zv_GosubPop(&ctx) == 16, "RETURN label without GOSUB");
    zv_ErrorSetNum(0);
    /* These entries never went through setjmp, so they may be popped or freed but not returned to. */
    zv_GosubPush(&ctx);
    zv_GosubPush(&ctx);
    ZVT_CHECK(zv_GosubPop(&ctx) == 0 && ctx != NULL, "RETURN label pops one");
    zv_GosubPush(&ctx);
    zv_GosubExit(&ctx); /* procedure end with GOSUBs left (the sanitizer checks) */
    ZVT_CHECK(ctx == NULL, "procedure exit frees the stack");
}

int main(void)
{
    testRead();
    testGosub();
    return zvt_Done();
}
