/* Number text: the formatting shared by STR, PRINT and WRITE, and the text
   readers shared by VAL, READ and INPUT. */
#ifndef ZV_NUM_H
#define ZV_NUM_H

#include <stdint.h>

#include "zv_rt.h"

/* The "C" locale: number text never follows a locale the program may have
   set (the compiler folds constants to the same text). */
#include <locale.h>
locale_t zv__CLocale(void) ZV_HIDDEN;

/* Room for any number's text, terminator included. */
#define ZV_NUMBUF 64

/* Each writes the text into buf and returns its length. */
int zv__FmtInt64(char *buf, int64_t v) ZV_HIDDEN;
int zv__FmtUInt64(char *buf, uint64_t v) ZV_HIDDEN;
int zv__FmtDouble(char *buf, double v) ZV_HIDDEN;
int zv__FmtSingle(char *buf, float v) ZV_HIDDEN;
int zv__FmtBool(char *buf, int v) ZV_HIDDEN;

/* The VAL rules on n bytes at p: leading blanks skipped; "&H", "&O", "&B"
   (or "&" and a digit, octal) radix prefixes; an optional sign; the number
   ends at the first character that cannot continue it; no number gives 0. */
double zv__TextToDouble(const char *p, int64_t n) ZV_HIDDEN;
/* The same read as an integer: decimal digits wrap modulo 2^64, a fraction
   or exponent is dropped. */
uint64_t zv__TextToInt(const char *p, int64_t n) ZV_HIDDEN;
/* An integer value of the text, rounding a text in floating-point form
   (a point or an exponent) to the nearest integer. */
int64_t zv__TextToIntRounded(const char *p, int64_t n) ZV_HIDDEN;
/* BOOLEAN of a text: "true"/"false" in any case, else the number is not 0. */
int zv__TextToBool(const char *p, int64_t n) ZV_HIDDEN;

#endif
