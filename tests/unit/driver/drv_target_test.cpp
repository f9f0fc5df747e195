// "-target" names, the finalisation of the options, paths and output names.
#include "drv_fixture.hpp"

namespace {

using DrvTarget = DrvTest;

// Checks how the target and the other choices settle into core options, and how paths, the main
// module and the output name follow from them. drv_ParseTarget yields a system and a CPU, each -1
// when unknown. drv_FinishOptions then fills in what was not chosen, such as backend, stack size
// and position-independent code, and either reports bad combinations or ends the run. The later
// tests set drvCtx and core options directly and call one step at a time.
TEST_F(DrvTarget, ParseTarget) {
    // Short names and system-cpu pairs match in any case, while a longer name such as
    // x86_64-w64-mingw32 must be in lower case. The two halves are found separately, so linux-z80
    // still gives the system and beos-x86 still gives the CPU. A version at the end is tolerated,
    // as in freebsd13. A plain js gives neither half; it needs its CPU, as in js-asmjs.
    struct {
        const char* name;
        int64_t os, cpu;
    } cases[] = {
        {"win32", TARGET_OS_WIN32, TARGET_CPU_686},
        {"win64", TARGET_OS_WIN32, TARGET_CPU_X86_64},
        {"WIN64", TARGET_OS_WIN32, TARGET_CPU_X86_64},
        {"dos", TARGET_OS_DOS, TARGET_CPU_686},
        {"xbox", TARGET_OS_XBOX, TARGET_CPU_686},
        {"cygwin", TARGET_OS_CYGWIN, TARGET_CPU_X86_64},
        {"darwin", TARGET_OS_DARWIN, TARGET_CPU_X86_64},
        {"freebsd", TARGET_OS_FREEBSD, TARGET_CPU_X86_64},
        {"dragonfly", TARGET_OS_DRAGONFLY, TARGET_CPU_X86_64},
        {"solaris", TARGET_OS_SOLARIS, TARGET_CPU_X86_64},
        {"linux", TARGET_OS_LINUX, TARGET_CPU_X86_64},
        {"netbsd", TARGET_OS_NETBSD, TARGET_CPU_X86_64},
        {"openbsd", TARGET_OS_OPENBSD, TARGET_CPU_X86_64},
        {"linux-x86", TARGET_OS_LINUX, TARGET_CPU_686},
        {"linux-i686", TARGET_OS_LINUX, TARGET_CPU_686},
        {"linux-ppc64", TARGET_OS_LINUX, TARGET_CPU_POWERPC64},
        {"linux-powerpc64le", TARGET_OS_LINUX, TARGET_CPU_POWERPC64LE},
        {"linux-arm", TARGET_OS_LINUX, TARGET_CPU_ARMV7A},
        {"linux-armv6", TARGET_OS_LINUX, TARGET_CPU_ARMV6},
        {"linux-amd64", TARGET_OS_LINUX, TARGET_CPU_X86_64},
        {"Linux-AArch64", TARGET_OS_LINUX, TARGET_CPU_AARCH64},
        {"js-asmjs", TARGET_OS_JS, TARGET_CPU_ASMJS},
        {"win32-x86_64", TARGET_OS_WIN32, TARGET_CPU_X86_64},
        {"x86_64-w64-mingw32", TARGET_OS_WIN32, TARGET_CPU_X86_64},
        {"i686-w64-mingw32", TARGET_OS_WIN32, TARGET_CPU_686},
        {"i686-pc-linux-gnu", TARGET_OS_LINUX, TARGET_CPU_686},
        {"i586-pc-msdosdjgpp", TARGET_OS_DOS, TARGET_CPU_586},
        {"aarch64-linux-gnu", TARGET_OS_LINUX, TARGET_CPU_AARCH64},
        {"x86_64-unknown-freebsd13", TARGET_OS_FREEBSD, TARGET_CPU_X86_64},
        // partial or no results
        {"js", -1, -1},
        {"X86_64-W64-MINGW32", -1, -1},
        {"linux-z80", TARGET_OS_LINUX, -1},
        {"beos-x86", -1, TARGET_CPU_686},
        {"sparc-sun-solaris2", TARGET_OS_SOLARIS, -1},
        {"mingw", TARGET_OS_WIN32, -1},
        {"", -1, -1},
    };
    for (auto& c : cases) {
        DRV_TARGET t = drv_ParseTarget(c.name);
        EXPECT_EQ(t.os, c.os) << c.name;
        EXPECT_EQ(t.cpu, c.cpu) << c.name;
    }
}

// Names must match exactly and in lower case. These are the spellings used inside target names,
// which differ from those of -arch: "686" is valid there but unknown here.
TEST_F(DrvTarget, CpuNames) {
    struct {
        const char* name;
        int64_t cpu;
    } cases[] = {
        {"i386", TARGET_CPU_386},   {"i486", TARGET_CPU_486},      {"i586", TARGET_CPU_586},
        {"i686", TARGET_CPU_686},   {"x86", TARGET_CPU_686},       {"x86_64", TARGET_CPU_X86_64},
        {"amd64", TARGET_CPU_X86_64}, {"armv6", TARGET_CPU_ARMV6}, {"armv7a", TARGET_CPU_ARMV7A},
        {"arm", TARGET_CPU_ARMV7A}, {"aarch64", TARGET_CPU_AARCH64}, {"ppc", TARGET_CPU_POWERPC},
        {"powerpc", TARGET_CPU_POWERPC}, {"ppc64", TARGET_CPU_POWERPC64}, {"powerpc64", TARGET_CPU_POWERPC64},
        {"ppc64le", TARGET_CPU_POWERPC64LE}, {"powerpc64le", TARGET_CPU_POWERPC64LE},
        {"I686", -1},               {"686", -1},                   {"armv7-a", -1},
    };
    for (auto& c : cases) EXPECT_EQ(drv_LookupCpuName(c.name), c.cpu) << c.name;
}

// Support needs one of the listed Unix-like systems other than Darwin, and a CPU that is not
// 32-bit x86: Linux on ARMv7-A has it, Linux on a 686 does not.
TEST_F(DrvTarget, PositionIndependentCodeSupport) {
    struct {
        int64_t os, cpu;
        bool pic;
    } cases[] = {
        {TARGET_OS_LINUX, TARGET_CPU_X86_64, true},    {TARGET_OS_LINUX, TARGET_CPU_ARMV7A, true},
        {TARGET_OS_LINUX, TARGET_CPU_686, false},      {TARGET_OS_LINUX, TARGET_CPU_386, false},
        {TARGET_OS_FREEBSD, TARGET_CPU_AARCH64, true}, {TARGET_OS_NETBSD, TARGET_CPU_X86_64, true},
        {TARGET_OS_OPENBSD, TARGET_CPU_X86_64, true},  {TARGET_OS_DRAGONFLY, TARGET_CPU_X86_64, true},
        {TARGET_OS_SOLARIS, TARGET_CPU_X86_64, true},  {TARGET_OS_DARWIN, TARGET_CPU_X86_64, false},
        {TARGET_OS_WIN32, TARGET_CPU_X86_64, false},   {TARGET_OS_CYGWIN, TARGET_CPU_X86_64, false},
        {TARGET_OS_JS, TARGET_CPU_ASMJS, false},       {TARGET_OS_DOS, TARGET_CPU_686, false},
    };
    for (auto& c : cases) {
        // The function reads these two core options, so they are set directly, without parsing a
        // target or finishing the options.
        core_SetOption(CORE_OPT_TARGETOS, c.os);
        core_SetOption(CORE_OPT_CPU, c.cpu);
        EXPECT_EQ(drv_TargetSupportsPic(), c.pic) << c.os << " " << c.cpu;
    }
}

TEST_F(DrvTarget, Finalisation) {
    // Stack size follows the CPU: 1048576 bytes on the 32-bit targets and 2097152 on the 64-bit
    // ones. The backend is GAS for 32-bit x86 except on Darwin, which takes GCC and, on x86,
    // assembler syntax 1. -dll turns on position-independent code only where the target supports
    // it. A negative -t does not count as a size, so "-t 3000 -t -5" keeps 3000 * 1024 = 3072000.
    // Rows without -target expect a 64-bit default target that supports such code.
    struct {
        std::vector<std::string> args;
        int64_t backend, asmSyntax, pic, stack;
    } cases[] = {
        {{}, CORE_BACKEND_GCC, 0, 0, 2097152},
        {{"-target", "win32"}, CORE_BACKEND_GAS, 0, 0, 1048576},
        {{"-target", "darwin-x86"}, CORE_BACKEND_GCC, 1, 0, 1048576},
        {{"-target", "darwin", "-asm", "intel"}, CORE_BACKEND_GCC, 0, 0, 2097152},
        {{"-target", "darwin-x86", "-gen", "gas"}, CORE_BACKEND_GAS, 0, 0, 1048576},
        {{"-dll", "-target", "linux-arm"}, CORE_BACKEND_GCC, 0, -1, 1048576},
        {{"-dll"}, CORE_BACKEND_GCC, 0, -1, 2097152},
        {{"-dll", "-target", "linux-x86"}, CORE_BACKEND_GAS, 0, 0, 1048576},
        {{"-dll", "-target", "win64"}, CORE_BACKEND_GCC, 0, 0, 2097152},
        {{"-t", "3000"}, CORE_BACKEND_GCC, 0, 0, 3000 * 1024},
        {{"-t", "-5"}, CORE_BACKEND_GCC, 0, 0, 2097152},
        {{"-target", "win32", "-t", "-5"}, CORE_BACKEND_GAS, 0, 0, 1048576},
        {{"-t", "3000", "-t", "-5"}, CORE_BACKEND_GCC, 0, 0, 3000 * 1024},
        {{"-target", "linux", "-arch", "pentium4"}, CORE_BACKEND_GAS, 0, 0, 1048576},
        {{"-gen", "gas64", "-asm", "intel"}, CORE_BACKEND_GAS64, 0, 0, 2097152},
    };
    for (auto& c : cases) {
        Reset();
        Args(c.args);
        drv_FinishOptions();
        std::string what;
        for (auto& a : c.args) what += a + " ";
        EXPECT_EQ(core_GetOption(CORE_OPT_BACKEND), c.backend) << what;
        EXPECT_EQ(core_GetOption(CORE_OPT_ASMSYNTAX), c.asmSyntax) << what;
        EXPECT_EQ(core_GetOption(CORE_OPT_PIC), c.pic) << what;
        EXPECT_EQ(core_GetOption(CORE_OPT_STACKSIZE), c.stack) << what;
        // None of these combinations may count as an error, since a reported one would make the
        // run fail at its end.
        EXPECT_FALSE(drvCtx.errorReported) << what;
    }
}

TEST_F(DrvTarget, FinalisationAgainAppliesNewChoices) {
    Args({"-target", "linux-x86"});
    drv_FinishOptions();
    // GAS was derived from the target, not asked for. It must not be remembered as a choice, or
    // the pass below could not move to GCC for x86-64.
    EXPECT_EQ(core_GetOption(CORE_OPT_BACKEND), CORE_BACKEND_GAS);
    // a later pass after "-arch" and "-gen" were given
    Args({"-arch", "x86-64"});
    drv_FinishOptions();
    EXPECT_EQ(core_GetOption(CORE_OPT_CPU), TARGET_CPU_X86_64);
    EXPECT_EQ(core_GetOption(CORE_OPT_BACKEND), CORE_BACKEND_GCC);
    // An explicit -gen beats the derived backend, even after earlier passes have set one.
    Args({"-gen", "llvm"});
    drv_FinishOptions();
    EXPECT_EQ(core_GetOption(CORE_OPT_BACKEND), CORE_BACKEND_LLVM);
}

TEST_F(DrvTarget, ReportedErrorsFailTheRunButKeepTheChoice) {
    Args({"-asm", "att", "-gen", "gas64", "-pic"});
    // Capturing has to start before the options are finished, because the messages are written
    // during that call.
    testing::internal::CaptureStderr();
    drv_FinishOptions();
    std::string err = testing::internal::GetCapturedStderr();
    // Both messages come from one pass, so the first error does not stop the checks that follow
    // it.
    EXPECT_NE(err.find("error 84:"), std::string::npos) << err;
    EXPECT_NE(err.find("error 85:"), std::string::npos) << err;
    EXPECT_EQ(core_GetOption(CORE_OPT_ASMSYNTAX), 1);
    // The mark is what turns the requested exit status 0 into 1 in the next check.
    EXPECT_TRUE(drvCtx.errorReported);
    EXPECT_EXIT(drv_Exit(0), ::testing::ExitedWithCode(1), "");
}

TEST_F(DrvTarget, SuccessfulRunEndsWithZero) {
    drv_FinishOptions();
    // With no error reported, drv_Exit passes the status through unchanged.
    EXPECT_EXIT(drv_Exit(0), ::testing::ExitedWithCode(0), "");
}

TEST_F(DrvTarget, FatalChecks) {
    // Error 82 rejects a CPU the system does not support, and 83 a backend that does not fit the
    // CPU. Error 291 rejects an input file the target cannot use, such as an .xpm for DOS. The
    // messages give the CPU as armv7-a or x86-64, not as spelled in the target name.
    struct {
        std::vector<std::string> args;
        const char* message;
    } cases[] = {
        {{"-vec", "1"}, "error 284: Selected option requires an SSE FPU mode"},
        {{"-target", "dos", "-arch", "aarch64"}, "error 82: .*, aarch64"},
        {{"-target", "dos-x86_64"}, "error 82: .*, x86-64"},
        {{"-target", "linux-arm", "-gen", "gas"}, "error 83: .*, armv7-a"},
        {{"-target", "linux-x86", "-gen", "gas64"}, "error 83: .*, 686"},
        {{"-target", "linux", "r.res"}, "error 291: .*, r.res"},
        {{"-target", "js-asmjs", "i.xpm"}, "error 291: .*, i.xpm"},
        {{"-target", "dos", "i.xpm"}, "error 291: .*, i.xpm"},
    };
    for (auto& c : cases) {
        Reset();
        Args(c.args);
        // drv_FinishOptions exits in a child process, so the loop goes on with the parent's state
        // untouched. Each row needs at least two arguments, because the failure text reads
        // args[1].
        EXPECT_EXIT(drv_FinishOptions(), ::testing::ExitedWithCode(1), c.message) << c.args[0] << " " << c.args[1];
    }
}

// The name and its colon are padded with blanks to a multiple of 14 characters. "target:" has 7
// and gets 7 more, while "compiling LLVM IR:" has 18 and is filled up to 28.
TEST_F(DrvTarget, ZoneLabels) {
    EXPECT_EQ(drv_ZoneLabel("target"), "target:       ");
    EXPECT_EQ(drv_ZoneLabel("backend"), "backend:      ");
    EXPECT_EQ(drv_ZoneLabel("compiling"), "compiling:    ");
    EXPECT_EQ(drv_ZoneLabel("compiling LLVM IR"), "compiling LLVM IR:          ");
}

TEST_F(DrvTarget, PathsBelowThePrefix) {
    drvCtx.prefix = "/opt/zv";
    drv_SetupPrefix();
    EXPECT_EQ(drvCtx.prefix, "/opt/zv/");
    drv_SetupPrefix();  // a second pass changes nothing
    EXPECT_EQ(drvCtx.prefix, "/opt/zv/");
    // Only the system is set; the win64 directory names below also rely on the default CPU being
    // x86-64.
    core_SetOption(CORE_OPT_TARGETOS, TARGET_OS_WIN32);
    drv_SetupPaths();
    // The tool directory ends in a slash, the include and library directories do not. The include
    // directory is shared by the targets and has no win64 part.
    EXPECT_EQ(drvCtx.binDir, "/opt/zv/bin/win64/");
    EXPECT_EQ(drvCtx.incDir, "/opt/zv/inc");
    EXPECT_EQ(drvCtx.libDir, "/opt/zv/lib/win64");

    Reset();
    // With no prefix given, the directory of the running executable is used, again with one slash
    // at the end.
    drv_SetupPrefix();
    EXPECT_FALSE(drvCtx.prefix.empty());
    EXPECT_EQ(drvCtx.prefix.back(), '/');
    EXPECT_EQ(drvCtx.prefix, drv_ExecutableDir() + "/");
}

TEST_F(DrvTarget, MainModuleChoice) {
    // The first source module wins even when an object file comes before it, then the first object
    // file; a library does not count, and the fallback is "unnamed". Only the last extension is
    // cut, so my.app.bas gives my.app, and directories stay. A name given with -m is kept whole,
    // extension included.
    struct {
        std::vector<std::string> args;
        std::string main;
    } cases[] = {
        {{"src/app.bas", "b.bas"}, "src/app"},
        {{"y.o", "a.bas"}, "a"},
        {{"y.o", "z.o"}, "y"},
        {{"lib.a"}, "unnamed"},
        {{}, "unnamed"},
        {{"-m", "dir/main.bas", "a.bas"}, "dir/main.bas"},
        {{"my.app.bas"}, "my.app"},
    };
    for (auto& c : cases) {
        Reset();
        Args(c.args);
        drv_ChooseMainModule();
        EXPECT_EQ(drvCtx.mainName, c.main);
        // Without modules a new choice would come out differently, so this shows that the second
        // call does not choose again.
        drvCtx.modules.clear();
        drv_ChooseMainModule();  // the name chosen first stays
        EXPECT_EQ(drvCtx.mainName, c.main);
    }
}

TEST_F(DrvTarget, OutputNames) {
    // The lib prefix goes after the directory, so src/app becomes src/libapp.a. Combinations
    // without a naming rule, such as objects or a dynamic library for Xbox, keep the main name as
    // it is. An empty main name still gets its prefix and ending.
    struct {
        int64_t outType, os;
        const char* main;
        const char* out;
    } cases[] = {
        {CORE_OUTTYPE_STATICLIB, TARGET_OS_LINUX, "src/app", "src/libapp.a"},
        {CORE_OUTTYPE_STATICLIB, TARGET_OS_WIN32, "app", "libapp.a"},
        {CORE_OUTTYPE_EXECUTABLE, TARGET_OS_WIN32, "src/app", "src/app.exe"},
        {CORE_OUTTYPE_EXECUTABLE, TARGET_OS_CYGWIN, "app", "app.exe"},
        {CORE_OUTTYPE_EXECUTABLE, TARGET_OS_DOS, "app", "app.exe"},
        {CORE_OUTTYPE_EXECUTABLE, TARGET_OS_XBOX, "app", "app.exe"},
        {CORE_OUTTYPE_EXECUTABLE, TARGET_OS_JS, "app", "app.html"},
        {CORE_OUTTYPE_EXECUTABLE, TARGET_OS_LINUX, "src/app", "src/app"},
        {CORE_OUTTYPE_EXECUTABLE, TARGET_OS_FREEBSD, "app", "app"},
        {CORE_OUTTYPE_EXECUTABLE, TARGET_OS_DRAGONFLY, "app", "app"},
        {CORE_OUTTYPE_EXECUTABLE, TARGET_OS_SOLARIS, "app", "app"},
        {CORE_OUTTYPE_EXECUTABLE, TARGET_OS_OPENBSD, "app", "app"},
        {CORE_OUTTYPE_EXECUTABLE, TARGET_OS_DARWIN, "app", "app"},
        {CORE_OUTTYPE_EXECUTABLE, TARGET_OS_NETBSD, "app", "app"},
        {CORE_OUTTYPE_DYNAMICLIB, TARGET_OS_WIN32, "src/app", "src/app.dll"},
        {CORE_OUTTYPE_DYNAMICLIB, TARGET_OS_CYGWIN, "app", "app.dll"},
        {CORE_OUTTYPE_DYNAMICLIB, TARGET_OS_LINUX, "src/app", "src/libapp.so"},
        {CORE_OUTTYPE_DYNAMICLIB, TARGET_OS_DARWIN, "app", "libapp.so"},
        {CORE_OUTTYPE_DYNAMICLIB, TARGET_OS_FREEBSD, "app", "libapp.so"},
        {CORE_OUTTYPE_DYNAMICLIB, TARGET_OS_OPENBSD, "app", "libapp.so"},
        {CORE_OUTTYPE_DYNAMICLIB, TARGET_OS_NETBSD, "app", "libapp.so"},
        {CORE_OUTTYPE_DYNAMICLIB, TARGET_OS_DRAGONFLY, "app", "libapp.so"},
        {CORE_OUTTYPE_DYNAMICLIB, TARGET_OS_SOLARIS, "app", "libapp.so"},
        {CORE_OUTTYPE_DYNAMICLIB, TARGET_OS_DOS, "app", "app.dxe"},
        {CORE_OUTTYPE_DYNAMICLIB, TARGET_OS_XBOX, "app", "app"},
        {CORE_OUTTYPE_DYNAMICLIB, TARGET_OS_JS, "app", "app"},
        {CORE_OUTTYPE_OBJECT, TARGET_OS_WIN32, "app", "app"},
        {CORE_OUTTYPE_EXECUTABLE, TARGET_OS_WIN32, "", ".exe"},
        {CORE_OUTTYPE_STATICLIB, TARGET_OS_LINUX, "", "lib.a"},
    };
    for (auto& c : cases) {
        // Reset must come first: it clears the name of the previous row, which drv_SetOutputName
        // would otherwise keep, and it would also wipe a main name set before it.
        Reset();
        core_SetOption(CORE_OPT_OUTTYPE, c.outType);
        core_SetOption(CORE_OPT_TARGETOS, c.os);
        drvCtx.mainName = c.main;
        drv_SetOutputName();
        EXPECT_EQ(drvCtx.outName, c.out) << c.outType << " " << c.os << " " << c.main;
    }
    Reset();
    // A name given by the user is taken as it stands, with no prefix or ending added.
    drvCtx.outName = "given";
    drv_SetOutputName();
    EXPECT_EQ(drvCtx.outName, "given");
}

}  // namespace
