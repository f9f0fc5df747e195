// Program start and end, the start-up CPU check, and the system table:
// process, environment, directories, threads, mutexes, conditions and
// dynamic libraries.
#include <string>

#include "ast/ast.hpp"
#include "core/backend_id.hpp"
#include "core/core.hpp"
#include "core/module.hpp"
#include "core/restart.hpp"
#include "rtl/rtl_table.hpp"
#include "symbols/sym_enum.hpp"
#include "symbols/symbols.hpp"

namespace {

// Short names keep the rows below compact. They are bit flags joined with |, so OV | QP carries
// both.
constexpr int64_t MT = RTL_OPT_MT;
constexpr int64_t QP = RTL_OPT_QBPREFIX;
constexpr int64_t OV = RTL_OPT_OVERLOADED;

}  // namespace

// Each row gives the name, the runtime symbol (null in most zv_ rows), result type, calling
// convention, option bits, an optional callback and the parameters. Rows that share a name, such
// as the three for sleep, carry OV and differ in parameters, dialect flags or both. A second
// argument to rtl_ByVal or rtl_ByRef is a default value, so "system" without an argument passes 0.
// In threadcreate, rtl_ProcPtr(1) claims the next two slots for the pointed-to procedure's
// parameter and result, so its five slots describe three real parameters. The end row must stay
// last because it marks where the table stops.
const RTL_PROC_ENTRY rtlSystemTable[] = {
    rtl_Row("zv_CpuDetect", nullptr, kULong, kCdecl, RTL_OPT_X86ONLY),
    rtl_Row("zv_Init", nullptr, kAny, kDefault, 0, {rtl_ByVal(kLong), rtl_ByVal(kZstrPtrPtr), rtl_ByVal(kLong)}),
    rtl_Row("zv_InitSignals", nullptr, kAny, kDefault, 0),
    rtl_Row("zv___main", "__main", kAny, kCdecl, 0),
    rtl_Row("zv_End", nullptr, kAny, kDefault, 0, {rtl_ByVal(kcLong)}),
    rtl_Row("zv_atexit", "atexit", kLong, kCdecl, 0, {rtl_ByVal(kAnyPtr)}),
    rtl_Row("command", "zv_Command", kString, kDefault, RTL_OPT_STRSUFFIX, {rtl_ByVal(kcLong, -1)}),
    rtl_Row("curdir", "zv_CurDir", kString, kDefault, QP),
    rtl_Row("exepath", "zv_ExePath", kString, kDefault, QP),
    rtl_Row("timer", "zv_Timer", kDouble, kDefault, 0),
    rtl_Row("time", "zv_Time", kString, kDefault, RTL_OPT_STRSUFFIX),
    rtl_Row("date", "zv_Date", kString, kDefault, RTL_OPT_STRSUFFIX),
    rtl_Row("shell", "zv_Shell", kLong, kDefault, 0, {rtl_ByRef(kcString, 0)}),
    rtl_Row("system", "zv_End", kAny, kDefault, 0, {rtl_ByVal(kcLong, 0)}),
    rtl_Row("stop", "zv_End", kAny, kDefault, 0, {rtl_ByVal(kcLong, 0)}),
    rtl_Row("run", "zv_Run", kLong, kDefault, 0, {rtl_ByRef(kcString), rtl_ByRef(kcString, 0)}),
    rtl_Row("chain", "zv_Chain", kLong, kDefault, 0, {rtl_ByRef(kcString)}),
    rtl_Row("exec", "zv_Exec", kLong, kDefault, QP, {rtl_ByRef(kcString), rtl_ByRef(kcString)}),
    rtl_Row("environ", "zv_GetEnviron", kString, kDefault, RTL_OPT_STRSUFFIX, {rtl_ByRef(kcString)}),
    rtl_Row("setenviron", "zv_SetEnviron", kLong, kDefault, 0, {rtl_ByRef(kcString)}),
    rtl_Row("sleep", "zv_Sleep", kAny, kDefault, OV | QP, {rtl_ByVal(kcLong, -1)}),
    rtl_Row("sleep", "zv_SleepQB", kAny, kDefault, OV | RTL_OPT_QBONLY, {rtl_ByVal(kcLong, -1)}),
    rtl_Row("sleep", "zv_SleepEx", kLong, kDefault, OV | RTL_OPT_ERRCHECK, {rtl_ByVal(kcLong), rtl_ByVal(kcLong)}),
    rtl_Row("dir", "zv_DirNext", kString, kDefault, OV | QP, {rtl_ByVal(kLongPtr, 0)}),
    rtl_Row("dir", "zv_DirNext64", kString, kDefault, OV | QP, {rtl_ByVal(kLongintPtr)}),
    rtl_Row("dir", "zv_DirNext", kString, kDefault, OV | QP, {rtl_ByRef(kLong)}),
    rtl_Row("dir", "zv_DirNext64", kString, kDefault, OV | QP, {rtl_ByRef(kLongint)}),
    rtl_Row("dir", "zv_Dir", kString, kDefault, OV | QP,
            {rtl_ByRef(kcString), rtl_ByVal(kcLong, 33), rtl_ByVal(kLongPtr, 0)}),
    rtl_Row("dir", "zv_Dir64", kString, kDefault, OV | QP,
            {rtl_ByRef(kcString), rtl_ByVal(kcLong, 33), rtl_ByVal(kLongintPtr)}),
    rtl_Row("dir", "zv_Dir", kString, kDefault, OV | QP,
            {rtl_ByRef(kcString), rtl_ByVal(kcLong, 33), rtl_ByRef(kLong)}),
    rtl_Row("dir", "zv_Dir64", kString, kDefault, OV | QP,
            {rtl_ByRef(kcString), rtl_ByVal(kcLong, 33), rtl_ByRef(kLongint)}),
    rtl_Row("settime", "zv_SetTime", kLong, kDefault, 0, {rtl_ByRef(kcString)}),
    rtl_Row("setdate", "zv_SetDate", kLong, kDefault, 0, {rtl_ByRef(kcString)}),
    // a SUB (BYVAL ANY PTR) to run, its parameter and the stack size
    rtl_Row("threadcreate", "zv_ThreadCreate", kAnyPtr, kDefault, MT | QP, rtl_SystemCbThreads,
            {rtl_ProcPtr(1), rtl_ByVal(kAnyPtr), rtl_Result(kAny), rtl_ByVal(kAnyPtr, 0), rtl_ByVal(kcInt, 0)}),
    rtl_Row("threadwait", "zv_ThreadWait", kAny, kDefault, MT | QP, rtl_SystemCbThreads, {rtl_ByVal(kAnyPtr)}),
    rtl_Row("zv_ThreadCall", nullptr, kAnyPtr, kCdecl, MT | QP, rtl_SystemCbThreadCall,
            {rtl_ByVal(kAnyPtr), rtl_ByVal(kcLong), rtl_ByVal(kcInt), rtl_ByVal(kcLong), rtl_VarArg()}),
    rtl_Row("mutexcreate", "zv_MutexCreate", kAnyPtr, kDefault, MT | QP),
    rtl_Row("mutexdestroy", "zv_MutexDestroy", kAny, kDefault, MT | QP, {rtl_ByVal(kAnyPtr)}),
    rtl_Row("mutexlock", "zv_MutexLock", kAny, kDefault, MT | QP, {rtl_ByVal(kAnyPtr)}),
    rtl_Row("mutexunlock", "zv_MutexUnlock", kAny, kDefault, MT | QP, {rtl_ByVal(kAnyPtr)}),
    rtl_Row("condcreate", "zv_CondCreate", kAnyPtr, kDefault, MT | QP),
    rtl_Row("conddestroy", "zv_CondDestroy", kAny, kDefault, MT | QP, {rtl_ByVal(kAnyPtr)}),
    rtl_Row("condsignal", "zv_CondSignal", kAny, kDefault, MT | QP, {rtl_ByVal(kAnyPtr)}),
    rtl_Row("condbroadcast", "zv_CondBroadcast", kAny, kDefault, MT | QP, {rtl_ByVal(kAnyPtr)}),
    rtl_Row("condwait", "zv_CondWait", kAny, kDefault, MT | QP, {rtl_ByVal(kAnyPtr), rtl_ByVal(kAnyPtr)}),
    rtl_Row("dylibload", "zv_DylibLoad", kAnyPtr, kDefault, QP, {rtl_ByRef(kcString)}),
    rtl_Row("dylibsymbol", "zv_DylibSymbol", kAnyPtr, kDefault, OV | QP, {rtl_ByVal(kAnyPtr), rtl_ByRef(kcString)}),
    rtl_Row("dylibsymbol", "zv_DylibSymbolByOrd", kAnyPtr, kDefault, OV | QP, {rtl_ByVal(kAnyPtr), rtl_ByVal(kcShort)}),
    rtl_Row("dylibfree", "zv_DylibFree", kAny, kDefault, QP, {rtl_ByVal(kAnyPtr)}),
    rtl_Row("beep", "zv_Beep", kAny, kDefault, 0),
    rtl_Row("mkdir", "zv_MkDir", kLong, kDefault, 0, {rtl_ByRef(kcString)}),
    rtl_Row("rmdir", "zv_RmDir", kLong, kDefault, 0, {rtl_ByRef(kcString)}),
    rtl_Row("chdir", "zv_ChDir", kLong, kDefault, 0, {rtl_ByRef(kcString)}),
    rtl_EndOfTable(),
};

// The builders below find their procedures by id, and rtl_BuildCall answers null for one that is
// not declared, so the table has to be registered before they run.
void rtl_SystemModInit() { rtl_AddProcs(rtlSystemTable); }
void rtl_SystemModEnd() {}

// ---- program start and end ---------------------------------------------------------------------

namespace {

// Appends a compare-and-branch to label, the message printed to the console
// with a new line, zv_End (1) and the label.
bool checkFails(AST_NODE* test, SYMBOL* label, const std::string& message) {
    // True means that all the pieces were appended, not that the check failed at run time. The
    // order matters: when the test holds, the program branches over the message and the zv_End
    // call.
    if (!test || !rtl_Append(test)) return false;
    SYMBOL* lit = sym_AddStringLiteral(message.c_str(), -1);
    if (!lit || !rtl_PrintValue(rtl_IntConst(0), false, false, ast_NewVar(lit, 0, DTYPE_INVALID, nullptr), false))
        return false;
    if (!rtl_ProgramEnd(rtl_IntConst(1))) return false;
    // The label goes last, so that a processor that passes continues right after the zv_End call.
    return rtl_Append(ast_NewLabel(label, true));
}

// Unsigned constants match the ULONG that zv_CpuDetect returns, so the shift, mask and compare
// below work on plain bits without a sign.
AST_NODE* uintConst(int64_t value) { return ast_NewIntConst(value, kUInt, nullptr); }

}  // namespace

// Appends the start-up calls in the order they must run: profiling and __main where the target
// needs them, then zv_Init, then signal handling and the CPU check. The result is the zv_Init
// statement, or null when that call could not be built.
AST_NODE* rtl_ProgramInit(AST_NODE* argc, AST_NODE* argv) {
    int64_t os = core_GetOption(CORE_OPT_TARGETOS);
    if (core_BackendIsGas()) {
        // Profiling start-up is emitted here for both Windows targets, but the __main call below
        // is for Win32 alone, not Cygwin.
        if ((os == TARGET_OS_WIN32 || os == TARGET_OS_CYGWIN) && core_GetOption(CORE_OPT_PROFILE))
            rtl_ProfileMonStartup();
        if (os == TARGET_OS_WIN32) rtl_Append(rtl_BuildCall(RTL_PROC___MAIN, {}));
    }

    AST_NODE* init = rtl_BuildCall(RTL_PROC_INIT, {argc, argv, rtl_IntConst(core_GetOption(CORE_OPT_LANG))});
    if (init) init = ast_AddStatement(init);

    // The CPU check sits inside this condition too, so a build without error checking, a dynamic
    // library or a JS target gets neither it nor the signal set-up.
    if (core_GetOption(CORE_OPT_ERRCHECK) && core_GetOption(CORE_OPT_OUTTYPE) != CORE_OUTTYPE_DYNAMICLIB &&
        os != TARGET_OS_JS) {
        rtl_Append(rtl_BuildCall(RTL_PROC_INITSIGNALS, {}));
        // The row of zv_CpuDetect is marked x86 only, so the check that calls it is limited to
        // that family.
        if (core_GetCpuFamily() == CPU_FAMILY_X86) rtl_CpuCheck();
    }
    return init;
}

// A null code ends the program with 0, while a failed CPU check passes 1.
bool rtl_ProgramEnd(AST_NODE* code) { return rtl_Append(rtl_BuildCall(RTL_PROC_END, {code ? code : rtl_IntConst(0)})); }

// Only builds the call, unlike rtl_ProgramEnd; the caller has to place it in the tree.
AST_NODE* rtl_AtExit(AST_NODE* address) { return rtl_BuildCall(RTL_PROC_ATEXIT, {address}); }

bool rtl_CpuCheck() {
    static const char* const kNames[] = {"386", "486", "586", "686"};
    int64_t cpu = core_GetOption(CORE_OPT_CPU);
    // Clamps the option to the four names: -1 becomes 0 (386) and 7 becomes 3 (686).
    int64_t index = cpu < 0 ? 0 : (cpu > 3 ? 3 : cpu);
    // Turns the index into the family number to compare with: 0 gives 3 for a 386, 3 gives 6 for a
    // 686.
    int64_t level = index + 3;

    SYMBOL* passed = sym_AddLabel(nullptr, 0);
    AST_NODE* detect = rtl_BuildCall(RTL_PROC_CPUDETECT, {});
    if (!passed || !detect) return false;
    // The family is in the top four bits of the 32-bit result: 0x60000000 shifted right by 28
    // gives 6, which passes a required level of 6 but would fail if it were 5.
    AST_NODE* family = ast_NewBinaryOp(AST_OP_SHR, detect, uintConst(28), nullptr, AST_BOPOPT_ALLOCRES);
    AST_NODE* test = ast_NewBinaryOp(AST_OP_GE, family, uintConst(level), passed, 0);
    std::string message = std::string("This program requires at least a ") + kNames[index] + " to run.";
    if (!checkFails(test, passed, message)) return false;

    // Only FPU setting 1 needs the second test; for other settings the family check is enough.
    if (core_GetOption(CORE_OPT_FPU) != 1) return true;
    constexpr int64_t kSseBits = 0x6000000;  // SSE and SSE2 (bits 25 and 26)
    SYMBOL* hasSse = sym_AddLabel(nullptr, 0);
    // A fresh call is needed because the first one is already part of the family test's tree.
    detect = rtl_BuildCall(RTL_PROC_CPUDETECT, {});
    if (!hasSse || !detect) return false;
    AST_NODE* bits = ast_NewBinaryOp(AST_OP_AND, detect, uintConst(kSseBits), nullptr, AST_BOPOPT_ALLOCRES);
    // Comparing with the whole mask demands both bits. With only bit 25 set the AND gives
    // 0x2000000, which is not 0x6000000, so the message is printed.
    test = ast_NewBinaryOp(AST_OP_EQ, bits, uintConst(kSseBits), hasSse, 0);
    return checkFails(test, hasSse, "This program requires SSE and SSE2 instructions to run.");
}

// ---- thread callbacks ---------------------------------------------------------------------------

bool rtl_SystemCbThreads(SYMBOL*) {
    // modules compiled before the first thread procedure are compiled again
    // with the thread-safe runtime
    if (!coreEnv.opt[CORE_OPT_MULTITHREADED] && !(coreEnv.restartServed & CORE_RESTART_RTL))
        core_RequestRestart(CORE_RESTART_RTL);
    // Set after the test above, which would otherwise find the option already on and never request
    // the restart. Once it is set, later thread procedures in the same pass request nothing more.
    coreEnv.opt[CORE_OPT_MULTITHREADED] = -1;
    return true;
}

// Does the work of rtl_SystemCbThreads as well, so a THREADCALL alone also switches the build to
// the thread-safe runtime.
bool rtl_SystemCbThreadCall(SYMBOL* proc) {
    // Static so that the record of the current pass survives between calls; the library is added
    // once per pass, and again after a restart.
    static RTL_ONCE once;
    if (rtl_OncePerPass(once)) core_AddLibrary("ffi");
    return rtl_SystemCbThreads(proc);
}
