/* Internal declarations of the graphics library shared by its modules. */
#ifndef ZVGFX_GFX_H
#define ZVGFX_GFX_H

#include <pthread.h>
#include <stddef.h>
#include <stdint.h>

#include "gfx_proto.h"

/* Runtime error numbers the graphics procedures return. */
enum { GFX_OK = 0, GFX_ERR_ILLEGAL_CALL = 1, GFX_ERR_FILE_NOT_FOUND = 2, GFX_ERR_FILE_IO = 3,
       GFX_ERR_NO_MEMORY = 4 };

/* Codes passed by the compiler. */
#define GFX_COORD_STEP 1
#define GFX_COORD_ONE_ABS 4
#define GFX_FLAG_DEFCOLOR 0x80000000u
#define GFX_FLAG_DEFBORDER 0x40000000u
#define GFX_VIEW_SCREEN 1
#define GFX_NO_VALUE (-32768)
#define GFX_PUT_WHOLE ((int32_t)0xFFFF0000)
#define GFX_POINT_QUERY (-8388607.0f)
#define GFX_FILL_STRING 0xFFFF0000u
#define GFX_MOUSE_UNCHANGED ((int32_t)0x80000000)

enum { GFX_PUT_TRANS, GFX_PUT_PSET, GFX_PUT_PRESET, GFX_PUT_AND, GFX_PUT_OR, GFX_PUT_XOR,
       GFX_PUT_ALPHA, GFX_PUT_ADD, GFX_PUT_CUSTOM, GFX_PUT_BLEND };

/* Transparent colour of each pixel size (TRANS skips it). */
#define GFX_MASK_8 0x00u
#define GFX_MASK_16 0xF81Fu
#define GFX_MASK_32 0xFFFF00FFu

/* Header in front of the pixels of every image this library makes (32 bytes;
   pixels follow it, each row padded to a multiple of 16 bytes). */
#define GFX_IMAGE_TYPE 7u
#define GFX_IMAGE_MAGIC 0x5846475Au       /* "ZGFX": made by IMAGECREATE */
#define GFX_IMAGE_MAGIC_ARRAY 0x4146475Au /* "ZGFA": written by GET into an array */
typedef struct GFX_IMAGE_HDR {
    uint32_t type;      /* GFX_IMAGE_TYPE */
    int32_t bpp;        /* bytes per pixel: 1, 2 or 4 */
    uint32_t width;
    uint32_t height;
    uint32_t pitch;     /* bytes per row */
    uint32_t capacity;  /* bytes of pixel storage behind the header */
    uint32_t magic;     /* GFX_IMAGE_MAGIC */
    uint32_t depth;     /* colour depth in bits */
} GFX_IMAGE_HDR;

/* The old image layout written by GET in the other dialects: 16-bit width in
   bits and 16-bit height, then the rows without padding. */
typedef struct GFX_QBIMAGE_HDR {
    uint16_t width_bits;
    uint16_t height;
} GFX_QBIMAGE_HDR;

/* A drawing destination: a page of the screen or an image. */
typedef struct GFX_SURFACE {
    uint8_t *pixels;
    int32_t w, h, pitch, bpp, depth;
    int32_t cx1, cy1, cx2, cy2;   /* clip rectangle, inclusive */
    int32_t ox, oy;               /* added to view-relative coordinates */
    int is_screen;
} GFX_SURFACE;

/* One queued input event (the layout SCREENEVENT writes). */
typedef struct GFX_EVENT {
    int32_t type;
    int32_t a, b, c, d;   /* key: scancode, ascii; mouse: x, y, dx, dy; button; wheel z */
} GFX_EVENT;

enum { GFX_EV_KEY_PRESS = 1, GFX_EV_KEY_RELEASE, GFX_EV_KEY_REPEAT, GFX_EV_MOUSE_MOVE,
       GFX_EV_MOUSE_PRESS, GFX_EV_MOUSE_RELEASE, GFX_EV_MOUSE_DOUBLE, GFX_EV_MOUSE_WHEEL,
       GFX_EV_MOUSE_ENTER, GFX_EV_MOUSE_EXIT, GFX_EV_WINDOW_GOT_FOCUS, GFX_EV_WINDOW_LOST_FOCUS,
       GFX_EV_WINDOW_CLOSE };

/* Scancodes (the PC keyboard set) of the keys the input layer names. */
enum { GFX_SC_ESCAPE = 0x01, GFX_SC_BACKSPACE = 0x0E, GFX_SC_TAB = 0x0F, GFX_SC_ENTER = 0x1C,
       GFX_SC_CONTROL = 0x1D, GFX_SC_LSHIFT = 0x2A, GFX_SC_RSHIFT = 0x36, GFX_SC_ALT = 0x38,
       GFX_SC_SPACE = 0x39, GFX_SC_F1 = 0x3B, GFX_SC_F10 = 0x44, GFX_SC_HOME = 0x47,
       GFX_SC_UP = 0x48, GFX_SC_PAGEUP = 0x49, GFX_SC_LEFT = 0x4B, GFX_SC_RIGHT = 0x4D,
       GFX_SC_END = 0x4F, GFX_SC_DOWN = 0x50, GFX_SC_PAGEDOWN = 0x51, GFX_SC_INSERT = 0x52,
       GFX_SC_DELETE = 0x53, GFX_SC_F11 = 0x57, GFX_SC_F12 = 0x58 };
#define GFX_KEY_CLOSE (('k' << 8) | 0xFF)

/* A display driver. Every operation runs with the library lock held. */
typedef struct GFX_DRIVER {
    const char *name;
    /* Opens a window (or nothing) of w x h; 0 on success. */
    int (*Open)(int32_t w, int32_t h, int32_t flags);
    void (*Close)(void);
    /* The visible page changed: show it when the screen is not locked. */
    void (*Present)(void);
    /* Moves pending window-system input into the input queue. */
    void (*Poll)(void);
    void (*SetTitle)(const char *title);
    /* Moves the pointer (x, y >= 0) and shows or hides it (-1 unchanged). */
    void (*SetMouse)(int32_t x, int32_t y, int32_t visible, int32_t clip);
    /* Size of the desktop; 0 when unknown. */
    void (*DesktopSize)(int32_t *w, int32_t *h);
} GFX_DRIVER;

extern const GFX_DRIVER gfx_driver_null;
extern const GFX_DRIVER gfx_driver_x11;

#define GFX_MAX_PAGES 8
#define GFX_KEYBUF 256
#define GFX_EVQUEUE 256

/* The process-wide state of the graphics library. */
typedef struct GFX_CONTEXT {
    int active;                   /* a screen is open */
    const GFX_DRIVER *driver;
    int32_t mode;                 /* mode number; 0 after SCREENRES */
    int32_t w, h, depth, bpp, pitch;
    int32_t npages, work, visible;
    uint8_t *page[GFX_MAX_PAGES];
    uint32_t palette[256];        /* 0x00RRGGBB */
    int32_t colors;               /* palette size; 0 on 16/32-bit screens */
    uint32_t fg, bg;
    /* VIEW: physical clip rectangle; view_screen: coordinates stay absolute */
    int32_t vx1, vy1, vx2, vy2, view_screen, view_set;
    /* WINDOW */
    int win_set, win_screen;
    float wx1, wy1, wx2, wy2;
    float last_x, last_y;         /* graphics cursor, in logical coordinates */
    float aspect;                 /* default CIRCLE aspect of the mode */
    /* text console on the screen */
    int32_t font_h, text_cols, text_rows, cur_col, cur_row, view_top, view_bot, cursor_on;
    uint8_t *text_chars;          /* shadow of the characters and colours */
    uint32_t *text_attr;
    /* DRAW */
    int32_t draw_scale, draw_angle, draw_color_set;
    uint32_t draw_color;
    float draw_ta;
    /* updates */
    int32_t lock_count, dirty;
    char title[256];
    /* input */
    int32_t keybuf[GFX_KEYBUF];
    int32_t key_head, key_tail;
    GFX_EVENT events[GFX_EVQUEUE];
    int32_t ev_head, ev_tail;
    uint8_t keydown[128];
    int32_t mouse_x, mouse_y, mouse_wheel, mouse_buttons, mouse_in, mouse_clip;
    int closed;                   /* the window was closed or headless input ran out */
    /* port emulation */
    int32_t pal_read_idx, pal_write_idx, pal_read_comp, pal_write_comp, retrace;
    uint8_t pal_write_rgb[3];
    int32_t screenlist_pos, screenlist_depth;
    const GFX_DRIVER *next_driver;   /* chosen with SCREENCONTROL before SCREEN */
} GFX_CONTEXT;

extern GFX_CONTEXT gfx_ctx;

/* Library lock (recursive); every entry point holds it. */
void gfx_Lock(void);
/* Puts the result of a statement the program checks into ERR (when the
   base runtime is linked) and returns it. */
int32_t gfx_SetErr(int32_t code);
void gfx_Unlock(void);
int gfx_TryLock(void);   /* 1 when taken */

/* Pixels and colours */
uint32_t gfx_ColorToNative(uint32_t color, int32_t depth);   /* user colour -> stored value */
uint32_t gfx_NativeToColor(uint32_t value, int32_t depth);   /* stored value -> user colour */
uint32_t gfx_ColorFromArg(uint32_t color, uint32_t coordtype, int32_t depth);
uint32_t gfx_MaskColor(int32_t bpp);
uint32_t gfx_GetPixel(const GFX_SURFACE *s, int32_t x, int32_t y);
void gfx_SetPixel(GFX_SURFACE *s, int32_t x, int32_t y, uint32_t value);   /* clipped */
void gfx_HSpan(GFX_SURFACE *s, int32_t x1, int32_t x2, int32_t y, uint32_t value); /* clipped */
void gfx_FillRect(GFX_SURFACE *s, int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t value);
uint32_t gfx_PaletteRGB(int32_t index);                      /* 0x00RRGGBB of an index */
uint32_t gfx_PixelRGB(uint32_t value, int32_t bpp);          /* 0x00RRGGBB of a stored value */

/* Destinations: the work page (target NULL) or an image; 0 when unusable. */
int gfx_SurfaceOf(void *target, GFX_SURFACE *s);
void gfx_ScreenSurface(int32_t page, GFX_SURFACE *s);
void gfx_MarkDirty(void);

/* Images */
int gfx_ImageValid(const void *img);   /* a header of ours whose sizes agree */
int gfx_ImageHeader(const void *img, GFX_IMAGE_HDR *out);   /* valid; copies the header */
void gfx_QbRemember(const void *addr, size_t capacity);
void gfx_QbForget(const void *addr);
size_t gfx_QbCapacity(const void *addr);
GFX_IMAGE_HDR *gfx_ImageAlloc(int32_t w, int32_t h, int32_t depth);
uint32_t gfx_ImagePitch(int32_t w, int32_t bpp);
int32_t gfx_DepthBpp(int32_t depth);

/* Coordinates */
void gfx_ToPhysical(const GFX_SURFACE *s, float lx, float ly, int32_t *px, int32_t *py);
float gfx_ScaleX(float d);             /* a logical width in pixels */
void gfx_ResolvePoint(float *x, float *y, int relative);
void gfx_ResetView(void);
int32_t gfx_RoundCoord(float v);

/* Primitives in physical coordinates */
void gfx_DrawLine(GFX_SURFACE *s, int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t value,
                  uint32_t style);
void gfx_DrawBox(GFX_SURFACE *s, int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t value,
                 uint32_t style, int fill);
void gfx_DrawEllipse(GFX_SURFACE *s, int32_t cx, int32_t cy, int32_t rx, int32_t ry, uint32_t value,
                     float start, float end, int fill);
int gfx_PaintFill(GFX_SURFACE *s, int32_t x, int32_t y, uint32_t fill, uint32_t border,
                  const uint8_t *pattern, size_t patlen);
int gfx_DrawCommands(GFX_SURFACE *s, const char *cmd, size_t len);

/* Text */
const uint8_t *gfx_Glyph(uint8_t ch, int32_t height, uint8_t *buf16);
void gfx_DrawChar(GFX_SURFACE *s, int32_t x, int32_t y, uint8_t ch, int32_t height, uint32_t fg,
                  uint32_t bg, int opaque);
void gfx_TextReset(void);
void gfx_InstallHooks(void);
void gfx_RemoveHooks(void);

/* Blending */
typedef void (*GFX_BLENDER)(uint8_t *src, uint8_t *dst, int32_t w, int32_t h,
                            int32_t spitch, int32_t dpitch, int32_t bpp_alpha, void *fn, void *param);
GFX_BLENDER gfx_BlenderOf(int32_t mode);
int32_t gfx_PackBppAlpha(int32_t bpp, int32_t alpha);

/* Screen */
int32_t gfx_OpenScreen(int32_t w, int32_t h, int32_t depth, int32_t pages, int32_t flags,
                       int32_t mode);
void gfx_CloseScreen(void);
void gfx_DumpVisible(void);
void gfx_DefaultPalette(void);

/* Input */
void gfx_PushKey(int32_t code);
void gfx_PushEvent(const GFX_EVENT *ev);
void gfx_KeyState(int32_t scancode, int down);
void gfx_InputKey(int32_t scancode, int32_t code, int down, int repeat);
void gfx_CloseRequest(void);
void gfx_PollInput(void);
int32_t gfx_NextKey(int32_t wait);
void gfx_InputReset(void);
void gfx_ScriptStart(void);
void gfx_ScriptPoll(void);

/* Arguments passed as runtime strings */
const char *gfx_StrData(const ZVSTRING *s, size_t *len);
void gfx_StrRelease(ZVSTRING *s);
void gfx_StrSet(ZVSTRING *s, const char *text);

#endif
