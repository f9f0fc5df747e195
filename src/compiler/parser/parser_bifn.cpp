// Punctuation checks and constants shared by the built-in parsers.
#include "ast/ast.hpp"
#include "core/error.hpp"
#include "lexer/lex.hpp"
#include "parser/parser.hpp"
#include "parser/parser_bifn.hpp"

void parser_ExpectOpen() {
    if (!lex_Match('(', 0)) err_Report(6);
}

bool parser_ExpectComma() {
    // On false the current token is untouched, so the calling handler decides how to recover.
    if (lex_Match(',', 0)) return true;
    err_Report(16);
    return false;
}

void parser_CloseParen() { parser_CloseParenKeep(false); }

// The keep flag matters only when ")" is present; after error 7 the skip consumes the next ")"
// even with keep set.
void parser_CloseParenKeep(bool keep) {
    if (lex_CurrentToken(0) == ')') {
        if (!keep) lex_SkipToken(0);
        return;
    }
    err_Report(7);
    parser_SkipUntil(')', true, 0, false);
}

AST_NODE* parser_IntConst(int64_t value) { return ast_NewIntConst(value, DTYPE_BASE_INTEGER, nullptr); }

AST_NODE* parser_UIntConst(int64_t value) { return ast_NewIntConst(value, DTYPE_BASE_UINTEGER, nullptr); }
