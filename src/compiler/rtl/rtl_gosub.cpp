// GOSUB through the runtime's per-procedure stack of jump buffers, and the C
// library's setjmp in the form the target needs.
#include "ast/ast.hpp"
#include "core/core.hpp"
#include "rtl/rtl_table.hpp"

// Makes the runtime's GOSUB procedures and setjmp known to the compiler and builds the AST calls
// to them. Setup adds one of three setjmp tables, each under the name zv_SetJmp, so the builder
// uses a single procedure id and varies only the arguments. Most builders hand the call node back
// to the caller, while rtl_GosubReturn appends its call itself and reports success.
const RTL_PROC_ENTRY rtlGosubTable[] = {
    rtl_Row("zv_GosubPush", nullptr, kAnyPtr, kDefault, 0, {rtl_ByVal(kAnyPtrPtr)}),
    rtl_Row("zv_GosubPop", nullptr, kLong, kDefault, 0, {rtl_ByVal(kAnyPtrPtr)}),
    rtl_Row("zv_GosubReturn", nullptr, kLong, kDefault, 0, {rtl_ByVal(kAnyPtrPtr)}),
    rtl_Row("zv_GosubExit", nullptr, kAny, kDefault, 0, {rtl_ByVal(kAnyPtrPtr)}),
    rtl_EndOfTable(),
};

const RTL_PROC_ENTRY rtlSetJmpWin32Table[] = {
    rtl_Row("zv_SetJmp", "_setjmp", kLong, kCdecl, 0, {rtl_ByVal(kAnyPtr)}),
    rtl_EndOfTable(),
};

// On 64-bit Windows _setjmp takes a second pointer, so this row has to agree with the two
// arguments rtl_SetJmp passes there.
const RTL_PROC_ENTRY rtlSetJmpWin64Table[] = {
    rtl_Row("zv_SetJmp", "_setjmp", kLong, kCdecl, 0, {rtl_ByVal(kAnyPtr), rtl_ByVal(kAnyPtr)}),
    rtl_EndOfTable(),
};

const RTL_PROC_ENTRY rtlSetJmpTable[] = {
    rtl_Row("zv_SetJmp", "setjmp", kLong, kCdecl, 0, {rtl_ByVal(kAnyPtr)}),
    rtl_EndOfTable(),
};

void rtl_GosubModInit() {
    // Without the dialect feature neither the GOSUB rows nor any setjmp row is added.
    if (!(coreEnv.dialectFeatures & DIALECT_FEAT_GOSUB)) return;
    rtl_AddProcs(rtlGosubTable);
    if (core_GetOption(CORE_OPT_TARGETOS) != TARGET_OS_WIN32) rtl_AddProcs(rtlSetJmpTable);
    else rtl_AddProcs(core_IsTarget64Bit() ? rtlSetJmpWin64Table : rtlSetJmpWin32Table);
}

void rtl_GosubModEnd() {}

// ---- builders --------------------------------------------------------------------------------

AST_NODE* rtl_GosubPush(AST_NODE* context) { return rtl_BuildCall(RTL_PROC_GOSUBPUSH, {context}); }

AST_NODE* rtl_GosubPop(AST_NODE* context) { return rtl_BuildCall(RTL_PROC_GOSUBPOP, {context}); }

bool rtl_GosubReturn(AST_NODE* context) {
    AST_NODE* call = rtl_BuildCall(RTL_PROC_GOSUBRETURN, {context});
    // A null call gives false before the error check is built.
    return call && rtl_Append(rtl_AddErrorCheck(call));
}

AST_NODE* rtl_GosubExit(AST_NODE* context) { return rtl_BuildCall(RTL_PROC_GOSUBEXIT, {context}); }

AST_NODE* rtl_SetJmp(AST_NODE* buffer) {
    // Must test the same conditions as the table choice in rtl_GosubModInit, or the argument count
    // would not fit the registered row.
    if (core_GetOption(CORE_OPT_TARGETOS) == TARGET_OS_WIN32 && core_IsTarget64Bit())
        return rtl_BuildCall(RTL_PROC_SETJMP, {buffer, rtl_IntConst(0)});
    return rtl_BuildCall(RTL_PROC_SETJMP, {buffer});
}
