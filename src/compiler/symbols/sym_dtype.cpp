// The data-type table with its per-target rows, and the operations on
// data-type words: lengths, texts, pointer levels, signed and unsigned
// counterparts, the wider of two types, and the DEFtype letters.
#include <utility>

#include "ast/ast.hpp"
#include "core/core.hpp"
#include "core/error.hpp"
#include "symbols/mangle.hpp"
#include "symbols/sym_enum.hpp"
#include "symbols/sym_proc.hpp"
#include "symbols/symbols.hpp"
#include "core/util.hpp"

namespace {

// The rows as they stand before the target is known; -1 marks target cells.
constexpr DTYPE_INFO kBaseRows[DTYPE_BASE_COUNT] = {
    {DTYPE_CLASS_OTHER, 0, 0, 0, DTYPE_BASE_ANY, -1, "any"},
    {DTYPE_CLASS_INTEGER, 1, -1, 1, DTYPE_BASE_BOOLEAN, 0, "boolean"},
    {DTYPE_CLASS_INTEGER, 1, -1, 10, DTYPE_BASE_BYTE, 1, "byte"},
    {DTYPE_CLASS_INTEGER, 1, 0, 15, DTYPE_BASE_UBYTE, 2, "ubyte"},
    {DTYPE_CLASS_INTEGER, 1, 0, 0, DTYPE_BASE_UBYTE, 2, "zstring"},
    {DTYPE_CLASS_INTEGER, 2, -1, 20, DTYPE_BASE_SHORT, 3, "short"},
    {DTYPE_CLASS_INTEGER, 2, 0, 25, DTYPE_BASE_USHORT, 4, "ushort"},
    {DTYPE_CLASS_INTEGER, -1, 0, 0, DTYPE_BASE_USHORT, -1, "wstring"},
    {DTYPE_CLASS_INTEGER, -1, -1, -1, DTYPE_BASE_INTEGER, -1, "integer"},
    {DTYPE_CLASS_INTEGER, -1, 0, -1, DTYPE_BASE_UINTEGER, -1, "uinteger"},
    {DTYPE_CLASS_INTEGER, -1, -1, 0, DTYPE_BASE_INTEGER, -1, "enum"},
    {DTYPE_CLASS_INTEGER, 4, -1, 40, DTYPE_BASE_LONG, 5, "long"},
    {DTYPE_CLASS_INTEGER, 4, 0, 45, DTYPE_BASE_ULONG, 6, "ulong"},
    {DTYPE_CLASS_INTEGER, 8, -1, 80, DTYPE_BASE_LONGINT, 7, "longint"},
    {DTYPE_CLASS_INTEGER, 8, 0, 85, DTYPE_BASE_ULONGINT, 8, "ulongint"},
    {DTYPE_CLASS_FLOAT, 4, -1, 0, DTYPE_BASE_SINGLE, 9, "single"},
    {DTYPE_CLASS_FLOAT, 8, -1, 0, DTYPE_BASE_DOUBLE, 10, "double"},
    {DTYPE_CLASS_STRING, -1, 0, 0, DTYPE_BASE_STRING, -1, "string"},
    {DTYPE_CLASS_STRING, 1, 0, 0, DTYPE_BASE_FIXSTRING, -1, "string"},
    {DTYPE_CLASS_OTHER, -1, 0, 0, DTYPE_BASE_VA_LIST, -1, "va_list"},
    {DTYPE_CLASS_UDT, 0, 0, 0, DTYPE_BASE_UDT, -1, "type"},
    {DTYPE_CLASS_UDT, 0, 0, 0, DTYPE_BASE_NAMESPACE, -1, "namepace"},
    {DTYPE_CLASS_PROC, 0, 0, 0, DTYPE_BASE_UINTEGER, -1, "function"},
    {DTYPE_CLASS_OTHER, 0, 0, 0, DTYPE_BASE_ANY, -1, "fwdref"},
    {DTYPE_CLASS_INTEGER, -1, 0, 0, DTYPE_BASE_UINTEGER, -1, "pointer"},
    {DTYPE_CLASS_INTEGER, 16, 0, 0, DTYPE_BASE_XMMWORD, -1, "xmmword"},
};

// Returns null both for a symbol that is not a UDT class and for one that has no extension record,
// so callers test the result before reading it.
const SYM_UDTEXT* udtExt(const SYMBOL* udt) {
    return sym_IsUdtClass(udt) ? udt->udt.ext : nullptr;
}
// Compares the type together with its pointer count, so a pointer to a UDT fails. A null subtype
// fails too, and the constructor and destructor queries then answer false.
bool isPlainUdt(DTYPE dtype, const SYMBOL* subtype) {
    return dtype_Type(dtype) == DTYPE_BASE_UDT && subtype != nullptr;
}

DTYPE dialectDefaultType() {
    return core_GetOption(CORE_OPT_LANG) == DIALECT_QB ? DTYPE_BASE_SINGLE : DTYPE_BASE_INTEGER;
}

// Replace base type and pointer count, keeping every higher bit.
DTYPE withType(DTYPE dtype, DTYPE type) { return (dtype & ~DTYPE_MASK_TYPE) | type; }

}  // namespace

// The working copy of the rows, indexed by base type. Its target cells hold real values only after
// sym_InitDataTypes has run.
DTYPE_INFO dtypeInfo[DTYPE_BASE_COUNT];

// Needs the target options and coreEnv.wcharType to be set beforehand, since sizes, ranks and the
// wstring row are derived from them.
void sym_InitDataTypes() {
    // Copying every row first discards values from an earlier call, so a second run for another
    // target starts from the base rows.
    for (int64_t i = 0; i < DTYPE_BASE_COUNT; ++i) dtypeInfo[i] = kBaseRows[i];
    bool is64 = core_IsTarget64Bit();
    int64_t ptr = is64 ? 8 : 4;
    coreEnv.pointerSize = ptr;
    for (int64_t b : {DTYPE_BASE_INTEGER, DTYPE_BASE_UINTEGER, DTYPE_BASE_ENUM, DTYPE_BASE_POINTER})
        dtypeInfo[b].size = ptr;
    // Three pointers' worth: 3 * 8 = 24 on a 64-bit target, 3 * 4 = 12 on a 32-bit one.
    dtypeInfo[DTYPE_BASE_STRING].size = is64 ? 24 : 12;
    // The target-sized types take the same number as the fixed type of equal width and sign:
    // integer gets longint's 7 on 64-bit and long's 5 on 32-bit.
    dtypeInfo[DTYPE_BASE_INTEGER].sized = is64 ? 7 : 5;
    dtypeInfo[DTYPE_BASE_UINTEGER].sized = is64 ? 8 : 6;
    dtypeInfo[DTYPE_BASE_ENUM].sized = is64 ? 7 : 5;
    dtypeInfo[DTYPE_BASE_POINTER].sized = is64 ? 8 : 6;
    // One above the fixed type of the same width and sign, so that integer beats it in sym_MaxType
    // but still loses to the unsigned one: on 64-bit, longint 80 < integer 81 < ulongint 85 <
    // uinteger 86.
    dtypeInfo[DTYPE_BASE_INTEGER].rank = is64 ? 81 : 41;
    dtypeInfo[DTYPE_BASE_UINTEGER].rank = is64 ? 86 : 46;

    // Done after the target sizes are filled, because the character type may itself be one of the
    // target-sized rows. The row keeps its own name, so texts still say wstring.
    int64_t wchar = dtype_Base(coreEnv.wcharType);
    const DTYPE_INFO& w = dtypeInfo[wchar];
    DTYPE_INFO& ws = dtypeInfo[DTYPE_BASE_WSTRING];
    ws.cls = w.cls;
    ws.size = w.size;
    ws.isSigned = w.isSigned;
    ws.remap = w.remap;
}

// ---- lengths -----------------------------------------------------------------------------

int64_t sym_TypeLength(DTYPE dtype, const SYMBOL* subtype) {
    // The row of any pointer is the pointer row, so a pointer to a UDT gets the pointer size here
    // and never reaches the UDT case.
    switch (dtype_Row(dtype)) {
        // A fixed-length string's length is in neither the type word nor the subtype, so 0 tells
        // the caller to take it from elsewhere.
        case DTYPE_BASE_FIXSTRING: return 0;
        case DTYPE_BASE_UDT: return subtype ? subtype->length : 0;
        default: return dtype_Info(dtype).size;
    }
}

int64_t sym_PointeeLength(DTYPE dtype, const SYMBOL* subtype) {
    int64_t len = sym_TypeLength(dtype_Deref(dtype), subtype);
    // An untyped pointer has a pointee of size 0; it counts as one byte so that arithmetic on it
    // moves by bytes. Other pointees of length 0 still give 0.
    if (len == 0 && dtype == DTYPE_ONE_PTR) return 1;
    return len;
}

int64_t sym_TypeAlignment(DTYPE dtype, const SYMBOL* subtype) {
    int64_t align;
    switch (dtype_Row(dtype)) {
        // A string aligns like a pointer, not by its full size of 24 or 12 bytes.
        case DTYPE_BASE_STRING: align = coreEnv.pointerSize; break;
        case DTYPE_BASE_UDT: align = subtype ? subtype->udt.align : 1; break;
        default: align = dtype_Info(dtype).size; break;
    }
    // 32-bit x86 systems other than Windows align 8-byte values on 4 bytes, so a double or longint
    // gets 4 here, as does a UDT whose own alignment is 8.
    if (align == 8 && core_GetCpuFamily() == CPU_FAMILY_X86 && core_GetOption(CORE_OPT_TARGETOS) != TARGET_OS_WIN32)
        align = 4;
    return align;
}

// A parameter's length depends on how it is passed as well as on its type, hence the separate path
// through its mode.
void sym_RecalcLength(SYMBOL* sym) {
    if (sym->cls == SYMBOL_CLASS_PARAM)
        sym->length = sym_ParamLength(sym->dtype, sym->subtype, sym->param.mode);
    else
        sym->length = sym_TypeLength(sym->dtype, sym->subtype);
}

// The type fields must be stored first, because the length and the procedure's real type are
// computed from the symbol. Registering with the forward reference lets sym_ResolveFwdRefs retype
// this symbol later; the base is tested, so pointers to a forward reference register too.
void sym_SetType(SYMBOL* sym, DTYPE dtype, SYMBOL* subtype) {
    sym->dtype = dtype;
    sym->subtype = subtype;
    sym_RecalcLength(sym);
    if (sym->cls == SYMBOL_CLASS_PROC) sym_ProcSetRealType(sym);
    if (dtype_Base(dtype) == DTYPE_BASE_FWDREF && subtype) sym_AddFwdRefUser(subtype, sym);
}

// ---- type text -------------------------------------------------------------------------------

std::string sym_TypeToText(DTYPE dtype, const SYMBOL* subtype, int64_t length, bool force) {
    if (dtype == DTYPE_INVALID) return {};
    // A length below 1 means that the caller has none to give, and the type's own length is used.
    if (length < 1) length = sym_TypeLength(dtype, subtype);
    int64_t ptrs = dtype_Ptrs(dtype);
    std::string text;
    if (dtype_IsConstBase(dtype)) text = "const ";
    int64_t base = dtype_Base(dtype);
    switch (base) {
        case DTYPE_BASE_ZSTRING:
        case DTYPE_BASE_WSTRING:
        case DTYPE_BASE_FIXSTRING: {
            const DTYPE_INFO& row = dtypeInfo[base];
            text += row.name;
            // a pointer's length is the pointer's own: no count for it
            if (ptrs == 0 && (length != row.size || force)) {
                // The count is in characters, not bytes. A fixed string of length 11 prints
                // "string * 10", as one byte is not counted, and a wstring of 20 bytes with 2-byte
                // characters prints "wstring * 10".
                int64_t count = length;
                if (base == DTYPE_BASE_FIXSTRING) count = length - 1;
                if (base == DTYPE_BASE_WSTRING) count = row.size > 0 ? length / row.size : length;
                text += " * " + std::to_string(count);
            }
            break;
        }
        case DTYPE_BASE_ENUM:
        case DTYPE_BASE_UDT:
        case DTYPE_BASE_FWDREF:
            if (subtype) {
                text += sym_QualifiedName(subtype);
                if (subtype->name) text += subtype->name;
            } else {
                text += dtypeInfo[base].name;
            }
            break;
        case DTYPE_BASE_FUNCTION: {
            // The procedure's text already stands for one pointer level, so that level is taken
            // off. With two levels the result is "typeof(...) ptr", the typeof keeping the
            // remaining "ptr" from being read as part of the procedure's own type.
            if (ptrs > 0) --ptrs;
            std::string proc = subtype ? sym_ProcTypeText(const_cast<SYMBOL*>(subtype)) : std::string();
            text += ptrs > 0 ? "typeof(" + proc + ")" : proc;
            break;
        }
        default: text += base < DTYPE_BASE_COUNT ? dtypeInfo[base].name : ""; break;
    }
    // Level 0 is the outermost pointer and is printed last. With two levels and const on level 1,
    // an integer gives "integer const ptr ptr".
    for (int64_t level = ptrs - 1; level >= 0; --level) {
        if (dtype_IsConstAt(dtype, level)) text += " const";
        text += " ptr";
    }
    return text;
}

// ---- predicates ------------------------------------------------------------------------------

bool sym_IsStringType(DTYPE dtype) {
    // The whole word is compared, so a pointer level, const bit or mangling bit makes the answer
    // false.
    return dtype == DTYPE_BASE_ZSTRING || dtype == DTYPE_BASE_WSTRING || dtype == DTYPE_BASE_STRING ||
           dtype == DTYPE_BASE_FIXSTRING;
}

bool sym_TypeHasCtor(DTYPE dtype, const SYMBOL* subtype) {
    const SYM_UDTEXT* ext = isPlainUdt(dtype, subtype) ? udtExt(subtype) : nullptr;
    return ext && ext->ctor;
}
bool sym_TypeHasDefCtor(DTYPE dtype, const SYMBOL* subtype) {
    const SYM_UDTEXT* ext = isPlainUdt(dtype, subtype) ? udtExt(subtype) : nullptr;
    return ext && ext->defctor;
}
bool sym_TypeHasDtor(DTYPE dtype, const SYMBOL* subtype) {
    const SYM_UDTEXT* ext = isPlainUdt(dtype, subtype) ? udtExt(subtype) : nullptr;
    return ext && ext->dtor;
}
bool sym_SymbHasCtor(const SYMBOL* sym) { return sym_TypeHasCtor(sym->dtype, sym->subtype); }
bool sym_SymbHasDefCtor(const SYMBOL* sym) { return sym_TypeHasDefCtor(sym->dtype, sym->subtype); }
bool sym_SymbHasDtor(const SYMBOL* sym) { return sym_TypeHasDtor(sym->dtype, sym->subtype); }

// A string owns memory without being a UDT, so it needs cleanup although sym_TypeHasDtor says no.
// A pointer to a string does not match and needs none.
bool sym_TypeNeedsDtor(DTYPE dtype, const SYMBOL* subtype) {
    if (dtype_Type(dtype) == DTYPE_BASE_STRING) return true;
    return sym_TypeHasDtor(dtype, subtype);
}

// Plain constructors do not count against a type. Pointers and numeric types fall to the default
// and are trivial, as is a UDT without extension record or virtual-table pointer.
bool sym_TypeIsTrivial(DTYPE dtype, const SYMBOL* subtype) {
    switch (dtype_Type(dtype)) {
        case DTYPE_BASE_STRING: return false;
        case DTYPE_BASE_UDT: {
            if (!subtype) return true;
            // no virtual-table pointer, BYREF copy constructor or destructor
            const SYM_UDTEXT* ext = udtExt(subtype);
            if (subtype->state & SYM_STATE_HASVPTR) return false;
            return !ext || (!ext->copyctor && !ext->dtor);
        }
        default: return true;
    }
}

// Looks through pointer levels, so a pointer to a forward reference counts. For a procedure type
// the answer comes from the procedure symbol.
bool sym_TypeHasFwdRef(DTYPE dtype, SYMBOL* subtype) {
    switch (dtype_Base(dtype)) {
        case DTYPE_BASE_FWDREF: return true;
        case DTYPE_BASE_FUNCTION: return subtype && sym_ProcHasFwdRefs(subtype);
        default: return false;
    }
}

bool sym_IsDataDescVar(const SYMBOL* sym) {
    SYMBOL* desc = ast_GetDataDescType();
    return desc && dtype_Type(sym->dtype) == DTYPE_BASE_UDT && sym->subtype == desc;
}

bool sym_IsArray(const SYMBOL* sym) {
    // Any nonzero dimension value makes an array, negative ones included.
    return (sym->cls == SYMBOL_CLASS_VAR || sym->cls == SYMBOL_CLASS_FIELD) && sym->var.dims != 0;
}

bool sym_IsUdtBeingDefined(DTYPE dtype, SYMBOL* udt, SYMBOL* ns) {
    if (dtype_Type(dtype) != DTYPE_BASE_UDT || !udt) return false;
    if (!ns) ns = symCtx.currNs;
    // Once the body is closed, only being directly in the type's own namespace counts. While it is
    // open, the walk goes outward through the owners of the symbol tables, so code in a type
    // nested inside it also counts.
    if (!(udt->udt.udtflags & SYM_UDTFLAGS_BODYOPEN)) return udt == ns;
    for (SYMBOL* s = ns; s && s != &symCtx.globalNs; s = s->symtb ? s->symtb->owner : nullptr)
        if (s->cls == SYMBOL_CLASS_STRUCT && s == udt) return true;
    return false;
}

int64_t sym_GetValistKind(DTYPE dtype, const SYMBOL* subtype) {
    // Only a word carrying the va_list mangling modifier can be a va_list; 0 means that it is
    // none. Otherwise the shape decides: an untyped pointer gives 2, another pointer 1, and a
    // struct the kind stored in its flags.
    if (dtype_Mangle(dtype) != DTYPE_BASE_VA_LIST) return 0;
    bool ptr = dtype_IsPtr(dtype);
    switch (dtype_Base(dtype)) {
        case DTYPE_BASE_ANY: return ptr ? 2 : 0;
        case DTYPE_BASE_UDT:
            if (!sym_IsUdtClass(subtype)) return 0;
            return (subtype->udt.udtflags & SYM_UDTFLAGS_VALISTMASK) >> SYM_UDTFLAGS_VALISTSHIFT;
        default: return ptr ? 1 : 0;
    }
}

// ---- conversions -------------------------------------------------------------------------------

void sym_MaxType(DTYPE dtype1, SYMBOL* subtype1, DTYPE dtype2, SYMBOL* subtype2, DTYPE& outType,
                 SYMBOL*& outSubtype) {
    // Const bits are ignored in this comparison, and the first operand's word is returned with its
    // own bits.
    if (dtype_Type(dtype1) == dtype_Type(dtype2) && subtype1 == subtype2) {
        outType = dtype1;
        outSubtype = subtype1;
        return;
    }
    DTYPE r1 = dtype_Info(dtype1).remap;
    DTYPE r2 = dtype_Info(dtype2).remap;
    // Different types with the same arithmetic type meet in that type: an enum and an integer give
    // a plain integer, so the enum's subtype is dropped.
    if (r1 == r2) {
        outType = r1;
        outSubtype = nullptr;
        return;
    }
    bool firstWins;
    // Table order does not follow width among integers: integer stands before long, yet on 64-bit
    // its rank 81 must beat 40. For other mixes the table order serves, so single wins over
    // longint.
    if (dtypeInfo[r1].cls == DTYPE_CLASS_INTEGER && dtypeInfo[r2].cls == DTYPE_CLASS_INTEGER)
        firstWins = dtypeInfo[r1].rank > dtypeInfo[r2].rank;
    else
        firstWins = r1 > r2;
    // The winner is handed back with its original word and subtype, not the remapped type, so an
    // enum that beats a byte stays that enum.
    outType = firstWins ? dtype1 : dtype2;
    outSubtype = firstWins ? subtype1 : subtype2;
}

DTYPE sym_ToSigned(DTYPE dtype) {
    if (dtype_Info(dtype).cls != DTYPE_CLASS_INTEGER) return dtype;
    // Pointers are handled before the base is looked at, since the base names the pointee: on
    // 64-bit a ubyte ptr becomes longint, not byte. withType also clears the pointer count.
    if (dtype_Row(dtype) == DTYPE_BASE_POINTER)
        return withType(dtype, coreEnv.pointerSize == 8 ? DTYPE_BASE_LONGINT : DTYPE_BASE_LONG);
    switch (dtype_Base(dtype)) {
        case DTYPE_BASE_UBYTE:
        case DTYPE_BASE_ZSTRING: return withType(dtype, DTYPE_BASE_BYTE);
        case DTYPE_BASE_USHORT: return withType(dtype, DTYPE_BASE_SHORT);
        case DTYPE_BASE_UINTEGER: return withType(dtype, DTYPE_BASE_INTEGER);
        case DTYPE_BASE_ULONG: return withType(dtype, DTYPE_BASE_LONG);
        case DTYPE_BASE_ULONGINT: return withType(dtype, DTYPE_BASE_LONGINT);
        case DTYPE_BASE_WSTRING: return sym_ToSigned(dtype_Type(coreEnv.wcharType));
        default: return dtype;
    }
}

// Unlike sym_ToSigned, which leaves an enum alone, this turns it into uinteger. Boolean and types
// that are already unsigned come back unchanged.
DTYPE sym_ToUnsigned(DTYPE dtype) {
    if (dtype_Info(dtype).cls != DTYPE_CLASS_INTEGER) return dtype;
    if (dtype_Row(dtype) == DTYPE_BASE_POINTER)
        return withType(dtype, coreEnv.pointerSize == 8 ? DTYPE_BASE_ULONGINT : DTYPE_BASE_ULONG);
    switch (dtype_Base(dtype)) {
        case DTYPE_BASE_BYTE: return withType(dtype, DTYPE_BASE_UBYTE);
        case DTYPE_BASE_SHORT: return withType(dtype, DTYPE_BASE_USHORT);
        case DTYPE_BASE_INTEGER:
        case DTYPE_BASE_ENUM: return withType(dtype, DTYPE_BASE_UINTEGER);
        case DTYPE_BASE_LONG: return withType(dtype, DTYPE_BASE_ULONG);
        case DTYPE_BASE_LONGINT: return withType(dtype, DTYPE_BASE_ULONGINT);
        default: return dtype;
    }
}

// Puts the pointer levels of dtype on top of the complete type base: a one-level dtype over
// "integer ptr" gives "integer ptr ptr".
DTYPE sym_AddPointerLevels(DTYPE dtype, DTYPE base) {
    int64_t n = dtype_Ptrs(dtype);
    int64_t m = dtype_Ptrs(base);
    if (n + m > DTYPE_MAX_PTRS) {
        err_Report(274);
        // After the error, levels are cut from dtype's side so that the total is exactly the
        // maximum and the count cannot spill into neighbouring bits.
        n = DTYPE_MAX_PTRS - m;
    }
    // Level 0 is the outermost, so base's const bits move up by the n levels added outside them:
    // with n = 1, its bit 0 becomes bit 1. The mask drops what is pushed past the top.
    DTYPE consts = ((base & DTYPE_MASK_CONST) << n) & DTYPE_MASK_CONST;
    DTYPE result = dtype_Base(base) | ((n + m) << DTYPE_PTR_SHIFT) | consts | (base & DTYPE_MASK_MANGLE);
    return result | (dtype & DTYPE_MASK_CONST);
}

// ---- DEFtype letters ------------------------------------------------------------------------------

void sym_ResetDefTypes() {
    DTYPE dt = dialectDefaultType();
    for (DTYPE& entry : symCtx.defTypes) entry = dt;
}

void sym_SetDefType(int64_t first, int64_t last, DTYPE dtype) {
    // Bounds the index to 0..30 for 'A'..'_'. Lower-case letters lie above '_' and would all be
    // clamped to it, so callers pass upper case.
    auto clamp = [](int64_t c) { return c < 'A' ? int64_t('A') : c > '_' ? int64_t('_') : c; };
    first = clamp(first);
    last = clamp(last);
    // A reversed range is accepted: 'C' to 'A' sets entries 0 to 2.
    if (first > last) std::swap(first, last);
    for (int64_t c = first; c <= last; ++c) symCtx.defTypes[c - 'A'] = dtype;
}

DTYPE sym_DefTypeOfName(const char* text) {
    // Null or empty text yields character 0, which is outside the table and so gets the dialect's
    // default type.
    int c = static_cast<unsigned char>(util_UCaseChar(text ? text[0] : 0));
    if (c >= 'A' && c <= '_') return symCtx.defTypes[c - 'A'];
    return dialectDefaultType();
}
