// How a function returns a record on the selected target and code
// generator: as a scalar in a result register, as the record itself, in a
// register pair (System V x86-64), or through a hidden result pointer.
#include <vector>

#include "core/backend_id.hpp"
#include "core/core.hpp"
#include "symbols/sym_udt.hpp"
#include "symbols/symbols.hpp"

namespace {

constexpr DTYPE kHiddenPointer = dtype_Make(DTYPE_BASE_UDT, 1);

// The System V x86-64 classification as gcc makes it: a scalar marks the
// eightbyte it lies in (a misaligned one sends the record to memory), an
// array repeats the classes of its first element over its eightbytes, a
// record merges its fields' classes (integer over SSE), and a record of
// more than two eightbytes goes to memory.
using CLASSES = std::vector<int64_t>;

int64_t mergeClasses(int64_t a, int64_t b) {
    if (a == b) return a;
    if (a == SYM_SYSVCLASS_NONE) return b;
    if (b == SYM_SYSVCLASS_NONE) return a;
    if (a == SYM_SYSVCLASS_MEMORY || b == SYM_SYSVCLASS_MEMORY) return SYM_SYSVCLASS_MEMORY;
    return SYM_SYSVCLASS_INTEGER;
}

int64_t wordsOf(int64_t bytes, int64_t bitOffset) { return ((bitOffset % 64) / 8 + bytes + 7) / 8; }

bool classifyType(DTYPE dtype, SYMBOL* subtype, int64_t bytes, int64_t bitOffset, CLASSES& out, int depth);

// The classes of a record's fields, from the record's bit offset on.
bool classifyRecord(SYMBOL* udt, int64_t bitOffset, CLASSES& out, int depth) {
    const int64_t words = wordsOf(udt->length, bitOffset);
    if (udt->length > 16 || words > 2 || depth > 32) return false;
    out.assign(static_cast<size_t>(words), SYM_SYSVCLASS_NONE);
    for (SYMBOL* f = sym_UdtFirstField(udt); f; f = sym_UdtNextField(f)) {
        if (f->attrib & SYM_ATTR_DYNAMIC) continue;  // its descriptor is a field of its own
        const int64_t fieldBits = f->ofs * 8;
        if (f->var.bitwidth > 0) {
            // a bitfield counts as an integer over the eightbytes its bits touch
            const int64_t from = fieldBits + f->var.bitpos + bitOffset % 64;
            for (int64_t i = from / 64; i < (from + f->var.bitwidth + 63) / 64 && i < words; ++i)
                out[static_cast<size_t>(i)] = mergeClasses(SYM_SYSVCLASS_INTEGER, out[static_cast<size_t>(i)]);
            continue;
        }
        DTYPE t = dtype_Type(f->dtype);
        if (f->attrib & SYM_ATTR_REF) t = dtype_AddrOf(t);
        const int64_t elements = f->var.elements > 1 ? f->var.elements : 1;
        const int64_t elemBytes = (f->attrib & SYM_ATTR_REF) ? coreEnv.pointerSize : f->length;
        CLASSES sub;
        const int64_t fieldOffset = (fieldBits + bitOffset) % 512;
        bool ok;
        if (elements > 1 || sym_IsStringType(t) || dtype_Base(t) == DTYPE_BASE_FIXSTRING) {
            // an array: its first element's classes over all its eightbytes
            int64_t unit = elements > 1 ? elemBytes : 1;
            DTYPE et = t;
            const int64_t base = dtype_Base(t);
            if (!dtype_IsPtr(t) && (base == DTYPE_BASE_ZSTRING || base == DTYPE_BASE_FIXSTRING)) {
                et = DTYPE_BASE_UBYTE;
                unit = 1;
            } else if (!dtype_IsPtr(t) && base == DTYPE_BASE_WSTRING) {
                et = dtype_Base(dtypeInfo[DTYPE_BASE_WSTRING].remap);
                unit = dtypeInfo[DTYPE_BASE_WSTRING].size;
            }
            const int64_t total = elements * elemBytes;
            CLASSES first;
            ok = classifyType(et, f->subtype, unit, fieldOffset, first, depth + 1) && !first.empty();
            if (ok) {
                const int64_t arrayWords = wordsOf(total, fieldOffset);
                sub.resize(static_cast<size_t>(arrayWords));
                for (int64_t i = 0; i < arrayWords; ++i)
                    sub[static_cast<size_t>(i)] = first[static_cast<size_t>(i) % first.size()];
            }
        } else {
            ok = classifyType(t, f->subtype, elemBytes, fieldOffset, sub, depth + 1);
        }
        if (!ok) return false;
        const int64_t pos = (fieldBits + bitOffset % 64) / 64;
        for (size_t i = 0; i < sub.size() && pos + static_cast<int64_t>(i) < words; ++i)
            out[static_cast<size_t>(pos) + i] = mergeClasses(sub[i], out[static_cast<size_t>(pos) + i]);
    }
    for (int64_t c : out)
        if (c == SYM_SYSVCLASS_MEMORY) return false;
    return true;
}

bool classifyType(DTYPE dtype, SYMBOL* subtype, int64_t bytes, int64_t bitOffset, CLASSES& out, int depth) {
    if (!dtype_IsPtr(dtype) && dtype_Base(dtype) == DTYPE_BASE_UDT) {
        if (!sym_IsUdtClass(subtype)) return false;
        return classifyRecord(subtype, bitOffset, out, depth);
    }
    const int64_t size = dtype_IsPtr(dtype) ? coreEnv.pointerSize : dtype_Info(dtype).size;
    if (size <= 0) return false;
    // misaligned scalars send the record to memory
    if (bitOffset % (size * 8) != 0) return false;
    (void)bytes;
    const bool sse = !dtype_IsPtr(dtype) && dtype_Info(dtype).cls == DTYPE_CLASS_FLOAT;
    out.assign(1, sse ? SYM_SYSVCLASS_SSE : SYM_SYSVCLASS_INTEGER);
    return true;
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

int64_t sym_UdtSysVClasses(SYMBOL* udt, int64_t classes[2]) {
    classes[0] = classes[1] = SYM_SYSVCLASS_MEMORY;
    if (!sym_IsUdtClass(udt)) return 0;
    CLASSES out;
    if (!classifyRecord(udt, 0, out, 0)) return 0;
    classes[0] = classes[1] = SYM_SYSVCLASS_NONE;
    for (size_t i = 0; i < out.size() && i < 2; ++i) classes[i] = out[i];
    return static_cast<int64_t>(out.size());
}

int64_t sym_UdtRegisterClass(SYMBOL* udt) {
    int64_t classes[2];
    const int64_t words = sym_UdtSysVClasses(udt, classes);
    if (words == 0) return 0;
    auto code = [](int64_t c, int64_t integer, int64_t sse) {
        return c == SYM_SYSVCLASS_INTEGER ? integer : c == SYM_SYSVCLASS_SSE ? sse : 0;
    };
    return code(classes[0], 1, 2) + (words > 1 ? code(classes[1], 4, 8) : 0);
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
        // memory: a misaligned field, or an eightbyte of padding only first
        default: return kHiddenPointer;
    }
    return DTYPE_BASE_UDT;
}

DTYPE sym_ClassifyStructReturn(SYMBOL* udt) {
    if (!sym_UdtIsTrivial(udt)) return kHiddenPointer;
    // the C and LLVM code generators pass and return the record itself; the
    // C compiler and the LLVM backend lower it as the target's convention says
    if (core_BackendIsC() || core_BackendIsLlvm()) return DTYPE_BASE_UDT;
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
