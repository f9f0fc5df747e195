// Handlers of the one-operand operations: negation, NOT, absolute value and
// sign for the three operand classes, and the x87 functions. A float
// operand is the x87 top and the result is left there.
#include "backend/x86/stab.hpp"
#include "backend/x86/x86_emit.hpp"
#include "core/core.hpp"

namespace {

std::string T(const IR_VREG* v) { return x86_OperandText(v); }
int64_t size(const IR_VREG* v) { return x86_SizeOf(v->dtype); }
// Text of the low 32 bits of a 64-bit operand; hi gives the upper 32. Both work for registers,
// memory and immediates.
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
void insn(const char* text) { x86_WriteInsn(text); }

// ---- integers ------------------------------------------------------------------------------------

void opNegInt(IR_VREG* v) { x86_WriteInsn("neg " + T(v)); }

// The order is fixed, as neg sets the carry when the low half was not 0 and adc must read it at
// once. For the value 1 the low half becomes 0xFFFFFFFF with carry, the high half goes 0 to 1 and
// is negated to 0xFFFFFFFF, which together is -1.
void opNegLong(IR_VREG* v) {
    x86_WriteInsn("neg " + lo(v));
    x86_WriteInsn("adc " + hi(v) + ", 0");
    x86_WriteInsn("neg " + hi(v));
}

void opNotInt(IR_VREG* v) {
    // A boolean is 0 or 1, so only bit 0 may flip; not would turn 1 into 0xFE.
    if (dtype_Type(v->dtype) == DTYPE_BASE_BOOLEAN)
        x86_WriteInsn("xor " + T(v) + ", 1");
    else
        x86_WriteInsn("not " + T(v));
}

void opNotLong(IR_VREG* v) {
    x86_WriteInsn("not " + lo(v));
    x86_WriteInsn("not " + hi(v));
}

// Branch-free absolute value: R becomes 0 for a positive value and -1 for a negative one, and (v
// xor R) - R negates in the second case. For -5 this is 4 - (-1) = 5. The most negative value
// stays as it is.
void opAbsInt(IR_VREG* v) {
    int64_t r = x86_FindScratchReg(v, size(v) == 1);
    bool free = x86_MarkRegAndTestFree(0, r);
    std::string R = x86_RegName(v->dtype, r);
    // Push and pop use the 32-bit name even if the work is done in the byte or word part.
    if (!free) x86_Push(x86_Reg32(r));
    x86_Mov(R, T(v));
    // The shift copies the sign bit over the whole register: by 31 for 4 bytes, by 7 for 1 byte.
    x86_WriteInsn("sar " + R + ", " + std::to_string(8 * size(v) - 1));
    x86_WriteInsn("xor " + T(v) + ", " + R);
    x86_WriteInsn("sub " + T(v) + ", " + R);
    if (!free) x86_Pop(x86_Reg32(r));
}

// The same mask method on two halves. The mask comes from the high half, which holds the sign, and
// the low half is subtracted first because sbb needs its borrow.
void opAbsLong(IR_VREG* v) {
    int64_t r = x86_FindScratchReg(v, false);
    bool free = x86_MarkRegAndTestFree(0, r);
    std::string R = x86_Reg32(r);
    if (!free) x86_Push(R);
    x86_Mov(R, hi(v));
    x86_WriteInsn("sar " + R + ", 31");
    x86_WriteInsn("xor " + lo(v) + ", " + R);
    x86_WriteInsn("xor " + hi(v) + ", " + R);
    x86_WriteInsn("sub " + lo(v) + ", " + R);
    x86_WriteInsn("sbb " + hi(v) + ", " + R);
    if (!free) x86_Pop(R);
}

// One cmp serves both jumps, as mov leaves the flags alone. Zero leaves at je with the operand
// already 0, 7 leaves at jg with 1, and -3 falls through to -1.
void opSgnInt(IR_VREG* v) {
    std::string label = x86_NewLabel();
    x86_WriteInsn("cmp " + T(v) + ", 0");
    x86_WriteInsn("je " + label);
    x86_Mov(T(v), "1");
    x86_WriteInsn("jg " + label);
    x86_Mov(T(v), "-1");
    x86_WriteLabel(label);
}

void opSgnLong(IR_VREG* v) {
    std::string label = x86_NewLabel();
    int64_t r = x86_FindScratchReg(v, false);
    bool free = x86_MarkRegAndTestFree(0, r);
    std::string R = x86_Reg32(r);
    if (!free) x86_Push(R);
    // The low half is kept in R because the operand is overwritten with candidate results before
    // the low half is tested.
    x86_Mov(R, lo(v));
    x86_WriteInsn("cmp " + hi(v) + ", 0");
    x86_Mov(lo(v), "-1");
    x86_Mov(hi(v), "-1");
    x86_WriteInsn("jl " + label);
    x86_Mov(lo(v), "1");
    x86_Mov(hi(v), "0");
    x86_WriteInsn("jg " + label);
    // Reached only if the high half was 0; the operand now holds 1. The low half is unsigned here,
    // so the test is for not zero: 0x80000000 is a positive value.
    x86_WriteInsn("cmp " + R + ", 0");
    x86_WriteInsn("jne " + label);
    x86_Mov(lo(v), "0");
    x86_WriteLabel(label);
    if (!free) x86_Pop(R);
}

// ---- x87 ---------------------------------------------------------------------------------------------

// The x87 status word reaches the flags through ax, eax saved when busy.
void statusToFlags() {
    bool eaxFree = x86_MarkRegAndTestFree(0, X86_REG_EAX);
    if (!eaxFree) x86_Push("eax");
    insn("fnstsw ax");
    insn("sahf");
    // pop does not change the flags, so the caller can jump on what sahf loaded from ah.
    if (!eaxFree) x86_Pop("eax");
}

// -1, 0 or 1 as the runtime's SGN gives them (0 for a NaN).
void opSgnFlt(IR_VREG*) {
    std::string label = x86_NewLabel();
    // Both ways reach the same state: the flags of the value compared with 0, the value gone and a
    // 0 on top. The first needs fcomip, which came with the 686.
    if (x86_CpuLevel() >= TARGET_CPU_686) {
        insn("fldz");
        insn("fxch");
        insn("fcomip");
    } else {
        insn("ftst");
        statusToFlags();
        insn("fstp st(0)");
        insn("fldz");
    }
    // An unordered comparison sets the zero flag too, so a NaN leaves here with 0. The x87 loads
    // and pops that follow do not touch the flags, so ja still sees the comparison.
    x86_WriteInsn("jz " + label);
    insn("fstp st(0)");
    insn("fld1");
    x86_WriteInsn("ja " + label);
    insn("fchs");
    x86_WriteLabel(label);
}

// Leaves the old control word at [esp]. The caller must load it back and release those 4 bytes,
// with nothing else left on the stack in between. The register r is overwritten.
void setFpuRounding(const std::string& r, const char* mode) {
    insn("sub esp, 4");
    insn("fnstcw [esp]");
    x86_Mov(r, "[esp]");
    // The two rounding bits are cleared first, otherwise an old mode 10 combined with 01 would
    // give 11. For mode 11 the or sets both bits anyway.
    if (std::string(mode) != "11") x86_WriteInsn("and " + r + ", 0b1111001111111111");
    x86_WriteInsn("or " + r + ", 0b0000" + mode + "0000000000");
    x86_Push(r);
    insn("fldcw [esp]");
    insn("add esp, 4");
}

// st(0) rounded in place under a temporary rounding mode: "01" down, "11"
// toward zero. Every value is exact: frndint keeps large values, infinities
// and NaNs as they are.
void roundSt0(const char* mode) {
    int64_t r = x86_FindFreeReg(0);
    bool saved = r < 0;
    // With no register free, eax is saved below the control word, so it must be popped after the
    // control word has been released.
    if (saved) {
        r = X86_REG_EAX;
        x86_Push("eax");
    }
    setFpuRounding(x86_Reg32(r), mode);
    insn("frndint");
    insn("fldcw [esp]");
    insn("add esp, 4");
    if (saved) x86_Pop("eax");
}

// FLOOR without touching the control word: the value rounded by frndint in
// the current mode, corrected down by one where it lies above the value.
void floorCmov() {
    // For 2.7 in round-to-nearest, frndint gives 3 and the candidate below it is 2. fcomip
    // compares 2.7 with 3 and pops it, and as 2.7 is below, fcmovb takes the 2. For 2.2 the
    // rounded 2 is not above the value and stays.
    insn("fld st(0)");
    insn("frndint");
    insn("fld1");
    insn("fsubr st(0), st(1)");
    insn("fxch st(2)");
    insn("fcomip");
    insn("fcmovb st(0), st(1)");
    insn("fstp st(1)");
}

void opFloorFlt(IR_VREG*) {
    if (x86_CpuLevel() >= TARGET_CPU_686)
        floorCmov();
    else
        roundSt0("01");
}

// Truncation keeps the sign of the value, also of zero.
void opFixFlt(IR_VREG*) { roundSt0("11"); }

// x - FIX(x); an infinity has no fraction (zero of its sign, 1/x).
void opFracFlt(IR_VREG*) {
    std::string finite = x86_NewLabel();
    // After the subtraction and the exchange the value is on top and its fraction below it, so
    // that fxam classifies the value itself.
    insn("fld st(0)");
    roundSt0("11");
    insn("fsubr st(0), st(1)");
    insn("fxch");
    insn("fxam");
    bool eaxFree = x86_MarkRegAndTestFree(0, X86_REG_EAX);
    if (!eaxFree) x86_Push("eax");
    insn("fnstsw ax");
    // The mask keeps condition bits C0, C2 and C3 of the status word; C0 and C2 without C3 is the
    // class of an infinity. The pop after the comparison leaves the flags for jne.
    insn("and ah, 0x45");
    insn("cmp ah, 5");
    if (!eaxFree) x86_Pop("eax");
    x86_WriteInsn("jne " + finite);
    // For an infinity the subtraction has given a NaN. It is replaced by 1/x, a zero with the sign
    // of x, and the common exit then drops the value.
    insn("fld1");
    insn("fdiv st(0), st(1)");
    insn("fstp st(2)");
    x86_WriteLabel(finite);
    insn("fstp st(0)");
}

// A store to memory is what rounds the value to single precision, since the x87 register keeps
// more bits.
void opConvD2SFlt(IR_VREG*) {
    insn("sub esp, 4");
    insn("fstp dword ptr [esp]");
    insn("fld dword ptr [esp]");
    insn("add esp, 4");
}

void opNegFlt(IR_VREG*) { insn("fchs"); }
void opAbsFlt(IR_VREG*) { insn("fabs"); }
void opSinFlt(IR_VREG*) { insn("fsin"); }
void opCosFlt(IR_VREG*) { insn("fcos"); }
void opTanFlt(IR_VREG*) {
    // fptan pushes a 1 above the tangent, which has to be dropped.
    insn("fptan");
    insn("fstp st(0)");
}
void opAtanFlt(IR_VREG*) {
    insn("fld1");
    insn("fpatan");
}
// Builds s = sqrt(1 - x*x) above x; fpatan then gives the angle of st(1) over st(0). That is x
// over s for the arcsine and, after the exchange, s over x for the arccosine. fpatan looks at both
// signs, so x = -1 correctly gives pi.
void arcSinCos(bool cosine) {
    insn("fld st(0)");
    insn("fmul st(0), st(0)");
    insn("fld1");
    insn("fsubrp");
    insn("fsqrt");
    if (cosine) insn("fxch");
    insn("fpatan");
}
void opAsinFlt(IR_VREG*) { arcSinCos(false); }
void opAcosFlt(IR_VREG*) { arcSinCos(true); }
void opSqrtFlt(IR_VREG*) { insn("fsqrt"); }
// The reciprocal forms of the fast mode, exact on the x87.
void opRsqrtFlt(IR_VREG*) {
    insn("fsqrt");
    insn("fld1");
    insn("fdivrp");
}
void opRcpFlt(IR_VREG*) {
    insn("fld1");
    insn("fdivrp");
}
void opLogFlt(IR_VREG*) {
    // fyl2x multiplies the base-2 logarithm of the top by st(1), so ln 2 must lie below the value.
    insn("fldln2");
    insn("fxch");
    insn("fyl2x");
}
void opExpFlt(IR_VREG*) {
    // Computes 2 to the power t with t = x * log2(e). t is split into the rounded n and a rest f,
    // because f2xm1 accepts only -1 to 1. It yields 2^f - 1, so 1 is added back from the stack
    // before fscale multiplies by 2^n. The last line removes n.
    insn("fldl2e");
    insn("fmulp st(1), st");
    insn("fld st");
    insn("frndint");
    insn("fsub st(1), st");
    insn("fxch");
    insn("f2xm1");
    x86_Push("0x3f800000");
    insn("fadd dword ptr [esp]");
    insn("add esp, 4");
    insn("fscale");
    insn("fstp st(1)");
}
// Without an operand the top is exchanged with st(1).
void opFxchFlt(IR_VREG* v) { x86_WriteInsn("fxch " + x86_RegName(DTYPE_BASE_DOUBLE, v ? v->reg : 1)); }

}  // namespace

// Fills only the unary slot of these operations. The floating-point handlers ignore their operand
// and work on the x87 top, except for the exchange; the 64-bit integer ones work on two 32-bit
// halves.
void x86_InstallUnaryHandlers(EMIT_OP_HANDLERS& t) {
    t[EMIT_OP_NEG_I].unary = opNegInt;
    t[EMIT_OP_NEG_F].unary = opNegFlt;
    t[EMIT_OP_NEG_L].unary = opNegLong;
    t[EMIT_OP_NOT_I].unary = opNotInt;
    t[EMIT_OP_NOT_L].unary = opNotLong;
    t[EMIT_OP_ABS_I].unary = opAbsInt;
    t[EMIT_OP_ABS_F].unary = opAbsFlt;
    t[EMIT_OP_ABS_L].unary = opAbsLong;
    t[EMIT_OP_SGN_I].unary = opSgnInt;
    t[EMIT_OP_SGN_F].unary = opSgnFlt;
    t[EMIT_OP_SGN_L].unary = opSgnLong;
    t[EMIT_OP_FIX_F].unary = opFixFlt;
    t[EMIT_OP_FRAC_F].unary = opFracFlt;
    t[EMIT_OP_CONVD2S_F].unary = opConvD2SFlt;
    t[EMIT_OP_SIN_F].unary = opSinFlt;
    t[EMIT_OP_ASIN_F].unary = opAsinFlt;
    t[EMIT_OP_COS_F].unary = opCosFlt;
    t[EMIT_OP_ACOS_F].unary = opAcosFlt;
    t[EMIT_OP_TAN_F].unary = opTanFlt;
    t[EMIT_OP_ATAN_F].unary = opAtanFlt;
    t[EMIT_OP_SQRT_F].unary = opSqrtFlt;
    t[EMIT_OP_RSQRT_F].unary = opRsqrtFlt;
    t[EMIT_OP_RCP_F].unary = opRcpFlt;
    t[EMIT_OP_LOG_F].unary = opLogFlt;
    t[EMIT_OP_EXP_F].unary = opExpFlt;
    t[EMIT_OP_FLOOR_F].unary = opFloorFlt;
    t[EMIT_OP_FXCH_F].unary = opFxchFlt;
}

// The debug slot has one signature with four arguments for all four marks, so these wrappers drop
// what a mark does not use.
void x86_InstallDebugHandlers(EMIT_OP_HANDLERS& t) {
    t[EMIT_OP_DBG_LINEINI].debug = [](const void* a, const void* b, int64_t count, int64_t value) {
        stab_LineBegin(a, b, count, value);
    };
    t[EMIT_OP_DBG_LINEEND].debug = [](const void* a, const void* b, int64_t count, int64_t) {
        stab_LineEnd(a, b, count);
    };
    t[EMIT_OP_DBG_SCOPEINI].debug = [](const void* a, const void*, int64_t, int64_t) { stab_ScopeBeginMark(a); };
    t[EMIT_OP_DBG_SCOPEEND].debug = [](const void* a, const void*, int64_t, int64_t) { stab_ScopeEndMark(a); };
}
