/* Memory: SWAP of values that are not strings, the copy that zero-fills
   the rest of its destination, the null-pointer check, FRE. */
#include <stdio.h>
#include <string.h>
#include <unistd.h>

#include "zv_rt.h"

void zv_MemSwap(void *a, void *b, ZVINT size)
{
    /* A null side, equal pointers or a size of zero or less leaves both operands untouched. */
    if (!a || !b || a == b || size <= 0) return;
    unsigned char tmp[64];
    unsigned char *x = (unsigned char *)a, *y = (unsigned char *)b;
    while (size > 0) {
        /* Works through a 64-byte buffer, so 150 bytes are swapped as 64, 64 and 22. */
        size_t k = size < (int64_t)sizeof tmp ? (size_t)size : sizeof tmp;
        memcpy(tmp, x, k);
        memmove(x, y, k);
        memcpy(y, tmp, k);
        x += k;
        y += k;
        size -= (int64_t)k;
    }
}

void zv_MemCopyClear(void *dst, ZVUINT dstsize, void *src, ZVUINT srcsize)
{
    if (!dst || dstsize == 0) return;
    uint64_t n = src ? (srcsize < dstsize ? srcsize : dstsize) : 0;
    /* The copy comes before the clearing, so a source that overlaps the tail of dst is read before
       it is zeroed. With 5 bytes into 8, 5 are copied and 3 cleared; a null src clears all 8. */
    if (n) memmove(dst, src, (size_t)n);
    memset((char *)dst + n, 0, (size_t)(dstsize - n));
}

void *zv_NullPtrChk(void *ptr, int32_t line, char *module)
{
    if (ptr) return NULL;
    return zv__ErrorRaise(ZV_ERR_NULLPTR, line, module, NULL, NULL);
}

ZVUINT zv_GetMemAvail(int32_t mode)
{
    ZV_UNUSED(mode);
    FILE *f = fopen("/proc/meminfo", "r");
    if (f) {
        char line[128];
        unsigned long long kb;
        while (fgets(line, sizeof line, f))
            if (sscanf(line, "MemAvailable: %llu kB", &kb) == 1) {
                fclose(f);
                return (uint64_t)kb * 1024u;
            }
        fclose(f);
    }
    /* Reached when the file cannot be opened or has no matching line; a failed sysconf gives -1,
       which ends as 0. */
    long pages = sysconf(_SC_AVPHYS_PAGES), size = sysconf(_SC_PAGESIZE);
    return pages > 0 && size > 0 ? (uint64_t)pages * (uint64_t)size : 0;
}
