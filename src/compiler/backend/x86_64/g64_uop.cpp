// Unary operations: NOT, NEG, ABS and SGN on integers at the operand's
// width; NEG and ABS of floating values on their sign bit, SQRT inline, and
// the other functions through the C library and the runtime.
#include "backend/x86_64/g64_private.hpp"
#include "symbols/symbols.hpp"

namespace {

bool isBool(DTYPE t) { return !dtype_IsPtr(t) && dtype_Base(t) == DTYPE_BASE_BOOLEAN; }

// Records in the register table which vreg the register now holds; a register number outside the
// general registers is ignored.
void bind(int64_t reg, int64_t vreg) {
    if (reg >= 0 && reg < G64_GPR_COUNT) g64Ctx.regs[reg] = vreg;
}

// The value of v at 32 or 64 bits in rax, extended by its type; the
// operand's memory text when it is in memory (its registers stay pinned,
// and the load may have freed them in the table, so the store back uses
// this text rather than asking for the operand again).
std::string intoRax(IR_VREG* v, int64_t w, G64_PINS& pins) {
    G64_OPND o = g64_OperandNow(v, w, pins);
    std::string src = o.isMem() ? std::string(g64_SizePrefix(w)) + o.text : o.text;
    if (v->kind == IR_VREGTYPE_IMM) {
        g64_WriteParts({"mov rax, ", o.text});
    } else if (w == 8) {
        g64_WriteParts({"mov rax, ", src});
    } else if (w == 4) {
        // A 32-bit write clears the upper half of rax, so mov is enough for unsigned values. After
        // any of these loads a 64-bit test sees the true sign: the signed byte 0xFF becomes -1,
        // the unsigned one 255.
        g64_WriteParts({g64_IsSignedType(v->dtype) ? "movsxd rax, " : "mov eax, ", src});
    } else {
        g64_WriteParts({g64_IsSignedType(v->dtype) ? "movsx rax, " : "movzx eax, ", src});
    }
    // Register vregs give an empty text even when their value was read from memory, because
    // fromRax puts their result in a register instead. Immediates have no place to return.
    return o.isMem() && v->kind != IR_VREGTYPE_REG && v->kind != IR_VREGTYPE_IMM ? o.text : std::string();
}

// rax (at the width) into the result, or back into the operand.
void fromRax(IR_VREG* v, IR_VREG* res, int64_t w, G64_PINS& pins, const std::string& mem) {
    if (res) {
        int64_t r = g64_AllocRegister(res->reg);
        g64_WriteParts({"mov ", g64_RegName(r, 8), ", rax"});
        return;
    }
    if (v->kind == IR_VREGTYPE_REG) {
        int64_t r = g64_AllocRegister(v->reg);
        g64_WriteParts({"mov ", g64_RegName(r, 8), ", rax"});
        return;
    }
    const std::string text = mem.empty() ? g64_OperandNow(v, w, pins).text : mem;
    // Only w bytes are written, so data next to a narrow operand is not disturbed.
    g64_WriteParts({"mov ", g64_SizePrefix(w), text, ", ", g64_RegName(KREG_RAX, w)});
}

// With res the result goes to a new vreg; without it the operand itself is changed, in its
// register or directly in memory. Callers pass w as the operand's size in bytes, and it must not
// be 0.
void intUop(int64_t op, IR_VREG* v, IR_VREG* res, int64_t w) {
    G64_PINS pins;
    const bool boolean = isBool(v->dtype);
    switch (op) {
        case AST_OP_NOT:
        case AST_OP_BOOLNOT:
        case AST_OP_NEG: {
            // NOT of a boolean has to be logical: flipping all bits of the byte 1 gives 254, which
            // would still count as true.
            const bool asBool = op == AST_OP_BOOLNOT || (op == AST_OP_NOT && boolean);
            if (res || v->kind == IR_VREGTYPE_REG || v->kind == IR_VREGTYPE_IMM) {
                int64_t r = g64_ValueInRegister(v, res ? res->reg : g64_NewTempVreg(), w, pins);
                // neg and not may work on 32 bits for narrower values, because the low bytes of
                // their result depend only on the low bytes of the input. The test for zero does
                // not have that property and uses the exact width.
                const int64_t rw = w < 4 ? 4 : w;
                if (asBool) {
                    g64_WriteParts({"test ", g64_RegName(r, w), ", ", g64_RegName(r, w)}, G64_WRITE_RAW);
                    g64_WriteParts({"sete ", g64_RegName(r, 1)});
                } else {
                    g64_WriteParts({op == AST_OP_NEG ? "neg " : "not ", g64_RegName(r, rw)});
                }
                if (res) bind(r, res->reg);
                else if (v->kind == IR_VREGTYPE_REG) bind(r, v->reg);
                if (res) {
                    g64Ctx.flagVreg = res->reg;
                    g64Ctx.flagBytes = w;
                }
                return;
            }
            G64_OPND d = g64_OperandNow(v, w, pins);
            const std::string mem = std::string(g64_SizePrefix(w)) + d.text;
            if (asBool) {
                g64_WriteParts({"cmp ", mem, ", 0"});
                g64_WriteParts({"sete ", mem});
            } else {
                // The operation reads and writes memory in one instruction, so no register has to
                // be found for the value.
                g64_WriteParts({op == AST_OP_NEG ? "neg " : "not ", mem});
            }
            return;
        }
        case AST_OP_ABS: {
            // The sign is tested on all 64 bits, which works for each width because the load has
            // already extended the value.
            const std::string mem = intoRax(v, w, pins);
            const std::string skip = sym_NewLabelName();
            g64_WriteLine("test rax, rax", G64_WRITE_RAW);
            g64_WriteParts({"jns ", skip}, G64_WRITE_RAW);
            // The most negative value has no positive counterpart at its own width: a signed byte
            // of -128 becomes 128 in rax, and writing one byte back stores 0x80, which is -128
            // again.
            g64_WriteLine("neg rax", G64_WRITE_RAW);
            g64_WriteParts({skip, ":"}, G64_WRITE_RAW);
            fromRax(v, res, w, pins, mem);
            return;
        }
        case AST_OP_SGN: {
            const std::string mem = intoRax(v, w, pins);
            // The answer is built in a separate register because rax is overwritten twice below;
            // after the test the operand's sign survives only in the flags.
            int64_t r = res ? g64_AllocRegister(res->reg) : g64_AllocRegister(g64_NewTempVreg());
            pins.pin(r);
            g64_WriteLine("test rax, rax", G64_WRITE_RAW);
            g64_WriteLine("setg al", G64_WRITE_RAW);
            g64_WriteParts({"movzx ", g64_RegName(r, 4), ", al"}, G64_WRITE_RAW);
            g64_WriteLine("mov rax, -1", G64_WRITE_RAW);
            // setg, movzx and mov leave the flags alone, so this still acts on the test above. For
            // 7 the register holds 1 and stays; for 0 it holds 0 and stays; for -5 it holds 0 and
            // is replaced by -1. An instruction that changes flags must not be put in between.
            g64_WriteParts({"cmovl ", g64_RegName(r, 8), ", rax"}, G64_WRITE_RAW);
            if (!res) {
                // fromRax takes its value from rax, so the answer is moved there before the
                // operand is updated.
                g64_WriteParts({"mov rax, ", g64_RegName(r, 8)});
                fromRax(v, nullptr, w, pins, mem);
            }
            return;
        }
        case AST_OP_PLUS:
        case AST_OP_TOSIGNED:
        case AST_OP_TOUNSIGNED: {
            // These operations leave the bits unchanged, so without a result there is nothing to
            // do.
            if (!res) return;
            if (v->kind == IR_VREGTYPE_REG) {
                // The result takes over the operand's vreg number instead of a copy, so both names
                // now mean the same register and no code is written.
                res->reg = v->reg;
                return;
            }
            int64_t r = g64_ValueInRegister(v, res->reg, w, pins);
            (void)r;
            return;
        }
        default: g64_InternalError("in uop not handled for integer " + g64_Dec(op)); return;
    }
}

// Gives the function to call for an operation at the given precision, or null when there is none,
// which floatUop reports as an error.
const char* libraryName(int64_t op, bool dbl) {
    switch (op) {
        case AST_OP_SIN: return dbl ? "sin" : "sinf";
        case AST_OP_ASIN: return dbl ? "asin" : "asinf";
        case AST_OP_COS: return dbl ? "cos" : "cosf";
        case AST_OP_ACOS: return dbl ? "acos" : "acosf";
        case AST_OP_TAN: return dbl ? "tan" : "tanf";
        case AST_OP_ATAN: return dbl ? "atan" : "atanf";
        case AST_OP_LOG: return dbl ? "log" : "logf";
        case AST_OP_EXP: return dbl ? "exp" : "expf";
        case AST_OP_FLOOR: return dbl ? "floor" : "floorf";
        case AST_OP_FIX: return dbl ? "zv_FIXDouble" : "zv_FIXSingle";
        case AST_OP_FRAC: return dbl ? "zv_FRACd" : "zv_FRACf";
        default: return nullptr;
    }
}

// NEG and ABS work on the raw bits and avoid xmm0 entirely. The remaining functions bring the
// operand into xmm0, compute there and, where possible, leave the result there.
void floatUop(int64_t op, IR_VREG* v, IR_VREG* res) {
    G64_PINS pins;
    const bool dbl = dtype_Base(v->dtype) == DTYPE_BASE_DOUBLE;
    const int64_t w = dbl ? 8 : 4;
    if (op == AST_OP_NEG || op == AST_OP_ABS) {
        // the sign bit, in the general register that holds the value
        const std::string bitOp = op == AST_OP_NEG ? "btc " : "btr ";
        const std::string bit = dbl ? ", 63" : ", 31";
        if (res || v->kind == IR_VREGTYPE_REG || v->kind == IR_VREGTYPE_IMM) {
            int64_t r = g64_ValueInRegister(v, res ? res->reg : g64_NewTempVreg(), w, pins);
            g64_WriteParts({bitOp, g64_RegName(r, w), bit});
            if (res) bind(r, res->reg);
            else if (v->kind == IR_VREGTYPE_REG) bind(r, v->reg);
            return;
        }
        G64_OPND d = g64_OperandNow(v, w, pins);
        g64_WriteParts({bitOp, g64_SizePrefix(w), d.text, bit});
        return;
    }
    if (op == AST_OP_PLUS) {
        if (res && v->kind == IR_VREGTYPE_REG) res->reg = v->reg;
        else if (res) g64_ValueInRegister(v, res->reg, w, pins);
        return;
    }
    if (v->kind == IR_VREGTYPE_REG && g64_XmmHolds(v->reg)) {
        g64_TakeXmm();
    } else {
        // A value still waiting in xmm0 belongs to another vreg and has to be moved out before the
        // operand is loaded over it.
        g64_FlushXmm();
        G64_OPND s = g64_OperandNow(v, w, pins);
        switch (v->kind) {
            case IR_VREGTYPE_REG: g64_WriteParts({dbl ? "movq xmm0, " : "movd xmm0, ", s.text}); break;
            case IR_VREGTYPE_IMM:
                g64_WriteParts({dbl ? "mov rax, " : "mov eax, ", s.text});
                g64_WriteLine(dbl ? "movq xmm0, rax" : "movd xmm0, eax");
                break;
            default: g64_WriteParts({dbl ? "movsd xmm0, " : "movss xmm0, ", g64_SizePrefix(w), s.text}); break;
        }
    }
    if (op == AST_OP_SQRT) {
        g64_WriteLine(dbl ? "sqrtsd xmm0, xmm0" : "sqrtss xmm0, xmm0");
    } else if (const char* name = libraryName(op, dbl)) {
        // The first floating-point argument and the result both travel in xmm0 in the System V and
        // the Windows convention, so no moves are needed around the call.
        g64_EmitHelperCall(name);
    } else {
        std::string what = "in uop not handled for ";
        (what += dbl ? "double " : "single ") += g64_Dec(op);
        g64_InternalError(what);
    }
    // the value waits in xmm0 for what reads it next
    if (res) {
        // Nothing is moved here: xmm0 is recorded as holding this vreg, and g64_EmitStore and
        // g64_EmitLoadResult check for that and use it directly.
        g64_SetXmmResult(res->reg, w);
        return;
    }
    if (v->kind == IR_VREGTYPE_REG) {
        g64_SetXmmResult(v->reg, w);
        return;
    }
    G64_OPND d = g64_OperandNow(v, w, pins);
    g64_WriteParts({dbl ? "movsd " : "movss ", g64_SizePrefix(w), d.text, ", xmm0"});
}

}  // namespace

void g64_EmitUop(int64_t op, IR_VREG* v, IR_VREG* res) {
    g64_OpBegin();
    if (!v) return;
    // Floating types are split off first because floatUop works out its own width from the type;
    // only integers need the size check below.
    if (g64_IsFloat(v->dtype)) {
        floatUop(op, v, res);
        return;
    }
    int64_t w = g64_TypeBytes(v->dtype);
    if (w == 0) {
        g64_InternalError("UOP datatype not handled 01 = " + g64_Dec(v->dtype));
        return;
    }
    intUop(op, v, res, w);
}
