// Named constants, the shared literal variables of string, wide-string and
// numeric literals, and the source text of a literal.
#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "core/core.hpp"
#include "core/error.hpp"
#include "core/util.hpp"
#include "symbols/symbols.hpp"

namespace {

constexpr size_t kMaxSharedText = 122;   // longer zstring literals are never shared
constexpr size_t kMaxSharedWide = 15;    // longer wstring literals are never shared

constexpr SYM_ATTR kLiteralAttrib = SYM_ATTR_SHARED | SYM_ATTR_LITERAL | SYM_ATTR_CONST;

size_t wideLength(const char32_t* text) {
    size_t n = 0;
    while (text && text[n]) ++n;
    return n;
}

char* copyText(const char* text, size_t n) {
    auto* copy = static_cast<char*>(mem_Alloc(n + 1));
    if (n) std::memcpy(copy, text, n);
    copy[n] = 0;
    return copy;
}

char32_t* copyWide(const char32_t* text, size_t n) {
    auto* copy = static_cast<char32_t*>(mem_Alloc((n + 1) * sizeof(char32_t)));
    if (n) std::memcpy(copy, text, n * sizeof(char32_t));
    copy[n] = 0;
    return copy;
}

// An existing literal variable of this exact name and type.
SYMBOL* findLiteral(const std::string& name, DTYPE dtype) {
    SYM_CHAIN* chain = sym_LookupInNamespace(&symCtx.globalNs, name.c_str(), true, false);
    for (SYM_CHAIN* rec = chain; rec; rec = rec->next)
        for (SYMBOL* s = rec->sym; s; s = s->homnext)
            if (s->cls == SYMBOL_CLASS_VAR && (s->attrib & SYM_ATTR_LITERAL) && s->dtype == dtype) return s;
    return nullptr;
}

// A literal variable: global namespace, scope 0, case kept, no clash test,
// a fresh temporary name as alias.
SYMBOL* addLiteralVar(const std::string& name, DTYPE dtype, int64_t length) {
    std::string alias = sym_NewTempName();
    SYMBOL* sym = sym_NewSymbol(SYM_NEWOPT_KEEPCASE | SYM_NEWOPT_HASH | SYM_NEWOPT_NOCHECK, nullptr,
                                &symCtx.globalNs.ns.members, &symCtx.globalNs.ns.memberhash, SYMBOL_CLASS_VAR,
                                name.c_str(), alias.c_str(), dtype, nullptr, kLiteralAttrib, 0);
    sym->scope = 0;
    sym->length = length > 0 ? length : sym_TypeLength(dtype, nullptr);
    sym->var.elements = 1;
    sym->var.stmtid = coreEnv.stmtCount;
    return sym;
}

// The name of a wide literal: every character written so that two different
// texts never give the same name, whatever the target's wide-character size.
std::string wideLiteralName(const char32_t* text, size_t n) {
    std::string name = "{zvwc}";
    char hex[16];
    for (size_t i = 0; i < n; ++i) {
        char32_t c = text[i];
        if (c >= 32 && c < 127 && c != '\\') {
            name += static_cast<char>(c);
        } else {
            std::snprintf(hex, sizeof hex, "\\%08" PRIX32, static_cast<uint32_t>(c));
            name += hex;
        }
    }
    return name;
}

std::string hexDigits(uint64_t value, int digits) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "0x%0*" PRIX64, digits, value);
    return buf;
}

// The runtime's decimal text of a floating value.
std::string floatText(double value, bool single) {
    char buf[64];
    if (single)
        std::snprintf(buf, sizeof buf, "%.7g", static_cast<double>(static_cast<float>(value)));
    else
        std::snprintf(buf, sizeof buf, "%.16g", value);
    return buf;
}

}  // namespace

// ---- named constants -----------------------------------------------------------------------

SYMBOL* sym_AddConst(const char* name, DTYPE dtype, SYMBOL* subtype, SYM_CONSTVAL value, SYM_ATTR attrib) {
    SYMBOL* sym = sym_NewSymbol(SYM_NEWOPT_HASH, nullptr, nullptr, nullptr, SYMBOL_CLASS_CONST, name, nullptr,
                                dtype, subtype, attrib, 0);
    if (!sym) return nullptr;
    sym->con.val = value;
    sym->con.extra = 0;
    return sym;
}

SYMBOL* sym_AddOrRedefineConst(const char* name, DTYPE dtype, SYMBOL* subtype, SYM_CONSTVAL value,
                               SYM_ATTR attrib) {
    if (SYMBOL* sym = sym_AddConst(name, dtype, subtype, value, attrib)) return sym;
    SYMBOL* old = sym_LookupByClass(symCtx.currNs, name, SYMBOL_CLASS_CONST, false, false);
    // only a built-in constant may be redefined; a second definition of a
    // user constant fails whatever its value
    if (!old || !(old->state & SYM_STATE_OVERRIDABLE)) return nullptr;
    if (old->dtype == dtype && old->subtype == subtype && old->con.val.u == value.u) {
        old->state &= ~SYM_STATE_OVERRIDABLE;
        return old;
    }
    err_ReportWarning(39, name);
    sym_Unhash(old);
    return sym_AddConst(name, dtype, subtype, value, attrib);
}

SYMBOL* sym_CloneConst(SYMBOL* sym) {
    SYMBOL* copy = sym_NewSymbol(SYM_NEWOPT_NONE, nullptr, nullptr, nullptr, SYMBOL_CLASS_CONST, nullptr, nullptr,
                                 dtype_Type(sym->dtype), sym->subtype, sym->attrib, 0);
    copy->con.val = sym->con.val;
    copy->con.extra = 0;
    return copy;
}

void sym_DeleteConst(SYMBOL* sym) {
    if (sym) sym_FreeSymbol(sym);
}

std::string sym_ConstValueText(const SYMBOL* sym) {
    const SYM_CONSTVAL& v = sym->con.val;
    switch (dtype_Type(sym->dtype)) {
        case DTYPE_BASE_STRING:
        case DTYPE_BASE_FIXSTRING:
        case DTYPE_BASE_ZSTRING: return v.str && v.str->var.text ? v.str->var.text : "";
        case DTYPE_BASE_WSTRING: {
            // wide constants hold a wide literal: its text, one byte per character
            std::string text;
            if (v.str && v.str->var.wtext)
                for (const char32_t* p = v.str->var.wtext; *p; ++p) text += *p > 255 ? '?' : static_cast<char>(*p);
            return text;
        }
        case DTYPE_BASE_DOUBLE: return floatText(v.f, false);
        case DTYPE_BASE_SINGLE: return floatText(v.f, true);
        default: return dtype_Info(sym->dtype).isSigned ? std::to_string(v.i) : std::to_string(v.u);
    }
}

// ---- literal variables ------------------------------------------------------------------------

SYMBOL* sym_AddStringLiteral(const char* text, int64_t length) {
    if (!text) text = "";
    size_t n = std::strlen(text);
    if (length < 0) length = static_cast<int64_t>(n);
    std::string name = n > kMaxSharedText ? sym_NewTempName() : "{zvsc}" + std::string(text, n);
    if (SYMBOL* found = findLiteral(name, DTYPE_BASE_ZSTRING)) return found;
    SYMBOL* sym = addLiteralVar(name, DTYPE_BASE_ZSTRING, length + 1);
    sym->var.text = copyText(text, n);
    return sym;
}

SYMBOL* sym_AddWstringLiteral(const char32_t* text, int64_t length) {
    size_t n = wideLength(text);
    if (length < 0) length = static_cast<int64_t>(n);
    std::string name = n > kMaxSharedWide ? sym_NewTempName() : wideLiteralName(text, n);
    if (SYMBOL* found = findLiteral(name, DTYPE_BASE_WSTRING)) return found;
    SYMBOL* sym = addLiteralVar(name, DTYPE_BASE_WSTRING, (length + 1) * dtypeInfo[DTYPE_BASE_WSTRING].size);
    sym->var.wtext = copyWide(text, n);
    return sym;
}

SYMBOL* sym_AddNumLiteralVar(const char* text, DTYPE dtype) {
    if (!text) text = "";
    std::string name = "{zvnc}" + std::string(text);
    // equal texts of different types (the bits of a double and of a
    // longint) are different literals
    if (SYMBOL* found = findLiteral(name, dtype)) return found;
    SYMBOL* sym = addLiteralVar(name, dtype, 0);
    sym->var.text = copyText(text, std::strlen(text));
    return sym;
}

SYMBOL* sym_AddFloatLiteralVar(double value, DTYPE dtype) {
    return sym_AddNumLiteralVar(util_FloatBitsHex(value, dtype).c_str(), dtype);
}

SYMBOL* sym_AddHexLiteralVar(uint64_t bits, DTYPE dtype) {
    std::string text = dtype_Info(dtype).size == 8 ? hexDigits(bits, 16) : hexDigits(bits & 0xFFFFFFFFu, 8);
    return sym_AddNumLiteralVar(text.c_str(), dtype);
}

// ---- source text of a literal ------------------------------------------------------------------

std::string sym_EscapeLiteral(const SYMBOL* sym) {
    char buf[16];
    if (dtype_Type(sym->dtype) == DTYPE_BASE_WSTRING) {
        std::u32string marked = sym->var.wtext ? std::u32string(sym->var.wtext) : std::u32string();
        std::u32string chars = util_UnescapeW(marked);
        std::string text = "!\"";
        for (char32_t c : chars) {
            // beyond 16 bits no escape can hold the character
            if (c > 0xFFFF) {
                text += '?';
                continue;
            }
            std::snprintf(buf, sizeof buf, "\\u%04X", static_cast<unsigned>(c));
            text += buf;
        }
        return text + "\"";
    }
    std::string bytes = util_UnescapeZ(sym->var.text ? sym->var.text : "");
    if (bytes.find('\0') == std::string::npos) return "$\"" + bytes + "\"";
    std::string text = "!\"";
    for (unsigned char c : bytes) {
        std::snprintf(buf, sizeof buf, "\\x%02X", c);
        text += buf;
    }
    return text + "\"";
}

std::u32string sym_EscapeLiteralW(const SYMBOL* sym) {
    std::u32string chars;
    bool wide = dtype_Type(sym->dtype) == DTYPE_BASE_WSTRING;
    if (wide) {
        chars = util_UnescapeW(sym->var.wtext ? std::u32string(sym->var.wtext) : std::u32string());
        if (chars.find(U'\0') == std::u32string::npos) return U"$\"" + chars + U"\"";
    } else {
        std::string bytes = util_UnescapeZ(sym->var.text ? sym->var.text : "");
        for (unsigned char c : bytes) chars += static_cast<char32_t>(c);
    }
    std::u32string text = U"!\"";
    char buf[16];
    for (char32_t c : chars) {
        if (c > 0xFFFF) {
            // written as itself: a \u escape holds only 16 bits
            text += c;
            continue;
        }
        std::snprintf(buf, sizeof buf, "\\u%04X", static_cast<unsigned>(c));
        for (const char* p = buf; *p; ++p) text += static_cast<char32_t>(*p);
    }
    return text + U"\"";
}
