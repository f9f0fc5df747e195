// The nesting stack (entered namespaces, types and procedure bodies, the
// active chain of tables and the import hash), the import lists, and the
// statements of the implicitly generated member bodies.
#include <vector>

#include "ast/ast.hpp"
#include "rtl/rtl.hpp"
#include "sym_proc_fixture.hpp"
#include "sym_udt_fixture.hpp"
#include "symbols/sym_namespace.hpp"

using namespace symtest;

namespace {

using namespace symtest::dt;


// Checks which tables a name lookup can reach as namespaces and procedure bodies are entered and
// left, and which statements the generated LET, constructor and destructor bodies contain. The
// nesting tests compare the chain from symCtx.hashHead, innermost table first, with the current
// namespace, the active counts and the import hash; a sym_NestEnter() is undone by a
// sym_NestLeave() with the same flag. The body tests close a type or rebuild one body and compare
// the recorded statement shapes in order, so resetBodies() has to run before the part being
// measured.
std::vector<SYM_HASHTB*> activeChain() {
    std::vector<SYM_HASHTB*> chain;
    for (SYM_HASHTB* tb = symCtx.hashHead; tb; tb = tb->next) chain.push_back(tb);
    return chain;
}

// Looks for this very symbol, not just its name: items of one name are chained, and pointers are
// compared until one fits.
bool inImportHash(const SYMBOL* sym) {
    // The cast of chain.next back to an item holds only while chain is the first member of
    // SYM_IMPORTITEM.
    for (auto* item = static_cast<SYM_IMPORTITEM*>(hash_LookupHashed(&symCtx.importHash, sym->name, sym->hashval));
         item; item = reinterpret_cast<SYM_IMPORTITEM*>(item->chain.next))
        if (item->chain.sym == sym) return true;
    return false;
}


class SymNest : public ::testing::Test {
protected:
    void SetUp() override { startFull(FullTarget{}); }
    void TearDown() override { endFull(); }

    // A namespace is created inside the current one, so the parent is entered just for the call. A
    // null parent means whichever namespace is current.
    static SYMBOL* nsIn(SYMBOL* parent, const char* name) {
        if (parent) sym_NestEnter(parent, false);
        SYMBOL* ns = sym_AddNamespace(name, nullptr);
        if (parent) sym_NestLeave(false);
        return ns;
    }
};

TEST_F(SymNest, EnteringANestedNamespaceWithItsOuterOnes) {
    SYMBOL* global = sym_GlobalNamespace();
    SYMBOL* a = nsIn(nullptr, "a");
    SYMBOL* b = nsIn(a, "b");
    SYMBOL* c = nsIn(b, "c");
    ASSERT_NE(c, nullptr);
    std::vector<SYM_HASHTB*> before = activeChain();
    ASSERT_EQ(before, (std::vector<SYM_HASHTB*>{&global->ns.memberhash}));

    // With true, the namespaces around c are opened too: b and a are linked in behind it and each
    // becomes active once.
    sym_NestEnter(c, true);
    EXPECT_EQ(activeChain(), (std::vector<SYM_HASHTB*>{&c->ns.memberhash, &b->ns.memberhash, &a->ns.memberhash,
                                                       &global->ns.memberhash}));
    EXPECT_EQ(symCtx.currNs, c);
    EXPECT_EQ(symCtx.currSymTb, &c->ns.members);
    EXPECT_EQ(symCtx.currHashTb, &c->ns.memberhash);
    EXPECT_EQ(sym_NestTop(), c);
    EXPECT_EQ(activeCount(a), 1);
    EXPECT_EQ(activeCount(b), 1);
    EXPECT_EQ(activeCount(c), 1);
    // a symbol of an outer namespace is found by its plain name
    sym_NestLeave(true);
    // x is declared with only a open. The later lookup from c misses in c and b and finds it in
    // the third table of the chain.
    sym_NestEnter(a, false);
    SYMBOL* x = addVar("x", L, SYM_ATTR_SHARED);
    sym_NestLeave(false);
    sym_NestEnter(c, true);
    EXPECT_EQ(lookupHead("x"), x);
    sym_NestLeave(true);

    EXPECT_EQ(activeChain(), before);
    EXPECT_EQ(symCtx.currNs, global);
    EXPECT_EQ(symCtx.currSymTb, &global->ns.members);
    EXPECT_EQ(symCtx.currHashTb, &global->ns.memberhash);
    EXPECT_EQ(sym_NestTop(), nullptr);
    EXPECT_EQ(activeCount(a), 0);
    EXPECT_EQ(activeCount(c), 0);
    EXPECT_EQ(lookupHead("x"), nullptr);
}

TEST_F(SymNest, EnteringFromAnInnerNamespaceStopsThere) {
    SYMBOL* a = nsIn(nullptr, "a");
    SYMBOL* b = nsIn(a, "b");
    SYMBOL* c = nsIn(b, "c");
    sym_NestEnter(a, false);
    // The outward walk from c stops at a, which is already open, so only c and b are added: four
    // tables with a and the global one. Linking a again would raise its count to 2.
    sym_NestEnter(c, true);
    EXPECT_EQ(activeChain().size(), 4u);
    EXPECT_EQ(activeCount(a), 1) << "a is the namespace the walk stops at";
    EXPECT_EQ(activeCount(b), 1);
    sym_NestLeave(true);
    EXPECT_EQ(activeCount(b), 0);
    EXPECT_EQ(symCtx.currNs, a);
    sym_NestLeave(false);
    EXPECT_EQ(activeChain().size(), 1u);
}

TEST_F(SymNest, ProcedureBodyChangesOnlyTheCurrentList) {
    SYMBOL* p = addProc({"p"}, {});
    ASSERT_NE(p, nullptr);
    p->proc.locals.owner = p;
    SYM_HASHTB* hash = symCtx.currHashTb;
    // Entering a body swaps the list that receives new symbols, but adds no table to the chain, so
    // names are still searched in the surrounding namespace.
    sym_NestEnter(p, true);
    EXPECT_EQ(symCtx.currSymTb, &p->proc.locals);
    EXPECT_EQ(symCtx.currHashTb, hash);
    EXPECT_EQ(symCtx.currNs, sym_GlobalNamespace());
    EXPECT_EQ(activeChain().size(), 1u);
    sym_NestLeave(true);
    EXPECT_EQ(symCtx.currSymTb, &sym_GlobalNamespace()->ns.members);
    sym_NestLeave(false);   // an empty stack: nothing happens
    EXPECT_EQ(symCtx.currNs, sym_GlobalNamespace());
}

TEST_F(SymNest, UsingIsActiveWhileItsNamespaceIsOpen) {
    SYMBOL* m = nsIn(nullptr, "m");
    sym_NestEnter(m, false);
    SYMBOL* x = addVar("mx", L, SYM_ATTR_SHARED);
    sym_NestLeave(false);
    SYMBOL* n = nsIn(nullptr, "n");

    sym_NestEnter(n, false);
    ASSERT_TRUE(sym_ImportNamespace(m, n));
    EXPECT_TRUE(inImportHash(x));
    EXPECT_EQ(lookupHead("mx"), x);
    // Leaving n switches its import off but keeps the link to m, which is why entering n again
    // needs no second import call.
    sym_NestLeave(false);
    EXPECT_FALSE(inImportHash(x));
    EXPECT_EQ(activeCount(m), 0);
    EXPECT_EQ(lookupHead("mx"), nullptr);

    sym_NestEnter(n, false);
    EXPECT_TRUE(inImportHash(x)) << "entering n activates its USING again";
    // opening the imported namespace itself takes its symbols out of the
    // import hash: they are found through its own table
    sym_NestEnter(m, false);
    // One activation comes from n's USING and one from m being open itself.
    EXPECT_EQ(activeCount(m), 2);
    EXPECT_FALSE(inImportHash(x));
    EXPECT_EQ(lookupHead("mx"), x);
    sym_NestLeave(false);
    // The USING of n is still active, so x returns to the import hash instead of vanishing when m
    // is closed.
    EXPECT_EQ(activeCount(m), 1);
    EXPECT_TRUE(inImportHash(x));
    sym_NestLeave(false);
    EXPECT_FALSE(inImportHash(x));
}

TEST_F(SymNest, ImportListsAndDetachingImporters) {
    SYMBOL* m = nsIn(nullptr, "m");
    SYMBOL* n = nsIn(nullptr, "n");
    SYMBOL* o = nsIn(nullptr, "o");
    sym_NestEnter(n, false);
    // An import symbol sits in two lists at once: the importing namespace's, from importHead, and
    // the imported one's, from importerHead, linked through nextImporter and prevImporter.
    sym_ImportNamespace(m, n);
    sym_NestLeave(false);
    sym_NestEnter(o, false);
    sym_ImportNamespace(m, o);
    sym_NestLeave(false);
    SYM_NSEXT* mext = sym_OwnNsExt(m);
    ASSERT_NE(mext, nullptr);
    SYMBOL* first = mext->importerHead;
    ASSERT_NE(first, nullptr);
    SYMBOL* second = first->imp.nextImporter;
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(mext->importerTail, second);
    EXPECT_EQ(second->imp.prevImporter, first);
    EXPECT_EQ(first->imp.importer, n);
    EXPECT_EQ(sym_OwnNsExt(n)->importHead, first);
    EXPECT_EQ(sym_OwnNsExt(n)->importTail, first);

    // unlinking the head keeps the list whole
    sym_UnlinkImportFromImported(first);
    // Removing the head has to clear the new head's back link. Linking the symbol again appends
    // it, so the order becomes second, first.
    EXPECT_EQ(mext->importerHead, second);
    EXPECT_EQ(second->imp.prevImporter, nullptr);
    sym_LinkImportIntoImported(first);
    EXPECT_EQ(mext->importerTail, first);

    // Both sides are emptied: m forgets its importers, and n and o lose their entries. The import
    // symbols can still be read afterwards, but no longer lead to m.
    sym_DetachImporters(m);
    EXPECT_EQ(mext->importerHead, nullptr);
    EXPECT_EQ(mext->importerTail, nullptr);
    EXPECT_EQ(first->imp.imported, nullptr);
    EXPECT_EQ(second->imp.imported, nullptr);
    EXPECT_EQ(sym_OwnNsExt(n)->importHead, nullptr);
    EXPECT_EQ(sym_OwnNsExt(o)->importHead, nullptr);
}

// ---- implicit member bodies ----------------------------------------------------------------

constexpr StmtShape kAssign{AST_CLASS_ASSIGN, AST_OP_ASSIGN};
constexpr StmtShape kAddTo{AST_CLASS_ASSIGN, AST_OP_ADD};   // x = y + n
constexpr StmtShape kMove{AST_CLASS_MEM, AST_OP_MEMMOVE};
constexpr StmtShape kClear{AST_CLASS_MEM, AST_OP_MEMCLEAR};
constexpr StmtShape kLabel{AST_CLASS_LABEL, AST_OP_LABEL};
// A conditional branch is recorded as the comparison node that carries it, whereas the
// unconditional jump below is a branch node.
constexpr StmtShape kLoopBack{AST_CLASS_BOP, AST_OP_NE};
constexpr StmtShape kExitBranch{AST_CLASS_BOP, AST_OP_GE};
constexpr StmtShape kJump{AST_CLASS_BRANCH, AST_OP_JMP};
constexpr StmtShape kCall{AST_CLASS_CALL, AST_OP_CALL};

class SymImplicit : public ::testing::Test {
protected:
    // the runtime procedures are declared: a dynamic-array field is copied
    // through a runtime call
    void SetUp() override {
        startFull(FullTarget{});
        rtl_Init();
    }
    void TearDown() override {
        rtl_End();
        endFull();
    }

    // The statements of one body built again on its own.
    static std::vector<StmtShape> letBody(SYMBOL* udt) {
        // Closing a type also records its generated bodies, so those records are dropped before
        // LET is built alone.
        resetBodies();
        sym_BuildImplicitLet(udt, udt->udt.ext->letconst);
        return recordedStatements();
    }
};

TEST_F(SymImplicit, LetCopiesFieldByField) {
    SYMBOL* t = sym_AddStruct(nullptr, nullptr, nullptr, "t", nullptr, false, 0, true, 0, 0);
    addFields(t, {{"i", DTYPE_BASE_INTEGER}});
    SYMBOL* anon = sym_AddStruct(&t->udt.members, nullptr, t, nullptr, nullptr, true, 0, false, 0, 0);
    addFields(anon, {{"a", L}, {"b", DTYPE_BASE_DOUBLE}});
    sym_EndStruct(anon, false);
    sym_InsertAnonUdt(t, anon);
    addFields(t, {{"s", S, 0, nullptr, 0, 0, {{0, 2}}}, {"d", L, 0, nullptr, 0, SYM_ATTR_DYNAMIC, {{0, 0}}}});
    resetBodies();
    sym_EndStruct(t, true);
    ASSERT_NE(t->udt.ext->letconst, nullptr);
    EXPECT_EQ(symCtx.currNs, sym_GlobalNamespace());
    EXPECT_EQ(sym_NestTop(), nullptr);

    // The two loops test at opposite ends. The fixed array has three elements, so its test can
    // follow the body; the dynamic one may be empty, so its exit test comes before the first copy
    // and an empty array copies nothing.
    const std::vector<StmtShape> expected = {
        kAssign,                                                   // i
        kMove,                                                     // the union a, b
        kAssign, kAssign, kAssign, kLabel,                         // s: dst, src, counter and label
        kCall, kAddTo, kAddTo, kAddTo, kLoopBack,            // *dst = *src (a string), steps, back while <> 3
        kCall,                                                     // d: redimension like the source
        kAssign, kAssign, kAddTo, kLabel, kExitBranch,             // d, s, e = s + size; loop; leave when s >= e
        kAssign, kAddTo, kAddTo, kJump, kLabel,                // *d = *s, steps, jump back; exit
    };
    EXPECT_EQ(letBody(t), expected);
    AST_NODE* move = recordedNodes()[1];
    // The members of the union share storage, so one move the size of the 8-byte DOUBLE covers
    // both. It is recorded against a, the first member.
    EXPECT_EQ(ast_NodeMemBytes(move), 8);
    EXPECT_EQ(writtenField(move), fieldNamed(t, "a"));
    EXPECT_EQ(writtenField(recordedNodes()[0]), fieldNamed(t, "i"));

    // the body's variables live in the operator's own list
    SYMBOL* let = t->udt.ext->letconst;
    SYMBOL* thisVar = let->proc.params.head->param.var;
    SYMBOL* rhsVar = let->proc.params.tail->param.var;
    ASSERT_NE(thisVar, nullptr);
    ASSERT_NE(rhsVar, nullptr);
    EXPECT_EQ(thisVar->symtb, &let->proc.locals);
    EXPECT_STREQ(rhsVar->name, "__ZV_RHS__");
    int temps = 0;
    for (SYMBOL* s = let->proc.locals.head; s; s = s->next)
        if (s->attrib & SYM_ATTR_TEMPVAR) ++temps;
    // The body was built by sym_EndStruct() and again by letBody(). Six temporaries rather than
    // twelve show that a rebuild does not pile up locals.
    EXPECT_EQ(temps, 3 + 3) << "the last build's: counter, dst, src and d, s, e";
}

TEST_F(SymImplicit, BodiesOfConstructorsAndDestructors) {
    resetBodies();
    SYMBOL* t = makeType("t", {{"s", S}, {"x", L}});
    SYM_UDTEXT* ext = t->udt.ext;
    ASSERT_NE(ext, nullptr);
    // default constructor: both fields cleared; LET: the string through the
    // runtime and the LONG assigned; CONST copy constructor: the fields
    // cleared, then one whole-record assignment through the LET operator;
    // destructor: the string released
    EXPECT_EQ(recordedStatements(),
              (std::vector<StmtShape>{kClear, kClear, kCall, kAssign, kClear, kClear, kCall, kCall}));
    EXPECT_EQ(writtenField(recordedNodes()[0]), fieldNamed(t, "s"));
    EXPECT_EQ(writtenField(recordedNodes()[1]), fieldNamed(t, "x"));
    EXPECT_EQ(writtenField(recordedNodes()[6]), nullptr) << "THIS = RHS as whole records";

    resetBodies();
    // Built again on its own, this body yields one statement where the first build gave three: the
    // two clears belong to the prologue, which is not repeated.
    sym_BuildCtorDtorBody(t, ext->copyctorconst, true);
    EXPECT_EQ(recordedStatements(), (std::vector<StmtShape>{kCall})) << "a constructor gets its prologue once";
    resetBodies();
    sym_BuildCtorDtorBody(t, ext->dtor, false);
    EXPECT_EQ(recordedStatements(), (std::vector<StmtShape>{kCall}));
    EXPECT_EQ(writtenField(recordedNodes()[0]), fieldNamed(t, "s")) << "the string is released";
    EXPECT_EQ(sym_NestTop(), nullptr);
}

TEST_F(SymImplicit, ObjectBaseIsNotCopied) {
    SYMBOL* fromObject = sym_AddStruct(nullptr, nullptr, nullptr, "o", nullptr, false, 0, true, 0, 0);
    sym_SetBaseType(fromObject, symCtx.objectType);
    addFields(fromObject, {{"s", S}, {"x", L}});
    sym_EndStruct(fromObject, true);
    // Two statements serve the two fields s and x; the base taken from symCtx.objectType gets
    // none.
    EXPECT_EQ(letBody(fromObject), (std::vector<StmtShape>{kCall, kAssign}));
    EXPECT_EQ(writtenField(recordedNodes()[0]), fieldNamed(fromObject, "s"));

    SYMBOL* plainBase = makeType("pb", {{"y", L}});
    SYMBOL* derived = sym_AddStruct(nullptr, nullptr, nullptr, "d", nullptr, false, 0, true, 0, 0);
    sym_SetBaseType(derived, plainBase);
    addFields(derived, {{"s", S}});
    sym_EndStruct(derived, true);
    // An ordinary base is copied, and before the type's own fields: one block move for pb, then
    // the runtime call for the string.
    EXPECT_EQ(letBody(derived), (std::vector<StmtShape>{kMove, kCall}));
    EXPECT_EQ(writtenField(recordedNodes()[0]), derived->udt.base);
}

TEST_F(SymImplicit, UnionRunsEndAtTheFirstOrdinaryField) {
    SYMBOL* t = sym_AddStruct(nullptr, nullptr, nullptr, "t", nullptr, false, 0, true, 0, 0);
    // The two rounds lay t out as a|b, s, c|d, u, so a string field separates the unions.
    for (int i = 0; i < 2; ++i) {
        SYMBOL* anon = sym_AddStruct(&t->udt.members, nullptr, t, nullptr, nullptr, true, 0, false, 0, 0);
        addFields(anon, {{i == 0 ? "a" : "c", DTYPE_BASE_BYTE}, {i == 0 ? "b" : "d", DTYPE_BASE_SHORT}});
        sym_EndStruct(anon, false);
        sym_InsertAnonUdt(t, anon);
        addFields(t, {{i == 0 ? "s" : "u", S}});
    }
    sym_EndStruct(t, true);
    // Each union gets its own move, in field order. If s did not end the first run, c and d would
    // have no separate move.
    EXPECT_EQ(letBody(t), (std::vector<StmtShape>{kMove, kCall, kMove, kCall}));
    EXPECT_EQ(ast_NodeMemBytes(recordedNodes()[0]), 2);
    EXPECT_EQ(writtenField(recordedNodes()[2]), fieldNamed(t, "c"));
}

}  // namespace
