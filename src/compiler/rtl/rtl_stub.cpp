// Stand-in bodies for the runtime-library services of rtl_iface.hpp: calls
// are call nodes of the tree layer's stand-in with no procedure.
#include "rtl/rtl_iface.hpp"

#include "ast/ast_iface.hpp"

AST_NODE* rtl_ArrayRedimTo(AST_NODE* dst, AST_NODE* src, DTYPE, SYMBOL*) {
    ast_DeleteTree(src);
    ast_DeleteTree(dst);
    return ast_NewCall(nullptr, nullptr);
}
