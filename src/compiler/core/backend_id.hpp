// Which code generator the module is compiled for (CORE_OPT_BACKEND), asked
// by name, and the calling convention the 64-bit generator follows for the
// target. The layers that shape their output for one generator ask here;
// the generators' tables and files are in the registry (backend/backends.hpp).
#pragma once
#include <cstdint>

#include "core/core.hpp"

inline int64_t core_Backend() { return core_GetOption(CORE_OPT_BACKEND); }
// The C generator ("-gen gcc").
inline bool core_BackendIsC() { return core_Backend() == CORE_BACKEND_GCC; }
// The LLVM IR generator ("-gen llvm").
inline bool core_BackendIsLlvm() { return core_Backend() == CORE_BACKEND_LLVM; }
// The 32-bit x86 assembler generator ("-gen gas").
inline bool core_BackendIsGas() { return core_Backend() == CORE_BACKEND_GAS; }
// The 64-bit x86 assembler generator ("-gen gas64").
inline bool core_BackendIsGas64() { return core_Backend() == CORE_BACKEND_GAS64; }
// One of the two assembler generators: Intel syntax only, no C compiler step.
inline bool core_BackendWritesAsm() { return core_BackendIsGas() || core_BackendIsGas64(); }

// ---- the 64-bit generator's calling conventions ----------------------------------

enum CORE_CALLCONV64_KIND : int64_t {
    CORE_CALLCONV64_SYSV = 0,   // System V AMD64: linux, freebsd and the other Unix targets
    CORE_CALLCONV64_WIN64 = 1,  // Windows x64: win32 (win64) and cygwin
};

struct CORE_CALLCONV64 {
    CORE_CALLCONV64_KIND kind;
    const char* name;
    int64_t intArgRegs;         // integer argument registers
    int64_t floatArgRegs;       // SSE argument registers
    // true: the n-th argument takes register position n of either kind;
    // false: integer and SSE registers are counted apart
    bool sharedPositions;
    // true: records of up to 16 bytes pass and return as eightbytes of the
    // integer or SSE class; false: only records of 1, 2, 4 or 8 bytes go in
    // a register, the others by address
    bool recordEightbytes;
    int64_t homeBytes;          // stack the caller reserves for the register arguments
};

inline constexpr CORE_CALLCONV64 CORE_CALLCONV64_ROWS[] = {
    {CORE_CALLCONV64_SYSV, "System V", 6, 8, false, true, 0},
    {CORE_CALLCONV64_WIN64, "Windows x64", 4, 4, true, false, 32},
};

// The targets of the Windows x64 convention; every detail of it (registers,
// home area, callee-saved registers, records, va_list) follows this one choice.
inline bool core_IsMsAbi64(int64_t os) { return os == TARGET_OS_WIN32 || os == TARGET_OS_CYGWIN; }

// The convention of the target operating system.
inline const CORE_CALLCONV64& core_CallConv64() {
    const bool ms = core_IsMsAbi64(core_GetOption(CORE_OPT_TARGETOS));
    return CORE_CALLCONV64_ROWS[ms ? CORE_CALLCONV64_WIN64 : CORE_CALLCONV64_SYSV];
}
