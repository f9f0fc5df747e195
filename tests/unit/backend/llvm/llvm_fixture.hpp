// Set-up of the LLVM backend's tests: the shared fixture with the backend
// created and a module begun into a file of a scratch folder, so that
// operations write as the tree layer would call them; the finished file's
// text, and llc's verdict on it.
#pragma once
#include "backend/backend_fixture.hpp"
#include "backend/llvm/llvm_private.hpp"
#include "core/core.hpp"
#include "harness/proc.hpp"
#include "symbols/mangle.hpp"

namespace llvmtest {

using betest::lf;

class LlvmTest : public betest::BackendTest {
protected:
    void startBackend() override {
        llvm_Init();
        dir = harness::makeTempDir("llvmmod");
        coreEnv.outFileName = dir + "/m.ll";
        coreEnv.fileName = "m.bas";
        ASSERT_TRUE(llvm_BeginModule());
    }
    void stopBackend() override {
        if (llvmCtx.inProc) llvm_CloseProc(llvmCtx.proc.sym, nullptr, nullptr);
        if (coreEnv.outFileNum > 0) llvm_EndModule();
        llvm_End();
        harness::removeTree(dir);
    }
    // The module's file once FinishOutput has written it.
    std::string finish() {
        llvm_EndModule();
        bool ok = false;
        std::string text = harness::readFile(coreEnv.outFileName, &ok);
        EXPECT_TRUE(ok);
        return text;
    }
    // llc reads the file (its verifier included); nothing when llc is missing
    void expectLlcAccepts() {
        const std::string llc = betest::findTool("llc");
        if (llc.empty()) return;
        harness::RunResult r = harness::run({llc, "-o", "/dev/null", coreEnv.outFileName}, dir);
        EXPECT_EQ(r.exitCode, 0) << r.err << lf(harness::readFile(coreEnv.outFileName, nullptr));
    }
    // A procedure opened and closed around what body() writes.
    template <typename F>
    void inProc(SYMBOL* proc, F body) {
        llvm_OpenProc(proc, nullptr);
        body();
        llvm_CloseProc(proc, nullptr, nullptr);
    }
    std::string dir;
};

}  // namespace llvmtest
