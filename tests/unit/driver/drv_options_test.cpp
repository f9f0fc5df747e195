// The option table and what each option does to the driver and options records.
#include <algorithm>
#include <climits>

#include "core/restart.hpp"
#include "drv_fixture.hpp"

namespace {

using DrvOptions = DrvTest;

// Feeds option texts to the driver through Args and checks where they land: in fields of drvCtx,
// in core options or in the lists of coreEnv. The choices of backend, CPU and assembler syntax
// wait in drvCtx until drv_FinishOptions carries them over to the core options. Tests that apply
// many rows in this process call Reset before each row, because options build on what earlier ones
// left. A dialect given by the source, unlike one from the command line, is only noted and asks
// for a restart.
TEST_F(DrvOptions, TableNamesAndLookup) {
    // A row's id is its index, so two rows with the same name would fail here: the lookup can
    // return only one of them.
    for (int64_t id = 0; id < DRV_OPT_COUNT; ++id) EXPECT_EQ(drv_LookupOption(drvOptionTable[id].name), id) << id;
    // Names are stored without their first dash, so "-version" stands for --version, and case
    // matters: "c" and "C" are different options. The plain numbers 0, 43 and 70 pin the order of
    // the table, so a row inserted before one of them shifts it and fails here.
    struct {
        const char* name;
        int64_t id;
    } cases[] = {
        {"c", DRV_OPT_C},          {"C", DRV_OPT_CKEEP},      {"r", DRV_OPT_R},          {"R", DRV_OPT_RKEEP},
        {"rr", DRV_OPT_RR},        {"RR", DRV_OPT_RRKEEP},    {"-version", DRV_OPT_VERSION},
        {"-help", DRV_OPT_HELP},   {"-v", -1},                {"V", -1},                 {"", -1},
        {"Version", -1},           {"o", 43},                 {"z", 70},                 {"a", 0},
    };
    for (auto& c : cases) EXPECT_EQ(drv_LookupOption(c.name), c.id) << c.name;
}

TEST_F(DrvOptions, TableRows) {
    // a sample of the rows: takes value, in a directive, module restart, full restart
    struct {
        int64_t id;
        bool value, directive, module, full;
    } cases[] = {
        {DRV_OPT_ARCH, true, true, true, true},     {DRV_OPT_ASM, true, true, false, true},
        {DRV_OPT_C, false, true, true, false},      {DRV_OPT_HELP, false, false, false, false},
        {DRV_OPT_PRINT, true, false, false, false}, {DRV_OPT_ZVGFX, false, true, false, false},
        {DRV_OPT_PIC, false, true, false, true},    {DRV_OPT_LANG, true, true, true, false},
        {DRV_OPT_VERSION, false, true, false, false}, {DRV_OPT_O, true, true, true, true},
    };
    // The enum value indexes the table directly, so the enum and the rows must stay in the same
    // order.
    for (auto& c : cases) {
        const DRV_OPTIONINFO& row = drvOptionTable[c.id];
        EXPECT_EQ(row.takesValue, c.value) << row.name;
        EXPECT_EQ(row.inDirective, c.directive) << row.name;
        EXPECT_EQ(row.moduleRestart, c.module) << row.name;
        EXPECT_EQ(row.fullRestart, c.full) << row.name;
    }
}

// Reading takes an optional minus and then digits, and stops at the first other character, so
// "12x" gives 12 but is not complete. Without a digit the result is 0 and incomplete, and a plus
// sign is not accepted. A number beyond 64 bits stops at the nearest limit and still counts as
// complete.
TEST_F(DrvOptions, NumbersReadFromText) {
    struct {
        const char* text;
        int64_t value;
        bool complete;
    } cases[] = {
        {"12", 12, true},      {"-12", -12, true},     {"12x", 12, false},   {"x", 0, false},
        {"", 0, false},        {"-", 0, false},        {"+1", 0, false},     {"007", 7, true},
        {"99999999999999999999", INT64_MAX, true},     {"-99999999999999999999", INT64_MIN, true},
        {"4294967297", 4294967297, true},
    };
    for (auto& c : cases) {
        // Starts as the opposite of the expected answer, so a call that never writes the flag
        // fails.
        bool complete = !c.complete;
        EXPECT_EQ(drv_ReadInt(c.text, &complete), c.value) << c.text;
        EXPECT_EQ(complete, c.complete) << c.text;
    }
}

// Values are limited while still 64 bits wide. For -O, 4294967297 is 2^32 + 1 and would turn into
// level 1 if cut to 32 bits; the expected level is 3. Sizes for -t are in units of 1024 bytes with
// a floor of 65536 bytes, and the largest result is the highest multiple of 1024 that fits. Text
// without a number gives level 0 for -O, while -maxerr uses the digits it finds, so "5x" means 5.
TEST_F(DrvOptions, NumericOptionsClampInsteadOfWrapping) {
    struct {
        std::vector<std::string> args;
        CORE_OPT opt;
        int64_t value;
    } cases[] = {
        {{"-O", "max"}, CORE_OPT_OPTLEVEL, 3},
        {{"-O", "9"}, CORE_OPT_OPTLEVEL, 3},
        {{"-O", "-2"}, CORE_OPT_OPTLEVEL, 0},
        {{"-O", "fast"}, CORE_OPT_OPTLEVEL, 0},
        {{"-O", "2"}, CORE_OPT_OPTLEVEL, 2},
        {{"-O", "4294967297"}, CORE_OPT_OPTLEVEL, 3},
        {{"-t", "0"}, CORE_OPT_STACKSIZE, 65536},
        {{"-t", "-5"}, CORE_OPT_STACKSIZE, 2097152},  // a negative size asks for the default
        {{"-t", "-99999999999999999999"}, CORE_OPT_STACKSIZE, 2097152},
        {{"-t", "4096"}, CORE_OPT_STACKSIZE, 4096 * 1024},
        {{"-t", "99999999999999999999"}, CORE_OPT_STACKSIZE, INT64_MAX / 1024 * 1024},
        {{"-maxerr", "inf"}, CORE_OPT_MAXERRORS, INT_MAX},
        {{"-maxerr", "5"}, CORE_OPT_MAXERRORS, 5},
        {{"-maxerr", "5x"}, CORE_OPT_MAXERRORS, 5},
        {{"-maxerr", "99999999999"}, CORE_OPT_MAXERRORS, INT_MAX},
    };
    for (auto& c : cases) {
        Reset();
        Args(c.args);
        EXPECT_EQ(core_GetOption(c.opt), c.value) << c.args[0] << " " << c.args[1];
    }
}

// Each statement runs in a child process, so the exit does not end the test program and the
// parent's drvCtx stays as it was.
TEST_F(DrvOptions, BadValuesEndTheRun) {
    const std::vector<std::string> cases[] = {
        {"-maxerr", "0"}, {"-maxerr", "x"}, {"-gen", "gas32"}, {"-asm", "Intel"}, {"-fpu", "x86"},
        {"-vec", "3"},    {"-print", "X"},  {"-z", "nothing"}, {"-lang", "c"},    {"-target", "js"},
    };
    // The expected message is a regular expression with the value pasted in, so a new row whose
    // value holds characters special to such expressions must escape them.
    for (auto& c : cases)
        EXPECT_EXIT(Args(c), ::testing::ExitedWithCode(1), "error 81: Invalid command-line option, \"" + c[1] + "\"")
            << c[0];
    // Here the message quotes the option together with its value, so this case cannot share the
    // loop's pattern.
    EXPECT_EXIT(Args({"-arch", "i686"}), ::testing::ExitedWithCode(1), "\"-arch i686\"");
}

// A number sets the level and leaves the flags alone. A named check adds its flag and raises the
// level to at least 1, so "2" followed by "pedantic" stays at 2; constness is the exception and
// leaves the level at 0. "none" gives level 4 and an unknown word gives 0. Giving "param" after
// "pedantic" changes nothing, as its bit is already in the mask.
TEST_F(DrvOptions, WarningLevelsAndChecks) {
    struct {
        std::vector<std::string> values;
        int64_t flags, level;
    } cases[] = {
        {{"2"}, 0, 2},
        {{"whatever"}, 0, 0},
        {{"all"}, 0, 0},
        {{"none"}, 0, 4},
        {{"param"}, CORE_WARN_PARAM, 1},
        {{"pedantic"}, 4294965527, 1},
        {{"2", "pedantic"}, 4294965527, 2},
        {{"constness"}, CORE_WARN_CONSTNESS, 0},
        {{"funcptr", "3"}, CORE_WARN_FUNCPTR, 3},
        {{"escape", "next", "signedness", "suffix", "error", "upcast"},
         CORE_WARN_ESCAPE | CORE_WARN_NEXT | CORE_WARN_SIGNEDNESS | CORE_WARN_SUFFIX | CORE_WARN_ERROR |
             CORE_WARN_UPCAST,
         1},
        {{"pedantic", "param"}, 4294965527, 1},
    };
    for (auto& c : cases) {
        Reset();
        // Each value goes in as an option of its own, in row order, because flags add up across
        // options while a later number replaces the level.
        for (auto& v : c.values) Args({"-w", v});
        EXPECT_EQ(core_GetOption(CORE_OPT_WARNFLAGS), c.flags) << c.values[0];
        EXPECT_EQ(core_GetOption(CORE_OPT_WARNLEVEL), c.level) << c.values[0];
    }
}

TEST_F(DrvOptions, OptionsThatSetCoreOptions) {
    struct {
        std::vector<std::string> args;
        std::vector<CORE_OPT> set;
    } cases[] = {
        {{"-e"}, {CORE_OPT_ERRCHECK, CORE_OPT_UNWINDINFO}},
        {{"-ex"}, {CORE_OPT_ERRCHECK, CORE_OPT_RESUMEERR, CORE_OPT_UNWINDINFO}},
        {{"-exx"},
         {CORE_OPT_ERRCHECK, CORE_OPT_RESUMEERR, CORE_OPT_EXTRAERRCHECK, CORE_OPT_ERRLOCATION,
          CORE_OPT_ARRAYBOUNDCHECK, CORE_OPT_NULLPTRCHECK, CORE_OPT_UNWINDINFO}},
        {{"-earray"}, {CORE_OPT_ARRAYBOUNDCHECK}},
        {{"-eassert"}, {CORE_OPT_ASSERT}},
        {{"-edebug"}, {CORE_OPT_DEBUG}},
        {{"-edebuginfo"}, {CORE_OPT_DEBUGINFO}},
        {{"-elocation"}, {CORE_OPT_ERRLOCATION}},
        {{"-enullptr"}, {CORE_OPT_NULLPTRCHECK}},
        {{"-eunwind"}, {CORE_OPT_UNWINDINFO}},
        {{"-g"}, {CORE_OPT_DEBUG, CORE_OPT_DEBUGINFO, CORE_OPT_ASSERT}},
        {{"-pic"}, {CORE_OPT_PIC}},
        {{"-profile"}, {CORE_OPT_PROFILE}},
        {{"-mt"}, {CORE_OPT_MULTITHREADED}},
        {{"-zvgfx"}, {CORE_OPT_GFXLIB}},
        {{"-export"}, {CORE_OPT_EXPORT}},
        {{"-pp"}, {CORE_OPT_PPONLY}},
        {{"-showincludes"}, {CORE_OPT_SHOWINCLUDES}},
        {{"-z", "GOSUB-SETJMP"}, {CORE_OPT_GOSUBSETJMP}},
        {{"-z", "valist-as-ptr"}, {CORE_OPT_VALISTASPTR}},
        {{"-z", "no-thiscall"}, {CORE_OPT_NOTHISCALL}},
        {{"-z", "no-fastcall"}, {CORE_OPT_NOFASTCALL}},
        {{"-z", "zvrt"}, {CORE_OPT_ALTRUNTIME}},
        {{"-z", "nocmdline"}, {CORE_OPT_NOCMDLINE}},
        {{"-z", "retinflts"}, {CORE_OPT_RETINFLTS}},
    };
    // Only options listed here are compared, so a switch added to a row above must be added here
    // too, or its check is silently skipped. The list also catches side effects: whatever a row
    // does not name must stay 0.
    const CORE_OPT watched[] = {
        CORE_OPT_ERRCHECK,    CORE_OPT_RESUMEERR,   CORE_OPT_EXTRAERRCHECK, CORE_OPT_ERRLOCATION,
        CORE_OPT_ARRAYBOUNDCHECK, CORE_OPT_NULLPTRCHECK, CORE_OPT_UNWINDINFO, CORE_OPT_ASSERT,
        CORE_OPT_DEBUG,       CORE_OPT_DEBUGINFO,   CORE_OPT_PIC,           CORE_OPT_PROFILE,
        CORE_OPT_MULTITHREADED, CORE_OPT_GFXLIB,    CORE_OPT_EXPORT,        CORE_OPT_PPONLY,
        CORE_OPT_SHOWINCLUDES, CORE_OPT_GOSUBSETJMP, CORE_OPT_VALISTASPTR,  CORE_OPT_NOTHISCALL,
        CORE_OPT_NOFASTCALL,  CORE_OPT_ALTRUNTIME,  CORE_OPT_NOCMDLINE,     CORE_OPT_RETINFLTS,
    };
    for (auto& c : cases) {
        // Zeroes this range of core options before each row, as TearDown does after each test, so
        // that a -z switch of one row is not seen by the next.
        for (int64_t n = CORE_OPT_VALISTASPTR; n <= CORE_OPT_ALTRUNTIME; ++n) core_SetOption(n, 0);
        Reset();
        Args(c.args);
        for (CORE_OPT w : watched) {
            bool expected = std::find(c.set.begin(), c.set.end(), w) != c.set.end();
            // An option that is on holds -1, not 1, so a comparison with 1 would fail.
            EXPECT_EQ(core_GetOption(w), expected ? -1 : 0) << c.args[0] << " option " << w;
        }
    }
}

// The lower-case forms -c, -r and -rr stop early and make the output type an object, while -C, -R
// and -RR keep the same kind of file but go on to an executable. For example, -r sets
// stopAfterModules and keepIntermediate, and -R sets only keepIntermediate. -pp stops after the
// modules too, yet leaves the output type at executable.
TEST_F(DrvOptions, OutputKindsAndStopPoints) {
    struct {
        const char* arg;
        int64_t outType;
        bool stopModules, keepInter, stopC, keepAsm, keepObj;
    } cases[] = {
        {"-c", CORE_OUTTYPE_OBJECT, false, false, false, false, true},
        {"-C", CORE_OUTTYPE_EXECUTABLE, false, false, false, false, true},
        {"-lib", CORE_OUTTYPE_STATICLIB, false, false, false, false, false},
        {"-dll", CORE_OUTTYPE_DYNAMICLIB, false, false, false, false, false},
        {"-dylib", CORE_OUTTYPE_DYNAMICLIB, false, false, false, false, false},
        {"-r", CORE_OUTTYPE_OBJECT, true, true, false, false, false},
        {"-R", CORE_OUTTYPE_EXECUTABLE, false, true, false, false, false},
        {"-rr", CORE_OUTTYPE_OBJECT, false, false, true, true, false},
        {"-RR", CORE_OUTTYPE_EXECUTABLE, false, false, false, true, false},
        {"-pp", CORE_OUTTYPE_EXECUTABLE, true, false, false, false, false},
    };
    for (auto& c : cases) {
        Reset();
        Args({c.arg});
        EXPECT_EQ(core_GetOption(CORE_OPT_OUTTYPE), c.outType) << c.arg;
        EXPECT_EQ(drvCtx.stopAfterModules, c.stopModules) << c.arg;
        EXPECT_EQ(drvCtx.keepIntermediate, c.keepInter) << c.arg;
        EXPECT_EQ(drvCtx.stopAfterCCompile, c.stopC) << c.arg;
        EXPECT_EQ(drvCtx.keepFinalAsm, c.keepAsm) << c.arg;
        EXPECT_EQ(drvCtx.keepObjects, c.keepObj) << c.arg;
    }
}

TEST_F(DrvOptions, ThreadSafeRuntimeGiven) {
    // mtGiven records that -mt itself was seen, apart from the core option that -mt also sets.
    EXPECT_FALSE(drvCtx.mtGiven);
    Args({"-mt"});
    EXPECT_TRUE(drvCtx.mtGiven);
}

TEST_F(DrvOptions, ToolOptionTextsAreFramedByBlanks) {
    // Commas become blanks, and each text gets a blank before and after it, so options given one
    // after another cannot run together. "a,b" becomes " a b ", and a second one follows it with
    // two blanks between. ",," is two blanks inside two more, four in all. Repeated texts are
    // kept, unlike the names in the sets.
    Args({"-Wl", "a,b", "-Wl", "a,b", "-Wa", "--x", "-Wc", ",,"});
    EXPECT_EQ(drvCtx.linkOptions, " a b  a b ");
    EXPECT_EQ(drvCtx.asmOptions, " --x ");
    EXPECT_EQ(drvCtx.ccOptions, "    ");
}

TEST_F(DrvOptions, TextsAndSets) {
    // -nolib splits its value at commas and drops empty parts, so "a,,b," gives a and b. The sets
    // hold a name once however often it is given. A path loses its trailing slash, except "/"
    // itself, which would otherwise become empty.
    Args({"-nolib", "a,,b,", "-nolib", "a", "-l", "m", "-l", "m", "-p", "dir/", "-p", "/", "-x", "out",
          "-entry", "start", "-map", "m.map", "-title", "T", "-buildprefix", "i686-w64-", "-s", "console",
          "-m", "main.bas", "-static", "-nostrip", "-nodeflibs", "-v", "-help"});
    EXPECT_EQ(SetItems(drvCtx.excludedLibs), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(SetItems(drvCtx.libs), (std::vector<std::string>{"m"}));
    EXPECT_EQ(SetItems(drvCtx.libPaths), (std::vector<std::string>{"dir", "/"}));
    EXPECT_EQ(drvCtx.outName, "out");
    EXPECT_EQ(drvCtx.entryName, "start");
    EXPECT_EQ(drvCtx.mapFile, "m.map");
    EXPECT_EQ(drvCtx.title, "T");
    EXPECT_EQ(drvCtx.buildPrefix, "i686-w64-");
    EXPECT_EQ(drvCtx.subsystem, "console");
    // The console subsystem leaves the GUI option at 0.
    EXPECT_EQ(core_GetOption(CORE_OPT_GUI), 0);
    EXPECT_EQ(drvCtx.mainName, "main.bas");
    EXPECT_TRUE(drvCtx.mainGiven);
    EXPECT_TRUE(drvCtx.isStatic);
    EXPECT_FALSE(drvCtx.strip);
    EXPECT_TRUE(drvCtx.noDefLibs);
    EXPECT_TRUE(drvCtx.verbose);
    EXPECT_TRUE(drvCtx.help);
    // Later options override earlier ones: -strip undoes the -nostrip above, and gui replaces
    // console. The GUI option then holds 1, not the -1 used by the plain switches.
    Args({"-s", "gui", "-strip"});
    EXPECT_EQ(core_GetOption(CORE_OPT_GUI), 1);
    EXPECT_TRUE(drvCtx.strip);
}

TEST_F(DrvOptions, LongTextsAreKeptWhole) {
    // A thousand characters is enough to show up a short fixed buffer or a cut-off copy on the way
    // into the record.
    std::string longName(1000, 'n');
    Args({"-x", longName, "-entry", longName, "-title", longName, "-prefix", "/" + longName + "/"});
    EXPECT_EQ(drvCtx.outName, longName);
    EXPECT_EQ(drvCtx.entryName, longName);
    EXPECT_EQ(drvCtx.title, longName);
    // The prefix already ends in a slash, so the setup must not add a second one.
    drv_SetupPrefix();
    EXPECT_EQ(drvCtx.prefix, "/" + longName + "/");
}

TEST_F(DrvOptions, IncludePathsDefinesAndPreIncludes) {
    Args({"-i", "inc/", "-d", "X=1", "-include", "pre.bi"});
    // New entries go to the end of each list, so the tail is the one just given, whatever stood
    // there before. The include path loses its trailing slash, and the define is kept as one text
    // with its value.
    EXPECT_STREQ(zvstr_Text(static_cast<ZVSTRING*>(list_Tail(&coreEnv.includeDirs))), "inc");
    EXPECT_STREQ(zvstr_Text(static_cast<ZVSTRING*>(list_Tail(&coreEnv.defines))), "X=1");
    EXPECT_STREQ(zvstr_Text(static_cast<ZVSTRING*>(list_Tail(&coreEnv.preIncludes))), "pre.bi");
}

// The driver installs the handler that takes a #cmdline line's options.
TEST_F(DrvOptions, CmdlineOptionsOfTheSourceReachTheDriver) {
    core_ProcessCmdLineOptions("-lang deprecated");
    // The outcome matches options passed to Args with fromSource set: the dialect is stored for
    // the restart, and a restart of the module is requested.
    EXPECT_EQ(core_GetOption(CORE_OPT_RESTARTLANG), DIALECT_DEPRECATED);
    EXPECT_EQ(coreEnv.restartRequested, CORE_RESTART_MODULE);
}

TEST_F(DrvOptions, DialectOptions) {
    // On the command line the dialect takes effect at once and no restart is noted, so RESTARTLANG
    // stays -1. The name matches in any case.
    Args({"-lang", "QB"});
    EXPECT_EQ(core_GetOption(CORE_OPT_LANG), DIALECT_QB);
    EXPECT_EQ(drvCtx.cmdlineDialect, DIALECT_QB);
    EXPECT_EQ(core_GetOption(CORE_OPT_RESTARTLANG), -1);

    Reset();
    // A forced dialect wins over a later -lang, and cmdlineDialect keeps the forced one as well.
    Args({"-forcelang", "zv", "-lang", "qb"});
    EXPECT_EQ(core_GetOption(CORE_OPT_LANG), DIALECT_ZV);
    EXPECT_EQ(core_GetOption(CORE_OPT_FORCELANG), -1);
    EXPECT_EQ(drvCtx.cmdlineDialect, DIALECT_ZV);

    Reset();
    // The module is already being compiled when the source names a dialect, so the change is left
    // to a restart.
    Args({"-lang", "deprecated"}, true);
    EXPECT_EQ(core_GetOption(CORE_OPT_RESTARTLANG), DIALECT_DEPRECATED);
    EXPECT_EQ(coreEnv.restartRequested, CORE_RESTART_MODULE);

    Reset();
    Args({"-forcelang", "zvlite"});
    Args({"-forcelang", "qb"}, true);  // warning 30, nothing changes
    EXPECT_EQ(core_GetOption(CORE_OPT_LANG), DIALECT_ZVLITE);
    // Still -1: with the dialect forced on the command line, the source cannot even ask for a
    // restart.
    EXPECT_EQ(core_GetOption(CORE_OPT_RESTARTLANG), -1);
}

TEST_F(DrvOptions, ChoicesWaitForFinalisation) {
    Args({"-gen", "LLVM", "-asm", "att", "-arch", "native", "-print", "zvlibdir"});
    EXPECT_EQ(drvCtx.backendChoice, CORE_BACKEND_LLVM);
    EXPECT_EQ(drvCtx.asmSyntaxChoice, 1);
    EXPECT_EQ(drvCtx.cpuChoice, TARGET_CPU_X86_64);
    EXPECT_TRUE(drvCtx.nativeCpu);
    EXPECT_EQ(drvCtx.printQuery, DRV_PRINT_ZVLIBDIR);
    // LLVM has been chosen above, but the core option keeps its earlier value until
    // drv_FinishOptions runs.
    EXPECT_EQ(core_GetOption(CORE_OPT_BACKEND), CORE_BACKEND_GCC);
    // A later -arch replaces the earlier one completely, so the native mark must go as well.
    Args({"-arch", "686"});
    EXPECT_FALSE(drvCtx.nativeCpu);
    EXPECT_EQ(core_GetOption(CORE_OPT_CPU), TARGET_CPU_X86_64);
    // From here on the core options show the last choices given: 686 rather than native, LLVM and
    // assembler syntax 1.
    drv_FinishOptions();
    EXPECT_EQ(core_GetOption(CORE_OPT_CPU), TARGET_CPU_686);
    EXPECT_EQ(core_GetOption(CORE_OPT_BACKEND), CORE_BACKEND_LLVM);
    EXPECT_EQ(core_GetOption(CORE_OPT_ASMSYNTAX), 1);
}

TEST_F(DrvOptions, FpuModesAndVectorisation) {
    struct {
        const char* opt;
        const char* value;
        CORE_OPT number;
        int64_t expect;
    } cases[] = {
        {"-fpu", "x87", CORE_OPT_FPU, 0},     {"-fpu", "FPU", CORE_OPT_FPU, 0},
        {"-fpu", "sse", CORE_OPT_FPU, 1},     {"-fpmode", "fast", CORE_OPT_FPMODE, 1},
        {"-fpmode", "Precise", CORE_OPT_FPMODE, 0}, {"-vec", "none", CORE_OPT_VECTORIZE, 0},
        {"-vec", "0", CORE_OPT_VECTORIZE, 0}, {"-vec", "1", CORE_OPT_VECTORIZE, 1},
        {"-vec", "2", CORE_OPT_VECTORIZE, 2},
    };
    for (auto& c : cases) {
        Reset();
        // No row expects 7, so a row that expects 0 passes only if the option really wrote its
        // value, not because 0 was there already.
        core_SetOption(c.number, 7);
        Args({c.opt, c.value});
        EXPECT_EQ(core_GetOption(c.number), c.expect) << c.opt << " " << c.value;
    }
}

}  // namespace
