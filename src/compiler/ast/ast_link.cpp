// LINK chains: two trees evaluated in order, one of them (or none) giving
// the value; the glue of every builder that produces several statements.
#include "ast/ast.hpp"

AST_NODE* ast_Link(AST_NODE* first, AST_NODE* second, int64_t side) {
    // a call on the side that gives no value has its result discarded
    if (side != 1 && first && first->cls == AST_CLASS_CALL) ast_SetTreeType(first, DTYPE_BASE_ANY, nullptr);
    if (side != 2 && second && second->cls == AST_CLASS_CALL) ast_SetTreeType(second, DTYPE_BASE_ANY, nullptr);
    if (!first) return second;
    if (!second) return first;
    AST_NODE* n = ast_NewNode(AST_CLASS_LINK, DTYPE_BASE_ANY, nullptr);
    if (side == 1) {
        n->dtype = first->dtype;
        n->subtype = first->subtype;
    } else if (side == 2) {
        n->dtype = second->dtype;
        n->subtype = second->subtype;
    }
    n->link.side = side;
    n->l = first;
    n->r = second;
    return n;
}
