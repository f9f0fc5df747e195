// LOOP nodes: the body of a loop the tree layer builds itself (NEW's
// constructor loops), carrying the loop's label so that a copy of the tree
// gets a label of its own.
#include "ast/ast.hpp"
#include "ast/ast_private.hpp"

AST_NODE* ast_NewLoop(SYMBOL* label, AST_NODE* body) {
    AST_NODE* n = ast_NewNode(AST_CLASS_LOOP, DTYPE_INVALID, nullptr);
    n->br.op = AST_OP_FOR;
    n->br.label = label;
    n->l = body;
    return n;
}

IR_VREG* ast_LoadLoop(AST_NODE* node) {
    ast_LoadAndFree(node->l);
    node->l = nullptr;
    return nullptr;
}
