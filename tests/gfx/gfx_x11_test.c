/* The X11 driver under Xvfb: open a window, draw, and check a screenshot of
   it taken through another connection; a key and a close request sent to
   the window reach the program; the window carries the program's icon. Exit 77 (skipped) when Xvfb cannot run. */
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include "../../src/runtime/zv_conhooks.h"
#include "gfx_test.h"

int gfx_test_failures;

int32_t zv_hStrDelTemp(ZVSTRING *s)
{
    (void)s;
    return 0;
}

ZVSTRING *zv_StrAssign(void *dst, int64_t dstlen, void *src, int64_t srclen, int32_t fixflag)
{
    (void)dstlen; (void)src; (void)srclen; (void)fixflag;
    return dst;
}

/* The icon the driver links into a program given an .xpm file. */
static char *icon_xpm[] = {"2 2 2 1", "a c #FF0000", "b c #0000FF", "ab", "ba"};
char **zv_program_icon = icon_xpm;

static pid_t xvfb_pid;

static void sleep_ms(long ms)
{
    struct timespec d = {ms / 1000, (ms % 1000) * 1000000L};
    nanosleep(&d, NULL);
}

/* Starts Xvfb on a free display; its number, or -1. */
static int start_xvfb(void)
{
    int fds[2];
    if (pipe(fds) != 0) return -1;
    xvfb_pid = fork();
    if (xvfb_pid < 0) return -1;
    if (xvfb_pid == 0) {
        close(fds[0]);
        char fd[16];
        snprintf(fd, sizeof fd, "%d", fds[1]);
        int devnull = open("/dev/null", 1);
        if (devnull >= 0) { dup2(devnull, 1); dup2(devnull, 2); }
        char *argv[] = {"Xvfb", "-displayfd", fd, "-screen", "0", "320x240x24", "-nolisten", "tcp", NULL};
        execvp("Xvfb", argv);
        _exit(127);
    }
    close(fds[1]);
    char buf[32] = {0};
    size_t n = 0;
    struct pollfd p = {fds[0], POLLIN, 0};
    while (n < sizeof buf - 1 && poll(&p, 1, 10000) > 0) {
        ssize_t r = read(fds[0], buf + n, sizeof buf - 1 - n);
        if (r <= 0) break;
        n += (size_t)r;
        if (memchr(buf, '\n', n)) break;
    }
    close(fds[0]);
    return n ? atoi(buf) : -1;
}

static void stop_xvfb(void)
{
    if (xvfb_pid > 0) {
        kill(xvfb_pid, SIGTERM);
        waitpid(xvfb_pid, NULL, 0);
    }
}

static Window find_window(Display *d)
{
    Window root, parent, *kids = NULL, found = 0;
    unsigned n = 0;
    if (XQueryTree(d, DefaultRootWindow(d), &root, &parent, &kids, &n) && n) found = kids[n - 1];
    if (kids) XFree(kids);
    return found;
}

/* The screen's pixel at (x, y) through our own connection. */
static uint32_t screen_pixel(Display *d, int x, int y)
{
    XImage *img = XGetImage(d, DefaultRootWindow(d), x, y, 1, 1, AllPlanes, ZPixmap);
    if (!img) return 0xDEADBEEFu;
    uint32_t v = (uint32_t)XGetPixel(img, 0, 0) & 0xFFFFFFu;
    XDestroyImage(img);
    return v;
}

int main(void)
{
    int display = start_xvfb();
    if (display < 0) {
        fprintf(stderr, "skipped: Xvfb cannot run here\n");
        stop_xvfb();
        return 77;
    }
    char name[32];
    snprintf(name, sizeof name, ":%d", display);
    setenv("DISPLAY", name, 1);
    unsetenv("ZVGFX_DRIVER");
    Display *d = XOpenDisplay(name);
    if (!d) {
        fprintf(stderr, "skipped: cannot connect to Xvfb\n");
        stop_xvfb();
        return 77;
    }

    CHECK_EQ(zv_GfxScreenRes(64, 48, 32, 1, 0, 0), 0);
    CHECK(gfx_ctx.driver == &gfx_driver_x11);
    zv_GfxLine(NULL, 8, 8, 23, 23, 0xFFFF0000u, 2, 0xFFFF, 0);
    zv_GfxEllipse(NULL, 40, 30, 6, 0xFF00FF00u, 1, 0, 6.283186f, -1, 4);
    CHECK_EQ(zv_GfxFlip(-1, -1), 0);

    /* the window sits at the root's corner (no window manager) */
    int shown = 0;
    for (int i = 0; i < 200 && !shown; i++) {
        shown = screen_pixel(d, 10, 10) == 0xFF0000u && screen_pixel(d, 40, 30) == 0x00FF00u;
        if (!shown) sleep_ms(10);
    }
    CHECK(shown);
    CHECK_EQ(screen_pixel(d, 2, 2), 0);
    CHECK_EQ(screen_pixel(d, 24, 24), 0);

    /* an 8-bit screen shows its palette colours */
    CHECK_EQ(zv_GfxScreenRes(32, 32, 8, 1, 0, 0), 0);
    zv_GfxLine(NULL, 0, 0, 31, 31, 4, 2, 0xFFFF, 0);
    zv_GfxPalette(4, 0, 0, 255);
    zv_GfxFlip(-1, -1);
    shown = 0;
    for (int i = 0; i < 200 && !shown; i++) {
        shown = screen_pixel(d, 5, 5) == 0x0000FFu;
        if (!shown) sleep_ms(10);
    }
    CHECK(shown);

    /* a key pressed in the window reaches INKEY; the close box asks to end */
    Window w = find_window(d);
    CHECK(w != 0);
    XWMHints *wmh = w ? XGetWMHints(d, w) : NULL;
    CHECK(wmh && (wmh->flags & IconPixmapHint));   /* the program's icon */
    if (wmh) XFree(wmh);
    XKeyEvent k;
    memset(&k, 0, sizeof k);
    k.type = KeyPress;
    k.display = d;
    k.window = w;
    k.root = DefaultRootWindow(d);
    k.keycode = XKeysymToKeycode(d, XStringToKeysym("a"));
    k.same_screen = True;
    XSendEvent(d, w, True, KeyPressMask, (XEvent *)&k);
    XFlush(d);
    const ZV_CONSOLE_HOOKS *h = zv_GetConsoleHooks();
    int32_t key = 0;
    for (int i = 0; i < 200 && !key; i++) {
        key = h->GetKey(0);
        if (!key) sleep_ms(10);
    }
    CHECK_EQ(key, 'a');
    XEvent cm;
    memset(&cm, 0, sizeof cm);
    cm.xclient.type = ClientMessage;
    cm.xclient.window = w;
    cm.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
    cm.xclient.format = 32;
    cm.xclient.data.l[0] = (long)XInternAtom(d, "WM_DELETE_WINDOW", False);
    XSendEvent(d, w, False, NoEventMask, &cm);
    XFlush(d);
    key = 0;
    for (int i = 0; i < 200 && !key; i++) {
        key = h->GetKey(0);
        if (!key) sleep_ms(10);
    }
    CHECK_EQ(key, ('k' << 8) | 0xFF);

    zv_GfxScreen(0, 0, 0, 0, 0);
    CHECK(find_window(d) == 0);   /* the window is gone */
    XCloseDisplay(d);
    stop_xvfb();
    if (gfx_test_failures) fprintf(stderr, "%d checks failed\n", gfx_test_failures);
    return gfx_test_failures ? 1 : 0;
}
