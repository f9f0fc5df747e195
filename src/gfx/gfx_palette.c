/* The palette of palette screens: defaults, PALETTE, PALETTE GET and USING.
   Two-value form: the colour is &hBBGGRR with components 0-63; four-value
   form: red, green and blue 0-255. */
#include "gfx.h"

/* Keeps colours as 0xRRGGBB values in gfx_ctx.palette and converts them to and from the forms a
   caller passes. Setters take the lock, change entries and mark the screen dirty; getters read
   under the same lock and leave the palette alone. The single-entry calls accept an index below
   gfx_ctx.colors on an active screen, while the array calls walk gfx_ctx.colors elements, so the
   caller's array must be at least that long. */
static const uint32_t gfx_cga16[16] = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

void gfx_DefaultPalette(void)
{
    GFX_CONTEXT *c = &gfx_ctx;
    /* Clearing first matters because the branches below fill only part of the table; entries 248
       to 255 stay black even in the last branch. */
    for (int i = 0; i < 256; i++) c->palette[i] = 0;
    if (c->depth == 1) {
        c->palette[1] = 0xFFFFFF;
    } else if (c->depth == 2) {
        c->palette[1] = 0x55FFFF;
        c->palette[2] = 0xFF55FF;
        c->palette[3] = 0xFFFFFF;
    } else {
        for (int i = 0; i < 16; i++) c->palette[i] = gfx_cga16[i];
        /* Sixteen greys: step 4 is 4 * 17 = 68, so entry 20 becomes 0x444444, and entry 31 reaches
           0xFFFFFF. */
        for (int i = 16; i < 32; i++) c->palette[i] = (uint32_t)(i - 16) * 17u * 0x010101u;
        for (int i = 32; i < 248; i++) {
            /* A 6 x 6 x 6 colour cube with blue changing fastest: entry 83 gives k = 51, so the
               steps are 1, 2 and 3 and the colour is 0x336699. */
            uint32_t k = (uint32_t)(i - 32);
            c->palette[i] = ((k / 36) * 51u << 16) | ((k / 6 % 6) * 51u << 8) | (k % 6) * 51u;
        }
    }
    gfx_MarkDirty();
}

/* Repeats the top two bits at the bottom, so 63 becomes 255 rather than 252. */
static uint32_t gfx_Expand6(uint32_t v) { v &= 0x3F; return (v << 2) | (v >> 4); }

/* Drops the low two bits of each component and swaps red and blue: 0xAA5500 packs to 0x00152A,
   which gfx_UnpackBGR6 turns back into 0xAA5500. */
static int32_t gfx_PackBGR6(uint32_t rgb)
{
    return (int32_t)((((rgb >> 2) & 0x3F) << 16) | (((rgb >> 10) & 0x3F) << 8) |
                     ((rgb >> 18) & 0x3F));
}

static uint32_t gfx_UnpackBGR6(uint32_t v)
{
    return (gfx_Expand6(v) << 16) | (gfx_Expand6(v >> 8) << 8) | gfx_Expand6(v >> 16);
}

static int gfx_PaletteIndexOk(int32_t index)
{
    return gfx_ctx.active && gfx_ctx.colors > 0 && index >= 0 && index < gfx_ctx.colors;
}

void zv_GfxPalette(int32_t index, int32_t color, int32_t green, int32_t blue)
{
    gfx_Lock();
    if (index == -1 && color == -1 && green == -1 && blue == -1) {
        if (gfx_ctx.active && gfx_ctx.colors > 0) gfx_DefaultPalette();
    } else if (gfx_PaletteIndexOk(index)) {
        /* A negative colour in the two-value form leaves the entry as it was. */
        if (green < 0 && blue < 0) {
            if (color >= 0) gfx_ctx.palette[index] = gfx_UnpackBGR6((uint32_t)color);
        } else {
            gfx_ctx.palette[index] = ((uint32_t)(color & 0xFF) << 16) |
                                     ((uint32_t)(green & 0xFF) << 8) | (uint32_t)(blue & 0xFF);
        }
        gfx_MarkDirty();
    }
    gfx_Unlock();
}

void zv_GfxPaletteUsing(int32_t *colors)
{
    if (!colors) return;
    gfx_Lock();
    if (gfx_ctx.active)
        for (int32_t i = 0; i < gfx_ctx.colors; i++)
            if (colors[i] >= 0) gfx_ctx.palette[i] = gfx_UnpackBGR6((uint32_t)colors[i]);
    gfx_MarkDirty();
    gfx_Unlock();
}

void zv_GfxPaletteUsing64(int64_t *colors)
{
    if (!colors) return;
    gfx_Lock();
    if (gfx_ctx.active)
        for (int32_t i = 0; i < gfx_ctx.colors; i++)
            if (colors[i] >= 0) gfx_ctx.palette[i] = gfx_UnpackBGR6((uint32_t)colors[i]);
    gfx_MarkDirty();
    gfx_Unlock();
}

static void gfx_PaletteRead(int32_t index, int64_t *color, int64_t *green, int64_t *blue)
{
    uint32_t rgb = gfx_PaletteIndexOk(index) ? gfx_ctx.palette[index] : 0;
    int ok = gfx_PaletteIndexOk(index);
    /* Without both extra pointers the answer is one packed value. In either form -1 marks a bad
       index, since 0 is a valid black. */
    if (green == NULL || blue == NULL) {
        if (color) *color = ok ? gfx_PackBGR6(rgb) : -1;
        return;
    }
    if (color) *color = ok ? (int64_t)((rgb >> 16) & 0xFF) : -1;
    *green = ok ? (int64_t)((rgb >> 8) & 0xFF) : -1;
    *blue = ok ? (int64_t)(rgb & 0xFF) : -1;
}

void zv_GfxPaletteGet(int32_t index, int32_t *color, int32_t *green, int32_t *blue)
{
    int64_t c, g, b;
    gfx_Lock();
    gfx_PaletteRead(index, &c, green ? &g : NULL, blue ? &b : NULL);
    gfx_Unlock();
    if (color) *color = (int32_t)c;
    if (green && blue) { *green = (int32_t)g; *blue = (int32_t)b; }
}

void zv_GfxPaletteGet64(int32_t index, int64_t *color, int64_t *green, int64_t *blue)
{
    gfx_Lock();
    gfx_PaletteRead(index, color, green, blue);
    gfx_Unlock();
}

void zv_GfxPaletteGetUsing(int32_t *colors)
{
    if (!colors) return;
    gfx_Lock();
    if (gfx_ctx.active)
        for (int32_t i = 0; i < gfx_ctx.colors; i++) colors[i] = gfx_PackBGR6(gfx_ctx.palette[i]);
    gfx_Unlock();
}

void zv_GfxPaletteGetUsing64(int64_t *colors)
{
    if (!colors) return;
    gfx_Lock();
    if (gfx_ctx.active)
        for (int32_t i = 0; i < gfx_ctx.colors; i++) colors[i] = gfx_PackBGR6(gfx_ctx.palette[i]);
    gfx_Unlock();
}
