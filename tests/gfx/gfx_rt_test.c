/* The graphics library linked with the base runtime, as a program links
   them: PRINT, CLS, LOCATE, COLOR, INKEY and SCREEN() reach the graphics
   screen through the console hooks, and the visible page is dumped when the
   program ends. */
#include <sys/wait.h>
#include <unistd.h>

#include "gfx_test.h"

int gfx_test_failures;

void zv_PrintString(int32_t fnum, ZVSTRING *s, int32_t mask);
void zv_Cls(int32_t mode);
int32_t zv_Locate(int32_t row, int32_t col, int32_t cursor, int32_t start, int32_t stop);
int32_t zv_GetX(void);
int32_t zv_GetY(void);
uint32_t zv_Color(int32_t fc, int32_t bc, uint32_t flags);
uint32_t zv_ReadXY(int32_t col, int32_t row, int32_t colorflag);
ZVSTRING *zv_Inkey(void);
int32_t zv_PageSet(int32_t active, int32_t visible);
void zv_StrDelete(ZVSTRING *s);

static void print(const char *text, int newline)
{
    ZVSTRING s = {(char *)text, (int64_t)strlen(text), 0};
    zv_PrintString(0, &s, newline ? 1 : 0);
}

int main(void)
{
    setenv("ZVGFX_DRIVER", "null", 1);
    setenv("ZVGFX_EVENTS", "text:q", 1);
    CHECK_EQ(zv_GfxScreenRes(160, 64, 8, 2, 0, 0), 0);   /* 20 x 8 cells */
    zv_Color(14, 1, 0);
    zv_Cls((int32_t)0xFFFF0000);
    print("HELLO", 1);
    CHECK_EQ(zv_ReadXY(1, 1, 0), 'H');
    CHECK_EQ(zv_ReadXY(5, 1, 0), 'O');
    CHECK_EQ(zv_GetY(), 2);
    zv_Locate(4, 7, -1, 0, 0);
    print("X", 0);
    CHECK_EQ(zv_ReadXY(7, 4, 0), 'X');
    CHECK_EQ(zv_GetX(), 8);
    CHECK(zv_GfxPoint(NULL, 0, 0) == 1);   /* the background COLOR chose */
    int32_t yellow = 0;
    for (int32_t y = 0; y < 8; y++)
        for (int32_t x = 0; x < 40; x++) yellow += zv_GfxPoint(NULL, (float)x, (float)y) == 14;
    CHECK(yellow > 20);

    ZVSTRING *k = zv_Inkey();
    CHECK(k && k->len == 1 && k->data[0] == 'q');
    zv_StrDelete(k);
    k = zv_Inkey();   /* the script is used up: the window counts as closed */
    CHECK(k && k->len == 2 && (uint8_t)k->data[0] == 255 && k->data[1] == 'k');
    zv_StrDelete(k);

    CHECK_EQ(zv_PageSet(1, 0), 0);   /* previous pages: work 0, visible 0 */
    zv_GfxPset(NULL, 0, 0, 5, 4, 0);
    CHECK_EQ(gfx_ctx.page[1][0], 5);

    /* back to text: the base runtime no longer draws */
    zv_GfxScreen(0, 0, 0, 0, 0);

    /* a program's last picture is written when it ends */
    char path[256];
    snprintf(path, sizeof path, "/tmp/zvgfx_rt_%d.ppm", (int)getpid());
    unlink(path);
    pid_t pid = fork();
    if (pid == 0) {
        setenv("ZVGFX_DUMP", path, 1);
        zv_GfxScreenRes(3, 1, 32, 1, 0, 0);
        zv_GfxPset(NULL, 2, 0, 0xFFABCDEFu, 4, 0);
        exit(0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    CHECK(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    FILE *f = fopen(path, "rb");
    CHECK(f != NULL);
    if (f) {
        uint8_t buf[64];
        size_t n = fread(buf, 1, sizeof buf, f);
        fclose(f);
        size_t head = strlen("P6\n3 1\n255\n");
        CHECK_EQ(n, head + 9);
        CHECK_EQ(buf[head + 6], 0xAB);
        CHECK_EQ(buf[head + 8], 0xEF);
    }
    unlink(path);
    if (gfx_test_failures) fprintf(stderr, "%d checks failed\n", gfx_test_failures);
    return gfx_test_failures ? 1 : 0;
}
