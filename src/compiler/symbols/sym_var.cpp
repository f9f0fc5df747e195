// Variables: placement, dimension tables and the values derived from them,
// descriptors of arrays, the array-descriptor record types, temporaries,
// copies, and the scope blocks that own the locals of a SCOPE block.
#include <cstring>
#include <string>

#include "ast/ast.hpp"
#include "ast/ir.hpp"
#include "core/backend_id.hpp"
#include "core/core.hpp"
#include "core/error.hpp"
#include "symbols/mangle.hpp"
#include "symbols/sym_namespace.hpp"
#include "symbols/sym_proc.hpp"
#include "symbols/sym_udt.hpp"
#include "symbols/sym_var.hpp"
#include "symbols/symbols.hpp"

namespace {

// Exclusive limit of 2 GB: an extent, an element count or a byte total that reaches 2^31 is
// refused by sym_CheckArraySize.
constexpr uint64_t kArrayLimit = 0x80000000;
constexpr int64_t kUnknownDims = 8;   // dimension entries of a descriptor of unknown count
// Used bare for a descriptor of unknown dimension count and with the count appended otherwise;
// sym_ArrayDescDimCount tells the two apart by this exact text.
constexpr const char* kDescAlias = "ZVARRAY";
constexpr const char* kDimTypeName = "__ZV_ARRAYDIMTB$";

bool isGlobalNs(const SYMBOL* ns) { return ns == sym_GlobalNamespace(); }

bool hasEllipsis(const SYMBOL* var) {
    // An array without a bounds table has no ellipsis, whatever its dimension count.
    for (int64_t i = 0; i < var->var.dims && var->var.dimtb; ++i)
        if (var->var.dimtb[i].upper == SYM_DIM_ELLIPSIS) return true;
    return false;
}

// The extent of one dimension in unsigned arithmetic (an ellipsis counts as
// one element until the initialiser fixes it).
uint64_t extentOf(const SYM_DIMENSION& d) {
    if (d.upper == SYM_DIM_ELLIPSIS) return 1;
    // Negative bounds come out right because the wraparound cancels: -2 to 3 gives 3 - (2^64 - 2)
    // + 1, which is 6 modulo 2^64.
    return static_cast<uint64_t>(d.upper) - static_cast<uint64_t>(d.lower) + 1;
}

SYMBOL* currentProcOrNull() { return coreEnv.currentProc; }

DTYPE pointerTo(DTYPE dtype) {
    // an element type that already has every pointer level gets "any ptr"
    // rather than a count that would run into the const bits
    return dtype_Ptrs(dtype) < DTYPE_MAX_PTRS ? dtype_AddrOf(dtype) : DTYPE_ONE_PTR;
}

SYMBOL* addDescField(SYMBOL* udt, const char* name, DTYPE dtype, SYMBOL* subtype, int64_t dims = 0,
                     const SYM_DIMENSION* dimtb = nullptr) {
    // The zero length and bit count ask sym_AddField for the type's own length and no bitfield.
    return sym_AddField(udt, name, dims, dimtb, dtype, subtype, 0, 0, 0);
}

}  // namespace

// ---- variables ----------------------------------------------------------------------------------

SYMBOL* sym_AddVariable(const char* name, const char* alias, DTYPE dtype, SYMBOL* subtype, int64_t length,
                        int64_t dims, const SYM_DIMENSION* dimtb, SYM_ATTR attrib, int64_t options) {
    // Callers pass 0 to get the length of the type. For an array this is the length of one
    // element, not of the whole array.
    if (length <= 0) length = sym_TypeLength(dtype, subtype);
    SYM_STATE state = 0;
    // Only an alias given by the caller is flagged. Inside an extern block the plain name serves
    // as alias, but without the flag.
    if (alias)
        state |= SYM_STATE_HASALIAS;
    else if (symCtx.externMode != 0)
        alias = name;

    SYM_SYMTB* symtb;
    SYM_HASHTB* hashtb;
    // Any of these attributes places the variable in the tables of a namespace; everything else is
    // a local and gets SYM_ATTR_LOCAL below.
    if (attrib & (SYM_ATTR_SHARED | SYM_ATTR_COMMON | SYM_ATTR_EXTERN | SYM_ATTR_PUBLIC)) {
        SYMBOL* ns = symCtx.currNs;
        if (!ns || isGlobalNs(ns) || (options & SYM_NEWOPT_GLOBALNS)) ns = sym_GlobalNamespace();
        symtb = sym_OwnSymTb(ns);
        hashtb = sym_OwnHashTb(ns);
    } else {
        SYMBOL* proc = currentProcOrNull();
        // With SYM_NEWOPT_PROCSCOPE the procedure's own list owns the variable even inside a
        // nested block, while its name still goes through the current hash table. Outside a
        // procedure the option changes nothing here.
        symtb = (options & SYM_NEWOPT_PROCSCOPE) && proc ? &proc->proc.locals : symCtx.currSymTb;
        hashtb = symCtx.currHashTb;
        attrib |= SYM_ATTR_LOCAL;
    }

    SYMBOL* var = sym_NewSymbol(options | SYM_NEWOPT_HASH, nullptr, symtb, hashtb, SYMBOL_CLASS_VAR, name, alias, dtype,
                                subtype, attrib, 0);
    if (!var) return nullptr;
    var->state |= state;
    var->length = length;
    var->ofs = 0;
    // Has to come before the dimensions are set, since it clears the whole variable part.
    sym_InitVarFields(var);
    if (options & SYM_NEWOPT_PROCSCOPE) {
        SYMBOL* proc = currentProcOrNull();
        SYM_PROCEXT* ext = proc && proc->cls == SYMBOL_CLASS_PROC ? proc->proc.ext : nullptr;
        // Ties a procedure-scoped variable to the first statement after the body's start instead
        // of the current statement; without a procedure extension the id is 1.
        var->var.stmtid = (ext ? ext->bodystmt : 0) + 1;
    }
    if (options & SYM_NEWOPT_GLOBALNS) var->scope = 0;
    // The length must already be stored, because the offset that sym_UpdateArrayInfo derives is a
    // multiple of it.
    sym_SetVarDims(var, dims, dimtb);
    // Leaves a mark on a type whose definition is still open that a variable has already been
    // declared with it.
    if (sym_IsUdtBeingDefined(dtype, subtype)) subtype->udt.udtflags |= SYM_UDTFLAGS_VALUSEOPEN;
    return var;
}

// Unlike sym_AddTempVar this sets no SYM_ATTR_TEMPVAR, so sym_VarNeedsInit and sym_VarNeedsDtor
// treat the result like an ordinary local. The caller also picks the scope through options.
SYMBOL* sym_AddTempVarEx(DTYPE dtype, SYMBOL* subtype, int64_t options) {
    std::string name = sym_NewTempName();
    SYMBOL* var = sym_AddVariable(name.c_str(), nullptr, dtype, subtype, 0, 0, nullptr, 0, options);
    if (var) var->state |= SYM_STATE_TEMP;
    return var;
}

SYMBOL* sym_AddTempVar(DTYPE dtype, SYMBOL* subtype) {
    int64_t options = SYM_NEWOPT_NONE;
    // In dialects without SCOPE blocks the temporary belongs to the procedure rather than to the
    // current block.
    if (!(coreEnv.dialectFeatures & DIALECT_FEAT_SCOPE)) options |= SYM_NEWOPT_PROCSCOPE;
    std::string name = sym_NewTempName();
    SYMBOL* var = sym_AddVariable(name.c_str(), nullptr, dtype, subtype, 0, 0, nullptr, SYM_ATTR_TEMPVAR, options);
    if (var) var->state |= SYM_STATE_TEMP;
    return var;
}

// For temporaries that also have to be handed to the IR as a local of the current procedure; the
// other two functions only create the symbol.
SYMBOL* sym_AddTempVarNotify(DTYPE dtype) {
    SYMBOL* var = sym_AddTempVar(dtype, nullptr);
    if (var) ir_PlaceLocal(ast_CurrentProc(), var);
    return var;
}

void sym_InitVarFields(SYMBOL* var) {
    // Pointers are overwritten, not freed, so this is for fresh symbols; on a variable in use it
    // would leak the dimension table.
    std::memset(&var->var, 0, sizeof var->var);
    // A scalar counts as one element, which lets sym_ElementsLength multiply without a special
    // case.
    var->var.elements = 1;
    var->var.stmtid = coreEnv.stmtCount;
}

// ---- dimensions ------------------------------------------------------------------------------------

void sym_SetVarDims(SYMBOL* var, int64_t dims, const SYM_DIMENSION* dimtb) {
    if (dims == 0) return;
    // Dynamic arrays and descriptor parameters keep just the count, which may be -1 for unknown.
    // Their bounds are not recorded here, and dimtb is ignored.
    if (var->attrib & (SYM_ATTR_DYNAMIC | SYM_ATTR_PARAMBYDESC)) {
        var->var.dims = dims;
    } else {
        sym_SetArrayDims(var, dims, dimtb);
    }
    // Comes after the count is stored, since the descriptor's type depends on it. A descriptor
    // parameter already receives one, and a field gets none here.
    if (!(var->attrib & SYM_ATTR_PARAMBYDESC) && var->cls != SYMBOL_CLASS_FIELD) sym_MakeArrayDesc(var);
}

void sym_SetArrayDims(SYMBOL* var, int64_t dims, const SYM_DIMENSION* dimtb) {
    // The old table is released before the new one is copied, so dimtb must not point at the
    // variable's own table.
    mem_Free(var->var.dimtb);
    var->var.dimtb = nullptr;
    var->var.dims = dims;
    if (dims > 0 && dimtb) {
        size_t bytes = mem_SizeCalc(static_cast<size_t>(dims), sizeof(SYM_DIMENSION));
        var->var.dimtb = static_cast<SYM_DIMENSION*>(mem_Alloc(bytes));
        std::memcpy(var->var.dimtb, dimtb, bytes);
    }
    sym_UpdateArrayInfo(var);
}

// Refreshes the element count and diff, the byte offset from the array's start to where the
// element with all indexes 0 would lie. It must run after each change of bounds or length.
void sym_UpdateArrayInfo(SYMBOL* var) {
    SYM_VARPART& v = var->var;
    if (v.dims <= 0 || !v.dimtb) {
        v.diff = 0;
        v.elements = 1;
        return;
    }
    // unsigned arithmetic: sizes that do not fit were refused by the size check
    uint64_t a = 0;
    // Folds the lower bounds in row-major order. For (2 to 3, 1 to 4) with 4-byte elements, a is 4
    // * (2 + 0) = 8, linear is 1 + 8 = 9 and diff is -36. Element (2, 1) has linear index 2 * 4 +
    // 1 = 9, so 36 - 36 puts it at offset 0.
    for (int64_t i = 0; i + 1 < v.dims; ++i) a = extentOf(v.dimtb[i + 1]) * (static_cast<uint64_t>(v.dimtb[i].lower) + a);
    uint64_t linear = static_cast<uint64_t>(v.dimtb[v.dims - 1].lower) + a;
    v.diff = static_cast<int64_t>(0 - static_cast<uint64_t>(var->length) * linear);
    uint64_t elements = 1;
    for (int64_t i = 0; i < v.dims; ++i) elements *= extentOf(v.dimtb[i]);
    v.elements = static_cast<int64_t>(elements);
}

// Fixes a bound once the number of elements is known, as for an ellipsis: lower bound 1 and count
// 5 give upper bound 5. An invalid dimension or an absent table is ignored. No descriptor is built
// here.
void sym_SetArrayUbound(SYMBOL* var, int64_t dim, int64_t count) {
    if (dim < 0 || dim >= var->var.dims || !var->var.dimtb) return;
    SYM_DIMENSION& d = var->var.dimtb[dim];
    d.upper = d.lower + count - 1;
    sym_UpdateArrayInfo(var);
}

bool sym_ArrayHasEllipsis(const SYMBOL* var) {
    // These arrays have no fixed bounds for an initialiser to complete.
    if (var->attrib & (SYM_ATTR_DYNAMIC | SYM_ATTR_PARAMBYDESC)) return false;
    return hasEllipsis(var);
}

bool sym_CheckArrayDimCount(SYMBOL* var, int64_t dims) {
    // A count of -1 on either side means unknown and matches any number; a real mismatch is
    // reported as error 36.
    if (dims == -1 || var->var.dims == -1 || dims == var->var.dims) return true;
    err_ReportEx(36, var->name, 0, ERR_FLAG_COMMA);
    return false;
}

bool sym_CheckArraySize(int64_t dims, const SYM_DIMENSION* dimtb, int64_t elemlen, bool warn) {
    uint64_t product = 1;
    for (int64_t i = 0; i < dims && dimtb; ++i) {
        // in 128 bits: bounds far apart must not wrap into a small extent
        __int128 wide = dimtb[i].upper == SYM_DIM_ELLIPSIS
                            ? 1
                            : static_cast<__int128>(dimtb[i].upper) - static_cast<__int128>(dimtb[i].lower) + 1;
        // An upper bound one below the lower gives extent 0 and is accepted; anything lower is
        // refused.
        if (wide < 0 || wide >= static_cast<__int128>(kArrayLimit)) return false;
        auto extent = static_cast<uint64_t>(wide);
        product *= extent;   // both factors below 2^31: no overflow
        if (product >= kArrayLimit) return false;
    }
    uint64_t total;
    // The limit applies to bytes too: 65536 elements of 32768 bytes make exactly 2^31 and fail,
    // while 65535 of them pass.
    if (elemlen < 0 || __builtin_mul_overflow(static_cast<uint64_t>(elemlen), product, &total) ||
        total >= kArrayLimit)
        return false;
    // Exceeding the configured stack size only warns; the array is still accepted.
    if (warn && total > static_cast<uint64_t>(core_GetOption(CORE_OPT_STACKSIZE))) err_ReportWarning(23);
    return true;
}

// Multiplies the extents from dim to the last one: with extents 2, 3 and 4, dim 1 gives 12. A
// negative dim counts from the first, and a dim past the end gives 1.
int64_t sym_ElementsFromDim(const SYMBOL* var, int64_t dim) {
    uint64_t product = 1;
    for (int64_t i = dim < 0 ? 0 : dim; i < var->var.dims && var->var.dimtb; ++i) product *= extentOf(var->var.dimtb[i]);
    return static_cast<int64_t>(product);
}

int64_t sym_ElementsLength(const SYMBOL* var) {
    // A reference stores a pointer, so its storage is counted in pointers and not in the length of
    // its target.
    int64_t len = (var->attrib & SYM_ATTR_REF) ? coreEnv.pointerSize : var->length;
    int64_t total;
    // An overflowing product saturates, so it compares as too large instead of wrapping to a small
    // size.
    return __builtin_mul_overflow(len, var->var.elements, &total) ? INT64_MAX : total;
}

// Gives the type as stored, which for parameters, imports and references differs from the declared
// one. At the maximum pointer depth an import or reference keeps its type, as one more level would
// not fit.
void sym_VarRealType(const SYMBOL* var, DTYPE& dtype, SYMBOL*& subtype) {
    dtype = var->dtype;
    subtype = var->subtype;
    if (var->attrib & SYM_ATTR_PARAMBYREF)
        sym_ParamMapType(SYM_PARAM_MODE_BYREF, nullptr, dtype, subtype);
    else if (var->attrib & SYM_ATTR_PARAMBYDESC)
        sym_ParamMapType(SYM_PARAM_MODE_BYDESC, var->var.desctype, dtype, subtype);
    else if (var->attrib & SYM_ATTR_PARAMBYVAL)
        sym_ParamMapType(SYM_PARAM_MODE_BYVAL, nullptr, dtype, subtype);
    else if (var->attrib & (SYM_ATTR_IMPORT | SYM_ATTR_REF))
        dtype = dtype_Ptrs(dtype) < DTYPE_MAX_PTRS ? dtype_AddrOf(dtype) : dtype;
}

namespace {

// Any one of these attributes makes both sym_VarNeedsInit and sym_VarNeedsDtor answer no, before
// the type is looked at.
constexpr SYM_ATTR kNoInitAttribs = SYM_ATTR_SHARED | SYM_ATTR_STATIC | SYM_ATTR_COMMON | SYM_ATTR_TEMPVAR |
                                    SYM_ATTR_PARAMBYDESC | SYM_ATTR_PARAMBYVAL | SYM_ATTR_PARAMBYREF |
                                    SYM_ATTR_FUNCRESULT | SYM_ATTR_REF;

// A wstring-pointer temporary that owns its text.
bool ownsWstring(const SYMBOL* var) {
    // The state bit has this meaning for variables only; the class test keeps a field that carries
    // it from matching.
    return (var->state & SYM_STATE_UNIONFIELD) != 0 && var->cls == SYMBOL_CLASS_VAR;
}

}  // namespace

bool sym_VarNeedsInit(const SYMBOL* var) {
    if (var->attrib & kNoInitAttribs) return false;
    // Every array needs initialisation, also one of unknown dimension count (-1), whatever its
    // element type.
    if (dtype_Type(var->dtype) == DTYPE_BASE_STRING || ownsWstring(var) || var->var.dims != 0) return true;
    return sym_TypeHasCtor(var->dtype, var->subtype);
}

bool sym_VarNeedsDtor(const SYMBOL* var) {
    if (var->attrib & kNoInitAttribs) return false;
    // Only dynamic arrays need cleanup for being arrays; a fixed array of a type without
    // destructor needs none, although sym_VarNeedsInit says yes to it.
    if (dtype_Type(var->dtype) == DTYPE_BASE_STRING || ownsWstring(var) || (var->attrib & SYM_ATTR_DYNAMIC))
        return true;
    return sym_TypeHasDtor(var->dtype, var->subtype);
}

// ---- copies ----------------------------------------------------------------------------------------

SYMBOL* sym_CloneVar(SYMBOL* var) {
    // A descriptor is not copied but built anew for the array it describes, and a temporary gets a
    // new generated name. Both cases must be caught before the general one, which reuses the name.
    if ((var->attrib & SYM_ATTR_DESCRIPTOR) && var->var.descof) return sym_AddArrayDesc(var->var.descof);
    if (var->attrib & SYM_ATTR_TEMPVAR) return sym_AddTempVar(dtype_Type(var->dtype), var->subtype);
    bool dynamic = (var->attrib & SYM_ATTR_DYNAMIC) != 0;
    return sym_AddVariable(var->name, nullptr, dtype_Type(var->dtype), var->subtype, 0, var->var.dims,
                           dynamic ? nullptr : var->var.dimtb, var->attrib, 0);
}

// ---- descriptors --------------------------------------------------------------------------------------

void sym_MakeArrayDesc(SYMBOL* var) {
    // Repeated calls are harmless because an existing descriptor is kept. An array with an
    // ellipsis gets none until its bound is fixed, so this has to be called again after
    // sym_SetArrayUbound.
    if (var->var.dims == 0 || var->var.descvar || sym_ArrayHasEllipsis(var)) return;
    SYMBOL* desc = sym_AddArrayDesc(var);
    if (!desc) return;
    var->var.descvar = desc;
    var->var.desctype = desc->subtype;
    desc->var.init = ast_BuildArrayDescIni(desc, var, nullptr);
}

SYMBOL* sym_AddArrayDesc(SYMBOL* array) {
    std::string name;
    const char* alias = nullptr;
    std::string tempAlias;
    SYM_STATE state = 0;
    SYM_ATTR attrib = SYM_ATTR_DESCRIPTOR;
    SYM_SYMTB* symtb;
    SYM_HASHTB* hashtb;
    bool isField = array->cls == SYMBOL_CLASS_FIELD;

    if (isField) {
        name = sym_NewTempName();
        // The alias points into the local string, so name must not change between here and the
        // creation of the symbol.
        if (array->mangling != 0) alias = name.c_str();
        attrib |= SYM_ATTR_LOCAL;
        state |= SYM_STATE_TEMP;
        SYMBOL* proc = currentProcOrNull();
        // Outside any SCOPE block the temporary is owned by the procedure; within one, or without
        // a procedure, by the current table.
        symtb = coreEnv.scopeDepth != 0 || !proc ? symCtx.currSymTb : &proc->proc.locals;
        hashtb = symCtx.currHashTb;
    } else {
        // Descriptors of dynamic and common arrays carry the array's own name and alias; others
        // get a generated name.
        if (array->attrib & (SYM_ATTR_DYNAMIC | SYM_ATTR_COMMON)) {
            name = array->name ? array->name : "";
            alias = array->alias;
            state |= array->state & SYM_STATE_HASALIAS;
            if (array->attrib & SYM_ATTR_SUFFIXED) {
                // The type code keeps descriptors apart when arrays share a name and differ only
                // in their type suffix.
                name += mangle_BuiltinTypeCode(dtype_Base(array->dtype));
                if (core_BackendIsC()) name += '$';
            }
        } else {
            name = sym_NewTempName();
            if (array->mangling != 0) alias = name.c_str();
            state |= SYM_STATE_TEMP;
        }
        constexpr SYM_ATTR kCopied = SYM_ATTR_SHARED | SYM_ATTR_STATIC | SYM_ATTR_COMMON | SYM_ATTR_EXTERN |
                                     SYM_ATTR_PUBLIC | SYM_ATTR_LOCAL;
        attrib |= array->attrib & kCopied;
        // Of the copied attributes, external linkage stays only with dynamic arrays; the
        // descriptor of a fixed array is neither imported nor exported, even if the array is.
        if (!(array->attrib & SYM_ATTR_DYNAMIC)) attrib &= ~(SYM_ATTR_EXTERN | SYM_ATTR_PUBLIC);
        symtb = array->symtb ? array->symtb : symCtx.currSymTb;
        hashtb = array->hashtb ? array->hashtb : symCtx.currHashTb;
    }

    SYMBOL* desctype = sym_ArrayDescType(array->var.dims, array->dtype, array->subtype);
    SYMBOL* desc = sym_NewSymbol(SYM_NEWOPT_KEEPCASE, nullptr, symtb, hashtb, SYMBOL_CLASS_VAR, name.c_str(), alias,
                                 DTYPE_BASE_UDT, desctype, attrib, 0);
    if (!desc) return nullptr;
    if (!isField) desc->scope = array->scope;
    desc->length = desctype ? desctype->length : 0;
    desc->ofs = 0;
    desc->state = (array->state & SYM_STATE_ACCESSED) | state;
    sym_InitVarFields(desc);
    // Back link from descriptor to array, which sym_CloneVar follows; sym_MakeArrayDesc sets the
    // link in the other direction.
    desc->var.descof = array;
    return desc;
}

std::string sym_TypeKeyText(DTYPE dtype, SYMBOL* subtype, int64_t flags) {
    std::string text;
    mangle_AppendType(text, dtype, subtype, flags);
    // Mangling remembers types it has seen in order to abbreviate them. Clearing that makes the
    // text depend on this type alone, so equal types give equal keys.
    mangle_ResetSubstitutions();
    return text;
}

SYMBOL* sym_ArrayDescType(int64_t dims, DTYPE dtype, SYMBOL* subtype) {
    // Fixed-length strings share the zstring descriptor type; the mask swaps the base type and
    // keeps the remaining bits of dtype.
    if (dtype_Type(dtype) == DTYPE_BASE_FIXSTRING) dtype = (dtype & ~DTYPE_MASK_TYPE) | DTYPE_BASE_ZSTRING;
    std::string alias = kDescAlias;
    if (dims > 0) alias += std::to_string(dims);
    // One record type exists per dimension count and element type. Two dimensions give a key that
    // starts with "$ZVARRAY2<", an unknown count one with "$ZVARRAY<".
    std::string key = "$" + alias + "<" + sym_TypeKeyText(dtype, subtype, MANGLE_FLAG_CONST) + ">";

    SYM_ATTR attrib = 0;
    SYMBOL* ns;
    SYM_SYMTB* symtb;
    SYM_HASHTB* hashtb;
    // On a miss this also delivers the tables and attributes with which the new record is created
    // below.
    if (SYMBOL* found = sym_FindProcPtrType(key, nullptr, attrib, 0, ns, symtb, hashtb)) return found;

    attrib |= SYM_ATTR_DESCRIPTOR;
    // A descriptor type that refers to a local record must be local as well.
    if (dtype_Type(dtype) == DTYPE_BASE_UDT && subtype && (subtype->attrib & SYM_ATTR_LOCAL)) attrib |= SYM_ATTR_LOCAL;
    // the runtime's record, naturally aligned also where records are packed (qb)
    SYMBOL* desc = sym_AddStruct(symtb, hashtb, nullptr, key.c_str(), alias.c_str(), false, coreEnv.pointerSize, false,
                                 attrib, SYM_NEWOPT_KEEPCASE);
    if (!desc) return nullptr;

    int64_t entries = dims > 0 ? dims : kUnknownDims;
    SYM_DIMENSION dimBounds{0, entries - 1};
    DTYPE elemPtr = pointerTo(dtype);
    // The order is fixed: sym_ArrayDescElemType reads the element type from the first field, and
    // the offsets in sym_InitArrayDescTypes count six pointer-sized fields before dimTB.
    addDescField(desc, "data", elemPtr, subtype);
    addDescField(desc, "ptr", elemPtr, subtype);
    addDescField(desc, "size", DTYPE_BASE_INTEGER, nullptr);
    addDescField(desc, "element_len", DTYPE_BASE_INTEGER, nullptr);
    addDescField(desc, "dimensions", DTYPE_BASE_INTEGER, nullptr);
    addDescField(desc, "flags", DTYPE_BASE_INTEGER, nullptr);
    addDescField(desc, "dimTB", DTYPE_BASE_UDT, symCtx.arrayDesc.dimType, 1, &dimBounds);
    sym_EndStruct(desc, false);
    return desc;
}

void sym_ArrayDescElemType(SYMBOL* desctype, DTYPE& dtype, SYMBOL*& subtype) {
    SYMBOL* first = sym_UdtFirstField(desctype);
    if (!first) {
        dtype = DTYPE_INVALID;
        subtype = nullptr;
        return;
    }
    dtype = dtype_Deref(first->dtype);
    subtype = first->subtype;
}

int64_t sym_ArrayDescDimCount(SYMBOL* desctype) {
    // Unknown counts are recognised by the bare alias, since their record reserves 8 entries and
    // its length would yield 8.
    if (!desctype || !desctype->alias || std::strcmp(desctype->alias, kDescAlias) == 0) return -1;
    int64_t ptr = coreEnv.pointerSize;
    // Six pointer-sized header fields, then three per dimension. With 8-byte pointers a
    // two-dimensional record has 48 + 2 * 24 = 96 bytes, and (96 - 48) / 24 gives 2.
    return (desctype->length - 6 * ptr) / (3 * ptr);
}

// Has to run before the first sym_ArrayDescType, which uses dimType for its dimTB field.
void sym_InitArrayDescTypes() {
    SYM_ARRAYDESCINFO& info = symCtx.arrayDesc;
    info = SYM_ARRAYDESCINFO{};
    SYMBOL* dimType =
        sym_AddStruct(nullptr, nullptr, nullptr, kDimTypeName, nullptr, false, coreEnv.pointerSize, false, 0, 0);
    if (dimType) {
        addDescField(dimType, "elements", DTYPE_BASE_INTEGER, nullptr);
        addDescField(dimType, "lbound", DTYPE_BASE_INTEGER, nullptr);
        addDescField(dimType, "ubound", DTYPE_BASE_INTEGER, nullptr);
        sym_EndStruct(dimType, false);
    }
    int64_t ptr = coreEnv.pointerSize;
    info.dimType = dimType;
    info.dataOfs = 0;
    info.ptrOfs = ptr;
    info.sizeOfs = 2 * ptr;
    info.dimTbOfs = 6 * ptr;
    // From here on the offsets are relative to one entry of dimTB, not to the descriptor. With
    // 8-byte pointers the lower bound of the second dimension lies at 48 + 24 + 8 = 80.
    info.lboundOfs = ptr;
    info.uboundOfs = 2 * ptr;
    info.dimLen = 3 * ptr;
}

void sym_EndArrayDescTypes() { symCtx.arrayDesc = SYM_ARRAYDESCINFO{}; }

// ---- scope blocks --------------------------------------------------------------------------------------

SYMBOL* sym_AddScope(AST_NODE* node) {
    SYMBOL* scope = sym_NewSymbol(SYM_NEWOPT_NONE, nullptr, nullptr, nullptr, SYMBOL_CLASS_SCOPE, nullptr, nullptr,
                                  DTYPE_INVALID, nullptr, 0, 0);
    scope->scp.node = node;
    // The scope symbol is recorded as owner of its still empty list.
    scope->scp.locals = SYM_SYMTB{scope, nullptr, nullptr};
    return scope;
}

void sym_DeleteScope(SYMBOL* scope) {
    if (!scope) return;
    SYM_SYMTB& locals = scope->scp.locals;
    while (locals.tail) sym_DeleteSymbol(locals.tail, false);
    sym_FreeSymbol(scope);
}

// Takes the names of a closed block out of lookup. Ordinary locals stay in the list and remain
// usable until sym_DeleteScope; namespace imports are instead passed to sym_DeleteImport.
void sym_UnhashScope(SYMBOL* scope) {
    for (SYMBOL* s = scope->scp.locals.tail; s; s = s->prev) {
        if (s->cls == SYMBOL_CLASS_NSIMPORT)
            sym_DeleteImport(s, true);
        else
            sym_Unhash(s);
    }
}
