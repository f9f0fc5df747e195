// Allocation and release behind NEW and DELETE (or a record's own operators),
// the null-pointer check, SWAP of non-string values and copy-and-clear.
#include "ast/ast.hpp"
#include "core/core.hpp"
#include "core/error.hpp"
#include "rtl/rtl_table.hpp"

const RTL_PROC_ENTRY rtlMemTable[] = {
    rtl_Row("zv_NullPtrChk", nullptr, kAnyPtr, kDefault, RTL_OPT_CALLFREE,
            {rtl_ByVal(kcAnyPtr), rtl_ByVal(kcLong), rtl_ByVal(kcZstrPtr)}),
    rtl_Row("zv_MemSwap", nullptr, kAny, kDefault, 0, {rtl_ByRef(kAny), rtl_ByRef(kAny), rtl_ByVal(kcInt)}),
    rtl_Row("zv_MemCopyClear", nullptr, kAny, kDefault, 0,
            {rtl_ByRef(kAny), rtl_ByVal(kcUInt), rtl_ByRef(kcAny), rtl_ByVal(kcUInt)}),
    rtl_Row("fre", "zv_GetMemAvail", kUInt, kDefault, 0, {rtl_ByVal(kcLong, 0)}),
    rtl_Row("allocate", "malloc", kAnyPtr, kCdecl, RTL_OPT_QBPREFIX, {rtl_ByVal(kcUInt)}),
    rtl_Row("callocate", "calloc", kAnyPtr, kCdecl, RTL_OPT_QBPREFIX, {rtl_ByVal(kcUInt), rtl_ByVal(kcUInt, 1)}),
    rtl_Row("reallocate", "realloc", kAnyPtr, kCdecl, RTL_OPT_QBPREFIX, {rtl_ByVal(kcAnyPtr), rtl_ByVal(kcUInt)}),
    rtl_Row("deallocate", "free", kAny, kCdecl, RTL_OPT_QBPREFIX, {rtl_ByVal(kcAnyPtr)}),
    rtl_Row("clear", "memset", kAnyPtr, kCdecl, 0, {rtl_ByRef(kAny), rtl_ByVal(kcLong, 0), rtl_ByVal(kcUInt)}),
    rtl_Row("zv_MemMove", "memmove", kAnyPtr, kCdecl, 0, {rtl_ByRef(kAny), rtl_ByRef(kcAny), rtl_ByVal(kcUInt)}),
    rtl_Row("zv_MemCopy", "memcpy", kAnyPtr, kCdecl, 0, {rtl_ByRef(kAny), rtl_ByRef(kcAny), rtl_ByVal(kcUInt)}),
    rtl_EndOfTable(),
};

void rtl_MemModInit() { rtl_AddProcs(rtlMemTable); }
void rtl_MemModEnd() {}
