// MEM nodes: block moves and clears, by memory operand when the code
// generator takes blocks of that size directly, else by address.
#include "ast/ast.hpp"
#include "ast/ast_private.hpp"

AST_NODE* ast_NewMemOp(int64_t op, AST_NODE* dst, AST_NODE* src, int64_t bytes) {
    int64_t limit = irCtx.be.QueryOption ? irCtx.be.QueryOption(1) : 0;
    int64_t size = bytes;
    if (op == AST_OP_MEMCLEAR) {
        // a count known only at run time is always too large
        size = src && src->cls == AST_CLASS_CONST ? ast_ConstGetInt(src) : limit + 1;
    }
    if (limit == 0 || limit < size) {
        dst = ast_NewAddressOf(dst);
        if (op == AST_OP_MEMMOVE) src = ast_NewAddressOf(src);
    }
    AST_NODE* n = ast_NewNode(AST_CLASS_MEM, DTYPE_INVALID, nullptr);
    n->mem.op = op;
    n->mem.bytes = bytes;
    n->l = dst;
    n->r = src;
    return n;
}

IR_VREG* ast_LoadMem(AST_NODE* node) {
    IR_VREG* dst = ast_LoadAndFree(node->l);
    node->l = nullptr;
    IR_VREG* src = node->r ? ast_LoadAndFree(node->r) : nullptr;
    node->r = nullptr;
    if (ast_Emitting()) irCtx.be.BlockMemory(node->mem.op, dst, src, node->mem.bytes);
    return nullptr;
}
