// Runtime-error checks, ERROR, ERR, ON [LOCAL] ERROR GOTO, RESUME [NEXT] and
// the module and procedure names recorded for error messages.
#include "ast/ast.hpp"
#include "core/core.hpp"
#include "rtl/rtl_table.hpp"

const RTL_PROC_ENTRY rtlErrorTable[] = {
    rtl_Row("zv_ErrorThrowAt", nullptr, kAnyPtr, kCdecl, 0,
            {rtl_ByVal(kcLong), rtl_ByVal(kcZstrPtr), rtl_ByVal(kcAnyPtr), rtl_ByVal(kcAnyPtr)}),
    rtl_Row("zv_ErrorThrowEx", nullptr, kAnyPtr, kCdecl, 0,
            {rtl_ByVal(kcLong), rtl_ByVal(kcLong), rtl_ByVal(kcZstrPtr), rtl_ByVal(kcAnyPtr), rtl_ByVal(kcAnyPtr)}),
    rtl_Row("zv_ErrorSetHandler", nullptr, kAnyPtr, kDefault, 0, {rtl_ByVal(kAnyPtr)}),
    rtl_Row("zv_ErrorGetNum", nullptr, kLong, kDefault, 0),
    rtl_Row("zv_ErrorSetNum", nullptr, kLong, kDefault, 0, {rtl_ByVal(kcLong)}),
    rtl_Row("zv_ErrorResume", nullptr, kAnyPtr, kCdecl, 0),
    rtl_Row("zv_ErrorResumeNext", nullptr, kAnyPtr, kCdecl, 0),
    rtl_Row("erl", "zv_ErrorGetLineNum", kLong, kDefault, 0),
    rtl_Row("erfn", "zv_ErrorGetFuncName", kZstrPtr, kDefault, RTL_OPT_QBPREFIX),
    rtl_Row("ermn", "zv_ErrorGetModName", kZstrPtr, kDefault, RTL_OPT_QBPREFIX),
    rtl_Row("zv_ErrorSetModName", nullptr, kZstrPtr, kDefault, 0, {rtl_ByVal(kcZstrPtr)}),
    rtl_Row("zv_ErrorSetFuncName", nullptr, kZstrPtr, kDefault, 0, {rtl_ByVal(kcZstrPtr)}),
    rtl_Row("zv_Assert", nullptr, kAny, kDefault, RTL_OPT_OVERLOADED,
            {rtl_ByVal(kcZstrPtr), rtl_ByVal(kcInt), rtl_ByVal(kcZstrPtr), rtl_ByVal(kcZstrPtr)}),
    rtl_Row("zv_Assert", "zv_AssertW", kAny, kDefault, RTL_OPT_OVERLOADED,
            {rtl_ByVal(kcZstrPtr), rtl_ByVal(kcLong), rtl_ByVal(kcZstrPtr), rtl_ByVal(kcWstrPtr)}),
    rtl_Row("zv_AssertWarn", nullptr, kAny, kDefault, RTL_OPT_OVERLOADED,
            {rtl_ByVal(kcZstrPtr), rtl_ByVal(kcLong), rtl_ByVal(kcZstrPtr), rtl_ByVal(kcZstrPtr)}),
    rtl_Row("zv_AssertWarn", "zv_AssertWarnW", kAny, kDefault, RTL_OPT_OVERLOADED,
            {rtl_ByVal(kcZstrPtr), rtl_ByVal(kcLong), rtl_ByVal(kcZstrPtr), rtl_ByVal(kcWstrPtr)}),
    rtl_EndOfTable(),
};

void rtl_ErrorModInit() { rtl_AddProcs(rtlErrorTable); }
void rtl_ErrorModEnd() {}
