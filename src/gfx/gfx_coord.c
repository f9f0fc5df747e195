/* Coordinates: VIEW, WINDOW, PMAP, POINTCOORD and the graphics cursor. */
#include <math.h>

#include "gfx.h"

/* Turns the logical coordinates a program passes in into pixels and back again. gfx_MapToView and
   gfx_MapFromView do the window scaling in doubles, and gfx_ToPhysical rounds the result and adds
   the origin of the target surface. The view corners, the window range and the cursor are shared
   state in gfx_ctx. The zv_ entry points take gfx_Lock around their use of that state, while the
   gfx_ helpers take no lock and rely on the caller for it. */
#define GFX_COORD_LIMIT 1073741824.0f

/* Rounds halves upward through floor, so 2.5 gives 3 and -2.5 gives -2. The clamp to 2^30 keeps
   the cast defined and leaves room to add a surface origin afterwards. */
int32_t gfx_RoundCoord(float v)
{
    if (!(v == v)) return 0;   /* NaN */
    if (v > GFX_COORD_LIMIT) return (int32_t)GFX_COORD_LIMIT;
    if (v < -GFX_COORD_LIMIT) return -(int32_t)GFX_COORD_LIMIT;
    return (int32_t)floor((double)v + 0.5);
}

static void gfx_ViewSize(const GFX_SURFACE *s, double *vw, double *vh)
{
    /* The view corners are inclusive, hence the + 1: corners 0 and 639 make a width of 640. A NULL
       surface counts as the screen. */
    if (s == NULL || s->is_screen) {
        *vw = gfx_ctx.vx2 - gfx_ctx.vx1 + 1;
        *vh = gfx_ctx.vy2 - gfx_ctx.vy1 + 1;
    } else {
        *vw = s->w;
        *vh = s->h;
    }
}

/* Logical to view-relative physical coordinates, unrounded. */
static void gfx_MapToView(const GFX_SURFACE *s, double lx, double ly, double *fx, double *fy)
{
    const GFX_CONTEXT *c = &gfx_ctx;
    if (!c->win_set) {
        *fx = lx;
        *fy = ly;
        return;
    }
    /* The edges of the window land on the centres of the outer pixels, so the factor is vw - 1:
       with a window of 0 to 100 on a view 640 wide, 100 maps to 639. The divisor can't be zero
       because zv_GfxWindow refuses equal edges. */
    double vw, vh;
    gfx_ViewSize(s, &vw, &vh);
    *fx = (lx - c->wx1) * (vw - 1) / ((double)c->wx2 - c->wx1);
    /* With win_screen y grows downward; otherwise it grows upward and wy2 lands on row 0. */
    if (c->win_screen) *fy = (ly - c->wy1) * (vh - 1) / ((double)c->wy2 - c->wy1);
    else *fy = ((double)c->wy2 - ly) * (vh - 1) / ((double)c->wy2 - c->wy1);
}

static void gfx_MapFromView(const GFX_SURFACE *s, double fx, double fy, double *lx, double *ly)
{
    const GFX_CONTEXT *c = &gfx_ctx;
    if (!c->win_set) {
        *lx = fx;
        *ly = fy;
        return;
    }
    double vw, vh;
    gfx_ViewSize(s, &vw, &vh);
    /* A view one pixel wide or high would make the divisor zero, so its span counts as 1. */
    double sx = vw > 1 ? (vw - 1) : 1, sy = vh > 1 ? (vh - 1) : 1;
    *lx = c->wx1 + fx * ((double)c->wx2 - c->wx1) / sx;
    if (c->win_screen) *ly = c->wy1 + fy * ((double)c->wy2 - c->wy1) / sy;
    else *ly = c->wy2 - fy * ((double)c->wy2 - c->wy1) / sy;
}

void gfx_ToPhysical(const GFX_SURFACE *s, float lx, float ly, int32_t *px, int32_t *py)
{
    double fx, fy;
    gfx_MapToView(s, lx, ly, &fx, &fy);
    int32_t ox = s->ox, oy = s->oy;
    /* With view_screen set the surface origin is 0, so the corner of the view has to be taken from
       the context. */
    if (gfx_ctx.win_set && s->is_screen) {   /* a window always maps onto the viewport */
        ox = gfx_ctx.vx1;
        oy = gfx_ctx.vy1;
    }
    *px = gfx_RoundCoord((float)fx) + ox;
    *py = gfx_RoundCoord((float)fy) + oy;
}

/* Scales a length and not a position, so wx1 isn't subtracted and the sign is dropped. The
   screen's view is used whatever surface is being drawn on. */
float gfx_ScaleX(float d)
{
    if (!gfx_ctx.win_set) return d;
    double vw, vh;
    gfx_ViewSize(NULL, &vw, &vh);
    return (float)fabs(d * (vw - 1) / ((double)gfx_ctx.wx2 - gfx_ctx.wx1));
}

void gfx_ResolvePoint(float *x, float *y, int relative)
{
    if (relative) {
        *x += gfx_ctx.last_x;
        *y += gfx_ctx.last_y;
    }
}

/* Needs c->w and c->h to be set already, as the view corners and the centred cursor come from
   them. */
void gfx_ResetView(void)
{
    GFX_CONTEXT *c = &gfx_ctx;
    c->vx1 = 0;
    c->vy1 = 0;
    c->vx2 = c->w - 1;
    c->vy2 = c->h - 1;
    c->view_screen = 0;
    c->view_set = 0;
    c->win_set = 0;
    c->win_screen = 0;
    c->last_x = (float)(c->w / 2);
    c->last_y = (float)(c->h / 2);
}

void zv_GfxView(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t fill, uint32_t border,
                int32_t flags)
{
    gfx_Lock();
    GFX_CONTEXT *c = &gfx_ctx;
    if (!c->active) goto done;
    /* Leaving out all four corners restores the full-screen view. gfx_ResetView also drops the
       window and centres the cursor, so both are saved and put back; the window range itself isn't
       touched by the reset. */
    if (x1 == GFX_NO_VALUE && y1 == GFX_NO_VALUE && x2 == GFX_NO_VALUE && y2 == GFX_NO_VALUE) {
        int win = c->win_set, wscr = c->win_screen;
        float lx = c->last_x, ly = c->last_y;
        gfx_ResetView();
        c->win_set = win;
        c->win_screen = wscr;
        c->last_x = lx;
        c->last_y = ly;
        goto done;
    }
    if (x1 > x2) { int32_t t = x1; x1 = x2; x2 = t; }
    if (y1 > y2) { int32_t t = y1; y1 = y2; y2 = t; }
    if (x2 < 0 || y2 < 0 || x1 >= c->w || y1 >= c->h) goto done;   /* nothing on screen */
    /* The border lies one pixel outside the view and is taken before clamping, so a side beyond
       the screen edge is clipped away and not drawn inside the view. */
    int32_t bx1 = x1 - 1, by1 = y1 - 1, bx2 = x2 + 1, by2 = y2 + 1;
    if (x1 < 0) x1 = 0;
    if (y1 < 0) y1 = 0;
    if (x2 >= c->w) x2 = c->w - 1;
    if (y2 >= c->h) y2 = c->h - 1;
    c->vx1 = x1;
    c->vy1 = y1;
    c->vx2 = x2;
    c->vy2 = y2;
    c->view_screen = (flags & GFX_VIEW_SCREEN) != 0;
    c->view_set = 1;
    GFX_SURFACE s;
    /* Has to follow the assignments above, since the surface copies its clip rectangle from the
       view. */
    gfx_ScreenSurface(c->work, &s);
    if (!((uint32_t)flags & GFX_FLAG_DEFCOLOR))
        gfx_FillRect(&s, x1, y1, x2, y2, gfx_ColorToNative(fill, c->depth));
    if (!((uint32_t)flags & GFX_FLAG_DEFBORDER)) {
        /* The clip is still the new view, which would cut off the whole border, so it is widened
           to the screen. */
        s.cx1 = 0; s.cy1 = 0; s.cx2 = c->w - 1; s.cy2 = c->h - 1;
        gfx_DrawBox(&s, bx1, by1, bx2, by2, gfx_ColorToNative(border, c->depth), 0xFFFF, 0);
    }
    gfx_MarkDirty();
done:
    gfx_Unlock();
}

void zv_GfxWindow(float x1, float y1, float x2, float y2, int32_t flags)
{
    gfx_Lock();
    GFX_CONTEXT *c = &gfx_ctx;
    /* Four zeros switch the window off. A range of zero width or height is ignored and leaves the
       earlier window in force. */
    if (x1 == 0 && y1 == 0 && x2 == 0 && y2 == 0) {
        c->win_set = 0;
        c->win_screen = 0;
    } else if (x1 != x2 && y1 != y2) {
        if (x1 > x2) { float t = x1; x1 = x2; x2 = t; }
        if (y1 > y2) { float t = y1; y1 = y2; y2 = t; }
        c->wx1 = x1;
        c->wy1 = y1;
        c->wx2 = x2;
        c->wy2 = y2;
        c->win_set = 1;
        c->win_screen = (flags & 1) != 0;
    }
    gfx_Unlock();
}

/* The axes are independent, so the unused one is passed as 0. Pixel results are rounded and
   relative to the view; an unknown selector returns 0. */
float zv_GfxPMap(float value, int32_t what)
{
    float r = 0;
    gfx_Lock();
    double fx, fy;
    switch (what) {
        case 0: gfx_MapToView(NULL, value, 0, &fx, &fy); r = (float)gfx_RoundCoord((float)fx); break;
        case 1: gfx_MapToView(NULL, 0, value, &fx, &fy); r = (float)gfx_RoundCoord((float)fy); break;
        case 2: gfx_MapFromView(NULL, value, 0, &fx, &fy); r = (float)fx; break;
        case 3: gfx_MapFromView(NULL, 0, value, &fx, &fy); r = (float)fy; break;
        default: break;
    }
    gfx_Unlock();
    return r;
}

/* Selectors 0 and 1 give the cursor in view-relative pixels, 2 and 3 in logical units. */
float zv_GfxCursor(int32_t what)
{
    float r = 0;
    gfx_Lock();
    double fx, fy;
    gfx_MapToView(NULL, gfx_ctx.last_x, gfx_ctx.last_y, &fx, &fy);
    switch (what) {
        case 0: r = (float)gfx_RoundCoord((float)fx); break;
        case 1: r = (float)gfx_RoundCoord((float)fy); break;
        case 2: r = gfx_ctx.last_x; break;
        case 3: r = gfx_ctx.last_y; break;
        default: break;
    }
    gfx_Unlock();
    return r;
}
