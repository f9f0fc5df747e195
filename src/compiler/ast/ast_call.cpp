// Calls: CALL and CALLCTOR nodes, the helpers that turn a call into a
// statement, a by-reference result into a dereference or a record result
// into a temporary, and the call loader with its stack bookkeeping.
#include "ast/ast.hpp"
#include "ast/ast_private.hpp"
#include "core/backend_id.hpp"
#include "core/core.hpp"
#include "core/error.hpp"
#include "rtl/rtl.hpp"
#include "symbols/sym_proc.hpp"
#include "symbols/sym_var.hpp"
#include "symbols/symbols.hpp"

namespace {

// Builds call nodes and turns them into backend calls. ast_NewCall sets up a node, its arguments
// hang from r as a chain, and ast_LoadCall consumes that chain, queuing the arguments, then the
// hidden result address, then the call itself. The helpers between them reshape a call by retyping
// its node or linking it to a read of a temporary. Nested calls share astCtx.callStackDepth and
// astCtx.callLevel, so a loader must leave both as it found them.
bool isRtlProc(const SYMBOL* proc) { return proc && (proc->state & SYM_STATE_RTLPROC); }

// The bytes an argument takes on the stack (0 for a register parameter).
int64_t stackLength(const AST_NODE* arg) {
    SYMBOL* param = arg->sym;
    if (param && param->param.regnum != 0) return 0;
    const AST_NODE* expr = arg->l;
    if (!expr) return 0;
    // A by-value mark on the argument wins over the parameter's mode, and an argument without a
    // parameter counts as by value.
    int64_t mode = arg->arg.mode == SYM_PARAM_MODE_BYVAL ? int64_t{SYM_PARAM_MODE_BYVAL}
                                                          : (param ? param->param.mode : int64_t{SYM_PARAM_MODE_BYVAL});
    if (mode == SYM_PARAM_MODE_VARARG) mode = SYM_PARAM_MODE_BYVAL;
    return sym_ParamStackLength(expr->dtype, expr->subtype, mode);
}

}  // namespace

AST_NODE* ast_NewCall(SYMBOL* proc, AST_NODE* ptrExpr) {
    // For a call through a pointer the signature comes from the pointer's subtype, which replaces
    // the proc passed in.
    if (ptrExpr && ptrExpr->subtype) proc = ptrExpr->subtype;
    AST_NODE* n = ast_NewNode(AST_CLASS_CALL, proc ? proc->dtype : DTYPE_INVALID, proc ? proc->subtype : nullptr);
    n->sym = proc;
    n->l = ptrExpr;
    if (!proc) return n;
    n->call.dropResult = isRtlProc(proc) ? AST_TRUE : AST_FALSE;
    n->call.nextParam = proc->proc.params.head;
    proc->state |= SYM_STATE_ACCESSED;
    // The temporary is reserved here, and a non-null resultTemp is what ast_CallResultToTemp and
    // ast_LoadCall later test to recognise a hidden result.
    if (sym_ProcHasHiddenResult(proc)) {
        SYMBOL* temp = sym_AddTempVar(DTYPE_BASE_UDT, proc->subtype);
        if (temp) ast_TempRegister(temp);
        n->call.resultTemp = temp;
    }
    if (proc->proc.rtlcallback) proc->proc.rtlcallback(proc);
    return n;
}

AST_NODE* ast_NewCtorCall(AST_NODE* ctorCall, AST_NODE* objVar) {
    AST_NODE* n = ast_NewNode(AST_CLASS_CALLCTOR, objVar ? objVar->dtype : DTYPE_INVALID,
                              objVar ? objVar->subtype : nullptr);
    n->l = ctorCall;
    n->r = objVar;
    return n;
}

AST_NODE* ast_NewCallWithDefaults(SYMBOL* proc) {
    AST_NODE* call = ast_NewCall(proc, nullptr);
    for (SYMBOL* p = proc->proc.params.head; p; p = p->next) {
        // A refused argument discards the whole call, so the caller gets either a complete call or
        // null.
        if (!ast_AddArgument(call, ast_NewDefaultValue(p->dtype, p->subtype), DTYPE_INVALID, -1)) {
            ast_DeleteTree(call);
            return nullptr;
        }
    }
    return call;
}

AST_NODE* ast_CallAsStatement(AST_NODE* call) {
    if (!call || call->cls != AST_CLASS_CALL) return call;
    DTYPE plain = dtype_Type(call->dtype);
    if (plain == DTYPE_BASE_ANY) return call;
    // This test must come before the ones on the type, or a call that needs checking would lose
    // its result to the ANY retyping below.
    if (call->sym && (call->sym->state & SYM_STATE_ERRCHECK)) return rtl_AddErrorCheck(call);
    if (plain == DTYPE_BASE_STRING) return rtl_StrDelete(call);
    if (plain == DTYPE_BASE_WSTRING) {
        ast_SetTreeType(call, dtype_Make(DTYPE_BASE_WSTRING, 1), nullptr);
        return rtl_StrDelete(call);
    }
    // With type ANY, ast_LoadCall requests no result operand.
    ast_SetTreeType(call, DTYPE_BASE_ANY, nullptr);
    return call;
}

AST_NODE* ast_DerefByrefResult(AST_NODE* tree) {
    if (!tree || tree->cls != AST_CLASS_CALL || !tree->sym) return tree;
    SYMBOL* proc = tree->sym;
    if (!(proc->pattrib & SYM_PROC_FLAGS_RETURNSBYREF)) return tree;
    DTYPE real = proc->proc.realtype != DTYPE_INVALID ? proc->proc.realtype : ast_AddrOfType(proc->dtype);
    SYMBOL* realSub = proc->proc.realtype != DTYPE_INVALID ? proc->proc.realsubtype : proc->subtype;
    // An unresolved forward type is reported, then replaced by an integer with the same pointer
    // count, so the tree can still be dereferenced.
    if (dtype_Base(real) == DTYPE_BASE_FWDREF) {
        err_Report(71);
        real = dtype_Make(DTYPE_BASE_INTEGER, dtype_Ptrs(real));
        realSub = nullptr;
    }
    ast_SetTreeType(tree, real, realSub);
    return ast_NewDeref(tree, DTYPE_INVALID, nullptr, 0);
}

bool ast_IsByrefResultDeref(AST_NODE* tree) {
    return tree && tree->cls == AST_CLASS_DEREF && tree->l && tree->l->cls == AST_CLASS_CALL && tree->l->sym &&
           (tree->l->sym->pattrib & SYM_PROC_FLAGS_RETURNSBYREF);
}

AST_NODE* ast_CallResultToTemp(AST_NODE* call) {
    if (!call) return nullptr;
    if (call->call.resultTemp) return ast_CallResultViaTemp(call);
    SYMBOL* temp = sym_AddTempVar(call->dtype, call->subtype);
    if (!temp) return call;
    ast_TempRegister(temp);
    // Type and subtype are read before the assignment takes over the call node.
    DTYPE dtype = call->dtype;
    SYMBOL* subtype = call->subtype;
    AST_NODE* assign = ast_NewAssign(ast_BuildFieldAccess(temp, nullptr, 0), call,
                                     AST_ASSIGNOPT_INIT | AST_ASSIGNOPT_NOOVERLOAD);
    if (!assign) return call;
    return ast_Link(assign, ast_NewVar(temp, 0, dtype, subtype), 2);
}

AST_NODE* ast_CallResultViaTemp(AST_NODE* call) {
    SYMBOL* temp = call->call.resultTemp;
    DTYPE dtype = call->dtype;
    SYMBOL* subtype = call->subtype;
    // Link side 2 makes the right operand the value: the call runs first and fills the temporary,
    // which is then read. resultTemp must not be null.
    return ast_Link(call, ast_NewVar(temp, 0, dtype, subtype), 2);
}

AST_NODE* ast_RemoveTopNode(AST_NODE* tree) {
    if (!tree) return nullptr;
    AST_NODE* l = tree->l;
    // The operand is detached first because it outlives the deleted node and goes back to the
    // caller.
    tree->l = nullptr;
    ast_DelNode(tree);
    return l;
}

// ---- the loaders --------------------------------------------------------------------------

IR_VREG* ast_LoadCall(AST_NODE* node) {
    SYMBOL* proc = node->sym;
    bool emit = ast_Emitting();
    int64_t savedDepth = astCtx.callStackDepth;
    int64_t level = ++astCtx.callLevel;
    int64_t callconv = proc ? proc->proc.callconv : int64_t{SYM_CALLCONV_CDECL};
    bool hidden = node->call.resultTemp != nullptr;
    // the hidden result's address in ecx instead of on the stack
    bool hiddenInReg = hidden && proc && sym_ProcHiddenResultInRegister(proc);
    int64_t ptrSize = coreEnv.pointerSize;

    int64_t padding = 0;
    if (core_BackendIsGas() && (coreEnv.targetFlags & TARGET_FLAG_STACKALIGN16)) {
        int64_t sum = hidden && !hiddenInReg ? ptrSize : 0;
        for (AST_NODE* a = node->r; a; a = a->r) sum += stackLength(a);
        // Brings the depth after all arguments to a multiple of 16. With 20 argument bytes and a
        // depth of 8, -28 & 15 is 4, and 8 + 4 + 20 is 32.
        padding = static_cast<int32_t>(-(sum + astCtx.callStackDepth)) & 15;
        if (padding != 0) {
            if (emit && ir_Has(irCtx.be.AlignStackForCall, "AlignStackForCall")) irCtx.be.AlignStackForCall(padding);
            astCtx.callStackDepth += padding;
        }
    }
    int64_t toPop = padding;

    for (AST_NODE* a = node->r; a;) {
        AST_NODE* next = a->r;
        SYMBOL* param = a->sym;
        // Length and type are taken now, since loading the expression frees it.
        int64_t len = stackLength(a);
        if (callconv == SYM_CALLCONV_CDECL) toPop += len;
        AST_NODE* expr = a->l;
        DTYPE exprType = expr ? expr->dtype : DTYPE_INVALID;
        SYMBOL* exprSub = expr ? expr->subtype : nullptr;
        if (expr && expr->cls == AST_CLASS_CONV) ast_UpdateConvRounding(expr, a->dtype, 0);
        IR_VREG* v = ast_LoadAndFree(expr);
        if (emit) {
            IR_VREG* reg = nullptr;
            if (param && param->param.regnum != 0 && expr) {
                reg = irCtx.be.MakeRegisterOperand(dtype_Type(exprType), exprSub);
                if (reg) reg->dtype = exprType;
            }
            irCtx.be.QueueArgument(param, v, a->arg.udtLen, level, reg);
        }
        // The depth grows after each argument even when nothing is emitted, so that a call nested
        // in a later argument computes its padding from the bytes already counted.
        astCtx.callStackDepth += len;
        ast_DelNode(a);
        a = next;
    }
    node->r = nullptr;

    if (hidden) {
        bool callerPops = callconv == SYM_CALLCONV_CDECL || callconv == SYM_CALLCONV_THISCALL ||
                          callconv == SYM_CALLCONV_FASTCALL;
        // For cdecl with two 4-byte arguments, 4-byte pointers and no padding, toPop becomes 8 + 4
        // = 12, or stays 8 when the callee pops the hidden address.
        if (callerPops && !hiddenInReg && !(coreEnv.targetFlags & TARGET_FLAG_CALLEEPOPSHIDDEN)) toPop += ptrSize;
        if (emit) {
            SYMBOL* temp = node->call.resultTemp;
            if (!sym_SymbHasCtor(temp)) {
                AST_NODE* clear = ast_BuildVarClear(temp);
                ast_Load(clear);
                ast_DelNode(clear);
            }
            // The hidden address is queued after all declared arguments and carries no parameter
            // symbol.
            IR_VREG* addr = ast_LoadAndFree(ast_NewAddressOf(ast_NewVar(temp, 0, DTYPE_INVALID, nullptr)));
            IR_VREG* reg = nullptr;
            if (hiddenInReg && addr) {
                reg = irCtx.be.MakeRegisterOperand(addr->dtype, addr->subtype);
                if (reg) reg->dtype = addr->dtype;
            }
            irCtx.be.QueueArgument(nullptr, addr, 0, level, reg);
        }
        if (!hiddenInReg) astCtx.callStackDepth += ptrSize;
    }

    IR_VREG* res = nullptr;
    if (emit && proc && dtype_Type(node->dtype) != DTYPE_BASE_ANY) {
        DTYPE real = proc->proc.realtype != DTYPE_INVALID ? proc->proc.realtype : proc->dtype;
        SYMBOL* realSub = proc->proc.realtype != DTYPE_INVALID ? proc->proc.realsubtype : proc->subtype;
        res = irCtx.be.MakeRegisterOperand(real, realSub);
        if (res && proc->proc.fpretmode != SYM_FPRETMODE_SSE) res->sse = 0;
    }
    if (!node->l) {
        if (emit && proc) irCtx.be.Call(proc, toPop, res, level);
    } else {
        // The procedure pointer is loaded only after the arguments. CallIndirect takes res before
        // toPop, the reverse of Call.
        IR_VREG* ptr = ast_LoadAndFree(node->l);
        node->l = nullptr;
        if (emit && proc) irCtx.be.CallIndirect(proc, ptr, res, toPop, level);
    }

    // The depth goes back before the copy-backs run, so that code they load starts from the depth
    // outside this call.
    astCtx.callStackDepth = savedDepth;
    ast_CallRunCopyBacks(node);
    --astCtx.callLevel;
    return res;
}

IR_VREG* ast_LoadCallCtor(AST_NODE* node) {
    // The constructor runs first and its own result is ignored; the value of the node is the
    // object, loaded afterwards.
    ast_LoadAndFree(node->l);
    node->l = nullptr;
    IR_VREG* v = ast_LoadAndFree(node->r);
    node->r = nullptr;
    return v;
}
