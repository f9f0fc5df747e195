// The math built-ins (operator nodes the tree layer folds and lowers), LEN
// and SIZEOF of a type or an expression, and the inline conditional IIF.
#include <string>

#include "ast/ast.hpp"
#include "core/error.hpp"
#include "core/util.hpp"
#include "lexer/lex.hpp"
#include "parser/parser.hpp"
#include "parser/parser_bifn.hpp"
#include "parser/parser_builtin.hpp"
#include "parser/parser_decl.hpp"
#include "parser/parser_expr.hpp"
#include "rtl/rtl.hpp"
#include "symbols/symbols.hpp"

namespace {

int64_t unaryOperator(int64_t id) {
    switch (id) {
        case TOKEN_ABS: return AST_OP_ABS;
        case TOKEN_SGN: return AST_OP_SGN;
        case TOKEN_FIX: return AST_OP_FIX;
        case TOKEN_FRAC: return AST_OP_FRAC;
        case TOKEN_INT: return AST_OP_FLOOR;
        case TOKEN_SIN: return AST_OP_SIN;
        case TOKEN_ASIN: return AST_OP_ASIN;
        case TOKEN_COS: return AST_OP_COS;
        case TOKEN_ACOS: return AST_OP_ACOS;
        case TOKEN_TAN: return AST_OP_TAN;
        case TOKEN_ATN: return AST_OP_ATAN;
        case TOKEN_SQR: return AST_OP_SQRT;
        case TOKEN_LOG: return AST_OP_LOG;
        case TOKEN_EXP: return AST_OP_EXP;
        default: return -1;
    }
}

// The length LEN gives for a type of size bytes with an explicit string length.
int64_t fixedTypeLength(DTYPE dtype, int64_t size) {
    switch (dtype_Type(dtype)) {
        case DTYPE_BASE_ZSTRING: case DTYPE_BASE_STRING: case DTYPE_BASE_FIXSTRING:
            return size - 1;
        case DTYPE_BASE_WSTRING: {
            int64_t w = dtypeInfo[DTYPE_BASE_WSTRING].size;
            return w > 0 ? (size - w + w / 2) / w : size;
        }
        default:
            return size;
    }
}

}  // namespace

AST_NODE* parser_MathFunction(int64_t id, int64_t flags) {
    if (id == TOKEN_ATAN2) return parser_Atan2Function();
    if (id == TOKEN_LEN || id == TOKEN_SIZEOF) return parser_LenSizeofFunction(id, flags != 0);
    int64_t op = unaryOperator(id);
    return op < 0 ? nullptr : parser_MathUnaryFunction(op);
}

AST_NODE* parser_MathUnaryFunction(int64_t op) {
    lex_SkipToken(LEX_FLAG_SUFFIXWARN);
    parser_ExpectOpen();
    AST_NODE* operand = parser_ExpressionOrError(DTYPE_BASE_INTEGER);
    parser_CloseParen();
    if (AST_NODE* result = ast_NewUnaryOp(op, operand)) return result;
    err_Report(24);
    ast_DeleteTree(operand);
    return parser_IntZero();
}

AST_NODE* parser_Atan2Function() {
    lex_SkipToken(LEX_FLAG_SUFFIXWARN);
    parser_ExpectOpen();
    AST_NODE* y = parser_ExpressionOrError(DTYPE_BASE_INTEGER);
    parser_ExpectComma();
    AST_NODE* x = parser_ExpressionOrError(DTYPE_BASE_INTEGER);
    parser_CloseParen();
    if (AST_NODE* result = ast_NewBinaryOp(AST_OP_ATAN2, y, x, nullptr, 0)) return result;
    ast_DeleteTree(y);
    ast_DeleteTree(x);
    err_Report(24);
    return parser_IntZero();
}

AST_NODE* parser_LenSizeofFunction(int64_t id, bool keepParen) {
    bool isLen = id == TOKEN_LEN;
    lex_SkipToken(LEX_FLAG_SUFFIXWARN);
    parser_ExpectOpen();
    PARSER_TYPEDESC desc;
    AST_NODE* tree = parser_TypeOrExpression(id, desc.dtype, desc.subtype, desc.length, desc.fixedLen);
    if (tree && ast_NodeClass(tree) == AST_CLASS_NIDXARRAY) isLen = false;
    int64_t size = 0;
    if (!tree) {
        if (!desc.fixedLen) desc.length = 0;
        parser_TypeMemberChain(desc);
        size = desc.fixedLen && desc.length > 0 ? desc.length : sym_TypeLength(desc.dtype, desc.subtype);
        if (isLen && desc.fixedLen) size = fixedTypeLength(desc.dtype, size);
    }
    parser_CloseParenKeep(keepParen);
    if (!tree) return parser_IntConst(size);
    if (isLen) {
        int64_t length = 0;
        if (AST_NODE* call = parser_LenOfExpression(tree, length)) return call;
        return parser_IntConst(length);
    }
    size = ast_GetStrLength(tree, nullptr);
    ast_DeleteTree(tree);
    return parser_IntConst(size);
}

AST_NODE* parser_LenOfExpression(AST_NODE* tree, int64_t& length) {
    length = 0;
    SYMBOL* lit = ast_LiteralSymbolOf(tree);
    switch (dtype_Type(ast_NodeDataType(tree))) {
        case DTYPE_BASE_STRING:
            return rtl_StrLen(tree);
        case DTYPE_BASE_ZSTRING:
            if (!lit) return rtl_StrLen(tree);
            length = lit->length - 1;
            break;
        case DTYPE_BASE_WSTRING:
            if (!lit) return rtl_WstrLen(tree);
            length = static_cast<int64_t>(util_UnescapeW(lit->var.wtext ? lit->var.wtext : U"").size());
            break;
        case DTYPE_BASE_FIXSTRING:
            length = ast_GetStrLength(tree, nullptr) - 1;
            break;
        case DTYPE_BASE_UDT:
            if (sym_UdtGetOperator(ast_NodeSubtype(tree), AST_OP_LEN) || symCtx.globalOps[AST_OP_LEN]) {
                AST_NODE* clone = ast_CloneTree(tree);
                if (AST_NODE* call = ast_NewUnaryOp(AST_OP_LEN, clone)) {
                    ast_DeleteTree(tree);
                    return call;
                }
            }
            // a record that extends ZSTRING or WSTRING: the length of its text
            if (ast_UdtToStringCast(&tree)) return parser_LenOfExpression(tree, length);
            length = ast_GetStrLength(tree, nullptr);
            break;
        default:
            length = ast_GetStrLength(tree, nullptr);
            break;
    }
    ast_DeleteTree(tree);
    return nullptr;
}

AST_NODE* parser_IifFunction() {
    lex_SkipToken(LEX_FLAG_SUFFIXWARN);
    parser_ExpectOpen();
    AST_NODE* cond = parser_ExpressionOrError(DTYPE_BASE_INTEGER);
    parser_ExpectComma();
    ast_TempOwnerPush(nullptr);
    AST_NODE* whenTrue = parser_ExpressionOrError(DTYPE_BASE_INTEGER);
    AST_TEMPOWNER trueOwner = ast_TempOwnerPop();
    parser_ExpectComma();
    ast_TempOwnerPush(nullptr);
    AST_NODE* whenFalse = parser_ExpressionOrError(dtype_Type(ast_NodeDataType(whenTrue)));
    AST_TEMPOWNER falseOwner = ast_TempOwnerPop();
    parser_CloseParen();
    if (AST_NODE* iif = ast_NewIif(cond, whenTrue, trueOwner, whenFalse, falseOwner)) return iif;
    err_Report(24, true);
    return parser_IntZero();
}
