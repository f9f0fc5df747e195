// Conversions between the integer, floating-point and boolean types, with
// the results the language defines (the same as the C generator's):
// floating values round to the nearest integer by the current rounding
// mode, a value out of range becomes the most negative one; a true boolean
// is -1 as a number; a number is true when it is not zero. Immediates are
// converted at compile time. Every register a sequence needs is taken
// before its first jump.
#include <bit>
#include <cmath>

#include "backend/x86_64/g64_private.hpp"
#include "symbols/symbols.hpp"

namespace {

// A pointer to a boolean does not count as one, so the pointer test has to come with the base
// type: the base alone would not tell the two apart.
bool isBool(DTYPE t) { return !dtype_IsPtr(t) && dtype_Base(t) == DTYPE_BASE_BOOLEAN; }
bool isRecord(DTYPE t) { return !dtype_IsPtr(t) && dtype_Base(t) == DTYPE_BASE_UDT; }
bool isInt(DTYPE t) { return dtype_Info(t).cls == DTYPE_CLASS_INTEGER || dtype_Base(t) == DTYPE_BASE_FUNCTION; }

// The width of a float-to-integer conversion, as the C generator chooses it:
// 32 bits, 64 bits signed, or 64 bits unsigned.
enum ROUNDING { ROUND_32, ROUND_64, ROUND_U64 };
// The choice goes by the rank in sized, not by the byte count. Everything up to LONG is converted
// at 32 bits, so a 16-bit target gets a 32-bit result of which it keeps the low bytes. Both
// roundToInt and the emitted code use this choice, which keeps folded and run-time results alike.
ROUNDING roundingOf(DTYPE t) {
    if (dtype_IsPtr(t)) return ROUND_U64;
    const int64_t sized = dtype_Info(t).sized;
    if (sized <= dtypeInfo[DTYPE_BASE_LONG].sized) return ROUND_32;
    if (sized > dtypeInfo[DTYPE_BASE_LONGINT].sized) return ROUND_U64;
    return ROUND_64;
}

// The integer value as the type holds it (sign- or zero-extended from its width).
int64_t asType(int64_t v, DTYPE t) {
    const int64_t b = g64_TypeBytes(t);
    const bool s = g64_IsSignedType(t);
    switch (b) {
        // The narrowing cast drops the high bits and the widening one extends again: 255 becomes
        // -1 for a signed byte and stays 255 for an unsigned one.
        case 1: return s ? int64_t{static_cast<int8_t>(v)} : int64_t{static_cast<uint8_t>(v)};
        case 2: return s ? int64_t{static_cast<int16_t>(v)} : int64_t{static_cast<uint16_t>(v)};
        case 4: return s ? int64_t{static_cast<int32_t>(v)} : int64_t{static_cast<uint32_t>(v)};
        default: return v;
    }
}

// Each range test is false for a NaN, so a NaN ends in the same fallback as a value out of range.
// In the usual rounding mode ties go to the even number: 2.5 gives 2 and 3.5 gives 4.
int64_t roundToInt(double x, DTYPE t) {
    const double r = std::nearbyint(x);
    switch (roundingOf(t)) {
        // The 32-bit result is then cut to the type: 70000.0 gives 4464 in 16 bits. The
        // out-of-range value is cut as well, and its low 16 bits are 0.
        case ROUND_32: return asType(r >= -2147483648.0 && r < 2147483648.0 ? static_cast<int64_t>(r) : INT32_MIN, t);
        case ROUND_64: return r >= -9223372036854775808.0 && r < 9223372036854775808.0 ? static_cast<int64_t>(r) : INT64_MIN;
        default:
            if (r >= -9223372036854775808.0 && r < 9223372036854775808.0) return static_cast<int64_t>(r);
            // From 2^63 up to 2^64 the value fits only an unsigned 64-bit integer; it goes through
            // uint64_t and the result carries the same bits, since a direct cast to int64_t would
            // be undefined here.
            if (r >= 9223372036854775808.0 && r < 18446744073709551616.0)
                return static_cast<int64_t>(static_cast<uint64_t>(r));
            return INT64_MIN;
    }
}

// The immediate converted where it stands.
void foldImmediate(IR_VREG* dst, IR_VREG* src) {
    const DTYPE t1 = dtype_Type(dst->dtype);
    const DTYPE t2 = dtype_Type(src->dtype);
    // The result is built in a copy and stored whole at the end. dst therefore stops being a
    // register and becomes an immediate, with no instruction written.
    IR_VREG out = *src;
    out.dtype = dst->dtype;
    out.subtype = dst->subtype;
    const bool f1 = g64_IsFloat(t1), f2 = g64_IsFloat(t2);
    if (f1 && f2) {
        // The value is kept as a double even for a single, so it is passed through float to lose
        // the precision a single does not have.
        out.value.f = dtype_Base(t1) == DTYPE_BASE_SINGLE ? static_cast<double>(static_cast<float>(src->value.f)) : src->value.f;
    } else if (f1) {
        // The stored integer is first normalized to its own type. An unsigned 64-bit value with
        // the top bit set is negative in v, hence the uint64_t cast below.
        int64_t v = asType(src->value.i, t2);
        if (isBool(t2)) v = v != 0 ? -1 : 0;
        double d = g64_IsSignedType(t2) || isBool(t2) ? static_cast<double>(v)
                                                       : static_cast<double>(static_cast<uint64_t>(v));
        out.value.f = dtype_Base(t1) == DTYPE_BASE_SINGLE ? static_cast<double>(static_cast<float>(d)) : d;
    } else if (f2) {
        // A boolean is held as 1, not -1; the -1 appears only when it is converted to a number.
        out.value.i = isBool(t1) ? (src->value.f != 0.0 || std::isnan(src->value.f) ? 1 : 0) : roundToInt(src->value.f, t1);
    } else {
        int64_t v = asType(src->value.i, t2);
        if (isBool(t1)) v = v != 0 ? 1 : 0;
        else if (isBool(t2)) v = asType(v != 0 ? -1 : 0, t1);
        else v = asType(v, t1);
        out.value.i = v;
    }
    out.kind = IR_VREGTYPE_IMM;
    *dst = out;
}

// A memory operand does not show its width, so it needs the size prefix; a register name already
// implies it.
std::string sourceText(const G64_OPND& o, int64_t bytes) {
    return o.isMem() ? std::string(g64_SizePrefix(bytes)) + o.text : o.text;
}

}  // namespace

// The conversion goes to a new virtual register, whose description then replaces *v. An immediate
// stays an immediate of the new type, and a register whose bits need no change keeps its number.
void g64_SetVregType(IR_VREG* v, DTYPE dtype, SYMBOL* subtype) {
    if (!v || (v->dtype == dtype && v->subtype == subtype)) return;
    IR_VREG* n = ir_NewRegVreg(dtype, subtype);
    g64_EmitConvert(n, v);
    *v = *n;
}

namespace {

void convertValue(IR_VREG* dst, IR_VREG* src);

}  // namespace

// The remembered flag register is dropped first, because the conversion may write code that
// changes the flags. The kind of dst is checked only afterwards, since convertValue can turn it
// into an immediate or another operand.
void g64_EmitConvert(IR_VREG* dst, IR_VREG* src) {
    g64Ctx.flagVreg = -1;
    convertValue(dst, src);
    // a branch on the converted value tests its register
    if (dst && dst->kind == IR_VREGTYPE_REG) {
        const DTYPE t = dtype_Type(dst->dtype);
        if ((isBool(t) || isInt(t)) && g64_VregKnown(dst->reg)) {
            g64Ctx.flagVreg = dst->reg;
            g64Ctx.flagBytes = isBool(t) ? 4 : g64_TypeBytes(t);
        }
    }
}

namespace {

void convertValue(IR_VREG* dst, IR_VREG* src) {
    if (!dst || !src) return;
    if (dst->kind != IR_VREGTYPE_REG) {
        g64_InternalError("v1 in converting not a reg");
        return;
    }
    const DTYPE t1 = dtype_Type(dst->dtype);
    const DTYPE t2 = dtype_Type(src->dtype);
    // copySource overwrites all of dst, so the wanted type is saved here and put back after the
    // copy.
    const IR_VREG keep = *dst;
    auto copySource = [&]() {
        *dst = *src;
        dst->dtype = keep.dtype;
        dst->subtype = keep.subtype;
    };
    // Once this and the record cases below have returned, the rest of the function never meets an
    // immediate source.
    if (src->kind == IR_VREGTYPE_IMM && !isRecord(t1) && !isRecord(t2)) {
        foldImmediate(dst, src);
        return;
    }
    if (isRecord(t2) || isRecord(t1)) {
        if (isRecord(t1) && isRecord(t2)) {
            copySource();
            return;
        }
        // Only one side is a record at this point, so this is a record seen as a string: the
        // operand is passed on under the new type and no code is written.
        if (!dtype_IsPtr(t1) && dtype_Base(t1) == DTYPE_BASE_STRING) {
            copySource();
            return;
        }
        // A record in memory read as an 8-byte integer: its first eight bytes are loaded.
        if (isRecord(t2) && isInt(t1) && g64_TypeBytes(t1) == 8 && src->kind != IR_VREGTYPE_REG) {
            G64_PINS pins;
            G64_OPND s = g64_OperandNow(src, 8, pins);
            int64_t d = g64_AllocRegister(dst->reg);
            g64_WriteParts({"mov ", g64_RegName(d, 8), ", QWORD PTR ", s.text});
            return;
        }
        g64_InternalError(isRecord(t1) ? "Converting to struct not handled 02"
                                       : "Converting struct to datatype not handled 01");
        return;
    }
    const bool f1 = g64_IsFloat(t1), f2 = g64_IsFloat(t2);
    const int64_t b1 = g64_TypeBytes(t1), b2 = g64_TypeBytes(t2);
    if (b1 == 0 || b2 == 0) {
        g64_InternalError("converting datatype not handled 01 = " + g64_Dec(dst->dtype) + " from " + g64_Dec(src->dtype));
        return;
    }
    // the same bits in another type: nothing to write
    if (f1 == f2 && b1 == b2 && isBool(t1) == isBool(t2)) {
        // Both descriptions now name the same virtual register, for example when a signed 32-bit
        // value becomes unsigned.
        if (src->kind == IR_VREGTYPE_REG) dst->reg = src->reg;
        else copySource();
        return;
    }

    G64_PINS pins;
    // a float value waiting in xmm0 is converted from there; any other
    // conversion through xmm0 first gives the waiting value its register
    const bool srcWaits = src->kind == IR_VREGTYPE_REG && g64_XmmHolds(src->reg);
    if (srcWaits) g64_TakeXmm();
    else if (f1 || f2) g64_FlushXmm();
    // The operand stands for an address, so lea computes it instead of loading what lies there,
    // always at 8 bytes.
    if (src->kind == IR_VREGTYPE_OFS) {
        G64_OPND s = g64_OperandNow(src, 8, pins);
        int64_t d = g64_AllocRegister(dst->reg);
        g64_WriteParts({"lea ", g64_RegName(d, 8), ", ", s.text});
        return;
    }
    G64_OPND s;
    // The value has no general register to ask for, so the operand is xmm0 itself. srcReg is then
    // false, and the moves into xmm0 below are left out.
    if (srcWaits) s.kind = IR_VREGTYPE_REG, s.text = "xmm0";
    else s = g64_OperandNow(src, b2, pins);
    const std::string st = sourceText(s, b2);
    // True when the value sits in a general register. That includes floats, which are moved bit
    // for bit into xmm0 before use.
    const bool srcReg = src->kind == IR_VREGTYPE_REG && !srcWaits;

    if (f1) {
        const bool toDouble = b1 == 8;
        const char* cvt = toDouble ? "cvtsi2sd xmm0, " : "cvtsi2ss xmm0, ";
        int64_t tmp = -1;
        // Only an unsigned 64-bit source needs a second work register beside rax.
        if (!f2 && !isBool(t2) && b2 == 8 && !g64_IsSignedType(t2)) {
            tmp = g64_AllocRegister(g64_NewTempVreg());
            pins.pin(tmp);
        }
        if (f2) {
            const bool inXmm = srcReg || srcWaits;
            // Equal widths have returned above, so a 4-byte source means single to double and the
            // other branch double to single.
            if (b2 == 4) {
                if (srcReg) g64_WriteParts({"movd xmm0, ", st});
                g64_WriteParts({"cvtss2sd xmm0, ", (inXmm ? "xmm0" : st)});
            } else {
                if (srcReg) g64_WriteParts({"movq xmm0, ", st});
                g64_WriteParts({"cvtsd2ss xmm0, ", (inXmm ? "xmm0" : st)});
            }
        } else {
            // The integer conversions write only the low part of xmm0; clearing it first removes
            // the dependency on its old contents.
            g64_WriteLine("pxor xmm0, xmm0");
            if (isBool(t2)) {
                g64_WriteParts({"movzx eax, ", (srcReg ? std::string(g64_RegName(s.reg, 1)) : st)});
                // True is 1 in the low byte, so this gives -1 and then -1.0; false stays 0.
                g64_WriteLine("neg eax");
                g64_WriteParts({cvt, "eax"});
            } else if (b2 == 8 && g64_IsSignedType(t2)) {
                g64_WriteParts({cvt, st});
            } else if (b2 == 8) {
                // the top bit set: halved keeping the lowest bit, converted, doubled
                const std::string t64 = g64_RegName(tmp, 8);
                const std::string l1 = sym_NewLabelName();
                const std::string l2 = sym_NewLabelName();
                g64_WriteParts({"mov rax, ", st});
                g64_WriteLine("test rax, rax", G64_WRITE_RAW);
                g64_WriteParts({"js ", l1}, G64_WRITE_RAW);
                g64_WriteParts({cvt, "rax"}, G64_WRITE_RAW);
                g64_WriteParts({"jmp ", l2}, G64_WRITE_RAW);
                g64_WriteParts({l1, ":"}, G64_WRITE_RAW);
                // The lowest bit is kept so that rounding sees that something was cut off. For
                // 2^63+1025 the half is 2^62+512, a tie that would round down to 2^62; with the
                // bit kept it is 2^62+513, which rounds up to 2^62+1024 and doubles to the correct
                // 2^63+2048.
                g64_WriteParts({"mov ", t64, ", rax"}, G64_WRITE_RAW);
                g64_WriteParts({"shr ", t64, ", 1"}, G64_WRITE_RAW);
                g64_WriteLine("and eax, 1", G64_WRITE_RAW);
                g64_WriteParts({"or ", t64, ", rax"}, G64_WRITE_RAW);
                g64_WriteParts({cvt, t64}, G64_WRITE_RAW);
                g64_WriteLine(toDouble ? "addsd xmm0, xmm0" : "addss xmm0, xmm0", G64_WRITE_RAW);
                g64_WriteParts({l2, ":"}, G64_WRITE_RAW);
            } else if (b2 == 4 && g64_IsSignedType(t2)) {
                g64_WriteParts({cvt, st});
            } else if (b2 == 4) {
                // Writing eax clears the upper half of rax, so the 64-bit conversion sees a
                // positive number: 4294967295 would become -1.0 if converted from eax.
                g64_WriteParts({"mov eax, ", st});
                g64_WriteParts({cvt, "rax"});
            } else {
                g64_WriteParts({g64_IsSignedType(t2) ? "movsx eax, " : "movzx eax, ", st});
                g64_WriteParts({cvt, "eax"});
            }
        }
        // the value waits in xmm0 for what reads it next
        g64_SetXmmResult(dst->reg, b1);
        return;
    }

    if (f2) {
        const bool fromDouble = b2 == 8;
        const std::string sd = fromDouble ? "sd" : "ss";
        int64_t d = g64_AllocRegister(dst->reg);
        pins.pin(d);
        if (srcReg) g64_WriteParts({fromDouble ? "movq xmm0, " : "movd xmm0, ", st});
        else if (!srcWaits) g64_WriteParts({"mov", sd, " xmm0, ", st});
        if (isBool(t1)) {
            // true unless it is zero: a NaN is true
            const std::string skip = sym_NewLabelName();
            g64_WriteLine("xorps xmm1, xmm1");
            g64_WriteParts({"ucomi", sd, " xmm0, xmm1"});
            // Comparing with a NaN sets both the zero and the parity flag, so setne gives 0 and
            // jnp falls through to the line that stores 1. setne leaves the flags alone, which is
            // why the parity can still be tested after it. Both 0.0 and -0.0 compare equal and
            // give false.
            g64_WriteLine("setne al");
            g64_WriteParts({"jnp ", skip}, G64_WRITE_RAW);
            g64_WriteLine("mov al, 1", G64_WRITE_RAW);
            g64_WriteParts({skip, ":"}, G64_WRITE_RAW);
            g64_WriteParts({"movzx ", g64_RegName(d, 4), ", al"});
            return;
        }
        switch (roundingOf(t1)) {
            case ROUND_32:
                // The instruction rounds by the current mode and yields the most negative value
                // when out of range or NaN. A narrower target reads the low bytes: 70000.0 leaves
                // 4464 in the low 16 bits.
                g64_WriteParts({"cvt", sd, "2si eax, xmm0"});
                g64_WriteParts({"mov ", g64_RegName(d, 4), ", eax"});
                return;
            case ROUND_64:
                g64_WriteParts({"cvt", sd, "2si rax, xmm0"});
                g64_WriteParts({"mov ", g64_RegName(d, 8), ", rax"});
                return;
            case ROUND_U64: {
                // beyond the signed range the value is converted less 2^63
                // and the top bit put back; beyond 2^64 it is 2^63
                const std::string done = sym_NewLabelName();
                g64_WriteParts({"cvt", sd, "2si rax, xmm0"});
                // Subtracting 1 overflows only for the most negative integer, which is what a
                // failed conversion leaves, so jno takes every other result as final. For
                // 2^63+2048 the first try fails, the second converts 2048, and btc sets bit 63
                // again. A NaN fails both times and keeps the most negative pattern.
                g64_WriteLine("cmp rax, 1", G64_WRITE_RAW);
                g64_WriteParts({"jno ", done}, G64_WRITE_RAW);
                if (fromDouble) {
                    g64_WriteLine("mov rax, 0x43E0000000000000", G64_WRITE_RAW);
                    g64_WriteLine("movq xmm1, rax", G64_WRITE_RAW);
                } else {
                    g64_WriteLine("mov eax, 0x5F000000", G64_WRITE_RAW);
                    g64_WriteLine("movd xmm1, eax", G64_WRITE_RAW);
                }
                g64_WriteParts({"sub", sd, " xmm0, xmm1"}, G64_WRITE_RAW);
                g64_WriteParts({"cvt", sd, "2si rax, xmm0"}, G64_WRITE_RAW);
                g64_WriteLine("cmp rax, 1", G64_WRITE_RAW);
                g64_WriteParts({"jo ", done}, G64_WRITE_RAW);
                g64_WriteLine("btc rax, 63", G64_WRITE_RAW);
                g64_WriteParts({done, ":"}, G64_WRITE_RAW);
                g64_WriteParts({"mov ", g64_RegName(d, 8), ", rax"});
                return;
            }
        }
        return;
    }

    // integer to integer; a narrower type reads the low bytes of the register
    if (srcReg && !isBool(t1) && !isBool(t2) && b2 >= b1) {
        dst->reg = src->reg;
        return;
    }
    int64_t d = g64_AllocRegister(dst->reg);
    pins.pin(d);
    if (isBool(t1)) {
        // The test uses the full width of the source, so a bit set anywhere in it counts.
        if (srcReg) g64_WriteParts({"test ", st, ", ", st});
        else g64_WriteParts({"cmp ", st, ", 0"});
        g64_WriteLine("setne al");
        g64_WriteParts({"movzx ", g64_RegName(d, 4), ", al"});
        return;
    }
    if (isBool(t2)) {
        g64_WriteParts({"movzx eax, ", (srcReg ? std::string(g64_RegName(s.reg, 1)) : st)});
        // The negation is done on 64 bits so that -1 is right for an 8-byte target too; neg eax
        // would leave 4294967295 there. Narrower targets take the low part.
        g64_WriteLine("neg rax");
        g64_WriteParts({"mov ", g64_RegName(d, b1 < 4 ? 4 : b1), ", ", g64_RegName(KREG_RAX, b1 < 4 ? 4 : b1)});
        return;
    }
    if (b2 < b1) {
        const bool s2 = g64_IsSignedType(t2);
        if (b2 == 4) {
            // A signed value needs its sign copied into the upper half, while for an unsigned one
            // a plain 32-bit mov already clears it.
            if (s2) g64_WriteParts({"movsxd ", g64_RegName(d, 8), ", ", st});
            else g64_WriteParts({"mov ", g64_RegName(d, 4), ", ", st});
        } else {
            // Only a signed source going to 8 bytes needs the 64-bit destination. In the other
            // cases 32 bits are enough, because writing them clears the upper half.
            g64_WriteParts({s2 ? "movsx " : "movzx ", g64_RegName(d, b1 == 8 && s2 ? 8 : 4), ", ", st});
        }
        return;
    }
    // narrowing from memory: the low bytes
    if (b1 < 4) g64_WriteParts({"movzx ", g64_RegName(d, 4), ", ", g64_SizePrefix(b1), s.text});
    else g64_WriteParts({"mov ", g64_RegName(d, b1), ", ", g64_SizePrefix(b1), s.text});
}

}  // namespace
