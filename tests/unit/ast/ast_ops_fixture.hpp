// Shared set-up of the operator, conversion, assignment and optimiser tests:
// a started module (symbol table, tree layer, the inert code generator with
// chosen capabilities), captured diagnostics, variables by type, and a
// compact text form of trees to compare with.
#pragma once
#include "diag_fixture.hpp"
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "ast/ast.hpp"
#include "ast/ir.hpp"
#include "core/core.hpp"
#include "core/error.hpp"
#include "parser/parser.hpp"
#include "rtl/rtl.hpp"
#include "symbols/sym_var.hpp"
#include "symbols/symbols.hpp"

namespace opstest {

using zvtest::captureDiagnostics;
using zvtest::diagnostics;

// A whole compiler module is started and stopped around each test, with a code generator that
// produces nothing, and trees are turned into short strings that a test can compare. startModule
// sets the options and brings the layers up in order, endModule takes them down in reverse, and
// OpsTest wraps the two and adds short builders for variables, constants and operators. Messages
// collect in the shared diagnostics text, which is searched by number. That text is cleared at the
// next start, not at the end.
struct Module {
    int64_t cpu = TARGET_CPU_X86_64;
    int64_t lang = DIALECT_ZV;
    int64_t backend = CORE_BACKEND_GCC;
};

inline void startModule(const Module& m) {
    // The defaults come first, as they would otherwise overwrite the options set below, and the
    // options are in place before any layer starts.
    core_SetDefaults();
    core_SetOption(CORE_OPT_TARGETOS, TARGET_OS_LINUX);
    core_SetOption(CORE_OPT_CPU, m.cpu);
    core_SetOption(CORE_OPT_LANG, m.lang);
    core_SetOption(CORE_OPT_BACKEND, m.backend);
    parser_Init();
    coreEnv.mainProc = nullptr;
    // The text is emptied and the output redirected before the error, symbol and tree layers
    // start, so messages raised during their start are captured too.
    diagnostics.clear();
    err_SetOutput(captureDiagnostics);
    err_Init();
    sym_Init(true);
    ast_Init();
    ir_Init(ir_InertBackend());
    rtl_Init();
    // the capability words of the real generators
    switch (m.backend) {
        // Assigned after ir_Init, so that the word chosen here is the one in force. Every backend
        // other than the two GAS ones takes the default branch.
        case CORE_BACKEND_GAS: irCtx.caps = 0x10300; break;
        case CORE_BACKEND_GAS64: irCtx.caps = 0x20300; break;
        default: irCtx.caps = 0x20002; break;
    }
    // a generator with every unary operator
    irCtx.be.HasUnaryOp = [](int64_t, DTYPE) { return true; };
}

// The layers end in the reverse order of their start, each before the ones it was started on top
// of. The capture is removed last, so messages from the shutdown still reach it.
inline void endModule() {
    rtl_End();
    ir_End();
    ast_End();
    sym_End();
    err_End();
    err_SetOutput(nullptr);
}

// Operator names of the text form.
inline const char* opName(int64_t op) {
    switch (op) {
        case AST_OP_ADD: return "+";
        case AST_OP_SUB: return "-";
        case AST_OP_MUL: return "*";
        case AST_OP_DIV: return "/";
        case AST_OP_INTDIV: return "\\";
        case AST_OP_MOD: return "MOD";
        case AST_OP_AND: return "AND";
        case AST_OP_OR: return "OR";
        case AST_OP_XOR: return "XOR";
        case AST_OP_EQV: return "EQV";
        case AST_OP_IMP: return "IMP";
        case AST_OP_SHL: return "SHL";
        case AST_OP_SHR: return "SHR";
        case AST_OP_POW: return "^";
        case AST_OP_EQ: return "=";
        case AST_OP_NE: return "<>";
        case AST_OP_GT: return ">";
        case AST_OP_LT: return "<";
        case AST_OP_GE: return ">=";
        case AST_OP_LE: return "<=";
        case AST_OP_NOT: return "NOT";
        case AST_OP_NEG: return "NEG";
        case AST_OP_ABS: return "ABS";
        case AST_OP_SGN: return "SGN";
        case AST_OP_SIN: return "SIN";
        case AST_OP_SQRT: return "SQR";
        case AST_OP_RSQRT: return "RSQRT";
        case AST_OP_RCP: return "RCP";
        case AST_OP_TAN: return "TAN";
        case AST_OP_MEMMOVE: return "MEMMOVE";
        case AST_OP_MEMCLEAR: return "MEMCLEAR";
        // An operator without a name here shows as "?", so a test on such an operator needs a new
        // case above; two unnamed ones would look the same.
        default: return "?";
    }
}

// A null name gives an empty string. Only the letters A to Z change.
inline std::string lower(const char* s) {
    std::string t = s ? s : "";
    for (char& c : t) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
    return t;
}

inline std::string typeName(DTYPE dt) { return sym_TypeToText(dt, nullptr, 0, false); }

// Text form: variables by name, constants by value, operations infix in
// brackets, conversions as type(x) (retyping ones as type~(x)), unary
// operators as NAME(x), dereferences as *(x)+ofs, indexes as a[i]+ofs,
// assignments a := b, links a; b, calls name(args).
inline std::string show(const AST_NODE* n) {
    // A missing operand shows up as a word in the text instead of stopping the walk.
    if (!n) return "null";
    char buf[64];
    switch (n->cls) {
        case AST_CLASS_CONST:
            if (dtype_Info(n->dtype).cls == DTYPE_CLASS_FLOAT) {
                // %g keeps six significant digits, so 0.1234567 reads 0.123457 and constants that
                // differ further down look equal. Use constFloat to compare those.
                std::snprintf(buf, sizeof buf, "%g", n->con.val.f);
            } else if (dtype_Info(n->dtype).isSigned) {
                std::snprintf(buf, sizeof buf, "%lld", static_cast<long long>(n->con.val.i));
            } else {
                // The type decides the reading: 64 set bits print as 18446744073709551615 here but
                // as -1 for a signed type.
                std::snprintf(buf, sizeof buf, "%llu", static_cast<unsigned long long>(n->con.val.u));
            }
            return buf;
        case AST_CLASS_VAR: {
            // String literals appear as their text in quotes, other variables as their name in
            // lower case.
            std::string s = n->sym ? (n->sym->attrib & SYM_ATTR_LITERAL ? "\"" + std::string(n->sym->var.text ? n->sym->var.text : "") + "\"" : lower(n->sym->name)) : "?";
            // A zero offset is left out, so x and x+8 are the two forms to expect.
            if (n->var.ofs) s += "+" + std::to_string(n->var.ofs);
            return s;
        }
        case AST_CLASS_BOP: {
            // The brackets are always written, so the shape of the tree can be read without
            // knowing precedence: (a + (b * 2)).
            std::string s = "(" + show(n->l) + " " + opName(n->bop.op) + " " + show(n->r) + ")";
            // A leading ! marks an operation whose result is negated by its option.
            if (n->bop.options & AST_BOPOPT_NEGATE) s = "!" + s;
            return s;
        }
        case AST_CLASS_UOP: return std::string(opName(n->uop.op)) + "(" + show(n->l) + ")";
        case AST_CLASS_CONV:
            // Without doConv a tilde follows the type name, which keeps a mere change of type
            // apart from a real conversion.
            return typeName(n->dtype) + (n->conv.doConv ? "" : "~") + "(" + show(n->l) + ")";
        case AST_CLASS_DEREF: {
            std::string s = "*(" + show(n->l) + ")";
            if (n->var.ofs) s += "+" + std::to_string(n->var.ofs);
            return s;
        }
        case AST_CLASS_IDX: {
            std::string s = lower(n->sym ? n->sym->name : "?") + "[" + (n->l ? show(n->l) : "") + "]";
            // A multiplier of 1 and an offset of 0 are left out, so a full index reads a[i]*8+16.
            if (n->idx.mult != 1) s += "*" + std::to_string(n->idx.mult);
            if (n->idx.ofs) s += "+" + std::to_string(n->idx.ofs);
            return s;
        }
        case AST_CLASS_ASSIGN: return show(n->l) + " := " + show(n->r);
        case AST_CLASS_LINK: return show(n->l) + "; " + show(n->r);
        case AST_CLASS_NOP: return "NOP";
        case AST_CLASS_ADDROF: return "@(" + show(n->l) + ")";
        // Unlike the other forms, this one always writes the offset, as in @x+0.
        case AST_CLASS_OFFSET: return "@" + lower(n->sym ? n->sym->name : "?") + "+" + std::to_string(n->var.ofs);
        case AST_CLASS_MEM:
            return std::string(opName(n->mem.op)) + "(" + show(n->l) + ", " + show(n->r) + ", " +
                   std::to_string(n->mem.bytes) + ")";
        case AST_CLASS_CALL: {
            // the ARG chain holds the last argument first
            std::string args;
            // Each argument is put in front of the text so far. For three arguments the text grows
            // from "3" to "2, 3" to "1, 2, 3", which is source order.
            for (const AST_NODE* a = n->r; a; a = a->r) args = show(a->l) + (args.empty() ? "" : ", ") + args;
            return lower(n->sym ? n->sym->name : "?") + "(" + args + ")";
        }
        case AST_CLASS_FIELD: return show(n->l) + "." + lower(n->sym ? n->sym->name : "?");
        // Classes without a text form show their number, and their operands are not walked.
        default: return "<class " + std::to_string(n->cls) + ">";
    }
}

// Occurrences of a warning or an error number in the diagnostics.
inline int count(const std::string& what) {
    int n = 0;
    for (size_t at = diagnostics.find(what); at != std::string::npos; at = diagnostics.find(what, at + 1)) ++n;
    return n;
}
// The bracket after the number, like the colon for errors, ends the match: a search for warning 1
// does not count warning 16.
inline int warnings(int64_t number) { return count(" warning " + std::to_string(number) + "("); }
inline int errors(int64_t number) { return count("error " + std::to_string(number) + ":"); }

class OpsTest : public ::testing::Test {
protected:
    void SetUp() override { startModule(Module{}); }
    void TearDown() override { endModule(); }
    // Symbols and trees made before this call belong to the module that ends here and must not be
    // used afterwards.
    void restart(const Module& m) {
        endModule();
        startModule(m);
    }
    // A module-level variable of the type (named after the type when no
    // name is given).
    SYMBOL* var(DTYPE dt, const char* name = nullptr, SYMBOL* subtype = nullptr) {
        // Without a name the variables are called v1, v2 and so on. The counter moves only for
        // unnamed ones and keeps running across a restart.
        std::string n = name ? name : "v" + std::to_string(++counter_);
        return sym_AddVariable(n.c_str(), nullptr, dt, subtype, 0, 0, nullptr, SYM_ATTR_SHARED, 0);
    }
    // Every call makes a new node, so a variable used twice in a tree gets one node per use.
    AST_NODE* v(SYMBOL* s) { return ast_NewVar(s, 0, DTYPE_INVALID, nullptr); }
    AST_NODE* v(DTYPE dt, const char* name) { return v(var(dt, name)); }
    AST_NODE* k(int64_t value, DTYPE dt = DTYPE_BASE_INTEGER) { return ast_NewIntConst(value, dt, nullptr); }
    AST_NODE* f(double value, DTYPE dt = DTYPE_BASE_DOUBLE) { return ast_NewFloatConst(value, dt); }
    AST_NODE* bop(int64_t op, AST_NODE* l, AST_NODE* r, int64_t options = AST_BOPOPT_ALLOCRES) {
        return ast_NewBinaryOp(op, l, r, nullptr, options);
    }
    // The next statement: errors of a new statement are shown again.
    void nextStatement() { ++coreEnv.stmtCount; }
    // A null or non-constant tree gives -999999, so a value that was not folded fails the
    // comparison instead of crashing the test. The type is not checked: the caller picks this one
    // or constFloat to suit the constant.
    int64_t constInt(const AST_NODE* n) { return n && n->cls == AST_CLASS_CONST ? n->con.val.i : -999999; }
    double constFloat(const AST_NODE* n) { return n && n->cls == AST_CLASS_CONST ? n->con.val.f : -999999.0; }

private:
    int counter_ = 0;
};

}  // namespace opstest
