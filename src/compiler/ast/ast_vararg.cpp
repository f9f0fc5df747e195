// MACRO nodes: the operations on a va_list (start, end, copy and reading
// the next argument) that each code generator implements as its target's
// calling convention requires. A value read goes through the default
// promotion of variable arguments: small integers come as INTEGER and
// SINGLE as DOUBLE, converted back to the type asked for.
#include "ast/ast.hpp"
#include "ast/ast_private.hpp"
#include "symbols/symbols.hpp"

AST_NODE* ast_NewVaMacro(int64_t op, AST_NODE* left, AST_NODE* right, DTYPE dtype, SYMBOL* subtype) {
    bool reads = op == AST_OP_VA_ARG;
    AST_NODE* n = ast_NewNode(AST_CLASS_MACRO, reads ? dtype : DTYPE_INVALID, reads ? subtype : nullptr);
    n->uop.op = op;
    n->l = left;
    n->r = right;
    n->sym = left ? left->sym : nullptr;
    if (!reads) return n;
    const DTYPE_INFO& info = dtype_Info(dtype);
    DTYPE promoted = DTYPE_INVALID;
    if (info.cls == DTYPE_CLASS_INTEGER && info.size < dtype_Info(DTYPE_BASE_INTEGER).size)
        promoted = DTYPE_BASE_INTEGER;
    else if (info.cls == DTYPE_CLASS_FLOAT && info.size < dtype_Info(DTYPE_BASE_DOUBLE).size)
        promoted = DTYPE_BASE_DOUBLE;
    if (promoted == DTYPE_INVALID) return n;
    n->dtype = (dtype & ~DTYPE_MASK_TYPE) | promoted;
    n->subtype = nullptr;
    AST_NODE* conv = ast_NewConversion(dtype, subtype, n, 0, nullptr);
    return conv ? conv : n;
}

IR_VREG* ast_LoadVaMacro(AST_NODE* node) {
    int64_t op = node->uop.op;
    IR_VREG* first = ast_LoadAndFree(node->l);
    node->l = nullptr;
    IR_VREG* second = nullptr;
    if (op == AST_OP_VA_END) {
        ast_DeleteTree(node->r);
    } else {
        second = ast_LoadAndFree(node->r);
    }
    node->r = nullptr;
    IR_VREG* result = op == AST_OP_VA_ARG ? irCtx.be.MakeRegisterOperand(node->dtype, node->subtype) : nullptr;
    if (ast_Emitting()) irCtx.be.VarArgOp(op, first, second, result);
    return result;
}
