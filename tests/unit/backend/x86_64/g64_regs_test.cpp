// The register allocator and the line writer's register-use scan: a line
// frees exactly the registers it reads, matched as whole words; every
// procedure starts with empty registers; pinned and locked registers are
// never spilled; a vreg has one slot; jumps and labels leave every value in
// its slot; every register name decodes to its register and width; a
// register pinned several times is held until all its pins end.
#include <algorithm>
#include <cstring>
#include <string>

#include "backend/x86_64/g64_fixture.hpp"

namespace {

using g64test::G64Test;

class G64RegsTest : public G64Test {};

TEST_F(G64RegsTest, ALineFreesTheRegistersItReadsAndNoRegisterItsWordsMerelyContain) {
    struct ROW {
        const char* line;
        std::vector<int64_t> freed;
    };
    const ROW rows[] = {
        {"divsd xmm0, xmm1", {}},
        {"cvtsi2sd xmm0, r10", {KREG_R10}},
        {"call sin", {}},
        {"call asin", {}},
        {"call zv_FIXDouble", {}},
        {"call zv_SGNDouble", {}},
        {"mov r11, QWORD PTR stdin[rip]", {}},
        {"mov BYTE PTR DIL$[rip], 1", {}},
        {"mov rcx, QWORD PTR .Lz$0$RDX[rip]", {}},
        {"mov r11, 5", {}},
        {"idiv r11", {KREG_R11}},
        {"add r11, rdi", {KREG_RDI}},
        {"mov rdx, rcx", {KREG_RCX}},
        {"mov rax, QWORD PTR 8[rsi]", {KREG_RSI}},
        {"cmp rbx, 3", {KREG_RBX}},
        {"test r12d, r12d", {KREG_R12}},
        {"push r13", {KREG_R13}},
        {"lea r8, [r14+r15]", {KREG_R14, KREG_R15}},
        {"shl r9, cl", {KREG_RCX}},
        {"jmp r10", {KREG_R10}},
        {"mov QWORD PTR -8[rbp], r9 # r8", {KREG_R9}},
    };
    SYMBOL* p = begin("SCAN");
    for (const ROW& row : rows) {
        fillRegisters();
        std::vector<int64_t> before(G64_GPR_COUNT);
        for (int64_t r = 0; r < G64_GPR_COUNT; ++r) before[static_cast<size_t>(r)] = entry(r);
        g64_WriteLine(row.line);
        for (int64_t r = 0; r < G64_GPR_COUNT; ++r) {
            const bool freed = std::find(row.freed.begin(), row.freed.end(), r) != row.freed.end();
            EXPECT_EQ(entry(r), freed ? G64_REG_FREE : before[static_cast<size_t>(r)])
                << row.line << ": " << g64_RegName(r, 8);
        }
    }
    end(p);
}

TEST_F(G64RegsTest, EveryRegisterNameIsDecodedWithItsWidthAndNoOtherWord) {
    for (int64_t r = 0; r < G64_GPR_COUNT; ++r)
        for (int64_t bytes : {1, 2, 4, 8}) {
            const std::string name = g64_RegName(r, bytes);
            int64_t width = 0;
            EXPECT_EQ(g64_RegisterOfName(name.data(), name.size(), &width), r) << name;
            EXPECT_EQ(width, bytes) << name;
            EXPECT_EQ(g64_RegisterOfName(name.data(), name.size()), r) << name;
        }
    for (const char* word : {"", "r", "a", "rip", "eip", "ip", "r1", "r16", "r19", "r8l", "r10l", "r1d", "r15q", "axl",
                             "ah", "sl", "dl1", "bpx", "esil", "ebpl", "e8d", "rsx", "RAX", "Eax", "xmm0", "rax1", "r10dd",
                             "spl0", "zv_a"}) {
        int64_t width = -7;
        EXPECT_EQ(g64_RegisterOfName(word, std::strlen(word), &width), -1) << word;
        EXPECT_EQ(width, -7) << word;
    }
}

TEST_F(G64RegsTest, ARegisterPinnedTwiceIsHeldUntilItsPinsEnd) {
    SYMBOL* p = begin("PINTWICE");
    {
        G64_PINS outer;
        outer.pin(KREG_R11);
        {
            G64_PINS inner;
            inner.pin(KREG_R11);
            inner.pin(KREG_R11);
            inner.pin(KREG_R10);
            inner.pin(KREG_RIP);   // not a general register: ignored
            EXPECT_EQ(g64Ctx.pins[KREG_R11], 3);
            EXPECT_EQ(g64Ctx.pins[KREG_R10], 1);
            EXPECT_EQ(inner.held, (1u << KREG_R11) | (1u << KREG_R10));
        }
        EXPECT_EQ(g64Ctx.pins[KREG_R11], 1);
        EXPECT_EQ(g64Ctx.pins[KREG_R10], 0);
        EXPECT_NE(g64_AllocRegister(3000), KREG_R11);
    }
    EXPECT_EQ(g64Ctx.pins[KREG_R11], 0);
    end(p);
}

TEST_F(G64RegsTest, EveryProcedureStartsWithEmptyRegisters) {
    SYMBOL* one = begin("ONE");
    // a value nothing read: it is left in its register
    hold(KREG_R11, 5);
    hold(KREG_RBX, 6);
    end(one);
    SYMBOL* two = begin("TWO");
    for (int64_t r : g64AllocOrder) EXPECT_EQ(entry(r), G64_REG_FREE) << g64_RegName(r, 8);
    // the number is another procedure's: no register answers for it
    EXPECT_EQ(g64_RegisterOfVreg(5), KREG_XXX);
    EXPECT_NE(body().find("virtual register=5 no real register corresponding"), std::string::npos) << body();
    end(two);
}

TEST_F(G64RegsTest, AFullTableSpillsNeitherPinnedNorLockedRegisters) {
    SYMBOL* p = begin("PINS");
    fillRegisters();
    hold(KREG_R8, G64_REG_LOCKED);
    G64_PINS pins;
    pins.pin(KREG_R11);
    pins.pin(KREG_R10);
    for (int64_t k = 0; k < 20; ++k) {
        int64_t r = g64_AllocRegister(2000 + k);
        EXPECT_NE(r, KREG_R11);
        EXPECT_NE(r, KREG_R10);
        EXPECT_NE(r, KREG_R8);
        EXPECT_NE(r, KREG_XXX);
    }
    EXPECT_EQ(entry(KREG_R11), 1000);
    EXPECT_EQ(entry(KREG_R10), 1001);
    hold(KREG_R8, G64_REG_FREE);
    end(p);
}

TEST_F(G64RegsTest, AVregIsSpilledToTheSameSlotEveryTime) {
    SYMBOL* p = begin("SLOT");
    hold(KREG_R11, 7);
    g64_SpillRegister(KREG_R11);
    const int64_t r = g64_RegisterOfVreg(7);
    EXPECT_NE(r, KREG_XXX);
    g64_SpillRegister(r);
    const std::string b = body();
    const size_t first = b.find("mov QWORD PTR ");
    const size_t second = b.find("mov QWORD PTR ", first + 1);
    ASSERT_NE(second, std::string::npos) << b;
    EXPECT_EQ(b.substr(first, b.find(',', first) - first), b.substr(second, b.find(',', second) - second)) << b;
    end(p);
}

TEST_F(G64RegsTest, JumpsAndLabelsLeaveEveryValueInItsSlot) {
    SYMBOL* p = begin("JOIN");
    SYMBOL* x = var("X", DTYPE_BASE_INTEGER);
    SYMBOL* label = sym_AddLabel(nullptr, SYM_LABEL_DECLARE);
    hold(KREG_R11, 40);
    hold(KREG_R12, 41);
    g64_Backend.BinaryOp(AST_OP_EQ, v(x), imm(0), nullptr, label, 0);
    const std::string b = body();
    const size_t cmp = b.find("cmp QWORD PTR");
    const size_t jump = b.find("je ");
    ASSERT_NE(cmp, std::string::npos) << b;
    ASSERT_NE(jump, std::string::npos) << b;
    // the stores come between the compare and the jump, which they leave alone
    const size_t store11 = b.find("], r11");
    const size_t store12 = b.find("], r12");
    EXPECT_TRUE(cmp < store11 && store11 < jump) << b;
    EXPECT_TRUE(cmp < store12 && store12 < jump) << b;
    EXPECT_EQ(entry(KREG_R11), G64_REG_FREE);
    EXPECT_EQ(entry(KREG_R12), G64_REG_FREE);
    // a label after a plain jump is reached only by jumps: nothing is stored there
    g64_Backend.Branch(AST_OP_JMP, label);
    hold(KREG_R9, 42);
    clearBody();
    g64_Backend.PlaceLabel(label);
    EXPECT_EQ(body().find("mov QWORD PTR"), std::string::npos) << body();
    EXPECT_EQ(entry(KREG_R9), G64_REG_FREE);
    // the values come back from their slots
    EXPECT_NE(g64_RegisterOfVreg(40), KREG_XXX);
    EXPECT_NE(g64_RegisterOfVreg(41), KREG_XXX);
    end(p);
}

TEST_F(G64RegsTest, TemporariesAreNumberedApartFromTheTreesVregs) {
    SYMBOL* p = begin("TEMPS");
    for (int k = 0; k < 3; ++k) EXPECT_GT(g64_NewTempVreg(), int64_t{INT32_MAX});
    end(p);
}

}  // namespace
