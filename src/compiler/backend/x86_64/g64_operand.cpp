// Operand texts: module data rip-relative by its assembler name, frame data
// relative to rbp, memory behind a pointer relative to the pointer's
// register, and an indexed variable through a temporary register loaded by
// prefix lines. Also the size classes of data types.
#include <bit>
#include <cinttypes>
#include <cstdio>

#include "backend/x86_64/g64_private.hpp"
#include "core/core.hpp"
#include "symbols/symbols.hpp"

// Turns operand descriptions into assembly text and loads values into registers where an
// instruction needs them there. g64_Operand does the central work: it returns the operand's text
// with any prefix lines that must run before the instruction, and records the registers it picks
// in the caller's pins. g64_OperandNow writes those prefix lines at once, and g64_LoadToRegister
// and g64_ValueInRegister build on it to emit the load itself. The type queries supply the widths,
// signedness and size prefixes; a width of 0 means the type has no scalar size here.
int64_t g64_TypeBytes(DTYPE dtype) {
    if (dtype_IsPtr(dtype)) return 8;
    switch (dtype_Base(dtype)) {
        case DTYPE_BASE_BOOLEAN:
        case DTYPE_BASE_BYTE:
        case DTYPE_BASE_UBYTE:
        case DTYPE_BASE_ZSTRING: return 1;
        case DTYPE_BASE_SHORT:
        case DTYPE_BASE_USHORT: return 2;
        case DTYPE_BASE_WSTRING:
        case DTYPE_BASE_INTEGER:
        case DTYPE_BASE_UINTEGER:
        case DTYPE_BASE_ENUM:
        case DTYPE_BASE_LONG:
        case DTYPE_BASE_ULONG:
        case DTYPE_BASE_LONGINT:
        case DTYPE_BASE_ULONGINT:
        case DTYPE_BASE_SINGLE:
        case DTYPE_BASE_DOUBLE: return dtype_Info(dtype).size;
        case DTYPE_BASE_FUNCTION: return 8;
        default: return 0;
    }
}

bool g64_IsFloat(DTYPE dtype) { return dtype_Info(dtype).cls == DTYPE_CLASS_FLOAT; }

// A pointer counts as unsigned whatever type it points to.
bool g64_IsSignedType(DTYPE dtype) { return !dtype_IsPtr(dtype) && dtype_Info(dtype).isSigned != 0; }

// QWORD is the fallback for every other count, 0 included, so callers must pass a real width.
const char* g64_SizePrefix(int64_t bytes) {
    switch (bytes) {
        case 1: return "BYTE PTR ";
        case 2: return "WORD PTR ";
        case 4: return "DWORD PTR ";
        default: return "QWORD PTR ";
    }
}

// True means the symbol is addressed by name, false that it lives in the frame. Symbols other than
// variables and parameters are always named; those two need an attribute from the list.
bool g64_IsDataSymbol(const SYMBOL* sym) {
    if (!sym) return false;
    if (sym->cls != SYMBOL_CLASS_VAR && sym->cls != SYMBOL_CLASS_PARAM) return true;
    return (sym->attrib & (SYM_ATTR_SHARED | SYM_ATTR_STATIC | SYM_ATTR_COMMON | SYM_ATTR_EXTERN | SYM_ATTR_PUBLIC |
                           SYM_ATTR_LITERAL)) != 0;
}

// Applies only to a System V dynamic library. Procedures qualify unless private, variables only
// when common, extern or public, so a merely static variable is still reached directly through
// rip.
bool g64_ViaGot(const SYMBOL* sym) {
    if (!sym || !g64Ctx.conv.sysv || core_GetOption(CORE_OPT_OUTTYPE) != CORE_OUTTYPE_DYNAMICLIB) return false;
    if (sym->cls == SYMBOL_CLASS_PROC) return !(sym->attrib & SYM_ATTR_PRIVATE);
    if (sym->cls != SYMBOL_CLASS_VAR) return false;
    return (sym->attrib & (SYM_ATTR_COMMON | SYM_ATTR_EXTERN | SYM_ATTR_PUBLIC)) != 0;
}

// For a data symbol X, offset 8 gives "X[rip+8]" and offset 0 gives "X[rip]". A negative offset
// brings its own minus sign, as in "X[rip-8]". A frame symbol at -16 gives "-16[rbp]".
std::string g64_SymMem(SYMBOL* sym, int64_t ofs) {
    if (g64_IsDataSymbol(sym)) {
        std::string t = g64_SymRef(sym) + "[rip";
        if (ofs > 0) t += "+" + g64_Dec(ofs);
        else if (ofs < 0) t += g64_Dec(ofs);
        return t + "]";
    }
    return g64_Dec(ofs) + "[rbp]";
}

namespace {

// Floats are given as their bit pattern, singles after narrowing from the stored double: 1.5 as a
// single is 0x3FC00000.
std::string immText(IR_VREG* v) {
    if (g64_IsFloat(v->dtype)) {
        char buf[32];
        if (dtype_Base(v->dtype) == DTYPE_BASE_DOUBLE)
            std::snprintf(buf, sizeof buf, "0x%016" PRIX64, std::bit_cast<uint64_t>(v->value.f));
        else
            std::snprintf(buf, sizeof buf, "0x%08" PRIX32, std::bit_cast<uint32_t>(static_cast<float>(v->value.f)));
        return buf;
    }
    int64_t value = v->value.i;
    // Any nonzero boolean becomes 1, and the vreg itself is changed too. g64_ValueInRegister
    // relies on this, since it reads value.i again after building the operand.
    if (dtype_Type(v->dtype) == DTYPE_BASE_BOOLEAN && value != 0) value = v->value.i = 1;
    return g64_Dec(value);
}

void addPre(std::string& pre, const std::string& line) {
    if (!pre.empty()) pre += "\n";
    pre += line;
}

// A register holding the address that operand b stands for as a pointer
// value (the base of a PTR, the address of an IDX without symbol).
int64_t addressRegister(IR_VREG* b, G64_OPND& out, G64_PINS& pins) {
    // A pointer already in a register is used in place, without a copy.
    if (b->kind == IR_VREGTYPE_REG) {
        int64_t r = g64_RegisterOfVreg(b->reg);
        pins.pin(r);
        return r;
    }
    G64_OPND inner = g64_Operand(b, 8, pins);
    // These lines load registers that the inner text may name, so they must precede the
    // instruction that uses it.
    if (!inner.pre.empty()) addPre(out.pre, inner.pre);
    int64_t t = g64_AllocRegister(g64_NewTempVreg());
    pins.pin(t);
    std::string t64 = g64_RegName(t, 8);
    // A constant is the address itself, an OFS operand needs lea to form its address, and anything
    // else is memory from which the 8-byte pointer is read.
    switch (b->kind) {
        case IR_VREGTYPE_IMM: addPre(out.pre, "mov " + t64 + ", " + inner.text); break;
        case IR_VREGTYPE_OFS: addPre(out.pre, "lea " + t64 + ", " + inner.text); break;
        default: addPre(out.pre, "mov " + t64 + ", QWORD PTR " + inner.text); break;
    }
    return t;
}

}  // namespace

// The caller must write pre before the instruction that uses text. The returned kind can differ
// from the vreg's: an indexed variable with a constant index comes back as a plain variable. A
// null or malformed operand is reported and yields placeholder text.
G64_OPND g64_Operand(IR_VREG* v, int64_t bytes, G64_PINS& pins) {
    G64_OPND o;
    if (!v) {
        g64_InternalError("operand missing");
        o.text = "X X";
        return o;
    }
    o.kind = v->kind;
    if ((v->kind == IR_VREGTYPE_VAR || v->kind == IR_VREGTYPE_OFS || v->kind == IR_VREGTYPE_IDX) && g64_ViaGot(v->sym)) {
        // a library's symbol that another module may define: its address from the GOT
        int64_t t = g64_AllocRegister(g64_NewTempVreg());
        pins.pin(t);
        const std::string t64 = g64_RegName(t, 8);
        addPre(o.pre, "mov " + t64 + ", QWORD PTR " + g64_SymRef(v->sym) + "@GOTPCREL[rip]");
        if (v->kind != IR_VREGTYPE_IDX) {
            // VAR and OFS share this text: the caller's mov then reads the variable, while its lea
            // yields the address.
            o.text = g64_Dec(v->ofs) + "[" + t64 + "]";
            return o;
        }
        IR_VREG* j = v->vidx;
        if (j && j->kind == IR_VREGTYPE_IMM) {
            // A constant index is folded into the displacement: offset 8 and index 16 give 24.
            o.text = g64_Dec(v->ofs + j->value.i) + "[" + t64 + "]";
            o.kind = IR_VREGTYPE_VAR;
            return o;
        }
        if (!j) {
            g64_InternalError("indexed operand without index");
            o.text = "X X";
            return o;
        }
        int64_t jr;
        if (j->kind == IR_VREGTYPE_REG) {
            jr = g64_RegisterOfVreg(j->reg);
            pins.pin(jr);
        } else {
            G64_OPND jo = g64_Operand(j, 8, pins);
            if (!jo.pre.empty()) addPre(o.pre, jo.pre);
            jr = g64_AllocRegister(g64_NewTempVreg());
            pins.pin(jr);
            const int64_t jb = g64_TypeBytes(j->dtype);
            // The address needs a 64-bit index, so a signed 32-bit one is sign-extended. For an
            // unsigned one, writing the 32-bit register already clears the upper half.
            if (jb == 4 && g64_IsSignedType(j->dtype))
                addPre(o.pre, std::string("movsxd ") + g64_RegName(jr, 8) + ", DWORD PTR " + jo.text);
            else if (jb == 4)
                addPre(o.pre, std::string("mov ") + g64_RegName(jr, 4) + ", DWORD PTR " + jo.text);
            else
                addPre(o.pre, std::string("mov ") + g64_RegName(jr, 8) + ", QWORD PTR " + jo.text);
        }
        o.text = g64_Dec(v->ofs) + "[" + t64 + "+" + g64_RegName(jr, 8) + "]";
        return o;
    }
    switch (v->kind) {
        case IR_VREGTYPE_IMM: o.text = immText(v); break;
        case IR_VREGTYPE_VAR: o.text = g64_SymMem(v->sym, v->ofs); break;
        case IR_VREGTYPE_OFS: o.text = g64_SymMem(v->sym, v->ofs); break;
        case IR_VREGTYPE_REG:
            o.reg = g64_RegisterOfVreg(v->reg);
            pins.pin(o.reg);
            o.text = g64_RegName(o.reg, bytes);
            break;
        case IR_VREGTYPE_PTR: {
            if (!v->vidx) {
                // an absolute address
                int64_t t = g64_AllocRegister(g64_NewTempVreg());
                pins.pin(t);
                // The address goes through a register because a displacement holds only 32 signed
                // bits, while this mov can take all 64.
                addPre(o.pre, std::string("mov ") + g64_RegName(t, 8) + ", " + g64_Dec(v->ofs));
                o.text = std::string("[") + g64_RegName(t, 8) + "]";
                break;
            }
            // No base register is loaded on this path; the text comes from the known address with
            // the offset applied.
            if (v->vidx->kind == IR_VREGTYPE_REG && g64_IsKnownAddress(v->vidx->reg)) {
                // the place is reached directly
                o.text = g64_TakeKnownAddress(v->vidx->reg, v->ofs);
                break;
            }
            int64_t b = addressRegister(v->vidx, o, pins);
            o.text = g64_Dec(v->ofs) + "[" + g64_RegName(b, 8) + "]";
            break;
        }
        case IR_VREGTYPE_IDX: {
            IR_VREG* j = v->vidx;
            if (!j) {
                g64_InternalError("indexed operand without index");
                o.text = "X X";
                break;
            }
            if (!v->sym) {
                // the index operand holds the address
                if (j->kind == IR_VREGTYPE_REG && g64_IsKnownAddress(j->reg)) {
                    o.text = g64_TakeKnownAddress(j->reg, v->ofs);
                    break;
                }
                int64_t b = addressRegister(j, o, pins);
                o.text = g64_Dec(v->ofs) + "[" + g64_RegName(b, 8) + "]";
                break;
            }
            if (j->kind == IR_VREGTYPE_IMM) {
                o.text = g64_SymMem(v->sym, v->ofs + j->value.i);
                // With the index folded into the offset, this is an ordinary variable operand, and
                // callers that look at kind treat it as one.
                o.kind = IR_VREGTYPE_VAR;
                break;
            }
            int64_t jr;
            if (j->kind == IR_VREGTYPE_REG) {
                jr = g64_RegisterOfVreg(j->reg);
                pins.pin(jr);
            } else {
                // an index in memory is loaded at its own width
                G64_OPND jo = g64_Operand(j, 8, pins);
                if (!jo.pre.empty()) addPre(o.pre, jo.pre);
                jr = g64_AllocRegister(g64_NewTempVreg());
                pins.pin(jr);
                int64_t jb = g64_TypeBytes(j->dtype);
                if (jb == 4 && g64_IsSignedType(j->dtype))
                    addPre(o.pre, std::string("movsxd ") + g64_RegName(jr, 8) + ", DWORD PTR " + jo.text);
                else if (jb == 4)
                    addPre(o.pre, std::string("mov ") + g64_RegName(jr, 4) + ", DWORD PTR " + jo.text);
                else
                    addPre(o.pre, std::string("mov ") + g64_RegName(jr, 8) + ", QWORD PTR " + jo.text);
            }
            if (!g64_IsDataSymbol(v->sym)) {
                // rbp can be combined with an index register, so a frame array needs no further
                // temporary: offset -40 and index rcx give "-40[rbp+rcx]".
                o.text = g64_Dec(v->ofs) + "[rbp+" + g64_RegName(jr, 8) + "]";
                break;
            }
            // A rip-relative operand cannot take an index register, so lea first puts the symbol's
            // address, offset included, in a temporary and the index is added to that.
            int64_t t = g64_AllocRegister(g64_NewTempVreg());
            pins.pin(t);
            addPre(o.pre, std::string("lea ") + g64_RegName(t, 8) + ", " + g64_SymMem(v->sym, v->ofs));
            o.text = std::string("[") + g64_RegName(t, 8) + "+" + g64_RegName(jr, 8) + "]";
            break;
        }
        default:
            g64_InternalError("operand kind not handled " + g64_Dec(v->kind));
            o.text = "X X";
            break;
    }
    return o;
}

// Since the prefix lines are written immediately, a call belongs just before the instruction that
// uses the result. Clearing pre keeps them from being written twice.
G64_OPND g64_OperandNow(IR_VREG* v, int64_t bytes, G64_PINS& pins) {
    G64_OPND o = g64_Operand(v, bytes, pins);
    if (!o.pre.empty()) {
        g64_WriteLines(o.pre);
        o.pre.clear();
    }
    return o;
}

// A value already in a register is returned in place, so writing to the result would change that
// vreg too. Loads below four bytes are zero-extended whatever the type's sign, unlike in
// g64_ValueInRegister.
int64_t g64_LoadToRegister(IR_VREG* v, int64_t bytes, G64_PINS& pins) {
    if (v->kind == IR_VREGTYPE_REG) {
        int64_t r = g64_RegisterOfVreg(v->reg);
        pins.pin(r);
        return r;
    }
    G64_OPND o = g64_OperandNow(v, bytes, pins);
    int64_t t = g64_AllocRegister(g64_NewTempVreg());
    pins.pin(t);
    switch (v->kind) {
        case IR_VREGTYPE_IMM: {
            int64_t value = v->value.i;
            // A 32-bit mov clears the upper half, so the short form serves 0 to 0xFFFFFFFF. At
            // eight bytes, 5 uses it but -1 needs the 64-bit register.
            bool small = g64_IsFloat(v->dtype) ? bytes <= 4 : (value >= 0 && value <= 0xFFFFFFFFll) || bytes <= 4;
            g64_WriteParts({"mov ", g64_RegName(t, small ? 4 : 8), ", ", o.text});
            break;
        }
        case IR_VREGTYPE_OFS: g64_WriteParts({"lea ", g64_RegName(t, 8), ", ", o.text}); break;
        default:
            if (bytes < 4) g64_WriteParts({"movzx ", g64_RegName(t, 4), ", ", g64_SizePrefix(bytes), o.text});
            else g64_WriteParts({"mov ", g64_RegName(t, bytes), ", ", g64_SizePrefix(bytes), o.text});
            break;
    }
    return t;
}

// Loads into the register allocated for the given vreg. When the value is already in a register,
// that one is returned and nothing is allocated for vreg, so callers must use the returned number.
int64_t g64_ValueInRegister(IR_VREG* v, int64_t vreg, int64_t bytes, G64_PINS& pins) {
    if (v->kind == IR_VREGTYPE_REG) {
        int64_t r = g64_RegisterOfVreg(v->reg);
        pins.pin(r);
        return r;
    }
    G64_OPND o = g64_OperandNow(v, bytes, pins);
    // Allocated only after the operand is built, so the registers its address uses are already
    // pinned.
    int64_t r = g64_AllocRegister(vreg);
    pins.pin(r);
    if (v->kind == IR_VREGTYPE_OFS) {
        g64_WriteParts({"lea ", g64_RegName(r, 8), ", ", o.text});
    } else if (v->kind == IR_VREGTYPE_IMM) {
        int64_t x = v->value.i;
        if (g64_IsFloat(v->dtype)) {
            g64_WriteParts({"mov ", g64_RegName(r, bytes == 8 ? 8 : 4), ", ", o.text});
        } else {
            bool wide = bytes == 8 && !(x >= 0 && x <= 0xFFFFFFFFll);
            // Reduces the constant to the operand's width, keeping its low bytes: 300 at one byte
            // becomes 44, and 65535 at two bytes becomes -1.
            if (bytes == 4) x = static_cast<int32_t>(x);
            else if (bytes == 2) x = static_cast<int16_t>(x);
            else if (bytes == 1) x = static_cast<int8_t>(x);
            g64_WriteParts({"mov ", g64_RegName(r, wide ? 8 : 4), ", ", g64_Dec(x)});
        }
    } else if (bytes < 4) {
        // Narrow memory values are widened to 32 bits according to the type's sign.
        g64_WriteParts(
            {g64_IsSignedType(v->dtype) ? "movsx " : "movzx ", g64_RegName(r, 4), ", ", g64_SizePrefix(bytes), o.text});
    } else {
        g64_WriteParts({"mov ", g64_RegName(r, bytes), ", ", g64_SizePrefix(bytes), o.text});
    }
    return r;
}
