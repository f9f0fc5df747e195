/* The text console on a graphics screen: PRINT, CLS, LOCATE, COLOR, WIDTH,
   VIEW PRINT, SCREEN(), pages and PCOPY while a screen is open. Text is
   drawn on the work page in cells of 8 x font height pixels; a shadow of
   the characters and colours answers SCREEN(row, col). */
#include <stdlib.h>
#include <string.h>

#include "gfx.h"

/* Printed text passes character by character through gfx_PutCell and gfx_NewLine, which scrolls
   the text view when its last row is full. Drawing, clearing and scrolling change the page's
   pixels and the shadow arrays together, and the two must stay in step. Rows and columns count
   from 1, while pixels and array indices count from 0. gfx_TextReset sizes the grid and the
   shadow, so it has to run after the screen size or font height changes and before text is
   printed. */
#define GFX_CLS_DEFAULT ((int32_t)0xFFFF0000)

/* Needs w, h and a nonzero font_h: 640 x 480 with height 16 gives 80 columns and 30 rows. It
   touches no pixels. */
void gfx_TextReset(void)
{
    GFX_CONTEXT *c = &gfx_ctx;
    c->text_cols = c->w / 8;
    c->text_rows = c->h / c->font_h;
    if (c->text_cols < 1) c->text_cols = 1;
    if (c->text_rows < 1) c->text_rows = 1;
    c->cur_col = 1;
    c->cur_row = 1;
    c->view_top = 1;
    c->view_bot = c->text_rows;
    c->cursor_on = 0;
    free(c->text_chars);
    free(c->text_attr);
    size_t cells = (size_t)c->text_cols * (size_t)c->text_rows;
    /* If memory runs out the pointers stay NULL, and printing, clearing and scrolling go on
       without a shadow. */
    c->text_chars = calloc(cells, 1);
    c->text_attr = calloc(cells, sizeof(uint32_t));
    if (c->text_chars) memset(c->text_chars, ' ', cells);
}

/* Packs the colours for the shadow. Palette screens hold both, so fg 7 on bg 1 is 0x10007; on
   other screens the foreground fills the whole value. */
static uint32_t gfx_Attr(void)
{
    GFX_CONTEXT *c = &gfx_ctx;
    return c->colors ? ((c->bg & 0xFF) << 16) | (c->fg & 0xFF) : c->fg;
}

static void gfx_ClearRows(int32_t top, int32_t bot)
{
    GFX_CONTEXT *c = &gfx_ctx;
    GFX_SURFACE s;
    gfx_ScreenSurface(c->work, &s);
    /* The clip is widened to the page so that a VIEW cannot cut text off. */
    s.cx1 = 0; s.cy1 = 0; s.cx2 = c->w - 1; s.cy2 = c->h - 1;
    gfx_FillRect(&s, 0, (top - 1) * c->font_h, c->w - 1, bot * c->font_h - 1,
                 gfx_ColorToNative(c->bg, c->depth));
    for (int32_t r = top; r <= bot; r++) {
        size_t i = (size_t)(r - 1) * (size_t)c->text_cols;
        if (c->text_chars) memset(c->text_chars + i, ' ', (size_t)c->text_cols);
        if (c->text_attr)
            for (int32_t k = 0; k < c->text_cols; k++) c->text_attr[i + (size_t)k] = gfx_Attr();
    }
}

static void gfx_ScrollUp(void)
{
    GFX_CONTEXT *c = &gfx_ctx;
    int32_t top = c->view_top, bot = c->view_bot;
    /* A view of a single row has nothing to move and is only cleared. */
    if (bot > top) {
        uint8_t *p = c->page[c->work];
        size_t line = (size_t)c->pitch * (size_t)c->font_h;
        /* Source and target overlap, hence memmove. For a view of rows 1 to 25, 24 text rows move
           up and row 25 is cleared below. */
        memmove(p + line * (size_t)(top - 1), p + line * (size_t)top, line * (size_t)(bot - top));
        size_t n = (size_t)c->text_cols;
        if (c->text_chars)
            memmove(c->text_chars + n * (size_t)(top - 1), c->text_chars + n * (size_t)top,
                    n * (size_t)(bot - top));
        if (c->text_attr)
            memmove(c->text_attr + n * (size_t)(top - 1), c->text_attr + n * (size_t)top,
                    n * sizeof(uint32_t) * (size_t)(bot - top));
    }
    gfx_ClearRows(bot, bot);
}

static void gfx_NewLine(void)
{
    GFX_CONTEXT *c = &gfx_ctx;
    c->cur_col = 1;
    /* The row stays put when the view scrolls. This also holds for a cursor placed below the view:
       with a view of 1 to 24 and the cursor on 25, rows 1 to 24 scroll. */
    if (c->cur_row >= c->view_bot) gfx_ScrollUp();
    else c->cur_row++;
}

static void gfx_PutCell(uint8_t ch)
{
    GFX_CONTEXT *c = &gfx_ctx;
    if (c->cur_col > c->text_cols) gfx_NewLine();   /* the wrap waits for the next character */
    GFX_SURFACE s;
    gfx_ScreenSurface(c->work, &s);
    s.cx1 = 0; s.cy1 = 0; s.cx2 = c->w - 1; s.cy2 = c->h - 1;
    gfx_DrawChar(&s, (c->cur_col - 1) * 8, (c->cur_row - 1) * c->font_h, ch, c->font_h,
                 gfx_ColorToNative(c->fg, c->depth), gfx_ColorToNative(c->bg, c->depth), 1);
    size_t i = (size_t)(c->cur_row - 1) * (size_t)c->text_cols + (size_t)(c->cur_col - 1);
    if (c->text_chars) c->text_chars[i] = ch;
    if (c->text_attr) c->text_attr[i] = gfx_Attr();
    /* May leave the column one past the last: after the 80th of 80 characters it is 81, so filling
       the bottom row does not scroll yet. Code that reports the column must clamp it. */
    c->cur_col++;
}

void gfx_HookPrintText(const char *text, size_t len)
{
    gfx_Lock();
    GFX_CONTEXT *c = &gfx_ctx;
    if (c->active) {
        for (size_t i = 0; i < len; i++) {
            uint8_t ch = (uint8_t)text[i];
            switch (ch) {
                case '\n': gfx_NewLine(); break;
                case '\r': c->cur_col = 1; break;
                /* Only moves the cursor; the character there stays. */
                case '\b': if (c->cur_col > 1) c->cur_col--; break;
                case '\a': break;
                case '\t': {
                    /* Tab stops are 8 columns apart: from column 3 the next is 9, so spaces fill 3
                       to 8. The second loop condition stops at the right edge, so a tab never
                       wraps. */
                    int32_t next = ((c->cur_col - 1) / 8 + 1) * 8 + 1;
                    while (c->cur_col < next && c->cur_col <= c->text_cols) gfx_PutCell(' ');
                    break;
                }
                default: gfx_PutCell(ch); break;
            }
        }
        gfx_MarkDirty();
    }
    gfx_Unlock();
}

void gfx_HookCls(int32_t mode)
{
    gfx_Lock();
    GFX_CONTEXT *c = &gfx_ctx;
    if (c->active) {
        GFX_SURFACE s;
        gfx_ScreenSurface(c->work, &s);
        uint32_t bg = gfx_ColorToNative(c->bg, c->depth);
        /* Without an argument, CLS clears the graphics view if one is set and everything
           otherwise. */
        if (mode == GFX_CLS_DEFAULT) mode = c->view_set ? 1 : 0;
        if (mode == 1) {
            /* Only pixels inside the view are cleared; the shadow and the text cursor keep their
               state. */
            gfx_FillRect(&s, c->vx1, c->vy1, c->vx2, c->vy2, bg);
        } else if (mode == 2) {
            gfx_ClearRows(c->view_top, c->view_bot);
            c->cur_row = c->view_top;
            c->cur_col = 1;
        } else {
            s.cx1 = 0; s.cy1 = 0; s.cx2 = c->w - 1; s.cy2 = c->h - 1;
            /* Text rows may not reach the bottom: 350 lines with height 16 make 21 rows, or 336
               lines, so the whole page is filled before the shadow is reset. */
            gfx_FillRect(&s, 0, 0, c->w - 1, c->h - 1, bg);
            gfx_ClearRows(1, c->text_rows);
            c->cur_row = c->view_top;
            c->cur_col = 1;
        }
        /* The graphics cursor goes to the middle of the view, counted from the view's corner: 0 to
           639 gives 319. */
        c->last_x = (float)((c->vx2 - c->vx1) / 2);
        c->last_y = (float)((c->vy2 - c->vy1) / 2);
        gfx_MarkDirty();
    }
    gfx_Unlock();
}

int32_t gfx_HookLocate(int32_t row, int32_t col, int32_t cursor)
{
    gfx_Lock();
    GFX_CONTEXT *c = &gfx_ctx;
    /* The result describes the state before the change, with a waiting wrap shown as the last
       column. Row 5, column 10 with the cursor on is 0x1050A. */
    int32_t cc = c->cur_col > c->text_cols ? c->text_cols : c->cur_col;
    int32_t prev = (c->cur_row << 8) | cc | (c->cursor_on ? 0x10000 : 0);
    /* Values out of range leave the row or column as it was, and a negative cursor argument keeps
       its visibility. */
    if (row > 0 && row <= c->text_rows) c->cur_row = row;
    if (col > 0 && col <= c->text_cols) c->cur_col = col;
    if (cursor >= 0) c->cursor_on = cursor != 0;
    gfx_Unlock();
    return prev;
}

void gfx_HookGetXY(int32_t *col, int32_t *row)
{
    gfx_Lock();
    GFX_CONTEXT *c = &gfx_ctx;
    if (col) *col = c->cur_col > c->text_cols ? c->text_cols : c->cur_col;
    if (row) *row = c->cur_row;
    gfx_Unlock();
}

uint32_t gfx_HookColor(int32_t fore, int32_t back, uint32_t flags)
{
    gfx_Lock();
    GFX_CONTEXT *c = &gfx_ctx;
    uint32_t prev = c->colors ? ((c->bg & 0xFFFF) << 16) | (c->fg & 0xFFFF) : c->fg;
    /* Bit 0 of flags keeps the foreground and bit 1 the background. The colours are stored as
       given and converted when text is drawn, so existing text does not change. */
    if (!(flags & 1)) c->fg = (uint32_t)fore;
    if (!(flags & 2)) c->bg = (uint32_t)back;
    gfx_Unlock();
    return prev;
}

int32_t gfx_HookWidth(int32_t cols, int32_t rows)
{
    gfx_Lock();
    GFX_CONTEXT *c = &gfx_ctx;
    (void)cols;   /* the cell is always 8 pixels wide */
    if (rows > 0 && c->active) {
        int32_t fh = c->h / rows;
        /* The height snaps to one of three fonts, so the row count may differ from the request:
           480 lines for 43 rows give 11, hence font 8 and 60 rows. */
        fh = fh >= 16 ? 16 : fh >= 14 ? 14 : 8;
        /* An unchanged font skips the reset, which would move the cursor home and blank the
           shadow. */
        if (fh != c->font_h) {
            c->font_h = fh;
            gfx_TextReset();
        }
    }
    int32_t r = (c->text_rows << 16) | c->text_cols;
    gfx_Unlock();
    return r;
}

int32_t gfx_HookConsoleView(int32_t top, int32_t bottom)
{
    gfx_Lock();
    GFX_CONTEXT *c = &gfx_ctx;
    /* Two zeros restore the full screen. A pair of -1 or an invalid range changes nothing and only
       returns the current view, bottom row in the upper half: rows 2 to 24 give 0x180002. */
    if (top == 0 && bottom == 0) {
        c->view_top = 1;
        c->view_bot = c->text_rows;
        c->cur_row = 1;
        c->cur_col = 1;
    } else if (!(top == -1 && bottom == -1) && top >= 1 && top <= bottom && bottom <= c->text_rows) {
        c->view_top = top;
        c->view_bot = bottom;
        c->cur_row = top;
        c->cur_col = 1;
    }
    int32_t r = (c->view_bot << 16) | c->view_top;
    gfx_Unlock();
    return r;
}

uint32_t gfx_HookReadXY(int32_t col, int32_t row, int32_t colorflag)
{
    gfx_Lock();
    GFX_CONTEXT *c = &gfx_ctx;
    uint32_t r = 0;
    /* Positions off the grid give 0. The answer comes from the shadow, so shapes drawn with
       graphics statements are not seen. */
    if (col >= 1 && col <= c->text_cols && row >= 1 && row <= c->text_rows && c->text_chars) {
        size_t i = (size_t)(row - 1) * (size_t)c->text_cols + (size_t)(col - 1);
        r = colorflag ? c->text_attr[i] : c->text_chars[i];
    }
    gfx_Unlock();
    return r;
}

int32_t gfx_HookPageSet(int32_t active, int32_t visible)
{
    gfx_Lock();
    /* Taken before the switch and under the same lock, so it is the pair being replaced: work page
       1 and visible page 2 give 0x201. */
    int32_t prev = gfx_ctx.work | (gfx_ctx.visible << 8);
    int32_t r = zv_GfxPageSet(active, visible) == GFX_OK ? prev : -1;
    gfx_Unlock();
    return r;
}

int32_t gfx_HookPageCopy(int32_t src, int32_t dst)
{
    /* Whatever error zv_GfxFlip returns is reported as an illegal call. */
    return zv_GfxFlip(src, dst) == GFX_OK ? 0 : GFX_ERR_ILLEGAL_CALL;
}
