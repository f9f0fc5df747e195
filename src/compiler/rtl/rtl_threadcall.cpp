// THREADCALL: a parsed call of a SUB becomes one call of zv_ThreadCall with
// the procedure's address, its ABI code, a stack size, the argument count
// and, per parameter, a type code and the address of the argument's value.
#include <algorithm>
#include <utility>
#include <vector>

#include "ast/ast.hpp"
#include "core/core.hpp"
#include "core/error.hpp"
#include "lexer/lex.hpp"
#include "parser/parser.hpp"
#include "rtl/rtl_table.hpp"
#include "symbols/sym_udt.hpp"
#include "symbols/sym_var.hpp"

namespace {

// Type codes of the argument description.
enum : int64_t {
    kCodeUnsupported = -1,
    kCodeRecord = 12,
    kCodePointer = 13,
};

constexpr uint32_t kUdtHasAnonUnion = 0x2000;  // a nested anonymous union

// The calling convention's ABI code, or -1 when the runtime cannot make the call.
int64_t abiCode(const SYMBOL* proc) {
    int64_t conv = proc->proc.callconv == RTL_CALLCONV_DEFAULT ? coreEnv.defaultCallConv : proc->proc.callconv;
    if (conv == SYM_CALLCONV_CDECL) return 1;
    if ((conv == SYM_CALLCONV_STDCALL || conv == SYM_CALLCONV_STDCALLMS) &&
        core_GetOption(CORE_OPT_TARGETOS) == TARGET_OS_WIN32)
        return 0;
    return -1;
}

int64_t fieldCount(SYMBOL* record) {
    int64_t n = 0;
    for (SYMBOL* f = sym_UdtFirstField(record); f; f = sym_UdtNextField(f)) ++n;
    return n;
}

bool isPascal(const SYMBOL* proc) { return proc->proc.callconv == SYM_CALLCONV_PASCAL; }

// True when the storage a by-reference argument points to is a temporary
// that the statement destroys right after the call (a string made from a
// literal or an expression, a record returned by a function): the new thread
// would get its address.
bool addressesStatementTemp(AST_NODE* tree) {
    while (tree) {
        switch (ast_NodeClass(tree)) {
            case AST_CLASS_LINK: tree = ast_LinkValueNode(tree); break;
            case AST_CLASS_ADDROF:
            case AST_CLASS_CONV:
            case AST_CLASS_FIELD: tree = ast_NodeLeft(tree); break;
            case AST_CLASS_VAR: {
                SYMBOL* sym = ast_NodeSymbol(tree);
                return sym && (sym->attrib & SYM_ATTR_TEMPVAR) && ast_TempNeedsDtor(sym);
            }
            default: return false;
        }
    }
    return false;
}

}  // namespace

int64_t rtl_ThreadCallTypeCode(SYMBOL* sym, bool inRecord) {
    if (sym_IsArray(sym)) return inRecord ? kCodeUnsupported : kCodePointer;
    if (sym->cls == SYMBOL_CLASS_FIELD && sym->var.bitwidth >= 1) return kCodeUnsupported;
    if (dtype_IsPtr(sym->dtype)) return kCodePointer;
    switch (dtype_Base(sym->dtype)) {
        case DTYPE_BASE_STRING: return inRecord ? kCodeUnsupported : kCodePointer;
        case DTYPE_BASE_UDT: {
            SYMBOL* record = sym->subtype;
            if (!record) return kCodeUnsupported;
            if ((record->udt.udtflags & (SYM_UDTFLAGS_UNION | kUdtHasAnonUnion)) || record->udt.pack != 0)
                return kCodeUnsupported;
            if (fieldCount(record) != 1) return kCodeRecord;
            return rtl_ThreadCallTypeCode(sym_UdtFirstField(record), true);
        }
        case DTYPE_BASE_BYTE:
        case DTYPE_BASE_UBYTE:
        case DTYPE_BASE_ZSTRING:
        case DTYPE_BASE_SHORT:
        case DTYPE_BASE_USHORT:
        case DTYPE_BASE_WSTRING:
        case DTYPE_BASE_INTEGER:
        case DTYPE_BASE_UINTEGER:
        case DTYPE_BASE_ENUM:
        case DTYPE_BASE_LONG:
        case DTYPE_BASE_ULONG:
        case DTYPE_BASE_LONGINT:
        case DTYPE_BASE_ULONGINT:
        case DTYPE_BASE_SINGLE:
        case DTYPE_BASE_DOUBLE: {
            int64_t sized = dtype_Info(sym->dtype).sized;
            return sized >= 1 && sized <= 10 ? sized + 1 : kCodeUnsupported;
        }
        default: return kCodeUnsupported;
    }
}

bool rtl_ThreadCallAddTypeCode(AST_NODE* call, int64_t code, SYMBOL* subtype) {
    if (code == kCodeUnsupported) {
        err_Report(288);
        return false;
    }
    if (!rtl_ArgInt(call, code)) return false;
    return code != kCodeRecord || rtl_ThreadCallAddUdtCodes(call, subtype);
}

bool rtl_ThreadCallAddUdtCodes(AST_NODE* call, SYMBOL* record) {
    if (!record || !rtl_ArgInt(call, fieldCount(record))) return false;
    for (SYMBOL* f = sym_UdtFirstField(record); f; f = sym_UdtNextField(f))
        if (!rtl_ThreadCallAddTypeCode(call, rtl_ThreadCallTypeCode(f, true), f->subtype)) return false;
    return true;
}

AST_NODE* rtl_ThreadCallArgAddr(AST_NODE*& arg) {
    if (ast_NodeClass(arg) == AST_CLASS_VAR) {
        arg = ast_NewAddressOf(arg);
        return nullptr;
    }
    SYMBOL* temp = sym_AddTempVar(rtl_PlainType(ast_NodeDataType(arg)), ast_NodeSubtype(arg));
    if (!temp) {
        ast_DeleteTree(arg);
        arg = nullptr;
        return nullptr;
    }
    AST_NODE* assign = ast_NewAssign(ast_NewVar(temp, 0, DTYPE_INVALID, nullptr), arg, AST_ASSIGNOPT_NOCHECK);
    arg = ast_NewAddressOf(ast_NewVar(temp, 0, DTYPE_INVALID, nullptr));
    return assign;
}

AST_NODE* rtl_ThreadCall(AST_NODE* call) {
    SYMBOL* proc = ast_NodeSymbol(call);
    if (!proc || ast_NodeClass(call) != AST_CLASS_CALL) {
        ast_DeleteTree(call);
        return nullptr;
    }

    // the arguments, moved out of the call, with their parameters and written
    // modes, in source order (the chain runs from the last argument to the
    // first except for PASCAL)
    struct PASSED {
        SYMBOL* param;
        AST_NODE* expr;
        int64_t mode;
    };
    std::vector<PASSED> args;
    for (AST_NODE* a = ast_NodeRight(call); a; a = ast_NodeRight(a)) {
        args.push_back({ast_NodeSymbol(a), a->l, a->arg.mode});
        a->l = nullptr;
    }
    if (!isPascal(proc)) std::reverse(args.begin(), args.end());
    ast_DeleteTree(call);
    AST_NODE* tc = nullptr;
    AST_NODE* pre = nullptr;
    // frees what was built and the arguments not attached yet
    auto fail = [&]() -> AST_NODE* {
        for (PASSED& a : args) ast_DeleteTree(a.expr);
        ast_DeleteTree(pre);
        return rtl_Drop(tc);
    };

    tc = rtl_NewCall(RTL_PROC_THREADCALL);
    if (!tc || !rtl_Arg(tc, ast_BuildVarAddress(proc))) return fail();
    int64_t abi = abiCode(proc);
    if (abi < 0) {
        err_Report(288);
        return fail();
    }
    if (!rtl_ArgInt(tc, abi) || !rtl_ArgInt(tc, 0) || !rtl_ArgInt(tc, static_cast<int64_t>(args.size()))) return fail();

    for (size_t i = 0; i < args.size(); ++i) {
        SYMBOL* param = args[i].param;
        int64_t code = param ? rtl_ThreadCallTypeCode(param, false) : kCodeUnsupported;
        int64_t mode = param ? param->param.mode : SYM_PARAM_MODE_VARARG;
        if (mode == SYM_PARAM_MODE_BYREF || mode == SYM_PARAM_MODE_BYDESC) {
            if (code != kCodeUnsupported) code = kCodePointer;
            if (addressesStatementTemp(args[i].expr)) code = kCodeUnsupported;
        } else if (mode == SYM_PARAM_MODE_VARARG) {
            code = kCodeUnsupported;
        } else if (dtype_Type(param->dtype) == DTYPE_BASE_STRING) {
            // the new thread would get the address of a statement temporary
            // that is destroyed right after this call
            code = kCodeUnsupported;
        }
        if (!rtl_ThreadCallAddTypeCode(tc, code, param ? param->subtype : nullptr)) return fail();

        AST_NODE* addr = args[i].expr;
        args[i].expr = nullptr;
        pre = ast_Link(pre, rtl_ThreadCallArgAddr(addr), 0);
        // an ANY value passed to a BYREF parameter travels through one more address
        if (addr && dtype_Base(ast_NodeDataType(addr)) == DTYPE_BASE_ANY && mode == SYM_PARAM_MODE_BYREF &&
            args[i].mode != SYM_PARAM_MODE_BYVAL)
            pre = ast_Link(pre, rtl_ThreadCallArgAddr(addr), 0);
        if (!addr || !rtl_Arg(tc, addr)) return fail();
    }
    return ast_Link(pre, tc, 2);
}

AST_NODE* rtl_ParseThreadCall() {
    lex_SkipToken();
    SYM_CHAIN* chain = parser_Identifier(nullptr, 0);
    SYMBOL* proc = chain ? sym_ChainFindByClass(chain, SYMBOL_CLASS_PROC) : nullptr;
    if (!proc || sym_ProcHasResult(proc)) {
        err_Report(289);
        return nullptr;
    }
    lex_SkipToken();
    bool parens = lex_Match('(');
    if (!parens && proc->proc.paramcount > 0) {
        err_Report(6);
        return nullptr;
    }
    AST_NODE* call = parser_CallArgs(nullptr, proc, nullptr, nullptr, parens ? int64_t{PARSER_CALLOPT_INPARENS} : 0);
    if (parens && !lex_Match(')')) {
        err_Report(7);
        ast_DeleteTree(call);
        return nullptr;
    }
    return rtl_ThreadCall(call);
}
