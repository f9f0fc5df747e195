/* String arguments: read a runtime string descriptor, release it when it is
   a temporary (the base runtime knows which are), and write results. */
#include <string.h>

#include "gfx.h"

const char *gfx_StrData(const ZVSTRING *s, size_t *len)
{
    if (s == NULL || s->data == NULL || s->len <= 0) {
        *len = 0;
        return "";
    }
    *len = (size_t)s->len;
    return s->data;
}

void gfx_StrRelease(ZVSTRING *s)
{
    if (s) zv_hStrDelTemp(s);
}

void gfx_StrSet(ZVSTRING *s, const char *text)
{
    if (s) zv_StrAssign(s, -1, (void *)text, 0, 0);
}
