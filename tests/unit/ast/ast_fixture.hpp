// Shared set-up of the tree-layer tests: a started symbol table and tree
// layer with the recording code generator, procedures from a short
// description, and the recorded lines of a flushed body.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ast/ast.hpp"
#include "ast/ast_private.hpp"
#include "ir_recorder.hpp"
#include "parser/parser.hpp"
#include "rtl/rtl.hpp"
#include "symbols/sym_proc_fixture.hpp"
#include "symbols/sym_proc.hpp"
#include "symbols/sym_var.hpp"

namespace asttest {

using symtest::ParamDecl;
using symtest::ProcDecl;
using Lines = std::vector<std::string>;

constexpr DTYPE INT = DTYPE_BASE_INTEGER;
constexpr DTYPE LONG = DTYPE_BASE_LONG;
constexpr DTYPE DBL = DTYPE_BASE_DOUBLE;
constexpr DTYPE STR = DTYPE_BASE_STRING;
constexpr DTYPE ZSTR = DTYPE_BASE_ZSTRING;
constexpr int64_t BYVAL = SYM_PARAM_MODE_BYVAL;
constexpr int64_t BYREF = SYM_PARAM_MODE_BYREF;

inline void startTreeLayer(const symtest::Target& t, int64_t caps) {
    symtest::startSymbols(t);
    ast_Init();
    irrec::install(caps);
    rtl_Init();
}

inline void endTreeLayer() {
    rtl_End();
    irrec::uninstall();
    ast_End();
    symtest::endSymbols();
}

class AstTest : public ::testing::Test {
protected:
    void SetUp() override { startTreeLayer(symtest::Target{}, IR_CAP_FLOAT_IMM | IR_CAP_OPS_BY_QUERY); }
    void TearDown() override { endTreeLayer(); }
    void restart(const symtest::Target& t, int64_t caps) {
        endTreeLayer();
        startTreeLayer(t, caps);
    }

    // A procedure of the current namespace; name null gives "P".
    SYMBOL* proc(const std::vector<ParamDecl>& params, DTYPE result = DTYPE_BASE_ANY, const char* name = "P",
                 int64_t callconv = SYM_CALLCONV_CDECL, SYM_ATTR attrib = 0) {
        ProcDecl d;
        d.name = name;
        d.result = result;
        d.callconv = callconv;
        d.attrib = attrib;
        d.options = SYM_ADDPROC_DEFINED;
        return symtest::addProc(d, params);
    }

    // A runtime-library procedure (its calls may drop their results).
    SYMBOL* rtlProc(const char* name, const std::vector<ParamDecl>& params, DTYPE result = DTYPE_BASE_ANY) {
        ProcDecl d;
        d.name = name;
        d.result = result;
        d.options = SYM_ADDPROC_RTL;
        return symtest::addProc(d, params);
    }

    SYMBOL* global(const char* name, DTYPE dtype) {
        return sym_AddVariable(name, nullptr, dtype, nullptr, 0, 0, nullptr, SYM_ATTR_SHARED, 0);
    }

    // The body of a procedure as the code generator sees it: begin, the
    // statements the test adds, end; the recorded lines between the start
    // label and the exit label.
    void begin(SYMBOL* p) { ast_ProcBegin(p, false); }
    Lines end() {
        irrec::clear();
        ast_ProcEnd(false);
        return body();
    }
    static Lines body() {
        const Lines& all = irrec::lines();
        Lines out;
        bool in = false;
        for (size_t i = 0; i < all.size(); ++i) {
            const std::string& l = all[i];
            if (!in) {
                if (l.rfind("PlaceBlockEndLabel", 0) == 0) in = true;
                continue;
            }
            if (l.rfind("ProcEpilogue", 0) == 0) break;
            out.push_back(l);
        }
        // the exit label closes every body
        if (!out.empty() && out.back().rfind("PlaceBlockEndLabel", 0) == 0) out.pop_back();
        return out;
    }

    static AST_NODE* var(SYMBOL* s) { return ast_NewVar(s, 0, DTYPE_INVALID, nullptr); }
    static AST_NODE* intc(int64_t v, DTYPE t = INT) { return ast_NewIntConst(v, t, nullptr); }
};

}  // namespace asttest
