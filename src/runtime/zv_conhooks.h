/* Console hooks: while a graphics screen is open, the graphics library
   installs this table and the base runtime sends console text, cursor,
   colour, page, keyboard, mouse and port requests through it instead of the
   terminal. The base runtime never names a graphics symbol; it only calls
   what is installed here.

   Results are those of the runtime procedure the hook stands for, in the
   encodings the base runtime uses for the terminal:
     Locate    previous position: (row << 8) | col, bit 16 set when the
               cursor is visible
     Width     (rows << 16) | cols after the change
     Color     previous colours: (back << 16) | fore on palette screens,
               the previous foreground on true-colour screens
     ConsoleView  (bottom << 16) | top of the text viewport
   Key codes: 0 no key, 1-255 a character, (scancode << 8) | 0xFF an
   extended key (cursor keys, function keys, and the window-close request
   with the code 'k'). */
#ifndef ZV_CONHOOKS_H
#define ZV_CONHOOKS_H

#include <stddef.h>
#include <stdint.h>

typedef struct ZV_CONSOLE_HOOKS {
    /* Prints bytes at the text cursor; "\n", "\r", "\b", "\t" and "\a" act as
       on a terminal; the text scrolls inside the text viewport. */
    void (*PrintText)(const char *text, size_t len);
    void (*Cls)(int32_t mode);
    int32_t (*Locate)(int32_t row, int32_t col, int32_t cursor);
    void (*GetXY)(int32_t *col, int32_t *row);     /* 1-based */
    uint32_t (*Color)(int32_t fore, int32_t back, uint32_t flags);
    int32_t (*Width)(int32_t cols, int32_t rows);   /* -1 = unchanged */
    int32_t (*ConsoleView)(int32_t top, int32_t bottom);
    uint32_t (*ReadXY)(int32_t col, int32_t row, int32_t colorflag);
    int32_t (*PageSet)(int32_t active, int32_t visible);
    int32_t (*PageCopy)(int32_t src, int32_t dst);
    /* Next key from the keyboard buffer; with wait set blocks until one comes. */
    int32_t (*GetKey)(int32_t wait);
    int32_t (*KeyHit)(void);                        /* -1 when a key is waiting */
    int32_t (*Multikey)(int32_t scancode);          /* -1 while the key is down */
    int32_t (*GetMouse)(int32_t *x, int32_t *y, int32_t *wheel, int32_t *buttons, int32_t *clip);
    int32_t (*SetMouse)(int32_t x, int32_t y, int32_t visible, int32_t clip);
    int32_t (*PortIn)(uint16_t port);               /* -1: not a port of the screen */
    int32_t (*PortOut)(uint16_t port, uint8_t value); /* 0 or a runtime error number */
} ZV_CONSOLE_HOOKS;

/* Installs the hooks (NULL: back to the terminal). */
void zv_SetConsoleHooks(const ZV_CONSOLE_HOOKS *hooks);
/* The installed hooks, or NULL while the terminal is in use. */
const ZV_CONSOLE_HOOKS *zv_GetConsoleHooks(void);

#endif
