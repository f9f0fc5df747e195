// Rewrites through a whole tree: a symbol replaced by another, and the
// types that still name a forward reference resolved.
#include "ast/ast.hpp"
#include "symbols/symbols.hpp"

void ast_ReplaceSymbol(AST_NODE* tree, SYMBOL* from, SYMBOL* to) {
    // along the right links without recursion
    for (; tree; tree = tree->r) {
        if (tree->sym == from) tree->sym = to;
        switch (tree->cls) {
            case AST_CLASS_BOP:
                if (tree->bop.label == from) tree->bop.label = to;
                break;
            case AST_CLASS_BRANCH:
            case AST_CLASS_LOOP:
                if (tree->br.label == from) tree->br.label = to;
                break;
            case AST_CLASS_IIF:
                if (tree->iif.falseLabel == from) tree->iif.falseLabel = to;
                break;
            case AST_CLASS_CALL: ast_CallReplaceSymbol(tree, from, to); break;
            default: break;
        }
        ast_ReplaceSymbol(tree->l, from, to);
    }
}

void ast_ReplaceFwdRefType(AST_NODE* tree, SYMBOL* fwdRef, DTYPE dtype, SYMBOL* subtype) {
    if (!tree) return;
    if (tree->subtype == fwdRef && dtype_Base(tree->dtype) == DTYPE_BASE_FWDREF) {
        tree->dtype = sym_AddPointerLevels(tree->dtype, dtype);
        tree->subtype = subtype;
    }
    ast_ReplaceFwdRefType(tree->l, fwdRef, dtype, subtype);
    ast_ReplaceFwdRefType(tree->r, fwdRef, dtype, subtype);
}
