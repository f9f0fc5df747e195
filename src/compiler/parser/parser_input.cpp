// INPUT and LINE INPUT, from the console (with an optional prompt) or from a
// file: one call that starts the input, then one call per target.
#include "ast/ast.hpp"
#include "core/error.hpp"
#include "lexer/lex.hpp"
#include "parser/parser.hpp"
#include "parser/parser_bifn.hpp"
#include "parser/parser_builtin.hpp"
#include "parser/parser_expr.hpp"
#include "rtl/rtl.hpp"
#include "symbols/symbols.hpp"

namespace {

// The file number after "#"; none is error 327 and the integer zero.
AST_NODE* fileNumber() {
    AST_NODE* file = parser_Expression();
    if (file) return file;
    err_Report(327);
    return ast_NewDefaultValue(DTYPE_BASE_INTEGER, nullptr);
}

// A target that cannot take input is reported (it is still used).
void checkTarget(AST_NODE* target) {
    if (dtype_IsConstAt(ast_NodeDataType(target), 0)) err_Report(119);
    else if (ast_LiteralSymbolOf(target)) err_Report(14, true);
}

}  // namespace

bool parser_InputStatement() {
    lex_SkipToken(LEX_FLAG_SUFFIXWARN);
    bool newline = !lex_Match(';', 0);
    bool question = true;
    bool isFile = false;
    AST_NODE* source = nullptr;
    if (lex_Match('#', 0)) {
        source = fileNumber();
        isFile = true;
        question = false;
    } else if (lex_CurrentClass(0) == TOKEN_CLASS_STRING) {
        source = parser_StringLiteral(false);
        lex_SkipToken(0);
        question = false;
    }
    if (source) {
        if (lex_Match(',', 0)) {
        } else if (lex_Match(';', 0)) {
            question = true;
        } else {
            err_Report(isFile ? 16 : 326);
        }
    }
    // once INPUT is consumed the statement is taken, also when a call is refused
    rtl_InputBegin(isFile, source, question, newline);
    bool more;
    do {
        AST_NODE* target = parser_VarOrDeref(0);
        if (!target) {
            err_Report(14);
            parser_SkipUntil(',', false, 0, false);
        } else {
            checkTarget(target);
        }
        // a target of a type without a reader is reported there; the others are still read
        if (target && !rtl_InputValue(target)) err_Report(24);
        more = lex_Match(',', 0);
    } while (more);
    return true;
}

bool parser_LineInputStatement() {
    if (lex_LookAhead(1, 0) != TOKEN_INPUT) return false;
    lex_SkipToken(LEX_FLAG_SUFFIXWARN);
    lex_SkipToken(LEX_FLAG_SUFFIXWARN);
    bool newline = !lex_Match(';', 0);
    bool isFile = lex_Match('#', 0);
    AST_NODE* source = nullptr;
    AST_NODE* expr = nullptr;
    if (isFile) source = fileNumber();
    else expr = parser_Expression();

    bool separator = false;
    bool question = false;
    if (lex_Match(',', 0)) {
        separator = true;
    } else if (lex_Match(';', 0)) {
        separator = true;
        question = true;
    } else if (isFile || !expr) {
        err_Report(isFile ? 16 : 326);
    }

    AST_NODE* target = nullptr;
    if (expr && separator) source = expr;
    else if (expr) target = expr;
    if (!target) {
        target = parser_VarOrDeref(0);
        if (!target) {
            err_Report(14);
            ast_DeleteTree(source);
            parser_SkipUntil(-1, false, 0, false);
            return true;
        }
    }
    checkTarget(target);

    DTYPE type = dtype_Type(ast_NodeDataType(target));
    AST_NODE* length = nullptr;
    bool sized = type == DTYPE_BASE_ZSTRING || type == DTYPE_BASE_WSTRING;
    if (sized && rtl_StrLenArg(target, type) == 0) {
        if (parser_ExpectComma()) {
            length = parser_Expression();
            if (!length) err_Report(9);
        }
    }
    switch (type) {
        case DTYPE_BASE_ZSTRING: case DTYPE_BASE_STRING: case DTYPE_BASE_FIXSTRING:
            rtl_LineInput(isFile, source, target, length, question, newline);
            return true;
        case DTYPE_BASE_WSTRING:
            rtl_LineInputWstr(isFile, source, target, length, question, newline);
            return true;
        default:
            ast_DeleteTree(target);
            ast_DeleteTree(source);
            ast_DeleteTree(length);
            err_Report(24);
            return true;
    }
}
