// Allocation and release behind NEW and DELETE (or a record's own operators),
// the null-pointer check, SWAP of non-string values and copy-and-clear.
#include "ast/ast.hpp"
#include "core/core.hpp"
#include "core/error.hpp"
#include "rtl/rtl_table.hpp"
#include "symbols/sym_proc.hpp"

// Registers the memory procedures of the runtime and the C library and builds calls to them.
// Allocation and release share one helper that prefers a record's own operator and otherwise uses
// the allocate and deallocate rows, which link to malloc and free. These two builders and the null
// check return the call node, whereas swap and copy-and-clear append their calls and return
// whether that worked.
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

// ---- builders --------------------------------------------------------------------------------

namespace {

// The record's own NEW or DELETE operator for op, or null.
SYMBOL* recordOperator(int64_t op, DTYPE dtype, SYMBOL* subtype) {
    // Only records can have operators of their own; for other types null sends the caller to the
    // runtime procedure.
    if (dtype_Type(dtype) != DTYPE_BASE_UDT || !subtype) return nullptr;
    int64_t self = -1;
    // Single and vector forms map to separate operators, so a record that overloads only the
    // single form still gets the runtime procedure for arrays.
    switch (op) {
        case AST_OP_NEW: self = AST_OP_NEW_SELF; break;
        case AST_OP_NEW_VEC: self = AST_OP_NEW_VEC_SELF; break;
        case AST_OP_DEL: self = AST_OP_DEL_SELF; break;
        case AST_OP_DEL_VEC: self = AST_OP_DEL_VEC_SELF; break;
        default: return nullptr;
    }
    SYMBOL* proc = sym_UdtGetOperator(subtype, self);
    // An operator that is not accessible is reported but still returned, so the call is built as
    // usual after the error.
    if (proc && !sym_CheckAccess(proc)) err_Report(202);
    return proc;
}

AST_NODE* memCall(int64_t op, int64_t runtimeId, AST_NODE* arg, DTYPE dtype, SYMBOL* subtype) {
    SYMBOL* proc = recordOperator(op, dtype, subtype);
    // The runtime fallback ignores the single or vector distinction: both forms use the same id,
    // and the size or pointer is the sole argument.
    return rtl_BuildProcCall(proc ? proc : rtl_Proc(runtimeId), {arg});
}

}  // namespace

AST_NODE* rtl_MemAllocate(int64_t op, AST_NODE* size, DTYPE dtype, SYMBOL* subtype) {
    return memCall(op, RTL_PROC_ALLOCATE, size, dtype, subtype);
}

AST_NODE* rtl_MemDeallocate(int64_t op, AST_NODE* pointer, DTYPE dtype, SYMBOL* subtype) {
    return memCall(op, RTL_PROC_DEALLOCATE, pointer, dtype, subtype);
}

AST_NODE* rtl_NullPtrCheck(AST_NODE* pointer, int64_t line, const char* module) {
    AST_NODE* call = rtl_NewCall(RTL_PROC_NULLPTRCHK);
    // Any pointer type is first turned into an untyped pointer to fit the row's first parameter,
    // without a constant-conversion warning. Line and module name follow in the row's order.
    AST_NODE* ptr = ast_NewConversion(kAnyPtr, nullptr, pointer, AST_CONVOPT_NOCONSTWARN, nullptr);
    if (!call || !ptr || !rtl_ArgTyped(call, ptr, kAnyPtr)) return rtl_Drop(call);
    if (!rtl_ArgInt(call, line) || !rtl_Arg(call, ast_NewStringLiteral(module))) return rtl_Drop(call);
    return call;
}

bool rtl_MemSwap(AST_NODE* a, AST_NODE* b) {
    // The size comes from the first operand alone, so both must be equally large. It is read
    // before the node is handed over to the call.
    int64_t size = rtl_GetArgSize(a);
    return rtl_Append(rtl_BuildCall(RTL_PROC_MEMSWAP, {a, b, rtl_IntConst(size)}));
}

bool rtl_MemCopyClear(AST_NODE* dst, int64_t dstSize, AST_NODE* src, int64_t srcSize) {
    // Each size follows its own operand, destination first, as in the row; the row takes both
    // operands by reference, so callers pass the objects and not their addresses.
    return rtl_Append(rtl_BuildCall(RTL_PROC_MEMCOPYCLEAR, {dst, rtl_IntConst(dstSize), src, rtl_IntConst(srcSize)}));
}
