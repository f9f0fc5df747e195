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
    rtl_Row(
        "zv_ArrayRedimObj", nullptr, kLong, kCdecl, 0,
        {rtl_ByDesc(kAny), rtl_ByVal(kcUInt), rtl_ByVal(kAnyPtr), rtl_ByVal(kAnyPtr), rtl_ByVal(kcUInt), rtl_VarArg()}),
    rtl_Row(
        "zv_ArrayRedimPresvObj", nullptr, kLong, kCdecl, 0,
        {rtl_ByDesc(kAny), rtl_ByVal(kcUInt), rtl_ByVal(kAnyPtr), rtl_ByVal(kAnyPtr), rtl_ByVal(kcUInt), rtl_VarArg()}),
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

// ---- element constructor and destructor ----------------------------------------------------------

namespace {

// The error numbers of the element procedure checks: REDIM, then ERASE.
struct CHECK_ERRORS {
    int64_t redim;
    int64_t erase;
};
constexpr CHECK_ERRORS kCtorNotCdecl = {171, 174};
constexpr CHECK_ERRORS kCtorWithParams = {173, 176};
constexpr CHECK_ERRORS kDtorNotCdecl = {172, 175};

int64_t callConvOf(const SYMBOL* proc) {
    return proc->proc.callconv == RTL_CALLCONV_DEFAULT ? coreEnv.defaultCallConv : proc->proc.callconv;
}

// The element type of an array tree: its symbol's type for a variable or field.
void elementTypeOf(AST_NODE* array, DTYPE& dtype, SYMBOL*& subtype) {
    SYMBOL* sym = ast_NodeSymbol(array);
    dtype = sym ? sym->dtype : ast_NodeDataType(array);
    subtype = sym ? sym->subtype : ast_NodeSubtype(array);
}

bool isStringElement(DTYPE dtype) { return dtype_Type(dtype) == DTYPE_BASE_STRING; }

// ERASE and destruction: a record with constructors but no default one is
// error 183, and the call is still built.
void checkDefaultCtor(DTYPE dtype, SYMBOL* subtype) {
    if (dtype_Type(dtype) != DTYPE_BASE_UDT || !subtype) return;
    if (sym_UdtGetCtor(subtype) && !sym_UdtGetDefCtor(subtype)) err_Report(183);
}

}  // namespace

AST_NODE* rtl_ProcAddrOrZero(SYMBOL* proc) { return proc ? ast_BuildVarAddress(proc) : rtl_IntConst(0); }

void rtl_GetElemCtorDtor(DTYPE dtype, SYMBOL* subtype, SYMBOL*& ctor, SYMBOL*& dtor) {
    ctor = dtor = nullptr;
    if (dtype_Type(dtype) != DTYPE_BASE_UDT || !subtype) return;
    ctor = sym_UdtGetDefCtor(subtype);
    dtor = sym_UdtGetDtor(subtype);
}

void rtl_CheckElemCtor(SYMBOL* ctor, bool checkAccess, bool forErase) {
    if (!ctor) return;
    if (checkAccess && !sym_CheckAccess(ctor)) err_Report(204);
    if (callConvOf(ctor) != SYM_CALLCONV_CDECL) err_Report(forErase ? kCtorNotCdecl.erase : kCtorNotCdecl.redim);
    // only the instance
    if (ctor->proc.paramcount != 1) err_Report(forErase ? kCtorWithParams.erase : kCtorWithParams.redim);
}

void rtl_CheckElemDtor(SYMBOL* dtor, bool checkAccess, bool forErase) {
    if (!dtor) return;
    if (checkAccess && !sym_CheckAccess(dtor)) err_Report(206);
    if (callConvOf(dtor) != SYM_CALLCONV_CDECL) err_Report(forErase ? kDtorNotCdecl.erase : kDtorNotCdecl.redim);
}

// ---- REDIM ------------------------------------------------------------------------------------------

AST_NODE* rtl_ArrayRedim(AST_NODE* array, int64_t count, const RTL_BOUNDEXPR* bounds, bool preserve, int64_t flag) {
    SYMBOL* sym = ast_NodeSymbol(array);
    DTYPE dtype;
    SYMBOL* subtype;
    elementTypeOf(array, dtype, subtype);
    SYMBOL* ctor;
    SYMBOL* dtor;
    rtl_GetElemCtorDtor(dtype, subtype, ctor, dtor);
    int64_t elemLen = sym ? sym->length : sym_TypeLength(dtype, subtype);

    AST_NODE* call;
    if (ctor || dtor) {
        call = rtl_NewCall(preserve ? RTL_PROC_ARRAYREDIMPRESVOBJ : RTL_PROC_ARRAYREDIMOBJ);
        if (!call || !rtl_Arg(call, array) || !rtl_ArgInt(call, elemLen)) return rtl_Drop(call);
        rtl_CheckElemCtor(ctor, true, false);
        rtl_CheckElemDtor(dtor, true, false);
        if (!rtl_Arg(call, rtl_ProcAddrOrZero(ctor)) || !rtl_Arg(call, rtl_ProcAddrOrZero(dtor))) return rtl_Drop(call);
    } else {
        call = rtl_NewCall(preserve ? RTL_PROC_ARRAYREDIMPRESVEX : RTL_PROC_ARRAYREDIMEX);
        if (!call || !rtl_Arg(call, array) || !rtl_ArgInt(call, elemLen) || !rtl_ArgInt(call, flag) ||
            !rtl_ArgInt(call, isStringElement(dtype) ? -1 : 0))
            return rtl_Drop(call);
    }

    if (!rtl_ArgInt(call, count)) return rtl_Drop(call);
    for (int64_t i = 0; i < count; ++i) {
        for (AST_NODE* bound : {bounds[i].lower, bounds[i].upper}) {
            if (bound && dtype_Type(ast_NodeDataType(bound)) != DTYPE_BASE_INTEGER)
                bound = ast_NewConversion(DTYPE_BASE_INTEGER, nullptr, bound, 0, nullptr);
            if (!bound || !rtl_Arg(call, bound)) return rtl_Drop(call);
        }
    }
    return rtl_AddErrorCheck(call);
}

AST_NODE* rtl_ArrayRedimTo(AST_NODE* dst, AST_NODE* src, DTYPE dtype, SYMBOL* subtype) {
    SYMBOL* ctor;
    SYMBOL* dtor;
    rtl_GetElemCtorDtor(dtype, subtype, ctor, dtor);
    AST_NODE* call = rtl_BuildCall(RTL_PROC_ARRAYREDIMTO, {dst, src, rtl_IntConst(isStringElement(dtype) ? -1 : 0)});
    if (!call) return nullptr;
    rtl_CheckElemCtor(ctor, false, false);
    rtl_CheckElemDtor(dtor, false, false);
    if (!rtl_Arg(call, rtl_ProcAddrOrZero(ctor)) || !rtl_Arg(call, rtl_ProcAddrOrZero(dtor))) return rtl_Drop(call);
    return rtl_AddErrorCheck(call);
}

// ---- ERASE and destruction ------------------------------------------------------------------------

AST_NODE* rtl_ArrayClear(AST_NODE* array) {
    DTYPE dtype;
    SYMBOL* subtype;
    elementTypeOf(array, dtype, subtype);
    DTYPE argType = ast_NodeDataType(array);
    checkDefaultCtor(dtype, subtype);
    SYMBOL* ctor;
    SYMBOL* dtor;
    rtl_GetElemCtorDtor(dtype, subtype, ctor, dtor);
    if (ctor || dtor) {
        rtl_CheckElemCtor(ctor, true, true);
        rtl_CheckElemDtor(dtor, true, true);
        return rtl_BuildTypedCall(
            RTL_PROC_ARRAYCLEAROBJ,
            {{array, argType}, {rtl_ProcAddrOrZero(ctor), DTYPE_INVALID}, {rtl_ProcAddrOrZero(dtor), DTYPE_INVALID}});
    }
    // the strings of a fixed array are freed
    int64_t id = isStringElement(dtype) ? RTL_PROC_ARRAYDESTRUCTSTR : RTL_PROC_ARRAYCLEAR;
    return rtl_BuildTypedCall(id, {{array, argType}});
}

AST_NODE* rtl_ArrayErase(AST_NODE* array, bool erase, bool checkAccess) {
    DTYPE dtype;
    SYMBOL* subtype;
    elementTypeOf(array, dtype, subtype);
    checkDefaultCtor(dtype, subtype);
    SYMBOL* ctor;
    SYMBOL* dtor;
    rtl_GetElemCtorDtor(dtype, subtype, ctor, dtor);
    if (ctor || dtor) {
        rtl_CheckElemDtor(dtor, checkAccess, true);
        if (erase)
            return rtl_BuildCall(RTL_PROC_ARRAYERASEOBJ, {array, rtl_ProcAddrOrZero(ctor), rtl_ProcAddrOrZero(dtor)});
        return rtl_BuildCall(RTL_PROC_ARRAYDESTRUCTOBJ, {array, rtl_ProcAddrOrZero(dtor)});
    }
    if (isStringElement(dtype))
        return rtl_BuildCall(erase ? RTL_PROC_ARRAYSTRERASE : RTL_PROC_ARRAYDESTRUCTSTR, {array});
    if (erase) return rtl_BuildCall(RTL_PROC_ARRAYERASE, {array});
    // the destruction of plain elements has nothing to do
    ast_DeleteTree(array);
    return nullptr;
}

// ---- bounds ------------------------------------------------------------------------------------------

AST_NODE* rtl_ArrayBound(AST_NODE* array, AST_NODE* dimension, bool lower) {
    return rtl_BuildCall(lower ? RTL_PROC_ARRAYLBOUND : RTL_PROC_ARRAYUBOUND, {array, dimension});
}

AST_NODE* rtl_ArrayBoundCheck(AST_NODE* index, AST_NODE* lower, AST_NODE* upper, int64_t line, const char* module) {
    AST_NODE* call = rtl_NewCall(lower ? RTL_PROC_ARRAYBOUNDCHK : RTL_PROC_ARRAYSNGBOUNDCHK);
    AST_NODE* idx = ast_NewConversion(DTYPE_BASE_INTEGER, nullptr, index, AST_CONVOPT_NOCONSTWARN, nullptr);
    if (!call || !idx || !rtl_Arg(call, idx)) return rtl_Drop(call);
    if (lower && !rtl_ArgTyped(call, lower, DTYPE_BASE_INTEGER)) return rtl_Drop(call);
    if (!rtl_ArgTyped(call, upper, DTYPE_BASE_INTEGER)) return rtl_Drop(call);
    if (!rtl_ArgInt(call, line) || !rtl_Arg(call, ast_NewStringLiteral(module))) return rtl_Drop(call);
    return call;
}
