// Shared set-up of the runtime-library interface tests: a started symbol
// table with the runtime procedures and built-in macros declared for one
// target, dialect and backend, and lookups of the declared procedures.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "rtl/rtl.hpp"
#include "rtl/rtl_table.hpp"
#include "symbols/sym_fixture.hpp"
#include "symbols/sym_proc.hpp"

namespace rtltest {

using zvtest::diagnostics;

struct Config {
    int64_t lang = DIALECT_ZV;
    int64_t cpu = TARGET_CPU_X86_64;
    int64_t os = TARGET_OS_LINUX;
    int64_t backend = CORE_BACKEND_GCC;
};

inline void startModule(const Config& c) {
    symtest::startSymbols(symtest::Target{c.os, c.cpu, c.lang, c.backend});
    rtl_Init();
}

inline void endModule() {
    rtl_End();
    symtest::endSymbols();
}

// The procedure declared under name (the head of its overload set), or null.
inline SYMBOL* declared(const std::string& name) {
    return sym_LookupByClass(sym_GlobalNamespace(), name.c_str(), SYMBOL_CLASS_PROC, false, false);
}

// The member of name's overload set whose link name is alias, or null.
inline SYMBOL* declaredAs(const std::string& name, const std::string& alias) {
    for (SYMBOL* p = declared(name); p; p = p->proc.nextovl)
        if (p->alias && alias == p->alias) return p;
    return nullptr;
}

// The n-th parameter (0-based) of a procedure.
inline SYMBOL* paramAt(SYMBOL* proc, int64_t n) {
    SYMBOL* p = proc ? proc->proc.params.head : nullptr;
    while (p && n-- > 0) p = p->next;
    return p;
}

// Starts a build pass no earlier test has seen: the once-per-pass actions of
// the callbacks act again.
inline void newBuildPass() {
    static int64_t pass = 1000;
    coreEnv.restartCount = ++pass;
}

// A test with the runtime procedures declared for a configuration.
class RtlModuleTest : public ::testing::Test {
protected:
    void SetUp() override { startModule(Config{}); }
    void TearDown() override { endModule(); }
    void restart(const Config& c) {
        endModule();
        startModule(c);
    }
};

}  // namespace rtltest
