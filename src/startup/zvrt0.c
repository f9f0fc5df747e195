/* Start-up object linked in front of a program's objects: records the
   command line as the C runtime hands it to the initialisers, so that the
   runtime library has it even before the main module calls zv_Init (module
   constructors of libraries run first). Priority 100 runs before every
   user constructor (those take 101 and up). */
#include <stddef.h>

int zv_rt0_argc = 0;
char **zv_rt0_argv = NULL;

static void zv_rt0_Startup(int argc, char **argv, char **envp)
{
    (void)envp;
    zv_rt0_argc = argc;
    zv_rt0_argv = argv;
}

__attribute__((used, section(".init_array.00100")))
static void (*const zv_rt0_startup_entry)(int, char **, char **) = zv_rt0_Startup;
