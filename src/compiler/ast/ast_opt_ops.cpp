// Tree optimiser passes on single operations: strength reduction of
// multiplications and divisions by powers of two, 32-bit divisions on
// x86-64, algebraic identities, NOT pushed inwards, self-assignments and
// self-comparisons, and the two rewrites of the x87 and SSE code generator.
#include "ast/ast_ops.hpp"
#include "core/backend_id.hpp"
#include "core/core.hpp"

namespace {

int64_t classOf(DTYPE dt) { return dtype_Info(dt).cls; }
bool isConst(const AST_NODE* n) { return n && n->cls == AST_CLASS_CONST; }
bool isBop(const AST_NODE* n) { return n && n->cls == AST_CLASS_BOP; }
bool isUop(const AST_NODE* n, int64_t op) { return n && n->cls == AST_CLASS_UOP && ast_UopOp(n) == op; }
bool isIntClass(const AST_NODE* n) { return classOf(n->dtype) == DTYPE_CLASS_INTEGER; }
int64_t bitsOf(const AST_NODE* n) { return dtype_Info(n->dtype).size * 8; }

using PASS = AST_NODE* (*)(AST_NODE*);

// n = 1..63 when the value is 2^n, else 0.
int64_t log2Exact(uint64_t v) {
    // v & (v - 1) clears the lowest set bit, so a nonzero result means that several bits are set:
    // 8 & 7 is 0, 12 & 11 is 8. The value 1 also gives 0, which callers read as "no shift to use".
    if (v < 2 || (v & (v - 1))) return 0;
    int64_t n = 0;
    while (v > 1) {
        v >>= 1;
        ++n;
    }
    return n;
}

AST_NODE* constLike(int64_t value, const AST_NODE* like) { return ast_NewIntConst(value, like->dtype, like->subtype); }

// ---- 8: signed division by 2^n -------------------------------------------------------------------

// x \ 2^n on a signed variable: (x + bias) SHR n, the bias making the shift
// round toward zero.
void signedDivPow2(AST_NODE* n, int64_t shift) {
    AST_NODE* x = n->l;
    // The bias needs a second copy of the dividend, so it is evaluated twice. That is accepted for
    // a plain variable; with another dividend the node stays a division.
    if (!x || x->cls != AST_CLASS_VAR) return;
    bool narrow = dtype_Info(x->dtype).size == 1;
    // Position of the sign bit in the type the bias is computed in: 31 for a 4-byte dividend. A
    // one-byte dividend is widened to INTEGER first, so its sign is then found at INTEGER's top
    // bit.
    int64_t bits = (narrow ? dtypeInfo[DTYPE_BASE_INTEGER].size : dtype_Info(x->dtype).size) * 8 - 1;
    AST_NODE* copy = ast_CloneTree(x);
    AST_NODE* bias;
    if (shift == 1) {
        DTYPE u = narrow ? DTYPE_BASE_UINTEGER : sym_ToUnsigned(x->dtype);
        AST_NODE* ux = ast_NewConversion(u, nullptr, copy, 0, nullptr);
        if (!ux) {
            ast_DeleteTree(copy);
            return;
        }
        AST_NODE* bit = ast_RebuildBop(AST_OP_SHR, ux, ast_NewIntConst(bits, DTYPE_BASE_INTEGER, nullptr), ux->dtype,
                                       nullptr);
        // 0 or 1: the same value in the dividend's type
        bias = ast_NewConversion(narrow ? DTYPE(DTYPE_BASE_INTEGER) : x->dtype, nullptr, bit, AST_CONVOPT_NOCHECK,
                                 nullptr);
        if (!bias) bias = bit;
    } else {
        AST_NODE* sx = narrow ? ast_NewConversion(DTYPE_BASE_INTEGER, nullptr, copy, 0, nullptr) : copy;
        if (!sx) {
            ast_DeleteTree(copy);
            return;
        }
        AST_NODE* sign = ast_RebuildBop(AST_OP_SHR, sx, ast_NewIntConst(bits, DTYPE_BASE_INTEGER, nullptr), sx->dtype,
                                        nullptr);
        bias = ast_RebuildBop(AST_OP_AND, sign, constLike((int64_t(1) << shift) - 1, sign), sign->dtype, nullptr);
    }
    DTYPE dt = x->dtype;
    SYMBOL* st = x->subtype;
    AST_NODE* sum = ast_RebuildBop(AST_OP_ADD, x, bias, dt, st);
    // The sum of a one-byte dividend and an INTEGER bias can be wider than the dividend, so it is
    // brought back to the dividend's type before the final shift.
    AST_NODE* back = ast_NewConversion(dt, st, sum, AST_CONVOPT_NOCHECK, nullptr);
    n->l = back ? back : sum;
    // The division node itself becomes the shift, and its constant changes from 2^n to n, so the
    // parent's link and the result type stay as they were.
    ast_BopSetOp(n, AST_OP_SHR);
    ast_SetNodeConstInt(n->r, shift);
}

}  // namespace

// Rewrites the node before walking its operands. What signedDivPow2 builds consists of additions,
// shifts, masks and conversions, so the walk that follows finds no new multiplication or division
// there.
AST_NODE* ast_OptStrengthReduce(AST_NODE* n) {
    if (!n) return n;
    if (isBop(n) && isIntClass(n) && isConst(n->r) && n->l) {
        int64_t op = ast_BopOp(n);
        int64_t c = ast_NodeConstInt(n->r);
        // Signedness matters for the top bit: the smallest signed 64-bit value has the same bits
        // as 2^63 and would pass log2Exact, though only the unsigned reading is a power of two.
        bool negative = dtype_Info(n->r->dtype).isSigned && c < 0;
        int64_t shift = (c == 0 || negative) ? 0 : log2Exact(static_cast<uint64_t>(c));
        // A constant of 1 also gives shift 0 and is left here; ast_OptIdentities drops such
        // operations.
        if (shift > 0) {
            bool leftSigned = dtype_Info(n->l->dtype).isSigned != 0;
            switch (op) {
                case AST_OP_MUL:
                    if (bitsOf(n->l) >= shift) {
                        ast_BopSetOp(n, AST_OP_SHL);
                        ast_SetNodeConstInt(n->r, shift);
                    }
                    break;
                case AST_OP_INTDIV:
                    if (bitsOf(n->l) >= shift) {
                        if (leftSigned) {
                            // May leave the node a division, since signedDivPow2 returns early for
                            // a dividend that is not a variable or when a conversion cannot be
                            // built.
                            signedDivPow2(n, shift);
                        } else {
                            ast_BopSetOp(n, AST_OP_SHR);
                            ast_SetNodeConstInt(n->r, shift);
                        }
                    }
                    break;
                case AST_OP_MOD:
                    // A mask equals the remainder only for unsigned values: 13 MOD 8 = 13 AND 7 =
                    // 5. Signed, -5 MOD 4 is -1 while -5 AND 3 is 3.
                    if (!leftSigned) {
                        ast_BopSetOp(n, AST_OP_AND);
                        ast_SetNodeConstInt(n->r, c - 1);
                    }
                    break;
                default: break;
            }
        }
    }
    ast_OptWalkOperands(n, ast_OptStrengthReduce);
    return n;
}

// ---- 9: 64-bit divisions of 32-bit values ----------------------------------------------------------

namespace {

// LONG or ULONG for a 32-bit value, 0 for anything else. Integer constants
// that fit in 32 bits count as 32-bit values.
DTYPE int32OperandType(const AST_NODE* n) {
    if (!n || !isIntClass(n) || dtype_IsPtr(n->dtype)) return 0;
    bool isSigned = dtype_Info(n->dtype).isSigned != 0;
    if (n->cls == AST_CLASS_CONST) {
        int64_t v = ast_NodeConstInt(n);
        if (isSigned) return v >= INT32_MIN && v <= INT32_MAX ? DTYPE(DTYPE_BASE_LONG) : 0;
        return static_cast<uint64_t>(v) <= UINT32_MAX ? DTYPE(DTYPE_BASE_ULONG) : 0;
    }
    if (dtype_Info(n->dtype).size == 4) return isSigned ? DTYPE_BASE_LONG : DTYPE_BASE_ULONG;
    // For a widened value the source's signedness counts, not the conversion's: a ULONG extended
    // to a signed 64-bit type still holds 0 to 4294967295 and needs an unsigned 32-bit division.
    if (n->cls == AST_CLASS_CONV && n->l && isIntClass(n->l) && !dtype_IsPtr(n->l->dtype) &&
        dtype_Info(n->l->dtype).size <= 4)
        return dtype_Info(n->l->dtype).isSigned ? DTYPE_BASE_LONG : DTYPE_BASE_ULONG;
    return 0;
}

// Expects an operand that int32OperandType accepted and returns the node to store in its place,
// which may be the conversion's operand with the conversion freed.
AST_NODE* narrowOperand(AST_NODE* n, DTYPE type32) {
    if (n->cls == AST_CLASS_CONST) {
        ast_SetTreeType(n, type32, nullptr);
        return n;
    }
    if (n->cls != AST_CLASS_CONV) return n;
    // Only conversions to these types are removed or retargeted. Others, such as one to BOOLEAN or
    // to a smaller integer, can change the value and must stay.
    switch (dtype_Type(n->dtype)) {
        case DTYPE_BASE_INTEGER:
        case DTYPE_BASE_UINTEGER:
        case DTYPE_BASE_LONG:
        case DTYPE_BASE_ULONG: break;
        default: return n;
    }
    DTYPE inner = n->l ? dtype_Type(n->l->dtype) : 0;
    if (inner == DTYPE_BASE_LONG || inner == DTYPE_BASE_ULONG) {
        AST_NODE* value = n->l;
        n->l = nullptr;
        ast_DelNode(n);
        return value;
    }
    // The source is smaller than 32 bits, so the extension is still needed but now stops at 32
    // bits: SHORT to INTEGER becomes SHORT to LONG.
    n->dtype = int32OperandType(n);
    n->subtype = nullptr;
    return n;
}

// Whether the operation may be done on the 32-bit values: a signed
// division traps on MIN \ -1 in 32 bits where the 64-bit one gives
// 2147483648, so it is narrowed only when a constant rules that out; a
// 32-bit shift takes its count modulo 32, so only a constant count below
// 32 keeps the low bits of the wide shift.
bool narrowingSafe(const AST_NODE* bop, bool isSigned) {
    int64_t op = ast_BopOp(bop);
    if (op == AST_OP_SHL) {
        if (!isConst(bop->r)) return false;
        int64_t count = ast_NodeConstInt(bop->r);
        return count >= 0 && count < 32;
    }
    // Unsigned division has no overflowing case: the quotient and remainder of two 32-bit values
    // fit in 32 bits again.
    if (!isSigned || (op != AST_OP_INTDIV && op != AST_OP_MOD)) return true;
    if (isConst(bop->r) && ast_NodeConstInt(bop->r) != -1) return true;
    return isConst(bop->l) && ast_NodeConstInt(bop->l) != INT32_MIN;
}

// The BOP's operands and its 32-bit type when it qualifies, else 0.
DTYPE narrowType(const AST_NODE* bop, bool underSmallConv) {
    int64_t op = ast_BopOp(bop);
    // A left shift can move bits past bit 31: 65536 SHL 20 is 2^36. It qualifies only below a
    // conversion that discards those upper bits, whereas a quotient or remainder can stand alone.
    if (!(op == AST_OP_INTDIV || op == AST_OP_MOD || (op == AST_OP_SHL && underSmallConv))) return 0;
    if (dtype_Info(bop->dtype).size <= 4 || !isIntClass(bop)) return 0;
    DTYPE lt = int32OperandType(bop->l);
    DTYPE rt = int32OperandType(bop->r);
    // With mixed signs no single 32-bit division gives the wide result: -1 as LONG divided by 2 as
    // ULONG would have to read both operands as signed or both as unsigned.
    if (!lt || !rt || dtype_Info(lt).isSigned != dtype_Info(rt).isSigned) return 0;
    if (!narrowingSafe(bop, dtype_Info(lt).isSigned != 0)) return 0;
    return lt;
}

// Call only with a type returned by narrowType, which guarantees that int32OperandType is nonzero
// for both operands and that their signs agree.
void narrowBop(AST_NODE* bop, DTYPE type32) {
    bop->dtype = type32;
    bop->subtype = nullptr;
    bop->l = narrowOperand(bop->l, int32OperandType(bop->l));
    bop->r = narrowOperand(bop->r, int32OperandType(bop->r));
}

// Handles an operation with no narrowing conversion above it. Passing false keeps shifts wide,
// because their upper bits may still be used.
AST_NODE* narrowBare(AST_NODE* n) {
    if (!isBop(n)) return n;
    DTYPE type32 = narrowType(n, false);
    if (!type32) return n;
    // widened back to the type the operation had, so that its users see
    // the same type as before
    DTYPE wide = n->dtype;
    SYMBOL* wideSub = n->subtype;
    narrowBop(n, type32);
    AST_NODE* c = ast_NewConversion(wide, wideSub, n, AST_CONVOPT_NOCHECK, nullptr);
    return c ? c : n;
}

// ---- the low 32 bits of a 64-bit value (the 64-bit assembler generator) ----

// Operations whose result's low 32 bits depend on no more than the low 32
// bits of their operands, a shift left by a constant below 32 among them.
bool keepsLowBits(const AST_NODE* bop) {
    const int64_t op = ast_BopOp(bop);
    if (op != AST_OP_SHL) return ast_OpKeepsLowBits(op);
    if (!isConst(bop->r)) return false;
    const int64_t count = ast_NodeConstInt(bop->r);
    // At count 32 the two widths part: the wide shift leaves 32 zero low bits, while a 32-bit
    // shift would take the count as 0 and return the value unchanged.
    return count >= 0 && count < 32;
}

bool isPlainInt(const AST_NODE* n, int64_t size) {
    return n && isIntClass(n) && !dtype_IsPtr(n->dtype) && !n->subtype && dtype_Info(n->dtype).size == size;
}

// Whether the low 32 bits of the value can be computed at 32 bits as the
// given type (LONG or ULONG).
bool lowBitsNarrowable(const AST_NODE* n, DTYPE type32) {
    if (!n || !isIntClass(n) || dtype_IsPtr(n->dtype)) return false;
    if (isConst(n)) {
        if (!isPlainInt(n, 8)) return isPlainInt(n, 4);
        int64_t v = ast_NodeConstInt(n);
        // A constant must keep its value in the target type: 4294967295 is accepted for ULONG and
        // refused for LONG, -1 the other way round.
        return type32 == DTYPE_BASE_LONG ? v >= INT32_MIN && v <= INT32_MAX : v >= 0 && v <= int64_t{UINT32_MAX};
    }
    if (isPlainInt(n, 4)) return true;
    if (!isPlainInt(n, 8)) return false;
    if (n->cls == AST_CLASS_CONV)
        return n->l && isIntClass(n->l) && !dtype_IsPtr(n->l->dtype) && dtype_Info(n->l->dtype).size <= 4;
    return isBop(n) && keepsLowBits(n) && lowBitsNarrowable(n->l, type32) && lowBitsNarrowable(n->r, type32);
}

// The tree lowBitsNarrowable accepted, computing those bits as type32.
AST_NODE* narrowLowBits(AST_NODE* n, DTYPE type32) {
    if (isConst(n)) {
        ast_SetTreeType(n, type32, nullptr);
        return n;
    }
    if (n->cls == AST_CLASS_CONV && dtype_Info(n->dtype).size == 8) {
        if (dtype_Info(n->l->dtype).size < 4) {
            // extended from its own type, as before, to 32 bits only
            n->dtype = type32;
            n->subtype = nullptr;
            return n;
        }
        // The low 32 bits of an extended 4-byte value are that value itself, so the conversion
        // goes and its operand is handled by the 4-byte case below.
        AST_NODE* value = n->l;
        n->l = nullptr;
        ast_DelNode(n);
        n = value;
    }
    if (dtype_Info(n->dtype).size == 4) {
        // Values of the other signedness are converted, so that both operands of the rebuilt
        // operation agree with its type.
        if (dtype_Type(n->dtype) == type32) return n;
        AST_NODE* c = ast_NewConversion(type32, nullptr, n, AST_CONVOPT_NOCHECK, nullptr);
        return c ? c : n;
    }
    // Only an 8-byte operation gets this far, as constants, conversions and 4-byte values have
    // returned above. Its operands are narrowed before it takes the new type.
    n->l = narrowLowBits(n->l, type32);
    n->r = narrowLowBits(n->r, type32);
    n->dtype = type32;
    n->subtype = nullptr;
    return n;
}

// Treats a conversion and the operation below it as a pair, because the conversion decides whether
// the upper 32 bits matter. Other nodes are handled from the operands upwards.
AST_NODE* narrowDivisions(AST_NODE* n) {
    if (n->cls == AST_CLASS_CONV && isBop(n->l) && isIntClass(n)) {
        AST_NODE* bop = n->l;
        // Walks the operands of the operation, not of the conversion: otherwise the operation
        // would be narrowed on its own first, and the case of the discarded upper bits would be
        // lost.
        ast_OptWalkOperands(bop, narrowDivisions);
        // a conversion that keeps only the low bits (a boolean tests them all)
        bool small = dtype_Info(n->dtype).size <= 4 && dtype_Type(n->dtype) != DTYPE_BASE_BOOLEAN;
        // only the low bits of a 64-bit operation are kept: the 64-bit
        // assembler generator does it at 32 bits
        DTYPE outer = dtype_Type(n->dtype);
        DTYPE low = outer == DTYPE_BASE_ULONG ? DTYPE(DTYPE_BASE_ULONG) : DTYPE(DTYPE_BASE_LONG);
        if (core_BackendIsGas64() && small && !n->subtype && isIntClass(n) && !dtype_IsPtr(n->dtype) &&
            isPlainInt(bop, 8) && keepsLowBits(bop) && lowBitsNarrowable(bop, low)) {
            bop = n->l = narrowLowBits(bop, low);
            // A SHORT result, for instance, is computed as LONG here, and the conversion still has
            // to cut it to 16 bits.
            if (outer != low) return n;
            n->l = nullptr;
            ast_DelNode(n);
            return bop;
        }
        if (small && isIntClass(bop)) {
            if (DTYPE type32 = narrowType(bop, true)) {
                narrowBop(bop, type32);
                // the conversion goes only when the 32-bit operation already
                // has its type; a narrower or differently signed one still
                // cuts or re-signs the value
                if (dtype_Type(n->dtype) != type32 || n->subtype) return n;
                n->l = nullptr;
                ast_DelNode(n);
                return bop;
            }
        }
        // Conversions to 64 bits or to BOOLEAN come here. They use the full result, so the
        // operation may be narrowed only if it is widened back beneath them.
        n->l = narrowBare(bop);
        return n;
    }
    ast_OptWalkOperands(n, narrowDivisions);
    if (isBop(n) && isIntClass(n)) return narrowBare(n);
    return n;
}

}  // namespace

// In ast_OptimizeTree this runs after ast_OptStrengthReduce, so divisions that became shifts or
// masks there are no longer seen as divisions here.
AST_NODE* ast_OptNarrowDivision(AST_NODE* n) {
    if (!n || core_GetCpuFamily() != CPU_FAMILY_X86_64) return n;
    return narrowDivisions(n);
}

// ---- 10: identities ---------------------------------------------------------------------------------

namespace {

// The result replaces n in the parent. The discarded side is deleted as a whole tree, so a caller
// must first make sure that it holds no call that still has to run.
AST_NODE* keepLeft(AST_NODE* n) {
    AST_NODE* l = n->l;
    ast_DeleteTree(n->r);
    ast_DelNode(n);
    return l;
}

AST_NODE* keepRight(AST_NODE* n) {
    AST_NODE* r = n->r;
    ast_DeleteTree(n->l);
    ast_DelNode(n);
    return r;
}

// Zero has the same value in every integer type, so the conversion can be replaced by a zero of
// its own type. That type is read before the tree is deleted.
AST_NODE* foldConvOfZero(AST_NODE* n) {
    if (n->cls == AST_CLASS_CONV && isIntClass(n) && isConst(n->l) && isIntClass(n->l) && ast_NodeConstInt(n->l) == 0) {
        AST_NODE* zero = ast_NewIntConst(0, n->dtype, n->subtype);
        ast_DeleteTree(n);
        return zero;
    }
    return n;
}

AST_NODE* identityAt(AST_NODE* n) {
    if (!isBop(n) || !isIntClass(n) || !n->l || !n->r) return n;
    int64_t op = ast_BopOp(n);
    if (isConst(n->r) && !isConst(n->l)) {
        int64_t k = ast_NodeConstInt(n->r);
        // Identities that throw the left operand away must not lose a call in it; those that
        // return the left operand need no such check.
        bool leftCalls = ast_TreeHasCall(n->l);
        bool signedK = dtype_Info(n->r->dtype).isSigned != 0;
        switch (op) {
            case AST_OP_ADD:
            case AST_OP_SUB:
            case AST_OP_XOR:
            case AST_OP_SHL:
            case AST_OP_SHR:
                if (k == 0) return keepLeft(n);
                break;
            case AST_OP_MUL:
                if (k == 0) {
                    if (!leftCalls) return keepRight(n);
                    // f() * 0 becomes f() AND 0: the call still runs, and no multiplication is
                    // left.
                    ast_BopSetOp(n, AST_OP_AND);
                } else if (k == 1) {
                    return keepLeft(n);
                }
                break;
            case AST_OP_INTDIV:
                if (k == 1) return keepLeft(n);
                break;
            case AST_OP_MOD:
                // The remainder by 1 or -1 is 0, and the constant node is reused to hold it. An
                // unsigned constant that reads as -1 is really the largest value, so it does not
                // qualify.
                if ((k == 1 || (k == -1 && signedK)) && !leftCalls) {
                    ast_SetNodeConstInt(n->r, 0);
                    return keepRight(n);
                }
                break;
            case AST_OP_AND:
                // -1 has all bits set, so x AND -1 is x, and in the OR case below x OR -1 is -1.
                if (k == -1) return keepLeft(n);
                if (k == 0 && !leftCalls) return keepRight(n);
                break;
            case AST_OP_OR:
                if (k == 0) return keepLeft(n);
                if (k == -1 && !leftCalls) return keepRight(n);
                break;
            case AST_OP_IMP:
                // a IMP b is (NOT a) OR b, so a right side of -1 makes the result -1 whatever a
                // holds.
                if (k == -1 && !leftCalls) return keepRight(n);
                break;
            default: break;
        }
    } else if (isConst(n->l) && !isConst(n->r) && ast_NodeConstInt(n->l) == 0) {
        switch (op) {
            case AST_OP_MUL:
            case AST_OP_INTDIV:
            case AST_OP_MOD:
            case AST_OP_SHL:
            case AST_OP_SHR:
                if (!ast_TreeHasCall(n->r)) {
                    // The zero stands in for the whole operation, so it takes the operation's type
                    // rather than keeping its own.
                    ast_SetTreeType(n->l, n->dtype, n->subtype);
                    return keepLeft(n);
                }
                break;
            default: break;
        }
    }
    return n;
}

}  // namespace

AST_NODE* ast_OptIdentities(AST_NODE* n) {
    if (!n) return n;
    // Operands go first, so nested identities collapse in one pass: in (x * 1) + 0 the product
    // becomes x, and then the sum does.
    ast_OptWalkOperands(n, ast_OptIdentities);
    n = identityAt(n);
    return foldConvOfZero(n);
}

// ---- 11: NOT pushed inwards ---------------------------------------------------------------------------

namespace {

AST_NODE* complement(AST_NODE* k) {
    ast_SetNodeConstInt(k, ~ast_NodeConstInt(k));
    return k;
}

AST_NODE* notOf(AST_NODE* x) {
    // When the builder yields no node, the NOT is put together by hand with the operand's type, so
    // callers always get a result.
    if (AST_NODE* n = ast_NewUnaryOp(AST_OP_NOT, x)) return n;
    AST_NODE* n = ast_NewNode(AST_CLASS_UOP, x->dtype, x->subtype);
    ast_UopSetOp(n, AST_OP_NOT);
    ast_UopSetOptions(n, AST_BOPOPT_ALLOCRES);
    n->l = x;
    return n;
}

// Takes the operand out of a NOT node and frees the node.
AST_NODE* unwrapNot(AST_NODE* n) {
    AST_NODE* x = n->l;
    n->l = nullptr;
    ast_DelNode(n);
    return x;
}

AST_NODE* pushNotAt(AST_NODE* n);

// Expects operands that have already been processed. It may free n, so the caller must continue
// with the returned node.
AST_NODE* pushNotAt(AST_NODE* n) {
    if (!n || (n->cls != AST_CLASS_UOP && n->cls != AST_CLASS_BOP) || !isIntClass(n)) return n;
    if (isUop(n, AST_OP_NOT) && n->l) {
        AST_NODE* x = n->l;
        if (isUop(x, AST_OP_NOT)) {
            ast_DelNode(n);
            return pushNotAt(unwrapNot(x));
        }
        if (isBop(x) && ast_BopOp(x) == AST_OP_XOR) {
            if (isConst(x->r) || isConst(x->l)) {
                // NOT (x XOR k) equals x XOR (NOT k), so the constant absorbs the NOT: with k = 5
                // the result is x XOR -6.
                if (isConst(x->r)) complement(x->r); else complement(x->l);
                ast_DelNode(n);
                return pushNotAt(x);
            }
        }
        return n;
    }
    if (!isBop(n)) return n;
    int64_t op = ast_BopOp(n);
    if (op != AST_OP_AND && op != AST_OP_OR && op != AST_OP_XOR) return n;
    AST_NODE* a = n->l;
    AST_NODE* b = n->r;
    bool na = isUop(a, AST_OP_NOT), nb = isUop(b, AST_OP_NOT);
    bool ka = isConst(a), kb = isConst(b);
    // By De Morgan's laws, taking a NOT out of both sides swaps AND and OR, while XOR keeps its
    // operator.
    int64_t swapped = op == AST_OP_AND ? AST_OP_OR : op == AST_OP_OR ? AST_OP_AND : AST_OP_XOR;
    DTYPE dt = n->dtype;
    SYMBOL* st = n->subtype;
    AST_NODE* x = nullptr;
    AST_NODE* y = nullptr;
    if (na && nb) {
        x = unwrapNot(a);
        y = unwrapNot(b);
    } else if (ka && nb) {
        // A constant counts as a negated operand because it can be complemented on the spot: 7 AND
        // NOT b becomes NOT (-8 OR b).
        x = complement(a);
        y = unwrapNot(b);
    } else if (na && kb) {
        x = unwrapNot(a);
        y = complement(b);
    } else if (op == AST_OP_XOR && (na || nb)) {
        // NOT a XOR b, a XOR NOT b -> NOT (a XOR b)
        x = na ? unwrapNot(a) : a;
        y = nb ? unwrapNot(b) : b;
        ast_DelNode(n);
        return notOf(ast_RebuildBop(AST_OP_XOR, x, y, dt, st));
    } else {
        return n;
    }
    ast_DelNode(n);
    AST_NODE* inner = ast_RebuildBop(swapped, x, y, dt, st);
    // Two complements cancel in XOR, so NOT a XOR NOT b is simply a XOR b; AND and OR need the
    // outer NOT.
    return op == AST_OP_XOR ? inner : notOf(inner);
}

}  // namespace

AST_NODE* ast_OptPushNot(AST_NODE* n) {
    if (!n) return n;
    // Working upwards lets a NOT moved out of an operand be met again by the operation above it
    // and move further in the same pass.
    ast_OptWalkOperands(n, ast_OptPushNot);
    return pushNotAt(n);
}

// ---- 12, 13: self-assignment and self-comparison -------------------------------------------------------

AST_NODE* ast_RemoveSelfAssign(AST_NODE* n) {
    if (!n || n->cls != AST_CLASS_ASSIGN || !ast_TreesEqual(n->l, n->r)) return n;
    ast_DeleteTree(n);
    return ast_NewNode(AST_CLASS_NOP, 0, nullptr);
}

AST_NODE* ast_FoldSameOperandCompare(AST_NODE* n) {
    // A comparison that carries a label is left alone, as a plain constant could not take over its
    // jump.
    if (!isBop(n) || !n->l || !n->r || ast_BopLabel(n)) return n;
    int64_t op = ast_BopOp(n);
    bool truthWhenEqual;
    switch (op) {
        case AST_OP_EQ:
        case AST_OP_GE:
        case AST_OP_LE: truthWhenEqual = true; break;
        case AST_OP_NE:
        case AST_OP_GT:
        case AST_OP_LT: truthWhenEqual = false; break;
        default: return n;
    }
    // A NaN is not equal to itself, so in mode 0 a floating-point x = x cannot be folded to true.
    if (core_GetOption(CORE_OPT_FPMODE) == 0 &&
        (classOf(n->l->dtype) == DTYPE_CLASS_FLOAT || classOf(n->r->dtype) == DTYPE_CLASS_FLOAT))
        return n;
    if (!ast_TreesEqual(n->l, n->r)) return n;
    // The option inverts the outcome: x = x gives -1 normally and 0 when negated.
    if (ast_BopOptions(n) & AST_BOPOPT_NEGATE) truthWhenEqual = !truthWhenEqual;
    AST_NODE* k = ast_NewIntConst(truthWhenEqual ? -1 : 0, DTYPE_BASE_INTEGER, nullptr);
    ast_DeleteTree(n);
    return k;
}

// ---- 14, 15: floating-point rewrites of the 32-bit generator ------------------------------------------

AST_NODE* ast_OptX87IntOperand(AST_NODE* n) {
    if (!n) return n;
    if (!core_BackendIsGas() || ast_HasCap(IR_CAP_FPU_SSE)) return n;
    if (isBop(n) && (dtype_Type(n->dtype) == DTYPE_BASE_SINGLE || dtype_Type(n->dtype) == DTYPE_BASE_DOUBLE) &&
        n->l && n->l->cls != AST_CLASS_CONV && n->r && n->r->cls == AST_CLASS_CONV) {
        AST_NODE* conv = n->r;
        AST_NODE* v = conv->l;
        DTYPE ct = dtype_Type(conv->dtype);
        // x87 arithmetic such as FIADD can take a signed 16-bit or 32-bit integer straight from
        // memory. Hence the operand must be a location, signed and of size 2 or 4, and the
        // conversion to floating point can then go.
        if ((ct == DTYPE_BASE_SINGLE || ct == DTYPE_BASE_DOUBLE) && v && ast_IsLocationClass(v->cls) &&
            isIntClass(v) && dtype_Info(v->dtype).isSigned && !dtype_IsPtr(v->dtype) &&
            (dtype_Info(v->dtype).size == 2 || dtype_Info(v->dtype).size == 4)) {
            conv->l = nullptr;
            ast_DelNode(conv);
            n->r = v;
        }
    }
    ast_OptWalkOperands(n, ast_OptX87IntOperand);
    return n;
}

AST_NODE* ast_OptReciprocal(AST_NODE* n) {
    if (!n) return n;
    // The SSE reciprocal instructions give approximations, so the rewrite is limited to
    // floating-point mode 1.
    if (ast_HasCap(IR_CAP_OPS_BY_QUERY) || core_GetOption(CORE_OPT_FPMODE) != 1) return n;
    if (isBop(n) && ast_BopOp(n) == AST_OP_DIV && isConst(n->l) && dtype_Type(n->l->dtype) == DTYPE_BASE_SINGLE &&
        ast_NodeConstFloat(n->l) == 1.0 && n->r &&
        (classOf(n->r->dtype) == DTYPE_CLASS_INTEGER || classOf(n->r->dtype) == DTYPE_CLASS_FLOAT)) {
        AST_NODE* r = n->r;
        if (isUop(r, AST_OP_SQRT)) {
            // the DIV node takes over the square root's contents
            ast_DeleteTree(n->l);
            // Copying the square root's contents over n would also overwrite n's sibling links, so
            // they are saved first and restored afterwards.
            AST_NODE* prev = n->prev;
            AST_NODE* next = n->next;
            *n = *r;
            n->prev = prev;
            n->next = next;
            ast_UopSetOp(n, AST_OP_RSQRT);
            // The operands now belong to n, so r gives up its links to them before it is freed.
            r->l = r->r = nullptr;
            ast_DelNode(r);
        } else if (dtype_Type(r->dtype) == DTYPE_BASE_SINGLE) {
            // The constant and the division are freed only once the new node exists; if none is
            // built, the division stays intact.
            if (AST_NODE* rcp = ast_NewUnaryOp(AST_OP_RCP, r)) {
                ast_DeleteTree(n->l);
                ast_DelNode(n);
                n = rcp;
            }
        }
    }
    ast_OptWalkOperands(n, ast_OptReciprocal);
    return n;
}
