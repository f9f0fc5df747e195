/* A program that uses graphics, linked by zvc with the link line of
   graphics programs: it draws headless and its last picture is dumped. */
#include <stdint.h>

#include "zv_contract.h"

int main(int argc, char **argv)
{
    zv_Init(argc, argv, 0);
    if (zv_GfxScreenRes(3, 2, 32, 1, 0, 0) != 0) return 3;
    zv_GfxLine(0, 0, 0, 2, 1, 0xFF00FF00u, 2, 0xFFFF, 0);
    zv_GfxPset(0, 0, 1, 0xFF0000FFu, 4, 0);
    zv_End(0);
    return 0;
}
