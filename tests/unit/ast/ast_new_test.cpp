// NEW and DELETE: the element-count header, which initialisation runs, a
// count evaluated once, the check of a run-time count, and what DELETE
// releases.
#include <algorithm>

#include "ast_fixture.hpp"
#include "symbols/sym_udt.hpp"

using namespace asttest;

namespace {

// The tests build NEW and DELETE trees for small records, each in a procedure of its own, and read
// the recorded lines for block sizes, header accesses, constructor and destructor calls and their
// order. Whether a record has a destructor decides if an element count is kept in front of the
// array, so most expectations come in pairs, with and without one. The sizes rest on a record of
// one INTEGER taking 8 bytes and a header of another 8.
constexpr DTYPE UINT = DTYPE_BASE_UINTEGER;

class AstNew : public AstTest {
protected:
    // The alias is the name the tests look for in lines such as "Call CTOR". When the procedure
    // cannot be added, its prototype is deleted here and the result is null.
    static SYMBOL* member(SYMBOL* udt, SYM_PROC_FLAGS kind, const char* alias) {
        SYMBOL* proto = symtest::makeProto({}, udt);
        SYMBOL* proc = sym_AddCtorDtorProc(proto, alias, 0, SYM_PROC_FLAGS_METHOD | kind | SYM_PROC_FLAGS_OVERLOADED,
                                           SYM_CALLCONV_CDECL, 0);
        if (!proc) sym_DeleteProc(proto);
        return proc;
    }
    // A record of one INTEGER with a constructor and, when asked, a destructor.
    static SYMBOL* record(const char* name, bool withDtor) {
        SYMBOL* udt = sym_AddStruct(nullptr, nullptr, nullptr, name, nullptr, false, 0, true, 0, 0);
        sym_AddField(udt, "V", 0, nullptr, INT, nullptr, 0, 0, 0);
        // Constructor and destructor are added before sym_EndStruct closes the record. All records
        // share the aliases CTOR and DTOR, so a call line does not tell which record it belongs
        // to.
        member(udt, SYM_PROC_FLAGS_CONSTRUCTOR, "CTOR");
        if (withDtor) member(udt, SYM_PROC_FLAGS_DESTRUCTOR, "DTOR");
        sym_EndStruct(udt, true);
        return udt;
    }
    // A record with neither constructor nor destructor, for the case where NEW has nothing to call
    // and can only clear the memory.
    static SYMBOL* plain(const char* name) {
        SYMBOL* udt = sym_AddStruct(nullptr, nullptr, nullptr, name, nullptr, false, 0, true, 0, 0);
        sym_AddField(udt, "V", 0, nullptr, INT, nullptr, 0, 0, 0);
        sym_EndStruct(udt, true);
        return udt;
    }
    // The body of NEW or NEW[] into a pointer temporary.
    Lines newBody(int64_t op, SYMBOL* udt, AST_NODE* count, bool clear = true, AST_NODE* placement = nullptr) {
        // The counter gives each body a new procedure name, as one test builds several bodies in
        // the same module. deleteBody shares it.
        SYMBOL* p = proc({}, DTYPE_BASE_ANY, ("P" + std::to_string(++procs)).c_str());
        begin(p);
        DTYPE dtype = DTYPE_BASE_UDT;
        SYMBOL* ptr = sym_AddTempVar(dtype_AddrOf(dtype), udt);
        ast_AddStatement(ast_BuildNew(op, ptr, count, nullptr, dtype, udt, clear, placement));
        return end();
    }
    Lines deleteBody(int64_t op, SYMBOL* udt) {
        SYMBOL* p = proc({}, DTYPE_BASE_ANY, ("D" + std::to_string(++procs)).c_str());
        begin(p);
        SYMBOL* ptr = sym_AddVariable("PTR", nullptr, dtype_Make(DTYPE_BASE_UDT, 1), udt, 0, 0, nullptr, 0, 0);
        ast_AddStatement(ast_BuildDelete(op, var(ptr)));
        return end();
    }
    static bool has(const Lines& lines, const std::string& prefix) {
        return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(prefix, 0) == 0; });
    }
    // Unlike has and indexOf, this finds the text anywhere in a line; a line holding it twice
    // still counts once.
    static size_t count(const Lines& lines, const std::string& text) {
        return static_cast<size_t>(std::count_if(
            lines.begin(), lines.end(), [&](const std::string& l) { return l.find(text) != std::string::npos; }));
    }
    static size_t indexOf(const Lines& lines, const std::string& prefix) {
        for (size_t i = 0; i < lines.size(); ++i)
            if (lines[i].rfind(prefix, 0) == 0) return i;
        return lines.size();
    }
    int procs = 0;
};

TEST_F(AstNew, OnlyElementsThatNeedDestructionGetAHeaderAndNeverAtAPlacementAddress) {
    SYMBOL* withDtor = record("WITHDTOR", true);
    SYMBOL* ctorOnly = record("CTORONLY", false);
    // 3 elements of 8 bytes and a UINTEGER in front
    Lines body = newBody(AST_OP_NEW_VEC, withDtor, intc(3, UINT));
    EXPECT_TRUE(has(body, "QueueArgument 32")) << irrec::text();
    size_t header = indexOf(body, "Store [r1] <- 3");
    EXPECT_LT(header, indexOf(body, "Call CTOR")) << "the count stored in the header first\n" << irrec::text();

    // Without a destructor nothing needs the count later, so the block is just 3 * 8 = 24 bytes.
    body = newBody(AST_OP_NEW_VEC, ctorOnly, intc(3, UINT));
    EXPECT_TRUE(has(body, "QueueArgument 24")) << irrec::text();
    EXPECT_FALSE(has(body, "Store [r1] <- 3")) << irrec::text();

    SYMBOL* buffer = global("BUF", dtype_Make(DTYPE_BASE_UDT, 1));
    // The caller's buffer gives the address: nothing is allocated and no count is written even
    // though the record has a destructor, but the constructors still run.
    body = newBody(AST_OP_NEW_VEC, withDtor, intc(3, UINT), true, var(buffer));
    EXPECT_FALSE(has(body, "Call ALLOCATE")) << irrec::text();
    EXPECT_FALSE(has(body, "Store [r1] <- 3")) << irrec::text();
    EXPECT_TRUE(has(body, "Call CTOR")) << irrec::text();
}

TEST_F(AstNew, ANullAddressSkipsTheInitialisation) {
    SYMBOL* udt = plain("PLAIN");
    Lines body = newBody(AST_OP_NEW, udt, intc(1, UINT));
    size_t test = indexOf(body, "BinaryOp ==");
    // The comparison has to come before the clearing, or a failed allocation would be written
    // through a null address.
    size_t clear = indexOf(body, "BlockMemory MEMCLEAR");
    ASSERT_LT(clear, body.size()) << "cleared without a constructor\n" << irrec::text();
    EXPECT_LT(test, clear);
    body = newBody(AST_OP_NEW, udt, intc(1, UINT), false);
    EXPECT_FALSE(has(body, "BlockMemory")) << "ANY leaves the memory as it is\n" << irrec::text();
}

TEST_F(AstNew, ACountWithACallIsEvaluatedOnce) {
    SYMBOL* udt = record("COUNTED", true);
    ProcDecl d;
    d.name = "HOWMANY";
    d.result = UINT;
    SYMBOL* f = symtest::addProc(d, {});
    // The count goes into the block size, the header and the constructor loop, so using the call's
    // tree in each place would run HOWMANY repeatedly.
    Lines body = newBody(AST_OP_NEW_VEC, udt, ast_NewCall(f, nullptr));
    EXPECT_EQ(count(body, "Call HOWMANY"), 1u) << irrec::text();
}

TEST_F(AstNew, ACountKnownOnlyAtRunTimeIsCheckedBeforeItSizesTheBlock) {
    SYMBOL* udt = record("CHECKED", true);
    SYMBOL* n = global("N", UINT);
    Lines body = newBody(AST_OP_NEW_VEC, udt, var(n));
    // (max - header) / size elements at most; else the largest block, which fails
    uint64_t limit = (~uint64_t(0) - 8) / 8;
    // The limit is 2^61 - 2. That many elements plus the header take 2^64 - 8 bytes, which still
    // fits; one more would make 2^64 and wrap to 0. The limit is below 2^63, so the signed cast
    // keeps its value.
    size_t check = indexOf(body, "BinaryOp <= N " + std::to_string(static_cast<int64_t>(limit)));
    // As an unsigned size, -1 has all bits set. It must be stored before the allocation reads the
    // size.
    size_t fails = indexOf(body, "Store $t1 <- -1");
    size_t alloc = indexOf(body, "Call ALLOCATE");
    ASSERT_LT(alloc, body.size()) << irrec::text();
    EXPECT_LT(check, fails) << irrec::text();
    EXPECT_LT(fails, alloc) << irrec::text();
    // a constant count too large asks for the largest block at once
    body = newBody(AST_OP_NEW_VEC, udt, intc(int64_t(1) << 61, UINT));
    // 2^61 elements of 8 bytes wrap to 0, which with the header would ask for a block of only 8
    // bytes.
    EXPECT_TRUE(has(body, "QueueArgument -1")) << irrec::text();
}

TEST_F(AstNew, DeleteSkipsANullPointerAndReleasesFromTheHeader) {
    SYMBOL* withDtor = record("DELDTOR", true);
    SYMBOL* ctorOnly = record("DELCTOR", false);
    // The null test comes first because even reading the count would go through the pointer, and
    // the destructors run while the block still exists.
    Lines body = deleteBody(AST_OP_DEL_VEC, withDtor);
    size_t test = indexOf(body, "BinaryOp == PTR 0 goto");
    size_t dtor = indexOf(body, "Call DTOR");
    size_t release = indexOf(body, "Call DEALLOCATE");
    ASSERT_LT(release, body.size()) << irrec::text();
    EXPECT_LT(test, dtor) << irrec::text();
    EXPECT_LT(dtor, release) << irrec::text();
    EXPECT_EQ(count(body, "BinaryOp + PTR -8"), 2u) << "the count and the block at the header\n" << irrec::text();

    // This record has no header, so going back 8 bytes would release an address that was never
    // allocated.
    body = deleteBody(AST_OP_DEL_VEC, ctorOnly);
    EXPECT_FALSE(has(body, "BinaryOp + PTR -8")) << irrec::text();
    EXPECT_TRUE(has(body, "QueueArgument PTR")) << "the pointer released as it is\n" << irrec::text();
}

}  // namespace
