/* The console hooks installed while a screen is open, and the VGA ports
   a program may use on it: palette index and data (0x3C7-0x3C9, 6-bit
   components) and the input status register (0x3DA, the retrace bit). */
#include "../runtime/zv_conhooks.h"
#include "gfx.h"

/* Connects the console runtime to the graphics screen through one table of functions, and emulates
   the palette and status ports on the state in gfx_ctx. Port reads and writes keep separate
   palette positions, each with an index and a component counter that moves on after three bytes.
   The key and mouse entries are in gfx_input.c. */
void gfx_HookPrintText(const char *text, size_t len);
void gfx_HookCls(int32_t mode);
int32_t gfx_HookLocate(int32_t row, int32_t col, int32_t cursor);
void gfx_HookGetXY(int32_t *col, int32_t *row);
uint32_t gfx_HookColor(int32_t fore, int32_t back, uint32_t flags);
int32_t gfx_HookWidth(int32_t cols, int32_t rows);
int32_t gfx_HookConsoleView(int32_t top, int32_t bottom);
uint32_t gfx_HookReadXY(int32_t col, int32_t row, int32_t colorflag);
int32_t gfx_HookPageSet(int32_t active, int32_t visible);
int32_t gfx_HookPageCopy(int32_t src, int32_t dst);
int32_t gfx_HookGetKey(int32_t wait);
int32_t gfx_HookKeyHit(void);
int32_t gfx_HookMultikey(int32_t scancode);
int32_t gfx_HookGetMouse(int32_t *x, int32_t *y, int32_t *wheel, int32_t *buttons, int32_t *clip);
int32_t gfx_HookSetMouse(int32_t x, int32_t y, int32_t visible, int32_t clip);

static int32_t gfx_HookPortIn(uint16_t port)
{
    gfx_Lock();
    GFX_CONTEXT *c = &gfx_ctx;
    int32_t r = -1;
    switch (port) {
        case 0x3C7: case 0x3C8: r = c->pal_write_idx; break;
        case 0x3C9: {
            uint32_t rgb = c->palette[c->pal_read_idx & 0xFF];
            /* Components come out red, green, blue: an entry of 0xFF8000 reads as 63, 32 and 0. */
            int shift = 16 - 8 * c->pal_read_comp;
            r = (int32_t)(((rgb >> shift) & 0xFF) >> 2);
            if (++c->pal_read_comp == 3) {
                c->pal_read_comp = 0;
                c->pal_read_idx = (c->pal_read_idx + 1) & 0xFF;
            }
            break;
        }
        case 0x3DA:
            /* The bit flips on each read, so a loop waiting for the retrace to begin or to end
               finishes after a few reads. */
            c->retrace ^= 1;
            r = c->retrace ? 0x08 : 0x00;
            break;
        default: break;
    }
    gfx_Unlock();
    return r;
}

static int32_t gfx_HookPortOut(uint16_t port, uint8_t value)
{
    gfx_Lock();
    GFX_CONTEXT *c = &gfx_ctx;
    int32_t r = GFX_OK;
    switch (port) {
        /* Setting an index also restarts its component count, so a half finished triple is
           dropped. */
        case 0x3C7: c->pal_read_idx = value; c->pal_read_comp = 0; break;
        case 0x3C8: c->pal_write_idx = value; c->pal_write_comp = 0; break;
        case 0x3C9:
            c->pal_write_rgb[c->pal_write_comp++] = (uint8_t)(value & 0x3F);
            /* The palette changes only when all three components are there, so no entry is ever
               half updated. */
            if (c->pal_write_comp == 3) {
                uint32_t v = 0;
                for (int i = 0; i < 3; i++) {
                    uint32_t k = c->pal_write_rgb[i];
                    /* The top bits are repeated at the bottom to reach the full range: 63 becomes
                       255 and 32 becomes 130, which reads back as 32. */
                    v = (v << 8) | (k << 2) | (k >> 4);
                }
                if (c->colors > 0 && c->pal_write_idx < c->colors) c->palette[c->pal_write_idx] = v;
                c->pal_write_comp = 0;
                /* The index moves on and wraps even when the entry lies past the colours of the
                   mode and was not stored. */
                c->pal_write_idx = (c->pal_write_idx + 1) & 0xFF;
                gfx_MarkDirty();
            }
            break;
        case 0x3DA: break;
        default: r = GFX_ERR_ILLEGAL_CALL; break;
    }
    gfx_Unlock();
    return r;
}

/* The entries are positional, so their order must match the members of ZV_CONSOLE_HOOKS. */
static const ZV_CONSOLE_HOOKS gfx_hooks = {
    gfx_HookPrintText, gfx_HookCls,      gfx_HookLocate,      gfx_HookGetXY,
    gfx_HookColor,     gfx_HookWidth,    gfx_HookConsoleView, gfx_HookReadXY,
    gfx_HookPageSet,   gfx_HookPageCopy, gfx_HookGetKey,      gfx_HookKeyHit,
    gfx_HookMultikey,  gfx_HookGetMouse, gfx_HookSetMouse,    gfx_HookPortIn,
    gfx_HookPortOut};

void gfx_InstallHooks(void) { zv_SetConsoleHooks(&gfx_hooks); }

void gfx_RemoveHooks(void) { zv_SetConsoleHooks(NULL); }
