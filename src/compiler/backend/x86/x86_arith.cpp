// Handlers of the two-operand operations: add, subtract, multiply, divide
// and remainder, shifts (32- and 64-bit), the bitwise operations and the
// x87 arithmetic and arctangent of a quotient. Every handler computes
// destination := destination op source.
#include "ast/ast.hpp"
#include "backend/x86/x86_emit.hpp"
#include "core/core.hpp"

namespace {

// Emits the assembler text of the two-operand operations. x86_InstallArithHandlers puts the
// handlers into a table, and a handler gets the destination d and the source s and leaves the
// result in d. Integer handlers work on one operand text, 64-bit ones on a low and a high text,
// float ones on the x87 stack. Where an instruction is tied to eax, ecx or edx,
// x86_MarkRegAndTestFree tells whether the register must be saved first. The stack then carries
// saved registers and operand values together, so the order of pushes, exchanges and pops is part
// of the algorithm.
std::string T(const IR_VREG* v) { return x86_OperandText(v); }
std::string n10(int64_t n) { return std::to_string(n); }
int64_t size(const IR_VREG* v) { return x86_SizeOf(v->dtype); }
bool isBool(const IR_VREG* v) { return dtype_Type(v->dtype) == DTYPE_BASE_BOOLEAN; }
bool isFloatClass(const IR_VREG* v) { return dtype_Info(v->dtype).cls == DTYPE_CLASS_FLOAT; }
// Asks for the low half only; the null pointer leaves out the half that is not wanted. hi() does
// the reverse.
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
bool isRegNamed(const IR_VREG* v, int64_t reg) { return x86_IsReg(v) && v->reg == reg; }
// The text of an operand read as a dword (a push or pop of its value).
std::string dword(const IR_VREG* v) { return x86_OperandText(v, DTYPE_BASE_INTEGER); }

// ---- integers ------------------------------------------------------------------------------------

void opAddInt(IR_VREG* d, IR_VREG* s) {
    // Adding 1 or -1 becomes inc or dec. These leave the carry flag alone, so the short form would
    // break a sequence whose next instruction reads the carry, such as the add/adc pair of
    // opAddLong.
    if (x86_IsImm(s) && s->value.i == 1) return x86_WriteInsn("inc " + T(d));
    if (x86_IsImm(s) && s->value.i == -1) return x86_WriteInsn("dec " + T(d));
    x86_WriteInsn("add " + T(d) + ", " + T(s));
}

void opSubInt(IR_VREG* d, IR_VREG* s) {
    // The mirror of opAddInt: subtracting -1 is adding 1, hence inc.
    if (x86_IsImm(s) && s->value.i == 1) return x86_WriteInsn("dec " + T(d));
    if (x86_IsImm(s) && s->value.i == -1) return x86_WriteInsn("inc " + T(d));
    x86_WriteInsn("sub " + T(d) + ", " + T(s));
}

// The low halves must be added first, with nothing that changes the carry in between, because adc
// takes the carry of the low sum. For 0xFFFFFFFF + 1 the low half becomes 0 with carry 1, and the
// high half 0 + 0 + 1 = 1.
void opAddLong(IR_VREG* d, IR_VREG* s) {
    x86_WriteInsn("add " + lo(d) + ", " + lo(s));
    x86_WriteInsn("adc " + hi(d) + ", " + hi(s));
}

// Same order rule as opAddLong, with sbb taking the borrow of the low halves. For 0x100000000 - 1
// the low half becomes 0xFFFFFFFF with a borrow, and the high half 1 - 0 - 1 = 0.
void opSubLong(IR_VREG* d, IR_VREG* s) {
    x86_WriteInsn("sub " + lo(d) + ", " + lo(s));
    x86_WriteInsn("sbb " + hi(d) + ", " + hi(s));
}

// The two-operand imul needs a register as destination and has no byte form. A register
// destination is therefore multiplied in place, with bytes widened to 32 bits, while a destination
// in memory is loaded into a scratch register, multiplied there and stored back.
void opMulInt(IR_VREG* d, IR_VREG* s) {
    if (x86_IsReg(d)) {
        // the low bits of a product do not depend on the operand size
        if (size(d) == 1) {
            // A byte source in a register is read through its full 32-bit name. Whatever sits
            // above bit 7 changes only bits above bit 7 of the product: 0x1FF * 3 = 0x5FD and 0xFF
            // * 3 = 0x2FD both end in 0xFD.
            std::string src = x86_IsReg(s) ? x86_Reg32(s->reg) : T(s);
            // A byte in memory cannot be a 32-bit imul operand, since that would read three bytes
            // too many, so it is first zero-extended into a scratch register.
            if (x86_IsMem(s)) {
                int64_t r = x86_FindScratchReg(d, false, s);
                bool free = x86_MarkRegAndTestFree(0, r);
                if (!free) x86_Push(x86_Reg32(r));
                x86_WriteInsn("movzx " + x86_Reg32(r) + ", " + T(s));
                x86_WriteInsn("imul " + x86_Reg32(d->reg) + ", " + x86_Reg32(r));
                if (!free) x86_Pop(x86_Reg32(r));
                return;
            }
            return x86_WriteInsn("imul " + x86_Reg32(d->reg) + ", " + src);
        }
        return x86_WriteInsn("imul " + T(d) + ", " + T(s));
    }
    // a scratch that neither operand names or addresses through
    int64_t r = x86_FindScratchReg(s, false, d);
    // A byte source gets the 32-bit name of the scratch register, as the multiplication is done at
    // that width.
    DTYPE t = size(s) == 1 ? DTYPE(DTYPE_BASE_INTEGER) : s->dtype;
    std::string R = x86_RegName(t, r);
    bool free = x86_MarkRegAndTestFree(0, r);
    if (!free) x86_Push(x86_Reg32(r));
    if (size(d) == 1) {
        x86_WriteInsn("movzx " + x86_Reg32(r) + ", " + T(d));
        x86_WriteInsn("imul " + x86_Reg32(r) + ", " + (x86_IsReg(s) ? x86_Reg32(s->reg) : T(s)));
        // Only the low byte goes back, so the neighbours of a byte destination in memory stay
        // untouched.
        x86_Mov(T(d), x86_RegName(DTYPE_BASE_BYTE, r));
    } else {
        x86_Mov(R, T(d));
        x86_WriteInsn("imul " + R + ", " + T(s));
        x86_Mov(T(d), R);
    }
    if (!free) x86_Pop(x86_Reg32(r));
}

// Computes the low 64 bits of the product from 32-bit parts: low(d)*low(s) in full, plus
// low(d)*high(s) and high(d)*low(s) added to the high half. The product of the two high halves
// would lie wholly above bit 63 and is left out. All four halves are pushed first, so that eax and
// edx can be overwritten even when an operand lives in them.
void opMulLong(IR_VREG* d, IR_VREG* s) {
    x86_Push(hi(s));
    x86_Push(lo(s));
    x86_Push(hi(d));
    x86_Push(lo(d));
    // Bytes pushed on top of the four halves. at() adds k, so offsets 0, 4, 8 and 12 keep meaning
    // low(d), high(d), low(s) and high(s) whatever was saved.
    int64_t k = 0;
    bool dReg = x86_IsReg(d);
    bool dEdx = x86_OperandUsesReg(d, X86_REG_EDX), dEax = x86_OperandUsesReg(d, X86_REG_EAX);
    bool edxFree = x86_MarkRegAndTestFree(0, X86_REG_EDX), eaxFree = x86_MarkRegAndTestFree(0, X86_REG_EAX);
    // A register is saved when d is in memory and addressed through it, since the final pops need
    // that address, or when it is live and no part of d. If d itself is held in the register,
    // saving would be wrong: the result is about to replace it.
    bool saveEdx = (dEdx && !dReg) || (!dEdx && !edxFree);
    bool saveEax = (dEax && !dReg) || (!dEax && !eaxFree);
    if (saveEdx) {
        x86_Push("edx");
        k += 4;
    }
    if (saveEax) {
        x86_Push("eax");
        k += 4;
    }
    auto at = [&](int64_t o) { return "[esp+" + n10(k + o) + "]"; };
    x86_WriteInsn("mov eax, " + at(0));
    x86_WriteInsn("mul dword ptr " + at(8));
    // One exchange stores the finished low half and brings low(d) back for the next product. With
    // d = 0x100000002 and s = 3, the low product is 6 with edx = 0, the high half is 2*0 + 0 + 1*3
    // = 3, and the result is 0x300000006.
    x86_WriteInsn("xchg eax, " + at(0));
    x86_WriteInsn("imul eax, " + at(12));
    x86_WriteInsn("add eax, edx");
    x86_WriteInsn("mov edx, " + at(4));
    x86_WriteInsn("imul edx, " + at(8));
    x86_WriteInsn("add edx, eax");
    x86_WriteInsn("mov " + at(4) + ", edx");
    // The saved registers come back before the result is popped, because the text of d may address
    // memory through them.
    if (saveEax) x86_Pop("eax");
    if (saveEdx) x86_Pop("edx");
    x86_Pop(lo(d));
    x86_Pop(hi(d));
    // Drops the two halves of s, which were only read.
    x86_WriteInsn("add esp, 8");
}

// Division and remainder: the dividend in eax extended into edx, the
// divisor in a register or in memory (never eax, edx or an immediate). The
// most negative value divided by -1 gives itself (remainder 0) instead of
// the processor's trap. Bytes divide at 16 bits, both operands extended.
void divMod(IR_VREG* d, IR_VREG* s, bool mod) {
    // A byte operation uses the 16-bit names for the division and the byte names al and cl only to
    // load the dividend and to store the result.
    bool wide = size(d) == 4, byte = size(d) == 1;
    std::string AX = wide ? "eax" : "ax", CX = wide ? "ecx" : "cx", DX = wide ? "edx" : "dx";
    // the registers of the result, of the destination's size
    std::string RA = byte ? "al" : AX, RC = byte ? "cl" : CX;
    const bool sgn = x86_IsSigned(d->dtype);
    std::string A = T(d), B = T(s);
    // All three registers are tested before any code is written, since the answers decide what
    // each later step pushes and what the last steps have to pop.
    bool eaxFree = x86_MarkRegAndTestFree(0, X86_REG_EAX);
    bool ecxFree = x86_MarkRegAndTestFree(0, X86_REG_ECX);
    bool edxFree = x86_MarkRegAndTestFree(0, X86_REG_EDX);
    bool sEax = x86_OperandUsesReg(s, X86_REG_EAX), sEdx = x86_OperandUsesReg(s, X86_REG_EDX);
    bool dEax = x86_OperandUsesReg(d, X86_REG_EAX), dEdx = x86_OperandUsesReg(d, X86_REG_EDX);
    bool dEcx = x86_OperandUsesReg(d, X86_REG_ECX);
    bool dReg = x86_IsReg(d);
    bool knownDivisor = x86_IsImm(s);
    int64_t divisor = knownDivisor ? s->value.i : 0;
    bool moved = false;

    // 1. the divisor into ecx
    if (sEax || sEdx || knownDivisor || byte) {
        // From here on B names ecx instead of the operand, and eax and edx may be overwritten
        // without losing the divisor.
        moved = true;
        // If d uses ecx, the dividend must be saved before the divisor overwrites it. For d in ecx
        // itself the pushed ecx is the dividend; for d in memory the address would be lost, so its
        // value is pushed as well. Either way the dividend is on top of the stack for step 2.
        if (dEcx) {
            x86_Push("ecx");
            if (!dReg) x86_Push(dword(d));
        } else if (!ecxFree) {
            x86_Push("ecx");
        }
        // A constant is reduced to the byte and extended by the signedness of d: 200 becomes -56
        // for a signed destination and stays 200 for an unsigned one.
        if (byte && knownDivisor)
            x86_Mov(CX, n10(sgn ? static_cast<int8_t>(divisor) : static_cast<uint8_t>(divisor)));
        else if (byte)
            x86_WriteInsn((sgn ? "movsx " : "movzx ") + CX + ", " + B);
        else
            x86_Mov(CX, B);
        B = CX;
    }
    // 2. the dividend into eax
    if (!dEax) {
        // The dividend is on top of the stack here. If eax is live, the exchange loads the
        // dividend and leaves the old eax in the same slot, to be popped in step 6; otherwise a
        // plain pop empties the slot.
        if (dEcx && moved) {
            if (!eaxFree)
                x86_Xchg("eax", "[esp]");
            else
                x86_Pop("eax");
        } else {
            if (!eaxFree) x86_Push("eax");
            x86_Mov(RA, A);
        }
    } else if (!dReg) {
        // eax is part of the address of d, so the address is kept on the stack while eax holds the
        // dividend.
        x86_Push("eax");
        x86_Mov(RA, A);
    }
    if (byte) x86_WriteInsn(sgn ? "movsx ax, al" : "movzx ax, al");
    // 3. edx
    bool saveEdx = (dEdx && !dReg) || (!dEdx && !edxFree);
    // edx is about to be overwritten by the extended dividend. It is not saved when d is edx
    // itself: the dividend has already been copied to eax and the result will replace it.
    if (saveEdx) x86_Push("edx");
    // 4. divide
    if (sgn) {
        // A constant divisor other than -1 cannot overflow, so its test and the extra branch are
        // left out.
        bool check = !knownDivisor || divisor == -1;
        std::string minusOne = x86_NewLabel(), done = x86_NewLabel();
        if (check) {
            x86_WriteInsn("cmp " + B + ", -1");
            x86_WriteInsn("je " + minusOne);
        }
        x86_WriteInsn(wide ? "cdq" : "cwd");
        x86_WriteInsn("idiv " + B);
        // The processor leaves the quotient in eax and the remainder in edx; moving the remainder
        // lets the steps below store both operations alike.
        if (mod) x86_Mov(AX, DX);
        if (check) {
            x86_WriteInsn("jmp " + done);
            x86_WriteLabel(minusOne);
            // Dividing by -1 is negation, which does not trap: 7 gives -7, and -2147483648 stays
            // as it is. The remainder of any such division is 0.
            x86_WriteInsn(mod ? "xor " + AX + ", " + AX : "neg " + AX);
            x86_WriteLabel(done);
        }
    } else {
        x86_WriteInsn("xor " + DX + ", " + DX);
        x86_WriteInsn("div " + B);
        if (mod) x86_Mov(AX, DX);
    }
    // 5.
    if (saveEdx) x86_Pop("edx");
    // 6. the result into the destination
    if (!dEax) {
        // ecx is needed again for the address of d. If eax was live, its old value lies above the
        // old ecx: the pop takes old eax, and the exchange then yields old ecx and puts old eax
        // back on the stack for the pop below.
        if (dEcx && moved && !dReg) {
            x86_Pop("ecx");
            if (!eaxFree) x86_Xchg("ecx", "[esp]");
        }
        x86_Mov(A, RA);
        if (!eaxFree) x86_Pop("eax");
    } else if (!dReg) {
        // eax holds the result but is also needed for the address, so the result moves to ecx. If
        // ecx is live and not yet saved, two exchanges rotate the values: the old ecx goes to the
        // stack slot, the address to eax and the result to ecx.
        bool first = !ecxFree && !moved;
        if (first) {
            x86_Xchg("ecx", "[esp]");
            x86_Xchg("ecx", "eax");
        } else {
            x86_Mov("ecx", "eax");
            x86_Pop("eax");
        }
        x86_Mov(A, RC);
        if (first) x86_Pop("ecx");
    }
    // 7.
    if (moved && !ecxFree && !dEcx) x86_Pop("ecx");
}

void opDivInt(IR_VREG* d, IR_VREG* s) { divMod(d, s, false); }
void opModInt(IR_VREG* d, IR_VREG* s) { divMod(d, s, true); }

// A constant count is shifted in place. Any other count must be in cl, so ecx is freed first, and
// if d uses ecx the value of d is shifted in eax instead. Only a right shift depends on
// signedness: sar repeats the sign bit, shr brings in zeros.
void intShift(int64_t op, IR_VREG* d, IR_VREG* c) {
    bool sgn = x86_IsSigned(d->dtype);
    std::string m = op == AST_OP_SHL ? (sgn ? "sal" : "shl") : (sgn ? "sar" : "shr");
    if (x86_IsImm(c)) return x86_WriteInsn(m + " " + T(d) + ", " + n10(c->value.i));
    bool eaxFree = x86_MarkRegAndTestFree(0, X86_REG_EAX);
    bool ecxFree = x86_MarkRegAndTestFree(0, X86_REG_ECX);
    bool dEcx = x86_OperandUsesReg(d, X86_REG_ECX);
    bool dReg = x86_IsReg(d);
    bool countInEcx = isRegNamed(c, X86_REG_ECX);
    bool ecxPushed = false, eaxExchanged = false;
    // ecx belongs to d, either as its value or in its address. The value to shift is pushed before
    // the count overwrites ecx.
    if (dEcx) {
        x86_Push("ecx");
        if (!dReg) x86_Push(dword(d));
    } else if (!ecxFree && !countInEcx) {
        x86_Push("ecx");
        ecxPushed = true;
    }
    if (x86_IsReg(c) && !countInEcx)
        x86_Mov("ecx", x86_Reg32(c->reg));
    else if (!x86_IsReg(c))
        x86_Mov("cl", x86_OperandText(c, DTYPE_BASE_BYTE));
    std::string operand = T(d);
    if (dEcx) {
        // Takes the pushed value into eax; if eax is live, the exchange saves its old value in the
        // same slot.
        if (eaxFree) {
            x86_Pop("eax");
        } else {
            x86_Xchg("eax", "[esp]");
            eaxExchanged = true;
        }
        operand = x86_RegName(d->dtype, X86_REG_EAX);
    }
    x86_WriteInsn(m + " " + operand + ", cl");
    if (dEcx) {
        // For d in memory, ecx has to hold its address part again before the store. With eax
        // exchanged, the old eax lies above the old ecx, and pop followed by an exchange sorts
        // them out, as in divMod.
        if (!dReg) {
            x86_Pop("ecx");
            if (eaxExchanged) x86_Xchg("ecx", "[esp]");
        }
        x86_Mov(T(d), x86_RegName(d->dtype, X86_REG_EAX));
    }
    if (eaxExchanged) x86_Pop("eax");
    if (ecxPushed) x86_Pop("ecx");
}

void opShlInt(IR_VREG* d, IR_VREG* s) { intShift(AST_OP_SHL, d, s); }
void opShrInt(IR_VREG* d, IR_VREG* s) { intShift(AST_OP_SHR, d, s); }

void opAndInt(IR_VREG* d, IR_VREG* s) { x86_WriteInsn("and " + T(d) + ", " + T(s)); }
void opOrInt(IR_VREG* d, IR_VREG* s) { x86_WriteInsn("or " + T(d) + ", " + T(s)); }
void opXorInt(IR_VREG* d, IR_VREG* s) { x86_WriteInsn("xor " + T(d) + ", " + T(s)); }
void opAndLong(IR_VREG* d, IR_VREG* s) {
    x86_WriteInsn("and " + lo(d) + ", " + lo(s));
    x86_WriteInsn("and " + hi(d) + ", " + hi(s));
}
void opOrLong(IR_VREG* d, IR_VREG* s) {
    x86_WriteInsn("or " + lo(d) + ", " + lo(s));
    x86_WriteInsn("or " + hi(d) + ", " + hi(s));
}
void opXorLong(IR_VREG* d, IR_VREG* s) {
    x86_WriteInsn("xor " + lo(d) + ", " + lo(s));
    x86_WriteInsn("xor " + hi(d) + ", " + hi(s));
}
// A boolean is flipped between 0 and 1 by its lowest bit. The not instruction would turn 1 into
// 0xFE, which is still nonzero.
void complement(IR_VREG* d) {
    if (isBool(d))
        x86_WriteInsn("xor " + T(d) + ", 1");
    else
        x86_WriteInsn("not " + T(d));
}
// Equivalence is the complement of exclusive or: for booleans 1 and 1, xor gives 0 and the
// complement 1.
void opEqvInt(IR_VREG* d, IR_VREG* s) {
    x86_WriteInsn("xor " + T(d) + ", " + T(s));
    complement(d);
}
void opEqvLong(IR_VREG* d, IR_VREG* s) {
    opXorLong(d, s);
    x86_WriteInsn("not " + lo(d));
    x86_WriteInsn("not " + hi(d));
}
// Implication is (not d) or s, so d has to be complemented before s is merged in.
void opImpInt(IR_VREG* d, IR_VREG* s) {
    complement(d);
    x86_WriteInsn("or " + T(d) + ", " + T(s));
}
void opImpLong(IR_VREG* d, IR_VREG* s) {
    x86_WriteInsn("not " + lo(d));
    x86_WriteInsn("not " + hi(d));
    opOrLong(d, s);
}

// ---- 64-bit shifts ---------------------------------------------------------------------------------

void longShift(int64_t op, IR_VREG* d, IR_VREG* c) {
    // X is the half that receives bits from the other half Y: the high half for a left shift, the
    // low half for a right shift. With these names the constant path serves both directions.
    bool left = op == AST_OP_SHL;
    bool sgn = x86_IsSigned(d->dtype);
    std::string SH = left ? "shl " : sgn ? "sar " : "shr ";
    std::string SHD = left ? "shld " : "shrd ";
    std::string dlo = lo(d), dhi = hi(d);
    std::string X = left ? dhi : dlo, Y = left ? dlo : dhi;
    bool xReg = x86_IsReg(d), yReg = x86_IsReg(d);
    if (x86_IsImm(c)) {
        int64_t n = c->value.i;
        std::string cnt = n10(n);
        auto clear = [](const std::string& h, bool reg) {
            if (reg)
                x86_WriteInsn("xor " + h + ", " + h);
            else
                x86_WriteInsn("mov " + h + ", 0");
        };
        // Finds a register for moves between two halves in memory. When none is free it picks one
        // that d does not use and sets saved, and the caller must then push and pop it.
        auto scratch = [&](bool& saved) {
            int64_t r = x86_FindFreeReg(0);
            saved = false;
            if (r < 0) {
                r = x86_FindScratchReg(d, false);
                saved = true;
            }
            return r;
        };
        // A constant count of 64 or more clears both halves, unlike the run-time path below, which
        // reduces the count.
        if (n >= 64) {
            clear(Y, yReg);
            return clear(X, xReg);
        }
        // Y moves whole into X, Y is filled with zeros or the sign, and X is shifted by what
        // remains. A left shift by 40 copies the low half to the high one, clears the low half and
        // shifts the high half by 8.
        if (n >= 32) {
            bool saved = false;
            int64_t r = -1;
            if (xReg || yReg) {
                x86_Mov(X, Y);
            } else {
                r = scratch(saved);
                if (saved) x86_Push(x86_Reg32(r));
                x86_Mov(x86_Reg32(r), Y);
                x86_Mov(X, x86_Reg32(r));
            }
            if (!left && sgn)
                x86_WriteInsn("sar " + Y + ", 31");
            else
                clear(Y, yReg);
            if (n > 32) x86_WriteInsn(SH + X + ", " + n10(n - 32));
            if (saved) x86_Pop(x86_Reg32(r));
            return;
        }
        // The double shift comes first because it takes its bits from Y as it was; shifting Y
        // earlier would lose them.
        if (yReg) {
            x86_WriteInsn(SHD + X + ", " + Y + ", " + cnt);
            return x86_WriteInsn(SH + Y + ", " + cnt);
        }
        bool saved = false;
        int64_t r = scratch(saved);
        std::string R = x86_Reg32(r);
        if (saved) x86_Push(R);
        // The source of shld and shrd must be a register, so a Y in memory goes through R and is
        // written back after the shift.
        x86_Mov(R, Y);
        x86_WriteInsn(SHD + X + ", " + R + ", " + cnt);
        x86_WriteInsn(SH + R + ", " + cnt);
        x86_Mov(Y, R);
        if (saved) x86_Pop(R);
        return;
    }
    // a count known at run time acts modulo 64
    std::string label = x86_NewLabel();
    // Both halves go to the stack, low half on top, so that the shift can run in edx:eax wherever
    // d lives.
    x86_Push(dhi);
    x86_Push(dlo);
    int64_t k = 0;
    bool eaxFree = x86_MarkRegAndTestFree(0, X86_REG_EAX);
    bool edxFree = x86_MarkRegAndTestFree(0, X86_REG_EDX);
    bool ecxFree = x86_MarkRegAndTestFree(0, X86_REG_ECX);
    bool dEax = x86_OperandUsesReg(d, X86_REG_EAX), dEdx = x86_OperandUsesReg(d, X86_REG_EDX);
    bool dEcx = x86_OperandUsesReg(d, X86_REG_ECX);
    bool dReg = x86_IsReg(d);
    std::string cnt = x86_OperandText(c, DTYPE_BASE_INTEGER);
    bool ecxCountsFree = false;
    // Gets the count into ecx before eax and edx change, since the count may be held in them or
    // addressed through them. If d itself occupies ecx, its value is already on the stack and ecx
    // may be overwritten. Otherwise the exchange saves the old ecx in the slot of the count, and k
    // moves the later offsets by 4.
    if (isRegNamed(c, X86_REG_ECX)) {
        ecxCountsFree = true;
    } else if (ecxFree) {
        x86_Mov("ecx", cnt);
        ecxCountsFree = true;
    } else if (dReg && dEcx) {
        x86_Mov("ecx", cnt);
        ecxCountsFree = true;
    } else {
        x86_Push(cnt);
        x86_Xchg("ecx", "[esp]");
        k = 4;
    }
    auto at = [&](int64_t o) { return "[esp+" + n10(k + o) + "]"; };
    // An exchange parks the old register value in the slot of the half it loads, and the exchange
    // at the end swaps it back for the result. It is needed when the register is live outside d or
    // addresses d in memory.
    bool eaxXchg = dEax ? !dReg : !eaxFree;
    bool edxXchg = dEdx ? !dReg : !edxFree;
    x86_WriteInsn((eaxXchg ? "xchg eax, " : "mov eax, ") + at(0));
    x86_WriteInsn((edxXchg ? "xchg edx, " : "mov edx, ") + at(4));
    if (left) {
        x86_WriteInsn("shld edx, eax, cl");
        x86_WriteInsn(SH + " eax, cl");
    } else {
        x86_WriteInsn("shrd eax, edx, cl");
        x86_WriteInsn(SH + " edx, cl");
    }
    // The processor uses only the low five bits of cl, so bit 5 of the count is handled here by
    // moving one half into the other. For a left shift by 40 the instructions above shift by 8,
    // and then the high half takes the low one, which becomes 0.
    x86_WriteInsn("test cl, 32");
    x86_WriteInsn("jz " + label);
    if (left) {
        x86_WriteInsn("mov edx, eax");
        x86_WriteInsn("xor eax, eax");
    } else {
        x86_WriteInsn("mov eax, edx");
        x86_WriteInsn(sgn ? "sar edx, 31" : "xor edx, edx");
    }
    x86_WriteLabel(label);
    // Restoring ecx also removes its slot, which is why the next two lines use fixed offsets
    // without k.
    if (!ecxCountsFree) x86_Pop("ecx");
    x86_WriteInsn(edxXchg ? "xchg edx, [esp+4]" : "mov [esp+4], edx");
    x86_WriteInsn(eaxXchg ? "xchg eax, [esp+0]" : "mov [esp+0], eax");
    x86_Pop(dlo);
    x86_Pop(dhi);
}

void opShlLong(IR_VREG* d, IR_VREG* s) { longShift(AST_OP_SHL, d, s); }
void opShrLong(IR_VREG* d, IR_VREG* s) { longShift(AST_OP_SHR, d, s); }

// ---- x87 --------------------------------------------------------------------------------------------

void floatOp(IR_VREG* s, const char* popping, const char* mem, const char* intMem) {
    if (x86_IsReg(s)) return x86_WriteInsn(popping);
    if (isFloatClass(s)) return x86_WriteInsn(std::string(mem) + " " + T(s));
    x86_WriteInsn(std::string(intMem) + " " + T(s));
}

void opAddFlt(IR_VREG*, IR_VREG* s) { floatOp(s, "faddp", "fadd", "fiadd"); }
// The reversed popping forms are needed because d is on top: fsubrp computes st(0) - st(1), so 7
// in st(0) and 2 in st(1) give 5. opDivFlt follows the same rule.
void opSubFlt(IR_VREG*, IR_VREG* s) { floatOp(s, "fsubrp", "fsub", "fisub"); }
void opMulFlt(IR_VREG*, IR_VREG* s) { floatOp(s, "fmulp", "fmul", "fimul"); }
void opDivFlt(IR_VREG*, IR_VREG* s) { floatOp(s, "fdivrp", "fdiv", "fidiv"); }

// fpatan computes the arctangent of st(1) / st(0) and pops once, so s must be on top. Loading s
// from memory puts it there; if both are on the stack, d is on top and the exchange is needed.
void opAtn2Flt(IR_VREG*, IR_VREG* s) {
    if (x86_IsReg(s))
        x86_WriteInsn("fxch");
    else
        x86_WriteInsn((isFloatClass(s) ? "fld " : "fild ") + T(s));
    x86_WriteInsn("fpatan");
}

}  // namespace

// Fills only the binary slots. Signed and unsigned types share a handler, which looks at the type
// of d when it writes the code. No handler is set here for 64-bit division and remainder or for
// the float remainder.
void x86_InstallArithHandlers(EMIT_OP_HANDLERS& t) {
    t[EMIT_OP_ADD_I].binary = opAddInt;
    t[EMIT_OP_ADD_F].binary = opAddFlt;
    t[EMIT_OP_ADD_L].binary = opAddLong;
    t[EMIT_OP_SUB_I].binary = opSubInt;
    t[EMIT_OP_SUB_F].binary = opSubFlt;
    t[EMIT_OP_SUB_L].binary = opSubLong;
    t[EMIT_OP_MUL_I].binary = opMulInt;
    t[EMIT_OP_MUL_F].binary = opMulFlt;
    t[EMIT_OP_MUL_L].binary = opMulLong;
    t[EMIT_OP_DIV_I].binary = opDivInt;
    t[EMIT_OP_DIV_F].binary = opDivFlt;
    t[EMIT_OP_MOD_I].binary = opModInt;
    t[EMIT_OP_SHL_I].binary = opShlInt;
    t[EMIT_OP_SHL_L].binary = opShlLong;
    t[EMIT_OP_SHR_I].binary = opShrInt;
    t[EMIT_OP_SHR_L].binary = opShrLong;
    t[EMIT_OP_AND_I].binary = opAndInt;
    t[EMIT_OP_AND_L].binary = opAndLong;
    t[EMIT_OP_OR_I].binary = opOrInt;
    t[EMIT_OP_OR_L].binary = opOrLong;
    t[EMIT_OP_XOR_I].binary = opXorInt;
    t[EMIT_OP_XOR_L].binary = opXorLong;
    t[EMIT_OP_EQV_I].binary = opEqvInt;
    t[EMIT_OP_EQV_L].binary = opEqvLong;
    t[EMIT_OP_IMP_I].binary = opImpInt;
    t[EMIT_OP_IMP_L].binary = opImpLong;
    t[EMIT_OP_ATN2_F].binary = opAtn2Flt;
    // POW stays a call of the runtime: its slot is empty
}
