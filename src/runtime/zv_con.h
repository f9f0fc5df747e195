/* The console: text output with cursor keeping, the terminal driver, and
   the keyboard. With standard output on a terminal the driver uses
   terminfo; otherwise the console writes plain text with no escape codes.
   While a graphics screen is open its hooks (zv_conhooks.h) take over. */
#ifndef ZV_CON_H
#define ZV_CON_H

#include <stdint.h>

#include "zv_rt.h"

/* ---- output (zv_con.c) ---- */
/* Writes bytes at the cursor. */
void zv__ConWrite(const char *p, int64_t n) ZV_HIDDEN;
/* Sends buffered console output on. */
void zv__ConFlush(void) ZV_HIDDEN;
/* 1-based cursor column. */
int32_t zv__ConColumn(void) ZV_HIDDEN;
/* Width at which print zones and TAB wrap, 0 when lines have no limit. */
int32_t zv__ConLineWidth(void) ZV_HIDDEN;
/* True when the console drives a terminal. */
int zv__ConIsTerm(void) ZV_HIDDEN;
/* After a line was typed at the terminal: the cursor went to the next line,
   or, with stay set, back up behind the typed text (INPUT ;). */
void zv__ConLineTyped(int64_t typed, int stay) ZV_HIDDEN;
/* After INPUT or LINE INPUT read a console line: the cursor follows the
   terminal's echo, or, when nothing was echoed to the output (standard
   input or output redirected), the line is ended here as newline asks. */
void zv__ConInputDone(int64_t typed, int newline, int eof) ZV_HIDDEN;

/* Gives the terminal its default colours and cursor back; async-signal-safe
   (for the handlers of fatal signals). */
void zv__ConSignalReset(void) ZV_HIDDEN;

/* ---- terminfo (zv_term.c) ---- */
int zv__TermSetup(void) ZV_HIDDEN;
const char *zv__TermCap(const char *name) ZV_HIDDEN;
int zv__TermNum(const char *name) ZV_HIDDEN;
int zv__TermFlag(const char *name) ZV_HIDDEN;
const char *zv__TermParm(const char *cap, int a, int b) ZV_HIDDEN;

/* ---- keyboard (zv_kbd.c) ---- */
/* Key codes: 0 none, 1-255 a character, (scancode << 8) | 0xFF an extended key. */
#define ZV_KEY_EXT(scan) (((scan) << 8) | 0xFF)
/* True when standard input is a terminal. */
int zv__KbdIsTty(void) ZV_HIDDEN;
/* The next key; with wait set blocks until one comes. -1 when input has ended. */
int32_t zv__KbdGetKey(int wait) ZV_HIDDEN;
/* True when a key is waiting (it stays waiting). */
int zv__KbdKeyHit(void) ZV_HIDDEN;
/* Waits up to ms milliseconds (ms < 0: without limit) for a key, which stays
   waiting; returns 1 when one came. */
int zv__KbdWaitKey(int64_t ms) ZV_HIDDEN;
/* Reads one line of standard input without its line end into a new
   temporary; *eof is set when input ended before any character. */
ZVSTRING *zv__KbdReadLine(int *eof) ZV_HIDDEN;
/* Reads up to n bytes of standard input without echo into a new temporary. */
ZVSTRING *zv__KbdReadChars(int64_t n) ZV_HIDDEN;
/* Gives the terminal back its own modes (at the end, and around SHELL). */
void zv__KbdRestore(void) ZV_HIDDEN;

#endif
