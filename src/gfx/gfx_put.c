/* GET and PUT of image blocks, and the blend helpers of every PUT mode.
   A helper combines a w x h block of source pixels into the destination;
   bpp_alpha packs the bytes per pixel (low byte) and the alpha value
   (next byte); fn and param are the custom blender and its argument.
   Every block is checked against the image or array it lives in. */
#include <stdlib.h>
#include <string.h>

#include "gfx.h"

/* Copies pixel blocks between surfaces and memory and combines them with what is already there. A
   GET writes a header and rows into an image or array; a PUT finds the pixels behind such a
   header, cuts out the wanted part, clips it to the target and hands it to a blend helper. The
   helpers share one loop, gfx_BlendLoop, and differ only in the pixel operation they pass to it.
   GET and PUT do their work under the graphics lock and report through gfx_SetErr after releasing
   it. */
typedef uint32_t (*GFX_CUSTOM_FN)(uint32_t src, uint32_t dst, void *param);

/* With 4 bytes per pixel and alpha 128 the result is 0x8004; gfx_BlendLoop takes the two bytes
   apart again. */
int32_t gfx_PackBppAlpha(int32_t bpp, int32_t alpha) { return (bpp & 0xFF) | ((alpha & 0xFF) << 8); }

/* Goes through memcpy because a pixel inside a caller's array need not be aligned for a 16- or
   32-bit read. Any bpp other than 1 or 2 reads four bytes, so gfx_BlendLoop lets only 1, 2 and 4
   through. */
static inline uint32_t gfx_Load(const uint8_t *p, int32_t bpp)
{
    if (bpp == 1) return *p;
    if (bpp == 2) { uint16_t v; memcpy(&v, p, 2); return v; }
    uint32_t v;
    memcpy(&v, p, 4);
    return v;
}

static inline void gfx_Save(uint8_t *p, int32_t bpp, uint32_t v)
{
    if (bpp == 1) *p = (uint8_t)v;
    else if (bpp == 2) { uint16_t s = (uint16_t)v; memcpy(p, &s, 2); }
    else memcpy(p, &v, 4);
}

/* Weighs each colour channel by a out of 255, with 127 added to round to nearest: source 200,
   destination 100 and a = 128 give (25600 + 12700 + 127) / 255 = 150. The top byte stays the
   destination's. */
static inline uint32_t gfx_Mix(uint32_t s, uint32_t d, uint32_t a)
{
    uint32_t r = 0;
    for (int sh = 0; sh < 24; sh += 8) {
        uint32_t sc = (s >> sh) & 0xFF, dc = (d >> sh) & 0xFF;
        r |= ((sc * a + dc * (255 - a) + 127) / 255) << sh;
    }
    return r | (d & 0xFF000000u);
}

/* Scales the source channel by a, adds it to the destination and stops at 255, so no channel
   carries into the next one. With a = 128, source 100 adds 50: destination 200 becomes 250, and
   230 becomes 255 instead of 280. */
static inline uint32_t gfx_AddSat(uint32_t s, uint32_t d, uint32_t a)
{
    uint32_t r = 0;
    for (int sh = 0; sh < 24; sh += 8) {
        uint32_t c = ((d >> sh) & 0xFF) + (((s >> sh) & 0xFF) * a + 127) / 255;
        r |= (c > 255 ? 255 : c) << sh;
    }
    return r | (d & 0xFF000000u);
}

/* An operation returns the new pixel in the surface's own format, or sets skip to leave the
   destination untouched. Its return value is then ignored. */
typedef uint32_t (*GFX_PIXEL_OP)(uint32_t s, uint32_t d, int32_t bpp, uint32_t alpha, void *fn,
                                 void *param, int *skip);

static void gfx_BlendLoop(const uint8_t *src, uint8_t *dst, int32_t w, int32_t h, int32_t spitch,
                          int32_t dpitch, int32_t bpp_alpha, void *fn, void *param, GFX_PIXEL_OP op)
{
    int32_t bpp = bpp_alpha & 0xFF;
    uint32_t alpha = ((uint32_t)bpp_alpha >> 8) & 0xFF;
    /* Missing buffers, empty blocks and other pixel sizes draw nothing and raise no error. */
    if (!src || !dst || w <= 0 || h <= 0 || (bpp != 1 && bpp != 2 && bpp != 4)) return;
    for (int32_t y = 0; y < h; y++) {
        const uint8_t *sp = src + (size_t)y * (size_t)spitch;
        uint8_t *dp = dst + (size_t)y * (size_t)dpitch;
        for (int32_t x = 0; x < w; x++, sp += bpp, dp += bpp) {
            /* Cleared for each pixel, because most operations never write it and a skip must not
               carry over to the next pixel. */
            int skip = 0;
            uint32_t v = op(gfx_Load(sp, bpp), gfx_Load(dp, bpp), bpp, alpha, fn, param, &skip);
            if (!skip) gfx_Save(dp, bpp, v);
        }
    }
}

/* Pixel operations: s source, d destination. */
static uint32_t gfx_OpTrans(uint32_t s, uint32_t d, int32_t bpp, uint32_t a, void *f, void *p, int *skip)
{
    (void)d; (void)a; (void)f; (void)p;
    *skip = s == gfx_MaskColor(bpp);
    return s;
}
static uint32_t gfx_OpPset(uint32_t s, uint32_t d, int32_t bpp, uint32_t a, void *f, void *p, int *skip)
{
    (void)d; (void)bpp; (void)a; (void)f; (void)p; (void)skip;
    return s;
}
static uint32_t gfx_OpPreset(uint32_t s, uint32_t d, int32_t bpp, uint32_t a, void *f, void *p, int *skip)
{
    (void)d; (void)a; (void)f; (void)p; (void)skip;
    /* Only the colour bits are inverted; the source's top byte is kept, so 0xFF102030 becomes
       0xFFEFDFCF. */
    if (bpp == 4) return (~s & 0x00FFFFFFu) | (s & 0xFF000000u);
    return ~s & (bpp == 1 ? 0xFFu : 0xFFFFu);
}
static uint32_t gfx_OpAnd(uint32_t s, uint32_t d, int32_t bpp, uint32_t a, void *f, void *p, int *skip)
{
    (void)bpp; (void)a; (void)f; (void)p; (void)skip;
    return s & d;
}
static uint32_t gfx_OpOr(uint32_t s, uint32_t d, int32_t bpp, uint32_t a, void *f, void *p, int *skip)
{
    (void)bpp; (void)a; (void)f; (void)p; (void)skip;
    return s | d;
}
static uint32_t gfx_OpXor(uint32_t s, uint32_t d, int32_t bpp, uint32_t a, void *f, void *p, int *skip)
{
    (void)bpp; (void)a; (void)f; (void)p; (void)skip;
    return s ^ d;
}
/* ALPHA, BLEND and ADD mix colours on 16- and 32-bit pixels and skip the
   transparent colour; palette pixels cannot be mixed and act as TRANS. */
static uint32_t gfx_OpMixed(uint32_t s, uint32_t d, int32_t bpp, uint32_t a, int add, int *skip)
{
    *skip = s == gfx_MaskColor(bpp);
    if (*skip || bpp == 1) return s;
    if (bpp == 2) {
        /* 16-bit pixels are widened to 8-bit channels for the arithmetic, then packed again. */
        uint32_t s32 = gfx_NativeToColor(s, 16), d32 = gfx_NativeToColor(d, 16);
        return gfx_ColorToNative(add ? gfx_AddSat(s32, d32, a) : gfx_Mix(s32, d32, a), 16);
    }
    return add ? gfx_AddSat(s, d, a) : gfx_Mix(s, d, a);
}
static uint32_t gfx_OpAlpha(uint32_t s, uint32_t d, int32_t bpp, uint32_t a, void *f, void *p, int *skip)
{
    (void)a; (void)f; (void)p;
    /* The alpha comes from the source pixel's own top byte, not from the call's alpha argument.
       16-bit pixels carry none here and count as opaque. */
    return gfx_OpMixed(s, d, bpp, bpp == 4 ? s >> 24 : 255, 0, skip);
}
static uint32_t gfx_OpBlend(uint32_t s, uint32_t d, int32_t bpp, uint32_t a, void *f, void *p, int *skip)
{
    (void)f; (void)p;
    return gfx_OpMixed(s, d, bpp, a, 0, skip);
}
static uint32_t gfx_OpAdd(uint32_t s, uint32_t d, int32_t bpp, uint32_t a, void *f, void *p, int *skip)
{
    (void)f; (void)p;
    return gfx_OpMixed(s, d, bpp, a, 1, skip);
}
static uint32_t gfx_OpCustom(uint32_t s, uint32_t d, int32_t bpp, uint32_t a, void *f, void *p, int *skip)
{
    (void)a;
    /* A direct call of the helper without a function changes nothing; gfx_BlitClipped reports that
       case as an error before it gets here. */
    if (f == NULL) {
        *skip = 1;
        return d;
    }
    uint32_t v = ((GFX_CUSTOM_FN)f)(s, d, p);
    return bpp == 4 ? v : v & (bpp == 1 ? 0xFFu : 0xFFFFu);
}

/* Every helper gets the same signature, which lets gfx_BlenderOf return any of them as a
   GFX_BLENDER. */
#define GFX_BLENDER_DEF(name, op)                                                             \
    ZV_BLEND_PROTO(name)                                                                      \
    {                                                                                         \
        gfx_BlendLoop(src, dst, w, h, spitch, dpitch, bpp_alpha, fn, param, op);              \
    }
GFX_BLENDER_DEF(zv_hPutTrans, gfx_OpTrans)
GFX_BLENDER_DEF(zv_hPutPSet, gfx_OpPset)
GFX_BLENDER_DEF(zv_hPutPReset, gfx_OpPreset)
GFX_BLENDER_DEF(zv_hPutAnd, gfx_OpAnd)
GFX_BLENDER_DEF(zv_hPutOr, gfx_OpOr)
GFX_BLENDER_DEF(zv_hPutXor, gfx_OpXor)
GFX_BLENDER_DEF(zv_hPutAlpha, gfx_OpAlpha)
GFX_BLENDER_DEF(zv_hPutBlend, gfx_OpBlend)
GFX_BLENDER_DEF(zv_hPutAdd, gfx_OpAdd)
GFX_BLENDER_DEF(zv_hPutCustom, gfx_OpCustom)

GFX_BLENDER gfx_BlenderOf(int32_t mode)
{
    /* An unknown mode number falls to the custom helper, so without a custom function it ends as
       an illegal call in gfx_BlitClipped. */
    switch (mode) {
        case GFX_PUT_TRANS: return zv_hPutTrans;
        case GFX_PUT_PSET: return zv_hPutPSet;
        case GFX_PUT_PRESET: return zv_hPutPReset;
        case GFX_PUT_AND: return zv_hPutAnd;
        case GFX_PUT_OR: return zv_hPutOr;
        case GFX_PUT_XOR: return zv_hPutXor;
        case GFX_PUT_ALPHA: return zv_hPutAlpha;
        case GFX_PUT_ADD: return zv_hPutAdd;
        case GFX_PUT_BLEND: return zv_hPutBlend;
        default: return zv_hPutCustom;
    }
}

/* Combines a source block into d at (dx, dy), clipped to d's clip rectangle. */
int32_t gfx_BlitClipped(GFX_SURFACE *d, int32_t dx, int32_t dy, const uint8_t *src, int32_t sw,
                        int32_t sh, int32_t spitch, int32_t mode, int32_t alpha, void *fn,
                        void *param)
{
    GFX_BLENDER blend = gfx_BlenderOf(mode);
    if (blend == zv_hPutCustom && fn == NULL) return GFX_ERR_ILLEGAL_CALL;
    /* The corners are 64-bit so that a position near the int32_t limit plus the block size cannot
       overflow. */
    int64_t x1 = dx, y1 = dy, x2 = (int64_t)dx + sw - 1, y2 = (int64_t)dy + sh - 1;
    int64_t sx = 0, sy = 0;
    /* What is cut off at the left or top must also be skipped in the source. A block 20 wide at dx
       = -5 with cx1 = 0 gives sx = 5, x1 = 0 and x2 = 14, so 15 columns remain. */
    if (x1 < d->cx1) { sx = d->cx1 - x1; x1 = d->cx1; }
    if (y1 < d->cy1) { sy = d->cy1 - y1; y1 = d->cy1; }
    if (x2 > d->cx2) x2 = d->cx2;
    if (y2 > d->cy2) y2 = d->cy2;
    if (x1 > x2 || y1 > y2) return GFX_OK;
    const uint8_t *sp = src + (size_t)sy * (size_t)spitch + (size_t)sx * (size_t)d->bpp;
    uint8_t *dp = d->pixels + (size_t)y1 * (size_t)d->pitch + (size_t)x1 * (size_t)d->bpp;
    int32_t w = (int32_t)(x2 - x1 + 1), h = (int32_t)(y2 - y1 + 1);
    /* A block put onto its own image is read from a copy. */
    uint8_t *copy = NULL;
    const uint8_t *dend = d->pixels + (size_t)d->pitch * (size_t)d->h;
    /* Tests whether the source rows share memory with the surface. The blend runs top to bottom
       and left to right, so a block moved down or right over itself would otherwise read pixels it
       had already changed. */
    if (sp < dend && sp + (size_t)spitch * (size_t)h > d->pixels) {
        size_t rowb = (size_t)w * (size_t)d->bpp;
        copy = malloc(rowb * (size_t)h);
        if (copy == NULL) return GFX_ERR_NO_MEMORY;
        for (int32_t r = 0; r < h; r++) memcpy(copy + rowb * (size_t)r, sp + (size_t)spitch * (size_t)r, rowb);
        sp = copy;
        /* The copy holds only the visible columns, packed without padding, so the source pitch
           must change along with the pointer. */
        spitch = (int32_t)rowb;
    }
    /* A negative alpha stands for fully opaque, 255. */
    blend((uint8_t *)sp, dp, w, h, spitch, d->pitch, gfx_PackBppAlpha(d->bpp, alpha < 0 ? 255 : alpha), fn, param);
    free(copy);
    return GFX_OK;
}

/* The pixels of a PUT source, in either layout; 0 when it is not one. */
static int gfx_SourceBlock(void *source, int32_t bpp, const uint8_t **pixels, int32_t *w,
                           int32_t *h, int32_t *pitch, int32_t *sbpp)
{
    GFX_IMAGE_HDR hdr;
    /* The layout with the full header is tried first; only when it is not recognised is the source
       read as the old one. */
    if (gfx_ImageHeader(source, &hdr)) {
        *pixels = (const uint8_t *)source + sizeof hdr;
        *w = (int32_t)hdr.width;
        *h = (int32_t)hdr.height;
        *pitch = (int32_t)hdr.pitch;
        *sbpp = hdr.bpp;
        return 1;
    }
    size_t cap = source ? gfx_QbCapacity(source) : 0;
    /* The old header has no field for its room, so the size comes from gfx_QbCapacity and must
       cover the header before that is read. */
    if (cap < sizeof(GFX_QBIMAGE_HDR)) return 0;
    GFX_QBIMAGE_HDR q;
    memcpy(&q, source, sizeof q);
    /* The old header stores the width in bits and no pixel size, so the width must divide evenly
       by the target's. 80 bits are 10 pixels at one byte each, but are refused at four bytes, as
       80 % 32 is 16. */
    if (q.width_bits == 0 || q.height == 0 || q.width_bits % (8 * bpp)) return 0;
    *w = q.width_bits / (8 * bpp);
    *h = q.height;
    *pitch = *w * bpp;
    *sbpp = bpp;
    if (sizeof q + (size_t)*pitch * (size_t)*h > cap) return 0;
    *pixels = (const uint8_t *)source + sizeof q;
    return 1;
}

int32_t zv_GfxPut(void *target, float x, float y, void *source, int32_t sx1, int32_t sy1,
                  int32_t sx2, int32_t sy2, int32_t coordtype, int32_t mode, void *blender,
                  int32_t alpha, void *customfn, void *customparam)
{
    (void)blender;   /* the mode number picks our own helper */
    int32_t r = GFX_OK;
    gfx_Lock();
    GFX_SURFACE s;
    const uint8_t *pix;
    int32_t w, h, pitch, sbpp;
    /* The order counts: gfx_SourceBlock needs s.bpp, which gfx_SurfaceOf fills in. Pixels are not
       converted, so a source of another pixel size is refused. */
    if (!gfx_SurfaceOf(target, &s) || !gfx_SourceBlock(source, s.bpp, &pix, &w, &h, &pitch, &sbpp) ||
        sbpp != s.bpp) {
        r = GFX_ERR_ILLEGAL_CALL;
        goto done;
    }
    int64_t bx1 = 0, by1 = 0, bx2 = w - 1, by2 = h - 1;
    /* All four values must be GFX_PUT_WHOLE to select the whole block; otherwise they are corners
       in source pixels. */
    if (!(sx1 == GFX_PUT_WHOLE && sy1 == GFX_PUT_WHOLE && sx2 == GFX_PUT_WHOLE && sy2 == GFX_PUT_WHOLE)) {
        int64_t ex = sx2, ey = sy2;
        /* The corners may come in either order, also when the second is relative: sx1 = 10 with
           sx2 = -4 gives ex = 6, hence columns 6 to 10. */
        if (coordtype & 1) { ex += sx1; ey += sy1; }
        bx1 = sx1 < ex ? sx1 : ex;
        bx2 = sx1 < ex ? ex : sx1;
        by1 = sy1 < ey ? sy1 : ey;
        by2 = sy1 < ey ? ey : sy1;
        if (bx1 < 0) bx1 = 0;
        if (by1 < 0) by1 = 0;
        if (bx2 > w - 1) bx2 = w - 1;
        if (by2 > h - 1) by2 = h - 1;
        /* A part wholly outside the source is not an error: r is still GFX_OK and nothing is
           drawn. */
        if (bx1 > bx2 || by1 > by2) goto done;
    }
    gfx_ResolvePoint(&x, &y, (coordtype & 2) != 0);
    int32_t px, py;
    gfx_ToPhysical(&s, x, y, &px, &py);
    r = gfx_BlitClipped(&s, px, py, pix + (size_t)by1 * (size_t)pitch + (size_t)bx1 * (size_t)sbpp,
                        (int32_t)(bx2 - bx1 + 1), (int32_t)(by2 - by1 + 1), pitch, mode, alpha,
                        customfn, customparam);
    gfx_MarkDirty();
done:
    gfx_Unlock();
    return gfx_SetErr(r);
}

static int32_t gfx_GetImpl(void *source, float x1, float y1, float x2, float y2, void *dest,
                           int32_t coordtype, ZVARRAY *array, int old_layout)
{
    /* Starts as a failure, so every early jump to done reports an illegal call; only a finished
       copy sets GFX_OK. */
    int32_t r = GFX_ERR_ILLEGAL_CALL;
    gfx_Lock();
    GFX_SURFACE s;
    if (!gfx_SurfaceOf(source, &s) || dest == NULL || dest == source) goto done;
    gfx_ResolvePoint(&x1, &y1, (coordtype & 2) != 0);
    /* Must follow gfx_ResolvePoint, because the second corner is relative to the resolved first
       one. */
    if (coordtype & 1) { x2 += x1; y2 += y1; }
    int32_t px1, py1, px2, py2;
    gfx_ToPhysical(&s, x1, y1, &px1, &py1);
    gfx_ToPhysical(&s, x2, y2, &px2, &py2);
    /* Sorted only after the mapping, so the width and height below come out positive whichever
       corners were given. */
    if (px1 > px2) { int32_t t = px1; px1 = px2; px2 = t; }
    if (py1 > py2) { int32_t t = py1; py1 = py2; py2 = t; }
    if (px1 < 0 || py1 < 0 || px2 >= s.w || py2 >= s.h) goto done;   /* must lie on the surface */
    int32_t w = px2 - px1 + 1, h = py2 - py1 + 1;
    size_t rowb = (size_t)w * (size_t)s.bpp;
    const uint8_t *sp = s.pixels + (size_t)py1 * (size_t)s.pitch + (size_t)px1 * (size_t)s.bpp;
    uint8_t *pixels;
    size_t dpitch;
    GFX_IMAGE_HDR hdr;
    if (array == NULL && gfx_ImageHeader(dest, &hdr)) {
        /* into an image of ours: it must have room for the block */
        uint32_t pitch = gfx_ImagePitch(w, s.bpp);
        /* Compared with the capacity rather than the present size, so an image holding a small
           block can take a larger one later. The capacity field is written back unchanged. */
        if ((uint64_t)pitch * (uint64_t)h > hdr.capacity) goto done;
        hdr.bpp = s.bpp;
        hdr.depth = (uint32_t)s.depth;
        hdr.width = (uint32_t)w;
        hdr.height = (uint32_t)h;
        hdr.pitch = pitch;
        memcpy(dest, &hdr, sizeof hdr);
        pixels = (uint8_t *)dest + sizeof hdr;
        dpitch = pitch;
    } else {
        /* into an array: the room is what the array has from dest on */
        if (array == NULL || array->ptr == NULL || array->size <= 0) goto done;
        uint8_t *lo = array->ptr, *hi = lo + array->size, *d = dest;
        /* dest may point at any element of the array, and only the bytes from there to its end
           count as room. */
        if (d < lo || d >= hi) goto done;
        size_t room = (size_t)(hi - d);
        if (old_layout) {
            /* Both header fields are 16-bit and the width is in bits: at four bytes per pixel 2047
               columns make 65504 and fit, while 2048 make 65536 and are refused. */
            if ((uint64_t)w * 8u * (uint64_t)s.bpp > 0xFFFF || h > 0xFFFF) goto done;
            if (sizeof(GFX_QBIMAGE_HDR) + rowb * (size_t)h > room) goto done;
            GFX_QBIMAGE_HDR q = {(uint16_t)(w * 8 * s.bpp), (uint16_t)h};
            memcpy(d, &q, sizeof q);
            pixels = d + sizeof q;
            dpitch = rowb;
            /* The room is handed over here because the old header cannot hold it; gfx_SourceBlock
               asks gfx_QbCapacity for it at the next PUT. */
            gfx_QbRemember(d, room);
        } else {
            uint32_t pitch = gfx_ImagePitch(w, s.bpp);
            if (sizeof(GFX_IMAGE_HDR) + (size_t)pitch * (size_t)h > room) goto done;
            /* The address now starts a block with the full header, which carries its own capacity,
               so the old-layout entry for it is dropped. */
            gfx_QbForget(d);
            /* The capacity counts the bytes after the header and is capped at 0xFFFFFFFF to fit
               its 32-bit field. */
            GFX_IMAGE_HDR nh = {GFX_IMAGE_TYPE, s.bpp, (uint32_t)w, (uint32_t)h, pitch,
                                 (uint32_t)(room - sizeof(GFX_IMAGE_HDR) > 0xFFFFFFFFu
                                                ? 0xFFFFFFFFu
                                                : room - sizeof(GFX_IMAGE_HDR)),
                                 GFX_IMAGE_MAGIC_ARRAY, (uint32_t)s.depth};
            memcpy(d, &nh, sizeof nh);
            pixels = d + sizeof nh;
            dpitch = pitch;
        }
    }
    for (int32_t row = 0; row < h; row++) {
        memmove(pixels + dpitch * (size_t)row, sp + (size_t)s.pitch * (size_t)row, rowb);
        /* Rows in the full layout may be longer than their pixels; the padding is zeroed so that
           no earlier array contents remain in the block. */
        if (dpitch > rowb) memset(pixels + dpitch * (size_t)row + rowb, 0, dpitch - rowb);
    }
    r = GFX_OK;
done:
    gfx_Unlock();
    return r;
}

int32_t zv_GfxGet(void *source, float x1, float y1, float x2, float y2, void *dest,
                  int32_t coordtype, ZVARRAY *array)
{
    return gfx_SetErr(gfx_GetImpl(source, x1, y1, x2, y2, dest, coordtype, array, 0));
}

int32_t zv_GfxGetQB(void *source, float x1, float y1, float x2, float y2, void *dest,
                    int32_t coordtype, ZVARRAY *array)
{
    return gfx_SetErr(gfx_GetImpl(source, x1, y1, x2, y2, dest, coordtype, array, 1));
}
