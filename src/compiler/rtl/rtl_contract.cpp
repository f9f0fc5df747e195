// The runtime contract header: every runtime-table row as a C prototype in
// the types generated code passes on Linux x86-64 or on 32-bit Linux x86, so
// that a definition of our runtime library that disagrees with its row does
// not compile.
#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>

#include "rtl/rtl_table.hpp"

namespace {

// INTEGER, UINTEGER and ENUM are as wide as a pointer of the target.
int64_t contractPointerSize = 8;

// The C type of a data type without its mode (pointer levels included).
std::string cType(DTYPE dtype) {
    // A "no type" slot is handled before the base and pointer levels are taken apart. It becomes
    // an untyped pointer, in line with addParam in rtl_core.cpp, which declares such a slot as ANY
    // PTR.
    if (dtype == DTYPE_INVALID) return "void *";
    std::string base;
    // The switch settles only the base name; pointer levels are added after it. That is why
    // FIXSTRING and ZSTRING both give char, and why ANY gives a bare void, which is usable as a
    // result but needs a pointer level as a parameter.
    switch (dtype_Base(dtype)) {
        case DTYPE_BASE_ANY: base = "void"; break;
        case DTYPE_BASE_BOOLEAN: base = "int8_t"; break;
        case DTYPE_BASE_BYTE: base = "int8_t"; break;
        case DTYPE_BASE_UBYTE: base = "uint8_t"; break;
        case DTYPE_BASE_ZSTRING: base = "char"; break;
        case DTYPE_BASE_FIXSTRING: base = "char"; break;
        case DTYPE_BASE_SHORT: base = "int16_t"; break;
        case DTYPE_BASE_USHORT: base = "uint16_t"; break;
        case DTYPE_BASE_WSTRING: base = "uint32_t"; break;
        // This width follows the target set by rtl_ContractHeaderText, while LONG and LONGINT stay
        // at 32 and 64 bits on both targets. Pointer size 4 gives int32_t; any other value gives
        // int64_t.
        case DTYPE_BASE_INTEGER: base = contractPointerSize == 4 ? "int32_t" : "int64_t"; break;
        case DTYPE_BASE_UINTEGER: base = contractPointerSize == 4 ? "uint32_t" : "uint64_t"; break;
        case DTYPE_BASE_ENUM: base = contractPointerSize == 4 ? "int32_t" : "int64_t"; break;
        case DTYPE_BASE_LONG: base = "int32_t"; break;
        case DTYPE_BASE_ULONG: base = "uint32_t"; break;
        case DTYPE_BASE_LONGINT: base = "int64_t"; break;
        case DTYPE_BASE_ULONGINT: base = "uint64_t"; break;
        case DTYPE_BASE_SINGLE: base = "float"; break;
        case DTYPE_BASE_DOUBLE: base = "double"; break;
        case DTYPE_BASE_STRING: base = "ZVSTRING"; break;
        default: base = "void"; break;
    }
    int64_t ptrs = dtype_Ptrs(dtype);
    if (ptrs == 0) return base;
    // One star is added per level, so a ZSTRING with two levels becomes "char **". The final star
    // matters: addressOf and declarator look at the last character to decide on spacing.
    return base + " " + std::string(static_cast<size_t>(ptrs), '*');
}

// "T *" for a type passed by address.
std::string addressOf(DTYPE dtype) {
    std::string t = cType(dtype);
    return t.back() == '*' ? t + "*" : t + " *";
}

// A result of a procedure: strings come back as descriptors or wide buffers.
std::string resultType(DTYPE dtype) {
    // Without this test a STRING result would come out of cType as the struct ZVSTRING by value.
    // Parameters need no such case, since a BYREF STRING gets its star from addressOf.
    if (dtype_Type(dtype) == DTYPE_BASE_STRING) return "ZVSTRING *";
    if (dtype_Type(dtype) == DTYPE_BASE_WSTRING) return "uint32_t *";
    return cType(dtype);
}

// The passing mode decides the C form before the data type does. BYREF adds one pointer level, so
// a BYREF LONG is "int32_t *". BYDESC and VARARG ignore the slot's type altogether, and the
// remaining modes pass the plain type.
std::string paramType(const RTL_PARAM_ENTRY& slot) {
    switch (slot.mode) {
        case SYM_PARAM_MODE_BYREF: return addressOf(dtype_Type(slot.dtype));
        case SYM_PARAM_MODE_BYDESC: return "ZVARRAY *";
        case SYM_PARAM_MODE_VARARG: return "...";
        default: return cType(dtype_Type(slot.dtype));
    }
}

// "name(params)" joined to a result C type: "void *f(int)" / "int32_t f(void)".
std::string declarator(const std::string& result, const std::string& name, const std::string& params) {
    std::string head = result.back() == '*' ? result + name : result + " " + name;
    // An empty list is written as void because in C before C23 empty parentheses leave the
    // parameters unspecified, and a definition with other parameters would then still compile.
    return head + "(" + (params.empty() ? "void" : params) + ")";
}

// Slots and C parameters are not one to one: a procedure pointer takes its own slot, one per
// nested parameter and one for the nested result. The loop index is therefore also moved inside
// the body.
std::string paramList(const RTL_PROC_ENTRY& row) {
    std::string out;
    for (int64_t i = 0; i < row.paramCount; ++i) {
        const RTL_PARAM_ENTRY& slot = row.params[i];
        std::string t;
        // On a FUNCTION PTR slot the optional mark means that a nested signature follows, and
        // defval holds its parameter count instead of a default. A FUNCTION PTR slot without the
        // mark is printed by paramType like other types.
        if (dtype_Type(slot.dtype) == kFuncPtr && slot.optional) {
            // a procedure pointer of the signature in the slots that follow
            std::string inner;
            int64_t n = slot.defval;
            // Both the count and the end of the row bound the loop. With defval 2 at slot 0, slots
            // 1 and 2 become the nested parameters and slot 3 the result, giving text such as
            // "int32_t (*)(void *, int64_t)".
            for (int64_t k = 0; k < n && i + 1 < row.paramCount; ++k) {
                if (!inner.empty()) inner += ", ";
                inner += paramType(row.params[++i]);
            }
            // The index stays on the result slot, and the outer ++i then moves to the next real
            // parameter. A row that ends before its result slot yields ANY, printed as void.
            DTYPE result = i + 1 < row.paramCount ? row.params[++i].dtype : DTYPE_BASE_ANY;
            t = declarator(resultType(result), "(*)", inner);
        } else {
            t = paramType(slot);
        }
        if (!out.empty()) out += ", ";
        out += t;
    }
    return out;
}

std::string optionText(int64_t options) {
    static const std::pair<int64_t, const char*> names[] = {
        {RTL_OPT_OVERLOADED, "OVERLOADED"}, {RTL_OPT_ERRCHECK, "ERRCHECK"},       {RTL_OPT_MT, "MT"},
        {RTL_OPT_STRSUFFIX, "STRSUFFIX"},   {RTL_OPT_QBPREFIX, "QBPREFIX"},       {RTL_OPT_QBONLY, "QBONLY"},
        {RTL_OPT_NOTDEFLANG, "NOTDEFLANG"}, {RTL_OPT_DEFLANGONLY, "DEFLANGONLY"}, {RTL_OPT_CALLFREE, "CALLFREE"},
        {RTL_OPT_X86ONLY, "X86ONLY"},
    };
    std::string out;
    // Names come out in the order of the table above, whatever the bit values, so the header text
    // stays the same from run to run.
    for (const auto& [bit, name] : names)
        if (options & bit) out += std::string(out.empty() ? "" : " ") + name;
    return out;
}

// A default as the runtime receives it: a 32-bit parameter's default above
// the signed range arrives as its 32-bit pattern.
std::string defaultText(const RTL_PARAM_ENTRY& slot) {
    if (dtype_Type(slot.dtype) == DTYPE_BASE_STRING) return "\"\"";
    int64_t v = slot.defval;
    DTYPE t = dtype_Type(slot.dtype);
    // Only 32-bit types passed by value get the pattern form. Under BYREF the default is not
    // itself the 32-bit argument, so it is printed as a plain decimal.
    bool narrow = (t == DTYPE_BASE_LONG || t == DTYPE_BASE_ULONG) && slot.mode == SYM_PARAM_MODE_BYVAL;
    // A default of 4294967295 prints as "0xFFFFFFFF (arrives as -1)", and 2147483647 stays
    // decimal. The upper bound keeps the pattern within eight hex digits, so it fits the buffer
    // with its prefix and end mark.
    if (narrow && v > INT32_MAX && v <= UINT32_MAX) {
        char hex[16];
        std::snprintf(hex, sizeof hex, "0x%llX", static_cast<unsigned long long>(v));
        return std::string(hex) + " (arrives as " + std::to_string(static_cast<int32_t>(v)) + ")";
    }
    return std::to_string(v);
}

std::string defaultsText(const RTL_PROC_ENTRY& row) {
    std::string out;
    int64_t position = 0;
    for (int64_t i = 0; i < row.paramCount; ++i) {
        const RTL_PARAM_ENTRY& slot = row.params[i];
        // Counted per argument and before the optional test, so the numbers match the argument
        // positions of the printed prototype even when slots are skipped.
        ++position;
        if (dtype_Type(slot.dtype) == kFuncPtr && slot.optional) {
            // With a count of 2 at slot 0, i becomes 3, the nested result, and the loop's ++i goes
            // on to slot 4, reported as #2. This must agree with the slots paramList consumes.
            i += slot.defval + 1;  // the nested signature's slots are not arguments
            continue;
        }
        if (!slot.optional) continue;
        std::string value = defaultText(slot);
        out += std::string(out.empty() ? "" : ", ") + "#" + std::to_string(position) + " = " + value;
    }
    return out;
}

// What the builders pass where a row's default says otherwise.
const char* builderNote(const std::string& link) {
    static const std::pair<const char*, const char*> notes[] = {
        {"zv_StrInit", "the fixed-string flag is passed as -1 or 0"},
        {"zv_StrAssign", "the fixed-string flag is passed as -1 or 0"},
        {"zv_StrConcatAssign", "the fixed-string flag is passed as -1 or 0"},
        {"zv_StrConcatByref", "the fixed-string flag is passed as -1 or 0"},
        {"zv_DataReadStr", "the fixed-string flag is passed as -1 or 0"},
        {"zv_FileLineInput", "the fixed-string flag is passed as -1 or 0"},
        {"zv_InputString", "the fixed-string flag is passed as -1 or 0"},
        {"zv_LineInput", "the fixed-string, question and new-line flags are passed as -1 or 0"},
        {"zv_ASC", "a missing position is passed as 1; a position below 1 or past the end gives 0"},
        {"zv_WstrAsc", "a missing position is passed as 1; a position below 1 or past the end gives 0"},
    };
    // The match is on the whole link name, so a row with an alias is found by the alias. Rows
    // without a note give null, which appendRow tests.
    for (const auto& [name, note] : notes)
        if (link == name) return note;
    return nullptr;
}

void appendRow(std::string& out, const RTL_PROC_ENTRY& row) {
    // The alias, when there is one, is the symbol the linker sees, so it names the prototype. The
    // source-level name is then kept in the comment: the row "erl" is declared as
    // zv_ErrorGetLineNum with "erl" noted above it.
    std::string link = row.alias ? row.alias : row.name;
    std::string comment;
    if (link != row.name) comment += "\"" + std::string(row.name) + "\"";
    std::string options = optionText(row.options);
    if (!options.empty()) comment += (comment.empty() ? "" : "; ") + options;
    if (row.callconv == SYM_CALLCONV_CDECL) comment += (comment.empty() ? "" : "; ") + std::string("CDECL");
    std::string defaults = defaultsText(row);
    if (!defaults.empty()) comment += (comment.empty() ? "" : "; ") + std::string("defaults ") + defaults;
    if (const char* note = builderNote(link)) comment += (comment.empty() ? "" : "; ") + std::string(note);

    std::string proto = declarator(resultType(row.result), link, paramList(row));
    // rfind with start position 0 is a prefix test. Functions without the prefix are only
    // mentioned inside a comment, so the header cannot clash with the declarations in the C
    // library's own headers.
    if (link.rfind("zv_", 0) != 0) {
        // a C-library or compiler-support function: not the runtime's to define
        out += "/* from the C library: " + proto + (comment.empty() ? "" : " -- " + comment) + " */\n";
        return;
    }
    if (!comment.empty()) out += "/* " + comment + " */\n";
    out += proto + ";\n";
}

}  // namespace

std::string rtl_ContractHeaderText(int64_t pointerSize) {
    // Must be set before a row is formatted, because cType reads it. It is shared by the whole
    // file, so texts for two targets have to be made one after the other.
    contractPointerSize = pointerSize;
    std::string out =
        "/* The runtime library's contract with the compiler: one prototype per row of the\n"
        "   compiler's runtime tables, in the C types generated code passes on " +
        std::string(pointerSize == 4 ? "32-bit Linux x86" : "Linux x86-64") +
        ".\n"
        "   Generated at build time; every source of the runtime includes it, so a definition\n"
        "   that disagrees with its row does not compile.\n"
        "\n"
        "   A flag argument is true when it is not zero: some rows give a flag the default 1\n"
        "   while the compiler passes -1 for true and 0 for false; the values the compiler\n"
        "   passes stand (the notes below name those rows).\n"
        "   Strings: BYREF STRING parameters and STRING results are string descriptors; WSTRING\n"
        "   values are zero-terminated buffers of 32-bit characters. Arrays passed by\n"
        "   descriptor are ZVARRAY. The runtime defines struct ZVSTRING and struct ZVARRAY. */\n"
        "#ifndef ZV_CONTRACT_H\n"
        "#define ZV_CONTRACT_H\n"
        "\n"
        "#include <stdint.h>\n"
        "\n"
        "typedef struct ZVSTRING ZVSTRING;\n"
        "typedef struct ZVARRAY ZVARRAY;\n";
    // Both loops stop at an end row: null rows for the list, a null name for a table. The dialect
    // and CPU filters used at registration are not applied here, so the contract covers rows that
    // a given compilation leaves out.
    for (const RTL_TABLE_INFO* t = rtlAllTables; t->rows; ++t) {
        out += "\n/* ---- " + std::string(t->area) + " ---- */\n";
        for (const RTL_PROC_ENTRY* row = t->rows; row->name; ++row) appendRow(out, *row);
    }
    out += "\n#endif\n";
    return out;
}
