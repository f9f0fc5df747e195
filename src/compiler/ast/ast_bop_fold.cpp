// Constant folding of binary operators: numeric constants by the rules of
// their type, string literals joined or compared, and the rewrites of an
// operation with one constant operand.
#include <cmath>
#include <string>

#include "ast/ast_ops.hpp"
#include "core/core.hpp"
#include "core/error.hpp"
#include "core/util.hpp"

namespace {

// Evaluates binary operators at compile time when both operands are constants or literals, and
// otherwise reshapes the tree so that a lone constant ends up on the right.
// ast_BopFoldConstOperands is the way in for numbers: two constants go to ast_FoldBinaryConsts,
// which picks foldFloat, foldBool or foldInt from the operand types and leaves the result in the
// left node. The literal functions copy what they need from both operands, delete both trees and
// return a new node. A true result is -1 and a false one 0, so bitwise operators also work on
// comparison results.
int64_t classOf(DTYPE dt) { return dtype_Info(dt).cls; }
bool isBoolValue(DTYPE dt) { return dtype_Type(dt) == DTYPE_BASE_BOOLEAN; }
int64_t truth(bool b) { return b ? -1 : 0; }

// Overwrites l with the result and leaves r untouched. Arithmetic goes through v, comparisons and
// logical operators through iv, and isInt records which of the two is stored at the end.
void foldFloat(int64_t op, DTYPE dt, AST_NODE* l, AST_NODE* r) {
    double a = ast_NodeConstFloat(l), b = ast_NodeConstFloat(r);
    double v = a;
    bool isInt = false;
    int64_t iv = 0;
    switch (op) {
        case AST_OP_ADD: v = a + b; break;
        case AST_OP_SUB: v = a - b; break;
        case AST_OP_MUL: v = a * b; break;
        // There is no zero check as in foldInt: under IEEE arithmetic the quotient becomes an
        // infinity or NaN, which a floating constant can hold.
        case AST_OP_DIV: v = a / b; break;
        case AST_OP_POW: v = std::pow(a, b); break;
        case AST_OP_ATAN2: v = std::atan2(a, b); break;
        // With a NaN operand EQ, GT, LT, GE and LE all give 0 and NE gives -1.
        case AST_OP_EQ: isInt = true; iv = truth(a == b); break;
        case AST_OP_GT: isInt = true; iv = truth(a > b); break;
        case AST_OP_LT: isInt = true; iv = truth(a < b); break;
        case AST_OP_GE: isInt = true; iv = truth(a >= b); break;
        case AST_OP_LE: isInt = true; iv = truth(a <= b); break;
        case AST_OP_NE: isInt = true; iv = truth(!(a == b)); break;
        case AST_OP_ANDALSO: isInt = true; iv = a == 0 ? 0 : truth(b != 0); break;
        case AST_OP_ORELSE: isInt = true; iv = a != 0 ? -1 : truth(b != 0); break;
        default: break;
    }
    // A comparison of floats normally has an integer result type, so the node receives an integer.
    // If the result type is itself floating, the same truth value is stored as -1.0 or 0.0.
    if (isInt && classOf(dt) != DTYPE_CLASS_FLOAT) {
        ast_SetNodeConstInt(l, iv);
    } else if (isInt) {
        ast_SetNodeConstFloat(l, static_cast<double>(iv));
    } else {
        // a SINGLE result holds what a single-precision operation gives
        if (dtype_Type(dt) == DTYPE_BASE_SINGLE) v = static_cast<float>(v);
        ast_SetNodeConstFloat(l, v);
    }
}

void foldBool(int64_t op, AST_NODE* l, AST_NODE* r) {
    // Operands are reduced to true or false first, so a stored 1 and a stored -1 count as equal
    // here, while foldInt would find them different.
    bool a = ast_NodeConstInt(l) != 0, b = ast_NodeConstInt(r) != 0;
    switch (op) {
        case AST_OP_AND:
        case AST_OP_ANDALSO: ast_SetNodeConstInt(l, truth(a && b)); break;
        case AST_OP_OR:
        case AST_OP_ORELSE: ast_SetNodeConstInt(l, truth(a || b)); break;
        case AST_OP_XOR:
        case AST_OP_NE: ast_SetNodeConstInt(l, truth(a != b)); break;
        case AST_OP_EQV:
        case AST_OP_EQ: ast_SetNodeConstInt(l, truth(a == b)); break;
        case AST_OP_IMP: ast_SetNodeConstInt(l, truth(!a || b)); break;
        default: break;
    }
}

// The smallest value of a signed 4- or 8-byte type; 0 for other sizes.
bool isSignedMinimum(int64_t v, DTYPE dt) {
    int64_t size = dtype_Info(dt).size;
    if (size == 8) return v == INT64_MIN;
    if (size == 4) return v == INT32_MIN;
    return false;
}

void foldInt(int64_t op, AST_NODE* l, AST_NODE* r, bool isSigned) {
    int64_t a = ast_NodeConstInt(l), b = ast_NodeConstInt(r);
    // Arithmetic runs on unsigned copies because signed overflow is undefined in C++, while
    // unsigned values wrap: INT64_MAX + 1 comes out as INT64_MIN. The signed originals are kept
    // for the operators whose result depends on the sign.
    uint64_t ua = static_cast<uint64_t>(a), ub = static_cast<uint64_t>(b);
    uint64_t v = ua;
    switch (op) {
        case AST_OP_ADD: v = ua + ub; break;
        case AST_OP_SUB: v = ua - ub; break;
        case AST_OP_MUL: v = ua * ub; break;
        // The mask keeps the count in 0 to 63, as a C++ shift by 64 or more is undefined. A count
        // of 64 therefore shifts by 0 and 65 by 1.
        case AST_OP_SHL: v = ua << (ub & 63); break;
        // A signed shift copies the sign bit, so -8 shifted by 1 gives -4. An unsigned one fills
        // with zeros.
        case AST_OP_SHR: v = isSigned ? static_cast<uint64_t>(a >> (ub & 63)) : ua >> (ub & 63); break;
        case AST_OP_AND: v = ua & ub; break;
        case AST_OP_OR: v = ua | ub; break;
        case AST_OP_XOR: v = ua ^ ub; break;
        case AST_OP_EQV: v = ~(ua ^ ub); break;
        case AST_OP_IMP: v = ~ua | ub; break;
        case AST_OP_EQ: v = truth(a == b); break;
        case AST_OP_NE: v = truth(a != b); break;
        // Order depends on signedness: -1 > 1 is false when signed, but the same bits read as
        // unsigned are the largest value and compare greater.
        case AST_OP_GT: v = truth(isSigned ? a > b : ua > ub); break;
        case AST_OP_LT: v = truth(isSigned ? a < b : ua < ub); break;
        case AST_OP_GE: v = truth(isSigned ? a >= b : ua >= ub); break;
        case AST_OP_LE: v = truth(isSigned ? a <= b : ua <= ub); break;
        case AST_OP_ANDALSO: v = a == 0 ? 0 : truth(b != 0); break;
        case AST_OP_ORELSE: v = a != 0 ? static_cast<uint64_t>(-1) : truth(b != 0); break;
        case AST_OP_INTDIV:
        case AST_OP_MOD:
            if (b == 0) {
                // After the error the result is set to 0, so the caller still receives a valid
                // constant node and compilation can go on.
                err_Report(100);
                v = 0;
            } else if (isSigned && b == -1) {
                // MIN \ -1 overflows: the quotient wraps to MIN itself
                if (isSignedMinimum(a, l->dtype)) err_ReportWarning(25);
                v = op == AST_OP_INTDIV ? 0 - ua : 0;
            } else if (isSigned) {
                v = static_cast<uint64_t>(op == AST_OP_INTDIV ? a / b : a % b);
            } else {
                v = op == AST_OP_INTDIV ? ua / ub : ua % ub;
            }
            break;
        default: break;
    }
    ast_SetNodeConstInt(l, static_cast<int64_t>(v));
}

// The marked text of a narrow literal and its character count.
std::string narrowText(SYMBOL* lit) { return lit->var.text ? std::string(lit->var.text) : std::string(); }
// The stored length counts the terminator as well, hence the minus one. The size of the marked
// text is no substitute, since an escape may take more bytes there than the character it stands
// for.
int64_t narrowLength(SYMBOL* lit) { return lit->length - 1; }

std::u32string wideText(SYMBOL* lit) {
    if (dtype_Type(lit->dtype) == DTYPE_BASE_WSTRING) return lit->var.wtext ? std::u32string(lit->var.wtext) : std::u32string();
    // each byte is one character
    std::u32string out;
    // Going through unsigned char keeps bytes above 127 positive: 0xE9 becomes character 0xE9, not
    // a sign-extended value.
    for (unsigned char c : narrowText(lit)) out += static_cast<char32_t>(c);
    return out;
}

int64_t wideLength(SYMBOL* lit) {
    if (dtype_Type(lit->dtype) == DTYPE_BASE_WSTRING) {
        int64_t size = dtypeInfo[DTYPE_BASE_WSTRING].size;
        // A wide literal's length is in bytes including the terminator. With a character size of
        // 4, a length of 12 means 12 / 4 - 1 = 2 characters.
        return size > 0 ? lit->length / size - 1 : 0;
    }
    return narrowLength(lit);
}

// The real characters of a literal, widened; each result is its own copy.
std::u32string wideChars(SYMBOL* lit) {
    if (dtype_Type(lit->dtype) == DTYPE_BASE_WSTRING) return util_UnescapeW(wideText(lit));
    // Escapes are resolved on the bytes before widening, so an escape is decoded by the narrow
    // rules of its own literal.
    std::string chars = util_UnescapeZ(narrowText(lit));
    std::u32string out;
    for (unsigned char c : chars) out += static_cast<char32_t>(c);
    return out;
}

// Works for narrow and wide strings alike through the sign of compare: "abc" against "abd" is
// negative, so LT yields -1 and GE yields 0. Deleting the operands is left to the caller.
template <typename T>
AST_NODE* compareResult(int64_t op, const T& a, const T& b) {
    int c = a.compare(b);
    bool v = false;
    switch (op) {
        case AST_OP_EQ: v = c == 0; break;
        case AST_OP_NE: v = c != 0; break;
        case AST_OP_GT: v = c > 0; break;
        case AST_OP_LT: v = c < 0; break;
        case AST_OP_GE: v = c >= 0; break;
        case AST_OP_LE: v = c <= 0; break;
        default: break;
    }
    return ast_NewIntConst(truth(v), DTYPE_BASE_INTEGER, nullptr);
}

}  // namespace

// The guard object lives until the function returns, so it covers the whole construction of the
// negation. A null result is passed on, and callers have to test for it.
AST_NODE* ast_QuietNegate(AST_NODE* k) {
    AST_QUIETCONV quiet;
    return ast_NewUnaryOp(AST_OP_NEG, k);
}

void ast_NegateRelationalBop(AST_NODE* bop) {
    AST_NODE* first = bop->l;
    // Inverting the operator is wrong for floats with a NaN operand, because both a < b and a >= b
    // are then false. With the option at 0 the node is flagged instead. The flag is toggled, so
    // negating twice restores the original meaning.
    if (first && classOf(first->dtype) == DTYPE_CLASS_FLOAT && core_GetOption(CORE_OPT_FPMODE) == 0)
        bop->bop.options ^= AST_BOPOPT_NEGATE;
    else
        bop->bop.op = ast_InvertRelOp(bop->bop.op);
}

AST_NODE* ast_FoldBinaryConsts(int64_t op, DTYPE dt, SYMBOL* st, AST_NODE* l, AST_NODE* r) {
    // The left operand alone selects floating-point folding, so both operands must already have
    // been brought to a common class. The right node is only read, and the caller remains its
    // owner.
    if (classOf(l->dtype) == DTYPE_CLASS_FLOAT) {
        foldFloat(op, dt, l, r);
        return l;
    }
    if (isBoolValue(l->dtype) || isBoolValue(r->dtype)) {
        foldBool(op, l, r);
        return l;
    }
    bool isSigned = dtype_Info(l->dtype).isSigned != 0;
    foldInt(op, l, r, isSigned);
    // foldInt computes in 64 bits whatever the operand size, so its result still has to be
    // converted to the result type dt.
    return ast_ConstFoldConvert(dt, st, l);
}

AST_NODE* ast_FoldZstrLiteralConcat(AST_NODE* l, AST_NODE* r) {
    SYMBOL* a = ast_LiteralSymbolOf(l);
    SYMBOL* b = ast_LiteralSymbolOf(r);
    std::string text = narrowText(a) + narrowText(b);
    // Joins the marked texts unchanged and passes the summed character counts separately, since
    // the joined text may be longer than what it denotes. The symbol is made before the trees go,
    // as both texts are reached through them.
    SYMBOL* lit = sym_AddStringLiteral(text.c_str(), narrowLength(a) + narrowLength(b));
    ast_DeleteTree(l);
    ast_DeleteTree(r);
    return ast_NewVar(lit, 0, DTYPE_INVALID, nullptr);
}

AST_NODE* ast_FoldWstrLiteralConcat(AST_NODE* l, AST_NODE* r) {
    SYMBOL* a = ast_LiteralSymbolOf(l);
    SYMBOL* b = ast_LiteralSymbolOf(r);
    // Either operand may be narrow: wideText and wideLength bring it to wide characters, so a
    // mixed pair gives a wide literal.
    std::u32string text = wideText(a) + wideText(b);
    SYMBOL* lit = sym_AddWstringLiteral(text.c_str(), wideLength(a) + wideLength(b));
    ast_DeleteTree(l);
    ast_DeleteTree(r);
    return ast_NewVar(lit, 0, DTYPE_INVALID, nullptr);
}

namespace {

// A literal compares as the runtime reads it: up to its first NUL.
template <typename S>
S upToNul(S text) {
    typename S::size_type end = text.find(typename S::value_type(0));
    if (end != S::npos) text.resize(end);
    return text;
}

}  // namespace

AST_NODE* ast_FoldZstrLiteralCompare(int64_t op, AST_NODE* l, AST_NODE* r) {
    // two separate copies: each text is unescaped into its own storage
    std::string a = upToNul(util_UnescapeZ(narrowText(ast_LiteralSymbolOf(l))));
    std::string b = upToNul(util_UnescapeZ(narrowText(ast_LiteralSymbolOf(r))));
    // The strings a and b own their text by now, so deleting the trees does not affect the
    // comparison.
    ast_DeleteTree(l);
    ast_DeleteTree(r);
    return compareResult(op, a, b);
}

AST_NODE* ast_FoldWstrLiteralCompare(int64_t op, AST_NODE* l, AST_NODE* r) {
    // The cut at the first NUL comes after unescaping, so a NUL produced by an escape ends the
    // text too.
    std::u32string a = upToNul(wideChars(ast_LiteralSymbolOf(l)));
    std::u32string b = upToNul(wideChars(ast_LiteralSymbolOf(r)));
    ast_DeleteTree(l);
    ast_DeleteTree(r);
    return compareResult(op, a, b);
}

// Step 17 of the builder: both constants folded, a constant left operand
// moved right, simplifications with a constant right operand.
AST_NODE* ast_BopFoldConstOperands(int64_t& op, AST_NODE*& l, AST_NODE*& r, DTYPE dt, SYMBOL* st, bool& done) {
    // With done true the returned tree is final, and null then means failure. With done false the
    // return value is null and the caller goes on building from op, l and r, which may have been
    // rewritten in place.
    done = false;
    if (l->cls == AST_CLASS_CONST && r->cls == AST_CLASS_CONST) {
        AST_NODE* res = ast_FoldBinaryConsts(op, dt, st, l, r);
        ast_SetTreeType(res, dt, st);
        // Folding reused l for the result, so r is the one operand left to free.
        ast_DeleteTree(r);
        done = true;
        return res;
    }

    // Moving the constant to the right lets the switch below look at one side only. Commutative
    // operators just swap, while an ordering is mirrored as well: 5 > x becomes x < 5.
    if (l->cls == AST_CLASS_CONST) {
        switch (op) {
            case AST_OP_ADD:
            case AST_OP_MUL:
            case AST_OP_AND:
            case AST_OP_OR:
            case AST_OP_XOR:
            case AST_OP_EQV:
            case AST_OP_EQ:
            case AST_OP_NE: std::swap(l, r); break;
            case AST_OP_GT: op = AST_OP_LT; std::swap(l, r); break;
            case AST_OP_LT: op = AST_OP_GT; std::swap(l, r); break;
            case AST_OP_GE: op = AST_OP_LE; std::swap(l, r); break;
            case AST_OP_LE: op = AST_OP_GE; std::swap(l, r); break;
            case AST_OP_SUB: {
                // Subtraction does not commute, so 10 - x is rewritten as (-x) + 10, which puts
                // the constant on the right under ADD.
                AST_NODE* neg = ast_QuietNegate(r);
                if (!neg) {
                    done = true;
                    return nullptr;
                }
                r = l;
                l = neg;
                op = AST_OP_ADD;
                break;
            }
            // Operators such as DIV, POW and the shifts have no mirrored form here, so the tree
            // stays as it is.
            default: return nullptr;
        }
    }

    if (r->cls != AST_CLASS_CONST) return nullptr;

    switch (op) {
        case AST_OP_NE:
        case AST_OP_EQ:
            // A relational operation already yields -1 or 0, so comparing it with zero adds
            // nothing: (a < b) <> 0 is a < b itself, and (a < b) = 0 is its negation.
            if (classOf(l->dtype) == DTYPE_CLASS_INTEGER && classOf(r->dtype) == DTYPE_CLASS_INTEGER &&
                ast_IsZeroConst(r) && ast_IsRelationalBop(l)) {
                if (op == AST_OP_EQ) ast_NegateRelationalBop(l);
                ast_DeleteTree(r);
                done = true;
                return l;
            }
            break;
        case AST_OP_ADD:
        case AST_OP_SUB: {
            int64_t k = ast_NodeConstInt(r);
            // Negated as unsigned because -k would overflow for INT64_MIN. From here on k is the
            // amount to add for both operators.
            if (op == AST_OP_SUB) k = static_cast<int64_t>(0 - static_cast<uint64_t>(k));
            if (classOf(r->dtype) == DTYPE_CLASS_INTEGER) {
                if (l->cls == AST_CLASS_OFFSET) {
                    // The constant disappears into the node: offset 8 minus 3 is stored as 8 +
                    // (-3) = 5.
                    ast_SetNodeOfs(l, ast_NodeOfs(l) + k);
                    ast_DeleteTree(r);
                    done = true;
                    return l;
                }
                // The displacement is pushed into the tree whose address is taken. When that tree
                // cannot absorb it, the function returns false and the operation is kept.
                if (l->cls == AST_CLASS_ADDROF && ast_AddOffsetToTree(l->l, k)) {
                    ast_DeleteTree(r);
                    done = true;
                    return l;
                }
            }
            // x - 5 becomes x + (-5), so the later steps meet the constant under ADD alone.
            if (op == AST_OP_SUB) {
                AST_NODE* neg = ast_QuietNegate(r);
                if (!neg) {
                    done = true;
                    return nullptr;
                }
                r = neg;
                op = AST_OP_ADD;
            }
            break;
        }
        case AST_OP_INTDIV:
        case AST_OP_MOD:
            // The dividend is unknown, so nothing can be folded. The error is reported and the
            // operation stays in the tree.
            if (ast_IsZeroConst(r)) err_Report(100);
            break;
        case AST_OP_POW:
            // Squaring becomes a multiplication: x ^ 2.0 turns into x * x. This duplicates the
            // operand, so it is limited to plain locations without calls, whose second evaluation
            // has no side effect.
            if (classOf(r->dtype) == DTYPE_CLASS_FLOAT && ast_NodeConstFloat(r) == 2.0) {
                // A conversion around a location would hide it from the test below, so it is
                // stripped first. The conversion to double is added back afterwards where needed.
                if (l->cls == AST_CLASS_CONV && l->l && ast_IsLocationClass(l->l->cls)) l = ast_RemoveConvs(l);
                if (ast_IsLocationClass(l->cls) && !ast_TreeHasCall(l)) {
                    // the operands take the result's type, so the product is
                    // computed in double precision
                    if (dtype_Type(l->dtype) != DTYPE_BASE_DOUBLE) {
                        AST_NODE* c = ast_NewConversion(DTYPE_BASE_DOUBLE, nullptr, l, 0, nullptr);
                        if (!c) {
                            done = true;
                            return nullptr;
                        }
                        l = c;
                    }
                    ast_DeleteTree(r);
                    // Cloned after the conversion, so both factors are doubles, and the exponent
                    // node has already been freed.
                    r = ast_CloneTree(l);
                    op = AST_OP_MUL;
                }
            }
            break;
        default: break;
    }
    return nullptr;
}
