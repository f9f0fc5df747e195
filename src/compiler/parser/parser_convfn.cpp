// The explicit conversion functions CBOOL .. CUNSG, and the anonymous
// record expressions TYPE ( ... ) and TYPE < type > ( ... ).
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
#include "symbols/sym_udt.hpp"
#include "symbols/sym_var.hpp"

namespace {

// The target type of a keyword; CSIGN and CUNSG are decided by the operand.
bool conversionTarget(int64_t id, DTYPE& dtype) {
    switch (id) {
        case TOKEN_CBOOL: dtype = DTYPE_BASE_BOOLEAN; return true;
        case TOKEN_CBYTE: dtype = DTYPE_BASE_BYTE; return true;
        case TOKEN_CUBYTE: dtype = DTYPE_BASE_UBYTE; return true;
        case TOKEN_CSHORT: dtype = DTYPE_BASE_SHORT; return true;
        case TOKEN_CUSHORT: dtype = DTYPE_BASE_USHORT; return true;
        // CINT has no fixed type: it follows the literal type slot that CVI and MKI also use when
        // they have no size clause.
        case TOKEN_CINT: dtype = coreEnv.literalTypes[0]; return true;
        case TOKEN_CUINT: dtype = DTYPE_BASE_UINTEGER; return true;
        case TOKEN_CLNG: dtype = DTYPE_BASE_LONG; return true;
        case TOKEN_CULNG: dtype = DTYPE_BASE_ULONG; return true;
        case TOKEN_CLNGINT: dtype = DTYPE_BASE_LONGINT; return true;
        case TOKEN_CULNGINT: dtype = DTYPE_BASE_ULONGINT; return true;
        case TOKEN_CSNG: dtype = DTYPE_BASE_SINGLE; return true;
        case TOKEN_CDBL: dtype = DTYPE_BASE_DOUBLE; return true;
        // The invalid type is only a placeholder. parser_ConvFunction must replace it once the
        // operand is parsed, and it does so for exactly these two keywords.
        case TOKEN_CSIGN: case TOKEN_CUNSG: dtype = DTYPE_INVALID; return true;
        default: return false;
    }
}

}  // namespace

// The null return comes before a token is consumed, so a caller may still try other parsers with
// the same keyword. Past that check, each failure is reported and replaced by a parser_IntZero()
// tree, so parsing goes on behind the closing parenthesis.
AST_NODE* parser_ConvFunction(int64_t id, int64_t flags) {
    DTYPE target = DTYPE_INVALID;
    if (!conversionTarget(id, target)) return nullptr;
    lex_SkipToken(LEX_FLAG_SUFFIXWARN);
    // Only CINT and CUINT take a size clause. Its expression is parsed by the variant that leaves
    // ">" alone, since ">" must close the clause instead of comparing. CINT<16>(x) gives SHORT,
    // CUINT<16>(x) gives USHORT.
    if ((id == TOKEN_CINT || id == TOKEN_CUINT) && lex_Match(TOKEN_LT, 0)) {
        int64_t bits = parser_RequireConstant(parser_ExpressionNoGreater(), DTYPE_BASE_INTEGER);
        target = parser_IntTypeFromBits(bits, id == TOKEN_CUINT);
        if (!lex_Match(TOKEN_GT, 0)) err_Report(309);
    }
    parser_ExpectOpen();
    AST_NODE* operand = parser_Expression();
    if (!operand) {
        err_Report(9);
        operand = parser_IntZero();
    }
    SYMBOL* subtype = nullptr;
    if (id == TOKEN_CSIGN || id == TOKEN_CUNSG) {
        DTYPE own = ast_NodeDataType(operand);
        target = id == TOKEN_CSIGN ? sym_ToSigned(own) : sym_ToUnsigned(own);
        // The subtype goes along with the type, as only the signedness is meant to change.
        subtype = ast_NodeSubtype(operand);
    }
    int64_t err = 0;
    AST_NODE* result =
        ast_NewConversion(target, subtype, operand, AST_CONVOPT_EXPLICIT | AST_CONVOPT_CASTOPT, &err);
    // A failed conversion has not taken the operand over, so it is freed here. Error 20 is used
    // when the conversion left no error number of its own.
    if (!result) {
        err_Report(err ? err : 20, true);
        ast_DeleteTree(operand);
        result = parser_IntZero();
    }
    parser_CloseParenKeep(flags != 0);
    return result;
}

AST_NODE* parser_TypeExpression() {
    lex_SkipToken(LEX_FLAG_SUFFIXWARN);
    DTYPE dtype = DTYPE_INVALID;
    SYMBOL* subtype = nullptr;
    bool angled = lex_Match(TOKEN_LT, 0);
    if (angled) {
        int64_t length = 0;
        bool fixedLen = false;
        int64_t savedFlags = parserCtx.exprFlags;
        // The flag is set only while the type is read, because the ">" there closes the clause.
        // The saved value is put back whether or not a type was found.
        parserCtx.exprFlags |= PARSER_EXPR_GTENDS;
        bool found = parser_DataType(dtype, subtype, length, fixedLen, 0);
        parserCtx.exprFlags = savedFlags;
        if (!found) {
            err_Report(14);
            dtype = DTYPE_BASE_INTEGER;
            subtype = nullptr;
        }
    } else {
        // Without "<" the type comes from the context, so the caller must have set expectedType
        // before this is parsed. The -1 keeps dtype_Base away from an invalid type. ANY and an
        // unresolved forward reference are turned down too, since no value can be built from them.
        dtype = parserCtx.expectedType;
        subtype = parserCtx.expectedSubtype;
        int64_t base = dtype == DTYPE_INVALID ? -1 : dtype_Base(dtype);
        if (base < 0 || base == DTYPE_BASE_ANY || base == DTYPE_BASE_FWDREF) {
            err_Report(71);
            dtype = DTYPE_BASE_INTEGER;
            subtype = nullptr;
        }
    }
    parser_CheckAbstractUdt(dtype, subtype);
    if (angled && !lex_Match(TOKEN_GT, 0)) {
        err_Report(17);
        // The skip also takes the ">" if it finds one, but stops in front of the line end, which
        // the line loop needs.
        parser_SkipUntil(TOKEN_GT, true, 0, false);
    }
    if (dtype_Type(dtype) == DTYPE_BASE_UDT && subtype) {
        if (lex_CurrentToken(0) == '(') parserCtx.exprFlags &= ~PARSER_EXPR_OPTIONAL;
        // a record built from its fields alone takes a field list (which
        // still passes one whole record to its copy constructor); "()" calls
        // its default constructor
        if (sym_UdtGetCtor(subtype) && (!parser_UdtInitByFields(dtype, subtype) || lex_CurrentToken(0) != '(' ||
                                        lex_LookAhead(1, 0) == ')'))
            return parser_UdtCtorCall(subtype);
    }
    // The initialiser parser works on a symbol, so a temporary stands in for the record that has
    // no name yet. Its references in the tree must be replaced before the symbol is deleted, or
    // the tree would point to a dead symbol. A record listed by its fields, such as TYPE<T>(1, 2),
    // arrives here too.
    SYMBOL* temp = sym_AddTempVar(dtype, subtype);
    AST_NODE* tree = temp ? parser_VarInitializer(temp, 0, dtype, subtype) : nullptr;
    if (tree) ast_ReplaceSymbol(tree, temp, nullptr);
    sym_DeleteSymbol(temp, false);
    return tree;
}
