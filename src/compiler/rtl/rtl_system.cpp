// Program start and end, the start-up CPU check, and the system table:
// process, environment, directories, threads, mutexes, conditions and
// dynamic libraries.
#include <string>

#include "ast/ast.hpp"
#include "core/core.hpp"
#include "core/module.hpp"
#include "core/restart.hpp"
#include "rtl/rtl_table.hpp"
#include "symbols/sym_enum.hpp"

namespace {

constexpr int64_t MT = RTL_OPT_MT;
constexpr int64_t QP = RTL_OPT_QBPREFIX;
constexpr int64_t OV = RTL_OPT_OVERLOADED;

}  // namespace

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
    rtl_Row("dir", "zv_Dir", kString, kDefault, OV | QP, {rtl_ByRef(kcString), rtl_ByVal(kcLong, 33), rtl_ByRef(kLong)}),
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

void rtl_SystemModInit() { rtl_AddProcs(rtlSystemTable); }
void rtl_SystemModEnd() {}

// ---- thread callbacks ---------------------------------------------------------------------------

bool rtl_SystemCbThreads(SYMBOL*) {
    // modules compiled before the first thread procedure are compiled again
    // with the thread-safe runtime
    if (!coreEnv.opt[CORE_OPT_MULTITHREADED] && !(coreEnv.restartServed & CORE_RESTART_RTL))
        core_RequestRestart(CORE_RESTART_RTL);
    coreEnv.opt[CORE_OPT_MULTITHREADED] = -1;
    return true;
}

bool rtl_SystemCbThreadCall(SYMBOL* proc) {
    static RTL_ONCE once;
    if (rtl_OncePerPass(once)) core_AddLibrary("ffi");
    return rtl_SystemCbThreads(proc);
}
