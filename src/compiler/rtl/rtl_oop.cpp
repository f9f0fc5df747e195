// The run-time type test behind the IS operator.
#include "ast/ast.hpp"
#include "rtl/rtl_table.hpp"

const RTL_PROC_ENTRY rtlOopTable[] = {
    rtl_Row("zv_IsTypeOf", nullptr, kLong, kDefault, 0, {rtl_ByRef(kAny), rtl_ByRef(kAny)}),
    rtl_EndOfTable(),
};

void rtl_OopModInit() { rtl_AddProcs(rtlOopTable); }
void rtl_OopModEnd() {}

// Returns the bare call as an expression for the caller to place; nothing is appended to the
// program here, and both operands go by reference.
AST_NODE* rtl_IsTypeOf(AST_NODE* object, AST_NODE* typeInfo) {
    return rtl_BuildCall(RTL_PROC_ISTYPEOF, {object, typeInfo});
}
