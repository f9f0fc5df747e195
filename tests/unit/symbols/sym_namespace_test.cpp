// Namespaces and USING imports: import symbols in both namespaces,
// transitive imports, activation counts and the import hash, reopened
// namespaces, ambiguous imports and deletion.
#include <string>
#include <vector>

#include "sym_fixture.hpp"
#include "symbols/sym_namespace.hpp"

using namespace symtest;

namespace {

class SymNamespace : public ::testing::Test {
protected:
    void SetUp() override { startSymbols(Target{}); }
    void TearDown() override {
        symCtx.externMode = 0;
        endSymbols();
    }
};

int64_t importSymbols(SYMBOL* ns) {
    int64_t n = 0;
    for (SYMBOL* s = sym_OwnSymTb(ns)->head; s; s = s->next)
        if (s->cls == SYMBOL_CLASS_NSIMPORT) ++n;
    return n;
}


// Every symbol of a lookup result, records and homonyms in order.
std::vector<SYMBOL*> flatten(SYM_CHAIN* chain) {
    std::vector<SYMBOL*> all;
    for (SYM_CHAIN* rec = chain; rec; rec = rec->next)
        for (SYMBOL* s = rec->sym; s; s = s->homnext) all.push_back(s);
    return all;
}

// What a name gives through the import hash.
std::vector<SYMBOL*> imported(const char* name) {
    int64_t id, cls;
    return flatten(sym_LookupId(name, id, cls));
}

// What a namespace reaches through its own imports.
SYMBOL* viaImports(SYMBOL* ns, const char* name) {
    SYM_CHAIN* chain = sym_LookupInNamespace(ns, name, false, true);
    return chain ? chain->sym : nullptr;
}

TEST_F(SymNamespace, NewNamespace) {
    SYMBOL* ns = sym_AddNamespace("space", nullptr);
    ASSERT_NE(ns, nullptr);
    EXPECT_EQ(ns->dtype, DTYPE_BASE_NAMESPACE);
    EXPECT_EQ(ns->ns.members.owner, ns);
    EXPECT_EQ(ns->ns.memberhash.owner, ns);
    EXPECT_EQ(ns->ns.memberhash.tb.bucketCount, 800u);
    EXPECT_EQ(ns->ns.nsext, nullptr);
    EXPECT_EQ(ns->alias, nullptr);
    EXPECT_EQ(sym_AddNamespace("space", nullptr), nullptr);   // name clash
    symCtx.externMode = 4;
    EXPECT_STREQ(sym_AddNamespace("Other", nullptr)->alias, "Other");
    EXPECT_STREQ(sym_AddNamespace("Third", "given")->alias, "given");
}

TEST_F(SymNamespace, EnclosingNamespaces) {
    SYMBOL* outer = sym_AddNamespace("outer", nullptr);
    Entered e = enter(outer);
    SYMBOL* inner = sym_AddNamespace("inner", nullptr);
    leave(outer, e);
    SYMBOL* other = sym_AddNamespace("other", nullptr);
    SYMBOL* global = sym_GlobalNamespace();
    struct Case {
        SYMBOL* a;
        SYMBOL* b;
        bool parent;
    } cases[] = {
        {outer, inner, true}, {inner, inner, true},  {global, inner, true},
        {inner, outer, false}, {other, inner, false}, {inner, global, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(sym_IsParentNamespace(c.a, c.b), c.parent) << (c.a->name ? c.a->name : "global") << " / "
                                                             << (c.b->name ? c.b->name : "global");
    // a namespace is never imported into itself or into one it encloses
    EXPECT_FALSE(sym_ImportNamespace(inner, inner));
    EXPECT_FALSE(sym_ImportNamespace(outer, inner));
    EXPECT_FALSE(sym_ImportNamespace(global, inner));
    EXPECT_EQ(importSymbols(inner), 0);
    EXPECT_TRUE(sym_ImportNamespace(inner, other));
    EXPECT_FALSE(sym_ImportNamespace(nullptr, other));
}

TEST_F(SymNamespace, ImportsApplyTransitivelyAndOnce) {
    SYMBOL* a = sym_AddNamespace("a", nullptr);
    SYMBOL* b = sym_AddNamespace("b", nullptr);
    SYMBOL* c = sym_AddNamespace("c", nullptr);
    SYMBOL* ax = addVar("ax", DTYPE_BASE_INTEGER, 0, a);
    SYMBOL* cx = addVar("cx", DTYPE_BASE_INTEGER, 0, c);
    EXPECT_TRUE(sym_ImportNamespace(c, a));   // USING c inside a
    EXPECT_TRUE(sym_ImportNamespace(a, b));   // USING a inside b
    EXPECT_TRUE(sym_IsImported(a, b));
    EXPECT_TRUE(sym_IsImported(c, b));
    EXPECT_FALSE(sym_IsImported(b, a));
    EXPECT_EQ(viaImports(b, "ax"), ax);
    EXPECT_EQ(viaImports(b, "cx"), cx);
    EXPECT_EQ(viaImports(a, "ax"), ax);   // its own member
    EXPECT_EQ(viaImports(c, "ax"), nullptr);

    // the same USING again makes no second import symbol
    EXPECT_TRUE(sym_ImportNamespace(a, b));
    EXPECT_EQ(importSymbols(b), 2);
    EXPECT_EQ(importSymbols(a), 1);
    EXPECT_EQ(activeCount(a), 1);
    EXPECT_EQ(activeCount(c), 2);
    // the members of active namespaces are in the import hash, once each
    EXPECT_EQ(imported("cx"), std::vector<SYMBOL*>{cx});
    EXPECT_EQ(imported("ax"), std::vector<SYMBOL*>{ax});

    // the import symbols record both ends
    SYMBOL* imp = sym_OwnNsExt(b)->importHead;
    ASSERT_NE(imp, nullptr);
    EXPECT_EQ(imp->imp.imported, a);
    EXPECT_EQ(imp->imp.importer, b);
    EXPECT_EQ(imp->symtb, &b->ns.members);
    EXPECT_EQ(sym_OwnNsExt(a)->importerHead, imp);
}

TEST_F(SymNamespace, NamespaceImportedTwiceStaysUntilBothImportsGo) {
    SYMBOL* a = sym_AddNamespace("a", nullptr);
    SYMBOL* b = sym_AddNamespace("b", nullptr);
    SYMBOL* d = sym_AddNamespace("d", nullptr);
    SYMBOL* ax = addVar("ax", DTYPE_BASE_INTEGER, 0, a);
    sym_ImportNamespace(a, b);
    sym_ImportNamespace(a, d);
    EXPECT_EQ(activeCount(a), 2);
    SYMBOL* inB = sym_OwnNsExt(b)->importHead;
    SYMBOL* inD = sym_OwnNsExt(d)->importHead;
    sym_DeleteImport(inB, false);
    EXPECT_EQ(activeCount(a), 1);
    EXPECT_EQ(imported("ax"), std::vector<SYMBOL*>{ax});
    EXPECT_FALSE(sym_IsImported(a, b));
    EXPECT_EQ(importSymbols(b), 0);
    // at a scope's end the import symbol is kept, the import undone
    sym_DeleteImport(inD, true);
    EXPECT_EQ(activeCount(a), 0);
    EXPECT_EQ(imported("ax"), std::vector<SYMBOL*>{});
    EXPECT_EQ(importSymbols(d), 1);
    EXPECT_EQ(inD->imp.imported, nullptr);
    EXPECT_EQ(sym_OwnNsExt(a)->importerHead, nullptr);
    sym_DeleteImport(inD, false);   // undoing it again changes nothing
    EXPECT_EQ(activeCount(a), 0);
}

TEST_F(SymNamespace, TwoImportsOfTheSameNameAreBothReturned) {
    SYMBOL* p = sym_AddNamespace("p", nullptr);
    SYMBOL* q = sym_AddNamespace("q", nullptr);
    SYMBOL* user = sym_AddNamespace("user", nullptr);
    SYMBOL* px = addVar("x", DTYPE_BASE_INTEGER, 0, p);
    SYMBOL* qx = addVar("x", DTYPE_BASE_DOUBLE, 0, q);
    sym_ImportNamespace(p, user);
    sym_ImportNamespace(q, user);
    Entered e = enter(user);
    EXPECT_EQ(imported("x"), (std::vector<SYMBOL*>{qx, px}));   // newest activated first
    std::vector<SYMBOL*> viaUser = flatten(sym_LookupInNamespace(user, "x", false, true));
    EXPECT_EQ(viaUser, (std::vector<SYMBOL*>{px, qx}));   // in import order
    // a global symbol of the name comes before the imported ones
    leave(user, e);
    SYMBOL* gx = addVar("x", DTYPE_BASE_LONG);
    e = enter(user);
    EXPECT_EQ(imported("x"), (std::vector<SYMBOL*>{gx, qx, px}));
    leave(user, e);
}

TEST_F(SymNamespace, ReopenedNamespaceReachesItsImporters) {
    SYMBOL* a = sym_AddNamespace("a", nullptr);
    SYMBOL* b = sym_AddNamespace("b", nullptr);
    SYMBOL* e = sym_AddNamespace("e", nullptr);
    SYMBOL* ex = addVar("ex", DTYPE_BASE_INTEGER, 0, e);
    SYMBOL* a1 = addVar("a1", DTYPE_BASE_INTEGER, 0, a);
    a->ns.cnt = 1;
    a->ns.lastsym = a->ns.members.tail;   // the first block has closed
    sym_ImportNamespace(a, b);
    // the second block adds a member and a USING
    SYMBOL* a2 = addVar("a2", DTYPE_BASE_INTEGER, 0, a);
    sym_ImportNamespace(e, a);
    EXPECT_FALSE(sym_IsImported(e, b));
    EXPECT_EQ(imported("a2"), std::vector<SYMBOL*>{});
    a->ns.cnt = 2;
    sym_ReactivateImports(a);
    EXPECT_EQ(imported("a2"), std::vector<SYMBOL*>{a2});
    EXPECT_EQ(imported("a1"), std::vector<SYMBOL*>{a1});   // not entered twice
    EXPECT_TRUE(sym_IsImported(e, b));
    EXPECT_EQ(viaImports(b, "ex"), ex);
    sym_ReactivateImports(a);   // again: nothing doubles
    EXPECT_EQ(imported("a2"), std::vector<SYMBOL*>{a2});
    EXPECT_EQ(importSymbols(b), 2);
}

TEST_F(SymNamespace, ImportsAtModuleLevel) {
    SYMBOL* a = sym_AddNamespace("a", nullptr);
    SYMBOL* ax = addVar("ax", DTYPE_BASE_INTEGER, 0, a);
    EXPECT_TRUE(sym_ImportIntoCurrent(a));
    EXPECT_TRUE(sym_IsImported(a, sym_GlobalNamespace()));
    EXPECT_EQ(lookupHead("ax"), ax);
    EXPECT_EQ(sym_LookupInNamespace(sym_GlobalNamespace(), "ax", false, false), nullptr);
    EXPECT_EQ(flatten(sym_LookupInNamespace(sym_GlobalNamespace(), "ax", false, true)), std::vector<SYMBOL*>{ax});
}

TEST_F(SymNamespace, OnlyHeadsOfHashedSymbolsEnterTheImportHash) {
    SYMBOL* a = sym_AddNamespace("a", nullptr);
    SYMBOL* v = addVar("v", DTYPE_BASE_INTEGER, 0, a);
    coreEnv.scopeDepth = 1;
    SYMBOL* shadow = addVar("v", DTYPE_BASE_INTEGER, 0, a);   // newer homonym
    coreEnv.scopeDepth = 0;
    SYMBOL* hidden = sym_NewSymbol(0, nullptr, sym_OwnSymTb(a), sym_OwnHashTb(a), SYMBOL_CLASS_VAR, "hidden", nullptr,
                                   DTYPE_BASE_INTEGER, nullptr, 0, 0);
    ASSERT_NE(shadow, nullptr);
    ASSERT_NE(hidden, nullptr);
    sym_ActivateImport(a);
    // one item for the chain, through its head
    EXPECT_EQ(imported("v"), (std::vector<SYMBOL*>{shadow, v}));
    EXPECT_EQ(imported("hidden"), std::vector<SYMBOL*>{});
    sym_DeactivateImport(a);
    sym_DeactivateImport(a);   // never below 0
    EXPECT_EQ(activeCount(a), 0);
    EXPECT_EQ(imported("v"), std::vector<SYMBOL*>{});
}

TEST_F(SymNamespace, DeletedNamespaceLeavesNoStaleImports) {
    SYMBOL* a = sym_AddNamespace("a", nullptr);
    SYMBOL* b = sym_AddNamespace("b", nullptr);
    SYMBOL* c = sym_AddNamespace("c", nullptr);
    addVar("ax", DTYPE_BASE_INTEGER, 0, a);
    SYMBOL* cx = addVar("cx", DTYPE_BASE_INTEGER, 0, c);
    sym_ImportNamespace(c, a);   // a's own USING, deleted with it
    sym_ImportNamespace(a, b);
    SYMBOL* imp = sym_OwnNsExt(b)->importHead;
    ASSERT_NE(imp, nullptr);
    EXPECT_EQ(activeCount(c), 2);
    sym_DeleteSymbol(a, false);
    EXPECT_EQ(imp->imp.imported, nullptr);
    EXPECT_EQ(imported("ax"), std::vector<SYMBOL*>{});
    EXPECT_EQ(viaImports(b, "ax"), nullptr);
    EXPECT_EQ(activeCount(c), 1);   // b still imports c
    EXPECT_EQ(imported("cx"), std::vector<SYMBOL*>{cx});
    sym_DeleteSymbol(imp, false);   // b's import of a: nothing left to undo
    EXPECT_EQ(activeCount(c), 1);
}

}  // namespace
