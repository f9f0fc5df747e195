// Target operating systems, CPUs, CPU families, dialects and code generators.
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "core/backend_id.hpp"
#include "core/core.hpp"
#include "core/module.hpp"
#include "core/util.hpp"

namespace {

// Answers questions about the target system, CPU, dialect and code generator, mostly from fixed
// tables indexed by option values, so the rows must stay in the order of their enums.
// core_ApplyTarget and core_ApplyDialect copy the chosen row into coreEnv and must run again when
// their options change, as core_SetOption sees to. CPU questions read the option afresh each time.
// The Find functions turn text into an index, or -1 when nothing matches.
struct TARGET_INFO {
    const char* name;
    DTYPE wcharType;
    int64_t defaultCallConv;
    int64_t stdcallConv;
    int64_t flags;
};

// SYM_CALLCONV: 1 stdcall, 2 stdcall without decoration, 3 cdecl
const TARGET_INFO targetTable[TARGET_OS_COUNT] = {
    {"win32", DTYPE_BASE_USHORT, 1, 1, 0x114},   {"cygwin", DTYPE_BASE_USHORT, 1, 1, 0x115},
    {"linux", DTYPE_BASE_ULONG, 3, 2, 0xC9},     {"dos", DTYPE_BASE_UBYTE, 3, 2, 0x108},
    {"xbox", DTYPE_BASE_ULONG, 1, 1, 0x110},     {"freebsd", DTYPE_BASE_ULONG, 3, 2, 0xB9},
    {"dragonfly", DTYPE_BASE_ULONG, 3, 2, 0x99}, {"solaris", DTYPE_BASE_ULONG, 3, 2, 0x99},
    {"openbsd", DTYPE_BASE_ULONG, 3, 2, 0xB9},   {"darwin", DTYPE_BASE_ULONG, 3, 2, 0x259},
    {"netbsd", DTYPE_BASE_ULONG, 3, 2, 0xB9},    {"js", DTYPE_BASE_ULONG, 3, 2, 0x19},
};

// core_FindCpu matches name, while gccName is only the spelling handed out by core_GetGccArchName.
// The family leads on to familyTable, so a new CPU needs a family that has a row there.
struct CPU_INFO {
    const char* gccName;  // empty: the same as name
    const char* name;
    CPU_FAMILY family;
    int64_t bits;
    bool bigEndian;
};

const CPU_INFO cpuTable[TARGET_CPU_COUNT] = {
    {"i386", "386", CPU_FAMILY_X86, 32, false},
    {"i486", "486", CPU_FAMILY_X86, 32, false},
    {"i586", "586", CPU_FAMILY_X86, 32, false},
    {"i686", "686", CPU_FAMILY_X86, 32, false},
    {"", "athlon", CPU_FAMILY_X86, 32, false},
    {"", "athlon-xp", CPU_FAMILY_X86, 32, false},
    {"", "athlon-fx", CPU_FAMILY_X86, 32, false},
    {"", "k8-sse3", CPU_FAMILY_X86, 32, false},
    {"", "pentium-mmx", CPU_FAMILY_X86, 32, false},
    {"", "pentium2", CPU_FAMILY_X86, 32, false},
    {"", "pentium3", CPU_FAMILY_X86, 32, false},
    {"", "pentium4", CPU_FAMILY_X86, 32, false},
    {"prescott", "pentium4-sse3", CPU_FAMILY_X86, 32, false},
    {"", "x86-64", CPU_FAMILY_X86_64, 64, false},
    {"", "armv6", CPU_FAMILY_ARM, 32, false},
    {"", "armv7-a", CPU_FAMILY_ARM, 32, false},
    {"armv8-a", "aarch64", CPU_FAMILY_AARCH64, 64, false},
    {"", "powerpc", CPU_FAMILY_PPC, 32, true},
    {"", "powerpc64", CPU_FAMILY_PPC64, 64, true},
    {"", "powerpc64le", CPU_FAMILY_PPC64LE, 64, false},
    {"", "asmjs", CPU_FAMILY_ASMJS, 32, false},
};

// defaultCpu is the CPU taken when only a family is named: "arm" gives armv7-a, not armv6.
struct FAMILY_INFO {
    const char* name;
    TARGET_CPU defaultCpu;
};

const FAMILY_INFO familyTable[CPU_FAMILY_COUNT] = {
    {"x86", TARGET_CPU_686},          {"x86_64", TARGET_CPU_X86_64},
    {"arm", TARGET_CPU_ARMV7A},       {"aarch64", TARGET_CPU_AARCH64},
    {"powerpc", TARGET_CPU_POWERPC},  {"powerpc64", TARGET_CPU_POWERPC64},
    {"powerpc64le", TARGET_CPU_POWERPC64LE}, {"asmjs", TARGET_CPU_ASMJS},
};

// features is a bit set, copied whole into coreEnv.dialectFeatures.
struct DIALECT_INFO {
    const char* name;
    int64_t features;
};

const DIALECT_INFO dialectTable[DIALECT_COUNT] = {
    {"zv", 0x200009FF},
    {"deprecated", 0x2BFE009F},
    {"zvlite", 0x2BFF009D},
    {"qb", 0x2BFF0000},
};

// An option value outside the table falls back to x86-64, so the functions built on this row need
// no check of their own.
const CPU_INFO& currentCpu() {
    int64_t cpu = core_GetOption(CORE_OPT_CPU);
    if (cpu < 0 || cpu >= TARGET_CPU_COUNT) cpu = TARGET_CPU_X86_64;
    return cpuTable[cpu];
}

// An unknown system falls back to the linux row. core_GetTargetOSName(-1) therefore gives "linux",
// where core_GetDialectName(-1) gives an empty string.
const TARGET_INFO& targetRow(int64_t os) {
    return targetTable[os >= 0 && os < TARGET_OS_COUNT ? os : TARGET_OS_LINUX];
}

}  // namespace

void core_ApplyTarget() {
    const TARGET_INFO& t = targetRow(core_GetOption(CORE_OPT_TARGETOS));
    coreEnv.targetName = t.name;
    coreEnv.wcharType = t.wcharType;
    coreEnv.defaultCallConv = t.defaultCallConv;
    coreEnv.stdcallConv = t.stdcallConv;
    // The flags are replaced from the row before the option's bit is added, so switching
    // CORE_OPT_RETINFLTS off and applying again removes the bit.
    coreEnv.targetFlags = t.flags;
    if (core_GetOption(CORE_OPT_RETINFLTS)) coreEnv.targetFlags |= TARGET_FLAG_RETINFLTS;
}

void core_ApplyDialect() { coreEnv.dialectFeatures = core_GetDialectFeatures(core_GetOption(CORE_OPT_LANG)); }

// An unknown dialect has no features at all, rather than those of a default one.
int64_t core_GetDialectFeatures(int64_t dialect) {
    return dialect >= 0 && dialect < DIALECT_COUNT ? dialectTable[dialect].features : 0;
}

std::string core_GetDialectName(int64_t dialect) {
    return dialect >= 0 && dialect < DIALECT_COUNT ? dialectTable[dialect].name : "";
}

int64_t core_FindDialect(const std::string& text) {
    // Dialect names match in any case, so "QB" finds qb. The searches for systems, families and
    // CPUs compare exactly, and "Linux" finds nothing.
    std::string lower = util_LCase(text);
    for (int64_t i = 0; i < DIALECT_COUNT; ++i)
        if (lower == dialectTable[i].name) return i;
    return -1;
}

std::string core_GetBackendName() {
    const CORE_MODULE_HOOKS& hooks = core_GetModuleHooks();
    return hooks.backendName ? hooks.backendName(core_GetOption(CORE_OPT_BACKEND)) : "";
}

int64_t core_FindTargetOS(const std::string& text) {
    for (int64_t i = 0; i < TARGET_OS_COUNT; ++i)
        if (text == targetTable[i].name) return i;
    return -1;
}

int64_t core_FindCpuFamily(const std::string& text) {
    for (int64_t i = 0; i < CPU_FAMILY_COUNT; ++i)
        if (text == familyTable[i].name) return i;
    return -1;
}

int64_t core_FindFamilyDefaultCpu(const std::string& family) {
    int64_t f = core_FindCpuFamily(family);
    return f < 0 ? int64_t{-1} : int64_t{familyTable[f].defaultCpu};
}

// The shorthands are tried first, then the name column, then two more spellings of x86-64. The GCC
// spellings are not searched: "686" is found, "i686" gives -1.
int64_t core_FindCpu(const std::string& text) {
    if (text == "native") return TARGET_CPU_X86_64;
    if (text == "32") return TARGET_CPU_686;
    if (text == "64") return TARGET_CPU_X86_64;
    for (int64_t i = 0; i < TARGET_CPU_COUNT; ++i)
        if (text == cpuTable[i].name) return i;
    if (text == "x86_64" || text == "amd64") return TARGET_CPU_X86_64;
    return -1;
}

std::string core_GetCpuName() { return currentCpu().name; }

std::string core_GetGccArchName() {
    const CPU_INFO& c = currentCpu();
    // An empty gccName means both spellings agree: athlon stays "athlon", while aarch64 becomes
    // "armv8-a" and 686 becomes "i686".
    return *c.gccName ? c.gccName : c.name;
}

int64_t core_GetCpuFamily() { return currentCpu().family; }
int64_t core_GetTargetBits() { return currentCpu().bits; }
bool core_IsTarget64Bit() { return currentCpu().bits == 64; }
bool core_IsTargetBigEndian() { return currentCpu().bigEndian; }
int64_t core_GetHostBits() { return 64; }
bool core_IsCrossCompiling() { return core_GetOption(CORE_OPT_TARGETOS) != TARGET_OS_LINUX; }
// These three tests read the flags stored by core_ApplyTarget, not the option, so they answer for
// the target last applied.
bool core_IsTargetElf() { return (coreEnv.targetFlags & TARGET_FLAG_ELF) != 0; }
bool core_IsTargetCoff() { return (coreEnv.targetFlags & TARGET_FLAG_COFF) != 0; }
bool core_IsTargetMachO() { return (coreEnv.targetFlags & TARGET_FLAG_MACHO) != 0; }

std::string core_GetTargetOSName(int64_t os) { return targetRow(os).name; }

std::string core_GetCpuFamilyName(int64_t family) {
    return family >= 0 && family < CPU_FAMILY_COUNT ? familyTable[family].name : "";
}

// Win32, dos and xbox on 32-bit x86 go by the system name alone, and win32 on x86-64 is "win64".
// The rest join system and family: linux with x86-64 gives "linux-x86_64", cygwin with a 686 gives
// "cygwin-x86". A CPU outside the table counts as x86-64.
std::string core_TargetName(int64_t os, int64_t cpu) {
    int64_t family = cpu >= 0 && cpu < TARGET_CPU_COUNT ? cpuTable[cpu].family : CPU_FAMILY_X86_64;
    if ((os == TARGET_OS_WIN32 || os == TARGET_OS_DOS || os == TARGET_OS_XBOX) && family == CPU_FAMILY_X86)
        return targetRow(os).name;
    if (os == TARGET_OS_WIN32 && family == CPU_FAMILY_X86_64) return "win64";
    return std::string(targetRow(os).name) + "-" + familyTable[family].name;
}

std::string core_GetTargetName() {
    return core_TargetName(core_GetOption(CORE_OPT_TARGETOS), core_GetOption(CORE_OPT_CPU));
}

std::string core_GetHostName() { return core_TargetName(TARGET_OS_LINUX, TARGET_CPU_X86_64); }

// The kind depends on code generator, CPU family and system together. With GCC on x86-64, linux
// gives 3 and win32 gives 2; a 686 gives 2 on either. Generators without a case of their own get
// 1.
int64_t core_GetVaListKind() {
    int64_t kind = 1;
    bool win32 = core_GetOption(CORE_OPT_TARGETOS) == TARGET_OS_WIN32;
    switch (core_Backend()) {
        // the LLVM code generator has the C compiler's va_list: it passes
        // CVA_START and its siblings to llc's variable-argument intrinsics
        case CORE_BACKEND_GCC:
        case CORE_BACKEND_LLVM:
            switch (core_GetCpuFamily()) {
                case CPU_FAMILY_X86_64: kind = win32 ? 2 : 3; break;
                case CPU_FAMILY_ARM: kind = 5; break;
                case CPU_FAMILY_AARCH64: kind = 4; break;
                default: kind = 2; break;
            }
            break;
        // the 64-bit generator: a pointer walking the argument slots under the
        // Windows x64 convention, the System V record everywhere else
        case CORE_BACKEND_GAS64:
            kind = core_CallConv64().kind == CORE_CALLCONV64_WIN64 ? 2 : 3;
            break;
        default: kind = 1; break;
    }
    // The option turns only kind 2 into 1. The record forms 3, 4 and 5 keep their kind whatever it
    // says.
    if (kind == 2 && core_GetOption(CORE_OPT_VALISTASPTR)) kind = 1;
    return kind;
}

// A name given to core_BeginModule wins over the target's own.
std::string core_GetEntryName() {
    if (!coreEnv.entryName.empty()) return coreEnv.entryName;
    if (core_GetOption(CORE_OPT_TARGETOS) == TARGET_OS_XBOX) return "XBoxStartup";
    return "main";
}

std::string core_GetModuleCtorName() {
    std::string base = coreEnv.outFileName;
    // The directory goes first, so that a dot in it is not taken for the extension: "obj.d/mod"
    // keeps "mod". Only the last extension is cut, and util_SanitizeName then deals with what a
    // symbol may not contain. For "out/mod.o" the result is "zv_ctor__mod".
    if (auto slash = base.rfind('/'); slash != std::string::npos) base.erase(0, slash + 1);
    if (auto dot = base.rfind('.'); dot != std::string::npos) base.erase(dot);
    util_SanitizeName(base);
    return "zv_ctor__" + base;
}

std::string core_GetModuleDir() {
    std::string name = coreEnv.fileName;
    // A relative name is placed under the working directory: "src/a" in "/work" gives "/work/src",
    // and an empty name gives "/work".
    if (name.empty() || name[0] != '/') {
        std::vector<char> buf(4096);
        // getcwd fails when the path does not fit, so the buffer doubles from 4096 bytes on. The
        // size test ends the loop when getcwd fails for some other reason.
        while (!getcwd(buf.data(), buf.size())) {
            if (buf.size() > (1u << 20)) break;
            buf.resize(buf.size() * 2);
        }
        name = std::string(buf.data()) + "/" + name;
    }
    auto slash = name.rfind('/');
    // The slash itself is left out, so a file directly under the root gives an empty string and
    // not "/".
    return slash == std::string::npos ? std::string() : name.substr(0, slash);
}
