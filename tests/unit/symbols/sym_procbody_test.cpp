// The variables of a procedure body (parameters, result, hidden result
// pointer), the types parameters have inside the body, and the
// procedure-pointer types shared by equal signatures.
#include <vector>

#include "sym_proc_fixture.hpp"
#include "sym_udt_fixture.hpp"
#include "symbols/sym_enum.hpp"
#include "symbols/sym_namespace.hpp"

using namespace symtest;

namespace {

using namespace symtest::dt;

// Opens procedure bodies and asks for the pointer types of signatures, then checks the symbols
// that result. SymProcBody nests a procedure by hand and gives it a statement node, so that
// parameter and result variables can be made one at a time. SymBodyScope instead runs
// sym_ProcBodyBegin, sym_ProcBodyAddVars and sym_ProcBodyEnd in that order and watches name lookup
// and record counts. SymProcPtr opens no body and compares type symbols by address. The fixtures
// work on the global symbol, AST and environment contexts, so a full set-up is started before a
// test and ended after it.
constexpr DTYPE UDTPTR = dtype_Make(DTYPE_BASE_UDT, 1);

// One parameter for beginBody. The defaults let a row stop early: {"a", L} is passed by value,
// with no subtype, dimensions or attributes.
struct NamedParam {
    // Null for the vararg entry, which has no name.
    const char* name;
    DTYPE dtype;
    int64_t mode = SYM_PARAM_MODE_BYVAL;
    SYMBOL* subtype = nullptr;
    int64_t dims = 0;
    SYM_ATTR attrib = 0;
};

// Works below sym_ProcBodyBegin: the tests call sym_AddParamVar, sym_AddResultVar and
// sym_AddHiddenResultParam themselves, so the return value of a single call can be checked.
class SymProcBody : public ::testing::Test {
protected:
    void SetUp() override { startFull(FullTarget{}); }
    void TearDown() override {
        // The nesting has to be undone before the set-up ends. A failed ASSERT returns from the
        // test at once, so this is done here and not at the end of the tests.
        if (entered) sym_NestLeave(false);
        endFull();
    }

    // A procedure with named parameters, its body entered.
    SYMBOL* beginBody(const char* name, DTYPE result, SYMBOL* resultSub, std::vector<NamedParam> params,
                      SYM_PROC_FLAGS pattrib = 0) {
        SYMBOL* proto = sym_PreAddProc(nullptr);
        // Parameters are added in the order given, and the tests rely on that when they walk the
        // list from params.head.
        for (const NamedParam& p : params) sym_AddParam(proto, p.name, p.dtype, p.subtype, p.dims, p.mode, p.attrib);
        SYMBOL* proc = sym_AddProc(proto, name, nullptr, result, resultSub, 0, pattrib, SYM_CALLCONV_CDECL,
                                   SYM_ADDPROC_DEFINED);
        if (!proc) return nullptr;
        // The locals table gets its owner before any variable is put into it.
        proc->proc.locals.owner = proc;
        sym_NestEnter(proc, false);
        // the body's statements go to a procedure node of its own
        AST_NODE* node = ast_NewProcNode();
        node->sym = proc;
        // Makes the new node the current procedure; statements() reads its list from here.
        astCtx.proc = node;
        entered = true;
        return proc;
    }
    void endBody() {
        sym_NestLeave(false);
        resetBodies();
        entered = false;
    }
    // Collects the statement chain of the current procedure node in order. Without a current
    // procedure the result is empty.
    static std::vector<AST_NODE*> statements() {
        std::vector<AST_NODE*> out;
        for (AST_NODE* s = astCtx.proc ? astCtx.proc->l : nullptr; s; s = s->next) out.push_back(s);
        return out;
    }
    // Set only once beginBody has entered the body, so a failed declaration leaves nothing for
    // TearDown to undo.
    bool entered = false;
};

TEST_F(SymProcBody, RecordWithDestructorComesBackThroughAHiddenPointer) {
    // The string field is what gives the record a destructor, and with it a result that cannot
    // come back by plain copy.
    SYMBOL* rec = makeType("rec", {{"s", S}});
    resetBodies();   // the record's own member bodies
    SYMBOL* f = beginBody("f", DTYPE_BASE_UDT, rec, {});
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(sym_ProcHasHiddenResult(f));
    // The hidden parameter is made first; the result variable asked for below must then be this
    // same symbol.
    SYMBOL* hidden = sym_AddHiddenResultParam(f);
    ASSERT_NE(hidden, nullptr);
    // The symbol keeps the record type itself, not a pointer to it. That it holds an address is
    // told by the by-reference attribute alone.
    EXPECT_EQ(hidden->dtype, DTYPE_BASE_UDT);
    EXPECT_EQ(hidden->subtype, rec);
    EXPECT_TRUE(hidden->attrib & SYM_ATTR_PARAMBYREF);
    EXPECT_EQ(hidden->state & (SYM_STATE_DEFINED | SYM_STATE_TEMP), SYM_STATE_DEFINED | SYM_STATE_TEMP);
    EXPECT_EQ(hidden->symtb, &f->proc.locals);
    EXPECT_EQ(sym_ProcGetResultVar(f), hidden);
    // Asking for a result variable hands back the hidden parameter instead of making a second
    // variable, so no zv$result can be looked up and no declaration statement is added.
    EXPECT_EQ(sym_AddResultVar(f), hidden);
    EXPECT_EQ(lookupHead("zv$result"), nullptr);
    EXPECT_EQ(statements().size(), 0u);
}

TEST_F(SymProcBody, StringResultVariableIsDeclaredWhenMade) {
    SYMBOL* f = beginBody("f", S, nullptr, {});
    // A string result uses no hidden parameter, so null is the expected answer here and the body
    // gets a local variable instead.
    EXPECT_EQ(sym_AddHiddenResultParam(f), nullptr);
    SYMBOL* result = sym_AddResultVar(f);
    ASSERT_NE(result, nullptr);
    EXPECT_STREQ(result->name, "zv$result");
    EXPECT_EQ(result->dtype, S);
    EXPECT_TRUE(result->attrib & SYM_ATTR_FUNCRESULT);
    EXPECT_TRUE(result->attrib & SYM_ATTR_LOCAL);
    EXPECT_EQ(result->state & (SYM_STATE_DEFINED | SYM_STATE_TEMP), SYM_STATE_DEFINED | SYM_STATE_TEMP);
    EXPECT_EQ(sym_ProcGetResultVar(f), result);
    // Making the variable adds one declaration node to the body, and that node refers to the very
    // symbol returned.
    ASSERT_EQ(statements().size(), 1u);
    EXPECT_EQ(ast_NodeClass(statements()[0]), AST_CLASS_DECL);
    EXPECT_EQ(ast_NodeSymbol(statements()[0]), result);
}

TEST_F(SymProcBody, ByReferenceResultIsAPointer) {
    SYMBOL* f = beginBody("f", dtype_SetConstAt(L, 0), nullptr, {}, SYM_PROC_FLAGS_RETURNSBYREF);
    SYMBOL* result = sym_AddResultVar(f);
    // The const stood at level 0 on the plain long. With a pointer level on top it moves to level
    // 1: the long stays const, the pointer to it does not become so.
    EXPECT_EQ(result->dtype, dtype_SetConstAt(dtype_Make(L, 1), 1));
}

TEST_F(SymProcBody, ParameterVariablesAndTheirTypesInsideTheBody) {
    SYMBOL* withDtor = makeType("wd", {{"s", S}});
    SYMBOL* plain = makeType("pl", {{"x", L}});
    SYMBOL* f = beginBody("f", DTYPE_BASE_ANY, nullptr,
                          {{"a", L},
                           {"b", L, SYM_PARAM_MODE_BYREF},
                           {"c", DTYPE_BASE_UDT, SYM_PARAM_MODE_BYVAL, withDtor},
                           {"d", DTYPE_BASE_UDT, SYM_PARAM_MODE_BYVAL, plain},
                           {"e", DTYPE_BASE_DOUBLE, SYM_PARAM_MODE_BYDESC, nullptr, 2},
                           {"g", S, SYM_PARAM_MODE_BYVAL, nullptr, 0, SYM_ATTR_SUFFIXED},
                           {nullptr, DTYPE_BASE_ANY, SYM_PARAM_MODE_VARARG}});
    ASSERT_NE(f, nullptr);
    // What one parameter should give: the mode bits of its variable, and the type it really has
    // inside the body.
    struct Expect {
        SYM_ATTR attrib;
        DTYPE real;
    };
    // Rows run parallel to the parameters. There are seven parameters but six rows, because the
    // vararg comes last and the loop leaves it before reading expect[6].
    const Expect expect[] = {
        {SYM_ATTR_PARAMBYVAL, L},
        {SYM_ATTR_PARAMBYREF, dtype_Make(L, 1)},
        {SYM_ATTR_PARAMBYREF, UDTPTR},        // not trivially copyable: the caller passes its address
        {SYM_ATTR_PARAMBYVAL, DTYPE_BASE_UDT},
        {SYM_ATTR_PARAMBYDESC, UDTPTR},
        {SYM_ATTR_PARAMBYREF | SYM_ATTR_SUFFIXED, dtype_Make(S, 1)},
    };
    // Limits the comparison to the passing mode and the suffix bit; other attributes of the
    // variable are not checked here.
    constexpr SYM_ATTR kModes = SYM_ATTR_PARAMBYVAL | SYM_ATTR_PARAMBYREF | SYM_ATTR_PARAMBYDESC | SYM_ATTR_SUFFIXED;
    size_t i = 0;
    for (SYMBOL* p = f->proc.params.head; p; p = p->next, ++i) {
        SYMBOL* var = sym_AddParamVar(p);
        if (p->param.mode == SYM_PARAM_MODE_VARARG) {
            // A vararg parameter has nothing to name in the body, so null is the right result and
            // not an error.
            EXPECT_EQ(var, nullptr);
            continue;
        }
        ASSERT_NE(var, nullptr) << i;
        // The parameter keeps a link to its variable; the descriptor checks after the loop go
        // through it.
        EXPECT_EQ(p->param.var, var);
        EXPECT_EQ(var->attrib & kModes, expect[i].attrib) << i;
        EXPECT_TRUE(var->state & SYM_STATE_DEFINED);
        DTYPE real;
        SYMBOL* realSub;
        sym_ParamRealType(p, real, realSub);
        // the string parameter is passed BYVAL yet is no trivial copy
        EXPECT_EQ(real, expect[i].real) << i;
        DTYPE vreal;
        SYMBOL* vsub;
        // The type can be asked of the parameter or of its variable, and both ways must give the
        // same type and subtype.
        sym_VarRealType(var, vreal, vsub);
        EXPECT_EQ(vreal, real) << i;
        EXPECT_EQ(vsub, realSub) << i;
    }
    // Four steps from the head reach the fifth parameter, e. The mode check that follows catches a
    // change in the list above.
    SYMBOL* e = f->proc.params.head->next->next->next->next;
    ASSERT_EQ(e->param.mode, SYM_PARAM_MODE_BYDESC);
    // The variable knows its two dimensions but has no dimension table and no descriptor variable
    // of its own. It shares the parameter's descriptor type.
    EXPECT_EQ(e->param.var->var.dims, 2);
    EXPECT_EQ(e->param.var->var.dimtb, nullptr);
    EXPECT_EQ(e->param.var->var.descvar, nullptr);
    EXPECT_EQ(e->param.var->var.desctype, e->param.desctype);
    ASSERT_NE(e->param.desctype, nullptr);
    EXPECT_EQ(sym_ArrayDescDimCount(e->param.desctype), 2);
}

TEST_F(SymProcBody, ParameterStateBitsAreCopied) {
    SYMBOL* f = beginBody("f", DTYPE_BASE_ANY, nullptr, {{"argv", dtype_Make(DTYPE_BASE_ZSTRING, 2)}});
    SYMBOL* p = f->proc.params.head;
    // The bits are set by hand before the variable is made, since sym_AddParamVar copies them at
    // that moment.
    p->state |= SYM_STATE_CALLFREE | SYM_STATE_INEXTERNBLOCK;
    SYMBOL* var = sym_AddParamVar(p);
    EXPECT_TRUE(var->state & SYM_STATE_CALLFREE);
    EXPECT_TRUE(var->state & SYM_STATE_INEXTERNBLOCK);
}

TEST_F(SymProcBody, ClashingParameterNamesGiveNoVariable) {
    // The two types differ on purpose: the name alone makes the clash. The first x gets its
    // variable and the second gets null.
    SYMBOL* f = beginBody("f", DTYPE_BASE_ANY, nullptr, {{"x", L}, {"x", DTYPE_BASE_DOUBLE}});
    ASSERT_NE(f, nullptr);
    EXPECT_NE(sym_AddParamVar(f->proc.params.head), nullptr);
    EXPECT_EQ(sym_AddParamVar(f->proc.params.tail), nullptr);
}

TEST_F(SymProcBody, MappedTypes) {
    SYMBOL* withDtor = makeType("wd", {{"s", S}});
    // A descriptor type for one dimension of long. It is passed in for every case, but only the
    // by-descriptor row may come back with it as subtype.
    SYMBOL* desc = sym_ArrayDescType(1, L, nullptr);
    struct Case {
        int64_t mode;
        DTYPE dtype;
        SYMBOL* subtype;
        DTYPE real;
        SYMBOL* realSub;
    };
    // Carries a mangling override and the reference flag. Mapped by reference, it becomes a
    // pointer that keeps the override and drops the flag.
    const DTYPE mangledLong = dtype_SetMangle(L, DTYPE_BASE_ULONG) | DTYPE_FLAG_REF;
    const Case cases[] = {
        {SYM_PARAM_MODE_BYVAL, L, nullptr, L, nullptr},
        {SYM_PARAM_MODE_BYVAL, DTYPE_BASE_UDT, withDtor, UDTPTR, withDtor},
        {SYM_PARAM_MODE_BYVAL, S, nullptr, dtype_Make(S, 1), nullptr},
        {SYM_PARAM_MODE_BYREF, dtype_SetConstAt(L, 0), nullptr, dtype_SetConstAt(dtype_Make(L, 1), 1), nullptr},
        {SYM_PARAM_MODE_BYREF, mangledLong, nullptr, dtype_SetMangle(dtype_Make(L, 1), DTYPE_BASE_ULONG), nullptr},
        {SYM_PARAM_MODE_BYDESC, L, nullptr, UDTPTR, desc},
        {SYM_PARAM_MODE_VARARG, L, nullptr, L, nullptr},
    };
    for (const Case& c : cases) {
        // sym_ParamMapType rewrites type and subtype in place, so it works on copies and the table
        // row stays intact for the messages.
        DTYPE dt = c.dtype;
        SYMBOL* sub = c.subtype;
        sym_ParamMapType(c.mode, desc, dt, sub);
        EXPECT_EQ(dt, c.real) << c.mode << "/" << c.dtype;
        EXPECT_EQ(sub, c.realSub) << c.mode << "/" << c.dtype;
    }
}

// Declares procedures without opening a body; a signature is all that sym_ProcPtrTypeOf needs.
class SymProcPtr : public ::testing::Test {
protected:
    void SetUp() override { startFull(FullTarget{}); }
    void TearDown() override { endFull(); }

    // Declares a procedure that returns long unless told otherwise, so that two calls differ only
    // in what a test varies.
    static SYMBOL* proc(const char* name, int64_t cc, std::initializer_list<ParamDecl> params,
                        DTYPE result = DTYPE_BASE_LONG) {
        ProcDecl decl;
        decl.name = name;
        decl.result = result;
        decl.callconv = cc;
        return addProc(decl, params);
    }
};

TEST_F(SymProcPtr, EqualSignaturesShareOneType) {
    // f and g differ in name alone. h changes the calling convention, and k passes its second
    // parameter by value instead of by reference.
    SYMBOL* f = proc("f", SYM_CALLCONV_CDECL, {{L}, {DTYPE_BASE_DOUBLE, SYM_PARAM_MODE_BYREF}});
    SYMBOL* g = proc("g", SYM_CALLCONV_CDECL, {{L}, {DTYPE_BASE_DOUBLE, SYM_PARAM_MODE_BYREF}});
    SYMBOL* h = proc("h", SYM_CALLCONV_STDCALL, {{L}, {DTYPE_BASE_DOUBLE, SYM_PARAM_MODE_BYREF}});
    SYMBOL* k = proc("k", SYM_CALLCONV_CDECL, {{L}, {DTYPE_BASE_DOUBLE}});
    ASSERT_NE(f, nullptr);
    SYMBOL* tf = sym_ProcPtrTypeOf(f);
    ASSERT_NE(tf, nullptr);
    // Sharing means the same symbol, so addresses are compared and not contents.
    EXPECT_EQ(sym_ProcPtrTypeOf(g), tf);
    EXPECT_NE(sym_ProcPtrTypeOf(h), tf) << "another calling convention";
    EXPECT_NE(sym_ProcPtrTypeOf(k), tf) << "another passing mode";
    // Cloning a procedure symbol gives its shared pointer type, not a second procedure.
    EXPECT_EQ(sym_CloneSymbol(f), tf);

    EXPECT_EQ(tf->cls, SYMBOL_CLASS_PROC);
    EXPECT_EQ(tf->state & (SYM_STATE_PROCPTRTYPE | SYM_STATE_DEFINED), SYM_STATE_PROCPTRTYPE | SYM_STATE_DEFINED);
    // A search backwards from position 0 can match only at the start, so a result of 0 means the
    // name begins with the prefix.
    EXPECT_EQ(std::string(tf->name).rfind(SYM_PROCPTR_KEYPREFIX, 0), 0u) << tf->name;
    EXPECT_EQ(std::string(tf->name).substr(std::string(tf->name).size() - 2), "$3");
    ASSERT_NE(tf->alias, nullptr);
    EXPECT_EQ(tf->dtype, L);
    EXPECT_EQ(tf->proc.paramcount, 2);
    EXPECT_EQ(tf->proc.params.head->dtype, L);
    EXPECT_NE(tf->proc.params.head, f->proc.params.head) << "its own copy of the parameters";
    EXPECT_EQ(tf->proc.callconv, SYM_CALLCONV_CDECL);
    EXPECT_TRUE(tf->attrib & SYM_ATTR_SHARED);
    // With no namespace entered, the type is hashed in the global namespace and marked shared.
    EXPECT_EQ(tf->hashtb, &sym_GlobalNamespace()->ns.memberhash);
}

TEST_F(SymProcPtr, DefaultValuesSeparateTypes) {
    // The four signatures differ only in the default of their one parameter: 1, 1 again, 2 and
    // none.
    SYMBOL* one = proc("one", SYM_CALLCONV_CDECL, {{L, SYM_PARAM_MODE_BYVAL, nullptr, ast_NewIntConst(1, L, nullptr)}});
    SYMBOL* oneAgain =
        proc("oneagain", SYM_CALLCONV_CDECL, {{L, SYM_PARAM_MODE_BYVAL, nullptr, ast_NewIntConst(1, L, nullptr)}});
    SYMBOL* two = proc("two", SYM_CALLCONV_CDECL, {{L, SYM_PARAM_MODE_BYVAL, nullptr, ast_NewIntConst(2, L, nullptr)}});
    SYMBOL* none = proc("none", SYM_CALLCONV_CDECL, {{L}});
    SYMBOL* t1 = sym_ProcPtrTypeOf(one);
    ASSERT_NE(t1, nullptr);
    EXPECT_EQ(sym_ProcPtrTypeOf(oneAgain), t1);
    SYMBOL* t2 = sym_ProcPtrTypeOf(two);
    // t1 and t2 carry the same name, so finding the name is not enough; the default values have to
    // be compared to tell them apart.
    EXPECT_NE(t2, t1);
    SYMBOL* t0 = sym_ProcPtrTypeOf(none);
    EXPECT_NE(t0, t1);
    EXPECT_NE(t0, t2);
    // all share the key: homonyms of one name
    EXPECT_STREQ(t1->name, t2->name);
    EXPECT_EQ(t1->proc.optcount, 1);
    EXPECT_EQ(t0->proc.optcount, 0);
}

TEST_F(SymProcPtr, PlacementFollowsTheNamespaceAndScopeDepth) {
    SYMBOL* f = proc("f", SYM_CALLCONV_CDECL, {{DTYPE_BASE_SHORT}});
    SYMBOL* ns = sym_AddNamespace("n", nullptr);
    sym_NestEnter(ns, false);
    // Set by hand to act as if inside a scope while the namespace is entered. At depth 1 the type
    // goes into that namespace and is marked local.
    coreEnv.scopeDepth = 1;
    SYMBOL* inNs = sym_ProcPtrTypeOf(f);
    // The namespace is still entered, yet at depth 0 the type goes to the global one and is marked
    // shared. One signature thus has two type symbols, one for each place.
    coreEnv.scopeDepth = 0;
    SYMBOL* atModule = sym_ProcPtrTypeOf(f);
    // Left before the checks, so that a failed ASSERT cannot return with the namespace still
    // entered.
    sym_NestLeave(false);
    ASSERT_NE(inNs, nullptr);
    EXPECT_EQ(inNs->hashtb, &ns->ns.memberhash);
    EXPECT_EQ(inNs->symtb, &ns->ns.members);
    EXPECT_TRUE(inNs->attrib & SYM_ATTR_LOCAL);
    ASSERT_NE(atModule, nullptr);
    EXPECT_NE(atModule, inNs);
    EXPECT_EQ(atModule->hashtb, &sym_GlobalNamespace()->ns.memberhash);
    EXPECT_TRUE(atModule->attrib & SYM_ATTR_SHARED);
}

TEST_F(SymProcPtr, OnlyConstAndReferenceResultsCarryOver) {
    ProcDecl decl;
    decl.name = "f";
    decl.result = L;
    decl.pattrib = SYM_PROC_FLAGS_RETURNSBYREF;
    // Const must reach the type, while public belongs to the declaration of f and must not.
    decl.attrib = SYM_ATTR_CONST | SYM_ATTR_PUBLIC;
    SYMBOL* f = addProc(decl, {{L}});
    ASSERT_NE(f, nullptr);
    SYMBOL* t = sym_ProcPtrTypeOf(f);
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(t->pattrib & SYM_PROC_FLAGS_RETURNSBYREF);
    EXPECT_TRUE(t->attrib & SYM_ATTR_CONST);
    EXPECT_FALSE(t->attrib & SYM_ATTR_PUBLIC);
    // The rest of decl is kept, const included, so the cleared by-reference flag is the only
    // difference that can separate the types.
    decl.name = "g";
    decl.pattrib = 0;
    SYMBOL* g = addProc(decl, {{L}});
    EXPECT_NE(sym_ProcPtrTypeOf(g), t) << "returning by reference is part of the signature";
}

}  // namespace

namespace {

// The symbol-table side of a procedure body: the nesting, the locals' own
// table, the parameter and result variables, and what the end leaves.
class SymBodyScope : public ::testing::Test {
protected:
    void SetUp() override { startFull(FullTarget{}); }
    void TearDown() override { endFull(); }

    // Declares a procedure whose parameters are longs passed by value. It returns long too, which
    // is why zv$result shows up among the locals.
    static SYMBOL* proc(const char* name, std::vector<const char*> params, int64_t callconv = SYM_CALLCONV_CDECL) {
        SYMBOL* proto = sym_PreAddProc(nullptr);
        for (const char* p : params) sym_AddParam(proto, p, L, nullptr, 0, SYM_PARAM_MODE_BYVAL, 0);
        return sym_AddProc(proto, name, nullptr, L, nullptr, 0, 0, callconv, SYM_ADDPROC_DEFINED);
    }
    // The variable the name finds through the active tables, or null.
    static SYMBOL* visibleVar(const char* name) {
        int64_t id = 0, cls = 0;
        SYM_CHAIN* chain = sym_LookupId(name, id, cls);
        // Filters by class, so a procedure or label of the same name does not count as a variable.
        return chain ? sym_ChainFindByClass(chain, SYMBOL_CLASS_VAR) : nullptr;
    }
    // Reads the locals list itself and not the hash tables, so it still sees variables that can no
    // longer be looked up.
    static std::vector<std::string> localNames(SYMBOL* p) {
        std::vector<std::string> names;
        for (SYMBOL* s = p->proc.locals.head; s; s = s->next) names.emplace_back(s->name ? s->name : "");
        return names;
    }
    // Symbol records in use.
    static int64_t recordsInUse() {
        // Counts by walking the pool's list. Tests compare two counts, since the set-up has
        // records of its own.
        int64_t n = 0;
        for (void* r = list_Head(&symCtx.symbolPool); r; r = list_Next(r)) ++n;
        return n;
    }
};

TEST_F(SymBodyScope, ABodyInsideAnotherHasItsOwnNames) {
    SYMBOL* f = proc("f", {"a", "b"});
    SYMBOL* g = proc("g", {"a"});
    ASSERT_NE(f, nullptr);
    ASSERT_NE(g, nullptr);
    // The current procedure and scope depth are set by hand around the body calls, and put back at
    // the end of the test.
    coreEnv.currentProc = f;
    coreEnv.scopeDepth = 1;
    sym_ProcBodyBegin(f);
    ASSERT_TRUE(sym_ProcBodyAddVars(f));
    EXPECT_EQ(visibleVar("A"), f->proc.params.head->param.var);

    // Opened while f is still open. The inner a hides the outer one, while b, which g does not
    // have, is still found in f.
    sym_ProcBodyBegin(g);
    ASSERT_TRUE(sym_ProcBodyAddVars(g));
    EXPECT_EQ(visibleVar("A"), g->proc.params.head->param.var);
    EXPECT_EQ(visibleVar("B"), f->proc.params.tail->param.var);
    // Ending g takes its names out of lookup, so A must lead to f's variable again.
    sym_ProcBodyEnd(g, true);

    EXPECT_EQ(visibleVar("A"), f->proc.params.head->param.var);
    EXPECT_EQ(sym_NestTop(), f);
    sym_ProcBodyEnd(f, true);
    EXPECT_EQ(visibleVar("A"), nullptr);
    EXPECT_EQ(sym_NestTop(), nullptr);
    // Passing true to sym_ProcBodyEnd keeps the locals in the list although their names are no
    // longer found.
    EXPECT_EQ(localNames(f), (std::vector<std::string>{"A", "B", "zv$result"})) << "kept, unhashed";
    coreEnv.currentProc = nullptr;
    coreEnv.scopeDepth = 0;
}

TEST_F(SymBodyScope, PascalParametersAreDeclaredLastToFirst) {
    SYMBOL* p = proc("p", {"a", "b"}, SYM_CALLCONV_PASCAL);
    ASSERT_NE(p, nullptr);
    coreEnv.currentProc = p;
    coreEnv.scopeDepth = 1;
    sym_ProcBodyBegin(p);
    ASSERT_TRUE(sym_ProcBodyAddVars(p));
    // Only the parameters are reversed; the result variable still comes last.
    EXPECT_EQ(localNames(p), (std::vector<std::string>{"B", "A", "zv$result"}));
    // Passing false deletes the locals, so the list is empty afterwards.
    sym_ProcBodyEnd(p, false);
    EXPECT_TRUE(localNames(p).empty());
    coreEnv.currentProc = nullptr;
    coreEnv.scopeDepth = 0;
}

// A compile that stops inside a procedure: deleting it frees its locals too.
TEST_F(SymBodyScope, DeletingAProcedureWithAnOpenBodyFreesItsLocals) {
    SYMBOL* f = proc("f", {"a"});
    ASSERT_NE(f, nullptr);
    // Taken after f is declared, so the count already includes f and its parameter.
    const int64_t before = recordsInUse();
    coreEnv.currentProc = f;
    coreEnv.scopeDepth = 1;
    sym_ProcBodyBegin(f);
    ASSERT_TRUE(sym_ProcBodyAddVars(f));
    ASSERT_NE(sym_AddLabel("here", SYM_LABEL_DECLARE), nullptr);
    EXPECT_EQ(recordsInUse(), before + 3);   // a, zv$result, here
    // Called without sym_ProcBodyEnd. From before + 3, the three locals, f and its parameter go,
    // five records in all, which leaves before - 2.
    sym_DeleteProc(f);
    EXPECT_EQ(recordsInUse(), before - 2);   // and f with its parameter
    // f no longer exists, so the pointer to it must not stay behind.
    coreEnv.currentProc = nullptr;
    coreEnv.scopeDepth = 0;
}

}  // namespace
