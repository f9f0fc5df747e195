/* Prototypes of the runtime procedures as the compiler's runtime tables
   declare them (the C types generated code passes on Linux x86-64).
   Every definition in the runtime includes this header, so a definition
   whose types differ from its row does not compile. */
#ifndef ZV_PROTOS_H
#define ZV_PROTOS_H

#include <stdint.h>

#include "zv_types.h"

/* ---- program start and end, system ---- */
void zv_Init(int32_t argc, char **argv, int32_t lang);
/* In C the void in the parentheses declares that there are no parameters; empty parentheses could
   leave the arguments unchecked. */
void zv_InitSignals(void);
/* Callers may be compiled with no code after this call, so the definition must not return on any
   path. */
void zv_End(int32_t code) __attribute__((noreturn));
ZVSTRING *zv_Command(int32_t index);
ZVSTRING *zv_CurDir(void);
ZVSTRING *zv_ExePath(void);
double zv_Timer(void);
ZVSTRING *zv_Time(void);
ZVSTRING *zv_Date(void);
int32_t zv_Shell(ZVSTRING *cmd);
int32_t zv_Run(ZVSTRING *program, ZVSTRING *args);
int32_t zv_Chain(ZVSTRING *program);
int32_t zv_Exec(ZVSTRING *program, ZVSTRING *args);
ZVSTRING *zv_GetEnviron(ZVSTRING *name);
int32_t zv_SetEnviron(ZVSTRING *text);
void zv_Sleep(int32_t ms);
void zv_SleepQB(int32_t secs);
int32_t zv_SleepEx(int32_t ms, int32_t flag);
int32_t zv_SetTime(ZVSTRING *text);
int32_t zv_SetDate(ZVSTRING *text);
void zv_Beep(void);
int32_t zv_MkDir(ZVSTRING *path);
int32_t zv_RmDir(ZVSTRING *path);
int32_t zv_ChDir(ZVSTRING *path);

/* ---- runtime errors ---- */
void *zv_ErrorThrowAt(int32_t line, const char *module, void *res_label, void *resnext_label);
/* Takes the arguments of zv_ErrorThrowAt with the error number put in front, so every other
   argument moves one place along. */
void *zv_ErrorThrowEx(int32_t errnum, int32_t line, const char *module, void *res_label,
                      void *resnext_label);
void *zv_ErrorSetHandler(void *handler);
int32_t zv_ErrorGetNum(void);
int32_t zv_ErrorSetNum(int32_t errnum);
void *zv_ErrorResume(void);
void *zv_ErrorResumeNext(void);
int32_t zv_ErrorGetLineNum(void);
/* This and the module name are plain C strings, unlike the ZVSTRING results elsewhere in this
   header, and the const forbids writing through them. */
const char *zv_ErrorGetFuncName(void);
const char *zv_ErrorGetModName(void);
const char *zv_ErrorSetModName(const char *name);
const char *zv_ErrorSetFuncName(const char *name);
void zv_Assert(const char *file, int64_t line, const char *func, const char *expr);
/* The line number is 32 bits wide here but 64 bits in zv_Assert. The x86-64 calling convention
   leaves the upper half of a register undefined for a 32-bit argument, so a call must use the
   width of its own row. */
void zv_AssertWarn(const char *file, int32_t line, const char *func, const char *expr);

/* ---- PRINT, LPRINT, WRITE, PRINT USING ---- */
#define ZV_PRINT_PROTOS(P)                                                   \
    void zv_##P##Void(int32_t fnum, int32_t mask);                           \
    void zv_##P##Bool(int32_t fnum, int8_t val, int32_t mask);               \
    void zv_##P##Byte(int32_t fnum, int8_t val, int32_t mask);               \
    void zv_##P##UByte(int32_t fnum, uint8_t val, int32_t mask);             \
    void zv_##P##Short(int32_t fnum, int16_t val, int32_t mask);             \
    void zv_##P##UShort(int32_t fnum, uint16_t val, int32_t mask);           \
    void zv_##P##Int(int32_t fnum, int32_t val, int32_t mask);               \
    void zv_##P##UInt(int32_t fnum, uint32_t val, int32_t mask);             \
    void zv_##P##Longint(int32_t fnum, int64_t val, int32_t mask);           \
    void zv_##P##ULongint(int32_t fnum, uint64_t val, int32_t mask);         \
    void zv_##P##Single(int32_t fnum, float val, int32_t mask);              \
    void zv_##P##Double(int32_t fnum, double val, int32_t mask);             \
    void zv_##P##String(int32_t fnum, ZVSTRING *s, int32_t mask);
/* Each expansion declares 13 procedures. zv_print.c defines the Print and LPrint sets with
   ZV_PRINT_ROWS, and the Write set with ZV_WRITE_NUM plus separate Void, Bool and String
   procedures, so a new value kind has to be added in all of these places. */
ZV_PRINT_PROTOS(Print)
ZV_PRINT_PROTOS(LPrint)
ZV_PRINT_PROTOS(Write)
#undef ZV_PRINT_PROTOS
void zv_PrintSPC(int32_t fnum, int64_t n);
/* The column counts from 1; 1 or less means the start of the line. */
void zv_PrintTab(int32_t fnum, int32_t col);
/* Takes the format but no file number; the value calls and zv_PrintUsingEnd are given one. */
int32_t zv_PrintUsingInit(ZVSTRING *fmt);
int32_t zv_LPrintUsingInit(ZVSTRING *fmt);
int32_t zv_PrintUsingStr(int32_t fnum, ZVSTRING *s, int32_t mask);
int32_t zv_PrintUsingSingle(int32_t fnum, float val, int32_t mask);
int32_t zv_PrintUsingDouble(int32_t fnum, double val, int32_t mask);
/* There are no rows for narrower integers, so those have to be widened to 64 bits, signed or
   unsigned, before the call. */
int32_t zv_PrintUsingLongint(int32_t fnum, int64_t val, int32_t mask);
int32_t zv_PrintUsingULongint(int32_t fnum, uint64_t val, int32_t mask);
int32_t zv_PrintUsingBoolean(int32_t fnum, int8_t val, int32_t mask);
int32_t zv_PrintUsingEnd(int32_t fnum);

/* ---- arrays ---- */
int32_t zv_ArrayRedimEx(ZVARRAY *arr, uint64_t elemlen, int32_t doclear, int32_t isstr, uint64_t ndims, ...);
/* The arguments after ndims are not checked against any declared type, so the header's check of
   types stops there: caller and definition must agree on their number and width by themselves. */
int32_t zv_ArrayRedimPresvEx(ZVARRAY *arr, uint64_t elemlen, int32_t doclear, int32_t isstr,
                             uint64_t ndims, ...);
/* The ctor and dtor pointers stand where zv_ArrayRedimEx has doclear and isstr, so the two
   argument lists are not interchangeable. */
int32_t zv_ArrayRedimObj(ZVARRAY *arr, uint64_t elemlen, void *ctor, void *dtor, uint64_t ndims, ...);
int32_t zv_ArrayRedimPresvObj(ZVARRAY *arr, uint64_t elemlen, void *ctor, void *dtor, uint64_t ndims,
                              ...);
int32_t zv_ArrayRedimTo(ZVARRAY *dst, ZVARRAY *src, int32_t isstr, void *ctor, void *dtor);
void zv_ArrayDestructObj(ZVARRAY *arr, void *dtor);
void zv_ArrayDestructStr(ZVARRAY *arr);
int32_t zv_ArrayClear(ZVARRAY *arr);
int32_t zv_ArrayClearObj(ZVARRAY *arr, void *ctor, void *dtor);
int32_t zv_ArrayErase(ZVARRAY *arr);
int32_t zv_ArrayEraseObj(ZVARRAY *arr, void *ctor, void *dtor);
void zv_ArrayStrErase(ZVARRAY *arr);
int64_t zv_ArrayLBound(ZVARRAY *arr, int64_t dim);
int64_t zv_ArrayUBound(ZVARRAY *arr, int64_t dim);
/* Both values are unsigned, so an index of -1 arrives as 18446744073709551615, and one comparison
   with the upper bound can cover both ends. This form has no parameter for a lower bound;
   zv_ArrayBoundChk takes signed values and both bounds. */
void *zv_ArraySngBoundChk(uint64_t idx, uint64_t ubound, int32_t line, const char *module);
void *zv_ArrayBoundChk(int64_t idx, int64_t lbound, int64_t ubound, int32_t line, const char *module);

/* ---- console ---- */
int32_t zv_ConsoleView(int32_t top, int32_t bottom);
uint32_t zv_ReadXY(int32_t col, int32_t row, int32_t colorflag);
int32_t zv_Width(int32_t cols, int32_t rows);
int32_t zv_WidthDev(ZVSTRING *dev, int32_t width);
int32_t zv_WidthFile(int32_t fnum, int32_t width);
int32_t zv_Locate(int32_t row, int32_t col, int32_t cursor, int32_t start, int32_t stop);
int32_t zv_GetX(void);
int32_t zv_Pos(int32_t dummy);
int32_t zv_GetY(void);
void zv_Cls(int32_t mode);
uint32_t zv_Color(int32_t fc, int32_t bc, uint32_t flags);
ZVSTRING *zv_Inkey(void);
ZVSTRING *zv_InkeyQB(void);
int32_t zv_Getkey(void);
int32_t zv_PageCopy(int32_t src, int32_t dst);
int32_t zv_PageSet(int32_t active, int32_t visible);

/* ---- console input ---- */
int32_t zv_FileInput(int32_t fnum);
int32_t zv_ConsoleInput(ZVSTRING *prompt, int32_t question, int32_t newline);
/* The pointer type fixes how many bytes a store covers, so the row must match the variable: an
   int32_t store into a one-byte variable would overwrite the three bytes after it. */
int32_t zv_InputBool(int8_t *dst);
int32_t zv_InputByte(int8_t *dst);
int32_t zv_InputUbyte(uint8_t *dst);
int32_t zv_InputShort(int16_t *dst);
int32_t zv_InputUshort(uint16_t *dst);
int32_t zv_InputInt(int32_t *dst);
int32_t zv_InputUint(uint32_t *dst);
int32_t zv_InputLongint(int64_t *dst);
int32_t zv_InputUlongint(uint64_t *dst);
int32_t zv_InputSingle(float *dst);
int32_t zv_InputDouble(double *dst);
/* The untyped dst says nothing about the kind of string behind it, so dstlen and fixflag must
   always go with it. The same three parameters appear in zv_FileLineInput, zv_LineInput and
   zv_DataReadStr. */
int32_t zv_InputString(void *dst, int64_t dstlen, int32_t fixflag);
int32_t zv_FileLineInput(int32_t fnum, void *dst, int64_t dstlen, int32_t fixflag);
int32_t zv_LineInput(ZVSTRING *prompt, void *dst, int64_t dstlen, int32_t fixflag, int32_t question,
                     int32_t newline);
/* The count comes before the file number, while zv_FileLineInput and the PRINT rows start with the
   file number. Both are integers, so swapped arguments would compile without an error. */
ZVSTRING *zv_FileStrInput(int64_t count, int32_t fnum);

/* ---- DATA ---- */
void zv_DataRestore(void *labeladdr);
/* The DATA readers return nothing, unlike the INPUT procedures, so a caller has no result to test
   after a read. */
void zv_DataReadStr(void *dst, int64_t dstlen, int32_t fixflag);
void zv_DataReadBool(int8_t *dst);
void zv_DataReadByte(int8_t *dst);
void zv_DataReadShort(int16_t *dst);
void zv_DataReadInt(int32_t *dst);
void zv_DataReadLongint(int64_t *dst);
void zv_DataReadUByte(uint8_t *dst);
void zv_DataReadUShort(uint16_t *dst);
void zv_DataReadUInt(uint32_t *dst);
void zv_DataReadULongint(uint64_t *dst);
void zv_DataReadSingle(float *dst);
void zv_DataReadDouble(double *dst);

/* ---- GOSUB ---- */
void *zv_GosubPush(void **ctx);
/* The context is passed by the address of the caller's pointer, so a call can replace that
   pointer; all four GOSUB procedures must be given the same variable. */
int32_t zv_GosubPop(void **ctx);
int32_t zv_GosubReturn(void **ctx);
void zv_GosubExit(void **ctx);

/* ---- math ---- */
void zv_Randomize(double seed, int32_t algorithm);
/* A positive n gives the next number, 0 repeats the last one (0.0 if there was none), and a
   negative n seeds from its bits first. The result is at least 0 and below 1. */
double zv_Rnd(float n);
int32_t zv_SGNi(int32_t x);
int32_t zv_SGNl(int64_t x);
/* A NaN fails both comparisons in the definition and so gives 0, like a zero. */
int32_t zv_SGNSingle(float x);
int32_t zv_SGNDouble(double x);
/* Cuts toward zero, so -2.7 gives -2, where rounding down would give -3. */
float zv_FIXSingle(float x);
double zv_FIXDouble(double x);
/* The sign is kept: -2.75 gives -0.75. An infinity gives a zero of the same sign, because
   subtracting it from itself would give NaN. */
float zv_FRACf(float x);
double zv_FRACd(double x);

/* ---- memory ---- */
void *zv_NullPtrChk(void *ptr, int32_t line, const char *module);
/* The size is in bytes and applies to both operands, so they must be equally large. */
void zv_MemSwap(void *a, void *b, int64_t size);
void zv_MemCopyClear(void *dst, uint64_t dstsize, void *src, uint64_t srcsize);
/* The result is in bytes, the mode is ignored, and 0 means that no figure could be had. */
uint64_t zv_GetMemAvail(int32_t mode);

/* ---- strings: assignment, concatenation, comparison, release, temporaries ---- */
ZVSTRING *zv_StrInit(void *dst, int64_t dstlen, void *src, int64_t srclen, int32_t fixflag);
/* Has the same parameter list as zv_StrInit, so the compiler cannot notice when one is called in
   place of the other. */
ZVSTRING *zv_StrAssign(void *dst, int64_t dstlen, void *src, int64_t srclen, int32_t fixflag);
void zv_StrDelete(ZVSTRING *s);
int32_t zv_hStrDelTemp(ZVSTRING *s);
ZVSTRING *zv_StrConcat(ZVSTRING *dst, void *a, int64_t alen, void *b, int64_t blen);
ZVSTRING *zv_StrConcatByref(void *dst, int64_t dstlen, void *src, int64_t srclen, int32_t fixflag);
ZVSTRING *zv_StrConcatAssign(void *dst, int64_t dstlen, void *src, int64_t srclen, int32_t fixflag);
int32_t zv_StrCompare(void *a, int64_t alen, void *b, int64_t blen);
ZVSTRING *zv_StrAllocTempResult(ZVSTRING *result);
ZVSTRING *zv_StrAllocTempDescF(void *buf, int64_t size);
ZVSTRING *zv_StrAllocTempDescZ(const char *z);
ZVSTRING *zv_StrAllocTempDescZEx(const char *z, int64_t len);
int64_t zv_StrLen(void *s, int64_t len);
/* Each operand brings its own length and fixed flag, so the two sides may be strings of different
   kinds. */
void zv_StrSwap(void *a, int64_t alen, int32_t afix, void *b, int64_t blen, int32_t bfix);

/* ---- string built-ins ---- */
ZVSTRING *zv_StrMid(ZVSTRING *s, int64_t start, int64_t len);
void zv_StrAssignMid(ZVSTRING *dst, int64_t start, int64_t len, ZVSTRING *src);
ZVSTRING *zv_StrFill1(int64_t count, int32_t code);
ZVSTRING *zv_StrFill2(int64_t count, ZVSTRING *s);
void zv_StrLset(ZVSTRING *dst, ZVSTRING *src);
void zv_StrRset(ZVSTRING *dst, ZVSTRING *src);
uint32_t zv_ASC(ZVSTRING *s, int64_t pos);
/* The count has to equal the number of arguments that follow, since a variadic procedure cannot
   find that number out for itself. */
ZVSTRING *zv_CHR(int32_t count, ...);
int64_t zv_StrInstr(int64_t start, ZVSTRING *s, ZVSTRING *pattern);
int64_t zv_StrInstrAny(int64_t start, ZVSTRING *s, ZVSTRING *pattern);
/* The start position is the last argument here but the first in zv_StrInstr and zv_StrInstrAny. */
int64_t zv_StrInstrRev(ZVSTRING *s, ZVSTRING *pattern, int64_t start);
int64_t zv_StrInstrRevAny(ZVSTRING *s, ZVSTRING *pattern, int64_t start);
ZVSTRING *zv_TRIM(ZVSTRING *s);
ZVSTRING *zv_TrimAny(ZVSTRING *s, ZVSTRING *chars);
ZVSTRING *zv_TrimEx(ZVSTRING *s, ZVSTRING *pattern);
ZVSTRING *zv_RTRIM(ZVSTRING *s);
ZVSTRING *zv_RTrimAny(ZVSTRING *s, ZVSTRING *chars);
ZVSTRING *zv_RTrimEx(ZVSTRING *s, ZVSTRING *pattern);
ZVSTRING *zv_LTRIM(ZVSTRING *s);
ZVSTRING *zv_LTrimAny(ZVSTRING *s, ZVSTRING *chars);
ZVSTRING *zv_LTrimEx(ZVSTRING *s, ZVSTRING *pattern);
ZVSTRING *zv_StrLcase2(ZVSTRING *s, int32_t mode);
ZVSTRING *zv_StrUcase2(ZVSTRING *s, int32_t mode);
ZVSTRING *zv_LEFT(ZVSTRING *s, int64_t n);
/* Returns nothing, while zv_LEFT hands back a string, so it cannot be used inside an expression. */
void zv_LEFTSELF(ZVSTRING *s, int64_t n);
ZVSTRING *zv_RIGHT(ZVSTRING *s, int64_t n);
ZVSTRING *zv_SPACE(int64_t n);

/* ---- number to text ---- */
ZVSTRING *zv_BoolToStr(int8_t v);
ZVSTRING *zv_IntToStr(int32_t v);
ZVSTRING *zv_UIntToStr(uint32_t v);
ZVSTRING *zv_LongintToStr(int64_t v);
ZVSTRING *zv_ULongintToStr(uint64_t v);
ZVSTRING *zv_FloatToStr(float v);
ZVSTRING *zv_DoubleToStr(double v);
/* The QB rows repeat the six numeric conversions above with the same argument types; there is none
   for BOOLEAN. */
ZVSTRING *zv_IntToStrQB(int32_t v);
ZVSTRING *zv_UIntToStrQB(uint32_t v);
ZVSTRING *zv_LongintToStrQB(int64_t v);
ZVSTRING *zv_ULongintToStrQB(uint64_t v);
ZVSTRING *zv_FloatToStrQB(float v);
ZVSTRING *zv_DoubleToStrQB(double v);

/* ---- text to number ---- */
double zv_VAL(ZVSTRING *s);
int8_t zv_VALBOOL(ZVSTRING *s);
int32_t zv_VALINT(ZVSTRING *s);
uint32_t zv_VALUINT(ZVSTRING *s);
int64_t zv_VALLNG(ZVSTRING *s);
uint64_t zv_VALULNG(ZVSTRING *s);

/* ---- digits ---- */
#define ZV_DIGIT_PROTOS(N)                                                   \
    ZVSTRING *zv_##N##_b(uint8_t v);                                         \
    ZVSTRING *zv_##N##_s(uint16_t v);                                        \
    ZVSTRING *zv_##N##_i(uint32_t v);                                        \
    ZVSTRING *zv_##N##_l(uint64_t v);                                        \
    ZVSTRING *zv_##N##_p(void *v);                                           \
    ZVSTRING *zv_##N##Ex_b(uint8_t v, int32_t digits);                       \
    ZVSTRING *zv_##N##Ex_s(uint16_t v, int32_t digits);                      \
    ZVSTRING *zv_##N##Ex_i(uint32_t v, int32_t digits);                      \
    ZVSTRING *zv_##N##Ex_l(uint64_t v, int32_t digits);                      \
    ZVSTRING *zv_##N##Ex_p(void *v, int32_t digits);
/* Each expansion declares ten procedures: five value types, each without and with a digit count.
   The integer values are unsigned, so a byte of -1 arrives as 255 and not as a sign-extended
   4294967295. */
ZV_DIGIT_PROTOS(HEX)
ZV_DIGIT_PROTOS(OCT)
ZV_DIGIT_PROTOS(BIN)
#undef ZV_DIGIT_PROTOS

/* ---- MK and CV ---- */
ZVSTRING *zv_MKD(double v);
ZVSTRING *zv_MKS(float v);
ZVSTRING *zv_MKSHORT(int16_t v);
/* Takes 64 bits, as zv_MKLONGINT does, while zv_MKL takes only 32. */
ZVSTRING *zv_MKI(int64_t v);
ZVSTRING *zv_MKL(int32_t v);
ZVSTRING *zv_MKLONGINT(int64_t v);
double zv_CVD(ZVSTRING *s);
float zv_CVS(ZVSTRING *s);
int16_t zv_CVSHORT(ZVSTRING *s);
int32_t zv_CVL(ZVSTRING *s);
int64_t zv_CVLONGINT(ZVSTRING *s);
/* These four take and return numbers, not strings, and pair types of equal size: 8 bytes for
   int64_t and double, 4 for int32_t and float. */
double zv_CVDFROMLONGINT(int64_t v);
float zv_CVSFROML(int32_t v);
int32_t zv_CVLFROMS(float v);
int64_t zv_CVLONGINTFROMD(double v);

/* ---- type test ---- */
int32_t zv_IsTypeOf(void *obj, void *rtti);

#endif
