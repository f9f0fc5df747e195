// Procedures: heads and braces, block scopes, NAKED procedures, and the
// volatile locals of procedures that call setjmp.
#include <functional>

#include "backend/c/cgen_fixture.hpp"

namespace {

using cgentest::CgenTest;

// Feeds procedures to the backend one operation at a time, as cgen_ calls between cgen_OpenProc
// and cgen_CloseProc, and compares the C text that results. The text is read only after the
// procedure is closed, because jumps, labels and local declarations depend on lines that come
// later. Most tests compare the complete text, so a dropped or added line shows up; the setjmp
// test searches for single lines. Names come from mangle_GetName where they depend on counters or
// scopes, and variables made with var() are module variables, so using them adds no declaration to
// a procedure.
class CgenProcTest : public CgenTest {
protected:
    void SetUp() override {
        CgenTest::SetUp();
        cgen_CloseSection();  // back in the body
        // Clearing comes last, so that nothing written during set-up or by closing the section
        // ends up in front of the first expected string.
        clear();
    }
};

TEST_F(CgenProcTest, AProcedureIsItsHeadAndBraces) {
    SYMBOL* p = symtest::addProc({"EMPTY"}, {});
    ASSERT_NE(p, nullptr);
    cgen_OpenProc(p, nullptr);
    // a block keeps its braces only when it declares something
    cgen_ScopeBegin(nullptr);
    // This scope is empty and leaves no trace in the expected text.
    cgen_ScopeEnd(nullptr);
    cgen_ScopeBegin(nullptr);
    // The outer scope holds an assignment but declares nothing of its own, so its braces vanish
    // and X$ = 1ll stands directly in the procedure. The inner scope declares Y and keeps its
    // braces, indented one level.
    SYMBOL* x = var("X", DTYPE_BASE_INTEGER);
    cgen_Assign(v(x), imm(1));
    cgen_ScopeBegin(nullptr);
    SYMBOL* y = sym_AddVariable("Y", nullptr, DTYPE_BASE_LONG, nullptr, 0, 0, nullptr, 0, 0);
    // The scope number becomes part of the local's C name, which keeps equal names in nested
    // blocks apart.
    y->scope = 2;
    cgen_DeclareLocal(y);
    cgen_ScopeEnd(nullptr);
    cgen_ScopeEnd(nullptr);
    cgen_CloseProc(p, nullptr, nullptr);
    EXPECT_EQ(text(), "\nvoid " + mangle_GetName(p) + "( void )\n{\n\tX$ = 1ll;\n\t{\n\t\tint32 " + mangle_GetName(y) +
                          ";\n\t}\n}\n");
}

TEST_F(CgenProcTest, TheTextLeavesOutWhatNeverRunsOrIsNeverUsed) {
    SYMBOL* p = symtest::addProc({"LEAN"}, {});
    ASSERT_NE(p, nullptr);
    cgen_OpenProc(p, nullptr);
    // Makes a local without declaring it, so that the test decides which line follows each
    // cgen_DeclareLocal.
    auto local = [](const char* name, DTYPE dtype) {
        SYMBOL* s = sym_AddVariable(name, nullptr, dtype, nullptr, 0, 0, nullptr, 0, 0);
        s->scope = 1;
        return s;
    };
    SYMBOL* a = local("A", DTYPE_BASE_LONG);
    SYMBOL* b = local("B", DTYPE_BASE_DOUBLE);
    SYMBOL* c = local("C", DTYPE_BASE_INTEGER);
    SYMBOL* used = sym_AddLabel(nullptr, 0);
    SYMBOL* unused = sym_AddLabel(nullptr, 0);
    // a scalar's clear right after its declaration is its initialiser, and
    // so is an assignment; later, or behind another line, a plain statement
    cgen_DeclareLocal(a);
    // The clear covers 4 bytes, the whole int32, so it can be expressed as the value 0 and merged
    // into the declaration.
    cgen_MemOp(AST_OP_MEMCLEAR, ir_NewOfsVreg(dtype_Make(DTYPE_BASE_LONG, 1), nullptr, a, 0), imm(4), 0);
    cgen_DeclareLocal(b);
    cgen_Assign(v(b), imm(2, DTYPE_BASE_LONG));
    cgen_DeclareLocal(c);
    // The label is dropped from the text in the end, but it still separates the declaration of C
    // from the clear. That is why C = 0 stays a statement of its own.
    cgen_Label(unused);
    cgen_MemOp(AST_OP_MEMCLEAR, ir_NewOfsVreg(dtype_Make(DTYPE_BASE_INTEGER, 1), nullptr, c, 0), imm(8), 0);
    // a jump: what follows until a label can never run
    cgen_Branch(AST_OP_JMP, used);
    cgen_Assign(v(c), imm(5));
    // This jump lies in code that cannot run and is dropped with it, so it does not count as a use
    // of the label.
    cgen_Branch(AST_OP_JMP, unused);
    SYMBOL* other = sym_AddLabel(nullptr, 0);
    // A label ends the unreachable stretch even though nothing jumps to it: the assignment of 5 is
    // gone, the one of 7 remains.
    cgen_Label(other);
    cgen_Assign(v(c), imm(7));
    // a jump to the label right after it is no jump
    SYMBOL* next = sym_AddLabel(nullptr, 0);
    // Once this jump is dropped, nothing refers to next, and its label disappears as well.
    cgen_Branch(AST_OP_JMP, next);
    cgen_Label(next);
    // The one label with a live goto. It is written with an empty statement after the colon,
    // because C before C23 does not allow a label directly before a declaration or a closing
    // brace.
    cgen_Label(used);
    cgen_Assign(v(c), imm(6));
    cgen_CloseProc(p, nullptr, nullptr);
    const std::string A = mangle_GetName(a), B = mangle_GetName(b), C = mangle_GetName(c);
    EXPECT_EQ(text(), "\nvoid " + mangle_GetName(p) + "( void )\n{\n\tint32 " + A + " = 0;\n\tdouble " + B +
                          " = (double)2;\n\tint64 " + C + ";\n\t" + C + " = 0;\n\tgoto " + mangle_GetName(used) +
                          ";\n\t" + C + " = 7ll;\n\t" + mangle_GetName(used) + ":;\n\t" + C + " = 6ll;\n}\n");
}

TEST_F(CgenProcTest, AForwardJumpOverLinesThatDeclareNothingIsAnIfBlock) {
    SYMBOL* x = var("X", DTYPE_BASE_INTEGER);
    SYMBOL* a = var("A", DTYPE_BASE_LONG);
    SYMBOL* b = var("B", DTYPE_BASE_LONG);
    // The body receives three fresh labels and uses as many as it needs. The expected text covers
    // only the lines between the procedure's braces.
    struct Case {
        const char* what;
        std::function<void(SYMBOL* const* l)> body;
        const char* expected;  // L0 to L2 stand for the labels' names
    };
    const Case cases[] = {
        {"a jump over an assignment",
         [&](SYMBOL* const* l) {
             // A last argument of 0 jumps when the comparison holds. The block runs in the
             // opposite case, so its condition is the negated comparison. Lines inside the new
             // braces keep their indentation; only real scopes indent.
             cgen_BinaryOp(AST_OP_LT, v(a), v(b), nullptr, l[0], 0);
             cgen_Assign(v(x), imm(1));
             cgen_Label(l[0]);
         },
         "\tif( !(A$ < B$) ) {\n\tX$ = 1ll;\n\t}\n"},
        {"a negated condition loses its negation",
         [&](SYMBOL* const* l) {
             // A last argument of 1 jumps when the comparison fails, so the two negations cancel
             // and the block tests A$ < B$ itself.
             cgen_BinaryOp(AST_OP_LT, v(a), v(b), nullptr, l[0], 1);
             cgen_Assign(v(x), imm(1));
             cgen_Label(l[0]);
         },
         "\tif( A$ < B$) {\n\tX$ = 1ll;\n\t}\n"},
        {"IF and ELSE: the jump to the end stays in the block; a label used elsewhere stays",
         [&](SYMBOL* const* l) {
             cgen_BinaryOp(AST_OP_LT, v(a), v(b), nullptr, l[0], 0);
             cgen_Assign(v(x), imm(1));
             // Leaving the block by goto is valid C, so this jump does not prevent the block. L0
             // has no other user and becomes the closing brace, while L1 still has this goto and
             // stays.
             cgen_Branch(AST_OP_JMP, l[1]);
             cgen_Label(l[0]);
             cgen_Assign(v(x), imm(2));
             cgen_Label(l[1]);
         },
         "\tif( !(A$ < B$) ) {\n\tX$ = 1ll;\n\tgoto L1;\n\t}\n\tX$ = 2ll;\n\tL1:;\n"},
        {"two jumps to one label nest",
         [&](SYMBOL* const* l) {
             cgen_BinaryOp(AST_OP_LT, v(a), v(b), nullptr, l[0], 0);
             cgen_Assign(v(x), imm(1));
             // Both blocks end at the same label, which therefore turns into two closing braces,
             // the inner one first.
             cgen_BinaryOp(AST_OP_GT, v(a), v(b), nullptr, l[0], 0);
             cgen_Assign(v(x), imm(2));
             cgen_Label(l[0]);
         },
         "\tif( !(A$ < B$) ) {\n\tX$ = 1ll;\n\tif( !(A$ > B$) ) {\n\tX$ = 2ll;\n\t}\n\t}\n"},
        {"a jump that would cross the block's end stays a jump",
         [&](SYMBOL* const* l) {
             cgen_BinaryOp(AST_OP_LT, v(a), v(b), nullptr, l[0], 0);
             // The two ranges overlap without nesting: this one starts inside the first block and
             // ends after it. Braces cannot express that, so the range that began first becomes
             // the block and this jump keeps its goto and label.
             cgen_BinaryOp(AST_OP_GT, v(a), v(b), nullptr, l[1], 0);
             cgen_Assign(v(x), imm(1));
             cgen_Label(l[0]);
             cgen_Assign(v(x), imm(2));
             cgen_Label(l[1]);
         },
         "\tif( !(A$ < B$) ) {\n\tif( A$ > B$) { goto L1; }\n\tX$ = 1ll;\n\t}\n\tX$ = 2ll;\n\tL1:;\n"},
        {"a jump back is the end of a do-while loop",
         [&](SYMBOL* const* l) {
             cgen_Label(l[0]);
             cgen_Assign(v(x), imm(1));
             // The loop repeats when the jump is taken, so the condition is used as it stands,
             // without the negation that an if block needs. The second loop passes 1 and gets the
             // negated form.
             cgen_BinaryOp(AST_OP_LT, v(a), v(b), nullptr, l[0], 0);
             cgen_Label(l[1]);
             cgen_Assign(v(x), imm(2));
             cgen_BinaryOp(AST_OP_LT, v(a), v(b), nullptr, l[1], 1);
         },
         "\tdo {\n\tX$ = 1ll;\n\t} while( A$ < B$ );\n\tdo {\n\tX$ = 2ll;\n\t} while( !(A$ < B$) );\n"},
        {"a jump back over a declaration stays a jump",
         [&](SYMBOL* const* l) {
             cgen_Label(l[0]);
             SYMBOL* y = sym_AddVariable("Y", nullptr, DTYPE_BASE_LONG, nullptr, 0, 0, nullptr, 0, 0);
             y->scope = 1;
             // Inside do braces Y would be visible only up to the closing brace, and any use after
             // the loop would no longer compile.
             cgen_DeclareLocal(y);
             cgen_BinaryOp(AST_OP_LT, v(a), v(b), nullptr, l[0], 0);
         },
         "\tL0:;\n\tint32 Y$1;\n\tif( A$ < B$) { goto L0; }\n"},
        {"a loop inside an if block",
         [&](SYMBOL* const* l) {
             // The loop from L0 lies wholly between this jump and L1, so both can turn into
             // braces.
             cgen_BinaryOp(AST_OP_LT, v(a), v(b), nullptr, l[1], 0);
             cgen_Label(l[0]);
             cgen_Assign(v(x), imm(1));
             cgen_BinaryOp(AST_OP_GT, v(a), v(b), nullptr, l[0], 0);
             cgen_Label(l[1]);
         },
         "\tif( !(A$ < B$) ) {\n\tdo {\n\tX$ = 1ll;\n\t} while( A$ > B$ );\n\t}\n"},
        {"a label in an if block that ends before the jump back stays a label",
         [&](SYMBOL* const* l) {
             cgen_BinaryOp(AST_OP_LT, v(a), v(b), nullptr, l[1], 0);
             cgen_Label(l[0]);
             cgen_Assign(v(x), imm(1));
             cgen_Label(l[1]);
             cgen_Assign(v(x), imm(2));
             // The jump goes back into the if block from behind its end. A do opened at L0 would
             // have to close after the block that contains it, so label and goto stay; C permits a
             // goto into an if block.
             cgen_BinaryOp(AST_OP_GT, v(a), v(b), nullptr, l[0], 0);
         },
         "\tif( !(A$ < B$) ) {\n\tL0:;\n\tX$ = 1ll;\n\t}\n\tX$ = 2ll;\n\tif( A$ > B$) { goto L0; }\n"},
        {"an if block begun in a loop that ends first stays a jump",
         [&](SYMBOL* const* l) {
             cgen_Label(l[0]);
             // The mirror image of the case before: the loop starts first and closes first, so it
             // becomes the do-while, and this jump out of it remains a goto.
             cgen_BinaryOp(AST_OP_LT, v(a), v(b), nullptr, l[1], 0);
             cgen_Assign(v(x), imm(1));
             cgen_BinaryOp(AST_OP_GT, v(a), v(b), nullptr, l[0], 0);
             cgen_Assign(v(x), imm(2));
             cgen_Label(l[1]);
         },
         "\tdo {\n\tif( A$ < B$) { goto L1; }\n\tX$ = 1ll;\n\t} while( A$ > B$ );\n\tX$ = 2ll;\n\tL1:;\n"},
        {"a jump over a declaration stays a jump",
         [&](SYMBOL* const* l) {
             cgen_BinaryOp(AST_OP_LT, v(a), v(b), nullptr, l[0], 0);
             SYMBOL* y = sym_AddVariable("Y", nullptr, DTYPE_BASE_LONG, nullptr, 0, 0, nullptr, 0, 0);
             y->scope = 1;
             // Y is used after the label. Braces around the skipped lines would hide it there, so
             // the goto stays.
             cgen_DeclareLocal(y);
             cgen_Label(l[0]);
             cgen_Assign(v(y), v(x));
         },
         "\tif( A$ < B$) { goto L0; }\n\tint32 Y$1;\n\tL0:;\n\tY$1 = X$;\n"},
        {"a jump out of a block stays a jump; one over a block that declares is an if block",
         [&](SYMBOL* const* l) {
             cgen_BinaryOp(AST_OP_LT, v(a), v(b), nullptr, l[1], 0);
             cgen_ScopeBegin(nullptr);
             // Its target lies outside the scope that holds the jump, so braces opened here would
             // cross the scope's end. The outer jump skips the scope as a whole; Y is enclosed by
             // the scope's own braces, and an if block around them hides nothing.
             cgen_BinaryOp(AST_OP_GT, v(a), v(b), nullptr, l[0], 0);
             SYMBOL* y = sym_AddVariable("Y", nullptr, DTYPE_BASE_LONG, nullptr, 0, 0, nullptr, 0, 0);
             y->scope = 2;
             cgen_Assign(v(x), imm(1));
             cgen_DeclareLocal(y);
             cgen_ScopeEnd(nullptr);
             cgen_Label(l[0]);
             cgen_Label(l[1]);
         },
         "\tif( !(A$ < B$) ) {\n\t{\n\t\tif( A$ > B$) { goto L0; }\n\t\tX$ = 1ll;\n\t\tint32 Y$2;\n\t}\n"
         "\tL0:;\n\t}\n"},
    };
    int n = 0;
    for (const Case& c : cases) {
        const std::string name = "JUMPS" + std::to_string(n++);
        // Each case gets a procedure of its own, numbered through n, and an emptied text buffer,
        // so no case sees the output of another.
        SYMBOL* p = symtest::addProc({name.c_str()}, {});
        ASSERT_NE(p, nullptr);
        clear();
        cgen_OpenProc(p, nullptr);
        // Made after cgen_OpenProc, so the labels are new for each procedure and carry no uses
        // from an earlier case.
        SYMBOL* const labels[] = {sym_AddLabel(nullptr, 0), sym_AddLabel(nullptr, 0), sym_AddLabel(nullptr, 0)};
        c.body(labels);
        cgen_CloseProc(p, nullptr, nullptr);
        std::string expected = std::string("\nvoid ") + mangle_GetName(p) + "( void )\n{\n" + c.expected + "}\n";
        for (int i = 0; i < 3; ++i) {
            const std::string key = "L" + std::to_string(i);
            // The search starts from the beginning after each replacement, so it ends only as long
            // as no label's C name contains L0, L1 or L2. The procedure's name is searched as well
            // and must not contain them either.
            for (size_t at = expected.find(key); at != std::string::npos; at = expected.find(key))
                expected.replace(at, key.size(), mangle_GetName(labels[i]));
        }
        EXPECT_EQ(text(), expected) << c.what;
    }
    // optimised, the jump keeps its goto, which gcc predicts not taken
    core_SetOption(CORE_OPT_OPTLEVEL, 2);
    SYMBOL* p = symtest::addProc({"JUMPSO2"}, {});
    ASSERT_NE(p, nullptr);
    clear();
    cgen_OpenProc(p, nullptr);
    // One label is enough, because the body of the first case touches only l[0]. Another case run
    // here would need the full array of three.
    SYMBOL* const labels[] = {sym_AddLabel(nullptr, 0)};
    cases[0].body(labels);
    cgen_CloseProc(p, nullptr, nullptr);
    // The option is global, so it goes back to 0 as soon as the text has been produced.
    core_SetOption(CORE_OPT_OPTLEVEL, 0);
    EXPECT_EQ(text(), "\nvoid " + mangle_GetName(p) + "( void )\n{\n\tif( A$ < B$) { goto " + mangle_GetName(labels[0]) +
                          "; }\n\tX$ = 1ll;\n\t" + mangle_GetName(labels[0]) + ":;\n}\n");
}

TEST_F(CgenProcTest, NakedProceduresAreAssemblerWithTheirLabelsByName) {
    SYMBOL* p = symtest::addProc({"FOO", DTYPE_BASE_ANY, nullptr, 0x80}, {});
    ASSERT_NE(p, nullptr);
    const std::string n = mangle_GetName(p);
    cgen_OpenProc(p, nullptr);
    SYMBOL* label = sym_AddLabel(nullptr, 0);
    SYMBOL* x = var("X", DTYPE_BASE_LONG);
    cgen_Label(label);
    // The pieces collect in a chain: plain text is copied, and symbols are replaced by their
    // names. cgen_InlineAsm then prints the whole chain as one statement, "jmp <label>; mov eax,
    // X$".
    item("jmp ");
    item(label);
    item("; mov eax, ");
    item(x);
    cgen_InlineAsm(chain());
    cgen_CloseProc(p, nullptr, nullptr);
    // outside a function no operands exist: a label is its assembler name,
    // never an asm goto without a label list
    EXPECT_EQ(text(), "\n__asm__( \".text\" );\n__asm__( \".globl " + n + "\" );\n__asm__( \"" + n +
                          ":\" );\n__asm__( \"" + mangle_GetName(label) + ":\" );\n__asm__( \"jmp " + mangle_GetName(label) + "; mov eax, X$\" );\n__asm__( \".size " +
                          n + ", .-" + n + "\" );\n");
}

TEST_F(CgenProcTest, LocalsOfAProcedureThatCallsSetjmpAreVolatile) {
    SYMBOL* setjmp = symtest::addProc({"SETJMP", DTYPE_BASE_LONG}, {{dtype_Make(DTYPE_BASE_ANY, 1)}});
    ASSERT_NE(setjmp, nullptr);
    // Sets the C name explicitly, so that the call is written as setjmp whatever mangling would
    // make of SETJMP.
    mangle_SetName(setjmp, "setjmp");
    SYMBOL* user = symtest::addProc({"USER"}, {{DTYPE_BASE_INTEGER, SYM_PARAM_MODE_BYREF}});
    SYMBOL* g = var("G", DTYPE_BASE_INTEGER);
    // The same body is built twice and differs only in the setjmp call, so any difference between
    // the two texts comes from that call.
    for (bool callsSetjmp : {false, true}) {
        SYMBOL* p = symtest::addProc({callsSetjmp ? "WITHJMP" : "WITHOUT", DTYPE_BASE_ANY, nullptr, 0,
                                      SYM_CALLCONV_CDECL, 0, SYM_ADDPROC_DEFINED},
                                     {});
        ASSERT_NE(p, nullptr);
        clear();
        cgen_OpenProc(p, nullptr);
        SYMBOL* n = sym_AddVariable("N", nullptr, DTYPE_BASE_INTEGER, nullptr, 0, 0, nullptr, 0, 0);
        ASSERT_NE(n, nullptr);
        n->scope = 1;
        // The declaration is issued before the call to setjmp, when it is not yet known whether
        // the local must be volatile. The choice can be settled only once the rest of the
        // procedure has been seen.
        cgen_DeclareLocal(n);
        SYMBOL* ptr = sym_AddVariable("PV", nullptr, dtype_Make(DTYPE_BASE_INTEGER, 1), nullptr, 0, 0, nullptr, 0, 0);
        ASSERT_NE(ptr, nullptr);
        ptr->scope = 1;
        cgen_DeclareLocal(ptr);
        IR_VREG* r = reg(dtype_Make(DTYPE_BASE_INTEGER, 1));
        // The address of N goes through a register into a by-reference parameter of type int64*,
        // which exposes a mismatch if the qualifier leaks into the pointer type.
        cgen_AddrOp(AST_OP_ADDROF, v(n), r);
        ir_PushArg(user->proc.params.head, r, 0, 1, nullptr);
        cgen_Call(user, 0, nullptr, 1);
        if (callsSetjmp) {
            // The buffer argument is a null pointer, which is enough here because the text is only
            // compared and not run.
            ir_PushArg(setjmp->proc.params.head, imm(0, dtype_Make(DTYPE_BASE_ANY, 1)), 0, 1, nullptr);
            cgen_Call(setjmp, 0, nullptr, 1);
        }
        cgen_Assign(v(g), v(n));
        cgen_CloseProc(p, nullptr, nullptr);
        const std::string t = text();
        const std::string u = mangle_GetName(user);
        if (callsSetjmp) {
            // C leaves a non-volatile local undefined after longjmp if it changed since setjmp, so
            // N has to be volatile in this procedure.
            EXPECT_NE(t.find("\tint64 volatile " + mangle_GetName(n) + ";\n"), std::string::npos) << t;
            // the pointer itself is volatile, not what it points at
            EXPECT_NE(t.find("\tint64* volatile " + mangle_GetName(ptr) + ";\n"), std::string::npos) << t;
            // its address keeps the plain pointer type the parameter has
            EXPECT_NE(t.find(u + "( (int64*)&" + mangle_GetName(n) + " );"), std::string::npos) << t;
        } else {
            // Without the call the declaration is plain, and so is the argument below: &N already
            // has the parameter's type and needs no cast.
            EXPECT_NE(t.find("\tint64 " + mangle_GetName(n) + ";\n"), std::string::npos) << t;
            EXPECT_NE(t.find(u + "( &" + mangle_GetName(n) + " );"), std::string::npos) << t;
        }
        // These control characters may stand in the text only while the procedure is open; closing
        // it must have replaced them all, in both variants.
        EXPECT_EQ(t.find_first_of("\x01\x02\x03"), std::string::npos) << "no mark is left";
    }
}

}  // namespace
