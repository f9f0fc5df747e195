/* Threads: THREADCREATE and THREADWAIT, a producer and a consumer on a
   mutex and two conditions, each thread's own runtime state, and
   THREADCALL with every type code, records by value (nested, padded, of
   many fields), arguments beyond the registers, and values that the
   caller changes right after the call. */
#include <stdio.h>
#include <stdlib.h>

#include "zv_str.h"
#include "zvt.h"

/* ---- THREADCREATE, mutexes, conditions ---- */

#define ITEMS 20000
/* Far fewer slots than items, so the ring can fill up and run empty and both waits get used. */
#define SLOTS 4

static void *lock, *notEmpty, *notFull;
/* Guarded by lock. head equals tail both when the ring is empty and when it is full, so count is
   what tells the two apart. */
static int32_t ring[SLOTS], count, head, tail;
/* The consumer alone writes total and outOfOrder; the main thread reads them after waiting for it. */
static int64_t total;
static int32_t outOfOrder;

static void producer(void *p)
{
    ZV_UNUSED(p);
    for (int32_t i = 1; i <= ITEMS; i++) {
        zv_MutexLock(lock);
        while (count == SLOTS) zv_CondWait(notFull, lock);
        /* Reached with lock held and count below SLOTS, so the slot at tail is free. The wait sits
           in a loop because a wakeup alone does not prove there is room. */
        ring[tail] = i;
        tail = (tail + 1) % SLOTS;
        count++;
        /* Signalled after count has gone up and before the unlock, so a woken consumer finds the
           new item. */
        zv_CondSignal(notEmpty);
        zv_MutexUnlock(lock);
    }
}

static void consumer(void *p)
{
    ZV_UNUSED(p);
    for (int32_t i = 1; i <= ITEMS; i++) {
        zv_MutexLock(lock);
        while (count == 0) zv_CondWait(notEmpty, lock);
        /* Items are numbered from 1 in the order they are produced, so the i-th one taken must
           equal i; a lost or doubled item shows up here as well. */
        if (ring[head] != i) outOfOrder++;
        total += ring[head];
        head = (head + 1) % SLOTS;
        count--;
        zv_CondSignal(notFull);
        zv_MutexUnlock(lock);
    }
}

static void testProducerConsumer(void)
{
    /* The mutex and conditions must exist before either thread starts, since both use them at
       once. */
    lock = zv_MutexCreate();
    notEmpty = zv_CondCreate();
    notFull = zv_CondCreate();
    ZVT_CHECK(lock && notEmpty && notFull, "create a mutex and two conditions");
    void *c = zv_ThreadCreate(consumer, NULL, 0);
    void *p = zv_ThreadCreate(producer, NULL, 256 * 1024);
    ZVT_CHECK(c && p, "two threads");
    /* Waiting for both threads makes the totals final and lets the conditions and the mutex be
       destroyed below. */
    zv_ThreadWait(p);
    zv_ThreadWait(c);
    /* The sum of 1 to 20000 is 20000 * 20001 / 2 = 200010000. */
    ZVT_CHECK(total == (int64_t)ITEMS * (ITEMS + 1) / 2 && outOfOrder == 0, "every item once, in order: %lld, %d",
              (long long)total, outOfOrder);
    zv_CondDestroy(notEmpty);
    zv_CondDestroy(notFull);
    zv_MutexDestroy(lock);
    ZVT_CHECK(zv_ThreadCreate(NULL, NULL, 0) == NULL, "THREADCREATE of no procedure");
    /* These calls with a null handle have no result to check; the test passes if they return. */
    zv_ThreadWait(NULL);
    zv_MutexLock(NULL);
    zv_CondSignal(NULL);
}

/* every thread has its own ERR and temporaries */
static int32_t seenErr;

/* Records the error number it starts with, then sets 7, which would overwrite the caller's 3 if
   the two threads shared it. The concatenation makes the thread use string temporaries of its own. */
static void errThread(void *p)
{
    ZV_UNUSED(p);
    seenErr = zv_ErrorGetNum();
    zv_ErrorSetNum(7);
    ZVSTRING *s = zv_StrConcat(&(ZVSTRING){0}, zv_StrAllocTempDescZEx((char *)"th", 2), -1,
                               zv_StrAllocTempDescZEx((char *)"read", 4), -1);
    zv_StrDelete(s);
}

static void testThreadState(void)
{
    zv_ErrorSetNum(3);
    void *t = zv_ThreadCreate(errThread, NULL, 0);
    zv_ThreadWait(t);
    /* A fresh thread must start at 0 rather than inherit the 3, and the caller's 3 must survive
       the thread's 7. */
    ZVT_CHECK(seenErr == 0 && zv_ErrorGetNum() == 3, "ERR is per thread: %d %d", seenErr, zv_ErrorGetNum());
    zv_ErrorSetNum(0);
}

/* ---- THREADCALL ---- */

typedef struct INNER {
    /* Where double is aligned to 8 bytes, six bytes of padding follow s, so a field offset is not
       just the sum of the sizes before it. */
    int16_t s;
    double d;
} INNER;

/* With that alignment, in starts at offset 8, u at 24 and f at 28, 32 bytes in total. */
typedef struct OUTER {
    int8_t b;
    INNER in;
    uint32_t u;
    float f;
} OUTER;

typedef struct PAIR {
    int32_t a, b;
} PAIR;

/* The called procedures store their arguments here, and the main thread compares them after
   zv_ThreadWait. */
static struct {
    int8_t b;
    uint8_t ub;
    int16_t s;
    uint16_t us;
    int32_t l;
    uint32_t ul;
    int64_t q;
    uint64_t uq;
    float f;
    double d;
    void *p;
    OUTER o;
    PAIR pr;
    int64_t many[10];
    double manyd[10];
} got;

static void *gate;

static void takeScalars(int8_t b, uint8_t ub, int16_t s, uint16_t us, int32_t l, uint32_t ul, int64_t q, uint64_t uq,
                        float f, double d, void *p)
{
    /* Blocks while testThreadCall holds gate. The arguments were already passed by then, so later
       changes to the caller's variables must not show in got. */
    zv_MutexLock(gate);
    got.b = b, got.ub = ub, got.s = s, got.us = us, got.l = l, got.ul = ul;
    got.q = q, got.uq = uq, got.f = f, got.d = d, got.p = p;
    zv_MutexUnlock(gate);
}

static void takeRecords(OUTER o, PAIR pr, int32_t after)
{
    got.o = o;
    got.pr = pr;
    got.l = after;
}

static void takeMany(int64_t a0, double d0, int64_t a1, double d1, int64_t a2, double d2, int64_t a3, double d3,
                     int64_t a4, double d4, int64_t a5, double d5, int64_t a6, double d6, int64_t a7, double d7,
                     int64_t a8, double d8, int64_t a9, double d9)
{
    int64_t a[10] = {a0, a1, a2, a3, a4, a5, a6, a7, a8, a9};
    double d[10] = {d0, d1, d2, d3, d4, d5, d6, d7, d8, d9};
    memcpy(got.many, a, sizeof a);
    memcpy(got.manyd, d, sizeof d);
}

static void testThreadCall(void)
{
    gate = zv_MutexCreate();
    /* Values that a wrong width or sign would alter: 200 read as a signed byte is -56, and 60000
       as a signed 16-bit value is -5536. The floating-point values are exact in binary, so == is
       enough to compare them. */
    int8_t b = -8;
    uint8_t ub = 200;
    int16_t s = -30000;
    uint16_t us = 60000;
    int32_t l = -2000000000;
    uint32_t ul = 4000000000u;
    int64_t q = -5000000000LL;
    uint64_t uq = 18000000000000000000ULL;
    float f = 1.5f;
    double d = -2.25;
    void *p = &got;
    /* the thread cannot take its values before the caller has changed them */
    zv_MutexLock(gate);
    /* After the procedure, the call code, a 0 and the argument count come pairs of type code and
       address. The codes are cast to int64_t because a plain int constant would be passed with a
       different type through the variable arguments. */
    void *t = zv_ThreadCall((void *)takeScalars, 1, 0, 11, (int64_t)2, &b, (int64_t)3, &ub, (int64_t)4, &s, (int64_t)5,
                            &us, (int64_t)6, &l, (int64_t)7, &ul, (int64_t)8, &q, (int64_t)9, &uq, (int64_t)10, &f,
                            (int64_t)11, &d, (int64_t)13, &p);
    ZVT_CHECK(t != NULL, "THREADCALL of eleven scalars");
    b = ub = 0, s = 0, us = 0, l = 0, ul = 0, q = 0, uq = 0, f = 0, d = 0, p = NULL;
    /* Must come before the wait: the thread needs gate to finish, so waiting while holding it
       would never end. */
    zv_MutexUnlock(gate);
    zv_ThreadWait(t);
    ZVT_CHECK(got.b == -8 && got.ub == 200 && got.s == -30000 && got.us == 60000, "codes 2 to 5");
    ZVT_CHECK(got.l == -2000000000 && got.ul == 4000000000u, "codes 6 and 7");
    ZVT_CHECK(got.q == -5000000000LL && got.uq == 18000000000000000000ULL, "codes 8 and 9");
    ZVT_CHECK(got.f == 1.5f && got.d == -2.25 && got.p == &got, "codes 10, 11 and 13");

    OUTER o = {-1, {-2, 3.5}, 7, 0.25f};
    PAIR pr = {11, 22};
    int32_t after = 99;
    /* A record is code 12, its field count and its field codes, then one address for the whole
       record. OUTER reads 12, 4 fields: 2, the nested 12 with 2 fields 4 and 11, then 7, 10 and
       &o. The count of 3 covers the top-level arguments, not the fields. */
    t = zv_ThreadCall((void *)takeRecords, 1, 64 * 1024, 3, (int64_t)12, (int64_t)4, (int64_t)2, (int64_t)12,
                      (int64_t)2, (int64_t)4, (int64_t)11, (int64_t)7, (int64_t)10, &o, (int64_t)12, (int64_t)2,
                      (int64_t)6, (int64_t)6, &pr, (int64_t)6, &after);
    /* No gate holds this thread back, so it may run before or after these changes; the result must
       be the same either way. */
    memset(&o, 0, sizeof o);
    memset(&pr, 0, sizeof pr);
    after = 0;
    zv_ThreadWait(t);
    ZVT_CHECK(got.o.b == -1 && got.o.in.s == -2 && got.o.in.d == 3.5 && got.o.u == 7 && got.o.f == 0.25f,
              "a nested record by value");
    ZVT_CHECK(got.pr.a == 11 && got.pr.b == 22 && got.l == 99, "a small record and a value after it");

    int64_t a[10];
    double dd[10];
    for (int i = 0; i < 10; i++) a[i] = i * 1000 - 3, dd[i] = i + 0.5;
    /* Integers and doubles alternate. Under the x86-64 System V convention six integer and eight
       floating-point registers carry arguments, so a6 to a9, d8 and d9 go on the stack. */
    t = zv_ThreadCall((void *)takeMany, 1, 0, 20, (int64_t)8, &a[0], (int64_t)11, &dd[0], (int64_t)8, &a[1],
                      (int64_t)11, &dd[1], (int64_t)8, &a[2], (int64_t)11, &dd[2], (int64_t)8, &a[3], (int64_t)11,
                      &dd[3], (int64_t)8, &a[4], (int64_t)11, &dd[4], (int64_t)8, &a[5], (int64_t)11, &dd[5],
                      (int64_t)8, &a[6], (int64_t)11, &dd[6], (int64_t)8, &a[7], (int64_t)11, &dd[7], (int64_t)8,
                      &a[8], (int64_t)11, &dd[8], (int64_t)8, &a[9], (int64_t)11, &dd[9]);
    memset(a, 0, sizeof a);
    memset(dd, 0, sizeof dd);
    zv_ThreadWait(t);
    int ok = 1;
    /* ok stays 0 after the first mismatch. For i = 3 the expected values are 2997 and 3.5. */
    for (int i = 0; i < 10; i++) ok = ok && got.many[i] == i * 1000 - 3 && got.manyd[i] == i + 0.5;
    ZVT_CHECK(ok, "twenty arguments, some on the stack");

    /* descriptions no compiler makes are refused, no thread starts */
    ZVT_CHECK(zv_ThreadCall((void *)takeRecords, 0, 0, 0) == NULL, "the STDCALL code on this system");
    ZVT_CHECK(zv_ThreadCall((void *)takeRecords, 1, 0, 1, (int64_t)1, &after) == NULL, "code 1");
    /* The field count after code 12 is 0, and the call must return NULL. */
    ZVT_CHECK(zv_ThreadCall((void *)takeRecords, 1, 0, 1, (int64_t)12, (int64_t)0, &after) == NULL,
              "a record without fields");
    ZVT_CHECK(zv_ThreadCall(NULL, 1, 0, 0) == NULL, "no procedure");
    /* The thread that locked gate has been waited for, so nothing holds it or waits on it now. */
    zv_MutexDestroy(gate);
}

int main(void)
{
    testProducerConsumer();
    testThreadState();
    testThreadCall();
    return zvt_Done();
}
