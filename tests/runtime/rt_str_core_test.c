/* String core over every operand kind: descriptor variables, owning and
   wrapping temporaries, the compiler's concatenation temporary, zero-
   terminated texts and fixed-length buffers. Each temporary must be
   consumed exactly once (the pool count comes back, and the sanitizers see
   no leak and no double free); variables must come out unchanged. */
#include <stdio.h>
#include <stdlib.h>

#include "zv_str.h"
#include "zvt.h"

/* K_COUNT ends the loops over the kinds and sizes kind_names, whose entries must stay in this
   order. */
typedef enum {
    K_VAR,     /* a STRING variable */
    K_RESULT,  /* a function result (owning temporary) */
    K_WRAPZ,   /* a literal wrapped by zv_StrAllocTempDescZEx */
    K_WRAPF,   /* a fixed-length string wrapped by zv_StrAllocTempDescF */
    K_CONCAT,  /* the compiler temporary zv_StrConcat filled */
    K_ZSTR,    /* a ZSTRING passed with length 0 */
    K_FIXBUF,  /* a STRING * 15 passed with its size 16 */
    K_COUNT
} KIND;

static const char *const kind_names[K_COUNT] = {"var", "result", "wrapz", "wrapf", "concat", "zstr", "fixbuf"};

/* Room for 15 characters and the terminator. Operand texts are copied into such buffers with
   strcpy, so they may not be longer than 15; the longest one here has 12. */
#define FIXSIZE 16

/* One operand in the form the runtime takes it: ptr and len are passed on as they are. ptr may
   point into the struct itself (var, ctemp or buf), so an OPERAND must not be copied or moved
   between opMake and opDone. */
typedef struct OPERAND {
    KIND kind;
    const char *text;
    ZVSTRING var, ctemp;
    char buf[FIXSIZE];
    void *ptr;
    /* -1 for a descriptor, 0 for a zero-terminated text, otherwise the size of a fixed buffer
       including its terminator. */
    int64_t len;
} OPERAND;

/* Builds one operand for a single use: the call that reads it consumes a temporary, so a second
   call needs a second operand. */
static void opMake(OPERAND *o, KIND k, const char *text)
{
    /* Leaves ctemp as a valid empty descriptor for zv_StrConcat and fills the rest of buf with
       zeros behind the text. */
    memset(o, 0, sizeof *o);
    o->kind = k;
    o->text = text;
    o->len = -1;
    switch (k) {
    case K_VAR:
        o->var = zvt_Var(text);
        o->ptr = &o->var;
        break;
    case K_RESULT: {
        /* r may go out of scope without a delete because its characters now belong to the
           temporary; the check below confirms that nothing stayed behind. */
        ZVSTRING r = zvt_Var(text);
        o->ptr = zv_StrAllocTempResult(&r);
        ZVT_CHECK(r.data == NULL && r.len == 0, "result variable cleared");
        break;
    }
    case K_WRAPZ:
        strcpy(o->buf, text);
        o->ptr = zv_StrAllocTempDescZEx(o->buf, (int64_t)strlen(text));
        /* An empty text accepts whatever pointer the wrap holds, since the right side is then that
           pointer itself. */
        ZVT_CHECK(((ZVSTRING *)o->ptr)->data == (text[0] ? o->buf : ((ZVSTRING *)o->ptr)->data),
                  "a literal is wrapped, not copied");
        break;
    case K_WRAPF:
        strcpy(o->buf, text);
        o->ptr = zv_StrAllocTempDescF(o->buf, FIXSIZE);
        break;
    case K_CONCAT: {
        /* Splits the text so that both halves pass through the concatenation: "hello" becomes "he"
           and "llo", "a" becomes "" and "a". The first half needs its own terminated copy, the
           second already ends where the text ends. */
        size_t half = strlen(text) / 2;
        char a[FIXSIZE];
        memcpy(a, text, half);
        a[half] = '\0';
        o->ptr = zv_StrConcat(&o->ctemp, a, 0, (void *)(text + half), 0);
        break;
    }
    case K_ZSTR:
        strcpy(o->buf, text);
        o->ptr = o->buf;
        o->len = 0;
        break;
    case K_FIXBUF:
        strcpy(o->buf, text);
        o->ptr = o->buf;
        o->len = FIXSIZE;
        break;
    default: break;
    }
}

/* Variables keep their text after being read; the concatenation temporary
   is left empty once consumed. */
static void opDone(OPERAND *o, const char *what)
{
    /* The variable still owns its characters after the call, so it is deleted here; the
       temporaries have been released by whoever consumed them. */
    if (o->kind == K_VAR) {
        ZVT_CHECK_STR(&o->var, o->text, "%s: variable operand unchanged", what);
        zv_StrDelete(&o->var);
    }
    if (o->kind == K_CONCAT)
        ZVT_CHECK(o->ctemp.data == NULL && o->ctemp.len == 0, "%s: concatenation temporary consumed", what);
    if (o->kind == K_FIXBUF || o->kind == K_ZSTR || o->kind == K_WRAPF)
        ZVT_CHECK(strcmp(o->buf, o->text) == 0, "%s: buffer operand unchanged", what);
}

/* Lengths 0, 1, 5 and 12: nothing, the shortest text, one that just fills a STRING * 5 and one
   that must be cut there. Two of the longest together also overflow a STRING * 15. */
static const char *const texts[] = {"", "a", "hello", "hello world!"};
#define NTEXTS (sizeof texts / sizeof texts[0])

static int32_t pool_before;
/* Call it before the operands are made and poolCheck after the last temporary is consumed. The
   count is compared for equality, which works because main has filled the pool. */
static void poolMark(void) { pool_before = zv__Tls()->poolcount; }
static void poolCheck(const char *what)
{
    ZVT_CHECK(zv__Tls()->poolcount == pool_before, "%s: every temporary went back to the pool (%d, was %d)", what,
              zv__Tls()->poolcount, pool_before);
}

static void testAssign(void)
{
    for (int k = 0; k < K_COUNT; k++)
        for (size_t t = 0; t < NTEXTS; t++) {
            char what[64];
            snprintf(what, sizeof what, "assign %s \"%s\"", kind_names[k], texts[t]);
            /* into a variable that held something longer and something shorter */
            for (int pre = 0; pre < 2; pre++) {
                poolMark();
                OPERAND o;
                opMake(&o, (KIND)k, texts[t]);
                ZVSTRING d = zvt_Var(pre ? "previous contents that are long" : "");
                zv_StrAssign(&d, -1, o.ptr, o.len, 0);
                ZVT_CHECK_STR(&d, texts[t], "%s", what);
                opDone(&o, what);
                zv_StrDelete(&d);
                poolCheck(what);
            }
            /* into a fixed-length buffer: copied, terminated, zero-filled */
            {
                poolMark();
                OPERAND o;
                opMake(&o, (KIND)k, texts[t]);
                char fix[6];
                /* Filled with 'x' so that bytes the assignment leaves untouched show up in the
                   comparison of all six bytes. */
                memset(fix, 'x', sizeof fix);
                zv_StrAssign(fix, sizeof fix, o.ptr, o.len, -1);
                char want[6] = {0};
                const size_t n = strlen(texts[t]);
                /* At most five characters fit: "hello world!" gives "hello" and a terminator, "a"
                   gives one letter and five zeros. */
                memcpy(want, texts[t], n < 5 ? n : 5);
                ZVT_CHECK(memcmp(fix, want, sizeof fix) == 0, "%s into STRING*5: \"%s\"", what, fix);
                opDone(&o, what);
                poolCheck(what);
            }
            /* initialisation of a descriptor holding garbage */
            {
                poolMark();
                OPERAND o;
                opMake(&o, (KIND)k, texts[t]);
                ZVSTRING d;
                memset(&d, 0xAB, sizeof d);
                d.size = 0x1234; /* no runtime bits */
                /* Initialisation must not look at the old contents: releasing the garbage pointer
                   as an assignment releases old text would crash. */
                zv_StrInit(&d, -1, o.ptr, o.len, 0);
                ZVT_CHECK_STR(&d, texts[t], "init %s", what);
                opDone(&o, what);
                zv_StrDelete(&d);
                poolCheck(what);
            }
        }
}

/* Pairs 7 kinds with 7 kinds, 4 left texts with 2 right ones ("" and "hello"), which makes 392
   combinations. */
static void testConcat(void)
{
    for (int ka = 0; ka < K_COUNT; ka++)
        for (int kb = 0; kb < K_COUNT; kb++)
            for (size_t ta = 0; ta < NTEXTS; ta++)
                for (size_t tb = 0; tb < NTEXTS; tb += 2) {
                    char what[96], want[64];
                    snprintf(what, sizeof what, "concat %s \"%s\" + %s \"%s\"", kind_names[ka], texts[ta],
                             kind_names[kb], texts[tb]);
                    snprintf(want, sizeof want, "%s%s", texts[ta], texts[tb]);
                    poolMark();
                    OPERAND a, b;
                    opMake(&a, (KIND)ka, texts[ta]);
                    opMake(&b, (KIND)kb, texts[tb]);
                    ZVSTRING t = {NULL, 0, 0};
                    ZVSTRING *r = zv_StrConcat(&t, a.ptr, a.len, b.ptr, b.len);
                    ZVT_CHECK(r == &t, "%s returns its destination", what);
                    ZVT_CHECK_STR(&t, want, "%s", what);
                    /* The mark makes the next reader release the characters. It is expected even
                       when both operands are empty. */
                    ZVT_CHECK(zv__StrIsTemp(&t), "%s marks the result temporary", what);
                    /* Checked before the result is used, so a failure here points at the
                       concatenation and not at the assignment below. */
                    opDone(&a, what);
                    opDone(&b, what);
                    /* the consumer (here an assignment) releases the result */
                    ZVSTRING d = {NULL, 0, 0};
                    zv_StrAssign(&d, -1, &t, -1, 0);
                    ZVT_CHECK_STR(&d, want, "%s assigned", what);
                    ZVT_CHECK(t.data == NULL, "%s: result consumed", what);
                    zv_StrDelete(&d);
                    poolCheck(what);
                }
}

static void testConcatAssign(void)
{
    for (int k = 0; k < K_COUNT; k++)
        for (size_t t = 0; t < NTEXTS; t++)
            for (size_t pre = 0; pre < NTEXTS; pre++) {
                char what[96], want[64];
                snprintf(what, sizeof what, "\"%s\" &= %s \"%s\"", texts[pre], kind_names[k], texts[t]);
                snprintf(want, sizeof want, "%s%s", texts[pre], texts[t]);
                poolMark();
                OPERAND o;
                opMake(&o, (KIND)k, texts[t]);
                ZVSTRING d = zvt_Var(texts[pre]);
                zv_StrConcatAssign(&d, -1, o.ptr, o.len, 0);
                ZVT_CHECK_STR(&d, want, "%s", what);
                opDone(&o, what);
                zv_StrDelete(&d);
                /* the same into a STRING * 15 buffer: cut at its size */
                OPERAND o2;
                opMake(&o2, (KIND)k, texts[t]);
                char fix[FIXSIZE] = {0};
                strcpy(fix, texts[pre]);
                /* "hello world!" appended to itself would have 24 characters; the buffer keeps the
                   first 15, "hello world!hel". */
                zv_StrConcatByref(fix, FIXSIZE, o2.ptr, o2.len, -1);
                char cut[FIXSIZE] = {0};
                memcpy(cut, want, strlen(want) < FIXSIZE - 1 ? strlen(want) : FIXSIZE - 1);
                ZVT_CHECK(strcmp(fix, cut) == 0, "%s into STRING*15: \"%s\"", what, fix);
                opDone(&o2, what);
                poolCheck(what);
            }
}

/* Reduces a comparison result to -1, 0 or 1, because strcmp promises only the sign and not the
   size of its result. */
static int sign(int v) { return (v > 0) - (v < 0); }

static void testCompareLen(void)
{
    /* The last text checks that bytes compare as unsigned: "a\xff" must sort behind "ab" and
       "abc", while a signed comparison would put it in front of them. */
    static const char *const cmp[] = {"", "a", "ab", "b", "abc", "a\xff"};
    for (int ka = 0; ka < K_COUNT; ka++)
        for (int kb = 0; kb < K_COUNT; kb++)
            for (size_t i = 0; i < 6; i++)
                for (size_t j = 0; j < 6; j++) {
                    char what[96];
                    snprintf(what, sizeof what, "compare %s #%zu with %s #%zu", kind_names[ka], i, kind_names[kb], j);
                    poolMark();
                    OPERAND a, b;
                    opMake(&a, (KIND)ka, cmp[i]);
                    opMake(&b, (KIND)kb, cmp[j]);
                    int32_t r = zv_StrCompare(a.ptr, a.len, b.ptr, b.len);
                    ZVT_CHECK(sign(r) == sign(strcmp(cmp[i], cmp[j])), "%s: %d", what, r);
                    opDone(&a, what);
                    opDone(&b, what);
                    poolCheck(what);
                }
    for (int k = 0; k < K_COUNT; k++)
        for (size_t t = 0; t < NTEXTS; t++) {
            poolMark();
            OPERAND o;
            opMake(&o, (KIND)k, texts[t]);
            /* For the fixed-length forms the length is that of the text and not of the buffer:
               "hello" in 16 bytes gives 5. */
            int64_t n = zv_StrLen(o.ptr, o.len);
            ZVT_CHECK(n == (int64_t)strlen(texts[t]), "LEN of %s \"%s\": %lld", kind_names[k], texts[t], (long long)n);
            opDone(&o, "len");
            poolCheck("len");
        }
}

static void testAliasing(void)
{
    ZVSTRING s = zvt_Var("abc");
    /* Source and destination are one descriptor, so releasing the old text before it is read would
       lose it. */
    zv_StrAssign(&s, -1, &s, -1, 0);
    ZVT_CHECK_STR(&s, "abc", "s = s");
    zv_StrConcatAssign(&s, -1, &s, -1, 0);
    ZVT_CHECK_STR(&s, "abcabc", "s &= s");
    /* Each append doubles the text, so the 6 characters become 6 * 2^6 = 384. */
    for (int i = 0; i < 6; i++) zv_StrConcatAssign(&s, -1, &s, -1, 0);
    ZVT_CHECK(s.len == 6 * 64, "s &= s six more times: %lld", (long long)s.len);
    /* a wrap of the variable's own characters: the tail becomes the whole */
    zv_StrAssign(&s, -1, zv_StrAllocTempDescZ(s.data + 380), -1, 0);
    ZVT_CHECK_STR(&s, "cabc", "s = tail of s");
    /* appending a wrap of its own text */
    zv_StrConcatAssign(&s, -1, zv_StrAllocTempDescZ(s.data), -1, 0);
    ZVT_CHECK_STR(&s, "cabccabc", "s &= wrap of s");
    zv_StrDelete(&s);
    /* The first delete leaves an empty descriptor, which is what makes the second one a no-op. */
    zv_StrDelete(&s);
    ZVT_CHECK(s.data == NULL && s.len == 0 && s.size == 0, "deleting twice is harmless");

    /* an empty variable takes over a temporary's characters */
    ZVSTRING src = zvt_Var("stolen");
    ZVSTRING *t = zv_StrAllocTempResult(&src);
    /* The address is noted before the assignment, because afterwards t is consumed and may not be
       read. */
    char *chars = t->data;
    ZVSTRING d = {NULL, 0, 0};
    zv_StrAssign(&d, -1, t, -1, 0);
    ZVT_CHECK(d.data == chars, "assignment of a temporary takes its characters");
    ZVT_CHECK(!zv__StrIsTemp(&d), "the variable is no temporary");
    zv_StrDelete(&d);

    /* SWAP of two variables and of a variable with a fixed buffer */
    ZVSTRING x = zvt_Var("left"), y = zvt_Var("right side");
    zv_StrSwap(&x, -1, 0, &y, -1, 0);
    ZVT_CHECK_STR(&x, "right side", "swap x");
    ZVT_CHECK_STR(&y, "left", "swap y");
    char fix[8] = "fixed";
    /* The buffer takes 7 of the 10 characters of "right side" plus a terminator, while the
       variable grows or shrinks to whatever the buffer held. */
    zv_StrSwap(&x, -1, 0, fix, sizeof fix, -1);
    ZVT_CHECK_STR(&x, "fixed", "swap with a buffer: variable");
    ZVT_CHECK(strcmp(fix, "right s") == 0, "swap with a buffer: buffer cut to its size: \"%s\"", fix);
    zv_StrDelete(&x);
    zv_StrDelete(&y);

    /* discarded temporaries */
    ZVT_CHECK(zv_hStrDelTemp(zv_StrAllocTempDescZ("lit")) == 0, "hStrDelTemp");
    ZVSTRING v = zvt_Var("kept");
    zv_hStrDelTemp(&v);
    ZVT_CHECK_STR(&v, "kept", "hStrDelTemp leaves a variable alone");
    zv_StrDelete(&v);
}

/* Appends grow geometrically: n appends reallocate O(log n) times. */
static void testGrowth(void)
{
    ZVSTRING s = {NULL, 0, 0};
    int moves = 0;
    char *last = NULL;
    for (int i = 0; i < 100000; i++) {
        zv_StrConcatAssign(&s, -1, "x", 0, 0);
        /* A changed address counts as one move. Growth by doubling needs about 17 steps to reach
           100000 characters and growth by half about 29, so a limit of 40 allows either. */
        if (s.data != last) {
            moves++;
            last = s.data;
        }
    }
    ZVT_CHECK(s.len == 100000, "length after appends");
    ZVT_CHECK(moves < 40, "buffer moved %d times", moves);
    zv_StrDelete(&s);

    /* a chain a + b + c + ... reuses the left temporary's buffer */
    ZVSTRING t1 = {0}, t2 = {0}, t3 = {0};
    zv_StrConcat(&t1, "abc", 0, "def", 0);
    /* The left result is passed with -1, as a descriptor, and its temporary mark lets this call
       empty t1. That is why t1 and t2 are never deleted here. */
    zv_StrConcat(&t2, &t1, -1, "ghi", 0);
    zv_StrConcat(&t3, &t2, -1, zv_StrAllocTempDescZ("jkl"), -1);
    ZVT_CHECK_STR(&t3, "abcdefghijkl", "chain");
    ZVT_CHECK(t1.data == NULL && t2.data == NULL, "chain operands consumed");
    zv_hStrDelTemp(&t3);
    ZVT_CHECK(t3.data == NULL, "chain result released");
}

int main(void)
{
    /* fill the pool so that counts before and after compare */
    ZVSTRING *warm[16];
    /* All 16 are taken before any is returned; taking and returning them one at a time would only
       reuse the same descriptor. Without this stock a test could create new descriptors, and
       returning them would raise the count that poolCheck compares. */
    for (int i = 0; i < 16; i++) warm[i] = zv_StrAllocTempDescZ("w");
    for (int i = 0; i < 16; i++) zv_hStrDelTemp(warm[i]);
    testAssign();
    testConcat();
    testConcatAssign();
    testCompareLen();
    testAliasing();
    testGrowth();
    return zvt_Done();
}
