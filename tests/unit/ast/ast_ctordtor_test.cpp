// Generated constructor and destructor code: what each kind of field gets,
// the order of base, fields and virtual-table pointer, and destruction in
// reverse order.
#include <algorithm>

#include "ast_fixture.hpp"
#include "symbols/sym_udt.hpp"

using namespace asttest;

namespace {

// Checks the code generated for a constructor or destructor by building small records by hand and
// reading the lines the recorder logs. A record is opened, given its fields, then its constructor
// and destructor, and only then closed; bodyOf flushes a procedure to which no statement was
// added, so what it returns is generated code. The tests turn those lines into index lists with
// positions and compare the indexes to prove order.
class AstCtorDtor : public AstTest {
protected:
    static SYMBOL* member(SYMBOL* udt, SYM_PROC_FLAGS kind, const char* alias = nullptr) {
        SYMBOL* proto = symtest::makeProto({}, udt);
        SYMBOL* proc = sym_AddCtorDtorProc(proto, alias, 0, SYM_PROC_FLAGS_METHOD | kind | SYM_PROC_FLAGS_OVERLOADED,
                                           SYM_CALLCONV_CDECL, 0);
        // The prototype is deleted here only when the call fails; the null result goes on to the
        // caller, which has to check it.
        if (!proc) sym_DeleteProc(proto);
        return proc;
    }
    static SYMBOL* field(SYMBOL* udt, const char* name, DTYPE dtype, SYMBOL* subtype = nullptr, int64_t bits = 0,
                         int64_t dims = 0) {
        // Bounds are inclusive, so dims 3 gives 0 to 2. With dims 0 the bounds would be 0 to -1,
        // but the next line then passes null instead.
        SYM_DIMENSION d{0, dims - 1};
        return sym_AddField(udt, name, dims ? 1 : 0, dims ? &d : nullptr, dtype, subtype, 0, bits, 0);
    }
    // A record with a constructor and a destructor of its own.
    static SYMBOL* objectType(const char* name, SYMBOL** ctor, SYMBOL** dtor) {
        SYMBOL* udt = sym_AddStruct(nullptr, nullptr, nullptr, name, nullptr, false, 0, true, 0, 0);
        field(udt, "V", INT);
        *ctor = member(udt, SYM_PROC_FLAGS_CONSTRUCTOR, "MCTOR");
        *dtor = member(udt, SYM_PROC_FLAGS_DESTRUCTOR, "MDTOR");
        sym_EndStruct(udt, true);
        return udt;
    }
    // Nothing is added between begin and end, so each line returned comes from the generator
    // itself.
    Lines bodyOf(SYMBOL* proc) {
        begin(proc);
        return end();
    }
    // Builds the start of a recorded call line, preferring the name and falling back to the alias,
    // so that a constructor known only as MCTOR gives "Call MCTOR".
    static std::string callOf(const SYMBOL* proc) {
        return "Call " + std::string(proc->name ? proc->name : proc->alias ? proc->alias : "?");
    }
    // Collects the indexes of the lines that start with the prefix, in ascending order, so the
    // first entry is the earliest match and the last entry the latest. A longer name with the same
    // start would match too.
    static std::vector<size_t> positions(const Lines& lines, const std::string& prefix) {
        std::vector<size_t> out;
        for (size_t i = 0; i < lines.size(); ++i)
            if (lines[i].rfind(prefix, 0) == 0) out.push_back(i);
        return out;
    }
};

TEST_F(AstCtorDtor, PlainFieldsAreClearedBitfieldsSetToZeroAndAnyFieldsLeftAlone) {
    SYMBOL* udt = sym_AddStruct(nullptr, nullptr, nullptr, "PLAIN", nullptr, false, 0, true, 0, 0);
    SYMBOL* any = field(udt, "ANYF", INT);
    // The helper has no parameter for this flag, so it is set on the field directly, before the
    // constructor's body is generated.
    any->state |= SYM_STATE_ANYINIT;
    field(udt, "BF", INT, nullptr, 3);
    // The anonymous union is closed and inserted while the outer record is still open, so that it
    // is part of the record when the constructor is generated.
    SYMBOL* anon = sym_AddStruct(&udt->udt.members, nullptr, udt, nullptr, nullptr, true, 0, false, 0, 0);
    field(anon, "U1", DTYPE_BASE_BYTE);
    field(anon, "U2", DBL);
    sym_EndStruct(anon, false);
    sym_InsertAnonUdt(udt, anon);
    SYMBOL* ctor = member(udt, SYM_PROC_FLAGS_CONSTRUCTOR);
    sym_EndStruct(udt, true);
    ASSERT_NE(ctor, nullptr);
    Lines body = bodyOf(ctor);
    // the bitfield by an assignment, the union by one clear of its largest member
    std::vector<size_t> clears = positions(body, "BlockMemory MEMCLEAR");
    ASSERT_EQ(clears.size(), 1u) << irrec::text();
    // The union holds a byte and an 8-byte double, so one clear of 8 bytes covers both members.
    EXPECT_NE(body[clears[0]].find(" 8 0"), std::string::npos) << "8 bytes, a count known at compile time";
    // The single store is the bitfield's. Any write to ANYF would raise either this count or the
    // count of clears.
    EXPECT_EQ(positions(body, "Store").size(), 1u) << irrec::text();
}

TEST_F(AstCtorDtor, BaseFieldsInOrderAndTheVirtualTablePointerLast) {
    SYMBOL *mctor, *mdtor;
    SYMBOL* m = objectType("MEMBER", &mctor, &mdtor);
    SYMBOL* udt = sym_AddStruct(nullptr, nullptr, nullptr, "DERIVED", nullptr, false, 0, true, 0, 0);
    // The base is set before the first field is added, and it is what gives the record its
    // virtual-table pointer, as the assertion on the state below confirms.
    sym_SetBaseType(udt, symCtx.objectType);
    field(udt, "M1", DTYPE_BASE_UDT, m);
    field(udt, "ARR", DTYPE_BASE_UDT, m, 0, 3);
    field(udt, "M2", DTYPE_BASE_UDT, m);
    SYMBOL* ctor = member(udt, SYM_PROC_FLAGS_CONSTRUCTOR);
    SYMBOL* dtor = member(udt, SYM_PROC_FLAGS_DESTRUCTOR);
    sym_EndStruct(udt, true);
    ASSERT_TRUE(udt->state & SYM_STATE_HASVPTR);

    Lines body = bodyOf(ctor);
    std::vector<size_t> memberCtors = positions(body, callOf(mctor));
    // Five objects are constructed but three calls are recorded: one for M1, one inside the loop
    // over ARR's three elements, and one for M2. Separate calls for each element would give five.
    ASSERT_EQ(memberCtors.size(), 3u) << "M1, the element loop, M2\n" << irrec::text() << symtest::diagnostics;
    std::vector<size_t> objectCtor = positions(body, callOf(sym_UdtGetDefCtor(symCtx.objectType)));
    ASSERT_EQ(objectCtor.size(), 1u) << irrec::text();
    EXPECT_LT(objectCtor[0], memberCtors[0]) << "the base part first";
    std::vector<size_t> stores = positions(body, "Store");
    ASSERT_FALSE(stores.empty());
    // The last store is the one examined, because the element loop can store temporaries of its
    // own earlier. Two words of 8 bytes give the offset 16.
    EXPECT_NE(body[stores.back()].find("+16"), std::string::npos) << "the table's slots after two words\n"
                                                                   << irrec::text();
    EXPECT_GT(stores.back(), memberCtors.back()) << "the pointer after the fields";

    // Called for its effect only: end() clears the recorder before flushing, so the full recording
    // read next holds the destructor and none of the constructor's lines.
    bodyOf(dtor);
    body = irrec::lines();   // the pointer is set before the start label
    std::vector<size_t> vptr = positions(body, "Store");
    std::vector<size_t> memberDtors = positions(body, callOf(mdtor));
    ASSERT_EQ(memberDtors.size(), 3u) << irrec::text();
    ASSERT_FALSE(vptr.empty());
    EXPECT_LT(vptr[0], memberDtors[0]) << "a destructor sets the pointer first";
    // the element loop runs backwards: its pointer steps down
    EXPECT_TRUE(std::any_of(body.begin(), body.end(),
                            [](const std::string& l) { return l.rfind("BinaryOp + $t1 -", 0) == 0; }))
        << irrec::text();
}

TEST_F(AstCtorDtor, AnArrayLoopStartsAtTheFirstOrTheLastElement) {
    SYMBOL *mctor, *mdtor;
    SYMBOL* m = objectType("ELEM", &mctor, &mdtor);
    SYMBOL* p = proc({});
    begin(p);
    // Three elements, with indexes 0 to 2.
    SYM_DIMENSION d{0, 2};
    SYMBOL* arr = sym_AddVariable("ARR", nullptr, DTYPE_BASE_UDT, m, 0, 1, &d, SYM_ATTR_SHARED, 0);
    ast_AddStatement(ast_BuildArrayCtorDtorLoop(true, arr, nullptr));
    ast_AddStatement(ast_BuildArrayCtorDtorLoop(false, arr, nullptr));
    Lines body = end();
    std::vector<std::string> starts;
    // Each loop takes the array's address once, for its starting element, so two loops give two
    // such lines, the constructor's first.
    for (const std::string& l : body)
        if (l.find("@ARR") != std::string::npos) starts.push_back(l);
    ASSERT_EQ(starts.size(), 2u) << irrec::text();
    EXPECT_EQ(starts[0].find("@ARR+"), std::string::npos) << starts[0];
    // The last index is 2, so the destructor loop starts two element lengths past the array; an
    // element of 8 bytes would give @ARR+16. Using the type's length keeps the test independent of
    // the element's size.
    EXPECT_NE(starts[1].find("@ARR+" + std::to_string(2 * m->length)), std::string::npos) << starts[1];
}

}  // namespace
