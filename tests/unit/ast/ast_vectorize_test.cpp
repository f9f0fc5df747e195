// The vectoriser: consecutive assignments of SINGLE and DOUBLE elements
// merged into 2 to 4 lanes, what ends a group, and horizontal additions.
#include <memory>

#include "ast_fixture.hpp"
#include "ast_keep.hpp"
#include "core/core.hpp"
#include "symbols/sym_enum.hpp"

using namespace asttest;

namespace {

// Builds element assignments as trees inside a procedure, ends the procedure so that the
// vectoriser runs, and checks the lanes left in the resulting statements. A test opens a procedure
// with beginP, adds statements, then calls statements(), which closes the procedure and returns
// its body. A merged group keeps its first assignment, which carries the lane count, while the
// assignments it absorbed turn into NOP nodes. widths() condenses that into a list, where 4, -1,
// -1, -1 is one group of four and 0 is a store left scalar.
constexpr DTYPE SNG = DTYPE_BASE_SINGLE;

class AstVectorize : public AstTest {
protected:
    void SetUp() override {
        symtest::Target t;
        t.cpu = TARGET_CPU_686;
        t.backend = CORE_BACKEND_GAS;
        AstTest::SetUp();
        restart(t, IR_CAP_FPU_SSE | IR_CAP_BRANCH_INT | IR_CAP_SELFBOP_INT | IR_CAP_ADDR_SCALE);
        // Level 1 merges stores only. The test for horizontal additions raises the option to 2
        // itself, before its procedure is opened.
        core_SetOption(CORE_OPT_VECTORIZE, 1);
        keep = std::make_unique<KeepBodies>();
    }
    void TearDown() override {
        // Released while the base fixture is still up, the reverse of the order in SetUp.
        keep.reset();
        AstTest::TearDown();
    }
    SYMBOL* array(const char* name, DTYPE dtype, int64_t count = 16) {
        // Bounds are inclusive, so the default count of 16 gives elements 0 to 15.
        SYM_DIMENSION d{0, count - 1};
        return sym_AddVariable(name, nullptr, dtype, nullptr, 0, 1, &d, SYM_ATTR_SHARED, 0);
    }
    SYMBOL* scalar(const char* name, DTYPE dtype) { return global(name, dtype); }
    // array(i + k) as the parser builds an element of a fixed array
    AST_NODE* elem(SYMBOL* arr, SYMBOL* i, int64_t k) {
        // The index node takes a byte offset, so the element number is multiplied by the element
        // length: with a length of 4, k = 3 gives (i + 3) * 4. Consecutive values of k thus differ
        // only in the constant, which is what makes elements neighbours. Every call builds new
        // nodes, so no two statements share a subtree.
        AST_NODE* index = ast_NewBinaryOp(AST_OP_ADD, var(i), intc(k), nullptr, 0);
        AST_NODE* bytes = ast_NewBinaryOp(AST_OP_MUL, index, intc(arr->length), nullptr, 0);
        return ast_NewIndex(var(arr), bytes);
    }
    AST_NODE* assign(AST_NODE* dst, AST_NODE* src) { return ast_NewAssign(dst, src, 0); }
    AST_NODE* mul(AST_NODE* a, AST_NODE* b) { return ast_NewBinaryOp(AST_OP_MUL, a, b, nullptr, 0); }
    AST_NODE* add(AST_NODE* a, AST_NODE* b) { return ast_NewBinaryOp(AST_OP_ADD, a, b, nullptr, 0); }

    // The statements of P after its end, with the vectoriser run.
    std::vector<AST_NODE*> statements() {
        // Ending the procedure is what triggers the pass, so this is called once for each beginP,
        // after the last statement was added.
        ast_ProcEnd(false);
        return statementsOf(proc_);
    }
    void beginP() {
        // The running number gives P1, P2 and so on, which lets one test open several procedures
        // without a name clash.
        std::string name = "P" + std::to_string(++procs_);
        proc_ = proc({}, DTYPE_BASE_ANY, name.c_str());
        begin(proc_);
    }
    // The widths of the code statements (NOP for a merged one: -1).
    std::vector<int64_t> widths(const std::vector<AST_NODE*>& stmts) {
        // Labels, comments and declarations add no entry, so a position in this list need not be
        // the position of the statement in the body.
        std::vector<int64_t> out;
        for (AST_NODE* s : stmts) {
            if (s->cls == AST_CLASS_NOP) out.push_back(-1);
            else if (s->cls == AST_CLASS_ASSIGN) out.push_back(s->vector);
        }
        return out;
    }
    SYMBOL* proc_ = nullptr;
    int procs_ = 0;
    std::unique_ptr<KeepBodies> keep;
};

TEST_F(AstVectorize, FourConsecutiveSingleStoresBecomeOneOfFourLanesWithTheScalarRepeated) {
    SYMBOL* a = array("A", SNG);
    SYMBOL* b = array("B", SNG);
    SYMBOL* c = scalar("C", SNG);
    SYMBOL* i = scalar("I", INT);
    beginP();
    for (int k = 0; k < 4; ++k) ast_AddStatement(assign(elem(a, i, k), mul(elem(b, i, k), var(c))));
    std::vector<AST_NODE*> s = statements();
    EXPECT_EQ(widths(s), (std::vector<int64_t>{4, -1, -1, -1}));
    // The first statement of the group survives and its whole right side is widened with it. The
    // scalar c has no neighbours to load, so one value is repeated into all four lanes.
    AST_NODE* product = s[0]->r;
    ASSERT_EQ(product->cls, AST_CLASS_BOP);
    EXPECT_EQ(product->vector, 4);
    EXPECT_EQ(product->l->vector, 4) << "b(i) to b(i + 3)";
    ASSERT_EQ(product->r->cls, AST_CLASS_UOP);
    EXPECT_EQ(product->r->uop.op, AST_OP_SWZREP);
    EXPECT_EQ(product->r->vector, 4);
    EXPECT_EQ(product->r->l->vector, 0) << "c itself stays scalar";
}

TEST_F(AstVectorize, AFifthStoreStartsANewGroupAndDoubleValuesLeaveTwoLanes) {
    SYMBOL* a = array("A", SNG);
    SYMBOL* b = array("B", SNG);
    SYMBOL* c = scalar("C", SNG);
    SYMBOL* i = scalar("I", INT);
    beginP();
    for (int k = 0; k < 5; ++k) ast_AddStatement(assign(elem(a, i, k), mul(elem(b, i, k), var(c))));
    // Four lanes is the limit for SINGLE, and the fifth store has no partner, so it stays scalar
    // with 0 rather than 1.
    EXPECT_EQ(widths(statements()), (std::vector<int64_t>{4, -1, -1, -1, 0}));

    SYMBOL* da = array("DA", DBL);
    SYMBOL* db = array("DB", DBL);
    SYMBOL* dc = scalar("DC", DBL);
    beginP();
    for (int k = 0; k < 4; ++k) ast_AddStatement(assign(elem(da, i, k), mul(elem(db, i, k), var(dc))));
    // A full group covers 16 bytes in both cases: four SINGLE of 4 bytes or two DOUBLE of 8. Four
    // DOUBLE stores therefore give two groups.
    EXPECT_EQ(widths(statements()), (std::vector<int64_t>{2, -1, 2, -1}));
}

TEST_F(AstVectorize, AGapOrTheSameElementIsNotMerged) {
    SYMBOL* a = array("A", SNG);
    SYMBOL* b = array("B", SNG);
    SYMBOL* c = scalar("C", SNG);
    SYMBOL* i = scalar("I", INT);
    // With 2 the element i + 1 is missing between the stores, with 0 both write element i. Neither
    // pair forms a run of neighbours.
    for (int second : {2, 0}) {
        beginP();
        ast_AddStatement(assign(elem(a, i, 0), mul(elem(b, i, 0), var(c))));
        ast_AddStatement(assign(elem(a, i, second), mul(elem(b, i, second), var(c))));
        EXPECT_EQ(widths(statements()), (std::vector<int64_t>{0, 0})) << second;
    }
}

TEST_F(AstVectorize, ALabelEndsAGroupWhileMarksAndDeclarationsDoNot) {
    SYMBOL* a = array("A", SNG);
    SYMBOL* b = array("B", SNG);
    SYMBOL* c = scalar("C", SNG);
    SYMBOL* i = scalar("I", INT);
    beginP();
    ast_AddStatement(assign(elem(a, i, 0), mul(elem(b, i, 0), var(c))));
    // Neither node touches the array, so the group stays open across them and the store to element
    // 1 still joins.
    ast_AddStatement(ast_NewComment("between"));
    ast_AddStatement(ast_NewDeclaration(scalar("D", INT), false));
    ast_AddStatement(assign(elem(a, i, 1), mul(elem(b, i, 1), var(c))));
    // a jump to this label must not skip a store merged above it
    ast_AddStatement(ast_NewLabel(sym_AddLabel("TARGET", SYM_LABEL_DECLARE), false));
    // Elements 2 and 3 would continue the run 0, 1 up to four lanes, so the result of two pairs
    // can only come from the label.
    ast_AddStatement(assign(elem(a, i, 2), mul(elem(b, i, 2), var(c))));
    ast_AddStatement(assign(elem(a, i, 3), mul(elem(b, i, 3), var(c))));
    EXPECT_EQ(widths(statements()), (std::vector<int64_t>{2, -1, 2, -1}));
}

TEST_F(AstVectorize, AStoreThatReadsWhatTheGroupWritesIsNotMerged) {
    SYMBOL* a = array("A", SNG);
    SYMBOL* c = scalar("C", SNG);
    SYMBOL* i = scalar("I", INT);
    beginP();
    ast_AddStatement(assign(elem(a, i, 1), mul(elem(a, i, 0), var(c))));
    // Reads a(i + 1), which the statement before has just written. A merged load would fetch both
    // sources before either store: with a(i) = 1 and c = 2 the scalar code puts 4 into a(i + 2),
    // the merged one would use the old a(i + 1).
    ast_AddStatement(assign(elem(a, i, 2), mul(elem(a, i, 1), var(c))));
    EXPECT_EQ(widths(statements()), (std::vector<int64_t>{0, 0}));
}

TEST_F(AstVectorize, DifferentOperationsAreNotMerged) {
    SYMBOL* a = array("A", SNG);
    SYMBOL* b = array("B", SNG);
    SYMBOL* c = scalar("C", SNG);
    SYMBOL* i = scalar("I", INT);
    beginP();
    ast_AddStatement(assign(elem(a, i, 0), mul(elem(b, i, 0), var(c))));
    // Targets and sources are neighbours here, so the operator alone keeps the two apart.
    ast_AddStatement(assign(elem(a, i, 1), add(elem(b, i, 1), var(c))));
    EXPECT_EQ(widths(statements()), (std::vector<int64_t>{0, 0}));
}

TEST_F(AstVectorize, Level2AddsConsecutiveElementsHorizontally) {
    core_SetOption(CORE_OPT_VECTORIZE, 2);
    SYMBOL* a = array("A", SNG);
    SYMBOL* x = scalar("X", SNG);
    SYMBOL* i = scalar("I", INT);
    beginP();
    // The tree leans left, ((a0 + a1) + a2) + a3, as a chain of additions without brackets does.
    AST_NODE* sum = add(add(add(elem(a, i, 0), elem(a, i, 1)), elem(a, i, 2)), elem(a, i, 3));
    ast_AddStatement(assign(var(x), sum));
    // a declaration with its value absorbs nothing but is added up as well
    SYMBOL* y = sym_AddVariable("Y", nullptr, SNG, nullptr, 0, 0, nullptr, 0, 0);
    // Declaration and assignment are linked into one statement. The loop below keeps only the
    // assignments, so s holds the one to x first and then the one to y.
    ast_AddStatement(ast_Link(ast_NewDeclaration(y, false), assign(var(y), add(elem(a, i, 4), elem(a, i, 5))), 0));
    std::vector<AST_NODE*> s;
    for (AST_NODE* n : statements())
        if (n->cls == AST_CLASS_ASSIGN) s.push_back(n);
    ASSERT_EQ(s.size(), 2u);
    // Four terms give four lanes and two terms give two. The chain of additions is replaced by a
    // single HADD over one wide element load.
    for (auto [assignment, lanes] : {std::pair{s[0], 4}, std::pair{s[1], 2}}) {
        AST_NODE* value = assignment->r;
        ASSERT_EQ(value->cls, AST_CLASS_UOP);
        EXPECT_EQ(value->uop.op, AST_OP_HADD);
        EXPECT_EQ(value->vector, lanes);
        ASSERT_EQ(value->l->cls, AST_CLASS_IDX);
        EXPECT_EQ(value->l->vector, lanes);
        EXPECT_EQ(assignment->vector, 0) << "the sum itself is one value";
    }
}

TEST_F(AstVectorize, Level1LeavesSumsAlone) {
    SYMBOL* a = array("A", SNG);
    SYMBOL* x = scalar("X", SNG);
    SYMBOL* i = scalar("I", INT);
    beginP();
    ast_AddStatement(assign(var(x), add(elem(a, i, 0), elem(a, i, 1))));
    std::vector<AST_NODE*> s = statements();
    ASSERT_EQ(s.size(), 1u);
    // The sum of two neighbours that level 2 would turn into HADD remains a plain binary
    // operation.
    EXPECT_EQ(s[0]->r->cls, AST_CLASS_BOP);
}

}  // namespace
