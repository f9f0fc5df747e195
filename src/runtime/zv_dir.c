/* DIR: the names of a directory that match a wildcard pattern ("*", "?"
   and "[...]" in the last part of the path), in name order, one per call;
   DIR without a pattern, or with an empty one, goes on with the last
   search of this thread. Attributes use the classic bits: 1 read-only
   (no write permission for the owner), 2 hidden (a name starting with
   "."), 4 system (neither a file nor a directory), 16 directory, 32 a
   file. Entries that are hidden, system or directories are returned only
   when the mask asks for those bits. */
#include <dirent.h>
#include <fnmatch.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>

#include "zv_str.h"

enum { ZV_ATTR_READONLY = 1, ZV_ATTR_HIDDEN = 2, ZV_ATTR_SYSTEM = 4, ZV_ATTR_DIRECTORY = 16, ZV_ATTR_ARCHIVE = 32 };

struct ZV_DIRSTATE {
    char **names;
    int32_t *attrs;
    int64_t count, next;
};

static void zv_DirClear(ZV_DIRSTATE *d)
{
    for (int64_t i = 0; i < d->count; i++) free(d->names[i]);
    free(d->names);
    free(d->attrs);
    d->names = NULL;
    d->attrs = NULL;
    d->count = d->next = 0;
}

void zv__DirStateFree(ZV_TLS *t) ZV_HIDDEN;
void zv__DirStateFree(ZV_TLS *t)
{
    if (!t->dir) return;
    zv_DirClear(t->dir);
    free(t->dir);
    t->dir = NULL;
}

static int32_t zv_Attrs(const char *path, const char *name)
{
    struct stat st;
    if (stat(path, &st) != 0 && lstat(path, &st) != 0) return 0;
    int32_t a = 0;
    if (S_ISDIR(st.st_mode)) a |= ZV_ATTR_DIRECTORY;
    else if (S_ISREG(st.st_mode)) a |= ZV_ATTR_ARCHIVE;
    else a |= ZV_ATTR_SYSTEM;
    if (!(st.st_mode & S_IWUSR)) a |= ZV_ATTR_READONLY;
    if (name[0] == '.') a |= ZV_ATTR_HIDDEN;
    return a;
}

static int zv_ByName(const void *a, const void *b)
{
    return strcmp(*(char *const *)a, *(char *const *)b);
}

/* Fills the search state with the matches of a pattern. */
static void zv_DirSearch(ZV_DIRSTATE *d, const char *pattern, int32_t mask)
{
    zv_DirClear(d);
    const char *slash = strrchr(pattern, '/');
    char *dirname = slash ? strndup(pattern, slash == pattern ? 1 : (size_t)(slash - pattern)) : strdup(".");
    const char *pat = slash ? slash + 1 : pattern;
    if (!*pat) pat = "*";
    DIR *dp = dirname ? opendir(dirname) : NULL;
    if (!dp) {
        free(dirname);
        return;
    }
    int64_t cap = 0;
    char **names = NULL;
    struct dirent *e;
    while ((e = readdir(dp)) != NULL) {
        if (fnmatch(pat, e->d_name, 0) != 0) continue;
        if (d->count == cap) {
            cap = cap ? cap * 2 : 32;
            char **n = (char **)realloc(names, (size_t)cap * sizeof *n);
            if (!n) break;
            names = n;
        }
        if (!(names[d->count] = strdup(e->d_name))) break;
        d->count++;
    }
    closedir(dp);
    if (d->count > 1) qsort(names, (size_t)d->count, sizeof *names, zv_ByName);
    d->attrs = (int32_t *)calloc((size_t)(d->count ? d->count : 1), sizeof *d->attrs);
    int64_t kept = 0;
    size_t dn = strlen(dirname);
    for (int64_t i = 0; i < d->count; i++) {
        size_t n = dn + strlen(names[i]) + 2;
        char *path = (char *)malloc(n);
        int32_t a = 0;
        if (path) {
            memcpy(path, dirname, dn);
            path[dn] = '/';
            strcpy(path + dn + 1, names[i]);
            a = zv_Attrs(path, names[i]);
            free(path);
        }
        if (d->attrs && (a & (ZV_ATTR_HIDDEN | ZV_ATTR_SYSTEM | ZV_ATTR_DIRECTORY) & ~mask) == 0) {
            names[kept] = names[i];
            d->attrs[kept++] = a;
        } else {
            free(names[i]);
        }
    }
    d->names = names;
    d->count = d->attrs ? kept : 0;
    free(dirname);
}

static ZV_DIRSTATE *zv_DirState(void)
{
    ZV_TLS *t = zv__Tls();
    if (!t->dir) t->dir = (ZV_DIRSTATE *)calloc(1, sizeof *t->dir);
    if (!t->dir) zv__ErrorSet(ZV_ERR_OUTOFMEM);
    return t->dir;
}

/* The next match and its attributes (-1 when none). */
static ZVSTRING *zv_DirTake(int64_t *attr)
{
    ZV_DIRSTATE *d = zv_DirState();
    *attr = 0;
    if (!d || d->next >= d->count) return zv__StrTempEmpty();
    *attr = d->attrs[d->next];
    const char *name = d->names[d->next++];
    return zv__StrTempCopy(name, (int64_t)strlen(name));
}

static ZVSTRING *zv_DirFirst(ZVSTRING *pattern, int32_t mask, int64_t *attr)
{
    ZV_STRARG a = zv__StrArgDesc(pattern);
    if (a.n == 0) {
        zv__StrArgDone(&a);
        return zv_DirTake(attr);
    }
    char *pat = zv__StrArgCopy(&a);
    ZV_DIRSTATE *d = zv_DirState();
    if (pat && d) zv_DirSearch(d, pat, mask);
    else if (d) zv_DirClear(d);
    free(pat);
    return zv_DirTake(attr);
}

ZVSTRING *zv_Dir(ZVSTRING *pattern, int32_t mask, int32_t *attrib_out)
{
    int64_t a;
    ZVSTRING *r = zv_DirFirst(pattern, mask, &a);
    if (attrib_out) *attrib_out = (int32_t)a;
    return r;
}

ZVSTRING *zv_Dir64(ZVSTRING *pattern, int32_t mask, int64_t *attrib_out)
{
    int64_t a;
    ZVSTRING *r = zv_DirFirst(pattern, mask, &a);
    if (attrib_out) *attrib_out = a;
    return r;
}

ZVSTRING *zv_DirNext(int32_t *attrib_out)
{
    int64_t a;
    ZVSTRING *r = zv_DirTake(&a);
    if (attrib_out) *attrib_out = (int32_t)a;
    return r;
}

ZVSTRING *zv_DirNext64(int64_t *attrib_out)
{
    int64_t a;
    ZVSTRING *r = zv_DirTake(&a);
    if (attrib_out) *attrib_out = a;
    return r;
}
