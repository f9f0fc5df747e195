// CORE_ENV: the compiler-wide record of numbered options and module state, and
// the target, CPU, dialect and backend tables of the core.
#pragma once
#include <cstdint>
#include <string>

#include "core/hash.hpp"
#include "core/mem.hpp"
#include "symbols/dtype.hpp"

struct SYMBOL;
struct AST_NODE;

enum CORE_OPT : int64_t {
    CORE_OPT_OUTTYPE = 0,
    CORE_OPT_PPONLY = 1,
    CORE_OPT_BACKEND = 2,
    CORE_OPT_TARGETOS = 3,
    CORE_OPT_CPU = 4,
    CORE_OPT_FPU = 5,
    CORE_OPT_FPMODE = 6,
    CORE_OPT_VECTORIZE = 7,
    CORE_OPT_OPTLEVEL = 8,
    CORE_OPT_ASMSYNTAX = 9,
    CORE_OPT_LANG = 10,
    CORE_OPT_FORCELANG = 11,
    CORE_OPT_RESTARTLANG = 12,
    CORE_OPT_DEBUG = 13,
    CORE_OPT_DEBUGINFO = 14,
    CORE_OPT_ASSERT = 15,
    CORE_OPT_ERRCHECK = 16,
    CORE_OPT_RESUMEERR = 17,
    CORE_OPT_EXTRAERRCHECK = 18,
    CORE_OPT_ERRLOCATION = 19,
    CORE_OPT_NULLPTRCHECK = 20,
    CORE_OPT_UNWINDINFO = 21,
    CORE_OPT_ARRAYBOUNDCHECK = 22,
    CORE_OPT_PROFILE = 23,
    CORE_OPT_WARNLEVEL = 24,
    CORE_OPT_SHOWERRLINE = 25,
    CORE_OPT_MAXERRORS = 26,
    CORE_OPT_WARNFLAGS = 27,
    CORE_OPT_GOSUBSETJMP = 28,
    CORE_OPT_VALISTASPTR = 29,
    CORE_OPT_NOTHISCALL = 30,
    CORE_OPT_NOFASTCALL = 31,
    CORE_OPT_ALTRUNTIME = 32,
    CORE_OPT_EXPORT = 33,
    CORE_OPT_MSBITFIELDS = 34,
    CORE_OPT_MULTITHREADED = 35,
    CORE_OPT_GFXLIB = 36,
    CORE_OPT_PIC = 37,
    CORE_OPT_STACKSIZE = 38,
    CORE_OPT_OBJINFO = 39,
    CORE_OPT_SHOWINCLUDES = 40,
    CORE_OPT_GUI = 41,
    CORE_OPT_NOCMDLINE = 42,
    CORE_OPT_RETINFLTS = 43,
    CORE_OPT_COUNT = 44,
};

enum CORE_OUTTYPE : int64_t {
    CORE_OUTTYPE_EXECUTABLE = 0,
    CORE_OUTTYPE_STATICLIB = 1,
    CORE_OUTTYPE_DYNAMICLIB = 2,
    CORE_OUTTYPE_OBJECT = 3,
};

enum CORE_BACKEND : int64_t {
    CORE_BACKEND_GAS = 0,
    CORE_BACKEND_GCC = 1,
    CORE_BACKEND_LLVM = 2,
    CORE_BACKEND_GAS64 = 3,
};

enum CORE_WARN : int64_t {
    CORE_WARN_PARAM = 0x1,
    CORE_WARN_ESCAPE = 0x2,
    CORE_WARN_NEXT = 0x4,
    CORE_WARN_SIGNEDNESS = 0x10,
    CORE_WARN_FUNCPTR = 0x20,
    CORE_WARN_CONSTNESS = 0x80,
    CORE_WARN_SUFFIX = 0x100,
    CORE_WARN_ERROR = 0x200,
    CORE_WARN_UPCAST = 0x400,
};

enum CORE_RESTART : int64_t {
    CORE_RESTART_OPTION = 1,
    CORE_RESTART_MODULE = 2,
    CORE_RESTART_RTL = 4,
    CORE_RESTART_FULL = 8,
};

enum TARGET_OS : int64_t {
    TARGET_OS_WIN32 = 0,
    TARGET_OS_CYGWIN = 1,
    TARGET_OS_LINUX = 2,
    TARGET_OS_DOS = 3,
    TARGET_OS_XBOX = 4,
    TARGET_OS_FREEBSD = 5,
    TARGET_OS_DRAGONFLY = 6,
    TARGET_OS_SOLARIS = 7,
    TARGET_OS_OPENBSD = 8,
    TARGET_OS_DARWIN = 9,
    TARGET_OS_NETBSD = 10,
    TARGET_OS_JS = 11,
    TARGET_OS_COUNT = 12,
};

enum TARGET_CPU : int64_t {
    TARGET_CPU_386 = 0,
    TARGET_CPU_486 = 1,
    TARGET_CPU_586 = 2,
    TARGET_CPU_686 = 3,
    TARGET_CPU_ATHLON = 4,
    TARGET_CPU_ATHLONXP = 5,
    TARGET_CPU_ATHLONFX = 6,
    TARGET_CPU_K8SSE3 = 7,
    TARGET_CPU_PENTIUMMMX = 8,
    TARGET_CPU_PENTIUM2 = 9,
    TARGET_CPU_PENTIUM3 = 10,
    TARGET_CPU_PENTIUM4 = 11,
    TARGET_CPU_PENTIUMSSE3 = 12,
    TARGET_CPU_X86_64 = 13,
    TARGET_CPU_ARMV6 = 14,
    TARGET_CPU_ARMV7A = 15,
    TARGET_CPU_AARCH64 = 16,
    TARGET_CPU_POWERPC = 17,
    TARGET_CPU_POWERPC64 = 18,
    TARGET_CPU_POWERPC64LE = 19,
    TARGET_CPU_ASMJS = 20,
    TARGET_CPU_COUNT = 21,
};

enum CPU_FAMILY : int64_t {
    CPU_FAMILY_X86 = 0,
    CPU_FAMILY_X86_64 = 1,
    CPU_FAMILY_ARM = 2,
    CPU_FAMILY_AARCH64 = 3,
    CPU_FAMILY_PPC = 4,
    CPU_FAMILY_PPC64 = 5,
    CPU_FAMILY_PPC64LE = 6,
    CPU_FAMILY_ASMJS = 7,
    CPU_FAMILY_COUNT = 8,
};

enum DIALECT : int64_t {
    DIALECT_ZV = 0,
    DIALECT_DEPRECATED = 1,
    DIALECT_ZVLITE = 2,
    DIALECT_QB = 3,
    DIALECT_COUNT = 4,
};

enum TARGET_FLAG : int64_t {
    TARGET_FLAG_UNIX = 0x1,
    TARGET_FLAG_EXPORT = 0x4,
    TARGET_FLAG_CALLEEPOPSHIDDEN = 0x8,
    TARGET_FLAG_RETURNINREGS = 0x10,
    TARGET_FLAG_RETINFLTS = 0x20,
    TARGET_FLAG_STACKALIGN16 = 0x40,
    TARGET_FLAG_ELF = 0x80,
    TARGET_FLAG_COFF = 0x100,
    TARGET_FLAG_MACHO = 0x200,
};

enum DIALECT_FEAT : int64_t {
    DIALECT_FEAT_THREADS = 0x1,
    DIALECT_FEAT_SCOPE = 0x2,
    DIALECT_FEAT_NAMESPACE = 0x4,
    DIALECT_FEAT_EXTERN = 0x8,
    DIALECT_FEAT_OVERLOAD = 0x10,
    DIALECT_FEAT_OPERATOR = 0x20,
    DIALECT_FEAT_CLASS = 0x40,
    DIALECT_FEAT_INITIALIZER = 0x80,
    DIALECT_FEAT_ERRLINEIN = 0x100,
    DIALECT_FEAT_AUTOVAR = 0x800,
    DIALECT_FEAT_GOSUB = 0x10000,
    DIALECT_FEAT_CALL = 0x20000,
    DIALECT_FEAT_LET = 0x40000,
    DIALECT_FEAT_PERIODS = 0x80000,
    DIALECT_FEAT_NUMLABELS = 0x100000,
    DIALECT_FEAT_DEFTYPE = 0x400000,
    DIALECT_FEAT_SUFFIX = 0x800000,
    DIALECT_FEAT_METACMD = 0x1000000,
    DIALECT_FEAT_OPTION = 0x2000000,
    DIALECT_FEAT_RESUME = 0x8000000,
};

enum SOURCE_ENCODING : int64_t {
    SOURCE_ENCODING_ASCII = 0,
    SOURCE_ENCODING_UTF8 = 1,
    SOURCE_ENCODING_UTF16LE = 2,
    SOURCE_ENCODING_UTF16BE = 3,
    SOURCE_ENCODING_UTF32LE = 4,
    SOURCE_ENCODING_UTF32BE = 5,
};

struct CORE_ENV {
    STRING_LIST defines;       // "-d" texts: name[=value]
    STRING_LIST preIncludes;   // "-include" files
    STRING_LIST includeDirs;   // include search directories
    int64_t opt[CORE_OPT_COUNT];

    const char* targetName;    // applied target row
    DTYPE wcharType;
    int64_t defaultCallConv;
    int64_t stdcallConv;
    int64_t targetFlags;
    int64_t wcharClass;
    bool symbolUnderscore;
    int64_t pointerSize;

    int64_t fileNum;
    std::string fileName;            // full name of the current source file
    const char* fileNameStored;      // its upper-cased pooled copy
    int64_t fileEncoding;            // SOURCE_ENCODING
    int64_t outFileNum;
    std::string outFileName;
    bool isMainModule;
    int64_t ppFileNum;
    HASH_TABLE fileNamePool, moduleIncludes, onceIncludes;
    int64_t includeDepth;
    // where the parser is (it keeps these): statements parsed in the module
    // (one error per statement), the procedure being parsed (the
    // module-level one outside) and the block depth (0 at module level, 1 in
    // a procedure, +1 per block scope)
    int64_t stmtCount;
    SYMBOL* currentProc;
    int64_t scopeDepth;
    std::string entryName;
    SYMBOL* mainProc;
    AST_NODE* programInitNode;

    int64_t dialectFeatures;
    DTYPE literalTypes[8];
    int64_t optBase;
    int64_t optParamMode;
    bool optExplicit;
    bool optProcPublic;
    bool optEscape;
    bool optDynamic;
    bool optGosub;
    int64_t moduleNumber;
    int64_t restartRequested, restartPending, restartServed, restartCount;
    STRING_SET inclibs, libpaths;
    bool ctInfoBegun;
    bool noPeephole;   // "-z nopeep": the 64-bit generator's text is not optimised
};

extern CORE_ENV coreEnv;

// ---- options ---------------------------------------------------------------
void core_SetDefaults();
void core_SetOption(int64_t number, int64_t value);
// read on every statement and node: inline
inline int64_t core_GetOption(int64_t number) {
    return number >= 0 && number < CORE_OPT_COUNT ? coreEnv.opt[number] : 0;
}
ZVSTRING* core_AddDefine(const char* text);
ZVSTRING* core_AddPreInclude(const char* name);
ZVSTRING* core_AddIncludePath(const char* dir);
void core_ChangeOptionInSource(int64_t number, int64_t value);
// The options of a #cmdline line go to the handler the driver installs (none
// installed: they are ignored).
using CORE_CMDLINE_HANDLER = void (*)(const std::string& text);
void core_SetCmdLineHandler(CORE_CMDLINE_HANDLER handler);
void core_ProcessCmdLineOptions(const std::string& text);

// ---- targets, CPUs, dialects, backends -------------------------------------
void core_ApplyTarget();
void core_ApplyDialect();
int64_t core_GetDialectFeatures(int64_t dialect);
std::string core_GetDialectName(int64_t dialect);
int64_t core_FindDialect(const std::string& text);
std::string core_GetBackendName();
int64_t core_FindTargetOS(const std::string& text);
int64_t core_FindCpuFamily(const std::string& text);
int64_t core_FindFamilyDefaultCpu(const std::string& family);
int64_t core_FindCpu(const std::string& text);
std::string core_GetCpuName();
std::string core_GetGccArchName();
int64_t core_GetCpuFamily();
int64_t core_GetTargetBits();
bool core_IsTarget64Bit();
bool core_IsTargetBigEndian();
int64_t core_GetHostBits();
bool core_IsCrossCompiling();
bool core_IsTargetElf();
bool core_IsTargetCoff();
bool core_IsTargetMachO();
std::string core_TargetName(int64_t os, int64_t cpu);
std::string core_GetTargetName();
std::string core_GetHostName();
int64_t core_GetVaListKind();
std::string core_GetEntryName();
std::string core_GetModuleCtorName();
std::string core_GetModuleDir();
// row texts for other subsystems' tables
std::string core_GetTargetOSName(int64_t os);
std::string core_GetCpuFamilyName(int64_t family);
