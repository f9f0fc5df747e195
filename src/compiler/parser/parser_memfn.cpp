// Direct memory access: POKE stores a value at an address, PEEK reads one
// (optionally a member of a record stored there).
#include "ast/ast.hpp"
#include "core/core.hpp"
#include "core/error.hpp"
#include "lexer/lex.hpp"
#include "parser/parser.hpp"
#include "parser/parser_bifn.hpp"
#include "parser/parser_builtin.hpp"
#include "parser/parser_decl.hpp"
#include "parser/parser_expr.hpp"
#include "symbols/symbols.hpp"

namespace {

// An address PEEK and POKE take: a floating-point one becomes an unsigned
// integer; a string or an integer narrower or wider than a pointer is
// error 24 (null, the tree freed).
AST_NODE* checkedAddress(AST_NODE* address) {
    DTYPE dtype = ast_NodeDataType(address);
    const DTYPE_INFO& info = dtype_Info(dtype);
    bool ok = true;
    if (info.cls == DTYPE_CLASS_STRING) {
        ok = false;
    } else if (info.cls == DTYPE_CLASS_FLOAT) {
        if (AST_NODE* conv = ast_NewConversion(DTYPE_BASE_UINTEGER, nullptr, address, 0, nullptr)) return conv;
        ok = false;
    } else if (info.size != coreEnv.pointerSize) {
        ok = false;
    }
    if (ok) return address;
    err_Report(24);
    ast_DeleteTree(address);
    return nullptr;
}

}  // namespace

AST_NODE* parser_PeekPokeAddress(DTYPE& dtype, SYMBOL*& subtype) {
    int64_t length = 0;
    bool fixedLen = false;
    AST_NODE* address = parser_TypeOrExpression(TOKEN_SIZEOF, dtype, subtype, length, fixedLen);
    if (address) {
        dtype = DTYPE_BASE_UBYTE;
        subtype = nullptr;
        return address;
    }
    DTYPE type = dtype_Type(dtype);
    if (type == DTYPE_BASE_ANY || type == DTYPE_BASE_FIXSTRING) {
        err_Report(24, true);
        dtype = DTYPE_BASE_UBYTE;
        subtype = nullptr;
    }
    parser_ExpectComma();
    address = parser_Expression();
    if (!address) {
        err_Report(9);
        address = parser_IntZero();
    }
    return address;
}

bool parser_PokeStatement() {
    lex_SkipToken(LEX_FLAG_SUFFIXWARN);
    DTYPE dtype = DTYPE_INVALID;
    SYMBOL* subtype = nullptr;
    AST_NODE* address = parser_PeekPokeAddress(dtype, subtype);
    parser_ExpectComma();
    AST_NODE* value = parser_ExpressionOrError(DTYPE_BASE_INTEGER);
    address = checkedAddress(address);
    if (!address) {
        // reported; nothing is stored, the statement is taken
        ast_DeleteTree(value);
        return true;
    }
    if (core_GetOption(CORE_OPT_WARNFLAGS) & CORE_WARN_CONSTNESS) {
        if (AST_NODE* conv = ast_NewConversion(dtype_AddrOf(dtype), subtype, address, 0, nullptr)) address = conv;
    }
    AST_NODE* target = ast_NewDeref(address, dtype, subtype, 0);
    AST_NODE* assign = ast_NewAssign(target, value, 0);
    if (!assign) {
        err_Report(24);
        ast_DeleteTree(target);
        ast_DeleteTree(value);
        return true;
    }
    ast_AddStatement(assign);
    return true;
}

AST_NODE* parser_PeekFunction() {
    lex_SkipToken(LEX_FLAG_SUFFIXWARN);
    parser_ExpectOpen();
    DTYPE dtype = DTYPE_INVALID;
    SYMBOL* subtype = nullptr;
    AST_NODE* address = parser_PeekPokeAddress(dtype, subtype);
    parser_CloseParen();
    address = checkedAddress(address);
    if (!address) address = parser_IntZero();
    if (lex_CurrentToken(0) != '.') return ast_NewDeref(address, dtype, subtype, 0);
    if (dtype_Type(dtype) != DTYPE_BASE_UDT || !subtype) {
        err_Report(265, true);
        ast_DeleteTree(address);
        parser_SkipUntil(-1, false, 0, false);
        return nullptr;
    }
    lex_SkipToken(LEX_FLAG_NODOTTEDNAME);
    return parser_UdtMember(dtype, subtype, address, true, 0);
}
