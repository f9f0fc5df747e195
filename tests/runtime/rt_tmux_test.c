/* The terminal driver on a real terminal: tmux_helper runs in a detached
   tmux pane of 80x25; the pane's text and colours show where LOCATE put
   the text and what COLOR did, and keys sent to the pane come back through
   GETKEY. With --screen PROGRAM EXPECTED a compiled program runs there
   instead, and the pane's lines up to its "READY" line must be the
   expected text. Skipped (77) when tmux is not installed. */
#include <errno.h>
#include <fcntl.h>
#include <spawn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include "zvt.h"

extern char **environ;

static char socket_name[64];

/* Runs tmux with the given arguments; its standard output (malloc'd) and status. */
static int tmux(char **out, const char *const *args)
{
    const char *argv[24];
    int n = 0;
    argv[n++] = "tmux";
    argv[n++] = "-L";
    argv[n++] = socket_name;
    argv[n++] = "-f";
    argv[n++] = "/dev/null";
    while (*args && n < 22) argv[n++] = *args++;
    argv[n] = NULL;
    int fds[2];
    if (pipe(fds) != 0) return -1;
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_adddup2(&fa, fds[1], 1);
    posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addclose(&fa, fds[0]);
    posix_spawn_file_actions_addclose(&fa, fds[1]);
    pid_t pid;
    int rc = posix_spawnp(&pid, "tmux", &fa, NULL, (char *const *)argv, environ);
    posix_spawn_file_actions_destroy(&fa);
    close(fds[1]);
    size_t cap = 4096, len = 0;
    char *buf = (char *)malloc(cap);
    if (rc == 0) {
        ssize_t k;
        while ((k = read(fds[0], buf + len, cap - len - 1)) > 0) {
            len += (size_t)k;
            if (len + 1 >= cap) buf = (char *)realloc(buf, cap *= 2);
        }
    }
    close(fds[0]);
    buf[len] = '\0';
    int status = -1;
    if (rc == 0) waitpid(pid, &status, 0);
    if (out) *out = buf;
    else free(buf);
    return rc != 0 ? -1 : WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

static char *capture(int colours)
{
    char *out = NULL;
    const char *plain[] = {"capture-pane", "-p", "-t", "t", NULL};
    const char *esc[] = {"capture-pane", "-p", "-e", "-t", "t", NULL};
    tmux(&out, colours ? esc : plain);
    return out;
}

/* Waits (at most about 20 seconds) until the pane shows text. */
static char *waitFor(const char *text)
{
    for (int i = 0; i < 200; i++) {
        char *c = capture(0);
        if (strstr(c, text)) return c;
        free(c);
        struct timespec ts = {0, 100 * 1000000L};
        nanosleep(&ts, NULL);
    }
    return capture(0);
}

/* Line n (1-based) of a capture. */
static const char *lineOf(const char *text, int n, size_t *len)
{
    const char *p = text;
    for (int i = 1; i < n && p; i++) {
        p = strchr(p, '\n');
        if (p) p++;
    }
    if (!p) {
        *len = 0;
        return "";
    }
    const char *e = strchr(p, '\n');
    *len = e ? (size_t)(e - p) : strlen(p);
    return p;
}

/* The pane of a compiled program, up to and with its READY line. */
static int checkScreen(const char *program, const char *expected)
{
    char *want = NULL;
    FILE *f = fopen(expected, "r");
    if (f) {
        fseek(f, 0, SEEK_END);
        long n = ftell(f);
        rewind(f);
        want = (char *)calloc(1, (size_t)n + 1);
        if (fread(want, 1, (size_t)n, f) != (size_t)n) want[0] = '\0';
        fclose(f);
    }
    ZVT_CHECK(want != NULL, "expected screen %s", expected);
    const char *start[] = {"new-session", "-d", "-s", "t", "-x", "80", "-y", "25", program, NULL};
    ZVT_CHECK(tmux(NULL, start) == 0, "tmux new-session");
    char *text = waitFor("READY");
    char *end = strstr(text, "READY\n");
    if (end) end[6] = '\0';
    ZVT_CHECK(want && strcmp(text, want) == 0, "screen of %s:\n%s--- expected\n%s", program, text, want ? want : "");
    free(text);
    /* a line saying COLOURED is yellow (bright 3) on blue (4) */
    char *esc = capture(1);
    const char *hit = strstr(esc, "COLOURED");
    if (hit) {
        const char *bol = hit;
        while (bol > esc && bol[-1] != '\n') bol--;
        char line[256];
        snprintf(line, sizeof line, "%.*s", (int)(hit - bol), bol);
        ZVT_CHECK(strstr(line, "93") && strstr(line, "44"), "COLOR 14, 1 on the pane: \"%s\"", line);
    }
    free(esc);
    free(want);
    const char *quit[] = {"send-keys", "-t", "t", "q", NULL};
    tmux(NULL, quit);
    const char *kill[] = {"kill-server", NULL};
    tmux(NULL, kill);
    return zvt_Done();
}

int main(int argc, char **argv)
{
    if (argc < 2 || (strcmp(argv[1], "--screen") == 0 && argc < 4)) {
        fprintf(stderr, "usage: rt_tmux_test HELPER | --screen PROGRAM EXPECTED\n");
        return 2;
    }
    const char *version[] = {"-V", NULL};
    snprintf(socket_name, sizeof socket_name, "zvt%d", (int)getpid());
    if (tmux(NULL, version) != 0) {
        printf("tmux is not installed\n");
        return 77;
    }
    if (strcmp(argv[1], "--screen") == 0) return checkScreen(argv[2], argv[3]);
    const char *start[] = {"new-session", "-d", "-s", "t", "-x", "80", "-y", "25", argv[1], NULL};
    ZVT_CHECK(tmux(NULL, start) == 0, "tmux new-session");
    char *text = waitFor("READY");
    size_t n;
    const char *l5 = lineOf(text, 5, &n);
    ZVT_CHECK(n >= 23 && strncmp(l5, "         yellow on blue", 23) == 0, "LOCATE 5, 10: line 5 is \"%.*s\"", (int)n,
              l5);
    const char *l8 = lineOf(text, 8, &n);
    ZVT_CHECK(n >= 23 && strncmp(l8, "  row 8 csrlin 8 pos 21", 23) == 0, "CSRLIN and POS: line 8 is \"%.*s\"",
              (int)n, l8);
    const char *l9 = lineOf(text, 9, &n);
    ZVT_CHECK(strncmp(l9, "screen(5,10)= 121 attr= 30", 26) == 0, "SCREEN(): line 9 is \"%.*s\"", (int)n, l9);
    const char *l20 = lineOf(text, 20, &n);
    ZVT_CHECK(strncmp(l20, "READY", 5) == 0, "line 20: \"%.*s\"", (int)n, l20);
    free(text);

    /* colours: yellow (bright 3) on blue (4) for line 5, the default after COLOR 7, 0 */
    char *esc = capture(1);
    const char *c5 = lineOf(esc, 5, &n);
    char line[512];
    snprintf(line, sizeof line, "%.*s", (int)n, c5);
    ZVT_CHECK(strstr(line, "93") && strstr(line, "44"), "COLOR 14, 1 sends yellow on blue: \"%s\"", line);
    ZVT_CHECK(strstr(line, "yellow on blue") != NULL, "coloured text intact");
    free(esc);

    const char *keys[] = {"send-keys", "-t", "t", "Up", "x", NULL};
    tmux(NULL, keys);
    text = waitFor("KEYS");
    const char *hit = strstr(text, "KEYS");
    ZVT_CHECK(hit && strncmp(hit, "KEYS 18687 120", 14) == 0, "GETKEY of Up and x: \"%.20s\"", hit ? hit : "");
    free(text);

    /* a line typed ahead would be echoed before the prompt: one at a time */
    const char *name[] = {"send-keys", "-t", "t", "Bob", "Enter", NULL};
    tmux(NULL, name);
    free(waitFor("Age?"));
    const char *age[] = {"send-keys", "-t", "t", "42", "Enter", NULL};
    tmux(NULL, age);
    text = waitFor("Hi Bob");
    const char *l22 = lineOf(text, 22, &n), *l23 = lineOf(text, 23, &n), *l24 = lineOf(text, 24, &n);
    ZVT_CHECK(strncmp(l22, "Name? Bob", 9) == 0, "LINE INPUT echo: \"%.20s\"", l22);
    ZVT_CHECK(strncmp(l23, "Age? 42 ok", 10) == 0, "INPUT ; stays on its line: \"%.20s\"", l23);
    ZVT_CHECK(strncmp(l24, "Hi Bob 42 24", 12) == 0, "the cursor row after typed lines: \"%.20s\"", l24);
    free(text);

    const char *quit[] = {"send-keys", "-t", "t", "q", NULL};
    tmux(NULL, quit);
    const char *kill[] = {"kill-server", NULL};
    tmux(NULL, kill);
    return zvt_Done();
}
