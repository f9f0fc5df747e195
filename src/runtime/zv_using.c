/* PRINT USING: a format of literal text and fields, applied value by value.

   Numeric fields: "#" a digit, "." the decimal point, "," left of the
   point separates thousands, a leading "+" prints the sign, a trailing
   "+" or "-" prints the sign after the number, "$$" a floating dollar sign,
   "**" fills with asterisks ("**$" both), "^^^^" or "^^^^^" exponent form.
   A number that does not fit is printed whole behind "%". String fields:
   "!" the first character, "\" n-2 blanks "\" n characters, "&" the whole
   string. "_" prints the next character as it is. When the values outrun
   the fields the format starts over.

   The mask of the last value (0x80000001) prints the literal text that
   follows its field and a line end; zv_PrintUsingEnd ends the statement
   and prints that text when the last value did not. */
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "zv_dev.h"
#include "zv_num.h"
#include "zv_str.h"

#define ZV_USING_LAST 0x80000000u
#define ZV_USING_NEWLINE 0x1u

struct ZV_USINGSTATE {
    ZVSTRING fmt;
    int64_t pos;
    int active;
    int tailed;   /* the text after the last field was printed */
    int32_t err;  /* the first error of the statement, which its end returns */
    ZV_USINGSTATE *outer; /* the statement a value of which is being computed */
    int depth;
};

/* PRINT USING statements run inside the values of others (a function that
   prints with USING); deeper than this a statement that was left without
   its end (an error jumped out of it) gives its place to the new one. */
#define ZV_USING_MAXDEPTH 16

typedef struct ZV_NUMFIELD {
    int width;
    int lead_plus, trail_sign; /* trail_sign: '+', '-' or 0 */
    int stars, dollar, comma;
    int intpos, decimals, point;
    int exp;                   /* exponent digits: 0, 2 or 3 */
} ZV_NUMFIELD;

void zv__UsingStateFree(ZV_TLS *t) ZV_HIDDEN;
void zv__UsingStateFree(ZV_TLS *t)
{
    while (t->pusing) {
        ZV_USINGSTATE *u = t->pusing;
        t->pusing = u->outer;
        zv_StrDelete(&u->fmt);
        free(u);
    }
}

static ZV_USINGSTATE *zv_UsingState(void)
{
    ZV_TLS *t = zv__Tls();
    if (!t->pusing) t->pusing = (ZV_USINGSTATE *)calloc(1, sizeof(ZV_USINGSTATE));
    return t->pusing;
}

int32_t zv_PrintUsingInit(ZVSTRING *fmt)
{
    ZV_USINGSTATE *u = zv_UsingState();
    if (u && u->active && u->depth < ZV_USING_MAXDEPTH) {
        /* a statement inside a value of the one that is printing */
        ZV_USINGSTATE *inner = (ZV_USINGSTATE *)calloc(1, sizeof(ZV_USINGSTATE));
        if (inner) {
            inner->outer = u;
            inner->depth = u->depth + 1;
            zv__Tls()->pusing = inner;
            u = inner;
        }
    }
    if (!u) {
        zv__StrRelease(fmt);
        return zv__ErrorSet(ZV_ERR_OUTOFMEM);
    }
    zv_StrAssign(&u->fmt, -1, fmt, -1, 0);
    u->pos = 0;
    u->active = 1;
    u->tailed = 0;
    u->err = 0;
    return zv__ErrorSet(0);
}

int32_t zv_LPrintUsingInit(ZVSTRING *fmt)
{
    return zv_PrintUsingInit(fmt);
}

/* ---- scanning the format ---- */

static int zv_At(const ZV_USINGSTATE *u, int64_t i)
{
    return i >= 0 && i < u->fmt.len ? (unsigned char)u->fmt.data[i] : -1;
}

/* Length of a numeric field starting at i, or 0. */
static int zv_NumFieldLen(const ZV_USINGSTATE *u, int64_t i, ZV_NUMFIELD *f)
{
    memset(f, 0, sizeof *f);
    int64_t j = i;
    if (zv_At(u, j) == '+') {
        f->lead_plus = 1;
        j++;
    }
    if (zv_At(u, j) == '*' && zv_At(u, j + 1) == '*') {
        f->stars = 1;
        f->intpos += 2;
        j += 2;
        if (zv_At(u, j) == '$') {
            f->dollar = 1;
            j++;
        }
    } else if (zv_At(u, j) == '$' && zv_At(u, j + 1) == '$') {
        f->dollar = 1;
        f->intpos += 1;
        j += 2;
    }
    int digits = f->stars || f->dollar;
    while (zv_At(u, j) == '#' || (zv_At(u, j) == ',' && (digits || f->intpos))) {
        if (zv_At(u, j) == ',') f->comma = 1;
        f->intpos++;
        digits = 1;
        j++;
    }
    if (zv_At(u, j) == '.' && (digits || zv_At(u, j + 1) == '#')) {
        f->point = 1;
        j++;
        while (zv_At(u, j) == '#') {
            f->decimals++;
            j++;
        }
        digits = 1;
    }
    if (!digits) return 0;
    if (zv_At(u, j) == '^' && zv_At(u, j + 1) == '^' && zv_At(u, j + 2) == '^' && zv_At(u, j + 3) == '^') {
        f->exp = zv_At(u, j + 4) == '^' ? 3 : 2;
        j += f->exp + 2;
    }
    if (!f->lead_plus && (zv_At(u, j) == '+' || zv_At(u, j) == '-')) {
        f->trail_sign = zv_At(u, j);
        j++;
    }
    f->width = (int)(j - i);
    return f->width;
}

/* Length of a string field starting at i, or 0. */
static int zv_StrFieldLen(const ZV_USINGSTATE *u, int64_t i)
{
    int c = zv_At(u, i);
    if (c == '!' || c == '&') return 1;
    if (c == '\\') {
        int64_t j = i + 1;
        while (zv_At(u, j) == ' ') j++;
        if (zv_At(u, j) == '\\') return (int)(j - i + 1);
    }
    return 0;
}

/* Position of the next field from the current one, starting over at the
   format's end; -1 when the format has none. */
static int64_t zv_NextField(const ZV_USINGSTATE *u)
{
    ZV_NUMFIELD nf;
    for (int pass = 0; pass < 2; pass++) {
        int64_t i = pass ? 0 : u->pos;
        while (i < u->fmt.len) {
            if (zv_StrFieldLen(u, i) || zv_NumFieldLen(u, i, &nf)) return i;
            i += zv_At(u, i) == '_' ? 2 : 1;
        }
    }
    return -1;
}

/* Prints the literal text from the current position up to the next field;
   with wrap, a format end starts over (once). Returns 1 when a field is next. */
static int zv_UsingLiteral(ZV_USINGSTATE *u, ZV_FILE *f, int wrap)
{
    int wrapped = 0;
    for (;;) {
        char buf[256];
        int n = 0;
        ZV_NUMFIELD nf;
        while (u->pos < u->fmt.len) {
            int c = zv_At(u, u->pos);
            if (c == '_' && u->pos + 1 < u->fmt.len) {
                c = zv_At(u, u->pos + 1);
                u->pos += 2;
            } else if (zv_NumFieldLen(u, u->pos, &nf) || zv_StrFieldLen(u, u->pos)) {
                break;
            } else {
                u->pos++;
            }
            buf[n++] = (char)c;
            if (n == (int)sizeof buf) {
                zv__DevWrite(f, buf, n);
                n = 0;
            }
        }
        if (n) zv__DevWrite(f, buf, n);
        if (u->pos < u->fmt.len) return 1;
        if (!wrap || wrapped) return 0;
        wrapped = 1;
        u->pos = 0;
    }
}

/* ---- formatting numbers ---- */

static int zv_FormatNumberC(const ZV_NUMFIELD *nf, double v, char *out, size_t size);

/* The field's text of v (in the "C" locale). */
static int zv_FormatNumber(const ZV_NUMFIELD *nf, double v, char *out, size_t size)
{
    locale_t c = zv__CLocale(), old = c ? uselocale(c) : (locale_t)0;
    int n = zv_FormatNumberC(nf, v, out, size);
    if (c) uselocale(old);
    return n;
}

static int zv_FormatNumberC(const ZV_NUMFIELD *nf, double v, char *out, size_t size)
{
    char body[400];
    int neg = v < 0;
    double a = fabs(v);
    int k = 0;
    if (isnan(v) || isinf(v)) {
        k = (int)strlen(strcpy(body, isnan(v) ? "nan" : "inf"));
    } else if (nf->exp) {
        int sig = nf->intpos - (nf->lead_plus || nf->trail_sign ? 0 : 1);
        if (sig < 0) sig = 0;
        int e = 0;
        double m = 0;
        if (a != 0) {
            e = (int)floor(log10(a)) + 1 - sig;
            m = a / pow(10, e);
            double r = round(m * pow(10, nf->decimals)) / pow(10, nf->decimals);
            if (r >= pow(10, sig) && sig > 0) {
                e++;
                m = a / pow(10, e);
            } else if (sig == 0 && r >= 1) {
                e++;
                m = a / pow(10, e);
            }
        }
        char mant[350];
        snprintf(mant, sizeof mant, "%.*f", nf->decimals, m);
        int mn = (int)strlen(mant);
        const char *mp = mant;
        if (sig == 0 && mant[0] == '0') {
            mp++;
            mn--;
        }
        if (!nf->point && mn > 0 && mp[mn - 1] == '.') mn--;
        snprintf(body, sizeof body, "%.*sE%c%0*d", mn, mp, e < 0 ? '-' : '+', nf->exp, e < 0 ? -e : e);
        k = (int)strlen(body);
    } else {
        char digits[350];
        int dn;
        double scale = pow(10, nf->decimals > 300 ? 300 : nf->decimals), r = a * scale;
        if (nf->decimals <= 15 && r < 9007199254740992.0) {
            /* halves round away from zero, as a cash register does */
            r = round(r);
            dn = snprintf(digits, sizeof digits, "%.*f", nf->decimals, r / scale);
        } else {
            dn = snprintf(digits, sizeof digits, "%.*f", nf->decimals, a);
        }
        if (dn < 0 || dn >= (int)sizeof digits) snprintf(digits, sizeof digits, "%g", a);
        dn = (int)strlen(digits);
        const char *pt = strchr(digits, '.');
        int ilen = pt ? (int)(pt - digits) : dn;
        /* a zero integer part shows only where the field has a place for it */
        int skipzero = ilen == 1 && digits[0] == '0' && nf->intpos == 0;
        if (!skipzero)
            for (int i = 0; i < ilen && k < (int)sizeof body - 2; i++) {
                if (nf->comma && i > 0 && (ilen - i) % 3 == 0) body[k++] = ',';
                body[k++] = digits[i];
            }
        if (nf->point) {
            int fl = pt ? dn - ilen : 0;
            for (int i = 0; i < fl && k < (int)sizeof body - 1; i++) body[k++] = (pt ? pt : "")[i];
            if (!pt && k < (int)sizeof body - 1) body[k++] = '.';
        }
        body[k] = '\0';
        /* a value rounded to zero prints no minus sign */
        int allzero = 1;
        for (int i = 0; i < k; i++)
            if (body[i] >= '1' && body[i] <= '9') allzero = 0;
        if (allzero) neg = 0;
    }
    char full[420];
    int n = 0;
    char sign = 0;
    if (nf->lead_plus) sign = neg ? '-' : '+';
    else if (!nf->trail_sign && neg) sign = '-';
    if (sign) full[n++] = sign;
    if (nf->dollar) full[n++] = '$';
    memcpy(full + n, body, (size_t)k);
    n += k;
    if (nf->trail_sign) full[n++] = neg ? '-' : (nf->trail_sign == '+' ? '+' : ' ');
    full[n] = '\0';
    int pad = nf->width - n, o = 0;
    if (pad < 0) {
        out[o++] = '%';
        pad = 0;
    }
    for (int i = 0; i < pad && o < (int)size - 1; i++) out[o++] = nf->stars ? '*' : ' ';
    for (int i = 0; i < n && o < (int)size - 1; i++) out[o++] = full[i];
    out[o] = '\0';
    return o;
}

/* The field's text of an integer given by its exact decimal digits (at
   most 20 and a sign), so that no digit is lost to a double; out has room
   for the field's width and 40 more. */
static int zv_FormatExact(const ZV_NUMFIELD *nf, const char *exact, char *out)
{
    char head[48];
    int neg = exact[0] == '-';
    const char *digits = neg ? exact + 1 : exact;
    int dl = (int)strlen(digits), k = 0;
    if (nf->lead_plus) head[k++] = neg ? '-' : '+';
    else if (!nf->trail_sign && neg) head[k++] = '-';
    if (nf->dollar) head[k++] = '$';
    /* a zero integer part shows only where the field has a place for it */
    if (!(dl == 1 && digits[0] == '0' && nf->intpos == 0))
        for (int i = 0; i < dl; i++) {
            if (nf->comma && i > 0 && (dl - i) % 3 == 0) head[k++] = ',';
            head[k++] = digits[i];
        }
    int tail = (nf->point ? 1 + nf->decimals : 0) + (nf->trail_sign ? 1 : 0);
    int pad = nf->width - (k + tail), o = 0;
    if (pad < 0) {
        out[o++] = '%';
        pad = 0;
    }
    memset(out + o, nf->stars ? '*' : ' ', (size_t)pad);
    o += pad;
    memcpy(out + o, head, (size_t)k);
    o += k;
    if (nf->point) {
        out[o++] = '.';
        memset(out + o, '0', (size_t)nf->decimals);
        o += nf->decimals;
    }
    if (nf->trail_sign) out[o++] = neg ? '-' : (nf->trail_sign == '+' ? '+' : ' ');
    return o;
}

/* Prints one value: the text before its field, the field, and with the
   last-value mask the text after it and a line end. */
static int32_t zv_UsingValue(int32_t fnum, int isstr, const char *sp, int64_t sn, double v, const char *exact,
                             int32_t mask)
{
    ZV_USINGSTATE *u = zv_UsingState();
    ZV_FILE *f = zv__FileGet(fnum);
    if (!u || !f) return zv__ErrorSet(u ? ZV_ERR_ILLEGALCALL : ZV_ERR_OUTOFMEM);
    if (!u->active) return zv__ErrorSet(ZV_ERR_ILLEGALCALL);
    ZV_NUMFIELD nf;
    int64_t at = zv_NextField(u);
    if (at < 0 || (zv_StrFieldLen(u, at) != 0) != (isstr != 0)) {
        /* no field for the value (none at all, or, also after starting
           over, a string for a number's field or the other way round): the
           statement prints nothing more, and its end reports the error */
        u->tailed = 1;
        if (!u->err) u->err = ZV_ERR_ILLEGALCALL;
        return zv__ErrorSet(ZV_ERR_ILLEGALCALL);
    }
    zv_UsingLiteral(u, f, 1);
    int32_t err = 0;
    int slen = zv_StrFieldLen(u, u->pos);
    if (slen) {
        if (slen == 1 && zv_At(u, u->pos) == '&') {
            zv__DevWrite(f, sp, sn);
        } else {
            int64_t w = slen == 1 ? 1 : slen;
            zv__DevWrite(f, sp, sn < w ? sn : w);
            for (int64_t i = sn; i < w; i++) zv__DevWrite(f, " ", 1);
        }
        u->pos += slen;
    } else {
        int nlen = zv_NumFieldLen(u, u->pos, &nf);
        /* room for the widest text of the field: its padding plus the
           longest number text and signs */
        char sbuf[512];
        size_t need = (size_t)nf.width + 480;
        char *out = need <= sizeof sbuf ? sbuf : (char *)malloc(need);
        int n;
        if (!out) {
            err = ZV_ERR_OUTOFMEM;
            n = 0;
            out = sbuf;
        } else if (exact && !nf.exp) {
            n = zv_FormatExact(&nf, exact, out);
        } else {
            n = zv_FormatNumber(&nf, v, out, need <= sizeof sbuf ? sizeof sbuf : need);
        }
        zv__DevWrite(f, out, n);
        if (out != sbuf) free(out);
        u->pos += nlen;
    }
    if ((uint32_t)mask & ZV_USING_LAST) {
        zv_UsingLiteral(u, f, 0);
        u->tailed = 1;
    }
    if ((uint32_t)mask & ZV_USING_NEWLINE) zv__DevWrite(f, "\n", 1);
    if (err && !u->err) u->err = err;
    return zv__ErrorSet(err);
}

int32_t zv_PrintUsingStr(int32_t fnum, ZVSTRING *s, int32_t mask)
{
    ZV_STRARG a = zv__StrArgDesc(s);
    int32_t r = zv_UsingValue(fnum, 1, a.p, a.n, 0, NULL, mask);
    zv__StrArgDone(&a);
    return r;
}

int32_t zv_PrintUsingSingle(int32_t fnum, float val, int32_t mask)
{
    return zv_UsingValue(fnum, 0, NULL, 0, (double)val, NULL, mask);
}

int32_t zv_PrintUsingDouble(int32_t fnum, double val, int32_t mask)
{
    return zv_UsingValue(fnum, 0, NULL, 0, val, NULL, mask);
}

int32_t zv_PrintUsingLongint(int32_t fnum, int64_t val, int32_t mask)
{
    char b[ZV_NUMBUF];
    zv__FmtInt64(b, val);
    return zv_UsingValue(fnum, 0, NULL, 0, (double)val, b, mask);
}

int32_t zv_PrintUsingULongint(int32_t fnum, uint64_t val, int32_t mask)
{
    char b[ZV_NUMBUF];
    zv__FmtUInt64(b, val);
    return zv_UsingValue(fnum, 0, NULL, 0, (double)val, b, mask);
}

int32_t zv_PrintUsingBoolean(int32_t fnum, int8_t val, int32_t mask)
{
    /* a boolean takes a string field as its text, a numeric one as -1 or 0 */
    ZV_USINGSTATE *u = zv_UsingState();
    if (u && u->active) {
        int64_t save = u->pos;
        ZV_FILE *f = zv__FileGet(fnum);
        if (f) {
            /* look for the next field without printing */
            int64_t i = zv_NextField(u);
            if (i >= 0 && zv_StrFieldLen(u, i)) {
                u->pos = save;
                return zv_UsingValue(fnum, 1, val ? "true" : "false", val ? 4 : 5, 0, NULL, mask);
            }
        }
        u->pos = save;
    }
    return zv_UsingValue(fnum, 0, NULL, 0, val ? -1.0 : 0.0, val ? "-1" : "0", mask);
}

int32_t zv_PrintUsingEnd(int32_t fnum)
{
    ZV_USINGSTATE *u = zv_UsingState();
    if (!u) return zv__ErrorSet(ZV_ERR_OUTOFMEM);
    if (u->active && !u->tailed) {
        ZV_FILE *f = zv__FileGet(fnum);
        if (f) zv_UsingLiteral(u, f, 0);
    }
    u->active = 0;
    zv_StrDelete(&u->fmt);
    int32_t err = u->err;
    if (u->outer) {
        /* back to the statement whose value this one was part of */
        zv__Tls()->pusing = u->outer;
        free(u);
    }
    return zv__ErrorSet(err);
}
