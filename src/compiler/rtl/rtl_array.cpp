// Dynamic arrays: REDIM [PRESERVE], ERASE, destruction at scope exit, LBOUND
// and UBOUND, index checks, and the checks on a record element type's
// constructor and destructor that the runtime calls.
#include "ast/ast.hpp"
#include "core/core.hpp"
#include "core/error.hpp"
#include "rtl/rtl_table.hpp"
#include "symbols/sym_udt.hpp"

const RTL_PROC_ENTRY rtlArrayTable[] = {
    rtl_Row("zv_ArrayRedimEx", nullptr, kLong, kCdecl, 0,
            {rtl_ByDesc(kAny), rtl_ByVal(kcUInt), rtl_ByVal(kcLong), rtl_ByVal(kcLong), rtl_ByVal(kcUInt),
             rtl_VarArg(kcNoType)}),
    rtl_Row("zv_ArrayRedimPresvEx", nullptr, kLong, kCdecl, 0,
            {rtl_ByDesc(kAny), rtl_ByVal(kcUInt), rtl_ByVal(kcLong), rtl_ByVal(kcLong), rtl_ByVal(kcUInt),
             rtl_VarArg(kcNoType)}),
    rtl_Row("zv_ArrayRedimObj", nullptr, kLong, kCdecl, 0,
            {rtl_ByDesc(kAny), rtl_ByVal(kcUInt), rtl_ByVal(kAnyPtr), rtl_ByVal(kAnyPtr), rtl_ByVal(kcUInt),
             rtl_VarArg()}),
    rtl_Row("zv_ArrayRedimPresvObj", nullptr, kLong, kCdecl, 0,
            {rtl_ByDesc(kAny), rtl_ByVal(kcUInt), rtl_ByVal(kAnyPtr), rtl_ByVal(kAnyPtr), rtl_ByVal(kcUInt),
             rtl_VarArg()}),
    rtl_Row("zv_ArrayRedimTo", nullptr, kLong, kDefault, 0,
            {rtl_ByDesc(kAny), rtl_ByDesc(kAny), rtl_ByVal(kcLong), rtl_ByVal(kAnyPtr), rtl_ByVal(kAnyPtr)}),
    rtl_Row("zv_ArrayDestructObj", nullptr, kAny, kDefault, 0, {rtl_ByDesc(kAny), rtl_ByVal(kAnyPtr)}),
    rtl_Row("zv_ArrayDestructStr", nullptr, kAny, kDefault, 0, {rtl_ByDesc(kAny)}),
    rtl_Row("zv_ArrayClear", nullptr, kLong, kDefault, 0, {rtl_ByDesc(kAny)}),
    rtl_Row("zv_ArrayClearObj", nullptr, kLong, kDefault, 0,
            {rtl_ByDesc(kAny), rtl_ByVal(kAnyPtr), rtl_ByVal(kAnyPtr)}),
    rtl_Row("zv_ArrayErase", nullptr, kLong, kDefault, 0, {rtl_ByDesc(kAny)}),
    rtl_Row("zv_ArrayEraseObj", nullptr, kLong, kDefault, 0,
            {rtl_ByDesc(kAny), rtl_ByVal(kAnyPtr), rtl_ByVal(kAnyPtr)}),
    rtl_Row("zv_ArrayStrErase", nullptr, kAny, kDefault, 0, {rtl_ByDesc(kAny)}),
    rtl_Row("zv_ArrayLBound", nullptr, kInt, kDefault, 0, {rtl_ByDesc(kcAny), rtl_ByVal(kcInt)}),
    rtl_Row("zv_ArrayUBound", nullptr, kInt, kDefault, 0, {rtl_ByDesc(kcAny), rtl_ByVal(kcInt)}),
    rtl_Row("zv_ArraySngBoundChk", nullptr, kAnyPtr, kDefault, RTL_OPT_CALLFREE,
            {rtl_ByVal(kcUInt), rtl_ByVal(kcUInt), rtl_ByVal(kcLong), rtl_ByVal(kcZstrPtr)}),
    rtl_Row("zv_ArrayBoundChk", nullptr, kAnyPtr, kDefault, RTL_OPT_CALLFREE,
            {rtl_ByVal(kcInt), rtl_ByVal(kcInt), rtl_ByVal(kcInt), rtl_ByVal(kcLong), rtl_ByVal(kcZstrPtr)}),
    rtl_EndOfTable(),
};

void rtl_ArrayModInit() { rtl_AddProcs(rtlArrayTable); }
void rtl_ArrayModEnd() {}
