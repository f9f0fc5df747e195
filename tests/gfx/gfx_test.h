/* A small case runner for the graphics library's C tests: each group is a
   function run by name from the command line (one ctest test per group). */
#ifndef GFX_TEST_H
#define GFX_TEST_H

#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "gfx.h"

extern int gfx_test_failures;

#define CHECK(cond)                                                                           \
    do {                                                                                      \
        if (!(cond)) {                                                                        \
            fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #cond);          \
            gfx_test_failures++;                                                              \
        }                                                                                     \
    } while (0)

#define CHECK_EQ(a, b)                                                                        \
    do {                                                                                      \
        long long va_ = (long long)(a), vb_ = (long long)(b);                                 \
        if (va_ != vb_) {                                                                     \
            fprintf(stderr, "%s:%d: %s == %s failed: %lld != %lld\n", __FILE__, __LINE__, #a, \
                    #b, va_, vb_);                                                            \
            gfx_test_failures++;                                                              \
        }                                                                                     \
    } while (0)

typedef struct GFX_TEST_GROUP {
    const char *name;
    void (*run)(void);
} GFX_TEST_GROUP;

/* Opens a headless screen of w x h and the given depth. */
void t_Screen(int32_t w, int32_t h, int32_t depth);
/* Stored value of a pixel of the work page (or 0xDEADBEEF off the screen). */
uint32_t t_Pix(int32_t x, int32_t y);
/* Number of pixels of the work page that hold value v. */
int32_t t_Count(uint32_t v);
/* Clears the work page to 0. */
void t_Clear(void);
/* A string descriptor of a C string (not a temporary). */
ZVSTRING t_Str(const char *s);

void group_line(void);
void group_circle(void);
void group_paint(void);
void group_put(void);
void group_get(void);
void group_palette(void);
void group_window(void);
void group_draw(void);
void group_text(void);
void group_image(void);
void group_bmp(void);
void group_console(void);
void group_input(void);
void group_dump(void);
void group_screen(void);

#endif
