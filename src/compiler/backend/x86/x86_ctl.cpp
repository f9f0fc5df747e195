// Handlers of control transfers, labels, text lines and jump tables, and of
// the machine stack, addresses and memory blocks.
#include "backend/x86/x86_emit.hpp"
#include "core/core.hpp"
#include "symbols/mangle.hpp"
#include "symbols/symbols.hpp"

namespace {

// Writes the x86 text for calls, jumps, labels, jump tables, pushes, pops, address loads and block
// moves or clears. The two install functions at the end place the handlers in the operation table,
// through which emission reaches them. Handlers turn operands into text, pass lines to the shared
// writers and keep no state between calls. Where one needs a helper register, it asks whether that
// register is free, saves it on the stack if not, and gives it back before it ends, so esp changes
// only by the operation's own effect.
std::string T(const IR_VREG* v) { return x86_OperandText(v); }
// Reads the operand as type t at o bytes past its start, with the size keyword; this is how larger
// values are taken apart into dwords, words and bytes.
std::string Tat(const IR_VREG* v, DTYPE t, int64_t o) { return x86_OperandText(v, t, o, false, true); }
std::string n10(int64_t n) { return std::to_string(n); }

// ---- control ---------------------------------------------------------------------------------

void opCall(IR_VREG*, SYMBOL* proc, int64_t bytes) {
    x86_WriteInsn("call " + x86_SymName(proc));
    // The caller drops the arguments here; a count of 0 leaves the stack alone.
    if (bytes != 0) x86_WriteInsn("add esp, " + n10(bytes));
}

void opCallPtr(IR_VREG* target, SYMBOL*, int64_t bytes) {
    x86_WriteInsn("call " + T(target));
    if (bytes != 0) x86_WriteInsn("add esp, " + n10(bytes));
}

// The jump tests flags, so the instruction that set them must come directly before or be followed
// only by ones that keep them. The conditions are the signed forms, and an operation not listed
// becomes a plain jmp.
void opBranch(IR_VREG*, SYMBOL* label, int64_t irOp) {
    const char* m = "jmp ";
    switch (irOp) {
        case AST_OP_JEQ: m = "je "; break;
        case AST_OP_JGT: m = "jg "; break;
        case AST_OP_JLT: m = "jl "; break;
        case AST_OP_JNE: m = "jne "; break;
        case AST_OP_JGE: m = "jge "; break;
        case AST_OP_JLE: m = "jle "; break;
        default: break;
    }
    x86_WriteInsn(m + x86_SymName(label));
}

void opJump(IR_VREG*, SYMBOL* label, int64_t) { x86_WriteInsn("jmp " + x86_SymName(label)); }

void opJumpPtr(IR_VREG* target, SYMBOL*, int64_t) { x86_WriteInsn("jmp " + T(target)); }

// Without an operand this becomes "ret 0", which removes nothing but the return address.
void opRet(IR_VREG* v) { x86_WriteInsn("ret " + n10(v ? v->value.i : 0)); }

void opLabel(SYMBOL* label) { x86_WriteSymLabel(label); }

void opPubLabel(SYMBOL* label) { x86_WriteGlobl(mangle_GetName(label)); }

void opText(const char* text) { x86_WriteOutput(std::string(text) + "\r\n"); }

// Writes one address for each index from 0 to last, with defLabel filling the gaps. With values
// {1, 3} and last 4 the entries are default, labels[0], default, labels[1], default. The values
// must rise strictly from 0 or above: next moves on only after a match, so a repeated or
// out-of-order value would turn the remaining entries into defaults.
void opJumpTable(SYMBOL* table, const int64_t* values, SYMBOL* const* labels, int64_t count, SYMBOL* defLabel,
                 int64_t, int64_t last) {
    x86_WriteSymLabel(table);
    int64_t next = 0;
    for (int64_t v = 0; v <= last; ++v) {
        SYMBOL* target = defLabel;
        if (next < count && values[next] == v) target = labels[next++];
        x86_WriteInsn(std::string(x86_DataDirective(DTYPE_BASE_UINTEGER)) + " " + x86_SymName(target));
    }
}

// ---- stack -------------------------------------------------------------------------------------

void opStackAdj(IR_VREG* v, int64_t) {
    int64_t n = v ? v->value.i : 0;
    if (n > 0)
        x86_WriteInsn("sub esp, " + n10(n));
    else
        x86_WriteInsn("add esp, " + n10(-n));
}

void opPushInt(IR_VREG* x, int64_t) {
    int64_t s = x86_SizeOf(x->dtype);
    if (x86_IsReg(x)) return x86_Push(x86_Reg32(x->reg));
    // A narrow memory operand can't take this path, since a dword push would read bytes beyond it.
    if (x86_IsImm(x) || s >= 4 || !x86_IsMem(x)) return x86_Push(T(x));
    int64_t r = x86_FindScratchReg(x, false);
    bool free = x86_MarkRegAndTestFree(0, r);
    std::string R = x86_Reg32(r);
    if (free) {
        x86_WriteInsn("movzx " + R + ", " + T(x));
        x86_Push(R);
    } else {
        // The push both saves the busy register and makes the slot for the argument. After the
        // load, the exchange puts the value into that slot and the old contents back into the
        // register.
        x86_Push(R);
        x86_WriteInsn("movzx " + R + ", " + T(x));
        x86_Xchg(R, "dword ptr [esp]");
    }
}

void opPushFlt(IR_VREG* x, int64_t) {
    int64_t s = x86_SizeOf(x->dtype);
    if (x86_IsReg(x)) {
        // There is no push for an x87 register, so the room is made first and fstp then stores the
        // value and pops the x87 stack.
        x86_WriteInsn("sub esp," + n10(s));
        x86_WriteInsn("fstp " + x86_SizeKeyword(x->dtype) + " [esp]");
    } else if (s == 4) {
        x86_Push(T(x));
    } else {
        // The high dword goes first because the stack grows downward; the low dword then ends up
        // at the lower address, as a Double in memory needs.
        x86_Push(Tat(x, DTYPE_BASE_INTEGER, 4));
        x86_Push(Tat(x, DTYPE_BASE_INTEGER, 0));
    }
}

void opPushLong(IR_VREG* x, int64_t) {
    std::string lo, hi;
    x86_LongOperandTexts(x, &lo, &hi);
    // High before low, for the same layout as a Double; opPopLong takes them back in the opposite
    // order.
    x86_Push(hi);
    x86_Push(lo);
}

void opPopInt(IR_VREG* x, int64_t) {
    int64_t s = x86_SizeOf(x->dtype);
    // An immediate operand is no destination but a number of bytes to discard. For 4 bytes a pop
    // into eax does the job, provided eax is free to be overwritten.
    if (x86_IsImm(x)) {
        int64_t n = x->value.i;
        if (n == 4 && x86_MarkRegAndTestFree(0, X86_REG_EAX))
            x86_Pop("eax");
        else
            x86_WriteInsn("add esp, " + n10(n));
        return;
    }
    if (s == 4) return x86_Pop(T(x));
    if (x86_IsReg(x)) return x86_Pop(x86_Reg32(x->reg));
    // A byte destination needs a register that has an 8-bit name, which esi and edi lack in 32-bit
    // code.
    int64_t r = x86_FindScratchReg(x, s == 1);
    bool free = x86_MarkRegAndTestFree(0, r);
    std::string Rn = x86_RegName(s == 1 ? DTYPE_BASE_BYTE : DTYPE_BASE_SHORT, r);
    if (free) {
        x86_Mov(x86_Reg32(r), "dword ptr [esp]");
        x86_Mov(T(x), Rn);
        x86_WriteInsn("add esp, 4");
    } else {
        // The exchange brings the value into the register and parks the old contents in its stack
        // slot, so the final pop restores the register and removes the slot at once.
        x86_Xchg(x86_Reg32(r), "dword ptr [esp]");
        x86_Mov(T(x), Rn);
        x86_Pop(x86_Reg32(r));
    }
}

void opPopFlt(IR_VREG* x, int64_t) {
    int64_t s = x86_SizeOf(x->dtype);
    if (x86_IsReg(x)) {
        x86_WriteInsn("fld " + x86_SizeKeyword(x->dtype) + " [esp]");
        x86_WriteInsn("add esp," + n10(s));
    } else if (s == 4) {
        x86_Pop(T(x));
    } else {
        x86_Pop(Tat(x, DTYPE_BASE_INTEGER, 0));
        x86_Pop(Tat(x, DTYPE_BASE_INTEGER, 4));
    }
}

void opPopLong(IR_VREG* x, int64_t) {
    std::string lo, hi;
    x86_LongOperandTexts(x, &lo, &hi);
    x86_Pop(lo);
    x86_Pop(hi);
}

// Pushes a block of n bytes from its end to its start, so that it lies in memory order on the
// stack. The odd tail goes first, widened to a dword: for n = 7 the bytes 4 to 6 are pushed as one
// dword, then the dword at 0.
void opPushUdt(IR_VREG* x, int64_t n) {
    int64_t t = n % 4;
    if (t != 0) {
        int64_t r = x86_FindScratchReg(x, false);
        bool free = x86_MarkRegAndTestFree(0, r);
        std::string R = x86_Reg32(r), R16 = x86_RegName(DTYPE_BASE_SHORT, r);
        if (!free) x86_Push(R);
        if (t == 3) {
            // Three bytes are joined in the register: the last one is shifted into bits 16 to 23,
            // then the word before it fills the low half without touching the upper one.
            x86_WriteInsn("movzx " + R + ", " + Tat(x, DTYPE_BASE_BYTE, n - 1));
            x86_WriteInsn("shl " + R + ", 16");
            x86_Mov(R16, Tat(x, DTYPE_BASE_SHORT, n - 3));
        } else if (t == 2) {
            x86_WriteInsn("movzx " + R + ", " + Tat(x, DTYPE_BASE_SHORT, n - 2));
        } else {
            x86_WriteInsn("movzx " + R + ", " + Tat(x, DTYPE_BASE_BYTE, n - 1));
        }
        if (free)
            x86_Push(R);
        else
            x86_Xchg(R, "dword ptr [esp]");
        n -= t;
    }
    for (int64_t d = n - 4; d >= 0; d -= 4) x86_Push(Tat(x, DTYPE_BASE_INTEGER, d));
}

void opDropFlt(IR_VREG*, int64_t) { x86_WriteInsn("fstp st(0)"); }

// ---- addresses ---------------------------------------------------------------------------------

void opAddrOf(IR_VREG* dst, IR_VREG* src) {
    // The size keyword is left out because lea computes an address and reads no memory.
    x86_WriteInsn("lea " + T(dst) + ", " + x86_OperandText(src, DTYPE_INVALID, 0, false, false));
}

void opDeref(IR_VREG* dst, IR_VREG* src) { x86_Mov(T(dst), Tat(src, DTYPE_BASE_UINTEGER, 0)); }

// ---- memory blocks ---------------------------------------------------------------------------------

bool isRegNamed(const IR_VREG* v, int64_t reg) { return x86_IsReg(v) && v->reg == reg; }

// Copies with rep movsd, which needs the addresses in esi and edi and the count in ecx, and relies
// on a clear direction flag. For n = 23 it moves 5 dwords, then a word and a byte.
void blockMoveRep(IR_VREG* d, IR_VREG* s, uint64_t n) {
    bool ecxFree = x86_MarkRegAndTestFree(0, X86_REG_ECX);
    bool ediFree = x86_MarkRegAndTestFree(0, X86_REG_EDI);
    bool esiFree = x86_MarkRegAndTestFree(0, X86_REG_ESI);
    bool sEdi = x86_OperandUsesReg(s, X86_REG_EDI);
    bool sEcx = x86_OperandUsesReg(s, X86_REG_ECX);
    bool sEsi = x86_OperandUsesReg(s, X86_REG_ESI);
    bool dEsi = x86_OperandUsesReg(d, X86_REG_ESI);
    if (!ecxFree) x86_Push("ecx");
    if (!ediFree) x86_Push("edi");
    if (!esiFree) x86_Push("esi");
    // both addresses are read before either register is written
    if (sEdi || dEsi || (sEsi && !isRegNamed(s, X86_REG_ESI))) {
        x86_Push(x86_OperandText(d, DTYPE_BASE_UINTEGER));
        x86_Push(x86_OperandText(s, DTYPE_BASE_UINTEGER));
        x86_Pop("esi");
        x86_Pop("edi");
    } else {
        if (!isRegNamed(d, X86_REG_EDI)) x86_Mov("edi", T(d));
        if (!isRegNamed(s, X86_REG_ESI)) x86_Mov("esi", T(s));
    }
    (void)sEcx;
    if (n > 4) {
        // The count is loaded only now, so an address that was held in ecx has already been read.
        x86_Mov("ecx", std::to_string(n / 4));
        x86_WriteInsn("rep movsd");
    } else if (n == 4) {
        x86_Mov("ecx", "[esi]");
        x86_Mov("[edi]", "ecx");
    }
    // The string move has left esi and edi just past the last dword, so the tail starts at offset
    // 0 from them.
    uint64_t t = n % 4;
    if (t == 2 || t == 3) {
        x86_Mov("cx", "[esi]");
        x86_Mov("[edi]", "cx");
        if (t == 3) {
            x86_WriteInsn("add esi, 2");
            x86_WriteInsn("add edi, 2");
        }
    }
    if (t % 2 == 1) {
        x86_Mov("cl", "[esi]");
        x86_Mov("[edi]", "cl");
    }
    // Pops run in the reverse order of the pushes above.
    if (!esiFree) x86_Pop("esi");
    if (!ediFree) x86_Pop("edi");
    if (!ecxFree) x86_Pop("ecx");
}

// Copies piece by piece through one register, for n = 7 a dword at 0, a word at 4 and a byte at 6.
// An odd n asks for a register with an 8-bit name.
void blockMoveRegs(IR_VREG* d, IR_VREG* s, uint64_t n) {
    // a scratch register that neither block's address uses
    int64_t r = x86_FindScratchReg(d, n % 2 == 1, s);
    bool free = x86_MarkRegAndTestFree(0, r);
    if (!free) x86_Push(x86_Reg32(r));
    int64_t o = 0;
    for (uint64_t i = 0; i < n / 4; ++i, o += 4) {
        x86_Mov(x86_Reg32(r), Tat(s, DTYPE_BASE_INTEGER, o));
        x86_Mov(Tat(d, DTYPE_BASE_INTEGER, o), x86_Reg32(r));
    }
    if (n & 2) {
        x86_Mov(x86_RegName(DTYPE_BASE_SHORT, r), Tat(s, DTYPE_BASE_SHORT, o));
        x86_Mov(Tat(d, DTYPE_BASE_SHORT, o), x86_RegName(DTYPE_BASE_SHORT, r));
        o += 2;
    }
    if (n & 1) {
        x86_Mov(x86_RegName(DTYPE_BASE_BYTE, r), Tat(s, DTYPE_BASE_BYTE, o));
        x86_Mov(Tat(d, DTYPE_BASE_BYTE, o), x86_RegName(DTYPE_BASE_BYTE, r));
    }
    if (!free) x86_Pop(x86_Reg32(r));
}

void opMemMove(IR_VREG* d, IR_VREG* s, int64_t count, int64_t) {
    // The count is taken as an unsigned 32-bit number. Up to 16 bytes need at most five load and
    // store pairs (n = 15: three dwords, a word and a byte).
    uint64_t n = static_cast<uint32_t>(count);
    if (n <= 16)
        blockMoveRegs(d, s, n);
    else
        blockMoveRep(d, s, n);
}

void opMemSwap(IR_VREG*, IR_VREG*, int64_t, int64_t) {}

// Stores immediate zeros, so no register has to be found or saved; n = 0 writes nothing.
void blockClearStores(IR_VREG* d, uint64_t n) {
    int64_t o = 0;
    for (uint64_t i = 0; i < n / 4; ++i, o += 4) x86_Mov(Tat(d, DTYPE_BASE_INTEGER, o), "0");
    if (n & 2) {
        x86_Mov(Tat(d, DTYPE_BASE_SHORT, o), "0");
        o += 2;
    }
    if (n & 1) x86_Mov(Tat(d, DTYPE_BASE_BYTE, o), "0");
}

// A true flag means the register was busy and has been pushed; restoreClearRegs pops exactly
// those, last pushed first.
struct SAVED3 {
    bool eax, ecx, edi;
};

SAVED3 saveClearRegs() {
    SAVED3 s{!x86_MarkRegAndTestFree(0, X86_REG_EAX), !x86_MarkRegAndTestFree(0, X86_REG_ECX),
             !x86_MarkRegAndTestFree(0, X86_REG_EDI)};
    if (s.eax) x86_Push("eax");
    if (s.ecx) x86_Push("ecx");
    if (s.edi) x86_Push("edi");
    return s;
}

void restoreClearRegs(const SAVED3& s) {
    if (s.edi) x86_Pop("edi");
    if (s.ecx) x86_Pop("ecx");
    if (s.eax) x86_Pop("eax");
}

void blockClearRep(IR_VREG* d, uint64_t n) {
    SAVED3 saved = saveClearRegs();
    // The address must be read before eax and ecx are overwritten, since it may depend on either.
    if (!isRegNamed(d, X86_REG_EDI)) x86_Mov("edi", T(d));
    x86_WriteInsn("xor eax, eax");
    x86_Mov("ecx", std::to_string(n / 4));
    x86_WriteInsn("rep stosd");
    uint64_t t = n % 4;
    if (t == 2 || t == 3) {
        x86_Mov("word ptr [edi]", "ax");
        if (t == 3) x86_WriteInsn("add edi, 2");
    }
    if (t % 2 == 1) x86_Mov("byte ptr [edi]", "al");
    restoreClearRegs(saved);
}

void blockClearCounted(IR_VREG* d, IR_VREG* c) {
    SAVED3 saved = saveClearRegs();
    // both operands are read before edi and ecx are written
    x86_Push(x86_OperandText(c, DTYPE_BASE_UINTEGER));
    if (!isRegNamed(d, X86_REG_EDI)) x86_Mov("edi", T(d));
    x86_Pop("ecx");
    x86_WriteInsn("xor eax, eax");
    // rep stosd counts ecx down to 0, so the full count is kept on the stack for the remainder.
    // For 11 bytes this clears 2 dwords, then 3 bytes; a count of 0 stores nothing.
    x86_Push("ecx");
    x86_WriteInsn("shr ecx, 2");
    x86_WriteInsn("rep stosd");
    x86_Pop("ecx");
    x86_WriteInsn("and ecx, 3");
    x86_WriteInsn("rep stosb");
    restoreClearRegs(saved);
}

void opMemClear(IR_VREG* d, IR_VREG* c, int64_t, int64_t) {
    // Only a constant count lets the size be split when the text is written; any other is split by
    // the emitted code at run time.
    if (!x86_IsImm(c)) return blockClearCounted(d, c);
    uint64_t n = static_cast<uint32_t>(c->value.i);
    if (n <= 16)
        blockClearStores(d, n);
    else
        blockClearRep(d, n);
}

void opStkClear(IR_VREG*, IR_VREG*, int64_t count, int64_t base) { x86_EmitStackClear(count, base); }

}  // namespace

// Each handler goes into the member that matches its parameter list. Entries not named here keep
// what the table already held.
void x86_InstallControlHandlers(EMIT_OP_HANDLERS& t) {
    t[EMIT_OP_CALL].control = opCall;
    t[EMIT_OP_CALLPTR].control = opCallPtr;
    t[EMIT_OP_BRANCH].control = opBranch;
    t[EMIT_OP_JUMP].control = opJump;
    t[EMIT_OP_JUMPPTR].control = opJumpPtr;
    t[EMIT_OP_RET].unary = opRet;
    t[EMIT_OP_LABEL].label = opLabel;
    t[EMIT_OP_PUBLABEL].label = opPubLabel;
    t[EMIT_OP_TEXT].text = opText;
    t[EMIT_OP_JMPTB].jumptable = opJumpTable;
}

void x86_InstallStackHandlers(EMIT_OP_HANDLERS& t) {
    t[EMIT_OP_ADDROF].binary = opAddrOf;
    t[EMIT_OP_DEREF].binary = opDeref;
    t[EMIT_OP_STACKADJ].stack = opStackAdj;
    t[EMIT_OP_PUSH_I].stack = opPushInt;
    t[EMIT_OP_PUSH_F].stack = opPushFlt;
    t[EMIT_OP_PUSH_L].stack = opPushLong;
    t[EMIT_OP_POP_I].stack = opPopInt;
    t[EMIT_OP_POP_F].stack = opPopFlt;
    t[EMIT_OP_POP_L].stack = opPopLong;
    t[EMIT_OP_PUSHUDT].stack = opPushUdt;
    t[EMIT_OP_DROP_F].stack = opDropFlt;
    t[EMIT_OP_MEMMOVE].memory = opMemMove;
    t[EMIT_OP_MEMSWAP].memory = opMemSwap;
    t[EMIT_OP_MEMCLEAR].memory = opMemClear;
    t[EMIT_OP_STKCLEAR].memory = opStkClear;
}
