// Enums and their constants, labels (forward use, definition, placement,
// the undefined-label report) and forward references resolved by types,
// aliases and enums.
#include <string>

#include "sym_proc_fixture.hpp"
#include "symbols/sym_enum.hpp"
#include "symbols/sym_namespace.hpp"

using namespace symtest;

namespace {

// Exercises enums, labels and forward references on a symbol table started afresh for each test.
// Tests steer where a declaration lands by entering a container or opening a procedure, then read
// the symbol's fields and the captured diagnostics. The forward-reference tests create a
// placeholder, attach users to it, and check that a later declaration of the same name retypes
// them and lowers symCtx.fwdRefPending. coreEnv and symCtx are global, so the procedure, scope
// depth and extern mode are cleared before the table is ended.
class SymEnum : public ::testing::Test {
protected:
    void SetUp() override { startSymbols(Target{}); }
    // A failed ASSERT returns from a test before closeProcedure() runs, so the procedure state is
    // cleared here too, before the table that owns the procedure symbol is ended.
    void TearDown() override {
        coreEnv.currentProc = nullptr;
        coreEnv.scopeDepth = 0;
        symCtx.externMode = 0;
        endSymbols();
    }
    // Makes a procedure body current, as the parser does while it reads one.
    SYMBOL* openProcedure(const char* name) {
        SYMBOL* proc = addProc({name}, {});
        proc->proc.locals.owner = proc;
        coreEnv.currentProc = proc;
        coreEnv.scopeDepth = 1;
        return proc;
    }
    void closeProcedure() {
        coreEnv.currentProc = nullptr;
        coreEnv.scopeDepth = 0;
    }
};

size_t count(const std::string& text, const std::string& part) {
    size_t n = 0;
    // The search resumes one character after each hit, so overlapping matches count as well: "aa"
    // in "aaa" gives 2.
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

// ---- enums ---------------------------------------------------------------------------

TEST_F(SymEnum, EnumWithItsOwnTable) {
    SYMBOL* e = sym_AddEnum("colour", nullptr, 0, true);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->dtype, DTYPE_BASE_ENUM);
    EXPECT_EQ(e->subtype, nullptr);
    EXPECT_EQ(e->enm.dbgtypenum, -1);
    EXPECT_EQ(e->enm.memberhash.owner, e);
    EXPECT_EQ(e->alias, nullptr);
    // The enum's own list and table are current while the constants are added. leave() has to come
    // before the outside lookup of "red", which would otherwise succeed without an import.
    Entered in = enter(e);
    SYMBOL* red = sym_AddEnumConst(e, "red", 0, 0);
    SYMBOL* green = sym_AddEnumConst(e, "green", 1, 0);
    EXPECT_EQ(sym_AddEnumConst(e, "red", 2, 0), nullptr);   // clashes, still counted
    leave(e, in);
    ASSERT_NE(green, nullptr);
    // Red, green and the refused second red make 3, while the walk below yields two symbols, so
    // this field is no measure of the list's length.
    EXPECT_EQ(e->enm.elements, 3);
    EXPECT_EQ(red->dtype, DTYPE_BASE_ENUM);
    EXPECT_EQ(red->subtype, e);
    EXPECT_EQ(red->symtb, &e->enm.members);
    EXPECT_EQ(sym_EnumFirstConst(e), red);
    EXPECT_EQ(sym_EnumNextConst(red), green);
    EXPECT_EQ(sym_EnumNextConst(green), nullptr);
    SYM_CHAIN* found = sym_LookupInNamespace(e, "green", false, false);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->sym, green);
    // outside it the constants are found once the enum is imported
    EXPECT_EQ(lookupHead("red"), nullptr);
    EXPECT_TRUE(sym_ImportIntoCurrent(e));
    EXPECT_EQ(lookupHead("red"), red);
    EXPECT_EQ(sym_AddEnum("colour", nullptr, 0, true), nullptr);   // name clash
}

TEST_F(SymEnum, EnumWithoutATableCannotBeSearched) {
    SYMBOL* e = sym_AddEnum("flags", nullptr, 0, false);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->enm.memberhash.tb.buckets, nullptr);
    SYMBOL* a = sym_AddEnumConst(e, "fa", 1, 0);   // straight into the enclosing namespace
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->symtb, &sym_GlobalNamespace()->ns.members);
    // The lookup has to cope with the absent buckets: it answers null even though the enum has a
    // constant called fa.
    EXPECT_EQ(sym_LookupInNamespace(e, "fa", false, true), nullptr);
    EXPECT_EQ(lookupHead("fa"), a);
    // The walk reads the enum's own member list, which is empty because fa went into the global
    // one.
    EXPECT_EQ(sym_EnumFirstConst(e), nullptr);
    sym_DeleteSymbol(e, false);
    EXPECT_EQ(lookupHead("flags"), nullptr);
    EXPECT_EQ(lookupHead("fa"), a);
}

TEST_F(SymEnum, ExternBlocksKeepTheWrittenName) {
    // In this mode an enum added without an alias gets the spelling as typed, while its name is
    // still folded to upper case.
    symCtx.externMode = 4;
    SYMBOL* e = sym_AddEnum("Mode", nullptr, 0, true);
    EXPECT_STREQ(e->alias, "Mode");
    EXPECT_STREQ(e->name, "MODE");
    SYMBOL* given = sym_AddEnum("Other", "given", 0, true);
    EXPECT_STREQ(given->alias, "given");
}

// ---- labels ---------------------------------------------------------------------------

TEST_F(SymEnum, LabelUsedBeforeItsDefinition) {
    SYMBOL* proc = openProcedure("p");
    // Options of 0 mean a use. The first use creates the symbol with declared 0, so that a later
    // definition can complete the same one.
    SYMBOL* used = sym_AddLabel("later", 0);
    ASSERT_NE(used, nullptr);
    EXPECT_EQ(used->lbl.declared, 0);
    EXPECT_TRUE(used->attrib & SYM_ATTR_LOCAL);
    EXPECT_EQ(used->symtb, &proc->proc.locals);
    EXPECT_EQ(sym_AddLabel("later", 0), used);   // a second use finds it
    // Both values change between use and definition to show that the definition does the stamping:
    // the symbol ends with statement 17 and scope 2.
    coreEnv.stmtCount = 17;
    coreEnv.scopeDepth = 2;
    SYMBOL* defined = sym_AddLabel("later", SYM_LABEL_DECLARE);
    EXPECT_EQ(defined, used);
    EXPECT_EQ(used->lbl.declared, -1);
    EXPECT_EQ(used->lbl.stmtnum, 17);
    EXPECT_EQ(used->scope, 2);
    // The refusal is only a null result. The diagnostics are still empty below, so reporting it is
    // left to the caller.
    EXPECT_EQ(sym_AddLabel("later", SYM_LABEL_DECLARE), nullptr);   // defined twice
    EXPECT_EQ(sym_CheckUndefinedLabels(proc->proc.locals.head), 0);
    EXPECT_EQ(diagnostics, "");
    closeProcedure();
}

TEST_F(SymEnum, UndefinedLabelsAreEachReported) {
    SYMBOL* proc = openProcedure("p");
    sym_AddLabel("missing1", 0);
    sym_AddLabel("fine", SYM_LABEL_DECLARE);
    sym_AddLabel("missing2", 0);
    SYMBOL* anon = sym_AddLabel(nullptr, 0);   // anonymous: never reported
    ASSERT_NE(anon, nullptr);
    EXPECT_EQ(anon->name, nullptr);
    EXPECT_EQ(anon->hashitem, nullptr);
    EXPECT_STREQ(anon->alias, "label$0");
    // The result is the number of labels reported: missing1 and missing2 give 2, while the defined
    // and the nameless label add nothing.
    EXPECT_EQ(sym_CheckUndefinedLabels(proc->proc.locals.head), 2);
    EXPECT_EQ(count(diagnostics, "error 48: Undefined label"), 2u) << diagnostics;
    EXPECT_NE(diagnostics.find("MISSING1"), std::string::npos) << diagnostics;
    EXPECT_NE(diagnostics.find("MISSING2"), std::string::npos) << diagnostics;
    EXPECT_EQ(diagnostics.find("FINE"), std::string::npos) << diagnostics;
    EXPECT_EQ(sym_CheckUndefinedLabels(nullptr), 0);
    closeProcedure();
}

TEST_F(SymEnum, LabelPlacement) {
    SYMBOL* global = sym_GlobalNamespace();
    SYMBOL* ns = sym_AddNamespace("ns", nullptr);
    Entered in = enter(ns);
    // No procedure is open here, so the label goes to the entered namespace and does not get
    // SYM_ATTR_LOCAL.
    SYMBOL* nsLabel = sym_AddLabel("l1", SYM_LABEL_DECLARE);
    SYMBOL* forced = sym_AddLabel("l2", SYM_LABEL_DECLARE | SYM_LABEL_GLOBAL);
    SYMBOL* unique = sym_AddLabel("l3", SYM_LABEL_UNIQUE);
    leave(ns, in);
    struct Case {
        SYMBOL* label;
        SYM_SYMTB* list;
        SYM_HASHTB* table;
    } cases[] = {
        {nsLabel, &ns->ns.members, &ns->ns.memberhash},
        {forced, &global->ns.members, &global->ns.memberhash},
        {unique, &ns->ns.members, &ns->ns.memberhash},
    };
    for (const Case& c : cases) {
        ASSERT_NE(c.label, nullptr);
        EXPECT_EQ(c.label->symtb, c.list) << c.label->name;
        EXPECT_EQ(c.label->hashtb, c.table) << c.label->name;
        EXPECT_FALSE(c.label->attrib & SYM_ATTR_LOCAL) << c.label->name;
    }
    EXPECT_STREQ(nsLabel->alias, "l1");   // the name as written
    // l1 and l2 take no number from the alias counter: the unique label is added third and still
    // gets 0, and the clone then gets 1.
    EXPECT_STREQ(unique->alias, "label$0");
    SYMBOL* copy = sym_CloneLabel();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->name, nullptr);
    EXPECT_EQ(copy->lbl.declared, -1);
    EXPECT_STREQ(copy->alias, "label$1");
    sym_DeleteLabel(nullptr);
    sym_DeleteLabel(copy);
}

// ---- forward references ----------------------------------------------------------------

TEST_F(SymEnum, FieldPointerToALaterType) {
    SYMBOL* holder = makeUdt("holder");
    SYMBOL* fwd = sym_AddForwardRef("NODE");
    ASSERT_NE(fwd, nullptr);
    EXPECT_EQ(symCtx.fwdRefPending, 1);
    EXPECT_EQ(fwd->dtype, DTYPE_INVALID);
    const DTYPE fwdPtr = dtype_Make(DTYPE_BASE_FWDREF, 1);
    SYMBOL* field = sym_NewSymbol(SYM_NEWOPT_HASH, nullptr, sym_OwnSymTb(holder), sym_OwnHashTb(holder),
                                  SYMBOL_CLASS_FIELD, "next", nullptr, dtype_SetConstAt(fwdPtr, 1), fwd, 0, 0);
    ASSERT_NE(fwd->fwd.users, nullptr);
    SYMBOL* node = makeUdt("node", nullptr, 24);
    // Resolution is called explicitly for this hand-made type; sym_AddTypeAlias() and
    // sym_AddEnum() trigger it themselves in the next test.
    sym_ResolveFwdRefs(node);
    EXPECT_EQ(field->dtype, dtype_SetConstAt(dtype_Make(DTYPE_BASE_UDT, 1), 1));   // const pointee kept
    EXPECT_EQ(field->subtype, node);
    EXPECT_EQ(field->length, 8);
    EXPECT_EQ(symCtx.fwdRefPending, 0);
    EXPECT_EQ(lookupHead("NODE"), node);   // the forward reference is gone
}

TEST_F(SymEnum, AliasesAndEnumsResolveToo) {
    const DTYPE fwdPtr = dtype_Make(DTYPE_BASE_FWDREF, 1);
    SYMBOL* f1 = sym_AddForwardRef("ALIAS1");
    SYMBOL* f2 = sym_AddForwardRef("E1");
    SYMBOL* v1 = addVar("v1", fwdPtr);
    sym_SetType(v1, fwdPtr, f1);
    SYMBOL* v2 = addVar("v2", DTYPE_BASE_FWDREF);
    sym_SetType(v2, DTYPE_BASE_FWDREF, f2);
    // a parameter's default value is retyped with it
    AST_NODE* def = ast_NewIntConst(0, fwdPtr, f1);
    SYMBOL* proc = addProc({"p"}, {{fwdPtr, SYM_PARAM_MODE_BYVAL, f1, def}});
    SYMBOL* fn = addProc({"fn", fwdPtr, f1}, {});
    // The counter holds references, not their users: f1 has several users but counts once, and f2
    // makes 2.
    EXPECT_EQ(symCtx.fwdRefPending, 2);

    // Pointer levels add up: the alias is one level of LONG and its users each point to it once,
    // so they end at two levels. LONG needs no subtype, so that link becomes null.
    SYMBOL* alias = sym_AddTypeAlias("ALIAS1", dtype_Make(DTYPE_BASE_LONG, 1), nullptr, 8);
    ASSERT_NE(alias, nullptr);
    EXPECT_EQ(v1->dtype, dtype_Make(DTYPE_BASE_LONG, 2));
    EXPECT_EQ(v1->subtype, nullptr);
    SYMBOL* param = proc->proc.params.head;
    EXPECT_EQ(param->dtype, dtype_Make(DTYPE_BASE_LONG, 2));
    EXPECT_EQ(ast_NodeDataType(def), dtype_Make(DTYPE_BASE_LONG, 2));
    EXPECT_EQ(fn->dtype, dtype_Make(DTYPE_BASE_LONG, 2));
    EXPECT_EQ(fn->proc.realtype, dtype_Make(DTYPE_BASE_LONG, 2));

    SYMBOL* e = sym_AddEnum("E1", nullptr, 0, true);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(v2->dtype, DTYPE_BASE_ENUM);
    EXPECT_EQ(v2->subtype, e);
    EXPECT_EQ(symCtx.fwdRefPending, 0);
    ast_DeleteTree(def);
}

TEST_F(SymEnum, TooManyPointerLevelsAreReported) {
    SYMBOL* fwd = sym_AddForwardRef("DEEP");
    // Eight levels here plus one inside the alias would make nine. That is reported and cut to 8,
    // but the base type is still replaced, so v does not stay a forward reference.
    SYMBOL* v = addVar("v", dtype_Make(DTYPE_BASE_FWDREF, 8));
    sym_SetType(v, dtype_Make(DTYPE_BASE_FWDREF, 8), fwd);
    sym_AddTypeAlias("DEEP", dtype_Make(DTYPE_BASE_INTEGER, 1), nullptr, 8);
    EXPECT_NE(diagnostics.find("error 274"), std::string::npos) << diagnostics;
    EXPECT_EQ(dtype_Ptrs(v->dtype), 8);
    EXPECT_EQ(dtype_Base(v->dtype), DTYPE_BASE_INTEGER);
}

TEST_F(SymEnum, ForwardReferenceOfAnotherNameStaysPending) {
    SYMBOL* fwd = sym_AddForwardRef("LATER");
    SYMBOL* v = addVar("v", DTYPE_BASE_FWDREF);
    sym_SetType(v, DTYPE_BASE_FWDREF, fwd);
    sym_AddTypeAlias("OTHER", DTYPE_BASE_INTEGER, nullptr, 8);
    EXPECT_EQ(v->subtype, fwd);
    EXPECT_EQ(symCtx.fwdRefPending, 1);
    // deleting the reference leaves its users with the type but no link
    sym_DeleteSymbol(fwd, false);
    EXPECT_EQ(v->subtype, nullptr);
    EXPECT_EQ(dtype_Base(v->dtype), DTYPE_BASE_FWDREF);
    EXPECT_EQ(symCtx.fwdRefPending, 0);
    sym_DeleteSymbol(v, false);   // no stale link to follow
}

TEST_F(SymEnum, FreedUsersLeaveThePendingList) {
    SYMBOL* fwd = sym_AddForwardRef("T");
    SYMBOL* a = addVar("a", DTYPE_BASE_FWDREF);
    sym_SetType(a, DTYPE_BASE_FWDREF, fwd);
    SYMBOL* b = addVar("b", DTYPE_BASE_FWDREF);
    sym_SetType(b, DTYPE_BASE_FWDREF, fwd);
    // Deleting a user has to take its entry off the list, or resolving T later would write to a
    // freed symbol.
    sym_DeleteSymbol(a, false);
    ASSERT_NE(fwd->fwd.users, nullptr);
    EXPECT_EQ(fwd->fwd.users->sym, b);
    EXPECT_EQ(fwd->fwd.users->next, nullptr);
    SYMBOL* t = makeUdt("t");
    sym_ResolveFwdRefs(t);
    EXPECT_EQ(b->subtype, t);
}

}  // namespace
