// Register banks: the order registers are handed out in, the choice of the
// register to spill (never one the instruction being lowered reads), and
// the x87 stack kind's positions and exchanges.
#include <map>
#include <vector>

#include "backend/x86/reg.hpp"
#include "x86_fixture.hpp"

namespace {

using symtest::diagnostics;

// The banks' callbacks, recorded: next uses come from a table.
std::map<const IR_VREG*, int64_t> nextUse;
// Victims in the order they were spilled; the tests check both the count and the identity.
std::vector<const IR_VREG*> spilled;
std::vector<int64_t> swapped;
// The spill callback is not told which bank it works for, so intBank() and x87Bank() leave the
// bank here. It owns nothing and is valid only while the test holds the REG_BANK_PTR that was
// returned.
REG_BANK* current = nullptr;

// A value missing from the table counts as having no next use, the same answer op() records by
// default.
int64_t recNextUse(IR_VREG* v) {
    auto it = nextUse.find(v);
    return it == nextUse.end() ? REG_NO_NEXT_USE : it->second;
}
void recBind(int64_t reg, IR_VREG* v, bool) {
    v->kind = IR_VREGTYPE_REG;
    v->reg = reg;
}
// With a parent given, it is the parent that is recorded and loses its register. The register is
// freed before x->reg becomes -1, because that field is the only place its number is read from.
void recSpill(IR_VREG* v, IR_VREG* parent) {
    IR_VREG* x = parent ? parent : v;
    spilled.push_back(x);
    reg_FreeReg(current, x->reg);
    x->reg = -1;
    x->kind = IR_VREGTYPE_VAR;
}
void recSwap(int64_t reg) { swapped.push_back(reg); }

// Drives a bank directly, without lowering any code. The four callbacks are assigned after
// startFull() and ir_Init(), so they replace whatever those put there.
class RegBankTest : public ::testing::Test {
protected:
    void SetUp() override {
        symtest::startFull(x86test::linuxX86());
        ir_Init(nullptr);
        irCtx.be.RegisterNextUse = recNextUse;
        irCtx.be.RegisterBind = recBind;
        irCtx.be.RegisterSpill = recSpill;
        irCtx.be.RegisterSwapTop = recSwap;
        // These tables are file-wide and outlive a test; left-over entries would upset the exact
        // counts of spills and exchanges.
        nextUse.clear();
        spilled.clear();
        swapped.clear();
    }
    void TearDown() override {
        ir_End();
        symtest::endFull();
    }
    // Class 0 has six registers, each with a mask of the operand sizes it takes. 7 holds the bits
    // 1, 2 and 4; 6 lacks bit 1, so two of the registers cannot serve a one-byte request.
    REG_BANK_PTR intBank() {
        static const int64_t masks[6] = {7, 6, 6, 7, 7, 7};
        REG_BANK_PTR b = reg_NewClass(0, 6, masks, false);
        current = b.get();
        return b;
    }
    // Class 1 is the stack kind (last argument true) and has no size masks.
    REG_BANK_PTR x87Bank(int64_t count = 6) {
        REG_BANK_PTR b = reg_NewClass(1, count, nullptr, true);
        current = b.get();
        return b;
    }
    IR_VREG* op(int64_t use = REG_NO_NEXT_USE) {
        ops.push_back(IR_VREG{});
        IR_VREG* v = &ops.back();
        v->kind = IR_VREGTYPE_REG;
        v->dtype = DTYPE_BASE_INTEGER;
        v->reg = -1;
        nextUse[v] = use;
        return v;
    }
    // op() hands out pointers to the elements. A deque keeps them valid when it grows by
    // push_back, whereas a vector could move its elements.
    std::deque<IR_VREG> ops;
};

TEST_F(RegBankTest, TheGeneralKindHandsOutEaxEbxEcxFirstAndTheRegisterFreedLastAgain) {
    REG_BANK_PTR b = intBank();
    EXPECT_EQ(reg_AllocReg(b.get(), op(), nullptr, 4), X86_REG_EAX);
    EXPECT_EQ(reg_AllocReg(b.get(), op(), nullptr, 4), X86_REG_EBX);
    EXPECT_EQ(reg_AllocReg(b.get(), op(), nullptr, 4), X86_REG_ECX);
    reg_FreeReg(b.get(), X86_REG_EBX);
    EXPECT_EQ(reg_AllocReg(b.get(), op(), nullptr, 4), X86_REG_EBX);
    EXPECT_TRUE(spilled.empty());
}

// The next uses by register are eax 3, ebx 9, ecx 1, esi 5, edi 5 and edx 2. Freeing edi and esi
// leaves two registers free, yet neither can hold a byte, so one of the other four must be
// spilled: 9 is the largest, which is ebx, held by held[1].
TEST_F(RegBankTest, AByteRequestSpillsTheByteRegisterUsedLatestAndPassesOverEdiAndEsi) {
    REG_BANK_PTR b = intBank();
    // eax, ebx, ecx, esi, edi, edx taken; then edi and esi freed
    const int64_t uses[6] = {3, 9, 1, 5, 5, 2};
    std::vector<IR_VREG*> held;
    for (int i = 0; i < 6; ++i) held.push_back(op(uses[i]));
    // The result is stored in the operand because recSpill() frees the register named there.
    for (IR_VREG* v : held) v->reg = reg_AllocReg(b.get(), v, nullptr, 4);
    reg_FreeReg(b.get(), X86_REG_EDI);
    reg_FreeReg(b.get(), X86_REG_ESI);
    IR_VREG* byte = op();
    int64_t r = reg_AllocReg(b.get(), byte, nullptr, 1);
    ASSERT_EQ(spilled.size(), 1u);
    EXPECT_EQ(r, X86_REG_EBX) << "the largest recorded next use among edx, ecx, ebx and eax";
    EXPECT_EQ(spilled[0], held[1]);
}

// All six values are next used at 4, so distance decides nothing and the tie goes to eax.
TEST_F(RegBankTest, OfEqualNextUsesTheHigherRegisterIsSpilled) {
    REG_BANK_PTR b = intBank();
    for (int i = 0; i < 6; ++i) reg_AllocReg(b.get(), op(4), nullptr, 4);
    EXPECT_EQ(reg_AllocReg(b.get(), op(), nullptr, 4), X86_REG_EAX);
}

TEST_F(RegBankTest, TheOperandsOfTheInstructionBeingLoweredAreNeverSpilled) {
    REG_BANK_PTR b = intBank();
    std::vector<IR_VREG*> held;
    // Having no next use ranks as the furthest use, so held[0] would be chosen before the five
    // others, which are used at 1.
    for (int i = 0; i < 6; ++i) held.push_back(op(i == 0 ? REG_NO_NEXT_USE : 1));
    for (IR_VREG* v : held) v->reg = reg_AllocReg(b.get(), v, nullptr, 4);
    // held[0] dies here (the first choice otherwise) but is an index the
    // instruction reads
    reg_Pin(b.get(), held[0]);
    int64_t r = reg_AllocReg(b.get(), op(), nullptr, 4);
    ASSERT_EQ(spilled.size(), 1u);
    EXPECT_NE(spilled[0], held[0]);
    EXPECT_NE(r, held[0]->reg);
    reg_ClearPins(b.get());
}

// Six pins on six registers leave nothing to spill. The request then returns -1 with a diagnostic
// and touches no operand, so -1 is a result a caller can meet.
TEST_F(RegBankTest, WhenEveryRegisterHoldsAnOperandOfTheInstructionTheFaultIsReported) {
    REG_BANK_PTR b = intBank();
    for (int i = 0; i < 6; ++i) {
        IR_VREG* v = op(1);
        v->reg = reg_AllocReg(b.get(), v, nullptr, 4);
        reg_Pin(b.get(), v);
    }
    EXPECT_EQ(reg_AllocReg(b.get(), op(), nullptr, 4), -1);
    EXPECT_TRUE(spilled.empty());
    EXPECT_NE(diagnostics.find("REGPRESSURE"), std::string::npos) << diagnostics;
    reg_ClearPins(b.get());
}

// The register passes from a to c although a still has a next use at 1. The spill callback is not
// called, so nothing stores the old value on the way.
TEST_F(RegBankTest, AGivenRegisterChangesHandsWithoutASpill) {
    REG_BANK_PTR b = intBank();
    IR_VREG* a = op(1);
    a->reg = reg_AllocReg(b.get(), a, nullptr, 4);
    IR_VREG* c = op(1);
    EXPECT_EQ(reg_AllocGivenReg(b.get(), a->reg, c, nullptr), X86_REG_EAX);
    EXPECT_EQ(reg_RegOwner(b.get(), X86_REG_EAX, nullptr), c);
    EXPECT_TRUE(spilled.empty());
}

// An operand's reg stays the same while its position on the stack changes. Pushing a, bb and c
// puts them at 2, 1 and 0; freeing bb closes the gap and moves a to 1; asking for a again
// exchanges it with c, giving a 0 and c 1.
TEST_F(RegBankTest, TheStackKindPushesOnTopAndExchangesOnceToBringAValueUp) {
    REG_BANK_PTR b = x87Bank();
    IR_VREG* a = op();
    IR_VREG* bb = op();
    IR_VREG* c = op();
    for (IR_VREG* v : {a, bb, c}) v->reg = reg_GetReg(b.get(), v, nullptr, 8);
    EXPECT_EQ(reg_PhysicalReg(b.get(), a->reg), 2);
    EXPECT_EQ(reg_PhysicalReg(b.get(), bb->reg), 1);
    EXPECT_EQ(reg_PhysicalReg(b.get(), c->reg), 0);
    reg_FreeReg(b.get(), bb->reg);
    EXPECT_EQ(reg_PhysicalReg(b.get(), a->reg), 1);
    EXPECT_EQ(reg_PhysicalReg(b.get(), c->reg), 0);
    EXPECT_EQ(reg_GetReg(b.get(), a, nullptr, 8), a->reg);
    ASSERT_EQ(swapped.size(), 1u);
    EXPECT_EQ(swapped[0], a->reg);
    EXPECT_EQ(reg_PhysicalReg(b.get(), a->reg), 0);
    EXPECT_EQ(reg_PhysicalReg(b.get(), c->reg), 1);
    EXPECT_TRUE(reg_IsRegFree(b.get(), bb->reg));
}

TEST_F(RegBankTest, AFullX87StackSpillsTheDeepestValueTheInstructionDoesNotRead) {
    REG_BANK_PTR b = x87Bank();
    std::vector<IR_VREG*> held;
    for (int i = 0; i < 6; ++i) {
        // Equal next uses, so that depth alone decides which value goes.
        held.push_back(op(1));
        held.back()->reg = reg_GetReg(b.get(), held.back(), nullptr, 8);
    }
    // the deepest (the first pushed) is read by the instruction
    reg_Pin(b.get(), held[0]);
    IR_VREG* fresh = op();
    fresh->reg = reg_AllocReg(b.get(), fresh, nullptr, 8);
    ASSERT_EQ(spilled.size(), 1u);
    EXPECT_EQ(spilled[0], held[1]) << "the deepest one that is not read";
    ASSERT_FALSE(swapped.empty()) << "brought to the top to be stored";
    EXPECT_EQ(reg_PhysicalReg(b.get(), fresh->reg), 0);
    // One value went out and one came in, so the depth is six again.
    EXPECT_EQ(reg_StackDepth(b.get()), 6);
    // reserving room for handler temporaries spills the next one
    reg_StackReserve(b.get(), 1);
    // Room for one more in a bank of six means at most five values may stay. The pin on held[0]
    // still holds during this second spill.
    EXPECT_EQ(reg_StackDepth(b.get()), 5);
    EXPECT_EQ(spilled.size(), 2u);
    EXPECT_NE(spilled[1], held[0]);
    reg_ClearPins(b.get());
}

// With nothing pushed there is no top, and -1 says so; 0 would be a valid register number.
TEST_F(RegBankTest, AnEmptyStackHasNoFirstRegister) {
    REG_BANK_PTR b = x87Bank();
    EXPECT_EQ(reg_FirstReg(b.get()), -1);
    EXPECT_TRUE(reg_IsRegFree(b.get(), 0));
}

}  // namespace
