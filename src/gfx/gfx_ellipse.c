/* CIRCLE: ellipses, arcs with radius lines, and filled ellipses and pies. */
#include <math.h>
#include <stdlib.h>

#include "gfx.h"

/* Turns a centre, a radius and an aspect into pixels on a surface. zv_GfxEllipse resolves its
   arguments under the lock, and gfx_DrawEllipse builds one job that gfx_EllipseQuadrant passes to
   a callback with each point of the first quadrant. Outlines are mirrored into the other quadrants
   at once, while fills first collect the widest offset per row and then draw clipped rows. */
#define GFX_TWO_PI 6.283185307179586
#define GFX_RADIUS_LIMIT (1 << 22)

/* The outline of the first quadrant: xmax[dy] is the widest offset of row dy
   and each (dx, dy) pair is reported to plot. Midpoint algorithm, with all
   decision values scaled by 4 to stay in integers. */
typedef void (*GFX_QUAD_PLOT)(void *ctx, int64_t dx, int64_t dy);

/* With rx 4 and ry 2 the points are (0,2), (1,2), (2,2), (3,1) and (4,0): rows come in falling
   order and one row can be reported several times. */
static void gfx_EllipseQuadrant(int64_t rx, int64_t ry, GFX_QUAD_PLOT plot, void *ctx)
{
    int64_t rx2 = rx * rx, ry2 = ry * ry;
    int64_t x = 0, y = ry;
    int64_t px = 0, py = 2 * rx2 * y;
    int64_t p = 4 * ry2 - 4 * rx2 * ry + rx2;
    /* px is 2*ry2*x and py is 2*rx2*y, so x moves on each step while the curve is flat. py is 0 at
       y 0, which ends the loop before y can go negative. */
    while (px < py) {
        plot(ctx, x, y);
        x++;
        px += 2 * ry2;
        if (p < 0) {
            p += 4 * (ry2 + px);
        } else {
            y--;
            py -= 2 * rx2;
            p += 4 * (ry2 + px - py);
        }
    }
    /* From here y moves on each step, so the decision value is rebuilt for the point halfway
       between x and x + 1 on the next row. */
    p = ry2 * (2 * x + 1) * (2 * x + 1) + 4 * rx2 * (y - 1) * (y - 1) - 4 * rx2 * ry2;
    while (y >= 0) {
        plot(ctx, x, y);
        y--;
        py -= 2 * rx2;
        if (p > 0) {
            p += 4 * (rx2 - py);
        } else {
            x++;
            px += 2 * ry2;
            p += 4 * (rx2 - py + px);
        }
    }
}

typedef struct GFX_ELLIPSE_JOB {
    GFX_SURFACE *s;
    int64_t cx, cy, rx, ry;
    uint32_t value;
    int arc;
    double start, end;
    int64_t *xmax;   /* fill: widest offset per row */
} GFX_ELLIPSE_JOB;

static int gfx_AngleIn(const GFX_ELLIPSE_JOB *j, int64_t dx, int64_t dyup)
{
    if (!j->arc) return 1;
    /* Dividing by the radii gives the same angle that gfx_DrawEllipse uses with rx * cos and ry *
       sin, so the radius lines meet the ends of the arc. */
    double t = atan2((double)dyup / (double)(j->ry ? j->ry : 1), (double)dx / (double)(j->rx ? j->rx : 1));
    if (t < 0) t += GFX_TWO_PI;
    if (j->start <= j->end) return t >= j->start && t <= j->end;
    /* The arc runs through angle 0: start 5 and end 1 accept both 6 and 0.5. */
    return t >= j->start || t <= j->end;
}

static void gfx_Plot1(GFX_ELLIPSE_JOB *j, int64_t dx, int64_t dyup)
{
    if (!gfx_AngleIn(j, dx, dyup)) return;
    int64_t x = j->cx + dx, y = j->cy - dyup;
    if (x < INT32_MIN || x > INT32_MAX || y < INT32_MIN || y > INT32_MAX) return;
    gfx_SetPixel(j->s, (int32_t)x, (int32_t)y, j->value);
}

static void gfx_PlotOutline(void *ctx, int64_t dx, int64_t dy)
{
    GFX_ELLIPSE_JOB *j = ctx;
    gfx_Plot1(j, dx, dy);
    gfx_Plot1(j, -dx, dy);
    gfx_Plot1(j, dx, -dy);
    gfx_Plot1(j, -dx, -dy);
}

static void gfx_NoteRow(void *ctx, int64_t dx, int64_t dy)
{
    GFX_ELLIPSE_JOB *j = ctx;
    if (dx > j->xmax[dy]) j->xmax[dy] = dx;
}

static void gfx_FillRow(GFX_ELLIPSE_JOB *j, int64_t dyup, int64_t w)
{
    int64_t y = j->cy - dyup;
    if (y < j->s->cy1 || y > j->s->cy2) return;
    int64_t x1 = j->cx - w, x2 = j->cx + w;
    if (x1 < j->s->cx1) x1 = j->s->cx1;
    if (x2 > j->s->cx2) x2 = j->s->cx2;
    /* Empty when the row lies wholly left or right of the clip rectangle. */
    if (x1 > x2) return;
    if (!j->arc) {
        gfx_HSpan(j->s, (int32_t)x1, (int32_t)x2, (int32_t)y, j->value);
        return;
    }
    for (int64_t x = x1; x <= x2; x++)
        if (gfx_AngleIn(j, x - j->cx, dyup)) gfx_SetPixel(j->s, (int32_t)x, (int32_t)y, j->value);
}

static double gfx_ArcAngle(double a)
{
    a = fabs(a);
    if (a > GFX_TWO_PI) a = fmod(a, GFX_TWO_PI);
    return a;
}

void gfx_DrawEllipse(GFX_SURFACE *s, int32_t cx, int32_t cy, int32_t rx, int32_t ry, uint32_t value,
                     float start, float end, int fill)
{
    if (rx < 0) rx = -rx;
    if (ry < 0) ry = -ry;
    if (rx > GFX_RADIUS_LIMIT || ry > GFX_RADIUS_LIMIT) return;
    if (ry == 0 || rx == 0) {   /* flat: a line through the centre */
        gfx_DrawLine(s, cx - rx, cy - ry, cx + rx, cy + ry, value, 0xFFFF);
        return;
    }
    GFX_ELLIPSE_JOB j = {s, cx, cy, rx, ry, value, 0, 0, 0, NULL};
    /* The sign is only a flag for a radius line. signbit also sees -0.0, which a comparison with 0
       would miss. */
    int line_start = signbit(start) != 0, line_end = signbit(end) != 0;
    j.start = gfx_ArcAngle(start);
    j.end = gfx_ArcAngle(end);
    /* The unfolded end is tested because gfx_ArcAngle turns a value just above a full turn into
       nearly 0, which would leave almost no arc. */
    j.arc = !(j.start == 0 && fabs(end) >= GFX_TWO_PI - 1e-5);
    if (fill) {
        j.xmax = calloc((size_t)ry + 1, sizeof(int64_t));
        if (j.xmax == NULL) return;
        /* -1 marks a row without a point, since 0 is a valid width of one pixel. */
        for (int64_t i = 0; i <= ry; i++) j.xmax[i] = -1;
        gfx_EllipseQuadrant(rx, ry, gfx_NoteRow, &j);
        for (int64_t dy = 0; dy <= ry; dy++) {
            if (j.xmax[dy] < 0) continue;
            gfx_FillRow(&j, dy, j.xmax[dy]);
            if (dy) gfx_FillRow(&j, -dy, j.xmax[dy]);
        }
        free(j.xmax);
    } else {
        gfx_EllipseQuadrant(rx, ry, gfx_PlotOutline, &j);
    }
    /* Negative angles draw a radius to the end of the arc. */
    if (line_start)
        gfx_DrawLine(s, cx, cy, cx + (int32_t)lround(rx * cos(j.start)),
                     cy - (int32_t)lround(ry * sin(j.start)), value, 0xFFFF);
    if (line_end)
        gfx_DrawLine(s, cx, cy, cx + (int32_t)lround(rx * cos(j.end)),
                     cy - (int32_t)lround(ry * sin(j.end)), value, 0xFFFF);
}

void zv_GfxEllipse(void *target, float x, float y, float radius, uint32_t color, float aspect,
                   float start, float end, int32_t fill, int32_t coordtype)
{
    gfx_Lock();
    GFX_SURFACE s;
    if (gfx_SurfaceOf(target, &s)) {
        uint32_t v = gfx_ColorFromArg(color, (uint32_t)coordtype, s.depth);
        gfx_ResolvePoint(&x, &y, (coordtype & GFX_COORD_STEP) != 0);
        int32_t px, py;
        gfx_ToPhysical(&s, x, y, &px, &py);
        if (aspect == 0) aspect = s.is_screen ? gfx_ctx.aspect : 1.0f;
        aspect = fabsf(aspect);
        float r = gfx_ScaleX(fabsf(radius)), rx = r, ry = r;
        /* The radius is the longer half axis: radius 100 gives 100 by 50 for aspect 0.5, and 50 by
           100 for aspect 2. */
        if (aspect < 1) ry = r * aspect;
        else rx = r / aspect;
        gfx_DrawEllipse(&s, px, py, gfx_RoundCoord(rx), gfx_RoundCoord(ry), v, start, end, fill != 0);
        gfx_ctx.last_x = x;
        gfx_ctx.last_y = y;
        gfx_MarkDirty();
    }
    gfx_Unlock();
}
