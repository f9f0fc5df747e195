// Compare handlers: six relations for integers, 64-bit integers and x87
// floats, each as a jump to a label or as a value, with the IEEE answers for
// unordered operands and the negated float relations.
#include "backend/x86/x86_emit.hpp"
#include "core/core.hpp"
#include "symbols/mangle.hpp"

namespace {

// Emits the code of comparisons. A handler gets either a label, and jumps there if the relation
// holds, or a null label, and then writes a truth value into res. Integers are compared by one cmp
// or test, 64-bit integers half by half, and floats on the x87 stack with the help of a table that
// gives the condition, the operand order and the treatment of unordered operands. All paths rely
// on the processor flags surviving from the compare to the jump or set instruction, so only
// instructions that keep the flags may be written in between.
std::string T(const IR_VREG* v) { return x86_OperandText(v); }
bool isBoolean(const IR_VREG* v) { return v && dtype_Type(v->dtype) == DTYPE_BASE_BOOLEAN; }
std::string lo(const IR_VREG* v) {
    std::string t;
    x86_LongOperandTexts(v, &t, nullptr);
    return t;
}
std::string hi(const IR_VREG* v) {
    std::string t;
    x86_LongOperandTexts(v, nullptr, &t);
    return t;
}

// ---- integers ---------------------------------------------------------------------------------

void intCompare(IR_VREG* res, SYMBOL* label, const char* cond, IR_VREG* a, IR_VREG* b) {
    // test of a register with itself sets the flags as a compare with 0 does, with carry and
    // overflow clear, so signed and unsigned conditions both still work.
    if (x86_IsReg(a) && x86_IsImm(b) && b->value.i == 0)
        x86_WriteInsn("test " + T(a) + ", " + T(a));
    else
        x86_WriteInsn("cmp " + T(a) + ", " + x86_OperandText(b, x86_IsImm(b) ? a->dtype : DTYPE_INVALID));
    if (label) return x86_WriteInsn(std::string("j") + cond + " " + x86_SymName(label));
    std::string rt = T(res);
    if (x86_CpuLevel() > TARGET_CPU_386 && x86_IsReg(res)) {
        std::string r32 = x86_Reg32(res->reg);
        // edi and esi have no byte register for setcc, so dl is borrowed. If edx is live, the
        // first exchange parks it in the result register, and the second one brings it back while
        // delivering the result. Neither mov nor xchg changes the flags.
        if (res->reg == X86_REG_EDI || res->reg == X86_REG_ESI) {
            bool edxFree = x86_MarkRegAndTestFree(0, X86_REG_EDX);
            if (!edxFree) x86_Xchg("edx", r32);
            x86_WriteInsn(std::string("set") + cond + " dl");
            if (edxFree)
                x86_Mov(r32, "edx");
            else
                x86_Xchg("edx", r32);
        } else {
            x86_WriteInsn(std::string("set") + cond + " " + x86_RegName(DTYPE_BASE_BYTE, res->reg));
        }
        // setcc writes one byte and leaves the upper bits undefined. The shift moves bit 0 into
        // the carry and sbb spreads it over the register: 1 becomes -1 and 0 stays 0, whatever the
        // upper bits were.
        if (!isBoolean(res)) {
            x86_WriteInsn("shr " + rt + ", 1");
            x86_WriteInsn("sbb " + rt + ", " + rt);
        }
        return;
    }
    std::string end = x86_NewLabel();
    // The true value is loaded by mov, which keeps the flags for the jump; xor would destroy them
    // and so stands after it.
    x86_Mov(rt, isBoolean(res) ? "1" : "-1");
    x86_WriteInsn(std::string("j") + cond + " " + end);
    x86_WriteInsn("xor " + rt + ", " + rt);
    x86_WriteLabel(end);
}

// ---- 64-bit integers -----------------------------------------------------------------------------

void longCompare(IR_VREG* res, SYMBOL* label, const char* highTrue, const char* highFalse, const char* low,
                 IR_VREG* a, IR_VREG* b, bool equality) {
    // x is reached when the relation holds and f when it does not. With a caller's label x is that
    // label and f simply falls through; for a value x lies behind the instruction that clears res.
    std::string x = label ? x86_SymName(label) : x86_NewLabel();
    std::string f = x86_NewLabel();
    x86_WriteInsn("cmp " + hi(a) + ", " + hi(b));
    // res is written before the low halves are compared, so it must not share a register with the
    // low half of a or b.
    if (!label) x86_Mov(T(res), "-1");
    // The high halves decide unless they are equal. For an equality test, different high halves
    // mean false, hence the jump to f.
    x86_WriteInsn(std::string("j") + highTrue + " " + (equality ? f : x));
    if (highFalse && *highFalse) x86_WriteInsn(std::string("j") + highFalse + " " + f);
    // Reached only if the high halves leave the answer open. The low halves have no sign, so
    // callers pass an unsigned condition: a low half of 0xFFFFFFFF is above 1, though a signed
    // test would call it smaller.
    x86_WriteInsn("cmp " + lo(a) + ", " + lo(b));
    x86_WriteInsn(std::string("j") + low + " " + x);
    x86_WriteLabel(f);
    if (!label) {
        x86_WriteInsn("xor " + T(res) + ", " + T(res));
        x86_WriteLabel(x);
    }
}

// A 64-bit result is computed in its low register and copied to the high one.
bool isWide(const IR_VREG* res) { return res && emit_ClassOf(res->dtype) == EMIT_CLASS_L; }
// A null res, as may come with a label, passes through unchanged, and finishWide then does
// nothing.
IR_VREG* low32(IR_VREG* res) { return isWide(res) ? x86_Retyped(res, DTYPE_BASE_INTEGER) : res; }
void finishWide(IR_VREG* res) {
    // Copying is enough to widen the result, since -1 and 0 have equal halves.
    if (isWide(res)) x86_Mov(hi(res), lo(res));
}

// The signedness of a alone selects the conditions; the type of b is not looked at.
bool signedOf(const IR_VREG* a) { return x86_IsSigned(a->dtype); }

// ---- x87 ----------------------------------------------------------------------------------------

const X86_FCMP_ROW kX87Rows[24] = {
    {0, "e", "", false, true, false, false},   {1, "ne", "", true, false, false, false},
    {2, "a", "", false, false, false, false},  {3, "a", "", false, false, true, false},
    {4, "ae", "", false, false, false, false}, {5, "ae", "", false, false, true, false},
    {0, "ne", "", true, false, false, false},  {1, "e", "", false, true, false, false},
    {2, "a", "be", false, false, false, true}, {3, "a", "be", false, false, true, true},
    {4, "ae", "b", false, false, false, true}, {5, "ae", "b", false, false, true, true},
    {0, "e", "", false, true, false, false},   {1, "ne", "", true, false, false, false},
    {2, "a", "", false, false, false, false},  {3, "a", "", false, false, true, false},
    {4, "ae", "", false, false, false, false}, {5, "ae", "", false, false, true, false},
    {0, "ne", "", true, false, false, false},  {1, "e", "", false, true, false, false},
    {2, "be", "", false, false, false, false}, {3, "be", "", false, false, true, false},
    {4, "b", "", false, false, false, false},  {5, "b", "", false, false, true, false},
};

// The table has four groups of six relations: values, negated values, jumps, negated jumps. Bit 0
// of flags asks for the negation. A negated "less" as a jump is row 3 + 6 + 12 = 21: swap the
// operands and test "be", which also holds for unordered operands, as the negation of a false
// relation must.
const X86_FCMP_ROW& floatCompareRow(int64_t relation, int64_t flags, SYMBOL* label) {
    int64_t index = relation + ((flags & 1) ? 6 : 0) + (label ? 12 : 0);
    return kX87Rows[index];
}

// An integer in memory is loaded with its own instruction.
std::string fld(const IR_VREG* b) { return (dtype_Info(b->dtype).cls == DTYPE_CLASS_FLOAT ? "fld " : "fild ") + T(b); }

void floatCompare(IR_VREG* res, SYMBOL* label, IR_VREG* a, IR_VREG* b, const X86_FCMP_ROW& row) {
    (void)a;
    // fcomip sets the processor flags directly but takes only stack operands, so b is loaded if it
    // is in memory. It pops one operand and fstp pops the other without touching the flags.
    if (x86_CpuLevel() >= TARGET_CPU_686) {
        // With both on the stack a is in st(0). A swapped row wants b there, so that "less" can be
        // tested as "above", which is false for unordered operands, whereas "below" would be true.
        if (x86_IsReg(b)) {
            if (row.swap) x86_WriteInsn("fxch");
        } else {
            x86_WriteInsn(fld(b));
            // Loading b has put it on top, which is already the swapped order; the unswapped order
            // needs the exchange.
            if (!row.swap) x86_WriteInsn("fxch");
        }
        x86_WriteInsn("fcomip");
        x86_WriteInsn("fstp st(0)");
    } else {
        if (x86_IsReg(b)) {
            if (row.swap) x86_WriteInsn("fxch");
            // Pops both operands, so the x87 stack ends as on the newer processors.
            x86_WriteInsn("fcompp");
        } else if (row.swap || dtype_Info(b->dtype).cls != DTYPE_CLASS_FLOAT) {
            x86_WriteInsn(fld(b));
            if (!row.swap) x86_WriteInsn("fxch");
            x86_WriteInsn("fcompp");
        } else {
            // The direct memory form fits only a float operand in unswapped order; it compares
            // st(0) with memory and pops a.
            x86_WriteInsn("fcomp " + T(b));
        }
        // The status word goes through ax. eax needs no saving if it is free at a jump or is the
        // result register itself; otherwise it is pushed.
        bool mayClobber = label ? x86_MarkRegAndTestFree(0, X86_REG_EAX) : (x86_IsReg(res) && res->reg == X86_REG_EAX);
        if (!mayClobber) x86_Push("eax");
        x86_WriteInsn("fnstsw ax");
        // Copies the x87 condition bits into carry, parity and zero, the same flags fcomip sets,
        // so the code below serves both paths. The pop of eax does not change them.
        x86_WriteInsn("sahf");
        if (!mayClobber) x86_Pop("eax");
    }
    if (label)
        x86_FloatCondJump(row, x86_SymName(label));
    else
        x86_CompareToValue(res, row, x86_NewLabel());
}

// ---- the handlers ------------------------------------------------------------------------------

#define X86_INT_COMPARE(name, scond, ucond)                                                    \
    void name(IR_VREG* res, SYMBOL* label, IR_VREG* a, IR_VREG* b, int64_t) {                  \
        intCompare(low32(res), label, signedOf(a) ? scond : ucond, a, b);                      \
        finishWide(res);                                                                        \
    }
// Each line makes one handler from a signed and an unsigned condition. The flags argument goes
// unused here, so a negation asked for in it affects only the float handlers.
X86_INT_COMPARE(opCgtInt, "g", "a")
X86_INT_COMPARE(opCltInt, "l", "b")
X86_INT_COMPARE(opCeqInt, "e", "e")
X86_INT_COMPARE(opCneInt, "ne", "ne")
X86_INT_COMPARE(opCgeInt, "ge", "ae")
X86_INT_COMPARE(opCleInt, "le", "be")
#undef X86_INT_COMPARE

void opCgtLong(IR_VREG* res, SYMBOL* label, IR_VREG* a, IR_VREG* b, int64_t) {
    // The high halves carry the sign and use signed or unsigned conditions to match; the low
    // condition is unsigned in both cases.
    bool s = signedOf(a);
    longCompare(low32(res), label, s ? "g" : "a", s ? "l" : "b", "a", a, b, false);
    finishWide(res);
}
void opCltLong(IR_VREG* res, SYMBOL* label, IR_VREG* a, IR_VREG* b, int64_t) {
    bool s = signedOf(a);
    longCompare(low32(res), label, s ? "l" : "b", s ? "g" : "a", "b", a, b, false);
    finishWide(res);
}
void opCeqLong(IR_VREG* res, SYMBOL* label, IR_VREG* a, IR_VREG* b, int64_t) {
    // Different high halves give false at once; equal ones leave the answer to the low halves.
    longCompare(low32(res), label, "ne", "", "e", a, b, true);
    finishWide(res);
}
void opCneLong(IR_VREG* res, SYMBOL* label, IR_VREG* a, IR_VREG* b, int64_t) {
    // A difference in either half makes the relation true, so both jumps go the same way and no
    // early false exit is needed.
    longCompare(low32(res), label, "ne", "", "ne", a, b, false);
    finishWide(res);
}
void opCgeLong(IR_VREG* res, SYMBOL* label, IR_VREG* a, IR_VREG* b, int64_t) {
    bool s = signedOf(a);
    // Only the low condition includes equality. The high halves still need a strict one, because
    // when they are equal the low halves must decide.
    longCompare(low32(res), label, s ? "g" : "a", s ? "l" : "b", "ae", a, b, false);
    finishWide(res);
}
void opCleLong(IR_VREG* res, SYMBOL* label, IR_VREG* a, IR_VREG* b, int64_t) {
    bool s = signedOf(a);
    longCompare(low32(res), label, s ? "l" : "b", s ? "g" : "a", "be", a, b, false);
    finishWide(res);
}

#define X86_FLT_COMPARE(name, rel)                                                             \
    void name(IR_VREG* res, SYMBOL* label, IR_VREG* a, IR_VREG* b, int64_t flags) {            \
        floatCompare(low32(res), label, a, b, floatCompareRow(rel, flags, label));             \
        finishWide(res);                                                                        \
    }
// The number is the relation index into the table of float rows, so the two must keep the same
// order.
X86_FLT_COMPARE(opCeqFlt, 0)
X86_FLT_COMPARE(opCneFlt, 1)
X86_FLT_COMPARE(opCgtFlt, 2)
X86_FLT_COMPARE(opCltFlt, 3)
X86_FLT_COMPARE(opCgeFlt, 4)
X86_FLT_COMPARE(opCleFlt, 5)
#undef X86_FLT_COMPARE

}  // namespace

// Unordered operands set zero, parity and carry together, so "e" alone would hold for a NaN. The
// parity jump comes first and either goes to the target or skips the conditional jump, as the row
// says.
void x86_FloatCondJump(const X86_FCMP_ROW& row, const std::string& target) {
    std::string k;
    if (row.unorderedTrue) x86_WriteInsn("jp " + target);
    if (row.unorderedFalse) {
        k = x86_NewLabel();
        x86_WriteInsn("jp " + k);
    }
    x86_WriteInsn(std::string("j") + row.cond + " " + target);
    if (row.unorderedFalse) x86_WriteLabel(k);
}

void x86_CompareToValue(IR_VREG* res, const X86_FCMP_ROW& row, const std::string& end) {
    // Fast math drops the parity tests in this function, so unordered operands then follow the
    // bare condition; x86_FloatCondJump keeps its tests.
    bool fast = x86_FastMath();
    std::string rt = T(res);
    bool boolean = isBoolean(res);
    // A negated row holds the plain condition for the jump form and its opposite for setcc, such
    // as "a" and "be".
    const char* cond = row.negatedValue ? row.negCond : row.cond;
    if (x86_CpuLevel() == TARGET_CPU_386 || !x86_IsReg(res)) {
        // A negated row starts from 0 and keeps it if the plain relation holds. Otherwise, also
        // for unordered operands, it falls through to the true value.
        x86_Mov(rt, row.negatedValue ? "0" : boolean ? "1" : "-1");
        std::string k;
        if (!fast && row.unorderedTrue) x86_WriteInsn("jp " + end);
        if (!fast && row.unorderedFalse) {
            k = x86_NewLabel();
            x86_WriteInsn("jp " + k);
        }
        x86_WriteInsn(std::string("j") + row.cond + " " + end);
        if (!fast && row.unorderedFalse) x86_WriteLabel(k);
        if (row.negatedValue)
            x86_Mov(rt, boolean ? "1" : "-1");
        else
            x86_WriteInsn("xor " + rt + ", " + rt);
        x86_WriteLabel(end);
        return;
    }
    bool unordered = !fast && (row.unorderedTrue || row.unorderedFalse);
    // An unordered test needs two byte results at once, for which dl and dh are used, so edx is
    // borrowed unless it is the result register.
    if (res->reg == X86_REG_EDI || res->reg == X86_REG_ESI || unordered) {
        std::string r32 = x86_Reg32(res->reg);
        bool isEdx = res->reg == X86_REG_EDX;
        bool edxFree = isEdx || x86_MarkRegAndTestFree(0, X86_REG_EDX);
        if (!isEdx && !edxFree) x86_Xchg("edx", r32);
        // dh receives the parity answer and dl the condition. Both must be set before or/and,
        // which overwrite the flags. For "equal" with a NaN, setnp gives 0 and sete gives 1, and
        // the and yields 0; for "not equal", setp gives 1 and the or yields 1.
        if (!fast && row.unorderedTrue) x86_WriteInsn("setp\tdh");
        if (!fast && row.unorderedFalse) x86_WriteInsn("setnp\tdh");
        x86_WriteInsn(std::string("set") + cond + "\tdl");
        if (!fast && row.unorderedTrue) x86_WriteInsn("or dl, dh");
        if (!fast && row.unorderedFalse) x86_WriteInsn("and dl, dh");
        if (!isEdx) {
            if (edxFree)
                x86_Mov(r32, "edx");
            else
                x86_Xchg("edx", r32);
        }
    } else if (row.negatedValue) {
        x86_WriteInsn(std::string("set") + cond + "\t" + x86_RegName(DTYPE_BASE_BYTE, res->reg));
    } else {
        x86_WriteInsn(std::string("set") + cond + " " + x86_RegName(DTYPE_BASE_BYTE, res->reg));
    }
    // As in intCompare, only bit 0 counts, so what dh left in the upper bits is discarded on the
    // way to -1 or 0.
    if (!boolean) {
        x86_WriteInsn("shr " + rt + ", 1");
        x86_WriteInsn("sbb " + rt + ", " + rt);
    }
}

// Fills only the compare slots, for the integer, 64-bit and float classes. The same handler serves
// jumps and values, as the label it is given decides.
void x86_InstallCompareHandlers(EMIT_OP_HANDLERS& t) {
    t[EMIT_OP_CGT_I].compare = opCgtInt;
    t[EMIT_OP_CLT_I].compare = opCltInt;
    t[EMIT_OP_CEQ_I].compare = opCeqInt;
    t[EMIT_OP_CNE_I].compare = opCneInt;
    t[EMIT_OP_CGE_I].compare = opCgeInt;
    t[EMIT_OP_CLE_I].compare = opCleInt;
    t[EMIT_OP_CGT_L].compare = opCgtLong;
    t[EMIT_OP_CLT_L].compare = opCltLong;
    t[EMIT_OP_CEQ_L].compare = opCeqLong;
    t[EMIT_OP_CNE_L].compare = opCneLong;
    t[EMIT_OP_CGE_L].compare = opCgeLong;
    t[EMIT_OP_CLE_L].compare = opCleLong;
    t[EMIT_OP_CGT_F].compare = opCgtFlt;
    t[EMIT_OP_CLT_F].compare = opCltFlt;
    t[EMIT_OP_CEQ_F].compare = opCeqFlt;
    t[EMIT_OP_CNE_F].compare = opCneFlt;
    t[EMIT_OP_CGE_F].compare = opCgeFlt;
    t[EMIT_OP_CLE_F].compare = opCleFlt;
}
