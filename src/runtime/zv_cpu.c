/* The CPU detection word that programs for 32-bit x86 test at start-up:
   the CPU family level in bits 28-31 (3 for a 386, 4 a 486, 5 a 586,
   6 and up a 686 or later; 15 at most) and the CPUID feature bits of
   leaf 1 in EDX below them, SSE as bit 25 and SSE2 as bit 26. */
#include "zv_rt.h"

#if defined(__i386__) || defined(__x86_64__)
#include <cpuid.h>

/* True when bit mask of EFLAGS can be changed (AC: a 486, ID: CPUID). */
static int zv_FlagToggles(uint32_t mask)
{
#if defined(__i386__)
    uint32_t before, after;
    __asm__ volatile("pushfl\n\t"
                     "pushfl\n\t"
                     "popl %0\n\t"
                     "movl %0, %1\n\t"
                     "xorl %2, %1\n\t"
                     "pushl %1\n\t"
                     "popfl\n\t"
                     "pushfl\n\t"
                     "popl %1\n\t"
                     "popfl"
                     : "=&r"(before), "=&r"(after)
                     : "ir"(mask)
                     : "cc");
    return ((before ^ after) & mask) != 0;
#else
    (void)mask;
    return 1;
#endif
}

uint32_t zv_CpuDetect(void)
{
    if (!zv_FlagToggles(1u << 21)) return zv_FlagToggles(1u << 18) ? 4u << 28 : 3u << 28;
    unsigned eax, ebx, ecx, edx;
    if (!__get_cpuid(1, &eax, &ebx, &ecx, &edx)) return 4u << 28;
    unsigned family = (eax >> 8) & 0xF;
    if (family == 0xF) family += (eax >> 20) & 0xFF;
    if (family > 15) family = 15;
    return ((uint32_t)family << 28) | (edx & 0x0FFFFFFFu);
}
#else
uint32_t zv_CpuDetect(void) { return 0; }
#endif
