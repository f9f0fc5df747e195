/* Wide string built-ins: MID (function and statement), LEFT, RIGHT,
   WSPACE, WSTRING, LSET and RSET, ASC, WCHR, INSTR and INSTRREV (with ANY),
   the TRIM family, UCASE and LCASE. They follow the 8-bit forms: 1-based
   positions, and a start or count out of range gives an empty result or
   0, never an access outside the text. */
#include <locale.h>
#include <stdarg.h>
#include <stdlib.h>
#include <string.h>
#include <wctype.h>

#include "zv_wstr.h"

/* Implements the wide string built-ins by measuring the arguments with zv__WLen, reducing
   positions and counts to what the text holds, and then copying, searching or overwriting.
   Functions that return text give a new allocation, NULL if memory runs out, and leave their
   arguments alone; the LSET, RSET and MID statements write into the destination and keep its
   length. Positions are 1-based at the interface and 0-based inside. Substrings and trimmed text
   leave through zv_Sub, which turns a count of 0 or less into an empty string without computing an
   address from a possibly NULL source. */
static uint32_t *zv_Sub(const uint32_t *w, int64_t off, int64_t n)
{
    return zv__WCopy(n > 0 ? w + off : NULL, n > 0 ? n : 0);
}

uint32_t *zv_WstrMid(uint32_t *s, ZVINT start, ZVINT len)
{
    int64_t n = zv__WLen(s);
    /* A NULL source has length 0, so every start is past its end and the result is empty. */
    if (start < 1 || start > n || len == 0) return zv__WNew(0);
    int64_t rest = n - (start - 1);
    /* A negative length means the rest of the text, and one that is too large is cut to it:
       "hello" from 2 for 10 has 4 characters left and gives "ello". */
    return zv_Sub(s, start - 1, len < 0 || len > rest ? rest : len);
}

uint32_t *zv_WstrLeft(uint32_t *s, ZVINT n)
{
    int64_t have = zv__WLen(s);
    return zv_Sub(s, 0, n > have ? have : n);
}

uint32_t *zv_WstrRight(uint32_t *s, ZVINT n)
{
    int64_t have = zv__WLen(s);
    if (n > have) n = have;
    /* The offset clamps n itself, because a negative n would otherwise place it beyond the text.
       For 2 of 5 characters the copy starts at index 3. */
    return zv_Sub(s, have - (n > 0 ? n : 0), n);
}

static uint32_t *zv_Fill(int64_t count, uint32_t c)
{
    /* Character 0 is the terminator, so filling with it can only mean an empty string. */
    if (count < 0 || c == 0) count = 0;
    uint32_t *w = zv__WNew(count);
    if (!w) return NULL;
    for (int64_t i = 0; i < count; i++) w[i] = c;
    w[count] = 0;
    return w;
}

uint32_t *zv_WstrSpace(ZVINT n)
{
    return zv_Fill(n, ' ');
}

uint32_t *zv_WstrFill1(ZVINT count, int32_t code)
{
    return zv_Fill(count, (uint32_t)code);
}

uint32_t *zv_WstrFill2(ZVINT count, uint32_t *s)
{
    /* Only the first character of s is used; an empty s supplies 0, which zv_Fill turns into an
       empty result. */
    return zv_Fill(count, s ? zv__WGet(s, 0) : 0);
}

uint32_t *zv_WstrChr(int32_t count, ...)
{
    if (count <= 0) return zv__WNew(0);
    uint32_t *w = zv__WNew(count);
    va_list ap;
    va_start(ap, count);
    for (int32_t i = 0; i < count; i++) {
        /* Each argument is read as a ZVINT, so callers must pass that type and not a plain int.
           Only its low 32 bits are stored. */
        int64_t code = va_arg(ap, ZVINT);
        if (w) w[i] = (uint32_t)code;
    }
    va_end(ap);
    if (w) w[count] = 0;
    return w;
}

uint32_t zv_WstrAsc(uint32_t *s, ZVINT pos)
{
    /* The range test comes first, so nothing outside the text is read and a bad position returns
       0. */
    return pos >= 1 && pos <= zv__WLen(s) ? zv__WGet(s, pos - 1) : 0;
}

/* ---- LSET, RSET, MID statement: written into the destination's characters ---- */

static void zv_LRset(uint32_t *dst, const uint32_t *src, int right)
{
    /* The room is the destination's current length, not its buffer size, so an empty or NULL
       destination stays as it is and the terminator is never moved. */
    int64_t room = zv__WLen(dst);
    if (room == 0) return;
    int64_t n = zv__WLen(src);
    if (n > room) n = room;
    if (right) {
        /* The text moves before the blanks are written, since src may overlap dst. With room 5 and
           "ab" it goes to index 3 and indexes 0 to 2 become blanks. */
        memmove(dst + room - n, src, (size_t)n * sizeof *dst);
        for (int64_t i = 0; i < room - n; i++) zv__WPut(dst, i, ' ');
    } else {
        memmove(dst, src, (size_t)n * sizeof *dst);
        for (int64_t i = n; i < room; i++) zv__WPut(dst, i, ' ');
    }
}

void zv_WstrLset(uint32_t *dst, uint32_t *src)
{
    zv_LRset(dst, src, 0);
}

void zv_WstrRset(uint32_t *dst, uint32_t *src)
{
    zv_LRset(dst, src, 1);
}

void zv_WstrAssignMid(uint32_t *dst, ZVINT dstlen, ZVINT start, ZVINT len, uint32_t *src)
{
    int64_t have = zv__WLen(dst);
    if (dstlen > 0 && have > dstlen - 1) have = dstlen - 1;
    if (start < 1 || start > have) return;
    int64_t n = zv__WLen(src);
    /* A negative len sets no limit of its own, so the length of src decides. */
    if (len >= 0 && len < n) n = len;
    /* The text never grows past its old end, and no terminator is written. Putting "XYZ" at 4 in
       "hello" leaves 2 places and gives "helXY". */
    if (n > have - (start - 1)) n = have - (start - 1);
    memmove(dst + start - 1, src, (size_t)n * sizeof *dst);
}

/* ---- INSTR, INSTRREV ---- */

static int zv_MatchAt(const uint32_t *s, const uint32_t *p, int64_t pn)
{
    /* Compares raw bytes, which works at any alignment. Callers must make sure that pn characters
       remain at s. */
    return memcmp(s, p, (size_t)pn * sizeof *s) == 0;
}

static int zv_InSet(uint32_t c, const uint32_t *set, int64_t n)
{
    for (int64_t i = 0; i < n; i++)
        if (zv__WGet(set, i) == c) return 1;
    return 0;
}

ZVINT zv_WstrInstr(ZVINT start, uint32_t *s, uint32_t *pattern)
{
    int64_t n = zv__WLen(s), pn = zv__WLen(pattern);
    /* The last test also covers a pattern longer than the text, where n - pn is negative. With 5
       characters and a pattern of 2, the last start that can match is 4. */
    if (start < 1 || pn == 0 || start - 1 > n - pn) return 0;
    for (int64_t i = start - 1; i <= n - pn; i++)
        if (zv_MatchAt(s + i, pattern, pn)) return i + 1;
    return 0;
}

ZVINT zv_WstrInstrAny(ZVINT start, uint32_t *s, uint32_t *pattern)
{
    int64_t n = zv__WLen(s), pn = zv__WLen(pattern);
    if (start < 1 || pn == 0) return 0;
    /* A start past the end skips the loop and returns 0. */
    for (int64_t i = start - 1; i < n; i++)
        if (zv_InSet(zv__WGet(s, i), pattern, pn)) return i + 1;
    return 0;
}

/* The last position a match may start at for INSTRREV's start (-1: the end). */
static int64_t zv_RevLimit(int64_t start, int64_t n, int64_t plen)
{
    if (start == -1 || start > n) start = n;
    /* A match must fit before the end: for 5 characters and a pattern of 2, start -1 becomes 5 and
       is then lowered to 4. */
    if (start > n - plen + 1) start = n - plen + 1;
    return start;
}

ZVINT zv_WstrInstrRev(uint32_t *s, uint32_t *pattern, ZVINT start)
{
    int64_t n = zv__WLen(s), pn = zv__WLen(pattern);
    if ((start < 1 && start != -1) || pn == 0 || pn > n) return 0;
    /* Here i is the 1-based position itself, so it is returned unchanged and the text is read at i
       - 1. */
    for (int64_t i = zv_RevLimit(start, n, pn); i >= 1; i--)
        if (zv_MatchAt(s + i - 1, pattern, pn)) return i;
    return 0;
}

ZVINT zv_WstrInstrRevAny(uint32_t *s, uint32_t *pattern, ZVINT start)
{
    int64_t n = zv__WLen(s), pn = zv__WLen(pattern);
    if ((start < 1 && start != -1) || pn == 0 || n == 0) return 0;
    /* A match is one character whatever the size of the set, hence the pattern length of 1. */
    for (int64_t i = zv_RevLimit(start, n, 1); i >= 1; i--)
        if (zv_InSet(zv__WGet(s, i - 1), pattern, pn)) return i;
    return 0;
}

/* ---- the TRIM family ---- */

enum { ZV_TRIM_LEFT = 1, ZV_TRIM_RIGHT = 2, ZV_TRIM_BOTH = 3 };

/* Strips characters of a set (any) or whole repeats of a text. */
static uint32_t *zv_Trim(const uint32_t *s, const uint32_t *chars, int sides, int any)
{
    static const uint32_t blank[] = {' ', 0};
    /* The plain TRIM forms pass NULL to strip blanks. */
    if (!chars) chars = blank;
    int64_t lo = 0, hi = zv__WLen(s), cn = zv__WLen(chars);
    if (cn > 0) {
        /* A pattern of one character strips the same text as a set of one, so both cases share
           these loops. */
        if (any || cn == 1) {
            if (sides & ZV_TRIM_LEFT)
                while (lo < hi && zv_InSet(zv__WGet(s, lo), chars, cn)) lo++;
            if (sides & ZV_TRIM_RIGHT)
                while (hi > lo && zv_InSet(zv__WGet(s, hi - 1), chars, cn)) hi--;
        } else {
            /* Only whole copies go, and the left side is done first: trimming "xy" from both sides
               of "xyxyx" leaves "x". Testing hi - lo before each match keeps the comparison inside
               what remains. */
            if (sides & ZV_TRIM_LEFT)
                while (hi - lo >= cn && zv_MatchAt(s + lo, chars, cn)) lo += cn;
            if (sides & ZV_TRIM_RIGHT)
                while (hi - lo >= cn && zv_MatchAt(s + hi - cn, chars, cn)) hi -= cn;
        }
    }
    /* When everything was stripped lo equals hi and the result is a new empty string. */
    return zv_Sub(s, lo, hi - lo);
}

uint32_t *zv_WstrTrim(uint32_t *s) { return zv_Trim(s, NULL, ZV_TRIM_BOTH, 1); }
uint32_t *zv_WstrTrimAny(uint32_t *s, uint32_t *chars) { return zv_Trim(s, chars, ZV_TRIM_BOTH, 1); }
uint32_t *zv_WstrTrimEx(uint32_t *s, uint32_t *pattern) { return zv_Trim(s, pattern, ZV_TRIM_BOTH, 0); }
uint32_t *zv_WstrRTrim(uint32_t *s) { return zv_Trim(s, NULL, ZV_TRIM_RIGHT, 1); }
uint32_t *zv_WstrRTrimAny(uint32_t *s, uint32_t *chars) { return zv_Trim(s, chars, ZV_TRIM_RIGHT, 1); }
uint32_t *zv_WstrRTrimEx(uint32_t *s, uint32_t *pattern) { return zv_Trim(s, pattern, ZV_TRIM_RIGHT, 0); }
uint32_t *zv_WstrLTrim(uint32_t *s) { return zv_Trim(s, NULL, ZV_TRIM_LEFT, 1); }
uint32_t *zv_WstrLTrimAny(uint32_t *s, uint32_t *chars) { return zv_Trim(s, chars, ZV_TRIM_LEFT, 1); }
uint32_t *zv_WstrLTrimEx(uint32_t *s, uint32_t *pattern) { return zv_Trim(s, pattern, ZV_TRIM_LEFT, 0); }

/* ---- UCASE, LCASE: mode 1 ASCII letters only, as the compiler folds
   literals; otherwise every letter Unicode gives a simple case mapping ---- */

static locale_t zv_case_locale;
/* Several threads may change case at once, so the shared locale is made a single time and then
   only read. */
static pthread_once_t zv_case_once = PTHREAD_ONCE_INIT;

static void zv_CaseLocaleMake(void)
{
    /* If the system cannot provide this locale the handle stays 0, and zv_Case then folds ASCII
       letters only. */
    zv_case_locale = newlocale(LC_CTYPE_MASK, "C.UTF-8", (locale_t)0);
}

static uint32_t *zv_Case(const uint32_t *s, int32_t mode, int lower)
{
    int64_t n = zv__WLen(s);
    /* The folding is done in place on the copy. Each character maps to exactly one, so the length
       and the terminator stay valid. */
    uint32_t *w = zv__WCopy(s, n);
    if (!w) return NULL;
    locale_t loc = (locale_t)0;
    if (mode != 1) {
        pthread_once(&zv_case_once, zv_CaseLocaleMake);
        loc = zv_case_locale;
    }
    for (int64_t i = 0; i < n; i++) {
        uint32_t c = w[i];
        /* Characters below 0x80 take the arithmetic path in every mode, where upper and lower case
           lie 32 apart ('A' 65, 'a' 97). Without a locale, characters above that are left
           unchanged. */
        if (c < 0x80 || !loc) {
            if (lower && c >= 'A' && c <= 'Z') w[i] = c + 32;
            else if (!lower && c >= 'a' && c <= 'z') w[i] = c - 32;
        } else {
            w[i] = (uint32_t)(lower ? towlower_l((wint_t)c, loc) : towupper_l((wint_t)c, loc));
        }
    }
    return w;
}

uint32_t *zv_WstrLcase2(uint32_t *s, int32_t mode)
{
    return zv_Case(s, mode, 1);
}

uint32_t *zv_WstrUcase2(uint32_t *s, int32_t mode)
{
    return zv_Case(s, mode, 0);
}
