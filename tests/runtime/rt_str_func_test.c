/* String built-ins on tables of edge cases (empty strings, starts of 0,
   negative and past the end, patterns longer than the text), each run with
   the text as a variable, as a function result and as a wrapped literal. */
#include <stdio.h>
#include <stdlib.h>

#include "zv_str.h"
#include "zvt.h"

/* AS_KINDS is the number of forms and ends the loops; as_names follows the same order. */
typedef enum { AS_VAR, AS_RESULT, AS_WRAP, AS_KINDS } AS;
static const char *const as_names[] = {"variable", "result", "literal"};

/* One string argument in one of the three forms. For AS_VAR desc points at var in the same struct,
   so an ARG must stay where argMake filled it. For the other forms desc is consumed by the
   built-in and must not be read afterwards. */
typedef struct ARG {
    ZVSTRING var;
    ZVSTRING *desc;
    const char *text;
    AS as;
} ARG;

static void argMake(ARG *a, AS as, const char *text)
{
    a->as = as;
    a->text = text;
    /* Made for all three forms, so that argDone can delete var without asking which one it has. A
       result takes the characters away and leaves var empty, and the wrap deletes them at once. */
    a->var = zvt_Var(text);
    if (as == AS_VAR) {
        a->desc = &a->var;
    } else if (as == AS_RESULT) {
        a->desc = zv_StrAllocTempResult(&a->var);
    } else {
        zv_StrDelete(&a->var);
        /* Wraps the caller's own characters, so text must outlive the call under test. */
        a->desc = zv_StrAllocTempDescZEx((char *)text, (int64_t)strlen(text));
    }
}

static void argDone(ARG *a, const char *what)
{
    /* Only a variable still has its text after the call. The delete below finds var already empty
       for the other two forms and does nothing. */
    if (a->as == AS_VAR) ZVT_CHECK_STR(&a->var, a->text, "%s leaves its variable", what);
    zv_StrDelete(&a->var);
}

/* Takes over r: the text is compared and the temporary released, so callers must not use the
   result again. An empty result may come without the temporary mark. */
static void checkResult(ZVSTRING *r, const char *want, const char *what)
{
    ZVT_CHECK(zv__StrIsTemp(r) || r->len == 0, "%s gives a temporary", what);
    ZVT_CHECK_STR(r, want, "%s", what);
    zv_hStrDelTemp(r);
}

static void testMidLeftRight(void)
{
    /* The rules in the table: positions count from 1, a start below 1 or past the end gives "", a
       negative length means up to the end, and a length that is too large is cut. So start 2 with
       length -5 gives "ello". The INT64 limits catch an overflow when start and length are added. */
    static const struct {
        const char *s;
        int64_t start, len;
        const char *want;
    } mids[] = {
        {"hello", 1, -1, "hello"}, {"hello", 2, 3, "ell"},   {"hello", 2, -1, "ello"}, {"hello", 5, 1, "o"},
        {"hello", 5, 99, "o"},     {"hello", 6, 1, ""},      {"hello", 0, 2, ""},      {"hello", -3, 2, ""},
        {"hello", 2, 0, ""},       {"hello", 2, -5, "ello"}, {"", 1, 1, ""},           {"", 0, -1, ""},
        {"hello", INT64_MAX, 1, ""}, {"hello", 1, INT64_MAX, "hello"}, {"hello", INT64_MIN, INT64_MIN, ""},
    };
    /* Counts below 1 give an empty string and counts beyond the length give the whole text, on
       both sides. */
    static const struct {
        const char *s;
        int64_t n;
        const char *left, *right;
    } lr[] = {
        {"hello", 2, "he", "lo"}, {"hello", 0, "", ""},           {"hello", -1, "", ""},
        {"hello", 5, "hello", "hello"}, {"hello", 9, "hello", "hello"}, {"", 3, "", ""},
        {"hello", INT64_MAX, "hello", "hello"}, {"hello", INT64_MIN, "", ""},
    };
    for (int as = 0; as < AS_KINDS; as++) {
        for (size_t i = 0; i < sizeof mids / sizeof mids[0]; i++) {
            char what[96];
            snprintf(what, sizeof what, "MID(%s \"%s\", %lld, %lld)", as_names[as], mids[i].s,
                     (long long)mids[i].start, (long long)mids[i].len);
            ARG a;
            argMake(&a, (AS)as, mids[i].s);
            checkResult(zv_StrMid(a.desc, mids[i].start, mids[i].len), mids[i].want, what);
            argDone(&a, what);
        }
        for (size_t i = 0; i < sizeof lr / sizeof lr[0]; i++) {
            char what[96];
            snprintf(what, sizeof what, "LEFT/RIGHT(%s \"%s\", %lld)", as_names[as], lr[i].s, (long long)lr[i].n);
            /* LEFT and RIGHT each consume their argument, so each gets its own. */
            ARG a, b;
            argMake(&a, (AS)as, lr[i].s);
            argMake(&b, (AS)as, lr[i].s);
            checkResult(zv_LEFT(a.desc, lr[i].n), lr[i].left, what);
            checkResult(zv_RIGHT(b.desc, lr[i].n), lr[i].right, what);
            argDone(&a, what);
            argDone(&b, what);
        }
    }
    ZVSTRING s = zvt_Var("hello");
    /* Shortens the variable in place: a count beyond the length changes nothing and a negative one
       empties it. */
    zv_LEFTSELF(&s, 3);
    ZVT_CHECK_STR(&s, "hel", "LEFTSELF 3");
    zv_LEFTSELF(&s, 10);
    ZVT_CHECK_STR(&s, "hel", "LEFTSELF longer");
    zv_LEFTSELF(&s, -2);
    ZVT_CHECK_STR(&s, "", "LEFTSELF negative");
    zv_StrDelete(&s);
}

/* Destinations of the forms that store into a variable: empty, a short
   buffer, a roomy one, a wrapped literal. */
enum { TO_EMPTY, TO_SHORT, TO_ROOMY, TO_LITERAL, TO_KINDS };

/* The returned descriptor belongs to the caller, who deletes it. Every call with the same kind
   gives an equal starting state, which testSubstrTo uses to compare two ways of storing the same
   result. */
static ZVSTRING destMake(int kind)
{
    ZVSTRING d = {NULL, 0, 0};
    if (kind == TO_SHORT) d = zvt_Var("x");
    if (kind == TO_ROOMY) d = zvt_Var("a text much longer than any result of the cases here, 0123456789");
    if (kind == TO_LITERAL) {
        ZVSTRING *t = zv_StrAllocTempDescZEx((char *)"literal", 7);
        /* Borrows the literal's characters without the pooled descriptor, which goes back at once.
           ZV_STR_LITERAL in size marks them as not owned, so storing into d must replace the
           pointer and neither write to nor free the literal. */
        d.data = t->data;
        d.len = t->len;
        d.size = (int64_t)ZV_STR_LITERAL;
        zv_hStrDelTemp(t);
    }
    return d;
}

/* MID, LEFT and RIGHT into a variable give what the functions give, for
   every kind of source and destination, and the source into itself. */
static void testSubstrTo(void)
{
    /* Lengths 0, 1, 5 and 46. For the longest text start 46 is the last character and 47 the first
       position behind it. */
    static const char *const texts[] = {"", "h", "hello", "0123456789abcdefghijklmnopqrstuvwxyz0123456789"};
    static const int64_t starts[] = {INT64_MIN, -1, 0, 1, 2, 5, 31, 46, 47, INT64_MAX};
    static const int64_t counts[] = {INT64_MIN, -5, -1, 0, 1, 3, 31, 32, 45, 99, INT64_MAX};
    for (int as = 0; as < AS_KINDS; as++)
        for (int to = 0; to < TO_KINDS; to++)
            for (size_t t = 0; t < sizeof texts / sizeof texts[0]; t++)
                for (size_t c = 0; c < sizeof counts / sizeof counts[0]; c++)
                    for (size_t st = 0; st <= sizeof starts / sizeof starts[0]; st++) {
                        /* the last round is LEFT and RIGHT */
                        int lr = st == sizeof starts / sizeof starts[0];
                        /* MID runs once; the extra round runs twice, with kind 0 for LEFT and 1
                           for RIGHT. */
                        for (int kind = 0; kind < (lr ? 2 : 1); kind++) {
                            char what[160];
                            snprintf(what, sizeof what, "%s(%s \"%s\", %lld, %lld) to destination %d",
                                     lr ? (kind ? "RIGHT" : "LEFT") : "MID", as_names[as], texts[t],
                                     lr ? 0LL : (long long)starts[st], (long long)counts[c], to);
                            ARG a, b;
                            argMake(&a, (AS)as, texts[t]);
                            argMake(&b, (AS)as, texts[t]);
                            /* The function form consumes a, and the storing form below works on b
                               with the same text. */
                            ZVSTRING *want = lr ? (kind ? zv_RIGHT(a.desc, counts[c]) : zv_LEFT(a.desc, counts[c]))
                                                : zv_StrMid(a.desc, starts[st], counts[c]);
                            ZVSTRING d = destMake(to);
                            if (!lr) zv_StrMidTo(b.desc, starts[st], counts[c], &d);
                            else if (kind) zv_RightTo(b.desc, counts[c], &d);
                            else zv_LeftTo(b.desc, counts[c], &d);
                            /* the same as assigning the function's result */
                            ZVSTRING ref = destMake(to);
                            /* Consumes want, so the expected text lives on only in ref. */
                            zv_StrAssign(&ref, -1, want, -1, 0);
                            /* Compares the descriptor flags as well as the text, so d must end up
                               in the same state as after a plain assignment. memcmp is skipped for
                               length 0, where data may be NULL, and a buffer that exists must be
                               terminated right behind its text. */
                            ZVT_CHECK(zv__StrFlags(&d) == zv__StrFlags(&ref) && d.len == ref.len &&
                                          (d.len == 0 || memcmp(d.data, ref.data, (size_t)d.len) == 0) &&
                                          (!d.data || d.data[d.len] == '\0'),
                                      "%s", what);
                            zv_StrDelete(&ref);
                            zv_StrDelete(&d);
                            argDone(&a, what);
                            argDone(&b, what);
                            /* Only a variable can be source and destination at once; the
                               temporaries end here. */
                            if (as != AS_VAR) continue;
                            /* the source is the destination */
                            ZVSTRING self = zvt_Var(texts[t]);
                            /* Worked out before self is overwritten, and self stays intact because
                               reading a variable does not consume it. */
                            ZVSTRING *w2 = lr ? (kind ? zv_RIGHT(&self, counts[c]) : zv_LEFT(&self, counts[c]))
                                              : zv_StrMid(&self, starts[st], counts[c]);
                            if (!lr) zv_StrMidTo(&self, starts[st], counts[c], &self);
                            else if (kind) zv_RightTo(&self, counts[c], &self);
                            else zv_LeftTo(&self, counts[c], &self);
                            /* An empty result may have no characters to point at, so "" stands in
                               for it. */
                            ZVT_CHECK_STR(&self, w2->len ? w2->data : "", "%s into its source", what);
                            zv_hStrDelTemp(w2);
                            zv_StrDelete(&self);
                        }
                    }
}

static void testInstr(void)
{
    /* instr is the position of the whole pattern and any that of the first character found in p; 0
       means not found. Positions count from the beginning of s, not from start: "o" in "hello
       world" from 6 on gives 8. For "wor" the two differ, 7 against 5, because the "o" of "hello"
       already satisfies ANY. An empty pattern and a start outside the text give 0. */
    static const struct {
        int64_t start;
        const char *s, *p;
        int64_t instr, any;
    } cases[] = {
        {1, "hello world", "o", 5, 5},      {6, "hello world", "o", 8, 8},    {1, "hello world", "wor", 7, 5},
        {1, "hello", "xyz", 0, 0},          {1, "hello", "", 0, 0},           {1, "", "a", 0, 0},
        {1, "", "", 0, 0},                  {0, "hello", "l", 0, 0},          {-5, "hello", "l", 0, 0},
        {6, "hello", "o", 0, 0},            {5, "hello", "o", 5, 5},          {1, "ab", "abc", 0, 1},
        {3, "aaaa", "aa", 3, 3},            {1, "abc", "cb", 0, 2},           {INT64_MAX, "abc", "c", 0, 0},
        {1, "a\0b", "b", 0, 0},
        /* the first byte found where the rest does not follow, at the end,
           and patterns around the length where memmem takes over */
        {1, "abababac", "abac", 5, 1},      {1, "aaaaaab", "aaab", 4, 1},     {2, "xyzxyz", "xyz", 4, 2},
        {1, "the lazy dog", "dog", 10, 10}, {1, "the lazy do", "dog", 0, 10},
        {1, "..0123456789abcdef.", "0123456789abcdef", 3, 3},
        {1, "..0123456789abcdefg", "0123456789abcdefg", 3, 3},
        {1, "..0123456789abcdefX", "0123456789abcdefg", 0, 3},
        {4, "0123456789abcdefg0123456789abcdefg", "0123456789abcdefg", 18, 4},
    };
    for (int as = 0; as < AS_KINDS; as++)
        for (size_t i = 0; i < sizeof cases / sizeof cases[0]; i++) {
            ARG a, b;
            argMake(&a, (AS)as, cases[i].s);
            argMake(&b, (AS)as, cases[i].p);
            int64_t r = zv_StrInstr(cases[i].start, a.desc, b.desc);
            ZVT_CHECK(r == cases[i].instr, "INSTR(%lld, \"%s\", \"%s\") = %lld", (long long)cases[i].start,
                      cases[i].s, cases[i].p, (long long)r);
            argDone(&a, "INSTR");
            argDone(&b, "INSTR");
            /* The argument is made again for each call, as the one before has consumed it. */
            argMake(&a, (AS)as, cases[i].s);
            int64_t plen = (int64_t)strlen(cases[i].p);
            /* The pattern goes in as pointer and length without a descriptor, so only a has to be
               finished afterwards. The answer must equal that of zv_StrInstr. */
            r = zv_StrInstrLit(cases[i].start, a.desc, (char *)cases[i].p, plen);
            ZVT_CHECK(r == cases[i].instr, "INSTR(%lld, \"%s\", literal \"%s\") = %lld", (long long)cases[i].start,
                      cases[i].s, cases[i].p, (long long)r);
            argDone(&a, "INSTR literal");
            argMake(&a, (AS)as, cases[i].s);
            argMake(&b, (AS)as, cases[i].p);
            r = zv_StrInstrAny(cases[i].start, a.desc, b.desc);
            ZVT_CHECK(r == cases[i].any, "INSTR(%lld, \"%s\", ANY \"%s\") = %lld", (long long)cases[i].start,
                      cases[i].s, cases[i].p, (long long)r);
            argDone(&a, "INSTR ANY");
            argDone(&b, "INSTR ANY");
        }
    /* start is the last position where a match may begin, and -1 stands for the end of the text.
       "el" in "hello" is found from 2 but not from 1, and a start of 99 acts like the end. 0 and
       -7 find nothing. With ANY the last character from the set counts: for "wor" that is the "r"
       at 9. */
    static const struct {
        const char *s, *p;
        int64_t start, rev, any;
    } revs[] = {
        {"hello world", "o", -1, 8, 8},   {"hello world", "o", 7, 5, 5},   {"hello world", "o", 8, 8, 8},
        {"hello world", "wor", -1, 7, 9}, {"hello", "", -1, 0, 0},         {"", "a", -1, 0, 0},
        {"hello", "l", 0, 0, 0},          {"hello", "l", -7, 0, 0},        {"hello", "h", 1, 1, 1},
        {"hello", "lo", 99, 4, 5},        {"ab", "abc", -1, 0, 2},         {"aaaa", "aa", -1, 3, 4},
        {"hello", "el", 2, 2, 2},         {"hello", "el", 1, 0, 0},
    };
    for (int as = 0; as < AS_KINDS; as++)
        for (size_t i = 0; i < sizeof revs / sizeof revs[0]; i++) {
            ARG a, b;
            argMake(&a, (AS)as, revs[i].s);
            argMake(&b, (AS)as, revs[i].p);
            int64_t r = zv_StrInstrRev(a.desc, b.desc, revs[i].start);
            ZVT_CHECK(r == revs[i].rev, "INSTRREV(\"%s\", \"%s\", %lld) = %lld", revs[i].s, revs[i].p,
                      (long long)revs[i].start, (long long)r);
            argDone(&a, "INSTRREV");
            argDone(&b, "INSTRREV");
            argMake(&a, (AS)as, revs[i].s);
            argMake(&b, (AS)as, revs[i].p);
            r = zv_StrInstrRevAny(a.desc, b.desc, revs[i].start);
            ZVT_CHECK(r == revs[i].any, "INSTRREV(\"%s\", ANY \"%s\", %lld) = %lld", revs[i].s, revs[i].p,
                      (long long)revs[i].start, (long long)r);
            argDone(&a, "INSTRREV ANY");
            argDone(&b, "INSTRREV ANY");
        }
}

/* The two shapes of trim function, without and with a set, so that the loops can choose both, left
   or right by index. */
typedef ZVSTRING *(*TRIM1)(ZVSTRING *);
typedef ZVSTRING *(*TRIM2)(ZVSTRING *, ZVSTRING *);

static void testTrim(void)
{
    /* Without a set only blanks are removed; the tabs in the last row stay. */
    static const struct {
        const char *s;
        const char *both, *left, *right;
    } plain[] = {
        {"  ab c  ", "ab c", "ab c  ", "  ab c"}, {"", "", "", ""}, {"   ", "", "", ""},
        {"x", "x", "x", "x"}, {"\tx\t", "\tx\t", "\tx\t", "\tx\t"},
    };
    for (int as = 0; as < AS_KINDS; as++)
        for (size_t i = 0; i < sizeof plain / sizeof plain[0]; i++) {
            /* Same order as w below: k selects the function and its expected text together. */
            const TRIM1 f[3] = {zv_TRIM, zv_LTRIM, zv_RTRIM};
            const char *w[3] = {plain[i].both, plain[i].left, plain[i].right};
            for (int k = 0; k < 3; k++) {
                char what[64];
                snprintf(what, sizeof what, "trim #%d of %s \"%s\"", k, as_names[as], plain[i].s);
                ARG a;
                argMake(&a, (AS)as, plain[i].s);
                checkResult(f[k](a.desc), w[k], what);
                argDone(&a, what);
            }
        }
    /* any = 1 removes every leading or trailing character found in set, while 0 removes whole
       copies of it. "abcba" by any of "ab" leaves "c". "aaa" by the text "aa" loses one pair, and
       the single "a" left is too short for another. An empty set, or one longer than the text,
       removes nothing. */
    static const struct {
        const char *s, *set;
        int any;
        const char *both, *left, *right;
    } sets[] = {
        {"xxabxx", "x", 1, "ab", "abxx", "xxab"},       {"abcba", "ab", 1, "c", "cba", "abc"},
        {"abcab", "ab", 0, "c", "cab", "abc"},          {"ababxab", "ab", 0, "x", "xab", "ababx"},
        {"abc", "", 1, "abc", "abc", "abc"},            {"abc", "", 0, "abc", "abc", "abc"},
        {"aaa", "aa", 0, "a", "a", "a"},                {"abc", "abcd", 0, "abc", "abc", "abc"},
        {"", "x", 1, "", "", ""},
    };
    for (int as = 0; as < AS_KINDS; as++)
        for (size_t i = 0; i < sizeof sets / sizeof sets[0]; i++) {
            const TRIM2 fa[3] = {zv_TrimAny, zv_LTrimAny, zv_RTrimAny};
            const TRIM2 fe[3] = {zv_TrimEx, zv_LTrimEx, zv_RTrimEx};
            const char *w[3] = {sets[i].both, sets[i].left, sets[i].right};
            for (int k = 0; k < 3; k++) {
                char what[96];
                snprintf(what, sizeof what, "trim #%d of %s \"%s\" by %s \"%s\"", k, as_names[as], sets[i].s,
                         sets[i].any ? "any of" : "the text", sets[i].set);
                ARG a, b;
                argMake(&a, (AS)as, sets[i].s);
                argMake(&b, (AS)as, sets[i].set);
                /* The row's any flag picks the table of functions and k the side. */
                checkResult((sets[i].any ? fa : fe)[k](a.desc, b.desc), w[k], what);
                argDone(&a, what);
                argDone(&b, what);
            }
        }
}

static void testCaseAscChr(void)
{
    for (int as = 0; as < AS_KINDS; as++) {
        ARG a;
        argMake(&a, (AS)as, "Hello, World! \xe9");
        /* Only the letters A to Z change case; the byte above 127 must come through untouched,
           here and in the LCASE call with its other mode. */
        checkResult(zv_StrUcase2(a.desc, 0), "HELLO, WORLD! \xe9", "UCASE");
        argDone(&a, "UCASE");
        argMake(&a, (AS)as, "Hello, World! \xc9");
        checkResult(zv_StrLcase2(a.desc, 1), "hello, world! \xc9", "LCASE mode 1");
        argDone(&a, "LCASE");
        /* A position outside the text gives 0. The byte \xff must give 255, which fails if
           characters are read as signed and widened. */
        static const struct {
            const char *s;
            int64_t pos;
            uint32_t code;
        } ascs[] = {{"ABC", 1, 65}, {"ABC", 3, 67}, {"ABC", 4, 0}, {"ABC", 0, 0}, {"ABC", -1, 0},
                    {"", 1, 0},     {"\xff", 1, 255}, {"ABC", INT64_MIN, 0}};
        for (size_t i = 0; i < sizeof ascs / sizeof ascs[0]; i++) {
            argMake(&a, (AS)as, ascs[i].s);
            uint32_t c = zv_ASC(a.desc, ascs[i].pos);
            ZVT_CHECK(c == ascs[i].code, "ASC(\"%s\", %lld) = %u", ascs[i].s, (long long)ascs[i].pos, c);
            argDone(&a, "ASC");
        }
    }
    /* The first argument is the number of codes that follow. The casts are needed because variable
       arguments are not converted to the type the callee reads, and a plain int would be read
       wrongly. */
    checkResult(zv_CHR(3, (int64_t)65, (int64_t)66, (int64_t)67), "ABC", "CHR(65, 66, 67)");
    /* Codes outside 0 to 255 become 255 on both sides, so 256 does not wrap round to 0. */
    checkResult(zv_CHR(2, (int64_t)256, (int64_t)-1), "\xff\xff", "CHR of codes above 255");
    ZVSTRING *z = zv_CHR(1, (int64_t)0);
    /* Compared by length, because a comparison of zero-terminated texts could not tell this from
       an empty string. */
    ZVT_CHECK_BYTES(z, "\0", 1, "CHR(0) is one NUL character");
    zv_hStrDelTemp(z);
    checkResult(zv_CHR(0), "", "CHR of no codes");
    checkResult(zv_SPACE(3), "   ", "SPACE(3)");
    checkResult(zv_SPACE(-3), "", "SPACE(-3)");
    checkResult(zv_StrFill1(4, 42), "****", "STRING(4, 42)");
    checkResult(zv_StrFill1(0, 42), "", "STRING(0, 42)");
    /* Only the first character of the text is repeated, and an empty text has none to repeat. */
    checkResult(zv_StrFill2(3, zv_StrAllocTempDescZ("xyz")), "xxx", "STRING(3, \"xyz\")");
    checkResult(zv_StrFill2(3, zv_StrAllocTempDescZ("")), "", "STRING(3, \"\")");
    ZV_TLS *t = zv__Tls();
    zv_ErrorSetNum(0);
    /* A request that cannot be met still returns a descriptor that can be read and released, never
       NULL; the failure shows only in the error number. That number is cleared before and after,
       so it neither comes from an earlier test nor reaches a later one. */
    ZVSTRING *huge = zv_SPACE(INT64_MAX);
    ZVT_CHECK(huge->len == 0 && t->err.num == 4, "SPACE of too much memory: empty, ERR 4");
    zv_hStrDelTemp(huge);
    zv_ErrorSetNum(0);
}

static void testLsetMid(void)
{
    ZVSTRING d = zvt_Var("abcdef");
    /* LSET and RSET keep the length of the destination, so d has six characters through all three
       steps: a short source is padded with blanks and a long one cut. */
    zv_StrLset(&d, zv_StrAllocTempDescZ("xy"));
    ZVT_CHECK_STR(&d, "xy    ", "LSET pads to the length");
    zv_StrRset(&d, zv_StrAllocTempDescZ("xy"));
    ZVT_CHECK_STR(&d, "    xy", "RSET pads on the left");
    zv_StrLset(&d, zv_StrAllocTempDescZ("1234567890"));
    ZVT_CHECK_STR(&d, "123456", "LSET cuts a longer source");
    ZVSTRING e = {NULL, 0, 0};
    zv_StrLset(&e, zv_StrAllocTempDescZ("xy"));
    ZVT_CHECK(e.data == NULL, "LSET into an empty string changes nothing");
    /* a fixed-length string reached through its temporary descriptor: its whole width */
    char fix[9] = "ab";
    /* The size 9 includes the terminator, so the width is 8 although the buffer holds only "ab":
       three letters and five blanks. */
    zv_StrLset(zv_StrAllocTempDescF(fix, sizeof fix), zv_StrAllocTempDescZ("xyz"));
    ZVT_CHECK(strcmp(fix, "xyz     ") == 0, "LSET into STRING*8: \"%s\"", fix);
    zv_StrRset(zv_StrAllocTempDescF(fix, sizeof fix), zv_StrAllocTempDescZ("xyz"));
    ZVT_CHECK(strcmp(fix, "     xyz") == 0, "RSET into STRING*8: \"%s\"", fix);

    /* The MID statement overwrites in place and never changes the length. -1 uses as much of src
       as fits: "XYZ" at 5 leaves room for two letters and gives "1234XY". A start outside the
       text, a length of 0 or an empty source changes nothing. */
    static const struct {
        int64_t start, len;
        const char *src, *want;
    } mids[] = {
        {2, -1, "XY", "1XY456"},  {2, 1, "XY", "1X3456"},   {5, -1, "XYZ", "1234XY"}, {6, 3, "XYZ", "12345X"},
        {7, -1, "XY", "123456"},  {0, -1, "XY", "123456"},  {-1, 2, "XY", "123456"},  {1, 0, "XY", "123456"},
        {1, -1, "", "123456"},    {1, 99, "abcdefgh", "abcdef"}, {INT64_MAX, 1, "X", "123456"},
    };
    for (size_t i = 0; i < sizeof mids / sizeof mids[0]; i++) {
        /* Restores the six digits, because the row before may have overwritten them. */
        zv_StrAssign(&d, -1, (void *)"123456", 0, 0);
        zv_StrAssignMid(&d, mids[i].start, mids[i].len, zv_StrAllocTempDescZ((char *)mids[i].src));
        ZVT_CHECK_STR(&d, mids[i].want, "MID(d, %lld, %lld) = \"%s\"", (long long)mids[i].start,
                      (long long)mids[i].len, mids[i].src);
    }
    /* a literal (read-only memory) as destination is left alone */
    static const char ro[] = "literal";
    /* A write through any of these three wraps would hit constant memory and normally crash the
       test, so the calls must notice that the destination is a literal. */
    zv_StrLset(zv_StrAllocTempDescZEx((char *)ro, 7), zv_StrAllocTempDescZ("xy"));
    zv_StrAssignMid(zv_StrAllocTempDescZEx((char *)ro, 7), 1, -1, zv_StrAllocTempDescZ("xy"));
    zv_LEFTSELF(zv_StrAllocTempDescZEx((char *)ro, 7), 2);
    ZVT_CHECK(strcmp(ro, "literal") == 0, "literal unchanged");
    ZVSTRING empty = {NULL, 0, 0};
    /* There is no position to overwrite, so no buffer may be allocated either. */
    zv_StrAssignMid(&empty, 1, -1, zv_StrAllocTempDescZ("x"));
    ZVT_CHECK(empty.data == NULL, "MID statement on an empty string");
    zv_StrDelete(&d);
}

int main(void)
{
    testMidLeftRight();
    testSubstrTo();
    testInstr();
    testTrim();
    testCaseAscChr();
    testLsetMid();
    return zvt_Done();
}
