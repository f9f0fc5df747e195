/* The window driver of a graphics library built without X11: it never opens
   a window, so every screen runs on the headless driver. */
#include "gfx.h"

static int gfx_NoX11Open(int32_t w, int32_t h, int32_t flags)
{
    (void)w; (void)h; (void)flags;
    return -1;
}

static void gfx_NoX11Close(void) {}
static void gfx_NoX11Present(void) {}
static void gfx_NoX11Poll(void) {}
static void gfx_NoX11SetTitle(const char *title) { (void)title; }

static void gfx_NoX11SetMouse(int32_t x, int32_t y, int32_t visible, int32_t clip)
{
    (void)x; (void)y; (void)visible; (void)clip;
}

static void gfx_NoX11DesktopSize(int32_t *w, int32_t *h)
{
    *w = 0;
    *h = 0;
}

const GFX_DRIVER gfx_driver_x11 = {"x11", gfx_NoX11Open, gfx_NoX11Close, gfx_NoX11Present, gfx_NoX11Poll,
                                   gfx_NoX11SetTitle, gfx_NoX11SetMouse, gfx_NoX11DesktopSize};
