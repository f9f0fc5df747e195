// Calls: the one classifier caller and callee share, and the call
// sequence. The arguments of a call are classified first to last; the
// stack arguments are pushed before any argument register is loaded, so no
// push names a register that a later load empties; then the argument
// registers are emptied and loaded, the registers a call clobbers are
// spilled, and the result is moved into its register.
#include "backend/x86_64/g64_private.hpp"
#include "core/core.hpp"
#include "symbols/mangle.hpp"
#include "symbols/sym_udt.hpp"
#include "symbols/sym_var.hpp"
#include "symbols/symbols.hpp"

namespace {

constexpr uint32_t bit(int64_t r) { return uint32_t{1} << r; }

// The registers a call may change under the System V convention (rax is
// not allocated).
constexpr uint32_t kCallerSavedSysV = bit(KREG_RCX) | bit(KREG_RDX) | bit(KREG_RSI) | bit(KREG_RDI) | bit(KREG_R8) |
                                      bit(KREG_R9) | bit(KREG_R10) | bit(KREG_R11);

uint32_t callerSaved() {
    const G64_CONVENTION& c = g64Ctx.conv;
    uint32_t all = 0;
    for (int64_t r = 1; r < G64_GPR_COUNT; ++r)
        if (r != KREG_RBP && r != KREG_RSP) all |= bit(r);
    return c.sysv ? kCallerSavedSysV : all & ~c.calleeSaved;
}

bool isPic() { return g64Ctx.conv.sysv && core_GetOption(CORE_OPT_OUTTYPE) == CORE_OUTTYPE_DYNAMICLIB; }

struct ARG {
    IR_VREG* v;
    SYMBOL* param;
    int64_t cls;
    int64_t index;   // 1-based register number of its class
    int64_t sse;     // a record's: its first xmm register (1-based)
    bool addr;       // C's va_list record: passed as its address
    int64_t pos = 0;   // Windows x64: the argument's position (1-based)
    int64_t copy = 0;  // Windows x64: rbp offset of the copy a record is passed by
};

// Windows x64: a call with more argument slots than a GOSUB subroutine's
// reservation holds gets an argument area of its own below rsp; the others
// use the outgoing area at the frame's bottom.
constexpr int64_t kFrameAreaSlots = 11;

bool isRefRecord(int64_t cls) { return cls == G64_ARGCLASS_STRUCT_REF_REG || cls == G64_ARGCLASS_STRUCT_REF_STACK; }

bool isRecord(DTYPE t) { return !dtype_IsPtr(t) && dtype_Base(t) == DTYPE_BASE_UDT; }

int64_t recordBytes(const IR_VREG* v) { return v->subtype ? v->subtype->length : 0; }

// The bytes a stack argument takes: whole eightbytes.
int64_t stackBytes(const ARG& a) {
    if (!isRecord(a.v->dtype) || a.addr) return 8;
    return (recordBytes(a.v) + 7) & ~int64_t{7};
}

// A record in registers: its eightbytes loaded in order, integer ones into
// the argument registers from a.index on, floating-point ones into the xmm
// registers from a.sse on. No byte beyond the record is read.
void loadRecord(ARG& a) {
    const G64_CONVENTION& conv = g64Ctx.conv;
    G64_PINS pins;
    const G64_RECMEM m = g64_RecordMem(a.v, KREG_RAX, pins);
    const int64_t size = recordBytes(a.v);
    int64_t ints = a.index, sses = a.sse;
    for (int64_t k = 0; k < size; k += 8) {
        const int64_t len = std::min<int64_t>(8, size - k);
        const bool sse = k == 0 ? a.cls == G64_ARGCLASS_SSE || a.cls == G64_ARGCLASS_SSE_INT || a.cls == G64_ARGCLASS_SSE_SSE
                                : a.cls == G64_ARGCLASS_INT_SSE || a.cls == G64_ARGCLASS_SSE_SSE;
        if (sse) {
            const std::string x = "xmm" + g64_Dec(sses++ - 1);
            g64_WriteLine(len <= 4 ? "movd " + x + ", DWORD PTR " + m.at(k) : "movq " + x + ", QWORD PTR " + m.at(k));
        } else {
            g64_LoadRecordBytes(conv.intArgs[ints++ - 1], m, k, len);
        }
    }
}

// A record on the stack, pushed eightbyte by eightbyte from its last; a
// last eightbyte of fewer bytes is copied into its slot piece by piece.
void pushRecord(ARG& a) {
    G64_PINS pins;
    const int64_t t = g64_AllocRegister(g64_NewTempVreg());
    pins.pin(t);
    const G64_RECMEM m = g64_RecordMem(a.v, t, pins);
    const int64_t size = recordBytes(a.v);
    for (int64_t k = (size - 1) & ~int64_t{7}; k >= 0; k -= 8) {
        const int64_t len = std::min<int64_t>(8, size - k);
        if (len == 8) {
            g64_WriteParts({"push QWORD PTR ", m.at(k)});
            continue;
        }
        g64_WriteLine("sub rsp, 8", G64_WRITE_RAW);
        int64_t pos = 0;
        while (pos < len) {
            const int64_t piece = len - pos >= 4 ? 4 : len - pos >= 2 ? 2 : 1;
            const std::string acc = g64_RegName(KREG_RAX, piece);
            g64_WriteParts({"mov ", acc, ", ", g64_SizePrefix(piece), m.at(k + pos)});
            g64_WriteParts({"mov ", g64_SizePrefix(piece), g64_Dec(pos), "[rsp], ", acc}, G64_WRITE_RAW);
            pos += piece;
        }
    }
    if (g64Ctx.regs[t] >= 0) g64Ctx.regs[t] = G64_REG_FREE;
}

// The argument's type: base type and pointer count, any pointer as INTEGER.
DTYPE argType(const IR_VREG* v) {
    DTYPE t = dtype_Type(v->dtype);
    if (dtype_IsPtr(t)) t = DTYPE_BASE_INTEGER;
    return t;
}

// An integer immediate of the type's width, extended to 64 bits as the type reads it.
int64_t extendedImm(const IR_VREG* v, int64_t bytes) {
    int64_t x = v->value.i;
    if (dtype_Type(v->dtype) == DTYPE_BASE_BOOLEAN && x != 0) return 1;
    const bool s = g64_IsSignedType(v->dtype);
    switch (bytes) {
        case 1: return s ? int64_t{static_cast<int8_t>(x)} : int64_t{static_cast<uint8_t>(x)};
        case 2: return s ? int64_t{static_cast<int16_t>(x)} : int64_t{static_cast<uint16_t>(x)};
        case 4: return s ? int64_t{static_cast<int32_t>(x)} : int64_t{static_cast<uint32_t>(x)};
        default: return x;
    }
}

// An integer value into a register named at 32 or 64 bits: narrow values
// are extended to 32 bits, as C callees may expect.
void loadInt(int64_t reg, ARG& a) {
    G64_PINS pins;
    IR_VREG* v = a.v;
    if (a.addr) {
        const G64_RECMEM m = g64_RecordMem(v, KREG_RAX, pins);
        g64_WriteParts({"lea ", g64_RegName(reg, 8), ", ", m.at(0)});
        return;
    }
    int64_t b = g64_TypeBytes(v->dtype);
    if (b == 0) b = 8;
    const bool s = g64_IsSignedType(v->dtype);
    if (v->kind == IR_VREGTYPE_IMM) {
        int64_t x = extendedImm(v, b);
        if (x >= 0 && x <= 0xFFFFFFFFll) g64_WriteParts({"mov ", g64_RegName(reg, 4), ", ", g64_Dec(x)});
        else g64_WriteParts({"mov ", g64_RegName(reg, 8), ", ", g64_Dec(x)});
        return;
    }
    if (v->kind == IR_VREGTYPE_REG && g64_IsKnownAddress(v->reg)) {
        g64_WriteParts({"lea ", g64_RegName(reg, 8), ", ", g64_TakeKnownAddress(v->reg, 0)});
        return;
    }
    G64_OPND o = g64_OperandNow(v, b, pins);
    if (v->kind == IR_VREGTYPE_OFS) {
        g64_WriteParts({"lea ", g64_RegName(reg, 8), ", ", o.text});
        return;
    }
    std::string src = o.isMem() ? std::string(g64_SizePrefix(b)) + o.text : o.text;
    if (b >= 4) g64_WriteParts({"mov ", g64_RegName(reg, b), ", ", src});
    else g64_WriteParts({s ? "movsx " : "movzx ", g64_RegName(reg, 4), ", ", src});
}

void loadSse(int64_t xmm, ARG& a) {
    G64_PINS pins;
    IR_VREG* v = a.v;
    const bool dbl = dtype_Base(v->dtype) == DTYPE_BASE_DOUBLE;
    const std::string x = "xmm" + g64_Dec(xmm);
    G64_OPND o = g64_OperandNow(v, dbl ? 8 : 4, pins);
    switch (v->kind) {
        case IR_VREGTYPE_IMM:
            g64_WriteParts({dbl ? "mov rax, " : "mov eax, ", o.text});
            g64_WriteParts({dbl ? "movq " : "movd ", x, (dbl ? ", rax" : ", eax")});
            break;
        case IR_VREGTYPE_REG: g64_WriteParts({dbl ? "movq " : "movd ", x, ", ", o.text}); break;
        default: g64_WriteParts({dbl ? "movsd " : "movss ", x, ", ", g64_SizePrefix(dbl ? 8 : 4), o.text}); break;
    }
}

// An argument on the stack: eight bytes, pushed.
void pushArg(ARG& a) {
    if (a.addr) {
        G64_PINS pins;
        const G64_RECMEM m = g64_RecordMem(a.v, KREG_RAX, pins);
        g64_WriteParts({"lea rax, ", m.at(0)});
        g64_WriteLine("push rax");
        return;
    }
    if (isRecord(a.v->dtype)) {
        pushRecord(a);
        return;
    }
    G64_PINS pins;
    IR_VREG* v = a.v;
    const bool isFloat = g64_IsFloat(v->dtype);
    int64_t b = g64_TypeBytes(v->dtype);
    if (b == 0) b = 8;
    if (v->kind == IR_VREGTYPE_IMM) {
        if (isFloat) {
            G64_OPND o = g64_Operand(v, b, pins);
            g64_WriteParts({b == 8 ? "mov rax, " : "mov eax, ", o.text});
            g64_WriteLine("push rax");
            return;
        }
        int64_t x = extendedImm(v, b);
        if (x >= INT32_MIN && x <= INT32_MAX) {
            g64_WriteParts({"push ", g64_Dec(x)});
        } else {
            g64_WriteParts({"mov rax, ", g64_Dec(x)});
            g64_WriteLine("push rax");
        }
        return;
    }
    G64_OPND o = g64_OperandNow(v, b, pins);
    if (v->kind == IR_VREGTYPE_OFS) {
        g64_WriteParts({"lea rax, ", o.text});
        g64_WriteLine("push rax");
        return;
    }
    if (b == 8) {
        g64_WriteParts(
            {"push ", (o.isMem() ? std::string("QWORD PTR ") + o.text : std::string(g64_RegName(o.reg, 8)))});
        return;
    }
    std::string src = o.isMem() ? std::string(g64_SizePrefix(b)) + o.text : o.text;
    if (b == 4) g64_WriteParts({"mov eax, ", src});
    else g64_WriteParts({!isFloat && g64_IsSignedType(v->dtype) ? "movsx eax, " : "movzx eax, ", src});
    g64_WriteLine("push rax");
}

// Windows x64: a record passed by address is copied into a frame slot of its own.
void copyRecordArg(ARG& a) {
    G64_PINS pins;
    const int64_t t = g64_AllocRegister(g64_NewTempVreg());
    pins.pin(t);
    const G64_RECMEM from = g64_RecordMem(a.v, t, pins);
    const int64_t size = recordBytes(a.v);
    a.copy = g64_NewFrameSlot(std::max<int64_t>(size, 1), 16);
    G64_RECMEM to;
    to.base = "rbp";
    to.disp = a.copy;
    g64_CopyRecordBytes(to, from, size);
    if (g64Ctx.regs[t] >= 0) g64Ctx.regs[t] = G64_REG_FREE;
}

// Windows x64: an argument from position 5 on, stored into its 8-byte slot
// above the callee's home area.
void storeArgSlot(ARG& a) {
    const std::string dst = g64_Dec(8 * (a.pos - 1)) + "[rsp]";
    IR_VREG* v = a.v;
    G64_PINS pins;
    if (a.cls == G64_ARGCLASS_STRUCT_REF_STACK) {
        g64_WriteParts({"lea rax, ", g64_Dec(a.copy), "[rbp]"});
    } else if (a.cls == G64_ARGCLASS_STRUCT_STACK) {
        const G64_RECMEM m = g64_RecordMem(v, KREG_RAX, pins);
        const int64_t size = recordBytes(v);
        if (size > 0) g64_LoadRecordBytes(KREG_RAX, m, 0, size);
    } else if (v->kind == IR_VREGTYPE_IMM && g64_IsFloat(v->dtype)) {
        const int64_t b = g64_TypeBytes(v->dtype);
        G64_OPND o = g64_Operand(v, b, pins);
        g64_WriteParts({b == 8 ? "mov rax, " : "mov eax, ", o.text});
    } else if (v->kind == IR_VREGTYPE_IMM) {
        int64_t b = g64_TypeBytes(v->dtype);
        const int64_t x = extendedImm(v, b == 0 ? 8 : b);
        if (x >= INT32_MIN && x <= INT32_MAX) {
            g64_WriteParts({"mov QWORD PTR ", dst, ", ", g64_Dec(x)}, G64_WRITE_RAW);
            return;
        }
        g64_WriteParts({"mov rax, ", g64_Dec(x)});
    } else {
        loadInt(KREG_RAX, a);
    }
    g64_WriteParts({"mov QWORD PTR ", dst, ", rax"}, G64_WRITE_RAW);
}

// ---- runtime string procedures with an inline short path ------------------------------------
//
// ASC and one-byte INSTR on a variable's text (a descriptor with no
// temporary bits), and MID, LEFT and RIGHT of up to 16 bytes of it into a
// variable whose own buffer holds them, are answered in line; every other
// case calls the runtime procedure, which gives the same results. The
// arguments are in their registers and whatever a call changes is saved,
// so the short path may use the argument registers, rax, r10 and r11 as a
// call would; until it has chosen, it leaves the arguments as they are.

std::string argReg(int64_t n) { return g64_RegName(g64Ctx.conv.intArgs[n], 8); }
std::string argReg32(int64_t n) { return g64_RegName(g64Ctx.conv.intArgs[n], 4); }
std::string argReg8(int64_t n) { return g64_RegName(g64Ctx.conv.intArgs[n], 1); }

std::string callTarget(const std::string& name) {
    std::string target = g64_NameRef(name);
    if (isPic()) target += "@PLT";
    return target;
}

void writeRaw(std::initializer_list<std::string> lines) {
    for (const std::string& l : lines) g64_WriteLine(l, G64_WRITE_RAW);
}

// What the call site tells of the first four arguments: an address (never
// null), or an integer constant.
struct INLINE_FACTS {
    bool address[4] = {};
    bool constant[4] = {};
    int64_t value[4] = {};
    bool is(int64_t k, int64_t v) const { return constant[k] && value[k] == v; }
    bool isNot(int64_t k, int64_t v) const { return constant[k] && value[k] != v; }
};

// Argument k tested for null, unless it is an address.
void nullTest(const INLINE_FACTS& f, int64_t k, const std::string& slow) {
    if (f.address[k]) return;
    writeRaw({"test " + argReg(k) + ", " + argReg(k), "je " + slow});
}

// zv_ASC(s, pos): the byte at pos (1-based) of s, 0 outside its text.
void inlineAsc(const std::string& name, const INLINE_FACTS& f) {
    const std::string s = argReg(0), pos = argReg(1);
    const std::string slow = sym_NewLabelName(), done = sym_NewLabelName();
    nullTest(f, 0, slow);
    writeRaw({"mov rax, QWORD PTR 16[" + s + "]", "shr rax, 62", "jne " + slow, "mov r11, QWORD PTR [" + s + "]",
              "xor eax, eax", "test r11, r11", "je " + done, "cmp " + pos + ", 1", "jl " + done,
              "cmp " + pos + ", QWORD PTR 8[" + s + "]", "jg " + done, "movzx eax, BYTE PTR -1[r11+" + pos + "]",
              "jmp " + done, slow + ":", "call " + callTarget(name), done + ":"});
}

// zv_StrInstrLit(start, s, pattern, n): a one-byte pattern in s from start
// on found by the C library's memchr.
void inlineInstrLit(const std::string& name, const INLINE_FACTS& f) {
    if (f.isNot(3, 1)) {
        writeRaw({"call " + callTarget(name)});
        return;
    }
    const std::string start = argReg(0), s = argReg(1), pat = argReg(2), n = argReg(3);
    const std::string slow = sym_NewLabelName(), done = sym_NewLabelName();
    // the text's address, kept across memchr
    const std::string data = g64_Dec(g64_NewFrameSlot(8, 8)) + "[rbp]";
    if (!f.is(3, 1)) writeRaw({"cmp " + n + ", 1", "jne " + slow});
    nullTest(f, 2, slow);
    nullTest(f, 1, slow);
    writeRaw({"mov r11, QWORD PTR [" + s + "]", "test r11, r11", "je " + slow, "mov rax, QWORD PTR 16[" + s + "]",
              "shr rax, 62", "jne " + slow, "cmp " + start + ", 1", "jl " + slow, "mov rax, QWORD PTR 8[" + s + "]",
              "cmp " + start + ", rax", "jg " + slow, "mov QWORD PTR " + data + ", r11", "sub rax, " + start,
              "inc rax",
              // memchr(text + start - 1, pattern's byte, len - (start - 1)): the
              // pattern is read before its register takes the count
              "lea " + argReg(0) + ", -1[r11+" + start + "]", "movzx " + argReg32(1) + ", BYTE PTR [" + pat + "]",
              "mov " + argReg(2) + ", rax", "call " + callTarget("memchr"), "test rax, rax", "je " + done,
              "sub rax, QWORD PTR " + data, "inc rax", "jmp " + done, slow + ":", "call " + callTarget(name),
              done + ":"});
}

// The checks of a text descriptor in argument register src (a variable's
// text, no temporary bits); its text's address is left in r11.
void checkSourceText(const INLINE_FACTS& f, int64_t src, const std::string& slow) {
    const std::string s = argReg(src);
    nullTest(f, src, slow);
    writeRaw({"mov r11, QWORD PTR [" + s + "]", "test r11, r11", "je " + slow, "mov rax, QWORD PTR 16[" + s + "]",
              "shr rax, 62", "jne " + slow});
}

// The checks of the destination descriptor in argument register dst: a
// buffer of its own (no flag bits in its size) of at least 17 bytes.
void checkDestBuffer(const INLINE_FACTS& f, int64_t dst, const std::string& slow) {
    const std::string d = argReg(dst);
    nullTest(f, dst, slow);
    writeRaw({"cmp QWORD PTR [" + d + "], 0", "je " + slow, "mov rax, QWORD PTR 16[" + d + "]", "sub rax, 17",
              "movabs r10, " + g64_Dec((int64_t{1} << 60) - 17), "cmp rax, r10", "jae " + slow});
}

// The count in rax (a signed value) is 1 to 16, else the slow path.
void checkShortCount(const std::string& slow) { writeRaw({"lea r10, -1[rax]", "cmp r10, 16", "jae " + slow}); }

// The rax bytes (1 to 16) at r11 into the buffer of the destination
// descriptor in argument register dst, NUL-terminated, its length set. Every
// byte is loaded before any is stored: the bytes may be the buffer's own.
void putShortText(int64_t dst, const std::string& done) {
    const std::string d = argReg(dst);
    const std::string below8 = sym_NewLabelName(), below4 = sym_NewLabelName(), end = sym_NewLabelName();
    const std::string half = argReg(2);
    writeRaw({"mov r10, QWORD PTR [" + d + "]", "mov QWORD PTR 8[" + d + "], rax",
              // 8 to 16 bytes: the first and the last eight, which may overlap
              "cmp rax, 8", "jb " + below8, "mov " + argReg(0) + ", QWORD PTR [r11]",
              "mov " + argReg(1) + ", QWORD PTR -8[r11+rax]", "mov QWORD PTR [r10], " + argReg(0),
              "mov QWORD PTR -8[r10+rax], " + argReg(1), "jmp " + end, below8 + ":",
              // 4 to 7 bytes: the first and the last four
              "cmp rax, 4", "jb " + below4, "mov " + argReg32(0) + ", DWORD PTR [r11]",
              "mov " + argReg32(1) + ", DWORD PTR -4[r11+rax]", "mov DWORD PTR [r10], " + argReg32(0),
              "mov DWORD PTR -4[r10+rax], " + argReg32(1), "jmp " + end, below4 + ":",
              // 1 to 3 bytes: the first, the middle and the last
              "mov " + half + ", rax", "shr " + half + ", 1", "movzx " + argReg32(0) + ", BYTE PTR [r11]",
              "movzx " + argReg32(1) + ", BYTE PTR [r11+" + half + "]", "movzx " + argReg32(3) + ", BYTE PTR -1[r11+rax]",
              "mov BYTE PTR [r10], " + argReg8(0), "mov BYTE PTR [r10+" + half + "], " + argReg8(1),
              "mov BYTE PTR -1[r10+rax], " + argReg8(3), end + ":", "mov BYTE PTR [r10+rax], 0", "jmp " + done});
}

// zv_StrMidTo(s, start, len, d): len bytes (all when negative) of s from start on.
void inlineMidTo(const std::string& name, const INLINE_FACTS& f) {
    if (f.is(2, 0)) {
        writeRaw({"call " + callTarget(name)});
        return;
    }
    const std::string start = argReg(1), len = argReg(2);
    const std::string slow = sym_NewLabelName(), done = sym_NewLabelName();
    checkDestBuffer(f, 3, slow);
    checkSourceText(f, 0, slow);
    writeRaw({"cmp " + start + ", 1", "jl " + slow, "mov rax, QWORD PTR 8[" + argReg(0) + "]", "cmp " + start + ", rax",
              "jg " + slow});
    if (!f.constant[2]) writeRaw({"test " + len + ", " + len, "je " + slow});
    // what is left from start on, or len bytes when that is fewer (as unsigned numbers)
    writeRaw({"sub rax, " + start, "inc rax", "cmp " + len + ", rax", "cmovbe rax, " + len});
    checkShortCount(slow);
    writeRaw({"lea r11, -1[r11+" + start + "]"});
    putShortText(3, done);
    writeRaw({slow + ":", "call " + callTarget(name), done + ":"});
}

// zv_LeftTo(s, n, d) and zv_RightTo(s, n, d): the first or last n bytes of s.
void inlineSideTo(const std::string& name, const INLINE_FACTS& f, bool right) {
    const std::string n = argReg(1);
    const std::string slow = sym_NewLabelName(), done = sym_NewLabelName();
    checkDestBuffer(f, 2, slow);
    checkSourceText(f, 0, slow);
    writeRaw({"mov rax, QWORD PTR 8[" + argReg(0) + "]", "cmp " + n + ", rax", "cmovle rax, " + n});
    checkShortCount(slow);
    if (right) writeRaw({"mov r10, QWORD PTR 8[" + argReg(0) + "]", "sub r10, rax", "add r11, r10"});
    putShortText(2, done);
    writeRaw({slow + ":", "call " + callTarget(name), done + ":"});
}
void inlineLeftTo(const std::string& name, const INLINE_FACTS& f) { inlineSideTo(name, f, false); }
void inlineRightTo(const std::string& name, const INLINE_FACTS& f) { inlineSideTo(name, f, true); }

struct INLINE_HELPER {
    const char* name;
    size_t args;
    void (*emit)(const std::string& name, const INLINE_FACTS& facts);
};
constexpr INLINE_HELPER kInlineHelpers[] = {
    {"zv_ASC", 2, inlineAsc},
    {"zv_StrInstrLit", 4, inlineInstrLit},
    {"zv_StrMidTo", 4, inlineMidTo},
    {"zv_LeftTo", 3, inlineLeftTo},
    {"zv_RightTo", 3, inlineRightTo},
};

// The inline path of a call of the procedure with that many arguments, null for none.
const INLINE_HELPER* inlineHelper(SYMBOL* proc, const std::string& name, size_t args) {
    if (!proc || !(proc->state & SYM_STATE_RTLPROC) || core_GetOption(CORE_OPT_OPTLEVEL) < 1) return nullptr;
    for (const INLINE_HELPER& h : kInlineHelpers)
        if (name == h.name && args == h.args) return &h;
    return nullptr;
}

void hdocall(SYMBOL* proc, const std::string& name, IR_VREG* ptr, IR_VREG* res, int64_t level) {
    g64_OpBegin();
    // the arguments go through the xmm registers
    g64_FlushXmm();
    const G64_CONVENTION& conv = g64Ctx.conv;
    std::vector<ARG> args;
    IR_PENDINGARG pending;
    while (ir_PopArg(level, &pending)) args.push_back(ARG{pending.vr, pending.param, 0, 0, 0, false});

    SYMBOL* last = proc ? proc->proc.params.tail : nullptr;
    const bool variadic = last && last->param.mode == SYM_PARAM_MODE_VARARG;
    G64_ARGCOUNTERS counters;
    std::vector<size_t> onStack;
    uint32_t targets = 0;
    for (size_t i = 0; i < args.size(); ++i) {
        ARG& a = args[i];
        if (!a.v) {
            g64_InternalError("call argument missing");
            continue;
        }
        const G64_ARGCOUNTERS before = counters;
        a.addr = g64_IsValistRecord(a.v);
        a.cls = g64_ClassifyArg(a.addr ? DTYPE(DTYPE_BASE_INTEGER) : argType(a.v), a.v->subtype, counters);
        a.pos = counters.stack;
        if (!conv.sysv && isRecord(a.v->dtype) && a.cls > G64_ARGCLASS_SSE_SSE) {
            // Windows x64: records on the stack and records passed by address
            if (a.cls == G64_ARGCLASS_STRUCT_REF_REG) {
                a.index = a.pos;
                targets |= bit(conv.intArgs[a.index - 1]);
            } else {
                onStack.push_back(i);
            }
        } else if (isRecord(a.v->dtype) && !a.addr && a.cls <= G64_ARGCLASS_SSE_SSE) {
            // the record's eightbytes take the registers the classification advanced over
            a.index = before.ints + 1;
            a.sse = before.sses + 1;
            for (int64_t n = before.ints; n < counters.ints; ++n) targets |= bit(conv.intArgs[n]);
        } else if (a.cls == G64_ARGCLASS_INT) {
            a.index = counters.ints;
            targets |= bit(conv.intArgs[a.index - 1]);
        } else if (a.cls == G64_ARGCLASS_SSE) {
            a.index = counters.sses;
            // Windows x64: a variadic callee finds a floating-point value in
            // the integer register of its position as well
            if (!conv.sysv && variadic) targets |= bit(conv.intArgs[a.index - 1]);
        } else if (a.cls == G64_ARGCLASS_MEMORY) {
            onStack.push_back(i);
        } else {
            g64_InternalError("records passed by value are not built yet");
        }
    }

    const bool indirect = ptr != nullptr;
    const INLINE_HELPER* inl = indirect ? nullptr : inlineHelper(proc, name, args.size());
    INLINE_FACTS facts;
    for (size_t k = 0; inl && k < 4 && k < args.size(); ++k) {
        const IR_VREG* v = args[k].v;
        if (!v || g64_IsFloat(v->dtype)) continue;
        facts.address[k] = v->kind == IR_VREGTYPE_OFS || (v->kind == IR_VREGTYPE_REG && g64_IsKnownAddress(v->reg));
        facts.constant[k] = v->kind == IR_VREGTYPE_IMM;
        if (facts.constant[k]) facts.value[k] = extendedImm(v, g64_TypeBytes(v->dtype) == 0 ? 8 : g64_TypeBytes(v->dtype));
    }
    {
        int64_t pushed = 0;
        if (conv.sysv) {
            // the stack arguments, last first, before any register is loaded
            for (size_t k : onStack) pushed += stackBytes(args[k]);
            if (pushed % 16 != 0) {
                g64_WriteLine("sub rsp, 8");
                pushed += 8;
            }
            for (size_t k = onStack.size(); k-- > 0;) pushArg(args[onStack[k]]);
        } else {
            // Windows x64: the callee's home area and the stack arguments'
            // slots, at the frame's bottom or (a large call) below rsp;
            // the records passed by address are copied first
            const int64_t slots = std::max<int64_t>(counters.stack, conv.intArgCount);
            if (slots > kFrameAreaSlots) {
                pushed = (8 * slots + 15) & ~int64_t{15};
                g64_WriteParts({"sub rsp, ", g64_Dec(pushed)}, G64_WRITE_RAW);
            } else {
                g64Ctx.callSlots = std::max(g64Ctx.callSlots, slots);
            }
            for (ARG& a : args)
                if (a.v && isRecord(a.v->dtype) && isRefRecord(a.cls)) copyRecordArg(a);
            for (size_t k : onStack) storeArgSlot(args[k]);
        }

        // the argument registers (and the target register of an indirect
        // call) are emptied, then loaded
        uint32_t locked = targets | (indirect ? bit(KREG_R11) : 0);
        for (int64_t r = 0; r < G64_GPR_COUNT; ++r) {
            if (!(locked & bit(r))) continue;
            g64_EvictRegister(r, locked);
            g64Ctx.regs[r] = G64_REG_LOCKED;
            g64_MarkUsed(r);
        }
        for (ARG& a : args) {
            if (!a.v) continue;
            if (isRecord(a.v->dtype) && a.cls == G64_ARGCLASS_STRUCT_REF_REG) {
                g64_WriteParts({"lea ", g64_RegName(conv.intArgs[a.index - 1], 8), ", ", g64_Dec(a.copy), "[rbp]"});
            } else if (isRecord(a.v->dtype) && !a.addr && a.cls <= G64_ARGCLASS_SSE_SSE) {
                loadRecord(a);
            } else if (a.cls == G64_ARGCLASS_INT) {
                loadInt(conv.intArgs[a.index - 1], a);
            } else if (a.cls == G64_ARGCLASS_SSE) {
                loadSse(a.index - 1, a);
                if (!conv.sysv && variadic)
                    g64_WriteParts({"movq ", g64_RegName(conv.intArgs[a.index - 1], 8), ", xmm", g64_Dec(a.index - 1)});
            }
        }
        std::string target = g64_NameRef(name);
        if (indirect) {
            G64_PINS pins;
            G64_OPND o = g64_OperandNow(ptr, 8, pins);
            if (ptr->kind == IR_VREGTYPE_OFS) {
                target = g64_SymRef(ptr->sym);
            } else {
                std::string src = o.isMem() ? "QWORD PTR " + o.text : o.text;
                if (ptr->kind == IR_VREGTYPE_IMM) g64_WriteParts({"mov r11, ", o.text});
                else if (o.text != "r11") g64_WriteParts({"mov r11, ", src});
                target = "r11";
            }
        }
        // what the call may change is saved first
        g64_SpillMask(callerSaved());
        for (int64_t r = 0; r < G64_GPR_COUNT; ++r)
            if (g64Ctx.regs[r] == G64_REG_LOCKED) g64Ctx.regs[r] = G64_REG_FREE;
        if (variadic && conv.sysv) g64_WriteParts({"mov eax, ", g64_Dec(std::min<int64_t>(counters.sses, 8))});
        if (inl) {
            inl->emit(name, facts);
        } else {
            if (target != "r11" && isPic()) target += "@PLT";
            g64_WriteParts({"call ", target}, G64_WRITE_RAW);
        }
        if (pushed > 0) g64_WriteParts({"add rsp, ", g64_Dec(pushed)}, G64_WRITE_RAW);
    }

    if (!res) return;
    const DTYPE rt = dtype_Type(res->dtype);
    if (isRecord(rt)) {
        // a record in a register pair lands in a frame slot of its own,
        // which the result operand names from now on
        SYMBOL* udt = res->subtype;
        const int64_t cls = udt ? udt->udt.regclass : 0;
        if (cls == 0) {
            g64_InternalError("a record result outside registers");
            return;
        }
        const int64_t ofs = g64_NewFrameSlot(16, 8);
        res->kind = IR_VREGTYPE_VAR;
        res->sym = nullptr;
        res->ofs = ofs;
        const std::string o = g64_Dec(ofs) + "[rbp]", o8 = g64_Dec(ofs + 8) + "[rbp]";
        switch (cls) {
            case SYM_REGCLASS_INT: g64_WriteParts({"mov QWORD PTR ", o, ", rax"}, G64_WRITE_RAW); break;
            case SYM_REGCLASS_INT_INT:
                g64_WriteParts({"mov QWORD PTR ", o, ", rax"}, G64_WRITE_RAW);
                g64_WriteParts({"mov QWORD PTR ", o8, ", rdx"}, G64_WRITE_RAW);
                break;
            case SYM_REGCLASS_INT_SSE:
                g64_WriteParts({"mov QWORD PTR ", o, ", rax"}, G64_WRITE_RAW);
                g64_WriteParts({"movq QWORD PTR ", o8, ", xmm0"}, G64_WRITE_RAW);
                break;
            case SYM_REGCLASS_SSE_INT:
                g64_WriteParts({"movq QWORD PTR ", o, ", xmm0"}, G64_WRITE_RAW);
                g64_WriteParts({"mov QWORD PTR ", o8, ", rax"}, G64_WRITE_RAW);
                break;
            default:
                g64_WriteParts({"movq QWORD PTR ", o, ", xmm0"}, G64_WRITE_RAW);
                g64_WriteParts({"movq QWORD PTR ", o8, ", xmm1"}, G64_WRITE_RAW);
                break;
        }
        return;
    }
    if (g64_IsFloat(rt)) {
        // the result waits in xmm0 for what reads it next
        g64_SetXmmResult(res->reg, dtype_Base(rt) == DTYPE_BASE_DOUBLE ? 8 : 4);
        return;
    }
    int64_t r = g64_AllocRegister(res->reg);
    int64_t b = g64_TypeBytes(rt);
    if (b == 0) b = 8;
    if (b >= 4) g64_WriteParts({"mov ", g64_RegName(r, b), ", ", g64_RegName(KREG_RAX, b)});
    else
        g64_WriteParts({g64_IsSignedType(rt) ? "movsx " : "movzx ", g64_RegName(r, 4), ", ", g64_RegName(KREG_RAX, b)});
}

}  // namespace

namespace {

// A record by value under System V: one or two eightbytes in the registers
// of their classes when all of them are free, else the whole record on the
// stack (the registers it did not take stay free for later arguments).
int64_t classifyRecordSysV(SYMBOL* udt, G64_ARGCOUNTERS& c) {
    if (!udt || udt->length > 16 || udt->length <= 0) return G64_ARGCLASS_MEMORY;
    const int64_t code = sym_UdtRegisterClass(udt);
    struct ROW {
        int64_t code, cls, ints, sses;
    };
    static constexpr ROW rows[] = {
        {SYM_EIGHTBYTES_INT, G64_ARGCLASS_INT, 1, 0},          {SYM_EIGHTBYTES_SSE, G64_ARGCLASS_SSE, 0, 1},
        {SYM_EIGHTBYTES_INT_INT, G64_ARGCLASS_INT_INT, 2, 0},  {SYM_EIGHTBYTES_SSE_INT, G64_ARGCLASS_SSE_INT, 1, 1},
        {SYM_EIGHTBYTES_INT_SSE, G64_ARGCLASS_INT_SSE, 1, 1},  {SYM_EIGHTBYTES_SSE_SSE, G64_ARGCLASS_SSE_SSE, 0, 2},
    };
    for (const ROW& r : rows) {
        if (r.code != code) continue;
        if (c.ints + r.ints > g64Ctx.conv.intArgCount || c.sses + r.sses > g64Ctx.conv.sseArgCount) break;
        c.ints += r.ints;
        c.sses += r.sses;
        return r.cls;
    }
    return G64_ARGCLASS_MEMORY;
}

}  // namespace

int64_t g64_ClassifyArg(DTYPE dtype, SYMBOL* subtype, G64_ARGCOUNTERS& c) {
    const bool record = !dtype_IsPtr(dtype) && dtype_Base(dtype) == DTYPE_BASE_UDT;
    const bool isFloat = !record && g64_IsFloat(dtype);
    if (g64Ctx.conv.sysv) {
        if (record) return classifyRecordSysV(subtype, c);
        if (isFloat) {
            if (c.sses < g64Ctx.conv.sseArgCount) {
                ++c.sses;
                return G64_ARGCLASS_SSE;
            }
            ++c.stack;
            return G64_ARGCLASS_MEMORY;
        }
        if (c.ints < g64Ctx.conv.intArgCount) {
            ++c.ints;
            return G64_ARGCLASS_INT;
        }
        ++c.stack;
        return G64_ARGCLASS_MEMORY;
    }
    // Windows x64: one position per argument, shared by both register kinds;
    // a record of 1, 2, 4 or 8 bytes travels as an integer of its size
    // whatever its fields, any other as the address of a copy
    const int64_t p = ++c.stack;
    c.ints = c.sses = p;
    const bool inReg = p <= g64Ctx.conv.intArgCount;
    if (record) {
        const int64_t size = subtype ? subtype->length : 0;
        if (size == 0 || size == 1 || size == 2 || size == 4 || size == 8)
            return inReg ? G64_ARGCLASS_INT : G64_ARGCLASS_STRUCT_STACK;
        return inReg ? G64_ARGCLASS_STRUCT_REF_REG : G64_ARGCLASS_STRUCT_REF_STACK;
    }
    if (!inReg) return G64_ARGCLASS_MEMORY;
    return isFloat ? G64_ARGCLASS_SSE : G64_ARGCLASS_INT;
}

void g64_EmitCall(SYMBOL* proc, int64_t, IR_VREG* res, int64_t level) { hdocall(proc, mangle_GetName(proc), nullptr, res, level); }

void g64_EmitCallPtr(SYMBOL* proc, IR_VREG* ptr, IR_VREG* res, int64_t, int64_t level) {
    if (!ptr) {
        g64_InternalError("call through a pointer without the pointer");
        return;
    }
    hdocall(proc, "", ptr, res, level);
}

void g64_EmitHelperCall(const std::string& name) {
    // Windows x64: the helper gets its home area
    if (!g64Ctx.conv.sysv) g64Ctx.callSlots = std::max<int64_t>(g64Ctx.callSlots, g64Ctx.conv.intArgCount);
    g64_SpillMask(callerSaved());
    std::string target = g64_NameRef(name);
    if (isPic()) target += "@PLT";
    g64_WriteParts({"call ", target}, G64_WRITE_RAW);
}
