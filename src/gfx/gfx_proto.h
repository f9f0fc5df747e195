/* The graphics library's entry points as generated programs call them. */
#ifndef ZVGFX_GFX_PROTO_H
#define ZVGFX_GFX_PROTO_H

#include <stdint.h>

#include "../runtime/zv_types.h"

/* Every entry point, and the base runtime services the library uses, as
   the compiler's runtime tables declare them. */
#include "zv_contract.h"

/* Parameter list of the blend helpers. */
#define ZV_BLEND_PROTO(name)                                                                  \
    void name(uint8_t *src, uint8_t *dst, int32_t w, int32_t h, int32_t spitch, int32_t dpitch, \
              int32_t bpp_alpha, void *fn, void *param)

#endif
