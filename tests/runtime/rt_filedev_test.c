/* The devices of OPEN: PIPE in each direction, CONS, ERR, SCRN and KYBD
   on the program's own streams, LPT into the file ZV_PRINTER names, the
   serial port's settings, the qb form that finds the device in the name,
   and the short form of OPEN. */
#include <stdio.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include "zv_fileio.h"
#include "zv_str.h"
#include "zvt.h"

/* mkdtemp replaces the six X in place, so this must be a writable array and not a pointer to a
   literal. main does that before the first test calls pathOf. */
static char dir[] = "/tmp/zvt_devXXXXXX";

/* Wraps a C string in a temporary descriptor for a runtime call. The length comes from strlen, so
   a text cannot hold a NUL byte. */
static ZVSTRING *lit(const char *s) { return zv_StrAllocTempDescZEx((char *)s, (int64_t)strlen(s)); }

/* Builds a path inside the test directory. Four buffers take turns, so a result stays valid
   through the next three calls and is overwritten by the fourth. */
static const char *pathOf(const char *name)
{
    static char buf[4][256];
    static int k;
    k = (k + 1) % 4;
    snprintf(buf[k], sizeof buf[k], "%s/%s", dir, name);
    return buf[k];
}

/* Compares a whole file with a text. At most 512 bytes are read, so the wanted text must be
   shorter than that for surplus bytes in the file to be noticed. A file that cannot be opened
   counts as different. */
static int fileIs(const char *name, const char *want)
{
    FILE *fp = fopen(name, "rb");
    if (!fp) return 0;
    char b[512];
    size_t got = fread(b, 1, sizeof b, fp);
    fclose(fp);
    return got == strlen(want) && memcmp(b, want, got) == 0;
}

static void testPipes(void)
{
    /* The doubled backslash leaves \n for the shell's printf, which turns it into the line ends. */
    ZVT_CHECK(zv_FileOpenPipe(lit("printf 'one\\ntwo\\n'"), ZV_MODE_INPUT, 0, 0, 1, 0, NULL) == 0, "OPEN PIPE FOR INPUT");
    ZVSTRING s = {NULL, 0, 0};
    /* Size -1 goes with a ZVSTRING as target, which takes a line of any length. */
    zv_FileLineInput(1, &s, -1, 0);
    ZVT_CHECK_STR(&s, "one", "the command's first line");
    ZVT_CHECK(zv_FileEof(1) == 0, "not at its end");
    zv_FileLineInput(1, &s, -1, 0);
    ZVT_CHECK_STR(&s, "two", "the command's second line");
    ZVT_CHECK(zv_FileEof(1) == -1, "EOF when the command's output ended");
    ZVT_CHECK(zv_FileSeek(1, 1) == ZV_ERR_ILLEGALCALL, "SEEK on a pipe is error 1");
    ZVT_CHECK(zv_FileClose(1) == 0, "CLOSE of the pipe");

    char cmd[300];
    snprintf(cmd, sizeof cmd, "cat > %s", pathOf("piped.txt"));
    ZVT_CHECK(zv_FileOpenPipe(lit(cmd), ZV_MODE_OUTPUT, 0, 0, 2, 0, NULL) == 0, "OPEN PIPE FOR OUTPUT");
    /* Mode 2 is the comma of PRINT: it pads to the next zone of 14 columns. "through" has 7
       characters, so 7 blanks follow, and the number adds its own blank for the sign, which makes
       8 before the 5. */
    zv_PrintString(2, lit("through"), 2);
    zv_PrintInt(2, 5, 1);
    /* The file is compared right after this, so CLOSE has to wait until cat has written everything
       and ended. */
    ZVT_CHECK(zv_FileClose(2) == 0, "CLOSE waits for the command");
    ZVT_CHECK(fileIs(pathOf("piped.txt"), "through        5\n"), "what the command wrote");

    /* head ends after exactly six bytes, the length of "hello\n". That gives tr its end of input,
       so it flushes the answer while this side still holds the pipe open. A filter that read on to
       the end of its input would leave both sides waiting. */
    ZVT_CHECK(zv_FileOpenPipe(lit("head -c 6 | tr a-z A-Z"), ZV_MODE_BINARY, 0, 0, 3, 0, NULL) == 0,
              "OPEN PIPE FOR BINARY: both directions");
    zv_FilePut(3, 0, "hello\n", 6);
    zv_FileLineInput(3, &s, -1, 0);
    ZVT_CHECK_STR(&s, "HELLO", "the answer to what was written");
    zv_FileClose(3);

    ZVT_CHECK(zv_FileOpenPipe(lit("exit 0"), ZV_MODE_OUTPUT, 0, 0, 4, 0, NULL) == 0, "OPEN PIPE of a command that ends");
    /* 128 KiB is more than a pipe holds by default on Linux (64 KiB), so the write cannot vanish
       into the buffer even if the command is still running. It has to meet the closed reading end,
       and the process must survive SIGPIPE to reach the check. */
    static char block[1 << 17];
    zv_FilePut(4, 0, block, sizeof block);
    ZVT_CHECK(zv_ErrorGetNum() == ZV_ERR_FILEIO, "writing to a command that ended is error 3, not the end");
    zv_FileClose(4);
    ZVT_CHECK(zv_FileOpenPipe(lit(""), ZV_MODE_INPUT, 0, 0, 4, 0, NULL) == ZV_ERR_ILLEGALCALL, "an empty command");
    zv_StrDelete(&s);
}

/* A program reading CONS and writing CONS, SCRN and ERR. */
static void consoleProgram(void *arg)
{
    ZV_UNUSED(arg);
    ZVSTRING s = {NULL, 0, 0};
    zv_FileOpenCons(lit(""), ZV_MODE_INPUT, 0, 0, 1, 0, NULL);
    zv_FileOpenCons(lit(""), ZV_MODE_OUTPUT, 0, 0, 2, 0, NULL);
    zv_FileOpenErr(lit(""), ZV_MODE_OUTPUT, 0, 0, 3, 0, NULL);
    zv_FileOpenScrn(lit(""), ZV_MODE_OUTPUT, 0, 0, 4, 0, NULL);
    zv_FileLineInput(1, &s, -1, 0);
    zv_PrintString(2, &s, 1);
    int32_t n = 0;
    /* Makes file 1 the source of the following zv_InputInt, so it has to come first. */
    zv_FileInput(1);
    zv_InputInt(&n);
    zv_PrintInt(3, n, 1);
    /* Standard output and SCRN share one column. "ab" leaves the cursor in column 3, so TAB(6) on
       file 4 adds three blanks and x lands in column 6. With a column of its own, file 4 would add
       five. */
    zv_PrintString(0, lit("ab"), 0);
    zv_PrintTab(4, 6);
    zv_PrintString(4, lit("x"), 1);
    zv_PrintInt(0, zv_FileEof(1), 1);
    /* SCRN and ERR only write, so both refuse INPUT with error 1. Neither call takes number 5, and
       the order in which the arguments are evaluated makes no difference. */
    printf("%d %d", zv_FileOpenScrn(lit(""), ZV_MODE_INPUT, 0, 0, 5, 0, NULL),
           zv_FileOpenErr(lit(""), ZV_MODE_INPUT, 0, 0, 5, 0, NULL));
    zv_StrDelete(&s);
    exit(0);
}

static void testConsole(void)
{
    char *out = NULL, *err = NULL;
    /* The first line feeds LINE INPUT and the second INPUT. Nothing is left after the 42, which is
       why the program prints -1 for EOF. */
    int rc = zvt_RunChild(consoleProgram, NULL, "typed line\n42\n", &out, &err);
    ZVT_CHECK(rc == 0, "console program: exit %d", rc);
    ZVT_CHECK(strcmp(out, "typed line\nab   x\n-1\n1 1") == 0, "CONS and SCRN output: \"%s\"", out);
    /* The number printed to file 3 shows up here and not in the standard output compared above. */
    ZVT_CHECK(strcmp(err, " 42\n") == 0, "ERR output: \"%s\"", err);
    free(out);
    free(err);
}

static void qbProgram(void *arg)
{
    ZV_UNUSED(arg);
    ZVSTRING s = {NULL, 0, 0};
    zv_FileOpenQB(lit("kybd:"), ZV_MODE_INPUT, 0, 0, 1, 0);
    zv_FileOpenQB(lit("CONS:"), ZV_MODE_OUTPUT, 0, 0, 2, 0);
    zv_FileLineInput(1, &s, -1, 0);
    zv_PrintString(2, &s, 1);
    /* The keyboard cannot be written to, so this prints 1, right behind the line echoed through
       CONS. */
    printf("%d", zv_FileOpenQB(lit("KYBD:"), ZV_MODE_OUTPUT, 0, 0, 3, 0));
    zv_StrDelete(&s);
    exit(0);
}

static void testQbNames(void)
{
    char *out = NULL;
    int rc = zvt_RunChild(qbProgram, NULL, "keys\n", &out, NULL);
    ZVT_CHECK(rc == 0 && strcmp(out, "keys\n1") == 0, "KYBD: and CONS: by name: \"%s\"", out);
    free(out);
    /* a name that only looks like a device is a file */
    ZVT_CHECK(zv_FileOpenQB(lit(pathOf("CONS")), ZV_MODE_OUTPUT, 0, 0, 1, 0) == 0, "OPEN of a file named CONS");
    zv_FileClose(1);
    ZVT_CHECK(access(pathOf("CONS"), F_OK) == 0, "it is a file");

    /* the short form */
    const char *name = pathOf("short.txt");
    /* The mode letter counts in either case, as "o" here and "A" below show. */
    ZVT_CHECK(zv_FileOpenShort(lit("o"), 1, lit(name), 0, lit(""), lit("")) == 0, "OPEN \"O\"");
    zv_PrintString(1, lit("short"), 1);
    zv_FileClose(1);
    /* Blanks around and between the words and lower case are accepted in both texts. The file
       already holds "short", which appending must keep. */
    ZVT_CHECK(zv_FileOpenShort(lit("A"), 1, lit(name), 0, lit(" write "), lit("lock   write")) == 0,
              "OPEN \"A\" with access and lock texts");
    zv_PrintString(1, lit("more"), 1);
    zv_FileClose(1);
    ZVT_CHECK(fileIs(name, "short\nmore\n"), "what the short forms wrote");
    ZVT_CHECK(zv_FileOpenShort(lit("I"), 1, lit(name), 0, lit(""), lit("shared")) == 0, "OPEN \"I\"");
    ZVSTRING s = {NULL, 0, 0};
    zv_FileLineInput(1, &s, -1, 0);
    ZVT_CHECK_STR(&s, "short", "read by the short form");
    zv_FileClose(1);
    /* Records of 4 bytes cut "short\nmore\n" into "shor", "t\nmo" and a rest, so record 2 crosses
       the line end. v serves only as four bytes of room. */
    ZVT_CHECK(zv_FileOpenShort(lit("R"), 1, lit(name), 4, lit("READ"), lit("")) == 0, "OPEN \"R\" with LEN 4");
    int32_t v = 0;
    zv_FileGet(1, 2, &v, 4);
    ZVT_CHECK(memcmp(&v, "t\nmo", 4) == 0, "record 2 of 4 bytes");
    zv_FileClose(1);
    ZVT_CHECK(zv_FileOpenShort(lit("X"), 1, lit(name), 0, lit(""), lit("")) == ZV_ERR_ILLEGALCALL, "mode X");
    /* The whole text has to be one letter, so OUT is refused although it starts with a valid one. */
    ZVT_CHECK(zv_FileOpenShort(lit("OUT"), 1, lit(name), 0, lit(""), lit("")) == ZV_ERR_ILLEGALCALL, "mode OUT");
    ZVT_CHECK(zv_FileOpenShort(lit("B"), 1, lit(name), 0, lit("READ ONLY"), lit("")) == ZV_ERR_ILLEGALCALL,
              "an unknown access text");
    ZVT_CHECK(zv_FileOpenShort(lit("B"), 1, lit(name), 0, lit(""), lit("LOCK ALL")) == ZV_ERR_ILLEGALCALL,
              "an unknown lock text");
    zv_StrDelete(&s);
}

static void testPrinter(void)
{
    const char *name = pathOf("printer.txt");
    /* The variable has to be set before OPEN LPT looks for the name of its file. */
    setenv("ZV_PRINTER", name, 1);
    ZVT_CHECK(zv_FileOpenLpt(lit("LPT1:"), ZV_MODE_OUTPUT, 0, 0, 1, 0, NULL) == 0, "OPEN LPT");
    zv_PrintString(1, lit("page"), 1);
    ZVT_CHECK(zv_FileOpenLpt(lit("LPT1:"), ZV_MODE_INPUT, 0, 0, 2, 0, NULL) == ZV_ERR_ILLEGALCALL,
              "OPEN LPT FOR INPUT is error 1");
    ZVT_CHECK(zv_FileClose(1) == 0, "CLOSE of the printer");
    /* Compared only after CLOSE, when the output is sure to have reached the file. */
    ZVT_CHECK(fileIs(name, "page\n"), "the printer's file");
    unsetenv("ZV_PRINTER");
}

static void testSerial(void)
{
    /* COM ports count from 1 and ttyS devices from 0, so COM2 is /dev/ttyS1. Parts left out fall
       back to 9600, no parity, 8 data bits and one stop bit. Even parity is PARENB alone, odd
       parity adds PARODD. Rows that expect an error leave the remaining fields unused. */
    static const struct {
        const char *text;
        int32_t want;
        const char *dev;
        speed_t speed;
        tcflag_t size, parity, stop;
    } cases[] = {
        {"COM1:", 0, "/dev/ttyS0", B9600, CS8, 0, 0},
        {"COM2:19200,E,7,2", 0, "/dev/ttyS1", B19200, CS7, PARENB, CSTOPB},
        {"com3:300,o,5,1,CS0,DS0", 0, "/dev/ttyS2", B300, CS5, PARENB | PARODD, 0},
        {"COM1: 115200 , N , 8", 0, "/dev/ttyS0", B115200, CS8, 0, 0},
        {"COM1:1234", ZV_ERR_ILLEGALCALL, "", 0, 0, 0, 0},
        {"COM1:9600,X", ZV_ERR_ILLEGALCALL, "", 0, 0, 0, 0},
        {"COM1:9600,N,9", ZV_ERR_ILLEGALCALL, "", 0, 0, 0, 0},
        {"COM1:9600,N,8,3", ZV_ERR_ILLEGALCALL, "", 0, 0, 0, 0},
        {"COM0:", ZV_ERR_ILLEGALCALL, "", 0, 0, 0, 0},
        {"COMX:", ZV_ERR_ILLEGALCALL, "", 0, 0, 0, 0},
        {"LPT1:", ZV_ERR_ILLEGALCALL, "", 0, 0, 0, 0},
    };
    /* The parser is called directly, so the settings can be checked on a machine without serial
       ports. */
    int32_t zv__ComParse(const char *text, char *dev, size_t devsize, struct termios *t);
    for (size_t i = 0; i < sizeof cases / sizeof cases[0]; i++) {
        char dev[32] = "";
        struct termios t;
        /* Zeroed so that the flags compared below come from the parser and not from what was on
           the stack. */
        memset(&t, 0, sizeof t);
        int32_t r = zv__ComParse(cases[i].text, dev, sizeof dev, &t);
        ZVT_CHECK(r == cases[i].want, "\"%s\": %d", cases[i].text, r);
        if (r != 0) continue;
        ZVT_CHECK(strcmp(dev, cases[i].dev) == 0, "\"%s\": device %s", cases[i].text, dev);
        ZVT_CHECK(cfgetospeed(&t) == cases[i].speed, "\"%s\": speed", cases[i].text);
        /* The data bits are a field of several bits and CS5 is 0 on Linux, so the field is masked
           and compared as a whole. */
        ZVT_CHECK((t.c_cflag & CSIZE) == cases[i].size, "\"%s\": data bits", cases[i].text);
        ZVT_CHECK((t.c_cflag & (PARENB | PARODD)) == cases[i].parity, "\"%s\": parity", cases[i].text);
        ZVT_CHECK((t.c_cflag & CSTOPB) == cases[i].stop, "\"%s\": stop bits", cases[i].text);
    }
    ZVT_CHECK(zv_FileOpenCom(lit("COM200:9600"), ZV_MODE_BINARY, 0, 0, 1, 0, NULL) != 0,
              "OPEN COM of a port that is not there fails");
    /* Number 1 is the lowest, so this also relies on the earlier tests having closed all they
       opened. */
    ZVT_CHECK(zv_FileFree() == 1, "and leaves the number free");
}

static void resetProgram(void *arg)
{
    ZV_UNUSED(arg);
    zv_FileResetEx(5);
    /* Saved here because the error number is set back to 0 for the next step. */
    int32_t bad = zv_ErrorGetNum();
    /* without a terminal standard input stays what it was */
    zv_ErrorSetNum(0);
    /* Where /dev/tty is readable RESET(0) is not called, and -1 is stored instead, so the program
       prints the same text on either kind of machine. */
    if (access("/dev/tty", R_OK) != 0) zv_FileResetEx(0);
    else zv_ErrorSetNum(-1);
    int32_t notty = zv_ErrorGetNum();
    ZVSTRING s = {NULL, 0, 0};
    /* File number 0 is standard input. Getting the line shows that the calls above left it
       connected. */
    zv_FileLineInput(0, &s, -1, 0);
    printf("%d %d %s", bad, notty != 0, s.data ? s.data : "");
    zv_StrDelete(&s);
}

static void testReset(void)
{
    char *out = NULL;
    int rc = zvt_RunChild(resetProgram, NULL, "still here\n", &out, NULL);
    ZVT_CHECK(rc == 0 && strcmp(out, "1 1 still here") == 0, "RESET(n): \"%s\"", out);
    free(out);
}

int main(void)
{
    if (!mkdtemp(dir)) {
        perror("mkdtemp");
        return 1;
    }
    testPipes();
    testConsole();
    testQbNames();
    testPrinter();
    testSerial();
    testReset();
    char cmd[128];
    snprintf(cmd, sizeof cmd, "rm -rf %s", dir);
    /* A directory left behind is reported but does not change the result of the tests. */
    if (system(cmd) != 0) fprintf(stderr, "could not remove %s\n", dir);
    return zvt_Done();
}
