// The token interface: lookahead, skipping, the suffix check, raw reading,
// macro text, the source line under errors, statement source recording, the
// context array, and the text limits of the readers.
#include "lex_fixture.hpp"
#include "symbols/symbols.hpp"

namespace {

using namespace lextest;

using LexToken = LexFixture;

// At most three tokens are held beyond the head. With "a" as the head, "b", "c" and "d" fill the
// queue and the tail is "d". A request for a fourth returns 0 whether the queue is empty or full.
TEST_F(LexToken, LookAheadBeyondThreeReturnsZeroAndChangesNothing) {
    openText("a b c d e\n");
    EXPECT_EQ(lex_CurrentToken(), TOKEN_ID);
    EXPECT_EQ(lex_LookAhead(4), 0);
    EXPECT_EQ(lexCtx->lookaheadCount, 0);
    EXPECT_EQ(lex_LookAhead(1), TOKEN_ID);
    EXPECT_EQ(lex_LookAhead(2), TOKEN_ID);
    EXPECT_EQ(lex_LookAhead(3), TOKEN_ID);
    EXPECT_STREQ(lexCtx->tail->text, "d");
    EXPECT_EQ(lex_LookAhead(4), 0);
    EXPECT_EQ(lexCtx->lookaheadCount, 3);
    // Asking for a nearer token again scans nothing, so the tail stays on "d".
    EXPECT_EQ(lex_LookAheadClass(2), TOKEN_CLASS_IDENTIFIER);
    EXPECT_STREQ(lexCtx->tail->text, "d");
}

// Flags act when a token is scanned, not when it is taken. The blanks queued under
// LEX_FLAG_KEEPBLANKS still arrive as a token although the skips pass no flags. The queue is empty
// after "b", so "c" is scanned afresh without the flag, and the blank shows only in blankBefore.
TEST_F(LexToken, SkipTakesLookaheadTokensWithTheFlagsTheyWereScannedWith) {
    openText("a  b c\n");
    lex_CurrentToken();
    EXPECT_EQ(lex_LookAhead(1, LEX_FLAG_KEEPBLANKS), TOKEN_BLANKS);
    EXPECT_EQ(lex_LookAhead(2), TOKEN_ID);
    lex_SkipToken();
    EXPECT_EQ(lex_CurrentToken(), TOKEN_BLANKS);
    EXPECT_STREQ(lexCtx->head->text, "  ");
    lex_SkipToken();
    EXPECT_STREQ(lex_CurrentText().c_str(), "b");
    EXPECT_EQ(lexCtx->prevTokenId, TOKEN_BLANKS);
    lex_SkipToken();
    EXPECT_STREQ(lex_CurrentText().c_str(), "c");
    EXPECT_TRUE(lexCtx->head->blankBefore);
}

// A run of blanks and tabs is one token whose text and type start with the
// run's first character; every further one is a blank.
TEST_F(LexToken, BlankRunStartsWithItsFirstCharacter) {
    // The first run is tab, blank, tab and becomes one tab and two blanks. The dtype of a blank
    // token holds the code of its first character.
    openText("a\t \tb  c\n");
    lex_CurrentToken();
    // The flags of a skip apply to the scan of the next token, so the plain lex_CurrentToken below
    // still returns the blanks.
    lex_SkipToken(LEX_FLAG_KEEPBLANKS);
    EXPECT_EQ(lex_CurrentToken(), TOKEN_BLANKS);
    EXPECT_EQ(lexCtx->head->dtype, '\t');
    EXPECT_STREQ(lexCtx->head->text, "\t  ");
    EXPECT_EQ(lexCtx->head->length, 3);
    lex_SkipToken(LEX_FLAG_KEEPBLANKS);
    lex_SkipToken(LEX_FLAG_KEEPBLANKS);
    EXPECT_EQ(lex_CurrentToken(), TOKEN_BLANKS);
    EXPECT_EQ(lexCtx->head->dtype, ' ');
    EXPECT_STREQ(lexCtx->head->text, "  ");
}

TEST_F(LexToken, LineNumbersFollowTheLineEndsLeft) {
    openText("a\nb _\nc\n/' x\ny '/ d\n");
    std::vector<std::pair<std::string, int64_t>> seen;
    for (lex_CurrentToken(); lex_CurrentToken() != TOKEN_EOF; lex_SkipToken())
        if (lex_CurrentToken() == TOKEN_ID) seen.emplace_back(lex_CurrentText(), lex_LineNum());
    std::vector<std::pair<std::string, int64_t>> want = {{"a", 1}, {"b", 2}, {"c", 3}, {"d", 5}};
    EXPECT_EQ(seen, want);
}

TEST_F(LexToken, LineEndFromMacroTextDoesNotCountALine) {
    openText("z\n");
    // The length takes in the trailing blank, which keeps "n" from running into the "z" of the
    // file.
    lex_PushMacroText("m\nn ", 4);
    EXPECT_EQ(lex_CurrentText(), "m");
    lex_SkipToken();
    EXPECT_EQ(lex_CurrentToken(), TOKEN_EOL);
    lex_SkipToken();
    EXPECT_EQ(lex_LineNum(), 1);
    EXPECT_EQ(lex_CurrentText(), "n");
    lex_SkipToken();
    EXPECT_EQ(lex_CurrentText(), "z");
}

// "a" is already scanned and stays the head. Of the two pushes the later one is read first, so the
// input becomes "y x b"; the blank in "y " keeps the names apart.
TEST_F(LexToken, MacroTextGoesInFrontOfTheUnreadInput) {
    openText("a b\n");
    EXPECT_EQ(lex_CurrentText(), "a");
    lex_PushMacroText("x", 1);
    lex_PushMacroText("y ", 2);
    std::vector<std::string> texts;
    for (lex_SkipToken(); lex_CurrentToken() != TOKEN_EOL; lex_SkipToken()) texts.push_back(lex_CurrentText());
    EXPECT_EQ(texts, (std::vector<std::string>{"y", "x", "b"}));
}

// Characters looked at beyond the cursor were taken from the input: text
// pushed then goes in front of them, and none is lost.
TEST_F(LexToken, MacroTextPushedWhileCharactersAreLookedAt) {
    openText("x##y\n");
    EXPECT_EQ(lex_CurrentChar(), 'x');
    EXPECT_EQ(lex_PeekChar(), '#');
    EXPECT_EQ(lex_PeekChar2(), '#');
    lex_PushMacroText("m", 1);
    std::string read;
    // The character reader returns 0 at the end of the input, which ends the loop.
    for (int64_t c = lex_CurrentChar(); c != 0; c = lex_CurrentChar()) {
        read += static_cast<char>(c);
        lex_AdvanceChar();
    }
    EXPECT_EQ(read, "mx##y\n");
}

// Without flags the suffix stays. LEX_FLAG_SUFFIXDIALECT keeps it in "qb" only, and
// LEX_FLAG_SUFFIXWARN drops it even there. LEX_FLAG_SUFFIXSTRING accepts just "$": it is kept in
// "qb", and dropped in DIALECT_ZV silently unless CORE_WARN_SUFFIX is set. Other suffixes are
// dropped with a warning under that flag.
TEST_F(LexToken, SuffixCheck) {
    struct Case {
        int64_t dialect;
        const char* source;
        int64_t flags;
        int64_t warnFlags;
        bool kept;
        bool warned;
    };
    const std::vector<Case> cases = {
        {DIALECT_QB, "a%", LEX_FLAG_SUFFIXDIALECT, 0, true, false},
        {DIALECT_ZV, "a%", LEX_FLAG_SUFFIXDIALECT, 0, false, true},
        {DIALECT_QB, "a%", LEX_FLAG_SUFFIXWARN, 0, false, true},
        {DIALECT_QB, "a$", LEX_FLAG_SUFFIXSTRING, 0, true, false},
        {DIALECT_QB, "a%", LEX_FLAG_SUFFIXSTRING, 0, false, true},
        {DIALECT_ZV, "a$", LEX_FLAG_SUFFIXSTRING, 0, false, false},
        {DIALECT_ZV, "a$", LEX_FLAG_SUFFIXSTRING, CORE_WARN_SUFFIX, false, true},
        {DIALECT_ZV, "a!", LEX_FLAG_SUFFIXSTRING, 0, false, true},
        {DIALECT_ZV, "a#", 0, 0, true, false},
    };
    int n = 0;
    for (const Case& c : cases) {
        // Dialect and warning flags must be in place before the token is read and checked.
        core_SetOption(CORE_OPT_LANG, c.dialect);
        core_SetOption(CORE_OPT_WARNFLAGS, c.warnFlags);
        diagnostics.clear();
        openText(std::string(c.source) + "\n", -1, "sfx" + std::to_string(n++) + ".bas");
        lex_CurrentToken();
        // Saved because a dropped suffix resets the type to DTYPE_INVALID.
        DTYPE before = lexCtx->head->dtype;
        lex_CheckSuffix(c.flags);
        // n was already raised for the file name, so a failure message counts the rows from 1.
        EXPECT_EQ(lexCtx->head->suffix != 0, c.kept) << n;
        EXPECT_EQ(lexCtx->head->dtype, c.kept ? before : DTYPE_INVALID) << n;
        std::string warning = std::string("warning 44(1): Suffix ignored in '") + c.source + "'";
        EXPECT_EQ(diagnostics.find(warning) != std::string::npos, c.warned) << n << diagnostics;
    }
}

// The flags of one skip serve two tokens: LEX_FLAG_SUFFIXWARN checks the "a%" being left, and
// LEX_FLAG_KEEPBLANKS governs the scan of what follows.
TEST_F(LexToken, SkipDropsOnlyTheSuffixBitsForTheNextToken) {
    openText("a%  b%\n");
    lex_CurrentToken();
    lex_SkipToken(LEX_FLAG_SUFFIXWARN | LEX_FLAG_KEEPBLANKS);
    EXPECT_EQ(lex_CurrentToken(), TOKEN_BLANKS);
    EXPECT_NE(diagnostics.find("Suffix ignored in 'a%'"), std::string::npos);
}

TEST_F(LexToken, ReadRawUntilStopsInFrontOfTheEndCharacter) {
    openText("x y, z ' tail\nnext\n");
    lex_CurrentToken();
    // Queues "y", so that the raw read has to start with tokens that are already scanned.
    lex_LookAhead(1);
    std::string raw;
    lex_ReadRawUntil('\'', &raw, false);
    // The texts of the head and the queued token come first, without the blank between them; the
    // characters that follow are copied as they stand.
    EXPECT_EQ(raw, "xy, z ");
    EXPECT_EQ(lex_CurrentToken(), '\'');
    EXPECT_EQ(lex_CurrentClass(), TOKEN_CLASS_DELIMITER);
    // The quote was left in the input, so the next scan meets it again and now reads it as the
    // start of a comment.
    lex_SkipToken();
    EXPECT_EQ(lex_CurrentToken(), TOKEN_COMMENT);
    lex_SkipLine();
    EXPECT_EQ(lex_CurrentToken(), TOKEN_EOL);
    lex_SkipToken();
    EXPECT_EQ(lex_CurrentText(), "next");
    EXPECT_EQ(lex_LineNum(), 2);
}

// Words given in capitals match the source in any case, but only as a whole: "PRIN" does not match
// "Print". A failed match leaves the token in place, a successful one moves past it.
TEST_F(LexToken, MatchAndMatchWord) {
    openText("Print x = 1\n");
    EXPECT_FALSE(lex_MatchWord("PRIN"));
    EXPECT_TRUE(lex_MatchWord("PRINT"));
    EXPECT_FALSE(lex_Match(TOKEN_EQ));
    EXPECT_TRUE(lex_MatchWord("X"));
    EXPECT_TRUE(lex_Match(TOKEN_EQ));
    std::string text;
    lex_EatText(text);
    EXPECT_EQ(text, "1");
    EXPECT_EQ(lex_CurrentToken(), TOKEN_EOL);
}

TEST_F(LexToken, GreaterEqualSplitsWhileTheParserSaysGtEnds) {
    openText("a >= b\n");
    // Set before the scan reaches ">=", since the split into ">" and "=" is decided there.
    parserCtx.exprFlags |= PARSER_EXPR_GTENDS;
    lex_CurrentToken();
    lex_SkipToken();
    EXPECT_EQ(lex_CurrentToken(), TOKEN_GT);
    lex_SkipToken();
    EXPECT_EQ(lex_CurrentToken(), TOKEN_EQ);
    // parserCtx is global, so the flag is taken back for the tests that follow.
    parserCtx.exprFlags &= ~PARSER_EXPR_GTENDS;
}

TEST_F(LexToken, UnderscoreRules) {
    struct Case {
        const char* source;
        int64_t flags;
        std::vector<std::string> texts;   // tokens up to the end of the input
    };
    // A "_" that ends its line, or has just a comment behind it, joins the next line and no line
    // end token appears between "a" and "b". Directly followed by a letter, digit or another "_"
    // it begins a name. The last text of each row is the empty one of the end token.
    const std::vector<Case> cases = {
        {"_a _1 __ x\n", 0, {"_a", "_1", "__", "x", "\n", ""}},
        {"a _\nb\n", 0, {"a", "b", "\n", ""}},
        {"a _ ' note\nb\n", 0, {"a", "b", "\n", ""}},
        {"a _x\n", 0, {"a", "_x", "\n", ""}},
        {"_ x\n", LEX_FLAG_NOLINECONT, {"_", "x", "\n", ""}},
        {"a _##b\n", 0, {"a", "_", "#", "#", "b", "\n", ""}},
    };
    int n = 0;
    for (const Case& c : cases) {
        openText(c.source, -1, "us" + std::to_string(n++) + ".bas");
        std::vector<std::string> texts;
        // Cuts out what stands between the first "[" and the last "]" of a dump line. The fields
        // in front are numbers or "-", and searching from the end keeps a "]" within the text.
        for (const std::string& line : dumpAll(c.flags)) texts.push_back(line.substr(line.find('[') + 1, line.rfind(']') - line.find('[') - 1));
        for (std::string& t : texts)
            if (t == "\\n") t = "\n";
        EXPECT_EQ(texts, c.texts) << c.source;
    }
}

// The open comment swallows everything up to the end of the input, "still" included, so the skip
// reports the error and lands on TOKEN_EOF.
TEST_F(LexToken, UnterminatedMultiLineCommentIsError132) {
    openText("a /' open\nstill\n");
    EXPECT_EQ(lex_CurrentText(), "a");
    lex_SkipToken();
    EXPECT_EQ(lex_CurrentToken(), TOKEN_EOF);
    EXPECT_NE(diagnostics.find("error 132: No end of multi-line comment, expected \"'/\""), std::string::npos)
        << diagnostics;
}

// The flag holds for one scan: "/" comes out alone, and the quote behind it, scanned without the
// flag, starts a comment.
TEST_F(LexToken, SlashQuoteIsDivisionUnderNoSlashComment) {
    openText("a/'b\n");
    lex_CurrentToken();
    lex_SkipToken(LEX_FLAG_NOSLASHCOMMENT);
    EXPECT_EQ(lex_CurrentToken(), '/');
    lex_SkipToken();
    EXPECT_EQ(lex_CurrentToken(), TOKEN_COMMENT);
}

// Under the flag the point is a token of its own, so the number that follows is "5" and not ".5".
TEST_F(LexToken, DotBeforeADigit) {
    openText("x .5\n");
    lex_CurrentToken();
    lex_SkipToken(LEX_FLAG_NODOTNUMBER);
    EXPECT_EQ(lex_CurrentToken(), '.');
    lex_SkipToken();
    EXPECT_EQ(lex_CurrentClass(), TOKEN_CLASS_NUMBER);
    EXPECT_EQ(lex_CurrentText(), "5");
}

TEST_F(LexToken, StringReadingModes) {
    struct Case {
        const char* source;
        int64_t flags;
        const char* text;
        int64_t id;
        int64_t detail;
    };
    // By default a doubled quote becomes one and a \x1B byte is doubled; LEX_FLAG_KEEPSTRPREFIX
    // keeps the text as written, quotes and prefix included. Escapes are not decoded, but in a "!"
    // literal a backslash keeps the quote behind it from ending the string. The detail is -1 in
    // the rows whose literal contains a backslash, whatever its kind.
    const std::vector<Case> cases = {
        {"\"a\"\"b\"", 0, "a\"b", TOKEN_STRLIT, 0},
        {"\"a\"\"b\"", LEX_FLAG_KEEPSTRPREFIX, "\"a\"\"b\"", TOKEN_STRLIT, 0},
        {"!\"a\\\"b\"", 0, "a\\\"b", TOKEN_STRLIT_ESC, -1},
        {"!\"a\\\"b\"", LEX_FLAG_KEEPSTRPREFIX, "!\"a\\\"b\"", TOKEN_STRLIT_ESC, -1},
        {"\"a\\\"", 0, "a\\", TOKEN_STRLIT, -1},
        {"$\"c:\\x\"", LEX_FLAG_KEEPSTRPREFIX, "$\"c:\\x\"", TOKEN_STRLIT_NOESC, -1},
        {"\"a\x1B" "b\"", 0, "a\x1B\x1B" "b", TOKEN_STRLIT, 0},
        {"\"a\x1B" "b\"", LEX_FLAG_KEEPSTRPREFIX, "\"a\x1B" "b\"", TOKEN_STRLIT, 0},
    };
    int n = 0;
    for (const Case& c : cases) {
        openText(std::string(c.source) + "\n", -1, "str" + std::to_string(n++) + ".bas");
        lex_CurrentToken(c.flags);
        EXPECT_STREQ(lexCtx->head->text, c.text) << c.source;
        EXPECT_EQ(lexCtx->head->id, c.id) << c.source;
        EXPECT_EQ(lexCtx->head->detail, c.detail) << c.source;
        lex_SkipToken();
        EXPECT_EQ(lex_CurrentToken(), TOKEN_EOL) << c.source;
    }
}

TEST_F(LexToken, OptionEscapeMakesPlainLiteralsEscaped) {
    coreEnv.optEscape = true;
    openText("\"a\\\"b\"\n");
    EXPECT_EQ(lex_CurrentToken(), TOKEN_STRLIT_ESC);
    EXPECT_STREQ(lexCtx->head->text, "a\\\"b");
    coreEnv.optEscape = false;
}

// Names are cut at 128 characters, strings and blank runs at 1024. The rest of a cut name or
// string is consumed, so it does not come back as another token.
TEST_F(LexToken, TextLimitsOfTheReaders) {
    core_SetOption(CORE_OPT_WARNLEVEL, 0);
    const std::string longName(200, 'n');
    const std::string longString(1100, 's');
    const std::string blanks(1100, ' ');
    openText(longName + " \"" + longString + "\"" + blanks + "x\n");
    EXPECT_EQ(lex_CurrentText(), std::string(128, 'n'));
    lex_SkipToken();
    EXPECT_EQ(lex_CurrentText(), std::string(1024, 's'));
    EXPECT_EQ(lexCtx->head->length, 1024);
    lex_SkipToken(LEX_FLAG_KEEPBLANKS);
    EXPECT_EQ(lex_CurrentToken(), TOKEN_BLANKS);
    EXPECT_EQ(lexCtx->head->length, 1024);
    lex_SkipToken();
    EXPECT_EQ(lex_CurrentText(), "x");
    // First and last position being equal means at most one such warning; the check for npos below
    // rules out none.
    EXPECT_EQ(diagnostics.find("warning 7(2)"), diagnostics.rfind("warning 7(2)"));
    EXPECT_NE(diagnostics.find("warning 7(2): Identifier's name too big, truncated"), std::string::npos);
    EXPECT_NE(diagnostics.find("warning 9(2): Literal string too big, truncated"), std::string::npos);
    EXPECT_EQ(diagnostics.find("warning 9(2)"), diagnostics.rfind("warning 9(2)"));
}

TEST_F(LexToken, SourceLineWithCaret) {
    openText("first\n  x =\ty + z\n");
    for (int i = 0; i < 3; ++i) lex_SkipToken();   // first, EOL, x, now "="
    lex_SkipToken();                                 // y
    ASSERT_EQ(lex_CurrentText(), "y");
    std::string caret;
    EXPECT_EQ(lex_SourceLineWithCaret(&caret, false), "  x =\ty + z");
    // The tab is copied into the caret line, so that the mark stands under "y" at any tab width.
    EXPECT_EQ(caret, "     \t^");
    // With true the leading blanks of the line are left out.
    EXPECT_EQ(lex_SourceLineWithCaret(&caret, true), "x =\ty + z");
}

// A NUL byte is shown as a mark in its column; the rest of the line follows.
TEST_F(LexToken, SourceLineKeepsTheTextAfterANulByte) {
    // The explicit length carries the text past the NUL, where a plain C string would end.
    openText(std::string("a \0 b = c\n", 11));
    lex_CurrentToken();
    lex_SkipToken();
    std::string caret;
    EXPECT_EQ(lex_SourceLineWithCaret(&caret, false), "a ? b = c");
}

TEST_F(LexToken, SourceLineStartsAtMost512BytesBeforeTheToken) {
    std::string line = std::string(600, 'a') + " tok\n";
    openText(line);
    lex_CurrentToken();
    lex_SkipToken();
    ASSERT_EQ(lex_CurrentText(), "tok");
    std::string caret;
    std::string shown = lex_SourceLineWithCaret(&caret, false);
    // "tok" starts at offset 601, so the shown part starts at 601 - 512 = 89. That leaves 511 of
    // the 600 letters and the blank.
    EXPECT_EQ(shown, std::string(511, 'a') + " tok");
    EXPECT_EQ(caret, std::string(512, ' ') + "^");
}

TEST_F(LexToken, SourceLineOfAUnicodeSourceIsEmpty) {
    // openText passes encoding -1 here, so the byte-order mark alone makes this a Unicode source.
    openText("\xEF\xBB\xBFx y\n");
    lex_CurrentToken();
    std::string caret = "untouched";
    EXPECT_EQ(lex_SourceLineWithCaret(&caret, false), "");
}

TEST_F(LexToken, ErrorsShowTheLineOfTheToken) {
    coreEnv.fileName = "shown.bas";
    openText("a\n  b \x01\n", -1, "shown.bas");
    lex_CurrentToken();
    lex_SkipToken();
    lex_SkipToken();
    ASSERT_EQ(lex_CurrentText(), "b");
    err_Report(17);
    // The line is quoted without its leading blanks, and the control character appears unchanged.
    EXPECT_NE(diagnostics.find("(2) error 17: Syntax error, found 'b' in 'b \x01'"), std::string::npos)
        << diagnostics;
}

TEST_F(LexToken, StatementSourceIsRecordedWithMacroExpansions) {
    // Recording depends on this option, so it is on before the first token is read.
    core_SetOption(CORE_OPT_DEBUGINFO, -1);
    openText("a b\x01 c\n");
    lex_CurrentToken();
    lex_SkipToken();
    lex_SkipToken();
    // A character that forms a token by itself has its code as the id.
    ASSERT_EQ(lex_CurrentToken(), 1);
    lex_PushMacroText("m", 1);
    lex_SkipToken();
    lex_SkipToken();
    ASSERT_EQ(lex_CurrentText(), "c");
    // The pushed text is recorded in brackets at the point where it was read, then the source goes
    // on. The control character is recorded as "?".
    EXPECT_STREQ(lexCtx->stmtSource.data, "a b? [Macro Expansion: m ]  c");
    core_SetOption(CORE_OPT_DEBUGINFO, 0);
}

TEST_F(LexToken, TheContextArrayHasAFixedSize) {
    openText("x\n");
    LEX_CONTEXT* first = lexCtx;
    int pushed = 0;
    while (lex_PushContext()) ++pushed;
    // One element is already in use, so one push fewer than the array size succeeds. The push that
    // fails reports error 27 and leaves lexCtx on the last element.
    EXPECT_EQ(pushed, LEX_CONTEXT_COUNT - 1);
    EXPECT_EQ(lexCtx, &lexContexts[LEX_CONTEXT_COUNT - 1]);
    EXPECT_NE(diagnostics.find("error 27: Recursion level too deep"), std::string::npos);
    // lexCtx is global, so the pushes are undone to leave the fixture with the context it opened.
    for (int i = 0; i < pushed; ++i) lex_PopContext();
    EXPECT_EQ(lexCtx, first);
}

TEST_F(LexToken, NestedContextEndsWithItsText) {
    openText("outer\n");
    lex_CurrentToken();
    ASSERT_TRUE(lex_PushContext());
    lex_Init(false, true);
    lexCtx->directiveDepth++;
    lex_PushMacroText("1 + 2\n", 6);
    std::vector<std::string> got = dumpAll();
    // The nested context gives TOKEN_EOF when its text is used up and does not read on into the
    // file. The five tokens are "1", "+", "2", the line end and the end.
    EXPECT_EQ(got.back(), "256 6 - []");
    EXPECT_EQ(got.size(), 5u);
    lex_PopContext();
    // The outer context kept its head token during the nested read.
    EXPECT_EQ(lex_CurrentText(), "outer");
}

}  // namespace

namespace {

using namespace lextest;

class LexDotted : public LexFixture {
protected:
    void SetUp() override {
        dialect = DIALECT_QB;   // a dialect with dotted names
        LexFixture::SetUp();
    }
    // Enters the symbol in the member list and hash of the global namespace. The names are given
    // in capitals although the source spells them small. The callers check the result for null.
    SYMBOL* declare(const char* name, int64_t cls, DTYPE dtype) {
        SYMBOL* ns = sym_GlobalNamespace();
        return sym_NewSymbol(SYM_NEWOPT_HASH, nullptr, &ns->ns.members, &ns->ns.memberhash, cls, name, nullptr,
                             dtype, nullptr, 0, 0);
    }
};

// A "." after a namespace or after a variable of a user-defined type is a
// field access; after anything else it joins the names.
TEST_F(LexDotted, DottedNamesStopAtNamespacesAndRecordVariables) {
    ASSERT_NE(declare("REC", SYMBOL_CLASS_VAR, DTYPE_BASE_UDT), nullptr);
    // A type made from DTYPE_BASE_UDT by dtype_Make with 1 does not count as a record here, so
    // "prec.b" stays one name.
    ASSERT_NE(declare("PREC", SYMBOL_CLASS_VAR, dtype_Make(DTYPE_BASE_UDT, 1)), nullptr);
    ASSERT_NE(declare("N", SYMBOL_CLASS_VAR, DTYPE_BASE_INTEGER), nullptr);
    ASSERT_NE(declare("AREA", SYMBOL_CLASS_NAMESPACE, DTYPE_BASE_NAMESPACE), nullptr);
    openText("rec.a prec.b n.c free.d.e x.y$ area.f\n");
    std::vector<std::string> texts;
    std::vector<int64_t> details;
    for (lex_CurrentToken(); lex_CurrentToken() != TOKEN_EOL; lex_SkipToken()) {
        texts.push_back(lex_CurrentText());
        details.push_back(lexCtx->head->detail);
    }
    EXPECT_EQ(texts, (std::vector<std::string>{"rec", ".", "a", "prec.b", "n.c", "free.d.e", "x.y", "area", ".", "f"}));
    // For a joined name the detail is the index of its first point, 4 in "free.d.e"; for a name
    // without a point it is 0.
    EXPECT_EQ(details, (std::vector<int64_t>{0, 0, 0, 4, 1, 4, 1, 0, 0, 0}));
}

// The flag counts for the token scanned with it: "a.b" comes apart into three tokens, while "c.d",
// read later without flags, is one name.
TEST_F(LexDotted, NoDottedNamesUnderTheFlags) {
    openText("a.b c.d\n");
    lex_CurrentToken(LEX_FLAG_NODOTTEDNAME);
    EXPECT_EQ(lex_CurrentText(), "a");
    lex_SkipToken();
    lex_SkipToken(LEX_FLAG_NOMACRO);
    EXPECT_EQ(lex_CurrentText(), "b");
    lex_SkipToken();
    EXPECT_EQ(lex_CurrentText(), "c.d");
}

}  // namespace
