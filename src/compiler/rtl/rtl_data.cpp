// READ and RESTORE: one reader call per READ variable, chosen by its type,
// and the restore of the DATA reader to a DATA statement's descriptor array.
#include "ast/ast.hpp"
#include "core/core.hpp"
#include "rtl/rtl_table.hpp"

const RTL_PROC_ENTRY rtlDataTable[] = {
    rtl_Row("zv_DataRestore", nullptr, kAny, kDefault, 0, {rtl_ByVal(kAnyPtr)}),
    rtl_Row("zv_DataReadStr", nullptr, kAny, kDefault, 0, {rtl_ByRef(kAny), rtl_ByVal(kcInt), rtl_ByVal(kcLong, 1)}),
    rtl_Row("zv_DataReadWstr", nullptr, kAny, kDefault, 0, {rtl_ByVal(kWstrPtr), rtl_ByVal(kcInt)}),
    rtl_Row("zv_DataReadBool", nullptr, kAny, kDefault, RTL_OPT_QBPREFIX, {rtl_ByRef(kBool)}),
    rtl_Row("zv_DataReadByte", nullptr, kAny, kDefault, 0, {rtl_ByRef(kByte)}),
    rtl_Row("zv_DataReadShort", nullptr, kAny, kDefault, 0, {rtl_ByRef(kShort)}),
    rtl_Row("zv_DataReadInt", nullptr, kAny, kDefault, 0, {rtl_ByRef(kLong)}),
    rtl_Row("zv_DataReadLongint", nullptr, kAny, kDefault, 0, {rtl_ByRef(kLongint)}),
    rtl_Row("zv_DataReadUByte", nullptr, kAny, kDefault, 0, {rtl_ByRef(kUByte)}),
    rtl_Row("zv_DataReadUShort", nullptr, kAny, kDefault, 0, {rtl_ByRef(kUShort)}),
    rtl_Row("zv_DataReadUInt", nullptr, kAny, kDefault, 0, {rtl_ByRef(kULong)}),
    rtl_Row("zv_DataReadULongint", nullptr, kAny, kDefault, 0, {rtl_ByRef(kULongint)}),
    rtl_Row("zv_DataReadSingle", nullptr, kAny, kDefault, 0, {rtl_ByRef(kSingle)}),
    rtl_Row("zv_DataReadDouble", nullptr, kAny, kDefault, 0, {rtl_ByRef(kDouble)}),
    rtl_EndOfTable(),
};

void rtl_DataModInit() { rtl_AddProcs(rtlDataTable); }
void rtl_DataModEnd() {}
