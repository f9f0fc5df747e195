// The SSE floating-point unit of the 32-bit generator: float values live in
// xmm0 to xmm6 (xmm7 is every handler's scratch), and these handlers are
// written over the module's copy of the x87 table. A float register whose
// in-xmm flag is 0 still has its value in st(0) (a call's result); the x87
// unit also does what SSE lacks (64-bit and boolean conversions, the
// transcendental functions, rounding), through a stack slot at [esp].
#include <cstdint>

#include "backend/x86/x86_emit.hpp"
#include "core/core.hpp"
#include "symbols/symbols.hpp"

namespace {

const EMIT_OP_HANDLERS& x87() { return x86_PristineHandlers(); }

std::string T(const IR_VREG* v) { return x86_OperandText(v); }
// The bracketed address alone, at an extra offset.
std::string bare(const IR_VREG* v, int64_t ofs = 0) { return x86_OperandText(v, DTYPE_INVALID, ofs, false, false); }
// The element at an extra offset, with the size keyword of its type.
std::string at(const IR_VREG* v, int64_t ofs) { return x86_OperandText(v, DTYPE_INVALID, ofs, false, true); }
std::string n10(int64_t n) { return std::to_string(n); }
void insn(const std::string& text) { x86_WriteInsn(text); }

// Element size: 4 single, 8 double.
int64_t fsize(const IR_VREG* v) { return x86_SizeOf(v->dtype) > 4 ? 8 : 4; }
bool isDouble(const IR_VREG* v) { return fsize(v) == 8; }
std::string scalarMove(int64_t n) { return n == 8 ? "movlpd " : "movss "; }
std::string stackSlot(int64_t n) { return n == 8 ? "qword ptr [esp]" : "dword ptr [esp]"; }
// "s " or "d " after a stem: the precision of the operation.
const char* prec(const IR_VREG* v) { return isDouble(v) ? "d " : "s "; }

// A register whose value is still in st(0).
bool pending(const IR_VREG* v) { return x86_IsReg(v) && v->sse == 0; }

// st(0) into the register r (popped), converted to r's precision.
void st0ToXmm(const IR_VREG* r) {
    int64_t n = fsize(r);
    insn("sub esp, " + n10(n));
    insn("fstp " + stackSlot(n));
    insn(scalarMove(n) + T(r) + ", " + stackSlot(n));
    insn("add esp, " + n10(n));
}

// A copy of the xmm register's value pushed on the x87 stack.
void xmmToSt0(const IR_VREG* s) {
    int64_t n = fsize(s);
    insn("sub esp, " + n10(n));
    insn(scalarMove(n) + stackSlot(n) + ", " + T(s));
    insn("fld " + stackSlot(n));
    insn("add esp, " + n10(n));
}

// The value of s on the x87 top: an xmm register's copy, a memory operand
// loaded, a pending value as it is.
void toSt0(const IR_VREG* s) {
    if (!x86_IsReg(s)) insn("fld " + T(s));
    else if (s->sse != 0) xmmToSt0(s);
}

// The same into the slot already reserved at [esp].
void toSt0Reserved(const IR_VREG* s) {
    if (!x86_IsReg(s)) return insn("fld " + T(s));
    if (s->sse == 0) return;
    int64_t n = fsize(s);
    insn(scalarMove(n) + stackSlot(n) + ", " + T(s));
    insn("fld " + stackSlot(n));
}

// At most one operand of an instruction is pending: it is fetched first.
void fetch(const IR_VREG* a, const IR_VREG* b = nullptr) {
    if (pending(a)) st0ToXmm(a);
    else if (pending(b)) st0ToXmm(b);
}

// The operand an x87 handler reads from st(0).
IR_VREG* onX87(IR_VREG* s) {
    if (!x86_IsReg(s)) return s;
    if (s->sse != 0) xmmToSt0(s);
    return s;
}

// A constant read from memory, aligned and padded to 16 bytes; its text with
// the keyword of textType.
std::string constant(uint64_t bits, DTYPE type, DTYPE textType) {
    SYMBOL* lit = sym_AddHexLiteralVar(bits, type);
    if (!lit) return "0";
    x86_AlignLiteral16(lit);
    IR_VREG v{};
    v.kind = IR_VREGTYPE_VAR;
    v.dtype = type;
    v.reg = -1;
    v.sym = lit;
    v.ofs = lit->ofs;
    return x86_OperandText(&v, textType);
}
// A mask or constant of the operand's precision, read 16 bytes wide.
std::string mask(const IR_VREG* v, uint64_t single, uint64_t dbl) {
    return isDouble(v) ? constant(dbl, DTYPE_BASE_ULONGINT, DTYPE_BASE_XMMWORD)
                       : constant(single, DTYPE_BASE_UINTEGER, DTYPE_BASE_XMMWORD);
}
// A scalar constant of the operand's precision.
std::string scalar(const IR_VREG* v, uint64_t single, uint64_t dbl) {
    return isDouble(v) ? constant(dbl, DTYPE_BASE_ULONGINT, DTYPE_BASE_DOUBLE)
                       : constant(single, DTYPE_BASE_UINTEGER, DTYPE_BASE_SINGLE);
}

// A packed memory operand into xmm7, no byte read beyond its elements.
void loadPackedToXmm7(const IR_VREG* s) {
    if (isDouble(s)) return insn("movupd xmm7, " + bare(s));
    if (s->vector == 2) return insn("movlps xmm7, " + bare(s));
    if (s->vector == 3) {
        insn("movss xmm7, " + at(s, 8));
        insn("movlhps xmm7, xmm7");
        return insn("movlps xmm7, " + bare(s));
    }
    insn("movups xmm7, " + bare(s));
}

// The source converted into xmm7 when the precisions differ.
bool convertSourceToXmm7(const IR_VREG* d, const IR_VREG* s, const std::string& S) {
    bool packed = s->vector != 0;
    if (!isDouble(d) && isDouble(s)) {
        insn((packed ? "cvtpd2ps xmm7, " : "cvtsd2ss xmm7, ") + S);
        return true;
    }
    if (isDouble(d) && !isDouble(s)) {
        insn((packed ? "cvtps2pd xmm7, " : "cvtss2sd xmm7, ") + S);
        return true;
    }
    return false;
}

// ---- transfers through the x87 unit ---------------------------------------------------------------

void opLoadFltFromBool(IR_VREG* d, IR_VREG* s) {
    x87()[EMIT_OP_LOAD_F_B].binary(d, s);
    st0ToXmm(d);
}

void opLoadBoolFromFlt(IR_VREG* d, IR_VREG* s) { x87()[EMIT_OP_LOAD_B_F].binary(d, onX87(s)); }

void opLoadFltFromLong(IR_VREG* d, IR_VREG* s) {
    x87()[EMIT_OP_LOAD_F_L].binary(d, s);
    if (d->sse != 0) st0ToXmm(d);
}

// Signed and unsigned destinations alike through the x87 handler, which
// converts values from 2^63 on into an unsigned pair correctly.
void opLoadLongFromFlt(IR_VREG* d, IR_VREG* s) { x87()[EMIT_OP_LOAD_L_F].binary(d, onX87(s)); }
void opStoreLongFromFlt(IR_VREG* d, IR_VREG* s) { x87()[EMIT_OP_STORE_L_F].binary(d, onX87(s)); }

// ---- integers and floats ------------------------------------------------------------------------------

bool unsigned4(const IR_VREG* v) { return x86_SizeOf(v->dtype) == 4 && !x86_IsSigned(v->dtype); }

// Float to integer: the register R32 receives the rounded value.
void convertToInt(const std::string& R32, IR_VREG* d, IR_VREG* s) {
    if (s->sse == 0 && x86_IsReg(s)) {
        insn("sub esp, 4");
        insn(x86_SizeOf(d->dtype) == 2 ? "fistp word ptr [esp]" : "fistp dword ptr [esp]");
        return x86_Pop(R32);
    }
    const char* c = isDouble(s) ? "d" : "s";
    if (x86_SizeOf(d->dtype) == 2 && x86_IsSigned(d->dtype)) {
        // a short saturates
        std::string src = T(s);
        if (!x86_IsReg(s)) {
            insn(scalarMove(fsize(s)) + "xmm7, " + src);
            src = "xmm7";
        }
        insn(std::string("cvtp") + c + "2dq xmm7, " + src);
        insn("packssdw xmm7, xmm7");
        return insn("movd " + R32 + ", xmm7");
    }
    insn(std::string("cvts") + c + "2si " + R32 + ", " + T(s));
}

// Unsigned 32-bit destinations: converted as a 64-bit integer, the low dword kept.
void unsignedFromFlt(IR_VREG* d, IR_VREG* s) {
    insn("sub esp, 8");
    toSt0Reserved(s);
    insn("fistp qword ptr [esp]");
    x86_Pop(T(d));
    insn("add esp, 4");
}

// A scratch for a memory destination: none of both operands' registers.
X86_SCRATCH scratchFor(IR_VREG* d, IR_VREG* s) {
    bool byte = x86_SizeOf(d->dtype) == 1;
    return byte ? x86_TakeScratch(d, true, s) : x86_TakeScratch(s, false, d);
}

void opLoadIntFromFlt(IR_VREG* d, IR_VREG* s) {
    if (unsigned4(d)) return unsignedFromFlt(d, s);
    if (x86_IsReg(d)) return convertToInt(x86_Reg32(d->reg), d, s);
    X86_SCRATCH t = scratchFor(d, s);
    convertToInt(t.r32(), d, s);
    x86_Mov(T(d), x86_RegName(d->dtype, t.reg));
    t.restore();
}

void opStoreIntFromFlt(IR_VREG* d, IR_VREG* s) {
    if (unsigned4(d)) return unsignedFromFlt(d, s);
    int64_t ds = x86_SizeOf(d->dtype);
    if (ds == 2 && x86_IsSigned(d->dtype) && !x86_IsReg(d)) {
        insn("sub esp, 8");
        toSt0Reserved(s);
        insn("fistp " + T(d));
        return insn("add esp, 8");
    }
    if (x86_IsReg(d)) {
        if (ds == 4 && s->sse == 0 && x86_IsReg(s)) {
            insn("sub esp, 4");
            insn("fistp dword ptr [esp]");
            return x86_Pop(T(d));
        }
        return convertToInt(x86_Reg32(d->reg), d, s);
    }
    X86_SCRATCH t = scratchFor(d, s);
    if (s->sse == 0 && x86_IsReg(s)) {
        insn("sub esp, 4");
        insn("fistp dword ptr [esp]");
        x86_Mov(t.r32(), "dword ptr [esp]");
        insn("add esp, 4");
    } else {
        insn(std::string(isDouble(s) ? "cvtsd2si " : "cvtss2si ") + t.r32() + ", " + T(s));
    }
    x86_Mov(T(d), x86_RegName(d->dtype, t.reg));
    t.restore();
}

// The integer source as a 32-bit operand cvtsi2s* reads: the source itself
// or a scratch it is widened into.
std::string intSource(IR_VREG* s, IR_VREG* d, X86_SCRATCH* t) {
    if (x86_SizeOf(s->dtype) == 4 && !x86_IsImm(s)) return T(s);
    *t = x86_TakeScratch(s, false, d);
    if (x86_IsImm(s)) x86_Mov(t->r32(), T(s));
    else insn((x86_IsSigned(s->dtype) ? "movsx " : "movzx ") + t->r32() + ", " + T(s));
    return t->r32();
}

void opLoadFltFromInt(IR_VREG* d, IR_VREG* s) {
    std::string D = T(d);
    const char* c = isDouble(d) ? "sd " : "ss ";
    if (unsigned4(s)) {
        // two exact 16-bit halves: high * 65536 + low rounds once
        std::string K = scalar(d, 0x47800000, 0x40f0000000000000);
        X86_SCRATCH t = x86_TakeScratch(s, false, d);
        x86_Mov(t.r32(), T(s));
        insn("and " + t.r32() + ", 0xFFFF");
        insn(std::string("cvtsi2") + c + D + ", " + t.r32());
        x86_Mov(t.r32(), T(s));
        insn("shr " + t.r32() + ", 16");
        insn(std::string("cvtsi2") + c + "xmm7, " + t.r32());
        insn(std::string("mul") + c + "xmm7, " + K);
        insn(std::string("add") + c + D + ", xmm7");
        t.restore();
    } else {
        X86_SCRATCH t{-1, false};
        std::string I = intSource(s, d, &t);
        insn(std::string("cvtsi2") + c + D + ", " + I);
        if (t.reg >= 0) t.restore();
    }
    if (d->sse != 1) {
        int64_t n = fsize(d);
        insn("sub esp, " + n10(n));
        insn(scalarMove(n) + "[esp], " + D);
        insn("fld " + stackSlot(n));
        insn("add esp, " + n10(n));
    }
}

void opStoreFltFromInt(IR_VREG* d, IR_VREG* s) {
    if (unsigned4(s)) {
        x86_Push("0");
        x86_Push(T(s));
        insn("fild qword ptr [esp]");
        insn("add esp, 8");
        return insn("fstp " + T(d));
    }
    X86_SCRATCH t{-1, false};
    std::string I = intSource(s, d, &t);
    insn(std::string(isDouble(d) ? "cvtsi2sd" : "cvtsi2ss") + " xmm7, " + I);
    insn(scalarMove(fsize(d)) + T(d) + ", xmm7");
    if (t.reg >= 0) t.restore();
}

// ---- floats --------------------------------------------------------------------------------------------

void opLoadFltFromFlt(IR_VREG* d, IR_VREG* s) {
    if (d->sse == 0) {
        // wanted in st(0): the procedure's result
        if (x86_IsReg(s)) return toSt0(s);
        return insn("fld " + T(s));
    }
    if (pending(s)) return st0ToXmm(d);
    std::string D = T(d);
    bool packed = s->vector != 0;
    if (fsize(d) != fsize(s)) {
        const char* cv = isDouble(s) ? (packed ? "cvtpd2ps " : "cvtsd2ss ") : (packed ? "cvtps2pd " : "cvtss2sd ");
        return insn(cv + D + ", " + (x86_IsReg(s) ? T(s) : packed ? bare(s) : T(s)));
    }
    if (x86_IsReg(s)) {
        if (s->reg != d->reg) insn("movaps " + D + ", " + T(s));
        return;
    }
    if (!packed) return insn(scalarMove(fsize(d)) + D + ", " + T(s));
    if (isDouble(d)) return insn("movupd " + D + ", " + bare(s));
    if (s->vector == 2) return insn("movlps " + D + ", " + bare(s));
    if (s->vector == 3) {
        insn("movss " + D + ", " + at(s, 8));
        insn("movlhps " + D + ", " + D);
        return insn("movlps " + D + ", " + bare(s));
    }
    insn("movups " + D + ", " + bare(s));
}

void storePackedVector(IR_VREG* d, IR_VREG* s) {
    std::string D = bare(d), S = T(s);
    int64_t w = s->vector;
    if (isDouble(d) && w == 2) return insn("movupd " + D + ", " + S);
    if (w == 2) return insn("movlps " + D + ", " + S);
    if (w == 3) {
        insn("movhlps xmm7, " + S);
        insn("movlps " + D + ", " + S);
        return insn("movss " + at(d, 8) + ", xmm7");
    }
    if (w == 4) insn("movups " + D + ", " + S);
}

void opStoreFltFromFlt(IR_VREG* d, IR_VREG* s) {
    if (pending(s)) return insn("fstp " + T(d));
    bool packed = s->vector != 0;
    if (x86_IsReg(s)) {
        if (packed) return storePackedVector(d, s);
        // the other precision is converted in xmm7: the register keeps its value
        std::string S = T(s);
        if (fsize(d) != fsize(s)) {
            insn((isDouble(s) ? "cvtsd2ss xmm7, " : "cvtss2sd xmm7, ") + S);
            S = "xmm7";
        }
        return insn(scalarMove(fsize(d)) + T(d) + ", " + S);
    }
    if (fsize(d) == fsize(s)) {
        if (!packed) {
            insn(scalarMove(fsize(s)) + "xmm7, " + T(s));
            return insn(scalarMove(fsize(d)) + T(d) + ", xmm7");
        }
        if (isDouble(s)) {
            insn("movupd xmm7, " + bare(s));
            return insn("movupd " + bare(d) + ", xmm7");
        }
        if (s->vector == 2) {
            insn("movlps xmm7, " + bare(s));
            return insn("movlps " + bare(d) + ", xmm7");
        }
        if (s->vector == 3) {
            // twelve bytes read and written
            insn("movlps xmm7, " + bare(s));
            insn("movlps " + bare(d) + ", xmm7");
            insn("movss xmm7, " + at(s, 8));
            return insn("movss " + at(d, 8) + ", xmm7");
        }
        if (s->vector == 4) {
            insn("movups xmm7, " + bare(s));
            insn("movups " + bare(d) + ", xmm7");
        }
        return;
    }
    if (isDouble(d)) {
        insn((packed ? "cvtps2pd xmm7, " : "cvtss2sd xmm7, ") + (packed ? bare(s) : T(s)));
        return insn((packed ? "movupd " + bare(d) : "movlpd " + T(d)) + ", xmm7");
    }
    insn((packed ? "cvtpd2ps xmm7, " : "cvtsd2ss xmm7, ") + (packed ? bare(s) : T(s)));
    insn((packed ? "movlps " + bare(d) : "movss " + T(d)) + ", xmm7");
}

void opMovFlt(IR_VREG* d, IR_VREG* s) {
    bool packed = s->vector != 0;
    if (!isDouble(d) && isDouble(s)) return insn((packed ? "cvtpd2ps " : "cvtsd2ss ") + T(d) + ", " + T(s));
    if (isDouble(d) && !isDouble(s)) return insn((packed ? "cvtps2pd " : "cvtss2sd ") + T(d) + ", " + T(s));
    if (x86_IsReg(d) && x86_IsReg(s) && d->reg == s->reg) return;
    insn("movaps " + T(d) + ", " + T(s));
}

void opSwzrepFlt(IR_VREG* v) {
    std::string X = T(v);
    if (isDouble(v)) return insn("unpcklpd " + X + ", " + X);
    if (v->vector == 2) return insn("unpcklps " + X + ", " + X);
    insn("shufps " + X + ", " + X + ", 0x0");
}

// ---- arithmetic ------------------------------------------------------------------------------------------

void arith(const char* stem, IR_VREG* d, IR_VREG* s) {
    fetch(d, s);
    std::string D = T(d), S = T(s);
    std::string form = "s";
    if (s->vector != 0) {
        form = "p";
        if (!x86_IsReg(s)) {
            loadPackedToXmm7(s);
            S = "xmm7";
        }
    }
    if (convertSourceToXmm7(d, s, S)) S = "xmm7";
    insn(stem + form + prec(d) + D + ", " + S);
}

void opAddFlt(IR_VREG* d, IR_VREG* s) { arith("add", d, s); }
void opSubFlt(IR_VREG* d, IR_VREG* s) { arith("sub", d, s); }
void opMulFlt(IR_VREG* d, IR_VREG* s) { arith("mul", d, s); }
void opDivFlt(IR_VREG* d, IR_VREG* s) { arith("div", d, s); }

// Both operands on the x87 stack (the destination below), the x87 lines,
// the result back into the destination.
void binaryViaX87(IR_VREG* d, IR_VREG* s, void (*lines)()) {
    fetch(d, s);
    insn("sub esp, 8");
    int64_t dn = fsize(d);
    insn(scalarMove(dn) + stackSlot(dn) + ", " + T(d));
    insn("fld " + stackSlot(dn));
    if (x86_IsReg(s)) {
        int64_t sn = fsize(s);
        insn(scalarMove(sn) + stackSlot(sn) + ", " + T(s));
        insn("fld " + stackSlot(sn));
    } else {
        insn("fld " + T(s));
    }
    lines();
    insn("fstp " + stackSlot(dn));
    insn(scalarMove(dn) + T(d) + ", " + stackSlot(dn));
    insn("add esp, 8");
}

void opAtn2Flt(IR_VREG* d, IR_VREG* s) {
    binaryViaX87(d, s, [] { insn("fpatan"); });
}

// ---- compares --------------------------------------------------------------------------------------------

// The conditions after comisd/comiss (a compared with b), by relation EQ,
// NE, GT, LT, GE, LE, then the same negated; the value and the branch forms
// share them (an unordered result sets ZF, PF and CF together).
const X86_FCMP_ROW kSseRows[12] = {
    {0, "e", "", false, true, false, false},   {1, "ne", "", true, false, false, false},
    {2, "a", "", false, false, false, false},  {3, "b", "", false, true, false, false},
    {4, "ae", "", false, false, false, false}, {5, "be", "", false, true, false, false},
    {0, "ne", "", true, false, false, false},  {1, "e", "", false, true, false, false},
    {2, "be", "", false, false, false, false}, {3, "ae", "", true, false, false, false},
    {4, "b", "", false, false, false, false},  {5, "a", "", true, false, false, false},
};

const X86_FCMP_ROW& compareRow(int64_t relation, int64_t flags) { return kSseRows[relation + ((flags & 1) ? 6 : 0)]; }

bool isWide(const IR_VREG* res) { return res && emit_ClassOf(res->dtype) == EMIT_CLASS_L; }

void floatCompare(IR_VREG* res, SYMBOL* label, IR_VREG* a, IR_VREG* b, const X86_FCMP_ROW& row) {
    std::string target = label ? x86_SymName(label) : x86_NewLabel();
    fetch(a, b);
    std::string A = T(a), B = T(b);
    if (isDouble(a) && isDouble(b)) {
        insn("comisd " + A + ", " + B);
    } else if (isDouble(a)) {
        insn("cvtss2sd xmm7, " + B);
        insn("comisd " + A + ", xmm7");
    } else if (isDouble(b)) {
        insn("cvtss2sd xmm7, " + A);
        insn("comisd xmm7, " + B);
    } else {
        insn("comiss " + A + ", " + B);
    }
    if (!res) return x86_FloatCondJump(row, target);
    IR_VREG* low = isWide(res) ? x86_Retyped(res, DTYPE_BASE_INTEGER) : res;
    x86_CompareToValue(low, row, target);
    if (isWide(res)) {
        std::string lo, hi;
        x86_LongOperandTexts(res, &lo, &hi);
        x86_Mov(hi, lo);
    }
}

#define SSE_FLT_COMPARE(name, rel)                                                  \
    void name(IR_VREG* res, SYMBOL* label, IR_VREG* a, IR_VREG* b, int64_t flags) { \
        floatCompare(res, label, a, b, compareRow(rel, flags));                     \
    }
SSE_FLT_COMPARE(opCeqFlt, 0)
SSE_FLT_COMPARE(opCneFlt, 1)
SSE_FLT_COMPARE(opCgtFlt, 2)
SSE_FLT_COMPARE(opCltFlt, 3)
SSE_FLT_COMPARE(opCgeFlt, 4)
SSE_FLT_COMPARE(opCleFlt, 5)
#undef SSE_FLT_COMPARE

// ---- negation, absolute value, sign, horizontal add --------------------------------------------------------

constexpr uint64_t kSign32 = 0x80000000, kSign64 = 0x8000000000000000;
constexpr uint64_t kMag32 = 0x7FFFFFFF, kMag64 = 0x7FFFFFFFFFFFFFFF;
constexpr uint64_t kMinusOne32 = 0xBF800000, kMinusOne64 = 0xBFF0000000000000;
constexpr uint64_t kOne32 = 0x3F800000, kOne64 = 0x3FF0000000000000;

void opNegFlt(IR_VREG* v) {
    fetch(v);
    insn((isDouble(v) ? "xorpd " : "xorps ") + T(v) + ", " + mask(v, kSign32, kSign64));
}

void opAbsFlt(IR_VREG* v) {
    fetch(v);
    insn((isDouble(v) ? "andpd " : "andps ") + T(v) + ", " + mask(v, kMag32, kMag64));
}

// -1, 0 or 1, and 0 for a NaN as the x87 unit and the runtime give it: the
// ordered masks of 0 < x and x < 0 select 1.0 and -1.0.
void opSgnFlt(IR_VREG* v) {
    fetch(v);
    std::string X = T(v);
    const char* p = isDouble(v) ? "d " : "s ";
    insn(std::string("xorp") + p + "xmm7, xmm7");
    insn(std::string("cmplts") + p + "xmm7, " + X);
    insn(std::string("andp") + p + "xmm7, " + mask(v, kOne32, kOne64));
    insn(std::string("cmplts") + p + X + ", " + scalar(v, 0, 0));
    insn(std::string("andp") + p + X + ", " + mask(v, kMinusOne32, kMinusOne64));
    insn(std::string("orp") + p + X + ", xmm7");
}

void opHaddFlt(IR_VREG* v) {
    std::string X = T(v);
    if (isDouble(v)) {
        insn("movhlps xmm7, " + X);
        return insn("addsd " + X + ", xmm7");
    }
    switch (v->vector) {
        case 2:
            insn("pshufd xmm7, " + X + ", 0x01");
            insn("addss " + X + ", xmm7");
            break;
        case 3:
            insn("pshufd xmm7, " + X + ", 0x01");
            insn("addss " + X + ", xmm7");
            insn("movhlps xmm7, " + X);
            insn("addss " + X + ", xmm7");
            break;
        case 4:
            insn("movhlps xmm7, " + X);
            insn("addps " + X + ", xmm7");
            insn("pshufd xmm7, " + X + ", 0x01");
            insn("addss " + X + ", xmm7");
            break;
        default: break;
    }
}

// ---- square roots and the x87 functions ------------------------------------------------------------------

void direct(const char* single, const char* dbl, IR_VREG* v) {
    int64_t n = fsize(v);
    bool wasPending = pending(v);
    if (wasPending) {
        insn("sub esp, " + n10(n));
        insn("fstp " + stackSlot(n));
        insn(scalarMove(n) + T(v) + ", " + stackSlot(n));
    }
    insn((n == 8 ? dbl : single) + T(v) + ", " + T(v));
    if (wasPending) insn("add esp, " + n10(n));
}

void opSqrtFlt(IR_VREG* v) { direct("sqrtss ", "sqrtsd ", v); }
void opRsqrtFlt(IR_VREG* v) { direct("rsqrtss ", "rsqrtss ", v); }
void opRcpFlt(IR_VREG* v) { direct("rcpss ", "rcpss ", v); }

// The x87 handler of the same operation on the value moved through a slot.
void viaX87(IR_VREG* v, int64_t op) {
    int64_t n = fsize(v);
    std::string R = T(v);
    bool inXmm = v->sse != 0;
    if (inXmm) {
        insn("sub esp, " + n10(n));
        insn(scalarMove(n) + stackSlot(n) + ", " + R);
        insn("fld " + stackSlot(n));
    }
    x87()[op].unary(v);
    if (!inXmm) insn("sub esp, " + n10(n));
    insn("fstp " + stackSlot(n));
    insn(scalarMove(n) + R + ", " + stackSlot(n));
    insn("add esp, " + n10(n));
}

// The single-precision sine (selector 0) or cosine (-1) of the fast mode: a
// quarter-period reduction and an odd polynomial of degree 7.
void fastSinCos(IR_VREG* v, int64_t selector) {
    bool sine = selector == 0;
    std::string R = T(v);
    auto freeInt = [](int64_t r) { return x86_MarkRegAndTestFree(0, r); };
    int64_t i1 = X86_REG_ECX, i2 = X86_REG_EAX;
    bool s1 = true, s2 = true;
    if (freeInt(X86_REG_ECX)) {
        s1 = false;
        if (freeInt(X86_REG_EDX)) {
            i2 = X86_REG_EDX;
            s2 = false;
        } else {
            s2 = !freeInt(X86_REG_EAX);
        }
    } else if (freeInt(X86_REG_EDX)) {
        i1 = X86_REG_EDX;
        s1 = false;
        s2 = !freeInt(X86_REG_EAX);
    } else {
        s2 = !freeInt(X86_REG_EAX);
    }
    // the float scratch is never the operand; a borrowed one is saved whole
    int64_t x = -1;
    for (int64_t r = 6; r >= 0 && x < 0; --r)
        if (r != v->reg && x86_MarkRegAndTestFree(1, r)) x = r;
    bool sx = x < 0;
    if (sx) x = v->reg == 0 ? 1 : 0;
    std::string I1 = x86_Reg32(i1), I2 = x86_Reg32(i2), X = x86_RegName(DTYPE_BASE_SINGLE, x);
    bool inSt0 = v->sse == 0;
    int64_t n = 4 + (inSt0 ? 4 : 0) + (s1 ? 4 : 0) + (s2 ? 4 : 0) + (sx ? 16 : 0);
    auto slot = [](int64_t p) { return "[esp+" + n10(p) + "]"; };
    insn("sub esp, " + n10(n));
    if (inSt0) {
        insn("fstp dword ptr [esp]");
        insn("movss " + R + ", dword ptr [esp]");
    }
    int64_t p = 4 + (inSt0 ? 4 : 0);
    int64_t p1 = s1 ? p : 0;
    p += s1 ? 4 : 0;
    int64_t p2 = s2 ? p : 0;
    p += s2 ? 4 : 0;
    int64_t px = p;
    if (s1) x86_Mov(slot(p1), I1);
    if (s2) x86_Mov(slot(p2), I2);
    if (sx) insn("movups " + slot(px) + ", " + X);
    std::string absMask = constant(0x7FFFFFFF, DTYPE_BASE_UINTEGER, DTYPE_BASE_XMMWORD);
    auto k = [](uint64_t bits) { return constant(bits, DTYPE_BASE_UINTEGER, DTYPE_BASE_UINTEGER); };
    std::string pio2 = k(0x3FC90FDB), twoopi = k(0x3F22F983), one = k(0x3F800000);
    std::string c3 = k(0xBF255DE7), c5 = k(0x3DA335E3), c7 = k(0xBB996966);
    if (sine) {
        insn("movss [esp], " + R);
        insn("mulss " + R + ", " + twoopi);
        insn("and       dword ptr [esp], 0x80000000");
    }
    insn("andps " + R + ", " + absMask);
    if (!sine) {
        insn("addss " + R + ", " + pio2);
        insn("mulss " + R + ", " + twoopi);
    }
    insn("cvttss2si " + I1 + ", " + R);
    insn("movss xmm7, " + one);
    insn("mov       " + I2 + ", " + I1);
    insn("cvtsi2ss  " + X + ", " + I1);
    insn("shl       " + I2 + ", 30");
    insn("not       " + I1);
    insn("and       " + I2 + ", 0x80000000");
    insn("and       " + I1 + ", 0x1");
    insn("subss " + R + ", " + X);
    insn("dec       " + I1);
    insn("minss " + R + ", xmm7");
    insn("movd      " + X + ", " + I1);
    insn("subss xmm7, " + R);
    insn("andps xmm7, " + X);
    insn("andnps    " + X + ", " + R);
    insn("orps      xmm7, " + X);
    if (sine) insn("xor       " + I2 + ", [esp]");
    insn("movd      " + I1 + ", xmm7");
    insn("mulss xmm7, xmm7");
    insn("or        " + I2 + ", " + I1);
    insn("movss " + X + ", xmm7");
    insn("mulss xmm7, " + c7);
    insn("addss xmm7, " + c5);
    insn("mulss xmm7, " + X);
    insn("movd      " + R + ", " + I2);
    insn("addss xmm7, " + c3);
    insn("mulss xmm7, " + X);
    insn("addss xmm7, " + pio2);
    insn("mulss " + R + ", xmm7");
    if (s1) x86_Mov(I1, slot(p1));
    if (s2) x86_Mov(I2, slot(p2));
    if (sx) insn("movups " + X + ", " + slot(px));
    insn("add esp, " + n10(n));
}

void opSinFlt(IR_VREG* v) {
    if (x86_FastMath() && x86_SizeOf(v->dtype) == 4) return fastSinCos(v, 0);
    viaX87(v, EMIT_OP_SIN_F);
}
void opCosFlt(IR_VREG* v) {
    if (x86_FastMath() && x86_SizeOf(v->dtype) == 4) return fastSinCos(v, -1);
    viaX87(v, EMIT_OP_COS_F);
}
void opAsinFlt(IR_VREG* v) { viaX87(v, EMIT_OP_ASIN_F); }
void opAcosFlt(IR_VREG* v) { viaX87(v, EMIT_OP_ACOS_F); }
void opTanFlt(IR_VREG* v) { viaX87(v, EMIT_OP_TAN_F); }
void opAtanFlt(IR_VREG* v) { viaX87(v, EMIT_OP_ATAN_F); }
void opLogFlt(IR_VREG* v) { viaX87(v, EMIT_OP_LOG_F); }
void opExpFlt(IR_VREG* v) { viaX87(v, EMIT_OP_EXP_F); }
// Rounding by the x87 unit's exact sequences: right over the whole range,
// infinities and NaNs included.
void opFixFlt(IR_VREG* v) { viaX87(v, EMIT_OP_FIX_F); }
void opFracFlt(IR_VREG* v) { viaX87(v, EMIT_OP_FRAC_F); }
void opFloorFlt(IR_VREG* v) { viaX87(v, EMIT_OP_FLOOR_F); }

// ---- push and pop ------------------------------------------------------------------------------------------

void opPushFlt(IR_VREG* v, int64_t) {
    int64_t n = fsize(v);
    if (x86_IsReg(v)) {
        insn("sub esp, " + n10(n));
        if (v->sse != 0) return insn(scalarMove(n) + "[esp], " + T(v));
        return insn("fstp " + stackSlot(n));
    }
    if (n == 4) return x86_Push(T(v));
    x86_Push(x86_OperandText(v, DTYPE_BASE_INTEGER, 4));
    x86_Push(x86_OperandText(v, DTYPE_BASE_INTEGER, 0));
}

void opPopFlt(IR_VREG* v, int64_t) {
    int64_t n = fsize(v);
    if (x86_IsReg(v)) {
        insn(scalarMove(n) + T(v) + ", " + stackSlot(n));
        return insn("add esp, " + n10(n));
    }
    if (n == 4) return x86_Pop(T(v));
    x86_Pop(x86_OperandText(v, DTYPE_BASE_INTEGER, 0));
    x86_Pop(x86_OperandText(v, DTYPE_BASE_INTEGER, 4));
}

}  // namespace

void sse_InstallHandlers(EMIT_OP_HANDLERS& t) {
    t[EMIT_OP_LOAD_I_F].binary = opLoadIntFromFlt;
    t[EMIT_OP_LOAD_F_I].binary = opLoadFltFromInt;
    t[EMIT_OP_LOAD_F_F].binary = opLoadFltFromFlt;
    t[EMIT_OP_LOAD_F_L].binary = opLoadFltFromLong;
    t[EMIT_OP_LOAD_F_B].binary = opLoadFltFromBool;
    t[EMIT_OP_LOAD_L_F].binary = opLoadLongFromFlt;
    t[EMIT_OP_LOAD_B_F].binary = opLoadBoolFromFlt;
    t[EMIT_OP_STORE_I_F].binary = opStoreIntFromFlt;
    t[EMIT_OP_STORE_F_I].binary = opStoreFltFromInt;
    t[EMIT_OP_STORE_F_F].binary = opStoreFltFromFlt;
    t[EMIT_OP_STORE_L_F].binary = opStoreLongFromFlt;
    // a boolean store of an xmm value takes it to the x87 unit first
    t[EMIT_OP_STORE_B_F].binary = opLoadBoolFromFlt;
    t[EMIT_OP_MOV_F].binary = opMovFlt;
    t[EMIT_OP_ADD_F].binary = opAddFlt;
    t[EMIT_OP_SUB_F].binary = opSubFlt;
    t[EMIT_OP_MUL_F].binary = opMulFlt;
    t[EMIT_OP_DIV_F].binary = opDivFlt;
    t[EMIT_OP_ATN2_F].binary = opAtn2Flt;
    // the power stays a call of the runtime (EMIT_OP_POW_F is never queued)
    t[EMIT_OP_CGT_F].compare = opCgtFlt;
    t[EMIT_OP_CLT_F].compare = opCltFlt;
    t[EMIT_OP_CEQ_F].compare = opCeqFlt;
    t[EMIT_OP_CNE_F].compare = opCneFlt;
    t[EMIT_OP_CGE_F].compare = opCgeFlt;
    t[EMIT_OP_CLE_F].compare = opCleFlt;
    t[EMIT_OP_NEG_F].unary = opNegFlt;
    t[EMIT_OP_HADD_F].unary = opHaddFlt;
    t[EMIT_OP_ABS_F].unary = opAbsFlt;
    t[EMIT_OP_SGN_F].unary = opSgnFlt;
    t[EMIT_OP_FIX_F].unary = opFixFlt;
    t[EMIT_OP_FRAC_F].unary = opFracFlt;
    t[EMIT_OP_SWZREP_F].unary = opSwzrepFlt;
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
    t[EMIT_OP_PUSH_F].stack = opPushFlt;
    t[EMIT_OP_POP_F].stack = opPopFlt;
}
