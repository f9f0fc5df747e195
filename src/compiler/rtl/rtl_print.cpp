// PRINT, LPRINT, WRITE and PRINT USING: the print table and one runtime call
// per printed item, chosen by the value's type, with the separator encoded in
// the mask argument.
#include "ast/ast.hpp"
#include "core/core.hpp"
#include "core/module.hpp"
#include "rtl/rtl_table.hpp"

namespace {

// A value printer: (BYVAL const LONG file = 0, value, BYVAL const LONG mask).
constexpr RTL_PROC_ENTRY printer(const char* name, DTYPE value, int64_t options = 0,
                                 RTL_CALLBACK callback = nullptr) {
    return rtl_Row(name, nullptr, kAny, kDefault, options, callback,
                   {rtl_ByVal(kcLong, 0), rtl_ByVal(value), rtl_ByVal(kcLong)});
}
constexpr RTL_PROC_ENTRY voidPrinter(const char* name, RTL_CALLBACK callback = nullptr) {
    return rtl_Row(name, nullptr, kAny, kDefault, 0, callback, {rtl_ByVal(kcLong, 0), rtl_ByVal(kcLong)});
}
constexpr RTL_PROC_ENTRY usingPrinter(const char* name, RTL_PARAM_ENTRY value) {
    return rtl_Row(name, nullptr, kLong, kDefault, 0, {rtl_ByVal(kcLong), value, rtl_ByVal(kcLong)});
}

constexpr int64_t QP = RTL_OPT_QBPREFIX;
constexpr RTL_CALLBACK kPrinter = rtl_PrintCbPrinter;

}  // namespace

const RTL_PROC_ENTRY rtlPrintTable[] = {
    voidPrinter("zv_PrintVoid"),
    printer("zv_PrintBool", kcBool, QP),
    printer("zv_PrintByte", kcByte),
    printer("zv_PrintUByte", kcUByte),
    printer("zv_PrintShort", kcShort),
    printer("zv_PrintUShort", kcUShort),
    printer("zv_PrintInt", kcLong),
    printer("zv_PrintUInt", kcULong),
    printer("zv_PrintLongint", kcLongint),
    printer("zv_PrintULongint", kcULongint),
    printer("zv_PrintSingle", kcSingle),
    printer("zv_PrintDouble", kcDouble),
    rtl_Row("zv_PrintString", nullptr, kAny, kDefault, 0,
            {rtl_ByVal(kcLong, 0), rtl_ByRef(kcString), rtl_ByVal(kcLong)}),
    printer("zv_PrintWstr", kcWstrPtr),

    voidPrinter("zv_LPrintVoid", kPrinter),
    printer("zv_LPrintBool", kcBool, QP, kPrinter),
    printer("zv_LPrintByte", kcByte, 0, kPrinter),
    printer("zv_LPrintUByte", kcUByte, 0, kPrinter),
    printer("zv_LPrintShort", kcShort, 0, kPrinter),
    printer("zv_LPrintUShort", kcUShort, 0, kPrinter),
    printer("zv_LPrintInt", kcLong, 0, kPrinter),
    printer("zv_LPrintUInt", kcULong, 0, kPrinter),
    printer("zv_LPrintLongint", kcLongint, 0, kPrinter),
    printer("zv_LPrintULongint", kcULongint, 0, kPrinter),
    printer("zv_LPrintSingle", kcSingle, 0, kPrinter),
    printer("zv_LPrintDouble", kcDouble, 0, kPrinter),
    rtl_Row("zv_LPrintString", nullptr, kAny, kDefault, 0, kPrinter,
            {rtl_ByVal(kcLong, 0), rtl_ByRef(kcString), rtl_ByVal(kcLong)}),
    printer("zv_LPrintWstr", kcWstrPtr, 0, kPrinter),

    rtl_Row("zv_PrintSPC", nullptr, kAny, kDefault, 0, {rtl_ByVal(kcLong, 0), rtl_ByVal(kcInt)}),
    rtl_Row("zv_PrintTab", nullptr, kAny, kDefault, 0, {rtl_ByVal(kcLong, 0), rtl_ByVal(kcLong)}),

    voidPrinter("zv_WriteVoid"),
    printer("zv_WriteBool", kcBool, QP),
    printer("zv_WriteByte", kcByte),
    printer("zv_WriteUByte", kcUByte),
    printer("zv_WriteShort", kcShort),
    printer("zv_WriteUShort", kcUShort),
    printer("zv_WriteInt", kcLong),
    printer("zv_WriteUInt", kcULong),
    printer("zv_WriteLongint", kcLongint),
    printer("zv_WriteULongint", kcULongint),
    printer("zv_WriteSingle", kcSingle),
    printer("zv_WriteDouble", kcDouble),
    rtl_Row("zv_WriteString", nullptr, kAny, kDefault, 0,
            {rtl_ByVal(kcLong, 0), rtl_ByRef(kcString), rtl_ByVal(kcLong)}),
    printer("zv_WriteWstr", kcWstrPtr),

    rtl_Row("zv_PrintUsingInit", nullptr, kLong, kDefault, 0, {rtl_ByRef(kcString)}),
    usingPrinter("zv_PrintUsingStr", rtl_ByRef(kcString)),
    usingPrinter("zv_PrintUsingWstr", rtl_ByVal(kcWstrPtr)),
    usingPrinter("zv_PrintUsingSingle", rtl_ByVal(kcSingle)),
    usingPrinter("zv_PrintUsingDouble", rtl_ByVal(kcDouble)),
    usingPrinter("zv_PrintUsingLongint", rtl_ByVal(kcLongint)),
    usingPrinter("zv_PrintUsingULongint", rtl_ByVal(kcULongint)),
    usingPrinter("zv_PrintUsingBoolean", rtl_ByVal(kcBool)),
    rtl_Row("zv_PrintUsingEnd", nullptr, kLong, kDefault, 0, {rtl_ByVal(kcLong)}),
    rtl_Row("zv_LPrintUsingInit", nullptr, kLong, kDefault, 0, kPrinter, {rtl_ByRef(kcString)}),
    rtl_EndOfTable(),
};

void rtl_PrintModInit() { rtl_AddProcs(rtlPrintTable); }
void rtl_PrintModEnd() {}

bool rtl_PrintCbPrinter(SYMBOL*) {
    static RTL_ONCE once;
    if (rtl_OncePerPass(once) && rtl_TargetIsWindows()) {
        core_AddLibrary("winspool");
        core_AddLibrary("gdi32");
    }
    return true;
}
