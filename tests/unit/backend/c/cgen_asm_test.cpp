// gcc asm statements from ASM blocks: one statement per block with its lines
// kept apart, the operands it names, labels of its text made unique to the
// statement, and the AT&T form that passes each line through.
#include "backend/c/cgen_fixture.hpp"

namespace {

using cgentest::CgenTest;

const std::string kClobbers = ": \"cc\", \"memory\", \"rax\", \"rbx\", \"rcx\", \"rdx\", \"rdi\", \"rsi\", \"r8\", "
                              "\"r9\", \"r10\", \"r11\", \"r12\", \"r13\", \"r14\", \"r15\"";

class CgenAsmTest : public CgenTest {
protected:
    void SetUp() override {
        CgenTest::SetUp();
        cgen_CloseSection();  // back in the body
        clear();
    }
    // Opens a procedure F and forgets its head.
    SYMBOL* openProc(const char* name = "F", int64_t pattrib = 0) {
        SYMBOL* p = symtest::addProc({name, DTYPE_BASE_ANY, nullptr, pattrib}, {});
        cgen_OpenProc(p, nullptr);
        clear();
        return p;
    }
};

TEST_F(CgenAsmTest, AsmBlocksNameTheirOperands) {
    SYMBOL* p = openProc();
    SYMBOL* x = var("X", DTYPE_BASE_LONG);
    item("mov eax, ");
    item(x);
    item("; add eax, ");
    item(x);
    cgen_InlineAsm(chain());
    EXPECT_EQ(text(), "\t__asm__ __volatile__( \"mov eax, %0; add eax, %1\" : \"+m\" (X$), \"+m\" (X$) :  " +
                          kClobbers + " );\n");
    clear();
    items.clear();
    SYMBOL* label = sym_AddLabel(nullptr, 0);
    item("cmp ");
    item(x);
    item(", 0; je ");
    item(label);
    cgen_InlineAsm(chain());
    EXPECT_EQ(text(), "\t__asm__ __volatile__ goto( \"cmp %0, 0; je %l1\" :  : \"m\" (X$) " + kClobbers + " : " +
                          mangle_GetName(label) + " );\n");
    cgen_CloseProc(p, nullptr, nullptr);
}

TEST_F(CgenAsmTest, ABlockIsOneStatementWithItsLoopLabelNumberedByGcc) {
    SYMBOL* p = openProc();
    SYMBOL* n = var("N", DTYPE_BASE_LONG);
    for (const char* line : {"mov ecx, ", "\n", "again: dec ecx", "\n", "jnz again", "\n", "mov ", ", ecx"}) {
        item(line);
        if (std::string(line) == "mov ecx, " || std::string(line) == "mov ") item(n);
    }
    cgen_InlineAsm(chain());
    EXPECT_EQ(text(), "\t__asm__ __volatile__( \"mov ecx, %0\\x0A\\x09.Lagain$%=: dec ecx\\x0A\\x09jnz "
                      ".Lagain$%=\\x0A\\x09mov %1, ecx\" : \"+m\" (N$), \"+m\" (N$) :  " +
                          kClobbers + " );\n");
    cgen_CloseProc(p, nullptr, nullptr);
}

TEST_F(CgenAsmTest, NakedBlocksNumberTheirLabelsThemselves) {
    // outside a function gcc numbers nothing: two blocks with the same label
    // still get two names
    SYMBOL* p = openProc("NK", 0x80);
    for (int k = 0; k < 2; ++k) {
        items.clear();
        item("top: dec ecx");
        item("\n");
        item("jnz top");
        cgen_InlineAsm(chain());
    }
    cgen_CloseProc(p, nullptr, nullptr);
    const std::string out = text();
    const size_t first = out.find("__asm__( \".Ltop$t");
    ASSERT_NE(first, std::string::npos) << out;
    const size_t end = out.find(':', first);
    const std::string name = out.substr(first + 10, end - first - 10);
    EXPECT_NE(out.find("jnz " + name + "\" );"), std::string::npos) << out;
    const size_t second = out.find("__asm__( \".Ltop$t", end);
    ASSERT_NE(second, std::string::npos) << out;
    EXPECT_NE(out.substr(second + 10, out.find(':', second) - second - 10), name) << out;
}

TEST_F(CgenAsmTest, AttSyntaxWritesEachLineAsTheSourceGaveIt) {
    core_SetOption(CORE_OPT_ASMSYNTAX, 1);
    SYMBOL* p = openProc();
    SYMBOL* x = var("X", DTYPE_BASE_LONG);
    item("\"1: decl %0; jnz 1b\" : \"+m\" (");
    item(x);
    item(")");
    item("\n");
    item("\"top: nop\"");
    cgen_InlineAsm(chain());
    EXPECT_EQ(text(), "\t__asm__ __volatile__( \"1: decl %0; jnz 1b\" : \"+m\" (X$) );\n"
                      "\t__asm__ __volatile__( \"top: nop\" );\n");
    cgen_CloseProc(p, nullptr, nullptr);
}

struct LabelCase {
    std::string text;
    std::string renamed;  // with the suffix "S"
};

// The text on one line, as the case's name.
void PrintTo(const LabelCase& c, std::ostream* os) {
    for (char ch : c.text) *os << (ch == '\n' ? '|' : ch == '\0' ? '@' : ch);
}

class AsmLocalLabels : public ::testing::TestWithParam<LabelCase> {};

TEST_P(AsmLocalLabels, RenamesTheLabelsTheTextDefines) {
    EXPECT_EQ(cgen_AsmLocalLabels(GetParam().text, "S"), GetParam().renamed);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AsmLocalLabels,
    ::testing::Values(
        LabelCase{"again:\nadd eax, ecx\njnz again", ".Lagain$S:\nadd eax, ecx\njnz .Lagain$S"},
        // a label may be named like a mnemonic: the mnemonic stays
        LabelCase{"loop: dec ecx\nloop loop", ".Lloop$S: dec ecx\nloop .Lloop$S"},
        // several labels on a line, statements separated by ";"
        LabelCase{"a: b: nop; jmp a; jmp b", ".La$S: .Lb$S: nop; jmp .La$S; jmp .Lb$S"},
        // names are case-sensitive; a name the text does not define stays
        LabelCase{"Top:\njmp top\njmp Top\ncall elsewhere", ".LTop$S:\njmp top\njmp .LTop$S\ncall elsewhere"},
        // string literals and comments are no names
        LabelCase{"msg: .ascii \"msg\\\" msg\" # msg\nlea rax, [rip + msg]",
                  ".Lmsg$S: .ascii \"msg\\\" msg\" # msg\nlea rax, [rip + .Lmsg$S]"},
        // local numeric labels are unique already
        LabelCase{"7:\nadd eax, ecx\njnz 7b\njmp 8f\n8:", "7:\nadd eax, ecx\njnz 7b\njmp 8f\n8:"},
        // exported names keep their names, and so do segment overrides
        LabelCase{".globl entry\nentry: ret\nwk:: nop\njmp wk", ".globl entry\nentry: ret\nwk:: nop\njmp wk"},
        LabelCase{"fs: mov rax, fs:[0x28]", "fs: mov rax, fs:[0x28]"},
        // a symbol put in by the generator (NUL here) ends a name
        LabelCase{std::string("x:\njmp x\0", 9), std::string(".Lx$S:\njmp .Lx$S\0", 17)}));

}  // namespace
