// BRANCH nodes: jumps to labels, branches on a computed value, indirect
// jumps and GOSUB returns.
#include "ast/ast.hpp"
#include "ast/ast_private.hpp"

AST_NODE* ast_NewBranch(int64_t op, SYMBOL* label, AST_NODE* expr) {
    AST_NODE* n = ast_NewNode(AST_CLASS_BRANCH, expr ? expr->dtype : DTYPE_INVALID, expr ? expr->subtype : nullptr);
    n->br.op = op;
    n->br.label = label;
    n->l = expr;
    return n;
}

IR_VREG* ast_LoadBranch(AST_NODE* node) {
    IR_VREG* v = node->l ? ast_LoadAndFree(node->l) : nullptr;
    node->l = nullptr;
    if (!ast_Emitting()) return v;
    if (node->br.label) {
        // a branch on the flags of the operation that computed the value: a
        // value that no operation computed (the operation folded to a
        // constant or an operand) is compared with zero instead
        bool onFlags = v && (node->br.op == AST_OP_JEQ || node->br.op == AST_OP_JNE);
        if (onFlags && v->kind != IR_VREGTYPE_REG) {
            IR_VREG* zero = irCtx.be.MakeIntegerOperand(dtype_Type(v->dtype), v->subtype, 0);
            irCtx.be.BinaryOp(node->br.op == AST_OP_JEQ ? AST_OP_EQ : AST_OP_NE, v, zero, nullptr, node->br.label, 0);
            return nullptr;
        }
        irCtx.be.Branch(node->br.op, node->br.label);
    } else if (node->br.op == AST_OP_JUMPPTR) {
        irCtx.be.JumpIndirect(v);
    } else if (node->br.op == AST_OP_RET) {
        // the C and LLVM generators have no GosubReturn
        if (ir_Has(irCtx.be.GosubReturn, "GosubReturn")) irCtx.be.GosubReturn(nullptr);
    }
    return v;
}
