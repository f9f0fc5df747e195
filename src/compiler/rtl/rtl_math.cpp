// The power operator, 64-bit integer division helpers and the math
// intrinsics a backend lacks (overloaded brace names no source identifier can
// spell), RANDOMIZE and RND.
#include "ast/ast.hpp"
#include "core/core.hpp"
#include "core/module.hpp"
#include "rtl/rtl_table.hpp"

namespace {

constexpr int64_t OV = RTL_OPT_OVERLOADED;

constexpr RTL_PROC_ENTRY unary(const char* name, const char* alias, DTYPE result, int64_t callconv, DTYPE operand) {
    return rtl_Row(name, alias, result, callconv, OV, {rtl_ByVal(operand)});
}

}  // namespace

const RTL_PROC_ENTRY rtlMathTable[] = {
    rtl_Row("zv___divdi3", "__divdi3", kLongint, kCdecl, 0, {rtl_ByVal(kLongint), rtl_ByVal(kLongint)}),
    rtl_Row("zv___udivdi3", "__udivdi3", kULongint, kCdecl, 0, {rtl_ByVal(kULongint), rtl_ByVal(kULongint)}),
    rtl_Row("zv___moddi3", "__moddi3", kLongint, kCdecl, 0, {rtl_ByVal(kLongint), rtl_ByVal(kLongint)}),
    rtl_Row("zv___umoddi3", "__umoddi3", kULongint, kCdecl, 0, {rtl_ByVal(kULongint), rtl_ByVal(kULongint)}),
    rtl_Row("zv___fixunsdfdi", "__fixunsdfdi", kULongint, kCdecl, 0, {rtl_ByVal(kDouble)}),
    rtl_Row("zv_Pow", "pow", kDouble, kCdecl, 0, {rtl_ByVal(kDouble), rtl_ByVal(kDouble)}),
    rtl_Row("randomize", "zv_Randomize", kAny, kDefault, 0, rtl_MathCbRandom,
            {rtl_ByVal(kDouble, -1), rtl_ByVal(kLong, 0)}),
    rtl_Row("rnd", "zv_Rnd", kDouble, kDefault, 0, rtl_MathCbRandom, {rtl_ByVal(kSingle, 1)}),
    unary("{asin}", "asinf", kSingle, kCdecl, kSingle),
    unary("{asin}", "asin", kDouble, kCdecl, kDouble),
    unary("{acos}", "acosf", kSingle, kCdecl, kSingle),
    unary("{acos}", "acos", kDouble, kCdecl, kDouble),
    unary("{tan}", "tanf", kSingle, kCdecl, kSingle),
    unary("{tan}", "tan", kDouble, kCdecl, kDouble),
    unary("{atan}", "atanf", kSingle, kCdecl, kSingle),
    unary("{atan}", "atan", kDouble, kCdecl, kDouble),
    unary("{abs}", "abs", kLong, kCdecl, kLong),
    unary("{abs}", "llabs", kLongint, kCdecl, kLongint),
    unary("{abs}", "fabsf", kSingle, kCdecl, kSingle),
    unary("{abs}", "fabs", kDouble, kCdecl, kDouble),
    unary("{sgn}", "zv_SGNi", kLong, kDefault, kLong),
    unary("{sgn}", "zv_SGNl", kLong, kDefault, kLongint),
    unary("{sgn}", "zv_SGNSingle", kLong, kDefault, kSingle),
    unary("{sgn}", "zv_SGNDouble", kLong, kDefault, kDouble),
    unary("{fix}", "zv_FIXSingle", kSingle, kDefault, kSingle),
    unary("{fix}", "zv_FIXDouble", kDouble, kDefault, kDouble),
    unary("{frac}", "zv_FRACf", kSingle, kDefault, kSingle),
    unary("{frac}", "zv_FRACd", kDouble, kDefault, kDouble),
    rtl_Row("{atan2}", "atan2f", kSingle, kCdecl, OV, {rtl_ByVal(kSingle), rtl_ByVal(kSingle)}),
    rtl_Row("{atan2}", "atan2", kDouble, kCdecl, OV, {rtl_ByVal(kDouble), rtl_ByVal(kDouble)}),
    rtl_EndOfTable(),
};

void rtl_MathModInit() { rtl_AddProcs(rtlMathTable); }
void rtl_MathModEnd() {}

bool rtl_MathCbRandom(SYMBOL*) {
    static RTL_ONCE once;
    if (rtl_OncePerPass(once) && rtl_TargetIsWindows()) core_AddLibrary("advapi32");
    return true;
}
