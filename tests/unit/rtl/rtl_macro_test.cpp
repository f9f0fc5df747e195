// The built-in macros: declared at module start, expanded by the
// preprocessor, and shaped by the dialect, backend, pointer size and
// assert checking in force when they are defined.
#include <string>

#include "lexer/pp_define.hpp"
#include "lexer/pp_fixture.hpp"
#include "rtl/rtl_table.hpp"

namespace {

using namespace pptest;

// Counts rows up to the one with a null name. A table without that closing row would be read past
// its end.
int64_t rows(const RTL_MACRO_ENTRY* table) {
    int64_t n = 0;
    while (table[n].name) ++n;
    return n;
}

// The body of a define as "text", "#n" (parameter n) and "$n" (stringised).
std::string body(SYMBOL* def) {
    std::string out;
    // A null define gives an empty text, just like a define without tokens, so an empty result
    // alone does not show that the define exists.
    for (MACRO_TOKEN* t = def ? def->def.tokens : nullptr; t; t = t->next) {
        if (!out.empty()) out += '|';
        if (t->kind == MACRO_TOKEN_TEXT) out += t->text;
        if (t->kind == MACRO_TOKEN_PARAM) out += "#" + std::to_string(t->index);
        if (t->kind == MACRO_TOKEN_STRINGIZE) out += "$" + std::to_string(t->index);
    }
    return out;
}

// Defines one row again under the options now in force.
SYMBOL* redefine(const RTL_MACRO_ENTRY& row) {
    // The old define is removed first to free the name. The row is shaped while it is added, so
    // options must be set before this is called.
    def_DeleteDefine(sym_LookupByClass(&symCtx.globalNs, row.name, SYMBOL_CLASS_DEFINE, false, false));
    return rtl_AddBuiltinMacro(&row);
}

// Returns null for an unknown name. The callers dereference the result at once, so the name must
// be in the table.
const RTL_MACRO_ENTRY* rowNamed(const RTL_MACRO_ENTRY* table, const char* name) {
    for (; table->name; ++table)
        if (std::string(table->name) == name) return table;
    return nullptr;
}

class RtlMacro : public PpFixture {};

TEST_F(RtlMacro, TablesHaveSixteenRowsEach) {
    EXPECT_EQ(rows(rtlMacroTable), 16);
    EXPECT_EQ(rows(rtlMacroQbTable), 16);
}

TEST_F(RtlMacro, ColourAndBitMacrosExpand) {
    // (the lexer gives a number literal without its type suffix)
    run("RGB(1, 2, 3)\nBIT(n, 4)\nLOBYTE(w)\n");
    // Each line of input ends with a bar. The first expansion computes 1 shl 16 or 2 shl 8 or 3 or
    // &hFF000000, which is &hFF010203.
    EXPECT_EQ(tokens(),
              "culng ( ( culng ( cubyte ( 1 ) ) shl 16 ) or ( culng ( cubyte ( 2 ) ) shl 8 ) or culng ( cubyte ( 3 "
              ") ) or ( &hFF000000 ) )|( ( ( n ) and ( cast ( typeof ( n ) , 1 ) shl ( 4 ) ) ) <> 0 )|"
              "( cuint ( w ) and &h000000FF )|");
    EXPECT_EQ(diagnostics, "");
    SYMBOL* rgba = findDefine("RGBA");
    ASSERT_NE(rgba, nullptr);
    EXPECT_EQ(rgba->def.paramcount, 4);
    EXPECT_TRUE(rgba->def.flags & DEF_FLAG_PARENS);
}

TEST_F(RtlMacro, AssertHasABodyOnlyWithAssertChecking) {
    run("ASSERT(x > 1)\n");
    EXPECT_EQ(tokens(), "|");
    core_SetOption(CORE_OPT_ASSERT, -1);
    // Changing the option does not touch the define made at module start, so the row has to be
    // defined again.
    SYMBOL* def = redefine(*rowNamed(rtlMacroTable, "ASSERT"));
    EXPECT_EQ(body(def), "if (|#0|) = 0 then zv_Assert(__FILE__, __LINE__, __FUNCTION__, |$0|) end if");
}

TEST_F(RtlMacro, VariableArgumentMacrosHaveNoBodyWithTheCBackend) {
    SYMBOL* vaArg = findDefine("VA_ARG");
    ASSERT_NE(vaArg, nullptr);
    EXPECT_TRUE(vaArg->def.flags & DEF_FLAG_NOCBACKEND);
    EXPECT_EQ(body(vaArg), "");
    core_SetOption(CORE_OPT_BACKEND, CORE_BACKEND_GAS64);
    SYMBOL* again = redefine(*rowNamed(rtlMacroTable, "VA_NEXT"));
    EXPECT_FALSE(again->def.flags & DEF_FLAG_NOCBACKEND);
    // The size is rounded up to a multiple of the pointer size: with 8-byte pointers a size of 4
    // gives (4 + 7) and -8 = 8, and 12 gives 16.
    EXPECT_EQ(body(again),
              "(cptr(|#1| ptr, cptr(byte ptr, |#0|) + (sizeof(|#1|) + sizeof(any ptr)-1 and -sizeof(any ptr)) ) )");
}

TEST_F(RtlMacro, HiwordDependsOnThePointerSize) {
    // A 64-bit cuint can hold bits above 31, so the mask removes them before the shift:
    // &h123456789ABC gives &h5678. With 32 bits the shift alone is enough.
    EXPECT_EQ(body(findDefine("HIWORD")), "((cuint(|#0|) and &hFFFF0000u) shr 16)");
    // The empty last entry has a null name and ends the list.
    const RTL_MACRO_ENTRY both[] = {rtlMacroTable[9], rtlMacroTable[10], {}};
    def_DeleteDefine(findDefine("HIWORD"));
    core_SetOption(CORE_OPT_CPU, TARGET_CPU_686);
    rtl_AddBuiltinMacros(both);
    EXPECT_EQ(body(findDefine("HIWORD")), "(cuint(|#0|) shr 16)");
}

class RtlMacroQb : public PpFixture {
protected:
    void SetUp() override {
        // Has to be set before the base set-up, which starts the module with it.
        dialect = DIALECT_QB;
        PpFixture::SetUp();
    }
};

TEST_F(RtlMacroQb, NamesCarryThePrefix) {
    EXPECT_EQ(findDefine("RGB"), nullptr);
    ASSERT_NE(findDefine("__RGB"), nullptr);
    EXPECT_EQ(body(findDefine("__RGB")),
              "__culng((__culng(__cubyte(|#0|)) __shl 16) or (__culng(__cubyte(|#1|)) __shl "
              "8) or __culng(__cubyte(|#2|)) or &hFF000000ul)");
    // The address of a member of a record placed at address 0 is the member's offset.
    EXPECT_EQ(body(findDefine("__OFFSETOF")), "__clngint( @__cast( |#0| __ptr, 0 )->|#1| )");
    EXPECT_EQ(diagnostics, "");
}

}  // namespace
