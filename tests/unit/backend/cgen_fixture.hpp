// Set-up of the C backend's tests: a started symbol table for a target, the
// backend created, and the head, body and one procedure section open, so
// that operations write into a procedure as the tree layer would call them.
#pragma once
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <deque>
#include <filesystem>
#include <sstream>
#include <string>

#include "backend/c/cgen_private.hpp"
#include "symbols/sym_proc_fixture.hpp"
#include "symbols/sym_udt_fixture.hpp"
#include "symbols/mangle.hpp"
#include "symbols/sym_enum.hpp"
#include "symbols/sym_var.hpp"

namespace cgentest {

// Text with every "\r\n" as "\n".
inline std::string lf(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i)
        if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) out += text[i];
    return out;
}

// gcc as found on PATH; empty when there is none.
inline std::string findGcc() {
    const char* path = std::getenv("PATH");
    std::istringstream dirs(path ? path : "");
    for (std::string dir; std::getline(dirs, dir, ':');) {
        const std::filesystem::path p = std::filesystem::path(dir.empty() ? "." : dir) / "gcc";
        if (access(p.c_str(), X_OK) == 0) return p.string();
    }
    return {};
}

class CgenTest : public ::testing::Test {
protected:
    void SetUp() override { start(symtest::FullTarget{}); }
    void TearDown() override { stop(); }

    void start(const symtest::FullTarget& t) {
        symtest::startFull(t);
        cgen_Init();
        cgen_ResetSections();
        cgenCtx.flags = 0;
        cgen_OpenSection();  // head
        cgen_OpenSection();  // body
        cgen_OpenSection();  // a procedure
    }
    void stop() {
        cgen_ResetSections();
        cgen_End();
        symtest::endFull();
    }
    void restart(const symtest::FullTarget& t) {
        stop();
        start(t);
    }

    // What the open section holds, and the head.
    std::string text() const { return lf(cgenCtx.sections[static_cast<size_t>(cgenCtx.current)].text); }
    std::string head() const { return cgenCtx.sections[0].empty ? std::string() : lf(cgenCtx.sections[0].text); }
    void clear() {
        cgenCtx.sections[static_cast<size_t>(cgenCtx.current)].empty = true;
        cgenCtx.sections[static_cast<size_t>(cgenCtx.current)].text.clear();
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

}  // namespace cgentest
