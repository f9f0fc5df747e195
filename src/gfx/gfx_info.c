/* SCREENINFO, SCREENLIST, SCREENCONTROL and SCREENGLPROC.
   SCREENCONTROL codes: 0 window position, 1 window title, 3 desktop size,
   4 screen size, 5 depth, 6 bytes per pixel, 7 pitch, 8 refresh rate,
   9 driver name, 10 transparent colour, 11 viewport, 12 graphics cursor,
   13 colours (foreground, background); setting: 101 window title,
   102 graphics cursor, 103 driver for the next screen ("null" or "x11"),
   200 poll the input now. */
#include <string.h>

#include "gfx.h"

/* Answers questions about the screen, the desktop and the driver, and changes the few settings a
   program may control. The work is done once on 64 bit values under the lock, in gfx_Info and
   zv_GfxControl_i64, and the 32 bit entry points narrow the results. Most answers come straight
   from gfx_ctx, while the desktop size is asked from the X11 driver even when no screen is open.
   The refresh rate is a fixed 60 for an open X11 screen and 0 otherwise. */
static int32_t gfx_Refresh(void) { return gfx_ctx.active && gfx_ctx.driver == &gfx_driver_x11 ? 60 : 0; }

/* Fills v as width, height, depth, bytes per pixel, pitch and rate; both callers list their output
   pointers in this order. The caller holds the lock. */
static void gfx_Info(int64_t v[6], const char **driver)
{
    GFX_CONTEXT *c = &gfx_ctx;
    if (c->active) {
        v[0] = c->w;
        v[1] = c->h;
        v[2] = c->depth;
        v[3] = c->bpp;
        v[4] = c->pitch;
        v[5] = gfx_Refresh();
        *driver = c->driver ? c->driver->name : "";
    } else {
        /* If the width stays 0, depth, bytes per pixel and pitch become 0 too. A desktop 1920 wide
           gives depth 32 and pitch 7680. */
        int32_t w = 0, h = 0;
        gfx_driver_x11.DesktopSize(&w, &h);
        v[0] = w;
        v[1] = h;
        v[2] = w ? 32 : 0;
        v[3] = w ? 4 : 0;
        v[4] = (int64_t)w * 4;
        v[5] = 0;
        *driver = "";
    }
}

void zv_GfxScreenInfo32(int32_t *w, int32_t *h, int32_t *depth, int32_t *bpp, int32_t *pitch,
                        int32_t *rate, ZVSTRING *driver)
{
    int64_t v[6];
    const char *name;
    gfx_Lock();
    gfx_Info(v, &name);
    gfx_Unlock();
    /* Any of the six number pointers may be null and is then skipped. */
    int32_t *out[6] = {w, h, depth, bpp, pitch, rate};
    for (int i = 0; i < 6; i++)
        if (out[i]) *out[i] = (int32_t)v[i];
    gfx_StrSet(driver, name);
}

void zv_GfxScreenInfo64(int64_t *w, int64_t *h, int64_t *depth, int64_t *bpp, int64_t *pitch,
                        int64_t *rate, ZVSTRING *driver)
{
    int64_t v[6];
    const char *name;
    gfx_Lock();
    gfx_Info(v, &name);
    gfx_Unlock();
    int64_t *out[6] = {w, h, depth, bpp, pitch, rate};
    for (int i = 0; i < 6; i++)
        if (out[i]) *out[i] = v[i];
    gfx_StrSet(driver, name);
}

/* SCREENLIST(depth) starts a list of the sizes a screen of that depth can
   have, SCREENLIST() continues it; each answer is (width << 16) | height,
   0 at the end. */
int32_t zv_GfxScreenList(int32_t depth)
{
    static const int32_t sizes[][2] = {{320, 200}, {320, 240}, {400, 300}, {512, 384}, {640, 400},
                                       {640, 480}, {800, 600}, {1024, 768}, {1280, 1024}};
    gfx_Lock();
    GFX_CONTEXT *c = &gfx_ctx;
    if (depth != 0) {
        /* An unsupported depth is stored as 0, so this call and the continuing ones return 0 until
           a supported depth starts a new list. The position is kept in gfx_ctx, so there is one
           list at a time. */
        c->screenlist_depth = gfx_DepthBpp(depth) ? depth : 0;
        c->screenlist_pos = 0;
    }
    int32_t r = 0;
    if (c->screenlist_depth && c->screenlist_pos < (int32_t)(sizeof sizes / sizeof sizes[0])) {
        /* 640 by 480 is returned as 41943520, which is 640 * 65536 + 480. Past the last size the
           position stays put and the answer remains 0. */
        r = (sizes[c->screenlist_pos][0] << 16) | sizes[c->screenlist_pos][1];
        c->screenlist_pos++;
    }
    gfx_Unlock();
    return r;
}

void zv_GfxControl_s(int32_t what, ZVSTRING *param)
{
    gfx_Lock();
    GFX_CONTEXT *c = &gfx_ctx;
    switch (what) {
        case 1: gfx_StrSet(param, c->title); break;
        case 9: gfx_StrSet(param, c->active && c->driver ? c->driver->name : ""); break;
        case 101: {
            size_t len;
            const char *t = gfx_StrData(param, &len);
            /* Longer titles are cut to leave room for the closing zero. The title is stored even
               without an open screen. */
            if (len >= sizeof c->title) len = sizeof c->title - 1;
            memcpy(c->title, t, len);
            c->title[len] = 0;
            if (c->active && c->driver && c->driver->SetTitle) c->driver->SetTitle(c->title);
            break;
        }
        case 103: {
            size_t len;
            const char *t = gfx_StrData(param, &len);
            /* The names must match exactly, in lower case; any other string clears the choice. The
               running driver is not touched. */
            if (len == 4 && memcmp(t, "null", 4) == 0) c->next_driver = &gfx_driver_null;
            else if (len == 3 && memcmp(t, "x11", 3) == 0) c->next_driver = &gfx_driver_x11;
            else c->next_driver = NULL;
            break;
        }
        default: break;
    }
    gfx_Unlock();
}

void zv_GfxControl_i64(int32_t what, int64_t *p1, int64_t *p2, int64_t *p3, int64_t *p4)
{
    gfx_Lock();
    GFX_CONTEXT *c = &gfx_ctx;
    int64_t v[4] = {0, 0, 0, 0};
    /* Queries leave this at 1 and have v copied out. Settings and unknown codes clear it, so the
       caller's values stay as they were. */
    int get = 1;
    switch (what) {
        case 0: break;
        case 3: {
            int32_t w, h;
            gfx_driver_x11.DesktopSize(&w, &h);
            v[0] = w;
            v[1] = h;
            break;
        }
        case 4: v[0] = c->active ? c->w : 0; v[1] = c->active ? c->h : 0; break;
        case 5: v[0] = c->active ? c->depth : 0; break;
        case 6: v[0] = c->active ? c->bpp : 0; break;
        case 7: v[0] = c->active ? c->pitch : 0; break;
        case 8: v[0] = gfx_Refresh(); break;
        case 10: v[0] = c->active ? gfx_NativeToColor(gfx_MaskColor(c->bpp), c->depth) : 0; break;
        case 11: v[0] = c->vx1; v[1] = c->vy1; v[2] = c->vx2; v[3] = c->vy2; break;
        /* The casts cut off the fraction, so a cursor at 10.75 is reported as 10. */
        case 12: v[0] = (int64_t)c->last_x; v[1] = (int64_t)c->last_y; break;
        case 13: v[0] = c->fg; v[1] = c->bg; break;
        case 102:
            get = 0;
            /* The smallest 32 bit integer means that this coordinate keeps its value, as a null
               pointer does, so x and y can be set separately. */
            if (p1 && *p1 != (int64_t)(int32_t)0x80000000) c->last_x = (float)*p1;
            if (p2 && *p2 != (int64_t)(int32_t)0x80000000) c->last_y = (float)*p2;
            break;
        case 200: get = 0; gfx_PollInput(); break;
        default: get = 0; break;
    }
    if (get) {
        if (p1) *p1 = v[0];
        if (p2) *p2 = v[1];
        if (p3) *p3 = v[2];
        if (p4) *p4 = v[3];
    }
    gfx_Unlock();
}

void zv_GfxControl_i32(int32_t what, int32_t *p1, int32_t *p2, int32_t *p3, int32_t *p4)
{
    int64_t v[4];
    int32_t *p[4] = {p1, p2, p3, p4};
    /* A null pointer becomes the value that code 102 reads as unchanged. Passing 0 instead would
       move the cursor to 0 on that axis. */
    for (int i = 0; i < 4; i++) v[i] = p[i] ? *p[i] : (int32_t)0x80000000;
    zv_GfxControl_i64(what, &v[0], &v[1], &v[2], &v[3]);
    /* After a setting or an unknown code v still holds the inputs, so this writes the same values
       back. */
    for (int i = 0; i < 4; i++)
        if (p[i]) *p[i] = (int32_t)v[i];
}

void *zv_GfxGetGLProcAddress(char *name)
{
    (void)name;
    return NULL;   /* no OpenGL screens */
}
