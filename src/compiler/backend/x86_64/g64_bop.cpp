// Integer binary operations: arithmetic, logic, shifts, comparisons (as a
// value or a compare-and-branch) and division, in three forms: into a
// result register, into operand 1 (a self-operation), or a conditional
// jump. Registers that an instruction needs for itself (rcx for a shift
// count, rdx for a division) are emptied before any operand text names a
// register, so no operand is overwritten before it is read.
#include "backend/x86_64/g64_private.hpp"
#include "symbols/mangle.hpp"
#include "symbols/symbols.hpp"

namespace {

// Pointers compare as unsigned. A boolean does not count as unsigned even if its type is marked
// so, and thus does not turn a mixed comparison into an unsigned one.
bool isUnsignedOperand(const IR_VREG* v) {
    return dtype_IsPtr(v->dtype) || (dtype_Info(v->dtype).isSigned == 0 && dtype_Base(v->dtype) != DTYPE_BASE_BOOLEAN);
}

// The suffix for setcc and jcc. Unsigned order is read from the carry flag (a, b), signed order
// from sign and overflow (g, l); equality is the same for both.
const char* conditionOf(int64_t op, bool isUnsigned) {
    switch (op) {
        case AST_OP_EQ: return "e";
        case AST_OP_NE: return "ne";
        case AST_OP_GT: return isUnsigned ? "a" : "g";
        case AST_OP_LT: return isUnsigned ? "b" : "l";
        case AST_OP_GE: return isUnsigned ? "ae" : "ge";
        case AST_OP_LE: return isUnsigned ? "be" : "le";
        default: return "e";
    }
}

// The operator to use after the operands change places: 3 < x becomes x > 3. Equality and
// inequality stay.
int64_t mirrored(int64_t op) {
    switch (op) {
        case AST_OP_GT: return AST_OP_LT;
        case AST_OP_LT: return AST_OP_GT;
        case AST_OP_GE: return AST_OP_LE;
        case AST_OP_LE: return AST_OP_GE;
        default: return op;
    }
}

// Cuts the value to the operand's width and prints it as signed, so that it fits the instruction's
// immediate: 255 at one byte is written as -1, which has the same bits.
std::string immAt(int64_t v, int64_t bytes) {
    switch (bytes) {
        case 1: return g64_Dec(static_cast<int8_t>(v));
        case 2: return g64_Dec(static_cast<int16_t>(v));
        case 4: return g64_Dec(static_cast<int32_t>(v));
        default: return g64_Dec(v);
    }
}

// Apart from mov into a register, 64-bit instructions take only a 32-bit immediate that is
// sign-extended.
bool fitsImm32(int64_t v) { return v >= INT32_MIN && v <= INT32_MAX; }

// An immediate of a W-byte operand as a division of at least 32 bits reads
// it: a narrow one extended as the operation's type says.
int64_t divisionImm(int64_t v, int64_t w, bool isSigned) {
    if (w >= 8) return v;
    // For v = 200 at one byte immAt gives -56. A signed division uses that, an unsigned one masks
    // it back to 200. At 4 bytes no mask is needed, as the 32-bit register holds the same bits
    // either way.
    const int64_t n = std::stoll(immAt(v, w));
    return isSigned || w >= 4 ? n : n & ((int64_t{1} << (w * 8)) - 1);
}

// The operand converted to the integer type when its size differs.
void coerce(IR_VREG* v, DTYPE type) {
    // Immediates need no conversion, since immAt or divisionImm cuts them to the width when they
    // are written.
    if (v->kind == IR_VREGTYPE_IMM) return;
    // Integers of equal size differ only in how their bits are read, so a difference in sign alone
    // causes no conversion. Otherwise the operand itself is changed, not a copy.
    if (g64_TypeBytes(v->dtype) == g64_TypeBytes(type) && !g64_IsFloat(v->dtype)) return;
    g64_SetVregType(v, dtype_Type(type), nullptr);
}

// The text of operand 2 at the width: a register, an immediate that fits
// (else a register loaded with it), or memory with its size prefix unless
// memory is not allowed (then a register).
std::string secondOperand(IR_VREG* r, int64_t bytes, bool memoryAllowed, G64_PINS& pins) {
    if (r->kind == IR_VREGTYPE_IMM) {
        if (bytes < 8 || fitsImm32(r->value.i)) {
            G64_OPND o = g64_Operand(r, bytes, pins);
            return bytes < 8 ? immAt(r->value.i, bytes) : o.text;
        }
        // Only a 64-bit immediate outside the 32-bit range gets here, and mov into a register is
        // the one form that can carry it.
        int64_t t = g64_AllocRegister(g64_NewTempVreg());
        pins.pin(t);
        g64_WriteParts({"mov ", g64_RegName(t, 8), ", ", g64_Dec(r->value.i)});
        return g64_RegName(t, 8);
    }
    if (r->kind == IR_VREGTYPE_REG) {
        G64_OPND o = g64_Operand(r, bytes, pins);
        return o.text;
    }
    // An x86 instruction takes at most one memory operand, so callers pass false when operand 1 is
    // in memory or when reading the full width would go past a narrow variable.
    if (memoryAllowed && r->kind != IR_VREGTYPE_OFS) {
        G64_OPND o = g64_OperandNow(r, bytes, pins);
        return std::string(g64_SizePrefix(bytes)) + o.text;
    }
    int64_t t = g64_LoadToRegister(r, bytes, pins);
    return g64_RegName(t, bytes);
}

// Brings operand 1 into a register that belongs to the result's vreg, or to a new temporary if
// there is no result. The operation can then work there without changing operand 1.
int64_t resultRegister(IR_VREG* l, IR_VREG* res, int64_t bytes, G64_PINS& pins) {
    return g64_ValueInRegister(l, res ? res->reg : g64_NewTempVreg(), bytes, pins);
}

// An operand 1 that is no place (an immediate or an address) becomes a
// register operand, which the tree layer then reads as the operation's value.
void materialize(IR_VREG* l, int64_t bytes, G64_PINS& pins) {
    if (l->kind != IR_VREGTYPE_IMM && l->kind != IR_VREGTYPE_OFS) return;
    int64_t vreg = g64_NewTempVreg();
    // The load reads this copy, which still describes the immediate or address, while the caller's
    // operand is rewritten below as the register holding it.
    IR_VREG tmp = *l;
    IR_VREG fake{};
    fake.reg = vreg;
    int64_t r = resultRegister(&tmp, &fake, bytes, pins);
    (void)r;
    l->kind = IR_VREGTYPE_REG;
    l->reg = vreg;
    l->sym = nullptr;
    l->vidx = nullptr;
}

// Records in the register table that reg now holds vreg. Numbers outside the general registers are
// ignored.
void bind(int64_t reg, int64_t vreg) {
    if (reg >= 0 && reg < G64_GPR_COUNT) g64Ctx.regs[reg] = vreg;
}

// Called only by the forms with a result register; self-operations and jumps leave these two
// fields alone.
void noteFlagValue(IR_VREG* res, int64_t bytes) {
    g64Ctx.flagVreg = res->reg;
    g64Ctx.flagBytes = bytes;
}

// ---- arithmetic and logic ---------------------------------------------------------------------

void arithLine(int64_t op, const std::string& dst, const std::string& src, bool isBool, const std::string& acc) {
    switch (op) {
        case AST_OP_ADD:
            // The source is compared as text, which only an immediate can match. inc and dec do
            // not write the carry flag as add and sub do, so nothing after this may rely on the
            // carry.
            if (src == "1") g64_WriteParts({"inc ", dst});
            else if (src == "-1") g64_WriteParts({"dec ", dst});
            else g64_WriteParts({"add ", dst, ", ", src});
            break;
        case AST_OP_SUB:
            if (src == "1") g64_WriteParts({"dec ", dst});
            else if (src == "-1") g64_WriteParts({"inc ", dst});
            else g64_WriteParts({"sub ", dst, ", ", src});
            break;
        case AST_OP_AND: g64_WriteParts({"and ", dst, ", ", src}); break;
        case AST_OP_OR: g64_WriteParts({"or ", dst, ", ", src}); break;
        case AST_OP_XOR: g64_WriteParts({"xor ", dst, ", ", src}); break;
        // EQV is the negated xor. A boolean flips bit 0 only, so 1 EQV 1 goes 0 and then 1; other
        // integers flip all bits.
        case AST_OP_EQV:
            g64_WriteParts({"xor ", dst, ", ", src});
            g64_WriteLine(isBool ? "xor " + dst + ", 1" : "not " + dst);
            break;
        // IMP is (not dst) or src. dst is changed before src is read, so src has to be in another
        // place.
        case AST_OP_IMP:
            g64_WriteLine(isBool ? "xor " + dst + ", 1" : "not " + dst);
            g64_WriteParts({"or ", dst, ", ", src});
            break;
        default: break;
    }
    (void)acc;
}

// Chooses among three places for the result: a new register, the register of operand 1, or the
// memory of operand 1. The width w is that of operand 1, to which the caller has already converted
// operand 2.
void emitArith(int64_t op, IR_VREG* l, IR_VREG* r, IR_VREG* res, int64_t w) {
    G64_PINS pins;
    const bool isBool = dtype_Type(l->dtype) == DTYPE_BASE_BOOLEAN;
    if (res) {
        // narrow values are worked on at 32 bits: the low bytes are the result
        const int64_t rw = w < 4 ? 4 : w;
        // A narrow operand 2 may not stay in memory, because the 32-bit operation would read bytes
        // beyond it. The upper bits of the registers do not matter, as these operations carry only
        // upwards: 200 + 100 at one byte leaves 300, whose low byte is 44.
        std::string src = secondOperand(r, rw, w >= 4, pins);
        int64_t reg = resultRegister(l, res, w, pins);
        const std::string dst = g64_RegName(reg, rw);
        if (op == AST_OP_MUL) g64_WriteParts({"imul ", dst, ", ", src});
        else arithLine(op, dst, src, isBool, "");
        bind(reg, res->reg);
        noteFlagValue(res, w);
        return;
    }
    materialize(l, w, pins);
    if (l->kind == IR_VREGTYPE_REG) {
        const int64_t rw = w < 4 ? 4 : w;
        std::string src = secondOperand(r, rw, w >= 4, pins);
        // Looked up only after operand 2 has been prepared, since loading it may allocate
        // registers.
        int64_t reg = g64_RegisterOfVreg(l->reg);
        pins.pin(reg);
        const std::string dst = g64_RegName(reg, rw);
        if (op == AST_OP_MUL) g64_WriteParts({"imul ", dst, ", ", src});
        else arithLine(op, dst, src, isBool, "");
        return;
    }
    // into memory
    std::string src = secondOperand(r, w, false, pins);
    G64_OPND d = g64_OperandNow(l, w, pins);
    const std::string mem = std::string(g64_SizePrefix(w)) + d.text;
    // imul cannot write to memory, and EQV and IMP take two instructions. They work in a temporary
    // register that is stored back once at the end.
    if (op == AST_OP_MUL || op == AST_OP_EQV || op == AST_OP_IMP) {
        int64_t t = g64_AllocRegister(g64_NewTempVreg());
        pins.pin(t);
        const int64_t rw = w < 4 ? 4 : w;
        if (w < 4) g64_WriteParts({"movzx ", g64_RegName(t, 4), ", ", mem});
        else g64_WriteParts({"mov ", g64_RegName(t, w), ", ", mem});
        // The two-operand imul has no byte form, so a narrow product is formed at 32 bits with
        // operand 2 named at that width too. The store below writes back w bytes only.
        if (op == AST_OP_MUL)
            g64_WriteParts({"imul ", g64_RegName(t, rw), ", ", (w < 4 ? secondOperand(r, rw, false, pins) : src)});
        else arithLine(op, g64_RegName(t, w), src, isBool, "");
        g64_WriteParts({"mov ", mem, ", ", g64_RegName(t, w)});
        return;
    }
    arithLine(op, mem, src, isBool, "");
}

// ---- comparisons --------------------------------------------------------------------------------

void emitCompare(int64_t op, IR_VREG* l, IR_VREG* r, IR_VREG* res, SYMBOL* label) {
    // cmp accepts no immediate as its first operand, so the sides change places and the operator
    // is mirrored. With two immediates the first is loaded into a register further down.
    if (l->kind == IR_VREGTYPE_IMM && r->kind != IR_VREGTYPE_IMM) {
        std::swap(l, r);
        op = mirrored(op);
    }
    int64_t w = g64_TypeBytes(l->dtype);
    // A type without a size is compared at the full 8 bytes.
    if (w == 0) w = 8;
    if (l->kind != IR_VREGTYPE_IMM) coerce(r, l->dtype);
    // One unsigned side makes the whole comparison unsigned, so a 32-bit -1 against an unsigned 1
    // compares as 4294967295 and is greater.
    const bool isUnsigned = isUnsignedOperand(l) || isUnsignedOperand(r);
    const std::string cc = conditionOf(op, isUnsigned);
    G64_PINS pins;
    std::string first;
    bool firstInMemory = false;
    if (l->kind == IR_VREGTYPE_REG) {
        first = g64_Operand(l, w, pins).text;
    } else if (l->kind == IR_VREGTYPE_IMM || l->kind == IR_VREGTYPE_OFS) {
        first = g64_RegName(g64_LoadToRegister(l, w, pins), w);
    } else {
        G64_OPND o = g64_OperandNow(l, w, pins);
        first = std::string(g64_SizePrefix(w)) + o.text;
        firstInMemory = true;
    }
    std::string second = secondOperand(r, w, !firstInMemory, pins);
    int64_t reg = -1;
    if (!label) {
        if (!res) {
            g64_InternalError("comparison without result");
            return;
        }
        // The result register is allocated before cmp is written, so that the set instruction
        // follows cmp directly and finds its flags.
        reg = g64_AllocRegister(res->reg);
        pins.pin(reg);
    }
    g64_WriteParts({"cmp ", first, ", ", second});
    // The spill code stands between cmp and the jump, so it may consist only of instructions that
    // leave the flags alone, such as mov.
    if (label) {
        // every value goes to its slot: both paths leave the registers empty
        g64_SpillAll();
        g64_WriteParts({"j", cc, " ", g64_SymRef(label)}, G64_WRITE_RAW);
        return;
    }
    // set writes a single byte, so al is filled first and then widened. rax is used without
    // eviction here and in the division, which holds only as long as no vreg is kept in it.
    g64_WriteParts({"set", cc, " al"});
    g64_WriteParts({"movzx ", g64_RegName(reg, 4), ", al"});
    // True is -1 for integer results and 1 for booleans. The 32-bit movzx has already cleared the
    // upper half, so the 64-bit neg turns 1 into a full -1.
    if (dtype_Type(res->dtype) != DTYPE_BASE_BOOLEAN) g64_WriteParts({"neg ", g64_RegName(reg, 8)});
    noteFlagValue(res, 8);
}

// ---- shifts ------------------------------------------------------------------------------------

void emitShift(int64_t op, IR_VREG* l, IR_VREG* r, IR_VREG* res, int64_t w) {
    G64_PINS pins;
    // A left shift is the same for both signs; a right shift must bring in copies of the sign bit
    // for a signed operand 1 and zeros for an unsigned one.
    const char* mnemonic = op == AST_OP_SHL ? "shl " : g64_IsSignedType(l->dtype) ? "sar " : "shr ";
    std::string count;
    bool reserved = false;
    if (r->kind == IR_VREGTYPE_IMM) {
        // The same reduction the processor applies to a count in cl, so constant and variable
        // counts agree: 33 on a 32-bit value shifts by 1.
        count = g64_Dec(r->value.i & (w == 8 ? 63 : 31));
    } else {
        count = "cl";
        // If the count's vreg already lives in rcx it is used there and keeps the register
        // afterwards.
        const bool inRcx = r->kind == IR_VREGTYPE_REG && g64Ctx.regs[KREG_RCX] == r->reg;
        if (!inRcx) {
            // rcx is emptied before any operand text names a register
            g64_EvictRegister(KREG_RCX, 0);
            // Reserving rcx keeps the operands and the result out of it while cl holds the count.
            g64Ctx.regs[KREG_RCX] = G64_REG_RESERVED;
            reserved = true;
            int64_t cb = g64_TypeBytes(r->dtype);
            if (cb == 0) cb = 8;
            G64_OPND c = g64_OperandNow(r, cb, pins);
            // Only cl is read by the shift, so 32 bits of a wider count are enough. A count
            // narrower than 4 bytes in memory is widened instead, to avoid reading past it.
            if (r->kind == IR_VREGTYPE_REG) g64_WriteParts({"mov ecx, ", g64_RegName(c.reg, 4)});
            else if (cb >= 4) g64_WriteParts({"mov ecx, DWORD PTR ", c.text});
            else g64_WriteParts({"movzx ecx, ", g64_SizePrefix(cb), c.text});
        } else {
            pins.pin(KREG_RCX);
        }
        g64_MarkUsed(KREG_RCX);
    }
    if (res) {
        int64_t reg = resultRegister(l, res, w, pins);
        g64_WriteParts({mnemonic, g64_RegName(reg, w), ", ", count});
        bind(reg, res->reg);
        noteFlagValue(res, w);
    } else {
        materialize(l, w, pins);
        if (l->kind == IR_VREGTYPE_REG) {
            int64_t reg = g64_RegisterOfVreg(l->reg);
            pins.pin(reg);
            g64_WriteParts({mnemonic, g64_RegName(reg, w), ", ", count});
        } else {
            G64_OPND d = g64_OperandNow(l, w, pins);
            g64_WriteParts({mnemonic, g64_SizePrefix(w), d.text, ", ", count});
        }
    }
    // Released only if it was reserved here; otherwise rcx still belongs to the vreg of the count.
    if (reserved) g64Ctx.regs[KREG_RCX] = G64_REG_FREE;
}

// ---- division ----------------------------------------------------------------------------------

// The multiplier and shift that divide a signed 64-bit value by the
// constant d (|d| >= 2) through the high half of a product.
struct G64_MAGIC {
    // Read as signed. If its sign differs from that of d, divideByConstant corrects the product by
    // adding or subtracting the dividend.
    int64_t multiplier;
    // Shift applied to the high half, that is after a division by 2^64 that comes for free.
    int64_t shift;
};
// Searches for the smallest p from 64 up for which a rounded-up 2^p / |d| is exact enough for each
// 64-bit dividend. For d = 3 the loop runs once: q2 is (2^64 - 1) / 3, so the multiplier is (2^64
// + 2) / 3 and the shift 0.
G64_MAGIC signedMagic(int64_t d) {
    const uint64_t two63 = uint64_t{1} << 63;
    // Negated as unsigned, which is defined for the most negative value too.
    const uint64_t ad = d < 0 ? 0 - static_cast<uint64_t>(d) : static_cast<uint64_t>(d);
    const uint64_t t = two63 + (static_cast<uint64_t>(d) >> 63);
    // The largest dividend magnitude that leaves the remainder |d| - 1, the hardest case for the
    // approximation.
    const uint64_t anc = t - 1 - t % ad;
    int64_t p = 63;
    uint64_t q1 = two63 / anc, r1 = two63 - q1 * anc;
    uint64_t q2 = two63 / ad, r2 = two63 - q2 * ad;
    uint64_t delta = 0;
    // Each round doubles 2^p by doubling quotients and remainders, so 2^p itself, which would not
    // fit in 64 bits, is not needed.
    do {
        ++p;
        q1 *= 2;
        r1 *= 2;
        if (r1 >= anc) {
            ++q1;
            r1 -= anc;
        }
        q2 *= 2;
        r2 *= 2;
        if (r2 >= ad) {
            ++q2;
            r2 -= ad;
        }
        delta = ad - r2;
    } while (q1 < delta || (q1 == delta && r1 == 0));
    int64_t m = static_cast<int64_t>(q2 + 1);
    if (d < 0) m = static_cast<int64_t>(0 - static_cast<uint64_t>(m));
    return G64_MAGIC{m, p - 64};
}

// The dividend in rax (at the division's width, sign-extended from a
// narrower type) divided by the constant d: the quotient goes to rax, the
// remainder to rdx, as idiv leaves them.
void divideByConstant(int64_t d, int64_t dw, bool mod, G64_PINS& pins) {
    const G64_MAGIC mg = signedMagic(d);
    // This register keeps the dividend across imul, which overwrites both rax and rdx, so it must
    // not be rdx.
    const int64_t t = g64_AllocRegister(g64_NewTempVreg(), uint32_t{1} << KREG_RDX);
    pins.pin(t);
    const std::string x = g64_RegName(t, 8);
    // A 32-bit dividend is sign-extended to 64 bits, so one multiplier computation serves both
    // widths.
    g64_WriteLine(dw == 8 ? "mov " + x + ", rax" : "movsxd " + x + ", eax", G64_WRITE_RAW);
    g64_WriteParts({"mov rax, ", g64_Dec(mg.multiplier)}, G64_WRITE_RAW);
    g64_WriteParts({"imul ", x}, G64_WRITE_RAW);
    // A multiplier of 2^63 or more reads as negative, that is 2^64 too small. The high half is
    // then short by exactly one dividend, which is added here; the next line is the mirrored case
    // for a negative d.
    if (d > 0 && mg.multiplier < 0) g64_WriteParts({"add rdx, ", x}, G64_WRITE_RAW);
    if (d < 0 && mg.multiplier > 0) g64_WriteParts({"sub rdx, ", x}, G64_WRITE_RAW);
    if (mg.shift > 0) g64_WriteParts({"sar rdx, ", g64_Dec(mg.shift)}, G64_WRITE_RAW);
    // a negative quotient is rounded towards zero
    g64_WriteLine("mov rax, rdx", G64_WRITE_RAW);
    // Adds the sign bit to the quotient, since the high half is rounded down. For -7 / 3 it is -3,
    // and 1 more gives -2; the remainder is then -7 - (-6) = -1.
    g64_WriteLine("shr rax, 63", G64_WRITE_RAW);
    g64_WriteLine("add rdx, rax", G64_WRITE_RAW);
    if (!mod) {
        g64_WriteLine("mov rax, rdx", G64_WRITE_RAW);
    } else {
        // The three-operand imul takes only a 32-bit immediate. A larger divisor goes through rax,
        // which is free again at this point.
        if (d >= INT32_MIN && d <= INT32_MAX) {
            g64_WriteParts({"imul rax, rdx, ", g64_Dec(d)}, G64_WRITE_RAW);
        } else {
            g64_WriteParts({"mov rax, ", g64_Dec(d)}, G64_WRITE_RAW);
            g64_WriteLine("imul rax, rdx", G64_WRITE_RAW);
        }
        g64_WriteParts({"sub ", x, ", rax"}, G64_WRITE_RAW);
        g64_WriteParts({"mov rdx, ", x}, G64_WRITE_RAW);
    }
    g64Ctx.regs[t] = G64_REG_FREE;
}

// Works through rax and rdx for each kind of division: the divisor is prepared first, then the
// dividend goes to rax, and at the end rax holds the quotient or rdx the remainder. That shared
// ending lets one piece of code store the result.
void emitDivision(int64_t op, IR_VREG* l, IR_VREG* r, IR_VREG* res, int64_t w) {
    G64_PINS pins;
    // rdx is emptied before any operand text names a register
    g64_EvictRegister(KREG_RDX, 0);
    // rdx stays reserved until the result has been copied or its target is known, so no operand
    // lands in it. Both exits below must release it.
    g64Ctx.regs[KREG_RDX] = G64_REG_RESERVED;
    g64_MarkUsed(KREG_RDX);
    if (!res) materialize(l, w, pins);
    const bool isSigned = g64_IsSignedType(l->dtype);
    const bool mod = op == AST_OP_MOD;
    // narrow values divide at 32 bits, where no quotient overflows
    const int64_t dw = w < 4 ? 4 : w;
    const std::string acc = g64_RegName(KREG_RAX, dw);
    const std::string rdxName = g64_RegName(KREG_RDX, dw);

    // the divisor: a register or memory of the division's width
    std::string divisor;
    bool minusOne = false;
    bool mayBeMinusOne = isSigned;
    int64_t constantDivisor = 0;   // a signed division by a constant: by multiplication
    if (r->kind == IR_VREGTYPE_IMM) {
        const int64_t v = divisionImm(r->value.i, w, isSigned);
        minusOne = isSigned && v == -1;
        mayBeMinusOne = false;
        // The values 0, 1 and the most negative one take the ordinary idiv: signedMagic needs at
        // least 2 in magnitude, and a zero divisor must still trap at run time. -1 is handled on
        // its own.
        if (isSigned && v != 0 && v != 1 && v != -1 && v != INT64_MIN) constantDivisor = v;
        // Neither div nor idiv accepts an immediate, so the constant has to be in a register.
        if (!minusOne && constantDivisor == 0) {
            int64_t t = g64_AllocRegister(g64_NewTempVreg());
            pins.pin(t);
            g64_WriteParts({"mov ", g64_RegName(t, dw), ", ", g64_Dec(v)});
            divisor = g64_RegName(t, dw);
        }
    } else if (w < 4) {
        int64_t cb = g64_TypeBytes(r->dtype);
        G64_OPND o = g64_OperandNow(r, cb, pins);
        int64_t t = g64_AllocRegister(g64_NewTempVreg());
        pins.pin(t);
        // Both sides of a narrow division are widened to 32 bits by the same signedness, so the
        // quotient of the wide values is the right one: -128 / -1 is 128 and does not trap.
        g64_WriteParts({isSigned ? "movsx " : "movzx ", g64_RegName(t, 4), ", ",
                        (o.isMem() ? std::string(g64_SizePrefix(w)) + o.text : std::string(g64_RegName(o.reg, w)))});
        divisor = g64_RegName(t, 4);
    } else {
        divisor = secondOperand(r, w, true, pins);
    }

    // the dividend into rax
    std::string dividendDst;
    int64_t dividendReg = -1;
    // With a result register operand 1 is only read, whatever it is. The other branch is the
    // self-operation on memory, which also keeps the address text for the store at the end, so the
    // registers it names must stay unchanged until then.
    if (l->kind == IR_VREGTYPE_REG || l->kind == IR_VREGTYPE_IMM || l->kind == IR_VREGTYPE_OFS || res) {
        if (l->kind == IR_VREGTYPE_IMM) {
            g64_WriteParts({"mov ", acc, ", ", g64_Dec(divisionImm(l->value.i, w, isSigned))});
        } else {
            G64_OPND o = g64_OperandNow(l, w, pins);
            if (l->kind == IR_VREGTYPE_OFS) g64_WriteParts({"lea rax, ", o.text});
            else if (w < 4)
                g64_WriteParts(
                    {isSigned ? "movsx eax, " : "movzx eax, ",
                     (o.isMem() ? std::string(g64_SizePrefix(w)) + o.text : std::string(g64_RegName(o.reg, w)))});
            else g64_WriteParts({"mov ", acc, ", ", (o.isMem() ? std::string(g64_SizePrefix(w)) + o.text : o.text)});
            // Remembered because a self-operation has to put the result back into this register.
            if (l->kind == IR_VREGTYPE_REG && !res) dividendReg = o.reg;
        }
    } else {
        G64_OPND o = g64_OperandNow(l, w, pins);
        dividendDst = std::string(g64_SizePrefix(w)) + o.text;
        if (w < 4) g64_WriteParts({isSigned ? "movsx eax, " : "movzx eax, ", dividendDst});
        else g64_WriteParts({"mov ", acc, ", ", dividendDst});
    }

    if (constantDivisor != 0) {
        divideByConstant(constantDivisor, dw, mod, pins);
    } else if (minusOne) {
        // the quotient wraps instead of trapping; the remainder is 0
        if (mod) g64_WriteLine("xor edx, edx");
        else g64_WriteParts({"neg ", acc});
    } else if (isSigned && mayBeMinusOne && w >= 4) {
        std::string neg = sym_NewLabelName();
        std::string done = sym_NewLabelName();
        g64_WriteParts({"cmp ", divisor, ", -1"}, G64_WRITE_RAW);
        g64_WriteParts({"je ", neg}, G64_WRITE_RAW);
        // idiv divides the double-width value in rdx and rax, so the sign of rax has to fill rdx
        // first. The unsigned branch clears rdx for the same reason.
        g64_WriteLine(dw == 8 ? "cqo" : "cdq");
        g64_WriteParts({"idiv ", divisor}, G64_WRITE_RAW);
        g64_WriteParts({"jmp ", done}, G64_WRITE_RAW);
        g64_WriteParts({neg, ":"}, G64_WRITE_RAW);
        if (mod) g64_WriteLine("xor edx, edx", G64_WRITE_RAW);
        else g64_WriteParts({"neg ", acc}, G64_WRITE_RAW);
        g64_WriteParts({done, ":"}, G64_WRITE_RAW);
        g64_TrackRegisterUse("idiv " + divisor);
    } else if (isSigned) {
        g64_WriteLine(dw == 8 ? "cqo" : "cdq");
        g64_WriteParts({"idiv ", divisor});
    } else {
        g64_WriteLine("xor edx, edx");
        g64_WriteParts({"div ", divisor});
    }
    const std::string from = mod ? rdxName : acc;
    if (res) {
        // rdx stays reserved: the result's register is another one
        int64_t reg = g64_AllocRegister(res->reg);
        g64_WriteParts({"mov ", g64_RegName(reg, dw), ", ", from});
        g64Ctx.regs[KREG_RDX] = G64_REG_FREE;
        noteFlagValue(res, w);
        return;
    }
    g64Ctx.regs[KREG_RDX] = G64_REG_FREE;
    if (dividendReg >= 0) {
        // the register of operand 1 takes the result, as it keeps the operand's vreg
        g64_WriteParts({"mov ", g64_RegName(dividendReg, dw), ", ", from});
        bind(dividendReg, l->reg);
        return;
    }
    // The store is w bytes wide, although a narrow division ran at 32 bits, so neighbouring memory
    // is not touched.
    if (!dividendDst.empty()) g64_WriteParts({"mov ", dividendDst, ", ", g64_RegName(mod ? KREG_RDX : KREG_RAX, w)});
}

}  // namespace

// Entry for binary operations. res set means a value in a new register, label a
// compare-and-branch, and neither an operation on operand 1 in place. Operands may be rewritten on
// the way, by conversion or by materialize.
void g64_EmitBop(int64_t op, IR_VREG* l, IR_VREG* r, IR_VREG* res, SYMBOL* label, int64_t negate) {
    g64_OpBegin();
    if (!l || !r) {
        g64_InternalError("binary operation without operands");
        return;
    }
    if (g64_IsFloat(l->dtype) || g64_IsFloat(r->dtype)) {
        g64_EmitFloatBop(op, l, r, res, label, negate);
        return;
    }
    // Relies on the comparison operators having consecutive numbers from EQ to LE. They are sent
    // off before the size check, because emitCompare treats a type without a size as 8 bytes.
    if (op >= AST_OP_EQ && op <= AST_OP_LE) {
        emitCompare(op, l, r, res, label);
        return;
    }
    int64_t w = g64_TypeBytes(l->dtype);
    if (w == 0) {
        g64_InternalError("BOP datatype not handled 01 = " + g64_Dec(l->dtype));
        return;
    }
    // A shift count keeps its own type, as it only has to reach cl; the other operations need both
    // operands at the width of operand 1.
    if (op != AST_OP_SHL && op != AST_OP_SHR) coerce(r, l->dtype);
    switch (op) {
        case AST_OP_ADD:
        case AST_OP_SUB:
        case AST_OP_MUL:
        case AST_OP_AND:
        case AST_OP_OR:
        case AST_OP_XOR:
        case AST_OP_EQV:
        case AST_OP_IMP: emitArith(op, l, r, res, w); break;
        case AST_OP_SHL:
        case AST_OP_SHR: emitShift(op, l, r, res, w); break;
        case AST_OP_INTDIV:
        case AST_OP_MOD: emitDivision(op, l, r, res, w); break;
        default: g64_InternalError("op int needs to be coded : " + g64_Dec(op)); break;
    }
}
