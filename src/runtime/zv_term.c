/* Terminal capabilities from terminfo, kept apart because <term.h>
   defines a great many macros. */
/* our declarations first: <term.h> defines macros such as newline */
#include "zv_con.h"

#include <curses.h>
#include <term.h>

int zv__TermSetup(void)
{
    int err = 0;
    return setupterm(NULL, 1, &err) == OK && err == 1;
}

const char *zv__TermCap(const char *name)
{
    char *s = tigetstr((char *)name);
    if (s == NULL || s == (char *)-1 || *s == '\0') return NULL;
    return s;
}

int zv__TermNum(const char *name)
{
    return tigetnum((char *)name);
}

int zv__TermFlag(const char *name)
{
    return tigetflag((char *)name) > 0;
}

const char *zv__TermParm(const char *cap, int a, int b)
{
    if (!cap) return NULL;
    return tparm((char *)cap, (long)a, (long)b, 0L, 0L, 0L, 0L, 0L, 0L, 0L);
}
