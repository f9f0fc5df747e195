/* Definitions with INTEGER as the pointer-sized integer, as the runtime's
   ZVINT is: they agree with the contract of every target. */
#include "zv_contract.h"

struct ZVSTRING {
    char *data;
    intptr_t len;
    intptr_t size;
};

void zv_PrintString(int32_t filenum, ZVSTRING *s, int32_t mask) {
    (void)filenum;
    (void)s;
    (void)mask;
}

ZVSTRING *zv_StrAllocTempDescZEx(char *text, intptr_t len) {
    (void)text;
    (void)len;
    return 0;
}

intptr_t zv_ArrayLBound(ZVARRAY *arr, intptr_t dim) {
    (void)arr;
    return dim;
}
