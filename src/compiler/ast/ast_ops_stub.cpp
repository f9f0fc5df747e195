// Stand-ins for the operator, conversion, assignment and optimiser builders
// until they exist: error 21 naming the builder, or the least answer for
// the passes every statement goes through.
#include "ast/ast.hpp"
#include "ast/ast_private.hpp"

namespace {

void notBuilt(const char* name) { ast_ReportInternal(std::string("not built: ") + name); }

}  // namespace

AST_NODE* ast_NewSelfOp(int64_t selfOp, AST_NODE* left, AST_NODE* right, void* extra, int64_t options) {
    if (!left || !right || selfOp < 0 || selfOp >= AST_OP_COUNT) return nullptr;
    AST_NODE* value = ast_NewBinaryOp(astOpInfo[selfOp].counterpart, ast_CloneTree(left), right, extra, options);
    return ast_NewAssign(left, value, 0);
}

IR_VREG* ast_LoadBinaryOp(AST_NODE* node) {
    IR_VREG* l = ast_LoadAndFree(node->l);
    IR_VREG* r = ast_LoadAndFree(node->r);
    node->l = node->r = nullptr;
    if (!ast_Emitting()) return nullptr;
    IR_VREG* res = node->bop.label ? nullptr : irCtx.be.MakeRegisterOperand(node->dtype, node->subtype);
    irCtx.be.BinaryOp(node->bop.op, l, r, res, node->bop.label, (node->bop.options & AST_BOPOPT_NEGATE) ? 1 : 0);
    return res;
}

AST_NODE* ast_FoldBinaryConsts(int64_t, DTYPE, SYMBOL*, AST_NODE*, AST_NODE*) {
    notBuilt("ast_FoldBinaryConsts");
    return nullptr;
}

AST_NODE* ast_FoldZstrLiteralConcat(AST_NODE*, AST_NODE*) {
    notBuilt("ast_FoldZstrLiteralConcat");
    return nullptr;
}

AST_NODE* ast_FoldWstrLiteralConcat(AST_NODE*, AST_NODE*) {
    notBuilt("ast_FoldWstrLiteralConcat");
    return nullptr;
}

AST_NODE* ast_FoldZstrLiteralCompare(int64_t, AST_NODE*, AST_NODE*) {
    notBuilt("ast_FoldZstrLiteralCompare");
    return nullptr;
}

AST_NODE* ast_FoldWstrLiteralCompare(int64_t, AST_NODE*, AST_NODE*) {
    notBuilt("ast_FoldWstrLiteralCompare");
    return nullptr;
}

AST_NODE* ast_NewUnaryOp(int64_t, AST_NODE*) {
    notBuilt("ast_NewUnaryOp");
    return nullptr;
}

IR_VREG* ast_LoadUnaryOp(AST_NODE* node) {
    IR_VREG* v = ast_LoadAndFree(node->l);
    node->l = nullptr;
    if (!ast_Emitting()) return nullptr;
    IR_VREG* res = irCtx.be.MakeRegisterOperand(node->dtype, node->subtype);
    irCtx.be.UnaryOp(node->uop.op, v, res);
    return res;
}

AST_NODE* ast_FoldUnaryConst(int64_t, DTYPE, SYMBOL*, AST_NODE*) {
    notBuilt("ast_FoldUnaryConst");
    return nullptr;
}

// Until the conversion builder exists: a constant takes the type (a value
// between integer and float converted), any other tree is only retyped.
AST_NODE* ast_NewConversion(DTYPE dtype, SYMBOL* subtype, AST_NODE* operand, int64_t, int64_t* err) {
    if (err) *err = 0;
    if (!operand) return nullptr;
    if (operand->cls == AST_CLASS_CONST) {
        bool fromFloat = dtype_Info(operand->dtype).cls == DTYPE_CLASS_FLOAT;
        bool toFloat = dtype_Info(dtype).cls == DTYPE_CLASS_FLOAT;
        if (toFloat && !fromFloat) {
            operand->con.val.f = dtype_Info(operand->dtype).isSigned ? static_cast<double>(operand->con.val.i)
                                                                     : static_cast<double>(operand->con.val.u);
        } else if (!toFloat && fromFloat) {
            operand->con.val.i = ast_ConstGetInt(operand);
        }
    }
    ast_SetTreeType(operand, dtype, subtype);
    return operand;
}

AST_NODE* ast_TryOverloadedCast(DTYPE, SYMBOL*, AST_NODE*) {
    notBuilt("ast_TryOverloadedCast");
    return nullptr;
}

bool ast_UdtToStringCast(AST_NODE**) {
    notBuilt("ast_UdtToStringCast");
    return false;
}

bool ast_IsConvertible(DTYPE, SYMBOL*, AST_NODE*) {
    notBuilt("ast_IsConvertible");
    return false;
}

int64_t ast_CheckConversion(DTYPE, SYMBOL*, DTYPE, AST_NODE*, int64_t) {
    notBuilt("ast_CheckConversion");
    return 0;
}

int64_t ast_PtrIntConvError(DTYPE, DTYPE, AST_NODE*, int64_t) {
    notBuilt("ast_PtrIntConvError");
    return 0;
}

void ast_UpdateConvRounding(AST_NODE*, DTYPE, int64_t) {}

IR_VREG* ast_LoadConv(AST_NODE* node) {
    IR_VREG* v = ast_LoadAndFree(node->l);
    node->l = nullptr;
    if (ast_Emitting()) irCtx.be.RetypeOperand(v, node->dtype, node->subtype);
    return v;
}

AST_NODE* ast_SkipRetypeConv(AST_NODE* tree) {
    return tree;
}

AST_NODE* ast_SkipPlainRetypeConv(AST_NODE* tree) {
    return tree;
}

AST_NODE* ast_RemovePlainRetypeConv(AST_NODE* tree) {
    return tree;
}

AST_NODE* ast_SkipConvs(AST_NODE* tree) {
    return tree;
}

AST_NODE* ast_RemoveConvs(AST_NODE* tree) {
    return tree;
}

bool ast_CheckAssign(AST_NODE*, AST_NODE*, bool) {
    notBuilt("ast_CheckAssign");
    return false;
}

bool ast_CheckAssignToType(DTYPE, SYMBOL*, AST_NODE*, bool) {
    notBuilt("ast_CheckAssignToType");
    return false;
}

bool ast_ArgMatchesType(DTYPE, SYMBOL*, AST_NODE*) {
    notBuilt("ast_ArgMatchesType");
    return false;
}

// The plain loads, until the builders exist: operands loaded and freed, one
// operation when emitting.
IR_VREG* ast_LoadAssign(AST_NODE* node) {
    IR_VREG* src = ast_LoadAndFree(node->r);
    IR_VREG* dst = ast_LoadAndFree(node->l);
    node->l = node->r = nullptr;
    if (ast_Emitting()) irCtx.be.Store(dst, src);
    return dst;
}

AST_NODE* ast_BuildUdtBlockCopy(AST_NODE*, AST_NODE*, int64_t) {
    notBuilt("ast_BuildUdtBlockCopy");
    return nullptr;
}

bool ast_AddOffsetToTree(AST_NODE*, int64_t) {
    notBuilt("ast_AddOffsetToTree");
    return false;
}

AST_NODE* ast_RemoveSelfAssign(AST_NODE*) {
    notBuilt("ast_RemoveSelfAssign");
    return nullptr;
}

AST_NODE* ast_FoldSameOperandCompare(AST_NODE*) {
    notBuilt("ast_FoldSameOperandCompare");
    return nullptr;
}

AST_NODE* ast_OptimizeAssign(AST_NODE* tree) {
    return tree;
}

AST_NODE* ast_OptimizeStrAssign(AST_NODE*, AST_NODE*, AST_NODE*) {
    notBuilt("ast_OptimizeStrAssign");
    return nullptr;
}

bool ast_ConcatCanSplit(AST_NODE*, AST_NODE*) {
    notBuilt("ast_ConcatCanSplit");
    return false;
}

AST_NODE* ast_SplitConcatAssign(AST_NODE*, AST_NODE*, AST_NODE*, bool) {
    notBuilt("ast_SplitConcatAssign");
    return nullptr;
}


// The plain nodes, without promotion, conversion, folding or overloads.
AST_NODE* ast_NewAssign(AST_NODE* dst, AST_NODE* src, int64_t) {
    if (!dst || !src) return nullptr;
    AST_NODE* n = ast_NewNode(AST_CLASS_ASSIGN, dst->dtype, dst->subtype);
    n->l = dst;
    n->r = src;
    return n;
}

AST_NODE* ast_NewBinaryOp(int64_t op, AST_NODE* left, AST_NODE* right, void* extra, int64_t options) {
    if (!left || !right) return nullptr;
    bool relational = op >= AST_OP_EQ && op <= AST_OP_LE;
    AST_NODE* n = ast_NewNode(AST_CLASS_BOP, relational ? DTYPE(DTYPE_BASE_INTEGER) : left->dtype,
                              relational ? nullptr : left->subtype);
    n->bop.op = op;
    n->bop.options = options;
    if (relational) n->bop.label = static_cast<SYMBOL*>(extra);
    n->l = left;
    n->r = right;
    return n;
}

AST_NODE* ast_OptimizeTree(AST_NODE* tree) { return tree; }
