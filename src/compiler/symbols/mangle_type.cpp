// C++-style encoding of types, parameter lists, nested names and operators,
// and the substitution candidates of the name being encoded.
#include <vector>

#include "core/core.hpp"
#include "symbols/mangle.hpp"
#include "symbols/sym_var.hpp"
#include "symbols/symbols.hpp"

namespace {

// Built-in type codes by base type; "" where the base has none (encoded by
// name, or nothing at all).
const char* const kTypeCodes[DTYPE_BASE_COUNT] = {
    "v",  // any
    "b",  // boolean
    "a",  // byte
    "h",  // ubyte
    "c",  // zstring
    "s",  // short
    "t",  // ushort
    "w",  // wstring
    "",   // integer: by target
    "",   // uinteger: by target
    "",   // enum: by name
    "i",  // long
    "j",  // ulong
    "x",  // longint
    "y",  // ulongint
    "f",  // single
    "d",  // double
    "",   // string: the descriptor record
    "",   // fixed-length string
    "c",  // va_list
    "",   // udt: by name
    "",   // namespace
    "",   // function
    "",   // fwdref
    "",   // pointer
    "",   // xmmword
};

// Key bit of the array form ("A1_") of a va_list record, which is another
// C++ type than the pointer it decays to as a parameter; bit 18 is unused by
// the data-type word.
constexpr DTYPE kValistArrayKey = DTYPE(1) << 18;

// Run-wide number of local type names; starts at 1.
int64_t localTypeCounter = 1;

const char* tableCode(int64_t base) {
    return base >= 0 && base < DTYPE_BASE_COUNT ? kTypeCodes[base] : "";
}

// The type a container symbol stands for in a nested name.
DTYPE containerType(const SYMBOL* sym) {
    switch (sym->cls) {
        case SYMBOL_CLASS_NAMESPACE: return DTYPE_BASE_NAMESPACE;
        case SYMBOL_CLASS_ENUM: return DTYPE_BASE_ENUM;
        default: return DTYPE_BASE_UDT;
    }
}

bool isContainer(const SYMBOL* sym) {
    switch (sym->cls) {
        case SYMBOL_CLASS_NAMESPACE:
        case SYMBOL_CLASS_ENUM:
        case SYMBOL_CLASS_STRUCT:
        case SYMBOL_CLASS_CLASS: return true;
        default: return false;
    }
}

bool isGlobal(const SYMBOL* sym) { return sym == nullptr || sym == sym_GlobalNamespace(); }

// The va_list record kinds that are written with a prefix of their own.
bool isValistRecord(DTYPE dtype, const SYMBOL* subtype, int64_t* kind) {
    if (dtype_Base(dtype) != DTYPE_BASE_UDT || dtype_Mangle(dtype) != DTYPE_BASE_VA_LIST) return false;
    *kind = sym_GetValistKind(dtype, subtype);
    return *kind >= 3 && *kind <= 5;
}

// The key under which a (dtype, subtype) pair is a candidate.
DTYPE substKey(DTYPE dtype, const SYMBOL* subtype, int64_t flags) {
    int64_t kind = 0;
    if (!dtype_IsPtr(dtype) && !(dtype & (DTYPE_FLAG_REF | DTYPE_MASK_CONST)) &&
        isValistRecord(dtype, subtype, &kind) && kind == 3 && (flags & (MANGLE_FLAG_PTR | MANGLE_FLAG_REF)))
        return dtype | kValistArrayKey;
    return dtype;
}

void appendDecimal(std::string& text, int64_t value) { text += std::to_string(value); }

void appendLengthPrefixed(std::string& text, const std::string& id) {
    appendDecimal(text, static_cast<int64_t>(id.size()));
    text += id;
}

void appendUdtOrEnum(std::string& text, SYMBOL* subtype, int64_t flags) {
    if (!subtype) return;
    SYMBOL* owner = mangle_OwnerOf(subtype);
    if (isGlobal(owner)) {
        mangle_AppendSourceName(text, subtype);
        return;
    }
    bool nested = flags & MANGLE_FLAG_NESTED;
    if (!nested) text += 'N';
    mangle_AppendType(text, containerType(owner), owner, MANGLE_FLAG_NESTED);
    mangle_AppendSourceName(text, subtype);
    if (!nested) text += 'E';
}

void appendFunction(std::string& text, SYMBOL* proc) {
    text += 'F';
    if (proc->pattrib & SYM_PROC_FLAGS_RETURNSBYREF) text += 'R';
    if (dtype_IsConstAt(proc->dtype, 0)) text += 'K';
    mangle_AppendType(text, proc->dtype, proc->subtype, 0);
    mangle_AppendParams(text, proc, false);
    text += 'E';
}

}  // namespace

SYMBOL* mangle_OwnerOf(const SYMBOL* sym) {
    SYMBOL* global = sym_GlobalNamespace();
    if (!sym || sym == global || !sym->hashtb) return global;
    SYMBOL* owner = sym->hashtb->owner;
    if (!owner || owner == sym || !isContainer(owner)) return global;
    return owner;
}

// ---- types -----------------------------------------------------------------------------------

void mangle_AppendType(std::string& text, DTYPE dtype, SYMBOL* subtype, int64_t flags) {
    // a forward reference stands for the type it will name; converting it
    // first lets a later use of the same reference find its candidate
    if (dtype_Base(dtype) == DTYPE_BASE_FWDREF && !dtype_IsPtr(dtype))
        dtype = (dtype & ~DTYPE_MASK_BASE) | DTYPE_BASE_UDT;

    DTYPE key = substKey(dtype, subtype, flags);
    int64_t id = mangle_FindSubstitution(key, subtype);
    if (id >= 0) {
        mangle_AppendSubstitution(text, id);
        return;
    }

    if (dtype & DTYPE_FLAG_REF) {
        text += 'R';
        mangle_AppendType(text, dtype & ~DTYPE_FLAG_REF, subtype, flags | MANGLE_FLAG_CONST | MANGLE_FLAG_REF);
        mangle_AddSubstitution(dtype, subtype);
        return;
    }

    if (dtype_IsConstAt(dtype, 0)) {
        bool canConst = flags & MANGLE_FLAG_CONST;
        if (canConst) text += 'K';
        mangle_AppendType(text, dtype & ~(DTYPE(1) << DTYPE_CONST_SHIFT), subtype, flags);
        if (canConst) mangle_AddSubstitution(dtype, subtype);
        return;
    }

    if (dtype_IsPtr(dtype)) {
        text += 'P';
        DTYPE pointee = dtype_Deref(dtype) & (DTYPE_MASK_TYPE | DTYPE_MASK_CONST | DTYPE_MASK_MANGLE);
        mangle_AppendType(text, pointee, subtype, flags | MANGLE_FLAG_CONST | MANGLE_FLAG_PTR);
        mangle_AddSubstitution(dtype, subtype);
        return;
    }

    int64_t kind = 0;
    if (isValistRecord(dtype, subtype, &kind)) {
        DTYPE record = dtype_SetMangle(dtype, 0);
        if (kind == 3) {
            // an array of one record: "A1_" where it is pointed to or
            // referred to, else the pointer it decays to; the record itself
            // is a candidate of its own, as in C++
            text += (flags & (MANGLE_FLAG_PTR | MANGLE_FLAG_REF)) ? "A1_" : "P";
            mangle_AppendType(text, record, subtype, flags);
            mangle_AddSubstitution(key, subtype);
            return;
        }
        text += "St";
        appendUdtOrEnum(text, subtype, flags);
        mangle_AddSubstitution(dtype, subtype);
        return;
    }

    switch (dtype_Base(dtype)) {
        case DTYPE_BASE_ENUM:
        case DTYPE_BASE_UDT:
            if (!subtype) return;
            appendUdtOrEnum(text, subtype, flags);
            break;
        case DTYPE_BASE_NAMESPACE: {
            if (isGlobal(subtype)) return;
            SYMBOL* parent = mangle_OwnerOf(subtype);
            if (!isGlobal(parent)) mangle_AppendType(text, containerType(parent), parent, flags);
            mangle_AppendSourceName(text, subtype);
            break;
        }
        case DTYPE_BASE_FUNCTION:
            if (!subtype || subtype->cls != SYMBOL_CLASS_PROC) return;
            appendFunction(text, subtype);
            break;
        default: {
            bool custom = false;
            text += mangle_BuiltinTypeCode(dtype, &custom);
            if (!custom) return;
            break;
        }
    }
    mangle_AddSubstitution(dtype, subtype);
}

const char* mangle_BuiltinTypeCode(DTYPE dtype, bool* custom) {
    bool multi = false;
    const char* code = "";
    int64_t base = dtype_Base(dtype);
    int64_t mod = dtype_Mangle(dtype);
    if (base == DTYPE_BASE_STRING) {
        code = "8ZVSTRING";
        multi = true;
    } else if (core_IsTarget64Bit() && !(coreEnv.targetFlags & TARGET_FLAG_UNIX)) {
        // 64-bit Windows-like targets: C long is 32 bits, so integer has
        // no C++ type of its own; a modifier names the C type to use
        if (mod != 0) {
            code = mod == DTYPE_BASE_INTEGER ? "l" : mod == DTYPE_BASE_UINTEGER ? "m" : tableCode(mod);
        } else if (base == DTYPE_BASE_INTEGER) {
            code = "u7INTEGER";
            multi = true;
        } else if (base == DTYPE_BASE_UINTEGER) {
            code = "u8UINTEGER";
            multi = true;
        } else {
            code = tableCode(base);
        }
    } else {
        // integer is C long here, so a modifier of integer or uinteger
        // (a type mangled as C long) gives the same codes
        int64_t as = base == DTYPE_BASE_INTEGER || base == DTYPE_BASE_UINTEGER || mod == 0 ? base : mod;
        code = as == DTYPE_BASE_INTEGER ? "l" : as == DTYPE_BASE_UINTEGER ? "m" : tableCode(as);
    }
    if (custom) *custom = multi;
    return code;
}

// ---- parameters ------------------------------------------------------------------------------

void mangle_AppendParam(std::string& text, SYMBOL* param) {
    switch (param->param.mode) {
        case SYM_PARAM_MODE_BYVAL: mangle_AppendType(text, param->dtype, param->subtype, 0); break;
        case SYM_PARAM_MODE_BYDESC:
            if (param->param.desctype) {
                mangle_AppendType(text, DTYPE(DTYPE_BASE_UDT) | DTYPE_FLAG_REF, param->param.desctype,
                                  MANGLE_FLAG_CONST);
                break;
            }
            // no descriptor type: the array is still passed by reference
            [[fallthrough]];
        case SYM_PARAM_MODE_BYREF:
            mangle_AppendType(text, param->dtype | DTYPE_FLAG_REF, param->subtype, 0);
            break;
        case SYM_PARAM_MODE_VARARG: text += 'z'; break;
        default: break;
    }
}

void mangle_AppendParams(std::string& text, SYMBOL* proc, bool skipInstance) {
    bool any = false;
    SYMBOL* param = proc->proc.params.head;
    if (skipInstance && param && (param->attrib & SYM_ATTR_INSTANCEPARAM)) param = param->next;
    for (; param; param = param->next) {
        mangle_AppendParam(text, param);
        any = true;
    }
    if (!any) text += 'v';
}

// ---- names -----------------------------------------------------------------------------------

void mangle_AppendSourceName(std::string& text, SYMBOL* sym) {
    if (!sym) return;
    const char* id = sym->alias ? sym->alias : sym->name;
    std::string part = id ? id : "";
    if (sym->attrib & SYM_ATTR_LOCAL) {
        part += '$';
        appendDecimal(part, localTypeCounter++);
    }
    appendLengthPrefixed(text, part);
    if (sym->cls == SYMBOL_CLASS_STRUCT && (sym->attrib & SYM_ATTR_DESCRIPTOR)) {
        DTYPE elemType = DTYPE_INVALID;
        SYMBOL* elemSub = nullptr;
        sym_ArrayDescElemType(sym, elemType, elemSub);
        text += 'I';
        if (elemType != DTYPE_INVALID) mangle_AppendType(text, elemType, elemSub, MANGLE_FLAG_CONST);
        text += 'E';
    }
}

void mangle_AppendNamespace(std::string& text, SYMBOL* owner, bool registerSubst, bool isConst) {
    if (isGlobal(owner)) return;
    if (registerSubst) {
        std::string scratch;
        mangle_AppendType(scratch, containerType(owner), owner, MANGLE_FLAG_NESTED);
    }
    // every level is written: nesting has no depth limit here
    std::vector<SYMBOL*> chain;
    for (SYMBOL* level = owner; !isGlobal(level); level = mangle_OwnerOf(level)) chain.push_back(level);
    text += 'N';
    if (isConst) text += 'K';
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) mangle_AppendSourceName(text, *it);
}

// ---- operators -------------------------------------------------------------------------------

const char* mangle_OperatorIdCode(int64_t opid, int64_t paramcount) {
    switch (opid) {
        case AST_OP_ASSIGN: return "aS";
        case AST_OP_ADD_SELF: return "pL";
        case AST_OP_SUB_SELF: return "mI";
        case AST_OP_MUL_SELF: return "mL";
        case AST_OP_DIV_SELF: return "dV";
        case AST_OP_INTDIV_SELF: return "v28selfidiv";
        case AST_OP_MOD_SELF: return "rM";
        case AST_OP_AND_SELF: return "aN";
        case AST_OP_OR_SELF: return "oR";
        case AST_OP_ANDALSO_SELF: return "aA";
        case AST_OP_ORELSE_SELF: return "oO";
        case AST_OP_XOR_SELF: return "eO";
        case AST_OP_EQV_SELF: return "v27selfeqv";
        case AST_OP_IMP_SELF: return "v27selfimp";
        case AST_OP_SHL_SELF: return "lS";
        case AST_OP_SHR_SELF: return "rS";
        case AST_OP_POW_SELF: return "v27selfpow";
        case AST_OP_CONCAT_SELF: return "v27selfcat";
        case AST_OP_NEW:
        case AST_OP_NEW_SELF: return "nw";
        case AST_OP_NEW_VEC:
        case AST_OP_NEW_VEC_SELF: return "na";
        case AST_OP_DEL:
        case AST_OP_DEL_SELF: return "dl";
        case AST_OP_DEL_VEC:
        case AST_OP_DEL_VEC_SELF: return "da";
        case AST_OP_ADDROF: return "ad";
        case AST_OP_PTRINDEX: return "ix";
        case AST_OP_DEREF: return "de";
        case AST_OP_FLDDEREF: return "pt";
        case AST_OP_FOR: return paramcount == 2 ? "v13for" : "v03for";
        case AST_OP_STEP: return paramcount == 2 ? "v14step" : "v04step";
        case AST_OP_NEXT: return paramcount == 3 ? "v24next" : "v14next";
        case AST_OP_ADD: return "pl";
        case AST_OP_SUB: return "mi";
        case AST_OP_MUL: return "ml";
        case AST_OP_DIV: return "dv";
        case AST_OP_INTDIV: return "v24idiv";
        case AST_OP_MOD: return "rm";
        case AST_OP_AND: return "an";
        case AST_OP_OR: return "or";
        case AST_OP_ANDALSO: return "aa";
        case AST_OP_ORELSE: return "oo";
        case AST_OP_XOR: return "eo";
        case AST_OP_EQV: return "v23eqv";
        case AST_OP_IMP: return "v23imp";
        case AST_OP_SHL: return "ls";
        case AST_OP_SHR: return "rs";
        case AST_OP_POW: return "v23pow";
        case AST_OP_CONCAT: return "v23cat";
        case AST_OP_EQ: return "eq";
        case AST_OP_GT: return "gt";
        case AST_OP_LT: return "lt";
        case AST_OP_NE: return "ne";
        case AST_OP_GE: return "ge";
        case AST_OP_LE: return "le";
        case AST_OP_NOT: return "co";
        case AST_OP_NEG: return "ng";
        case AST_OP_PLUS: return "ps";
        case AST_OP_ABS: return "v13abs";
        case AST_OP_SGN: return "v13sgn";
        case AST_OP_SIN: return "v13sin";
        case AST_OP_ASIN: return "v14asin";
        case AST_OP_COS: return "v13cos";
        case AST_OP_ACOS: return "v14acos";
        case AST_OP_TAN: return "v13tan";
        case AST_OP_ATAN: return "v13atn";
        case AST_OP_SQRT: return "v13sqr";
        case AST_OP_LOG: return "v13log";
        case AST_OP_EXP: return "v13exp";
        case AST_OP_FLOOR: return "v13int";
        case AST_OP_FIX: return "v13fix";
        case AST_OP_FRAC: return "v14frac";
        case AST_OP_LEN: return "v13len";
        default: return "";   // cast (written by the caller), is, boolnot, hadd, ... and every id from 83 up
    }
}

// ---- substitutions ---------------------------------------------------------------------------

int64_t mangle_FindSubstitution(DTYPE dtype, const SYMBOL* subtype) {
    // the list keeps its memory over a reset: only the items taken since
    // count, and they are as many as the ids given
    if (symCtx.nextSubstId == 0) return -1;
    auto* item = static_cast<const SYM_SUBSTITEM*>(ilist_First(&symCtx.substList));
    for (int64_t n = 0; item && n < symCtx.nextSubstId; ++n) {
        if (item->subtype == subtype && item->dtype == dtype) return item->id;
        item = static_cast<const SYM_SUBSTITEM*>(ilist_Next(item));
    }
    return -1;
}

void mangle_AddSubstitution(DTYPE dtype, SYMBOL* subtype) {
    auto* item = static_cast<SYM_SUBSTITEM*>(ilist_NewItem(&symCtx.substList));
    item->id = symCtx.nextSubstId++;
    item->dtype = dtype;
    item->subtype = subtype;
}

void mangle_AppendSubstitution(std::string& text, int64_t id) {
    text += 'S';
    if (id > 0) {
        static const char digits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
        std::string num;
        for (uint64_t n = static_cast<uint64_t>(id - 1);; n /= 36) {
            num.insert(num.begin(), digits[n % 36]);
            if (n < 36) break;
        }
        text += num;
    }
    text += '_';
}

void mangle_ResetSubstitutions() {
    ilist_Reset(&symCtx.substList);
    symCtx.nextSubstId = 0;
}
