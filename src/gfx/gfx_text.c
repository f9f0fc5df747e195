/* Characters of the built-in font, and DRAW STRING with the built-in font
   or with a font image. A font image is an image whose first row holds, as
   bytes, 0, the first and the last character and the width of each; the
   glyphs stand side by side in the rows below. */
#include <string.h>

#include "gfx.h"

void gfx_DrawChar(GFX_SURFACE *s, int32_t x, int32_t y, uint8_t ch, int32_t height, uint32_t fg,
                  uint32_t bg, int opaque)
{
    uint8_t buf[16];
    const uint8_t *g = gfx_Glyph(ch, height, buf);
    for (int32_t r = 0; r < height; r++) {
        for (int32_t b = 0; b < 8; b++) {
            if (g[r] & (0x80u >> b)) gfx_SetPixel(s, x + b, y + r, fg);
            else if (opaque) gfx_SetPixel(s, x + b, y + r, bg);
        }
    }
}

int32_t gfx_BlitClipped(GFX_SURFACE *d, int32_t dx, int32_t dy, const uint8_t *src, int32_t sw,
                        int32_t sh, int32_t spitch, int32_t mode, int32_t alpha, void *fn,
                        void *param);

static int32_t gfx_DrawFontText(GFX_SURFACE *s, int32_t px, int32_t py, const uint8_t *text,
                                size_t len, void *font, int32_t mode, int32_t alpha, void *fn,
                                void *param)
{
    GFX_IMAGE_HDR copy;
    if (!gfx_ImageHeader(font, &copy)) return GFX_ERR_ILLEGAL_CALL;
    const GFX_IMAGE_HDR *fh = &copy;
    if (fh->bpp != s->bpp || fh->height < 2) return GFX_ERR_ILLEGAL_CALL;
    const uint8_t *row0 = (const uint8_t *)font + sizeof(GFX_IMAGE_HDR);
    size_t rowbytes = (size_t)fh->width * (size_t)fh->bpp;
    if (rowbytes < 3 || row0[0] != 0) return GFX_ERR_ILLEGAL_CALL;
    uint32_t first = row0[1], last = row0[2];
    if (last < first || 3 + (size_t)(last - first + 1) > rowbytes) return GFX_ERR_ILLEGAL_CALL;
    const uint8_t *widths = row0 + 3;
    uint32_t offs[256], total = 0;
    for (uint32_t c = first; c <= last; c++) {
        offs[c] = total;
        total += widths[c - first];
    }
    if (total > fh->width) return GFX_ERR_ILLEGAL_CALL;
    const uint8_t *glyphs = row0 + fh->pitch;
    int32_t gh = (int32_t)fh->height - 1, x = px;
    for (size_t i = 0; i < len; i++) {
        uint32_t c = text[i];
        if (c < first || c > last) continue;
        int32_t w = widths[c - first];
        if (w > 0) {
            int32_t r = gfx_BlitClipped(s, x, py, glyphs + (size_t)offs[c] * (size_t)fh->bpp, w, gh,
                                        (int32_t)fh->pitch, mode, alpha, fn, param);
            if (r) return r;
        }
        x += w;
        if (x > s->cx2) break;
    }
    return GFX_OK;
}

ZVINT zv_GfxDrawString(void *target, float x, float y, int32_t coordtype, ZVSTRING *text,
                         uint32_t color, void *font, int32_t mode, void *blender, void *customfn,
                         void *customparam)
{
    size_t len = 0;
    const uint8_t *t = (const uint8_t *)gfx_StrData(text, &len);
    int32_t r = GFX_OK;
    gfx_Lock();
    GFX_SURFACE s;
    if (!gfx_SurfaceOf(target, &s)) {
        r = GFX_ERR_ILLEGAL_CALL;
    } else {
        gfx_ResolvePoint(&x, &y, (coordtype & GFX_COORD_STEP) != 0);
        int32_t px, py;
        gfx_ToPhysical(&s, x, y, &px, &py);
        if (font == NULL) {
            /* The built-in font draws in the given colour whatever the mode. */
            uint32_t v = gfx_ColorFromArg(color, (uint32_t)coordtype, s.depth);
            for (size_t i = 0; i < len && (int64_t)px + 8 * (int64_t)i <= s.cx2; i++)
                gfx_DrawChar(&s, px + 8 * (int32_t)i, py, t[i], 8, v, 0, 0);
        } else {
            /* With a font the colour argument carries the alpha value. */
            int32_t alpha = (int32_t)(color > 255 ? 255 : color);
            (void)blender;
            r = gfx_DrawFontText(&s, px, py, t, len, font, mode, alpha, customfn, customparam);
        }
        gfx_MarkDirty();
    }
    gfx_Unlock();
    gfx_StrRelease(text);
    return gfx_SetErr(r);
}
