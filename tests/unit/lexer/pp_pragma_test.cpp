// #pragma: the settings it changes, its stacks, include-once marks, reserved
// names, its errors and its copy in the "-pp" output. Values after "=" or ","
// are constant expressions.
#include "parser/parser_asm.hpp"
#include "pp_fixture.hpp"
#include "symbols/sym_var.hpp"

namespace {

using namespace pptest;

class PpPragma : public PpFixture {
protected:
    void SetUp() override {
        PpFixture::SetUp();
        parser_ResetReservedWords();
    }
    // Removes the temporary directory from the reports, so that the expected texts can begin with
    // the bare file name, as in "src.bas(1)".
    std::string errors() const { return diag(tempDir().string()); }
    // -1 when the option is on, 0 when it is off.
    static int64_t msbitfields() { return core_GetOption(CORE_OPT_MSBITFIELDS); }
};

struct OptionCase {
    const char* source;
    // Only -1 or 0, whatever value the source gives: "= 5" is stored as -1.
    int64_t msbitfields;    // the option afterwards
    // The whole text of the reports, compared exactly; an empty string demands that nothing is
    // reported.
    const char* diagnostics;
};

class PpPragmaOption : public PpPragma, public ::testing::WithParamInterface<OptionCase> {};

TEST_P(PpPragmaOption, Msbitfields) {
    const OptionCase& c = GetParam();
    run(c.source);
    EXPECT_EQ(msbitfields(), c.msbitfields) << c.source;
    EXPECT_EQ(errors(), c.diagnostics) << c.source;
}

// A push saves the current state and then sets the new one, which is "on" if no value is given.
// With the option at -1, push(msbitfields, 0) saves -1 and sets 0, and the pop brings -1 back. A
// missing or non-constant value after "=" is reported and counts as 0. Comparisons give -1 for
// true, so "3 > 2" turns the option on.
INSTANTIATE_TEST_SUITE_P(
    Forms, PpPragmaOption,
    ::testing::Values(OptionCase{"#pragma msbitfields\n", -1, ""},
                      OptionCase{"#PRAGMA MsBitFields\n", -1, ""},
                      OptionCase{"#pragma msbitfields\n#pragma msbitfields = 0\n", 0, ""},
                      OptionCase{"#pragma msbitfields = 5\n", -1, ""},
                      OptionCase{"#pragma push(msbitfields)\n", -1, ""},
                      OptionCase{"#pragma push(msbitfields, 0)\n", 0, ""},
                      OptionCase{"#pragma push(msbitfields)\n#pragma pop(msbitfields)\n", 0, ""},
                      OptionCase{"#pragma msbitfields\n#pragma push ( msbitfields , 0 )\n#pragma pop ( msbitfields )\n", -1, ""},
                      // the popped value of an empty stack is 0
                      OptionCase{"#pragma msbitfields\n#pragma pop(msbitfields)\n", 0,
                                 "src.bas(2) error 101: Cannot pop stack, underflow, found ')'\n"},
                      OptionCase{"#pragma msbitfields = \n", 0, "src.bas(1) error 9: Expected expression\n"},
                      OptionCase{"#pragma msbitfields = 2 - 2\n", 0, ""},
                      OptionCase{"#pragma msbitfields = 3 > 2\n", -1, ""},
                      OptionCase{"#define ONE 1\n#pragma push(msbitfields, ONE * 1)\n", -1, ""},
                      OptionCase{"#pragma msbitfields = \"x\"\n", 0, "src.bas(1) error 11: Expected constant\n"},
                      OptionCase{"#pragma push msbitfields)\n", -1,
                                 "src.bas(1) error 6: Expected '(', found 'msbitfields'\n"},
                      OptionCase{"#pragma push(msbitfields x\n", -1,
                                 "src.bas(1) error 7: Expected ')', found 'x'\n"}));

TEST_F(PpPragma, EightPushesFitTheNinthIsRefusedButApplied) {
    std::string text;
    // Even rounds push 1 and odd ones 0, so the eighth push (i = 7) saves the -1 set by the
    // seventh and leaves the option at 0.
    for (int i = 0; i < 8; ++i) text += std::string("#pragma push(msbitfields, ") + (i % 2 ? "0" : "1") + ")\n";
    run(text);
    EXPECT_EQ(errors(), "");
    EXPECT_EQ(pp_PragmaStackCount(0), 8);
    EXPECT_EQ(msbitfields(), 0);
    // Closing the source resets neither the option nor the stack, so the next source goes on with
    // eight saved states. Its lines count from 1 again.
    closeSource();
    run("#pragma push(msbitfields, 1)\n");
    EXPECT_EQ(errors(), "src.bas(1) error 27: Recursion level too deep, found ','\n");
    EXPECT_EQ(pp_PragmaStackCount(0), 8);
    EXPECT_EQ(msbitfields(), -1);
    // the pop gives the state the eighth push saved
    closeSource();
    // Reports add up from run to run, so the error of the ninth push has to go before the next
    // check.
    diagnostics.clear();
    run("#pragma pop(msbitfields)\n");
    EXPECT_EQ(errors(), "");
    // Had the ninth push been stored, this pop would give the 0 that was current before it, and
    // the count would be 8.
    EXPECT_EQ(msbitfields(), -1);
    EXPECT_EQ(pp_PragmaStackCount(0), 7);
}

// This setting is one bit in a mask shared with other warnings, so a push or pop has to leave the
// PARAM and SUFFIX bits as they are. The first pair saves a clear bit and the second a set one,
// which shows the pop working in both directions.
TEST_F(PpPragma, ConstnessChangesOnlyItsWarningBit) {
    core_SetOption(CORE_OPT_WARNFLAGS, CORE_WARN_PARAM | CORE_WARN_SUFFIX);
    run("#pragma push(constness)\n");
    EXPECT_EQ(core_GetOption(CORE_OPT_WARNFLAGS), CORE_WARN_PARAM | CORE_WARN_SUFFIX | CORE_WARN_CONSTNESS);
    closeSource();
    run("#pragma pop(constness)\n");
    EXPECT_EQ(core_GetOption(CORE_OPT_WARNFLAGS), CORE_WARN_PARAM | CORE_WARN_SUFFIX);
    closeSource();
    run("#pragma constness\n#pragma push(constness, 0)\n");
    EXPECT_EQ(core_GetOption(CORE_OPT_WARNFLAGS), CORE_WARN_PARAM | CORE_WARN_SUFFIX);
    closeSource();
    run("#pragma pop(constness)\n");
    EXPECT_EQ(core_GetOption(CORE_OPT_WARNFLAGS), CORE_WARN_PARAM | CORE_WARN_SUFFIX | CORE_WARN_CONSTNESS);
    EXPECT_EQ(errors(), "");
}

// The setting is stored inverted: private on means optProcPublic false. The push saves "private
// off" and turns it on, so the pop has to end with optProcPublic true again.
TEST_F(PpPragma, PrivateTurnsPublicByDefaultOff) {
    ASSERT_TRUE(coreEnv.optProcPublic);
    run("#pragma private\n");
    EXPECT_FALSE(coreEnv.optProcPublic);
    closeSource();
    run("#pragma private = 0\n");
    EXPECT_TRUE(coreEnv.optProcPublic);
    closeSource();
    run("#pragma push(private)\n#pragma pop(private)\n");
    EXPECT_TRUE(coreEnv.optProcPublic);
    EXPECT_EQ(errors(), "");
}

TEST_F(PpPragma, OnceMarksTheCurrentFile) {
    run("#pragma once\n", "once.bi");
    // The mark is an entry for the current file's name in the include-once table.
    EXPECT_NE(core_IsFileIncluded(&coreEnv.onceIncludes, coreEnv.fileName), nullptr);
    EXPECT_EQ(errors(), "");
}

TEST_F(PpPragma, OnceKeepsAFileFromBeingIncludedTwice) {
    writeFile("guarded.bi", "#pragma once\nguarded\n");
    run("#include \"guarded.bi\"\n#include \"guarded.bi\"\nend\n");
    EXPECT_EQ(errors(), "");
    std::string t = tokens();
    // The first and the last hit are at the same place only if the word does not occur a second
    // time.
    EXPECT_EQ(t.find("guarded"), t.rfind("guarded")) << t;
}

struct ErrorCase {
    const char* source;
    const char* diagnostics;
};

class PpPragmaErrors : public PpPragma, public ::testing::WithParamInterface<ErrorCase> {};

TEST_P(PpPragmaErrors, Reported) {
    const ErrorCase& c = GetParam();
    run(c.source);
    EXPECT_EQ(errors(), c.diagnostics) << c.source;
    EXPECT_EQ(msbitfields(), 0) << c.source;
}

// "once" and "reserve" have no value, so push, pop and "=" are refused for them. The token after
// "found" is the one where reading stopped: the unknown name itself, or the "=" after a known one.
// What follows on the line, such as ": x", adds no second error.
INSTANTIATE_TEST_SUITE_P(
    Cases, PpPragmaErrors,
    ::testing::Values(ErrorCase{"#pragma nosuch\n", "src.bas(1) error 17: Syntax error, found 'nosuch'\n"},
                      ErrorCase{"#pragma\n", "src.bas(1) error 17: Syntax error\n"},
                      ErrorCase{"#pragma push(once)\nx\n", "src.bas(1) error 17: Syntax error, found 'once'\n"},
                      ErrorCase{"#pragma pop(reserve) : x\n", "src.bas(1) error 17: Syntax error, found 'reserve'\n"},
                      ErrorCase{"#pragma push(nosuch, 1)\n", "src.bas(1) error 17: Syntax error, found 'nosuch'\n"},
                      ErrorCase{"#pragma once = 1\n", "src.bas(1) error 17: Syntax error, found '='\n"},
                      ErrorCase{"#pragma reserve = 1\n", "src.bas(1) error 17: Syntax error, found '='\n"}));

// ---- reserve ----------------------------------------------------------------------------------

TEST_F(PpPragma, ReservedNameClashesWithALaterDeclaration) {
    run("#pragma reserve keepout\n");
    EXPECT_EQ(errors(), "");
    SYMBOL* reserved = sym_LookupByClass(&symCtx.globalNs, "KEEPOUT", SYMBOL_CLASS_RESERVED, true, false);
    ASSERT_NE(reserved, nullptr);
    EXPECT_NE(reserved->attrib & SYM_ATTR_LOCAL, 0);
    EXPECT_EQ(sym_AddVariable("KEEPOUT", nullptr, DTYPE_BASE_INTEGER, nullptr, 0, 0, nullptr, 0, 0), nullptr);
    closeSource();
    run("#pragma reserve KeepOut\n");
    EXPECT_EQ(errors(), "src.bas(1) error 4: Duplicated definition, KeepOut\n");
}

// The clash works in the other order too: a variable declared first makes the later reservation a
// duplicate.
TEST_F(PpPragma, ReserveOfADeclaredName) {
    ASSERT_NE(sym_AddVariable("TAKEN", nullptr, DTYPE_BASE_INTEGER, nullptr, 0, 0, nullptr, 0, 0), nullptr);
    run("#pragma reserve taken\n");
    EXPECT_EQ(errors(), "src.bas(1) error 4: Duplicated definition, taken\n");
}

TEST_F(PpPragma, ReserveAsmAndExternFillTheParsersTables) {
    run("#pragma reserve (asm) MovX\n#pragma reserve (extern, asm) both1\n#pragma reserve () plain1\n");
    EXPECT_EQ(errors(), "");
    // The reserve functions serve as probes: false means that the name is already in that table.
    // The changed case shows that the tables ignore it.
    EXPECT_FALSE(parser_ReserveAsmWord("movx"));
    EXPECT_FALSE(parser_ReserveAsmWord("BOTH1"));
    EXPECT_FALSE(parser_ReserveGlobalName("both1"));
    // The list (asm) filled only the assembler table, so the same name is still free as a global
    // name.
    EXPECT_TRUE(parser_ReserveGlobalName("movx"));
    // a reserved word of the parser's tables is no symbol; an empty list reserves a symbol
    EXPECT_EQ(sym_LookupByClass(&symCtx.globalNs, "MOVX", SYMBOL_CLASS_RESERVED, true, false), nullptr);
    EXPECT_NE(sym_LookupByClass(&symCtx.globalNs, "PLAIN1", SYMBOL_CLASS_RESERVED, true, false), nullptr);
    closeSource();
    run("#pragma reserve (asm) movx\n");
    EXPECT_EQ(errors(), "src.bas(1) error 4: Duplicated definition, movx\n");
}

TEST_F(PpPragma, ReserveErrors) {
    struct {
        const char* source;
        const char* diagnostics;
    } const cases[] = {
        {"#pragma reserve (asm, asm) w1\n", "src.bas(1) error 17: Syntax error, asm\n"},
        {"#pragma reserve (asm w2\n", "src.bas(1) error 7: Expected ')', found 'w2'\n"},
        {"#pragma reserve 9lives\n", "src.bas(1) error 14: Expected identifier\n"},
    };
    for (const auto& c : cases) {
        diagnostics.clear();
        closeSource();
        run(c.source);
        EXPECT_EQ(errors(), c.diagnostics) << c.source;
    }
}

// The two states give different errors. A current procedure other than the main one is error 61;
// the main procedure with a scope depth of 1 is error 96.
TEST_F(PpPragma, ReserveWithAListInsideAProcedureOrBlock) {
    SYMBOL proc{};
    coreEnv.scopeDepth = 1;
    coreEnv.currentProc = &proc;
    run("#pragma reserve (extern) r1\n");
    EXPECT_EQ(errors(), "src.bas(1) error 61: Illegal inside functions, extern\n");
    diagnostics.clear();
    closeSource();
    coreEnv.currentProc = coreEnv.mainProc;
    run("#pragma reserve (asm) r2\n");
    EXPECT_EQ(errors(), "src.bas(1) error 96: Illegal inside a compound statement or scoped block, asm\n");
    coreEnv.scopeDepth = 0;
    // proc lives on this test's stack, so coreEnv must not keep a pointer to it beyond the test.
    coreEnv.currentProc = nullptr;
    EXPECT_TRUE(parser_ReserveGlobalName("r1"));
    EXPECT_TRUE(parser_ReserveAsmWord("r2"));
}

// ---- "-pp" output ---------------------------------------------------------------------------------

TEST_F(PpPragma, PpOutputCopiesThePragmasThatMatter) {
    std::string ppName = writeFile("pragma.pp.bas", "");
    // The copy is written while ppFileNum holds an open file's number; 0 stands for no output.
    coreEnv.ppFileNum = core_FileOpen(ppName, CORE_FILEMODE_WRITE);
    ASSERT_NE(coreEnv.ppFileNum, 0);
    // The copy is rebuilt, not taken over as text: a bare msbitfields gets its value "= -1", while
    // extra blanks and the comment after plain2 disappear. "once" is left out.
    run("#pragma msbitfields\n#pragma push(msbitfields, 0)\n#pragma pop(msbitfields)\n#pragma once\n"
        "#pragma reserve (asm) fooop\n#pragma reserve   plain2 ' why\n#pragma constness = 0\nx\n");
    // Closed before it is read back, so that all the output has reached the file.
    core_FileClose(coreEnv.ppFileNum);
    coreEnv.ppFileNum = 0;
    EXPECT_EQ(errors(), "");
    EXPECT_EQ(readFile(ppName),
              "#pragma msbitfields = -1\r\n#pragma push(msbitfields, 0)\r\n#pragma pop(msbitfields)\r\n"
              "#pragma reserve (asm) fooop\r\n#pragma reserve plain2\r\n#pragma constness = 0\r\nx\r\n");
}

}  // namespace
