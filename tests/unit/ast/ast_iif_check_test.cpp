// IIF: result types, constant conditions, the code of the two paths and the
// temporaries each path frees; bound and null-pointer checks: when they are
// left out and what a check hands to the code generator.
#include <algorithm>

#include "ast_fixture.hpp"
#include "symbols/sym_enum.hpp"

using namespace asttest;

namespace {

// Checks IIF and the run-time checks on indexes and pointers, partly on the nodes returned and
// partly on the recorded code. For the code, a test builds the tree inside begin and end, then
// looks for the expected lines one after another, each search starting where the previous one
// stopped. A line that is not found yields the size of the list, which every later search in the
// chain passes on, so one comparison at the end proves the whole sequence.
class AstIif : public AstTest {
protected:
    // The search includes the line at from itself, so looking for the same prefix twice needs a
    // different line in between, or it finds the same line again.
    static size_t indexOf(const Lines& lines, const std::string& prefix, size_t from = 0) {
        for (size_t i = from; i < lines.size(); ++i)
            if (lines[i].rfind(prefix, 0) == 0) return i;
        return lines.size();
    }
    static size_t count(const Lines& lines, const std::string& prefix) {
        return static_cast<size_t>(
            std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(prefix, 0) == 0; }));
    }
    // Builds v > 0, a condition that cannot be decided at compile time because v is a variable.
    static AST_NODE* condOf(SYMBOL* v) { return ast_NewBinaryOp(AST_OP_GT, var(v), intc(0), nullptr, 0); }
};

TEST_F(AstIif, ResultTypes) {
    constexpr DTYPE INTPTR = dtype_Make(DTYPE_BASE_INTEGER, 1);
    SYMBOL* e1 = sym_AddEnum("E1", nullptr, 0, true);
    SYMBOL* e2 = sym_AddEnum("E2", nullptr, 0, true);
    // Two operand types with their subtypes, whether they can be combined, and the type and
    // subtype expected. The last two are ignored when ok is false.
    struct CASE {
        DTYPE a;
        SYMBOL* sa;
        DTYPE b;
        SYMBOL* sb;
        bool ok;
        DTYPE result;
        SYMBOL* rsub;
    };
    // A pointer combines with an integer and stays a pointer, but not with a SINGLE or a pointer
    // to another type. Two values of one enum keep that enum; values of two different enums become
    // a plain INTEGER without subtype.
    const CASE cases[] = {
        {ZSTR, nullptr, STR, nullptr, true, STR, nullptr},
        {STR, nullptr, INT, nullptr, false, 0, nullptr},
        {INTPTR, nullptr, INT, nullptr, true, INTPTR, nullptr},
        {INTPTR, nullptr, DTYPE_BASE_SINGLE, nullptr, false, 0, nullptr},
        {INTPTR, nullptr, dtype_Make(DTYPE_BASE_DOUBLE, 1), nullptr, false, 0, nullptr},
        {DTYPE_BASE_ENUM, e1, DTYPE_BASE_ENUM, e1, true, DTYPE_BASE_ENUM, e1},
        {DTYPE_BASE_ENUM, e1, DTYPE_BASE_ENUM, e2, true, INT, nullptr},
        {INT, nullptr, DBL, nullptr, true, DBL, nullptr},
        {DTYPE_BASE_WSTRING, nullptr, ZSTR, nullptr, false, 0, nullptr},
    };
    for (const CASE& c : cases) {
        DTYPE t = 0;
        SYMBOL* st = nullptr;
        bool ok = ast_IifResultType(c.a, c.sa, c.b, c.sb, &t, &st);
        EXPECT_EQ(ok, c.ok) << c.a << " " << c.b;
        // The outputs are compared only where success was both expected and reported; a mismatch
        // in ok has already been recorded above.
        if (!ok || !c.ok) continue;
        EXPECT_EQ(dtype_Type(t), c.result) << c.a << " " << c.b;
        EXPECT_EQ(st, c.rsub);
    }
}

TEST_F(AstIif, AConstantConditionKeepsOneSideAsItIs) {
    SYMBOL* a = global("A", INT);
    SYMBOL* b = global("B", INT);
    for (int64_t c : {1, 0}) {
        // Both sides are built anew in each pass, since the trees are handed over to ast_NewIif.
        AST_NODE* va = var(a);
        AST_NODE* vb = var(b);
        AST_NODE* r = ast_NewIif(intc(c), va, nullptr, vb, nullptr);
        // The very node passed in comes back, neither copied nor wrapped: va for condition 1, vb
        // for 0. Deleting r therefore deletes that side, which must not be deleted again.
        EXPECT_EQ(r, c ? va : vb);
        ast_DeleteTree(r);
    }
}

TEST_F(AstIif, EachPathWritesTheResultAndTheyMeetAfterSpillingRegisters) {
    SYMBOL* p = proc({});
    begin(p);
    SYMBOL* c = global("C", INT);
    SYMBOL* x = global("X", DBL);
    // The sides differ in type on purpose: INTEGER 1 and DOUBLE 2.5 give a DOUBLE result, so the
    // first side has to be converted.
    AST_NODE* iif = ast_NewIif(condOf(c), intc(1), nullptr, ast_NewFloatConst(2.5, DBL), nullptr);
    ASSERT_NE(iif, nullptr);
    EXPECT_EQ(dtype_Type(ast_NodeDataType(iif)), DBL);
    ast_AddStatement(ast_NewAssign(var(x), iif, 0));
    Lines body = end();
    size_t spill = indexOf(body, "SpillAll");
    // The condition C > 0 appears as its inverse, <=, which branches to the second side and lets
    // the first follow directly.
    size_t test = indexOf(body, "BinaryOp <=", spill);
    size_t first = indexOf(body, "Store $t0", test);
    size_t jump = indexOf(body, "Branch JMP", first);
    size_t other = indexOf(body, "PlaceLabel", jump);
    // Both paths write the same temporary $t0, which is what lets the code after the join read it
    // without knowing which path ran.
    size_t second = indexOf(body, "Store $t0", other);
    size_t join = indexOf(body, "PlaceLabel", second);
    size_t read = indexOf(body, "Store X <- $t0", join);
    EXPECT_LT(read, body.size()) << irrec::text();
    // The chain above fixes the place of the first spill only; the second is just counted.
    EXPECT_EQ(count(body, "SpillAll"), 2u) << irrec::text();
}

TEST_F(AstIif, AWideStringFromAFunctionIsFreedOnItsPathAfterTheCopy) {
    ProcDecl d;
    d.name = "WIDE";
    d.result = DTYPE_BASE_WSTRING;
    SYMBOL* wide = symtest::addProc(d, {});
    ASSERT_NE(wide, nullptr);
    SYMBOL* p = proc({});
    begin(p);
    SYMBOL* c = global("C", INT);
    // The owner must be pushed before the call is built and popped right after, so that it
    // collects the temporaries of this side alone. It is then passed to ast_NewIif along with the
    // call.
    ast_TempOwnerPush(nullptr);
    AST_NODE* call = ast_NewCall(wide, nullptr);
    AST_TEMPOWNER owner = ast_TempOwnerPop();
    AST_NODE* iif = ast_NewIif(condOf(c), call, owner, ast_NewWstringLiteral(U"lit"), nullptr);
    ASSERT_NE(iif, nullptr);
    ast_AddStatement(ast_NewAssign(var(global("W", dtype_Make(DTYPE_BASE_WSTRING, 1))), ast_NewAddressOf(iif), 0));
    Lines body = end();
    size_t called = indexOf(body, "Call WIDE");
    // This jump ends the path of the call, so a release found before it runs only when that path
    // was taken.
    size_t join = indexOf(body, "Branch JMP", called);
    ASSERT_LT(join, body.size()) << irrec::text();
    size_t freed = indexOf(body, "Call ZV_WSTRDELETE", called);
    EXPECT_LT(freed, join) << "the function's string goes on its own path\n" << irrec::text();
    EXPECT_EQ(count(body, "Call ZV_WSTRDELETE"), 2u) << "and the result after the statement\n" << irrec::text();
}

// Derived for the line searches alone, which gives the checks a suite name of their own.
class AstCheck : public AstIif {};

TEST_F(AstCheck, ConstantIndexesNeedNoCheckOrAreOutOfBounds) {
    AST_NODE* inside = intc(10);
    // The upper bound is inclusive: 10 lies within 1 to 10, and the index node itself comes back
    // without a check around it.
    EXPECT_EQ(ast_NewBoundCheck(inside, intc(1), intc(10)), inside);
    ast_DeleteTree(inside);
    EXPECT_EQ(ast_NewBoundCheck(intc(0), intc(1), intc(10)), nullptr) << "the caller reports error 92";
}

TEST_F(AstCheck, AVariableIndexIsStoredOnceAndCheckedByTheRuntime) {
    SYMBOL* p = proc({});
    begin(p);
    SYMBOL* i = global("I", INT);
    SYMBOL* x = global("X", INT);
    AST_NODE* checked = ast_NewBoundCheck(var(i), intc(0), intc(9));
    ASSERT_EQ(ast_NodeClass(checked), AST_CLASS_BOUNDCHK);
    ast_AddStatement(ast_NewAssign(var(x), checked, 0));
    Lines body = end();
    // The index is copied to $t0 first, then passed to the runtime; the call's result is tested,
    // and the indirect jump lies between that test and the label where a valid index continues.
    size_t store = indexOf(body, "Store $t0 <- I");
    size_t call = indexOf(body, "Call ZV_ARRAYSNGBOUNDCHK", store);
    size_t test = indexOf(body, "BinaryOp == r", call);
    size_t jump = indexOf(body, "JumpIndirect r", test);
    size_t passed = indexOf(body, "PlaceLabel", jump);
    size_t use = indexOf(body, "Store X <- $t0", passed);
    EXPECT_LT(use, body.size()) << "a lower bound 0 uses the single-bound check\n" << irrec::text();
    // One store means the index expression is evaluated once, although both the check and the
    // assignment use its value.
    EXPECT_EQ(count(body, "Store $t0"), 1u);
}

TEST_F(AstCheck, OnlyAConstantOtherThanZeroSkipsTheNullCheck) {
    constexpr DTYPE INTPTR = dtype_Make(DTYPE_BASE_INTEGER, 1);
    AST_NODE* fixed = intc(0x1000, INTPTR);
    EXPECT_EQ(ast_NewNullPtrCheck(fixed), fixed);
    ast_DeleteTree(fixed);
    // The constant 0 is wrapped in a check like a variable, whereas the nonzero constant above is
    // returned unchanged.
    AST_NODE* null = ast_NewNullPtrCheck(intc(0, INTPTR));
    EXPECT_EQ(ast_NodeClass(null), AST_CLASS_PTRCHK) << "a literal null dereference is reported at run time";
    ast_DeleteTree(null);
    AST_NODE* v = ast_NewNullPtrCheck(var(global("P", INTPTR)));
    EXPECT_EQ(ast_NodeClass(v), AST_CLASS_PTRCHK);
    ast_DeleteTree(v);
}

}  // namespace
