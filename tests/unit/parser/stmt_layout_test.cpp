// The code the block statements lay out: what the first test of a FOR folds
// to, where its wrap guard stands, what SELECT CASE compares, and the order
// of the labels, jumps and scopes of IF, DO and WHILE.
#include <map>
#include <string>
#include <vector>

#include "core/backend_id.hpp"
#include "parser_fixture.hpp"

namespace {

using parsertest::ParserTest;
using Shape = std::vector<std::string>;

class StmtLayout : public ParserTest {
protected:
    void SetUp() override {
        ParserTest::SetUp();
        core_SetOption(CORE_OPT_STACKSIZE, 1024 * 1024);
        // the shapes of an optimised build (gcc at -O 0 has no fast step)
        core_SetOption(CORE_OPT_OPTLEVEL, 1);
    }
    void TearDown() override {
        core_SetOption(CORE_OPT_OPTLEVEL, 0);
        ParserTest::TearDown();
    }
    // The parsed statements as a short layout: labels numbered in the order
    // they are met ("L0:"), jumps and compare-and-branch statements to them,
    // "{" and "}" for block scopes, assignments as infix text.
    Shape shape() {
        std::map<const SYMBOL*, int> numbers;
        auto label = [&](const SYMBOL* s) {
            auto it = numbers.find(s);
            if (it == numbers.end()) it = numbers.emplace(s, static_cast<int>(numbers.size())).first;
            return "L" + std::to_string(it->second);
        };
        Shape out;
        const AST_NODE* s = mark ? mark->next : (astCtx.proc ? astCtx.proc->l : nullptr);
        for (; s; s = s->next) {
            switch (s->cls) {
                case AST_CLASS_DBG: case AST_CLASS_DECL: case AST_CLASS_NOP: break;
                case AST_CLASS_LABEL: out.push_back(label(s->sym) + ":"); break;
                case AST_CLASS_BRANCH: out.push_back("goto " + label(s->br.label)); break;
                case AST_CLASS_SCOPE_BREAK: out.push_back("break " + label(s->sym)); break;
                case AST_CLASS_SCOPEBEGIN: out.push_back("{"); break;
                case AST_CLASS_SCOPEEND: out.push_back("}"); break;
                case AST_CLASS_BOP:
                    if (s->bop.label) {
                        out.push_back("if " + parsertest::treeText(s->l) + " " + ast_OpName(s->bop.op) + " " +
                                      parsertest::treeText(s->r) + " goto " + label(s->bop.label));
                        break;
                    }
                    [[fallthrough]];
                default: out.push_back(parsertest::treeText(s)); break;
            }
        }
        return out;
    }
    // The shape with each unsigned "room < step" test written as "guard".
    Shape guarded() {
        Shape s = shape();
        for (std::string& l : s) {
            size_t at = l.find(" < ");
            if (l.rfind("if cv(", 0) == 0 && at != std::string::npos) l = "guard" + l.substr(l.rfind(" goto "));
        }
        return s;
    }
    // Statements of the shape that start with the prefix.
    static size_t count(const Shape& shape, const std::string& prefix) {
        size_t n = 0;
        for (const std::string& l : shape) n += l.rfind(prefix, 0) == 0;
        return n;
    }
};

TEST_F(StmtLayout, AForWhoseConstantBoundsFailJumpsPastTheLoop) {
    parse("for i as integer = 1 to 0\nnext\n");
    // outer scope, start, the folded first test, the fast step's increment,
    // body, the fast step while the counter lies below the end, the last
    // increment, exit
    EXPECT_EQ(shape(), (Shape{"{", "I = 1", "goto L0", "L1:", "I = (I + 1)", "L2:", "{", "}", "L3:", "if I < 0 goto L1",
                              "I = (I + 1)", "L0:", "}"}));
    EXPECT_EQ(errors(), "");
}

TEST_F(StmtLayout, AForWhoseConstantBoundsHoldEntersItsBodyAtOnce) {
    parse("for i as integer = 1 to 10\nnext\n");
    // the one jump goes over the fast step's increment into the body
    EXPECT_EQ(shape(), (Shape{"{", "I = 1", "goto L0", "L1:", "I = (I + 1)", "L0:", "{", "}", "L2:",
                              "if I < 10 goto L1", "I = (I + 1)", "L3:", "}"}));
}

TEST_F(StmtLayout, AForWithAVariableEndTestsFirstAndKeepsTheEndOnce) {
    parse("dim n as integer\nfor i as integer = 1 to n\nnext\n");
    // the end itself bounds a step of one; past it the increment and the
    // end test, which brings a counter wrapped around at the type's end back
    EXPECT_EQ(shape(), (Shape{"{", "I = 1", "link(DECL; TMP$2 = N)", "goto L0", "L1:", "I = (I + 1)", "L2:", "{", "}",
                              "L3:", "if I < TMP$2 goto L1", "I = (I + 1)", "L0:", "if I <= TMP$2 goto L2", "L4:",
                              "}"}));
}

TEST_F(StmtLayout, AConstantStepDownTakesTheFastStepAboveItsBound) {
    parse("dim n as integer\nfor i as integer = n to 1 step -2\nnext\n");
    // 1 + (2 - 1): above it one more step stays at 1 or above; the counter
    // cannot wrap, so past the fast step the loop ends after the increment,
    // and the first test is of the start value
    EXPECT_EQ(shape(), (Shape{"{", "I = N", "if I >= 1 goto L0", "goto L1", "L2:", "I = (I + -2)", "L0:", "{", "}",
                              "L3:", "if I > 2 goto L2", "I = (I + -2)", "L1:", "}"}));
}

TEST_F(StmtLayout, AStepThatCanWrapTheCounterIsGuardedBeforeTheIncrement) {
    parse("for b as ubyte = 0 to 250 step 200\nnext\n");
    // below 51 one more step stays at 250 or below; otherwise (255 - b) <
    // 200 leaves the loop before b would pass 255, and a step that does not
    // leaves it too, past the end
    EXPECT_EQ(guarded(), (Shape{"{", "B = 0", "goto L0", "L1:", "B = cv((cv(B) + 200))", "L0:", "{", "}", "L2:",
                                "guard goto L1", "guard goto L3", "B = cv((cv(B) + 200))", "L3:", "}"}));
    EXPECT_EQ(count(shape(), "if cv(B) < 51 goto"), 1u) << ::testing::PrintToString(shape());
}

TEST_F(StmtLayout, AVariableStepPicksGuardAndTestByItsSignAtRunTime) {
    parse("dim s as integer\nfor i as integer = 1 to 9 step s\nnext\n");
    // before the loop the range of counters whose next step stays inside
    // the end value, by the step's sign: its base and its width (0 when
    // empty); after the body one compare of the counter's distance from the
    // base takes the fast step; past it the guard and the test of the
    // step's direction, each chosen by its sign
    EXPECT_EQ(guarded(),
              (Shape{"{", "I = 1", "link(DECL; TMP$2 = S)", "link(DECL; TMP$3 = (TMP$2 >= 0))",
                     "link(DECL; TMP$4 = 9223372036854775808)", "link(DECL; TMP$5 = 0)", "if TMP$3 == 0 goto L0",
                     "if (cv(TMP$2) + 18446744073709551615) > 9223372036854775817 goto L1",
                     "TMP$5 = cv((cv(NEG((cv(TMP$2) + 18446744073709551615))) + 9223372036854775817))", "goto L1",
                     "L0:", "TMP$4 = cv((cv(NEG(cv(TMP$2))) + 9))",
                     "if NOT(cv(TMP$2)) > 9223372036854775798 goto L1",
                     "TMP$5 = cv((cv(NEG(NOT(cv(TMP$2)))) + 9223372036854775798))", "L1:", "goto L2", "L3:",
                     "I = (I + TMP$2)", "L4:", "{", "}", "L5:", "if (cv(I) - cv(TMP$4)) < cv(TMP$5) goto L3",
                     "if TMP$3 <> 0 goto L6", "guard goto L7", "goto L8", "L6:", "guard goto L7", "L8:",
                     "I = (I + TMP$2)", "L2:", "if TMP$3 <> 0 goto L9", "if I >= 9 goto L4", "goto L7", "L9:",
                     "if I <= 9 goto L4", "L7:", "}"}));
}

// gcc at -O 0: the increment and the end test after the body, nothing before it.
class StmtLayoutGccO0 : public StmtLayout {
protected:
    void SetUp() override {
        StmtLayout::SetUp();
        core_SetOption(CORE_OPT_OPTLEVEL, 0);
        ASSERT_TRUE(core_BackendIsC());
    }
};

TEST_F(StmtLayoutGccO0, AForWithAVariableEndTestsItAfterTheIncrement) {
    parse("dim n as integer\nfor i as integer = 1 to n\nnext\n");
    EXPECT_EQ(shape(), (Shape{"{", "I = 1", "link(DECL; TMP$2 = N)", "goto L0", "L1:", "{", "}", "L2:", "I = (I + 1)",
                              "L0:", "if I <= TMP$2 goto L1", "L3:", "}"}));
    EXPECT_EQ(errors(), "");
}

TEST_F(StmtLayoutGccO0, ConstantBoundsStillFoldTheFirstTest) {
    parse("for i as integer = 1 to 10\nnext\n");
    EXPECT_EQ(shape(), (Shape{"{", "I = 1", "L0:", "{", "}", "L1:", "I = (I + 1)", "L2:", "if I <= 10 goto L0", "L3:",
                              "}"}));
}

TEST_F(StmtLayoutGccO0, TheWrapGuardStandsBeforeTheIncrement) {
    parse("for b as ubyte = 0 to 250 step 200\nnext\n");
    EXPECT_EQ(guarded(), (Shape{"{", "B = 0", "L0:", "{", "}", "L1:", "guard goto L2", "B = cv((cv(B) + 200))", "L3:",
                                "if cv(B) <= 250 goto L0", "L2:", "}"}));
}

TEST_F(StmtLayoutGccO0, AVariableStepChoosesGuardAndTestBySign) {
    parse("dim s as integer\nfor i as integer = 1 to 9 step s\nnext\n");
    EXPECT_EQ(guarded(), (Shape{"{", "I = 1", "link(DECL; TMP$2 = S)", "link(DECL; TMP$3 = (TMP$2 >= 0))", "goto L0",
                                "L1:", "{", "}", "L2:", "if TMP$3 <> 0 goto L3", "guard goto L4", "goto L5", "L3:",
                                "guard goto L4", "L5:", "I = (I + TMP$2)", "L0:", "if TMP$3 <> 0 goto L6",
                                "if I >= 9 goto L1", "goto L4", "L6:", "if I <= 9 goto L1", "L4:", "}"}));
}

TEST_F(StmtLayout, APointerCounterAndAFloatingCounterWithAKnownDirectionKeepTheirTest) {
    parse("dim p as integer ptr, q as integer ptr\nfor p = q to q + 4\nnext\n");
    EXPECT_EQ(count(shape(), "if P <= "), 1u) << ::testing::PrintToString(shape());
    EXPECT_EQ(count(shape(), "if P < "), 0u) << ::testing::PrintToString(shape());
    parse("dim d as double\nfor d = 0 to 1 step 0.25\nnext\n");
    EXPECT_EQ(count(shape(), "if D <= "), 1u) << ::testing::PrintToString(shape());
}

TEST_F(StmtLayout, AFloatingCounterWithAVariableStepComparesOnceBySign) {
    parse("dim s as double, d as double\nfor d = 0 to 1 step s\nnext\n");
    // sign = 1 or -1 by the step's sign, then d * sign <= end * sign
    Shape s = shape();
    EXPECT_EQ(count(s, "if (D * TMP$"), 1u) << ::testing::PrintToString(s);
    EXPECT_EQ(count(s, "if D "), 0u) << ::testing::PrintToString(s);
}

TEST_F(StmtLayout, SelectComparesAPlainVariableItself) {
    parse("dim x as integer\nselect case x\ncase 1\ncase 2\nend select\n");
    EXPECT_EQ(count(shape(), "if X "), 2u) << ::testing::PrintToString(shape());
    EXPECT_EQ(count(shape(), "if TMP"), 0u) << ::testing::PrintToString(shape());
}

TEST_F(StmtLayout, SelectTestsItemsThroughATemporaryOfTheSelector) {
    parse("dim x as integer\nselect case x + 1\ncase 1, 3 to 4\ncase else\nend select\n");
    // an item other than the last enters the body on a match, the last one
    // goes on to the next CASE line when it fails
    EXPECT_EQ(shape(), (Shape{"{", "link(DECL; TMP$2 = (X + 1))", "if TMP$2 == 1 goto L0", "L1:",
                              "if TMP$2 < 3 goto L2", "if TMP$2 > 4 goto L2", "L0:", "{", "}", "goto L3", "L2:", "{",
                              "}", "L4:", "L3:", "}"}));
}

TEST_F(StmtLayout, BlockIfChainsItsPartsThroughTheirLabels) {
    parse("dim a as integer\nif a then\n a = 1\nelseif a = 2 then\n a = 3\nelse\n a = 4\nend if\n");
    EXPECT_EQ(shape(), (Shape{"if A == 0 goto L0", "{", "A = 1", "}", "goto L1", "L0:", "if A <> 2 goto L2", "{",
                              "A = 3", "}", "goto L1", "L2:", "{", "A = 4", "}", "L1:"}));
    EXPECT_EQ(errors(), "");
}

TEST_F(StmtLayout, LoopConditionsStandOutsideTheBodyScope) {
    parse("dim a as integer\ndo\n a = 1\nloop until a\n");
    EXPECT_EQ(shape(), (Shape{"L0:", "{", "A = 1", "}", "L1:", "if A == 0 goto L0", "L2:"}));
}

}  // namespace
