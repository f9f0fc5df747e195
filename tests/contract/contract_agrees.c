/* Definitions written as the runtime writes them, in the types of their rows. */
#include "zv_contract.h"

struct ZVSTRING {
    char *data;
    int64_t len;
    int64_t size;
};

void zv_PrintString(int32_t filenum, ZVSTRING *s, int32_t mask) {
    (void)filenum;
    (void)s;
    (void)mask;
}

ZVSTRING *zv_StrAllocTempDescZEx(char *text, int64_t len) {
    (void)text;
    (void)len;
    return 0;
}
