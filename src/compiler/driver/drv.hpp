// The command-line driver: its run-wide record DRV_CONTEXT, the option table,
// targets, installation paths and output names, the usage and version texts,
// and the steps that follow the modules.
#pragma once
#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "core/hash.hpp"

// One input that becomes an object file: a source module, a resource or the icon.
struct DRV_MODULE {
    std::string srcName;
    std::string* objEntry = nullptr;  // entry of drvCtx.objectFiles with the object name
    bool nameFromOption = false;      // the object name came from "-o"
};

enum DRV_PRINT : int64_t {
    DRV_PRINT_NONE = -1,
    DRV_PRINT_HOST = 0,
    DRV_PRINT_TARGET = 1,
    DRV_PRINT_X = 2,
    DRV_PRINT_ZVLIBDIR = 3,
    DRV_PRINT_SHA1 = 4,
};

// Option ids: the rows of the option table.
enum DRV_OPT : int64_t {
    DRV_OPT_A, DRV_OPT_ARCH, DRV_OPT_ASM, DRV_OPT_B, DRV_OPT_BUILDPREFIX, DRV_OPT_C,
    DRV_OPT_CKEEP, DRV_OPT_D, DRV_OPT_DLL, DRV_OPT_DYLIB, DRV_OPT_E, DRV_OPT_EARRAY,
    DRV_OPT_EASSERT, DRV_OPT_EDEBUG, DRV_OPT_EDEBUGINFO, DRV_OPT_ELOCATION, DRV_OPT_ENULLPTR,
    DRV_OPT_EUNWIND, DRV_OPT_ENTRY, DRV_OPT_EX, DRV_OPT_EXX, DRV_OPT_EXPORT, DRV_OPT_ZVGFX,
    DRV_OPT_FORCELANG, DRV_OPT_FPMODE, DRV_OPT_FPU, DRV_OPT_G, DRV_OPT_GEN, DRV_OPT_HELP,
    DRV_OPT_I, DRV_OPT_INCLUDE, DRV_OPT_L, DRV_OPT_LANG, DRV_OPT_LIB, DRV_OPT_M, DRV_OPT_MAP,
    DRV_OPT_MAXERR, DRV_OPT_MT, DRV_OPT_NODEFLIBS, DRV_OPT_NOERRLINE, DRV_OPT_NOLIB,
    DRV_OPT_NOOBJINFO, DRV_OPT_NOSTRIP, DRV_OPT_O, DRV_OPT_OPTIMIZE, DRV_OPT_P, DRV_OPT_PIC,
    DRV_OPT_PP, DRV_OPT_PREFIX, DRV_OPT_PRINT, DRV_OPT_PROFILE, DRV_OPT_R, DRV_OPT_RKEEP,
    DRV_OPT_RR, DRV_OPT_RRKEEP, DRV_OPT_S, DRV_OPT_SHOWINCLUDES, DRV_OPT_STATIC, DRV_OPT_STRIP,
    DRV_OPT_T, DRV_OPT_TARGET, DRV_OPT_TITLE, DRV_OPT_V, DRV_OPT_VEC, DRV_OPT_VERSION, DRV_OPT_W,
    DRV_OPT_WA, DRV_OPT_WC, DRV_OPT_WL, DRV_OPT_X, DRV_OPT_Z,
    DRV_OPT_COUNT,
};

struct DRV_OPTIONINFO {
    const char* name;     // without the leading "-"
    bool takesValue;      // the value is the next argument
    bool inDirective;     // #cmdline may give it
    bool moduleRestart;   // from a directive: CORE_RESTART_MODULE
    bool fullRestart;     // from a directive: CORE_RESTART_FULL
};
extern const DRV_OPTIONINFO drvOptionTable[DRV_OPT_COUNT];

struct DRV_CONTEXT {
    int64_t pendingOption = -1;          // option waiting for its value; -1 none
    DRV_MODULE* lastDerived = nullptr;   // last input whose object name came from its own name
    std::string pendingOutName;          // "-o" value waiting for its input
    int64_t backendChoice = -1;          // "-gen": CORE_BACKEND
    int64_t cpuChoice = -1;              // "-arch": TARGET_CPU
    bool nativeCpu = false;              // "-arch native"
    int64_t asmSyntaxChoice = -1;        // "-asm": 0 intel, 1 att
    bool stopAfterModules = false;       // "-r", "-pp"
    bool keepIntermediate = false;       // "-R", "-r"
    bool stopAfterCCompile = false;      // "-rr"
    bool keepFinalAsm = false;           // "-RR", "-rr"
    bool keepObjects = false;            // "-C", "-c"
    bool verbose = false;                // "-v"
    bool version = false;                // "-version", or the banner was printed
    bool help = false;                   // "-help"
    int64_t printQuery = DRV_PRINT_NONE; // "-print"

    std::deque<DRV_MODULE> modules;      // ".bas" inputs in order
    std::deque<DRV_MODULE> resources;    // ".rc" and ".res" inputs
    DRV_MODULE icon;                     // ".xpm" input; empty srcName when none
    STRING_SET tempFiles{};              // deleted by drv_Exit
    std::string tempDir;                 // the run's private directory of temporaries; "" until needed
    std::map<std::string, std::string> tempPaths;  // a generated file's own name -> its place in tempDir
    std::deque<std::string> objectFiles; // ".o" inputs, "-a" files, objects of modules/resources/icon
    std::vector<std::string> libraryFiles;  // ".a" inputs
    STRING_SET libs{};                   // "-l"
    STRING_SET libPaths{};               // "-p"
    STRING_SET excludedLibs{};           // "-nolib"
    STRING_SET srcLibs{};                // collected from sources and compile-time information
    STRING_SET srcLibPaths{};

    std::string outName;                 // "-x", else drv_SetOutputName
    std::string mainName;                // "-m", else drv_ChooseMainModule
    std::string entryName;               // "-entry"
    bool mainGiven = false;              // "-m" was given
    std::string mapFile;                 // "-map"
    std::string subsystem;               // "-s"
    std::string asmOptions;              // "-Wa" texts
    std::string linkOptions;             // "-Wl" texts
    std::string ccOptions;               // "-Wc" texts
    std::string title;                   // "-title"
    bool noDefLibs = false;              // "-nodeflibs"
    bool isStatic = false;               // "-static"
    bool strip = true;                   // "-strip" / "-nostrip"

    std::string prefix;                  // "-prefix"; ends in "/" once drv_SetupPrefix ran
    std::string binDir;                  // <prefix>bin/<target>/
    std::string incDir;                  // <prefix>inc
    std::string libDir;                  // <prefix>lib/<target>
    std::string buildPrefix;             // "-buildprefix"
    int64_t cmdlineDialect = 0;          // dialect of "-lang"/"-forcelang"
    bool mtGiven = false;                // "-mt" on the command line

    bool errorReported = false;          // an error was reported: the run cannot end with 0
};

extern DRV_CONTEXT drvCtx;

// ---- main loop and exit ----------------------------------------------------
[[noreturn]] void drv_Main(int argc, char** argv);
// What the core takes from the layers above it, installed once at start-up:
// the module sequence's code generator (the registry) and file loop (the
// parser), the error reporter's lexer and symbol-table queries.
void drv_ConnectLayers();
void drv_Init();
// Frees what drv_Init made (a record never started is left as it is).
void drv_End();
[[noreturn]] void drv_Exit(int code);
void drv_DeleteTempFiles();
void drv_AddTempFile(const std::string& name);
// The run's private directory of temporaries, made on first use (mode 0700,
// created exclusively, in TMPDIR or /tmp).
const std::string& drv_TempDir();
// Where a temporary file that would be called name is written: in the run's
// private directory, under name's file part; the same name always gives the same place, and a name inside
// the directory stays as it is.
std::string drv_TempPath(const std::string& name);
// Removes the private directory with whatever is left in it.
void drv_RemoveTempDir();
void drv_RemoveTempFile(const std::string& name);
std::string* drv_AddObjectFile(const std::string& name);
void drv_AddModule(const std::string& name);
// Reports a driver error with no source line; the run then ends with exit code 1.
void drv_ReportError(int64_t number, const std::string& detail, int flags);

// ---- arguments and response files ------------------------------------------
void drv_ParseArgs(int argc, char** argv);
void drv_ProcessArg(const std::string& arg, bool fromSource);
void drv_ProcessArgString(const std::string& text, bool fromSource);
void drv_ReadResponseFile(const std::string& name, bool fromSource);
[[noreturn]] void drv_ReportBadArg(const std::string& arg, bool fromSource);
void drv_CheckPendingOutputName();
void drv_InitModule(DRV_MODULE* module, const std::string& srcName, bool isResource);

// ---- options ----------------------------------------------------------------
int64_t drv_LookupOption(const std::string& name);
void drv_HandleOption(int64_t id, const std::string& text, bool fromSource);
// Leading "-" and decimal digits, saturating; no number reads as 0; *complete
// tells whether the digits reached the end of the text.
int64_t drv_ReadInt(const std::string& text, bool* complete = nullptr);

// ---- targets and option finalisation ----------------------------------------
struct DRV_TARGET {
    int64_t os = -1;
    int64_t cpu = -1;
};
DRV_TARGET drv_ParseTarget(const std::string& name);
void drv_ParseTriplet(const std::string& name, size_t dashPos, DRV_TARGET* target);
int64_t drv_LookupCpuName(const std::string& name);
bool drv_TargetSupportsPic();
void drv_FinishOptions();
void drv_PrintTarget();
// label + ": " padded with blanks to the next 14-column print zone (at least one blank)
std::string drv_ZoneLabel(const std::string& label);

// ---- installation paths and output names ------------------------------------
void drv_SetupPrefix();
void drv_SetupPaths();
void drv_ChooseMainModule();
void drv_SetOutputName();
std::string drv_ExecutableDir();

// ---- usage and version -------------------------------------------------------
void drv_PrintUsage(bool verbose);
void drv_PrintVersion(bool verbose);
void drv_AppendConfigItem(std::string& text, const std::string& item);

// ---- steps after the option handling (modules, tools, archive, link) -------
void drv_CompileModules();
bool drv_CompileIcon();
void drv_RunCCompilerAll();
void drv_RunAssemblerAll();
void drv_RunResourceCompilerAll();
void drv_AssembleIcon();
void drv_AddDefaultLibPaths();
void drv_ApplyObjInfo();
bool drv_Archive();
void drv_AddDefaultLibs();
void drv_RemoveExcludedLibs();
bool drv_Link();
