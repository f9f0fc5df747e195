/* PUT in every blend mode, GET with its bounds, images and BMP files. */
#include <unistd.h>

#include "gfx_test.h"

/* ---- PUT ---- */

static uint32_t mix(uint32_t s, uint32_t d, uint32_t a)
{
    /* The destination keeps its top byte. The three colour channels are weighted by a out of 255,
       and the added 127 rounds to the nearest value. With source 0x10, destination 0x40 and a =
       100 the sum is 1600 + 9920 + 127 = 11647, and 11647 / 255 gives 45. */
    uint32_t r = d & 0xFF000000u;
    for (int sh = 0; sh < 24; sh += 8) {
        uint32_t sc = (s >> sh) & 0xFF, dc = (d >> sh) & 0xFF;
        r |= ((sc * a + dc * (255 - a) + 127) / 255) << sh;
    }
    return r;
}

static uint32_t addsat(uint32_t s, uint32_t d, uint32_t a)
{
    uint32_t r = d & 0xFF000000u;
    for (int sh = 0; sh < 24; sh += 8) {
        /* The source channel is scaled by a before it is added, and the sum stops at 255 instead
           of carrying into the next channel: 0xC0 + 0x80 at a = 255 is 320 and becomes 255. */
        uint32_t c = ((d >> sh) & 0xFF) + (((s >> sh) & 0xFF) * a + 127) / 255;
        r |= (c > 255 ? 255 : c) << sh;
    }
    return r;
}

/* The function handed to PUT for mode 8. It reads its addend through p, so a wrong or lost
   parameter pointer shows up as a wrong pixel. */
static uint32_t custom_add(uint32_t s, uint32_t d, void *p) { return s + d + *(uint32_t *)p; }

/* Computes the pixel a PUT must leave, independently of the library, from stored values s and d.
   The parameter alpha matters only for mode 7 and the default branch; mode 6 takes its weight from
   the top byte of s, and mode 8 uses k. */
static uint32_t expected(int32_t mode, uint32_t s, uint32_t d, int32_t bpp, uint32_t alpha, uint32_t k)
{
    /* The transparent colour depends on the pixel size. A source pixel equal to it leaves the
       destination alone in modes 0, 6, 7 and 9, while the other modes treat it like any other
       value. */
    uint32_t mask = bpp == 1 ? 0 : bpp == 2 ? 0xF81Fu : 0xFFFF00FFu;
    uint32_t all = bpp == 1 ? 0xFFu : bpp == 2 ? 0xFFFFu : 0xFFFFFFFFu;
    switch (mode) {
        case 0: return s == mask ? d : s;
        case 1: return s;
        /* In 32 bits only the colour is inverted and the source's top byte stays: 0x80FF0000
           becomes 0x8000FFFF. */
        case 2: return bpp < 4 ? ~s & all : (~s & 0xFFFFFFu) | (s & 0xFF000000u);
        case 3: return s & d;
        case 4: return s | d;
        case 5: return s ^ d;
        /* One-byte pixels are palette indexes without channels to mix, so here and in the two
           other blending modes they are simply copied unless transparent. */
        case 6: return s == mask ? d : bpp == 1 ? s : mix(s, d, s >> 24);
        case 7: return s == mask ? d : bpp == 1 ? s : addsat(s, d, alpha);
        /* The sum wraps at the pixel size. For 8 bits, 0xAA + 0xFF + 7 is 0x1B0 and is stored as
           0xB0. */
        case 8: return (s + d + k) & all;
        default: return s == mask ? d : bpp == 1 ? s : mix(s, d, alpha);
    }
}

/* Runs modes 0 to last_mode over each source and destination pair, with a 1 x 1 image put at (2,
   3), and compares the result with expected(). It opens its own screen, so a caller must not count
   on the previous one. */
static void put_table(int32_t depth, const uint32_t pairs[][2], size_t npairs, int32_t last_mode)
{
    t_Screen(8, 8, depth);
    int32_t bpp = gfx_ctx.bpp;
    /* One value serves both sides: PUT passes its address on to custom_add, and expected() gets
       the number itself. */
    uint32_t k = 7;
    for (int32_t mode = 0; mode <= last_mode; mode++) {
        for (size_t i = 0; i < npairs; i++) {
            uint32_t s = pairs[i][0], d = pairs[i][1];
            void *img = zv_GfxImageCreate(1, 1, 0, depth, 0);
            GFX_SURFACE is;
            gfx_SurfaceOf(img, &is);
            gfx_SetPixel(&is, 0, 0, s);   /* stored values, whatever the depth */
            GFX_SURFACE ss;
            gfx_ScreenSurface(gfx_ctx.work, &ss);
            /* The destination is also written as a raw stored value, on the work page that PUT
               draws to, so no colour conversion can alter the pair under test. */
            gfx_SetPixel(&ss, 2, 3, d);
            /* Only modes 7 and 9 get an explicit alpha. The 100 that expected() receives for the
               remaining modes is not used by them. */
            int32_t alpha = mode == 7 ? 255 : mode == 9 ? 100 : -1;
            int32_t r = zv_GfxPut(NULL, 2, 3, img, (int32_t)0xFFFF0000, (int32_t)0xFFFF0000,
                                  (int32_t)0xFFFF0000, (int32_t)0xFFFF0000, 0, mode,
                                  (void *)gfx_BlenderOf(mode), alpha, mode == 8 ? (void *)custom_add : NULL, &k);
            CHECK_EQ(r, 0);
            uint32_t want = expected(mode, s, d, bpp, mode == 7 ? 255 : 100, k);
            /* The mismatch is printed first because the check below has only the two results, not
               the mode, depth and operands that led to them. */
            if (t_Pix(2, 3) != want)
                fprintf(stderr, "mode %d depth %d s=%08x d=%08x: got %08x want %08x\n", mode, depth,
                        s, d, t_Pix(2, 3), want);
            CHECK_EQ(t_Pix(2, 3), want);
            CHECK_EQ(t_Pix(3, 3), 0);   /* nothing beside the block */
            zv_GfxImageDestroy(img);
        }
    }
}

void group_put(void)
{
    /* The pair with source 0x00 exercises transparency, and 0xAA with 0xFF makes the custom sum
       overflow a byte. */
    static const uint32_t pairs8[][2] = {{0x0F, 0xF0}, {0x00, 0x55}, {0xAA, 0xFF}, {0x33, 0x00}};
    /* Besides an opaque pair there is one with a half-strength top byte, the transparent colour
       itself, and a source of all zero bits, which is not transparent at this depth but has weight
       0 in mode 6. */
    static const uint32_t pairs32[][2] = {{0xFF102030, 0xFF405060}, {0x80FF0000, 0xFF0000FF},
                                          {0xFFFF00FF, 0xFF123456}, {0x00000000, 0xFFFFFFFF},
                                          {0xFFC0C0C0, 0xFF808080}};
    static const uint32_t pairs16[][2] = {{0x1234, 0xF0F0}, {0xF81F, 0x0F0F}, {0xFFFF, 0x0001}};
    put_table(8, pairs8, sizeof pairs8 / sizeof pairs8[0], 9);
    put_table(32, pairs32, sizeof pairs32 / sizeof pairs32[0], 9);
    /* The table stops at mode 5 here, because mix() and addsat() work on 8-bit channels and would
       not fit packed 16-bit pixels. */
    put_table(16, pairs16, sizeof pairs16 / sizeof pairs16[0], 5);
    /* 16-bit pixels mix through 8-bit channels */
    t_Screen(4, 4, 16);
    void *white = zv_GfxImageCreate(1, 1, 0xFFFFFFFFu, 16, 0);
    zv_GfxPset(NULL, 0, 0, 0xFF000000u, 4, 0);
    /* White at 128 of 255 over black should give about 0x80. The range below leaves room for the
       5-bit red channel, whose steps are about 8 apart: levels 15 and 16 of 31 read back near 0x7B
       and 0x84. */
    zv_GfxPut(NULL, 0, 0, white, (int32_t)0xFFFF0000, (int32_t)0xFFFF0000, (int32_t)0xFFFF0000,
              (int32_t)0xFFFF0000, 0, 9, NULL, 128, NULL, NULL);
    uint32_t grey = zv_GfxPoint(NULL, 0, 0);
    CHECK(((grey >> 16) & 0xFF) >= 0x78 && ((grey >> 16) & 0xFF) <= 0x88);
    CHECK_EQ(zv_GfxPoint(NULL, 1, 1), 0xFF000000u);
    zv_GfxImageDestroy(white);

    /* the blend helpers called directly, on a block */
    uint32_t src[4] = {1, 2, 3, 4}, dst[4] = {0x10, 0x20, 0x30, 0x40};
    /* The block is 2 x 2 pixels of 4 bytes, hence a pitch of 8 on both sides. The first and last
       pixel are checked: 1 ^ 0x10 = 0x11 and 4 ^ 0x40 = 0x44. */
    zv_hPutXor((uint8_t *)src, (uint8_t *)dst, 2, 2, 8, 8, gfx_PackBppAlpha(4, 0), NULL, NULL);
    CHECK_EQ(dst[0], 0x11);
    CHECK_EQ(dst[3], 0x44);

    t_Screen(16, 16, 8);
    void *img = zv_GfxImageCreate(4, 4, 9, 8, 0);
    /* clipped at every edge */
    CHECK_EQ(zv_GfxPut(NULL, -2, -2, img, (int32_t)0xFFFF0000, (int32_t)0xFFFF0000, (int32_t)0xFFFF0000,
                       (int32_t)0xFFFF0000, 0, 1, NULL, -1, NULL, NULL), 0);
    /* Two columns and two rows of the 4 x 4 image remain on the screen. */
    CHECK_EQ(t_Count(9), 4);
    t_Clear();
    zv_GfxPut(NULL, 14, 13, img, (int32_t)0xFFFF0000, (int32_t)0xFFFF0000, (int32_t)0xFFFF0000,
              (int32_t)0xFFFF0000, 0, 1, NULL, -1, NULL, NULL);
    /* Columns 14 and 15 and rows 13 to 15 remain, 2 * 3 pixels. */
    CHECK_EQ(t_Count(9), 6);
    t_Clear();
    /* 5e9 does not fit in 32 bits, so this covers the conversion of float coordinates as well as
       the clipping. */
    zv_GfxPut(NULL, -100000, 5e9f, img, (int32_t)0xFFFF0000, (int32_t)0xFFFF0000, (int32_t)0xFFFF0000,
              (int32_t)0xFFFF0000, 0, 1, NULL, -1, NULL, NULL);
    CHECK_EQ(t_Count(9), 0);
    /* a part of the source; corners beyond the image are cut to it */
    zv_GfxPut(NULL, 5, 5, img, 1, 1, 2, 2, 0, 1, NULL, -1, NULL, NULL);
    CHECK_EQ(t_Count(9), 4);
    CHECK_EQ(t_Pix(6, 6), 9);
    t_Clear();
    /* Cut to the image, the part is (2, 2) to (3, 3), again four pixels. */
    zv_GfxPut(NULL, 5, 5, img, 2, 2, 100, 100, 0, 1, NULL, -1, NULL, NULL);
    CHECK_EQ(t_Count(9), 4);
    t_Clear();
    zv_GfxPut(NULL, 5, 5, img, 1, 1, 1, 1, 1, 1, NULL, -1, NULL, NULL);   /* second corner STEP */
    /* The second corner is (1, 1) + (1, 1) = (2, 2). Read as absolute, it would give a single
       pixel. */
    CHECK_EQ(t_Count(9), 4);
    /* STEP destination */
    t_Clear();
    /* Colour 0 leaves the screen empty; the call is here to move the current point to (3, 3), so
       that STEP (1, 1) lands on (4, 4). */
    zv_GfxPset(NULL, 3, 3, 0, 4, 0);
    zv_GfxPut(NULL, 1, 1, img, (int32_t)0xFFFF0000, (int32_t)0xFFFF0000, (int32_t)0xFFFF0000,
              (int32_t)0xFFFF0000, 2, 1, NULL, -1, NULL, NULL);
    CHECK_EQ(t_Pix(4, 4), 9);
    CHECK_EQ(t_Pix(3, 3), 0);
    /* onto itself: read from a copy */
    void *tile = zv_GfxImageCreate(4, 1, 0, 8, 0);
    GFX_SURFACE ts;
    gfx_SurfaceOf(tile, &ts);
    for (int i = 0; i < 4; i++) ts.pixels[i] = (uint8_t)(i + 1);
    /* Shifting 1 2 3 4 right by one must give 1 1 2 3, with the 4 clipped. A plain forward copy in
       place would smear the first pixel and give 1 1 1 1. */
    zv_GfxPut(tile, 1, 0, tile, (int32_t)0xFFFF0000, (int32_t)0xFFFF0000, (int32_t)0xFFFF0000,
              (int32_t)0xFFFF0000, 0, 1, NULL, -1, NULL, NULL);
    CHECK_EQ(ts.pixels[0], 1);
    CHECK_EQ(ts.pixels[1], 1);
    CHECK_EQ(ts.pixels[2], 2);
    CHECK_EQ(ts.pixels[3], 3);
    zv_GfxImageDestroy(tile);

    /* refused sources: another pixel size, no image at all, CUSTOM without a function */
    void *img32 = zv_GfxImageCreate(2, 2, 0, 32, 0);
    CHECK_EQ(zv_GfxPut(NULL, 0, 0, img32, (int32_t)0xFFFF0000, (int32_t)0xFFFF0000, (int32_t)0xFFFF0000,
                       (int32_t)0xFFFF0000, 0, 1, NULL, -1, NULL, NULL), 1);
    uint8_t junk[64];
    memset(junk, 0x5A, sizeof junk);
    CHECK_EQ(zv_GfxPut(NULL, 0, 0, junk, (int32_t)0xFFFF0000, (int32_t)0xFFFF0000, (int32_t)0xFFFF0000,
                       (int32_t)0xFFFF0000, 0, 1, NULL, -1, NULL, NULL), 1);
    CHECK_EQ(zv_GfxPut(NULL, 0, 0, NULL, (int32_t)0xFFFF0000, (int32_t)0xFFFF0000, (int32_t)0xFFFF0000,
                       (int32_t)0xFFFF0000, 0, 1, NULL, -1, NULL, NULL), 1);
    CHECK_EQ(zv_GfxPut(NULL, 0, 0, img, (int32_t)0xFFFF0000, (int32_t)0xFFFF0000, (int32_t)0xFFFF0000,
                       (int32_t)0xFFFF0000, 0, 8, NULL, -1, NULL, NULL), 1);
    /* a header whose sizes disagree with its room is no image */
    GFX_IMAGE_HDR *h = img;
    h->height = 1000;
    CHECK_EQ(zv_GfxPut(NULL, 0, 0, img, (int32_t)0xFFFF0000, (int32_t)0xFFFF0000, (int32_t)0xFFFF0000,
                       (int32_t)0xFFFF0000, 0, 1, NULL, -1, NULL, NULL), 1);
    /* The real height goes back before the image is destroyed, since a block that fails validation
       is not treated as an image. */
    h->height = 4;
    zv_GfxImageDestroy(img32);
    zv_GfxImageDestroy(img);
}

/* ---- GET ---- */

static ZVARRAY *array_of(void *mem, int64_t bytes)
{
    /* Builds a one-dimensional byte array descriptor over memory the caller keeps owning, with
       room for one dimension entry behind the header. Freeing the descriptor does not free mem;
       the two are released separately. */
    ZVARRAY *a = calloc(1, sizeof(ZVARRAY) + sizeof(ZVARRAYDIM));
    a->data = mem;
    a->ptr = mem;
    a->size = bytes;
    a->element_len = 1;
    a->dimensions = 1;
    a->flags = 1;
    return a;
}

/* Gives each pixel the value x + y * 3, at most 31 + 93 = 124, so nothing wraps in 8 bits. It
   needs a 32 x 32 screen and has to be redrawn after t_Clear. */
static void get_pattern(void)
{
    for (int32_t y = 0; y < 32; y++)
        for (int32_t x = 0; x < 32; x++) zv_GfxPset(NULL, (float)x, (float)y, (uint32_t)(x + y * 3), 4, 0);
}

void group_get(void)
{
    t_Screen(32, 32, 8);
    get_pattern();

    /* into an image with room, and into one without */
    void *img = zv_GfxImageCreate(4, 4, 0, 8, 0);
    CHECK_EQ(zv_GfxGet(NULL, 2, 3, 5, 6, img, 0, NULL), 0);
    GFX_SURFACE s;
    CHECK(gfx_SurfaceOf(img, &s));
    CHECK_EQ(s.w, 4);
    /* Image pixel (1, 2) comes from screen (2 + 1, 3 + 2) = (3, 5), so it holds 18. */
    CHECK_EQ(gfx_GetPixel(&s, 1, 2), 3 + 5 * 3);
    CHECK_EQ(zv_GfxGet(NULL, 0, 0, 9, 9, img, 0, NULL), 1);
    CHECK_EQ(s.w, 4);
    CHECK_EQ(zv_GfxGet(NULL, 0, 0, 3, 3, img, 0, NULL), 0);   /* smaller blocks fit */
    CHECK_EQ(zv_GfxGet(img, 0, 0, 1, 1, img, 0, NULL), 1);     /* not onto its own source */

    /* off the screen */
    CHECK_EQ(zv_GfxGet(NULL, 30, 30, 32, 31, img, 0, NULL), 1);
    CHECK_EQ(zv_GfxGet(NULL, -1, 0, 2, 2, img, 0, NULL), 1);

    /* into an array: exactly enough room, one byte less, dest inside it */
    size_t need = sizeof(GFX_IMAGE_HDR) + 16 * 4;
    uint8_t *mem = malloc(need);
    ZVARRAY *arr = array_of(mem, (int64_t)need);
    CHECK_EQ(zv_GfxGet(NULL, 0, 0, 3, 3, mem, 0, arr), 0);
    CHECK(gfx_ImageValid(mem));
    t_Clear();
    CHECK_EQ(zv_GfxPut(NULL, 10, 10, mem, (int32_t)0xFFFF0000, (int32_t)0xFFFF0000, (int32_t)0xFFFF0000,
                       (int32_t)0xFFFF0000, 0, 1, NULL, -1, NULL, NULL), 0);
    /* Screen (13, 12) shows block pixel (3, 2), taken from the same place in the pattern: 9. */
    CHECK_EQ(t_Pix(13, 12), 3 + 2 * 3);
    /* Only the size in the descriptor shrinks, not the memory, so the refusal must come from the
       descriptor. */
    arr->size = (int64_t)need - 1;
    CHECK_EQ(zv_GfxGet(NULL, 0, 0, 3, 3, mem, 0, arr), 1);
    arr->size = (int64_t)need;
    /* One byte further in, only need - 1 bytes are left up to the array's end. */
    CHECK_EQ(zv_GfxGet(NULL, 0, 0, 3, 3, mem + 1, 0, arr), 1);
    CHECK_EQ(zv_GfxGet(NULL, 0, 0, 3, 3, mem + need, 0, arr), 1);   /* past its end */
    CHECK_EQ(zv_GfxGet(NULL, 0, 0, 3, 3, mem, 0, NULL), 0);         /* now an image of ours */
    uint8_t raw[256];
    CHECK_EQ(zv_GfxGet(NULL, 0, 0, 3, 3, raw, 0, NULL), 1);         /* no size known */
    /* The call must leave the block alone, or the free after it would release the same memory
       twice. */
    zv_GfxImageDestroy(mem);   /* not ours to free */
    free(mem);

    /* the old layout: 4-byte header, rows unpadded; PUT reads only what GET wrote */
    size_t qneed = 4 + 16;
    uint8_t *q = malloc(qneed);
    ZVARRAY *qarr = array_of(q, (int64_t)qneed);
    /* The pattern was cleared for the PUT above and is needed again as the source. */
    get_pattern();
    CHECK_EQ(zv_GfxGetQB(NULL, 1, 1, 4, 4, q, 0, qarr), 0);
    /* The first 16-bit word is the row width in bits, 4 pixels * 8, and the second is the height
       in rows. */
    CHECK_EQ(q[0] | (q[1] << 8), 32);
    CHECK_EQ(q[2] | (q[3] << 8), 4);
    /* Byte 5 of the unpadded data is row 1, column 1, which came from screen (2, 2): 8. */
    CHECK_EQ(q[4 + 5], 2 + 2 * 3);
    t_Clear();
    CHECK_EQ(zv_GfxPut(NULL, 0, 0, q, (int32_t)0xFFFF0000, (int32_t)0xFFFF0000, (int32_t)0xFFFF0000,
                       (int32_t)0xFFFF0000, 0, 1, NULL, -1, NULL, NULL), 0);
    CHECK_EQ(t_Pix(1, 1), 2 + 2 * 3);
    q[2] = 200;   /* a taller header than GET wrote */
    CHECK_EQ(zv_GfxPut(NULL, 0, 0, q, (int32_t)0xFFFF0000, (int32_t)0xFFFF0000, (int32_t)0xFFFF0000,
                       (int32_t)0xFFFF0000, 0, 1, NULL, -1, NULL, NULL), 1);
    uint8_t copy[20];
    memcpy(copy, q, sizeof copy);
    /* With the height put right the copy is byte for byte what GET wrote, yet it is refused: the
       address has to be one GET wrote to, not just the contents. */
    copy[2] = 4;
    CHECK_EQ(zv_GfxPut(NULL, 0, 0, copy, (int32_t)0xFFFF0000, (int32_t)0xFFFF0000, (int32_t)0xFFFF0000,
                       (int32_t)0xFFFF0000, 0, 1, NULL, -1, NULL, NULL), 1);
    qarr->size = (int64_t)qneed - 1;
    CHECK_EQ(zv_GfxGetQB(NULL, 1, 1, 4, 4, q, 0, qarr), 1);
    free(q);
    free(qarr);
    free(arr);

    /* STEP corners: the second is relative to the first */
    get_pattern();
    /* Moves the current point to (1, 1) and leaves a 0 there, so a first corner taken as absolute
       would show in the pixel check below. */
    zv_GfxPset(NULL, 1, 1, 0, 4, 0);
    /* With both corners STEP, the first is (1, 1) + (1, 1) = (2, 2) and the second (2, 2) + (3, 3)
       = (5, 5), a block 4 pixels wide. */
    CHECK_EQ(zv_GfxGet(NULL, 1, 1, 3, 3, img, 3, NULL), 0);
    CHECK(gfx_SurfaceOf(img, &s));
    CHECK_EQ(s.w, 4);
    CHECK_EQ(gfx_GetPixel(&s, 0, 0), 2 + 2 * 3);
    zv_GfxImageDestroy(img);
}

/* ---- images ---- */

void group_image(void)
{
    void *img = zv_GfxImageCreate(10, 5, 7, 8, 0);
    int64_t w, h, bpp, pitch, size;
    void *pixels;
    CHECK_EQ(zv_GfxImageInfo64(img, &w, &h, &bpp, &pitch, &pixels, &size), 0);
    CHECK_EQ(w, 10);
    CHECK_EQ(h, 5);
    CHECK_EQ(bpp, 1);
    /* Ten bytes per row are rounded up to 16, so the size is a 32-byte header plus 5 * 16. */
    CHECK_EQ(pitch, 16);
    CHECK_EQ(size, 32 + 80);
    CHECK(((uintptr_t)pixels & 15) == 0);
    /* The last pixel of the last row proves that the fill covers the whole image. */
    CHECK_EQ(((uint8_t *)pixels)[9 + 4 * 16], 7);
    int32_t w32, h32, b32, p32, s32;
    CHECK_EQ(zv_GfxImageInfo32(img, &w32, &h32, &b32, &p32, NULL, &s32), 0);
    CHECK_EQ(w32, 10);
    zv_GfxImageDestroy(img);

    /* no colour: the transparent colour of the depth */
    img = zv_GfxImageCreate(2, 2, 0, 32, (int32_t)0x80000000);
    GFX_SURFACE s;
    CHECK(gfx_SurfaceOf(img, &s));
    CHECK_EQ(gfx_GetPixel(&s, 1, 1), 0xFFFF00FFu);
    zv_GfxImageDestroy(img);
    /* Full green fills the six middle bits of a 16-bit pixel, 0x07E0. */
    img = zv_GfxImageCreate(2, 2, 0xFF00FF00u, 16, 0);
    CHECK(gfx_SurfaceOf(img, &s));
    CHECK_EQ(s.bpp, 2);
    CHECK_EQ(gfx_GetPixel(&s, 0, 0), 0x07E0);
    zv_GfxImageDestroy(img);

    /* depth 0 takes the screen's */
    t_Screen(8, 8, 32);
    img = zv_GfxImageCreate(3, 3, 0, 0, 0);
    CHECK_EQ(zv_GfxImageInfo64(img, NULL, NULL, &bpp, NULL, NULL, NULL), 0);
    CHECK_EQ(bpp, 4);
    zv_GfxImageDestroy(img);

    /* refused sizes */
    CHECK(zv_GfxImageCreate(0, 5, 0, 8, 0) == NULL);
    CHECK(zv_GfxImageCreate(-1, 5, 0, 8, 0) == NULL);
    CHECK(zv_GfxImageCreate(70000, 1, 0, 8, 0) == NULL);
    /* This would take 6,400,000,000 bytes, more than a 32-bit size can hold. */
    CHECK(zv_GfxImageCreate(40000, 40000, 0, 32, 0) == NULL);
    CHECK(zv_GfxImageCreate(4, 4, 0, 7, 0) == NULL);

    /* what is not an image is neither read nor freed */
    uint8_t junk[64] = {7, 0, 0, 0, 1};
    CHECK_EQ(zv_GfxImageInfo64(junk, &w, &h, &bpp, &pitch, &pixels, &size), 1);
    /* w still held 10 from the first query, so a 0 shows that a refused query clears its outputs. */
    CHECK_EQ(w, 0);
    CHECK(pixels == NULL);
    /* junk lies on the stack, so an attempt to free it would be an error in itself. */
    zv_GfxImageDestroy(junk);
    zv_GfxImageDestroy(NULL);

    /* rows between pixel formats */
    uint8_t bgr[6] = {0x30, 0x20, 0x10, 0x03, 0x02, 0x01};
    uint32_t out[2];
    /* The bytes are in blue, green, red order, and the last argument 1 takes them so: 0x30 0x20
       0x10 becomes 0xFF102030. With 0, as below, red and blue trade places. */
    zv_GfxImageConvertRow(bgr, 24, out, 32, 2, 1);
    CHECK_EQ(out[0], 0xFF102030u);
    CHECK_EQ(out[1], 0xFF010203u);
    zv_GfxImageConvertRow(bgr, 24, out, 32, 2, 0);
    CHECK_EQ(out[0], 0xFF302010u);
    uint16_t p16;
    uint32_t green = 0xFF00FF00u;
    zv_GfxImageConvertRow(&green, 32, &p16, 16, 1, 1);
    CHECK_EQ(p16, 0x07E0);
}

/* ---- BMP ---- */

static void tmp_name(char *buf, size_t n, const char *tag)
{
    /* The process id keeps test runs going on at the same time from using each other's files. */
    snprintf(buf, n, "/tmp/zvgfx_test_%d_%s.bmp", (int)getpid(), tag);
}

static void write_file(const char *path, const void *data, size_t n)
{
    FILE *f = fopen(path, "wb");
    fwrite(data, 1, n, f);
    fclose(f);
}

void group_bmp(void)
{
    char path[256];
    tmp_name(path, sizeof path, "8");
    ZVSTRING name = t_Str(path);

    /* 8-bit screen -> file -> screen, pixels and palette */
    t_Screen(13, 7, 8);
    for (int32_t y = 0; y < 7; y++)
        for (int32_t x = 0; x < 13; x++) zv_GfxPset(NULL, (float)x, (float)y, (uint32_t)(x * 7 + y), 4, 0);
    zv_GfxPalette(20, 1, 2, 3);
    CHECK_EQ(zv_GfxBsave(&name, NULL, 0, NULL), 0);
    /* Opening the screen again wipes the pixels, so what is found afterwards must come from the
       file. */
    t_Screen(13, 7, 8);
    CHECK_EQ(t_Pix(3, 2), 0);
    CHECK_EQ(zv_GfxBload(&name, NULL, NULL), 0);
    int same = 1;
    for (int32_t y = 0; y < 7; y++)
        for (int32_t x = 0; x < 13; x++) same &= t_Pix(x, y) == (uint32_t)(x * 7 + y);
    CHECK(same);
    CHECK_EQ(gfx_ctx.palette[20], 0x010203u);
    int32_t pal[256];
    CHECK_EQ(zv_GfxBload(&name, NULL, pal), 0);   /* the palette goes to the array */
    CHECK_EQ(pal[20], 0x010203);

    /* 32-bit screen -> 24-bit file -> image */
    t_Screen(5, 3, 32);
    /* The largest colour sum is 0x4488CC + 0x80A0C0 = 0xC5298C, which stays below the top byte.
       Each pixel is therefore opaque, and a 24-bit file without alpha can bring it back exactly. */
    for (int32_t y = 0; y < 3; y++)
        for (int32_t x = 0; x < 5; x++)
            zv_GfxPset(NULL, (float)x, (float)y, 0xFF000000u | (uint32_t)(x * 0x112233 + y * 0x405060), 4, 0);
    CHECK_EQ(zv_GfxBsave(&name, NULL, 0, NULL), 0);
    void *img = zv_GfxImageCreate(5, 3, 0, 32, 0);
    CHECK_EQ(zv_GfxBload(&name, img, NULL), 0);
    GFX_SURFACE s;
    CHECK(gfx_SurfaceOf(img, &s));
    same = 1;
    for (int32_t y = 0; y < 3; y++)
        for (int32_t x = 0; x < 5; x++) same &= gfx_GetPixel(&s, x, y) == t_Pix(x, y);
    CHECK(same);
    CHECK_EQ(zv_GfxBsaveEx(&name, img, 0, NULL, 32), 0);
    void *small = zv_GfxImageCreate(2, 2, 0, 32, 0);
    CHECK_EQ(zv_GfxBload(&name, small, NULL), 1);   /* no room */
    uint8_t raw[4096];
    CHECK_EQ(zv_GfxBload(&name, raw, NULL), 1);     /* size unknown */
    CHECK_EQ(zv_GfxBsaveEx(&name, NULL, 0, NULL, 8), 1);   /* no palette on this screen */
    zv_GfxImageDestroy(small);
    zv_GfxImageDestroy(img);

    /* broken files */
    FILE *f = fopen(path, "rb");
    uint8_t good[1024];
    size_t n = fread(good, 1, sizeof good, f);
    fclose(f);
    uint8_t bad[1024];
    /* Each entry spoils one field of the BMP headers: width, height, offset of the pixels, bits
       per pixel, compression, size of the info header, and planes. The columns are the offset, the
       new value and the field's length in bytes. */
    static const struct { size_t at; uint32_t value; int bytes; } damage[] = {
        {18, 100000, 4}, {22, 0x80000000u, 4}, {10, 0xFFFFFF00u, 4}, {28, 7, 2}, {30, 1, 4},
        {14, 12, 4}, {26, 2, 2}};
    for (size_t i = 0; i < sizeof damage / sizeof damage[0]; i++) {
        /* Starting from the good bytes each time means one fault per file, so one refusal cannot
           hide another. */
        memcpy(bad, good, n);
        /* BMP fields are little-endian: 100000 is 0x186A0 and is written as A0 86 01 00. */
        for (int b = 0; b < damage[i].bytes; b++) bad[damage[i].at + (size_t)b] = (uint8_t)(damage[i].value >> (8 * b));
        write_file(path, bad, n);
        CHECK_EQ(zv_GfxBload(&name, NULL, NULL), 1);
    }
    /* Starts with an empty file and grows in steps of 7, so the cuts fall in the headers as well
       as in the pixels; cut stays below n, so the file is never whole. */
    for (size_t cut = 0; cut < n; cut += 7) {
        write_file(path, good, cut);
        CHECK_EQ(zv_GfxBload(&name, NULL, NULL), 1);
    }
    unlink(path);
    /* A file that is not there gives 2, unlike the 1 for a file with bad contents. */
    CHECK_EQ(zv_GfxBload(&name, NULL, NULL), 2);
    ZVSTRING noname = t_Str("");
    CHECK_EQ(zv_GfxBload(&noname, NULL, NULL), 1);
}
