// Constant operands and the TYPEOF operand: the value of a constant
// expression (sizes, #pragma values, array bounds) and the type that a type
// or an expression describes.
#include <cstdint>

#include "ast/ast.hpp"
#include "core/error.hpp"
#include "lexer/lex.hpp"
#include "parser/parser.hpp"
#include "parser/parser_decl.hpp"
#include "parser/parser_expr.hpp"
#include "symbols/symbols.hpp"

namespace {

// Reduces parsed trees to integer values or type descriptions. The two parser_Require functions
// take over the tree: a missing or non-constant one gives an error and 0, and a refused tree is
// deleted. parser_TypeOfOperand accepts either an expression or a type and fills the same
// descriptor from both.
bool isIntegerConst(AST_NODE* tree) {
    return ast_NodeClass(tree) == AST_CLASS_CONST && dtype_Info(ast_NodeDataType(tree)).cls == DTYPE_CLASS_INTEGER;
}

// Whether value, of type from, fits the type to.
bool constFitsType(DTYPE from, int64_t value, DTYPE to) {
    const DTYPE_INFO& target = dtype_Info(to);
    // Decided before any range test, since a boolean holds just 0 and -1 whatever its size.
    if (dtype_Type(to) == DTYPE_BASE_BOOLEAN) return value == 0 || value == -1;
    int64_t bits = target.size * 8;
    if (bits <= 0 || bits > 64) return true;
    bool fromSigned = dtype_Info(from).isSigned != 0;
    if (target.isSigned) {
        // For 8 bits the range is -128 to 127. 64 bits are handled apart because the shifted form
        // would overflow.
        int64_t max = bits == 64 ? INT64_MAX : (int64_t(1) << (bits - 1)) - 1;
        int64_t min = bits == 64 ? INT64_MIN : -(int64_t(1) << (bits - 1));
        // An unsigned source is compared as unsigned: a 64-bit value with its top bit set would
        // otherwise look negative and seem to fit.
        if (!fromSigned) return static_cast<uint64_t>(value) <= static_cast<uint64_t>(max);
        return value >= min && value <= max;
    }
    // Shifting by 64 is undefined, hence the separate case. For 8 bits, 255 fits, while 256 and a
    // signed -1 do not.
    uint64_t max = bits == 64 ? UINT64_MAX : (uint64_t(1) << bits) - 1;
    if (fromSigned && value < 0) return false;
    return static_cast<uint64_t>(value) <= max;
}

}  // namespace

int64_t parser_RequireConstant(AST_NODE* tree, DTYPE dtype) {
    if (!tree) {
        err_Report(9);
        return 0;
    }
    if (!isIntegerConst(tree)) {
        err_Report(11);
        ast_DeleteTree(tree);
        return 0;
    }
    return ast_ConstToInt(tree, dtype);
}

int64_t parser_RequireConstInt(AST_NODE* tree, DTYPE dtype) {
    if (!tree) {
        err_Report(9);
        return 0;
    }
    if (!isIntegerConst(tree)) {
        err_Report(11);
        ast_DeleteTree(tree);
        return 0;
    }
    DTYPE from = ast_NodeDataType(tree);
    // Read as LONGINT so that the range check sees the value before any narrowing. A misfit only
    // warns: 300 for a byte type gives warning 25 and still returns 300.
    int64_t value = ast_ConstToInt(tree, DTYPE_BASE_LONGINT);
    if (!constFitsType(from, value, dtype)) err_ReportWarning(25);
    return value;
}

void parser_TypeOfOperand(PARSER_TYPEDESC& out) {
    out = PARSER_TYPEDESC{};
    // Temporaries made while parsing the operand get an owner level of their own, which is popped
    // and detached at the end on both paths.
    ast_TempOwnerPush(nullptr);
    DTYPE dtype = DTYPE_INVALID;
    SYMBOL* subtype = nullptr;
    int64_t length = 0;
    bool fixedLen = false;
    AST_NODE* tree = parser_TypeOrExpression(TOKEN_TYPEOF, dtype, subtype, length, fixedLen);
    // A tree means an expression was found; everything needed is read from it before it is
    // deleted. Otherwise a type was named, and a member chain may follow it.
    if (tree) {
        out.dtype = ast_NodeDataType(tree);
        out.subtype = ast_NodeSubtype(tree);
        bool declared = false;
        out.length = ast_GetStrLength(tree, &declared);
        out.fixedLen = declared;
        out.sym = ast_NodeSymbol(tree);
        ast_DeleteTree(tree);
    } else {
        out.dtype = dtype;
        out.subtype = subtype;
        out.length = length;
        out.fixedLen = fixedLen;
        parser_TypeMemberChain(out);
    }
    ast_TempsDetachOwner(ast_TempOwnerPop());
}
