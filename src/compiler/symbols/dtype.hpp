// The 64-bit data-type word, the base types and their per-target table.
//
// Word layout: bits 0-4 base type, 5-8 pointer count (0..8), 9-17 one const
// flag per level (bit 9 + i for pointer level i counted from the outermost
// pointer; bit 9 + pointer count is the pointed-to base), bit 19 reference
// (mangling only), bits 20-24 mangling modifier (a DTYPE_BASE).
#pragma once
#include <cstdint>

using DTYPE = int64_t;

constexpr DTYPE DTYPE_INVALID = 0x80000000;

enum DTYPE_BASE : int64_t {
    DTYPE_BASE_ANY = 0,
    DTYPE_BASE_BOOLEAN = 1,
    DTYPE_BASE_BYTE = 2,
    DTYPE_BASE_UBYTE = 3,
    DTYPE_BASE_ZSTRING = 4,
    DTYPE_BASE_SHORT = 5,
    DTYPE_BASE_USHORT = 6,
    DTYPE_BASE_WSTRING = 7,
    DTYPE_BASE_INTEGER = 8,
    DTYPE_BASE_UINTEGER = 9,
    DTYPE_BASE_ENUM = 10,
    DTYPE_BASE_LONG = 11,
    DTYPE_BASE_ULONG = 12,
    DTYPE_BASE_LONGINT = 13,
    DTYPE_BASE_ULONGINT = 14,
    DTYPE_BASE_SINGLE = 15,
    DTYPE_BASE_DOUBLE = 16,
    DTYPE_BASE_STRING = 17,
    DTYPE_BASE_FIXSTRING = 18,
    DTYPE_BASE_VA_LIST = 19,
    DTYPE_BASE_UDT = 20,
    DTYPE_BASE_NAMESPACE = 21,
    DTYPE_BASE_FUNCTION = 22,
    DTYPE_BASE_FWDREF = 23,
    DTYPE_BASE_POINTER = 24,
    DTYPE_BASE_XMMWORD = 25,
    DTYPE_BASE_COUNT = 26,
};

enum DTYPE_CLASS : int64_t {
    DTYPE_CLASS_INTEGER = 0,
    DTYPE_CLASS_FLOAT = 1,
    DTYPE_CLASS_STRING = 2,
    DTYPE_CLASS_UDT = 3,
    DTYPE_CLASS_PROC = 4,
    DTYPE_CLASS_OTHER = 5,
};

constexpr DTYPE DTYPE_MASK_BASE = 0x1f;
constexpr DTYPE DTYPE_MASK_PTRS = 0x1e0;
constexpr DTYPE DTYPE_MASK_TYPE = 0x1ff;      // base type and pointer count
constexpr DTYPE DTYPE_MASK_CONST = 0x3fe00;
constexpr DTYPE DTYPE_FLAG_REF = 0x80000;
constexpr DTYPE DTYPE_MASK_MANGLE = 0x1f00000;
constexpr int DTYPE_PTR_SHIFT = 5;
constexpr int DTYPE_CONST_SHIFT = 9;
constexpr int DTYPE_MANGLE_SHIFT = 20;
constexpr int64_t DTYPE_MAX_PTRS = 8;
constexpr DTYPE DTYPE_ONE_PTR = 0x20;         // one pointer level; "any ptr" as a whole word

// One row of the data-type table. size, rank, remap and sized index of some
// rows depend on the target and are rewritten when the symbol table starts.
struct DTYPE_INFO {
    int64_t cls;         // DTYPE_CLASS
    int64_t size;        // bytes
    int64_t isSigned;    // -1 signed, 0 unsigned
    int64_t rank;        // integer rank
    DTYPE remap;         // the type an operation on this type is done in
    int64_t sized;       // 0 boolean, 1..8 the sized integers, 9/10 floats, -1 none
    const char* name;
};

constexpr int64_t dtype_Base(DTYPE dt) { return dt & DTYPE_MASK_BASE; }
constexpr int64_t dtype_Ptrs(DTYPE dt) { return (dt & DTYPE_MASK_PTRS) >> DTYPE_PTR_SHIFT; }
constexpr DTYPE dtype_Type(DTYPE dt) { return dt & DTYPE_MASK_TYPE; }
constexpr bool dtype_IsPtr(DTYPE dt) { return (dt & DTYPE_MASK_PTRS) != 0; }
// The row of the data-type table: every pointer counts as DTYPE_BASE_POINTER.
constexpr int64_t dtype_Row(DTYPE dt) { return dtype_IsPtr(dt) ? DTYPE_BASE_POINTER : dtype_Base(dt); }
constexpr int64_t dtype_Mangle(DTYPE dt) { return (dt & DTYPE_MASK_MANGLE) >> DTYPE_MANGLE_SHIFT; }
constexpr DTYPE dtype_SetMangle(DTYPE dt, int64_t base) {
    return (dt & ~DTYPE_MASK_MANGLE) | ((base << DTYPE_MANGLE_SHIFT) & DTYPE_MASK_MANGLE);
}
// Const flag of pointer level i (level == pointer count is the pointed-to base).
constexpr bool dtype_IsConstAt(DTYPE dt, int64_t level) { return (dt >> (DTYPE_CONST_SHIFT + level)) & 1; }
constexpr DTYPE dtype_SetConstAt(DTYPE dt, int64_t level) { return dt | (DTYPE(1) << (DTYPE_CONST_SHIFT + level)); }
// Const flag of the pointed-to base (the type itself without pointers).
constexpr bool dtype_IsConstBase(DTYPE dt) { return dtype_IsConstAt(dt, dtype_Ptrs(dt)); }
constexpr DTYPE dtype_Make(int64_t base, int64_t ptrs) { return base | (ptrs << DTYPE_PTR_SHIFT); }

// One more pointer level: the const flags move up one level, the mangling
// modifier stays and the reference bit is dropped. The caller keeps the
// count at 8 or below.
constexpr DTYPE dtype_AddrOf(DTYPE dt) {
    DTYPE consts = ((dt & DTYPE_MASK_CONST) << 1) & DTYPE_MASK_CONST;
    return (dt & ~(DTYPE_MASK_PTRS | DTYPE_MASK_CONST | DTYPE_FLAG_REF)) | consts |
           ((dtype_Ptrs(dt) + 1) << DTYPE_PTR_SHIFT);
}
// One pointer level less: the const flags move down (bit 9 is dropped), the
// mangling modifier stays and the reference bit is dropped. A word without
// pointers is returned unchanged.
constexpr DTYPE dtype_Deref(DTYPE dt) {
    if (!dtype_IsPtr(dt)) return dt;
    DTYPE consts = ((dt & DTYPE_MASK_CONST) >> 1) & DTYPE_MASK_CONST;
    return (dt & ~(DTYPE_MASK_PTRS | DTYPE_MASK_CONST | DTYPE_FLAG_REF)) | consts |
           ((dtype_Ptrs(dt) - 1) << DTYPE_PTR_SHIFT);
}

// The table itself (rows in DTYPE_BASE order); its target cells are valid
// after sym_InitDataTypes.
extern DTYPE_INFO dtypeInfo[DTYPE_BASE_COUNT];
inline const DTYPE_INFO& dtype_Info(DTYPE dt) {
    int64_t row = dtype_Row(dt);
    return dtypeInfo[row < DTYPE_BASE_COUNT ? row : DTYPE_BASE_ANY];
}
