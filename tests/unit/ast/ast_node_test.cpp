// The generic operations on trees, the temporaries registry and the tree
// dump's name tables.
#include <cstdio>
#include <vector>

#include "ast_fixture.hpp"
#include "symbols/sym_enum.hpp"

using namespace asttest;

namespace {

// The tests call the tree operations directly on small hand-made trees and look at the nodes, the
// temporaries list or the dump text that results. Ownership matters throughout: linking, spilling
// and dropping a value hand nodes from one tree to another, and a test frees just the roots it is
// left with. The registry tests share astCtx.temps, where VAR nodes count as references to a
// temporary and an owner decides which call builds its destructor.
class AstNode : public AstTest {
protected:
    // Creates a temporary and offers it to the registry, which may decline it: an INTEGER adds no
    // entry.
    SYMBOL* temp(DTYPE dtype) {
        SYMBOL* t = sym_AddTempVar(dtype, nullptr);
        ast_TempRegister(t);
        return t;
    }
    // Counts the entries of all owners together, by walking the list.
    static int64_t entries() {
        int64_t n = 0;
        for (void* e = list_Head(&astCtx.temps); e; e = list_Next(e)) ++n;
        return n;
    }
};

TEST_F(AstNode, LoadingNothingCallsNothing) {
    // Drops lines recorded earlier, so that an empty record proves the load itself emitted
    // nothing.
    irrec::clear();
    EXPECT_EQ(ast_Load(nullptr), nullptr);
    EXPECT_TRUE(irrec::lines().empty());
}

TEST_F(AstNode, InvertingComparisons) {
    // Each relation is paired with its negation and not with its mirror image: > becomes <=, not
    // <. IS and + have no negation here and come back unchanged.
    const int64_t pairs[][2] = {{AST_OP_EQ, AST_OP_NE}, {AST_OP_NE, AST_OP_EQ}, {AST_OP_GT, AST_OP_LE},
                                {AST_OP_LT, AST_OP_GE}, {AST_OP_GE, AST_OP_LT}, {AST_OP_LE, AST_OP_GT},
                                {AST_OP_IS, AST_OP_IS}, {AST_OP_ADD, AST_OP_ADD}};
    for (const auto& p : pairs) EXPECT_EQ(ast_InvertRelOp(p[0]), p[1]) << ast_OpName(p[0]);
}

TEST_F(AstNode, WhatDenotesAMemoryLocation) {
    SYMBOL* x = global("X", INT);
    // A dereference without an address tree, only the offset 16, still denotes memory.
    AST_NODE* deref = ast_NewDeref(nullptr, INT, nullptr, 16);
    EXPECT_TRUE(ast_IsAddressable(var(x)));
    EXPECT_TRUE(ast_IsAddressable(deref));
    EXPECT_FALSE(ast_IsAddressable(intc(1)));
    // The last argument of ast_Link names the side that carries the value: 0 for none, 1 for the
    // left, 2 for the right. The variable on the right makes the link addressable only with 2.
    AST_NODE* none = ast_Link(ast_NewNop(), var(x), 0);
    EXPECT_FALSE(ast_IsAddressable(none)) << "a LINK without value";
    AST_NODE* right = ast_Link(ast_NewNop(), var(x), 2);
    EXPECT_TRUE(ast_IsAddressable(right));
    AST_NODE* left = ast_Link(intc(2), var(x), 1);
    EXPECT_FALSE(ast_IsAddressable(left));
    for (AST_NODE* t : {deref, none, right, left}) ast_DeleteTree(t);
}

TEST_F(AstNode, TheValueOfALinkChain) {
    SYMBOL* x = global("X", INT);
    AST_NODE* v = var(x);
    // The outer link has its value on the right, which is the inner link, and that one has its
    // value on the left. Finding v means following the side at every level.
    AST_NODE* chain = ast_Link(ast_NewNop(), ast_Link(v, ast_NewNop(), 1), 2);
    EXPECT_EQ(ast_LinkValueNode(chain), v);
    EXPECT_EQ(ast_LinkValueClass(chain), AST_CLASS_VAR);
    // The chain is taken apart here, so afterwards only the returned rest is freed, not the chain.
    AST_NODE* rest = ast_DropLinkValue(chain);
    ASSERT_NE(rest, nullptr);
    EXPECT_EQ(rest->cls, AST_CLASS_LINK) << "the two NOPs stay";
    ast_DeleteTree(rest);
    // A tree that is nothing but its value leaves nothing behind, hence null.
    EXPECT_EQ(ast_DropLinkValue(intc(3)), nullptr);
}

TEST_F(AstNode, LinkRules) {
    SYMBOL* f = proc({}, INT, "F");
    AST_NODE* a = intc(1);
    // No LINK node is made when one side is null; the same node comes back, so it is freed once.
    EXPECT_EQ(ast_Link(a, nullptr, 1), a) << "one side alone is itself";
    EXPECT_EQ(ast_Link(nullptr, nullptr, 0), nullptr);
    AST_NODE* kept = ast_NewCall(f, nullptr);
    AST_NODE* l1 = ast_Link(kept, ast_NewNop(), 1);
    EXPECT_EQ(kept->dtype, INT) << "the value side keeps the call's result";
    EXPECT_EQ(l1->dtype, INT);
    AST_NODE* dropped = ast_NewCall(f, nullptr);
    // With side 2 the left call is no longer the value, and its type is changed in place to ANY.
    AST_NODE* l2 = ast_Link(dropped, ast_NewNop(), 2);
    EXPECT_EQ(dropped->dtype, DTYPE_BASE_ANY) << "elsewhere the result is discarded";
    AST_NODE* alone = ast_NewCall(f, nullptr);
    // The result is discarded even though no link is made, because side 0 says that nobody wants
    // the value.
    EXPECT_EQ(ast_Link(nullptr, alone, 0), alone);
    EXPECT_EQ(alone->dtype, DTYPE_BASE_ANY);
    // The calls kept and dropped are missing from this list because l1 and l2 hold them.
    for (AST_NODE* t : {a, l1, l2, alone}) ast_DeleteTree(t);
}

TEST_F(AstNode, CopyingAndFreeingVariablesOfATemporaryKeepsItsCountBalanced) {
    SYMBOL* t = temp(STR);
    AST_NODE* v = var(t);
    // The copy adds a second reference. The first deletion leaves one, and the second leaves none
    // and removes the entry.
    AST_NODE* copy = ast_CloneTree(v);
    ast_DeleteTree(v);
    EXPECT_EQ(entries(), 1) << "one reference is left";
    ast_DeleteTree(copy);
    EXPECT_EQ(entries(), 0) << "a temporary whose every reference went gets no destructor";
    EXPECT_EQ(ast_BuildTempDtors(nullptr), nullptr);
}

TEST_F(AstNode, ACopiedLoopJumpsToItsOwnLabel) {
    SYMBOL* label = sym_AddLabel(nullptr, 0);
    AST_NODE* loop = ast_NewNode(AST_CLASS_LOOP, DTYPE_INVALID, nullptr);
    loop->br.op = AST_OP_FOR;
    loop->br.label = label;
    loop->l = ast_NewBranch(AST_OP_JMP, label, nullptr);
    // Were the label shared, the copied body would jump into the original loop. The copy gets a
    // new label, and the branch inside it is changed to match.
    AST_NODE* copy = ast_CloneTree(loop);
    EXPECT_NE(copy->br.label, label);
    EXPECT_EQ(copy->l->br.label, copy->br.label) << "replaced throughout the copy";
    EXPECT_EQ(loop->l->br.label, label) << "the original is untouched";
    ast_DeleteTree(loop);
    ast_DeleteTree(copy);
}

TEST_F(AstNode, SpillingAnIntegerLeavesAVariableOfATemporary) {
    SYMBOL* x = global("X", INT);
    AST_NODE* tree = ast_NewBinaryOp(AST_OP_ADD, var(x), intc(1), nullptr, AST_BOPOPT_ALLOCRES);
    // The call takes the address of the tree pointer because it replaces the tree: the calculation
    // moves into the returned assignment, and a read of the temporary takes its place. The two are
    // separate trees afterwards and are freed separately.
    AST_NODE* assign = ast_SpillToTemp(&tree);
    ASSERT_NE(assign, nullptr);
    EXPECT_EQ(assign->cls, AST_CLASS_ASSIGN);
    EXPECT_EQ(tree->cls, AST_CLASS_VAR);
    EXPECT_TRUE(tree->sym->attrib & SYM_ATTR_TEMPVAR);
    EXPECT_EQ(tree->dtype, INT);
    ast_DeleteTree(assign);
    ast_DeleteTree(tree);
}

TEST_F(AstNode, SpillingAStringCallKeepsThePointerThatComesBack) {
    SYMBOL* f = proc({}, STR, "F");
    AST_NODE* tree = ast_NewCall(f, nullptr);
    AST_NODE* assign = ast_SpillToTemp(&tree);
    ASSERT_NE(assign, nullptr);
    // The temporary holds only the string's address, so the tree reads the string through a
    // dereference.
    ASSERT_EQ(tree->cls, AST_CLASS_DEREF);
    ASSERT_NE(tree->l, nullptr);
    EXPECT_EQ(tree->l->cls, AST_CLASS_VAR);
    EXPECT_EQ(tree->l->sym->dtype, dtype_Make(DTYPE_BASE_STRING, 1)) << "a STRING PTR temporary";
    EXPECT_EQ(dtype_Type(tree->dtype), STR);
    ast_DeleteTree(assign);
    ast_DeleteTree(tree);
}

// ---- the temporaries registry ----------------------------------------------------------------

TEST_F(AstNode, OnlyTemporariesThatNeedDestructionAreRegistered) {
    temp(INT);
    EXPECT_EQ(entries(), 0);
    temp(STR);
    EXPECT_EQ(entries(), 1);
    SYMBOL* w = sym_AddTempVar(dtype_Make(DTYPE_BASE_WSTRING, 1), nullptr);
    ast_TempRegister(w);
    EXPECT_EQ(entries(), 1) << "a WSTRING PTR that does not own its memory";
    // With this state bit set, the same symbol is accepted on the second attempt, so the type
    // alone does not decide.
    w->state |= 0x1000000;
    ast_TempRegister(w);
    EXPECT_EQ(entries(), 2);
}

TEST_F(AstNode, OwnersGetFreshNumbersThatRestartAfterTheStatement) {
    ast_TempOwnerPush(nullptr);
    ast_TempOwnerPush(nullptr);
    // Owners come off in reverse order, so the first pop returns the one pushed last.
    AST_TEMPOWNER second = ast_TempOwnerPop();
    AST_TEMPOWNER first = ast_TempOwnerPop();
    EXPECT_NE(first, second);
    EXPECT_NE(first, nullptr);
    // Building the destructors for the null owner ends the statement and resets the numbering.
    ast_BuildTempDtors(nullptr);
    ast_TempOwnerPush(nullptr);
    EXPECT_EQ(ast_TempOwnerPop(), first) << "numbering starts again at 1";
}

TEST_F(AstNode, EachOwnerDestroysItsOwnAndDetachedOnesGoQuietly) {
    ast_TempOwnerPush(nullptr);
    SYMBOL* mine = temp(STR);
    AST_TEMPOWNER owner = ast_TempOwnerPop();
    ast_TempOwnerPush(nullptr);
    SYMBOL* theirs = temp(STR);
    AST_TEMPOWNER other = ast_TempOwnerPop();
    // Registered while no owner is pushed, so it belongs to the statement and waits for the call
    // with a null owner.
    SYMBOL* stmt = temp(STR);
    // the trees that still refer to them
    std::vector<AST_NODE*> refs = {var(mine), var(theirs), var(stmt)};
    ast_TempsDetachOwner(other);
    // Of the three entries, the one of this owner gets its destructor and the detached one is
    // dropped, which leaves one.
    AST_NODE* dtors = ast_BuildTempDtors(owner);
    ASSERT_NE(dtors, nullptr);
    EXPECT_EQ(dtors->cls, AST_CLASS_CALL) << "one release";
    EXPECT_EQ(entries(), 1) << "the detached one went without a destructor, the statement's stays";
    ast_DeleteTree(dtors);
    AST_NODE* rest = ast_BuildTempDtors(nullptr);
    ASSERT_NE(rest, nullptr);
    EXPECT_EQ(rest->cls, AST_CLASS_CALL);
    ast_DeleteTree(rest);
    // Freed only now: a temporary without references gets no destructor, so freeing them earlier
    // would leave nothing to build.
    for (AST_NODE* r : refs) ast_DeleteTree(r);
}

// ---- the dump's names ----------------------------------------------------------------------------

TEST_F(AstNode, NamesOutsideTheTables) {
    EXPECT_EQ(ast_ClassName(44), "MACRO");
    // A number past the end of the table is shown as the number itself; operators do the same
    // below.
    EXPECT_EQ(ast_ClassName(45), "CLASS:45");
    EXPECT_EQ(ast_OpName(AST_OP_INTDIV), "\\");
    EXPECT_EQ(ast_OpName(AST_OP_EQ), "==");
    EXPECT_EQ(ast_OpName(AST_OP_DBG_SCOPEEND), "BDG_SCOPEEND");
    EXPECT_EQ(ast_OpName(AST_OP_VA_ARG), "VA_ARG");
    EXPECT_EQ(ast_OpName(122), "OP:122");
    EXPECT_STREQ(ast_OpText(AST_OP_INTDIV_SELF), "/=");
    EXPECT_STREQ(ast_OpText(AST_OP_TOSIGNED), "");
}

TEST_F(AstNode, TheDumpOfALinkShowsItsValueSide) {
    SYMBOL* x = global("X", INT);
    AST_NODE* link = ast_Link(ast_NewNop(), var(x), 2);
    EXPECT_EQ(ast_DumpNodeText(link), "*LINK (" + ast_DumpTypeText(link) + ")-R");
    ast_DeleteTree(link);
}

TEST_F(AstNode, ADumpOutsideTheScreenIsDrawnAtColumnForty) {
    AST_NODE* c = intc(5);
    // Text still buffered from before would otherwise end up in the captured output.
    std::fflush(stdout);
    testing::internal::CaptureStdout();
    ast_DumpTree(c, 100);
    std::string out = testing::internal::GetCapturedStdout();
    std::string text = ast_DumpNodeText(c);
    // the text ends at column 40, after the depth 0
    std::string firstLine = out.substr(0, out.find('\n'));
    // The line holds the depth digit, the padding and the text, 39 characters together whatever
    // the length of the text.
    EXPECT_EQ(firstLine.size(), 39u) << out;
    EXPECT_EQ(firstLine.substr(firstLine.size() - text.size()), text);
    ast_DeleteTree(c);
}

TEST_F(AstNode, ADumpDrawsTheLeftOperandLeftAndTheRightOperandRight) {
    // Built by hand and not through ast_NewBinaryOp, so that both constants stay as separate
    // operands to draw.
    AST_NODE* add = ast_NewNode(AST_CLASS_BOP, INT, nullptr);
    add->bop.op = AST_OP_ADD;
    add->l = intc(1);
    add->r = intc(2);
    // The leaf texts are taken from the dump itself, so the expected string depends on the layout
    // alone. For the root that is 1 digit, 32 spaces and 6 characters of text, 39 in all.
    std::string one = ast_DumpNodeText(add->l), two = ast_DumpNodeText(add->r);
    std::fflush(stdout);
    testing::internal::CaptureStdout();
    ast_DumpTree(add, 40);
    std::string out = testing::internal::GetCapturedStdout();
    // "+ =-= " ends at column 40 after the depth 0; the connector starts at 38;
    // the left operand ends at 38 (depth 1), the right one starts at 41 (depth 1);
    // a leaf's connector is an empty line, and its two missing operands show as <NULL>
    std::string expect = "0" + std::string(40 - 6 - 2, ' ') + "+ =-= \n" + std::string(37, ' ') + "/ \\\n" +
                         "1" + std::string(38 - one.size() - 2, ' ') + one + "\n\n<NULL>\n<NULL>\n" + "1" +
                         std::string(41 - 2, ' ') + two + "\n\n<NULL>\n<NULL>\n";
    EXPECT_EQ(out, expect);
    ast_DeleteTree(add);
}

}  // namespace
