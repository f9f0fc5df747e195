// Error and warning reporting: line formats, the four suppression rules,
// parameter locations and the message tables.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/core.hpp"
#include "core/error.hpp"
#include "lexer/lex.hpp"
#include "parser/parser.hpp"
#include "symbols/symbols.hpp"

namespace {

// Shared sink of the fixture tests: captureOutput appends each piece of text, however the reporter
// splits a line, and take() empties it. SetUp clears it too, so a test that leaves output unread
// can't spoil the next one.
std::string captured;
void captureOutput(const std::string& text) { captured += text; }

// What the lexer answers: the current token and its source line.
struct FakeLexer {
    // The member order matters, because at() fills this struct by position. The default token 257
    // equals kTokenEol, so a freshly reset lexer has no token for a message to quote.
    std::string currentText;
    int64_t currentToken = 257;
    int64_t lineNum = 0;
    std::string sourceLine;
    std::string caretLine;
};
// Global because the query lambdas below capture nothing. They read it at call time, so assigning
// to it changes the lexer's answers without installing the queries again.
FakeLexer lexState;

// Filled by position, so the lambdas must stay in the order of the members of ERR_LEXER_QUERIES:
// text, token, line, source line.
const ERR_LEXER_QUERIES fakeLexerQueries = {
    [] { return lexState.currentText; },
    [] { return lexState.currentToken; },
    [] { return lexState.lineNum; },
    [](std::string* caret, bool trim) {
        // The caret is an optional result and is handed over untrimmed, so it fits only the
        // untrimmed source line.
        if (caret) *caret = lexState.caretLine;
        const std::string& line = lexState.sourceLine;
        if (!trim) return line;
        // A line of blanks gives npos here. Passing that on to substr would throw
        // std::out_of_range, hence the early empty result.
        size_t first = line.find_first_not_of(" \t");
        if (first == std::string::npos) return std::string();
        // The length includes both ends: "  dim x as y  " has its first letter at 2 and its last
        // at 11, so 11 - 2 + 1 = 10 characters are kept.
        return line.substr(first, line.find_last_not_of(" \t") - first + 1);
    },
};

// An ordinary token, one whose text may appear in a message. The end-of-line and end-of-file
// tokens below give no context even when a text is at hand, as the TokenContext rows check.
constexpr int64_t kTokenId = 265;
constexpr int64_t kTokenEol = 257;
constexpr int64_t kTokenEof = 256;

// Gives each test a reporter that writes to captured and asks lexState instead of the real lexer.
// Everything it touches is global, so whatever SetUp or a derived fixture replaces has to be put
// back in TearDown, or later tests in the same program would inherit it.
class ErrorReport : public ::testing::Test {
protected:
    // The output, the queries and the file name are in place before err_Init starts the module,
    // and captured is emptied first, so a test sees just its own output.
    void SetUp() override {
        core_SetDefaults();
        parser_Init();
        lexState = FakeLexer{};
        err_SetLexerQueries(&fakeLexerQueries);
        coreEnv.fileName = "t.bas";
        captured.clear();
        err_SetOutput(captureOutput);
        err_Init();
    }
    // Also puts the symbol queries back, although SetUp here doesn't change them:
    // ErrorParamLocation installs fakes and relies on this method to remove them. A null output
    // returns the reporter to standard error.
    void TearDown() override {
        err_End();
        err_SetOutput(nullptr);
        err_SetSymbolQueries(&symErrorQueries);
        err_SetLexerQueries(&lexErrorQueries);
        coreEnv.fileName.clear();
        core_SetDefaults();
        parser_Init();
    }
    // The lexer at a token of a statement: the next statement starts.
    static void at(int64_t line, const char* text = "", int64_t token = kTokenEol, const char* source = "",
                   const char* caret = "") {
        // This step opens a new statement. Without it, a second error at the lexer's line would be
        // dropped by the one-error-per-statement rule, whatever line number lexState holds.
        ++coreEnv.stmtCount;
        // Replaces the whole state, so arguments left out reset the source and caret lines instead
        // of keeping those of the previous call. The order here is that of the struct, not of the
        // parameters.
        lexState = FakeLexer{text, token, line, source, caret};
    }
    // Reads and empties in one step, so each expectation covers only what was printed since the
    // previous take().
    static std::string take() {
        std::string s = captured;
        captured.clear();
        return s;
    }
};

// ---- error lines -------------------------------------------------------------------

TEST_F(ErrorReport, ErrorLineForms) {
    struct {
        const char* name;
        // Picks how the source line is shown: DIALECT_ZV appends it trimmed and quoted to the
        // message line, while the other three dialects print it untrimmed on a line of its own
        // with the caret line below.
        int64_t dialect;
        bool showLine;
        const char* file;
        const char* source;
        // -1 selects the form without a number. It prints "error: " and the detail, and leaves out
        // the source line even when one is available.
        int64_t number;
        const char* detail;
        int64_t line;
        // Bits that shape the detail: 1 joins it with a comma, 2 with a colon, 0 with a blank, and
        // 4 puts it in double quotes. With 1 | 4 the detail x.bi becomes , "x.bi" in the message.
        // An empty detail adds neither joiner nor quotes.
        int flags;
        // Goes directly behind the message text, before the joiner and without a blank of its own.
        // The text of 198 ends in a blank, so LET follows it cleanly.
        const char* extra;
        const char* expect;
    } cases[] = {
        {"zv source line in quotes", DIALECT_ZV, true, "t.bas", "  dim x as y  ", 14, "found 'y'", 0, 1, nullptr,
         "t.bas(4) error 14: Expected identifier, found 'y' in 'dim x as y'\n"},
        {"qb source and caret", DIALECT_QB, true, "t.bas", "  dim x as y  ", 14, "found 'y'", 0, 1, nullptr,
         "t.bas(4) error 14: Expected identifier, found 'y'\n  dim x as y  \n           ^\n"},
        {"deprecated source and caret", DIALECT_DEPRECATED, true, "t.bas", "dim x as y", 14, "found 'y'", 0, 1,
         nullptr, "t.bas(4) error 14: Expected identifier, found 'y'\ndim x as y\n           ^\n"},
        {"zvlite source and caret", DIALECT_ZVLITE, true, "t.bas", "dim x as y", 17, nullptr, 0, 1, nullptr,
         "t.bas(4) error 17: Syntax error\ndim x as y\n           ^\n"},
        {"zv without source line option", DIALECT_ZV, false, "t.bas", "dim x as y", 14, "found 'y'", 0, 1, nullptr,
         "t.bas(4) error 14: Expected identifier, found 'y'\n"},
        {"qb without source line option", DIALECT_QB, false, "t.bas", "dim x as y", 14, "found 'y'", 0, 1, nullptr,
         "t.bas(4) error 14: Expected identifier, found 'y'\n"},
        {"zv unicode source (no line)", DIALECT_ZV, true, "t.bas", "", 14, "found 'y'", 0, 1, nullptr,
         "t.bas(4) error 14: Expected identifier, found 'y'\n"},
        {"qb unicode source (no line)", DIALECT_QB, true, "t.bas", "", 17, nullptr, 0, 1, nullptr,
         "t.bas(4) error 17: Syntax error\n"},
        {"no file", DIALECT_ZV, true, "", "dim x as y", 14, "found 'y'", 0, 1, nullptr,
         "error 14: Expected identifier, found 'y' in 'dim x as y'\n"},
        {"#error form", DIALECT_ZV, true, "t.bas", "#error stop", -1, "stop here", 0, 1, nullptr,
         "t.bas(4) error: stop here\n"},
        {"#error form without file", DIALECT_QB, true, "", "#error stop", -1, "stop here", 0, 0, nullptr,
         "error: stop here\n"},
        {"explicit line", DIALECT_ZV, true, "t.bas", "#include \"x.bi\"", 23, "x.bi", 9, 1 | 4, nullptr,
         "t.bas(9) error 23: File not found, \"x.bi\" in '#include \"x.bi\"'\n"},
        {"no line", DIALECT_ZV, true, "t.bas", "dim x", 23, "x.bi", -1, 1 | 4, nullptr,
         "t.bas() error 23: File not found, \"x.bi\"\n"},
        {"colon joiner", DIALECT_ZV, true, "", "", 81, "-foo", -1, 2, nullptr,
         "error 81: Invalid command-line option: -foo\n"},
        {"blank joiner", DIALECT_ZV, true, "", "", 146, "qb", -1, 0, nullptr, "error 146: Only valid in -lang qb\n"},
        {"extra text before the detail", DIALECT_ZV, true, "t.bas", "", 198, "found 'a'", -1, 1, "LET",
         "t.bas() error 198: Missing overloaded operator: LET, found 'a'\n"},
        {"empty detail adds no joiner or quotes", DIALECT_ZV, true, "t.bas", "", 17, "", -1, 1 | 4, nullptr,
         "t.bas() error 17: Syntax error\n"},
        {"unknown number has an empty text", DIALECT_ZV, true, "t.bas", "", 329, "d", -1, 1, nullptr,
         "t.bas() error 329: , d\n"},
        {"number 0 has an empty text", DIALECT_ZV, true, "t.bas", "", 0, nullptr, -1, 1, nullptr,
         "t.bas() error 0: \n"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row becomes a module of its own. Without the restart the error count would grow
        // over the rows and could reach the limit, after which the reporter hides everything.
        err_End();
        err_Init();
        coreEnv.dialectFeatures = core_GetDialectFeatures(c.dialect);
        // The option is switched on with -1 and off with 0. It changes after err_Init and must
        // still take effect, so the reporter can't fix its value at initialisation.
        core_SetOption(CORE_OPT_SHOWERRLINE, c.showLine ? -1 : 0);
        coreEnv.fileName = c.file;
        at(4, "y", kTokenId, c.source, "           ^");
        err_ReportEx(c.number, c.detail, c.line, c.flags, c.extra);
        EXPECT_EQ(take(), c.expect);
    }
}

TEST_F(ErrorReport, NoLexerContextGivesNoLineAndNoSourceLine) {
    // The lexer's own line is 0, so asking for the current line finds none. The source text is set
    // on purpose, to show that it's left out when there is no line to go with it.
    at(0, "", kTokenEol, "dim x");
    err_ReportEx(17, nullptr, 0, 1);
    EXPECT_EQ(take(), "t.bas() error 17: Syntax error\n");
}

TEST_F(ErrorReport, ReportUsesTokenContext) {
    struct {
        int64_t number;
        // Chooses the word in front of the token: "before" if true, "found" if false. The comma is
        // added only when there is a token to name, so the end-of-line row ends right after the
        // message text.
        bool before;
        const char* text;
        int64_t token;
        const char* expect;
    } cases[] = {
        {14, false, "y", kTokenId, "t.bas(2) error 14: Expected identifier, found 'y'\n"},
        {3, true, "x", kTokenId, "t.bas(2) error 3: Expected End-of-Line, before 'x'\n"},
        {14, false, "", kTokenEol, "t.bas(2) error 14: Expected identifier\n"},
    };
    core_SetOption(CORE_OPT_SHOWERRLINE, 0);
    for (auto& c : cases) {
        at(2, c.text, c.token);
        err_Report(c.number, c.before);
        EXPECT_EQ(take(), c.expect);
    }
}

TEST_F(ErrorReport, GoesToStandardError) {
    // With no output function set, the text goes to standard error. The capture has to start
    // before the first report, and nothing may reach captured here.
    err_SetOutput(nullptr);
    at(3, "y", kTokenId, "  dim x as y", "           ^");
    testing::internal::CaptureStderr();
    err_Report(14);
    // Same statement and same lexer state as the error above, yet the warning is printed, and
    // without the source line that the error carries.
    err_ReportWarning(5);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "t.bas(3) error 14: Expected identifier, found 'y' in 'dim x as y'\n"
              "t.bas(3) warning 5(1): Implicit conversion\n");
}

// ---- one error per statement ---------------------------------------------------------

TEST_F(ErrorReport, OneErrorPerStatement) {
    core_SetOption(CORE_OPT_SHOWERRLINE, 0);
    // an explicit line before any statement error does not take the statement
    coreEnv.stmtCount = 0;
    // Set directly instead of through at(), which would raise the statement count. The count has
    // to stay 0 here, to show that the reporter doesn't take statement 0 for one that already had
    // its error.
    lexState.lineNum = 1;
    err_ReportEx(23, "a.bi", 1, 1);
    err_ReportEx(17, nullptr, 0, 1);
    EXPECT_EQ(take(), "t.bas(1) error 23: File not found, a.bi\nt.bas(1) error 17: Syntax error\n");

    at(2);
    err_ReportEx(17, nullptr, 0, 1);
    err_ReportEx(9, nullptr, 0, 1);                // same statement: dropped
    err_ReportEx(23, "b.bi", 2, 1);                // explicit line: printed
    err_ReportEx(9, nullptr, 0, 1);                // still the same statement
    err_ReportWarning(5);                          // warnings are not limited
    EXPECT_EQ(take(),
              "t.bas(2) error 17: Syntax error\n"
              "t.bas(2) error 23: File not found, b.bi\n"
              "t.bas(2) warning 5(1): Implicit conversion\n");
    at(3);
    err_ReportEx(9, nullptr, 0, 1);
    EXPECT_EQ(take(), "t.bas(3) error 9: Expected expression\n");
    EXPECT_EQ(err_Count(), 5);
}

// ---- error limit and hidden state ------------------------------------------------------

TEST_F(ErrorReport, ErrorLimit) {
    // The limit is reached by the third error itself: that one is still printed in full, then
    // error 133 follows at the same line and the reporter hides itself.
    core_SetOption(CORE_OPT_MAXERRORS, 3);
    for (int64_t line = 1; line <= 3; ++line) {
        at(line, "y", kTokenId, "dim y", "    ^");
        err_ReportEx(17, nullptr, 0, 1);
    }
    // Error 133 appears without the source line and isn't counted, as the count of 3 checked below
    // shows.
    EXPECT_EQ(take(),
              "t.bas(1) error 17: Syntax error in 'dim y'\n"
              "t.bas(2) error 17: Syntax error in 'dim y'\n"
              "t.bas(3) error 17: Syntax error in 'dim y'\n"
              "t.bas(3) error 133: Too many errors, exiting\n");
    EXPECT_TRUE(err_IsHidden());
    at(4);
    err_ReportEx(17, nullptr, 0, 1);
    err_ReportEx(17, nullptr, 5, 1);
    err_ReportWarning(1);
    EXPECT_EQ(take(), "");
    EXPECT_EQ(err_Count(), 3);

    // the next module starts afresh
    err_End();
    // Starting the module again clears both the count and the hidden state, while MAXERRORS keeps
    // its value of 3. One error therefore prints normally.
    err_Init();
    EXPECT_FALSE(err_IsHidden());
    EXPECT_EQ(err_Count(), 0);
    at(1);
    err_ReportEx(17, nullptr, 0, 1);
    EXPECT_EQ(take(), "t.bas(1) error 17: Syntax error\n");
}

TEST_F(ErrorReport, WarningsCountedAsErrorsDoNotHideTheLimit) {
    core_SetOption(CORE_OPT_MAXERRORS, 2);
    // From here on each printed warning raises the error count, although it still leaves the
    // statement free for an error.
    core_SetOption(CORE_OPT_WARNFLAGS, CORE_WARN_ERROR);
    at(1);
    err_ReportWarning(5);
    err_ReportWarning(5);
    err_ReportWarning(5);
    EXPECT_EQ(err_Count(), 3);  // the limit is not checked for warnings
    EXPECT_FALSE(err_IsHidden());
    err_ReportEx(17, nullptr, 0, 1);
    // The count goes from 3 to 4 with a limit of 2, so the check has to be "at least the limit". A
    // test for equality would miss it, because the warnings have already carried the count past 2.
    EXPECT_EQ(err_Count(), 4);
    EXPECT_TRUE(err_IsHidden());
    std::string out = take();
    // Searches instead of comparing the whole text, because the three warning lines stand in front
    // of these two.
    EXPECT_NE(out.find("t.bas(1) error 17: Syntax error\nt.bas(1) error 133: Too many errors, exiting\n"),
              std::string::npos)
        << out;
}

TEST_F(ErrorReport, HiddenStatePrintsAndCountsNothing) {
    // Makes warnings count as errors, so one that slipped through the hidden state would show in
    // the count as well as in the output.
    core_SetOption(CORE_OPT_WARNFLAGS, CORE_WARN_ERROR);
    at(1);
    err_Hide();
    EXPECT_TRUE(err_IsHidden());
    err_ReportEx(17, nullptr, 0, 1);
    // An explicit line isn't subject to the statement rule, so only the hidden state can keep this
    // report quiet.
    err_ReportEx(-1, "text", 3, 0);
    err_ReportWarning(5);
    err_ReportOnce(8, "FOO");
    EXPECT_EQ(take(), "");
    EXPECT_EQ(err_Count(), 0);
    err_Unhide();
    EXPECT_FALSE(err_IsHidden());
    // the hidden error did not take the statement
    err_ReportEx(17, nullptr, 0, 1);
    EXPECT_EQ(take(), "t.bas(1) error 17: Syntax error\n");
    EXPECT_EQ(err_Count(), 1);
}

// ---- warnings ---------------------------------------------------------------------------

TEST_F(ErrorReport, WarningLines) {
    struct {
        const char* name;
        // A warning is printed when its own level is at least this value. Warning 5 has level 1:
        // it appears at 1 and is dropped at 2. The highest level in the table is 3, so 4 silences
        // every warning.
        int64_t level;       // CORE_OPT_WARNLEVEL
        // Changes the wording to "error warning" and makes the warning count as an error. It
        // doesn't force out a warning that the level drops, and such a warning isn't counted
        // either.
        bool asError;        // "-w error"
        // When it's empty, the detail is printed in the place of the file, without the requested
        // quotes, and isn't repeated after the message. With neither of them the line starts with
        // bare parentheses.
        const char* file;
        // Numbers outside the table, here 0 and 51, are ignored altogether, even at level 0. This
        // differs from errors, where an unknown number still prints a line with an empty text.
        int64_t number;
        const char* detail;
        int64_t line;
        int flags;
        // Follows the message text directly, so it brings its own leading blank: " on" completes
        // the text of warning 44 before the blank joiner and the "$".
        const char* extra;
        const char* expect;
        int64_t count;
    } cases[] = {
        {"plain", 1, false, "t.bas", 5, nullptr, 7, 0, nullptr, "t.bas(7) warning 5(1): Implicit conversion\n", 0},
        {"as error", 1, true, "t.bas", 5, nullptr, 7, 0, nullptr,
         "t.bas(7) error warning 5(1): Implicit conversion\n", 1},
        {"level 2 drops level 1", 2, false, "t.bas", 5, nullptr, 7, 0, nullptr, "", 0},
        {"level 2 prints level 2", 2, false, "t.bas", 1, nullptr, 7, 0, nullptr,
         "t.bas(7) warning 1(2): Passing scalar as pointer\n", 0},
        {"level 0 prints 40", 0, false, "t.bas", 40, nullptr, 7, 0, nullptr,
         "t.bas(7) warning 40(0): CONST qualifier discarded\n", 0},
        {"level 0 prints 43", 0, false, "t.bas", 43, nullptr, 7, 0, nullptr,
         "t.bas(7) warning 43(0): Argument count mismatch\n", 0},
        {"level 1 drops 42", 1, false, "t.bas", 42, nullptr, 7, 0, nullptr, "", 0},
        {"level 3 prints 20", 3, false, "t.bas", 20, nullptr, 7, 0, nullptr,
         "t.bas(7) warning 20(3): Object files or libraries with mixed multithreading (-mt) options\n", 0},
        {"level 4 prints none", 4, false, "t.bas", 20, nullptr, 7, 0, nullptr, "", 0},
        {"dropped as error counts nothing", 2, true, "t.bas", 5, nullptr, 7, 0, nullptr, "", 0},
        {"warning 37 has no text", 1, false, "t.bas", 37, nullptr, 7, 0, nullptr, "t.bas(7) warning 37(2): \n", 0},
        {"line 0", 1, false, "t.bas", 5, nullptr, 0, 0, nullptr, "t.bas() warning 5(1): Implicit conversion\n", 0},
        {"no line", 1, false, "t.bas", 5, nullptr, -1, 0, nullptr, "t.bas() warning 5(1): Implicit conversion\n",
         0},
        {"quoted detail", 1, false, "t.bas", 16, "\\q", 7, 1 | 4, nullptr,
         "t.bas(7) warning 16(1): Possible escape sequence found in, \"\\q\"\n", 0},
        {"blank joiner and extra", 1, false, "t.bas", 44, "$", 7, 0, " on",
         "t.bas(7) warning 44(1): Suffix ignored on $\n", 0},
        {"no file: the detail takes its place", 1, false, "", 21, "lib.a", -1, 1 | 4, nullptr,
         "lib.a() warning 21(3): Object files or libraries with mixed language (-lang) options\n", 0},
        {"no file, no detail", 1, true, "", 20, nullptr, -1, 0, nullptr,
         "() error warning 20(3): Object files or libraries with mixed multithreading (-mt) options\n", 1},
        {"number 0 ignored", 0, true, "t.bas", 0, nullptr, 7, 0, nullptr, "", 0},
        {"number 51 ignored", 0, true, "t.bas", 51, nullptr, 7, 0, nullptr, "", 0},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        err_End();
        err_Init();
        core_SetOption(CORE_OPT_WARNLEVEL, c.level);
        core_SetOption(CORE_OPT_WARNFLAGS, c.asError ? int64_t{CORE_WARN_ERROR} : int64_t{0});
        coreEnv.fileName = c.file;
        // Token, source and caret are all set although no expected line mentions them, which shows
        // that err_ReportWarningEx adds no context by itself.
        at(3, "y", kTokenId, "dim y", "    ^");
        err_ReportWarningEx(c.number, c.detail, c.line, c.flags, c.extra);
        EXPECT_EQ(take(), c.expect);
        EXPECT_EQ(err_Count(), c.count);
    }
}

TEST_F(ErrorReport, WarningAtTheCurrentLine) {
    at(12);
    // err_ReportWarning takes the line from the lexer, whereas err_ReportWarningEx prints the line
    // it's given.
    err_ReportWarning(11, "X", ERR_FLAG_COMMA);
    EXPECT_EQ(take(), "t.bas(12) warning 11(1): Implicit variable allocation, X\n");
}

// ---- err_ReportOnce ----------------------------------------------------------------------

TEST_F(ErrorReport, ReportOncePerModule) {
    core_SetOption(CORE_OPT_SHOWERRLINE, 0);
    at(1);
    err_ReportOnce(8, "FOO");
    // A new statement for each call. Otherwise the second report would be dropped by the statement
    // rule and the test would say nothing about the memory of err_ReportOnce.
    at(2);
    err_ReportOnce(8, "FOO");
    at(3);
    err_ReportOnce(8, "BAR");
    // BAR gets through with the same error number, so the text is part of what is remembered.
    EXPECT_EQ(take(), "t.bas(1) error 8: Undefined symbol, FOO\nt.bas(3) error 8: Undefined symbol, BAR\n");
    err_End();
    // The memory lasts for one module: after the restart FOO is reported again.
    err_Init();
    at(4);
    err_ReportOnce(8, "FOO");
    EXPECT_EQ(take(), "t.bas(4) error 8: Undefined symbol, FOO\n");
}

// ---- token context and dialect lists -------------------------------------------------------

TEST_F(ErrorReport, TokenContext) {
    struct {
        // The comma belongs to the context and is printed only together with it. When nothing can
        // be named the result is empty, not a lone ", ".
        bool before, comma;
        // nullptr asks for the lexer's current text, while "" is a given text that happens to be
        // empty and yields no context. A given text doesn't override the token check: "x" at end
        // of line or end of file still gives nothing.
        const char* text;
        const char* current;
        int64_t token;
        const char* expect;
    } cases[] = {
        {false, false, nullptr, "y", kTokenId, "found 'y'"},
        {true, false, nullptr, "y", kTokenId, "before 'y'"},
        {false, true, nullptr, "y", kTokenId, ", found 'y'"},
        {true, true, nullptr, "y", kTokenId, ", before 'y'"},
        {false, false, "abc", "y", kTokenId, "found 'abc'"},
        {false, false, "", "y", kTokenId, ""},
        {false, false, nullptr, "", kTokenId, ""},
        {false, false, nullptr, "", kTokenEol, ""},
        {false, true, "x", "", kTokenEol, ""},
        {false, false, "x", "", kTokenEof, ""},
        {false, false, nullptr, " ", 32, ""},
        {false, false, nullptr, "\t", 9, ""},
        {false, false, nullptr, "!", 33, "found '!'"},
        {false, false, nullptr, ":", 258, "found ':'"},
        {false, false, nullptr, "=", 299, "found '='"},
    };
    for (auto& c : cases) {
        // The fields are set directly because nothing is reported here, so no new statement is
        // needed.
        lexState.currentText = c.current;
        lexState.currentToken = c.token;
        // The guard is needed for the null rows: streaming a null const char* is undefined
        // behaviour.
        EXPECT_EQ(err_TokenContext(c.before, c.comma, c.text), c.expect)
            << c.before << c.comma << (c.text ? c.text : "(null)") << " " << c.token;
    }
}

TEST_F(ErrorReport, DialectListText) {
    struct {
        // A dialect is listed when it has at least one of the features in the mask, in the fixed
        // order zv, deprecated, zvlite, qb. GOSUB alone gives zvlite and qb, and adding ERRLINEIN
        // puts zv in front. A mask of 0 lists none, and the token context then starts without a
        // comma.
        int64_t mask;
        const char* text;
        int64_t token;
        const char* expect;
    } cases[] = {
        {DIALECT_FEAT_GOSUB, nullptr, kTokenId, "zvlite or qb, found 'x'"},
        {DIALECT_FEAT_CALL, nullptr, kTokenId, "deprecated or zvlite or qb, found 'x'"},
        {DIALECT_FEAT_THREADS, nullptr, kTokenId, "zv or deprecated or zvlite, found 'x'"},
        {DIALECT_FEAT_ERRLINEIN, "z", kTokenId, "zv, found 'z'"},
        {DIALECT_FEAT_GOSUB | DIALECT_FEAT_ERRLINEIN, nullptr, kTokenId, "zv or zvlite or qb, found 'x'"},
        {0, nullptr, kTokenId, "found 'x'"},
        {DIALECT_FEAT_GOSUB, nullptr, kTokenEol, "zvlite or qb"},
        {0, nullptr, kTokenEol, ""},
    };
    for (auto& c : cases) {
        lexState.currentText = "x";
        lexState.currentToken = c.token;
        EXPECT_EQ(err_DialectListText(c.mask, c.text), c.expect) << c.mask;
    }
}

TEST_F(ErrorReport, ReportNotInDialect) {
    at(2, "x", kTokenId, "call x", "     ^");
    // The dialect list and the token context together form the detail of error 146, joined with a
    // blank because its text ends in "-lang". The null text makes the context quote the lexer's
    // token.
    err_ReportNotInDialect(DIALECT_FEAT_CALL, 146, nullptr);
    EXPECT_EQ(take(), "t.bas(2) error 146: Only valid in -lang deprecated or zvlite or qb, found 'x' in 'call x'\n");
}

// ---- parameter locations --------------------------------------------------------------------

struct FakeProc {
    // nullptr and "" are separate cases: without a name the "of" part is dropped, while an empty
    // name is replaced by the mangled one.
    const char* name;
    bool method, rtl, procPtr, special;
    // For a method the list starts with the instance, so the first parameter the user wrote is at
    // index 1.
    std::vector<std::string> params;
};

// A SYMBOL pointer in these tests is just a handle for a FakeProc and must not be read as a real
// SYMBOL. That holds only while fakeQueries is installed, because its functions turn the handle
// back before using it.
FakeProc* fake(SYMBOL* s) { return reinterpret_cast<FakeProc*>(s); }
SYMBOL* sym(FakeProc& p) { return reinterpret_cast<SYMBOL*>(&p); }

// Filled by position: name, the four flags, parameter name, procedure-pointer type, prototype,
// mangled name, keyword. The last texts are fixed, so an expected line shows which query was
// asked.
const ERR_SYMBOL_QUERIES fakeQueries = {
    [](SYMBOL* s) { return fake(s)->name; },
    [](SYMBOL* s) { return fake(s)->method; },
    [](SYMBOL* s) { return fake(s)->rtl; },
    [](SYMBOL* s) { return fake(s)->procPtr; },
    [](SYMBOL* s) { return fake(s)->special; },
    [](SYMBOL* s, int64_t index) {
        // The index counts from 0, and one outside the list answers with an empty name. That is
        // what drops the parentheses in "at parameter 3 of FOO()".
        auto& p = fake(s)->params;
        return index >= 0 && index < static_cast<int64_t>(p.size()) ? p[index] : std::string();
    },
    [](SYMBOL*) { return std::string("function(byval as long) as long"); },
    [](SYMBOL*) { return std::string("T.constructor(byref as T)"); },
    [](SYMBOL*) { return std::string("_Z3FOOi"); },
    [](int64_t id) { return id == 400 ? std::string("REDIM") : std::string(); },
};

class ErrorParamLocation : public ErrorReport {
protected:
    // The base runs first because it restores the core defaults, and the option is switched off
    // after that. Expected lines then end with the location text instead of a source line. The
    // base TearDown undoes the queries.
    void SetUp() override {
        ErrorReport::SetUp();
        err_SetSymbolQueries(&fakeQueries);
        core_SetOption(CORE_OPT_SHOWERRLINE, 0);
    }
};

TEST_F(ErrorParamLocation, Texts) {
    FakeProc foo{"FOO", false, false, false, false, {"A", "N"}};
    // For a method, numbers above 1 are lowered by one to leave out the instance. Number 3 becomes
    // 2 and names B. Number 1 stays 1, so both 1 and 2 are shown as "1 (A)".
    FakeProc bar{"BAR", true, false, false, false, {"THIS", "A", "B"}};
    // The prefix ZV_, in either case, hides the name only for procedures flagged as runtime. LEN
    // lacks the prefix and ZV_USER lacks the flag, so both are named.
    FakeProc rtl{"ZV_STRCONCAT", false, true, false, false, {"S"}};
    FakeProc rtlLower{"zv_lower", false, true, false, false, {"S"}};
    FakeProc rtlOther{"LEN", false, true, false, false, {"S"}};
    FakeProc userZv{"ZV_USER", false, false, false, false, {"S"}};
    FakeProc unnamed{nullptr, false, false, false, false, {"S"}};
    FakeProc emptyName{"", false, false, false, false, {"S"}};
    // A procedure pointer is described by its type text, and a special method such as the one
    // below by its prototype. Both already carry their parameter list, so no "()" is added.
    FakeProc procPtr{"{zvfp}", false, false, true, false, {"S"}};
    FakeProc ctor{"T", true, false, false, true, {"THIS", "RHS"}};
    struct {
        const char* name;
        FakeProc* proc;
        // Used when there is no procedure. The keyword text is printed without "()".
        int64_t keyword;
        // Counts from 1. With 0 the words "at parameter" and "of" disappear, and only the
        // procedure or keyword remains.
        int64_t num;
        // A given name wins over the one from the parameter list. nullptr and "" both fall back to
        // the list.
        const char* paramName;
        const char* detail;
        const char* expect;
    } cases[] = {
        {"name from the list", &foo, 0, 2, nullptr, nullptr, "at parameter 2 (N) of FOO()"},
        {"given name", &foo, 0, 2, "X", nullptr, "at parameter 2 (X) of FOO()"},
        {"empty given name", &foo, 0, 1, "", nullptr, "at parameter 1 (A) of FOO()"},
        {"beyond the list", &foo, 0, 3, nullptr, nullptr, "at parameter 3 of FOO()"},
        {"no number", &foo, 0, 0, nullptr, nullptr, "FOO()"},
        {"after a detail", &foo, 0, 2, nullptr, "found 'y'", "found 'y' at parameter 2 (N) of FOO()"},
        {"method skips the instance", &bar, 0, 3, nullptr, nullptr, "at parameter 2 (B) of BAR()"},
        {"method first parameter", &bar, 0, 2, nullptr, nullptr, "at parameter 1 (A) of BAR()"},
        {"method number 1 is kept", &bar, 0, 1, nullptr, nullptr, "at parameter 1 (A) of BAR()"},
        {"runtime ZV_ procedure not named", &rtl, 0, 1, nullptr, nullptr, "at parameter 1 (S)"},
        {"runtime zv_ procedure not named", &rtlLower, 0, 1, nullptr, nullptr, "at parameter 1 (S)"},
        {"other runtime procedure", &rtlOther, 0, 1, nullptr, nullptr, "at parameter 1 (S) of LEN()"},
        {"user ZV_ procedure", &userZv, 0, 1, nullptr, nullptr, "at parameter 1 (S) of ZV_USER()"},
        {"no name", &unnamed, 0, 1, nullptr, nullptr, "at parameter 1 (S)"},
        {"empty name: mangled", &emptyName, 0, 1, nullptr, nullptr, "at parameter 1 (S) of _Z3FOOi()"},
        {"procedure-pointer type", &procPtr, 0, 1, nullptr, nullptr,
         "at parameter 1 (S) of function(byval as long) as long"},
        {"constructor prototype", &ctor, 0, 2, nullptr, nullptr, "at parameter 1 (RHS) of T.constructor(byref as T)"},
        {"keyword", nullptr, 400, 2, "dimension", nullptr, "at parameter 2 (dimension) of REDIM"},
        {"keyword without number", nullptr, 400, 0, nullptr, "found 'y'", "found 'y' REDIM"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        err_PushParamLocation(c.proc ? sym(*c.proc) : nullptr, c.keyword, c.num, c.paramName);
        EXPECT_TRUE(err_IsParamLocationSet());
        EXPECT_EQ(err_ParamLocationText(c.detail), c.expect);
        err_PopParamLocation();
        EXPECT_FALSE(err_IsParamLocationSet());
    }
    // The stack is empty again after the loop. A detail then comes back unchanged, and a null one
    // becomes an empty text.
    EXPECT_EQ(err_ParamLocationText("found 'y'"), "found 'y'");
    EXPECT_EQ(err_ParamLocationText(nullptr), "");
}

TEST_F(ErrorParamLocation, StackAndReports) {
    FakeProc foo{"FOO", false, false, false, false, {"A", "N"}};
    FakeProc baz{"BAZ", false, false, false, false, {"P"}};
    at(5, "y", kTokenId);
    err_ReportParamError(sym(foo), 2, nullptr, 22);
    at(6, "y", kTokenId);
    err_ReportParamWarning(sym(foo), 1, nullptr, 1);
    // Both report functions set a location for their own message and must take it off again. One
    // left behind would turn up in later, unrelated errors.
    EXPECT_FALSE(err_IsParamLocationSet());

    // nested locations: the newest is used, the older one comes back after a pop;
    // a pushed location replaces the token context of err_Report
    err_PushParamLocation(sym(foo), 0, 1, nullptr);
    {
        // A short-lived string overwritten right after the push: had the location kept only the
        // pointer, the report would show the new text. Q also stands in for P, the name in the
        // parameter list.
        std::string name = "Q";
        err_PushParamLocation(sym(baz), 0, 1, name.c_str());
        name = "changed";  // the location keeps its own copy
        err_Report(20);
        err_PopParamLocation();
    }
    at(7, "y", kTokenId);
    err_Report(20);
    err_PopParamLocation();
    err_PopParamLocation();  // popping an empty stack is harmless
    EXPECT_EQ(take(),
              "t.bas(5) error 22: Parameter type mismatch, at parameter 2 (N) of FOO()\n"
              "t.bas(6) warning 1(2): Passing scalar as pointer, at parameter 1 (A) of FOO()\n"
              "t.bas(6) error 20: Type mismatch, at parameter 1 (Q) of BAZ()\n"
              "t.bas(7) error 20: Type mismatch, at parameter 1 (A) of FOO()\n");
}

TEST_F(ErrorParamLocation, TextOnlyWhileInitialised) {
    FakeProc foo{"FOO", false, false, false, false, {"A"}};
    err_End();
    // Pushed after err_End, so the report below must not mention FOO. The error itself still
    // arrives in captured, since ending the module leaves the output function in place.
    err_PushParamLocation(sym(foo), 0, 1, nullptr);
    at(1);
    err_ReportEx(22, "x", 0, 1);
    err_PopParamLocation();
    // Starts the module again, so that err_End in TearDown finds one to end.
    err_Init();
    EXPECT_EQ(take(), "t.bas(1) error 22: Parameter type mismatch, x\n");
}

// ---- message tables ---------------------------------------------------------------------------

TEST(ErrorTables, Texts) {
    // Plain lookups that need neither the fixture nor err_Init. Numbers outside the table give ""
    // and not a null pointer, which EXPECT_STREQ tells apart.
    struct {
        int64_t number;
        const char* text;
    } errors[] = {
        {1, "Argument count mismatch"},
        {21, "Internal!"},
        {132, "No end of multi-line comment, expected \"'/\""},
        {133, "Too many errors, exiting"},
        {146, "Only valid in -lang"},
        {198, "Missing overloaded operator: "},
        {285, "Expected relational operator ( =, >, <, <>, <=, >= )"},
        {328, "Malformed SOURCE_DATE_EPOCH environment variable"},
        {0, ""},
        {329, ""},
        {-1, ""},
    };
    for (auto& e : errors) EXPECT_STREQ(err_ErrorText(e.number), e.text) << e.number;
    // Leaves no gap in the table. Together with the empty 329 above it means ERR_COUNT can't
    // exceed 328. Adding a message therefore also changes that row and the "unknown number" row of
    // ErrorLineForms.
    for (int64_t n = 1; n <= ERR_COUNT; ++n) EXPECT_STRNE(err_ErrorText(n), "") << n;

    struct {
        // An unknown number has level -1, below the lowest real level of 0, so it can't be
        // mistaken for a valid warning.
        int64_t number, level;
        const char* text;
    } warnings[] = {
        {1, 2, "Passing scalar as pointer"},
        {5, 1, "Implicit conversion"},
        {20, 3, "Object files or libraries with mixed multithreading (-mt) options"},
        {37, 2, ""},
        {40, 0, "CONST qualifier discarded"},
        {50, 2, "Suspicious address expression passed to BYREF parameter"},
        {0, -1, ""},
        {51, -1, ""},
    };
    for (auto& w : warnings) {
        EXPECT_EQ(err_WarningLevel(w.number), w.level) << w.number;
        EXPECT_STREQ(err_WarningText(w.number), w.text) << w.number;
    }
    for (int64_t n = 1; n <= WARN_COUNT; ++n) {
        // The range 0 to 3 is what lets warning level 4 silence everything in WarningLines.
        EXPECT_GE(err_WarningLevel(n), 0) << n;
        EXPECT_LE(err_WarningLevel(n), 3) << n;
        // Number 37 is a valid entry with level 2 but no text, and it's still printed, with
        // nothing after the colon.
        if (n != 37) {
            EXPECT_STRNE(err_WarningText(n), "") << n;
        }
    }
}

}  // namespace
