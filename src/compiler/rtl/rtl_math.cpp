// The power operator, 64-bit integer division helpers and the math
// intrinsics a backend lacks (overloaded brace names no source identifier can
// spell), RANDOMIZE and RND.
#include "ast/ast.hpp"
#include "core/core.hpp"
#include "core/module.hpp"
#include "rtl/rtl_table.hpp"

namespace {

// Marks rows that share one name and differ in operand type, so that a call can be matched to the
// right row.
constexpr int64_t OV = RTL_OPT_OVERLOADED;

// Shorthand for an overloaded row with a single by-value operand; alias is the symbol that is
// linked.
constexpr RTL_PROC_ENTRY unary(const char* name, const char* alias, DTYPE result, int64_t callconv, DTYPE operand) {
    return rtl_Row(name, alias, result, callconv, OV, {rtl_ByVal(operand)});
}

}  // namespace

// Rows with the same brace name form one overload set: {abs} leads to abs, llabs, fabsf or fabs,
// depending on the operand. {sgn} gives a Long for every operand type, while {fix} and {frac} keep
// the operand's type. The first five rows name helpers from the C compiler's support library. The
// optional arguments of randomize default to -1 and 0, that of rnd to 1.
const RTL_PROC_ENTRY rtlMathTable[] = {
    rtl_Row("zv___divdi3", "__divdi3", kLongint, kCdecl, 0, {rtl_ByVal(kLongint), rtl_ByVal(kLongint)}),
    rtl_Row("zv___udivdi3", "__udivdi3", kULongint, kCdecl, 0, {rtl_ByVal(kULongint), rtl_ByVal(kULongint)}),
    rtl_Row("zv___moddi3", "__moddi3", kLongint, kCdecl, 0, {rtl_ByVal(kLongint), rtl_ByVal(kLongint)}),
    rtl_Row("zv___umoddi3", "__umoddi3", kULongint, kCdecl, 0, {rtl_ByVal(kULongint), rtl_ByVal(kULongint)}),
    rtl_Row("zv___fixunsdfdi", "__fixunsdfdi", kULongint, kCdecl, 0, {rtl_ByVal(kDouble)}),
    // with error checking: 0 for a divisor other than zero, else the
    // address at which the runtime's error handling goes on
    rtl_Row("zv_DivZeroChk", nullptr, kAnyPtr, kDefault, RTL_OPT_CALLFREE,
            {rtl_ByVal(kcLongint), rtl_ByVal(kcLong), rtl_ByVal(kcZstrPtr)}),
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
    // The static marker limits the library request to one per pass. The callback belongs to the
    // randomize and rnd rows and returns true on other targets too, where no library is added.
    if (rtl_OncePerPass(once) && rtl_TargetIsWindows()) core_AddLibrary("advapi32");
    return true;
}

// ---- builders --------------------------------------------------------------------------------

namespace {

// Attaches both operands with the types the caller gives, left before right to match the parameter
// order. If either cannot be attached, the unfinished call is dropped and the result is that of
// rtl_Drop.
AST_NODE* typedCall(int64_t id, AST_NODE* left, DTYPE leftType, AST_NODE* right, DTYPE rightType) {
    AST_NODE* call = rtl_NewCall(id);
    if (!call) return nullptr;
    if (!rtl_ArgTyped(call, left, leftType) || !rtl_ArgTyped(call, right, rightType)) return rtl_Drop(call);
    return call;
}

}  // namespace

AST_NODE* rtl_MathPow(AST_NODE* base, AST_NODE* exponent) { return rtl_BuildCall(RTL_PROC_POW, {base, exponent}); }

AST_NODE* rtl_DivisorCheck(AST_NODE* divisor, int64_t line, const char* module) {
    // a check of our own, without a table id: looked up by its name
    SYMBOL* proc = rtl_LookupProc("zv_DivZeroChk", -1);
    AST_NODE* call = proc ? ast_NewCall(proc, nullptr) : nullptr;
    // The row takes the divisor as a Longint, so it is converted first, with the
    // constant-conversion warning turned off.
    AST_NODE* value = ast_NewConversion(kLongint, nullptr, divisor, AST_CONVOPT_NOCONSTWARN, nullptr);
    if (!call || !value || !rtl_ArgTyped(call, value, kLongint)) return rtl_Drop(call);
    // The order of value, line and module name follows the parameters of the zv_DivZeroChk row and
    // must change together with it.
    if (!rtl_ArgInt(call, line) || !rtl_Arg(call, ast_NewStringLiteral(module))) return rtl_Drop(call);
    return call;
}

AST_NODE* rtl_MathLongintDiv(DTYPE dtype, AST_NODE* left, DTYPE leftType, AST_NODE* right, DTYPE rightType) {
    int64_t id = dtype_Type(dtype) == DTYPE_BASE_LONGINT ? RTL_PROC___DIVDI3 : RTL_PROC___UDIVDI3;
    return typedCall(id, left, leftType, right, rightType);
}

AST_NODE* rtl_MathLongintMod(DTYPE dtype, AST_NODE* left, DTYPE leftType, AST_NODE* right, DTYPE rightType) {
    // Same choice as for division. For -7 mod 3 the signed helper gives -1, whereas the unsigned
    // one would read 18446744073709551609 and give 0.
    int64_t id = dtype_Type(dtype) == DTYPE_BASE_LONGINT ? RTL_PROC___MODDI3 : RTL_PROC___UMODDI3;
    return typedCall(id, left, leftType, right, rightType);
}

// Maps the operator to an overload set, not to a single procedure; rtl_CallOverloaded then takes
// the row from the operand. A Single under AST_OP_TAN, for example, belongs to the tanf row.
AST_NODE* rtl_MathUnaryOp(int64_t op, AST_NODE* operand) {
    int64_t id = -1;
    switch (op) {
        case AST_OP_SGN: id = RTL_PROC_SGN; break;
        case AST_OP_ABS: id = RTL_PROC_ABS; break;
        case AST_OP_FIX: id = RTL_PROC_FIX; break;
        case AST_OP_FRAC: id = RTL_PROC_FRAC; break;
        case AST_OP_ASIN: id = RTL_PROC_ASIN; break;
        case AST_OP_ACOS: id = RTL_PROC_ACOS; break;
        case AST_OP_TAN: id = RTL_PROC_TAN; break;
        case AST_OP_ATAN: id = RTL_PROC_ATAN; break;
        // Returns before the initial id of -1 could reach rtl_Proc; null tells the caller that no
        // runtime procedure covers this operator.
        default: return nullptr;
    }
    return rtl_CallOverloaded(rtl_Proc(id), operand, nullptr);
}

// Arc tangent of two values is the only binary operator handled. Left is the y value and right the
// x value, as in C's atan2, so swapping them changes the result.
AST_NODE* rtl_MathBinaryOp(int64_t op, AST_NODE* left, AST_NODE* right) {
    if (op != AST_OP_ATAN2) return nullptr;
    return rtl_CallOverloaded(rtl_Proc(RTL_PROC_ATAN2), left, right);
}
