/* DYLIBLOAD, DYLIBSYMBOL and DYLIBFREE on the dynamic loader. A name is
   tried as given (the loader's own search, or a path), then completed to
   "lib<name>.so" and "<name>.so"; a name without a directory is then also
   looked for in the executable's directory, never in the current one. */
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include "zv_str.h"

/* Tries a name and, when it has no ".so", its completions "lib<base>.so"
   and "<base>.so", each below dir ("" none). */
static void *zv_TryNames(const char *dir, const char *name)
{
    const char *slash = strrchr(name, '/');
    const char *base = slash ? slash + 1 : name;
    int head = (int)(base - name);
    size_t n = strlen(dir) + strlen(name) + 16;
    char *path = (char *)malloc(n);
    if (!path) return NULL;
    const char *sep = *dir ? "/" : "";
    snprintf(path, n, "%s%s%s", dir, sep, name);
    void *h = dlopen(path, RTLD_LAZY);
    if (!h && !strstr(base, ".so")) {
        snprintf(path, n, "%s%s%.*slib%s.so", dir, sep, head, name, base);
        h = dlopen(path, RTLD_LAZY);
        if (!h) {
            snprintf(path, n, "%s%s%s.so", dir, sep, name);
            h = dlopen(path, RTLD_LAZY);
        }
    }
    free(path);
    return h;
}

void *zv_DylibLoad(ZVSTRING *libname)
{
    ZV_STRARG a = zv__StrArgDesc(libname);
    char *name = zv__StrArgCopy(&a);
    if (!name || !*name) {
        free(name);
        zv__ErrorSet(ZV_ERR_ILLEGALCALL);
        return NULL;
    }
    void *h = zv_TryNames("", name);
    if (!h && !strchr(name, '/')) {
        char dir[4096];
        ssize_t n = readlink("/proc/self/exe", dir, sizeof dir - 1);
        while (n > 0 && dir[n - 1] != '/') n--;
        if (n > 0) {
            dir[n > 1 ? n - 1 : n] = '\0';
            h = zv_TryNames(dir, name);
        }
    }
    free(name);
    zv__ErrorSet(h ? 0 : ZV_ERR_FILENOTFOUND);
    return h;
}

void *zv_DylibSymbol(void *library, ZVSTRING *symbol)
{
    ZV_STRARG a = zv__StrArgDesc(symbol);
    char *name = zv__StrArgCopy(&a);
    void *p = library && name ? dlsym(library, name) : NULL;
    free(name);
    return p;
}

void *zv_DylibSymbolByOrd(void *library, int16_t ordinal)
{
    /* shared objects of this system have no ordinals */
    ZV_UNUSED(library);
    ZV_UNUSED(ordinal);
    zv__ErrorSet(ZV_ERR_ILLEGALCALL);
    return NULL;
}

void zv_DylibFree(void *library)
{
    if (library) dlclose(library);
}
