// Inline assembly: the items of an ASM line (text pieces and symbol
// references in source order), the compile-time values put into the text,
// the one-line and block forms with their errors, and the word tables that
// #pragma reserve extends for one module.
#include <string>

#include "parser/parser_asm.hpp"
#include "parser_fixture.hpp"
#include "symbols/symbols.hpp"

namespace {

using parsertest::ParserTest;

class ParserAsmTest : public ParserTest {
protected:
    void SetUp() override {
        ParserTest::SetUp();
        parser_ResetReservedWords();
    }
    // Each ASM statement as its items: text as written, a symbol as {NAME}.
    std::vector<std::string> asmLines() const {
        std::vector<std::string> out;
        const AST_NODE* s = mark ? mark->next : (astCtx.proc ? astCtx.proc->l : nullptr);
        for (; s; s = s->next) {
            if (s->cls != AST_CLASS_ASM) continue;
            std::string text;
            for (const AST_ASMITEM* i = s->asm_.items; i; i = i->next)
                text += i->kind == AST_ASMITEM_SYM ? "{" + ast_DumpSymbolName(i->sym) + "}" : std::string(i->text);
            out.push_back(text);
        }
        return out;
    }
};

TEST_F(ParserAsmTest, VariablesBecomeReferencesAndWordsStayAsWritten) {
    parse("dim shared x as integer\nasm MOV Eax, [x]\n");
    EXPECT_EQ(asmLines(), (std::vector<std::string>{"MOV Eax, [{X}]"}));
    const SYMBOL* x = nullptr;
    for (const AST_NODE* s = astCtx.proc->l; s; s = s->next)
        if (s->cls == AST_CLASS_ASM)
            for (const AST_ASMITEM* i = s->asm_.items; i; i = i->next)
                if (i->kind == AST_ASMITEM_SYM) x = i->sym;
    ASSERT_NE(x, nullptr);
    EXPECT_TRUE(x->state & SYM_STATE_ACCESSED);
    EXPECT_EQ(errors(), "");
}

TEST_F(ParserAsmTest, CompileTimeValuesReplaceTheirTokens) {
    parse("const C = 5\nasm mov eax, C + sizeof(integer) + cint(2.6) + &h10\n");
    EXPECT_EQ(asmLines(), (std::vector<std::string>{"mov eax, 5 + 8 + 3 + 16"}));
    EXPECT_EQ(errors(), "");
}

TEST_F(ParserAsmTest, StringLiteralsAreWrittenAsTheirCharacters) {
    // a backslash of a plain literal is the assembler's; control characters become octal escapes
    std::string big(1024, 'x');
    parse("asm .ascii \"a\\n\"\nasm .ascii !\"t\\tq\\\"\"\nasm .ascii \"" + big + "\"\n");
    EXPECT_EQ(asmLines(), (std::vector<std::string>{".ascii \"a\\n\"", ".ascii \"t\\011q\"\"", ".ascii \"" + big + "\""}));
    EXPECT_EQ(errors(), "");
}

TEST_F(ParserAsmTest, ABlockIsOneStatementOfItsLines) {
    // blank lines and lines of a comment only add no line break; each
    // one-line form is a statement of its own
    parse("dim shared x as integer\nasm ' the block\n  lbl: mov eax, [x]\n\n  ' a note\n  jmp lbl ' back\n"
          "  add [x], eax\nend asm\nasm nop\nasm nop\nprint 1\n");
    EXPECT_EQ(asmLines(), (std::vector<std::string>{"lbl: mov eax, [{X}]\njmp lbl \nadd [{X}], eax", "nop", "nop"}));
    EXPECT_EQ(errors(), "");
}

TEST_F(ParserAsmTest, DebugInformationPlacesABlockAtItsFirstLine) {
    core_SetOption(CORE_OPT_DEBUGINFO, -1);
    parse("asm\n  nop\n  nop\nend asm\n");
    core_SetOption(CORE_OPT_DEBUGINFO, 0);
    std::vector<std::string> order;
    for (const AST_NODE* s = mark ? mark->next : nullptr; s; s = s->next) {
        if (s->cls == AST_CLASS_ASM) order.push_back("asm");
        if (s->cls == AST_CLASS_DBG && s->dbg.op == AST_OP_DBG_LINEINI) order.push_back("line " + std::to_string(s->dbg.value));
        if (s->cls == AST_CLASS_DBG && s->dbg.op == AST_OP_DBG_LINEEND) order.push_back("end");
    }
    // the ASM statement's line, then the block's first line framing the block
    EXPECT_EQ(order, (std::vector<std::string>{"line 1", "line 2", "asm", "end", "end"}));
}

TEST_F(ParserAsmTest, ErrorsOfTheForms) {
    parse("asm mov eax, function\nasm\n nop\n");
    EXPECT_EQ(errors(), "src.bas(1) error 17: Syntax error, found 'function'\n"
                        "src.bas(4) error 45: Expected 'END ASM'\n");
}

TEST_F(ParserAsmTest, ReservedAsmWordsStayTextForTheRestOfTheModule) {
    parse("#pragma reserve (asm) myreg\ndim shared myreg as integer\nasm mov eax, myreg\n");
    EXPECT_EQ(asmLines(), (std::vector<std::string>{"mov eax, myreg"}));
    EXPECT_FALSE(parser_ReserveAsmWord("MyReg"));
    EXPECT_FALSE(parser_ReserveAsmWord("mov"));
    parser_AsmTablesEnd();
    EXPECT_TRUE(parser_ReserveAsmWord("myreg"));
}

TEST_F(ParserAsmTest, WordTables) {
    for (const char* w : {"mov", "byte", "ptr", "offset", "pmulhuw", "eax", "zmm31", "xmmword"})
        EXPECT_TRUE(parser_IsAsmKeyword(w)) << w;
    EXPECT_FALSE(parser_IsAsmKeyword("MOV"));
    EXPECT_FALSE(parser_IsAsmKeyword("counter"));
    // the register names are reserved global names on x86 targets only
    parser_AsmTablesInit();
    EXPECT_TRUE(parser_IsReservedGlobalName("EAX"));
    EXPECT_FALSE(parser_IsReservedGlobalName("mov"));
    core_SetOption(CORE_OPT_CPU, core_FindCpu("aarch64"));
    parser_AsmTablesEnd();
    parser_AsmTablesInit();
    EXPECT_FALSE(parser_IsReservedGlobalName("eax"));
    core_SetOption(CORE_OPT_CPU, core_FindCpu("x86_64"));
    parser_AsmTablesEnd();
}

}  // namespace
