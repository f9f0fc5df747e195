/* DRAW: the turtle-graphics command language.
   U D L R E F G H [n]   move n steps (default 1) up, down, left, right, or
                         diagonally; a step is scale/4 units
   M x,y  M +x,-y        move to a point, or by an offset when signed
   B, N                  prefixes: move without drawing; return afterwards
   C n                   colour      S n  scale (4 = 1 unit per step)
   A n                   turn n * 90 degrees   TA n  turn n degrees
   P fill,border         paint from the current point
   Spaces and ';' separate commands. An unknown command or a bad argument
   ends the string with an illegal function call in ERR. */
#include <ctype.h>
#include <math.h>

#include "gfx.h"

/* Interprets a drawing string one command at a time, with p moving toward end, so the length
   bounds the text and no terminator is needed. zv_GfxDraw takes the lock, finds the target and
   hands the text to gfx_DrawCommands, which draws through gfx_DrawMoveTo. Colour, scale and angle
   are kept in gfx_ctx and carry over to the next string, while the B and N prefixes are local and
   end with the next move. An error stops the string but doesn't undo what was already drawn. */
typedef struct GFX_DRAW_PARSE {
    const char *p, *end;
} GFX_DRAW_PARSE;

static void gfx_SkipBlanks(GFX_DRAW_PARSE *d)
{
    while (d->p < d->end && (*d->p == ' ' || *d->p == '\t' || *d->p == ';')) d->p++;
}

/* A decimal number with an optional sign; *has tells whether one was there. */
static double gfx_Number(GFX_DRAW_PARSE *d, int *has, int *signed_)
{
    /* Separators are skipped before a number as well, so "U ;5" reads like "U5". */
    gfx_SkipBlanks(d);
    int neg = 0;
    *signed_ = 0;
    if (d->p < d->end && (*d->p == '+' || *d->p == '-')) {
        neg = *d->p == '-';
        *signed_ = 1;
        d->p++;
    }
    double v = 0;
    *has = 0;
    while (d->p < d->end && isdigit((unsigned char)*d->p)) {
        /* Digits stop counting once the value reaches 1e9 but are still consumed. 4294967295 is
           read in full, since its first nine digits are below the limit; an eleventh digit would
           be dropped. */
        if (v < 1e9) v = v * 10 + (*d->p - '0');
        d->p++;
        *has = 1;
    }
    return neg ? -v : v;
}

/* The cursor is kept in logical units and only the line's ends are converted. With back set the
   cursor stays, so the next command starts from the old point. */
static void gfx_DrawMoveTo(GFX_SURFACE *s, float nx, float ny, int draw, int back, uint32_t color)
{
    GFX_CONTEXT *c = &gfx_ctx;
    if (draw) {
        int32_t x1, y1, x2, y2;
        gfx_ToPhysical(s, c->last_x, c->last_y, &x1, &y1);
        gfx_ToPhysical(s, nx, ny, &x2, &y2);
        gfx_DrawLine(s, x1, y1, x2, y2, color, 0xFFFF);
    }
    if (!back) {
        c->last_x = nx;
        c->last_y = ny;
    }
}

int gfx_DrawCommands(GFX_SURFACE *s, const char *cmd, size_t len)
{
    GFX_CONTEXT *c = &gfx_ctx;
    GFX_DRAW_PARSE d = {cmd, cmd + len};
    int blind = 0, back = 0;
    while (1) {
        gfx_SkipBlanks(&d);
        if (d.p >= d.end) break;
        char op = (char)toupper((unsigned char)*d.p++);
        int has, sgn;
        /* Worked out anew for each command, so a C takes effect on the moves after it. */
        uint32_t color = c->draw_color_set ? gfx_ColorToNative(c->draw_color, s->depth)
                                           : gfx_ColorToNative(c->fg, s->depth);
        /* Scale 4 gives one unit per step, scale 8 gives two. */
        double step = c->draw_scale / 4.0;
        /* A non-zero TA angle wins over the quarter turns of A. */
        double th = (c->draw_ta != 0 ? c->draw_ta : c->draw_angle * 90.0) * 3.14159265358979323846 / 180.0;
        double dx = 0, dy = 0;
        switch (op) {
            /* continue skips the move at the bottom of the loop, where the prefixes are cleared.
               They therefore survive commands such as C: "BC4U5" still moves without drawing. */
            case 'B': blind = 1; continue;
            case 'N': back = 1; continue;
            case 'U': dy = -1; break;
            case 'D': dy = 1; break;
            case 'L': dx = -1; break;
            case 'R': dx = 1; break;
            case 'E': dx = 1; dy = -1; break;
            case 'F': dx = 1; dy = 1; break;
            case 'G': dx = -1; dy = 1; break;
            case 'H': dx = -1; dy = -1; break;
            case 'M': {
                double x = gfx_Number(&d, &has, &sgn);
                /* The sign of x alone decides, and is saved before the second gfx_Number
                   overwrites sgn. "M+5,3" is an offset, while "M5,-3" goes to y = -3. */
                int rel = sgn;
                gfx_SkipBlanks(&d);
                if (!has || d.p >= d.end || *d.p != ',') return GFX_ERR_ILLEGAL_CALL;
                d.p++;
                double y = gfx_Number(&d, &has, &sgn);
                if (!has) return GFX_ERR_ILLEGAL_CALL;
                float nx, ny;
                if (rel) {
                    double rx = x * step, ry = y * step;
                    /* Offsets are scaled and turned; the absolute form below uses neither scale
                       nor angle. */
                    nx = (float)(c->last_x + rx * cos(th) + ry * sin(th));
                    ny = (float)(c->last_y - rx * sin(th) + ry * cos(th));
                } else {
                    nx = (float)x;
                    ny = (float)y;
                }
                gfx_DrawMoveTo(s, nx, ny, !blind, back, color);
                blind = back = 0;
                continue;
            }
            case 'C': {
                double v = gfx_Number(&d, &has, &sgn);
                if (!has) return GFX_ERR_ILLEGAL_CALL;
                /* Going through int64_t makes -1 wrap to 0xFFFFFFFF; casting a negative double
                   straight to uint32_t is undefined. */
                c->draw_color = (uint32_t)(int64_t)v;
                c->draw_color_set = 1;
                continue;
            }
            case 'S': {
                double v = gfx_Number(&d, &has, &sgn);
                if (!has) return GFX_ERR_ILLEGAL_CALL;
                /* A scale outside 1 to 255 falls back to 4 and isn't an error. */
                c->draw_scale = v >= 1 && v <= 255 ? (int32_t)v : 4;
                continue;
            }
            case 'A': {
                double v = gfx_Number(&d, &has, &sgn);
                if (!has || v < 0 || v > 3) return GFX_ERR_ILLEGAL_CALL;
                c->draw_angle = (int32_t)v;
                /* Must be cleared, or an earlier TA would still override this angle. */
                c->draw_ta = 0;
                continue;
            }
            case 'T': {
                if (d.p >= d.end || toupper((unsigned char)*d.p) != 'A') return GFX_ERR_ILLEGAL_CALL;
                d.p++;
                double v = gfx_Number(&d, &has, &sgn);
                if (!has || v < -360 || v > 360) return GFX_ERR_ILLEGAL_CALL;
                c->draw_ta = (float)v;
                /* Without this, "TA0" would fall back to the last A angle and not to 0 degrees. */
                c->draw_angle = 0;
                continue;
            }
            case 'P': {
                double f = gfx_Number(&d, &has, &sgn);
                gfx_SkipBlanks(&d);
                if (!has || d.p >= d.end || *d.p != ',') return GFX_ERR_ILLEGAL_CALL;
                d.p++;
                double b = gfx_Number(&d, &has, &sgn);
                if (!has) return GFX_ERR_ILLEGAL_CALL;
                int32_t px, py;
                gfx_ToPhysical(s, c->last_x, c->last_y, &px, &py);
                int r = gfx_PaintFill(s, px, py, gfx_ColorToNative((uint32_t)(int64_t)f, s->depth),
                                      gfx_ColorToNative((uint32_t)(int64_t)b, s->depth), NULL, 0);
                /* A failed fill ends the string with its own error code. */
                if (r) return r;
                continue;
            }
            default: return GFX_ERR_ILLEGAL_CALL;
        }
        double n = gfx_Number(&d, &has, &sgn);
        /* A missing count means one step, but an explicit 0 stays 0. A negative count reverses the
           direction, so "U-5" goes down. */
        if (!has) n = 1;
        /* Diagonals move n steps on both axes: "E10" goes 10 right and 10 up. */
        double mx = dx * n * step, my = dy * n * step;
        /* As y grows downward in these formulas, the signs make positive angles turn
           counterclockwise. After "A1", "U5" at scale 4 has my = -5 and sin = 1, so the cursor
           moves 5 to the left. */
        float nx = (float)(c->last_x + mx * cos(th) + my * sin(th));
        float ny = (float)(c->last_y - mx * sin(th) + my * cos(th));
        gfx_DrawMoveTo(s, nx, ny, !blind, back, color);
        blind = back = 0;
    }
    return GFX_OK;
}

void zv_GfxDraw(void *target, ZVSTRING *commands)
{
    size_t len;
    const char *t = gfx_StrData(commands, &len);
    /* This result stands when there is no usable target. */
    int32_t r = GFX_ERR_ILLEGAL_CALL;
    gfx_Lock();
    GFX_SURFACE s;
    if (gfx_SurfaceOf(target, &s)) {
        r = gfx_DrawCommands(&s, t, len);
        /* Also done after an error, because commands before it may have drawn. */
        gfx_MarkDirty();
    }
    gfx_Unlock();
    gfx_StrRelease(commands);
    gfx_SetErr(r);
}
