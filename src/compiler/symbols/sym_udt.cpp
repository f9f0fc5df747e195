// User-defined types: creation, field layout with the target's alignment,
// packing, bitfields, unions, dynamic-array fields and nested anonymous
// blocks; the end of a type; copies, deletion and walking the fields.
#include <algorithm>
#include <iterator>

#include "ast/ast.hpp"
#include "core/core.hpp"
#include "core/error.hpp"
#include "symbols/mangle.hpp"
#include "symbols/sym_enum.hpp"
#include "symbols/sym_namespace.hpp"
#include "symbols/sym_udt.hpp"
#include "symbols/sym_var.hpp"
#include "symbols/symbols.hpp"

namespace {

constexpr uint64_t kMemberBuckets = 16;
// Exclusive bound: a type can be at most 0x7FFFFFFF bytes long.
constexpr int64_t kUdtSizeLimit = 0x80000000;

bool isUnion(const SYMBOL* udt) { return (udt->udt.udtflags & SYM_UDTFLAGS_UNION) != 0; }
bool isAnon(const SYMBOL* udt) { return (udt->udt.udtflags & SYM_UDTFLAGS_ANON) != 0; }

// The last member of the list that is a field.
SYMBOL* lastField(SYMBOL* udt) {
    for (SYMBOL* s = udt->udt.members.tail; s; s = s->prev)
        if (s->cls == SYMBOL_CLASS_FIELD) return s;
    return nullptr;
}

// Element count of a dimension table, saturated so that an absurd table
// cannot wrap into a small size (the size check then refuses it).
int64_t tableElements(int64_t dims, const SYM_DIMENSION* dimtb) {
    // A scalar field has no table and counts as one element.
    if (dims <= 0 || !dimtb) return 1;
    uint64_t total = 1;
    for (int64_t i = 0; i < dims; ++i) {
        // Bounds 0 to 9 give 9 - 0 + 1 = 10. The difference is taken in 128 bits because extreme
        // 64-bit bounds would overflow. An ellipsis bound counts as one element.
        __int128 wide = dimtb[i].upper == SYM_DIM_ELLIPSIS
                            ? 1
                            : static_cast<__int128>(dimtb[i].upper) - static_cast<__int128>(dimtb[i].lower) + 1;
        // Reversed bounds such as 5 to 3 give -1 and are saturated as well.
        if (wide < 0 || wide > INT64_MAX) return INT64_MAX;
        if (__builtin_mul_overflow(total, static_cast<uint64_t>(wide), &total) ||
            total > static_cast<uint64_t>(INT64_MAX))
            return INT64_MAX;
    }
    return static_cast<int64_t>(total);
}

// An overflowing product becomes INT64_MAX, which lies far above kUdtSizeLimit and is therefore
// refused by sym_CheckUdtSize.
int64_t saturatedProduct(int64_t a, int64_t b) {
    int64_t r;
    return __builtin_mul_overflow(a, b, &r) ? INT64_MAX : r;
}

// The integer type of a bitfield that fits into 1 or 2 padding bytes, with
// the signedness of the declared type.
DTYPE paddingBitfieldType(DTYPE dtype, int64_t pad) {
    bool isSigned = dtype_Info(dtype).isSigned != 0;
    DTYPE base;
    if (pad == 1)
        base = isSigned ? DTYPE_BASE_BYTE : DTYPE_BASE_UBYTE;
    else if (pad == 2)
        base = isSigned ? DTYPE_BASE_SHORT : DTYPE_BASE_USHORT;
    else
        return dtype;
    // Replaces only the base type bits, so the other bits of the declared type survive.
    return (dtype & ~DTYPE_MASK_TYPE) | base;
}

// Anonymous blocks are merged into the type around them, so the flag goes to the nearest enclosing
// type that is not anonymous.
void setFlagOnNamed(SYMBOL* udt, uint32_t flag) {
    if (SYMBOL* named = sym_UdtNamedParent(udt)) named->udt.udtflags |= flag;
}

// Construction and destruction needs of the new field, and the errors of
// fields that a union or nested block cannot hold.
void checkFieldKind(SYMBOL* udt, SYMBOL* field, SYM_ATTR attrib) {
    // Dynamic arrays, strings and members with constructors or destructors need generated code in
    // the owning type. A union or anonymous block reports an error instead and its need flag stays
    // clear; the field itself has already been added and remains.
    bool restricted = isUnion(udt) || isAnon(udt);
    constexpr uint32_t kNeeds = SYM_UDTFLAGS_NEEDSCTOR | SYM_UDTFLAGS_NEEDSDTOR | SYM_UDTFLAGS_HASPTRS;
    DTYPE type = dtype_Type(field->dtype);
    if (attrib & SYM_ATTR_DYNAMIC) {
        if (restricted)
            err_Report(162);
        else
            udt->udt.udtflags |= kNeeds;
    } else if (type == DTYPE_BASE_STRING) {
        if (restricted)
            err_Report(161);
        else
            udt->udt.udtflags |= kNeeds;
    } else if (type == DTYPE_BASE_UDT && sym_IsUdtClass(field->subtype)) {
        SYMBOL* sub = field->subtype;
        // Pointers are allowed in unions and blocks, so this flag is passed to the named type
        // without a check.
        if (sub->udt.udtflags & SYM_UDTFLAGS_HASPTRS) setFlagOnNamed(udt, SYM_UDTFLAGS_HASPTRS);
        if (sym_TypeHasCtor(field->dtype, sub)) {
            if (restricted)
                err_Report(163);
            else
                udt->udt.udtflags |= SYM_UDTFLAGS_NEEDSCTOR;
        }
        if (sym_TypeHasDtor(field->dtype, sub)) {
            if (restricted)
                err_Report(164);
            else
                udt->udt.udtflags |= SYM_UDTFLAGS_NEEDSDTOR;
        }
    }
    if (dtype_IsPtr(field->dtype)) setFlagOnNamed(udt, SYM_UDTFLAGS_HASPTRS);
}

// The calling convention of the members generated at the end of a type.
int64_t implicitCallConv() {
    // THISCALL applies only when all four hold: C++ mangling, a win32 target, 32-bit code and the
    // option that disables it left off. Otherwise the members are CDECL.
    if (symCtx.externMode == SYM_MANGLING_CPP && core_GetOption(CORE_OPT_TARGETOS) == TARGET_OS_WIN32 &&
        !core_IsTarget64Bit() && core_GetOption(CORE_OPT_NOTHISCALL) == 0)
        return SYM_CALLCONV_THISCALL;
    return SYM_CALLCONV_CDECL;
}

bool onParentChain(const SYMBOL* udt, const SYMBOL* sym) {
    // The search starts at the parent, so a symbol does not count as its own ancestor.
    for (const SYMBOL* p = sym->parent; p; p = p->parent)
        if (p == udt) return true;
    return false;
}

}  // namespace

// ---- creation --------------------------------------------------------------------------------

SYMBOL* sym_AddStruct(SYM_SYMTB* symtb, SYM_HASHTB* hashtb, SYMBOL* outer, const char* name, const char* alias,
                      bool isUnionType, int64_t pack, bool open, SYM_ATTR attrib, int64_t options) {
    // Inside an extern block the name as written also serves as the alias when none was given.
    if (!alias && symCtx.externMode != 0) alias = name;
    SYMBOL* udt = sym_NewSymbol(options | SYM_NEWOPT_HASH, nullptr, symtb, hashtb, SYMBOL_CLASS_STRUCT, name, alias,
                                DTYPE_BASE_UDT, nullptr, attrib, 0);
    if (!udt) return nullptr;
    SYM_UDTPART& u = udt->udt;
    u.udtflags = isUnionType ? uint32_t(SYM_UDTFLAGS_UNION) : 0u;
    u.members = SYM_SYMTB{udt, nullptr, nullptr};
    u.memberhash = SYM_HASHTB{};
    // An anonymous block gets no hash table. sym_AddField enters its field names in the table of
    // the named type, which makes them reachable without a qualifier and makes a clash with the
    // outer fields visible.
    if (outer) {
        u.outer = outer;
        u.udtflags |= SYM_UDTFLAGS_ANON;
    } else {
        u.outer = nullptr;
        u.memberhash.owner = udt;
        hash_Init(&u.memberhash.tb, kMemberBuckets, false);
    }
    // A pack of 0 means natural alignment. The QB dialect defaults to 1, which removes all
    // padding, except on the JS target.
    if (pack == 0 && core_GetOption(CORE_OPT_LANG) == DIALECT_QB && core_GetOption(CORE_OPT_TARGETOS) != TARGET_OS_JS)
        pack = 1;
    u.pack = static_cast<uint8_t>(std::clamp<int64_t>(pack, 0, 255));
    u.align = 1;
    u.bitpos = 0;
    u.unpadlen = 0;
    // Stays invalid until sym_EndStruct has the final layout to classify.
    u.retclass = DTYPE_INVALID;
    u.regclass = SYM_REGCLASS_NONE;
    u.dbgtypenum = -1;
    u.ext = nullptr;
    u.base = nullptr;
    u.nsext = nullptr;
    udt->ofs = 0;
    udt->length = 0;
    // A type opened here has entered a nesting level and must be ended with leave set; one created
    // with open false is ended with leave false.
    if (open) {
        udt->state |= SYM_STATE_UDTOPEN;
        sym_NestEnter(udt, false);
    }
    return udt;
}

SYMBOL* sym_UdtNamedParent(SYMBOL* udt) {
    while (udt && isAnon(udt)) udt = udt->udt.outer;
    return udt;
}

// ---- alignment and limits --------------------------------------------------------------------

int64_t sym_FieldPadding(int64_t ofs, int64_t pack, DTYPE dtype, const SYMBOL* subtype) {
    // Works for alignments that are powers of two. With alignment 4, offset 5 gives 4 - 1 = 3
    // bytes, while offset 8 gives 4 - 0 = 4, which the mask turns into 0.
    int64_t a = sym_TypeAlignment(dtype, subtype);
    // Pack can lower an alignment but never raise it: pack 2 caps 4 to 2, so offset 5 needs only 1
    // byte.
    if (pack != 0 && a >= pack) a = pack;
    if (a <= 1) return 0;
    return (a - 1) & (a - (ofs & (a - 1)));
}

// Reports error 51 on failure and changes nothing; the callers then leave the offset where it was.
bool sym_CheckUdtSize(int64_t ofs, int64_t length, int64_t pad) {
    // each term below the limit first, so the sum cannot overflow
    if (ofs >= 0 && length >= 0 && pad >= 0 && ofs < kUdtSizeLimit && length < kUdtSizeLimit && pad < kUdtSizeLimit &&
        ofs + length + pad < kUdtSizeLimit)
        return true;
    err_Report(51);
    return false;
}

bool sym_CheckBitfield(SYMBOL*, DTYPE dtype, int64_t length, int64_t bits) {
    // A 4-byte type takes 1 to 32 bits. Zero-width fields are refused.
    if (bits < 1 || bits > length * 8) return false;
    switch (dtype_Type(dtype)) {
        case DTYPE_BASE_BOOLEAN:
        case DTYPE_BASE_BYTE:
        case DTYPE_BASE_UBYTE:
        case DTYPE_BASE_SHORT:
        case DTYPE_BASE_USHORT:
        case DTYPE_BASE_INTEGER:
        case DTYPE_BASE_UINTEGER:
        case DTYPE_BASE_LONG:
        case DTYPE_BASE_ULONG: return true;
        case DTYPE_BASE_LONGINT:
        // 64-bit storage units are accepted only where the target has 64-bit registers.
        case DTYPE_BASE_ULONGINT: return core_IsTarget64Bit();
        default: return false;
    }
}

// ---- fields ------------------------------------------------------------------------------------

SYMBOL* sym_AddField(SYMBOL* udt, const char* name, int64_t dims, const SYM_DIMENSION* dimtb, DTYPE dtype,
                     SYMBOL* subtype, int64_t length, int64_t bits, SYM_ATTR attrib) {
    // Places one field and advances the layout. It first decides whether the field needs new
    // storage, then computes padding and offset, creates the symbol, and finally moves udt->ofs
    // and udt->length. In a union udt->ofs stays 0, so the fields all start there and only the
    // length grows.
    SYM_UDTPART& u = udt->udt;
    if (length <= 0) length = sym_TypeLength(dtype, subtype);
    if (bits < 0) bits = 0;

    // Cleared when the field takes no storage of its own: an array on its descriptor, a bitfield
    // in an open unit, or a field refused for its size.
    bool advance = true;
    int64_t ofs = udt->ofs;
    SYMBOL* descField = nullptr;
    if (attrib & SYM_ATTR_DYNAMIC) {
        // the descriptor holds the array; the array field sits on it
        descField = sym_AddField(udt, name, 0, nullptr, DTYPE_BASE_UDT, sym_ArrayDescType(dims, dtype, subtype), 0, 0,
                                 SYM_ATTR_DESCRIPTOR);
        if (!descField) return nullptr;
        ofs = descField->ofs;
        advance = false;
    }

    if (bits > 0) {
        u.udtflags |= SYM_UDTFLAGS_HASBITFIELDS;
        // A bitpos other than 0 means the previous field was a bitfield whose storage unit is
        // still open.
        SYMBOL* last = u.bitpos != 0 ? lastField(udt) : nullptr;
        // In a 32-bit unit at bit 28, 4 more bits still fit (32), but 5 would make 33 and start a
        // new unit at bit 0.
        if (!last || u.bitpos + bits > last->length * 8) {
            u.bitpos = 0;
        } else {
            // shares the storage unit of the previous bitfield
            if (last->length != length) {
                // The first bitfield fixes the size of the unit, so one of another length takes
                // over its type and length.
                dtype = (dtype & ~DTYPE_MASK_TYPE) | dtype_Type(last->dtype);
                length = last->length;
            }
            ofs = last->ofs;
            advance = false;
        }
    } else {
        // An ordinary field closes the open unit; the next bitfield starts a new one.
        u.bitpos = 0;
    }

    int64_t elements = tableElements(dims, dimtb);
    if (advance) {
        int64_t pad = sym_FieldPadding(udt->ofs, u.pack, dtype, subtype);
        // A ULONG bitfield of 12 bits at offset 2 has 2 bytes of padding before it under natural
        // alignment. 16 bits are enough, so it becomes a USHORT at offset 2 instead of starting at
        // offset 4. The MS layout option turns this off.
        if (pad > 0 && bits > 0 && core_GetOption(CORE_OPT_MSBITFIELDS) == 0 && pad * 8 >= bits) {
            // the bitfield goes into the padding bytes
            length = pad;
            pad = 0;
            dtype = paddingBitfieldType(dtype, length);
        }
        if (sym_CheckUdtSize(udt->ofs, saturatedProduct(length, elements), pad))
            ofs = udt->ofs + pad;
        else
            advance = false;
        // Records the alignment without pack; sym_FieldPadding applies pack when the type is
        // padded at its end.
        u.align = std::max(u.align, sym_TypeAlignment(dtype, subtype));
    }

    SYMBOL* named = sym_UdtNamedParent(udt);
    // The descriptor carries the same name as its array, so only the array is entered in the hash
    // table.
    bool hashed = !(attrib & SYM_ATTR_DESCRIPTOR);
    SYMBOL* field = sym_NewSymbol(hashed ? SYM_NEWOPT_HASH : SYM_NEWOPT_NONE, nullptr, &u.members,
                                  named ? &named->udt.memberhash : nullptr, SYMBOL_CLASS_FIELD, name, nullptr, dtype,
                                  subtype, attrib | (udt->attrib & SYM_ATTR_LOCAL), 0);
    if (!field) {
        if (descField) sym_DeleteSymbol(descField, false);
        return nullptr;
    }
    field->length = length;
    field->ofs = ofs;
    sym_InitVarFields(field);
    sym_SetVarDims(field, dims, dimtb);
    // Links the pair in both directions, so that either can be reached from the other. The
    // initialiser needs the array's dimensions and is therefore built after sym_SetVarDims.
    if (descField) {
        field->var.descvar = descField;
        field->var.desctype = descField->subtype;
        descField->var.descof = field;
        descField->var.init = ast_BuildArrayDescIni(descField, field, nullptr);
    }
    field->var.bitpos = u.bitpos;
    field->var.bitwidth = bits;

    checkFieldKind(udt, field, attrib);

    int64_t total = sym_ElementsLength(field);
    // Fields that took no new storage leave the length alone, since their bytes have already been
    // counted.
    if (isUnion(udt)) {
        field->state |= SYM_STATE_UNIONFIELD;
        if (advance) udt->length = std::max(udt->length, total);
    } else {
        if (advance) {
            udt->ofs = ofs + total;
            udt->length = udt->ofs;
        }
        // Counted for structs only; in a union bitpos stays 0, so each bitfield begins at bit 0.
        u.bitpos = static_cast<uint8_t>(u.bitpos + bits);
    }
    // The parent is the block the field was declared in, even when its name went to the named
    // type. sym_CommonUdtParent depends on this to find overlapping fields.
    field->parent = udt;
    return field;
}

// The base is embedded as an ordinary field at the current offset, so this must run before other
// fields are added if the base is to lie at offset 0.
void sym_SetBaseType(SYMBOL* udt, SYMBOL* base) {
    SYMBOL* field = sym_AddField(udt, "base$", 0, nullptr, DTYPE_BASE_UDT, base, 0, 0, 0);
    udt->udt.base = field;
    sym_ImportNamespace(base, udt);
    // The derived type shares the base's table pointer and continues its counts, so new virtual
    // methods are numbered after the inherited ones.
    if (base->state & SYM_STATE_HASVPTR) {
        udt->state |= SYM_STATE_HASVPTR;
        SYM_UDTEXT* ext = sym_UdtGetExt(udt);
        const SYM_UDTEXT* baseExt = base->udt.ext;
        ext->vtcount = baseExt ? baseExt->vtcount : 0;
        ext->abstractcount = baseExt ? baseExt->abstractcount : 0;
    }
}

// Merges a finished anonymous block into its enclosing type. The block was laid out from offset 0,
// so its members move by the aligned offset: at offset 5 with alignment 4 the type advances to 8,
// and block fields at 0 and 4 end up at 8 and 12.
void sym_InsertAnonUdt(SYMBOL* udt, SYMBOL* anon) {
    SYM_UDTPART& u = udt->udt;
    if (!isUnion(udt)) {
        int64_t pad = sym_FieldPadding(udt->ofs, u.pack, DTYPE_BASE_UDT, anon);
        if (sym_CheckUdtSize(udt->ofs, 0, pad)) udt->ofs += pad;
    }
    SYM_SYMTB& from = anon->udt.members;
    if (!from.head) return;

    for (SYMBOL* s = from.head; s; s = s->next) {
        // Each member must name its new list, since the list of the block is emptied below.
        s->symtb = &u.members;
        if (isUnion(udt))
            s->state |= SYM_STATE_UNIONFIELD;
        else
            s->ofs += udt->ofs;
    }
    // Appends the whole chain at once, keeping the order of declaration; an empty target list
    // takes the block's head as its own.
    from.head->prev = u.members.tail;
    if (u.members.tail)
        u.members.tail->next = from.head;
    else
        u.members.head = from.head;
    u.members.tail = from.tail;
    from.head = from.tail = nullptr;

    if (isUnion(udt)) {
        udt->ofs = 0;
        udt->length = std::max(udt->length, anon->length);
    } else if (sym_CheckUdtSize(udt->ofs, anon->length, 0)) {
        udt->ofs += anon->length;
        udt->length = udt->ofs;
    }
    u.align = std::max(u.align, anon->udt.align);
    // A bitfield after the block must not share a unit with one inside it.
    u.bitpos = 0;
    // The members keep the block as their parent, so the chain runs from field to block to
    // enclosing type and still shows which fields share a union.
    anon->parent = udt;
    // Only this flag has to be copied: pointer flags were set on the named type directly, and
    // construction needs are refused in blocks.
    u.udtflags |= anon->udt.udtflags & SYM_UDTFLAGS_HASBITFIELDS;
}

// ---- end of a type -------------------------------------------------------------------------------

void sym_EndStruct(SYMBOL* udt, bool leave) {
    if (leave) sym_NestLeave(false);
    udt->state &= ~SYM_STATE_UDTOPEN;
    SYM_UDTPART& u = udt->udt;
    // Taken before the tail padding. With alignment 4 a length of 5 leaves unpadlen at 5 and makes
    // length 8, so that array elements stay aligned.
    u.unpadlen = udt->length;
    int64_t pad = sym_FieldPadding(udt->length, u.pack, DTYPE_BASE_UDT, udt);
    if (sym_CheckUdtSize(udt->length, 0, pad)) udt->length += pad;

    // an anonymous block is only a part of its enclosing type's layout: it
    // gets no members of its own
    SYM_IMPLICITMEMBERS record{};
    if (!isAnon(udt)) sym_DeclareImplicitMembers(record, udt, implicitCallConv());
    u.regclass = SYM_REGCLASS_NONE;
    // Runs between declaring and defining the implicit members, so their bodies are generated with
    // the return class already settled.
    u.retclass = sym_ClassifyStructReturn(udt);
    if (!isAnon(udt)) sym_DefineImplicitMembers(record, udt);
    // Comes last, when the size and members of the type are final.
    if (symCtx.fwdRefPending > 0) sym_ResolveFwdRefs(udt);
}

// ---- copies and deletion ---------------------------------------------------------------------------

SYMBOL* sym_CloneStruct(SYMBOL* udt) {
    // The copy gets a fresh name but keeps the alias. Its fields are laid out anew from name and
    // type alone; array bounds, bit widths, attributes and pack are not carried over.
    std::string name = sym_NewLabelName();
    SYMBOL* copy = sym_AddStruct(nullptr, nullptr, nullptr, name.c_str(), udt->alias, false, 0, false, 0, 0);
    if (!copy) return nullptr;
    for (SYMBOL* f = sym_UdtFirstField(udt); f; f = sym_UdtNextField(f))
        sym_AddField(copy, f->name, 0, nullptr, f->dtype, f->subtype, 0, 0, 0);
    sym_EndStruct(copy, false);
    return copy;
}

void sym_DeleteStruct(SYMBOL* udt) {
    if (!udt) return;
    // an anonymous block has no table of its own
    sym_DeleteNamespace(udt, udt->udt.memberhash.tb.buckets != nullptr);
    // The extension is reached through the symbol, so it is released before the symbol is.
    mem_Free(udt->udt.ext);
    udt->udt.ext = nullptr;
    sym_FreeSymbol(udt);
}

// ---- va_list records ------------------------------------------------------------------------------

SYMBOL* sym_AddVaListRecord(const char* aliasName, int64_t kind) {
    struct RecordField {
        const char* name;
        DTYPE dtype;
    };
    static const RecordField kSysV[] = {{"gp_offset", DTYPE_BASE_ULONG},
                                        {"fp_offset", DTYPE_BASE_ULONG},
                                        {"overflow_arg_area", DTYPE_ONE_PTR},
                                        {"reg_save_area", DTYPE_ONE_PTR}};
    static const RecordField kAArch64[] = {{"__stack", DTYPE_ONE_PTR},
                                           {"__gr_top", DTYPE_ONE_PTR},
                                           {"__vr_top", DTYPE_ONE_PTR},
                                           {"__gr_offs", DTYPE_BASE_LONG},
                                           {"__vr_offs", DTYPE_BASE_LONG}};
    static const RecordField kArm[] = {{"__ap", DTYPE_ONE_PTR}};
    struct Record {
        const char* name;
        const RecordField* fields;
        size_t count;
    };
    static const Record kRecords[] = {{"__va_list_tag", kSysV, std::size(kSysV)},
                                      {"__va_list", kAArch64, std::size(kAArch64)},
                                      {"__va_list", kArm, std::size(kArm)}};
    // Kinds 3, 4 and 5 select the System V, AArch64 and ARM records; any other kind has no record
    // and gives null.
    if (kind < 3 || kind > 5) return nullptr;
    const Record& rec = kRecords[kind - 3];
    SYMBOL* udt =
        sym_AddStruct(nullptr, nullptr, nullptr, rec.name, rec.name, false, 0, false, 0, SYM_NEWOPT_KEEPCASE);
    if (!udt) return nullptr;
    for (size_t i = 0; i < rec.count; ++i)
        sym_AddField(udt, rec.fields[i].name, 0, nullptr, rec.fields[i].dtype, nullptr, 0, 0, 0);
    sym_EndStruct(udt, false);
    // The kind is stored in the flags so that later code can tell this record from an ordinary
    // struct.
    udt->udt.udtflags = (udt->udt.udtflags & ~uint32_t(SYM_UDTFLAGS_VALISTMASK)) |
                        (static_cast<uint32_t>(kind) << SYM_UDTFLAGS_VALISTSHIFT);
    // The alias refers to the record but carries the va_list mangling, so the two can be told
    // apart in mangled names.
    return sym_AddTypeAlias(aliasName, dtype_SetMangle(DTYPE_BASE_UDT, DTYPE_BASE_VA_LIST), udt, udt->length);
}

// ---- walking fields -----------------------------------------------------------------------------------

SYMBOL* sym_FirstFieldFrom(SYMBOL* sym) {
    while (sym && sym->cls != SYMBOL_CLASS_FIELD) sym = sym->next;
    return sym;
}

// Gives null for a symbol that is not a user-defined type as well as for one without fields.
SYMBOL* sym_UdtFirstField(SYMBOL* udt) { return sym_IsUdtClass(udt) ? sym_FirstFieldFrom(udt->udt.members.head) : nullptr; }

SYMBOL* sym_UdtNextField(SYMBOL* sym) { return sym ? sym_FirstFieldFrom(sym->next) : nullptr; }

SYMBOL* sym_CommonUdtParent(SYMBOL* a, SYMBOL* b) {
    if (!a || !b) return nullptr;
    // Tries the parents of a from the inside out, so the innermost block containing both is
    // returned. Null means that they share no ancestor.
    for (SYMBOL* p = a->parent; p; p = p->parent)
        if (onParentChain(p, b)) return p;
    return nullptr;
}

// Skips fields that share storage with the given one, which is the case when their innermost
// common parent is a union. In a union of z and a block {x, y}, the field after x is y, because
// the block is their common parent, while after y the field z is passed over.
SYMBOL* sym_UdtNextFieldNoOverlap(SYMBOL* field) {
    for (SYMBOL* f = sym_UdtNextField(field); f; f = sym_UdtNextField(f)) {
        SYMBOL* common = sym_CommonUdtParent(field, f);
        if (!common || !isUnion(common)) return f;
    }
    return nullptr;
}
