// Arithmetic, comparisons and control flow: binary and unary operators in
// the types C's conversions give them, comparisons as branches or as -1/0
// values, the math functions, float-to-integer rounding, labels, jumps,
// jump tables, indirect jumps, block memory and the variable-argument
// operations.
#include <bit>

#include "ast/ast.hpp"
#include "backend/llvm/llvm_private.hpp"
#include "core/core.hpp"
#include "core/error.hpp"
#include "symbols/mangle.hpp"
#include "symbols/symbols.hpp"

namespace {

// DTYPE_INVALID is ruled out first, so dtype_IsPtr and dtype_Base are not asked about a value that
// has no type. A function type counts as a pointer even without a pointer level of its own.
bool isPointer(DTYPE dtype) {
    return dtype != DTYPE_INVALID && (dtype_IsPtr(dtype) || dtype_Base(dtype) == DTYPE_BASE_FUNCTION);
}

// Either sign is enough: the language type is a pointer, or the LLVM type text ends in '*'. The
// second test catches values whose dtype alone does not say that LLVM holds them as pointers,
// which would otherwise end up in integer instructions.
bool isPtrValue(const LLVM_VALUE& v) { return isPointer(v.dtype) || (!v.type.empty() && v.type.back() == '*'); }

DTYPE bytePtr() { return dtype_Make(DTYPE_BASE_UBYTE, 1); }

// The type C computes an operation of two operands in: the usual
// arithmetic conversions, pointers as unsigned integers.
DTYPE operationType(const LLVM_VALUE& l, const LLVM_VALUE& r) {
    // Maps an operand to the base type it takes part with: a pointer as UINTEGER, a value without
    // a dtype as INTEGER. The ladder below then has only base types to deal with.
    auto row = [](const LLVM_VALUE& v) -> DTYPE {
        if (isPtrValue(v)) return DTYPE_BASE_UINTEGER;
        if (v.dtype == DTYPE_INVALID) return DTYPE_BASE_INTEGER;
        return dtype_Base(v.dtype);
    };
    DTYPE a = row(l), b = row(r);
    // Floating types win before any integer width is looked at, and DOUBLE wins over SINGLE. A
    // LONGINT with a SINGLE is therefore computed in SINGLE.
    if (a == DTYPE_BASE_DOUBLE || b == DTYPE_BASE_DOUBLE) return DTYPE_BASE_DOUBLE;
    if (a == DTYPE_BASE_SINGLE || b == DTYPE_BASE_SINGLE) return DTYPE_BASE_SINGLE;
    // Brings each integer type to one of four, LONG, ULONG, LONGINT or ULONGINT, keeping its
    // signedness. The code after it has just two widths to compare.
    auto widen = [](DTYPE t) {
        if (dtype_Info(t).size <= 4) return DTYPE(dtype_Info(t).isSigned ? DTYPE_BASE_LONG : DTYPE_BASE_ULONG);
        return DTYPE(dtype_Info(t).isSigned ? DTYPE_BASE_LONGINT : DTYPE_BASE_ULONGINT);
    };
    a = widen(a);
    b = widen(b);
    // One 8-byte operand makes the whole operation 64-bit. ULONG with LONGINT gives LONGINT, since
    // the unsigned side is the narrower one, while LONG with ULONGINT gives ULONGINT. With two
    // 4-byte operands, one unsigned operand is enough for ULONG.
    const bool is64 = dtype_Info(a).size == 8 || dtype_Info(b).size == 8;
    const bool isSigned = dtype_Info(a).isSigned && dtype_Info(b).isSigned;
    // the unsigned operand of the wider or equal width decides
    if (is64) {
        const bool aU = dtype_Info(a).size == 8 && !dtype_Info(a).isSigned;
        const bool bU = dtype_Info(b).size == 8 && !dtype_Info(b).isSigned;
        return aU || bU ? DTYPE_BASE_ULONGINT : DTYPE_BASE_LONGINT;
    }
    return isSigned ? DTYPE_BASE_LONG : DTYPE_BASE_ULONG;
}

// The promoted type of one operand (C's integer promotions).
DTYPE promotedType(const LLVM_VALUE& v) {
    if (isPtrValue(v)) return DTYPE_BASE_UINTEGER;
    if (llvm_IsFloat(v.dtype)) return dtype_Base(v.dtype);
    const DTYPE t = v.dtype == DTYPE_INVALID ? DTYPE_BASE_INTEGER : dtype_Base(v.dtype);
    // Types narrower than 4 bytes become signed LONG whether they are signed or not, because LONG
    // holds each of their values. USHORT 65535 stays 65535 and does not turn the operation
    // unsigned.
    if (dtype_Info(t).size < 4) return DTYPE_BASE_LONG;
    if (dtype_Info(t).size == 4) return dtype_Info(t).isSigned ? DTYPE_BASE_LONG : DTYPE_BASE_ULONG;
    return dtype_Info(t).isSigned ? DTYPE_BASE_LONGINT : DTYPE_BASE_ULONGINT;
}

// Emits one two-operand instruction into a fresh temporary, as LLVM values are assigned once, and
// returns that temporary. The LLVM type is printed once, from t, so the caller must already have
// cast both operands to t; a mismatch shows up only as invalid IR.
LLVM_VALUE instruction(const std::string& op, DTYPE t, const LLVM_VALUE& l, const LLVM_VALUE& r) {
    LLVM_VALUE out = llvm_Value(llvm_NewTemp(), t, nullptr);
    llvm_Insn(out.text + " = " + op + " " + out.type + " " + l.text + ", " + r.text);
    return out;
}

// Relies on the six comparison operators being numbered without gaps from AST_OP_EQ to AST_OP_LE.
// The predicate tables in compare are indexed by the same distance from AST_OP_EQ.
bool isRelational(int64_t op) { return op >= AST_OP_EQ && op <= AST_OP_LE; }

// The comparison as an i1 value: in the operands' common type, NaN making
// every ordered comparison false (and its negation true).
std::string compare(int64_t op, LLVM_VALUE l, LLVM_VALUE r, bool negate) {
    const std::string c = llvm_NewTemp();
    // Two pointers are compared as addresses with both sides brought to i8*, since icmp needs
    // operands of one type, and with unsigned predicates. A pointer against an integer does not
    // come this way; operationType turns it into an integer comparison.
    const bool bothPtr = isPtrValue(l) && isPtrValue(r);
    if (bothPtr) {
        l = llvm_BytePtr(l);
        r = llvm_BytePtr(r);
        // The entries stand in the operator order EQ, GT, LT, NE, GE, LE, and so do those of the
        // other tables in this function. A change in the order of the AST operators must be made
        // in each of them.
        static const char* const kPred[] = {"eq", "ugt", "ult", "ne", "uge", "ule"};
        static const char* const kNeg[] = {"ne", "ule", "uge", "eq", "ult", "ugt"};
        llvm_Insn(c + " = icmp " + (negate ? kNeg : kPred)[op - AST_OP_EQ] + " i8* " + l.text + ", " + r.text);
        return c;
    }
    const DTYPE t = operationType(l, r);
    l = llvm_Cast(l, t, nullptr);
    r = llvm_Cast(r, t, nullptr);
    const std::string type = llvm_TypeName(t, nullptr);
    if (llvm_IsFloat(t)) {
        static const char* const kPred[] = {"oeq", "ogt", "olt", "une", "oge", "ole"};
        // Negating an ordered predicate gives the unordered opposite, not the ordered one. For NOT
        // (a > b) with a NaN operand, "ogt" is false, so the answer must be true: "ule" gives
        // that, "ole" would not.
        static const char* const kNeg[] = {"une", "ule", "uge", "oeq", "ult", "ugt"};
        llvm_Insn(c + " = fcmp " + (negate ? kNeg : kPred)[op - AST_OP_EQ] + " " + type + " " + l.text + ", " + r.text);
        return c;
    }
    const bool s = llvm_IsSigned(t);
    static const char* const kSigned[] = {"eq", "sgt", "slt", "ne", "sge", "sle"};
    static const char* const kUnsigned[] = {"eq", "ugt", "ult", "ne", "uge", "ule"};
    // Maps each operator's index to that of its opposite: GT at 1 goes to LE at 5, LT at 2 to GE
    // at 4, and EQ at 0 to NE at 3. One table serves signed and unsigned, as integers have no
    // unordered case.
    static const int kInverse[] = {3, 5, 4, 0, 2, 1};
    int64_t k = op - AST_OP_EQ;
    if (negate) k = kInverse[k];
    llvm_Insn(c + " = icmp " + (s ? kSigned : kUnsigned)[k] + " " + type + " " + l.text + ", " + r.text);
    return c;
}

// A value's truth (not zero) as an i1.
std::string truth(const LLVM_VALUE& v) {
    const std::string c = llvm_NewTemp();
    // "une" is also true for unordered operands, so a NaN counts as true. Both 0.0 and -0.0
    // compare equal to zero and count as false.
    if (llvm_IsFloat(v.dtype)) llvm_Insn(c + " = fcmp une " + v.type + " " + v.text + ", 0.0");
    else if (isPtrValue(v)) llvm_Insn(c + " = icmp ne " + v.type + " " + v.text + ", null");
    else llvm_Insn(c + " = icmp ne " + v.type + " " + v.text + ", 0");
    return c;
}

// An i1 as C's int: -1 and 0 (or 1 and 0 into a boolean).
LLVM_VALUE truthValue(const std::string& c, bool toBoolean) {
    if (toBoolean) {
        LLVM_VALUE b = llvm_Value(llvm_NewTemp(), DTYPE_BASE_BOOLEAN, nullptr);
        llvm_Insn(b.text + " = zext i1 " + c + " to i8");
        return b;
    }
    // Sign extension copies the single bit into all 32, so true becomes -1, a value with every bit
    // set that also works as a mask in bitwise operators. The boolean path above extends with
    // zeros and stores 1.
    LLVM_VALUE v = llvm_Value(llvm_NewTemp(), DTYPE_BASE_LONG, nullptr);
    llvm_Insn(v.text + " = sext i1 " + c + " to i32");
    return v;
}

std::string minValueText(DTYPE t) { return dtype_Info(t).size == 8 ? "-9223372036854775808" : "-2147483648"; }

// Signed INTDIV and MOD: the most negative value divided by -1 traps in
// the processor, where the language wraps it (MOD gives 0), unless the
// operands show that it cannot occur.
LLVM_VALUE signedDivision(int64_t op, DTYPE t, const LLVM_VALUE& origL, const LLVM_VALUE& origR, LLVM_VALUE l,
                          LLVM_VALUE r) {
    const bool div = op == AST_OP_INTDIV;
    const char* opcode = div ? "sdiv" : "srem";
    // Looks at the operands as they were before conversion. Two values of at most 2 bytes cannot
    // overflow once widened: -32768 divided by -1 is 32768, which fits in 32 bits.
    const bool small = llvm_TypeSize(origL.dtype == DTYPE_INVALID ? t : origL.dtype, nullptr) <= 2 &&
                       llvm_TypeSize(origR.dtype == DTYPE_INVALID ? t : origR.dtype, nullptr) <= 2;
    const int64_t minValue = dtype_Info(t).size == 8 ? INT64_MIN : INT32_MIN;
    // A plain instruction will do when the operands are small, when the divisor is a constant
    // other than -1, or when the dividend is a constant other than the most negative value.
    // Otherwise the divisor is tested at run time.
    if (small || (r.isInt && r.ival != -1) || (l.isInt && l.ival != minValue)) return instruction(opcode, t, l, r);
    const std::string type = llvm_TypeName(t, nullptr);
    const std::string isNeg1 = llvm_NewTemp();
    llvm_Insn(isNeg1 + " = icmp eq " + type + " " + r.text + ", -1");
    LLVM_VALUE safe = llvm_Value(llvm_NewTemp(), t, nullptr);
    // The divisor is replaced before the division, not after it, because the trap happens in the
    // division itself. With -1 changed to 1 the instruction can run, and its result is then
    // discarded by the select that follows.
    llvm_Insn(safe.text + " = select i1 " + isNeg1 + ", " + type + " 1, " + type + " " + r.text);
    LLVM_VALUE q = instruction(opcode, t, l, safe);
    LLVM_VALUE out = llvm_Value(llvm_NewTemp(), t, nullptr);
    if (div) {
        // Dividing by -1 is negation, and sub wraps where sdiv would trap. For -2147483648 the
        // result is 0 - (-2147483648), which is -2147483648 again; for -7 it is 7.
        const std::string neg = llvm_NewTemp();
        llvm_Insn(neg + " = sub " + type + " 0, " + l.text);
        llvm_Insn(out.text + " = select i1 " + isNeg1 + ", " + type + " " + neg + ", " + type + " " + q.text);
    } else {
        // Each integer leaves remainder 0 when divided by -1, so the result needs no computation.
        llvm_Insn(out.text + " = select i1 " + isNeg1 + ", " + type + " 0, " + type + " " + q.text);
    }
    (void)minValueText;
    return out;
}

// A C library routine of one or two floating-point operands.
LLVM_VALUE libCall(const std::string& name, DTYPE t, const std::vector<LLVM_VALUE>& args) {
    const bool single = dtype_Base(t) == DTYPE_BASE_SINGLE;
    // The C library names its float versions with a trailing f, so SINGLE calls powf or atan2f and
    // other types call pow or atan2.
    const std::string fn = single ? name + "f" : name;
    const std::string type = single ? "float" : "double";
    std::string params, list;
    // Casts each argument to t and builds two lists side by side: bare types for the declaration
    // and typed values for the call. Both come from the same loop, so the declaration and the call
    // agree in number and type.
    for (const LLVM_VALUE& a : args) {
        const LLVM_VALUE c = llvm_Cast(a, t, nullptr);
        if (!params.empty()) params += ", ";
        params += type;
        if (!list.empty()) list += ", ";
        list += type + " " + c.text;
    }
    llvm_UseLibRoutine(fn, "declare " + type + " @" + fn + "(" + params + ") nounwind" + llvm_LibAttrs(fn));
    LLVM_VALUE out = llvm_Value(llvm_NewTemp(), t, nullptr);
    llvm_Insn(out.text + " = call " + type + " @" + fn + "(" + list + ")");
    return out;
}

// The argument row is the index of the intrinsic's f32 entry, and the f64 entry must come directly
// after it, since the double version is requested as row + 1. An operand that is not SINGLE,
// integers included, is computed in DOUBLE.
LLVM_VALUE intrinsicCall(const char* name, int64_t row, const LLVM_VALUE& v) {
    const bool single = dtype_Base(v.dtype) == DTYPE_BASE_SINGLE;
    const DTYPE t = single ? DTYPE_BASE_SINGLE : DTYPE_BASE_DOUBLE;
    const LLVM_VALUE a = llvm_Cast(v, t, nullptr);
    llvm_UseIntrinsic(row + (single ? 0 : 1));
    LLVM_VALUE out = llvm_Value(llvm_NewTemp(), t, nullptr);
    const std::string type = single ? "float" : "double";
    llvm_Insn(out.text + " = call " + type + " @llvm." + name + (single ? ".f32(" : ".f64(") + type + " " + a.text +
              ")");
    return out;
}

std::string procName() { return llvm_SymName(llvmCtx.proc.sym); }

}  // namespace

// ---- float to integer ------------------------------------------------------------------------------

LLVM_VALUE llvm_FloatToInt(const LLVM_VALUE& v, DTYPE dtype) {
    // rounded by the current rounding mode, then converted to what constant
    // folding gives: a value outside the result's range, an infinity or a NaN
    // becomes the most negative value; the unsigned routine takes negative
    // values through int64 and gives 2^63 for anything else it cannot hold
    const bool single = dtype_Base(v.dtype) == DTYPE_BASE_SINGLE;
    const std::string ft = single ? "float" : "double";
    llvm_UseIntrinsic(single ? LLVM_INTR_NEARBYINT_F32 : LLVM_INTR_NEARBYINT_F64);
    const std::string r = llvm_NewTemp();
    llvm_Insn(r + " = call " + ft + " @llvm.nearbyint." + (single ? "f32(" : "f64(") + ft + " " + v.text + ")");
    const int64_t sized = dtype_Info(dtype).sized;
    const int64_t longIdx = dtypeInfo[DTYPE_BASE_LONG].sized;
    const int64_t longintIdx = dtypeInfo[DTYPE_BASE_LONGINT].sized;
    // Tests lo <= r < hi on the rounded value. Both comparisons are ordered, so a NaN fails them
    // and is handled as out of range. The upper bound is exclusive because it is a power of two,
    // exact in float and double, while 2147483647 has no exact float form.
    auto inRange = [&](double lo, double hi) {
        const std::string a = llvm_NewTemp(), b = llvm_NewTemp(), c = llvm_NewTemp();
        llvm_Insn(a + " = fcmp oge " + ft + " " + r + ", " + llvm_FloatConstText(lo, DTYPE_BASE_DOUBLE));
        llvm_Insn(b + " = fcmp olt " + ft + " " + r + ", " + llvm_FloatConstText(hi, DTYPE_BASE_DOUBLE));
        llvm_Insn(c + " = and i1 " + a + ", " + b);
        return c;
    };
    LLVM_VALUE out;
    // The result is a LONG even when dtype is narrower. The range test uses the rounded value:
    // 2147483647.6 rounds to 2147483648.0 under round-to-nearest, fails the test and gives
    // -2147483648.
    if (sized <= longIdx) {
        const std::string ok = inRange(-2147483648.0, 2147483648.0);
        const std::string i = llvm_NewTemp();
        // For an input out of range, fptosi yields an undefined (poison) value instead of
        // trapping. That does no harm here, because the select takes the constant in that case and
        // the unused arm does not affect its result.
        llvm_Insn(i + " = fptosi " + ft + " " + r + " to i32");
        out = llvm_Value(llvm_NewTemp(), DTYPE_BASE_LONG, nullptr);
        llvm_Insn(out.text + " = select i1 " + ok + ", i32 " + i + ", i32 -2147483648");
    } else if (sized > longintIdx) {
        const std::string ok = inRange(-9223372036854775808.0, 9223372036854775808.0);
        // Splits the unsigned range at 2^63. Below it the signed conversion applies, so -1.0 gives
        // the bits of 18446744073709551615; from 2^63 up to but not including 2^64 the unsigned
        // one does. 1e20 fits neither and gives the bit pattern of 2^63.
        const std::string big = inRange(9223372036854775808.0, 18446744073709551616.0);
        const std::string i = llvm_NewTemp(), u = llvm_NewTemp(), hi = llvm_NewTemp();
        llvm_Insn(i + " = fptosi " + ft + " " + r + " to i64");
        llvm_Insn(u + " = fptoui " + ft + " " + r + " to i64");
        llvm_Insn(hi + " = select i1 " + big + ", i64 " + u + ", i64 -9223372036854775808");
        out = llvm_Value(llvm_NewTemp(), DTYPE_BASE_ULONGINT, nullptr);
        llvm_Insn(out.text + " = select i1 " + ok + ", i64 " + i + ", i64 " + hi);
    } else {
        const std::string ok = inRange(-9223372036854775808.0, 9223372036854775808.0);
        const std::string i = llvm_NewTemp();
        llvm_Insn(i + " = fptosi " + ft + " " + r + " to i64");
        out = llvm_Value(llvm_NewTemp(), DTYPE_BASE_LONGINT, nullptr);
        llvm_Insn(out.text + " = select i1 " + ok + ", i64 " + i + ", i64 -9223372036854775808");
    }
    return out;
}

// ---- binary and unary operations ---------------------------------------------------------------------

void llvm_BinaryOp(int64_t op, IR_VREG* l, IR_VREG* r, IR_VREG* d, SYMBOL* label, int64_t flags) {
    // The destination decides the form: with a label the operation ends the block in a branch,
    // with d it stores there, and with neither the result goes back into l.
    const char* kind = label ? "branchbop " : d ? "bop " : "selfbop ";
    llvm_WriteSpacedComment(kind + llvm_VregText(l) + " " + ast_OpName(op) + " " + llvm_VregText(r));
    const LLVM_VALUE L = llvm_Load(l);
    const LLVM_VALUE R = llvm_Load(r);
    // Bit 0 of flags asks for the opposite of the comparison. It is passed to compare and not
    // applied to the result, so that NaN operands come out right.
    const bool negate = flags & 1;
    if (label) {
        std::string c;
        if (isRelational(op)) {
            c = compare(op, L, R, negate);
        } else {
            // a value used as a condition: true when it is not zero
            c = truth(L);
        }
        // An LLVM block ends at its first terminator, and a conditional br must name both targets.
        // The false side therefore gets a new label, whose block is opened at once so that the
        // following code continues there.
        const std::string fresh = llvm_NewLabelName();
        llvm_Terminator("br i1 " + c + ", label %" + llvm_LabelName(label) + ", label %" + fresh);
        llvm_StartBlock(fresh);
        return;
    }
    IR_VREG* D = d ? d : l;
    // The destination's type, not the operands', decides whether truth is stored as 1 or -1.
    const bool toBoolean = llvm_IsBoolean(D->dtype);
    LLVM_VALUE E;
    switch (op) {
        case AST_OP_EQ:
        case AST_OP_GT:
        case AST_OP_LT:
        case AST_OP_NE:
        case AST_OP_GE:
        case AST_OP_LE: E = truthValue(compare(op, L, R, negate), toBoolean); break;
        case AST_OP_ADD:
        case AST_OP_SUB: {
            const bool lp = isPtrValue(L), rp = isPtrValue(R);
            if (lp && rp && op == AST_OP_SUB) {
                // the distance of two addresses in bytes
                E = instruction("sub", DTYPE_BASE_LONGINT, llvm_Cast(L, DTYPE_BASE_LONGINT, nullptr),
                                llvm_Cast(R, DTYPE_BASE_LONGINT, nullptr));
                break;
            }
            if (lp || rp) {
                // an address moved by a number of bytes
                const LLVM_VALUE& p = lp ? L : R;
                LLVM_VALUE n = llvm_Cast(lp ? R : L, DTYPE_BASE_INTEGER, nullptr);
                // Subtracting an offset is done by adding its negative, as llvm_OffsetPtr only
                // moves by an amount: p - 4 becomes p moved by -4. The UBYTE element type makes
                // the unit one byte.
                if (op == AST_OP_SUB) n = instruction("sub", DTYPE_BASE_INTEGER, llvm_IntConst(0, DTYPE_BASE_INTEGER), n);
                E = llvm_OffsetPtr(p, n.text, DTYPE_BASE_UBYTE, nullptr);
                break;
            }
            const DTYPE t = operationType(L, R);
            const bool f = llvm_IsFloat(t);
            E = instruction(op == AST_OP_ADD ? (f ? "fadd" : "add") : (f ? "fsub" : "sub"), t, llvm_Cast(L, t, nullptr),
                            llvm_Cast(R, t, nullptr));
            break;
        }
        case AST_OP_MUL: {
            const DTYPE t = operationType(L, R);
            E = instruction(llvm_IsFloat(t) ? "fmul" : "mul", t, llvm_Cast(L, t, nullptr), llvm_Cast(R, t, nullptr));
            break;
        }
        case AST_OP_DIV:
            // This operator divides in DOUBLE whatever the operands are, so 7 / 2 gives 3.5.
            // Whole-number division is AST_OP_INTDIV.
            E = instruction("fdiv", DTYPE_BASE_DOUBLE, llvm_Cast(L, DTYPE_BASE_DOUBLE, nullptr),
                            llvm_Cast(R, DTYPE_BASE_DOUBLE, nullptr));
            break;
        case AST_OP_INTDIV:
        case AST_OP_MOD: {
            const DTYPE t = operationType(L, R);
            const LLVM_VALUE a = llvm_Cast(L, t, nullptr), b = llvm_Cast(R, t, nullptr);
            // signedDivision gets the operands twice: L and R show how wide the values were before
            // conversion, and a and b are what it divides. Unsigned division has no overflowing
            // case and needs no guard.
            if (llvm_IsFloat(t)) E = instruction(op == AST_OP_INTDIV ? "fdiv" : "frem", t, a, b);
            else if (llvm_IsSigned(t)) E = signedDivision(op, t, L, R, a, b);
            else E = instruction(op == AST_OP_INTDIV ? "udiv" : "urem", t, a, b);
            break;
        }
        case AST_OP_AND:
        case AST_OP_OR:
        case AST_OP_XOR: {
            const DTYPE t = operationType(L, R);
            E = instruction(op == AST_OP_AND ? "and" : op == AST_OP_OR ? "or" : "xor", t, llvm_Cast(L, t, nullptr),
                            llvm_Cast(R, t, nullptr));
            break;
        }
        case AST_OP_SHL:
        case AST_OP_SHR: {
            // the count is masked to the left operand's width; the shift is
            // done in the left operand's promoted type
            const DTYPE t = promotedType(L);
            // One less than the operand's width in bits, used as the mask: 15 for a 2-byte type,
            // 31 for 4 bytes, 63 for 8. A SHORT shifted by 17 moves by 17 AND 15, which is 1.
            // Without the mask, a count as large as the type's width would give an undefined
            // result in LLVM.
            const int64_t bits = 8 * llvm_TypeSize(L.dtype == DTYPE_INVALID ? DTYPE_BASE_INTEGER : L.dtype, nullptr) - 1;
            const LLVM_VALUE a = llvm_Cast(L, t, nullptr);
            LLVM_VALUE n = llvm_Cast(R, t, nullptr);
            n = instruction("and", t, n, llvm_IntConst(bits, t));
            const char* opcode = op == AST_OP_SHL ? "shl" : llvm_IsSigned(t) ? "ashr" : "lshr";
            E = instruction(opcode, t, a, n);
            break;
        }
        case AST_OP_EQV:
        case AST_OP_IMP: {
            const DTYPE t = operationType(L, R);
            const LLVM_VALUE a = llvm_Cast(L, t, nullptr), b = llvm_Cast(R, t, nullptr);
            // EQV: NOT (a XOR b); IMP: (NOT a) OR b; a boolean flips its low bit
            const LLVM_VALUE flip = llvm_IntConst(toBoolean ? 1 : -1, t);
            if (op == AST_OP_EQV) E = instruction("xor", t, instruction("xor", t, a, b), flip);
            else E = instruction("or", t, instruction("xor", t, a, flip), b);
            break;
        }
        case AST_OP_ANDALSO:
        case AST_OP_ORELSE: {
            // Each operand is reduced to its truth before joining, so 2 ANDALSO 4 is true although
            // the bitwise AND of 2 and 4 is 0. Both were loaded at the top of the function, so
            // nothing is short-circuited here.
            const std::string a = truth(L), b = truth(R);
            const std::string c = llvm_NewTemp();
            llvm_Insn(c + " = " + (op == AST_OP_ANDALSO ? "and" : "or") + " i1 " + a + ", " + b);
            E = truthValue(c, toBoolean);
            break;
        }
        case AST_OP_POW: E = libCall("pow", DTYPE_BASE_DOUBLE, {L, R}); break;
        case AST_OP_ATAN2: {
            // SINGLE is kept only when the common type is SINGLE. Two integers have an integer
            // common type and are computed in DOUBLE.
            const DTYPE t = operationType(L, R) == DTYPE_BASE_SINGLE ? DTYPE_BASE_SINGLE : DTYPE_BASE_DOUBLE;
            E = libCall("atan2", t, {L, R});
            break;
        }
        default:
            err_ReportEx(21, ("the LLVM code generator has no binary operator " + std::to_string(op)).c_str(), 0,
                         ERR_FLAG_COMMA);
            // Gives llvm_Define a valid value after the error has been reported.
            E = llvm_IntConst(0, DTYPE_BASE_INTEGER);
            break;
    }
    llvm_Define(D, E);
}

// Without d the result goes back into the operand a. Most results carry a promoted or computed
// type, not the destination's, and reach the destination through llvm_Define.
void llvm_UnaryOp(int64_t op, IR_VREG* a, IR_VREG* d) {
    llvm_WriteSpacedComment(std::string(d ? "uop " : "selfuop ") + ast_OpName(op) + " " + llvm_VregText(a));
    IR_VREG* D = d ? d : a;
    const LLVM_VALUE A = llvm_Load(a);
    LLVM_VALUE E;
    // NOT into a boolean is logical, not bitwise: 1 must become 0, whereas flipping every bit of 1
    // gives -2, which is still true. The operand is compared with zero and the answer is extended
    // to 1 or 0.
    if (llvm_IsBoolean(D->dtype) && op == AST_OP_NOT) {
        const std::string c = llvm_NewTemp();
        if (llvm_IsFloat(A.dtype)) llvm_Insn(c + " = fcmp oeq " + A.type + " " + A.text + ", 0.0");
        else llvm_Insn(c + " = icmp eq " + A.type + " " + A.text + ", " + (isPtrValue(A) ? "null" : "0"));
        E = llvm_Value(llvm_NewTemp(), DTYPE_BASE_LONG, nullptr);
        llvm_Insn(E.text + " = zext i1 " + c + " to i32");
        llvm_Define(D, E);
        return;
    }
    switch (op) {
        case AST_OP_NEG:
            if (llvm_IsFloat(A.dtype)) {
                E = llvm_Value(llvm_NewTemp(), A.dtype, nullptr);
                // fneg flips the sign bit, so 0.0 becomes -0.0. Subtracting from 0.0 would give
                // 0.0 there.
                llvm_Insn(E.text + " = fneg " + A.type + " " + A.text);
            } else {
                const DTYPE t = promotedType(A);
                // The operand is widened before it is negated, so a UBYTE of 200 gives -200. The
                // most negative LONG or LONGINT wraps to itself.
                E = instruction("sub", t, llvm_IntConst(0, t), llvm_Cast(A, t, nullptr));
            }
            break;
        case AST_OP_NOT: {
            const DTYPE t = promotedType(A);
            E = instruction("xor", t, llvm_Cast(A, t, nullptr), llvm_IntConst(-1, t));
            break;
        }
        case AST_OP_BOOLNOT: {
            const std::string c = llvm_NewTemp();
            // truth(A) emits its own comparison while this text is being built, so that
            // instruction stands before the xor that uses it. The result is 1 or 0, unlike the -1
            // that truthValue gives for a LONG.
            llvm_Insn(c + " = xor i1 " + truth(A) + ", true");
            E = llvm_Value(llvm_NewTemp(), DTYPE_BASE_LONG, nullptr);
            llvm_Insn(E.text + " = zext i1 " + c + " to i32");
            break;
        }
        case AST_OP_ABS:
            if (llvm_IsFloat(A.dtype)) {
                E = intrinsicCall("fabs", LLVM_INTR_FABS_F32, A);
            } else {
                // as C's abs and llabs: the most negative value stays itself
                const DTYPE t = llvm_TypeSize(A.dtype, nullptr) == 8 ? DTYPE_BASE_LONGINT : DTYPE_BASE_LONG;
                const LLVM_VALUE x = llvm_Cast(A, t, nullptr);
                // The negated value is computed in either case and the select picks one, so no
                // branch is needed. For -5 that is 5; for 7 the -7 is dropped.
                const LLVM_VALUE n = instruction("sub", t, llvm_IntConst(0, t), x);
                const std::string c = llvm_NewTemp();
                const std::string type = llvm_TypeName(t, nullptr);
                llvm_Insn(c + " = icmp slt " + type + " " + x.text + ", 0");
                E = llvm_Value(llvm_NewTemp(), t, nullptr);
                llvm_Insn(E.text + " = select i1 " + c + ", " + type + " " + n.text + ", " + type + " " + x.text);
            }
            break;
        case AST_OP_SIN: E = intrinsicCall("sin", LLVM_INTR_SIN_F32, A); break;
        case AST_OP_COS: E = intrinsicCall("cos", LLVM_INTR_COS_F32, A); break;
        case AST_OP_SQRT: E = intrinsicCall("sqrt", LLVM_INTR_SQRT_F32, A); break;
        case AST_OP_LOG: E = intrinsicCall("log", LLVM_INTR_LOG_F32, A); break;
        case AST_OP_EXP: E = intrinsicCall("exp", LLVM_INTR_EXP_F32, A); break;
        case AST_OP_FLOOR: E = intrinsicCall("floor", LLVM_INTR_FLOOR_F32, A); break;
        case AST_OP_ASIN:
        case AST_OP_ACOS:
        case AST_OP_TAN:
        case AST_OP_ATAN: {
            const char* name = op == AST_OP_ASIN ? "asin" : op == AST_OP_ACOS ? "acos" : op == AST_OP_TAN ? "tan" : "atan";
            const DTYPE t = dtype_Base(A.dtype) == DTYPE_BASE_SINGLE ? DTYPE_BASE_SINGLE : DTYPE_BASE_DOUBLE;
            E = libCall(name, t, {A});
            break;
        }
        default:
            err_ReportEx(21, ("the LLVM code generator has no unary operator " + std::to_string(op)).c_str(), 0,
                         ERR_FLAG_COMMA);
            E = llvm_IntConst(0, DTYPE_BASE_INTEGER);
            break;
    }
    llvm_Define(D, E);
}

// The operators refused here have no case in llvm_UnaryOp and would end in its error. Giving one
// of them a case there means removing it from this list too. The operand's type plays no part in
// the answer.
bool llvm_QueryOpSupport(int64_t op, DTYPE) {
    switch (op) {
        case AST_OP_SGN:
        case AST_OP_RSQRT:
        case AST_OP_RCP:
        case AST_OP_FIX:
        case AST_OP_FRAC: return false;
        default: return true;
    }
}

// ---- labels and jumps ------------------------------------------------------------------------------------

std::string llvm_BlockAddress(SYMBOL* label) {
    LLVM_PROCSTATE& p = llvmCtx.proc;
    // The set keeps a label from being listed twice, and the vector keeps the order of first use.
    // Both belong to the state of the current procedure, as a block address names the procedure
    // along with the block.
    if (!p.blockLabelSet.count(label)) {
        p.blockLabelSet.insert(label);
        p.blockLabels.push_back(label);
    }
    return "blockaddress(" + procName() + ", %" + llvm_LabelName(label) + ")";
}

void llvm_Label(SYMBOL* label) {
    // Labels outside a procedure are dropped, since an LLVM block can exist only inside a
    // function.
    if (!llvmCtx.inProc) return;
    LLVM_PROCSTATE& p = llvmCtx.proc;
    if (p.sym && (p.sym->pattrib & SYM_PROC_FLAGS_NAKED)) {
        // a NAKED procedure is assembler text: its labels are assembler labels
        llvmCtx.tail += "module asm \"" + llvm_AsmName(label) + ":\"\r\n";
        return;
    }
    llvm_WriteSpacedComment("label " + llvm_SymbolText(label));
    // Block names must be unique within an LLVM function, so a repeated label gets a generated
    // name. Jumps to the label keep going to the place that was defined first.
    if (p.definedLabelSet.count(label)) {
        // defined twice: the second place is a block of its own
        llvm_StartBlock(llvm_NewLabelName());
        return;
    }
    p.definedLabelSet.insert(label);
    p.definedLabels.push_back(label);
    llvm_StartBlock(llvm_LabelName(label));
}

void llvm_Branch(int64_t, SYMBOL* label) {
    llvm_WriteSpacedComment("goto " + llvm_SymbolText(label));
    llvm_Terminator("br label %" + llvm_LabelName(label));
}

// Emits an LLVM switch and leaves the choice between a table and comparisons to LLVM. The table
// symbol and the last parameter are therefore not used. A value that matches no case goes to
// defLabel.
void llvm_JumpTable(IR_VREG* v, SYMBOL*, const int64_t* values, SYMBOL* const* labels, int64_t count,
                    SYMBOL* defLabel, int64_t bias, int64_t) {
    llvm_WriteSpacedComment("jmptb " + llvm_VregText(v));
    const LLVM_VALUE x = llvm_Load(v);
    const std::string def = llvm_LabelName(defLabel);
    if (count <= 0) {
        llvm_Terminator("br label %" + def);
        return;
    }
    std::string text = "switch " + x.type + " " + x.text + ", label %" + def + " [";
    // Each case constant is bias + values[i], converted to the type of the tested value: with bias
    // 10, the values 0 and 3 become the cases 10 and 13. The results must differ from one another,
    // because LLVM rejects a switch with a repeated case.
    for (int64_t i = 0; i < count; ++i)
        text += "\r\n\t\t" + x.type + " " + std::to_string(llvm_ValueAs(bias + values[i], x.dtype)) + ", label %" +
                llvm_LabelName(labels[i]);
    text += "\r\n\t]";
    llvm_Terminator(text);
}

void llvm_JumpPtr(IR_VREG* a) {
    llvm_WriteSpacedComment("jumpptr " + llvm_VregText(a));
    const LLVM_VALUE p = llvm_Cast(llvm_Load(a), dtype_Make(DTYPE_BASE_UBYTE, 1), nullptr);
    // Records that this procedure contains an indirect jump. LLVM needs the list of blocks such a
    // jump can reach, and llvm_BlockAddress may still add labels after this point, so a
    // one-character mark stands where the list belongs.
    llvmCtx.proc.indirect = true;
    // the procedure's label addresses are known at its end
    llvm_Terminator("indirectbr i8* " + p.text + ", [" + std::string(1, LLVM_MARK_BLOCKLIST) + "]");
}

// ---- block memory ----------------------------------------------------------------------------------------

void llvm_MemOp(int64_t op, IR_VREG* d, IR_VREG* s, int64_t bytes) {
    // The operand s means different things in the two operations. For MEMCLEAR it holds the number
    // of bytes, known at run time, and the bytes parameter is ignored; for MEMMOVE it holds the
    // source address and bytes is the length.
    if (op == AST_OP_MEMCLEAR) {
        llvm_WriteSpacedComment("memclear " + llvm_VregText(d));
        const LLVM_VALUE dst = llvm_BytePtr(llvm_Cast(llvm_Load(d), dtype_Make(DTYPE_BASE_UBYTE, 1), nullptr));
        // The length is brought to 64 bits because the i64 form of the memset intrinsic is the one
        // called.
        const LLVM_VALUE n = llvm_Cast(llvm_Load(s), DTYPE_BASE_LONGINT, nullptr);
        llvm_UseIntrinsic(LLVM_INTR_MEMSET);
        llvm_Insn("call void @llvm.memset.p0i8.i64( i8* " + dst.text + ", i8 0, i64 " + n.text + ", i1 false )");
    } else if (op == AST_OP_MEMMOVE) {
        llvm_WriteSpacedComment("memmove " + llvm_VregText(d) + " <= " + llvm_VregText(s));
        const LLVM_VALUE dst = llvm_Cast(llvm_Load(d), dtype_Make(DTYPE_BASE_UBYTE, 1), nullptr);
        const LLVM_VALUE src = llvm_Cast(llvm_Load(s), dtype_Make(DTYPE_BASE_UBYTE, 1), nullptr);
        llvm_Memcpy(dst, src, bytes);
    } else {
        err_ReportEx(21, ("the LLVM code generator has no memory operation " + std::to_string(op)).c_str(), 0,
                     ERR_FLAG_COMMA);
    }
}

// ---- variable arguments ----------------------------------------------------------------------------------

namespace {

// The address of a va_list: the place a memory operand names, or the
// pointer value of any other operand.
LLVM_VALUE vaListAddress(IR_VREG* v) {
    // The va_list intrinsics read and change the list in place, so they need the address of the
    // list, not its contents. For these three operand kinds that is the operand's own address; for
    // others the loaded value already is the pointer.
    if (v->kind == IR_VREGTYPE_VAR || v->kind == IR_VREGTYPE_IDX || v->kind == IR_VREGTYPE_PTR)
        return llvm_BytePtr(llvm_Address(v));
    return llvm_Cast(llvm_Load(v), bytePtr(), nullptr);
}

}  // namespace

void llvm_VaOp(int64_t op, IR_VREG* a, IR_VREG* b, IR_VREG* d) {
    switch (op) {
        case AST_OP_VA_START: {
            llvm_WriteSpacedComment("va_start " + llvm_VregText(a));
            const LLVM_VALUE ap = vaListAddress(a);
            llvm_UseIntrinsic(LLVM_INTR_VA_START);
            llvm_Insn("call void @llvm.va_start(i8* " + ap.text + ")");
            break;
        }
        case AST_OP_VA_END: {
            llvm_WriteSpacedComment("va_end " + llvm_VregText(a));
            const LLVM_VALUE ap = vaListAddress(a);
            llvm_UseIntrinsic(LLVM_INTR_VA_END);
            llvm_Insn("call void @llvm.va_end(i8* " + ap.text + ")");
            break;
        }
        case AST_OP_VA_COPY: {
            llvm_WriteSpacedComment("va_copy " + llvm_VregText(a) + " <= " + llvm_VregText(b));
            const LLVM_VALUE dst = vaListAddress(a);
            const LLVM_VALUE src = vaListAddress(b);
            llvm_UseIntrinsic(LLVM_INTR_VA_COPY);
            llvm_Insn("call void @llvm.va_copy(i8* " + dst.text + ", i8* " + src.text + ")");
            break;
        }
        case AST_OP_VA_ARG: {
            llvm_WriteSpacedComment("va_arg " + llvm_VregText(a));
            // Without a destination there is no type to read, so no instruction is emitted and the
            // list does not advance.
            if (!d) break;
            const LLVM_VALUE ap = vaListAddress(a);
            // The destination's type decides what va_arg reads, and with it how far the list moves
            // on. It must match the type of the argument that was passed.
            LLVM_VALUE v = llvm_Value(llvm_NewTemp(), dtype_Type(d->dtype), d->subtype);
            llvm_Insn(v.text + " = va_arg i8* " + ap.text + ", " + v.type);
            llvm_Define(d, v);
            break;
        }
        default: break;
    }
}
