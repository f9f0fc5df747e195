// The file loop and the statement list: statement counting, separators,
// text left on a line, comments and meta-commands, line labels, the
// recovery skips, the declaration prefixes and debug line marks.
#include <string>

#include "core/restart.hpp"
#include "lexer/pp.hpp"
#include "parser/parser_stmt.hpp"
#include "parser_fixture.hpp"
#include "symbols/sym_enum.hpp"
#include "symbols/symbols.hpp"

namespace {

using parsertest::ParserDeprecatedTest;
using parsertest::ParserTest;

TEST_F(ParserTest, EmptyFileParsesNothingAndReportsNothing) {
    parse("");
    EXPECT_TRUE(statements().empty());
    EXPECT_EQ(errors(), "");
    // A file with no text at all leaves codeSeen set, unlike the blank and comment lines of the
    // next test, which leave it clear.
    EXPECT_TRUE(parserCtx.codeSeen);
}

TEST_F(ParserTest, BlankAndCommentLinesAreNoCode) {
    parse("\n' a comment\nREM another\n\n");
    EXPECT_TRUE(statements().empty());
    EXPECT_EQ(errors(), "");
    EXPECT_FALSE(parserCtx.codeSeen);
}

// The counter moves on at every ":" and at every line end, blank lines included.
TEST_F(ParserDeprecatedTest, StatementCounterCountsSeparatorsAndLines) {
    // The counter is shared state that need not start at zero, so the tests compare differences.
    int64_t before = coreEnv.stmtCount;
    parse("a = 1 : b = 2\n\nc = 3\n: d = 4\n");
    EXPECT_EQ(coreEnv.stmtCount - before, 6);
    EXPECT_EQ(statements(), (std::vector<std::string>{"A = 1", "B = 2", "C = 3", "D = 4"}));
    EXPECT_EQ(errors(), "");
}

TEST_F(ParserDeprecatedTest, EmptyStatementsBetweenSeparators) {
    parse("a = 1 :: b = 2 :\n");
    EXPECT_EQ(statements(), (std::vector<std::string>{"A = 1", "B = 2"}));
    EXPECT_EQ(errors(), "");
}

TEST_F(ParserDeprecatedTest, TextLeftOnALineIsError3OnceAndTheRestIsSkipped) {
    // The stray "2" is the error. Recovery drops the whole rest of the line, so "b = 3" is not
    // parsed although a ":" stands before it, and the stray ")" at the end cannot raise a second
    // error.
    parse("a = 1 2 : b = 3 : c = 4 )\nd = 5\n");
    EXPECT_EQ(statements(), (std::vector<std::string>{"A = 1", "D = 5"}));
    EXPECT_EQ(errors(), "src.bas(1) error 3: Expected End-of-Line\n");
}

// One error per statement: a second one in the same statement is dropped,
// one in the next statement of the line is shown.
TEST_F(ParserDeprecatedTest, OneErrorPerStatement) {
    // The first statement lacks both an operand and its ")", but only error 9 is shown. The ":"
    // then starts a new statement, whose own missing ")" is reported as error 7.
    parse("a = (1 + : b = (2\nc = 3\n");
    EXPECT_EQ(errors(),
              "src.bas(1) error 9: Expected expression, found ':'\n"
              "src.bas(1) error 7: Expected ')'\n");
    EXPECT_EQ(statements().back(), "C = 3");
}

TEST_F(ParserDeprecatedTest, TrailingCommentEndsTheLine) {
    // The ":" inside the comment separates nothing, so no B = 2 appears. REM ends the line in the
    // same way, without a ":" before it.
    parse("a = 1 ' the rest : b = 2\nc = 3 REM also\n");
    EXPECT_EQ(statements(), (std::vector<std::string>{"A = 1", "C = 3"}));
    EXPECT_EQ(errors(), "");
}

TEST_F(ParserTest, ErrorLimitStopsTheFileLoop) {
    core_SetOption(CORE_OPT_MAXERRORS, 3);
    parse("print 1 +\nprint 1 +\nprint 1 +\nprint 1 +\nprint 1 +\n");
    EXPECT_FALSE(core_CanContinue());
    EXPECT_EQ(errors(),
              "src.bas(1) error 9: Expected expression\nsrc.bas(2) error 9: Expected expression\n"
              "src.bas(3) error 9: Expected expression\nsrc.bas(3) error 133: Too many errors, exiting\n");
}

TEST_F(ParserTest, UnterminatedIfOfAFileIsError290) {
    parse("#if 1\nprint 1\n");
    EXPECT_EQ(errors(), "src.bas(3) error 290: Expected '#ENDIF'\n");
}

// ---- labels ---------------------------------------------------------------------------------------

TEST_F(ParserDeprecatedTest, LabelBeforeAStatement) {
    parse("start: a = 1\n");
    std::vector<std::string> all = statements();
    // This has to be an ASSERT: the lines below index the vector and would read past its end if a
    // statement were missing.
    ASSERT_EQ(all.size(), 2u) << errors();
    EXPECT_EQ(all[0], "label START");
    EXPECT_EQ(all[1], "A = 1");
    SYMBOL* label = sym_LookupByClass(sym_GlobalNamespace(), "START", SYMBOL_CLASS_LABEL, false, false);
    ASSERT_NE(label, nullptr);
    EXPECT_TRUE(label->lbl.declared);
    // A named label is remembered as the last line label too, not just a numeric one.
    EXPECT_EQ(symCtx.lastLineLabel, label);
}

TEST_F(ParserDeprecatedTest, LabelDefinedTwiceIsError4) {
    parse("here:\nhere:\na = 1\n");
    // The message quotes the name as the source spells it, while the label's own text is in upper
    // case, as in "label START" above.
    EXPECT_EQ(errors(), "src.bas(2) error 4: Duplicated definition, found 'here'\n");
    EXPECT_EQ(statements().back(), "A = 1");
}

TEST_F(ParserDeprecatedTest, ProcedureNameBeforeAColonIsACall) {
    // The same form as "start:" above, but SLEEP already names a procedure, so a call comes out
    // instead of a label. Only the beginning of the call's text is compared, which leaves its
    // arguments open.
    parse("sleep: a = 1\n");
    std::vector<std::string> all = statements();
    ASSERT_EQ(all.size(), 2u) << errors();
    EXPECT_EQ(all[0].rfind("SLEEP(", 0), 0u) << all[0];
    EXPECT_EQ(all[1], "A = 1");
}

TEST_F(ParserTest, LineNumberIsALabelOnlyInDialectsThatKeepThem) {
    parse("10 print 1\nprint 2\n");
    EXPECT_EQ(errors(), "src.bas(1) error 146: Only valid in -lang deprecated or zvlite or qb\n");
    EXPECT_EQ(statements().size(), 1u);
}

class ParserQbTest : public ParserTest {
protected:
    void SetUp() override {
        // The dialect is chosen before the base SetUp runs, so that the fixture is prepared with
        // it in place.
        dialect = DIALECT_QB;
        ParserTest::SetUp();
    }
};

TEST_F(ParserQbTest, LineNumberLabel) {
    int64_t before = coreEnv.stmtCount;
    parse("10 a% = 1\n");
    std::vector<std::string> all = statements();
    ASSERT_EQ(all.size(), 2u) << errors();
    EXPECT_EQ(all[0], "label 10");
    // The line has one line end and no ":", so the second count comes from the label itself.
    EXPECT_EQ(coreEnv.stmtCount - before, 2);
}

TEST_F(ParserQbTest, SuffixesPickTheVariable) {
    parse("a% = 1 : a! = 2 : a$ = \"x\"\nb = a%\n");
    std::vector<std::string> all = statements();
    ASSERT_EQ(all.size(), 4u) << errors();
    EXPECT_NE(all[0], all[1]);
    EXPECT_EQ(errors(), "");
}

TEST_F(ParserQbTest, RemWithASuffixIsNoComment) {
    // If the suffix were ignored, the first line would pass as a comment and no statement would be
    // left. The second line, without a suffix, is one.
    parse("rem$ = \"x\"\nrem a comment\n");
    EXPECT_EQ(statements().size(), 1u);
    EXPECT_EQ(errors(), "");
}

// CALL of a name nothing declares declares the SUB from its arguments.
TEST_F(ParserQbTest, CallDeclaresTheSubFromItsArguments) {
    // The first call creates the declaration; the second must then fit it without an error. The
    // number becomes a BYREF parameter of type ANY, the string literal a BYREF STRING.
    parse("call foo(1, \"s\")\ncall foo(2, \"t\")\n");
    EXPECT_EQ(errors(), "");
    SYMBOL* foo = sym_LookupByClass(sym_GlobalNamespace(), "FOO", SYMBOL_CLASS_PROC, false, false);
    ASSERT_NE(foo, nullptr);
    ASSERT_EQ(foo->proc.paramcount, 2);
    SYMBOL* first = foo->proc.params.head;
    SYMBOL* second = first->next;
    EXPECT_EQ(dtype_Type(first->dtype), DTYPE_BASE_ANY);
    EXPECT_EQ(first->param.mode, SYM_PARAM_MODE_BYREF);
    EXPECT_EQ(dtype_Type(second->dtype), DTYPE_BASE_STRING);
    EXPECT_EQ(second->param.mode, SYM_PARAM_MODE_BYREF);
    EXPECT_EQ(statements().size(), 2u);
}

// ---- comments and meta-commands ---------------------------------------------------------------------

TEST_F(ParserQbTest, MetaCommandsOfTheOlderDialects) {
    lextest::writeFile("inc.bi", "b% = 2\n");
    parse("'$dynamic\nREM $static\n'$include: 'inc.bi'\n'$include once: \"inc.bi\"\n'$foo is a comment\na% = 1\n");
    EXPECT_EQ(errors(), "");
    EXPECT_FALSE(coreEnv.optDynamic);
    // the file is included once, its line before the main file's
    std::vector<std::string> all = statements();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].rfind("B", 0), 0u) << all[0];
}

TEST_F(ParserTest, MetaCommandErrors) {
    // Each line fails at a different step: the dialect does not allow the command, the ":" is
    // missing, the argument is not a string, and the string names no dialect.
    parse("'$dynamic\n'$lang \"qb\"\n'$lang: 5\n'$lang: \"nope\"\n");
    EXPECT_EQ(errors(),
              "src.bas(1) error 146: Only valid in -lang deprecated or zvlite or qb, found 'dynamic'\n"
              "src.bas(2) error 203: Expected ':', found 'qb'\n"
              "src.bas(3) error 17: Syntax error\n"
              "src.bas(4) error 279: Invalid -lang, found 'nope'\n");
}

TEST_F(ParserTest, LangMetaCommandAsksForTheDialect) {
    parse("'$lang: \"deprecated\"\n");
    EXPECT_EQ(errors(), "");
    // The fixture does not run in the deprecated dialect, so the command cannot simply be accepted
    // as already in force; it leaves a restart request and reports no error.
    EXPECT_TRUE(core_IsRestartRequested());
}

// ---- declarations ----------------------------------------------------------------------------------

TEST_F(ParserDeprecatedTest, VisibilityPrefixBeforeNoDeclaration) {
    // The error names the token after the prefix, and the rest of that line is dropped, so neither
    // the assignment nor the DECLARE leaves a statement.
    parse("public a = 1\nprivate declare sub x\nb = 2\n");
    EXPECT_EQ(errors(),
              "src.bas(1) error 17: Syntax error, found 'a'\n"
              "src.bas(2) error 17: Syntax error, found 'declare'\n");
    EXPECT_EQ(statements(), (std::vector<std::string>{"B = 2"}));
}

// ---- debug information ------------------------------------------------------------------------------

TEST_F(ParserDeprecatedTest, DebugInformationFramesEachLineWithItsSource) {
    core_SetOption(CORE_OPT_DEBUGINFO, -1);
    parse("a = 1\n' only a comment\nb = 2\n");
    int64_t begins = 0, ends = 0, comments = 0;
    // The walk goes over the raw nodes added after the mark, as the debug marks have to be told
    // apart by their operation.
    for (const AST_NODE* s = mark ? mark->next : nullptr; s; s = s->next) {
        if (s->cls == AST_CLASS_DBG && s->dbg.op == AST_OP_DBG_LINEINI) ++begins;
        if (s->cls == AST_CLASS_DBG && s->dbg.op == AST_OP_DBG_LINEEND) ++ends;
        if (s->cls == AST_CLASS_LIT) {
            ++comments;
            // Each text node has to come directly after a debug node; the ASSERT keeps the next
            // line from reading through null.
            ASSERT_NE(s->prev, nullptr);
            EXPECT_EQ(s->prev->cls, AST_CLASS_DBG);
        }
    }
    // Three lines are parsed but two are framed: the line holding only a comment gets neither
    // marks nor a text node.
    EXPECT_EQ(begins, 2);
    EXPECT_EQ(ends, 2);
    EXPECT_EQ(comments, 2);
}

// ---- recovery skips ---------------------------------------------------------------------------------

struct SkipCase {
    const char* source;     // the line, then "X" where the skip must stop
    // The token to stop at; -1 means the end of the statement, which is a ":", a comment or the
    // end of the line.
    int64_t stop;
    // Whether the stop token is passed as well: for "a : b" and a stop at the line end, the
    // current token is then "d" of the next line instead of the line end.
    bool consume;
    // Lets a skip to the end of the statement stop at a comma too.
    bool comma;
    const char* stopsAt;    // the text of the current token afterwards
};

class SkipUntilTable : public ParserTest, public ::testing::WithParamInterface<SkipCase> {};

TEST_P(SkipUntilTable, StopsWhereTheTableSays) {
    const SkipCase& c = GetParam();
    openText(c.source);
    parser_SkipUntil(c.stop, c.consume, 0, c.comma);
    // Line end and end of file are recognised by token number and given names in angle brackets,
    // so that the table can hold them as text.
    std::string at = lex_CurrentToken(0) == TOKEN_EOL ? "<eol>"
                     : lex_CurrentToken(0) == TOKEN_EOF ? "<eof>"
                                                        : lex_CurrentText();
    EXPECT_EQ(at, c.stopsAt) << c.source;
}

// Brackets are counted on the way. In "f(a, (b)), c) d" the two ")" after b close the two "("
// passed before, so the skip stops at the ")" after c and, consuming it, leaves "d". A token that
// never comes does not carry the skip over the line: "a b" searched for ")" ends at the line end,
// which stays unconsumed.
INSTANTIATE_TEST_SUITE_P(
    Cases, SkipUntilTable,
    ::testing::Values(SkipCase{"a b : c\n", -1, false, false, ":"}, SkipCase{"a b ' c\n", -1, false, false, "'"},
                      SkipCase{"a b rem c\n", -1, false, false, "rem"},
                      SkipCase{"a : b ' c\nd\n", TOKEN_EOL, false, false, "<eol>"},
                      SkipCase{"a : b\nd\n", TOKEN_EOL, true, false, "d"},
                      SkipCase{"f(a, (b)), c) d\n", ')', true, false, "d"},
                      SkipCase{"(a)) d\n", ')', false, false, ")"}, SkipCase{"{a, b}, c\n", ',', false, false, ","},
                      SkipCase{"f(a, b), c\n", -1, false, true, ","}, SkipCase{"a b\n", ')', true, false, "<eol>"},
                      SkipCase{"a b", -1, true, false, "<eof>"}, SkipCase{"a ( b\n", '(', false, false, "("},
                      SkipCase{"a } ] x\n", ']', true, false, "x"}));

TEST_F(ParserTest, SkipBlockPassesNestedBlocksAndCommentedClosers) {
    openText("if a then\n if b then\n  x\n end if ' end if\n rem end if\nend if\nafter\n");
    // With -1 as the closer the block ends at END and the opening token, here END IF. The inner
    // END IF closes the inner IF, and those inside comments are not counted, so the skip stops
    // behind the outer one, with its line end still to be read.
    parser_SkipBlock(TOKEN_IF, -1, 0);
    EXPECT_EQ(lex_CurrentToken(0), TOKEN_EOL);
    lex_SkipToken(0);
    EXPECT_EQ(lex_CurrentText(), "after");
}

TEST_F(ParserTest, SkipBlockToADifferentCloser) {
    openText("for i = 1 to 2\n for j = 1 to 2\n next\nnext i\nafter\n");
    parser_SkipBlock(TOKEN_FOR, TOKEN_NEXT, 0);
    // The first NEXT belongs to the inner FOR. The second closes the block and is consumed, which
    // leaves its counter name as the current token.
    EXPECT_EQ(lex_CurrentText(), "i");
}

TEST_F(ParserTest, SkipBlockOfAPlainEndRunsToTheEndOfTheFile) {
    openText("end\nend if\nx\n");
    // With neither an opening nor a closing token given, the END IF in the text closes nothing and
    // is passed over like the rest.
    parser_SkipBlock(-1, -1, 0);
    EXPECT_EQ(lex_CurrentToken(0), TOKEN_EOF);
}

TEST_F(ParserTest, SkipBlankLines) {
    openText("\n : \nx\n");
    int64_t before = coreEnv.stmtCount;
    EXPECT_TRUE(parser_SkipBlankLines(0));
    EXPECT_EQ(lex_CurrentText(), "x");
    // Two line ends and the ":" between them are passed, and each moves the counter. The second
    // call already stands on "x", so it has nothing to skip and returns false.
    EXPECT_EQ(coreEnv.stmtCount - before, 3);
    EXPECT_FALSE(parser_SkipBlankLines(0));
}

}  // namespace
