// GOSUB and RETURN inside one procedure. Natively (the assembler
// generators) a GOSUB is a CALL of its label with a per-procedure counter of
// active calls, ON ... GOSUB pushes the return address and jumps, and RETURN
// to a label drops it; otherwise each GOSUB pushes a jump buffer on the
// runtime's stack of the procedure and setjmp brings RETURN back to the
// statement after it (one procedure cannot mix the two kinds of frames).
// ON ... GOSUB makes its frame only on the paths that reach a target, so a
// selector out of range leaves nothing behind for a later RETURN.
#include <vector>

#include "ast/ast.hpp"
#include "ast/ast_private.hpp"
#include "core/backend_id.hpp"
#include "core/core.hpp"
#include "lexer/lex.hpp"
#include "rtl/rtl.hpp"
#include "symbols/sym_enum.hpp"
#include "symbols/sym_proc.hpp"
#include "symbols/sym_var.hpp"
#include "symbols/symbols.hpp"

namespace {

bool nativeMode() {
    return core_BackendWritesAsm() && !core_GetOption(CORE_OPT_GOSUBSETJMP);
}

SYMBOL* contextOf(SYMBOL* proc) {
    ast_GosubInitContext(proc);
    return sym_ProcGetExt(proc)->gosubCtx;
}

AST_NODE* contextAddress(SYMBOL* ctx) { return ast_NewAddressOf(ast_NewVar(ctx, 0, DTYPE_INVALID, nullptr)); }

AST_NODE* intZero() { return ast_NewIntConst(0, DTYPE_BASE_INTEGER, nullptr); }

void append(AST_NODE* tree) {
    if (tree) ast_AddStatement(tree);
}

void jumpTo(SYMBOL* label) { append(ast_NewBranch(AST_OP_JMP, label, nullptr)); }

void placeLabel(SYMBOL* label) { append(ast_NewLabel(label, false)); }

// A new frame: the code goes on to target, and comes back after RETURN to
// the next statement (setjmp mode).
void pushFrameThenGo(SYMBOL* ctx, SYMBOL* target) {
    AST_NODE* setjmp = rtl_SetJmp(rtl_GosubPush(contextAddress(ctx)));
    append(setjmp ? ast_NewBinaryOp(AST_OP_EQ, setjmp, intZero(), target, 0) : nullptr);
}

// Reached only when no GOSUB is active: error 16 (raised with -e).
void errorTail() {
    rtl_ErrorSetNum(ast_NewIntConst(16, DTYPE_BASE_INTEGER, nullptr));
    if (core_GetOption(CORE_OPT_ERRCHECK))
        rtl_ErrorThrow(ast_NewIntConst(16, DTYPE_BASE_INTEGER, nullptr), lex_LineNum(), coreEnv.fileName.c_str());
}

// The JMPTB node of a jump tree (a LINK chain), or null.
AST_NODE* jumpTableOf(AST_NODE* tree) {
    if (!tree) return nullptr;
    if (tree->cls == AST_CLASS_JMPTB) return tree;
    if (tree->cls != AST_CLASS_LINK) return nullptr;
    if (AST_NODE* found = jumpTableOf(tree->l)) return found;
    return jumpTableOf(tree->r);
}

}  // namespace

void ast_GosubInitContext(SYMBOL* proc) {
    if (!proc) return;
    SYM_PROCEXT* ext = sym_ProcGetExt(proc);
    if (ext->gosubFlags & SYM_GOSUBFLAG_HASCTX) return;
    DTYPE dtype = nativeMode() ? DTYPE(DTYPE_BASE_INTEGER) : DTYPE_ONE_PTR;
    SYMBOL* ctx = sym_AddTempVarEx(dtype, nullptr, SYM_NEWOPT_PROCSCOPE);
    if (!ctx) return;
    ctx->state |= SYM_STATE_DEFINED;
    ast_AddDeclStatement(ast_NewDeclaration(ctx, true));
    ext->gosubCtx = ctx;
    ext->gosubFlags |= SYM_GOSUBFLAG_HASCTX;
}

void ast_BuildGosub(SYMBOL* proc, SYMBOL* label) {
    SYMBOL* ctx = contextOf(proc);
    if (!ctx || !label) return;
    if (nativeMode()) {
        append(ast_BuildVarAddConst(ctx, 1));
        append(ast_NewBranch(AST_OP_CALL, label, nullptr));
        label->lbl.gosub = true;
        return;
    }
    // setjmp is 0 when called (on to the label) and not 0 when RETURN comes back
    pushFrameThenGo(ctx, label);
}

void ast_BuildOnGosub(SYMBOL* proc, AST_NODE* jump, SYMBOL* after) {
    SYMBOL* ctx = contextOf(proc);
    AST_NODE* table = jumpTableOf(jump);
    if (!ctx || !table || table->jmptb.count <= 0) {
        append(jump);
        return;
    }
    // the table goes to one trampoline per target, which makes the frame
    int64_t count = table->jmptb.count;
    std::vector<SYMBOL*> targets(table->jmptb.labels, table->jmptb.labels + count);
    std::vector<SYMBOL*> trampolines(static_cast<size_t>(count));
    for (int64_t i = 0; i < count; ++i) {
        trampolines[i] = sym_AddLabel(nullptr, SYM_LABEL_DECLARE);
        table->jmptb.labels[i] = trampolines[i];
    }
    append(jump);
    bool native = nativeMode();
    for (int64_t i = 0; i < count; ++i) {
        placeLabel(trampolines[i]);
        if (native) {
            append(ast_BuildVarAddConst(ctx, 1));
            // the label's offset also inside a procedure (never a frame address
            // taken into a register): the generators know a return address by it
            append(ast_NewStackOp(AST_OP_PUSH, ast_NewOffset(ast_NewVar(after, 0, DTYPE_INVALID, nullptr))));
            jumpTo(targets[i]);
            targets[i]->lbl.gosub = true;
        } else {
            pushFrameThenGo(ctx, targets[i]);
            jumpTo(after);
        }
    }
}

bool ast_BuildGosubReturn(SYMBOL* proc, SYMBOL* label) {
    SYMBOL* ctx = contextOf(proc);
    if (!ctx) return false;
    bool native = nativeMode();
    if (!native && !label) return rtl_GosubReturn(contextAddress(ctx));

    SYMBOL* none = sym_AddLabel(nullptr, SYM_LABEL_DECLARE);
    if (native) {
        AST_NODE* active = ast_NewBinaryOp(AST_OP_NE, ast_NewVar(ctx, 0, DTYPE_INVALID, nullptr), intZero(), nullptr,
                                           AST_BOPOPT_ALLOCRES);
        append(ast_BuildCondBranch(active, none, false, false));
        append(ast_BuildVarAddConst(ctx, -1));
        if (!label) {
            append(ast_NewBranch(AST_OP_RET, nullptr, nullptr));
        } else {
            // the return address goes, so the machine stack stays balanced
            append(ast_NewStackOp(AST_OP_POP, ast_NewIntConst(coreEnv.pointerSize, DTYPE_BASE_INTEGER, nullptr)));
            jumpTo(label);
        }
    } else {
        AST_NODE* popped = ast_NewBinaryOp(AST_OP_EQ, rtl_GosubPop(contextAddress(ctx)), intZero(), nullptr,
                                           AST_BOPOPT_ALLOCRES);
        append(ast_BuildCondBranch(popped, none, false, false));
        jumpTo(label);
    }
    placeLabel(none);
    errorTail();
    return true;
}

void ast_GosubProcExit(SYMBOL* proc) {
    if (!proc || nativeMode()) return;
    SYM_PROCEXT* ext = sym_ProcGetExt(proc);
    if (!(ext->gosubFlags & SYM_GOSUBFLAG_HASCTX) || !ext->gosubCtx) return;
    append(rtl_GosubExit(contextAddress(ext->gosubCtx)));
}
