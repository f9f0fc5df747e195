/* BLOAD and BSAVE of pictures as BMP files: the screen's work page or an
   image. A palette argument is 256 LONGs of &hRRGGBB: BSAVE writes it in
   place of the screen's palette, BLOAD stores the file's palette there
   instead of setting the screen's. Every size in a file is checked against
   the file and the destination before a pixel is written. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "gfx.h"

/* Saving builds a whole BMP file in memory from the surface's pixels under the library lock, then
   writes it to disk after the lock is released. Loading goes the other way: the file is read into
   memory without the lock, gfx_BmpParse checks it and fills a GFX_BMP that points into that
   memory, and the locked part converts pixel by pixel into the work page or an image. The file
   data must therefore outlive the GFX_BMP. Both directions return a GFX_ code, which the entry
   points pass through gfx_SetErr. */
#define GFX_BMP_MAX_FILE (256u << 20)
#define GFX_BMP_MAX_SIDE 16384

/* These four helpers work byte by byte in little-endian order, so neither the alignment of the
   pointer nor the byte order of the machine matters: bytes 34 12 read as 0x1234. */
static uint32_t gfx_Rd16(const uint8_t *p) { return (uint32_t)p[0] | ((uint32_t)p[1] << 8); }
static uint32_t gfx_Rd32(const uint8_t *p) { return gfx_Rd16(p) | (gfx_Rd16(p + 2) << 16); }
static void gfx_Wr16(uint8_t *p, uint32_t v) { p[0] = (uint8_t)v; p[1] = (uint8_t)(v >> 8); }
static void gfx_Wr32(uint8_t *p, uint32_t v) { gfx_Wr16(p, v); gfx_Wr16(p + 2, v >> 16); }

/* The file name as a C string (NULL when it has a NUL inside). */
static char *gfx_FileName(ZVSTRING *file)
{
    size_t len;
    const char *t = gfx_StrData(file, &len);
    /* An empty name is refused too. With a NUL inside, fopen would stop early and open a file of a
       shorter name. */
    if (len == 0 || memchr(t, 0, len)) return NULL;
    /* The copy belongs to the caller, who frees it. A failed malloc also gives NULL, which both
       callers report as an illegal call. */
    char *n = malloc(len + 1);
    if (n) {
        memcpy(n, t, len);
        n[len] = 0;
    }
    return n;
}

/* Releases the name string on both ways out, so the caller must not use it afterwards. */
static int32_t gfx_BsaveImpl(ZVSTRING *file, void *src, void *pal, int32_t bits)
{
    char *name = gfx_FileName(file);
    int32_t r = GFX_OK;
    FILE *f = NULL;
    uint8_t *buf = NULL;
    gfx_Lock();
    GFX_SURFACE s;
    if (name == NULL || !gfx_SurfaceOf(src, &s)) { r = GFX_ERR_ILLEGAL_CALL; goto done; }
    /* zv_GfxBsave passes 0 here: one-byte surfaces are saved with their palette and the others as
       24 bits, without alpha. */
    if (bits == 0) bits = s.bpp == 1 ? 8 : 24;
    /* Palette indices can only come from a one-byte surface, but such a surface may be saved as 24
       or 32 bits, with its colours looked up. */
    if ((bits != 8 && bits != 24 && bits != 32) || (bits == 8 && s.bpp != 1)) {
        r = GFX_ERR_ILLEGAL_CALL;
        goto done;
    }
    /* BMP rows are padded to a multiple of 4 bytes: 10 pixels of 24 bits are 30 bytes, so the
       stride is 32. */
    uint32_t stride = (((uint32_t)s.w * (uint32_t)bits / 8u) + 3u) & ~3u;
    uint32_t palbytes = bits == 8 ? 1024 : 0;
    uint32_t off = 14 + 40 + palbytes;
    /* Summed in 64 bits because the header's size field holds only 32; a larger picture is refused
       rather than wrapped. */
    uint64_t total = off + (uint64_t)stride * (uint64_t)s.h;
    if (total > 0xFFFFFFFFu) { r = GFX_ERR_ILLEGAL_CALL; goto done; }
    /* Zeroed memory supplies the header fields not set below, among them compression 0, and the
       padding at the row ends. */
    buf = calloc((size_t)total, 1);
    if (buf == NULL) { r = GFX_ERR_NO_MEMORY; goto done; }
    buf[0] = 'B';
    buf[1] = 'M';
    gfx_Wr32(buf + 2, (uint32_t)total);
    gfx_Wr32(buf + 10, off);
    gfx_Wr32(buf + 14, 40);
    gfx_Wr32(buf + 18, (uint32_t)s.w);
    gfx_Wr32(buf + 22, (uint32_t)s.h);
    gfx_Wr16(buf + 26, 1);
    gfx_Wr16(buf + 28, (uint32_t)bits);
    gfx_Wr32(buf + 34, stride * (uint32_t)s.h);
    gfx_Wr32(buf + 38, 2835);
    gfx_Wr32(buf + 42, 2835);
    if (bits == 8) {
        gfx_Wr32(buf + 46, 256);
        for (int i = 0; i < 256; i++) {
            /* The caller's palette is read for all 256 entries, whatever the screen's palette size
               is. */
            uint32_t rgb = pal ? (uint32_t)((int32_t *)pal)[i] : gfx_PaletteRGB(i);
            gfx_Wr32(buf + 54 + 4 * i, rgb & 0xFFFFFFu);
        }
    }
    for (int32_t y = 0; y < s.h; y++) {
        /* A positive height in the header means the bottom row comes first, so surface row 0 goes
           to the end of the buffer. */
        uint8_t *row = buf + off + (size_t)stride * (size_t)(s.h - 1 - y);
        for (int32_t x = 0; x < s.w; x++) {
            uint32_t v = gfx_GetPixel(&s, x, y);
            if (bits == 8) {
                row[x] = (uint8_t)v;
            } else {
                uint32_t rgb = gfx_PixelRGB(v, s.bpp);
                uint8_t *p = row + (size_t)x * (size_t)(bits / 8);
                /* BMP stores blue, green, red. The fourth byte carries alpha only when the surface
                   has 4 bytes per pixel and is opaque otherwise. */
                p[0] = (uint8_t)rgb;
                p[1] = (uint8_t)(rgb >> 8);
                p[2] = (uint8_t)(rgb >> 16);
                if (bits == 32) p[3] = s.bpp == 4 ? (uint8_t)(v >> 24) : 0xFF;
            }
        }
    }
    /* The picture is now a private copy, so slow disk work does not hold up other users of the
       library. From here on a jump to done would unlock twice. */
    gfx_Unlock();
    f = fopen(name, "wb");
    if (f == NULL) r = GFX_ERR_FILE_NOT_FOUND;
    else if (fwrite(buf, 1, (size_t)total, f) != (size_t)total) r = GFX_ERR_FILE_IO;
    /* Buffered bytes may reach the disk only at fclose, so its failure counts as a write error
       unless an earlier error is already set. */
    if (f && fclose(f) != 0 && r == GFX_OK) r = GFX_ERR_FILE_IO;
    free(buf);
    free(name);
    gfx_StrRelease(file);
    return r;
done:
    gfx_Unlock();
    free(buf);
    free(name);
    gfx_StrRelease(file);
    return r;
}

int32_t zv_GfxBsave(ZVSTRING *file, void *src, uint32_t size, void *pal)
{
    (void)size;   /* a picture's size is its own */
    return gfx_SetErr(gfx_BsaveImpl(file, src, pal, 0));
}

int32_t zv_GfxBsaveEx(ZVSTRING *file, void *src, uint32_t size, void *pal, int32_t bitsperpixel)
{
    (void)size;
    return gfx_SetErr(gfx_BsaveImpl(file, src, pal, bitsperpixel));
}

/* A checked view of a BMP in memory; it owns nothing. Up to 8 bits, pal and colors are set and
   mask is not; above that, pal is NULL, colors is 0 and mask holds red, green and blue in that
   order. */
typedef struct GFX_BMP {
    int32_t w, h, bits, topdown;
    uint32_t stride, colors;
    const uint8_t *pixels, *pal;
    uint32_t mask[3];
} GFX_BMP;

/* Returns 1 only when the header, palette and all pixel rows lie within the n bytes, so
   gfx_BmpPixel can read without further checks. */
static int gfx_BmpParse(const uint8_t *d, size_t n, GFX_BMP *b)
{
    /* 54 is the 14-byte file header plus the 40-byte info header, which covers the fixed offsets
       read below. */
    if (n < 54 || d[0] != 'B' || d[1] != 'M') return 0;
    uint32_t off = gfx_Rd32(d + 10), hsize = gfx_Rd32(d + 14);
    if (hsize < 40 || 14 + (uint64_t)hsize > n) return 0;
    int32_t w = (int32_t)gfx_Rd32(d + 18), h = (int32_t)gfx_Rd32(d + 22);
    uint32_t planes = gfx_Rd16(d + 26), bits = gfx_Rd16(d + 28), comp = gfx_Rd32(d + 30);
    /* INT32_MIN is refused because the negation below would overflow. Other negative heights mean
       that the top row comes first. */
    if (planes != 1 || w <= 0 || h == 0 || h == INT32_MIN) return 0;
    b->topdown = h < 0;
    if (h < 0) h = -h;
    if (w > GFX_BMP_MAX_SIDE || h > GFX_BMP_MAX_SIDE) return 0;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) return 0;
    /* Only uncompressed pixels pass: plain ones, or 16 and 32 bits with explicit colour masks. */
    if (!(comp == 0 || (comp == 3 && (bits == 16 || bits == 32)))) return 0;
    b->w = w;
    b->h = h;
    b->bits = (int32_t)bits;
    /* Rounds the row's bits up to whole 32-bit words: 5 pixels of 24 bits are 120 bits, hence 4
       words or 16 bytes. */
    b->stride = (uint32_t)((((uint64_t)w * bits + 31) / 32) * 4);
    if ((uint64_t)off + (uint64_t)b->stride * (uint64_t)h > n) return 0;
    b->pixels = d + off;
    b->pal = NULL;
    b->colors = 0;
    if (bits <= 8) {
        uint32_t colors = gfx_Rd32(d + 46);
        /* A count of 0 stands for the full palette, and an excessive one is cut to it, so 4-bit
           files have at most 16 entries. */
        if (colors == 0 || colors > (1u << bits)) colors = 1u << bits;
        uint64_t pal_at = 14 + (uint64_t)hsize;
        /* The palette must end before the pixels start; as the pixels were found to fit in the
           file, so does the palette. */
        if (pal_at + 4ull * colors > off) return 0;
        b->pal = d + pal_at;
        b->colors = colors;
    } else if (comp == 3) {
        /* Headers of 52 bytes or more contain the masks at offset 54; after a shorter header they
           follow it. */
        uint64_t at = hsize >= 52 ? 14 + 40 : 14 + (uint64_t)hsize;
        if (at + 12 > n) return 0;
        for (int i = 0; i < 3; i++) b->mask[i] = gfx_Rd32(d + at + 4 * (uint64_t)i);
    } else if (bits == 16) {
        b->mask[0] = 0x7C00; b->mask[1] = 0x03E0; b->mask[2] = 0x001F;
    } else {
        b->mask[0] = 0xFF0000; b->mask[1] = 0xFF00; b->mask[2] = 0xFF;
    }
    return 1;
}

/* Extracts one colour field and scales it to 0..255 with rounding. With mask 0x7C00 and v 0x4000,
   f is 16 and m is 31, giving (4080 + 15) / 31 = 132. */
static uint32_t gfx_MaskField(uint32_t v, uint32_t mask)
{
    /* Without this test the search for the lowest set bit would never end. */
    if (mask == 0) return 0;
    int shift = 0;
    while (!((mask >> shift) & 1)) shift++;
    uint32_t m = mask >> shift, f = (v & mask) >> shift;
    return m == 0xFF ? f : (uint32_t)(((uint64_t)f * 255 + m / 2) / m);
}

/* Pixel (x, y) of the file: palette index in *index (or -1) and its colour. */
static uint32_t gfx_BmpPixel(const GFX_BMP *b, int32_t x, int32_t y, int32_t *index)
{
    const uint8_t *row = b->pixels + (size_t)b->stride * (size_t)(b->topdown ? y : b->h - 1 - y);
    *index = -1;
    if (b->bits <= 8) {
        uint32_t i;
        /* Smaller pixels are packed from the high end of the byte: with 4 bits an even x is the
           upper half, with 1 bit x = 0 is bit 7. */
        if (b->bits == 8) i = row[x];
        else if (b->bits == 4) i = (row[x / 2] >> ((x & 1) ? 0 : 4)) & 0xF;
        else i = (row[x / 8] >> (7 - (x & 7))) & 1;
        *index = (int32_t)i;
        /* An index past the palette counts as black, yet *index keeps it for one-byte
           destinations. */
        if (i >= b->colors) return 0;
        return gfx_Rd32(b->pal + 4 * i) & 0xFFFFFFu;
    }
    if (b->bits == 24) {
        const uint8_t *p = row + 3 * (size_t)x;
        return ((uint32_t)p[2] << 16) | ((uint32_t)p[1] << 8) | p[0];
    }
    uint32_t v = b->bits == 16 ? gfx_Rd16(row + 2 * (size_t)x) : gfx_Rd32(row + 4 * (size_t)x);
    return (gfx_MaskField(v, b->mask[0]) << 16) | (gfx_MaskField(v, b->mask[1]) << 8) |
           gfx_MaskField(v, b->mask[2]);
}

/* Picks the palette entry with the smallest squared RGB distance; on a tie the lowest index wins.
   With no screen palette size set, all 256 entries are searched. */
static uint8_t gfx_Nearest(uint32_t rgb)
{
    int32_t n = gfx_ctx.colors > 0 ? gfx_ctx.colors : 256, best = 0;
    int64_t bestd = INT64_MAX;
    for (int32_t i = 0; i < n; i++) {
        uint32_t p = gfx_ctx.palette[i];
        int64_t dr = (int64_t)((rgb >> 16) & 0xFF) - ((p >> 16) & 0xFF);
        int64_t dg = (int64_t)((rgb >> 8) & 0xFF) - ((p >> 8) & 0xFF);
        int64_t db = (int64_t)(rgb & 0xFF) - (p & 0xFF);
        int64_t dd = dr * dr + dg * dg + db * db;
        if (dd < bestd) { bestd = dd; best = i; }
    }
    return (uint8_t)best;
}

static int32_t gfx_BloadImpl(ZVSTRING *file, void *dest, void *pal)
{
    char *name = gfx_FileName(file);
    /* The name is already copied, so the string can go before the first return. */
    gfx_StrRelease(file);
    if (name == NULL) return GFX_ERR_ILLEGAL_CALL;
    FILE *f = fopen(name, "rb");
    free(name);
    if (f == NULL) return GFX_ERR_FILE_NOT_FOUND;
    uint8_t *data = NULL;
    size_t n = 0, cap = 0;
    int32_t r = GFX_OK;
    for (;;) {
        if (n == cap) {
            /* The buffer doubles from 64 KB up to the limit. A file of exactly the limit is
               refused too, because the buffer is full before the end of the file is seen. */
            if (cap >= GFX_BMP_MAX_FILE) { r = GFX_ERR_ILLEGAL_CALL; break; }
            size_t ncap = cap ? cap * 2 : 65536;
            uint8_t *nd = realloc(data, ncap);
            /* On failure realloc leaves the old block alive, and data still points to it for the
               free below. */
            if (nd == NULL) { r = GFX_ERR_NO_MEMORY; break; }
            data = nd;
            cap = ncap;
        }
        size_t got = fread(data + n, 1, cap - n, f);
        n += got;
        if (got == 0) {
            if (ferror(f)) r = GFX_ERR_FILE_IO;
            break;
        }
    }
    fclose(f);
    GFX_BMP b;
    if (r == GFX_OK && !gfx_BmpParse(data, n, &b)) r = GFX_ERR_ILLEGAL_CALL;
    if (r != GFX_OK) {
        free(data);
        return r;
    }
    gfx_Lock();
    GFX_SURFACE s;
    GFX_IMAGE_HDR hdr;
    if (dest != NULL && gfx_ImageHeader(dest, &hdr)) {
        /* The image takes on the picture's size but keeps its pixel size, so what must fit its
           storage is the new pitch times the new height. */
        uint32_t pitch = gfx_ImagePitch(b.w, hdr.bpp);
        if ((uint64_t)pitch * (uint64_t)b.h > hdr.capacity) {
            r = GFX_ERR_ILLEGAL_CALL;
        } else {
            hdr.width = (uint32_t)b.w;
            hdr.height = (uint32_t)b.h;
            hdr.pitch = pitch;
            memcpy(dest, &hdr, sizeof hdr);
        }
    } else if (dest != NULL) {
        r = GFX_ERR_ILLEGAL_CALL;   /* only images of ours know their size */
    }
    /* Comes after the header update so that the surface is taken from the image's new size. */
    if (r == GFX_OK && !gfx_SurfaceOf(dest, &s)) r = GFX_ERR_ILLEGAL_CALL;
    if (r == GFX_OK) {
        /* Loading to the screen ignores a VIEW: the clip is widened to the whole page. */
        if (dest == NULL) { s.cx1 = 0; s.cy1 = 0; s.cx2 = s.w - 1; s.cy2 = s.h - 1; }
        /* The screen's palette changes only when an indexed file goes to an indexed work page
           without a palette argument; loading into an image leaves it alone. */
        int set_palette = b.pal && s.bpp == 1;
        if (b.pal && pal) {
            for (uint32_t i = 0; i < 256; i++)
                ((int32_t *)pal)[i] = i < b.colors ? (int32_t)(gfx_Rd32(b.pal + 4 * i) & 0xFFFFFFu) : 0;
        } else if (set_palette && dest == NULL && gfx_ctx.colors > 0) {
            for (uint32_t i = 0; i < b.colors && i < (uint32_t)gfx_ctx.colors; i++)
                gfx_ctx.palette[i] = gfx_Rd32(b.pal + 4 * i) & 0xFFFFFFu;
        }
        for (int32_t y = 0; y < b.h && y < s.h; y++) {
            for (int32_t x = 0; x < b.w && x < s.w; x++) {
                int32_t idx;
                uint32_t rgb = gfx_BmpPixel(&b, x, y, &idx);
                uint32_t v;
                /* Indices are copied as they are, even if the palette went to the caller's array;
                   only files without a palette need the search. Other depths get the colour with
                   full alpha. */
                if (s.bpp == 1) v = idx >= 0 ? (uint32_t)idx : gfx_Nearest(rgb);
                else v = gfx_ColorToNative(0xFF000000u | rgb, s.depth);
                gfx_SetPixel(&s, x, y, v);
            }
        }
        gfx_MarkDirty();
    }
    gfx_Unlock();
    free(data);
    return r;
}

int32_t zv_GfxBload(ZVSTRING *file, void *dest, void *pal)
{
    return gfx_SetErr(gfx_BloadImpl(file, dest, pal));
}

int32_t zv_GfxBloadQB(ZVSTRING *file, void *dest, void *pal)
{
    /* Runs the same loader as zv_GfxBload, so a destination without a valid image header is
       refused here as well. */
    return gfx_SetErr(gfx_BloadImpl(file, dest, pal));
}
