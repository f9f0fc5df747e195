// The C names of the data types.
#include "backend/c/cgen_private.hpp"
#include "core/core.hpp"
#include "symbols/mangle.hpp"
#include "symbols/symbols.hpp"

namespace {

// One C name per base type; null where the text is formed otherwise.
constexpr const char* kTypeNames[DTYPE_BASE_COUNT] = {
    "void",     "boolean", "int8",    "uint8",  "char",   "int16",  "uint16",
    nullptr,    "int64",   "uint64",  nullptr,  "int32",  "uint32", "int64",
    "uint64",   "float",   "double",  "ZVSTRING", nullptr, "__builtin_va_list", nullptr,
    nullptr,    nullptr,   "void",    nullptr,  nullptr,
};

// Reads the table in cgenCtx, so the two rows that depend on the target are seen. A null row
// yields "void" because a std::string must not be built from a null pointer.
const char* rowName(int64_t base) {
    const char* name = cgenCtx.typeNames[base];
    return name ? name : "void";
}

}  // namespace

// Row 0 becomes "void", so a non-null row 0 marks the table as filled; cgen_TypeName tests that
// and calls this on first use.
void cgen_InitTypeNames() {
    for (int64_t i = 0; i < DTYPE_BASE_COUNT; ++i) cgenCtx.typeNames[i] = kTypeNames[i];
    const bool is64 = core_IsTarget64Bit();
    cgenCtx.typeNames[DTYPE_BASE_INTEGER] = is64 ? "int64" : "int32";
    cgenCtx.typeNames[DTYPE_BASE_UINTEGER] = is64 ? "uint64" : "uint32";
}

std::string cgen_TypeName(DTYPE dtype, SYMBOL* subtype) {
    if (!cgenCtx.typeNames[0]) cgen_InitTypeNames();
    // a va_list type is named by the C builtin
    switch (sym_GetValistKind(dtype, subtype)) {
        // Kind 2 drops one pointer level before its base is replaced, while kinds 3 to 5 keep all
        // their levels.
        case 2: dtype = (dtype_Deref(dtype) & ~DTYPE_MASK_BASE) | DTYPE_BASE_VA_LIST; break;
        case 3:
        case 4:
        case 5: dtype = (dtype & ~DTYPE_MASK_BASE) | DTYPE_BASE_VA_LIST; break;
        default: break;
    }
    int64_t ptrs = dtype_Ptrs(dtype);
    const int64_t base = dtype_Base(dtype);
    std::string name;
    switch (base) {
        case DTYPE_BASE_ENUM:
        case DTYPE_BASE_UDT:
            if (subtype) {
                // The definition is requested before the name is returned, so it is written ahead
                // of the declaration that will use the name.
                cgen_EmitUdt(subtype, ptrs > 0);
                name = cgen_StructName(subtype);
            } else if (base == DTYPE_BASE_ENUM) {
                // cgen_EmitUdt relies on this branch: it asks for the enum type without a symbol
                // to get the integer type behind its typedef.
                name = rowName(dtype_Base(dtypeInfo[DTYPE_BASE_ENUM].remap));
            } else {
                name = "void";
            }
            break;
        case DTYPE_BASE_FUNCTION:
            // one pointer level is part of the procedure-pointer type's name
            if (ptrs > 0) --ptrs;
            if (subtype) {
                cgen_EmitUdt(subtype, ptrs > 0);
                name = mangle_GetName(subtype);
            } else {
                name = "void";
                // Without a symbol no typedef name holds the pointer level, so it is put back as a
                // star: one level goes 1, 0, 1 and gives "void*".
                ++ptrs;
            }
            break;
        case DTYPE_BASE_WSTRING: name = rowName(dtype_Base(dtypeInfo[DTYPE_BASE_WSTRING].remap)); break;
        case DTYPE_BASE_FIXSTRING: name = "uint8"; break;
        default: name = base < DTYPE_BASE_COUNT ? rowName(base) : "void"; break;
    }
    name.append(static_cast<size_t>(ptrs), '*');
    return name;
}
