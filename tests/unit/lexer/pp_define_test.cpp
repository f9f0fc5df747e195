// The define store: define records, parameter lists with their duplicate
// check, body items and deletion.
#include <gtest/gtest.h>

#include <string>

#include "core/util.hpp"
#include "lexer/pp_define.hpp"
#include "../symbols/sym_fixture.hpp"

namespace {

// Exercises the store directly, with no source text read. Defines go into the global namespace, so
// the symbol tables have to be up before the store and be taken down after it.
class DefineStore : public ::testing::Test {
protected:
    void SetUp() override {
        symtest::startSymbols(symtest::Target{});
        // The store may already be running once the symbols are started. The flag remembers
        // whether this fixture began it, so that TearDown ends it just in that case.
        ownStore = !def_IsStarted();
        if (ownStore) def_Init(true);
    }
    void TearDown() override {
        SYM_SYMTB& list = symCtx.globalNs.ns.members;
        for (SYMBOL* s = list.head; s;) {
            // Read before the deletion, since s is no longer in the list afterwards and its link
            // cannot be followed.
            SYMBOL* next = s->next;
            if (s->cls == SYMBOL_CLASS_DEFINE) def_DeleteDefine(s);
            s = next;
        }
        if (ownStore) def_End();
        symtest::endSymbols();
    }
    bool ownStore = false;
};

// A null text with length 0 is a valid call and gives an empty string, so readers of def.text need
// no null check for such a define.
TEST_F(DefineStore, NullTextIsTheEmptyValue) {
    SYMBOL* d = def_AddText("EMPTY", nullptr, 0, false, nullptr, DEF_FLAG_PARENS);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->cls, SYMBOL_CLASS_DEFINE);
    EXPECT_EQ(d->dtype, DTYPE(DTYPE_BASE_ZSTRING));
    ASSERT_NE(d->def.text, nullptr);
    EXPECT_STREQ(d->def.text, "");
    EXPECT_EQ(d->def.textlen, 0);
    EXPECT_EQ(d->def.paramcount, 0);
    EXPECT_EQ(d->def.params, nullptr);
}

TEST_F(DefineStore, TextIsCopiedAndFoundByLookup) {
    std::string value = "1 + 2";
    SYMBOL* d = def_AddText("three", value.c_str(), static_cast<int64_t>(value.size()), true, nullptr, 0);
    ASSERT_NE(d, nullptr);
    // Changing the caller's buffer after the call must not show in the define, which proves that
    // it holds a copy.
    value[0] = 'x';
    EXPECT_STREQ(d->def.text, "1 + 2");
    // The true passed in is kept as -1. The name was given in lower case and is stored in upper
    // case, so lookups in any case find it.
    EXPECT_EQ(d->def.emptyParens, -1);
    EXPECT_STREQ(d->name, "THREE");
    EXPECT_EQ(symtest::lookupHead("Three"), d);
}

TEST_F(DefineStore, WideText) {
    std::u32string value = U"\u20ACx";
    // The length counts char32_t units and not bytes: the euro sign and the x make 2.
    SYMBOL* d = def_AddWideText("W", value.c_str(), 2, false, nullptr, 0);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->dtype, DTYPE(DTYPE_BASE_WSTRING));
    EXPECT_EQ(std::u32string(d->def.wtext), value);
}

TEST_F(DefineStore, ClashingNameGivesNull) {
    ASSERT_NE(def_AddText("TWICE", "a", 1, false, nullptr, 0), nullptr);
    // The clash ignores case, and text defines and macros share one set of names, as the next
    // check shows. The caller gets null and has to handle it.
    EXPECT_EQ(def_AddText("twice", "b", 1, false, nullptr, 0), nullptr);
    EXPECT_EQ(def_AddMacro("TWICE", nullptr, 1, nullptr, 0), nullptr);
    // a keyword clashes too
    EXPECT_EQ(def_AddText("PRINT", "x", 1, false, nullptr, 0), nullptr);
}

TEST_F(DefineStore, MacroHasNoType) {
    MACRO_PARAM* p = def_AddMacroParam(nullptr, "a");
    MACRO_TOKEN* t = def_AddMacroToken(nullptr, MACRO_TOKEN_PARAM);
    // A body item names its parameter by position, so the index must come from the parameter
    // record itself.
    t->index = p->index;
    SYMBOL* m = def_AddMacro("M", t, 1, p, DEF_FLAG_PARENS);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->dtype, DTYPE_INVALID);
    EXPECT_EQ(m->def.paramcount, 1);
    EXPECT_EQ(m->def.tokens, t);
    EXPECT_EQ(m->def.valueCb, nullptr);
    EXPECT_EQ(m->def.wexpandCb, nullptr);
}

TEST_F(DefineStore, DuplicateParameterNamesCompareUpperCased) {
    MACRO_PARAM* a = def_AddMacroParam(nullptr, "a");
    ASSERT_NE(a, nullptr);
    EXPECT_STREQ(a->name, "A");
    EXPECT_EQ(a->index, 0);
    // A refused duplicate returns null and leaves the list as it was, so "a" is still the last
    // entry and the next parameter can be added after it.
    EXPECT_EQ(def_AddMacroParam(a, "A"), nullptr);
    EXPECT_EQ(a->next, nullptr);
    MACRO_PARAM* b = def_AddMacroParam(a, "b");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->index, 1);
    EXPECT_EQ(a->next, b);
    EXPECT_EQ(def_FindParamName("B"), b);
    // This list was given to no macro, so the test frees it. Lists passed to def_AddMacro are not
    // freed by the tests.
    def_FreeParamList(a);
}

TEST_F(DefineStore, NewListForgetsTheNamesOfTheLast) {
    MACRO_PARAM* first = def_AddMacroParam(nullptr, "x");
    ASSERT_NE(first, nullptr);
    SYMBOL* m = def_AddMacro("FIRST", nullptr, 1, first, 0);
    ASSERT_NE(m, nullptr);
    // A null predecessor starts a new list and empties the name table used for the duplicate
    // check. Otherwise X would clash with the x of the macro before it.
    MACRO_PARAM* again = def_AddMacroParam(nullptr, "X");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->index, 0);
    EXPECT_EQ(def_FindParamName("X"), again);
    def_FreeParamList(again);
}

TEST_F(DefineStore, ParameterTableIsBounded) {
    MACRO_PARAM* first = nullptr;
    MACRO_PARAM* last = nullptr;
    for (int i = 0; i < DEF_MAXPARAMS; ++i) {
        // Each new parameter is linked behind last, while first is kept to free the whole list at
        // the end. The names P0, P1 and so on differ, so a null can come from the limit alone.
        MACRO_PARAM* p = def_AddMacroParam(last, ("P" + std::to_string(i)).c_str());
        ASSERT_NE(p, nullptr) << i;
        if (!first) first = p;
        last = p;
    }
    EXPECT_EQ(def_AddMacroParam(last, "ONEMORE"), nullptr);
    def_FreeParamList(first);
}

TEST_F(DefineStore, DeletingBodyItemsFromTheEnd) {
    MACRO_TOKEN* only = def_AddMacroToken(nullptr, MACRO_TOKEN_TEXT);
    EXPECT_EQ(only->text, nullptr);
    // Deletion gives back the item before the deleted one, which is the new end of the body, or
    // null when the body is empty.
    EXPECT_EQ(def_DeleteMacroToken(only), nullptr);

    MACRO_TOKEN* a = def_AddMacroToken(nullptr, MACRO_TOKEN_TEXT);
    a->text = util_ZStrDup("a");
    MACRO_TOKEN* b = def_AddMacroToken(a, MACRO_TOKEN_WTEXT);
    b->wtext = util_WStrDup(U"b");
    EXPECT_EQ(a->next, b);
    EXPECT_EQ(b->prev, a);
    EXPECT_EQ(def_DeleteMacroToken(b), a);
    // The remaining item must not point at the deleted one, or freeing the list would run into it.
    EXPECT_EQ(a->next, nullptr);
    def_FreeTokenList(a);
}

TEST_F(DefineStore, DeleteDefine) {
    // Null is accepted and answered with false, so a caller may pass on a failed lookup.
    EXPECT_FALSE(def_DeleteDefine(nullptr));
    SYMBOL* d = def_AddText("GONE", "x", 1, false, nullptr, 0);
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(def_DeleteDefine(d));
    EXPECT_EQ(symtest::lookupHead("GONE"), nullptr);
    // the name is free again
    EXPECT_NE(def_AddText("GONE", "y", 1, false, nullptr, 0), nullptr);
}

}  // namespace
