/* Keyboard, mouse and event input: the key buffer behind INKEY and GETKEY,
   key states for MULTIKEY, the mouse for GETMOUSE, and the SCREENEVENT
   queue. Headless screens read their input from a script named by
   ZVGFX_EVENTS; when it is used up the window counts as closed, for every
   reader: a look for a key or an event that finds none brings the close
   request again on the next look, so a program waiting for a key, for an
   event or in SLEEP ends instead of waiting for ever, and a loop that
   empties the buffers still ends.
   Script items, separated by ';': "text:abc" types characters, "key:NAME"
   presses a key (esc, enter, tab, backspace, space, up, down, left, right,
   home, end, pageup, pagedown, insert, delete, f1 ... f12), "mouse:x,y,b"
   moves the mouse with buttons b, "wheel:n" sets the wheel, "close" closes
   the window. */
#include <stdlib.h>
#include <string.h>
#include <time.h>

#include "gfx.h"

static char *gfx_script;     /* remaining script items */
static size_t gfx_script_pos;
/* a closed headless window: the last look found no key / no event */
static int gfx_closed_nokey, gfx_closed_noevent;

void gfx_InputReset(void)
{
    GFX_CONTEXT *c = &gfx_ctx;
    c->key_head = c->key_tail = 0;
    c->ev_head = c->ev_tail = 0;
    memset(c->keydown, 0, sizeof c->keydown);
    c->mouse_x = c->mouse_y = -1;
    c->mouse_wheel = 0;
    c->mouse_buttons = 0;
    c->mouse_in = 0;
    c->closed = 0;
    gfx_closed_nokey = gfx_closed_noevent = 0;
}

void gfx_PushKey(int32_t code)
{
    GFX_CONTEXT *c = &gfx_ctx;
    int32_t next = (c->key_tail + 1) % GFX_KEYBUF;
    if (next == c->key_head) return;   /* full: the key is lost, as on a keyboard */
    c->keybuf[c->key_tail] = code;
    c->key_tail = next;
}

void gfx_PushEvent(const GFX_EVENT *ev)
{
    GFX_CONTEXT *c = &gfx_ctx;
    int32_t next = (c->ev_tail + 1) % GFX_EVQUEUE;
    if (next == c->ev_head) c->ev_head = (c->ev_head + 1) % GFX_EVQUEUE;   /* drop the oldest */
    c->events[c->ev_tail] = *ev;
    c->ev_tail = next;
}

void gfx_KeyState(int32_t scancode, int down)
{
    if (scancode > 0 && scancode < 128) gfx_ctx.keydown[scancode] = (uint8_t)(down != 0);
}

static void gfx_PressKey(int32_t scancode, int32_t code)
{
    GFX_EVENT e = {GFX_EV_KEY_PRESS, scancode, code & 0xFF, 0, 0};
    gfx_KeyState(scancode, 1);
    gfx_PushEvent(&e);
    gfx_PushKey(code);
    e.type = GFX_EV_KEY_RELEASE;
    gfx_KeyState(scancode, 0);
    gfx_PushEvent(&e);
}

void gfx_InputKey(int32_t scancode, int32_t code, int down, int repeat)
{
    GFX_EVENT e = {down ? (repeat ? GFX_EV_KEY_REPEAT : GFX_EV_KEY_PRESS) : GFX_EV_KEY_RELEASE,
                   scancode, code & 0xFF, 0, 0};
    gfx_KeyState(scancode, down);
    gfx_PushEvent(&e);
    if (down && code) gfx_PushKey(code);
}

void gfx_CloseRequest(void)
{
    GFX_EVENT e = {GFX_EV_WINDOW_CLOSE, 0, 0, 0, 0};
    gfx_ctx.closed = 1;
    gfx_PushEvent(&e);
    gfx_PushKey(GFX_KEY_CLOSE);
}

typedef struct GFX_KEYNAME {
    const char *name;
    int32_t scancode, ascii;
} GFX_KEYNAME;

static const GFX_KEYNAME gfx_keynames[] = {
    {"esc", GFX_SC_ESCAPE, 27},    {"enter", GFX_SC_ENTER, 13},  {"tab", GFX_SC_TAB, 9},
    {"backspace", GFX_SC_BACKSPACE, 8}, {"space", GFX_SC_SPACE, 32}, {"up", GFX_SC_UP, 0},
    {"down", GFX_SC_DOWN, 0},      {"left", GFX_SC_LEFT, 0},     {"right", GFX_SC_RIGHT, 0},
    {"home", GFX_SC_HOME, 0},      {"end", GFX_SC_END, 0},       {"pageup", GFX_SC_PAGEUP, 0},
    {"pagedown", GFX_SC_PAGEDOWN, 0}, {"insert", GFX_SC_INSERT, 0}, {"delete", GFX_SC_DELETE, 0},
    {"f11", GFX_SC_F11, 0},        {"f12", GFX_SC_F12, 0}};

/* Scancode of a character on the PC keyboard (letters and digits; 0 else). */
static int32_t gfx_CharScancode(uint8_t ch)
{
    static const char *rows[] = {"1234567890", "qwertyuiop", "asdfghjkl", "zxcvbnm"};
    static const int32_t first[] = {0x02, 0x10, 0x1E, 0x2C};
    if (ch >= 'A' && ch <= 'Z') ch = (uint8_t)(ch - 'A' + 'a');
    for (int r = 0; r < 4; r++) {
        const char *p = strchr(rows[r], ch);
        if (ch && p) return first[r] + (int32_t)(p - rows[r]);
    }
    return ch == ' ' ? GFX_SC_SPACE : 0;
}

static void gfx_ScriptItem(const char *item)
{
    GFX_CONTEXT *c = &gfx_ctx;
    if (strncmp(item, "text:", 5) == 0) {
        for (const char *p = item + 5; *p; p++) gfx_PressKey(gfx_CharScancode((uint8_t)*p), (uint8_t)*p);
    } else if (strncmp(item, "key:", 4) == 0) {
        const char *n = item + 4;
        if ((n[0] == 'f' || n[0] == 'F') && n[1] >= '1' && n[1] <= '9' && (n[2] == 0 || (n[2] == '0' && n[3] == 0))) {
            int32_t k = atoi(n + 1);
            if (k >= 1 && k <= 10) {
                gfx_PressKey(GFX_SC_F1 + k - 1, ((GFX_SC_F1 + k - 1) << 8) | 0xFF);
                return;
            }
        }
        for (size_t i = 0; i < sizeof gfx_keynames / sizeof gfx_keynames[0]; i++) {
            if (strcmp(n, gfx_keynames[i].name) == 0) {
                const GFX_KEYNAME *k = &gfx_keynames[i];
                gfx_PressKey(k->scancode, k->ascii ? k->ascii : (k->scancode << 8) | 0xFF);
                return;
            }
        }
    } else if (strncmp(item, "mouse:", 6) == 0) {
        int32_t x = -1, y = -1, b = 0;
        char *end;
        x = (int32_t)strtol(item + 6, &end, 10);
        if (*end == ',') y = (int32_t)strtol(end + 1, &end, 10);
        if (*end == ',') b = (int32_t)strtol(end + 1, &end, 10);
        GFX_EVENT e = {GFX_EV_MOUSE_MOVE, x, y, x - c->mouse_x, y - c->mouse_y};
        c->mouse_in = x >= 0 && y >= 0 && x < c->w && y < c->h;
        c->mouse_x = x;
        c->mouse_y = y;
        gfx_PushEvent(&e);
        for (int bit = 0; bit < 3; bit++) {
            int was = (c->mouse_buttons >> bit) & 1, now = (b >> bit) & 1;
            if (was != now) {
                GFX_EVENT be = {now ? GFX_EV_MOUSE_PRESS : GFX_EV_MOUSE_RELEASE, 1 << bit, 0, 0, 0};
                gfx_PushEvent(&be);
            }
        }
        c->mouse_buttons = b & 7;
    } else if (strncmp(item, "wheel:", 6) == 0) {
        c->mouse_wheel = atoi(item + 6);
        GFX_EVENT e = {GFX_EV_MOUSE_WHEEL, c->mouse_wheel, 0, 0, 0};
        gfx_PushEvent(&e);
    } else if (strcmp(item, "close") == 0) {
        gfx_CloseRequest();
    }
}

void gfx_ScriptStart(void)
{
    free(gfx_script);
    gfx_script = NULL;
    gfx_script_pos = 0;
    if (gfx_ctx.driver != &gfx_driver_null) return;
    const char *env = getenv("ZVGFX_EVENTS");
    if (env) {
        size_t n = strlen(env);
        gfx_script = malloc(n + 1);
        if (gfx_script) memcpy(gfx_script, env, n + 1);
    }
}

/* A closed headless window: a look that finds the key buffer (the event
   queue) empty after one that found it empty too gets the close request. */
static void gfx_ScriptClosed(void)
{
    GFX_CONTEXT *c = &gfx_ctx;
    if (c->key_head != c->key_tail) {
        gfx_closed_nokey = 0;
    } else if (gfx_closed_nokey) {
        gfx_PushKey(GFX_KEY_CLOSE);
        gfx_closed_nokey = 0;
    } else {
        gfx_closed_nokey = 1;
    }
    if (c->ev_head != c->ev_tail) {
        gfx_closed_noevent = 0;
    } else if (gfx_closed_noevent) {
        GFX_EVENT e = {GFX_EV_WINDOW_CLOSE, 0, 0, 0, 0};
        gfx_PushEvent(&e);
        gfx_closed_noevent = 0;
    } else {
        gfx_closed_noevent = 1;
    }
}

/* Headless input: one script item each time the program looks for input
   with no key waiting, and the close request once the script is used up. */
void gfx_ScriptPoll(void)
{
    GFX_CONTEXT *c = &gfx_ctx;
    if (c->closed) {
        gfx_ScriptClosed();
        return;
    }
    if (c->key_head != c->key_tail) return;
    if (gfx_script && gfx_script[gfx_script_pos]) {
        char *item = gfx_script + gfx_script_pos;
        size_t n = strcspn(item, ";");
        gfx_script_pos += n + (item[n] == ';');
        char saved = item[n];
        item[n] = 0;
        gfx_ScriptItem(item);
        item[n] = saved;
        return;
    }
    gfx_CloseRequest();
}

void gfx_PollInput(void)
{
    if (gfx_ctx.active && gfx_ctx.driver && gfx_ctx.driver->Poll) gfx_ctx.driver->Poll();
}

static int32_t gfx_PopKey(void)
{
    GFX_CONTEXT *c = &gfx_ctx;
    if (c->key_head == c->key_tail) return 0;
    int32_t k = c->keybuf[c->key_head];
    c->key_head = (c->key_head + 1) % GFX_KEYBUF;
    return k;
}

int32_t gfx_NextKey(int32_t wait)
{
    for (;;) {
        gfx_Lock();
        gfx_PollInput();
        int32_t k = gfx_PopKey();
        int headless_closed = gfx_ctx.closed && gfx_ctx.driver == &gfx_driver_null;
        int gone = !gfx_ctx.active;
        gfx_Unlock();
        if (k || !wait) return k;
        if (headless_closed || gone) return GFX_KEY_CLOSE;   /* nobody can press a key */
        struct timespec d = {0, 10000000};
        nanosleep(&d, NULL);
    }
}

int32_t gfx_HookGetKey(int32_t wait) { return gfx_NextKey(wait); }

int32_t gfx_HookKeyHit(void)
{
    gfx_Lock();
    gfx_PollInput();
    int32_t r = gfx_ctx.key_head != gfx_ctx.key_tail ? -1 : 0;
    gfx_Unlock();
    return r;
}

int32_t gfx_HookMultikey(int32_t scancode)
{
    gfx_Lock();
    gfx_PollInput();
    int32_t r = scancode > 0 && scancode < 128 && gfx_ctx.keydown[scancode] ? -1 : 0;
    gfx_Unlock();
    return r;
}

int32_t gfx_HookGetMouse(int32_t *x, int32_t *y, int32_t *wheel, int32_t *buttons, int32_t *clip)
{
    gfx_Lock();
    gfx_PollInput();
    GFX_CONTEXT *c = &gfx_ctx;
    int32_t r = GFX_OK;
    if (!c->active || !c->mouse_in) {
        *x = *y = *wheel = *buttons = *clip = -1;
        r = GFX_ERR_ILLEGAL_CALL;
    } else {
        *x = c->mouse_x;
        *y = c->mouse_y;
        *wheel = c->mouse_wheel;
        *buttons = c->mouse_buttons;
        *clip = c->mouse_clip;
    }
    gfx_Unlock();
    return r;
}

int32_t gfx_HookSetMouse(int32_t x, int32_t y, int32_t visible, int32_t clip)
{
    gfx_Lock();
    GFX_CONTEXT *c = &gfx_ctx;
    int32_t r = GFX_ERR_ILLEGAL_CALL;
    if (c->active) {
        if (x != GFX_MOUSE_UNCHANGED) c->mouse_x = x;
        if (y != GFX_MOUSE_UNCHANGED) c->mouse_y = y;
        if (clip >= 0) c->mouse_clip = clip != 0;
        if (c->driver && c->driver->SetMouse)
            c->driver->SetMouse(x == GFX_MOUSE_UNCHANGED ? -1 : x, y == GFX_MOUSE_UNCHANGED ? -1 : y,
                                visible, clip);
        r = GFX_OK;
    }
    gfx_Unlock();
    return r;
}

int32_t zv_GfxEvent(void *event)
{
    gfx_Lock();
    gfx_PollInput();
    GFX_CONTEXT *c = &gfx_ctx;
    int32_t r = 0;
    if (c->ev_head != c->ev_tail) {
        r = -1;
        if (event) {
            memcpy(event, &c->events[c->ev_head], sizeof(GFX_EVENT));
            c->ev_head = (c->ev_head + 1) % GFX_EVQUEUE;
        }
    }
    gfx_Unlock();
    return r;
}

int32_t zv_GfxGetJoystick(int32_t id, ZVINT *buttons, float *a1, float *a2, float *a3, float *a4,
                          float *a5, float *a6, float *a7, float *a8)
{
    (void)id;
    /* no joysticks: buttons -1 and every axis -1000 */
    float *axes[8] = {a1, a2, a3, a4, a5, a6, a7, a8};
    if (buttons) *buttons = -1;
    for (int i = 0; i < 8; i++)
        if (axes[i]) *axes[i] = -1000.0f;
    return GFX_ERR_ILLEGAL_CALL;
}

int32_t zv_GfxStickQB(int32_t n)
{
    (void)n;
    return 0;
}

int32_t zv_GfxStrigQB(int32_t n)
{
    (void)n;
    return 0;
}
