// Types, names and declarations: the LLVM type of a data type, records laid
// out byte for byte as the symbol table placed their fields, the storage of
// variables, procedure signatures under the C convention, declare lines,
// global definitions and the texts of constants.
#include <algorithm>
#include <bit>
#include <cstdio>

#include "backend/llvm/llvm_private.hpp"
#include "core/core.hpp"
#include "core/error.hpp"
#include "core/util.hpp"
#include "symbols/mangle.hpp"
#include "symbols/sym_proc.hpp"
#include "symbols/sym_udt.hpp"
#include "symbols/sym_var.hpp"
#include "symbols/symbols.hpp"

namespace {

// When this state bit is set, elementOf and llvm_Lower both replace the symbol's own type with a
// byte type of two pointer levels. The two must agree, or a parameter's slot and the value passed
// into it would have different LLVM types.
constexpr int64_t kArgvState = 0x80000;

// The text of each base type; null where a rule of its own gives it.
const char* typeNames[DTYPE_BASE_COUNT] = {};

// Falls back to 8 bytes while the environment holds no positive pointer size, so sizes and offsets
// built from it are never zero.
int64_t ptrSize() { return coreEnv.pointerSize > 0 ? coreEnv.pointerSize : 8; }

std::string intType() { return core_IsTarget64Bit() ? "i64" : "i32"; }

// The wide character's size comes from the type table, with 4 as the fallback for a missing size.
// Literals, sizes and alignments all take it from here and so agree on the width.
int64_t wcharSize() {
    const int64_t w = dtypeInfo[DTYPE_BASE_WSTRING].size;
    return w > 0 ? w : 4;
}

// Function types that name themselves through their parameters stop here.
int signatureDepth = 0;

// These are the names LLVM reads without quotes. A digit may not lead, because LLVM takes names
// such as %0 for its numbered values: "a1" passes, while "1a" and the empty name fail and are
// quoted by llvm_Ident.
bool isValidIdent(const std::string& name) {
    if (name.empty()) return false;
    for (size_t i = 0; i < name.size(); ++i) {
        const char c = name[i];
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-' || c == '$' || c == '.' ||
                            c == '_';
        const bool digit = c >= '0' && c <= '9';
        if (!letter && !(digit && i > 0)) return false;
    }
    return true;
}

// LLVM's escape is a backslash and exactly two hex digits, so 10 becomes \0A. Only the low eight
// bits of v are used.
std::string hex2(unsigned v) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string s = "\\";
    s += kHex[(v >> 4) & 0xF];
    s += kHex[v & 0xF];
    return s;
}

// A dynamic array is stored as its descriptor, so questions about type, size, alignment and
// address must be put to the descriptor's symbol. Without a descriptor symbol the variable itself
// comes back.
SYMBOL* storageSymbol(SYMBOL* sym) {
    if ((sym->cls == SYMBOL_CLASS_VAR || sym->cls == SYMBOL_CLASS_FIELD) && (sym->attrib & SYM_ATTR_DYNAMIC) &&
        sym->var.descvar)
        return sym->var.descvar;
    return sym;
}

// Dynamic arrays and parameters passed by descriptor are excluded although they may have
// dimensions. The dims functions then treat them as one plain element.
bool hasDims(const SYMBOL* sym) {
    return (sym->cls == SYMBOL_CLASS_VAR || sym->cls == SYMBOL_CLASS_FIELD) &&
           !(sym->attrib & (SYM_ATTR_DYNAMIC | SYM_ATTR_PARAMBYDESC)) && sym->var.dims > 0 && sym->var.dimtb;
}

// The element of a variable's storage: its type, or its bytes for a string.
struct ELEMENT {
    // Stays set even when bytes is positive: llvm_StorageAlign needs it to tell a wide string from
    // a narrow one.
    DTYPE dtype;
    SYMBOL* subtype;
    int64_t bytes;   // > 0: a byte array of this length
};

// The order of the tests decides the result: what a parameter or import really holds comes first,
// then references, then strings stored in place, then the argv case, and the declared type last.
ELEMENT elementOf(SYMBOL* sym) {
    DTYPE t = dtype_Type(sym->dtype);
    if (sym->cls == SYMBOL_CLASS_VAR &&
        (sym->attrib & (SYM_ATTR_PARAMBYREF | SYM_ATTR_PARAMBYDESC | SYM_ATTR_PARAMBYVAL | SYM_ATTR_IMPORT))) {
        // a parameter's slot holds what is passed: by reference an address
        DTYPE real;
        SYMBOL* sub;
        sym_VarRealType(sym, real, sub);
        // A real type that is string storage is not settled here but goes on to the tests below,
        // since it may need a byte array with a length instead of a type name.
        if (!llvm_IsStringStorage(dtype_Type(real))) return {dtype_Type(real), sub, 0};
    }
    if (sym->attrib & SYM_ATTR_REF) return {dtype_AddrOf(t), sym->subtype, 0};
    // At least one byte is kept, so a string of length 0 is stored as [1 x i8] and still has an
    // address.
    if (llvm_IsStringStorage(t)) return {t, nullptr, std::max<int64_t>(sym->length, 1)};
    if (sym->state & kArgvState) return {dtype_Make(DTYPE_BASE_BYTE, 2), nullptr, 0};
    return {t, sym->subtype, 0};
}

std::string elementText(const ELEMENT& e) {
    return e.bytes > 0 ? llvm_ByteArrayType(e.bytes) : llvm_TypeName(e.dtype, e.subtype);
}

int64_t elementSize(const ELEMENT& e) { return e.bytes > 0 ? e.bytes : llvm_TypeSize(e.dtype, e.subtype); }

// Both bounds are inclusive: 0 to 9 gives 10 elements. Bounds that run backwards, such as 0 to -1,
// give 0 and never a negative count.
int64_t dimCount(const SYMBOL* sym, int64_t i) {
    const int64_t n = sym->var.dimtb[i].upper - sym->var.dimtb[i].lower + 1;
    return n > 0 ? n : 0;
}

// ---- constants from bytes -------------------------------------------------------------------------

struct IMAGE {
    // Held by reference, like the relocations, so the caller's containers must outlive the image.
    // The vector may be shorter than the storage, as readBytes and allZero treat what lies beyond
    // it as zero.
    const std::vector<uint8_t>& bytes;
    // Maps the offset where an address starts to its constant text. That text must have type i8*,
    // because typeConst uses it unchanged for i8* and casts it from i8* for other types.
    const std::map<int64_t, std::string>& relocs;
};

// Reads little-endian by walking from the highest byte down: the bytes 34 12 (hex) give 0x1234.
// Bytes outside the image count as zero. With n above 8, the highest bytes are shifted out of the
// result.
uint64_t readBytes(const IMAGE& img, int64_t ofs, int64_t n) {
    uint64_t v = 0;
    for (int64_t i = n - 1; i >= 0; --i) {
        const int64_t at = ofs + i;
        const uint8_t b = at >= 0 && at < static_cast<int64_t>(img.bytes.size()) ? img.bytes[static_cast<size_t>(at)] : 0;
        v = (v << 8) | b;
    }
    return v;
}

// Finds the first relocation at or after ofs and asks whether it starts before the end of the
// range. With one at offset 8, the range of 8 bytes from 0 has none and the range from 8 has one.
bool relocIn(const IMAGE& img, int64_t ofs, int64_t size) {
    auto it = img.relocs.lower_bound(ofs);
    return it != img.relocs.end() && it->first < ofs + size;
}

// Relocations are tested before the bytes because the bytes under an address may well be zero.
// Without this test such an address would vanish into a zeroinitializer.
bool allZero(const IMAGE& img, int64_t ofs, int64_t size) {
    if (relocIn(img, ofs, size)) return false;
    const int64_t end = std::min<int64_t>(ofs + size, static_cast<int64_t>(img.bytes.size()));
    for (int64_t i = std::max<int64_t>(ofs, 0); i < end; ++i)
        if (img.bytes[static_cast<size_t>(i)] != 0) return false;
    return true;
}

// Reports the error and returns, so callers go on and build their text from the plain bytes.
void unexpressible() {
    err_ReportEx(21, "an address in static data lies where the LLVM type holds no pointer", 0, ERR_FLAG_COMMA);
}

// Printable characters stand as they are and the rest are escaped, so the bytes 41 00 (hex) give
// c"A\00". The quote and the backslash are escaped too, since one would end the string and the
// other would start an escape.
std::string bytesConst(const IMAGE& img, int64_t ofs, int64_t n) {
    if (allZero(img, ofs, n)) return "zeroinitializer";
    if (relocIn(img, ofs, n)) unexpressible();
    std::string s = "c\"";
    for (int64_t i = 0; i < n; ++i) {
        const unsigned b = static_cast<unsigned>(readBytes(img, ofs + i, 1));
        if (b < 32 || b > 126 || b == '\\' || b == '"') s += hex2(b);
        else s += static_cast<char>(b);
    }
    return s + "\"";
}

// Declared ahead because the builders are mutually recursive: typeConst calls recordConst for a
// record, which calls dimsConst for each field, which reaches typeConst again through
// elementConst.
std::string typeConst(const IMAGE& img, DTYPE dtype, SYMBOL* subtype, int64_t ofs);

std::string elementConst(const IMAGE& img, const ELEMENT& e, int64_t ofs) {
    return e.bytes > 0 ? bytesConst(img, ofs, e.bytes) : typeConst(img, e.dtype, e.subtype, ofs);
}

// The dimensions of sym from dimension i on, starting at ofs.
std::string dimsConst(const IMAGE& img, SYMBOL* sym, const ELEMENT& e, int64_t i, int64_t ofs, std::string& type);

// The first dimension becomes the outermost array: 2 by 3 elements of i32 give [2 x [3 x i32]].
// Past the last dimension, or for a symbol without any, the element's own text ends the recursion.
std::string dimsType(SYMBOL* sym, const ELEMENT& e, int64_t i) {
    if (!hasDims(sym) || i >= sym->var.dims) return elementText(e);
    return "[" + std::to_string(dimCount(sym, i)) + " x " + dimsType(sym, e, i + 1) + "]";
}

// Gives the bytes taken by the dimensions from i on, so calling it with i + 1 gives the stride of
// dimension i. One dimension without elements makes the whole size 0.
int64_t dimsSize(SYMBOL* sym, const ELEMENT& e, int64_t i) {
    if (!hasDims(sym) || i >= sym->var.dims) return elementSize(e);
    return dimCount(sym, i) * dimsSize(sym, e, i + 1);
}

// The type is handed back along with the value because LLVM wants the type written before each
// member of an aggregate. Both come from one walk and so cannot differ.
std::string dimsConst(const IMAGE& img, SYMBOL* sym, const ELEMENT& e, int64_t i, int64_t ofs, std::string& type) {
    type = dimsType(sym, e, i);
    if (!hasDims(sym) || i >= sym->var.dims) return elementConst(img, e, ofs);
    const int64_t n = dimCount(sym, i);
    // For 2 by 3 elements of 4 bytes, the step of the first dimension is 12, so its second row is
    // read at ofs + 12.
    const int64_t step = dimsSize(sym, e, i + 1);
    // An untouched part of a large array shrinks to one word here instead of being spelled out
    // element by element. An array of no elements also ends here, as an empty range counts as
    // zero.
    if (allZero(img, ofs, n * step)) return "zeroinitializer";
    std::string out = "[ ";
    for (int64_t k = 0; k < n; ++k) {
        std::string et;
        const std::string v = dimsConst(img, sym, e, i + 1, ofs + k * step, et);
        if (k > 0) out += ", ";
        out += et + " " + v;
    }
    return out + " ]";
}

// Walks the same segments from which llvm_DeclareStruct writes the type, so the members of the
// constant match the record in number, order and type. The <{ }> brackets mark a packed record, in
// which LLVM adds no padding of its own.
std::string recordConst(const IMAGE& img, SYMBOL* udt, int64_t ofs) {
    if (allZero(img, ofs, std::max<int64_t>(udt->length, 0))) return "zeroinitializer";
    std::string out = "<{ ";
    bool first = true;
    for (const LLVM_SEGMENT& s : llvm_UdtSegments(udt)) {
        std::string type, value;
        // A segment without a field is padding or the storage of bit-fields. It is written as raw
        // bytes, so bit-field values still reach the output.
        if (s.field) {
            value = dimsConst(img, s.field, elementOf(s.field), 0, ofs + s.ofs, type);
        } else {
            type = llvm_ByteArrayType(s.size);
            value = bytesConst(img, ofs + s.ofs, s.size);
        }
        if (!first) out += ", ";
        first = false;
        out += type + " " + value;
    }
    return out + " }>";
}

std::string typeConst(const IMAGE& img, DTYPE dtype, SYMBOL* subtype, int64_t ofs) {
    const DTYPE t = dtype_Type(dtype);
    const std::string text = llvm_TypeName(t, subtype);
    if (dtype_IsPtr(t) || dtype_Base(t) == DTYPE_BASE_FUNCTION) {
        auto it = img.relocs.find(ofs);
        // The relocation's text is already an i8*, and LLVM wants exact pointer types, so a cast
        // is added for all others.
        if (it != img.relocs.end()) return text == "i8*" ? it->second : "bitcast (i8* " + it->second + " to " + text + ")";
        // No address starts at ofs itself, but one starts further inside this pointer's bytes. No
        // pointer constant can express that.
        if (relocIn(img, ofs, ptrSize())) unexpressible();
        const uint64_t v = readBytes(img, ofs, ptrSize());
        if (v == 0) return "null";
        return "inttoptr (i64 " + std::to_string(static_cast<int64_t>(v)) + " to " + text + ")";
    }
    switch (dtype_Base(t)) {
        case DTYPE_BASE_UDT:
            if (sym_IsUdtClass(subtype)) return recordConst(img, subtype, ofs);
            return bytesConst(img, ofs, 1);
        case DTYPE_BASE_STRING: {
            // The descriptor is three words: the data pointer, then two integers. On a 64-bit
            // target they are read at offsets 0, 8 and 16, and the pointer goes through typeConst
            // so that a relocation there is found.
            if (allZero(img, ofs, 3 * ptrSize())) return "zeroinitializer";
            const std::string it = intType();
            return "{ i8* " + typeConst(img, dtype_Make(DTYPE_BASE_UBYTE, 1), nullptr, ofs) + ", " + it + " " +
                   typeConst(img, DTYPE_BASE_INTEGER, nullptr, ofs + ptrSize()) + ", " + it + " " +
                   typeConst(img, DTYPE_BASE_INTEGER, nullptr, ofs + 2 * ptrSize()) + " }";
        }
        case DTYPE_BASE_SINGLE: {
            // The four bytes are taken as the bits of a float and then widened to double, which is
            // exact. The widening is needed because LLVM writes float constants in the form of a
            // double.
            const uint32_t bits = static_cast<uint32_t>(readBytes(img, ofs, 4));
            return llvm_FloatConstText(static_cast<double>(std::bit_cast<float>(bits)), DTYPE_BASE_SINGLE);
        }
        case DTYPE_BASE_DOUBLE: return llvm_FloatConstText(std::bit_cast<double>(readBytes(img, ofs, 8)), DTYPE_BASE_DOUBLE);
        default: break;
    }
    const int64_t size = llvm_TypeSize(t, subtype);
    if (size <= 0) return "zeroinitializer";
    auto it = img.relocs.find(ofs);
    if (it != img.relocs.end()) {
        // An integer can hold an address only if it is as wide as a pointer; ptrtoint to a
        // narrower type would cut the address off, so that is reported.
        if (size == ptrSize()) return "ptrtoint (i8* " + it->second + " to " + text + ")";
        unexpressible();
    } else if (relocIn(img, ofs, size)) {
        unexpressible();
    }
    uint64_t v = readBytes(img, ofs, size);
    // A value of 8 bytes fills the whole word and needs no extension; shifting by 64 bits further
    // down would also be undefined.
    if (size < 8) {
        // the value sign-extended from its width
        const int bits = static_cast<int>(size * 8);
        // For one byte FF (hex), sign is 128 and the mask is 255. The sign bit is set, so the
        // higher bits are filled and the text is -1.
        const uint64_t sign = uint64_t{1} << (bits - 1);
        v &= (sign << 1) - 1;
        if (v & sign) v |= ~((sign << 1) - 1);
    }
    return std::to_string(static_cast<int64_t>(v));
}

// ---- records --------------------------------------------------------------------------------------

// The identifier of a record: its namespaces from the innermost outwards,
// then its alias or name; an anonymous one gets a temporary name.
std::string udtBaseName(SYMBOL* udt) {
    std::string name;
    int depth = 0;
    // Record T in namespace B inside A becomes "B.A.T". The walk ends at the global namespace, and
    // the depth limit ends it even if the chain of owners never gets there.
    for (SYMBOL* ns = mangle_OwnerOf(udt); ns && ns != sym_GlobalNamespace() && depth < 64;
         ns = mangle_OwnerOf(ns), ++depth) {
        name += ns->name ? ns->name : "";
        name += ".";
    }
    if (udt->alias && *udt->alias) name += udt->alias;
    else if (udt->name) name += udt->name;
    else name += "__zv_anon";
    return name;
}

std::string fieldStorageText(SYMBOL* f) { return dimsType(f, elementOf(f), 0); }

}  // namespace

// ---- names ----------------------------------------------------------------------------------------

void llvm_InitTypeNames() {
    // The position in this list is the number of the base type, so the order must follow that
    // enumeration. Null entries are resolved in llvm_TypeName, by a case of their own or as i8.
    // Entry 1 must not be null, as llvm_TypeName takes it as the sign that the table is filled.
    static const char* const kNames[DTYPE_BASE_COUNT] = {
        "i8",  "i8",  "i8",  "i8",        "i8",      "i16", "i16",     nullptr, "i64", "i64", nullptr, "i32",   "i32",
        "i64", "i64", "float", "double", "%ZVSTRING", "i8", "i8", nullptr, nullptr, nullptr, "i8", "i8",  "i8",
    };
    for (int64_t i = 0; i < DTYPE_BASE_COUNT; ++i) typeNames[i] = kNames[i];
    const bool is64 = core_IsTarget64Bit();
    // The two plain integer types follow the target's width, so the table must be filled after the
    // target is known.
    typeNames[DTYPE_BASE_INTEGER] = is64 ? "i64" : "i32";
    typeNames[DTYPE_BASE_UINTEGER] = is64 ? "i64" : "i32";
}

// The sigil stays outside the quotes: the name "a b" with % gives %"a b".
std::string llvm_Ident(char sigil, const std::string& name) {
    if (isValidIdent(name)) return sigil + name;
    std::string s;
    s += sigil;
    s += '"';
    for (char c : name) {
        const unsigned b = static_cast<unsigned char>(c);
        if (b < 32 || b > 126 || c == '"' || c == '\\') s += hex2(b);
        else s += c;
    }
    return s + '"';
}

// The returned text is also the key of the used, defined and function type tables. It must
// therefore be the same on each call for a symbol, and two symbols with the same text count as one
// global.
std::string llvm_SymName(SYMBOL* sym) {
    const std::string m = mangle_GetName(sym);
    if (m.empty()) return "@__zv_unnamed";
    if (sym->cls == SYMBOL_CLASS_VAR && (sym->attrib & SYM_ATTR_LITERAL)) {
        // a literal's key is its text: the global gets a plain name
        auto [it, fresh] = llvmCtx.literalNames.emplace(m, "");
        // The size is read after the insertion, so the first literal is @.str.0. Literals with
        // equal text find the same entry and share one global.
        if (fresh) it->second = "@.str." + std::to_string(llvmCtx.literalNames.size() - 1);
        return it->second;
    }
    // A sigil already in the mangled name is kept, since % marks a local and llvm_VarAddress
    // relies on it.
    if (m[0] == '@' || m[0] == '%') {
        // the name is quoted already (\1 names)
        if (m.size() > 1 && m[1] == '"') return m;
        return llvm_Ident(m[0], m.substr(1));
    }
    return llvm_Ident(sym->cls == SYMBOL_CLASS_LABEL ? '%' : '@', m);
}

// LLVM writes a label without its sigil where the block starts. The name is first built with % to
// get the same quoting as at its uses, and then the sigil is cut off.
std::string llvm_LabelName(SYMBOL* label) {
    std::string m = mangle_GetName(label);
    if (!m.empty() && (m[0] == '%' || m[0] == '@')) m = m.substr(1);
    return llvm_Ident('%', m).substr(1);
}

// The layers come off from the outside in: the sigil, then the quotes, then the \1 byte with which
// LLVM marks a name to be emitted unchanged. The order matters, because each layer hides the next
// one.
std::string llvm_AsmName(SYMBOL* sym) {
    std::string m = mangle_GetName(sym);
    if (!m.empty() && (m[0] == '@' || m[0] == '%')) m = m.substr(1);
    if (m.size() >= 2 && m.front() == '"' && m.back() == '"') m = m.substr(1, m.size() - 2);
    if (!m.empty() && m[0] == '\x01') m = m.substr(1);
    return m;
}

// The suffix makes a name distinct from the variable's own: %x gives %x$.
std::string llvm_ParamValueName(SYMBOL* var) { return llvm_SymName(var) + "$"; }

bool llvm_IsStringStorage(DTYPE dtype) {
    if (dtype_IsPtr(dtype)) return false;
    const int64_t b = dtype_Base(dtype);
    return b == DTYPE_BASE_ZSTRING || b == DTYPE_BASE_FIXSTRING || b == DTYPE_BASE_WSTRING;
}

std::string llvm_TypeName(DTYPE dtype, SYMBOL* subtype) {
    if (!typeNames[1]) llvm_InitTypeNames();
    if (dtype == DTYPE_INVALID) return "i8";
    int64_t ptrs = dtype_Ptrs(dtype);
    const int64_t base = dtype_Base(dtype);
    std::string name;
    switch (base) {
        // LLVM has no void*, so void appears only without pointer levels; one level gives i8* and
        // two give i8**.
        case DTYPE_BASE_ANY: name = ptrs == 0 ? "void" : "i8"; break;
        case DTYPE_BASE_ZSTRING: name = "i8"; break;
        case DTYPE_BASE_WSTRING: name = llvm_TypeName(dtype_Base(dtypeInfo[DTYPE_BASE_WSTRING].remap), nullptr); break;
        case DTYPE_BASE_ENUM: name = llvm_TypeName(dtype_Base(dtypeInfo[DTYPE_BASE_ENUM].remap), nullptr); break;
        case DTYPE_BASE_UDT:
            if (sym_IsUdtClass(subtype)) {
                // Asking for a record's name also writes its type line, so a type that appears in
                // the output has its declaration.
                llvm_DeclareStruct(subtype);
                name = llvm_UdtTypeName(subtype);
            } else {
                name = "i8";
            }
            break;
        case DTYPE_BASE_FUNCTION:
            // The "*" added below already makes a pointer to the function, so one level is taken
            // off here. Zero levels and one level thus give the same text, and two levels give
            // "**".
            if (ptrs > 0) --ptrs;
            // Nested function types are spelled out four deep at most; beyond that i8* stands in.
            // A procedure with a parameter of its own type would otherwise never finish.
            if (subtype && subtype->cls == SYMBOL_CLASS_PROC && signatureDepth < 4) {
                ++signatureDepth;
                name = llvm_FunctionType(subtype) + "*";
                --signatureDepth;
            } else {
                name = "i8*";
            }
            break;
        default: name = base < DTYPE_BASE_COUNT && typeNames[base] ? typeNames[base] : "i8"; break;
    }
    name.append(static_cast<size_t>(ptrs), '*');
    return name;
}

std::string llvm_ByteArrayType(int64_t n) { return "[" + std::to_string(n) + " x i8]"; }

// The sizes here have to match the names from llvm_TypeName: types printed as i8 count one byte,
// and a string descriptor counts three words, 24 bytes on a 64-bit target and 12 on a 32-bit one.
int64_t llvm_TypeSize(DTYPE dtype, SYMBOL* subtype) {
    const DTYPE t = dtype_Type(dtype);
    if (dtype_IsPtr(t)) return ptrSize();
    switch (dtype_Base(t)) {
        case DTYPE_BASE_ANY:
        case DTYPE_BASE_ZSTRING:
        case DTYPE_BASE_FIXSTRING:
        case DTYPE_BASE_FWDREF:
        case DTYPE_BASE_NAMESPACE:
        case DTYPE_BASE_POINTER:
        case DTYPE_BASE_XMMWORD:
        case DTYPE_BASE_VA_LIST: return 1;
        case DTYPE_BASE_WSTRING: return wcharSize();
        case DTYPE_BASE_FUNCTION: return ptrSize();
        case DTYPE_BASE_STRING: return 3 * (core_IsTarget64Bit() ? 8 : 4);
        case DTYPE_BASE_UDT: return sym_IsUdtClass(subtype) ? subtype->length : 1;
        case DTYPE_BASE_ENUM: return dtypeInfo[dtype_Base(dtypeInfo[DTYPE_BASE_ENUM].remap)].size;
        default: return std::max<int64_t>(dtype_Info(t).size, 1);
    }
}

int64_t llvm_TypeAlign(DTYPE dtype, SYMBOL* subtype) {
    const DTYPE t = dtype_Type(dtype);
    if (dtype_IsPtr(t)) return ptrSize();
    switch (dtype_Base(t)) {
        case DTYPE_BASE_UDT: return sym_IsUdtClass(subtype) && subtype->udt.align > 0 ? subtype->udt.align : 1;
        case DTYPE_BASE_STRING: return ptrSize();
        default: {
            const int64_t s = llvm_TypeSize(t, subtype);
            // A scalar is aligned to its own size when that is 1, 2, 4 or 8. Other sizes get 1,
            // which promises LLVM nothing.
            return s == 1 || s == 2 || s == 4 || s == 8 ? s : 1;
        }
    }
}

std::string llvm_UdtTypeName(SYMBOL* udt) {
    // an entry of a record that has gone (its address reused) is no entry:
    // a record with an entry carries the declared mark
    auto it = llvmCtx.udtNames.find(udt);
    if (it != llvmCtx.udtNames.end() && (udt->state & LLVM_STATE_DECLARED)) return it->second;
    if (it != llvmCtx.udtNames.end()) {
        // Both tables are keyed by the symbol's address, so the old segments must go along with
        // the old name.
        llvmCtx.udtNames.erase(it);
        llvmCtx.segments.erase(udt);
    }
    // every record has a name of its own in the module: a LOCAL record of
    // one procedure and one of the same name elsewhere do not meet
    const std::string base = udtBaseName(udt);
    std::string name = base;
    // The first record T is %T, the next ones %T.1 and %T.2. Used names are not given back here,
    // because their type lines may already be in the output.
    for (int64_t n = 1; llvmCtx.udtNamesUsed.count(name); ++n) name = base + "." + std::to_string(n);
    llvmCtx.udtNamesUsed.insert(name);
    std::string text = llvm_Ident('%', name);
    llvmCtx.udtNames.emplace(udt, text);
    return text;
}

// The list covers the record from 0 to its length without gaps or overlaps, in rising order. It is
// returned as a reference into the cache, so it must not be used after its entry is erased.
const std::vector<LLVM_SEGMENT>& llvm_UdtSegments(SYMBOL* udt) {
    auto it = llvmCtx.segments.find(udt);
    if (it != llvmCtx.segments.end() && (udt->state & LLVM_STATE_DECLARED)) return it->second;
    if (it != llvmCtx.segments.end()) llvmCtx.segments.erase(it);
    std::vector<SYMBOL*> fields;
    for (SYMBOL* f = sym_UdtFirstField(udt); f; f = sym_UdtNextField(f))
        if (f->cls == SYMBOL_CLASS_FIELD && !(f->attrib & SYM_ATTR_DYNAMIC)) fields.push_back(f);
    // The sort is stable, so of several members at one offset the first declared comes first. It
    // gives the segment its type, and the others are skipped as overlapping.
    std::stable_sort(fields.begin(), fields.end(), [](const SYMBOL* a, const SYMBOL* b) { return a->ofs < b->ofs; });
    std::vector<LLVM_SEGMENT> segs;
    const int64_t length = std::max<int64_t>(udt->length, 0);
    // pos is the end of what is covered so far. In a record of 12 bytes with a one-byte field at 0
    // and a four-byte field at 4, the segments are field 0-1, padding 1-4, field 4-8 and padding
    // 8-12.
    int64_t pos = 0;
    for (SYMBOL* f : fields) {
        if (f->ofs < pos) continue;  // overlaps an earlier member (a union)
        // LLVM records have no bit-fields, so their storage unit becomes a segment of bytes
        // without a field. Further bit-fields in the same unit start before pos and add nothing.
        const bool bitfield = f->var.bitwidth > 0;
        const int64_t size = bitfield ? f->length : llvm_StorageSize(f);
        // A field without size or reaching past the record's end gets no segment; its bytes fall
        // into the padding that follows.
        if (size <= 0 || f->ofs + size > length) continue;
        if (f->ofs > pos) segs.push_back({pos, f->ofs - pos, nullptr});
        segs.push_back({f->ofs, size, bitfield ? nullptr : f});
        pos = f->ofs + size;
    }
    if (pos < length) segs.push_back({pos, length - pos, nullptr});
    return llvmCtx.segments.emplace(udt, std::move(segs)).first->second;
}

void llvm_DeclareStruct(SYMBOL* udt) {
    if (!udt || !sym_IsUdtClass(udt) || (udt->state & LLVM_STATE_DECLARED)) return;
    // entries left by a record that had this address
    llvmCtx.udtNames.erase(udt);
    llvmCtx.segments.erase(udt);
    // The mark is set after the old entries are erased, since a marked record's entries are taken
    // as current. It is set before the fields are visited, because a field that points to this
    // record comes back here and must return at once.
    udt->state |= LLVM_STATE_DECLARED;
    // a record with an address-sized field of its own type names itself
    // before its line is written: LLVM's named types may be used first
    std::string line = llvm_UdtTypeName(udt) + " = type <{ ";
    bool first = true;
    for (const LLVM_SEGMENT& s : llvm_UdtSegments(udt)) {
        if (!first) line += ", ";
        first = false;
        line += s.field ? fieldStorageText(s.field) : llvm_ByteArrayType(s.size);
    }
    line += first ? "}>" : " }>";
    // The line is built aside and appended whole. Records met while naming the fields add their
    // own lines to head in the meantime, and these must not land in the middle of this one.
    llvmCtx.head += line + "\r\n";
}

// ---- storage --------------------------------------------------------------------------------------

std::string llvm_ArrayType(SYMBOL* sym) {
    // Type, size, alignment and constant text all start from storageSymbol and elementOf, which
    // keeps them in step for one symbol.
    sym = storageSymbol(sym);
    return dimsType(sym, elementOf(sym), 0);
}

int64_t llvm_StorageSize(SYMBOL* sym) {
    sym = storageSymbol(sym);
    return dimsSize(sym, elementOf(sym), 0);
}

int64_t llvm_StorageAlign(SYMBOL* sym) {
    sym = storageSymbol(sym);
    const ELEMENT e = elementOf(sym);
    // A byte array needs no alignment, but wide characters are read as whole units and keep their
    // own. For arrays, the element's alignment is that of the whole.
    if (e.bytes > 0) return dtype_Base(e.dtype) == DTYPE_BASE_WSTRING ? wcharSize() : 1;
    return llvm_TypeAlign(e.dtype, e.subtype);
}

std::string llvm_StorageConst(SYMBOL* sym, const std::vector<uint8_t>& bytes,
                              const std::map<int64_t, std::string>& relocs) {
    sym = storageSymbol(sym);
    const IMAGE img{bytes, relocs};
    std::string type;
    return dimsConst(img, sym, elementOf(sym), 0, 0, type);
}

// ---- signatures --------------------------------------------------------------------------------

std::string llvm_CallConvText(SYMBOL* proc) {
    // Only 32-bit x86 has these conventions; elsewhere the text is empty. The trailing space lets
    // callers put the type directly behind it.
    if (core_GetCpuFamily() != CPU_FAMILY_X86) return {};
    switch (proc->proc.callconv) {
        case SYM_CALLCONV_STDCALL:
        case SYM_CALLCONV_STDCALLMS:
        case SYM_CALLCONV_PASCAL: return "x86_stdcallcc ";
        case SYM_CALLCONV_THISCALL: return "x86_thiscallcc ";
        case SYM_CALLCONV_FASTCALL: return "x86_fastcallcc ";
        default: return {};
    }
}

// Works out the result first and then the parameters in order, because both draw on the same count
// of registers. Definitions of type text, calls and declarations all rest on this one result, so a
// change here alters them together.
LLVM_SIGNATURE llvm_Lower(SYMBOL* proc) {
    LLVM_SIGNATURE sig;
    sig.callconv = llvm_CallConvText(proc);
    const bool sysv = core_GetCpuFamily() == CPU_FAMILY_X86_64;
    // The real result type takes precedence over the declared one, together with its subtype; the
    // two must come from the same pair.
    DTYPE rt = proc->proc.realtype != DTYPE_INVALID ? proc->proc.realtype : proc->dtype;
    SYMBOL* rs = proc->proc.realtype != DTYPE_INVALID ? proc->proc.realsubtype : proc->subtype;
    const bool hidden = sym_ProcHasHiddenResult(proc);
    sig.retDtype = rt;
    sig.retSubtype = rs;
    // The System V convention for x86-64 passes the first six integer and the first eight
    // floating-point arguments in registers.
    int64_t gprs = 6, sses = 8;
    if (!hidden && llvm_IsRecordType(rt, rs)) {
        LLVM_ABIREC rec = sysv ? llvm_ClassifyRecord(rs) : LLVM_ABIREC{};
        if (rec.memory) {
            sig.sret = true;
            sig.retType = "void";
            --gprs;  // the first register carries the result's address
        } else {
            sig.retParts = true;
            // A record returned in one register has that part's plain type; with two it becomes a
            // pair such as { i64, double }.
            sig.retType = rec.parts.size() == 1 ? rec.parts[0].type
                                                : "{ " + rec.parts[0].type + ", " + rec.parts[1].type + " }";
        }
        sig.ret = std::move(rec);
    } else {
        sig.retType = dtype_Type(rt) == DTYPE_BASE_ANY ? "void" : llvm_TypeName(rt, rs);
    }
    std::string types;
    auto addType = [&](const std::string& t) {
        if (!types.empty()) types += ", ";
        types += t;
    };
    // The address of a result in memory must be the first parameter. It appears in the type text
    // but not in sig.params. It excludes the hidden result below, since sret is set only when
    // hidden is false.
    if (sig.sret) addType(llvm_TypeName(dtype_AddrOf(DTYPE_BASE_UDT), rs));
    if (hidden) {
        LLVM_SIGPARAM p;
        p.dtype = dtype_AddrOf(dtype_Type(proc->dtype));
        p.subtype = proc->subtype;
        p.type = llvm_TypeName(p.dtype, p.subtype);
        addType(p.type);
        sig.params.push_back(std::move(p));
        --gprs;
    }
    std::vector<SYMBOL*> params;
    for (SYMBOL* p = proc->proc.params.head; p; p = p->next) params.push_back(p);
    // The stdcall text used for this convention pushes the last parameter first. Reversing the
    // list makes the first declared parameter the first one pushed.
    if (proc->proc.callconv == SYM_CALLCONV_PASCAL) std::reverse(params.begin(), params.end());
    for (SYMBOL* param : params) {
        if (param->param.mode == SYM_PARAM_MODE_VARARG) {
            // Only noted here, as LLVM allows "..." solely at the end; it is added after the loop,
            // wherever the reversal has put this parameter.
            sig.variadic = true;
            continue;
        }
        LLVM_SIGPARAM p;
        p.param = param;
        if (param->state & kArgvState) {
            p.dtype = dtype_Make(DTYPE_BASE_BYTE, 2);
            p.subtype = nullptr;
        } else {
            sym_ParamRealType(param, p.dtype, p.subtype);
        }
        if (param->param.mode == SYM_PARAM_MODE_BYVAL && llvm_IsRecordType(p.dtype, p.subtype)) {
            if (sym_GetValistKind(p.dtype, p.subtype) == 3) {
                // a va_list is an array: its address is passed
                p.dtype = dtype_AddrOf(dtype_Type(p.dtype));
                p.type = llvm_TypeName(p.dtype, p.subtype);
                if (gprs > 0) --gprs;
            } else {
                LLVM_ABIREC rec = sysv ? llvm_ClassifyRecord(p.subtype) : LLVM_ABIREC{};
                // A record goes into registers whole or not at all. With one integer register
                // left, a record needing two goes to memory, the counts stay as they are, and a
                // later integer still gets that register.
                if (!rec.memory && rec.ints <= gprs && rec.sses <= sses) {
                    p.pass = LLVM_PASS_PARTS;
                    gprs -= rec.ints;
                    sses -= rec.sses;
                    // Each part is a parameter of its own in the function type, while sig.params
                    // gets a single entry. Code that pairs the two must therefore count the parts.
                    for (const LLVM_ABIPART& part : rec.parts) addType(part.type);
                    p.rec = std::move(rec);
                    sig.params.push_back(std::move(p));
                    continue;
                }
                p.pass = LLVM_PASS_BYVAL;
                p.type = llvm_TypeName(dtype_AddrOf(dtype_Type(p.dtype)), p.subtype);
                p.rec = std::move(rec);
            }
        } else {
            p.type = llvm_TypeName(p.dtype, p.subtype);
            // LLVM accepts void only as a result type, not as a parameter.
            if (p.type == "void") p.type = "i8";
            // a scalar takes a register while one is left
            int64_t& left = llvm_IsFloat(p.dtype) ? sses : gprs;
            if (left > 0) --left;
        }
        addType(p.type);
        sig.params.push_back(std::move(p));
    }
    if (sig.variadic) addType("...");
    // llvm_DeclareProc later splits this text at the " (" between result and parameters, so the
    // form must be kept.
    sig.fnType = sig.retType + " (" + types + ")";
    return sig;
}

std::string llvm_FunctionType(SYMBOL* proc) { return llvm_Lower(proc).fnType; }

// Procedures are told apart by name, so a second symbol with the same name is not noted again.
// llvm_DeclareProc writes nothing for a name that is absent from this set.
void llvm_NoteProcUsed(SYMBOL* proc) {
    if (!proc) return;
    const std::string name = llvm_SymName(proc);
    if (llvmCtx.usedProcSet.count(name)) return;
    llvmCtx.usedProcSet.insert(name);
    llvmCtx.usedProcs.push_back(proc);
}

std::string llvm_CalleeText(SYMBOL* proc) {
    llvm_NoteProcUsed(proc);
    const std::string name = llvm_SymName(proc);
    const std::string type = llvm_FunctionType(proc) + "*";
    // emplace leaves an existing entry alone, so the type of the first use stays. If @f was first
    // i32 (i32)* and is now i32 (i8*)*, the result is bitcast (i32 (i32)* @f to i32 (i8*)*).
    auto [it, fresh] = llvmCtx.funcTypes.emplace(name, type);
    if (fresh || it->second == type) return name;
    // the same routine declared twice with different parameters: the
    // first declaration names it, this one reaches it through a cast
    return "bitcast (" + it->second + " " + name + " to " + type + ")";
}

void llvm_DeclareProc(SYMBOL* proc) {
    if (!proc || (proc->state & SYM_STATE_PROCPTRTYPE)) return;
    const std::string name = llvm_SymName(proc);
    if (!llvmCtx.usedProcSet.count(name)) return;
    // A name that already has a definition needs no declare line, and LLVM would reject a second
    // one for the same function.
    if (name.empty() || llvmCtx.definedFuncs.count(name)) return;
    llvmCtx.definedFuncs.insert(name);  // one declare line per name
    auto it = llvmCtx.funcTypes.find(name);
    const LLVM_SIGNATURE sig = llvm_Lower(proc);
    std::string line = "declare " + sig.callconv + sig.retType + " " + name + "(";
    // the type the name was first used with decides its declaration
    if (it != llvmCtx.funcTypes.end() && it->second != sig.fnType + "*") {
        const std::string& t = it->second;
        const size_t open = t.find(" (");
        // The stored type "i32 (i8*)*" is cut at the blank: "i32" goes before the name and "(i8*)"
        // behind it, leaving out the final "*" of the pointer.
        line = "declare " + sig.callconv + t.substr(0, open) + " " + name + t.substr(open + 1, t.size() - open - 2);
        llvmCtx.decls += line + " nounwind" + llvm_LibAttrs(llvm_AsmName(proc)) + "\r\n";
        return;
    }
    bool first = true;
    auto add = [&](const std::string& t) {
        line += first ? " " : ", ";
        first = false;
        line += t;
    };
    if (sig.sret) add(llvm_TypeName(dtype_AddrOf(DTYPE_BASE_UDT), sig.retSubtype) + " sret(" +
                      llvm_TypeName(DTYPE_BASE_UDT, sig.retSubtype) + ")");
    for (const LLVM_SIGPARAM& p : sig.params) {
        if (p.pass == LLVM_PASS_PARTS) {
            for (const LLVM_ABIPART& part : p.rec.parts) add(part.type);
        } else if (p.pass == LLVM_PASS_BYVAL) {
            // byval names the record type that is copied, as the parameter itself is only a
            // pointer. The alignment is at least 8, the size of an argument slot on the x86-64
            // stack.
            add(p.type + " byval(" + llvm_TypeName(p.dtype, p.subtype) + ") align " +
                std::to_string(std::max<int64_t>(8, llvm_TypeAlign(p.dtype, p.subtype))));
        } else {
            add(p.type);
        }
    }
    if (sig.variadic) add("...");
    line += first ? ")" : " )";
    llvmCtx.decls += line + " nounwind" + llvm_LibAttrs(llvm_AsmName(proc)) + "\r\n";
}

// ---- variables -------------------------------------------------------------------------------------

namespace {

// A literal, or a static of a procedure: its symbol may be gone at the
// module's end, so it is defined when first met.
bool definedAtOnce(const SYMBOL* sym) { return (sym->attrib & SYM_ATTR_LITERAL) || sym->scope > 0; }

}  // namespace

void llvm_NoteVarUsed(SYMBOL* sym) {
    if (!sym) return;
    const std::string name = llvm_SymName(sym);
    if (llvmCtx.usedVarSet.count(name)) return;
    // Entered before any definition is made: llvm_DefineGlobal skips a literal that is not in this
    // set, and an initialiser that mentions the variable again must find it noted.
    llvmCtx.usedVarSet.insert(name);
    if (!definedAtOnce(sym)) {
        llvmCtx.usedVars.push_back(sym);
        return;
    }
    // an initialiser being built is finished first
    if (llvmCtx.initVar) llvmCtx.pendingDefs.push_back(sym);
    else llvm_DefineGlobal(sym);
}

void llvm_DefinePending() {
    while (!llvmCtx.pendingDefs.empty() && !llvmCtx.initVar) {
        SYMBOL* sym = llvmCtx.pendingDefs.front();
        // Taken off the list before it is defined, because its initialiser may add further symbols
        // to the same list. The loop goes on until those are done too.
        llvmCtx.pendingDefs.erase(llvmCtx.pendingDefs.begin());
        llvm_DefineGlobal(sym);
    }
}

std::string llvm_GlobalType(SYMBOL* sym) {
    sym = storageSymbol(sym);
    // These symbols may not live until the marks are resolved, so their type is written out now.
    if (definedAtOnce(sym)) return llvm_ArrayType(sym);
    auto it = llvmCtx.typeMarkOf.find(sym);
    int64_t id;
    if (it != llvmCtx.typeMarkOf.end()) {
        id = it->second;
    } else {
        // The id is the position the symbol is about to take in typeMarks, which is how
        // llvm_ResolveTypeMarks finds it again.
        id = static_cast<int64_t>(llvmCtx.typeMarks.size());
        llvmCtx.typeMarks.push_back(sym);
        llvmCtx.typeMarkOf.emplace(sym, id);
    }
    return LLVM_MARK_TYPEOPEN + std::to_string(id) + LLVM_MARK_TYPECLOSE;
}

std::string llvm_ResolveTypeMarks(const std::string& text) {
    std::vector<std::string> types;
    types.reserve(llvmCtx.typeMarks.size());
    // Types are worked out here and not when the mark was written, so they show the symbols as
    // they are now. Naming a record may add its line to llvmCtx.head, so head is complete only
    // afterwards.
    for (SYMBOL* s : llvmCtx.typeMarks) types.push_back(llvm_ArrayType(s));
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != LLVM_MARK_TYPEOPEN) {
            out += text[i];
            continue;
        }
        const size_t close = text.find(LLVM_MARK_TYPECLOSE, i);
        // The digits between the two marks are the index: with 12 there, the mark is replaced by
        // the type of typeMarks[12].
        const size_t id = std::stoul(text.substr(i + 1, close - i - 1));
        out += id < types.size() ? types[id] : "i8";
        i = close;
    }
    return out;
}

std::string llvm_VarAddress(SYMBOL* sym) {
    sym = storageSymbol(sym);
    const std::string name = llvm_SymName(sym);
    // The sigil tells a global from a local. A global is noted as used so that it gets a
    // definition or an external line; a local needs a slot in the current procedure.
    if (name[0] == '@') {
        llvm_NoteVarUsed(sym);
    } else if (llvmCtx.inProc && !llvmCtx.proc.placed.count(sym)) {
        // a local met before its declaration (or never declared) gets its slot now
        llvm_PlaceVar(sym);
    }
    return name;
}

void llvm_DefineGlobalVar(SYMBOL* var) {
    if (!sym_IsDataDescVar(var)) llvm_DefineGlobal(var);
}

// The cases go from special to general: literals, storage that lives in a descriptor, externals,
// initialised variables, and zeroed ones last. Names already in definedVars are passed over, so
// calling it again for the same variable is harmless.
void llvm_DefineGlobal(SYMBOL* var) {
    if (!var || var->cls != SYMBOL_CLASS_VAR) return;
    const SYM_ATTR a = var->attrib;
    const std::string name = llvm_SymName(var);
    if (name[0] != '@' || llvmCtx.definedVars.count(name)) return;  // a local, or done
    const bool used = llvmCtx.usedVarSet.count(name) != 0;
    if (a & SYM_ATTR_LITERAL) {
        if (!used) return;
        llvmCtx.definedVars.insert(name);
        const DTYPE t = dtype_Type(var->dtype);
        std::string bytes;
        // The array type and the text below both use this count. llvm_ZStringConst cuts or fills
        // the bytes to fit it, as LLVM rejects a string whose length differs from its type.
        int64_t count = std::max<int64_t>(var->length, 1);
        if (t == DTYPE_BASE_WSTRING) {
            const std::u32string units = util_UnescapeW(var->var.wtext ? std::u32string_view(var->var.wtext) : U"");
            const int64_t w = wcharSize();
            for (char32_t c : units) {
                uint64_t u = c;
                // A character too large for the target's unit becomes a question mark: with w of
                // 2, 0x1F600 exceeds 0xFFFF.
                if (w < 4 && u > (uint64_t{1} << (8 * w)) - 1) u = '?';
                // Low byte first, so with w of 2 the letter A gives the bytes 41 00 (hex).
                for (int64_t i = 0; i < w; ++i) bytes += static_cast<char>((u >> (8 * i)) & 0xFF);
            }
        } else if (t == DTYPE_BASE_ZSTRING || t == DTYPE_BASE_FIXSTRING) {
            bytes = util_UnescapeZ(var->var.text ? std::string_view(var->var.text) : "");
        } else {
            return;
        }
        // private keeps the name out of the object file's symbols, and unnamed_addr says the
        // address does not matter, which lets LLVM merge equal constants.
        llvmCtx.globals += name + " = private unnamed_addr constant " + llvm_ByteArrayType(count) + " c\"" +
                           llvm_ZStringConst(bytes, count) + "\", align " + std::to_string(llvm_StorageAlign(var)) +
                           "\r\n";
        return;
    }
    if (a & (SYM_ATTR_DYNAMIC | SYM_ATTR_PARAMBYDESC)) return;
    if ((a & SYM_ATTR_EXTERN) && !(a & (SYM_ATTR_COMMON | SYM_ATTR_PUBLIC))) {
        // An external that the program never touches gets no line.
        if (!used && !(var->state & SYM_STATE_ACCESSED)) return;
        llvmCtx.definedVars.insert(name);
        llvmCtx.globals += name + " = external global " + llvm_ArrayType(var) + ", align " +
                           std::to_string(llvm_StorageAlign(var)) + "\r\n";
        return;
    }
    if ((a & SYM_ATTR_LOCAL) && !(a & SYM_ATTR_STATIC) && !used) return;
    if (var->var.init) {
        if (!(a & SYM_ATTR_PUBLIC) && !(var->state & SYM_STATE_ACCESSED) && !used) return;
        // Marked as defined before the initialiser is built, so a reference back to the variable
        // does not start a second definition.
        llvmCtx.definedVars.insert(name);
        const bool wasInProc = llvmCtx.inProc;
        // While the initialiser is built no procedure counts as open; otherwise llvm_VarAddress
        // could place a slot for a local in the middle of it. The old state is put back
        // afterwards.
        llvmCtx.inProc = false;
        ir_EmitVarInitialiser(var);
        llvmCtx.inProc = wasInProc;
        return;
    }
    llvmCtx.definedVars.insert(name);
    std::string linkage;
    if (a & SYM_ATTR_COMMON) linkage = "common ";
    else if ((a & SYM_ATTR_STATIC) && !(a & (SYM_ATTR_EXTERN | SYM_ATTR_PUBLIC))) linkage = "internal ";
    else if (!core_GetOption(CORE_OPT_PIC)) linkage = "dso_local ";
    int64_t align = llvm_StorageAlign(var);
    // The x86-64 convention aligns arrays of 16 bytes or more to 16, so a 24-byte array of bytes
    // gets 16 instead of 1. The rule is applied here to storage of any type.
    if (llvm_StorageSize(var) >= 16) align = std::max<int64_t>(align, 16);
    llvmCtx.globals += name + " = " + linkage + "global " + llvm_ArrayType(var) + " zeroinitializer, align " +
                       std::to_string(align) + "\r\n";
}

// The loop runs by index and reads the size afresh each time, so variables that a definition adds
// to usedVars on the way are handled as well.
void llvm_DefineUsedVars() {
    // a variable met in the code but in no list the walks reach: a static
    // of a procedure, a literal of a nested scope
    for (size_t i = 0; i < llvmCtx.usedVars.size(); ++i) llvm_DefineGlobal(llvmCtx.usedVars[i]);
}

// ---- constants ---------------------------------------------------------------------------------

int64_t llvm_ValueAs(int64_t v, DTYPE t) {
    const int64_t size = dtype_IsPtr(t) ? ptrSize() : llvm_TypeSize(t, nullptr);
    // Values of 8 bytes are returned as they are, which also keeps the shifts below under 64 bits.
    if (size <= 0 || size >= 8) return v;
    const int bits = static_cast<int>(size * 8);
    const uint64_t mask = (uint64_t{1} << bits) - 1;
    // For a one-byte type, 300 is cut to 44, while 200 has its top bit set and becomes -56. The
    // result is the signed reading, even for unsigned types.
    uint64_t u = static_cast<uint64_t>(v) & mask;
    if ((u >> (bits - 1)) & 1) u |= ~mask;
    return static_cast<int64_t>(u);
}

std::string llvm_IntConstText(DTYPE dtype, SYMBOL* subtype, int64_t value) {
    const DTYPE t = dtype_Type(dtype);
    if (dtype_IsPtr(t) || dtype_Base(t) == DTYPE_BASE_FUNCTION) {
        // LLVM takes no bare number as a pointer constant: zero is written as null and other
        // values are converted by inttoptr.
        if (value == 0) return "null";
        return "inttoptr (" + intType() + " " + std::to_string(value) + " to " + llvm_TypeName(t, subtype) + ")";
    }
    if (llvm_IsFloat(t)) return llvm_FloatConstText(static_cast<double>(value), t);
    return std::to_string(llvm_ValueAs(value, t));
}

// LLVM's hexadecimal form holds the 64 bits of a double, for float as well. It loses nothing in
// rounding and also covers infinities and NaN; 1.0 gives 0x3FF0000000000000.
std::string llvm_FloatConstText(double value, DTYPE dtype) {
    // a float constant must be exact as a float
    if (dtype_Type(dtype) == DTYPE_BASE_SINGLE) value = static_cast<double>(static_cast<float>(value));
    char buf[32];
    std::snprintf(buf, sizeof buf, "0x%016llX", static_cast<unsigned long long>(std::bit_cast<uint64_t>(value)));
    return buf;
}

// Exactly count bytes are written: "ab" with a count of 4 gives ab\00\00. Longer input is cut, and
// with a count equal to its length no zero is added at the end.
std::string llvm_ZStringConst(const std::string& bytes, int64_t count) {
    std::string s;
    const int64_t n = std::min<int64_t>(count, static_cast<int64_t>(bytes.size()));
    for (int64_t i = 0; i < n; ++i) {
        const unsigned b = static_cast<unsigned char>(bytes[static_cast<size_t>(i)]);
        if (b < 32 || b > 126 || b == '\\' || b == '"') s += hex2(b);
        else s += static_cast<char>(b);
    }
    for (int64_t i = n; i < count; ++i) s += "\\00";
    return s;
}

std::string llvm_ConstAddress(SYMBOL* target, int64_t ofs) {
    std::string e;
    if (target->cls == SYMBOL_CLASS_PROC) {
        // llvm_CalleeText also notes the procedure as used, so a routine whose address appears
        // only in data is still declared. Its text may itself be a cast, which may stand inside
        // this one.
        e = "bitcast (" + llvm_FunctionType(target) + "* " + llvm_CalleeText(target) + " to i8*)";
    } else if (target->cls == SYMBOL_CLASS_LABEL) {
        err_ReportEx(21, "a label address in static data", 0, ERR_FLAG_COMMA);
        return "null";
    } else {
        SYMBOL* s = storageSymbol(target);
        const std::string name = llvm_SymName(s);
        // A local has no address until its procedure runs, so it cannot appear in a constant.
        // After the report, null keeps the surrounding text well formed.
        if (name[0] != '@') {
            err_ReportEx(21, "the address of a local in static data", 0, ERR_FLAG_COMMA);
            return "null";
        }
        llvm_NoteVarUsed(s);
        // The type may still be a mark at this point, so the finished text has to pass through
        // llvm_ResolveTypeMarks.
        e = "bitcast (" + llvm_GlobalType(s) + "* " + name + " to i8*)";
    }
    // Stepping over i8 makes the offset count bytes, whatever the target's own type is.
    if (ofs != 0) e = "getelementptr (i8, i8* " + e + ", i64 " + std::to_string(ofs) + ")";
    return e;
}
