// String assignment and initialisation, concatenation, "&=", comparison,
// release, temporary descriptors and narrow/wide conversion: the runtime
// calls the tree layer lowers string operations to.
#include "ast/ast.hpp"
#include "core/core.hpp"
#include "rtl/rtl_table.hpp"
#include "symbols/sym_var.hpp"

namespace {

using Arg = RTL_ARG;

DTYPE plainOf(AST_NODE* tree) { return rtl_PlainType(ast_NodeDataType(tree)); }

int64_t fixedFlag(DTYPE plain) { return rtl_FixedStringFlag(plain); }

Arg intArg(int64_t value) { return {rtl_IntConst(value), DTYPE_INVALID}; }
Arg plainArg(AST_NODE* tree) { return {tree, DTYPE_INVALID}; }

// A refused call took both trees and reported why: a NOP stands in for it.
AST_NODE* orNop(AST_NODE* call) { return call ? call : ast_NewNop(); }

}  // namespace

// ---- assignment ---------------------------------------------------------------------------------

AST_NODE* rtl_StrAssign(AST_NODE* dst, AST_NODE* src, bool isInit) {
    DTYPE dstType = plainOf(dst);
    DTYPE srcType = plainOf(src);
    if (srcType == DTYPE_BASE_WSTRING) return orNop(rtl_WstrAssignToA(dst, dstType, src, isInit));
    if (dstType == DTYPE_BASE_WSTRING) return orNop(rtl_WstrAssignFromA(dst, src, srcType));

    int64_t dstLen = rtl_StrLenArg(dst, dstType);
    int64_t srcLen = rtl_StrLenArg(src, srcType);
    AST_NODE* call =
        rtl_BuildTypedCall(isInit ? RTL_PROC_STRINIT : RTL_PROC_STRASSIGN,
                           {{dst, dstType}, intArg(dstLen), plainArg(src), intArg(srcLen), intArg(fixedFlag(dstType))});
    if (!call) return ast_NewNop();
    // the call has no value
    ast_SetTreeType(call, DTYPE_BASE_ANY, nullptr);
    return call;
}

AST_NODE* rtl_WstrAssign(AST_NODE* dst, AST_NODE* src, bool isInit) {
    DTYPE dstType = plainOf(dst);
    DTYPE srcType = plainOf(src);
    if (dstType != srcType) {
        if (dstType == DTYPE_BASE_WSTRING) return orNop(rtl_WstrAssignFromA(dst, src, srcType));
        return orNop(rtl_WstrAssignToA(dst, dstType, src, isInit));
    }
    int64_t dstLen = rtl_StrLenArg(dst, dstType);
    return orNop(rtl_BuildTypedCall(RTL_PROC_WSTRASSIGN, {plainArg(dst), intArg(dstLen), plainArg(src)}));
}

AST_NODE* rtl_WstrAssignFromA(AST_NODE* dst, AST_NODE* src, DTYPE srcType) {
    int64_t dstLen = rtl_StrLenArg(dst, DTYPE_BASE_WSTRING);
    int64_t srcLen = rtl_StrLenArg(src, srcType);
    return rtl_BuildTypedCall(RTL_PROC_WSTRASSIGNFROMA, {plainArg(dst), intArg(dstLen), plainArg(src), intArg(srcLen)});
}

AST_NODE* rtl_WstrAssignToA(AST_NODE* dst, DTYPE dstType, AST_NODE* src, bool isInit) {
    int64_t dstLen = rtl_StrLenArg(dst, dstType);
    // an initialisation may write a const destination: it goes as its plain type, as in zv_StrInit's case
    const Arg target = isInit ? Arg{dst, dstType} : plainArg(dst);
    return rtl_BuildTypedCall(isInit ? RTL_PROC_WSTRASSIGNTOA_INIT : RTL_PROC_WSTRASSIGNTOA,
                              {target, intArg(dstLen), plainArg(src), intArg(fixedFlag(dstType))});
}

// ---- release and temporaries -------------------------------------------------------------------

AST_NODE* rtl_StrDelete(AST_NODE* expr) {
    DTYPE plain = plainOf(expr);
    int64_t id = RTL_PROC_STRDELETE;
    if (plain == kWstrPtr) id = RTL_PROC_WSTRDELETE;
    else if (ast_NodeClass(expr) == AST_CLASS_CALL) id = RTL_PROC_HSTRDELTEMP;
    return rtl_BuildTypedCall(id, {{expr, plain}});
}

AST_NODE* rtl_StrAllocTempResult(AST_NODE* expr) {
    return rtl_BuildTypedCall(RTL_PROC_STRALLOCTEMPRESULT, {{expr, kString}});
}

AST_NODE* rtl_StrAllocTempDesc(AST_NODE* expr) {
    switch (plainOf(expr)) {
        case DTYPE_BASE_ZSTRING:
            if (SYMBOL* lit = ast_LiteralSymbolOf(expr))
                return rtl_BuildTypedCall(RTL_PROC_STRALLOCTEMPDESCZEX, {plainArg(expr), intArg(lit->length - 1)});
            return rtl_BuildTypedCall(RTL_PROC_STRALLOCTEMPDESCZ, {plainArg(expr)});
        case DTYPE_BASE_FIXSTRING: {
            int64_t length = rtl_StrLenArg(expr, DTYPE_BASE_FIXSTRING);
            return rtl_BuildTypedCall(RTL_PROC_STRALLOCTEMPDESCF, {plainArg(expr), intArg(length)});
        }
        default: ast_DeleteTree(expr); return nullptr;
    }
}

AST_NODE* rtl_WstrAlloc(AST_NODE* length) { return rtl_BuildCall(RTL_PROC_WSTRALLOC, {length}); }

AST_NODE* rtl_WstrToStr(AST_NODE* w) { return rtl_BuildCall(RTL_PROC_WSTRTOSTR, {w}); }

AST_NODE* rtl_StrToWstr(AST_NODE* s) { return rtl_BuildCall(RTL_PROC_STRTOWSTR, {s}); }

// ---- concatenation and comparison -----------------------------------------------------------------

AST_NODE* rtl_StrConcat(AST_NODE* a, DTYPE aType, AST_NODE* b, DTYPE bType) {
    SYMBOL* temp = sym_AddTempVar(kString, nullptr);
    if (!temp) {
        ast_DeleteTree(a);
        ast_DeleteTree(b);
        return nullptr;
    }
    // the temporary receives the result: zv_StrConcat sets all of it before
    // it reads either operand, so it is not cleared first
    AST_NODE* result = ast_NewVar(temp, 0, DTYPE_INVALID, nullptr);
    int64_t aLen = rtl_StrLenArg(a, aType);
    int64_t bLen = rtl_StrLenArg(b, bType);
    return rtl_BuildTypedCall(RTL_PROC_STRCONCAT,
                              {plainArg(result), {a, aType}, intArg(aLen), {b, bType}, intArg(bLen)});
}

AST_NODE* rtl_WstrConcat(AST_NODE* a, DTYPE aType, AST_NODE* b, DTYPE bType) {
    if (dtype_Type(aType) != dtype_Type(bType)) {
        if (dtype_Type(aType) == DTYPE_BASE_WSTRING) return rtl_WstrConcatWA(a, b, bType);
        return rtl_WstrConcatAW(a, aType, b);
    }
    return rtl_BuildCall(RTL_PROC_WSTRCONCAT, {a, b});
}

AST_NODE* rtl_WstrConcatWA(AST_NODE* w, AST_NODE* s, DTYPE sType) {
    int64_t sLen = rtl_StrLenArg(s, sType);
    return rtl_BuildTypedCall(RTL_PROC_WSTRCONCATWA, {plainArg(w), {s, sType}, intArg(sLen)});
}

AST_NODE* rtl_WstrConcatAW(AST_NODE* s, DTYPE sType, AST_NODE* w) {
    int64_t sLen = rtl_StrLenArg(s, sType);
    return rtl_BuildTypedCall(RTL_PROC_WSTRCONCATAW, {{s, sType}, intArg(sLen), plainArg(w)});
}

AST_NODE* rtl_StrCompare(AST_NODE* a, DTYPE aType, AST_NODE* b, DTYPE bType) {
    int64_t aLen = rtl_StrLenArg(a, aType);
    int64_t bLen = rtl_StrLenArg(b, bType);
    return rtl_BuildTypedCall(RTL_PROC_STRCOMPARE, {{a, aType}, intArg(aLen), {b, bType}, intArg(bLen)});
}

AST_NODE* rtl_WstrCompare(AST_NODE* a, AST_NODE* b) { return rtl_BuildCall(RTL_PROC_WSTRCOMPARE, {a, b}); }

AST_NODE* rtl_StrConcatAssign(AST_NODE* dst, AST_NODE* src, bool dstByref) {
    DTYPE dstType = plainOf(dst);
    DTYPE srcType = plainOf(src);
    int64_t dstLen = rtl_StrLenArg(dst, dstType);
    int64_t srcLen = rtl_StrLenArg(src, srcType);
    return rtl_BuildTypedCall(
        dstByref ? RTL_PROC_STRCONCATBYREF : RTL_PROC_STRCONCATASSIGN,
        {{dst, dstType}, intArg(dstLen), {src, srcType}, intArg(srcLen), intArg(fixedFlag(dstType))});
}

AST_NODE* rtl_WstrConcatAssign(AST_NODE* dst, AST_NODE* src) {
    int64_t dstLen = rtl_StrLenArg(dst, DTYPE_BASE_WSTRING);
    return rtl_BuildTypedCall(RTL_PROC_WSTRCONCATASSIGN, {plainArg(dst), intArg(dstLen), plainArg(src)});
}

// ---- SWAP ------------------------------------------------------------------------------------------

bool rtl_StrSwap(AST_NODE* a, AST_NODE* b) {
    DTYPE aType = plainOf(a);
    DTYPE bType = plainOf(b);
    int64_t aLen = rtl_StrLenArg(a, aType);
    int64_t bLen = rtl_StrLenArg(b, bType);
    return rtl_Append(rtl_BuildTypedCall(
        RTL_PROC_STRSWAP,
        {{a, kString}, intArg(aLen), intArg(fixedFlag(aType)), {b, kString}, intArg(bLen), intArg(fixedFlag(bType))}));
}

bool rtl_WstrSwap(AST_NODE* a, AST_NODE* b) {
    int64_t aLen = rtl_StrLenArg(a, DTYPE_BASE_WSTRING);
    int64_t bLen = rtl_StrLenArg(b, DTYPE_BASE_WSTRING);
    return rtl_Append(rtl_BuildTypedCall(RTL_PROC_WSTRSWAP, {plainArg(a), intArg(aLen), plainArg(b), intArg(bLen)}));
}

int64_t rtl_FixedStringFlag(DTYPE dtype) {
    if (dtype_Type(dtype) != DTYPE_BASE_FIXSTRING) return 0;
    return core_GetOption(CORE_OPT_LANG) == DIALECT_QB ? 2 : -1;
}
