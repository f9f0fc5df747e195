/* LINE: clipped lines with a 16-bit style, boxes and filled boxes.
   A line is rasterised from its end with the smaller major coordinate, so
   drawing it either way sets the same pixels; the style starts at the
   first point given. Clipping skips to the visible part of the line
   without changing which pixels it has. */
#include <stdlib.h>

#include "gfx.h"

void gfx_DrawLine(GFX_SURFACE *s, int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t value,
                  uint32_t style)
{
    int64_t dx = (int64_t)x2 - x1, dy = (int64_t)y2 - y1;
    int xmajor = llabs(dx) >= llabs(dy);
    /* u: major axis, v: minor axis */
    int64_t u1 = xmajor ? x1 : y1, v1 = xmajor ? y1 : x1;
    int64_t u2 = xmajor ? x2 : y2, v2 = xmajor ? y2 : x2;
    int rev = 0;
    if (u1 > u2) {
        int64_t t = u1; u1 = u2; u2 = t;
        t = v1; v1 = v2; v2 = t;
        rev = 1;
    }
    int64_t n = u2 - u1, dv = v2 - v1, sv = dv < 0 ? -1 : 1, adv = llabs(dv);
    int64_t ulo = xmajor ? s->cx1 : s->cy1, uhi = xmajor ? s->cx2 : s->cy2;
    int64_t vlo = xmajor ? s->cy1 : s->cx1, vhi = xmajor ? s->cy2 : s->cx2;
    int64_t ifirst = ulo - u1 > 0 ? ulo - u1 : 0;
    int64_t ilast = uhi - u1 < n ? uhi - u1 : n;
    style &= 0xFFFF;
    for (int64_t i = ifirst; i <= ilast; i++) {
        int64_t v = n == 0 ? v1 : v1 + sv * ((2 * i * adv + n) / (2 * n));
        if (v < vlo || v > vhi) continue;
        int64_t k = rev ? n - i : i;
        if (!(style & (0x8000u >> (k & 15)))) continue;
        if (xmajor) gfx_SetPixel(s, (int32_t)(u1 + i), (int32_t)v, value);
        else gfx_SetPixel(s, (int32_t)v, (int32_t)(u1 + i), value);
    }
}

void gfx_DrawBox(GFX_SURFACE *s, int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t value,
                 uint32_t style, int fill)
{
    if (fill) {
        gfx_FillRect(s, x1, y1, x2, y2, value);
        return;
    }
    gfx_DrawLine(s, x1, y1, x2, y1, value, style);
    gfx_DrawLine(s, x2, y1, x2, y2, value, style);
    gfx_DrawLine(s, x2, y2, x1, y2, value, style);
    gfx_DrawLine(s, x1, y2, x1, y1, value, style);
}

void zv_GfxLine(void *target, float x1, float y1, float x2, float y2, uint32_t color, int32_t box,
                uint32_t style, int32_t coordtype)
{
    gfx_Lock();
    GFX_SURFACE s;
    if (gfx_SurfaceOf(target, &s)) {
        uint32_t v = gfx_ColorFromArg(color, (uint32_t)coordtype, s.depth);
        gfx_ResolvePoint(&x1, &y1, (coordtype & 2) != 0);
        if (coordtype & 1) {   /* the second point is relative to the first */
            x2 += x1;
            y2 += y1;
        }
        int32_t px1, py1, px2, py2;
        gfx_ToPhysical(&s, x1, y1, &px1, &py1);
        gfx_ToPhysical(&s, x2, y2, &px2, &py2);
        if (box == 0) gfx_DrawLine(&s, px1, py1, px2, py2, v, style);
        else gfx_DrawBox(&s, px1, py1, px2, py2, v, style, box == 2);
        gfx_ctx.last_x = x2;
        gfx_ctx.last_y = y2;
        gfx_MarkDirty();
    }
    gfx_Unlock();
}
