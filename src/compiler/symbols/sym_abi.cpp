// How a function returns a record on the selected target and code
// generator: as a scalar in a result register, as the record itself, in a
// register pair (System V x86-64), or through a hidden result pointer.
#include "core/backend_id.hpp"
#include "core/core.hpp"
#include "symbols/sym_udt.hpp"
#include "symbols/symbols.hpp"

namespace {

constexpr DTYPE kHiddenPointer = dtype_Make(DTYPE_BASE_UDT, 1);

// Eightbyte codes: first 1 integer / 2 SSE; second 0 none / 4 integer / 8 SSE.
struct EIGHTBYTES {
    int64_t first = SYM_EIGHTBYTES_SSE;
    int64_t second = 0;
    bool inFirst = true;
};

void classifyFields(SYMBOL* udt, EIGHTBYTES& state) {
    for (SYMBOL* f = sym_UdtFirstField(udt); f; f = sym_UdtNextField(f)) {
        if (state.inFirst && f->ofs > 7) {
            state.inFirst = false;
            state.second = 8;
        }
        switch (dtype_Info(f->dtype).cls) {
            case DTYPE_CLASS_UDT:
                if (sym_IsUdtClass(f->subtype)) classifyFields(f->subtype, state);
                break;
            case DTYPE_CLASS_INTEGER:
                if (state.inFirst)
                    state.first = 1;
                else
                    state.second = 4;
                break;
            default: break;   // floating point and everything else
        }
    }
    if (udt->length > 8) {
        int64_t sum = state.first + state.second;
        if (sum == SYM_EIGHTBYTES_INT)
            state.first = SYM_EIGHTBYTES_INT_INT;
        else if (sum == SYM_EIGHTBYTES_SSE)
            state.first = SYM_EIGHTBYTES_SSE_SSE;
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
    classifyFields(udt, state);
    return state.first + state.second;
}

DTYPE sym_ClassifySysV(SYMBOL* udt) {
    if (udt->length > 2 * dtypeInfo[DTYPE_BASE_LONGINT].size) return kHiddenPointer;
    switch (sym_UdtRegisterClass(udt)) {
        case SYM_EIGHTBYTES_INT: return DTYPE_BASE_LONGINT;
        case SYM_EIGHTBYTES_SSE: return DTYPE_BASE_DOUBLE;
        case SYM_EIGHTBYTES_INT_INT: udt->udt.regclass = SYM_REGCLASS_INT_INT; break;
        case SYM_EIGHTBYTES_SSE_INT: udt->udt.regclass = SYM_REGCLASS_SSE_INT; break;
        case SYM_EIGHTBYTES_INT_SSE: udt->udt.regclass = SYM_REGCLASS_INT_SSE; break;
        case SYM_EIGHTBYTES_SSE_SSE: udt->udt.regclass = SYM_REGCLASS_SSE_SSE; break;
        default: break;
    }
    return DTYPE_BASE_UDT;
}

DTYPE sym_ClassifyStructReturn(SYMBOL* udt) {
    if (!sym_UdtIsTrivial(udt)) return kHiddenPointer;
    if (core_BackendIsC()) return DTYPE_BASE_UDT;
    if (core_IsTarget64Bit() && core_BackendIsGas64() && core_CallConv64().recordEightbytes)
        return sym_ClassifySysV(udt);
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
