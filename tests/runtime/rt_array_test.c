/* Arrays: REDIM and REDIM PRESERVE over shapes of one to three dimensions,
   string and record elements, ERASE, LBOUND/UBOUND, index checks. */
#include <stdio.h>
#include <stdlib.h>

#include "zv_str.h"
#include "zvt.h"

/* Makes a zeroed descriptor without storage, which the caller releases with free after the
   elements are erased. With dims = 0 the count is left open: dimensions is 0, but there is room
   for 8 entries and flags says 8. Otherwise flags holds dims, plus ZV_ARRAY_FIXEDDIMS if asked
   for. */
static ZVARRAY *newDesc(int dims, int fixeddims)
{
    int room = dims > 0 ? dims : 8;
    ZVARRAY *a = (ZVARRAY *)calloc(1, sizeof(ZVARRAY) + (size_t)room * sizeof(ZVARRAYDIM));
    a->element_len = 4;
    a->dimensions = dims > 0 ? dims : 0;
    a->flags = dims > 0 ? (fixeddims ? ZV_ARRAY_FIXEDDIMS : 0) | dims : 8;
    return a;
}

/* Address of element (i, j, k) of a dynamic array, as generated code computes it. */
static void *elem(ZVARRAY *a, int64_t i, int64_t j, int64_t k)
{
    /* Lower bounds are not subtracted, so data must point to where index 0 in every dimension
       would be, even if no such element exists. In a(1 TO 5) with 4-byte elements, a(1) is at data
       + 4. */
    int64_t lin = i;
    if (a->dimensions > 1) lin = lin * a->dimTB[1].elements + j;
    if (a->dimensions > 2) lin = lin * a->dimTB[2].elements + k;
    return (char *)a->data + lin * a->element_len;
}

/* Usable on both sides of an assignment. elem ignores the indices beyond the array's dimension
   count, so callers pass 0 for them. */
#define I32(a, i, j, k) (*(int32_t *)elem((a), (i), (j), (k)))

static void testPreserve1(void)
{
    ZVARRAY *a = newDesc(1, 1);
    /* The bounds are cast because the function takes a varying number of arguments: a plain int
       would not be widened to the 64 bits it reads. */
    ZVT_CHECK(zv_ArrayRedimEx(a, 4, -1, 0, 1, (int64_t)1, (int64_t)5) == 0, "REDIM a(1 TO 5)");
    for (int i = 1; i <= 5; i++) I32(a, i, 0, 0) = i;
    static const struct {
        int64_t lb, ub;
    } shapes[] = {{1, 8}, {3, 4}, {0, 10}, {-5, 3}, {4, 4}, {4, 3}, {2, 6}};
    /* want is a model of the array, with index i in slot i + 10. The shapes reach from -5 to 10,
       so slots 5 to 20 of the 32 are used; a wider shape needs another offset or size. */
    int32_t want[32];
    int64_t wlb = 1, wub = 5;
    for (int i = 1; i <= 5; i++) want[i + 10] = i;
    for (size_t s = 0; s < sizeof shapes / sizeof shapes[0]; s++) {
        int64_t lb = shapes[s].lb, ub = shapes[s].ub;
        ZVT_CHECK(zv_ArrayRedimPresvEx(a, 4, -1, 0, 1, lb, ub) == 0, "PRESERVE (%lld TO %lld)", (long long)lb,
                  (long long)ub);
        int32_t next[32];
        /* Indices inside both the old and the new bounds keep their value, the others must be 0.
           Going from 3 TO 4 to 0 TO 10 keeps a(3) = 9 and a(4) = 12 and zeroes the rest. */
        for (int64_t i = lb; i <= ub; i++) next[i + 10] = (i >= wlb && i <= wub) ? want[i + 10] : 0;
        for (int64_t i = lb; i <= ub; i++)
            ZVT_CHECK(I32(a, i, 0, 0) == next[i + 10], "PRESERVE (%lld TO %lld): a(%lld) = %d, want %d", (long long)lb,
                      (long long)ub, (long long)i, I32(a, i, 0, 0), next[i + 10]);
        ZVT_CHECK(zv_ArrayLBound(a, 1) == lb && zv_ArrayUBound(a, 1) == ub, "bounds after PRESERVE");
        memcpy(want, next, sizeof want);
        wlb = lb;
        wub = ub;
        /* Refills array and model alike, so the next shape has to carry over values from this
           round. After the empty shape 4 TO 3 there are none, and 2 TO 6 must come out all zero. */
        for (int64_t i = lb; i <= ub; i++) I32(a, i, 0, 0) = (int32_t)(i * 3), want[i + 10] = (int32_t)(i * 3);
    }
    zv_ArrayErase(a);
    /* ERASE releases the storage but not the descriptor, which then reports the bounds 0 and -1. */
    ZVT_CHECK(a->ptr == NULL && zv_ArrayUBound(a, 1) == -1 && zv_ArrayLBound(a, 1) == 0, "ERASE");
    ZVT_CHECK(a->dimensions == 1, "ERASE keeps a fixed dimension count");
    free(a);
}

static void testPreserveN(void)
{
    ZVARRAY *b = newDesc(2, 1);
    ZVT_CHECK(zv_ArrayRedimEx(b, 4, -1, 0, 2, (int64_t)1, (int64_t)3, (int64_t)1, (int64_t)4) == 0, "REDIM b(3, 4)");
    for (int i = 1; i <= 3; i++)
        for (int j = 1; j <= 4; j++) I32(b, i, j, 0) = 10 * i + j;
    /* The second dimension shrinks from 4 elements to 2, so kept elements change their distance
       from the start: b(1, 2) moves from position 1 to position 2. Copying the storage as one
       block would mix up the rows. */
    ZVT_CHECK(zv_ArrayRedimPresvEx(b, 4, -1, 0, 2, (int64_t)0, (int64_t)4, (int64_t)2, (int64_t)3) == 0,
              "PRESERVE b(0 TO 4, 2 TO 3)");
    for (int i = 0; i <= 4; i++)
        for (int j = 2; j <= 3; j++) {
            int want = (i >= 1 && i <= 3) ? 10 * i + j : 0;
            ZVT_CHECK(I32(b, i, j, 0) == want, "b(%d, %d) = %d, want %d", i, j, I32(b, i, j, 0), want);
        }
    /* For dimension 0 the upper bound is the number of dimensions and the lower bound is 1. */
    ZVT_CHECK(zv_ArrayUBound(b, 0) == 2 && zv_ArrayLBound(b, 0) == 1, "dimension 0");
    ZVT_CHECK(zv_ArrayLBound(b, 2) == 2 && zv_ArrayUBound(b, 2) == 3, "second dimension");
    ZVT_CHECK(zv_ArrayLBound(b, 3) == 0 && zv_ArrayUBound(b, 3) == -1, "dimension out of range");
    ZVT_CHECK(zv_ArrayLBound(b, -1) == 0 && zv_ArrayUBound(b, -1) == -1, "negative dimension");
    /* the dimension count is fixed */
    ZVT_CHECK(zv_ArrayRedimEx(b, 4, -1, 0, 1, (int64_t)0, (int64_t)3) == 1, "REDIM with another dimension count");
    zv_ArrayErase(b);
    free(b);

    ZVARRAY *c = newDesc(0, 0); /* dimension count not known */
    ZVT_CHECK(zv_ArrayRedimEx(c, 4, -1, 0, 3, (int64_t)-1, (int64_t)1, (int64_t)0, (int64_t)1, (int64_t)5,
                              (int64_t)6) == 0, "REDIM c(-1 TO 1, 1, 5 TO 6)");
    for (int i = -1; i <= 1; i++)
        for (int j = 0; j <= 1; j++)
            for (int k = 5; k <= 6; k++) I32(c, i, j, k) = 100 * (i + 2) + 10 * j + k;
    ZVT_CHECK(zv_ArrayRedimPresvEx(c, 4, -1, 0, 3, (int64_t)0, (int64_t)2, (int64_t)1, (int64_t)1, (int64_t)6,
                                   (int64_t)7) == 0, "PRESERVE c(0 TO 2, 1 TO 1, 6 TO 7)");
    for (int i = 0; i <= 2; i++)
        for (int k = 6; k <= 7; k++) {
            /* Only i = 0 and 1 with k = 6 lie in both shapes: c(0, 1, 6) is 216 and c(1, 1, 6) is
               316. */
            int want = (i <= 1 && k == 6) ? 100 * (i + 2) + 10 + k : 0;
            ZVT_CHECK(I32(c, i, 1, k) == want, "c(%d, 1, %d) = %d, want %d", i, k, I32(c, i, 1, k), want);
        }
    /* PRESERVE refuses another dimension count even when the descriptor leaves it open, while the
       plain REDIM below accepts it. */
    ZVT_CHECK(zv_ArrayRedimPresvEx(c, 4, -1, 0, 2, (int64_t)0, (int64_t)1, (int64_t)0, (int64_t)1) == 1,
              "PRESERVE into another dimension count");
    ZVT_CHECK(zv_ArrayRedimEx(c, 4, -1, 0, 2, (int64_t)0, (int64_t)1, (int64_t)0, (int64_t)1) == 0,
              "REDIM into another dimension count");
    ZVT_CHECK(zv_ArrayUBound(c, 0) == 2, "two dimensions now");
    zv_ArrayErase(c);
    ZVT_CHECK(c->dimensions == 0, "ERASE forgets a free dimension count");
    free(c);
}

static void testBadRedims(void)
{
    ZVARRAY *a = newDesc(1, 1);
    /* The extent is upper - lower + 1: 5 TO 3 gives -1 and is an error, 5 TO 4 gives 0 and is a
       valid empty array that still has a non-null ptr. */
    ZVT_CHECK(zv_ArrayRedimEx(a, 4, -1, 0, 1, (int64_t)5, (int64_t)3) == 6, "REDIM a(5 TO 3)");
    ZVT_CHECK(zv_ErrorGetNum() == 6, "ERR 6");
    ZVT_CHECK(zv_ArrayRedimEx(a, 4, -1, 0, 1, (int64_t)5, (int64_t)4) == 0, "REDIM a(5 TO 4): empty");
    ZVT_CHECK(zv_ArrayLBound(a, 1) == 5 && zv_ArrayUBound(a, 1) == 4 && a->ptr != NULL, "empty bounds");
    /* 2^62 + 1 elements of 4 bytes are 2^64 + 4 bytes, which would wrap to 4 in a 64-bit size; the
       call has to report 4 instead of allocating that. */
    ZVT_CHECK(zv_ArrayRedimEx(a, 4, -1, 0, 1, (int64_t)0, (int64_t)1 << 62) == 4, "REDIM too large: out of memory");
    /* This extent is 2^64 and would wrap to 0, the extent of an empty array. */
    ZVT_CHECK(zv_ArrayRedimEx(a, 4, -1, 0, 1, INT64_MIN, INT64_MAX) == 6, "REDIM whose extent overflows");
    ZVT_CHECK(zv_ArrayLBound(a, 1) == 5, "a failed REDIM keeps the array");
    ZVT_CHECK(zv_ArrayRedimEx(a, 4, -1, 0, 0) == 1, "REDIM of no dimensions");
    ZVT_CHECK(zv_ArrayRedimEx(a, 0, -1, 0, 1, (int64_t)0, (int64_t)1) == 1, "REDIM of zero-length elements");
    zv_ArrayErase(a);
    int32_t fixed[4];
    /* The descriptor now refers to an array on the stack. REDIM has to refuse it, since that
       storage can't be freed or replaced. */
    a->flags = ZV_ARRAY_FIXEDSTORAGE | ZV_ARRAY_FIXEDDIMS | 1;
    a->ptr = a->data = fixed;
    ZVT_CHECK(zv_ArrayRedimEx(a, 4, -1, 0, 1, (int64_t)0, (int64_t)3) == 1, "REDIM of a fixed array");
    zv_ErrorSetNum(0);
    free(a);
}

static void testStrings(void)
{
    ZVARRAY *s = newDesc(1, 1);
    s->element_len = sizeof(ZVSTRING);
    ZVT_CHECK(zv_ArrayRedimEx(s, sizeof(ZVSTRING), -1, -1, 1, (int64_t)0, (int64_t)3) == 0, "REDIM s(3) AS STRING");
    /* data stands for index 0, so e[i] is s(i) whatever the lower bound. e must be read again
       after each REDIM, because the storage can move. */
    ZVSTRING *e = (ZVSTRING *)s->data;
    for (int i = 0; i <= 3; i++) {
        char t[16];
        snprintf(t, sizeof t, "item %d", i);
        /* t is overwritten in each round, so the later checks for "item 1" and "item 2" hold only
           if the text is copied. */
        zv_StrAssign(&e[i], -1, t, 0, 0);
    }
    ZVT_CHECK(zv_ArrayRedimPresvEx(s, sizeof(ZVSTRING), -1, -1, 1, (int64_t)1, (int64_t)2) == 0, "PRESERVE s(1 TO 2)");
    e = (ZVSTRING *)s->data;
    ZVT_CHECK_STR(&e[1], "item 1", "s(1) kept");
    ZVT_CHECK_STR(&e[2], "item 2", "s(2) kept");
    ZVT_CHECK(zv_ArrayRedimPresvEx(s, sizeof(ZVSTRING), -1, -1, 1, (int64_t)0, (int64_t)5) == 0, "PRESERVE s(5)");
    e = (ZVSTRING *)s->data;
    /* s(0) held "item 0" before the array shrank to 1 TO 2; it must come back empty, not with its
       old text. */
    ZVT_CHECK(e[0].data == NULL && e[5].data == NULL, "new strings are empty");
    ZVT_CHECK_STR(&e[2], "item 2", "s(2) still kept");
    /* REDIM without PRESERVE releases every string (the sanitizer checks) */
    ZVT_CHECK(zv_ArrayRedimEx(s, sizeof(ZVSTRING), 0, -1, 1, (int64_t)0, (int64_t)1) == 0, "REDIM s(1) = ANY");
    e = (ZVSTRING *)s->data;
    /* The third argument was 0 here, not -1. String descriptors must be zeroed all the same, since
       the assignment below treats e[1] as an existing string. */
    ZVT_CHECK(e[0].data == NULL && e[1].data == NULL, "string elements are zeroed even without clearing");
    zv_StrAssign(&e[1], -1, (void *)"last", 0, 0);
    zv_ArrayStrErase(s);
    ZVT_CHECK(s->ptr == NULL, "string ERASE");
    /* fixed storage: strings released, storage kept */
    ZVSTRING fixed[2] = {{NULL, 0, 0}, {NULL, 0, 0}};
    zv_StrAssign(&fixed[1], -1, (void *)"held", 0, 0);
    /* Describes the local array by hand as fixed storage of two strings, one of them empty. */
    s->flags = ZV_ARRAY_FIXEDSTORAGE | ZV_ARRAY_FIXEDDIMS | 1;
    s->ptr = s->data = fixed;
    s->size = sizeof fixed;
    s->dimensions = 1;
    s->dimTB[0].elements = 2;
    s->dimTB[0].lbound = 0;
    s->dimTB[0].ubound = 1;
    zv_ArrayDestructStr(s);
    ZVT_CHECK(fixed[1].data == NULL && s->ptr == fixed, "ERASE of a fixed string array");
    free(s);
}

/* Records with a constructor and destructor: a log of the calls. */
static char calls[256];
/* Number of characters logged since the last checkCalls; 0 also serves as proof that no
   constructor or destructor ran. */
static size_t ncalls;
typedef struct REC {
    int32_t id;
    int32_t alive;
} REC;
/* Runs on through the whole of testRecords, so the digits expected there depend on every earlier
   construction. An added REDIM shifts all that follow. */
static int32_t next_id;
/* The check for zeroed fields makes each construction also a test that the runtime cleared the
   storage first. */
static void recCtor(void *p)
{
    REC *r = (REC *)p;
    ZVT_CHECK(r->alive == 0 && r->id == 0, "constructed on zeroed storage");
    r->id = ++next_id;
    r->alive = 1;
    if (ncalls < sizeof calls - 1) calls[ncalls++] = 'c';
}
/* Logs the last digit of the id, so the log shows which records were destroyed and in what order.
   Setting alive to 0 makes a second destruction fail the check. */
static void recDtor(void *p)
{
    REC *r = (REC *)p;
    ZVT_CHECK(r->alive == 1, "destroyed once");
    r->alive = 0;
    if (ncalls < sizeof calls - 1) calls[ncalls++] = (char)('0' + r->id % 10);
}

/* Empties the log after comparing, so each call covers just the steps since the previous one. */
static void checkCalls(const char *want, const char *what)
{
    calls[ncalls] = '\0';
    ZVT_CHECK(strcmp(calls, want) == 0, "%s: calls \"%s\", want \"%s\"", what, calls, want);
    ncalls = 0;
}

static void testRecords(void)
{
    ZVARRAY *r = newDesc(1, 1);
    r->element_len = sizeof(REC);
    ZVT_CHECK(zv_ArrayRedimObj(r, sizeof(REC), (void *)recCtor, (void *)recDtor, 1, (int64_t)0, (int64_t)2) == 0,
              "REDIM r(2)");
    checkCalls("ccc", "REDIM constructs first to last");
    ZVT_CHECK(zv_ArrayRedimPresvObj(r, sizeof(REC), (void *)recCtor, (void *)recDtor, 1, (int64_t)0,
                                    (int64_t)4) == 0, "PRESERVE r(4)");
    checkCalls("cc", "PRESERVE constructs the new ones only");
    ZVT_CHECK(((REC *)elem(r, 1, 0, 0))->id == 2 && ((REC *)elem(r, 4, 0, 0))->id == 5, "ids after PRESERVE");
    /* r(0) to r(4) hold the ids 1 to 5. Keeping r(1) and r(2) drops 5, 4 and 1, hence "541"; the
       REDIM after it destroys 3 and 2 and constructs 6 and 7. */
    ZVT_CHECK(zv_ArrayRedimPresvObj(r, sizeof(REC), (void *)recCtor, (void *)recDtor, 1, (int64_t)1,
                                    (int64_t)2) == 0, "PRESERVE r(1 TO 2)");
    checkCalls("541", "PRESERVE destroys the dropped ones last to first");
    ZVT_CHECK(zv_ArrayRedimObj(r, sizeof(REC), (void *)recCtor, (void *)recDtor, 1, (int64_t)0, (int64_t)1) == 0,
              "REDIM r(1)");
    checkCalls("32cc", "REDIM destroys all, then constructs");
    zv_ArrayEraseObj(r, (void *)recCtor, (void *)recDtor);
    checkCalls("76", "ERASE destroys");
    ZVT_CHECK(r->ptr == NULL, "ERASE frees");
    /* a record with only a destructor */
    ZVT_CHECK(zv_ArrayRedimObj(r, sizeof(REC), NULL, (void *)recDtor, 1, (int64_t)0, (int64_t)0) == 0,
              "REDIM without constructor");
    ((REC *)r->data)->alive = 1;
    ((REC *)r->data)->id = 9;
    /* With no constructor, id and alive were set by hand above, as recDtor requires alive to be 1. */
    zv_ArrayDestructObj(r, (void *)recDtor);
    checkCalls("9", "scope-end destruction");
    /* ERASE of a fixed record array: destroyed, cleared, constructed again */
    REC fixed[2] = {{0, 0}, {0, 0}};
    recCtor(&fixed[0]);
    recCtor(&fixed[1]);
    /* Discards the two entries of the direct recCtor calls, which gave the ids 8 and 9. */
    ncalls = 0;
    r->flags = ZV_ARRAY_FIXEDSTORAGE | ZV_ARRAY_FIXEDDIMS | 1;
    r->ptr = r->data = fixed;
    r->size = sizeof fixed;
    r->dimensions = 1;
    r->dimTB[0].elements = 2;
    r->dimTB[0].ubound = 1;
    /* The storage has to be zeroed between the destructors and the constructors: recDtor leaves id
       in place, and recCtor would then fail its check. */
    zv_ArrayClearObj(r, (void *)recCtor, (void *)recDtor);
    checkCalls("98cc", "ERASE of a fixed record array");
    /* REDIM TO: the source's shape, constructed */
    ZVARRAY *d = newDesc(1, 1);
    ZVT_CHECK(zv_ArrayRedimTo(d, r, 0, (void *)recCtor, (void *)recDtor) == 0, "REDIM TO");
    checkCalls("cc", "REDIM TO constructs");
    ZVT_CHECK(zv_ArrayLBound(d, 1) == 0 && zv_ArrayUBound(d, 1) == 1 && d->element_len == (int64_t)sizeof(REC),
              "REDIM TO takes the bounds");
    zv_ArrayEraseObj(d, (void *)recCtor, (void *)recDtor);
    /* The erase logged "32" for the ids 13 and 12. This must go, because testUnallocated expects
       ncalls to be 0. */
    ncalls = 0;
    free(d);
    free(r);
}

static void testUnallocated(void)
{
    ZVARRAY *a = newDesc(2, 1);
    ZVT_CHECK(zv_ArrayLBound(a, 1) == 0 && zv_ArrayUBound(a, 1) == -1, "not allocated: 0 and -1");
    ZVT_CHECK(zv_ArrayLBound(a, 0) == 1 && zv_ArrayUBound(a, 0) == 2, "not allocated, dimension 0");
    zv_ArrayErase(a);
    zv_ArrayStrErase(a);
    zv_ArrayDestructStr(a);
    zv_ArrayDestructObj(a, (void *)recDtor);
    ZVT_CHECK(ncalls == 0, "nothing to destroy");
    /* With nothing to keep, PRESERVE has to work like a plain REDIM and give zeroed elements. */
    ZVT_CHECK(zv_ArrayRedimPresvEx(a, 4, -1, 0, 2, (int64_t)1, (int64_t)2, (int64_t)1, (int64_t)2) == 0,
              "PRESERVE of an unallocated array");
    ZVT_CHECK(I32(a, 2, 2, 0) == 0, "zeroed");
    zv_ArrayErase(a);
    free(a);
}

/* Meant for a child process: with no handler set, the failed check ends the process, so the printf
   is reached only if it returns. */
static void boundAbort(void *arg)
{
    ZV_UNUSED(arg);
    zv_ErrorSetFuncName("MAIN");
    zv_ArrayBoundChk(11, 0, 10, 7, "prog.bas");
    printf("not reached\n");
}

static void testBoundChecks(void)
{
    ZVT_CHECK(zv_ArrayBoundChk(0, 0, 10, 1, "m") == NULL, "in range");
    ZVT_CHECK(zv_ArrayBoundChk(-3, -3, -1, 1, "m") == NULL, "negative range");
    ZVT_CHECK(zv_ArraySngBoundChk(10, 10, 1, "m") == NULL, "single bound in range");
    /* Any non-null address will do as handler, since the check returns it and the test only
       compares it. */
    void *h = (void *)&calls;
    zv_ErrorSetHandler(h);
    ZVT_CHECK(zv_ArrayBoundChk(11, 0, 10, 3, "m.bas") == h, "out of range: the handler");
    ZVT_CHECK(zv_ErrorGetNum() == 6 && zv_ErrorGetLineNum() == 3, "ERR 6 in line 3");
    /* (uint64_t)-1 is 18446744073709551615, so a single unsigned comparison with the upper bound
       also catches negative indices. */
    ZVT_CHECK(zv_ArraySngBoundChk((uint64_t)-1, 10, 4, "m.bas") == h, "a negative index is huge unsigned");
    /* With the handler still set, the check in boundAbort would return it instead of ending the
       process. */
    zv_ErrorSetHandler(NULL);
    zv_ErrorSetNum(0);
    char *err = NULL;
    int rc = zvt_RunChild(boundAbort, NULL, NULL, NULL, &err);
    ZVT_CHECK(rc == 1, "unhandled index error ends with status 1: %d", rc);
    ZVT_CHECK(strcmp(err, "Aborting due to runtime error 6 (out of bounds array access) in line 7 of prog.bas "
                          "(MAIN)\n") == 0,
              "report: \"%s\"", err);
    free(err);
}

int main(void)
{
    testPreserve1();
    testPreserveN();
    testBadRedims();
    testStrings();
    testRecords();
    testUnallocated();
    testBoundChecks();
    return zvt_Done();
}
