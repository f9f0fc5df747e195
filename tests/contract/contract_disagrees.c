/* A definition whose mask parameter is wider than its row's LONG. */
#include "zv_contract.h"

void zv_PrintString(int32_t filenum, ZVSTRING *s, int64_t mask) {
    (void)filenum;
    (void)s;
    (void)mask;
}
