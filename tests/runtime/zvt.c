/* The check library of the runtime's C tests. */
#include "zvt.h"

#include <fcntl.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

/* Counts failed checks, redirects descriptor 1 into a temporary file for captures, and runs
   functions in a forked child. A failure writes its message to standard error and raises
   zvt_failures, which zvt_Done turns into the exit status. The saved descriptor and the capture
   file are single variables, so captures cannot nest and each zvt_CaptureBegin needs its
   zvt_CaptureEnd. */
static int zvt_failures;
static int zvt_saved_stdout = -1;
static FILE *zvt_capture;

void zvt_Fail(const char *file, int line, const char *fmt, ...)
{
    va_list ap;
    va_start(ap, fmt);
    fprintf(stderr, "%s:%d: ", file, line);
    vfprintf(stderr, fmt, ap);
    fputc('\n', stderr);
    va_end(ap);
    zvt_failures++;
}

int zvt_Done(void)
{
    if (zvt_failures) fprintf(stderr, "%d check(s) failed\n", zvt_failures);
    /* The count itself is not returned, because an exit status keeps only 8 bits and 256 failures
       would look like success. */
    return zvt_failures ? 1 : 0;
}

static void zvt_Escape(FILE *f, const char *p, int64_t n)
{
    fputc('"', f);
    for (int64_t i = 0; i < n; i++) {
        unsigned char c = (unsigned char)p[i];
        if (c == '"' || c == '\\') fprintf(f, "\\%c", c);
        else if (c < 32 || c >= 127) fprintf(f, "\\x%02X", c);
        else fputc(c, f);
    }
    fputc('"', f);
}

void zvt_CheckStr(const char *file, int line, const ZVSTRING *s, const char *want, int64_t n, const char *fmt,
                  ...)
{
    if (n < 0) n = (int64_t)strlen(want);
    const char *got = s && s->data ? s->data : "";
    int64_t len = s && s->data ? s->len : 0;
    /* Length, bytes and the terminator after the last byte must all be right. A descriptor without
       data passes as empty text, but only if its length is 0 too. */
    int ok = s && len == n && memcmp(got, want, (size_t)n) == 0 && (!s->data || s->data[len] == '\0');
    if (s && !s->data && s->len != 0) ok = 0;
    if (ok) return;
    va_list ap;
    va_start(ap, fmt);
    fprintf(stderr, "%s:%d: ", file, line);
    vfprintf(stderr, fmt, ap);
    fprintf(stderr, ": got ");
    zvt_Escape(stderr, got, len);
    fprintf(stderr, ", want ");
    zvt_Escape(stderr, want, n);
    fputc('\n', stderr);
    va_end(ap);
    zvt_failures++;
}

void zvt_CaptureBegin(void)
{
    /* Text still buffered belongs to the real output and would otherwise end up in the capture. */
    fflush(stdout);
    zvt_capture = tmpfile();
    if (!zvt_capture) {
        perror("tmpfile");
        exit(2);
    }
    zvt_saved_stdout = dup(1);
    dup2(fileno(zvt_capture), 1);
}

char *zvt_CaptureEnd(void)
{
    /* Must happen before descriptor 1 is restored, or buffered text would miss the file. */
    fflush(stdout);
    dup2(zvt_saved_stdout, 1);
    close(zvt_saved_stdout);
    /* Descriptor 1 shared the file's offset, so the position is the number of bytes written. */
    long n = ftell(zvt_capture);
    char *buf = (char *)malloc((size_t)n + 1);
    rewind(zvt_capture);
    size_t got = fread(buf, 1, (size_t)n, zvt_capture);
    buf[got] = '\0';
    fclose(zvt_capture);
    zvt_capture = NULL;
    return buf;
}

static char *zvt_ReadAll(int fd)
{
    size_t cap = 256, n = 0;
    char *buf = (char *)malloc(cap);
    for (;;) {
        if (n + 1 >= cap) buf = (char *)realloc(buf, cap *= 2);
        ssize_t k = read(fd, buf + n, cap - n - 1);
        if (k <= 0) break;
        n += (size_t)k;
    }
    buf[n] = '\0';
    return buf;
}

int zvt_RunChild(void (*fn)(void *), void *arg, const char *in, char **out, char **err)
{
    char outname[] = "/tmp/zvt_outXXXXXX", errname[] = "/tmp/zvt_errXXXXXX", inname[] = "/tmp/zvt_inXXXXXX";
    int fo = mkstemp(outname), fe = mkstemp(errname), fi = mkstemp(inname);
    if (in && write(fi, in, strlen(in)) < 0) perror("write");
    /* Unflushed text would be copied into the child and written again by its fflush. */
    fflush(stdout);
    fflush(stderr);
    pid_t pid = fork();
    if (pid == 0) {
        /* Writing the input left the offset at its end. */
        lseek(fi, 0, SEEK_SET);
        dup2(fi, 0);
        dup2(fo, 1);
        dup2(fe, 2);
        fn(arg);
        fflush(NULL);
        /* Skips the exit handlers inherited from the parent. Checks that fail in fn raise only the
           child's copy of the counter. */
        _exit(0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    lseek(fo, 0, SEEK_SET);
    lseek(fe, 0, SEEK_SET);
    char *o = zvt_ReadAll(fo), *e = zvt_ReadAll(fe);
    close(fo);
    close(fe);
    close(fi);
    unlink(outname);
    unlink(errname);
    unlink(inname);
    if (out) *out = o;
    else free(o);
    if (err) *err = e;
    else free(e);
    /* A child ended by signal 6 gives 134. */
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

ZVSTRING zvt_Var(const char *text)
{
    ZVSTRING s = {NULL, 0, 0};
    zv_StrAssign(&s, -1, (void *)text, 0, 0);
    return s;
}
