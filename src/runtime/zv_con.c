/* The console: output with cursor keeping and a shadow of the screen, the
   terminal driver (terminfo) and the plain form used when standard output
   is not a terminal, and the statements CLS, LOCATE, COLOR, WIDTH,
   VIEW PRINT, POS, CSRLIN, SCREEN(), PCOPY and the page selection.

   Positions are 1-based. In plain form no escape code is ever written:
   CLS ends the current line and starts a new page of the shadow, LOCATE
   moves forward with line ends and blanks and cannot move back, COLOR is
   only remembered. */
#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include "zv_con.h"
#include "zv_conhooks.h"
#include "zv_dev.h"
#include "zv_str.h"
#include "zv_wstr.h"

#define ZV_CON_DEFW 80
#define ZV_CON_DEFH 25
#define ZV_CON_MAXW 1024
#define ZV_CON_MAXH 1024

typedef struct ZV_CONSTATE {
    int ready;
    int term;            /* driving a terminal through terminfo */
    int32_t w, h;        /* screen size */
    int32_t logw;        /* width set by WIDTH (plain form) */
    int32_t row, col;    /* cursor; col is w + 1 after the last column (pending wrap) */
    int rowknown;        /* the terminal cursor row is known */
    int32_t top, bot;    /* text viewport (VIEW PRINT) */
    int32_t fg, bg;      /* colours, 0-15 in CGA order */
    int colored;         /* colours were sent to the terminal */
    int cursorhidden;
    int ncolors;
    /* shadow of the screen: character and attribute of each cell, rows
       held in a ring so that scrolling the whole screen moves no memory;
       a buffer row holds rowlen cells, the rest of it is blank in the
       attribute it was cleared with, so clearing a row costs no memory */
    uint8_t *chars, *attrs;
    int32_t *rowlen;
    uint8_t *rowattr;
    int32_t ring;        /* buffer row of screen row 1 */
    /* terminfo strings */
    const char *cap_clear, *cap_cup, *cap_el, *cap_csr, *cap_setaf, *cap_setab, *cap_sgr0;
    const char *cap_civis, *cap_cnorm, *cap_bold, *cap_hpa, *cap_cuf, *cap_cuu1;
} ZV_CONSTATE;

static ZV_CONSTATE zv_con;
static pthread_mutex_t zv_con_lock = PTHREAD_MUTEX_INITIALIZER;
/* What a signal handler writes to give the terminal back: made at start. */
static char zv_con_reset[128];
static size_t zv_con_resetlen;

static int32_t zv_ConFileWrite(ZV_FILE *f, const char *buf, int64_t len)
{
    ZV_UNUSED(f);
    zv__ConWrite(buf, len);
    return 0;
}

static int32_t zv_ConFileFlush(ZV_FILE *f)
{
    ZV_UNUSED(f);
    zv__ConFlush();
    return 0;
}

/* Wide text goes to the terminal in UTF-8; a graphics screen's font has
   8-bit characters ("?" above 255). */
static int32_t zv_ConFileWriteWide(ZV_FILE *f, const uint32_t *buf, int64_t len)
{
    ZV_UNUSED(f);
    const ZV_CONSOLE_HOOKS *h = zv_GetConsoleHooks();
    int utf8 = !(h && h->PrintText);
    char out[512];
    int64_t k = 0;
    for (int64_t i = 0; i < len; i++) {
        if (k > (int64_t)sizeof out - 4) {
            zv__ConWrite(out, k);
            k = 0;
        }
        uint32_t c = zv__WGet(buf, i);
        if (utf8) k += zv__Utf8Put(c, out + k);
        else out[k++] = c <= 255 ? (char)c : '?';
    }
    zv__ConWrite(out, k);
    return 0;
}

static const ZV_DEVOPS zv_con_ops = {zv_ConFileWrite, NULL, NULL, zv_ConFileFlush, NULL, zv_ConFileWriteWide, NULL};
ZV_FILE zv__con_file = {&zv_con_ops, NULL, 0, 0, ZV_FNUM_CONSOLE, 0, 0};

/* ---- shadow ---- */

static uint8_t zv_ConAttr(void)
{
    return (uint8_t)(((zv_con.bg & 0x0F) << 4) | (zv_con.fg & 0x0F));
}

/* The buffer row of a screen row. */
static int32_t zv_ShadowRow(int32_t row)
{
    return (zv_con.ring + row - 1) % zv_con.h;
}

static size_t zv_ShadowIndex(int32_t row, int32_t col)
{
    return (size_t)zv_ShadowRow(row) * (size_t)zv_con.w + (size_t)(col - 1);
}

static void zv_ShadowClearRow(int32_t row)
{
    if (!zv_con.chars) return;
    int32_t r = zv_ShadowRow(row);
    zv_con.rowlen[r] = 0;
    zv_con.rowattr[r] = zv_ConAttr();
}

/* Makes the first n cells of buffer row r real cells. */
static void zv_ShadowFill(int32_t r, int32_t n)
{
    int32_t have = zv_con.rowlen[r];
    if (have >= n) return;
    size_t i = (size_t)r * (size_t)zv_con.w + (size_t)have;
    memset(zv_con.chars + i, ' ', (size_t)(n - have));
    memset(zv_con.attrs + i, zv_con.rowattr[r], (size_t)(n - have));
    zv_con.rowlen[r] = n;
}

static void zv_ShadowFree(void)
{
    free(zv_con.chars);
    free(zv_con.attrs);
    free(zv_con.rowlen);
    free(zv_con.rowattr);
    zv_con.chars = zv_con.attrs = zv_con.rowattr = NULL;
    zv_con.rowlen = NULL;
}

static void zv_ShadowAlloc(void)
{
    zv_ShadowFree();
    size_t n = (size_t)zv_con.w * (size_t)zv_con.h;
    zv_con.chars = (uint8_t *)malloc(n);
    zv_con.attrs = (uint8_t *)malloc(n);
    zv_con.rowlen = (int32_t *)malloc((size_t)zv_con.h * sizeof *zv_con.rowlen);
    zv_con.rowattr = (uint8_t *)malloc((size_t)zv_con.h);
    if (!zv_con.chars || !zv_con.attrs || !zv_con.rowlen || !zv_con.rowattr) zv_ShadowFree();
    zv_con.ring = 0;
    for (int32_t r = 1; r <= zv_con.h; r++) zv_ShadowClearRow(r);
}

/* Scrolls the viewport up by one line. */
static void zv_ShadowScroll(void)
{
    if (!zv_con.chars) return;
    if (zv_con.top == 1 && zv_con.bot == zv_con.h) {
        zv_con.ring = (zv_con.ring + 1) % zv_con.h;
    } else {
        for (int32_t r = zv_con.top; r < zv_con.bot; r++) {
            int32_t d = zv_ShadowRow(r), s = zv_ShadowRow(r + 1);
            size_t n = (size_t)zv_con.rowlen[s];
            memcpy(zv_con.chars + (size_t)d * (size_t)zv_con.w, zv_con.chars + (size_t)s * (size_t)zv_con.w, n);
            memcpy(zv_con.attrs + (size_t)d * (size_t)zv_con.w, zv_con.attrs + (size_t)s * (size_t)zv_con.w, n);
            zv_con.rowlen[d] = zv_con.rowlen[s];
            zv_con.rowattr[d] = zv_con.rowattr[s];
        }
    }
    zv_ShadowClearRow(zv_con.bot);
}

/* ---- terminal output ---- */

static void zv_Emit(const char *s)
{
    if (s) fputs(s, stdout);
}

static void zv_EmitCup(int32_t row, int32_t col)
{
    zv_Emit(zv__TermParm(zv_con.cap_cup, row - 1, col - 1));
}

/* ANSI colour of a CGA colour number. */
static int zv_AnsiColor(int32_t c)
{
    static const int map[8] = {0, 4, 2, 6, 1, 5, 3, 7};
    return map[c & 7] + ((c & 8) ? 8 : 0);
}

static void zv_EmitColors(void)
{
    if (!zv_con.term || !zv_con.cap_setaf) return;
    int fg = zv_AnsiColor(zv_con.fg), bg = zv_AnsiColor(zv_con.bg);
    zv_Emit(zv_con.cap_sgr0);
    if (zv_con.ncolors < 16) {
        if (fg >= 8 && zv_con.cap_bold) zv_Emit(zv_con.cap_bold);
        fg &= 7;
        bg &= 7;
    }
    zv_Emit(zv__TermParm(zv_con.cap_setaf, fg, 0));
    zv_Emit(zv__TermParm(zv_con.cap_setab ? zv_con.cap_setab : NULL, bg, 0));
    zv_con.colored = 1;
}

static void zv_ConSize(void)
{
    int32_t w = 0, h = 0;
    if (zv_con.term) {
        struct winsize ws;
        if (ioctl(1, TIOCGWINSZ, &ws) == 0 && ws.ws_col > 0 && ws.ws_row > 0) {
            w = ws.ws_col;
            h = ws.ws_row;
        } else {
            w = zv__TermNum("cols");
            h = zv__TermNum("lines");
        }
    }
    if (w <= 0) w = zv_con.logw > 0 ? zv_con.logw : ZV_CON_DEFW;
    if (h <= 0) h = ZV_CON_DEFH;
    if (w > ZV_CON_MAXW) w = ZV_CON_MAXW;
    if (h > ZV_CON_MAXH) h = ZV_CON_MAXH;
    if (w != zv_con.w || h != zv_con.h || !zv_con.chars) {
        zv_con.w = w;
        zv_con.h = h;
        zv_con.top = 1;
        zv_con.bot = h;
        if (zv_con.row > h) zv_con.row = h;
        zv_ShadowAlloc();
    }
}

void zv__ConInit(void) ZV_HIDDEN;
void zv__ConInit(void)
{
    pthread_mutex_lock(&zv_con_lock);
    if (!zv_con.ready) {
        const char *t = getenv("TERM");
        zv_con.term = isatty(1) && t && *t && strcmp(t, "dumb") != 0 && zv__TermSetup();
        if (zv_con.term) {
            zv_con.cap_cup = zv__TermCap("cup");
            zv_con.cap_clear = zv__TermCap("clear");
            if (!zv_con.cap_cup || !zv_con.cap_clear) zv_con.term = 0;
        }
        if (zv_con.term) {
            zv_con.cap_el = zv__TermCap("el");
            zv_con.cap_csr = zv__TermCap("csr");
            zv_con.cap_setaf = zv__TermCap("setaf");
            zv_con.cap_setab = zv__TermCap("setab");
            zv_con.cap_sgr0 = zv__TermCap("sgr0");
            zv_con.cap_civis = zv__TermCap("civis");
            zv_con.cap_cnorm = zv__TermCap("cnorm");
            zv_con.cap_bold = zv__TermCap("bold");
            zv_con.cap_hpa = zv__TermCap("hpa");
            zv_con.cap_cuf = zv__TermCap("cuf");
            zv_con.cap_cuu1 = zv__TermCap("cuu1");
            zv_con.ncolors = zv__TermNum("colors");
        }
        zv_con.fg = 7;
        zv_con.bg = 0;
        zv_con.row = 1;
        zv_con.col = 1;
        zv_con.rowknown = !zv_con.term;
        zv_ConSize();
        if (zv_con.term) {
            const char *parts[3] = {zv_con.cap_sgr0, zv_con.cap_cnorm,
                                    zv__TermParm(zv_con.cap_csr, 0, zv_con.h - 1)};
            for (int i = 0; i < 3; i++) {
                size_t n = parts[i] ? strlen(parts[i]) : 0;
                if (n && zv_con_resetlen + n < sizeof zv_con_reset) {
                    memcpy(zv_con_reset + zv_con_resetlen, parts[i], n);
                    zv_con_resetlen += n;
                }
            }
        }
        zv_con.ready = 1;
    }
    pthread_mutex_unlock(&zv_con_lock);
}

static void zv_ConEnsure(void)
{
    if (!zv_con.ready) zv__EnsureInit();
    if (!zv_con.ready) zv__ConInit();
}

/* Moves the cursor to the next line, scrolling the viewport at its end. */
static void zv_ConNewLine(void)
{
    zv_con.col = 1;
    if (zv_con.row == zv_con.bot || zv_con.row >= zv_con.h) zv_ShadowScroll();
    else zv_con.row++;
}

/* Whether a byte takes no column: one that continues a UTF-8 character,
   except in the qb dialect, whose text has one character per byte. */
static int zv_ConNoColumn(unsigned char c, int utf8)
{
    return utf8 && c >= 0x80 && c < 0xC0;
}

/* Puts a run of printable bytes at the cursor: into the shadow, wrapping at
   the last column on a terminal (plain text does not wrap). Bytes that
   continue a UTF-8 character take no column; a run without any (ascii set,
   or any run in the qb dialect) is copied as it stands. */
static void zv_ConPut(const unsigned char *p, int64_t n, int ascii)
{
    const int utf8 = zv__Lang() != ZV_LANG_QB;
    int32_t w = zv_con.w;
    uint8_t attr = zv_ConAttr();
    int64_t i = 0;
    while (i < n) {
        if (zv_con.col > w) {
            if (!zv_con.term) {
                /* beyond the shadow: only count the columns */
                for (; i < n; i++)
                    if (!zv_ConNoColumn(p[i], utf8)) zv_con.col++;
                return;
            }
            if (zv_ConNoColumn(p[i], utf8)) {
                i++;
                continue;
            }
            zv_ConNewLine();
        }
        uint8_t *chars = NULL, *attrs = NULL;
        int32_t r = 0;
        if (zv_con.chars) {
            r = zv_ShadowRow(zv_con.row);
            zv_ShadowFill(r, zv_con.col - 1);
            size_t row = (size_t)r * (size_t)w;
            chars = zv_con.chars + row - 1;
            attrs = zv_con.attrs + row - 1;
        }
        int32_t col = zv_con.col;
        if (ascii || !utf8) {
            int64_t k = n - i < w - col + 1 ? n - i : w - col + 1;
            if (chars) {
                memcpy(chars + col, p + i, (size_t)k);
                memset(attrs + col, attr, (size_t)k);
            }
            col += (int32_t)k;
            i += k;
        }
        for (; i < n && col <= w; i++) {
            unsigned char c = p[i];
            if (zv_ConNoColumn(c, utf8)) continue;
            if (chars) {
                chars[col] = c;
                attrs[col] = attr;
            }
            col++;
        }
        if (chars && col - 1 > zv_con.rowlen[r]) zv_con.rowlen[r] = col - 1;
        zv_con.col = col;
    }
}

/* Cursor keeping and shadow for bytes written at the cursor. */
static void zv_ConTrack(const char *text, int64_t n)
{
    const unsigned char *p = (const unsigned char *)text;
    int64_t i = 0;
    while (i < n) {
        if (p[i] >= 0x20 && p[i] != 0x7F) {
            int64_t j = i;
            unsigned char high = 0;
            while (j < n && p[j] >= 0x20 && p[j] != 0x7F) high |= p[j++];
            zv_ConPut(p + i, j - i, high < 0x80);
            i = j;
            continue;
        }
        switch (p[i++]) {
        case '\n': zv_ConNewLine(); break;
        case '\r': zv_con.col = 1; break;
        case '\b':
            if (zv_con.col > 1) zv_con.col--;
            break;
        case '\t': {
            int32_t next = ((zv_con.col - 1) / 8 + 1) * 8 + 1;
            zv_con.col = zv_con.term && next > zv_con.w ? zv_con.w : next;
            break;
        }
        default: break; /* BEL and other control bytes take no column */
        }
    }
}

void zv__ConWrite(const char *p, int64_t n)
{
    if (n <= 0) return;
    const ZV_CONSOLE_HOOKS *h = zv_GetConsoleHooks();
    if (h && h->PrintText) {
        h->PrintText(p, (size_t)n);
        return;
    }
    zv_ConEnsure();
    pthread_mutex_lock(&zv_con_lock);
    fwrite(p, 1, (size_t)n, stdout);
    zv_ConTrack(p, n);
    pthread_mutex_unlock(&zv_con_lock);
}

void zv__ConFlush(void)
{
    fflush(stdout);
}

int32_t zv__ConColumn(void)
{
    const ZV_CONSOLE_HOOKS *h = zv_GetConsoleHooks();
    if (h && h->GetXY) {
        int32_t col = 1, row = 1;
        h->GetXY(&col, &row);
        return col;
    }
    zv_ConEnsure();
    pthread_mutex_lock(&zv_con_lock);
    int32_t c = zv_con.col;
    if (zv_con.term && c > zv_con.w) c = zv_con.w;
    pthread_mutex_unlock(&zv_con_lock);
    return c;
}

int32_t zv__ConLineWidth(void)
{
    const ZV_CONSOLE_HOOKS *h = zv_GetConsoleHooks();
    if (h && h->Width) return h->Width(-1, -1) & 0xFFFF;
    zv_ConEnsure();
    return zv_con.term ? zv_con.w : 0;
}

int zv__ConIsTerm(void)
{
    zv_ConEnsure();
    return zv_con.term;
}

/* Asks the terminal where its cursor is, once it is needed and not known. */
int zv__KbdCursorReport(int32_t *row, int32_t *col) ZV_HIDDEN;
static void zv_ConKnowRow(void)
{
    if (zv_con.rowknown) return;
    int32_t r = 0, c = 0;
    fflush(stdout);
    if (zv__KbdCursorReport(&r, &c) && r >= 1 && r <= zv_con.h) {
        zv_con.row = r;
        zv_con.col = c >= 1 ? c : zv_con.col;
    } else {
        zv_con.row = zv_con.h;
    }
    zv_con.rowknown = 1;
}

void zv__ConLineTyped(int64_t typed, int stay)
{
    zv_ConEnsure();
    pthread_mutex_lock(&zv_con_lock);
    if (zv_con.term) {
        /* the terminal echoed the text and the line end */
        int64_t endcol = zv_con.col + typed;
        int32_t rows = zv_con.w > 0 ? (int32_t)((endcol - 1) / zv_con.w) : 0;
        for (int32_t i = 0; i < rows; i++) zv_ConNewLine();
        int32_t col = zv_con.w > 0 ? (int32_t)((endcol - 1) % zv_con.w) + 1 : 1;
        if (stay && zv_con.cap_cuu1) {
            zv_Emit(zv_con.cap_cuu1);
            if (zv_con.cap_hpa) zv_Emit(zv__TermParm(zv_con.cap_hpa, col - 1, 0));
            else if (zv_con.rowknown) zv_EmitCup(zv_con.row, col);
            zv_con.col = col;
        } else {
            zv_ConNewLine();
        }
    }
    pthread_mutex_unlock(&zv_con_lock);
}

void zv__ConSignalReset(void)
{
    if (zv_con.ready && zv_con.term && zv_con_resetlen &&
        (zv_con.colored || zv_con.cursorhidden || zv_con.top != 1 || zv_con.bot != zv_con.h)) {
        ssize_t w = write(1, zv_con_reset, zv_con_resetlen);
        ZV_UNUSED(w);
    }
}

void zv__ConShutdown(void) ZV_HIDDEN;
void zv__ConShutdown(void)
{
    if (zv_con.ready && zv_con.term) {
        if (zv_con.colored) zv_Emit(zv_con.cap_sgr0);
        if (zv_con.cursorhidden) zv_Emit(zv_con.cap_cnorm);
        if (zv_con.cap_csr && (zv_con.top != 1 || zv_con.bot != zv_con.h)) {
            zv_Emit(zv__TermParm(zv_con.cap_csr, 0, zv_con.h - 1));
            if (zv_con.rowknown) zv_EmitCup(zv_con.row, zv_con.col > zv_con.w ? zv_con.w : zv_con.col);
        }
    }
    /* output the console could not take (a full disk, a closed stream) is
       lost: reported, and the exit status says so; a reader that went away
       is no fault of the program */
    if ((fflush(stdout) != 0 || ferror(stdout)) && errno != EPIPE) {
        char msg[160];
        snprintf(msg, sizeof msg, "Aborting due to runtime error %d (%s) while writing to the console\n",
                 (int)ZV_ERR_FILEIO, zv__ErrorText(ZV_ERR_FILEIO));
        zv__ErrorWrite(msg);
        zv_rtctx.lostdata = 1;
    }
    zv__KbdRestore();
    pthread_mutex_lock(&zv_con_lock);
    zv_ShadowFree();
    pthread_mutex_unlock(&zv_con_lock);
}

/* ---- statements ---- */

void zv_Cls(int32_t mode)
{
    const ZV_CONSOLE_HOOKS *h = zv_GetConsoleHooks();
    if (h && h->Cls) {
        h->Cls(mode);
        return;
    }
    zv_ConEnsure();
    pthread_mutex_lock(&zv_con_lock);
    /* no argument arrives as the bit pattern 0xFFFF0000 */
    int whole = (uint32_t)mode == 0xFFFF0000u || mode == 0 || mode == 2;
    if (zv_con.term) {
        if (whole && zv_con.top == 1 && zv_con.bot == zv_con.h) {
            zv_Emit(zv_con.cap_clear);
        } else {
            for (int32_t r = zv_con.top; r <= zv_con.bot; r++) {
                zv_EmitCup(r, 1);
                zv_Emit(zv_con.cap_el);
            }
            zv_EmitCup(zv_con.top, 1);
        }
        zv_con.rowknown = 1;
    } else if (zv_con.col > 1) {
        fputc('\n', stdout);
    }
    for (int32_t r = zv_con.top; r <= zv_con.bot; r++) zv_ShadowClearRow(r);
    zv_con.row = zv_con.top;
    zv_con.col = 1;
    pthread_mutex_unlock(&zv_con_lock);
}

int32_t zv_Locate(int32_t row, int32_t col, int32_t cursor, int32_t start, int32_t stop)
{
    ZV_UNUSED(start);
    ZV_UNUSED(stop);
    const ZV_CONSOLE_HOOKS *h = zv_GetConsoleHooks();
    if (h && h->Locate) return h->Locate(row, col, cursor);
    zv_ConEnsure();
    pthread_mutex_lock(&zv_con_lock);
    if (zv_con.term && !zv_con.rowknown && row <= 0 && col <= 0) zv_ConKnowRow();
    int32_t oldcol = zv_con.col > zv_con.w ? zv_con.w : zv_con.col;
    int32_t old = (zv_con.row & 0xFF) << 8 | (oldcol & 0xFF) | (zv_con.cursorhidden ? 0 : 0x10000);
    int32_t r = row > 0 ? row : zv_con.row, c = col > 0 ? col : oldcol;
    int32_t err = 0;
    if (r > zv_con.h || c > zv_con.w) err = ZV_ERR_ILLEGALCALL;
    if (r < zv_con.top) r = zv_con.top;
    if (r > zv_con.bot) r = zv_con.bot;
    if (c > zv_con.w) c = zv_con.w;
    if (row > 0 || col > 0) {
        if (zv_con.term) {
            if (row <= 0 && !zv_con.rowknown) {
                if (zv_con.cap_hpa) zv_Emit(zv__TermParm(zv_con.cap_hpa, c - 1, 0));
                else {
                    fputc('\r', stdout);
                    if (c > 1) zv_Emit(zv__TermParm(zv_con.cap_cuf, c - 1, 0));
                }
            } else {
                zv_EmitCup(r, c);
                zv_con.rowknown = 1;
            }
            zv_con.row = r;
            zv_con.col = c;
        } else {
            /* plain text can only move on */
            while (zv_con.row < r) {
                fputc('\n', stdout);
                zv_ConNewLine();
            }
            if (zv_con.row == r && zv_con.col < c) {
                int32_t pad = c - zv_con.col;
                for (int32_t i = 0; i < pad; i++) fputc(' ', stdout);
                zv_con.col = c;
            }
        }
    }
    if (cursor == 0 || cursor == 1) {
        zv_con.cursorhidden = cursor == 0;
        if (zv_con.term) zv_Emit(cursor ? zv_con.cap_cnorm : zv_con.cap_civis);
    }
    pthread_mutex_unlock(&zv_con_lock);
    if (err) zv__ErrorSet(err);
    return old;
}

int32_t zv_GetX(void)
{
    return zv__ConColumn();
}

int32_t zv_Pos(int32_t dummy)
{
    ZV_UNUSED(dummy);
    return zv__ConColumn();
}

int32_t zv_GetY(void)
{
    const ZV_CONSOLE_HOOKS *h = zv_GetConsoleHooks();
    if (h && h->GetXY) {
        int32_t col = 1, row = 1;
        h->GetXY(&col, &row);
        return row;
    }
    zv_ConEnsure();
    pthread_mutex_lock(&zv_con_lock);
    if (zv_con.term) zv_ConKnowRow();
    int32_t r = zv_con.row;
    pthread_mutex_unlock(&zv_con_lock);
    return r;
}

uint32_t zv_Color(int32_t fc, int32_t bc, uint32_t flags)
{
    const ZV_CONSOLE_HOOKS *h = zv_GetConsoleHooks();
    if (h && h->Color) return h->Color(fc, bc, flags);
    zv_ConEnsure();
    pthread_mutex_lock(&zv_con_lock);
    uint32_t old = ((uint32_t)zv_con.bg << 16) | (uint32_t)zv_con.fg;
    int changed = 0;
    if (!(flags & 1) && fc >= 0) {
        zv_con.fg = fc & 0x0F;
        changed = 1;
    }
    if (!(flags & 2) && bc >= 0) {
        zv_con.bg = bc & 0x0F;
        changed = 1;
    }
    if (changed) zv_EmitColors();
    pthread_mutex_unlock(&zv_con_lock);
    return old;
}

/* WIDTH as a statement returns 0 (it is error-checked); the function form
   (both -1) returns (rows << 16) | columns. */
int32_t zv_Width(int32_t cols, int32_t rows)
{
    int query = cols == -1 && rows == -1;
    const ZV_CONSOLE_HOOKS *h = zv_GetConsoleHooks();
    if (h && h->Width) {
        int32_t r = h->Width(cols, rows);
        return query ? r : zv__ErrorSet(0);
    }
    zv_ConEnsure();
    pthread_mutex_lock(&zv_con_lock);
    if (cols > 0 && !zv_con.term) {
        /* a terminal keeps its own size; the plain console takes the width */
        zv_con.logw = cols > ZV_CON_MAXW ? ZV_CON_MAXW : cols;
    }
    if (zv_con.term || cols > 0) zv_ConSize();
    int32_t r = (zv_con.h << 16) | zv_con.w;
    pthread_mutex_unlock(&zv_con_lock);
    return query ? r : zv__ErrorSet(0);
}

/* VIEW PRINT returns 0 or an error number; the function form (both -1)
   returns (bottom << 16) | top. */
int32_t zv_ConsoleView(int32_t top, int32_t bottom)
{
    int query = top == -1 && bottom == -1;
    const ZV_CONSOLE_HOOKS *h = zv_GetConsoleHooks();
    if (h && h->ConsoleView) {
        int32_t r = h->ConsoleView(top, bottom);
        return query ? r : 0;
    }
    zv_ConEnsure();
    pthread_mutex_lock(&zv_con_lock);
    int32_t err = 0;
    if (top == -1 && bottom == -1) {
        /* the function form only reports */
    } else if (top == 0 && bottom == 0) {
        zv_con.top = 1;
        zv_con.bot = zv_con.h;
        if (zv_con.term && zv_con.cap_csr) zv_Emit(zv__TermParm(zv_con.cap_csr, 0, zv_con.h - 1));
    } else if (top < 1 || bottom > zv_con.h || top > bottom) {
        err = ZV_ERR_ILLEGALCALL;
    } else {
        zv_con.top = top;
        zv_con.bot = bottom;
        if (zv_con.term && zv_con.cap_csr) zv_Emit(zv__TermParm(zv_con.cap_csr, top - 1, bottom - 1));
        if (zv_con.term) zv_EmitCup(top, 1);
        zv_con.row = top;
        zv_con.col = 1;
        zv_con.rowknown = 1;
    }
    int32_t r = (zv_con.bot << 16) | zv_con.top;
    pthread_mutex_unlock(&zv_con_lock);
    if (err) return zv__ErrorSet(err);
    return query ? r : 0;
}

uint32_t zv_ReadXY(int32_t col, int32_t row, int32_t colorflag)
{
    const ZV_CONSOLE_HOOKS *h = zv_GetConsoleHooks();
    if (h && h->ReadXY) return h->ReadXY(col, row, colorflag);
    zv_ConEnsure();
    pthread_mutex_lock(&zv_con_lock);
    uint32_t r = 0;
    if (row >= 1 && row <= zv_con.h && col >= 1 && col <= zv_con.w && zv_con.chars) {
        int32_t b = zv_ShadowRow(row);
        if (col > zv_con.rowlen[b]) {
            r = colorflag ? zv_con.rowattr[b] : ' ';
        } else {
            size_t k = zv_ShadowIndex(row, col);
            r = colorflag ? zv_con.attrs[k] : zv_con.chars[k];
        }
    }
    pthread_mutex_unlock(&zv_con_lock);
    return r;
}

int32_t zv_PageCopy(int32_t src, int32_t dst)
{
    const ZV_CONSOLE_HOOKS *h = zv_GetConsoleHooks();
    if (h && h->PageCopy) return h->PageCopy(src, dst);
    /* a terminal has one text page */
    if ((src == -1 || src == 0) && (dst == -1 || dst == 0)) return 0;
    return zv__ErrorSet(ZV_ERR_ILLEGALCALL);
}

int32_t zv_PageSet(int32_t active, int32_t visible)
{
    const ZV_CONSOLE_HOOKS *h = zv_GetConsoleHooks();
    if (h && h->PageSet) return h->PageSet(active, visible);
    if ((active == -1 || active == 0) && (visible == -1 || visible == 0)) return 0;
    zv__ErrorSet(ZV_ERR_ILLEGALCALL);
    return -1;
}

int32_t zv_WidthDev(ZVSTRING *dev, int32_t width)
{
    ZV_STRARG a = zv__StrArgDesc(dev);
    int32_t r = 0;
    char name[8];
    int64_t n = a.n < 7 ? a.n : 7;
    for (int64_t i = 0; i < n; i++) name[i] = (char)(a.p[i] >= 'a' && a.p[i] <= 'z' ? a.p[i] - 32 : a.p[i]);
    name[n] = '\0';
    zv__StrArgDone(&a);
    if (strncmp(name, "SCRN:", 5) == 0 || strncmp(name, "CONS:", 5) == 0) {
        r = width > 0 ? zv_Width(width, -1) : zv_Width(-1, -1) & 0xFFFF;
    } else if (strncmp(name, "LPT", 3) == 0) {
        ZV_FILE *f = zv__PrinterForSetting();
        if (!f) return zv__ErrorSet(ZV_ERR_FILEIO);
        if (width > 0) f->width = width;
        r = width > 0 ? 0 : f->width;
    } else {
        return zv__ErrorSet(ZV_ERR_ILLEGALCALL);
    }
    return width > 0 ? zv__ErrorSet(0) : r;
}
