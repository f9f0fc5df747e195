// The copy-backs of a call: temporaries passed in place of an argument
// whose value goes back to the argument after the call.
#include "ast/ast.hpp"
#include "ast/ast_private.hpp"
#include "rtl/rtl.hpp"

namespace {

AST_COPYBACK* newEntry(SYMBOL* var, AST_NODE* tree, AST_COPYBACK* next) {
    auto* e = static_cast<AST_COPYBACK*>(list_NewNode(&astCtx.copyBacks));
    e->var = var;
    e->tree = tree;
    e->next = next;
    return e;
}

}  // namespace

void ast_CallAddCopyBack(AST_NODE* call, SYMBOL* var, AST_NODE* tree) {
    if (!call) return;
    call->call.copyBacks = newEntry(var, ast_OptimizeTree(ast_CloneTree(tree)), call->call.copyBacks);
}

void ast_CloneCopyBacks(AST_NODE* src, AST_NODE* copy) {
    // each copied entry is pushed at the head, so the copy runs in reverse
    for (AST_COPYBACK* e = src->call.copyBacks; e; e = e->next)
        copy->call.copyBacks = newEntry(e->var, ast_CloneTree(e->tree), copy->call.copyBacks);
}

void ast_DeleteCopyBacks(AST_NODE* call) {
    for (AST_COPYBACK* e = call->call.copyBacks; e;) {
        AST_COPYBACK* next = e->next;
        ast_DeleteTree(e->tree);
        list_DeleteNode(&astCtx.copyBacks, e);
        e = next;
    }
    call->call.copyBacks = nullptr;
}

void ast_CallReplaceSymbol(AST_NODE* call, SYMBOL* from, SYMBOL* to) {
    if (call->call.resultTemp == from) call->call.resultTemp = to;
    for (AST_COPYBACK* e = call->call.copyBacks; e; e = e->next) {
        if (e->var == from) e->var = to;
        ast_ReplaceSymbol(e->tree, from, to);
    }
}

void ast_CallRunCopyBacks(AST_NODE* call) {
    for (AST_COPYBACK* e = call->call.copyBacks; e;) {
        AST_COPYBACK* next = e->next;
        AST_NODE* assign = rtl_StrAssign(e->tree, ast_NewVar(e->var, 0, DTYPE_INVALID, nullptr), false);
        e->tree = nullptr;
        ast_Load(assign);
        ast_DelNode(assign);
        list_DeleteNode(&astCtx.copyBacks, e);
        e = next;
    }
    call->call.copyBacks = nullptr;
}
