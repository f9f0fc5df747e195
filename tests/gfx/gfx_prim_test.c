/* Lines, ellipses, PAINT, WINDOW/PMAP and DRAW against the library. */
#include <math.h>

#include "gfx_test.h"

#define NOCOLOR ((int32_t)0x80000000)
#define NOBORDER ((int32_t)0x40000000)

/* ---- LINE ---- */

static void snapshot(uint8_t *map)
{
    for (int32_t y = 0; y < gfx_ctx.h; y++)
        for (int32_t x = 0; x < gfx_ctx.w; x++) map[y * gfx_ctx.w + x] = (uint8_t)t_Pix(x, y);
}

void group_line(void)
{
    t_Screen(64, 48, 8);
    static const int32_t cases[][4] = {{0, 0, 0, 0},   {0, 0, 10, 0},  {0, 0, 0, 10},
                                       {2, 3, 20, 9},  {5, 40, 40, 5}, {0, 0, 63, 47},
                                       {10, 10, 13, 30}, {1, 1, 4, 2}, {30, 30, 10, 31},
                                       {7, 7, 17, 12}};
    static uint8_t a[64 * 48], b[64 * 48];
    for (size_t i = 0; i < sizeof cases / sizeof cases[0]; i++) {
        const int32_t *c = cases[i];
        t_Clear();
        zv_GfxLine(NULL, (float)c[0], (float)c[1], (float)c[2], (float)c[3], 1, 0, 0xFFFF, 0);
        CHECK_EQ(t_Pix(c[0], c[1]), 1);
        CHECK_EQ(t_Pix(c[2], c[3]), 1);
        int32_t dx = abs(c[2] - c[0]), dy = abs(c[3] - c[1]);
        CHECK_EQ(t_Count(1), (dx > dy ? dx : dy) + 1);
        /* every pixel touches another one (8-connected) */
        for (int32_t y = 0; y < 48; y++)
            for (int32_t x = 0; x < 64; x++) {
                if (t_Pix(x, y) != 1 || (dx == 0 && dy == 0)) continue;
                int n = 0;
                for (int32_t j = -1; j <= 1; j++)
                    for (int32_t k = -1; k <= 1; k++) n += (j || k) && t_Pix(x + k, y + j) == 1;
                CHECK(n >= 1);
            }
        snapshot(a);
        t_Clear();
        zv_GfxLine(NULL, (float)c[2], (float)c[3], (float)c[0], (float)c[1], 1, 0, 0xFFFF, 0);
        snapshot(b);
        CHECK(memcmp(a, b, sizeof a) == 0);   /* the same pixels either way */
    }

    /* Clipping keeps exactly the pixels the whole line has on the screen:
       compare with the line drawn on a large image, shifted into it. */
    void *big = zv_GfxImageCreate(700, 700, 0, 8, 0);
    GFX_SURFACE bs;
    CHECK(gfx_SurfaceOf(big, &bs));
    static const int32_t clipped[][4] = {{-100, -50, 200, 120}, {-300, 20, 314, 25}, {30, -300, 35, 314},
                                         {-10, -10, -1, -1},    {63, -100, 63, 200}, {-200, 47, 250, 47},
                                         {-5, 60, 70, -20}};
    for (size_t i = 0; i < sizeof clipped / sizeof clipped[0]; i++) {
        const int32_t *c = clipped[i];
        t_Clear();
        memset(bs.pixels, 0, (size_t)bs.pitch * (size_t)bs.h);
        zv_GfxLine(NULL, (float)c[0], (float)c[1], (float)c[2], (float)c[3], 1, 0, 0xFFFF, 0);
        zv_GfxLine(big, (float)(c[0] + 320), (float)(c[1] + 320), (float)(c[2] + 320),
                   (float)(c[3] + 320), 1, 0, 0xFFFF, 0);
        int same = 1;
        for (int32_t y = 0; y < 48; y++)
            for (int32_t x = 0; x < 64; x++) same &= t_Pix(x, y) == gfx_GetPixel(&bs, x + 320, y + 320);
        CHECK(same);
    }
    zv_GfxImageDestroy(big);

    /* a line far larger than any screen is drawn without walking all of it */
    t_Clear();
    zv_GfxLine(NULL, -1e9f, 5, 1e9f, 5, 1, 0, 0xFFFF, 0);
    CHECK_EQ(t_Count(1), 64);

    /* VIEW SCREEN clips to the viewport and keeps absolute coordinates */
    t_Clear();
    zv_GfxLine(NULL, 0, 0, 63, 47, 1, 0, 0xFFFF, 0);
    snapshot(a);
    t_Clear();
    zv_GfxView(10, 10, 30, 20, 0, 0, NOCOLOR | NOBORDER | 1);
    zv_GfxLine(NULL, 0, 0, 63, 47, 1, 0, 0xFFFF, 0);
    for (int32_t y = 0; y < 48; y++)
        for (int32_t x = 0; x < 64; x++) {
            int inside = x >= 10 && x <= 30 && y >= 10 && y <= 20;
            CHECK_EQ(t_Pix(x, y), inside ? a[y * 64 + x] : 0);
        }
    /* plain VIEW moves the origin to the viewport's corner */
    t_Clear();
    zv_GfxView(10, 10, 30, 20, 0, 0, NOCOLOR | NOBORDER);
    zv_GfxPset(NULL, 0, 0, 2, 4, 0);
    CHECK_EQ(t_Pix(10, 10), 2);
    zv_GfxView(-32768, -32768, -32768, -32768, 0, 0, NOCOLOR | NOBORDER);

    /* the style starts at the first point given */
    t_Clear();
    zv_GfxLine(NULL, 0, 0, 15, 0, 1, 0, 0xAAAA, 0);
    for (int32_t x = 0; x < 16; x++) CHECK_EQ(t_Pix(x, 0), x % 2 == 0);
    t_Clear();
    zv_GfxLine(NULL, 15, 0, 0, 0, 1, 0, 0xAAAA, 0);
    for (int32_t x = 0; x < 16; x++) CHECK_EQ(t_Pix(x, 0), x % 2 == 1);

    /* boxes */
    t_Clear();
    zv_GfxLine(NULL, 5, 5, 15, 10, 1, 1, 0xFFFF, 0);
    CHECK_EQ(t_Count(1), 30);
    CHECK_EQ(t_Pix(10, 7), 0);
    t_Clear();
    zv_GfxLine(NULL, 15, 10, 5, 5, 1, 2, 0xFFFF, 0);
    CHECK_EQ(t_Count(1), 66);

    /* LINE -(x, y) starts at the last point; STEP on the second point is
       relative to the first; no colour draws in the foreground colour */
    t_Clear();
    zv_GfxPset(NULL, 3, 3, 0, 4, 0);
    zv_GfxLine(NULL, 0, 0, 3, 9, 0, 0, 0xFFFF, NOCOLOR | 2);
    CHECK_EQ(t_Pix(3, 3), 15);
    CHECK_EQ(t_Pix(3, 9), 15);
    t_Clear();
    zv_GfxLine(NULL, 20, 20, 5, 0, 6, 0, 0xFFFF, 1);
    CHECK_EQ(t_Pix(25, 20), 6);
    CHECK_EQ(t_Count(6), 6);
}

/* ---- CIRCLE ---- */

static void check_symmetric(int32_t cx, int32_t cy, int32_t w, int32_t h)
{
    int ok = 1;
    for (int32_t y = 0; y < h; y++)
        for (int32_t x = 0; x < w; x++) {
            uint32_t v = t_Pix(x, y);
            int32_t mx = 2 * cx - x, my = 2 * cy - y;
            if (mx >= 0 && mx < w) ok &= t_Pix(mx, y) == v;
            if (my >= 0 && my < h) ok &= t_Pix(x, my) == v;
        }
    CHECK(ok);
}

void group_circle(void)
{
    t_Screen(101, 101, 8);
    static const float radii[] = {0, 1, 2, 3, 5, 10, 17, 40};
    static const float aspects[] = {1, 0.5f, 2, 0.8333f};
    for (size_t i = 0; i < sizeof radii / sizeof radii[0]; i++) {
        for (size_t k = 0; k < sizeof aspects / sizeof aspects[0]; k++) {
            float r = radii[i], asp = aspects[k];
            int32_t rx = (int32_t)floorf((asp < 1 ? r : r / asp) + 0.5f);
            int32_t ry = (int32_t)floorf((asp < 1 ? r * asp : r) + 0.5f);
            for (int fill = 0; fill <= 1; fill++) {
                t_Clear();
                zv_GfxEllipse(NULL, 50, 50, r, 1, asp, 0, 6.283186f, fill ? -1 : 0, 4);
                check_symmetric(50, 50, 101, 101);
                CHECK_EQ(t_Pix(50 + rx, 50), 1);
                CHECK_EQ(t_Pix(50, 50 - ry), 1);
                int inside = 1, rows = 1;
                for (int32_t y = 0; y < 101; y++) {
                    int32_t first = -1, last = -1, n = 0;
                    for (int32_t x = 0; x < 101; x++) {
                        if (t_Pix(x, y) != 1) continue;
                        inside &= abs(x - 50) <= rx && abs(y - 50) <= ry;
                        if (first < 0) first = x;
                        last = x;
                        n++;
                    }
                    if (fill && first >= 0) rows &= n == last - first + 1;   /* one span per row */
                }
                CHECK(inside);
                CHECK(rows);
                if (asp == 1 && !fill) {
                    int near = 1;
                    for (int32_t y = 0; y < 101; y++)
                        for (int32_t x = 0; x < 101; x++)
                            if (t_Pix(x, y) == 1) {
                                double d = hypot(x - 50, y - 50);
                                near &= fabs(d - r) <= 1.0;
                            }
                    CHECK(near);
                }
            }
        }
    }

    /* a quarter arc stays in its quarter; negative angles add radius lines */
    t_Clear();
    zv_GfxEllipse(NULL, 50, 50, 20, 1, 1, 0, 1.5707964f, 0, 4);
    CHECK_EQ(t_Pix(70, 50), 1);
    CHECK_EQ(t_Pix(50, 30), 1);
    CHECK_EQ(t_Pix(30, 50), 0);
    int quarter = 1;
    for (int32_t y = 0; y < 101; y++)
        for (int32_t x = 0; x < 101; x++)
            if (t_Pix(x, y) == 1) quarter &= x >= 50 && y <= 50;
    CHECK(quarter);
    CHECK_EQ(t_Pix(50, 50), 0);
    t_Clear();
    zv_GfxEllipse(NULL, 50, 50, 20, 1, 1, -0.0f, -1.5707964f, 0, 4);
    CHECK_EQ(t_Pix(50, 50), 1);
    CHECK_EQ(t_Pix(60, 50), 1);
    CHECK_EQ(t_Pix(50, 40), 1);

    /* STEP centre, default colour, and the mode's default aspect */
    zv_GfxScreen(13, 0, 0, -1, 0);
    zv_GfxPset(NULL, 100, 100, 0, 4, 0);
    zv_GfxEllipse(NULL, 60, 0, 60, 0, 0, 0, 6.283186f, 0, 5 | NOCOLOR);
    CHECK_EQ(t_Pix(160, 50), 15);   /* aspect 5/6 on 320 x 200: 60 across, 50 up */
    CHECK_EQ(t_Pix(160, 49), 0);
    CHECK_EQ(t_Pix(220, 100), 15);
}

/* ---- PAINT ---- */

/* The 4-connected region of pixels not equal to border around (x, y). */
static int32_t reference_fill(int32_t x0, int32_t y0, uint32_t border, uint8_t *mark)
{
    int32_t w = gfx_ctx.w, h = gfx_ctx.h, n = 0;
    int32_t *stack = malloc(sizeof(int32_t) * 2 * (size_t)w * (size_t)h * 4);
    size_t top = 0;
    memset(mark, 0, (size_t)w * (size_t)h);
    stack[top++] = x0;
    stack[top++] = y0;
    while (top) {
        int32_t y = stack[--top], x = stack[--top];
        if (x < 0 || y < 0 || x >= w || y >= h || mark[y * w + x] || t_Pix(x, y) == border) continue;
        mark[y * w + x] = 1;
        n++;
        stack[top++] = x + 1; stack[top++] = y;
        stack[top++] = x - 1; stack[top++] = y;
        stack[top++] = x; stack[top++] = y + 1;
        stack[top++] = x; stack[top++] = y - 1;
    }
    free(stack);
    return n;
}

void group_paint(void)
{
    t_Screen(64, 48, 8);
    ZVSTRING empty = t_Str("");
    /* a box border */
    zv_GfxLine(NULL, 10, 10, 30, 30, 2, 1, 0xFFFF, 0);
    zv_GfxPaint(NULL, 20, 20, 4, 2, &empty, 0, 4);
    CHECK_EQ(t_Count(4), 19 * 19);
    CHECK_EQ(t_Count(2), 80);
    CHECK_EQ(t_Pix(0, 0), 0);

    /* a diamond of diagonal lines has diagonal gaps: the fill keeps inside */
    t_Clear();
    zv_GfxLine(NULL, 32, 4, 50, 22, 2, 0, 0xFFFF, 0);
    zv_GfxLine(NULL, 50, 22, 32, 40, 2, 0, 0xFFFF, 0);
    zv_GfxLine(NULL, 32, 40, 14, 22, 2, 0, 0xFFFF, 0);
    zv_GfxLine(NULL, 14, 22, 32, 4, 2, 0, 0xFFFF, 0);
    static uint8_t mark[64 * 48];
    int32_t expect = reference_fill(32, 22, 2, mark);
    zv_GfxPaint(NULL, 32, 22, 4, 2, &empty, 0, 4);
    CHECK_EQ(t_Count(4), expect);
    CHECK_EQ(t_Pix(0, 0), 0);
    CHECK_EQ(t_Pix(32, 2), 0);
    CHECK(expect < 64 * 48 / 2);

    /* starting on the border paints nothing */
    int32_t before = t_Count(0);
    zv_GfxPaint(NULL, 32, 4, 5, 2, &empty, 0, 4);
    CHECK_EQ(t_Count(0), before);
    CHECK_EQ(t_Count(5), 0);

    /* without a border colour the paint colour is the border */
    t_Clear();
    zv_GfxLine(NULL, 0, 0, 9, 9, 4, 1, 0xFFFF, 0);
    zv_GfxPaint(NULL, 5, 5, 4, 0, &empty, 0, 4 | NOBORDER);
    CHECK_EQ(t_Count(4), 100);

    /* a pattern that holds the border colour still ends */
    t_Clear();
    zv_GfxLine(NULL, 10, 10, 30, 30, 2, 1, 0xFFFF, 0);
    ZVSTRING pat = t_Str("\x02\x03\x02\x03\x02\x03\x02\x03\x03\x02\x03\x02\x03\x02\x03\x02");
    zv_GfxPaint(NULL, 20, 20, 0xFFFF0000u, 2, &pat, 1, 4);
    CHECK_EQ(t_Count(2) + t_Count(3), 80 + 19 * 19);
    CHECK_EQ(t_Pix(0, 0), 0);
    CHECK_EQ(t_Pix(11, 11), 2);   /* tiled by screen position */
    CHECK_EQ(t_Pix(12, 11), 3);
    CHECK_EQ(t_Pix(12, 12), 2);

    /* noise: exactly the 4-connected region changes */
    uint32_t seed = 12345;
    for (int32_t y = 0; y < 48; y++)
        for (int32_t x = 0; x < 64; x++) {
            seed = seed * 1103515245u + 12345u;
            zv_GfxPset(NULL, (float)x, (float)y, (seed >> 16) % 3 == 0 ? 1 : 0, 4, 0);
        }
    zv_GfxPset(NULL, 31, 23, 0, 4, 0);
    expect = reference_fill(31, 23, 1, mark);
    int32_t ones = t_Count(1);
    zv_GfxPaint(NULL, 31, 23, 3, 1, &empty, 0, 4);
    CHECK_EQ(t_Count(3), expect);
    CHECK_EQ(t_Count(1), ones);
    int exact = 1;
    for (int32_t y = 0; y < 48; y++)
        for (int32_t x = 0; x < 64; x++) exact &= (t_Pix(x, y) == 3) == (mark[y * 64 + x] == 1);
    CHECK(exact);

    /* the viewport bounds the fill */
    t_Clear();
    zv_GfxView(5, 5, 14, 9, 0, 0, NOCOLOR | NOBORDER | 1);
    zv_GfxPaint(NULL, 7, 7, 6, 1, &empty, 0, 4);
    CHECK_EQ(t_Count(6), 50);
    zv_GfxView(-32768, -32768, -32768, -32768, 0, 0, NOCOLOR | NOBORDER);

    /* a whole large screen fills without deep recursion */
    zv_GfxScreenRes(1024, 768, 8, 1, -1, 0);
    zv_GfxPaint(NULL, 500, 400, 9, 1, &empty, 0, 4);
    CHECK_EQ(t_Count(9), 1024 * 768);
}

/* ---- WINDOW and PMAP ---- */

void group_window(void)
{
    t_Screen(100, 80, 8);
    zv_GfxWindow(-1, -1, 1, 1, 0);
    CHECK_EQ((int32_t)zv_GfxPMap(-1, 0), 0);
    CHECK_EQ((int32_t)zv_GfxPMap(1, 0), 99);
    CHECK_EQ((int32_t)zv_GfxPMap(1, 1), 0);    /* y grows upwards */
    CHECK_EQ((int32_t)zv_GfxPMap(-1, 1), 79);
    int ok = 1;
    for (float lx = -1; lx <= 1.0001f; lx += 0.05f) {
        float px = zv_GfxPMap(lx, 0), back = zv_GfxPMap(px, 2);
        ok &= fabsf(back - lx) <= 1.0f / 99 + 1e-4f;
        float py = zv_GfxPMap(lx, 1), backy = zv_GfxPMap(py, 3);
        ok &= fabsf(backy - lx) <= 1.0f / 79 + 1e-4f;
    }
    CHECK(ok);
    /* physical -> logical -> physical is exact */
    for (int32_t p = 0; p < 100; p++) CHECK_EQ((int32_t)zv_GfxPMap(zv_GfxPMap((float)p, 2), 0), p);

    zv_GfxWindow(0, 10, 10, 0, 1);   /* WINDOW SCREEN: y grows downwards; corners sorted */
    CHECK_EQ((int32_t)zv_GfxPMap(0, 1), 0);
    CHECK_EQ((int32_t)zv_GfxPMap(10, 1), 79);

    /* in a viewport the window maps onto the viewport */
    zv_GfxView(10, 10, 59, 49, 0, 0, NOCOLOR | NOBORDER);
    zv_GfxWindow(0, 0, 1, 1, 0);
    CHECK_EQ((int32_t)zv_GfxPMap(1, 0), 49);
    t_Clear();
    zv_GfxPset(NULL, 0.5f, 0.5f, 3, 4, 0);
    int32_t px = (int32_t)zv_GfxPMap(0.5f, 0) + 10, py = (int32_t)zv_GfxPMap(0.5f, 1) + 10;
    CHECK_EQ(t_Pix(px, py), 3);
    CHECK_EQ(t_Count(3), 1);
    CHECK(fabsf(zv_GfxCursor(2) - 0.5f) < 1e-6f);
    CHECK_EQ((int32_t)zv_GfxCursor(0), px - 10);
    CHECK_EQ(zv_GfxPoint(NULL, 0.5f, 0.5f), 3);
    CHECK_EQ(zv_GfxPoint(NULL, 2, 0.5f), 0xFFFFFFFFu);   /* outside the viewport */
    CHECK_EQ(zv_GfxPoint(NULL, 0, -8388607.0f), (uint32_t)(px - 10));   /* POINT(0) */

    zv_GfxWindow(0, 0, 0, 0, 0);   /* WINDOW alone: back to pixels */
    CHECK_EQ((int32_t)zv_GfxPMap(7, 0), 7);
    zv_GfxWindow(1, 1, 1, 5, 0);   /* an empty window is refused */
    CHECK_EQ((int32_t)zv_GfxPMap(7, 0), 7);
}

/* ---- DRAW ---- */

static void draw(const char *cmd)
{
    ZVSTRING s = t_Str(cmd);
    zv_GfxDraw(NULL, &s);
}

void group_draw(void)
{
    t_Screen(64, 48, 8);
    static uint8_t a[64 * 48], b[64 * 48];
    draw("BM10,10 C3 R10 D10 L10 U10");
    snapshot(a);
    t_Clear();
    zv_GfxLine(NULL, 10, 10, 20, 20, 3, 1, 0xFFFF, 0);
    snapshot(b);
    CHECK(memcmp(a, b, sizeof a) == 0);

    t_Clear();
    draw("BM5,10 TA90 R5");   /* turned a quarter: right becomes up */
    CHECK_EQ(t_Pix(5, 5), 3);
    CHECK_EQ(t_Pix(10, 10), 0);
    draw("TA0");

    t_Clear();
    draw("BM30,30 C2 R4 D4 L4 U4 BM32,32 P5,2");
    CHECK_EQ(t_Count(5), 9);

    t_Clear();
    draw("BM10,40 C1 NR5 D3");   /* N comes back to where it started */
    CHECK_EQ(t_Pix(15, 40), 1);
    CHECK_EQ(t_Pix(10, 43), 1);
    CHECK_EQ(t_Count(1), 9);

    t_Clear();
    draw("BM0,0 S8 R2");   /* scale 8: two units are four pixels */
    CHECK_EQ(t_Count(1), 5);
    draw("S4");

    t_Clear();
    draw("BM20,20 M+3,-3");
    CHECK_EQ(t_Pix(23, 17), 1);
    draw("M30,20");
    CHECK_EQ(t_Pix(30, 20), 1);

    /* broken command strings stop without harm */
    draw("M");
    draw("M5,");
    draw("Q9 R3");
    draw("C");
    draw("TA720");
    draw("R99999999999999999999");
    CHECK(1);
}
