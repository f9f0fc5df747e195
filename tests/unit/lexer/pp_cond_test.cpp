// Conditional compilation: which lines reach the parser, the #if levels and
// their rows, and the errors of the #if family; the conditions of #if,
// #elseif and #assert as the expression parser reads and folds them.
#include "pp_fixture.hpp"
#include "symbols/sym_var.hpp"

namespace {

using namespace pptest;

struct CondCase {
    // Becomes the test's name through the generator of the table, so it has to be unique there and
    // a valid identifier part.
    const char* name;
    const char* source;
    const char* tokens;        // what the parser's loop sees ("|" a line end)
    const char* diagnostics;   // with the file name "src.bas"
};

class PpCond : public PpFixture {
protected:
    // Passes the temp directory to diag, so the tables can write "src.bas" with no directory in
    // front of it.
    std::string errors() const { return diag(tempDir().string()); }
};

// A class of its own for the name conditions. The expression conditions have another one, because
// their test needs a variable declared first.
class PpCondTable : public PpCond, public ::testing::WithParamInterface<CondCase> {};

// Compares both what got through and what was reported. A row with an error thus also fixes how
// reading goes on after it.
TEST_P(PpCondTable, LinesAndErrors) {
    const CondCase& c = GetParam();
    run(c.source);
    EXPECT_EQ(tokens(), c.tokens) << c.source;
    EXPECT_EQ(errors(), c.diagnostics) << c.source;
}

// A skipped stretch leaves no line end of its own. In the first row "|b||" is one end for
// everything from #ifdef to #else, then b with its end, then the end of #endif. After an error the
// reading continues: the second #else in a block reports error 17 and still opens its branch, so c
// is compiled. When the file ends while skipping, the error is on the line after the last, 3 for a
// text of two lines.
const CondCase kNameConditions[] = {
    {"IfdefOfNothingTakesTheElse", "#ifdef NOPE\na\n#else\nb\n#endif\n", "|b||", ""},
    {"IfndefOfNothingTakesTheFirst", "#ifndef NOPE\na\n#else\nb\n#endif\n", "|a||", ""},
    {"IfdefOfADefine", "#define D\n#ifdef D\na\n#endif\n", "||a||", ""},
    {"IfdefOfAKeyword", "#ifdef PRINT\na\n#endif\n", "|a||", ""},
    {"IfdefNameIsNotExpanded", "#define D NOPE\n#ifdef D\na\n#endif\n", "||a||", ""},
    {"IfdefAnyCase", "#IfDef print\na\n#EndIf\n", "|a||", ""},
    {"NestedBlocksInsideASkippedBranch",
     "#ifdef NOPE\n#ifdef PRINT\nx\n#else\ny\n#endif\nz\n#else\nw\n#endif\n", "|w||", ""},
    {"NestedBlocksInsideATakenBranch", "#ifdef PRINT\n#ifdef NOPE\na\n#else\nb\n#endif\n#else\nc\n#endif\n",
     "||b|||", ""},
    {"ElseifdefChainTakesTheFirstTrue",
     "#ifdef NOPE\na\n#elseifdef NOPE2\nb\n#elseifdef PRINT\nc\n#elseifdef PRINT\nd\n#else\ne\n#endif\n", "|c||",
     ""},
    {"ElseifndefAfterATakenBranchIsSkipped", "#ifdef PRINT\na\n#elseifndef NOPE\nb\n#endif\n", "|a||", ""},
    {"OtherDirectivesInASkippedBranchDoNothing",
     "#ifdef NOPE\n#error boom\n#define Q 1\n#bogus\n#include \"missing.bi\"\n#print hello\n#endif\n"
     "#ifdef Q\nq\n#endif\n",
     "||", ""},
    {"CommentAfterTheDecidingLine", "#ifdef NOPE ' why\na\n#endif ' done\nb\n", "|b|", ""},
    {"ElseTakenWhenNothingWas", "#ifdef NOPE\na\n#elseifdef NOPE2\nb\n#else\nc\n#endif\n", "|c||", ""},
    // a define that is the first word of a skipped line is expanded: here into the #endif
    {"DefineAtTheStartOfASkippedLineIsExpanded", "#define ENDS #endif\n#ifdef NOPE\nENDS\nx\n", "||x|", ""},
    {"ElseWithoutIf", "#else\nx\n", "|x|", "src.bas(1) error 44: Illegal outside a compound statement, found 'else'\n"},
    {"ElseifdefWithoutIf", "#elseifdef PRINT\n", "|",
     "src.bas(1) error 44: Illegal outside a compound statement, found 'elseifdef'\n"},
    {"EndifWithoutIf", "#endif\nx\n", "|x|",
     "src.bas(1) error 44: Illegal outside a compound statement\n"},
    {"SecondElseInATakenBlock", "#ifdef PRINT\na\n#else\nb\n#else\nc\n#endif\n", "|a||c||",
     "src.bas(5) error 17: Syntax error, found 'else'\n"},
    {"ElseifAfterElse", "#ifndef PRINT\n#else\na\n#elseifdef NOPE\nb\n#endif\n", "|a||b||",
     "src.bas(4) error 17: Syntax error, found 'elseifdef'\n"},
    {"EndOfFileWhileSkipping", "#ifdef NOPE\na\n", "", "src.bas(3) error 290: Expected '#ENDIF'\n"},
    {"TextAfterTheDecidingName", "#ifdef NOPE junk\na\n#endif\nb\n", "|b|",
     "src.bas(1) error 3: Expected End-of-Line, found 'junk'\n"},
    {"TextAfterEndif", "#ifdef PRINT\n#endif x\n", "||",
     "src.bas(2) error 3: Expected End-of-Line, found 'x'\n"},
};

// The rows hold pointers to string literals, which live as long as the program, so copying them
// into the parameter list is harmless.
INSTANTIATE_TEST_SUITE_P(Names, PpCondTable, ::testing::ValuesIn(kNameConditions),
                         [](const ::testing::TestParamInfo<CondCase>& p) { return std::string(p.param.name); });

TEST_F(PpCond, IfdefOfAVariableOrAnyOtherSymbol) {
    // The symbol is entered as COUNTER and the source asks for "counter", so this also covers that
    // the case of the name does not matter.
    ASSERT_NE(sym_AddVariable("COUNTER", nullptr, DTYPE_BASE_INTEGER, nullptr, 0, 0, nullptr, 0, 0), nullptr);
    run("#ifdef counter\na\n#endif\n#ifndef COUNTER\nb\n#endif\n");
    // The ends are those of #ifdef, a and the first #endif, then a single one for the whole
    // #ifndef block, which is skipped up to its #endif.
    EXPECT_EQ(tokens(), "|a|||");
    EXPECT_EQ(errors(), "");
}

TEST_F(PpCond, LevelsAndRows) {
    // The source ends with two blocks still open on purpose, so that their rows can be looked at.
    // PRINT is a keyword and counts as defined: the outer #ifdef is taken, the inner #ifndef is
    // not, and its #else is.
    run("#ifdef PRINT\n#ifndef PRINT\n#else\n");
    EXPECT_EQ(ppCtx.condLevel, 2);
    const PP_COND_LEVEL* outer = pp_CondRow(1);
    // Rows are numbered by level from 1, the outermost block first.
    const PP_COND_LEVEL* inner = pp_CondRow(2);
    ASSERT_NE(outer, nullptr);
    ASSERT_NE(inner, nullptr);
    EXPECT_TRUE(outer->taken);
    EXPECT_EQ(outer->elseCount, 0);
    // after #else the row is true when the #else branch is the taken one
    EXPECT_TRUE(inner->taken);
    EXPECT_EQ(inner->elseCount, 1);
    // Numbers outside 1 to PP_MAXCONDLEVELS give null, and so does level 0, which means no open
    // block. Callers have to check before using a row.
    EXPECT_EQ(pp_CondRow(0), nullptr);
    EXPECT_EQ(pp_CondRow(PP_MAXCONDLEVELS + 1), nullptr);
}

// Each stray #endif is error 44, and the blocks after them pair as usual.
TEST_F(PpCond, EndifWithoutIfIsError44EveryTime) {
    // A stray #endif must not take the level below 0, or the #ifdef after it would start from a
    // wrong level and its #endif would not pair.
    run("#endif\n#endif\n#ifdef PRINT\nx\n#endif\n");
    EXPECT_EQ(errors(),
              "src.bas(1) error 44: Illegal outside a compound statement\n"
              "src.bas(2) error 44: Illegal outside a compound statement\n");
    // Both stray directives still leave their line ends, followed by those of #ifdef, x and the
    // last #endif.
    EXPECT_EQ(tokens(), "|||x||");
}

TEST_F(PpCond, LevelsCountAcrossIncludedFiles) {
    // Neither included file is balanced by itself. The level belongs to the whole run and not to a
    // file, so the block opened in one is closed by the other, and reaching the end of "opens.bi"
    // is no error.
    writeFile("opens.bi", "#ifdef PRINT\n");
    writeFile("closes.bi", "#endif\n");
    run("#include \"opens.bi\"\na\n#include \"closes.bi\"\n");
    EXPECT_EQ(errors(), "");
    EXPECT_EQ(ppCtx.condLevel, 0);
}

// A file that ends inside a compiled branch reports nothing at this stage: the level simply stays
// at 1. This differs from an end while skipping, which gives error 290 at once.
TEST_F(PpCond, UnclosedCompiledBranchLeavesItsLevelForTheFileLoop) {
    run("#ifdef PRINT\na\n");
    EXPECT_EQ(tokens(), "|a|");
    EXPECT_EQ(ppCtx.condLevel, 1);
    EXPECT_EQ(errors(), "");
}

// Wraps inner in n blocks that are all taken, since PRINT is a keyword. The opening lines are 1 to
// n, so inner starts on line n + 1.
std::string nestedIfs(int n, const char* inner) {
    std::string text;
    for (int i = 0; i < n; ++i) text += "#ifdef PRINT\n";
    text += inner;
    for (int i = 0; i < n; ++i) text += "#endif\n";
    return text;
}

TEST_F(PpCond, SixtyFourLevelsCompile) {
    // Exactly the number of levels that have rows, so no error may appear.
    run(nestedIfs(PP_MAXCONDLEVELS, "x\n"));
    EXPECT_EQ(errors(), "");
    // A search and not a comparison, because the full text would also hold the line ends of all
    // the #ifdef and #endif lines.
    EXPECT_NE(tokens().find('x'), std::string::npos);
    EXPECT_EQ(ppCtx.condLevel, 0);
}

TEST_F(PpCond, SixtyFifthLevelIsReportedOnceAndHidesLaterErrors) {
    // the 65th level keeps no row and compiles its branch whatever the condition
    run(nestedIfs(PP_MAXCONDLEVELS, "#ifdef NOPE\nx\n#ifdef NOPE\n#else\n#endif\n#endif\n#bogus\n"));
    EXPECT_EQ(errors(), "src.bas(65) error 27: Recursion level too deep\n");
    EXPECT_TRUE(err_IsHidden());
    EXPECT_NE(tokens().find('x'), std::string::npos);
    // Levels without a row are still counted up and down, so every #endif finds its partner and
    // the count ends at 0.
    EXPECT_EQ(ppCtx.condLevel, 0);
}

// With no row to remember what was taken, the first branch is compiled, and the #else has to drop
// its own branch to keep the two from both getting through.
TEST_F(PpCond, ElseBeyondTheRowsDropsItsBranch) {
    run(nestedIfs(PP_MAXCONDLEVELS, "#ifdef PRINT\na\n#else\nb\n#endif\n"));
    EXPECT_NE(tokens().find('a'), std::string::npos);
    EXPECT_EQ(tokens().find('b'), std::string::npos);
    EXPECT_EQ(ppCtx.condLevel, 0);
}

// 200000 false branches in a row must be skipped in a loop. A skip that called itself for each
// #elseifdef would need as many nested calls and could exhaust the stack.
TEST_F(PpCond, LongChainOfFalseBranches) {
    std::string text = "#ifdef NOPE\n";
    for (int i = 0; i < 200000; ++i) text += "#elseifdef NOPE\nx\n";
    text += "#else\nlast\n#endif\n";
    run(text);
    // The whole chain up to #else gives one line end, however many branches it has.
    EXPECT_EQ(tokens(), "|last||");
    EXPECT_EQ(errors(), "");
}

TEST_F(PpCond, SkippedLinesAreNotInThePpOutput) {
    std::string ppName = writeFile("cond.pp.bas", "");
    // A nonzero file number in coreEnv is what turns the preprocessed output on, so it is checked
    // before the run.
    coreEnv.ppFileNum = core_FileOpen(ppName, CORE_FILEMODE_WRITE);
    ASSERT_NE(coreEnv.ppFileNum, 0);
    run("kept1\n#ifdef NOPE\ndropped\n#else\nkept2\n#endif\n");
    // Closed before the file is read back, so that buffered text has reached it. The number is
    // then cleared, since nothing may write to the closed file later on.
    core_FileClose(coreEnv.ppFileNum);
    coreEnv.ppFileNum = 0;
    std::string out = readFile(ppName);
    EXPECT_NE(out.find("kept1"), std::string::npos) << out;
    EXPECT_NE(out.find("kept2"), std::string::npos) << out;
    EXPECT_EQ(out.find("dropped"), std::string::npos) << out;
    // The directives themselves must not be written either, taken or not.
    EXPECT_EQ(out.find("#"), std::string::npos) << out;
}

// ---- conditions from the expression parser ------------------------------------------------

class PpCondExpr : public PpCond, public ::testing::WithParamInterface<CondCase> {};

TEST_P(PpCondExpr, LinesAndErrors) {
    const CondCase& c = GetParam();
    // Some rows use v as a condition and expect "Expected constant". Without the variable the name
    // would belong to nothing and be silently false, and those rows would fail.
    ASSERT_NE(sym_AddVariable("V", nullptr, DTYPE_BASE_INTEGER, nullptr, 0, 0, nullptr, 0, 0), nullptr);
    run(c.source);
    EXPECT_EQ(tokens(), c.tokens) << c.source;
    EXPECT_EQ(errors(), c.diagnostics) << c.source;
}

// A name of nothing stands for its upper-cased text: foo = "FOO" is true, while such a text alone
// as the condition is false without an error. Precedence is checked from both sides: 2 + 3 * 4 is
// 14 and takes the branch, (2 + 3) * 4 is 20 and does not. Recovery differs by error: an empty #if
// is false, but "1 +" and "(1" report their error, keep the value read so far and compile the
// branch.
const CondCase kExprConditions[] = {
    {"NonZeroIsTrue", "#if 1\na\n#else\nb\n#endif\n", "|a||", ""},
    {"NegativeIsTrue", "#if -1\na\n#endif\n", "|a||", ""},
    {"ZeroIsFalse", "#if 0\na\n#else\nb\n#endif\n", "|b||", ""},
    {"FloatZeroIsFalse", "#if 0.0\na\n#else\nb\n#endif\n", "|b||", ""},
    {"ElseifTakesTheFirstTrue", "#if 0\na\n#elseif 2\nb\n#elseif 3\nc\n#else\nd\n#endif\n", "|b||", ""},
    {"NameOfNothingIsFalseSilently", "#if NOTHING_HERE\na\n#else\nb\n#endif\n", "|b||", ""},
    {"StringLiteralIsFalseSilently", "#if \"yes\"\na\n#endif\n", "|", ""},
    {"VariableIsNotConstant", "#if v\na\n#else\nb\n#endif\n", "|b||",
     "src.bas(1) error 11: Expected constant\n"},
    {"MissingCondition", "#if\na\n#endif\n", "|", "src.bas(1) error 9: Expected expression\n"},
    // an #elseif after a taken branch is still read, so its errors show
    {"ElseifAfterATakenBranchIsEvaluated", "#if 1\na\n#elseif v\nb\n#endif\n", "|a||",
     "src.bas(3) error 11: Expected constant\n"},
    {"AssertTrue", "#assert 1\nx\n", "|x|", ""},
    {"AssertFalse", "#assert 0\nx\n", "|x|", "src.bas(1) error 308: #ASSERT condition failed\n"},
    {"AssertInASkippedBranchIsNotRead", "#if 0\n#assert 0\n#endif\n", "|", ""},
    {"TextAfterTheCondition", "#if 1 2\na\n#endif\n", "|a||", "src.bas(1) error 3: Expected End-of-Line\n"},
    {"Arithmetic", "#if 2 + 3 * 4 = 14\na\n#else\nb\n#endif\n", "|a||", ""},
    {"ArithmeticFalse", "#if (2 + 3) * 4 = 14\na\n#else\nb\n#endif\n", "|b||", ""},
    {"IntegerDivisionAndMod", "#if 17 \\ 5 = 3 and 17 mod 5 = 2\na\n#endif\n", "|a||", ""},
    {"Comparisons", "#if 1 < 2 andalso 3 >= 3 andalso 4 <> 5\na\n#endif\n", "|a||", ""},
    {"ComparisonFalse", "#if 2 <= 1 orelse 3 > 4\na\n#else\nb\n#endif\n", "|b||", ""},
    {"NotAndOr", "#if not 0 and (1 or 0)\na\n#endif\n", "|a||", ""},
    {"DefineExpandsIntoTheCondition", "#define W 6\n#if W * 7 = 42\na\n#endif\n", "||a||", ""},
    {"DefinedOfADefine", "#define W 6\n#if defined(W)\na\n#endif\n", "||a||", ""},
    {"DefinedOfNothing", "#if defined(NOPE)\na\n#else\nb\n#endif\n", "|b||", ""},
    {"DefinedCombined", "#define W\n#if defined(W) and not defined(NOPE)\na\n#endif\n", "||a||", ""},
    {"DefinedNameIsNotExpanded", "#define W NOPE\n#if defined(W)\na\n#endif\n", "||a||", ""},
    {"StringsCompare", "#if \"abc\" < \"abd\"\na\n#endif\n", "|a||", ""},
    {"StringsEqual", "#if \"x\" + \"y\" = \"xy\"\na\n#endif\n", "|a||", ""},
    {"NameOfNothingIsItsUpperCasedText", "#if foo = \"FOO\"\na\n#endif\n", "|a||", ""},
    {"DefineOfTextCompares", "#define OS \"linux\"\n#if OS = \"linux\"\na\n#endif\n", "||a||", ""},
    {"BuiltinWordWithoutParenthesesIsItsText", "#if len = \"LEN\"\na\n#endif\n", "|a||", ""},
    {"ElseifWithArithmetic", "#if 0\na\n#elseif 1 + 1 = 2\nb\n#endif\n", "|b||", ""},
    {"AssertFalseExpression", "#assert 1 + 1 = 3\nx\n", "|x|", "src.bas(1) error 308: #ASSERT condition failed\n"},
    {"MissingOperand", "#if 1 +\na\n#endif\n", "|a||", "src.bas(1) error 9: Expected expression\n"},
    {"UnclosedParenthesis", "#if (1\na\n#endif\n", "|a||", "src.bas(1) error 7: Expected ')'\n"},
};

// These rows have their own prefix and class, so a name used here may also appear in the table of
// name conditions.
INSTANTIATE_TEST_SUITE_P(Expressions, PpCondExpr, ::testing::ValuesIn(kExprConditions),
                         [](const ::testing::TestParamInfo<CondCase>& p) { return std::string(p.param.name); });

}  // namespace
