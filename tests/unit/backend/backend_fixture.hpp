// What the tests of every code generator share: text helpers, the lookup of
// a tool on PATH, and a fixture with a started symbol table for a target and
// the makers of operands and inline-assembly items that the tree layer would
// pass. A generator's fixture derives from it and starts its backend.
#pragma once
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <deque>
#include <filesystem>
#include <sstream>
#include <string>

#include "ast/ir.hpp"
#include "symbols/sym_proc_fixture.hpp"
#include "symbols/sym_udt_fixture.hpp"
#include "symbols/sym_var.hpp"

namespace betest {

// Text with every "\r\n" as "\n".
inline std::string lf(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i)
        if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) out += text[i];
    return out;
}

// A program as found on PATH; empty when there is none.
inline std::string findTool(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::istringstream dirs(path ? path : "");
    for (std::string dir; std::getline(dirs, dir, ':');) {
        const std::filesystem::path p = std::filesystem::path(dir.empty() ? "." : dir) / name;
        if (access(p.c_str(), X_OK) == 0) return p.string();
    }
    return {};
}

class BackendTest : public ::testing::Test {
protected:
    void SetUp() override { start(symtest::FullTarget{}); }
    void TearDown() override { stop(); }

    // The generator's own start and end, around the symbol table's.
    virtual void startBackend() {}
    virtual void stopBackend() {}

    void start(const symtest::FullTarget& t) {
        symtest::startFull(t);
        startBackend();
    }
    void stop() {
        stopBackend();
        symtest::endFull();
    }
    void restart(const symtest::FullTarget& t) {
        stop();
        start(t);
    }

    // A module-level variable (its C name is its mangled name).
    SYMBOL* var(const char* name, DTYPE dtype, SYMBOL* subtype = nullptr, int64_t dims = 0,
                const SYM_DIMENSION* dimtb = nullptr, SYM_ATTR attrib = SYM_ATTR_SHARED) {
        return sym_AddVariable(name, nullptr, dtype, subtype, 0, dims, dimtb, attrib, 0);
    }
    IR_VREG* v(SYMBOL* sym, int64_t ofs = 0) { return ir_NewVarVreg(sym->dtype, sym->subtype, sym, ofs); }
    IR_VREG* v(SYMBOL* sym, DTYPE dtype, int64_t ofs) { return ir_NewVarVreg(dtype, nullptr, sym, ofs); }
    IR_VREG* imm(int64_t value, DTYPE dtype = DTYPE_BASE_INTEGER) { return ir_NewImmVreg(dtype, nullptr, value); }
    IR_VREG* fimm(double value, DTYPE dtype = DTYPE_BASE_DOUBLE) { return ir_NewFloatImmVreg(dtype, nullptr, value); }
    IR_VREG* reg(DTYPE dtype = DTYPE_BASE_INTEGER, SYMBOL* subtype = nullptr) { return ir_NewRegVreg(dtype, subtype); }

    // ASM items: a text piece or a symbol, chained in the order made.
    AST_ASMITEM* item(const char* text) {
        items.push_back(AST_ASMITEM{});
        items.back().kind = AST_ASMITEM_TEXT;
        items.back().text = const_cast<char*>(text);
        return &items.back();
    }
    AST_ASMITEM* item(SYMBOL* sym) {
        items.push_back(AST_ASMITEM{});
        items.back().kind = AST_ASMITEM_SYM;
        items.back().sym = sym;
        return &items.back();
    }
    // Chains the items made since the last call, in order.
    AST_ASMITEM* chain() {
        for (size_t i = 0; i + 1 < items.size(); ++i) items[i].next = &items[i + 1];
        AST_ASMITEM* first = items.empty() ? nullptr : &items.front();
        return first;
    }
    std::deque<AST_ASMITEM> items;
};

}  // namespace betest
