// Record layout: field offsets, sizes and alignment per target, packing,
// bitfields (with and without the msbitfields mode), unions, nested
// anonymous blocks, dynamic-array fields, the flags and errors of fields,
// the 2 GB limit, walking fields, base types and copies.
#include <vector>

#include "rtl/rtl.hpp"
#include "sym_udt_fixture.hpp"
#include "symbols/sym_namespace.hpp"

using namespace symtest;

namespace {

using namespace symtest::dt;

FullTarget linux64() { return FullTarget{}; }
FullTarget linux32() {
    FullTarget t;
    t.cpu = TARGET_CPU_686;
    return t;
}
// Shares its CPU with linux32, so cases that differ only in the operating system show its own
// alignment rule: after a byte, a double starts at 4 on linux32 but at 8 here.
FullTarget win32() {
    FullTarget t;
    t.os = TARGET_OS_WIN32;
    t.cpu = TARGET_CPU_686;
    return t;
}
// Only the CPU changes and the system stays Linux. A double after a byte starts at 8 here and at 4
// on linux32, so the 4-byte placement belongs to 32-bit x86 and not to 32-bit targets in general.
FullTarget arm32() {
    FullTarget t;
    t.cpu = TARGET_CPU_ARMV7A;
    return t;
}
// 64-bit Linux with the mode switched on. A long x : 4 after a byte then opens its own long unit
// at offset 4 (size 8), where the default squeezes it into the padding at offset 1 (size 4).
FullTarget msBitfields() {
    FullTarget t;
    t.msbitfields = 1;
    return t;
}


// One declaration and the layout expected from it. size includes the final padding and unpadlen
// does not: long, byte ends at 5, which is unpadlen, and is rounded up to the alignment of 4,
// giving size 8.
struct LayoutCase {
    const char* what;
    FullTarget target;
    std::vector<FieldSpec> fields;
    bool isUnion;
    int64_t pack;
    std::vector<int64_t> offsets;
    int64_t size;
    // The natural alignment of the type, which FIELD does not lower. With FIELD = 1, byte, integer
    // shrinks to 9 bytes and still reports 8. Placement and final padding use the smaller of the
    // two: byte, double with FIELD = 4 on win32 puts the double at 4 and ends at 12, with no
    // rounding to 16.
    int64_t align;
    int64_t unpadlen;
};

// Two traces to read the rows by. Bitfields of 3 and 7 bits fill 10 bits of a 64-bit unit; 60 more
// would make 70, so the third opens a new unit at offset 8 and the size is 16. The array field {0,
// 2} has 3 elements of 4 bytes, so it runs from 4 to 16. String fields take a descriptor of three
// pointer-sized words, 24 or 12 bytes, whatever text they hold.
const LayoutCase kLayouts[] = {
    {"byte, integer (64-bit)", linux64(), {{"b", B}, {"i", I}}, false, 0, {0, 8}, 16, 8, 16},
    {"byte, integer with FIELD = 1", linux64(), {{"b", B}, {"i", I}}, false, 1, {0, 1}, 9, 8, 9},
    {"byte, integer (32-bit)", linux32(), {{"b", B}, {"i", I}}, false, 0, {0, 4}, 8, 4, 8},
    {"byte, double on x86 linux: 4", linux32(), {{"b", B}, {"d", D}}, false, 0, {0, 4}, 12, 4, 12},
    {"byte, double on win32: 8", win32(), {{"b", B}, {"d", D}}, false, 0, {0, 8}, 16, 8, 16},
    {"byte, double on 32-bit ARM: 8", arm32(), {{"b", B}, {"d", D}}, false, 0, {0, 8}, 16, 8, 16},
    {"byte, double with FIELD = 4 on win32", win32(), {{"b", B}, {"d", D}}, false, 4, {0, 4}, 12, 8, 12},
    {"byte, long with FIELD = 2", linux64(), {{"b", B}, {"l", L}}, false, 2, {0, 2}, 6, 4, 6},
    {"long, byte: final padding", linux64(), {{"l", L}, {"b", B}}, false, 0, {0, 4}, 8, 4, 5},
    {"string descriptor (64-bit)", linux64(), {{"b", B}, {"s", S}}, false, 0, {0, 8}, 32, 8, 32},
    {"string descriptor (32-bit)", linux32(), {{"b", B}, {"s", S}}, false, 0, {0, 4}, 16, 4, 16},
    {"fixed-length string aligns to 1", linux64(), {{"f", DTYPE_BASE_FIXSTRING, 0, nullptr, 11}, {"b", B}}, false, 0,
     {0, 11}, 12, 1, 12},
    {"zstring * 5 then short", linux64(), {{"z", DTYPE_BASE_ZSTRING, 0, nullptr, 5}, {"s", SH}}, false, 0, {0, 6}, 8,
     2, 8},
    {"array field: elements times length", linux64(), {{"b", B}, {"a", L, 0, nullptr, 0, 0, {{0, 2}}}}, false, 0,
     {0, 4}, 16, 4, 16},
    {"bitfields share a unit; 10 + 60 bits do not", linux64(), {{"a", I, 3}, {"b", I, 7}, {"c", I, 60}}, false, 0,
     {0, 0, 8}, 16, 8, 16},
    {"byte, long x : 4 goes into the padding", linux64(), {{"b", B}, {"x", L, 4}}, false, 0, {0, 1}, 4, 4, 4},
    {"byte, long x : 4 in msbitfields mode", msBitfields(), {{"b", B}, {"x", L, 4}}, false, 0, {0, 4}, 8, 4, 8},
    {"byte, short x : 12: one padding byte is too small", linux64(), {{"b", B}, {"x", SH, 12}}, false, 0, {0, 2}, 4,
     2, 4},
    // the bitfield becomes a byte, so the type keeps the alignment of its short
    {"short, byte, long x : 5 in the last byte", linux64(), {{"s", SH}, {"b", B}, {"x", L, 5}}, false, 0, {0, 2, 3},
     4, 2, 4},
    {"boolean bitfields share a byte", linux64(), {{"a", BOOL, 1}, {"b", BOOL, 1}}, false, 0, {0, 0}, 1, 1, 1},
    {"a bitfield after a plain field opens a unit", linux64(), {{"a", L}, {"b", L, 3}}, false, 0, {0, 4}, 8, 4, 8},
    {"long a : 30, b : 3 overflow the unit", linux64(), {{"a", L, 30}, {"b", L, 3}}, false, 0, {0, 4}, 8, 4, 8},
    {"a byte bitfield shares a long unit", linux64(), {{"a", L, 3}, {"b", B, 2}}, false, 0, {0, 0}, 4, 4, 4},
    {"union of integer and double", linux64(), {{"i", I}, {"d", D}}, true, 0, {0, 0}, 8, 8, 8},
    {"union of byte and long array", linux64(), {{"b", B}, {"a", L, 0, nullptr, 0, 0, {{1, 3}}}}, true, 0, {0, 0}, 12,
     4, 12},
    {"union of bitfields: all at bit 0", linux64(), {{"a", L, 3}, {"b", L, 5}}, true, 0, {0, 0}, 4, 4, 4},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// LayoutCase. Without it a failing case would be printed as raw bytes in place of its description.
void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.what; }

class SymUdtLayout : public ::testing::TestWithParam<LayoutCase> {
protected:
    // Undoes the test body in reverse: the runtime was started after the symbol table, so it ends
    // first. TearDown also runs when an ASSERT leaves the body early.
    void TearDown() override {
        rtl_End();
        endFull();
    }
};

TEST_P(SymUdtLayout, OffsetsSizeAndAlignment) {
    const LayoutCase& c = GetParam();
    startFull(c.target);
    // string fields are copied through runtime calls
    rtl_Init();
    // The type is built by hand and not through makeType, because makeType drops the results of
    // sym_AddField and the loop below must stop at the first field that is refused.
    SYMBOL* udt = sym_AddStruct(nullptr, nullptr, nullptr, "T", nullptr, c.isUnion, c.pack, true, 0, 0);
    ASSERT_NE(udt, nullptr);
    // The dimension count is passed as it stands, which suits fixed arrays and scalars only. A
    // dynamic row without bounds would need -1, the way addFields passes it.
    for (const FieldSpec& f : c.fields)
        ASSERT_NE(sym_AddField(udt, f.name, int64_t(f.dims.size()), f.dims.empty() ? nullptr : f.dims.data(), f.dtype,
                               f.subtype, f.length, f.bits, f.attrib),
                  nullptr);
    sym_EndStruct(udt, true);
    EXPECT_EQ(offsetsOf(udt), c.offsets);
    EXPECT_EQ(udt->length, c.size);
    EXPECT_EQ(udt->udt.align, c.align);
    EXPECT_EQ(udt->udt.unpadlen, c.unpadlen);
    // Needed besides the null checks: a field can be reported and still be added, as the 2 GB test
    // shows, so a returned symbol does not prove that the declaration was accepted without a
    // message.
    EXPECT_EQ(diagnostics, "");
}

INSTANTIATE_TEST_SUITE_P(Cases, SymUdtLayout, ::testing::ValuesIn(kLayouts),
                         [](const ::testing::TestParamInfo<LayoutCase>& param) {
                             // Test names may hold only letters, digits and underscores and must
                             // be unique, so the index is used. The descriptions contain spaces
                             // and punctuation; they reach the failure output through PrintTo.
                             return "Case" + std::to_string(param.index);
                         });

class SymUdt : public ::testing::Test {
protected:
    void SetUp() override { startFull(FullTarget{}); }
    void TearDown() override { endFull(); }
    // The old session must end before the new one starts, because startFull raises procEndNesting
    // and endFull lowers it again. Symbols obtained before the call belong to the ended table and
    // must not be used after it. Names can be declared again.
    void restart(const FullTarget& t) {
        endFull();
        startFull(t);
    }
};

TEST_F(SymUdt, NewTypeStartsEmptyAndOpen) {
    // The name is written in lower case here and in upper case in the clash check at the end.
    // Names are folded to upper case before they are hashed, so both mean the same type and the
    // second declaration returns null.
    SYMBOL* udt = sym_AddStruct(nullptr, nullptr, nullptr, "t", nullptr, false, 0, true, 0, 0);
    ASSERT_NE(udt, nullptr);
    EXPECT_EQ(udt->cls, SYMBOL_CLASS_STRUCT);
    EXPECT_EQ(udt->dtype, DTYPE_BASE_UDT);
    EXPECT_TRUE(udt->state & SYM_STATE_UDTOPEN);
    EXPECT_EQ(symCtx.currNs, udt);
    EXPECT_EQ(symCtx.hashHead, &udt->udt.memberhash);
    // The return class depends on the finished layout, so it stays invalid while fields can still
    // be added and is checked again once the type is closed. The alignment starts at 1, the
    // neutral value that wider fields raise.
    EXPECT_EQ(udt->udt.retclass, DTYPE_INVALID);
    EXPECT_EQ(udt->udt.align, 1);
    EXPECT_EQ(udt->udt.dbgtypenum, -1);
    sym_EndStruct(udt, true);
    EXPECT_FALSE(udt->state & SYM_STATE_UDTOPEN);
    EXPECT_EQ(symCtx.currNs, sym_GlobalNamespace());
    EXPECT_NE(udt->udt.retclass, DTYPE_INVALID);
    // a second type of the name clashes
    EXPECT_EQ(sym_AddStruct(nullptr, nullptr, nullptr, "T", nullptr, false, 0, false, 0, 0), nullptr);
}

TEST_F(SymUdt, ExternBlockKeepsTheWrittenNameAsAlias) {
    // Lookup stays case-insensitive in an extern block: the name is folded as usual and the
    // written spelling survives in the alias only. The mode is global state, so it is switched
    // back at the end of the test.
    symCtx.externMode = 1;
    SYMBOL* udt = sym_AddStruct(nullptr, nullptr, nullptr, "MixedCase", nullptr, false, 0, false, 0, 0);
    EXPECT_STREQ(udt->name, "MIXEDCASE");
    EXPECT_STREQ(udt->alias, "MixedCase");
    symCtx.externMode = 0;
}

TEST_F(SymUdt, QbPacksToOneExceptOnJs) {
    FullTarget qb;
    qb.lang = DIALECT_QB;
    restart(qb);
    // A pack of 0 means that no FIELD was given. The dialect replaces only that value, by 1; an
    // explicit 4 is kept. On the JS target the 0 remains, so natural alignment applies there.
    EXPECT_EQ(sym_AddStruct(nullptr, nullptr, nullptr, "a", nullptr, false, 0, false, 0, 0)->udt.pack, 1);
    EXPECT_EQ(sym_AddStruct(nullptr, nullptr, nullptr, "b", nullptr, false, 4, false, 0, 0)->udt.pack, 4);
    qb.os = TARGET_OS_JS;
    qb.cpu = TARGET_CPU_ASMJS;
    restart(qb);
    EXPECT_EQ(sym_AddStruct(nullptr, nullptr, nullptr, "a", nullptr, false, 0, false, 0, 0)->udt.pack, 0);
}

TEST_F(SymUdt, PackedTypeEmbeddedIsStillAlignedToItsNaturalAlignment) {
    SYMBOL* packed = makeType("p", {{"b", B}, {"i", I}}, false, 1);
    ASSERT_EQ(packed->length, 9);
    SYMBOL* outer = makeType("o", {{"b", B}, {"p", DTYPE_BASE_UDT, 0, packed}});
    // The packed type is 9 bytes long but keeps alignment 8, so it starts at 8 and not at 1. It
    // ends at 17, and the outer type, aligned to 8 through it, is rounded up to 24.
    EXPECT_EQ(offsetsOf(outer), (std::vector<int64_t>{0, 8}));
    EXPECT_EQ(outer->length, 24);
}

TEST_F(SymUdt, BitfieldPositionsAndPaddingTypes) {
    SYMBOL* t = makeType("t", {{"a", I, 3}, {"b", I, 7}, {"c", I, 60}});
    SYMBOL* a = fieldNamed(t, "a");
    SYMBOL* b = fieldNamed(t, "b");
    SYMBOL* c = fieldNamed(t, "c");
    // Positions count from the start of the unit and not of the type. a takes bits 0 to 2 and b
    // starts at 3; c does not fit into the remaining 54 bits and starts again at bit 0 of the next
    // unit.
    EXPECT_EQ(a->var.bitpos, 0);
    EXPECT_EQ(b->var.bitpos, 3);
    EXPECT_EQ(c->var.bitpos, 0);
    EXPECT_EQ(b->var.bitwidth, 7);
    EXPECT_TRUE(t->udt.udtflags & SYM_UDTFLAGS_HASBITFIELDS);

    struct Case {
        DTYPE declared;
        std::vector<FieldSpec> before;
        int64_t bits;
        DTYPE type;
        int64_t length;
    };
    // The bitfield takes the bytes left before the next long boundary, and their number picks its
    // type. short, byte ends at 3: one byte is left, enough for 5 bits, so x becomes a byte of the
    // declared signedness. A lone short leaves two bytes, enough for 9 bits, so x becomes a short.
    // A lone byte leaves three, for which no integer type exists, so only the length changes.
    const Case cases[] = {
        {L, {{"s", SH}, {"b", B}}, 5, B, 1},
        {DTYPE_BASE_ULONG, {{"s", SH}, {"b", B}}, 5, DTYPE_BASE_UBYTE, 1},
        {L, {{"s", SH}}, 9, SH, 2},
        {DTYPE_BASE_ULONG, {{"s", SH}}, 9, DTYPE_BASE_USHORT, 2},
        {L, {{"b", B}}, 4, L, 3},   // three bytes keep the declared type
    };
    int n = 0;
    for (const Case& cs : cases) {
        // All these types live in one symbol table, so a repeated name would make sym_AddStruct
        // return null. The counter gives p0, p1 and so on.
        std::string name = "p" + std::to_string(n++);
        SYMBOL* u = sym_AddStruct(nullptr, nullptr, nullptr, name.c_str(), nullptr, false, 0, true, 0, 0);
        addFields(u, cs.before);
        SYMBOL* x = sym_AddField(u, "x", 0, nullptr, cs.declared, nullptr, 0, cs.bits, 0);
        sym_EndStruct(u, true);
        EXPECT_EQ(x->dtype, cs.type) << name;
        EXPECT_EQ(x->length, cs.length) << name;
    }

    // the field that shares a unit of another size takes the unit's type
    SYMBOL* shared = makeType("sh", {{"a", L, 3}, {"b", B, 2}});
    // b was declared as a byte but reports the long of the unit that a opened, with length 4. It
    // starts at bit 3, right after the three bits of a.
    EXPECT_EQ(fieldNamed(shared, "b")->dtype, L);
    EXPECT_EQ(fieldNamed(shared, "b")->length, 4);
    EXPECT_EQ(fieldNamed(shared, "b")->var.bitpos, 3);
}

TEST_F(SymUdt, BitfieldTypesAndWidths) {
    struct Case {
        DTYPE dtype;
        int64_t length;
        int64_t bits;
        bool ok64;
        // The result on 32-bit x86. The 8-byte types are refused there whatever the width: even a
        // single bit of an unsigned longint fails, although it passes on the 64-bit target.
        bool ok32;
    };
    // A width must lie between 1 and the number of bits in the type: a byte takes 8 but not 9, and
    // a long does not take 0. Doubles, pointers and enums are refused for their type, even with 3
    // bits that would fit their length.
    const Case cases[] = {
        {BOOL, 1, 1, true, true},
        {B, 1, 8, true, true},
        {B, 1, 9, false, false},
        {DTYPE_BASE_USHORT, 2, 16, true, true},
        {I, 8, 64, true, false},   // integer is 4 bytes on 32-bit targets: 64 bits are too many
        {DTYPE_BASE_UINTEGER, 4, 32, true, true},
        {L, 4, 0, false, false},
        {DTYPE_BASE_ULONG, 4, 32, true, true},
        {DTYPE_BASE_LONGINT, 8, 40, true, false},
        {DTYPE_BASE_ULONGINT, 8, 1, true, false},
        {D, 8, 3, false, false},
        {DTYPE_ONE_PTR, 8, 3, false, false},
        {dtype_Make(DTYPE_BASE_LONG, 1), 8, 3, false, false},
        {DTYPE_BASE_ENUM, 4, 3, false, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(sym_CheckBitfield(nullptr, c.dtype, c.length, c.bits), c.ok64) << c.dtype << ":" << c.bits;
    restart(linux32());
    for (const Case& c : cases) {
        // sym_CheckBitfield gets the length from its caller, and the table holds the 64-bit one.
        // An integer shrinks to 4 bytes on this target, so its 8 must be replaced or the row would
        // test a type that does not exist here.
        int64_t length = c.dtype == I ? 4 : c.length;
        EXPECT_EQ(sym_CheckBitfield(nullptr, c.dtype, length, c.bits), c.ok32) << c.dtype << ":" << c.bits;
    }
}

TEST_F(SymUdt, FieldPaddingAndAlignment) {
    struct Case {
        int64_t ofs;
        int64_t pack;
        DTYPE dtype;
        int64_t pad;
    };
    // The padding leads to the next multiple of the natural alignment or the pack, whichever is
    // smaller. {3, 2, L} aligns to 2 and needs 1 byte; {5, 16, D} aligns to 8, since a larger pack
    // raises nothing, and needs 3. A fixed-length string aligns to 1 and needs none at any offset.
    const Case cases[] = {
        {0, 0, I, 0}, {1, 0, I, 7}, {7, 0, I, 1}, {8, 0, I, 0}, {9, 0, L, 3}, {3, 2, L, 1},
        {3, 1, D, 0}, {5, 16, D, 3}, {1, 0, B, 0}, {1, 0, DTYPE_BASE_FIXSTRING, 0}, {3, 0, S, 5},
        {1, 0, DTYPE_BASE_XMMWORD, 15}, {1, 0, DTYPE_ONE_PTR, 7},
    };
    for (const Case& c : cases)
        EXPECT_EQ(sym_FieldPadding(c.ofs, c.pack, c.dtype, nullptr), c.pad) << c.ofs << "/" << c.pack << "/" << c.dtype;
    EXPECT_EQ(sym_TypeAlignment(DTYPE_BASE_LONGINT, nullptr), 8);
    restart(linux32());
    EXPECT_EQ(sym_TypeAlignment(DTYPE_BASE_LONGINT, nullptr), 4);
    EXPECT_EQ(sym_TypeAlignment(S, nullptr), 4);
    restart(win32());
    EXPECT_EQ(sym_TypeAlignment(DTYPE_BASE_LONGINT, nullptr), 8);
}

TEST_F(SymUdt, NestedAnonymousUnionTakesTheCurrentOffset) {
    SYMBOL* t = sym_AddStruct(nullptr, nullptr, nullptr, "t", nullptr, false, 0, true, 0, 0);
    addFields(t, {{"b", B}});
    // The missing name makes the block anonymous. It gets the member table and the symbol of the
    // enclosing type, so its fields are hashed with those of t. That is why the block has no hash
    // buckets of its own and why lookup in t finds d.
    SYMBOL* anon = sym_AddStruct(&t->udt.members, nullptr, t, nullptr, nullptr, true, 0, false, 0, 0);
    ASSERT_NE(anon, nullptr);
    EXPECT_TRUE(anon->udt.udtflags & SYM_UDTFLAGS_ANON);
    EXPECT_EQ(anon->udt.memberhash.tb.buckets, nullptr);
    addFields(anon, {{"l", L}, {"d", D}});
    sym_EndStruct(anon, false);
    // The order matters: closing the block fixes its size and alignment, and inserting it then
    // places it as one unit. After the byte, the 8-byte union moves from 1 to 8, the next field
    // lands at 16, and the end at 17 is rounded up to 24.
    sym_InsertAnonUdt(t, anon);
    addFields(t, {{"after", B}});
    sym_EndStruct(t, true);

    SYMBOL* l = fieldNamed(t, "l");
    SYMBOL* d = fieldNamed(t, "d");
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->ofs, 8);
    EXPECT_EQ(d->ofs, 8);
    EXPECT_EQ(fieldNamed(t, "after")->ofs, 16);
    EXPECT_TRUE(l->state & SYM_STATE_UNIONFIELD);
    EXPECT_TRUE(d->state & SYM_STATE_UNIONFIELD);
    EXPECT_FALSE(fieldNamed(t, "after")->state & SYM_STATE_UNIONFIELD);
    // Insertion moves the fields into the list of t and leaves the list of the block empty, but
    // their parent is still the block. The overlap checks below depend on that parent link to tell
    // which fields belong to the same union.
    EXPECT_EQ(l->symtb, &t->udt.members);
    EXPECT_EQ(l->parent, anon);
    EXPECT_EQ(anon->parent, t);
    EXPECT_EQ(anon->udt.members.head, nullptr);
    EXPECT_EQ(t->length, 24);
    EXPECT_EQ(t->udt.align, 8);
    // the members are found through the named type's table
    EXPECT_EQ(sym_LookupByClass(t, "d", SYMBOL_CLASS_FIELD, false, false), d);
    // walking without overlap steps over the rest of the union
    EXPECT_EQ(sym_CommonUdtParent(l, d), anon);
    EXPECT_EQ(sym_CommonUdtParent(fieldNamed(t, "b"), l), t);
    // From b the walk reaches l as usual. From l it must skip d, which occupies the same bytes,
    // and go on with the field after the union; a plain walk would visit the shared storage twice.
    EXPECT_EQ(sym_UdtNextFieldNoOverlap(fieldNamed(t, "b")), l);
    EXPECT_EQ(sym_UdtNextFieldNoOverlap(l), fieldNamed(t, "after"));
}

TEST_F(SymUdt, AnonymousTypeInsideAUnion) {
    SYMBOL* u = sym_AddStruct(nullptr, nullptr, nullptr, "u", nullptr, true, 0, true, 0, 0);
    addFields(u, {{"d", D}});
    SYMBOL* anon = sym_AddStruct(&u->udt.members, nullptr, u, nullptr, nullptr, false, 0, false, 0, 0);
    addFields(anon, {{"lo", L}, {"hi", L}, {"extra", L}});
    sym_EndStruct(anon, false);
    sym_InsertAnonUdt(u, anon);
    sym_EndStruct(u, true);
    // The union places d and the whole block at 0, and inside the block the three longs follow one
    // another. The block is 12 bytes long, which the alignment of the double rounds up to 16.
    EXPECT_EQ(offsetsOf(u), (std::vector<int64_t>{0, 0, 4, 8}));
    EXPECT_EQ(u->length, 16);
    EXPECT_TRUE(fieldNamed(u, "hi")->state & SYM_STATE_UNIONFIELD);
    EXPECT_EQ(sym_CommonUdtParent(fieldNamed(u, "lo"), fieldNamed(u, "hi")), anon);
    // lo and hi share a parent that is not a union, so the step between them is normal, although
    // both are marked as union fields because they overlap d. Starting from d, the rest of the
    // type overlaps it and the walk ends.
    EXPECT_EQ(sym_UdtNextFieldNoOverlap(fieldNamed(u, "lo")), fieldNamed(u, "hi"));
    EXPECT_EQ(sym_UdtNextFieldNoOverlap(fieldNamed(u, "d")), nullptr);
}

TEST_F(SymUdt, EmptyAnonymousBlockOnlyAligns) {
    SYMBOL* t = sym_AddStruct(nullptr, nullptr, nullptr, "t", nullptr, false, 0, true, 0, 0);
    addFields(t, {{"b", B}});
    SYMBOL* anon = sym_AddStruct(&t->udt.members, nullptr, t, nullptr, nullptr, false, 0, false, 0, 0);
    sym_EndStruct(anon, false);
    sym_InsertAnonUdt(t, anon);
    // A block without fields has alignment 1, so no padding is added after the byte and the offset
    // stays 1. The block is not attached to the type either, hence the null parent.
    EXPECT_EQ(t->ofs, 1);
    EXPECT_EQ(anon->parent, nullptr);
    sym_EndStruct(t, true);
}

TEST_F(SymUdt, DynamicArrayFieldSitsOnItsDescriptor) {
    // One dimension is given, so its count is known, but the bounds are not kept: the field ends
    // up with dims 1 and no dimension table.
    SYMBOL* t = makeType("t", {{"n", I}, {"d", L, 0, nullptr, 0, SYM_ATTR_DYNAMIC, {{0, 0}}}, {"z", B}});
    SYMBOL* arr = fieldNamed(t, "d");
    ASSERT_NE(arr, nullptr);
    SYMBOL* desc = arr->var.descvar;
    ASSERT_NE(desc, nullptr);
    EXPECT_TRUE(desc->attrib & SYM_ATTR_DESCRIPTOR);
    EXPECT_EQ(desc->hashitem, nullptr);
    EXPECT_EQ(desc->var.descof, arr);
    EXPECT_NE(desc->var.init, nullptr);
    EXPECT_EQ(desc->subtype, arr->var.desctype);
    // The array field and its hidden descriptor share one offset, because the elements live
    // outside the record. Six words and one three-word entry make 9 * 8 = 72 bytes, so z follows
    // at 8 + 72 = 80.
    EXPECT_EQ(desc->ofs, 8);
    EXPECT_EQ(arr->ofs, 8);
    EXPECT_EQ(arr->var.dims, 1);
    EXPECT_EQ(arr->var.dimtb, nullptr);
    // a one-dimension descriptor: 6 words and one entry of 3 words
    EXPECT_EQ(desc->length, 72);
    EXPECT_EQ(fieldNamed(t, "z")->ofs, 80);
    uint32_t needs = SYM_UDTFLAGS_NEEDSCTOR | SYM_UDTFLAGS_NEEDSDTOR | SYM_UDTFLAGS_HASPTRS;
    EXPECT_EQ(t->udt.udtflags & needs, needs);
}

TEST_F(SymUdt, FieldsThatUnionsAndNestedBlocksCannotHold) {
    struct Case {
        FieldSpec field;
        const char* message;
    };
    SYMBOL* withCtor = makeType("wc", {{"s", S}});   // gets implicit constructor and destructor
    ASSERT_NE(sym_UdtGetCtor(withCtor), nullptr);
    const Case cases[] = {
        {{"d", L, 0, nullptr, 0, SYM_ATTR_DYNAMIC}, "Dynamic arrays cannot be part of UNION's or nested TYPE's"},
        {{"s", S}, "Var-len strings cannot be part of UNION's or nested TYPE's"},
        {{"c", DTYPE_BASE_UDT, 0, withCtor}, "Fields with constructors cannot be part of UNION's or nested TYPE's"},
    };
    int n = 0;
    for (const Case& c : cases) {
        // The rule is checked both in a named union and in an anonymous block inside an ordinary
        // type. The counter advances on every pass of this inner loop, so the type names never
        // clash.
        for (bool anon : {false, true}) {
            diagnostics.clear();
            std::string name = "u" + std::to_string(n++);
            SYMBOL* outer = sym_AddStruct(nullptr, nullptr, nullptr, name.c_str(), nullptr, false, 0, true, 0, 0);
            SYMBOL* u = anon ? sym_AddStruct(&outer->udt.members, nullptr, outer, nullptr, nullptr, false, 0, false, 0, 0)
                             : sym_AddStruct(nullptr, nullptr, nullptr, (name + "x").c_str(), nullptr, true, 0, false,
                                             0, 0);
            addFields(u, {c.field});
            EXPECT_NE(diagnostics.find(c.message), std::string::npos) << name << ": " << diagnostics;
            // A refused field must not leave its needs behind: the type gets neither the
            // constructor nor the destructor flag, even though the field itself stays in the list.
            EXPECT_FALSE(u->udt.udtflags & (SYM_UDTFLAGS_NEEDSCTOR | SYM_UDTFLAGS_NEEDSDTOR)) << name;
            EXPECT_NE(fieldNamed(u, c.field.name), nullptr) << "the field is kept: " << name;
            // Types are closed from the inside out, since closing one makes the enclosing
            // namespace current again. Only the anonymous block is then inserted into the outer
            // type; the union is a type of its own.
            if (anon) {
                sym_EndStruct(u, false);
                sym_InsertAnonUdt(outer, u);
            } else {
                sym_EndStruct(u, false);
            }
            sym_EndStruct(outer, true);
        }
    }
    // the destructor half of the same rule, with a type that has only a destructor
    SYMBOL* withDtor = sym_AddStruct(nullptr, nullptr, nullptr, "wd", nullptr, false, 0, true, 0, 0);
    addFields(withDtor, {{"l", L}});
    ASSERT_NE(sym_AddImplicitMember(withDtor, -1, DTYPE_INVALID, 0, SYM_PROC_FLAGS_DESTRUCTOR, SYM_CALLCONV_CDECL),
              nullptr);
    sym_EndStruct(withDtor, true);
    // The check below depends on this. A type that has both members draws the constructor message,
    // as in the table above, so the destructor message can only be seen with a type that lacks a
    // constructor.
    ASSERT_EQ(sym_UdtGetCtor(withDtor), nullptr);
    diagnostics.clear();
    SYMBOL* u = sym_AddStruct(nullptr, nullptr, nullptr, "ud", nullptr, true, 0, true, 0, 0);
    addFields(u, {{"c", DTYPE_BASE_UDT, 0, withDtor}});
    EXPECT_NE(diagnostics.find("Fields with destructors cannot be part of UNION's or nested TYPE's"), std::string::npos)
        << diagnostics;
    sym_EndStruct(u, true);
}

TEST_F(SymUdt, PointerAndStringFieldsMarkTheNamedType) {
    SYMBOL* t = sym_AddStruct(nullptr, nullptr, nullptr, "t", nullptr, false, 0, true, 0, 0);
    SYMBOL* anon = sym_AddStruct(&t->udt.members, nullptr, t, nullptr, nullptr, true, 0, false, 0, 0);
    addFields(anon, {{"p", DTYPE_ONE_PTR}});
    // The flag goes straight to the enclosing named type when the field is added, before the block
    // is closed or inserted. The anonymous block itself stays unmarked.
    EXPECT_TRUE(t->udt.udtflags & SYM_UDTFLAGS_HASPTRS);
    EXPECT_FALSE(anon->udt.udtflags & SYM_UDTFLAGS_HASPTRS);
    sym_EndStruct(anon, false);
    sym_InsertAnonUdt(t, anon);
    sym_EndStruct(t, true);

    SYMBOL* s = makeType("s", {{"s", S}});
    uint32_t needs = SYM_UDTFLAGS_NEEDSCTOR | SYM_UDTFLAGS_NEEDSDTOR | SYM_UDTFLAGS_HASPTRS;
    EXPECT_EQ(s->udt.udtflags & needs, needs);
    // The needs pass through embedding: holder has no string of its own, yet it must construct and
    // destroy the one inside s.
    SYMBOL* holder = makeType("h", {{"inner", DTYPE_BASE_UDT, 0, s}});
    EXPECT_EQ(holder->udt.udtflags & needs, needs);
    SYMBOL* plain = makeType("p", {{"i", I}});
    EXPECT_EQ(plain->udt.udtflags & needs, 0u);
}

TEST_F(SymUdt, TwoGigabyteLimit) {
    SYMBOL* t = sym_AddStruct(nullptr, nullptr, nullptr, "t", nullptr, false, 0, true, 0, 0);
    // Bounds 0 to 0x7FFFFFF0 make 0x7FFFFFF1 bytes, 14 short of the largest size of 0x7FFFFFFF.
    // The 16 bytes of the next field cannot fit.
    addFields(t, {{"a", B, 0, nullptr, 0, 0, {{0, 0x7FFFFFF0}}}});
    ASSERT_EQ(t->length, 0x7FFFFFF1);
    diagnostics.clear();
    addFields(t, {{"b", L, 0, nullptr, 0, 0, {{0, 3}}}});
    EXPECT_NE(diagnostics.find("User Defined Type too big"), std::string::npos) << diagnostics;
    SYMBOL* b = fieldNamed(t, "b");
    ASSERT_NE(b, nullptr) << "the field is still added";
    EXPECT_EQ(t->length, 0x7FFFFFF1) << "the size is unchanged";
    // an array whose total would wrap far past the limit is refused the same way
    diagnostics.clear();
    // The extent is 2^61 elements of 8 bytes, a total of 2^64 that wraps to 0 in 64 bits. A check
    // made on the wrapped product would take the field for an empty one.
    addFields(t, {{"c", DTYPE_BASE_LONGINT, 0, nullptr, 0, 0, {{0, INT64_MAX / 4}}}});
    EXPECT_NE(diagnostics.find("User Defined Type too big"), std::string::npos);
    EXPECT_EQ(t->length, 0x7FFFFFF1);
    // The limit is inclusive: 0x7FFFFFF0 + 0xF gives 0x7FFFFFFF and passes, and one byte more is
    // refused. The pair of INT64_MAX shows that the sum itself must not overflow into a small or
    // negative number.
    EXPECT_TRUE(sym_CheckUdtSize(0x7FFFFFF0, 0, 0xF));
    EXPECT_FALSE(sym_CheckUdtSize(0x7FFFFFF0, 0, 0x10));
    EXPECT_FALSE(sym_CheckUdtSize(INT64_MAX, INT64_MAX, 0));
    sym_EndStruct(t, true);
}

TEST_F(SymUdt, BaseTypeIsTheFirstFieldAndImported) {
    SYMBOL* base = makeType("base", {{"x", L}});
    SYMBOL* derived = sym_AddStruct(nullptr, nullptr, nullptr, "derived", nullptr, false, 0, true, 0, 0);
    // Must come before the fields, because the base is stored as the first field, named BASE$. It
    // takes bytes 0 to 3, so y starts at 4.
    sym_SetBaseType(derived, base);
    addFields(derived, {{"y", L}});
    sym_EndStruct(derived, true);
    ASSERT_NE(derived->udt.base, nullptr);
    EXPECT_STREQ(derived->udt.base->name, "BASE$");
    EXPECT_EQ(derived->udt.base->subtype, base);
    EXPECT_EQ(sym_UdtFirstField(derived), derived->udt.base);
    EXPECT_EQ(offsetsOf(derived), (std::vector<int64_t>{0, 4}));
    // The result is a distance and not just a yes: 1 for the direct base, 2 for the base of the
    // base, and 0 for unrelated types, for the reversed order and for null.
    EXPECT_EQ(sym_IsDerivedFrom(derived, base), 1);
    EXPECT_EQ(sym_IsDerivedFrom(base, derived), 0);
    EXPECT_EQ(sym_IsDerivedFrom(nullptr, base), 0);
    EXPECT_TRUE(sym_IsImported(base, derived));
    SYMBOL* third = sym_AddStruct(nullptr, nullptr, nullptr, "third", nullptr, false, 0, true, 0, 0);
    sym_SetBaseType(third, derived);
    sym_EndStruct(third, true);
    EXPECT_EQ(sym_IsDerivedFrom(third, base), 2);
}

TEST_F(SymUdt, CloneCopiesFieldsUnderANewName) {
    SYMBOL* t = makeType("t", {{"b", B}, {"d", D}, {"s", SH}});
    SYMBOL* copy = sym_CloneStruct(t);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, t);
    // The copy is registered beside the original, so it needs a name of its own; the same one
    // would clash. The layout is compared field by field through the offsets.
    EXPECT_STRNE(copy->name, t->name);
    EXPECT_EQ(offsetsOf(copy), offsetsOf(t));
    EXPECT_EQ(copy->length, t->length);
    EXPECT_EQ(fieldNamed(copy, "d")->dtype, D);
    EXPECT_EQ(sym_CloneSymbol(t)->length, t->length);
}

TEST_F(SymUdt, VaListRecords) {
    struct Case {
        int64_t cpu;
        const char* record;
        std::vector<int64_t> offsets;
        int64_t length;
        int64_t kind;
    };
    // The offsets follow from the field sizes. x86-64 has two 4-byte counters and two pointers, 24
    // bytes; AArch64 has three pointers and then two 4-byte offsets, 32 bytes; 32-bit ARM has a
    // single pointer.
    const Case cases[] = {
        {TARGET_CPU_X86_64, "__va_list_tag", {0, 4, 8, 16}, 24, 3},
        {TARGET_CPU_AARCH64, "__va_list", {0, 8, 16, 24, 28}, 32, 4},
        {TARGET_CPU_ARMV7A, "__va_list", {0}, 4, 5},
    };
    for (const Case& c : cases) {
        FullTarget t;
        t.cpu = c.cpu;
        restart(t);
        ASSERT_EQ(core_GetVaListKind(), c.kind);
        SYMBOL* alias = sym_LookupByClass(sym_GlobalNamespace(), "cva_list", SYMBOL_CLASS_TYPEDEF, false, false);
        ASSERT_NE(alias, nullptr);
        SYMBOL* rec = alias->subtype;
        ASSERT_NE(rec, nullptr);
        EXPECT_STREQ(rec->name, c.record);
        EXPECT_STREQ(rec->alias, c.record);
        EXPECT_EQ(offsetsOf(rec), c.offsets);
        EXPECT_EQ(rec->length, c.length);
        EXPECT_EQ(alias->length, c.length);
        // The type is an ordinary record that also carries the va_list base type in its mangling
        // part. sym_GetValistKind needs the type together with the record to recover the kind.
        EXPECT_EQ(alias->dtype, dtype_SetMangle(DTYPE_BASE_UDT, DTYPE_BASE_VA_LIST));
        EXPECT_EQ(sym_GetValistKind(alias->dtype, rec), c.kind);
    }
    // Kind 2 has no record, so null is the expected answer and not a failure.
    EXPECT_EQ(sym_AddVaListRecord("other", 2), nullptr);
}

TEST_F(SymUdt, DeletingATypeDeletesItsMembers) {
    SYMBOL* t = makeType("gone", {{"a", L}, {"s", S}});
    // Makes sure that the type owns an implicit procedure besides its fields, so the deletion
    // below has more than plain data to take down.
    ASSERT_NE(sym_UdtGetCtor(t), nullptr);
    sym_DeleteSymbol(t, false);
    EXPECT_EQ(sym_LookupInNamespace(sym_GlobalNamespace(), "gone", false, false), nullptr);
    // the name can be declared again
    EXPECT_NE(makeType("gone", {{"b", B}}), nullptr);
}

}  // namespace
