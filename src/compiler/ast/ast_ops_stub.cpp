// Stand-ins for the operator, conversion, assignment and optimiser builders
// until they exist: error 21 naming the builder, or the least answer for
// the passes every statement goes through.
#include "ast/ast.hpp"
#include "ast/ast_private.hpp"

namespace {

void notBuilt(const char* name) { ast_ReportInternal(std::string("not built: ") + name); }

}  // namespace

AST_NODE* ast_NewSelfOp(int64_t, AST_NODE*, AST_NODE*, void*, int64_t) {
    notBuilt("ast_NewSelfOp");
    return nullptr;
}

IR_VREG* ast_LoadBinaryOp(AST_NODE*) {
    notBuilt("ast_LoadBinaryOp");
    return nullptr;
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

IR_VREG* ast_LoadUnaryOp(AST_NODE*) {
    notBuilt("ast_LoadUnaryOp");
    return nullptr;
}

AST_NODE* ast_FoldUnaryConst(int64_t, DTYPE, SYMBOL*, AST_NODE*) {
    notBuilt("ast_FoldUnaryConst");
    return nullptr;
}

AST_NODE* ast_NewConversion(DTYPE, SYMBOL*, AST_NODE*, int64_t, int64_t*) {
    notBuilt("ast_NewConversion");
    return nullptr;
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

void ast_UpdateConvRounding(AST_NODE*, DTYPE, int64_t) {
    notBuilt("ast_UpdateConvRounding");
}

IR_VREG* ast_LoadConv(AST_NODE*) {
    notBuilt("ast_LoadConv");
    return nullptr;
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

IR_VREG* ast_LoadAssign(AST_NODE*) {
    notBuilt("ast_LoadAssign");
    return nullptr;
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

