/* The headless driver: the screen lives only in memory; input comes from
   the event script. */
#include "gfx.h"

/* Opening succeeds without creating anything, presenting merely clears the dirty flag, and polling
   goes to gfx_ScriptPoll through the driver table. */
static int gfx_NullOpen(int32_t w, int32_t h, int32_t flags)
{
    (void)w; (void)h; (void)flags;
    return 0;
}

static void gfx_NullClose(void) {}
static void gfx_NullPresent(void) { gfx_ctx.dirty = 0; }
static void gfx_NullSetTitle(const char *title) { (void)title; }

static void gfx_NullSetMouse(int32_t x, int32_t y, int32_t visible, int32_t clip)
{
    (void)visible; (void)clip;
    GFX_CONTEXT *c = &gfx_ctx;
    /* Negative coordinates leave mouse_in as it is; a point at x == w already counts as outside. */
    if (x >= 0 && y >= 0) c->mouse_in = x < c->w && y < c->h;
}

static void gfx_NullDesktopSize(int32_t *w, int32_t *h)
{
    *w = 0;
    *h = 0;
}

const GFX_DRIVER gfx_driver_null = {"null", gfx_NullOpen, gfx_NullClose, gfx_NullPresent,
                                    gfx_ScriptPoll, gfx_NullSetTitle, gfx_NullSetMouse,
                                    gfx_NullDesktopSize};
