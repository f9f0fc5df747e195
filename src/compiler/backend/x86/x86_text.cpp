// Operand texts in Intel syntax, symbol names that need an alias, the
// scratch-register rule and the line writers.
#include <array>
#include <cctype>

#include "backend/x86/x86_emit.hpp"
#include "backend/x86/x86_tables.hpp"
#include "core/core.hpp"
#include "symbols/mangle.hpp"
#include "symbols/symbols.hpp"

namespace {

// Names that an Intel-syntax operand reads as a register or an operator
// (compared without case): such symbols are referred to through an alias.
bool isReservedName(const std::string& name) {
    // Built once, on the first call, and kept for later ones. The words are stored in lower case,
    // so a name has to be folded before it is looked up.
    static const std::unordered_set<std::string> words = [] {
        std::unordered_set<std::string> w = {
            "al",  "cl",  "dl",  "bl",  "ah",  "ch",  "dh",  "bh",  "ax",  "cx",  "dx",  "bx",  "sp",  "bp",
            "si",  "di",  "eax", "ecx", "edx", "ebx", "esp", "ebp", "esi", "edi", "es",  "cs",  "ss",  "ds",
            "fs",  "gs",  "st",  "shr", "shl", "and", "or",  "xor", "not", "mod", "eq",  "ne",  "lt",  "le",
            "gt",  "ge",  "offset", "short", "flat", "near", "far", "ptr", "byte", "word", "dword", "fword",
            "qword", "mmword", "tbyte", "oword", "xmmword", "ymmword", "zmmword"};
        for (int i = 0; i < 16; ++i) {
            w.insert("cr" + std::to_string(i));
            w.insert("dr" + std::to_string(i));
        }
        for (int i = 0; i < 8; ++i) {
            for (const char* p : {"tr", "db", "mm", "xmm", "ymm", "zmm", "k"}) w.insert(p + std::to_string(i));
        }
        for (int i = 0; i < 4; ++i) w.insert("bnd" + std::to_string(i));
        return w;
    }();
    std::string lower;
    // The cast matters because std::tolower is undefined for a negative char, which a name with
    // bytes above 127 can contain.
    for (char c : name) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return words.count(lower) != 0;
}

// The .L prefix makes the alias a local label for the GNU assembler, which keeps it out of the
// symbol table: eax becomes .Lzv.eax.
std::string aliasOf(const std::string& name) { return ".Lzv." + name; }

// Tells the frame register from a program symbol that happens to share its spelling. Only a symbol
// that is no procedure and has none of the outside-storage flags counts as the register; a shared
// variable of the same name still gets an alias. The comparison respects case, unlike
// isReservedName.
bool isFrameName(SYMBOL* sym, const std::string& name) {
    constexpr SYM_ATTR kOutside = SYM_ATTR_SHARED | SYM_ATTR_STATIC | SYM_ATTR_EXTERN | SYM_ATTR_PUBLIC | SYM_ATTR_COMMON;
    return name == x86_FrameRegName() && sym->cls != SYMBOL_CLASS_PROC && !(sym->attrib & kOutside);
}

// Row of regNames for a type: 0 byte, 1 word, 2 dword, 3 floating point. A 64-bit integer is in
// row 2, because it lives in two 32-bit registers.
int64_t wordRow(DTYPE dtype) { return x86Tables.sizes[dtype_Row(dtype)].cls; }

// The new operand belongs to emitCtx.operands, so callers do not delete it.
IR_VREG* newOperand() { return static_cast<IR_VREG*>(ilist_NewItem(&emitCtx.operands)); }

void addIfReg(const IR_VREG* v, int64_t* out, int64_t& n) {
    if (v && v->kind == IR_VREGTYPE_REG && v->reg >= 0 && n < 6) out[n++] = v->reg;
}

// Registers an integer operand names (itself, its high half, its index).
int64_t usedRegs(const IR_VREG* v, int64_t* out) {
    // At most two entries come out: the operand's own register or its index, then one for the high
    // half. The register class is not tested here, so the caller has to rule out a floating-point
    // operand first.
    int64_t n = 0;
    if (!v) return 0;
    if (v->kind == IR_VREGTYPE_REG) addIfReg(v, out, n);
    if (v->kind == IR_VREGTYPE_IDX || v->kind == IR_VREGTYPE_PTR) addIfReg(v->vidx, out, n);
    if (v->vaux) {
        addIfReg(v->vaux, out, n);
        if (v->vaux->kind == IR_VREGTYPE_IDX || v->vaux->kind == IR_VREGTYPE_PTR) addIfReg(v->vaux->vidx, out, n);
    }
    return n;
}

// Integer and floating-point registers share the numbers 0 to 7, so a number may only be compared
// with an integer register after this class test.
bool isIntReg(const IR_VREG* v) { return v && v->kind == IR_VREGTYPE_REG && dtype_Info(v->dtype).cls != DTYPE_CLASS_FLOAT; }

}  // namespace

X86_TABLES x86Tables;  // static storage: zeroed, then the strings constructed

void x86_ResetTextTables(bool sse) {
    // The column is the register number used in the masks and in IR_VREG::reg: 0 is edx, 5 is eax,
    // 7 is esp. Registers 1 and 2 have no byte form in 32-bit code, so the byte row repeats their
    // word names and byte users must avoid them.
    static const char* const kNames[4][8] = {
        {"dl", "di", "si", "cl", "bl", "al", "bp", "sp"},
        {"dx", "di", "si", "cx", "bx", "ax", "bp", "sp"},
        {"edx", "edi", "esi", "ecx", "ebx", "eax", "ebp", "esp"},
        {"st(0)", "st(1)", "st(2)", "st(3)", "st(4)", "st(5)", "st(6)", "st(7)"},
    };
    for (int row = 0; row < 4; ++row)
        for (int r = 0; r < 8; ++r) x86Tables.regNames[row][r] = kNames[row][r];
    // Row 3 was filled with the x87 names just above, so a later call without sse brings those
    // back.
    if (sse)
        for (int r = 0; r < 8; ++r) x86Tables.regNames[3][r] = "xmm" + std::to_string(r);
    // Indexed by the type's row, so the order must follow the DTYPE_BASE values. The first number
    // picks the register row and the text is the memory size; the two differ on purpose for 64-bit
    // integers, which have a qword in memory but dword registers.
    static const X86_SIZE_ROW kSizes[DTYPE_BASE_COUNT] = {
        {0, "void ptr"},  {0, "byte ptr"},  {0, "byte ptr"},  {0, "byte ptr"},  {0, "byte ptr"},
        {1, "word ptr"},  {1, "word ptr"},  {1, "word ptr"},  {2, "dword ptr"}, {2, "dword ptr"},
        {2, "dword ptr"}, {2, "dword ptr"}, {2, "dword ptr"}, {2, "qword ptr"}, {2, "qword ptr"},
        {3, "dword ptr"}, {3, "qword ptr"}, {0, ""},          {0, "byte ptr"},  {0, "dword ptr"},
        {2, "dword ptr"}, {0, ""},          {2, "dword ptr"}, {0, "byte ptr"},  {2, "dword ptr"},
        {3, "xmmword ptr"},
    };
    for (int64_t i = 0; i < DTYPE_BASE_COUNT; ++i) x86Tables.sizes[i] = kSizes[i];
    // a wide character is as wide as the target's
    int64_t w = dtype_Row(coreEnv.wcharType);
    if (w >= 0 && w < DTYPE_BASE_COUNT) x86Tables.sizes[DTYPE_BASE_WSTRING] = kSizes[w];
}

// ---- names ----------------------------------------------------------------------------------------

std::string x86_RawName(SYMBOL* sym) {
    if (!sym) return "";
    // a literal's name is its text: it is written under its unique alias
    if ((sym->attrib & SYM_ATTR_LITERAL) && sym->alias) return sym->alias;
    // A reserved common variable ax leaves here as ax$, which isReservedName no longer matches, so
    // x86_SymName and x86_WriteSymLabel then treat it as an ordinary name.
    std::string name = mangle_GetName(sym);
    // a common symbol cannot be reached through an alias: a name that Intel
    // syntax reserves is decorated instead
    if (sym->cls == SYMBOL_CLASS_VAR && (sym->attrib & SYM_ATTR_COMMON) && isReservedName(name)) name += '$';
    return name;
}



// Name to use inside an operand. Definitions go through x86_WriteSymLabel instead, which keeps the
// real name; the alias is only a second name set equal to it.
std::string x86_SymName(SYMBOL* sym) {
    if (!sym) return "";
    if (sym->attrib & SYM_ATTR_LITERAL) x86_EmitConstData(sym);
    std::string name = x86_RawName(sym);
    if (!isReservedName(name) || isFrameName(sym, name)) return name;
    std::string alias = aliasOf(name);
    // The insert succeeds only for a name not yet in the set, so the .set line is written once per
    // name. It is written in AT&T syntax, where registers carry a % and a bare eax is therefore a
    // symbol.
    if (x86Ctx.aliases.insert(name).second)
        x86_WriteOutput(".att_syntax\r\n.set " + alias + ", " + name + "\r\n.intel_syntax noprefix\r\n");
    return alias;
}

// The label must carry the real name, since the alias is defined in terms of it and other modules
// link to it. The syntax is switched just for this line and then back.
void x86_WriteSymLabel(SYMBOL* sym) {
    std::string name = x86_RawName(sym);
    if (isReservedName(name))
        x86_WriteOutput(".att_syntax\r\n" + name + ":\r\n.intel_syntax noprefix\r\n");
    else
        x86_WriteLabel(name);
}

void x86_WriteSize(SYMBOL* sym) {
    // The size is the current position minus the symbol's address, so this has to be written
    // directly after the symbol's last byte.
    std::string name = x86_RawName(sym);
    std::string line = ".size " + name + ", .-" + name + "\r\n";
    if (isReservedName(name)) line = ".att_syntax\r\n" + line + ".intel_syntax noprefix\r\n";
    x86_WriteOutput(line);
}

// ---- operand texts ----------------------------------------------------------------------------------

int64_t x86_SizeOf(DTYPE dtype) { return dtype_Info(dtype).size; }
bool x86_IsSigned(DTYPE dtype) { return dtype_Info(dtype).isSigned != 0; }

// A number outside 0 to 7 gives an empty text instead of reading past the table. Register 5 is al,
// ax or eax depending on the type's row.
std::string x86_RegName(DTYPE dtype, int64_t reg) {
    if (reg < 0 || reg > 7) return "";
    return x86Tables.regNames[wordRow(dtype)][reg];
}

std::string x86_Reg32(int64_t reg) { return reg < 0 || reg > 7 ? "" : x86Tables.regNames[2][reg]; }

std::string x86_SizeKeyword(DTYPE dtype) { return x86Tables.sizes[dtype_Row(dtype)].kw; }

// The part of an address made of symbol and index register, without brackets or displacement. It
// is empty when there is neither; an immediate index is left to x86_OperandText, which folds it
// into the displacement.
std::string x86_IndexedAddrText(const IR_VREG* v) {
    const IR_VREG* index = v->vidx;
    bool indexReg = index && index->kind == IR_VREGTYPE_REG;
    std::string text;
    if (v->sym) {
        text = x86_SymName(v->sym);
        if (indexReg) text += "+";
    } else if (!indexReg) {
        return "";
    }
    if (!indexReg) return text;
    std::string r = x86_RegName(index->dtype, index->reg);
    int64_t m = v->mult;
    // An x86 address scales its index by 1, 2, 4 or 8 only. The factors 3, 5 and 9 are reached by
    // using the same register as base too: factor 5 on eax gives eax*4+eax. Other factors are
    // written as they are, so they must be valid scales.
    if (m == 3 || m == 5 || m == 9)
        text += r + "*" + std::to_string(m - 1) + "+" + r;
    else if (m > 1)
        text += r + "*" + std::to_string(m);
    else
        text += r;
    return text;
}

std::string x86_OperandText(const IR_VREG* v, DTYPE dtype, int64_t extraOfs, bool high, bool keyword) {
    if (!v) return "";
    // DTYPE_INVALID means the operand's own type. Another type changes just the size keyword and
    // the register name, not the address.
    DTYPE t = dtype == DTYPE_INVALID ? v->dtype : dtype;
    switch (v->kind) {
        case IR_VREGTYPE_IMM: {
            // The high half of an immediate sits in vaux; without a vaux the operand's own value
            // is used for both halves.
            int64_t value = high && v->vaux ? v->vaux->value.i : v->value.i;
            if (dtype_Type(t) == DTYPE_BASE_BOOLEAN) return value != 0 ? "1" : "0";
            return std::to_string(value);
        }
        case IR_VREGTYPE_VAR:
        case IR_VREGTYPE_IDX:
        case IR_VREGTYPE_PTR: {
            std::string text = keyword ? x86_SizeKeyword(t) + " [" : "[";
            std::string base = v->kind == IR_VREGTYPE_VAR ? x86_SymName(v->sym) : x86_IndexedAddrText(v);
            text += base;
            // The high half lies 4 bytes above the low one. With ofs 8, the high half wanted and
            // an immediate index 3 times 4, the displacement is 8 + 4 + 12 = 24.
            int64_t d = extraOfs + v->ofs + (high ? 4 : 0);
            // an immediate index is part of the displacement
            if (v->kind != IR_VREGTYPE_VAR && v->vidx && v->vidx->kind == IR_VREGTYPE_IMM)
                d += v->vidx->value.i * (v->mult > 1 ? v->mult : 1);
            if (d > 0) {
                if (!base.empty()) text += "+";
                text += std::to_string(d);
            } else if (d < 0) {
                // A negative number brings its own sign, so no plus is written before it. With
                // neither base nor displacement the address becomes [0], as empty brackets would
                // be no operand.
                text += std::to_string(d);
            } else if (base.empty()) {
                text += "0";
            }
            return text + "]";
        }
        case IR_VREGTYPE_REG: {
            // A 64-bit value in registers keeps its high half in vaux. If there is none, the text
            // is empty.
            const IR_VREG* r = high ? v->vaux : v;
            return r ? x86_RegName(t, r->reg) : "";
        }
        case IR_VREGTYPE_OFS: {
            std::string text = "offset " + x86_SymName(v->sym);
            if (v->ofs != 0) text += " + " + std::to_string(v->ofs);
            return text;
        }
        default: return "";
    }
}

// Either output may be null when only one half is wanted. The types passed replace the operand's
// 64-bit type, so each half is named as a 32-bit one: a value at [ebp-16] has its high half at
// [ebp-12].
void x86_LongOperandTexts(const IR_VREG* v, std::string* lo, std::string* hi) {
    if (lo) *lo = x86_OperandText(v, DTYPE_BASE_UINTEGER, 0, false, true);
    if (hi) *hi = x86_OperandText(v, DTYPE_BASE_INTEGER, 0, true, true);
}

IR_VREG* x86_Retyped(const IR_VREG* v, DTYPE dtype) {
    if (!v) return nullptr;
    // A shallow copy: index, high half and symbol are still shared with the source, so only the
    // fields of the copy itself may be changed freely.
    IR_VREG* c = newOperand();
    *c = *v;
    c->dtype = dtype;
    return c;
}

// ---- scratch registers ---------------------------------------------------------------------------------

bool x86_MarkRegAndTestFree(int64_t cls, int64_t reg) {
    if (reg < 0) return false;
    // A callee-saved register (edi, esi, ebx) that the procedure has not used so far is reported
    // as busy and stays unmarked. The caller then saves it with a push and pop on the spot. Any
    // other register is marked as used before the test, even if it turns out to be busy.
    uint64_t bit = uint64_t{1} << reg;
    if (cls == 0 && (reg == X86_REG_EDI || reg == X86_REG_ESI || reg == X86_REG_EBX) && !(emitCtx.usedMask[0] & bit))
        return false;
    emitCtx.usedMask[cls] |= bit;
    // Without a current instruction there is no free mask to consult, so the register counts as
    // busy.
    return emitCtx.current && (emitCtx.current->freeMask[cls] & bit);
}

// Picks an integer register that neither operand names. The result may be busy, so the caller must
// ask x86_MarkRegAndTestFree again and push the register if the answer is false; x86_TakeScratch
// does both.
int64_t x86_FindScratchReg(const IR_VREG* v, bool byteAccess, const IR_VREG* avoid) {
    int64_t excluded[12];
    int64_t n = 0;
    if (v) {
        if (v->kind == IR_VREGTYPE_REG && isIntReg(v)) excluded[n++] = v->reg;
        if ((v->kind == IR_VREGTYPE_IDX || v->kind == IR_VREGTYPE_PTR) && v->vidx && v->vidx->kind == IR_VREGTYPE_REG)
            excluded[n++] = v->vidx->reg;
        if (v->vaux && v->vaux->kind == IR_VREGTYPE_REG && isIntReg(v->vaux)) excluded[n++] = v->vaux->reg;
    }
    // For a floating-point operand the register number belongs to the other class, so only the
    // index register of its address is excluded.
    if (avoid && dtype_Info(avoid->dtype).cls != DTYPE_CLASS_FLOAT) n += usedRegs(avoid, excluded + n);
    else if (avoid && (avoid->kind == IR_VREGTYPE_IDX || avoid->kind == IR_VREGTYPE_PTR) && avoid->vidx &&
             avoid->vidx->kind == IR_VREGTYPE_REG)
        excluded[n++] = avoid->vidx->reg;
    int64_t last = -1;
    // The order is eax, ebx, ecx, esi, edi, edx; ebp and esp are not candidates. The first free
    // one wins, otherwise the last one that was not skipped. The result is -1 only if all six are
    // skipped.
    for (int64_t r = 5; r >= 0; --r) {
        bool skip = false;
        for (int64_t i = 0; i < n; ++i) skip = skip || excluded[i] == r;
        if (byteAccess && (r == X86_REG_ESI || r == X86_REG_EDI)) skip = true;
        if (skip) continue;
        last = r;
        if (x86_MarkRegAndTestFree(0, r)) return r;
    }
    return last;
}

// Unlike x86_FindScratchReg this gives -1 when nothing is free, so the caller needs its own
// fallback, as roundSt0 has with eax.
int64_t x86_FindFreeReg(int64_t cls) {
    int64_t count = cls == 0 ? 6 : 7;
    for (int64_t r = count - 1; r >= 0; --r)
        if (x86_MarkRegAndTestFree(cls, r)) return r;
    return -1;
}

std::string X86_SCRATCH::r32() const { return x86_Reg32(reg); }
// Meaningful only if the register was taken with byteAccess set, because esi and edi have no byte
// name.
std::string X86_SCRATCH::r8() const { return x86_RegName(DTYPE_BASE_BYTE, reg); }
std::string X86_SCRATCH::r16() const { return x86_RegName(DTYPE_BASE_SHORT, reg); }
// The stack pointer must be back where x86_TakeScratch left it, since pop takes whatever is on
// top. The flag is not cleared, so a second call would write a second pop.
void X86_SCRATCH::restore() const {
    if (pushed) x86_Pop(r32());
}

X86_SCRATCH x86_TakeScratch(const IR_VREG* v, bool byteAccess, const IR_VREG* avoid) {
    X86_SCRATCH s{x86_FindScratchReg(v, byteAccess, avoid), false};
    // The search returns a number only, so the register is tested again to learn whether it holds
    // a live value.
    s.pushed = !x86_MarkRegAndTestFree(0, s.reg);
    if (s.pushed) x86_Push(s.r32());
    return s;
}

// Looks at the operand's register, its index, its high half and the index of the high half. The
// number is an integer register, so a floating-point register with the same number does not count.
bool x86_OperandUsesReg(const IR_VREG* v, int64_t reg) {
    if (!v) return false;
    if (v->kind == IR_VREGTYPE_REG && isIntReg(v) && v->reg == reg) return true;
    if ((v->kind == IR_VREGTYPE_IDX || v->kind == IR_VREGTYPE_PTR) && v->vidx && v->vidx->kind == IR_VREGTYPE_REG &&
        v->vidx->reg == reg)
        return true;
    if (v->vaux && v->vaux->kind == IR_VREGTYPE_REG && isIntReg(v->vaux) && v->vaux->reg == reg) return true;
    if (v->vaux && (v->vaux->kind == IR_VREGTYPE_IDX || v->vaux->kind == IR_VREGTYPE_PTR) && v->vaux->vidx &&
        v->vaux->vidx->kind == IR_VREGTYPE_REG && v->vaux->vidx->reg == reg)
        return true;
    return false;
}

// ---- line writers ---------------------------------------------------------------------------------------

void x86_WriteInsn(const std::string& text) {
    if (core_GetOption(CORE_OPT_DEBUGINFO))
        x86_WriteOutput("\t" + text + "\r\n");
    else
        x86_WriteOutput(text + "\r\n");
}

void x86_WriteOpInsn(const std::string& mnemonic, const std::string& operands) {
    x86_WriteInsn(operands.empty() ? mnemonic : mnemonic + " " + operands);
}
void x86_Push(const std::string& operand) { x86_WriteInsn("push " + operand); }
void x86_Pop(const std::string& operand) { x86_WriteInsn("pop " + operand); }
void x86_Mov(const std::string& dst, const std::string& src) { x86_WriteInsn("mov " + dst + ", " + src); }
void x86_Xchg(const std::string& a, const std::string& b) { x86_WriteInsn("xchg " + a + ", " + b); }
void x86_WriteLabel(const std::string& label) { x86_WriteOutput(label + ":\r\n"); }
std::string x86_NewLabel() { return sym_NewLabelName(); }
