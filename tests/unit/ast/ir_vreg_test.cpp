// The operand pools, constructors and argument queue shared by the C, LLVM
// and 64-bit generators, and the choice of the generator per module.
#include <gtest/gtest.h>

#include "ast/ast.hpp"
#include "ast/ir.hpp"
#include "core/core.hpp"

namespace {

// Checks the shared operand constructors and the argument queue directly, with no generator
// installed, and then the life of a generator table between ir_Init and ir_End. The pool tests
// need ir_VregPoolInit before the first operand and ir_VregPoolEnd after the last, which this
// fixture provides, while the context tests start and end a module themselves.
class IrPools : public ::testing::Test {
protected:
    void SetUp() override { ir_VregPoolInit(); }
    void TearDown() override { ir_VregPoolEnd(); }
};

TEST_F(IrPools, RegisterNumbersAreUniqueAndRestartAtThePrologue) {
    IR_VREG* a = ir_NewRegVreg(DTYPE_BASE_INTEGER, nullptr);
    IR_VREG* b = ir_NewRegVreg(DTYPE_BASE_INTEGER, nullptr);
    IR_VREG* v = ir_NewVarVreg(DTYPE_BASE_INTEGER, nullptr, nullptr, 8);
    EXPECT_EQ(a->reg, 0);
    EXPECT_EQ(b->reg, 1);
    EXPECT_EQ(v->reg, -1) << "only REG operands take a number";
    ir_ResetRegNumbers();
    // a, b and v are not used again once the pool has been reset.
    ir_VregPoolReset();
    EXPECT_EQ(ir_NewRegVreg(DTYPE_BASE_INTEGER, nullptr)->reg, 0);
}

TEST_F(IrPools, EachConstructorFillsOnlyItsKind) {
    IR_VREG* base = ir_NewRegVreg(DTYPE_ONE_PTR, nullptr);
    // The multiplier 4 is passed in but not kept, as the check on mult shows.
    IR_VREG* idx = ir_NewIdxVreg(DTYPE_BASE_LONG, nullptr, nullptr, 12, 4, base);
    EXPECT_EQ(idx->kind, IR_VREGTYPE_IDX);
    EXPECT_EQ(idx->mult, 0) << "the index operand already holds a byte count";
    EXPECT_EQ(idx->vidx, base);
    EXPECT_EQ(idx->ofs, 12);
    IR_VREG* ptr = ir_NewPtrVreg(DTYPE_BASE_BYTE, nullptr, 3, base);
    EXPECT_EQ(ptr->kind, IR_VREGTYPE_PTR);
    EXPECT_EQ(ptr->vidx, base);
    EXPECT_EQ(ptr->sym, nullptr);
    IR_VREG* f = ir_NewFloatImmVreg(DTYPE_BASE_DOUBLE, nullptr, 2.5);
    EXPECT_EQ(f->kind, IR_VREGTYPE_IMM);
    EXPECT_EQ(f->value.f, 2.5);
    EXPECT_EQ(ir_NewImmVreg(DTYPE_BASE_INTEGER, nullptr, -7)->value.i, -7);
    EXPECT_EQ(ir_NewOfsVreg(DTYPE_ONE_PTR, nullptr, nullptr, 16)->kind, IR_VREGTYPE_OFS);
}

TEST_F(IrPools, ANestedCallTakesOnlyTheArgumentsOfItsLevel) {
    IR_VREG* outer1 = ir_NewImmVreg(DTYPE_BASE_INTEGER, nullptr, 1);
    IR_VREG* inner = ir_NewImmVreg(DTYPE_BASE_INTEGER, nullptr, 2);
    IR_VREG* outer2 = ir_NewImmVreg(DTYPE_BASE_INTEGER, nullptr, 3);
    ir_PushArg(nullptr, outer1, 0, 1, nullptr);
    ir_PushArg(nullptr, inner, 0, 2, nullptr);
    IR_PENDINGARG a;
    ASSERT_TRUE(ir_PopArg(2, &a));
    EXPECT_EQ(a.vr, inner);
    // The refused pop leaves the entry in place: outer1 is still there to be taken by the last pop
    // below.
    EXPECT_FALSE(ir_PopArg(2, &a)) << "the next entry belongs to the outer call";
    ir_PushArg(nullptr, outer2, 0, 1, nullptr);
    ASSERT_TRUE(ir_PopArg(1, &a));
    EXPECT_EQ(a.vr, outer2) << "newest first";
    ASSERT_TRUE(ir_PopArg(1, &a));
    EXPECT_EQ(a.vr, outer1);
    EXPECT_EQ(ir_PendingArgCount(), 0);
}

TEST(IrContext, ATableIsCopiedAndItsCreateRuns) {
    // Static, because a lambda stored in a table slot may not capture locals.
    static int created = 0, destroyed = 0;
    // Starting from the inert table keeps the other slots filled as that table has them; only two
    // are replaced.
    IR_BACKEND be = *ir_InertBackend();
    be.Create = [] {
        ++created;
        irCtx.caps |= IR_CAP_OPS_BY_QUERY;
        return int64_t{0};
    };
    be.Destroy = [] { ++destroyed; };
    ir_Init(&be);
    EXPECT_EQ(created, 1);
    EXPECT_EQ(irCtx.caps, IR_CAP_OPS_BY_QUERY);
    ir_End();
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(irCtx.caps, 0) << "no capabilities outside a module";
}

TEST(IrContext, AMissingSlotIsReportedInsteadOfCalled) {
    IR_BACKEND be = *ir_InertBackend();
    ir_Init(&be);
    // The inert table has no StackPushPop but does have Store, so one table shows both answers.
    EXPECT_FALSE(ir_Has(irCtx.be.StackPushPop, "StackPushPop"));
    EXPECT_TRUE(ir_Has(irCtx.be.Store, "Store"));
    ir_End();
}

}  // namespace
