// "-target" names, and the finalisation of the options once the arguments are read.
#include <cctype>
#include <cstdio>

#include "core/backend_id.hpp"
#include "core/core.hpp"
#include "core/error.hpp"
#include "driver/drv.hpp"
#include "core/util.hpp"

namespace {

// Turns a "-target" name into a system and a CPU, then settles the options that depend on them.
// drv_ParseTarget tries the complete names of this table first, then an "os-cpu" pair, and last a
// triplet, for which the two tables further down supply the parts. Once the arguments are read,
// drv_FinishOptions fixes CPU, backend, assembler syntax and position-independent code, in that
// order, because the later choices test the earlier ones.
struct DRV_TARGETNAME {
    const char* name;
    TARGET_OS os;
    TARGET_CPU cpu;
};

// Keys must be lower case, as the name is lowered before the comparison. One name fixes both
// values: "win32" and "win64" differ only in the CPU.
const DRV_TARGETNAME drvTargetNames[] = {
    {"win32", TARGET_OS_WIN32, TARGET_CPU_686},         {"win64", TARGET_OS_WIN32, TARGET_CPU_X86_64},
    {"dragonfly", TARGET_OS_DRAGONFLY, TARGET_CPU_X86_64}, {"solaris", TARGET_OS_SOLARIS, TARGET_CPU_X86_64},
    {"dos", TARGET_OS_DOS, TARGET_CPU_686},             {"xbox", TARGET_OS_XBOX, TARGET_CPU_686},
    {"cygwin", TARGET_OS_CYGWIN, TARGET_CPU_X86_64},    {"darwin", TARGET_OS_DARWIN, TARGET_CPU_X86_64},
    {"freebsd", TARGET_OS_FREEBSD, TARGET_CPU_X86_64},  {"linux", TARGET_OS_LINUX, TARGET_CPU_X86_64},
    {"netbsd", TARGET_OS_NETBSD, TARGET_CPU_X86_64},    {"openbsd", TARGET_OS_OPENBSD, TARGET_CPU_X86_64},
};

struct DRV_CPUNAME {
    const char* name;
    TARGET_CPU cpu;
};

// Several spellings may share a CPU, such as "amd64" and "x86_64". Names are compared whole, so
// "ppc64" never matches the "ppc" row and the order is free.
const DRV_CPUNAME drvCpuNames[] = {
    {"i386", TARGET_CPU_386},          {"i486", TARGET_CPU_486},
    {"i586", TARGET_CPU_586},          {"i686", TARGET_CPU_686},
    {"x86", TARGET_CPU_686},           {"x86_64", TARGET_CPU_X86_64},
    {"amd64", TARGET_CPU_X86_64},      {"armv6", TARGET_CPU_ARMV6},
    {"armv7a", TARGET_CPU_ARMV7A},     {"arm", TARGET_CPU_ARMV7A},
    {"aarch64", TARGET_CPU_AARCH64},   {"ppc", TARGET_CPU_POWERPC},
    {"powerpc", TARGET_CPU_POWERPC},   {"ppc64", TARGET_CPU_POWERPC64},
    {"powerpc64", TARGET_CPU_POWERPC64}, {"ppc64le", TARGET_CPU_POWERPC64LE},
    {"powerpc64le", TARGET_CPU_POWERPC64LE},
};

struct DRV_TRIPLETOS {
    const char* text;
    TARGET_OS os;
};

// These texts are searched for anywhere in the triplet and the first row found wins, so a new text
// contained in another system's name would need care with its place. "msdosdjgpp" already matches
// the "djgpp" row, with the same result.
const DRV_TRIPLETOS drvTripletOS[] = {
    {"linux", TARGET_OS_LINUX},     {"mingw", TARGET_OS_WIN32},         {"djgpp", TARGET_OS_DOS},
    {"msdosdjgpp", TARGET_OS_DOS},  {"cygwin", TARGET_OS_CYGWIN},       {"darwin", TARGET_OS_DARWIN},
    {"freebsd", TARGET_OS_FREEBSD}, {"dragonfly", TARGET_OS_DRAGONFLY}, {"solaris", TARGET_OS_SOLARIS},
    {"netbsd", TARGET_OS_NETBSD},   {"openbsd", TARGET_OS_OPENBSD},     {"xbox", TARGET_OS_XBOX},
};

bool drv_IsOneOf(int64_t value, std::initializer_list<int64_t> values) {
    for (int64_t v : values)
        if (v == value) return true;
    return false;
}

[[noreturn]] void drv_FatalOptionError(int64_t number, const std::string& detail) {
    drv_ReportError(number, detail, ERR_FLAG_COMMA);
    drv_Exit(1);
}

}  // namespace

// The comparison is exact and case-sensitive; -1 means unknown, which callers test by sign.
int64_t drv_LookupCpuName(const std::string& name) {
    for (const DRV_CPUNAME& row : drvCpuNames)
        if (name == row.name) return row.cpu;
    return -1;
}

// For "x86_64-w64-mingw32" with dashPos 6, "mingw" selects Win32 and the first six characters
// select x86_64. A part that isn't recognised leaves its field in target as it was, and dashPos 0
// means there is no CPU part to read.
void drv_ParseTriplet(const std::string& name, size_t dashPos, DRV_TARGET* target) {
    for (const DRV_TRIPLETOS& row : drvTripletOS) {
        if (name.find(row.text) != std::string::npos) {
            target->os = row.os;
            break;
        }
    }
    if (dashPos > 0) {
        int64_t cpu = drv_LookupCpuName(name.substr(0, dashPos));
        if (cpu >= 0) target->cpu = cpu;
    }
}

DRV_TARGET drv_ParseTarget(const std::string& name) {
    DRV_TARGET t;
    std::string lower = util_LCase(name);
    for (const DRV_TARGETNAME& row : drvTargetNames) {
        if (lower == row.name) {
            t.os = row.os;
            t.cpu = row.cpu;
            return t;
        }
    }
    size_t dash = lower.find('-');
    if (dash != std::string::npos) {
        t.os = core_FindTargetOS(lower.substr(0, dash));
        std::string cpuPart = lower.substr(dash + 1);
        t.cpu = core_FindFamilyDefaultCpu(cpuPart);
        // The family lookup goes first, so a word known as a family gets that family's default
        // CPU; the exact CPU names are only the fallback.
        if (t.cpu < 0) t.cpu = drv_LookupCpuName(cpuPart);
    }
    // The triplet reading needs both halves to have failed. If just one was recognised, the other
    // stays negative in the result.
    if (t.os < 0 && t.cpu < 0) drv_ParseTriplet(name, dash == std::string::npos ? 0 : dash, &t);
    return t;
}

bool drv_TargetSupportsPic() {
    // 32-bit x86 is refused on every system, so drv_FinishOptions doesn't turn the option on for
    // its dynamic libraries.
    if (core_GetCpuFamily() == CPU_FAMILY_X86) return false;
    return drv_IsOneOf(core_GetOption(CORE_OPT_TARGETOS), {TARGET_OS_LINUX, TARGET_OS_FREEBSD, TARGET_OS_DRAGONFLY,
                                                          TARGET_OS_SOLARIS, TARGET_OS_OPENBSD, TARGET_OS_NETBSD});
}

void drv_FinishOptions() {
    drv_CheckPendingOutputName();

    if (core_GetOption(CORE_OPT_FPU) == 0 && core_GetOption(CORE_OPT_VECTORIZE) > 0) drv_FatalOptionError(284, "");

    // The CPU has to be stored before the family is read, since the backend and several checks
    // below depend on the family.
    if (drvCtx.cpuChoice >= 0) core_SetOption(CORE_OPT_CPU, drvCtx.cpuChoice);
    int64_t os = core_GetOption(CORE_OPT_TARGETOS);
    int64_t family = core_GetCpuFamily();

    if (os == TARGET_OS_DOS && family != CPU_FAMILY_X86) drv_FatalOptionError(82, core_GetCpuName());

    // The condition covers both comparisons: 32-bit x86 outside Darwin defaults to GAS, while
    // x86_64 Linux and 32-bit Darwin default to GCC. An explicit choice then replaces the default.
    int64_t backend = family == CPU_FAMILY_X86 && os != TARGET_OS_DARWIN ? CORE_BACKEND_GAS : CORE_BACKEND_GCC;
    if (drvCtx.backendChoice >= 0) backend = drvCtx.backendChoice;
    core_SetOption(CORE_OPT_BACKEND, backend);
    // Tested after the option is stored, so it covers an explicit backend too: GAS needs 32-bit
    // x86 and GAS64 needs x86_64.
    if ((core_BackendIsGas() && family != CPU_FAMILY_X86) || (core_BackendIsGas64() && family != CPU_FAMILY_X86_64))
        drv_FatalOptionError(83, core_GetCpuName());

    if (!drvCtx.resources.empty() && !drv_IsOneOf(os, {TARGET_OS_WIN32, TARGET_OS_CYGWIN, TARGET_OS_XBOX}))
        drv_FatalOptionError(291, drvCtx.resources.front().srcName);
    if (!drvCtx.icon.srcName.empty() &&
        !drv_IsOneOf(os, {TARGET_OS_LINUX, TARGET_OS_FREEBSD, TARGET_OS_DRAGONFLY, TARGET_OS_SOLARIS,
                          TARGET_OS_OPENBSD, TARGET_OS_DARWIN, TARGET_OS_NETBSD}))
        drv_FatalOptionError(291, drvCtx.icon.srcName);

    // Set before the explicit choice is handled, so that a syntax given by the user still
    // overrides it.
    if (os == TARGET_OS_DARWIN && !core_BackendIsGas()) core_SetOption(CORE_OPT_ASMSYNTAX, 1);

    // The errors from here on do not stop the build at once, so that later ones
    // are reported too; the run still ends with exit code 1 (drv_Exit).
    if (drvCtx.asmSyntaxChoice >= 0) {
        if (family != CPU_FAMILY_X86 && family != CPU_FAMILY_X86_64)
            drv_ReportError(319, core_GetTargetName(), ERR_FLAG_COMMA);
        if (core_BackendWritesAsm() && drvCtx.asmSyntaxChoice == 1)
            drv_ReportError(84, "", ERR_FLAG_COMMA);
        core_SetOption(CORE_OPT_ASMSYNTAX, drvCtx.asmSyntaxChoice);
    }

    // A dynamic library gets the option without asking where the target supports it, and so passes
    // the checks below. Elsewhere it is on only if it was set earlier, and then it is an error: 85
    // for an executable, 86 for another output type on an unsupported target.
    if (core_GetOption(CORE_OPT_OUTTYPE) == CORE_OUTTYPE_DYNAMICLIB && drv_TargetSupportsPic())
        core_SetOption(CORE_OPT_PIC, -1);
    if (core_GetOption(CORE_OPT_PIC)) {
        if (core_GetOption(CORE_OPT_OUTTYPE) == CORE_OUTTYPE_EXECUTABLE)
            drv_ReportError(85, "", ERR_FLAG_COMMA);
        else if (!drv_TargetSupportsPic())
            drv_ReportError(86, "", ERR_FLAG_COMMA);
    }

    core_SetOption(CORE_OPT_STACKSIZE, -1);
}

// Pads to a multiple of 14 so that the values line up: "target: " has 8 characters and gets 6
// blanks. A label of up to 12 characters fills one column; 13 characters make 15 with the colon
// and blank, and run on to 28.
std::string drv_ZoneLabel(const std::string& label) {
    std::string text = label + ": ";
    while (text.size() % 14) text += ' ';
    return text;
}

void drv_PrintTarget() {
    std::string line = drv_ZoneLabel("target") + core_GetTargetName() + ", " + core_GetCpuName() + ", " +
                       std::to_string(core_GetTargetBits()) + "bit";
    std::puts(line.c_str());
    line = drv_ZoneLabel("backend") + core_GetBackendName();
    std::puts(line.c_str());
}
