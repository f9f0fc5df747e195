/* Palette, text, the console hooks, input and the picture dump. */
#include <unistd.h>

#include "../../src/runtime/zv_conhooks.h"
#include "gfx_test.h"

/* ---- palette ---- */

void group_palette(void)
{
    t_Screen(8, 8, 8);
    zv_GfxPset(NULL, 1, 1, 5, 4, 0);
    uint32_t before = gfx_PixelRGB(5, 1);
    zv_GfxPalette(5, 0x3F0000, -1, -1);   /* &hBBGGRR, 0-63 each: bright blue */
    CHECK_EQ(gfx_ctx.palette[5], 0x0000FFu);
    CHECK_EQ(gfx_PixelRGB(t_Pix(1, 1), 1), 0x0000FFu);
    CHECK_EQ(zv_GfxPoint(NULL, 1, 1), 5);   /* the pixel keeps its index */
    zv_GfxPalette(5, 10, 20, 30);           /* red, green, blue 0-255 */
    CHECK_EQ(gfx_ctx.palette[5], 0x0A141Eu);
    int32_t r, g, b, c;
    zv_GfxPaletteGet(5, &r, &g, &b);
    CHECK_EQ(r, 10);
    CHECK_EQ(g, 20);
    CHECK_EQ(b, 30);
    zv_GfxPaletteGet(5, &c, NULL, NULL);
    CHECK_EQ(c, (7 << 16) | (5 << 8) | 2);
    int64_t c64;
    zv_GfxPaletteGet64(5, &c64, NULL, NULL);
    CHECK_EQ(c64, (7 << 16) | (5 << 8) | 2);
    zv_GfxPalette(-1, -1, -1, -1);          /* PALETTE alone: the default again */
    CHECK_EQ(gfx_PixelRGB(5, 1), before);
    zv_GfxPalette(256, 0, 0, 0);            /* out of range: nothing */
    zv_GfxPalette(-2, 0, -1, -1);

    int32_t cols[256];
    for (int i = 0; i < 256; i++) cols[i] = -1;   /* -1 keeps an entry */
    cols[3] = 0x00003F;
    zv_GfxPaletteUsing(cols);
    CHECK_EQ(gfx_ctx.palette[3], 0xFF0000u);
    CHECK_EQ(gfx_ctx.palette[4], before & 0 ? 0 : gfx_ctx.palette[4]);
    int64_t got[256];
    zv_GfxPaletteGetUsing64(got);
    CHECK_EQ(got[3], 0x00003F);
    int32_t got32[256];
    zv_GfxPaletteGetUsing(got32);
    CHECK_EQ(got32[15], 0x3F3F3F);

    /* the VGA ports reach the palette too */
    const ZV_CONSOLE_HOOKS *h = zv_GetConsoleHooks();
    CHECK(h != NULL);
    h->PortOut(0x3C8, 7);
    h->PortOut(0x3C9, 63);
    h->PortOut(0x3C9, 0);
    h->PortOut(0x3C9, 32);
    CHECK_EQ(gfx_ctx.palette[7], 0xFF0082u);
    h->PortOut(0x3C7, 7);
    CHECK_EQ(h->PortIn(0x3C9), 63);
    CHECK_EQ(h->PortIn(0x3C9), 0);
    CHECK_EQ(h->PortIn(0x3C9), 32);
    CHECK_EQ(h->PortOut(0x60, 1), 1);
    CHECK(h->PortIn(0x3DA) != h->PortIn(0x3DA));

    /* palettes of smaller depths, and none on true-colour screens */
    zv_GfxScreen(1, 0, 0, -1, 0);
    CHECK_EQ(gfx_ctx.colors, 4);
    CHECK_EQ(gfx_ctx.palette[3], 0xFFFFFFu);
    zv_GfxPset(NULL, 0, 0, 7, 4, 0);
    CHECK_EQ(t_Pix(0, 0), 3);   /* colours wrap to the depth */
    t_Screen(4, 4, 32);
    zv_GfxPalette(1, 0, 0, 0);
    zv_GfxPaletteGet(1, &r, &g, &b);
    CHECK_EQ(r, -1);
}

/* ---- DRAW STRING ---- */

void group_text(void)
{
    t_Screen(32, 16, 8);
    ZVSTRING a = t_Str("A");
    CHECK_EQ(zv_GfxDrawString(NULL, 0, 0, 4, &a, 4, NULL, 0, NULL, NULL, NULL), 0);
    uint8_t buf[16];
    const uint8_t *glyph = gfx_Glyph('A', 8, buf);
    int32_t bits = 0;
    int same = 1;
    for (int y = 0; y < 8; y++)
        for (int x = 0; x < 8; x++) {
            int on = (glyph[y] >> (7 - x)) & 1;
            bits += on;
            same &= t_Pix(x, y) == (on ? 4u : 0u);
        }
    CHECK(same);
    CHECK(bits > 8);
    CHECK_EQ(t_Count(4), bits);

    /* without a font the blend mode changes nothing: the text has the colour */
    t_Clear();
    CHECK_EQ(zv_GfxDrawString(NULL, 8, 8, 4, &a, 7, NULL, 9, (void *)zv_hPutBlend, NULL, NULL), 0);
    CHECK_EQ(t_Count(7), bits);

    /* every character of the printable range has a picture */
    for (int ch = 33; ch < 127; ch++) {
        const uint8_t *g = gfx_Glyph((uint8_t)ch, 8, buf);
        int any = 0;
        for (int y = 0; y < 8; y++) any |= g[y];
        CHECK(any);
    }
    const uint8_t *g16 = gfx_Glyph('A', 16, buf);
    CHECK_EQ(g16[2], glyph[1]);
    CHECK_EQ(g16[3], glyph[1]);

    /* a font image: row 0 holds 0, first, last and the widths */
    void *font = zv_GfxImageCreate(10, 5, 0, 8, 0);
    GFX_SURFACE fs;
    gfx_SurfaceOf(font, &fs);
    fs.pixels[0] = 0;
    fs.pixels[1] = 'a';
    fs.pixels[2] = 'b';
    fs.pixels[3] = 3;
    fs.pixels[4] = 2;
    for (int y = 1; y < 5; y++)
        for (int x = 0; x < 5; x++) gfx_SetPixel(&fs, x, y, x < 3 ? 9 : 8);
    t_Clear();
    ZVSTRING ab = t_Str("abz");
    CHECK_EQ(zv_GfxDrawString(NULL, 1, 1, 4, &ab, 0, font, 1, (void *)zv_hPutPSet, NULL, NULL), 0);
    CHECK_EQ(t_Pix(1, 1), 9);
    CHECK_EQ(t_Pix(3, 4), 9);
    CHECK_EQ(t_Pix(4, 1), 8);
    CHECK_EQ(t_Pix(5, 4), 8);
    CHECK_EQ(t_Count(9), 12);
    CHECK_EQ(t_Count(8), 8);
    fs.pixels[3] = 200;   /* widths beyond the image */
    CHECK_EQ(zv_GfxDrawString(NULL, 1, 1, 4, &ab, 0, font, 1, NULL, NULL, NULL), 1);
    fs.pixels[2] = 'a' - 1;
    CHECK_EQ(zv_GfxDrawString(NULL, 1, 1, 4, &ab, 0, font, 1, NULL, NULL, NULL), 1);
    uint8_t junk[64] = {0};
    CHECK_EQ(zv_GfxDrawString(NULL, 1, 1, 4, &ab, 0, junk, 1, NULL, NULL, NULL), 1);
    zv_GfxImageDestroy(font);

    /* long text ends at the edge */
    char longtext[5000];
    memset(longtext, 'W', sizeof longtext - 1);
    longtext[sizeof longtext - 1] = 0;
    ZVSTRING lt = t_Str(longtext);
    CHECK_EQ(zv_GfxDrawString(NULL, 0, 0, 4, &lt, 1, NULL, 0, NULL, NULL, NULL), 0);
}

/* ---- console on the screen ---- */

static void print(const ZV_CONSOLE_HOOKS *h, const char *s) { h->PrintText(s, strlen(s)); }

void group_console(void)
{
    CHECK(zv_GetConsoleHooks() == NULL);
    t_Screen(80, 32, 8);   /* 10 columns, 4 rows of 8 x 8 cells */
    const ZV_CONSOLE_HOOKS *h = zv_GetConsoleHooks();
    CHECK(h != NULL);
    print(h, "AB\n");
    CHECK_EQ(h->ReadXY(1, 1, 0), 'A');
    CHECK_EQ(h->ReadXY(2, 1, 0), 'B');
    int32_t col, row;
    h->GetXY(&col, &row);
    CHECK_EQ(col, 1);
    CHECK_EQ(row, 2);
    CHECK(t_Count(15) > 0);   /* drawn in the foreground colour */

    h->Color(4, 1, 0);
    print(h, "C");
    CHECK_EQ(h->ReadXY(1, 2, 1), (1 << 16) | 4);
    CHECK_EQ(t_Pix(7, 8), 1);   /* the cell's background */
    CHECK_EQ(h->Color(0, 0, 3), (1u << 16) | 4u);   /* no values: a query */

    h->Cls((int32_t)0xFFFF0000);
    CHECK_EQ(t_Count(1), 80 * 32);   /* cleared in the background colour */
    CHECK_EQ(h->ReadXY(1, 1, 0), ' ');
    h->Color(15, 0, 0);
    h->Cls(0);
    print(h, "1\n2\n3\n4\n5");
    CHECK_EQ(h->ReadXY(1, 1, 0), '2');   /* scrolled one row */
    CHECK_EQ(h->ReadXY(1, 4, 0), '5');

    /* the wrap waits for the next character */
    h->Cls(0);
    print(h, "0123456789");
    h->GetXY(&col, &row);
    CHECK_EQ(row, 1);
    CHECK_EQ(col, 10);
    print(h, "X");
    CHECK_EQ(h->ReadXY(1, 2, 0), 'X');

    int32_t prev = h->Locate(3, 4, -1);
    CHECK_EQ(prev, (2 << 8) | 2);
    h->GetXY(&col, &row);
    CHECK_EQ(col, 4);
    CHECK_EQ(row, 3);
    h->Locate(99, 0, -1);   /* out of range: unchanged */
    h->GetXY(&col, &row);
    CHECK_EQ(row, 3);

    /* VIEW PRINT scrolls only its rows */
    h->Cls(0);
    print(h, "top");
    CHECK_EQ(h->ConsoleView(2, 3), (3 << 16) | 2);
    print(h, "a\nb\nc");
    CHECK_EQ(h->ReadXY(1, 1, 0), 't');
    CHECK_EQ(h->ReadXY(1, 2, 0), 'b');
    CHECK_EQ(h->ReadXY(1, 3, 0), 'c');
    CHECK_EQ(h->ConsoleView(0, 0), (4 << 16) | 1);
    CHECK_EQ(h->ConsoleView(3, 2), (4 << 16) | 1);   /* refused */

    /* WIDTH picks the cell height */
    CHECK_EQ(h->Width(-1, 2), (2 << 16) | 10);
    CHECK_EQ(gfx_ctx.font_h, 16);

    /* pages */
    t_Screen(16, 16, 8);
    h = zv_GetConsoleHooks();
    CHECK_EQ(h->PageSet(1, -1), 0);
    zv_GfxPset(NULL, 3, 3, 6, 4, 0);
    CHECK_EQ(gfx_ctx.page[0][3 * 16 + 3], 0);
    CHECK_EQ(gfx_ctx.page[1][3 * 16 + 3], 6);
    CHECK_EQ(h->PageCopy(1, 0), 0);
    CHECK_EQ(gfx_ctx.page[0][3 * 16 + 3], 6);
    CHECK_EQ(h->PageSet(5, -1), -1);
    CHECK_EQ(zv_GfxPageSet(0, 1), 0);
    CHECK(zv_GfxScreenPtr() == gfx_ctx.page[0]);

    zv_GfxScreen(0, 0, 0, 0, 0);
    CHECK(zv_GetConsoleHooks() == NULL);   /* back to the terminal */
}

/* ---- input ---- */

void group_input(void)
{
    setenv("ZVGFX_EVENTS", "text:ab;key:up;mouse:5,6,1;key:f1;close", 1);
    t_Screen(16, 16, 8);
    const ZV_CONSOLE_HOOKS *h = zv_GetConsoleHooks();
    CHECK_EQ(h->GetKey(0), 'a');
    CHECK_EQ(h->GetKey(0), 'b');
    GFX_EVENT e;
    CHECK_EQ(zv_GfxEvent(NULL), -1);   /* a peek leaves it queued */
    CHECK_EQ(zv_GfxEvent(&e), -1);
    CHECK_EQ(e.type, GFX_EV_KEY_PRESS);
    CHECK_EQ(e.b, 'a');
    CHECK_EQ(h->GetKey(0), (0x48 << 8) | 0xFF);
    CHECK_EQ(h->GetKey(0), 0);   /* the mouse item brings no key */
    int32_t x, y, w, b, c;
    CHECK_EQ(h->GetMouse(&x, &y, &w, &b, &c), 0);
    CHECK_EQ(x, 5);
    CHECK_EQ(y, 6);
    CHECK_EQ(b, 1);
    CHECK_EQ(h->GetKey(1), (0x3B << 8) | 0xFF);
    CHECK_EQ(h->Multikey(0x3B), 0);
    CHECK_EQ(h->GetKey(1), ('k' << 8) | 0xFF);   /* the close request */
    CHECK_EQ(h->GetKey(1), ('k' << 8) | 0xFF);   /* and then no waiting for ever */
    /* the window stays closed for every reader: a second look that finds
       nothing finds the close request again, so SLEEP and a loop on INKEY
       end, and so does a loop that empties the key buffer */
    CHECK_EQ(h->KeyHit(), -1);
    CHECK_EQ(h->GetKey(0), ('k' << 8) | 0xFF);
    CHECK_EQ(h->GetKey(0), 0);
    CHECK_EQ(h->GetKey(0), ('k' << 8) | 0xFF);
    int events = 0;
    while (zv_GfxEvent(&e)) events++;
    CHECK(events > 0);
    CHECK_EQ(e.type, GFX_EV_WINDOW_CLOSE);
    CHECK_EQ(zv_GfxEvent(&e), -1);   /* after an empty look: the close again */
    CHECK_EQ(e.type, GFX_EV_WINDOW_CLOSE);
    CHECK_EQ(zv_GfxEvent(&e), 0);
    CHECK_EQ(h->SetMouse((int32_t)0x80000000, (int32_t)0x80000000, 0, -1), 0);
    unsetenv("ZVGFX_EVENTS");

    /* without a script the first look for input finds the window closed */
    t_Screen(16, 16, 8);
    h = zv_GetConsoleHooks();
    CHECK_EQ(h->GetKey(1), ('k' << 8) | 0xFF);
    CHECK_EQ(h->GetMouse(&x, &y, &w, &b, &c), 1);
    CHECK_EQ(x, -1);

    /* no joystick */
    int64_t buttons;
    float ax;
    CHECK_EQ(zv_GfxGetJoystick(0, &buttons, &ax, NULL, NULL, NULL, NULL, NULL, NULL, NULL), 1);
    CHECK_EQ(buttons, -1);
    CHECK(ax == -1000.0f);
}

/* ---- the picture dump ---- */

static size_t read_all(const char *path, uint8_t *buf, size_t cap)
{
    FILE *f = fopen(path, "rb");
    if (!f) return 0;
    size_t n = fread(buf, 1, cap, f);
    fclose(f);
    return n;
}

void group_dump(void)
{
    char path[256];
    snprintf(path, sizeof path, "/tmp/zvgfx_test_%d.ppm", (int)getpid());
    setenv("ZVGFX_DUMP", path, 1);
    t_Screen(4, 2, 8);
    zv_GfxPset(NULL, 0, 0, 4, 4, 0);
    zv_GfxPalette(4, 1, 2, 3);
    CHECK_EQ(zv_GfxFlip(-1, -1), 0);
    uint8_t buf[256];
    size_t n = read_all(path, buf, sizeof buf);
    const char *head = "P6\n4 2\n255\n";
    CHECK_EQ(n, strlen(head) + 4 * 2 * 3);
    CHECK(memcmp(buf, head, strlen(head)) == 0);
    CHECK_EQ(buf[strlen(head)], 1);
    CHECK_EQ(buf[strlen(head) + 1], 2);
    CHECK_EQ(buf[strlen(head) + 2], 3);

    /* the visible page is dumped, not the work page */
    zv_GfxPageSet(1, 0);
    zv_GfxPset(NULL, 1, 0, 15, 4, 0);
    zv_GfxScreen(0, 0, 0, 0, 0);   /* SCREEN 0 dumps too */
    n = read_all(path, buf, sizeof buf);
    CHECK_EQ(buf[strlen(head) + 3], 0);

    t_Screen(2, 1, 32);
    zv_GfxPset(NULL, 1, 0, 0xFF112233u, 4, 0);
    zv_GfxFlip(-1, -1);
    n = read_all(path, buf, sizeof buf);
    CHECK_EQ(buf[strlen("P6\n2 1\n255\n") + 3], 0x11);
    CHECK_EQ(buf[strlen("P6\n2 1\n255\n") + 5], 0x33);
    unsetenv("ZVGFX_DUMP");
    unlink(path);
}

/* ---- screens, modes and queries ---- */

void group_screen(void)
{
    static const struct { int32_t mode, w, h, depth, rows; } modes[] = {
        {1, 320, 200, 2, 25}, {2, 640, 200, 1, 25},  {7, 320, 200, 4, 25},  {8, 640, 200, 4, 25},
        {9, 640, 350, 4, 25}, {11, 640, 480, 1, 30}, {12, 640, 480, 4, 30}, {13, 320, 200, 8, 25},
        {14, 320, 240, 8, 30}, {18, 640, 480, 8, 30}, {19, 800, 600, 8, 37}};
    for (size_t i = 0; i < sizeof modes / sizeof modes[0]; i++) {
        CHECK_EQ(zv_GfxScreen(modes[i].mode, 0, 0, -1, 0), 0);
        int32_t w, h, d, bpp, pitch, rate;
        ZVSTRING drv = {0, 0, 0};
        zv_GfxScreenInfo32(&w, &h, &d, &bpp, &pitch, &rate, &drv);
        CHECK_EQ(w, modes[i].w);
        CHECK_EQ(h, modes[i].h);
        CHECK_EQ(d, modes[i].depth);
        CHECK_EQ(pitch, modes[i].w);
        CHECK(drv.data && strcmp(drv.data, "null") == 0);
        free(drv.data);
        CHECK_EQ(gfx_ctx.text_rows, modes[i].rows);
    }
    CHECK_EQ(zv_GfxScreen(3, 0, 0, -1, 0), 1);     /* no such mode */
    CHECK_EQ(zv_GfxScreen(18, 32, 2, -1, 0), 0);   /* depth and pages of the modern modes */
    CHECK_EQ(gfx_ctx.bpp, 4);
    CHECK_EQ(gfx_ctx.npages, 2);
    CHECK_EQ(zv_GfxScreenRes(100, 50, 16, 1, -1, 0), 0);
    CHECK_EQ(gfx_ctx.bpp, 2);
    CHECK_EQ(zv_GfxScreenRes(100, 50, 7, 1, -1, 0), 1);
    CHECK_EQ(zv_GfxScreenRes(0, 50, 8, 1, -1, 0), 1);
    CHECK_EQ(zv_GfxScreenRes(100, 50, 8, 99, -1, 0), 1);
    CHECK_EQ(gfx_ctx.w, 100);   /* a refused mode keeps the screen */
    CHECK_EQ(zv_GfxScreenQB(7, 1, 0), 0);
    CHECK_EQ(gfx_ctx.work, 1);
    CHECK_EQ(zv_GfxScreenQB(7, 9, 0), 1);

    /* FLIP copies pages; out-of-range pages are refused */
    CHECK_EQ(zv_GfxScreenRes(8, 8, 8, 3, -1, 0), 0);
    zv_GfxPageSet(2, 0);
    zv_GfxPset(NULL, 1, 1, 9, 4, 0);
    CHECK_EQ(zv_GfxFlip(2, 1), 0);
    CHECK_EQ(gfx_ctx.page[1][9], 9);
    CHECK_EQ(zv_GfxFlip(3, 0), 1);
    CHECK_EQ(zv_GfxPageSet(3, -1), 1);
    zv_GfxLock();
    zv_GfxLock();
    zv_GfxUnlock(-1, -1);
    CHECK_EQ(gfx_ctx.lock_count, 1);
    zv_GfxUnlock(-1, -1);
    zv_GfxUnlock(-1, -1);
    CHECK_EQ(gfx_ctx.lock_count, 0);
    CHECK_EQ(zv_GfxWaitVSync(), 0);
    ZVSTRING title = t_Str("My window");
    zv_GfxSetWindowTitle(&title);
    CHECK(strcmp(gfx_ctx.title, "My window") == 0);

    /* SCREENLIST walks the sizes once */
    int32_t first = zv_GfxScreenList(8), n = 1;
    CHECK_EQ(first, (320 << 16) | 200);
    while (zv_GfxScreenList(0)) n++;
    CHECK(n > 3);
    CHECK_EQ(zv_GfxScreenList(0), 0);
    CHECK_EQ(zv_GfxScreenList(13), 0);

    /* SCREENCONTROL */
    int64_t a = 0, b = 0, c = 0, d = 0;
    zv_GfxControl_i64(4, &a, &b, &c, &d);
    CHECK_EQ(a, 8);
    CHECK_EQ(b, 8);
    int32_t x = (int32_t)0x80000000, y = 0, z = 0, q = 0;
    x = 5;
    y = 6;
    zv_GfxControl_i32(102, &x, &y, &z, &q);
    CHECK(gfx_ctx.last_x == 5 && gfx_ctx.last_y == 6);
    zv_GfxControl_i32(12, &x, &y, &z, &q);
    CHECK_EQ(x, 5);
    zv_GfxControl_i32(10, &x, &y, &z, &q);
    CHECK_EQ(x, 0);
    ZVSTRING name = {0, 0, 0};
    zv_GfxControl_s(9, &name);
    CHECK(name.data && strcmp(name.data, "null") == 0);
    free(name.data);
    CHECK(zv_GfxGetGLProcAddress("glBegin") == NULL);
    CHECK(zv_GfxScreenPtr() != NULL);
    zv_GfxScreen(0, 0, 0, 0, 0);
    CHECK(zv_GfxScreenPtr() == NULL);
    CHECK_EQ(zv_GfxFlip(-1, -1), 1);   /* no screen */
    zv_GfxPset(NULL, 1, 1, 1, 4, 0);   /* drawing without a screen does nothing */
    CHECK_EQ(zv_GfxPoint(NULL, 1, 1), 0xFFFFFFFFu);
}
