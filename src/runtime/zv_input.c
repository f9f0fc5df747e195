/* INPUT, LINE INPUT and INPUT$. An INPUT statement is a begin call (console
   or file) and one call per variable, each taking the next item: items are
   separated by commas (and, in files, by line ends); blanks around an item
   are dropped; an item in double quotes keeps its blanks and commas and
   loses the quotes. A number also ends at a blank, so that numbers written
   with PRINT # read back, and where the next one begins with a sign, which
   PRINT # writes with ";" and no blank before a negative number; it is
   read by the VAL rules, integers rounded.
   Missing items give 0 or the empty string. */
#include <ctype.h>
#include <stdlib.h>
#include <string.h>

#include "zv_con.h"
#include "zv_dev.h"
#include "zv_num.h"
#include "zv_str.h"
#include "zv_wstr.h"

struct ZV_INPUTSTATE {
    ZV_FILE *file;   /* INPUT #: the file; NULL: the console line below */
    ZVSTRING line;
    int64_t pos;
    int atend;       /* the source ended before the statement's items */
    int wide;        /* the item is read for a wide string: characters as UTF-8 */
};

static ZV_INPUTSTATE *zv_InputState(void)
{
    ZV_TLS *t = zv__Tls();
    if (!t->input) t->input = (ZV_INPUTSTATE *)calloc(1, sizeof(ZV_INPUTSTATE));
    return t->input;
}

void zv__InputStateFree(ZV_TLS *t) ZV_HIDDEN;
void zv__InputStateFree(ZV_TLS *t)
{
    if (!t->input) return;
    zv_StrDelete(&t->input->line);
    free(t->input);
    t->input = NULL;
}

static void zv_ConPrint(const char *p, int64_t n)
{
    zv__DevWrite(&zv__con_file, p, n);
}

void zv__ConInputDone(int64_t typed, int newline, int eof)
{
    if (zv__KbdIsTty() && zv__ConIsTerm()) {
        if (!eof) zv__ConLineTyped(typed, !newline);
    } else if (newline && zv__ConColumn() > 1) {
        /* a line start needs no line end of its own: a program that
           copies its input line by line writes no empty lines */
        zv_ConPrint("\n", 1);
    }
}

/* Reads one console line into the state; 0, or ERR 17 when input has ended. */
static int32_t zv_ReadConsoleLine(ZV_INPUTSTATE *st, int newline)
{
    int eof = 0;
    ZVSTRING *t = zv__KbdReadLine(&eof);
    zv_StrAssign(&st->line, -1, t, -1, 0);
    st->pos = 0;
    st->file = NULL;
    st->atend = eof;
    zv__ConInputDone(st->line.len, newline, eof);
    return zv__ErrorSet(eof ? ZV_ERR_ENDOFFILE : 0);
}

int32_t zv_ConsoleInput(ZVSTRING *prompt, int32_t question, int32_t newline)
{
    ZV_INPUTSTATE *st = zv_InputState();
    ZV_STRARG a = zv__StrArgDesc(prompt);
    if (!st) {
        zv__StrArgDone(&a);
        return zv__ErrorSet(ZV_ERR_OUTOFMEM);
    }
    zv_ConPrint(a.p, a.n);
    zv__StrArgDone(&a);
    if (question) zv_ConPrint("? ", 2);
    return zv_ReadConsoleLine(st, newline != 0);
}

int32_t zv_FileInput(int32_t fnum)
{
    ZV_INPUTSTATE *st = zv_InputState();
    if (!st) return zv__ErrorSet(ZV_ERR_OUTOFMEM);
    if (fnum == ZV_FNUM_CONSOLE) return zv_ReadConsoleLine(st, 1);
    ZV_FILE *f = zv__FileGet(fnum);
    st->file = NULL;
    st->atend = 1;
    if (!f) return zv__ErrorSet(ZV_ERR_ILLEGALCALL);
    if (!f->ops || !f->ops->ReadByte) return zv__ErrorSet(ZV_ERR_ILLEGALCALL);
    st->file = f;
    st->atend = 0;
    return zv__ErrorSet(0);
}

/* The source's next byte, -1 at its end; line ends end an item only in files. */
static int zv_InGet(ZV_INPUTSTATE *st)
{
    if (st->file) {
        if (st->wide && st->file->ops->ReadChar) return st->file->ops->ReadChar(st->file);
        return st->file->ops->ReadByte(st->file);
    }
    if (st->pos < st->line.len) return (unsigned char)st->line.data[st->pos++];
    return -1;
}

static void zv_InUnget(ZV_INPUTSTATE *st, int c)
{
    if (c < 0) return;
    if (st->file) {
        if (st->file->ops->UnreadByte) st->file->ops->UnreadByte(st->file, c);
    } else if (st->pos > 0) {
        st->pos--;
    }
}

/* True when a sign that follows c in a number item (whose first
   character was first) begins the next number: after a digit or a point,
   but not after the exponent letter of a decimal number. */
static int zv_SignEndsNumber(int first, int c)
{
    if (first == '&') return isxdigit(c) != 0;
    return isdigit(c) || c == '.';
}

/* Reads the next item into *item (a variable's descriptor); 0 when there
   was none (ERR 17 at the end of a file). A number item also ends at a
   blank, the blanks after it and one comma going with it, and before a
   sign that begins the next number. */
static int zv_InputItem(ZVSTRING *item, int number)
{
    ZV_INPUTSTATE *st = zv_InputState();
    item->len = 0;
    if (!st || st->atend) return 0;
    int c;
    /* blanks before the item; in files also the line ends between items */
    do c = zv_InGet(st);
    while (c == ' ' || c == '\t' || (st->file && (c == '\n' || c == '\r')));
    if (c < 0) {
        st->atend = 1;
        if (st->file) zv__ErrorSet(ZV_ERR_ENDOFFILE);
        return 0;
    }
    char buf[256];
    int64_t n = 0, keep = 0;
    int quoted = c == '"';
    int first = c, prev = -1, signend = 0;
    if (quoted) c = zv_InGet(st);
    for (; c >= 0; prev = c, c = zv_InGet(st)) {
        if (quoted ? c == '"' : (c == ',' || c == '\n' || c == '\r')) break;
        if (number && !quoted && (c == ' ' || c == '\t')) break;
        if (number && !quoted && (c == '-' || c == '+') && prev >= 0 && zv_SignEndsNumber(first, prev)) {
            signend = 1;
            break;
        }
        if (n > (int64_t)sizeof buf - 4) {
            if (zv__StrReserve(item, item->len + n, item->len, 1) != 0) return 0;
            memcpy(item->data + item->len, buf, (size_t)n);
            item->len += n;
            n = 0;
        }
        /* a console line is UTF-8 already; a file's code points are encoded */
        if (c < 0x80 || !st->wide || !st->file) buf[n++] = (char)c;
        else n += zv__Utf8Put((uint32_t)c, buf + n);
        if (quoted || (c != ' ' && c != '\t')) keep = item->len + n;
    }
    if (n > 0) {
        if (zv__StrReserve(item, item->len + n, item->len, 1) != 0) return 0;
        memcpy(item->data + item->len, buf, (size_t)n);
        item->len += n;
    }
    item->len = keep; /* trailing blanks go */
    if (item->data) item->data[item->len] = '\0';
    if ((quoted && c == '"') || (number && (c == ' ' || c == '\t'))) {
        /* after the closing quote or a number: up to the separator */
        do c = zv_InGet(st);
        while (c == ' ' || c == '\t');
    }
    if (signend) {
        zv_InUnget(st, c);
    } else if (c == '\r') {
        int d = zv_InGet(st);
        if (d != '\n') zv_InUnget(st, d);
    } else if (c >= 0 && c != ',' && c != '\n') {
        zv_InUnget(st, c);
    }
    return 1;
}

int32_t zv_InputString(void *dst, ZVINT dstlen, int32_t fixflag)
{
    ZVSTRING item = {NULL, 0, 0};
    zv_InputItem(&item, 0);
    zv__StrStoreTo(dst, dstlen, fixflag, item.data ? item.data : "", item.len);
    zv_StrDelete(&item);
    return 0;
}

int32_t zv_InputWstr(uint32_t *dst, ZVINT dstlen)
{
    ZV_INPUTSTATE *st = zv_InputState();
    ZVSTRING item = {NULL, 0, 0};
    if (st) st->wide = 1;
    zv_InputItem(&item, 0);
    if (st) st->wide = 0;
    uint32_t *w = zv__WFromUtf8(item.data ? item.data : "", item.len);
    zv__WStoreTo(dst, dstlen, w, zv__WLen(w));
    free(w);
    zv_StrDelete(&item);
    return 0;
}

static int64_t zv_InputInt64(void)
{
    ZVSTRING item = {NULL, 0, 0};
    int64_t v = zv_InputItem(&item, 1) ? zv__TextToIntRounded(item.data ? item.data : "", item.len) : 0;
    zv_StrDelete(&item);
    return v;
}

static double zv_InputFloat(void)
{
    ZVSTRING item = {NULL, 0, 0};
    double v = zv_InputItem(&item, 1) ? zv__TextToDouble(item.data ? item.data : "", item.len) : 0;
    zv_StrDelete(&item);
    return v;
}

int32_t zv_InputBool(int8_t *dst)
{
    ZVSTRING item = {NULL, 0, 0};
    int v = zv_InputItem(&item, 1) ? zv__TextToBool(item.data ? item.data : "", item.len) : 0;
    zv_StrDelete(&item);
    if (dst) ZV_STORE_UNALIGNED(dst, int8_t, v ? 1 : 0);
    return 0;
}

#define ZV_INPUT_INT(NAME, T)                                                                    \
    int32_t zv_Input##NAME(T *dst)                                                               \
    {                                                                                            \
        int64_t v = zv_InputInt64();                                                             \
        if (dst) ZV_STORE_UNALIGNED(dst, T, v);                                                  \
        return 0;                                                                                \
    }

ZV_INPUT_INT(Byte, int8_t)
ZV_INPUT_INT(Ubyte, uint8_t)
ZV_INPUT_INT(Short, int16_t)
ZV_INPUT_INT(Ushort, uint16_t)
ZV_INPUT_INT(Int, int32_t)
ZV_INPUT_INT(Uint, uint32_t)
ZV_INPUT_INT(Longint, int64_t)
ZV_INPUT_INT(Ulongint, uint64_t)

int32_t zv_InputSingle(float *dst)
{
    double v = zv_InputFloat();
    if (dst) ZV_STORE_UNALIGNED(dst, float, v);
    return 0;
}

int32_t zv_InputDouble(double *dst)
{
    double v = zv_InputFloat();
    if (dst) ZV_STORE_UNALIGNED(dst, double, v);
    return 0;
}

/* ---- LINE INPUT, INPUT$ ---- */

/* One line of a file without its line end; NULL (ERR 17) at the end. */
static ZVSTRING *zv_FileReadLine(ZV_FILE *f)
{
    ZVSTRING line = {NULL, 0, 0};
    int c, got = 0;
    char buf[256];
    int64_t n = 0;
    while ((c = f->ops->ReadByte(f)) >= 0) {
        got = 1;
        if (c == '\n') break;
        if (n == (int64_t)sizeof buf) {
            zv_StrConcatAssign(&line, -1, zv_StrAllocTempDescZEx(buf, n), -1, 0);
            n = 0;
        }
        buf[n++] = (char)c;
    }
    if (!got) {
        zv__ErrorSet(ZV_ERR_ENDOFFILE);
        return NULL;
    }
    if (n > 0) zv_StrConcatAssign(&line, -1, zv_StrAllocTempDescZEx(buf, n), -1, 0);
    if (line.len > 0 && line.data[line.len - 1] == '\r') line.data[--line.len] = '\0';
    return zv_StrAllocTempResult(&line);
}

int32_t zv_LineInput(ZVSTRING *prompt, void *dst, ZVINT dstlen, int32_t fixflag, int32_t question,
                     int32_t newline)
{
    ZV_STRARG a = zv__StrArgDesc(prompt);
    zv_ConPrint(a.p, a.n);
    /* LINE INPUT asks with "?" only behind a prompt, so that a program
       reading its input line by line prints nothing of its own */
    if (question && a.n > 0) zv_ConPrint("? ", 2);
    zv__StrArgDone(&a);
    int eof = 0;
    ZVSTRING *t = zv__KbdReadLine(&eof);
    zv__ConInputDone(t->len, newline, eof);
    zv_StrAssign(dst, dstlen, t, -1, fixflag);
    return zv__ErrorSet(eof ? ZV_ERR_ENDOFFILE : 0);
}

int32_t zv_FileLineInput(int32_t fnum, void *dst, ZVINT dstlen, int32_t fixflag)
{
    if (fnum == ZV_FNUM_CONSOLE) {
        int eof = 0;
        ZVSTRING *t = zv__KbdReadLine(&eof);
        zv_StrAssign(dst, dstlen, t, -1, fixflag);
        return zv__ErrorSet(eof ? ZV_ERR_ENDOFFILE : 0);
    }
    ZV_FILE *f = zv__FileGet(fnum);
    if (!f || !f->ops || !f->ops->ReadByte) return zv__ErrorSet(ZV_ERR_ILLEGALCALL);
    ZVSTRING *t = zv_FileReadLine(f);
    if (!t) {
        zv__StrStoreTo(dst, dstlen, fixflag, "", 0);
        return ZV_ERR_ENDOFFILE;
    }
    zv_StrAssign(dst, dstlen, t, -1, fixflag);
    return zv__ErrorSet(0);
}

ZVSTRING *zv_FileStrInput(ZVINT count, int32_t fnum)
{
    if (count <= 0) return zv__StrTempEmpty();
    if (fnum == ZV_FNUM_CONSOLE) return zv__KbdReadChars(count);
    ZV_FILE *f = zv__FileGet(fnum);
    if (!f || !f->ops || !f->ops->ReadByte) {
        zv__ErrorSet(ZV_ERR_ILLEGALCALL);
        return zv__StrTempEmpty();
    }
    ZVSTRING s = {NULL, 0, 0};
    if (zv__StrReserve(&s, count < 4096 ? count : 4096, 0, 0) != 0) return zv__StrTempEmpty();
    int c;
    while (s.len < count && (c = f->ops->ReadByte(f)) >= 0) {
        if (zv__StrReserve(&s, s.len + 1, s.len, 1) != 0) break;
        s.data[s.len++] = (char)c;
    }
    s.data[s.len] = '\0';
    if (s.len < count) zv__ErrorSet(ZV_ERR_ENDOFFILE);
    return zv_StrAllocTempResult(&s);
}
