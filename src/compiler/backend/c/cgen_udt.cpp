// Record, enum and procedure-pointer type definitions. A record is written
// so that gcc lays it out exactly as the symbol table did: the members are
// placed by a model of gcc's layout rules, and wherever gcc would put a
// member elsewhere than the symbol table, explicit padding or a packed
// member mends it; every record is followed by compile-time checks of its
// size and of its named members' offsets.
#include <algorithm>
#include <unordered_map>

#include "backend/c/cgen_private.hpp"
#include "core/core.hpp"
#include "symbols/mangle.hpp"
#include "symbols/sym_udt.hpp"
#include "symbols/sym_var.hpp"
#include "symbols/symbols.hpp"

namespace {

int64_t alignUp(int64_t v, int64_t a) { return a <= 1 ? v : (v + a - 1) / a * a; }

bool isUnionUdt(const SYMBOL* udt) { return (udt->udt.udtflags & SYM_UDTFLAGS_UNION) != 0; }

// ---- the members of a record body ---------------------------------------------------------

enum MEMBER_KIND { MEMBER_FIELD, MEMBER_UNIT, MEMBER_WRAPPER };

// A field, a bitfield storage unit (its bitfields in order) or an anonymous
// union or struct inside the record.
struct MEMBER {
    MEMBER_KIND kind;
    SYMBOL* sym;                  // the field, the unit's first bitfield, or the wrapper's record
    std::vector<SYMBOL*> bits;    // the unit's bitfields
    std::vector<MEMBER> members;  // the wrapper's members
    int64_t ofs = 0;              // offset in the named record
};

bool isBitfield(const SYMBOL* f) { return f->var.bitwidth > 0; }

}  // namespace

std::vector<SYMBOL*> cgen_AnonChain(SYMBOL* field) {
    std::vector<SYMBOL*> chain;
    if (!field || field->cls != SYMBOL_CLASS_FIELD) return chain;
    for (SYMBOL* p = field->parent; p && sym_IsUdtClass(p) && (p->udt.udtflags & SYM_UDTFLAGS_ANON); p = p->parent)
        chain.push_back(p);
    std::reverse(chain.begin(), chain.end());
    return chain;
}

namespace {

// The chain of anonymous records from the record r down to the field's parent.
std::vector<SYMBOL*> wrapperChain(SYMBOL* r, SYMBOL* f) {
    std::vector<SYMBOL*> chain;
    for (SYMBOL* p = f->parent; p && p != r; p = p->udt.outer ? p->parent : nullptr) chain.push_back(p);
    std::reverse(chain.begin(), chain.end());
    return chain;
}

void addField(std::vector<MEMBER>& list, SYMBOL* owner, SYMBOL* f) {
    if (isBitfield(f)) {
        MEMBER* last = list.empty() ? nullptr : &list.back();
        if (!isUnionUdt(owner) && last && last->kind == MEMBER_UNIT && last->ofs == f->ofs &&
            last->sym->length == f->length && f->var.bitpos > 0) {
            last->bits.push_back(f);
            return;
        }
        list.push_back(MEMBER{MEMBER_UNIT, f, {f}, {}, f->ofs});
        return;
    }
    list.push_back(MEMBER{MEMBER_FIELD, f, {}, {}, f->ofs});
}

// The member tree of the record: fields in member order, grouped into units
// and into the anonymous records they belong to.
std::vector<MEMBER> collectMembers(SYMBOL* r) {
    std::vector<MEMBER> top;
    for (SYMBOL* f = sym_UdtFirstField(r); f; f = sym_UdtNextField(f)) {
        if (f->attrib & SYM_ATTR_DYNAMIC) continue;  // the descriptor field holds it
        std::vector<MEMBER>* list = &top;
        SYMBOL* owner = r;
        for (SYMBOL* w : wrapperChain(r, f)) {
            MEMBER* last = list->empty() ? nullptr : &list->back();
            if (!last || last->kind != MEMBER_WRAPPER || last->sym != w) {
                list->push_back(MEMBER{MEMBER_WRAPPER, w, {}, {}, f->ofs});
                last = &list->back();
            }
            last->ofs = std::min(last->ofs, f->ofs);
            list = &last->members;
            owner = w;
        }
        addField(*list, owner, f);
    }
    return top;
}

// ---- the layout model --------------------------------------------------------------------------

// gcc: a bitfield may not span more alignment units of its type than the type itself has.
bool excessUnitSpan(int64_t bitOfs, int64_t bits, int64_t alignBits, int64_t typeBits) {
    if (alignBits <= 0) return false;
    const int64_t o = bitOfs % alignBits;
    return (o + bits + alignBits - 1) / alignBits > typeBits / alignBits;
}

bool isStringLike(DTYPE type) {
    const int64_t t = dtype_Type(type);
    return t == DTYPE_BASE_ZSTRING || t == DTYPE_BASE_FIXSTRING || t == DTYPE_BASE_WSTRING;
}

int64_t elementCount(const SYMBOL* f) {
    if ((f->attrib & (SYM_ATTR_DYNAMIC | SYM_ATTR_PARAMBYDESC)) || f->var.dims <= 0 || !f->var.dimtb) return 1;
    int64_t n = 1;
    for (int64_t i = 0; i < f->var.dims; ++i) n *= f->var.dimtb[i].upper - f->var.dimtb[i].lower + 1;
    return n;
}

// Size and natural alignment of a field as the C declarator declares it.
CGEN_UDTLAYOUT fieldLayout(SYMBOL* f) {
    const DTYPE type = dtype_Type(f->dtype);
    CGEN_UDTLAYOUT l = cgen_FieldTypeLayout(type, f->subtype);
    if (!(f->attrib & SYM_ATTR_REF) && isStringLike(type) && !dtype_IsPtr(type)) {
        const int64_t unit = l.size > 0 ? l.size : 1;
        l.size = f->length / unit * unit;
    }
    l.size *= elementCount(f);
    return l;
}

struct WRITER {
    int64_t padCount = 0;
    int64_t nameCount = 0;
    std::unordered_map<const SYMBOL*, std::string> names;
};

struct FRAME_RESULT {
    std::vector<std::string> lines;
    int64_t size = 0;
    int64_t align = 1;
    bool ok = true;
};

std::string tabs(int64_t n) { return std::string(static_cast<size_t>(n), '\t'); }

// Padding bytes: unnamed bitfields in a struct, which initialisers skip; in a
// union (where they would add no size) an array after the union's members.
void addPad(FRAME_RESULT& fr, WRITER& w, int64_t indent, int64_t bytes, bool isUnion) {
    if (isUnion) {
        fr.lines.push_back(tabs(indent) + "uint8 __zv_pad$" + std::to_string(w.padCount++) + "[" +
                           std::to_string(bytes) + "];");
        return;
    }
    while (bytes > 0) {
        std::string line = tabs(indent) + "uint8 : 8";
        int64_t n = std::min<int64_t>(bytes, 16);
        bytes -= n;
        while (--n > 0) line += ", : 8";
        fr.lines.push_back(line + ";");
    }
}

bool isCIdentifier(const char* n) {
    if (!n || !*n || (*n >= '0' && *n <= '9')) return false;
    for (const char* c = n; *c; ++c)
        if (!((*c >= 'A' && *c <= 'Z') || (*c >= 'a' && *c <= 'z') || (*c >= '0' && *c <= '9') || *c == '_' ||
              *c == '$'))
            return false;
    return true;
}

// The name a field has in C: its own when it is a C identifier.
const std::string& fieldName(WRITER& w, const SYMBOL* f) {
    auto it = w.names.find(f);
    if (it != w.names.end()) return it->second;
    std::string name = isCIdentifier(f->name) ? std::string(f->name) : "__zv_field$" + std::to_string(w.nameCount++);
    return w.names.emplace(f, std::move(name)).first->second;
}

FRAME_RESULT layoutFrame(SYMBOL* owner, std::vector<MEMBER>& members, int64_t start, int64_t wantSize, int64_t pack,
                         bool packedMode, WRITER& w, int64_t indent);

// One field, placed at its wanted offset o (relative to the frame).
bool placeField(FRAME_RESULT& fr, SYMBOL* f, int64_t o, int64_t& pos, int64_t pack, bool packedMode, bool isUnion,
                WRITER& w, int64_t indent) {
    const CGEN_UDTLAYOUT l = fieldLayout(f);
    const DTYPE type = dtype_Type(f->dtype);
    const bool recordTyped = !dtype_IsPtr(type) && dtype_Base(type) == DTYPE_BASE_UDT && f->subtype;
    // the attributes of a plain translation
    std::string attr;
    int64_t eff = packedMode ? 1 : l.align;
    if (!packedMode) {
        const int64_t a = sym_TypeAlignment(type, f->subtype);
        const int64_t q = recordTyped ? f->subtype->udt.pack : 0;
        bool needsPack = false;
        if (pack > 0) needsPack = !(pack >= a || (recordTyped && q != 0 && pack >= q));
        if (needsPack) {
            attr = " __attribute__((packed, aligned(" + std::to_string(pack) + ")))";
            eff = pack;
        } else if (recordTyped) {
            int64_t aa = a;
            if (pack > 0 && pack < aa) aa = pack;
            if (q != 0 && aa > q) {
                attr = " __attribute__((aligned(" + std::to_string(aa) + ")))";
                eff = std::max(eff, aa);
            }
        }
    }
    if (isUnion) {
        // every member of a union starts at its beginning
        if (o != 0) return false;
        pos = 0;
    }
    if (alignUp(pos, eff) != o) {
        if (o < pos) return false;
        if (o > pos) {
            addPad(fr, w, indent, o - pos, isUnion);
            pos = o;
        }
        if (alignUp(pos, eff) != o) {
            attr = " __attribute__((packed))";
            eff = 1;
        }
    }
    fr.lines.push_back(tabs(indent) + cgen_TypeName(type, f->subtype) + " " + fieldName(w, f) + cgen_ArraySuffix(f) +
                       attr + ";");
    fr.align = std::max(fr.align, eff);
    pos = o + l.size;
    fr.size = std::max(fr.size, pos);
    return true;
}

std::string unnamedBits(DTYPE type, int64_t bits, bool packed) {
    return cgen_TypeName(type, nullptr) + " : " + std::to_string(bits) + (packed ? " __attribute__((packed))" : "") +
           ";";
}

// A bitfield storage unit at its wanted offset o: its bitfields, then an
// unnamed bitfield that fills the unit, so the next member starts where the
// symbol table closed the unit.
bool placeUnit(FRAME_RESULT& fr, MEMBER& m, int64_t o, int64_t& pos, bool packedMode, bool isUnion, WRITER& w,
               int64_t indent) {
    SYMBOL* first = m.sym;
    const DTYPE unitType = dtype_Type(first->dtype);
    const int64_t unitBits = first->length * 8;
    const int64_t typeBits = sym_TypeLength(unitType, nullptr) * 8;
    const int64_t alignBits = sym_TypeAlignment(unitType, nullptr) * 8;
    if (isUnion) {
        // every member of a union starts at its beginning
        if (o != 0) return false;
        pos = 0;
    }
    if (o < pos) return false;
    if (o > pos) {
        addPad(fr, w, indent, o - pos, isUnion);
        pos = o;
    }
    const bool packed = packedMode || excessUnitSpan(o * 8, unitBits, alignBits, typeBits);
    int64_t used = 0;
    for (SYMBOL* f : m.bits) {
        if (f->var.bitpos < used) return false;
        if (f->var.bitpos > used) fr.lines.push_back(tabs(indent) + unnamedBits(unitType, f->var.bitpos - used, packed));
        used = f->var.bitpos;
        const DTYPE type = dtype_Type(f->dtype);
        fr.lines.push_back(tabs(indent) + cgen_TypeName(type, f->subtype) + " " + fieldName(w, f) + " : " +
                           std::to_string(f->var.bitwidth) + (packed ? " __attribute__((packed))" : "") + ";");
        used += f->var.bitwidth;
        if (!packed) fr.align = std::max(fr.align, sym_TypeAlignment(type, nullptr));
    }
    if (used > unitBits) return false;
    if (isUnion) {
        pos = o + (used + 7) / 8;
    } else {
        if (used < unitBits) fr.lines.push_back(tabs(indent) + unnamedBits(unitType, unitBits - used, packed));
        pos = o + first->length;
    }
    fr.size = std::max(fr.size, pos);
    return true;
}

bool placeWrapper(FRAME_RESULT& fr, MEMBER& m, int64_t start, int64_t& pos, bool isUnion, bool packedMode,
                  WRITER& w, int64_t indent) {
    SYMBOL* anon = m.sym;
    const int64_t o = m.ofs - start;
    if (isUnion) {
        // every member of a union starts at its beginning
        if (o != 0) return false;
        pos = 0;
    }
    if (o < pos) return false;
    const int64_t padCount = w.padCount;
    FRAME_RESULT inner = layoutFrame(anon, m.members, m.ofs, anon->length, anon->udt.pack, packedMode, w, indent + 1);
    bool packedWrapper = packedMode;
    const bool fits = inner.ok && (alignUp(pos, inner.align) == o || alignUp(o, inner.align) == o);
    if (!fits) {
        w.padCount = padCount;
        inner = layoutFrame(anon, m.members, m.ofs, anon->length, anon->udt.pack, true, w, indent + 1);
        packedWrapper = true;
        if (!inner.ok) return false;
    }
    if (alignUp(pos, inner.align) != o) {
        addPad(fr, w, indent, o - pos, isUnion);
        pos = o;
    }
    fr.lines.push_back(tabs(indent) + (isUnionUdt(anon) ? "union" : "struct") +
                       (packedWrapper ? " __attribute__((packed))" : "") + " {");
    fr.lines.insert(fr.lines.end(), inner.lines.begin(), inner.lines.end());
    fr.lines.push_back(tabs(indent) + "};");
    fr.align = std::max(fr.align, inner.align);
    pos = o + inner.size;
    fr.size = std::max(fr.size, pos);
    return true;
}

FRAME_RESULT layoutFrame(SYMBOL* owner, std::vector<MEMBER>& members, int64_t start, int64_t wantSize, int64_t pack,
                         bool packedMode, WRITER& w, int64_t indent) {
    FRAME_RESULT fr;
    const bool isUnion = isUnionUdt(owner);
    int64_t pos = 0;
    for (MEMBER& m : members) {
        bool placed = false;
        switch (m.kind) {
            case MEMBER_FIELD:
                placed = placeField(fr, m.sym, m.ofs - start, pos, pack, packedMode, isUnion, w, indent);
                break;
            case MEMBER_UNIT: placed = placeUnit(fr, m, m.ofs - start, pos, packedMode, isUnion, w, indent); break;
            case MEMBER_WRAPPER: placed = placeWrapper(fr, m, start, pos, isUnion, packedMode, w, indent); break;
        }
        if (!placed) {
            fr.ok = false;
            return fr;
        }
    }
    // C rounds the size up to the record's alignment
    if (alignUp(fr.size, fr.align) != wantSize) {
        if (fr.size < wantSize && wantSize % fr.align == 0) {
            addPad(fr, w, indent, isUnion ? wantSize : wantSize - fr.size, isUnion);
            fr.size = wantSize;
        } else {
            fr.ok = false;
        }
    }
    fr.size = alignUp(fr.size, fr.align);
    return fr;
}

// The offset checks of the record's named fields.
void collectOffsetChecks(std::vector<MEMBER>& members, WRITER& w, std::vector<std::pair<std::string, int64_t>>& out) {
    for (MEMBER& m : members) {
        if (m.kind == MEMBER_FIELD) out.emplace_back(fieldName(w, m.sym), m.sym->ofs);
        else if (m.kind == MEMBER_WRAPPER) collectOffsetChecks(m.members, w, out);
    }
}

// The alignment the symbol table gives the record's length.
int64_t wantedAlign(const SYMBOL* r) {
    int64_t align = std::max<int64_t>(1, r->udt.align);
    if (r->udt.pack > 0 && r->udt.pack < align) align = r->udt.pack;
    while (align > 1 && r->length % align != 0) align /= 2;
    return align;
}

void writeRecordBody(SYMBOL* r) {
    std::vector<MEMBER> members = collectMembers(r);
    const int64_t pack = r->udt.pack;
    WRITER w;
    FRAME_RESULT fr = layoutFrame(r, members, 0, r->length, pack, false, w, 1);
    std::string attr;
    int64_t align = fr.align;
    if (!fr.ok) {
        // members placed byte by byte; the record keeps the symbol table's alignment
        w = WRITER{};
        fr = layoutFrame(r, members, 0, r->length, pack, true, w, 1);
        align = wantedAlign(r);
        attr = "__attribute__((packed, aligned(" + std::to_string(align) + "))) ";
        if (!fr.ok) {
            // a shape the model cannot place: the storage alone, so every
            // access through its offsets stays right
            fr.lines = {"\tuint8 __zv_struct_body[" + std::to_string(r->length) + "];"};
            members.clear();
        }
    }
    std::string head = cgen_StructKeyword(r);
    if (pack > 0 && core_GetOption(CORE_OPT_TARGETOS) == TARGET_OS_WIN32) head += "__attribute__((gcc_struct)) ";
    cgen_WriteLine(head + attr + cgen_StructTag(r) + " {", true);
    for (const std::string& line : fr.lines) cgen_WriteLine(line, true);
    cgen_WriteLine("};", true);
    cgenCtx.udtLayouts[r] = CGEN_UDTLAYOUT{r->length, align};

    const std::string name = cgen_StructName(r);
    cgen_StaticAssert("sizeof( " + name + " ) == " + std::to_string(r->length));
    std::vector<std::pair<std::string, int64_t>> checks;
    collectOffsetChecks(members, w, checks);
    for (const auto& [field, ofs] : checks)
        cgen_StaticAssert("__builtin_offsetof( " + name + ", " + field + " ) == " + std::to_string(ofs));
}

void emitFieldTypes(SYMBOL* r) {
    for (SYMBOL* f = sym_UdtFirstField(r); f; f = sym_UdtNextField(f)) {
        if (f->attrib & SYM_ATTR_DYNAMIC) continue;
        const DTYPE type = dtype_Type(f->dtype);
        const int64_t base = dtype_Base(type);
        if (base == DTYPE_BASE_UDT || base == DTYPE_BASE_ENUM || base == DTYPE_BASE_FUNCTION)
            cgen_TypeName(type, f->subtype);
    }
}

void udtBody(SYMBOL* r) {
    if (r->state & CGEN_STATE_INPROGRESS) {
        // a record reached again while its body is being written (through a
        // pointer, or a procedure-pointer field's parameter): only its
        // forward declaration can stand here
        if (!(r->state & CGEN_STATE_FWDDECLARED)) {
            r->state |= CGEN_STATE_FWDDECLARED;
            cgen_WriteLine(cgen_StructName(r) + ";", false);
        }
        return;
    }
    r->state |= CGEN_STATE_INPROGRESS;
    emitFieldTypes(r);
    if (!(r->state & CGEN_STATE_EMITTED)) {
        r->state |= CGEN_STATE_EMITTED;
        writeRecordBody(r);
    }
    r->state &= ~CGEN_STATE_INPROGRESS;
}

}  // namespace

std::string cgen_StructKeyword(const SYMBOL* sym) {
    if (!sym_IsUdtClass(sym)) return {};
    return isUnionUdt(sym) ? "union " : "struct ";
}

std::string cgen_StructTag(SYMBOL* sym) {
    if (sym_IsUdtClass(sym)) {
        const int64_t kind = (sym->udt.udtflags & SYM_UDTFLAGS_VALISTMASK) >> SYM_UDTFLAGS_VALISTSHIFT;
        if (kind >= 3 && kind <= 5 && sym->alias) return sym->alias;
    }
    return "$" + mangle_GetName(sym);
}

std::string cgen_StructName(SYMBOL* sym) { return cgen_StructKeyword(sym) + cgen_StructTag(sym); }

void cgen_StaticAssert(const std::string& expr) {
    if (!(cgenCtx.flags & CGEN_FLAG_STATICASSERT)) {
        cgenCtx.flags |= CGEN_FLAG_STATICASSERT;
        const int64_t was = cgen_SwitchSection(0);
        cgen_WriteLine("#define __ZV_STATIC_ASSERT( expr ) _Static_assert( expr, \"record layout: \" #expr )", true);
        cgen_RestoreSection(was);
    }
    cgen_WriteLine("__ZV_STATIC_ASSERT( " + expr + " );", false);
}

CGEN_UDTLAYOUT cgen_FieldTypeLayout(DTYPE dtype, SYMBOL* subtype) {
    const int64_t ptr = coreEnv.pointerSize > 0 ? coreEnv.pointerSize : (core_IsTarget64Bit() ? 8 : 4);
    if (dtype_IsPtr(dtype)) return {ptr, sym_TypeAlignment(dtype_Make(DTYPE_BASE_POINTER, 0), nullptr)};
    switch (dtype_Base(dtype)) {
        case DTYPE_BASE_ZSTRING:
        case DTYPE_BASE_FIXSTRING: return {1, 1};
        case DTYPE_BASE_WSTRING: {
            const int64_t w = dtypeInfo[DTYPE_BASE_WSTRING].size;
            return {w, w};
        }
        case DTYPE_BASE_STRING: return {3 * ptr, ptr};
        case DTYPE_BASE_UDT:
            if (subtype) {
                auto it = cgenCtx.udtLayouts.find(subtype);
                if (it != cgenCtx.udtLayouts.end()) return it->second;
                return {subtype->length, std::max<int64_t>(1, sym_TypeAlignment(DTYPE_BASE_UDT, subtype))};
            }
            return {0, 1};
        case DTYPE_BASE_FUNCTION: return {ptr, ptr};
        default: {
            const int64_t size = sym_TypeLength(dtype, subtype);
            return {size, std::max<int64_t>(1, sym_TypeAlignment(dtype, subtype))};
        }
    }
}

void cgen_EmitUdt(SYMBOL* s, bool) {
    if (!s || (s->state & CGEN_STATE_EMITTED)) return;
    int64_t section = 0;
    if (s->attrib & SYM_ATTR_LOCAL) {
        section = s->scope + 1;
        if (s->scope == 0 || (s->symtb && s->symtb->owner == sym_GlobalNamespace())) ++section;
        section = std::min(section, cgenCtx.current);
        if (section < 0) section = 0;
    }
    const int64_t was = cgen_SwitchSection(section);
    cgen_NoteDeclaration();
    switch (s->cls) {
        case SYMBOL_CLASS_ENUM:
            s->state |= CGEN_STATE_EMITTED;
            cgen_WriteLine("typedef " + cgen_TypeName(DTYPE_BASE_ENUM, nullptr) + " " + cgen_StructName(s) + ";", false);
            break;
        case SYMBOL_CLASS_STRUCT:
        case SYMBOL_CLASS_CLASS: udtBody(s); break;
        case SYMBOL_CLASS_PROC:
            if (s->state & SYM_STATE_PROCPTRTYPE) {
                if (s->state & CGEN_STATE_INPROGRESS) break;
                s->state |= CGEN_STATE_INPROGRESS;
                std::string text = cgen_DeclareSymbol(s, CGEN_DECL_PROCPTRTYPE);
                s->state &= ~CGEN_STATE_INPROGRESS;
                if (!(s->state & CGEN_STATE_EMITTED)) {
                    cgen_WriteLine("typedef " + text + ";", false);
                    s->state |= CGEN_STATE_EMITTED;
                }
            }
            break;
        default: break;
    }
    cgen_RestoreSection(was);
}
