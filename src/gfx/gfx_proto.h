/* The graphics library's entry points as generated programs call them. */
#ifndef ZVGFX_GFX_PROTO_H
#define ZVGFX_GFX_PROTO_H

#include <stdint.h>

#include "../runtime/zv_types.h"

/* Base runtime services the graphics library uses. */
int32_t zv_hStrDelTemp(ZVSTRING *s);
ZVSTRING *zv_StrAssign(void *dst, int64_t dstlen, void *src, int64_t srclen, int32_t fixflag);

void zv_GfxPset(void *target, float x, float y, uint32_t color, int32_t coordtype, int32_t preset);
uint32_t zv_GfxPoint(void *target, float x, float y);
void zv_GfxLine(void *target, float x1, float y1, float x2, float y2, uint32_t color, int32_t box,
                uint32_t style, int32_t coordtype);
void zv_GfxEllipse(void *target, float x, float y, float radius, uint32_t color, float aspect,
                   float start, float end, int32_t fill, int32_t coordtype);
void zv_GfxPaint(void *target, float x, float y, uint32_t fill, uint32_t border, ZVSTRING *pattern,
                 int32_t patflag, int32_t coordtype);
void zv_GfxDraw(void *target, ZVSTRING *commands);
int64_t zv_GfxDrawString(void *target, float x, float y, int32_t coordtype, ZVSTRING *text,
                         uint32_t color, void *font, int32_t mode, void *blender, void *customfn,
                         void *customparam);
void zv_GfxView(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t fill, uint32_t border,
                int32_t flags);
void zv_GfxWindow(float x1, float y1, float x2, float y2, int32_t flags);
void zv_GfxPalette(int32_t index, int32_t color, int32_t green, int32_t blue);
void zv_GfxPaletteUsing(int32_t *colors);
void zv_GfxPaletteUsing64(int64_t *colors);
void zv_GfxPaletteGet(int32_t index, int32_t *color, int32_t *green, int32_t *blue);
void zv_GfxPaletteGet64(int32_t index, int64_t *color, int64_t *green, int64_t *blue);
void zv_GfxPaletteGetUsing(int32_t *colors);
void zv_GfxPaletteGetUsing64(int64_t *colors);
int32_t zv_GfxPut(void *target, float x, float y, void *source, int32_t sx1, int32_t sy1,
                  int32_t sx2, int32_t sy2, int32_t coordtype, int32_t mode, void *blender,
                  int32_t alpha, void *customfn, void *customparam);
int32_t zv_GfxGet(void *source, float x1, float y1, float x2, float y2, void *dest,
                  int32_t coordtype, ZVARRAY *array);
int32_t zv_GfxGetQB(void *source, float x1, float y1, float x2, float y2, void *dest,
                    int32_t coordtype, ZVARRAY *array);
int32_t zv_GfxScreen(int32_t mode, int32_t depth, int32_t pages, int32_t flags, int32_t refresh);
int32_t zv_GfxScreenQB(int32_t mode, int32_t active, int32_t visible);
void *zv_GfxImageCreate(int32_t w, int32_t h, uint32_t color, int32_t depth, int32_t flags);
void *zv_GfxImageCreateQB(int32_t w, int32_t h, uint32_t color, int32_t depth, int32_t flags);

#define ZV_BLEND_PROTO(name)                                                                  \
    void name(const uint8_t *src, uint8_t *dst, int32_t w, int32_t h, int32_t spitch,        \
              int32_t dpitch, int32_t bpp_alpha, void *fn, void *param)
ZV_BLEND_PROTO(zv_hPutTrans);
ZV_BLEND_PROTO(zv_hPutPSet);
ZV_BLEND_PROTO(zv_hPutPReset);
ZV_BLEND_PROTO(zv_hPutAnd);
ZV_BLEND_PROTO(zv_hPutOr);
ZV_BLEND_PROTO(zv_hPutXor);
ZV_BLEND_PROTO(zv_hPutAlpha);
ZV_BLEND_PROTO(zv_hPutBlend);
ZV_BLEND_PROTO(zv_hPutAdd);
ZV_BLEND_PROTO(zv_hPutCustom);

int32_t zv_GfxScreenRes(int32_t w, int32_t h, int32_t depth, int32_t pages, int32_t flags,
                        int32_t refresh);
int32_t zv_GfxBload(ZVSTRING *file, void *dest, void *pal);
int32_t zv_GfxBloadQB(ZVSTRING *file, void *dest, void *pal);
int32_t zv_GfxBsave(ZVSTRING *file, void *src, uint32_t size, void *pal);
int32_t zv_GfxBsaveEx(ZVSTRING *file, void *src, uint32_t size, void *pal, int32_t bitsperpixel);
int32_t zv_GfxFlip(int32_t from, int32_t to);
float zv_GfxCursor(int32_t what);
float zv_GfxPMap(float value, int32_t what);
int32_t zv_GfxWaitVSync(void);
int32_t zv_GfxPageSet(int32_t work, int32_t visible);
void zv_GfxLock(void);
void zv_GfxUnlock(int32_t start, int32_t end);
void *zv_GfxScreenPtr(void);
void zv_GfxSetWindowTitle(ZVSTRING *title);
int32_t zv_GfxGetJoystick(int32_t id, int64_t *buttons, float *a1, float *a2, float *a3, float *a4,
                          float *a5, float *a6, float *a7, float *a8);
int32_t zv_GfxStickQB(int32_t n);
int32_t zv_GfxStrigQB(int32_t n);
void zv_GfxScreenInfo32(int32_t *w, int32_t *h, int32_t *depth, int32_t *bpp, int32_t *pitch,
                        int32_t *rate, ZVSTRING *driver);
void zv_GfxScreenInfo64(int64_t *w, int64_t *h, int64_t *depth, int64_t *bpp, int64_t *pitch,
                        int64_t *rate, ZVSTRING *driver);
int32_t zv_GfxScreenList(int32_t depth);
void zv_GfxImageDestroy(void *img);
int32_t zv_GfxImageInfo32(void *img, int32_t *w, int32_t *h, int32_t *bpp, int32_t *pitch,
                          void **pixels, int32_t *size);
int32_t zv_GfxImageInfo64(void *img, int64_t *w, int64_t *h, int64_t *bpp, int64_t *pitch,
                          void **pixels, int64_t *size);
void zv_GfxImageConvertRow(void *src, int32_t srcbpp, void *dst, int32_t dstbpp, int32_t width,
                           int32_t isrgb);
int32_t zv_GfxEvent(void *event);
void zv_GfxControl_s(int32_t what, ZVSTRING *param);
void zv_GfxControl_i32(int32_t what, int32_t *p1, int32_t *p2, int32_t *p3, int32_t *p4);
void zv_GfxControl_i64(int32_t what, int64_t *p1, int64_t *p2, int64_t *p3, int64_t *p4);
void *zv_GfxGetGLProcAddress(char *name);

#endif
