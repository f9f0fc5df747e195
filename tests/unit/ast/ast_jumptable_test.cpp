// Jump tables per code generator, and the GOSUB trees in both modes: what
// reaches the code generator, in order.
#include <algorithm>

#include "ast_fixture.hpp"
#include "symbols/sym_enum.hpp"

using namespace asttest;

namespace {

// These tests put jump-table and GOSUB trees into small procedure bodies and compare the recorded
// lines that come out when the body ends. A test chooses its backend first, opens a procedure,
// declares its selector and labels, adds the statements and then calls end(), which returns the
// lines. The checks work on line prefixes and on positions, so they fix the order of the output
// without spelling out each line. The recorded text is printed when a check fails.
class AstJumpTable : public AstTest {
protected:
    // Restarts the fixture for the given backend and dialect. The tests declare the symbols they
    // go on to use after this call. Only the 32-bit GAS backend has its CPU set here; the others
    // keep the default of the Target.
    void useBackend(int64_t backend, int64_t lang = DIALECT_ZV) {
        symtest::Target t;
        t.backend = backend;
        t.lang = lang;
        if (backend == CORE_BACKEND_GAS) t.cpu = TARGET_CPU_686;
        restart(t, IR_CAP_FLOAT_IMM | IR_CAP_OPS_BY_QUERY);
    }
    SYMBOL* label(const char* name) { return sym_AddLabel(name, SYM_LABEL_DECLARE); }
    SYMBOL* selector() { return sym_AddVariable("SEL", nullptr, DTYPE_BASE_UINTEGER, nullptr, 0, 0, nullptr, 0, 0); }

    // The lines of a body holding one jump table over the cases, the labels
    // placed after it.
    Lines table(const std::vector<int64_t>& values, int64_t bias, int64_t span) {
        // Labels are named by position and not by value: for the values 0, 2, 4 the value 2 goes
        // to C1. They are declared before the table because the table refers to them, and placed
        // only after it.
        SYMBOL* p = proc({}, DTYPE_BASE_ANY, "P");
        begin(p);
        SYMBOL* sel = selector();
        std::vector<SYMBOL*> labels;
        for (size_t i = 0; i < values.size(); ++i) labels.push_back(label(("C" + std::to_string(i)).c_str()));
        SYMBOL* def = label("DEF");
        // The loop made one label per value, so both arrays have the length passed here. With no
        // values the count is 0 and only the default label is left.
        ast_AddStatement(ast_NewJumpTable(sel, values.data(), labels.data(), static_cast<int64_t>(values.size()),
                                          def, bias, span));
        for (SYMBOL* l : labels) ast_AddStatement(ast_NewLabel(l, false));
        ast_AddStatement(ast_NewLabel(def, false));
        return end();
    }
    static bool has(const Lines& lines, const std::string& prefix) {
        return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(prefix, 0) == 0; });
    }
    // A line that is not found gives lines.size(), so comparing the result with body.size() tests
    // for presence, and a missing line sorts after every line that was found.
    static size_t indexOf(const Lines& lines, const std::string& prefix, size_t from = 0) {
        for (size_t i = from; i < lines.size(); ++i)
            if (lines[i].rfind(prefix, 0) == 0) return i;
        return lines.size();
    }
    // Counts matching lines, and a prefix matches only at the very start of a line.
    static size_t count(const Lines& lines, const std::string& prefix) {
        return static_cast<size_t>(
            std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(prefix, 0) == 0; }));
    }
};

TEST_F(AstJumpTable, TheCGeneratorGetsTheCasesRelativeToTheBias) {
    // With bias 5 the relative values 0, 2 and 4 stand for the selectors 5, 7 and 9. The span 4 is
    // the largest relative value.
    Lines body = table({0, 2, 4}, 5, 4);
    EXPECT_TRUE(has(body, "JumpTable SEL count 3 default DEF bias 5 span 4 0:C0 2:C1 4:C2")) << irrec::text();
    EXPECT_FALSE(has(body, "JumpIndirect"));
}

TEST_F(AstJumpTable, AnEmptyTableStillReachesTheCGeneratorButIsAJumpOnLlvm) {
    // An empty table is given the span -1, since it has no largest relative value.
    EXPECT_TRUE(has(table({}, 1, -1), "JumpTable SEL count 0 default DEF")) << irrec::text();
    useBackend(CORE_BACKEND_LLVM);
    Lines body = table({}, 1, -1);
    EXPECT_FALSE(has(body, "JumpTable")) << irrec::text();
    EXPECT_TRUE(has(body, "Branch JMP DEF")) << irrec::text();
}

TEST_F(AstJumpTable, The32BitGeneratorChecksTheRangeAndJumpsThroughItsOwnTable) {
    useBackend(CORE_BACKEND_GAS);
    // The selectors 3 and 4 are the cases here: bias 3 plus the values 0 and 1.
    Lines body = table({0, 1}, 3, 1);
    size_t check = indexOf(body, "BinaryOp > ");
    size_t jump = indexOf(body, "JumpIndirect");
    size_t data = indexOf(body, "JumpTable");
    ASSERT_LT(data, body.size()) << irrec::text();
    EXPECT_LT(check, jump) << irrec::text();
    EXPECT_LT(jump, data) << irrec::text();
    // The comparison names DEF, so a selector outside the range leaves for the default before the
    // indirect jump reads the table.
    EXPECT_NE(body[check].find("DEF"), std::string::npos) << body[check];
    EXPECT_NE(body[data].find(" table "), std::string::npos) << body[data];
}

TEST_F(AstJumpTable, OnGosubMakesItsFrameOnlyOnThePathsToATarget) {
    useBackend(CORE_BACKEND_GCC, DIALECT_QB);
    SYMBOL* p = proc({}, DTYPE_BASE_ANY, "P");
    begin(p);
    SYMBOL* sel = selector();
    SYMBOL* targets[2] = {label("A"), label("B")};
    int64_t values[2] = {0, 1};
    SYMBOL* after = sym_AddLabel(nullptr, SYM_LABEL_DECLARE);
    // The same label is the table's default and the end of the statement, so a selector other than
    // 1 or 2 (bias 1 plus 0 or 1) just continues behind it.
    ast_BuildOnGosub(p, ast_NewJumpTable(sel, values, targets, 2, after, 1, 1), after);
    ast_AddStatement(ast_NewLabel(after, true));
    for (SYMBOL* t : targets) ast_AddStatement(ast_NewLabel(t, false));
    Lines body = end();
    size_t dispatch = indexOf(body, "JumpTable");
    ASSERT_LT(dispatch, body.size()) << irrec::text();
    // the table's default goes past the statement with nothing pushed; each
    // target's own path pushes its frame
    EXPECT_GT(indexOf(body, "Call ZV_GOSUBPUSH"), dispatch) << irrec::text();
    // Two targets give two pushes; a third would mean that the default path pushes a frame too.
    EXPECT_EQ(count(body, "Call ZV_GOSUBPUSH"), 2u) << irrec::text();
    // An entry leading straight to A would skip the push, so the table must name some other label
    // for value 0. A itself is reached from a comparison, as the next check shows.
    EXPECT_EQ(body[dispatch].find(" 0:A"), std::string::npos) << body[dispatch];
    EXPECT_TRUE(std::any_of(body.begin(), body.end(), [](const std::string& l) {
        return l.rfind("BinaryOp == ", 0) == 0 && l.find("goto A") != std::string::npos;
    })) << irrec::text();
}

TEST_F(AstJumpTable, NativeGosubCallsItsLabelAndReturnsWithRet) {
    useBackend(CORE_BACKEND_GAS, DIALECT_QB);
    SYMBOL* p = proc({}, DTYPE_BASE_ANY, "P");
    begin(p);
    SYMBOL* sub = label("S");
    ast_BuildGosub(p, sub);
    ast_AddStatement(ast_NewLabel(sub, false));
    // The null argument is a plain RETURN, without a label to go to.
    EXPECT_TRUE(ast_BuildGosubReturn(p, nullptr));
    Lines body = end();
    EXPECT_TRUE(has(body, "Branch CALL S")) << irrec::text();
    EXPECT_TRUE(has(body, "GosubReturn")) << irrec::text();
    EXPECT_FALSE(has(body, "Call ZV_GOSUBPUSH")) << irrec::text();
    EXPECT_TRUE(sub->lbl.gosub);
}

TEST_F(AstJumpTable, The64BitGeneratorPushesAndPopsReturnAddressesNatively) {
    useBackend(CORE_BACKEND_GAS64, DIALECT_QB);
    SYMBOL* p = proc({}, DTYPE_BASE_ANY, "P");
    begin(p);
    SYMBOL* sel = selector();
    SYMBOL* targets[1] = {label("A")};
    int64_t values[1] = {0};
    SYMBOL* after = sym_AddLabel(nullptr, SYM_LABEL_DECLARE);
    SYMBOL* back = label("BACK");
    // One case with value 0, bias 1 and span 0: only selector 1 reaches the target.
    ast_BuildOnGosub(p, ast_NewJumpTable(sel, values, targets, 1, after, 1, 0), after);
    ast_AddStatement(ast_NewLabel(after, true));
    ast_AddStatement(ast_NewLabel(targets[0], false));
    EXPECT_TRUE(ast_BuildGosubReturn(p, back));
    ast_AddStatement(ast_NewLabel(back, false));
    Lines body = end();
    // ON ... GOSUB pushes the return address and jumps; RETURN to a label drops it
    size_t push = indexOf(body, "StackPushPop PUSH");
    EXPECT_LT(push, body.size()) << irrec::text();
    // The search starts at the push, so a jump to A placed before it does not count. If the push
    // is missing, the search starts at the end and fails as well.
    EXPECT_LT(indexOf(body, "Branch JMP A", push), body.size()) << irrec::text();
    EXPECT_LT(indexOf(body, "StackPushPop POP 8"), body.size()) << irrec::text();
    EXPECT_FALSE(has(body, "Call ZV_GOSUBPUSH")) << irrec::text();
    EXPECT_FALSE(has(body, "Call ZV_GOSUBPOP")) << irrec::text();
    EXPECT_TRUE(targets[0]->lbl.gosub);
    EXPECT_EQ(symtest::diagnostics.find("error 21"), std::string::npos) << symtest::diagnostics;
}

TEST_F(AstJumpTable, ANativeReturnWithoutAGosubSetsError16) {
    useBackend(CORE_BACKEND_GAS, DIALECT_QB);
    SYMBOL* p = proc({}, DTYPE_BASE_ANY, "P");
    begin(p);
    EXPECT_TRUE(ast_BuildGosubReturn(p, nullptr));
    Lines body = end();
    // Each search starts where the previous one stopped, and a miss passes body.size() on to the
    // next. The single check at the end therefore covers all three lines and their order.
    size_t test = indexOf(body, "BinaryOp ==");
    size_t ret = indexOf(body, "GosubReturn", test);
    size_t error = indexOf(body, "QueueArgument 16", ret);
    EXPECT_LT(error, body.size()) << "no active GOSUB: the counter is 0 and the path sets error 16\n" << irrec::text();
}

}  // namespace
