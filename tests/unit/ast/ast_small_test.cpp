// The small node classes as the code generator sees them, and the slots
// some generators leave empty: reported, never called.
#include "ast_fixture.hpp"
#include "core/core.hpp"
#include "symbols/sym_enum.hpp"

using namespace asttest;

using zvtest::diagnostics;

namespace {

class AstSmall : public AstTest {
protected:
};

TEST_F(AstSmall, EachSmallClassLoadsAsOneOperation) {
    SYMBOL* x = global("X", INT);
    SYMBOL* p = proc({}, DTYPE_BASE_ANY, "P");
    begin(p);
    SYMBOL* plain = sym_AddLabel("PLAIN", 0);
    SYMBOL* blockEnd = sym_AddLabel("ENDS", 0);
    // The second argument selects the operation: false gives PlaceLabel, true gives
    // PlaceBlockEndLabel.
    ast_AddStatement(ast_NewLabel(plain, false));
    ast_AddStatement(ast_NewLabel(blockEnd, true));
    ast_AddStatement(ast_NewComment("a note"));
    // A null predecessor starts a new list. The head is kept in first because ast_NewAsm takes the
    // list from its start, while later items are appended to the one returned last.
    AST_ASMITEM* first = ast_AsmAddText(nullptr, "mov eax,");
    ast_AsmAddSymbol(ast_AsmAddText(first, " "), x);
    ast_AddStatement(ast_NewAsm(first));
    ast_AddStatement(ast_NewNop());
    ast_AddStatement(ast_NewLoad(var(x), INT, false));
    ast_AddStatement(ast_NewNidxArray(var(x)));
    // Seven statements give five lines: the last three, the empty one, the load and the array
    // node, add a single ForceIntoRegister between them.
    const Lines expected = {
        "PlaceLabel PLAIN", "PlaceBlockEndLabel ENDS", "Comment a note", "InlineAsm \"mov eax,\" \" \" X",
        "ForceIntoRegister X",
    };
    EXPECT_EQ(end(), expected);
    EXPECT_TRUE(plain->lbl.declared) << "a label is defined when its node is built";
}

TEST_F(AstSmall, AResultIsLoadedIntoAFreshRegister) {
    SYMBOL* f = proc({}, INT, "F");
    begin(f);
    Lines body = end();
    ASSERT_FALSE(body.empty());
    // No statement was added to F, so this load comes from ending a procedure that has a result,
    // and it has to be the last thing in the body.
    EXPECT_EQ(body.back(), "LoadResult zv$result -> r1") << irrec::text();
}

TEST_F(AstSmall, DebugMarksExistOnlyWithDebugInformation) {
    // Without the option no node is built. Since ast_AddStatement accepts null, a caller can pass
    // the result on without a check.
    EXPECT_EQ(ast_NewDebugMark(AST_OP_DBG_LINEINI, 10, "a.bas"), nullptr);
    core_SetOption(CORE_OPT_DEBUGINFO, 1);
    SYMBOL* p = proc({}, DTYPE_BASE_ANY, "P");
    begin(p);
    ast_AddStatement(ast_NewDebugMark(AST_OP_DBG_LINEINI, 10, "a.bas"));
    ast_AddStatement(ast_NewDebugMark(AST_OP_DBG_LINEEND, 0, nullptr));
    EXPECT_EQ(end(), (Lines{"DebugMark DBG_LINEINI 10", "DebugMark DBG_LINEEND 0"}));
    // The option is set globally, so it is switched off again once the body is flushed.
    core_SetOption(CORE_OPT_DEBUGINFO, 0);
}

TEST_F(AstSmall, AStackOperationOnAGeneratorWithoutOneIsReported) {
    // Empties one slot of the recording generator. The flush must then report the operation by
    // name instead of calling through an empty pointer.
    irrec::clearSlot("StackPushPop");
    SYMBOL* x = global("X", INT);
    SYMBOL* p = proc({}, DTYPE_BASE_ANY, "P");
    begin(p);
    ast_AddStatement(ast_NewStackOp(AST_OP_PUSH, var(x)));
    end();
    EXPECT_NE(diagnostics.find("error 21: Internal!, the code generator has no StackPushPop operation"),
              std::string::npos)
        << diagnostics;
}

TEST_F(AstSmall, AGosubReturnOnAGeneratorWithoutOneIsReported) {
    irrec::clearSlot("GosubReturn");
    SYMBOL* p = proc({}, DTYPE_BASE_ANY, "P");
    begin(p);
    // A return from GOSUB has no target label, hence the null.
    ast_AddStatement(ast_NewBranch(AST_OP_RET, nullptr, nullptr));
    end();
    EXPECT_NE(diagnostics.find("the code generator has no GosubReturn operation"), std::string::npos)
        << diagnostics;
}

TEST_F(AstSmall, ALocalIsNotPlacedWhereTheGeneratorCannot) {
    symtest::Target t;
    t.backend = CORE_BACKEND_LLVM;
    restart(t, 0);
    // Done after restart, so that setting up the new target cannot fill the slot again.
    irrec::clearSlot("PlaceLocal");
    SYMBOL* p = proc({}, DTYPE_BASE_ANY, "P");
    begin(p);
    // No declaration statement is added: being among the procedure's locals is enough for the
    // flush to try to place L.
    sym_AddVariable("L", nullptr, INT, nullptr, 0, 0, nullptr, 0, 0);
    end();
    EXPECT_NE(diagnostics.find("the code generator has no PlaceLocal operation"), std::string::npos)
        << diagnostics;
}

TEST_F(AstSmall, CopiedCommentsAndAssemblyOwnTheirTexts) {
    AST_NODE* lit = ast_NewComment("kept");
    AST_NODE* copy = ast_CloneTree(lit);
    ASSERT_NE(copy->lit.text, lit->lit.text);
    // The source goes first on purpose. If the copy shared its text, the next line would read
    // freed memory and the last delete would free it twice.
    ast_DeleteTree(lit);
    EXPECT_STREQ(copy->lit.text, "kept");
    ast_DeleteTree(copy);
    AST_NODE* asmNode = ast_NewAsm(ast_AsmAddText(nullptr, "nop"));
    AST_NODE* asmCopy = ast_CloneTree(asmNode);
    // The same rule for assembly: the list of items must be a separate one, along with the texts
    // in it.
    ASSERT_NE(asmCopy->asm_.items, asmNode->asm_.items);
    ast_DeleteTree(asmNode);
    EXPECT_STREQ(asmCopy->asm_.items->text, "nop");
    ast_DeleteTree(asmCopy);
}

TEST_F(AstSmall, ALinkLoadsBothSidesAndGivesTheChosenSidesValue) {
    SYMBOL* x = global("X", INT);
    SYMBOL* y = global("Y", INT);
    begin(proc({}));
    // Y = (X = 1, X): the left side runs first, the right side is the value
    AST_NODE* pair = ast_Link(ast_NewAssign(var(x), intc(1), 0), var(x), 2);
    ast_AddStatement(ast_NewAssign(var(y), pair, 0));
    // a link of two statements
    ast_AddStatement(ast_Link(ast_NewAssign(var(x), intc(2), 0), ast_NewAssign(var(y), intc(3), 0), 0));
    // The stores appear in the order in which the sides were linked, so Y receives the X that was
    // just set to 1.
    EXPECT_EQ(end(), (Lines{"Store X <- 1", "Store Y <- X", "Store X <- 2", "Store Y <- 3"}));
}

TEST_F(AstSmall, BlocksAreMovedAndClearedByAddressOrAsOperands) {
    SYMBOL* a = global("A", DBL);
    SYMBOL* b = global("B", DBL);
    begin(proc({}));
    // the recording generator takes no block as an operand (QueryOption 1 is 0)
    ast_AddStatement(ast_NewMemOp(AST_OP_MEMMOVE, var(a), var(b), 8));
    ast_AddStatement(ast_NewMemOp(AST_OP_MEMCLEAR, var(a), intc(8), 0));
    Lines byAddress = end();
    // @ marks an address: both blocks go by address, and the clear carries its fill value 0 behind
    // the count of 8.
    EXPECT_EQ(byAddress, (Lines{"BlockMemory MEMMOVE @A @B 8", "BlockMemory MEMCLEAR @A 8 0"}));

    // Option 1 now answers 16, so blocks of 8 bytes are passed as operands and show up as A
    // instead of @A.
    irCtx.be.QueryOption = [](int64_t option) -> int64_t { return option == 1 ? 16 : 0; };
    SYMBOL* n = global("N", INT);
    begin(proc({}, DTYPE_BASE_ANY, "Q"));
    ast_AddStatement(ast_NewMemOp(AST_OP_MEMMOVE, var(a), var(b), 8));
    ast_AddStatement(ast_NewMemOp(AST_OP_MEMCLEAR, var(a), intc(8), 0));
    // a count known only at run time goes by address
    ast_AddStatement(ast_NewMemOp(AST_OP_MEMCLEAR, var(a), var(n), 0));
    EXPECT_EQ(end(), (Lines{"BlockMemory MEMMOVE A B 8", "BlockMemory MEMCLEAR A 8 0", "BlockMemory MEMCLEAR @A N 0"}));
}

TEST_F(AstSmall, AConstructorCallGivesItsObject) {
    SYMBOL* ctor = proc({{INT, BYREF}}, DTYPE_BASE_ANY, "CTOR");
    SYMBOL* obj = global("OBJ", INT);
    SYMBOL* p = global("ADDR", dtype_AddrOf(INT));
    begin(proc({}));
    AST_NODE* call = ast_NewCall(ctor, nullptr);
    // The object is the constructor's BYREF parameter, so it is queued as the address @OBJ.
    ASSERT_NE(ast_AddArgument(call, var(obj), DTYPE_INVALID, -1), nullptr);
    // var(obj) is built a second time because a node belongs to one tree, and the first one is
    // already owned by the call.
    ast_AddStatement(ast_NewAssign(var(p), ast_NewAddressOf(ast_NewCtorCall(call, var(obj))), 0));
    // the call runs, then the object's operand is the node's value
    EXPECT_EQ(end(), (Lines{"QueueArgument @OBJ level 1", "Call CTOR level 1 args 1 pop 8", "AddressOp ADDROF OBJ -> r0",
                            "Store ADDR <- r0"}));
}

}  // namespace
