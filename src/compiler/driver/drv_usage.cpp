// The usage text and the version banner.
#include <cstdio>

#include "core/core.hpp"
#include "driver/drv.hpp"

namespace {

// Prints the compiler's help text and its version banner to standard output. The help is one
// constant table whose rows carry a form tag, and drv_PrintUsage walks it once from top to bottom,
// leaving out the rows that belong to the other form, so the short and the verbose help share a
// single ordered list. drv_PrintVersion builds its first line from the host queries of the core,
// joins the configuration words through drv_AppendConfigItem and adds the target on request. No
// state is kept between calls.
enum DRV_USAGE_FORM {
    DRV_USAGE_ALL,      // both forms
    DRV_USAGE_VERBOSE,  // the verbose form only
    // A single row has this tag: the combined "-gen gas|gas64|gcc|llvm" line, which takes the
    // place of the four separate "-gen" rows of the verbose form.
    DRV_USAGE_SHORT,    // the short form only
};

// One printed line of the help. The order of the table is the order of the output, so a new option
// goes where it should be read, not at the end.
struct DRV_USAGE_LINE {
    // An option that is worded differently in the two forms needs rows of both special tags, as
    // "-gen" has. One that is merely extra detail, such as "-earray", needs a verbose row alone.
    DRV_USAGE_FORM form;
    // Holds no line end, because std::puts adds one. The columns are made of blanks inside the
    // text; nothing pads them when printing.
    const char* text;
};

// clang-format off
const DRV_USAGE_LINE drvUsageLines[] = {
    {DRV_USAGE_ALL, "usage: zvc [options] <input files>"},
    {DRV_USAGE_ALL, "input files:"},
    {DRV_USAGE_ALL, "  *.a = static library, *.o = object file, *.bas = source"},
    {DRV_USAGE_ALL, "  *.rc = resource script, *.res = compiled resource (win32)"},
    {DRV_USAGE_ALL, "  *.xpm = icon resource (*nix/*bsd)"},
    {DRV_USAGE_ALL, "options:"},
    {DRV_USAGE_ALL, "  @<file>          Read more command line arguments from a file"},
    {DRV_USAGE_ALL, "  -a <file>        Treat file as .o/.a input file"},
    {DRV_USAGE_ALL, "  -arch <type>     Set target architecture (default: 686)"},
    {DRV_USAGE_ALL, "  -asm att|intel   Set asm format (-gen gcc|llvm, x86 or x86_64 only)"},
    {DRV_USAGE_ALL, "  -b <file>        Treat file as .bas input file"},
    {DRV_USAGE_VERBOSE, "  -buildprefix <name>  specify prefix on tool names (as, ar, ld)"},
    {DRV_USAGE_ALL, "  -c               Compile only, do not link"},
    {DRV_USAGE_ALL, "  -C               Preserve temporary .o files"},
    {DRV_USAGE_ALL, "  -d <name>[=<val>]  Add a global #define"},
    {DRV_USAGE_ALL, "  -dll             Same as -dylib"},
    {DRV_USAGE_ALL, "  -dylib           Create a DLL (win32) or shared library (*nix/*BSD)"},
    {DRV_USAGE_ALL, "  -e               Enable runtime error checking"},
    {DRV_USAGE_VERBOSE, "  -earray          Enable array bounds checking"},
    {DRV_USAGE_VERBOSE, "  -eassert         Enable assert() and assertwarn() checking"},
    {DRV_USAGE_VERBOSE, "  -edebug          Enable __ZV_DEBUG__"},
    {DRV_USAGE_VERBOSE, "  -edebuginfo      Add debug info"},
    {DRV_USAGE_VERBOSE, "  -elocation       Enable error location reporting"},
    {DRV_USAGE_VERBOSE, "  -enullptr        Enable null-pointer checking"},
    {DRV_USAGE_VERBOSE, "  -eunwind         Enable call stack unwind information"},
    {DRV_USAGE_VERBOSE, "  -entry           Change the entry point of the program from main()"},
    {DRV_USAGE_ALL, "  -ex              -e plus RESUME support"},
    {DRV_USAGE_ALL, "  -exx             -ex plus array bounds/null-pointer checking"},
    {DRV_USAGE_ALL, "  -export          Export symbols for dynamic linkage"},
    {DRV_USAGE_VERBOSE, "  -zvgfx           Link to the appropriate libzvgfx variant (normally automatic)"},
    {DRV_USAGE_ALL, "  -forcelang <name>  Override #lang statements in source code"},
    {DRV_USAGE_VERBOSE, "  -fpmode fast|precise  Select floating-point math accuracy/speed"},
    {DRV_USAGE_VERBOSE, "  -fpu x87|sse     Set target FPU"},
    {DRV_USAGE_ALL, "  -g               Add debug info, enable __ZV_DEBUG__, and enable assert()"},
    {DRV_USAGE_VERBOSE, "  -gen gas         Select GNU gas 32-bit assembler backend"},
    {DRV_USAGE_VERBOSE, "  -gen gas64       Select GNU gas 64-bit assembler backend"},
    {DRV_USAGE_VERBOSE, "  -gen gcc         Select GNU gcc C backend"},
    {DRV_USAGE_VERBOSE, "  -gen llvm        Select LLVM backend"},
    {DRV_USAGE_SHORT, "  -gen gas|gas64|gcc|llvm  Select code generation backend"},
    {DRV_USAGE_ALL, "  [-]-help         Show this help output; use '-help -v' to show verbose help"},
    {DRV_USAGE_ALL, "  -i <path>        Add an include file search path"},
    {DRV_USAGE_ALL, "  -include <file>  Pre-#include a file for each input .bas"},
    {DRV_USAGE_ALL, "  -l <name>        Link in a library"},
    {DRV_USAGE_ALL, "  -lang <name>     Select ZV dialect: zv, deprecated, zvlite, qb"},
    {DRV_USAGE_ALL, "  -lib             Create a static library"},
    {DRV_USAGE_ALL, "  -m <name>        Specify main module (default if not -c: first input .bas)"},
    {DRV_USAGE_ALL, "  -map <file>      Save linking map to file"},
    {DRV_USAGE_ALL, "  -maxerr <n>      Only show <n> errors"},
    {DRV_USAGE_ALL, "  -mt              Use thread-safe ZV runtime"},
    {DRV_USAGE_ALL, "  -nodeflibs       Do not include the default libraries when linking"},
    {DRV_USAGE_ALL, "  -noerrline       Do not show source context in error messages"},
    {DRV_USAGE_ALL, "  -nolib <a,b,c>   Do not include the specified libraries when linking"},
    {DRV_USAGE_ALL, "  -noobjinfo       Do not read/write compile-time info from/to .o and .a files"},
    {DRV_USAGE_ALL, "  -nostrip         Do not strip symbol information from the output file"},
    {DRV_USAGE_ALL, "  -o <file>        Set .o (or -pp .bas) file name for prev/next input file"},
    {DRV_USAGE_ALL, "  -O <value>       Optimization level (default: 0)"},
    {DRV_USAGE_ALL, "  -p <path>        Add a library search path"},
    {DRV_USAGE_ALL, "  -pic             Generate position-independent code (non-x86 Unix shared libs)"},
    {DRV_USAGE_ALL, "  -pp              Write out preprocessed input file (.pp.bas) only"},
    {DRV_USAGE_ALL, "  -prefix <path>   Set the compiler prefix path"},
    {DRV_USAGE_ALL, "  -print host|target  Display host/target system name"},
    {DRV_USAGE_ALL, "  -print zvlibdir  Display the compiler's lib/ path"},
    {DRV_USAGE_ALL, "  -print x         Display output binary/library file name (if known)"},
    {DRV_USAGE_VERBOSE, "  -print sha-1     Display compiler's source code commit sha-1 (if known)"},
    {DRV_USAGE_ALL, "  -profile         Enable function profiling"},
    {DRV_USAGE_ALL, "  -r               Write out .asm/.c/.ll (-gen gas/gcc/llvm) only"},
    {DRV_USAGE_ALL, "  -rr              Write out the final .asm only"},
    {DRV_USAGE_ALL, "  -R               Preserve temporary .asm/.c/.ll/.def files"},
    {DRV_USAGE_ALL, "  -RR              Preserve the final .asm file"},
    {DRV_USAGE_ALL, "  -s console|gui   Select win32 subsystem"},
    {DRV_USAGE_ALL, "  -showincludes    Display a tree of file names of #included files"},
    {DRV_USAGE_ALL, "  -static          Prefer static libraries over dynamic ones when linking"},
    {DRV_USAGE_ALL, "  -strip           Omit all symbol information from the output file"},
    {DRV_USAGE_ALL, "  -t <value>       Set .exe stack size in kbytes, default: 1024 (win32/dos)"},
    {DRV_USAGE_ALL, "  -target <name>   Set cross-compilation target"},
    {DRV_USAGE_ALL, "  -title <name>    Set XBE display title (xbox)"},
    {DRV_USAGE_ALL, "  -v               Be verbose"},
    {DRV_USAGE_ALL, "  -vec <n>         Automatic vectorization level (default: 0)"},
    {DRV_USAGE_ALL, "  [-]-version      Show compiler version"},
    {DRV_USAGE_ALL, "  -w all|pedantic|<n>  Set min warning level: all, pedantic or a value"},
    {DRV_USAGE_VERBOSE, "  -w all           Enable all warnings"},
    {DRV_USAGE_VERBOSE, "  -w none          Disable all warnings"},
    {DRV_USAGE_VERBOSE, "  -w param         Enable parameter warnings"},
    {DRV_USAGE_VERBOSE, "  -w escape        Enable string escape sequence warnings"},
    {DRV_USAGE_VERBOSE, "  -w next          Enable next statement warnings"},
    {DRV_USAGE_VERBOSE, "  -w signedness    Enable type signedness warnings"},
    {DRV_USAGE_VERBOSE, "  -w constness     Enable const type warnings"},
    {DRV_USAGE_VERBOSE, "  -w suffix        Enable invalid suffix warnings"},
    {DRV_USAGE_VERBOSE, "  -w error         Report warnings as errors"},
    {DRV_USAGE_VERBOSE, "  -w upcast        Enable warning when up-casting discards initializers"},
    {DRV_USAGE_ALL, "  -Wa <a,b,c>      Pass options to 'as'"},
    {DRV_USAGE_ALL, "  -Wc <a,b,c>      Pass options to 'gcc' (-gen gcc) or 'llc' (-gen llvm)"},
    {DRV_USAGE_ALL, "  -Wl <a,b,c>      Pass options to 'ld'"},
    {DRV_USAGE_ALL, "  -x <file>        Set output executable/library file name"},
    {DRV_USAGE_VERBOSE, "  -z gosub-setjmp  Use setjmp/longjmp to implement GOSUB"},
    {DRV_USAGE_VERBOSE, "  -z valist-as-ptr Use pointer expressions to implement CVA_*() macros"},
    {DRV_USAGE_VERBOSE, "  -z no-thiscall   Don't use '__thiscall' calling convention"},
    {DRV_USAGE_VERBOSE, "  -z no-fastcall   Don't use '__fastcall' calling convention"},
    {DRV_USAGE_VERBOSE, "  -z zvrt          Link with 'zvrt' instead of 'zv' runtime library"},
    {DRV_USAGE_VERBOSE, "  -z nocmdline     Disable #cmdline source directives"},
    {DRV_USAGE_VERBOSE, "  -z retinflts     Enable returning some types in floating point registers"},
};
// clang-format on

// The words that describe how this compiler was built.
const char* const drvConfigItems[] = {"standalone"};

}  // namespace

// Compares each row with the one tag that the requested form leaves out. Rows tagged DRV_USAGE_ALL
// never equal that tag, so they appear in both forms without a test of their own.
void drv_PrintUsage(bool verbose) {
    for (const DRV_USAGE_LINE& line : drvUsageLines) {
        // The conditional names the tag to skip, not the one to show, which is why it seems
        // reversed. With verbose true, DRV_USAGE_SHORT is skipped: the combined "-gen" row
        // disappears and its four detailed rows are printed. With verbose false, it is the other
        // way round.
        if (line.form == (verbose ? DRV_USAGE_SHORT : DRV_USAGE_VERBOSE)) continue;
        // The text is written as it stands, not used as a format, so a percent sign in a row would
        // need no doubling.
        std::puts(line.text);
    }
}

// Decides on the separator by looking at the text built so far, so callers need not track which
// item is the first. An empty text plus "standalone" gives "standalone"; adding "x" to that gives
// "standalone, x". The text is extended in place.
void drv_AppendConfigItem(std::string& text, const std::string& item) {
    if (!text.empty()) text += ", ";
    text += item;
}

// Writes the banner, the warranty line and the configuration words in both modes, so verbose
// output only adds to the plain output and never changes its first lines.
void drv_PrintVersion(bool verbose) {
    // The version is part of this literal, not taken from a constant. The bit count runs straight
    // into the word after it, so a host value of 64 is shown as "(64bit)".
    std::string banner = "Zorvex Compiler - Version 1.20.0 (2023-10-13), built for " + core_GetHostName() + " (" +
                         std::to_string(core_GetHostBits()) + "bit)";
    std::puts(banner.c_str());
    std::puts("Free software, provided without any warranty.");
    // The words are collected here first, so that they come out as one line instead of one line
    // per word.
    std::string config;
    // Each entry becomes a temporary std::string for the call, so a null pointer must not be put
    // into drvConfigItems.
    for (const char* item : drvConfigItems) drv_AppendConfigItem(config, item);
    // std::puts writes a line end even for an empty string, so without this test an empty list of
    // words would leave a blank line in the output.
    if (!config.empty()) std::puts(config.c_str());
    if (verbose) drv_PrintTarget();
}
