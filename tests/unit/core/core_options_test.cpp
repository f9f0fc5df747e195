// The options record and the target, CPU and dialect tables.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/core.hpp"
#include "core/error.hpp"
#include "core/restart.hpp"
#include "parser/parser.hpp"
#include "diag_fixture.hpp"

namespace {

using zvtest::captureDiagnostics;
using zvtest::diagnostics;

class CoreOptions : public ::testing::Test {
protected:
    void SetUp() override { core_SetDefaults(); }
    void TearDown() override { core_SetDefaults(); }
};

TEST_F(CoreOptions, Defaults) {
    struct {
        CORE_OPT opt;
        int64_t value;
    } cases[] = {
        {CORE_OPT_OUTTYPE, 0},     {CORE_OPT_BACKEND, 1},     {CORE_OPT_TARGETOS, TARGET_OS_LINUX},
        {CORE_OPT_CPU, 13},        {CORE_OPT_WARNLEVEL, 1},   {CORE_OPT_SHOWERRLINE, -1},
        {CORE_OPT_MAXERRORS, 10},  {CORE_OPT_OBJINFO, -1},    {CORE_OPT_RESTARTLANG, -1},
        {CORE_OPT_LANG, 0},        {CORE_OPT_STACKSIZE, 0},   {CORE_OPT_RETINFLTS, 0},
    };
    for (auto& c : cases) EXPECT_EQ(core_GetOption(c.opt), c.value) << c.opt;
    EXPECT_STREQ(coreEnv.targetName, "linux");
    EXPECT_EQ(coreEnv.dialectFeatures, 0x200009FF);
    EXPECT_EQ(coreEnv.targetFlags, 0xC9);
    EXPECT_EQ(coreEnv.wcharType, DTYPE_BASE_ULONG);
}

TEST_F(CoreOptions, OptionsNotResetKeepTheirValue) {
    for (int64_t n = 29; n <= 32; ++n) core_SetOption(n, -1);
    core_SetOption(CORE_OPT_ERRCHECK, -1);
    core_SetDefaults();
    for (int64_t n = 29; n <= 32; ++n) EXPECT_EQ(core_GetOption(n), -1) << n;
    EXPECT_EQ(core_GetOption(CORE_OPT_ERRCHECK), 0);
    for (int64_t n = 29; n <= 32; ++n) core_SetOption(n, 0);
}

TEST_F(CoreOptions, OutOfRangeNumbers) {
    core_SetOption(44, 7);
    core_SetOption(-1, 7);
    EXPECT_EQ(core_GetOption(44), 0);
    EXPECT_EQ(core_GetOption(-1), 0);
}

TEST_F(CoreOptions, StackSize) {
    struct {
        int64_t cpu, before, value, expect;
    } cases[] = {
        {TARGET_CPU_686, 0, 1000, 32768},
        {TARGET_CPU_686, 0, -1, 1048576},
        {TARGET_CPU_686, 3000000, -1, 3000000},
        {TARGET_CPU_X86_64, 0, 1000, 65536},
        {TARGET_CPU_X86_64, 0, -1, 2097152},
        {TARGET_CPU_X86_64, 0, 5000000, 5000000},
    };
    for (auto& c : cases) {
        core_SetDefaults();
        core_SetOption(CORE_OPT_CPU, c.cpu);
        if (c.before) core_SetOption(CORE_OPT_STACKSIZE, c.before);
        core_SetOption(CORE_OPT_STACKSIZE, c.value);
        EXPECT_EQ(core_GetOption(CORE_OPT_STACKSIZE), c.expect) << c.cpu << " " << c.value;
    }
}

TEST_F(CoreOptions, ReturnInFloatsReappliesTheTargetRow) {
    core_SetOption(CORE_OPT_RETINFLTS, -1);
    EXPECT_EQ(coreEnv.targetFlags, 0xC9 | TARGET_FLAG_RETINFLTS);
    core_SetOption(CORE_OPT_TARGETOS, TARGET_OS_WIN32);
    EXPECT_EQ(coreEnv.targetFlags, 0x114 | TARGET_FLAG_RETINFLTS);
    core_SetOption(CORE_OPT_RETINFLTS, 0);
    EXPECT_EQ(coreEnv.targetFlags, 0x114);
    core_SetOption(CORE_OPT_TARGETOS, TARGET_OS_FREEBSD);
    EXPECT_TRUE(coreEnv.targetFlags & TARGET_FLAG_RETINFLTS);  // from its row
}

TEST_F(CoreOptions, DialectReappliesFeatures) {
    core_SetOption(CORE_OPT_LANG, DIALECT_QB);
    EXPECT_EQ(coreEnv.dialectFeatures, 0x2BFF0000);
    EXPECT_FALSE(coreEnv.dialectFeatures & DIALECT_FEAT_ERRLINEIN);
}

std::vector<std::string> texts(const STRING_LIST& l) {
    std::vector<std::string> out;
    for (auto* s = static_cast<ZVSTRING*>(list_Head(&l)); s; s = static_cast<ZVSTRING*>(list_Next(s)))
        out.push_back(zvstr_Text(s));
    return out;
}

TEST_F(CoreOptions, Lists) {
    ZVSTRING* d = core_AddDefine("X=1");
    core_AddDefine("X=1");
    core_AddPreInclude("pre.bi");
    core_AddIncludePath("inc");
    core_AddIncludePath("/usr/inc");
    EXPECT_STREQ(zvstr_Text(d), "X=1");
    EXPECT_EQ(texts(coreEnv.defines), (std::vector<std::string>{"X=1", "X=1"}));  // no duplicate check
    EXPECT_EQ(texts(coreEnv.preIncludes), std::vector<std::string>{"pre.bi"});
    EXPECT_EQ(texts(coreEnv.includeDirs), (std::vector<std::string>{"inc", "/usr/inc"}));
    // the defaults start with empty lists
    core_SetDefaults();
    for (const STRING_LIST* l : {&coreEnv.defines, &coreEnv.preIncludes, &coreEnv.includeDirs})
        EXPECT_TRUE(texts(*l).empty());
}




TEST_F(CoreOptions, ChangeOptionInSource) {
    struct {
        const char* name;
        int64_t number, value;
        bool forceLang, served;
        int64_t scopeDepth;
        bool inProc;
        int64_t lang, msBitfields;
        const char* output;
        bool restart;
    } cases[] = {
        {"#lang changes the dialect", CORE_OPT_LANG, DIALECT_QB, false, false, 0, false, DIALECT_QB, 0, "", true},
        {"same dialect does nothing", CORE_OPT_LANG, DIALECT_ZV, true, true, 1, true, DIALECT_ZV, 0, "", false},
        {"scope block at module level", CORE_OPT_LANG, DIALECT_QB, false, false, 1, false, DIALECT_ZV, 0,
         "error 96: Illegal inside a compound statement or scoped block", false},
        {"inside a procedure", CORE_OPT_LANG, DIALECT_QB, true, true, 1, true, DIALECT_ZV, 0,
         "error 61: Illegal inside functions", false},
        {"-forcelang wins", CORE_OPT_LANG, DIALECT_QB, true, true, 0, false, DIALECT_ZV, 0,
         "warning 30(1): Command line option overrides directive", false},
        {"second pass", CORE_OPT_LANG, DIALECT_QB, false, true, 0, false, DIALECT_ZV, 0,
         "warning 31(1): Directive ignored after first pass", false},
        {"msbitfields", CORE_OPT_MSBITFIELDS, -1, true, true, 1, true, DIALECT_ZV, -1, "", false},
        {"forcelang from the source", CORE_OPT_FORCELANG, -1, false, false, 0, false, DIALECT_ZV, 0,
         "error 21: Internal!", false},
        {"option 33", CORE_OPT_EXPORT, -1, false, false, 0, false, DIALECT_ZV, 0, "error 21: Internal!", false},
        {"option 9", CORE_OPT_ASMSYNTAX, 1, false, false, 0, false, DIALECT_ZV, 0, "error 21: Internal!", false},
        {"option 35", CORE_OPT_MULTITHREADED, -1, false, false, 0, false, DIALECT_ZV, 0, "error 21: Internal!",
         false},
    };
    SYMBOL* mainProc = reinterpret_cast<SYMBOL*>(&diagnostics);
    SYMBOL* otherProc = reinterpret_cast<SYMBOL*>(&captureDiagnostics);
    err_SetOutput(captureDiagnostics);
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        core_SetDefaults();
        parser_Init();
        err_Init();
        diagnostics.clear();
        core_SetOption(CORE_OPT_FORCELANG, c.forceLang ? -1 : 0);
        coreEnv.restartServed = c.served ? int64_t{CORE_RESTART_OPTION} : 0;
        coreEnv.mainProc = mainProc;
        coreEnv.currentProc = c.inProc ? otherProc : mainProc;
        coreEnv.scopeDepth = c.scopeDepth;
        coreEnv.stmtCount = 1;
        core_ChangeOptionInSource(c.number, c.value);
        EXPECT_EQ(core_GetOption(CORE_OPT_LANG), c.lang);
        EXPECT_EQ(coreEnv.dialectFeatures, core_GetDialectFeatures(c.lang));
        EXPECT_EQ(core_GetOption(CORE_OPT_MSBITFIELDS), c.msBitfields);
        EXPECT_EQ(core_GetOption(CORE_OPT_FORCELANG), c.forceLang ? -1 : 0);
        EXPECT_EQ(core_GetOption(CORE_OPT_EXPORT), 0);
        EXPECT_EQ(core_GetOption(CORE_OPT_ASMSYNTAX), 0);
        EXPECT_EQ(core_GetOption(CORE_OPT_MULTITHREADED), 0);
        if (*c.output) {
            EXPECT_NE(diagnostics.find(c.output), std::string::npos) << diagnostics;
        } else {
            EXPECT_EQ(diagnostics, "");
        }
        // a dialect change is committed at once and hides the rest of the pass
        EXPECT_EQ(coreEnv.restartPending, c.restart ? int64_t{CORE_RESTART_OPTION} : 0);
        EXPECT_EQ(err_IsHidden(), c.restart);
        err_End();
    }
    err_SetOutput(nullptr);
    coreEnv.mainProc = nullptr;
    parser_Init();
}

TEST(CoreTargets, TargetNames) {
    struct {
        int64_t os, cpu;
        const char* name;
    } cases[] = {
        {TARGET_OS_WIN32, TARGET_CPU_686, "win32"},
        {TARGET_OS_WIN32, TARGET_CPU_X86_64, "win64"},
        {TARGET_OS_WIN32, TARGET_CPU_AARCH64, "win32-aarch64"},
        {TARGET_OS_LINUX, TARGET_CPU_X86_64, "linux-x86_64"},
        {TARGET_OS_LINUX, TARGET_CPU_386, "linux-x86"},
        {TARGET_OS_DOS, TARGET_CPU_686, "dos"},
        {TARGET_OS_DOS, TARGET_CPU_X86_64, "dos-x86_64"},
        {TARGET_OS_XBOX, TARGET_CPU_586, "xbox"},
        {TARGET_OS_DARWIN, TARGET_CPU_AARCH64, "darwin-aarch64"},
        {TARGET_OS_CYGWIN, TARGET_CPU_686, "cygwin-x86"},
        {TARGET_OS_FREEBSD, TARGET_CPU_POWERPC64LE, "freebsd-powerpc64le"},
        {TARGET_OS_JS, TARGET_CPU_ASMJS, "js-asmjs"},
    };
    for (auto& c : cases) EXPECT_EQ(core_TargetName(c.os, c.cpu), c.name);
    EXPECT_EQ(core_GetHostName(), "linux-x86_64");
}

TEST(CoreTargets, TargetRows) {
    struct {
        const char* name;
        DTYPE wchar;
        int64_t defaultConv, stdcallConv, flags;
    } rows[TARGET_OS_COUNT] = {
        {"win32", DTYPE_BASE_USHORT, 1, 1, 0x114},   {"cygwin", DTYPE_BASE_USHORT, 1, 1, 0x115},
        {"linux", DTYPE_BASE_ULONG, 3, 2, 0xC9},     {"dos", DTYPE_BASE_UBYTE, 3, 2, 0x108},
        {"xbox", DTYPE_BASE_ULONG, 1, 1, 0x110},     {"freebsd", DTYPE_BASE_ULONG, 3, 2, 0xB9},
        {"dragonfly", DTYPE_BASE_ULONG, 3, 2, 0x99}, {"solaris", DTYPE_BASE_ULONG, 3, 2, 0x99},
        {"openbsd", DTYPE_BASE_ULONG, 3, 2, 0xB9},   {"darwin", DTYPE_BASE_ULONG, 3, 2, 0x259},
        {"netbsd", DTYPE_BASE_ULONG, 3, 2, 0xB9},    {"js", DTYPE_BASE_ULONG, 3, 2, 0x19},
    };
    core_SetDefaults();
    for (int64_t os = 0; os < TARGET_OS_COUNT; ++os) {
        const auto& r = rows[os];
        SCOPED_TRACE(r.name);
        core_SetOption(CORE_OPT_TARGETOS, os);
        EXPECT_STREQ(coreEnv.targetName, r.name);
        EXPECT_EQ(coreEnv.wcharType, r.wchar);
        EXPECT_EQ(coreEnv.defaultCallConv, r.defaultConv);
        EXPECT_EQ(coreEnv.stdcallConv, r.stdcallConv);
        EXPECT_EQ(coreEnv.targetFlags, r.flags);
        EXPECT_EQ(core_FindTargetOS(r.name), os);
        EXPECT_EQ(core_GetTargetOSName(os), r.name);
        EXPECT_EQ(core_IsCrossCompiling(), os != TARGET_OS_LINUX);
        EXPECT_EQ(core_IsTargetElf(), (r.flags & 0x80) != 0);
        EXPECT_EQ(core_IsTargetCoff(), (r.flags & 0x100) != 0);
        EXPECT_EQ(core_IsTargetMachO(), (r.flags & 0x200) != 0);
    }
    core_SetDefaults();
}

TEST(CoreTargets, CpuRows) {
    struct {
        const char* name;
        const char* gcc;
        int64_t family, bits;
        bool big;
    } rows[TARGET_CPU_COUNT] = {
        {"386", "i386", 0, 32, false},          {"486", "i486", 0, 32, false},
        {"586", "i586", 0, 32, false},          {"686", "i686", 0, 32, false},
        {"athlon", "athlon", 0, 32, false},     {"athlon-xp", "athlon-xp", 0, 32, false},
        {"athlon-fx", "athlon-fx", 0, 32, false}, {"k8-sse3", "k8-sse3", 0, 32, false},
        {"pentium-mmx", "pentium-mmx", 0, 32, false}, {"pentium2", "pentium2", 0, 32, false},
        {"pentium3", "pentium3", 0, 32, false}, {"pentium4", "pentium4", 0, 32, false},
        {"pentium4-sse3", "prescott", 0, 32, false}, {"x86-64", "x86-64", 1, 64, false},
        {"armv6", "armv6", 2, 32, false},       {"armv7-a", "armv7-a", 2, 32, false},
        {"aarch64", "armv8-a", 3, 64, false},   {"powerpc", "powerpc", 4, 32, true},
        {"powerpc64", "powerpc64", 5, 64, true}, {"powerpc64le", "powerpc64le", 6, 64, false},
        {"asmjs", "asmjs", 7, 32, false},
    };
    core_SetDefaults();
    for (int64_t cpu = 0; cpu < TARGET_CPU_COUNT; ++cpu) {
        const auto& r = rows[cpu];
        SCOPED_TRACE(r.name);
        core_SetOption(CORE_OPT_CPU, cpu);
        EXPECT_EQ(core_GetCpuName(), r.name);
        EXPECT_EQ(core_GetGccArchName(), r.gcc);
        EXPECT_EQ(core_GetCpuFamily(), r.family);
        EXPECT_EQ(core_GetTargetBits(), r.bits);
        EXPECT_EQ(core_IsTargetBigEndian(), r.big);
        EXPECT_EQ(core_FindCpu(r.name), cpu);
    }
    core_SetDefaults();

    const struct {
        const char* name;
        int64_t defaultCpu;
    } families[CPU_FAMILY_COUNT] = {
        {"x86", 3}, {"x86_64", 13}, {"arm", 15}, {"aarch64", 16},
        {"powerpc", 17}, {"powerpc64", 18}, {"powerpc64le", 19}, {"asmjs", 20},
    };
    for (int64_t f = 0; f < CPU_FAMILY_COUNT; ++f) {
        EXPECT_EQ(core_FindCpuFamily(families[f].name), f);
        EXPECT_EQ(core_GetCpuFamilyName(f), families[f].name);
        EXPECT_EQ(core_FindFamilyDefaultCpu(families[f].name), families[f].defaultCpu);
    }

    const struct {
        const char* name;
        int64_t mask;
    } dialects[DIALECT_COUNT] = {{"zv", 0x200009FF}, {"deprecated", 0x2BFE009F}, {"zvlite", 0x2BFF009D},
                                 {"qb", 0x2BFF0000}};
    for (int64_t d = 0; d < DIALECT_COUNT; ++d) {
        EXPECT_EQ(core_GetDialectName(d), dialects[d].name);
        EXPECT_EQ(core_GetDialectFeatures(d), dialects[d].mask);
        EXPECT_EQ(core_FindDialect(dialects[d].name), d);
    }
}

TEST(CoreTargets, FindCpuAndFamily) {
    struct {
        const char* text;
        int64_t cpu;
    } cases[] = {
        {"i686", -1}, {"686", 3},  {"amd64", 13},  {"x86_64", 13}, {"X86-64", -1}, {"x86-64", 13},
        {"native", 13}, {"32", 3}, {"64", 13},     {"aarch64", 16}, {"armv8-a", -1}, {"", -1},
    };
    for (auto& c : cases) EXPECT_EQ(core_FindCpu(c.text), c.cpu) << c.text;
    EXPECT_EQ(core_FindCpuFamily("arm"), CPU_FAMILY_ARM);
    EXPECT_EQ(core_FindCpuFamily("ARM"), -1);
    EXPECT_EQ(core_FindFamilyDefaultCpu("x86"), TARGET_CPU_686);
    EXPECT_EQ(core_FindFamilyDefaultCpu("arm"), TARGET_CPU_ARMV7A);
    EXPECT_EQ(core_FindFamilyDefaultCpu("sparc"), -1);
    EXPECT_EQ(core_FindTargetOS("linux"), TARGET_OS_LINUX);
    EXPECT_EQ(core_FindTargetOS("Linux"), -1);
}

TEST(CoreTargets, DialectsAndBackends) {
    EXPECT_EQ(core_FindDialect("Deprecated"), 1);
    EXPECT_EQ(core_FindDialect("zvlite"), 2);
    EXPECT_EQ(core_FindDialect("QB"), 3);
    EXPECT_EQ(core_FindDialect(""), -1);
    EXPECT_EQ(core_GetDialectName(3), "qb");
    EXPECT_EQ(core_GetDialectName(4), "");
    core_SetDefaults();
    const char* names[] = {"gas", "gcc", "llvm", "gas64"};
    for (int64_t b = 0; b < 4; ++b) {
        core_SetOption(CORE_OPT_BACKEND, b);
        EXPECT_EQ(core_GetBackendName(), names[b]);
    }
    core_SetOption(CORE_OPT_BACKEND, 9);
    EXPECT_EQ(core_GetBackendName(), "");
    core_SetDefaults();
}

TEST(CoreTargets, CpuQueries) {
    core_SetDefaults();
    struct {
        int64_t cpu;
        const char* gcc;
        int64_t bits;
        bool big;
    } cases[] = {
        {12, "prescott", 32, false}, {13, "x86-64", 64, false}, {16, "armv8-a", 64, false},
        {17, "powerpc", 32, true},   {4, "athlon", 32, false},
    };
    for (auto& c : cases) {
        core_SetOption(CORE_OPT_CPU, c.cpu);
        EXPECT_EQ(core_GetGccArchName(), c.gcc);
        EXPECT_EQ(core_GetTargetBits(), c.bits);
        EXPECT_EQ(core_IsTarget64Bit(), c.bits == 64);
        EXPECT_EQ(core_IsTargetBigEndian(), c.big);
    }
    core_SetDefaults();
    EXPECT_FALSE(core_IsCrossCompiling());
    EXPECT_TRUE(core_IsTargetElf());
    core_SetOption(CORE_OPT_TARGETOS, TARGET_OS_WIN32);
    EXPECT_TRUE(core_IsCrossCompiling());
    EXPECT_TRUE(core_IsTargetCoff());
    core_SetOption(CORE_OPT_TARGETOS, TARGET_OS_DARWIN);
    EXPECT_TRUE(core_IsTargetMachO());
    core_SetDefaults();
}

TEST(CoreTargets, VaListKind) {
    struct {
        int64_t backend, os, cpu, asPtr, kind;
    } cases[] = {
        {CORE_BACKEND_GCC, TARGET_OS_WIN32, 13, 0, 2},  {CORE_BACKEND_GCC, TARGET_OS_WIN32, 13, -1, 1},
        {CORE_BACKEND_GCC, TARGET_OS_LINUX, 13, 0, 3},  {CORE_BACKEND_GCC, TARGET_OS_LINUX, 15, 0, 5},
        {CORE_BACKEND_GCC, TARGET_OS_LINUX, 16, 0, 4},  {CORE_BACKEND_GCC, TARGET_OS_LINUX, 3, 0, 2},
        {CORE_BACKEND_GAS64, TARGET_OS_LINUX, 13, -1, 3}, {CORE_BACKEND_GAS64, TARGET_OS_WIN32, 13, 0, 2},
        {CORE_BACKEND_GAS, TARGET_OS_LINUX, 3, 0, 1},
        // the LLVM code generator has the C compiler's va_list
        {CORE_BACKEND_LLVM, TARGET_OS_LINUX, 13, 0, 3}, {CORE_BACKEND_LLVM, TARGET_OS_LINUX, 3, 0, 2},
        {CORE_BACKEND_LLVM, TARGET_OS_WIN32, 13, -1, 1},
    };
    for (auto& c : cases) {
        core_SetDefaults();
        core_SetOption(CORE_OPT_BACKEND, c.backend);
        core_SetOption(CORE_OPT_TARGETOS, c.os);
        core_SetOption(CORE_OPT_CPU, c.cpu);
        core_SetOption(CORE_OPT_VALISTASPTR, c.asPtr);
        EXPECT_EQ(core_GetVaListKind(), c.kind) << c.backend << " " << c.os << " " << c.cpu;
    }
    core_SetOption(CORE_OPT_VALISTASPTR, 0);
    core_SetDefaults();
}

TEST(CoreTargets, EntryAndModuleNames) {
    core_SetDefaults();
    coreEnv.entryName.clear();
    EXPECT_EQ(core_GetEntryName(), "main");
    core_SetOption(CORE_OPT_TARGETOS, TARGET_OS_XBOX);
    EXPECT_EQ(core_GetEntryName(), "XBoxStartup");
    coreEnv.entryName = "start";
    EXPECT_EQ(core_GetEntryName(), "start");
    coreEnv.entryName.clear();
    coreEnv.outFileName = "sub/dir.x/my-mod.1.c";
    EXPECT_EQ(core_GetModuleCtorName(), "zv_ctor__myzmodz1");
    coreEnv.fileName = "/src/app/main.bas";
    EXPECT_EQ(core_GetModuleDir(), "/src/app");
    coreEnv.fileName.clear();
    coreEnv.outFileName.clear();
    core_SetDefaults();
}

TEST(CoreRestart, RequestCommitServe) {
    core_SetDefaults();
    core_RequestRestart(CORE_RESTART_MODULE);
    EXPECT_TRUE(core_IsRestartRequested());
    EXPECT_EQ(coreEnv.restartPending, CORE_RESTART_MODULE);
    core_BeginRestart(CORE_RESTART_OPTION | CORE_RESTART_MODULE | CORE_RESTART_RTL);
    EXPECT_EQ(coreEnv.restartServed, CORE_RESTART_MODULE);
    EXPECT_EQ(core_GetRestartCount(), 1);
    EXPECT_FALSE(core_IsRestartRequested());
    // a served module restart is not committed again
    core_RequestRestart(CORE_RESTART_FULL);
    EXPECT_FALSE(core_IsRestartRequested());
    core_SetDefaults();
}

}  // namespace
