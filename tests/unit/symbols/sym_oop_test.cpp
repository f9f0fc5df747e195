// Special members of record types: classifying constructors and LET
// operators, the members generated at the end of a type and their calling
// convention, virtual-table slots, the RTTI record and the virtual table,
// and the built-in RTTI and OBJECT types.
#include <vector>

#include "rtl/rtl.hpp"
#include "sym_proc_fixture.hpp"
#include "sym_udt_fixture.hpp"
#include "symbols/mangle.hpp"

using namespace symtest;

namespace {

using namespace symtest::dt;

// The values of a type initialiser's element assignments, in order.
std::vector<AST_NODE*> slotValues(const AST_NODE* ini) {
    // Follows the right links from the list head and takes the left child of each assignment node.
    // Nodes of another class are skipped, so an index into the result counts assigned elements,
    // not list nodes.
    std::vector<AST_NODE*> values;
    for (AST_NODE* e = ast_NodeLeft(ini); e; e = ast_NodeRight(e))
        if (ast_NodeClass(e) == AST_CLASS_TYPEINI_ASSIGN) values.push_back(ast_NodeLeft(e));
    return values;
}

// The const bit sits at level 0, on the record itself and not on a pointer to it. Type words are
// compared whole, so this is a different parameter type from plain DTYPE_BASE_UDT.
constexpr DTYPE CONSTUDT = dtype_SetConstAt(DTYPE_BASE_UDT, 0);

// Each test runs against a freshly started target with the runtime library on top of it. The
// library comes up after the target and goes down before it, and restart keeps the same order.
class SymOop : public ::testing::Test {
protected:
    // the runtime procedures are declared: string fields are copied through
    // runtime calls
    void SetUp() override {
        startFull(FullTarget{});
        rtl_Init();
    }
    void TearDown() override {
        rtl_End();
        endFull();
    }
    // Rebuilds everything for another target in the middle of a test. Built-in types are declared
    // anew, so symbols have to be read again from symCtx after the call and not carried over.
    void restart(const FullTarget& t) {
        rtl_End();
        endFull();
        startFull(t);
        rtl_Init();
    }

    // TYPE name [EXTENDS base]; the body is left open.
    static SYMBOL* openType(const char* name, SYMBOL* base = nullptr) {
        // The base is set right after creation, before a caller can add fields or methods. A
        // derived type starts from its base's slot count, so a method added earlier would be
        // numbered without the inherited slots.
        SYMBOL* udt = sym_AddStruct(nullptr, nullptr, nullptr, name, nullptr, false, 0, true, 0, 0);
        if (base) sym_SetBaseType(udt, base);
        return udt;
    }
    // The METHOD flag is added here, so callers pass just what is special about the method, such
    // as VIRTUAL or ABSTRACT, or 0 for a plain one.
    static SYMBOL* method(SYMBOL* udt, const char* name, SYM_PROC_FLAGS pattrib,
                          std::initializer_list<ParamDecl> params = {}) {
        ProcDecl decl;
        decl.name = name;
        decl.pattrib = pattrib | SYM_PROC_FLAGS_METHOD;
        return addProc(decl, params, udt);
    }
    // Params leave out THIS, so an empty list means a constructor that takes THIS alone. If the
    // constructor is refused, the prototype still belongs to this helper, which deletes it and
    // returns null; tests check for that with ASSERT_NE.
    static SYMBOL* ctor(SYMBOL* udt, std::initializer_list<ParamDecl> params) {
        SYMBOL* proto = makeProto(params, udt);
        SYMBOL* proc = sym_AddCtorDtorProc(
            proto, nullptr, 0, SYM_PROC_FLAGS_METHOD | SYM_PROC_FLAGS_CONSTRUCTOR | SYM_PROC_FLAGS_OVERLOADED,
            SYM_CALLCONV_CDECL, 0);
        if (!proc) sym_DeleteProc(proto);
        return proc;
    }
    // The right side is passed by reference to the type itself. With rhs as DTYPE_BASE_UDT this
    // declares the plain LET, with CONSTUDT the one from CONST.
    static SYMBOL* let(SYMBOL* udt, DTYPE rhs) {
        return addOperator(AST_OP_ASSIGN, DTYPE_BASE_ANY, nullptr, {{rhs, SYM_PARAM_MODE_BYREF, udt}}, udt);
    }

    // A constant element has no symbol and gives null here, so tests read a null entry as an empty
    // slot and can compare a whole table in one go.
    static std::vector<SYMBOL*> elementSymbols(AST_NODE* ini) {
        std::vector<SYMBOL*> syms;
        for (AST_NODE* value : slotValues(ini)) syms.push_back(ast_NodeSymbol(value));
        return syms;
    }
};

// Both types exist as soon as the target has started, without any declaration by the test. The
// field names and types are gathered in declaration order, since the RTTI records built later are
// filled by position.
TEST_F(SymOop, BuiltInRttiAndObjectTypes) {
    SYMBOL* rtti = symCtx.rttiType;
    ASSERT_NE(rtti, nullptr);
    EXPECT_STREQ(rtti->name, "zv_RTTI$");
    EXPECT_STREQ(rtti->alias, "zv_RTTI$");
    std::vector<std::string> names;
    std::vector<DTYPE> types;
    for (SYMBOL* f = sym_UdtFirstField(rtti); f; f = sym_UdtNextField(f)) {
        names.push_back(f->name);
        types.push_back(f->dtype);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"STDLIBVTABLE", "ID", "RTTIBASE"}));
    EXPECT_EQ(types, (std::vector<DTYPE>{DTYPE_ONE_PTR, dtype_Make(DTYPE_BASE_ZSTRING, 1), dtype_Make(DTYPE_BASE_UDT, 1)}));
    // The link field points to the RTTI type itself, which lets the record of a derived type refer
    // to the record of its base.
    EXPECT_EQ(fieldNamed(rtti, "rttibase")->subtype, rtti);
    // Three pointers of 8 bytes on the default 64-bit target: 3 * 8 = 24.
    EXPECT_EQ(rtti->length, 24);

    SYMBOL* object = symCtx.objectType;
    ASSERT_NE(object, nullptr);
    EXPECT_STREQ(object->name, "OBJECT");
    EXPECT_STREQ(object->alias, "zv_Object$");
    EXPECT_TRUE(object->state & SYM_STATE_HASVPTR);
    EXPECT_FALSE(object->state & SYM_STATE_UDTOPEN);
    // The virtual-table pointer is the sole content, one pointer of 8 bytes.
    EXPECT_EQ(object->length, 8);
    SYMBOL* vptr = sym_UdtFirstField(object);
    ASSERT_NE(vptr, nullptr);
    EXPECT_STREQ(vptr->name, "VPTR$");
    EXPECT_EQ(vptr->dtype, DTYPE_ONE_PTR);
    SYM_UDTEXT* ext = object->udt.ext;
    ASSERT_NE(ext, nullptr);
    ASSERT_NE(ext->defctor, nullptr);
    ASSERT_NE(ext->copyctorconst, nullptr);
    EXPECT_EQ(ext->copyctor, nullptr);
    EXPECT_FALSE(ext->defctor->state & SYM_STATE_DEFINED) << "the runtime library provides it";
    EXPECT_EQ(ext->defctor->proc.callconv, SYM_CALLCONV_CDECL);
    EXPECT_TRUE(ext->defctor->pattrib & SYM_PROC_FLAGS_OVERLOADED);
    // Two slots are counted although OBJECT has no method slots and no table is built for it here.
    // Derived tables put a null and the RTTI address there, so the first virtual method gets index
    // 2.
    EXPECT_EQ(ext->vtcount, 2);
    EXPECT_EQ(ext->vtable, nullptr);
    ASSERT_NE(ext->rtti, nullptr);
    // The RTTI variable has no source name and is known by its alias alone; SHARED and EXTERN mark
    // it as defined elsewhere.
    EXPECT_EQ(ext->rtti->name, nullptr);
    EXPECT_STREQ(ext->rtti->alias, "__zv_ZTS6Object");
    EXPECT_EQ(ext->rtti->subtype, rtti);
    // Comparing the masked value with the whole mask demands both bits. A bare AND in EXPECT_TRUE
    // would pass with one of them set.
    EXPECT_EQ(ext->rtti->attrib & (SYM_ATTR_SHARED | SYM_ATTR_EXTERN), SYM_ATTR_SHARED | SYM_ATTR_EXTERN);
    // A result class of pointer to record means that functions return the type through a hidden
    // pointer and not in registers.
    EXPECT_EQ(object->udt.retclass, dtype_Make(DTYPE_BASE_UDT, 1));

    FullTarget qb;
    // In the QB dialect the built-in type is declared with leading underscores, which leaves the
    // plain word OBJECT free for programs.
    qb.lang = DIALECT_QB;
    restart(qb);
    EXPECT_STREQ(symCtx.objectType->name, "__OBJECT");
}

// The string field needs construction, copying and destruction, so closing the type has to
// generate those members. Nothing was declared by hand, and so every member found in the extension
// here is an implicit one.
TEST_F(SymOop, StringFieldGetsTheMembersItNeeds) {
    SYMBOL* t = makeType("t", {{"s", S}});
    SYM_UDTEXT* ext = t->udt.ext;
    ASSERT_NE(ext, nullptr);
    EXPECT_NE(ext->defctor, nullptr);
    // The ctor field is the head of the constructor chain, so this also shows that the default
    // constructor is added before the copy constructor.
    EXPECT_EQ(ext->ctor, ext->defctor);
    EXPECT_NE(ext->copyctorconst, nullptr);
    EXPECT_NE(ext->letconst, nullptr);
    EXPECT_NE(ext->dtor, nullptr);
    EXPECT_EQ(ext->copyctor, nullptr) << "no BYREF LET, so no BYREF copy constructor";
    EXPECT_EQ(ext->let, nullptr);
    EXPECT_EQ(ext->deldtor, nullptr);
    for (SYMBOL* m : {ext->defctor, ext->copyctorconst, ext->letconst, ext->dtor}) {
        EXPECT_TRUE(m->attrib & SYM_ATTR_PRIVATE);
        EXPECT_TRUE(m->attrib & SYM_ATTR_RTLIBMANGLE);
        EXPECT_TRUE(m->pattrib & SYM_PROC_FLAGS_METHOD);
        EXPECT_TRUE(m->state & SYM_STATE_DEFINED);
        EXPECT_EQ(m->proc.callconv, SYM_CALLCONV_CDECL);
    }
    // THIS and the source record make two parameters, and the source is therefore the tail of the
    // list.
    EXPECT_EQ(ext->copyctorconst->proc.paramcount, 2);
    EXPECT_STREQ(ext->copyctorconst->proc.params.tail->name, "__ZV_RHS__");
    EXPECT_EQ(ext->copyctorconst->proc.params.tail->dtype, CONSTUDT);
    EXPECT_TRUE(ext->letconst->pattrib & SYM_PROC_FLAGS_OPERATOR);
    EXPECT_TRUE(sym_UdtHasLet(t));
    EXPECT_EQ(diagnostics, "");
}

// The type stays open until the LET is declared, because the implicit members are worked out in
// sym_EndStruct from what the type holds at that moment. A LET taking a non-const record asks for
// a copy constructor of the same kind.
TEST_F(SymOop, UserLetAddsAByReferenceCopyConstructor) {
    SYMBOL* t = openType("t");
    addFields(t, {{"s", S}});
    ASSERT_NE(let(t, DTYPE_BASE_UDT), nullptr);
    sym_EndStruct(t, true);
    SYM_UDTEXT* ext = t->udt.ext;
    ASSERT_NE(ext->let, nullptr);
    EXPECT_NE(ext->copyctor, nullptr);
    EXPECT_EQ(ext->copyctor->proc.params.tail->dtype, DTYPE_BASE_UDT);
    EXPECT_NE(ext->letconst, nullptr) << "the implicit LET from CONST";
    EXPECT_EQ(sym_UdtGetCopyCtor(t), ext->copyctor);
}

// The flag is set by hand, as no parser runs here, and must be in place before sym_EndStruct reads
// it. A default constructor alone does not stop the type from being trivial, since copying and
// destroying it still need no code.
TEST_F(SymOop, FieldInitialiserNeedsOnlyADefaultConstructor) {
    SYMBOL* t = openType("t");
    addFields(t, {{"x", L}});
    t->udt.udtflags |= SYM_UDTFLAGS_HASFIELDINIT;
    sym_EndStruct(t, true);
    SYM_UDTEXT* ext = t->udt.ext;
    ASSERT_NE(ext, nullptr);
    EXPECT_NE(ext->defctor, nullptr);
    EXPECT_EQ(ext->copyctorconst, nullptr);
    EXPECT_EQ(ext->letconst, nullptr);
    EXPECT_EQ(ext->dtor, nullptr);
    EXPECT_TRUE(sym_UdtIsTrivial(t));
    // a plain record gets nothing at all
    SYMBOL* plain = makeType("p", {{"x", L}});
    // The extension is created on demand, so a plain record has a null pointer here and code must
    // not read through it unchecked.
    EXPECT_EQ(plain->udt.ext, nullptr);
}

// Classification happens as each constructor or LET is added, while the type is still open. The
// same ext pointer is read again after each step to see which role was filled and which were left
// alone.
TEST_F(SymOop, ClassifyingConstructorsAndLets) {
    SYMBOL* t = openType("t");
    addFields(t, {{"x", L}});
    // A constructor with an ordinary required argument becomes the chain head but fills no special
    // role.
    SYMBOL* byval = ctor(t, {{L, SYM_PARAM_MODE_BYVAL}});
    SYM_UDTEXT* ext = sym_UdtGetExt(t);
    EXPECT_EQ(ext->ctor, byval);
    EXPECT_EQ(ext->copyctor, nullptr);
    EXPECT_EQ(ext->defctor, nullptr);
    SYMBOL* copy = ctor(t, {{DTYPE_BASE_UDT, SYM_PARAM_MODE_BYREF, t}});
    // The const and non-const forms are kept in separate fields, so neither replaces the other.
    SYMBOL* copyConst = ctor(t, {{CONSTUDT, SYM_PARAM_MODE_BYREF, t}});
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copyConst, nullptr);
    EXPECT_EQ(ext->copyctor, copy);
    EXPECT_EQ(ext->copyctorconst, copyConst);
    EXPECT_EQ(ext->defctor, nullptr);
    // Its one parameter has a default value, so the constructor can be called with nothing and
    // counts as the default constructor.
    SYMBOL* withDefault = ctor(t, {{DTYPE_BASE_DOUBLE, SYM_PARAM_MODE_BYVAL, nullptr, ast_NewIntConst(1, L, nullptr)}});
    EXPECT_EQ(ext->defctor, withDefault) << "callable without arguments";
    // A constructor with no parameters besides THIS takes the role over from the earlier one,
    // which qualified just through its default value.
    SYMBOL* plainDefault = ctor(t, {});
    EXPECT_EQ(ext->defctor, plainDefault) << "THIS only";
    EXPECT_EQ(ext->ctor, byval) << "the first stays the chain head";

    SYMBOL* letRef = let(t, DTYPE_BASE_UDT);
    SYMBOL* letConst = let(t, CONSTUDT);
    EXPECT_EQ(ext->let, letRef);
    EXPECT_EQ(ext->letconst, letConst);
    sym_EndStruct(t, true);
    EXPECT_FALSE(sym_UdtIsTrivial(t)) << "a BYREF copy constructor";
    EXPECT_EQ(t->udt.retclass, dtype_Make(DTYPE_BASE_UDT, 1));
}

// The parameter refers to a forward reference named q that lives in another namespace and was
// never resolved to the real type. The comparison therefore rests on the name: q matches and r
// does not, although both have the same field.
TEST_F(SymOop, ParameterOfAForwardReferencedType) {
    SYMBOL* q = makeType("q", {{"x", L}});
    SYMBOL* ns = makeContainer("other", SYMBOL_CLASS_NAMESPACE);
    SYMBOL* fwd = sym_NewSymbol(SYM_NEWOPT_HASH, nullptr, sym_OwnSymTb(ns), sym_OwnHashTb(ns), SYMBOL_CLASS_FWDREF,
                                "q", nullptr, DTYPE_BASE_FWDREF, nullptr, 0, 0);
    SYMBOL* proto = sym_PreAddProc(nullptr);
    sym_AddParam(proto, "rhs", dtype_SetConstAt(DTYPE_BASE_FWDREF, 0), fwd, 0, SYM_PARAM_MODE_BYREF, 0);
    EXPECT_TRUE(sym_ParamIsUdtRef(proto, CONSTUDT, q));
    // The constness still has to agree, so the const parameter is not a plain reference to q.
    EXPECT_FALSE(sym_ParamIsUdtRef(proto, DTYPE_BASE_UDT, q));
    SYMBOL* r = makeType("r", {{"x", L}});
    EXPECT_FALSE(sym_ParamIsUdtRef(proto, CONSTUDT, r));
    SYMBOL* byval = sym_PreAddProc(nullptr);
    // A by-value parameter of the right type is no reference, and so cannot mark a copy
    // constructor.
    sym_AddParam(byval, "rhs", DTYPE_BASE_UDT, q, 0, SYM_PARAM_MODE_BYVAL, 0);
    EXPECT_FALSE(sym_ParamIsUdtRef(byval, DTYPE_BASE_UDT, q));
    EXPECT_FALSE(sym_ParamIsUdtRef(nullptr, DTYPE_BASE_UDT, q));
    // The prototype's parameter points at the forward reference inside the namespace, so the
    // prototypes go before their container.
    sym_DeleteProc(proto);
    sym_DeleteProc(byval);
    dropContainer(ns);
}

// The getters accept a type without extension, a symbol that is no type, and null, and answer each
// with null, false or 0. Callers can therefore ask without testing the symbol first.
TEST_F(SymOop, GettersOnSymbolsWithoutAnExtension) {
    SYMBOL* t = makeType("t", {{"x", L}});
    SYMBOL* var = addVar("v", L);
    for (SYMBOL* s : {t, var, static_cast<SYMBOL*>(nullptr)}) {
        EXPECT_EQ(sym_UdtGetCtor(s), nullptr);
        EXPECT_EQ(sym_UdtGetDefCtor(s), nullptr);
        EXPECT_EQ(sym_UdtGetDtor(s), nullptr);
        EXPECT_EQ(sym_UdtGetDeletingDtor(s), nullptr);
        EXPECT_EQ(sym_UdtGetCopyCtor(s), nullptr);
        EXPECT_FALSE(sym_UdtHasLet(s));
        EXPECT_EQ(sym_UdtGetAbstractCount(s), 0);
    }
    EXPECT_EQ(sym_UdtGetExt(var), nullptr);
    sym_UdtSetCtor(var, t);   // nothing for a non-type
    EXPECT_EQ(var->var.init, nullptr);
    // The type had no extension; asking for a slot creates one. Numbering starts at 2 because
    // slots 0 and 1 are reserved, so after two requests the count is 4.
    EXPECT_EQ(sym_UdtNewVtableSlot(t), 2);
    EXPECT_EQ(sym_UdtNewVtableSlot(t), 3);
    // Reserving the table once slots have been handed out must not reset the count to 2, or the
    // next method would get an index already in use.
    sym_UdtReserveVtable(t);
    EXPECT_EQ(t->udt.ext->vtcount, 4);
}

// The record and the table are generated when the type is closed. Their elements are checked by
// position: the RTTI holds a null, the mangled name and the base's RTTI, the table a null and the
// type's own RTTI.
TEST_F(SymOop, DerivedFromObjectGetsRttiAndATwoSlotTable) {
    SYMBOL* t = openType("t", symCtx.objectType);
    addFields(t, {{"x", L}});
    sym_EndStruct(t, true);
    EXPECT_TRUE(t->state & SYM_STATE_HASVPTR);
    SYM_UDTEXT* ext = t->udt.ext;
    ASSERT_NE(ext, nullptr);
    EXPECT_EQ(ext->vtcount, 2);
    SYMBOL* rtti = ext->rtti;
    ASSERT_NE(rtti, nullptr);
    EXPECT_EQ(rtti->subtype, symCtx.rttiType);
    EXPECT_TRUE(rtti->state & SYM_STATE_RTTISYM);
    constexpr SYM_ATTR kAttribs = SYM_ATTR_RTLIBMANGLE | SYM_ATTR_CONST | SYM_ATTR_STATIC | SYM_ATTR_SHARED;
    EXPECT_EQ(rtti->attrib & kAttribs, kAttribs);
    EXPECT_EQ(rtti->symtb, &t->udt.members) << "created inside the type";
    std::vector<SYMBOL*> fields = elementSymbols(rtti->var.init);
    ASSERT_EQ(fields.size(), 3u);
    EXPECT_EQ(fields[0], nullptr);
    ASSERT_NE(fields[1], nullptr);
    EXPECT_TRUE(fields[1]->attrib & SYM_ATTR_LITERAL) << "the mangled name as a string literal";
    EXPECT_EQ(std::string(fields[1]->var.text), mangle_GetName(t));
    // The last field links to the record of OBJECT, so following these links climbs the
    // inheritance chain.
    EXPECT_EQ(fields[2], symCtx.objectType->udt.ext->rtti);

    SYMBOL* vtable = ext->vtable;
    ASSERT_NE(vtable, nullptr);
    EXPECT_TRUE(vtable->state & SYM_STATE_VTABLESYM);
    EXPECT_EQ(vtable->dtype, DTYPE_ONE_PTR);
    EXPECT_EQ(vtable->var.elements, 2);
    EXPECT_EQ(elementSymbols(vtable->var.init), (std::vector<SYMBOL*>{nullptr, rtti}));
    // The empty slot is a real constant element in the initialiser, not a missing one, so the
    // later elements keep their positions.
    EXPECT_EQ(ast_NodeClass(slotValues(vtable->var.init).at(0)), AST_CLASS_CONST);
    // trivially copyable no more: returned through a hidden pointer
    EXPECT_EQ(t->udt.retclass, dtype_Make(DTYPE_BASE_UDT, 1));
}

// Slots follow declaration order after the two reserved ones: a gets 2 and b gets 3, for a count
// of 4. In derived, b reuses slot 3 and the new c gets 4, for a count of 5.
TEST_F(SymOop, VirtualSlotsAndOverrides) {
    SYMBOL* base = openType("base", symCtx.objectType);
    SYMBOL* a = method(base, "a", SYM_PROC_FLAGS_VIRTUAL);
    SYMBOL* b = method(base, "b", SYM_PROC_FLAGS_VIRTUAL);
    SYMBOL* nv = method(base, "plain", 0);
    sym_EndStruct(base, true);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(sym_ProcGetVtableIndex(a), 2);
    EXPECT_EQ(sym_ProcGetVtableIndex(b), 3);
    // Index 0 means not virtual. It cannot clash with a real index, because virtual methods start
    // at 2.
    EXPECT_EQ(sym_ProcGetVtableIndex(nv), 0);
    EXPECT_EQ(base->udt.ext->vtcount, 4);
    EXPECT_EQ(elementSymbols(base->udt.ext->vtable->var.init),
              (std::vector<SYMBOL*>{nullptr, base->udt.ext->rtti, a, b}));

    SYMBOL* derived = openType("derived", base);
    EXPECT_EQ(derived->udt.ext->vtcount, 4) << "starts from the base's slots";
    SYMBOL* b2 = method(derived, "b", SYM_PROC_FLAGS_VIRTUAL);
    SYMBOL* c = method(derived, "c", SYM_PROC_FLAGS_VIRTUAL);
    sym_EndStruct(derived, true);
    ASSERT_NE(b2, nullptr);
    EXPECT_EQ(sym_ProcGetVtableIndex(b2), 3);
    EXPECT_EQ(sym_ProcGetOverridden(b2), b);
    EXPECT_EQ(sym_ProcGetVtableIndex(c), 4);
    SYM_UDTEXT* ext = derived->udt.ext;
    EXPECT_EQ(ext->vtcount, 5);
    // The inherited a keeps its place and still points to the base's method, while b2 replaces b
    // in the same slot. Calls through a base pointer depend on these unchanged positions.
    EXPECT_EQ(elementSymbols(ext->vtable->var.init), (std::vector<SYMBOL*>{nullptr, ext->rtti, a, b2, c}));
    EXPECT_EQ(elementSymbols(ext->rtti->var.init)[2], base->udt.ext->rtti);
    EXPECT_EQ(ext->vtable->var.elements, 5);
}

// Three levels are used so that the abstract method passes through a type that neither declares
// nor implements it. That type keeps a null slot and a count of 1; implementing area fills slot 2
// and brings the count to 0.
TEST_F(SymOop, AbstractSlotsStayEmptyUntilImplemented) {
    SYMBOL* base = openType("shape", symCtx.objectType);
    SYMBOL* area = method(base, "area", SYM_PROC_FLAGS_VIRTUAL | SYM_PROC_FLAGS_ABSTRACT);
    sym_EndStruct(base, true);
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(sym_UdtGetAbstractCount(base), 1);
    EXPECT_EQ(elementSymbols(base->udt.ext->vtable->var.init)[2], nullptr);

    SYMBOL* still = openType("stillabstract", base);
    sym_EndStruct(still, true);
    EXPECT_EQ(sym_UdtGetAbstractCount(still), 1);
    EXPECT_EQ(elementSymbols(still->udt.ext->vtable->var.init)[2], nullptr);

    SYMBOL* square = openType("square", still);
    SYMBOL* impl = method(square, "area", SYM_PROC_FLAGS_VIRTUAL);
    sym_EndStruct(square, true);
    EXPECT_EQ(sym_UdtGetAbstractCount(square), 0);
    EXPECT_EQ(elementSymbols(square->udt.ext->vtable->var.init)[2], impl);
}

// The base's one constructor needs an argument, so generated constructors of a derived type have
// no way to build the base part. Closing such a type reports an error and leaves those members
// out.
TEST_F(SymOop, BaseWithoutDefaultConstructorNeedsManualInitialisation) {
    SYMBOL* base = openType("base");
    addFields(base, {{"x", L}});
    ASSERT_NE(ctor(base, {{L}}), nullptr);
    sym_EndStruct(base, true);
    ASSERT_EQ(sym_UdtGetDefCtor(base), nullptr);

    diagnostics.clear();
    // Errors are limited to one per statement, so a new statement is begun before each step that
    // may report, or an expected message could be swallowed.
    nextStatement();
    SYMBOL* derived = openType("derived", base);
    addFields(derived, {{"s", S}});
    nextStatement();
    sym_EndStruct(derived, true);
    EXPECT_NE(diagnostics.find("Missing default constructor implementation (base UDT without default constructor "
                               "requires manual initialization)"),
              std::string::npos)
        << diagnostics;
    SYM_UDTEXT* ext = derived->udt.ext;
    EXPECT_EQ(ext->defctor, nullptr);
    EXPECT_EQ(ext->copyctorconst, nullptr) << "error 188 keeps it out too";
    // The destructor does not depend on constructing the base and is still generated for the
    // string field.
    EXPECT_NE(ext->dtor, nullptr);

    // with a constructor of its own the derived type is fine
    diagnostics.clear();
    nextStatement();
    // (the base field has a constructor: the derived type needs construction
    // code and so a CONST copy constructor of its own)
    SYMBOL* ok = openType("ok", base);
    addFields(ok, {{"x", L}});
    // Both constructors that could not be generated are supplied by hand, so closing the type
    // reports nothing. The LET from CONST is still generated, and no destructor is, as neither
    // LONG field needs one.
    ASSERT_NE(ctor(ok, {}), nullptr);
    ASSERT_NE(ctor(ok, {{CONSTUDT, SYM_PARAM_MODE_BYREF, ok}}), nullptr);
    sym_EndStruct(ok, true);
    EXPECT_EQ(diagnostics, "");
    EXPECT_NE(ok->udt.ext->letconst, nullptr);
    EXPECT_EQ(ok->udt.ext->dtor, nullptr);

    // the BYREF copy constructor that a BYREF LET asks for: error 187
    diagnostics.clear();
    nextStatement();
    SYMBOL* withLet = openType("withlet", base);
    ASSERT_NE(ctor(withLet, {}), nullptr);
    ASSERT_NE(ctor(withLet, {{CONSTUDT, SYM_PARAM_MODE_BYREF, withLet}}), nullptr);
    // This LET creates the demand for a BYREF copy constructor. The two constructors above do not
    // meet it, and it cannot be generated over this base.
    ASSERT_NE(let(withLet, DTYPE_BASE_UDT), nullptr);
    sym_EndStruct(withLet, true);
    EXPECT_NE(diagnostics.find("Missing UDT.constructor(byref as UDT) implementation"), std::string::npos)
        << diagnostics;
    EXPECT_EQ(withLet->udt.ext->copyctor, nullptr);
}

// Each case closes a type inside a C++ block and checks the convention of its generated members.
// THISCALL is expected just for 32-bit Windows with thiscall enabled; the other three targets use
// CDECL.
TEST_F(SymOop, ImplicitMembersOfCppTypes) {
    struct Case {
        FullTarget target;
        int64_t callconv;
    };
    FullTarget win32;
    win32.os = TARGET_OS_WIN32;
    win32.cpu = TARGET_CPU_686;
    FullTarget noThis = win32;
    noThis.nothiscall = 1;
    FullTarget win64 = win32;
    win64.cpu = TARGET_CPU_X86_64;
    const Case cases[] = {
        {win32, SYM_CALLCONV_THISCALL},
        {noThis, SYM_CALLCONV_CDECL},
        {win64, SYM_CALLCONV_CDECL},
        {FullTarget{}, SYM_CALLCONV_CDECL},
    };
    for (const Case& c : cases) {
        restart(c.target);
        symCtx.externMode = SYM_MANGLING_CPP;
        // The extern mode has to span the whole call, because makeType also closes the type and
        // the members are generated then. It is put back to 0 at once, so the next restart does
        // not run under it.
        SYMBOL* t = makeType("t", {{"s", S}});
        symCtx.externMode = 0;
        SYM_UDTEXT* ext = t->udt.ext;
        ASSERT_NE(ext, nullptr);
        EXPECT_EQ(ext->defctor->proc.callconv, c.callconv);
        EXPECT_EQ(ext->dtor->proc.callconv, c.callconv);
        ASSERT_NE(ext->deldtor, nullptr) << "C++ types get a deleting destructor";
        EXPECT_TRUE(ext->deldtor->pattrib & SYM_PROC_FLAGS_DELETINGDTOR);
    }
    // outside the C++ block: C declarations keep cdecl and have no deleting destructor
    restart(win32);
    symCtx.externMode = SYM_MANGLING_C;
    SYMBOL* t = makeType("t", {{"s", S}});
    symCtx.externMode = 0;
    EXPECT_EQ(t->udt.ext->defctor->proc.callconv, SYM_CALLCONV_CDECL);
    EXPECT_EQ(t->udt.ext->deldtor, nullptr);
}

}  // namespace
