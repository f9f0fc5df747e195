// Unary operators: NOT, negation, the math functions and the vectoriser's
// internal operators; user-defined operators, promotion, folding, lowering
// to runtime calls and the UOP loader.
#include <cmath>

#include "ast/ast_ops.hpp"
#include "core/core.hpp"
#include "core/error.hpp"
#include "rtl/rtl.hpp"
#include "symbols/sym_proc.hpp"

namespace {

int64_t classOf(DTYPE dt) { return dtype_Info(dt).cls; }

// Two to the power 52. From this size on a double has no fraction bits, so rounding cannot change
// it.
constexpr double kTwo52 = 4503599627370496.0;

double floorKeepSign(double v) {
    // Written as a negated "less than" so that a NaN, which fails every comparison, is returned
    // unchanged along with the large values and infinities.
    if (!(std::fabs(v) < kTwo52)) return v;
    return std::floor(v);
}

double fixOf(double v) {
    if (!(std::fabs(v) < kTwo52)) return v;
    // Cuts toward zero by flooring the magnitude: -2.7 gives -floor(2.7) = -2, and -0.4 gives
    // -0.0, which keeps its sign.
    return std::signbit(v) ? -std::floor(-v) : std::floor(v);
}

double foldFloat(int64_t op, double v) {
    switch (op) {
        case AST_OP_NEG: return -v;
        case AST_OP_ABS: return std::fabs(v);
        case AST_OP_SGN: return v > 0 ? 1.0 : v == 0 ? 0.0 : -1.0;
        case AST_OP_SIN: return std::sin(v);
        case AST_OP_ASIN: return std::asin(v);
        case AST_OP_COS: return std::cos(v);
        case AST_OP_ACOS: return std::acos(v);
        case AST_OP_TAN: return std::tan(v);
        case AST_OP_ATAN: return std::atan(v);
        case AST_OP_SQRT: return std::sqrt(v);
        case AST_OP_LOG: return std::log(v);
        case AST_OP_EXP: return std::exp(v);
        case AST_OP_FLOOR: return floorKeepSign(v);
        case AST_OP_FIX: return fixOf(v);
        // an infinity has no fraction: zero of its sign, as the runtime's FRAC gives
        case AST_OP_FRAC: return std::isinf(v) ? std::copysign(0.0, v) : v - fixOf(v);
        default: return v;
    }
}

// Folds at the width of the operand. The arithmetic is done unsigned because it wraps there,
// whereas negating the smallest signed value would overflow, which C++ leaves undefined.
int64_t foldInt(int64_t op, int64_t v, bool wide) {
    if (wide) {
        uint64_t u = static_cast<uint64_t>(v);
        switch (op) {
            case AST_OP_NOT: return static_cast<int64_t>(~u);
            case AST_OP_NEG: return static_cast<int64_t>(0 - u);
            case AST_OP_ABS: return v < 0 ? static_cast<int64_t>(0 - u) : v;
            case AST_OP_SGN: return v > 0 ? 1 : v < 0 ? -1 : 0;
            default: return v;
        }
    }
    // Keeps the low 32 bits and reads them as signed; the results of NOT and negation are
    // sign-extended again on return. NOT 5 becomes ~5 = 0xFFFFFFFA, returned as -6.
    int32_t w = static_cast<int32_t>(static_cast<uint32_t>(v));
    uint32_t uw = static_cast<uint32_t>(w);
    switch (op) {
        case AST_OP_NOT: return static_cast<int32_t>(~uw);
        case AST_OP_NEG: return static_cast<int32_t>(0 - uw);
        case AST_OP_ABS: return w < 0 ? static_cast<int64_t>(0 - uw) & 0xFFFFFFFF : w;
        case AST_OP_SGN: return w > 0 ? 1 : w < 0 ? -1 : 0;
        default: return v;
    }
}

// Goes by rank: types below INTEGER become INTEGER, types strictly between INTEGER and UINTEGER
// become UINTEGER, and the rest pass unchanged. The remap entry is used first, so that a type is
// ranked as the one it stands for.
AST_NODE* promote(AST_NODE* n) {
    int64_t rank = dtypeInfo[dtype_Info(n->dtype).remap].rank;
    int64_t intRank = dtypeInfo[DTYPE_BASE_INTEGER].rank;
    int64_t uintRank = dtypeInfo[DTYPE_BASE_UINTEGER].rank;
    if (rank < intRank) return ast_NewConversion(DTYPE_BASE_INTEGER, nullptr, n, 0, nullptr);
    if (rank > intRank && rank < uintRank) return ast_NewConversion(DTYPE_BASE_UINTEGER, nullptr, n, 0, nullptr);
    return n;
}

}  // namespace

// Reuses the operand node for the result, so the caller must not use n as the old value
// afterwards. dt is the type of the result, which can differ from that of the operand, as for the
// negation of an unsigned value.
AST_NODE* ast_FoldUnaryConst(int64_t op, DTYPE dt, SYMBOL* st, AST_NODE* n) {
    if (classOf(n->dtype) == DTYPE_CLASS_FLOAT) {
        double v = foldFloat(op, ast_NodeConstFloat(n));
        // a SINGLE result holds what a single-precision operation gives
        if (dtype_Type(dt) == DTYPE_BASE_SINGLE) v = static_cast<float>(v);
        ast_SetNodeConstFloat(n, v);
        ast_SetTreeType(n, dt, st);
        return n;
    }
    // The width comes from the operand, not from dt; ast_ConstFoldConvert then brings the folded
    // value to the result type.
    bool wide = dtype_Info(n->dtype).size == 8;
    ast_SetNodeConstInt(n, foldInt(op, ast_NodeConstInt(n), wide));
    return ast_ConstFoldConvert(dt, st, n);
}

// Builds the operation or whatever replaces it: an overload call, a folded constant, a rewritten
// comparison, a runtime call or a UOP node. Null means the operator does not apply. The steps
// depend on their order, since each one relies on the operand type the earlier ones have settled.
AST_NODE* ast_NewUnaryOp(int64_t op, AST_NODE* n) {
    if (!n) return nullptr;

    // 1. a user-defined operator
    if (op >= 0 && op < AST_OP_COUNT && symCtx.globalOps[op]) {
        int64_t err = 0;
        if (SYMBOL* proc = sym_FindUopOverload(op, n, err)) return ast_BuildOperatorCall(proc, n, nullptr, false);
        // An error from the overload search ends the attempt; only a plain "none found" goes on to
        // the built-in operators.
        if (err) return nullptr;
    }

    // 2. internal operators
    if (op == AST_OP_SWZREP) {
        // Leaves before promotion and folding, so the node keeps exactly the type of its operand.
        AST_NODE* u = ast_NewNode(AST_CLASS_UOP, n->dtype, n->subtype);
        ast_UopSetOp(u, op);
        ast_UopSetOptions(u, AST_BOPOPT_ALLOCRES);
        u->l = n;
        return u;
    }
    // Reached only when no overload took it; there is no built-in form here.
    if (op == AST_OP_LEN) return nullptr;

    // 3-4. operands that cannot take an operator
    if (classOf(n->dtype) == DTYPE_CLASS_STRING) return nullptr;
    switch (dtype_Row(n->dtype)) {
        case DTYPE_BASE_ZSTRING:
        case DTYPE_BASE_WSTRING:
            // Text can be an operand only when read through a dereference.
            if (n->cls != AST_CLASS_DEREF) return nullptr;
            break;
        case DTYPE_BASE_UDT:
            // The conversion to ANY stands for a user-defined type that can turn itself into a
            // built-in value. n takes the converted tree, so the later steps see only that type.
            if (!(n = ast_NewConversion(DTYPE_BASE_ANY, nullptr, n, 0, nullptr))) return nullptr;
            break;
        case DTYPE_BASE_ENUM:
            if (!(n = ast_NewConversion(DTYPE_BASE_INTEGER, nullptr, n, 0, nullptr))) return nullptr;
            break;
        case DTYPE_BASE_POINTER: return nullptr;
        default: break;
    }

    // 5. promotion; booleans take only NOT
    if (dtype_Type(n->dtype) == DTYPE_BASE_BOOLEAN) {
        if (op != AST_OP_NOT) return nullptr;
    } else if (classOf(n->dtype) == DTYPE_CLASS_INTEGER && core_GetOption(CORE_OPT_LANG) != DIALECT_QB) {
        if (!(n = promote(n))) return nullptr;
    }

    // 6. the result type, by operator
    DTYPE dt = n->dtype;
    SYMBOL* st = n->subtype;
    switch (op) {
        case AST_OP_NOT:
            if (classOf(n->dtype) == DTYPE_CLASS_FLOAT) {
                if (!(n = ast_NewConversion(DTYPE_BASE_INTEGER, nullptr, n, 0, nullptr))) return nullptr;
                dt = n->dtype;
                st = n->subtype;
            }
            break;
        // Nothing to compute, but the operand comes back checked and promoted, not as it was
        // passed in.
        case AST_OP_PLUS: return n;
        case AST_OP_NEG:
            if (classOf(dt) == DTYPE_CLASS_INTEGER && !dtype_Info(dt).isSigned) {
                if (n->cls == AST_CLASS_CONST && astCtx.optDepth == 0) {
                    int64_t bits = dtype_Info(dt).size * 8;
                    uint64_t v = static_cast<uint64_t>(ast_NodeConstInt(n));
                    // The limit is half the range: for 32 bits 2147483648 passes, as its negation
                    // is the smallest signed value, while 2147483649 has no signed negation and
                    // warns.
                    if (bits > 0 && bits <= 64 && v > (uint64_t(1) << (bits - 1))) err_ReportWarning(5);
                }
                dt = sym_ToSigned(dt);
            }
            break;
        case AST_OP_ABS:
            // an unsigned value is its own magnitude
            if (classOf(dt) == DTYPE_CLASS_INTEGER && !dtype_Info(dt).isSigned) return n;
            break;
        case AST_OP_SGN:
            if (classOf(dt) == DTYPE_CLASS_INTEGER) {
                dt = sym_ToSigned(dt);
                if (!dtype_Info(n->dtype).isSigned) {
                    // an unsigned value is positive unless it is 0: -(n <> 0)
                    AST_NODE* zero = ast_NewIntConst(0, n->dtype, n->subtype);
                    // The comparison is made on the unsigned operand itself, so a value with its
                    // top bit set counts as positive and not as negative.
                    AST_NODE* ne = ast_NewBinaryOp(AST_OP_NE, n, zero, nullptr, AST_BOPOPT_ALLOCRES);
                    if (!ne) {
                        ast_DeleteTree(zero);
                        return nullptr;
                    }
                    AST_NODE* one = ast_NewUnaryOp(AST_OP_NEG, ne);
                    return one ? ast_NewConversion(dt, st, one, 0, nullptr) : nullptr;
                }
            }
            break;
        case AST_OP_SIN:
        case AST_OP_ASIN:
        case AST_OP_COS:
        case AST_OP_ACOS:
        case AST_OP_TAN:
        case AST_OP_ATAN:
        case AST_OP_SQRT:
        case AST_OP_LOG:
        case AST_OP_EXP:
            if (classOf(n->dtype) != DTYPE_CLASS_FLOAT) {
                if (!(n = ast_NewConversion(DTYPE_BASE_DOUBLE, nullptr, n, 0, nullptr))) return nullptr;
                // The result type has to follow the conversion, otherwise the square root of an
                // integer would be typed as an integer.
                dt = n->dtype;
                st = n->subtype;
            }
            break;
        case AST_OP_FLOOR:
        case AST_OP_FIX:
        case AST_OP_FRAC:
            // An integer has no fraction, so FLOOR and FIX become n + 0 and FRAC becomes n AND 0:
            // 7 gives 7 and 0. The operand stays in the tree instead of being dropped for a bare
            // constant.
            if (classOf(n->dtype) == DTYPE_CLASS_INTEGER)
                return ast_NewBinaryOp(op == AST_OP_FRAC ? AST_OP_AND : AST_OP_ADD, n, ast_NewIntConst(0, dt, st),
                                       nullptr, AST_BOPOPT_ALLOCRES);
            break;
        default: break;
    }

    // 7. constants
    if (n->cls == AST_CLASS_CONST) return ast_FoldUnaryConst(op, dt, st, n);

    // 8. NOT of a comparison is the opposite comparison
    if (op == AST_OP_NOT && ast_IsRelationalBop(n)) {
        // Changes the comparison node in place and returns it, so no NOT is left to execute.
        ast_NegateRelationalBop(n);
        return n;
    }

    // 9. operators the code generator lacks become runtime calls
    if (ast_HasCap(IR_CAP_OPS_BY_QUERY) && !ir_HasUnaryOp(op, dt)) {
        AST_NODE* call = rtl_MathUnaryOp(op, n);
        // an integer result keeps the operation's type (SGN's runtime call
        // returns a LONG), the type a folded operation has
        if (call && classOf(dt) == DTYPE_CLASS_INTEGER && dtype_Type(call->dtype) != dtype_Type(dt))
            if (AST_NODE* c = ast_NewConversion(dt, st, call, 0, nullptr)) return c;
        return call;
    }

    // 10. the UOP node
    AST_NODE* u = ast_NewNode(AST_CLASS_UOP, dt, st);
    ast_UopSetOp(u, op);
    ast_UopSetOptions(u, AST_BOPOPT_ALLOCRES);
    u->l = n;
    return u;
}

IR_VREG* ast_LoadUnaryOp(AST_NODE* n) {
    AST_NODE* operand = n->l;
    if (!operand) return nullptr;
    // Must precede the load of the operand, since that is when the conversion is carried out.
    if (operand->cls == AST_CLASS_CONV) ast_UpdateConvRounding(operand, n->dtype, -1);
    IR_VREG* v = ast_Load(operand);
    IR_VREG* result = nullptr;
    // The operand is loaded even when nothing is emitted, so that its own bookkeeping still
    // happens; the result is then null.
    if (ast_Emitting()) {
        int64_t op = ast_UopOp(n);
        if (ast_UopOptions(n) & AST_BOPOPT_ALLOCRES) {
            // of the node's type: the negation of an unsigned value is signed,
            // and what reads the result converts it as such
            result = irCtx.be.MakeRegisterOperand(n->dtype, n->subtype);
            if (v) v->vector = n->vector;
            result->vector = n->vector;
            irCtx.be.UnaryOp(op, v, result);
        } else {
            // Without a separate result the operation works in place: the operand's register is
            // overwritten and handed back as the result.
            if (v) v->vector = n->vector;
            irCtx.be.UnaryOp(op, v, nullptr);
            result = v;
        }
    }
    // The load has dealt with what lies below the operand, so only the node itself is freed, and
    // the link is cleared so that it is not freed again.
    ast_DelNode(operand);
    n->l = nullptr;
    return result;
}
