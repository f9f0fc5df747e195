/* PAINT: flood fill up to a border colour, with a colour or a tile pattern.
   Scanline fill over 4-connected pixels with an explicit stack and a
   visited map, so it ends on every input, never passes a diagonal gap in a
   border, and a pattern that contains the border colour cannot loop. */
#include <stdlib.h>
#include <string.h>

#include "gfx.h"

typedef struct GFX_FILL {
    GFX_SURFACE *s;
    uint32_t fill, border;
    const uint8_t *pattern;
    size_t patlen;
    int32_t rowbytes, rows;
    uint8_t *visited;   /* one bit per pixel of the clip rectangle */
    int32_t vw;
    int32_t *stack;
    size_t top, cap;
} GFX_FILL;

static int gfx_Visited(const GFX_FILL *f, int32_t x, int32_t y)
{
    size_t i = (size_t)(y - f->s->cy1) * (size_t)f->vw + (size_t)(x - f->s->cx1);
    return (f->visited[i >> 3] >> (i & 7)) & 1;
}

static void gfx_Visit(GFX_FILL *f, int32_t x, int32_t y)
{
    size_t i = (size_t)(y - f->s->cy1) * (size_t)f->vw + (size_t)(x - f->s->cx1);
    f->visited[i >> 3] |= (uint8_t)(1u << (i & 7));
}

static int gfx_Fillable(const GFX_FILL *f, int32_t x, int32_t y)
{
    return !gfx_Visited(f, x, y) && gfx_GetPixel(f->s, x, y) != f->border;
}

static int gfx_Push(GFX_FILL *f, int32_t x, int32_t y)
{
    if (f->top + 2 > f->cap) {
        size_t ncap = f->cap ? f->cap * 2 : 256;
        int32_t *n = realloc(f->stack, ncap * sizeof(int32_t));
        if (n == NULL) return 0;
        f->stack = n;
        f->cap = ncap;
    }
    f->stack[f->top++] = x;
    f->stack[f->top++] = y;
    return 1;
}

static uint32_t gfx_PatternPixel(const GFX_FILL *f, int32_t x, int32_t y)
{
    size_t off = (size_t)(y % f->rows) * (size_t)f->rowbytes + (size_t)(x & 7) * (size_t)f->s->bpp;
    uint32_t v = 0;
    for (int32_t b = 0; b < f->s->bpp; b++)
        if (off + (size_t)b < f->patlen) v |= (uint32_t)f->pattern[off + (size_t)b] << (8 * b);
    return v;
}

/* Pushes the start of every run of fillable pixels of row y between x1 and x2. */
static int gfx_ScanRow(GFX_FILL *f, int32_t x1, int32_t x2, int32_t y)
{
    if (y < f->s->cy1 || y > f->s->cy2) return 1;
    int inrun = 0;
    for (int32_t x = x1; x <= x2; x++) {
        int ok = gfx_Fillable(f, x, y);
        if (ok && !inrun && !gfx_Push(f, x, y)) return 0;
        inrun = ok;
    }
    return 1;
}

int gfx_PaintFill(GFX_SURFACE *s, int32_t x, int32_t y, uint32_t fill, uint32_t border,
                  const uint8_t *pattern, size_t patlen)
{
    if (s->cx1 > s->cx2 || s->cy1 > s->cy2) return GFX_OK;
    if (x < s->cx1 || x > s->cx2 || y < s->cy1 || y > s->cy2) return GFX_OK;
    GFX_FILL f;
    memset(&f, 0, sizeof f);
    f.s = s;
    f.fill = fill;
    f.border = border;
    if (pattern && patlen) {
        f.pattern = pattern;
        f.patlen = patlen;
        f.rowbytes = 8 * s->bpp;
        f.rows = (int32_t)((patlen + (size_t)f.rowbytes - 1) / (size_t)f.rowbytes);
    }
    f.vw = s->cx2 - s->cx1 + 1;
    size_t bits = (size_t)f.vw * (size_t)(s->cy2 - s->cy1 + 1);
    f.visited = calloc((bits + 7) / 8, 1);
    if (f.visited == NULL) return GFX_ERR_NO_MEMORY;
    int r = GFX_OK;
    if (gfx_Fillable(&f, x, y) && !gfx_Push(&f, x, y)) r = GFX_ERR_NO_MEMORY;
    while (r == GFX_OK && f.top) {
        int32_t sy = f.stack[--f.top], sx = f.stack[--f.top];
        if (!gfx_Fillable(&f, sx, sy)) continue;
        int32_t xl = sx, xr = sx;
        while (xl > s->cx1 && gfx_Fillable(&f, xl - 1, sy)) xl--;
        while (xr < s->cx2 && gfx_Fillable(&f, xr + 1, sy)) xr++;
        for (int32_t xi = xl; xi <= xr; xi++) gfx_Visit(&f, xi, sy);
        if (!gfx_ScanRow(&f, xl, xr, sy - 1) || !gfx_ScanRow(&f, xl, xr, sy + 1))
            r = GFX_ERR_NO_MEMORY;
        /* The span is written after the neighbours were read: only visited
           pixels change, so every read sees the picture as it was. */
        for (int32_t xi = xl; xi <= xr; xi++)
            gfx_SetPixel(s, xi, sy, f.pattern ? gfx_PatternPixel(&f, xi, sy) : fill);
    }
    free(f.stack);
    free(f.visited);
    return r;
}

void zv_GfxPaint(void *target, float x, float y, uint32_t fill, uint32_t border, ZVSTRING *pattern,
                 int32_t patflag, int32_t coordtype)
{
    size_t patlen = 0;
    const char *pat = gfx_StrData(pattern, &patlen);
    gfx_Lock();
    GFX_SURFACE s;
    if (gfx_SurfaceOf(target, &s)) {
        uint32_t fv = patflag ? 0 : gfx_ColorFromArg(fill, (uint32_t)coordtype, s.depth);
        uint32_t bv;
        if ((uint32_t)coordtype & GFX_FLAG_DEFBORDER)
            bv = patflag ? gfx_ColorToNative(gfx_ctx.fg, s.depth) : fv;
        else
            bv = gfx_ColorToNative(border, s.depth);
        gfx_ResolvePoint(&x, &y, (coordtype & GFX_COORD_STEP) != 0);
        int32_t px, py;
        gfx_ToPhysical(&s, x, y, &px, &py);
        gfx_PaintFill(&s, px, py, fv, bv, patflag ? (const uint8_t *)pat : NULL,
                      patflag ? patlen : 0);
        gfx_ctx.last_x = x;
        gfx_ctx.last_y = y;
        gfx_MarkDirty();
    }
    gfx_Unlock();
    gfx_StrRelease(pattern);
}
