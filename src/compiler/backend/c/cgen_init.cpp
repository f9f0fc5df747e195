// Static initialisers, collected into the text of a C brace initialiser and
// written with the variable's declaration at the end; and the compile-time
// information, one initialised character array in a section of its own.
#include <bit>

#include "backend/c/cgen_private.hpp"
#include "core/core.hpp"
#include "core/util.hpp"
#include "symbols/sym_udt.hpp"
#include "symbols/sym_var.hpp"
#include "symbols/symbols.hpp"

namespace {

void separator() {
    if (cgenCtx.initDepth > 0) cgenCtx.init += ", ";
}

// The element's type: the symbol's base type and pointer count, one pointer
// level more for a reference.
DTYPE elementType(const SYMBOL* s) {
    DTYPE t = dtype_Type(s->dtype);
    if (s->attrib & SYM_ATTR_REF) t = dtype_AddrOf(t);
    return t;
}

void openBrace() {
    ++cgenCtx.initDepth;
    cgenCtx.init += "{ ";
}

void closeBrace() {
    std::string& t = cgenCtx.init;
    if (t.size() >= 2 && t.compare(t.size() - 2, 2, ", ") == 0) t.resize(t.size() - 2);
    t += " }";
    --cgenCtx.initDepth;
    separator();
}

// The value of a field inside anonymous unions or structs stands inside
// their braces, so that gcc sees the initialiser's shape and needs no brace
// elision (which cannot leave a union early). Only a field of the record
// whose brace level is open takes such braces: the elements of an array
// level come with the array's own symbol.
void enterBlocks(CGEN_INITLEVEL& level, SYMBOL* s) {
    std::vector<SYMBOL*>& open = level.open;
    const std::vector<SYMBOL*> chain = cgen_AnonChain(s);
    size_t common = 0;
    while (common < open.size() && common < chain.size() && open[common] == chain[common]) ++common;
    while (open.size() > common) {
        closeBrace();
        open.pop_back();
    }
    for (size_t i = common; i < chain.size(); ++i) {
        openBrace();
        open.push_back(chain[i]);
    }
}

CGEN_INITLEVEL& currentLevel() {
    if (cgenCtx.initLevels.empty()) cgenCtx.initLevels.emplace_back();
    return cgenCtx.initLevels.back();
}

// The record whose fields a level's elements are.
SYMBOL* levelRecord(const SYMBOL* opener) {
    if (!opener) return nullptr;
    if (sym_IsUdtClass(opener)) return const_cast<SYMBOL*>(opener);
    if (!dtype_IsPtr(opener->dtype) && dtype_Base(opener->dtype) == DTYPE_BASE_UDT) return opener->subtype;
    return nullptr;
}

// The named record a field belongs to, above its anonymous blocks.
SYMBOL* namedRecordOf(const SYMBOL* f) {
    SYMBOL* p = f->parent;
    while (p && sym_IsUdtClass(p) && (p->udt.udtflags & SYM_UDTFLAGS_ANON)) p = p->parent;
    return p;
}

// An element for the symbol s at the current level. A field of a record
// given without a brace level of its own (its values listed among the outer
// record's) takes no braces for its blocks: C's brace elision places it.
void enterElement(SYMBOL* s) {
    CGEN_INITLEVEL& level = currentLevel();
    if (!s || s == level.opener || s->cls != SYMBOL_CLASS_FIELD) return;
    level.last = s;
    if (namedRecordOf(s) == levelRecord(level.opener)) enterBlocks(level, s);
}

// A text element carries no symbol: its field is the one that follows the
// level's last field as the initialiser list goes on (the parser's order:
// the next field that shares no union with it and that it does not cover),
// or the record's first field.
SYMBOL* nextTextField(const CGEN_INITLEVEL& level) {
    if (!level.last) return sym_UdtFirstField(levelRecord(level.opener));
    SYMBOL* f = level.last;
    SYMBOL* next = sym_UdtNextFieldNoOverlap(f);
    if (f->var.bitwidth <= 0) {
        const int64_t end = f->ofs + sym_ElementsLength(f);
        while (next && next->ofs < end && next->var.bitwidth <= 0) next = sym_UdtNextFieldNoOverlap(next);
    }
    return next;
}

void enterTextElement() {
    CGEN_INITLEVEL& level = currentLevel();
    if (SYMBOL* f = nextTextField(level)) enterElement(f);
}

void leaveBlocks() {
    CGEN_INITLEVEL& level = currentLevel();
    for (size_t n = level.open.size(); n > 0; --n) closeBrace();
    level.open.clear();
}

void appendValue(SYMBOL* s, CGEN_EXPR* e) {
    enterElement(s);
    cgenCtx.init += cgen_ExprString(cgen_CastExpr(elementType(s), s->subtype, e), false);
    separator();
}

}  // namespace

void cgen_InitBegin(SYMBOL* var) {
    cgenCtx.init.clear();
    cgenCtx.initDepth = 0;
    cgenCtx.initLevels.assign(1, CGEN_INITLEVEL{var, nullptr, {}});
}

void cgen_InitEnd(SYMBOL* var) {
    leaveBlocks();
    const std::string text = cgenCtx.init;
    cgenCtx.init.clear();
    cgen_DeclareVariable(false, var, &text);
}

void cgen_InitInt(SYMBOL* s, int64_t value) {
    const DTYPE t = elementType(s);
    if (dtype_Type(t) == DTYPE_BASE_BOOLEAN && value != 0) value = 1;
    appendValue(s, cgen_IntExpr(value, t));
}

void cgen_InitFloat(SYMBOL* s, double value) { appendValue(s, cgen_FloatExpr(value, dtype_Base(s->dtype))); }

void cgen_InitAddress(SYMBOL* s, SYMBOL* target, int64_t offset) { appendValue(s, cgen_AddressExpr(target, offset)); }

void cgen_InitZString(int64_t room, const char* literal, int64_t length) {
    enterTextElement();
    const std::string bytes = util_UnescapeZ(literal ? literal : "");
    int64_t n = std::min(room, length);
    n = std::max<int64_t>(0, std::min<int64_t>(n, static_cast<int64_t>(bytes.size())));
    cgen_ZStringLiteral(cgenCtx.init, bytes.data(), n + 1);
    separator();
}

void cgen_InitWString(int64_t room, const char32_t* literal, int64_t length) {
    const std::u32string units = util_UnescapeW(literal ? std::u32string_view(literal) : U"");
    int64_t n = std::min(room, length);
    n = std::max<int64_t>(0, std::min<int64_t>(n, static_cast<int64_t>(units.size())));
    const int digits = static_cast<int>(2 * util_TargetWcharSize());
    const uint64_t maxUnit = digits >= 8 ? 0xFFFFFFFFu : (uint64_t{1} << (4 * digits)) - 1;
    static const char kHex[] = "0123456789ABCDEF";
    enterTextElement();
    std::string& out = cgenCtx.init;
    out += "{ ";
    for (int64_t i = 0; i < n; ++i) {
        if (i > 0) out += ", ";
        uint64_t c = units[static_cast<size_t>(i)];
        if (c > maxUnit) c = '?';
        out += "L'";
        if (c < 32 || c > 126 || c == '\\' || c == '\'') {
            out += "\\x";
            for (int d = digits - 1; d >= 0; --d) out += kHex[(c >> (4 * d)) & 0xF];
        } else {
            out += static_cast<char>(c);
        }
        out += "'";
    }
    out += " }";
    separator();
}

void cgen_InitPad(int64_t) {}

void cgen_InitGroupOpen(SYMBOL* elem, int64_t) {
    enterElement(elem);
    openBrace();
    cgenCtx.initLevels.push_back(CGEN_INITLEVEL{elem, nullptr, {}});
}

void cgen_InitGroupClose() {
    leaveBlocks();
    if (cgenCtx.initLevels.size() > 1) cgenCtx.initLevels.pop_back();
    closeBrace();
}

void cgen_CtInfoBegin() {
    cgen_WriteLine("", true);
    cgenCtx.ctinfo = "static const char ";
    cgenCtx.ctinfo += core_GetOption(CORE_OPT_TARGETOS) == TARGET_OS_DARWIN
                          ? "__attribute__((used, section(\"__DATA,zvctinf\"))) "
                          : "__attribute__((used, section(\".zvctinf\"))) ";
    cgenCtx.ctinfo += "__zvctinf[] = \"";
    cgenCtx.ctinfoSeparator = false;
}

void cgen_CtInfoText(const char* text) {
    // each text ends in a NUL: an octal escape of three digits never takes
    // the next character in
    if (cgenCtx.ctinfoSeparator) cgenCtx.ctinfo += "\\000";
    cgenCtx.ctinfo += text ? text : "";
    cgenCtx.ctinfoSeparator = true;
}

void cgen_CtInfoEnd() {
    // the literal's own terminator ends the last text
    std::string& t = cgenCtx.ctinfo;
    t += "\";";
    cgen_WriteLine(t, true);
    t.clear();
}
