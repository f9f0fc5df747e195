// The named questions about the code generator and the 64-bit generator's
// calling convention by target.
#include <gtest/gtest.h>

#include "core/backend_id.hpp"
#include "core/core.hpp"

namespace {

// Options set through core_SetOption outlive a test, so the fixture puts the defaults back on both
// sides: a test neither inherits a backend or target from an earlier one nor leaves its own last
// choice behind.
class BackendId : public ::testing::Test {
protected:
    void SetUp() override { core_SetDefaults(); }
    void TearDown() override { core_SetDefaults(); }
};

TEST_F(BackendId, EachGeneratorAnswersToItsOwnName) {
    struct {
        CORE_BACKEND id;
        bool c, llvm, gas, gas64, writesAsm;
    } cases[] = {
        {CORE_BACKEND_GCC, true, false, false, false, false},
        {CORE_BACKEND_LLVM, false, true, false, false, false},
        {CORE_BACKEND_GAS, false, false, true, false, true},
        {CORE_BACKEND_GAS64, false, false, false, true, true},
    };
    // The rows run in sequence without a reset between them, so each pass also shows that the
    // previous generator no longer answers. The id is streamed because a failed line alone would
    // not tell which row it came from.
    for (const auto& c : cases) {
        core_SetOption(CORE_OPT_BACKEND, c.id);
        EXPECT_EQ(core_Backend(), c.id);
        EXPECT_EQ(core_BackendIsC(), c.c) << c.id;
        EXPECT_EQ(core_BackendIsLlvm(), c.llvm) << c.id;
        EXPECT_EQ(core_BackendIsGas(), c.gas) << c.id;
        EXPECT_EQ(core_BackendIsGas64(), c.gas64) << c.id;
        EXPECT_EQ(core_BackendWritesAsm(), c.writesAsm) << c.id;
    }
}

TEST_F(BackendId, Win32AndCygwinFollowWindowsX64TheOthersSystemV) {
    // Walking the whole range makes a target added later count as System V here until the
    // condition below names it as another exception.
    for (int64_t os = 0; os < TARGET_OS_COUNT; ++os) {
        core_SetOption(CORE_OPT_TARGETOS, os);
        // core_CallConv64 takes no target and answers for the option set just above, whereas
        // core_IsMsAbi64 is handed the target directly. Checking both against the same flag keeps
        // the two from drifting apart.
        const CORE_CALLCONV64& cc = core_CallConv64();
        const bool sysv = os != TARGET_OS_WIN32 && os != TARGET_OS_CYGWIN;
        EXPECT_EQ(core_IsMsAbi64(os), !sysv) << os;
        EXPECT_EQ(cc.kind, sysv ? CORE_CALLCONV64_SYSV : CORE_CALLCONV64_WIN64) << os;
        if (sysv) {
            EXPECT_STREQ(cc.name, "System V");
            EXPECT_EQ(cc.intArgRegs, 6);
            EXPECT_EQ(cc.floatArgRegs, 8);
            EXPECT_FALSE(cc.sharedPositions) << "integer and SSE registers are counted apart";
            EXPECT_TRUE(cc.recordEightbytes);
            EXPECT_EQ(cc.homeBytes, 0);
        } else {
            EXPECT_STREQ(cc.name, "Windows x64");
            EXPECT_EQ(cc.intArgRegs, 4);
            EXPECT_EQ(cc.floatArgRegs, 4);
            EXPECT_TRUE(cc.sharedPositions) << "the n-th argument takes register position n of either kind";
            EXPECT_FALSE(cc.recordEightbytes);
            EXPECT_EQ(cc.homeBytes, 32) << "the caller reserves home space for the four register arguments";
        }
    }
}

}  // namespace
