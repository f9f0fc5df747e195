// Default libraries and library paths, and applying the compile-time
// information of the objects and libraries given to the build.
#include "core/core.hpp"
#include "core/ctinf.hpp"
#include "core/error.hpp"
#include "driver/drv_steps.hpp"

// Collects the libraries and search paths for the link in drvCtx.srcLibs and drvCtx.srcLibPaths.
// Compile-time information from objects and libraries adds names and can switch on options such as
// multithreading, while the defaults are chosen from those options and the target. So
// drv_ApplyObjInfo has to come before drv_AddDefaultLibs for an object's settings to affect the
// choice, and drv_RemoveExcludedLibs after both, since a name added later stays in. The number
// stored with an entry separates defaults, added with -1, from names still to be searched for
// information, added with 0.
std::string drv_GetRuntimeLibSuffix() {
    std::string suffix;
    if (core_GetOption(CORE_OPT_MULTITHREADED)) suffix += "mt";
    if (core_GetOption(CORE_OPT_PIC)) suffix += "pic";
    return suffix;
}

void drv_AddDefaultLib(const std::string& name) { hash_StrSetAdd(&drvCtx.srcLibs, name.c_str(), -1); }

void drv_AddDefaultLibPaths() {
    drv_AddDefaultLibPath(drvCtx.libDir);
    drv_AddDefaultLibPath(".");
}

void drv_AddDefaultLibs() {
    const int64_t os = core_GetOption(CORE_OPT_TARGETOS);
    const std::string suffix = drv_GetRuntimeLibSuffix();
    const bool profile = core_GetOption(CORE_OPT_PROFILE) != 0;
    auto add = [](std::initializer_list<const char*> names) {
        for (const char* n : names) drv_AddDefaultLib(n);
    };

    // mt comes before pic in the suffix: with both options on the name is zvmtpic, or zvrtmtpic
    // for the alternative runtime.
    drv_AddDefaultLib((core_GetOption(CORE_OPT_ALTRUNTIME) ? "zvrt" : "zv") + suffix);

    if (core_GetOption(CORE_OPT_GFXLIB)) {
        drv_AddDefaultLib("zvgfx" + suffix);
        if (os == TARGET_OS_WIN32 || os == TARGET_OS_CYGWIN) add({"gdi32", "winmm"});
        else if (drv_IsUnixLikeTarget(os)) add({"X11", "Xext", "Xpm", "Xrandr", "Xrender"});
    }

    switch (os) {
        case TARGET_OS_WIN32:
            add({"gcc", "msvcrt", "kernel32", "user32", "mingw32", "mingwex", "moldname"});
            // gcc_eh is added only if one of its two forms is found, because the link would fail
            // on a library that is not there.
            if (!drv_FindLibDirFile("libgcc_eh.a").empty() || !drv_FindLibDirFile("libgcc_eh.dll.a").empty())
                drv_AddDefaultLib("gcc_eh");
            if (profile) drv_AddDefaultLib("gmon");
            break;
        case TARGET_OS_CYGWIN:
            add({"gcc", "cygwin", "kernel32", "user32"});
            if (profile) drv_AddDefaultLib("gmon");
            break;
        case TARGET_OS_LINUX:
            // Either form of tinfo is enough; ncurses is named only when both are absent.
            if (!drv_FindLibDirFile("libtinfo.a").empty() || !drv_FindLibDirFile("libtinfo.so").empty())
                drv_AddDefaultLib("tinfo");
            else
                drv_AddDefaultLib("ncurses");
            add({"m", "dl", "pthread", "gcc"});
            if (!drv_FindLibDirFile("libgcc_eh.a").empty() || !drv_FindLibDirFile("libgcc_eh.so").empty())
                drv_AddDefaultLib("gcc_eh");
            drv_AddDefaultLib("c");
            break;
        case TARGET_OS_DOS:
            add({"gcc", "c", "m"});
            if (core_GetOption(CORE_OPT_MULTITHREADED)) add({"pthread", "socket"});
            break;
        case TARGET_OS_XBOX:
            add({"gcc", "zvgfx", "openxdk", "hal", "c", "usb", "xboxkrnl", "m"});
            if (profile) drv_AddDefaultLib("gmon");
            break;
        case TARGET_OS_FREEBSD:
        case TARGET_OS_DRAGONFLY:
        case TARGET_OS_SOLARIS:
        case TARGET_OS_OPENBSD:
        case TARGET_OS_NETBSD: add({"gcc", "pthread", "c", "m", "ncurses"}); break;
        case TARGET_OS_DARWIN: add({"gcc", "System", "pthread", "ncurses"}); break;
        default: break;
    }
}

// The walk runs over excludedLibs and the deletion hits srcLibs, so the set being walked does not
// change.
void drv_RemoveExcludedLibs() {
    for (STRING_SET_NODE* n = hash_StrSetFirst(&drvCtx.excludedLibs); n; n = hash_StrSetNext(n))
        hash_StrSetDelete(&drvCtx.srcLibs, zvstr_Text(&n->s));
}

// Consumes the record loaded by the ctinf call just before it, option by option until -1, and then
// frees it.
void drv_ApplyCtInfoRecord() {
    std::string text;
    for (int64_t kind; (kind = ctinf_NextOption(text)) != -1;) {
        switch (kind) {
            case CTINF_KIND_LIB:
                hash_StrSetAdd(&drvCtx.srcLibs, text.c_str(), 0);
                break;
            case CTINF_KIND_LIBPATH:
                hash_StrSetAdd(&drvCtx.srcLibPaths, text.c_str(), 0);
                break;
            case CTINF_KIND_MT:
                // mtGiven is set along with the first warning, so further multithreaded objects
                // stay silent.
                if (!drvCtx.mtGiven) {
                    err_ReportWarningEx(20, ctinf_GetFileName().c_str(), -1, ERR_FLAG_COMMA);
                    drvCtx.mtGiven = true;
                    core_SetOption(CORE_OPT_MULTITHREADED, -1);
                }
                break;
            case CTINF_KIND_GFX:
                core_SetOption(CORE_OPT_GFXLIB, -1);
                break;
            case CTINF_KIND_LANG: {
                int64_t dialect = core_FindDialect(text);
                if (dialect < 0) dialect = DIALECT_ZV;
                // The new dialect is stored for the next comparison. If the command line has C and
                // three objects have A, A and B, warnings come at the first A and at B, and B
                // remains in force.
                if (dialect != drvCtx.cmdlineDialect) {
                    err_ReportWarningEx(21, ctinf_GetFileName().c_str(), -1, ERR_FLAG_COMMA);
                    drvCtx.cmdlineDialect = dialect;
                    core_SetOption(CORE_OPT_LANG, dialect);
                }
                break;
            }
            default: break;
        }
    }
    ctinf_Free();
}

void drv_ApplyObjInfo() {
    // Objects go first, since their records supply library names and paths that the walk below
    // uses.
    for (const std::string& obj : drvCtx.objectFiles) {
        ctinf_ReadObject(obj);
        drv_ApplyCtInfoRecord();
    }
    // libraries named by a library's information are searched in turn; the
    // set refuses duplicates, which ends the walk
    for (STRING_SET_NODE* n = hash_StrSetFirst(&drvCtx.srcLibs); n; n = hash_StrSetNext(n)) {
        if (n->data != 0) continue;
        const std::string name = zvstr_Text(&n->s);
        // Earlier records may have added to srcLibPaths, so a path named by one library can help
        // to find a later one.
        ctinf_FindLibrary(name, &drvCtx.srcLibPaths);
        drv_ApplyCtInfoRecord();
    }
    for (const std::string& lib : drvCtx.libraryFiles) {
        ctinf_ReadLibrary(lib);
        drv_ApplyCtInfoRecord();
    }
}

// Cygwin falls to the default and gives false, which is why drv_AddDefaultLibs can give it the
// Windows graphics libraries and not the X11 ones.
bool drv_IsUnixLikeTarget(int64_t os) {
    switch (os) {
        case TARGET_OS_LINUX:
        case TARGET_OS_FREEBSD:
        case TARGET_OS_DRAGONFLY:
        case TARGET_OS_SOLARIS:
        case TARGET_OS_OPENBSD:
        case TARGET_OS_DARWIN:
        case TARGET_OS_NETBSD: return true;
        default: return false;
    }
}
