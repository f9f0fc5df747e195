/* DIR: matches in name order, the attribute mask and the attributes
   returned, going on with the last search, patterns with directories;
   and the dynamic libraries of DYLIBLOAD with the completion of names. */
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include "zv_str.h"
#include "zvt.h"

/* Fills a fresh temporary directory with entries of known kinds and compares what the searches
   return, then loads shared libraries and calls a function from them. The runtime remembers the
   current search: zv_Dir with a pattern starts one, and the following calls go on from there, so
   the order of calls decides the results. main must complete the directory name before testDir
   builds paths from it, and it removes the directory at the end. */
static char dir[] = "/tmp/zvt_dirXXXXXX";

static ZVSTRING *lit(const char *s) { return zv_StrAllocTempDescZEx((char *)s, (int64_t)strlen(s)); }

/* A file that cannot be created is passed over here and shows up later as a name missing from a
   listing. */
static void touch(const char *name)
{
    char p[256];
    snprintf(p, sizeof p, "%s/%s", dir, name);
    FILE *fp = fopen(p, "w");
    if (fp) fclose(fp);
}

/* Every match of a pattern and mask as "name:attr name:attr ...". */
static void listing(const char *pattern, int32_t mask, char *out, size_t size)
{
    char p[256];
    snprintf(p, sizeof p, "%s/%s", dir, pattern);
    /* Starts at -1 so that a search without any match must itself set the 0 checked below. */
    int32_t attr = -1;
    ZVSTRING *s = zv_Dir(lit(p), mask, &attr);
    out[0] = '\0';
    /* An empty string, not NULL, marks the end of the matches, and it has to be deleted as well. */
    while (s->len > 0) {
        /* k is where the text ends so far, and it is 0 only for the first match, which gets no
           space before it: "a.txt:32" fills 8 characters and the next entry starts at 8. */
        size_t k = strlen(out);
        snprintf(out + k, size - k, "%s%s:%d", k ? " " : "", s->data, (int)attr);
        zv_StrDelete(s);
        s = zv_DirNext(&attr);
    }
    ZVT_CHECK(attr == 0, "no attributes after the last match");
    zv_StrDelete(s);
}

static void testDir(void)
{
    touch("b.txt");
    touch("a.txt");
    touch("c.bas");
    touch(".hidden.txt");
    touch("r.txt");
    char p[256];
    snprintf(p, sizeof p, "%s/r.txt", dir);
    chmod(p, 0444);
    snprintf(p, sizeof p, "%s/sub.txt", dir);
    /* A directory with a .txt name matches "*.txt" like the files do, so only the mask can keep it
       out. */
    mkdir(p, 0777);
    snprintf(p, sizeof p, "%s/sub.txt/inner.txt", dir);
    FILE *fp = fopen(p, "w");
    if (fp) fclose(fp);
    snprintf(p, sizeof p, "%s/f.txt", dir);
    /* The fifo also matches "*.txt", yet it is absent from the table below because no mask there
       contains 4. Where it cannot be made, its own checks are skipped. */
    int fifo = mkfifo(p, 0666) == 0;
    /* The masks are sums of bits: 33 is 32 + 1, 16 adds directories and 2 adds hidden files. Plain
       and read-only files are listed even with mask 0, while mask 16 alone finds "sub.txt" as a
       directory. */
    static const struct {
        const char *pattern;
        int32_t mask;
        const char *want;
    } cases[] = {
        {"*.txt", 33, "a.txt:32 b.txt:32 r.txt:33"},
        {"*.txt", 33 | 16, "a.txt:32 b.txt:32 r.txt:33 sub.txt:16"},
        {"*.txt", 33 | 2, ".hidden.txt:34 a.txt:32 b.txt:32 r.txt:33"},
        {"?.*", 0, "a.txt:32 b.txt:32 c.bas:32 r.txt:33"},
        {"[ab].txt", 33, "a.txt:32 b.txt:32"},
        {"c.bas", 33, "c.bas:32"},
        {"sub.txt/*", 33, "inner.txt:32"},
        {"sub.txt", 33, ""},
        {"sub.txt", 16, "sub.txt:16"},
        {"*.none", 33, ""},
        {"nodir/*", 33, ""},
    };
    for (size_t i = 0; i < sizeof cases / sizeof cases[0]; i++) {
        char out[512];
        listing(cases[i].pattern, cases[i].mask, out, sizeof out);
        ZVT_CHECK(strcmp(out, cases[i].want) == 0, "DIR(\"%s\", %d): \"%s\", want \"%s\"", cases[i].pattern,
                  cases[i].mask, out, cases[i].want);
    }
    if (fifo) {
        char out[512];
        listing("f.*", 4, out, sizeof out);
        ZVT_CHECK(strcmp(out, "f.txt:4") == 0, "a fifo is a system entry: \"%s\"", out);
        listing("f.*", 33, out, sizeof out);
        ZVT_CHECK(strcmp(out, "") == 0, "and left out without bit 4");
    }
    /* an empty pattern goes on with the last search */
    snprintf(p, sizeof p, "%s/*.txt", dir);
    ZVSTRING *s = zv_Dir(lit(p), 33, NULL);
    ZVT_CHECK_STR(s, "a.txt", "first match");
    zv_StrDelete(s);
    int64_t a64 = 0;
    /* The 32-bit and 64-bit calls are mixed on purpose from here on: they all advance the same
       search, through a.txt, b.txt, r.txt and then nothing. */
    s = zv_Dir64(lit(""), 33, &a64);
    ZVT_CHECK_STR(s, "b.txt", "DIR(\"\") gives the next one");
    ZVT_CHECK(a64 == 32, "64-bit attributes");
    zv_StrDelete(s);
    s = zv_DirNext64(&a64);
    ZVT_CHECK_STR(s, "r.txt", "DIR() the one after");
    ZVT_CHECK(a64 == 33, "read-only file");
    zv_StrDelete(s);
    s = zv_DirNext(NULL);
    ZVT_CHECK(s->len == 0, "then nothing");
    zv_StrDelete(s);
}

static void testDylib(const char *exe)
{
    void *m = zv_DylibLoad(lit("libm.so.6"));
    ZVT_CHECK(m != NULL, "DYLIBLOAD of the math library");
    double (*cosine)(double) = (double (*)(double))zv_DylibSymbol(m, lit("cos"));
    ZVT_CHECK(cosine && cosine(0.0) == 1.0, "a symbol of it called");
    ZVT_CHECK(zv_DylibSymbol(m, lit("no_such_symbol")) == NULL, "a missing symbol");
    ZVT_CHECK(zv_DylibSymbolByOrd(m, 1) == NULL, "no ordinals here");
    zv_DylibFree(m);
    ZVT_CHECK(zv_DylibLoad(lit("no_such_library_xyz")) == NULL, "a missing library");
    ZVT_CHECK(zv_DylibLoad(lit("")) == NULL, "the empty name");
    /* There is no result to check; the call only has to return. */
    zv_DylibFree(NULL);

    /* libzvtdyl.so stands beside this test: found by its short name in
       the executable's directory, and by a path without "lib" and ".so" */
    void *l = zv_DylibLoad(lit("zvtdyl"));
    ZVT_CHECK(l != NULL, "DYLIBLOAD(\"zvtdyl\") from the executable's directory");
    int32_t (*twice)(int32_t) = l ? (int32_t(*)(int32_t))zv_DylibSymbol(l, lit("zvt_twice")) : NULL;
    ZVT_CHECK(twice && twice(21) == 42, "its function");
    zv_DylibFree(l);
    char path[512];
    snprintf(path, sizeof path, "%s", exe);
    char *slash = strrchr(path, '/');
    /* Without a slash in argv[0] there is no directory to build a path from, and this check is
       left out. */
    if (slash) {
        /* Replaces the program's own name in place, so "/x/test" becomes "/x/zvtdyl". */
        strcpy(slash + 1, "zvtdyl");
        l = zv_DylibLoad(lit(path));
        ZVT_CHECK(l != NULL, "a path completed to lib<name>.so: %s", path);
        zv_DylibFree(l);
    }
}

int main(int argc, char **argv)
{
    ZV_UNUSED(argc);
    /* mkdtemp writes the final name into dir, which is why dir is an array and not a pointer to a
       literal. */
    if (!mkdtemp(dir)) {
        perror("mkdtemp");
        return 1;
    }
    testDir();
    testDylib(argv[0]);
    char cmd[128];
    snprintf(cmd, sizeof cmd, "rm -rf %s", dir);
    if (system(cmd) != 0) fprintf(stderr, "could not remove %s\n", dir);
    return zvt_Done();
}
