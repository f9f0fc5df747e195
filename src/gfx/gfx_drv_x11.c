/* The X11 window driver. The window shows the visible page, converted to
   the display's 24-bit colours; a thread of the driver repaints it when it
   changed and moves keyboard, mouse and window events into the input queue.
   Every Xlib call is made with the library lock held. */
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <X11/xpm.h>
#include <stdatomic.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

#include "gfx.h"

/* Shows the visible page in a window of fixed size and feeds X events to the library. gfx_X11Open
   creates the window, an image buffer and a thread, which about every 10 ms tries the lock, drains
   the events through gfx_X11Poll and repaints if the dirty flag is set. The same polling and
   painting can be called through the driver table. All of it works on one static GFX_X11, where a
   null dpy means that no window is open. gfx_X11Close must stop the thread before it releases
   anything the thread uses. */
typedef struct GFX_X11 {
    Display *dpy;
    Window win;
    GC gc;
    /* Owns its pixel buffer once created, so XDestroyImage releases both. */
    XImage *img;
    Atom wm_delete;
    pthread_t thread;
    /* Atomic because gfx_X11Thread reads it without holding the lock. */
    atomic_int running;
    /* Tells gfx_X11Close whether there is a thread to join. */
    int thread_started;
    int32_t w, h;
} GFX_X11;

static GFX_X11 gfx_x11;

/* The program's icon as X pixmap lines, when it was linked with one. */
extern char **zv_program_icon __attribute__((weak));

static void gfx_X11SetIcon(GFX_X11 *x)
{
    /* The address is tested first: if the weak symbol wasn't linked, reading its value would
       crash. */
    if (&zv_program_icon == NULL || zv_program_icon == NULL) return;
    Pixmap pix = 0, mask = 0;
    if (XpmCreatePixmapFromData(x->dpy, x->win, zv_program_icon, &pix, &mask, NULL) != XpmSuccess)
        return;
    XWMHints *hints = XAllocWMHints();
    if (hints) {
        /* The mask stays 0 for an icon without transparent pixels, and its hint is then left out. */
        hints->flags = IconPixmapHint | (mask ? IconMaskHint : 0);
        hints->icon_pixmap = pix;
        hints->icon_mask = mask;
        XSetWMHints(x->dpy, x->win, hints);
        XFree(hints);
    }
}
/* Xlib wants XInitThreads before its other calls, so both functions that open a display go through
   this first. */
static pthread_once_t gfx_x11_once = PTHREAD_ONCE_INIT;

static void gfx_X11Threads(void) { XInitThreads(); }

static void gfx_X11Paint(void)
{
    GFX_X11 *x = &gfx_x11;
    GFX_CONTEXT *c = &gfx_ctx;
    /* While lock_count is above zero nothing is shown and dirty stays set, so the thread tries
       again on its next pass. */
    if (!x->dpy || !c->active || c->lock_count > 0) return;
    GFX_SURFACE s;
    gfx_ScreenSurface(c->visible, &s);
    uint32_t *out = (uint32_t *)(void *)x->img->data;
    /* Both sizes bound the loops, so neither the image nor the page is overrun if they differ. The
       row stride is bytes_per_line / 4 because each pixel is a 32-bit word. */
    for (int32_t y = 0; y < x->h && y < c->h; y++)
        for (int32_t i = 0; i < x->w && i < c->w; i++)
            out[(size_t)y * (size_t)(x->img->bytes_per_line / 4) + (size_t)i] =
                gfx_PixelRGB(gfx_GetPixel(&s, i, y), c->bpp);
    XPutImage(x->dpy, x->win, x->gc, x->img, 0, 0, 0, 0, (unsigned)x->w, (unsigned)x->h);
    XFlush(x->dpy);
    c->dirty = 0;
}

/* Scancode of an X key. */
static int32_t gfx_X11Scancode(KeySym k)
{
    /* Holds the keys that don't follow from a run of neighbouring scancodes; gfx_X11Scancode
       searches it last. */
    static const struct { KeySym sym; int32_t sc; } map[] = {
        {XK_Escape, GFX_SC_ESCAPE}, {XK_BackSpace, GFX_SC_BACKSPACE}, {XK_Tab, GFX_SC_TAB},
        {XK_Return, GFX_SC_ENTER}, {XK_KP_Enter, GFX_SC_ENTER}, {XK_Control_L, GFX_SC_CONTROL},
        {XK_Control_R, GFX_SC_CONTROL}, {XK_Shift_L, GFX_SC_LSHIFT}, {XK_Shift_R, GFX_SC_RSHIFT},
        {XK_Alt_L, GFX_SC_ALT}, {XK_Alt_R, GFX_SC_ALT}, {XK_space, GFX_SC_SPACE},
        {XK_Home, GFX_SC_HOME}, {XK_Up, GFX_SC_UP}, {XK_Prior, GFX_SC_PAGEUP},
        {XK_Left, GFX_SC_LEFT}, {XK_Right, GFX_SC_RIGHT}, {XK_End, GFX_SC_END},
        {XK_Down, GFX_SC_DOWN}, {XK_Next, GFX_SC_PAGEDOWN}, {XK_Insert, GFX_SC_INSERT},
        {XK_Delete, GFX_SC_DELETE}, {XK_F11, GFX_SC_F11}, {XK_F12, GFX_SC_F12},
        {XK_minus, 0x0C}, {XK_equal, 0x0D}, {XK_bracketleft, 0x1A}, {XK_bracketright, 0x1B},
        {XK_semicolon, 0x27}, {XK_apostrophe, 0x28}, {XK_grave, 0x29}, {XK_backslash, 0x2B},
        {XK_comma, 0x33}, {XK_period, 0x34}, {XK_slash, 0x35}};
    if (k >= XK_F1 && k <= XK_F10) return GFX_SC_F1 + (int32_t)(k - XK_F1);
    /* Shifted letters arrive as capitals and belong to the same key. */
    if (k >= XK_A && k <= XK_Z) k = k - XK_A + XK_a;
    static const char *rows[] = {"1234567890", "qwertyuiop", "asdfghjkl", "zxcvbnm"};
    static const int32_t first[] = {0x02, 0x10, 0x1E, 0x2C};
    if ((k >= XK_a && k <= XK_z) || (k >= XK_0 && k <= XK_9)) {
        for (int r = 0; r < 4; r++) {
            /* Keysyms of letters and digits equal their ASCII codes, so a key's place in its row
               gives the scancode: 'e' is at index 2 of the second row, 0x10 + 2 = 0x12. */
            const char *p = strchr(rows[r], (int)k);
            if (p) return first[r] + (int32_t)(p - rows[r]);
        }
    }
    for (size_t i = 0; i < sizeof map / sizeof map[0]; i++)
        if (map[i].sym == k) return map[i].sc;
    return 0;
}

static void gfx_X11Event(XEvent *ev)
{
    GFX_CONTEXT *c = &gfx_ctx;
    GFX_X11 *x = &gfx_x11;
    switch (ev->type) {
        /* Only marks the picture as stale; the thread paints it after the events are drained. */
        case Expose: c->dirty = 1; break;
        case KeyPress:
        case KeyRelease: {
            char buf[8];
            KeySym sym = 0;
            int n = XLookupString(&ev->xkey, buf, sizeof buf, &sym, NULL);
            int32_t sc = gfx_X11Scancode(sym);
            int down = ev->type == KeyPress, repeat = 0;
            /* A held key arrives as release and press pairs with the same time. The queue is
               checked first because XPeekEvent would block on an empty one, with the library lock
               held. */
            if (!down && XEventsQueued(x->dpy, QueuedAfterReading)) {
                XEvent next;
                XPeekEvent(x->dpy, &next);
                if (next.type == KeyPress && next.xkey.time == ev->xkey.time &&
                    next.xkey.keycode == ev->xkey.keycode)
                    break;   /* auto-repeat: the key stays down */
            }
            /* With the release dropped above, keydown is still set when the repeated press comes
               in. The range test keeps sc within the table. */
            if (down && sc > 0 && sc < 128 && c->keydown[sc]) repeat = 1;
            int32_t code = 0;
            /* A key that yields one character reports it; others report the scancode in the high
               byte over 0xFF, so a scancode of 0x48 would give 0x48FF. */
            if (n == 1) code = (uint8_t)buf[0];
            else if (sc) code = (sc << 8) | 0xFF;
            /* XLookupString gives Delete the character 0x7F, which would otherwise be taken as its
               code. */
            if (sym == XK_Delete) code = (GFX_SC_DELETE << 8) | 0xFF;
            gfx_InputKey(sc, code, down, repeat);
            break;
        }
        case MotionNotify: {
            /* The movement must be computed before mouse_x and mouse_y are overwritten. */
            GFX_EVENT e = {GFX_EV_MOUSE_MOVE, ev->xmotion.x, ev->xmotion.y,
                           ev->xmotion.x - c->mouse_x, ev->xmotion.y - c->mouse_y};
            c->mouse_x = ev->xmotion.x;
            c->mouse_y = ev->xmotion.y;
            c->mouse_in = 1;
            gfx_PushEvent(&e);
            break;
        }
        case ButtonPress:
        case ButtonRelease: {
            unsigned b = ev->xbutton.button;
            int down = ev->type == ButtonPress;
            /* X reports the wheel as buttons 4 and 5. Their releases are ignored, or a notch would
               count twice, and the event carries the running total. */
            if (b == 4 || b == 5) {
                if (down) {
                    c->mouse_wheel += b == 4 ? 1 : -1;
                    GFX_EVENT e = {GFX_EV_MOUSE_WHEEL, c->mouse_wheel, 0, 0, 0};
                    gfx_PushEvent(&e);
                }
                break;
            }
            /* X numbers the buttons left 1, middle 2, right 3, while the mask uses 1 for left, 2
               for right and 4 for middle. Further buttons are ignored. */
            int32_t bit = b == 1 ? 1 : b == 3 ? 2 : b == 2 ? 4 : 0;
            if (!bit) break;
            if (down) c->mouse_buttons |= bit;
            else c->mouse_buttons &= ~bit;
            GFX_EVENT e = {down ? GFX_EV_MOUSE_PRESS : GFX_EV_MOUSE_RELEASE, bit, 0, 0, 0};
            gfx_PushEvent(&e);
            break;
        }
        case EnterNotify: {
            GFX_EVENT e = {GFX_EV_MOUSE_ENTER, 0, 0, 0, 0};
            c->mouse_in = 1;
            /* Taking the entry point here keeps the next motion event from reporting the jump from
               where the pointer left. */
            c->mouse_x = ev->xcrossing.x;
            c->mouse_y = ev->xcrossing.y;
            gfx_PushEvent(&e);
            break;
        }
        case LeaveNotify: {
            GFX_EVENT e = {GFX_EV_MOUSE_EXIT, 0, 0, 0, 0};
            c->mouse_in = 0;
            gfx_PushEvent(&e);
            break;
        }
        case FocusIn:
        case FocusOut: {
            GFX_EVENT e = {ev->type == FocusIn ? GFX_EV_WINDOW_GOT_FOCUS : GFX_EV_WINDOW_LOST_FOCUS, 0, 0, 0, 0};
            gfx_PushEvent(&e);
            break;
        }
        case ClientMessage:
            /* The window manager only asks for the window to close, since WM_DELETE_WINDOW was
               registered at opening; the library decides what follows. */
            if ((Atom)ev->xclient.data.l[0] == x->wm_delete) gfx_CloseRequest();
            break;
        default: break;
    }
}

static void gfx_X11Poll(void)
{
    GFX_X11 *x = &gfx_x11;
    if (!x->dpy) return;
    /* XNextEvent blocks on an empty queue, so it is called only while XPending reports events. */
    while (XPending(x->dpy)) {
        XEvent ev;
        XNextEvent(x->dpy, &ev);
        gfx_X11Event(&ev);
    }
}

static void *gfx_X11Thread(void *arg)
{
    (void)arg;
    /* The lock is only tried: the driver is closed by a thread that holds
       it while it waits for this one to end. */
    while (atomic_load(&gfx_x11.running)) {
        if (gfx_TryLock()) {
            gfx_X11Poll();
            if (gfx_ctx.dirty) gfx_X11Paint();
            gfx_Unlock();
        }
        /* The pause comes after the lock is released, so other threads get their turn, and also
           follows a failed try, so the loop doesn't spin. */
        struct timespec d = {0, 10000000};
        nanosleep(&d, NULL);
    }
    return NULL;
}

static int gfx_X11Open(int32_t w, int32_t h, int32_t flags)
{
    (void)flags;
    GFX_X11 *x = &gfx_x11;
    if (getenv("DISPLAY") == NULL) return -1;
    pthread_once(&gfx_x11_once, gfx_X11Threads);
    memset(x, 0, sizeof *x);
    x->dpy = XOpenDisplay(NULL);
    if (!x->dpy) return -1;
    int scr = DefaultScreen(x->dpy);
    Visual *vis = DefaultVisual(x->dpy, scr);
    int depth = DefaultDepth(x->dpy, scr);
    /* gfx_X11Paint writes 0xRRGGBB words straight into the image, so a display with another layout
       is refused. */
    if ((depth != 24 && depth != 32) || vis->red_mask != 0xFF0000 || vis->green_mask != 0xFF00 ||
        vis->blue_mask != 0xFF) {
        XCloseDisplay(x->dpy);
        x->dpy = NULL;
        return -1;
    }
    x->w = w;
    x->h = h;
    x->win = XCreateSimpleWindow(x->dpy, RootWindow(x->dpy, scr), 0, 0, (unsigned)w, (unsigned)h, 0,
                                 BlackPixel(x->dpy, scr), BlackPixel(x->dpy, scr));
    XSizeHints *hints = XAllocSizeHints();
    if (hints) {
        /* Equal minimum and maximum sizes ask the window manager to keep the size fixed, as the
           image is allocated only once. */
        hints->flags = PMinSize | PMaxSize;
        hints->min_width = hints->max_width = w;
        hints->min_height = hints->max_height = h;
        XSetWMNormalHints(x->dpy, x->win, hints);
        XFree(hints);
    }
    XStoreName(x->dpy, x->win, gfx_ctx.title[0] ? gfx_ctx.title : "zvgfx");
    x->wm_delete = XInternAtom(x->dpy, "WM_DELETE_WINDOW", False);
    XSetWMProtocols(x->dpy, x->win, &x->wm_delete, 1);
    gfx_X11SetIcon(x);
    /* StructureNotifyMask is needed for the MapNotify event awaited below. */
    XSelectInput(x->dpy, x->win,
                 ExposureMask | KeyPressMask | KeyReleaseMask | ButtonPressMask | ButtonReleaseMask |
                     PointerMotionMask | EnterWindowMask | LeaveWindowMask | FocusChangeMask |
                     StructureNotifyMask);
    x->gc = XCreateGC(x->dpy, x->win, 0, NULL);
    char *data = calloc((size_t)w * (size_t)h, 4);
    x->img = data ? XCreateImage(x->dpy, vis, (unsigned)depth, ZPixmap, 0, data, (unsigned)w,
                                 (unsigned)h, 32, 0)
                  : NULL;
    /* No XImage owns the buffer yet, so it is freed by hand. Clearing dpy makes the other
       functions see that no window is open. */
    if (!x->img) {
        free(data);
        XFreeGC(x->dpy, x->gc);
        XDestroyWindow(x->dpy, x->win);
        XCloseDisplay(x->dpy);
        x->dpy = NULL;
        return -1;
    }
    XMapWindow(x->dpy, x->win);
    /* wait until the window is on the screen, so the first picture shows */
    for (int i = 0; i < 200; i++) {
        XEvent ev;
        /* The wait ends after at most 200 pauses of 5 ms, about a second, and opening goes on even
           if the event never came. */
        if (XCheckTypedWindowEvent(x->dpy, x->win, MapNotify, &ev)) break;
        struct timespec d = {0, 5000000};
        nanosleep(&d, NULL);
    }
    /* Must be set before the thread starts, or its loop could end at once. */
    atomic_store(&x->running, 1);
    /* A failed thread start isn't an error: the window then lives on calls to the present and poll
       functions alone. */
    x->thread_started = pthread_create(&x->thread, NULL, gfx_X11Thread, NULL) == 0;
    return 0;
}

static void gfx_X11Close(void)
{
    GFX_X11 *x = &gfx_x11;
    if (!x->dpy) return;
    /* The order matters: the thread has to be told to stop and be joined before the image and the
       display it uses go away. */
    atomic_store(&x->running, 0);
    if (x->thread_started) pthread_join(x->thread, NULL);
    XDestroyImage(x->img);   /* frees the pixel data too */
    XFreeGC(x->dpy, x->gc);
    XDestroyWindow(x->dpy, x->win);
    XCloseDisplay(x->dpy);
    memset(x, 0, sizeof *x);
}

static void gfx_X11Present(void)
{
    /* Paints whether or not dirty is set, unlike the thread. */
    gfx_X11Paint();
}

static void gfx_X11SetTitle(const char *title)
{
    if (gfx_x11.dpy) {
        XStoreName(gfx_x11.dpy, gfx_x11.win, title);
        XFlush(gfx_x11.dpy);
    }
}

static void gfx_X11SetMouse(int32_t x, int32_t y, int32_t visible, int32_t clip)
{
    (void)visible; (void)clip;
    GFX_X11 *g = &gfx_x11;
    /* A negative coordinate leaves the pointer where it is. Positions are relative to the window. */
    if (g->dpy && x >= 0 && y >= 0) {
        XWarpPointer(g->dpy, None, g->win, 0, 0, 0, 0, x, y);
        XFlush(g->dpy);
    }
}

static void gfx_X11DesktopSize(int32_t *w, int32_t *h)
{
    *w = *h = 0;
    if (getenv("DISPLAY") == NULL) return;
    pthread_once(&gfx_x11_once, gfx_X11Threads);
    /* Uses a connection of its own, so the size can be asked for without a window. If no display
       can be reached, the size stays 0 by 0. */
    Display *d = XOpenDisplay(NULL);
    if (!d) return;
    *w = DisplayWidth(d, DefaultScreen(d));
    *h = DisplayHeight(d, DefaultScreen(d));
    XCloseDisplay(d);
}

const GFX_DRIVER gfx_driver_x11 = {"x11", gfx_X11Open, gfx_X11Close, gfx_X11Present, gfx_X11Poll,
                                   gfx_X11SetTitle, gfx_X11SetMouse, gfx_X11DesktopSize};
