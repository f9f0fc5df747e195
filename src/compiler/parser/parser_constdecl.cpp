// CONST declarations: CONST name = value, several separated by ",", each
// typed by AS or a suffix, or the whole list typed at once by CONST AS type.
// The value must fold to a constant (a number) or be a string literal.
// Names are kept whole, however long the lexer made them.
#include <string>

#include "ast/ast.hpp"
#include "core/core.hpp"
#include "core/error.hpp"
#include "lexer/lex.hpp"
#include "parser/parser.hpp"
#include "parser/parser_decl.hpp"
#include "parser/parser_expr.hpp"
#include "parser/parser_stmt.hpp"
#include "symbols/symbols.hpp"

namespace {

// Parses a CONST list and enters each name in the symbol table. parser_ConstDecl reads an optional
// type for the whole list, then constElement handles one name at a time: name and suffix, type,
// value, conversion, entry. Once a name is accepted, errors are mostly met by substituting a zero
// or default value, so the name is still entered and later uses can find it.
bool isQb() { return core_GetOption(CORE_OPT_LANG) == DIALECT_QB; }

void reportNamed(int64_t number, const std::string& name) { err_ReportEx(number, name.c_str(), 0, ERR_FLAG_COMMA); }

// Stops at the next comma so that the loop in parser_ConstDecl can go on with the following name.
void skipElement() { parser_SkipUntil(',', false, 0, true); }

// An optional AS type; no type (DTYPE_INVALID) when absent or refused.
void constTypeClause(DTYPE& dtype, SYMBOL*& subtype) {
    dtype = DTYPE_INVALID;
    subtype = nullptr;
    if (!lex_Match(TOKEN_AS, LEX_FLAG_SUFFIXWARN)) return;
    int64_t length = 0;
    bool fixedLen = false;
    // An unreadable type falls back to INTEGER, unlike the unsuitable types below, which end as
    // DTYPE_INVALID and let the value decide the type.
    if (!parser_DataType(dtype, subtype, length, fixedLen, 0)) {
        err_Report(14);
        dtype = DTYPE_BASE_INTEGER;
        subtype = nullptr;
        return;
    }
    // Pointers are accepted whatever they point to, so the list below refuses ZSTRING but not a
    // pointer to it. Plain STRING is not refused either, since a string literal may be declared
    // with it.
    if (dtype_IsPtr(dtype)) return;
    switch (dtype_Base(dtype)) {
        case DTYPE_BASE_ANY:
        case DTYPE_BASE_ZSTRING:
        case DTYPE_BASE_WSTRING:
        case DTYPE_BASE_FIXSTRING:
        case DTYPE_BASE_UDT:
        case DTYPE_BASE_FWDREF:
            err_Report(24);
            dtype = DTYPE_INVALID;
            subtype = nullptr;
            break;
        default: break;
    }
}

// Whether the current token may name a constant (errors reported).
bool constNameOk() {
    LEX_TOKEN* tok = lex_CurrentTokenRecord();
    bool inNamespace = symCtx.currNs != sym_GlobalNamespace();
    switch (tok->cls) {
        case TOKEN_CLASS_IDENTIFIER:
            // Error 90 does not stop the declaration: the name is still accepted and entered.
            if ((coreEnv.dialectFeatures & DIALECT_FEAT_PERIODS) && tok->detail > 0 && inNamespace) err_Report(90);
            return true;
        case TOKEN_CLASS_KEYWORD:
        case TOKEN_CLASS_OPERATOR:
            if (isQb()) return true;
            break;
        case TOKEN_CLASS_QUIRKWORD:
            // Outside QB such a word can be a constant's name only directly in a namespace, at
            // scope depth 0; elsewhere it ends in error 4.
            if (isQb() || (inNamespace && coreEnv.scopeDepth == 0)) return true;
            break;
        default: err_Report(14); return false;
    }
    err_Report(4);
    return false;
}

// Needs a constant node. Values that are not floating point go through the integer form.
SYM_CONSTVAL valueOf(AST_NODE* node) {
    if (dtype_Info(ast_NodeDataType(node)).cls == DTYPE_CLASS_FLOAT) return sym_ConstValFloat(ast_ConstGetFloat(node));
    return sym_ConstValInt(ast_ConstGetInt(node));
}

void constElement(DTYPE listType, SYMBOL* listSub, int64_t attrib) {
    parser_CheckDeclQualifier();
    if (!constNameOk()) {
        skipElement();
        return;
    }
    lex_CheckSuffix(LEX_FLAG_SUFFIXDIALECT);
    LEX_TOKEN* tok = lex_CurrentTokenRecord();
    // Copied because the name is needed until the end of the element, long after lex_SkipToken has
    // moved past this token.
    std::string name = tok->text;
    DTYPE suffix = tok->suffix ? tok->dtype : DTYPE_INVALID;
    lex_SkipToken(LEX_FLAG_SUFFIXDIALECT);

    DTYPE dtype = listType;
    SYMBOL* subtype = listSub;
    // A name's own AS is read only when the list has no type. After CONST AS INTEGER, a further AS
    // behind the name is not consumed and runs into error 10 at the assignment test.
    if (listType == DTYPE_INVALID) constTypeClause(dtype, subtype);
    if (suffix != DTYPE_INVALID) {
        // When both are given the suffix wins after error 17. attrib is a by-value copy, so the
        // suffix mark does not carry over to the next name.
        if (dtype != DTYPE_INVALID) reportNamed(17, name);
        dtype = suffix;
        subtype = nullptr;
        attrib |= SYM_ATTR_SUFFIXED;
    }

    bool failed = false;
    if (!parser_MatchAssignOp()) {
        err_Report(10);
        failed = true;
    }
    // Parsed even when the assignment sign is missing, so the value can still be used for the
    // entry.
    AST_NODE* value = parser_Expression();
    if (!value) {
        reportNamed(11, name);
        failed = true;
        DTYPE zeroType = dtype == DTYPE_INVALID ? DTYPE_BASE_INTEGER : dtype;
        value = ast_NewDefaultValue(zeroType, dtype == DTYPE_INVALID ? nullptr : subtype);
    }

    SYM_CONSTVAL cval = sym_ConstValInt(0);
    SYMBOL* literal = ast_LiteralSymbolOf(value);
    DTYPE valueType = ast_NodeDataType(value);
    int64_t valueBase = dtype_Type(valueType);
    // A string literal is valid with no type or with STRING, and the constant takes the literal's
    // own type: CONST s AS STRING = "a" is entered with the literal's ZSTRING or WSTRING type. Any
    // other declared type gives error 24, but the string is still entered.
    if (literal && (valueBase == DTYPE_BASE_ZSTRING || valueBase == DTYPE_BASE_WSTRING)) {
        if (dtype != DTYPE_INVALID && dtype_Type(dtype) != DTYPE_BASE_STRING) err_Report(24);
        dtype = valueType;
        subtype = nullptr;
        cval = sym_ConstValStr(literal);
    } else {
        if (ast_NodeClass(value) != AST_CLASS_CONST) {
            reportNamed(11, name);
            failed = true;
            ast_DeleteTree(value);
            value = ast_NewIntConst(0, DTYPE_BASE_INTEGER, nullptr);
        }
        // With no declared type the constant takes the value's type, so a floating-point value
        // gives a floating-point constant.
        if (dtype == DTYPE_INVALID) {
            dtype = ast_NodeDataType(value);
            subtype = ast_NodeSubtype(value);
        } else {
            if (!ast_CheckAssignToType(dtype, subtype, value, false)) {
                err_Report(20);
                ast_DeleteTree(value);
                value = ast_NewDefaultValue(dtype, subtype);
            }
            // CONST d AS DOUBLE = 1 comes here because the integer node's type differs from
            // DOUBLE. The conversion may not fold at once, so it is optimised before the test that
            // it is a constant.
            if (ast_NodeDataType(value) != dtype || ast_NodeSubtype(value) != subtype) {
                int64_t err = 0;
                AST_NODE* conv = ast_NewConversion(dtype, subtype, value, 0, &err);
                if (conv && ast_NodeClass(conv) != AST_CLASS_CONST) conv = ast_OptimizeTree(conv);
                if (!conv || ast_NodeClass(conv) != AST_CLASS_CONST) {
                    err_Report(24);
                    // A successful conversion has taken value into its tree, so conv is deleted
                    // then; value is deleted only when no conversion was made.
                    ast_DeleteTree(conv ? conv : value);
                    value = ast_NewIntConst(0, DTYPE_BASE_INTEGER, nullptr);
                    dtype = DTYPE_BASE_INTEGER;
                    subtype = nullptr;
                } else {
                    value = conv;
                }
            }
        }
        // Read after the conversion, so the stored form, integer or floating point, matches the
        // final type.
        cval = valueOf(value);
    }
    if (!sym_AddOrRedefineConst(name.c_str(), dtype, subtype, cval, attrib)) reportNamed(4, name);
    ast_DeleteTree(value);
    // Needed only where parsing may have stopped short or the value was not constant. Errors 20
    // and 24 leave failed unset because the expression has been read to its end.
    if (failed) skipElement();
}

}  // namespace

bool parser_ConstDecl(int64_t attrib) {
    // A refused CONST still returns true: the error has been reported and the statement counts as
    // handled.
    if (!parser_CheckStmtAllowed(PARSER_STMT_DECL | PARSER_STMT_CODE)) {
        parser_SkipUntil(-1, false, 0, false);
        return true;
    }
    lex_SkipToken(LEX_FLAG_SUFFIXWARN);
    DTYPE listType = DTYPE_INVALID;
    SYMBOL* listSub = nullptr;
    // Handles CONST AS type. Without AS, listType stays DTYPE_INVALID and each name may bring its
    // own type.
    constTypeClause(listType, listSub);
    do {
        constElement(listType, listSub, attrib);
    } while (lex_Match(',', 0));
    return true;
}
