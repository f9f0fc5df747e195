// Runtime-error checks with and without -e, -ex and -exx, ERROR, ON [LOCAL] ERROR
// with the saved handler, RESUME, ERR, and the program start and end.
#include "rtl/rtl_build_fixture.hpp"

namespace {

using namespace rtltest;

class RtlErrors : public RtlBuild {
protected:
    void SetUp() override {
        RtlBuild::SetUp();
        coreEnv.fileName = "m.bas";
    }
    void TearDown() override {
        coreEnv.fileName.clear();
        RtlBuild::TearDown();
    }
    // CLOSE #1, a statement of a procedure that returns an error code.
    static void closeOne() { rtl_FileClose(intc(1), false); }
};

TEST_F(RtlErrors, ErrorCheckWrapping) {
    // without -e and -ex the call stands alone
    EXPECT_EQ(body(closeOne), (Lines{"ZV_FILECLOSE(1)"}));

    // -e: a non-zero code jumps to the handler the runtime answers
    core_SetOption(CORE_OPT_ERRCHECK, -1);
    EXPECT_EQ(body(closeOne), (Lines{"BinaryOp == ZV_FILECLOSE(1) 0 goto $L1",
                                     "JumpIndirect ZV_ERRORTHROWAT(0, @{zvsc}m.bas, 0, 0)", "PlaceBlockEndLabel $L1"}));

    // -ex: a label before the call to resume at, and the addresses of both
    core_SetOption(CORE_OPT_RESUMEERR, -1);
    EXPECT_EQ(body(closeOne),
              (Lines{"PlaceBlockEndLabel $L1", "BinaryOp == ZV_FILECLOSE(1) 0 goto $L2",
                     "JumpIndirect ZV_ERRORTHROWAT(0, @{zvsc}m.bas, @$L1, @$L2)", "PlaceBlockEndLabel $L2"}));

    // -exx: the same wrapping; with the error location on, the procedure's
    // start saves the module and procedure names and its exit restores them
    for (int64_t opt : {CORE_OPT_EXTRAERRCHECK, CORE_OPT_ERRLOCATION, CORE_OPT_ARRAYBOUNDCHECK, CORE_OPT_NULLPTRCHECK})
        core_SetOption(opt, -1);
    EXPECT_EQ(bodyWithExit(closeOne),
              (Lines{"Store $t0 <- ZV_ERRORSETMODNAME(@{zvsc}m.bas)", "Store $t1 <- ZV_ERRORSETFUNCNAME(@{zvsc}P4)",
                     "PlaceBlockEndLabel $L1", "BinaryOp == ZV_FILECLOSE(1) 0 goto $L2",
                     "JumpIndirect ZV_ERRORTHROWAT(0, @{zvsc}m.bas, @$L1, @$L2)", "PlaceBlockEndLabel $L2",
                     "PlaceBlockEndLabel $L3", "ZV_ERRORSETFUNCNAME($t1)", "ZV_ERRORSETMODNAME($t0)"}));

    // RESUME support without the check: the label, then the call alone
    for (int64_t opt : {CORE_OPT_ERRCHECK, CORE_OPT_ERRLOCATION}) core_SetOption(opt, 0);
    EXPECT_EQ(body(closeOne), (Lines{"PlaceBlockEndLabel $L1", "ZV_FILECLOSE(1)"}));
}

TEST_F(RtlErrors, ErrorStatement) {
    // a resume label is placed also without RESUME support, and the addresses are 0
    EXPECT_EQ(body([] { rtl_ErrorThrow(intc(5), 10, "m.bas"); }),
              (Lines{"PlaceBlockEndLabel $L1", "JumpIndirect ZV_ERRORTHROWEX(5, 10, @{zvsc}m.bas, 0, 0)",
                     "PlaceBlockEndLabel $L2"}));
    core_SetOption(CORE_OPT_RESUMEERR, -1);
    EXPECT_EQ(body([] { rtl_ErrorThrow(intc(5), 10, "m.bas"); }),
              (Lines{"PlaceBlockEndLabel $L1", "JumpIndirect ZV_ERRORTHROWEX(5, 10, @{zvsc}m.bas, @$L1, @$L2)",
                     "PlaceBlockEndLabel $L2"}));
}

TEST_F(RtlErrors, ResumeAndErr) {
    EXPECT_EQ(body([] {
                  rtl_ErrorResume(false);
                  rtl_ErrorResume(true);
                  rtl_ErrorSetNum(intc(3));
                  ast_AddStatement(rtl_ErrorGetNum());
              }),
              (Lines{"JumpIndirect ZV_ERRORRESUME()", "JumpIndirect ZV_ERRORRESUMENEXT()", "ZV_ERRORSETNUM(3)",
                     "ZV_ERRORGETNUM()"}));
}

// ON LOCAL ERROR inside a procedure saves the previous handler once; the
// saved-handler temporary is marked unsaved when the procedure is entered;
// whichever ON LOCAL ERROR runs first saves the handler before it, and the
// exit restores the handler only when a save ran, so a LOCAL handler set in a
// branch that did not run never installs an unset one.
TEST_F(RtlErrors, OnLocalErrorRestoresOnlyASavedHandler) {
    SYMBOL* handler = sym_AddLabel("HANDLER", 0);
    auto address = [&] { return ast_NewAddressOf(ast_NewVar(handler, 0, DTYPE_INVALID, nullptr)); };
    EXPECT_EQ(bodyWithExit([&] {
                  ast_AddStatement(ast_NewLabel(handler, false));
                  rtl_ErrorSetHandler(address(), true);
                  rtl_ErrorSetHandler(address(), true);
              }),
              (Lines{
                  "Store $t0 <- -1",  // at entry
                  "PlaceLabel HANDLER",
                  // each one saves the previous handler unless one has run before
                  "Store $t1 <- ZV_ERRORSETHANDLER(@HANDLER)",
                  "BinaryOp <> $t0 -1 goto $L1",
                  "Store $t0 <- $t1",
                  "PlaceBlockEndLabel $L1",
                  "Store $t2 <- ZV_ERRORSETHANDLER(@HANDLER)",
                  "BinaryOp <> $t0 -1 goto $L2",
                  "Store $t0 <- $t2",
                  "PlaceBlockEndLabel $L2",
                  "PlaceBlockEndLabel $L3",  // the exit
                  "BinaryOp == $t0 -1 goto $L4",
                  "ZV_ERRORSETHANDLER($t0)",
                  "PlaceBlockEndLabel $L4",
              }));
}

TEST_F(RtlErrors, OnErrorAtModuleLevelSavesNothing) {
    SYMBOL* handler = sym_AddLabel("HANDLER", 0);
    coreEnv.mainProc = sym_PreAddProc(nullptr);
    coreEnv.currentProc = coreEnv.mainProc;
    rtl_ErrorSetHandler(ast_NewAddressOf(ast_NewVar(handler, 0, DTYPE_INVALID, nullptr)), true);
    EXPECT_EQ(sym_ProcGetExt(coreEnv.mainProc)->savedErrHandler, nullptr);
    sym_DeleteProc(coreEnv.mainProc);
    coreEnv.mainProc = nullptr;
    coreEnv.currentProc = nullptr;
}

TEST_F(RtlErrors, ModuleAndProcedureNamesAreSaved) {
    SYMBOL* p = proc({}, DTYPE_BASE_ANY, "Q");
    AST_NODE* save = rtl_ErrorSetFuncName(p, str("Q"));
    ASSERT_NE(save, nullptr);
    EXPECT_EQ(ast_NodeClass(save), AST_CLASS_ASSIGN);
    SYMBOL* temp = sym_ProcGetExt(p)->savedFuncName;
    ASSERT_NE(temp, nullptr);
    EXPECT_EQ(temp->dtype, kZstrPtr);
    ast_DeleteTree(save);
    AST_NODE* plain = rtl_ErrorSetModName(nullptr, str("m.bas"));
    EXPECT_EQ(ast_NodeClass(plain), AST_CLASS_CALL);
    ast_DeleteTree(plain);
}

// ---- program start and end ------------------------------------------------------------------------

class RtlProgram : public RtlBuild {
protected:
    // The statements of a main procedure's start and end.
    Lines program(
        const symtest::Target& t, const std::function<void()>& options = [] {}) {
        restart(t, IR_CAP_FLOAT_IMM | IR_CAP_OPS_BY_QUERY);
        options();
        return body([&] {
            SYMBOL* argc = global("ARGC", DTYPE_BASE_LONG);
            SYMBOL* argv = global("ARGV", kZstrPtrPtr);
            rtl_ProgramInit(var(argc), var(argv));
            rtl_ProgramEnd(nullptr);
        });
    }
};

TEST_F(RtlProgram, StartAndEnd) {
    EXPECT_EQ(program({}), (Lines{"ZV_INIT(ARGC, ARGV, 0)", "ZV_END(0)"}));
    // -e: the signal handlers; on x86-64 no CPU check
    EXPECT_EQ(program({}, [] { core_SetOption(CORE_OPT_ERRCHECK, -1); }),
              (Lines{"ZV_INIT(ARGC, ARGV, 0)", "ZV_INITSIGNALS()", "ZV_END(0)"}));
    // a dynamic library and the js target get neither
    EXPECT_EQ(program({},
                      [] {
                          core_SetOption(CORE_OPT_ERRCHECK, -1);
                          core_SetOption(CORE_OPT_OUTTYPE, CORE_OUTTYPE_DYNAMICLIB);
                      }),
              (Lines{"ZV_INIT(ARGC, ARGV, 0)", "ZV_END(0)"}));
    // the dialect is passed on
    EXPECT_EQ(program({TARGET_OS_LINUX, TARGET_CPU_X86_64, DIALECT_QB}),
              (Lines{"ZV_INIT(ARGC, ARGV, 3)", "ZV_END(0)"}));
}

TEST_F(RtlProgram, Win32AssemblerStartWithProfiling) {
    EXPECT_EQ(program({TARGET_OS_WIN32, TARGET_CPU_686, DIALECT_ZV, CORE_BACKEND_GAS},
                      [] { core_SetOption(CORE_OPT_PROFILE, -1); }),
              (Lines{"ZV_MCOUNT()",  // every body's profiling hook
                     "ZV__MONSTARTUP()", "ZV___MAIN()", "ZV_INIT(ARGC, ARGV, 0)", "ZV_END(0)"}));
    // the C backend for 64-bit Windows: only the runtime's start
    EXPECT_EQ(program({TARGET_OS_WIN32, TARGET_CPU_X86_64}, [] { core_SetOption(CORE_OPT_PROFILE, -1); }),
              (Lines{"ZV_MCOUNT()", "ZV_INIT(ARGC, ARGV, 0)", "ZV_END(0)"}));
}

TEST_F(RtlProgram, CpuCheckOf32BitTargets) {
    Lines lines = program({TARGET_OS_LINUX, TARGET_CPU_PENTIUM4}, [] {
        core_SetOption(CORE_OPT_ERRCHECK, -1);
        core_SetOption(CORE_OPT_FPU, 1);
    });
    EXPECT_EQ(lines, (Lines{
                         "ZV_INIT(ARGC, ARGV, 0)",
                         "ZV_INITSIGNALS()",
                         // the family level in bits 28 to 31 must reach 6
                         "BinaryOp SHR ZV_CPUDETECT() 28 -> r1",
                         "BinaryOp >= r1 6 goto $L1",
                         "ZV_PRINTSTRING(0, ZV_STRALLOCTEMPDESCZEX(@{zvsc}This program requires at least a 686 to "
                         "run., 44), 1)",
                         "ZV_END(1)",
                         "PlaceBlockEndLabel $L1",
                         // SSE and SSE2
                         "BinaryOp AND ZV_CPUDETECT() 100663296 -> r4",
                         "BinaryOp == r4 100663296 goto $L2",
                         "ZV_PRINTSTRING(0, ZV_STRALLOCTEMPDESCZEX(@{zvsc}This program requires SSE and SSE2 "
                         "instructions to run., 55), 1)",
                         "ZV_END(1)",
                         "PlaceBlockEndLabel $L2",
                         "ZV_END(0)",
                     }));
}

}  // namespace
