// The expression parser on trees: one level per precedence, associativity,
// the unary operators, the flags that end an expression early, the
// substitutes of missing operands, and the nesting and chain limits.
#include <string>

#include "parser/parser_expr.hpp"
#include "parser/parser_stmt.hpp"
#include "parser_fixture.hpp"

namespace {

using parsertest::ParserDeprecatedTest;
using parsertest::ParserTest;

// Checks how expressions are parsed by comparing the text of the resulting trees and the
// diagnostics. The two tables hold expressions or statements that are wrapped in a small program,
// parsed, and read back through statements(), where each statement is one string. Further tests
// call the expression parser directly to see at which token it stops, or generate very long
// sources to cross its nesting and chain limits.
struct TreeCase {
    const char* source;
    const char* tree;
};

class ExprTree : public ParserDeprecatedTest, public ::testing::WithParamInterface<TreeCase> {};

TEST_P(ExprTree, Shape) {
    const TreeCase& c = GetParam();
    // The four assignments on the first line fill indexes 0 to 3, which puts the expression under
    // test at index 4.
    parse(std::string("a = 1 : b = 2 : c = 3 : d = 4\nx = ") + c.source + "\n");
    std::vector<std::string> all = statements();
    // Fatal on purpose, since all[4] is read next; the diagnostics are printed to explain a
    // missing statement.
    ASSERT_EQ(all.size(), 5u) << errors();
    EXPECT_EQ(all[4], std::string("X = ") + c.tree) << c.source;
    EXPECT_EQ(errors(), "") << c.source;
}

// Each row pairs neighbouring operators so that a wrong level changes the parentheses. SHL binds
// tighter than +, and MOD looser than \, which is itself looser than *. Powers group from the left
// and become runtime calls with converted operands. NOT binds looser than a comparison, and "not a
// = b" turns into the opposite comparison, A <> B.
INSTANTIATE_TEST_SUITE_P(
    Precedence, ExprTree,
    ::testing::Values(TreeCase{"a + b * c", "(A + (B * C))"}, TreeCase{"a * b + c", "((A * B) + C)"},
                      TreeCase{"a - b - c", "((A - B) - C)"},
                      TreeCase{"a ^ b ^ c", "cv(ZV_POW(ZV_POW(cv(A), cv(B)), cv(C)))"},
                      TreeCase{"-a ^ b", "cv(NEG(ZV_POW(cv(A), cv(B))))"}, TreeCase{"-a * b", "(NEG(A) * B)"},
                      TreeCase{"a \\ b * c", "(A \\ (B * C))"}, TreeCase{"a mod b * c", "(A MOD (B * C))"},
                      TreeCase{"a mod b \\ c", "(A MOD (B \\ C))"}, TreeCase{"a shl b + c", "((A SHL B) + C)"},
                      TreeCase{"a + b shl c", "(A + (B SHL C))"}, TreeCase{"a = b + c", "(A == (B + C))"},
                      TreeCase{"a = b = c", "((A == B) == C)"}, TreeCase{"not a = b", "(A <> B)"},
                      TreeCase{"not a + b", "NOT((A + B))"}, TreeCase{"not a and b", "(NOT(A) AND B)"},
                      TreeCase{"a or b and c", "(A OR (B AND C))"}, TreeCase{"a xor b or c", "(A XOR (B OR C))"},
                      TreeCase{"a eqv b imp c", "((A EQV B) IMP C)"}, TreeCase{"(a + b) * c", "((A + B) * C)"},
                      TreeCase{"a * (b + c)", "(A * (B + C))"}, TreeCase{"((((a))))", "A"},
                      TreeCase{"+a", "A"},
                      TreeCase{"a + b < c * d", "((A + B) < (C * D))"}));

// Each statement of a line and of the next lines, with the constants folded.
TEST_F(ParserDeprecatedTest, ConstantsFoldAsTheyAreBuilt) {
    // The values expose the grouping: (2 ^ 3) ^ 2 is 64, where grouping from the right would give
    // 512; -(2 ^ 2) is -4; and 17 mod (5 * 2) is 7, where working from the left would give 4.
    parse("x = 2 ^ 3 ^ 2 : y = -2 ^ 2 : z = 1 + 2 * 3\nw = 17 mod 5 * 2\n");
    std::vector<std::string> all = statements();
    ASSERT_EQ(all.size(), 4u) << errors();
    EXPECT_EQ(all[0], "X = 64");
    EXPECT_EQ(all[1], "Y = -4");
    EXPECT_EQ(all[2], "Z = 7");
    EXPECT_EQ(all[3], "W = 7");
}

struct ExprErrorCase {
    const char* source;
    const char* tree;          // the statement built all the same
    // The complete text expected, so a second error for the same statement fails the row.
    const char* diagnostics;
};

class ExprRecovery : public ParserDeprecatedTest, public ::testing::WithParamInterface<ExprErrorCase> {};

TEST_P(ExprRecovery, SubstituteAndOneError) {
    const ExprErrorCase& c = GetParam();
    parse(std::string("a = 1\n") + c.source + "\n");
    std::vector<std::string> all = statements();
    ASSERT_EQ(all.size(), 2u) << errors();
    EXPECT_EQ(all[1], c.tree) << c.source;
    EXPECT_EQ(errors(), c.diagnostics) << c.source;
}

// A binary operator without its right operand leaves the left one, so "a +" yields A. A unary
// operator, empty parentheses or mismatched types yield 0.
INSTANTIATE_TEST_SUITE_P(
    MissingOperands, ExprRecovery,
    ::testing::Values(ExprErrorCase{"x = a +", "X = A", "src.bas(2) error 9: Expected expression\n"},
                      ExprErrorCase{"x = -", "X = 0", "src.bas(2) error 9: Expected expression\n"},
                      ExprErrorCase{"x = not", "X = 0", "src.bas(2) error 9: Expected expression\n"},
                      ExprErrorCase{"x = (a", "X = A", "src.bas(2) error 7: Expected ')'\n"},
                      ExprErrorCase{"x = ()", "X = 0", "src.bas(2) error 9: Expected expression, found ')'\n"},
                      // one error per statement: the missing ")" is not shown
                      ExprErrorCase{"x = (a +", "X = A", "src.bas(2) error 9: Expected expression\n"},
                      ExprErrorCase{"x = \"s\" * a", "X = 0", "src.bas(2) error 20: Type mismatch\n"}));

// "=" ends the expression under PARSER_EXPR_EQENDS, except inside
// parentheses; ">" likewise under PARSER_EXPR_GTENDS, and ">=" is then two
// tokens.
TEST_F(ParserDeprecatedTest, EqualsAndGreaterCanEndTheExpression) {
    openText("a = 1 : b = 2\n1 = 2\n(1 = 2) = 3\n32>=5\n");
    // Consumes the first line only as far as its end; the skip that follows steps onto the "1" of
    // the second line.
    parser_StatementList();
    lex_SkipToken(0);
    AST_NODE* t = parser_ExpressionNoEquals();
    EXPECT_EQ(parsertest::treeText(t), "1");
    EXPECT_EQ(lex_CurrentToken(0), TOKEN_EQ);
    // Set because the "=" stood outside parentheses.
    EXPECT_EQ(parserCtx.eqAtTopLevel, -1);
    ast_DeleteTree(t);
    parser_SkipUntil(TOKEN_EOL, true, 0, false);
    t = parser_ExpressionNoEquals();
    // The inner "=" is a comparison, and 1 = 2 folds to 0; only the outer "=" ends the expression.
    EXPECT_EQ(parsertest::treeText(t), "0");
    EXPECT_EQ(lex_CurrentToken(0), TOKEN_EQ);
    ast_DeleteTree(t);
    parser_SkipUntil(TOKEN_EOL, true, 0, false);
    t = parser_ExpressionNoGreater();
    EXPECT_EQ(parsertest::treeText(t), "32");
    EXPECT_EQ(lex_CurrentToken(0), TOKEN_GT);
    EXPECT_EQ(lex_LookAhead(1, 0), TOKEN_EQ);
    ast_DeleteTree(t);
    // The flags must be gone after each call, or they would cut short the next ordinary
    // expression.
    EXPECT_EQ(parserCtx.exprFlags & (PARSER_EXPR_EQENDS | PARSER_EXPR_GTENDS | PARSER_EXPR_INEXPR), 0);
    parser_SkipUntil(TOKEN_EOL, true, 0, false);
}

// An operator followed by "=" is an op= assignment, which the statement reads.
TEST_F(ParserDeprecatedTest, OperatorBeforeEqualsEndsTheExpression) {
    parse("a = 5\na and= 3\na shl= 1\ns$ = \"x\"\ns$ &= 2\n");
    std::vector<std::string> all = statements();
    // Counts statements only: read as a binary operator, "and" would find "=" where its right
    // operand belongs.
    ASSERT_EQ(all.size(), 5u) << errors();
    EXPECT_EQ(errors(), "");
}

TEST_F(ParserDeprecatedTest, NestingDeeperThanTheLimitIsError27) {
    // The parentheses are balanced, so depth is the only thing wrong with the line.
    std::string deep(PARSER_MAX_NESTING + 10, '(');
    parse("a = " + deep + "1" + std::string(PARSER_MAX_NESTING + 10, ')') + "\nb = 2\n");
    EXPECT_EQ(errors(), "src.bas(1) error 27: Recursion level too deep, found '('\n");
    // the next line is parsed as usual
    ASSERT_FALSE(statements().empty());
    EXPECT_EQ(statements().back(), "B = 2");
}

TEST_F(ParserDeprecatedTest, UnaryChainsDeeperThanTheLimitAreError27) {
    std::string text = "a = ";
    // Unary operators nest without any parentheses, each one being the operand of the one before,
    // so they need a limit too.
    for (int i = 0; i < 5000; ++i) text += "- ";
    parse(text + "1\nb = 2\n");
    EXPECT_EQ(errors(), "src.bas(1) error 27: Recursion level too deep, found '-'\n");
    EXPECT_EQ(statements().back(), "B = 2");
}

TEST_F(ParserDeprecatedTest, ChainsLongerThanTheLimitAreError27) {
    std::string text = "a = 1\nb = a";
    // A chain of additions groups from the left, ((a + a) + a) + a, so the tree grows one level
    // deeper with every operator although the source looks flat.
    for (int i = 0; i < PARSER_MAX_CHAIN + 10; ++i) text += " + a";
    parse(text + " : c = 3\nd = 4\n");
    EXPECT_EQ(errors(), "src.bas(2) error 27: Recursion level too deep, found '+'\n");
    EXPECT_EQ(statements().back(), "D = 4");
}

TEST_F(ParserDeprecatedTest, ChainsWithinTheLimitAreWhole) {
    std::string text = "a = 1\nb = a";
    // Starting at 1 gives PARSER_MAX_CHAIN operands and one operator fewer: a limit of 4 would
    // give a + a + a + a.
    for (int i = 1; i < PARSER_MAX_CHAIN; ++i) text += " + a";
    parse(text + "\n");
    EXPECT_EQ(errors(), "");
    EXPECT_EQ(statements().size(), 2u);
}

}  // namespace
