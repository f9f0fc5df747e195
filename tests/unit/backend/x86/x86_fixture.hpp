// Set-up of the 32-bit x86 generator's tests: the symbol table for
// linux-x86 and the generator created with its module text open, so that
// the emitter's writers and handlers write into x86Ctx.out.
#pragma once
#include "ast/ast.hpp"
#include "backend/backend_fixture.hpp"
#include "backend/x86/emit.hpp"
#include "backend/x86/tac.hpp"
#include "backend/x86/x86.hpp"
#include "backend/x86/x86_emit.hpp"

namespace x86test {

using betest::lf;

inline symtest::FullTarget linuxX86(int64_t cpu = TARGET_CPU_686) {
    symtest::FullTarget t;
    t.cpu = cpu;
    t.backend = CORE_BACKEND_GAS;
    return t;
}

class X86Test : public betest::BackendTest {
protected:
    void SetUp() override { start(linuxX86()); }
    void startBackend() override {
        ir_Init(&x86_Backend);
        x86Ctx.out.clear();
        x86Ctx.outOpen = true;
    }
    void stopBackend() override {
        x86Ctx.outOpen = false;
        x86Ctx.out.clear();
        ir_End();
    }
    std::string text() const { return lf(x86Ctx.out); }
    void clear() { x86Ctx.out.clear(); }
};

}  // namespace x86test
