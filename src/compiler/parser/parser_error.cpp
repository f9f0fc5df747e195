// ERROR n raises a runtime error, ERR = n sets the error number without
// raising it, and the function ERR reads it.
#include "ast/ast.hpp"
#include "core/core.hpp"
#include "core/error.hpp"
#include "lexer/lex.hpp"
#include "parser/parser.hpp"
#include "parser/parser_builtin.hpp"
#include "parser/parser_compound.hpp"
#include "parser/parser_stmt.hpp"
#include "rtl/rtl.hpp"

bool parser_ErrorStatement() {
    parser_SkipKeyword();
    int64_t line = lex_LineNum();
    AST_NODE* code = parser_ExpressionOrError(DTYPE_BASE_INTEGER);
    rtl_ErrorThrow(code, line, coreEnv.fileName.c_str());
    return true;
}

bool parser_ErrAssignStatement() {
    parser_SkipKeyword();
    if (!parser_MatchAssignOp()) err_Report(10);
    rtl_ErrorSetNum(parser_ExpressionOrError(DTYPE_BASE_INTEGER));
    return true;
}

AST_NODE* parser_ErrFunction() {
    parser_SkipKeyword();
    if (lex_Match('(', 0) && !lex_Match(')', 0)) {
        err_Report(7);
        parser_SkipUntil(')', true, 0, false);
    }
    return rtl_ErrorGetNum();
}
