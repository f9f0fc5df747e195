// Directives whose effects are options, libraries and restart requests, and
// the directive detection rules.
#include "pp_fixture.hpp"
#include "symbols/sym_namespace.hpp"

namespace {

using namespace pptest;

class PpDirective : public PpFixture {};

// Compares exact text with case, so an entry has to be stored in just the form the test asks for.
bool hasLibrary(const STRING_SET& set, const std::string& name) {
    for (STRING_SET_NODE* n = hash_StrSetFirst(&set); n; n = hash_StrSetNext(n))
        if (zvstr_Text(&n->s) == name) return true;
    return false;
}

TEST_F(PpDirective, HashOnlyStartsADirectiveAtTheStartOfALine) {
    // Only the first hash opens its line. The one after x follows a token, and the one after the
    // colon begins a statement but not a line.
    run("#define A 1\nx # define B 2\ny : #define C 3\n");
    EXPECT_NE(findDefine("A"), nullptr);
    EXPECT_EQ(findDefine("B"), nullptr);
    EXPECT_EQ(findDefine("C"), nullptr);
    // The leading bar is the end of the #define A line, whose other tokens the directive consumed.
    // A hash that starts no directive stays in the stream as a token of its own.
    EXPECT_EQ(tokens(), "|x # define B 2|y : # define C 3|");
}

TEST_F(PpDirective, WordInAnyCaseAndBlanksAfterTheHash) {
    run("#   DeFiNe A 1\n");
    EXPECT_NE(findDefine("A"), nullptr);
    EXPECT_EQ(diagnostics, "");
}

TEST_F(PpDirective, IncLibAndLibPath) {
    run("#inclib \"mylib\"\n#libpath \"/opt/lib/\"\n#inclib mylib\n");
    EXPECT_TRUE(hasLibrary(coreEnv.inclibs, "mylib"));
    EXPECT_TRUE(hasLibrary(coreEnv.libpaths, "/opt/lib"));
    EXPECT_NE(diag(tempDir().string()).find("src.bas(3) error 17: Syntax error"), std::string::npos)
        << diagnostics;
}

// The module is compiled again in the new dialect.
TEST_F(PpDirective, LangChangesTheDialectAndRestartsTheModule) {
    run("#lang \"qb\"\n");
    EXPECT_EQ(diagnostics, "");
    EXPECT_EQ(core_GetOption(CORE_OPT_LANG), DIALECT_QB);
    // Equality, not a mask, so the option restart must be the only bit set.
    EXPECT_EQ(coreEnv.restartPending, CORE_RESTART_OPTION);
}

// A pass given up for a restart changes the dialect no further.
TEST_F(PpDirective, LangAfterARestartRequestChangesNothing) {
    // Leaving the first line's end may already run the directive on the second line, before ppLoop
    // looks at the restart request again. Stopping the loop is therefore not enough to keep the
    // dialect at QB.
    run("#lang \"qb\"\n#lang \"zvlite\"\n");
    EXPECT_EQ(core_GetOption(CORE_OPT_LANG), DIALECT_QB);
}

TEST_F(PpDirective, LangUnknownName) {
    run("#lang \"martian\"\n");
    EXPECT_EQ(diag(tempDir().string()), "src.bas(1) error 279: Invalid -lang, found 'martian'\n");
    EXPECT_EQ(core_GetOption(CORE_OPT_LANG), DIALECT_ZV);
}

TEST_F(PpDirective, CmdlineRestartCommitsAFullRestartAndHidesErrors) {
    run("#cmdline \"-restart\"\n#bogus\n");
    EXPECT_NE(coreEnv.restartPending & CORE_RESTART_FULL, 0);
    EXPECT_TRUE(err_IsHidden());
    EXPECT_EQ(diagnostics, "");
}

TEST_F(PpDirective, CmdlineEndWithoutPendingRequestChangesNothing) {
    // Blanks around the option and its letter case do not matter. With no request waiting, nothing
    // is committed and #bogus is still reported.
    run("#cmdline \"  -END \"\n#bogus\n");
    EXPECT_EQ(coreEnv.restartPending, 0);
    EXPECT_FALSE(err_IsHidden());
    EXPECT_NE(diagnostics.find("error 17"), std::string::npos);
}

TEST_F(PpDirective, CmdlineEndCommitsAWaitingRequest) {
    // Unlike in the test above, a request exists before -end is read, so there is something to
    // commit and errors become hidden.
    core_RequestRestart(CORE_RESTART_MODULE);
    run("#cmdline \"-end\"\n");
    EXPECT_NE(coreEnv.restartPending & CORE_RESTART_MODULE, 0);
    EXPECT_TRUE(err_IsHidden());
}

TEST_F(PpDirective, CmdlineIgnoredAfterCodeAndInLaterModules) {
    // Set by hand, because ppLoop does not mark code as seen.
    parserCtx.codeSeen = true;
    run("#cmdline \"-restart\"\n");
    EXPECT_EQ(coreEnv.restartPending, 0);
    EXPECT_NE(diagnostics.find("warning 46(1): #cmdline ignored"), std::string::npos) << diagnostics;

    // The old warning is cleared so that it cannot satisfy the second check, and codeSeen is reset
    // so that the module number is the only reason left to ignore the directive.
    diagnostics.clear();
    parserCtx.codeSeen = false;
    coreEnv.moduleNumber = 2;
    run("#cmdline \"-restart\"\n", "second.bas");
    EXPECT_EQ(coreEnv.restartPending, 0);
    EXPECT_NE(diagnostics.find("warning 46(1): #cmdline ignored"), std::string::npos) << diagnostics;
}

TEST_F(PpDirective, CmdlineWithoutLiteral) {
    run("#cmdline -g\nnext\n");
    EXPECT_NE(diagnostics.find("error 17: Syntax error"), std::string::npos);
    // The rest of the faulty line is dropped: -g does not reach the token stream, and reading goes
    // on with the next line.
    EXPECT_EQ(tokens(), "|next|");
}

TEST_F(PpDirective, ErrorCountsAndALaterErrorOnTheLineIsShown) {
    openText("#error first\n");
    lex_CurrentToken();
    pp_CheckLine();
    EXPECT_EQ(lex_CurrentToken(), TOKEN_EOL);
    err_Report(17);
    EXPECT_EQ(diag(tempDir().string()), "src.bas(1) error: first\nsrc.bas(1) error 17: Syntax error\n");
    EXPECT_EQ(err_Count(), 2);
}

// With debug information the recorded source of a directive line of the main
// file is taken as a comment statement, so the next statement starts afresh.
TEST_F(PpDirective, DirectiveLineLeavesNoStatementSource) {
    core_SetOption(CORE_OPT_DEBUGINFO, -1);
    openText("#define A 1 ' note\nx\n");
    lex_CurrentToken();
    pp_CheckLine();
    EXPECT_EQ(lex_CurrentToken(), TOKEN_EOL);
    // Both the directive and the trailing comment have been read here. Text left from either would
    // be put in front of the source of the statement x.
    EXPECT_EQ(lexCtx->stmtSource.length, 0u) << lexCtx->stmtSource.data;
    core_SetOption(CORE_OPT_DEBUGINFO, 0);
}

TEST_F(PpDirective, UndefRemovesAnyGlobalSymbol) {
    run("#undef print\nprint\n");
    EXPECT_EQ(diagnostics, "");
    int64_t id = 0, cls = 0;
    // With the keyword gone the lookup finds no chain and falls back to the plain identifier id.
    EXPECT_EQ(sym_LookupId("PRINT", id, cls), nullptr);
    EXPECT_EQ(id, TOKEN_ID);
}

// A namespace prefix is resolved: its member is refused, the namespace stays.
TEST_F(PpDirective, UndefOfANamespaceMember) {
    SYMBOL* ns = sym_AddNamespace("AREA", nullptr);
    ASSERT_NE(ns, nullptr);
    ASSERT_NE(sym_NewSymbol(SYM_NEWOPT_HASH, nullptr, &ns->ns.members, &ns->ns.memberhash, SYMBOL_CLASS_VAR, "INNER",
                            nullptr, DTYPE_BASE_INTEGER, nullptr, 0, 0),
              nullptr);
    run("#undef area.inner\n#undef area.nothing\n");
    EXPECT_EQ(diag(tempDir().string()),
              "src.bas(1) error 123: Symbols defined inside namespaces cannot be removed, found 'inner'\n");
    int64_t id = 0, cls = 0;
    SYM_CHAIN* found = sym_LookupId("AREA", id, cls);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->sym, ns);
    EXPECT_NE(sym_LookupInNamespace(ns, "INNER", true, false), nullptr);
}

// A procedure's local (scope level above 0) stays; a module-level variable,
// local to the implicit main procedure at scope level 0, is removed.
TEST_F(PpDirective, UndefOfALocalSymbol) {
    SYMBOL* local = sym_NewSymbol(SYM_NEWOPT_HASH, nullptr, nullptr, nullptr, SYMBOL_CLASS_VAR, "LOCALVAR", nullptr,
                                  DTYPE_BASE_INTEGER, nullptr, SYM_ATTR_LOCAL, 0);
    SYMBOL* modlevel = sym_NewSymbol(SYM_NEWOPT_HASH, nullptr, nullptr, nullptr, SYMBOL_CLASS_VAR, "MODVAR",
                                     nullptr, DTYPE_BASE_INTEGER, nullptr, SYM_ATTR_LOCAL, 0);
    ASSERT_TRUE(local && modlevel);
    // Attribute and scope are written directly, so the two symbols are sure to differ in scope
    // level alone, whatever sym_NewSymbol made of its arguments.
    local->attrib |= SYM_ATTR_LOCAL;
    local->scope = 1;
    modlevel->attrib |= SYM_ATTR_LOCAL;
    modlevel->scope = 0;
    run("#undef localvar\n#undef modvar\n");
    EXPECT_EQ(diag(tempDir().string()),
              "src.bas(1) error 123: Symbols defined inside namespaces cannot be removed, found 'localvar'\n");
    int64_t id = 0, cls = 0;
    EXPECT_NE(sym_LookupId("LOCALVAR", id, cls), nullptr);
    EXPECT_EQ(sym_LookupId("MODVAR", id, cls), nullptr);
}

// Line numbers are not cut to 32 bits, and a huge one stays far from wrapping.
TEST_F(PpDirective, LineNumbersOfAnySize) {
    // #line gives the number of its own line, so the next line is one higher: 2147483648 prints
    // 2147483649, and &HFFFFFFFF (4294967295) prints 4294967296. The 23-digit number is held at
    // 4611686018427387904, which is 2^62, and prints one more.
    run("#line 2147483648\n#print __LINE__\n#line &HFFFFFFFF\n#print __LINE__\n"
        "#line 99999999999999999999999\n#print __LINE__\n");
    EXPECT_EQ(printed(), "2147483649\n4294967296\n4611686018427387905\n");
}

// A number literal of type ULONG has the tab's code as its id: it is no blank.
TEST_F(PpDirective, UnsignedNumberLiteralsAreKeptInTexts) {
    // Both numbers lie above the signed 32-bit maximum of 2147483647. One reaches the #print text
    // through a define and the other directly, so both ways are covered.
    run("#define Q 4294967295\n#print Q 2147483648\nQ\n");
    EXPECT_EQ(printed(), "4294967295 2147483648\n");
    EXPECT_EQ(tokens(), "||4294967295|");
}

}  // namespace
