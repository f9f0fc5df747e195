// Data types: the per-target table, lengths and alignments, type texts,
// the wider of two types, signed and unsigned counterparts, pointer levels
// and the DEFtype letters.
#include "sym_fixture.hpp"

using namespace symtest;

namespace {

// The order is shared by kTargets, kTargetNames and the size and alignment columns below, so all
// of them have to change together. TARGETS is the count and must stay last.
enum TargetIndex { L64, L32, W64, W32, TARGETS };
const Target kTargets[TARGETS] = {
    {TARGET_OS_LINUX, TARGET_CPU_X86_64, DIALECT_ZV, CORE_BACKEND_GCC},
    {TARGET_OS_LINUX, TARGET_CPU_686, DIALECT_ZV, CORE_BACKEND_GAS},
    {TARGET_OS_WIN32, TARGET_CPU_X86_64, DIALECT_ZV, CORE_BACKEND_GCC},
    {TARGET_OS_WIN32, TARGET_CPU_686, DIALECT_ZV, CORE_BACKEND_GAS},
};
const char* const kTargetNames[TARGETS] = {"linux-x86_64", "linux-x86", "win64", "win32"};

// There is no SetUp: a test picks its target with start() before it touches a type, since the type
// table is filled per target. Tests that loop over targets call endSymbols() after each pass, and
// TearDown then calls it once more.
class SymDtype : public ::testing::Test {
protected:
    void start(TargetIndex t) { startSymbols(kTargets[t]); }
    void TearDown() override { endSymbols(); }
};

// Puts the pointer count into its bit field with a plain OR, so the base must not have pointer
// levels yet. As a constexpr it can also be used for constants: ptrTo(DTYPE_BASE_INTEGER, 2) is
// integer ptr ptr.
constexpr DTYPE ptrTo(DTYPE base, int64_t levels = 1) { return base | (levels << DTYPE_PTR_SHIFT); }

TEST_F(SymDtype, SizesAndAlignmentsOfEveryBaseType) {
    // The columns follow TargetIndex: L64, L32, W64, W32. Size and alignment are separate because
    // they can differ: longint and double have 8 bytes everywhere but align to 4 on 32-bit Linux
    // and to 8 on 32-bit Windows. A string takes three pointers, 24 or 12 bytes.
    struct Row {
        DTYPE base;
        int64_t size[TARGETS];
        int64_t align[TARGETS];
    } rows[] = {
        {DTYPE_BASE_ANY, {0, 0, 0, 0}, {0, 0, 0, 0}},
        {DTYPE_BASE_BOOLEAN, {1, 1, 1, 1}, {1, 1, 1, 1}},
        {DTYPE_BASE_BYTE, {1, 1, 1, 1}, {1, 1, 1, 1}},
        {DTYPE_BASE_UBYTE, {1, 1, 1, 1}, {1, 1, 1, 1}},
        {DTYPE_BASE_ZSTRING, {1, 1, 1, 1}, {1, 1, 1, 1}},
        {DTYPE_BASE_SHORT, {2, 2, 2, 2}, {2, 2, 2, 2}},
        {DTYPE_BASE_USHORT, {2, 2, 2, 2}, {2, 2, 2, 2}},
        {DTYPE_BASE_WSTRING, {4, 4, 2, 2}, {4, 4, 2, 2}},
        {DTYPE_BASE_INTEGER, {8, 4, 8, 4}, {8, 4, 8, 4}},
        {DTYPE_BASE_UINTEGER, {8, 4, 8, 4}, {8, 4, 8, 4}},
        {DTYPE_BASE_ENUM, {8, 4, 8, 4}, {8, 4, 8, 4}},
        {DTYPE_BASE_LONG, {4, 4, 4, 4}, {4, 4, 4, 4}},
        {DTYPE_BASE_ULONG, {4, 4, 4, 4}, {4, 4, 4, 4}},
        {DTYPE_BASE_LONGINT, {8, 8, 8, 8}, {8, 4, 8, 8}},
        {DTYPE_BASE_ULONGINT, {8, 8, 8, 8}, {8, 4, 8, 8}},
        {DTYPE_BASE_SINGLE, {4, 4, 4, 4}, {4, 4, 4, 4}},
        {DTYPE_BASE_DOUBLE, {8, 8, 8, 8}, {8, 4, 8, 8}},
        {DTYPE_BASE_STRING, {24, 12, 24, 12}, {8, 4, 8, 4}},
        {DTYPE_BASE_FIXSTRING, {0, 0, 0, 0}, {1, 1, 1, 1}},
        {DTYPE_BASE_VA_LIST, {-1, -1, -1, -1}, {-1, -1, -1, -1}},
        {DTYPE_BASE_UDT, {0, 0, 0, 0}, {1, 1, 1, 1}},
        {DTYPE_BASE_NAMESPACE, {0, 0, 0, 0}, {0, 0, 0, 0}},
        {DTYPE_BASE_FUNCTION, {0, 0, 0, 0}, {0, 0, 0, 0}},
        {DTYPE_BASE_FWDREF, {0, 0, 0, 0}, {0, 0, 0, 0}},
        {DTYPE_BASE_POINTER, {8, 4, 8, 4}, {8, 4, 8, 4}},
        {DTYPE_BASE_XMMWORD, {16, 16, 16, 16}, {16, 16, 16, 16}},
    };
    // A new base type without a row here fails to compile. The check counts rows, so it does not
    // notice one type listed twice.
    static_assert(sizeof rows / sizeof rows[0] == DTYPE_BASE_COUNT);
    for (int t = 0; t < TARGETS; ++t) {
        start(TargetIndex(t));
        SCOPED_TRACE(kTargetNames[t]);
        int64_t ptr = t == L64 || t == W64 ? 8 : 4;
        EXPECT_EQ(coreEnv.pointerSize, ptr);
        for (const Row& r : rows) {
            EXPECT_EQ(sym_TypeLength(r.base, nullptr), r.size[t]) << dtypeInfo[r.base].name;
            EXPECT_EQ(sym_TypeAlignment(r.base, nullptr), r.align[t]) << dtypeInfo[r.base].name;
            // every pointer is pointer-sized
            EXPECT_EQ(sym_TypeLength(ptrTo(r.base), nullptr), ptr) << dtypeInfo[r.base].name;
        }
        endSymbols();
    }
}

TEST_F(SymDtype, TargetCellsOfTheTable) {
    // Collects the cells that change with the target. The integer and pointer columns follow the
    // pointer size and are the same on both systems. The remap type of wstring follows the system
    // instead: ulong for 4-byte and ushort for 2-byte characters, both unsigned.
    struct Case {
        TargetIndex t;
        int64_t integerRank, uintegerRank, integerSized, pointerSized, wcharSigned;
        DTYPE wcharRemap;
    } cases[] = {
        {L64, 81, 86, 7, 8, 0, DTYPE_BASE_ULONG},
        {L32, 41, 46, 5, 6, 0, DTYPE_BASE_ULONG},
        {W64, 81, 86, 7, 8, 0, DTYPE_BASE_USHORT},
        {W32, 41, 46, 5, 6, 0, DTYPE_BASE_USHORT},
    };
    for (const Case& c : cases) {
        start(c.t);
        SCOPED_TRACE(kTargetNames[c.t]);
        EXPECT_EQ(dtypeInfo[DTYPE_BASE_INTEGER].rank, c.integerRank);
        EXPECT_EQ(dtypeInfo[DTYPE_BASE_UINTEGER].rank, c.uintegerRank);
        EXPECT_EQ(dtypeInfo[DTYPE_BASE_INTEGER].sized, c.integerSized);
        EXPECT_EQ(dtypeInfo[DTYPE_BASE_ENUM].sized, c.integerSized);
        EXPECT_EQ(dtypeInfo[DTYPE_BASE_POINTER].sized, c.pointerSized);
        EXPECT_EQ(dtypeInfo[DTYPE_BASE_WSTRING].isSigned, c.wcharSigned);
        EXPECT_EQ(dtypeInfo[DTYPE_BASE_WSTRING].remap, c.wcharRemap);
        // These two cells are the same on all four targets, so they have no column in the table.
        EXPECT_EQ(dtypeInfo[DTYPE_BASE_WSTRING].rank, 0);
        EXPECT_EQ(dtypeInfo[DTYPE_BASE_WSTRING].sized, -1);
        endSymbols();
    }
}

TEST_F(SymDtype, PointeeLength) {
    start(L64);
    // One pointer level is taken off before measuring. any ptr ptr gives 8 because its pointee is
    // again a pointer, while any ptr gives 1 although any itself has length 0.
    struct Case {
        DTYPE dtype;
        int64_t length;
    } cases[] = {
        {ptrTo(DTYPE_BASE_INTEGER), 8}, {DTYPE_ONE_PTR, 1},           {ptrTo(DTYPE_BASE_ANY, 2), 8},
        {ptrTo(DTYPE_BASE_ZSTRING), 1}, {ptrTo(DTYPE_BASE_STRING), 24}, {ptrTo(DTYPE_BASE_SHORT), 2},
    };
    for (const Case& c : cases) EXPECT_EQ(sym_PointeeLength(c.dtype, nullptr), c.length) << c.dtype;
}

TEST_F(SymDtype, TypeTexts) {
    start(L64);
    // One const bit per level, starting at bit 9 with the outermost. In integer ptr ptr, CONST0 is
    // the outer pointer, CONST1 the inner pointer and CONST2 the integer.
    constexpr DTYPE CONST0 = DTYPE(1) << 9, CONST1 = DTYPE(1) << 10, CONST2 = DTYPE(1) << 11;
    // The text starts at the innermost type, so CONST2 comes out before "integer" and CONST0
    // before the last "ptr". Lengths become character counts in different ways: a fixed string of
    // length 11 prints as 10, a zstring prints its length unchanged, and a wstring divides by the
    // character size, 12 / 4 = 3. A length of 0 leaves the count out.
    struct Case {
        DTYPE dtype;
        int64_t length;
        bool force;
        const char* text;
    } cases[] = {
        {DTYPE_INVALID, 0, false, ""},
        {DTYPE_BASE_INTEGER, 0, false, "integer"},
        {ptrTo(DTYPE_BASE_INTEGER), 0, false, "integer ptr"},
        {DTYPE_BASE_DOUBLE | CONST0, 0, false, "const double"},
        {ptrTo(DTYPE_BASE_ZSTRING) | CONST1, 0, false, "const zstring ptr"},
        {ptrTo(DTYPE_BASE_INTEGER, 2) | CONST1 | CONST2, 0, false, "const integer const ptr ptr"},
        {ptrTo(DTYPE_BASE_INTEGER, 2) | CONST0, 0, false, "integer ptr const ptr"},
        {DTYPE_BASE_FIXSTRING, 11, false, "string * 10"},
        {DTYPE_BASE_ZSTRING, 1, true, "zstring * 1"},
        {DTYPE_BASE_ZSTRING, 10, false, "zstring * 10"},
        {DTYPE_BASE_ZSTRING, 0, false, "zstring"},
        {DTYPE_BASE_WSTRING, 12, false, "wstring * 3"},
        {DTYPE_BASE_WSTRING, 0, false, "wstring"},
        {DTYPE_BASE_STRING, 0, false, "string"},
        {DTYPE_ONE_PTR, 0, false, "any ptr"},
        {DTYPE_BASE_ULONGINT, 0, false, "ulongint"},
    };
    for (const Case& c : cases) EXPECT_EQ(sym_TypeToText(c.dtype, nullptr, c.length, c.force), c.text) << c.text;

    SYMBOL* ns = makeContainer("space", SYMBOL_CLASS_NAMESPACE);
    // The record has to be created while the namespace is entered, or its text would lack the
    // "SPACE." prefix. Names come out in upper case, type words in lower case.
    Entered saved = enter(ns);
    SYMBOL* udt = makeContainer("rec", SYMBOL_CLASS_STRUCT);
    leave(ns, saved);
    EXPECT_EQ(sym_TypeToText(DTYPE_BASE_UDT, udt, 0, false), "SPACE.REC");
    EXPECT_EQ(sym_TypeToText(ptrTo(DTYPE_BASE_UDT), udt, 0, false), "SPACE.REC ptr");
    dropContainer(ns);
}

TEST_F(SymDtype, WiderOfTwoTypes) {
    // Size decides first, so a pointer against longint wins on 64-bit Linux but loses on 32-bit, 4
    // bytes to 8. At equal size integer wins over both long and longint, and unsigned wins over
    // signed in either argument order. A float wins over any integer in the table, even single
    // over the larger longint.
    struct Case {
        TargetIndex t;
        DTYPE a, b, wider;
    } cases[] = {
        {L64, ptrTo(DTYPE_BASE_INTEGER), DTYPE_BASE_LONGINT, ptrTo(DTYPE_BASE_INTEGER)},
        {L32, ptrTo(DTYPE_BASE_INTEGER), DTYPE_BASE_LONGINT, DTYPE_BASE_LONGINT},
        {L64, DTYPE_BASE_INTEGER, DTYPE_BASE_INTEGER, DTYPE_BASE_INTEGER},
        {L64, DTYPE_BASE_BYTE, DTYPE_BASE_UBYTE, DTYPE_BASE_UBYTE},
        {L64, DTYPE_BASE_ULONG, DTYPE_BASE_LONG, DTYPE_BASE_ULONG},
        {L64, DTYPE_BASE_LONG, DTYPE_BASE_INTEGER, DTYPE_BASE_INTEGER},
        {L32, DTYPE_BASE_LONG, DTYPE_BASE_INTEGER, DTYPE_BASE_INTEGER},
        {L64, DTYPE_BASE_LONGINT, DTYPE_BASE_INTEGER, DTYPE_BASE_INTEGER},
        {L32, DTYPE_BASE_LONGINT, DTYPE_BASE_INTEGER, DTYPE_BASE_LONGINT},
        {L64, DTYPE_BASE_SINGLE, DTYPE_BASE_LONGINT, DTYPE_BASE_SINGLE},
        {L64, DTYPE_BASE_SINGLE, DTYPE_BASE_DOUBLE, DTYPE_BASE_DOUBLE},
        // equal remap types give the remap type itself
        {L64, DTYPE_BASE_ZSTRING, DTYPE_BASE_UBYTE, DTYPE_BASE_UBYTE},
        {L64, DTYPE_BASE_ENUM, DTYPE_BASE_INTEGER, DTYPE_BASE_INTEGER},
        {L64, DTYPE_BASE_BOOLEAN, DTYPE_BASE_BYTE, DTYPE_BASE_BYTE},
    };
    for (const Case& c : cases) {
        start(c.t);
        // Both outputs start with values that no case expects, so a result left unwritten would
        // fail. The pointer value 1 is just a non-null mark that has to come back as null.
        DTYPE out = DTYPE_INVALID;
        SYMBOL* sub = reinterpret_cast<SYMBOL*>(1);
        sym_MaxType(c.a, nullptr, c.b, nullptr, out, sub);
        EXPECT_EQ(out, c.wider) << kTargetNames[c.t] << " " << c.a << " " << c.b;
        EXPECT_EQ(sub, nullptr);
        endSymbols();
    }
}

TEST_F(SymDtype, SignedAndUnsignedCounterparts) {
    constexpr DTYPE CONST0 = DTYPE(1) << 9;
    // A pointer turns into the integer of pointer size and loses its pointee: ulong ptr gives long
    // on 32-bit and longint on 64-bit Linux. An enum already counts as signed, so it changes in
    // the unsigned direction alone. Characters do the opposite, and the signed partner of wstring
    // follows its size, long or short. Types without a counterpart come back unchanged, and const
    // bits survive.
    struct Case {
        TargetIndex t;
        DTYPE in, toSigned, toUnsigned;
    } cases[] = {
        {L64, DTYPE_BASE_USHORT, DTYPE_BASE_SHORT, DTYPE_BASE_USHORT},
        {L64, DTYPE_BASE_SHORT, DTYPE_BASE_SHORT, DTYPE_BASE_USHORT},
        {L64, DTYPE_BASE_UBYTE, DTYPE_BASE_BYTE, DTYPE_BASE_UBYTE},
        {L64, DTYPE_BASE_ZSTRING, DTYPE_BASE_BYTE, DTYPE_BASE_ZSTRING},
        {L64, DTYPE_BASE_UINTEGER, DTYPE_BASE_INTEGER, DTYPE_BASE_UINTEGER},
        {L64, DTYPE_BASE_ENUM, DTYPE_BASE_ENUM, DTYPE_BASE_UINTEGER},
        {L64, DTYPE_BASE_ULONGINT, DTYPE_BASE_LONGINT, DTYPE_BASE_ULONGINT},
        {L64, DTYPE_BASE_BOOLEAN, DTYPE_BASE_BOOLEAN, DTYPE_BASE_BOOLEAN},
        {L64, DTYPE_BASE_SINGLE, DTYPE_BASE_SINGLE, DTYPE_BASE_SINGLE},
        {L64, DTYPE_BASE_STRING, DTYPE_BASE_STRING, DTYPE_BASE_STRING},
        {L32, ptrTo(DTYPE_BASE_ULONG), DTYPE_BASE_LONG, DTYPE_BASE_ULONG},
        {L64, ptrTo(DTYPE_BASE_ULONG), DTYPE_BASE_LONGINT, DTYPE_BASE_ULONGINT},
        {L64, DTYPE_BASE_WSTRING, DTYPE_BASE_LONG, DTYPE_BASE_WSTRING},
        {W64, DTYPE_BASE_WSTRING, DTYPE_BASE_SHORT, DTYPE_BASE_WSTRING},
        {L64, DTYPE_BASE_INTEGER | CONST0, DTYPE_BASE_INTEGER | CONST0, DTYPE_BASE_UINTEGER | CONST0},
        {L64, DTYPE_BASE_UINTEGER | CONST0, DTYPE_BASE_INTEGER | CONST0, DTYPE_BASE_UINTEGER | CONST0},
    };
    for (const Case& c : cases) {
        start(c.t);
        EXPECT_EQ(sym_ToSigned(c.in), c.toSigned) << kTargetNames[c.t] << " " << c.in;
        EXPECT_EQ(sym_ToUnsigned(c.in), c.toUnsigned) << kTargetNames[c.t] << " " << c.in;
        endSymbols();
    }
}

TEST_F(SymDtype, PointerLevels) {
    start(L64);
    constexpr DTYPE CONST0 = DTYPE(1) << 9, CONST1 = DTYPE(1) << 10;
    // The base replaces the forward reference and the levels add up: 2 + 1 gives 3. The const bits
    // of the base move outward with the added levels, so a const integer under one const pointer
    // has CONST0 for the pointer and CONST1 for the integer. The mangle part of the base is kept.
    // Eight levels are the limit: 4 + 4 passes, 4 + 5 reports an error and is held at 8.
    struct Case {
        DTYPE dtype, base, result;
        bool tooMany;
    } cases[] = {
        {ptrTo(DTYPE_BASE_FWDREF, 2), ptrTo(DTYPE_BASE_LONGINT), ptrTo(DTYPE_BASE_LONGINT, 3), false},
        {DTYPE_BASE_FWDREF, DTYPE_BASE_INTEGER, DTYPE_BASE_INTEGER, false},
        {ptrTo(DTYPE_BASE_FWDREF) | CONST0, DTYPE_BASE_INTEGER | CONST0, ptrTo(DTYPE_BASE_INTEGER) | CONST0 | CONST1,
         false},
        {ptrTo(DTYPE_BASE_FWDREF), dtype_SetMangle(DTYPE_ONE_PTR, DTYPE_BASE_VA_LIST),
         dtype_SetMangle(ptrTo(DTYPE_BASE_ANY, 2), DTYPE_BASE_VA_LIST), false},
        {ptrTo(DTYPE_BASE_FWDREF, 4), ptrTo(DTYPE_BASE_INTEGER, 5), ptrTo(DTYPE_BASE_INTEGER, 8), true},
        {ptrTo(DTYPE_BASE_FWDREF, 4), ptrTo(DTYPE_BASE_INTEGER, 4), ptrTo(DTYPE_BASE_INTEGER, 8), false},
    };
    for (const Case& c : cases) {
        // The text is emptied for each case, or the message of the case with nine levels would
        // still be found in the one after it.
        diagnostics.clear();
        ++coreEnv.stmtCount;
        EXPECT_EQ(sym_AddPointerLevels(c.dtype, c.base), c.result) << c.dtype << " + " << c.base;
        EXPECT_EQ(diagnostics.find("Too many levels of pointer indirection") != std::string::npos, c.tooMany)
            << diagnostics;
    }
}

TEST_F(SymDtype, Predicates) {
    start(L64);
    // Being a string depends on the exact type, so the const string of the last row is not one,
    // yet it still needs a destructor. Pointers to strings are trivial because they own nothing.
    struct Case {
        DTYPE dtype;
        bool isString, needsDtor, trivial;
    } cases[] = {
        {DTYPE_BASE_ZSTRING, true, false, true},    {DTYPE_BASE_WSTRING, true, false, true},
        {DTYPE_BASE_STRING, true, true, false},     {DTYPE_BASE_FIXSTRING, true, false, true},
        {ptrTo(DTYPE_BASE_ZSTRING), false, false, true}, {ptrTo(DTYPE_BASE_STRING), false, false, true},
        {DTYPE_BASE_INTEGER, false, false, true},   {DTYPE_BASE_STRING | (DTYPE(1) << 9), false, true, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(sym_IsStringType(c.dtype), c.isString) << c.dtype;
        EXPECT_EQ(sym_TypeNeedsDtor(c.dtype, nullptr), c.needsDtor) << c.dtype;
        EXPECT_EQ(sym_TypeIsTrivial(c.dtype, nullptr), c.trivial) << c.dtype;
    }

    SYMBOL* udt = makeContainer("withmembers", SYMBOL_CLASS_STRUCT);
    EXPECT_TRUE(sym_TypeIsTrivial(DTYPE_BASE_UDT, udt));
    EXPECT_FALSE(sym_TypeHasCtor(DTYPE_BASE_UDT, udt));
    // Both objects live on the stack and are lent to the record, so the link has to be cut again
    // before the record is dropped.
    SYM_UDTEXT ext{};
    SYMBOL member{};
    udt->udt.ext = &ext;
    ext.ctor = ext.defctor = &member;
    EXPECT_TRUE(sym_TypeHasCtor(DTYPE_BASE_UDT, udt));
    EXPECT_TRUE(sym_TypeHasDefCtor(DTYPE_BASE_UDT, udt));
    // The members belong to the record and not to a pointer to it.
    EXPECT_FALSE(sym_TypeHasCtor(ptrTo(DTYPE_BASE_UDT), udt));
    EXPECT_FALSE(sym_TypeHasDtor(DTYPE_BASE_UDT, udt));
    // A constructor alone leaves the record trivial; the destructor set next is what changes that.
    EXPECT_TRUE(sym_TypeIsTrivial(DTYPE_BASE_UDT, udt));
    ext.dtor = &member;
    EXPECT_TRUE(sym_TypeNeedsDtor(DTYPE_BASE_UDT, udt));
    EXPECT_FALSE(sym_TypeIsTrivial(DTYPE_BASE_UDT, udt));
    // Taken away again so that the vptr flag is the one remaining reason for the record not to be
    // trivial.
    ext.dtor = nullptr;
    udt->state |= SYM_STATE_HASVPTR;
    EXPECT_FALSE(sym_TypeIsTrivial(DTYPE_BASE_UDT, udt));
    // Detaches the stack object before dropContainer below gets to the record.
    udt->udt.ext = nullptr;

    // The kind needs both the va_list mangle and the right type: any ptr gives 2 and zstring ptr
    // gives 1. Without the pointer level, or with another mangle, the result is 0.
    struct Kind {
        DTYPE dtype;
        int64_t kind;
    } kinds[] = {
        {dtype_SetMangle(DTYPE_ONE_PTR, DTYPE_BASE_VA_LIST), 2},
        {dtype_SetMangle(DTYPE_BASE_ANY, DTYPE_BASE_VA_LIST), 0},
        {dtype_SetMangle(ptrTo(DTYPE_BASE_ZSTRING), DTYPE_BASE_VA_LIST), 1},
        {dtype_SetMangle(DTYPE_BASE_ZSTRING, DTYPE_BASE_VA_LIST), 0},
        {dtype_SetMangle(DTYPE_ONE_PTR, DTYPE_BASE_ZSTRING), 0},
    };
    for (const Kind& k : kinds) EXPECT_EQ(sym_GetValistKind(k.dtype, nullptr), k.kind) << k.dtype;
    // For a record the kind is read from its flags, shifted into place. Plain assignment clears
    // the other flags, which is fine because this is the last use of the record. Without a record
    // to read from, the kind is 0.
    udt->udt.udtflags = 3u << SYM_UDTFLAGS_VALISTSHIFT;
    EXPECT_EQ(sym_GetValistKind(dtype_SetMangle(DTYPE_BASE_UDT, DTYPE_BASE_VA_LIST), udt), 3);
    EXPECT_EQ(sym_GetValistKind(dtype_SetMangle(DTYPE_BASE_UDT, DTYPE_BASE_VA_LIST), nullptr), 0);
    dropContainer(udt);
}

TEST_F(SymDtype, TypeBeingDefined) {
    start(L64);
    SYMBOL* outer = makeContainer("outer", SYMBOL_CLASS_STRUCT);
    Entered s1 = enter(outer);
    SYMBOL* inner = makeContainer("inner", SYMBOL_CLASS_STRUCT);
    // With inner entered as well, outer is no longer the current namespace, which the first check
    // depends on.
    Entered s2 = enter(inner);
    EXPECT_FALSE(sym_IsUdtBeingDefined(DTYPE_BASE_UDT, outer));   // not the current namespace
    EXPECT_TRUE(sym_IsUdtBeingDefined(DTYPE_BASE_UDT, inner));
    EXPECT_FALSE(sym_IsUdtBeingDefined(ptrTo(DTYPE_BASE_UDT), inner));
    // An open body makes the outer record count as being defined although inner is current. Naming
    // the global namespace as third argument gives false even with this flag set.
    outer->udt.udtflags |= SYM_UDTFLAGS_BODYOPEN;
    EXPECT_TRUE(sym_IsUdtBeingDefined(DTYPE_BASE_UDT, outer));
    EXPECT_FALSE(sym_IsUdtBeingDefined(DTYPE_BASE_UDT, outer, sym_GlobalNamespace()));
    // Left in reverse order of entering, because each saved state describes the surroundings at
    // its own enter().
    leave(inner, s2);
    leave(outer, s1);
    dropContainer(outer);
}

TEST_F(SymDtype, DefTypeLetters) {
    struct Case {
        int64_t lang;
        const char* name;
        DTYPE dtype;
    };
    for (int64_t lang : {DIALECT_ZV, DIALECT_QB}) {
        Target t;
        t.lang = lang;
        startSymbols(t);
        // The default type depends on the dialect, so the expected values are built from it and
        // the same checks serve both dialects.
        DTYPE dflt = lang == DIALECT_QB ? DTYPE_BASE_SINGLE : DTYPE_BASE_INTEGER;
        EXPECT_EQ(sym_DefTypeOfName("anything"), dflt);
        sym_SetDefType('A', 'C', DTYPE_BASE_LONG);
        sym_SetDefType('Z', 'X', DTYPE_BASE_STRING);   // bounds in either order
        // Only the first character counts, in either case: "Cat" falls under A to C and "y" under
        // X to Z. A name that starts outside the ranges, with a digit or with nothing at all takes
        // the default.
        const Case cases[] = {
            {lang, "a1", DTYPE_BASE_LONG}, {lang, "Cat", DTYPE_BASE_LONG},  {lang, "d", dflt},
            {lang, "y", DTYPE_BASE_STRING}, {lang, "_x", dflt},             {lang, "1x", dflt},
            {lang, "", dflt},
        };
        for (const Case& c : cases) EXPECT_EQ(sym_DefTypeOfName(c.name), c.dtype) << c.name;
        // The range includes the characters between 'Z' and '_', so "[" gets the type as well. The
        // digit '1' lies below 'A' and keeps the default in spite of the lower bound 0.
        sym_SetDefType(0, 1000, DTYPE_BASE_DOUBLE);   // clamped to 'A'..'_'
        EXPECT_EQ(sym_DefTypeOfName("_x"), DTYPE(DTYPE_BASE_DOUBLE));
        EXPECT_EQ(sym_DefTypeOfName("["), DTYPE(DTYPE_BASE_DOUBLE));
        EXPECT_EQ(sym_DefTypeOfName("1x"), dflt);
        // Needed as a step of its own because the two ranges and the wide one above have both
        // covered 'A'; the reset has to undo all of them.
        sym_ResetDefTypes();
        EXPECT_EQ(sym_DefTypeOfName("a"), dflt);
        endSymbols();
    }
}

}  // namespace
