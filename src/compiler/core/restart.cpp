// Restart words of CORE_ENV.
#include "core/restart.hpp"

#include "core/core.hpp"
#include "core/error.hpp"

// Restart bits move through three words of coreEnv: requested, pending once committed, and served
// once the restart begins. Pending bits stop the current pass through core_CanContinue, and served
// bits keep a granted restart from being granted again.
void core_RequestRestart(int64_t bits) { coreEnv.restartRequested |= bits; }

void core_CommitRestart(int64_t bits) {
    int64_t shared = bits & coreEnv.restartRequested;
    // One served bit blocks the whole group: with MODULE served, committing MODULE and FULL
    // together makes neither pending.
    if (shared && !(shared & coreEnv.restartServed)) coreEnv.restartPending |= shared;
    coreEnv.restartRequested &= ~bits;
}

void core_BeginRestart(int64_t bits) {
    coreEnv.restartServed |= bits & coreEnv.restartPending;
    coreEnv.restartCount += 1;
    coreEnv.restartPending &= ~bits;
}

int64_t core_GetRestartCount() { return coreEnv.restartCount; }

bool core_IsRestartRequested() {
    constexpr int64_t both = CORE_RESTART_MODULE | CORE_RESTART_FULL;
    if ((coreEnv.restartRequested & both) && !(coreEnv.restartServed & both)) {
        core_CommitRestart(both);
        err_Hide();
        return true;
    }
    return coreEnv.restartPending != 0;
}

bool core_CanContinue() {
    return err_Count() < core_GetOption(CORE_OPT_MAXERRORS) && coreEnv.restartPending == 0;
}
