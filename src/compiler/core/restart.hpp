// Restart requests: a source directive asks for the module or the whole build
// to be compiled again.
#pragma once
#include <cstdint>

void core_RequestRestart(int64_t bits);
void core_CommitRestart(int64_t bits);
void core_BeginRestart(int64_t bits);
int64_t core_GetRestartCount();
bool core_IsRestartRequested();
bool core_CanContinue();
