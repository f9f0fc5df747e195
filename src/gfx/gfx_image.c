/* Image buffers: IMAGECREATE, IMAGEDESTROY, IMAGEINFO and IMAGECONVERTROW. */
#include <stdlib.h>
#include <string.h>

#include "gfx.h"

/* Largest image in bytes of pixel storage; keeps every size in 32 bits. */
#define GFX_IMAGE_MAX_BYTES 0x40000000u

/* Creates, checks, describes and frees image buffers, and converts pixel rows between depths. An
   image is one block, a header followed by its rows, and each row is padded to a multiple of 16
   bytes: 5 pixels of 4 bytes take 32. gfx_ImageHeader is the gate for pointers from the program,
   and it relies on the table of old layout buffers, which is shared state and is used under the
   lock by the entry points here. */
uint32_t gfx_ImagePitch(int32_t w, int32_t bpp) { return ((uint32_t)w * (uint32_t)bpp + 15u) & ~15u; }

/* Buffers written in the old layout, which holds no size: GET records where
   it wrote them and how much room there was; PUT reads only those, and such
   a buffer is never read as a header of the new layout. */
#define GFX_QB_SLOTS 64
/* A ring: a NULL address marks a free slot, and once the table is full the next entry replaces the
   oldest position, whose buffer then counts as unknown. */
static struct { const void *addr; size_t capacity; } gfx_qb_buffers[GFX_QB_SLOTS];
static int gfx_qb_next;

void gfx_QbForget(const void *addr)
{
    for (int i = 0; i < GFX_QB_SLOTS; i++)
        if (gfx_qb_buffers[i].addr == addr) gfx_qb_buffers[i].addr = NULL;
}

void gfx_QbRemember(const void *addr, size_t capacity)
{
    /* Keeps an address in one slot at most. Otherwise a lookup could find an earlier entry first
       and report the old capacity. */
    gfx_QbForget(addr);
    gfx_qb_buffers[gfx_qb_next].addr = addr;
    gfx_qb_buffers[gfx_qb_next].capacity = capacity;
    gfx_qb_next = (gfx_qb_next + 1) % GFX_QB_SLOTS;
}

/* 0 stands for an unknown address, so a buffer remembered with capacity 0 looks the same as one
   never seen. */
size_t gfx_QbCapacity(const void *addr)
{
    for (int i = 0; i < GFX_QB_SLOTS; i++)
        if (addr && gfx_qb_buffers[i].addr == addr) return gfx_qb_buffers[i].capacity;
    return 0;
}

int gfx_ImageHeader(const void *img, GFX_IMAGE_HDR *out)
{
    /* The address is checked before the contents, because pixel data in the old layout could
       happen to start with the type value. */
    if (img == NULL || gfx_QbCapacity(img)) return 0;
    uint32_t type;
    memcpy(&type, img, sizeof type);   /* the rest is read only after the type matched */
    if (type != GFX_IMAGE_TYPE) return 0;
    GFX_IMAGE_HDR hdr;
    memcpy(&hdr, img, sizeof hdr);   /* an array element need not be aligned */
    const GFX_IMAGE_HDR *h = &hdr;
    /* The copy is handed out before the remaining checks, so callers may use it only when the
       result is nonzero. */
    if (out) *out = hdr;
    if (h->type != GFX_IMAGE_TYPE || (h->magic != GFX_IMAGE_MAGIC && h->magic != GFX_IMAGE_MAGIC_ARRAY))
        return 0;
    if (h->bpp != 1 && h->bpp != 2 && h->bpp != 4) return 0;
    if (h->width == 0 || h->height == 0 || h->width > 0xFFFF || h->height > 0xFFFF) return 0;
    if ((uint64_t)h->width * (uint64_t)h->bpp > h->pitch) return 0;
    /* The product is taken in 64 bits so that a large pitch and height cannot wrap round and pass. */
    return (uint64_t)h->pitch * h->height <= h->capacity;
}

int gfx_ImageValid(const void *img) { return gfx_ImageHeader(img, NULL); }

/* Returns NULL for an unknown depth, a side outside 1 to 65535, too many bytes or no memory. The
   pixels are left unset; gfx_ImageCreateImpl fills them. */
GFX_IMAGE_HDR *gfx_ImageAlloc(int32_t w, int32_t h, int32_t depth)
{
    int32_t bpp = gfx_DepthBpp(depth);
    depth = depth == 15 ? 16 : depth == 24 ? 32 : depth;   /* stored as 565 and as ARGB */
    if (bpp == 0 || w <= 0 || h <= 0 || w > 0xFFFF || h > 0xFFFF) return NULL;
    uint64_t pitch = gfx_ImagePitch(w, bpp);
    uint64_t bytes = pitch * (uint64_t)h;
    if (bytes > GFX_IMAGE_MAX_BYTES) return NULL;
    void *mem = NULL;
    if (posix_memalign(&mem, 16, sizeof(GFX_IMAGE_HDR) + (size_t)bytes) != 0) return NULL;
    /* The allocator can return an address that is still in the old layout table, and
       gfx_ImageHeader would then reject the new image. */
    gfx_QbForget(mem);
    GFX_IMAGE_HDR *hdr = mem;
    hdr->type = GFX_IMAGE_TYPE;
    hdr->bpp = bpp;
    hdr->width = (uint32_t)w;
    hdr->height = (uint32_t)h;
    hdr->pitch = (uint32_t)pitch;
    hdr->capacity = (uint32_t)bytes;
    hdr->magic = GFX_IMAGE_MAGIC;
    hdr->depth = (uint32_t)depth;
    return hdr;
}

static void *gfx_ImageCreateImpl(int32_t w, int32_t h, uint32_t color, int32_t depth, int32_t flags)
{
    gfx_Lock();
    /* Depth 0 means the depth of the open screen, or 32 without one. */
    if (depth == 0) depth = gfx_ctx.active ? gfx_ctx.depth : 32;
    GFX_IMAGE_HDR *hdr = gfx_ImageAlloc(w, h, depth);
    if (hdr) {
        GFX_SURFACE s;
        gfx_SurfaceOf(hdr, &s);
        uint32_t v = ((uint32_t)flags & GFX_FLAG_DEFCOLOR) ? gfx_MaskColor(s.bpp)
                                                           : gfx_ColorToNative(color, depth);
        /* Also clears the padding at the end of each row, which lies outside the rectangle filled
           next. */
        memset(s.pixels, 0, (size_t)hdr->capacity);
        gfx_FillRect(&s, 0, 0, s.w - 1, s.h - 1, v);
    }
    gfx_Unlock();
    return hdr;
}

void *zv_GfxImageCreate(int32_t w, int32_t h, uint32_t color, int32_t depth, int32_t flags)
{
    return gfx_ImageCreateImpl(w, h, color, depth, flags);
}

void *zv_GfxImageCreateQB(int32_t w, int32_t h, uint32_t color, int32_t depth, int32_t flags)
{
    return gfx_ImageCreateImpl(w, h, color, depth, flags);
}

void zv_GfxImageDestroy(void *img)
{
    /* Only buffers IMAGECREATE made are freed; anything else is left alone. */
    GFX_IMAGE_HDR hdr;
    gfx_Lock();
    /* A header marked GFX_IMAGE_MAGIC_ARRAY is a valid image too, but it did not come from
       gfx_ImageAlloc and must not reach free. NULL fails the header check and is ignored. */
    int ours = gfx_ImageHeader(img, &hdr) && hdr.magic == GFX_IMAGE_MAGIC;
    gfx_Unlock();
    if (!ours) return;
    ((GFX_IMAGE_HDR *)img)->magic = 0;
    free(img);
}

int32_t zv_GfxImageInfo32(void *img, int32_t *w, int32_t *h, int32_t *bpp, int32_t *pitch,
                          void **pixels, int32_t *size)
{
    int64_t w64, h64, b64, p64, s64;
    /* The locals are set on failure as well, to 0, so the copies below need no check of r. */
    int32_t r = zv_GfxImageInfo64(img, &w64, &h64, &b64, &p64, pixels, &s64);
    if (w) *w = (int32_t)w64;
    if (h) *h = (int32_t)h64;
    if (bpp) *bpp = (int32_t)b64;
    if (pitch) *pitch = (int32_t)p64;
    if (size) *size = (int32_t)s64;
    return r;
}

int32_t zv_GfxImageInfo64(void *img, int64_t *w, int64_t *h, int64_t *bpp, int64_t *pitch,
                          void **pixels, int64_t *size)
{
    GFX_IMAGE_HDR copy;
    gfx_Lock();
    int ok = gfx_ImageHeader(img, &copy);
    gfx_Unlock();
    const GFX_IMAGE_HDR *hdr = &copy;
    /* An invalid image gives zeros and a NULL pixel pointer along with the error code; a null
       output pointer is skipped. */
    if (w) *w = ok ? hdr->width : 0;
    if (h) *h = ok ? hdr->height : 0;
    if (bpp) *bpp = ok ? hdr->bpp : 0;
    if (pitch) *pitch = ok ? hdr->pitch : 0;
    if (pixels) *pixels = ok ? (uint8_t *)img + sizeof(GFX_IMAGE_HDR) : NULL;
    if (size) *size = ok ? (int64_t)sizeof(GFX_IMAGE_HDR) + hdr->capacity : 0;
    return ok ? GFX_OK : GFX_ERR_ILLEGAL_CALL;
}

/* Reads one pixel of a row as 0xAARRGGBB. */
static uint32_t gfx_RowRead(const uint8_t *row, int32_t bits, int32_t i, int swap)
{
    uint32_t v;
    switch (bits) {
        /* Palette pixels return here, before the swap, since the palette already gives the colour
           in the right order. */
        case 8: return 0xFF000000u | gfx_PaletteRGB(row[i]);
        case 15: case 16: {
            uint16_t s;
            memcpy(&s, row + 2 * i, 2);
            /* The 15 bit branch puts 5 bits at the top of each byte and leaves the low three at 0,
               so 31 becomes 248. */
            v = bits == 16 ? gfx_NativeToColor(s, 16)
                           : 0xFF000000u | (((s >> 10) & 31u) << 19) | (((s >> 5) & 31u) << 11) |
                                 ((s & 31u) << 3);
            break;
        }
        case 24: {
            const uint8_t *p = row + 3 * i;
            v = 0xFF000000u | ((uint32_t)p[2] << 16) | ((uint32_t)p[1] << 8) | p[0];
            break;
        }
        default: memcpy(&v, row + 4 * i, 4); break;
    }
    /* Exchanges red and blue and keeps alpha and green: 0xFF112233 becomes 0xFF332211. */
    if (swap) v = (v & 0xFF00FF00u) | ((v >> 16) & 0xFFu) | ((v & 0xFFu) << 16);
    return v;
}

/* Picks the entry with the smallest squared distance in red, green and blue; alpha plays no part.
   On a tie the lowest index wins, because only a strictly smaller distance replaces the best. */
static uint8_t gfx_NearestIndex(uint32_t rgb)
{
    int32_t n = gfx_ctx.colors > 0 ? gfx_ctx.colors : 256, best = 0;
    int64_t bestd = INT64_MAX;
    for (int32_t i = 0; i < n; i++) {
        uint32_t p = gfx_ctx.palette[i];
        int64_t dr = (int64_t)((rgb >> 16) & 0xFF) - ((p >> 16) & 0xFF);
        int64_t dg = (int64_t)((rgb >> 8) & 0xFF) - ((p >> 8) & 0xFF);
        int64_t db = (int64_t)(rgb & 0xFF) - (p & 0xFF);
        int64_t d = dr * dr + dg * dg + db * db;
        if (d < bestd) { bestd = d; best = i; }
    }
    return (uint8_t)best;
}

void zv_GfxImageConvertRow(void *src, int32_t srcbpp, void *dst, int32_t dstbpp, int32_t width,
                           int32_t isrgb)
{
    static const int32_t ok[] = {8, 15, 16, 24, 32};
    int sok = 0, dok = 0;
    for (size_t i = 0; i < sizeof ok / sizeof ok[0]; i++) {
        sok |= srcbpp == ok[i];
        dok |= dstbpp == ok[i];
    }
    if (!src || !dst || width <= 0 || !sok || !dok) return;
    gfx_Lock();
    const uint8_t *s = src;
    uint8_t *d = dst;
    /* Each pixel goes through 0xAARRGGBB, from left to right. For a conversion in place the target
       pixels must not be wider than the source pixels, or unread ones would be overwritten. */
    for (int32_t i = 0; i < width; i++) {
        uint32_t c = gfx_RowRead(s, srcbpp, i, isrgb == 0 && srcbpp >= 24);
        switch (dstbpp) {
            case 8: d[i] = gfx_NearestIndex(c); break;
            case 15: {
                /* Keeps the top 5 bits of each component: 0xFFFF8000 gives 31, 16 and 0, stored as
                   0x7E00. */
                uint16_t v = (uint16_t)((((c >> 19) & 31u) << 10) | (((c >> 11) & 31u) << 5) |
                                        ((c >> 3) & 31u));
                memcpy(d + 2 * i, &v, 2);
                break;
            }
            case 16: {
                uint16_t v = (uint16_t)gfx_ColorToNative(c, 16);
                memcpy(d + 2 * i, &v, 2);
                break;
            }
            case 24:
                d[3 * i] = (uint8_t)c;
                d[3 * i + 1] = (uint8_t)(c >> 8);
                d[3 * i + 2] = (uint8_t)(c >> 16);
                break;
            default: memcpy(d + 4 * i, &c, 4); break;
        }
    }
    gfx_Unlock();
}
