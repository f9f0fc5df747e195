/* Math (SGN, FIX, FRAC, RND, RANDOMIZE), memory helpers and OBJECT with IS. */
#include <math.h>
#include <stdio.h>
#include <stdlib.h>

#include "zv_str.h"
#include "zvt.h"

/* FIX cuts toward zero and FRAC keeps the sign of its operand: -2.75 gives -2 and -0.75. The
   comparisons use ==, which does not tell -0 from 0. */
static void testSgnFixFrac(void)
{
    static const struct {
        double x;
        int32_t sgn;
        double fix, frac;
    } cases[] = {
        {2.75, 1, 2, 0.75},   {-2.75, -1, -2, -0.75}, {0.0, 0, 0, 0},      {-0.0, 0, 0, 0},
        {0.5, 1, 0, 0.5},     {-0.5, -1, 0, -0.5},    {1e300, 1, 1e300, 0}, {INFINITY, 1, INFINITY, 0},
        {-INFINITY, -1, -INFINITY, 0},
    };
    for (size_t i = 0; i < sizeof cases / sizeof cases[0]; i++) {
        double x = cases[i].x;
        /* One table serves both precisions. As a SINGLE 1e300 becomes infinity, in the operand and
           in the expected value alike, and its SGN of 1 and FRAC of 0 still hold. */
        ZVT_CHECK(zv_SGNDouble(x) == cases[i].sgn && zv_SGNSingle((float)x) == cases[i].sgn, "SGN(%g)", x);
        ZVT_CHECK(zv_FIXDouble(x) == cases[i].fix && zv_FIXSingle((float)x) == (float)cases[i].fix, "FIX(%g)", x);
        ZVT_CHECK(zv_FRACd(x) == cases[i].frac && zv_FRACf((float)x) == (float)cases[i].frac, "FRAC(%g) = %g", x,
                  zv_FRACd(x));
    }
    /* NaN is unequal even to itself, so FIX and FRAC need isnan here and cannot be rows of the
       table. */
    ZVT_CHECK(zv_SGNDouble(NAN) == 0 && isnan(zv_FIXDouble(NAN)) && isnan(zv_FRACd(NAN)), "NaN");
    ZVT_CHECK(zv_SGNi(-5) == -1 && zv_SGNi(0) == 0 && zv_SGNi(INT32_MAX) == 1, "SGN of LONG");
    ZVT_CHECK(zv_SGNl(INT64_MIN) == -1 && zv_SGNl(3) == 1, "SGN of LONGINT");
}

static void testRnd(void)
{
    /* the QB-compatible generator from its classic start */
    zv_Randomize(0, 4);
    zv_Randomize(0, 4); /* the same seed twice: the same state */
    double first[3];
    zv_Randomize(5, 4);
    for (int i = 0; i < 3; i++) first[i] = zv_Rnd(1);
    zv_Randomize(5, 4);
    for (int i = 0; i < 3; i++) ZVT_CHECK(zv_Rnd(1) == first[i], "RANDOMIZE 5 repeats the sequence");
    /* The three draws of the loop above end with first[2], so that is the number to be repeated. */
    ZVT_CHECK(zv_Rnd(0) == first[2], "RND(0) repeats the last number");
    double a = zv_Rnd(-3), b = zv_Rnd(-3);
    ZVT_CHECK(a == b, "RND(-3) always gives the same number");
    for (int alg = 0; alg <= 5; alg++) {
        zv_Randomize(-1, alg);
        /* The bounds start crossed, so the draws themselves pull them apart. */
        double lo = 1, hi = 0;
        for (int i = 0; i < 2000; i++) {
            double r = zv_Rnd(1);
            ZVT_CHECK(r >= 0 && r < 1, "generator %d gives %g", alg, r);
            if (r < lo) lo = r;
            if (r > hi) hi = r;
        }
        /* With 2000 even draws the chance that none falls below 0.05 is 0.95 to the power 2000,
           less than 1e-44, so a failure points to the generator and not to bad luck. */
        ZVT_CHECK(lo < 0.05 && hi > 0.95, "generator %d spreads over [0, 1): %g..%g", alg, lo, hi);
    }
}

/* Runs in a child process, so zv_Init and the draws leave the generator of the test program alone. */
static void rndStart(void *arg)
{
    ZV_UNUSED(arg);
    zv_Init(0, NULL, 3); /* qb */
    for (int i = 0; i < 3; i++) printf("%.7f\n", zv_Rnd(1));
}

static void testQbStart(void)
{
    char *out = NULL;
    zvt_RunChild(rndStart, NULL, NULL, &out, NULL);
    ZVT_CHECK(strcmp(out, "0.7055475\n0.5334240\n0.5795186\n") == 0, "qb RND without RANDOMIZE: \"%s\"", out);
    free(out);
}

static void testMemory(void)
{
    int64_t x = 1, y = -2;
    zv_MemSwap(&x, &y, sizeof x);
    ZVT_CHECK(x == -2 && y == 1, "SWAP of LONGINT");
    char big1[200], big2[200];
    memset(big1, 'a', sizeof big1);
    memset(big2, 'b', sizeof big2);
    zv_MemSwap(big1, big2, sizeof big1);
    ZVT_CHECK(big1[199] == 'b' && big2[0] == 'a', "SWAP of records larger than the buffer");
    /* A negative size has to count as nothing to do; taken as an unsigned length it would be
       enormous. */
    zv_MemSwap(&x, &y, -8);
    zv_MemSwap(&x, &x, 8);
    ZVT_CHECK(x == -2, "SWAP of a negative size or of itself changes nothing");
    char dst[8], src[3] = {'x', 'y', 'z'};
    memset(dst, '?', sizeof dst);
    /* Three bytes are copied and the other five of the destination become 0, replacing the
       question marks. */
    zv_MemCopyClear(dst, sizeof dst, src, sizeof src);
    ZVT_CHECK(memcmp(dst, "xyz\0\0\0\0\0", 8) == 0, "copy and clear");
    zv_MemCopyClear(src, 2, dst, 8);
    ZVT_CHECK(memcmp(src, "xyz", 3) == 0, "copy cut to the destination");
    ZVT_CHECK(zv_NullPtrChk(&x, 1, "m") == NULL, "not null");
    /* Any address will do as a handler, because zv_NullPtrChk only returns it and nothing here
       jumps to it. */
    void *h = &x;
    zv_ErrorSetHandler(h);
    ZVT_CHECK(zv_NullPtrChk(NULL, 2, "m") == h && zv_ErrorGetNum() == 7, "null: the handler, ERR 7");
    /* The handler and the error number are global state, so both are put back for the tests that
       follow. */
    zv_ErrorSetHandler(NULL);
    zv_ErrorSetNum(0);
    ZVT_CHECK(zv_GetMemAvail(0) > 0, "FRE");
}

/* Types Base EXTENDS OBJECT and Derived EXTENDS Base, as the compiler lays them out. */
extern const ZV_RTTI object_rtti __asm__("__zv_ZTS6Object");
/* The asm names tie these C declarations to the mangled C++ symbols of the constructor (C1Ev) and
   the copy constructor (C1ERKS_). */
void objectCtor(void *self) __asm__("_ZN10zv_Object$C1Ev");
void objectCopyCtor(void *self, const void *src) __asm__("_ZN10zv_Object$C1ERKS_");
/* Each record points to that of its base, so IS can walk from Derived over Base to OBJECT. The id
   is the type's name with its length in front. */
static const ZV_RTTI base_rtti = {NULL, "4BASE", &object_rtti};
static const ZV_RTTI derived_rtti = {NULL, "7DERIVED", &base_rtti};
static const ZV_RTTI other_rtti = {NULL, "5OTHER", &object_rtti};
/* Its address differs from that of derived_rtti, so only a comparison of the ids can match the
   two. */
static const ZV_RTTI derived_copy = {NULL, "7DERIVED", &base_rtti}; /* the same type from another module */
/* An object points behind these two entries, at index 2, so its record is found at index -1. */
static const void *const base_vtable[] = {NULL, &base_rtti};
static const void *const derived_vtable[] = {NULL, &derived_rtti};

static void testObject(void)
{
    /* The object is nothing but its table pointer, so the variable itself serves as the object. It
       starts with a wrong value that the constructor has to replace. */
    void *obj = (void *)0x1;
    objectCtor(&obj);
    ZVT_CHECK(((const void *const *)obj)[-1] == &object_rtti, "OBJECT constructor sets the table");
    void *copy = NULL;
    objectCopyCtor(&copy, &obj);
    ZVT_CHECK(copy == obj, "copy constructor sets its own table");
    ZVT_CHECK(strcmp(object_rtti.id, "10zv_Object$") == 0 && object_rtti.rttibase == NULL, "OBJECT's record");
    ZVT_CHECK(zv_IsTypeOf(&obj, (void *)&object_rtti) == -1, "OBJECT IS OBJECT");
    ZVT_CHECK(zv_IsTypeOf(&obj, (void *)&base_rtti) == 0, "OBJECT IS NOT Base");
    const void *d = derived_vtable + 2, *b = base_vtable + 2;
    ZVT_CHECK(zv_IsTypeOf(&d, (void *)&derived_rtti) == -1, "Derived IS Derived");
    ZVT_CHECK(zv_IsTypeOf(&d, (void *)&base_rtti) == -1, "Derived IS Base");
    ZVT_CHECK(zv_IsTypeOf(&d, (void *)&object_rtti) == -1, "Derived IS OBJECT");
    ZVT_CHECK(zv_IsTypeOf(&d, (void *)&other_rtti) == 0, "Derived IS NOT Other");
    ZVT_CHECK(zv_IsTypeOf(&b, (void *)&derived_rtti) == 0, "Base IS NOT Derived");
    ZVT_CHECK(zv_IsTypeOf(&d, (void *)&derived_copy) == -1, "the same type's record from another module");
    /* An object without a table and a null object both give 0 instead of being followed. */
    void *none = NULL;
    ZVT_CHECK(zv_IsTypeOf(&none, (void *)&base_rtti) == 0 && zv_IsTypeOf(NULL, (void *)&base_rtti) == 0,
              "no table, no object");
}

int main(void)
{
    testQbStart(); /* before anything else uses the generator */
    testSgnFixFrac();
    testRnd();
    testMemory();
    testObject();
    return zvt_Done();
}
