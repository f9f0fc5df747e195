/* The keyboard: standard input read through one buffer, so that keys,
   INPUT$ and whole lines come in the order they were typed. On a terminal
   keys are read in non-canonical mode without echo and escape sequences
   become extended keys; the terminal's own modes are restored after each
   read. From a pipe or a file every byte is a key. */
#include <errno.h>
#include <poll.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <termios.h>
#include <unistd.h>

#include "zv_con.h"
#include "zv_conhooks.h"
#include "zv_str.h"

/* Every reader here draws on one process-wide buffer, which zv_KbdFill refills from descriptor 0
   with poll and read. A typical call takes zv_kbd_lock, lets zv_KbdCheck find out whether input is
   a terminal, picks key mode or the terminal's own modes with zv_KbdRaw, and consumes bytes at
   beg. The static helpers that touch the buffer or the modes expect the lock to be held already.
   Installed console hooks take over key reading, key polling and INPUT$ before the lock is
   touched, while line and byte reading stay on standard input. */
#define ZV_KBD_BUF 512
/* How long the rest of an escape sequence may take to arrive. */
#define ZV_KBD_SEQWAIT 30

/* Unread bytes are buf[beg] up to but not including buf[end], with 0 <= beg <= end <= ZV_KBD_BUF.
   Both tty and saved mean something only once checked is set. */
typedef struct ZV_KBD {
    int checked;
    int tty;
    int raw;                 /* the terminal is in key mode */
    /* Sticky: after read reports the end or fails, zv_KbdFill answers -1 without asking again
       until zv__KbdReset clears it. */
    int eof;
    struct termios saved;    /* the terminal's own modes */
    unsigned char buf[ZV_KBD_BUF];
    int beg, end;
} ZV_KBD;

static ZV_KBD zv_kbd;
/* Not recursive, so a function holding it must not call another one that locks. It stays held
   during blocking reads, and other threads' keyboard calls wait meanwhile. */
static pthread_mutex_t zv_kbd_lock = PTHREAD_MUTEX_INITIALIZER;

/* While keys are read the terminal has no echo: a signal that ends the
   program then gives it back its modes and colours first. Only signals the
   program does not handle itself are caught. */
static const int zv_kbd_signals[] = {SIGINT, SIGQUIT, SIGTERM, SIGHUP};
#define ZV_KBD_NSIG (sizeof zv_kbd_signals / sizeof zv_kbd_signals[0])
static struct sigaction zv_kbd_oldsig[ZV_KBD_NSIG];
static int zv_kbd_caught[ZV_KBD_NSIG];

/* The signal is blocked while its handler runs, so the raised one is delivered on return and ends
   the process by its default action; the parent still sees a death by that signal. */
static void zv_KbdSignal(int sig)
{
    tcsetattr(0, TCSANOW, &zv_kbd.saved);
    zv__ConSignalReset();
    signal(sig, SIG_DFL);
    raise(sig);
}

static void zv_KbdCatch(int on)
{
    for (size_t i = 0; i < ZV_KBD_NSIG; i++) {
        if (on) {
            struct sigaction sa;
            zv_kbd_caught[i] = 0;
            /* Ignored signals are skipped as well as handled ones, so a program started with
               SIGHUP ignored keeps ignoring it. */
            if (sigaction(zv_kbd_signals[i], NULL, &zv_kbd_oldsig[i]) != 0 ||
                zv_kbd_oldsig[i].sa_handler != SIG_DFL || (zv_kbd_oldsig[i].sa_flags & SA_SIGINFO))
                continue;
            memset(&sa, 0, sizeof sa);
            sa.sa_handler = zv_KbdSignal;
            sigemptyset(&sa.sa_mask);
            if (sigaction(zv_kbd_signals[i], &sa, NULL) == 0) zv_kbd_caught[i] = 1;
        } else if (zv_kbd_caught[i]) {
            sigaction(zv_kbd_signals[i], &zv_kbd_oldsig[i], NULL);
            zv_kbd_caught[i] = 0;
        }
    }
}

static void zv_KbdCheck(void)
{
    if (zv_kbd.checked) return;
    /* The modes are captured before key mode is ever entered; both directions of zv_KbdRaw build
       on this copy. */
    zv_kbd.tty = isatty(0) && tcgetattr(0, &zv_kbd.saved) == 0;
    zv_kbd.checked = 1;
}

int zv__KbdIsTty(void)
{
    pthread_mutex_lock(&zv_kbd_lock);
    zv_KbdCheck();
    int t = zv_kbd.tty;
    pthread_mutex_unlock(&zv_kbd_lock);
    return t;
}

/* The argument must be exactly 0 or 1, as it is compared with raw and stored there. Without a
   terminal nothing happens. */
static void zv_KbdRaw(int on)
{
    if (!zv_kbd.tty || zv_kbd.raw == on) return;
    if (on) {
        struct termios t = zv_kbd.saved;
        /* ISIG stays set, so Ctrl+C still raises its signal. With ICRNL off, Enter arrives as 13
           and not as 10. */
        t.c_lflag &= (tcflag_t) ~(ICANON | ECHO);
        t.c_iflag &= (tcflag_t) ~(ICRNL | INLCR);
        /* A read returns as soon as one byte is there; time limits come from poll in zv_KbdFill. */
        t.c_cc[VMIN] = 1;
        t.c_cc[VTIME] = 0;
        /* Handlers go in before the modes change and come out after they are restored, so there is
           no moment in key mode when a fatal signal would leave the terminal without echo. */
        zv_KbdCatch(1);
        tcsetattr(0, TCSANOW, &t);
    } else {
        tcsetattr(0, TCSANOW, &zv_kbd.saved);
        zv_KbdCatch(0);
    }
    zv_kbd.raw = on;
}

void zv__KbdSignalRestore(void) ZV_HIDDEN;
void zv__KbdSignalRestore(void)
{
    /* Takes no lock, so it cannot block behind a thread waiting for a key, and leaves raw
       unchanged: only the terminal itself is set back. */
    if (zv_kbd.tty && zv_kbd.raw) tcsetattr(0, TCSANOW, &zv_kbd.saved);
}

void zv__KbdRestore(void)
{
    pthread_mutex_lock(&zv_kbd_lock);
    zv_KbdRaw(0);
    pthread_mutex_unlock(&zv_kbd_lock);
}

static int zv_KbdAvail(void)
{
    return zv_kbd.end - zv_kbd.beg;
}

/* Reads what standard input has within timeout ms (-1 without limit):
   1 bytes came, 0 none, -1 input has ended. */
static int zv_KbdFill(int timeout)
{
    if (zv_kbd.eof) return -1;
    if (zv_kbd.beg > 0 && zv_kbd.beg == zv_kbd.end) zv_kbd.beg = zv_kbd.end = 0;
    /* Makes room at the end by moving the unread bytes to the front: with beg 500 and end 512, 12
       bytes move and 500 places become free. With beg 0 nothing can be read, and the bytes already
       held count as success. */
    if (zv_kbd.end == ZV_KBD_BUF) {
        memmove(zv_kbd.buf, zv_kbd.buf + zv_kbd.beg, (size_t)zv_KbdAvail());
        zv_kbd.end -= zv_kbd.beg;
        zv_kbd.beg = 0;
        if (zv_kbd.end == ZV_KBD_BUF) return 1;
    }
    struct pollfd pfd = {0, POLLIN, 0};
    int r;
    do r = poll(&pfd, 1, timeout);
    while (r < 0 && errno == EINTR);
    if (r <= 0) return 0;
    ssize_t n;
    do n = read(0, zv_kbd.buf + zv_kbd.end, (size_t)(ZV_KBD_BUF - zv_kbd.end));
    while (n < 0 && errno == EINTR);
    if (n <= 0) {
        zv_kbd.eof = 1;
        return -1;
    }
    zv_kbd.end += (int)n;
    return 1;
}

/* Byte i of the buffer, waiting briefly for it; -1 when it does not come. */
static int zv_KbdPeek(int i)
{
    /* The index counts from beg, because zv_KbdFill may move the bytes while this waits. */
    while (zv_KbdAvail() <= i)
        if (zv_KbdFill(ZV_KBD_SEQWAIT) <= 0) return -1;
    return zv_kbd.buf[zv_kbd.beg + i];
}

/* Extended key of a terminal sequence "ESC [ params final" or "ESC O final". */
static int32_t zv_KbdSeqKey(int intro, int param, int final)
{
    if (final == '~') {
        switch (param) {
        case 1: case 7: return ZV_KEY_EXT(71);  /* home */
        case 2: return ZV_KEY_EXT(82);          /* insert */
        case 3: return ZV_KEY_EXT(83);          /* delete */
        case 4: case 8: return ZV_KEY_EXT(79);  /* end */
        case 5: return ZV_KEY_EXT(73);          /* page up */
        case 6: return ZV_KEY_EXT(81);          /* page down */
        /* 11 to 14 give 59 to 62, 15 gives 63 and 17 to 21 give 64 to 68: the terminal's numbers
           skip 16, the key codes do not. */
        case 11: case 12: case 13: case 14: return ZV_KEY_EXT(59 + param - 11);
        case 15: return ZV_KEY_EXT(63);
        case 17: case 18: case 19: case 20: case 21: return ZV_KEY_EXT(64 + param - 17);
        case 23: return ZV_KEY_EXT(133);
        case 24: return ZV_KEY_EXT(134);
        default: return 0;
        }
    }
    switch (final) {
    case 'A': return ZV_KEY_EXT(72);
    case 'B': return ZV_KEY_EXT(80);
    case 'C': return ZV_KEY_EXT(77);
    case 'D': return ZV_KEY_EXT(75);
    case 'H': return ZV_KEY_EXT(71);
    case 'F': return ZV_KEY_EXT(79);
    case 'P': case 'Q': case 'R': case 'S':
        /* After "ESC [" these letters count only with parameter 1, so a late cursor report such as
           "ESC [ 12 ; 40 R" gives 0 and not a function key. */
        return intro == 'O' || param == 1 ? ZV_KEY_EXT(59 + final - 'P') : 0;
    default: return 0;
    }
}

/* Takes one key from the buffer (which holds at least one byte). */
static int32_t zv_KbdDecode(void)
{
    int c = zv_kbd.buf[zv_kbd.beg++];
    if (!zv_kbd.tty) return c;
    if (c == 127) return 8;
    if (c != 27) return c;
    int intro = zv_KbdPeek(0);
    /* A lone Escape is recognised by the wait running out. If some other byte follows, it stays in
       the buffer as the next key. */
    if (intro != '[' && intro != 'O') return 27;
    int i = 1, param = 0, final = -1;
    /* For "ESC [ 1 ; 5 A", param becomes 1, the 5 is skipped and final is 'A'; i ends at 5, the
       bytes after ESC. The limit of 16 stops an endless sequence. */
    while (i < 16) {
        int b = zv_KbdPeek(i++);
        if (b < 0) break;
        if (b >= '0' && b <= '9') {
            param = param * 10 + (b - '0');
        } else if (b == ';') {
            /* modifiers after ";" do not change the key */
            param = param ? param : 1;
            while (i < 16 && (b = zv_KbdPeek(i)) >= '0' && b <= '9') i++;
        } else {
            final = b;
            break;
        }
    }
    zv_kbd.beg += i;
    /* When a byte did not come, i has already counted it, so beg could pass end. */
    if (zv_kbd.beg > zv_kbd.end) zv_kbd.beg = zv_kbd.end;
    return final < 0 ? 27 : zv_KbdSeqKey(intro, param, final);
}

/* Returns the key, -1 when input has ended, or 0 when there is none; without wait, an unknown
   sequence also gives 0. */
int32_t zv__KbdGetKey(int wait)
{
    const ZV_CONSOLE_HOOKS *h = zv_GetConsoleHooks();
    if (h && h->GetKey) return h->GetKey(wait);
    fflush(stdout);
    pthread_mutex_lock(&zv_kbd_lock);
    zv_KbdCheck();
    zv_KbdRaw(1);
    int32_t key = 0;
    for (;;) {
        if (zv_KbdAvail() == 0) {
            int r = zv_KbdFill(wait ? -1 : 0);
            if (zv_KbdAvail() == 0) {
                key = r < 0 ? -1 : 0;
                break;
            }
        }
        key = zv_KbdDecode();
        /* An unknown sequence decodes to 0; a waiting caller goes on to the next key. */
        if (key != 0 || !wait) break;
    }
    zv_KbdRaw(0);
    pthread_mutex_unlock(&zv_kbd_lock);
    return key;
}

int zv__KbdKeyHit(void)
{
    const ZV_CONSOLE_HOOKS *h = zv_GetConsoleHooks();
    if (h && h->KeyHit) return h->KeyHit() != 0;
    pthread_mutex_lock(&zv_kbd_lock);
    zv_KbdCheck();
    zv_KbdRaw(1);
    /* Only looks: the bytes stay for the next read, and a sequence is not decoded, so even its
       first byte counts as a hit. */
    if (zv_KbdAvail() == 0) zv_KbdFill(0);
    int hit = zv_KbdAvail() > 0;
    zv_KbdRaw(0);
    pthread_mutex_unlock(&zv_kbd_lock);
    return hit;
}

/* A negative ms waits without limit. When input is no terminal and ms is not negative, input is
   not looked at: the call sleeps for the whole time and returns 0. */
int zv__KbdWaitKey(int64_t ms)
{
    fflush(stdout);
    pthread_mutex_lock(&zv_kbd_lock);
    zv_KbdCheck();
    int hit = 0;
    if (zv_kbd.tty || ms < 0) {
        zv_KbdRaw(1);
        if (zv_KbdAvail() == 0) {
            int timeout = ms < 0 ? -1 : ms > 0x7FFFFFFF ? 0x7FFFFFFF : (int)ms;
            zv_KbdFill(timeout);
        }
        hit = zv_KbdAvail() > 0;
        zv_KbdRaw(0);
    }
    pthread_mutex_unlock(&zv_kbd_lock);
    if (!hit && ms > 0 && !zv_kbd.tty) {
        struct timespec ts = {(time_t)(ms / 1000), (long)(ms % 1000) * 1000000L};
        /* nanosleep writes the time left back into ts, so an interrupted sleep resumes with the
           remainder. The lock is already released here. */
        while (nanosleep(&ts, &ts) != 0 && errno == EINTR) {}
    }
    return hit;
}

/* The caller gets a temporary string without its line end. *eof is set only if not a single byte
   came: for input "ab" without a newline, this call returns "ab" with *eof 0 and the next one sets
   it. */
ZVSTRING *zv__KbdReadLine(int *eof)
{
    fflush(stdout);
    pthread_mutex_lock(&zv_kbd_lock);
    zv_KbdCheck();
    /* In its own modes the terminal does the echo and line editing. */
    zv_KbdRaw(0);
    ZVSTRING line = {NULL, 0, 0};
    int got = 0;
    for (;;) {
        if (zv_KbdAvail() == 0 && zv_KbdFill(-1) < 0) break;
        unsigned char *p = zv_kbd.buf + zv_kbd.beg;
        int n = zv_KbdAvail();
        unsigned char *nl = (unsigned char *)memchr(p, '\n', (size_t)n);
        int take = nl ? (int)(nl - p) : n;
        got = 1;
        if (take > 0 && zv__StrReserve(&line, line.len + take, line.len, 1) == 0) {
            memcpy(line.data + line.len, p, (size_t)take);
            line.len += take;
            line.data[line.len] = '\0';
        }
        /* The newline is consumed but not stored; whatever follows it stays for the next reader. */
        zv_kbd.beg += take + (nl ? 1 : 0);
        if (nl) break;
    }
    pthread_mutex_unlock(&zv_kbd_lock);
    if (line.len > 0 && line.data[line.len - 1] == '\r') line.data[--line.len] = '\0';
    *eof = !got;
    ZVSTRING *t = zv__StrTempCopy(line.data, line.len);
    free(line.data);
    return t;
}

/* Works on bytes, not decoded keys: an arrow key typed on a terminal yields the bytes of its
   escape sequence. The result is shorter than n when input ends first. */
ZVSTRING *zv__KbdReadChars(int64_t n)
{
    if (n <= 0) return zv__StrTempEmpty();
    const ZV_CONSOLE_HOOKS *h = zv_GetConsoleHooks();
    if (h && h->GetKey) {
        ZVSTRING *t = zv__StrTempAlloc(n);
        for (int64_t i = 0; i < n && t->data; i++) {
            int32_t k = h->GetKey(1);
            t->data[i] = (char)(k & 0xFF);
        }
        return t;
    }
    fflush(stdout);
    ZVSTRING *t = zv__StrTempAlloc(n);
    if (!t->data) return t;
    pthread_mutex_lock(&zv_kbd_lock);
    zv_KbdCheck();
    zv_KbdRaw(1);
    int64_t got = 0;
    while (got < n) {
        if (zv_KbdAvail() == 0 && zv_KbdFill(-1) < 0) break;
        int64_t k = zv_KbdAvail();
        /* Takes no more than was asked for; the rest stays in the buffer. */
        if (k > n - got) k = n - got;
        memcpy(t->data + got, zv_kbd.buf + zv_kbd.beg, (size_t)k);
        zv_kbd.beg += (int)k;
        got += k;
    }
    zv_KbdRaw(0);
    pthread_mutex_unlock(&zv_kbd_lock);
    t->len = got;
    t->data[got] = '\0';
    return t;
}

/* ---- the byte source of OPEN CONS and KYBD: standard input line by line ---- */

int zv__KbdReadByte(void) ZV_HIDDEN;
int zv__KbdReadByte(void)
{
    fflush(stdout);
    pthread_mutex_lock(&zv_kbd_lock);
    zv_KbdCheck();
    zv_KbdRaw(0);
    int c = -1;
    if (zv_KbdAvail() > 0 || zv_KbdFill(-1) > 0) c = zv_kbd.buf[zv_kbd.beg++];
    pthread_mutex_unlock(&zv_kbd_lock);
    return c;
}

int zv__KbdAtEnd(void) ZV_HIDDEN;
int zv__KbdAtEnd(void)
{
    fflush(stdout);
    pthread_mutex_lock(&zv_kbd_lock);
    zv_KbdCheck();
    zv_KbdRaw(0);
    /* Has to wait for input to know the answer; a byte that arrives is kept for the next read. */
    int end = zv_KbdAvail() == 0 && zv_KbdFill(-1) <= 0;
    pthread_mutex_unlock(&zv_kbd_lock);
    return end;
}

/* After standard input was given the terminal again (RESET 0). */
void zv__KbdReset(void) ZV_HIDDEN;
void zv__KbdReset(void)
{
    pthread_mutex_lock(&zv_kbd_lock);
    /* Must come before checked is cleared, since it restores the modes saved for the old terminal
       state. */
    zv_KbdRaw(0);
    zv_kbd.checked = 0;
    zv_kbd.eof = 0;
    zv_kbd.beg = zv_kbd.end = 0;
    pthread_mutex_unlock(&zv_kbd_lock);
}

int zv__KbdCursorReport(int32_t *row, int32_t *col) ZV_HIDDEN;
int zv__KbdCursorReport(int32_t *row, int32_t *col)
{
    if (!isatty(1)) return 0;
    pthread_mutex_lock(&zv_kbd_lock);
    zv_KbdCheck();
    int ok = 0;
    if (zv_kbd.tty) {
        zv_KbdRaw(1);
        /* Bytes typed earlier are not searched. As a count from beg, start stays right when
           zv_KbdFill moves the buffer. */
        int start = zv_KbdAvail();
        if (write(1, "\x1b[6n", 4) == 4) {
            /* the answer "ESC [ row ; col R" follows whatever was typed */
            for (int tries = 0; tries < 20 && !ok; tries++) {
                /* Twenty tries of 50 ms limit the wait to about a second when the terminal stays
                   silent. A report that is only partly there fails the checks below and is scanned
                   again after the next fill. */
                if (zv_KbdFill(50) < 0) break;
                unsigned char *b = zv_kbd.buf + zv_kbd.beg;
                int n = zv_KbdAvail();
                for (int i = start; i < n && !ok; i++) {
                    if (b[i] != 27 || i + 1 >= n || b[i + 1] != '[') continue;
                    int j = i + 2, r = 0, c = 0;
                    while (j < n && b[j] >= '0' && b[j] <= '9') r = r * 10 + (b[j++] - '0');
                    if (j >= n || b[j] != ';') continue;
                    j++;
                    while (j < n && b[j] >= '0' && b[j] <= '9') c = c * 10 + (b[j++] - '0');
                    if (j >= n || b[j] != 'R') continue;
                    /* Cuts the answer out of the typed bytes: "x ESC[12;40R y", without the
                       blanks, has i 1, j 8 and n 10, so one byte moves, end drops by 8 and "xy"
                       remains. */
                    memmove(b + i, b + j + 1, (size_t)(n - j - 1));
                    zv_kbd.end -= j + 1 - i;
                    *row = r;
                    *col = c;
                    ok = 1;
                }
            }
        }
        zv_KbdRaw(0);
    }
    pthread_mutex_unlock(&zv_kbd_lock);
    return ok;
}

/* ---- INKEY, GETKEY ---- */

static ZVSTRING *zv_KeyText(int32_t key, char prefix)
{
    if (key <= 0) return zv__StrTempEmpty();
    /* An extended key has 255 in its low byte and its code above: 0x48FF gives the prefix and then
       0x48. A plain 255 is not above 0xFF and stays one character. */
    if ((key & 0xFF) == 0xFF && key > 0xFF) {
        char b[2] = {prefix, (char)((key >> 8) & 0xFF)};
        return zv__StrTempCopy(b, 2);
    }
    char c = (char)key;
    return zv__StrTempCopy(&c, 1);
}

ZVSTRING *zv_Inkey(void)
{
    return zv_KeyText(zv__KbdGetKey(0), (char)255);
}

ZVSTRING *zv_InkeyQB(void)
{
    return zv_KeyText(zv__KbdGetKey(0), 0);
}

int32_t zv_Getkey(void)
{
    int32_t k = zv__KbdGetKey(1);
    /* The end of input is reported as 0, not as -1. */
    return k < 0 ? 0 : k;
}
