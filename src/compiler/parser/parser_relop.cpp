// Relational tokens as tree operators (CASE IS and the comparisons).
#include "ast/ast.hpp"
#include "core/error.hpp"
#include "lexer/token.hpp"
#include "parser/parser.hpp"

int64_t parser_RelTokenToOp(int64_t token) {
    switch (token) {
        case TOKEN_EQ: return AST_OP_EQ;
        case TOKEN_GT: return AST_OP_GT;
        case TOKEN_LT: return AST_OP_LT;
        case TOKEN_NE: return AST_OP_NE;
        case TOKEN_LE: return AST_OP_LE;
        case TOKEN_GE: return AST_OP_GE;
        default: err_Report(285); return AST_OP_EQ;
    }
}
