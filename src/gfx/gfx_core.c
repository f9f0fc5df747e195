/* The library's state and lock, pixel access, colours and drawing targets. */
#include <string.h>

#include "gfx.h"

/* Keeps the shared context with its lock, and gives the drawing code one way to reach pixels,
   whether they belong to a screen page or an image. gfx_SurfaceOf or gfx_ScreenSurface fills a
   GFX_SURFACE, gfx_ColorToNative turns a colour into the stored value, and the pixel and span
   writers clip to the surface's rectangle before storing. Functions that read gfx_ctx here don't
   lock it, so the caller must hold gfx_Lock. */
GFX_CONTEXT gfx_ctx;

static pthread_mutex_t gfx_mutex;
static pthread_once_t gfx_mutex_once = PTHREAD_ONCE_INIT;

/* The mutex is recursive, so a thread that already holds the lock may take it again. pthread_once
   in the lock functions makes this run before the first use. */
static void gfx_MutexInit(void)
{
    pthread_mutexattr_t attr;
    pthread_mutexattr_init(&attr);
    pthread_mutexattr_settype(&attr, PTHREAD_MUTEX_RECURSIVE);
    pthread_mutex_init(&gfx_mutex, &attr);
    pthread_mutexattr_destroy(&attr);
}

/* ERR is kept by the base runtime; the library's own tests link without it. */
int32_t zv__ErrorSet(int32_t n) __attribute__((weak));

/* A weak function that wasn't linked has a null address, and then the code is simply returned. */
int32_t gfx_SetErr(int32_t code) { return zv__ErrorSet ? zv__ErrorSet(code) : code; }

void gfx_Lock(void)
{
    pthread_once(&gfx_mutex_once, gfx_MutexInit);
    pthread_mutex_lock(&gfx_mutex);
}

int gfx_TryLock(void)
{
    pthread_once(&gfx_mutex_once, gfx_MutexInit);
    return pthread_mutex_trylock(&gfx_mutex) == 0;
}

void gfx_Unlock(void) { pthread_mutex_unlock(&gfx_mutex); }

/* Depth 15 shares the two-byte layout and 24 takes four bytes like 32. A result of 0 marks an
   unsupported depth. */
int32_t gfx_DepthBpp(int32_t depth)
{
    switch (depth) {
        case 1: case 2: case 4: case 8: return 1;
        case 15: case 16: return 2;
        case 24: case 32: return 4;
        default: return 0;
    }
}

uint32_t gfx_MaskColor(int32_t bpp)
{
    return bpp == 1 ? GFX_MASK_8 : bpp == 2 ? GFX_MASK_16 : GFX_MASK_32;
}

/* Up to 8 bits the colour is a palette index cut to the depth, so depth 4 keeps 0 to 15. Depths 15
   and 16 pack to 5-6-5 bits: 0xFF8040 becomes 0xFC08. */
uint32_t gfx_ColorToNative(uint32_t color, int32_t depth)
{
    if (depth <= 8) return color & ((1u << depth) - 1u);
    if (depth <= 16)
        return ((color >> 8) & 0xF800u) | ((color >> 5) & 0x07E0u) | ((color >> 3) & 0x001Fu);
    return color;
}

uint32_t gfx_NativeToColor(uint32_t value, int32_t depth)
{
    if (depth <= 8) return value;
    if (depth <= 16) {
        uint32_t r = (value >> 11) & 31, g = (value >> 5) & 63, b = value & 31;
        /* The top bits are repeated at the bottom so that full intensity stays full: 31 becomes
           248 | 7 = 255, where the shift alone would stop at 248. */
        r = (r << 3) | (r >> 2);
        g = (g << 2) | (g >> 4);
        b = (b << 3) | (b >> 2);
        return 0xFF000000u | (r << 16) | (g << 8) | b;
    }
    return value;
}

uint32_t gfx_ColorFromArg(uint32_t color, uint32_t coordtype, int32_t depth)
{
    if (coordtype & GFX_FLAG_DEFCOLOR) return gfx_ColorToNative(gfx_ctx.fg, depth);
    return gfx_ColorToNative(color, depth);
}

uint32_t gfx_PaletteRGB(int32_t index) { return gfx_ctx.palette[index & 0xFF] & 0xFFFFFFu; }

uint32_t gfx_PixelRGB(uint32_t value, int32_t bpp)
{
    if (bpp == 1) return gfx_PaletteRGB((int32_t)value);
    if (bpp == 2) return gfx_NativeToColor(value, 16) & 0xFFFFFFu;
    return value & 0xFFFFFFu;
}

uint32_t gfx_GetPixel(const GFX_SURFACE *s, int32_t x, int32_t y)
{
    /* Reading is limited by the surface and not by the clip rectangle, so pixels outside the view
       can be read. Outside the surface the result is 0, which a real pixel can hold too. */
    if (x < 0 || y < 0 || x >= s->w || y >= s->h) return 0;
    const uint8_t *p = s->pixels + (size_t)y * (size_t)s->pitch + (size_t)x * (size_t)s->bpp;
    switch (s->bpp) {
        case 1: return *p;
        case 2: { uint16_t v; memcpy(&v, p, 2); return v; }
        default: { uint32_t v; memcpy(&v, p, 4); return v; }
    }
}

static inline void gfx_Store(uint8_t *p, int32_t bpp, uint32_t value)
{
    if (bpp == 1) *p = (uint8_t)value;
    else if (bpp == 2) { uint16_t v = (uint16_t)value; memcpy(p, &v, 2); }
    else memcpy(p, &value, 4);
}

void gfx_SetPixel(GFX_SURFACE *s, int32_t x, int32_t y, uint32_t value)
{
    /* The clip rectangle is the only bounds check on writes, so it must lie within the surface. */
    if (x < s->cx1 || x > s->cx2 || y < s->cy1 || y > s->cy2) return;
    gfx_Store(s->pixels + (size_t)y * (size_t)s->pitch + (size_t)x * (size_t)s->bpp, s->bpp, value);
}

void gfx_HSpan(GFX_SURFACE *s, int32_t x1, int32_t x2, int32_t y, uint32_t value)
{
    if (x1 > x2) { int32_t t = x1; x1 = x2; x2 = t; }
    /* Spans wholly outside are dropped before clamping; after that x1 <= x2 holds and the memset
       length is at least 1. */
    if (y < s->cy1 || y > s->cy2 || x2 < s->cx1 || x1 > s->cx2) return;
    if (x1 < s->cx1) x1 = s->cx1;
    if (x2 > s->cx2) x2 = s->cx2;
    uint8_t *p = s->pixels + (size_t)y * (size_t)s->pitch + (size_t)x1 * (size_t)s->bpp;
    if (s->bpp == 1) {
        memset(p, (int)(value & 0xFF), (size_t)(x2 - x1 + 1));
        return;
    }
    for (int32_t x = x1; x <= x2; x++, p += s->bpp) gfx_Store(p, s->bpp, value);
}

/* Only the rows are sorted and clipped here; gfx_HSpan does the same for the columns. */
void gfx_FillRect(GFX_SURFACE *s, int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t value)
{
    if (y1 > y2) { int32_t t = y1; y1 = y2; y2 = t; }
    if (y1 < s->cy1) y1 = s->cy1;
    if (y2 > s->cy2) y2 = s->cy2;
    for (int32_t y = y1; y <= y2; y++) gfx_HSpan(s, x1, x2, y, value);
}

/* Fills in a snapshot: a surface made before a change of view keeps the old clip and origin. */
void gfx_ScreenSurface(int32_t page, GFX_SURFACE *s)
{
    GFX_CONTEXT *c = &gfx_ctx;
    s->pixels = c->page[page];
    s->w = c->w;
    s->h = c->h;
    s->pitch = c->pitch;
    s->bpp = c->bpp;
    s->depth = c->depth;
    s->cx1 = c->vx1;
    s->cy1 = c->vy1;
    s->cx2 = c->vx2;
    s->cy2 = c->vy2;
    s->ox = c->view_screen ? 0 : c->vx1;
    s->oy = c->view_screen ? 0 : c->vy1;
    s->is_screen = 1;
}

int gfx_SurfaceOf(void *target, GFX_SURFACE *s)
{
    if (target == NULL) {
        if (!gfx_ctx.active) return 0;
        gfx_ScreenSurface(gfx_ctx.work, s);
        return 1;
    }
    GFX_IMAGE_HDR copy;
    if (!gfx_ImageHeader(target, &copy)) return 0;
    const GFX_IMAGE_HDR *hdr = &copy;
    /* The pixels of an image start right behind its header. */
    s->pixels = (uint8_t *)target + sizeof(GFX_IMAGE_HDR);
    s->w = (int32_t)hdr->width;
    s->h = (int32_t)hdr->height;
    s->pitch = (int32_t)hdr->pitch;
    s->bpp = hdr->bpp;
    /* A depth of 0 in the header is replaced by the storage size, so 2 bytes per pixel give 16. */
    s->depth = hdr->depth ? (int32_t)hdr->depth : hdr->bpp * 8;
    s->cx1 = 0;
    s->cy1 = 0;
    s->cx2 = s->w - 1;
    s->cy2 = s->h - 1;
    s->ox = 0;
    s->oy = 0;
    s->is_screen = 0;
    return 1;
}

void gfx_MarkDirty(void) { gfx_ctx.dirty = 1; }
