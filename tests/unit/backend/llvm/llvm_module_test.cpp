// The LLVM IR file of a module: constructor tables in the form llc 14 reads
// and in the priority order of C's, source line marks, the compile-time
// information's bytes, linkage of shared and private variables, and
// instructions whose text matters: 64-bit clear counts, the negation of
// floats and calls of variadic procedures. Every file must pass llc.
#include "backend/llvm/llvm_fixture.hpp"
#include "symbols/sym_proc.hpp"

namespace {

using llvmtest::LlvmTest;
using llvmtest::lf;

// Each test adds procedures or variables to the symbol table, drives the backend's operations
// directly and then searches the finished module for the exact IR. The fixture has already begun
// the module, and finish() ends it and reads it back. That call must come before
// expectLlcAccepts(), since llc reads the file from disk. Expected fragments are written with
// plain newlines and so are compared after lf(), except where the line ends themselves are tested.
class LlvmModuleTest : public LlvmTest {};

// A plain substring search, so a fragment may stand anywhere in the module and a test does not
// depend on what surrounds it.
bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST_F(LlvmModuleTest, EveryLineEndsInCrLfAndTheDescriptorTypeComesFirst) {
    const std::string text = finish();
    // The search may only start at position 0, which makes this a prefix check. It uses the raw
    // text, because lf() would remove the line ends it looks for.
    EXPECT_EQ(text.rfind("%ZVSTRING = type { i8*, i64, i64 }\r\n", 0), 0u) << text;
    EXPECT_EQ(lf(text).find('\r'), std::string::npos);
    expectLlcAccepts();
}

TEST_F(LlvmModuleTest, ConstructorsTakeThreeFieldsAndTheDefaultPriorityIsTheLastSlot) {
    SYMBOL* plain = symtest::addProc({"PLAIN"}, {});
    SYMBOL* early = symtest::addProc({"EARLY"}, {});
    SYMBOL* last = symtest::addProc({"LAST"}, {});
    ASSERT_TRUE(plain && early && last);
    // Marks and priority are set before the procedures are written. PLAIN and LAST get no
    // priority, so their entries must show the default, 65535, while EARLY shows its own 150.
    plain->state |= SYM_STATE_MODULECTOR;
    early->state |= SYM_STATE_MODULECTOR;
    sym_ProcGetExt(early)->priority = 150;
    last->state |= SYM_STATE_MODULEDTOR;
    for (SYMBOL* p : {plain, early, last}) inProc(p, [] {});
    const std::string text = lf(finish());
    // Entries keep the order in which the procedures were written; LLVM runs lower priorities
    // first, so EARLY still runs before PLAIN. The array length must equal the number of entries
    // or the IR is invalid.
    EXPECT_TRUE(has(text, "@llvm.global_ctors = appending global [2 x { i32, void ()*, i8* }] [{ i32, void ()*, i8* } "
                          "{ i32 65535, void ()* " +
                              llvm_SymName(plain) + ", i8* null }, { i32, void ()*, i8* } { i32 150, void ()* " +
                              llvm_SymName(early) + ", i8* null }]"))
        << text;
    EXPECT_TRUE(has(text, "@llvm.global_dtors = appending global [1 x { i32, void ()*, i8* }] [{ i32, void ()*, i8* } "
                          "{ i32 65535, void ()* " +
                              llvm_SymName(last) + ", i8* null }]"))
        << text;
    expectLlcAccepts();
}

TEST_F(LlvmModuleTest, SourceLineMarksAreComments) {
    SYMBOL* p = symtest::addProc({"MARKED"}, {});
    // The file name holds one backslash, doubled here only for C++. The module must contain two,
    // as the name is written in escaped form.
    inProc(p, [] { llvm_DebugOp(AST_OP_DBG_LINEINI, nullptr, 12, "dir\\x.bas"); });
    const std::string text = lf(finish());
    EXPECT_TRUE(has(text, "\t; #line 12 \"dir\\\\x.bas\"\n")) << text;
    // A semicolon starts a comment in LLVM IR. A bare #line at the start of a line would be a
    // syntax error for llc.
    EXPECT_FALSE(has(text, "\n#line")) << text;
    expectLlcAccepts();
}

TEST_F(LlvmModuleTest, CompileTimeInformationHoldsTheBytesOfTheEscapedTexts) {
    // the core hands the texts escaped for a C literal: a quote, a backslash
    // and octal escapes of bytes above 127
    llvm_CtInfoBegin();
    // Each text is followed by a zero byte: 2 + 1 for this one, 5 + 1 for a"b\c and 2 + 1 for the
    // two octal bytes, together the 12 of the expected array type.
    llvm_CtInfoText("-l");
    llvm_CtInfoText("a\\\"b\\\\c");
    llvm_CtInfoText("\\303\\244");
    llvm_CtInfoEnd();
    const std::string text = lf(finish());
    // IR strings escape with two hex digits, so the quote becomes \22, the backslash \5C, and
    // octal 303 and 244 become C3 and A4. Copying the C escapes unchanged would yield wrong bytes
    // and a wrong length.
    EXPECT_TRUE(has(text, "@__zvctinf = internal constant [12 x i8] c\"-l\\00a\\22b\\5Cc\\00\\C3\\A4\\00\", section "
                          "\".zvctinf\""))
        << text;
    // Nothing in the module refers to the constant; its entry in llvm.used keeps the optimizer
    // from dropping it.
    EXPECT_TRUE(has(text, "@llvm.used = appending global [1 x i8*] [i8* bitcast ([12 x i8]* @__zvctinf to i8*)], "
                          "section \"llvm.metadata\""))
        << text;
    expectLlcAccepts();
}

TEST_F(LlvmModuleTest, SharedVariablesAreNotDefinedTwiceAndPrivateOnesStayInTheModule) {
    SYMBOL* ext = var("EXTERNAL", DTYPE_BASE_LONG, nullptr, 0, nullptr, SYM_ATTR_EXTERN | SYM_ATTR_SHARED);
    SYMBOL* com = var("COMMONLY", DTYPE_BASE_LONG, nullptr, 0, nullptr, SYM_ATTR_COMMON | SYM_ATTR_SHARED);
    SYMBOL* own = var("OWN", DTYPE_BASE_LONG, nullptr, 0, nullptr, SYM_ATTR_STATIC | SYM_ATTR_SHARED);
    ASSERT_TRUE(ext && com && own);
    SYMBOL* p = symtest::addProc({"USER"}, {});
    // The assignments make the module refer to all three variables, each with a different linkage.
    inProc(p, [&] {
        llvm_Assign(v(ext), imm(1, DTYPE_BASE_LONG));
        llvm_Assign(v(com), imm(2, DTYPE_BASE_LONG));
        llvm_Assign(v(own), imm(3, DTYPE_BASE_LONG));
    });
    const std::string text = lf(finish());
    // An external global has no initializer and is only declared here. A common one is merged by
    // the linker with others of its name, and an internal one is invisible outside the module.
    EXPECT_TRUE(has(text, llvm_SymName(ext) + " = external global i32, align 4\n")) << text;
    EXPECT_TRUE(has(text, llvm_SymName(com) + " = common global i32 zeroinitializer, align 4\n")) << text;
    EXPECT_TRUE(has(text, llvm_SymName(own) + " = internal global i32 zeroinitializer, align 4\n")) << text;
    expectLlcAccepts();
}

TEST_F(LlvmModuleTest, BlockClearCountsInSixtyFourBits) {
    SYMBOL* a = var("BIG", DTYPE_BASE_UBYTE);
    SYMBOL* p = symtest::addProc({"CLEAR"}, {});
    inProc(p, [&] {
        // The count is 2^32 + 8 = 4294967304. Cut to 32 bits it would be 8, so the expected text
        // proves that the full value reaches memset.
        llvm_MemOp(AST_OP_MEMCLEAR, ir_NewOfsVreg(dtype_Make(DTYPE_BASE_UBYTE, 1), nullptr, a, 0),
                   imm(0x100000008LL, DTYPE_BASE_INTEGER), 0);
    });
    const std::string text = lf(finish());
    EXPECT_TRUE(has(text, "call void @llvm.memset.p0i8.i64( i8* ")) << text;
    EXPECT_TRUE(has(text, ", i8 0, i64 4294967304, i1 false )")) << text;
    expectLlcAccepts();
}

TEST_F(LlvmModuleTest, NegatedFloatsKeepTheSignOfZero) {
    SYMBOL* x = var("X", DTYPE_BASE_DOUBLE);
    SYMBOL* p = symtest::addProc({"NEGATE"}, {});
    inProc(p, [&] {
        IR_VREG* r = reg(DTYPE_BASE_DOUBLE);
        // Subtracting from zero would turn +0 into +0 instead of -0, which is why fneg is required
        // and fsub must not appear at all.
        llvm_UnaryOp(AST_OP_NEG, v(x), r);
        llvm_Assign(v(x), r);
    });
    const std::string text = lf(finish());
    EXPECT_TRUE(has(text, " = fneg double ")) << text;
    EXPECT_FALSE(has(text, "fsub")) << text;
    expectLlcAccepts();
}

TEST_F(LlvmModuleTest, CallsOfVariadicProceduresNameTheFunctionType) {
    SYMBOL* f = symtest::addProc({"FORMAT", DTYPE_BASE_LONG},
                                 {{DTYPE_BASE_LONG}, {DTYPE_BASE_ANY, SYM_PARAM_MODE_VARARG}});
    SYMBOL* p = symtest::addProc({"CALLER"}, {});
    ASSERT_TRUE(f && p);
    inProc(p, [&] {
        // The parameter list has one fixed LONG at the head and the variadic marker at the tail;
        // each variadic argument is pushed against that same tail symbol.
        SYMBOL* vararg = f->proc.params.tail;
        // the last argument first: a SINGLE goes as a double, a BYTE as an int
        ir_PushArg(vararg, fimm(0.5, DTYPE_BASE_SINGLE), 0, 1, nullptr);
        ir_PushArg(vararg, imm(-3, DTYPE_BASE_BYTE), 0, 1, nullptr);
        ir_PushArg(f->proc.params.head, imm(2, DTYPE_BASE_LONG), 0, 1, nullptr);
        llvm_Call(f, 0, reg(DTYPE_BASE_LONG), 1);
    });
    const std::string text = lf(finish());
    // The call must spell out the type (i32, ...), since a return type alone is not enough for a
    // variadic callee. 0.5 as a double has exponent field 1022, or 0x3FE, and an empty fraction,
    // hence 0x3FE0000000000000. The arguments appear in declaration order although they were
    // pushed in reverse.
    EXPECT_TRUE(has(text, " = call i32 (i32, ...) " + llvm_SymName(f) +
                              "( i32 2, i32 -3, double 0x3FE0000000000000 )"))
        << text;
    // FORMAT is never given a body, so the module has to declare it.
    EXPECT_TRUE(has(text, "declare i32 " + llvm_SymName(f) + "( i32, ... ) nounwind")) << text;
    expectLlcAccepts();
}

}  // namespace
