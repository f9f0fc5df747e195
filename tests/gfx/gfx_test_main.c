/* The case runner and the fixtures shared by the groups. */
#include "gfx_test.h"

/* Runs the graphics test groups in table order, or just the one named by the first argument,
   against the headless driver. Each group opens its own screen and reads pixels back through the
   helpers here, which work on the current work page in gfx_ctx. Failed checks don't stop a group;
   they add to this counter, which decides the exit status. */
int gfx_test_failures;

/* The base runtime's string services, for descriptors the tests make
   themselves: none of them is a temporary. Weak, so the runtime's own
   definitions win when it is linked. */
__attribute__((weak)) int32_t zv_hStrDelTemp(ZVSTRING *s)
{
    (void)s;
    return 0;
}

__attribute__((weak)) ZVSTRING *zv_StrAssign(void *dst, int64_t dstlen, void *src, int64_t srclen,
                                             int32_t fixflag)
{
    (void)dstlen; (void)srclen; (void)fixflag;
    ZVSTRING *d = dst;
    size_t n = strlen(src);
    /* The old buffer is freed, so dst must hold heap data or NULL, never a descriptor from t_Str.
       The source is read as a C string: "abc" gives len 3 and size 4. */
    free(d->data);
    d->data = malloc(n + 1);
    memcpy(d->data, src, n + 1);
    d->len = (int64_t)n;
    d->size = (int64_t)n + 1;
    return d;
}

void t_Screen(int32_t w, int32_t h, int32_t depth)
{
    int32_t r = zv_GfxScreenRes(w, h, depth, 2, -1, 0);
    if (r != 0) {
        fprintf(stderr, "cannot open a %dx%d screen of depth %d\n", w, h, depth);
        exit(1);
    }
}

uint32_t t_Pix(int32_t x, int32_t y)
{
    GFX_SURFACE s;
    gfx_ScreenSurface(gfx_ctx.work, &s);
    if (x < 0 || y < 0 || x >= s.w || y >= s.h) return 0xDEADBEEFu;
    return gfx_GetPixel(&s, x, y);
}

int32_t t_Count(uint32_t v)
{
    int32_t n = 0;
    for (int32_t y = 0; y < gfx_ctx.h; y++)
        for (int32_t x = 0; x < gfx_ctx.w; x++) n += t_Pix(x, y) == v;
    return n;
}

/* Writes page memory directly, so a viewport set by the group doesn't limit it. */
void t_Clear(void) { memset(gfx_ctx.page[gfx_ctx.work], 0, (size_t)gfx_ctx.pitch * (size_t)gfx_ctx.h); }

ZVSTRING t_Str(const char *s)
{
    /* Borrows the caller's characters, so s must outlive the descriptor. */
    ZVSTRING d = {(char *)s, (int64_t)strlen(s), 0};
    return d;
}

static const GFX_TEST_GROUP groups[] = {
    {"line", group_line},       {"circle", group_circle}, {"paint", group_paint},
    {"put", group_put},         {"get", group_get},       {"palette", group_palette},
    {"window", group_window},   {"draw", group_draw},     {"text", group_text},
    {"image", group_image},     {"bmp", group_bmp},       {"console", group_console},
    {"input", group_input},     {"dump", group_dump},     {"screen", group_screen}};

int main(int argc, char **argv)
{
    setenv("ZVGFX_DRIVER", "null", 1);
    int ran = 0;
    for (size_t i = 0; i < sizeof groups / sizeof groups[0]; i++) {
        if (argc > 1 && strcmp(argv[1], groups[i].name) != 0) continue;
        groups[i].run();
        ran++;
        zv_GfxScreen(0, 0, 0, 0, 0);
    }
    /* Without this, a mistyped group name would count as a pass. */
    if (!ran) {
        fprintf(stderr, "no group %s\n", argc > 1 ? argv[1] : "");
        return 2;
    }
    if (gfx_test_failures) fprintf(stderr, "%d checks failed\n", gfx_test_failures);
    return gfx_test_failures ? 1 : 0;
}
