// Function profiling: the counting hook at every procedure entry and the
// explicit profiler start of 32-bit Windows programs.
#include "ast/ast.hpp"
#include "core/core.hpp"
#include "rtl/rtl_table.hpp"

const RTL_PROC_ENTRY rtlMcountTable[] = {
    rtl_Row("zv_mcount", "mcount", kAny, kCdecl, 0),
    rtl_EndOfTable(),
};

const RTL_PROC_ENTRY rtlMcountWin64Table[] = {
    rtl_Row("zv_mcount", "_mcount", kAny, kCdecl, 0),
    rtl_EndOfTable(),
};

const RTL_PROC_ENTRY rtlMonStartupTable[] = {
    rtl_Row("zv__monstartup", "_monstartup", kAny, kCdecl, 0),
    rtl_EndOfTable(),
};

void rtl_ProfileModInit() {
    bool win64 = core_GetOption(CORE_OPT_TARGETOS) == TARGET_OS_WIN32 && core_IsTarget64Bit();
    rtl_AddProcs(win64 ? rtlMcountWin64Table : rtlMcountTable);
    rtl_AddProcs(rtlMonStartupTable);
}

void rtl_ProfileModEnd() {}

AST_NODE* rtl_ProfileMcount() { return rtl_BuildCall(RTL_PROC_MCOUNT, {}); }

bool rtl_ProfileMonStartup() { return rtl_Append(rtl_BuildCall(RTL_PROC__MONSTARTUP, {})); }
