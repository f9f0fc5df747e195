// A fresh driver record and options record for every driver test.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/core.hpp"
#include "core/error.hpp"
#include "driver/drv.hpp"

class DrvTest : public ::testing::Test {
protected:
    void SetUp() override {
        // error reporting starts afresh: an earlier test may have hidden it or used up the limit
        core_SetDefaults();
        err_Init();
        err_Unhide();
        Reset();
    }
    void TearDown() override {
        err_End();
        for (int64_t n = CORE_OPT_VALISTASPTR; n <= CORE_OPT_ALTRUNTIME; ++n) core_SetOption(n, 0);
        coreEnv.restartRequested = coreEnv.restartPending = coreEnv.restartServed = 0;
        Reset();
    }
    // The driver's state ended before it starts again.
    static void Reset() {
        drv_End();
        drvCtx = DRV_CONTEXT{};
        drv_Init();
    }
    static void Args(const std::vector<std::string>& args, bool fromSource = false) {
        for (const std::string& a : args) drv_ProcessArg(a, fromSource);
    }
    static std::vector<std::string> SetItems(const STRING_SET& set) {
        std::vector<std::string> out;
        for (STRING_SET_NODE* n = hash_StrSetFirst(&set); n; n = hash_StrSetNext(n)) out.emplace_back(zvstr_Text(&n->s));
        return out;
    }
    static std::vector<std::string> ObjectFiles() { return {drvCtx.objectFiles.begin(), drvCtx.objectFiles.end()}; }
};
