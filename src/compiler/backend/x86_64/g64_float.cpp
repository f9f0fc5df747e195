// Floating-point binary operations: values live in general registers as bit
// patterns between operations and pass through xmm0 and xmm1 for each one;
// comparisons treat an unordered result (a NaN) as the language defines it
// unless fast floating point is asked for.
#include <bit>

#include "backend/x86_64/g64_private.hpp"
#include "core/core.hpp"
#include "symbols/symbols.hpp"

namespace {

// The mnemonics carry a trailing space because g64_WriteParts joins its parts with nothing in
// between. One PREC is chosen per operation and handed to every helper, so the loads, the compare
// and the store all agree on the width.
struct PREC {
    bool dbl;
    const char* movr;   // general register to xmm
    const char* movm;   // memory to xmm
    const char* cmp;
    const char* scr;    // rax at the width
    int64_t bytes;
};

PREC precision(bool dbl) {
    return dbl ? PREC{true, "movq ", "movsd ", "ucomisd ", "rax", 8} : PREC{false, "movd ", "movss ", "ucomiss ", "eax", 4};
}

// The bits of a floating-point immediate at the precision.
uint64_t immBits(const IR_VREG* v, bool dbl) {
    // An immediate is held as a double whatever its type, so a single is rounded first and its 32
    // bits widened with zeros. For 1.0 this gives 0x3FF0000000000000 as a double and 0x3F800000 as
    // a single.
    if (dbl) return std::bit_cast<uint64_t>(v->value.f);
    return std::bit_cast<uint32_t>(static_cast<float>(v->value.f));
}

// The operand in an xmm register, or its memory text when it is in memory
// (constants from the module's pool) and memory is allowed.
std::string intoXmm(IR_VREG* v, const PREC& p, const char* xmm, bool memoryAllowed, G64_PINS& pins) {
    // The value is already in xmm0 and has no general register to read, so it is claimed there and
    // copied only when the caller wants it elsewhere. This must be tested before g64_OperandNow is
    // asked for a place.
    if (v->kind == IR_VREGTYPE_REG && g64_XmmHolds(v->reg)) {
        g64_TakeXmm();
        if (std::string(xmm) != "xmm0") g64_WriteParts({"movaps ", xmm, ", xmm0"});
        return xmm;
    }
    if (v->kind == IR_VREGTYPE_IMM) {
        // An xmm register cannot be loaded from an immediate, so the constant goes to the pool and
        // its memory text either serves as the operand itself or is loaded from.
        std::string mem = g64_FloatConstMem(immBits(v, p.dbl), p.bytes);
        if (memoryAllowed) return mem;
        g64_WriteParts({p.movm, xmm, ", ", mem});
        return xmm;
    }
    G64_OPND o = g64_OperandNow(v, p.bytes, pins);
    if (v->kind == IR_VREGTYPE_REG) {
        // A general register holds the bit pattern, so this is a plain bit move with no numeric
        // conversion.
        g64_WriteParts({p.movr, xmm, ", ", o.text});
        return xmm;
    }
    std::string mem = std::string(g64_SizePrefix(p.bytes)) + o.text;
    if (memoryAllowed) return mem;
    g64_WriteParts({p.movm, xmm, ", ", mem});
    return xmm;
}

// Both operands in place: the right one first when it is the value waiting
// in xmm0 (which the left one is loaded over).
void loadOperands(IR_VREG* l, IR_VREG* r, const PREC& p, bool rightInMemory, std::string& left, std::string& right,
                  G64_PINS& pins) {
    // Both tests come before any load, because intoXmm claims xmm0 and would change the answer for
    // the other operand.
    const bool leftWaits = l->kind == IR_VREGTYPE_REG && g64_XmmHolds(l->reg);
    const bool rightWaits = r->kind == IR_VREGTYPE_REG && g64_XmmHolds(r->reg);
    if (rightWaits) {
        // With the right value in xmm0, loading the left one first would destroy it. It moves to
        // xmm1, and rightInMemory has no bearing since the value is not in memory.
        right = intoXmm(r, p, "xmm1", false, pins);
        left = intoXmm(l, p, "xmm0", false, pins);
        return;
    }
    // Some other value may still be waiting in xmm0, and the load of the left operand would
    // overwrite it. When the left operand itself is waiting there, no flush is needed and its load
    // writes nothing.
    if (!leftWaits) g64_FlushXmm();
    left = intoXmm(l, p, "xmm0", false, pins);
    right = intoXmm(r, p, "xmm1", rightInMemory, pins);
}

void storeResult(IR_VREG* res, IR_VREG* l, const PREC& p, G64_PINS& pins) {
    if (res) {
        const bool resDbl = dtype_Type(res->dtype) == DTYPE_BASE_DOUBLE;
        // The operation ran at the operands' width, so the result is converted when its own type
        // differs. A single sum stored as a double needs cvtss2sd, and without it the low 32 bits
        // would be read as part of a double.
        if (resDbl && !p.dbl) g64_WriteLine("cvtss2sd xmm0, xmm0");
        if (!resDbl && p.dbl) g64_WriteLine("cvtsd2ss xmm0, xmm0");
        // the value waits in xmm0 for what reads it next
        g64_SetXmmResult(res->reg, resDbl ? 8 : 4);
        return;
    }
    // into operand 1
    if (l->kind == IR_VREGTYPE_REG) {
        // Without a separate result the left operand is also the destination. A register operand
        // stays in xmm0 under its own number, while any other kind is written back to its place
        // below.
        g64_SetXmmResult(l->reg, p.bytes);
        return;
    }
    G64_OPND d = g64_OperandNow(l, p.bytes, pins);
    g64_WriteParts({p.movm, g64_SizePrefix(p.bytes), d.text, ", xmm0"});
}

}  // namespace

// Arithmetic leaves its value through storeResult. A comparison either jumps to label, or, when
// label is null, builds a truth value in a general register for res. Bit 0 of negate inverts
// comparisons only; the arithmetic cases return before it is read.
void g64_EmitFloatBop(int64_t op, IR_VREG* l, IR_VREG* r, IR_VREG* res, SYMBOL* label, int64_t negate) {
    // The left operand's type wins when it is floating, even over a wider right one: single with
    // double works as single. Otherwise the right operand's type decides, and whichever operand
    // differs is retyped before the width is fixed.
    DTYPE ft = g64_IsFloat(l->dtype) ? dtype_Type(l->dtype) : dtype_Type(r->dtype);
    if (dtype_Type(l->dtype) != ft) g64_SetVregType(l, ft, nullptr);
    if (dtype_Type(r->dtype) != ft) g64_SetVregType(r, ft, nullptr);
    const PREC p = precision(ft == DTYPE_BASE_DOUBLE);
    G64_PINS pins;

    switch (op) {
        case AST_OP_ADD:
        case AST_OP_SUB:
        case AST_OP_MUL:
        case AST_OP_DIV: {
            const char* name = op == AST_OP_ADD ? "add" : op == AST_OP_SUB ? "sub" : op == AST_OP_MUL ? "mul" : "div";
            const bool leftInMemory = l->kind == IR_VREGTYPE_VAR || l->kind == IR_VREGTYPE_IDX ||
                                      l->kind == IR_VREGTYPE_PTR || l->kind == IR_VREGTYPE_IMM;
            // Without this case, x + (value in xmm0) would copy xmm0 to xmm1 and load x before
            // adding. Subtraction and division are left out because swapping their operands
            // changes the result.
            if ((op == AST_OP_ADD || op == AST_OP_MUL) && leftInMemory && r->kind == IR_VREGTYPE_REG &&
                g64_XmmHolds(r->reg)) {
                // commutative: the value waiting in xmm0 takes operand 1 from memory
                g64_TakeXmm();
                const std::string left = intoXmm(l, p, "xmm1", true, pins);
                g64_WriteParts({name, (p.dbl ? "sd" : "ss"), " xmm0, ", left});
                storeResult(res, l, p, pins);
                return;
            }
            std::string left, right;
            loadOperands(l, r, p, true, left, right, pins);
            g64_WriteParts({name, (p.dbl ? "sd" : "ss"), " xmm0, ", right});
            (void)left;
            storeResult(res, l, p, pins);
            return;
        }
        case AST_OP_ATAN2: {
            std::string left, right;
            // The helper takes its arguments in xmm0 and xmm1, so the right operand may not stay
            // in memory here.
            loadOperands(l, r, p, false, left, right, pins);
            g64_EmitHelperCall(p.dbl ? "atan2" : "atan2f");
            storeResult(res, l, p, pins);
            return;
        }
        case AST_OP_EQ:
        case AST_OP_NE:
        case AST_OP_GT:
        case AST_OP_LT:
        case AST_OP_GE:
        case AST_OP_LE: break;
        default: g64_InternalError("in bop float needs to be coded : " + g64_Dec(op)); return;
    }

    const bool invert = (negate & 1) != 0;
    // Fast mode only drops the parity jumps of the equality tests. The ordered comparisons are the
    // same in both modes, since their conditions already settle the unordered case.
    const bool precise = core_GetOption(CORE_OPT_FPMODE) != 1;
    const bool swapped = op == AST_OP_LT || op == AST_OP_LE;
    std::string left, right;
    loadOperands(l, r, p, true, left, right, pins);
    // The compare sets carry, zero and parity all to 1 when unordered, so "below" would hold for a
    // NaN while "above" does not. Turning a < b into b > a lets both directions use ja and jae,
    // which fail on a NaN.
    if (swapped) {
        // the right operand in memory is compared from an xmm register
        if (right != "xmm1") {
            // The first operand of ucomiss and ucomisd must be a register, and after the swap the
            // right operand becomes the first.
            g64_WriteParts({p.movm, "xmm1, ", right});
            right = "xmm1";
        }
        std::swap(left, right);
    }

    if (label) {
        // jump when it holds (or, inverted, when it does not)
        const std::string target = g64_SymRef(label);
        std::string skip;
        std::string jump;
        std::string parity;
        switch (op) {
            case AST_OP_EQ:
                if (!invert) {
                    // An unordered compare also sets the zero flag, so je alone would find a NaN
                    // equal to everything. The parity jump goes past it, to a label placed right
                    // after the jump.
                    skip = precise ? sym_NewLabelName() : "";
                    parity = skip;
                    jump = "je ";
                } else {
                    // Not equal includes unordered, so here the parity jump goes straight to the
                    // target and no skip label is needed.
                    parity = precise ? target : "";
                    jump = "jne ";
                }
                break;
            case AST_OP_NE:
                if (!invert) {
                    parity = precise ? target : "";
                    jump = "jne ";
                } else {
                    skip = precise ? sym_NewLabelName() : "";
                    parity = skip;
                    jump = "je ";
                }
                break;
            case AST_OP_GT:
            // The inverted jumps test carry or zero, which an unordered compare sets, so "not (a >
            // b)" is taken for a NaN, as the negation of a false comparison should be.
            case AST_OP_LT: jump = invert ? "jbe " : "ja "; break;
            default: jump = invert ? "jb " : "jae "; break;
        }
        g64_WriteParts({p.cmp, left, ", ", right});
        // The flags of the compare are read by the jumps below, so whatever is written here must
        // leave them alone.
        g64_SpillAll();
        if (!parity.empty()) g64_WriteParts({"jp ", parity}, G64_WRITE_RAW);
        g64_WriteParts({jump, target}, G64_WRITE_RAW);
        if (!skip.empty()) g64_WriteParts({skip, ":"}, G64_WRITE_RAW);
        return;
    }

    if (!res) {
        g64_InternalError("comparison without result");
        return;
    }
    const bool isBool = dtype_Type(res->dtype) == DTYPE_BASE_BOOLEAN;
    const std::string trueValue = isBool ? "1" : "-1";
    int64_t reg = g64_AllocRegister(res->reg);
    const std::string r64 = g64_RegName(reg, 8);
    const std::string end = sym_NewLabelName();
    std::string skip;
    std::string parity;
    std::string jump;
    // The register gets one answer before the compare, and the code between the jump and the end
    // label replaces it with the other. A jump to end therefore keeps the first answer, and
    // falling through takes the second.
    bool startTrue = true;
    switch (op) {
        case AST_OP_EQ:
            if (!invert) {
                skip = precise ? sym_NewLabelName() : "";
                parity = skip;
                jump = "je ";
            } else {
                parity = precise ? end : "";
                jump = "jne ";
            }
            break;
        case AST_OP_NE:
            if (!invert) {
                parity = precise ? end : "";
                jump = "jne ";
            } else {
                skip = precise ? sym_NewLabelName() : "";
                parity = skip;
                jump = "je ";
            }
            break;
        case AST_OP_GT:
        case AST_OP_LT:
            // The inverted form keeps the same jump and exchanges the two values. For "not (a >
            // b)" the register starts at 0, and a NaN fails ja and falls through to the true
            // value.
            startTrue = !invert;
            jump = "ja ";
            break;
        default:
            startTrue = !invert;
            jump = "jae ";
            break;
    }
    g64_WriteParts({"mov ", r64, ", ", (startTrue ? trueValue : "0")}, G64_WRITE_RAW);
    g64_WriteParts({p.cmp, left, ", ", right});
    if (!parity.empty()) g64_WriteParts({"jp ", parity}, G64_WRITE_RAW);
    g64_WriteParts({jump, end}, G64_WRITE_RAW);
    if (!skip.empty()) g64_WriteParts({skip, ":"}, G64_WRITE_RAW);
    // The xor changes the flags, which is harmless only because the jumps that read them come
    // earlier. Clearing the 32-bit register clears the upper half as well.
    if (startTrue) g64_WriteParts({"xor ", g64_RegName(reg, 4), ", ", g64_RegName(reg, 4)}, G64_WRITE_RAW);
    else g64_WriteParts({"mov ", r64, ", ", trueValue}, G64_WRITE_RAW);
    g64_WriteParts({end, ":"}, G64_WRITE_RAW);
}
