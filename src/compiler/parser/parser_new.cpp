// The dynamic-memory operators: the expression NEW (one object, NEW[] with
// an element count, placement NEW at an address) and the statement DELETE /
// DELETE[]. The parser reads the syntax and picks the initialisation; the
// tree layer builds the allocation, construction and release.
#include "ast/ast.hpp"
#include "core/error.hpp"
#include "lexer/lex.hpp"
#include "parser/parser.hpp"
#include "parser/parser_bifn.hpp"
#include "parser/parser_builtin.hpp"
#include "parser/parser_decl.hpp"
#include "parser/parser_expr.hpp"
#include "symbols/symbols.hpp"
#include "symbols/sym_udt.hpp"
#include "symbols/sym_var.hpp"

namespace {

// ANY as the initialiser: no effect on a record with a default constructor
// (warning 19), refused for STRING, else the memory is left uninitialised.
void anyInitialiser(DTYPE dtype, bool hasDefCtor, bool& clear) {
    if (hasDefCtor) err_ReportWarning(19);
    if (dtype_Type(dtype) == DTYPE_BASE_STRING) err_Report(24);
    else clear = false;
    lex_SkipToken(LEX_FLAG_SUFFIXWARN);
}

AST_NODE* elementCount(AST_NODE* count) {
    if (!count) return parser_UIntConst(1);
    if (ast_NodeClass(count) == AST_CLASS_CONST)
        return parser_UIntConst(parser_RequireConstInt(count, DTYPE_BASE_UINTEGER));
    if (AST_NODE* conv = ast_NewConversion(DTYPE_BASE_UINTEGER, nullptr, count, 0, nullptr)) return conv;
    err_Report(20, true);
    ast_DeleteTree(count);
    return parser_UIntConst(1);
}

}  // namespace

AST_NODE* parser_NewExpression() {
    lex_SkipToken(LEX_FLAG_SUFFIXWARN);
    int64_t op = AST_OP_NEW;
    bool clear = true;

    AST_NODE* placement = nullptr;
    if (lex_Match('(', 0)) {
        placement = parser_Expression();
        if (!placement) err_Report(9, true);
        if (!lex_Match(')', 0)) err_Report(7);
    }

    DTYPE dtype = DTYPE_INVALID;
    SYMBOL* subtype = nullptr;
    int64_t length = 0;
    parser_SymbolType(dtype, subtype, length, false, true);
    DTYPE type = dtype_Type(dtype);
    if (type == DTYPE_BASE_FIXSTRING || type == DTYPE_BASE_ZSTRING || type == DTYPE_BASE_WSTRING) {
        err_Report(201, true);
        dtype = DTYPE_BASE_STRING;
        subtype = nullptr;
    }
    parser_CheckAbstractUdt(dtype, subtype);
    bool hasCtor = sym_TypeHasCtor(dtype, subtype);
    bool hasDefCtor = sym_TypeHasDefCtor(dtype, subtype);

    AST_NODE* count = nullptr;
    if (lex_Match('[', 0)) {
        count = parser_Expression();
        if (count) op = AST_OP_NEW_VEC;
        else err_Report(9);
        if (!lex_Match(']', 0)) {
            err_Report(66);
            parser_SkipUntil(']', false, 0, false);
        }
        if (lex_Match('{', 0)) {
            if (lex_CurrentToken(0) == TOKEN_ANY) anyInitialiser(dtype, hasDefCtor, clear);
            else err_Report(200);
            if (!lex_Match('}', 0)) {
                err_Report(65);
                parser_SkipUntil('}', true, 0, false);
            }
        }
    }
    count = elementCount(count);

    SYMBOL* temp = sym_AddTempVar(dtype_AddrOf(dtype), subtype);
    AST_NODE* init = nullptr;
    // a record built from its fields alone takes a field list like a record
    // without constructors; "()" still calls its default constructor
    bool fieldList = hasCtor && op == AST_OP_NEW && lex_CurrentToken(0) == '(' && lex_LookAhead(1, 0) != ')' &&
                     parser_UdtInitByFields(dtype, subtype);
    if (hasCtor && !fieldList) {
        if (lex_CurrentToken(0) == '(') {
            if (op == AST_OP_NEW_VEC) {
                err_Report(199, true);
                lex_SkipToken(0);
                parser_SkipUntil(')', true, 0, false);
            } else {
                init = parser_UdtCtorCall(subtype);
            }
        } else {
            SYMBOL* defCtor = sym_UdtGetDefCtor(subtype);
            if (!defCtor) err_Report(183);
            else if (op == AST_OP_NEW_VEC && !sym_CheckAccess(defCtor)) err_Report(204);
            else if (op == AST_OP_NEW) init = parser_UdtCtorCall(subtype);
        }
    } else if (lex_CurrentToken(0) == '(') {
        if (op == AST_OP_NEW_VEC) err_Report(200, true);
        if (lex_LookAhead(1, 0) == TOKEN_ANY) {
            lex_SkipToken(0);
            anyInitialiser(dtype, hasDefCtor, clear);
            parser_CloseParen();
        } else if (temp) {
            init = parser_VarInitializer(temp, 0, dtype, subtype);
            if (!init) err_Report(9);
        }
    }

    AST_NODE* tree = temp ? ast_BuildNew(op, temp, count, init, dtype, subtype, clear, placement) : nullptr;
    if (!tree) {
        err_Report(24);
        if (!temp) return parser_IntZero();
        return ast_NewVar(temp, 0, DTYPE_INVALID, nullptr);
    }
    return ast_Link(tree, ast_NewVar(temp, 0, DTYPE_INVALID, nullptr), 2);
}

bool parser_DeleteStatement() {
    lex_SkipToken(LEX_FLAG_SUFFIXWARN);
    int64_t op = AST_OP_DEL;
    if (lex_Match('[', 0)) {
        if (!lex_Match(']', 0)) {
            err_Report(66);
            parser_SkipUntil(']', false, 0, false);
            return true;
        }
        op = AST_OP_DEL_VEC;
    }
    AST_NODE* pointer = parser_VarOrDeref(PARSER_VAROPT_INEXPR);
    if (!pointer) {
        err_Report(14);
        parser_SkipUntil(-1, false, 0, false);
        return true;
    }
    DTYPE dtype = ast_NodeDataType(pointer);
    if (!dtype_IsPtr(dtype)) {
        err_Report(28);
        ast_DeleteTree(pointer);
        return true;
    }
    DTYPE pointee = dtype_Deref(dtype);
    SYMBOL* subtype = ast_NodeSubtype(pointer);
    if (dtype_Type(dtype) == DTYPE_ONE_PTR) err_ReportWarning(22);
    else if (dtype_Type(pointee) == DTYPE_BASE_FWDREF) err_Report(71, true);
    if (sym_TypeHasDtor(pointee, subtype)) {
        SYMBOL* dtor = sym_UdtGetDtor(subtype);
        if (dtor && !sym_CheckAccess(dtor)) err_Report(206);
    }
    ast_AddStatement(ast_BuildDelete(op, pointer));
    return true;
}
