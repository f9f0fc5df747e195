/* Screen modes, SCREEN, SCREENRES, pages, FLIP, locking, the window title,
   and the picture dump of the visible page. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

#include "gfx.h"

/* Builds, switches and tears down the single graphics screen kept in gfx_ctx. Numbered modes and
   free sizes both end in gfx_OpenScreen, which closes the previous screen, allocates zeroed pages
   and then attaches a driver that shows them. The zv_ entry points take gfx_Lock around their use
   of that shared state, while the gfx_ functions here do no locking of their own. Page flips and
   the final unlock push the picture out through the driver. */
typedef struct GFX_MODE {
    int32_t mode, w, h, depth, pages, font_h;
} GFX_MODE;

/* depth 0: the depth argument of SCREEN chooses it */
static const GFX_MODE gfx_modes[] = {
    {1, 320, 200, 2, 1, 8},    {2, 640, 200, 1, 1, 8},    {7, 320, 200, 4, 8, 8},
    {8, 640, 200, 4, 4, 8},    {9, 640, 350, 4, 2, 14},   {11, 640, 480, 1, 1, 16},
    {12, 640, 480, 4, 1, 16},  {13, 320, 200, 8, 1, 8},   {14, 320, 240, 0, 1, 8},
    {15, 400, 300, 0, 1, 8},   {16, 512, 384, 0, 1, 16},  {17, 640, 400, 0, 1, 16},
    {18, 640, 480, 0, 1, 16},  {19, 800, 600, 0, 1, 16},  {20, 1024, 768, 0, 1, 16},
    {21, 1280, 1024, 0, 1, 16}};

/* Keeps the int32_t pitch far from overflow: 16384 pixels of 4 bytes make 65536 bytes a row. */
#define GFX_MAX_SIDE 16384

static const GFX_MODE *gfx_FindMode(int32_t mode)
{
    for (size_t i = 0; i < sizeof gfx_modes / sizeof gfx_modes[0]; i++)
        if (gfx_modes[i].mode == mode) return &gfx_modes[i];
    return NULL;
}

/* A preset next_driver outranks flags, and flags of -1 outrank the environment. */
static const GFX_DRIVER *gfx_ChooseDriver(int32_t flags)
{
    if (gfx_ctx.next_driver) return gfx_ctx.next_driver;
    if (flags == -1) return &gfx_driver_null;
    const char *env = getenv("ZVGFX_DRIVER");
    if (env && strcmp(env, "null") == 0) return &gfx_driver_null;
    return &gfx_driver_x11;
}

/* Does nothing when no screen is open. Hooks go first and the driver is closed before the pages
   are freed, so neither is left working on released memory. */
void gfx_CloseScreen(void)
{
    GFX_CONTEXT *c = &gfx_ctx;
    if (!c->active) return;
    gfx_RemoveHooks();
    if (c->driver) c->driver->Close();
    c->driver = NULL;
    for (int i = 0; i < GFX_MAX_PAGES; i++) {
        free(c->page[i]);
        c->page[i] = NULL;
    }
    free(c->text_chars);
    free(c->text_attr);
    c->text_chars = NULL;
    c->text_attr = NULL;
    c->active = 0;
}

int32_t gfx_OpenScreen(int32_t w, int32_t h, int32_t depth, int32_t pages, int32_t flags, int32_t mode)
{
    GFX_CONTEXT *c = &gfx_ctx;
    int32_t bpp = gfx_DepthBpp(depth);
    if (bpp == 0 || w <= 0 || h <= 0 || w > GFX_MAX_SIDE || h > GFX_MAX_SIDE) return GFX_ERR_ILLEGAL_CALL;
    if (pages <= 0) pages = 1;
    if (pages > GFX_MAX_PAGES) return GFX_ERR_ILLEGAL_CALL;
    /* Arguments are checked before this point, so an illegal call leaves the old screen running.
       Running out of memory below does not: the old screen is already gone. */
    gfx_CloseScreen();
    size_t bytes = (size_t)w * (size_t)bpp * (size_t)h;
    for (int32_t i = 0; i < pages; i++) {
        c->page[i] = calloc(bytes ? bytes : 1, 1);
        if (c->page[i] == NULL) {
            /* active is still 0 here, so gfx_CloseScreen would return early and never free these
               pages. */
            for (int32_t k = 0; k < i; k++) { free(c->page[k]); c->page[k] = NULL; }
            return GFX_ERR_NO_MEMORY;
        }
    }
    c->mode = mode;
    c->w = w;
    c->h = h;
    c->depth = depth == 15 ? 16 : depth == 24 ? 32 : depth;
    c->bpp = bpp;
    c->pitch = w * bpp;
    c->npages = pages;
    c->work = 0;
    c->visible = 0;
    /* Depth 4 gives 16 colours and depth 8 gives 256; 0 marks a screen deeper than 8 bits. */
    c->colors = depth <= 8 ? 1 << depth : 0;
    c->fg = depth == 1 ? 1 : depth == 2 ? 3 : depth <= 8 ? 15 : 0xFFFFFFFFu;
    c->bg = 0;
    /* Modes 1 to 13 are taken to fill a 4:3 display, so pixels need not be square: 320x200 gives
       4/3 * 200/320 = 0.833. Other screens use 1. */
    c->aspect = mode >= 1 && mode <= 13 ? (4.0f / 3.0f) * (float)h / (float)w : 1.0f;
    const GFX_MODE *m = gfx_FindMode(mode);
    c->font_h = m ? m->font_h : h >= 400 ? 16 : 8;
    c->draw_scale = 4;
    c->draw_angle = 0;
    c->draw_ta = 0;
    c->draw_color_set = 0;
    c->lock_count = 0;
    gfx_ResetView();
    gfx_DefaultPalette();
    c->active = 1;
    gfx_TextReset();
    gfx_InputReset();
    const GFX_DRIVER *d = gfx_ChooseDriver(flags);
    /* A driver that cannot open does not fail the call; the null driver takes over and drawing
       still reaches the pages. */
    if (d->Open(w, h, flags) != 0) {
        d = &gfx_driver_null;
        d->Open(w, h, flags);
    }
    c->driver = d;
    /* A title set while no screen was open is applied now. */
    if (c->title[0] && d->SetTitle) d->SetTitle(c->title);
    gfx_InstallHooks();
    gfx_ScriptStart();
    gfx_MarkDirty();
    return GFX_OK;
}

static int32_t gfx_ScreenMode(int32_t mode, int32_t depth, int32_t pages, int32_t flags)
{
    if (mode == 0) {
        gfx_DumpVisible();
        gfx_CloseScreen();
        return GFX_OK;
    }
    const GFX_MODE *m = gfx_FindMode(mode);
    if (m == NULL) return GFX_ERR_ILLEGAL_CALL;
    /* The table's depth beats the argument: mode 13 stays at 8 bits even if 32 is asked for, while
       mode 18 takes 32, or 8 when none is given. */
    int32_t d = m->depth ? m->depth : depth ? depth : 8;
    return gfx_OpenScreen(m->w, m->h, d, pages > 0 ? pages : m->pages, flags, mode);
}

int32_t zv_GfxScreen(int32_t mode, int32_t depth, int32_t pages, int32_t flags, int32_t refresh)
{
    (void)refresh;
    gfx_Lock();
    int32_t r = gfx_ScreenMode(mode, depth, pages, flags);
    gfx_Unlock();
    return gfx_SetErr(r);
}

int32_t zv_GfxScreenQB(int32_t mode, int32_t active, int32_t visible)
{
    gfx_Lock();
    int32_t r = GFX_OK;
    /* Asking for the mode already open keeps the screen and its contents, so only the page
       selection below takes effect. */
    if (!gfx_ctx.active || gfx_ctx.mode != mode || mode == 0) r = gfx_ScreenMode(mode, 0, 0, 0);
    /* zv_GfxPageSet takes gfx_Lock again while it is held here, so that lock must be recursive. */
    if (r == GFX_OK && mode != 0 && (active >= 0 || visible >= 0))
        r = zv_GfxPageSet(active, visible);
    gfx_Unlock();
    return gfx_SetErr(r);
}

int32_t zv_GfxScreenRes(int32_t w, int32_t h, int32_t depth, int32_t pages, int32_t flags,
                        int32_t refresh)
{
    (void)refresh;
    gfx_Lock();
    /* Mode 0 matches no table entry, so the font height follows the screen height: 16 from 400
       rows up, otherwise 8. */
    int32_t r = gfx_OpenScreen(w, h, depth ? depth : 8, pages, flags, 0);
    gfx_Unlock();
    return gfx_SetErr(r);
}

int32_t zv_GfxPageSet(int32_t work, int32_t visible)
{
    gfx_Lock();
    GFX_CONTEXT *c = &gfx_ctx;
    int32_t r = GFX_OK;
    /* -1 leaves a page as it is. Both numbers are checked before either is stored, so a bad one
       changes nothing. */
    if (!c->active || work >= c->npages || visible >= c->npages || work < -1 || visible < -1) {
        r = GFX_ERR_ILLEGAL_CALL;
    } else {
        if (work >= 0) c->work = work;
        if (visible >= 0 && visible != c->visible) {
            c->visible = visible;
            gfx_MarkDirty();
        }
    }
    gfx_Unlock();
    return r;
}

int32_t zv_GfxFlip(int32_t from, int32_t to)
{
    gfx_Lock();
    GFX_CONTEXT *c = &gfx_ctx;
    int32_t r = GFX_OK;
    if (from == -1) from = c->work;
    if (to == -1) to = c->visible;
    if (!c->active || from < 0 || to < 0 || from >= c->npages || to >= c->npages) {
        r = GFX_ERR_ILLEGAL_CALL;
    } else {
        /* memcpy must not be given overlapping buffers, hence the test for the same page. */
        if (from != to) memcpy(c->page[to], c->page[from], (size_t)c->pitch * (size_t)c->h);
        gfx_MarkDirty();
        /* While a lock count is held the copy is only marked dirty; zv_GfxUnlock presents it once
           the count returns to 0. */
        if (c->driver && c->lock_count == 0) c->driver->Present();
        gfx_DumpVisible();
    }
    gfx_Unlock();
    return r;
}

void zv_GfxLock(void)
{
    gfx_Lock();
    /* Only the count outlasts this call, not the mutex. Nested locks need as many unlocks. */
    gfx_ctx.lock_count++;
    gfx_Unlock();
}

void zv_GfxUnlock(int32_t start, int32_t end)
{
    (void)start;
    (void)end;
    gfx_Lock();
    if (gfx_ctx.lock_count > 0) gfx_ctx.lock_count--;
    gfx_MarkDirty();
    if (gfx_ctx.lock_count == 0 && gfx_ctx.active && gfx_ctx.driver) gfx_ctx.driver->Present();
    gfx_Unlock();
}

/* The pointer addresses the current work page and dies when the screen is closed or reopened. */
void *zv_GfxScreenPtr(void)
{
    gfx_Lock();
    void *p = gfx_ctx.active ? gfx_ctx.page[gfx_ctx.work] : NULL;
    gfx_Unlock();
    return p;
}

int32_t zv_GfxWaitVSync(void)
{
    gfx_Lock();
    /* Decided under the lock, but the sleep comes after unlocking so other threads are not held
       up. */
    int wait = gfx_ctx.active && gfx_ctx.driver == &gfx_driver_x11;
    if (gfx_ctx.active && gfx_ctx.driver) gfx_ctx.driver->Present();
    gfx_Unlock();
    if (wait) {
        /* to the next 60 Hz tick of the monotonic clock */
        struct timespec now;
        clock_gettime(CLOCK_MONOTONIC, &now);
        const int64_t frame = 16666667;
        int64_t ns = (int64_t)now.tv_sec * 1000000000 + now.tv_nsec;
        /* At 20000000 ns the remainder is 3333333, leaving 13333334 to sleep. Exactly on a tick it
           waits a whole frame. */
        int64_t rest = frame - ns % frame;
        struct timespec d = {0, (long)rest};
        nanosleep(&d, NULL);
    }
    return GFX_OK;
}

void zv_GfxSetWindowTitle(ZVSTRING *title)
{
    size_t len;
    const char *t = gfx_StrData(title, &len);
    gfx_Lock();
    if (len >= sizeof gfx_ctx.title) len = sizeof gfx_ctx.title - 1;
    memcpy(gfx_ctx.title, t, len);
    gfx_ctx.title[len] = 0;
    if (gfx_ctx.active && gfx_ctx.driver && gfx_ctx.driver->SetTitle)
        gfx_ctx.driver->SetTitle(gfx_ctx.title);
    gfx_Unlock();
    /* Released last, because t may point into this string's own data. */
    gfx_StrRelease(title);
}

/* Writes the visible page as a binary PPM when ZVGFX_DUMP names a file. */
void gfx_DumpVisible(void)
{
    GFX_CONTEXT *c = &gfx_ctx;
    const char *path = getenv("ZVGFX_DUMP");
    if (!c->active || path == NULL || *path == 0) return;
    FILE *f = fopen(path, "wb");
    if (f == NULL) return;
    fprintf(f, "P6\n%d %d\n255\n", (int)c->w, (int)c->h);
    GFX_SURFACE s;
    gfx_ScreenSurface(c->visible, &s);
    uint8_t *row = malloc((size_t)c->w * 3);
    if (row) {
        for (int32_t y = 0; y < c->h; y++) {
            for (int32_t x = 0; x < c->w; x++) {
                /* Goes through gfx_PixelRGB so that screens of different depths all give three
                   bytes per pixel. */
                uint32_t rgb = gfx_PixelRGB(gfx_GetPixel(&s, x, y), c->bpp);
                row[3 * x] = (uint8_t)(rgb >> 16);
                row[3 * x + 1] = (uint8_t)(rgb >> 8);
                row[3 * x + 2] = (uint8_t)rgb;
            }
            fwrite(row, 3, (size_t)c->w, f);
        }
        free(row);
    }
    fclose(f);
}

/* Runs at normal process exit, dumping the picture while its pages still exist. After SCREEN 0 the
   screen is inactive, so nothing is written twice. */
__attribute__((destructor)) static void gfx_AtExit(void)
{
    gfx_Lock();
    gfx_DumpVisible();
    gfx_CloseScreen();
    gfx_Unlock();
}
