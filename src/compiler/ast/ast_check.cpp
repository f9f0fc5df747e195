// Run-time checks of an array index against its bounds, of a pointer
// against null and of an integer divisor against zero: the guarded value is stored once into a temporary, the
// runtime check is called with it, and a non-zero answer is the address
// at which the runtime's error handling continues.
#include "ast/ast.hpp"
#include "ast/ast_private.hpp"
#include "core/core.hpp"
#include "lexer/lex.hpp"
#include "rtl/rtl.hpp"
#include "symbols/sym_enum.hpp"
#include "symbols/sym_var.hpp"
#include "symbols/symbols.hpp"

namespace {

bool isIntConst(const AST_NODE* n) {
    return n && n->cls == AST_CLASS_CONST && dtype_Info(n->dtype).cls == DTYPE_CLASS_INTEGER;
}

AST_NODE* tempVar(SYMBOL* temp) { return ast_NewVar(temp, 0, DTYPE_INVALID, nullptr); }

// One node of the guarded value's type; null (with the check dropped)
// when the runtime call cannot be built.
AST_NODE* newCheck(int64_t cls, AST_NODE* guarded, SYMBOL* temp, AST_NODE* call) {
    if (!call) return nullptr;
    AST_NODE* n = ast_NewNode(cls, guarded->dtype, guarded->subtype);
    n->sym = temp;
    n->l = guarded;
    n->r = call;
    return n;
}

// With RESUME support the check call is paired with the call that hands
// the statement's resume addresses to the runtime (see
// ast_AddCheckResumePoints); the pair is taken apart here.
AST_NODE* takeResumeCall(AST_NODE* node) {
    AST_NODE* pair = node->r;
    if (!pair || pair->cls != AST_CLASS_LINK) return nullptr;
    AST_NODE* rethrow = pair->r;
    node->r = pair->l;
    pair->l = pair->r = nullptr;
    ast_DelNode(pair);
    return rethrow;
}

bool isCheck(const AST_NODE* n) { return n->cls == AST_CLASS_BOUNDCHK || n->cls == AST_CLASS_PTRCHK; }

bool hasCheckWithoutResume(const AST_NODE* n) {
    for (; n; n = n->r) {
        if (isCheck(n) && n->r && n->r->cls != AST_CLASS_LINK) return true;
        if (hasCheckWithoutResume(n->l)) return true;
    }
    return false;
}

void pairWithResumeCall(AST_NODE* n, SYMBOL* resume, SYMBOL* next) {
    for (; n; n = n->r) {
        pairWithResumeCall(n->l, resume, next);
        if (!isCheck(n) || !n->r || n->r->cls == AST_CLASS_LINK) continue;
        AST_NODE* rethrow = rtl_ErrorThrowAt(resume, next);
        if (!rethrow) continue;
        AST_NODE* pair = ast_NewNode(AST_CLASS_LINK, DTYPE_BASE_ANY, nullptr);
        pair->link.side = 0;
        pair->l = n->r;
        pair->r = rethrow;
        n->r = pair;
        // the right operand is now the pair: go on below it, not into it
        n = pair;
    }
}

IR_VREG* loadCheck(AST_NODE* node, int64_t assignOptions) {
    AST_NODE* rethrow = takeResumeCall(node);
    if (!node->l || !node->r || !node->sym) {
        ast_DeleteTree(rethrow);
        return nullptr;
    }
    // the guarded value is evaluated once, into the temporary
    AST_NODE* store = ast_NewAssign(tempVar(node->sym), node->l, assignOptions);
    node->l = nullptr;
    ast_LoadAndFree(store);
    IR_VREG* answer = ast_LoadAndFree(node->r);
    node->r = nullptr;
    if (ast_Emitting()) {
        SYMBOL* passed = sym_AddLabel(nullptr, SYM_LABEL_DECLARE);
        IR_VREG* zero = irCtx.be.MakeIntegerOperand(DTYPE_BASE_INTEGER, nullptr, 0);
        irCtx.be.BinaryOp(AST_OP_EQ, answer, zero, nullptr, passed, 0);
        // the failed check is raised again with the statement's resume
        // addresses; the runtime answers with the same handler
        IR_VREG* handler = rethrow ? ast_LoadAndFree(rethrow) : answer;
        irCtx.be.JumpIndirect(handler ? handler : answer);
        irCtx.be.PlaceLabel(passed);
    } else if (rethrow) {
        ast_LoadAndFree(rethrow);
    }
    return ast_LoadAndFree(tempVar(node->sym));
}

}  // namespace

AST_NODE* ast_NewBoundCheck(AST_NODE* index, AST_NODE* lower, AST_NODE* upper) {
    return ast_NewBoundCheckAt(index, lower, upper, lex_LineNum(), coreEnv.fileName.c_str());
}

AST_NODE* ast_NewBoundCheckAt(AST_NODE* index, AST_NODE* lower, AST_NODE* upper, int64_t line,
                              const char* fileName) {
    if (!index) {
        ast_DeleteTree(lower);
        ast_DeleteTree(upper);
        return nullptr;
    }
    if (isIntConst(lower)) {
        if (isIntConst(index) && isIntConst(upper)) {
            int64_t i = ast_ConstGetInt(index);
            bool inside = i >= ast_ConstGetInt(lower) && i <= ast_ConstGetInt(upper);
            ast_DeleteTree(lower);
            ast_DeleteTree(upper);
            if (inside) return index;
            // the caller reports the constant index out of bounds
            ast_DeleteTree(index);
            return nullptr;
        }
        if (ast_ConstGetInt(lower) == 0) {
            // bounds 0 to upper: the single-bound check
            ast_DeleteTree(lower);
            lower = nullptr;
        }
    }
    SYMBOL* temp = sym_AddTempVar(index->dtype, index->subtype);
    if (!temp) {
        ast_DeleteTree(lower);
        ast_DeleteTree(upper);
        return index;
    }
    AST_NODE* call = rtl_ArrayBoundCheck(tempVar(temp), lower, upper, line, fileName);
    AST_NODE* check = newCheck(AST_CLASS_BOUNDCHK, index, temp, call);
    return check ? check : index;
}

IR_VREG* ast_LoadBoundCheck(AST_NODE* node) { return loadCheck(node, AST_ASSIGNOPT_INIT); }

AST_NODE* ast_NewNullPtrCheck(AST_NODE* ptr) {
    return ast_NewNullPtrCheckAt(ptr, lex_LineNum(), coreEnv.fileName.c_str());
}

AST_NODE* ast_NewNullPtrCheckAt(AST_NODE* ptr, int64_t line, const char* fileName) {
    if (!ptr) return nullptr;
    // a constant address other than 0 needs no check; a literal null
    // dereference raises the runtime error rather than crashing
    if (ptr->cls == AST_CLASS_CONST && !ast_IsZeroConst(ptr)) return ptr;
    SYMBOL* temp = sym_AddTempVar(ptr->dtype, ptr->subtype);
    if (!temp) return ptr;
    AST_NODE* call = rtl_NullPtrCheck(tempVar(temp), line, fileName);
    AST_NODE* check = newCheck(AST_CLASS_PTRCHK, ptr, temp, call);
    return check ? check : ptr;
}

AST_NODE* ast_NewDivisorCheck(AST_NODE* divisor) {
    if (!divisor || divisor->cls == AST_CLASS_CONST) return divisor;
    SYMBOL* temp = sym_AddTempVar(divisor->dtype, divisor->subtype);
    if (!temp) return divisor;
    AST_NODE* call = rtl_DivisorCheck(tempVar(temp), lex_LineNum(), coreEnv.fileName.c_str());
    AST_NODE* check = newCheck(AST_CLASS_BOUNDCHK, divisor, temp, call);
    return check ? check : divisor;
}

AST_NODE* ast_AddCheckResumePoints(AST_NODE* tree) {
    if (!tree || !core_GetOption(CORE_OPT_RESUMEERR) || !hasCheckWithoutResume(tree)) return tree;
    // RESUME runs the statement again, RESUME NEXT goes on after it
    SYMBOL* resume = sym_AddLabel(nullptr, 0);
    SYMBOL* next = sym_AddLabel(nullptr, 0);
    if (!resume || !next) return tree;
    pairWithResumeCall(tree, resume, next);
    tree = ast_Link(ast_NewLabel(resume, true), tree, 0);
    return ast_Link(tree, ast_NewLabel(next, true), 0);
}

IR_VREG* ast_LoadPtrCheck(AST_NODE* node) { return loadCheck(node, AST_ASSIGNOPT_INIT | AST_ASSIGNOPT_NOCHECK); }
