/* PSET, PRESET and POINT. */
#include "gfx.h"

/* Writes one pixel or reads one back, in both cases by looking up the target's surface under the
   lock and mapping the point to a physical pixel; a write also stores the point as the last one. */
void zv_GfxPset(void *target, float x, float y, uint32_t color, int32_t coordtype, int32_t preset)
{
    gfx_Lock();
    GFX_SURFACE s;
    if (gfx_SurfaceOf(target, &s)) {
        uint32_t v;
        if (((uint32_t)coordtype & GFX_FLAG_DEFCOLOR) && preset)
            v = gfx_ColorToNative(gfx_ctx.bg, s.depth);
        else
            v = gfx_ColorFromArg(color, (uint32_t)coordtype, s.depth);
        gfx_ResolvePoint(&x, &y, (coordtype & GFX_COORD_STEP) != 0);
        int32_t px, py;
        gfx_ToPhysical(&s, x, y, &px, &py);
        gfx_SetPixel(&s, px, py, v);
        gfx_ctx.last_x = x;
        gfx_ctx.last_y = y;
        gfx_MarkDirty();
    }
    gfx_Unlock();
}

uint32_t zv_GfxPoint(void *target, float x, float y)
{
    /* This y value turns x into a cursor query number from 0 to 3, answered before the lock is
       taken here. */
    if (y == GFX_POINT_QUERY) {
        int32_t n = gfx_RoundCoord(x);
        return n >= 0 && n <= 3 ? (uint32_t)gfx_RoundCoord(zv_GfxCursor(n)) : 0xFFFFFFFFu;
    }
    uint32_t r = 0xFFFFFFFFu;
    gfx_Lock();
    GFX_SURFACE s;
    if (gfx_SurfaceOf(target, &s)) {
        int32_t px, py;
        gfx_ToPhysical(&s, x, y, &px, &py);
        /* A point outside the clip rectangle is not read and gives 0xFFFFFFFF. */
        if (px >= s.cx1 && px <= s.cx2 && py >= s.cy1 && py <= s.cy2)
            r = gfx_NativeToColor(gfx_GetPixel(&s, px, py), s.depth);
    }
    gfx_Unlock();
    return r;
}
