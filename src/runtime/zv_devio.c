/* Port I/O, MULTIKEY, GETMOUSE and SETMOUSE, and the console-hook table.
   These rows live in the base runtime (programs may call them without
   linking the graphics library); while a graphics screen is open they go
   through the hooks it installed. */
#include <stdatomic.h>
#include <stdint.h>

#include "zv_conhooks.h"
#include "zv_rt.h"

/* ERR is kept by zv_error.c, linked with every program that reads it or is
   error-checked. */
int32_t zv__ErrorSet(int32_t n) __attribute__((weak));

static int32_t zv_SetErr(int32_t code)
{
    return zv__ErrorSet ? zv__ErrorSet(code) : code;
}

#define ZV_ERR_ILLEGAL_CALL 1

/* VGA ports a program may touch without a screen: palette index and data,
   and the input status register. */
enum { ZV_PORT_PAL_READ = 0x3C7, ZV_PORT_PAL_WRITE = 0x3C8, ZV_PORT_PAL_DATA = 0x3C9,
       ZV_PORT_STATUS = 0x3DA };

static _Atomic(const ZV_CONSOLE_HOOKS *) zv_conhooks;
static atomic_int zv_status_toggle;

void zv_SetConsoleHooks(const ZV_CONSOLE_HOOKS *hooks) { atomic_store(&zv_conhooks, hooks); }

const ZV_CONSOLE_HOOKS *zv_GetConsoleHooks(void) { return atomic_load(&zv_conhooks); }

static int zv_IsKnownPort(uint16_t port)
{
    return port == ZV_PORT_PAL_READ || port == ZV_PORT_PAL_WRITE || port == ZV_PORT_PAL_DATA ||
           port == ZV_PORT_STATUS;
}

static int32_t zv_OutCode(uint16_t port, uint8_t value)
{
    const ZV_CONSOLE_HOOKS *h = zv_GetConsoleHooks();
    if (h && h->PortOut) return h->PortOut(port, value);
    /* Without a screen the palette ports accept writes that change nothing. */
    return zv_IsKnownPort(port) ? 0 : ZV_ERR_ILLEGAL_CALL;
}

/* OUT and WAIT are error-checked: their code is ERR, which the error
   dispatch reports. */
int32_t zv_Out(uint16_t port, uint8_t value)
{
    return zv_SetErr(zv_OutCode(port, value));
}

int32_t zv_In(uint16_t port)
{
    const ZV_CONSOLE_HOOKS *h = zv_GetConsoleHooks();
    if (h && h->PortIn) return h->PortIn(port);
    if (port == ZV_PORT_STATUS)   /* retrace bit toggles, so polling loops end */
        return (atomic_fetch_add(&zv_status_toggle, 1) & 1) ? 0x08 : 0x00;
    return zv_IsKnownPort(port) ? 0 : -1;
}

static int32_t zv_WaitCode(uint16_t port, int32_t and_mask, int32_t xor_mask);

int32_t zv_Wait(uint16_t port, int32_t and_mask, int32_t xor_mask)
{
    return zv_SetErr(zv_WaitCode(port, and_mask, xor_mask));
}

static int32_t zv_WaitCode(uint16_t port, int32_t and_mask, int32_t xor_mask)
{
    /* Only ports whose value changes by themselves can be waited on;
       anything else would wait for ever. */
    if (port != ZV_PORT_STATUS) return ZV_ERR_ILLEGAL_CALL;
    if ((and_mask & 0xFF) == 0) return ZV_ERR_ILLEGAL_CALL;
    for (int tries = 0; tries < 1 << 20; tries++) {
        int32_t v = zv_In(port);
        if (v < 0) return ZV_ERR_ILLEGAL_CALL;
        if (((v ^ xor_mask) & and_mask) != 0) return 0;
    }
    return ZV_ERR_ILLEGAL_CALL;
}

int32_t zv_Multikey(int32_t scancode)
{
    const ZV_CONSOLE_HOOKS *h = zv_GetConsoleHooks();
    if (h && h->Multikey) return h->Multikey(scancode);
    return 0;   /* a terminal reports no key states */
}

int32_t zv_GetMouse(int32_t *x, int32_t *y, int32_t *wheel, int32_t *buttons, int32_t *clip)
{
    const ZV_CONSOLE_HOOKS *h = zv_GetConsoleHooks();
    int32_t vx = -1, vy = -1, vw = -1, vb = -1, vc = -1, r = 1;
    if (h && h->GetMouse) r = h->GetMouse(&vx, &vy, &vw, &vb, &vc);
    if (x) *x = vx;
    if (y) *y = vy;
    if (wheel) *wheel = vw;
    if (buttons) *buttons = vb;
    if (clip) *clip = vc;
    return r;
}

int32_t zv_GetMouse64(int64_t *x, int64_t *y, int64_t *wheel, int64_t *buttons, int64_t *clip)
{
    int32_t vx, vy, vw, vb, vc;
    int32_t r = zv_GetMouse(&vx, &vy, &vw, &vb, &vc);
    if (x) *x = vx;
    if (y) *y = vy;
    if (wheel) *wheel = vw;
    if (buttons) *buttons = vb;
    if (clip) *clip = vc;
    return r;
}

int32_t zv_SetMouse(int32_t x, int32_t y, int32_t visible, int32_t clip)
{
    const ZV_CONSOLE_HOOKS *h = zv_GetConsoleHooks();
    if (h && h->SetMouse) return h->SetMouse(x, y, visible, clip);
    return ZV_ERR_ILLEGAL_CALL;
}
