// How a function returns a record on the selected target and code
// generator: as a scalar in a result register, as the record itself, in a
// register pair (System V x86-64), or through a hidden result pointer.
#include "core/backend_id.hpp"
#include "core/core.hpp"
#include "symbols/sym_udt.hpp"
#include "symbols/symbols.hpp"

namespace {

constexpr DTYPE kHiddenPointer = dtype_Make(DTYPE_BASE_UDT, 1);

// Eightbyte classes as the System V x86-64 convention merges them: a byte
// of anything but floating point makes its eightbyte INTEGER.
enum EIGHTBYTE_CLASS : int { EB_NONE = 0, EB_SSE = 1, EB_INT = 2 };

struct EIGHTBYTES {
    int cls[2] = {EB_NONE, EB_NONE};
    bool memory = false;   // a field off its natural alignment
};

void markBytes(EIGHTBYTES& state, int64_t at, int64_t bytes, int cls) {
    if (bytes <= 0) return;
    for (int64_t e = at / 8; e <= (at + bytes - 1) / 8 && e < 2; ++e)
        if (e >= 0 && state.cls[e] < cls) state.cls[e] = cls;
}

// Every field and every array element at its offset from the outermost record.
void classifyFields(SYMBOL* udt, int64_t base, EIGHTBYTES& state, int depth) {
    if (depth > 64) return;
    for (SYMBOL* f = sym_UdtFirstField(udt); f; f = sym_UdtNextField(f)) {
        const int64_t count = f->var.elements > 0 ? f->var.elements : 1;
        const int64_t len = f->length;
        const int64_t at = base + f->ofs;
        if (dtype_Info(f->dtype).cls == DTYPE_CLASS_UDT) {
            if (!sym_IsUdtClass(f->subtype)) continue;
            if (f->subtype->udt.align > 1 && at % f->subtype->udt.align != 0) state.memory = true;
            for (int64_t i = 0; i < count && i * len < 16; ++i) classifyFields(f->subtype, at + i * len, state, depth + 1);
            continue;
        }
        const bool isFloat = dtype_Info(f->dtype).cls == DTYPE_CLASS_FLOAT;
        if (f->var.bitwidth <= 0) {
            const int64_t natural = dtype_IsPtr(f->dtype) ? 8 : dtype_Info(f->dtype).size;
            if ((natural == 2 || natural == 4 || natural == 8) && at % natural != 0) state.memory = true;
        }
        markBytes(state, at, len * count, isFloat ? EB_SSE : EB_INT);
    }
}

// The record, followed through single-field nested records, is exactly one
// field of the given base type.
bool isSingleFieldOf(SYMBOL* udt, int64_t base) {
    for (int depth = 0; sym_IsUdtClass(udt) && depth < 64; ++depth) {
        SYMBOL* f = sym_UdtFirstField(udt);
        if (!f || sym_UdtNextField(f)) return false;
        if (dtype_Type(f->dtype) == base) return true;
        if (dtype_Type(f->dtype) != DTYPE_BASE_UDT) return false;
        udt = f->subtype;
    }
    return false;
}

int64_t firstFieldLength(SYMBOL* udt) {
    SYMBOL* f = sym_UdtFirstField(udt);
    return f ? f->length : 0;
}

}  // namespace

int64_t sym_UdtRegisterClass(SYMBOL* udt) {
    EIGHTBYTES state;
    classifyFields(udt, 0, state, 0);
    if (state.memory) return 0;
    auto code = [](int c, bool second) -> int64_t {
        if (c == EB_INT) return second ? int64_t{4} : int64_t{SYM_EIGHTBYTES_INT};
        return second ? int64_t{8} : int64_t{SYM_EIGHTBYTES_SSE};
    };
    const int first = state.cls[0];
    if (udt->length <= 8) return code(first, false);
    // a second eightbyte that holds no field takes the first one's class
    const int second = state.cls[1] == EB_NONE ? first : state.cls[1];
    return code(first, false) + code(second, true);
}

int64_t sym_UdtSysVClasses(SYMBOL* udt, int64_t classes[2]) {
    classes[0] = classes[1] = SYM_SYSVCLASS_MEMORY;
    if (!sym_IsUdtClass(udt) || udt->length <= 0 || udt->length > 16) return 0;
    const int64_t sum = sym_UdtRegisterClass(udt);
    if (sum == 0) return 0;
    classes[0] = (sum & 3) == SYM_EIGHTBYTES_INT ? SYM_SYSVCLASS_INTEGER : SYM_SYSVCLASS_SSE;
    if (udt->length <= 8) {
        classes[1] = SYM_SYSVCLASS_NONE;
        return 1;
    }
    classes[1] = (sum & 12) == 4 ? SYM_SYSVCLASS_INTEGER : SYM_SYSVCLASS_SSE;
    return 2;
}

DTYPE sym_ClassifySysV(SYMBOL* udt) {
    if (udt->length > 2 * dtypeInfo[DTYPE_BASE_LONGINT].size) return kHiddenPointer;
    switch (sym_UdtRegisterClass(udt)) {
        // one eightbyte: a scalar of the record's own width, so that storing
        // the result writes no byte beyond the record
        case SYM_EIGHTBYTES_INT:
            switch (udt->length) {
                case 1: return DTYPE_BASE_BYTE;
                case 2: return DTYPE_BASE_SHORT;
                case 4: return DTYPE_BASE_LONG;
                case 8: return DTYPE_BASE_LONGINT;
                default: udt->udt.regclass = SYM_REGCLASS_INT; return DTYPE_BASE_UDT;
            }
        case SYM_EIGHTBYTES_SSE: return udt->length <= 4 ? DTYPE_BASE_SINGLE : DTYPE_BASE_DOUBLE;
        case SYM_EIGHTBYTES_INT_INT: udt->udt.regclass = SYM_REGCLASS_INT_INT; break;
        case SYM_EIGHTBYTES_SSE_INT: udt->udt.regclass = SYM_REGCLASS_SSE_INT; break;
        case SYM_EIGHTBYTES_INT_SSE: udt->udt.regclass = SYM_REGCLASS_INT_SSE; break;
        case SYM_EIGHTBYTES_SSE_SSE: udt->udt.regclass = SYM_REGCLASS_SSE_SSE; break;
        default: return kHiddenPointer;   // passed in memory
    }
    return DTYPE_BASE_UDT;
}

DTYPE sym_ClassifyStructReturn(SYMBOL* udt) {
    if (!sym_UdtIsTrivial(udt)) return kHiddenPointer;
    // the C and LLVM code generators pass and return the record itself; the
    // C compiler and the LLVM backend lower it as the target's convention says
    if (core_BackendIsC() || core_BackendIsLlvm()) return DTYPE_BASE_UDT;
    if (core_IsTarget64Bit() && core_BackendIsGas64()) {
        if (core_CallConv64().recordEightbytes) return sym_ClassifySysV(udt);
        // Windows x64: a record of 1, 2, 4 or 8 bytes comes back in rax as an
        // integer of its size, whatever its fields; any other through the
        // hidden result pointer
        switch (udt->length) {
            case 1: return DTYPE_BASE_BYTE;
            case 2: return DTYPE_BASE_SHORT;
            case 4: return DTYPE_BASE_LONG;
            case 8: return DTYPE_BASE_LONGINT;
            default: return kHiddenPointer;
        }
    }
    if (!(coreEnv.targetFlags & TARGET_FLAG_RETURNINREGS)) return kHiddenPointer;
    switch (udt->udt.unpadlen) {
        case 1: return DTYPE_BASE_BYTE;
        case 2: return DTYPE_BASE_SHORT;
        case 3: return firstFieldLength(udt) == 2 && udt->length >= 4 ? DTYPE(DTYPE_BASE_LONG) : kHiddenPointer;
        case 4: return isSingleFieldOf(udt, DTYPE_BASE_SINGLE) ? DTYPE_BASE_SINGLE : DTYPE_BASE_LONG;
        case 5:
        case 6:
        case 7: return firstFieldLength(udt) <= 4 && udt->length >= 8 ? DTYPE(DTYPE_BASE_LONGINT) : kHiddenPointer;
        case 8: return isSingleFieldOf(udt, DTYPE_BASE_DOUBLE) ? DTYPE_BASE_DOUBLE : DTYPE_BASE_LONGINT;
        default: return kHiddenPointer;
    }
}
