// Variables and array descriptors: placement, dimension tables and the
// values derived from them, size and dimension-count checks, descriptor
// variables and the descriptor record types, temporaries, copies, the
// construction needs and real types of variables, and scope blocks.
#include <vector>

#include "sym_proc_fixture.hpp"
#include "sym_udt_fixture.hpp"
#include "symbols/sym_namespace.hpp"

using namespace symtest;

namespace {

using namespace symtest::dt;


class SymVar : public ::testing::Test {
protected:
    void SetUp() override { startFull(FullTarget{}); }
    void TearDown() override { endFull(); }
    void restart(const FullTarget& t) {
        endFull();
        startFull(t);
    }

    // Declares a variable with length 0 and no alias, and returns null when the name clashes.
    // Types whose length must be given, such as fixed-length strings, need sym_AddVariable
    // directly.
    static SYMBOL* dim(const char* name, DTYPE dtype, std::vector<SYM_DIMENSION> dims, SYM_ATTR attrib = 0,
                       SYMBOL* subtype = nullptr, int64_t options = 0) {
        // Three meanings share this count: 0 is a scalar, a positive number is an array with that
        // many dimensions, and -1 is a dynamic array whose dimension count is not known yet.
        int64_t count = (attrib & SYM_ATTR_DYNAMIC) && dims.empty() ? -1 : int64_t(dims.size());
        return sym_AddVariable(name, nullptr, dtype, subtype, 0, count, dims.empty() ? nullptr : dims.data(), attrib,
                               options);
    }
};

TEST_F(SymVar, DimensionTablesGiveElementsAndDiff) {
    struct Case {
        std::vector<SYM_DIMENSION> dims;
        DTYPE dtype;
        int64_t elements;
        // The byte distance from the first element to the one with all indexes zero, which need
        // not exist. For (1 to 3, 2 to 5) of long, the first element has the linear index 1 * 4 +
        // 2 = 6, so diff is -6 * 4 = -24. A lower bound of -5 gives +20.
        int64_t diff;
    };
    const Case cases[] = {
        {{{1, 3}, {2, 5}}, L, 12, -24},
        {{{0, 9}}, L, 10, 0},
        {{{-5, 5}}, L, 11, 20},
        {{{1, 2}, {1, 3}, {1, 4}}, DTYPE_BASE_DOUBLE, 24, -136},
        {{{3, 3}}, DTYPE_BASE_BYTE, 1, -3},
    };
    int n = 0;
    for (const Case& c : cases) {
        std::string name = "a" + std::to_string(n++);
        SYMBOL* a = dim(name.c_str(), c.dtype, c.dims);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->var.dims, int64_t(c.dims.size()));
        EXPECT_EQ(a->var.elements, c.elements) << name;
        EXPECT_EQ(a->var.diff, c.diff) << name;
        EXPECT_EQ(sym_ElementsLength(a), c.elements * a->length);
        EXPECT_NE(a->var.dimtb, c.dims.data()) << "the table is copied";
    }
    SYMBOL* a = dim("ex", L, {{1, 3}, {2, 5}});
    // The product of the extents from the given dimension on: 3 * 4 = 12, then 4. Past the last
    // dimension the product is empty and gives 1, the same count a scalar has.
    EXPECT_EQ(sym_ElementsFromDim(a, 0), 12);
    EXPECT_EQ(sym_ElementsFromDim(a, 1), 4);
    EXPECT_EQ(sym_ElementsFromDim(a, 2), 1);
    SYMBOL* scalar = dim("sc", L, {});
    EXPECT_EQ(scalar->var.elements, 1);
    EXPECT_EQ(scalar->var.descvar, nullptr);
}

TEST_F(SymVar, EllipsisWaitsForTheInitialiser) {
    SYMBOL* a = dim("a", L, {{0, SYM_DIM_ELLIPSIS}});
    EXPECT_TRUE(sym_ArrayHasEllipsis(a));
    EXPECT_EQ(a->var.descvar, nullptr) << "no descriptor while the bound is open";
    // The last argument is an element count and not a bound: 5 elements from lower bound 0 set the
    // upper bound to 4. The element total is recomputed at the same time.
    sym_SetArrayUbound(a, 0, 5);
    EXPECT_FALSE(sym_ArrayHasEllipsis(a));
    EXPECT_EQ(a->var.dimtb[0].upper, 4);
    EXPECT_EQ(a->var.elements, 5);
    // Has to be asked for explicitly, because the declaration skipped the descriptor while the
    // bound was open and closing the bound does not add it.
    sym_MakeArrayDesc(a);
    EXPECT_NE(a->var.descvar, nullptr);
    // dynamic arrays never have one
    SYMBOL* d = dim("d", L, {}, SYM_ATTR_DYNAMIC);
    EXPECT_FALSE(sym_ArrayHasEllipsis(d));
}

TEST_F(SymVar, ArraySizeLimits) {
    struct Case {
        std::vector<SYM_DIMENSION> dims;
        int64_t elemlen;
        bool ok;
    };
    // Extents, their product and the total in bytes must all stay at or below 0x7FFFFFFF. 0x10000
    // * 0x8000 is 0x80000000 and fails, while 0x10000 * 0x7FFF passes. Bounds {5, 4} give extent 0
    // and are allowed. The full 64-bit range has 2^64 elements, which also wraps to 0, yet it must
    // be refused and not be taken for an empty dimension.
    const Case cases[] = {
        {{{0, 0x7FFFFFFF}}, 1, false},   // an extent of 0x80000000
        {{{0, 0x7FFFFFFE}}, 1, true},
        {{{0, 0x7FFFFFFE}}, 2, false},
        {{{1, 0x10000}, {1, 0x8000}}, 1, false},
        {{{1, 0x10000}, {1, 0x7FFF}}, 1, true},
        {{{5, 4}}, 4, true},               // an empty dimension
        {{{5, 3}}, 4, false},              // upper below lower wraps into a huge extent
        {{{INT64_MIN, INT64_MAX}}, 1, false},
        {{{0, SYM_DIM_ELLIPSIS}}, 8, true},
        {{}, 0x7FFFFFFF, true},
        {{}, 0x80000000, false},
        {{{0, 9}}, -1, false},
        {{{0, 9}}, INT64_MAX, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(sym_CheckArraySize(int64_t(c.dims.size()), c.dims.data(), c.elemlen, false), c.ok)
            << c.dims.size() << " dims, " << c.elemlen;
    // A refused size returns false and reports nothing; the message is left to the caller.
    EXPECT_EQ(diagnostics, "");

    // 16 MiB of bytes, sixteen times the stack that FullTarget sets. The size is valid in both
    // calls, so both return true; only the one whose last argument marks the array as a stack
    // variable also gives the stack message.
    SYM_DIMENSION big{0, 16 * 1024 * 1024 - 1};
    EXPECT_TRUE(sym_CheckArraySize(1, &big, 1, false));
    EXPECT_EQ(diagnostics, "");
    EXPECT_TRUE(sym_CheckArraySize(1, &big, 1, true));
    EXPECT_NE(diagnostics.find("Array too large for stack, consider making it var-len or SHARED"), std::string::npos)
        << diagnostics;
}

TEST_F(SymVar, DimensionCountChecks) {
    SYMBOL* a = dim("a", L, {{0, 1}, {0, 1}});
    EXPECT_TRUE(sym_CheckArrayDimCount(a, 2));
    // -1 stands for an unknown count and matches any array. The rule works the other way too: an
    // array that is itself declared with -1 accepts 5 below.
    EXPECT_TRUE(sym_CheckArrayDimCount(a, -1));
    EXPECT_EQ(diagnostics, "");
    EXPECT_FALSE(sym_CheckArrayDimCount(a, 3));
    EXPECT_NE(diagnostics.find("Wrong number of dimensions"), std::string::npos);
    EXPECT_NE(diagnostics.find("A"), std::string::npos);
    SYMBOL* unknown = dim("u", L, {}, SYM_ATTR_DYNAMIC);
    ASSERT_EQ(unknown->var.dims, -1);
    // Only one error is reported per statement, and the mismatch above has used up this one.
    // Without the step the empty diagnostics below would prove nothing, since a second report
    // would be swallowed.
    nextStatement();
    diagnostics.clear();
    EXPECT_TRUE(sym_CheckArrayDimCount(unknown, 5));
    EXPECT_EQ(diagnostics, "");
}

TEST_F(SymVar, Placement) {
    SYMBOL* global = sym_GlobalNamespace();
    SYMBOL* local = dim("loc", L, {});
    // A variable at module level is local unless it is declared shared, even though it is listed
    // in the global namespace.
    EXPECT_TRUE(local->attrib & SYM_ATTR_LOCAL);
    EXPECT_EQ(local->symtb, &global->ns.members);
    SYMBOL* shared = dim("sh", L, {}, SYM_ATTR_SHARED);
    EXPECT_FALSE(shared->attrib & SYM_ATTR_LOCAL);

    SYMBOL* ns = sym_AddNamespace("n", nullptr);
    sym_NestEnter(ns, false);
    SYMBOL* inNs = dim("v", L, {}, SYM_ATTR_SHARED);
    // The option overrides the current namespace: w is listed and hashed globally although n is
    // open, unlike v just above. For x it also overrides the scope depth of 2, so the variable is
    // recorded at scope 0.
    SYMBOL* forced = dim("w", L, {}, SYM_ATTR_PUBLIC, nullptr, SYM_NEWOPT_GLOBALNS);
    coreEnv.scopeDepth = 2;
    SYMBOL* forcedScope = dim("x", L, {}, SYM_ATTR_EXTERN, nullptr, SYM_NEWOPT_GLOBALNS);
    coreEnv.scopeDepth = 0;
    sym_NestLeave(false);
    EXPECT_EQ(inNs->symtb, &ns->ns.members);
    EXPECT_EQ(inNs->hashtb, &ns->ns.memberhash);
    EXPECT_EQ(forced->symtb, &global->ns.members);
    EXPECT_EQ(forced->hashtb, &global->ns.memberhash);
    EXPECT_EQ(forcedScope->scope, 0);

    // a clash gives null
    EXPECT_EQ(dim("loc", L, {}), nullptr);

    // the procedure's own list with PROCSCOPE, numbered after the body start
    SYMBOL* proc = addProc({"p"}, {});
    ASSERT_NE(proc, nullptr);
    // No body is begun here, so the test sets the parts that the placement reads: the owner of the
    // locals, the statement number where the body starts, the current procedure and the scope
    // depth.
    proc->proc.locals.owner = proc;
    sym_ProcGetExt(proc)->bodystmt = 41;
    coreEnv.currentProc = proc;
    coreEnv.scopeDepth = 1;
    // The option places the variable in the procedure's own list and numbers it right behind the
    // start of the body: 41 + 1 = 42.
    SYMBOL* procVar = dim("pv", L, {}, 0, nullptr, SYM_NEWOPT_PROCSCOPE);
    coreEnv.scopeDepth = 0;
    coreEnv.currentProc = nullptr;
    EXPECT_EQ(procVar->symtb, &proc->proc.locals);
    EXPECT_EQ(procVar->var.stmtid, 42);
    EXPECT_TRUE(procVar->attrib & SYM_ATTR_LOCAL);
}

TEST_F(SymVar, AliasesAndOpenTypes) {
    SYMBOL* given = sym_AddVariable("g", "g_alias", L, nullptr, 0, 0, nullptr, 0, 0);
    EXPECT_STREQ(given->alias, "g_alias");
    // The flag marks an alias given in the declaration. The extern block below also fills in an
    // alias, the name as written, but leaves the flag clear, so a non-null alias alone does not
    // tell the two apart.
    EXPECT_TRUE(given->state & SYM_STATE_HASALIAS);
    symCtx.externMode = 1;
    SYMBOL* inExtern = sym_AddVariable("MyVar", nullptr, L, nullptr, 0, 0, nullptr, SYM_ATTR_SHARED, 0);
    symCtx.externMode = 0;
    EXPECT_STREQ(inExtern->alias, "MyVar");
    EXPECT_FALSE(inExtern->state & SYM_STATE_HASALIAS);

    SYMBOL* open = sym_AddStruct(nullptr, nullptr, nullptr, "open", nullptr, false, 0, true, 0, 0);
    // Stands for a type whose body is still being compiled. Declaring a variable of it by value
    // must leave a mark on the type, which is what the flag checked below records.
    open->udt.udtflags |= SYM_UDTFLAGS_BODYOPEN;
    sym_AddVariable("inst", nullptr, DTYPE_BASE_UDT, open, 0, 0, nullptr, SYM_ATTR_STATIC, 0);
    EXPECT_TRUE(open->udt.udtflags & SYM_UDTFLAGS_VALUSEOPEN);
    sym_EndStruct(open, true);
}

TEST_F(SymVar, StaticArrayDescriptorIsATemporary) {
    SYMBOL* a = dim("a", L, {{0, 9}}, SYM_ATTR_PUBLIC | SYM_ATTR_SHARED);
    SYMBOL* desc = a->var.descvar;
    ASSERT_NE(desc, nullptr);
    EXPECT_EQ(a->var.desctype, desc->subtype);
    EXPECT_TRUE(desc->attrib & SYM_ATTR_DESCRIPTOR);
    EXPECT_TRUE(desc->attrib & SYM_ATTR_SHARED);
    // The descriptor follows the array in being shared, but not in being public or extern: it is a
    // nameless helper of this module. It has no hash entry, so lookup cannot find it, and is
    // reached through descvar only.
    EXPECT_FALSE(desc->attrib & (SYM_ATTR_PUBLIC | SYM_ATTR_EXTERN));
    EXPECT_TRUE(desc->state & SYM_STATE_TEMP);
    EXPECT_EQ(desc->hashitem, nullptr);
    EXPECT_EQ(desc->symtb, a->symtb);
    EXPECT_EQ(desc->var.descof, a);
    EXPECT_EQ(desc->length, desc->subtype->length);
    // The bounds are known at compile time, so the descriptor can start out filled in. The extern
    // array below has a descriptor too, but without an initialiser.
    EXPECT_NE(desc->var.init, nullptr);
    EXPECT_STRNE(desc->name, "A");

    SYMBOL* ext = dim("e", L, {{0, 9}}, SYM_ATTR_EXTERN | SYM_ATTR_SHARED);
    ASSERT_NE(ext->var.descvar, nullptr);
    EXPECT_FALSE(ext->var.descvar->attrib & SYM_ATTR_EXTERN);
    EXPECT_EQ(ext->var.descvar->var.init, nullptr) << "defined where the array is";
}

TEST_F(SymVar, DynamicArrayDescriptorTakesTheArraysName) {
    SYMBOL* d = dim("d", L, {}, SYM_ATTR_DYNAMIC | SYM_ATTR_PUBLIC | SYM_ATTR_SHARED);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->var.dims, -1);
    EXPECT_EQ(d->var.dimtb, nullptr);
    SYMBOL* desc = d->var.descvar;
    ASSERT_NE(desc, nullptr);
    // The reverse of a fixed array: here the descriptor takes over the array's name and its public
    // attribute and is no temporary.
    EXPECT_STREQ(desc->name, "D");
    EXPECT_TRUE(desc->attrib & SYM_ATTR_PUBLIC);
    EXPECT_FALSE(desc->state & SYM_STATE_TEMP);
    // The alias has no digit because the dimension count is unknown; with one known dimension it
    // would be ZVARRAY1. The count read back from the type is -1 for the same reason.
    EXPECT_STREQ(desc->subtype->alias, "ZVARRAY");
    EXPECT_EQ(sym_ArrayDescDimCount(desc->subtype), -1);

    // a suffixed name carries the element type's code, and "$" for the C generator
    SYMBOL* suffixed = dim("q", L, {}, SYM_ATTR_DYNAMIC | SYM_ATTR_SUFFIXED);
    EXPECT_STREQ(suffixed->var.descvar->name, "Qi$");
    FullTarget gas64;
    gas64.backend = CORE_BACKEND_GAS64;
    // The backend is applied before the symbol table starts, so testing another one takes a fresh
    // session. The name q is free again, and the earlier pointer is replaced because its table is
    // gone.
    restart(gas64);
    suffixed = dim("q", L, {}, SYM_ATTR_DYNAMIC | SYM_ATTR_SUFFIXED);
    EXPECT_STREQ(suffixed->var.descvar->name, "Qi");

    // A common array has fixed bounds and still gives its name to its descriptor, so the storage
    // attribute decides here and not only whether the array is dynamic.
    SYMBOL* common = dim("c", L, {{0, 3}}, SYM_ATTR_COMMON);
    EXPECT_STREQ(common->var.descvar->name, "C");
}

TEST_F(SymVar, DescriptorTypesAreShared) {
    SYMBOL* a = dim("a", L, {{0, 9}});
    SYMBOL* b = dim("b", L, {{1, 2}});
    SYMBOL* c = dim("c", L, {{1, 2}, {1, 2}});
    SYMBOL* z = dim("z", DTYPE_BASE_ZSTRING, {{0, 1}});
    // Calls sym_AddVariable directly because the length of 11 must be passed along, and borrows
    // the one-dimension table of z.
    SYMBOL* f = sym_AddVariable("f", nullptr, DTYPE_BASE_FIXSTRING, nullptr, 11, 1, z->var.dimtb, 0, 0);
    // A descriptor type depends on the dimension count and the element type, not on the bounds: 0
    // to 9 and 1 to 2 share one, while a second dimension makes another. Sharing works through the
    // name, which holds both parts: $ZVARRAY, the count, and the type code in angle brackets.
    EXPECT_EQ(a->var.desctype, b->var.desctype);
    EXPECT_NE(a->var.desctype, c->var.desctype);
    EXPECT_EQ(z->var.desctype, f->var.desctype) << "fixed-length strings use the zstring descriptor";
    EXPECT_EQ(sym_ArrayDescType(1, L, nullptr), a->var.desctype);
    EXPECT_STREQ(a->var.desctype->name, "$ZVARRAY1<i>");
    EXPECT_STREQ(a->var.desctype->alias, "ZVARRAY1");
    EXPECT_STREQ(c->var.desctype->name, "$ZVARRAY2<i>");
    EXPECT_TRUE(a->var.desctype->attrib & SYM_ATTR_DESCRIPTOR);
    EXPECT_TRUE(a->var.desctype->attrib & SYM_ATTR_SHARED);
    // a const element type is another descriptor type
    EXPECT_NE(sym_ArrayDescType(1, dtype_SetConstAt(L, 0), nullptr), a->var.desctype);
    // Copying hands back the type itself. A real copy would be a second type for the same arrays
    // and would break the comparison by pointer.
    EXPECT_EQ(sym_CloneSymbol(a->var.desctype), a->var.desctype);
}

TEST_F(SymVar, DescriptorLayoutPerTarget) {
    struct Case {
        FullTarget target;
        int64_t ptr;
    };
    FullTarget t32, qb32;
    t32.cpu = TARGET_CPU_686;
    // also in the dialect whose records are packed: the runtime reads it
    qb32.cpu = TARGET_CPU_686;
    qb32.lang = DIALECT_QB;
    for (const Case& c : {Case{FullTarget{}, 8}, Case{t32, 4}, Case{qb32, 4}}) {
        restart(c.target);
        int64_t p = c.ptr;
        SYMBOL* desc = sym_ArrayDescType(3, DTYPE_BASE_DOUBLE, nullptr);
        // aligned as a record (FIELD = pack) places it
        auto alignOf = [](const SYMBOL* u) -> int64_t {
            // Gives the alignment that counts when the type is placed in another record. A pack of
            // 1 would turn any alignment into 1, so the result p for the QB case shows that the
            // packing of that dialect does not reach the descriptor.
            return u->udt.pack > 0 ? std::min<int64_t>(u->udt.align, u->udt.pack) : u->udt.align;
        };
        EXPECT_EQ(alignOf(desc), p);
        EXPECT_EQ(alignOf(symCtx.arrayDesc.dimType), p);
        std::vector<std::string> names;
        for (SYMBOL* fld = sym_UdtFirstField(desc); fld; fld = sym_UdtNextField(fld)) names.push_back(fld->name);
        EXPECT_EQ(names, (std::vector<std::string>{"DATA", "PTR", "SIZE", "ELEMENT_LEN", "DIMENSIONS", "FLAGS", "DIMTB"}));
        EXPECT_EQ(offsetsOf(desc), (std::vector<int64_t>{0, p, 2 * p, 3 * p, 4 * p, 5 * p, 6 * p}));
        // Six words of header and three words per dimension. For three dimensions that is 48 + 72
        // = 120 bytes with 8-byte pointers and 24 + 36 = 60 with 4-byte ones.
        EXPECT_EQ(desc->length, 6 * p + 3 * 3 * p);
        EXPECT_EQ(sym_ArrayDescDimCount(desc), 3);
        SYMBOL* data = sym_UdtFirstField(desc);
        EXPECT_EQ(data->dtype, dtype_Make(DTYPE_BASE_DOUBLE, 1));
        SYMBOL* dimTb = fieldNamed(desc, "dimTB");
        EXPECT_EQ(dimTb->subtype, symCtx.arrayDesc.dimType);
        EXPECT_EQ(dimTb->var.elements, 3);
        DTYPE elem;
        SYMBOL* elemSub;
        // The descriptor type stores no separate element type. It can be recovered because DATA is
        // declared as a pointer to the element.
        sym_ArrayDescElemType(desc, elem, elemSub);
        EXPECT_EQ(elem, DTYPE_BASE_DOUBLE);
        EXPECT_EQ(elemSub, nullptr);

        SYMBOL* unknown = sym_ArrayDescType(-1, DTYPE_BASE_DOUBLE, nullptr);
        // With an unknown count the type reserves room for eight dimensions, 48 + 192 = 240 bytes
        // on a 64-bit target. The count still reads as -1, so it must not be derived from the
        // length.
        EXPECT_EQ(unknown->length, 6 * p + 8 * 3 * p);
        EXPECT_EQ(sym_ArrayDescDimCount(unknown), -1);

        const SYM_ARRAYDESCINFO& info = symCtx.arrayDesc;
        ASSERT_NE(info.dimType, nullptr);
        EXPECT_STREQ(info.dimType->name, "__ZV_ARRAYDIMTB$");
        EXPECT_EQ(info.dimType->length, 3 * p);
        EXPECT_EQ(offsetsOf(info.dimType), (std::vector<int64_t>{0, p, 2 * p}));
        EXPECT_EQ(info.dataOfs, 0);
        EXPECT_EQ(info.ptrOfs, p);
        EXPECT_EQ(info.sizeOfs, 2 * p);
        EXPECT_EQ(info.dimTbOfs, 6 * p);
        // The two bound offsets count from the start of one dimension entry and not of the
        // descriptor. The upper bound of dimension i, counted from 0, therefore lies at dimTbOfs +
        // i * dimLen + uboundOfs: for i = 1 and 8-byte words, 48 + 24 + 16 = 88.
        EXPECT_EQ(info.lboundOfs, p);
        EXPECT_EQ(info.uboundOfs, 2 * p);
        EXPECT_EQ(info.dimLen, 3 * p);
    }
}

TEST_F(SymVar, DescriptorOfARecordElement) {
    SYMBOL* t = makeType("t", {{"x", L}});
    SYMBOL* desc = sym_ArrayDescType(1, DTYPE_BASE_UDT, t);
    DTYPE elem;
    SYMBOL* elemSub;
    sym_ArrayDescElemType(desc, elem, elemSub);
    EXPECT_EQ(elem, DTYPE_BASE_UDT);
    EXPECT_EQ(elemSub, t);
    // The record's name enters the type code with its length in front, so T becomes 1T. Arrays of
    // differently named records get different descriptor types this way.
    EXPECT_STREQ(desc->name, "$ZVARRAY1<1T>");
    // a local record type makes a local descriptor type
    SYMBOL* proc = addProc({"p"}, {});
    proc->proc.locals.owner = proc;
    coreEnv.currentProc = proc;
    coreEnv.scopeDepth = 1;
    SYMBOL* lt = makeType("lt", {{"x", L}});
    // Depth and procedure are reset before the descriptor type is requested, so its local
    // attribute can only come from the record type and not from the place of the call.
    coreEnv.scopeDepth = 0;
    coreEnv.currentProc = nullptr;
    ASSERT_TRUE(lt->attrib & SYM_ATTR_LOCAL);
    EXPECT_TRUE(sym_ArrayDescType(1, DTYPE_BASE_UDT, lt)->attrib & SYM_ATTR_LOCAL);
}

TEST_F(SymVar, DescriptorTypePlacementInsideANamespaceBlock) {
    SYMBOL* ns = sym_AddNamespace("n", nullptr);
    sym_NestEnter(ns, false);
    SYMBOL* atModule = sym_ArrayDescType(2, DTYPE_BASE_SHORT, nullptr);
    coreEnv.scopeDepth = 1;
    // Asks for three dimensions where the call above asked for two. With the same count, the
    // existing type could be found again and its placement would say nothing about the scope.
    SYMBOL* inScope = sym_ArrayDescType(3, DTYPE_BASE_SHORT, nullptr);
    coreEnv.scopeDepth = 0;
    sym_NestLeave(false);
    // At module level the type goes to the global namespace even though n is open, where later
    // requests from elsewhere can share it. Inside a scope it is local and hashed in the current
    // namespace.
    EXPECT_EQ(atModule->hashtb, &sym_GlobalNamespace()->ns.memberhash);
    EXPECT_TRUE(atModule->attrib & SYM_ATTR_SHARED);
    EXPECT_EQ(inScope->hashtb, &ns->ns.memberhash);
    EXPECT_TRUE(inScope->attrib & SYM_ATTR_LOCAL);
}

TEST_F(SymVar, ConstructionAndDestructionNeeds) {
    SYMBOL* withDtor = makeType("wd", {{"s", S}});
    struct Case {
        const char* name;
        DTYPE dtype;
        SYMBOL* subtype;
        SYM_ATTR attrib;
        std::vector<SYM_DIMENSION> dims;
        bool init;
        bool dtor;
    };
    // The two needs are separate. A fixed array of longs must have its descriptor set up but
    // leaves nothing to release, while a dynamic one needs both. Shared and static strings,
    // function results and by-reference parameters need neither at this point, and a pointer to a
    // record never constructs or destroys its target.
    const Case cases[] = {
        {"s", S, nullptr, 0, {}, true, true},
        {"shs", S, nullptr, SYM_ATTR_SHARED, {}, false, false},
        {"sts", S, nullptr, SYM_ATTR_STATIC, {}, false, false},
        {"res", S, nullptr, SYM_ATTR_FUNCRESULT, {}, false, false},
        {"rv", S, nullptr, SYM_ATTR_PARAMBYREF, {}, false, false},
        {"l", L, nullptr, 0, {}, false, false},
        {"arr", L, nullptr, 0, {{0, 3}}, true, false},
        {"dyn", L, nullptr, SYM_ATTR_DYNAMIC, {}, true, true},
        {"rec", DTYPE_BASE_UDT, withDtor, 0, {}, true, true},
        {"recptr", dtype_Make(DTYPE_BASE_UDT, 1), withDtor, 0, {}, false, false},
    };
    for (const Case& c : cases) {
        SYMBOL* v = dim(c.name, c.dtype, c.dims, c.attrib, c.subtype);
        ASSERT_NE(v, nullptr) << c.name;
        EXPECT_EQ(sym_VarNeedsInit(v), c.init) << c.name;
        EXPECT_EQ(sym_VarNeedsDtor(v), c.dtor) << c.name;
    }
    SYMBOL* temp = sym_AddTempVar(S, nullptr);
    EXPECT_FALSE(sym_VarNeedsInit(temp));
    // A temporary that points to wide text does not own it by default, so nothing is freed. The
    // state bit set below is the one that marks union members on fields; on a variable like this
    // one it means ownership and switches both needs on.
    SYMBOL* wtemp = sym_AddTempVarEx(dtype_Make(DTYPE_BASE_WSTRING, 1), nullptr, 0);
    EXPECT_FALSE(sym_VarNeedsDtor(wtemp));
    wtemp->state |= SYM_STATE_UNIONFIELD;   // owns its text
    EXPECT_TRUE(sym_VarNeedsInit(wtemp));
    EXPECT_TRUE(sym_VarNeedsDtor(wtemp));
}

TEST_F(SymVar, RealTypes) {
    SYMBOL* withDtor = makeType("wd", {{"s", S}});
    SYMBOL* desctype = sym_ArrayDescType(1, L, nullptr);
    struct Case {
        SYM_ATTR attrib;
        DTYPE dtype;
        SYMBOL* subtype;
        DTYPE real;
        SYMBOL* realSub;
    };
    // The real type is what the variable's storage holds. Whatever is passed or bound by address
    // becomes a pointer, including a by-value record that has a destructor. Adding the pointer
    // moves a const on the value from level 0 to level 1, so the value stays const and the pointer
    // does not become so.
    const Case cases[] = {
        {SYM_ATTR_PARAMBYREF, L, nullptr, dtype_Make(L, 1), nullptr},
        {SYM_ATTR_PARAMBYREF, dtype_SetConstAt(L, 0), nullptr, dtype_SetConstAt(dtype_Make(L, 1), 1), nullptr},
        {SYM_ATTR_PARAMBYDESC, L, nullptr, dtype_Make(DTYPE_BASE_UDT, 1), desctype},
        {SYM_ATTR_PARAMBYVAL, L, nullptr, L, nullptr},
        {SYM_ATTR_PARAMBYVAL, DTYPE_BASE_UDT, withDtor, dtype_Make(DTYPE_BASE_UDT, 1), withDtor},
        {SYM_ATTR_IMPORT, L, nullptr, dtype_Make(L, 1), nullptr},
        {SYM_ATTR_REF, DTYPE_BASE_DOUBLE, nullptr, dtype_Make(DTYPE_BASE_DOUBLE, 1), nullptr},
        {0, DTYPE_BASE_DOUBLE, nullptr, DTYPE_BASE_DOUBLE, nullptr},
    };
    int n = 0;
    for (const Case& c : cases) {
        std::string name = "v" + std::to_string(n++);
        SYMBOL* v = sym_AddVariable(name.c_str(), nullptr, c.dtype, c.subtype, 0, 0, nullptr, c.attrib, 0);
        // These are scalars and have no descriptor type of their own, so one is filled in by hand.
        // Only the by-descriptor row may return it; the others show that it is ignored.
        v->var.desctype = desctype;
        DTYPE real;
        SYMBOL* realSub;
        sym_VarRealType(v, real, realSub);
        EXPECT_EQ(real, c.real) << name;
        EXPECT_EQ(realSub, c.realSub) << name;
    }
}

TEST_F(SymVar, Temporaries) {
    SYMBOL* t = sym_AddTempVar(L, nullptr);
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(t->attrib & SYM_ATTR_TEMPVAR);
    EXPECT_TRUE(t->state & SYM_STATE_TEMP);
    EXPECT_EQ(t->length, 4);
    SYMBOL* ex = sym_AddTempVarEx(L, nullptr, 0);
    // Both calls make a temporary by state, but this one takes its attributes from the caller.
    // With 0 passed, the TEMPVAR attribute is missing, so code that looks for temporaries must
    // choose between the two marks with care.
    EXPECT_FALSE(ex->attrib & SYM_ATTR_TEMPVAR);
    EXPECT_TRUE(ex->state & SYM_STATE_TEMP);
    EXPECT_NE(sym_AddTempVarNotify(L), nullptr);
}

TEST_F(SymVar, TemporariesInsideAScopeBlockByDialect) {
    for (int64_t lang : {DIALECT_ZV, DIALECT_QB}) {
        FullTarget t;
        t.lang = lang;
        // The dialect takes effect before the table starts, so both rounds need their own session,
        // and p can be declared in each.
        restart(t);
        SYMBOL* proc = addProc({"p"}, {});
        ASSERT_NE(proc, nullptr);
        proc->proc.locals.owner = proc;
        coreEnv.currentProc = proc;
        sym_NestEnter(proc, false);
        coreEnv.scopeDepth = 1;
        SYMBOL* scope = sym_AddScope(nullptr);
        SYM_SYMTB* saved = symCtx.currSymTb;
        // Makes the block's list the current one, as if the declaration stood inside the block.
        // The QB round must ignore it and use the list of the procedure. The saved pointer goes
        // back before the nesting is left.
        symCtx.currSymTb = &scope->scp.locals;
        SYMBOL* temp = sym_AddTempVar(L, nullptr);
        symCtx.currSymTb = saved;
        coreEnv.scopeDepth = 0;
        sym_NestLeave(false);
        coreEnv.currentProc = nullptr;
        if (lang == DIALECT_QB)
            EXPECT_EQ(temp->symtb, &proc->proc.locals);
        else
            EXPECT_EQ(temp->symtb, &scope->scp.locals);
    }
}

TEST_F(SymVar, Copies) {
    SYMBOL* a = dim("a", L, {{1, 4}});
    SYMBOL* descCopy = sym_CloneVar(a->var.descvar);
    ASSERT_NE(descCopy, nullptr);
    EXPECT_NE(descCopy, a->var.descvar);
    // The copied descriptor still describes the original array, so the link from descriptor to
    // array is not one to one after a copy.
    EXPECT_EQ(descCopy->var.descof, a);
    EXPECT_EQ(descCopy->subtype, a->var.desctype);

    SYMBOL* temp = sym_AddTempVar(dtype_SetConstAt(L, 0), nullptr);
    SYMBOL* tempCopy = sym_CloneSymbol(temp);
    ASSERT_NE(tempCopy, nullptr);
    EXPECT_NE(tempCopy, temp);
    // The constant mark is dropped, so the copy can be assigned to, which a const temporary would
    // not allow.
    EXPECT_EQ(tempCopy->dtype, L) << "base type and pointer count only";
    EXPECT_TRUE(tempCopy->attrib & SYM_ATTR_TEMPVAR);

    // a plain copy is a new variable of the same name: in another scope level
    coreEnv.scopeDepth = 1;
    // The copy keeps the name, so it needs a scope level where that name is free; at the level of
    // the original the same call returns null. The bounds are copied into a table of its own, so
    // changing one array leaves the other alone.
    SYMBOL* copy = sym_CloneVar(a);
    coreEnv.scopeDepth = 0;
    ASSERT_NE(copy, nullptr);
    EXPECT_STREQ(copy->name, "A");
    EXPECT_EQ(copy->var.dims, 1);
    EXPECT_EQ(copy->var.dimtb[0].lower, 1);
    EXPECT_EQ(copy->var.dimtb[0].upper, 4);
    EXPECT_NE(copy->var.dimtb, a->var.dimtb);
    EXPECT_EQ(sym_CloneVar(a), nullptr) << "same scope: the name clashes";
}

TEST_F(SymVar, ScopeBlocks) {
    SYMBOL* scope = sym_AddScope(nullptr);
    ASSERT_NE(scope, nullptr);
    EXPECT_EQ(scope->cls, SYMBOL_CLASS_SCOPE);
    EXPECT_EQ(scope->name, nullptr);
    EXPECT_EQ(scope->scp.locals.owner, scope);
    SYM_SYMTB* saved = symCtx.currSymTb;
    // Declarations go to the list this points to, so x, y and the hidden descriptor of y all end
    // up in the block. The old pointer is restored before the block is taken apart.
    symCtx.currSymTb = &scope->scp.locals;
    coreEnv.scopeDepth = 1;
    SYMBOL* x = dim("x", L, {});
    SYMBOL* y = dim("y", S, {{0, 2}});
    coreEnv.scopeDepth = 0;
    symCtx.currSymTb = saved;
    EXPECT_EQ(x->symtb, &scope->scp.locals);
    EXPECT_EQ(y->var.descvar->symtb, &scope->scp.locals);
    EXPECT_NE(lookupHead("x"), nullptr);
    // Leaving a block and deleting it are two steps. This one only removes the names from lookup;
    // the symbols stay in the list, so code that refers to them remains valid until the block
    // itself is deleted. After that, x and y must not be read.
    sym_UnhashScope(scope);
    EXPECT_EQ(lookupHead("x"), nullptr);
    EXPECT_EQ(scope->scp.locals.head, x) << "still listed";
    sym_DeleteSymbol(scope, false);
    EXPECT_EQ(lookupHead("x"), nullptr);
}

}  // namespace
