// Symbols in scopes and namespaces: creation, homonyms, shadowing through
// the chain of active tables, the name-sharing rules, lookup results,
// member access and the namespace prefix.
#include <vector>

#include "sym_fixture.hpp"
#include "symbols/sym_namespace.hpp"

using namespace symtest;

namespace {

// Drives the symbol module through its C-style calls and checks both the lookup answers and the
// links left in the records. The tests play the parser's part by hand: they write the shared
// coreEnv (scope depth, current and main procedure) and enter or leave containers, and new symbols
// and lookups then follow that state. Each test runs between a start and an end of the symbol
// tables, so symbols are not carried from one test to the next. Containers are left in the reverse
// order of entering, with the state that enter returned, and dropped in the reverse order of their
// creation.
class SymScope : public ::testing::Test {
protected:
    void SetUp() override { startSymbols(Target{}); }
    void TearDown() override {
        // A test that stops at a failed ASSERT may leave the depth raised, and
        // ScopeLevelFromTheProcedure ends at 5 on purpose, so the depth goes back to 0 before the
        // tables are ended. The procedures in coreEnv are not reset here; a test that sets them
        // writes null back itself.
        coreEnv.scopeDepth = 0;
        endSymbols();
    }
    // Replaces the tables made by SetUp with new ones for another dialect; the other target
    // settings keep their defaults. Callers fetch their symbols after this call, since the earlier
    // tables have been ended.
    void restart(int64_t lang) {
        endSymbols();
        Target t;
        t.lang = lang;
        startSymbols(t);
    }
};

// Walks the global namespace's member list and not its hash table, so unnamed and unhashed symbols
// count too.
size_t globalCount() {
    size_t n = 0;
    for (SYMBOL* s = sym_GlobalNamespace()->ns.members.head; s; s = s->next) ++n;
    return n;
}

TEST_F(SymScope, StartTwiceAndEndTwiceDoNothing) {
    size_t n = globalCount();
    EXPECT_GT(n, 247u);   // keywords, FALSE, TRUE
    // A second start must return early. If it entered the built-in symbols again, the count would
    // grow.
    sym_Init(true);
    EXPECT_EQ(globalCount(), n);
    sym_End();
    EXPECT_FALSE(symCtx.started);
    sym_End();
    // Starting after an end must build the same set again. It also leaves the module running for
    // the endSymbols call in TearDown.
    sym_Init(true);
    EXPECT_EQ(globalCount(), n);
}

TEST_F(SymScope, EmptyNameIsNeitherNamedNorHashed) {
    // The cast gives both elements one type; the list's element type could not be deduced from a
    // string literal and a bare nullptr.
    for (const char* name : {"", static_cast<const char*>(nullptr)}) {
        SYMBOL* s = sym_NewSymbol(SYM_NEWOPT_HASH, nullptr, nullptr, nullptr, SYMBOL_CLASS_VAR, name, nullptr,
                                  DTYPE_BASE_INTEGER, nullptr, 0, 0);
        // Both passes create a variable in the same scope, and the second must not count as a
        // clash: without a name there is nothing to compare.
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->name, nullptr);
        EXPECT_EQ(s->hashitem, nullptr);
        // With null passed for list and table, the global namespace's own are taken. The symbol
        // records its table even though it has no item there, and it is still listed.
        EXPECT_EQ(s->hashtb, &sym_GlobalNamespace()->ns.memberhash);
        EXPECT_EQ(s->symtb, &sym_GlobalNamespace()->ns.members);
    }
}

TEST_F(SymScope, NamesAreUpperCasedUnlessCaseIsKept) {
    SYMBOL* a = addVar("mixedCase_1", DTYPE_BASE_INTEGER);
    EXPECT_STREQ(a->name, "MIXEDCASE_1");
    // The hash is taken from the stored upper-case text, so any spelling of the name in a lookup
    // leads to the same value.
    EXPECT_EQ(a->hashval, hash_Hash("MIXEDCASE_1"));
    SYMBOL* b = sym_NewSymbol(SYM_NEWOPT_HASH | SYM_NEWOPT_KEEPCASE, nullptr, nullptr, nullptr, SYMBOL_CLASS_VAR,
                              "keptCase", "alias$1", DTYPE_BASE_INTEGER, nullptr, 0, 0);
    EXPECT_STREQ(b->name, "keptCase");
    EXPECT_STREQ(b->alias, "alias$1");
    // lookups upper-case the searched text: a kept lower-case name is not found
    EXPECT_EQ(lookupHead("keptcase"), nullptr);
    // Both sides fold to MIXEDCASE_1, so the lower-case spelling still finds the symbol.
    EXPECT_EQ(lookupHead("mixedcase_1"), a);
}

TEST_F(SymScope, NewerHomonymShadowsUntilUnhashed) {
    SYMBOL* outer = addVar("x", DTYPE_BASE_INTEGER);
    // The second x goes into the same list and table as the first, and only the differing scope
    // lets the two coexist. A depth above 0 also marks it as local.
    coreEnv.scopeDepth = 1;
    SYMBOL* inner = addVar("x", DTYPE_BASE_INTEGER);
    coreEnv.scopeDepth = 0;
    ASSERT_NE(inner, nullptr);
    EXPECT_TRUE(inner->attrib & SYM_ATTR_LOCAL);
    EXPECT_EQ(inner->scope, 1);
    // Homonyms form a doubly linked chain with the newest first: X leads to inner, then by homnext
    // to outer.
    EXPECT_EQ(inner->homnext, outer);
    EXPECT_EQ(lookupHead("X"), inner);
    // Unhashing the head must make the next homonym the new head and clear its homprev, or outer
    // would keep pointing at a symbol that has left the chain.
    sym_Unhash(inner);
    EXPECT_EQ(lookupHead("X"), outer);
    EXPECT_EQ(outer->homprev, nullptr);
    EXPECT_EQ(inner->symtb, &sym_GlobalNamespace()->ns.members);   // still listed
    // With its last homonym gone the name must vanish from the table, so the lookup gives null and
    // not an empty chain.
    sym_Unhash(outer);
    EXPECT_EQ(lookupHead("X"), nullptr);
}

// The table's key is the name text of one of its symbols, not a private copy. When that symbol
// goes while a homonym stays, the key has to move to the survivor's text; otherwise the filler's
// name could overwrite it and K would no longer be found.
TEST_F(SymScope, UnhashingTheHeadKeepsTheTableKeyValid) {
    SYMBOL* first = addVar("k", DTYPE_BASE_INTEGER);
    coreEnv.scopeDepth = 1;
    SYMBOL* second = addVar("k", DTYPE_BASE_INTEGER);
    coreEnv.scopeDepth = 0;
    sym_FreeSymbol(second);   // its name text, the table's key, goes back to the pool
    SYMBOL* filler = addVar("qqqqq", DTYPE_BASE_INTEGER);   // reuses pooled text
    ASSERT_NE(filler, nullptr);
    EXPECT_EQ(lookupHead("k"), first);
}

// A caller may supply the record to fill. On a clash the call must clear the name and alias it had
// set and return null, without putting the record in the pool: this one lives on the stack, and a
// later symbol handed that memory would outlive it.
TEST_F(SymScope, CallerRecordIsNotPooledOnClash) {
    addVar("dup", DTYPE_BASE_INTEGER);
    SYMBOL record{};
    // The alias is passed so that its clean-up is checked along with the name's.
    SYMBOL* s = sym_NewSymbol(SYM_NEWOPT_HASH, &record, nullptr, nullptr, SYMBOL_CLASS_VAR, "dup", "a", DTYPE_BASE_LONG,
                              nullptr, 0, 0);
    EXPECT_EQ(s, nullptr);
    EXPECT_EQ(record.name, nullptr);
    EXPECT_EQ(record.alias, nullptr);
    // the pool is intact: new symbols still come from it
    EXPECT_NE(addVar("after", DTYPE_BASE_INTEGER), nullptr);
}

TEST_F(SymScope, InnerTablesShadowOuterOnes) {
    SYMBOL* gx = addVar("x", DTYPE_BASE_INTEGER);
    SYMBOL* gonly = addVar("gonly", DTYPE_BASE_INTEGER);
    SYMBOL* outer = makeContainer("outer", SYMBOL_CLASS_NAMESPACE);
    // Entering makes the container current, so the addVar calls below that name no namespace land
    // in it, as the symtb check on ox confirms.
    Entered s1 = enter(outer);
    SYMBOL* ox = addVar("x", DTYPE_BASE_DOUBLE);
    SYMBOL* inner = makeContainer("inner", SYMBOL_CLASS_NAMESPACE);
    Entered s2 = enter(inner);
    SYMBOL* iy = addVar("y", DTYPE_BASE_DOUBLE);
    ASSERT_NE(ox, nullptr);
    ASSERT_NE(iy, nullptr);
    EXPECT_EQ(ox->symtb, &outer->ns.members);
    EXPECT_EQ(ox->homnext, nullptr);   // another table: no homonym of the global X

    // The search runs from the innermost table outwards: x stops at outer before reaching the
    // global X, y is found in inner, gonly only in the global table, and none nowhere.
    struct Case {
        const char* text;
        SYMBOL* expected;
    } cases[] = {{"x", ox}, {"y", iy}, {"gonly", gonly}, {"none", nullptr}};
    for (const Case& c : cases) {
        int64_t id, cls;
        SYM_CHAIN* chain = sym_LookupId(c.text, id, cls);
        EXPECT_EQ(chain ? chain->sym : nullptr, c.expected) << c.text;
        if (chain) {
            // The result holds the hit of the nearest table alone. For x the global symbol is not
            // appended as a second node.
            EXPECT_EQ(chain->next, nullptr) << c.text;
        }
    }
    // The prefix lists the enclosing namespaces from the outside in, each followed by a dot, and
    // leaves out the symbol's own name. A global symbol therefore gives an empty text.
    EXPECT_EQ(sym_QualifiedName(iy), "OUTER.INNER.");
    EXPECT_EQ(sym_QualifiedName(inner), "OUTER.");
    EXPECT_EQ(sym_QualifiedName(gx), "");

    // Leaving inner takes its table off the active chain but keeps its symbols: y can no longer be
    // found by plain lookup, yet the direct lookup further down still returns it.
    leave(inner, s2);
    EXPECT_EQ(lookupHead("y"), nullptr);
    EXPECT_EQ(lookupHead("x"), ox);
    leave(outer, s1);
    EXPECT_EQ(lookupHead("x"), gx);

    // a namespace's own table, without the active chain
    SYM_CHAIN* r = sym_LookupInNamespace(inner, "y", false, false);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->sym, iy);
    // Throughout these tests the flag after the name or class is true where the text is already in
    // upper case, and false where it is given in lower case.
    EXPECT_EQ(sym_LookupByClass(outer, "X", SYMBOL_CLASS_VAR, true, false), ox);
    EXPECT_EQ(sym_LookupByClass(outer, "X", SYMBOL_CLASS_CONST, true, false), nullptr);
    // The lookup does not descend: y belongs to inner, so asking outer for it gives null.
    EXPECT_EQ(sym_LookupInNamespace(outer, "y", false, true), nullptr);

    dropContainer(inner);
    dropContainer(outer);
}

TEST_F(SymScope, ActiveChainKeepsItsOrder) {
    SYMBOL* a = makeContainer("a", SYMBOL_CLASS_NAMESPACE);
    SYMBOL* b = makeContainer("b", SYMBOL_CLASS_NAMESPACE);
    SYM_HASHTB* g = &sym_GlobalNamespace()->ns.memberhash;
    SYM_HASHTB* ta = &a->ns.memberhash;
    SYM_HASHTB* tb = &b->ns.memberhash;
    // Collects the chain forwards from the head and backwards from the tail and compares the two,
    // so that a link mended in one direction only is noticed.
    auto order = [] {
        std::vector<SYM_HASHTB*> v;
        for (SYM_HASHTB* t = symCtx.hashHead; t; t = t->next) v.push_back(t);
        std::vector<SYM_HASHTB*> back;
        for (SYM_HASHTB* t = symCtx.hashTail; t; t = t->prev) back.insert(back.begin(), t);
        EXPECT_EQ(v, back);
        return v;
    };
    EXPECT_EQ(order(), (std::vector<SYM_HASHTB*>{g}));
    sym_PushHashTable(tb);
    // Puts ta directly behind tb. The push before it placed tb at the head, which gives tb, ta, g.
    sym_InsertHashTable(tb, ta);
    EXPECT_EQ(order(), (std::vector<SYM_HASHTB*>{tb, ta, g}));
    sym_UnlinkHashTable(ta);
    EXPECT_EQ(order(), (std::vector<SYM_HASHTB*>{tb, g}));
    // Unlinking a table twice must leave the chain alone. Acting on old neighbour links here could
    // cut out or reattach tables that are still active.
    sym_UnlinkHashTable(ta);   // not linked: nothing
    // This time the head itself goes, so hashHead must move on to g and g's back link must be
    // cleared.
    sym_UnlinkHashTable(tb);
    EXPECT_EQ(order(), (std::vector<SYM_HASHTB*>{g}));
    dropContainer(b);
    dropContainer(a);
}

// Inside a type body: a method's local shadows a member, and a member
// shadows a symbol of the enclosing namespace.
TEST_F(SymScope, TypeBodyLookupOrder) {
    SYMBOL* ns = makeContainer("n", SYMBOL_CLASS_NAMESPACE);
    Entered s1 = enter(ns);
    SYMBOL* nsM = addVar("m", DTYPE_BASE_INTEGER);
    SYMBOL* nsOnly = addVar("only", DTYPE_BASE_INTEGER);
    SYMBOL* udt = makeContainer("t", SYMBOL_CLASS_STRUCT);
    Entered s2 = enter(udt);
    // No list or table is passed, so the field goes into the type entered just before.
    SYMBOL* field = sym_NewSymbol(SYM_NEWOPT_HASH, nullptr, nullptr, nullptr, SYMBOL_CLASS_FIELD, "m", nullptr,
                                  DTYPE_BASE_INTEGER, nullptr, 0, 0);
    ASSERT_NE(field, nullptr);
    ASSERT_NE(nsM, nullptr);
    EXPECT_EQ(lookupHead("m"), field);
    EXPECT_EQ(lookupHead("only"), nsOnly);

    // The type stays entered while the depth rises, which imitates a method body inside it. The
    // same name is allowed beside the field because the scopes differ.
    coreEnv.scopeDepth = 1;   // a method body
    SYMBOL* local = addVar("m", DTYPE_BASE_DOUBLE);
    ASSERT_NE(local, nullptr);
    EXPECT_TRUE(local->attrib & SYM_ATTR_LOCAL);
    EXPECT_EQ(lookupHead("m"), local);
    // The local is unhashed before the depth returns to 0, as at the end of a body. The field then
    // comes to light again, and after leaving the type, the namespace's own m.
    sym_Unhash(local);
    coreEnv.scopeDepth = 0;
    EXPECT_EQ(lookupHead("m"), field);

    leave(udt, s2);
    EXPECT_EQ(lookupHead("m"), nsM);
    leave(ns, s1);
    dropContainer(udt);
    dropContainer(ns);
}

// Inside a derived type's body a name of a base type's table comes back as
// that table's whole homonym chain once any of its homonyms is a member of a
// base: here the head is the constant of an enum without a table of its own,
// and the base's own type alias of that name comes behind it.
TEST_F(SymScope, DerivedTypeBodyTakesTheBaseChainWhole) {
    SYMBOL* base = makeContainer("base", SYMBOL_CLASS_STRUCT);
    // The list and the hash table are given separately, so a symbol can be listed in the enum
    // while its name is hashed in base. A subtype makes the symbol enum-typed; otherwise it is an
    // integer.
    auto addTo = [base](SYM_SYMTB* list, int64_t cls, const char* name, SYMBOL* subtype) {
        return sym_NewSymbol(SYM_NEWOPT_HASH, nullptr, list, &base->udt.memberhash, cls, name, nullptr,
                             subtype ? DTYPE(DTYPE_BASE_ENUM) : DTYPE(DTYPE_BASE_INTEGER), subtype, 0, 0);
    };
    SYMBOL* alias = addTo(&base->udt.members, SYMBOL_CLASS_TYPEDEF, "x", nullptr);
    SYMBOL* own = addTo(&base->udt.members, SYMBOL_CLASS_CONST, "y", nullptr);
    SYMBOL* e = addTo(&base->udt.members, SYMBOL_CLASS_ENUM, nullptr, nullptr);
    // This enum is not built by makeContainer, so its member list is given its owner by hand. The
    // constant thus belongs to the enum and is not itself a direct member of base.
    e->enm.members.owner = e;
    SYMBOL* constant = addTo(&e->enm.members, SYMBOL_CLASS_CONST, "x", e);
    ASSERT_TRUE(alias && own && constant);
    // Checks the setup: X must lead first to the constant and only then to the alias, or the test
    // would not reach the case it is meant for.
    ASSERT_EQ(constant->homnext, alias);
    SYMBOL* derived = makeContainer("derived", SYMBOL_CLASS_STRUCT);
    // Inheritance is modelled as a field whose subtype is the base type, and udt.base points at
    // that field, not at the base type itself.
    derived->udt.base = sym_NewSymbol(SYM_NEWOPT_HASH, nullptr, &derived->udt.members, &derived->udt.memberhash,
                                      SYMBOL_CLASS_FIELD, "base$", nullptr, DTYPE_BASE_UDT, base, 0, 0);
    // Links base to derived so that entering derived also makes the names in base's table
    // reachable.
    ASSERT_TRUE(sym_ImportNamespace(base, derived));

    Entered saved = enter(derived);
    struct Case {
        const char* text;
        SYMBOL* head;
    } cases[] = {{"x", constant}, {"y", own}};
    for (const Case& c : cases) {
        int64_t id, cls;
        SYM_CHAIN* chain = sym_LookupId(c.text, id, cls);
        ASSERT_NE(chain, nullptr) << c.text;
        EXPECT_EQ(chain->sym, c.head) << c.text;
        EXPECT_EQ(chain->next, nullptr) << c.text;
        // The result is a single node, and the alias is reached from its symbol through the
        // homonym links. For y there is nothing behind the constant, so the search for a type
        // alias gives null.
        EXPECT_EQ(sym_ChainFindByClass(chain, SYMBOL_CLASS_TYPEDEF), c.head == own ? nullptr : alias) << c.text;
    }
    leave(derived, saved);
    dropContainer(derived);
    dropContainer(base);
}

TEST_F(SymScope, EnumWithoutOwnTableFindsNothing) {
    SYMBOL* e = sym_NewSymbol(SYM_NEWOPT_HASH, nullptr, nullptr, nullptr, SYMBOL_CLASS_ENUM, "colors", nullptr,
                              DTYPE_BASE_ENUM, nullptr, 0, 0);
    ASSERT_NE(e, nullptr);
    // The enum was created directly, without a table, and the lookup must answer null in that
    // case.
    EXPECT_EQ(sym_LookupInNamespace(e, "red", false, true), nullptr);
}

// Name sharing: an existing homonym (created without the clash test) and a
// new symbol of the same name in the same table.
TEST_F(SymScope, NameSharingRules) {
    enum : int64_t { ANYDIALECT = -1 };
    // One of the two symbols in a pair. The scope is written to coreEnv.scopeDepth before the
    // symbol is created; the state is not a creation argument and matters here only for the
    // existing side.
    struct Side {
        int64_t cls;
        DTYPE dtype;
        SYM_ATTR attrib;
        SYM_STATE state;
        int64_t scope;
    };
    // A pair of symbols with the dialect they meet in; shares tells whether creating the second
    // one must succeed.
    struct Case {
        const char* what;
        int64_t lang;
        Side existing;
        Side added;
        bool shares;
    };
    constexpr DTYPE I = DTYPE_BASE_INTEGER, S = DTYPE_BASE_STRING, F = DTYPE_BASE_SINGLE;
    constexpr SYM_ATTR SUF = SYM_ATTR_SUFFIXED;
    // The rows probe each rule from both sides. In DIALECT_QB, X% and X share because just one has
    // a suffix, while two plain X clash even with different types. A different scope lifts the
    // clash of var with var or field, but not with a const or param. Order matters too: a var may
    // follow a label, yet a reserved word may not. A suffixed var may follow a runtime procedure
    // in DIALECT_QB only if its type differs: SINGLE after INTEGER shares, INTEGER after INTEGER
    // does not.
    const Case cases[] = {
        {"var after label", DIALECT_ZV, {SYMBOL_CLASS_LABEL, DTYPE_INVALID, 0, 0, 0}, {SYMBOL_CLASS_VAR, I, 0, 0, 0}, true},
        {"var after enum", DIALECT_ZV, {SYMBOL_CLASS_ENUM, DTYPE_BASE_ENUM, 0, 0, 0}, {SYMBOL_CLASS_VAR, I, 0, 0, 0}, true},
        {"var after type alias", DIALECT_ZV, {SYMBOL_CLASS_TYPEDEF, I, 0, 0, 0}, {SYMBOL_CLASS_VAR, I, 0, 0, 0}, true},
        {"var after fwdref", DIALECT_ZV, {SYMBOL_CLASS_FWDREF, DTYPE_INVALID, 0, 0, 0}, {SYMBOL_CLASS_VAR, I, 0, 0, 0}, true},
        {"var after var, zv", DIALECT_ZV, {SYMBOL_CLASS_VAR, I, SUF, 0, 0}, {SYMBOL_CLASS_VAR, S, SUF, 0, 0}, false},
        {"var after var, other scope", DIALECT_ZV, {SYMBOL_CLASS_VAR, I, 0, 0, 0}, {SYMBOL_CLASS_VAR, I, 0, 0, 1}, true},
        {"X% and X$", DIALECT_DEPRECATED, {SYMBOL_CLASS_VAR, I, SUF, 0, 0}, {SYMBOL_CLASS_VAR, S, SUF, 0, 0}, true},
        {"X% and X%", DIALECT_DEPRECATED, {SYMBOL_CLASS_VAR, I, SUF, 0, 0}, {SYMBOL_CLASS_VAR, I, SUF, 0, 0}, false},
        {"X and X", DIALECT_QB, {SYMBOL_CLASS_VAR, I, 0, 0, 0}, {SYMBOL_CLASS_VAR, F, 0, 0, 0}, false},
        {"X% and X", DIALECT_QB, {SYMBOL_CLASS_VAR, I, SUF, 0, 0}, {SYMBOL_CLASS_VAR, F, 0, 0, 0}, true},
        {"var after reserved", DIALECT_QB, {SYMBOL_CLASS_RESERVED, I, 0, 0, 0}, {SYMBOL_CLASS_VAR, I, 0, 0, 0}, false},
        {"var after const", DIALECT_ZV, {SYMBOL_CLASS_CONST, I, 0, 0, 0}, {SYMBOL_CLASS_VAR, I, 0, 0, 1}, false},
        {"var after param", DIALECT_ZV, {SYMBOL_CLASS_PARAM, I, 0, 0, 0}, {SYMBOL_CLASS_VAR, I, 0, 0, 1}, false},
        {"var after proc", DIALECT_QB, {SYMBOL_CLASS_PROC, I, 0, 0, 0}, {SYMBOL_CLASS_VAR, F, SUF, 0, 0}, false},
        {"X! after rtl proc", DIALECT_QB, {SYMBOL_CLASS_PROC, I, 0, SYM_STATE_RTLPROC, 0}, {SYMBOL_CLASS_VAR, F, SUF, 0, 0}, true},
        {"X% after rtl proc", DIALECT_QB, {SYMBOL_CLASS_PROC, I, 0, SYM_STATE_RTLPROC, 0}, {SYMBOL_CLASS_VAR, I, SUF, 0, 0}, false},
        {"X after string rtl proc", DIALECT_QB, {SYMBOL_CLASS_PROC, S, 0, SYM_STATE_RTLPROC, 0}, {SYMBOL_CLASS_VAR, I, 0, 0, 0}, true},
        {"rtl proc, zv", DIALECT_ZV, {SYMBOL_CLASS_PROC, I, 0, SYM_STATE_RTLPROC, 0}, {SYMBOL_CLASS_VAR, F, SUF, 0, 0}, false},
        {"var after field", DIALECT_ZV, {SYMBOL_CLASS_FIELD, I, 0, 0, 0}, {SYMBOL_CLASS_VAR, I, 0, 0, 0}, false},
        {"var after field, other scope", DIALECT_ZV, {SYMBOL_CLASS_FIELD, I, 0, 0, 0}, {SYMBOL_CLASS_VAR, I, 0, 0, 1}, true},
        {"var after open type", DIALECT_ZV, {SYMBOL_CLASS_STRUCT, DTYPE_BASE_UDT, 0, SYM_STATE_UDTOPEN, 0}, {SYMBOL_CLASS_VAR, I, 0, 0, 0}, false},
        {"var after closed type", DIALECT_ZV, {SYMBOL_CLASS_STRUCT, DTYPE_BASE_UDT, 0, 0, 0}, {SYMBOL_CLASS_VAR, I, 0, 0, 0}, true},
        {"var after namespace", DIALECT_ZV, {SYMBOL_CLASS_NAMESPACE, DTYPE_BASE_NAMESPACE, 0, 0, 0}, {SYMBOL_CLASS_VAR, I, 0, 0, 0}, false},
        {"const after var", DIALECT_ZV, {SYMBOL_CLASS_VAR, I, 0, 0, 1}, {SYMBOL_CLASS_CONST, I, 0, 0, 0}, false},
        {"const after label", DIALECT_ZV, {SYMBOL_CLASS_LABEL, DTYPE_INVALID, 0, 0, 0}, {SYMBOL_CLASS_CONST, I, 0, 0, 0}, true},
        {"proc after enum", DIALECT_ZV, {SYMBOL_CLASS_ENUM, DTYPE_BASE_ENUM, 0, 0, 0}, {SYMBOL_CLASS_PROC, I, 0, 0, 0}, true},
        {"proc after field", DIALECT_ZV, {SYMBOL_CLASS_FIELD, I, 0, 0, 0}, {SYMBOL_CLASS_PROC, I, 0, 0, 0}, false},
        {"proc after open type", DIALECT_ZV, {SYMBOL_CLASS_STRUCT, DTYPE_BASE_UDT, 0, SYM_STATE_UDTOPEN, 0}, {SYMBOL_CLASS_PROC, I, 0, 0, 0}, false},
        {"label after var", DIALECT_ZV, {SYMBOL_CLASS_VAR, I, 0, 0, 0}, {SYMBOL_CLASS_LABEL, DTYPE_INVALID, 0, 0, 0}, true},
        {"label after label", DIALECT_ZV, {SYMBOL_CLASS_LABEL, DTYPE_INVALID, 0, 0, 0}, {SYMBOL_CLASS_LABEL, DTYPE_INVALID, 0, 0, 0}, false},
        {"label after open type", DIALECT_ZV, {SYMBOL_CLASS_STRUCT, DTYPE_BASE_UDT, 0, SYM_STATE_UDTOPEN, 0}, {SYMBOL_CLASS_LABEL, DTYPE_INVALID, 0, 0, 0}, false},
        {"enum after var", DIALECT_ZV, {SYMBOL_CLASS_VAR, I, 0, 0, 0}, {SYMBOL_CLASS_ENUM, DTYPE_BASE_ENUM, 0, 0, 0}, true},
        {"type after enum", DIALECT_ZV, {SYMBOL_CLASS_ENUM, DTYPE_BASE_ENUM, 0, 0, 0}, {SYMBOL_CLASS_STRUCT, DTYPE_BASE_UDT, 0, 0, 0}, false},
        {"type after fwdref", DIALECT_ZV, {SYMBOL_CLASS_FWDREF, DTYPE_INVALID, 0, 0, 0}, {SYMBOL_CLASS_STRUCT, DTYPE_BASE_UDT, 0, 0, 0}, true},
        {"alias after proc", DIALECT_ZV, {SYMBOL_CLASS_PROC, I, 0, 0, 0}, {SYMBOL_CLASS_TYPEDEF, I, 0, 0, 0}, true},
        {"alias after field", DIALECT_ZV, {SYMBOL_CLASS_FIELD, I, 0, 0, 0}, {SYMBOL_CLASS_TYPEDEF, I, 0, 0, 0}, false},
        {"fwdref after fwdref", DIALECT_ZV, {SYMBOL_CLASS_FWDREF, DTYPE_INVALID, 0, 0, 0}, {SYMBOL_CLASS_FWDREF, DTYPE_INVALID, 0, 0, 0}, false},
        {"fwdref after var", DIALECT_ZV, {SYMBOL_CLASS_VAR, I, 0, 0, 0}, {SYMBOL_CLASS_FWDREF, DTYPE_INVALID, 0, 0, 0}, true},
        {"param after var", DIALECT_ZV, {SYMBOL_CLASS_VAR, I, 0, 0, 0}, {SYMBOL_CLASS_PARAM, I, 0, 0, 0}, true},
        {"namespace after label", DIALECT_ZV, {SYMBOL_CLASS_LABEL, DTYPE_INVALID, 0, 0, 0}, {SYMBOL_CLASS_NAMESPACE, DTYPE_BASE_NAMESPACE, 0, 0, 0}, false},
        {"field after alias", DIALECT_ZV, {SYMBOL_CLASS_TYPEDEF, I, 0, 0, 0}, {SYMBOL_CLASS_FIELD, I, 0, 0, 0}, false},
        {"reserved after var", DIALECT_ZV, {SYMBOL_CLASS_VAR, I, 0, 0, 0}, {SYMBOL_CLASS_RESERVED, DTYPE_INVALID, 0, 0, 0}, false},
        {"reserved after var, other scope", DIALECT_ZV, {SYMBOL_CLASS_VAR, I, 0, 0, 1}, {SYMBOL_CLASS_RESERVED, DTYPE_INVALID, 0, 0, 0}, true},
        {"reserved after label", DIALECT_ZV, {SYMBOL_CLASS_LABEL, DTYPE_INVALID, 0, 0, 0}, {SYMBOL_CLASS_RESERVED, DTYPE_INVALID, 0, 0, 0}, false},
    };
    for (const Case& c : cases) {
        // Each row needs new tables as well as its own dialect: a twin left from an earlier row
        // would take part in the clash test.
        restart(c.lang);
        coreEnv.scopeDepth = c.existing.scope;
        SYMBOL* old = sym_NewSymbol(SYM_NEWOPT_HASH | SYM_NEWOPT_NOCHECK, nullptr, nullptr, nullptr, c.existing.cls,
                                    "twin", nullptr, c.existing.dtype, nullptr, c.existing.attrib, 0);
        ASSERT_NE(old, nullptr) << c.what;
        // The state must be in place before the second symbol is created, since the clash test
        // reads it, for instance to tell an open type from a closed one.
        old->state = c.existing.state;
        coreEnv.scopeDepth = c.added.scope;
        SYMBOL* added = sym_NewSymbol(SYM_NEWOPT_HASH, nullptr, nullptr, nullptr, c.added.cls, "twin", nullptr,
                                      c.added.dtype, nullptr, c.added.attrib, 0);
        coreEnv.scopeDepth = 0;
        // A refused name shows as a null return, so the rows where shares is false expect no
        // symbol at all.
        EXPECT_EQ(added != nullptr, c.shares) << c.what;
        if (added) {
            EXPECT_EQ(lookupHead("twin"), added) << c.what;
            // Sharing means joining the same homonym chain: the new symbol comes first and the old
            // one stays reachable behind it.
            EXPECT_EQ(added->homnext, old) << c.what;
        }
    }
}

TEST_F(SymScope, ChainFilters) {
    // The three suffixed variables below can share the name F only in a dialect that tells them
    // apart by type, as the name-sharing rows for X% and X$ show.
    restart(DIALECT_QB);
    SYMBOL* fs = addVar("f", DTYPE_BASE_STRING, SYM_ATTR_SUFFIXED);
    SYMBOL* fi = addVar("f", DTYPE_BASE_INTEGER, SYM_ATTR_SUFFIXED);
    // The third variable is a pointer to integer. It counts as a type of its own, so it does not
    // clash with the plain integer.
    SYMBOL* fp = addVar("f", dtype_Make(DTYPE_BASE_INTEGER, 1), SYM_ATTR_SUFFIXED);
    ASSERT_TRUE(fs && fi && fp);
    SYM_CHAIN* chain = sym_LookupInNamespace(sym_GlobalNamespace(), "F", true, false);
    // The chain runs fp, fi, fs, newest first. A search by class stops at fp, while searches by
    // type or suffix must pass over it: INTEGER skips the pointer and gives fi, and STRING goes on
    // to the end and gives fs.
    struct Case {
        const char* what;
        SYMBOL* got;
        SYMBOL* expected;
    } cases[] = {
        {"by class", sym_ChainFindByClass(chain, SYMBOL_CLASS_VAR), fp},
        {"by class, none", sym_ChainFindByClass(chain, SYMBOL_CLASS_CONST), nullptr},
        {"var by type", sym_ChainFindVarByType(chain, DTYPE_BASE_INTEGER), fi},
        {"var by pointer type", sym_ChainFindVarByType(chain, dtype_Make(DTYPE_BASE_INTEGER, 1)), fp},
        {"var by string type", sym_ChainFindVarByType(chain, DTYPE_BASE_STRING), fs},
        {"var by type, none", sym_ChainFindVarByType(chain, DTYPE_BASE_DOUBLE), nullptr},
        {"var by suffix", sym_ChainFindVarBySuffix(chain, DTYPE_BASE_INTEGER), fi},
        {"var by suffix, none", sym_ChainFindVarBySuffix(chain, DTYPE_BASE_SINGLE), nullptr},
        {"class and type", sym_ChainFindByClassAndType(chain, SYMBOL_CLASS_VAR, DTYPE_BASE_STRING), fs},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.expected) << c.what;

    SYMBOL* plain = addVar("f", DTYPE_BASE_SINGLE);
    ASSERT_NE(plain, nullptr);
    // Looked up again because the new variable is linked in front of the old head; a walk starting
    // from the earlier result at fp would not meet it.
    chain = sym_LookupInNamespace(sym_GlobalNamespace(), "F", true, false);
    // No F is a DOUBLE here. The unsuffixed SINGLE is still accepted, so this search does not
    // demand an exact type from a variable without a suffix.
    EXPECT_EQ(sym_ChainFindVarBySuffix(chain, DTYPE_BASE_DOUBLE), plain);
}

TEST_F(SymScope, LocalsOfAProcedureAreVisibleOnlyInside) {
    SYMBOL* proc = sym_NewSymbol(SYM_NEWOPT_HASH, nullptr, nullptr, nullptr, SYMBOL_CLASS_PROC, "p", nullptr,
                                 DTYPE_BASE_INTEGER, nullptr, 0, 0);
    // The main procedure is unnamed and not hashed; it is known only by its state bit and by
    // coreEnv.mainProc.
    SYMBOL* mainProc = sym_NewSymbol(SYM_NEWOPT_NONE, nullptr, nullptr, nullptr, SYMBOL_CLASS_PROC, nullptr, nullptr,
                                     DTYPE_BASE_LONG, nullptr, 0, 0);
    mainProc->state |= SYM_STATE_MAINPROC;
    coreEnv.mainProc = mainProc;
    // Both module variables are created before a current procedure is set and at depth 0, so they
    // do not get the local mark.
    SYMBOL* moduleVar = addVar("mv", DTYPE_BASE_INTEGER);
    SYMBOL* sharedVar = addVar("sv", DTYPE_BASE_INTEGER, SYM_ATTR_SHARED);
    EXPECT_FALSE(moduleVar->attrib & SYM_ATTR_LOCAL);

    // From here on the code stands inside the body of p, and both new symbols and visibility are
    // judged from there.
    coreEnv.currentProc = proc;
    coreEnv.scopeDepth = 1;
    SYMBOL* local = addVar("lv", DTYPE_BASE_INTEGER);
    EXPECT_TRUE(local->attrib & SYM_ATTR_LOCAL);
    struct Case {
        SYMBOL* var;
        bool visible;
    } cases[] = {{moduleVar, false}, {sharedVar, true}, {local, true}};
    for (const Case& c : cases) {
        EXPECT_EQ(sym_IsVisibleVar(c.var), c.visible) << c.var->name;
        int64_t id, cls;
        // The visibility rule must hold on the way from text to symbol as well: mv is in the
        // table, but from inside p the search by class gives null for it.
        SYMBOL* found = sym_ChainFindByClass(sym_LookupId(c.var->name, id, cls), SYMBOL_CLASS_VAR);
        EXPECT_EQ(found, c.visible ? c.var : nullptr) << c.var->name;
    }
    // Back in the main procedure at depth 0, the unshared module variable counts as visible again.
    coreEnv.currentProc = mainProc;
    coreEnv.scopeDepth = 0;
    EXPECT_TRUE(sym_IsVisibleVar(moduleVar));
    coreEnv.currentProc = nullptr;
    coreEnv.mainProc = nullptr;
}

TEST_F(SymScope, ScopeLevelFromTheProcedure) {
    SYMBOL* proc = sym_NewSymbol(SYM_NEWOPT_NONE, nullptr, nullptr, nullptr, SYMBOL_CLASS_PROC, nullptr, nullptr,
                                 DTYPE_INVALID, nullptr, 0, 0);
    proc->scope = 2;
    coreEnv.currentProc = proc;
    // The depth differs from the procedure's scope plus one, so the two sources of a scope level
    // cannot be mistaken for each other.
    coreEnv.scopeDepth = 5;
    // With SYM_NEWOPT_PROCSCOPE the level is the procedure's scope plus one, 2 + 1 = 3; without
    // the flag, as for b, it is the current depth, 5.
    SYMBOL* a = sym_NewSymbol(SYM_NEWOPT_PROCSCOPE, nullptr, nullptr, nullptr, SYMBOL_CLASS_VAR, nullptr, nullptr,
                              DTYPE_BASE_INTEGER, nullptr, 0, 0);
    SYMBOL* b = sym_NewSymbol(SYM_NEWOPT_NONE, nullptr, nullptr, nullptr, SYMBOL_CLASS_VAR, nullptr, nullptr,
                              DTYPE_BASE_INTEGER, nullptr, 0, 0);
    // Changed only after a and b exist, since a symbol stores its level at creation. For a
    // module-level procedure the same flag now gives 0 in place of 3.
    proc->state |= SYM_STATE_MODLEVELPROC;
    SYMBOL* c = sym_NewSymbol(SYM_NEWOPT_PROCSCOPE, nullptr, nullptr, nullptr, SYMBOL_CLASS_VAR, nullptr, nullptr,
                              DTYPE_BASE_INTEGER, nullptr, 0, 0);
    coreEnv.currentProc = nullptr;
    EXPECT_EQ(a->scope, 3);
    EXPECT_EQ(b->scope, 5);
    EXPECT_EQ(c->scope, 0);
}

TEST_F(SymScope, MemberAccess) {
    SYMBOL* base = makeContainer("base", SYMBOL_CLASS_STRUCT);
    // Passing the type's own list and table adds the field without entering the type, so the setup
    // leaves the current namespace unchanged.
    auto addField = [](SYMBOL* udt, const char* name, SYM_ATTR attrib, SYMBOL* subtype = nullptr) {
        DTYPE dt = subtype ? DTYPE(DTYPE_BASE_UDT) : DTYPE(DTYPE_BASE_INTEGER);
        return sym_NewSymbol(SYM_NEWOPT_HASH, nullptr, &udt->udt.members, &udt->udt.memberhash, SYMBOL_CLASS_FIELD,
                             name, nullptr, dt, subtype, attrib, 0);
    };
    SYMBOL* priv = addField(base, "priv", SYM_ATTR_VISPRIVATE);
    SYMBOL* prot = addField(base, "prot", SYM_ATTR_VISPROTECTED);
    SYMBOL* pub = addField(base, "pub", 0);
    SYMBOL* derived = makeContainer("derived", SYMBOL_CLASS_STRUCT);
    derived->udt.base = addField(derived, "base$", 0, base);
    SYMBOL* other = makeContainer("other", SYMBOL_CLASS_STRUCT);
    // The answer is a number, 1 for a direct base and 0 when there is no such relation. The
    // relation runs one way, from derived to base.
    EXPECT_EQ(sym_IsDerivedFrom(derived, base), 1);
    EXPECT_EQ(sym_IsDerivedFrom(base, derived), 0);

    // The same three fields are tried from different places. A private one is open only inside
    // base, a protected one also inside derived but not inside the unrelated type, and one without
    // a visibility bit is open from module level too.
    struct Case {
        SYMBOL* where;   // null: module level
        SYMBOL* member;
        bool accessible;
    } cases[] = {
        {nullptr, pub, true},  {nullptr, priv, false}, {nullptr, prot, false}, {base, priv, true},
        {base, prot, true},    {derived, prot, true},  {derived, priv, false}, {other, prot, false},
    };
    for (const Case& c : cases) {
        // Value-initialised because a module-level case enters nothing and has no state to
        // restore.
        Entered saved{};
        if (c.where) saved = enter(c.where);
        // The check takes no place argument. It judges from the type entered at the moment, so it
        // has to run between enter and leave.
        EXPECT_EQ(sym_CheckAccess(c.member), c.accessible)
            << c.member->name << " from " << (c.where ? c.where->name : "module level");
        EXPECT_EQ(sym_CheckAccessInParents(c.member), c.accessible) << c.member->name;
        if (c.where) leave(c.where, saved);
    }
    dropContainer(other);
    dropContainer(derived);
    dropContainer(base);
}

TEST_F(SymScope, ForEachGlobalDescendsIntoContainers) {
    SYMBOL* top = addVar("top", DTYPE_BASE_INTEGER);
    SYMBOL* ns = makeContainer("n", SYMBOL_CLASS_NAMESPACE);
    SYMBOL* inNs = addVar("inns", DTYPE_BASE_INTEGER, 0, ns);
    SYMBOL* last = addVar("last", DTYPE_BASE_INTEGER);
    // Static so that the lambda can use it without a capture and still convert to a plain function
    // pointer. It outlives the test, hence the clear before use when tests are repeated in one
    // process.
    static std::vector<SYMBOL*> seen;
    seen.clear();
    // named ones only: the built-in records bring unnamed variables of their own
    sym_ForEachGlobal(SYMBOL_CLASS_VAR, [](SYMBOL* s) {
        if (s->name) seen.push_back(s);
    });
    // Members of a container are visited at the container's own place in the list, so inNs comes
    // between top and last.
    EXPECT_EQ(seen, (std::vector<SYMBOL*>{top, inNs, last}));
    dropContainer(ns);
}

TEST_F(SymScope, UnhashingAListKeepsItsSymbols) {
    SYMBOL* ns = makeContainer("n", SYMBOL_CLASS_NAMESPACE);
    SYMBOL* a = addVar("a", DTYPE_BASE_INTEGER, 0, ns);
    SYMBOL* b = addVar("b", DTYPE_BASE_INTEGER, 0, ns);
    // With true the names leave the hash table but the list stays whole, so the symbols can still
    // be walked though no longer looked up.
    sym_DeleteSymbolList(&ns->ns.members, true);
    EXPECT_EQ(ns->ns.members.head, a);
    EXPECT_EQ(ns->ns.members.tail, b);
    EXPECT_EQ(sym_LookupInNamespace(ns, "a", false, false), nullptr);
    // With false the symbols themselves are deleted and the list is emptied; a and b must not be
    // used after this.
    sym_DeleteSymbolList(&ns->ns.members, false);
    EXPECT_EQ(ns->ns.members.head, nullptr);
    dropContainer(ns);
}

// Lookup results: a held chain is never overwritten by later lookups; one
// given back is marked, and debug builds stop on its use.
TEST_F(SymScope, HeldLookupResultsStayIntact) {
    SYMBOL* x = addVar("x", DTYPE_BASE_INTEGER);
    SYMBOL* y = addVar("y", DTYPE_BASE_INTEGER);
    int64_t id, cls;
    SYM_CHAIN* held = sym_LookupId("x", id, cls);
    ASSERT_NE(held, nullptr);
    // Runs 3 * 4096 + 7 = 12295 lookups without giving a result back. If result nodes were reused
    // in a ring, the held one would be overwritten somewhere along the way.
    for (int i = 0; i < 3 * 4096 + 7; ++i) sym_LookupId("y", id, cls);
    EXPECT_TRUE(sym_ChainIsLive(held));
    EXPECT_EQ(held->sym, x);
    EXPECT_EQ(held->next, nullptr);
    EXPECT_EQ(sym_ChainFindByClass(held, SYMBOL_CLASS_VAR), x);

    // The mark divides results by age. Releasing to it gives back temp, taken after it, and must
    // leave held, taken before it, alive.
    uint64_t mark = sym_ChainMark();
    SYM_CHAIN* temp = sym_LookupId("y", id, cls);
    EXPECT_EQ(temp->sym, y);
    sym_ChainRelease(mark);
    EXPECT_FALSE(sym_ChainIsLive(temp));
    EXPECT_TRUE(sym_ChainIsLive(held));
#ifndef NDEBUG
    // The threadsafe style runs the test binary again for the child process, so the death check
    // does not depend on the state of a forked copy. The child's error output must contain the
    // expected word.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(sym_ChainFindByClass(temp, SYMBOL_CLASS_VAR), "released");
#endif
    // A lookup after the release must give a live result again, and without disturbing the one
    // still held. The released temp is not read any more.
    SYM_CHAIN* again = sym_LookupId("y", id, cls);
    EXPECT_TRUE(sym_ChainIsLive(again));
    EXPECT_EQ(again->sym, y);
    EXPECT_EQ(held->sym, x);
}

TEST_F(SymScope, ClassText) {
    SYMBOL* v = addVar("abc", DTYPE_BASE_INTEGER);
    // The text is the class name, a space and the stored name, which is why abc appears in upper
    // case.
    EXPECT_EQ(sym_ClassText(v), "variable ABC");
    // Keywords are ordinary symbols of the global namespace, told apart by their class, so the
    // usual lookup finds them.
    SYMBOL* kw = sym_LookupByClass(sym_GlobalNamespace(), "CONST", SYMBOL_CLASS_KEYWORD, true, false);
    EXPECT_EQ(sym_ClassText(kw), "keyword CONST");
    EXPECT_STREQ(sym_ClassName(SYMBOL_CLASS_TYPEDEF), "type alias");
    EXPECT_STREQ(sym_ClassName(SYMBOL_CLASS_DEFINE), "#define");
    // An unknown class number gives an empty string and not null, so callers can join the result
    // to other text without a test.
    EXPECT_STREQ(sym_ClassName(99), "");
}

}  // namespace
