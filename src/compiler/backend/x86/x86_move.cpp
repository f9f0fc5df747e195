// Handlers of the loads, stores and moves between the operand classes I, F,
// L and B: sign and zero extension, truncation, the x87 conversions through
// stack temporaries, unsigned 32- and 64-bit values, and booleans.
#include "backend/x86/x86_emit.hpp"
#include "core/core.hpp"

namespace {

std::string T(const IR_VREG* v) { return x86_OperandText(v); }
std::string Tat(const IR_VREG* v, DTYPE t) { return x86_OperandText(v, t); }
std::string Tofs(const IR_VREG* v, DTYPE t, int64_t o) { return x86_OperandText(v, t, o, false, true); }
int64_t size(const IR_VREG* v) { return x86_SizeOf(v->dtype); }
bool isSigned(const IR_VREG* v) { return x86_IsSigned(v->dtype); }
bool isUnsigned64(const IR_VREG* v) { return dtype_Row(v->dtype) == DTYPE_BASE_ULONGINT; }
// One helper yields both halves of a 64-bit operand, so the half that is not wanted is passed as a
// null pointer; hi() does the same the other way round.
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

using SCRATCH = X86_SCRATCH;

// A register that is in use gets pushed first, so restore() may pop. The handlers below therefore
// bring esp back to its level at the call before they restore the scratch.
SCRATCH takeScratch(const IR_VREG* v, bool byteAccess, const IR_VREG* avoid = nullptr) {
    return x86_TakeScratch(v, byteAccess, avoid);
}

// ---- integers --------------------------------------------------------------------------------

void opLoadIntFromInt(IR_VREG* d, IR_VREG* s) {
    int64_t ds = size(d), ss = size(s);
    // Equal sizes, constants and addresses need no conversion. A constant is printed in the
    // destination's type, so its text fits the width that is written.
    if (ds == ss || x86_IsImm(s) || s->kind == IR_VREGTYPE_OFS) return x86_Mov(T(d), x86_IsImm(s) ? Tat(s, d->dtype) : T(s));
    // The source's sign picks the extension, not the destination's: a byte 0xFF becomes -1 from a
    // signed source and 255 from an unsigned one.
    if (ss < ds) return x86_WriteInsn((isSigned(s) ? "movsx " : "movzx ") + T(d) + ", " + T(s));
    if (x86_IsReg(s)) {
        // Truncation within one register needs no instruction, because the narrower name already
        // reads the low bits.
        if (x86_IsReg(d) && d->reg == s->reg) return;
        // In 32-bit code esi and edi have no byte names, so the whole register is copied and the
        // destination's low byte is right anyway.
        if (ds == 1 && (s->reg == X86_REG_EDI || s->reg == X86_REG_ESI))
            return x86_Mov(x86_Reg32(d->reg), x86_Reg32(s->reg));
        return x86_Mov(T(d), x86_RegName(d->dtype, s->reg));
    }
    // A narrowing read from memory takes the source's address with the destination's width. On a
    // little-endian machine the low bytes come first, so no offset is needed.
    x86_Mov(T(d), Tat(s, d->dtype));
}

void opStoreIntFromInt(IR_VREG* d, IR_VREG* s) {
    int64_t ds = size(d), ss = size(s);
    if (x86_IsImm(s) || ds == ss || !x86_IsReg(s)) return x86_Mov(T(d), x86_IsImm(s) ? Tat(s, d->dtype) : T(s));
    // The source register under the destination's width: for ebx and a 16-bit destination this is
    // bx.
    std::string R = x86_RegName(d->dtype, s->reg);
    if (ds > ss) {
        // A store cannot widen into memory, so the source register is extended in place first: a
        // signed byte in bl gives "movsx ebx, bl", then ebx is stored. The upper bits of the
        // source register change, its value does not.
        x86_WriteInsn((isSigned(s) ? "movsx " : "movzx ") + R + ", " + T(s));
        return x86_Mov(T(d), R);
    }
    if (ds == 1 && (s->reg == X86_REG_EDI || s->reg == X86_REG_ESI)) {
        // The low byte of esi or edi cannot be named, so the value passes through a scratch
        // register that has a byte form. The source is given as the register to avoid, since it is
        // read after the scratch is taken.
        SCRATCH t = takeScratch(d, true, s);
        x86_Mov(t.r32(), x86_Reg32(s->reg));
        x86_Mov(T(d), t.r8());
        return t.restore();
    }
    x86_Mov(T(d), R);
}

void opMovInt(IR_VREG* d, IR_VREG* s) {
    // Byte values move as whole registers, because either side may be esi or edi, which have no
    // byte name. Both operands must be registers here.
    if (size(d) == 1) return x86_Mov(x86_Reg32(d->reg), x86_Reg32(s->reg));
    x86_Mov(T(d), T(s));
}

// ---- integers and 64-bit integers ----------------------------------------------------------------

void longFromInt(IR_VREG* d, IR_VREG* s, bool store) {
    int64_t ss = size(s);
    if (x86_IsImm(s)) {
        x86_Mov(lo(d), T(s));
        // The high half of a constant is its sign: -5 gives a high dword of -1, while an unsigned
        // constant gives 0 whatever its bits.
        return x86_Mov(hi(d), s->value.i < 0 && isSigned(s) ? "-1" : "0");
    }
    if (!store) {
        // Loading can build the value in the destination itself: the low half is moved or extended
        // to 32 bits, then the high half is derived from it.
        if (ss > 3)
            x86_Mov(lo(d), T(s));
        else
            x86_WriteInsn((isSigned(s) ? "movsx " : "movzx ") + lo(d) + ", " + T(s));
        if (isSigned(s)) {
            // The arithmetic shift by 31 spreads the sign bit over the high half: for -5 the low
            // dword 0xFFFFFFFB gives a high dword of 0xFFFFFFFF, and for 5 it gives 0.
            x86_Mov(hi(d), lo(d));
            x86_WriteInsn("sar " + hi(d) + ", 31");
        } else {
            x86_Mov(hi(d), "0");
        }
        return;
    }
    std::string R = T(s);
    if (ss < 4) {
        // The storing path works in the source register, so a source of 8 or 16 bits is first
        // widened there to its 32-bit form.
        R = x86_Reg32(s->reg);
        x86_WriteInsn((isSigned(s) ? "movsx " : "movzx ") + R + ", " + T(s));
    }
    x86_Mov(lo(d), R);
    if (isSigned(s)) {
        // The shift destroys R, and the source may still be needed, so it is kept on the stack
        // until the high half has been written. The low half must be stored before the shift for
        // the same reason.
        x86_Push(R);
        x86_WriteInsn("sar " + R + ", 31");
        x86_Mov(hi(d), R);
        x86_Pop(R);
    } else {
        x86_Mov(hi(d), "0");
    }
}

void opLoadLongFromInt(IR_VREG* d, IR_VREG* s) { longFromInt(d, s, false); }
void opStoreLongFromInt(IR_VREG* d, IR_VREG* s) { longFromInt(d, s, !x86_IsMem(s)); }

void opMovLong(IR_VREG* d, IR_VREG* s) {
    // the low register of the destination may address the source's memory
    bool hiFirst = x86_IsReg(d) && x86_OperandUsesReg(s, d->reg) && !x86_IsReg(s);
    // With the source at [eax] and eax as the low destination, writing the low half first would
    // lose the address before the high half is read.
    if (hiFirst) {
        x86_Mov(hi(d), hi(s));
        return x86_Mov(lo(d), lo(s));
    }
    x86_Mov(lo(d), lo(s));
    x86_Mov(hi(d), hi(s));
}

// ---- integers onto the x87 stack --------------------------------------------------------------

void pushImmQword(int64_t value) {
    // The high dword goes first because the stack grows downwards, which leaves the low dword at
    // [esp] and forms a little-endian qword. For -2 the pushes are -1 and then -2. The caller must
    // release the 8 bytes.
    x86_Push(std::to_string(static_cast<int32_t>(static_cast<uint64_t>(value) >> 32)));
    x86_Push(std::to_string(static_cast<int32_t>(value)));
}

void fltFromInt(IR_VREG* s) {
    int64_t ss = size(s);
    if (x86_IsImm(s)) {
        int64_t v = s->value.i;
        // An unsigned constant is cut to its own width before it is widened: a byte constant held
        // as -1 becomes 255, so the 64-bit load sees a positive number.
        if (!isSigned(s)) v = ss == 1 ? static_cast<uint8_t>(v) : ss == 2 ? static_cast<uint16_t>(v) : static_cast<uint32_t>(v);
        pushImmQword(v);
        x86_WriteInsn("fild qword ptr [esp]");
        return x86_WriteInsn("add esp, 8");
    }
    if (ss == 1) {
        // fild takes no byte operand, so the byte is widened in a scratch register and loaded as a
        // dword from the stack. The slot is released before restore(), which may have to pop the
        // old register value.
        SCRATCH t = takeScratch(s, false);
        x86_WriteInsn((isSigned(s) ? "movsx " : "movzx ") + t.r32() + ", " + T(s));
        x86_Push(t.r32());
        x86_WriteInsn("fild dword ptr [esp]");
        x86_WriteInsn("add esp, 4");
        return t.restore();
    }
    if (x86_IsMem(s)) {
        if (isSigned(s)) return x86_WriteInsn("fild " + T(s));
        // fild reads integers as signed, so an unsigned value gets zeros above it and is loaded at
        // the next larger size. For 32 bits, 0xFFFFFFFF becomes the qword 4294967295 instead of
        // -1.
        x86_Push("0");
        x86_Push(T(s));
        if (ss == 4) {
            x86_WriteInsn("fild qword ptr [esp]");
            return x86_WriteInsn("add esp, 8");
        }
        // Here the second push is a 16-bit one: 4 bytes of zero and 2 of value. The dword at [esp]
        // is the value with a zero upper half, and 6 bytes are released.
        x86_WriteInsn("fild dword ptr [esp]");
        return x86_WriteInsn("add esp, 6");
    }
    if (isSigned(s)) {
        // The 16-bit register is pushed under its 32-bit name, which moves esp by 4; fild then
        // reads just the low word, as the size keyword says.
        x86_Push(ss == 2 ? x86_Reg32(s->reg) : T(s));
        x86_WriteInsn("fild " + x86_SizeKeyword(s->dtype) + " [esp]");
        return x86_WriteInsn("add esp, 4");
    }
    // The same zero padding as for an unsigned value in memory, with 8 bytes on the stack for a
    // dword and 6 for a word.
    x86_Push("0");
    x86_Push(T(s));
    if (ss == 4) {
        x86_WriteInsn("fild qword ptr [esp]");
        return x86_WriteInsn("add esp, 8");
    }
    x86_WriteInsn("fild dword ptr [esp]");
    x86_WriteInsn("add esp, 6");
}

void opLoadFltFromInt(IR_VREG*, IR_VREG* s) { fltFromInt(s); }
void opStoreFltFromInt(IR_VREG* d, IR_VREG* s) {
    fltFromInt(s);
    x86_WriteInsn("fstp " + T(d));
}

void fltFromLong(IR_VREG* s) {
    if (x86_IsImm(s)) {
        // the value is known: no correction at run time
        uint64_t v = static_cast<uint32_t>(s->value.i) | (s->vaux ? static_cast<uint64_t>(s->vaux->value.i) << 32 : 0);
        pushImmQword(static_cast<int64_t>(v));
        x86_WriteInsn("fild qword ptr [esp]");
        x86_WriteInsn("add esp, 8");
        // fild takes bit 63 as the sign, so an unsigned value with that bit set arrives 2^64 too
        // low. The sum adds 2^64, built on the stack in the 80-bit format; three pushes make 12
        // bytes, of which fld reads 10.
        if (isUnsigned64(s) && (v >> 63)) {
            x86_Push("0x403f");
            x86_Push("0x80000000");
            x86_Push("0");
            x86_WriteInsn("fld tbyte ptr [esp]");
            x86_WriteInsn("add esp, 12");
            x86_WriteInsn("faddp");
        }
        return;
    }
    if (x86_IsMem(s)) {
        x86_WriteInsn("fild " + Tat(s, DTYPE_BASE_LONGINT));
    } else {
        // High half first, so that the low half ends up at [esp] and the two form a qword for
        // fild.
        x86_Push(hi(s));
        x86_Push(lo(s));
        x86_WriteInsn("fild qword ptr [esp]");
        x86_WriteInsn("add esp, 8");
    }
    // The fild above was a signed one. The correction tests the high half of the source again, so
    // s must not have been changed by then.
    if (isUnsigned64(s)) x86_FixUnsignedToX87(s);
}

void opLoadFltFromLong(IR_VREG*, IR_VREG* s) { fltFromLong(s); }
void opStoreFltFromLong(IR_VREG* d, IR_VREG* s) {
    fltFromLong(s);
    x86_WriteInsn("fstp " + T(d));
}

// ---- x87 to integers -------------------------------------------------------------------------------

void intFromFlt(IR_VREG* d, IR_VREG* s, bool store) {
    // A register source is already on top of the x87 stack; a memory source has to be loaded to
    // get there. From here on both cases convert and pop the top.
    if (!x86_IsReg(s)) x86_WriteInsn("fld " + T(s));
    int64_t ds = size(d);
    if (ds == 1) {
        // fistp has no byte form, so the value is converted as a dword and its low byte taken from
        // the stack slot.
        x86_WriteInsn("sub esp, 4");
        x86_WriteInsn("fistp dword ptr [esp]");
        if (x86_IsReg(d)) {
            x86_Mov(T(d), "byte ptr [esp]");
            return x86_WriteInsn("add esp, 4");
        }
        int64_t r = x86_FindScratchReg(d, true);
        if (x86_MarkRegAndTestFree(0, r)) {
            x86_Mov(x86_RegName(DTYPE_BASE_BYTE, r), "byte ptr [esp]");
            x86_Mov(T(d), x86_RegName(DTYPE_BASE_BYTE, r));
            return x86_WriteInsn("add esp, 4");
        }
        // With no free register, xchg puts the result into r and the old r into the stack slot in
        // one step. The final pop then restores r and releases the slot together.
        x86_Xchg(x86_Reg32(r), "dword ptr [esp]");
        x86_Mov(T(d), x86_RegName(DTYPE_BASE_BYTE, r));
        return x86_Pop(x86_Reg32(r));
    }
    if (ds == 4 && isSigned(d)) {
        // A signed 32-bit destination in memory is a form fistp can write directly; a register has
        // to be filled through the stack.
        if (store) return x86_WriteInsn("fistp " + T(d));
        x86_WriteInsn("sub esp, 4");
        x86_WriteInsn("fistp dword ptr [esp]");
        return x86_Pop(x86_Reg32(d->reg));
    }
    if (ds == 4) {
        // converted as a 64-bit integer, the low dword kept
        x86_WriteInsn("sub esp, 8");
        // A value such as 3000000000 does not fit a signed dword but does fit a signed qword. The
        // first pop takes the low dword, and the add drops the high one.
        x86_WriteInsn("fistp qword ptr [esp]");
        x86_Pop(T(d));
        return x86_WriteInsn("add esp, 4");
    }
    // 16 bits, signed or not: the low word of the 32-bit conversion
    x86_WriteInsn("sub esp, 4");
    x86_WriteInsn("fistp dword ptr [esp]");
    // The pop moves 2 bytes, so the remaining 2 of the dword are dropped by the add. Going through
    // 32 bits keeps unsigned values such as 40000, which a signed word conversion would reject.
    x86_Pop(T(d));
    x86_WriteInsn("add esp, 2");
}

void opLoadIntFromFlt(IR_VREG* d, IR_VREG* s) { intFromFlt(d, s, false); }
void opStoreIntFromFlt(IR_VREG* d, IR_VREG* s) { intFromFlt(d, s, true); }

// The x87 top to an unsigned 64-bit integer: values from 2^63 on go through
// value - 2^63; an out-of-range value or a NaN gives 2^63.
void ulongFromFlt(IR_VREG* d, bool eaxUsable) {
    std::string l1 = x86_NewLabel(), l2 = x86_NewLabel();
    x86_WriteInsn("sub esp, 8");
    // One 8-byte area serves twice: its low dword holds the limit 2^63 as a single-precision
    // number, and later the whole area takes the converted qword. Both branches pop it into the
    // two halves of d, so esp is level at l2.
    x86_Mov("dword ptr [esp]", "0x5F000000");
    if (x86_CpuLevel() >= TARGET_CPU_686) {
        // The limit lies on top, so the compare reads limit against value and pops the limit. The
        // jump is taken when the value is 2^63 or more, and also for a NaN, since an unordered
        // result sets the carry and zero flags.
        x86_WriteInsn("fld dword ptr [esp]");
        x86_WriteInsn("fcomip");
        x86_WriteInsn("jbe " + l1);
    } else {
        // Here the value is on top, and bit 0 of ah is set when it is below the limit or is a NaN.
        // A NaN thus takes the first branch, where fistp gives the same 2^63.
        x86_WriteInsn("fcom dword ptr [esp]");
        if (eaxUsable) {
            x86_WriteInsn("fnstsw ax");
            x86_WriteInsn("test ah, 1");
        } else {
            x86_Push("eax");
            x86_WriteInsn("fnstsw ax");
            x86_WriteInsn("test ah, 1");
            // A pop leaves the flags alone, so eax can be restored between the test and the jump
            // that depends on it.
            x86_Pop("eax");
        }
        x86_WriteInsn("jz " + l1);
    }
    x86_WriteInsn("fistp qword ptr [esp]");
    x86_Pop(lo(d));
    x86_Pop(hi(d));
    x86_WriteInsn("jmp " + l2);
    x86_WriteLabel(l1);
    // The limit must be subtracted before fistp overwrites it. For a value of 2^63 the difference
    // is 0, and the xor below turns the high half 0 into 0x80000000.
    x86_WriteInsn("fsub dword ptr [esp]");
    x86_WriteInsn("fistp qword ptr [esp]");
    x86_Pop(lo(d));
    x86_Pop(hi(d));
    // the conversion's own out-of-range answer (2^63) is kept as it is
    x86_WriteInsn("cmp " + hi(d) + ", 0");
    x86_WriteInsn("jl " + l2);
    x86_WriteInsn("xor " + hi(d) + ", 0x80000000");
    x86_WriteLabel(l2);
}

void opLoadLongFromFlt(IR_VREG* d, IR_VREG* s) {
    if (!x86_IsReg(s)) x86_WriteInsn("fld " + T(s));
    if (isSigned(d)) {
        x86_WriteInsn("sub esp, 8");
        x86_WriteInsn("fistp " + x86_SizeKeyword(d->dtype) + " [esp]");
        x86_Pop(lo(d));
        return x86_Pop(hi(d));
    }
    // eax may also be overwritten when it is one of the destination's halves, since the result
    // replaces it anyway.
    bool eaxUsable = x86_MarkRegAndTestFree(0, X86_REG_EAX) ||
                     (x86_IsReg(d) && (d->reg == X86_REG_EAX || (d->vaux && d->vaux->reg == X86_REG_EAX)));
    ulongFromFlt(d, eaxUsable);
}

void opStoreLongFromFlt(IR_VREG* d, IR_VREG* s) {
    if (!x86_IsReg(s)) x86_WriteInsn("fld " + T(s));
    // The signed 64-bit form of fistp writes to memory directly; the unsigned one needs the range
    // split of ulongFromFlt.
    if (isSigned(d)) return x86_WriteInsn("fistp " + T(d));
    ulongFromFlt(d, x86_MarkRegAndTestFree(0, X86_REG_EAX));
}

// ---- x87 to x87 -------------------------------------------------------------------------------------

void opLoadFltFromFlt(IR_VREG*, IR_VREG* s) {
    // A register source is a stack position, so fld pushes a copy of it.
    if (x86_IsReg(s))
        x86_WriteInsn("fld " + x86_RegName(DTYPE_BASE_DOUBLE, s->reg));
    else
        x86_WriteInsn("fld " + T(s));
}

void opStoreFltFromFlt(IR_VREG* d, IR_VREG* s) {
    if (x86_IsReg(s)) return x86_WriteInsn("fstp " + T(d));
    if (size(s) == size(d)) {
        // Between equal sizes the bits are copied through the stack as integers, which needs
        // neither a free register nor an x87 position and leaves NaN patterns unchanged. The pops
        // run in the reverse order of the pushes.
        x86_Push(Tofs(s, DTYPE_BASE_INTEGER, 0));
        if (size(d) == 8) {
            x86_Push(Tofs(s, DTYPE_BASE_INTEGER, 4));
            x86_Pop(Tofs(d, DTYPE_BASE_INTEGER, 4));
        }
        return x86_Pop(Tofs(d, DTYPE_BASE_INTEGER, 0));
    }
    // Different sizes need a real conversion, which fld and fstp do by widening on load and
    // rounding on store.
    x86_WriteInsn("fld " + T(s));
    x86_WriteInsn("fstp " + T(d));
}

// No instruction is written for this move, but the slot of EMIT_OP_MOV_F is still filled.
void opMovFlt(IR_VREG*, IR_VREG*) {}

// ---- booleans --------------------------------------------------------------------------------------

bool immTrue(const IR_VREG* s) { return s->value.i != 0; }

// A boolean is held as 0 or 1 and becomes 0 or -1 as an integer, so it is widened with zeros and
// then negated.
void intFromBool(IR_VREG* d, IR_VREG* s) {
    if (x86_IsImm(s)) return x86_Mov(T(d), immTrue(s) ? "-1" : "0");
    if (x86_IsReg(d)) {
        if (size(d) > 1)
            x86_WriteInsn("movzx " + T(d) + ", " + T(s));
        else
            x86_Mov(T(d), T(s));
        return x86_WriteInsn("neg " + T(d));
    }
    if (size(d) == 1) {
        x86_Mov(T(d), T(s));
        return x86_WriteInsn("neg " + T(d));
    }
    // a wider destination in memory: through a register
    SCRATCH t = takeScratch(d, false, s);
    x86_WriteInsn("movzx " + t.r32() + ", " + T(s));
    x86_WriteInsn("neg " + t.r32());
    // The negation is done in 32 bits and the destination takes the low part: true gives
    // 0xFFFFFFFF, whose low word 0xFFFF is -1 as well.
    x86_Mov(T(d), x86_RegName(d->dtype, t.reg));
    t.restore();
}

void longFromBool(IR_VREG* d, IR_VREG* s) {
    if (x86_IsImm(s)) {
        const char* v = immTrue(s) ? "-1" : "0";
        x86_Mov(lo(d), v);
        return x86_Mov(hi(d), v);
    }
    if (x86_IsReg(d)) {
        x86_WriteInsn("movzx " + lo(d) + ", " + T(s));
        x86_WriteInsn("neg " + lo(d));
        // Both halves of 0 and of -1 are equal, so the low one is copied instead of being
        // sign-extended.
        return x86_Mov(hi(d), lo(d));
    }
    SCRATCH t = takeScratch(d, false, s);
    x86_WriteInsn("movzx " + t.r32() + ", " + T(s));
    x86_WriteInsn("neg " + t.r32());
    x86_Mov(lo(d), t.r32());
    x86_Mov(hi(d), t.r32());
    t.restore();
}

void boolFromInt(IR_VREG* d, IR_VREG* s) {
    if (x86_IsImm(s)) return x86_Mov(T(d), immTrue(s) ? "1" : "0");
    x86_WriteInsn("cmp " + T(s) + ", 0");
    x86_WriteInsn("setne " + T(d));
}

void boolFromLong(IR_VREG* d, IR_VREG* s) {
    if (x86_IsImm(s)) {
        // A 64-bit constant keeps its high half in vaux, and either half can make it true:
        // 0x100000000 has a low half of 0.
        bool nz = immTrue(s) || (s->vaux && s->vaux->value.i != 0);
        return x86_Mov(T(d), nz ? "1" : "0");
    }
    // The OR of both halves is zero just when the whole value is zero. It can be built in the
    // destination if that has a byte name for setne, which rules out edi and esi.
    if (x86_IsReg(d) && d->reg != X86_REG_EDI && d->reg != X86_REG_ESI) {
        std::string r32 = x86_Reg32(d->reg);
        x86_Mov(r32, lo(s));
        x86_WriteInsn("or " + r32 + ", " + hi(s));
        x86_WriteInsn("cmp " + r32 + ", 0");
        return x86_WriteInsn("setne " + x86_RegName(DTYPE_BASE_BYTE, d->reg));
    }
    SCRATCH t = takeScratch(d, true, s);
    // The scratch can turn out to be one of the source's own halves. Then the other half is
    // combined into it, because loading the low half first could destroy the high one.
    if (x86_IsReg(s) && s->reg == t.reg) {
        x86_WriteInsn("or " + t.r32() + ", " + hi(s));
    } else if (x86_IsReg(s) && s->vaux && s->vaux->reg == t.reg) {
        x86_WriteInsn("or " + t.r32() + ", " + lo(s));
    } else {
        x86_Mov(t.r32(), lo(s));
        x86_WriteInsn("or " + t.r32() + ", " + hi(s));
    }
    x86_WriteInsn("cmp " + t.r32() + ", 0");
    x86_WriteInsn("setne " + t.r8());
    x86_Mov(T(d), t.r8());
    t.restore();
}

// Constants are reduced to 0 or 1, while a boolean that is not constant is copied as it is.
void boolFromBool(IR_VREG* d, IR_VREG* s) { x86_Mov(T(d), x86_IsImm(s) ? (immTrue(s) ? "1" : "0") : T(s)); }

void fltFromBool(IR_VREG* s) {
    if (x86_IsImm(s)) {
        // True is -1 here as in the integer conversions, made from the constant 1 by a change of
        // sign.
        if (immTrue(s)) {
            x86_WriteInsn("fld1");
            return x86_WriteInsn("fchs");
        }
        return x86_WriteInsn("fldz");
    }
    // negated as an integer: false stays +0
    SCRATCH t = takeScratch(s, false);
    x86_WriteInsn("movzx " + t.r32() + ", " + T(s));
    x86_WriteInsn("neg " + t.r32());
    x86_Push(t.r32());
    x86_WriteInsn("fild dword ptr [esp]");
    x86_WriteInsn("add esp, 4");
    t.restore();
}

void opStoreFltFromBool(IR_VREG* d, IR_VREG* s) {
    fltFromBool(s);
    x86_WriteInsn("fstp " + T(d));
}

void opStoreBoolFromFlt(IR_VREG* d, IR_VREG* s) { x86_OpLoadBoolFromFlt(d, s); }

}  // namespace

void x86_OpLoadFltFromBool(IR_VREG*, IR_VREG* s) { fltFromBool(s); }

// The x87 value to a boolean: true when not zero, and for a NaN unless the
// mode is fast. The status word and the result pass through eax.
void x86_OpLoadBoolFromFlt(IR_VREG* d, IR_VREG* s) {
    bool dIsEax = x86_IsReg(d) && d->reg == X86_REG_EAX;
    bool eaxUsable = x86_MarkRegAndTestFree(0, X86_REG_EAX) || dIsEax;
    // a destination addressed through eax gets the byte from another register
    bool viaScratch = !dIsEax && x86_OperandUsesReg(d, X86_REG_EAX);
    SCRATCH t{-1, false};
    if (viaScratch) {
        // The byte register is chosen and saved before eax is pushed, so the pops at the end have
        // to run in the opposite order: eax first, then this one.
        t.reg = x86_FindScratchReg(d, true);
        if (t.reg == X86_REG_EAX) t.reg = X86_REG_EDX;
        t.pushed = !x86_MarkRegAndTestFree(0, t.reg);
        if (t.pushed) x86_Push(t.r32());
    }
    if (!x86_IsReg(s)) x86_WriteInsn("fld " + T(s));
    if (!eaxUsable) x86_Push("eax");
    if (x86_CpuLevel() >= TARGET_CPU_686) {
        // fcomip pops the zero just loaded and leaves the value for the fstp below. The ftst path
        // arrives at the same zero and parity flags through sahf.
        x86_WriteInsn("fldz");
        x86_WriteInsn("fcomip");
    } else {
        x86_WriteInsn("ftst");
        x86_WriteInsn("fnstsw ax");
        x86_WriteInsn("sahf");
    }
    if (x86_FastMath()) {
        x86_WriteInsn("setnz al");
    } else {
        // A NaN compares as unordered, which sets both the zero and the parity flag: setnz gives
        // 0, setp gives 1, and the OR makes it true. Neither set instruction changes the flags, so
        // both see the compare; the OR has to come last.
        x86_WriteInsn("setp ah");
        x86_WriteInsn("setnz al");
        x86_WriteInsn("or al, ah");
    }
    x86_WriteInsn("fstp st(0)");
    if (viaScratch) {
        // The result leaves al before eax is popped, and the store waits until after the pop,
        // because the destination's address is formed with the old eax.
        x86_Mov(t.r8(), "al");
        if (!eaxUsable) x86_Pop("eax");
        x86_Mov(T(d), t.r8());
        return t.restore();
    }
    x86_Mov(T(d), "al");
    // When eax is the destination, eaxUsable is true, so this pop cannot overwrite the result.
    if (!eaxUsable) x86_Pop("eax");
}

// Expects the value on the x87 top, loaded as a signed qword from s. If bit 63 of s is set, that
// load came out negative and 2^64 is added: 0xFFFFFFFFFFFFFFFF is loaded as -1 and ends as 2^64 -
// 1, which the 80-bit format holds exactly.
void x86_FixUnsignedToX87(IR_VREG* s) {
    std::string label = x86_NewLabel();
    x86_WriteInsn("cmp " + hi(s) + ", 0");
    x86_WriteInsn("jns " + label);
    x86_Push("0x403f");
    x86_Push("0x80000000");
    x86_Push("0");
    x86_WriteInsn("fld tbyte ptr [esp]");
    x86_WriteInsn("add esp, 12");
    x86_WriteInsn("faddp");
    x86_WriteLabel(label);
}

// The first letter of a slot is the destination's class, the second the source's. Several slots
// share a handler: truncation from L uses the integer handlers, which read the low half, and
// opMovLong serves loads, stores and moves alike.
void x86_InstallMoveHandlers(EMIT_OP_HANDLERS& t) {
    t[EMIT_OP_LOAD_I_I].binary = opLoadIntFromInt;
    t[EMIT_OP_LOAD_I_F].binary = opLoadIntFromFlt;
    t[EMIT_OP_LOAD_I_L].binary = opLoadIntFromInt;
    t[EMIT_OP_LOAD_I_B].binary = intFromBool;
    t[EMIT_OP_LOAD_F_I].binary = opLoadFltFromInt;
    t[EMIT_OP_LOAD_F_F].binary = opLoadFltFromFlt;
    t[EMIT_OP_LOAD_F_L].binary = opLoadFltFromLong;
    t[EMIT_OP_LOAD_F_B].binary = x86_OpLoadFltFromBool;
    t[EMIT_OP_LOAD_L_I].binary = opLoadLongFromInt;
    t[EMIT_OP_LOAD_L_F].binary = opLoadLongFromFlt;
    t[EMIT_OP_LOAD_L_L].binary = opMovLong;
    t[EMIT_OP_LOAD_L_B].binary = longFromBool;
    t[EMIT_OP_LOAD_B_I].binary = boolFromInt;
    t[EMIT_OP_LOAD_B_F].binary = x86_OpLoadBoolFromFlt;
    t[EMIT_OP_LOAD_B_L].binary = boolFromLong;
    t[EMIT_OP_LOAD_B_B].binary = boolFromBool;
    t[EMIT_OP_STORE_I_I].binary = opStoreIntFromInt;
    t[EMIT_OP_STORE_I_F].binary = opStoreIntFromFlt;
    t[EMIT_OP_STORE_I_L].binary = opStoreIntFromInt;
    t[EMIT_OP_STORE_I_B].binary = intFromBool;
    t[EMIT_OP_STORE_F_I].binary = opStoreFltFromInt;
    t[EMIT_OP_STORE_F_F].binary = opStoreFltFromFlt;
    t[EMIT_OP_STORE_F_L].binary = opStoreFltFromLong;
    t[EMIT_OP_STORE_F_B].binary = opStoreFltFromBool;
    t[EMIT_OP_STORE_L_I].binary = opStoreLongFromInt;
    t[EMIT_OP_STORE_L_F].binary = opStoreLongFromFlt;
    t[EMIT_OP_STORE_L_L].binary = opMovLong;
    t[EMIT_OP_STORE_L_B].binary = longFromBool;
    t[EMIT_OP_STORE_B_I].binary = boolFromInt;
    t[EMIT_OP_STORE_B_F].binary = opStoreBoolFromFlt;
    t[EMIT_OP_STORE_B_L].binary = boolFromLong;
    t[EMIT_OP_STORE_B_B].binary = boolFromBool;
    t[EMIT_OP_MOV_I].binary = opMovInt;
    t[EMIT_OP_MOV_F].binary = opMovFlt;
    t[EMIT_OP_MOV_L].binary = opMovLong;
}
