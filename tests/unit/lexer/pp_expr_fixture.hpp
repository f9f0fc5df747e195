// A stand-in for the expression parser in preprocessor tests, until the real
// one exists: an "expression" is a single operand only. A number literal
// (with an optional "-") is a constant, TRUE and FALSE are boolean constants,
// a string literal a string-literal variable, a name of a variable that variable, and in the #if mode a name of
// nothing the upper-cased name as a string literal. Constants are the tree
// layer's own CONST nodes.
#pragma once
#include <map>
#include <string>

#include "ast/ast.hpp"
#include "core/error.hpp"
#include "lexer/lex.hpp"
#include "parser/parser.hpp"
#include "stubs/parser_stub_hooks.hpp"
#include "symbols/symbols.hpp"

namespace ppfake {

// A number's text as an INTEGER constant, or a DOUBLE one with a point or
// an exponent.
inline AST_NODE* newConst(const std::string& text) {
    if (text.find_first_of(".eE") != std::string::npos) return ast_NewFloatConst(std::stod(text), DTYPE_BASE_DOUBLE);
    return ast_NewIntConst(std::stoll(text), DTYPE_BASE_INTEGER, nullptr);
}

inline AST_NODE* boolConst(bool value) { return ast_NewIntConst(value ? -1 : 0, DTYPE_BASE_BOOLEAN, nullptr); }

inline AST_NODE* expression() {
    std::string sign;
    if (lex_CurrentToken(0) == '-' && lex_LookAheadClass(1, 0) == TOKEN_CLASS_NUMBER) {
        sign = "-";
        lex_SkipToken(0);
    }
    int64_t cls = lex_CurrentClass(0);
    std::string text = lex_CurrentText();
    if (cls == TOKEN_CLASS_NUMBER) {
        lex_SkipToken(0);
        return newConst(sign + text);
    }
    if (cls == TOKEN_CLASS_STRING) {
        lex_SkipToken(0);
        return ast_NewVar(sym_AddStringLiteral(text.c_str(), -1), 0, DTYPE_INVALID, nullptr);
    }
    std::string upper = text;
    for (char& c : upper)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (upper == "TRUE" || upper == "FALSE") {
        lex_SkipToken(0);
        return boolConst(upper == "TRUE");
    }
    if (cls == TOKEN_CLASS_IDENTIFIER) {
        SYMBOL* var = sym_ChainFindByClass(lex_CurrentTokenRecord()->chain, SYMBOL_CLASS_VAR);
        if (var) {
            lex_SkipToken(0);
            return ast_NewVar(var, 0, DTYPE_INVALID, nullptr);
        }
        if (parserCtx.exprFlags & PARSER_EXPR_PPCOND) {
            lex_SkipToken(0);
            return ast_NewVar(sym_AddStringLiteral(upper.c_str(), -1), 0, DTYPE_INVALID, nullptr);
        }
    }
    return nullptr;
}

inline int64_t requireConstant(AST_NODE* tree, DTYPE) {
    if (!tree) {
        err_Report(9);
        return 0;
    }
    bool isConst = ast_NodeClass(tree) == AST_CLASS_CONST;
    int64_t value = isConst ? ast_ConstGetInt(tree) : 0;
    ast_DeleteTree(tree);
    if (!isConst) err_Report(11);
    return value;
}

inline void typeOf(PARSER_TYPEDESC& out) { out = PARSER_TYPEDESC{}; }

// Puts the single-operand parser in place for the scope.
struct Installed {
    Installed() {
        parser_SetExpressionStandIn(expression, requireConstant, typeOf);
    }
    ~Installed() {
        parser_SetExpressionStandIn(nullptr, nullptr, nullptr);
    }
    Installed(const Installed&) = delete;
    Installed& operator=(const Installed&) = delete;
};

}  // namespace ppfake
