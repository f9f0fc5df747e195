// Variable storage and static data: locals get frame offsets, module-level
// and static variables ".bss" or ".data", string literals and static
// initialisers their directives, and the compile-time information its
// section.
#include <cinttypes>
#include <cstdio>

#include "backend/x86_64/g64_private.hpp"
#include "core/util.hpp"
#include "symbols/mangle.hpp"
#include "symbols/sym_udt.hpp"
#include "symbols/sym_var.hpp"
#include "symbols/symbols.hpp"

namespace {

// A variable with none of these attributes lives in the stack frame. One of them is enough to give
// it static storage, or none at all here if it is external.
constexpr SYM_ATTR kStorageMask = SYM_ATTR_SHARED | SYM_ATTR_STATIC | SYM_ATTR_COMMON | SYM_ATTR_EXTERN | SYM_ATTR_PUBLIC;

// Multiplies the extents of all dimensions, both bounds included: (1 to 3, 0 to 4) gives 3 * 5 =
// 15. Scalars, arrays without a bounds table and empty ranges count as one element.
int64_t elementCount(const SYMBOL* sym) {
    if (sym->cls != SYMBOL_CLASS_VAR && sym->cls != SYMBOL_CLASS_FIELD) return 1;
    int64_t n = 1;
    for (int64_t d = 0; d < sym->var.dims && sym->var.dimtb; ++d)
        n *= sym->var.dimtb[d].upper - sym->var.dimtb[d].lower + 1;
    return n < 1 ? 1 : n;
}

// A true result also guarantees a subtype, so callers may read its alignment without a check.
bool isUdt(const SYMBOL* sym) { return !dtype_IsPtr(sym->dtype) && dtype_Base(sym->dtype) == DTYPE_BASE_UDT && sym->subtype; }

std::string name(SYMBOL* sym) { return g64_SymName(sym); }

// The bytes as the text of an ".ascii" directive.
std::string asciiOf(const std::string& bytes) {
    std::string s = "\"";
    // The bytes are taken as unsigned, since a negative char would be printed as a long octal
    // number. Byte 200 becomes "\310".
    for (unsigned char c : bytes) {
        if (c == '"' || c == '\\') {
            s += '\\';
            s += static_cast<char>(c);
        } else if (c < 32 || c > 126) {
            char buf[8];
            // Three octal digits are written every time, so a digit that follows is not read as
            // part of the escape: byte 7 and then the character 1 give "\0071".
            std::snprintf(buf, sizeof buf, "\\%03o", c);
            s += buf;
        } else {
            s += static_cast<char>(c);
        }
    }
    return s + "\"";
}

// Wide units as bytes of the target's wide character, least significant first.
std::string wideBytes(const std::u32string& units, int64_t count, int64_t size) {
    const uint64_t maxUnit = size >= 4 ? 0xFFFFFFFFu : (uint64_t{1} << (8 * size)) - 1;
    std::string out;
    for (int64_t i = 0; i < count; ++i) {
        uint64_t c = units[static_cast<size_t>(i)];
        // A unit too large for the target's character becomes a question mark rather than being
        // cut to some other character. With 2-byte characters this happens to 0x1F600, while
        // 0x20AC is kept and written as AC 20.
        if (c > maxUnit) c = '?';
        for (int64_t b = 0; b < size; ++b) out += static_cast<char>((c >> (8 * b)) & 0xFF);
    }
    return out;
}

int64_t wcharSize() {
    int64_t w = dtypeInfo[DTYPE_BASE_WSTRING].size;
    // A size that is not positive would break the divisions by it, so 4 is used instead.
    return w > 0 ? w : 4;
}

void writeData(const std::string& line) { g64_WriteLine(line, G64_WRITE_RAW); }

void zeros(int64_t n) {
    // Callers pass the plain difference between room and content. When nothing is left to fill, no
    // directive is written.
    if (n > 0) writeData(".zero " + g64_Dec(n));
}

void declareLiteral(SYMBOL* sym) {
    if (!(sym->state & SYM_STATE_ACCESSED)) return;
    // Pointers get a value that matches no string type, so only true string literals are written
    // below.
    const int64_t base = dtype_IsPtr(sym->dtype) ? -1 : dtype_Base(sym->dtype);
    if (base != DTYPE_BASE_ZSTRING && base != DTYPE_BASE_WSTRING) return;
    g64_SetSection(".data");
    writeData(".align 8");
    const std::string n = name(sym);
    if (sym->attrib & SYM_ATTR_PUBLIC) writeData(".globl " + g64_NameDef(n));
    writeData(g64_NameDef(n) + ":");
    const int64_t length = sym->length < 1 ? 1 : sym->length;
    std::string bytes;
    if (base == DTYPE_BASE_WSTRING) {
        const int64_t w = wcharSize();
        const std::u32string units = util_UnescapeW(sym->var.wtext ? std::u32string_view(sym->var.wtext) : U"");
        // The length is in bytes and includes the terminator, so one character is held back. A
        // length of 12 with 4-byte characters leaves room for two units.
        int64_t count = std::min<int64_t>(length / w - 1, static_cast<int64_t>(units.size()));
        bytes = wideBytes(units, std::max<int64_t>(count, 0), w);
    } else {
        const std::string text = util_UnescapeZ(sym->var.text ? std::string_view(sym->var.text) : "");
        int64_t count = std::min<int64_t>(length - 1, static_cast<int64_t>(text.size()));
        bytes = text.substr(0, static_cast<size_t>(std::max<int64_t>(count, 0)));
    }
    writeData(".ascii " + asciiOf(bytes));
    // Fills up to the full length, which also supplies the terminating zero: length 6 and the text
    // "hello" give five bytes and one zero.
    zeros(length - static_cast<int64_t>(bytes.size()));
}

}  // namespace

int64_t g64_NextPow2(int64_t n) {
    // Zero or less gives zero, so callers that need a usable alignment raise the result to 1.
    // Otherwise 5 gives 8, and 8 stays 8. The loop stops at 2^62, because one more shift would
    // overflow the signed type.
    if (n <= 0) return 0;
    int64_t p = 1;
    while (p < n && p < (int64_t{1} << 62)) p <<= 1;
    return p;
}

// The order of the tests matters: literals first, then variables with a static initialiser, then
// those without storage here, then frame variables, and last the uninitialised static ones.
void g64_DeclareVariable(SYMBOL* sym) {
    if (!sym) return;
    const SYM_ATTR a = sym->attrib;
    if (a & SYM_ATTR_LITERAL) {
        declareLiteral(sym);
        return;
    }
    if (sym->var.init && (!(a & SYM_ATTR_LOCAL) || (a & SYM_ATTR_STATIC))) {
        // Unused initialised data is dropped unless it is public, since another module may refer
        // to it.
        if ((sym->state & SYM_STATE_ACCESSED) || (a & SYM_ATTR_PUBLIC)) {
            // The output part is switched for the data and put back afterwards, so that a
            // declaration in the middle of a procedure does not divert the code that follows.
            const int64_t saved = g64Ctx.part;
            g64Ctx.part = G64_PART_DATA;
            ir_EmitVarInitialiser(sym);
            g64Ctx.part = saved;
        }
        return;
    }
    if (a & (SYM_ATTR_DYNAMIC | SYM_ATTR_PARAMBYDESC)) return;
    if ((a & kStorageMask) == 0) {
        // A reference takes the 8 bytes of an address, whatever the size of the type it refers to.
        const int64_t elem = (a & SYM_ATTR_REF) ? 8 : sym->length;
        const int64_t total = elem * elementCount(sym);
        int64_t align;
        if (isUdt(sym))
            align = std::max<int64_t>(sym->subtype->udt.align, 4);
        else
            align = std::min<int64_t>(std::max<int64_t>(g64_NextPow2(elem), 1), 8);
        if (a & SYM_ATTR_REF) align = std::max<int64_t>(align, 8);
        // The slot's offset is stored in the symbol, where the debug entries for locals read it.
        // The alignment is at most 8 for plain types: a 12-byte element rounds up to 16 and is
        // then limited to 8.
        sym->ofs = g64_NewFrameSlot(total, align);
        return;
    }
    // An external variable is defined elsewhere and is only referred to by name.
    if (a & SYM_ATTR_EXTERN) return;

    const int64_t saved = g64Ctx.part;
    g64Ctx.part = G64_PART_DATA;
    g64_SetSection(".bss");
    // At least one byte is reserved, so that even a variable of length zero gets storage.
    const int64_t total = std::max<int64_t>(sym_ElementsLength(sym), 1);
    int64_t align = g64_NextPow2(isUdt(sym) ? sym->subtype->udt.align : ((a & SYM_ATTR_REF) ? 8 : sym->length));
    if (align > 8) align = 8;
    if (align < 1) align = 1;
    const std::string n = g64_NameDef(name(sym));
    if (g64Ctx.elf) {
        // On ELF the common directive alone would make the symbol global. Declaring it local first
        // keeps a private variable inside the module.
        if (!(a & (SYM_ATTR_COMMON | SYM_ATTR_PUBLIC))) writeData(".local " + n);
        writeData(".comm " + n + "," + g64_Dec(total) + "," + g64_Dec(align));
    } else if (a & SYM_ATTR_COMMON) {
        writeData(".comm " + n + "," + g64_Dec(total));
    } else if (a & SYM_ATTR_PUBLIC) {
        // COFF: a public variable is defined in the bss section itself
        writeData(".globl " + n);
        writeData(".balign " + g64_Dec(align));
        writeData(n + ":");
        writeData(".zero " + g64_Dec(total));
    } else {
        writeData(".lcomm " + n + "," + g64_Dec(total) + "," + g64_Dec(align));
    }
    g64Ctx.part = saved;
}

void g64_DeclareScopedVariable(SYMBOL* sym) {
    ++g64Ctx.indent;
    // Data descriptor variables are passed over here and get no storage from this call.
    if (!sym_IsDataDescVar(sym)) g64_DeclareVariable(sym);
    --g64Ctx.indent;
}

void g64_DeclareLocal(SYMBOL*, SYMBOL* sym) { g64_DeclareVariable(sym); }

void g64_DeclareScopeStatics(SYMBOL* first) {
    // The part is left on data when this returns. Unlike the declaration of a single variable,
    // nothing restores the former one, so a caller that goes on with code has to select its part
    // itself.
    g64Ctx.part = G64_PART_DATA;
    for (SYMBOL* s = first; s; s = s->next) {
        // Nested scopes are searched too, so a static declared deep inside a procedure is found.
        // Locals that are not static are ignored.
        if (s->cls == SYMBOL_CLASS_SCOPE) g64_DeclareScopeStatics(s->scp.locals.head);
        else if (s->cls == SYMBOL_CLASS_VAR && (s->attrib & SYM_ATTR_STATIC)) g64_DeclareScopedVariable(s);
    }
    g64Ctx.part = G64_PART_DATA;
}

// ---- static initialisers ---------------------------------------------------------------------

void g64_EmitVarIniBegin(SYMBOL* sym) {
    // Opens the variable with its alignment and label. The values written by the functions below
    // follow in the order of the calls, so together they must cover the variable's layout, padding
    // included.
    int64_t align;
    if (isUdt(sym)) align = sym->subtype->udt.align;
    else if (sym->attrib & SYM_ATTR_REF) align = 8;
    else align = dtype_Info(sym->dtype).size;
    if (align < 1) align = 1;
    // The limit is 16 bytes, and the result is rounded up to a power of two when it is written.
    if (align > 16) align = 16;
    g64_SetSection(".data");
    const std::string n = g64_NameDef(name(sym));
    if (sym->attrib & SYM_ATTR_PUBLIC) writeData(".globl " + n);
    writeData(".align " + g64_Dec(g64_NextPow2(align)));
    writeData(n + ":");
}

void g64_EmitInitInt(SYMBOL* sym, int64_t value) {
    DTYPE key = dtype_Type(sym->dtype);
    // Addresses are written with the size of the integer type, not with that of the type they
    // point to.
    if (dtype_IsPtr(key)) key = DTYPE_BASE_INTEGER;
    // Any value other than zero is stored as 1, so a true boolean has a single form in the data.
    if (key == DTYPE_BASE_BOOLEAN && value != 0) value = 1;
    int64_t size = dtype_Info(key).size;
    if (sym->attrib & SYM_ATTR_REF) size = 8;
    const char* directive = ".quad";
    uint64_t bits = static_cast<uint64_t>(value);
    switch (size) {
        case 1:
            directive = ".byte";
            // The mask drops the sign extension, so that -1 in a byte is written as 0xFF and not
            // as sixteen digits. The signed value remains readable in the remark at the end of the
            // line.
            bits &= 0xFF;
            break;
        case 2:
            directive = ".word";
            bits &= 0xFFFF;
            break;
        case 4:
            directive = ".long";
            bits &= 0xFFFFFFFFu;
            break;
        default: break;
    }
    char buf[32];
    std::snprintf(buf, sizeof buf, "0x%" PRIX64, bits);
    writeData(std::string(directive) + " " + buf + " # " + g64_Dec(value));
}

void g64_EmitInitFloat(SYMBOL* sym, double value) { writeData(g64_FloatConstText(value, dtype_Type(sym->dtype), true)); }

void g64_EmitInitAddress(SYMBOL*, SYMBOL* target, int64_t ofs) {
    std::string line = ".quad " + g64_SymRef(target);
    if (ofs > 0) line += "+" + g64_Dec(ofs);
    else if (ofs < 0) line += g64_Dec(ofs);
    writeData(line);
}

void g64_EmitInitPad(int64_t bytes) { zeros(bytes); }

void g64_EmitInitZString(int64_t declared, const char* text, int64_t length) {
    const std::string bytes = util_UnescapeZ(text ? std::string_view(text) : "");
    int64_t n = std::min<int64_t>(declared, length);
    // The shortest of the declared size, the given length and the unescaped text decides. A
    // declared size of 10 with the text "abc" writes 3 bytes and then 11 - 3 = 8 zeros.
    n = std::max<int64_t>(0, std::min<int64_t>(n, static_cast<int64_t>(bytes.size())));
    writeData(".ascii " + asciiOf(bytes.substr(0, static_cast<size_t>(n))));
    // the field holds declared + 1 bytes
    zeros(declared + 1 - n);
}

void g64_EmitInitWString(int64_t declared, const char32_t* text, int64_t length) {
    const std::u32string units = util_UnescapeW(text ? std::u32string_view(text) : U"");
    const int64_t w = wcharSize();
    int64_t n = std::min<int64_t>(declared, length);
    n = std::max<int64_t>(0, std::min<int64_t>(n, static_cast<int64_t>(units.size())));
    writeData(".ascii " + asciiOf(wideBytes(units, n, w)));
    // The same count in characters, turned into bytes: with 4-byte characters, 10 declared and 3
    // given, (11 - 3) * 4 = 32 zero bytes follow.
    zeros((declared + 1 - n) * w);
}

void g64_EmitCtInfo(const char* text) {
    const int64_t saved = g64Ctx.part;
    g64Ctx.part = G64_PART_DATA;
    g64_SetSection(".zvctinf");
    // The text goes between the quotes as it is, so quotes and backslashes in it must already be
    // escaped. Each entry ends with a zero byte that separates it from the next.
    writeData(".ascii \"" + std::string(text ? text : "") + "\\0\"");
    g64Ctx.part = saved;
}
