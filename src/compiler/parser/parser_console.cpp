// The text-console built-ins VIEW PRINT, WIDTH and COLOR (each a statement
// and a function) and the SCREEN function.
#include "ast/ast.hpp"
#include "core/error.hpp"
#include "lexer/lex.hpp"
#include "parser/parser.hpp"
#include "parser/parser_bifn.hpp"
#include "parser/parser_builtin.hpp"
#include "parser/parser_expr.hpp"
#include "rtl/rtl.hpp"
#include "symbols/symbols.hpp"

// Parses the operands of the console built-ins and hands them to the rtl_ call builders, with
// isFunction choosing between the function and the statement syntax. Operands left out become
// either a constant such as -1 or a null node, depending on the builder called. VIEW PRINT appends
// its own statement call here, while the other parsers just return what their builder gives. A
// null from the VIEW PRINT parser before any token is skipped means that PRINT did not follow.
AST_NODE* parser_ViewPrintStatement(bool isFunction) {
    if (lex_LookAhead(1, 0) != TOKEN_PRINT) return nullptr;
    lex_SkipToken(LEX_FLAG_SUFFIXWARN);
    lex_SkipToken(LEX_FLAG_SUFFIXWARN);
    AST_NODE* top;
    AST_NODE* bottom;
    // The function form takes empty parentheses and passes -1, -1, which differs from the 0, 0 of
    // a bare VIEW PRINT statement.
    if (isFunction) {
        parser_ExpectOpen();
        parser_CloseParen();
        top = parser_IntConst(-1);
        bottom = parser_IntConst(-1);
    } else {
        top = parser_Expression();
        if (top) {
            // Without TO the top row is discarded, but the bottom is still parsed so that the
            // operand is consumed: VIEW PRINT 5 20 reports 17 and continues with 0 and 20.
            if (!lex_Match(TOKEN_TO, LEX_FLAG_SUFFIXWARN)) {
                err_Report(17);
                ast_DeleteTree(top);
                top = parser_IntConst(0);
            }
            bottom = parser_ExpressionOrError(DTYPE_BASE_INTEGER);
        } else {
            top = parser_IntConst(0);
            bottom = parser_IntConst(0);
        }
    }
    AST_NODE* call = rtl_ConsoleView(top, bottom);
    if (call && !isFunction) ast_AddStatement(call);
    return call;
}

AST_NODE* parser_WidthStatement(bool isFunction) {
    lex_SkipToken(LEX_FLAG_SUFFIXWARN);
    bool paren = false;
    if (isFunction) {
        // Both WIDTH and WIDTH() end here as a query with null operands. The second match runs
        // only after "(" was consumed, so any other operand is left for the branches below.
        if (!lex_Match('(', 0) || lex_Match(')', 0)) return rtl_Width(nullptr, nullptr, true);
        paren = true;
    }
    AST_NODE* call;
    if (lex_Match(TOKEN_LPRINT, LEX_FLAG_SUFFIXWARN)) {
        AST_NODE* columns = parser_ExpressionOrError(DTYPE_BASE_INTEGER);
        if (paren) parser_CloseParen();
        call = rtl_WidthDev(ast_NewStringLiteral("LPT1:"), columns, isFunction);
    } else if (lex_Match('#', 0)) {
        AST_NODE* file = parser_Expression();
        if (!file) {
            err_Report(327);
            file = ast_NewDefaultValue(DTYPE_BASE_INTEGER, nullptr);
        }
        AST_NODE* columns = lex_Match(',', 0) ? parser_ExpressionOrError(DTYPE_BASE_INTEGER) : parser_IntConst(-1);
        if (paren) parser_CloseParen();
        call = rtl_WidthFile(file, columns, isFunction);
    } else if (lex_Match(',', 0)) {
        AST_NODE* rows = parser_ExpressionOrError(DTYPE_BASE_INTEGER);
        if (paren) parser_CloseParen();
        call = rtl_Width(parser_IntConst(-1), rows, isFunction);
    } else {
        // The type of the first operand decides the meaning: WIDTH "LPT1:", 80 sets a device
        // width, WIDTH 80, 25 the console size. A missing second operand becomes -1 for a device
        // but stays null for the console.
        AST_NODE* first = parser_ExpressionOrError(DTYPE_BASE_STRING);
        AST_NODE* second = lex_Match(',', 0) ? parser_ExpressionOrError(DTYPE_BASE_INTEGER) : nullptr;
        if (paren) parser_CloseParen();
        if (sym_IsStringType(dtype_Type(ast_NodeDataType(first))))
            call = rtl_WidthDev(first, second ? second : parser_IntConst(-1), isFunction);
        else
            call = rtl_Width(first, second, isFunction);
    }
    return call;
}

AST_NODE* parser_ColorStatement(bool isFunction) {
    lex_SkipToken(LEX_FLAG_SUFFIXWARN);
    AST_NODE* fore = nullptr;
    AST_NODE* back = nullptr;
    if (isFunction) {
        // Without parentheses both colours stay null. The foreground may also be null on its own,
        // since parser_Expression is allowed to find nothing before the comma.
        if (lex_Match('(', 0)) {
            fore = parser_Expression();
            if (lex_Match(',', 0)) back = parser_ExpressionOrError(DTYPE_BASE_INTEGER);
            parser_CloseParen();
        }
    } else if (lex_Match('(', 0)) {
        fore = parser_Expression();
        if (lex_Match(',', 0)) {
            back = parser_ExpressionOrError(DTYPE_BASE_INTEGER);
            parser_CloseParen();
        } else {
            parser_CloseParen();
            if (lex_Match(',', 0)) back = parser_ExpressionOrError(DTYPE_BASE_INTEGER);
        }
    } else {
        fore = parser_Expression();
        if (lex_Match(',', 0)) back = parser_ExpressionOrError(DTYPE_BASE_INTEGER);
    }
    return rtl_Color(fore, back, isFunction);
}

AST_NODE* parser_ScreenFunction() {
    lex_SkipToken(LEX_FLAG_SUFFIXWARN);
    // SCREEN without operands, or with empty parentheses, becomes a page query. Once a row is
    // present a column is required, and a missing third operand is passed to rtl_ReadXY as null.
    if (!lex_Match('(', 0)) return rtl_PageSet(nullptr, nullptr, true);
    AST_NODE* row = parser_Expression();
    if (!row) {
        parser_CloseParen();
        return rtl_PageSet(nullptr, nullptr, true);
    }
    parser_ExpectComma();
    AST_NODE* column = parser_ExpressionOrError(DTYPE_BASE_INTEGER);
    AST_NODE* colourFlag = lex_Match(',', 0) ? parser_ExpressionOrError(DTYPE_BASE_INTEGER) : nullptr;
    parser_CloseParen();
    return rtl_ReadXY(row, column, colourFlag);
}
